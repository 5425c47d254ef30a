// Card and PIX payments through the TEF component with the client of the local HTTP payment
// service, against a fake service on 127.0.0.1: what each request carries, how answers, refusals,
// silence and broken replies end, the PIX wait, and a program stopped after an approval.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/stone/TZUDaTEFAPIClassStoneAutoTEF.h"
#include "payments/tef/tests/FakeServidorHttp.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::stone;
using kiv::platform::Decimal;

namespace {

// Full card number that aprovado() puts in the receipt. The tests search the log and work folder
// for it, and one case cuts a reply eight digits into it. The card object in the same answer
// carries just 555566, so the two can be told apart.
const char* const kPAN = "5555666677778884";

// Broken JSON gives a null document, and object() on that gives an empty object. A missing or
// damaged body therefore shows up as a failed comparison with {} and not as a crash.
QJsonObject json(const QByteArray& b)
{
    return QJsonDocument::fromJson(b).object();
}

// QJsonObject keeps its keys sorted, so the compact text has one fixed form. Expected bodies in
// the tests must list their keys in that order, without spaces.
QByteArray texto(const QJsonObject& o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Runs f and returns the message of the component's own error. The marker text for "no error"
// keeps a quiet return distinct from an error with an empty message; an exception of another type
// passes through and fails the test.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return QStringLiteral("(nenhum erro)");
}

// What the service answers for an approved credit card payment.
QByteArray aprovado(const char* nsu = "ATK123")
{
    // Details here are checked later: the trailing blank in the holder's name and the blanks
    // around the brand must be trimmed. The double backslashes put the characters \r\n into the
    // receipt text itself, which the client must split into lines, and the [[...]] marks must be
    // filled in.
    QJsonObject receipt{{"acquirerTransactionKey", nsu},
                        {"amount", 25.0},
                        {"brandName", "MASTERCARD"},
                        {"cardholderName", "FULANO DE TAL "},
                        {"initiatorTransactionKey", "ITK9"},
                        {"installmentType", 1},
                        {"totalNumberOfPayments", 1},
                        {"maskedPrimaryAccountNumber", kPAN},
                        {"transactionDateTime", "2026-12-28T10:30:00"},
                        {"transactionType", 2},
                        {"isVoucher", false},
                        {"clientVia", "VIA CLIENTE\\r\\nDOC [[NSUPARCEIRO]]\\r\\nPDV [[PDVPARCEIRO]]"},
                        {"merchantVia", "VIA LOJA\\r\\nAUT 777"},
                        {"authorisationCode", "777"},
                        {"merchantDocument", "11222333000181"},
                        {"merchantName", "LOJA"},
                        {"productBrandCard", " 02 "},
                        {"stoneCode", "SC1"}};
    // Sorted keys put the whole card object ahead of the receipt in the body. A reply cut inside
    // card therefore has no NSU yet, which the cut-approval tests rely on.
    QJsonObject card{{"brandId", "2"}, {"brandName", "Master"}, {"expirationDate", "2030-12"},
                     {"maskedPrimaryAccountNumber", "555566"}, {"type", 1}};
    return texto(QJsonObject{{"receipt", receipt}, {"card", card}});
}

// The fake service: routes by path, answers the payment with what the test set.
struct Servico {
    // The handler captures this, so the object must stay where it was built. It reads the answer
    // fields at each request, so a test can change them between two calls.
    Servico()
        : servidor([this](const PedidoHttp& p) { return responder(p); })
    {
    }
    RespostaHttp responder(const PedidoHttp& p)
    {
        // Drops the leading slash, so the routes read like the paths the tests expect.
        const QByteArray c = p.caminho.mid(1);
        // Falls through to the normal answer while the status is 200, the value an untouched
        // ativacao has to hold for the other tests to start at all.
        if (c == "api/Activate" && ativacao.status != 200)
            return ativacao;
        // hasPixKey is written from pix when the request comes in, so a test must set pix before
        // the component is initialised.
        if (c == "api/Activate")
            return {200, R"({"Started":"2026-12-28T08:00:00","hasBankStone":true,"hasPixKey":)"
                             + QByteArray(pix ? "true" : "false") + "}"};
        if (c == "api/Healthcheck")
            return saude;
        if (c == "api/Pay")
            return pagamento;
        if (c == "api/Pix/Pay")
            return {200, R"({"transactionId":"PIX-0123456789-0123456789-0123456789","qrCodeContent":"00020126pix"})"};
        // Each look at the PIX state uses up one scripted answer. With the list empty the charge
        // reads as expired, so a client that polls too often ends its wait and does not loop for
        // good.
        if (c == "api/Pix/Status")
            return situacoes.isEmpty() ? RespostaHttp{200, R"({"statusPaymentPix":0,"isExpired":true})"}
                                       : situacoes.takeFirst();
        // Matched by prefix because the number of the requested item follows in the path, as in
        // .../7 for the CPF.
        if (c.startsWith("api/Pinpad/GetCardHolderData/"))
            return dado;
        if (c == "api/Pinpad/selection")
            return {200, R"({"selectedItemNumber":"1"})"};
        // Every other path succeeds with an empty object; both cancellation routes and the pin-pad
        // messages are answered here.
        return {200, "{}"};
    }
    bool pix = true;
    RespostaHttp ativacao;
    // Names the same port as the terminal settings in Caixa. The pin-pad tests expect COM3 in a
    // message and 3 as the port number.
    RespostaHttp saude{200, R"({"connectionName":"COM3"})"};
    RespostaHttp pagamento{200, aprovado()};
    // Answers for api/Pix/Status, used from the front, one for each request.
    QList<RespostaHttp> situacoes;
    RespostaHttp dado{200, R"({"cardHolderData":" 12345678909 "})"};
    // Declared last so that it is built after the answers it hands out and destroyed before them.
    FakeServidorHttp servidor;
};

// The program's TEF component set up for the service.
struct Caixa {
    // pasta must end in a slash, since file and folder names are appended straight to it. A second
    // Caixa on the same folder plays the program started again.
    Caixa(const QString& pasta, Servico& s) : servico(s), tef(pasta)
    {
        // Must come before the first use of cliente(), which casts the current client to the Stone
        // class without checking; the constructor itself does so further down.
        tef.setModelo(TZUDaTEFAPITipo::tefStoneAutoTEF);
        tef.setDiretorioTrabalho(pasta + QStringLiteral("tef"));
        tef.ArqLOG = pasta + QStringLiteral("log_tef.txt");
        tef.DadosTerminal.EnderecoServidor = s.servidor.url();
        tef.DadosTerminal.CodTerminal = QStringLiteral("123456");
        tef.DadosTerminal.PortaPinPad = QStringLiteral("COM3");
        tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("Kiv"));
        tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.0"));
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela, int) { mensagens << m; };
        // Records the menu as "title:option,option" and answers with escolha. An index of 0 takes
        // the first option and -1 leaves the menu.
        tef.QuandoPerguntarMenu = [this](const QString& t, const QStringList& o, int& item) {
            menus << (t + QLatin1Char(':') + o.join(QLatin1Char(',')));
            item = escolha;
        };
        // Cancels any question for a field, so a flow that asks one ends at once with nobody there
        // to answer.
        tef.QuandoPerguntarCampo = [](const TZUDaTEFAPIDefinicaoCampo&, QString&, bool&, bool& cancelado) {
            cancelado = true;
        };
        tef.QuandoExibirQRCode = [this](const QString& d) { qrcodes << d; };
        // Counts down before comparing: starting at 2 gives 1, then 0, so the second call cancels.
        // Starting at -1 moves away from zero and leaves the wait running.
        tef.QuandoEsperarOperacao = [this](TZUDaTEFAPIOperacaoAPI, bool& cancelar) { cancelar = --voltasAteCancelar == 0; };
        // Bounds how long a test can hang on a mute service; the test with the silent case lowers
        // it to 300.
        cliente().TimeOut = 2000;
        // Takes the place of the real pause and notes its length, so PIX waits of several seconds
        // pass at once and their sequence can be compared.
        cliente().Aguardar = [this](int ms) { esperas << ms; };
    }
    // The cast is unchecked and holds only while the model is tefStoneAutoTEF. The activation test
    // proves the type once with a dynamic_cast.
    TZUDaTEFAPIClassStoneAutoTEF& cliente() { return static_cast<TZUDaTEFAPIClassStoneAutoTEF&>(tef.TEF()); }
    // Activates, then forgets the recorded requests, so later lists start with what the test
    // itself causes. Tests about activation call Inicializar directly to keep that request.
    void iniciar()
    {
        tef.Inicializar();
        servico.servidor.limpar();
    }
    // Shorthand for a payment with plain defaults: 25.00 by card, no plan and no extra data. The
    // value is text, so 0.005 reaches Decimal without passing through a double. Errors come out as
    // exceptions, which is why callers expecting one wrap it in erroDe.
    bool pagar(const char* venda, const char* valor = "25.00", const TZUDaTEFTiposCartao& cartoes = {},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido,
               quint8 parcelas = 0, const QString& adicionais = {},
               TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao)
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, parcelas, {}, adicionais);
    }
    // The last request to the path wins; with no such request the result is an empty object, which
    // no expected body matches.
    QJsonObject ultimoCorpo(const char* caminho)
    {
        QJsonObject r;
        for (const PedidoHttp& p : servico.servidor.pedidos())
            if (p.caminho.mid(1) == caminho)
                r = json(p.corpo);
        return r;
    }

    // A reference, because one service outlives several Caixa objects in the restart tests and
    // keeps its recorded requests across them.
    Servico& servico;
    TZUDaTEFAPI tef;
    // One entry for each finished operation, holding whether it succeeded.
    QList<bool> finalizadas;
    QStringList mensagens, menus, qrcodes;
    QList<int> esperas;
    int escolha = 0;
    // Calls to the waiting callback left until the operator cancels; -1 means no cancellation.
    int voltasAteCancelar = -1;
};

// Searches the whole tree for the bytes and returns the names of the files that hold them, so a
// failed comparison with an empty list prints where the text leaked.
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

// Lists stored approvals not yet settled, directly in the work folder and not below it. A folder
// that does not exist gives an empty list.
QStringList guardadas(const QString& pasta)
{
    return QDir(pasta + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files);
}

// The folder is deleted with this object, so tests declare it before the Caixa that writes into
// it.
struct Pasta {
    QTemporaryDir dir;
    // Adds the final slash that Caixa and the other helpers count on when they append names.
    QString p() const { return dir.path() + QLatin1Char('/'); }
};

} // namespace

// Each setting is removed alone from a complete set-up, so the message can come from that setting
// and no other. The second half then sends a full activation and compares its bytes.
TEST(StoneAutoTEF, ActivationNeedsItsSettingsAndSendsThem)
{
    struct Caso {
        const char* nome;
        // Applied after Caixa has filled in valid settings and before Inicializar runs.
        std::function<void(TZUDaTEFAPI&)> mudar;
        QString erro;
    };
    const Caso casos[] = {
        {"stone code", [](TZUDaTEFAPI& t) { t.DadosTerminal.CodTerminal.clear(); },
         QStringLiteral("StoneCode deve ser informado em \"DadosTerminal.CodTerminal\"")},
        {"pin-pad port", [](TZUDaTEFAPI& t) { t.DadosTerminal.PortaPinPad.clear(); },
         QStringLiteral("Porta do PinPad deve ser informada em \"DadosTerminal.PortaPinPad\"")},
        {"application name", [](TZUDaTEFAPI& t) { t.DadosAutomacao.setNomeAplicacao({}); },
         QStringLiteral("Nome da Aplicação deve ser informado em \"DadosAutomacao.NomeAplicacao\"")},
        {"application version", [](TZUDaTEFAPI& t) { t.DadosAutomacao.setVersaoAplicacao({}); },
         QStringLiteral("Versão da Aplicação deve ser informado em \"DadosAutomacao.VersaoAplicacao\"")},
        // card data would travel in clear over the network: refused before anything is sent
        {"plain HTTP to another machine",
         [](TZUDaTEFAPI& t) { t.DadosTerminal.EnderecoServidor = QStringLiteral("http://192.0.2.7:8000"); },
         QStringLiteral("Endereço http://192.0.2.7:8000/api/Activate: sem HTTPS, o serviço TEF só é aceito nesta "
                        "máquina")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        c.mudar(caixa.tef);
        EXPECT_EQ(erroDe([&] { caixa.tef.Inicializar(); }), c.erro);
        EXPECT_FALSE(caixa.tef.Inicializado());
        // Checks come before any traffic: a missing setting must not produce even a partial
        // activation request.
        EXPECT_TRUE(s.servidor.pedidos().isEmpty());
    }

    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    // the address without its final slash still reaches the paths
    // the model chosen in the settings makes this client
    ASSERT_NE(dynamic_cast<TZUDaTEFAPIClassStoneAutoTEF*>(&caixa.tef.TEF()), nullptr);
    // url() ends in a slash; chopping it makes the client add the separator itself, and without
    // that the path would run into the port number.
    caixa.tef.DadosTerminal.EnderecoServidor = s.servidor.url().chopped(1);
    caixa.tef.Inicializar();
    ASSERT_EQ(s.servidor.caminhos(), QStringList{QStringLiteral("POST api/Activate")});
    // PartnerName joins application name and version with an asterisk. The same text, Kiv*1.0,
    // later fills the PDV mark on the receipt.
    EXPECT_EQ(s.servidor.pedidos().first().corpo,
              QByteArray(R"({"ConnectionName":"COM3","PartnerName":"Kiv*1.0","StoneCode":"123456"})"));
    EXPECT_EQ(s.servidor.pedidos().first().cabecalho("Content-Type"), QByteArray("application/json"));
    // The reply has no time zone, so it is compared as local time.
    EXPECT_EQ(caixa.cliente().Started(), QDateTime(QDate(2026, 12, 28), QTime(8, 0)));
    EXPECT_TRUE(caixa.cliente().hasPixKey());

    // a refused activation reads the service's own reason
    Servico recusa;
    // With a readable JSON body the error is the service's Message followed by the status.
    recusa.ativacao = {401, R"({"Message":"StoneCode inválido"})"};
    Caixa outro(d.p(), recusa);
    EXPECT_EQ(erroDe([&] { outro.tef.Inicializar(); }), QStringLiteral("StoneCode inválido, StatusCode: 401"));
    EXPECT_FALSE(outro.tef.Inicializado());
}

// Shows how card kinds and financing turn into accountType and installment. The type sent is 1 for
// a single payment, 2 for shop instalments, 3 for issuer instalments and 0 for debit.
TEST(StoneAutoTEF, CardPaymentCarriesAccountAndInstalments)
{
    using F = TZUDaTEFModalidadeFinanciamento;
    using C = TZUDaTEFTipoCartao;
    struct Caso {
        const char* nome;
        TZUDaTEFTiposCartao cartoes;
        F fin;
        quint8 parcelas;
        QString adicionais;
        QByteArray esperado;
    };
    // The combinations where a choice is made: credit wins when debit is also allowed, and debit
    // drops a plan of 3 payments to number 0. A voucher alone goes out as Undefined yet keeps the
    // single-payment plan.
    const Caso casos[] = {
        {"no card kind is credit, one payment", {}, F::tefmfNaoDefinido, 0, {},
         R"({"accountType":"Credit","amount":25,"hasAlcoholicDrink":false,"installment":{"number":1,"type":1}})"},
        {"debit ignores the plan", {C::teftcDebito}, F::tefmfParceladoEmissor, 3, {},
         R"({"accountType":"Debit","amount":25,"hasAlcoholicDrink":false,"installment":{"number":0,"type":0}})"},
        {"issuer instalments", {C::teftcCredito}, F::tefmfParceladoEmissor, 3, {},
         R"({"accountType":"Credit","amount":25,"hasAlcoholicDrink":false,"installment":{"number":3,"type":3}})"},
        {"shop instalments", {C::teftcCredito, C::teftcDebito}, F::tefmfParceladoEstabelecimento, 4, {},
         R"({"accountType":"Credit","amount":25,"hasAlcoholicDrink":false,"installment":{"number":4,"type":2}})"},
        {"voucher only is undefined", {C::teftcVoucher}, F::tefmfNaoDefinido, 0, {},
         R"({"accountType":"Undefined","amount":25,"hasAlcoholicDrink":false,"installment":{"number":1,"type":1}})"},
        {"the application's drink flag is kept", {}, F::tefmfNaoDefinido, 0,
         QStringLiteral(R"({"hasAlcoholicDrink": true, "orderId": "77"})"),
         R"({"accountType":"Credit","amount":25,"hasAlcoholicDrink":true,"installment":{"number":1,"type":1},"orderId":"77"})"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        caixa.iniciar();
        // Each case gets a new folder, service and component, so no stored approval from one case
        // can affect the next.
        EXPECT_TRUE(caixa.pagar("VENDA-1", "25.00", c.cartoes, c.fin, c.parcelas, c.adicionais));
        // The health check comes ahead of each charge, so a service that is down is noticed before
        // any money is asked for.
        EXPECT_EQ(s.servidor.caminhos(), (QStringList{QStringLiteral("GET api/Healthcheck"), QStringLiteral("POST api/Pay")}));
        // The body is parsed and written again, so this compares content and not the order or
        // spacing the client used.
        EXPECT_EQ(texto(caixa.ultimoCorpo("api/Pay")), c.esperado);
    }
    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    // Extra data must be a JSON object in text form. Bad text stops the payment with an error and
    // is not dropped, since the application would otherwise believe its fields were sent.
    EXPECT_EQ(erroDe([&] { caixa.pagar("V", "1", {}, F::tefmfNaoDefinido, 0, QStringLiteral("{nao json")); }),
              QStringLiteral("Dado informado em DadosAdicionais não é um JSON válido"));
    EXPECT_EQ(erroDe([&] {
                  caixa.pagar("V", "1", {}, F::tefmfNaoDefinido, 0, {}, TZUDaTEFModalidadePagamento::tefmpCheque);
              }),
              QStringLiteral("tefmpCheque não suportada em Stone AutoTEF Slim"));
    EXPECT_FALSE(s.servidor.caminhos().contains(QStringLiteral("POST api/Pay")));
}

// Less than a whole cent is never asked (the service would be sent 0); more goes out in the cents
// the service's own rounding gives.
TEST(StoneAutoTEF, AmountGoesOutInTheCentsItRoundsTo)
{
    struct Caso {
        const char* valor;
        QByteArray enviado;  // the amount on the wire; empty: nothing sent
    };
    // 0.005 and 0.015 both lie on half a cent: the first is below one cent and is refused, the
    // second goes out as 0.02. On the other side 10.004 falls to 10 and 10.006 rises to 10.01.
    const Caso casos[] = {{"0.004", {}}, {"0.005", {}}, {"0.015", "0.02"}, {"10.004", "10"}, {"10.006", "10.01"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        caixa.iniciar();
        const QString erro = erroDe([&] { caixa.pagar("VENDA-A", c.valor); });
        // A refused value must fail with the message and also leave api/Pay untouched.
        if (c.enviado.isEmpty()) {
            EXPECT_EQ(erro, QStringLiteral("Valor do Pagamento inválido"));
            EXPECT_FALSE(s.servidor.caminhos().contains(QStringLiteral("POST api/Pay")));
        } else {
            // QJsonDocument can write an array or an object but no bare number, so the amount is
            // wrapped in an array. The text compared is then [10.01], which would reveal stray
            // digits from a binary fraction.
            EXPECT_EQ(QJsonDocument(QJsonArray{caixa.ultimoCorpo("api/Pay").value(QLatin1String("amount"))})
                          .toJson(QJsonDocument::Compact),
                      "[" + c.enviado + "]");
        }
    }
}

// Follows one approval from the answer into the response object, the receipts, the stored file and
// the log.
TEST(StoneAutoTEF, ApprovedPaymentIsReadStoredAndHoldsNoCardData)
{
    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    ASSERT_TRUE(caixa.pagar("VENDA-1"));
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NSU, QStringLiteral("ATK123"));
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"25.00"));
    EXPECT_EQ(r.Header(), QStringLiteral("CRT"));
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, QStringLiteral("777"));
    EXPECT_EQ(r.NFCeSAT.DonoCartao, QStringLiteral("FULANO DE TAL"));
    EXPECT_EQ(r.NFCeSAT.Bandeira, QStringLiteral("02"));
    // Supplied by the client: the answer has no such field, and its merchantDocument carries a
    // different number.
    EXPECT_EQ(r.NFCeSAT.CNPJCredenciadora, QStringLiteral("16.501.555/0001-57"));
    EXPECT_TRUE(r.Credito);
    // Confirmar false together with CNFEnviado true marks the payment as already settled, so
    // nothing later waits for a confirmation step.
    EXPECT_FALSE(r.Confirmar);
    EXPECT_TRUE(r.CNFEnviado());
    // what a later cancellation sends back
    EXPECT_EQ(r.Rede, QStringLiteral("Credit"));
    // The six digits come from the card object, not from the receipt's number. Together with Rede
    // they become panMask and transactionType when the charge is cancelled, even after a restart.
    EXPECT_EQ(r.Finalizacao, QStringLiteral("555566"));
    // Three lines from one string: the two \r\n marks split it, NSUPARCEIRO becomes the sale's
    // identifier and PDVPARCEIRO becomes the application's name and version.
    EXPECT_EQ(r.ImagemComprovante1aVia,
              (QStringList{QStringLiteral("VIA CLIENTE"), QStringLiteral("DOC VENDA-1"), QStringLiteral("PDV Kiv*1.0")}));
    EXPECT_EQ(r.ImagemComprovante2aVia, (QStringList{QStringLiteral("VIA LOJA"), QStringLiteral("AUT 777")}));
    // The count follows the client's copy with 3 lines; the shop's copy has 2.
    EXPECT_EQ(r.QtdLinhasComprovante, 3);
    EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
    // stored before the sale goes on; the service needs no confirmation
    EXPECT_EQ(guardadas(d.p()).size(), 1);
    EXPECT_EQ(s.servidor.caminhos(), (QStringList{QStringLiteral("GET api/Healthcheck"), QStringLiteral("POST api/Pay")}));
    // neither the full card number nor its expiry reach the log or the work folder
    EXPECT_EQ(arquivosCom(d.p(), kPAN), QStringList());
    EXPECT_EQ(arquivosCom(d.p(), "2030-12"), QStringList());
    // The stored form keeps the first six and last four of the 16 digits with six asterisks
    // between. Finding it also shows that the searches above looked at files with real content.
    EXPECT_FALSE(arquivosCom(d.p() + QStringLiteral("tef"), "555566******8884").isEmpty());
    // Shows that the request was logged, so the missing card number is not due to an empty log.
    EXPECT_FALSE(arquivosCom(d.p(), "TransmitirHttp( POST").isEmpty());
}

// Separates two kinds of failure. A decline returns false and leaves a text for the operator; a
// fault of the service or the line raises an error. In both, nothing may remain that looks like a
// payment.
TEST(StoneAutoTEF, DeclinesSilenceAndBrokenReplies)
{
    struct Caso {
        const char* nome;
        RespostaHttp saude, pagamento;
        bool resultado;
        QString texto; // the operator's text of the declined answer
        QString erro;  // or the error raised
    };
    // The body decides more than the status: a 400 with a known code or a displayMessage is a
    // decline, while a 400 with only title and errors is raised. In the error texts, a JSON
    // message is followed by a comma and the status; other bodies are followed by a line break and
    // the status, with 0 when no HTTP answer arrived.
    const Caso casos[] = {
        {"cancelled on the pin-pad", {200, R"({"connectionName":"COM3"})"},
         {400, R"({"code":"N013","wasSuccessfull":false})"}, false,
         QStringLiteral("Operação Cancelada pelo Operador"), {}},
        {"pin-pad not found names the port", {200, R"({"connectionName":"COM3"})"},
         {400, R"({"responseCode":"N404"})"}, false,
         QStringLiteral("Verifique se o Pinpad está bem conectado e se a porta indicada está correta COM3."), {}},
        {"declined by the issuer", {200, R"({"connectionName":"COM3"})"},
         {400, R"({"reason":"51","displayMessage":" SALDO INSUFICIENTE "})"}, false,
         QStringLiteral("SALDO INSUFICIENTE"), {}},
        {"service error without a text for the operator", {200, R"({"connectionName":"COM3"})"},
         {500, R"({"Message":"Falha interna","StatusCode":500})"}, false, {},
         QStringLiteral("Falha interna, StatusCode: 500")},
        {"reason for the operator", {200, R"({"connectionName":"COM3"})"},
         {422, R"({"ResponseCode":"E1","ResponseReason":"Valor inválido"})"}, false,
         QStringLiteral("Valor inválido"), {}},
        {"validation errors of the service", {200, R"({"connectionName":"COM3"})"},
         {400, R"({"title":"One or more errors","errors":{"amount":["bad"]},"status":400})"}, false, {},
         QStringLiteral("One or more errors\r\n{\"amount\":[\"bad\"]}, StatusCode: 400")},
        {"the service is silent", {200, {}, true}, {}, false, {}, QStringLiteral("\r\nStatusCode: 0")},
        {"health check refused", {503, "indisponivel"}, {}, false, {}, QStringLiteral("indisponivel\r\nStatusCode: 503")},
        {"reply that is not HTTP", {0, {}, false, "lixo\r\n\r\n"}, {}, false, {}, QStringLiteral("\r\nStatusCode: 0")},
        // a 200 whose body is no answer is no approval
        {"broken JSON", {200, R"({"connectionName":"COM3"})"}, {200, R"({"receipt": {"acquirer)"}, false, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        // Short, because the silent case has to wait the whole time before it fails.
        caixa.cliente().TimeOut = 300;
        caixa.iniciar();
        // Set after iniciar(), so the activation meets a healthy service and the trouble begins
        // with the payment.
        s.saude = c.saude;
        s.pagamento = c.pagamento;
        // Starts as true so that false can come only from the payment itself.
        bool resultado = true;
        const QString erro = erroDe([&] { resultado = caixa.pagar("VENDA-2"); });
        if (c.erro.isEmpty()) {
            EXPECT_EQ(erro, QStringLiteral("(nenhum erro)"));
            EXPECT_EQ(resultado, c.resultado);
        } else {
            EXPECT_EQ(erro, c.erro);
        }
        TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_FALSE(r.Sucesso);
        if (!c.texto.isEmpty()) {
            EXPECT_EQ(r.TextoEspecialOperador, c.texto);
        }
        // After each failure there is no response in the list, no stored file and no open
        // transaction, so a new payment can start and a restart has nothing to cancel.
        EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
        EXPECT_TRUE(guardadas(d.p()).isEmpty());
        EXPECT_FALSE(caixa.tef.EmTransacao());
    }
}

// Plays the PIX wait with scripted states and recorded pauses. The loop has four ways out besides
// payment: expiry, a lost service, the operator and a refused status request; just the last raises
// an error.
TEST(StoneAutoTEF, PixIsShownAndPolledUntilPaidExpiredOrCancelled)
{
    struct Caso {
        const char* nome;
        QList<RespostaHttp> situacoes;
        int voltasAteCancelar;
        bool pago;
        // The pauses in order: 2500 before the first look, 5000 before each later one.
        QList<int> esperas;
        QString erro;
    };
    // The two states differ only in statusPaymentPix, where 1 ends the wait as paid.
    const RespostaHttp pendente{200, R"({"statusPaymentPix":0,"isExpired":false})"};
    const RespostaHttp pago{200, R"({"statusPaymentPix":1,"isExpired":false})"};
    // With three looks the paid case waits 2500, 5000 and 5000. The operator's case sets the
    // countdown to 2, so it ends after two pauses although the charge is still pending.
    const Caso casos[] = {
        {"paid at the third look", {pendente, pendente, pago}, -1, true, {2500, 5000, 5000}, {}},
        {"expired", {pendente, {200, R"({"statusPaymentPix":0,"isExpired":true})"}}, -1, false, {2500, 5000}, {}},
        {"service gone counts as expired", {pendente, {0, {}, false, "x"}}, -1, false, {2500, 5000}, {}},
        {"cancelled by the operator", {pendente, pendente, pendente}, 2, false, {2500, 5000}, {}},
        {"status refused", {{500, R"({"Message":"erro pix"})"}}, -1, false, {2500},
         QStringLiteral("erro pix, StatusCode: 500")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        Caixa caixa(d.p(), s);
        caixa.iniciar();
        // Loaded after the activation and before the payment; the first look takes the first
        // entry.
        s.situacoes = c.situacoes;
        caixa.voltasAteCancelar = c.voltasAteCancelar;
        // Stays false when the call raises an error, which matches pago in the refused case.
        bool resultado = false;
        const QString erro = erroDe([&] {
            resultado = caixa.pagar("VENDA-3", "12.34", {}, TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido, 0, {},
                                    TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual);
        });
        EXPECT_EQ(erro, c.erro.isEmpty() ? QStringLiteral("(nenhum erro)") : c.erro);
        EXPECT_EQ(resultado, c.pago);
        EXPECT_EQ(caixa.esperas, c.esperas);
        // shown, then taken down also when the wait fails
        EXPECT_EQ(caixa.qrcodes, (QStringList{QStringLiteral("00020126pix"), QString()}));
        EXPECT_EQ(texto(caixa.ultimoCorpo("api/Pix/Pay")), QByteArray(R"({"amount":12.34,"expiresIn":600})"));
        // The identifier from api/Pix/Pay must return unchanged in each look; the last one is
        // checked here.
        EXPECT_EQ(texto(caixa.ultimoCorpo("api/Pix/Status")),
                  QByteArray(R"({"transactionId":"PIX-0123456789-0123456789-0123456789"})"));
        // Holds for every case, including the operator's: ending the wait sends no cancellation,
        // and the charge is left to its expiry.
        EXPECT_FALSE(s.servidor.caminhos().contains(QStringLiteral("POST api/Pix/Cancel")));
        TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_EQ(r.Sucesso, c.pago);
        if (c.pago) {
            // The PIX identifier is stored as the NSU, which is what a later cancellation uses to
            // find the PIX route.
            EXPECT_EQ(r.NSU, QStringLiteral("PIX-0123456789-0123456789-0123456789"));
        }
    }
    Pasta d;
    Servico s;
    // Has to precede iniciar(), since the component learns about the PIX key from the activation
    // answer.
    s.pix = false;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    EXPECT_EQ(erroDe([&] {
                  caixa.pagar("V", "1", {}, TZUDaTEFModalidadeFinanciamento::tefmfNaoDefinido, 0, {},
                              TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual);
              }),
              QStringLiteral("Sua conta não está configurada para pagamentos com PIX"));
    // Refused from what the activation reported, without even a health check.
    EXPECT_TRUE(s.servidor.pedidos().isEmpty());
}

// Runs the operations around a payment on one initialised component. The request list is cleared
// between groups, so each expectation covers its own calls.
TEST(StoneAutoTEF, CancellationAdministrativeAndPinPad)
{
    Pasta d;
    Servico s;
    Caixa caixa(d.p(), s);
    caixa.iniciar();
    const QDateTime quando(QDate(2026, 12, 28), QTime(10, 0));
    struct Cancelamento {
        const char* nsu;
        const char* caminho;
        QByteArray corpo;
    };
    // Both calls pass the same amount, mask and card kind, so the NSU alone picks the route. The
    // PIX body leaves out the mask and the kind.
    for (const Cancelamento& c :
         {Cancelamento{"ATK123", "api/cancel",
                       R"({"acquirerTransactionKey":"ATK123","amount":25.5,"panMask":"555566","transactionType":"Credit"})"},
          Cancelamento{"0123456789-0123456789-0123456789", "api/Pix/Cancel",
                       R"({"amount":25.5,"transactionId":"0123456789-0123456789-0123456789"})"}}) {
        SCOPED_TRACE(c.nsu);
        s.servidor.limpar();
        EXPECT_TRUE(caixa.tef.CancelarTransacao(QString::fromLatin1(c.nsu), QStringLiteral("777"), quando,
                                                Decimal::parse(u"25.50"), QStringLiteral("555566"),
                                                QStringLiteral("Credit")));
        // One request and no health check ahead of it, unlike a payment.
        ASSERT_EQ(s.servidor.caminhos(), QStringList{QStringLiteral("POST ") + QString::fromLatin1(c.caminho)});
        EXPECT_EQ(s.servidor.pedidos().first().corpo, c.corpo);
    }

    // administrative menu: its one option tests the pin-pad; leaving it does nothing
    s.servidor.limpar();
    caixa.escolha = 0;
    // An operation given as an empty text opens the menu, just as tefopAdministrativo does in the
    // next call. Choosing index 0 runs the pin-pad test.
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(QString(), QStringLiteral("ADM")));
    caixa.escolha = -1;
    EXPECT_FALSE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("ADM")));
    EXPECT_EQ(caixa.menus, (QStringList{QStringLiteral("Menu Administrativo:Teste PinPad"),
                                        QStringLiteral("Menu Administrativo:Teste PinPad")}));
    // Two menus were shown but one request was made: the second, left with -1, returned false
    // without reaching the service.
    EXPECT_EQ(s.servidor.caminhos(), QStringList{QStringLiteral("GET api/Healthcheck")});
    EXPECT_EQ(erroDe([&] { caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopReimpressao, QStringLiteral("A")); }),
              QStringLiteral("EfetuarAdministrativa( tefopReimpressao ) não suportada em Stone AutoTEF Slim"));
    EXPECT_EQ(erroDe([&] { caixa.tef.EfetuarAdministrativa(QStringLiteral("7"), QStringLiteral("A")); }),
              QStringLiteral("EfetuarAdministrativa( 7 ) não suportada em Stone AutoTEF Slim"));

    // pin-pad operations
    s.servidor.limpar();
    // The bar splits the text into the two lines of the display. Text without a bar is cut every
    // 16 characters: 36 characters give A to P, then Q to 5, and the last four, 6789, are dropped.
    caixa.tef.ExibirMensagemPinPad(QStringLiteral("Total|25,00"));
    caixa.tef.ExibirMensagemPinPad(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"));
    const QList<PedidoHttp> msgs = s.servidor.pedidos();
    ASSERT_EQ(msgs.size(), 2);
    EXPECT_EQ(msgs[0].corpo, QByteArray(R"({"FormatMessage":"Center","Message":"Total","SecondMessage":"25,00"})"));
    EXPECT_EQ(msgs[1].corpo,
              QByteArray(R"({"FormatMessage":"Center","Message":"ABCDEFGHIJKLMNOP","SecondMessage":"QRSTUVWXYZ012345"})"));
    // The result is the port number, 3 for COM3.
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 3);
    s.servidor.limpar();
    // The fake's value has a blank on each side, so this also checks the trimming.
    EXPECT_EQ(caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCPF), QStringLiteral("12345678909"));
    EXPECT_EQ(s.servidor.caminhos(), QStringList{QStringLiteral("GET api/Pinpad/GetCardHolderData/7")});
    // A refused reading gives an empty text and no error, while a kind of data the client does not
    // support raises one before any request.
    s.dado = {400, "{}"};
    EXPECT_EQ(caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpRG), QString());
    s.servidor.limpar();
    EXPECT_EQ(erroDe([&] { (void)caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpDDD); }),
              QStringLiteral("dpDDD não suportada em Stone AutoTEF Slim"));
    EXPECT_TRUE(s.servidor.pedidos().isEmpty());
    // The service counts options from 0 and MenuPinPad from 1, so the answer 1 means the second
    // option, B, and returns 2.
    EXPECT_EQ(caixa.tef.MenuPinPad(QStringLiteral("Escolha"), {QStringLiteral("A"), QStringLiteral("B")}), 2);
    EXPECT_EQ(s.servidor.pedidos().last().corpo, QByteArray(R"({"Header":"Escolha","Options":["A","B"]})"));
    // the typed CPF stays out of the log
    EXPECT_EQ(arquivosCom(d.p(), "12345678909"), QStringList());
}

// The stored file is what links the two runs. At the start the component asks whether the sale was
// recorded and either keeps the charge or cancels it, then removes the file.
TEST(StoneAutoTEF, StoppedAfterTheApprovalSettlesTheChargeOnce)
{
    struct Caso {
        const char* nome;
        bool vendaGravada;
        QStringList esperado; // what reaches the service at the first restart, after the activation
    };
    const Caso casos[] = {
        {"sale recorded: nothing to undo", true, {}},
        {"sale missing: the charge is cancelled", false, {QStringLiteral("POST api/cancel")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        {
            // Destroyed at the end of the block without the sale being closed, so its file stays
            // in the folder for the next component to find.
            Caixa caixa(d.p(), s);
            caixa.iniciar();
            ASSERT_TRUE(caixa.pagar("VENDA-7"));
            ASSERT_EQ(guardadas(d.p()).size(), 1);
        } // the program stops here
        // The second start proves that the first one finished the job: it must send nothing but
        // the activation, otherwise a charge could be cancelled twice.
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            s.servidor.limpar();
            Caixa caixa(d.p(), s);
            // Must be set before Inicializar, because stored charges are settled inside that call.
            // The sale's identifier comes from the file, as this component made no payment.
            caixa.tef.QuandoVerificarVendaGravada = [&](const QString& venda) {
                EXPECT_EQ(venda, QStringLiteral("VENDA-7"));
                return c.vendaGravada;
            };
            caixa.tef.Inicializar();
            QStringList feitos = s.servidor.caminhos();
            feitos.removeAll(QStringLiteral("POST api/Activate"));
            EXPECT_EQ(feitos, reinicio == 1 ? c.esperado : QStringList());
            if (reinicio == 1 && !c.vendaGravada) {
                // Built from the stored file alone: NSU, amount, mask and card kind all survived
                // the end of the first component.
                EXPECT_EQ(texto(caixa.ultimoCorpo("api/cancel")),
                          QByteArray(R"({"acquirerTransactionKey":"ATK123","amount":25,"panMask":"555566","transactionType":"Credit"})"));
            }
            EXPECT_EQ(guardadas(d.p()), QStringList());
        }
    }
}

// An approval that came cut, or with its amount not a number, is not taken by the sale; the next
// start settles it once: one whose NSU arrived (the whole body under an overstated length, or cut after
// the NSU, even inside the card number) is cancelled by it, for the amount it brought; the mistyped one
// for the amount asked; one cut before its NSU is the operator's, told once, naming the sale.
TEST(StoneAutoTEF, CutOrMistypedApprovalIsSettledOnceAtTheNextStart)
{
    // Works because 25.0 is written as 25 in compact JSON. The amount asked is also 25, so the
    // cancellation body matches the one for a readable amount.
    QByteArray mistyped = aprovado();
    mistyped.replace("\"amount\":25", "\"amount\":\"vinte e cinco\"");
    const QByteArray inteiro = aprovado();
    // Announces 40 bytes more than the full body has, so even the uncut body ends before the
    // promised length and counts as incomplete.
    const auto cortadoEm = [&](qsizetype n) -> QByteArray {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
               + QByteArray::number(inteiro.size() + 40) + "\r\n\r\n" + inteiro.left(n);
    };
    // The key and its value take 25 characters, so 30 ends the body five characters later, at
    // ,"bra. NSU, amount and authorisation are in; everything from the brand name on is missing.
    // The searched keys must stay in aprovado(), since a failed search returns -1 and would move
    // the cut to the start.
    const qsizetype aposAutorizacao = inteiro.indexOf("\"authorisationCode\":\"777\"") + 30;
    // Lets the first eight digits through, 55556666, two more than the mask may keep.
    const qsizetype noNumeroDoCartao = inteiro.indexOf(kPAN) + 8;
    // Ends inside the card object, before the receipt begins, so neither NSU nor amount has
    // arrived.
    const qsizetype noCartao = inteiro.indexOf("\"expirationDate\"") + 5;
    const QByteArray cancelamento =
        R"({"acquirerTransactionKey":"ATK123","amount":25,"panMask":"555566","transactionType":"Credit"})";
    // In both cuts after the NSU the receipt's transactionType lies beyond the end, so the kind
    // goes out as Undefined even though the card object arrived whole.
    const QByteArray cancelamentoSemTipo =
        R"({"acquirerTransactionKey":"ATK123","amount":25,"panMask":"555566","transactionType":"Undefined"})";
    struct Caso {
        const char* nome;
        RespostaHttp pagamento;
        QString erro;             // part of the live error; empty: none raised
        QStringList aoReiniciar;  // what reaches the service at the first restart, after the activation
        QByteArray cancelado;     // the cancellation's body
        int avisos;
    };
    // An NSU in the received part leads to one cancellation and no notice; without it there is one
    // notice and no request. The mistyped amount comes in a complete reply, so it raises no error
    // and is reported as a refused payment.
    const Caso casos[] = {
        {"whole approval, its length overstated", {200, {}, false, cortadoEm(inteiro.size())},
         QStringLiteral("a transação NSU ATK123 pode ter sido aprovada. Ela não entra nesta venda e será cancelada"),
         {QStringLiteral("POST api/cancel")}, cancelamento, 0},
        {"approval cut after its NSU and amount", {200, {}, false, cortadoEm(aposAutorizacao)},
         QStringLiteral("NSU ATK123"), {QStringLiteral("POST api/cancel")}, cancelamentoSemTipo, 0},
        {"approval cut inside the card number", {200, {}, false, cortadoEm(noNumeroDoCartao)},
         QStringLiteral("NSU ATK123"), {QStringLiteral("POST api/cancel")}, cancelamentoSemTipo, 0},
        {"approval cut before its NSU", {200, {}, false, cortadoEm(noCartao)},
         QStringLiteral("não trouxe o NSU"), {}, {}, 1},
        {"amount not a number", {200, mistyped}, {}, {QStringLiteral("POST api/cancel")}, cancelamento, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        s.pagamento = c.pagamento;
        {
            Caixa caixa(d.p(), s);
            caixa.iniciar();
            bool resultado = false;
            const QString erro = erroDe([&] { resultado = caixa.pagar("VENDA-8"); });
            if (c.erro.isEmpty()) {
                EXPECT_EQ(erro, QStringLiteral("(nenhum erro)"));
                // The refusal tells the operator that the transaction's amount was the trouble.
                EXPECT_TRUE(caixa.tef.UltimaRespostaTEF().TextoEspecialOperador.contains(QStringLiteral("valor da transação")))
                    << caixa.tef.UltimaRespostaTEF().TextoEspecialOperador.toStdString();
            } else {
                EXPECT_TRUE(erro.contains(c.erro)) << erro.toStdString();
            }
            EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
            // The doubtful charge stays out of the sale's responses, so it cannot count towards
            // the amount paid; it is kept on disk for the next start.
            EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
        }
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            s.servidor.limpar();
            s.pagamento = RespostaHttp{200, aprovado()};
            Caixa caixa(d.p(), s);
            QStringList avisos;
            // Both callbacks are needed before Inicializar, where the leftovers are cancelled or
            // reported.
            caixa.tef.QuandoAvisoOperador = [&](const QString& m) { avisos << m; };
            caixa.tef.QuandoVerificarVendaGravada = [](const QString&) { return false; };
            caixa.tef.Inicializar();
            QStringList feitos = s.servidor.caminhos();
            feitos.removeAll(QStringLiteral("POST api/Activate"));
            EXPECT_EQ(feitos, reinicio == 1 ? c.aoReiniciar : QStringList());
            if (reinicio == 1 && !c.aoReiniciar.isEmpty()) {
                EXPECT_EQ(texto(caixa.ultimoCorpo("api/cancel")), c.cancelado);
            }
            // The notice appears at the first start and not at the second: telling the operator
            // also closes the matter.
            EXPECT_EQ(avisos.size(), reinicio == 1 ? c.avisos : 0) << avisos.join(u'|').toStdString();
            if (!avisos.isEmpty()) {
                EXPECT_TRUE(avisos.first().contains(QStringLiteral("VENDA-8"))) << avisos.first().toStdString();
                // The reply was cut before its amount, so this value comes from what was asked,
                // written with a decimal comma.
                EXPECT_TRUE(avisos.first().contains(QStringLiteral("25,00"))) << avisos.first().toStdString();
            }
        }
        // Nothing in the work folder holds the card number.
        QDirIterator it(d.p() + QStringLiteral("tef"), QDir::Files);
        // Looks for the first seven digits, one more than the allowed mask 555566. The case cut
        // after eight digits would fail here if the received part were stored as it came.
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // not even the part of it that arrived before the cut
            EXPECT_FALSE(f.readAll().contains(QByteArray(kPAN).left(7))) << f.fileName().toStdString();
        }
    }
}

// A cut approval, then a second charge of the same sale in the same session: the cut one is settled
// first, by the client's own cancellation when its NSU arrived; cut before its NSU, it comes back as the
// charge to check, naming the sale and the amount, and nothing is sent. Another sale's charge finds nothing.
// Either way the next start does not settle it again.
TEST(StoneAutoTEF, ACutApprovalIsSettledBeforeTheSaleIsChargedAgain)
{
    const QByteArray inteiro = aprovado();
    const auto cortadoEm = [&](qsizetype n) -> QByteArray {
        return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
               + QByteArray::number(inteiro.size() + 40) + "\r\n\r\n" + inteiro.left(n);
    };
    struct Caso {
        const char* nome;
        // Number of body bytes delivered.
        qsizetype corte;
        QStringList antesDaSegunda;   // what reaches the service when the sale is charged again
        int avisos;                   // charges left for the operator to check
    };
    // The same two cut points as in the test above, one on each side of the NSU, now met within a
    // running session and not at a restart.
    const Caso casos[] = {
        {"cut after its NSU", inteiro.indexOf("\"authorisationCode\":\"777\"") + 30, {QStringLiteral("POST api/cancel")}, 0},
        {"cut before its NSU", inteiro.indexOf("\"expirationDate\"") + 5, {}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        Servico s;
        s.pagamento = RespostaHttp{200, {}, false, cortadoEm(c.corte)};
        {
            Caixa caixa(d.p(), s);
            caixa.iniciar();
            (void)erroDe([&] { (void)caixa.pagar("VENDA-8"); });
            EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
            // Cleared so that the list checked below holds just what settling the cut charge
            // sends.
            s.servidor.limpar();
            EXPECT_TRUE(caixa.tef.ResolverCobrancasCortadas(QStringLiteral("VENDA-9")).isEmpty());
            // Returns what is left for a person to check. A charge the client could cancel by its
            // NSU is already dealt with and is not in the list.
            const auto cortadas = caixa.tef.ResolverCobrancasCortadas(QStringLiteral("VENDA-8"));
            EXPECT_EQ(s.servidor.caminhos(), c.antesDaSegunda);
            ASSERT_EQ(cortadas.size(), c.avisos);
            for (const auto& k : cortadas) {
                EXPECT_TRUE(k.aviso.contains(QStringLiteral("VENDA-8 (valor 25,00, em "))) << k.aviso.toStdString();
                EXPECT_TRUE(k.aviso.contains(QStringLiteral("sem NSU nem autorização"))) << k.aviso.toStdString();
                // Files the charge as seen. Without this step it would still be open, and the next
                // start would report it again.
                caixa.tef.ArquivarCobrancaCortada(k);
            }
            // The second charge gets a whole answer. It has to succeed after the cut one is out of
            // the way, in the same session.
            s.pagamento = RespostaHttp{200, aprovado()};
            EXPECT_TRUE(caixa.pagar("VENDA-8"));
        }
        // The sale was recorded with the second charge: the next start has nothing of it to settle or tell.
        s.servidor.limpar();
        Caixa caixa(d.p(), s);
        QStringList avisos;
        caixa.tef.QuandoAvisoOperador = [&](const QString& m) { avisos << m; };
        // Reports the sale as recorded, so the second, good charge must be kept. Both charges
        // carry the NSU ATK123 here, so any cancellation at this start would hit the one that paid
        // for the sale.
        caixa.tef.QuandoVerificarVendaGravada = [](const QString& v) { return v == QLatin1String("VENDA-8"); };
        caixa.tef.Inicializar();
        QStringList feitos = s.servidor.caminhos();
        feitos.removeAll(QStringLiteral("POST api/Activate"));
        EXPECT_EQ(feitos, QStringList());
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    }
}

