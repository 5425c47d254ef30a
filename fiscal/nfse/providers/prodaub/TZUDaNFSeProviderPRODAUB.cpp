#include "fiscal/nfse/providers/prodaub/TZUDaNFSeProviderPRODAUB.h"

#include "fiscal/base/DFeUtil.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;

KIV_NFSE_CLIENTE_PADRAO(TZUDaNFSeXWebservicePRODAUB204, "PRODAUB204")

class TNFSeW_PRODAUB204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrInformacoesComplemetares = 0;
        TagTomador = QStringLiteral("TomadorServico");
    }
    // "ID_", the RPS number's digits, its series and its type's code.
    void DefinirIDDeclaracao() override
    {
        const TIdentificacaoRps& r = FNFSe.IdentificacaoRps;
        FNFSe.InfID.ID = QStringLiteral("ID_") + soDigitos(r.Numero) + r.Serie + FpAOwner.TipoRPSToStr(r.Tipo);
    }
};

class TNFSeR_PRODAUB204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderPRODAUB204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    a.IdSignatureValue = QStringLiteral("ID_ASSINATURA_");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderPRODAUB204, TNFSeW_PRODAUB204, TNFSeR_PRODAUB204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderPRODAUB204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservicePRODAUB204>(*this, AMetodo);
}

// The signature's Id: the prefix and what follows the first "_" of the signed element's Id.
QString TZUDaNFSeProviderPRODAUB204::GetIdSignatureValue(const QString& xml, const QString& docElement,
                                                         const QString& IdAttr)
{
    if (FConfigAssinar.IdSignatureValue.isEmpty())
        return {};
    QString valor = ExtrairURIAssinatura(xml, docElement, IdAttr);
    if (const qsizetype p = valor.indexOf(QLatin1Char('_')); p >= 0)
        valor = valor.mid(p + 1);
    return QStringLiteral(" Id=\"") + esc(FConfigAssinar.IdSignatureValue + valor) + QLatin1Char('"');
}

QString TZUDaNFSeProviderPRODAUB204::GerarIdCancelamento(const QString&, const QString&, const QString& ANumeroNFSe)
{
    if (FConfigGeral.Identificador.isEmpty())
        return {};
    return QLatin1Char(' ') + FConfigGeral.Identificador + QStringLiteral("=\"ID_PEDIDO_CANCELAMENTO_") + esc(ANumeroNFSe)
           + QLatin1Char('"');
}

} // namespace kiv::fiscal::nfse
