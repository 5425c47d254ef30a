// The later ABRASF version 1 vendors through the component, against the local municipal server: what each
// does of its own beside the table every version 1 city goes through, and the lost reply of an emission
// settled by the query by RPS before anything goes again.
#include "fiscal/nfse/tests/CidadesFornecedoresAbrasf1.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProviderManager.h"
#include "fiscal/nfse/providers/speedgov/TNFSeSpeedGov.h"
#include "platform/ini/IniFile.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;
using F = soap::Forma;

namespace {

// These views are constexpr, so they hold their value before any dynamic initialisation runs. A
// QString at this level would be ready only after this file's own start, and a table built earlier
// in another file would read it empty. Where a QString is needed, the city makes it from the view
// on its first use.
constexpr QLatin1StringView kNsV1("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
// The same text is spelled out again inside KIV_THEMA_CORPO, because a macro that joins string
// literals cannot take a view. The two must change together: the macro gives the namespace of the
// requests, and this constant that of the replies.
constexpr QLatin1StringView kServidorThema("http://server.nfse.thema.inf.br");

// The texts are constants: the table of every version 1 city reads these cities during its own start.

// The reply of a Thema operation: the ABRASF one escaped in "return".
QString retornoThema(const QString& operacao, const QString& interno)
{
    // The element name and its namespace declaration travel in one string: for
    // recepcionarLoteRpsLimitado it opens as ns:recepcionarLoteRpsLimitadoResponse with xmlns:ns
    // bound to the service. The two-argument form of arg fills both places in a single pass, so a
    // percent sign inside one value is never taken for a place of the other.
    return sob(QStringLiteral("ns:%1Response xmlns:ns=\"%2\"").arg(operacao, kServidorThema), QStringLiteral("return"), interno);
}

} // namespace

// The operation name is pasted between literals at compile time, so each body is a plain constant
// with static storage and can be held as a bare pointer. The argument must therefore be a literal
// too. The place %1 stays in the text for the message.
#define KIV_THEMA_CORPO(op) "<" op " xmlns=\"http://server.nfse.thema.inf.br\"><xml>%1</xml></" op ">"
const Cidade& cidadeThema()
{
    // A function-local static is built on the first call and then lives to the end of the program,
    // so the reference stays good and a caller in another file's start always finds a complete
    // city. The designated initialisers must follow the order of the members in Cidade, and the
    // ones left out keep their defaults. No envelope declaration is given because the operation
    // element declares its own default namespace.
    static const Cidade c = {
        .nome = "Thema",
        .provedor = "Thema",
        .classe = "TZUDaNFSeProviderThema",
        .forma = F::Texto,
        .nsMensagens = QString(kNsV1),
        .emitir = {"Recepcionar", "urn:recepcionarLoteRpsLimitado", KIV_THEMA_CORPO("recepcionarLoteRpsLimitado"),
                   [](const QString& r) { return retornoThema(QStringLiteral("recepcionarLoteRpsLimitado"), r); }},
        .consultarRps = {"ConsultarNFSeRps", "urn:consultarNfsePorRps", KIV_THEMA_CORPO("consultarNfsePorRps"),
                         [](const QString& r) { return retornoThema(QStringLiteral("consultarNfsePorRps"), r); }},
        .cancelar = {"CancelarNFSe", "urn:cancelarNfse", KIV_THEMA_CORPO("cancelarNfse"),
                     [](const QString& r) { return retornoThema(QStringLiteral("cancelarNfse"), r); }},
        .assinados = {"Rps", "EnviarLoteRpsEnvio", "Pedido"},
    };
    return c;
}
#undef KIV_THEMA_CORPO

namespace {

// A Tinus city of a 1.0x version: the calls' element holding the message, the reply as their result.
Chamada chamadaTinus(const char* servico, const char* operacao, const QString& acaoBase)
{
    // A Chamada keeps bare pointers, so something must own the bytes. The list may move its
    // QByteArray objects as it grows, but their character data stays where it was allocated, which
    // keeps earlier pointers good. That holds as long as no entry is ever changed or removed.
    static QList<QByteArray> textos; // the texts the call points to live as long as the tests
    const QString op = QString::fromLatin1(operacao);
    // Two texts are added, the SOAPAction first and the body second, and the return below counts
    // on that order. One arg fills both places of the action, giving
    // "/WSNFSE.RecepcionarLoteRps.RecepcionarLoteRps" after the base. The body is joined with plus
    // signs instead, because its %1 has to survive for the message.
    textos << (acaoBase + QStringLiteral("/WSNFSE.%1.%1").arg(op)).toUtf8()
           << (QStringLiteral("<tin:") + op + QStringLiteral(">%1</tin:") + op + QLatin1Char('>')).toUtf8();
    // The entry before the last is the action just added, and the last is the body. The lambda
    // copies the operation name, since it runs long after this function has returned. For
    // CancelarNfse it wraps the reply in CancelarNfseResponse and CancelarNfseResult.
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(),
            [op](const QString& r) { return comoResultado(op + QStringLiteral("Response"), op + QStringLiteral("Result"), r); }};
}

// Three namespaces are passed apart because they need not agree. Versions 1.00 and 1.01 use the
// homologation one for the envelope and the messages but the production one as the base of the
// SOAPAction, while 1.02 passes a single namespace for all three.
Cidade cidadeTinus(const char* nome, const char* versao, const QString& nsEnvelope, const QString& acaoBase,
                   const QString& nsMensagens, QStringList assinados)
{
    // The version is compared with qstrcmp because == on two char pointers would compare
    // addresses. "1.02" selects its own class; any other text gives the common one, so 1.00 and
    // 1.01 share a class and differ by the Versao setting alone. Version 2.03 does not pass here
    // and names its class itself.
    return {.nome = nome,
            .provedor = "Tinus",
            .classe = qstrcmp(versao, "1.02") == 0 ? "TZUDaNFSeProviderTinus102" : "TZUDaNFSeProviderTinus",
            .extra = QStringLiteral("Versao=") + QLatin1String(versao),
            .envelope = {QStringLiteral("xmlns:tin=\"%1\"").arg(nsEnvelope)},
            .forma = F::Marcacao,
            .nsMensagens = nsMensagens,
            .emitir = chamadaTinus("Recepcionar", "RecepcionarLoteRps", acaoBase),
            .consultarRps = chamadaTinus("ConsultarNFSeRps", "ConsultarNfsePorRps", acaoBase),
            .cancelar = chamadaTinus("CancelarNFSe", "CancelarNfse", acaoBase),
            .assinados = std::move(assinados)};
}

// For versions 1.00 and 1.01 this is the base of the SOAPAction, even though their messages carry
// the homologation namespace below. Swapping the two would still give well-formed calls, but with
// an action and a namespace other than those these cases expect.
constexpr QLatin1StringView kTinusProducao("http://www.tinus.com.br");
constexpr QLatin1StringView kTinusHomologacao("http://www2.tinus.com.br");
// This is not kNsV1: it lacks the "ABRASF/arquivos" part of the path. XML namespaces are compared
// character by character, so the two are never interchangeable. Versions 1.02, 2.03 and 2.04 below
// use this one.
constexpr QLatin1StringView kNsRaiz("http://www.abrasf.org.br/nfse.xsd");

} // namespace

// The places are numbered by meaning and not by position: %2, the header, comes first in the text
// and %1, the message, second. Renumbering them in reading order would put the message into the
// header element.
#define KIV_SPEEDGOV_CORPO(op) "<nfse:" op "><header>%2</header><parameters>%1</parameters></nfse:" op ">"
// SpeedGov answers each call under "return", its batch reply named after the operation.
const Cidade& cidadeSpeedGov()
{
    // Inside the header, the empty xmlns on versaoDados cancels the default namespace inherited
    // from cabecalho, so the child belongs to no namespace. The three calls carry an empty
    // SOAPAction. The RPS is not in the list of signed elements: here the batch and the
    // cancellation request are.
    static const Cidade c = {
        .nome = "SpeedGov",
        .provedor = "SpeedGov",
        .classe = "TZUDaNFSeProviderSpeedGov",
        .envelope = {QStringLiteral("xmlns:nfse=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"")},
        .forma = F::CData,
        .cabecalho = QStringLiteral("<cabecalho xmlns=\"http://www.speedgov.com.br/cabecalho_v1.xsd\" versao=\"1\">"
                                    "<versaoDados xmlns=\"\">1</versaoDados></cabecalho>"),
        .nsMensagens = QString(kNsV1),
        .emitir = {"Recepcionar", "", KIV_SPEEDGOV_CORPO("RecepcionarLoteRps"),
                   [](const QString& r) {
                       // The root of the inner reply is renamed before it is wrapped, so a test
                       // can hand in the common EnviarLoteRpsResposta and this city still answers
                       // with RecepcionarLoteRpsResposta. The other two calls pass their inner
                       // reply on untouched.
                       return sob(QStringLiteral("ns2:RecepcionarLoteRpsResponse xmlns:ns2=\"urn:speedgov\""), QStringLiteral("return"),
                                  soap::RenomearRaiz(r, QStringLiteral("RecepcionarLoteRpsResposta")));
                   }},
        .consultarRps = {"ConsultarNFSeRps", "", KIV_SPEEDGOV_CORPO("ConsultarNfsePorRps"),
                         [](const QString& r) { return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("return"), r); }},
        .cancelar = {"CancelarNFSe", "", KIV_SPEEDGOV_CORPO("CancelarNfse"),
                     [](const QString& r) { return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("return"), r); }},
        .assinados = {"EnviarLoteRpsEnvio", "Pedido"},
    };
    return c;
}
#undef KIV_SPEEDGOV_CORPO

// Namespace of this service's messages and of the replies built for it. The ns2 prefix of the
// envelope is bound to a different one, that of the operations, so the operation element and the
// message inside it never share a namespace.
constexpr QLatin1StringView kPublica("http://www.publica.inf.br");

// The XML element has no prefix and the envelope gives no default namespace here, so it stays
// outside the namespace of ns2, unlike the operation around it. The cancellation does not use this
// macro because its body holds a CDATA section and a declaration of its own.
#define KIV_PUBLICA_CORPO(op) "<ns2:" op "><XML>%1</XML></ns2:" op ">"
// Publica answers the query by RPS with the NFS-e in its list, and takes the cancellation with its declaration.
const Cidade& cidadePublica()
{
    // The query carries its own inner reply because this service answers with
    // ConsultarNfseResposta and a ListaNfse, not with the common ConsultarNfseRpsResposta. The
    // cancellation's body already writes the CDATA section and the XML declaration, so its form is
    // overridden to F::Marcacao and the message goes in as it is. With the city's CData form there
    // would be one section inside another, which XML does not allow.
    static const Cidade c = {
        .nome = "Publica",
        .provedor = "Publica",
        .classe = "TZUDaNFSeProviderPublica",
        .envelope = {QStringLiteral("xmlns:ns2=\"http://service.nfse.integracao.ws.publica/\"")},
        .forma = F::CData,
        .nsMensagens = QString(kPublica),
        .emitir = {"Recepcionar", "", KIV_PUBLICA_CORPO("RecepcionarLoteRps"),
                   [](const QString& r) { return sob(QStringLiteral("ns2:RecepcionarLoteRpsResponse"), QStringLiteral("return"), r); }},
        .consultarRps = {"ConsultarNFSeRps", "", KIV_PUBLICA_CORPO("ConsultarNfsePorRps"),
                         [](const QString& r) { return sob(QStringLiteral("ns2:ConsultarNfsePorRpsResponse"), QStringLiteral("return"), r); },
                         QStringLiteral("<ConsultarNfseResposta xmlns=\"http://www.publica.inf.br\"><ListaNfse>")
                             + compNfse(QStringLiteral("301"), QStringLiteral("7")) + QStringLiteral("</ListaNfse></ConsultarNfseResposta>")},
        .cancelar = {"CancelarNFSe", "",
                     "<ns2:CancelarNfse><XML><![CDATA[<?xml version=\"1.0\" encoding=\"UTF-8\"?>%1]]></XML></ns2:CancelarNfse>",
                     [](const QString& r) { return sob(QStringLiteral("ns2:CancelarNfseResponse"), QStringLiteral("return"), r); },
                     {}, F::Marcacao},
        .assinados = {"Rps", "EnviarLoteRpsEnvio", "ConsultarNfseRpsEnvio", "Pedido"},
    };
    return c;
}
#undef KIV_PUBLICA_CORPO

// Version 1.00's requests are all named "Arg": its batch signature is checked in its own case.
const Cidade& cidadeTinus100()
{
    // The batch element is left out of the signed list because the checks look elements up by
    // name, and this version's batch root is "Arg". Naming EnviarLoteRpsEnvio here would make them
    // look for an element that is never sent.
    static const Cidade c = cidadeTinus("Tinus100", "1.00", kTinusHomologacao, kTinusProducao, kTinusHomologacao,
                                        {QStringLiteral("Rps"), QStringLiteral("Pedido")});
    return c;
}

const Cidade& cidadeTinus101()
{
    // Namespaces and SOAPAction base are those of 1.00. What differs is the version setting and
    // the signed list, which can name EnviarLoteRpsEnvio because the batch keeps its own root name
    // in this version.
    static const Cidade c = cidadeTinus("Tinus101", "1.01", kTinusHomologacao, kTinusProducao, kTinusHomologacao,
                                        {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")});
    return c;
}

const Cidade& cidadeTinus102()
{
    // One namespace serves three purposes here, so the SOAPAction also starts with it: kNsRaiz
    // followed by "/WSNFSE.CancelarNfse.CancelarNfse" for a cancellation. The version text "1.02"
    // is also what makes cidadeTinus pick the separate provider class.
    static const Cidade c = cidadeTinus("Tinus102", "1.02", kNsRaiz, kNsRaiz, kNsRaiz,
                                        {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")});
    return c;
}

namespace {

// Used for the envelope's nfse prefix and as the start of the SOAPAction. The messages themselves
// are in kNsRaiz, so the two must be kept apart when either changes.
constexpr QLatin1StringView kServicoTinus203("http://nfse.abrasf.org.br");

// A national NFS-e of number `numero` for RPS `rps` (series A), as the 2.03 service returns it.
QString compNfseNacional(const QString& numero, const QString& rps)
{
    // Each number is written in two places that have to agree. With numero 301 the Id ends in 301
    // and nNFSe is 301; with rps 7 the DPS Id ends in 7 and nDPS is 7. The digits of the Id after
    // "NFS" are what the batch case later expects as the note's key.
    return QStringLiteral("<CompNfse><Nfse versao=\"1.00\"><infNFSe Id=\"NFS3106200211222333000181000000000%1\">"
                          "<nNFSe>%1</nNFSe><dhProc>2025-03-05T10:01:00-03:00</dhProc><cStat>100</cStat><DPS versao=\"1.00\">"
                          "<infDPS Id=\"DPS3106200211222333000181000A0000000000%2\"><serie>A</serie><nDPS>%2</nDPS></infDPS>"
                          "</DPS></infNFSe></Nfse></CompNfse>")
        .arg(numero, rps);
}

// A 2.03 call: the message itself in the body, the reply escaped in "outputXML".
Chamada chamadaTinus203(const char* servico, const char* pedido, const char* resposta)
{
    // As in chamadaTinus, the list owns the bytes the returned call points to, and growing it does
    // not move them. The body needs no entry of its own, being the literal "%1".
    static QList<QByteArray> acoes; // the texts the call points to live as long as the tests
    // The action ends in the name of the request element, such as GerarNfseEnvio, while the
    // reply's wrapper is made from the operation name, such as GerarNfse. That is why the function
    // takes both names instead of deriving one from the other.
    acoes << (QString(kServicoTinus203) + QStringLiteral("/WSNFSE203.Service2.nfseSOAP.") + QLatin1String(pedido)).toUtf8();
    const QString r = QString::fromLatin1(resposta);
    return {servico, acoes.last().constData(), "%1",
            [r](const QString& x) { return sob(QStringLiteral("%1Response").arg(r), QStringLiteral("outputXML"), x); }};
}

} // namespace

const Cidade& cidadeTinus203()
{
    // The lambda is called on the spot, so the city can be completed in steps and still end up in
    // a const static. The inner reply of the query is added afterwards because chamadaTinus203
    // returns a call without one.
    static const Cidade c = [] {
        // The emission is the unit call, so its address is GerarNFSe and not Recepcionar. The RPS
        // is missing from the signed list on purpose: a version 2 RPS contains a second, unsigned
        // Rps, and a check of every element of that name would fail on it. The Tinus203 fixture
        // checks those signatures by their parent instead.
        Cidade r{.nome = "Tinus203",
                 .provedor = "Tinus",
                 .classe = "TZUDaNFSeProviderTinus203",
                 .extra = QStringLiteral("Versao=2.03"),
                 .envelope = {QStringLiteral("xmlns:nfse=\"%1\"").arg(kServicoTinus203)},
                 .forma = F::Marcacao,
                 .nsMensagens = QString(kNsRaiz),
                 .emitir = chamadaTinus203("GerarNFSe", "GerarNfseEnvio", "GerarNfse"),
                 .consultarRps = chamadaTinus203("ConsultarNFSeRps", "ConsultarNfseRpsEnvio", "ConsultarNfseRps"),
                 .cancelar = chamadaTinus203("CancelarNFSe", "CancelarNfseEnvio", "CancelarNfse"),
                 .assinados = {QStringLiteral("Pedido")}};
        // The query answers with the national note inside the ABRASF reply, so the common inner
        // reply would not exercise the reader this city uses. Number 301 for RPS 7 matches what
        // the lost-reply case asks for and expects.
        r.consultarRps.interna = QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">").arg(kNsRaiz)
                                 + compNfseNacional(QStringLiteral("301"), QStringLiteral("7"))
                                 + QStringLiteral("</ConsultarNfseRpsResposta>");
        return r;
    }();
    return c;
}

// One constant feeds the HomNameSpace setting, the envelope's prefix and the wrapper of the
// replies. Keeping a single source means the namespace the provider is configured with and the one
// the test expects cannot drift apart.
constexpr QLatin1StringView kNsDBSeller204("urn:dbseller:nfse:homologacao");

#define KIV_DBSELLER204_CORPO(op) "<e:" op "><xml>%1</xml></e:" op ">"
// DBSeller 2.04 answers each call under "return"; the calls' prefix is bound to the municipality's namespace.
const Cidade& cidadeDBSeller204()
{
    static const Cidade c = [] {
        // This lambda makes one reply builder per operation. The inner one copies the pointer, not
        // the text, so the argument must outlive the city; the callers below pass string literals,
        // which do. For CancelarNfse the wrapper becomes e:CancelarNfseResponse with the reply
        // under "return".
        const auto sobReturn = [](const char* op) {
            return [op](const QString& r) {
                return sob(QStringLiteral("e:%1Response xmlns:e=\"%2\"").arg(QLatin1String(op), kNsDBSeller204),
                           QStringLiteral("return"), r);
            };
        };
        // The extra text holds two settings separated by a line break, one key and value on each
        // line. Note that the operation is called ConsultarNfsePorRps while the reply inside it is
        // ConsultarNfseRpsResposta. The batch alone is listed as signed, not the RPS inside it.
        Cidade r{.nome = "DBSeller204",
                 .provedor = "DBSeller",
                 .classe = "TZUDaNFSeProviderDBSeller204",
                 .extra = QStringLiteral("Versao=2.04\nHomNameSpace=%1").arg(kNsDBSeller204),
                 .envelope = {QStringLiteral("xmlns:e=\"%1\"").arg(kNsDBSeller204)},
                 .forma = F::Texto,
                 .nsMensagens = QString(kNsRaiz),
                 .emitir = {"Recepcionar", "", KIV_DBSELLER204_CORPO("RecepcionarLoteRps"), sobReturn("RecepcionarLoteRps")},
                 .consultarRps = {"ConsultarNFSeRps", "", KIV_DBSELLER204_CORPO("ConsultarNfsePorRps"),
                                  sobReturn("ConsultarNfsePorRps")},
                 .cancelar = {"CancelarNFSe", "", KIV_DBSELLER204_CORPO("CancelarNfse"), sobReturn("CancelarNfse")},
                 .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}};
        // The version 2 form of the note is used here, made by compNfse2, because this city's
        // provider reads the version 2 layout. It is assigned after the aggregate since the query
        // call above leaves its inner reply empty.
        r.consultarRps.interna = QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">").arg(kNsRaiz)
                                 + compNfse2(QStringLiteral("301"), QStringLiteral("7")) + QStringLiteral("</ConsultarNfseRpsResposta>");
        return r;
    }();
    return c;
}

namespace {

// ---- the lost reply of an emission ---------------------------------------------------------------

struct Perda {
    // Held as a function and not as a city, so the parameter rows copy a pointer and a city is
    // built when it is first asked for. This also keeps the row a simple aggregate that the test
    // framework can copy freely.
    const Cidade& (*cidade)();
    TmodoEnvio modo;
    // This can differ from the address in the city's own emission call. The first row below sends
    // a synchronous batch to RecepcionarSincrono, while its city describes the call under
    // Recepcionar.
    const char* servico; // the address the mode's call goes to
};

// CidadeTeste is a plain fixture, so the parameter comes in through WithParamInterface as a second
// base. One body then runs once for each row, each time with a fresh fixture and a fresh server
// state of its own.
class RespostaPerdida : public CidadeTeste, public ::testing::WithParamInterface<Perda> {
protected:
    void SetUp() override { escolher(GetParam().cidade()); }
};

// The town takes the batch and the connection drops before its answer: the core's question (the query by RPS) finds the
// NFS-e, the note is adopted and the emission went out once.
TEST_P(RespostaPerdida, AConsultaPorRpsAchaANotaSemSegundoEnvio)
{
    const Cidade& c = GetParam().cidade();
    novaNota(QStringLiteral("7"));
    // The drop must be set before the emission, and at the address the mode really uses. The
    // request is still recorded by the server, which is what makes the count at the end
    // meaningful.
    servidor.derrubar(QString::fromLatin1(GetParam().servico));
    nfse.Emitir(QStringLiteral("9"), GetParam().modo, false);
    // From the client's side the outcome is unknown: the town may or may not have issued the note.
    // The emission therefore ends as not successful, with the single code X999 and no retry, and
    // the decision is left to the query.
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // A city with an inner reply of its own answers with that; the others get the common
    // ConsultarNfseRpsResposta in the city's message namespace. Both carry note 301 for RPS 7, so
    // the expectations below hold whichever branch is taken.
    const QString achada = c.consultarRps.interna.isEmpty()
                               ? QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">").arg(c.nsMensagens)
                                     + compNfse(QStringLiteral("301"), QStringLiteral("7")) + QStringLiteral("</ConsultarNfseRpsResposta>")
                               : c.consultarRps.interna;
    // The reply is given to the query's address, not to the emission's, which keeps its dropped
    // state. The city's own builder adds the wrapper, so each vendor's reader is tested on the
    // shape its service returns.
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte, c.consultarRps.resposta(achada));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // Counted after the query and not just after the emission, so a resend triggered by the query
    // itself would show up as a second request.
    EXPECT_EQ(servidor.pedidos(QString::fromLatin1(GetParam().servico)).size(), 1);
    conferirSemSegredos();
}

// Each row pairs a mode with the address that mode calls: meUnitario with GerarNFSe,
// meLoteAssincrono with Recepcionar, meLoteSincrono with RecepcionarSincrono. A wrong pair would
// drop a connection nobody opens, and the X999 check would fail. The last argument names each case
// after its city; the framework needs these names to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Fornecedores, RespostaPerdida,
                         ::testing::Values(Perda{&cidadeThema, TmodoEnvio::meLoteSincrono, "RecepcionarSincrono"},
                                           Perda{&cidadeTinus100, TmodoEnvio::meLoteAssincrono, "Recepcionar"},
                                           Perda{&cidadeTinus102, TmodoEnvio::meLoteAssincrono, "Recepcionar"},
                                           Perda{&cidadeTinus203, TmodoEnvio::meUnitario, "GerarNFSe"},
                                           Perda{&cidadeSpeedGov, TmodoEnvio::meLoteAssincrono, "Recepcionar"},
                                           Perda{&cidadePublica, TmodoEnvio::meUnitario, "GerarNFSe"},
                                           Perda{&cidadeDBSeller204, TmodoEnvio::meLoteAssincrono, "Recepcionar"}),
                         [](const ::testing::TestParamInfo<Perda>& i) { return std::string(i.param.cidade().nome); });

// ---- Thema ----------------------------------------------------------------------------------------

class Thema : public CidadeTeste {
protected:
    void SetUp() override { escolher(cidadeThema()); }
};

TEST_F(Thema, LoteSincronoProprioPelaOperacaoDoTamanho)
{
    // Three notes, RPS 7, 8 and 9, are few enough for the "Limitado" operation. The fourth note
    // added further down is what moves the batch to the other one.
    for (int i = 0; i < 3; ++i)
        novaNota(QString::number(7 + i));
    // The reply lists notes for RPS 7 and 8 and none for RPS 9. The emission still succeeds
    // without errors, and the expectations below look at the first two notes only.
    const QString lista = QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><ListaNfse>%2%3</ListaNfse>"
                                         "</EnviarLoteRpsResposta>")
                              .arg(kNsV1, compNfse(QStringLiteral("301"), QStringLiteral("7")),
                                   compNfse(QStringLiteral("302"), QStringLiteral("8")));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       retornoThema(QStringLiteral("recepcionarLoteRpsLimitado"), lista));
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("302"));
    EXPECT_TRUE(QFile::exists(nfse.NotasFiscais().Items(1).NomeArq));
    // The city describes this call under the asynchronous address. For three notes the operation
    // and the body are the same in both modes, so a copy with another address is enough, and the
    // shared constant city is left alone.
    Chamada sincrono = cidadeThema().emitir;
    sincrono.servico = "RecepcionarSincrono";
    conferirPedido(cidadeThema(), sincrono, e.ArquivoEnvio);
    conferirAssinaturas(cidadeThema(), e.ArquivoEnvio);
    const XmlDocument msg = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(msg.root().localName(), QStringLiteral("EnviarLoteRpsEnvio"));
    EXPECT_EQ(msg.root().namespaceUri(), kNsV1);
    const XmlNode lote = msg.root().childByLocalName(QStringLiteral("LoteRps"));
    // The attribute is written in lower case in this layout, and XML names are case-sensitive. If
    // it were missing, value_or would give an empty text and the comparison would fail cleanly
    // instead of reading a value that is not there.
    EXPECT_EQ(lote.attribute(QStringLiteral("id")).value_or(QString()), QStringLiteral("Lote_12"));
    EXPECT_EQ(filhos(lote), QStringLiteral("NumeroLote,Cnpj,InscricaoMunicipal,QuantidadeRps,ListaRps"));
    // the markup travels as the text of "xml": the wire holds the message's "<" as "&lt;" and its "&" as "&amp;"
    const QString fio = QString::fromUtf8(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last().corpo);
    // The raw bytes are searched because a parser would hide the difference: escaped text and a
    // CDATA section read back as the same string.
    EXPECT_TRUE(fio.contains(QLatin1String("<xml>&lt;EnviarLoteRpsEnvio"))) << fio.toStdString();

    // four notes go by the other operation, the asynchronous batch as well
    novaNota(QStringLiteral("10"));
    // With RPS 7 to 10 the batch has four notes. Both modes must now name recepcionarLoteRps, each
    // at its own address, which shows that the size picks the operation and the mode picks the
    // address. The results of these emissions are not examined, just the requests.
    for (const auto& [modo, servico] : {std::pair{TmodoEnvio::meLoteSincrono, "RecepcionarSincrono"},
                                        std::pair{TmodoEnvio::meLoteAssincrono, "Recepcionar"}}) {
        nfse.Emitir(QStringLiteral("12"), modo, false);
        // The synchronous address already holds the request of the three-note batch, so the last
        // one must be taken; the first would still show the "Limitado" action.
        const testing::PedidoMunicipal p = servidor.pedidos(QString::fromLatin1(servico)).last();
        EXPECT_EQ(QString::fromUtf8(p.soapAction), QStringLiteral("urn:recepcionarLoteRps"));
        // The space and "xmlns=" after the name matter. recepcionarLoteRps is also the beginning
        // of recepcionarLoteRpsLimitado, so searching for the bare name would accept the wrong
        // operation.
        EXPECT_TRUE(QString::fromUtf8(p.corpo).contains(QLatin1String("<recepcionarLoteRps xmlns=")));
    }

    // the unit and test sends build the batch, and the service has no operation for them: nothing goes
    const qsizetype enviados = servidor.pedidos().size();
    // The four notes are replaced by one, so the refusals below come from the mode and cannot be
    // blamed on the number of notes.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    for (const TmodoEnvio modo : {TmodoEnvio::meUnitario, TmodoEnvio::meTeste}) {
        nfse.Emitir(QStringLiteral("12"), modo, false);
        // Without an operation for the mode the emission ends in X001. An empty list of notes,
        // tried a few lines below, gives X002 instead. Both are decided before a connection is
        // opened, which the unchanged request count confirms.
        EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X001")});
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    }
    nfse.NotasFiscais().Clear();
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X002")});
    EXPECT_EQ(servidor.pedidos().size(), enviados);

    // a synchronous reply without its list is no emission
    novaNota(QStringLiteral("7"));
    // The transport works and the reply is well formed, yet it has no list of notes. In a
    // synchronous batch the list is the result, so its absence is reported as X202 rather than
    // taken as an accepted batch.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       retornoThema(QStringLiteral("recepcionarLoteRpsLimitado"),
                                    QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"/>").arg(kNsV1)));
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X202")});
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    conferirSemSegredos();
}

TEST_F(Thema, RpsValoresSempreEscritosEObraDoServico)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // Only the Art is set at first. It is the work code that decides whether the group is written,
    // so this value alone must leave no trace in the XML.
    n.NFSe().ConstrucaoCivil.Art = QStringLiteral("ART-1");
    XmlNode inf = rps(n);
    const XmlNode valores = inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"));
    // None of these amounts was set on the note. The layout wants them present all the same, so
    // each is compared with "0.00"; a left-out element would not pass as zero.
    for (const char* e : {"ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll"})
        EXPECT_EQ(valores.childByLocalName(QByteArrayView(e)).text(), QStringLiteral("0.00")) << e;
    EXPECT_EQ(valores.childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0500"));
    EXPECT_FALSE(inf.childByLocalName(QStringLiteral("ContrucaoCivil"))) << "no work code, no group";

    n.NFSe().ConstrucaoCivil.CodigoObra = QStringLiteral("OBRA-9");
    // The XML is generated again after the change; the node taken before still describes the
    // earlier document. With the code present, both children appear, the code first.
    inf = rps(n);
    const XmlNode obra = inf.childByLocalName(QStringLiteral("ContrucaoCivil"));
    ASSERT_TRUE(obra);
    EXPECT_EQ(filhos(obra), QStringLiteral("CodigoObra,Art"));
    // The group must appear under the service's spelling and not a second time under the common
    // one.
    EXPECT_FALSE(inf.childByLocalName(QStringLiteral("ConstrucaoCivil")));

    // read back by the service's spelling only
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    // The XML left in the note by the last generation is read into a new note, which closes the
    // circle: what the writer put under the service's spelling, the reader finds there.
    ASSERT_TRUE(lida.LerXML(n.XmlRps));
    EXPECT_EQ(lida.NFSe().ConstrucaoCivil.CodigoObra, QStringLiteral("OBRA-9"));
    EXPECT_EQ(lida.NFSe().ConstrucaoCivil.Art, QStringLiteral("ART-1"));
    QString outra = n.XmlRps;
    // The replacement changes the opening and the closing tag alike, so the document stays well
    // formed. LerXML therefore still succeeds, and the group under the common spelling is simply
    // not read.
    outra.replace(QLatin1String("ContrucaoCivil"), QLatin1String("ConstrucaoCivil"));
    TNotaFiscal& grafiaComum = nfse.NotasFiscais().New();
    ASSERT_TRUE(grafiaComum.LerXML(outra));
    EXPECT_TRUE(grafiaComum.NFSe().ConstrucaoCivil.CodigoObra.isEmpty());

    // the service's descriptions of the nature of operation, the common ones elsewhere
    const IZUDaNFSeXProvider& p = *nfse.Provider();
    // Three codes come from the service's own table, one of them with nothing after the dash, and
    // that text is kept exactly. For a code outside that table the provider gives the same answer
    // as a plain CodigosProvedor, so the fallback is compared with its source and not with a
    // copied string.
    EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no56), QStringLiteral("5.6 - Isento"));
    EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no59), QStringLiteral("5.9 - "));
    EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no66), QStringLiteral("6.6 - Imune"));
    EXPECT_EQ(p.NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no1),
              CodigosProvedor().NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no1));
}

TEST_F(Thema, CancelamentoLidoPelaDataDoServico)
{
    // Builds the query's reply with a cancellation placed right after the closing tag of the note,
    // still inside its composite element. The confirmation's content is the parameter, so the two
    // runs below differ in that one place.
    const auto resposta = [](const QString& confirmacao) {
        QString comp = compNfse(QStringLiteral("301"), QStringLiteral("7"));
        comp.replace(QLatin1String("</Nfse>"), QStringLiteral("</Nfse><NfseCancelamento><Confirmacao>%1</Confirmacao>"
                                                              "</NfseCancelamento>")
                                                   .arg(confirmacao));
        return retornoThema(QStringLiteral("consultarNfsePorRps"),
                            QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>").arg(kNsV1, comp));
    };
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta(QStringLiteral("<DataHoraCancelamento>2025-03-06T08:00:00</DataHoraCancelamento>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    // DataHoraCancelamento directly under the confirmation is enough: the description, the date
    // and the success flag all follow from it, although the reply states no success of its own.
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Cancelada"));
    EXPECT_EQ(r.DataCanc.date(), QDate(2025, 3, 6));
    EXPECT_TRUE(r.SucessoCanc);

    // a confirmation without the service's time is no cancellation (the ABRASF inner group is not read)
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       resposta(QStringLiteral("<InfConfirmacaoCancelamento><Sucesso>true</Sucesso><DataHora>"
                                               "2025-03-06T08:00:00</DataHora></InfConfirmacaoCancelamento>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // The same response object said "Nota Cancelada" one query earlier. Its being empty now shows
    // two things: the inner group did not count, and a new query clears what the previous one
    // left.
    EXPECT_TRUE(nfse.WebService().ConsultaNFSeporRps.DescSituacao.isEmpty());
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.SucessoCanc);
}

// ---- Tinus ----------------------------------------------------------------------------------------

class Tinus : public CidadeTeste {};

TEST_F(Tinus, Versao100ChamaTodoPedidoDeArgEAssinaOLote)
{
    // The city is chosen in the body because the cases of this fixture use different versions. It
    // has to come before the first note, so that the note is made for the right provider.
    escolher(cidadeTinus100());
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       cidadeTinus100().emitir.resposta(QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><Protocolo>P-3"
                                                                       "</Protocolo></EnviarLoteRpsResposta>")
                                                            .arg(kTinusHomologacao)));
    nfse.Emitir(QStringLiteral("3"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-3"));
    const XmlDocument lote = XmlDocument::parse(e.ArquivoEnvio);
    // The root is compared by its full name, so a prefixed "Arg" would fail as well. The signature
    // is a sibling of LoteRps under that root.
    EXPECT_EQ(lote.root().name(), QStringLiteral("Arg"));
    EXPECT_EQ(lote.root().namespaceUri(), kTinusHomologacao) << "homologation's namespace, signed as it goes";
    EXPECT_EQ(filhos(lote.root()), QStringLiteral("LoteRps,Signature"));
    Cidade c = cidadeTinus100();
    // A copy of the city gets the signed list this version really has. Verifying the signature on
    // "Arg" also proves the order of work: were the root renamed after signing, the digest would
    // no longer match the content.
    c.assinados = {QStringLiteral("Rps"), QStringLiteral("Arg")};
    conferirAssinaturas(c, e.ArquivoEnvio);

    // every other request as well, whatever its element was
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       comoResultado(QStringLiteral("ConsultarSituacaoLoteRpsResponse"), QStringLiteral("ConsultarSituacaoLoteRpsResult"),
                                     QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>3</NumeroLote><Situacao>4"
                                                    "</Situacao></ConsultarSituacaoLoteRpsResposta>")));
    nfse.ConsultarSituacao(QStringLiteral("P-3"), QStringLiteral("3"));
    const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
    ASSERT_EQ(s.Erros.Count(), 0) << primeiroErro(s);
    EXPECT_EQ(s.Situacao, QStringLiteral("4"));
    EXPECT_EQ(XmlDocument::parse(s.ArquivoEnvio).root().name(), QStringLiteral("Arg"));
    // The message's root lost its name, but the SOAPAction still carries the operation's. It is
    // the production base here, although the message is in the homologation namespace.
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarSituacao")).last().soapAction),
              QStringLiteral("http://www.tinus.com.br/WSNFSE.ConsultarSituacaoLoteRps.ConsultarSituacaoLoteRps"));
    conferirSemSegredos();
}

TEST_F(Tinus, SimplesNacionalComAliquotaESemValorDoIss)
{
    escolher(cidadeTinus101());
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // The lambda generates the RPS anew at each call and refers to the note instead of copying it,
    // so every expectation sees the fields as they were last set. Storing its result once would
    // make the later checks look at the old XML.
    const auto valores = [&] {
        return rps(n).childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"));
    };
    // The starting point, before the note is marked as Simples Nacional: amount and rate are both
    // written. It shows that the disappearance of ValorIss below comes from the change and not
    // from the note's data.
    EXPECT_EQ(valores().childByLocalName(QStringLiteral("ValorIss")).text(), QStringLiteral("5.00"));
    EXPECT_EQ(valores().childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0500"));
    // With Simples Nacional and a rate of zero, the amount is left out but the rate is still
    // written, as "0.0000". A reader expecting zero amounts to appear everywhere would miss this
    // difference.
    n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    n.NFSe().Servico.Valores.Aliquota = Decimal();
    EXPECT_FALSE(valores().childByLocalName(QStringLiteral("ValorIss")));
    EXPECT_EQ(valores().childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0000"));
}

TEST_F(Tinus, SoAsVersoesDoFornecedor)
{
    // The vendor has other version 2 support, but not 2.00. The lookup answers with a null pointer
    // instead of a neighbouring version, so a caller must test the result before using it.
    EXPECT_EQ(TZUDaNFSeXProviderManager::Linha(TnfseProvedor::proTinus, TVersaoNFSe::ve200, false), nullptr);
    for (const TVersaoNFSe v : {TVersaoNFSe::ve100, TVersaoNFSe::ve101, TVersaoNFSe::ve102, TVersaoNFSe::ve203}) {
        const LinhaFabricaProvedor* l = TZUDaNFSeXProviderManager::Linha(TnfseProvedor::proTinus, v, false);
        // An ASSERT and not an EXPECT, since the next line follows the pointer; a missing row must
        // end the test there instead of crashing it.
        ASSERT_NE(l, nullptr);
        EXPECT_NE(l->criar, nullptr);
    }
}


// ---- Tinus 2.03 -----------------------------------------------------------------------------------

class Tinus203 : public CidadeTeste {
protected:
    void SetUp() override { escolher(cidadeTinus203()); }
    // The synchronous batch is not among the city's own calls, so the fixture builds it: its
    // address, the request element, and the operation that names the reply's wrapper. As a data
    // member it is ready before SetUp and in every case.
    const Chamada sincrono = chamadaTinus203("RecepcionarSincrono", "EnviarLoteRpsSincronoEnvio", "EnviarLoteRpsSincrono");
    // Each RPS of the message (under `pai`) signed on its declaration, verified by xmlsec1; the checks of the table
    // take every "Rps", and a version 2 RPS holds an unsigned "Rps" of its own.
    static void conferirRpsAssinados(const QString& mensagem, const char* pai, int quantos)
    {
        // xmlsec1 resolves a signature's reference by ID, and without a schema it does not know
        // which attribute is one. This option declares "Id" of InfDeclaracaoPrestacaoServico, in
        // the message's namespace, to be that attribute; otherwise the reference could not be
        // found and the check would fail on a good signature.
        const QStringList ids{QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNsRaiz)};
        // XPath counts from 1, hence the start of the loop. The brackets around the path pick the
        // n-th RPS of the whole document; without them the index would apply within each parent.
        // Requiring the given parent leaves out the inner Rps of the declaration. An empty result
        // means the signature verified.
        for (int i = 1; i <= quantos; ++i)
            EXPECT_EQ(errosAssinatura(mensagem,
                                      QStringLiteral("(//*[local-name()='%1']/*[local-name()='Rps'])[%2]/*[local-name()='Signature']")
                                          .arg(QLatin1String(pai))
                                          .arg(i),
                                      ids)
                          .toStdString(),
                      std::string())
                << i;
    }
    [[nodiscard]] QString respostaSincrona(const QString& conteudo) const
    {
        // The variable part goes after the protocol, where the service puts its list. Both values
        // are filled in one pass, so notes containing percent signs would not disturb the text.
        return sincrono.resposta(QStringLiteral("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><NumeroLote>12</NumeroLote>"
                                                "<DataRecebimento>2025-03-05T10:01:00</DataRecebimento><Protocolo>P-12"
                                                "</Protocolo>%2</EnviarLoteRpsSincronoResposta>")
                                     .arg(kNsRaiz, conteudo));
    }
};

TEST_F(Tinus203, LoteSincronoNoCorpoComAsNotasNacionaisDaResposta)
{
    // Each note gets an NBS code so the order check below has something to place: CodigoNbs must
    // come before Discriminacao.
    for (const char* numero : {"7", "8"})
        novaNota(QString::fromLatin1(numero)).NFSe().Servico.CodigoNBS = QStringLiteral("115021000");
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       respostaSincrona(QStringLiteral("<ListaNfse>") + compNfseNacional(QStringLiteral("301"), QStringLiteral("7"))
                                        + compNfseNacional(QStringLiteral("302"), QStringLiteral("8")) + QStringLiteral("</ListaNfse>")));
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteSincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-12"));
    // The check of the request uses the city as it is. The signed list is then changed to the
    // synchronous batch's root, which the city does not name, and the signatures of the two RPS
    // are verified separately by their parent.
    Cidade c = cidadeTinus203();
    conferirPedido(c, sincrono, e.ArquivoEnvio);
    c.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio")};
    conferirAssinaturas(c, e.ArquivoEnvio);
    conferirRpsAssinados(e.ArquivoEnvio, "ListaRps", 2);
    // The count is asserted before the loop because the loop indexes the summaries. They follow
    // the order of the reply: index 0 is note 301 for RPS 7, index 1 is note 302 for RPS 8.
    ASSERT_EQ(e.Resumos.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TNFSeResumoCollectionItem& r = e.Resumos.Items(i);
        EXPECT_EQ(r.NumeroNota, QString::number(301 + i));
        EXPECT_EQ(r.NumeroRps, QString::number(7 + i));
        EXPECT_EQ(r.SerieRps, QStringLiteral("A"));
        // The key is the note's Id without its three letters "NFS", so 301 ends the key of the
        // first note and 302 that of the second. The verification code is filled with the same
        // key.
        EXPECT_EQ(r.ChaveDFe, QStringLiteral("3106200211222333000181000000000%1").arg(301 + i)) << "the key's digits";
        EXPECT_EQ(r.CodigoVerificacao, r.ChaveDFe);
        // The saved XML begins at the note itself; the CompNfse element around it is not part of
        // it. The file's name is then checked to exist on disk.
        EXPECT_TRUE(r.XmlRetorno.startsWith(QLatin1String("<Nfse"))) << r.XmlRetorno.toStdString();
        EXPECT_TRUE(QFile::exists(r.NomeArq)) << r.NomeArq.toStdString();
        EXPECT_EQ(nfse.NotasFiscais().Items(i).NFSe().Numero, QString::number(301 + i));
    }

    // the declaration in the layout's order, the description after the NBS code, PIS/COFINS in the values
    const XmlDocument msg = XmlDocument::parse(e.ArquivoEnvio);
    // childByLocalName gives the first match, so this follows RPS 7 down to its declaration. The
    // Rps listed first among the declaration's children is the inner identification, not the one
    // being walked through here.
    const XmlNode decl = msg.root()
                             .childByLocalName(QStringLiteral("LoteRps"))
                             .childByLocalName(QStringLiteral("ListaRps"))
                             .childByLocalName(QStringLiteral("Rps"))
                             .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(filhos(decl), QStringLiteral("Rps,Competencia,Servico,Prestador,Tomador,OptanteSimplesNacional,IncentivoFiscal,"
                                           "regApTribSN"));
    const XmlNode servico = decl.childByLocalName(QStringLiteral("Servico"));
    EXPECT_EQ(filhos(servico), QStringLiteral("Valores,IssRetido,ResponsavelRetencao,ItemListaServico,CodigoCnae,CodigoNbs,"
                                              "Discriminacao,CodigoMunicipio,ExigibilidadeISS"));
    EXPECT_EQ(filhos(servico.childByLocalName(QStringLiteral("Valores"))),
              QStringLiteral("ValorServicos,ValorIss,Aliquota,tpRetPisCofins"));
    conferirSemSegredos();
}

TEST_F(Tinus203, ListaVaziaERecusaDoServico)
{
    novaNota(QStringLiteral("7"));
    // The list is present but has no note in it, which gives X203. A list missing altogether gives
    // X202, as the refusal below shows, so the two codes tell an empty answer from one of another
    // kind.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11, respostaSincrona(QStringLiteral("<ListaNfse/>")));
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteSincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       cidadeTinus203().emitir.resposta(
                           QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E160"
                                          "</Codigo><Mensagem>Prestador n&#227;o habilitado</Mensagem><Correcao>Procure a "
                                          "prefeitura</Correcao></MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>")
                               .arg(kNsRaiz)));
    nfse.Emitir(QStringLiteral("13"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    // the town's message first; a refusal carries no list, which is noted too
    ASSERT_EQ(codigos(e), (QStringList{QStringLiteral("E160"), QStringLiteral("X202")}));
    // The reply writes the letter as the character reference 227, which is U+00E3. Reading it back
    // as "ã" shows that references are decoded and not passed on to the user as typed.
    EXPECT_EQ(e.Erros.Items(0).Descricao, QStringLiteral("Prestador não habilitado"));
    EXPECT_EQ(e.Erros.Items(0).Correcao, QStringLiteral("Procure a prefeitura"));
    conferirPedido(cidadeTinus203(), cidadeTinus203().emitir, e.ArquivoEnvio);
    // In the unit request the RPS sits directly under the root, so the root's name is the parent
    // and there is one signature to verify. In the batch the parent is ListaRps.
    conferirRpsAssinados(e.ArquivoEnvio, "GerarNfseEnvio", 1);
    // Even though the town refused the emission, the RPS must have been written and kept, since it
    // is what a corrected attempt starts from.
    conferirRpsSalvo(cidadeTinus203());
}

TEST_F(Tinus203, CancelamentoComAChaveEOMotivoNacionais)
{
    const Cidade& c = cidadeTinus203();
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       c.cancelar.resposta(QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento>"
                                                          "<Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>301"
                                                          "</Numero></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                                                          "</InfPedidoCancelamento></Pedido><DataHora>2025-03-06T09:00:00</DataHora>"
                                                          "</Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>")
                                               .arg(kNsRaiz)));
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.ChaveNFSe = QStringLiteral("31062002112223330001810000000000301");
    canc.CodCancelamento = QStringLiteral("1");
    // The characters &, < and > are chosen to expose an escaping slip. If the text were escaped
    // twice, parsing would give back "&amp;" in place of "&", and the comparison at the end would
    // fail.
    canc.MotCancelamento = QStringLiteral("Erro & <duplicidade>");
    canc.CodMunicipio = Bancada::kMunicipio;
    nfse.CancelarNFSe(canc);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    conferirPedido(c, c.cancelar, x.ArquivoEnvio);
    conferirAssinaturas(c, x.ArquivoEnvio);
    const XmlDocument msg = XmlDocument::parse(x.ArquivoEnvio);
    const XmlNode inf =
        msg.root().childByLocalName(QStringLiteral("Pedido")).childByLocalName(QStringLiteral("InfPedidoCancelamento"));
    // The three ADN elements follow the usual cancellation code, in this order. The key comes from
    // ChaveNFSe, while the note's number stays in its own identification group.
    EXPECT_EQ(filhos(inf), QStringLiteral("IdentificacaoNfse,CodigoCancelamento,ADNChave,ADNCodMotivo,ADNMotivo"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("ADNChave")).text(), canc.ChaveNFSe);
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("ADNMotivo")).text(), canc.MotCancelamento) << "one value, as typed";
    conferirSemSegredos();
}

// ---- NFEletronica ---------------------------------------------------------------------------------

constexpr QLatin1StringView kServicoNFEletronica("http://www.nfeletronica.com.br/ws_nf/WS_NF_Serv.asmx");

const Cidade& cidadeNFEletronica()
{
    // Nothing about envelopes, forms or calls is given, so those members keep their defaults. This
    // service does not follow the common operations, and the cases below compare its requests with
    // complete texts of their own.
    static const Cidade c = {.nome = "NFEletronica", .provedor = "NFEletronica", .classe = "TZUDaNFSeProviderNFEletronica"};
    return c;
}

// The service's answer: the operation's result element holding `texto` (escaped when it is markup).
QString retornoNFEletronica(const QString& operacao, const QString& texto)
{
    // The wrapper and the result element are both made from the operation name: UploadArquivo
    // gives UploadArquivoResponse around UploadArquivoResult. The default namespace declared on
    // the wrapper covers the result as well.
    return sob(QStringLiteral("%1Response xmlns=\"%2\"").arg(operacao, kServicoNFEletronica), operacao + QStringLiteral("Result"),
               texto);
}

// The issuer's two keys as every call ends (the NFS-e query starts) with them.
const QString kTokenNFEletronica = QStringLiteral("<ws:token_nick>ChaveDeAcesso-77X1</ws:token_nick><ws:token_pass>AUTORIZ-5523-XY"
                                                  "</ws:token_pass>");

class NFEletronica : public CidadeTeste {
protected:
    void SetUp() override { escolher(cidadeNFEletronica()); }

    // The Body of the last call of the service, and its SOAPAction.
    QString corpo(const char* servico)
    {
        // There must have been at least one call to this address, because last() on an empty list
        // is not allowed. A test that wants to show that nothing was sent must look at the count
        // instead.
        const testing::PedidoMunicipal p = servidor.pedidos(QString::fromLatin1(servico)).last();
        const QString envelope = QString::fromUtf8(p.corpo);
        // The 14 is the length of the opening Body tag with its prefix, so the position is that of
        // the first character inside the Body. The search relies on this exact spelling of the
        // tag: a missing match gives -1, and the text would then start at position 13 without any
        // complaint.
        const qsizetype i = envelope.indexOf(QLatin1String("<soapenv:Body>")) + 14;
        return envelope.mid(i, envelope.indexOf(QLatin1String("</soapenv:Body>")) - i);
    }
    // Same precondition as corpo: a request must already be recorded at the address. The recorded
    // bytes are turned into text so they compare directly with the expected action.
    QString acao(const char* servico) { return QString::fromUtf8(servidor.pedidos(QString::fromLatin1(servico)).last().soapAction); }
};

TEST_F(NFEletronica, LoteComAsChavesENumeroOuMensagemDoServico)
{
    // typeid on a dereferenced polymorphic object gives its real class. The form of the name
    // depends on the compiler, which may decorate it, so the test looks for the class name inside
    // it instead of comparing the whole.
    ASSERT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderNFEletronica")), -1);
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retornoNFEletronica(QStringLiteral("UploadArquivo"), QStringLiteral("4521")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    // The answer is a plain "4521", with no XML around the number. Being a number is what makes it
    // the issued note.
    EXPECT_EQ(e.NumeroNota, QStringLiteral("4521"));
    EXPECT_EQ(acao("Recepcionar"), kServicoNFEletronica + QStringLiteral("/UploadArquivo"));
    const QString b = corpo("Recepcionar");
    // The start and the end of the Body are checked apart so the test does not have to spell out
    // the whole batch. The message stands as real markup inside ws:doc, and the batch number 9
    // appears as the lot's Id.
    EXPECT_TRUE(b.startsWith(QStringLiteral("<ws:UploadArquivo><ws:doc><EnviarLoteRpsEnvio xmlns=\"http://www.nfeletronica.com.br/nfse\">"
                                            "<LoteRps Id=\"9\"")))
        << b.toStdString();
    EXPECT_TRUE(b.endsWith(QStringLiteral("</EnviarLoteRpsEnvio></ws:doc>") + kTokenNFEletronica + QStringLiteral("</ws:UploadArquivo>")));
    // What is kept as the sent file is the batch alone, without the operation element and
    // therefore without the issuer's two keys that follow it on the wire.
    EXPECT_EQ(XmlDocument::parse(e.ArquivoEnvio).root().localName(), QStringLiteral("EnviarLoteRpsEnvio"));
    conferirSemSegredos();

    // a plain answer that is not a note number is the service's message
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       retornoNFEletronica(QStringLiteral("UploadArquivo"), QStringLiteral("Chave de acesso <inválida> & expirada")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& m = nfse.WebService().Emite;
    EXPECT_FALSE(m.Sucesso);
    ASSERT_EQ(m.Erros.Count(), 1);
    // The service gives words and no code, and none is made up for it. The text passes through
    // escaping and back with its angle brackets and ampersand intact.
    EXPECT_TRUE(m.Erros[0].Codigo.isEmpty());
    EXPECT_EQ(m.Erros[0].Descricao, QStringLiteral("Chave de acesso <inválida> & expirada"));
    // The earlier emission had left 4521 in the same response. "0" shows that the old number does
    // not survive a refused attempt.
    EXPECT_EQ(m.NumeroNota, QStringLiteral("0"));

    // without the authorisation key nothing goes
    const qsizetype enviados = servidor.pedidos().size();
    // The key is cleared in the live configuration and not restored. That is harmless because this
    // is the last step of the case; any step added after it would have to set the key again.
    nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz.clear();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    EXPECT_EQ(servidor.pedidos().size(), enviados);
}

TEST_F(NFEletronica, ConsultaPorRpsResolveARespostaPerdida)
{
    novaNota(QStringLiteral("7"));
    servidor.derrubar(QStringLiteral("Recepcionar"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       retornoNFEletronica(QStringLiteral("Consulta_Ref_Detalhe"), QStringLiteral("NOTA 4521 EMITIDA")));
    // Number, series and a third value are passed, but the service looks up a reference alone. The
    // body checked below contains the 7 and the two keys, and neither of the other values.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    // The number is taken out of the sentence "NOTA 4521 EMITIDA", while the sentence itself is
    // kept whole as the situation.
    EXPECT_EQ(r.NumeroNota, QStringLiteral("4521"));
    EXPECT_EQ(r.Situacao, QStringLiteral("NOTA 4521 EMITIDA"));
    EXPECT_EQ(corpo("ConsultarNFSeRps"), QStringLiteral("<ws:Consulta_Ref_Detalhe><ws:referencia>7</ws:referencia>") + kTokenNFEletronica
                                             + QStringLiteral("</ws:Consulta_Ref_Detalhe>"));
    EXPECT_EQ(acao("ConsultarNFSeRps"), kServicoNFEletronica + QStringLiteral("/Consulta_Ref_Detalhe"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);

    // an RPS the service does not hold: its words, with no code, so the core sends the same RPS again
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       retornoNFEletronica(QStringLiteral("Consulta_Ref_Detalhe"), QStringLiteral("Referencia nao localizada")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // This text has no note number in it, so it counts as the service's message: one error, an
    // empty code and no success. The empty code is the mark that tells this answer from a failure
    // of the component or the transport, which carry codes such as X999.
    ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 1);
    EXPECT_TRUE(nfse.WebService().ConsultaNFSeporRps.Erros[0].Codigo.isEmpty());
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    conferirSemSegredos();
}

TEST_F(NFEletronica, LinkECancelamentoEmTexto)
{
    TInfConsultaLinkNFSe q;
    q.NumeroNFSe = QStringLiteral("4521");
    nfse.ConsultarLinkNFSe(q);
    // The link needs both numbers. The note's number alone is refused with X102, and the RPS
    // number alone, tried next, with X108. Neither attempt reaches the server.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLinkNFSe), QStringList{QStringLiteral("X102")});
    q.NumeroNFSe.clear();
    q.NumeroRps = 7;
    nfse.ConsultarLinkNFSe(q);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLinkNFSe), QStringList{QStringLiteral("X108")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // The RPS number 7 is still set from the step before, so giving back the note's number
    // completes the query.
    q.NumeroNFSe = QStringLiteral("4521");
    // The address contains an ampersand, which has to be escaped on the wire and restored on
    // reading. Comparing with the same variable afterwards proves the round trip.
    const QString link = QStringLiteral("https://www.nfeletronica.com.br/nota.aspx?a=4521&b=XYZ");
    servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                       retornoNFEletronica(QStringLiteral("Consulta_Link"), link));
    nfse.ConsultarLinkNFSe(q);
    const TNFSeConsultaLinkNFSeResponse& l = nfse.WebService().ConsultaLinkNFSe;
    ASSERT_EQ(l.Erros.Count(), 0) << primeiroErro(l);
    EXPECT_EQ(l.Link, link);
    EXPECT_EQ(corpo("ConsultarLinkNFSe"), QStringLiteral("<ws:Consulta_Link><ws:referencia>7</ws:referencia><ws:num_NF>4521</ws:num_NF>")
                                              + kTokenNFEletronica + QStringLiteral("</ws:Consulta_Link>"));
    servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                       retornoNFEletronica(QStringLiteral("Consulta_Link"), QStringLiteral("Nota inexistente")));
    // An answer that is not a link becomes a message and one error, and is not stored as if it
    // could be opened.
    nfse.ConsultarLinkNFSe(q);
    EXPECT_EQ(nfse.WebService().ConsultaLinkNFSe.Erros.Count(), 1);

    // the service answers in words only: whatever they say, they are its message and no cancellation
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("4521");
    canc.CodCancelamento = QStringLiteral("1");
    canc.MotCancelamento = QStringLiteral("Erro & <duplicidade> \"fim\"");
    // The texts include clear successes, a refusal and a repeated cancellation. No attempt is made
    // to tell them apart by their wording: a wrong guess would mark a valid note as cancelled. The
    // caller gets the words and no success.
    for (const char* texto : {"Cancelamento efetuado com sucesso", "Operação realizada com sucesso",
                              "Nota Fiscal 4521 cancelada com sucesso", "Nota 4521 nao pode ser cancelada",
                              "Erro: nota já cancelada anteriormente"}) {
        // The texts hold accented letters in UTF-8, so they are converted with fromUtf8 both here
        // and in the comparison. fromLatin1 would split each such letter in two.
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                           retornoNFEletronica(QStringLiteral("Cancela_NFe"), QString::fromUtf8(texto)));
        nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
        EXPECT_FALSE(x.Sucesso) << texto;
        ASSERT_EQ(x.Erros.Count(), 1) << texto;
        EXPECT_EQ(x.Erros[0].Codigo, QString()) << texto;
        EXPECT_EQ(x.Erros[0].Descricao, QString::fromUtf8(texto));
        EXPECT_TRUE(x.RetCancelamento.Situacao.isEmpty()) << texto;
    }
    // The same request was sent five times, so looking at the last one is enough. In element text
    // the ampersand and angle brackets must be escaped, while the quotation marks may stay as
    // typed.
    EXPECT_EQ(corpo("CancelarNFSe"), QStringLiteral("<ws:Cancela_NFe><ws:nNF>4521</ws:nNF><ws:motivo>Erro &amp; &lt;duplicidade&gt; "
                                                    "\"fim\"</ws:motivo>")
                                         + kTokenNFEletronica + QStringLiteral("</ws:Cancela_NFe>"));
    conferirSemSegredos();
}

// The service's own NFS-e, as the query by number returns it.
QString notaNFEletronica(const QString& numero, const QString& rps)
{
    // The figures fit together so the reader can be checked: 1000.00 less a deduction of 100.00
    // gives the net 900.00 expected below. The rates have four decimals and are percentages. There
    // are two ISS rates, 5.0000 for the note and 2.0000 under the retentions, which makes a mix-up
    // visible.
    return QStringLiteral("<NFSE><NF><Numero>%1</Numero><Data_Emissao>2025-03-05</Data_Emissao><Referencia>%2</Referencia>"
                          "<codigo_servico>1.01</codigo_servico></NF><Totais><Valor_Total>1000.00</Valor_Total><Deducao_Base>"
                          "100.00</Deducao_Base><ISS_incluso>45.00</ISS_incluso></Totais><aliq_iss>5.0000</aliq_iss><Retencao>"
                          "<ISS>2.0000</ISS><IRRF>1.5000</IRRF><PIS>0.6500</PIS><COFINS>3.0000</COFINS><CSLL>1.0000</CSLL><INSS>"
                          "11.0000</INSS></Retencao><InstrucaoPagamento>Boleto</InstrucaoPagamento><dt_cria>2025-03-05</dt_cria>"
                          "<dt_vecto>2025-04-05</dt_vecto><num_parc>2</num_parc><Prestador><Nome>Oficina</Nome><CNPJ>11222333000181"
                          "</CNPJ><Municipio>Belo Horizonte</Municipio><UF>MG</UF></Prestador><Tomador><Nome>Cliente &amp; Filhos"
                          "</Nome><CNPJ>12345678909</CNPJ><Inscr_Municipal>99</Inscr_Municipal><email_tomador>c@x.com</email_tomador>"
                          "</Tomador><servico><item><qtde>2.0000</qtde><unid>UN</unid><descricao>Troca|de óleo</descricao>"
                          "<valor_unit>500.000000</valor_unit><valor>1000.00</valor></item></servico><Assinatura>AB12</Assinatura>"
                          "</NFSE>")
        .arg(numero, rps);
}

TEST_F(NFEletronica, ConsultaPorNumeroLeANotaDoServico)
{
    // Three entries are returned, and the middle one has no number. It must cost one error and
    // must not stop the reading, so the entry after it still has to arrive.
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       retornoNFEletronica(QStringLiteral("ConsultaXmlNota"),
                                           QStringLiteral("<XML>") + notaNFEletronica(QStringLiteral("4521"), QStringLiteral("7"))
                                               + QStringLiteral("<NFSE><Totais/></NFSE>")
                                               + notaNFEletronica(QStringLiteral("4522"), QStringLiteral("8"))
                                               + QStringLiteral("</XML>")));
    // The number is typed with a thousands point and goes out as 4521. In this query the two keys
    // come before the number, the reverse of the other calls.
    nfse.ConsultarNFSePorNumero(QStringLiteral("4.521"));
    const TNFSeConsultaNFSeResponse& q = nfse.WebService().ConsultaNFSe;
    EXPECT_EQ(codigos(q), QStringList{QStringLiteral("X203")}) << "the entry without its number, the others read";
    EXPECT_EQ(corpo("ConsultarNFSe"), QStringLiteral("<ws:ConsultaXmlNota>") + kTokenNFEletronica
                                          + QStringLiteral("<ws:numNota>4521</ws:numNota></ws:ConsultaXmlNota>"));
    // Errors and notes exist side by side here, so an error in this response does not mean that
    // nothing was read. The count is asserted before the notes are indexed.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    const TNFSe& n = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("4521"));
    EXPECT_EQ(n.IdentificacaoRps.Numero, QStringLiteral("7"));
    EXPECT_EQ(n.DataEmissao.date(), QDate(2025, 3, 5));
    const TValores& v = n.Servico.Valores;
    EXPECT_EQ(v.ValorServicos, Decimal::parse(QStringLiteral("1000.00")));
    // Kept as the percentage 5, and not turned into the fraction 0.05. The RPS writer of this
    // provider does make the fraction: the RPS case further down expects "0.0500".
    EXPECT_EQ(v.Aliquota, Decimal::parse(QStringLiteral("5"))) << "the note's ISS rate in its own field";
    EXPECT_EQ(v.AliquotaInss, Decimal::parse(QStringLiteral("11")));
    EXPECT_EQ(v.AliquotaPis, Decimal::parse(QStringLiteral("0.65")));
    EXPECT_EQ(v.ValorLiquidoNfse, Decimal::parse(QStringLiteral("900.00")));
    EXPECT_EQ(n.Tomador.RazaoSocial, QStringLiteral("Cliente & Filhos"));
    EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoMunicipal, QStringLiteral("99"));
    EXPECT_EQ(n.CondicaoPagamento.QtdParcela, 2);
    EXPECT_EQ(n.CondicaoPagamento.DataVencimento.date(), QDate(2025, 4, 5));
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    EXPECT_EQ(n.Servico.ItemServico[0].ValorUnitario, Decimal::parse(QStringLiteral("500")));
    EXPECT_EQ(n.Assinatura, QStringLiteral("AB12"));
    // Index 1 is the third entry of the reply: the one without a number took no place in the list.
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("4522"));
    EXPECT_TRUE(QFile::exists(nfse.NotasFiscais().Items(1).NomeArq));

    // a plain text in place of the notes is the service's message
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       retornoNFEletronica(QStringLiteral("ConsultaXmlNota"), QStringLiteral("Nota nao encontrada")));
    nfse.ConsultarNFSePorNumero(QStringLiteral("4521"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSe.Erros.Count(), 1);
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.Erros[0].Descricao, QStringLiteral("Nota nao encontrada"));
    // the service finds a note by its number alone
    const qsizetype enviados = servidor.pedidos().size();
    nfse.ConsultarNFSePorFaixa(QStringLiteral("1"), QStringLiteral("9"));
    // A range has no operation at all and gives X001, while the period below is refused with X105.
    // The codes differ, but in both cases the request count stays as it was.
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X001")});
    nfse.ConsultarNFSePorPeriodo(QDateTime(QDate(2025, 1, 1), QTime()), QDateTime(QDate(2025, 1, 31), QTime()));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X105")}) << primeiroErro(nfse.WebService().ConsultaNFSe);
    EXPECT_EQ(servidor.pedidos().size(), enviados);
}

TEST_F(NFEletronica, RpsDoServicoELidoPelaRaiz)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().Tomador.Endereco.Complemento = QStringLiteral("Sala 2");
    // This layout's IssRetido holds an amount, not a yes or no, which is why the check below
    // expects "5.00" in it.
    n.NFSe().Servico.Valores.ValorIssRetido = Decimal::parse(QStringLiteral("5.00"));
    // The description contains a closing tag of the service's own note. In the XML it is escaped
    // text, so a reader that looks at the root sees an RPS, whereas a plain text search for the
    // tag would be misled.
    n.NFSe().Servico.Discriminacao = QStringLiteral("Troca de óleo </NFSE> e filtro");
    const XmlNode inf = rps(n);
    // The Id is the number followed by the series: 7 and A give "7A". It must stay unique within a
    // batch, which the pair ensures.
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("7A"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("DataEmissao")).text(), QStringLiteral("2025-03-05"));
    EXPECT_TRUE(inf.childByLocalName(QStringLiteral("OutrasInformacoes")));
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    EXPECT_EQ(filhos(servico), QStringLiteral("Valores,ItemListaServico,CodigoCnae,Discriminacao,CodigoMunicipio"));
    const XmlNode valores = servico.childByLocalName(QStringLiteral("Valores"));
    EXPECT_EQ(filhos(valores), QStringLiteral("ValorServicos,IssRetido,ValorIR,ValorPis,ValorCofins,ValorCsll,ValorINSS,ValorIss,"
                                              "BaseCalculo,Aliquota,ValorLiquidoNfse"));
    EXPECT_EQ(valores.childByLocalName(QStringLiteral("IssRetido")).text(), QStringLiteral("5.00"));
    EXPECT_EQ(valores.childByLocalName(QStringLiteral("Aliquota")).text(), QStringLiteral("0.0500"));
    const XmlNode tomador = inf.childByLocalName(QStringLiteral("Tomador"));
    EXPECT_EQ(filhos(tomador), QStringLiteral("IdentificacaoTomador,RazaoSocial,Endereco,Contato,CondicaoPagamento"));
    const XmlNode id = tomador.childByLocalName(QStringLiteral("IdentificacaoTomador"));
    // The document has eleven digits and still goes into the Cnpj element, because this layout
    // uses that element whatever the length.
    EXPECT_EQ(id.childByLocalName(QStringLiteral("CpfCnpj")).childByLocalName(QStringLiteral("Cnpj")).text(),
              QStringLiteral("12345678909"));
    EXPECT_EQ(filhos(id), QStringLiteral("CpfCnpj,InscricaoMunicipal,InscricaoEstadual"));
    // The address had a complement, "Sala 2", set at the top. Its absence from this list is
    // intended: the layout has no element for it.
    EXPECT_EQ(filhos(tomador.childByLocalName(QStringLiteral("Endereco"))),
              QStringLiteral("Logradouro,Numero,Bairro,CodigoMunicipio,Uf,Cep"));

    // an RPS whose text names the NFS-e's element is still an RPS
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(n.XmlRps));
    EXPECT_EQ(lida.NFSe().tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(lida.NFSe().IdentificacaoRps.Numero, QStringLiteral("7"));
    // Reading has a side effect on the provider's general settings. After an RPS the flag is off;
    // after the service's own note, two steps below, it is on. The order of these checks therefore
    // matters, and so does any later code that shares the provider.
    EXPECT_FALSE(nfse.Provider()->ConfigGeral().DetalharServico);
    TNotaFiscal& nota = nfse.NotasFiscais().New();
    ASSERT_TRUE(nota.LerXML(notaNFEletronica(QStringLiteral("4521"), QStringLiteral("7"))));
    EXPECT_EQ(nota.NFSe().tpXML, TtpXML::txmlNFSe);
    EXPECT_TRUE(nfse.Provider()->ConfigGeral().DetalharServico);
}


// ---- SpeedGov's API -------------------------------------------------------------------------------

class SpeedGovApi : public CidadeTeste {
protected:
    void SetUp() override
    {
        // The "APIPropria" parameter is what selects this class for a vendor that also has a SOAP
        // provider. The calls are not described here, because the cases script their JSON replies
        // through responderJson.
        escolher({.nome = "SpeedGovAPI", .provedor = "SpeedGov", .classe = "TZUDaNFSeProviderSpeedGovAPIPropria",
                  .extra = QStringLiteral("Params=APIPropria:")});
    }

    // A note of the national layout.
    TNotaFiscal& dps() { return novaNotaNacional(QStringLiteral("57")); }
    // The status defaults to 200, so just the failing replies have to name one. The service text
    // includes the path after the address, such as "GerarNFSe/v101", and must match what the
    // provider calls.
    void responderJson(const QString& servico, const QString& corpo, int status = 200)
    {
        servidor.responder(servico, Transporte::Json, corpo, status);
    }
};

TEST_F(SpeedGovApi, DpsEmXmlNumaLinhaEErrosDaApi)
{
    ASSERT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("SpeedGovAPIPropria")), -1);
    dps();
    // The key is fifty times the digit 3. It is not a key that could be taken apart, so this step
    // checks only that it is carried over; the lost-reply case below uses a well-formed one.
    responderJson(QStringLiteral("GerarNFSe/v101"),
                  QStringLiteral(R"({"dataHoraProcessamento":"2025-03-05T10:01:00-03:00","idDps":"DPS1","chaveAcesso":"%1"})")
                      .arg(QString(50, QLatin1Char('3'))));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(e.Link, QString(50, QLatin1Char('3')));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe/v101")).last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(QString::fromLatin1(p.contentType), QStringLiteral("application/xml; charset=utf-8"));
    const QString corpo = QString::fromUtf8(p.corpo);
    EXPECT_FALSE(corpo.contains(QLatin1Char('\n')));
    const XmlDocument enviado = XmlDocument::parse(p.corpo);
    EXPECT_EQ(enviado.root().localName(), QStringLiteral("DPS")) << "the signed DPS itself, not gzip in JSON";
    // The signature is verified on the body as it arrived at the server. Removing line breaks
    // after signing would change the signed content, so this check and the one for a single line
    // belong together.
    EXPECT_EQ(errosAssinatura(corpo, QStringLiteral("/*[local-name()='DPS']/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id http://www.sped.fazenda.gov.br/nfse:infDPS")})
                  .toStdString(),
              std::string());

    // the API's own error list, in its order, with its details as the correction
    responderJson(QStringLiteral("GerarNFSe/v101"),
                  QStringLiteral(R"([{"codigo_erro":"SG01","mensagem":"CNPJ & IM <divergentes>","detalhes":"Confira o cadastro"},)"
                                 R"({"codigo_erro":"SG02","mensagem":"Série inválida","detalhes":""}])"),
                  400);
    // The note from the first emission is still loaded and is sent again. The errors arrive as an
    // array at the top level of the reply, with status 400, and their order is kept.
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    // At least two, because further errors may be added for the failed status. The service's own
    // are first, so indexes 0 and 1 are dependable.
    ASSERT_GE(r.Erros.Count(), 2);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("SG01"));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & IM <divergentes>"));
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("Confira o cadastro"));
    EXPECT_EQ(r.Erros[1].Codigo, QStringLiteral("SG02"));

    // the gateway's own answer is one error naming it
    responderJson(QStringLiteral("GerarNFSe/v101"), QStringLiteral(R"({"Message":"Forbidden: token \"expirado\""})"), 403);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& g = nfse.WebService().Emite;
    EXPECT_FALSE(g.Sucesso);
    ASSERT_GT(g.Erros.Count(), 0);
    // The gateway answers with one object that has "Message" in place of a code. It gets the fixed
    // code E9999, and the escaped quotation marks in the JSON come out as plain ones.
    EXPECT_EQ(g.Erros[0].Codigo, QStringLiteral("E9999"));
    EXPECT_EQ(g.Erros[0].Descricao, QStringLiteral("Forbidden: token \"expirado\""));
    conferirSemSegredos();
}

TEST_F(SpeedGovApi, SituacaoPeloProtocoloComErrosEAlertas)
{
    // The batch number is given and the protocol is not. The API finds a batch by protocol, so the
    // query is refused with X101 before anything is sent.
    nfse.ConsultarSituacao(QString(), QStringLiteral("3"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X101")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    responderJson(QStringLiteral("ConsultarSituacao/v101/protocolo/98765"),
                  QStringLiteral(R"({"dataHoraProcessamento":"2025-03-05T10:01:00-03:00","chaveAcesso":"K1",)"
                                 R"("Alertas":[{"codigo":"A1","descricao":"Lote em fila","complemento":""}]})"));
    nfse.ConsultarSituacao(QStringLiteral("98765"), QStringLiteral("3"));
    const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
    ASSERT_EQ(s.Erros.Count(), 0) << primeiroErro(s);
    EXPECT_TRUE(s.Sucesso);
    EXPECT_EQ(s.idNota, QStringLiteral("K1"));
    ASSERT_EQ(s.Alertas.Count(), 1);
    EXPECT_EQ(s.Alertas[0].Descricao, QStringLiteral("Lote em fila"));
    // The reply's time is -03:00, that is -10800 seconds. Checking the offset shows that it is
    // kept as received and not converted to the machine's own zone.
    EXPECT_EQ(s.Data.offsetFromUtc(), -3 * 3600);
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");

    // a protocol holding a path's characters stays one segment
    responderJson(QStringLiteral("ConsultarSituacao/v101/protocolo/..%2F9"),
                  QStringLiteral(R"({"erros":{"codigo_erro":"SG09","mensagem":"Protocolo inexistente","detalhes":"x"},)"
                                 R"("alertas":[{"codigo":"A2","descricao":"Consulte mais tarde"}]})"));
    // The slash becomes %2F, so the path still has one segment for the protocol and cannot climb
    // to another address. The same reply also varies the JSON on purpose: "erros" is a single
    // object instead of a list, and "alertas" is in lower case where the earlier reply had a
    // capital.
    nfse.ConsultarSituacao(QStringLiteral("../9"), QStringLiteral("3"));
    const TNFSeConsultaSituacaoResponse& x = nfse.WebService().ConsultaSituacao;
    EXPECT_FALSE(x.Sucesso);
    EXPECT_EQ(codigos(x), QStringList{QStringLiteral("SG09")});
    EXPECT_EQ(x.Alertas.Count(), 1);
    EXPECT_EQ(servidor.pedidos().last().servico, QStringLiteral("ConsultarSituacao/v101/protocolo/..%2F9"));
}

// The DPS reached the API and the answer was lost: the core's question (by the RPS number and series) is asked
// of the API for the DPS they make, and the note it holds is adopted by its key's number.
TEST_F(SpeedGovApi, RespostaPerdidaResolvidaPelaConsultaDaDps)
{
    dps();
    servidor.derrubar(QStringLiteral("GerarNFSe/v101"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The emission made this identifier and left it in the note even though its answer was lost.
    // It is copied here to script the address that the query will have to ask.
    const QString id = nfse.NotasFiscais().Items(0).NFSe().InfID.ID;
    ASSERT_TRUE(id.startsWith(QLatin1String("DPS")));
    // The key is made by the same function the national layout uses, with 301 as the note's
    // number. The reply holds no number field, so the 301 expected below can come only from inside
    // the key.
    const QString chave = TNFSeW_PadraoNacional::GerarIdNFSe(QStringLiteral("3106200"), QStringLiteral("2"),
                                                             QStringLiteral("11222333000181"), QStringLiteral("301"),
                                                             QStringLiteral("MG"), QDateTime(QDate(2025, 3, 5), QTime(10, 0)), 88);
    // The identifier is part of the address. The query is given number 57 and series 1, and must
    // arrive at the same identifier from them; otherwise it would ask an address for which no
    // reply was prepared.
    responderJson(QStringLiteral("ConsultarNFSeRps/dps/") + id,
                  QStringLiteral(R"({"dataHoraProcessamento":"2025-03-05T10:01:00-03:00","idDps":"%1","chaveAcesso":"%2"})")
                      .arg(id, chave));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.idNota, chave);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // One POST in total, and the last request was a GET: the lost reply was settled by reading,
    // and nothing was issued twice.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe/v101")).size(), 1);
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");

    // a DPS the API does not hold: its 404 and message, nothing adopted
    responderJson(QStringLiteral("ConsultarNFSeRps/dps/") + id,
                  QStringLiteral(R"({"erros":[{"codigo":"E404","descricao":"DPS não encontrada"}]})"), 404);
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    // The successful query had left number 301 in this response. After the 404 it must be empty,
    // so a caller cannot adopt a note from the query before.
    EXPECT_TRUE(nfse.WebService().ConsultaNFSeporRps.NumeroNota.isEmpty());
    EXPECT_EQ(nfse.WebService().ConsultaNFSeporRps.RespStatusCode, 404);
}


// ---- SpeedGov -------------------------------------------------------------------------------------

class SpeedGov : public CidadeTeste {
protected:
    void SetUp() override { escolher(cidadeSpeedGov()); }
};

TEST_F(SpeedGov, MensagensNoNamespaceDeCadaServicoComOsGruposForaDele)
{
    const QString ns = QStringLiteral("http://www.speedgov.com.br/");
    const QString tipos = QStringLiteral(" xmlns:tipos=\"http://www.speedgov.com.br/tipos_v1.xsd\"");
    // The empty xmlns takes this group out of the root's namespace, so its children belong to
    // none. The municipal registration keeps its punctuation, unlike the note number below.
    const QString prestador = QStringLiteral("<Prestador xmlns=\"\"><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>12.345-6"
                                             "</InscricaoMunicipal></Prestador>");
    // The point in "45.678" is dropped before sending. No reply is prepared for these queries,
    // since the case is about the messages built, which are kept whatever comes back.
    nfse.ConsultarNFSePorNumero(QStringLiteral("45.678"));
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.ArquivoEnvio,
              QStringLiteral("<ConsultarNfseEnvio xmlns=\"%1consultar_nfse_envio_v1.xsd\"%2>%3<NumeroNfse xmlns=\"\">45678"
                             "</NumeroNfse></ConsultarNfseEnvio>")
                  .arg(ns, tipos, prestador));
    // a period with only its start sends no period; a range or a key is not served and nothing goes
    nfse.ConsultarNFSePorPeriodo(QDateTime(QDate(2025, 1, 1), QTime()), QDateTime());
    EXPECT_FALSE(nfse.WebService().ConsultaNFSe.ArquivoEnvio.contains(QLatin1String("PeriodoEmissao")));
    nfse.ConsultarNFSePorPeriodo(QDateTime(QDate(2025, 1, 1), QTime()), QDateTime(QDate(2025, 1, 31), QTime()));
    EXPECT_TRUE(nfse.WebService().ConsultaNFSe.ArquivoEnvio.contains(QLatin1String(
        "<PeriodoEmissao xmlns=\"\"><DataInicial>2025-01-01</DataInicial><DataFinal>2025-01-31</DataFinal></PeriodoEmissao>")));
    // The queries above did reach the server, so the count is taken here and not assumed to be
    // zero. The two refused ones must leave it unchanged.
    const qsizetype enviados = servidor.pedidos().size();
    nfse.ConsultarNFSePorFaixa(QStringLiteral("1"), QStringLiteral("9"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X001")});
    nfse.ConsultarNFSePorChave(QStringLiteral("123"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X001")});
    EXPECT_EQ(servidor.pedidos().size(), enviados);

    // both batch queries under their fixed names, with the tipos declaration
    nfse.ConsultarSituacao(QStringLiteral("P<1>"), QStringLiteral("9"));
    EXPECT_EQ(nfse.WebService().ConsultaSituacao.ArquivoEnvio,
              QStringLiteral("<ConsultarSituacaoLoteRpsEnvio xmlns=\"%1consultar_situacao_lote_rps_envio_v1.xsd\"%2>%3"
                             "<Protocolo xmlns=\"\">P&lt;1&gt;</Protocolo></ConsultarSituacaoLoteRpsEnvio>")
                  .arg(ns, tipos, prestador));
    nfse.ConsultarLoteRps(QStringLiteral("P1"));
    EXPECT_TRUE(nfse.WebService().ConsultaLoteRps.ArquivoEnvio.startsWith(
        QStringLiteral("<ConsultarLoteRpsEnvio xmlns=\"%1consultar_lote_rps_envio_v1.xsd\"%2>").arg(ns, tipos)));
    // Comparing texts does not prove that the message is XML. Parsing both catches what the
    // comparisons could miss, such as an unclosed element or a prefix without its declaration.
    for (const QString& m : {nfse.WebService().ConsultaSituacao.ArquivoEnvio, nfse.WebService().ConsultaLoteRps.ArquivoEnvio})
        EXPECT_NO_THROW((void)XmlDocument::parse(m));

    // the batch: its element out of the document's namespace
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       cidadeSpeedGov().emitir.resposta(QStringLiteral("<EnviarLoteRpsResposta><Protocolo>P1</Protocolo>"
                                                                       "</EnviarLoteRpsResposta>")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const XmlDocument lote = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
    EXPECT_EQ(lote.root().namespaceUri(), ns + QStringLiteral("enviar_lote_rps_envio_v1.xsd"));
    // An empty namespace, not the root's. A child without a declaration would inherit the root's
    // default namespace, so this shows that LoteRps carries its own empty one.
    EXPECT_TRUE(lote.root().childByLocalName(QStringLiteral("LoteRps")).namespaceUri().isEmpty());
}

TEST_F(SpeedGov, CodigosDoRegimeEspecialEFiltroDoTomador)
{
    const IZUDaNFSeXProvider& p = *nfse.Provider();
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP), QStringLiteral("6"));
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retNenhum), QStringLiteral("0"));
    // A regime that the service has no code for gives an empty text. It is not replaced by "0",
    // which is already the code for none.
    EXPECT_TRUE(p.RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao::retLucroReal).isEmpty());
    // The flag starts out true so that the unknown "9" has to change it. It is then false when "3"
    // is converted, which proves that a success sets it back. Even on failure a usable value,
    // retNenhum, is returned, so callers must look at the flag.
    bool ok = true;
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QStringLiteral("9")), TnfseRegimeEspecialTributacao::retNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QStringLiteral("3")), TnfseRegimeEspecialTributacao::retSociedadeProfissionais);
    EXPECT_TRUE(ok);

    // the customer filter: a CPF as "Cpf", a CNPJ as "Cnpj"; the service-list item as the note holds it
    for (const auto& [documento, elemento] : {std::pair{"12345678909", "Cpf"}, std::pair{"11222333000181", "Cnpj"}}) {
        // The response also holds the query's parameters, so it is cleared before they are filled
        // in; the second round would otherwise start with the first one's. The general query is
        // used because the short forms take no customer document.
        nfse.WebService().ConsultaNFSe.Clear();
        TInfConsultaNFSe& q = nfse.WebService().ConsultaNFSe.InfConsultaNFSe;
        q.tpConsulta = TtpConsulta::tcPorNumero;
        q.NumeroIniNFSe = QStringLiteral("5");
        q.CNPJTomador = QString::fromLatin1(documento);
        nfse.ConsultarNFSe();
        EXPECT_TRUE(nfse.WebService().ConsultaNFSe.ArquivoEnvio.contains(
            QStringLiteral("<Tomador xmlns=\"\"><CpfCnpj><%1>%2</%1></CpfCnpj></Tomador>").arg(QLatin1String(elemento), QLatin1String(documento))))
            << nfse.WebService().ConsultaNFSe.ArquivoEnvio.toStdString();
    }
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // The item keeps its leading zero and its point, exactly as in the note, although other
    // numbers in these messages lose their punctuation.
    EXPECT_EQ(rps(n).childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("ItemListaServico")).text(),
              QStringLiteral("01.01"));
}


// The RPS's national and IBS/CBS groups after the ABRASF children, each only with its data; the service's national codes
// and the values' PIS/COFINS and tax totals; the same groups read back from a returned NFS-e.
TEST_F(SpeedGov, GruposDaReformaEscritosELidos)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    // This first generation is the baseline with none of the new data. Each group is then brought
    // in by the field that decides it, so its absence is tested before its presence.
    const QString semGrupos = filhos(rps(n));
    EXPECT_FALSE(semGrupos.contains(QLatin1String("DadosDPS"))) << "no issuing town, no national group";
    r.IBSCBS.dest.CNPJCPF = QStringLiteral("11222333000181");
    EXPECT_FALSE(filhos(rps(n)).contains(QLatin1String("Destinatario"))) << "no recipient without its name";

    // The issuing town is what makes the DadosDPS group appear. The application version and the
    // options set next only fill it.
    r.cLocEmi = QStringLiteral("3106200");
    r.verAplic = QStringLiteral("Kiv-1.0");
    r.OptanteSN = TOptanteSN::osnOptanteMEI;
    r.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retMicroempresarioEmpresaPP;
    r.IBSCBS.dest.xNome = QStringLiteral("Destino & Cia");
    r.IBSCBS.dest.xPais = QStringLiteral("Portugal");
    r.IBSCBS.dest.ender.endExt.cPais = 607;
    r.IBSCBS.cIndOp = QStringLiteral("030101");
    // State 100.00 and municipal 50.00 add up to the 150.00 expected for IBSValorTotal. The CBS of
    // 9.00 is not part of that sum.
    r.IBSCBS.valores.ValorIbsEstadual = Decimal::parse(u"100.00");
    r.IBSCBS.valores.ValorIbsMunicipal = Decimal::parse(u"50.00");
    r.IBSCBS.valores.ValorCbs = Decimal::parse(u"9.00");
    r.infNFSe.IBSCBS.cLocalidadeIncid = 3106200;
    r.Servico.CodigoNBS = QStringLiteral("115021000");
    // This base is used later: with no base of its own, PIS/COFINS takes these 100.00.
    r.Servico.Valores.BaseCalculo = Decimal::parse(u"100.00");
    XmlNode inf = rps(n);
    EXPECT_TRUE(filhos(inf).endsWith(QLatin1String(",Tomador,DadosDPS,Destinatario,ControleIBSCBS,IBSCBS,DataCompetencia")))
        << filhos(inf).toStdString();
    const XmlNode dados = inf.childByLocalName(QStringLiteral("DadosDPS"));
    EXPECT_EQ(dados.childByLocalName(QStringLiteral("RegEspTrib")).text(), QStringLiteral("0")) << "MEI, first regime";
    EXPECT_TRUE(dados.childByLocalName(QStringLiteral("DhEmi")).text().startsWith(QLatin1String("2025-03-05T10:00:00")));
    // Date and time take 19 characters and an offset such as -03:00 takes 6, which makes 25. The
    // offset itself depends on the machine's time zone, so only its presence is checked; a UTC
    // time ending in Z would be shorter and fail.
    EXPECT_EQ(dados.childByLocalName(QStringLiteral("DhEmi")).text().size(), 25) << "with its offset";
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("Destinatario"))),
              QStringLiteral("CnpjCpf,Nome,Logradouro,Numero,Bairro,Cidade,UF,CEP,CodMunicipio,CodPais")) << "a foreign country: the whole address";
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Destinatario")).childByLocalName(QStringLiteral("Nome")).text(), r.IBSCBS.dest.xNome);
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("IBSCBS")).childByLocalName(QStringLiteral("IBSValorTotal")).text(), QStringLiteral("150.00"));
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    EXPECT_TRUE(filhos(servico).endsWith(QLatin1String("CodigoMunicipio,cNBS"))) << filhos(servico).toStdString();
    const QString valores = filhos(servico.childByLocalName(QStringLiteral("Valores")));
    EXPECT_FALSE(valores.contains(QLatin1String("CSTPisCofins"))) << "no PIS/COFINS data";
    EXPECT_TRUE(valores.endsWith(QLatin1String("pTotTribFed,pTotTribEst,pTotTribMun"))) << valores.toStdString();

    // a MEI's own special regime once its regime is not the first; PIS/COFINS with the base when none of its own
    r.RegimeApuracaoSN = TRegimeApuracaoSN::raFederaisMunicipalforaSN;
    r.Servico.Valores.AliquotaPis = Decimal::parse(u"0.65");
    r.Servico.Valores.tribFed.CST = TCST::cst01;
    inf = rps(n);
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("DadosDPS")).childByLocalName(QStringLiteral("RegEspTrib")).text(), QStringLiteral("6"));
    const XmlNode v = inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"));
    EXPECT_EQ(v.childByLocalName(QStringLiteral("CSTPisCofins")).text(), QStringLiteral("01"));
    EXPECT_EQ(v.childByLocalName(QStringLiteral("BaseCalculoPisCofins")).text(), QStringLiteral("100.00"));
    // The XML has been generated several times from the same note by now. One recipient shows that
    // each generation starts afresh and does not add to the one before.
    EXPECT_EQ(inf.childElements(QStringLiteral("Destinatario")).size(), 1);

    // reading back: the groups of a returned NFS-e
    QString comp = compNfse(QStringLiteral("301"), QStringLiteral("7"));
    // The groups are put in just before the end of the note's information element, where the
    // service returns them. Had the tag not been found, the replacement would do nothing, and the
    // field checks below would then fail.
    comp.replace(QLatin1String("</InfNfse>"),
                 QLatin1String("<DadosDPS><TpEmit>1</TpEmit><DhEmi>2025-03-05T10:00:00-03:00</DhEmi><VerAplic>SG-2</VerAplic>"
                               "<CLocEmi>3106200</CLocEmi><CTribNac>010701</CTribNac><OpSimpNac>3</OpSimpNac><RegEspTrib>3"
                               "</RegEspTrib><nDPS>7</nDPS></DadosDPS><Destinatario><CnpjCpf>11222333000181</CnpjCpf><Nome>"
                               "Destino &amp; Cia</Nome><CodPais>607</CodPais></Destinatario><ControleIBSCBS><FinNFSe>0"
                               "</FinNFSe><IndFinal>1</IndFinal><CIndOp>030101</CIndOp><cClassTrib>000001</cClassTrib>"
                               "</ControleIBSCBS><IBSCBS><IBSUFValor>100.00</IBSUFValor><IBSMunValor>50.00</IBSMunValor>"
                               "<LocalidadeIncidenciaCod>3106200</LocalidadeIncidenciaCod><LocalidadeIncidenciaNome>Belo "
                               "Horizonte</LocalidadeIncidenciaNome></IBSCBS></InfNfse>"));
    const Cidade& c = cidadeSpeedGov();
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       c.consultarRps.resposta(QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>")
                                                   .arg(c.nsMensagens, comp)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    ASSERT_GE(nfse.NotasFiscais().Count(), 1);
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Numero, QStringLiteral("301"));
    EXPECT_EQ(lida.verAplic, QStringLiteral("SG-2"));
    EXPECT_EQ(lida.cLocEmi, QStringLiteral("3106200"));
    EXPECT_EQ(lida.Servico.CodigoServicoNacional, QStringLiteral("010701"));
    // The code 3 is translated by the service's own table, the same one that the previous case
    // checks in both directions.
    EXPECT_EQ(lida.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retSociedadeProfissionais);
    EXPECT_EQ(lida.IBSCBS.dest.xNome, QStringLiteral("Destino & Cia"));
    EXPECT_EQ(lida.IBSCBS.dest.ender.endExt.cPais, 607);
    EXPECT_EQ(lida.IBSCBS.cIndOp, QStringLiteral("030101"));
    EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.cClassTrib, QStringLiteral("000001"));
    EXPECT_EQ(lida.IBSCBS.valores.ValorIbsEstadual, Decimal::parse(u"100.00"));
    EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, 3106200);
    EXPECT_EQ(lida.infNFSe.IBSCBS.xLocalidadeIncid, QStringLiteral("Belo Horizonte"));
    // 10:00 at -03:00 is 13:00 in UTC. QDateTime compares moments, so the check holds whichever
    // zone the reader stores.
    EXPECT_EQ(lida.DataEmissaoRps, QDateTime(QDate(2025, 3, 5), QTime(13, 0), QTimeZone::utc()));
}

// ---- Publica ----------------------------------------------------------------------------------------

class Publica : public CidadeTeste {
protected:
    void SetUp() override { escolher(cidadePublica()); }
};

TEST_F(Publica, NumerosDeQuinzeDigitosECancelamentoComOAno)
{
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("456");
    canc.CodCancelamento = QStringLiteral("1");
    canc.DataEmissaoNFSe = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
    nfse.CancelarNFSe(canc);
    // The cancellation is complete except for its motive, so X110 can have no other cause. Nothing
    // is sent.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")}) << "a motive is required";
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("CancelarNFSe")).isEmpty());

    canc.MotCancelamento = QStringLiteral("Erro de digitação");
    // The reply is meaningless on purpose. From here on the request is what matters, and it is
    // kept even when the answer cannot be used.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, QStringLiteral("<x/>"));
    nfse.CancelarNFSe(canc);
    const XmlDocument pedido = XmlDocument::parse(nfse.WebService().CancelaNFSe.ArquivoEnvio);
    const XmlNode inf = pedido.root().childByLocalName(QStringLiteral("Pedido")).childByLocalName(QStringLiteral("InfPedidoCancelamento"));
    // The Id pads the number to 15 digits after "CANC": 456 becomes 000000000000456. The number
    // element below is 15 digits long too, but made differently: the year 2024 and then 456 padded
    // to 11 digits. That is why the emission date is needed.
    EXPECT_EQ(inf.attribute(QStringLiteral("id")).value_or(QString()), QStringLiteral("CANC000000000000456"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("IdentificacaoNfse")).childByLocalName(QStringLiteral("Numero")).text(),
              QStringLiteral("202400000000456"));
    EXPECT_EQ(filhos(inf), QStringLiteral("IdentificacaoNfse,CodigoCancelamento,MotivoCancelamento"));
    // without the emission date there is no number to send
    canc.DataEmissaoNFSe = QDateTime();
    const qsizetype enviados = servidor.pedidos(QStringLiteral("CancelarNFSe")).size();
    // With a null date there is no year to start the number with, so the request is refused with
    // X130 and never built with an invented one.
    nfse.CancelarNFSe(canc);
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X130")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).size(), enviados);

    // a range query: both numbers of 15 digits, the final one zero when not given
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11, QStringLiteral("<x/>"));
    // "7" becomes fourteen zeros and a 7. The missing final number is written as fifteen zeros
    // rather than left out or set equal to the first.
    nfse.ConsultarNFSePorFaixa(QStringLiteral("7"), QString());
    EXPECT_TRUE(nfse.WebService().ConsultaNFSe.ArquivoEnvio.contains(
        QStringLiteral("<Faixa><NumeroNfseInicial>000000000000007</NumeroNfseInicial><NumeroNfseFinal>000000000000000"
                       "</NumeroNfseFinal></Faixa>")))
        << nfse.WebService().ConsultaNFSe.ArquivoEnvio.toStdString();
    EXPECT_TRUE(nfse.WebService().ConsultaNFSe.ArquivoEnvio.contains(QLatin1String("<Cnpj>11222333000181</Cnpj>")));
    Cidade c = cidadePublica();
    // The signed list is replaced on a copy, because the range query has a root that the city's
    // own list does not name. This query is signed too, not only those that change something.
    c.assinados = {QStringLiteral("ConsultarNfseFaixaEnvio")};
    conferirAssinaturas(c, nfse.WebService().ConsultaNFSe.ArquivoEnvio);
    nfse.ConsultarNFSePorChave(QStringLiteral("7"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X001")});

    EXPECT_EQ(nfse.Provider()->NaturezaOperacaoDescricao(TnfseNaturezaOperacao::no511),
              QStringLiteral("511 - ISS devido para outro município (Simples Nacional)"));
}

TEST_F(Publica, ChamadaUnitariaEConsultaPorRpsDeNotaCancelada)
{
    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meUnitario, false);
    // The unit call carries exactly one RPS, so two loaded notes are refused with X003 instead of
    // sending the first and dropping the other.
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       sob(QStringLiteral("ns2:GerarNfseResponse"), QStringLiteral("return"),
                           QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></GerarNfseResposta>")
                               .arg(kPublica, compNfse(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    const XmlDocument msg = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(msg.root().localName(), QStringLiteral("GerarNfseEnvio"));
    // The root holds the signed RPS directly. The city's list also names the batch, which is not
    // there, so the copy below names the RPS alone.
    EXPECT_EQ(filhos(msg.root()), QStringLiteral("Rps")) << "the RPS itself, no batch";
    Cidade c = cidadePublica();
    c.assinados = {QStringLiteral("Rps")};
    conferirAssinaturas(c, e.ArquivoEnvio);

    QString comp = compNfse(QStringLiteral("301"), QStringLiteral("7"));
    // The attribute is changed to lower case and a link is added. The identifier N301 expected
    // below shows that "id" is read, and the link's &amp; must come back as a plain ampersand.
    comp.replace(QLatin1String("<InfNfse Id=\"N301\">"), QLatin1String("<InfNfse id=\"N301\"><LinkVisualizacaoNfse>"
                                                                         "https://publica/n?a=1&amp;b=2</LinkVisualizacaoNfse>"));
    // Here a DataHora directly under the confirmation marks the note as cancelled, with no inner
    // group and no success element.
    comp.replace(QLatin1String("</Nfse>"), QLatin1String("</Nfse><NfseCancelamento><Confirmacao><DataHora>2025-03-06T08:00:00"
                                                         "</DataHora></Confirmacao></NfseCancelamento>"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       sob(QStringLiteral("ns2:ConsultarNfsePorRpsResponse"), QStringLiteral("return"),
                           QStringLiteral("<ConsultarNfseResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></ConsultarNfseResposta>")
                               .arg(kPublica, comp)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Cancelada"));
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.idNota, QStringLiteral("N301"));
    EXPECT_EQ(r.Link, QStringLiteral("https://publica/n?a=1&b=2"));
    // The note was already loaded with RPS 7. The query updates that one, so the list does not
    // grow to two.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    conferirSemSegredos();
}


// ---- DBSeller 2.04 --------------------------------------------------------------------------------

class DBSeller204 : public CidadeTeste {
protected:
    void SetUp() override
    {
        escolher(cidadeDBSeller204());
        // With this off, an emission ends with its own call, so a case has to prepare a reply for
        // the batch and for nothing that would follow it.
        nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    }
};

// The batch escaped in "xml" under the municipality's namespace, signed; the RPS with the layout's own groups: the
// deduction documents at the end of the declaration (a municipal NFS-e, an NF-e whose state comes from its key), the
// service group with the NBS and IBS/CBS codes, PIS/COFINS codes among the values always written, a foreign intermediary's
// address, the event.
TEST_F(DBSeller204, LoteComDeducoesServicoProprioEIntermediarioExterior)
{
    // This reference goes into the note held by the component, and it is used again near the end
    // to change the same note after it was sent. The list of notes must not be cleared in between.
    TNFSe& r = novaNota(QStringLiteral("7")).NFSe();
    r.Servico.CodigoNBS = QStringLiteral("115021000");
    r.Servico.INDOP = QStringLiteral("030101");
    r.IBSCBS.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("000001");
    // A second classification code, different from the one above, competes for the same element.
    // The check below finds 000001: the note's IBS/CBS group wins, and the service's value is used
    // only when that one is empty.
    r.Servico.cClassTrib = QStringLiteral("999999");
    r.Servico.Valores.tribFed.CST = TCST::cst01;
    r.Servico.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcRetido;
    r.Servico.Evento.xNome = QStringLiteral("Feira & Mostra");
    // The reference is still read after the second document is created and after the emission, so
    // the case relies on the collection not moving its items as it grows.
    TDocDeducaoCollectionItem& d1 = r.Servico.Valores.DocDeducao.New();
    d1.tpDedRed = TtpDedRed::drMateriais;
    d1.xDescOutDed = QStringLiteral("Pecas <motor>");
    d1.NFSeMun.cMunNFSeMun = QStringLiteral("3106200");
    d1.NFSeMun.nNFSeMun = QStringLiteral("55");
    d1.NFSeMun.cVerifNFSeMun = QStringLiteral("AB12");
    d1.fornec.Identificacao.CpfCnpj = QStringLiteral("11222333000181");
    TDocDeducaoCollectionItem& d2 = r.Servico.Valores.DocDeducao.New();
    d2.tpDedRed = TtpDedRed::drOutrasDeducoes;
    // The first two digits, 35, are the state's code, from which the writer gets "SP". Nothing
    // else in this document names the state.
    d2.chNFe = QStringLiteral("35250311222333000181550010000000011000000010");
    d2.nDocFisc = QStringLiteral("1");
    d2.fornec.Identificacao.Nif = QStringLiteral("PT-509");
    d2.fornec.Endereco.CodigoPais = 607;
    r.Intermediario.RazaoSocial = QStringLiteral("Agencia Lisboa");
    r.Intermediario.Identificacao.CpfCnpj = QStringLiteral("11222333000181");
    // This municipality code marks an address abroad. It decides which address elements are
    // written, and the last part of the case changes just this code to get the domestic ones.
    r.Intermediario.CodigoMunicipio = QStringLiteral("9999999");
    r.Intermediario.Identificacao.Nif = QStringLiteral("PT-77");
    r.Intermediario.Endereco.CodigoPais = 607;
    r.Intermediario.Endereco.CEP = QStringLiteral("10000010");
    r.Intermediario.Endereco.xMunicipio = QStringLiteral("Lisboa");
    r.Intermediario.Endereco.UF = QStringLiteral("Lisboa");
    r.Intermediario.Endereco.Endereco = QStringLiteral("Rua Augusta");
    r.Intermediario.Contato.Email = QStringLiteral("a@b.pt");
    const Cidade& c = cidadeDBSeller204();
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       c.emitir.resposta(QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>12</NumeroLote>"
                                                        "<DataRecebimento>2025-03-05T10:01:00</DataRecebimento><Protocolo>P-12"
                                                        "</Protocolo></EnviarLoteRpsResposta>")
                                             .arg(kNsRaiz)));
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-12"));
    conferirPedido(c, c.emitir, e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    conferirRpsSalvo(c);

    const XmlDocument msg = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode lote = msg.root().childByLocalName(QStringLiteral("LoteRps"));
    EXPECT_EQ(lote.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("2.04"));
    EXPECT_EQ(filhos(lote.childByLocalName(QStringLiteral("Prestador"))), QStringLiteral("CpfCnpj,InscricaoMunicipal"));
    const XmlNode decl = lote.childByLocalName(QStringLiteral("ListaRps"))
                             .childByLocalName(QStringLiteral("Rps"))
                             .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // The deductions close the declaration, after the event, and appear once for each document.
    // The customer's group is called TomadorServico in this layout.
    EXPECT_EQ(filhos(decl), QStringLiteral("Rps,Competencia,Servico,Prestador,TomadorServico,Intermediario,OptanteSimplesNacional,"
                                           "IncentivoFiscal,Evento,Deducao,Deducao"));
    const XmlNode servico = decl.childByLocalName(QStringLiteral("Servico"));
    EXPECT_EQ(filhos(servico), QStringLiteral("Valores,IssRetido,ResponsavelRetencao,ItemListaServico,CodigoCnae,CodigoNbs,cIndOp,"
                                              "cClassTrib,"
                                              "Discriminacao,CodigoMunicipio,ExigibilidadeISS,IdentifNaoExigibilidade"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("cIndOp")).text(), QStringLiteral("030101")) << "the service's, none of the note";
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("cClassTrib")).text(), QStringLiteral("000001")) << "the note's first";
    // Many of these amounts were never set on the note. They are listed because the layout writes
    // them at zero as well, with the two PIS/COFINS codes standing in their midst.
    EXPECT_EQ(filhos(servico.childByLocalName(QStringLiteral("Valores"))),
              QStringLiteral("ValorServicos,ValorDeducoes,ValorPis,ValorCofins,ValorInss,ValorIr,ValorCsll,CSTPisCofins,"
                             "TpRetPisCofins,OutrasRetencoes,ValTotTributos,ValorIss,Aliquota,DescontoIncondicionado,"
                             "DescontoCondicionado"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("CSTPisCofins")).text(),
              QStringLiteral("01"));
    const XmlNode inter = decl.childByLocalName(QStringLiteral("Intermediario"));
    // The postal code appears twice: as Cep in the usual place and as cEndPost in the foreign
    // part, between the country and the city.
    EXPECT_EQ(filhos(inter), QStringLiteral("IdentificacaoIntermediario,RazaoSocial,CodigoMunicipio,Cep,NIF,cPais,cEndPost,xCidade,"
                                            "xEstProvReg,email"));
    EXPECT_EQ(filhos(decl.childByLocalName(QStringLiteral("Evento"))), QStringLiteral("DescricaoEvento"));
    const QList<XmlNode> deducoes = decl.childElements(QStringLiteral("Deducao"));
    ASSERT_EQ(deducoes.size(), 2);
    EXPECT_EQ(filhos(deducoes[0]), QStringLiteral("TipoDeducao,DescricaoDeducao,IdentificacaoDocumentoDeducao,DadosFornecedor"));
    EXPECT_EQ(deducoes[0].childByLocalName(QStringLiteral("TipoDeducao")).text(), QStringLiteral("1"));
    EXPECT_EQ(deducoes[0].childByLocalName(QStringLiteral("DescricaoDeducao")).text(), d1.xDescOutDed) << "one value, as typed";
    const XmlNode doc1 = deducoes[0].childByLocalName(QStringLiteral("IdentificacaoDocumentoDeducao"));
    EXPECT_EQ(filhos(doc1.childByLocalName(QStringLiteral("IdentificacaoNfse"))),
              QStringLiteral("CodigoMunicipioGerador,NumeroNfse,CodigoVerificacao"));
    EXPECT_EQ(filhos(deducoes[0].childByLocalName(QStringLiteral("DadosFornecedor"))), QStringLiteral("IdentificacaoFornecedor"));
    // The kind is a code and not the position in an enumeration: materials give "1" and other
    // deductions "99".
    EXPECT_EQ(deducoes[1].childByLocalName(QStringLiteral("TipoDeducao")).text(), QStringLiteral("99"));
    const XmlNode nfe = deducoes[1].childByLocalName(QStringLiteral("IdentificacaoDocumentoDeducao"))
                            .childByLocalName(QStringLiteral("IdentificacaoNfe"));
    EXPECT_EQ(filhos(nfe), QStringLiteral("NumeroNfe,UfNfe,ChaveAcessoNfe"));
    EXPECT_EQ(nfe.childByLocalName(QStringLiteral("ChaveAcessoNfe")).text(), d2.chNFe) << "all 44 digits";
    EXPECT_EQ(nfe.childByLocalName(QStringLiteral("UfNfe")).text(), QStringLiteral("SP")) << "from the key's first digits";
    // The supplier has a NIF and no CNPJ, so the foreign form of the identification is written.
    // The first document, which has a CNPJ, gets IdentificacaoFornecedor.
    EXPECT_EQ(filhos(deducoes[1].childByLocalName(QStringLiteral("DadosFornecedor")).childByLocalName(QStringLiteral("FornecedorExterior"))),
              QStringLiteral("NifFornecedor,CodigoPais"));

    // a domestic intermediary gets its street instead; an event known by its identifier only
    r.Intermediario.CodigoMunicipio = QStringLiteral("3106200");
    r.Intermediario.Endereco.Numero = QStringLiteral("5");
    r.Servico.Evento.xNome.clear();
    r.Servico.Evento.idAtvEvt = QStringLiteral("EVT-1");
    // Generated straight from the note without another emission. The root is then a single RPS, so
    // the declaration is one step below it and not inside a batch. With the event's name cleared,
    // its identifier is what gets written.
    const XmlDocument dps = XmlDocument::parse(nfse.NotasFiscais().Items(0).GerarXML());
    const XmlNode d = dps.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(filhos(d.childByLocalName(QStringLiteral("Intermediario"))),
              QStringLiteral("IdentificacaoIntermediario,RazaoSocial,CodigoMunicipio,Cep,xLgr,nro,email"));
    EXPECT_EQ(filhos(d.childByLocalName(QStringLiteral("Evento"))), QStringLiteral("IdentificacaoEvento"));
    conferirSemSegredos();
}

// The services-rendered query inside "ConsultarNfseEnvio" after the issuer, without a page; the range query with its
// final number even when equal; the services-taken reply read from what "return" holds; the service's own error
// element read as the town's message; the services the town does not offer refused before anything goes.
TEST_F(DBSeller204, ConsultasDoServicoEServicosNaoOferecidos)
{
    const QString vazia = QStringLiteral("<ConsultarNfseServicoPrestadoResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                         "</ConsultarNfseServicoPrestadoResposta>")
                              .arg(kNsRaiz, compNfse2(QStringLiteral("301"), QStringLiteral("7")));
    // The wrapper's prefix is bound to "urn:x" and not to the municipality's namespace. The reply
    // must be read all the same, so the reader cannot depend on the wrapper's namespace.
    servidor.responder(QStringLiteral("ConsultarNFSeServicoPrestado"), Transporte::Soap11,
                       sob(QStringLiteral("e:ConsultarNfseServicoPrestadoResponse xmlns:e=\"urn:x\""), QStringLiteral("return"), vazia));
    nfse.ConsultarNFSeServicoPrestadoPorNumero(QStringLiteral("301"), 1, QDateTime(), QDateTime(), TtpPeriodo::tpEmissao);
    const TNFSeConsultaNFSeResponse& q = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(q.Erros.Count(), 0) << primeiroErro(q);
    EXPECT_EQ(q.NumeroNota, QStringLiteral("301"));
    const XmlNode raiz = raizDo(QStringLiteral("ConsultarNFSeServicoPrestado"));
    // mid(2) takes off the two characters "e:" and leaves the local name of the operation to
    // compare with.
    EXPECT_EQ(raiz.localName(), QStringLiteral("e:ConsultarNfseServicoPrestado").mid(2));
    const XmlNode envio = raiz.childByLocalName(QStringLiteral("xml"));
    // The request travels as escaped text, so the element's text is a document of its own and is
    // parsed a second time. Looking for its elements in the outer document would find none.
    const XmlDocument consulta = XmlDocument::parse(envio.text());
    EXPECT_EQ(consulta.root().localName(), QStringLiteral("ConsultarNfseServicoPrestadoEnvio"));
    EXPECT_EQ(filhos(consulta.root()), QStringLiteral("ConsultarNfseEnvio"));
    EXPECT_EQ(filhos(consulta.root().childByLocalName(QStringLiteral("ConsultarNfseEnvio"))),
              QStringLiteral("Prestador,NumeroNfse"));

    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       sob(QStringLiteral("e:ConsultarNfsePorFaixaResponse xmlns:e=\"urn:x\""), QStringLiteral("return"),
                           QStringLiteral("<ConsultarNfseFaixaResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></ConsultarNfseFaixaResposta>")
                               .arg(kNsRaiz, compNfse2(QStringLiteral("301"), QStringLiteral("7")))));
    // Equal ends are given on purpose. The final number must still be written, since leaving it
    // out as redundant would change the request this service expects.
    nfse.ConsultarNFSePorFaixa(QStringLiteral("301"), QStringLiteral("301"));
    EXPECT_EQ(nfse.WebService().ConsultaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSe);
    const XmlDocument faixa = XmlDocument::parse(raizDo(QStringLiteral("ConsultarNFSePorFaixa")).childByLocalName(QStringLiteral("xml")).text());
    EXPECT_EQ(filhos(faixa.root().childByLocalName(QStringLiteral("Faixa"))), QStringLiteral("NumeroNfseInicial,NumeroNfseFinal"));

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       sob(QStringLiteral("e:ConsultarNfsePorRpsResponse xmlns:e=\"urn:x\""), QStringLiteral("return"),
                           QStringLiteral("<ConsultarNfseRpsResposta><ErroWebServiceResposta><CodigoErro>E99</CodigoErro>"
                                          "<MensagemErro>RPS &amp; lote inexistentes</MensagemErro></ErroWebServiceResposta>"
                                          "</ConsultarNfseRpsResposta>")));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // This name hides the helper function rps for the rest of the case, so an RPS cannot be
    // generated through it below this point.
    const TNFSeConsultaNFSeporRpsResponse& rps = nfse.WebService().ConsultaNFSeporRps;
    EXPECT_FALSE(rps.Sucesso);
    ASSERT_GE(rps.Erros.Count(), 1);
    EXPECT_EQ(rps.Erros.Items(0).Codigo, QStringLiteral("E99"));
    EXPECT_EQ(rps.Erros.Items(0).Descricao, QStringLiteral("RPS & lote inexistentes"));

    // The queries above were sent, so the count is taken now. It must be the same after the two
    // refused emissions and the refused situation query.
    const int antes = servidor.pedidos().size();
    novaNota(QStringLiteral("8"));
    for (const TmodoEnvio modo : {TmodoEnvio::meLoteSincrono, TmodoEnvio::meUnitario}) {
        nfse.Emitir(QStringLiteral("13"), modo, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        EXPECT_FALSE(nfse.WebService().Emite.Erros.Count() == 0);
    }
    // The refusals differ in kind: an emission reports errors in its response, while this query
    // throws. Code that calls it for such a city must be ready to catch.
    EXPECT_ANY_THROW(nfse.ConsultarSituacao(QStringLiteral("P-12")));
    EXPECT_EQ(servidor.pedidos().size(), antes) << "nothing sent for a service not offered";
    const auto& s = nfse.Configuracoes().Geral().ServicosDisponibilizados;
    // The flags say beforehand what the refusals have just shown, so a caller can ask them instead
    // of trying a service and handling the failure.
    EXPECT_TRUE(s.EnviarLoteAssincrono && !s.EnviarLoteSincrono && !s.EnviarUnitario);
    conferirSemSegredos();
}

TEST_F(DBSeller204, CodigosDeDeducao)
{
    IZUDaNFSeXProvider& p = *nfse.Provider();
    const struct {
        const char* texto;
        TtpDedRed tipo;
    } casos[] = {{"1", TtpDedRed::drMateriais}, {"2", TtpDedRed::drSubEmpreitada}, {"5", TtpDedRed::drAlimentacao},
                 {"8", TtpDedRed::drRepassePlanoSaude}, {"99", TtpDedRed::drOutrasDeducoes}};
    // Each row is checked in both directions, so a code added to one conversion and forgotten in
    // the other is noticed. The flag starts false and must be set by the conversion.
    for (const auto& c : casos) {
        bool ok = false;
        EXPECT_EQ(p.StrTotpDedRed(ok, QString::fromLatin1(c.texto)), c.tipo) << c.texto;
        EXPECT_TRUE(ok) << c.texto;
        EXPECT_EQ(p.tpDedRedToStr(c.tipo), QString::fromLatin1(c.texto));
    }
    // Here the flag starts true, so the unknown code has to clear it. In the other direction, a
    // kind without a code gives an empty text.
    bool ok = true;
    (void)p.StrTotpDedRed(ok, QStringLiteral("9"));
    EXPECT_FALSE(ok) << "9 is no deduction kind here";
    EXPECT_EQ(p.tpDedRedToStr(TtpDedRed::drProfissionalParceiro), QString());
}


// ---- DBSeller on the national layout --------------------------------------------------------------

class DBSellerNacional : public CidadeTeste {
protected:
    void SetUp() override
    {
        // The city is a member of the fixture and not a shared function like the others. Members
        // are initialised before SetUp runs, so it is complete here although it is declared
        // further down.
        escolher(cidade);
        nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    }
    // A note of the national layout.
    TNotaFiscal& nota(const char* numero)
    {
        TNotaFiscal& n = novaNota(QString::fromLatin1(numero));
        TNFSe& r = n.NFSe();
        r.IdentificacaoRps.Serie = QStringLiteral("1");
        r.DataEmissaoRps = r.DataEmissao;
        // The message is a whole NFS-e and not a DPS, so the note needs a number of its own. It
        // takes the same one as the RPS.
        r.Numero = QString::fromLatin1(numero);
        r.verAplic = QStringLiteral("Kiv-1.0");
        r.tpEmit = TtpEmit::tePrestador;
        r.OptanteSN = TOptanteSN::osnNaoOptante;
        r.Prestador.Endereco.CodigoMunicipio = QStringLiteral("3106200");
        r.Prestador.Endereco.UF = QStringLiteral("MG");
        r.Servico.ItemListaServico = QStringLiteral("010701");
        r.Servico.Valores.tribMun.tribISSQN = TtribISSQN::tiOperacaoTributavel;
        r.Servico.Valores.tribMun.pAliq = Decimal::parse(u"2");
        return n;
    }
    static QString resposta(const char* operacao, const QString& interno)
    {
        // The answer comes under "return" like that of the SOAP cities, but with its own prefix.
        // It is a static helper of the fixture because the city's emission call has no reply
        // builder.
        return sob(QStringLiteral("ns1:%1Response xmlns:ns1=\"urn:db\"").arg(QLatin1String(operacao)), QStringLiteral("return"), interno);
    }
    // There is no list of signed elements, since these documents are sent unsigned, and no
    // description of the query or the cancellation. The %BASE% mark in the envelope stands for the
    // server's base address, which is part of this service's namespace and is not known when the
    // text is written.
    const Cidade cidade{.nome = "DBSellerNacional",
                        .provedor = "DBSeller",
                        .classe = "TZUDaNFSeProviderDBSellerAPIPropria",
                        .extra = QStringLiteral("Params=APIPropria:"),
                        .envelope = {QStringLiteral("xmlns:e=\"%BASE%/webservice/index/homologacao\"")},
                        .forma = F::CData,
                        .emitir = {"Recepcionar", "", "<e:RecepcionarLoteRps><xml>%1</xml></e:RecepcionarLoteRps>"}};
};

// The notes go as whole national NFS-e documents, unsigned, one after the other in one CDATA section (only the
// first one's declaration dropped, as the service takes them); the reply's messages split by "L000", an empty one
// dropped; the batch is how the notes go (no unit call), and there is no query by RPS to settle a lost reply.
TEST_F(DBSellerNacional, LoteDeNotasNacionaisEMensagensPeloL000)
{
    ASSERT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("DBSellerAPIPropria")), -1);
    nota("57");
    nota("58");
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RecepcionarLoteRps",
                                QStringLiteral("<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>L000</Codigo>"
                                               "<Mensagem>Lote recebido</Mensagem></MensagemRetorno><MensagemRetorno><Codigo>E12"
                                               "</Codigo><Mensagem>CNPJ &amp; IM divergentes</Mensagem><Correcao>Confira</Correcao>"
                                               "</MensagemRetorno><MensagemRetorno><Codigo/><Mensagem/></MensagemRetorno>"
                                               "</ListaMensagemRetorno><ListaMensagemAlertaRetorno><MensagemRetorno><Codigo>A1"
                                               "</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno></ListaMensagemAlertaRetorno>"
                                               "</EnviarLoteRpsResposta>")));
    nfse.Emitir(QStringLiteral("5"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    // Three messages came in the error list. L000 is moved to the alerts, the empty one is
    // dropped, and E12 remains as the only error. The emission still fails because of it, even
    // though L000 says the batch was received.
    EXPECT_EQ(codigos(e), QStringList{QStringLiteral("E12")});
    EXPECT_EQ(e.Erros.Items(0).Descricao, QStringLiteral("CNPJ & IM divergentes"));
    ASSERT_EQ(e.Alertas.Count(), 2);
    // The alert taken from the error list comes first, followed by the one from the alert list
    // proper.
    EXPECT_EQ(e.Alertas.Items(0).Codigo, QStringLiteral("L000"));
    EXPECT_EQ(e.Alertas.Items(1).Codigo, QStringLiteral("A1"));

    QString enviado = e.ArquivoEnvio;
    // Removes everything up to and including the first "?>", hence the 2. It relies on the file
    // starting with a declaration: if none were found, -1 plus 2 would silently cut off one
    // character.
    enviado.remove(0, enviado.indexOf(QLatin1String("?>")) + 2);
    conferirPedido(cidade, cidade.emitir, enviado);
    const QList<testing::PedidoMunicipal> p = servidor.pedidos(QStringLiteral("Recepcionar"));
    ASSERT_EQ(p.size(), 1);
    const XmlDocument corpo = XmlDocument::parse(p[0].mensagem);
    const QString cdata = corpo.root().childByLocalName(QStringLiteral("xml")).text();
    EXPECT_EQ(cdata, enviado) << "the first declaration dropped, the rest as made";
    EXPECT_TRUE(cdata.startsWith(QLatin1String("<NFSe "))) << cdata.left(80).toStdString();
    // Two documents had two declarations, and one is left: the second note's, in the middle of the
    // text. Such content could not be parsed as one document, which is why the case counts its
    // parts as text.
    EXPECT_EQ(cdata.count(QLatin1String("<?xml")), 1);
    EXPECT_EQ(cdata.count(QLatin1String("<NFSe ")), 2);
    EXPECT_FALSE(cdata.contains(QLatin1String("Signature"))) << "nothing signed";
    EXPECT_FALSE(cdata.contains(QLatin1Char('\n')));
    conferirRpsSalvo(cidade);

    const auto& s = nfse.Configuracoes().Geral().ServicosDisponibilizados;
    EXPECT_TRUE(s.EnviarLoteAssincrono);
    EXPECT_FALSE(s.EnviarUnitario);
    EXPECT_FALSE(s.ConsultarRps);
    // the unit call is none of this service's: said as the provider's lack, nothing sent
    nfse.NotasFiscais().Clear();
    nota("59");
    nfse.Emitir(QStringLiteral("6"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X001")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros.Items(0).Descricao.contains(QLatin1String("Gerar NFSe")))
        << primeiroErro(nfse.WebService().Emite);
    // The single request is the batch from the start of the case, so the refused unit call added
    // none.
    EXPECT_EQ(servidor.pedidos().size(), 1);
    conferirSemSegredos();
}

TEST_F(DBSellerNacional, SituacaoDoLoteEEventos)
{
    nfse.ConsultarSituacao(QString());
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X101")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       resposta("ConsultarSituacaoLoteRps",
                                QStringLiteral("<ConsultarSituacaoLoteRpsResposta><NumeroLote>5</NumeroLote><Situacao>4</Situacao>"
                                               "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>Lote com erro"
                                               "</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                               "</ConsultarSituacaoLoteRpsResposta>")));
    nfse.ConsultarSituacao(QStringLiteral("P<9>"));
    const TNFSeConsultaSituacaoResponse& cs = nfse.WebService().ConsultaSituacao;
    EXPECT_FALSE(cs.Sucesso);
    // The reply says 4 but also carries an error, and the error prevails: the situation becomes
    // "3" and the query fails. The batch number is still read from the same reply.
    EXPECT_EQ(cs.Situacao, QStringLiteral("3")) << "a reply with errors";
    EXPECT_EQ(cs.NumeroLote, QStringLiteral("5"));
    const XmlDocument corpo = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarSituacao")).last().mensagem);
    EXPECT_EQ(corpo.root().localName(), QStringLiteral("ConsultarSituacaoLoteRps"));
    // Both sides are normalised, so the comparison does not depend on how the XML was laid out.
    // The protocol's angle brackets are in the expected text in escaped form.
    EXPECT_EQ(normalizado(corpo.root().childByLocalName(QStringLiteral("xml")).text()),
              normalizado(QStringLiteral("<ConsultarSituacaoLoteRpsEnvio><Prestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>"
                                         "12.345-6</InscricaoMunicipal></Prestador><Protocolo>P&lt;9&gt;</Protocolo>"
                                         "</ConsultarSituacaoLoteRpsEnvio>")));

    // events: built as the service reads them, then refused by the transport (the service takes none)
    // municipality, environment, kind of registration, CNPJ, NFS-e number (13), year and month, code, check digit
    const QString chave = QStringLiteral("3106200" "2" "1" "11222333000181" "0000000000301" "2503" "000000001" "0");
    // The three kinds write the same input in different ways. The motive 1 is "1" for a
    // cancellation and "01" for a substitution, which also adds the substitute's key, and a
    // rejection puts the motive into an infRej group.
    const struct {
        TtpEvento tipo;
        const char* motivo;   // the motive part as written
    } casos[] = {
        {TtpEvento::teCancelamento, "<cMotivo>1</cMotivo><xMotivo>Erro &amp; &lt;duplicidade&gt;</xMotivo>"},
        {TtpEvento::teCancelamentoSubstituicao,
         "<cMotivo>01</cMotivo><xMotivo>Erro &amp; &lt;duplicidade&gt;</xMotivo><chSubstituta>SUB-1</chSubstituta>"},
        {TtpEvento::teRejeicaoTomador, "<infRej><cMotivo>1</cMotivo><xMotivo>Erro &amp; &lt;duplicidade&gt;</xMotivo></infRej>"},
    };
    for (const auto& c : casos) {
        TInfEvento ev;
        ev.pedRegEvento.tpAmb = 2;
        ev.pedRegEvento.verAplic = QStringLiteral("Kiv-1.0");
        ev.pedRegEvento.dhEvento = QDateTime(QDate(2025, 3, 6), QTime(9, 0));
        ev.pedRegEvento.chNFSe = chave;
        ev.pedRegEvento.tpEvento = c.tipo;
        ev.pedRegEvento.cMotivo = 1;
        ev.pedRegEvento.xMotivo = QStringLiteral("Erro & <duplicidade>");
        ev.pedRegEvento.chSubstituta = QStringLiteral("SUB-1");
        // The event is built, given its identifiers and saved before the transport refuses it. The
        // X001 in the response therefore comes together with a complete ArquivoEnvio to look at.
        nfse.EnviarEvento(ev);
        const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
        EXPECT_EQ(codigos(r), QStringList{QStringLiteral("X001")});
        const QString codigo = tpEventoToStr(c.tipo);
        // The event's code has a leading "e" because an XML element name cannot start with a
        // digit. The element uses it as it is, and the identifiers take the digits alone.
        const QString numerico = QString(codigo).remove(QLatin1Char('e'));
        EXPECT_TRUE(r.ArquivoEnvio.contains(QLatin1String(c.motivo))) << r.ArquivoEnvio.toStdString();
        const XmlDocument d = XmlDocument::parse(r.ArquivoEnvio);
        EXPECT_EQ(d.root().localName(), QStringLiteral("evento"));
        const XmlNode inf = d.root().childByLocalName(QStringLiteral("infEvento"));
        // The event's Id is EVT, the key, the code and three zeros. The request inside has PRE,
        // the same key and the same code, but no zeros at the end. The two must agree in their
        // common part.
        EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("EVT") + chave + numerico + QStringLiteral("000"));
        EXPECT_EQ(filhos(inf), QStringLiteral("verAplic,ambGer,nSeqEvento,dhProc,nDFSe,pedRegEvento"));
        // The key carries the note's number in thirteen positions, 0000000000301. The element
        // holds it without the leading zeros.
        EXPECT_EQ(inf.childByLocalName(QStringLiteral("nDFSe")).text(), QStringLiteral("301"));
        const XmlNode ped = inf.childByLocalName(QStringLiteral("pedRegEvento")).childByLocalName(QStringLiteral("infPedReg"));
        EXPECT_EQ(ped.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("PRE") + chave + numerico);
        EXPECT_EQ(filhos(ped), QStringLiteral("tpAmb,verAplic,dhEvento,CNPJAutor,chNFSe,") + codigo);
        EXPECT_TRUE(QFile::exists(r.PathNome)) << r.PathNome.toStdString();
    }
    // The one request is the situation query made earlier in this case; the three events added
    // none.
    EXPECT_EQ(servidor.pedidos().size(), 1) << "no event sent";
    conferirSemSegredos();
}


// The RPS's own groups after the ABRASF ones: the recipient (its kind from the document, as typed), the property
// (foreign when only its foreign postal code is known), the instalments (all written, the alert beyond ten), the
// building site; the service's place, NBS code and foreign trade last; PIS/COFINS mandatory rates for codes 04/06;
// the customer's country in town 9999999; the instalments and the building site read back.
TEST_F(Publica, GruposDoRpsEscritosELidos)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    // The document has its punctuation and eleven digits. The digits decide the recipient's kind,
    // "1" below, while the element keeps the text as typed.
    r.IBSCBS.dest.CNPJCPF = QStringLiteral("987.654.321-00");
    r.IBSCBS.dest.xNome = QStringLiteral("Destino & Cia");
    r.IBSCBS.dest.ender.endNac.CEP = QStringLiteral("30110000");
    r.IBSCBS.dest.ender.DescricaoMunicipio = QStringLiteral("Belo Horizonte");
    // Just the foreign postal code is given for the property. That is enough to write the group
    // and to make it a foreign one, kind "2".
    r.IBSCBS.imovel.ender.endExt.cEndPost = QStringLiteral("1000-001");
    // Eleven is one more than the layout's ten. The writer adds an alert but leaves nothing out,
    // so the note shows all its instalments and the decision stays with the user.
    for (int i = 1; i <= 11; ++i) {
        TParcelasCollectionItem& p = r.CondicaoPagamento.Parcelas.New();
        p.Condicao = TnfseCondicaoPagamento::cpAPrazo;
        p.Parcela = QString::number(i);
        p.Valor = Decimal::parse(u"10.00");
        p.DataVencimento = QDateTime(QDate(2025, 4, i), QTime(0, 0));
    }
    r.Servico.comExt.tpMoeda = 706;
    r.Servico.comExt.vServMoeda = Decimal::parse(u"12.50");
    r.Servico.CodigoNBS = QStringLiteral("115021000");
    r.Servico.Valores.tribFed.CST = TCST::cst06;
    r.ConstrucaoCivil.Tipo = 1;
    r.ConstrucaoCivil.Endereco.CEP = QStringLiteral("30110000");
    r.ConstrucaoCivil.Endereco.Endereco = QStringLiteral("Rua da Obra");
    r.ConstrucaoCivil.Endereco.Numero = QStringLiteral("5");
    r.ConstrucaoCivil.Endereco.Bairro = QStringLiteral("Centro");
    r.ConstrucaoCivil.Endereco.CodigoMunicipio = QStringLiteral("3106200");
    r.ConstrucaoCivil.Endereco.UF = QStringLiteral("MG");
    r.Tomador.Endereco.CodigoMunicipio = QStringLiteral("9999999");
    r.Tomador.Endereco.CodigoPais = 63;
    r.Tomador.Endereco.xMunicipio = QStringLiteral("Buenos Aires");
    XmlNode inf = rps(n);
    EXPECT_TRUE(n.Alertas().contains(QStringLiteral("Máximo 10"))) << n.Alertas().toStdString();
    // The order of the closing groups is fixed, and each is present because its data was set
    // above. endsWith also shows that nothing follows the building site.
    EXPECT_TRUE(filhos(inf).endsWith(QLatin1String("Tomador,Destinatario,Imovel,CondicaoPagamento,ConstrucaoCivil")))
        << filhos(inf).toStdString();
    const XmlNode dest = inf.childByLocalName(QStringLiteral("Destinatario"));
    EXPECT_EQ(filhos(dest), QStringLiteral("TipoDestinatario,Identificacao,Nome,Endereco"));
    EXPECT_EQ(dest.childByLocalName(QStringLiteral("TipoDestinatario")).text(), QStringLiteral("1"));
    EXPECT_EQ(dest.childByLocalName(QStringLiteral("Identificacao")).text(), QStringLiteral("987.654.321-00"));
    EXPECT_EQ(dest.childByLocalName(QStringLiteral("Nome")).text(), r.IBSCBS.dest.xNome);
    const XmlNode imovel = inf.childByLocalName(QStringLiteral("Imovel"));
    EXPECT_EQ(imovel.childByLocalName(QStringLiteral("TipoImovel")).text(), QStringLiteral("2"));
    EXPECT_TRUE(imovel.childByLocalName(QStringLiteral("Endereco"))) << "its address group";
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("CondicaoPagamento")).childElements(QStringLiteral("Parcelas")).size(), 11);
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("CondicaoPagamento")).childByLocalName(QStringLiteral("Parcelas"))),
              QStringLiteral("Condicao,Parcela,Valor,DataVencimento"));
    const XmlNode obra = inf.childByLocalName(QStringLiteral("ConstrucaoCivil"));
    EXPECT_EQ(filhos(obra), QStringLiteral("TipoIdentificacaoObra,EnderecoCompleto,Endereco"));
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    EXPECT_TRUE(filhos(servico).endsWith(QLatin1String("cNBS,comExt"))) << filhos(servico).toStdString();
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("comExt")).childByLocalName(QStringLiteral("tpMoeda")).text(), QStringLiteral("032"));
    const XmlNode valores = servico.childByLocalName(QStringLiteral("Valores"));
    EXPECT_EQ(filhos(valores.childByLocalName(QStringLiteral("TributosFederais"))), QStringLiteral("PisCofins"));
    // Neither rate was set. Code 06 makes both mandatory, so they are written at zero; with code
    // 01 further down they disappear.
    EXPECT_EQ(filhos(valores.childByLocalName(QStringLiteral("PisCofins"))),
              QStringLiteral("CST,PercentualAliquotaPis,PercentualAliquotaCofins,TipoRetencaoPisCofins"))
        << "code 06: both rates even at zero";
    const XmlNode tomador = inf.childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("Endereco"));
    EXPECT_TRUE(filhos(tomador).endsWith(QLatin1String("CodigoMunicipio,Uf,Cep,CodigoPais,Municipio"))) << filhos(tomador).toStdString();

    // with a NIF the recipient is foreign; with code 01 and no values PIS/COFINS holds its code alone
    r.IBSCBS.dest.NIF = QStringLiteral("AR-99");
    r.Servico.Valores.tribFed.CST = TCST::cst01;
    inf = rps(n);
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Destinatario")).childByLocalName(QStringLiteral("TipoDestinatario")).text(),
              QStringLiteral("3"));
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores"))
                         .childByLocalName(QStringLiteral("PisCofins"))),
              QStringLiteral("CST"));

    // the instalments and the building site read back from the RPS
    const QString xml = n.GerarXML();
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(xml)) << xml.toStdString();
    const TNFSe& l = lida.NFSe();
    // Asserted before indexing. All eleven come back, so the limit is not applied on reading
    // either; index 10 is the eleventh instalment.
    ASSERT_EQ(l.CondicaoPagamento.Parcelas.Count(), 11);
    EXPECT_EQ(l.CondicaoPagamento.Parcelas.Items(10).Parcela, QStringLiteral("11"));
    EXPECT_EQ(l.CondicaoPagamento.Parcelas.Items(10).Valor, Decimal::parse(u"10.00"));
    EXPECT_EQ(l.CondicaoPagamento.Parcelas.Items(0).DataVencimento.date(), QDate(2025, 4, 1));
    EXPECT_EQ(l.CondicaoPagamento.Parcelas.Items(0).Condicao, TnfseCondicaoPagamento::cpAPrazo);
    EXPECT_EQ(l.ConstrucaoCivil.Tipo, 1);
    EXPECT_EQ(l.ConstrucaoCivil.Endereco.Endereco, QStringLiteral("Rua da Obra"));
    EXPECT_EQ(l.ConstrucaoCivil.Endereco.UF, QStringLiteral("MG"));
}


// Publica's instalments through the note's INI form: one "ParcelasNN" section each, read back in order.
TEST_F(Publica, ParcelasNoIniDaNota)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    for (int i = 1; i <= 2; ++i) {
        TParcelasCollectionItem& p = n.NFSe().CondicaoPagamento.Parcelas.New();
        p.Condicao = TnfseCondicaoPagamento::cpAPrazo;
        p.Parcela = QString::number(i);
        p.Valor = Decimal::parse(u"12.34");
        p.DataVencimento = QDateTime(QDate(2025, 5, i), QTime(0, 0));
    }
    const QString ini = n.GerarNFSeIni();
    // The section's number has two digits and starts at 01. The reader looks for the same names in
    // turn, so the form must not be changed in the writer alone.
    EXPECT_TRUE(ini.contains(QLatin1String("[Parcelas01]")) && ini.contains(QLatin1String("[Parcelas02]"))) << ini.toStdString();
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerArqIni(ini));
    const TParcelasCollection& l = lida.NFSe().CondicaoPagamento.Parcelas;
    ASSERT_EQ(l.Count(), 2);
    // Index 1 is the second section. Its own number and its day in May show that the sections were
    // not swapped and that the first was not read twice.
    EXPECT_EQ(l.Items(1).Parcela, QStringLiteral("2"));
    EXPECT_EQ(l.Items(1).Valor, Decimal::parse(u"12.34"));
    EXPECT_EQ(l.Items(1).DataVencimento.date(), QDate(2025, 5, 2));
    EXPECT_EQ(l.Items(1).Condicao, TnfseCondicaoPagamento::cpAPrazo);
}

// NFEletronica's payment condition through the note's INI form: due date, instruction and due code back as written.
TEST_F(NFEletronica, CondicaoDePagamentoNoIniDaNota)
{
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // The reference stays in use after another note is created, for the comparison of the
    // instruction, so the list of notes must not move or drop the first one.
    TCondicaoPagamento& c = n.NFSe().CondicaoPagamento;
    c.QtdParcela = 1;
    c.DataVencimento = QDateTime(QDate(2025, 6, 10), QTime(0, 0));
    // An ampersand has a meaning in XML but none in an INI file, so it must come back unescaped
    // and unchanged.
    c.InstrucaoPagamento = QStringLiteral("Pagar no caixa & conferir");
    c.CodigoVencimento = 15;
    const QString ini = n.GerarNFSeIni();
    EXPECT_TRUE(ini.contains(QLatin1String("[CondicaoPagamento]"))) << ini.toStdString();
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerArqIni(ini));
    const TCondicaoPagamento& l = lida.NFSe().CondicaoPagamento;
    EXPECT_EQ(l.DataVencimento.date(), QDate(2025, 6, 10));
    EXPECT_EQ(l.InstrucaoPagamento, c.InstrucaoPagamento);
    EXPECT_EQ(l.CodigoVencimento, 15);
}


// The INI form by "TipoXML": an RPS form also takes the NFS-e's IBS/CBS sections (the national reader leaves them for
// an NFS-e form only); an NFS-e form reads them as the national reader does.
TEST_F(Tinus203, IniDoRpsComOsGruposIbsCbsDaNfse)
{
    for (const char* tipo : {"RPS", "NFSE"}) {
        // Both rounds share the same expectations, so a failure would not tell which form it came
        // from. The trace adds the type to the message.
        SCOPED_TRACE(tipo);
        // Clearing first keeps the rounds apart: the second note cannot take over fields that were
        // read for the first.
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = nfse.NotasFiscais().New();
        const QString ini = QStringLiteral("[IdentificacaoNFSe]\nTipoXML=%1\n\n[IdentificacaoRps]\nNumero=7\nSerie=A\n\n"
                                           "[IBSCBSNFSE]\ncLocalidadeIncid=3106200\nxLocalidadeIncid=Belo Horizonte\npRedutor=2,50\n")
                                .arg(QLatin1String(tipo));
        // A true result says that the text was accepted, not that the section was read. The two
        // field checks after it prove that, for the RPS form too.
        ASSERT_TRUE(n.LerArqIni(ini));
        EXPECT_EQ(n.NFSe().infNFSe.IBSCBS.cLocalidadeIncid, 3106200);
        EXPECT_EQ(n.NFSe().infNFSe.IBSCBS.xLocalidadeIncid, QStringLiteral("Belo Horizonte"));
    }
}


// The INI keys of the layout: the issuing town and application, the ISSQN taxation and the IBS/CBS values written by the
// layout's section writers and read back by its reader, with the PIS/COFINS keys.
TEST_F(SpeedGov, ChavesDoIniDaReforma)
{
    TNFSe& r = novaNota(QStringLiteral("7")).NFSe();
    r.cLocEmi = QStringLiteral("3106200");
    r.verAplic = QStringLiteral("Kiv-1.0");
    r.Servico.Valores.tribMun.tribISSQN = TtribISSQN::tiImunidade;
    r.IBSCBS.valores.ValorCbs = Decimal::parse(u"9.00");
    // The writer is used directly, so its sections can be written one at a time. Configuracao is
    // called before the first of them, because the writer's own settings must be in place by then.
    TNFSeW_SpeedGov w(r, *nfse.Provider());
    w.Configuracao();
    platform::IniFile ini;
    w.GerarINIIdentificacaoRps(ini);
    w.GerarINIIdentificacaoNFSe(ini);
    w.GerarINIValores(ini);
    w.GerarIniValoresIBSCBS(ini, r.IBSCBS.valores);
    // These three keys are added by the test to the "Valores" section the writer has just filled,
    // so the reader is checked on them too. The decimal comma is the INI form's: "12,50" is read
    // as 12.50.
    ini.writeString(u"Valores", u"BaseCalculoPisCofins", u"12,50");
    ini.writeString(u"Valores", u"CSTPis", u"01");
    ini.writeString(u"Valores", u"tpRetPisCofins", tpRetPisCofinsToStr(TtpRetPisCofins::trpcRetido));
    const QString texto = ini.toText();
    EXPECT_TRUE(texto.contains(QLatin1String("cLocEmi=3106200"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QLatin1String("[IBSCBSValores]"))) << texto.toStdString();

    // This drops the note that r and the writer refer to, so neither may be used from here on. The
    // text taken from the INI file earlier is a copy and stays good.
    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(texto)) << texto.toStdString();
    // The list was emptied, so index 0 is the note made from the INI text and not the one the
    // values were typed into.
    const TNFSe& l = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(l.cLocEmi, QStringLiteral("3106200"));
    EXPECT_EQ(l.verAplic, QStringLiteral("Kiv-1.0"));
    EXPECT_EQ(l.Servico.Valores.tribMun.tribISSQN, TtribISSQN::tiImunidade);
    EXPECT_EQ(l.Servico.Valores.BaseCalculoPisCofins, Decimal::parse(u"12.50"));
    EXPECT_EQ(l.Servico.Valores.CSTPis, TCSTPis::cstPis01);
    EXPECT_EQ(l.Servico.Valores.tpRetPisCofins, TtpRetPisCofins::trpcRetido);
    EXPECT_EQ(l.IBSCBS.valores.ValorCbs, Decimal::parse(u"9.00"));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
