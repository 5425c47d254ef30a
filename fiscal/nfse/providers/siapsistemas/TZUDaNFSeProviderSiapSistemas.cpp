/*
 * Adapts the ABRASF 2 provider to a service whose namespace and SOAP action both start with the
 * parameter "AliasCidade". Configuracao names the message roots and builds the header, the
 * GerarMsg methods add the "nfse" declaration those roots depend on, and the web service class
 * puts header and message side by side in the operation's element. Provider and web service class
 * each build the namespace from the alias plus "RPS", so the two have to change together. The
 * batch is written by hand here, while the batch query and the cancellation rely on the base
 * class.
 */
#include "fiscal/nfse/providers/siapsistemas/TZUDaNFSeProviderSiapSistemas.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// The first name goes into the body and the second into the action. Neither can be derived from
// the other by adding a prefix, because the action is in capitals with a leading "A":
// "GerarNfse.Execute" goes with "AGERARNFSE.Execute".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps.Execute", "ARECEPCIONARLOTERPS.Execute", {"Enviarloterpsresposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono.Execute", "ARECEPCIONARLOTERPSSINCRONO.Execute",
     {"Enviarloterpssincronoresposta"}},
    {O::GerarNFSe, "GerarNfse.Execute", "AGERARNFSE.Execute", {"Gerarnfseresposta"}},
    {O::ConsultarLote, "ConsultarLoteRps.Execute", "ACONSULTARLOTERPS.Execute", {"Consultarloterpsresposta"}},
    {O::Cancelar, "CancelarNfse.Execute", "ACANCELARNFSE.Execute", {"Cancelarnfseresposta"}},
};

QString alias(IZUDaNFSeXProvider& p) { return p.ConfigGeral().Params.ValorParametro(QStringLiteral("AliasCidade")); }

} // namespace

// An empty alias would leave just "RPS", so the parameter must be filled for the town's names to
// resolve.
QString TZUDaNFSeProviderSiapSistemas203::NamespaceDaCidade() { return alias(*this) + QStringLiteral("RPS"); }

// Header and message as markup in the operation, as the town reads them; each declares the "nfse" prefix its
// own names carry, so it is a document of its own as well.
class TZUDaNFSeXWebserviceSiapSistemas203 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    // The alias is copied when the client is built, so a later change of the parameter reaches the
    // messages but not a client that already exists.
    TZUDaNFSeXWebserviceSiapSistemas203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo), FAlias(alias(*o->Provider()))
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        // Trecho puts in header and message as they are, in that order. The operation's prefix is
        // the one declared by Namespaces.
        return soap::Montar(soap::Elemento::Grupo(QStringLiteral("nfse:") + QString::fromLatin1(l.elemento),
                                                  {Trecho(ACabecalho), Trecho(AMSG)}));
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        // With the alias "X", the row for GerarNFSe gives "XRPSaction/AGERARNFSE.Execute".
        return FAlias + QStringLiteral("RPSaction/") + QString::fromLatin1(l.acao);
    }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("nfse"), FAlias + QStringLiteral("RPS"))};
    }

private:
    QString FAlias;
};

class TNFSeW_SiapSistemas203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base is configured first so that the values below are the ones that remain.
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDat;
        NrOcorrCodigoPaisServico = -1;
        NrOcorrID = 1;
        NrOcorrRegimeEspecialTributacao = -1;
        TagTomador = QStringLiteral("TomadorServico");
    }
};

// Adds nothing to the ABRASF reader; it gives the layout macro below a reader type of this
// provider.
class TNFSeR_SiapSistemas203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSiapSistemas203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ConsultaNFSe = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.ConsultarRps = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
    FConfigAssinar.IncluirURI = false;
    // The batch states its version in a "Versao" element, written by GerarMsgDadosEmitir, so the
    // version attribute is cleared.
    FConfigWebServices.AtribVerLote.clear();
    TConfigMsgDados& m = FConfigMsgDados;
    // These roots carry the "nfse" prefix, and a message is well-formed only if it declares that
    // prefix. This is why the GerarMsg methods below add the declaration.
    m.LoteRps.DocElemento = QStringLiteral("nfse:Enviarloterpsenvio");
    m.ConsultarLote.DocElemento = QStringLiteral("nfse:Consultarloterpsenvio");
    m.CancelarNFSe.DocElemento = QStringLiteral("nfse:Cancelarnfseenvio");
    m.GerarNFSe.DocElemento = QStringLiteral("nfse:Gerarnfseenvio");
    m.LoteRpsSincrono.DocElemento = QStringLiteral("nfse:Enviarloterpssincronoenvio");
    // The header declares both the ABRASF namespace and the town's, so it can be read apart from
    // the envelope. It is built once, with the alias known at this moment.
    m.DadosCabecalho = soap::Montar(soap::Elemento::Grupo(
        QStringLiteral("nfse:Cabecalho"),
        {soap::Elemento::Com(QStringLiteral("Versao"), QStringLiteral("1.0")),
         soap::Elemento::Com(QStringLiteral("versaoDados"), QStringLiteral("2.03"))},
        {Declaracao({}, QString::fromLatin1(kNamespace)), Declaracao(QStringLiteral("nfse"), NamespaceDaCidade())}));
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSiapSistemas203, TNFSeW_SiapSistemas203, TNFSeR_SiapSistemas203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSiapSistemas203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSiapSistemas203>(*this, AMetodo);
}

// The RPS alone under the root for a single RPS; for the two batch modes the town's batch: number, issuer (its
// document inside "Cnpj"), count, list, then "Id" and "Versao" as elements.
void TZUDaNFSeProviderSiapSistemas203::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    // The namespace texts are placed directly after the tag name, so each must bring its own
    // leading blank or be empty.
    const QString ns = Params.NameSpace + declaracao(QStringLiteral("nfse"), NamespaceDaCidade());
    const TmodoEnvio modo = Response.ModoEnvio;
    QString corpo = Params.Xml;
    if (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono) {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        // The number is escaped, while Params.Xml goes in as markup because it already holds the
        // RPS elements. The count comes from the component's notes and must agree with that list.
        // For batch number 15 the batch ends with the Id "Lote_15" and the data version.
        corpo = QLatin1Char('<') + p + QStringLiteral("LoteRps") + Params.NameSpace2 + QLatin1Char('>')
                + el(p2 + QStringLiteral("NumeroLote"), esc(Response.NumeroLote))
                + el(p2 + QStringLiteral("Cnpj"), GetCpfCnpj(e.CNPJ, p2)) + GetInscMunic(e.InscMun, p2)
                + el(p2 + QStringLiteral("QuantidadeRps"), QString::number(Componente().NotasFiscais().Count()))
                + el(p2 + QStringLiteral("ListaRps"), Params.Xml)
                + el(p2 + QStringLiteral("Id"), QStringLiteral("Lote_") + esc(Response.NumeroLote))
                + el(p2 + QStringLiteral("Versao"), esc(FConfigWebServices.VersaoDados)) + QStringLiteral("</") + p
                + QStringLiteral("LoteRps>");
    }
    Response.ArquivoEnvio = QLatin1Char('<') + p + Params.TagEnvio + ns + QLatin1Char('>') + corpo + QStringLiteral("</") + p
                            + Params.TagEnvio + QLatin1Char('>');
}

void TZUDaNFSeProviderSiapSistemas203::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                                    TNFSeParamsResponse& Params)
{
    // The declaration is added before the base builds the request, since the base takes the
    // namespaces from Params.
    Params.NameSpace += declaracao(QStringLiteral("nfse"), NamespaceDaCidade());
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaLoteRps(Response, Params);
}

void TZUDaNFSeProviderSiapSistemas203::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                                TNFSeParamsResponse& Params)
{
    // The order matters twice: the declaration must be in Params before the base writes the root,
    // and the root can be renamed to its "nfse:" name just after the base has written it. An empty
    // request is left empty and not renamed.
    Params.NameSpace += declaracao(QStringLiteral("nfse"), NamespaceDaCidade());
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(Response, Params);
    // the base names the request by the standard; the town by its own root
    if (!Response.ArquivoEnvio.isEmpty())
        Response.ArquivoEnvio = arvore::RenomearRaiz(Response.ArquivoEnvio, FConfigMsgDados.CancelarNFSe.DocElemento);
}

} // namespace kiv::fiscal::nfse
