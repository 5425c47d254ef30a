#include "fiscal/nfse/providers/sistemas4r/TZUDaNFSeProvider4R.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The operation's name and, in the action's place, the namespace its element declares.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "Abrasf2", {"Resposta", "EnviarLoteRpsSincronoResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "AbrasfNFSe", {"Resposta", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "Abrasf2", {"Resposta", "ConsultarNfseRpsResposta"}},
    {O::Cancelar, "CancelarNfse", "Abrasf2", {"Resposta", "CancelarNfseResposta"}},
};

FormaChamada forma()
{
    FormaChamada f;
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("Entrada");
    f.documentoInterno.clear(); // the cleaning opens the escaped document
    return f;
}

} // namespace

// "<Op>.Execute" in production, "h<Op>.Execute" in homologation, declaring its namespace, the message escaped
// in "Entrada"; the action the namespace, "action" ("/" after it, but for the batch query) and "A" or "AH" with
// the operation in capitals.
class TZUDaNFSeXWebservice4R200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebservice4R200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("4R200", forma(), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        using E = soap::Elemento;
        const QString nome = (producao() ? QString() : QStringLiteral("h")) + QString::fromLatin1(l.elemento)
                             + QStringLiteral(".Execute");
        return soap::Montar(E::Grupo(nome, {E::Com(QStringLiteral("Entrada"), AMSG)},
                                     {Declaracao({}, QString::fromLatin1(l.acao))}));
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        return QString::fromLatin1(l.acao) + QStringLiteral("action") + (l.operacao == O::ConsultarLote ? QString() : QStringLiteral("/"))
               + (producao() ? QStringLiteral("A") : QStringLiteral("AH")) + QString::fromLatin1(l.elemento).toUpper()
               + QStringLiteral(".Execute");
    }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {}; }

private:
    bool producao() { return Componente().Configuracoes().WebServices().AmbienteCodigo() == 1; }
};

class TNFSeW_Sistemas4R200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDatHor;
        // The identifier the RPS's signature names, so that the signature still holds inside the batch.
        GerarIDDeclaracao = true;
        GerarIDRps = false;
    }
};

// Its texts' "&" are the parsed document's already: the reader has nothing to escape.
class TNFSeR_Sistemas4R200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProvider4R200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("&lt;br&gt;");
    g.ConsultaNFSe = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado =
        s.ConsultarServicoTomado = s.SubstituirNfse = false;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = true;
    // The declaration signed by its identifier inside the document's Rps: a signature over the whole RPS
    // document would name the whole batch once the RPS is in one.
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("InfDeclaracaoPrestacaoServico");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("Rps");
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProvider4R200, TNFSeW_Sistemas4R200, TNFSeR_Sistemas4R200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProvider4R200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservice4R200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
