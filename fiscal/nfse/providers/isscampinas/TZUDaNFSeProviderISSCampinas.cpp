#include "fiscal/nfse/providers/isscampinas/TZUDaNFSeProviderISSCampinas.h"

#include "fiscal/nfse/CodigosProvedor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/issdsf/TNFSeISSDSF.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using rps::Digitos;

// The ISSDSF RPS with the town's own texts for the deduction types.
class TNFSeW_ISSCampinas : public TNFSeW_ISSDSF {
public:
    using TNFSeW_ISSDSF::TNFSeW_ISSDSF;

protected:
    [[nodiscard]] QString TextoTipoDeducao(TTipoDeducao t) const override
    {
        switch (t) {
        case TTipoDeducao::tdMateriais: return QStringLiteral("Despesas com Materiais");
        case TTipoDeducao::tdSubEmpreitada: return QStringLiteral("Despesas com Subempreitada");
        case TTipoDeducao::tdValor: return QStringLiteral("Deducao de Valor");
        case TTipoDeducao::tdVeiculacao: return QStringLiteral("Servicos de Veiculacao e Divulgacao");
        default: return {};
        }
    }
};

class TNFSeR_ISSCampinas : public TNFSeR_ISSDSF {
public:
    using TNFSeR_ISSDSF::TNFSeR_ISSDSF;
};

// The deduction converters are the common ones here.
void TZUDaNFSeProviderISSCampinas::Configuracao()
{
    TZUDaNFSeProviderISSDSF::Configuracao();
    static const CodigosProvedor comuns;
    FCodigos.TipoDeducao = comuns.TipoDeducao;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSCampinas, TNFSeW_ISSCampinas, TNFSeR_ISSCampinas)

// Piece 5 the RPS's kind of taxation, piece 11 the taker's document behind its kind (1 CPF, 2 CNPJ, 3 other).
QStringList TZUDaNFSeProviderISSCampinas::PecasAssinatura(const TNFSe& n) const
{
    QStringList p = TZUDaNFSeProviderISSDSF::PecasAssinatura(n);
    p[4] = TipoTributacaoRPSToStr(n.TipoTributacaoRPS).leftJustified(2, QLatin1Char(' '));
    const QString doc = Digitos(n.Tomador.IdentificacaoTomador.CpfCnpj);
    const QChar tipo = doc.size() == 11 ? QLatin1Char('1') : doc.size() == 14 ? QLatin1Char('2') : QLatin1Char('3');
    p[10] = tipo + doc.rightJustified(14, QLatin1Char('0'));
    return p;
}

bool TZUDaNFSeProviderISSCampinas::TransacaoDoLote() { return Componente().NotasFiscais().Transacao; }

// ---- ABRASF 2.03 ---------------------------------------------------------------------------------

KIV_NFSE_CLIENTE_ABRASF2(TZUDaNFSeXWebserviceISSCampinas203, FormaAbrasf203(*o->Provider()), kOperacoesAbrasf203)

class TNFSeW_ISSCampinas203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        GerarNSRps = false;
        FormatoAliq = TZUDaTipoCampo::tcDe2;
    }
};

class TNFSeR_ISSCampinas203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderISSCampinas203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("\\s\\n");
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
    a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.CancelarNFSe = a.RpsGerarNFSe = true;
    a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    SetXmlNameSpace({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSCampinas203, TNFSeW_ISSCampinas203, TNFSeR_ISSCampinas203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSCampinas203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSCampinas203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
