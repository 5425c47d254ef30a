/*
 * An ABRASF 2.02 provider whose operations have their own request elements, upper-case action
 * names and reply paths, kept in a local table. Configuracao sets the versions and the header, and
 * CriarClienteWebService creates the client, which combines that table with the call form built by
 * forma. The writer changes occurrence settings and leaves the XML itself to its base, as the
 * reader does with replies.
 */
#include "fiscal/nfse/providers/virtual/TZUDaNFSeProviderVirtual.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// A row gives the operation, the request element, the action name and the elements to go through
// to reach the reply. The names cannot be derived from one another: the range query drops "POR" in
// its action, and the query by RPS answers with ConsultarNfseRpsResposta, without "Por".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRpsRequest", "RECEPCIONARLOTERPS", {"return", "outputXML", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincronoRequest", "RECEPCIONARLOTERPSSINCRONO",
     {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "GerarNfseRequest", "GERARNFSE", {"return", "outputXML", "GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRpsRequest", "CONSULTARLOTERPS", {"return", "outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixaRequest", "CONSULTARNFSEFAIXA",
     {"return", "outputXML", "ConsultarNfsePorFaixaResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "CONSULTARNFSEPORRPS",
     {"return", "outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoRequest", "CONSULTARNFSESERVICOPRESTADO",
     {"return", "outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoRequest", "CONSULTARNFSESERVICOTOMADO",
     {"return", "outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfseRequest", "CANCELARNFSE", {"return", "outputXML", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfseRequest", "SUBSTITUIRNFSE", {"return", "outputXML", "SubstituirNfseResposta"}},
};

// A free function because its result is an argument to the client's base constructor, before the
// client itself exists.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f = FormaAbrasfPadrao(*o->Provider());
    // The standard form is kept except for the action's base. Its final dot leads into the table's
    // action name, as in "awsnfsebarradogarcas.GERARNFSE".
    f.acao = f.uri + QStringLiteral("action/awsnfsebarradogarcas.");
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceVirtual202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceVirtual202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Virtual202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // These must follow the base's Configuracao, which would otherwise have the last word on
        // them. NrOcorrAliquota, NrOcorrMunIncid and NrOcorrInscEstInter are raised to 1 along
        // with the amounts.
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrValorIss = NrOcorrOutrasRet = NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond = 1;
        NrOcorrInscEstInter = NrOcorrRespRetencao = NrOcorrCodigoPaisServico = NrOcorrMunIncid = 1;
        NrOcorrRazaoSocialInterm = 1;
        // nothing is signed, so nothing refers to an identifier: none is written (the town's "two
        // quotes" is no identifier a schema takes)
        GerarIDDeclaracao = false;
    }
};

class TNFSeR_Virtual202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderVirtual202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    // The header is generated after the versions are set, because the call itself passes only an
    // empty namespace.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderVirtual202, TNFSeW_Virtual202, TNFSeR_Virtual202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderVirtual202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceVirtual202>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
