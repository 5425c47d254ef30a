// Card and PIX charges through the TEF component with the client of the local HTTPS TEF service,
// against a fake service on 127.0.0.1 with a throwaway certificate: the pin-pad initialisation,
// what a charge carries, the wait with its messages, declines, silence and broken replies,
// confirmation and reversal, the service's pending charges after a stop, and the pin-pad.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/aditum/TZUDaTEFAPIClassAditum.h"
#include "payments/tef/tests/ImprimeQString.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <mutex>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::aditum;
using kiv::platform::Decimal;
using kiv::platform::crypto::testing::TlsTestPki;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::RecordedRequest;
using kiv::platform::net::testing::ScriptedReply;

namespace {

// Built into the sample charge and then searched for in the files a test leaves behind. Its last
// four digits, 1111, and its masked form, 411111******1111, are written out in the expectations,
// so a new number means changing those too.
const char* const kPAN = "4111111111111111";

// Created on the first call and shared from then on. The server certificate that Servico presents
// and the CA file that Caixa configures must come from the same instance, or the TLS handshake
// would fail in the ordinary tests.
const TlsTestPki& pki()
{
    static const TlsTestPki instancia(QStringLiteral("AC TEF TESTE"), QStringLiteral("CLIENTE TEF"));
    return instancia;
}

// Bytes that are not a JSON object give an empty object rather than an error, so a malformed body
// shows up as a failed comparison in the test that reads it.
QJsonObject json(const QByteArray& b)
{
    return QJsonDocument::fromJson(b).object();
}

// QJsonObject keeps its keys sorted, so two objects with the same members give the same bytes
// whatever order they were built in. The tests rely on this when they compare bodies as text.
QByteArray texto(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Runs f and turns the outcome into one comparable string. Only EZUDaTEFErro is caught; another
// exception type escapes and fails the test. The fixed text for no error keeps a call that
// succeeded distinct from one that threw an empty message.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return QStringLiteral("(nenhum erro)");
}

// Builds one scripted answer. A delay longer than the client's TimeOut plays a silent service, and
// cair drops the connection instead of answering.
ScriptedReply resp(int status, const QByteArray& corpo, int atraso = 0, bool cair = false)
{
    ScriptedReply r;
    r.status = status;
    r.body = corpo;
    r.delayMs = atraso;
    r.dropConnection = cair;
    return r;
}

// A charge as the service reports it, with 1099 cents standing for 10.99. isApproved is sent as
// text while isCanceled is a real boolean, so the client has to read both forms. The E2E receipt
// line carries one character more than the identifier the approval test expects, which exercises
// the cut.
QJsonObject cobranca(const char* nsu = "NSU1", bool aprovada = true, bool cancelada = false,
                     const char* idCobranca = nullptr)
{
    QJsonObject c{{"acquirerName", "REDEX"},
                  {"amount", 1099},
                  {"authorizationCode", "A1"},
                  {"brand", "VISA"},
                  {"cardHolderName", "FULANO"},
                  {"cardNumber", kPAN},
                  {"cardholderReceipt", QJsonArray{"VIA CLIENTE", "E2E: E1234567890123456789012345678901X"}},
                  {"merchantReceipt", QJsonArray{"VIA LOJA", "NSU NSU1", "FIM"}},
                  {"installmentNumber", 1},
                  {"isApproved", aprovada ? "true" : "false"},
                  {"isCanceled", cancelada},
                  {"installmentType", "issuer"},
                  {"paymentType", "Credit"},
                  {"isCaptured", true},
                  {"nsu", nsu},
                  {"origin", "ZUDa"},
                  {"metadata", QJsonObject{{"paymentInstitutionDocument", "01027058000191"}, {"sefazBrandCode", "01"}}}};
    // Left out unless a test asks for it. The client takes a charge without this member as the
    // answer to the current sale, while one naming a different id makes it ask again.
    if (idCobranca)
        c.insert("merchantChargeId", idCobranca);
    return c;
}

// The fake service: routes by path; the charge's answers come from a queue the test fills.
struct Servico {
    explicit Servico(bool certificadoCerto = true)
        : servidor(certificadoCerto ? pki().server.certificate : pki().foreignServer.certificate,
                   certificadoCerto ? pki().server.key : pki().foreignServer.key)
    {
        // The lambda keeps the address of this object, so a Servico has to stay where it was built
        // for as long as its server runs.
        servidor.setResponder([this](const RecordedRequest& r) { return responder(r); });
    }
    ScriptedReply responder(const RecordedRequest& r)
    {
        // Handles one request at a time, so two simultaneous requests cannot take the same queued
        // reply.
        std::lock_guard<std::mutex> l(mutex);
        // Turns "/v2/status" into "status". A query string stays attached, which is why the
        // pending charges are matched by prefix below.
        const QByteArray c = r.path.mid(4); // after "/v2/"
        // Hands out the queued replies in order and falls back to the default once the queue is
        // empty, so a test scripts just the deviations. With one error queued for a charge, the
        // first attempt gets the error and the second gets the approval.
        const auto fila = [](QList<ScriptedReply>& q, ScriptedReply padrao) { return q.isEmpty() ? padrao : q.takeFirst(); };
        // The merchant document is punctuated here while Caixa configures bare digits, so a normal
        // start also proves that the two are compared without punctuation.
        if (c == "pinpad/init")
            return fila(inits, resp(200, texto(QJsonObject{{"success", true},
                                                        {"hostInfo", QJsonObject{{"applicationVersion", "2.3.4"}}},
                                                        {"merchantInfo", QJsonObject{{"merchantDocument", "11.222.333/0001-81"},
                                                                                     {"isActive", true}}},
                                                        {"availableBrands", QJsonArray{"VISA", "MASTER"}}})));
        // Includes terminalInfo, which is what the pin-pad presence check turns into 99; a reply
        // without it gives 0.
        if (c == "status")
            return fila(status, resp(200, R"({"status":"Initialized","terminalInfo":{"serial":"X"},"connected":"true"})"));
        if (c == "charge/authorization")
            return fila(cargas, resp(200, texto(QJsonObject{{"success", true}, {"charge", cobranca()}})));
        // Confirmation has no queue and succeeds for whatever NSU is asked; the tests check the
        // NSU through the recorded path.
        if (c.startsWith("charge/confirmation/"))
            return resp(200, R"({"confirmed":true,"success":true})");
        if (c.startsWith("charge/reversal/by-nsu/"))
            return fila(estornos, resp(200, R"({"canceled":true,"charge":{}})"));
        if (c.startsWith("charge/cancelation/by-nsu/"))
            return fila(cancelamentos, resp(200, R"({"canceled":true,"charge":{}})"));
        // A single standing reply, not a queue: it is repeated until the test replaces it, and the
        // client asks for it during Inicializar.
        if (c.startsWith("charge/pending"))
            return pendentes;
        // Returns NSU9 whatever NSU the path names, so the reprint test has to check the path as
        // well as the result.
        if (c.startsWith("charge/by-nsu/"))
            return resp(200, texto(QJsonObject{{"success", true}, {"isApproved", true}, {"charge", cobranca("NSU9")}}));
        // The wanted entry comes second and spells its type "pix", while the charge sends "Pix".
        // Getting PIXSCH into the charge therefore takes a search by type that ignores case, not a
        // pick of the first scheme.
        if (c == "merchant/settings")
            return resp(200, R"({"merchant":{"paymentScheme":[{"paymentType":"Credit","scheme":"C"},{"paymentType":"pix","scheme":"PIXSCH"}]}})");
        if (c == "pinpad/input/getcleardata")
            return resp(200, R"({"success":true,"output":"98765432100"})");
        if (c == "pinpad/input/datapicker")
            return resp(200, R"({"success":true,"selected":"2"})");
        // Answers abort, deactivation, the display and any path not listed above. A mistyped path
        // gets a 200 too, so it is the comparison of recorded paths that exposes it.
        return resp(200, "{}");
    }
    // "GET status" lines of the requests that reached the service.
    QStringList caminhos() const
    {
        // Keeps the order of arrival and the query string, so a whole conversation can be compared
        // as one list.
        QStringList r;
        for (const RecordedRequest& p : servidor.requests())
            r << QString::fromLatin1(p.method + ' ' + p.path.mid(4));
        return r;
    }
    // The last request to that exact path wins, whatever its method. With no such request the
    // result is an empty object, which fails a comparison against an expected body.
    QJsonObject ultimoCorpo(const char* caminho) const
    {
        QJsonObject r;
        for (const RecordedRequest& p : servidor.requests())
            if (p.path.mid(4) == caminho)
                r = json(p.body);
        return r;
    }
    std::mutex mutex;
    // One queue for each endpoint whose answers a test may script. Replies that go unused stay
    // queued for later requests to the same endpoint.
    QList<ScriptedReply> inits, status, cargas, estornos, cancelamentos;
    ScriptedReply pendentes = resp(200, R"({"charges":[]})");
    // Declared last so that it is destroyed first: the responder uses the mutex, the queues and
    // the pending reply above, and they must still exist while the server can call it.
    FakeHttpsServer servidor;
};

// The directory is deleted with this object, so tests declare it before the Caixa that writes into
// it. p() ends in a slash because callers append file names directly.
struct Pasta {
    QTemporaryDir dir;
    QString p() const { return dir.path() + QLatin1Char('/'); }
};

// A till set up against one Servico, with callbacks that record what the operator would see.
// Construction does not initialise the TEF, which lets a test spoil a setting or queue a reply
// first. Passing false for confirmar leaves an approved charge unconfirmed.
struct Caixa {
    Caixa(const QString& pasta, Servico& s, bool confirmar = true) : servico(s), tef(pasta)
    {
        // Chosen before anything else because cliente(), used further down, casts the object this
        // model creates.
        tef.setModelo(TZUDaTEFAPITipo::tefAditumAPI);
        tef.setDiretorioTrabalho(pasta + QStringLiteral("tef"));
        // Kept inside the temporary directory so that the searches for card numbers and tokens
        // cover the log as well as the stored transactions.
        tef.ArqLOG = pasta + QStringLiteral("log_tef.txt");
        tef.ConfirmarTransacaoAutomaticamente = confirmar;
        tef.DadosTerminal.EnderecoServidor = s.servidor.url(QStringLiteral("/v2/"));
        tef.DadosTerminal.CodTerminal = QStringLiteral("ATIVA-987654");
        tef.DadosTerminal.CodEmpresa = QStringLiteral("token-parceiro");
        tef.DadosEstabelecimento.CNPJ = QStringLiteral("11222333000181");
        tef.DadosEstabelecimento.setRazaoSocial(QStringLiteral("LOJA TESTE"));
        tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("Kiv"));
        tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.0"));
        // The CA that issued the certificate of the ordinary Servico; it is what makes the client
        // refuse the foreign one.
        tef.CertificadoServidor = pki().caFile;
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        // Joins text and duration into one string, so "Já cancelada|3000" is a message shown for
        // 3000 ms and "|-1" is an empty text with duration -1.
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela, int ms) {
            mensagens << m + QStringLiteral("|") + QString::number(ms);
        };
        // Reads escolha when the menu is asked, not when the callback is installed, so a test can
        // change the answer between two operations. The field callback below does the same with
        // resposta.
        tef.QuandoPerguntarMenu = [this](const QString&, const QStringList&, int& item) { item = escolha; };
        tef.QuandoPerguntarCampo = [this](const TZUDaTEFAPIDefinicaoCampo& d, QString& r, bool&, bool&) {
            campos << d.TituloPergunta;
            r = resposta;
        };
        tef.QuandoExibirQRCode = [this](const QString& d) { qrcodes << d; };
        cliente().TimeOut = 3000;
        // Replaces the real pause between two questions about a charge: the requested time is
        // noted and the call returns at once, so the wait test does not spend those seconds.
        cliente().Aguardar = [this](int ms) { esperas << ms; };
    }
    // The cast is unchecked and holds as long as the model stays tefAditumAPI; the initialisation
    // test confirms the type with a dynamic_cast.
    TZUDaTEFAPIClassAditum& cliente() { return static_cast<TZUDaTEFAPIClassAditum&>(tef.TEF()); }
    // Initialises and then remembers how many requests that took, so feitos() begins with the
    // first request of the operation under test. Without it, abort, the pin-pad initialisation and
    // the pending query would appear in each expected list.
    void iniciar()
    {
        tef.Inicializar();
        inicio = servico.servidor.requests().size();
    }
    QStringList feitos() const { return servico.caminhos().mid(inicio); }
    // Charges the fixed sale VENDA-1. The value travels as text into Decimal, so an amount such as
    // 10.99 never passes through binary floating point. An empty card set asks for no particular
    // kind, which the client sends as Credit.
    bool pagar(const char* valor = "10.99", const TZUDaTEFTiposCartao& cartoes = {},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
               quint8 parcelas = 0, const QString& adicionais = {},
               TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao)
    {
        return tef.EfetuarPagamento(QStringLiteral("VENDA-1"), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, parcelas, {}, adicionais);
    }

    // Held by reference: the Servico must outlive the Caixa, and the stop test relies on this to
    // put two successive tills on one service.
    Servico& servico;
    TZUDaTEFAPI tef;
    qsizetype inicio = 0;
    QList<bool> finalizadas;
    QStringList mensagens, campos, qrcodes;
    QList<int> esperas;
    int escolha = 0;
    QString resposta;
};

// Searches the raw bytes of the files under the folder, subfolders included, and returns the names
// of those that hold the text. A file that cannot be opened is skipped, so an empty result speaks
// for the readable files.
QStringList arquivosCom(const QString& pasta, const QByteArray& t)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(t))
            r << f.fileName();
    }
    return r;
}

// Names of the transactions stored in the working directory that Caixa sets. A directory that does
// not exist gives an empty list.
QStringList guardadas(const QString& pasta)
{
    return QDir(pasta + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files);
}

} // namespace

// Each case spoils one thing and expects the exact message. The four missing settings are refused
// before any request, while the malformed pin-pad JSON and the merchant checks are reported after
// the service has been contacted. The last part follows a good start through to deactivation.
TEST(AditumTEF, InitialisationChecksSettingsMerchantAndCertificate)
{
    struct Caso {
        const char* nome;
        std::function<void(TZUDaTEFAPI&, Servico&)> mudar;
        QString erro;
        bool alcanca; // whether a request reaches the service
    };
    const Caso casos[] = {
        {"activation code", [](TZUDaTEFAPI& t, Servico&) { t.DadosTerminal.CodTerminal.clear(); },
         QStringLiteral("\"Activation Code\" deve ser informado em \"DadosTerminal.CodTerminal\""), false},
        {"partner token", [](TZUDaTEFAPI& t, Servico&) { t.DadosTerminal.CodEmpresa.clear(); },
         QStringLiteral("\"Partner Token\" deve ser informado em \"DadosTerminal.CodEmpresa\""), false},
        {"application name", [](TZUDaTEFAPI& t, Servico&) { t.DadosAutomacao.setNomeAplicacao({}); },
         QStringLiteral("Nome da Aplicação deve ser informado em \"DadosAutomacao.NomeAplicacao\""), false},
        {"application version", [](TZUDaTEFAPI& t, Servico&) { t.DadosAutomacao.setVersaoAplicacao({}); },
         QStringLiteral("Versão da Aplicação deve ser informado em \"DadosAutomacao.VersaoAplicacao\""), false},
        {"pin-pad messages not JSON", [](TZUDaTEFAPI& t, Servico&) { t.DadosTerminal.ParamComunicacao = QStringLiteral("[x"); },
         QStringLiteral("Dado informado em DadosTerminal.ParamComunicacao não é um JSON válido"), true},
        {"another shop's service", [](TZUDaTEFAPI& t, Servico&) { t.DadosEstabelecimento.CNPJ = QStringLiteral("99.888.777/0001-66"); },
         QStringLiteral("CNPJ informado em \"DadosEstabelecimento.CNPJ\": 99.888.777/0001-66\r\n"
                        "é diferente do retornado pelo TEF Aditum: 11222333000181"),
         true},
        {"inactive shop",
         [](TZUDaTEFAPI&, Servico& s) {
             // Takes the place of the default reply for this one initialisation. The document
             // matches, so the inactive flag alone causes the refusal.
             s.inits << resp(200, R"({"success":true,"merchantInfo":{"merchantDocument":"11222333000181","isActive":false}})");
         },
         QStringLiteral("Estabelecimento 11222333000181 não está Ativo"), true},
        {"refused initialisation",
         [](TZUDaTEFAPI&, Servico& s) {
             // A null message adds nothing to the error text, which stays at code and description
             // on one line.
             s.inits << resp(200, R"({"success":false,"errors":[{"errorCode":-10,"description":"Código de ativação inválido","message":null}]})");
         },
         QStringLiteral("-10 - Código de ativação inválido"), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        // Has to run between the construction of the till, which fills in valid settings, and
        // Inicializar, which reads them.
        c.mudar(caixa.tef, s);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), c.erro);
        EXPECT_FALSE(caixa.tef.Inicializado());
        EXPECT_EQ(!s.servidor.requests().isEmpty(), c.alcanca);
    }

    // a service whose certificate is not the configured one is never spoken to
    {
        Pasta d;
        Servico falso(false);
        Caixa caixa(d.p(), falso);
        // Error 0 means that no HTTP status arrived, and the URL ends in abort because that is the
        // first request of a start.
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }),
                  QStringLiteral("Falha na comunicação. Erro: 0, URL: %1abort").arg(falso.servidor.url(QStringLiteral("/v2/"))));
        EXPECT_TRUE(falso.servidor.requests().isEmpty());
    }

    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    // the model chosen in the settings makes this client
    ASSERT_NE(dynamic_cast<TZUDaTEFAPIClassAditum*>(&caixa.tef.TEF()), nullptr);
    // The two sources are merged: this text becomes mainMessage, and the members of
    // ParamComunicacao join it inside pinpadMessages.
    caixa.tef.DadosAutomacao.MensagemPinPad = QStringLiteral("BEM VINDO");
    caixa.tef.DadosTerminal.ParamComunicacao = QStringLiteral(R"({"secondMessage":"CAIXA 1"})");
    caixa.tef.Inicializar();
    EXPECT_EQ(s.caminhos(), (QStringList{QStringLiteral("GET abort"), QStringLiteral("POST pinpad/init"),
                             QStringLiteral("GET charge/pending?currentPage=1&pageSize=100")}));
    // Index 1, because the abort comes first at index 0.
    const RecordedRequest init = s.servidor.requests().at(1);
    EXPECT_EQ(init.header("Authorization"), QByteArray("token-parceiro"));
    EXPECT_EQ(init.header("Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(init.body, QByteArray(R"({"activationCode":"ATIVA-987654","applicationName":"Kiv","applicationVersion":"1.0",)"
                                    R"("pinpadMessages":{"mainMessage":"BEM VINDO","secondMessage":"CAIXA 1"}})"));
    EXPECT_EQ(caixa.cliente().AvailableBrands(), (QStringList{QStringLiteral("VISA"), QStringLiteral("MASTER")}));
    EXPECT_EQ(caixa.tef.VersaoAPI(), QStringLiteral("2.3.4"));
    // the activation code stays out of the log
    EXPECT_EQ(arquivosCom(d.p(), "ATIVA-987654"), QStringList());
    caixa.tef.DesInicializar();
    EXPECT_EQ(s.caminhos().last(), QStringLiteral("GET pinpad/deactivation"));
}

// Compares the whole authorisation body for each combination, so an unexpected extra member fails
// as surely as a missing one. The closing part checks that an unsupported kind, invalid extra data
// and an inactive service each stop before a charge is sent.
TEST(AditumTEF, ChargeCarriesAmountKindAndPlan)
{
    using F = TZUDaTEFModalidadeFinanciamento;
    using C = TZUDaTEFTipoCartao;
    using M = TZUDaTEFModalidadePagamento;
    struct Caso {
        const char* nome;
        const char* valor;
        TZUDaTEFTiposCartao cartoes;
        F fin;
        quint8 parcelas;
        QString adicionais;
        M modalidade;
        QJsonObject esperado; // merchantChargeId checked apart
    };
    // Amounts go out as whole cents and are cut, not rounded: 10.999 becomes 1099, not 1100. The
    // application's own JSON wins over what the client worked out, so Voucher turns into Voucher2,
    // while the instalment members it does not name stay as computed.
    const Caso casos[] = {
        {"cents", "10.99", {}, F::tefmfNaoDefinido, 0, {}, M::tefmpCartao,
         {{"amount", 1099}, {"paymentType", "Credit"}, {"origin", "ZUDa"}}},
        {"a fraction of a cent is dropped", "10.999", {C::teftcDebito}, F::tefmfNaoDefinido, 0, {}, M::tefmpCartao,
         {{"amount", 1099}, {"paymentType", "Debit"}, {"origin", "ZUDa"}}},
        {"issuer instalments", "300", {C::teftcCredito}, F::tefmfParceladoEmissor, 3, {}, M::tefmpCartao,
         {{"amount", 30000}, {"paymentType", "Credit"}, {"installmentType", "Issuer"}, {"installmentNumber", 3}, {"origin", "ZUDa"}}},
        {"the application's own members", "5", {C::teftcVoucher}, F::tefmfParceladoEstabelecimento, 2,
         QStringLiteral(R"({"paymentType":"Voucher2","origin":"PDV9","merchantChargeId":"MC-1"})"), M::tefmpCartao,
         {{"amount", 500}, {"paymentType", "Voucher2"}, {"installmentType", "Merchant"}, {"installmentNumber", 2},
          {"origin", "PDV9"}, {"merchantChargeId", "MC-1"}}},
        {"PIX with the shop's scheme", "7.5", {}, F::tefmfNaoDefinido, 0, {}, M::tefmpCarteiraVirtual,
         {{"amount", 750}, {"paymentType", "Pix"}, {"origin", "ZUDa"}, {"scheme", "PIXSCH"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        caixa.iniciar();
        EXPECT_TRUE(caixa.pagar(c.valor, c.cartoes, c.fin, c.parcelas, c.adicionais, c.modalidade));
        QJsonObject enviado = s.ultimoCorpo("charge/authorization");
        const QString id = enviado.value("merchantChargeId").toString();
        // A generated id differs from run to run, so its form of twelve digits is checked and it
        // is removed before the comparison. An id supplied by the application stays in and is
        // compared exactly.
        if (!c.esperado.contains("merchantChargeId")) {
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{12}$")).match(id).hasMatch()) << id.toStdString();
            enviado.remove("merchantChargeId");
        }
        EXPECT_EQ(texto(enviado), texto(c.esperado));
    }
    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    EXPECT_EQ(erroDe([&] { caixa.pagar("1", {}, F::tefmfNaoDefinido, 0, {}, M::tefmpCheque); }),
              QStringLiteral("Modalidade tefmpCheque não suportada em TEF Aditum"));
    EXPECT_EQ(erroDe([&] { caixa.pagar("1", {}, F::tefmfNaoDefinido, 0, QStringLiteral("nada")); }),
              QStringLiteral("Dado informado em DadosAdicionais não é um JSON válido"));
    // Replaces one status answer. The charge asks for the status first, so this refusal comes
    // before the authorisation.
    s.status << resp(200, R"({"status":"NotInitialized"})");
    EXPECT_EQ(erroDe([&] { caixa.pagar(); }), QStringLiteral("TEF Aditum não está ativo"));
    // Covers the three refusals above together, since they share this service.
    EXPECT_FALSE(s.caminhos().contains(QStringLiteral("POST charge/authorization")));
}

TEST(AditumTEF, WaitShowsMessagesAndAnAnswerAboutAnotherChargeIsAskedAgain)
{
    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    // Two progress replies, then a finished charge with another id, then the right one. The first
    // two lead to a wait of 1000 ms each; the foreign charge is asked again without waiting, hence
    // two waits for four requests. A known status gives its own text, and the unknown "X" falls
    // back to operatorMessage.
    s.cargas << resp(200, R"({"status":"GETTING_PIN"})")
             << resp(200, R"({"status":"X","operatorMessage":"Retire o cartão","qrCodeGenerated":"qr-1"})")
             << resp(200, texto(QJsonObject{{"success", true}, {"charge", cobranca("OLD", true, false, "ANTIGA")}}))
             << resp(200, texto(QJsonObject{{"success", true}, {"charge", cobranca("NSU1", true, false, "MC-7")}}));
    // The id is fixed by the test because the scripted replies must name it; a generated one could
    // not be known in advance.
    ASSERT_TRUE(caixa.pagar("10.99", {}, TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido, 0,
                            QStringLiteral(R"({"merchantChargeId":"MC-7"})")));
    EXPECT_EQ(caixa.esperas, (QList<int>{1000, 1000}));
    EXPECT_EQ(caixa.mensagens, (QStringList{QStringLiteral("Aguardando inserção de PIN|-1"),
                                            QStringLiteral("Retire o cartão|-1"), QStringLiteral("|-1")}));
    // The empty strings after qr-1 tell the application to take the code off the screen once it is
    // no longer needed.
    EXPECT_EQ(caixa.qrcodes, (QStringList{QStringLiteral("qr-1"), QString(), QString()}));
    EXPECT_EQ(caixa.tef.UltimaRespostaTEF().NSU, QStringLiteral("NSU1"));
    EXPECT_EQ(caixa.feitos().count(QStringLiteral("POST charge/authorization")), 4);
}

// Follows the default charge from reply to response fields, stored file and confirmation, then
// searches the files for what must not be kept.
TEST(AditumTEF, ApprovedChargeIsReadStoredConfirmedAndHoldsNoCardNumber)
{
    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    ASSERT_TRUE(caixa.pagar());
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_TRUE(r.Confirmar);
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"10.99"));
    EXPECT_EQ(r.Rede, QStringLiteral("REDEX"));
    // The reply says "issuer" in lower case, while the request side of this API writes "Issuer".
    EXPECT_EQ(r.ParceladoPor, TZUDaTEFRespParceladoPor::parcADM);
    EXPECT_TRUE(r.Credito);
    EXPECT_FALSE(r.Digitado);
    // The receipt line ends in an extra X; the identifier is cut at 32 characters, the E and 31
    // digits.
    EXPECT_EQ(r.EndToEndID, QStringLiteral("E1234567890123456789012345678901"));
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, QStringLiteral("1111"));
    EXPECT_EQ(r.NFCeSAT.Bandeira, QStringLiteral("01"));
    // The fiscal authorisation is filled from the NSU, not from the charge's authorizationCode,
    // which is A1 here.
    EXPECT_EQ(r.NFCeSAT.Autorizacao, QStringLiteral("NSU1"));
    EXPECT_EQ(r.DocumentoVinculado, QStringLiteral("VENDA-1"));
    // Three lines come from merchantReceipt; the customer's copy has two, so mixing up the
    // receipts would show.
    EXPECT_EQ(r.ImagemComprovante2aVia.size(), 3);
    EXPECT_EQ(caixa.feitos(), (QStringList{QStringLiteral("GET status"), QStringLiteral("POST charge/authorization"),
                                           QStringLiteral("GET charge/confirmation/NSU1")}));
    // Confirmation does not delete the stored transaction; one file remains after an approved
    // sale.
    EXPECT_EQ(guardadas(d.p()).size(), 1);
    EXPECT_EQ(arquivosCom(d.p(), kPAN), QStringList());
    // Proves that the search above looked at real card data: the number was written, with its
    // first six and last four digits kept.
    EXPECT_FALSE(arquivosCom(d.p() + QStringLiteral("tef"), "411111******1111").isEmpty());
    EXPECT_EQ(arquivosCom(d.p(), "token-parceiro"), QStringList());
}

// Covers the ways a charge can end without an approval, and the recovery when the service has
// forgotten the pin-pad. Each case checks the message, the exact requests, the stored files and
// that no transaction is left open.
TEST(AditumTEF, DeclinesSilenceBrokenRepliesAndReinitialisation)
{
    struct Caso {
        const char* nome;
        QList<ScriptedReply> cargas;
        QList<ScriptedReply> inits;
        // Empty means that the charge must succeed. %1 stands for the service's base address,
        // which is known once its server is running.
        QString erro;
        QStringList feitos;
    };
    // Uses "code" where other cases use "errorCode", and its message is the text "null", which
    // must be treated as no message.
    const ScriptedReply esquecido = resp(400, R"({"errors":[{"code":-1000,"description":"Pinpad não inicializado","message":"null"}]})");
    const QStringList inicio{QStringLiteral("GET status")};
    // A forgotten pin-pad is initialised again and the charge repeated, up to three charges in
    // total: the third refusal becomes the error, while a single one ends in approval and
    // confirmation. The declined case shows description and message on two lines.
    const Caso casos[] = {
        {"declined",
         {resp(200, R"({"success":false,"charge":{"isApproved":"false","nsu":"N2"},"errors":[{"errorCode":-2001,"description":"Transação negada","message":"Saldo insuficiente"}]})")},
         {}, QStringLiteral("-2001 - Transação negada\r\nSaldo insuficiente"),
         {QStringLiteral("GET status"), QStringLiteral("POST charge/authorization")}},
        {"service error", {resp(500, "falha geral")}, {}, QStringLiteral("falha geral"),
         {QStringLiteral("GET status"), QStringLiteral("POST charge/authorization")}},
        {"silent service", {resp(200, "{}", 5000)}, {},
         QStringLiteral("Falha na comunicação. Erro: 0, URL: %1charge/authorization"),
         {QStringLiteral("GET status"), QStringLiteral("POST charge/authorization")}},
        {"connection dropped", {resp(200, {}, 0, true)}, {},
         QStringLiteral("Falha na comunicação. Erro: 0, URL: %1charge/authorization"),
         {QStringLiteral("GET status"), QStringLiteral("POST charge/authorization")}},
        // a 200 that is no answer does not keep the wait going
        {"broken reply", {resp(200, R"({"charge": [)")}, {}, QStringLiteral(R"({"charge": [)"),
         {QStringLiteral("GET status"), QStringLiteral("POST charge/authorization")}},
        {"pin-pad forgotten three times", {esquecido, esquecido, esquecido}, {},
         QStringLiteral("-1000 - Pinpad não inicializado"),
         {QStringLiteral("GET status"), QStringLiteral("POST charge/authorization"), QStringLiteral("POST pinpad/init"),
          QStringLiteral("POST charge/authorization"), QStringLiteral("POST pinpad/init"),
          QStringLiteral("POST charge/authorization")}},
        {"pin-pad forgotten once", {esquecido}, {}, QString(),
         {QStringLiteral("GET status"), QStringLiteral("POST charge/authorization"), QStringLiteral("POST pinpad/init"),
          QStringLiteral("POST charge/authorization"), QStringLiteral("GET charge/confirmation/NSU1")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        // Far below the 5000 ms delay of the silent case, so that case ends by timeout without
        // holding up the run.
        caixa.cliente().TimeOut = 400;
        caixa.iniciar();
        s.cargas = c.cargas;
        const QString erro = erroDe([&] { (void)caixa.pagar(); });
        EXPECT_EQ(erro, c.erro.isEmpty() ? QStringLiteral("(nenhum erro)")
                                         : QString(c.erro).replace(QStringLiteral("%1"), s.servidor.url(QStringLiteral("/v2/"))));
        EXPECT_EQ(caixa.feitos(), c.feitos);
        EXPECT_EQ(caixa.tef.UltimaRespostaTEF().Sucesso, c.erro.isEmpty());
        // An approved charge leaves one stored file and a failed one leaves none, so a later start
        // finds nothing to settle for a failure.
        EXPECT_EQ(guardadas(d.p()).size(), c.erro.isEmpty() ? 1 : 0);
        EXPECT_FALSE(caixa.tef.EmTransacao());
    }
}

// Plays a program that stops between approval and confirmation, then starts a second till on the
// same folder and service. The stored copy and the service's pending list together decide whether
// the charge is confirmed, reversed or just forgotten.
TEST(AditumTEF, StoppedAfterTheApprovalIsSettledFromTheServicesPendingCharges)
{
    struct Caso {
        const char* nome;
        TZUDaTEFTratamentoTransacaoPendente regra;
        int vendaGravada; // -1: the start-up asks nothing about the sale
        bool pendenteNoServico;
        QStringList esperado;
    };
    using P = TZUDaTEFTratamentoTransacaoPendente;
    // The answer about the sale outranks the rule: the missing sale is reversed although its rule
    // says confirm.
    const Caso casos[] = {
        {"confirmed by the pending rule", P::tefpenConfirmar, -1, true, {QStringLiteral("GET charge/confirmation/NSU1")}},
        {"undone by the pending rule", P::tefpenEstornar, -1, true, {QStringLiteral("GET charge/reversal/by-nsu/NSU1")}},
        {"sale recorded", P::tefpenConfirmar, 1, true, {QStringLiteral("GET charge/confirmation/NSU1")}},
        {"sale missing", P::tefpenConfirmar, 0, true, {QStringLiteral("GET charge/reversal/by-nsu/NSU1")}},
        // the service settled it itself: nothing is sent and the stored copy goes
        {"no longer pending at the service", P::tefpenConfirmar, -1, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        {
            // Automatic confirmation is off, so the approval is stored and stays unconfirmed when
            // this till is destroyed at the end of the block.
            Caixa caixa(d.p(), s, false);
            caixa.iniciar();
            ASSERT_TRUE(caixa.pagar());
            EXPECT_EQ(caixa.feitos().last(), QStringLiteral("POST charge/authorization"));
            ASSERT_EQ(guardadas(d.p()).size(), 1);
        } // the program stops before the confirmation
        // Set after the first till is gone, because its own start must still find no pending
        // charge.
        if (c.pendenteNoServico)
            s.pendentes = resp(200, texto(QJsonObject{{"charges", QJsonArray{cobranca()}}}));
        Caixa caixa(d.p(), s);
        caixa.tef.setTratamentoTransacaoPendente(c.regra);
        // The callback is installed just for the cases with an answer; without it the start-up
        // follows the configured rule.
        if (c.vendaGravada >= 0)
            caixa.tef.QuandoVerificarVendaGravada = [&](const QString& venda) {
                EXPECT_EQ(venda, QStringLiteral("VENDA-1"));
                return c.vendaGravada == 1;
            };
        const qsizetype antes = s.servidor.requests().size();
        caixa.tef.Inicializar();
        QStringList feitos = s.caminhos().mid(antes);
        // Removes the requests of an ordinary start, so what remains is the settlement alone.
        for (const char* k : {"GET abort", "POST pinpad/init", "GET charge/pending?currentPage=1&pageSize=100"})
            feitos.removeAll(QString::fromLatin1(k));
        EXPECT_EQ(feitos, c.esperado);
        if (c.vendaGravada >= 0 || !c.pendenteNoServico) {
            EXPECT_EQ(guardadas(d.p()), QStringList());
        }
    }

    // the service cannot tell its pending charges: the stored one is kept for the next start
    Pasta d;
    Servico s;
    {
        Caixa caixa(d.p(), s, false);
        caixa.iniciar();
        ASSERT_TRUE(caixa.pagar());
    }
    // With the pending list unavailable, the start fails with the service's text. Deleting the
    // stored copy at this point would lose the one local record of an approved charge.
    s.pendentes = resp(503, "fora do ar");
    Caixa caixa(d.p(), s);
    EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), QStringLiteral("fora do ar"));
    EXPECT_EQ(guardadas(d.p()).size(), 1);
}

// Checks how each answer to a cancellation is treated, then the operator's reprint through the
// administrative menu, including a missing NSU and an unsupported operation.
TEST(AditumTEF, CancellationReversalAndReprint)
{
    struct Caso {
        const char* nome;
        ScriptedReply resposta;
        QString erro;
        QStringList depois; // requests after the cancellation
        QString mensagem;
    };
    // Code -1950 counts as success and shows the service's message for 3000 ms; -1941 makes the
    // client send a reversal for the same NSU; the other code tested, -7, becomes an error. The
    // code is accepted under either "code" or "errorCode".
    const Caso casos[] = {
        {"cancelled", resp(200, R"({"canceled":true,"charge":{}})"), {}, {}, {}},
        {"already cancelled", resp(200, R"({"canceled":false,"errors":[{"code":-1950,"description":"x","message":"Já cancelada"}]})"),
         {}, {}, QStringLiteral("Já cancelada|3000")},
        {"not captured: undone instead", resp(200, R"({"canceled":false,"errors":[{"errorCode":-1941,"description":"y"}]})"),
         {}, {QStringLiteral("GET charge/reversal/by-nsu/NSU5")}, {}},
        {"refused", resp(200, R"({"canceled":false,"errors":[{"errorCode":-7,"description":"Prazo expirado","message":null}]})"),
         QStringLiteral("-7 - Prazo expirado"), {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        caixa.iniciar();
        s.cancelamentos << c.resposta;
        const QString erro = erroDe([&] {
            // The spaces around the NSU must be trimmed before it goes into the path, as the
            // expected NSU5 shows. If the call throws, this expectation is skipped and the caught
            // message is compared instead.
            EXPECT_TRUE(caixa.tef.CancelarTransacao(QStringLiteral(" NSU5 "), {}, {}, Decimal::parse(u"1")));
        });
        EXPECT_EQ(erro, c.erro.isEmpty() ? QStringLiteral("(nenhum erro)") : c.erro);
        QStringList feitos = caixa.feitos();
        ASSERT_FALSE(feitos.isEmpty());
        // Taken off the list so that what remains is just what followed the cancellation.
        EXPECT_EQ(feitos.takeFirst(), QStringLiteral("GET charge/cancelation/by-nsu/NSU5"));
        EXPECT_EQ(feitos, c.depois);
        EXPECT_EQ(s.ultimoCorpo("charge/cancelation/by-nsu/NSU5"), (QJsonObject{{"requireCard", true}}));
        if (!c.mensagem.isEmpty()) {
            EXPECT_TRUE(caixa.mensagens.contains(c.mensagem)) << caixa.mensagens.join(';').toStdString();
        }
    }

    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    EXPECT_EQ(erroDe([&] { caixa.tef.CancelarTransacao(QStringLiteral("  "), {}, {}, Decimal()); }),
              QStringLiteral("NSU não informado"));
    // reprint: the operator names the NSU and the charge comes back as a finished operation
    caixa.escolha = 1;
    caixa.resposta = QStringLiteral("NSU9");
    // Drops earlier results so that the first entry belongs to the reprint. Reading it with
    // value(0) gives false when nothing was recorded, so a missing callback fails the check
    // without an index error.
    caixa.finalizadas.clear();
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("ADM")));
    EXPECT_EQ(caixa.campos, QStringList{QStringLiteral("Informe o NSU")});
    EXPECT_EQ(caixa.feitos().last(), QStringLiteral("GET charge/by-nsu/NSU9"));
    EXPECT_EQ(caixa.finalizadas.value(0), true);
    // Clears the NSU left by the reprint so that the next attempt does not start from it.
    caixa.tef.UltimaRespostaTEF().NSU.clear();
    // This reply from the field prompt counts as no NSU and ends in the same error as a blank one.
    caixa.resposta = QStringLiteral(":-1");
    EXPECT_EQ(erroDe([&] { caixa.tef.EfetuarAdministrativa(QStringLiteral("7"), QStringLiteral("ADM")); }),
              QStringLiteral("NSU não informado"));
    // A menu choice that leads to no operation returns false without raising an error.
    caixa.escolha = 5;
    EXPECT_FALSE(caixa.tef.EfetuarAdministrativa(QStringLiteral("2"), QStringLiteral("ADM")));
    EXPECT_EQ(erroDe([&] { caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopFechamento, QStringLiteral("A")); }),
              QStringLiteral("Modalidade EfetuarAdministrativa( tefopFechamento ) não suportada em TEF Aditum"));
}

TEST(AditumTEF, PinPadOperations)
{
    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    // The bar separates two display lines of 16 columns. "Total a pagar" has 13 characters and
    // gets three spaces; the second line is cut after "R$ 10,99 no cart".
    caixa.tef.ExibirMensagemPinPad(QStringLiteral("Total a pagar|R$ 10,99 no cartao de credito"));
    EXPECT_EQ(caixa.feitos().last(),
              QStringLiteral("GET pinpad/display?message=Total%20a%20pagar%20%20%20R$%2010,99%20no%20cart"));
    // Without a bar the text runs on over both lines: 36 characters are cut to 32, the 26 letters
    // and the digits 0 to 5.
    caixa.tef.ExibirMensagemPinPad(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    EXPECT_EQ(caixa.feitos().last(), QStringLiteral("GET pinpad/display?message=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));

    // Taken before an unsupported kind of data is asked for, to show that it is refused without a
    // request.
    const qsizetype antes = s.servidor.requests().size();
    EXPECT_EQ(erroDe([&] { (void)caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpDataDDMMAAAA); }),
              QStringLiteral("Captura Tipo: dpDataDDMMAAAA não suportada por: TZUDaTEFAPIClassAditum"));
    EXPECT_EQ(s.servidor.requests().size(), antes);
    // Milliseconds are cut to whole seconds, so 30999 is sent as 30. A CPF has a fixed length,
    // hence the equal minimum and maximum of 11.
    EXPECT_EQ(caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCPF, 30999), QStringLiteral("98765432100"));
    EXPECT_EQ(texto(s.ultimoCorpo("pinpad/input/getcleardata")),
              QByteArray(R"({"input":{"maxSize":11,"messageType":"CPF","minSize":11},"timeout":30})"));
    // The service answers with the text "2", which comes back as the number 2, matching the second
    // option.
    EXPECT_EQ(caixa.tef.MenuPinPad(QStringLiteral("Parcelas"), {QStringLiteral("1x"), QStringLiteral("2x")}, 15000), 2);
    EXPECT_EQ(texto(s.ultimoCorpo("pinpad/input/datapicker")),
              QByteArray(R"({"menu":{"options":["1x","2x"],"title":"Parcelas"},"timeout":15})"));
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 99);
    // The same state without terminalInfo: the service is up but no pin-pad is reported, so the
    // result is 0.
    s.status << resp(200, R"({"status":"Initialized","connected":"true"})");
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 0);
    // a service that lost its state is initialised again before answering
    s.status << resp(500, "{}");
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 99);
    const QStringList f = caixa.feitos();
    // The failed status is followed by abort, initialisation and a second status. The pending
    // charges are not queried on this path, unlike in a normal start.
    EXPECT_EQ(f.mid(f.size() - 4), (QStringList{QStringLiteral("GET status"), QStringLiteral("GET abort"),
                                                QStringLiteral("POST pinpad/init"), QStringLiteral("GET status")}));
    // what the customer typed stays out of the log
    EXPECT_EQ(arquivosCom(d.p(), "98765432100"), QStringList());
    // The ç becomes the single byte E7, so the encoding works on Latin-1; UTF-8 would give %C3%A7.
    EXPECT_EQ(TZUDaTEFAPIClassAditum::codificarURL(QStringLiteral("a b\"<ç>|{}")), QStringLiteral("a%20b%22%3C%E7%3E%7C%7B%7D"));
}
