// The dispatcher, the token client and the REST and SOAP bases, through two small bank clients
// of the tests, against the fake bank API.
#include "finance/boleto/TZUDaBoleto.h"
#include "finance/boleto/ws/TBoletoWSREST.h"
#include "finance/boleto/ws/TBoletoWSSOAP.h"
#include "finance/boleto/ws/TOAuth.h"
#include "finance/boleto/ws/testing/ClienteWSTeste.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "fiscal/base/DFeUtil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <chrono>

#include <gtest/gtest.h>

using namespace kiv::finance::boleto;
using kiv::finance::boleto::testing::mensagemDe;
using kiv::finance::boleto::testing::FakeBankApi;
using kiv::finance::boleto::testing::RecordedRequest;
using kiv::finance::boleto::testing::ScriptedReply;
using kiv::platform::Decimal;

namespace {

// The & and = inside the value are separators in a form body, so a mask or parser that stops at
// the first & would leave the tail in view. The log test relies on that.
const QString kSegredo = QStringLiteral("s3gr3d0&=x");
const QString kChaveApp = QStringLiteral("chave-app-9f8e7d");
// Serves as the reply to a registration and to a query alike; of its two fields the test reader
// takes only linhaDigitavel.
const QByteArray kAceito = R"({"nossoNumero":"17","linhaDigitavel":"00190.00009 01234.567004 00000.017017 1 00000000010000"})";

// A REST client: POST /teste/v1/boletos registers, GET /teste/v1/boletos/<nosso número> queries.
class TBoletoW_Teste : public TBoletoWSREST {
public:
    // Only the homologation address is set, which matches the environment that SetUp chooses. The
    // token address belongs to FOAuth and is kept apart from FPURL, which DefinirURL fills.
    explicit TBoletoW_Teste(TBoletoWS& ws) : TBoletoWSREST(ws)
    {
        FOAuth->URL().URLHomologacao = QStringLiteral("https://auth.banco-teste.example");
        FOAuth->URL().SetPathURI(QStringLiteral("/oauth/token"));
        FPAccept = QStringLiteral("application/json");
    }
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Teste"); }
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }

protected:
    // Each value lands in a different slot of the base: the Authorization value, two ready "name:
    // value" lines, a list of extra lines and a name/value pair.
    // PedidoRestComCabecalhosEmOrdemECorpo checks the order in which they reach the wire. The
    // correlation id is made here, so running this again for the next request gives a new one.
    void DefinirAutorizacao() override
    {
        FPAuthorization = AutorizacaoBearer();
        FPKeyUser = QStringLiteral("x-api-key: ") + kChaveApp;
        FPIdentificador = QStringLiteral("x-correlation-id: ") + NovoIdRequisicao();
        FPHeaders = QStringList{QStringLiteral("X-Canal: loja")};
        // Clearing first keeps a single X-Versao when this runs again on the same client; adding
        // alone would pile up one pair per run.
        ClearHeaderParams().AddHeaderParam(QStringLiteral("X-Versao"), QStringLiteral("1"));
    }
    // The operation decides both verb and path: tpInclui posts to /boletos, tpConsulta gets
    // /boletos?situacao=A, and any other operation gets /boletos/<NossoNumero>. Only that last
    // branch reads FTitulo, so a list query can run with no title at all.
    void DefinirURL() override
    {
        FPURL->URLHomologacao = QStringLiteral("https://api.banco-teste.example/teste/v1");
        const TOperacao op = Operacao();
        FMetodoHTTP = op == TOperacao::tpInclui ? TMetodoHTTP::htPOST : TMetodoHTTP::htGET;
        if (op == TOperacao::tpInclui)
            FPURL->SetPathURI(QStringLiteral("/boletos"));
        else if (op == TOperacao::tpConsulta)
            FPURL->SetPathURI(QStringLiteral("/boletos"), {{QStringLiteral("situacao"), QStringLiteral("A")}});
        else
            FPURL->SetPathURI(QStringLiteral("/boletos/") + FTitulo->NossoNumero);
    }
    void DefinirTipoConteudo() override { FPContentType = QStringLiteral("application/json"); }
    void GerarHeader() override {}
    // The GET operations leave the body alone. For a registration, a title without a document
    // number raises before its request goes out, which
    // CadaTituloGuardaSeuResultadoQuandoOutroFalha uses to make one title of three fail.
    void GerarDados() override
    {
        if (Operacao() != TOperacao::tpInclui)
            return;
        if (FTitulo->NumeroDocumento.isEmpty())
            throw EZUDaBoletoWSException(QStringLiteral("Número do documento não informado"));
        // The arg call with three values fills the markers in one pass, so a %1 inside a payer's
        // name would stay as text; chained calls would replace it. The value is written with two
        // decimals and a dot, as in 100.00.
        FPDadosMsg = QStringLiteral(R"({"seuNumero":"%1","valor":"%2","pagador":{"nome":"%3"}})")
                         .arg(FTitulo->SeuNumero, FTitulo->ValorDocumento().toFixed(2, QLatin1Char('.')),
                              FTitulo->Sacado.NomeSacado);
    }
    // The pair becomes grant_type=client_credentials, the whole body of the token request; the
    // client id and secret travel in the Basic header instead.
    void MontarParamsOAuth() override
    {
        FParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), QStringLiteral("client_credentials")}});
    }
};

// Copies status, raw text and linhaDigitavel into the title's result and adds a rejection from 300
// up. It returns true whatever the status, so a false from Enviar comes from the base: a 208 gets
// no rejection here and still fails the send.
class TRetornoEnvio_Teste : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    // Counts the calls to LerListaRetorno, so a test can tell that a reply was read as a list and
    // not as a single title.
    int listas = 0;
    bool LerRetorno(TZUDaBoletoRetornoWS& r) override
    {
        r.HTTPResultCode = HTTPResultCode;
        r.JSON = FRetWS;
        // Text that is not JSON gives an empty object, and the missing keys then give empty
        // strings. This is how a broken reply ends with an empty LinhaDig and no exception.
        const QJsonObject o = QJsonDocument::fromJson(FRetWS.toUtf8()).object();
        r.DadosRet.IDBoleto.LinhaDig = o.value(QStringLiteral("linhaDigitavel")).toString();
        if (HTTPResultCode >= 300)
            r.CriarRejeicaoLista().Mensagem = o.value(QStringLiteral("mensagem")).toString();
        return true;
    }
    bool LerListaRetorno() override
    {
        ++listas;
        return true;
    }
};

// A SOAP client: the payer's name in the body; with `autorizacao` a bearer line.
class TBoletoW_SoapTeste : public TBoletoWSSOAP {
public:
    using TBoletoWSSOAP::TBoletoWSSOAP;
    // Static because the dispatcher builds the client itself during the send, so a test has no
    // instance to set beforehand. The value outlives the test that sets it and has to be put back
    // to false.
    static inline bool autorizacao = false;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_SoapTeste"); }
    // Gives the test a public way to CalcularHash of the base.
    [[nodiscard]] QString hash(const QString& s) { return CalcularHash(s); }

protected:
    QString DefinirAtributosEnvelope() override
    {
        return QStringLiteral(R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/")");
    }
    // The action is given without quotes and reaches the bank with them. The authorization is
    // given here as a whole header line, name included, unlike the REST client; the bank receives
    // only what follows the name.
    void DefinirURL() override
    {
        FPURL->URLHomologacao = QStringLiteral("https://soap.banco-teste.example");
        FPURL->SetPathURI(QStringLiteral("/servico"));
        FPSoapAction = QStringLiteral("INCLUI_BOLETO");
        if (autorizacao)
            FPAuthorization = QStringLiteral("Authorization: Bearer soap-token-7c6b");
    }
    // The inner XML goes in without its declaration, since XML allows one only at the very start
    // of a document and this content sits inside the Body.
    void DefinirEnvelopeSoap() override
    {
        FPEnvelopeSoap = QStringLiteral("<soapenv:Envelope ") + FPSoapEnvelopeAtributtes + QStringLiteral("><soapenv:Body>")
                         + CorpoSemDeclaracao() + QStringLiteral("</soapenv:Body></soapenv:Envelope>");
    }
    // The opening text carries the namespace declaration and the closing one only the name,
    // because an XML end tag cannot hold attributes.
    void DefinirElementoRaiz() override
    {
        FPRootElement = QStringLiteral(R"(ns:ENTRADA xmlns:ns="urn:teste")");
        FPCloseRootElement = QStringLiteral("ns:ENTRADA");
    }
    // The writer escapes the value: JOSE & FILHOS goes out as JOSE &amp; FILHOS. The field is
    // written in this step, so GerarDados has nothing left to add.
    void GerarHeader() override
    {
        FGerador.wCampo(kiv::fiscal::TZUDaTipoCampo::tcStr, {}, QStringLiteral("NOME"), 1, 40, 1, FTitulo->Sacado.NomeSacado);
    }
    void GerarDados() override {}
};

// Reads NOME and MSG from the RESPOSTA group, which rExtrai must select before the fields are
// asked for. The status is copied but not judged, so the outcome for 203 and 500 is settled by the
// base.
class TRetornoEnvio_SoapTeste : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    bool LerRetorno(TZUDaBoletoRetornoWS& r) override
    {
        r.HTTPResultCode = HTTPResultCode;
        FLeitor.rExtrai(1, QStringLiteral("RESPOSTA"));
        r.DadosRet.TituloRet.Sacado.NomeSacado = FLeitor.rCampo(kiv::fiscal::TZUDaTipoCampo::tcStr, QStringLiteral("NOME")).toString();
        r.MsgRetorno = FLeitor.rCampo(kiv::fiscal::TZUDaTipoCampo::tcStr, QStringLiteral("MSG")).toString();
        return true;
    }
};

// The dispatcher with the clients of the tests in place of the selection table.
template <typename W, typename R>
class DespachoTeste : public TBoletoWS {
public:
    using TBoletoWS::TBoletoWS;

protected:
    // Ignores the bank entry it receives, so whatever billing type is selected, W writes the
    // request and R reads the reply. Both are made anew on each call and replace the earlier pair.
    void CriarCliente(const TBoletoWSBanco*) override
    {
        FBoletoWSClass = std::make_unique<W>(*this);
        FRetornoBanco = std::make_unique<R>(Boleto());
    }
};
using DespachoRest = DespachoTeste<TBoletoW_Teste, TRetornoEnvio_Teste>;
using DespachoSoap = DespachoTeste<TBoletoW_SoapTeste, TRetornoEnvio_SoapTeste>;

// Lists the wanted headers in the order in which they arrived, spelled as in `de`, so the
// comparison does not depend on letter case. A header sent twice appears twice, and the list then
// differs from the expected one.
QList<QByteArray> nomes(const RecordedRequest& r, const QList<QByteArray>& de)
{
    QList<QByteArray> n;
    for (const auto& [nome, valor] : r.headers)
        for (const QByteArray& d : de)
            if (nome.compare(d, Qt::CaseInsensitive) == 0)
                n << d;
    return n;
}

// Every test gets its own folder, component and fake bank. The settings and results live in `b`,
// while the dispatchers are made per send and read them from there.
class BoletoWSBases : public ::testing::Test {
protected:
    // The account and the token route must agree: the same id and secret are given to the
    // component and to the fake, which then issues tokens for them. A test that wants a refusal
    // scripts the token reply instead.
    void SetUp() override
    {
        b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoDoBrasilAPI);
        kiv::finance::boleto::testing::PrepararParaFake(b, pasta, TTipoAmbienteWS::tawsHomologacao);
        b.Cedente().CedenteWS.ClientID = QStringLiteral("cli");
        b.Cedente().CedenteWS.ClientSecret = kSegredo;
        fake.rotaToken("/oauth/token");
        fake.aceitarCliente(QStringLiteral("cli"), kSegredo);
    }
    // Runs after each test, so the check covers whatever that test wrote to ws.log.
    void TearDown() override
    {
        // Nothing secret in the log, whatever the level.
        QFile f(pasta.filePath(QStringLiteral("ws.log")));
        // A log that cannot be opened counts as empty text, which the search for secrets below
        // would accept.
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        // The Basic header carries id and secret in Base64, where the plain secret would not be
        // found, so the encoded pair is searched for as well.
        QStringList segredos{kSegredo, kChaveApp, QStringLiteral("soap-token-7c6b"), QStringLiteral("p&ss=w0rd"),
                             QString::fromLatin1(QByteArray("cli:" + kSegredo.toUtf8()).toBase64())};
        segredos << fake.tokensEmitidos() << QStringLiteral("tok-do-programa");
        for (const QString& s : segredos)
            EXPECT_FALSE(log.contains(s)) << s.toStdString();
        // Keeps the search above from passing on a missing log: when the fake received requests,
        // the log must show that they were sent.
        if (!fake.pedidos().isEmpty()) {
            EXPECT_TRUE(log.contains(QStringLiteral("Comando Enviar: "))) << "the exchanges were logged";
        }
    }
    // Adds a title to the component and returns it, so the caller can still change it before the
    // send. An empty `documento` makes the REST client raise, and `nosso` becomes the last part of
    // the path when the title is queried.
    TZUDaTitulo& titulo(const QString& documento, const QString& nosso)
    {
        TZUDaTitulo& t = b.CriarTituloNaLista();
        t.NumeroDocumento = documento;
        t.SeuNumero = documento;
        t.NossoNumero = nosso;
        t.setVencimento(QDate(2027, 1, 15));
        t.setValorDocumento(Decimal::parse(u"100.00"));
        t.Sacado.NomeSacado = QStringLiteral("JOSE PAGADOR");
        return t;
    }
    // Makes a new dispatcher per call, so a token obtained by one send does not serve the next,
    // and a reply scripted for the token route is met by the following send. The results stay in
    // the titles of `b`.
    bool enviar()
    {
        DespachoRest ws(b);
        return ws.Enviar();
    }
    QList<RecordedRequest> registros() const { return fake.pedidos("POST", "/teste/v1/boletos"); }

    // Declared first and so destroyed last: the folder with the log is removed only after the
    // component and the fake are gone.
    QTemporaryDir pasta;
    TZUDaBoleto b;
    FakeBankApi fake;
};

// Uses the real TBoletoWS, hence the real selection. The version chooses between clients of one
// bank: Santander with no version gives TBoletoW_Santander, with v1 TBoletoW_Santander_API. A type
// without a client of its own falls back to TBoletoWSClass.
TEST_F(BoletoWSBases, SelecaoDoClientePorTipoDeCobranca)
{
    const struct {
        TZUDaTipoCobranca tipo;
        const char* versao;
        const char* escritor;
    } casos[] = {
        {TZUDaTipoCobranca::cobBancoDoBrasilAPI, "", "TBoletoW_BancoBrasil_API"},
        {TZUDaTipoCobranca::cobNenhum, "", "TBoletoWSClass"},
        {TZUDaTipoCobranca::cobBancoMercantil, "V2", "TBoletoWSClass"},
        {TZUDaTipoCobranca::cobCaixaEconomica, "", "TBoletoW_Caixa"},
        {TZUDaTipoCobranca::cobSantander, "", "TBoletoW_Santander"},
        {TZUDaTipoCobranca::cobSantander, "v1", "TBoletoW_Santander_API"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escritor);
        b.Configuracoes().WebService.VersaoDF = QString::fromLatin1(c.versao);
        TBoletoWS ws(b);
        ws.SelecionarBanco(c.tipo);
        EXPECT_EQ(ws.Escritor()->ClassName(), QString::fromLatin1(c.escritor));
    }
    // The base writer refuses before anything is sent; an empty list sends nothing.
    b.Banco().setTipoCobranca(TZUDaTipoCobranca::cobBancoMercantil);
    // With no titles the send returns false and raises nothing, even for a type that has only the
    // base writer. VersaoDF still holds v1 here, from the last row of the table.
    TBoletoWS vazio(b);
    EXPECT_FALSE(vazio.Enviar());
    titulo(QStringLiteral("1"), QStringLiteral("1"));
    TBoletoWS base(b);
    EXPECT_EQ(mensagemDe([&] { base.Enviar(); }), QStringLiteral("TBoletoWSClassMetodo Gerar Remessa nao Implementado "));
    EXPECT_TRUE(fake.pedidos().isEmpty());
}

// The address object reads the environment when GetURL is called, so changing it after
// construction takes effect.
TEST_F(BoletoWSBases, EnderecoDoAmbienteEConstrucaoDoCaminho)
{
    TZUDaWebService& ws = b.Configuracoes().WebService;
    TZUDaBoletoWebServiceURL u(ws);
    u.URLProducao = QStringLiteral("https://api.banco.example");
    u.URLHomologacao = QStringLiteral("https://hml.banco.example");
    u.SetPathURI(QStringLiteral("/v1/boletos"));
    ws.Ambiente = TTipoAmbienteWS::tawsProducao;
    // Even in production the host is replaced by the fake's origin, so what this proves is the
    // path and that an address exists for the environment.
    EXPECT_EQ(u.GetURL(), fake.origem() + QStringLiteral("/v1/boletos"));
    ws.Ambiente = TTipoAmbienteWS::tawsSandBox;
    // An environment without an address raises; it does not fall back to the production or
    // homologation address that is set.
    EXPECT_EQ(mensagemDe([&] { (void)u.GetURL(); }), QStringLiteral("A URL SandBox não foi definida para o metodo"));

    // The separator depends on the path: ? when there is none yet, nothing after a trailing ?, &
    // when a query is already there. Pairs with an empty name or value are dropped, so of three
    // pairs only c=d remains. Values are percent-encoded: a&b=c d becomes a%26b%3Dc%20d.
    const struct {
        const char* caminho;
        TBoletoWSPares query;
        const char* esperado;
    } casos[] = {
        {"/boletos", {}, "/boletos"},
        {"/boletos?", {{"a", "1"}}, "/boletos?a=1"},
        {"/boletos?x=1", {{"a", "1"}, {"b", "2"}}, "/boletos?x=1&a=1&b=2"},
        {"/boletos", {{"", "1"}, {"vazio", ""}, {"c", "d"}}, "/boletos?c=d"},
        {"/boletos", {{"filtro", "a&b=c d"}}, "/boletos?filtro=a%26b%3Dc%20d"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TZUDaBoletoWebServiceURL::MontarCaminho(QString::fromLatin1(c.caminho), c.query), QString::fromLatin1(c.esperado));
}

TEST_F(BoletoWSBases, RegraDoNivelDeLogEMascaraDeSegredos)
{
    // A line is written when the configured level reaches the level of the message or when the
    // handler asks for it. The handler can add a line but not hold one back, as the first row
    // shows, and a message of level logNenhum is not written even on request.
    const struct {
        TNivelLog configurado, mensagem;
        bool manipuladorPede, gravado;
    } casos[] = {
        {TNivelLog::logParanoico, TNivelLog::logCompleto, false, true},
        {TNivelLog::logNormal, TNivelLog::logCompleto, false, false},
        {TNivelLog::logNormal, TNivelLog::logCompleto, true, true},
        {TNivelLog::logParanoico, TNivelLog::logNenhum, true, false},
    };
    for (const auto& c : casos) {
        TZUDaArquivos& a = b.Configuracoes().Arquivos;
        a.LogNivel = c.configurado;
        a.NomeArquivoLog = QStringLiteral("regra.log");
        a.OnGravarLog = [&c](const QString&, bool& gravar) { gravar = c.manipuladorPede; };
        // Each row starts without the file, so its existence afterwards answers for that row
        // alone.
        QFile::remove(pasta.filePath(QStringLiteral("regra.log")));
        TBoletoWSLog log(b);
        EXPECT_EQ(log.ArquivoLog(), pasta.filePath(QStringLiteral("regra.log")));
        log.DoLog(QStringLiteral("linha"), c.mensagem);
        EXPECT_EQ(QFile::exists(log.ArquivoLog()), c.gravado);
    }
    // The handler would otherwise stay in the settings and go on answering for the lines logged
    // below.
    b.Configuracoes().Arquivos.OnGravarLog = nullptr;
    // A missing folder is made only when logging is on; without it the name stands alone.
    TZUDaArquivos& a = b.Configuracoes().Arquivos;
    const QString nova = pasta.filePath(QStringLiteral("nova/pasta"));
    a.PathGravarRegistro = nova;
    a.NomeArquivoLog = QStringLiteral("/logs/ws.log");
    a.LogNivel = TNivelLog::logNenhum;
    // With logging off the configured name comes back untouched, its own folder included, and the
    // disk is not changed.
    EXPECT_EQ(TBoletoWSLog(b).ArquivoLog(), QStringLiteral("/logs/ws.log"));
    EXPECT_FALSE(QFile::exists(nova));
    a.LogNivel = TNivelLog::logSimples;
    // With logging on, the configured folder wins: of /logs/ws.log only ws.log is kept.
    EXPECT_EQ(TBoletoWSLog(b).ArquivoLog(), nova + QStringLiteral("/ws.log"));
    a.NomeArquivoLog.clear();
    // An empty name falls back to ArqBoletoWS.log in the configured folder.
    EXPECT_EQ(TBoletoWSLog(b).ArquivoLog(), nova + QStringLiteral("/ArqBoletoWS.log"));
    // Back to the folder and name that TearDown reads, so the masked lines below go to the log it
    // searches.
    a.PathGravarRegistro = pasta.path();
    a.NomeArquivoLog = QStringLiteral("ws.log");
    a.LogNivel = TNivelLog::logParanoico;

    // Each line is masked before it is handed on or written; a value the exchange named secret goes wherever it is.
    const struct {
        // The mask puts one star for each character and keeps what surrounds the value, so 123abc
        // gives six stars and the text around it can still be read. The rows cover headers, form
        // pairs, JSON strings and numbers, XML elements with prefix or CDATA, attributes, escaped
        // markup and multipart fields.
        const char* texto;
        const char* mascarado;
    } mascaras[] = {
        {"Authorization: Basic Y2xpOnNlZ3JlZG8=", "Authorization: **********************"},
        {"Authorization: Bearer eyJhbGciOi.x.y\r\nAccept: application/json", "Authorization: *********************\r\nAccept: application/json"},
        {"x-api-key: 123abc", "x-api-key: ******"},
        {"Cookie: sessao=abc123", "Cookie: *************"},
        {"grant_type=password&username=loja&password=p%26ss&client_secret=zz", "grant_type=password&username=loja&password=******&client_secret=**"},
        {R"({"access_token":"abc.def","expires_in":3600})", R"({"access_token":"*******","expires_in":3600})"},
        {"<sib:SENHA>1234</sib:SENHA><NOME>X</NOME>", "<sib:SENHA>****</sib:SENHA><NOME>X</NOME>"},
        {"Token: valor-conhecido", "Token: ***************"},
        {"URL: [POST] /x?k=s3gr3d0&=x", "URL: [POST] /x?k=**********"},
        {"<Senha><![CDATA[p@ss<1>]]></Senha>", "<Senha><![CDATA[*******]]></Senha>"},
        {"<Login usuario=\"loja\" senha=\"s3gr3d0\"/>", "<Login usuario=\"loja\" senha=\"*******\"/>"},
        {"&lt;Senha&gt;abc&lt;/Senha&gt;", "&lt;Senha&gt;***&lt;/Senha&gt;"},
        {R"({"senha":20252025,"lote":7})", R"({"senha":********,"lote":7})"},
        {"<senhaWeb>xyz</senhaWeb>", "<senhaWeb>***</senhaWeb>"},
        {"--b\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\nabc\r\n--b--",
         "--b\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\n***\r\n--b--"},
        // a note's public key stays
        {"<Chave>35240511222333000181550010000001231000001238</Chave>", "<Chave>35240511222333000181550010000001231000001238</Chave>"},
    };
    TBoletoWSLog log(b);
    // Registers the value itself as secret. The row with /x?k= depends on this, since the name k
    // says nothing about its content; the ten characters after it must go, the & included.
    log.Segredo(kSegredo);
    for (const auto& m : mascaras) {
        // The log is appended to, so without removing it the file would hold the earlier rows as
        // well.
        QFile::remove(log.ArquivoLog());
        log.DoLog(QString::fromLatin1(m.texto), TNivelLog::logSimples);
        QFile f(log.ArquivoLog());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << m.texto;
        const QString linha = QString::fromUtf8(f.readAll());
        // Drops the prefix of the log line by cutting after the first " - ", three characters
        // long. What remains must be the masked text and one CRLF.
        EXPECT_EQ(linha.mid(linha.indexOf(QStringLiteral(" - ")) + 3), QString::fromLatin1(m.mascarado) + QStringLiteral("\r\n"))
            << m.texto;
    }
}

// Two titles in one send give three requests: the token, then one POST per title in list order.
TEST_F(BoletoWSBases, PedidoRestComCabecalhosEmOrdemECorpo)
{
    fake.responder("POST", "/teste/v1/boletos", FakeBankApi::json(201, kAceito));
    titulo(QStringLiteral("101"), QStringLiteral("17"));
    titulo(QStringLiteral("102"), QStringLiteral("18"));
    ASSERT_TRUE(enviar());
    const QList<RecordedRequest> p = fake.pedidos();
    ASSERT_EQ(p.size(), 3);  // one token for both titles
    EXPECT_EQ(p[0].path, QByteArray("/oauth/token"));
    EXPECT_EQ(p[0].header("Authorization"), "Basic " + QByteArray("cli:" + kSegredo.toUtf8()).toBase64());
    EXPECT_EQ(p[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(p[0].body, QByteArray("grant_type=client_credentials"));
    const RecordedRequest& r = p[1];
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.path, QByteArray("/teste/v1/boletos"));
    // The names are passed in an order that differs from the expected one, so the result can match
    // only if it follows the request.
    EXPECT_EQ(nomes(r, {"Accept", "Authorization", "x-api-key", "x-correlation-id", "X-Canal", "X-Versao", "Content-Type"}),
              (QList<QByteArray>{"Content-Type", "Accept", "Authorization", "x-api-key", "x-correlation-id", "X-Canal", "X-Versao"}));
    EXPECT_EQ(r.header("Authorization"), QByteArray("Bearer tok-1"));
    EXPECT_EQ(r.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(r.body, QByteArray(R"({"seuNumero":"101","valor":"100.00","pagador":{"nome":"JOSE PAGADOR"}})"));
    // A correlation id of its own per request.
    EXPECT_NE(r.header("x-correlation-id"), p[2].header("x-correlation-id"));
    // Looks at the second title, to show that its own reply was stored in it and not only in the
    // first.
    EXPECT_EQ(b.ListadeBoletos().Objects(1).RetornoWeb.DadosRet.IDBoleto.LinhaDig,
              QStringLiteral("00190.00009 01234.567004 00000.017017 1 00000000010000"));
}

TEST_F(BoletoWSBases, RespostasRestStatusCompressaoECodificacao)
{
    // Byte E3 opens a three-byte sequence in UTF-8 and the o after it cannot continue one, so the
    // text is not valid UTF-8. Read as Windows-1252 it is ã.
    const QByteArray ansi = "{\"linhaDigitavel\":\"Jo\xe3o\"}";
    // `sucesso` is what the send returns and `linha` what was parsed, and the two are independent:
    // a 208 fails though its line is read, while a false zip succeeds with an empty one. In the
    // row "gzip sem fim" JSON would allow the 40 MB of spaces before the object, so an empty line
    // shows that the text was not inflated to the end.
    const struct {
        const char* nome;
        ScriptedReply resposta;
        bool sucesso;
        QString linha;
    } casos[] = {
        {"207", FakeBankApi::json(207, kAceito), true, QStringLiteral("00190.00009 01234.567004 00000.017017 1 00000000010000")},
        {"208", FakeBankApi::json(208, kAceito), false, QStringLiteral("00190.00009 01234.567004 00000.017017 1 00000000010000")},
        {"gzip", FakeBankApi::json(201, kiv::fiscal::CompactarGzip(kAceito)), true,
         QStringLiteral("00190.00009 01234.567004 00000.017017 1 00000000010000")},
        {"zip falso", FakeBankApi::json(201, "PK\x03\x04 nao e zip {\"linhaDigitavel\":\"x\"}"), true, QString()},
        {"windows-1252", FakeBankApi::json(201, ansi), true, QStringLiteral("João")},
        // Inflating stops at the bound: the reply is read as it came.
        {"gzip sem fim", FakeBankApi::json(201, kiv::fiscal::CompactarGzip(QByteArray(40 * 1024 * 1024, ' ') + kAceito)), true,
         QString()},
        // A body without end, or 600 MB announced, is cut at the bound at once: no reply.
        {"corpo sem fim", kiv::platform::net::testing::endlessChunkedReply(), false, QString()},
        {"600 MB", kiv::platform::net::testing::hugeReply(), false, QString()},
    };
    titulo(QStringLiteral("101"), QStringLiteral("17"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Replaces the reply of the previous row on the same route.
        fake.responder("POST", "/teste/v1/boletos", [&c](const RecordedRequest&) { return c.resposta; });
        const auto inicio = std::chrono::steady_clock::now();
        EXPECT_EQ(enviar(), c.sucesso);
        // A client that waited for the end of an endless body would exceed this limit.
        EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(10));
        const TZUDaBoletoRetornoWS& r = b.ListadeBoletos().Objects(0).RetornoWeb;
        EXPECT_EQ(r.DadosRet.IDBoleto.LinhaDig, c.linha);
        if (QLatin1String(c.nome) == QLatin1String("zip falso")) {
            EXPECT_TRUE(r.JSON.startsWith(QStringLiteral("PK")));
        }
        // Shows that the oversized text was not kept: inflated, the run of spaces alone would be
        // 40 MB.
        EXPECT_LT(r.JSON.size(), 1024 * 1024);
    }
}

// The token is needed before the registration, so a refusal must leave the bank without a POST. A
// 206 is refused though it carries a token, while a 205 is accepted. A JSON error gives its
// error_description, other text is quoted as it came, and a 200 with JSON but no token has a
// message of its own.
TEST_F(BoletoWSBases, RecusasDoTokenFalhamOEnvioSemPedido)
{
    const struct {
        const char* nome;
        ScriptedReply resposta;
        const char* mensagem;  // empty: the token served
    } casos[] = {
        {"401 JSON", FakeBankApi::json(401, R"({"error":"x","error_description":"Credenciais invalidas"})"),
         "Falha na Autenticação: HTTP_Code=401 Erro=Credenciais invalidas"},
        {"401 texto", {401, "acesso negado", {}, 0, false}, "Falha na Autenticação: HTTP_Code=401 Erro=acesso negado"},
        {"200 sem JSON", {200, "<html>ok</html>", {}, 0, false}, "Falha na Autenticação: HTTP_Code=200 Erro=<html>ok</html>"},
        {"206", FakeBankApi::json(206, R"({"access_token":"tok-206","expires_in":60})"), "Falha na Autenticação: HTTP_Code=206 Erro="},
        {"200 sem token", FakeBankApi::json(200, R"({"token_type":"Bearer"})"), "Erro ao gerar token de Autenticação: "},
        {"205", FakeBankApi::json(205, R"({"access_token":"tok-205","expires_in":60})"), ""},
    };
    fake.responder("POST", "/teste/v1/boletos", FakeBankApi::json(201, kAceito));
    titulo(QStringLiteral("101"), QStringLiteral("17"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fake.roteiroToken(c.resposta);
        // Compares counts before and after the send: a row with a message must add no
        // registration, the row with an empty one adds exactly one.
        const qsizetype antes = registros().size();
        const QString m = mensagemDe([&] { enviar(); });
        EXPECT_EQ(m, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(registros().size(), antes + (*c.mensagem ? 0 : 1));
    }
    EXPECT_EQ(registros().last().header("Authorization"), QByteArray("Bearer tok-205"));
}

// A token is kept only when its validity is known, be expires_in a number or a string. Without it,
// each GerarToken asks again.
TEST_F(BoletoWSBases, TokenGuardadoEnquantoValidoETrazidoPeloPrograma)
{
    const struct {
        const char* expiracao;
        int pedidos;
    } casos[] = {{R"(,"expires_in":3600)", 1}, {R"(,"expires_in":"3600")", 1}, {"", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.expiracao);
        const qsizetype antes = fake.pedidos().size();
        // New objects for each row: the token is held by the TOAuth, so one from the previous row
        // cannot answer here.
        TBoletoWSHttp http;
        TOAuth o(&http, b);
        o.URL().URLHomologacao = QStringLiteral("https://auth.banco-teste.example");
        o.URL().SetPathURI(QStringLiteral("/oauth/token"));
        o.ParamsOAuth = QStringLiteral("grant_type=client_credentials");
        // Scripts two replies per row. With a validity the first serves both calls and the second
        // follows ForceNewToken, two requests in all. Without one, both are used up by the first
        // two calls and the third is answered by the fake's normal token route.
        for (int i = 0; i < 2; ++i)
            fake.roteiroToken(FakeBankApi::json(200, QByteArray(R"({"access_token":"tok-cache)") + QByteArray::number(i) + '"'
                                                         + c.expiracao + '}'));
        // The fake signs with its own authority, which the client must know for the TLS connection
        // to be accepted.
        http.CAFile = FakeBankApi::caFile();
        EXPECT_TRUE(o.GerarToken());
        EXPECT_TRUE(o.GerarToken());
        EXPECT_EQ(fake.pedidos().size() - antes, c.pedidos);
        o.ForceNewToken();
        EXPECT_TRUE(o.GerarToken());
        EXPECT_EQ(fake.pedidos().size() - antes, c.pedidos + 1);
    }

    // The program's own token: no token request; and a program that has none stops the send.
    fake.responder("POST", "/teste/v1/boletos", FakeBankApi::json(201, kAceito));
    titulo(QStringLiteral("101"), QStringLiteral("17"));
    // Both token and validity are filled in by the handler; with ten minutes left the bank's token
    // route is not used, so the count grows by the registration alone.
    b.OnAntesAutenticar = [](QString& t, QDateTime& v) {
        t = QStringLiteral("tok-do-programa");
        v = QDateTime::currentDateTime().addSecs(600);
    };
    const qsizetype antes = fake.pedidos().size();
    ASSERT_TRUE(enviar());
    ASSERT_EQ(fake.pedidos().size(), antes + 1);
    EXPECT_EQ(fake.pedidos().last().header("Authorization"), QByteArray("Bearer tok-do-programa"));
    // Removed so that the next send has no token from this handler and has to turn to
    // OnPrecisaAutenticar. That one returns an empty token, which raises; the unchanged count
    // shows that the bank is not asked instead.
    b.OnAntesAutenticar = nullptr;
    b.OnPrecisaAutenticar = [](QString& t, QDateTime&) { t.clear(); };
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Erro ao gerar token de Autenticação: "));
    EXPECT_EQ(fake.pedidos().size(), antes + 1);
}

TEST_F(BoletoWSBases, GrantsDeSenhaEJwtNoCorpoCodificado)
{
    TBoletoWSHttp http;
    http.CAFile = FakeBankApi::caFile();
    TOAuth o(&http, b);
    o.URL().URLHomologacao = QStringLiteral("https://auth.banco-teste.example");
    o.URL().SetPathURI(QStringLiteral("/oauth/token"));
    fake.aceitarUsuario(QStringLiteral("loja"), QStringLiteral("p&ss=w0rd"));
    // The password contains & and =. Joined without encoding, it would split into two fields and
    // the fake would not recognise the user.
    o.ParamsOAuth = FormularioCodificado({{QStringLiteral("grant_type"), QStringLiteral("password")},
                                          {QStringLiteral("username"), QStringLiteral("loja")},
                                          {QStringLiteral("password"), QStringLiteral("p&ss=w0rd")}});
    ASSERT_TRUE(o.GerarToken());
    EXPECT_EQ(o.Token, QStringLiteral("tok-1"));
    EXPECT_EQ(fake.pedidos().last().path, QByteArray("/oauth/token"));  // nothing in the URL

    QFile chave(pasta.filePath(QStringLiteral("loja.key")));
    ASSERT_TRUE(chave.open(QIODevice::WriteOnly));
    chave.write(FakeBankApi::certificadoLoja().keyPem());
    // Closing writes out what is still buffered; the key is read from this file by name when the
    // token is signed.
    chave.close();
    b.Configuracoes().WebService.setArquivoKEY(chave.fileName());
    TOAuth jwt(&http, b);
    jwt.URL().URLHomologacao = QStringLiteral("https://auth.banco-teste.example");
    jwt.URL().SetPathURI(QStringLiteral("/oauth/token"));
    // With atJWT, ParamsOAuth holds the claims to be signed and not a form. The body is then built
    // from the grant type and the signed assertion, so the grant type has to be set separately.
    jwt.AuthorizationType = TpAuthorizationType::atJWT;
    jwt.setGrantType(QStringLiteral("urn:ietf:params:oauth:grant-type:jwt-bearer"));
    const QByteArray claims = R"({"iss":"cli","aud":"banco","exp":1900000000})";
    jwt.ParamsOAuth = QString::fromUtf8(claims);
    ASSERT_TRUE(jwt.GerarToken());
    const QByteArray corpo = fake.pedidos().last().body;
    ASSERT_TRUE(corpo.startsWith("grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer&assertion=")) << corpo.constData();
    // Skips the ten characters of "assertion=". A signed JWT has three parts joined by dots,
    // header, claims and signature; the first two are Base64url and must decode to the exact bytes
    // given.
    const QList<QByteArray> partes = corpo.mid(corpo.indexOf("assertion=") + 10).split('.');
    ASSERT_EQ(partes.size(), 3);
    EXPECT_EQ(QByteArray::fromBase64(partes[0], QByteArray::Base64UrlEncoding), QByteArray(R"({"alg": "RS256","typ": "JWT"})"));
    EXPECT_EQ(QByteArray::fromBase64(partes[1], QByteArray::Base64UrlEncoding), claims);
    // The assertion identifies the client here, so no Basic header goes with it.
    EXPECT_TRUE(fake.pedidos().last().header("Authorization").isEmpty());
}

TEST_F(BoletoWSBases, EscopoSegredoOpcionalENovoToken)
{
    // Without Payload the spaces become %20, and a scope that already has %20 is left as it is and
    // not encoded twice. With Payload the text passes unchanged.
    const struct {
        const char* escopo;
        bool payload;
        const char* esperado;
    } escopos[] = {
        {"cobranca.read cobranca.write", false, "cobranca.read%20cobranca.write"},
        {"cobranca.read%20cobranca.write", false, "cobranca.read%20cobranca.write"},
        {"cobranca.read cobranca.write", true, "cobranca.read cobranca.write"},
    };
    TBoletoWSHttp http;
    http.CAFile = FakeBankApi::caFile();
    for (const auto& e : escopos) {
        TOAuth o(&http, b);
        o.setScope(QString::fromLatin1(e.escopo));
        o.Payload = e.payload;
        EXPECT_EQ(o.Scope(), QString::fromLatin1(e.esperado)) << e.escopo;
    }
    TOAuth semEscopo(&http, b);
    // Raised on reading the scope, not on creating the object, so a client that does not use a
    // scope is not affected.
    EXPECT_EQ(mensagemDe([&] { (void)semEscopo.Scope(); }), QStringLiteral("Scope não Informado"));

    // A client whose secret is not required: "id:" in the Basic value.
    fake.aceitarCliente(QStringLiteral("cli2"), QString());
    TOAuth o(&http, b);
    o.URL().URLHomologacao = QStringLiteral("https://auth.banco-teste.example");
    o.URL().SetPathURI(QStringLiteral("/oauth/token"));
    // Sets this object apart from the account of the fixture, whose id and secret would otherwise
    // not match the cli2 registered above.
    o.setClientID(QStringLiteral("cli2"));
    o.setClientSecret(QString());
    o.ParamsOAuth = QStringLiteral("grant_type=client_credentials");
    EXPECT_EQ(mensagemDe([&] { o.GerarToken(); }), QStringLiteral("Client_Secret não Informado"));
    o.ExigirClientSecret = false;
    ASSERT_TRUE(o.GerarToken());
    // The colon stays even with nothing after it, since Basic needs it to separate id and secret.
    EXPECT_EQ(fake.pedidos().last().header("Authorization"), "Basic " + QByteArray("cli2:").toBase64());

    // The component's new token: always asked of the bank, with its validity.
    QString token;
    QDateTime validade;
    DespachoRest ws(b);
    ASSERT_TRUE(ws.NovoTokenAutenticacao(token, validade));
    EXPECT_EQ(token, fake.tokensEmitidos().last());
    EXPECT_GT(validade, QDateTime::currentDateTime().addSecs(3500));
}

// When the reply to a registration is lost, the bank may or may not hold the title, and a blind
// retry could register it twice. The client therefore queries first: found, the query's data
// become the result; a 404 allows a second POST; no answer to the query leaves the question open,
// so the send fails with one POST.
TEST_F(BoletoWSBases, RespostaPerdidaConsultaAntesDeRegistrarDeNovo)
{
    const struct {
        const char* nome;
        ScriptedReply consulta;
        bool consultaDemora;
        int registrosEsperados;
        bool sucesso;
    } casos[] = {
        {"registrado pela tentativa perdida", FakeBankApi::json(200, kAceito), false, 1, true},
        {"não encontrado", FakeBankApi::json(404, R"({"mensagem":"nao encontrado"})"), false, 2, true},
        {"consulta também sem resposta", FakeBankApi::json(200, kAceito), true, 1, false},
    };
    // Milliseconds: far below the 3000 by which the fake delays, so the client gives up while the
    // bank has already recorded the request.
    b.Configuracoes().WebService.TimeOut = 400;
    titulo(QStringLiteral("101"), QStringLiteral("17"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A bank per row, which takes the place of the fixture's fake while it lives, so requests
        // and tokens are counted from zero.
        FakeBankApi banco;
        banco.rotaToken("/oauth/token");
        banco.aceitarCliente(QStringLiteral("cli"), kSegredo);
        int n = 0;
        banco.responder("POST", "/teste/v1/boletos", [&n](const RecordedRequest&) {
            ScriptedReply r = FakeBankApi::json(201, kAceito);
            // The first POST is delayed and a later one answers at once, so the second attempt of
            // the 404 row can succeed.
            r.delayMs = ++n == 1 ? 3000 : 0;  // registers, then answers too late
            return r;
        });
        banco.responder("GET", "/teste/v1/boletos/17", c.consulta);
        if (c.consultaDemora)
            banco.demorar("GET", "/teste/v1/boletos/17", 3000);
        EXPECT_EQ(enviar(), c.sucesso);
        EXPECT_EQ(banco.pedidos("POST", "/teste/v1/boletos").size(), c.registrosEsperados);
        EXPECT_EQ(banco.pedidos("GET", "/teste/v1/boletos/17").size(), 1);
        // The query in between runs as a GET, under another operation. The setting must be back at
        // tpInclui, or the next send would not register.
        EXPECT_EQ(b.Configuracoes().WebService.Operacao, TOperacao::tpInclui);
        // TearDown knows only the tokens of the fixture's fake, so those issued by this bank are
        // looked for here, in quotes as they stand in a JSON reply.
        const QStringList emitidos = banco.tokensEmitidos();
        QFile f(pasta.filePath(QStringLiteral("ws.log")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(f.readAll());
        for (const QString& t : emitidos)
            EXPECT_FALSE(log.contains(QStringLiteral("\"") + t + QStringLiteral("\"")));
    }
}

// An exception in one title does not stop the list: the third is still sent, the message is kept
// in the second, and only then does the send raise it.
TEST_F(BoletoWSBases, CadaTituloGuardaSeuResultadoQuandoOutroFalha)
{
    fake.responder("POST", "/teste/v1/boletos", FakeBankApi::json(201, kAceito));
    titulo(QStringLiteral("101"), QStringLiteral("17"));
    // The empty document number makes GerarDados raise for this title alone.
    titulo(QString(), QStringLiteral("18"));
    titulo(QStringLiteral("103"), QStringLiteral("19"));
    EXPECT_EQ(mensagemDe([&] { enviar(); }), QStringLiteral("Número do documento não informado"));
    EXPECT_EQ(registros().size(), 2);
    EXPECT_EQ(b.ListadeBoletos().Objects(0).RetornoWeb.HTTPResultCode, 201);
    EXPECT_EQ(b.ListadeBoletos().Objects(1).RetornoWeb.MsgRetorno, QStringLiteral("Número do documento não informado"));
    EXPECT_EQ(b.ListadeBoletos().Objects(2).RetornoWeb.HTTPResultCode, 201);

    // A list query with no titles: one request, read as a list.
    b.ListadeBoletos().Clear();
    b.Configuracoes().WebService.Operacao = TOperacao::tpConsulta;
    fake.responder("GET", "/teste/v1/boletos", FakeBankApi::json(200, "[]"));
    DespachoRest ws(b);
    EXPECT_TRUE(ws.Enviar());
    // value(0) gives a default entry when nothing was received, so a missing request fails the
    // comparison without reading past the end.
    EXPECT_EQ(fake.pedidos("GET", "/teste/v1/boletos").value(0).path, QByteArray("/teste/v1/boletos?situacao=A"));
    EXPECT_EQ(dynamic_cast<TRetornoEnvio_Teste*>(ws.RetornoBanco())->listas, 1);
}

TEST_F(BoletoWSBases, TlsVerificaOBancoEApresentaOCertificadoDaLoja)
{
    titulo(QStringLiteral("101"), QStringLiteral("17"));
    {
        // Presents a certificate for another host. It lives in a block of its own so that the
        // fixture's fake receives the requests again afterwards.
        FakeBankApi impostor(FakeBankApi::Certificado::OutroHost);
        impostor.rotaToken("/oauth/token");
        impostor.aceitarCliente(QStringLiteral("cli"), kSegredo);
        // The connection ends in the handshake, so there is no HTTP status and the code is 0. The
        // text after Erro= comes from the TLS layer and is left open. No request arriving means
        // that id and secret were not sent either.
        EXPECT_TRUE(mensagemDe([&] { enviar(); }).startsWith(QStringLiteral("Falha na Autenticação: HTTP_Code=0 Erro=")));
        EXPECT_TRUE(impostor.pedidos().isEmpty());
    }
    // Mutual TLS with the shop's certificate only when the settings ask for it.
    fake.responder("POST", "/teste/v1/boletos", FakeBankApi::json(201, kAceito));
    TZUDaWebService& ws = b.Configuracoes().WebService;
    ws.setDadosPFX(FakeBankApi::certificadoLoja().pfx("senha-pfx"));
    ws.setSenha("senha-pfx");
    // True comes first on purpose of the check: the second pass keeps the same PFX in the settings
    // and must still connect without presenting it.
    for (const bool usar : {true, false}) {
        ws.UseCertificateHTTP = usar;
        ASSERT_TRUE(enviar());
        EXPECT_EQ(registros().last().clientCertificateDer.isEmpty(), !usar);
        if (usar) {
            EXPECT_EQ(registros().last().clientCertificateDer, FakeBankApi::certificadoLoja().certificate.der());
        }
    }
}

TEST_F(BoletoWSBases, EnvelopeSoapStatusEValoresEscapados)
{
    titulo(QStringLiteral("101"), QStringLiteral("17")).Sacado.NomeSacado = QStringLiteral("JOSE & FILHOS");
    // The text is escaped twice in one place: &amp;amp; read once gives &amp;, while a second pass
    // would turn it into a bare &.
    const QByteArray resposta = "<soapenv:Envelope><soapenv:Body><RESPOSTA><NOME>A &lt;b&gt; &amp;amp; C</NOME>"
                                "<MSG>ok</MSG></RESPOSTA></soapenv:Body></soapenv:Envelope>";
    // The accepted codes depend on the path. Without authorization 200 and 202 succeed and 203
    // raises; with it a 500 raises nothing and only makes the send return false, and its body is
    // still read into the title.
    const struct {
        int status;
        bool autorizacao;
        bool sucesso;
        const char* erro;  // what the plain path raises
    } casos[] = {
        {200, false, true, ""},
        {202, false, true, ""},
        {203, false, false, "Erro HTTP: 203"},
        {500, true, false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.status);
        TBoletoW_SoapTeste::autorizacao = c.autorizacao;
        fake.responder("POST", "/servico", [&](const RecordedRequest&) { return FakeBankApi::xml(c.status, resposta); });
        // Keeps its false when the send raises, which is what the 203 row expects.
        bool r = false;
        const QString m = mensagemDe([&] {
            DespachoSoap ws(b);
            r = ws.Enviar();
        });
        EXPECT_TRUE(m.contains(QString::fromLatin1(c.erro))) << m.toStdString();
        // Needed beside the contains above, which an empty expected text satisfies for any
        // message.
        EXPECT_EQ(m.isEmpty(), !*c.erro);
        EXPECT_EQ(r, c.sucesso);
        const RecordedRequest p = fake.pedidos().last();
        EXPECT_EQ(p.body, QByteArray(R"(<soapenv:Envelope xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/">)"
                                     R"(<soapenv:Body><ns:ENTRADA xmlns:ns="urn:teste"><NOME>JOSE &amp; FILHOS</NOME>)"
                                     R"(</ns:ENTRADA></soapenv:Body></soapenv:Envelope>)"));
        EXPECT_EQ(p.header("SOAPAction"), QByteArray("\"INCLUI_BOLETO\""));
        EXPECT_EQ(p.header("Authorization"), c.autorizacao ? QByteArray("Bearer soap-token-7c6b") : QByteArray());
        // The path with authorization names the charset in the content type, the plain one does
        // not.
        EXPECT_EQ(p.header("Content-Type"), c.autorizacao ? QByteArray("text/xml; charset=utf-8") : QByteArray("text/xml"));
        if (!*c.erro) {
            // Read once: the escaped markup stays text.
            EXPECT_EQ(b.ListadeBoletos().Objects(0).RetornoWeb.DadosRet.TituloRet.Sacado.NomeSacado,
                      QStringLiteral("A <b> &amp; C"));
        }
    }
    // The flag is static and would otherwise turn the authorization on for later users of this
    // client.
    TBoletoW_SoapTeste::autorizacao = false;
    DespachoSoap ws(b);
    // Creates the client without sending anything, so Escritor can be used right away. The type
    // passed does not matter, as CriarCliente of the test dispatcher ignores it.
    ws.SelecionarBanco(TZUDaTipoCobranca::cobBancoob);
    EXPECT_EQ(dynamic_cast<TBoletoW_SoapTeste*>(ws.Escritor())->hash(QStringLiteral("abc")),
              QStringLiteral("ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="));
}

} // namespace
