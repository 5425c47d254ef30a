// The vendors serving their towns in more than one layout generation (ABRASF version 1, version 2 and their
// own national-layout API) through the component, against the local municipal server answering as each
// vendor's service does: each call on the wire against its golden, the replies read, a refusal, an HTML page,
// a service that does not answer, the lost reply settled by the query by RPS; every signature checked by
// xmlsec1, every saved file free of the issuer's secrets.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "platform/xml/XmlDocument.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;
using F = soap::Forma;

// Read by the builders that fill kGeracoes while the program is still starting. Objects of one
// source file are initialised in the order they are written, so this string has to stay above that
// table.
const QString kNsV2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");

// The replies of a generation: the batch, the query by RPS, the cancellation, a refusal.
struct Respostas {
    // Chooses the shape of the replies: version 2 puts notes in a list and the CNPJ inside
    // CpfCnpj, version 1 does neither.
    bool v2 = false;
    // Declared as the default namespace of each reply root. It may be empty, and the reply then
    // belongs to no namespace, as Abaco 1.01 and the Pronim rows need.
    QString ns;
    [[nodiscard]] QString lote() const
    {
        // The same shape serves both versions. The protocol PROT-1 is what the tests look for once
        // a batch is accepted.
        return QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9</NumeroLote><DataRecebimento>"
                              "2025-03-05T10:00:00</DataRecebimento><Protocolo>PROT-1</Protocolo></EnviarLoteRpsResposta>")
            .arg(ns);
    }
    [[nodiscard]] QString rps() const
    {
        // Note 301 issued for RPS 7, the pair the queries below ask for. Version 2 wraps it in
        // ListaNfse; version 1 puts it straight under the reply's root.
        const QString n = v2 ? QStringLiteral("<ListaNfse>") + compNfse2(QStringLiteral("301"), QStringLiteral("7"))
                                   + QStringLiteral("</ListaNfse>")
                             : compNfse(QStringLiteral("301"), QStringLiteral("7"));
        return QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\">%2</ConsultarNfseRpsResposta>").arg(ns, n);
    }
    [[nodiscard]] QString cancelamento() const
    {
        // The taxpayer's identification is the one part of the echoed request that differs between
        // versions, so it is built apart and dropped into the shared text below.
        const QString id = v2 ? QStringLiteral("<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj>")
                              : QStringLiteral("<Cnpj>11222333000181</Cnpj>");
        const QString pedido = QStringLiteral("<Pedido><InfPedidoCancelamento Id=\"C1\"><IdentificacaoNfse><Numero>301</Numero>%1"
                                              "<InscricaoMunicipal>123456</InscricaoMunicipal><CodigoMunicipio>3106200"
                                              "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                                              "</InfPedidoCancelamento></Pedido>")
                                   .arg(id);
        // In version 2 the time sits directly in Confirmacao; in version 1 it comes inside
        // InfConfirmacaoCancelamento beside a Sucesso flag. The tests want a valid DataHora from
        // both. The two-argument arg() fills its markers in one pass, so nothing inside pedido is
        // taken for a marker.
        if (v2)
            return QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><RetCancelamento><NfseCancelamento><Confirmacao>%2"
                                  "<DataHora>2025-03-06T08:00:00</DataHora></Confirmacao></NfseCancelamento>"
                                  "</RetCancelamento></CancelarNfseResposta>")
                .arg(ns, pedido);
        return QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><Cancelamento><Confirmacao>%2<InfConfirmacaoCancelamento>"
                              "<Sucesso>true</Sucesso><DataHora>2025-03-06T08:00:00</DataHora></InfConfirmacaoCancelamento>"
                              "</Confirmacao></Cancelamento></CancelarNfseResposta>")
            .arg(ns, pedido);
    }
    [[nodiscard]] QString recusa(const QString& raiz) const
    {
        // Two messages, so that a reader stopping at the first is caught, and an escaped
        // ampersand, so that the text has to come back decoded. The root's name is a parameter
        // because the same refusal answers the batch and the query by RPS.
        return QStringLiteral("<%1 xmlns=\"%2\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS "
                              "&amp; lote recusados</Mensagem><Correcao>Confira o CNPJ.</Correcao></MensagemRetorno>"
                              "<MensagemRetorno><Codigo>E11</Codigo><Mensagem>Outro motivo</Mensagem></MensagemRetorno>"
                              "</ListaMensagemRetorno></%1>")
            .arg(raiz, ns);
    }
};

// One row of the suite: how the vendor is configured and called, and what its service answers. The
// two halves must agree on the version and the namespace, which is why the builders below fill
// both from the same values.
struct Geracao {
    Cidade c;
    Respostas r;
};

// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter. Without it a failing row would be shown as a dump of the struct's bytes.
void PrintTo(const Geracao& g, std::ostream* os) { *os << g.c.nome; }

// ---- Abaco ----------------------------------------------------------------------------------------

constexpr QLatin1StringView kAbaco("http://www.e-nfs.com.br");

// An Abaco call: header and message escaped in the operation's ".Execute" element, the reply escaped in
// "Outputxml".
Chamada chamadaAbaco(const char* servico, const char* operacao)
{
    static QList<QByteArray> textos; // the texts the call points to live as long as the tests
    const QString op = QString::fromLatin1(operacao);
    QString corpo = QStringLiteral("<e:OP.Execute><e:Nfsecabecmsg>%2</e:Nfsecabecmsg><e:Nfsedadosmsg>%1</e:Nfsedadosmsg>"
                                   "</e:OP.Execute>");
    // The operation is put in with replace() and not arg(), since %1 and %2 have to survive in the
    // text: they mark where the message and the header go when the call is composed.
    corpo.replace(QStringLiteral("OP"), op);
    // The action is the namespace with "action/A" joined on directly, then the operation in
    // capitals: RecepcionarLoteRPS ends as "action/ARECEPCIONARLOTERPS.Execute". The action goes
    // in first and the body second, the order in which the return below picks them up. A growing
    // list moves the QByteArray handles and not their characters, so pointers handed out earlier
    // still hold.
    textos << (QString(kAbaco) + QStringLiteral("action/A") + op.toUpper() + QStringLiteral(".Execute")).toUtf8() << corpo.toUtf8();
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(),
            [op](const QString& r) { return sob(QStringLiteral("%1.ExecuteResponse xmlns=\"%2\"").arg(op, kAbaco),
                                                QStringLiteral("Outputxml"), r); }};
}

// Builds the three rows of this vendor. They share the envelope and the way a call is written; the
// operation prefix, the message namespace, the header's data version and the signed elements vary.
Geracao abaco(const char* nome, const char* classe, const char* versao, bool v2)
{
    const char* prefixo = v2 ? "A24_" : "";
    // Version 2 operations carry the prefix: "A24_" and "CancelarNfse" give "A24_CancelarNfse".
    // The static list keeps the joined name alive after the lambda returns its pointer.
    auto op = [prefixo](const char* o) {
        static QList<QByteArray> nomes;
        nomes << QByteArray(prefixo) + o;
        return nomes.last().constData();
    };
    // Version 2 is decided first. Of the two version 1 layouts, 1.01 sends its messages in no
    // namespace and 1.00 in the vendor's own; the header below keeps the vendor's namespace for
    // both, so the two must not be merged into one value.
    const QString nsMsg = v2 ? kNsV2 : qstrcmp(versao, "1.01") == 0 ? QString() : QString(kAbaco);
    // The last member lists the elements expected to hold a signature: for version 2 the Rps and
    // the cancellation's Pedido, for version 1 just the root of the batch. The closing pair
    // repeats nsMsg, so replies come in the namespace of the requests.
    return {{.nome = nome,
             .provedor = "Abaco",
             .classe = classe,
             .extra = QStringLiteral("Versao=") + QLatin1String(versao),
             .envelope = {QStringLiteral("xmlns:e=\"%1\"").arg(kAbaco)},
             .forma = F::Texto,
             .cabecalho = QStringLiteral("<cabecalho versao=\"201001\" xmlns=\"%1\"><versaoDados>%2</versaoDados></cabecalho>")
                              .arg(v2 ? kNsV2 : QString(kAbaco), v2 ? QStringLiteral("2.04") : QStringLiteral("V2010")),
             .nsMensagens = nsMsg,
             .emitir = chamadaAbaco("Recepcionar", op("RecepcionarLoteRPS")),
             .consultarRps = chamadaAbaco("ConsultarNFSeRps", op("ConsultarNfsePorRps")),
             .cancelar = chamadaAbaco("CancelarNFSe", op("CancelarNfse")),
             .assinados = v2 ? QStringList{QStringLiteral("Rps"), QStringLiteral("Pedido")}
                             : QStringList{QStringLiteral("EnviarLoteRpsEnvio")}},
            {v2, nsMsg}};
}

// ---- Betha ----------------------------------------------------------------------------------------

constexpr QLatin1StringView kBetha("http://www.betha.com.br/e-nota-contribuinte-ws");

// Version 1: the message is the body; the plain form ("SubVersao" 1) answers its queries under "return".
Geracao betha100(const char* nome, bool simples)
{
    // The service answers with the bare document, so the reply goes into the body unchanged.
    const auto direta = [](const QString& r) { return r; };
    // The wrapper of the plain form's query. Here "return" holds the document as markup; the same
    // document escaped or in CDATA is tried in BethaFormaNs3EFormaSimplesDasMensagens.
    const auto sobReturn = [](const QString& r) {
        return sob(QStringLiteral("ns2:Resposta xmlns:ns2=\"%1\"").arg(kBetha), QStringLiteral("return"), r, false);
    };
    // The body template is "%1" alone, with no operation element, and the action is empty. The two
    // lambdas have different types, so both branches of the conditional are turned into
    // std::function; without that the expression has no common type. Only the query changes with
    // the plain form.
    return {{.nome = nome,
             .provedor = "Betha",
             .classe = "TZUDaNFSeProviderBetha",
             .extra = QStringLiteral("Versao=1.00") + (simples ? QStringLiteral("\nParams=SubVersao:1") : QString()),
             .forma = F::Marcacao,
             .nsMensagens = QString(kBetha),
             .emitir = {"Recepcionar", "", "%1", direta},
             .consultarRps = {"ConsultarNFSeRps", "", "%1", simples ? std::function<QString(const QString&)>(sobReturn)
                                                                 : std::function<QString(const QString&)>(direta)},
             .cancelar = {"CancelarNFSe", "", "%1", direta},
             .assinados = {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")}},
            {false, QString(kBetha)}};
}

// 2.02: header and message escaped in the operation's element, the reply escaped in "return".
Chamada chamadaBetha202(const char* servico, const char* operacao, const char* acao)
{
    static QList<QByteArray> textos;
    const QString op = QString::fromLatin1(operacao);
    // Joined with + so that %1 and %2 stay in the text for the message and the header. Using arg()
    // on the operation here would fill %1, the message's place.
    textos << (QStringLiteral("<tns:") + op + QStringLiteral("><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%1</nfseDadosMsg></tns:")
               + op + u'>')
                  .toUtf8();
    // The action comes from the caller and is not copied into textos, so it has to be a string
    // that lasts, such as the literals betha202 passes.
    return {servico, acao, textos.last().constData(), [op](const QString& r) {
                return sob(QStringLiteral("ns2:%1Response xmlns:ns2=\"%2\"").arg(op, kBetha), QStringLiteral("return"), r);
            }};
}

Geracao betha202()
{
    // Operation and action have separate names in this layout: the query's element is
    // ConsultarNfsePorRps while its action is ConsultarNfseRpsEnvio, so neither can be derived
    // from the other.
    return {{.nome = "Betha202",
             .provedor = "Betha",
             .classe = "TZUDaNFSeProviderBetha202",
             .extra = QStringLiteral("Versao=2.02"),
             .envelope = {QStringLiteral("xmlns:tns=\"%1\"").arg(kBetha)},
             .forma = F::Texto,
             .cabecalho = QStringLiteral("<cabecalho versao=\"2.02\" xmlns=\"%1\"><versaoDados>2.02</versaoDados></cabecalho>")
                              .arg(kBetha),
             .nsMensagens = QString(kBetha),
             .emitir = chamadaBetha202("Recepcionar", "RecepcionarLoteRps", "RecepcionarLoteRpsEnvio"),
             .consultarRps = chamadaBetha202("ConsultarNFSeRps", "ConsultarNfsePorRps", "ConsultarNfseRpsEnvio"),
             .cancelar = chamadaBetha202("CancelarNFSe", "CancelarNfse", "CancelarNfseEnvio"),
             .assinados = {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")}},
            {true, QString(kBetha)}};
}

// ---- ISSNet ---------------------------------------------------------------------------------------

constexpr QLatin1StringView kIssNet("http://www.issnetonline.com.br/webservice/nfd");
// A prefix and not a complete namespace: the name of a schema file is added to it, one for
// requests and another for replies. The final slash is part of it.
constexpr QLatin1StringView kIssNetVsd("http://www.issnetonline.com.br/webserviceabrasf/vsd/");

// Version 1: the message with its declaration escaped in "xml", the reply escaped in "<op>Result".
Chamada chamadaIssNet(const char* servico, const char* operacao)
{
    static QList<QByteArray> textos;
    const QString op = QString::fromLatin1(operacao);
    // The message's place is kept by filling %3 with the text "%1". The three-argument arg()
    // replaces in one pass, so the "%1" it puts in is not replaced again and remains for the
    // message. The XML declaration is written escaped because the whole message travels as text
    // inside "xml".
    textos << (QString(kIssNet) + u'/' + op).toUtf8()
           << (QStringLiteral("<%1 xmlns=\"%2\"><xml>&lt;?xml version=\"1.0\" encoding=\"UTF-8\"?&gt;%3</xml></%1>")
                   .arg(op, kIssNet, QStringLiteral("%1")))
                  .toUtf8();
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(), [op](const QString& r) {
                return sob(QStringLiteral("%1Response xmlns=\"%2\"").arg(op, kIssNet), op + QStringLiteral("Result"), r);
            }};
}

Geracao issnet100()
{
    // One namespace for the three replies of this row, the batch reply's schema. The batch request
    // uses a different file name under the same prefix, which
    // IssNetCpfCnpjDoEmitenteGruposDoRpsECancelamento checks.
    const QString ns = QString(kIssNetVsd) + QStringLiteral("servico_enviar_lote_rps_resposta.xsd");
    return {{.nome = "ISSNet100",
             .provedor = "ISSNet",
             .classe = "TZUDaNFSeProviderISSNet",
             .extra = QStringLiteral("Versao=1.00"),
             .forma = F::Texto,
             .nsMensagens = ns,
             .emitir = chamadaIssNet("Recepcionar", "RecepcionarLoteRps"),
             .consultarRps = chamadaIssNet("ConsultarNFSeRps", "ConsultarNFSePorRPS"),
             .cancelar = chamadaIssNet("CancelarNFSe", "CancelarNfse"),
             .assinados = {QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")}},
            {false, ns}};
}

// 2.04: header and message as markup in "nfse:<op>", the reply escaped in "<op>Result".
Chamada chamadaIssNet204(const char* servico, const char* operacao)
{
    static QList<QByteArray> textos;
    const QString op = QString::fromLatin1(operacao);
    // The markers trade places on purpose: the operation takes %1, then %2 is refilled with "%2"
    // and %3 with "%1". The stored text thus has the header at %2 and the message at %1, as in the
    // other call builders.
    textos << (QStringLiteral("http://nfse.abrasf.org.br/") + op).toUtf8()
           << QStringLiteral("<nfse:%1><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%3</nfseDadosMsg></nfse:%1>")
                  .arg(op, QStringLiteral("%2"), QStringLiteral("%1"))
                  .toUtf8();
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(), [op](const QString& r) {
                return sob(QStringLiteral("%1Response xmlns=\"http://nfse.abrasf.org.br\"").arg(op), op + QStringLiteral("Result"), r);
            }};
}

Geracao issnet204()
{
    // The header states two versions, 1.00 for itself and 2.04 for the data, and they are not to
    // be made equal. This is also one of the rows whose query by RPS is signed, hence
    // ConsultarNfseRpsEnvio in the list.
    return {{.nome = "ISSNet204",
             .provedor = "ISSNet",
             .classe = "TZUDaNFSeProviderISSNet204",
             .extra = QStringLiteral("Versao=2.04"),
             .envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")},
             .forma = F::Marcacao,
             .cabecalho = QStringLiteral("<cabecalho versao=\"1.00\" xmlns=\"%1\"><versaoDados>2.04</versaoDados></cabecalho>").arg(kNsV2),
             .nsMensagens = kNsV2,
             .emitir = chamadaIssNet204("Recepcionar", "RecepcionarLoteRps"),
             .consultarRps = chamadaIssNet204("ConsultarNFSeRps", "ConsultarNfsePorRps"),
             .cancelar = chamadaIssNet204("CancelarNFSe", "CancelarNfse"),
             // the query by RPS holds a Pedido too, signed on its root: the cancellation's is checked on its own
             .assinados = {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("ConsultarNfseRpsEnvio")}},
            {true, kNsV2}};
}

// ---- WebISS ---------------------------------------------------------------------------------------

constexpr QLatin1StringView kTempuri("http://tempuri.org/");
constexpr QLatin1StringView kNfseAbrasf("http://nfse.abrasf.org.br");

// The action names the service interface before the operation, while the body has the operation in
// the default namespace with "cabec" and "msg". The namespace constant already ends in a slash, so
// none is added to it here.
Chamada chamadaWebIss(const char* servico, const char* operacao)
{
    static QList<QByteArray> textos;
    const QString op = QString::fromLatin1(operacao);
    // Action first, body second; the return reads them back as the last two entries. The "%2" and
    // "%1" passed as arguments leave the header's and the message's places open.
    textos << (QString(kTempuri) + QStringLiteral("INfseServices/") + op).toUtf8()
           << QStringLiteral("<%1 xmlns=\"%2\"><cabec>%3</cabec><msg>%4</msg></%1>")
                  .arg(op, kTempuri, QStringLiteral("%2"), QStringLiteral("%1"))
                  .toUtf8();
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(), [op](const QString& r) {
                return sob(QStringLiteral("%1Response xmlns=\"%2\"").arg(op, kTempuri), op + QStringLiteral("Result"), r);
            }};
}

// The ABRASF call of 2.02: "nfse:<op>Request" with the two elements, the reply in "outputXML".
Chamada chamadaAbrasf2(const char* servico, const char* operacao, std::optional<F> forma = {})
{
    static QList<QByteArray> textos;
    const QString op = QString::fromLatin1(operacao);
    textos << (QString(kNfseAbrasf) + u'/' + op).toUtf8()
           << QStringLiteral("<nfse:%1Request><nfseCabecMsg>%2</nfseCabecMsg><nfseDadosMsg>%3</nfseDadosMsg></nfse:%1Request>")
                  .arg(op, QStringLiteral("%2"), QStringLiteral("%1"))
                  .toUtf8();
    // The request element ends in "Request" but the reply element is the operation plus
    // "Response", so RecepcionarLoteRps is answered by RecepcionarLoteRpsResponse.
    Chamada c{servico, textos[textos.size() - 2].constData(), textos.last().constData(),
              [op](const QString& r) { return sob(op + QStringLiteral("Response"), QStringLiteral("outputXML"), r); }};
    // Lets one call differ from its town in how the message is written. WebISS 2.02 passes CData
    // for the batch and leaves it empty for the query and the cancellation.
    c.forma = forma;
    return c;
}

// Fills what the two versions share, then the calls. They are set by assignment because the
// versions use different builders and envelopes, and a conditional on each field would hide which
// calls belong together.
Geracao webiss(bool v2)
{
    const QString ns = v2 ? kNsV2 : QStringLiteral("http://www.abrasf.org.br/nfse");
    Cidade c{.nome = v2 ? "WebISS202" : "WebISS100",
             .provedor = "WebISS",
             .classe = v2 ? "TZUDaNFSeProviderWebISS202" : "TZUDaNFSeProviderWebISS",
             .extra = v2 ? QStringLiteral("Versao=2.02") : QStringLiteral("Versao=1.00"),
             .forma = F::Texto,
             .cabecalho = QStringLiteral("<cabecalho versao=\"%1\" xmlns=\"%2\"><versaoDados>%1</versaoDados></cabecalho>")
                              .arg(v2 ? QStringLiteral("2.02") : QStringLiteral("1.00"), ns),
             .nsMensagens = ns};
    // Version 2 uses prefixed elements, so its envelope must declare "nfse"; version 1 declares
    // the namespace on the operation itself and needs nothing in the envelope.
    if (v2) {
        c.envelope = {QStringLiteral("xmlns:nfse=\"%1\"").arg(kNfseAbrasf)};
        c.emitir = chamadaAbrasf2("Recepcionar", "RecepcionarLoteRps", F::CData);
        c.consultarRps = chamadaAbrasf2("ConsultarNFSeRps", "ConsultarNfsePorRps");
        c.cancelar = chamadaAbrasf2("CancelarNFSe", "CancelarNfse");
        c.assinados = {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")};
    } else {
        c.emitir = chamadaWebIss("Recepcionar", "RecepcionarLoteRps");
        c.consultarRps = chamadaWebIss("ConsultarNFSeRps", "ConsultarNfsePorRps");
        c.cancelar = chamadaWebIss("CancelarNFSe", "CancelarNfse");
        // In version 1 only the batch root is expected to be signed; the Pedido of the
        // cancellation is not required to be.
        c.assinados = {QStringLiteral("EnviarLoteRpsEnvio")};
    }
    return {c, {v2, ns}};
}

// ---- Tiplan --------------------------------------------------------------------------------------

constexpr QLatin1StringView kTiplan("http://www.tiplan.com.br/");

// Version 1: the message escaped in "inputXML" of "<op>Request", no header, the reply escaped in "outputXML".
Chamada chamadaTiplan(const char* servico, const char* operacao)
{
    static QList<QByteArray> textos;
    const QString op = QString::fromLatin1(operacao);
    // The action is the namespace and the operation with no interface between them, and the body
    // has no %2 because this version sends no header. The message's place comes from the "%1"
    // given for %3.
    textos << (QString(kTiplan) + op).toUtf8()
           << QStringLiteral("<%1Request xmlns=\"%2\"><inputXML>%3</inputXML></%1Request>").arg(op, kTiplan, QStringLiteral("%1")).toUtf8();
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(), [op](const QString& r) {
                return sob(QStringLiteral("%1Response xmlns=\"%2\"").arg(op, kTiplan), QStringLiteral("outputXML"), r);
            }};
}

Geracao tiplan(bool v2)
{
    // The versions have little in common beyond the provider's name, so they are two separate
    // rows: version 1 uses the vendor's own call and no header, 2.03 the shared ABRASF call with
    // one.
    if (!v2) {
        const QString ns = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
        // Signs the batch root alone, whereas the 2.03 row also expects a signature on the
        // cancellation's Pedido.
        return {{.nome = "Tiplan100",
                 .provedor = "Tiplan",
                 .classe = "TZUDaNFSeProviderTiplan",
                 .extra = QStringLiteral("Versao=1.00"),
                 .forma = F::Texto,
                 .nsMensagens = ns,
                 .emitir = chamadaTiplan("Recepcionar", "RecepcionarLoteRps"),
                 .consultarRps = chamadaTiplan("ConsultarNFSeRps", "ConsultarNfsePorRps"),
                 .cancelar = chamadaTiplan("CancelarNFSe", "CancelarNfse"),
                 .assinados = {QStringLiteral("EnviarLoteRpsEnvio")}},
                {false, ns}};
    }
    return {{.nome = "Tiplan203",
             .provedor = "Tiplan",
             .classe = "TZUDaNFSeProviderTiplan203",
             .extra = QStringLiteral("Versao=2.03"),
             // the prefix declared with a trailing slash, the action without it
             .envelope = {QStringLiteral("xmlns:nfse=\"%1/\"").arg(kNfseAbrasf)},
             .forma = F::Texto,
             .cabecalho = QStringLiteral("<cabecalho versao=\"2.03\" xmlns=\"%1\"><versaoDados>2.03</versaoDados></cabecalho>").arg(kNsV2),
             .nsMensagens = kNsV2,
             .emitir = chamadaAbrasf2("Recepcionar", "RecepcionarLoteRps"),
             .consultarRps = chamadaAbrasf2("ConsultarNFSeRps", "ConsultarNfsePorRps"),
             .cancelar = chamadaAbrasf2("CancelarNFSe", "CancelarNfse"),
             .assinados = {QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")}},
            {true, kNsV2}};
}

// ---- SimplISS ------------------------------------------------------------------------------------

constexpr QLatin1StringView kSisServico("http://www.sistema.com.br/Sistema.Ws.Nfse");
// The schema's namespace, bound to "nfse:" for the message. The service's namespace above is a
// separate one, bound to "sis:" for the operation and the login, and mixing the two would put
// elements under the wrong owner.
constexpr QLatin1StringView kSisSchema("http://www.sistema.com.br/Nfse/arquivos/nfse_3.xsd");

// Version 1: the request's content under "sis:" + its element, then the login (the password escaped); the
// reply in "<op>Result".
Chamada chamadaSimplISS(const char* servico, const char* operacao, const char* documento)
{
    static QList<QByteArray> textos;
    const QString op = QString::fromLatin1(operacao);
    // Five values go in: the operation, the service and schema namespaces, the request's element
    // and a "%1" that keeps the message's place. The login group is in its own namespace, the
    // service's with ".Cn" added. The login is fixed text here, so it has to match what the test
    // configuration holds.
    textos << (QString(kSisServico) + QStringLiteral("/INfseService/") + op).toUtf8()
           << QStringLiteral("<sis:%1 xmlns:sis=\"%2\" xmlns:sis1=\"%2.Cn\" xmlns:nfse=\"%3\"><sis:%4>%5</sis:%4><sis:pParam>"
                             "<sis1:P1>usuario.oficina</sis1:P1><sis1:P2>S3nh@&lt;Secreta&gt;&amp;</sis1:P2></sis:pParam></sis:%1>")
                  .arg(op, kSisServico, kSisSchema, QString::fromLatin1(documento), QStringLiteral("%1"))
                  .toUtf8();
    Chamada c{servico, textos[textos.size() - 2].constData(), textos.last().constData(), [op](const QString& r) {
                  return sob(QStringLiteral("%1Response xmlns=\"%2\"").arg(op, kSisServico), op + QStringLiteral("Result"), r, false);
              }};
    // The operation already opens an element named after the request, so just what is inside the
    // message's root goes in. With the root kept, the body would hold the request element twice.
    c.mensagem = [](const QString& m) { return arvore::ConteudoDaRaiz(m); };
    return c;
}

// 2.03: the escaped call with the action on the service interface.
Chamada chamadaSimplISS203(const char* servico, const char* operacao)
{
    static QList<QByteArray> textos;
    // Takes body and reply from the ABRASF call and replaces the action, which here has the
    // service interface before the operation. The new text needs this function's own static list,
    // since the Chamada holds a bare pointer.
    Chamada c = chamadaAbrasf2(servico, operacao);
    textos << (QString(kNfseAbrasf) + QStringLiteral("/INfseService/") + QString::fromLatin1(operacao)).toUtf8();
    c.acao = textos.last().constData();
    return c;
}

Geracao simpliss(bool v2)
{
    // Version 1 sends no header and expects no signature, so the signed list is empty. The third
    // argument of each call names the request element, which differs from the operation:
    // RecepcionarLoteRps carries EnviarLoteRpsEnvio.
    if (!v2)
        return {{.nome = "SimplISS100",
                 .provedor = "SimplISS",
                 .classe = "TZUDaNFSeProviderSimplISS",
                 .extra = QStringLiteral("Versao=1.00"),
                 .forma = F::Marcacao,
                 .nsMensagens = QString(kSisSchema),
                 .emitir = chamadaSimplISS("Recepcionar", "RecepcionarLoteRps", "EnviarLoteRpsEnvio"),
                 .consultarRps = chamadaSimplISS("ConsultarNFSeRps", "ConsultarNfsePorRps", "ConsultarNfseRpsEnvio"),
                 .cancelar = chamadaSimplISS("CancelarNFSe", "CancelarNfse", "CancelarNfseEnvio"),
                 .assinados = {}},
                {false, QString(kSisSchema)}};
    // The query operation is ConsultarNfseRps here, without the "Por" found in version 1.
    return {{.nome = "SimplISS203",
             .provedor = "SimplISS",
             .classe = "TZUDaNFSeProviderSimplISS203",
             .extra = QStringLiteral("Versao=2.03"),
             .envelope = {QStringLiteral("xmlns:nfse=\"%1\"").arg(kNfseAbrasf)},
             .forma = F::Texto,
             .cabecalho = QStringLiteral("<cabecalho versao=\"2.03\" xmlns=\"%1\"><versaoDados>2.03</versaoDados></cabecalho>").arg(kNsV2),
             .nsMensagens = kNsV2,
             .emitir = chamadaSimplISS203("Recepcionar", "RecepcionarLoteRps"),
             .consultarRps = chamadaSimplISS203("ConsultarNFSeRps", "ConsultarNfseRps"),
             .cancelar = chamadaSimplISS203("CancelarNFSe", "CancelarNfse"),
             .assinados = {QStringLiteral("Rps"), QStringLiteral("EnviarLoteRpsEnvio")}},
            {true, kNsV2}};
}

// ---- SilTecnologia -------------------------------------------------------------------------------

// The message in CDATA in "xml" of the operation, no header, no SOAPAction; the reply escaped in "return".
Chamada chamadaSil(const char* servico, const char* prefixo, const char* operacao)
{
    static QList<QByteArray> textos;
    // The prefix is part of the name from the start, so "ns2" and "recepcionarLoteRps" give
    // "ns2:recepcionarLoteRps" for the request and the same with "Response" for the reply.
    const QString op = QString::fromLatin1(prefixo) + u':' + QString::fromLatin1(operacao);
    // One entry per call and not two, as there is no action to store; the return therefore needs
    // just last().
    textos << QStringLiteral("<%1><xml>%2</xml></%1>").arg(op, QStringLiteral("%1")).toUtf8();
    const QString p = QString::fromLatin1(prefixo);
    // The reply declares the prefix itself, because it uses it in its own element name; both
    // strings are captured by value since the lambda runs long after this function returns.
    return {servico, "", textos.last().constData(), [op, p](const QString& r) {
                return sob(QStringLiteral("%1Response xmlns:%2=\"%3\"").arg(op, p, kNfseAbrasf), QStringLiteral("return"), r);
            }};
}

Geracao siltecnologia(bool v2)
{
    // The envelope declares this prefix and the calls use it, so both must come from the one
    // variable; a mismatch would leave the operation's prefix undeclared and the XML unusable.
    const char* p = v2 ? "nfse" : "ns2";
    const QString ns = v2 ? kNsV2 : QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
    Cidade c{.nome = v2 ? "SilTecnologia203" : "SilTecnologia100",
             .provedor = "SilTecnologia",
             .classe = v2 ? "TZUDaNFSeProviderSilTecnologia203" : "TZUDaNFSeProviderSilTecnologia",
             .extra = v2 ? QStringLiteral("Versao=2.03") : QStringLiteral("Versao=1.00"),
             .envelope = {QStringLiteral("xmlns:%1=\"%2\"").arg(QLatin1String(p), kNfseAbrasf)},
             .forma = F::CData,
             .nsMensagens = ns,
             .emitir = chamadaSil("Recepcionar", p, "recepcionarLoteRps"),
             .consultarRps = chamadaSil("ConsultarNFSeRps", p, v2 ? "consultarNfsePorRps" : "consultarNFSePorRPS"),
             .cancelar = chamadaSil("CancelarNFSe", p, "cancelarNfse")};
    // Version 2 signs its query by RPS as well as the batch and the cancellation; version 1 signs
    // the batch only. The query operations also differ in the case of their letters,
    // consultarNfsePorRps against consultarNFSePorRPS, and XML names are case-sensitive.
    c.assinados = v2 ? QStringList{QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("ConsultarNfseRpsEnvio"), QStringLiteral("Pedido")}
                     : QStringList{QStringLiteral("EnviarLoteRpsEnvio")};
    return {c, {v2, ns}};
}

// ---- Pronim --------------------------------------------------------------------------------------

// "tem:<op>" with the message in "tem:xmlEnvio", the action on the generation or query interface, the reply
// escaped in the result.
Chamada chamadaPronim(const char* servico, const char* interface, const char* operacao)
{
    static QList<QByteArray> textos;
    const QString op = QString::fromLatin1(operacao);
    // The interface changes with the operation: sending and cancelling go to INFSEGeracao and the
    // query to INFSEConsultas. The body has a place for the message and none for a header.
    textos << (QString(kTempuri) + QLatin1String(interface) + u'/' + op).toUtf8()
           << QStringLiteral("<tem:%1><tem:xmlEnvio>%2</tem:xmlEnvio></tem:%1>").arg(op, QStringLiteral("%1")).toUtf8();
    return {servico, textos[textos.size() - 2].constData(), textos.last().constData(), [op](const QString& r) {
                return sob(QStringLiteral("%1Response xmlns=\"%2\"").arg(op, kTempuri), op + QStringLiteral("Result"), r);
            }};
}

Geracao pronim(const char* versao)
{
    // Whatever is not "1.00" counts as version 2, which covers 2.02 and 2.03.
    const bool v2 = qstrcmp(versao, "1.00") != 0;
    // The header's attribute loses its dot in version 2, "2.03" becoming "203", while version 1
    // keeps "1.00". The versaoDados element has the dotted form in both.
    const QString atributo = v2 ? QString::fromLatin1(versao).remove(u'.') : QStringLiteral("1.00");
    // This vendor is the one marked cabecalhoSoap, and its calls leave no place for a header in
    // the body. nsMensagens is left unset because these messages belong to no namespace. Version 1
    // sends the message as text and version 2 in CDATA.
    Cidade c{.nome = qstrcmp(versao, "1.00") == 0 ? "Pronim100" : qstrcmp(versao, "2.02") == 0 ? "Pronim202" : "Pronim203",
             .provedor = "Pronim",
             .classe = qstrcmp(versao, "1.00") == 0   ? "TZUDaNFSeProviderPronim"
                       : qstrcmp(versao, "2.02") == 0 ? "TZUDaNFSeProviderPronim202"
                                                      : "TZUDaNFSeProviderPronim203",
             .extra = QStringLiteral("Versao=") + QLatin1String(versao),
             .envelope = {QStringLiteral("xmlns:tem=\"%1\"").arg(kTempuri)},
             .forma = v2 ? F::CData : F::Texto,
             .cabecalho = QStringLiteral("<tem:cabecalho versao=\"%1\"><tem:versaoDados>%2</tem:versaoDados></tem:cabecalho>")
                              .arg(atributo, QLatin1String(versao)),
             .cabecalhoSoap = true,
             .emitir = chamadaPronim("Recepcionar", "INFSEGeracao", "RecepcionarLoteRps"),
             .consultarRps = chamadaPronim("ConsultarNFSeRps", "INFSEConsultas", "ConsultarNfsePorRps"),
             .cancelar = chamadaPronim("CancelarNFSe", "INFSEGeracao", "CancelarNfse")};
    c.assinados = v2 ? QStringList{QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")} : QStringList{QStringLiteral("EnviarLoteRpsEnvio")};
    // The empty namespace makes the replies declare xmlns="", matching requests that also have
    // none.
    return {c, {v2, QString()}};
}

// Nineteen rows, each put through the five parameterised tests below. The table is built at
// program start from the constants above it, so it must stay after them. A vendor's new version
// needs a row here to be covered, with a name of its own, since the name becomes the test's
// suffix.
const Geracao kGeracoes[] = {
    abaco("Abaco100", "TZUDaNFSeProviderAbaco", "1.00", false),
    abaco("Abaco101", "TZUDaNFSeProviderAbaco101", "1.01", false),
    abaco("Abaco204", "TZUDaNFSeProviderAbaco204", "2.04", true),
    betha100("Betha100", false),
    betha100("Betha100Simples", true),
    betha202(),
    issnet100(),
    issnet204(),
    webiss(false),
    webiss(true),
    tiplan(false),
    tiplan(true),
    simpliss(false),
    simpliss(true),
    siltecnologia(false),
    siltecnologia(true),
    pronim("1.00"),
    pronim("2.02"),
    pronim("2.03"),
};

// ---- every generation -----------------------------------------------------------------------------

// Every signature in the message verified by xmlsec1 (its reference by the Id, id or ID attribute), and each
// element the vendor signs found signed where the message holds it.
void conferirAssinado(const Cidade& c, const QString& mensagem)
{
    const XmlDocument doc = XmlDocument::parse(mensagem);
    QList<XmlNode> assinaturas;
    QStringList assinados;
    // Starts with the root because the walk below adds children only; without it a vendor that
    // signs the root would not be seen as holding that element.
    QStringList presentes{doc.root().localName()};
    QStringList ids;
    // A std::function and not auto, because the lambda has to call itself by name.
    const std::function<void(const XmlNode&)> coletar = [&](const XmlNode& n) {
        // xmlsec1 reads no schema here and has to be told which attribute is an identifier, in the
        // form "--id-attr:Id namespace:Element". Without the option a reference such as "#C1"
        // finds no target and a good signature would be reported as broken.
        for (const char* a : {"Id", "id", "ID"})
            if (n.attribute(QString::fromLatin1(a)))
                ids << QStringLiteral("--id-attr:%1 %2%3")
                           .arg(QString::fromLatin1(a), n.namespaceUri().isEmpty() ? QString() : n.namespaceUri() + u':',
                                n.localName());
        for (const XmlNode& f : n.childElements()) {
            presentes << f.localName();
            if (f.localName() == u"Signature") {
                // The signature and the name of its parent go into two lists at the same position,
                // so that the last loop can name the element whose signature fails.
                assinaturas << f;
                assinados << n.localName();
            }
            coletar(f);
        }
    };
    coletar(doc.root());
    // A batch repeats its element names, and one option per name and attribute is enough.
    ids.removeDuplicates();
    // One list serves three messages, so an element is required to be signed only where it occurs:
    // Pedido is looked for in the cancellation and passed over in a batch that has none.
    for (const QString& e : c.assinados)
        if (presentes.contains(e)) {
            EXPECT_TRUE(assinados.contains(e)) << e.toStdString() << " sem assinatura";
        }
    // The walk meets signatures in document order, the order XPath counts them in, but from one
    // and not zero: assinaturas[0] is the expression ending in [1]. The brackets around the search
    // make the position count over the whole document instead of within each parent.
    for (qsizetype i = 0; i < assinaturas.size(); ++i)
        EXPECT_EQ(errosAssinatura(mensagem, QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(i + 1), ids).toStdString(),
                  std::string())
            << assinados[i].toStdString();
}

// Selects the town of the row before each test, so the bodies below start with the provider
// configured, and gives them its two halves by short names. The cancellation is built here because
// its data are the same for every row.
class Geracoes : public CidadeTeste, public ::testing::WithParamInterface<Geracao> {
protected:
    const Cidade& cidade() const { return GetParam().c; }
    const Respostas& respostas() const { return GetParam().r; }
    void SetUp() override { escolher(cidade()); }
    void cancelar()
    {
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QStringLiteral("1");
        // The reason holds an ampersand, angle brackets, quotes and the sequence that closes a
        // CDATA section. A vendor that writes it unescaped, or nests it carelessly in CDATA,
        // produces a message that no longer parses.
        canc.MotCancelamento = QStringLiteral("Erro & <duplicidade> ]]> \"fim\"");
        canc.CodVerificacao = QStringLiteral("XYZ-9");
        canc.DataEmissaoNFSe = QDateTime(QDate(2024, 5, 2), QTime(9, 0));
        canc.CodMunicipio = kMunicipio;
        nfse.CancelarNFSe(canc);
    }
};

TEST_P(Geracoes, OFabricanteEntregaAClasseDaGeracao)
{
    // Has to come before typeid: applied to a dereferenced null pointer it throws std::bad_typeid,
    // which would hide the plain cause.
    ASSERT_NE(nfse.Provider(), nullptr);
    const QString nome = QString::fromLatin1(typeid(*nfse.Provider()).name());
    // name() is expected in the Itanium form, where a class name follows its length:
    // "22TZUDaNFSeProviderAbaco", with a closing "E" when it is inside a namespace. Comparing the
    // end of the string tells the versions apart, as TZUDaNFSeProviderAbaco101 does not end in
    // TZUDaNFSeProviderAbaco.
    EXPECT_TRUE(nome.endsWith(QString::number(qstrlen(cidade().classe)) + QLatin1String(cidade().classe))
                || nome.endsWith(QLatin1String(cidade().classe) + u'E'))
        << nome.toStdString();
}

TEST_P(Geracoes, LoteConsultaPorRpsECancelamentoComoOServicoEspera)
{
    const Cidade& c = cidade();
    novaNota(QStringLiteral("7"));
    // The reply is set before the call, in the wrapper this operation uses.
    servidor.responder(QString::fromLatin1(c.emitir.servico), c.transporte, c.emitir.resposta(respostas().lote()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    // Fatal, because the checks on the protocol and on the signatures mean nothing once the send
    // has failed; the message shows the first error and the reply received.
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e) << e.ArquivoRetorno.toStdString();
    EXPECT_TRUE(e.Sucesso);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    // Three separate checks: the request against its golden, its signatures, and the RPS that was
    // saved.
    conferirPedido(c, c.emitir, e.ArquivoEnvio);
    conferirAssinado(c, e.ArquivoEnvio);
    conferirRpsSalvo(c);

    // The list is rebuilt with RPS 7 alone, so the count of one after the query shows that the
    // note returned was matched to the RPS waiting there and not added beside it.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte, c.consultarRps.resposta(respostas().rps()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    // The ampersand must come back decoded.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Servico.Discriminacao, QStringLiteral("Conserto & revisão"));
    conferirPedido(c, c.consultarRps, r.ArquivoEnvio);
    conferirAssinado(c, r.ArquivoEnvio);

    servidor.responder(QString::fromLatin1(c.cancelar.servico), c.transporte, c.cancelar.resposta(respostas().cancelamento()));
    cancelar();
    const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
    ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
    EXPECT_TRUE(x.Sucesso);
    // The time is at different depths in the two versions' replies, so a valid date shows that the
    // reader found the right one.
    EXPECT_TRUE(x.RetCancelamento.DataHora.isValid());
    conferirPedido(c, c.cancelar, x.ArquivoEnvio);
    conferirAssinado(c, x.ArquivoEnvio);
    // Left to the end, when the files of all three operations have been saved.
    conferirSemSegredos();
}

TEST_P(Geracoes, RecusaPaginaHtmlRespostaVaziaEServicoMudo)
{
    const Cidade& c = cidade();
    const QString servico = QString::fromLatin1(c.emitir.servico);
    novaNota(QStringLiteral("7"));
    // Sends batch 9 again for each bad answer and returns the error codes. None of the answers may
    // count as success, so that check is made here once.
    const auto emitir = [&] {
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        return codigos(nfse.WebService().Emite);
    };

    // Both messages of the refusal must arrive, in their order, with the ampersand decoded and the
    // suggested correction kept beside the description.
    servidor.responder(servico, c.transporte, c.emitir.resposta(respostas().recusa(QStringLiteral("EnviarLoteRpsResposta"))));
    EXPECT_EQ(emitir(), (QStringList{QStringLiteral("E10"), QStringLiteral("E11")}));
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("RPS & lote recusados"));
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Correcao, QStringLiteral("Confira o CNPJ."));

    // What a proxy in front of the service might answer. The page is not the reply expected, and
    // its status is 502; which code results is left open, but there must be one.
    servidor.responder(servico, Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body></body></html>"),
                       502);
    EXPECT_FALSE(emitir().isEmpty());

    // A well-formed reply holding neither a protocol nor a message must still give an error:
    // without one, the caller would see a failure with nothing to explain it.
    servidor.responder(servico, c.transporte,
                       c.emitir.resposta(QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"/>").arg(respostas().ns)));
    EXPECT_FALSE(emitir().isEmpty());

    // The body would be a good acceptance, yet the 500 status wins and the result is X999, the
    // same code as for a service that does not answer. The outcome of the send is uncertain in
    // both cases.
    servidor.responder(servico, c.transporte, c.emitir.resposta(respostas().lote()), 500);
    EXPECT_EQ(emitir(), QStringList{QStringLiteral("X999")});

    // The service holds its answer back, so the call has to end by its own time limit and report
    // X999.
    atrasar(servico);
    EXPECT_EQ(emitir(), QStringList{QStringLiteral("X999")});
    conferirSemSegredos();
}

// The town takes the batch and the connection drops: the query by RPS finds the note, adopted, one send.
TEST_P(Geracoes, RespostaPerdidaResolvidaPelaConsultaPorRps)
{
    const Cidade& c = cidade();
    novaNota(QStringLiteral("7"));
    // The request reaches the server and the connection is then cut, so the town may hold the RPS
    // although the caller saw a failure.
    servidor.derrubar(QString::fromLatin1(c.emitir.servico));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte, c.consultarRps.resposta(respostas().rps()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // The waiting note takes on the number the town gave it.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The server counts one batch: settling the doubt must not send the RPS a second time, which
    // could issue a second note.
    EXPECT_EQ(servidor.pedidos(QString::fromLatin1(c.emitir.servico)).size(), 1);
}

// The batch's answer is lost and the query by RPS says the town holds nothing: the RPS is still in the list, and the
// batch sent again carries it. The layout's "RPS já informado" is the town's code for one it already holds.
TEST_P(Geracoes, RespostaPerdidaNaoEncontradaEONovoEnvioLevaORps)
{
    const Cidade& c = cidade();
    novaNota(QStringLiteral("7"));
    servidor.derrubar(QString::fromLatin1(c.emitir.servico));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // The refusal is the reply to the query this time, hence the other root name. It must leave
    // the list as it was, since those notes still have to be sent.
    servidor.responder(QString::fromLatin1(c.consultarRps.servico), c.transporte,
                       c.consultarRps.resposta(respostas().recusa(QStringLiteral("ConsultarNfseRpsResposta"))));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1) << "the note to be sent is still there";
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().IdentificacaoRps.Numero, QStringLiteral("7"));

    servidor.responder(QString::fromLatin1(c.emitir.servico), c.transporte, c.emitir.resposta(respostas().lote()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PROT-1"));
    // The second pattern also covers an element with a namespace prefix, whose opening tag ends in
    // "Numero>" without starting as "<Numero>". The batch is number 9, so a 7 there is the RPS.
    EXPECT_TRUE(e.ArquivoEnvio.contains(QLatin1String("<Numero>7</Numero>")) || e.ArquivoEnvio.contains(QLatin1String("Numero>7<")))
        << e.ArquivoEnvio.toStdString();
    // The lost one and the new one.
    EXPECT_EQ(servidor.pedidos(QString::fromLatin1(c.emitir.servico)).size(), 2);
    // Callers use this to tell "already received" from a real refusal. E10 must count as such and
    // its neighbour E11 must not, or a rejected RPS would be treated as delivered.
    EXPECT_TRUE(nfse.Provider()->Codigos().RpsJaRecebido(QStringLiteral("E10")));
    EXPECT_FALSE(nfse.Provider()->Codigos().RpsJaRecebido(QStringLiteral("E11")));
}

// The town's name becomes the suffix of the test's name. GoogleTest accepts letters, digits and
// underscores there and requires the names to differ.
INSTANTIATE_TEST_SUITE_P(Fornecedores, Geracoes, ::testing::ValuesIn(kGeracoes),
                         [](const ::testing::TestParamInfo<Geracao>& i) { return std::string(i.param.c.nome); });

// ---- what each vendor does of its own ---------------------------------------------------------------

const Geracao& geracao(const char* nome)
{
    for (const Geracao& g : kGeracoes)
        if (qstrcmp(g.c.nome, nome) == 0)
            return g;
    // A misspelt name fails the test with that name in the message. Returning a reference leaves
    // no way to say "not found" otherwise.
    throw std::invalid_argument(nome);
}

class Casos : public CidadeTeste {
protected:
    void escolherGeracao(const char* nome, const QString& extra = {})
    {
        // Works on a copy, so that the extra settings of one test do not stay in the shared table.
        // They are lines appended to the existing ones, so the text passed has to start with a
        // line break, as in "\nParams=NaoDividir100:1".
        Cidade c = geracao(nome).c;
        c.extra += extra;
        escolher(c);
    }
};

TEST_F(Casos, AbacoIdsDoLoteEDoRpsENamespaceDa101)
{
    for (const char* nome : {"Abaco100", "Abaco101"}) {
        SCOPED_TRACE(nome);
        escolherGeracao(nome);
        // Both passes use the same component, so the note of the first has to go before the second
        // adds its own.
        nfse.NotasFiscais().Clear();
        // Chosen for its leading zeros and hyphen: the RPS identifier drops the hyphen, keeps the
        // zeros and adds the series, so "0001-5" of series A becomes "00015A". The batch's is "L"
        // and its number, "L12".
        novaNota(QStringLiteral("0001-5"));
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                           geracao(nome).c.emitir.resposta(geracao(nome).r.lote()));
        nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteAssincrono, false);
        ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
        documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
        const XmlNode raiz = documento.root();
        const XmlNode lote = raiz.childByLocalName(QStringLiteral("LoteRps"));
        EXPECT_EQ(lote.attribute(QStringLiteral("id")).value_or(QString()), QStringLiteral("L12"));
        const XmlNode inf = lote.childByLocalName(QStringLiteral("ListaRps"))
                                .childByLocalName(QStringLiteral("Rps"))
                                .childByLocalName(QStringLiteral("InfRps"));
        EXPECT_EQ(inf.attribute(QStringLiteral("id")).value_or(QString()), QStringLiteral("00015A"));
        // For 1.00 this is the vendor's namespace and for 1.01 none. The RPS inside has to follow
        // its root, and an inner element left in the other namespace fails on the next line.
        EXPECT_EQ(raiz.namespaceUri(), geracao(nome).r.ns);
        EXPECT_EQ(inf.namespaceUri(), geracao(nome).r.ns);
        // the header keeps Abaco's namespace in both
        EXPECT_NE(QString::fromUtf8(servidor.pedidos(QStringLiteral("Recepcionar")).last().corpo)
                      .indexOf(QStringLiteral("&lt;cabecalho versao=\"201001\" xmlns=\"%1\"&gt;").arg(kAbaco)),
                  -1);
    }
}

TEST_F(Casos, AbacoAliquotaDivididaSalvoNaoDividir100)
{
    // The rate is written as a fraction unless the parameter says otherwise: 5 percent gives 0.05,
    // and with NaoDividir100 it stays 5.
    for (const auto& [extra, esperado] : {std::pair{"", "0.05"}, std::pair{"\nParams=NaoDividir100:1", "5"}}) {
        SCOPED_TRACE(extra);
        escolherGeracao("Abaco100", QString::fromLatin1(extra));
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        const XmlNode inf = rps(n);
        const QString aliquota =
            inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota")).text();
        // Compared as numbers, so the count of decimal places written does not matter.
        EXPECT_EQ(Decimal::parse(aliquota), Decimal::parse(QString::fromLatin1(esperado))) << aliquota.toStdString();
        EXPECT_EQ(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("ItemListaServico")).text(),
                  QStringLiteral("101"));
    }
}

TEST_F(Casos, Abaco204ConsultaPorFaixaPrestadorNoLoteESemServicosSincronos)
{
    escolherGeracao("Abaco204");
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, geracao("Abaco204").c.emitir.resposta(geracao("Abaco204").r.lote()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
    // The issuer is grouped under Prestador here, and the order matters as well as the presence,
    // since the schema's sequences are ordered.
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("LoteRps"))),
              QStringLiteral("NumeroLote,Prestador,QuantidadeRps,ListaRps"));

    // The range query has no entry in the row, so its call is built on the spot with the same
    // builder and used for the reply's wrapper.
    const Chamada faixa = chamadaAbaco("ConsultarNFSePorFaixa", "A24_ConsultarNfsePorFaixa");
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       faixa.resposta(QStringLiteral("<ConsultarNfsePorFaixaResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse>"
                                                     "</ConsultarNfsePorFaixaResposta>")
                                          .arg(kNsV2, compNfse2(QStringLiteral("301"), QStringLiteral("7")))));
    TInfConsultaNFSe& q = nfse.WebService().ConsultaNFSe.InfConsultaNFSe;
    q.tpConsulta = TtpConsulta::tcPorFaixa;
    // First and last are the same, a range of one note. The request has to carry the end of the
    // range even so, as checked below.
    q.NumeroIniNFSe = q.NumeroFinNFSe = QStringLiteral("301");
    q.Pagina = 1;
    nfse.ConsultarNFSe();
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    // The prefix and the capitals meet here: the "A" of the action is followed by the "A24_" of
    // the operation, giving "AA24_".
    EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarNFSePorFaixa")).last().soapAction),
              QString(kAbaco) + QStringLiteral("action/AA24_CONSULTARNFSEPORFAIXA.Execute"));
    documento = XmlDocument::parse(r.ArquivoEnvio);
    const XmlNode f = documento.root().childByLocalName(QStringLiteral("Faixa"));
    EXPECT_EQ(f.childByLocalName(QStringLiteral("NumeroNfseFinal")).text(), QStringLiteral("301"));
    ASSERT_GE(nfse.NotasFiscais().Count(), 1);

    // This version has no synchronous batch. The call has to end with an error of its own, and the
    // server must have seen no request, so nothing is sent to an operation that does not exist.
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteSincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).isEmpty());
}

TEST_F(Casos, BethaFormaNs3EFormaSimplesDasMensagens)
{
    for (const char* nome : {"Betha100", "Betha100Simples"}) {
        SCOPED_TRACE(nome);
        const bool simples = qstrcmp(nome, "Betha100Simples") == 0;
        escolherGeracao(nome);
        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("7"));
        // The batch is answered with the bare document in both forms; the "return" wrapper belongs
        // to the plain form's query.
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, geracao(nome).r.lote());
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
        documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
        EXPECT_EQ(documento.root().name(), simples ? QStringLiteral("EnviarLoteRpsEnvio") : QStringLiteral("ns3:EnviarLoteRpsEnvio"));
        EXPECT_EQ(documento.root().namespaceUri(), QString(kBetha));
        // the batch in the root's namespace in the plain form, in none under "ns3:"
        EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("LoteRps")).namespaceUri(), simples ? QString(kBetha) : QString());

        servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                           geracao(nome).c.consultarRps.resposta(geracao(nome).r.rps()));
        nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
        ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
        documento = XmlDocument::parse(nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
        // Not merely a prefix: the element's own name changes, ConsultarNfseRpsEnvio in the plain
        // form and ConsultarNfsePorRpsEnvio under "ns3:".
        EXPECT_EQ(documento.root().name(), simples ? QStringLiteral("ConsultarNfseRpsEnvio") : QStringLiteral("ns3:ConsultarNfsePorRpsEnvio"));
        // Kept as the reference for the escaped and CDATA variants, which must give the same
        // number.
        const QString lida = nfse.WebService().ConsultaNFSeporRps.NumeroNota;
        EXPECT_FALSE(lida.isEmpty());
        // the plain form's "return" holding its document escaped or in CDATA is opened as the markup is
        if (simples) {
            const QString rps = geracao(nome).r.rps();
            const QString cdata = QStringLiteral("<![CDATA[") + rps + QStringLiteral("]]>");
            for (const QString& dentro : {rps.toHtmlEscaped(), cdata}) {
                servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                                   QStringLiteral("<ns2:Resposta xmlns:ns2=\"%1\"><return>%2</return></ns2:Resposta>").arg(kBetha, dentro));
                nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
                const TNFSeConsultaNFSeporRpsResponse& q = nfse.WebService().ConsultaNFSeporRps;
                EXPECT_EQ(q.Erros.Count(), 0) << primeiroErro(q) << dentro.left(40).toStdString();
                EXPECT_EQ(q.NumeroNota, lida) << dentro.left(40).toStdString();
            }
        }

        // the service's misspelt cancellation reply is read by its element
        QString resposta = geracao(nome).r.cancelamento();
        // replace() changes every occurrence, so opening and closing tags stay matched and the
        // document is still well formed.
        resposta.replace(QStringLiteral("CancelarNfseResposta"), QStringLiteral("CancelarNfseReposta"));
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta);
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QStringLiteral("1");
        nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
        ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
        EXPECT_TRUE(x.Sucesso);
        documento = XmlDocument::parse(x.ArquivoEnvio);
        EXPECT_EQ(documento.root().name(), simples ? QStringLiteral("CancelarNfseEnvio") : QStringLiteral("ns3:CancelarNfseEnvio"));
        // The signature goes inside Pedido and not beside it under the root.
        EXPECT_TRUE(documento.root().childByLocalName(QStringLiteral("Pedido")).childByLocalName(QStringLiteral("Signature")));
    }
}

TEST_F(Casos, BethaCondicaoDePagamentoEscritaELida)
{
    escolherGeracao("Betha100");
    using C = TnfseCondicaoPagamento;
    // Adds n instalments due on day 1 to n of April 2025, 50.5 each. With n used as the day it has
    // to stay within the month; twelve is the most asked for here.
    const auto parcelas = [](TNFSe& r, int n) {
        for (int i = 1; i <= n; ++i) {
            TParcelasCollectionItem& p = r.CondicaoPagamento.Parcelas.New();
            p.Parcela = QString::number(i);
            p.DataVencimento = QDateTime(QDate(2025, 4, i), QTime(0, 0));
            p.Valor = Decimal::parse(QStringLiteral("50.5"));
        }
    };
    const struct {
        C condicao;
        int qtd;
        // The instalments really in the list, which may differ from the declared count above. In
        // the third case 2 are declared and 3 listed, and 3 groups are expected: the list decides.
        int lista;
        const char* texto;
        int grupos;
    } casos[] = {
        {C::cpAPrazo, 0, 0, "A_VISTA", 0},  {C::cpCartaoCredito, 3, 0, "A_VISTA", 0},
        {C::cpAPrazo, 2, 3, "A_PRAZO", 3},  {C::cpAPrazo, 12, 12, "A_PRAZO", 12},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.lista);
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().CondicaoPagamento.Condicao = k.condicao;
        n.NFSe().CondicaoPagamento.QtdParcela = k.qtd;
        parcelas(n.NFSe(), k.lista);
        const XmlNode c = rps(n).childByLocalName(QStringLiteral("CondicaoPagamento"));
        // An instalment sale without instalments is written as cash, and so is the credit card
        // with a declared count of 3 and an empty list.
        EXPECT_EQ(c.childByLocalName(QStringLiteral("Condicao")).text(), QString::fromLatin1(k.texto));
        EXPECT_EQ(c.childElements(QStringLiteral("Parcelas")).size(), k.grupos);
        if (k.grupos > 0) {
            const XmlNode p = c.childByLocalName(QStringLiteral("Parcelas"));
            // The date is written day first and the value with two places, so 50.5 becomes
            // "50.50".
            EXPECT_EQ(p.childByLocalName(QStringLiteral("DataVencimento")).text(), QStringLiteral("01/04/2025"));
            EXPECT_EQ(p.childByLocalName(QStringLiteral("Valor")).text(), QStringLiteral("50.50"));
        }
        // Twelve instalments pass the limit of ten: the note gets a warning, but the twelve groups
        // are still written. The other cases must show no such warning.
        EXPECT_EQ(n.Alertas().contains(QStringLiteral("Máximo 10")), k.lista > 10) << n.Alertas().toStdString();
    }

    // read back: the case of the text ignored, an unknown text read as cash
    for (const auto& [texto, esperado] : {std::pair{"a_prazo", C::cpAPrazo}, std::pair{"BOLETO", C::cpAVista}}) {
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().CondicaoPagamento.Condicao = C::cpAPrazo;
        n.NFSe().CondicaoPagamento.QtdParcela = 1;
        parcelas(n.NFSe(), 1);
        QString xml = n.GerarXML();
        // The note is generated as an instalment sale and the word swapped in the XML, since the
        // writer itself would not produce these texts.
        xml.replace(QStringLiteral("A_PRAZO"), QString::fromLatin1(texto));
        nfse.NotasFiscais().Clear();
        ASSERT_TRUE(nfse.NotasFiscais().LoadFromString(xml));
        const TCondicaoPagamento& lido = nfse.NotasFiscais().Items(0).NFSe().CondicaoPagamento;
        EXPECT_EQ(lido.Condicao, esperado) << texto;
        // The instalment is read even where the unknown condition turned into cash; one does not
        // depend on the other.
        ASSERT_EQ(lido.Parcelas.Count(), 1);
        EXPECT_EQ(lido.Parcelas[0].DataVencimento.date(), QDate(2025, 4, 1));
        EXPECT_EQ(lido.Parcelas[0].Valor, Decimal::parse(QStringLiteral("50.50")));
    }
}

TEST_F(Casos, BethaCondicaoDePagamentoLidaDoIni)
{
    escolherGeracao("Betha100");
    // The part common to both forms, each of which adds its own payment sections.
    const QString rps = QStringLiteral("[IdentificacaoRps]\nNumero=8\nSerie=A\nTipo=1\n[Servico]\nItemListaServico=01.01\n"
                                       "Discriminacao=Revisão\n");
    // instalments 1 and 3 without 2: one read; a due date left out stays unknown
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(rps + QStringLiteral(
        "[CondicaoPagamento]\nCondicao=A_PRAZO\nQtdParcela=2\n[Parcelas01]\nParcela=1\nDataVencimento=10/04/2025\nValor=50,25\n"
        "[Parcelas03]\nParcela=3\nValor=10\n")));
    const TCondicaoPagamento& c = nfse.NotasFiscais().Items(0).NFSe().CondicaoPagamento;
    EXPECT_EQ(c.Condicao, TnfseCondicaoPagamento::cpAPrazo);
    // The declared count is kept as written, 2, although one instalment was read: reading stops at
    // the missing section 02 and does not reach 03.
    EXPECT_EQ(c.QtdParcela, 2);
    ASSERT_EQ(c.Parcelas.Count(), 1);
    EXPECT_EQ(c.Parcelas[0].DataVencimento.date(), QDate(2025, 4, 10));
    EXPECT_EQ(c.Parcelas[0].Valor, Decimal::parse(QStringLiteral("50.25")));

    // c refers into the list being emptied, so the second form is examined through a reference of
    // its own.
    nfse.NotasFiscais().Clear();
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(rps + QStringLiteral("[CondicaoPagamento]\n[Parcelas01]\nParcela=1\nValor=5\n")));
    const TCondicaoPagamento& d = nfse.NotasFiscais().Items(0).NFSe().CondicaoPagamento;
    // A section without its condition is read as cash, the same default as for an unknown text.
    EXPECT_EQ(d.Condicao, TnfseCondicaoPagamento::cpAVista);
    ASSERT_EQ(d.Parcelas.Count(), 1);
    EXPECT_FALSE(d.Parcelas[0].DataVencimento.isValid());
}

TEST_F(Casos, Betha202IdsDoLoteEDaDeclaracaoEPaisDoTomador)
{
    escolherGeracao("Betha202");
    // Leading zeros tell whether the number is copied as text: the identifier has to be "rps00057"
    // and not "rps57". The batch's is "lote7".
    TNotaFiscal& n = novaNota(QStringLiteral("00057"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, geracao("Betha202").c.emitir.resposta(geracao("Betha202").r.lote()));
    nfse.Emitir(QStringLiteral("7"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("LoteRps")).attribute(QStringLiteral("Id")).value_or(QString()),
              QStringLiteral("lote7"));
    // 9999999 stands in the municipality field of a client abroad and brings out CodigoPais; an
    // ordinary municipality leaves it out.
    for (const auto& [municipio, pais] : {std::pair{"9999999", true}, std::pair{"3550308", false}}) {
        n.NFSe().Tomador.Endereco.CodigoMunicipio = QString::fromLatin1(municipio);
        documento = XmlDocument::parse(n.GerarXML());
        const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("rps00057"));
        // The client's element is accepted under either name, as what this test examines is the
        // address inside it.
        const XmlNode end = inf.childByLocalName(QStringLiteral("TomadorServico")) ? inf.childByLocalName(QStringLiteral("TomadorServico"))
                                                                                    : inf.childByLocalName(QStringLiteral("Tomador"));
        EXPECT_EQ(bool(end.childByLocalName(QStringLiteral("Endereco")).childByLocalName(QStringLiteral("CodigoPais"))), pais) << municipio;
        // the withholding party is never written for a tax not withheld
        EXPECT_FALSE(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("ResponsavelRetencao")));
    }
}

TEST_F(Casos, IssNetCpfCnpjDoEmitenteGruposDoRpsECancelamento)
{
    escolherGeracao("ISSNet100");
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // A client abroad with a country set, and still no CodigoPais is expected further down: this
    // layout has no place for it, and the address uses Cidade and Estado instead of the usual
    // names.
    n.NFSe().Tomador.Endereco.CodigoMunicipio = QStringLiteral("9999999");
    n.NFSe().Tomador.Endereco.CodigoPais = 1058;
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, geracao("ISSNet100").c.emitir.resposta(geracao("ISSNet100").r.lote()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
    const XmlNode lote = documento.root().childByLocalName(QStringLiteral("LoteRps"));
    // The request's schema file ends in "envio" and the reply's in "resposta", so the namespace of
    // one cannot be reused for the other.
    EXPECT_EQ(documento.root().namespaceUri(), QString(kIssNetVsd) + QStringLiteral("servico_enviar_lote_rps_envio.xsd"));
    EXPECT_EQ(filhos(lote), QStringLiteral("NumeroLote,CpfCnpj,InscricaoMunicipal,QuantidadeRps,ListaRps"));
    // The layout mixes two namespaces: the types' elements have the "tc:" prefix and the message's
    // own do not. filhos lists local names without prefixes, so the prefix is checked separately
    // through name().
    EXPECT_EQ(lote.childByLocalName(QStringLiteral("CpfCnpj")).name(), QStringLiteral("tc:CpfCnpj"));
    const XmlNode inf = lote.childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("InfRps"));
    EXPECT_EQ(inf.name(), QStringLiteral("tc:InfRps"));
    EXPECT_EQ(filhos(inf.childByLocalName(QStringLiteral("Prestador"))), QStringLiteral("CpfCnpj,InscricaoMunicipal"));
    const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("MunicipioPrestacaoServico")).text(), QStringLiteral("3106200"));
    // The rate is divided by 100 here too, 5 percent giving 0.05.
    EXPECT_EQ(Decimal::parse(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota")).text()),
              Decimal::parse(QStringLiteral("0.05")));
    const XmlNode end = inf.childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("Endereco"));
    EXPECT_EQ(end.childByLocalName(QStringLiteral("Cidade")).text(), QStringLiteral("9999999"));
    EXPECT_EQ(end.childByLocalName(QStringLiteral("Estado")).text(), QStringLiteral("MG"));
    EXPECT_FALSE(end.childByLocalName(QStringLiteral("CodigoPais")));

    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                       geracao("ISSNet100").c.cancelar.resposta(geracao("ISSNet100").r.cancelamento()));
    TInfCancelamento canc;
    canc.NumeroNFSe = QStringLiteral("301");
    canc.CodCancelamento = QStringLiteral("1");
    nfse.CancelarNFSe(canc);
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    documento = XmlDocument::parse(nfse.WebService().CancelaNFSe.ArquivoEnvio);
    EXPECT_EQ(documento.root().name(), QStringLiteral("p1:CancelarNfseEnvio"));
    const XmlNode pedido = documento.root().childByLocalName(QStringLiteral("Pedido"));
    // The cancellation has three naming rules in one document: the root under "p1:", Pedido in no
    // namespace at all, and the identification's fields under "tc:". A default namespace declared
    // on the root would pull Pedido into it and break the second.
    EXPECT_EQ(pedido.name(), QStringLiteral("Pedido"));
    EXPECT_EQ(pedido.namespaceUri(), QString());
    const XmlNode id = pedido.childByLocalName(QStringLiteral("InfPedidoCancelamento")).childByLocalName(QStringLiteral("IdentificacaoNfse"));
    EXPECT_EQ(filhos(id), QStringLiteral("Numero,Cnpj,InscricaoMunicipal,CodigoMunicipio"));
    EXPECT_EQ(id.childByLocalName(QStringLiteral("Cnpj")).name(), QStringLiteral("tc:Cnpj"));
}

TEST_F(Casos, IssNet204PedidoNasConsultasEMunicipioDoCancelamento)
{
    escolherGeracao("ISSNet204");
    const Cidade& c = geracao("ISSNet204").c;
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, c.consultarRps.resposta(geracao("ISSNet204").r.rps()));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    documento = XmlDocument::parse(nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    // The signature is a sibling of Pedido, so it belongs to the root of the query. In the
    // cancellation further down it is inside Pedido.
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("Pedido,Signature"));
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("Pedido"))), QStringLiteral("IdentificacaoRps,Prestador"));

    // the batch query keeps the base's shape, no Pedido and unsigned
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       chamadaIssNet204("ConsultarLote", "ConsultarLoteRps")
                           .resposta(QStringLiteral("<ConsultarLoteRpsResposta xmlns=\"%1\"><Situacao>2</Situacao></ConsultarLoteRpsResposta>").arg(kNsV2)));
    // Only the request matters here, so the reply's result is not looked at; the answer is there
    // for the call to finish.
    nfse.ConsultarLoteRps(QStringLiteral("PROT-1"), QStringLiteral("9"));
    documento = XmlDocument::parse(nfse.WebService().ConsultaLoteRps.ArquivoEnvio);
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("Prestador,Protocolo"));

    // the town's test municipality in homologation, the configured one in production
    for (const auto& [ambiente, municipio] : {std::pair{TZUDaTipoAmbiente::taHomologacao, "5002704"},
                                              std::pair{TZUDaTipoAmbiente::taProducao, "3106200"}}) {
        SCOPED_TRACE(municipio);
        nfse.Configuracoes().WebServices().Ambiente = ambiente;
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, c.cancelar.resposta(geracao("ISSNet204").r.cancelamento()));
        TInfCancelamento canc;
        canc.NumeroNFSe = QStringLiteral("301");
        canc.CodCancelamento = QStringLiteral("1");
        // A municipality different from both expected values, which shows that this vendor's
        // request takes it from the environment or the configuration and not from the cancellation
        // data.
        canc.CodMunicipio = 1234567;
        nfse.CancelarNFSe(canc);
        const TNFSeCancelaNFSeResponse& x = nfse.WebService().CancelaNFSe;
        ASSERT_EQ(x.Erros.Count(), 0) << primeiroErro(x);
        documento = XmlDocument::parse(x.ArquivoEnvio);
        const XmlNode pedido = documento.root().childByLocalName(QStringLiteral("Pedido"));
        // One signature in the document, placed after the data it covers, so the search below
        // needs no position.
        EXPECT_EQ(filhos(pedido), QStringLiteral("InfPedidoCancelamento,Signature"));
        EXPECT_EQ(pedido.childByLocalName(QStringLiteral("InfPedidoCancelamento"))
                      .childByLocalName(QStringLiteral("IdentificacaoNfse"))
                      .childByLocalName(QStringLiteral("CodigoMunicipio"))
                      .text(),
                  QString::fromLatin1(municipio));
        EXPECT_EQ(errosAssinatura(x.ArquivoEnvio, QStringLiteral("//*[local-name()='Signature']"), {}).toStdString(), std::string());
    }
}

TEST_F(Casos, IssNet204ConsultaDoLinkPedidoERespostas)
{
    escolherGeracao("ISSNet204");
    using I = TInfConsultaLinkNFSe;
    const QDate hoje = QDate::currentDate();
    const struct {
        const char* nome;
        std::function<void(I&)> preencher;
        // An empty string marks a case that must be sent. The loop tests its first character to
        // decide which half of the checks applies.
        const char* erro;      // the check that stops it, nothing sent
        const char* escolha;   // else the choice the request carries
    } casos[] = {
        {"nada", [](I&) {}, "X108", ""},
        {"rps sem serie", [](I& q) { q.NumeroRps = 7; q.TipoRps = QStringLiteral("1"); q.Pagina = 0; }, "X103", ""},
        {"sem pagina", [](I& q) { q.NumeroNFSe = QStringLiteral("301"); }, "X132", ""},
        {"nfse e rps", [](I& q) { q.NumeroNFSe = QStringLiteral("301"); q.NumeroRps = 7; q.Pagina = 1; }, "", "NumeroNfse"},
        {"rps", [](I& q) { q.NumeroRps = 7; q.SerieRps = QStringLiteral("A"); q.TipoRps = QStringLiteral("1"); q.Pagina = 1; }, "",
         "IdentificacaoRps"},
        {"competencia", [&](I& q) { q.Competencia = QDateTime(hoje, QTime(12, 0)); q.Pagina = 1; }, "", "PeriodoCompetencia"},
    };
    // The refused cases also fix the order of the checks: an RPS without series and without page
    // reports X103 alone, so the series is examined before the page. With both a note and an RPS
    // given, the note's number is the one sent.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        // The server keeps the requests of earlier cases, so "nothing sent" is a count that does
        // not grow and not a count of zero.
        const qsizetype antes = servidor.pedidos(QStringLiteral("ConsultarLinkNFSe")).size();
        if (!*k.erro)
            servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                           chamadaIssNet204("ConsultarLinkNFSe", "ConsultarUrlNfse")
                               .resposta(QStringLiteral("<ConsultarUrlNfseResposta xmlns=\"%1\"><ListaLinks><Links><IdentificacaoNfse>"
                                                        "<Numero>301</Numero></IdentificacaoNfse><UrlVisualizacaoNfse>https://n/301"
                                                        "</UrlVisualizacaoNfse></Links></ListaLinks></ConsultarUrlNfseResposta>")
                                             .arg(kNsV2)));
        I q;
        k.preencher(q);
        nfse.ConsultarLinkNFSe(q);
        const TNFSeConsultaLinkNFSeResponse& r = nfse.WebService().ConsultaLinkNFSe;
        if (*k.erro) {
            EXPECT_EQ(codigos(r), QStringList{QString::fromLatin1(k.erro)});
            EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarLinkNFSe")).size(), antes);
            continue;
        }
        ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
        EXPECT_TRUE(r.Sucesso);
        EXPECT_EQ(r.Link, QStringLiteral("https://n/301"));
        EXPECT_EQ(QString::fromUtf8(servidor.pedidos(QStringLiteral("ConsultarLinkNFSe")).last().soapAction),
                  QStringLiteral("http://nfse.abrasf.org.br/ConsultarUrlNfse"));
        documento = XmlDocument::parse(r.ArquivoEnvio);
        EXPECT_EQ(documento.root().name(), QStringLiteral("ConsultarUrlNfseEnvio"));
        const XmlNode pedido = documento.root().childByLocalName(QStringLiteral("Pedido"));
        // The choice sits between the issuer and the page, one at a time:
        // "Prestador,NumeroNfse,Pagina" for the case with both filled in.
        EXPECT_EQ(filhos(pedido), QStringLiteral("Prestador,%1,Pagina").arg(QLatin1String(k.escolha)));
        EXPECT_EQ(errosAssinatura(r.ArquivoEnvio, QStringLiteral("//*[local-name()='Signature']"), {}).toStdString(), std::string());
        if (qstrcmp(k.escolha, "PeriodoCompetencia") == 0) {
            const XmlNode p = pedido.childByLocalName(QStringLiteral("PeriodoCompetencia"));
            // The month of the given date is turned into a period, from its first day to today
            // because the month is still running: on the 17th it goes from the 1st to the 17th.
            EXPECT_EQ(p.childByLocalName(QStringLiteral("DataInicial")).text(), QDate(hoje.year(), hoje.month(), 1).toString(Qt::ISODate));
            EXPECT_EQ(p.childByLocalName(QStringLiteral("DataFinal")).text(), hoje.toString(Qt::ISODate));
        }
    }

    // the replies: an entry without its note reported and the next still read; messages without a list
    I q;
    // One valid query is shared by the reply cases, which vary the answer alone.
    q.NumeroNFSe = QStringLiteral("301");
    q.Pagina = 1;
    const struct {
        const char* nome;
        const char* corpo;
        bool sucesso;
        QStringList erros;
        const char* link;
    } respostas[] = {
        {"um item sem nota",
         "<ListaLinks><Links><IdentificacaoNfse><Numero>301</Numero></IdentificacaoNfse><IdentificacaoRps><Numero>7</Numero>"
         "<Serie>A</Serie></IdentificacaoRps><UrlVisualizacaoNfse>https://n/301</UrlVisualizacaoNfse><UrlVerificaAutenticidade>"
         "https://v/301</UrlVerificaAutenticidade></Links><Links><UrlVisualizacaoNfse>https://n/x</UrlVisualizacaoNfse></Links>"
         "<Links><IdentificacaoNfse><Numero>302</Numero></IdentificacaoNfse></Links></ListaLinks>",
         true, {}, "https://n/301"},
        {"mensagens", "<ListaMensagemRetorno><MensagemRetorno><Codigo>E4</Codigo><Mensagem>NFS-e inexistente</Mensagem>"
                      "</MensagemRetorno></ListaMensagemRetorno>", false, {QStringLiteral("E4")}, ""},
        {"lista vazia", "<ListaLinks/>", false, {QStringLiteral("X203")}, ""},
        {"nada", "", false, {QStringLiteral("X202")}, ""},
    };
    // Where there is no link to show, the code tells why: the town's own E4 when it sent a
    // message, X203 for an empty list and X202 for a reply with nothing inside.
    for (const auto& k : respostas) {
        SCOPED_TRACE(k.nome);
        servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                           chamadaIssNet204("ConsultarLinkNFSe", "ConsultarUrlNfse")
                               .resposta(QStringLiteral("<ConsultarUrlNfseResposta xmlns=\"%1\">%2</ConsultarUrlNfseResposta>")
                                             .arg(kNsV2, QString::fromLatin1(k.corpo))));
        nfse.ConsultarLinkNFSe(q);
        const TNFSeConsultaLinkNFSeResponse& r = nfse.WebService().ConsultaLinkNFSe;
        EXPECT_EQ(r.Sucesso, k.sucesso);
        EXPECT_EQ(codigos(r), k.erros);
        EXPECT_EQ(r.Link, QString::fromLatin1(k.link));
        if (k.sucesso) {
            // Three entries came and two are kept, 301 and 302. The one without a note number
            // becomes a warning with code X203, the code that is an error when the list is empty,
            // and the call still succeeds. The top-level link and RPS are those of the first
            // entry.
            ASSERT_EQ(r.Resumos.Count(), 2);
            EXPECT_EQ(r.Resumos[1].NumeroNota, QStringLiteral("302"));
            EXPECT_EQ(r.NumeroRps, QStringLiteral("7"));
            EXPECT_EQ(r.LinkVerificacao, QStringLiteral("https://v/301"));
            ASSERT_EQ(r.Alertas.Count(), 1);
            EXPECT_EQ(r.Alertas[0].Codigo, QStringLiteral("X203"));
        }
    }
}

TEST_F(Casos, IssNet204PaisDoServicoParaTomadorNoExteriorENaturezas)
{
    escolherGeracao("ISSNet204");
    using X = TnfseExigibilidadeISS;
    // The client is abroad and the service's country is filled in for all three, so the kind of
    // liability is what decides: exportation and ordinary liability write it, immunity does not.
    for (const auto& [exigibilidade, pais] : {std::pair{X::exiExportacao, true}, std::pair{X::exiExigivel, true},
                                              std::pair{X::exiImunidade, false}}) {
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().Tomador.Endereco.UF = QStringLiteral("EX");
        n.NFSe().Servico.CodigoPais = 1058;
        n.NFSe().Servico.ExigibilidadeISS = exigibilidade;
        documento = XmlDocument::parse(n.GerarXML());
        const XmlNode servico =
            documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")).childByLocalName(QStringLiteral("Servico"));
        EXPECT_EQ(bool(servico.childByLocalName(QStringLiteral("CodigoPais"))), pais) << int(exigibilidade);
    }
    using N = TnfseNaturezaOperacao;
    // The vendor has its own wording for the operation's nature, and each text begins with its
    // number.
    EXPECT_EQ(nfse.Provider()->NaturezaOperacaoDescricao(N::no6), QStringLiteral("6 - Exigibilidade Suspensa por Decisão Judicial"));
    EXPECT_EQ(nfse.Provider()->NaturezaOperacaoDescricao(N::no3), QStringLiteral("3 - Isenção"));
}

TEST_F(Casos, Tiplan203PisCofinsNbsEGrupoIbsCbsNoServico)
{
    escolherGeracao("Tiplan203");
    // Generates the note again on each call and returns its Servico, so a test can change the note
    // and look once more. The namespace of the declaration is checked on the way.
    const auto servico = [this](TNotaFiscal& n) {
        documento = XmlDocument::parse(n.GerarXML());
        const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        EXPECT_EQ(inf.namespaceUri(), kNsV2);
        return inf.childByLocalName(QStringLiteral("Servico"));
    };
    // The rates are filled in for all three codes, so their absence for 00 and 08 comes from the
    // code and not from missing data.
    for (const auto& [cst, acrescidos] : {std::pair{TCST::cst01, true}, std::pair{TCST::cst00, false}, std::pair{TCST::cst08, false}}) {
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        TValores& v = n.NFSe().Servico.Valores;
        v.tribFed.CST = cst;
        v.AliquotaPis = Decimal::parse(QStringLiteral("1.65"));
        v.AliquotaCofins = Decimal::parse(QStringLiteral("7.6"));
        const XmlNode valores = servico(n).childByLocalName(QStringLiteral("Valores"));
        EXPECT_EQ(bool(valores.childByLocalName(QStringLiteral("SituacaoTributariaPISCOFINS"))), acrescidos) << int(cst);
        if (acrescidos) {
            // The three fields go together at the end of Valores in this order, and 7.6 is written
            // with two places as "7.60".
            EXPECT_TRUE(filhos(valores).endsWith(QStringLiteral("SituacaoTributariaPISCOFINS,AliquotaPis,AliquotaCofins")));
            EXPECT_EQ(valores.childByLocalName(QStringLiteral("SituacaoTributariaPISCOFINS")).text(), QStringLiteral("01"));
            EXPECT_EQ(valores.childByLocalName(QStringLiteral("AliquotaPis")).text(), QStringLiteral("1.65"));
            EXPECT_EQ(valores.childByLocalName(QStringLiteral("AliquotaCofins")).text(), QStringLiteral("7.60"));
        }
    }

    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().Servico.CodigoTributacaoMunicipio = QStringLiteral("0107");
    // Given with dots and written with digits alone: 1.1403.10.00 becomes 114031000.
    n.NFSe().Servico.CodigoNBS = QStringLiteral("1.1403.10.00");
    XmlNode s = servico(n);
    const QStringList ordem = filhos(s).split(u',');
    const qsizetype i = ordem.indexOf(QStringLiteral("CodigoTributacaoMunicipio"));
    ASSERT_GE(i, 0);
    // CodigoNbs has to follow the municipal code directly. value() gives an empty string past the
    // end, so a missing field fails the comparison instead of stopping the program.
    EXPECT_EQ(ordem.value(i + 1), QStringLiteral("CodigoNbs")) << filhos(s).toStdString();
    EXPECT_EQ(s.childByLocalName(QStringLiteral("CodigoNbs")).text(), QStringLiteral("114031000"));
    EXPECT_FALSE(s.childByLocalName(QStringLiteral("IBSCBS")));

    // Up to here the group was absent because none of its fields had been set; filling them makes
    // it appear, after everything else in Servico.
    n.NFSe().IBSCBS.cIndOp = QStringLiteral("100301");
    n.NFSe().IBSCBS.ConsumoPessoal = TIndicador::tiNao;
    n.NFSe().IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
    n.NFSe().IBSCBS.valores.trib.gIBSCBS.cClassTrib = QStringLiteral("000001");
    s = servico(n);
    const XmlNode g = s.childByLocalName(QStringLiteral("IBSCBS"));
    EXPECT_EQ(filhos(g), QStringLiteral("OperacaoUsoConsumoPessoal,Operacao,ValoresTributos"));
    // "No" is a value to be sent, "0", and not a reason to leave the element out.
    EXPECT_EQ(g.childByLocalName(QStringLiteral("OperacaoUsoConsumoPessoal")).text(), QStringLiteral("0"));
    EXPECT_EQ(g.childByLocalName(QStringLiteral("Operacao")).text(), QStringLiteral("100301"));
    const XmlNode t = g.childByLocalName(QStringLiteral("ValoresTributos"));
    EXPECT_EQ(t.childByLocalName(QStringLiteral("SituacaoTributaria")).text(), QStringLiteral("000"));
    EXPECT_EQ(t.childByLocalName(QStringLiteral("ClassificacaoTributaria")).text(), QStringLiteral("000001"));
    EXPECT_TRUE(filhos(s).endsWith(QStringLiteral("IBSCBS")));
}

TEST_F(Casos, Tiplan203AteTresRpsPorEnvioUnitarioEItemSemFormatoNa100)
{
    escolherGeracao("Tiplan203");
    // One RPS more than the three that a unit send accepts. The whole send is refused with X003
    // before anything goes out, not cut down to the first three.
    for (int i = 1; i <= 4; ++i)
        novaNota(QString::number(i));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("GerarNFSe")).isEmpty());

    escolherGeracao("Tiplan100");
    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().Servico.ItemListaServico = QStringLiteral("01.07");
    // the item without its dot (the version 1 base writes it with one)
    EXPECT_EQ(rps(n).childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("ItemListaServico")).text(),
              QStringLiteral("0107"));
}

TEST_F(Casos, SimplIssPedidoSobSisLoginEscapadoESemLoginNadaSai)
{
    escolherGeracao("SimplISS100");
    nfse.Configuracoes().Geral().Emitente.WSUser = QStringLiteral("oficina & <filial>");
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, geracao("SimplISS100").c.emitir.resposta(geracao("SimplISS100").r.lote()));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    // Parsed from what the server received and not from the saved request, because the login group
    // is part of the envelope.
    documento = XmlDocument::parse(QString::fromUtf8(servidor.pedidos(QStringLiteral("Recepcionar")).last().corpo));
    const XmlNode op = documento.root().childByLocalName(QStringLiteral("Body")).childByLocalName(QStringLiteral("RecepcionarLoteRps"));
    EXPECT_EQ(filhos(op), QStringLiteral("EnviarLoteRpsEnvio,pParam"));
    const XmlNode pedido = op.childByLocalName(QStringLiteral("EnviarLoteRpsEnvio"));
    EXPECT_EQ(pedido.name(), QStringLiteral("sis:EnviarLoteRpsEnvio"));
    // The request element is under the service's prefix and its content under the schema's, so the
    // root's replacement must not drag the children into its own namespace.
    EXPECT_EQ(pedido.childByLocalName(QStringLiteral("LoteRps")).name(), QStringLiteral("nfse:LoteRps"));
    EXPECT_EQ(pedido.childByLocalName(QStringLiteral("LoteRps")).namespaceUri(), QString(kSisSchema));
    // a user holding markup stays one value
    EXPECT_EQ(op.childByLocalName(QStringLiteral("pParam")).childByLocalName(QStringLiteral("P1")).text(),
              QStringLiteral("oficina & <filial>"));
    conferirSemSegredos();

    // Without a password the second send must stop before the network: the server still counts the
    // one request of the first.
    nfse.Configuracoes().Geral().Emitente.WSSenha.clear();
    nfse.Emitir(QStringLiteral("10"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Recepcionar")).size(), 1);
}

TEST_F(Casos, SimplIssRegimesItensDoServicoECancelamentoDa203)
{
    escolherGeracao("SimplISS100");
    using R = TnfseRegimeEspecialTributacao;
    IZUDaNFSeXProvider& p = *nfse.Provider();
    bool ok = false;
    // The vendor extends the list of special regimes with codes of its own, and conversion has to
    // work both ways. ok starts false, so the check after "12" shows that the call sets it, and
    // the one after "99" that it is cleared for an unknown code, which reads as retNenhum.
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(R::retMicroempresarioEmpresaPP), QStringLiteral("6"));
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QStringLiteral("12")), R::retExigibSuspensaAdm);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, QStringLiteral("99")), R::retNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.RegimeEspecialTributacaoDescricao(R::retImune), QStringLiteral("10 - Imune"));

    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    for (const char* d : {"Troca de óleo", "Alinhamento"}) {
        TItemServicoCollectionItem& it = n.NFSe().Servico.ItemServico.New();
        it.Descricao = QString::fromUtf8(d);
        it.Quantidade = Decimal::parse(QStringLiteral("2"));
        it.ValorUnitario = Decimal::parse(QStringLiteral("35.5"));
    }
    const XmlNode servico = rps(n).childByLocalName(QStringLiteral("Servico"));
    const QList<XmlNode> itens = servico.childElements(QStringLiteral("ItensServico"));
    ASSERT_EQ(itens.size(), 2);
    EXPECT_EQ(filhos(itens[1]), QStringLiteral("Descricao,Quantidade,ValorUnitario"));
    EXPECT_EQ(itens[1].childByLocalName(QStringLiteral("ValorUnitario")).text(), QStringLiteral("35.50"));
    // The group repeats once per item with no element around the set, and comes at the end of
    // Servico.
    EXPECT_TRUE(filhos(servico).endsWith(QStringLiteral("ItensServico,ItensServico")));

    // read back from an INI form: only the three keys of each item
    nfse.NotasFiscais().Clear();
    // The first item carries a key that is not among the three read, and it must stay empty; the
    // second gives a description alone, so its quantity is zero.
    ASSERT_TRUE(nfse.NotasFiscais().LoadFromIni(QStringLiteral(
        "[IdentificacaoRps]\nNumero=8\nSerie=A\nTipo=1\n[Servico]\nItemListaServico=01.01\nDiscriminacao=Dois\n"
        "[Itens001]\nDescricao=Troca\nQuantidade=2\nValorUnitario=35,50\nItemListaServico=07.02\n[Itens002]\nDescricao=Filtro\n")));
    const TItemServicoCollection& lidos = nfse.NotasFiscais().Items(0).NFSe().Servico.ItemServico;
    ASSERT_EQ(lidos.Count(), 2);
    EXPECT_EQ(lidos[0].ValorUnitario, Decimal::parse(QStringLiteral("35.5")));
    EXPECT_EQ(lidos[0].Quantidade, Decimal::parse(QStringLiteral("2")));
    EXPECT_TRUE(lidos[0].ItemListaServico.isEmpty());
    EXPECT_EQ(lidos[1].Quantidade, Decimal());

    // 2.03: the cancellation's time read from DataHoraCancelamento
    escolherGeracao("SimplISS203");
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    QString comp = compNfse2(QStringLiteral("301"), QStringLiteral("7"));
    // The sample note has no cancellation, so one is inserted before its end, with the time under
    // this vendor's element name. If that name were not read, the query would show the note as
    // valid.
    comp.replace(QStringLiteral("</CompNfse>"), QStringLiteral("<NfseCancelamento><Confirmacao><DataHoraCancelamento>2025-03-06T08:00:00"
                                                               "</DataHoraCancelamento></Confirmacao></NfseCancelamento></CompNfse>"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       geracao("SimplISS203").c.consultarRps.resposta(
                           QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></ConsultarNfseRpsResposta>").arg(kNsV2, comp)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Cancelada"));

    // the service's other information, its "<br>" read as line breaks
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    comp = compNfse2(QStringLiteral("302"), QStringLiteral("7"));
    // Relies on Servico being followed directly by Valores in the sample note. Were that to
    // change, nothing would be inserted and the last check of the test would fail.
    comp.replace(QStringLiteral("<Servico><Valores>"),
                 QStringLiteral("<Servico><OutrasInformacoes>Linha 1&lt;br&gt;Linha 2</OutrasInformacoes><Valores>"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       geracao("SimplISS203").c.consultarRps.resposta(
                           QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"%1\"><ListaNfse>%2</ListaNfse></ConsultarNfseRpsResposta>").arg(kNsV2, comp)));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    ASSERT_GE(nfse.NotasFiscais().Count(), 1);
    // The escaped "<br>" is first decoded with the XML and then turned into a carriage return and
    // line feed.
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().OutrasInformacoes, QStringLiteral("Linha 1\r\nLinha 2"));
}

TEST_F(Casos, SilTecnologia203RecusaEmTextoEServicoNaOrdemDa203)
{
    escolherGeracao("SilTecnologia203");
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    n.NFSe().Servico.CodigoNBS = QStringLiteral("114031000");
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode servico =
        documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico")).childByLocalName(QStringLiteral("Servico"));
    const QString ordem = filhos(servico);
    // Compares positions in the list of children, as this version wants the code before the
    // description.
    EXPECT_LT(ordem.indexOf(QStringLiteral("CodigoNbs")), ordem.indexOf(QStringLiteral("Discriminacao"))) << ordem.toStdString();
    // Written as a percentage with two places, not divided by 100 as in the version 1 layouts of
    // other vendors tested above.
    EXPECT_EQ(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota")).text(),
              QStringLiteral("5.00"));

    // a refusal written as plain text is the town's message
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       chamadaSil("Recepcionar", "nfse", "recepcionarLoteRps").resposta(QStringLiteral("Certificado não autorizado & bloqueado")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    ASSERT_GT(e.Erros.Count(), 0);
    // The last error is the one looked at, since others may come before it. The reply is no XML
    // document, so its text has to be passed on whole, ampersand included.
    EXPECT_EQ(e.Erros[e.Erros.Count() - 1].Descricao, QStringLiteral("Certificado não autorizado & bloqueado"));
}

TEST_F(Casos, PronimMensagensSemNamespaceERegrasDoRpsDa202)
{
    for (const char* nome : {"Pronim100", "Pronim202"}) {
        SCOPED_TRACE(nome);
        escolherGeracao(nome);
        nfse.NotasFiscais().Clear();
        novaNota(QStringLiteral("7"));
        servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, geracao(nome).c.emitir.resposta(geracao(nome).r.lote()));
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
        ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
        // the whole batch, its RPS too, in no namespace, signed as it travels (checked by the row)
        documento = XmlDocument::parse(nfse.WebService().Emite.ArquivoEnvio);
        EXPECT_EQ(documento.root().namespaceUri(), QString());
        // Looks through the whole text and not just the root, so a namespace declared on an inner
        // element, such as the RPS, is found as well.
        EXPECT_EQ(nfse.WebService().Emite.ArquivoEnvio.indexOf(QStringLiteral("abrasf.org.br")), -1);
    }

    using S = TnfseSituacaoTributaria;
    // The loop above ends on 2.02, and these cases run on it. The first is a taxpayer under the
    // simplified regime with no withholding: rate written, no withholding party, no country. The
    // second withholds tax for a client abroad: all three written.
    const struct {
        TnfseSimNao simples;
        S retido;
        const char* municipio;
        bool aliquota, responsavel, pais;
    } casos[] = {
        {TnfseSimNao::snSim, S::stNormal, "3550308", true, false, false},
        {TnfseSimNao::snNao, S::stRetencao, "9999999", true, true, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.municipio);
        nfse.NotasFiscais().Clear();
        TNotaFiscal& n = novaNota(QStringLiteral("7"));
        n.NFSe().OptanteSimplesNacional = k.simples;
        n.NFSe().Servico.Valores.IssRetido = k.retido;
        // Set in both cases, as is the country below. When either element is missing it is because
        // the rule left it out, not for want of data.
        n.NFSe().Servico.ResponsavelRetencao = TnfseResponsavelRetencao::rtTomador;
        n.NFSe().Tomador.Endereco.CodigoMunicipio = QString::fromLatin1(k.municipio);
        n.NFSe().Tomador.Endereco.CodigoPais = 1058;
        documento = XmlDocument::parse(n.GerarXML());
        const XmlNode inf = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
        const XmlNode servico = inf.childByLocalName(QStringLiteral("Servico"));
        EXPECT_EQ(bool(servico.childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota"))), k.aliquota);
        EXPECT_EQ(bool(servico.childByLocalName(QStringLiteral("ResponsavelRetencao"))), k.responsavel);
        EXPECT_EQ(bool(inf.childByLocalName(QStringLiteral("Tomador")).childByLocalName(QStringLiteral("Endereco")).childByLocalName(QStringLiteral("CodigoPais"))),
                  k.pais);
    }
}

// Tiplan's API: the DPS compressed in JSON on the service address itself, the query by RPS on "/<number>", the
// gateway's answer one error; the lost reply settled by that query, one send.
TEST_F(Casos, TiplanApiEnvioNaUrlDoServicoConsultaPorRpsEMensagemDoGateway)
{
    // The own-API form has no row in the table, so its town is written here; it has no SOAP calls
    // to describe.
    escolher({.nome = "TiplanAPI", .provedor = "Tiplan", .classe = "TZUDaNFSeProviderTiplanAPIPropria",
              .extra = QStringLiteral("Params=APIPropria:")});
    ASSERT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TiplanAPIPropria")), -1);
    novaNotaNacional(QStringLiteral("57"));
    // The connection is cut on the first send, so the note's fate is unknown until the query below
    // answers.
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.metodo, "POST");
    const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
    // The document travels compressed and encoded in one field of the JSON; the check is that it
    // is there, not what it holds.
    EXPECT_FALSE(corpo.value(QLatin1String("dpsXmlGZipB64")).toString().isEmpty());

    // The key is built with the component's own generator and put into the reply, so the number
    // inside it is known to be 301.
    const QString chave = TNFSeW_PadraoNacional::GerarIdNFSe(QStringLiteral("3106200"), QStringLiteral("2"),
                                                             QStringLiteral("11222333000181"), QStringLiteral("301"),
                                                             QStringLiteral("MG"), QDateTime(QDate(2025, 3, 5), QTime(10, 0)), 88);
    const QString id = nfse.NotasFiscais().Items(0).NFSe().InfID.ID;
    // The RPS number is the end of the address, and the reply has to name the same identifier as
    // the note waiting in the list.
    servidor.responder(QStringLiteral("ConsultarNFSeRps/57"), Transporte::Json,
                       QStringLiteral(R"({"dataHoraProcessamento":"2025-03-05T10:01:00-03:00","idDps":"%1","chaveAcesso":"%2"})")
                           .arg(id, chave));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.idNota, chave);
    // The reply has no field for the number, so it has to be taken out of the access key.
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);

    // no number, nothing asked
    const qsizetype antes = servidor.pedidos().size();
    nfse.ConsultarNFSePorRps(QString(), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X102")});
    EXPECT_EQ(servidor.pedidos().size(), antes);

    // The gateway answers with a lone "Message" in place of the service's error list. It has to
    // become one error, under the general code E9999, with its quotes and ampersand intact.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Json, QStringLiteral(R"({"Message":"Acesso \"negado\" & bloqueado"})"), 403);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& g = nfse.WebService().Emite;
    EXPECT_FALSE(g.Sucesso);
    ASSERT_GT(g.Erros.Count(), 0);
    EXPECT_EQ(g.Erros[0].Codigo, QStringLiteral("E9999"));
    EXPECT_EQ(g.Erros[0].Descricao, QStringLiteral("Acesso \"negado\" & bloqueado"));
    conferirSemSegredos();
}

TEST_F(Casos, WebIssAliquotaSempreEGrupoIbsCbsDa202)
{
    escolherGeracao("WebISS100");
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // A rate of zero is still written, so its element must not be dropped as an empty value. The
    // item beside it loses its dot and keeps its zeros, 01.01 becoming 0101.
    n.NFSe().Servico.Valores.Aliquota = Decimal();
    n.NFSe().Servico.ItemListaServico = QStringLiteral("01.01");
    XmlNode inf = rps(n);
    EXPECT_TRUE(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("Valores")).childByLocalName(QStringLiteral("Aliquota")));
    EXPECT_EQ(inf.childByLocalName(QStringLiteral("Servico")).childByLocalName(QStringLiteral("ItemListaServico")).text(),
              QStringLiteral("0101"));

    escolherGeracao("WebISS202");
    nfse.NotasFiscais().Clear();
    TNotaFiscal& m = novaNota(QStringLiteral("7"));
    m.NFSe().Tomador.Endereco.CodigoMunicipio = QStringLiteral("9999999");
    m.NFSe().Tomador.Endereco.CodigoPais = 1058;
    documento = XmlDocument::parse(m.GerarXML());
    XmlNode decl = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_FALSE(decl.childByLocalName(QStringLiteral("IBSCBS")));
    // Makes sure that the address was written at all, so that the missing country on the next line
    // means something.
    EXPECT_NE(m.XmlRps.indexOf(QStringLiteral("<Endereco>")), -1);
    EXPECT_EQ(m.XmlRps.indexOf(QStringLiteral("<CodigoPais>1058")), -1);
    // One filled field of the property group is enough to bring out the whole IBSCBS group, which
    // was absent a moment before.
    m.NFSe().IBSCBS.imovel.cCIB = QStringLiteral("CIB123");
    documento = XmlDocument::parse(m.GerarXML());
    decl = documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_TRUE(decl.childByLocalName(QStringLiteral("IBSCBS")));
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
