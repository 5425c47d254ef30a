// SigISS against the local municipal server: "GerarNota" as the whole SOAP body, the query by number and the
// cancellation of the three versions, the SOAP-encoded replies and their messages, and the layout's RPS, note and
// mirror.
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/sigiss/TNFSeSigISS.h"
#include "fiscal/nfse/tests/CidadesTeste.h"

namespace kiv::fiscal::nfse::teste {
namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using testing::Transporte;

// The base town for the whole suite. SetUp selects it unchanged, while versao() and SemBaseDaAcao
// start from copies of it. The extra text gives the version and an action base per environment,
// and both bases are equal here, so the expected actions read "urn:sigiss_ws#GerarNota". The three
// envelope declarations and the class name are what conferirPedido is handed through this value,
// so a change here also changes what the emission test expects.
const Cidade kSigISS{.nome = "SigISS", .provedor = "SigISS", .classe = "TZUDaNFSeProviderSigISS",
                     .extra = QStringLiteral("Versao=1.00\nHomSoapAction=urn:sigiss_ws\nProSoapAction=urn:sigiss_ws"),
                     .envelope = {QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""),
                                  QStringLiteral("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""),
                                  QStringLiteral("xmlns:urn=\"urn:sigiss_ws\"")},
                     .forma = soap::Forma::Marcacao};

// Works on a copy, so kSigISS stays at 1.00 for the other tests. Version and class must be passed
// as a matching pair: "1.03" gives "Versao=1.03" and goes with "TZUDaNFSeProviderSigISS103". Both
// action bases stay the same for each version, which is why the 1.03 tests still expect actions
// under "urn:sigiss_ws".
Cidade versao(const char* v, const char* classe)
{
    Cidade c = kSigISS;
    c.classe = classe;
    c.extra = QStringLiteral("Versao=%1\nHomSoapAction=urn:sigiss_ws\nProSoapAction=urn:sigiss_ws").arg(QLatin1String(v));
    return c;
}

// A reply as the service encodes it: every value typed, the messages a SOAP array.
QString resposta(const char* operacao, const QString& conteudo, const QString& mensagens = {})
{
    // The three texts go into one arg() call, which fills them in a single pass, so a percent sign
    // inside the content or the messages is not taken for a placeholder. %1 occurs twice, in the
    // opening and the closing tag. The declared array size stays 1 even when a test passes two
    // items or none. With no messages the "DescricaoErros" element is still there but empty, which
    // RecusasEFalhas uses as the reply that says nothing.
    return QStringLiteral("<ns1:%1Response xmlns:ns1=\"urn:sigiss_ws\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">%2<DescricaoErros xsi:type=\"SOAP-ENC:Array\" "
                          "SOAP-ENC:arrayType=\"tns:tcEstruturaDescricaoErros[1]\">%3</DescricaoErros></ns1:%1Response>")
        .arg(QLatin1String(operacao), conteudo, mensagens);
}

QString item(const char* id, const char* processo, const char* erro)
{
    // The two texts are decoded as UTF-8 and escaped, so a case can hold accents and a plain "&":
    // "CNPJ & IM inválidos" travels as "CNPJ &amp; IM inválidos" and must come back in its first
    // form. The id is inserted as given, so it has to be plain Latin-1 without markup.
    return QStringLiteral("<item xsi:type=\"tns:tcEstruturaDescricaoErros\"><id xsi:type=\"xsd:string\">%1</id><DescricaoProcesso "
                          "xsi:type=\"xsd:string\">%2</DescricaoProcesso><DescricaoErro xsi:type=\"xsd:string\">%3</DescricaoErro></item>")
        .arg(QLatin1String(id), QString::fromUtf8(processo).toHtmlEscaped(), QString::fromUtf8(erro).toHtmlEscaped());
}

QString retornoNota(const char* nota)
{
    // One number feeds each value that the tests compare: "301" gives the note 301, the
    // authenticity AB301 and a link ending in "n=301&amp;c=AB301". The link's ampersand is escaped
    // because this is XML text, and the tests expect it plain after reading. No message is
    // included, so the caller decides whether the reply also carries an alert or an error.
    return QStringLiteral("<RetornoNota xsi:type=\"tns:tcRetornoNota\"><Resultado xsi:type=\"xsd:int\">1</Resultado><Nota "
                          "xsi:type=\"xsd:int\">%1</Nota><autenticidade xsi:type=\"xsd:string\">AB%1</autenticidade><LinkImpressao "
                          "xsi:type=\"xsd:string\">https://sigiss.teste/nota?n=%1&amp;c=AB%1</LinkImpressao></RetornoNota>")
        .arg(QLatin1String(nota));
}

// The RPS of the first generation as the layout's table gives it, for the test's note.
constexpr const char* kGerarNota =
    "<GerarNota xmlns=\"urn:sigiss_ws\"><DescricaoRps><ccm>123456</ccm><cnpj>11222333000181</cnpj><senha>S3nh@&lt;Secreta&gt;&amp;"
    "</senha><crc/><crc_estado/><servico>0101</servico><situacao>tp</situacao><valor>100,0000</valor><base>100,0000</base>"
    "<descricaoNF>Conserto &amp; revisao &lt;motor&gt; ]]&gt; \"ok\"</descricaoNF><tomador_tipo>2</tomador_tipo><tomador_cnpj>"
    "12345678909</tomador_cnpj><tomador_email>cliente@exemplo.com.br</tomador_email><tomador_razao>Cliente D'Avila &amp; Filhos"
    "</tomador_razao><tomador_fantasia/><tomador_endereco>Rua A</tomador_endereco><tomador_numero>10</tomador_numero>"
    "<tomador_bairro>Centro</tomador_bairro><tomador_CEP>30110000</tomador_CEP><tomador_cod_cidade>3106200</tomador_cod_cidade>"
    "<rps_num>7</rps_num><rps_serie>A</rps_serie><rps_tipo>1</rps_tipo><rps_dia>05</rps_dia><rps_mes>03</rps_mes><rps_ano>2025"
    "</rps_ano><rps_substituido/><cod_outro_municipio>3106200</cod_outro_municipio><retencao_iss>0,0000</retencao_iss>"
    "<retencao_pis>2</retencao_pis><retencao_cofins>2</retencao_cofins><retencao_csll>2</retencao_csll><pis>0,0000</pis>"
    "<cofins>0,0000</cofins><inss>0,0000</inss><irrf>0,0000</irrf><csll>0,0000</csll><dps_serv_mdprestacao>0"
    "</dps_serv_mdprestacao><dps_serv_mecafcomexp>00</dps_serv_mecafcomexp><dps_serv_mecafcomext>00</dps_serv_mecafcomext>"
    "<dps_serv_vincprest>0</dps_serv_vincprest><dps_serv_movtempbens>0</dps_serv_movtempbens></DescricaoRps></GerarNota>";

// Fixture for the suite. The server, the component and the checks come from CidadeTeste; what is
// added here is a note filled to match kGerarNota and short ways to write a note, read an element
// and query by number.
class SigISS : public CidadeTeste {
protected:
    // Runs before each test, so a test that needs another version or other settings calls escolher
    // again at its start and replaces this choice.
    void SetUp() override { escolher(kSigISS); }
    // Adds a note to the component's list and fills the fields the layout's table depends on. The
    // returned reference is the note in the list, so a test can change it further before emitting
    // or writing it. Because the note joins the list, a loop that emits one RPS per turn must
    // clear the list first.
    TNotaFiscal& nota(const QString& numero)
    {
        TNotaFiscal& n = novaNota(numero);
        TNFSe& r = n.NFSe();
        // The RPS date is written in three parts, rps_dia, rps_mes and rps_ano. Taking it from the
        // issue date gives the 05, 03 and 2025 of kGerarNota.
        r.DataEmissaoRps = r.DataEmissao;
        // These choices become codes in kGerarNota: the situation is written as "tp", and the
        // natural person below as tomador_tipo 2.
        r.SituacaoTrib = TSituacaoTrib::tsTributadaNoPrestador;
        r.Tomador.IdentificacaoTomador.Tipo = TTipoPessoa::tpPF;
        // The base repeats the service amount, so both "valor" and "base" come out as 100,0000.
        r.Servico.Valores.BaseCalculo = r.Servico.Valores.ValorServicos;
        TValores& v = r.Servico.Valores;
        // "No" is written as the code 2 in retencao_pis, retencao_cofins and retencao_csll, not as
        // zero or an empty element.
        v.RetidoPis = v.RetidoCofins = v.RetidoCsll = TnfseSimNao::snNao;
        return n;
    }
    // Writes the note and returns the "DescricaoRps" element under the root. The parsed document
    // stays in the fixture's documento so that a test can also check the root's name and
    // namespace. A second call replaces that document, so finish with one result before writing
    // again.
    XmlNode escrito(TNotaFiscal& n)
    {
        documento = XmlDocument::parse(n.GerarXML());
        return documento.root().childByLocalName(QStringLiteral("DescricaoRps"));
    }
    // Gives the text of an element by its path. The tests rely on two different answers: an empty
    // text for an element that is present without content, and "<ausente>" for one that was not
    // written at all.
    static QString texto(const XmlNode& n, const char* caminho) { return textoEm(n, caminho); }
    // Queries by number with only the first number filled in. An empty number is passed on as it
    // is, which is how ConsultaPorNumero reaches the provider's own check. The outcome is read
    // afterwards from WebService().ConsultaNFSe.
    void consultar(const char* numero)
    {
        TInfConsultaNFSe i;
        i.tpConsulta = TtpConsulta::tcPorNumero;
        i.NumeroIniNFSe = QString::fromLatin1(numero);
        nfse.ConsultarNFSeGenerico(i);
    }
};

// One RPS per call, "GerarNota" the whole body under the action base; the typed reply's number, authenticity and
// link (its "&" plain) kept on the note, the message of success an alert; no password in a saved file.
TEST_F(SigISS, Emissao)
{
    nota(QStringLiteral("7"));
    // The reply is set up before Emitir because the call is answered at once. It holds both a note
    // and a message, so the test sees that an alert does not stop the note's data from being kept.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       resposta("GerarNota", retornoNota("301"), item("A1", "Nota gerada com sucesso", "Sem erros")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    // The service gives no separate protocol in this reply, so the authenticity serves twice: as
    // the response's protocol here and as the note's verification code below.
    EXPECT_EQ(r.Protocolo, QStringLiteral("AB301"));
    EXPECT_EQ(r.Situacao, QStringLiteral("1"));
    EXPECT_EQ(r.Link, QStringLiteral("https://sigiss.teste/nota?n=301&c=AB301"));
    ASSERT_EQ(r.Alertas.Count(), 1);
    EXPECT_EQ(r.Alertas[0].Descricao, QStringLiteral("Nota gerada com sucesso"));
    const TNFSe& n = nfse.NotasFiscais().Items(0).NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    EXPECT_EQ(n.CodigoVerificacao, QStringLiteral("AB301"));
    // The identifier joins the zero-padded RPS number and the series, here 7 and "A".
    EXPECT_EQ(n.InfID.ID, QStringLiteral("00000000000007A"));
    // The body pattern is "%1" alone, so the message must be the whole SOAP body with no element
    // around it. The action is the configured base, a "#" and the operation's name.
    conferirPedido(kSigISS, Chamada{.servico = "GerarNFSe", .acao = "urn:sigiss_ws#GerarNota", .corpo = "%1"},
                   QString::fromLatin1(kGerarNota));
    // The password travels only in the request sent: the response's copy of it holds the element empty of it.
    EXPECT_TRUE(r.EnvelopeEnvio.contains(QLatin1String("<senha>")));
    // The password is looked for in its escaped form, since that is how it would stand inside the
    // XML. Searching for the raw text would pass even if the password had been left in the
    // envelope.
    EXPECT_FALSE(r.EnvelopeEnvio.contains(QString::fromLatin1(kSenhaTeste).toHtmlEscaped()));
    conferirRpsSalvo(kSigISS);
    conferirSemSegredos();
}

// The service's messages: an id starting with "A" is never an error; an error needs both texts, neither "Sem erros"
// nor saying "sucesso"; the list is "DescricaoErros", else "Mensagens", else the root itself.
TEST_F(SigISS, ClassificacaoDasMensagens)
{
    // The table separates three outcomes. With the process text empty, the message is dropped
    // whatever the id (A2, E13). With it filled, the message is kept: as an error only if the id
    // does not start with "A" and both texts are real complaints (E12), otherwise as an alert. E15
    // and E16 show that "Sem erros" counts in either text, and E17 that an empty error text turns
    // a refusal into an alert.
    const struct {
        const char *id, *processo, *erro;
        const char* resultado; // "E" error, "A" alert, "" nothing
    } casos[] = {
        {"A1", "Aviso de prazo", "Falha grave", "A"},
        {"A2", "", "Falha grave", ""},
        {"E12", "CNPJ & IM inválidos", "Falha", "E"},
        {"E13", "", "Falha", ""},
        {"E14", "Processado com sucesso", "Falha", "A"},
        {"E15", "Sem erros", "Falha", "A"},
        {"E16", "Recusado", "Sem erros", "A"},
        {"E17", "Recusado", "", "A"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        // Without this the note of the previous turn would stay in the list, and a call with two
        // RPS is refused with X003 before anything is sent.
        nfse.NotasFiscais().Clear();
        nota(QStringLiteral("7"));
        servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                           resposta("GerarNota", retornoNota("301"), item(c.id, c.processo, c.erro)));
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
        const TNFSeEmiteResponse& r = nfse.WebService().Emite;
        // For a case that expects nothing this picks the error list, which must be empty, so the
        // comparison of texts below is skipped. The two counts are checked for each case, so a
        // message landing in the wrong list is still caught.
        const TNFSeEventoCollection& lista = QLatin1String(c.resultado) == u"A" ? r.Alertas : r.Erros;
        EXPECT_EQ(r.Erros.Count(), QLatin1String(c.resultado) == u"E" ? 1 : 0);
        EXPECT_EQ(r.Alertas.Count(), QLatin1String(c.resultado) == u"A" ? 1 : 0);
        // Each reply carries note 301, so success depends on the message alone: E12 is the one
        // case here that must fail.
        EXPECT_EQ(r.Sucesso, QLatin1String(c.resultado) != u"E");
        if (lista.Count() == 1) {
            EXPECT_EQ(lista[0].Codigo, QLatin1String(c.id));
            EXPECT_EQ(lista[0].Descricao, QString::fromUtf8(c.processo));
            EXPECT_EQ(lista[0].Correcao, QString::fromUtf8(c.erro));
        }
    }
    // Covers the two fallbacks for a reply without "DescricaoErros". First the items stand inside
    // "Mensagens", then, with the empty name, directly under the root. These replies are built by
    // hand because resposta() always writes a "DescricaoErros" element. Both messages must be
    // read, and in the order they came.
    for (const char* lista : {"Mensagens", ""}) {
        SCOPED_TRACE(lista);
        nfse.NotasFiscais().Clear();
        nota(QStringLiteral("7"));
        const QString itens = item("E20", "Recusado", "Falha") + item("E21", "Outro", "Falha");
        const QString corpo = *lista ? QStringLiteral("<%1>%2</%1>").arg(QLatin1String(lista), itens) : itens;
        servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                           QStringLiteral("<ns1:GerarNotaResponse xmlns:ns1=\"urn:sigiss_ws\" xmlns:xsi=\"x\">%1</ns1:GerarNotaResponse>")
                               .arg(corpo));
        nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
        EXPECT_EQ(codigos(nfse.WebService().Emite), (QStringList{QStringLiteral("E20"), QStringLiteral("E21")}));
    }
}

// A refusal keeps the town's messages and numbers nothing; a reply with neither a note nor a message, an empty
// reply, an HTML page and a SOAP fault are failures.
TEST_F(SigISS, RecusasEFalhas)
{
    nota(QStringLiteral("7"));
    // Two messages and no note: both codes must be reported, and the note must stay without a
    // number. The later steps emit this same note again, so it has to remain an unissued RPS.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11,
                       resposta("GerarNota", {}, item("E12", "CNPJ & IM inválidos", "Falha") + item("E13", "Senha incorreta", "Falha")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    const TNFSeEmiteResponse& r = nfse.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(codigos(r), (QStringList{QStringLiteral("E12"), QStringLiteral("E13")}));
    EXPECT_EQ(r.Erros[0].Descricao, QStringLiteral("CNPJ & IM inválidos"));
    EXPECT_TRUE(nfse.NotasFiscais().Items(0).NFSe().Numero.isEmpty());

    // The reply is well formed but has an empty message list and no note. Nothing in it says
    // "error", so without the X203 check it could pass for a success.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("GerarNota", {}));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X203")});

    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml, QString());
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_FALSE(nfse.WebService().Emite.Sucesso);
    // For an empty reply the test asks for failure and exactly one error, and leaves the code
    // open.
    EXPECT_EQ(codigos(nfse.WebService().Emite).size(), 1);

    // A maintenance page with status 503 is not an answer from the service, so it ends in the
    // general code X999, as does the SOAP fault below.
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Xml,
                       QStringLiteral("<!DOCTYPE html><html><head><title>Manutenção</title></head></html>"), 503);
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    servidor.responderFalha(QStringLiteral("GerarNFSe"), Transporte::Soap11, QStringLiteral("SOAP-ENV:Server"), QStringLiteral("Falha interna"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});

    // Two RPS for one call: nothing is sent.
    const int enviados = int(servidor.pedidos(QStringLiteral("GerarNFSe")).size());
    nota(QStringLiteral("8"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X003")});
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), enviados);
}

// No query by RPS: a lost reply is left to the user (the core keeps the note in transmission and asks, naming the
// provider, before a new RPS); nothing is sent twice.
TEST_F(SigISS, RespostaPerdidaSemConsultaPorRps)
{
    // These flags say what the provider offers. The missing query by RPS is what leaves a lost
    // reply unresolved, and the call to ConsultarNFSePorRps below must throw instead of returning
    // an empty result.
    EXPECT_FALSE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarRps);
    EXPECT_TRUE(nfse.Configuracoes().Geral().ServicosDisponibilizados.ConsultarNfse);
    nota(QStringLiteral("7"));
    // The server receives the request but its answer comes too late, so the caller cannot tell
    // whether the note was issued. The count of one request further down proves that the component
    // did not retry by itself.
    atrasar(QStringLiteral("GerarNFSe"));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    EXPECT_EQ(codigos(nfse.WebService().Emite), QStringList{QStringLiteral("X999")});
    EXPECT_ANY_THROW(nfse.ConsultarNFSePorRps(QStringLiteral("7"), QStringLiteral("A"), QStringLiteral("1")));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("GerarNFSe")).size(), 1);
    conferirSemSegredos();
}

// The query by number (1.00): its message, and the note of the reply's RPS filled and saved from the whole reply.
TEST_F(SigISS, ConsultaPorNumero)
{
    // The note is in the list before the query because the reply is matched to it by num_rps 7.
    // The final count of 1 shows that the existing note was filled and no second one was added.
    nota(QStringLiteral("7"));
    // An empty number is refused with X108. No reply has been set up at this point.
    consultar("");
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X108")});
    servidor.responder(
        QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
        resposta("ConsultarNotaPrestador",
                 QStringLiteral("<DadosNota xsi:type=\"tns:tcDadosNota\"><num_rps>7</num_rps><nota>301</nota><autenticidade>AB301"
                                "</autenticidade><StatusNFe>2</StatusNFe><LinkImpressao>https://sigiss.teste/n?a=1&amp;b=2</LinkImpressao>"
                                "<dt_conversao>2025-03-05 10:01:02</dt_conversao><emissao_rps>05/03/2025</emissao_rps><valor>100,00</valor>"
                                "<aliquota_atividade>5,00</aliquota_atividade><iss>5,00</iss><ISSRetido>NAO</ISSRetido><OpcaoSimples>NAO"
                                "</OpcaoSimples><descricao>Troca &amp; revisão|linha 2</descricao><razao_tomador>Cliente</razao_tomador>"
                                "</DadosNota>")));
    consultar("301");
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.Situacao, QStringLiteral("2"));
    EXPECT_EQ(r.Link, QStringLiteral("https://sigiss.teste/n?a=1&b=2"));
    const TNFSe& n = nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe();
    EXPECT_EQ(n.Numero, QStringLiteral("301"));
    EXPECT_EQ(n.tpXML, TtpXML::txmlNFSe);
    // StatusNFe 2 means cancelled in this reply. The mirror of version 1.03 uses other codes,
    // where 0 is cancelled.
    EXPECT_EQ(n.SituacaoNfse, TStatusNFSe::snCancelado);
    // The two dates have different forms and sources. The issue date comes from dt_conversao, year
    // first and with a time, and the RPS date from emissao_rps, day first and without one, so it
    // is read as midnight.
    EXPECT_EQ(n.DataEmissao, QDateTime(QDate(2025, 3, 5), QTime(10, 1, 2)));
    EXPECT_EQ(n.DataEmissaoRps, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    EXPECT_EQ(n.Servico.Valores.IssRetido, TnfseSituacaoTributaria::stNormal);
    EXPECT_EQ(n.Servico.Valores.ValorServicos, Decimal::parse(u"100.00"));
    // The layout's line break is "|", which reading turns into a carriage return and line feed.
    // The "&" of the text is restored in the same reading.
    EXPECT_EQ(n.Servico.Discriminacao, QStringLiteral("Troca & revisão\r\nlinha 2"));
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);

    const XmlNode m = raizDo(QStringLiteral("ConsultarNFSe"));
    // The action uses the service's own name for the operation, ConsultarNotaPrestador, while the
    // test server files the request under the component's name, ConsultarNFSe.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSe")).last().soapAction, QByteArray("urn:sigiss_ws#ConsultarNotaPrestador"));
    EXPECT_EQ(m.localName(), QStringLiteral("ConsultarNotaPrestador"));
    EXPECT_EQ(m.namespaceUri(), QStringLiteral("urn:sigiss_ws"));
    EXPECT_EQ(filhos(m), QStringLiteral("DadosPrestador,Nota"));
    EXPECT_EQ(filhos(m.childByLocalName(QStringLiteral("DadosPrestador"))), QStringLiteral("ccm,cnpj,senha"));
    // Read from the parsed request, so the escaping is already undone and the value must equal the
    // configured password exactly.
    EXPECT_EQ(texto(m, "DadosPrestador/senha"), QString::fromLatin1(kSenhaTeste));
    // The query writes the CNPJ with its punctuation, unlike the RPS, where kGerarNota has the
    // same number as bare digits.
    EXPECT_EQ(texto(m, "DadosPrestador/cnpj"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(texto(m, "Nota"), QStringLiteral("301"));

    // A reply without the note loads nothing and says so.
    servidor.responder(QStringLiteral("ConsultarNFSe"), Transporte::Soap11, resposta("ConsultarNotaPrestador", {}));
    // The list still holds note 301 from the first query. The count must stay at 1, so a reply
    // without a note neither adds an empty one nor removes the one already loaded.
    consultar("302");
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X203")});
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    conferirSemSegredos();
}

// The cancellation of each version: its checks in order, its message (1.01 splits the provider's data from the
// note's; 1.03 has its own namespace and no reason), and the reply's result.
TEST_F(SigISS, CancelamentoPorVersao)
{
    // One row per version, with the children expected under "CancelarNota" and whether a reason is
    // demanded. Only 1.01 has two children; in the others the provider's data and the note's share
    // one element.
    const struct {
        const char *versao, *classe;
        const char* filhos;
        bool exigeMotivo;
    } casos[] = {
        {"1.00", "TZUDaNFSeProviderSigISS", "DadosCancelaNota", true},
        {"1.01", "TZUDaNFSeProviderSigISS101", "DadosPrestador,DescricaoCancelaNota", true},
        {"1.03", "TZUDaNFSeProviderSigISS103", "DescricaoCancelaNota", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.versao);
        escolher(versao(c.versao, c.classe));
        // Declared inside the loop so that each version starts with nothing filled in. The fields
        // are then added one at a time, and each call must stop at the next missing one: number
        // X108, code X109, reason X110. Changing the order in which the provider checks them would
        // break this sequence.
        TInfCancelamento i;
        nfse.CancelarNFSe(i);
        EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X108")});
        i.NumeroNFSe = QStringLiteral("301");
        nfse.CancelarNFSe(i);
        EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X109")});
        i.CodCancelamento = QStringLiteral("2");
        i.email = QStringLiteral("a&b@exemplo.com.br");
        // For 1.03 this block is skipped, so the successful cancellation below is sent with no
        // reason at all.
        if (c.exigeMotivo) {
            nfse.CancelarNFSe(i);
            EXPECT_EQ(codigos(nfse.WebService().CancelaNFSe), QStringList{QStringLiteral("X110")});
            // The text contains markup characters and "]]>", which may not stand unescaped in XML
            // text. Reading it back unchanged shows that the request was escaped correctly.
            i.MotCancelamento = QStringLiteral("Erro <grave> & ]]> na nota");
        }
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11,
                           resposta("CancelarNota",
                                    QStringLiteral("<RetornoNota><Resultado>1</Resultado><Nota>301</Nota><LinkImpressao>https://s.teste/c?n=301&amp;x=1"
                                                   "</LinkImpressao></RetornoNota>")));
        nfse.CancelarNFSe(i);
        const TNFSeCancelaNFSeResponse& r = nfse.WebService().CancelaNFSe;
        ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
        EXPECT_EQ(r.Situacao, QStringLiteral("1"));
        EXPECT_EQ(r.Link, QStringLiteral("https://s.teste/c?n=301&x=1"));
        EXPECT_EQ(servidor.pedidos(QStringLiteral("CancelarNFSe")).last().soapAction, QByteArray("urn:sigiss_ws#CancelarNota"));
        const XmlNode m = raizDo(QStringLiteral("CancelarNFSe"));
        EXPECT_EQ(m.localName(), QStringLiteral("CancelarNota"));
        EXPECT_EQ(filhos(m), QLatin1String(c.filhos));
        // The element with the cancellation data is the last child in each version, so this one
        // line also serves 1.01, where "DadosPrestador" comes first.
        const XmlNode d = m.childElements().constLast();
        if (QLatin1String(c.versao) == u"1.00")
            EXPECT_EQ(filhos(d), QStringLiteral("ccm,cnpj,senha,nota,cMotivo,xMotivo,email"));
        else if (QLatin1String(c.versao) == u"1.01")
            EXPECT_EQ(filhos(d), QStringLiteral("nota,cMotivo,xMotivo,email"));
        else
            EXPECT_EQ(filhos(d), QStringLiteral("ccm,cnpj,cpf,senha,nota,cod_cancelamento,email"));
        if (c.exigeMotivo) {
            EXPECT_EQ(m.namespaceUri(), QStringLiteral("urn:sigiss_ws"));
            EXPECT_EQ(texto(d, "xMotivo"), QStringLiteral("Erro <grave> & ]]> na nota"));
        } else {
            // The message of 1.03 takes its namespace from the server's base address, yet its SOAP
            // action keeps the common "urn:sigiss_ws" base checked above.
            EXPECT_EQ(m.namespaceUri(), base() + QStringLiteral("/ws/v1_03"));
            EXPECT_EQ(texto(d, "cpf"), QString::fromLatin1(kUsuarioTeste));
        }
        EXPECT_EQ(texto(d, "email"), QStringLiteral("a&b@exemplo.com.br"));

        // A reply without the result is no cancellation.
        servidor.responder(QStringLiteral("CancelarNFSe"), Transporte::Soap11, resposta("CancelarNota", {}));
        // The request is the same complete one that succeeded just before, so the failure can come
        // only from the reply having no "RetornoNota".
        nfse.CancelarNFSe(i);
        EXPECT_FALSE(nfse.WebService().CancelaNFSe.Sucesso);
    }
    conferirSemSegredos();
}

// Version 1.03: its RPS under the same root, its query by number with the user and password required, and the
// mirror of the reply read into the note of its RPS.
TEST_F(SigISS, Versao103)
{
    escolher(versao("1.03", "TZUDaNFSeProviderSigISS103"));
    TNotaFiscal& n = nota(QStringLiteral("7"));
    // The rate is written as the fraction it holds, 0.05 as "0,05", with two decimals instead of
    // the four that the first generation uses. The country code 105 is padded to four digits,
    // "0105".
    n.NFSe().Servico.Valores.Aliquota = Decimal::parse(u"0.05");
    n.NFSe().Servico.CodigoPais = 105;
    const XmlNode d = escrito(n);
    EXPECT_EQ(documento.root().localName(), QStringLiteral("GerarNota"));
    EXPECT_EQ(documento.root().namespaceUri(), QStringLiteral("urn:sigiss_ws"));
    EXPECT_TRUE(filhos(d).startsWith(QLatin1String("ccm,cnpj,cpf,senha,aliquota,servico,situacao,valor,base,retencao_pis,"))) << filhos(d).toStdString();
    // Present but empty, which is not the same as absent: the elements tested with "<ausente>"
    // below must not be written at all, among them several that the first generation always
    // writes, such as crc and irrf.
    EXPECT_EQ(texto(d, "cpf"), QString());
    EXPECT_EQ(texto(d, "aliquota"), QStringLiteral("0,05"));
    EXPECT_EQ(texto(d, "cod_pais_prestacao_servico"), QStringLiteral("0105"));
    EXPECT_EQ(texto(d, "ir"), QStringLiteral("<ausente>"));
    for (const char* ausente : {"crc", "crc_estado", "aliquota_simples", "tomador_fantasia", "irrf", "outro_municipio"})
        EXPECT_EQ(texto(d, ausente), QStringLiteral("<ausente>")) << ausente;

    // Without the user or the password nothing is sent.
    nfse.Configuracoes().Geral().Emitente.WSUser.clear();
    consultar("301");
    EXPECT_EQ(codigos(nfse.WebService().ConsultaNFSe), QStringList{QStringLiteral("X119")});
    nfse.Configuracoes().Geral().Emitente.WSUser = QStringLiteral("123.456.789-09");
    nfse.Configuracoes().Geral().Emitente.WSSenha = QStringLiteral("  ");
    consultar("301");
    EXPECT_FALSE(codigos(nfse.WebService().ConsultaNFSe).isEmpty());
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("ConsultarNFSe")).isEmpty());
    nfse.Configuracoes().Geral().Emitente.WSSenha = QString::fromLatin1(kSenhaTeste);

    servidor.responder(
        QStringLiteral("ConsultarNFSe"), Transporte::Soap11,
        resposta("ConsultarNfseServicoPrestado",
                 QStringLiteral("<RetornoNota><EspelhoNfse><Nfse><IdentificacaoNfse><Numero>301</Numero><CodigoVerificacao>CV9"
                                "</CodigoVerificacao><DataEmissao>2025-03-05T10:00:00</DataEmissao><LinkImpressao>https://s.teste/e?n=301"
                                "&amp;c=CV9</LinkImpressao><StatusNfse>1</StatusNfse></IdentificacaoNfse><DadosNfse><RpsNumero>7"
                                "</RpsNumero><ValorServicos>100,00</ValorServicos><ValorLiquidoNfse>98,50</ValorLiquidoNfse><IssRetido>"
                                "false</IssRetido><TomadorRazaoSocial>Cliente &amp; Cia</TomadorRazaoSocial><Discriminacao>A|B</Discriminacao>"
                                "<OptanteSimplesNacional>true</OptanteSimplesNacional></DadosNfse></Nfse></EspelhoNfse></RetornoNota>")));
    consultar("301");
    const TNFSeConsultaNFSeResponse& r = nfse.WebService().ConsultaNFSe;
    ASSERT_TRUE(r.Sucesso) << primeiroErro(r);
    EXPECT_EQ(r.NumeroNota, QStringLiteral("301"));
    EXPECT_EQ(r.CodigoVerificacao, QStringLiteral("CV9"));
    EXPECT_EQ(r.Link, QStringLiteral("https://s.teste/e?n=301&c=CV9"));
    EXPECT_EQ(r.NumeroRps, QStringLiteral("7"));
    const TNFSe& lida = nfse.NotasFiscais().FindByRps(QStringLiteral("7"))->NFSe();
    // The same note that was written as an RPS is now marked as a mirror, the kind given to what
    // is read from "EspelhoNfse".
    EXPECT_EQ(lida.tpXML, TtpXML::txmlEspelho);
    EXPECT_EQ(lida.Numero, QStringLiteral("301"));
    EXPECT_EQ(lida.SituacaoNfse, TStatusNFSe::snNormal);
    EXPECT_EQ(lida.Tomador.RazaoSocial, QStringLiteral("Cliente & Cia"));
    // The reply has only "TomadorRazaoSocial", and reading fills the trade name from it as well.
    EXPECT_EQ(lida.Tomador.NomeFantasia, QStringLiteral("Cliente & Cia"));
    EXPECT_EQ(lida.Servico.Valores.ValorLiquidoNfse, Decimal::parse(u"98.50"));
    EXPECT_EQ(lida.Servico.Discriminacao, QStringLiteral("A\r\nB"));
    EXPECT_EQ(lida.OptanteSimplesNacional, TnfseSimNao::snSim);

    const XmlNode m = raizDo(QStringLiteral("ConsultarNFSe"));
    EXPECT_EQ(servidor.pedidos(QStringLiteral("ConsultarNFSe")).last().soapAction,
              QByteArray("urn:sigiss_ws#ConsultarNfseServicoPrestado"));
    EXPECT_EQ(m.namespaceUri(), base() + QStringLiteral("/ws/v1_03"));
    // In 1.03 the identification and the number stand in one inner element, and the number is
    // called numero_nfse, not "Nota" as in 1.00.
    EXPECT_EQ(filhos(m.childByLocalName(QStringLiteral("ConsultarNfseServicoPrestadoEnvio"))),
              QStringLiteral("ccm,cnpj,cpf,senha,numero_nfse"));
    conferirSemSegredos();
}

// The first generation's rules: the RPS identification left out of a conjugated note (the service's date in its
// place), the federal amounts always written, no rate but the Simples one, the situation required.
TEST_F(SigISS, EscritaPrimeiraGeracao)
{
    // The number has a letter and a dash so that the test shows only its digits being used: "A-12"
    // gives 12, which with the series "1" ends the identifier in 121.
    TNotaFiscal& n = nota(QStringLiteral("A-12"));
    n.NFSe().IdentificacaoRps.Serie = QStringLiteral("1");
    n.NFSe().IdentificacaoRps.Tipo = TTipoRPS::trNFConjugada;
    n.NFSe().SituacaoTrib = TSituacaoTrib::tsFixo;
    XmlNode d = escrito(n);
    EXPECT_EQ(n.NFSe().InfID.ID, QStringLiteral("000000000000121"));
    for (const char* ausente : {"rps_num", "rps_serie", "rps_tipo", "rps_dia", "rps_mes", "rps_ano", "aliquota", "aliquota_simples"})
        EXPECT_EQ(texto(d, ausente), QStringLiteral("<ausente>")) << ausente;
    // Day, month and year are joined only to compare them at once: 05, 03 and 2025 give
    // "05032025".
    EXPECT_EQ(texto(d, "dia_prest_servico") + texto(d, "mes_prest_servico") + texto(d, "ano_prest_servico"), QStringLiteral("05032025"));
    EXPECT_EQ(texto(d, "irrf"), QStringLiteral("0,0000"));
    // The fixed situation has no text in this layout. The element is still written, empty, because
    // the situation is required.
    EXPECT_EQ(texto(d, "situacao"), QString());

    // The same note is written again with two changes. The Simples rate now appears, 2.5 as
    // "2,5000", and going back to a plain RPS brings the identification back and removes the
    // service's date, so the two groups never appear together.
    n.NFSe().Servico.Valores.AliquotaSN = Decimal::parse(u"2.5");
    n.NFSe().IdentificacaoRps.Tipo = TTipoRPS::trRPS;
    d = escrito(n);
    EXPECT_EQ(texto(d, "aliquota_simples"), QStringLiteral("2,5000"));
    EXPECT_EQ(texto(d, "rps_num"), QStringLiteral("12"));
    EXPECT_EQ(texto(d, "dia_prest_servico"), QStringLiteral("<ausente>"));
}

// Reading: the kind by the root's name; the layout's own RPS reads back with its amounts and codes; a date that is
// not one stays empty; a note that does not say withheld or Simples is neither.
TEST_F(SigISS, Leitura)
{
    TNotaFiscal& n = nota(QStringLiteral("7"));
    TValores& v = n.NFSe().Servico.Valores;
    v.ValorPis = Decimal::parse(u"1.25");
    v.ValorIr = Decimal::parse(u"1.5");
    // The round trip does not keep the line break as typed: a lone line feed goes in, and a
    // carriage return with line feed comes out.
    n.NFSe().Servico.Discriminacao = QStringLiteral("linha 1\nlinha 2");
    const QString rps = n.GerarXML();
    TNotaFiscal& lida = nfse.NotasFiscais().New();
    ASSERT_TRUE(lida.LerXML(rps));
    const TNFSe& r = lida.NFSe();
    EXPECT_EQ(r.tpXML, TtpXML::txmlRPS);
    EXPECT_EQ(r.IdentificacaoRps.Numero, QStringLiteral("7"));
    EXPECT_EQ(r.DataEmissaoRps, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
    EXPECT_EQ(r.Servico.ItemListaServico, QStringLiteral("0101"));
    EXPECT_EQ(r.Servico.Valores.ValorPis, Decimal::parse(u"1.25"));
    EXPECT_EQ(r.Servico.Valores.ValorIr, Decimal::parse(u"1.5"));
    EXPECT_EQ(r.Servico.Valores.ValorServicos, Decimal::parse(u"100"));
    EXPECT_EQ(r.Servico.Discriminacao, QStringLiteral("linha 1\r\nlinha 2"));
    EXPECT_EQ(r.Tomador.IdentificacaoTomador.Tipo, TTipoPessoa::tpPF);

    // Two rules in one text. The root is "GerarNota", so this is an RPS even with an "EspelhoNfse"
    // element inside it. The date 31/02/2025 does not exist, and the reading must succeed all the
    // same and leave the date invalid.
    TNotaFiscal& semData = nfse.NotasFiscais().New();
    ASSERT_TRUE(semData.LerXML(QStringLiteral("<GerarNota><DescricaoRps><rps_dia>31</rps_dia><rps_mes>02</rps_mes><rps_ano>2025"
                                              "</rps_ano></DescricaoRps><EspelhoNfse/></GerarNota>")));
    EXPECT_EQ(semData.NFSe().tpXML, TtpXML::txmlRPS);
    EXPECT_FALSE(semData.NFSe().DataEmissaoRps.isValid());

    // ISSRetido may hold a word or an amount. "NAO" is normal; any other text in these cases means
    // withheld, even "0", and its amount is kept, so "2,50" gives 2.5. With the element missing
    // the situation is neither of the two.
    const struct {
        const char* retido;
        TnfseSituacaoTributaria esperado;
        const char* valor;
    } retidos[] = {{"<ISSRetido>NAO</ISSRetido>", TnfseSituacaoTributaria::stNormal, "0"},
                   {"<ISSRetido>0</ISSRetido>", TnfseSituacaoTributaria::stRetencao, "0"},
                   {"<ISSRetido>2,50</ISSRetido>", TnfseSituacaoTributaria::stRetencao, "2.5"},
                   {"", TnfseSituacaoTributaria::stNenhum, "0"}};
    for (const auto& c : retidos) {
        SCOPED_TRACE(c.retido);
        TNotaFiscal& x = nfse.NotasFiscais().New();
        ASSERT_TRUE(x.LerXML(QStringLiteral("<Nota><nota>9</nota><valor>10,00</valor>%1</Nota>").arg(QLatin1String(c.retido))));
        EXPECT_EQ(x.NFSe().tpXML, TtpXML::txmlNFSe);
        EXPECT_EQ(x.NFSe().Servico.Valores.IssRetido, c.esperado);
        EXPECT_EQ(x.NFSe().Servico.Valores.ValorIssRetido, Decimal::parse(QString::fromLatin1(c.valor)));
        EXPECT_EQ(x.NFSe().OptanteSimplesNacional, TnfseSimNao::snNao);
        EXPECT_EQ(x.NFSe().SituacaoNfse, TStatusNFSe::snNormal);
    }

    // For the mirror 1 is normal and 0 cancelled. An empty status must be read as normal, so a
    // note is not shown as cancelled for want of information.
    const struct {
        const char* status;
        TStatusNFSe esperado;
    } espelhos[] = {{"1", TStatusNFSe::snNormal}, {"0", TStatusNFSe::snCancelado}, {"", TStatusNFSe::snNormal}};
    for (const auto& c : espelhos) {
        SCOPED_TRACE(c.status);
        TNotaFiscal& x = nfse.NotasFiscais().New();
        ASSERT_TRUE(x.LerXML(QStringLiteral("<EspelhoNfse><Nfse><IdentificacaoNfse><Numero>5</Numero><StatusNfse>%1</StatusNfse>"
                                            "</IdentificacaoNfse></Nfse></EspelhoNfse>")
                                 .arg(QLatin1String(c.status))));
        EXPECT_EQ(x.NFSe().tpXML, TtpXML::txmlEspelho);
        EXPECT_EQ(x.NFSe().SituacaoNfse, c.esperado);
    }
}

// Without an action base for the environment the action is "#GerarNota" alone, and no prefix is bound to the empty
// text (a declaration that would make the envelope no XML).
TEST_F(SigISS, SemBaseDaAcao)
{
    Cidade c = kSigISS;
    // Only the production base is given. The tests' environment therefore finds none, and the
    // action keeps just the "#" and the operation's name.
    c.extra = QStringLiteral("Versao=1.00\nProSoapAction=urn:sigiss_ws");
    escolher(c);
    nota(QStringLiteral("7"));
    servidor.responder(QStringLiteral("GerarNFSe"), Transporte::Soap11, resposta("GerarNota", retornoNota("301")));
    nfse.Emitir(QStringLiteral("1"), TmodoEnvio::meAutomatico, false);
    ASSERT_TRUE(nfse.WebService().Emite.Sucesso) << primeiroErro(nfse.WebService().Emite);
    const testing::PedidoMunicipal p = servidor.pedidos(QStringLiteral("GerarNFSe")).last();
    EXPECT_EQ(p.soapAction, QByteArray("#GerarNota"));
    EXPECT_FALSE(p.corpo.contains("xmlns:urn"));
    // normalizado() answers with this text when it cannot parse its input, so the check proves
    // that the envelope sent is still well-formed XML without the declaration.
    EXPECT_FALSE(normalizado(QString::fromUtf8(p.corpo)).startsWith(QStringLiteral("não é XML")));
}

// Every version is a row of the factory; another version gives no provider.
TEST_F(SigISS, Versoes)
{
    for (const auto& [v, classe] : {std::pair{"1.00", "TZUDaNFSeProviderSigISS"}, std::pair{"1.01", "TZUDaNFSeProviderSigISS101"},
                                    std::pair{"1.03", "TZUDaNFSeProviderSigISS103"}}) {
        escolher(versao(v, classe));
        // The line break "|" is asked of each provider because reading and writing the description
        // depend on it in all three versions. Reaching it also shows that the factory produced a
        // provider for the row.
        EXPECT_EQ(nfse.Provider()->ConfigGeral().QuebradeLinha, QStringLiteral("|")) << v;
    }
    // The town is set to zero first and selected again after the new table is in place, so that
    // the provider is chosen from the table with version 2.02. No factory row has that version,
    // and the result must be null, not the provider left from the loop.
    nfse.Configuracoes().Geral().SetCodigoMunicipio(0);
    servidor.configurar(nfse, servidor.tabelaMunicipio(kMunicipio, QStringLiteral("Belo Horizonte"), QStringLiteral("MG"),
                                                        QStringLiteral("SigISS"), QStringLiteral("Versao=2.02")));
    nfse.Configuracoes().Geral().SetCodigoMunicipio(kMunicipio);
    EXPECT_EQ(nfse.Provider(), nullptr);
}

} // namespace
} // namespace kiv::fiscal::nfse::teste
