// Card payments through the TEF component with the file-exchange client, against a manager
// played in a pair of folders: a sale with its confirmation, declines, a silent manager and a
// broken answer, the operator kept informed and able to stop the wait, the administrative and
// pin-pad operations, and a program stopped after an approval.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/tests/GerenteTxtFalso.h"
#include "payments/tef/tests/ImprimeQString.h"
#include "payments/tef/txt/TZUDaTEFAPIClassTXT.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::txt;
using kiv::platform::Decimal;

namespace {

const char* const kPAN = "5555666677778884";

// Runs f and gives the message of the EZUDaTEFErro it throws, or "(nenhum erro)" when it returns
// normally, so a single comparison covers both outcomes. An exception of another type passes
// through and fails the test.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return QStringLiteral("(nenhum erro)");
}

// What the manager answers for an approved card payment that waits for its confirmation.
QStringList aprovada(const RequisicaoTxt& q)
{
    // Requests other than the payment, such as a confirmation or an undoing, get a bare 009-000 =
    // 0 with no card fields.
    if (q["000-000"] != QLatin1String("CRT"))
        return {QStringLiteral("009-000 = 0")};
    // Fields 002-000 and 003-000 are echoed from the request, so the answer fits the sale asked
    // for: 45.67 goes out as 4567 and comes back as 4567. The 2 in 028-000 agrees with the two
    // receipt lines that follow it.
    return {QStringLiteral("002-000 = ") + q["002-000"], QStringLiteral("003-000 = ") + q["003-000"],
            QStringLiteral("009-000 = 0"), QStringLiteral("010-000 = REDECARD"), QStringLiteral("011-000 = 10"),
            QStringLiteral("012-000 = 654321"), QStringLiteral("013-000 = AUT1"), QStringLiteral("027-000 = FIN9"),
            QStringLiteral("028-000 = 2"), QStringLiteral("029-001 = \"COMPROVANTE\""),
            QStringLiteral("029-002 = \"555566******8884\""), QStringLiteral("740-000 = ") + QString::fromLatin1(kPAN),
            QStringLiteral("747-000 = 1230")};
}

// One till wired to the fake manager, with its events recorded in the lists below. Building
// another Caixa on the same folder and manager stands for a restart of the program: only what is
// on disk carries over. The handlers capture this, so the object must stay where it was built.
struct Caixa {
    Caixa(const QString& pasta, GerenteTxtFalso& g, TZUDaTEFTXTModelo modelo = TZUDaTEFTXTModelo::teftxtGerenciadorPadrao,
          bool confirmar = true)
        : gerente(g), tef(pasta)
    {
        // The TXT client must be chosen before cliente() is called, because that method casts
        // TEF() to TZUDaTEFAPIClassTXT without checking.
        tef.setModelo(TZUDaTEFAPITipo::tefTXT);
        tef.setDiretorioTrabalho(pasta + QStringLiteral("tef"));
        // The log sits under the test's own folder so that arquivosCom reads it together with the
        // stored responses.
        tef.ArqLOG = pasta + QStringLiteral("log_tef.txt");
        tef.ConfirmarTransacaoAutomaticamente = confirmar;
        tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("Kiv"));
        tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.0"));
        cliente().setModelo(modelo);
        // Fetched after the model is set, so that the folders, the clock and the pause below go to
        // the manager object in use.
        TZUDaTEFTXTGerenciadorPadrao& m = cliente().TEFTXT();
        m.Config().setDirReq(g.req());
        m.Config().setDirResp(g.resp());
        m.Config().TempoEsperaLacoVerificacaoArquivo = 500;
        m.Config().NivelLog = 3;
        m.Relogio = [this] { return agora; };
        // No real time passes: a pause moves the fake clock and gives the manager a turn to look
        // at its folder, all in the same thread. Without the call to olhar() requests would stay
        // unanswered, and without the advance of agora a wait would not see time pass.
        m.Pausar = [this](int ms) {
            agora += ms;
            gerente.olhar();
        };
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [this](const QString& msg, TZUDaTEFAPITela, int) { mensagens << msg; };
        tef.QuandoPerguntarMenu = [](const QString&, const QStringList&, int& item) { item = 0; };
        tef.QuandoPerguntarCampo = [](const TZUDaTEFAPIDefinicaoCampo&, QString&, bool&, bool&) {};
        tef.QuandoAvisoOperador = [this](const QString& msg) { avisos << msg; };
        // Called while the client waits. The counter is lowered on each call and the stop is asked
        // for when it reaches 0, so 3 stops at the third call; starting from -1 it moves away from
        // 0 and does not stop anything. The flag stays false, so the stop comes from
        // AbortarTransacaoEmAndamento alone.
        tef.QuandoEsperarOperacao = [this](TZUDaTEFAPIOperacaoAPI, bool& cancelar) {
            if (--voltasAteAbortar == 0)
                tef.AbortarTransacaoEmAndamento();
            cancelar = false;
        };
    }
    TZUDaTEFAPIClassTXT& cliente() { return static_cast<TZUDaTEFAPIClassTXT&>(tef.TEF()); }
    // Starts the component and forgets what the start-up sent, so the tests can count requests by
    // position from their own first operation. Restart tests call Inicializar directly because
    // there the start-up's requests are the subject.
    void iniciar()
    {
        tef.Inicializar();
        gerente.recebidas.clear();
    }
    // Every sale is VENDA-1, paid at once with no instalments. Extra fields go in adicionais as
    // "key = value" lines parted by a line break.
    bool pagar(const char* valor = "45.67", const QString& adicionais = {},
               TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao,
               const TZUDaTEFTiposCartao& cartoes = {})
    {
        return tef.EfetuarPagamento(QStringLiteral("VENDA-1"), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, TZUDaTEFModalidadeFinanciamento::tefmfAVista, 0, {}, adicionais);
    }

    // Held by reference because the manager has to outlive the till: the restart tests build
    // several tills in turn over the same one.
    GerenteTxtFalso& gerente;
    TZUDaTEFAPI tef;
    // Milliseconds of the fake clock, moved by Pausar alone.
    qint64 agora = 0;
    // One entry for each operation reported as finished, holding whether it succeeded.
    QList<bool> finalizadas;
    QStringList mensagens, avisos;
    int voltasAteAbortar = -1;
};

// Names the files under pasta, subfolders included, whose raw bytes contain t. A file that cannot
// be opened is passed over in silence, so an empty result needs a second search that is known to
// find something.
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

// The responses kept in the work folder that Caixa sets. An empty list also comes back when that
// folder does not exist yet.
QStringList guardadas(const QString& pasta)
{
    return QDir(pasta + QStringLiteral("tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files);
}

// The temporary folder is deleted with this object, so it is declared before the Caixa that writes
// in it and is destroyed after it. p() ends with a slash because callers append file names
// directly.
struct Pasta {
    QTemporaryDir dir;
    QString p() const { return dir.path() + QLatin1Char('/'); }
};

} // namespace

// Runs the same approved sale through three manager settings and follows it from the request to
// the confirmation, the stored response and the operator's messages. The PayGo case also checks
// that fields given as additional data reach the payment request.
TEST(TefTxtCliente, ApprovedSaleIsStoredConfirmedAndHoldsNoCardData)
{
    struct Caso {
        const char* nome;
        TZUDaTEFTXTModelo modelo;
        QString adicionais;
        QStringList cabecalhos;
        QStringList noCRT; // "key=value" the payment request carries
    };
    const Caso casos[] = {
        {"standard manager", TZUDaTEFTXTModelo::teftxtGerenciadorPadrao, QStringLiteral("700-000 = EXTRA"),
         {QStringLiteral("ATV"), QStringLiteral("CRT"), QStringLiteral("CNF")},
         {QStringLiteral("002-000=VENDA-1"), QStringLiteral("003-000=4567"), QStringLiteral("700-000=EXTRA")}},
        {"another manager name drives the standard one", TZUDaTEFTXTModelo::teftxtSiTEF, {},
         {QStringLiteral("ATV"), QStringLiteral("CRT"), QStringLiteral("CNF")}, {QStringLiteral("003-000=4567")}},
        {"PayGo", TZUDaTEFTXTModelo::teftxtPayGo,
         QStringLiteral("007-000 = 12345678909\r\n010-000 = CIELO\r\n727-000 = 150\r\n700-000 = X"),
         {QStringLiteral("ATV"), QStringLiteral("CRT"), QStringLiteral("CNF")},
         {QStringLiteral("006-000=F"), QStringLiteral("007-000=12345678909"), QStringLiteral("010-000=CIELO"),
          QStringLiteral("727-000=150"), QStringLiteral("731-000="), QStringLiteral("749-000=1"),
          QStringLiteral("700-000=X"), QStringLiteral("706-000=396")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        GerenteTxtFalso g;
        g.responder = aprovada;
        Caixa caixa(d.p(), g, c.modelo);
        caixa.iniciar();
        ASSERT_TRUE(caixa.pagar("45.67", c.adicionais));
        EXPECT_EQ(g.cabecalhos(), c.cabecalhos);
        // iniciar() emptied the list, so position 0 is the ATV, 1 the payment and 2 the
        // confirmation.
        const RequisicaoTxt crt = g.recebidas.at(1);
        for (const QString& kv : c.noCRT) {
            const QStringList p = kv.split(QLatin1Char('='));
            // A key missing from the request reads as an empty text, so "731-000=" in the table
            // passes when the field is absent or empty.
            EXPECT_EQ(crt.campos.value(p[0]), p[1]) << kv.toStdString();
        }
        // The confirmation has to name the charge with the values of the approval, not with those
        // of the request.
        EXPECT_EQ(g.recebidas.at(2)["010-000"], QStringLiteral("REDECARD"));
        EXPECT_EQ(g.recebidas.at(2)["012-000"], QStringLiteral("654321"));
        EXPECT_EQ(g.recebidas.at(2)["027-000"], QStringLiteral("FIN9"));
        TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
        EXPECT_TRUE(r.Sucesso);
        EXPECT_EQ(r.ValorTotal, Decimal::parse(u"45.67"));
        EXPECT_EQ(r.ImagemComprovante1aVia.first(), QStringLiteral("COMPROVANTE"));
        EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
        // Confirming does not delete the stored response: its file is still there afterwards.
        EXPECT_EQ(guardadas(d.p()).size(), 1);
        EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("Aguardando Status")));
        EXPECT_TRUE(caixa.mensagens.contains(QStringLiteral("Aguardando Resposta")));
        // The last message is empty, which clears the waiting text from the operator's display.
        EXPECT_EQ(caixa.mensagens.last(), QString());
        // the work folder and the log, written at the fullest level, hold no card number or expiry
        EXPECT_EQ(arquivosCom(d.p(), kPAN), QStringList());
        EXPECT_EQ(arquivosCom(d.p(), "747-000 = 1230"), QStringList());
        // Proves the two searches above had something to read: the payment's header is found in
        // the same files.
        EXPECT_FALSE(arquivosCom(d.p(), "CRT").isEmpty());
    }
}

// Five ways for a payment to fail, after which the same state must hold: no success, nothing
// stored, no wait left open and no confirmation sent.
TEST(TefTxtCliente, DeclinedSilentInterruptedAndBrokenExchanges)
{
    struct Caso {
        const char* nome;
        std::function<void(GerenteTxtFalso&, Caixa&)> preparar;
        // Empty means that no exception is expected and pagar() must return false, as in a
        // decline.
        QString erro;
        QString textoOperador;
    };
    const Caso casos[] = {
        {"declined",
         [](GerenteTxtFalso& g, Caixa&) {
             g.responder = [](const RequisicaoTxt&) {
                 return QStringList{QStringLiteral("009-000 = 51"), QStringLiteral("030-000 = SALDO INSUFICIENTE")};
             };
         },
         {}, QStringLiteral("SALDO INSUFICIENTE")},
        {"manager not running", [](GerenteTxtFalso& g, Caixa&) { g.semStatus = true; },
         QStringLiteral("Gerenciador Padrão não está respondendo"), {}},
        {"operator stops the wait",
         [](GerenteTxtFalso& g, Caixa& c) {
             // The status still arrives but the answer does not, so the stop falls in the wait for
             // the answer, which is what the expected message tells.
             g.semResposta = true;
             c.voltasAteAbortar = 3;
         },
         QStringLiteral("Espera de Resposta interrompida pelo usuário"), {}},
        {"broken response", [](GerenteTxtFalso& g, Caixa&) { g.respostaBruta = {QStringLiteral("000-000 CRT")}; },
         QStringLiteral("Linha inválida para Arquivo TEF"), {}},
        {"malformed additional data: nothing sent", [](GerenteTxtFalso&, Caixa&) {},
         QStringLiteral("Linha inválida para Arquivo TEF"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        GerenteTxtFalso g;
        Caixa caixa(d.p(), g);
        caixa.iniciar();
        // Applied after iniciar(), so the start-up runs against a manager that behaves well and
        // the fault touches the payment alone.
        c.preparar(g, caixa);
        // Starts as true so that the later check for false proves pagar() really returned false.
        bool resultado = true;
        // The malformed case is told by the start of its name, so renaming it changes what is
        // sent.
        const bool malformado = QString::fromLatin1(c.nome).startsWith(QLatin1String("malformed"));
        const QString erro = erroDe([&] { resultado = caixa.pagar("10", malformado ? QStringLiteral("sem chave") : QString()); });
        EXPECT_EQ(erro, c.erro.isEmpty() ? QStringLiteral("(nenhum erro)") : c.erro);
        if (c.erro.isEmpty()) {
            EXPECT_FALSE(resultado);
        }
        if (!c.textoOperador.isEmpty()) {
            EXPECT_EQ(caixa.tef.UltimaRespostaTEF().TextoEspecialOperador, c.textoOperador);
        }
        if (malformado) {
            EXPECT_TRUE(g.recebidas.isEmpty());
        }
        EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
        EXPECT_TRUE(guardadas(d.p()).isEmpty());
        EXPECT_FALSE(caixa.cliente().AguardandoResposta());
        EXPECT_FALSE(g.cabecalhos().contains(QStringLiteral("CNF")));
    }
}

// Pins the counter shown during a long wait. Six rounds of 500 ms make three seconds; the counter
// does not appear until the second one, and then reads 2, 3 and 3.
TEST(TefTxtCliente, WaitingMessageAfterTwoSeconds)
{
    Pasta d;
    GerenteTxtFalso g;
    g.semResposta = true;
    Caixa caixa(d.p(), g);
    // With the ATV left out, the payment is the first thing sent and the rounds counted belong to
    // the wait for its answer.
    caixa.cliente().TEFTXT().Enviar_ATV_Antes = false;
    caixa.iniciar();
    caixa.voltasAteAbortar = 6; // three seconds of the exchange's clock
    (void)erroDe([&] { caixa.pagar(); });
    // The longer text with "do" leaves out the plain "Aguardando Resposta" shown without a
    // counter.
    QStringList esperas = caixa.mensagens.filter(QStringLiteral("Aguardando Resposta do"));
    EXPECT_EQ(esperas, (QStringList{QStringLiteral("Aguardando Resposta do Gerenciador Padrão (2)"),
                                    QStringLiteral("Aguardando Resposta do Gerenciador Padrão (3)"),
                                    QStringLiteral("Aguardando Resposta do Gerenciador Padrão (3)")}));
}

// Checks each operation by the headers it sends. The standard manager comes first, where the
// pin-pad commands are refused with an error, and then a PayGo till that does carry them out.
TEST(TefTxtCliente, AdministrativeAndPinPadOperations)
{
    Pasta d;
    GerenteTxtFalso g;
    Caixa caixa(d.p(), g);
    caixa.iniciar();
    // the model chosen in the settings makes this client
    ASSERT_NE(dynamic_cast<TZUDaTEFAPIClassTXT*>(&caixa.tef.TEF()), nullptr);
    // the test ends when the status comes, and reads as approved
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopTesteComunicacao, QStringLiteral("A")));
    EXPECT_EQ(g.cabecalhos(), QStringList{QStringLiteral("ATV")});
    EXPECT_TRUE(caixa.tef.UltimaRespostaTEF().Sucesso);
    g.recebidas.clear();
    (void)caixa.tef.EfetuarAdministrativa(QStringLiteral("qualquer"), QStringLiteral("A"));
    // A text that names no known operation is sent as the general ADM request, after the ATV.
    EXPECT_EQ(g.cabecalhos(), (QStringList{QStringLiteral("ATV"), QStringLiteral("ADM")}));
    g.recebidas.clear();
    // With this manager the answer is 0, and nothing beyond the status check is sent.
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 0);
    EXPECT_EQ(g.cabecalhos(), QStringList{QStringLiteral("ATV")});
    EXPECT_EQ(caixa.tef.VersaoAPI(), QStringLiteral("Versão 2.5 - 03/2010"));
    EXPECT_EQ(erroDe([&] { (void)caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCPF); }),
              QStringLiteral("Comando CPD não existe no TEF Gerenciador Padrão"));
    EXPECT_EQ(erroDe([&] { (void)caixa.tef.MenuPinPad(QStringLiteral("T"), {QStringLiteral("A")}); }),
              QStringLiteral("Comando MNU não existe no TEF Gerenciador Padrão"));
    // a last response that needs no confirmation sends nothing
    g.recebidas.clear();
    caixa.tef.ResolverTransacaoPendente(TZUDaTEFStatusTransacao::tefstsSucessoManual);
    EXPECT_TRUE(g.recebidas.isEmpty());
    // cancellation
    g.responder = [](const RequisicaoTxt&) { return QStringList{QStringLiteral("009-000 = 0")}; };
    EXPECT_TRUE(caixa.tef.CancelarTransacao(QStringLiteral("654321"), QStringLiteral("AUT1"),
                                            QDateTime(QDate(2026, 12, 28), QTime(9, 0)), Decimal(10),
                                            QStringLiteral("FIN9"), QStringLiteral("REDECARD")));
    EXPECT_EQ(g.recebidas.last()["000-000"], QStringLiteral("CNC"));
    EXPECT_EQ(g.recebidas.last()["012-000"], QStringLiteral("654321"));
    // FIN9 was passed to the cancellation, yet the standard manager's request leaves field 027-000
    // out or empty.
    EXPECT_EQ(g.recebidas.last()["027-000"], QString());

    Pasta d2;
    GerenteTxtFalso g2;
    Caixa paygo(d2.p(), g2, TZUDaTEFTXTModelo::teftxtPayGo);
    paygo.iniciar();
    g2.responder = [](const RequisicaoTxt& q) {
        // The document request is answered with a number in 007-000; the other requests, the menu
        // among them, get B in 763-000.
        if (q["000-000"] == QLatin1String("CDP"))
            return QStringList{QStringLiteral("009-000 = 0"), QStringLiteral("007-000 = 11222333000181")};
        return QStringList{QStringLiteral("009-000 = 0"), QStringLiteral("763-000 = B")};
    };
    EXPECT_EQ(paygo.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCNPJ), QStringLiteral("11222333000181"));
    EXPECT_EQ(g2.recebidas.last()["006-000"], QStringLiteral("J"));
    // The answer B becomes 2, the position of the option counted from 1: A is 1 and B is 2.
    EXPECT_EQ(paygo.tef.MenuPinPad(QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B")}), 2);
    EXPECT_EQ(paygo.tef.VersaoAPI(), QStringLiteral("225"));
}

// Leaves an approval without confirmation, starts the program again twice and checks that the
// first start settles the charge and the second finds nothing to do.
TEST(TefTxtCliente, StoppedAfterTheApprovalIsResolvedOnce)
{
    using P = TZUDaTEFTratamentoTransacaoPendente;
    struct Caso {
        const char* nome;
        P regra;
        int vendaGravada; // -1: the start-up asks nothing about the sale
        bool guardadaAntes; // the stop came after the approval was stored
        QString esperado;
    };
    const Caso casos[] = {
        {"confirmed by the pending rule", P::tefpenConfirmar, -1, true, QStringLiteral("CNF")},
        {"undone by the pending rule", P::tefpenEstornar, -1, true, QStringLiteral("NCN")},
        {"sale recorded", P::tefpenConfirmar, 1, true, QStringLiteral("CNF")},
        {"sale missing", P::tefpenConfirmar, 0, true, QStringLiteral("NCN")},
        // only the manager's response file tells of the charge
        {"stopped before it was stored", P::tefpenEstornar, -1, false, QStringLiteral("NCN")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        GerenteTxtFalso g;
        g.responder = aprovada;
        {
            // Automatic confirmation is off, so the payment ends approved but pending, just as if
            // the program had died at that point.
            Caixa caixa(d.p(), g, TZUDaTEFTXTModelo::teftxtGerenciadorPadrao, false);
            caixa.iniciar();
            ASSERT_TRUE(caixa.pagar());
            ASSERT_EQ(guardadas(d.p()).size(), 1);
            if (!c.guardadaAntes)
                QFile::remove(d.p() + QStringLiteral("tef/") + guardadas(d.p()).first());
        } // the program stops here; the manager's response file stays
        ASSERT_TRUE(QFileInfo::exists(g.resp() + QStringLiteral("IntPos.001")));
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            g.recebidas.clear();
            Caixa caixa(d.p(), g);
            // Set before Inicializar, because the start-up is what settles the pending charge.
            caixa.tef.setTratamentoTransacaoPendente(c.regra);
            // The handler's answer outweighs the rule: with tefpenConfirmar and a sale that is not
            // recorded, the charge is undone with NCN. For -1 it stays unassigned and the rule
            // decides.
            if (c.vendaGravada >= 0)
                caixa.tef.QuandoVerificarVendaGravada = [&](const QString& venda) {
                    EXPECT_EQ(venda, QStringLiteral("VENDA-1"));
                    return c.vendaGravada == 1;
                };
            caixa.tef.Inicializar();
            // The whole list is compared, so a repeated settlement or any other request in the
            // start-up would fail here too.
            EXPECT_EQ(g.cabecalhos(), reinicio == 1 ? QStringList{c.esperado} : QStringList());
            if (reinicio == 1) {
                EXPECT_EQ(g.recebidas.first()["012-000"], QStringLiteral("654321"));
                EXPECT_EQ(g.recebidas.first()["027-000"], QStringLiteral("FIN9"));
            }
            EXPECT_FALSE(QFileInfo::exists(g.resp() + QStringLiteral("IntPos.001")));
            EXPECT_TRUE(caixa.avisos.isEmpty());
        }
        EXPECT_EQ(arquivosCom(d.p(), kPAN), QStringList());
    }

    // an answer file that cannot be read is reported once and kept for the operator
    Pasta d;
    GerenteTxtFalso g;
    // The second line has no "=", so the file cannot be parsed although it starts as a payment
    // answer.
    GerenteTxtFalso::escrever(g.resp() + QStringLiteral("IntPos.001"), {QStringLiteral("000-000 = CRT"), QStringLiteral("quebrada")});
    {
        Caixa caixa(d.p(), g);
        caixa.tef.Inicializar();
        ASSERT_EQ(caixa.avisos.size(), 1);
        EXPECT_TRUE(caixa.avisos.first().contains(QStringLiteral("não pôde ser lida"))) << caixa.avisos.first().toStdString();
    }
    // The unreadable answer is moved out of the manager's folder into a copy in the work folder.
    // That is why the second start below finds nothing and stays quiet.
    const QStringList copias = QDir(d.p() + QStringLiteral("tef")).entryList({QStringLiteral("IntPos_*.invalido")});
    ASSERT_EQ(copias.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(g.resp() + QStringLiteral("IntPos.001")));
    EXPECT_TRUE(g.recebidas.isEmpty());
    Caixa depois(d.p(), g);
    depois.tef.Inicializar();
    EXPECT_TRUE(depois.avisos.isEmpty()) << depois.avisos.join(u'|').toStdString();
}

// An approval with its amount not a number, past the instalments' bound, or cut in the middle of a
// line, is not taken by the sale and is settled once at the next start: undone at the manager by what
// could be read. No file holds the card number.
TEST(TefTxtCliente, CutOrMistypedApprovalIsSettledOnceAtTheNextStart)
{
    struct Caso {
        const char* nome;
        std::function<QStringList(const RequisicaoTxt&)> resposta;
        QStringList aoReiniciar;
        // Notices to the operator expected at the first restart; at the second none may appear.
        int avisos;
    };
    const Caso casos[] = {
        {"amount not a number",
         [](const RequisicaoTxt& q) {
             QStringList r = aprovada(q);
             // Replaces the echoed amount. Answers to requests other than CRT have no such line
             // and pass unchanged.
             r.replaceInStrings(QRegularExpression(QStringLiteral("^003-000 = .*")), QStringLiteral("003-000 = dez reais"));
             return r;
         },
         {QStringLiteral("NCN")}, 0},
        {"instalments past the bound",
         [](const RequisicaoTxt& q) { return aprovada(q) << QStringLiteral("018-000 = 3000000"); },
         {QStringLiteral("NCN")}, 0},
        // the lines read before the cut name the charge, which is undone
        {"cut in the middle of a line",
         [](const RequisicaoTxt& q) {
             QStringList r = aprovada(q);
             // Cuts the payment's answer alone, so the answer to the undoing arrives whole.
             if (q["000-000"] == QLatin1String("CRT"))
                 r << QStringLiteral("029-0");
             return r;
         },
         {QStringLiteral("NCN")}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Pasta d;
        GerenteTxtFalso g;
        g.responder = c.resposta;
        {
            Caixa caixa(d.p(), g);
            caixa.iniciar();
            (void)erroDe([&] { (void)caixa.pagar(); });
            EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
            // A refused approval must not enter the list of responses either, where a later step
            // could take it for a paid one.
            EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
            EXPECT_FALSE(g.cabecalhos().contains(QStringLiteral("CNF")));
        }
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            g.recebidas.clear();
            Caixa caixa(d.p(), g);
            // Even with its sale recorded (paid another way), a refused approval is never confirmed.
            caixa.tef.QuandoVerificarVendaGravada = [](const QString&) { return true; };
            caixa.tef.Inicializar();
            QStringList feitos = g.cabecalhos();
            // A status check at the start-up is allowed here; what counts is how many times the
            // charge is settled.
            feitos.removeAll(QStringLiteral("ATV"));
            EXPECT_EQ(feitos, reinicio == 1 ? c.aoReiniciar : QStringList());
            EXPECT_EQ(caixa.avisos.size(), reinicio == 1 ? c.avisos : 0) << caixa.avisos.join(u'|').toStdString();
        }
        EXPECT_EQ(arquivosCom(d.p(), kPAN), QStringList());
    }
}
