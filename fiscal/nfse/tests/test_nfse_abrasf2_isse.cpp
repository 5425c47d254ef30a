// ISSe, ISSJoinville, RLZ, NEAInformatica, NotaInteligente, Prodata and PublicSoft, each through the component
// against the local municipal server answering as its service does: the request on the wire against its
// golden, the replies read, a refusal, a page of the web server, a reply lost after the town recorded the
// RPS, the signatures checked by xmlsec1 and the saved files free of the issuer's secrets.
#include "fiscal/nfse/tests/Abrasf2Grupo2Teste.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "platform/xml/XmlDocument.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>

#include <map>
#include <string>

#include <gtest/gtest.h>

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The standard call's body under "ser:" (Prodata): %1 the message, %2 the header.
const char* corpoPadraoSer(const char* operacao)
{
    // The cache is static because callers keep only the const char* inside a Chamada. A std::map
    // never moves its nodes and a filled string is not changed again, so pointers handed out
    // earlier stay valid when later operations are added.
    static std::map<std::string, std::string> corpos;
    std::string& c = corpos[operacao];
    // An empty entry means the operation is asked for the first time. The key is the text of the
    // name, not its address, so two literals with the same letters share one body.
    if (c.empty())
        c = corpoPadrao(operacao, "ser").toStdString();
    return c.c_str();
}

// The document with the letters written as themselves (a town whose client does not read HTML names).
QString semLetrasHtml(QString documento)
{
    // XML without a DTD knows only the five predefined entities, so a reply placed in the SOAP
    // body as markup cannot hold names such as &atilde;. These four are the ones replaced; a
    // fixture reply that uses another HTML name needs a new pair here. The XML escapes such as
    // &amp; must stay, or the reply would stop being well formed.
    for (const auto& [e, c] : {std::pair{"&atilde;", "ã"}, {"&ccedil;", "ç"}, {"&aacute;", "á"}, {"&uacute;", "ú"}})
        documento.replace(QLatin1String(e), QString::fromUtf8(c));
    return documento;
}

// Adds to the common city fixture a ready cancellation and a way to look at the declaration of an
// RPS without sending it. The towns with several tests derive their own fixture from it; the
// others use it directly and describe the town in a local Cidade.
class Cidade2b : public CidadeTeste {
protected:
    // Cancels NFS-e 301, the number the prepared replies give to an issued note. The reason text
    // holds "&" and "<", which would break a request that wrote it without escaping. The outcome
    // is read afterwards in WebService().CancelaNFSe.
    void cancelarNota()
    {
        TInfCancelamento c;
        c.NumeroNFSe = QStringLiteral("301");
        c.CodCancelamento = QStringLiteral("2");
        c.MotCancelamento = QStringLiteral("Emitida em dobro & <errada>");
        c.CodMunicipio = kMunicipio;
        nfse.CancelarNFSe(c);
    }
    // Builds the XML of the RPS again on each call, so changes made to the note since the last
    // call are seen. The parsed document goes into the fixture's documento and not into a local,
    // so it still exists while the caller reads the returned node. The next call replaces it: read
    // one node fully before asking for another.
    XmlNode declaracaoDoRps(TNotaFiscal& n)
    {
        n.GerarXML();
        documento = XmlDocument::parse(n.XmlRps);
        return documento.root().childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    }
};

// ---- ISSe --------------------------------------------------------------------------------------------------

class ISSe : public Cidade2b {
protected:
    // The description has to be complete before escolher(), which puts it into effect. Both SOAP
    // actions are configured, but the expected envelope names only the homologation one, the
    // environment the tests start in; a production test must change its expectation itself.
    void SetUp() override
    {
        cidade.nome = "ISSe";
        cidade.provedor = "ISSe";
        cidade.extra = QStringLiteral("Versao=2.01\nHomSoapAction=urn:isse:hom\nProSoapAction=urn:isse:pro");
        cidade.envelope = {QStringLiteral("xmlns:ws=\"urn:isse:hom\"")};
        cidade.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
        escolher(cidade);
    }
    // The town's answer: the reply in a CDATA section under "return".
    static QString resposta(const char* operacao, const QString& documento)
    {
        // The two values go in by a single arg() call, which replaces both in one pass, so a "%1"
        // inside the document would not be taken as a placeholder. The CDATA section holds as long
        // as the document itself has no "]]>".
        return QStringLiteral("<ns1:%1Response xmlns:ns1=\"urn:isse:hom\"><return><![CDATA[%2]]></return></ns1:%1Response>")
            .arg(QLatin1String(operacao), documento);
    }
    // Serves twice: as the configuration given to escolher() and as the expectation the checks
    // compare the request with.
    Cidade cidade;
};

// The sending calls in CDATA, the queries and the cancellation escaped, all in "xml" under "ws:" bound to the
// town's SOAP action, which with "#" and the operation is the SOAPAction.
TEST_F(ISSe, EmissaoConsultaPorRpsECancelamento)
{
    // typeid on the dereferenced pointer gives the class of the object behind it, and name()
    // returns a text that depends on the compiler. The class name is therefore searched for inside
    // it rather than compared. Version 2.01 has to lead to the class ending in 201.
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderISSe201")), -1);
    novaNota(QStringLiteral("7"));
    // The name of the service at the test server, RecepcionarSincrono, and that of the SOAP
    // operation, EnviarLoteRpsSincrono, differ. The first finds the request and the reply at the
    // server, the second appears in the envelope and in the SOAPAction.
    const TNFSeEmiteResponse& e =
        EmitidaPelaCidade(*this, "RecepcionarSincrono", resposta("EnviarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    ASSERT_EQ(e.Erros.Count(), 0);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The expected action is the configured value, "#" and the operation: "urn:isse:hom" gives
    // "urn:isse:hom#EnviarLoteRpsSincrono". In the body, %1 is where the message goes.
    Chamada lote{"RecepcionarSincrono", "urn:isse:hom#EnviarLoteRpsSincrono",
                 "<ws:EnviarLoteRpsSincrono><xml>%1</xml></ws:EnviarLoteRpsSincrono>"};
    // Set on this call alone, since the cancellation and the query further down keep the default
    // form.
    lote.forma = soap::Forma::CData;
    conferirPedido(cidade, lote, e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_FALSE(bool(documento.root().childByLocalName(QStringLiteral("LoteRps")).childByLocalName(QStringLiteral("ListaRps"))
                          .childByLocalName(QStringLiteral("Rps")).childByLocalName(QStringLiteral("Signature"))))
        << "only the batch is signed";
    // Looks at the raw bytes because a parser returns the same text for a CDATA section and for
    // escaped markup; only the unparsed body tells the two apart.
    EXPECT_TRUE(QString::fromUtf8(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last().corpo)
                    .contains(QLatin1String("<xml><![CDATA[")));
    conferirRpsSalvo(cidade);

    // Takes, in order, the cancellation, the call and the reply expected for it, the sending
    // service whose answer is to be lost, and then the call and the reply of the query by RPS that
    // settles the loss.
    CancelamentoERespostaPerdida(
        *this, cidade,
        [] {
            // The lambda is called on the spot, so that the cancellation can be filled field by
            // field and still be passed as one argument.
            TInfCancelamento c;
            c.NumeroNFSe = QStringLiteral("301");
            c.CodCancelamento = QStringLiteral("2");
            c.CodMunicipio = kMunicipio;
            return c;
        }(),
        {"CancelarNFSe", "urn:isse:hom#CancelarNfse", "<ws:CancelarNfse><xml>%1</xml></ws:CancelarNfse>"},
        resposta("CancelarNfse", cancelada()), "RecepcionarSincrono",
        {"ConsultarNFSeRps", "urn:isse:hom#ConsultarNfseRps", "<ws:ConsultarNfseRps><xml>%1</xml></ws:ConsultarNfseRps>"},
        resposta("ConsultarNfseRps", comNota("ConsultarNfseRpsResposta")));
}

// The single RPS also in CDATA; in production the production SOAP action names the namespace and the action.
TEST_F(ISSe, GerarNfseEProducao)
{
    // The environment changes after SetUp has chosen the town and before anything is sent, so the
    // provider has to pick the production settings when it builds the request.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    novaNota(QStringLiteral("7"));
    // resposta() still binds ns1 to the homologation namespace here. The note is expected to be
    // read all the same, so reading the reply must not depend on the wrapper's namespace.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("GerarNfse", comNota("GerarNfseResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // A copy, so that only this expectation moves to the production namespace and the fixture's
    // own description stays as SetUp left it.
    Cidade producao = cidade;
    producao.envelope = {QStringLiteral("xmlns:ws=\"urn:isse:pro\"")};
    Chamada gerar{"GerarNFSe", "urn:isse:pro#GerarNfse", "<ws:GerarNfse><xml>%1</xml></ws:GerarNfse>"};
    gerar.forma = soap::Forma::CData;
    conferirPedido(producao, gerar, e.ArquivoEnvio);
    // The signature sits at the third level here: the message, its Rps, and the Signature beside
    // the declaration. With no DTD xmlsec1 cannot know which attribute is an identifier, so
    // --id-attr names Id of InfDeclaracaoPrestacaoServico; without it the signature's "#..."
    // reference would not resolve. An empty text means there were no errors.
    EXPECT_EQ(errosAssinatura(e.ArquivoEnvio, QStringLiteral("/*/*/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id %1:InfDeclaracaoPrestacaoServico").arg(kNs)})
                  .toStdString(),
              std::string());
}

// The same note goes out three times, and the answers get poorer each time: a refusal with its
// message, a page that is no SOAP, and a SOAP reply with nothing in it. Each has to end as a
// failure with at least one error, so the user is not left with a silent result.
TEST_F(ISSe, RecusaPaginaHtmlERespostaVazia)
{
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("EnviarLoteRpsSincrono", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    // Sent as a plain page with status 502, as a proxy in front of the service would answer. Only
    // the failure and the presence of an error are checked, not the wording.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>502 Proxy</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // The envelope and the response element are in order, and only the content of "return" is
    // empty. This is the case where a provider that looks just at the HTTP status would take the
    // sending as done.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       QStringLiteral("<ns1:EnviarLoteRpsSincronoResponse xmlns:ns1=\"urn:isse:hom\"><return/>"
                                      "</ns1:EnviarLoteRpsSincronoResponse>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    // Comes last so that the files saved by all three sendings are looked at.
    conferirSemSegredos();
}

// The declaration ends with the IBS/CBS group when any of its five values is there, and only then; the
// NFS-e's group beside InfNfse is read.
TEST_F(ISSe, GrupoIbsCbs)
{
    // A reference, because the cases below change this same note and have its XML built again
    // after each change.
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // The starting point: with no value set the group must be absent. Without this check the cases
    // below would also pass for a provider that writes the group every time.
    EXPECT_FALSE(filhos(declaracaoDoRps(n)).contains(QLatin1String("IBSCBS"))) << n.XmlRps.toStdString();

    // Each case sets one value alone and names it for SCOPED_TRACE, so a failure says which of the
    // five conditions is not recognised.
    struct Caso {
        const char* nome;
        std::function<void(TIBSCBSDPS&)> preencher;
    } casos[] = {
        {"destinatário", [](TIBSCBSDPS& i) { i.dest.xNome = QStringLiteral("Fulano"); }},
        {"CIB", [](TIBSCBSDPS& i) { i.imovel.cCIB = QStringLiteral("1234"); }},
        {"CEP do imóvel", [](TIBSCBSDPS& i) { i.imovel.ender.CEP = QStringLiteral("30110000"); }},
        {"código postal exterior", [](TIBSCBSDPS& i) { i.imovel.ender.endExt.cEndPost = QStringLiteral("10001"); }},
        {"só o CST", [](TIBSCBSDPS& i) { i.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Resets the group before each case. Otherwise the recipient's name set by the first case
        // would remain and keep the group present for the other four, whatever their own value
        // did.
        n.NFSe().IBSCBS = TIBSCBSDPS{};
        c.preencher(n.NFSe().IBSCBS);
        // filhos() lists the children's names joined by commas. The comma in ",IBSCBS" makes the
        // match cover a whole name, and endsWith() also proves the position: the group is the last
        // child of the declaration.
        EXPECT_TRUE(filhos(declaracaoDoRps(n)).endsWith(QLatin1String(",IBSCBS"))) << n.XmlRps.toStdString();
    }

    QString nota = comNota("ConsultarNfseRpsResposta");
    // Puts the group after the closing tag of InfNfse, which makes it a sibling of that element
    // and not a child. The place matters, as a reader that searches only inside InfNfse would
    // leave both fields empty.
    nota.replace(QStringLiteral("</InfNfse>"),
                 QStringLiteral("</InfNfse><IBSCBS><cLocalidadeIncid>3106200</cLocalidadeIncid>"
                                "<xLocalidadeIncid>Belo Horizonte</xLocalidadeIncid></IBSCBS>"));
    // Drops the note used for the cases above, so that Items(0) below is the one added for the
    // query. The reference n is not used from here on.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("ConsultarNFSeRps"), Transporte::Soap11, resposta("ConsultarNfseRps", nota));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    // The code is compared as a number and the name as text: the town's 3106200 has to arrive
    // converted, not merely copied.
    EXPECT_EQ(lida.infNFSe.IBSCBS.cLocalidadeIncid, 3106200);
    EXPECT_EQ(lida.infNFSe.IBSCBS.xLocalidadeIncid, QStringLiteral("Belo Horizonte"));
}

// ---- ISSJoinville ------------------------------------------------------------------------------------------

constexpr const char* kJoinvilleHom = "https://joinville.exemplo/hom/";

// Describes a town whose messages travel without an operation around them. The helpers build the
// replies of the batch query piece by piece: nota() one NFS-e, lote() the list around them.
class ISSJoinville : public Cidade2b {
protected:
    void SetUp() override
    {
        cidade.nome = "ISSJoinville";
        cidade.provedor = "ISSJoinville";
        // Each environment has two namespaces. The address, from NameSpace, goes into the envelope
        // and the SOAPAction, while the "urn:" value, from XMLNameSpace, belongs to the message.
        // They are kept different here so that a mix-up of the two shows.
        cidade.extra = QStringLiteral("Versao=2.04\nHomNameSpace=https://joinville.exemplo/hom/"
                                      "\nProNameSpace=https://joinville.exemplo/pro/"
                                      "\nHomXMLNameSpace=urn:joinville:hom\nProXMLNameSpace=urn:joinville:pro");
        cidade.envelope = {QStringLiteral("xmlns=\"%1\"").arg(QLatin1String(kJoinvilleHom))};
        // The message is part of the envelope's markup, neither escaped nor in CDATA. That is also
        // why replies to this town cannot contain HTML letter names.
        cidade.forma = soap::Forma::Marcacao;
        cidade.assinados = {QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")};
        escolher(cidade);
    }
    static Chamada chamada(const char* servico, const char* acao)
    {
        // The template is the bare message: no operation element surrounds it, so what is expected
        // in the SOAP body is exactly the message sent.
        return {servico, acao, "%1"};
    }
    // A batch query's reply: its situation, then the list of the NFS-e given (RPS number in InfNfse).
    static QString lote(const QString& situacao, const QString& lista)
    {
        // An empty situation leaves the element out altogether instead of writing an empty one.
        // For example, lote("2", {}) gives Situacao 2 followed by an empty ListaNfse.
        return QStringLiteral("<ConsultarLoteRpsResposta xmlns=\"urn:joinville:hom\">%1<ListaNfse>%2</ListaNfse>"
                              "</ConsultarLoteRpsResposta>")
            .arg(situacao.isEmpty() ? QString() : QStringLiteral("<Situacao>%1</Situacao>").arg(situacao), lista);
    }
    static QString nota(const char* numero, const char* rps)
    {
        // The number is used twice: nota("301", "7") yields number 301 with verification code
        // J-301, for RPS 7.
        return QStringLiteral("<CompNfse><Nfse><InfNfse><Numero>%1</Numero><CodigoVerificacao>J-%1</CodigoVerificacao>"
                              "<NumeroRps>%2</NumeroRps><DataEmissao>2025-03-05T10:01:00</DataEmissao></InfNfse></Nfse>"
                              "</CompNfse>")
            .arg(QLatin1String(numero), QLatin1String(rps));
    }
    void consultarLote()
    {
        // Asks for the batch "9", the number used by the sendings of this fixture. The result is
        // left in WebService().ConsultaLoteRps, which is refilled by each call.
        nfse.ConsultarLoteRps(QStringLiteral("55"), QStringLiteral("9"));
    }
    Cidade cidade;
};

// The batch as the whole SOAP body, each RPS signed; the envelope's default namespace and the action the
// service address of the environment; the messages in the municipality's namespace.
TEST_F(ISSJoinville, LoteConsultaPorRpsECancelamento)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderISSJoinville204")),
              -1);
    novaNota(QStringLiteral("7"));
    // The batch is asynchronous: the town returns a receipt with the protocol and no NFS-e, so the
    // test looks at Protocolo and not at the number of a note.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsResposta xmlns=\"urn:joinville:hom\"><NumeroLote>9</NumeroLote>"
                                      "<DataRecebimento>2025-03-05T10:00:00</DataRecebimento><Protocolo>PRT-55</Protocolo>"
                                      "</EnviarLoteRpsResposta>"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("PRT-55"));
    conferirPedido(cidade, chamada("Recepcionar", "https://joinville.exemplo/hom/EnviarLoteRpsEnvio"), e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    // The message must carry its own namespace. If it lacked one it would fall into the envelope's
    // default namespace, since it is placed there as markup.
    EXPECT_EQ(documento.root().namespaceUri(), QStringLiteral("urn:joinville:hom"));
    const XmlNode lote = documento.root().childByLocalName(QStringLiteral("LoteRps"));
    // The next checks fix the element names and places peculiar to this layout: Prestador directly
    // under LoteRps, the signature inside each Rps, and the customer in TomadorServico.
    EXPECT_TRUE(bool(lote.childByLocalName(QStringLiteral("Prestador"))));
    const XmlNode rps = lote.childByLocalName(QStringLiteral("ListaRps")).childByLocalName(QStringLiteral("Rps"));
    EXPECT_TRUE(bool(rps.childByLocalName(QStringLiteral("Signature")))) << e.ArquivoEnvio.toStdString();
    const XmlNode inf = rps.childByLocalName(QStringLiteral("InfDeclaracaoPrestacaoServico"));
    EXPECT_TRUE(bool(inf.childByLocalName(QStringLiteral("TomadorServico"))));
    EXPECT_EQ(textoNo(inf, "Servico/ItemListaServico"), QStringLiteral("1.01"));
    // The rate is a percentage with two decimals: 5.00 stands for five per cent, not 0.05.
    EXPECT_EQ(textoNo(inf, "Servico/Valores/Aliquota"), QStringLiteral("5.00"));
    EXPECT_TRUE(inf.childByLocalName(QStringLiteral("Rps")).attribute(QStringLiteral("Id")).has_value());
    conferirRpsSalvo(cidade);

    // The cancellation reply is given without a wrapper, in the same way as this town's requests.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, cancelada());
    cancelarNota();
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    conferirPedido(cidade, chamada("CancelarNFSe", "https://joinville.exemplo/hom/CancelarNfseEnvio"),
                   nfse.WebService().CancelaNFSe.ArquivoEnvio);
    conferirAssinaturas(cidade, nfse.WebService().CancelaNFSe.ArquivoEnvio);

    // the town recorded the batch and its answer was lost: the query by RPS settles it
    RespostaPerdida(*this, "Recepcionar", semLetrasHtml(comNota("ConsultarNfseRpsResposta")));
    // The reply lost was that of Recepcionar; the query made afterwards left its request in
    // ConsultaNFSeporRps, and that is the request compared here. The letters of its answer were
    // written out beforehand because the document stands in the body as markup.
    conferirPedido(cidade, chamada("ConsultarNFSeRps", "https://joinville.exemplo/hom/ConsultarNfseRpsEnvio"),
                   nfse.WebService().ConsultaNFSeporRps.ArquivoEnvio);
    conferirSemSegredos();

    // only the batch services: the synchronous batch and the range query are not offered
    EXPECT_FALSE(nfse.Provider()->ConfigGeral().ServicosDisponibilizados.EnviarLoteSincrono);
    // These flags tell the core which calls it may make, so a flag wrongly on would have it try a
    // service the town lacks.
    EXPECT_FALSE(nfse.Provider()->ConfigGeral().ServicosDisponibilizados.ConsultarFaixaNfse);
}

// The batch query: the batch's own message list, the RPS number of each NFS-e in InfNfse, the situation "4"
// once one is read; an NFS-e that cannot be read is reported and the others still read.
TEST_F(ISSJoinville, ConsultaDoLote)
{
    // Both notes are loaded before the query, because each NFS-e of the reply is to go to the note
    // with its RPS number: 301 to RPS 7 and 302 to RPS 8, with no third note created.
    novaNota(QStringLiteral("7"));
    novaNota(QStringLiteral("8"));
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       lote(QStringLiteral("4"), nota("301", "7") + nota("302", "8")));
    consultarLote();
    // A reference to the component's own response object. Each later consultarLote() refills it,
    // so the checks further down read r again without fetching it.
    const TNFSeConsultaLoteRpsResponse& r = nfse.WebService().ConsultaLoteRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.Situacao, QStringLiteral("4"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("302"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarLote")).last().soapAction,
              "https://joinville.exemplo/hom/ConsultarLoteRpsEnvio");

    // the list without NFS-e: X203, the situation as the town gave it
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, lote(QStringLiteral("2"), {}));
    consultarLote();
    // The whole list of codes is compared, so an extra error would fail the test as much as an
    // absent one.
    EXPECT_EQ(codigos(r), QStringList{QStringLiteral("X203")});
    EXPECT_EQ(r.Situacao, QStringLiteral("2"));

    // no situation, the batch's messages and no list
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       QStringLiteral("<ConsultarLoteRpsResposta><ListaMensagemRetornoLote><MensagemRetornoLote>"
                                      "<Codigo>L10</Codigo><Mensagem>Lote em processamento</Mensagem>"
                                      "</MensagemRetornoLote></ListaMensagemRetornoLote></ConsultarLoteRpsResposta>"));
    consultarLote();
    // The order is part of the expectation: first the town's own message, L10, then X202, the
    // component's error for the reply without a list.
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("L10"), QStringLiteral("X202")}));
    // The previous query left "2" here. An empty value shows that the response is cleared before
    // each query and does not carry over an older situation.
    EXPECT_TRUE(r.Situacao.isEmpty());
    EXPECT_FALSE(r.Sucesso);

    // the first NFS-e without InfNfse: reported, the second still read
    nfse.NotasFiscais().Clear();
    // Only RPS 8 is loaded, so the single note at the end must be the one filled by the second
    // NFS-e, and the unreadable first entry must not have added a note.
    novaNota(QStringLiteral("8"));
    // The first entry has an empty Nfse. It costs the query its success and leaves an X999, yet
    // the loop over the list has to go on: number 302 is read and the situation still becomes "4".
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       lote(QStringLiteral("4"), QStringLiteral("<CompNfse><Nfse/></CompNfse>") + nota("302", "8")));
    consultarLote();
    EXPECT_EQ(codigos(r), QStringList{QStringLiteral("X999")});
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Situacao, QStringLiteral("4"));
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("302"));

    // A SOAP envelope with an empty body: no list, no message and no situation. Any error will do,
    // as long as the query does not count as successful.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11, QString());
    consultarLote();
    EXPECT_FALSE(r.Sucesso);
    EXPECT_GT(r.Erros.Count(), 0);
}

// The namespace and action follow the environment at each call; the schema folder is the environment's.
TEST_F(ISSJoinville, AmbienteDeCadaChamadaEPastaDosSchemas)
{
    // The path ends in the environment's folder with its slash, so a file name can be appended
    // directly.
    EXPECT_TRUE(nfse.Provider()->GetSchemaPath().endsWith(QLatin1String("/Homologacao/")))
        << nfse.Provider()->GetSchemaPath().toStdString();
    // Changed on the running component, without choosing the town again. A provider that had
    // stored the namespace when it was created would still send the homologation one.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    // A refusal is enough here: the request is what matters, and it is the same whatever the town
    // answers. The letters are written out because the reply is placed in the body as markup.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, semLetrasHtml(recusa("CancelarNfseResposta")));
    cancelarNota();
    ConferirRecusa(nfse.WebService().CancelaNFSe);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("CancelarNFSe")).last();
    EXPECT_EQ(p.soapAction, "https://joinville.exemplo/pro/CancelarNfseEnvio");
    // Searches the raw body for the envelope's declaration with the production address, the same
    // address that starts the SOAPAction.
    EXPECT_TRUE(QString::fromUtf8(p.corpo).contains(QLatin1String("xmlns=\"https://joinville.exemplo/pro/\"")))
        << p.corpo.toStdString();
    EXPECT_TRUE(nfse.Provider()->GetSchemaPath().endsWith(QLatin1String("/Producao/")));

    // A page with status 500 in place of the SOAP reply; the cancellation must fail with an error
    // and not with an exception that ends the test.
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>500</title></head></html>"), 500);
    cancelarNota();
    EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    EXPECT_GT(nfse.WebService().CancelaNFSe.Erros.Count(), 0);
    conferirSemSegredos();
}

// ---- RLZ, its own layout --------------------------------------------------------------------------------------

class RLZ : public Cidade2b {
protected:
    // Version 1.00 selects the layout of its own, which is not signed, so no signed messages are
    // listed. The prefix of the envelope is itself called "urn", bound to "urn:server.issqn"; do
    // not read the two as one name.
    void SetUp() override
    {
        cidade.nome = "RLZ";
        cidade.provedor = "RLZ";
        cidade.extra = QStringLiteral("Versao=1.00");
        cidade.envelope = {QStringLiteral("xmlns:urn=\"urn:server.issqn\"")};
        escolher(cidade);
    }
    // A note with one service item: 2 at 50.00 make the total of 100.00, which is not lowered by
    // the discount of 3.50. The note's deductions are 9.99 on purpose: if "deducao" came out as
    // 9.99 instead of 3.50, it would have been taken from the wrong field.
    TNotaFiscal& notaComServico(const QString& numeroRps)
    {
        TNotaFiscal& n = novaNota(numeroRps);
        TItemServicoCollectionItem& i = n.NFSe().Servico.ItemServico.New();
        i.Quantidade = Decimal::parse(QStringLiteral("2"));
        // An accent, "&" and "<" in one text: the document is expected to drop the accent and to
        // escape the other two.
        i.Descricao = QStringLiteral("Troca de óleo & filtro <5W30>");
        i.ValorUnitario = Decimal::parse(QStringLiteral("50.00"));
        i.DescontoIncondicionado = Decimal::parse(QStringLiteral("3.50"));
        i.ItemListaServico = QStringLiteral("14.01");
        i.ValorTotal = Decimal::parse(QStringLiteral("100.00"));
        n.NFSe().Servico.Valores.ValorDeducoes = Decimal::parse(QStringLiteral("9.99"));
        n.NFSe().Vencimento = QDateTime(QDate(2025, 4, 5), QTime(0, 0));
        return n;
    }
    static QString resposta(const char* operacao, const QString& documento)
    {
        // The first argument carries the namespace declaration together with the element's name;
        // sob() places the document under "return" inside it.
        return sob(QStringLiteral("ns1:%1Response xmlns:ns1=\"urn:server.issqn\"").arg(QLatin1String(operacao)),
                   QStringLiteral("return"), documento);
    }
    static QString notaDaCidade(const char* numero, const char* rps)
    {
        // One number feeds several fields: "88" gives number 88, guide G-88, code CV88 and the
        // link with n=88. The "|" in the activity stands for a line break, the link holds an
        // escaped "&", and the customer's city comes only as a code; each of these has to be
        // converted when read.
        return QStringLiteral("<nota><codigo>1</codigo><mensagem>Nota gravada</mensagem><numero>%1</numero><guia>G-%1</guia>"
                              "<codigoverificacao>CV%1</codigoverificacao><rps>%2</rps>"
                              "<url>https://rlz.exemplo/nota?n=%1&amp;c=CV%1</url><situacao>Emitida</situacao>"
                              "<data>2025-03-05</data><serie>A</serie><optantesimples>2</optantesimples><servicos><servico>"
                              "<quantidade>2.00</quantidade><atividade>Troca|de óleo</atividade><valor>50.00</valor>"
                              "<deducao>3.50</deducao><codigoservico>14.01</codigoservico><total>100.00</total></servico>"
                              "</servicos><tomador><nome>Cliente D'Ávila &amp; Filhos</nome><cidade>3106200</cidade>"
                              "<cpfcnpj>12345678909</cpfcnpj></tomador></nota>")
            .arg(QLatin1String(numero), QLatin1String(rps));
    }
    Cidade cidade;
};

// The "nota" document escaped in "params" of "urn:gravaNotaXML"; the reply's NFS-e read into the note; the
// issuer's key in the document and never in a saved file.
TEST_F(RLZ, EmissaoDoDocumentoProprio)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderRLZ")), -1);
    notaComServico(QStringLiteral("7"));
    // Although the sending below uses the default mode, the single-note service GerarNFSe is the
    // one that has to be called, so the reply is prepared there.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       resposta("gravaNotaXML", notaDaCidade("88", "7")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_TRUE(e.Sucesso);
    // Shows where the fields of "nota" end up: the guide serves as the protocol, and the link
    // comes back with a plain "&" where the reply had "&amp;".
    EXPECT_EQ(e.NumeroNota, QStringLiteral("88"));
    EXPECT_EQ(e.Protocolo, QStringLiteral("G-88"));
    EXPECT_EQ(e.CodigoVerificacao, QStringLiteral("CV88"));
    EXPECT_EQ(e.Link, QStringLiteral("https://rlz.exemplo/nota?n=88&c=CV88"));
    // The "#" joins the namespace and the operation in the SOAPAction, while the body uses the
    // prefix of the envelope.
    conferirPedido(cidade, {"GerarNFSe", "urn:server.issqn#gravaNotaXML", "<urn:gravaNotaXML><params>%1</params></urn:gravaNotaXML>"},
                   e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(documento.root().localName(), QStringLiteral("nota"));
    EXPECT_EQ(textoNo(documento.root(), "chave"), QString::fromLatin1(kChaveAcessoTeste));
    // The town identifies the issuer by the key in the document, so nothing is signed.
    EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1String("Signature")));
    const TNFSe& lida = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(lida.Numero, QStringLiteral("88"));
    // The town's words and codes become the component's values: "Emitida" a normal note, and "2"
    // in optantesimples not a simple-national taxpayer.
    EXPECT_EQ(lida.SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(lida.OptanteSimplesNacional, TnfseSimNao::snNao);
    ASSERT_EQ(lida.Servico.ItemServico.Count(), 1);
    // The "|" of the reply becomes a carriage return and a line feed in the description.
    EXPECT_EQ(lida.Servico.ItemServico[0].Descricao, QStringLiteral("Troca\r\nde óleo"));
    // The town's "deducao" of an item is read into the unconditional discount, the same pairing
    // the written document uses.
    EXPECT_EQ(lida.Servico.ItemServico[0].DescontoIncondicionado, Decimal::parse(QStringLiteral("3.50")));
    EXPECT_EQ(lida.Tomador.RazaoSocial, QStringLiteral("Cliente D'Ávila & Filhos"));
    // The reply names the city by 3106200 alone, so the name has to be looked up from the code.
    EXPECT_EQ(lida.Tomador.Endereco.xMunicipio, QStringLiteral("Belo Horizonte"));
    conferirRpsSalvo(cidade);
    conferirSemSegredos();
}

// The town's messages ("codigo" other than "1"), whether the reply holds the "nota" or is one; no number is
// X203; no key: nothing sent.
TEST_F(RLZ, MensagensDaCidadeESemChave)
{
    // Each case gives a reply and the exact list of codes it must produce. When the town reports a
    // problem its code comes first and X203 follows, because there is no number either; "1" means
    // success and adds no code, which leaves X203 alone.
    struct Caso {
        const char* nome;
        QString documento;
        QStringList codigos;
    } casos[] = {
        {"nota em return", resposta("gravaNotaXML", QStringLiteral("<nota><codigo>17</codigo><mensagem>Chave inv&aacute;lida"
                                                                   "</mensagem></nota>")),
         {QStringLiteral("17"), QStringLiteral("X203")}},
        {"a resposta é a nota", QStringLiteral("<nota><codigo>22</codigo><mensagem>CPF do tomador</mensagem></nota>"),
         {QStringLiteral("22"), QStringLiteral("X203")}},
        {"sucesso sem número", resposta("gravaNotaXML", QStringLiteral("<nota><codigo>1</codigo></nota>")),
         {QStringLiteral("X203")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Starts each case with one fresh note, so that nothing read from the reply before it can
        // fill in a number.
        nfse.NotasFiscais().Clear();
        notaComServico(QStringLiteral("7"));
        // The document of the second case is sent as it stands, without the response and "return"
        // elements, so "nota" has to be found directly in the body.
        servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, c.documento);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), c.codigos);
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    }
    EXPECT_EQ(nfse.WebService().Emite.Erros.Count() > 0, true);

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>500</title></head></html>"), 500);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);

    // Counts the requests so far. With the key cleared the sending must stop during preparation,
    // so the count has to be the same afterwards; a failure returned by the server would not prove
    // that.
    const qsizetype antes = servidor.pedidos().size();
    nfse.Configuracoes().Geral().Emitente.WSChaveAcesso.clear();
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    EXPECT_EQ(servidor.pedidos().size(), antes);
    // no query by RPS: the core leaves a lost reply to the user
    EXPECT_FALSE(nfse.Provider()->ConfigGeral().ServicosDisponibilizados.ConsultarRps);
}

// The month's list: year and month as plain numbers; each "nota" goes to the note of its RPS, or a new one.
TEST_F(RLZ, ListaDoMes)
{
    // The note's RPS is 88, and the list brings RPS 88 and RPS 89. The first fills this note, the
    // second finds none and adds one, which gives two notes and not three.
    notaComServico(QStringLiteral("88"));
    QString lista = QStringLiteral("<notas>%1%2</notas>").arg(notaDaCidade("88", "88"), notaDaCidade("89", "89"));
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11, resposta("listarNotasXML", lista));
    TInfConsultaNFSe q;
    q.tpConsulta = TtpConsulta::tcPorNumero;
    // Only year and month of the date count: 15 March 2024 becomes ano 2024 and mes 3, without a
    // leading zero and without the day.
    q.DataInicial = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
    nfse.ConsultarNFSeGenerico(q);
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    // Compared as a whole text, so the order of the elements and the lack of spaces between them
    // are fixed as well. The key is part of this message too, which is why the saved files are
    // checked at the end.
    EXPECT_EQ(r.ArquivoEnvio, QStringLiteral("<notas><ano>2024</ano><mes>3</mes><cpfcnpj>11222333000181</cpfcnpj>"
                                             "<inscricao>123456</inscricao><chave>%1</chave></notas>")
                                  .arg(QLatin1String(kChaveAcessoTeste)));
    conferirPedido(cidade, {"ConsultarNFSe", "urn:server.issqn#listarNotasXML",
                            "<urn:listarNotasXML><params>%1</params></urn:listarNotasXML>"},
                   r.ArquivoEnvio);
    ASSERT_EQ(nfse.NotasFiscais().Count(), 2);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("88"));
    EXPECT_EQ(nfse.NotasFiscais().Items(1).NFSe().Numero, QStringLiteral("89"));

    // A proper list with nothing in it is reported with X203, rather than passing as a successful
    // query without notes.
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       resposta("listarNotasXML", QStringLiteral("<notas/>")));
    nfse.ConsultarNFSeGenerico(q);
    EXPECT_EQ(codigos(r), QStringList{QStringLiteral("X203")});

    // A document whose root is neither the list nor a note. The code is left open; what counts is
    // that it is not read as an empty success.
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
                       resposta("listarNotasXML", QStringLiteral("<erro>x</erro>")));
    nfse.ConsultarNFSeGenerico(q);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_GT(r.Erros.Count(), 0);

    // A default QDateTime is invalid and gives no year or month. The query has to stop with X108
    // before the call, which the unchanged number of requests confirms.
    q.DataInicial = QDateTime();
    const qsizetype antes = servidor.pedidos().size();
    nfse.ConsultarNFSeGenerico(q);
    EXPECT_EQ(codigos(r), QStringList{QStringLiteral("X108")});
    EXPECT_EQ(servidor.pedidos().size(), antes);
    conferirSemSegredos();
}

// The document's fields: the simple-national flag both ways, the item's unconditional discount, an empty due
// date flagged, no invoice nor budget, more than ten items all written with one alert.
TEST_F(RLZ, DocumentoDoRps)
{
    // Works on the built XML alone; no request is made. The note is first written with its usual
    // values and then changed and written again.
    TNotaFiscal& n = notaComServico(QStringLiteral("7"));
    n.GerarXML();
    documento = XmlDocument::parse(n.XmlRps);
    // Not const, because it is taken again after the second build. Once documento has been
    // replaced, the node of the first document must not be used.
    XmlNode raiz = documento.root();
    // The exact list of children in order. It also shows what is left out: "texto" is absent while
    // the note has no further information, and no element for an invoice or a budget appears.
    EXPECT_EQ(filhos(raiz), QStringLiteral("cpfcnpj,inscricao,chave,cep,data,modelo,serie,vencimento,pis,csll,cofins,irff,"
                                           "situacao,optante,aliquota,servicos,tomador"));
    EXPECT_EQ(textoNo(raiz, "optante"), QStringLiteral("Nao"));
    EXPECT_EQ(textoNo(raiz, "data"), QStringLiteral("2025-03-05"));
    EXPECT_EQ(textoNo(raiz, "vencimento"), QStringLiteral("2025-04-05"));
    // Must be the 3.50 of the item and not the 9.99 of the note's deductions.
    EXPECT_EQ(textoNo(raiz, "servicos/servico/deducao"), QStringLiteral("3.50"));
    EXPECT_EQ(textoNo(raiz, "servicos/servico/atividade"), QStringLiteral("Troca de oleo & filtro <5W30>"));
    EXPECT_EQ(textoNo(raiz, "tomador/cpfcnpj"), QStringLiteral("12345678909"));

    n.NFSe().OptanteSimplesNacional = TnfseSimNao::snSim;
    // An invalid date, to see how an empty due date is handled: the element stays in the document
    // without text, and an alert tells the user.
    n.NFSe().Vencimento = QDateTime();
    n.NFSe().OutrasInformacoes = QStringLiteral("Garantia de 90 dias");
    // Runs from 1 to 10 and adds ten copies to the item already there. That makes eleven, one
    // above the limit of ten named in the alert.
    for (int i = 1; i < 11; ++i)
        n.NFSe().Servico.ItemServico.New() = n.NFSe().Servico.ItemServico[0];
    n.GerarXML();
    documento = XmlDocument::parse(n.XmlRps);
    raiz = documento.root();
    EXPECT_EQ(textoNo(raiz, "optante"), QStringLiteral("Sim"));
    // An empty text differs from an absent element: textoNo() returns "<ausente>" when the path is
    // not there, so this proves that "vencimento" was written empty.
    EXPECT_EQ(textoNo(raiz, "vencimento"), QString());
    EXPECT_EQ(textoNo(raiz, "texto"), QStringLiteral("Garantia de 90 dias"));
    // The limit leads to an alert and not to a cut: the eleventh item must still be in the
    // document.
    EXPECT_EQ(raiz.childByLocalName(QStringLiteral("servicos")).childElements(QStringLiteral("servico")).size(), 11);
    // The alerts are one text, and the two conditions of this note have to be found in it side by
    // side: too many items and a field without a value.
    EXPECT_TRUE(n.Alertas().contains(QStringLiteral("Máximo 10"))) << n.Alertas().toStdString();
    EXPECT_TRUE(n.Alertas().contains(QLatin1String("Nenhum valor informado"))) << n.Alertas().toStdString();
}

// The generations: 2.03 on the standard call, the national API, none for another version.
TEST(RLZGeracoes, FabricaPorVersaoEApi)
{
    // Uses the bench directly instead of a city fixture, because the first version tried leaves no
    // provider and the test must go on from there.
    Bancada b;
    Cidade c;
    c.nome = "RLZ";
    c.provedor = "RLZ";
    c.extra = QStringLiteral("Versao=2.01");
    // The table of the municipality has to be in place before SetCodigoMunicipio(), which selects
    // the provider from it. The same order is repeated for the second configuration, with the code
    // set again so that the new table is used.
    b.servidor.configurar(b.nfse, b.servidor.tabelaMunicipio(Bancada::kMunicipio, QStringLiteral("Belo Horizonte"),
                                                               QStringLiteral("MG"), QStringLiteral("RLZ"), c.extra));
    b.nfse.Configuracoes().Geral().SetCodigoMunicipio(Bancada::kMunicipio);
    // Version 2.01 has no class for this provider. A null pointer is the answer, so callers must
    // test for it before using the provider.
    EXPECT_EQ(b.nfse.Provider(), nullptr);
    b.servidor.configurar(b.nfse, b.servidor.tabelaMunicipio(Bancada::kMunicipio, QStringLiteral("Belo Horizonte"),
                                                               QStringLiteral("MG"), QStringLiteral("RLZ"),
                                                               QStringLiteral("Versao=1.00\nParams=APIPropria:")));
    b.nfse.Configuracoes().Geral().SetCodigoMunicipio(Bancada::kMunicipio);
    // ASSERT and not EXPECT, because the next line dereferences the pointer. The version is 1.00
    // again, and the parameter APIPropria is what leads away from the layout of its own.
    ASSERT_NE(b.nfse.Provider(), nullptr);
    EXPECT_NE(QString::fromLatin1(typeid(*b.nfse.Provider()).name()).indexOf(QLatin1String("RLZAPIPropria")), -1);
}

// ---- NEAInformatica ------------------------------------------------------------------------------------------

// Each message in one CDATA section (split where it holds "]]>") inside its own element, the SOAPAction empty,
// the answer in outputXML; the lost reply resolved by the query by RPS.
TEST_F(Cidade2b, NEAInformaticaCDataSemAcao)
{
    // Local to the test, since this town has one. It lists the signed messages and the form of the
    // call, and has to be filled before escolher().
    Cidade c;
    c.nome = "NEAInformatica";
    c.provedor = "NEAInformatica";
    c.envelope = {QStringLiteral("xmlns:nfse=\"http://nfse.abrasf.org.br\"")};
    c.forma = soap::Forma::CData;
    c.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
    escolher(c);
    // the body alone is taken: the town writes its letters as themselves
    const auto resposta = [](const char* operacao, const QString& documento) {
        // The letters are written out before the document is wrapped, so the text in outputXML
        // already holds them as themselves.
        return sob(QStringLiteral("ns2:%1Response xmlns:ns2=\"http://nfse.abrasf.org.br\"").arg(QLatin1String(operacao)),
                   QStringLiteral("outputXML"), semLetrasHtml(documento));
    };
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // A "]]>" inside the message would close the CDATA section early and leave the rest as broken
    // markup. The provider has to split the section there, and the comparison with the parsed body
    // further down shows that nothing was lost.
    n.NFSe().OutrasInformacoes = QStringLiteral("fim ]]> do texto");
    const TNFSeEmiteResponse& e =
        EmitidaPelaCidade(*this, "RecepcionarSincrono", resposta("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    ASSERT_EQ(e.Erros.Count(), 0);
    // The element named after the message is part of the call and surrounds the CDATA. The message
    // in the section has a root of its own, so the name occurs once as markup and once inside the
    // text.
    conferirPedido(c, {"RecepcionarSincrono", "",
                       "<nfse:RecepcionarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio>%1</EnviarLoteRpsSincronoEnvio>"
                       "</nfse:RecepcionarLoteRpsSincrono>"},
                   e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    // conferirAssinaturas() takes the messages named in the description; the signature of each RPS
    // is a check of its own.
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    // the body is one well-formed document whose CDATA gives back the message as signed
    documento = XmlDocument::parse(QString::fromUtf8(servidor.pedidos(QStringLiteral("RecepcionarSincrono")).last().corpo));
    // text() joins the neighbouring CDATA sections. The result has to equal the saved message
    // character by character, as a single changed character would make the signatures invalid.
    EXPECT_EQ(documento.root().childByLocalName(QStringLiteral("Body"))
                  .childByLocalName(QStringLiteral("RecepcionarLoteRpsSincrono"))
                  .childByLocalName(QStringLiteral("EnviarLoteRpsSincronoEnvio"))
                  .text(),
              e.ArquivoEnvio);
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_TRUE(bool(documento.root().childByLocalName(QStringLiteral("LoteRps"))));

    // The same note again, this time refused; the response of the first, successful sending must
    // not show through.
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       resposta("RecepcionarLoteRpsSincrono", recusa("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    // All calls of this town have an empty SOAPAction, so the expected action is empty for the
    // cancellation and for the query as well.
    CancelamentoERespostaPerdida(
        *this, c,
        [] {
            TInfCancelamento k;
            k.NumeroNFSe = QStringLiteral("301");
            k.CodCancelamento = QStringLiteral("2");
            k.CodMunicipio = kMunicipio;
            return k;
        }(),
        {"CancelarNFSe", "", "<nfse:CancelarNfse><CancelarNfseEnvio>%1</CancelarNfseEnvio></nfse:CancelarNfse>"},
        resposta("CancelarNfse", cancelada()), "RecepcionarSincrono",
        {"ConsultarNFSeRps", "", "<nfse:ConsultarNfsePorRps><ConsultarNfsePorRpsEnvio>%1</ConsultarNfsePorRpsEnvio>"
                                 "</nfse:ConsultarNfsePorRps>"},
        resposta("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
    // The character that stands for a line break in this town's texts, taken from the provider's
    // configuration.
    EXPECT_EQ(nfse.Provider()->ConfigGeral().QuebradeLinha, QStringLiteral("|"));
}

// ---- NotaInteligente ------------------------------------------------------------------------------------------

// The batch escaped in "Body" of the bare operation, the default namespace of the environment, the whole reply
// read; no query by RPS (nothing sent: the core leaves a lost reply to the user).
TEST_F(Cidade2b, NotaInteligenteLoteNoBodyERespostaInteira)
{
    // Reused through the whole test. Its envelope is changed near the end, when the environment
    // moves to production.
    Cidade c;
    c.nome = "NotaInteligente";
    c.provedor = "NotaInteligente";
    c.extra = QStringLiteral("HomNameSpace=urn:notainteligente:hom\nProNameSpace=urn:notainteligente:pro");
    c.envelope = {QStringLiteral("xmlns=\"urn:notainteligente:hom\"")};
    c.assinados = {QStringLiteral("EnviarLoteRpsEnvio")};
    escolher(c);
    novaNota(QStringLiteral("7"));
    // The reply has line breaks and spaces between the elements and no wrapper around it, so the
    // protocol must be found whatever white space stands before it.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\">\n  <NumeroLote>9</NumeroLote>\n  "
                                      "<Protocolo>P-77</Protocolo>\n</EnviarLoteRpsResposta>").arg(kNs));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-77"));
    // The SOAPAction is the bare name of the operation, without the namespace. The element called
    // "Body" here belongs to the operation and is not the Body of the SOAP envelope.
    conferirPedido(c, {"Recepcionar", "RecepcionarLoteRps", "<RecepcionarLoteRps><Body>%1</Body></RecepcionarLoteRps>"},
                   e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    // Tests only that the path exists, by comparing with the text textoNo() gives for an absent
    // one. What matters is the name TomadorServico along the way, not the customer's name.
    EXPECT_TRUE(bool(textoNo(documento.root(), "LoteRps/ListaRps/Rps/InfDeclaracaoPrestacaoServico/TomadorServico/RazaoSocial")
                         != QStringLiteral("<ausente>")));

    // The whole body is the reply, as markup, so the letters have to be written out for it to be
    // well formed.
    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, semLetrasHtml(recusa("EnviarLoteRpsResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    // The query has to fail by itself: the provider offers no such service, and the empty list of
    // requests shows that the server was not asked.
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(nfse.WebService().ConsultaNFSeporRps.Sucesso);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSeRps")).isEmpty());
    EXPECT_FALSE(nfse.Provider()->ConfigGeral().ServicosDisponibilizados.ConsultarRps);

    // production: its namespace
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, cancelada());
    cancelarNota();
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    // Changed only after the cancellation was sent, since it is the expectation that changes; the
    // component takes its namespace from the environment set above.
    c.envelope = {QStringLiteral("xmlns=\"urn:notainteligente:pro\"")};
    conferirPedido(c, {"CancelarNFSe", "CancelarNfse", "<CancelarNfse><Body>%1</Body></CancelarNfse>"},
                   nfse.WebService().CancelaNFSe.ArquivoEnvio);
    conferirSemSegredos();
}

// ---- Prodata ---------------------------------------------------------------------------------------------------

// "ser:" operations of its service namespace, header ("2.01") and message escaped; no ISS value, the rate always,
// the item without its leading zero; the lost reply of the batch resolved by the query by RPS.
TEST_F(Cidade2b, ProdataChamadaSerEValores)
{
    // Describes the town before escolher() uses it. Only the homologation namespace is configured,
    // so this test stays in that environment.
    Cidade c;
    c.nome = "Prodata";
    c.provedor = "Prodata";
    c.extra = QStringLiteral("HomNameSpace=http://servicos.prodata.exemplo");
    c.envelope = {QStringLiteral("xmlns:ser=\"http://servicos.prodata.exemplo\"")};
    // The header the request must carry, with the version twice: as attribute of "cabecalho" and
    // as versaoDados. It uses the namespace of the layout, not that of the service.
    c.cabecalho = QStringLiteral("<cabecalho versao=\"2.01\" xmlns=\"%1\"><versaoDados>2.01</versaoDados></cabecalho>").arg(kNs);
    c.assinados = {QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Pedido")};
    escolher(c);
    const auto resposta = [](const char* operacao, const QString& documento) {
        return sob(QStringLiteral("%1Response xmlns=\"http://servicos.prodata.exemplo\"").arg(QLatin1String(operacao)),
                   QStringLiteral("outputXML"), documento);
    };
    TNotaFiscal& n = novaNota(QStringLiteral("7"));
    // Looks at the declaration before anything is sent, because the values below are decided when
    // the XML of the RPS is built.
    const XmlNode inf = declaracaoDoRps(n);
    // "<ausente>" is what textoNo() returns when the path is not there, so the element itself must
    // be left out; an ISS value of zero would fail.
    EXPECT_EQ(textoNo(inf, "Servico/Valores/ValorIss"), QStringLiteral("<ausente>"));
    // Four decimals here, for the same five per cent that another layout writes with two.
    EXPECT_EQ(textoNo(inf, "Servico/Valores/Aliquota"), QStringLiteral("5.0000"));
    EXPECT_EQ(textoNo(inf, "Servico/ItemListaServico"), QStringLiteral("1.01"));
    // A tax without a value is still written, as 0.00, unlike the ISS value, which is left out.
    EXPECT_EQ(textoNo(inf, "Servico/Valores/ValorPis"), QStringLiteral("0.00"));

    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11,
                       resposta("RecepcionarLoteRps", QStringLiteral("<EnviarLoteRpsResposta xmlns=\"%1\"><NumeroLote>9"
                                                                     "</NumeroLote><Protocolo>P-9</Protocolo>"
                                                                     "</EnviarLoteRpsResposta>").arg(kNs)));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-9"));
    // The action joins namespace and operation with "/", so "RecepcionarLoteRps" follows the
    // service namespace directly. The body comes from corpoPadraoSer(), whose text outlives this
    // statement.
    conferirPedido(c, {"Recepcionar", "http://servicos.prodata.exemplo/RecepcionarLoteRps", corpoPadraoSer("RecepcionarLoteRps")},
                   e.ArquivoEnvio);
    conferirAssinaturas(c, e.ArquivoEnvio);
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());

    servidor.responder(QStringLiteral("Recepcionar"), Transporte::Soap11, resposta("RecepcionarLoteRps", recusa("EnviarLoteRpsResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);

    // The answer lost is that of the asynchronous batch, so the name given is Recepcionar and not
    // RecepcionarSincrono.
    CancelamentoERespostaPerdida(
        *this, c,
        [] {
            TInfCancelamento k;
            k.NumeroNFSe = QStringLiteral("301");
            k.CodCancelamento = QStringLiteral("2");
            k.CodMunicipio = kMunicipio;
            return k;
        }(),
        {"CancelarNFSe", "http://servicos.prodata.exemplo/CancelarNfse", corpoPadraoSer("CancelarNfse")},
        resposta("CancelarNfse", cancelada()), "Recepcionar",
        {"ConsultarNFSeRps", "http://servicos.prodata.exemplo/ConsultarNfsePorRps", corpoPadraoSer("ConsultarNfsePorRps")},
        resposta("ConsultarNfsePorRps", comNota("ConsultarNfseRpsResposta")));
}

// ---- PublicSoft ------------------------------------------------------------------------------------------------

constexpr const char* kTokenPublicSoft = "TK-8841-publicsoft";

// A town without SOAP: messages are posted as XML to one path for each service, and a token
// fetched beforehand travels in the headers. The token is a second secret beside those of the
// issuer, so the fixture has its own check for the saved files.
class PublicSoft : public Cidade2b {
protected:
    void SetUp() override
    {
        cidade.nome = "PublicSoft";
        cidade.provedor = "PublicSoft";
        // There is no envelope to describe, so the transport and the content type take its place
        // in the expectation.
        cidade.extra = QStringLiteral("Versao=2.03");
        cidade.transporte = Transporte::Xml;
        cidade.contentType = QStringLiteral("application/xml");
        cidade.assinados = {QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Pedido")};
        escolher(cidade);
    }
    static QString caminho(const char* servico, const char* api)
    {
        // For example, caminho("GerarToken", "gerar-token") gives "GerarToken/api/gerar-token",
        // the key under which the server keeps both replies and requests.
        return QString::fromLatin1(servico) + QStringLiteral("/api/") + QLatin1String(api);
    }
    // Without arguments it prepares a good token in "Mensagem". Replies prepared for the same path
    // are given out in the order they were added, which is how a second token can follow the
    // first.
    void responderToken(const QString& resposta = QStringLiteral("<Retorno><Mensagem>%1</Mensagem></Retorno>")
                                                      .arg(QLatin1String(kTokenPublicSoft)),
                        int status = 200)
    {
        servidor.responder(caminho("GerarToken", "gerar-token"), Transporte::Xml, resposta, status);
    }
    // No file below the temporary folder holds the token the service gave.
    void conferirSemToken()
    {
        // Reads each file as raw bytes, so the token is found in any kind of file, subfolders
        // included.
        QDirIterator it(pasta.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // A fatal failure leaves only this helper and not the test that called it; the test is
            // marked as failed but goes on.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_FALSE(f.readAll().contains(kTokenPublicSoft)) << f.fileName().toStdString();
        }
    }
    Cidade cidade;
};

// The token fetched with an empty body and the issuer's access key, then every call with it; the town's code
// in "codigoCidade"; no "producao" in homologation; the batch posted as XML without the batch's identifier.
TEST_F(PublicSoft, TokenELoteSincrono)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("TZUDaNFSeProviderPublicSoft203")),
              -1);
    const QString lote = caminho("RecepcionarSincrono", "enviar-lote-rps-sincrono-envio");
    // Prepared before the sending, because the component fetches the token by itself inside
    // Emitir().
    responderToken();
    novaNota(QStringLiteral("7"));
    servidor.responder(lote, Transporte::Xml, comNota("EnviarLoteRpsSincronoResposta"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // The token is kept in the component's response object. The next call takes it from there, and
    // a test can clear it to force a new request.
    EXPECT_EQ(nfse.WebService().GerarToken.Token, QString::fromLatin1(kTokenPublicSoft));

    // The request for the token uses the same header name "token" as the later calls, but with the
    // issuer's access key in it. The town's code is compared with kSenhaTeste, not with
    // kMunicipio. "Authorization" has to stay empty, so the key is sent once and in one place.
    const testing::PedidoMunicipal t = servidor.pedidos(caminho("GerarToken", "gerar-token")).last();
    EXPECT_TRUE(t.corpo.isEmpty()) << t.corpo.toStdString();
    EXPECT_EQ(t.cabecalho("token"), QByteArray(kChaveAcessoTeste));
    EXPECT_EQ(t.cabecalho("codigoCidade"), QByteArray(kSenhaTeste));
    EXPECT_TRUE(t.cabecalho("producao").isEmpty());
    EXPECT_TRUE(t.cabecalho("Authorization").isEmpty());

    const testing::PedidoMunicipal p = servidor.pedidos(lote).last();
    // From here on the header holds the token received and no longer the access key; mixing the
    // two up would pass unnoticed without this check.
    EXPECT_EQ(p.cabecalho("token"), QByteArray(kTokenPublicSoft));
    EXPECT_TRUE(p.soapAction.isEmpty());
    // The temporary made by toLatin1() lives until the end of the whole statement, so the pointer
    // stays valid during the check. Do not store it in a Chamada declared on a line of its own.
    // Action and template are empty because there is no envelope.
    conferirPedido(cidade, {lote.toLatin1().constData(), "", ""}, e.ArquivoEnvio);
    conferirAssinaturas(cidade, e.ArquivoEnvio);
    EXPECT_EQ(ErrosAssinaturaDosRps(e.ArquivoEnvio), std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    const XmlNode loteRps = documento.root().childByLocalName(QStringLiteral("LoteRps"));
    EXPECT_FALSE(loteRps.attribute(QStringLiteral("Id")).has_value());
    // The batch has CpfCnpj directly under LoteRps, where another layout has an element Prestador.
    EXPECT_TRUE(bool(loteRps.childByLocalName(QStringLiteral("CpfCnpj"))));

    // the token is kept: the next call asks for none
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("8"));
    // A second answer for the same path, now a refusal. It proves that the kept token serves a
    // call with another result as well.
    servidor.responder(lote, Transporte::Xml, recusa("EnviarLoteRpsSincronoResposta"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ConferirRecusa(nfse.WebService().Emite);
    // Still the one request from the first sending, although two batches have gone out.
    EXPECT_EQ(servidor.pedidos(caminho("GerarToken", "gerar-token")).size(), 1);
    conferirSemSegredos();
    conferirSemToken();
}

// A token the service no longer takes (401): a new one and the call once more, nothing sent twice otherwise.
TEST_F(PublicSoft, TokenVencidoBuscadoDeNovo)
{
    const QString porRps = caminho("ConsultarNFSeRps", "consultar-nfse-rps-envio");
    // Queues two tokens: the first is the usual one, the second, TK-2, waits until the component
    // asks again.
    responderToken();
    responderToken(QStringLiteral("<Retorno><Mensagem>TK-2</Mensagem></Retorno>"));
    // The query gets 401 first and the note second. The 401 is plain text, so the status has to
    // decide and not the content.
    servidor.responder(porRps, Transporte::Xml, QStringLiteral("Token expirado"), 401);
    servidor.responder(porRps, Transporte::Xml, comNota("ConsultarNfseRpsResposta"));
    novaNota(QStringLiteral("7"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& r = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(r.Erros.Count(), 0) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    const QList<testing::PedidoMunicipal> pedidos = servidor.pedidos(porRps);
    // Exactly two: one refused and one repeated. The tokens of the two requests show that the
    // repetition used the new one and not the token just refused.
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_EQ(pedidos[0].cabecalho("token"), QByteArray(kTokenPublicSoft));
    EXPECT_EQ(pedidos[1].cabecalho("token"), QByteArray("TK-2"));
    conferirPedido(cidade, {porRps.toLatin1().constData(), "", ""}, r.ArquivoEnvio);
}

// What the token service answers: a token only when it is no message of the town; an error text (in any case),
// a message list, a plain text or a reply without any is a failure, and nothing else is sent.
TEST_F(PublicSoft, RespostasDoServicoDeToken)
{
    // Each case is an answer of the token service that must not be taken for a token. Two of them
    // have the very shape of a success, status 200 and a text in "Mensagem", and differ only in
    // that the text begins with "erro" in small or capital letters.
    struct Caso {
        const char* nome;
        QString resposta;
        int status;
    } casos[] = {
        {"erro em minúsculas", QStringLiteral("<Retorno><Mensagem>erro: chave inválida</Mensagem></Retorno>"), 200},
        {"erro em maiúsculas", QStringLiteral("<Retorno><Mensagem>ERRO DE AUTENTICACAO</Mensagem></Retorno>"), 200},
        {"lista de mensagens", recusa("GerarTokenResposta"), 200},
        {"sem Mensagem", QStringLiteral("<Retorno><Status>ok</Status></Retorno>"), 200},
        {"texto simples", QStringLiteral("Chave de acesso inexistente"), 403},
        {"vazia", QString(), 500},
    };
    novaNota(QStringLiteral("7"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Empties the token before each case. One kept from an earlier round would let the sending
        // go ahead without asking the service.
        nfse.WebService().GerarToken.Token.clear();
        responderToken(c.resposta, c.status);
        nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
        // What was received must not stay behind as a token, or the next sending would use an
        // error text in its header.
        EXPECT_TRUE(nfse.WebService().GerarToken.Token.isEmpty());
        EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
        EXPECT_GT(nfse.WebService().Emite.Erros.Count(), 0);
        // The list covers the whole test, so after each round it shows that no batch has left so
        // far, not only in that round.
        EXPECT_TRUE(servidor.pedidos(caminho("RecepcionarSincrono", "enviar-lote-rps-sincrono-envio")).isEmpty());
    }
    conferirSemSegredos();
}

// In production the header "producao"; the single RPS in GerarNfseEnvio without namespace; the asynchronous
// batch with its declaration; a plain-text reply one message; the lost reply settled by the query by RPS.
TEST_F(PublicSoft, ProducaoUnitarioLoteERespostaPerdida)
{
    // Set before the first call, so that the fetching of the token and the sending both happen in
    // production.
    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taProducao;
    responderToken();
    const QString gerar = caminho("GerarNFSe", "gerar-nfse-envio");
    servidor.responder(gerar, Transporte::Xml, comNota("GerarNfseResposta"));
    novaNota(QStringLiteral("7"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    const testing::PedidoMunicipal p = servidor.pedidos(gerar).last();
    // The header is present with the value "true" in production. In homologation it is left out
    // and not set to "false".
    EXPECT_EQ(p.cabecalho("producao"), QByteArray("true"));
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(documento.root().localName(), QStringLiteral("GerarNfseEnvio"));
    // Both the root and the Rps are looked at: the namespace must be gone from the children too,
    // not merely moved down to them.
    EXPECT_TRUE(documento.root().namespaceUri().isEmpty());
    EXPECT_TRUE(documento.root().childByLocalName(QStringLiteral("Rps")).namespaceUri().isEmpty());

    nfse.Configuracoes().WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    const QString lote = caminho("Recepcionar", "enviar-lote-rps-envio");
    // A plain text with status 503. The batch has gone out by then, so its body can still be
    // examined below.
    servidor.responder(lote, Transporte::Xml, QStringLiteral("Servico indisponivel"), 503);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    ASSERT_GT(nfse.WebService().Emite.Erros.Count(), 0);
    // Compared on the raw body, since a parser would not show whether the declaration was there.
    // startsWith() also rules out anything written before it.
    EXPECT_TRUE(QString::fromUtf8(servidor.pedidos(lote).last().corpo).startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    // a plain text is the town's one message
    servidor.responder(lote, Transporte::Xml, QStringLiteral("Lote recusado: CNPJ <invalido> & bloqueado"));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meLoteAssincrono, false);
    // Exactly one error: the text must not be cut into several messages, nor get a second error
    // from an attempt to parse it as XML.
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 1) << primeiroErro(nfse.WebService().Emite);
    // The "<" and "&" come back as the town wrote them. The text is no markup, so nothing in it
    // may be unescaped or removed.
    EXPECT_EQ(nfse.WebService().Emite.Erros[0].Descricao, QStringLiteral("Lote recusado: CNPJ <invalido> & bloqueado"));
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);

    // the town took the RPS and its answer was lost: the query by RPS settles it, nothing sent twice
    const QString sincrono = caminho("RecepcionarSincrono", "enviar-lote-rps-sincrono-envio");
    // Starts with RPS 7 alone, so that Items(0) after the query is the note whose answer was lost.
    nfse.NotasFiscais().Clear();
    novaNota(QStringLiteral("7"));
    // The server receives the request but holds back the answer, so the component cannot know
    // whether the RPS was recorded and reports X999. That doubt is why the next step has to be a
    // query and not another sending.
    atrasar(sincrono);
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    servidor.responder(caminho("ConsultarNFSeRps", "consultar-nfse-rps-envio"), Transporte::Xml, comNota("ConsultarNfseRpsResposta"));
    nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1"));
    ASSERT_EQ(nfse.WebService().ConsultaNFSeporRps.Erros.Count(), 0) << primeiroErro(nfse.WebService().ConsultaNFSeporRps);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    // One request in all: neither the failed wait nor the query led to a second sending, which
    // could have issued the note twice.
    EXPECT_EQ(servidor.pedidos(sincrono).size(), 1);

    servidor.responder(caminho("CancelarNFSe", "cancelar-nfse-envio"), Transporte::Xml, cancelada());
    // Uses the shared cancellation; its message is signed like the batch, although it is posted
    // without an envelope.
    cancelarNota();
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    conferirAssinaturas(cidade, nfse.WebService().CancelaNFSe.ArquivoEnvio);
    conferirSemSegredos();
    conferirSemToken();
}

// ---- ISSLegal and PRODAUB --------------------------------------------------------------------------------------

// The authorisation key goes in "Authorization" on every call even with the general header setting off.
TEST_F(Cidade2b, ISSLegalChaveNoCabecalhoSempre)
{
    Cidade c;
    c.nome = "ISSLegal";
    c.provedor = "ISSLegal";
    escolher(c);
    // Follows escolher(), because the setting belongs to the provider chosen there. With it off,
    // the header can come only from the provider's own code.
    nfse.Provider()->ConfigGeral().UseAuthorizationHeader = false;
    novaNota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("RecepcionarSincrono"), Transporte::Soap11,
                       padrao("RecepcionarLoteRpsSincrono", comNota("EnviarLoteRpsSincronoResposta")));
    nfse.Emitir(QStringLiteral("9"), TmodoEnvio::meAutomatico, false);
    ASSERT_EQ(nfse.WebService().Emite.Erros.Count(), 0) << primeiroErro(nfse.WebService().Emite);
    const QList<testing::PedidoMunicipal> pedidos = servidor.pedidos(QStringLiteral("RecepcionarSincrono"));
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].cabecalho("Authorization"), QByteArray(kChaveAutorizTeste));
    int vezes = 0;
    // Header names do not distinguish capitals, so the comparison ignores them. Exactly one is
    // expected: a header added twice, once by the core and once by the provider, would be as wrong
    // as none.
    for (const auto& [nome, valor] : pedidos[0].cabecalhos)
        vezes += nome.compare("Authorization", Qt::CaseInsensitive) == 0 ? 1 : 0;
    EXPECT_EQ(vezes, 1);
    conferirSemSegredos();
}

// Without an identifier the cancellation request carries no identifier attribute.
TEST_F(Cidade2b, PRODAUBCancelamentoSemIdentificador)
{
    Cidade c;
    c.nome = "PRODAUB";
    c.provedor = "PRODAUB";
    escolher(c);
    // Cleared on the provider chosen by escolher(), and before the cancellation is built, so that
    // its request is written without the attribute's name.
    nfse.Provider()->ConfigGeral().Identificador.clear();
    servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, padrao("CancelarNfse", cancelada()));
    cancelarNota();
    ASSERT_EQ(nfse.WebService().CancelaNFSe.Erros.Count(), 0) << primeiroErro(nfse.WebService().CancelaNFSe);
    documento = XmlDocument::parse(nfse.WebService().CancelaNFSe.ArquivoEnvio);
    const XmlNode inf = documento.root().childByLocalName(QStringLiteral("Pedido"))
                            .childByLocalName(QStringLiteral("InfPedidoCancelamento"));
    // ASSERT, because the check below would also hold for a node that does not exist; the element
    // has to be found before its lack of an Id means something.
    ASSERT_TRUE(bool(inf));
    EXPECT_FALSE(inf.attribute(QStringLiteral("Id")).has_value());
}

// ---- ISSDigital on the national layout ------------------------------------------------------------------------

constexpr const char* kChaveNacional = "31062002211222333000181000000000030125031234567890";

// This town receives the national document, the DPS, through SOAP operations of its own, while the
// query by RPS and the events go to the national service with JSON. The fixture prepares the
// replies of the SOAP side; tests of the other side write theirs in place.
class ISSDigitalApi : public Cidade2b {
protected:
    void SetUp() override
    {
        // The name given to the test differs from the provider's. The parameter APIPropria in the
        // configuration is what selects this variant.
        cidade.nome = "ISSDigitalAPIPropria";
        cidade.provedor = "ISSDigital";
        cidade.extra = QStringLiteral("Versao=1.01\nParams=APIPropria:\nHomNameSpace=urn:issdigital:ws");
        cidade.envelope = {QStringLiteral("xmlns:ws=\"urn:issdigital:ws\"")};
        escolher(cidade);
    }
    static QString resposta(const char* operacao, const QString& documento)
    {
        return sob(QStringLiteral("ns1:%1Response xmlns:ns1=\"urn:issdigital:ws\"").arg(QLatin1String(operacao)),
                   QStringLiteral("return"), documento);
    }
    static QString recebida()
    {
        // The answer to a DPS that was accepted: the receipt (protocol and time) and, under
        // "emissao", the note. The link holds an escaped "&", which has to come back as a plain
        // one.
        return QStringLiteral("<retornoRTC><infRetorno><dhRecebimento>2025-03-05T10:00:00</dhRecebimento><protocolo>P-1"
                              "</protocolo><status>1</status><emissao><idDps>D1</idDps><chaveAcesso>%1</chaveAcesso>"
                              "<numeroDps>57</numeroDps><serieDps>1</serieDps><numeroNotaFiscal>301</numeroNotaFiscal>"
                              "<linkPdf>https://issdigital.exemplo/pdf?n=301&amp;c=1</linkPdf></emissao></infRetorno>"
                              "</retornoRTC>")
            .arg(QLatin1String(kChaveNacional));
    }
    Cidade cidade;
};

// The signed DPS in CDATA to "ws:RecepcionarDps", text/xml and no SOAPAction; the reply's receipt and note read.
TEST_F(ISSDigitalApi, DpsNaOperacaoDoSistema)
{
    EXPECT_NE(QString::fromLatin1(typeid(*nfse.Provider()).name()).indexOf(QLatin1String("ISSDigitalAPIPropria")), -1);
    // Builds a note for the national layout with DPS number 57, the number that the prepared
    // receipt repeats.
    novaNotaNacional(QStringLiteral("57"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("RecepcionarDps", recebida()));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    EXPECT_EQ(e.Protocolo, QStringLiteral("P-1"));
    EXPECT_EQ(e.NumeroNota, QStringLiteral("301"));
    // The one idDps of the reply fills two fields, idRps and NumeroLote, and the access key
    // becomes idNota.
    EXPECT_EQ(e.idRps, QStringLiteral("D1"));
    EXPECT_EQ(e.NumeroLote, QStringLiteral("D1"));
    EXPECT_EQ(e.idNota, QString::fromLatin1(kChaveNacional));
    EXPECT_EQ(e.Link, QStringLiteral("https://issdigital.exemplo/pdf?n=301&c=1"));
    Chamada dps{"GerarNFSe", "", "<ws:RecepcionarDps><xml>%1</xml></ws:RecepcionarDps>"};
    dps.forma = soap::Forma::CData;
    // The saved message starts with an XML declaration and the one in the CDATA does not, so the
    // expected text is the saved one with the declaration taken off.
    dps.mensagem = [](const QString& m) { return SemDeclaracaoXml(m); }; // the message loses its declaration
    conferirPedido(cidade, dps, e.ArquivoEnvio);
    EXPECT_FALSE(e.ArquivoEnvio.contains(QLatin1Char('\n')));
    // The signature is a child of the root, beside infDPS, hence two levels in the path. The Id is
    // declared for infDPS in the national namespace, as that is the element it refers to.
    EXPECT_EQ(errosAssinatura(e.ArquivoEnvio, QStringLiteral("/*/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id http://www.sped.fazenda.gov.br/nfse:infDPS")})
                  .toStdString(),
              std::string());
    documento = XmlDocument::parse(e.ArquivoEnvio);
    EXPECT_EQ(textoNo(documento.root(), "infDPS/prest/CNPJ"), QStringLiteral("11222333000181"));
    // valid against the national schema shipped with the program
    {
        // The folder and the file exist only inside this block, so the document written for the
        // check is removed when it ends.
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("dps.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(e.ArquivoEnvio.toUtf8());
        // Closed before xmllint starts; otherwise part of the text could still be in the buffer
        // and the document would look cut off.
        f.close();
        QProcess xmllint;
        // xmllint reports what it finds on the error channel. Joined with the normal output, it
        // appears in the message of the failed check.
        xmllint.setProcessChannelMode(QProcess::MergedChannels);
        // The schema is found through KIV_SOURCE_DIR, which has to point to the root of the
        // sources. With --nonet nothing is fetched from the network, so the files it includes must
        // be present beside it.
        xmllint.start(QStringLiteral("xmllint"),
                      {QStringLiteral("--noout"), QStringLiteral("--nonet"), QStringLiteral("--schema"),
                       qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfse/PadraoNacional/1.01/DPS_v1.01.xsd"),
                       f.fileName()});
        // Waits up to 60 seconds. It also returns false when xmllint is not installed, so the test
        // stops here instead of judging an exit code that does not exist.
        ASSERT_TRUE(xmllint.waitForFinished(60000));
        EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAll().toStdString();
    }
    conferirSemSegredos();

    // two DPS: X003, nothing sent
    novaNotaNacional(QStringLiteral("58"));
    // The first note is still in the list, so this sending would have two DPS while the operation
    // takes one. It has to be turned down before the call: the server still counts one request.
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
}

// The default way of sending takes the same operation with one DPS: that DPS is signed too.
TEST_F(ISSDigitalApi, DpsAssinadaNoEnvioPadrao)
{
    novaNotaNacional(QStringLiteral("57"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("RecepcionarDps", recebida()));
    // Differs from the test before it only in the mode. The default mode must reach the same
    // service, and must not lose the signature on the way there.
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 0) << primeiroErro(e);
    ASSERT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    // Stops here if nothing was signed, so that the failure says so plainly instead of showing an
    // error of xmlsec1.
    ASSERT_TRUE(e.ArquivoEnvio.contains(QLatin1String("Signature")));
    EXPECT_EQ(errosAssinatura(e.ArquivoEnvio, QStringLiteral("/*/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id http://www.sped.fazenda.gov.br/nfse:infDPS")})
                  .toStdString(),
              std::string());
}

// The town's messages: "L000" an alert, a code with a correction only an error, a code alone kept; a list
// without entries read as one message; an answer without receipt nor note a failure; a page a failure.
TEST_F(ISSDigitalApi, MensagensDoSistema)
{
    novaNotaNacional(QStringLiteral("57"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       resposta("RecepcionarDps",
                                QStringLiteral("<retornoRTC><infRetorno><erros><erro><codigo>L000</codigo><descricao>Aviso"
                                               "</descricao></erro><erro><codigo>E7</codigo><correcao>Informe o CEP</correcao>"
                                               "</erro><erro><codigo>E8</codigo></erro></erros></infRetorno></retornoRTC>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    // A reference to the response that each sending below fills again; the later checks depend on
    // the earlier errors having been cleared.
    const TNFSeEmiteResponse& e = nfse.WebService().Emite;
    // L000 must not be among the errors, as it is found in Alertas instead. E8 has neither
    // description nor correction and is still kept, because the code may be all the user has to go
    // by.
    EXPECT_EQ(codigos(e), (QStringList{QStringLiteral("E7"), QStringLiteral("E8")}));
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Descricao, QStringLiteral("Aviso"));
    EXPECT_FALSE(e.Sucesso);

    // Here "erros" holds the code itself, with no "erro" inside, and the text is in "detalhe". It
    // has to be read as one message, with the detail used as its description.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       resposta("RecepcionarDps", QStringLiteral("<retornoRTC><infRetorno><retornoNFSe><erros><codigo>E9"
                                                                 "</codigo><detalhe>DPS duplicada</detalhe></erros>"
                                                                 "</retornoNFSe></infRetorno></retornoRTC>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    ASSERT_EQ(codigos(e), QStringList{QStringLiteral("E9")});
    EXPECT_EQ(e.Erros[0].Descricao, QStringLiteral("DPS duplicada"));

    // A well-formed answer that says nothing. With no error from the town, the failure has to come
    // from the lack of both a receipt and a note.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       resposta("RecepcionarDps", QStringLiteral("<retornoRTC><infRetorno/></retornoRTC>")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_GT(e.Erros.Count(), 0);

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>502</title></head></html>"), 502);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(e.Sucesso);
    EXPECT_GT(e.Erros.Count(), 0);
}

// The situation and the processing asked by signed messages with the issuer and the protocol, the DPS key as Id;
// the processing's NFS-e, sent escaped, loaded into its note; a failure text an error.
TEST_F(ISSDigitalApi, SituacaoEProcessamento)
{
    // The arguments are checked one after the other: without a protocol X101, with the protocol
    // but no DPS identifier X126. Both come before the call, as the empty list of requests shows.
    nfse.ConsultarSituacao({}, {});
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X101")});
    nfse.ConsultarSituacao(QStringLiteral("P-1"), {});
    EXPECT_EQ(codigos(nfse.WebService().ConsultaSituacao), QStringList{QStringLiteral("X126")});
    EXPECT_TRUE(servidor.pedidos().isEmpty());

    servidor.responder(QStringLiteral("ConsultarSituacao"), Transporte::Soap11,
                       resposta("ConsultarStatusDps", QStringLiteral("<retornoRTC><infRetorno><status>3</status><protocolo>"
                                                                     "P-1</protocolo><dhStatus>2025-03-05T10:05:00</dhStatus>"
                                                                     "</infRetorno></retornoRTC>")));
    nfse.ConsultarSituacao(QStringLiteral("P-1"), QStringLiteral("D1"));
    const TNFSeConsultaSituacaoResponse& s = nfse.WebService().ConsultaSituacao;
    ASSERT_EQ(s.Erros.Count(), 0) << primeiroErro(s);
    EXPECT_EQ(s.Situacao, QStringLiteral("3"));
    documento = XmlDocument::parse(s.ArquivoEnvio);
    EXPECT_EQ(documento.root().localName(), QStringLiteral("ConsultarStatusDps"));
    // value_or() turns an absent attribute into an empty text, so the comparison fails in the
    // normal way instead of ending in an exception.
    EXPECT_EQ(documento.root().attribute(QStringLiteral("Id")).value_or(QString()), QStringLiteral("D1"));
    // Fixes the order of the children, with the signature last.
    EXPECT_EQ(filhos(documento.root()), QStringLiteral("CNPJ,IM,Protocolo,Signature"));
    EXPECT_EQ(textoNo(documento.root(), "IM"), QStringLiteral("123456"));
    // Here the Id is on the root itself, so the element named for xmlsec1 is ConsultarStatusDps,
    // and the signature lies inside the element it signs.
    EXPECT_EQ(errosAssinatura(s.ArquivoEnvio, QStringLiteral("/*/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id http://www.sped.fazenda.gov.br/nfse:ConsultarStatusDps")})
                  .toStdString(),
              std::string());
    Chamada situacao{"ConsultarSituacao", "", "<ws:ConsultarStatusDps><xml>%1</xml></ws:ConsultarStatusDps>"};
    // The declaration is taken off here as well, but the form stays at its default, unlike the
    // sending of the DPS, which uses CDATA.
    situacao.mensagem = [](const QString& m) { return SemDeclaracaoXml(m); };
    conferirPedido(cidade, situacao, s.ArquivoEnvio);

    TNotaFiscal& n = novaNotaNacional(QStringLiteral("57"));
    // The XML has to be built by hand, because nothing is sent for this note and the reply below
    // needs its DPS.
    n.GerarXML();
    // Puts together the NFS-e the town would return: its number, its time and the DPS inside it.
    // The declaration of the DPS is removed because XML allows one only at the very start of a
    // document.
    const QString nfseNacional =
        QStringLiteral("<NFSe xmlns=\"http://www.sped.fazenda.gov.br/nfse\" versao=\"1.01\"><infNFSe Id=\"NFS%1\"><nNFSe>301"
                       "</nNFSe><dhProc>2025-03-05T10:01:00-03:00</dhProc>%2</infNFSe></NFSe>")
            .arg(QLatin1String(kChaveNacional), SemDeclaracaoXml(n.XmlRps));
    // The NFS-e travels as escaped text within "xmlNfseNacional", so it has to be unescaped and
    // parsed as a document of its own. The prefix "dps:" on the elements, absent from the reply
    // used further down, requires reading by local name.
    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("ConsultarDps", QStringLiteral("<dps:ConsultarDpsResposta xmlns:dps=\"urn:dps\"><dps:protocolo>P-1"
                                                               "</dps:protocolo><dps:status>4</dps:status><dps:idDps>D1"
                                                               "</dps:idDps><dps:xmlNfseNacional>%1</dps:xmlNfseNacional>"
                                                               "</dps:ConsultarDpsResposta>")
                                                    .arg(nfseNacional.toHtmlEscaped())));
    nfse.ConsultarLoteRps(QStringLiteral("P-1"), QStringLiteral("D1"));
    const TNFSeConsultaLoteRpsResponse& l = nfse.WebService().ConsultaLoteRps;
    ASSERT_EQ(l.Erros.Count(), 0) << primeiroErro(l);
    EXPECT_EQ(l.Situacao, QStringLiteral("4"));
    EXPECT_EQ(l.idRps, QStringLiteral("D1"));
    // Still one: the NFS-e went to the note with DPS 57 and did not become a second note.
    ASSERT_EQ(nfse.NotasFiscais().Count(), 1);
    EXPECT_EQ(nfse.NotasFiscais().Items(0).NFSe().Numero, QStringLiteral("301"));
    documento = XmlDocument::parse(l.ArquivoEnvio);
    EXPECT_EQ(documento.root().localName(), QStringLiteral("ConsultarDps"));

    servidor.responder(QStringLiteral("ConsultarLote"), Transporte::Soap11,
                       resposta("ConsultarDps", QStringLiteral("<ConsultarDpsResposta><protocolo>P-1</protocolo><mensagemErro>"
                                                               "Falha</mensagemErro></ConsultarDpsResposta>")));
    nfse.ConsultarLoteRps(QStringLiteral("P-1"), QStringLiteral("D1"));
    ASSERT_EQ(l.Erros.Count(), 1);
    // The town sends a text without a code. The error keeps its code empty rather than receiving
    // an invented one.
    EXPECT_TRUE(l.Erros[0].Codigo.isEmpty());
    EXPECT_EQ(l.Erros[0].Descricao, QStringLiteral("Falha"));
    // The query before this one left "D1" here; it must not remain beside an answer that does not
    // bring it.
    EXPECT_TRUE(l.idRps.isEmpty());
    conferirSemSegredos();
}

// The DPS sent and its answer lost: the national query by the DPS's id settles it, nothing sent again.
TEST_F(ISSDigitalApi, RespostaPerdidaPelaConsultaNacional)
{
    novaNotaNacional(QStringLiteral("57"));
    // The server drops the connection, so the sending ends without an answer of any kind, neither
    // refusal nor receipt.
    servidor.derrubar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meUnitario, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // The number is noted rather than assumed, and compared after the query: what matters is that
    // the query adds no sending to it.
    const qsizetype envios = servidor.pedidos(QStringLiteral("GerarNFSe")).size();
    // Read from the note after the sending. The query must ask for exactly this identifier, since
    // it forms the end of the address for which the answer is prepared.
    const QString id = nfse.NotasFiscais().Items(0).NFSe().InfID.ID;
    ASSERT_FALSE(id.isEmpty());
    servidor.responder(QStringLiteral("ConsultarNFSeRps/dps/") + id, Transporte::Json,
                       QStringLiteral(R"({"idDps":"%1","chaveAcesso":"%2"})").arg(id, QLatin1String(kChaveNacional)));
    nfse.ConsultarNFSePorRps(QStringLiteral("57"), QStringLiteral("1"), QStringLiteral("1"));
    const TNFSeConsultaNFSeporRpsResponse& c = nfse.WebService().ConsultaNFSeporRps;
    ASSERT_EQ(c.Erros.Count(), 0) << primeiroErro(c);
    // The reply holds only the identifier and the access key, so the number 301 has to be taken
    // from the key.
    EXPECT_EQ(c.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(servidor.pedidos().last().metodo, "GET");
    // Together with the GET, shows that this call left the SOAP side altogether and carries no
    // envelope.
    EXPECT_FALSE(QString::fromUtf8(servidor.pedidos().last().corpo).contains(QLatin1String("Envelope")));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), envios);
    conferirSemSegredos();
}

// The event as the one member of a JSON object, its XML (quotes and all) one string value, posted to the note's
// events with the JSON content type; its signature holds.
TEST_F(ISSDigitalApi, EventoEmJson)
{
    // Starts from the common cancellation event and sets the fields this test depends on: the
    // note's key, the type, the reason and the sequence number.
    TInfEvento ev = eventoDeCancelamento();
    ev.pedRegEvento.chNFSe = QString::fromLatin1(kChaveNacional);
    ev.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
    ev.pedRegEvento.cMotivo = 1;
    ev.pedRegEvento.nPedRegEvento = 1;
    const QString caminho = QStringLiteral("EnviarEvento/nfse/%1/eventos").arg(QLatin1String(kChaveNacional));
    // A refusal with status 400 is enough, as the test is about the request. It also shows that an
    // error in JSON ends as a failure of the event.
    servidor.responder(caminho, Transporte::Json,
                       QStringLiteral(R"({"erros":[{"codigo":"E1235","descricao":"Evento recusado"}]})"), 400);
    nfse.EnviarEvento(ev);
    const QList<testing::PedidoMunicipal> pedidos = servidor.pedidos(caminho);
    ASSERT_EQ(pedidos.size(), 1);
    EXPECT_EQ(pedidos[0].metodo, "POST");
    // Only the start is compared, since a character set may follow the type.
    EXPECT_TRUE(pedidos[0].contentType.startsWith("application/json")) << pedidos[0].contentType.toStdString();
    // Parsing the body is itself the check on the quotes: an XML quote written without its
    // backslash would end the string early, and the body would not be an object.
    const QJsonDocument json = QJsonDocument::fromJson(pedidos[0].corpo);
    ASSERT_TRUE(json.isObject()) << pedidos[0].corpo.toStdString();
    // Despite the ending of the member's name, the value is read here as plain XML, neither
    // unpacked nor decoded.
    const QString xml = json.object().value(QStringLiteral("pedidoRegistroEventoXmlGZipB64")).toString();
    documento = XmlDocument::parse(xml);
    EXPECT_EQ(documento.root().localName(), QStringLiteral("pedRegEvento"));
    // The signature is checked on the text taken out of the JSON, so the escaping on the way must
    // give back the XML exactly as it was signed.
    EXPECT_EQ(errosAssinatura(xml, QStringLiteral("/*/*[local-name()='Signature']"),
                              {QStringLiteral("--id-attr:Id http://www.sped.fazenda.gov.br/nfse:infPedReg")})
                  .toStdString(),
              std::string());
    EXPECT_FALSE(nfse.WebService().EnviarEvento.Sucesso);
    conferirSemSegredos();
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
