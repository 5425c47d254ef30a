// The national-layout generations of the vendors that also serve ABRASF versions 1 and 2, through the component
// against the local municipal server answering as each vendor's service does: each call on the wire, the DPS valid
// against the national schema and its signature checked by xmlsec1, the replies read (JSON or XML as the vendor
// answers), a refusal, an HTML page, an empty reply, the lost reply settled by the query by DPS with one send, and
// no saved file holding the issuer's secrets.
#include "fiscal/nfse/tests/CidadesTeste.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::FakeServidorMunicipal;
using testing::PedidoMunicipal;
using testing::Transporte;

// Used on both sides of the checks: the replies the simulated town builds declare this namespace,
// and the ISSNet tests expect it on the request elements and as the start of their SOAPAction, as
// in this text followed by "/GerarNfse".
const QString kNs = QStringLiteral("http://www.sped.fazenda.gov.br/nfse");
// Fifty digits, among them the CNPJ 11222333000181 that the tests expect as issuer and the 301
// they expect as note number. Those digits matter: in the Betha lost-reply test the query answers
// with just the DPS id and this key, yet NumeroNota must come out as "301".
const QString kChave = QStringLiteral("31062002211222333000181000000000030125031234567890");

// Writes the document to a temporary file, runs the tool with that path as its last argument and
// gives back an empty string when it exits with code 0, whatever it printed. Otherwise the tool's
// own output comes back, so that a failed comparison with an empty string shows the reason in the
// test log.
QString executar(const QString& programa, const QStringList& argumentos, const QString& xml)
{
    // The directory and its file are removed when this object goes out of scope. The process
    // object is declared later and is therefore destroyed first, so the tool is gone before its
    // input is deleted, also on the early return after a time-out.
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("doc.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("sem arquivo");
    f.write(xml.toUtf8());
    // Closing flushes the buffered text to disk. The tool is a separate process that opens the
    // file by path, so without this step it could read a cut document.
    f.close();
    QProcess p;
    // xmllint and xmlsec1 report their errors on standard error. With the channels merged, a
    // single readAll picks up that text along with the standard output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos + QStringList{arq});
    // Waits up to 60 seconds. The call also returns false when the program could not be started,
    // so a machine without xmllint or xmlsec1 gets a message naming the tool and not an empty,
    // passing result.
    if (!p.waitForFinished(60000))
        return programa + QStringLiteral(" não terminou");
    const QString saida = QString::fromLocal8Bit(p.readAll());
    // The two conditions are tested together before the choice: a tool that crashed is reported
    // through its output even if its exit code reads 0.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : saida;
}

// xmllint against the national set shipped with the program; empty when valid.
QString errosSchema(const QString& xml, const QString& schema)
{
    // The schema path is built from the environment variable KIV_SOURCE_DIR, which must point to
    // the source tree. Unset, it leaves a path starting at "/resources", the schema does not load
    // and the error text of xmllint fails the test. The option --nonet keeps xmllint from fetching
    // anything over the network.
    return executar(QStringLiteral("xmllint"),
                    {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                     qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfse/PadraoNacional/1.01/")
                         + schema},
                    xml);
}

// Every signature of the document verified by xmlsec1, its reference found by the Id, id or ID attribute of
// whatever element carries one; empty when all verify. `esperadas` signatures must be there.
QString errosAssinaturas(const QString& xml, int esperadas)
{
    // Works in two passes. The first walks the tree, counting signatures and collecting one
    // xmlsec1 option for each element name that carries an identifier; the second runs the
    // verification once per signature and joins the error texts.
    const XmlDocument doc = XmlDocument::parse(xml);
    QStringList ids;
    int assinaturas = 0;
    // A std::function and not a plain lambda with auto, because the walk calls itself by name for
    // the children. It captures by reference, so the count and the options gathered at any depth
    // end up in the two locals above.
    const std::function<void(const XmlNode&)> coletar = [&](const XmlNode& n) {
        // xmlsec1 resolves a reference such as "#DPS1" just through attributes declared as
        // identifiers, and no DTD declares them here. An infDPS with an Id in the national
        // namespace gives "--id-attr:Id", then the namespace, a colon and "infDPS"; an element
        // without namespace gives its bare local name.
        for (const char* a : {"Id", "id", "ID"})
            if (n.attribute(QString::fromLatin1(a)))
                ids << QStringLiteral("--id-attr:%1 %2%3")
                           .arg(QString::fromLatin1(a), n.namespaceUri().isEmpty() ? QString() : n.namespaceUri() + u':',
                                n.localName());
        for (const XmlNode& f : n.childElements()) {
            assinaturas += f.localName() == u"Signature" ? 1 : 0;
            coletar(f);
        }
    };
    coletar(doc.root());
    // The count is compared before any verification. Without it an unsigned document would run the
    // loop below zero times and return the empty string that means success.
    if (assinaturas != esperadas)
        return QStringLiteral("%1 assinaturas, esperadas %2").arg(assinaturas).arg(esperadas);
    // A document with several elements of one name, such as two infDPS, yields the same option
    // more than once, and one declaration per element name is enough.
    ids.removeDuplicates();
    QString r;
    // XPath positions start at 1, hence i + 1. The parentheses make the index count over the whole
    // document: with two DPS signed separately, "(...)[2]" is the second signature, whereas
    // without them the index would count within each parent.
    for (int i = 0; i < assinaturas; ++i)
        r += errosAssinatura(xml, QStringLiteral("(//*[local-name()='Signature'])[%1]").arg(i + 1), ids);
    return r;
}

// The national NFS-e the town makes of a DPS sent: number `numero`, the test key.
QString nfseDe(const QString& dps, const QString& numero)
{
    // The embedded DPS goes through SemDeclaracaoXml because an XML declaration may stand just at
    // the start of a document. The four values are put in by one call of arg, so a "%1" inside the
    // DPS text is not taken for a placeholder. An empty dps gives a note without a DPS, as the
    // query by key uses. The fixed nDFSe 88 is what the ISSNet test expects as its verification
    // code.
    return QStringLiteral("<NFSe xmlns=\"%1\" versao=\"1.01\"><infNFSe Id=\"NFS%2\"><xLocEmi>Belo Horizonte</xLocEmi>"
                          "<nNFSe>%3</nNFSe><dhProc>2025-03-05T10:01:00-03:00</dhProc><nDFSe>88</nDFSe>%4</infNFSe></NFSe>")
        .arg(kNs, kChave, numero, SemDeclaracaoXml(dps));
}

// A national event document the town records for a request: kind by `codigo` (six digits).
QString eventoDe(const QString& codigo, const QString& chave = kChave)
{
    // The key and the code form the common part of both identifiers. For "101101" the recorded
    // event gets "EVT", the key and "101101001", while the request nested in it gets "PRE", the
    // key and "101101" without the final three digits.
    const QString id = chave + codigo;
    return QStringLiteral("<evento xmlns=\"%1\" versao=\"1.01\"><infEvento Id=\"EVT%2\"><verAplic>X</verAplic>"
                          "<ambGer>1</ambGer><nSeqEvento>1</nSeqEvento><dhProc>2025-03-06T09:01:00-03:00</dhProc>"
                          "<nDFSe>88</nDFSe><pedRegEvento versao=\"1.01\"><infPedReg Id=\"PRE%3\"><chNFSe>%4</chNFSe>"
                          "</infPedReg></pedRegEvento></infEvento></evento>")
        .arg(kNs, id + QStringLiteral("001"), id, chave);
}

// The request's document: the first element of the SOAP Body (the document kept with it).
struct Corpo {
    // Document and node travel in one value. The tests keep the same habit elsewhere: where a node
    // is stored for later reading, its document is stored in a variable first, and that order
    // should be kept in new cases.
    XmlDocument doc;
    XmlNode raiz;
};
Corpo corpoDe(const PedidoMunicipal& p)
{
    Corpo c{XmlDocument::parse(p.corpo), {}};
    // Body is looked up by local name, so the prefix the provider gives the SOAP envelope does not
    // matter. An empty Body leaves raiz as an empty node and not an invalid access; the tests then
    // stop at their check of the root's name.
    const XmlNode body = c.doc.root().childByLocalName(QStringLiteral("Body"));
    const QList<XmlNode> f = body.childElements();
    c.raiz = f.isEmpty() ? XmlNode() : f.first();
    return c;
}

// Common ground of the cases below, which share one order: choose the provider, add notes,
// register the town's reply, call the component, then read its response object and the last
// request the server recorded. A reply must be registered before the call that needs it, and the
// request list grows through the whole test, so counts are compared and not assumed to start
// again.
class GeracoesApi : public CidadeTeste {
protected:
    void escolherApi(const char* provedor, const char* classe, const QString& extra = {})
    {
        // The text passed as extra is appended straight after "APIPropria:", so it has to bring
        // its own separator. For example "|GerarTag:cPais" gives
        // "Params=APIPropria:|GerarTag:cPais".
        escolher({.nome = classe, .provedor = provedor, .classe = classe,
                  .extra = QStringLiteral("Params=APIPropria:") + extra});
        // Confirms that the parameters really selected the wanted generation, since the same
        // vendor name also serves other versions. The type name's spelling depends on the
        // compiler, so a part is searched for and not the whole compared: dropping 18 characters
        // of "TZUDaNFSeProviderPronimAPIPropria" leaves "ronimAPIPropria". The helper returns void
        // because the ASSERT macros require it.
        ASSERT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String(classe).mid(18)), -1)
            << typeid(*nfse.Provider()).name();
    }
    // Counts by prefix over everything received since the test began: "GerarNFSe" matches both
    // "GerarNFSe/EnviarSincrono" and "GerarNFSe/nfse", but not "ConsultarNFSeRps". That lets the
    // lost-reply tests prove that a query did not cause a second send.
    int pedidosDe(const QString& servico) const
    {
        int n = 0;
        for (const PedidoMunicipal& p : servidor.pedidos())
            n += p.servico.startsWith(servico) ? 1 : 0;
        return n;
    }
    // The event through the component, with the test key.
    void enviarEvento(TtpEvento tipo, int motivo = 1)
    {
        // Starts from the shared cancellation event, which has no key until it is set here; the
        // Pronim test sends it as it stands to provoke X004. The reason is an integer, and its
        // written form depends on the event: 1 goes out as "1" in e101101 and as "01" in e105102.
        // The substitute key is filled for each kind, though it matters to the substitution.
        TInfEvento ev = eventoDeCancelamento();
        ev.pedRegEvento.chNFSe = kChave;
        ev.pedRegEvento.tpEvento = tipo;
        ev.pedRegEvento.cMotivo = motivo;
        ev.pedRegEvento.nPedRegEvento = 1;
        ev.pedRegEvento.chSubstituta = QStringLiteral("31062002211222333000181000000000030225031234567891");
        nfse.EnviarEvento(ev);
    }
};

// ---- Pronim ---------------------------------------------------------------------------------------

QJsonObject json(const QByteArray& b) { return QJsonDocument::fromJson(b).object(); }

// The DPS of a Pronim batch: the only text of "loteXmlGZipB64", gzip + Base64.
QString dpsDoLotePronim(const PedidoMunicipal& p, int i = 0)
{
    // The index starts at 0. Past the end of the list Qt returns an undefined value whose string
    // is empty, so a batch that is too short shows up as a failed check and not as a crash.
    const QJsonArray lote = json(p.corpo).value(QStringLiteral("loteXmlGZipB64")).toArray();
    return DecodificarDocumentoNacional(lote.at(i).toString());
}

QString respostaLotePronim(const QString& nfse)
{
    // Two different codes are put in on purpose, to see where each one lands: the key must become
    // the response's CodigoVerificacao, and "AB12" the one of the summary entry. The document
    // itself travels compressed in xmlGZipB64, as it does in the request.
    QJsonObject item{{QStringLiteral("id"), QStringLiteral("DPS1")}, {QStringLiteral("chaveAcesso"), kChave},
                     {QStringLiteral("codAutenticidade"), QStringLiteral("AB12")},
                     {QStringLiteral("xmlGZipB64"), FakeServidorMunicipal::documentoNacional(nfse)}};
    QJsonObject o{{QStringLiteral("dataHoraProcessamento"), QStringLiteral("2025-03-05T10:01:00")},
                  {QStringLiteral("protocolo"), QStringLiteral("P-77")}, {QStringLiteral("lote"), QJsonArray{item}}};
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The DPS signed, valid against the national schema, posted gzip + Base64 as the one text of the JSON batch to
// "/EnviarSincrono"; the town's NFS-e read into the note and saved; the note's DPS kept as sent.
TEST_F(GeracoesApi, PronimEnviaLoteJsonAssinadoEValidoELeANota)
{
    escolherApi("Pronim", "TZUDaNFSeProviderPronimAPIPropria");
    TNotaFiscal& n = novaNotaNacional(QStringLiteral("57"));
    // The text holds the characters that break XML when written raw: angle brackets, an ampersand,
    // quotes and the sequence that ends a CDATA section. The check on xDescServ further down
    // parses the sent DPS and expects this exact text back, so both a missing and a doubled escape
    // would show.
    n.NFSe().Servico.Discriminacao = QStringLiteral("Revisao <geral> & \"oleo\" ]]> fim");
    // The reply is computed when the request arrives because it has to contain the DPS just
    // signed, which does not exist yet at this point. The handler unpacks it from the batch and
    // wraps it in note 301.
    servidor.responder(QStringLiteral("GerarNFSe/EnviarSincrono"), Transporte::Json, [](const PedidoMunicipal& p) {
        return respostaLotePronim(nfseDe(dpsDoLotePronim(p), QStringLiteral("301")));
    });
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.servico, QStringLiteral("GerarNFSe/EnviarSincrono"));
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_TRUE(p.contentType.startsWith("application/json")) << p.contentType.constData();
    // Comparing the complete list of keys, and not just looking one up, also proves that the body
    // holds no other field.
    ASSERT_EQ(json(p.corpo).keys(), QStringList{QStringLiteral("loteXmlGZipB64")});
    EXPECT_EQ(json(p.corpo).value(QStringLiteral("loteXmlGZipB64")).toArray().size(), 1);
    const QString dps = dpsDoLotePronim(p);
    EXPECT_EQ(errosSchema(dps, QStringLiteral("DPS_v1.01.xsd")).toStdString(), std::string());
    EXPECT_EQ(errosAssinaturas(dps, 1).toStdString(), std::string());
    // The parser resolves the escapes, so this compares the description after a full round trip
    // through writing, signing, compression and reading.
    EXPECT_EQ(XmlDocument::parse(dps).root().childByLocalName(QStringLiteral("infDPS")).childByLocalName(QStringLiteral("serv"))
                  .childByLocalName(QStringLiteral("cServ")).childByLocalName(QStringLiteral("xDescServ")).text(),
              QStringLiteral("Revisao <geral> & \"oleo\" ]]> fim"));
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, kChave);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P-77"));
    // The assertion on the count guards the index on the next line; an expectation would let the
    // test go on and read an entry that is not there.
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos[0].CodigoVerificacao, QStringLiteral("AB12"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_FALSE(nfse.NotasFiscais().Items(0).NomeArq.isEmpty());
    // Placed last, so that what the calls above saved is already on disk when it is examined.
    conferirSemSegredos();
}

// Two DPS go as two texts of the batch (never glued into one); fifty-one are refused before anything is sent.
TEST_F(GeracoesApi, PronimDoisDpsDoisTextosECinquentaEUmRecusados)
{
    escolherApi("Pronim", "TZUDaNFSeProviderPronimAPIPropria");
    novaNotaNacional(QStringLiteral("57"));
    novaNotaNacional(QStringLiteral("58"));
    // A well-formed batch without items: it carries neither messages nor notes, which is the case
    // that must end as X203 and not as a silent success.
    servidor.responder(QStringLiteral("GerarNFSe/EnviarSincrono"), Transporte::Json, QStringLiteral(R"({"lote":[]})"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const PedidoMunicipal p = servidor.pedidos().last();
    ASSERT_EQ(json(p.corpo).value(QStringLiteral("loteXmlGZipB64")).toArray().size(), 2);
    EXPECT_NE(dpsDoLotePronim(p, 1).indexOf(QStringLiteral("<nDPS>58</nDPS>")), -1);
    // a reply that neither refuses nor brings the notes is no success
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});

    // The list has to be emptied first, because an emission takes the notes that are in it: the
    // two notes above became two texts. With them left in, the 51 added here would be 53 and the
    // "atual: 51" of the message would not match.
    nfse.NotasFiscais().Clear();
    for (int i = 0; i < 51; ++i)
        novaNotaNacional(QString::number(100 + i));
    // The number of requests before the call is compared with the number after it. Equal counts
    // prove that the limit of 50 was checked locally, before anything reached the wire.
    const qsizetype antes = servidor.pedidos().size();
    nfse.Emitir(QStringLiteral("2"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_NE(nfse.WebService().Emite.Erros[0].Descricao.indexOf(QStringLiteral("máximo de 50 DPS")), -1);
    EXPECT_NE(nfse.WebService().Emite.Erros[0].Descricao.indexOf(QStringLiteral("atual: 51")), -1);
    EXPECT_EQ(servidor.pedidos().size(), antes);
}

// The town's refusal read with every message; an HTML page, an empty reply and a 500 without messages end in errors.
TEST_F(GeracoesApi, PronimRecusaPaginaHtmlEVazio)
{
    escolherApi("Pronim", "TZUDaNFSeProviderPronimAPIPropria");
    novaNotaNacional(QStringLiteral("57"));
    // The reply mixes spellings, "Erros" with "Codigo" beside "alertas" with "codigo", and both
    // forms must be read. The two errors sit in one batch item and have to come out in their
    // order, E160 then E161, while the alert stays out of the error list.
    servidor.responder(QStringLiteral("GerarNFSe/EnviarSincrono"), Transporte::Json,
                       QStringLiteral(R"({"lote":[{"id":"DPS1","Erros":[{"Codigo":"E160","Descricao":"CNPJ <inválido> & bloqueado",)"
                                      R"("Complemento":"Confira"},{"Codigo":"E161","Descricao":"Outro"}],)"
                                      R"("alertas":[{"codigo":"A1","descricao":"Aviso"}]}]})"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("E160"), QStringLiteral("E161")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ <inválido> & bloqueado"));
    EXPECT_EQ(r.Erros[0].Correcao, QStringLiteral("Confira"));
    ASSERT_EQ(r.Alertas.Count(), 1);

    // A new reply registered for the same service takes the place of the earlier one, so a single
    // note serves four scenarios in a row. The page is not JSON, and for this provider that ends
    // in E9999; the SOAP providers below report X999 for the like.
    servidor.responder(QStringLiteral("GerarNFSe/EnviarSincrono"), Transporte::Xml,
                       QStringLiteral("<html><body><h1>502 Bad Gateway</h1></body></html>"), 502);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    ASSERT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Codigo, QStringLiteral("E9999"));

    // an empty reply: the transport's failure, never a success
    servidor.responder(QStringLiteral("GerarNFSe/EnviarSincrono"), Transporte::Json, QString());
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // Here the body is valid JSON but has no messages, and the HTTP status is the one sign of
    // failure. The test asks just for some error, not for a certain code.
    servidor.responder(QStringLiteral("GerarNFSe/EnviarSincrono"), Transporte::Json, QStringLiteral("{}"), 500);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
}

// The reply lost (a time-out) after the town made the NFS-e: the query by DPS (issuer's CNPJ digits, series, number, each a path
// segment) brings it, so the note is settled with the one send.
TEST_F(GeracoesApi, PronimRespostaPerdidaResolvidaPelaConsultaPorDps)
{
    escolherApi("Pronim", "TZUDaNFSeProviderPronimAPIPropria");
    novaNotaNacional(QStringLiteral("57"));
    // the town takes the batch and answers after the component gave up
    atrasar(QStringLiteral("GerarNFSe/EnviarSincrono"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    // The DPS is recovered from the request the server did record, although the component got no
    // answer. It must be read now, since the query below adds a newer request and last() would
    // then point at that one.
    const QString dps = dpsDoLotePronim(servidor.pedidos().last());
    // The order in the path is issuer, series, number, while the call below passes the number
    // first and the series second. For number 57 and series 1 the path ends in "/1/57"; swapping
    // the two would address another DPS.
    const QString caminho = QStringLiteral("ConsultarNFSeRps/ConsultarDPS/11222333000181/1/57");
    QJsonObject nota{{QStringLiteral("chave"), kChave}, {QStringLiteral("situacao"), QStringLiteral("1")},
                     {QStringLiteral("codAutenticidade"), QStringLiteral("AB12")},
                     {QStringLiteral("xmlGZipB64"), FakeServidorMunicipal::documentoNacional(nfseDe(dps, QStringLiteral("301")))}};
    servidor.responder(caminho, Transporte::Json,
                       QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("notas"), QJsonArray{nota}}}).toJson()));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.idNota, kChave);
    EXPECT_EQ(servidor.pedidos().last().servico, caminho);
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // One send in the whole test, the one that timed out: the note was settled by reading and not
    // by issuing it again, which would risk a duplicate.
    EXPECT_EQ(pedidosDe(QStringLiteral("GerarNFSe")), 1);

    // the town does not know the DPS: its message, so the core may send again
    servidor.responder(caminho, Transporte::Json,
                       QStringLiteral(R"({"notas":[],"Erros":[{"Codigo":"E404","Descricao":"DPS não encontrada"}]})"));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("E404")});
    // a series holding "/" stays one segment
    servidor.responder(QStringLiteral("ConsultarNFSeRps/ConsultarDPS/11222333000181/A%2FB/57"), Transporte::Json,
                       QStringLiteral(R"({"notas":[]})"));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("A/B"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X203")});
    // no number or no series: nothing asked
    const qsizetype antes = servidor.pedidos().size();
    nfse.ConsultarNFSePorRps(QString(), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X102")});
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QString(), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("X103")});
    EXPECT_EQ(servidor.pedidos().size(), antes);
    conferirSemSegredos();
}

// The cancellation: the signed request compressed into the same batch on "/EnviarSincrono", its reason one value;
// the town's event read (cancellation recorded) and saved; a substitution's code and key; the event query by key.
TEST_F(GeracoesApi, PronimEventoNoLoteEConsultaDeEventos)
{
    escolherApi("Pronim", "TZUDaNFSeProviderPronimAPIPropria");
    // The town returns the recorded event in the same "lote" and "xmlGZipB64" fields as a note, so
    // the event code inside the document is what tells the two replies of this test apart.
    const auto resposta = [](const char* codigo) {
        QJsonObject item{{QStringLiteral("id"), QStringLiteral("E1")}, {QStringLiteral("chaveAcesso"), kChave},
                         {QStringLiteral("xmlGZipB64"), FakeServidorMunicipal::documentoNacional(eventoDe(QLatin1String(codigo)))}};
        return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("lote"), QJsonArray{item}}}).toJson());
    };
    servidor.responder(QStringLiteral("EnviarEvento/EnviarSincrono"), Transporte::Json, resposta("101101"));
    enviarEvento(TtpEvento::teCancelamento);
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Cancelada"));
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.metodo, "POST");
    // The helper for the DPS also serves here, because Pronim puts the event request into the same
    // batch field. The result is an event request, hence the other schema in the next check.
    const QString pedido = dpsDoLotePronim(p);
    EXPECT_EQ(errosSchema(pedido, QStringLiteral("pedRegEvento_v1.01.xsd")).toStdString(), std::string());
    EXPECT_EQ(errosAssinaturas(pedido, 1).toStdString(), std::string());
    const XmlDocument docPedido = XmlDocument::parse(pedido);
    const XmlNode inf = docPedido.root().childByLocalName(QStringLiteral("infPedReg"));
    // For Pronim the identifier ends with the event code: "PRE", the fifty digits and "101101".
    // ISSNet expects three more digits, "001", after it, so this rule cannot be shared between the
    // two providers.
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("PRE") + kChave + QStringLiteral("101101"));
    EXPECT_EQ(textoNo(inf, "CNPJAutor"), QStringLiteral("11222333000181"));
    EXPECT_EQ(textoNo(inf, "e101101/cMotivo"), QStringLiteral("1"));
    EXPECT_EQ(textoNo(inf, "e101101/xMotivo"), QStringLiteral("Erro <grave> & na emissao"));

    servidor.responder(QStringLiteral("EnviarEvento/EnviarSincrono"), Transporte::Json, resposta("105102"));
    enviarEvento(TtpEvento::teCancelamentoSubstituicao);
    // The town accepted the substitution, but for this provider it does not count as a
    // cancellation. SilTecnologia differs: its test expects SucessoCanc for both kinds.
    EXPECT_FALSE(nfse.WebService().EnviarEvento.SucessoCanc);
    const XmlDocument docSub = XmlDocument::parse(dpsDoLotePronim(servidor.pedidos().last()));
    const XmlNode sub = docSub.root().childByLocalName(QStringLiteral("infPedReg"));
    EXPECT_EQ(textoNo(sub, "e105102/cMotivo"), QStringLiteral("01"));
    EXPECT_EQ(textoNo(sub, "e105102/chSubstituta"), QStringLiteral("31062002211222333000181000000000030225031234567891"));

    // no key: nothing sent
    const qsizetype antes = servidor.pedidos().size();
    // The event is passed straight to the component and not through enviarEvento, which would fill
    // in the key whose absence is tested here.
    nfse.EnviarEvento(eventoDeCancelamento());
    EXPECT_EQ(codigos(nfse.WebService().EnviarEvento), QStringList{QStringLiteral("X004")});
    EXPECT_EQ(servidor.pedidos().size(), antes);

    const QString caminho = QStringLiteral("ConsultarEvento/ConsultarEventos/") + kChave;
    // The answer is a JSON list at the top level and not an object, which is a different shape
    // from the other Pronim replies. The kind comes as "101101" and has to appear in the summary
    // with the letter in front, "e101101".
    servidor.responder(caminho, Transporte::Json,
                       QStringLiteral(R"([{"dataInclusao":"2025-03-06T09:01:00","tipo":"101101","xmlGZipB64":"%1"}])")
                           .arg(FakeServidorMunicipal::documentoNacional(eventoDe(QStringLiteral("101101")))));
    nfse.ConsultarEvento(kChave);
    const TNFSeConsultarEventoResponse& c = nfse.WebService().ConsultarEvento;
    ASSERT_EQ(c.Erros.Count(), 0) << primeiroErro(c);
    EXPECT_EQ(servidor.pedidos().last().servico, caminho);
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");
    ASSERT_EQ(c.Resumos.Count(), 1);
    EXPECT_EQ(c.Resumos[0].TipoEvento, QStringLiteral("e101101"));
    EXPECT_TRUE(c.SucessoCanc);
    servidor.responder(caminho, Transporte::Json, QStringLiteral("[]"));
    nfse.ConsultarEvento(kChave);
    EXPECT_EQ(codigos(nfse.WebService().ConsultarEvento), QStringList{QStringLiteral("X201")});
    conferirSemSegredos();
}

// The query by key: the NFS-e read into the list; "notas" that is not a list is X202.
TEST_F(GeracoesApi, PronimConsultaPorChave)
{
    escolherApi("Pronim", "TZUDaNFSeProviderPronimAPIPropria");
    const QString caminho = QStringLiteral("ConsultarNFSePorChave/ConsultarNFSe/") + kChave;
    // No note was added in this test, so the query has to fill the list from the reply alone. The
    // document is built with an empty DPS, which shows that the number 301 is read without one.
    servidor.responder(caminho, Transporte::Json,
                       QStringLiteral(R"({"total":1,"notas":[{"situacao":"1","xmlGZipB64":"%1"}]})")
                           .arg(FakeServidorMunicipal::documentoNacional(nfseDe(QString(), QStringLiteral("301")))));
    nfse.ConsultarNFSePorChave(kChave);
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(servidor.pedidos().last().servico, caminho);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    ASSERT_EQ(r.Resumos.Count(), 1);
    // The field is present but holds an object where a list belongs. This has to be told apart
    // from an empty list: X202 here, against X203 for the empty "notas" of the query by DPS.
    servidor.responder(caminho, Transporte::Json, QStringLiteral(R"({"total":1,"notas":{}})"));
    nfse.ConsultarNFSePorChave(kChave);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X202")});
}

// ---- SimplISS ------------------------------------------------------------------------------------

QString respostaNacional(const QString& nfse)
{
    QJsonObject o{{QStringLiteral("dataHoraProcessamento"), QStringLiteral("2025-03-05T10:01:00-03:00")},
                  {QStringLiteral("chaveAcesso"), kChave}};
    // An empty argument leaves the document field out altogether and does not send it with an
    // empty text, so the reply then names the key alone.
    if (!nfse.isEmpty())
        o.insert(QStringLiteral("nfseXmlGZipB64"), FakeServidorMunicipal::documentoNacional(nfse));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The national body on "/nfse" with a series of five digits, schema-valid and signed; the NFS-e read; the lost
// reply settled by the query by the DPS's id with one send; a reply that is not JSON, XML among them, an error.
TEST_F(GeracoesApi, SimplIssEnvioNacionalSerieDeCincoDigitosEConsultaPorDps)
{
    escolherApi("SimplISS", "TZUDaNFSeProviderSimplISSAPIPropria");
    novaNotaNacional(QStringLiteral("57"));
    servidor.responder(QStringLiteral("GerarNFSe/nfse"), Transporte::Json, [](const PedidoMunicipal& p) {
        // SimplISS sends one document in a named field and not a list, so the DPS is unpacked by
        // the field name "dpsXmlGZipB64". The reply goes out with status 201, which must count as
        // success just like 200.
        return respostaNacional(nfseDe(FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "dpsXmlGZipB64"), QStringLiteral("301")));
    }, 201);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_TRUE(p.contentType.startsWith("application/json"));
    const QString dps = FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "dpsXmlGZipB64");
    EXPECT_EQ(errosSchema(dps, QStringLiteral("DPS_v1.01.xsd")).toStdString(), std::string());
    EXPECT_EQ(errosAssinaturas(dps, 1).toStdString(), std::string());
    // The test passes series "1" around, but the document holds it padded to five digits. The
    // query further down still gets the plain "1".
    EXPECT_EQ(textoNo(XmlDocument::parse(dps).root(), "infDPS/serie"), QStringLiteral("00001"));
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));

    // Both bodies arrive with status 500 and are not JSON. The second is well-formed XML, to prove
    // that it is not read as a reply; in each case the whole body becomes the description of
    // E9999, so the user sees what the server said. The trace names the page that failed.
    for (const char* pagina : {"Internal Server Error", "<Erro><Mensagem>Falha</Mensagem></Erro>"}) {
        SCOPED_TRACE(pagina);
        servidor.responder(QStringLiteral("GerarNFSe/nfse"), Transporte::Xml, QString::fromUtf8(pagina), 500);
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        ASSERT_GT(nfse.WebService().Emite.Erros.Count(), 0);
        EXPECT_EQ(nfse.WebService().Emite.Erros[0].Codigo, QStringLiteral("E9999"));
        EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QString::fromUtf8(pagina));
    }
    // a JSON that names no NFS-e is no success
    servidor.responder(QStringLiteral("GerarNFSe/nfse"), Transporte::Json, QStringLiteral("{}"), 201);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});

    servidor.derrubar(QStringLiteral("GerarNFSe/nfse"));
    // The count is taken before the send that loses its reply, so the final check expects exactly
    // one more. The SilTecnologia and Betha tests count after that send and expect an equal
    // number; moving this line means changing that sum as well.
    const int envios = pedidosDe(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The identifier is read after the emission from the note itself, and the query must ask for
    // exactly this value: the reply is registered under an address that ends in it, so any other
    // identifier would not reach it.
    const QString id = nfse.NotasFiscais().Items(0).NFSe().InfID.ID;
    servidor.responder(QStringLiteral("ConsultarNFSeRps/dps/") + id, Transporte::Json,
                       QStringLiteral(R"({"dataHoraProcessamento":"2025-03-05T10:01:00-03:00","idDps":"%1","chaveAcesso":"%2"})")
                           .arg(id, kChave));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(c.Erros.Count(), 0) << primeiroErro(c);
    EXPECT_TRUE(c.Sucesso);
    EXPECT_EQ(c.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");
    EXPECT_EQ(pedidosDe(QStringLiteral("GerarNFSe")), envios + 1);
    conferirSemSegredos();
}

// The national event request on "/nfse/<key>/eventos", a rejection's reason in "infRej"; only a cancellation
// cancels the note.
TEST_F(GeracoesApi, SimplIssEventoNacionalEComRejeicaoEmInfRej)
{
    escolherApi("SimplISS", "TZUDaNFSeProviderSimplISSAPIPropria");
    // The key is a segment of the address here, not just a field of the document, so the reply is
    // registered for this one note. The three events of the test share the address and differ in
    // the document sent and the answer given.
    const QString caminho = QStringLiteral("EnviarEvento/nfse/") + kChave + QStringLiteral("/eventos");
    servidor.responder(caminho, Transporte::Json,
                       QStringLiteral(R"({"dataHoraProcessamento":"2025-03-06T09:01:00","eventoXmlGZipB64":"%1"})")
                           .arg(FakeServidorMunicipal::documentoNacional(eventoDe(QStringLiteral("101101")))), 201);
    enviarEvento(TtpEvento::teCancelamento);
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_EQ(r.DescSituacao, QStringLiteral("Nota Cancelada"));
    const QString pedido = FakeServidorMunicipal::lerDocumentoNacional(servidor.pedidos().last().corpo,
                                                                      "pedidoRegistroEventoXmlGZipB64");
    EXPECT_EQ(errosSchema(pedido, QStringLiteral("pedRegEvento_v1.01.xsd")).toStdString(), std::string());
    EXPECT_EQ(errosAssinaturas(pedido, 1).toStdString(), std::string());

    // This reply confirms the time but brings no event document, and that must still pass without
    // errors. It also shows that SucessoCanc depends on the kind of event: accepted, yet the note
    // stays valid.
    servidor.responder(caminho, Transporte::Json, QStringLiteral(R"({"dataHoraProcessamento":"2025-03-06T09:01:00"})"), 201);
    enviarEvento(TtpEvento::teRejeicaoTomador, 2);
    EXPECT_EQ(nfse.WebService().EnviarEvento.Erros.Count(), 0) << primeiroErro(nfse.WebService().EnviarEvento);
    EXPECT_FALSE(nfse.WebService().EnviarEvento.SucessoCanc);
    const XmlDocument docRej = XmlDocument::parse(FakeServidorMunicipal::lerDocumentoNacional(servidor.pedidos().last().corpo,
                                                                                          "pedidoRegistroEventoXmlGZipB64"));
    const XmlNode inf = docRej.root().childByLocalName(QStringLiteral("infPedReg"));
    // The rejection nests its reason one level deeper than a cancellation does:
    // e203206/infRej/cMotivo, where the cancellation has cMotivo directly under e101101.
    EXPECT_EQ(textoNo(inf, "e203206/infRej/cMotivo"), QStringLiteral("2"));

    servidor.responder(caminho, Transporte::Json, QStringLiteral(R"({"erros":[{"codigo":"E0840","descricao":"Já cancelada"}]})"), 400);
    enviarEvento(TtpEvento::teCancelamento);
    EXPECT_EQ(codigos(nfse.WebService().EnviarEvento), QStringList{QStringLiteral("E0840")});
    EXPECT_FALSE(nfse.WebService().EnviarEvento.SucessoCanc);
}

// ---- SilTecnologia ---------------------------------------------------------------------------------

// The town's reply: "Retorno" escaped in the operation's "return".
QString retornoSil(const char* operacao, const QString& retorno)
{
    // Escaping turns the inner document into plain text, so the provider has to parse twice: first
    // the envelope, then the text of "return". A message written as "Aviso &amp; nota" travels
    // with its ampersand escaped twice; the first reading undoes one layer, the second gives
    // "Aviso & nota". The operation name fills both the opening and the closing tag.
    return QStringLiteral("<ns:%1Response xmlns:ns=\"http://www.siltecnologia.com.br/\"><return>%2</return></ns:%1Response>")
        .arg(QLatin1String(operacao), retorno.toHtmlEscaped());
}

// The whole signed NFS-e in CDATA ("]]>" of the description split) in "nfse:NotaFiscalNacionalGerar", no SOAPAction;
// the town's escaped "Retorno" parsed, its messages sorted; the lost reply settled by the national query by DPS.
TEST_F(GeracoesApi, SilTecnologiaNFSeAssinadaEmCdataRetornoEscapadoEConsulta)
{
    escolherApi("SilTecnologia", "TZUDaNFSeProviderSilTecnologiaAPIPropria");
    TNotaFiscal& n = novaNotaNacional(QStringLiteral("57"));
    n.NFSe().Servico.Discriminacao = QStringLiteral("Troca <de> oleo & filtro ]]> fim");
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       retornoSil("NotaFiscalNacionalGerar",
                                  QStringLiteral("<Retorno><protocolo>P-9</protocolo><Status>1</Status><nNFSe>301</nNFSe>"
                                                 "<chaveAcesso>%1</chaveAcesso><dhRecebimento>2025-03-05T10:01:00</dhRecebimento>"
                                                 "<listaMensagens><mensagem><codigo>L000</codigo><mensagem>Aviso &amp; nota</mensagem>"
                                                 "</mensagem></listaMensagens></Retorno>")
                                      .arg(kChave)));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.Link, kChave);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P-9"));
    ASSERT_EQ(r.Alertas.Count(), 1);
    EXPECT_EQ(r.Alertas[0].Descricao, QStringLiteral("Aviso & nota"));
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, QByteArray());
    EXPECT_TRUE(p.contentType.startsWith("text/xml"));
    const Corpo corpo = corpoDe(p);
    // An assertion and not an expectation, since the checks that follow read below this element
    // and would otherwise just repeat the same failure.
    ASSERT_TRUE(corpo.raiz.hasLocalName("NotaFiscalNacionalGerar"));
    EXPECT_EQ(corpo.raiz.namespaceUri(), QStringLiteral("http://www.siltecnologia.com.br/"));
    // The content of "xml" is one text holding a whole document. Reading it joins the CDATA pieces
    // again, and the signature is then verified on that very text, so a split at the wrong place
    // would be caught.
    const QString enviado = textoNo(corpo.raiz, "xml");
    const XmlDocument nota = XmlDocument::parse(enviado);
    EXPECT_TRUE(nota.root().hasLocalName("NFSe"));
    EXPECT_EQ(errosAssinaturas(enviado, 1).toStdString(), std::string());
    EXPECT_EQ(textoNo(nota.root(), "infNFSe/DPS/infDPS/serv/cServ/xDescServ"), QStringLiteral("Troca <de> oleo & filtro ]]> fim"));
    // The text "<ausente>" stands for a path that was not found, so this line proves that the
    // environment tag is left out and not that it holds some value.
    EXPECT_EQ(textoNo(nota.root(), "infNFSe/DPS/infDPS/tpAmb"), QStringLiteral("<ausente>"));

    // refusal: the errors kept, a code without text dropped
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       retornoSil("NotaFiscalNacionalGerar",
                                  QStringLiteral("<Retorno><listaMensagens><mensagem><codigo>E12</codigo><mensagem>CNPJ &lt;inválido&gt;"
                                                 "</mensagem><correcao>Confira</correcao></mensagem><mensagem><codigo>E13</codigo>"
                                                 "</mensagem></listaMensagens></Retorno>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("E12")});
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("CNPJ <inválido>"));
    // an HTML page and an answer without anything are failures
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><body>Erro</body></html>"), 502);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, retornoSil("NotaFiscalNacionalGerar", QStringLiteral("<Retorno/>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});

    // the reply lost: the national query by the DPS's id settles it, nothing sent again
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    // Taken after the failed send, so the equality at the end means that the query added nothing
    // to the services starting with "GerarNFSe". The query itself goes to another service and is a
    // GET with a JSON answer, although this provider issues over SOAP.
    const int envios = pedidosDe(QStringLiteral("GerarNFSe"));
    const QString id = nfse.NotasFiscais().Items(0).NFSe().InfID.ID;
    ASSERT_FALSE(id.isEmpty());
    servidor.responder(QStringLiteral("ConsultarNFSeRps/dps/") + id, Transporte::Json,
                       QStringLiteral(R"({"idDps":"%1","chaveAcesso":"%2"})").arg(id, kChave));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(c.Erros.Count(), 0) << primeiroErro(c);
    EXPECT_EQ(c.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");
    EXPECT_EQ(pedidosDe(QStringLiteral("GerarNFSe")), envios);
    conferirSemSegredos();
}

// The event signed in its "evento" frame (the request's Id ends in "001" whatever its number), the substitution in its
// own operation, the town's answer deciding the cancellation.
TEST_F(GeracoesApi, SilTecnologiaEventoAssinadoEOperacaoPorTipo)
{
    escolherApi("SilTecnologia", "TZUDaNFSeProviderSilTecnologiaAPIPropria");
    // Each pair ties a kind of event to the operation that must carry it. The name serves twice,
    // to build the reply and to check the request, so a cancellation sent through the
    // substitution's operation fails by name.
    for (const auto& [tipo, operacao] : {std::pair{TtpEvento::teCancelamento, "NotaFiscalNacionalCancelar"},
                                         std::pair{TtpEvento::teCancelamentoSubstituicao, "NotaFiscalNacionalSubstituir"}}) {
        SCOPED_TRACE(operacao);
        servidor.responder(QStringLiteral("EnviarEvento"), Transporte::Soap11,
                           retornoSil(operacao, QStringLiteral("<Retorno><protocolo>P-1</protocolo><status>1</status></Retorno>")));
        enviarEvento(tipo);
        const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
        ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
        EXPECT_TRUE(r.SucessoCanc);
        const Corpo corpo = corpoDe(servidor.pedidos().last());
        EXPECT_EQ(corpo.raiz.localName(), QLatin1String(operacao));
        const QString evento = textoNo(corpo.raiz, "xml");
        EXPECT_EQ(errosAssinaturas(evento, 1).toStdString(), std::string());
        const XmlDocument docEvento = XmlDocument::parse(evento);
        const XmlNode inf = docEvento.root().childByLocalName(QStringLiteral("infEvento"));
        // For the substitution this gives "EVT", the key, "105102" and "001". The identifier
        // belongs to the outer infEvento, the element signed here, while the request nested in it
        // is checked below through its chNFSe.
        EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()),
                  QStringLiteral("EVT") + kChave + QString::fromLatin1(tipo == TtpEvento::teCancelamento ? "101101" : "105102")
                      + QStringLiteral("001"));
        EXPECT_EQ(textoNo(inf, "pedRegEvento/infPedReg/chNFSe"), kChave);
    }
    // A second form of refusal: the message and its code stand directly under "Retorno" and not in
    // a listaMensagens. It must still end as a normal error, E50, and must leave SucessoCanc false
    // after the successes of the loop.
    servidor.responder(QStringLiteral("EnviarEvento"), Transporte::Soap11,
                       retornoSil("NotaFiscalNacionalCancelar",
                                  QStringLiteral("<Retorno><MensagemErro>Nota já cancelada</MensagemErro><codigo>E50</codigo></Retorno>")));
    enviarEvento(TtpEvento::teCancelamento);
    EXPECT_EQ(codigos(nfse.WebService().EnviarEvento), QStringList{QStringLiteral("E50")});
    EXPECT_FALSE(nfse.WebService().EnviarEvento.SucessoCanc);
    conferirSemSegredos();
}

// The issuer of an NFS-e read from its INI form is also the note's issuer; the taker's country goes in the national
// address only when the table asks for it.
TEST_F(GeracoesApi, SilTecnologiaEmitenteDoIniEPaisDoTomador)
{
    escolherApi("SilTecnologia", "TZUDaNFSeProviderSilTecnologiaAPIPropria");
    nfse.NotasFiscais().LoadFromIni(QStringLiteral("[IdentificacaoNFSe]\nTipoXML=NFSE\nnNFSe=301\n[Emitente]\nCNPJ=11222333000181\nInscricaoMunicipal=123456\n"
                                                   "RazaoSocial=Oficina Teste\nLogradouro=Rua A\nNumero=10\nBairro=Centro\n"
                                                   "CodigoMunicipio=3106200\nUF=MG\nCEP=30110000\nEmail=a@b.com.br\n"));
    // Guards the index in the next line: with an empty list Count() - 1 would be -1.
    ASSERT_GT(nfse.NotasFiscais().Count(), 0);
    const TDadosPrestador& e = nfse.NotasFiscais().Items(nfse.NotasFiscais().Count() - 1).NFSe().Emitente;
    EXPECT_EQ(e.IdentificacaoPrestador.CpfCnpj, QStringLiteral("11222333000181"));
    EXPECT_EQ(e.RazaoSocial, QStringLiteral("Oficina Teste"));
    EXPECT_EQ(e.Endereco.CodigoMunicipio, QStringLiteral("3106200"));
    EXPECT_EQ(e.Contato.Email, QStringLiteral("a@b.com.br"));

    // Removes the note loaded from the INI text, so that the document generated next comes from
    // the new note and not from the loaded one.
    nfse.NotasFiscais().Clear();
    TNotaFiscal& n = novaNotaNacional(QStringLiteral("57"));
    n.NFSe().Tomador.Endereco.CodigoPais = 1058;
    documento = XmlDocument::parse(n.GerarXML());
    // The helper lists the names of the child elements in order, separated by commas, which checks
    // presence and sequence at once. The country code 1058 is set on the note, yet without the
    // parameter the address holds no cPais. The path starts at infNFSe because this provider
    // writes a whole NFSe, where ISSNet's document starts at the DPS.
    EXPECT_EQ(filhos(documento.root().childByLocalName(QStringLiteral("infNFSe")).childByLocalName(QStringLiteral("DPS"))
                         .childByLocalName(QStringLiteral("infDPS")).childByLocalName(QStringLiteral("toma"))
                         .childByLocalName(QStringLiteral("end")).childByLocalName(QStringLiteral("endNac"))),
              QStringLiteral("cMun,CEP"));
    // The provider is chosen a second time with the extra parameter, so the two halves differ in
    // that setting alone. With it the same 1058 must appear as "BR", and in front of cMun.
    escolherApi("SilTecnologia", "TZUDaNFSeProviderSilTecnologiaAPIPropria", QStringLiteral("|GerarTag:cPais"));
    nfse.NotasFiscais().Clear();
    TNotaFiscal& m = novaNotaNacional(QStringLiteral("57"));
    m.NFSe().Tomador.Endereco.CodigoPais = 1058;
    documento = XmlDocument::parse(m.GerarXML());
    const XmlNode endNac = documento.root().childByLocalName(QStringLiteral("infNFSe")).childByLocalName(QStringLiteral("DPS"))
                               .childByLocalName(QStringLiteral("infDPS")).childByLocalName(QStringLiteral("toma"))
                               .childByLocalName(QStringLiteral("end")).childByLocalName(QStringLiteral("endNac"));
    EXPECT_EQ(filhos(endNac), QStringLiteral("cPais,cMun,CEP"));
    EXPECT_EQ(textoNo(endNac, "cPais"), QStringLiteral("BR"));
}

// ---- Betha ----------------------------------------------------------------------------------------

const QString kBethaDps = QStringLiteral("http://www.betha.com.br/e-nota-dps");
// This text ends with a slash, so an operation name is appended directly to form the SOAPAction.
// The ISSNet tests add the slash themselves, because the national namespace has none at its end.
const QString kBethaServico = QStringLiteral("http://www.betha.com.br/e-nota-dps-service/");

// The DPS under "dps:" signed and valid, sent alone in "dps:RecepcionarDpsEnvio" with the version "1.0", its signature
// holding as it travels; the town's protocol and note read; two DPS refused before anything is sent.
TEST_F(GeracoesApi, BethaDpsComPrefixoAssinadaEmRecepcionarDps)
{
    escolherApi("Betha", "TZUDaNFSeProviderBethaAPIPropria");
    novaNotaNacional(QStringLiteral("57"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       QStringLiteral("<RecepcionarDpsResposta xmlns=\"%1\"><protocolo>P-5</protocolo><status>PROCESSADO</status>"
                                      "<dhRecebimento>2025-03-05T10:01:00</dhRecebimento><emissao><idDps>DPS1</idDps>"
                                      "<chaveAcesso>%2</chaveAcesso><numeroDps>57</numeroDps><serieDps>1</serieDps>"
                                      "<numeroNotaFiscal>301</numeroNotaFiscal></emissao></RecepcionarDpsResposta>")
                           .arg(kBethaDps, kChave));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("P-5"));
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.idNota, kChave);
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, (kBethaServico + QStringLiteral("RecepcionarDps")).toUtf8());
    EXPECT_TRUE(p.contentType.startsWith("text/xml"));
    const Corpo corpo = corpoDe(p);
    ASSERT_TRUE(corpo.raiz.hasLocalName("RecepcionarDpsEnvio"));
    EXPECT_EQ(corpo.raiz.namespaceUri(), kBethaDps);
    const XmlNode dps = corpo.raiz.childByLocalName(QStringLiteral("DPS"));
    // The full name with its prefix is compared here, not just the local name, because the "dps:"
    // form is part of what this provider promises. The version in the next check is "1.0", unlike
    // the "1.01" expected for ISSNet.
    EXPECT_EQ(dps.name(), QStringLiteral("dps:DPS"));
    EXPECT_EQ(dps.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("1.0"));
    // The element is written out on its own, apart from the envelope, and verified in that form. A
    // namespace declared at the wrong level would change the signed content and break the digest,
    // which a check on the note's stored XML could not show.
    const QString viajou = QString::fromUtf8(XmlDocument::elementToXml(dps));
    EXPECT_EQ(errosAssinaturas(viajou, 1).toStdString(), std::string());
    // The schema is checked on the XML the note keeps and not on the element taken from the
    // envelope.
    const QString assinada = nfse.NotasFiscais().Items(0).XmlRps;
    EXPECT_EQ(errosSchema(assinada, QStringLiteral("DPS_v1.01.xsd")).toStdString(), std::string());

    // its schema in the provider's folder of the version, not the national one
    EXPECT_TRUE(nfse.Provider()->GetSchemaPath().endsWith(QStringLiteral("/Betha/1.00/"))) << nfse.Provider()->GetSchemaPath().toStdString();

    // The first note is still in the list, so this one makes two. Betha takes one DPS per call and
    // must refuse with X003, the code Pronim uses for more than fifty, and the request count shows
    // that nothing went out.
    novaNotaNacional(QStringLiteral("58"));
    const qsizetype antes = servidor.pedidos().size();
    nfse.Emitir(QStringLiteral("2"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_EQ(servidor.pedidos().size(), antes);
    conferirSemSegredos();
}

// The town's messages sorted (L000 an alert, any other code an error, a code alone dropped); an HTML page fails;
// the lost reply settled by the national query by DPS (JSON), with one send.
TEST_F(GeracoesApi, BethaMensagensPaginaERespostaPerdida)
{
    escolherApi("Betha", "TZUDaNFSeProviderBethaAPIPropria");
    novaNotaNacional(QStringLiteral("57"));
    // Four messages cover the sorting: L000 becomes an alert, E045 an error, the text without a
    // code an error with an empty code, and E046 without a text vanishes. The expected list is
    // therefore "E045" and an empty string, with one alert beside it.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       QStringLiteral("<RecepcionarDpsResposta xmlns=\"%1\"><listaMensagens><mensagem><codigo>L000</codigo>"
                                      "<mensagem>Aviso</mensagem></mensagem><mensagem><codigo>E045</codigo><mensagem>Alíquota "
                                      "&lt;inválida&gt;</mensagem><correcao>Use 2</correcao></mensagem><mensagem><mensagem>Sem "
                                      "código</mensagem></mensagem><mensagem><codigo>E046</codigo></mensagem></listaMensagens>"
                                      "</RecepcionarDpsResposta>")
                           .arg(kBethaDps));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("E045"), QString()}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("Alíquota <inválida>"));
    ASSERT_EQ(r.Alertas.Count(), 1);

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, QStringLiteral("<html><body>Bad gateway</body></html>"), 502);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.derrubar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const int envios = pedidosDe(QStringLiteral("GerarNFSe"));
    const QString id = nfse.NotasFiscais().Items(0).NFSe().InfID.ID;
    servidor.responder(QStringLiteral("ConsultarNFSeRps/dps/") + id, Transporte::Json,
                       QStringLiteral(R"({"idDps":"%1","chaveAcesso":"%2"})").arg(id, kChave));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(c.Erros.Count(), 0) << primeiroErro(c);
    EXPECT_EQ(c.NumeroNota, QStringLiteral("301"));
    // Shows that the query leaves the SOAP channel: a GET either has no content type or the JSON
    // one, not the "text/xml" that the emission uses.
    EXPECT_TRUE(servidor.pedidos().last().contentType.isEmpty() || servidor.pedidos().last().contentType.startsWith("application/json"));
    EXPECT_EQ(pedidosDe(QStringLiteral("GerarNFSe")), envios);
}

// The status of a DPS by protocol in homologation, the reply whose root is the answer itself; the events under
// "evt:", signed by their "id", the substitution in its own operation.
TEST_F(GeracoesApi, BethaSituacaoPorProtocoloEEventos)
{
    escolherApi("Betha", "TZUDaNFSeProviderBethaAPIPropria");
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       QStringLiteral("<ConsultarStatusDpsEmissaoResposta xmlns=\"%1\"><protocolo>P-5</protocolo>"
                                      "<statusProcessamento>PROCESSADO</statusProcessamento><emissao><numeroNotaFiscal>301"
                                      "</numeroNotaFiscal></emissao></ConsultarStatusDpsEmissaoResposta>")
                           .arg(kBethaDps));
    nfse.ConsultarSituacao(QStringLiteral("P-5"));
    const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
    ASSERT_EQ(s.Erros.Count(), 0) << primeiroErro(s);
    EXPECT_EQ(s.Situacao, QStringLiteral("PROCESSADO"));
    EXPECT_EQ(s.NumeroNota, QStringLiteral("301"));
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, (kBethaServico + QStringLiteral("ConsultarStatusDpsEnvio")).toUtf8());
    const Corpo pedido = corpoDe(p);
    EXPECT_EQ(textoNo(pedido.raiz, "tpAmb"), QStringLiteral("2"));
    EXPECT_EQ(textoNo(pedido.raiz, "tipoIntegracao"), QStringLiteral("EMISSAO"));
    EXPECT_EQ(textoNo(pedido.raiz, "protocolo"), QStringLiteral("P-5"));
    // A well-formed reply with an unknown root has to fail. Without this case a parser that
    // accepts any root would report an empty situation as a result.
    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11, QStringLiteral("<Outra/>"));
    nfse.ConsultarSituacao(QStringLiteral("P-5"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X999")});

    for (const auto& [tipo, operacao] : {std::pair{TtpEvento::teCancelamento, "RecepcionarEventoCancelamentoEnvio"},
                                         std::pair{TtpEvento::teCancelamentoSubstituicao, "RecepcionarEventoSubstituicaoEnvio"}}) {
        SCOPED_TRACE(operacao);
        // This reply has no namespace, unlike the emission's, and is still to be read. The same
        // text answers both kinds of event, so what separates the two rounds is the request: its
        // SOAPAction, its root element and the code inside it.
        servidor.responder(QStringLiteral("EnviarEvento"), Transporte::Soap11,
                           QStringLiteral("<RecepcionarEventoResposta><protocolo>P-6</protocolo><status>OK</status>"
                                          "</RecepcionarEventoResposta>"));
        enviarEvento(tipo);
        const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
        ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
        EXPECT_EQ(r.Protocolo, QStringLiteral("P-6"));
        const PedidoMunicipal e = servidor.pedidos().last();
        EXPECT_EQ(e.soapAction, (kBethaServico + QLatin1String(operacao)).toUtf8());
        const Corpo corpo = corpoDe(e);
        EXPECT_EQ(corpo.raiz.localName(), QLatin1String(operacao));
        const XmlNode evento = corpo.raiz.childByLocalName(QStringLiteral("evento"));
        ASSERT_TRUE(evento);
        EXPECT_EQ(evento.namespaceUri(), kBethaDps);
        // The event is verified as cut out of the envelope, the same way as the DPS above. Its
        // identifier attribute is written in lower case, which is why the signature helper also
        // declares "id" to xmlsec1.
        EXPECT_EQ(errosAssinaturas(QString::fromUtf8(XmlDocument::elementToXml(evento)), 1).toStdString(), std::string());
        const XmlNode inf = evento.childByLocalName(QStringLiteral("infEvento"));
        EXPECT_EQ(textoNo(inf, "pedRegEvento/infPedReg/CNPJAutor"), QStringLiteral("11222333000181"));
        const char* codigo = tipo == TtpEvento::teCancelamento ? "e101101/cMotivo" : "e105102/cMotivo";
        EXPECT_EQ(textoNo(inf.childByLocalName(QStringLiteral("pedRegEvento")).childByLocalName(QStringLiteral("infPedReg")), codigo),
                  tipo == TtpEvento::teCancelamento ? QStringLiteral("1") : QStringLiteral("01"));
    }
    conferirSemSegredos();
}

// ---- ISSNet ---------------------------------------------------------------------------------------

// The signed DPS inside "GerarNfseEnvio" as "<DPS versao="1.01">" (the message declaring the national namespace), its
// signature holding as it travels, the municipal tax code as registered; header and message as markup in the call.
TEST_F(GeracoesApi, IssNetDpsNoGerarNfseEnvioAssinadaComoViajaENotaLida)
{
    escolherApi("ISSNet", "TZUDaNFSeProviderISSNetAPIPropria");
    TNotaFiscal& n = novaNotaNacional(QStringLiteral("57"));
    n.NFSe().Servico.CodigoTributacaoMunicipio = QStringLiteral("01.02");
    // The town's note is built from the DPS kept in the note and not from the request. The handler
    // runs when the call arrives, by which time the signed XML is stored in XmlRps; read at this
    // line it would not exist yet. Capturing this gives access to the component.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, [this](const PedidoMunicipal&) {
        return QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaNfse><CompNfse>%2</CompNfse></ListaNfse></GerarNfseResposta>")
            .arg(kNs, nfseDe(nfse.NotasFiscais().Items(0).XmlRps, QStringLiteral("301")));
    });
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // The verification code comes from nDFSe, the 88 that nfseDe writes, and not from the key as
    // with Pronim.
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("88"));
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, (kNs + QStringLiteral("/GerarNfse")).toUtf8());
    EXPECT_TRUE(p.contentType.startsWith("text/xml"));
    const Corpo corpo = corpoDe(p);
    ASSERT_TRUE(corpo.raiz.hasLocalName("GerarNfse"));
    EXPECT_EQ(corpo.raiz.namespaceUri(), kNs);
    // Finding "cabecalho" as an element proves that the header went out as markup. Had it been
    // escaped or put in CDATA, nfseCabecMsg would hold text and have no child. The same reasoning
    // applies to GerarNfseEnvio below.
    EXPECT_TRUE(corpo.raiz.childByLocalName(QStringLiteral("nfseCabecMsg")).childByLocalName(QStringLiteral("cabecalho")));
    const XmlNode envio = corpo.raiz.childByLocalName(QStringLiteral("nfseDadosMsg")).childByLocalName(QStringLiteral("GerarNfseEnvio"));
    ASSERT_TRUE(envio);
    EXPECT_EQ(envio.namespaceUri(), kNs);
    const XmlNode dps = envio.childByLocalName(QStringLiteral("DPS"));
    EXPECT_EQ(dps.attribute(QStringLiteral("versao")).value_or(QString()), QStringLiteral("1.01"));
    EXPECT_EQ(dps.namespaceUri(), kNs);
    EXPECT_EQ(textoNo(dps, "infDPS/serv/cServ/cTribMun"), QStringLiteral("01.02"));
    // The complete list of children is compared, so an address, name or contact of the issuer that
    // slipped into the DPS would fail the test.
    EXPECT_EQ(filhos(dps.childByLocalName(QStringLiteral("infDPS")).childByLocalName(QStringLiteral("prest"))),
              QStringLiteral("CNPJ,IM,regTrib"));
    // The verification takes the whole message and not the DPS alone, because the DPS gets its
    // namespace from GerarNfseEnvio. That is the form in which the town sees the signed content.
    EXPECT_EQ(errosAssinaturas(QString::fromUtf8(XmlDocument::elementToXml(envio)), 1).toStdString(), std::string());
    conferirSemSegredos();
}

// The town's messages (an alert by "L000", a code alone dropped) and the failures: a reply without its list, an HTML
// page; the lost reply settled by the query by DPS (number, series and the issuer), with one send.
TEST_F(GeracoesApi, IssNetMensagensFalhasEConsultaPorDps)
{
    escolherApi("ISSNet", "TZUDaNFSeProviderISSNetAPIPropria");
    novaNotaNacional(QStringLiteral("57"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       QStringLiteral("<GerarNfseResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10"
                                      "</Codigo><Mensagem>DPS &amp; lote recusados</Mensagem><Correcao>Confira</Correcao>"
                                      "</MensagemRetorno><MensagemRetorno><Codigo>L000</Codigo><Mensagem>Aviso</Mensagem>"
                                      "</MensagemRetorno><MensagemRetorno><Codigo>E11</Codigo></MensagemRetorno>"
                                      "</ListaMensagemRetorno></GerarNfseResposta>")
                           .arg(kNs));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("E10")});
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("DPS & lote recusados"));
    EXPECT_EQ(nfse.WebService().Emite.Alertas.Count(), 1);

    // An empty answer element is well-formed and names no error, but without its list there is
    // nothing to read: X202. The HTML page below is refused earlier, as X999, because it is no
    // SOAP reply.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       QStringLiteral("<GerarNfseResposta xmlns=\"%1\"/>").arg(kNs));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X202")});
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, QStringLiteral("<html><body>Erro 503</body></html>"), 503);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.derrubar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const int envios = pedidosDe(QStringLiteral("GerarNFSe"));
    // Plays the town that did register the DPS although its answer was lost. The reply is again
    // built from the XML the note still holds after the failed send, so the query returns the same
    // DPS that was issued.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, [this](const PedidoMunicipal&) {
        return QStringLiteral("<ConsultarNfseDpsResposta xmlns=\"%1\"><ListaNfse><CompNfse>%2</CompNfse></ListaNfse>"
                              "</ConsultarNfseDpsResposta>")
            .arg(kNs, nfseDe(nfse.NotasFiscais().Items(0).XmlRps, QStringLiteral("301")));
    });
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(c.Erros.Count(), 0) << primeiroErro(c);
    EXPECT_TRUE(c.Sucesso);
    EXPECT_EQ(c.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, (kNs + QStringLiteral("/ConsultarNfseDps")).toUtf8());
    const Corpo cc = corpoDe(p);
    const XmlNode consulta = cc.raiz.childByLocalName(QStringLiteral("nfseDadosMsg")).childByLocalName(QStringLiteral("ConsultarNfseDpsEnvio"));
    // This provider identifies the DPS inside the message, by number, series and issuer, and not
    // in the address. The three checks together make sure that number and series are not swapped
    // on the way.
    EXPECT_EQ(textoNo(consulta, "IdentificacaoDps/NumDPS"), QStringLiteral("57"));
    EXPECT_EQ(textoNo(consulta, "IdentificacaoDps/SerieDPS"), QStringLiteral("1"));
    EXPECT_EQ(textoNo(consulta, "Prestador/CNPJ"), QStringLiteral("11222333000181"));
    EXPECT_EQ(pedidosDe(QStringLiteral("GerarNFSe")), envios);

    // The opposite outcome: the town does not know the DPS. The query must hand on the town's own
    // E92 and not a generic code, since the caller decides from it whether a new send is allowed.
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfseDpsResposta xmlns=\"%1\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E92"
                                      "</Codigo><Mensagem>DPS não encontrada</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                      "</ConsultarNfseDpsResposta>")
                           .arg(kNs));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSeporRps), QStringList{QStringLiteral("E92")});
}

// The cancellation event signed at "infPedReg" in "CancelarNfseEnvio" (its Id the key, the event code and the request
// number); the town's event with its processing time a cancellation, one without it no success.
TEST_F(GeracoesApi, IssNetCancelamentoDecidePeloEventoDaPrefeitura)
{
    escolherApi("ISSNet", "TZUDaNFSeProviderISSNetAPIPropria");
    servidor.responder(QStringLiteral("EnviarEvento"), Transporte::Soap11,
                       QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><Evento><infEvento Id=\"EVT%2\"><nDFe>301</nDFe>"
                                      "<dhProc>2025-03-06T09:01:00-03:00</dhProc></infEvento></Evento></CancelarNfseResposta>")
                           .arg(kNs, kChave + QStringLiteral("101101001")));
    enviarEvento(TtpEvento::teCancelamento);
    const TNFSeEnviarEventoResponse& r = nfse.WebService().EnviarEvento;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_TRUE(r.Sucesso);
    EXPECT_TRUE(r.SucessoCanc);
    EXPECT_EQ(r.Situacao, QStringLiteral("Cancelado"));
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, (kNs + QStringLiteral("/CancelarNfse")).toUtf8());
    const Corpo cc = corpoDe(p);
    const XmlNode envio = cc.raiz.childByLocalName(QStringLiteral("nfseDadosMsg")).childByLocalName(QStringLiteral("CancelarNfseEnvio"));
    ASSERT_TRUE(envio);
    const QString xml = QString::fromUtf8(XmlDocument::elementToXml(envio));
    EXPECT_EQ(errosAssinaturas(xml, 1).toStdString(), std::string());
    const XmlNode inf = envio.childByLocalName(QStringLiteral("pedRegEvento")).childByLocalName(QStringLiteral("infPedReg"));
    // Built as "PRE", the key, the event code 101101 and the request number padded to three
    // digits: enviarEvento sets the number 1, which gives "001".
    EXPECT_EQ(inf.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("PRE") + kChave + QStringLiteral("101101001"));
    EXPECT_EQ(textoNo(inf, "e101101/xMotivo"), QStringLiteral("Erro <grave> & na emissao"));

    // The event is there but empty, without a processing time. That must clear both flags and give
    // X211, even though the call just before succeeded.
    servidor.responder(QStringLiteral("EnviarEvento"), Transporte::Soap11,
                       QStringLiteral("<CancelarNfseResposta xmlns=\"%1\"><Evento><infEvento/></Evento></CancelarNfseResposta>").arg(kNs));
    enviarEvento(TtpEvento::teCancelamento);
    EXPECT_FALSE(nfse.WebService().EnviarEvento.Sucesso);
    EXPECT_FALSE(nfse.WebService().EnviarEvento.SucessoCanc);
    EXPECT_EQ(codigos(nfse.WebService().EnviarEvento), QStringList{QStringLiteral("X211")});
    conferirSemSegredos();
}

// The asynchronous batch "LoteDps" (its Id, version, issuer, count and the signed DPS) answered by its protocol, and
// the batch query by protocol loading the note; a batch reply without protocol nor messages is no success.
TEST_F(GeracoesApi, IssNetLoteAssincronoEConsultaDoLote)
{
    escolherApi("ISSNet", "TZUDaNFSeProviderISSNetAPIPropria");
    novaNotaNacional(QStringLiteral("57"));
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteDpsResposta xmlns=\"%1\"><NumeroLote>12</NumeroLote><DataRecebimento>"
                                      "2025-03-05T10:00:00</DataRecebimento><Protocolo>PROT-1</Protocolo></EnviarLoteDpsResposta>")
                           .arg(kNs));
    // The batch mode goes to the service "Recepcionar" and not to "GerarNFSe". The first argument
    // is the batch number: 12 must return in the request as the Id "Lote_12".
    nfse.Emitir(QStringLiteral("12"), TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.Protocolo, QStringLiteral("PROT-1"));
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, (kNs + QStringLiteral("/RecepcionarLoteDps")).toUtf8());
    const Corpo corpo = corpoDe(p);
    const XmlNode envio = corpo.raiz.childByLocalName(QStringLiteral("nfseDadosMsg")).childByLocalName(QStringLiteral("EnviarLoteDpsEnvio"));
    ASSERT_TRUE(envio);
    const XmlNode lote = envio.childByLocalName(QStringLiteral("LoteDps"));
    EXPECT_EQ(lote.attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("Lote_12"));
    EXPECT_EQ(filhos(lote), QStringLiteral("NumeroLote,Prestador,QuantidadeDps,ListaDps"));
    EXPECT_EQ(textoNo(lote, "QuantidadeDps"), QStringLiteral("1"));
    EXPECT_EQ(textoNo(lote, "Prestador/CNPJ"), QStringLiteral("11222333000181"));
    // One signature is expected in the complete message, the one of the DPS; the batch around it
    // carries none.
    EXPECT_EQ(errosAssinaturas(QString::fromUtf8(XmlDocument::elementToXml(envio)), 1).toStdString(), std::string());

    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, QStringLiteral("<EnviarLoteDpsResposta xmlns=\"%1\"/>").arg(kNs));
    nfse.Emitir(QStringLiteral("13"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // The note is still in the list with its XML from the sends above, and the town's reply
    // returns that DPS as note 301. The query must update this existing entry, which is why item 0
    // is checked afterwards.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, [this](const PedidoMunicipal&) {
        return QStringLiteral("<ConsultarLoteDpsResposta xmlns=\"%1\"><Situacao>4</Situacao><ListaNfse><CompNfse>%2</CompNfse>"
                              "</ListaNfse></ConsultarLoteDpsResposta>")
            .arg(kNs, nfseDe(nfse.NotasFiscais().Items(0).XmlRps, QStringLiteral("301")));
    });
    nfse.ConsultarLoteRps(QStringLiteral("PROT-1"), QStringLiteral("12"));
    const TNFSeConsultaLoteRpsResponse& c = nfse.WebService().ConsultaLoteRps;
    ASSERT_EQ(c.Erros.Count(), 0) << primeiroErro(c);
    EXPECT_EQ(c.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(c.Situacao, QStringLiteral("4"));
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    const Corpo consulta = corpoDe(servidor.pedidos().last());
    EXPECT_EQ(textoNo(consulta.raiz, "nfseDadosMsg/ConsultarLoteDpsEnvio/Protocolo"), QStringLiteral("PROT-1"));
    // The batch has a situation but no list yet. The answer is X202 and not a success without
    // notes.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       QStringLiteral("<ConsultarLoteDpsResposta xmlns=\"%1\"><Situacao>2</Situacao></ConsultarLoteDpsResposta>").arg(kNs));
    nfse.ConsultarLoteRps(QStringLiteral("PROT-1"), QStringLiteral("12"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLoteRps), QStringList{QStringLiteral("X202")});
}

// ISSNet's DPS names the works and the event by their addresses only (no works code, no event identifier), the
// issuer by its document, registration and regime.
TEST_F(GeracoesApi, IssNetObraEEventoPeloEndereco)
{
    escolherApi("ISSNet", "TZUDaNFSeProviderISSNetAPIPropria");
    TNotaFiscal& n = novaNotaNacional(QStringLiteral("57"));
    TEndereco e;
    e.CEP = QStringLiteral("30110000");
    e.Endereco = QStringLiteral("Rua B");
    e.Numero = QStringLiteral("5");
    e.Bairro = QStringLiteral("Centro");
    // Works code, property registration and address are all filled, so that leaving the code out
    // is a choice of the provider and not a lack of data. The event below does the same with its
    // identifier "EVT-3".
    n.NFSe().ConstrucaoCivil.CodigoObra = QStringLiteral("OBRA-1");
    n.NFSe().ConstrucaoCivil.inscImobFisc = QStringLiteral("IMOB-9");
    n.NFSe().ConstrucaoCivil.Endereco = e;
    n.NFSe().Servico.Evento.xNome = QStringLiteral("Feira");
    n.NFSe().Servico.Evento.dtIni = n.NFSe().Servico.Evento.dtFim = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    n.NFSe().Servico.Evento.idAtvEvt = QStringLiteral("EVT-3");
    n.NFSe().Servico.Evento.Endereco = e;
    // The nodes taken from this document are read before the next assignment to documento replaces
    // it. Keep that order when adding checks on the works or the event.
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode serv = documento.root().childByLocalName(QStringLiteral("infDPS")).childByLocalName(QStringLiteral("serv"));
    EXPECT_EQ(filhos(serv.childByLocalName(QStringLiteral("obra"))), QStringLiteral("inscImobFisc,end"));
    EXPECT_EQ(textoNo(serv, "obra/end/CEP"), QStringLiteral("30110000"));
    EXPECT_EQ(filhos(serv.childByLocalName(QStringLiteral("atvEvento"))), QStringLiteral("xNome,dtIni,dtFim,end"));

    // the IBS/CBS property by its address, its CIB left out
    n.NFSe().IBSCBS.imovel.cCIB = QStringLiteral("12345678");
    n.NFSe().IBSCBS.imovel.inscImobFisc = QStringLiteral("IMOB-9");
    n.NFSe().IBSCBS.imovel.ender.CEP = QStringLiteral("30110000");
    n.NFSe().IBSCBS.imovel.ender.xLgr = QStringLiteral("Rua B");
    n.NFSe().IBSCBS.imovel.ender.nro = QStringLiteral("5");
    n.NFSe().IBSCBS.imovel.ender.xBairro = QStringLiteral("Centro");
    documento = XmlDocument::parse(n.GerarXML());
    const XmlNode imovel = documento.root().childByLocalName(QStringLiteral("infDPS")).childByLocalName(QStringLiteral("IBSCBS"))
                               .childByLocalName(QStringLiteral("imovel"));
    EXPECT_EQ(filhos(imovel), QStringLiteral("inscImobFisc,end"));
    // With the address gone, the property group must disappear as a whole, although cCIB and
    // inscImobFisc are still filled: for this provider the address decides whether it is written.
    n.NFSe().IBSCBS.imovel.ender = {};
    documento = XmlDocument::parse(n.GerarXML());
    EXPECT_FALSE(documento.root().childByLocalName(QStringLiteral("infDPS")).childByLocalName(QStringLiteral("IBSCBS"))
                     .childByLocalName(QStringLiteral("imovel")));
}

// The range query (the final number only when it differs) and the taken-service query (the issuer as "Consulente",
// the notes straight under the root read); a range reply without its list is X202, a second note without its DPS
// data X203 after the first is kept.
TEST_F(GeracoesApi, IssNetConsultasPorFaixaEServicoTomado)
{
    escolherApi("ISSNet", "TZUDaNFSeProviderISSNetAPIPropria");
    // The DPS is reduced to its series and number, enough for the summary entry to show 57 as
    // NumeroRps. It is formatted with its namespace first and then wrapped in note 301.
    const QString nota = nfseDe(QStringLiteral("<DPS xmlns=\"%1\" versao=\"1.01\"><infDPS Id=\"D1\"><serie>1</serie><nDPS>57</nDPS>"
                                               "</infDPS></DPS>").arg(kNs),
                                QStringLiteral("301"));
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfsePorFaixaResposta xmlns=\"%1\"><ListaNfse><CompNfse>%2</CompNfse></ListaNfse>"
                                      "</ConsultarNfsePorFaixaResposta>").arg(kNs, nota));
    // First and last number are equal, so Faixa must hold NumeroNfseInicial and nothing else.
    nfse.ConsultarNFSePorFaixa(QStringLiteral("301"), QStringLiteral("301"));
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos[0].NumeroRps, QStringLiteral("57"));
    PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, (kNs + QStringLiteral("/ConsultarNfsePorFaixa")).toUtf8());
    Corpo c = corpoDe(p);
    const XmlNode faixa = c.raiz.childByLocalName(QStringLiteral("nfseDadosMsg")).childByLocalName(QStringLiteral("ConsultarNfseFaixaEnvio"));
    EXPECT_EQ(filhos(faixa), QStringLiteral("Prestador,Faixa,Pagina"));
    EXPECT_EQ(filhos(faixa.childByLocalName(QStringLiteral("Faixa"))), QStringLiteral("NumeroNfseInicial"));

    // The same note as above, but directly under the root and without ListaNfse. The range query
    // must refuse this with X202, while the query for services taken further down accepts exactly
    // this shape.
    servidor.responder(QStringLiteral("ConsultarNFSePorFaixa"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfsePorFaixaResposta xmlns=\"%1\"><CompNfse>%2</CompNfse></ConsultarNfsePorFaixaResposta>")
                           .arg(kNs, nota));
    nfse.ConsultarNFSePorFaixa(QStringLiteral("301"), QStringLiteral("305"));
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X202")});

    // The second note has a number but an empty DPS element. The reader reports X203 for it and
    // keeps what it had read before, so one summary entry remains beside the error.
    const QString semDados = QStringLiteral("<NFSe xmlns=\"%1\"><infNFSe Id=\"NFS2\"><nNFSe>302</nNFSe><DPS/></infNFSe></NFSe>").arg(kNs);
    servidor.responder(QStringLiteral("ConsultarNFSeServicoTomado"), Transporte::Soap11,
                       QStringLiteral("<ConsultarNfseServicoTomadoResposta xmlns=\"%1\"><CompNfse>%2</CompNfse><CompNfse>%3</CompNfse>"
                                      "</ConsultarNfseServicoTomadoResposta>").arg(kNs, nota, semDados));
    // The period is asked for by issue date, which makes the element PeriodoEmissao; its last day,
    // 31 March, goes out as the plain date "2025-03-31" without a time.
    nfse.ConsultarNFSeServicoTomadoPorPeriodo(QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(0, 0)), 1,
                                              TtpPeriodo::tpEmissao);
    const TNFSeConsultaNFSeResponse& t = nfse.WebService().ConsultaNFSe;
    EXPECT_EQ(codigos(t), QStringList{QStringLiteral("X203")});
    EXPECT_EQ(t.Resumos.Count(), 1);
    p = servidor.pedidos().last();
    c = corpoDe(p);
    const XmlNode tomado = c.raiz.childByLocalName(QStringLiteral("nfseDadosMsg")).childByLocalName(QStringLiteral("ConsultarNfseServicoTomadoEnvio"));
    EXPECT_EQ(filhos(tomado), QStringLiteral("Consulente,PeriodoEmissao,Pagina"));
    EXPECT_EQ(textoNo(tomado, "PeriodoEmissao/DataFinal"), QStringLiteral("2025-03-31"));
}

// The link query by the note's number ("ConsultarUrlNfseEnvio", the issuer and the page), its links read with the
// note's and the DPS's numbers; an entry without its note reported, the others read; an RPS alone is refused.
TEST_F(GeracoesApi, IssNetConsultaDeLinks)
{
    escolherApi("ISSNet", "TZUDaNFSeProviderISSNetAPIPropria");
    // The incomplete entry comes first on purpose: if reading stopped at it, the link of note 301
    // would be lost. It has to become one alert, and the link and the DPS number must come from
    // the second entry.
    servidor.responder(QStringLiteral("ConsultarLinkNFSe"), Transporte::Soap11,
                       QStringLiteral("<ConsultarUrlNfseResposta xmlns=\"%1\"><ListaLinks><Links><UrlVisualizacaoNfse>https://x/v"
                                      "</UrlVisualizacaoNfse></Links><Links><IdentificacaoNfse><nDFSe>301</nDFSe></IdentificacaoNfse>"
                                      "<IdentificacaoDps><NumDPS>57</NumDPS><SerieDPS>1</SerieDPS></IdentificacaoDps>"
                                      "<UrlVisualizacaoNfse>https://x/n?a=1&amp;b=2</UrlVisualizacaoNfse></Links></ListaLinks>"
                                      "</ConsultarUrlNfseResposta>").arg(kNs));
    TInfConsultaLinkNFSe q;
    q.NumeroNFSe = QStringLiteral("301");
    q.Pagina = 1;
    nfse.ConsultarLinkNFSe(q);
    const TNFSeConsultaLinkNFSeResponse& r = nfse.WebService().ConsultaLinkNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    // The ampersand is escaped in the reply and has to be a plain one in the link, or the second
    // parameter of the address would not work.
    EXPECT_EQ(r.Link, QStringLiteral("https://x/n?a=1&b=2"));
    EXPECT_EQ(r.NumeroRps, QStringLiteral("57"));
    EXPECT_EQ(r.Alertas.Count(), 1);
    const PedidoMunicipal p = servidor.pedidos().last();
    EXPECT_EQ(p.soapAction, (kNs + QStringLiteral("/ConsultarUrlNfse")).toUtf8());
    const Corpo c = corpoDe(p);
    EXPECT_EQ(filhos(c.raiz.childByLocalName(QStringLiteral("nfseDadosMsg")).childByLocalName(QStringLiteral("ConsultarUrlNfseEnvio"))),
              QStringLiteral("Prestador,NumeroNfse,Pagina"));

    const qsizetype antes = servidor.pedidos().size();
    // A query with just number, series and type of the RPS, without a note number, is refused with
    // X108. The unchanged request count shows that the refusal happens before anything is sent.
    TInfConsultaLinkNFSe soRps;
    soRps.NumeroRps = 57;
    soRps.SerieRps = QStringLiteral("1");
    soRps.TipoRps = QStringLiteral("1");
    soRps.Pagina = 1;
    nfse.ConsultarLinkNFSe(soRps);
    EXPECT_EQ(codigos(nfse.WebService().ConsultaLinkNFSe), QStringList{QStringLiteral("X108")});
    EXPECT_EQ(servidor.pedidos().size(), antes);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
