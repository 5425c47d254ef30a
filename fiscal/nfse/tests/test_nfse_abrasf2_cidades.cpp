// The cities on ABRASF version 2, first group, through the component, against the local municipal server
// answering as each city's service does: the request of each service as it goes on the wire (envelope,
// body, SOAPAction, content type), the replies read into the response, a refusal, an HTML page and a
// service that does not answer in time; every signature checked by xmlsec1, every saved file free of the
// issuer's secrets. Then what each city does of its own.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASF.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/providers/giss/TZUDaNFSeProviderGiss.h"
#include "platform/ini/IniFile.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <QFileInfo>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;
using F = soap::Forma;

// Most rows of kCidades name this as the namespace of their messages, and the canned replies are
// then built in it. It is a QString initialised at run time, and kCidades copies it at run time
// too. Within one source file such objects are initialised in the order they are defined, so this
// line has to stay above the table. Moved below it, the rows would copy a string not yet
// constructed.
const QString kNsAbrasf = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// ---- what the cities answer ----------------------------------------------------------------------

// The same as ABase returns it: the RPS identification straight in InfNfse.
QString compNfseRpsNaInf(const QString& numero, const QString& rps)
{
    // Builds the variant by editing the common note: the identification goes in right before the
    // ValoresNfse opening tag, which stays in place because it is part of the replacement. For RPS
    // 7 the text gains Numero 7, Serie A and Tipo 1, the same triple the tests pass to
    // ConsultarNFSePorRps. If compNfse2 stopped writing that tag, the replacement would match
    // nothing and the plain note would come back without a complaint.
    QString c = compNfse2(numero, rps);
    c.replace(QStringLiteral("<ValoresNfse>"),
              QStringLiteral("<IdentificacaoRps><Numero>%1</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                             "<ValoresNfse>").arg(rps));
    // The caller puts the result under a root of its own; this is only the note, with no reply
    // element around it.
    return c;
}

// Gives the success reply that belongs to a send mode. The asynchronous batch gets a receipt and a
// protocol but no note, the synchronous batch gets both, and the single send gets only the note.
// Note 301 made from RPS 7 is the pair the emission tests look for, and PROT-1 is the protocol.
// The root names here must agree with raizEmissao, which supplies the roots of the refusals for
// the same modes.
QString respostaEmissao(TmodoEnvio modo, const QString& ns)
{
    // Each reply passes its arguments to one arg call. That form fills the placeholders in a
    // single pass, so a percent sign followed by a digit inside the inserted note would not be
    // taken for another placeholder. Chained calls would scan the inserted text again.
    switch (modo) {
    case TmodoEnvio::meLoteAssincrono:
        return QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><DataRecebimento>"
                              "2025-03-05T10:00:00</DataRecebimento><Protocolo>PROT-1</Protocolo></EnviarLoteRpsResposta>")
            .arg(ns);
    case TmodoEnvio::meLoteSincrono:
        return QStringLiteral("<EnviarLoteRpsSincronoResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><DataRecebimento>"
                              "2025-03-05T10:00:00</DataRecebimento><Protocolo>PROT-1</Protocolo><ListaNfse>%2</ListaNfse>"
                              "</EnviarLoteRpsSincronoResposta>")
            .arg(ns, compNfse2(QStringLiteral("301"), QStringLiteral("7")));
    // Takes meUnitario and any other mode that has no case of its own. raizEmissao falls back in
    // the same way, so a mode added later gets matching success and refusal roots until both
    // functions learn about it.
    default:
        return QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></GerarNfseResposta>")
            .arg(ns, compNfse2(QStringLiteral("301"), QStringLiteral("7")));
    }
}

// The note number is a parameter because one test needs a hostile one:
// NumeroEIdDaRespostaNaoSaemDaPasta passes a number full of "../" to see which file name comes out
// of it. The RPS number stays 7, the one the tests load with novaNota before they ask. The number
// is inserted without escaping, so a caller must pass text that is already valid inside XML.
QString respostaRps(const QString& ns, const QString& numero = QStringLiteral("301"))
{
    return QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></ConsultarNfseRpsResposta>")
        .arg(ns, compNfse2(numero, QStringLiteral("7")));
}

// The Id of InfPedidoCancelamento is variable for the same reason as the number in respostaRps:
// the save-folder test puts a climbing path there. The rest is fixed, including the DataHora that
// the cancellation test needs in order to find a valid date in the response. Id lands in an
// attribute without escaping, so it must not hold a quote, an ampersand or an opening angle
// bracket.
QString respostaCancelamento(const QString& ns, const QString& id = QStringLiteral("C1"))
{
    return QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
                          "<InfPedidoCancelamento Id=\"%2\"><IdentificacaoNfse><Numero>301</Numero><CpfCnpj><Cnpj>"
                          "11222333000181</Cnpj></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>"
                          "3106200</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                          "</InfPedidoCancelamento></Pedido><DataHora>2025-03-06T08:00:00</DataHora></Confirmacao>"
                          "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>")
        .arg(ns, id);
}

// Two messages are needed to show that the reader collects the whole list and does not stop at the
// first. The first, E10, carries an escaped ampersand and a correction, so its decoding can be
// checked; the second, E11, has no Correcao at all. The defaults in Cidade2 (codes E10 and E11,
// "Confira o CNPJ.") repeat these values and have to change together with them. The root name
// fills both the opening and the closing tag.
QString respostaRecusa(const QString& raiz, const QString& ns)
{
    return QStringLiteral("<%1 xmlns=\"%2\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS &amp; "
                          "lote recusados</Mensagem><Correcao>Confira o CNPJ.</Correcao></MensagemRetorno>"
                          "<MensagemRetorno><Codigo>E11</Codigo><Mensagem>Outro motivo</Mensagem></MensagemRetorno>"
                          "</ListaMensagemRetorno></%1>")
        .arg(raiz, ns);
}

// Roots for the refusal and for the empty error reply, one for each send mode. A synchronous batch
// answered under GerarNfseResposta would be a different reply from the one respostaEmissao gives
// for that mode, so the two switches must be kept in step. The returned pointers are to string
// literals and stay valid for the whole run.
const char* raizEmissao(TmodoEnvio modo)
{
    switch (modo) {
    case TmodoEnvio::meLoteAssincrono: return "EnviarLoteRpsResposta";
    case TmodoEnvio::meLoteSincrono: return "EnviarLoteRpsSincronoResposta";
    default: return "GerarNfseResposta";
    }
}

// The city's reply around the ABRASF one: the operation's element holding it under `filho`, escaped.
QString sob(const QString& operacao, const QString& filho, const QString& interno, bool escapado = true)
{
    // Escaping turns the inner document into plain text of its parent, so the client has to decode
    // it once before it can parse it. With escapado false the inner elements remain real children
    // of the wrapper. For example a reply starting with "<A>" arrives as "&lt;A&gt;" in the first
    // case and unchanged in the second.
    const QString dentro = escapado ? interno.toHtmlEscaped() : interno;
    // The operation may carry attributes after its name, and the closing tag may not repeat them.
    // The opening tag therefore takes the whole text and the closing tag only the part up to the
    // first space: "Op xmlns=..." closes as "Op". An empty filho leaves out the middle element and
    // puts the reply straight under the operation, which is what the Fiorilli and DSF rows need.
    return QStringLiteral("<%1>").arg(operacao)
           + (filho.isEmpty() ? dentro : QStringLiteral("<%1>%2</%1>").arg(filho, dentro))
           + QStringLiteral("</%1>").arg(operacao.section(QLatin1Char(' '), 0, 0));
}

// Turns sob into a function of the reply alone, the shape a row's call stores, so the tests can
// wrap a success, a refusal or an empty root in the same way without knowing the city.
std::function<QString(const QString&)> sobRetorno(const char* operacao, const char* filho, bool escapado = true)
{
    // The copies taken here are of the two pointers, not of the text behind them. The function is
    // called long after the table is built, so its arguments have to be string literals or other
    // text that lives as long as the table.
    return [=](const QString& r) { return sob(QString::fromLatin1(operacao), QString::fromLatin1(filho), r, escapado); };
}

// ---- the cities ---------------------------------------------------------------------------------

struct Cidade2 {
    Cidade c;
    // The rows of kCidades give these members by position after the inner braces: mode, refusal,
    // codes, correction. A member added or moved here shifts the values of each row that goes
    // beyond the first one. A row that stops early keeps the defaults, so a city without a mode is
    // tested as a synchronous batch.
    TmodoEnvio modo = TmodoEnvio::meLoteSincrono;
    // The town's refusal (root element, namespace) when it is not the ABRASF message list.
    std::function<QString(const QString&, const QString&)> recusa = respostaRecusa;
    // The codes the refusal test wants at the head of the error list, in this order. The test
    // compares only as many entries as stand here, because further errors may follow them. They
    // have to match what the row's recusa writes.
    QStringList codigosRecusa = {QStringLiteral("E10"), QStringLiteral("E11")};
    // Expected correction of the first refusal message. A city whose refusal has no field for it
    // sets an empty string, as AEG does; the test then requires the correction to be empty.
    QString correcaoRecusa = QStringLiteral("Confira o CNPJ.");
};

// The ABRASF reply with its root under another name (the towns that wrap it in an element of their own).
QString comRaiz(const QString& resposta, const QString& nome)
{
    // The parse is only there to learn the root's name, prefix included; the edit itself is done
    // on the text. That works only when the text begins with the root tag, without an XML
    // declaration, a comment or a space before it. Text that is not well formed makes the parse
    // throw.
    const QString raiz = XmlDocument::parse(resposta).root().name();
    QString r = resposta;
    // Swaps the opening angle bracket and the old name for the new one and leaves the attributes
    // alone, so a namespace declared on the root survives. The length is the name plus one for the
    // bracket: 18 characters for GerarNfseResposta, whose name has 17.
    r.replace(0, raiz.size() + 1, QLatin1Char('<') + nome);
    // A self-closed root has no closing tag to rename. The refusal test sends one, the empty root
    // with status 500, and it passes through here for the cities that rename their root. Without
    // this return the chop below would eat into the opening tag.
    if (r.endsWith(QStringLiteral("/>")))
        return r;
    // Removes the old closing tag by length: two characters before the name and one after it. For
    // GerarNfseResposta that is 17 + 3 = 20 characters. The reply must end exactly with that tag;
    // a trailing line break would leave part of the old tag in the text.
    r.chop(raiz.size() + 3);
    return r + QStringLiteral("</") + nome + QLatin1Char('>');
}

// The reply's ISO dates written day first or month first, as the towns that answer so write them.
QString datasEm(QString r, bool mesPrimeiro)
{
    // Captures year, month, day and the T that may follow. 2025-03-05T10:00:00 becomes "03/05/2025
    // 10:00:00" with the month first and "05/03/2025 10:00:00" with the day first; the T is
    // swallowed and a space stands in its place. The pattern matches anywhere in the text, so it
    // has to run on replies whose only text of this shape is dates.
    static const QRegularExpression iso(QStringLiteral("(\\d{4})-(\\d{2})-(\\d{2})(T?)"));
    // The replacement edits the string in place, which is why the parameter is taken by value: the
    // caller's reply keeps its ISO dates. A date without a time also gets the trailing space.
    return r.replace(iso, mesPrimeiro ? QStringLiteral("\\2/\\3/\\1 ") : QStringLiteral("\\3/\\2/\\1 "));
}

// Header and data versions are often the same, so a missing third argument repeats the first. Some
// services keep them apart: the arguments "1.00" and "2.01" give versao 1.00 on the element and
// 2.01 inside versaoDados. The tests expect this text where a body template holds %2, while %1
// stands for the message.
QString cabecalho(const char* versao, const char* ns, const char* dados = nullptr)
{
    // The attribute order and the absence of white space are part of the expected header. The same
    // function serves rows whose namespace is not the one of their messages, such as Giss and
    // Etherium203, so the namespace is an argument and not a constant.
    return QStringLiteral("<cabecalho versao=\"%1\" xmlns=\"%2\"><versaoDados>%3</versaoDados></cabecalho>")
        .arg(QString::fromLatin1(versao), QString::fromLatin1(ns), QString::fromLatin1(dados ? dados : versao));
}

// The standard ABRASF body of a call: the operation's element holding header and message escaped.
#define KIV_CORPO_ABRASF(elemento)                                                                            \
    "<" elemento "><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></" elemento ">"

// Coplan's calls: the service's wrapper around the request, header and message in CDATA.
#define KIV_CORPO_COPLAN(operacao, pedido)                                                                    \
    "<trib:nfse_web_service." operacao "><trib:" pedido "><trib1:nfseCabecMsg>%2</trib1:nfseCabecMsg>"       \
    "<trib1:nfseDadosMsg>%1</trib1:nfseDadosMsg></trib:" pedido "></trib:nfse_web_service." operacao ">"

// The reply in a CDATA section of "outputXML" under the operation's response.
std::function<QString(const QString&)> emCData(const char* operacao)
{
    // The reply goes into the CDATA section untouched, with its angle brackets and ampersands as
    // they are. It must not contain the three characters that end such a section, or the rest
    // would spill out as markup. The operation name is copied as a pointer, so it has to be a
    // literal.
    return [=](const QString& r) {
        return QStringLiteral("<%1><outputXML><![CDATA[%2]]></outputXML></%1>").arg(QString::fromLatin1(operacao), r);
    };
}

// DataSmart's rpc call: the empty operation pointing at the request, which carries header, message and login.
#define KIV_CORPO_DATASMART(operacao, pedido)                                                                 \
    "<dat:" operacao "><parameters href=\"#1\"/></dat:" operacao "><nfse:" pedido " id=\"1\"><nfseCabecMsg>%2"     \
    "</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg><Username>usuario.oficina</Username><Password>S3nh@&lt;"     \
    "Secreta&gt;&amp;</Password><Prefeitura>BANCO_DEMONSTRACAO</Prefeitura></nfse:" pedido ">"

// The reply escaped in "outputXML" inside "return" of the operation's response.
std::function<QString(const QString&)> emReturn(const char* operacao)
{
    // Only the reply is escaped here. The outputXML tags are added around the escaped text and sob
    // is told not to escape, so the client finds a real outputXML element whose text is the reply.
    // Letting sob do the escaping would hide outputXML as well and ask for one more decoding step.
    return [=](const QString& r) {
        return sob(QString::fromLatin1(operacao), QStringLiteral("return"),
                   QStringLiteral("<outputXML>") + r.toHtmlEscaped() + QStringLiteral("</outputXML>"), false);
    };
}

// fintelISS's own calls: header and message escaped in "web:cabecalho" and "web:xml".
#define KIV_CORPO_FINTEL(operacao)                                                                            \
    "<web:" operacao "><web:cabecalho>%2</web:cabecalho><web:xml>%1</web:xml></web:" operacao ">"

const QString kCredenciaisBW = QStringLiteral("<Credenciais><UserName>usuario.oficina</UserName><Password>"
                                              "S3nh@&lt;Secreta&gt;&amp;</Password></Credenciais>");

// fintelISS 2.00 and 2.02: its own calls, the reply escaped in the operation's result.
Cidade2 fintelIss(const char* nome, const char* classe, const QString& extra, const QString& ns, QStringList assinados)
{
    // Makes the part that the three calls share: the service, and a reply under the operation's
    // Response and Result elements. SOAPAction and body stay empty and are filled after the row is
    // built, because the body macro pastes string literals together and cannot take a run-time
    // name.
    const auto chamada = [](const char* servico, const char* operacao) {
        const QString op = QString::fromLatin1(operacao);
        // The inner function keeps its own copy of the operation name. The parameter and the local
        // would be gone by the time a test calls it. For CancelarNfse the reply ends up escaped in
        // CancelarNfseResult under CancelarNfseResponse.
        return Chamada{servico, "", "",
                       [op](const QString& r) { return sob(op + QStringLiteral("Response"), op + QStringLiteral("Result"), r); }};
    };
    // The header says 2.02 for both generations; only its namespace follows the argument, and the
    // messages use the same one. A row for 2.00 thus still expects versaoDados 2.02. The list of
    // signed elements is taken by value and moved in, since it is not needed again.
    Cidade2 c{{.nome = nome,
               .provedor = "fintelISS",
               .classe = classe,
               .extra = extra,
               .envelope = {QStringLiteral("xmlns:web=\"http://nfse.abrasf.org.br\"")},
               .cabecalho = QStringLiteral("<cabecalho versao=\"2.02\" xmlns=\"%1\"><versaoDados>2.02</versaoDados></cabecalho>")
                                .arg(ns),
               .nsMensagens = ns,
               .emitir = chamada("RecepcionarSincrono", "RecepcionarLoteRpsSincrono"),
               .consultarRps = chamada("ConsultarNFSeRps", "ConsultarNfsePorRps"),
               .cancelar = chamada("CancelarNFSe", "CancelarNfse"),
               .assinados = std::move(assinados)}};
    c.c.emitir.acao = "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono";
    c.c.emitir.corpo = KIV_CORPO_FINTEL("RecepcionarLoteRpsSincrono");
    c.c.consultarRps.acao = "http://nfse.abrasf.org.br/ConsultarNfsePorRps";
    c.c.consultarRps.corpo = KIV_CORPO_FINTEL("ConsultarNfsePorRps");
    c.c.cancelar.acao = "http://nfse.abrasf.org.br/CancelarNfse";
    c.c.cancelar.corpo = KIV_CORPO_FINTEL("CancelarNfse");
    return c;
}

// DSF 2.00 and 2.03: the bare message in the service's operation, no header and no SOAPAction, the messages
// in no namespace.
Cidade2 dsf(const char* nome, const char* classe, QStringList assinados)
{
    // Two differences from the fintelISS helper matter: the child name is empty and the reply is
    // not escaped. The ABRASF reply is therefore a real child of the Response element, and there
    // is no Result level in between.
    const auto chamada = [](const char* servico, const char* operacao) {
        const QString op = QString::fromLatin1(operacao);
        return Chamada{servico, "", "",
                       [op](const QString& r) { return sob(op + QStringLiteral("Response"), {}, r, false); }};
    };
    // The version setting is cut out of the row's name: the last three characters of "DSF203" are
    // "203", and a point after the first gives "2.03". A row added through this helper must have a
    // name that ends in three version digits, or the component is configured with a meaningless
    // version.
    Cidade2 c{{.nome = nome,
               .provedor = "DSF",
               .classe = classe,
               .extra = QStringLiteral("Versao=") + QString::fromLatin1(nome).right(3).insert(1, QLatin1Char('.')),
               .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
               .forma = F::Marcacao,
               .emitir = chamada("RecepcionarSincrono", "RecepcionarLoteRpsSincrono"),
               .consultarRps = chamada("ConsultarNFSeRps", "ConsultarNfsePorRps"),
               .cancelar = chamada("CancelarNFSe", "CancelarNfse"),
               .assinados = std::move(assinados)}};
    // Only %1 appears because these calls carry no header; the message stands in the operation as
    // markup, in line with the form set in the row. The three bodies share the nfse prefix
    // declared in the envelope, so the prefix in both places has to change together.
    c.c.emitir.corpo = "<nfse:RecepcionarLoteRpsSincrono>%1</nfse:RecepcionarLoteRpsSincrono>";
    c.c.consultarRps.corpo = "<nfse:ConsultarNfsePorRps>%1</nfse:ConsultarNfsePorRps>";
    c.c.cancelar.corpo = "<nfse:CancelarNfse>%1</nfse:CancelarNfse>";
    return c;
}

// GoogleTest looks this function up by the type's namespace when it prints a parameter. With it a
// failure shows the city's name; without it the report would be a dump of the structure's bytes.
// It has to stay in the same namespace as Cidade2 to be found.
void PrintTo(const Cidade2& c, std::ostream* os) { *os << c.c.nome; }

// One row for each city and generation. A call is given as service, SOAPAction, body template and
// the function that wraps the reply; a fifth value replaces the standard inner reply where a city
// answers in a form of its own. In a body %1 is the message and %2 the header. The tests with a
// parameter run on each row, and CasosAbrasf2 finds rows by nome, so a new city needs a name no
// other row has.
const Cidade2 kCidades[] = {
    {{.nome = "ABase",
      .provedor = "ABase",
      .classe = "TZUDaNFSeProviderABase201",
      .forma = F::Texto,
      .cabecalho = cabecalho("2.01", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"Recepcionar", "http://nfse.abrasf.org.br/RecepcionarLoteRps",
                 "<nfs:RecepcionarLoteRps xmlns:nfs=\"http://nfse.abrasf.org.br\"><nfs:nfseCabecMsg>%2</nfs:nfseCabecMsg>"
                 "<nfs:nfseDadosMsg>%1</nfs:nfseDadosMsg></nfs:RecepcionarLoteRps>",
                 sobRetorno("RecepcionarLoteRpsResponse", "RecepcionarLoteRpsResult")},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultaNfseRps",
                       "<nfs:ConsultaNfseRps xmlns:nfs=\"http://nfse.abrasf.org.br\"><nfs:nfseCabecMsg>%2</nfs:nfseCabecMsg>"
                       "<nfs:nfseDadosMsg>%1</nfs:nfseDadosMsg></nfs:ConsultaNfseRps>",
                       sobRetorno("ConsultaNfseRpsResponse", "ConsultaNfseRpsResult"),
                       // the NFS-e straight under the root, its RPS identification in InfNfse
                       QStringLiteral("<ConsultarNfseRpsResposta>%1</ConsultarNfseRpsResposta>")
                           .arg(compNfseRpsNaInf(QStringLiteral("301"), QStringLiteral("7")))},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelaNfse",
                   "<nfs:CancelaNfse xmlns:nfs=\"http://nfse.abrasf.org.br\"><nfs:nfseCabecMsg>%2</nfs:nfseCabecMsg>"
                   "<nfs:nfseDadosMsg>%1</nfs:nfseDadosMsg></nfs:CancelaNfse>",
                   sobRetorno("CancelaNfseResponse", "CancelaNfseResult")},
      .assinados = {"Rps", "EnviarLoteRpsEnvio", "Pedido"}},
     TmodoEnvio::meLoteAssincrono},
    {{.nome = "Asten",
      .provedor = "Asten",
      .classe = "TZUDaNFSeProviderAsten202",
      .cabecalho = cabecalho("2.02", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
                 "<nfse:RecepcionarLoteRpsSincrono xmlns:nfse=\"http://nfse.abrasf.org.br/\"><parameters><nfseCabecMsg>%2"
                 "</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></parameters></nfse:RecepcionarLoteRpsSincrono>",
                 [](const QString& r) {
                     // The result has three levels: the Response element, "return", and an
                     // outputXML whose text is the escaped reply. The false at the end keeps sob
                     // from escaping the outputXML tags too. It is the shape emReturn produces,
                     // written out for each of this row's calls.
                     return sob(QStringLiteral("RecepcionarLoteRpsSincronoResponse"), QStringLiteral("return"),
                                QStringLiteral("<outputXML>") + r.toHtmlEscaped() + QStringLiteral("</outputXML>"), false);
                 }},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       "<nfse:ConsultarNfsePorRps xmlns:nfse=\"http://nfse.abrasf.org.br/\"><parameters><nfseCabecMsg>%2"
                       "</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></parameters></nfse:ConsultarNfsePorRps>",
                       [](const QString& r) {
                           return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("return"),
                                      QStringLiteral("<outputXML>") + r.toHtmlEscaped() + QStringLiteral("</outputXML>"), false);
                       }},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse",
                   "<nfse:CancelarNfse xmlns:nfse=\"http://nfse.abrasf.org.br/\"><parameters><nfseCabecMsg>%2"
                   "</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></parameters></nfse:CancelarNfse>",
                   [](const QString& r) {
                       return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("return"),
                                  QStringLiteral("<outputXML>") + r.toHtmlEscaped() + QStringLiteral("</outputXML>"), false);
                   }},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "Actcon201",
      .provedor = "Actcon",
      .classe = "TZUDaNFSeProviderActcon201",
      .extra = QStringLiteral("Versao=2.01\nHomNameSpace=urn:actcon:homologacao\nHomSoapAction=urn:actcon:acao:\n"
                              "HomXMLNameSpace=http://www.abrasf.org.br/nfse.xsd\nProNameSpace=urn:actcon:producao\n"
                              "ProSoapAction=urn:actcon:acao-producao:\nProXMLNameSpace=urn:actcon:xml-producao"),
      .cabecalho = cabecalho("1.00", "http://www.abrasf.org.br/nfse.xsd", "2.01"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"Recepcionar", "urn:actcon:acao:RecepcionarLoteRps",
                 "<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"urn:actcon:homologacao\"><nfseCabecMsg>%2</nfseCabecMsg>"
                 "<nfseDadosMsg>%1</nfseDadosMsg></nfse:RecepcionarLoteRpsRequest>",
                 sobRetorno("RecepcionarLoteRpsResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "urn:actcon:acao:ConsultarNfsePorRps",
                       "<nfse:ConsultarNfsePorRpsRequest xmlns:nfse=\"urn:actcon:homologacao\"><nfseCabecMsg>%2"
                       "</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></nfse:ConsultarNfsePorRpsRequest>",
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "urn:actcon:acao:CancelarNfse",
                   "<nfse:CancelarNfseRequest xmlns:nfse=\"urn:actcon:homologacao\"><nfseCabecMsg>%2</nfseCabecMsg>"
                   "<nfseDadosMsg>%1</nfseDadosMsg></nfse:CancelarNfseRequest>",
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"EnviarLoteRpsEnvio", "Pedido"}},
     TmodoEnvio::meLoteAssincrono},
    {{.nome = "Actcon202",
      .provedor = "Actcon",
      .classe = "TZUDaNFSeProviderActcon202",
      .extra = QStringLiteral("Versao=2.02\nHomNameSpace=urn:actcon:homologacao\nHomSoapAction=urn:actcon:acao:\n"
                              "HomXMLNameSpace=http://www.abrasf.org.br/nfse.xsd"),
      .cabecalho = cabecalho("1.00", "http://www.abrasf.org.br/nfse.xsd", "2.02"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "urn:actcon:acao:RecepcionarLoteRpsSincrono",
                 "<nfse:RecepcionarLoteRpsSincronoRequest xmlns:nfse=\"urn:actcon:homologacao\"><nfseCabecMsg>%2"
                 "</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></nfse:RecepcionarLoteRpsSincronoRequest>",
                 sobRetorno("RecepcionarLoteRpsSincronoResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "urn:actcon:acao:ConsultarNfsePorRps",
                       "<nfse:ConsultarNfsePorRpsRequest xmlns:nfse=\"urn:actcon:homologacao\"><nfseCabecMsg>%2"
                       "</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></nfse:ConsultarNfsePorRpsRequest>",
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "urn:actcon:acao:CancelarNfse",
                   "<nfse:CancelarNfseRequest xmlns:nfse=\"urn:actcon:homologacao\"><nfseCabecMsg>%2</nfseCabecMsg>"
                   "<nfseDadosMsg>%1</nfseDadosMsg></nfse:CancelarNfseRequest>",
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "Adm",
      .provedor = "Adm",
      .classe = "TZUDaNFSeProviderAdm201",
      .extra = QStringLiteral("HomNameSpace=urn:adm:servico"),
      .cabecalho = cabecalho("1.00", "http://www.abrasf.org.br/manual/nfse_v201.xsd", "2.01"),
      .nsMensagens = QStringLiteral("http://www.abrasf.org.br/manual/nfse_v201.xsd"),
      .emitir = {"Recepcionar", "",
                 "<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"urn:adm:servico\"><nfseCabecMsg>%2</nfseCabecMsg>"
                 "<nfseDadosMsg>%1</nfseDadosMsg></nfse:RecepcionarLoteRpsRequest>",
                 sobRetorno("RecepcionarLoteRpsResponse", "RecepcionarLoteRpsResult")},
      .consultarRps = {"ConsultarNFSeRps", "",
                       "<nfse:ConsultarNfseRpsRequest xmlns:nfse=\"urn:adm:servico\"><nfseCabecMsg>%2</nfseCabecMsg>"
                       "<nfseDadosMsg>%1</nfseDadosMsg></nfse:ConsultarNfseRpsRequest>",
                       [](const QString& r) {
                           // Three spellings meet in this one reply: the Response element says
                           // NfseRps, the Result element inside it NfsePorRps, and the ABRASF root
                           // is renamed to the PorRps form as well. The renaming comes first
                           // because comRaiz needs readable XML; after sob the text is escaped and
                           // has no root to parse.
                           return sob(QStringLiteral("ConsultarNfseRpsResponse"), QStringLiteral("ConsultarNfsePorRpsResult"),
                                      comRaiz(r, QStringLiteral("ConsultarNfsePorRpsResposta")));
                       }},
      .cancelar = {"CancelarNFSe", "",
                   "<nfse:CancelarNfseRequest xmlns:nfse=\"urn:adm:servico\"><nfseCabecMsg>%2</nfseCabecMsg>"
                   "<nfseDadosMsg>%1</nfseDadosMsg></nfse:CancelarNfseRequest>",
                   sobRetorno("CancelarNfseResponse", "CancelarNfseResult")},
      .assinados = {"Rps", "EnviarLoteRpsEnvio", "Pedido"}},
     TmodoEnvio::meLoteAssincrono},
    {{.nome = "ADPM",
      .provedor = "ADPM",
      .classe = "TZUDaNFSeProviderADPM203",
      .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
      .cabecalho = cabecalho("2.03", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
                 KIV_CORPO_ABRASF("nfse:RecepcionarLoteRpsSincronoRequest"),
                 sobRetorno("RecepcionarLoteRpsSincronoResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       KIV_CORPO_ABRASF("nfse:ConsultarNfsePorRpsRequest"),
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse", KIV_CORPO_ABRASF("nfse:CancelarNfseRequest"),
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"Rps", "Pedido"}}},
    {{.nome = "AEG",
      .provedor = "AEG",
      .classe = "TZUDaNFSeProviderAEG202",
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "urn:uWSPortalInteg-IWSPortalInteg#RecepcionarLoteRpsSincrono",
                 "<urn:RecepcionarLoteRpsSincrono xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"><nfseDadosMsg>%1"
                 "</nfseDadosMsg></urn:RecepcionarLoteRpsSincrono>",
                 [](const QString& r) {
                     // Whatever root the reply had, the client receives DocumentElement. That
                     // holds for the refusal below too, whose root "R" is only a placeholder for
                     // comRaiz to replace. Since the root name says nothing here about the
                     // operation, the kind of reply has to be told from what is inside.
                     return sob(QStringLiteral("RecepcionarLoteRpsSincronoResponse"), QStringLiteral("return"),
                                comRaiz(r, QStringLiteral("DocumentElement")));
                 }},
      .consultarRps = {"ConsultarNFSeRps", "urn:uWSPortalInteg-IWSPortalInteg#ConsultarNfsePorRps",
                       "<urn:ConsultarNfsePorRps xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"><nfseDadosMsg>%1"
                       "</nfseDadosMsg></urn:ConsultarNfsePorRps>",
                       [](const QString& r) {
                           return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("return"),
                                      comRaiz(r, QStringLiteral("DocumentElement")));
                       }},
      .cancelar = {"CancelarNFSe", "urn:uWSPortalInteg-IWSPortalInteg#CancelarNfse",
                   "<urn:CancelarNfse xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"><nfseDadosMsg>%1</nfseDadosMsg>"
                   "</urn:CancelarNfse>",
                   [](const QString& r) {
                       return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("return"),
                                  comRaiz(r, QStringLiteral("DocumentElement")));
                   }}},
     TmodoEnvio::meLoteSincrono,
     [](const QString&, const QString&) {
         // Both arguments are ignored, as this refusal has neither the ABRASF root nor a
         // namespace. Its fields are ResultadoCodigo and ResultadoErro, with the same codes and
         // texts as respostaRecusa, so the common checks apply. There is no field for a
         // correction, which is why the row closes with an empty expected correction.
         return QStringLiteral("<R><Resultado><ResultadoCodigo>E10</ResultadoCodigo><ResultadoErro>RPS &amp; lote "
                               "recusados</ResultadoErro></Resultado><Resultado><ResultadoCodigo>E11</ResultadoCodigo>"
                               "<ResultadoErro>Outro motivo</ResultadoErro></Resultado></R>");
     },
     {QStringLiteral("E10"), QStringLiteral("E11")},
     QString()},
    {{.nome = "Agape",
      .provedor = "Agape",
      .classe = "TZUDaNFSeProviderAgape200",
      .envelope = {QStringLiteral("xmlns:web=\"http://nfse.abrasf.org.br/\"")},
      .forma = F::Marcacao,
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "", "<web:EnviarLoteRpsSincrono>%1</web:EnviarLoteRpsSincrono>",
                 sobRetorno("EnviarLoteRpsSincronoResponse", "return")},
      .consultarRps = {"ConsultarNFSeRps", "", "<web:ConsultarNfsePorRps>%1</web:ConsultarNfsePorRps>",
                       sobRetorno("ConsultarNfsePorRpsResponse", "return")},
      .cancelar = {"CancelarNFSe", "", "<web:CancelarNfse>%1</web:CancelarNfse>",
                   sobRetorno("CancelarNfseResponse", "return")},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "BWSistemas",
      .provedor = "BWSistemas",
      .classe = "TZUDaNFSeProviderBWSistemas200",
      .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
      .forma = F::Marcacao,
      .nsMensagens = kNsAbrasf,
      .emitir = {"GerarNFSe", "/GerarNfse", "%1", [](const QString& r) { return r; }},
      .consultarRps = {"ConsultarNFSeRps", "/ConsultarNfsePorRps",
                       "<Credenciais><UserName>usuario.oficina</UserName><Password>S3nh@&lt;Secreta&gt;&amp;</Password>"
                       "</Credenciais><ConsultarNfseRpsEnvio>%1</ConsultarNfseRpsEnvio>",
                       [](const QString& r) { return r; }},
      .cancelar = {"CancelarNFSe", "/CancelarNfse",
                   "<CancelarNfseEnvio><Credenciais><UserName>usuario.oficina</UserName><Password>S3nh@&lt;Secreta&gt;"
                   "&amp;</Password></Credenciais>%1</CancelarNfseEnvio>",
                   [](const QString& r) { return r; }}},
     TmodoEnvio::meUnitario},
    {{.nome = "DeISS",
      .provedor = "DeISS",
      .classe = "TZUDaNFSeProviderDeISS203",
      .extra = QStringLiteral("HomNameSpace=urn:deiss:homologacao\nHomSoapAction=urn:deiss:acao/"),
      .envelope = {QStringLiteral("xmlns:tns=\"urn:deiss:homologacao\"")},
      .cabecalho = cabecalho("2.03", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "urn:deiss:acao/RecepcionarLoteRpsSincrono",
                 KIV_CORPO_ABRASF("tns:RecepcionarLoteRpsSincronoRequest"),
                 sobRetorno("RecepcionarLoteRpsSincronoResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "urn:deiss:acao/ConsultarNfsePorRps",
                       KIV_CORPO_ABRASF("tns:ConsultarNfsePorRpsRequest"),
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "urn:deiss:acao/CancelarNfse", KIV_CORPO_ABRASF("tns:CancelarNfseRequest"),
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "Desenvolve",
      .provedor = "Desenvolve",
      .classe = "TZUDaNFSeProviderDesenvolve203",
      .envelope = {QStringLiteral("xmlns:tns=\"http://nfse.abrasf.org.br\"")},
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "",
                 "<tns:enviarLoteRpsSincronoEnvio><xml>%1</xml></tns:enviarLoteRpsSincronoEnvio>",
                 sobRetorno("enviarLoteRpsSincronoEnvioResponse", "return")},
      .consultarRps = {"ConsultarNFSeRps", "", "<tns:consultarNfseRpsEnvio><xml>%1</xml></tns:consultarNfseRpsEnvio>",
                       sobRetorno("consultarNfseRpsEnvioResponse", "return")},
      .cancelar = {"CancelarNFSe", "", "<tns:cancelarNfseEnvio><xml>%1</xml></tns:cancelarNfseEnvio>",
                   sobRetorno("cancelarNfseEnvioResponse", "return")},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido", "ConsultarNfseRpsEnvio"}}},
    {{.nome = "Digifred",
      .provedor = "Digifred",
      .classe = "TZUDaNFSeProviderDigifred200",
      .envelope = {QStringLiteral("xmlns:ns2=\"http://nfse.abrasf.org.br\"")},
      .cabecalho = cabecalho("2.00", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
                 KIV_CORPO_ABRASF("ns2:RecepcionarLoteRpsSincronoRequest"),
                 sobRetorno("RecepcionarLoteRpsSincronoResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       KIV_CORPO_ABRASF("ns2:ConsultarNfsePorRpsRequest"),
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse", KIV_CORPO_ABRASF("ns2:CancelarNfseRequest"),
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "Etherium203",
      .provedor = "Etherium",
      .classe = "TZUDaNFSeProviderEtherium203",
      .extra = QStringLiteral("Versao=2.03"),
      .envelope = {QStringLiteral("xmlns=\"http://tempuri.org/\"")},
      .cabecalho = cabecalho("2.03", "http://tempuri.org/"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "http://tempuri.org/RecepcionarLoteRpsSincrono",
                 KIV_CORPO_ABRASF("RecepcionarLoteRpsSincrono"),
                 [](const QString& r) {
                     // Applied from the inside out: the synchronous root is renamed to the one of
                     // the asynchronous reply, then the dates are put month first, then all is
                     // escaped under the Result element. A DataRecebimento of 2025-03-05T10:00:00
                     // leaves here as 03/05/2025 10:00:00. Renaming must come before escaping,
                     // because comRaiz parses the text.
                     return sob(QStringLiteral("RecepcionarLoteRpsSincronoResponse"),
                                QStringLiteral("RecepcionarLoteRpsSincronoResult"),
                                datasEm(comRaiz(r, QStringLiteral("EnviarLoteRpsResposta")), true));
                 }},
      .consultarRps = {"ConsultarNFSeRps", "http://tempuri.org/ConsultarNfsePorRps", KIV_CORPO_ABRASF("ConsultarNfsePorRps"),
                       [](const QString& r) {
                           // The query keeps its usual root; only its dates change. The refusal
                           // and the empty root pass through this same kind of wrapper, and a text
                           // without dates comes out of datasEm as it went in.
                           return sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("ConsultarNfsePorRpsResult"),
                                      datasEm(r, true));
                       }},
      .cancelar = {"CancelarNFSe", "http://tempuri.org/CancelarNfse", KIV_CORPO_ABRASF("CancelarNfse"),
                   [](const QString& r) {
                       // The DataHora of the confirmation, 2025-03-06T08:00:00, goes out as
                       // 03/06/2025 08:00:00. The cancellation test then requires a valid date, so
                       // a reader that knew only the ISO form would fail on this row.
                       return sob(QStringLiteral("CancelarNfseResponse"), QStringLiteral("CancelarNfseResult"),
                                  datasEm(r, true));
                   }},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "Etherium204",
      .provedor = "Etherium",
      .classe = "TZUDaNFSeProviderEtherium204",
      .extra = QStringLiteral("Versao=2.04\nHomNameSpace=urn:etherium:homologacao"),
      .envelope = {QStringLiteral("xmlns:ws=\"urn:etherium:homologacao\"")},
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "urn:etherium:homologacao#RecepcionarLoteRpsSincrono",
                 "<ws:RecepcionarLoteRpsSincrono><xml>%1</xml></ws:RecepcionarLoteRpsSincrono>",
                 sobRetorno("RecepcionarLoteRpsSincronoResponse", "RecepcionarLoteRpsSincronoResult")},
      .consultarRps = {"ConsultarNFSeRps", "urn:etherium:homologacao#ConsultarNfsePorRps",
                       "<ws:ConsultarNfsePorRps><xml>%1</xml></ws:ConsultarNfsePorRps>",
                       sobRetorno("ConsultarNfsePorRpsResponse", "ConsultarNfsePorRpsResult")},
      .cancelar = {"CancelarNFSe", "urn:etherium:homologacao#CancelarNfse",
                   "<ws:CancelarNfse><xml>%1</xml></ws:CancelarNfse>", sobRetorno("CancelarNfseResponse", "CancelarNfseResult")},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "eReceita",
      .provedor = "eReceita",
      .classe = "TZUDaNFSeProvidereReceita202",
      .extra = QStringLiteral("HomNameSpace=urn:ereceita:homologacao\nHomSoapAction=http://ereceita.homologacao/"),
      .envelope = {QStringLiteral("xmlns:nfs=\"urn:ereceita:homologacao\"")},
      .cabecalho = cabecalho("2.02", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "http://ereceita.homologacao/RecepcionarLoteRpsSincrono",
                 "<nfs:RecepcionarLoteRpsSincronoRequest><nfs:nfseCabecMsg>%2</nfs:nfseCabecMsg><nfs:nfseDadosMsg>%1"
                 "</nfs:nfseDadosMsg></nfs:RecepcionarLoteRpsSincronoRequest>",
                 sobRetorno("RecepcionarLoteRpsSincronoResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "http://ereceita.homologacao/ConsultarNfsePorRps",
                       "<nfs:ConsultarNfsePorRpsRequest><nfs:nfseCabecMsg>%2</nfs:nfseCabecMsg><nfs:nfseDadosMsg>%1"
                       "</nfs:nfseDadosMsg></nfs:ConsultarNfsePorRpsRequest>",
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "http://ereceita.homologacao/CancelarNfse",
                   "<nfs:CancelarNfseRequest><nfs:nfseCabecMsg>%2</nfs:nfseCabecMsg><nfs:nfseDadosMsg>%1"
                   "</nfs:nfseDadosMsg></nfs:CancelarNfseRequest>",
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "Fisco",
      .provedor = "Fisco",
      .classe = "TZUDaNFSeProviderFisco203",
      .extra = QStringLiteral("HomNameSpace=https://fisco.exemplo"),
      .envelope = {QStringLiteral("xmlns:nfse=\"https://fisco.exemplo/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx\"")},
      .contentType = QStringLiteral("application/soap+xml"),
      .transporte = Transporte::Soap12,
      .forma = F::CData,
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono",
                 "https://fisco.exemplo/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx/recepcionarLoteRpsSincrono",
                 "<nfse:recepcionarLoteRpsSincrono><nfse:xml>%1</nfse:xml></nfse:recepcionarLoteRpsSincrono>",
                 [](const QString& r) {
                     // The false chooses the day first, the opposite of Etherium: 2025-03-05 is
                     // written 05/03/2025. Both readings of such a text are valid dates, so a
                     // mix-up between the two cities would give 3 May in place of 5 March without
                     // any error. FiscoEEtheriumDatasEmOutraForma compares the date itself for
                     // that reason.
                     return sob(QStringLiteral("recepcionarLoteRpsSincronoResponse"),
                                QStringLiteral("recepcionarLoteRpsSincronoResult"),
                                datasEm(comRaiz(r, QStringLiteral("EnviarLoteRpsResposta")), false));
                 }},
      .consultarRps = {"ConsultarNFSeRps",
                       "https://fisco.exemplo/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx/consultarNfsePorRps",
                       "<nfse:consultarNfsePorRps><nfse:xml>%1</nfse:xml></nfse:consultarNfsePorRps>",
                       [](const QString& r) {
                           // Only the dates are rewritten here; root and namespace stay those of
                           // respostaRps. The operation names in this row begin in lower case, in
                           // the request body as well as in the Response and Result elements.
                           return sob(QStringLiteral("consultarNfsePorRpsResponse"), QStringLiteral("consultarNfsePorRpsResult"),
                                      datasEm(r, false));
                       }},
      .cancelar = {"CancelarNFSe", "https://fisco.exemplo/wsnfseabrasf/ServicosNFSEAbrasfHomologacao.asmx/cancelarNfse",
                   "<nfse:cancelarNfse><nfse:xml>%1</nfse:xml></nfse:cancelarNfse>",
                   [](const QString& r) {
                       return sob(QStringLiteral("cancelarNfseResponse"), QStringLiteral("cancelarNfseResult"),
                                  datasEm(r, false));
                   }}}},
    {{.nome = "Futurize",
      .provedor = "Futurize",
      .classe = "TZUDaNFSeProviderFuturize202",
      .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
      .cabecalho = cabecalho("2.02", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"GerarNFSe", "http://nfse.abrasf.org.br/GerarNfse", KIV_CORPO_ABRASF("nfse:GerarNfseRequest"),
                 sobRetorno("GerarNfseResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       KIV_CORPO_ABRASF("nfse:ConsultarNfsePorRpsRequest"),
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse", KIV_CORPO_ABRASF("nfse:CancelarNfseRequest"),
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"Rps", "Pedido"}},
     TmodoEnvio::meUnitario},
    {{.nome = "GestaoISS",
      .provedor = "GestaoISS",
      .classe = "TZUDaNFSeProviderGestaoISS202",
      .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
      .cabecalho = cabecalho("2.02", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
                 KIV_CORPO_ABRASF("nfse:RecepcionarLoteRpsSincronoRequest"),
                 sobRetorno("RecepcionarLoteRpsSincronoResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       KIV_CORPO_ABRASF("nfse:ConsultarNfsePorRpsRequest"),
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse", KIV_CORPO_ABRASF("nfse:CancelarNfseRequest"),
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "Fiorilli",
      .provedor = "Fiorilli",
      .classe = "TZUDaNFSeProviderFiorilli200",
      .envelope = {QStringLiteral("xmlns:ws=\"http://nfse.abrasf.org.br\"")},
      .forma = F::Marcacao,
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "recepcionarLoteRpsSincrono",
                 "<ws:recepcionarLoteRpsSincrono>%1<username>usuario.oficina</username><password>S3nh@&lt;Secreta&gt;"
                 "&amp;</password></ws:recepcionarLoteRpsSincrono>",
                 sobRetorno("recepcionarLoteRpsSincronoResponse", "", false)},
      .consultarRps = {"ConsultarNFSeRps", "consultarNfsePorRps",
                       "<ws:consultarNfsePorRps>%1<username>usuario.oficina</username><password>S3nh@&lt;Secreta&gt;"
                       "&amp;</password></ws:consultarNfsePorRps>",
                       sobRetorno("consultarNfsePorRpsResponse", "", false)},
      .cancelar = {"CancelarNFSe", "cancelarNfse",
                   "<ws:cancelarNfse>%1<username>usuario.oficina</username><password>S3nh@&lt;Secreta&gt;&amp;</password>"
                   "</ws:cancelarNfse>",
                   sobRetorno("cancelarNfseResponse", "", false)},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    fintelIss("fintelISS200", "TZUDaNFSeProviderfintelISS200", QStringLiteral("Versao=2.00"), kNsAbrasf,
              {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}),
    fintelIss("fintelISS202", "TZUDaNFSeProviderfintelISS202",
              QStringLiteral("Versao=2.02\nProXMLNameSpace=urn:fintel:nfse"), QStringLiteral("urn:fintel:nfse"),
              {"EnviarLoteRpsSincronoEnvio", "Pedido"}),
    {{.nome = "fintelISS204",
      .provedor = "fintelISS",
      .classe = "TZUDaNFSeProviderfintelISS204",
      .extra = QStringLiteral("Versao=2.04"),
      .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
      .cabecalho = cabecalho("2.04", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono",
                 KIV_CORPO_ABRASF("nfse:RecepcionarLoteRpsSincrono"),
                 sobRetorno("RecepcionarLoteRpsSincronoResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       KIV_CORPO_ABRASF("nfse:ConsultarNfsePorRps"), sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse", KIV_CORPO_ABRASF("nfse:CancelarNfse"),
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    {{.nome = "Coplan",
      .provedor = "Coplan",
      .classe = "TZUDaNFSeProviderCoplan201",
      .envelope = {QStringLiteral("xmlns:trib=\"Tributario\""), QStringLiteral("xmlns:trib1=\"TributarioGx16New\"")},
      .forma = F::CData,
      .cabecalho = cabecalho("2.01", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO",
                 KIV_CORPO_COPLAN("RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincronorequest"),
                 emCData("Recepcionarloterpssincronoresponse")},
      .consultarRps = {"ConsultarNFSeRps", "Tributarioaction/ANFSE_WEB_SERVICE.CONSULTARNFSEPORRPS",
                       KIV_CORPO_COPLAN("CONSULTARNFSEPORRPS", "Consultarnfseporrpsrequest"),
                       emCData("Consultarnfseporrpsresponse")},
      .cancelar = {"CancelarNFSe", "Tributarioaction/ANFSE_WEB_SERVICE.CANCELARNFSE",
                   KIV_CORPO_COPLAN("CANCELARNFSE", "Cancelarnfserequest"), emCData("Cancelarnfseresponse")},
      .assinados = {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido"}}},
    dsf("DSF200", "TZUDaNFSeProviderDSF200", {"Rps", "EnviarLoteRpsSincronoEnvio"}),
    dsf("DSF203", "TZUDaNFSeProviderDSF203", {"Rps", "EnviarLoteRpsSincronoEnvio", "Pedido", "ConsultarNfseRpsEnvio"}),
    {{.nome = "Citta",
      .provedor = "Citta",
      .classe = "TZUDaNFSeProviderCitta203",
      .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
      .forma = F::Marcacao,
      .nsMensagens = kNsAbrasf,
      .emitir = {"RecepcionarSincrono", "http://nfse.abrasf.org.br/RecepcionarLoteRpsSincrono", "%1",
                 [](const QString& r) { return r; }},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps", "%1",
                       [](const QString& r) { return r; }},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse", "%1", [](const QString& r) { return r; }}}},
    {{.nome = "Giss",
      .provedor = "Giss",
      .classe = "TZUDaNFSeProviderGiss204",
      .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
      .cabecalho = cabecalho("2.04", "http://www.giss.com.br/cabecalho-v2_04.xsd"),
      .nsMensagens = QStringLiteral("http://www.giss.com.br/tipos-v2_04.xsd"),
      .emitir = {"Recepcionar", "http://nfse.abrasf.org.br/RecepcionarLoteRps",
                 KIV_CORPO_ABRASF("nfse:RecepcionarLoteRpsRequest"), sobRetorno("RecepcionarLoteRpsResponse", "outputXML")},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       KIV_CORPO_ABRASF("nfse:ConsultarNfsePorRpsRequest"),
                       sobRetorno("ConsultarNfsePorRpsResponse", "outputXML")},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse", KIV_CORPO_ABRASF("nfse:CancelarNfseRequest"),
                   sobRetorno("CancelarNfseResponse", "outputXML")},
      .assinados = {"Rps", "EnviarLoteRpsEnvio", "Pedido", "ConsultarNfseRpsEnvio"}},
     TmodoEnvio::meLoteAssincrono},
    {{.nome = "EloTech",
      .provedor = "EloTech",
      .classe = "TZUDaNFSeProviderEloTech203",
      .envelope = {QStringLiteral("xmlns:nfse=\"http://shad.elotech.com.br/schemas/iss/nfse_v2_03.xsd\"")},
      .forma = F::Marcacao,
      .nsMensagens = QStringLiteral("http://shad.elotech.com.br/schemas/iss/nfse_v2_03.xsd"),
      .emitir = {"RecepcionarSincrono", "", "%1", [](const QString& r) { return r; }},
      .consultarRps = {"ConsultarNFSeRps", "", "%1", [](const QString& r) { return r; }},
      .cancelar = {"CancelarNFSe", "", "%1", [](const QString& r) { return r; },
                   // its own cancellation reply
                   QStringLiteral("<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento><ConfirmacaoCancelamento>"
                                  "<Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>301</Numero><CpfCnpj><Cpf>"
                                  "12345678909</Cpf></CpfCnpj><InscricaoMunicipal>123456</InscricaoMunicipal>"
                                  "<CodigoMunicipio>3106200</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
                                  "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2025-03-06T08:00:00"
                                  "</DataHora></ConfirmacaoCancelamento></NfseCancelamento></tcRetCancelamento>"
                                  "</CancelarNfseResposta>")}}},
    {{.nome = "DataSmart",
      .provedor = "DataSmart",
      .classe = "TZUDaNFSeProviderDataSmart202",
      .envelope = {QStringLiteral("xmlns:dat=\"http://nfse.abrasf.org.br/\""),
                   QStringLiteral("xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\"")},
      .cabecalho = cabecalho("2.02", "http://www.abrasf.org.br/nfse.xsd"),
      .nsMensagens = kNsAbrasf,
      .emitir = {"GerarNFSe", "http://nfse.abrasf.org.br/GerarNfse", KIV_CORPO_DATASMART("GerarNfse", "GerarNfseEnvio"),
                 emReturn("GerarNfseResponse"),
                 // the NFS-e straight under the root
                 QStringLiteral("<GerarNfseResposta>%1</GerarNfseResposta>")
                     .arg(compNfse2(QStringLiteral("301"), QStringLiteral("7")))},
      .consultarRps = {"ConsultarNFSeRps", "http://nfse.abrasf.org.br/ConsultarNfsePorRps",
                       KIV_CORPO_DATASMART("ConsultarNfsePorRps", "ConsultarNfsePorRpsEnvio"),
                       emReturn("ConsultarNfsePorRpsResponse"),
                       QStringLiteral("<retorno>%1</retorno>").arg(compNfse2(QStringLiteral("301"), QStringLiteral("7")))},
      .cancelar = {"CancelarNFSe", "http://nfse.abrasf.org.br/CancelarNfse",
                   KIV_CORPO_DATASMART("CancelarNfse", "CancelarNfseEnvio"), emReturn("CancelarNfseResponse"),
                   QStringLiteral("<retorno><cancelarNfseResponse>%1</cancelarNfseResponse></retorno>")
                       .arg(respostaCancelamento(kNsAbrasf))}},
     TmodoEnvio::meUnitario,
     // the town's messages inside its own response element
     [](const QString& raiz, const QString& ns) {
         // The ABRASF refusal is built as usual, with the root and namespace it was asked for, and
         // then put two levels deeper. The reader has to look below gerarNfseResponse to find the
         // list. The codes and the correction do not change, so the row can leave the members
         // after this one at their defaults.
         return QStringLiteral("<retorno><gerarNfseResponse>%1</gerarNfseResponse></retorno>").arg(respostaRecusa(raiz, ns));
     }},
};

// Every signature of the message verified by xmlsec1, and each element of `assinados` the message holds signed
// at least once.
void conferirAssinaturas2(const Cidade& c, const QString& texto)
{
    // What a city sends may be several elements side by side, which is not a document by itself.
    // The first parse is a probe: if it throws, the text is put under one artificial root. The
    // second parse stands outside the try block, so text broken in some other way still ends the
    // test with its exception.
    QString mensagem = texto;
    try {
        (void)XmlDocument::parse(mensagem);
    } catch (const std::exception&) {
        mensagem = QStringLiteral("<conteudo>") + texto + QStringLiteral("</conteudo>");
    }
    const XmlDocument doc = XmlDocument::parse(mensagem);
    QList<XmlNode> assinaturas;
    // Holds the name of each signature's parent, which is how a signed element is recognised here.
    // It grows in step with assinaturas: the same index in both lists speaks of the same
    // signature, and the failure message at the end relies on it.
    QStringList assinados;
    // The root is entered by hand because coletar looks only at the children of the node it
    // receives. Without it a signed root such as EnviarLoteRpsEnvio would count as absent, and a
    // missing signature on it would go unnoticed.
    QStringList presentes{doc.root().localName()};
    const std::function<void(const XmlNode&)> coletar = [&](const XmlNode& n) {
        for (const XmlNode& f : n.childElements()) {
            presentes << f.localName();
            if (f.localName() == u"Signature") {
                // A signature is recorded before its own children are visited. The list is
                // therefore in document order, and the position of an entry can be used as the
                // index of an XPath result further down.
                assinaturas << f;
                assinados << n.localName();
            }
            coletar(f);
        }
    };
    coletar(doc.root());
    for (const QString& e : c.assinados) {
        // A row has a single list for its emission, query and cancellation, so many names do not
        // occur in a given message: Pedido is not in a batch, for instance. Absent names are
        // skipped, and those present need at least one signature under an element of that name.
        // Signatures on elements outside the list are still verified by the loop that follows.
        if (presentes.contains(e)) {
            EXPECT_TRUE(assinados.contains(e)) << e.toStdString() << " sem assinatura";
        }
    }
    for (qsizetype i = 0; i < assinaturas.size(); ++i) {
        // The reference says what was signed: "#" and an Id for one element, or an empty URI for
        // the whole document. A signature without the attribute is treated like the empty one.
        const QString uri = assinaturas[i].childByLocalName(QStringLiteral("SignedInfo"))
                                .childByLocalName(QStringLiteral("Reference"))
                                .attribute(QStringLiteral("URI"))
                                .value_or(QString());
        QStringList ids;
        const std::function<void(const XmlNode&)> porId = [&](const XmlNode& n) {
            // Three spellings are tried because the attribute's case is not the same in all
            // layouts. A URI shorter than two characters has no Id to look for, and mid(1) drops
            // the "#" before the comparison. The search covers the whole tree from the root, as
            // the signed element may stand anywhere in relation to its signature.
            for (const char* a : {"Id", "id", "ID"})
                if (uri.size() > 1 && n.attribute(QString::fromLatin1(a)).value_or(QString()) == uri.mid(1))
                    ids << QStringLiteral("--id-attr:%1 %2%3")
                               .arg(QString::fromLatin1(a),
                                    n.namespaceUri().isEmpty() ? QString() : n.namespaceUri() + QLatin1Char(':'),
                                    n.localName());
            for (const XmlNode& f : n.childElements())
                porId(f);
        };
        porId(doc.root());
        // The option speaks of an element name, not of one node. Two nodes of the same name that
        // match would produce the same option twice.
        ids.removeDuplicates();
        // XPath counts from 1 and the list from 0. The brackets around the path matter: they
        // number the signatures across the whole document, while without them the index would
        // count among the children of each parent. local-name() keeps the expression free of the
        // signature's prefix.
        const QString xpath = QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(i + 1);
        // The checker answers with its error text, so an empty string means the signature holds.
        // The parent's name in the message tells which of several signatures failed.
        EXPECT_EQ(errosAssinatura(mensagem, xpath, ids).toStdString(), std::string()) << assinados[i].toStdString();
    }
}

class CidadesAbrasf2 : public CidadeTeste, public ::testing::WithParamInterface<Cidade2> {
protected:
    // The parameter lives as long as the test does, so the reference may be kept in a local, as
    // the tests below do.
    const Cidade& cidade() const { return GetParam().c; }
    TmodoEnvio modo() const { return GetParam().modo; }
    // The city is selected before the test body runs, so a test begins with the component
    // configured for its row and needs only to add notes and script replies.
    void SetUp() override { escolher(cidade()); }
};

TEST_P(CidadesAbrasf2, OFabricanteEntregaAClasseDaCidade)
{
    // An assertion and not an expectation, because the next line dereferences the pointer. typeid
    // of a null polymorphic pointer's target throws std::bad_typeid.
    ASSERT_NE(nfse.Provider(), nullptr);
    // typeid on the object, not on the pointer, gives the class that was really created. Its
    // name() is decorated by the compiler, for example with the namespaces and the length of each
    // part, so the expected name is searched for inside it and not compared for equality.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String(cidade().classe)), -1)
        << typeid(*nfse.Provider()).name();
}

TEST_P(CidadesAbrasf2, EmissaoConsultaPorRpsECancelamentoComoOServicoEspera)
{
    // The three services run one after the other on the same component. Each stage scripts the
    // reply first, makes the call, stops at the first error and then compares the request with the
    // row. The stops are assertions because the later checks would only repeat the same failure.
    const Cidade& c = cidade();
    novaNota(QStringLiteral("7"));
    // The reply has two layers. The inner ABRASF text is the row's own if it has one, otherwise
    // the standard reply for the row's mode and namespace; the row's function then adds the city's
    // wrapper. It must be scripted before the call, since the component waits for the answer.
    servidor.responder(QString::fromLatin1(c.emitir.servico), c.transporte,
                       c.emitir.resposta(c.emitir.interna.isEmpty() ? respostaEmissao(modo(), c.nsMensagens) : c.emitir.interna));
    nfse.Emitir(QStringLiteral("9"), modo(), false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    // An asynchronous batch has only been received at this point, so there is a protocol and no
    // note number. In the other modes the reply holds note 301, and it has to be written back to
    // the note that was sent.
    if (modo() == TmodoEnvio::meLoteAssincrono) {
        EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    } else {
        EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    }
    // The request is checked from the message the component reports as sent. The signatures are
    // verified on that same text, with no wrapper of the city around it.
    conferirPedido(c, c.emitir, e.ArquivoEnvio);
    conferirAssinaturas2(c, e.ArquivoEnvio);
    conferirRpsSalvo(c);

    // A fresh note without a number takes the place of the one just issued. Otherwise the 301 left
    // over from the emission could make the checks of the query succeed without its reply being
    // read.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte,
                       c.consultarRps.resposta(c.consultarRps.interna.isEmpty() ? respostaRps(c.nsMensagens)
                                                                                : c.consultarRps.interna));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // One note before the query and one after it: the answer has to be matched with the RPS
    // already loaded, not added as a second note. The match is by RPS 7, which is both the loaded
    // note's number and the one inside the reply.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The ampersand and the accented letters have to come back as plain characters. A reply
    // decoded once too often would not parse at all, and one decoded too little would leave an
    // entity in the text.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Conserto & revisão"));
    conferirPedido(c, c.consultarRps, r.ArquivoEnvio);
    conferirAssinaturas2(c, r.ArquivoEnvio);

    // Same arrangement as in the two stages before: the row's own inner reply if there is one, the
    // standard confirmation if not. The note from the query stays loaded while the cancellation
    // runs.
    servidor.responder(QString::fromLatin1(c.cancelar.servico), c.transporte,
                       c.cancelar.resposta(c.cancelar.interna.isEmpty() ? respostaCancelamento(c.nsMensagens)
                                                                        : c.cancelar.interna));
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    // Each part of this text can break one of the message forms. The ampersand and the angle
    // brackets need escaping in markup, and the "]]>" would end the CDATA section in which Coplan
    // and Fisco send their message. A body put together without proper encoding would fail
    // conferirPedido or would not parse.
    canc.MotCancelamento = QStringLiteral("Erro & <duplicidade> ]]> \"fim\"");
    canc.CodVerificacao = QStringLiteral("XYZ-9");
    // Key, verification code and issue date are filled for all cities alike. The layouts ask for
    // different fields of the cancellation, and with one complete set of data the same test body
    // can serve each row.
    canc.ChaveNFSe = QStringLiteral("31062002211222333000181000000000000301250312345678");
    canc.DataEmissaoNFSe = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
    canc.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(canc);
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    // Validity is enough here, as the date arrives in the row's own form: ISO for most, month
    // first for Etherium203, day first for Fisco. A reader that could not handle its city's form
    // would leave the date invalid.
    EXPECT_TRUE(x.RetCancelamento.DataHora.isValid());
    conferirPedido(c, c.cancelar, x.ArquivoEnvio);
    conferirAssinaturas2(c, x.ArquivoEnvio);

    // Run last so that it sees the files saved by all three services. Called earlier it would miss
    // those of the cancellation.
    conferirSemSegredos();
}

TEST_P(CidadesAbrasf2, RecusaPaginaHtmlEServicoMudo)
{
    const Cidade& c = cidade();
    const QString servico = QString::fromLatin1(c.emitir.servico);
    // One note serves all the sends of this test. None of them succeeds, so the note stays without
    // a number and can be sent again each time.
    novaNota(QStringLiteral("7"));
    const QString raiz = QString::fromLatin1(raizEmissao(modo()));

    // the town's refusal: every message with its code, and no success
    servidor.responder(servico, c.transporte, c.emitir.resposta(GetParam().recusa(raiz, c.nsMensagens)));
    // The response object belongs to the component and is filled anew by each send. The reference
    // taken next shows the latest result, so the checks on it have to come before the following
    // Emitir.
    nfse.Emitir(QStringLiteral("9"), modo(), false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    // a synchronous or single send names the missing list too
    ASSERT_EQ(codigos(e).mid(0, GetParam().codigosRecusa.size()), GetParam().codigosRecusa);
    // The text on the wire has "&amp;" and in some cities a second layer of escaping around it.
    // Reading "RPS & lote recusados" shows that the layers were removed the right number of times.
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("RPS & lote recusados"));
    EXPECT_EQ(e.Erros[0].Correcao, GetParam().correcaoRecusa);

    // a page of the web server in place of the service
    servidor.responder(servico, Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body>"
                                      "<div class=\"error\">Servi&ccedil;o indispon&iacute;vel</div></body></html>"),
                       c.statusPagina);
    // The page is not well-formed XML either: "&ccedil;" and "&iacute;" are known to HTML but not
    // to XML. The component has to turn that into an entry in its error list; which code it uses
    // is left open, since only the count is checked.
    nfse.Emitir(QStringLiteral("9"), modo(), false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // an answer of the server that is an error without any message of the town
    servidor.responder(servico, c.transporte, c.emitir.resposta(QStringLiteral("<%1 xmlns=\"%2\"/>").arg(raiz, c.nsMensagens)),
                       500);
    // The root here is the one expected for the mode but it is empty, and the status is 500. There
    // is no message to show, and still the send may not pass for a success nor end without any
    // error.
    nfse.Emitir(QStringLiteral("9"), modo(), false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // the service that keeps the request past the time-out
    atrasar(servico);
    // Here the code is fixed: a time-out gives X999 and nothing else. The other failures of this
    // test only need some error, but a caller has to recognise this one, because the town may have
    // taken the RPS.
    nfse.Emitir(QStringLiteral("9"), modo(), false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    conferirSemSegredos();
}

// The town takes the RPS and its answer is lost: the send fails, nothing is adopted from it, and the query by
// RPS that follows finds the note the town holds; nothing is sent again.
TEST_P(CidadesAbrasf2, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    // The rule under test is about what may be done after a time-out: ask, do not repeat. The
    // city's emission service and its query service have different names, so the server can count
    // the two kinds of request apart.
    const Cidade& c = cidade();
    const QString servico = QString::fromLatin1(c.emitir.servico);
    novaNota(QStringLiteral("7"));
    atrasar(servico);
    nfse.Emitir(QStringLiteral("9"), modo(), false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // An empty number is the proof that nothing was adopted. The later checks would be worthless
    // if the failed send had already filled in a number.
    EXPECT_TRUE(nfse.NotasFiscais().Items(0).NFSe().Numero.isEmpty());

    // The note is loaded again as it was before the send, the way a program would do after a
    // restart. The query has only number 7, series A and type 1 to go by.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte,
                       c.consultarRps.resposta(c.consultarRps.interna.isEmpty() ? respostaRps(c.nsMensagens)
                                                                                : c.consultarRps.interna));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // Counts what reached the emission service during the whole test: the one send whose answer
    // was lost. A silent retry inside the component, after the time-out or during the query, would
    // make it 2.
    EXPECT_EQ(servidor.pedidos(servico).size(), 1);
}

// A number and a cancellation Id of the town's reply that climb out of the save folders name files inside them.
TEST_P(CidadesAbrasf2, NumeroEIdDaRespostaNaoSaemDaPasta)
{
    const Cidade& c = cidade();
    // In these cities the inner reply is a fixed text with number 301, so the hostile number could
    // not be put into it. They are reported as skipped and not as passed.
    if (!c.consultarRps.interna.isEmpty())
        GTEST_SKIP() << "a cidade responde em forma própria";
    // Both the separators and the dots have to disappear: from "../../../../esc/X" the file name
    // keeps "escX". The slash before the X is there so that a name cut at its last separator would
    // show as "X" and not as "escX".
    const QString fuga = QStringLiteral("../../../../esc/X");
    // The returned path is the limit for the rest of the test: the saved files must lie under it,
    // and the last check looks for anything written outside it. It has to be called before the
    // first call that saves a file.
    const QString raiz = aprofundarPastas();
    novaNota(QStringLiteral("7"));
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte,
                       c.consultarRps.resposta(respostaRps(c.nsMensagens, fuga)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const QString nota = nfse.NotasFiscais().Items(0).NomeArq;
    // The first half alone would not do, because a path like root + "/../../esc/X" also begins
    // with the root. The second half requires the name to be the cleaned text, which excludes that
    // case.
    EXPECT_TRUE(nota.startsWith(raiz) && QFileInfo(nota).fileName().startsWith(QLatin1String("escX"))) << nota.toStdString();

    // The cancellation part is left out for a row that does not cancel or that has its own fixed
    // cancellation reply. For such rows the test still checks the file of the query.
    if (c.cancela && c.cancelar.interna.isEmpty()) {
        // Now the climbing path stands in the Id attribute of the confirmed request instead of the
        // note number. It is a second value from the town that ends up in a file name.
        servidor.responder(QString::fromLatin1(c.cancelar.servico), c.transporte,
                           c.cancelar.resposta(respostaCancelamento(c.nsMensagens, fuga)));
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QStringLiteral("1");
        canc.MotCancelamento = QStringLiteral("Erro de digitação");
        canc.CodVerificacao = QStringLiteral("XYZ-9");
        canc.DataEmissaoNFSe = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        canc.CodMunicipio = kMunicipio;
        nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
        ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
        // The slash before "escX-" makes sure the name begins there, directly under a folder. Text
        // such as "/esc/X-" would fail the check.
        EXPECT_TRUE(x.PathNome.startsWith(raiz) && x.PathNome.contains(QLatin1String("/escX-"))) << x.PathNome.toStdString();
    }
    // Looks at the disk and not at the paths the component reports, so it would also find a file
    // that was written outside and never mentioned. It has to stay at the end, after both calls.
    conferirNadaFora(raiz);
}

// The last argument gives each case the city's name in place of a number, as in
// "Cidades/CidadesAbrasf2.RecusaPaginaHtmlEServicoMudo/Coplan". GoogleTest accepts only letters,
// digits and underscores there and refuses duplicates, which limits what nome may be in the table.
INSTANTIATE_TEST_SUITE_P(Cidades, CidadesAbrasf2, ::testing::ValuesIn(kCidades),
                         [](const ::testing::TestParamInfo<Cidade2>& i) { return std::string(i.param.c.nome); });

// ---- what each city does of its own -------------------------------------------------------------

class CasosAbrasf2 : public CidadeTeste {
protected:
    // Returns a reference into the static table, so it stays valid and nothing is copied. Tests
    // that need a changed row copy it first, as the DataSmart test does.
    static const Cidade2& daTabela(const char* nome)
    {
        for (const Cidade2& c : kCidades)
            if (qstrcmp(c.c.nome, nome) == 0)
                return c;
        // A name that is not in the table ends the test with the name as the exception's text.
        // Returning some default row would let a misspelt test run against the wrong city.
        throw std::logic_error(nome);
    }
    // The batch the city sends for one note of RPS 7, its signatures gone.
    XmlNode loteEnviado(const Cidade2& c)
    {
        // The note has to be loaded by the caller; this method only scripts the success reply for
        // the row's mode and sends. It does not check the result, so a failed send shows up in
        // what the caller compares.
        servidor.responder(QString::fromLatin1(c.c.emitir.servico), c.c.transporte,
                           c.c.emitir.resposta(respostaEmissao(c.modo, c.c.nsMensagens)));
        nfse.Emitir(QStringLiteral("9"), c.modo, false);
        // The signatures are removed so that the lists of children compared by the tests do not
        // depend on which elements the city signs. The document is kept in the fixture and not in
        // a local, because the node returned on the next line comes from it. A later assignment to
        // documento replaces it.
        documento = XmlDocument::parse(semAssinatura(nfse.WebService().Emite.ArquivoEnvio));
        return documento.root();
    }
};

// Fisco writes its dates day first, Etherium month first: a receipt dated year first reads the same, and one
// in a form neither knows is an alert, its protocol still read, never a connection error.
TEST_F(CasosAbrasf2, FiscoEEtheriumDatasEmOutraForma)
{
    // propria holds 5 March 2025 at ten in the form of each city, so both texts mean the same day.
    // The operation is given too, because this test sends an asynchronous batch while the rows of
    // these two cities describe the synchronous one.
    const struct {
        const char* nome;
        const char* operacao;
        QString propria;
    } cidades[] = {{"Fisco", "recepcionarLoteRps", QStringLiteral("05/03/2025 10:00:00")},
                   {"Etherium203", "RecepcionarLoteRps", QStringLiteral("03/05/2025 10:00:00")}};
    for (const auto& cidade : cidades) {
        SCOPED_TRACE(cidade.nome);
        const Cidade2& c = daTabela(cidade.nome);
        // Three receipts for each city: its own form, the ISO form, and a text that is no date in
        // either. The first two have to give the same moment.
        const struct {
            QString data;
            bool lida;
        } datas[] = {{cidade.propria, true}, {QStringLiteral("2025-03-05T10:00:00"), true}, {QStringLiteral("5 de março"), false}};
        for (const auto& d : datas) {
            SCOPED_TRACE(d.data.toStdString());
            // The city is chosen anew for each date, so a result or an alert of the previous turn
            // cannot answer for this one.
            escolher(c.c);
            nfse.NotasFiscais().Clear();
            novaNota(QStringLiteral("7"));
            QString r = respostaEmissao(TmodoEnvio::meLoteAssincrono, c.c.nsMensagens);
            // The search text includes the opening tag, so only the date of receipt changes; the
            // closing tag after it stays as it was.
            r.replace(QStringLiteral("<DataRecebimento>2025-03-05T10:00:00"), QStringLiteral("<DataRecebimento>") + d.data);
            const QString op = QLatin1String(cidade.operacao);
            // The wrapper is built by hand because the row's function is for another operation.
            // For Fisco it gives recepcionarLoteRpsResponse with recepcionarLoteRpsResult inside,
            // and the reply is escaped by default.
            servidor.responder(QStringLiteral("Recepcionar"), c.c.transporte,
                               sob(op + QStringLiteral("Response"), op + QStringLiteral("Result"), r));
            nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
            const TNFSeEmiteResponse& e = nfse.WebService().Emite;
            // X999 is the code of a failed connection. A reply that arrived with an odd date must
            // not be reported that way, as the caller would take the batch for lost and go on to
            // ask about it.
            EXPECT_FALSE(codigos(e).contains(QStringLiteral("X999"))) << primeiroErro(e);
            EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
            // With the unreadable date the field stays invalid and the protocol is read all the
            // same. The batch was accepted, so the protocol is the part the caller cannot do
            // without.
            EXPECT_EQ(e.Data.isValid(), d.lida);
            // The comparison is on the whole date because 05/03 and 03/05 are both valid days. A
            // reader that swapped them would pass a check for validity alone. The unreadable text
            // must leave exactly one alert.
            if (d.lida)
                EXPECT_EQ(e.Data.toString(QStringLiteral("yyyy-MM-dd hh:mm")), QStringLiteral("2025-03-05 10:00"));
            else
                EXPECT_EQ(e.Alertas.Count(), 1);
        }
    }
}

// fintelISS: the batch's version attribute by generation (none in 2.02, the issuer's group in 2.04); 2.02
// writes one Servico per item with the note's codes and a closing ValoresServico, its RPS named with number
// and series; the schemas of 2.00 and 2.02 in the town's own folder; an INI note's items read once.
TEST_F(CasosAbrasf2, FintelIssVersoesDoLoteEServicosPorItem)
{
    const struct {
        const char* cidade;
        // An empty optional means that the attribute must be absent, which is different from an
        // attribute with empty text. It is compared directly with what attribute() returns, so
        // both cases go through the same line below.
        std::optional<QString> versao;
        bool prestador;
    } casos[] = {{"fintelISS200", QStringLiteral("2.02"), false},
                 {"fintelISS202", std::nullopt, false},
                 {"fintelISS204", QStringLiteral("2.04"), true}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.cidade);
        escolher(daTabela(k.cidade).c);
        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("7"));
        // LoteRps is taken from the batch without signatures. If the city wrote no such element,
        // the assertion on the next line stops before the attribute checks.
        const XmlNode lote = loteEnviado(daTabela(k.cidade)).childByLocalName(QStringLiteral("LoteRps"));
        ASSERT_TRUE(lote);
        EXPECT_EQ(lote.attribute(QStringLiteral("versao")), k.versao);
        // The conversion to bool asks whether the node exists. The names of the children are
        // printed on failure, so one can see what was written in its place.
        EXPECT_EQ(bool(lote.childByLocalName(QStringLiteral("Prestador"))), k.prestador) << filhos(lote).toStdString();
    }

    escolher(daTabela("fintelISS200").c);
    // The town's code has to be set before the path is read, as the path is built from it: 3106200
    // gives a folder that ends in "/3106200/".
    nfse.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    EXPECT_TRUE(nfse.Provider()->GetSchemaPath().endsWith(QStringLiteral("/3106200/")))
        << nfse.Provider()->GetSchemaPath().toStdString();

    escolher(daTabela("fintelISS202").c);
    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = novaNota(QStringLiteral("15"));
    // Three items with the same amounts and different texts. 5% of 30.00 is the 1.50 given as ISS,
    // so the figures agree with each other. The description in the middle has an ampersand to
    // check the escaping inside a list.
    for (const char* d : {"Troca de óleo", "Alinhamento & balanceamento", "Revisão"}) {
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        i.Descricao = QString::fromUtf8(d);
        i.ValorTotal = Decimal::parse(QStringLiteral("30.00"));
        i.Aliquota = Decimal::parse(QStringLiteral("5"));
        i.ValorISS = Decimal::parse(QStringLiteral("1.50"));
        i.BaseCalculo = i.ValorTotal;
    }
    // Nothing is sent here: GerarXML gives the RPS alone, which is all the structure checks need.
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    // filhos lists the children's names separated by commas, in document order. The cut keeps the
    // first three, so the check fixes how the declaration begins and says nothing of the elements
    // that follow.
    EXPECT_EQ(filhos(inf).section(QLatin1Char(','), 0, 2), QStringLiteral("Rps,ListaServicos,Competencia"));
    EXPECT_TRUE(filhos(inf).endsWith(QStringLiteral("ValoresServico"))) << filhos(inf).toStdString();
    // The services stand one level down, in ListaServicos. A Servico directly in the declaration
    // would mean that the common ABRASF group had been written as well.
    EXPECT_FALSE(inf.childByLocalName(QStringLiteral("Servico")));
    // The Id joins the prefix "rps", number 15 and series A into "rps15A". A signature that refers
    // to this element would need that same text after the "#".
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")), QStringLiteral("rps15A"));
    const QList<XmlNode> servicos = inf.childByLocalName(QStringLiteral("ListaServicos")).childElements();
    // Asserted because the next lines use the positions 1 and 2. With fewer elements those would
    // read past the end of the list.
    ASSERT_EQ(servicos.size(), 3);
    EXPECT_EQ(servicos[1].childByLocalName(QStringLiteral("Discriminacao")).text(),
              QStringLiteral("Alinhamento & balanceamento"));
    EXPECT_EQ(servicos[1].childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("ValorServicos")).text(),
              QStringLiteral("30.00"));
    // The town's code is not set on any of the items, so this shows that it comes from the note.
    // The last item is used, to show that it is repeated and not only written in the first.
    EXPECT_EQ(servicos[2].childByLocalName(QStringLiteral("CodigoMunicipio")).text(), QStringLiteral("3106200"));
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("ValoresServico"))),
              QStringLiteral("ValorPis,ValorCofins,ValorInss,ValorIr,ValorCsll,ValorIss,ValorLiquidoNfse,ValorServicos"));

    nfse.NotasFiscais().Clear();
    // Each numbered section must give one item, and the count of exactly two would reveal sections
    // read a second time. The note's own description is also "Dois", so the last check ties that
    // text to the second item.
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(QStringLiteral(
        "[IdentificacaoRps]\nNumero=8\nSerie=A\nTipo=1\n[Servico]\nItemListaServico=01.01\nDiscriminacao=Dois\n"
        "[Itens001]\nDescricao=Um\nValorTotal=10.00\n[Itens002]\nDescricao=Dois\nValorTotal=20.00\n")));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    const TItemServicoCollection& itens = nfse.NotasFiscais().Items(0).NFSe().Servico.ItemServico;
    ASSERT_EQ(itens.Count(), 2);
    EXPECT_EQ(itens[1].Descricao, QStringLiteral("Dois"));
}

// Coplan: the service's namespace by environment; the withholding party written only for a withheld ISS, the
// federal values and both discounts always.
TEST_F(CasosAbrasf2, CoplanNamespaceDoAmbienteERetencao)
{
    const Cidade2& c = daTabela("Coplan");
    escolher(c.c);
    // Set after the city is chosen, as choosing it configures the component. The table's envelope
    // is the one for the other environment, which is why this test looks at the raw body and does
    // not use conferirPedido.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       c.c.consultarRps.resposta(respostaRps(kNsAbrasf)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // The last request is taken because the environment applies from the call just made. Only the
    // trib1 declaration is compared: in the table it ends in Gx16New, and here it must be the
    // production name.
    const QByteArray corpo = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().corpo;
    EXPECT_TRUE(corpo.contains("xmlns:trib1=\"Tributario_PRODUCAO_FULL\"")) << corpo.toStdString();

    TNotaFiscal& n = nfse.NotasFiscais().Items(0);
    // First a responsible party without a withheld ISS. The element has to be missing, even though
    // the note has a value for it.
    n.NFSe().Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode servico = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                  .childByLocalName(QStringLiteral("Servico"));
    EXPECT_FALSE(servico.childByLocalName(QStringLiteral("ResponsavelRetencao")));
    const XmlNode valores = servico.childByLocalName(QStringLiteral("Valores"));
    // The note sets none of these here, so the names in this list show what is written whatever
    // the amounts are. Checking only for presence leaves the amounts themselves to other tests.
    for (const char* e : {"ValorPis", "ValorCofins", "ValorInss", "ValorIr", "ValorCsll", "DescontoCondicionado",
                          "DescontoIncondicionado"})
        EXPECT_TRUE(valores.childByLocalName(QString::fromLatin1(e))) << e;
    // This is the only change between the two documents. The element's appearance can therefore be
    // put down to the withheld ISS and to nothing else.
    n.NFSe().Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_TRUE(documento.root()
                    .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                    .childByLocalName(QStringLiteral("Servico"))
                    .childByLocalName(QStringLiteral("ResponsavelRetencao")));
}

// DataSmart: the town's alias in production (its demonstration database elsewhere, see the table); a reply
// with the town's messages and an NFS-e is read for its messages only; the cancellation's missing groups named.
TEST_F(CasosAbrasf2, DataSmartAliasMensagensECancelamentoIncompleto)
{
    // A copy and not a reference, since the next line changes its settings. The table is constant
    // and shared with the other tests.
    Cidade c = daTabela("DataSmart").c;
    // The alias takes effect only together with the production environment set below. In the
    // table, outside production, the same field of the body carries the demonstration database.
    c.extra = QStringLiteral("Params=AliasCidade:belohorizonte");
    escolher(c);
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    novaNota(QStringLiteral("7"));
    // The messages and the note stand side by side under the root. Such a reply contradicts
    // itself, and the test settles which part counts: the two messages become errors and the note
    // is not read.
    const QString mensagensENota = QStringLiteral("<retorno><gerarNfseResponse>%1</gerarNfseResponse>%2</retorno>")
                                       .arg(respostaRecusa(QStringLiteral("GerarNfseResposta"), kNsAbrasf),
                                            compNfse2(QStringLiteral("301"), QStringLiteral("7")));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, c.emitir.resposta(mensagensENota));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_EQ(codigos(e).mid(0, 2), (QStringList{QStringLiteral("E10"), QStringLiteral("E11")}));
    // If the number were taken from this reply, the program would hold an issued note that the
    // town had just refused. The number 301 in the reply is there to be ignored.
    EXPECT_TRUE(nfse.NotasFiscais().Items(0).NFSe().Numero.isEmpty());
    const QByteArray corpo = servidor.pedidos(QStringLiteral("GerarNFSe")).last().corpo;
    EXPECT_TRUE(corpo.contains("<Prefeitura>belohorizonte</Prefeitura>")) << corpo.toStdString();

    // Two incomplete cancellations, each with a code of its own. When the response group is
    // missing altogether the error is X209. When the group exists and its RetCancelamento is empty
    // it is X210, so the code tells how far the reader got.
    const struct {
        QString interno;
        const char* codigo;
    } cancelamentos[] = {
        {QStringLiteral("<retorno/>"), "X209"},
        {QStringLiteral("<retorno><cancelarNfseResponse><CancelarNfseResposta><RetCancelamento/></CancelarNfseResposta>"
                        "</cancelarNfseResponse></retorno>"),
         "X210"},
    };
    for (const auto& k : cancelamentos) {
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, c.cancelar.resposta(k.interno));
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QStringLiteral("1");
        canc.CodMunicipio = kMunicipio;
        nfse.CancelarNFSe(canc);
        EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
        // The list must hold that one code and nothing more. A reader that went on after the first
        // missing group would add a second error for the same cause.
        EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QString::fromLatin1(k.codigo)});
    }
}

// DSF's API: the national calls (path and method of each), a message written in lower case read with its
// text from "mensagem".
TEST_F(CasosAbrasf2, DsfApiLeAsMensagensComOTextoEmMensagem)
{
    // This city has no row in the table because its service speaks JSON and not SOAP. The setting
    // "APIPropria:" among the parameters, together with version 1.01, is what leads to the class
    // checked next.
    escolher({.nome = "DSFAPI",
              .provedor = "DSF",
              .classe = "TZUDaNFSeProviderDSFAPIPropria",
              .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:")});
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("DSFAPIPropria")), -1);
    // Requests without a scripted reply come to this function. It answers each of them with the
    // same 404, so the path the component chooses does not matter for the reply and can be checked
    // afterwards.
    servidor.atenderSemRoteiro([](const testing::PedidoMunicipal&) -> std::optional<platform::net::testing::ScriptedReply> {
        platform::net::testing::ScriptedReply r;
        r.status = 404;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        // Lower-case names, with the text under "mensagem" and the advice under "complemento".
        // They must land in Codigo, Descricao and Correcao. The angle brackets in the text are
        // plain characters in JSON and have to arrive unchanged.
        r.body = R"({"erros":[{"codigo":"E1","mensagem":"DPS não encontrada & <nada>","complemento":"Confira a série."}]})";
        return r;
    });
    novaNota(QStringLiteral("7"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    EXPECT_FALSE(r.Sucesso);
    // The 404 comes with a useful body. At least one error is needed before the first can be read,
    // and that first one must be the town's message and not a general remark about the status.
    ASSERT_GT(r.Erros.Count(), 0);
    EXPECT_EQ(r.Erros[0].Codigo, QStringLiteral("E1"));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("DPS não encontrada & <nada>"));
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("Confira a série."));
    const QList<testing::PedidoMunicipal> p = servidor.pedidos();
    ASSERT_FALSE(p.isEmpty());
    EXPECT_EQ(p.last().metodo, "GET");
    // The number of the path after "/dps/" is left open. What is fixed is that the query is a GET
    // on that resource, where the ABRASF cities post a message.
    EXPECT_TRUE(p.last().servico.contains(QLatin1String("/dps/"))) << p.last().servico.toStdString();
}

// Citta 2.03: the messages in the service's vocabulary (its root names under "nfse:", no ABRASF namespace, a
// batch's RPS named "rps"); an ISS-withheld code it does not know is no withholding.
TEST_F(CasosAbrasf2, CittaVocabularioDoServicoERetencaoDesconhecida)
{
    const Cidade2& c = daTabela("Citta");
    escolher(c.c);
    novaNota(QStringLiteral("7"));
    XmlNode raiz = loteEnviado(c);
    // name() includes the prefix and localName() does not, so this line fixes the prefix as well.
    // The namespace on the next line is the one of the service, without the "/nfse.xsd" that
    // kNsAbrasf has.
    EXPECT_EQ(raiz.name(), QStringLiteral("nfse:RecepcionarLoteRpsSincronoEnvio"));
    EXPECT_EQ(raiz.namespaceUri(), QStringLiteral("http://nfse.abrasf.org.br"));
    const XmlNode lista = raiz.childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"));
    EXPECT_EQ(filhos(lista), QStringLiteral("rps"));
    // The RPS stands inside a prefixed root and is itself in no namespace. With a default
    // namespace on the root it would inherit one, so the root's namespace has to be bound to the
    // prefix.
    EXPECT_TRUE(lista.childByLocalName(QStringLiteral("rps")).namespaceUri().isEmpty());
    // Searched in the whole text, so a leftover declaration on some inner element would be found
    // too, even if no element used it.
    EXPECT_FALSE(nfse.WebService().Emite.ArquivoEnvio.contains(kNsAbrasf));

    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, respostaRps(kNsAbrasf));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    // This looks at the message as the server received it, since the query may be changed on its
    // way out. In the batch the check was made on the text the component reports.
    documento = XmlDocument::parse(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last().mensagem);
    EXPECT_EQ(documento.root().name(), QStringLiteral("nfse:ConsultarNfseRpsEnvio"));

    // The value alone is not enough: the empty code and the unknown "9" both give stNenhum. The
    // flag separates them, true for "no information given" and false for "code not known".
    const struct {
        const char* codigo;
        TnfseSituacaoTributaria valor;
        bool conhecido;
    } casos[] = {{"0", TnfseSituacaoTributaria::stNormal, true},
                 {"1", TnfseSituacaoTributaria::stRetencao, true},
                 {"2", TnfseSituacaoTributaria::stSubstituicao, true},
                 {"", TnfseSituacaoTributaria::stNenhum, true},
                 {"9", TnfseSituacaoTributaria::stNenhum, false}};
    for (const auto& k : casos) {
        // Reset on each turn, so a converter that forgot to set the flag could not pass with the
        // result of the previous code.
        bool ok = false;
        EXPECT_EQ(nfse.Provider()->StrToSituacaoTributaria(ok, QString::fromLatin1(k.codigo)), k.valor) << k.codigo;
        EXPECT_EQ(ok, k.conhecido) << k.codigo;
    }
}

// Elmar: the batch posted as a bare LoteRps to the issuer's path with the access key as a bearer token; the
// query by RPS and the cancellation in the ABRASF form through the same client, each to its own address; the
// town's refusal of a batch read; a lost batch reply resolved by the query by RPS; no saved file holds a secret.
TEST_F(CasosAbrasf2, ElmarLotePeloCaminhoDoEmitenteEConsultas)
{
    escolher({.nome = "Elmar", .provedor = "Elmar", .classe = "TZUDaNFSeProviderElmar202"});
    // The server sees the service name followed by the path the component appends: the user's
    // name, a fixed part and the issuer's CNPJ. The reply has to be scripted under this full path,
    // and a wrong path would find no reply waiting.
    const QString lote = QStringLiteral("Recepcionar/usuario.oficina/api/Rps/Xml/11222333000181");
    novaNota(QStringLiteral("7"));
    servidor.responder(lote, Transporte::Xml, respostaEmissao(TmodoEnvio::meLoteAssincrono, kNsAbrasf));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    // Checked before last() is used, and it also fixes that one Emitir makes one request.
    ASSERT_EQ(servidor.pedidos(lote).size(), 1);
    const testing::PedidoMunicipal p = servidor.pedidos(lote).last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_TRUE(p.contentType.startsWith("application/xml")) << p.contentType.toStdString();
    // The key travels in the header and not in the message. The expected value is put together
    // from the test's own key, so the check does not repeat it in the text of this file.
    EXPECT_EQ(p.cabecalho("Authorization"), QByteArray("Bearer ") + kChaveAcessoTeste);
    documento = XmlDocument::parse(QString::fromUtf8(p.corpo));
    EXPECT_EQ(documento.root().name(), QStringLiteral("LoteRps"));
    // The batch element usually has a version and a namespace from the message around it. Posted
    // on its own it must have neither, and its only child is the Rps itself, without a number, an
    // issuer or a count.
    EXPECT_FALSE(documento.root().attribute(QStringLiteral("versao")));
    EXPECT_TRUE(documento.root().namespaceUri().isEmpty());
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("Rps"));

    // the town's refusal is read, not taken for a success
    servidor.responder(lote, Transporte::Xml, respostaRecusa(QStringLiteral("EnviarLoteRpsResposta"), kNsAbrasf));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The whole list is compared here, not just its beginning as in the common refusal test: an
    // asynchronous batch adds no error about a missing list of notes.
    EXPECT_EQ(codigos(nfse.WebService().Emite), (QStringList{QStringLiteral("E10"), QStringLiteral("E11")}));

    // the reply lost: the query by RPS gives the note the town holds, nothing is sent again
    atrasar(lote);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Xml,
                       sob(QStringLiteral("ConsultarNfsePorRpsResponse"), QStringLiteral("outputXML"), respostaRps(kNsAbrasf)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The three are the accepted batch, the refused one and the one whose answer was lost. The
    // query went to its own address, so a higher count would mean that the batch had been sent
    // again.
    EXPECT_EQ(servidor.pedidos(lote).size(), 3);
    const testing::PedidoMunicipal q = servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).last();
    EXPECT_EQ(q.metodo, "POST");
    // The two addresses of this city take different content types: application/xml for the batch
    // and text/xml for the ABRASF calls. The bearer token is the same in both.
    EXPECT_TRUE(q.contentType.startsWith("text/xml")) << q.contentType.toStdString();
    EXPECT_EQ(q.cabecalho("Authorization"), QByteArray("Bearer ") + kChaveAcessoTeste);
    // The expected body is built from the provider's own header and from the message it reports as
    // sent, both escaped as text. What is tested is thus the frame around them: the Request
    // element, its namespace and the order of header and message. Both sides are normalised first,
    // so differences in layout do not count.
    EXPECT_EQ(normalizado(QString::fromUtf8(q.corpo)),
              normalizado(QStringLiteral("<nfse:ConsultarNfsePorRpsRequest xmlns:nfse=\"http://nfse.abrasf.org.br\">"
                                         "<nfseCabecMsg>%1</nfseCabecMsg><nfseDadosMsg>%2</nfseDadosMsg>"
                                         "</nfse:ConsultarNfsePorRpsRequest>")
                              .arg(codificar(nfse.Provider()->ConfigMsgDados().DadosCabecalho, F::Texto),
                                   codificar(r.ArquivoEnvio, F::Texto))));
    conferirSemSegredos();
}

// DSF on ABRASF 1: the "V3" calls with the fixed header and the message as CDATA arguments, the messages in
// the namespace as the service spells it (signed so, every signature verified); replies escaped in "return".
TEST_F(CasosAbrasf2, DsfV1ChamadasV3NoNamespaceDoServico)
{
    // One slash after "http:" is what this service uses, and it must not be tidied up. A namespace
    // is compared as text and is part of what is signed, so the spelling with two slashes would be
    // another namespace and the signature would cover other content. The envelope's own prefix
    // does have two.
    const QString nsV3 = QStringLiteral("http:/www.abrasf.org.br/nfse.xsd");
    // The calls have no reply function, because this test wraps its replies itself. The header is
    // the first argument of the operation and the message the second, the reverse of the
    // placeholder numbers: %2 comes before %1. The class name is sought as part of the real one.
    const Cidade c{.nome = "DSF100",
                   .provedor = "DSF",
                   .classe = "TZUDaNFSeProviderDSF",
                   .extra = QStringLiteral("Versao=1.00"),
                   .envelope = {QStringLiteral("xmlns:nfse=\"http://www.abrasf.org.br/nfse.xsd\"")},
                   .forma = F::CData,
                   .cabecalho = QStringLiteral("<ns2:cabecalho versao=\"3\" xmlns:ns2=\"http:/www.abrasf.org.br/nfse.xsd\">"
                                               "<versaoDados>3</versaoDados></ns2:cabecalho>"),
                   .emitir = {"Recepcionar", "",
                              "<nfse:RecepcionarLoteRpsV3><arg0>%2</arg0><arg1>%1</arg1></nfse:RecepcionarLoteRpsV3>"},
                   .consultarRps = {"ConsultarNFSeRps", "",
                                    "<nfse:ConsultarNfsePorRpsV3><arg0>%2</arg0><arg1>%1</arg1></nfse:ConsultarNfsePorRpsV3>"},
                   .assinados = {"EnviarLoteRpsEnvio"}};
    escolher(c);
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderDSF")), -1);
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       sob(QStringLiteral("RecepcionarLoteRpsV3Response"), QStringLiteral("return"),
                           QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><DataRecebimento>"
                                          "2025-03-05T10:00:00</DataRecebimento><Protocolo>PROT-1</Protocolo>"
                                          "</EnviarLoteRpsResposta>").arg(nsV3)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    // The three checks look at different sides of the same message: its place in the envelope, the
    // validity of its signature, and then the root's namespace. The signature would also verify
    // with the other spelling, so the last one is needed as well.
    conferirPedido(c, c.emitir, e.ArquivoEnvio);
    conferirAssinaturas2(c, e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(documento.root().namespaceUri(), nsV3);

    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    // The note comes from compNfse and not from compNfse2, as this is the layout of version 1. It
    // stands straight under the reply's root, without a ListaNfse.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       sob(QStringLiteral("ConsultarNfsePorRpsV3Response"), QStringLiteral("return"),
                           QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>")
                               .arg(nsV3, compNfse(QStringLiteral("301"), QStringLiteral("7")))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    conferirPedido(c, c.consultarRps, r.ArquivoEnvio);
    conferirSemSegredos();
}

// Centi: the message as the "xml" member of a JSON object with the user and password, the action of the contract
// ending in "Homologacao"; its service group and codes; its cancellation request with the NFS-e key and its
// reply confirmed by the cancelled note's status.
TEST_F(CasosAbrasf2, CentiEnvelopeJsonCodigosECancelamento)
{
    // Only the signed element is given; without calls in the row, conferirPedido has nothing to
    // compare with. The JSON body is therefore taken apart by hand below.
    const Cidade c{.nome = "Centi", .provedor = "Centi", .classe = "TZUDaNFSeProviderCenti202", .assinados = {"Rps"}};
    escolher(c);
    const QString ns = QStringLiteral("http://www.centi.com.br/files/nfse.xsd");
    // A code shorter than the field it goes into. It has to come out as "000001234", filled with
    // zeros on the left up to nine digits.
    novaNota(QStringLiteral("7")).NFSe().Servico.CodigoNBS = QStringLiteral("1234");
    // The reply is plain XML without a wrapper, while the request is JSON. The two directions do
    // not share a form in this city.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, respostaEmissao(TmodoEnvio::meUnitario, ns));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_TRUE(p.contentType.startsWith("application/json")) << p.contentType.toStdString();
    // If the body were not valid JSON this would give an empty object, and the comparisons of user
    // and password would fail on empty strings.
    const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
    EXPECT_EQ(corpo.value(QStringLiteral("usuario")).toString(), QString::fromLatin1(kUsuarioTeste));
    EXPECT_EQ(corpo.value(QStringLiteral("senha")).toString(), QString::fromLatin1(kSenhaTeste));
    const QString xml = corpo.value(QStringLiteral("xml")).toString();
    // The message goes out on a single line. The signature is checked on the text as it came out
    // of the JSON, so anything lost in the quoting would show there.
    EXPECT_FALSE(xml.contains(QLatin1Char('\n')));
    conferirAssinaturas2(c, xml);
    documento = XmlDocument::parse(xml);
    const XmlNode servico = documento.root().childByLocalName(QStringLiteral("Rps"))
                                .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                .childByLocalName(QStringLiteral("Servico"));
    EXPECT_EQ(filhos(servico),
              QStringLiteral("Valores,IssRetido,ItemListaServico,CodigoNbs,CodigoTributacaoMunicipio,Discriminacao,"
                             "CodigoMunicipio"));
    // Three values with a writing of their own in this city: the NBS padded with zeros, the
    // withheld ISS as a code, and the service item as bare digits, without a point or a leading
    // zero.
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("CodigoNbs")).text(), QStringLiteral("000001234"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("IssRetido")).text(), QStringLiteral("2"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("ItemListaServico")).text(), QStringLiteral("101"));
    bool ok = false;
    // Reading a code follows its own table. A "2" is the substitution, an unknown "7" gives
    // stNenhum with the flag false, and an empty yes-or-no value is read as no.
    EXPECT_EQ(nfse.Provider()->StrToSituacaoTributaria(ok, QStringLiteral("2")), TnfseSituacaoTributaria::stSubstituicao);
    EXPECT_EQ(nfse.Provider()->StrToSituacaoTributaria(ok, QStringLiteral("7")), TnfseSituacaoTributaria::stNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(nfse.Provider()->StrToSimNao(ok, QString()), TnfseSimNao::snNao);

    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    canc.ChaveNFSe = QStringLiteral("CHAVE-301");
    canc.MotCancelamento = QStringLiteral("  Erro & <duplicidade> \"fim\"  ");
    canc.CodMunicipio = kMunicipio;
    nfse.CancelarNFSe(canc);
    // The verification code is still missing at this point, and that alone gives X117. Once it is
    // filled in below, the same request gets as far as the town's answer.
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X117")});
    canc.CodVerificacao = QStringLiteral("XYZ-9");
    // The reply has no confirmation group, so the note's status decides. Status 3 gives no error
    // at all, and status 1 gives X204 although the reply came back with the right note in it.
    const struct {
        const char* status;
        QStringList codigos;
    } respostas[] = {{"3", {}}, {"1", {QStringLiteral("X204")}}};
    for (const auto& k : respostas) {
        QString nota = compNfse2(QStringLiteral("301"), QStringLiteral("7"));
        // The status is added right after the note's number. The standard note does not have that
        // element, so without this edit both turns would look the same to the reader.
        nota.replace(QStringLiteral("<Numero>301</Numero>"),
                     QStringLiteral("<Numero>301</Numero><Status>%1</Status>").arg(QString::fromLatin1(k.status)));
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                           QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></CancelarNfseResposta>")
                               .arg(ns, nota));
        nfse.CancelarNFSe(canc);
        EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), k.codigos) << k.status;
    }
    // The request of the last turn, again out of the JSON. The first attempt, the one refused with
    // X117, plays no part here.
    const QString pedido = QJsonDocument::fromJson(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().corpo)
                               .object()
                               .value(QStringLiteral("xml"))
                               .toString();
    documento = XmlDocument::parse(pedido);
    const XmlNode ident = documento.root()
                              .childByLocalName(QStringLiteral("Pedido"))
                              .childByLocalName(QStringLiteral("InfPedidoCancelamento"))
                              .childByLocalName(QStringLiteral("IdentificacaoNfse"));
    EXPECT_EQ(filhos(ident), QStringLiteral("Numero,CpfCnpj,InscricaoMunicipal,CodigoMunicipio,CodigoVerificacao,"
                                            "DescricaoCancelamento,Id"));
    // The reason was given with two spaces at each end and must be written without them. The
    // special characters inside stay, and they are compared after the parser has decoded them.
    EXPECT_EQ(ident.childByLocalName(QStringLiteral("DescricaoCancelamento")).text(),
              QStringLiteral("Erro & <duplicidade> \"fim\""));
    // The key of the NFS-e goes into an element called Id, at the end of the identification. It is
    // an element and not the attribute of that name.
    EXPECT_EQ(ident.childByLocalName(QStringLiteral("Id")).text(), QStringLiteral("CHAVE-301"));
    conferirSemSegredos();
}

// Giss: the query after an emission under "ns3"/"ns4", the emission after a query without them; the batch's
// children in the types' namespace; the cancellation's Pedido under the message's prefix with the configured town.
TEST_F(CasosAbrasf2, GissPrefixosPorServicoENamespacesDoLote)
{
    const Cidade2& c = daTabela("Giss");
    escolher(c.c);
    const QString tipos = QStringLiteral("http://www.giss.com.br/tipos-v2_04.xsd");
    // Twice around, because the prefixes belong to the service being called and are set on a
    // provider that lives on. The first turn shows a query after an emission, the second an
    // emission after a query. A prefix left over from the query would appear in the root's name of
    // the second batch.
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("7"));
        const XmlNode raiz = loteEnviado(c);
        EXPECT_EQ(raiz.name(), QStringLiteral("EnviarLoteRpsEnvio"));
        // The root has the namespace of its own schema file, while its children belong to the one
        // of the shared types. Servers that validate against these schemas refuse an element in
        // the wrong one of the two.
        EXPECT_EQ(raiz.namespaceUri(), QStringLiteral("http://www.giss.com.br/enviar-lote-rps-envio-v2_04.xsd"));
        const XmlNode lote = raiz.childByLocalName(QStringLiteral("LoteRps"));
        for (const XmlNode& f : lote.childElements())
            EXPECT_EQ(f.namespaceUri(), tipos) << f.localName().toStdString();
        EXPECT_EQ(filhos(lote), QStringLiteral("NumeroLote,Prestador,QuantidadeRps,ListaRps"));

        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                           c.c.consultarRps.resposta(respostaRps(tipos)));
        nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
        ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
        documento = XmlDocument::parse(nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
        const XmlNode q = documento.root();
        EXPECT_EQ(q.name(), QStringLiteral("ns3:ConsultarNfseRpsEnvio"));
        EXPECT_EQ(q.childByLocalName(QStringLiteral("IdentificacaoRps")).name(), QStringLiteral("ns3:IdentificacaoRps"));
        // Two prefixes in one small group: the identification itself is under ns3, and what it
        // contains under ns4. Checking only the outer element would miss a query written entirely
        // under ns3.
        EXPECT_EQ(q.childByLocalName(QStringLiteral("IdentificacaoRps")).childByLocalName(QStringLiteral("Numero")).name(),
                  QStringLiteral("ns4:Numero"));
    }

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       c.c.cancelar.resposta(respostaCancelamento(tipos)));
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    // A deliberately different town. The request has to carry the configured one, 3106200, and the
    // check below would find 9999999 if the caller's value were used.
    canc.CodMunicipio = 9999999;
    nfse.CancelarNFSe(canc);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    documento = XmlDocument::parse(nfse.WebService().CancelaNFSe.ArquivoEnvio);
    const XmlNode pedido = documento.root().childByLocalName(QStringLiteral("Pedido"));
    EXPECT_EQ(pedido.name(), QStringLiteral("ns3:Pedido"));
    const XmlNode ident = pedido.childByLocalName(QStringLiteral("InfPedidoCancelamento"))
                              .childByLocalName(QStringLiteral("IdentificacaoNfse"));
    EXPECT_EQ(ident.childByLocalName(QStringLiteral("CodigoMunicipio")).text(), QString::number(kMunicipio));

    // the range and its numbers under the message's own prefix
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       sob(QStringLiteral("ConsultarNfsePorFaixaResponse"), QStringLiteral("outputXML"),
                           QStringLiteral("<ConsultarNfseFaixaResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                          "</ConsultarNfseFaixaResposta>")
                               .arg(tipos, compNfse2(QStringLiteral("301"), QStringLiteral("7")))));
    // A range from 300 to 301. Its two numbers are under the message's prefix ns3, unlike the
    // number of the RPS above, while the issuer's CpfCnpj is under ns4 again. The reply only has
    // to be good enough for the call to finish.
    nfse.ConsultarNFSePorFaixa(QStringLiteral("300"), QStringLiteral("301"));
    documento = XmlDocument::parse(nfse.WebService().ConsultaNFSe.ArquivoEnvio);
    const XmlNode faixa = documento.root().childByLocalName(QStringLiteral("Faixa"));
    EXPECT_EQ(faixa.name(), QStringLiteral("ns3:Faixa"));
    EXPECT_EQ(faixa.childByLocalName(QStringLiteral("NumeroNfseInicial")).name(), QStringLiteral("ns3:NumeroNfseInicial"));
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("Prestador")).childByLocalName(QStringLiteral("CpfCnpj")).name(),
              QStringLiteral("ns4:CpfCnpj"));
}

// EloTech: the caller's block first in the batch and after the RPS in its query (the homologation flag, the
// password as one value); the cancellation with its access key always; its own cancellation reply's missing
// groups; the service list of the RPS with its deduction and the warning past ten items.
TEST_F(CasosAbrasf2, EloTechRequerenteListaDeItensECancelamento)
{
    const Cidade2& c = daTabela("EloTech");
    escolher(c.c);
    novaNota(QStringLiteral("7"));
    XmlNode raiz = loteEnviado(c);
    // The order is part of the contract with the town: the caller comes before the batch here and
    // after the RPS in the query further down. The exact list also excludes anything else under
    // the root.
    EXPECT_EQ(filhos(raiz), QStringLiteral("IdentificacaoRequerente,LoteRps"));
    const XmlNode req = raiz.childByLocalName(QStringLiteral("IdentificacaoRequerente"));
    EXPECT_EQ(filhos(req), QStringLiteral("CpfCnpj,InscricaoMunicipal,Senha,Homologa"));
    // Compared after parsing, so the password's special characters must have been escaped exactly
    // once. A password cut or split at one of them would not be equal.
    EXPECT_EQ(req.childByLocalName(QStringLiteral("Senha")).text(), QString::fromLatin1(kSenhaTeste));
    EXPECT_EQ(req.childByLocalName(QStringLiteral("Homologa")).text(), QStringLiteral("true"));
    EXPECT_FALSE(raiz.childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("Prestador")));

    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, respostaRps(c.c.nsMensagens));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    documento = XmlDocument::parse(nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    // The same block as in the batch, now in second place. A common writer that put it first
    // everywhere would fail here.
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("IdentificacaoRps,IdentificacaoRequerente"));

    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    canc.CodVerificacao = QStringLiteral("XYZ-9");
    // Two replies that lack different groups: the first has nothing in it, the second lacks the
    // confirmation. Neither may pass as a success. The code checked after the loop belongs to the
    // second, since the response holds only the latest call.
    for (const char* semGrupo : {"<CancelarNfseResposta/>",
                                 "<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento/></tcRetCancelamento>"
                                 "</CancelarNfseResposta>"}) {
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, QString::fromLatin1(semGrupo));
        nfse.CancelarNFSe(canc);
        EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    }
    EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X204")});
    documento = XmlDocument::parse(nfse.WebService().CancelaNFSe.ArquivoEnvio);
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("IdentificacaoRequerente,Pedido"));
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("Pedido")).childByLocalName(QStringLiteral("InfPedidoCancelamento"));
    // No key was given to this cancellation, and ChaveAcesso is there all the same. The position
    // between the identification and the code is fixed as well.
    EXPECT_EQ(filhos(inf), QStringLiteral("IdentificacaoNfse,ChaveAcesso,CodigoCancelamento"));

    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = novaNota(QStringLiteral("8"));
    n.NFSe().Servico.Valores.AliquotaPis = Decimal::parse(QStringLiteral("0.65"));
    n.NFSe().IBSCBS.dest.CNPJCPF = QStringLiteral("12345678909");
    n.NFSe().IBSCBS.dest.xNome = QStringLiteral("Destinatário & Cia");
    // Eleven items are one more than the town's limit of ten. The limit gives a warning and does
    // not cut the list: the checks below want the alert and all eleven items.
    for (int i = 0; i < 11; ++i) {
        TItemServicoCollectionItem& item = n.NFSe().Servico.ItemServico.New();
        item.ItemListaServico = QStringLiteral("01.01");
        item.Descricao = QStringLiteral("Item %1").arg(i + 1);
        item.Quantidade = Decimal::parse(QStringLiteral("1"));
        item.ValorUnitario = item.ValorTotal = Decimal::parse(QStringLiteral("10"));
        // Only the first item gets a deduction, so the second can show that the group is left out
        // when there is none. The CPF is given with points and a dash to check that only its
        // digits are written.
        if (i == 0) {
            item.DadosDeducao.TipoDeducao = TTipoDeducao::tdEquipamento;
            item.DadosDeducao.CpfCnpj = QStringLiteral("123.456.789-09");
        }
    }
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_TRUE(n.Alertas().contains(QStringLiteral("Máximo 10"))) << n.Alertas().toStdString();
    const XmlNode servico = documento.root()
                                .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                .childByLocalName(QStringLiteral("Servico"));
    const QList<XmlNode> itens = servico.childByLocalName(QStringLiteral("ListaItensServico")).childElements();
    ASSERT_EQ(itens.size(), 11);
    const XmlNode deducao = itens[0].childByLocalName(QStringLiteral("DadosDeducao"));
    EXPECT_EQ(deducao.childByLocalName(QStringLiteral("TipoDeducao")).text(), QStringLiteral("E"));
    // Eleven digits are a CPF, so the element is Cpf and its text 12345678909. The punctuation of
    // the input is gone.
    EXPECT_EQ(deducao.childByLocalName(QStringLiteral("Cpf")).text(), QStringLiteral("12345678909"));
    EXPECT_FALSE(itens[1].childByLocalName(QStringLiteral("DadosDeducao")));
    // A rate of 0.65 is written with four decimals, 0.6500. The text is compared, not the number,
    // because the number of places is what counts.
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("AliquotaPis")).text(),
              QStringLiteral("0.6500"));
    const XmlNode dest = documento.root()
                             .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                             .childByLocalName(QStringLiteral("InfIbsCbs"))
                             .childByLocalName(QStringLiteral("dest"));
    EXPECT_EQ(filhos(dest), QStringLiteral("CpfCnpj,cNaoNif,XNome"));

    // read back: the items with their deduction
    const QString rpsEscrito = QString::fromUtf8(documento.toXml());
    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(rpsEscrito, false));
    const TItemServicoCollection& lidos = nfse.NotasFiscais().Items(0).NFSe().Servico.ItemServico;
    ASSERT_EQ(lidos.Count(), 11);
    EXPECT_EQ(lidos[0].DadosDeducao.TipoDeducao, TTipoDeducao::tdEquipamento);
    EXPECT_EQ(lidos[0].DadosDeducao.CpfCnpj, QStringLiteral("12345678909"));
    // The last item tells whether the whole list was read. Position 10 is the eleventh, beyond the
    // limit that gave the warning.
    EXPECT_EQ(lidos[10].Descricao, QStringLiteral("Item 11"));
    EXPECT_EQ(lidos[10].ValorTotal, Decimal::parse(QStringLiteral("10")));

    // an INI note's item with its deduction section
    nfse.NotasFiscais().Clear();
    // The two sections belong together by their number: DadosDeducao001 goes with Itens001. The
    // type is another one than in the XML above, "S" for tdSubEmpreitada, so both letters are
    // covered.
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(QStringLiteral(
        "[IdentificacaoRps]\nNumero=9\nSerie=A\nTipo=1\n[Servico]\nItemListaServico=01.01\nDiscriminacao=Um\n"
        "[Itens001]\nDescricao=Um\nValorTotal=10.00\n[DadosDeducao001]\nTipoDeducao=S\nCpfCnpj=11222333000181\n"
        "ValorADeduzir=2.50\n")));
    const TItemServicoCollection& ini = nfse.NotasFiscais().Items(0).NFSe().Servico.ItemServico;
    ASSERT_EQ(ini.Count(), 1);
    EXPECT_EQ(ini[0].DadosDeducao.TipoDeducao, TTipoDeducao::tdSubEmpreitada);
    EXPECT_EQ(ini[0].DadosDeducao.ValorADeduzir, Decimal::parse(QStringLiteral("2.50")));
}

// Giss's RPS: the federal taxes with the rates a CST 04 requires even at zero, the Simples total when no
// percentage is given, the foreign-trade group of a service paid in another currency, the country as its ISO
// code and back.
TEST_F(CasosAbrasf2, GissTributosComercioExteriorEPais)
{
    escolher(daTabela("Giss").c);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    // The situation is set and no rate or amount with it. The rates still have to be written, as
    // 0.00, because this situation requires the elements to be there.
    r.Servico.Valores.tribFed.CST = TCST::cst04;
    r.Servico.comExt.vServMoeda = Decimal::parse(QStringLiteral("20.00"));
    r.Servico.comExt.tpMoeda = 220;
    // The component keeps its own country numbers and the layout wants the ISO ones. 1058 is
    // written as 0076, with a zero in front, and has to come back as 1058 when the RPS is read.
    r.Servico.CodigoPais = 1058;
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode servico = documento.root()
                                .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                .childByLocalName(QStringLiteral("Servico"));
    const XmlNode trib = servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("trib"));
    const XmlNode pc = trib.childByLocalName(QStringLiteral("tribFed")).childByLocalName(QStringLiteral("piscofins"));
    EXPECT_EQ(pc.childByLocalName(QStringLiteral("CST")).text(), QStringLiteral("04"));
    EXPECT_EQ(pc.childByLocalName(QStringLiteral("pAliqPis")).text(), QStringLiteral("0.00"));
    EXPECT_EQ(pc.childByLocalName(QStringLiteral("pAliqCofins")).text(), QStringLiteral("0.00"));
    EXPECT_EQ(trib.childByLocalName(QStringLiteral("totTrib")).childByLocalName(QStringLiteral("pTotTribSN")).text(),
              QStringLiteral("0.00"));
    const XmlNode ext = servico.childByLocalName(QStringLiteral("comExt"));
    EXPECT_EQ(ext.childByLocalName(QStringLiteral("tpMoeda")).text(), QStringLiteral("220"));
    EXPECT_EQ(ext.childByLocalName(QStringLiteral("vServMoeda")).text(), QStringLiteral("20.00"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("CodigoPais")).text(), QStringLiteral("0076"));

    // The town's municipal taxes as it returns them: result country, benefit and suspension groups, immunity.
    QString texto = QString::fromUtf8(documento.toXml());
    // The group is written by hand because it has parts that the town returns and the note above
    // does not fill. The numbers are all different, so a value stored in the wrong field would be
    // noticed.
    const QString municipal = QStringLiteral(
        "<tribMun><tribISSQN>1</tribISSQN><cPaisResult>AR</cPaisResult><BM><nBM>77</nBM><vRedBCBM>10.50</vRedBCBM>"
        "<pRedBCBM>2.25</pRedBCBM></BM><exigSusp><tpSusp>2</tpSusp><nProcesso>P-9</nProcesso></exigSusp>"
        "<tpImunidade>3</tpImunidade><tpRetISSQN>1</tpRetISSQN><pAliq>5.00</pAliq></tribMun>");
    // Finds the group with or without a prefix, and also when it is empty and self-closed. The dot
    // does not match a line break, so the group has to be on one line to be found.
    static const QRegularExpression tribMun(QStringLiteral("<(\\w+:)?tribMun>.*</(\\w+:)?tribMun>|<(\\w+:)?tribMun/>"));
    // If the writer left the group in, it is replaced; if not, the new one goes right after the
    // opening trib tag. The second pattern captures the prefix and puts it back, so the tag itself
    // stays as it was.
    if (texto.contains(tribMun))
        texto.replace(tribMun, municipal);
    else
        texto.replace(QRegularExpression(QStringLiteral("<((\\w+:)?)trib>")), QStringLiteral("<\\1trib>") + municipal);
    // Makes sure that one of the two edits took place. Without it, a change in the writer's output
    // would show as seven puzzling differences in the values below.
    ASSERT_TRUE(texto.contains(QLatin1String("<cPaisResult>AR"))) << texto.toStdString();

    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(texto));
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Servico.CodigoPais, 1058);
    EXPECT_EQ(lida.Servico.Valores.tribFed.CST, TCST::cst04);
    const TtribMun& m = lida.Servico.Valores.tribMun;
    // The result country is given by its letters, AR, and becomes the component's number 639. The
    // service's own country comes as ISO digits, so the reader needs both ways.
    EXPECT_EQ(m.cPaisResult, 639);
    EXPECT_EQ(m.nBM, QStringLiteral("77"));
    EXPECT_EQ(m.vRedBCBM, Decimal::parse(QStringLiteral("10.50")));
    EXPECT_EQ(m.pRedBCBM, Decimal::parse(QStringLiteral("2.25")));
    bool ok = false;
    // The expected value is made by the same converter from the code in the text. The flag is
    // checked too, since two failed conversions would also be equal.
    EXPECT_EQ(m.tpSusp, StrTotpSusp(ok, QStringLiteral("2")));
    EXPECT_TRUE(ok);
    EXPECT_EQ(m.nProcesso, QStringLiteral("P-9"));
    EXPECT_EQ(m.tpImunidade, StrTotpImunidade(ok, QStringLiteral("3")));
    EXPECT_TRUE(ok);

    // The IBS/CBS values end with the NFS-e's place of incidence, reduction and base.
    {
        nfse.NotasFiscais().Clear();
        TNotaFiscal& comIbs = novaNota(QStringLiteral("9"));
        // With a situation set, the note gets its IBS/CBS group. The three values that follow
        // belong to the NFS-e part of the note and not to the RPS, and the writer has to bring
        // them into the same group.
        comIbs.NFSe().IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
        comIbs.NFSe().infNFSe.IBSCBS.cLocalidadeIncid = kMunicipio;
        comIbs.NFSe().infNFSe.IBSCBS.pRedutor = Decimal::parse(QStringLiteral("10.00"));
        comIbs.NFSe().infNFSe.IBSCBS.valores.vBC = Decimal::parse(QStringLiteral("100.00"));
        const QString xml = comIbs.GerarXML();
        // One unbroken text, from the place of incidence to the closing tag. It fixes the order of
        // the three elements and that nothing comes after the base.
        EXPECT_TRUE(xml.contains(QStringLiteral("<cLocalidadeIncid>3106200</cLocalidadeIncid><pRedutor>10.00</pRedutor>"
                                                "<vBC>100.00</vBC></valores>")))
            << xml.toStdString();
    }

    // A foreign taker: its address abroad with postal code, city and province; without a CEP only the base's.
    nfse.Configuracoes().Geral().SetVersao(TVersaoNFSe::ve204);
    // The same address with and without a postal code. It is the code that decides about the
    // longer form: without it the city and the province are left out too, even though the note has
    // them.
    for (const QString& cep : {QStringLiteral("C1043"), QString()}) {
        SCOPED_TRACE(cep.toStdString());
        nfse.NotasFiscais().Clear();
        TNotaFiscal& fora = novaNota(QStringLiteral("8"));
        TEndereco& e = fora.NFSe().Tomador.Endereco;
        e.CodigoPais = 639;
        e.Endereco = QStringLiteral("Av. Corrientes 100");
        e.CEP = cep;
        e.xMunicipio = QStringLiteral("Buenos Aires");
        e.UF = QStringLiteral("EX");
        documento = XmlDocument::parse(fora.GerarXML());
        const XmlNode exterior = documento.root()
                                     .childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"))
                                     .childByLocalName(QStringLiteral("TomadorServico"))
                                     .childByLocalName(QStringLiteral("EnderecoExterior"));
        ASSERT_TRUE(exterior) << QString::fromUtf8(documento.toXml()).toStdString();
        EXPECT_EQ(filhos(exterior), cep.isEmpty() ? QStringLiteral("CodigoPais,EnderecoCompletoExterior")
                                                  : QStringLiteral("CodigoPais,EnderecoCompletoExterior,cEndPost,xCidade,xEstProvReg"));
        // The country number 639 becomes 0032 here, by the same table that turned 1058 into 0076
        // above, and again with four digits.
        EXPECT_EQ(exterior.childByLocalName(QStringLiteral("CodigoPais")).text(), QStringLiteral("0032"));
        if (!cep.isEmpty())
            EXPECT_EQ(exterior.childByLocalName(QStringLiteral("xCidade")).text(), QStringLiteral("Buenos Aires"));
    }
}

// Citta's API: each note goes as the whole national NFS-e, signed, gzip + Base64 in the "LoteXmlGZipB64" list
// (more than 50 refused before anything is sent); the town's "Lote" reply gives the note; the query by DPS key
// is a GET under the service address; a 404 reply is one error with the service's message; a lost emission
// reply is resolved by that query, nothing sent again; the event travels wrapped in "evento", signed.
TEST_F(CasosAbrasf2, CittaApiNotaNacionalEmListaConsultaPorChaveEEvento)
{
    // Only the root, NFSe, is expected to be signed. The events at the end of this test have
    // another root and therefore bring their own list.
    const Cidade citta{.nome = "CittaAPI",
                       .provedor = "Citta",
                       .classe = "TZUDaNFSeProviderCittaAPIPropria",
                       .extra = QStringLiteral("Versao=1.01\nParams=APIPropria:"),
                       .assinados = {QStringLiteral("NFSe")}};
    escolher(citta);
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("CittaAPIPropria")), -1);
    // Gives an answer with any status and a JSON body. The content type is part of it, so an error
    // reply is recognised as JSON as well.
    const auto resposta = [](int status, const QByteArray& corpo) {
        platform::net::testing::ScriptedReply r;
        r.status = status;
        r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        r.body = corpo;
        return r;
    };
    // Reads the list out of a request. For a body that is not JSON, or that lacks the list, the
    // result is an empty array and not an error, which the handler below uses to tell an emission
    // from other requests.
    const auto listaEnviada = [](const QByteArray& corpo) {
        return QJsonDocument::fromJson(corpo).object().value(QStringLiteral("LoteXmlGZipB64")).toArray();
    };

    // More than the town takes: nothing goes.
    for (int i = 1; i <= 51; ++i)
        novaNota(QString::number(i));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_TRUE(nfse.WebService().Emite.Erros[0].Descricao.contains(QStringLiteral("máximo de 50 DPS")));
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    // Emission: the town answers with the NFS-e it made of the one sent, number 123.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    QString enviado;
    // This handler plays the town. It unpacks the note it gets, keeps the text for the checks
    // below, and returns the same note with its own number in it. It captures the locals by
    // reference, so it may only run while this test does.
    servidor.atenderSemRoteiro([&](const testing::PedidoMunicipal& p) -> std::optional<platform::net::testing::ScriptedReply> {
        const QJsonArray lista = listaEnviada(p.corpo);
        if (lista.isEmpty())
            return std::nullopt;
        enviado = DecodificarDocumentoNacional(lista[0].toString());
        QString feita = enviado;
        // Only the number is replaced, so the answer is a complete national NFS-e that matches the
        // one sent. The 123 can come from nowhere else, and finding it in the note shows that the
        // reply was unpacked and read.
        feita.replace(QRegularExpression(QStringLiteral("<nNFSe>[^<]*</nNFSe>")), QStringLiteral("<nNFSe>123</nNFSe>"));
        QJsonObject lote{{"id", "DPS-7"}, {"ChaveAcesso", "K123"}, {"xmlGZipB64", testing::FakeServidorMunicipal::documentoNacional(feita)}};
        QJsonObject o{{"DataHoraProcessamento", "2025-03-06T09:00:00"}, {"Lote", QJsonArray{lote}}};
        return resposta(200, QJsonDocument(o).toJson(QJsonDocument::Compact));
    });
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << primeiroErro(e);
    ASSERT_EQ(servidor.pedidos().size(), 1);
    EXPECT_EQ(servidor.pedidos()[0].metodo, "POST");
    // One entry in the list and one request in all. A note sent twice would show in one of the two
    // counts.
    EXPECT_EQ(listaEnviada(servidor.pedidos()[0].corpo).size(), 1);
    const XmlDocument nota = XmlDocument::parse(enviado);
    EXPECT_EQ(nota.root().localName(), QStringLiteral("NFSe"));
    EXPECT_EQ(nota.root().namespaceUri(), QString::fromLatin1(TZUDaNFSeProviderPadraoNacional::kNamespace));
    // The document sent is the note itself in the national namespace. The environment element must
    // not be in it anywhere.
    EXPECT_FALSE(enviado.contains(QLatin1String("<tpAmb>"))) << enviado.toStdString();
    conferirAssinaturas(citta, enviado);
    EXPECT_EQ(e.NumeroNota, QStringLiteral("123"));
    // The key of the reply is returned in Link, as this service gives no address at that point.
    // The query below does give one, and it lands in the same field.
    EXPECT_EQ(e.Link, QStringLiteral("K123"));
    ASSERT_EQ(e.Resumos.Count(), 1);
    EXPECT_EQ(e.Resumos[0].idNota, QStringLiteral("DPS-7"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("123"));

    // The town takes the note and the reply is lost: the query by DPS key tells what it holds, nothing is
    // sent again.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("8"));
    // Remembers how many requests came before, so the count at the end covers only what happens
    // from the lost reply onwards.
    const qsizetype antes = servidor.pedidos().size();
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    const QString chave = QStringLiteral("310620022222333000181000000000000000000000008");
    // Takes the place of the emission handler. Only the path decides: one that ends in "/nada"
    // does not exist, anything else is a note with status 1.
    servidor.atenderSemRoteiro([&](const testing::PedidoMunicipal& p) -> std::optional<platform::net::testing::ScriptedReply> {
        if (p.servico.endsWith(QLatin1String("/nada")))
            return resposta(404, R"({"code":404,"message":"DPS inexistente","detail":"x"})");
        return resposta(200, R"({"url":"https://citta.example/nfse/K124","status":1})");
    });
    nfse.ConsultarNFSePorRps(chave, QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(c.Sucesso) << primeiroErro(c);
    EXPECT_EQ(c.Link, QStringLiteral("https://citta.example/nfse/K124"));
    EXPECT_EQ(c.Situacao, QStringLiteral("1"));
    // A GET has no message, so what the component reports as sent is the end of the path, a slash
    // and the key. The address on the server must end in the same text.
    EXPECT_EQ(c.ArquivoEnvio, QLatin1Char('/') + chave);
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");
    EXPECT_TRUE(servidor.pedidos().last().servico.endsWith(QLatin1Char('/') + chave)) << servidor.pedidos().last().servico.toStdString();
    int emissoes = 0;
    // The requests after the mark are the lost emission and the query. Only the first is a POST,
    // so the sum is 1; a second attempt at sending would make it 2.
    for (const testing::PedidoMunicipal& p : servidor.pedidos().mid(antes))
        emissoes += p.metodo == "POST" ? 1 : 0;
    EXPECT_EQ(emissoes, 1);

    nfse.ConsultarNFSePorRps(QStringLiteral("nada"), QStringLiteral("A"), QStringLiteral("1"));
    // c is a reference to the component's response and already shows the result of this second
    // query. The town's own message has to reach the caller, under the component's general code
    // for such replies.
    EXPECT_FALSE(c.Sucesso);
    ASSERT_EQ(c.Erros.Count(), 1);
    EXPECT_EQ(c.Erros[0].Codigo, kErroRespostaNaoJson);
    EXPECT_EQ(c.Erros[0].Descricao, QStringLiteral("DPS inexistente"));

    // The cancellation event: "evento" around the national request, signed, to ".../eventos".
    TInfEvento ev = eventoDeCancelamento();
    // The event has no key of a note yet. It is stopped with X004, and the two values that follow
    // are what makes it complete.
    nfse.EnviarEvento(ev);
    EXPECT_EQ(codigos(nfse.WebService().EnviarEvento), QStringList{QStringLiteral("X004")});

    const QString chNFSe = QStringLiteral("31062002222233300018100000000000012325030612345678");
    ev.pedRegEvento.chNFSe = chNFSe;
    ev.pedRegEvento.nPedRegEvento = 1;
    QString evento;
    servidor.atenderSemRoteiro([&](const testing::PedidoMunicipal& p) -> std::optional<platform::net::testing::ScriptedReply> {
        evento = DecodificarDocumentoNacional(listaEnviada(p.corpo)[0].toString());
        // An empty list of errors inside the lot is a success, not a refusal. The reader has to
        // look at what the list holds and not at whether it is there.
        return resposta(200, R"({"DataHoraProcessamento":"2025-03-06T09:01:00","Lote":[{"Erros":[]}]})");
    });
    nfse.EnviarEvento(ev);
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_TRUE(servidor.pedidos().last().servico.endsWith(QLatin1String("/eventos")));
    const XmlDocument d = XmlDocument::parse(evento);
    EXPECT_EQ(d.root().localName(), QStringLiteral("evento"));
    const XmlNode inf = d.root().childByLocalName(QStringLiteral("infEvento"));
    // The Id is put together from "EVT", the note's key, the event's code 101101 and the request's
    // number in three digits, here 001. The same code appears in the element e101101 below.
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")), QStringLiteral("EVT") + chNFSe + QStringLiteral("101101001"));
    EXPECT_EQ(filhos(inf), QStringLiteral("verAplic,ambGer,nSeqEvento,dhProc,nDFSe,pedRegEvento"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("nDFSe")).text(), QStringLiteral("123"));
    const XmlNode motivo = inf.childByLocalName(QStringLiteral("pedRegEvento"))
                               .childByLocalName(QStringLiteral("infPedReg"))
                               .childByLocalName(QStringLiteral("e101101"));
    EXPECT_EQ(motivo.childByLocalName(QStringLiteral("cMotivo")).text(), QStringLiteral("1"));
    // The reason with its angle brackets and ampersand has gone through XML, compression and
    // Base64 and back. It has to be the same text again.
    EXPECT_EQ(motivo.childByLocalName(QStringLiteral("xMotivo")).text(), QStringLiteral("Erro <grave> & na emissao"));
    conferirAssinaturas(Cidade{.assinados = {QStringLiteral("evento")}}, evento);
}

// Giss: an RPS's foreign trade, federal and total taxes in its INI form and back (an unknown code stops the reading,
// never read as another value); the substitution's RPS in the substitution's namespace with its declaration in the
// types', the message's signatures verified.
TEST_F(CasosAbrasf2, GissIniDosTributosESubstituicao)
{
    const Cidade& giss = daTabela("Giss").c;
    // The situation, withholding and amounts set from here on are chosen to differ from what an
    // empty note would hold. Reading them back can then not succeed by accident.
    escolher(giss);
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    TNFSe& r = n.NFSe();
    r.Servico.comExt.mdPrestacao = TmdPrestacao::mpConsumoBrasil;
    r.Servico.comExt.tpMoeda = 220;
    r.Servico.comExt.vServMoeda = Decimal::parse(QStringLiteral("20.50"));
    r.Servico.comExt.nDI = QStringLiteral("DI-9");
    r.Servico.Valores.tribFed.CST = TCST::cst04;
    r.Servico.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcRetido;
    r.Servico.Valores.tribFed.vPis = Decimal::parse(QStringLiteral("1.65"));
    r.Servico.Valores.totTrib.indTotTrib = TindTotTrib::indSim;
    r.Servico.Valores.totTrib.vTotTribFed = Decimal::parse(QStringLiteral("3.10"));
    // The note's INI with the federal taxes' section as the layout writes it.
    const QString ini = n.GerarNFSeIni()
                        + QStringLiteral("\r\n[tribFederal]\r\nCST=04\r\ntpRetPisCofins=1\r\nvBCPisCofins=0\r\nvPis=1,65\r\n"
                                         "vCofins=0\r\n");
    // The two sections must come from the component, since nothing here adds them. If they were
    // missing, the comparisons below would report lost values and point to the reader instead of
    // the writer.
    ASSERT_TRUE(ini.contains(QLatin1String("[ComercioExterior]")) && ini.contains(QLatin1String("[totTrib]")));
    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(ini));
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Servico.comExt.mdPrestacao, TmdPrestacao::mpConsumoBrasil);
    EXPECT_EQ(lida.Servico.comExt.tpMoeda, 220);
    EXPECT_EQ(lida.Servico.comExt.vServMoeda, Decimal::parse(QStringLiteral("20.50")));
    EXPECT_EQ(lida.Servico.comExt.nDI, QStringLiteral("DI-9"));
    EXPECT_EQ(lida.Servico.Valores.tribFed.CST, TCST::cst04);
    EXPECT_EQ(lida.Servico.Valores.tribFed.tpRetPisCofins, TtpRetPisCofins::trpcRetido);
    EXPECT_EQ(lida.Servico.Valores.tribFed.vPis, Decimal::parse(QStringLiteral("1.65")));
    EXPECT_EQ(lida.Servico.Valores.totTrib.indTotTrib, TindTotTrib::indSim);
    EXPECT_EQ(lida.Servico.Valores.totTrib.vTotTribFed, Decimal::parse(QStringLiteral("3.10")));
    // Two ways of being wrong: a code that does not exist, and an amount with a letter in it. In
    // each turn a single value of the good text is changed, so the refusal can only come from that
    // value.
    for (const auto& [de, para] : {std::pair{"indTotTrib=1", "indTotTrib=7"}, std::pair{"vPis=1,65", "vPis=1,6x"}}) {
        SCOPED_TRACE(para);
        QString errado = ini;
        errado.replace(QLatin1String(de), QLatin1String(para));
        nfse.NotasFiscais().Clear();
        bool lido = false;
        // Refusing may take either form, an exception or the result false, and both leave lido as
        // it was set. What may not happen is that the text is accepted.
        try {
            lido = nfse.NotasFiscais().LoadFromIni(errado);
        } catch (const std::exception&) {
        }
        EXPECT_FALSE(lido);
    }

    // The substitution: the new RPS in the substitution's namespace, its declaration (and what it holds) in the types'.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("8"));
    // The reply is an empty root on purpose, as this part is only about the request. The outcome
    // of the call is not checked, just that a request got to the server.
    servidor.responder(QStringLiteral("SubstituirNFSe"), giss.transporte, QStringLiteral("<SubstituirNfseResposta/>"));
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("2");
    canc.MotCancelamento = QStringLiteral("Valor errado");
    canc.CodVerificacao = QStringLiteral("XYZ-9");
    nfse.SubstituirNFSe(canc);
    ASSERT_FALSE(servidor.pedidos(QStringLiteral("SubstituirNFSe")).isEmpty()) << primeiroErro(nfse.WebService().SubstituiNFSe);
    const QString enviado = nfse.WebService().SubstituiNFSe.ArquivoEnvio;
    const XmlDocument d = XmlDocument::parse(enviado);
    const QString base = QStringLiteral("http://www.giss.com.br/");
    const XmlNode sub = d.root().childByLocalName(QStringLiteral("SubstituicaoNfse"));
    const XmlNode rps = sub.childByLocalName(QStringLiteral("Rps"));
    // Three levels and two namespaces: the Rps belongs to the substitution's schema, while its
    // declaration and the Rps inside that belong to the types. The two elements named Rps must not
    // be confused, as they stand in different namespaces.
    EXPECT_EQ(rps.namespaceUri(), base + QStringLiteral("substituir-nfse-envio-v2_04.xsd"));
    const XmlNode inf = rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_EQ(inf.namespaceUri(), base + QStringLiteral("tipos-v2_04.xsd"));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Rps")).namespaceUri(), base + QStringLiteral("tipos-v2_04.xsd"));
    // The cancellation that goes along with the substitution takes the namespace of the message's
    // root. It is compared with the root itself, so the check does not name the address again.
    EXPECT_EQ(sub.childByLocalName(QStringLiteral("Pedido")).namespaceUri(), d.root().namespaceUri());
    conferirAssinaturas(Cidade{.assinados = {QStringLiteral("Pedido"), QStringLiteral("SubstituirNfseEnvio")}}, enviado);
}

// Giss's own layout writer gives the INI form its foreign trade, federal and total tax sections and, with an
// IBS/CBS situation, the IBS/CBS group; its own reader takes them back into the same values.
class GissComEscritor : public TZUDaNFSeProviderGiss204 {
public:
    using TZUDaNFSeProviderGiss204::TZUDaNFSeProviderGiss204;
    using TZUDaNFSeProviderGiss204::CriarGeradorXml;
};

TEST_F(CasosAbrasf2, GissEscritorIniDosTributosIdaEVolta)
{
    escolher(daTabela("Giss").c);
    // Two full rounds, without and with an IBS/CBS situation. The first makes sure that the extra
    // group is not written when there is nothing to put in it.
    for (const bool comIbs : {false, true}) {
        SCOPED_TRACE(comIbs);
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        TNFSe& r = n.NFSe();
        r.Servico.comExt.mdPrestacao = TmdPrestacao::mpConsumoBrasil;
        r.Servico.comExt.tpMoeda = 220;
        r.Servico.comExt.vServMoeda = Decimal::parse(QStringLiteral("20.50"));
        r.Servico.comExt.nRE = QStringLiteral("RE-1");
        r.Servico.Valores.tribFed.CST = TCST::cst06;
        r.Servico.Valores.tribFed.tpRetPisCofins = TtpRetPisCofins::trpcRetido;
        r.Servico.Valores.tribFed.vPis = Decimal::parse(QStringLiteral("1.65"));
        r.Servico.Valores.tribFed.vRetIRRF = Decimal::parse(QStringLiteral("1.50"));
        r.Servico.Valores.totTrib.indTotTrib = TindTotTrib::indSim;
        r.Servico.Valores.totTrib.pTotTribMun = Decimal::parse(QStringLiteral("2.25"));
        if (comIbs)
            r.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;

        // GissComEscritor adds nothing of its own; its using lines only make the constructor and
        // CriarGeradorXml reachable from here. The writer is created by the provider and not by
        // the test, so it is the one Giss really uses.
        const std::shared_ptr<IZUDaNFSeXProvider> p = TZUDaNFSeXProvider::Criar<GissComEscritor>(&nfse);
        // The cast is valid because the provider was created as exactly this class on the line
        // above. It has to stay alive while the writer is in use, which the shared pointer takes
        // care of.
        std::unique_ptr<TNFSeWClass> escritor = static_cast<GissComEscritor&>(*p).CriarGeradorXml(r);
        // The INI methods are those of the ABRASF writer, while the provider returns a more
        // general type. The cast gives null if Giss ever gets a writer of another family, and the
        // assertion stops before it is used.
        auto* w = dynamic_cast<TNFSeW_ABRASF*>(escritor.get());
        ASSERT_NE(w, nullptr);
        platform::IniFile ini;
        // The methods add their sections to the same INI one after the other. Identification,
        // issuer, taker, service and values is the order used here, and the checks on the text
        // below depend on it.
        w->GerarINIIdentificacaoRps(ini);
        w->GerarINIDadosPrestador(ini);
        w->GerarINIDadosTomador(ini);
        w->GerarINIDadosServico(ini);
        w->GerarINIValores(ini);
        const QString texto = ini.toText();
        // Positions in the text stand for the order of the sections. Foreign trade comes before
        // the values, and the federal and total taxes after them, in that order.
        EXPECT_LT(texto.indexOf(QLatin1String("[ComercioExterior]")), texto.indexOf(QLatin1String("[Valores]")));
        EXPECT_LT(texto.indexOf(QLatin1String("[Valores]")), texto.indexOf(QLatin1String("[tribFederal]")));
        EXPECT_LT(texto.indexOf(QLatin1String("[tribFederal]")), texto.indexOf(QLatin1String("[totTrib]")));
        EXPECT_EQ(texto.contains(QLatin1String("[IBSCBSDPS]")), comIbs) << texto.toStdString();

        nfse.NotasFiscais().Clear();
        // The text made by the writer goes through the component's normal INI reader with no
        // change. The comparison of values thus covers both directions, and a section name that
        // only one of them knew would show as a lost value.
        ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(texto)) << texto.toStdString();
        const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
        EXPECT_EQ(lida.Servico.comExt.mdPrestacao, TmdPrestacao::mpConsumoBrasil);
        EXPECT_EQ(lida.Servico.comExt.tpMoeda, 220);
        EXPECT_EQ(lida.Servico.comExt.vServMoeda, Decimal::parse(QStringLiteral("20.50")));
        EXPECT_EQ(lida.Servico.comExt.nRE, QStringLiteral("RE-1"));
        // This amount was not set in the test; it is the one novaNota gives. It shows that the
        // ordinary values survive beside the new sections.
        EXPECT_EQ(lida.Servico.Valores.ValorServicos, Decimal::parse(QStringLiteral("100.00")));
        EXPECT_EQ(lida.Servico.Valores.tribFed.CST, TCST::cst06);
        EXPECT_EQ(lida.Servico.Valores.tribFed.tpRetPisCofins, TtpRetPisCofins::trpcRetido);
        EXPECT_EQ(lida.Servico.Valores.tribFed.vPis, Decimal::parse(QStringLiteral("1.65")));
        EXPECT_EQ(lida.Servico.Valores.tribFed.vRetIRRF, Decimal::parse(QStringLiteral("1.50")));
        EXPECT_EQ(lida.Servico.Valores.totTrib.indTotTrib, TindTotTrib::indSim);
        EXPECT_EQ(lida.Servico.Valores.totTrib.pTotTribMun, Decimal::parse(QStringLiteral("2.25")));
        // Without the group the situation has to come back as cstNenhum and not as the first real
        // code. cst000 is a valid situation, so reading a missing group as that would turn nothing
        // into a statement.
        EXPECT_EQ(lida.IBSCBS.valores.trib.gIBSCBS.CST, comIbs ? TCSTIBSCBS::cst000 : TCSTIBSCBS::cstNenhum);
    }
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
