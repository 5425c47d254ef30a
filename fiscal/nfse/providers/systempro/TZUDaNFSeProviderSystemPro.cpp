/*
 * Runs ABRASF 2.01 against a service that offers only part of the operations. The table lists
 * those it has and whether each takes its texts in CDATA or escaped, and Configuracao switches off
 * the services that have no row. For a call, the client finds the row, Corpo wraps header and
 * message in the form it states, and the reply is taken from the "return" element.
 */
#include "fiscal/nfse/providers/systempro/TZUDaNFSeProviderSystemPro.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using F = soap::Forma;

namespace {

// Keep this in step with Configuracao: an operation without a row here has its service switched
// off there. The last column is the form that Corpo passes on, CDATA for GerarNFSe and escaped
// text for Cancelar.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::RecepcionarSincrono, "EnviarLoteRpsSincrono", "", {"return", "EnviarLoteRpsSincronoResposta"}, F::CData},
    {O::GerarNFSe, "GerarNfse", "", {"return", "GerarNfseResposta"}, F::CData},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "", {"return", "ConsultarNfseFaixaResposta"}, F::Texto},
    {O::Cancelar, "CancelarNfse", "", {"return", "CancelarNfseResposta"}, F::Texto},
    {O::SubstituirNFSe, "SubstituirNfse", "", {"return", "SubstituirNfseResposta"}, F::CData},
};

// Runs in the client's initializer list, before the client itself exists, so it may use only the
// component it is given, whose provider must already be set.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ns2");
    // the vendor's service namespace, as the municipality's table gives it
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    f.semAcao = true;
    // The reply's document comes as the content of "return", which has to be opened to reach the
    // answer.
    f.documentoInterno = {QStringLiteral("return")};
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceSystemPro201 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSystemPro201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("SystemPro201", forma(o), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // Header and message in the operation's own form.
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        // One form serves both texts: in a GerarNFSe call header and message are both CDATA, in a
        // Cancelar call both are escaped.
        return CorpoCabecalhoDados(Elemento(l), QStringLiteral("nfseCabecMsg"), ACabecalho, QStringLiteral("nfseDadosMsg"),
                                   AMSG, l.forma);
    }
};

class TNFSeW_SystemPro201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base's occurrence counts are loaded first and then changed for the fields below.
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrValorIss = NrOcorrAliquota = 1;
        NrOcorrValorTTS = NrOcorrQuantDiarias = 0;
        // The RPS group is written only for a municipality whose parameters hold "GerarGrupoRps".
        GerarTagRps = TemParametro(FpAOwner, "GerarGrupoRps");
    }
};

class TNFSeR_SystemPro201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSystemPro201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // These five are the operations kOperacoes has no row for, so they must stay off until one is
    // added.
    s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarRps = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
    TConfigAssinar& a = FConfigAssinar;
    // Batch, cancellation, single RPS and replacement are all signed.
    a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSystemPro201, TNFSeW_SystemPro201, TNFSeR_SystemPro201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSystemPro201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSystemPro201>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
