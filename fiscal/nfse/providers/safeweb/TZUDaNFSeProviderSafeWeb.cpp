/*
 * Connects the shared ABRASF 2 provider to a service whose operations each take two string
 * parameters, a header document and the message. The operation table names the element, the reply
 * path and the message parameter; the client's Corpo joins these with a header built from the
 * current configuration. Configuracao turns off the services that have no row in the table and
 * chooses asynchronous sending, so the table and those switches have to be changed together.
 */
#include "fiscal/nfse/providers/safeweb/TZUDaNFSeProviderSafeWeb.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// The placeholder namespace of services generated without one.
constexpr const char* kServicoPadrao = "http://tempuri.org/";

// The parameter name cannot be derived from the operation: the query by RPS calls
// ConsultarNfsePorRps, but its parameter is consultarNfseRpsEnvio and its inner reply
// ConsultarNfseRpsResposta. The synchronous batch, the single note and the queries of services
// provided and taken have no row.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps", {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"},
     soap::Forma::Texto, "enviarLoteRpsEnvio"},
    {O::ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps", {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"},
     soap::Forma::Texto, "consultarLoteRpsEnvio"},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRps",
     {"ConsultarNfsePorRpsResult", "ConsultarNfseRpsResposta"}, soap::Forma::Texto, "consultarNfseRpsEnvio"},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixa",
     {"ConsultarNfseFaixaResult", "ConsultarNfseFaixaResposta"}, soap::Forma::Texto, "consultarNfseFaixaEnvio"},
    {O::Cancelar, "CancelarNfse", "CancelarNfse", {"CancelarNfseResult", "CancelarNfseResposta"}, soap::Forma::Texto,
     "cancelarNfseEnvio"},
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse", {"SubstituirNfseResult", "SubstituirNfseResposta"},
     soap::Forma::Texto, "substituirNfseEnvio"},
};

// The town's header document as the component stands now.
QString cabecalho(TZUDaNFSeX& c)
{
    const TConfiguracoesNFSe& conf = c.Configuracoes();
    // Homologation gives 2 and any other value gives 1, so an environment that is not plainly
    // homologation is announced as production.
    const int ambiente = conf.WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao ? 2 : 1;
    // The result is a complete document in a string, which Corpo then places as the value of
    // another element. Cnpj is filled from the issuer's web-service user and not from a separate
    // CNPJ field, so that user has to be configured for the header to identify the issuer.
    return soap::Montar(E::Grupo(QStringLiteral("CabecalhoEnvio"),
                                 {E::Com(QStringLiteral("versaoDados"), QStringLiteral("2")),
                                  E::Com(QStringLiteral("TpAmb"), QString::number(ambiente)),
                                  E::Com(QStringLiteral("Cnpj"), conf.Geral().Emitente.WSUser),
                                  E::Com(QStringLiteral("CodigoIbge"), QString::number(conf.Geral().CodigoMunicipio()))},
                                 {{QStringLiteral("versao"), QStringLiteral("2")},
                                  {QStringLiteral("xmlns"), QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace)}}));
}

FormaChamada forma()
{
    FormaChamada f;
    f.uri = QString::fromLatin1(kServicoPadrao);
    f.declaracaoNoElemento = true;
    // The namespace already ends in a slash, so it serves as the action prefix with nothing added.
    f.acao = f.uri;
    f.tagCabecalho = QStringLiteral("cabecalho");
    f.documentoInterno = {};
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceSafeWeb200 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSafeWeb200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("SafeWeb200", forma(), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // The header is made at each call, so a change of environment or issuer is what goes.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // For a cancellation this gives CancelarNfse holding cabecalho and then cancelarNfseEnvio,
        // the latter with the message as its value. The unnamed second argument is ignored in
        // favour of the header made here.
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento),
                                     {E::Com(QStringLiteral("cabecalho"), cabecalho(Componente())),
                                      E::Com(QString::fromLatin1(l.parametro), AMSG)},
                                     AtributosDoElemento()));
    }
};

class TNFSeW_SafeWeb200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Both the issue date and the competence are written with date and time, and the rate with
        // two decimals.
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDatHor;
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrAliquota = 1;
        GerarIDRps = true;
        GerarIDDeclaracao = false;
    }
    void DefinirIDRps() override
    {
        // Number "12" and series "A" give "rps12A"; the RPS type takes no part, so two RPS that
        // differ only in type get the same identifier.
        FNFSe.InfID.ID = QStringLiteral("rps") + soDigitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
    }
    // InfID.ID is shared with DefinirIDRps, so clearing it keeps the RPS identifier from being
    // carried over to the declaration, in line with GerarIDDeclaracao being false.
    void DefinirIDDeclaracao() override { FNFSe.InfID.ID.clear(); }
};

class TNFSeR_SafeWeb200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSafeWeb200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // These four are the services for which kOperacoes has no row; enabling one here also needs a
    // row there.
    s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    // A snapshot taken at configuration time. The calls do not depend on it, because Corpo makes
    // the header again from the settings of the moment.
    FConfigMsgDados.DadosCabecalho = cabecalho(Componente());
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSafeWeb200, TNFSeW_SafeWeb200, TNFSeR_SafeWeb200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSafeWeb200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSafeWeb200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
