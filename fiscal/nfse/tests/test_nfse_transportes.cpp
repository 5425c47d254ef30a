// The web-service frame and its nine transports against the local municipal server: the bytes and
// headers on the wire, the extraction of the reply, faults, retries and the saved exchange.
#include "fiscal/nfse/tests/ProvedorTeste.h"

#include "fiscal/base/tests/ImprimeQString.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/base/ssl/TDFeSSLHttpClass.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

namespace kiv::fiscal::nfse::teste {
namespace {

using testing::Transporte;

// The protected call sequence, opened to the tests.
template <typename T>
class Cliente : public T {
public:
    using T::T;
    // Calls the protected ExecutarServico and hands back its extracted reply. FPMsgOrig is set
    // first because the message goes in twice, as the kept original and as the argument. Items in
    // namespaces are whole declarations such as xmlns:a="urn:a", quotes included. With tags empty,
    // the reply comes back unread.
    QString executar(const QString& acao, const QString& mensagem, const QStringList& tags = {},
                     const QStringList& namespaces = {}, const QString& cabecalhoSoap = {})
    {
        this->FPMsgOrig = mensagem;
        return this->ExecutarServico(acao, mensagem, tags, namespaces, cabecalhoSoap);
    }
    // Static, so the text conversion can be tested without a component, a URL or a server. The
    // third argument is fixed to false.
    static QString converter(const QString& s, bool decodificar) { return T::ConverterXmlRetorno(s, decodificar, false); }
};

QString semLinhas(const QString& s) { return QString(s).remove(QLatin1Char('\r')).remove(QLatin1Char('\n')); }

// xmllint's verdict on a text: empty when it is well-formed XML.
QString xmllint(const QByteArray& xml)
{
    // Needs xmllint on the PATH. The final "-" makes it read standard input, so closing the write
    // channel is what signals the end of the text; without that, xmllint would keep waiting and
    // waitForFinished would run into its timeout.
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    p.write(xml);
    p.closeWriteChannel();
    p.waitForFinished();
    return p.exitCode() == 0 ? QString() : QString::fromUtf8(p.readAllStandardError());
}

// Fixes one path, "Servico", for the client's URL, the arranged replies and the recorded requests,
// so a test must use these helpers together. The nfse component, the servidor and the pasta folder
// come from the base fixture.
class Transportes : public NFSeTeste {
public:
    QString url() const { return servidor.url(QStringLiteral("Servico")); }
    // Takes last() of the recorded list, which must not be empty: call it after a request has
    // reached the server. It returns a copy, so later requests do not change it.
    testing::PedidoMunicipal ultimo() const { return servidor.pedidos(QStringLiteral("Servico")).last(); }
    // Must run before the call it answers. Tests that send two requests through the same client
    // arrange two replies, one for each.
    void responder(const QString& corpo, int status = 200)
    {
        servidor.responder(QStringLiteral("Servico"), Transporte::Xml, corpo, status);
    }
};

// Table test of what goes on the wire. A row builds its own client, sends one message and gives
// back what the server should have received; the loop at the end compares that with the recorded
// request.
TEST_F(Transportes, EnvelopesEOsCabecalhosDeCadaTransporte)
{
    const QString msg = QStringLiteral("<a:Op><b:v>1</b:v></a:Op>");
    const QStringList ns = {QStringLiteral("xmlns:a=\"urn:a\""), QStringLiteral("xmlns:b=\"urn:b\"")};
    // The caller's namespaces go on the Envelope root, after soapenv and in the order given, and
    // the Header is empty because no cabecalhoSoap is passed. The comparison is byte for byte, so
    // spacing and attribute order count.
    const QByteArray soap11 = "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                              "xmlns:a=\"urn:a\" xmlns:b=\"urn:b\"><soapenv:Header/><soapenv:Body><a:Op><b:v>1</b:v>"
                              "</a:Op></soapenv:Body></soapenv:Envelope>";
    // The two SOAP versions should differ in the envelope namespace and nowhere else in the body,
    // so the 1.2 text is derived from the 1.1 text.
    QByteArray soap12 = soap11;
    soap12.replace("http://schemas.xmlsoap.org/soap/envelope/", "http://www.w3.org/2003/05/soap-envelope");

    struct Caso {
        const char* nome;
        // Has two results: the body as the return value and the media type through the reference.
        // The lambdas capture msg, ns and the envelopes by reference, which holds because they run
        // inside this same test.
        std::function<QByteArray(Transportes&, QByteArray& contentType)> enviar; // answers the expected body
        QByteArray soapAction;                                                   // the header; empty: absent
    };
    const Caso casos[] = {
        {"SOAP 1.1",
         [&](Transportes& t, QByteArray& ct) {
             Cliente<TZUDaNFSeXWebserviceSoap11> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"));
             c.executar(QStringLiteral("urn:acao"), msg, {}, ns);
             ct = "text/xml";
             return soap11;
         },
         "urn:acao"},
        {"SOAP 1.2",
         [&](Transportes& t, QByteArray& ct) {
             Cliente<TZUDaNFSeXWebserviceSoap12> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"));
             c.executar(QStringLiteral("urn:acao"), msg, {}, ns);
             // SOAP 1.2 has no SOAPAction header: the action travels as a parameter of the media
             // type, which is why this row expects the header to be absent.
             ct = "application/soap+xml;action=\"urn:acao\"";
             return soap12;
         },
         ""},
        {"sem SOAP",
         [&](Transportes& t, QByteArray& ct) {
             Cliente<TZUDaNFSeXWebserviceNoSoap> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"),
                                                   QStringLiteral("text/xml"));
             // Text outside ASCII must leave as UTF-8: ç becomes C3 A7 and ã becomes C3 A3. There
             // is no envelope here, yet the action still goes in the SOAPAction header.
             c.executar(QStringLiteral("urn:acao"), QStringLiteral("<Op>ação</Op>"));
             ct = "text/xml";
             return QByteArray("<Op>a\xC3\xA7\xC3\xA3o</Op>");
         },
         "urn:acao"},
        {"REST",
         [&](Transportes& t, QByteArray& ct) {
             Cliente<TZUDaNFSeXWebserviceRest> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"));
             // An action is passed on purpose: this transport must not turn it into a SOAPAction
             // header.
             c.executar(QStringLiteral("urn:acao"), QStringLiteral("{\"dps\":\"ç\"}"));
             ct = "application/json";
             return QByteArray("{\"dps\":\"\xC3\xA7\"}");
         },
         ""},
        {"REST com credenciais",
         [&](Transportes& t, QByteArray& ct) {
             Cliente<TZUDaNFSeXWebserviceRest2> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"));
             // The XML becomes a JSON string value, so its quotes are escaped, and both the CR LF
             // and the lone LF are dropped: the three input lines arrive as one. The user and
             // password are added from the emitter's settings.
             c.executar({}, QStringLiteral("<a x=\"1\">\r\nlinha\n</a>"));
             ct = "application/json";
             return QByteArray(R"({"xml": "<a x=\"1\">linha</a>", "usuario": "usuario.teste", "senha": "S3nh@Secreta"})");
         },
         ""},
        {"misto 1 em JSON",
         [&](Transportes& t, QByteArray& ct) {
             // The media type given to the constructor picks the form: with application/json the
             // message goes bare and without SOAPAction, while the next row sends text/xml and
             // gets the SOAP 1.1 envelope and the header.
             Cliente<TZUDaNFSeXWebserviceMisto1> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"),
                                                   QStringLiteral("application/json"));
             c.executar(QStringLiteral("urn:acao"), QStringLiteral("{}"));
             ct = "application/json";
             return QByteArray("{}");
         },
         ""},
        {"misto 1 em SOAP",
         [&](Transportes& t, QByteArray& ct) {
             Cliente<TZUDaNFSeXWebserviceMisto1> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"),
                                                   QStringLiteral("text/xml"));
             c.executar(QStringLiteral("urn:acao"), msg, {}, ns);
             ct = "text/xml";
             return soap11;
         },
         "urn:acao"},
        {"misto 3 em JSON",
         [&](Transportes& t, QByteArray& ct) {
             // With application/json this transport sends the message as it is, with no
             // credentials added. Built without a media type, it sends a multipart form instead,
             // which FormulariosMultipart checks.
             Cliente<TZUDaNFSeXWebserviceMisto3> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"),
                                                   QStringLiteral("application/json"));
             c.executar({}, QStringLiteral("{\"a\":1}"));
             ct = "application/json";
             return QByteArray("{\"a\":1}");
         },
         ""},
        {"misto 4 em JSON",
         [&](Transportes& t, QByteArray& ct) {
             Cliente<TZUDaNFSeXWebserviceMisto4> c(&t.nfse, TMetodo::tmRecepcionar, t.url(), QStringLiteral("POST"),
                                                   QStringLiteral("application/json"));
             c.executar({}, QStringLiteral("{\"a\":1}"));
             ct = "application/json";
             return QByteArray("{\"a\":1}");
         },
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The reply has to be in place before enviar runs, since enviar makes the HTTP call
        // itself.
        responder(QStringLiteral("ok"));
        QByteArray contentType;
        // Order matters: this call fills contentType and produces the request that ultimo() reads
        // next.
        const QByteArray esperado = c.enviar(*this, contentType);
        const testing::PedidoMunicipal p = ultimo();
        EXPECT_EQ(p.metodo, "POST");
        EXPECT_EQ(p.corpo, esperado);
        EXPECT_EQ(p.contentType, contentType);
        EXPECT_EQ(p.cabecalho("SOAPAction"), c.soapAction);
    }
}

// Pins that the media type is state kept in the client: a call appends its action to what is
// already there, so after two calls with action A the parameter appears twice. A client built for
// a single call carries it once.
TEST_F(Transportes, UmClienteSoap12UsadoDuasVezesRepeteAAcao)
{
    Cliente<TZUDaNFSeXWebserviceSoap12> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    responder(QStringLiteral("ok"));
    responder(QStringLiteral("ok"));
    c.executar(QStringLiteral("A"), QStringLiteral("<x/>"));
    c.executar(QStringLiteral("A"), QStringLiteral("<x/>"));
    EXPECT_EQ(c.MimeType(), "application/soap+xml;action=\"A\";action=\"A\"");
}

// Checks the transports that wrap the message in a form: the first block compares raw bytes, the
// other two compare the parts as the server parsed them.
TEST_F(Transportes, FormulariosMultipart)
{
    const QString msg = QStringLiteral("<Lote>São Paulo</Lote>");
    {
        Cliente<TZUDaNFSeXWebserviceMulti2> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
        // The prefix starts the file name of the part and the service supplies the rest: "44" with
        // tmRecepcionar gives 44-env-lot.xml.
        c.Prefixo = QStringLiteral("44");
        responder(QStringLiteral("ok"));
        c.executar({}, msg);
        // Part of the boundary varies between runs, so it is read from the client after the call
        // and the expected bytes are built from it. Only its shape can be tested against a fixed
        // pattern.
        const QByteArray b = c.Boundary().toLatin1();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^----=_Part_3_[0-9A-F]{8}$")).match(c.Boundary()).hasMatch());
        const testing::PedidoMunicipal p = ultimo();
        // The boundary contains "=", which a MIME parameter value may hold only inside quotes. In
        // the body it is preceded by two more hyphens, and the closing delimiter ends with another
        // two. The ã of the message is code point 227, hence &#227; below.
        EXPECT_EQ(p.contentType, "multipart/form-data; boundary=\"" + b + "\"");
        // The part declares Cp1252: what lies outside ASCII goes as character references.
        EXPECT_EQ(p.corpo, "--" + b + "\r\nContent-Type: text/xml; charset=Cp1252; name=44-env-lot.xml\r\n"
                                      "Content-Transfer-Encoding: binary\r\n"
                                      "Content-Disposition: form-data; name=\"44-env-lot.xml\"; filename=\"44-env-lot.xml\"\r\n"
                                      "\r\n<Lote>S&#227;o Paulo</Lote>\r\n--" + b + "--\r\n");
    }
    {
        // A different service changes the file name: prefix "9" with tmEnviarEvento gives
        // 9-env-eve.xml. The credentials travel as ordinary fields ahead of the file.
        Cliente<TZUDaNFSeXWebserviceMisto3> c(&nfse, TMetodo::tmEnviarEvento, url(), QStringLiteral("POST"));
        c.Prefixo = QStringLiteral("9");
        responder(QStringLiteral("ok"));
        c.executar({}, QStringLiteral("<e/>"));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}_Synapse_boundary$")).match(c.Boundary()).hasMatch());
        const testing::PedidoMunicipal p = ultimo();
        // Stops the test here on a mismatch, because the indexing below would otherwise read past
        // the end of the list.
        ASSERT_EQ(p.partes.size(), 3);
        EXPECT_EQ(p.partes[0].nome(), "login");
        EXPECT_EQ(p.partes[0].conteudo, "usuario.teste");
        EXPECT_EQ(p.partes[1].nome(), "senha");
        EXPECT_EQ(p.partes[1].conteudo, kSenha);
        EXPECT_EQ(p.partes[2].nome(), "f1");
        EXPECT_EQ(p.partes[2].arquivo(), "9-env-eve.xml");
        EXPECT_EQ(p.partes[2].conteudo, "<e/>");
    }
    {
        Cliente<TZUDaNFSeXWebserviceMisto4> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
        responder(QStringLiteral("ok"));
        c.executar({}, QStringLiteral("<m/>"));
        const testing::PedidoMunicipal p = ultimo();
        // The message is the sole part: unlike the previous transport, this one adds no login or
        // password fields.
        ASSERT_EQ(p.partes.size(), 1);
        EXPECT_EQ(p.partes[0].conteudo, "<m/>");
    }
}

// The credentials are checked before anything is sent. The two halves use different transports to
// show that both make the check.
TEST_F(Transportes, TransportesComCredenciaisPedemUsuarioESenha)
{
    nfse.Configuracoes().Geral().Emitente.WSUser.clear();
    Cliente<TZUDaNFSeXWebserviceRest2> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    EXPECT_EQ(Falha([&] { c.executar({}, QStringLiteral("<a/>")); }),
              "O provedor Simple necessita que a propriedade: Configuracoes.Geral.Emitente.WSUser seja informada.");
    // The user is filled in again so that the call gets past that check and reaches the password,
    // where a value made of spaces counts as missing.
    nfse.Configuracoes().Geral().Emitente.WSUser = QStringLiteral("u");
    nfse.Configuracoes().Geral().Emitente.WSSenha = QStringLiteral("  ");
    Cliente<TZUDaNFSeXWebserviceMisto3> m(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    EXPECT_EQ(Falha([&] { m.executar({}, QStringLiteral("<a/>")); }),
              "O provedor Simple necessita que a propriedade: Configuracoes.Geral.Emitente.WSSenha seja informada.");
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// The password is placed inside a JSON string, so its quote and backslash must be escaped: a"b\c
// goes out as a\"b\\c. Unescaped, the quote would end the value early and the body would no longer
// be JSON.
TEST_F(Transportes, ASenhaComAspasNaoQuebraOJson)
{
    nfse.Configuracoes().Geral().Emitente.WSSenha = QStringLiteral("a\"b\\c");
    Cliente<TZUDaNFSeXWebserviceRest2> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    responder(QStringLiteral("ok"));
    c.executar({}, QStringLiteral("<x/>"));
    EXPECT_EQ(ultimo().corpo, R"({"xml": "<x/>", "usuario": "usuario.teste", "senha": "a\"b\\c"})");
}

// The tags form a path, not a list of alternatives. The reply is followed step by step and the
// element of the last step that matched is returned, its own tags included; when none matches, the
// whole reply is returned.
TEST_F(Transportes, ExtracaoDaResposta)
{
    struct Caso {
        const char* nome;
        QString resposta;
        QStringList tags;
        QString esperado;
    };
    const QString aninhada = QStringLiteral("<r><return><EnviarLoteRpsResposta><x>1</x></EnviarLoteRpsResposta></return></r>");
    const QStringList tags = {QStringLiteral("return"), QStringLiteral("EnviarLoteRpsResposta")};
    // Cases beyond the plain path: a reply whose root is named a comes back whole although it
    // contains return; a Fault raises nothing when no tags are given; tags match without their
    // prefix, and an extracted element receives the namespace declaration that stood on the
    // Envelope; Body is found in other letter case; a JSON reply is returned untouched.
    const Caso casos[] = {
        {"caminho inteiro", aninhada, tags, QStringLiteral("<EnviarLoteRpsResposta><x>1</x></EnviarLoteRpsResposta>")},
        {"só o primeiro passo", QStringLiteral("<r><return><y/></return></r>"), tags,
         QStringLiteral("<return><y/></return>")},
        {"nenhum passo", QStringLiteral("<r><outro/></r>"), tags, QStringLiteral("<r><outro/></r>")},
        {"raiz chamada a", QStringLiteral("<a><return><b/></return></a>"), tags, QStringLiteral("<a><return><b/></return></a>")},
        {"sem tags a resposta vai sem ler", QStringLiteral("<Fault><faultcode>1</faultcode></Fault>"), {},
         QStringLiteral("<Fault><faultcode>1</faultcode></Fault>")},
        {"dentro do envelope SOAP",
         QStringLiteral("<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns2=\"urn:n\"><S:Body>"
                        "<ns2:Resp><ns2:v>ç</ns2:v></ns2:Resp></S:Body></S:Envelope>"),
         {QStringLiteral("v")}, QStringLiteral("<ns2:v xmlns:ns2=\"urn:n\">ç</ns2:v>")},
        {"Body sem prefixo em outra caixa", QStringLiteral("<Envelope><BODY><r><v>2</v></r></BODY></Envelope>"),
         {QStringLiteral("v")}, QStringLiteral("<v>2</v>")},
        {"JSON", QStringLiteral("{\"ok\": true}"), tags, QStringLiteral("{\"ok\": true}")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new client for each row, so that nothing kept from an earlier reply can influence the
        // next one.
        Cliente<TZUDaNFSeXWebserviceSoap11> cliente(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
        responder(c.resposta);
        EXPECT_EQ(cliente.executar(QStringLiteral("a"), QStringLiteral("<m/>"), c.tags), c.esperado);
    }
}

// Sends the same envelope to both kinds of client. The SOAP one removes Envelope and Body first,
// so its path starts below r. The REST one treats the envelope as ordinary XML, so its path has to
// name Body and then r.
TEST_F(Transportes, SoOsTransportesSoapTiramOEnvelope)
{
    const QString envelope = QStringLiteral("<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                                            "<soap:Body><r><v>1</v></r></soap:Body></soap:Envelope>");
    Cliente<TZUDaNFSeXWebserviceSoap12> soap(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    responder(envelope);
    EXPECT_EQ(soap.executar({}, QStringLiteral("<m/>"), {QStringLiteral("v")}), "<v>1</v>");
    Cliente<TZUDaNFSeXWebserviceRest> rest(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    responder(envelope);
    EXPECT_EQ(rest.executar({}, QStringLiteral("{}"), {QStringLiteral("Body"), QStringLiteral("r")}),
              "<r><v>1</v></r>");
}

// A Fault can arrive with an HTTP error or with status 200, and both must end in an exception that
// carries the fault's text.
TEST_F(Transportes, FalhasHttpESoap)
{
    Cliente<TZUDaNFSeXWebserviceNoSoap> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"),
                                          QStringLiteral("text/xml"));
    responder(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Fault><faultcode>c1</faultcode>"
                             "<faultstring>texto</faultstring></Fault>"),
              500);
    // The message opens with the internal code, the HTTP status and the URL, and closes with the
    // fault as "code - text". Only both ends are compared, which leaves what lies between them
    // free.
    const QString erro = Falha([&] { c.executar(QStringLiteral("a"), QStringLiteral("<m/>"), {QStringLiteral("r")}); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ") + url())) << erro.toStdString();
    EXPECT_TRUE(erro.endsWith(QStringLiteral("\r\nc1 - texto"))) << erro.toStdString();

    // The same fault with HTTP 200 is found when the reply is read.
    Cliente<TZUDaNFSeXWebserviceNoSoap> d(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"),
                                          QStringLiteral("text/xml"));
    responder(QStringLiteral("<Fault><faultstring>só texto</faultstring></Fault>"));
    // The tag is needed for the fault to be noticed, since without tags the reply is not read. The
    // fault has no faultcode, so 999 takes its place.
    EXPECT_EQ(Falha([&] { d.executar(QStringLiteral("a"), QStringLiteral("<m/>"), {QStringLiteral("r")}); }),
              "999 - só texto");
}

TEST_F(Transportes, ParteHtmlEEnderecoBase)
{
    Cliente<TZUDaNFSeXWebserviceNoSoap> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"),
                                          QStringLiteral("text/xml"));
    // The HTML arrives escaped inside codigo_html. HtmlRetorno keeps that element with its tags,
    // decodes the entities, so &lt;b&gt; becomes <b> and &quot; a quote, and leaves out the
    // surrounding a and z.
    responder(QStringLiteral("<x>a<codigo_html>&lt;b&gt;oi&quot;&lt;/b&gt;</codigo_html>z</x>"));
    c.executar({}, QStringLiteral("<m/>"));
    EXPECT_EQ(c.HtmlRetorno(), "<codigo_html><b>oi\"</b></codigo_html>");

    const std::pair<const char*, const char*> bases[] = {{"https://h.exemplo/a/b?c=1", "https://h.exemplo/"},
                                                         {"https://h.exemplo", "https://h.exemplo"},
                                                         {"h.exemplo/a", "h.exemplo/"},
                                                         {"", ""}};
    for (const auto& [endereco, base] : bases) {
        TZUDaNFSeXWebserviceSoap11 w(&nfse, TMetodo::tmRecepcionar, QString::fromLatin1(endereco), QStringLiteral("POST"));
        EXPECT_EQ(w.BaseURL(), QString::fromLatin1(base)) << endereco;
    }
}

// A message is passed on purpose: with GET it must not reach the wire.
TEST_F(Transportes, GetNaoLevaCorpo)
{
    Cliente<TZUDaNFSeXWebserviceRest> c(&nfse, TMetodo::tmConsultarDFe, url(), QStringLiteral("GET"));
    responder(QStringLiteral("{}"));
    c.executar({}, QStringLiteral("{\"nao\": \"vai\"}"));
    EXPECT_EQ(ultimo().metodo, "GET");
    EXPECT_TRUE(ultimo().corpo.isEmpty());
}

// A handler may ask for a retry on each failure, so the limit has to come from the settings and
// not from the handler.
TEST_F(Transportes, ErrosDeTransmissaoRetentadosSaoLimitados)
{
    int chamadas = 0;
    QByteArrayList vistos;
    nfse.OnTransmitError = [&](int, int, const QString&, const QByteArray& dados, const QString&, bool& retentar, bool&) {
        ++chamadas;
        vistos << dados;
        retentar = true; // a handler that would ask for ever
    };
    // Arranges more dropped connections than the three attempts allowed, so a fourth attempt would
    // fail as well and show up in the count.
    for (int i = 0; i < 5; ++i)
        servidor.derrubar(QStringLiteral("Servico"));
    Cliente<TZUDaNFSeXWebserviceSoap11> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    // The comparison with "<nada>" asserts that some exception was raised; its wording is not
    // pinned.
    EXPECT_NE(Falha([&] { c.executar({}, QStringLiteral("<m><Senha>segredo-do-ws</Senha></m>")); }), "<nada>");
    EXPECT_EQ(chamadas, 3); // the settings' three attempts
    // The handler is told what was sent, never the credentials in it.
    for (const QByteArray& v : vistos) {
        // Both checks are needed: the element must still be there, which shows that the handler
        // did receive the message, while its content must have been replaced.
        EXPECT_TRUE(v.contains("<Senha>")) << v.toStdString();
        EXPECT_FALSE(v.contains("segredo-do-ws")) << v.toStdString();
    }
    EXPECT_EQ(servidor.pedidos(QStringLiteral("Servico")).size(), 3);

    // Marking the error as handled, without asking for a retry, replaces the exception with an
    // empty result. No new drop is arranged: five were set and three used, so this call meets the
    // fourth.
    nfse.OnTransmitError = [&](int, int, const QString&, const QByteArray&, const QString&, bool&, bool& tratado) {
        tratado = true;
    };
    Cliente<TZUDaNFSeXWebserviceSoap11> d(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    EXPECT_EQ(d.executar({}, QStringLiteral("<m/>"), {QStringLiteral("r")}), QString());
}

// When OnTransmit is assigned, the handler stands in for the HTTP exchange and fills in the reply
// and the status through its reference parameters.
TEST_F(Transportes, OEventoDeTransmissaoSubstituiOHttp)
{
    nfse.OnTransmit = [](const QByteArray& dados, const QString&, const QString& acao, const QString&, QByteArray& resposta,
                         int& http, int&) {
        resposta = "<r>" + acao.toUtf8() + QByteArray::number(dados.size()) + "</r>";
        http = 200;
    };
    Cliente<TZUDaNFSeXWebserviceNoSoap> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"),
                                          QStringLiteral("text/xml"));
    // The reply proves what the handler received: action "A" followed by the size of "<m/>", which
    // is 4 bytes. Since that reply goes through the normal path, it is returned like one from the
    // server.
    EXPECT_EQ(c.executar(QStringLiteral("A"), QStringLiteral("<m/>")), "<r>A4</r>");
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

TEST_F(Transportes, ArquivosDaTrocaComOPrefixoLimpoESemASenha)
{
    Cliente<TZUDaNFSeXWebserviceRest2> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    // The slash and the hyphen are removed from the prefix, giving 20240001A. A slash left in the
    // name would point to a subfolder.
    c.Prefixo = QStringLiteral("2024/0001-A");
    responder(QStringLiteral("<r>ok</r>"));
    c.executar({}, QStringLiteral("<m/>"), {QStringLiteral("r")});
    EXPECT_TRUE(ultimo().corpo.contains(kSenha)); // the wire has it
    QDir salvar(pasta.filePath(QStringLiteral("salvar")));
    QStringList nomes = salvar.entryList(QDir::Files);
    // Sorting fixes the order whatever the directory listing does. The hyphen comes before the
    // dot, so "env-lot-soap.xml" stands ahead of "env-lot.xml" in the expected list.
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("20240001A-env-lot-soap.xml"), QStringLiteral("20240001A-env-lot.xml"),
                                  QStringLiteral("20240001A-rec-soap.xml"), QStringLiteral("20240001A-rec.xml")}));
    QFile envelope(salvar.filePath(QStringLiteral("20240001A-env-lot-soap.xml")));
    ASSERT_TRUE(envelope.open(QIODevice::ReadOnly));
    // This file holds the body as transmitted, the one place among the sent texts where the
    // transport added the password. The wire must carry the real value while the saved copy
    // carries asterisks.
    const QByteArray salvo = envelope.readAll();
    EXPECT_FALSE(salvo.contains(kSenha));
    EXPECT_TRUE(salvo.contains("\"senha\": \"************\""));
}

// The settings choose the file extensions separately: the message and the transmitted body become
// .json and the extracted reply .txt. The raw reply, 5-dfe-soap.xml, keeps .xml because its format
// is not changed here.
TEST_F(Transportes, ArquivosEmOutroFormato)
{
    provedor().ConfigGeral().FormatoArqEnvio = TFormatoArq::tfaJson;
    provedor().ConfigGeral().FormatoArqEnvioSoap = TFormatoArq::tfaJson;
    provedor().ConfigGeral().FormatoArqRetorno = TFormatoArq::tfaTxt;
    Cliente<TZUDaNFSeXWebserviceRest> c(&nfse, TMetodo::tmConsultarDFe, url(), QStringLiteral("POST"));
    c.Prefixo = QStringLiteral("5");
    responder(QStringLiteral("<?xml version=\"1.0\"?><r>ok</r>"));
    c.executar({}, QStringLiteral("{\"a\": 1}"));
    QDir salvar(pasta.filePath(QStringLiteral("salvar")));
    QStringList nomes = salvar.entryList(QDir::Files);
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("5-con-dfe-soap.json"), QStringLiteral("5-con-dfe.json"),
                                  QStringLiteral("5-dfe-soap.xml"), QStringLiteral("5-dfe.txt")}));
    QFile f(salvar.filePath(QStringLiteral("5-dfe.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The XML declaration that came with the reply is not in the saved text, although no tags were
    // passed.
    EXPECT_EQ(f.readAll(), "<r>ok</r>");
}

TEST_F(Transportes, EnvelopeSempreBemFormado)
{
    // The message starts with an XML declaration, which is legal only at the very beginning of a
    // document. It must be removed before the message goes inside the Body, or xmllint would
    // reject the envelope.
    Cliente<TZUDaNFSeXWebserviceSoap11> c(&nfse, TMetodo::tmEnviarEvento, url(), QStringLiteral("POST"));
    responder(QStringLiteral("ok"));
    // A reason with markup characters, escaped by the message writer, stays escaped in the envelope.
    c.executar({}, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><e><xMotivo>a &lt; b &amp; c</xMotivo></e>"));
    EXPECT_EQ(xmllint(ultimo().corpo), QString());
    EXPECT_TRUE(ultimo().corpo.contains("<xMotivo>a &lt; b &amp; c</xMotivo>"));

    // A message that is not XML is refused before anything is sent.
    Cliente<TZUDaNFSeXWebserviceSoap11> d(&nfse, TMetodo::tmEnviarEvento, url(), QStringLiteral("POST"));
    // The first half of the test has already sent a request, so the check at the end compares
    // against this count and not against zero.
    const int antes = servidor.pedidos().size();
    EXPECT_TRUE(Falha([&] { d.executar({}, QStringLiteral("<e><xMotivo>a < b & c</xMotivo></e>")); })
                    .startsWith(QStringLiteral("A mensagem não é um XML bem formado")));
    // The value lacks its quotes: the accepted form is xmlns:a="urn:a". Pasted as it is into the
    // Envelope tag, it would make the whole envelope malformed.
    EXPECT_EQ(Falha([&] { d.executar({}, QStringLiteral("<x/>"), {}, {QStringLiteral("xmlns:a=urn")}); }),
              "Declaração de namespace inválida: xmlns:a=urn");
    EXPECT_EQ(servidor.pedidos().size(), antes);
}

// The client is told to trust a newly made CA that did not issue the server's certificate. The TLS
// handshake must fail, so the server records no request at all.
TEST_F(Transportes, OServidorEVerificado)
{
    platform::crypto::testing::TestCa outra(QStringLiteral("AC ESTRANHA"));
    const QString arquivo = pasta.filePath(QStringLiteral("outra-ca.pem"));
    outra.writePem(arquivo);
    nfse.SSL().ArquivoCA = arquivo;
    Cliente<TZUDaNFSeXWebserviceSoap11> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    EXPECT_TRUE(Falha([&] { c.executar({}, QStringLiteral("<m/>")); }).startsWith(QStringLiteral("Erro Interno")));
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// The validity of the client certificate is checked before connecting, so the error names the
// expiry date and the server sees nothing.
TEST_F(Transportes, CertificadoVencido)
{
    nfse.Configuracoes().Certificados().setDadosPFX(fiscal::testing::pki().pfxVencido);
    Cliente<TZUDaNFSeXWebserviceSoap11> c(&nfse, TMetodo::tmRecepcionar, url(), QStringLiteral("POST"));
    // The message shows the date in local time. Without the conversion the expected day could be
    // wrong: 01:00 UTC on the 10th is still the 9th at UTC-3.
    const QString data = fiscal::testing::pki().vencido.certificate.notAfter().toLocalTime().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(Falha([&] { c.executar({}, QStringLiteral("<m/>")); }),
              QStringLiteral("Data de Validade do Certificado já expirou: ") + data);
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// A transport that does not provide a service refuses it by name. The public methods are called
// directly, so the Cliente wrapper is not needed, and no reply is arranged because none is
// expected.
TEST_F(Transportes, ServicosQueOClienteNaoTem)
{
    TZUDaNFSeXWebserviceSoap11 c(&nfse, TMetodo::tmConsultarDFe, url(), QStringLiteral("POST"));
    EXPECT_EQ(Falha([&] { (void)c.ConsultarDFe({}, {}); }), "Serviço Consultar DFe não implementado para este provedor.");
    EXPECT_EQ(Falha([&] { (void)c.ConsultarParam({}, {}); }),
              "Serviço Consultar Parâmetro não implementado para este provedor.");
}

TEST(TransportesTexto, ConversaoDeRespostasEscapadas)
{
    using C = Cliente<TZUDaNFSeXWebserviceSoap11>;
    // Decoding turns the markup entities and the named letters into characters but leaves &amp;
    // alone: "&amp;amp;" comes out unchanged. Decoding it as well could leave a bare ampersand,
    // and the result would stop being XML.
    EXPECT_EQ(C::converter(QStringLiteral("&lt;a b=&quot;1&quot;&gt;S&atilde;o &amp;amp; &ccedil;&lt;/a&gt;"), true),
              "<a b=\"1\">São &amp;amp; ç</a>");
    // With false the conversion runs the other way. The ampersands of the entities it produces are
    // not escaped again: "<" gives &lt; and not &amp;lt;. The apostrophe becomes the numeric
    // &#39;.
    EXPECT_EQ(C::converter(QStringLiteral("<a b='1'>&</a>"), false), "&lt;a b=&#39;1&#39;&gt;&amp;&lt;/a&gt;");
}

TEST(TransportesTexto, NomesDosArquivosPorServico)
{
    // The names go between the prefix and the extension of the saved files, as in 44-env-lot.xml.
    // The last two rows show services without a name of their own, which get the general request
    // and response.
    const std::tuple<TMetodo, const char*, const char*> casos[] = {
        {TMetodo::tmRecepcionar, "env-lot", "rec"},
        {TMetodo::tmConsultarNFSePorRps, "con-nfse-rps", "comp-nfse"},
        {TMetodo::tmObterDANFSE, "con-nfse-chv", "lista-nfse-chv"},
        {TMetodo::tmGerarLote, "request", "response"},
        {TMetodo::tmTodos, "request", "response"},
    };
    for (const auto& [m, env, resp] : casos) {
        EXPECT_EQ(TZUDaNFSeXWebservice::NomeArqEnv(m), QString::fromLatin1(env));
        EXPECT_EQ(TZUDaNFSeXWebservice::NomeArqResp(m), QString::fromLatin1(resp));
    }
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
