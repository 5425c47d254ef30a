// The invoicing module's TEF operator events as the program wires them: the registry's message, field and menu
// windows, the question on a pending transaction and how it is resolved.
#include "app/JanelasPrograma.h"
#include "invoicing/transmissao/ui/TDMFaturamento.h"
#include "payments/tef/ui/TFormExibeMensagem.h"
#include "payments/tef/ui/TFormObtemCampo.h"
#include "payments/tef/ui/TfrmMenutef.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/ConfiguraComponentes.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

using namespace kiv;
using invoicing::transmissao::ui::TDMFaturamento;
using payments::tef::TZUDaTEFAPITiposEntrada;
using payments::tef::ui::TTipoCampo;

namespace {

// Checks the TEF events by calling them on the API component as a payment client would, with the
// program's real handlers and windows behind them. The fixture registers the windows, creates the
// invoicing module and wires its events to both. An event that opens a window blocks until that
// window closes, so each test first queues an action with aoAbrir, then raises the event and
// inspects what came back in the reference arguments. The pending-transaction question goes
// through the fake dialogs instead, and a recording client captures the resolution.
struct Programa {
    shell::testing::BancoTeste banco {QStringLiteral("eventos_tef")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector {banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    shell::ComponentesPrograma componentes;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    // Declared last so that it is destroyed first: its events are wired to contexto and janelas,
    // which must still exist while it does.
    std::unique_ptr<TDMFaturamento> dm;

    Programa()
    {
        // The permission check is left empty here, and the fixture performs no login.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas {
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(), {}, {}, {}, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
        // The settings path points into the throwaway folder, which keeps the test away from any
        // real configuration.
        dm = std::make_unique<TDMFaturamento>(banco.dm->dmgeral->UniConnection1, componentes,
                                              banco.dir.path() + QStringLiteral("/conf.ini"));
        // Needs both the filled registry and the module, so it comes last. Without it the
        // Quando... events raised by the tests would have no handlers from the program.
        programa::ligaEventosTEF(*dm, *contexto, janelas);
    }
};

// Runs `acao` on the modal window of type T once it is shown; `visto` tells whether one was.
template <class T>
void aoAbrir(bool& visto, std::function<void(T&)> acao)
{
    // The shot fires once, in the first event loop that runs, which is normally the modal loop of
    // the window the next event opens. If another window or none is active, it does nothing and
    // visto stays as it was. Both visto and whatever acao captures must still be alive then, so a
    // test expecting no window has to drain the shot with processEvents.
    QTimer::singleShot(0, [&visto, acao = std::move(acao)] {
        if (auto* w = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            visto = true;
            acao(*w);
        }
    });
}

// Stands in for the payment client and only records the status it is given; the base
// implementation is not called, so nothing is really resolved. The optional stays empty until the
// first call, which separates "never resolved" from any real status.
class ClienteRegistra : public payments::tef::TZUDaTEFAPIClass {
public:
    using payments::tef::TZUDaTEFAPIClass::TZUDaTEFAPIClass;
    void ResolverTransacaoPendente(payments::tef::TZUDaTEFStatusTransacao s) override { status = s; }
    std::optional<payments::tef::TZUDaTEFStatusTransacao> status;
};

} // namespace

TEST(EventosTEF, FieldKindFromMaskAndEntryKind)
{
    struct Caso {
        const char* mascara;
        TZUDaTEFAPITiposEntrada entrada;
        TTipoCampo tipo;
        bool somenteLeitura;
    };
    // The mask is looked at before the entry kind. "R$ @" gives currency even for an alphabetic
    // entry, and "@.@@@,@@" gives currency with the read-only flag off even for tedApenasLeitura.
    // "@@,@@" has no more than two whole digits and is a plain decimal. With an empty mask the
    // entry kind decides, and "@@/@@" with tedApenasLeitura becomes a read-only string.
    const Caso casos[] = {
        {"@@@@@@,@@", TZUDaTEFAPITiposEntrada::tedNumerico, TTipoCampo::tcoCurrency, false},
        {"R$ @", TZUDaTEFAPITiposEntrada::tedAlfabetico, TTipoCampo::tcoCurrency, false},
        {"@.@@@,@@", TZUDaTEFAPITiposEntrada::tedApenasLeitura, TTipoCampo::tcoCurrency, false},
        {"@@,@@", TZUDaTEFAPITiposEntrada::tedNumerico, TTipoCampo::tcoDecimal, false},
        {"", TZUDaTEFAPITiposEntrada::tedNumerico, TTipoCampo::tcoNumeric, false},
        {"", TZUDaTEFAPITiposEntrada::tedAlfabetico, TTipoCampo::tcoAlfa, false},
        {"", TZUDaTEFAPITiposEntrada::tedAlfaNum, TTipoCampo::tcoAlfaNum, false},
        {"", TZUDaTEFAPITiposEntrada::tedTodos, TTipoCampo::tcoString, false},
        {"@@/@@", TZUDaTEFAPITiposEntrada::tedApenasLeitura, TTipoCampo::tcoString, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mascara);
        payments::tef::TZUDaTEFAPIDefinicaoCampo d;
        d.MascaraDeCaptura = QString::fromLatin1(c.mascara);
        d.TipoDeEntrada = c.entrada;
        // Starts as the opposite of the expected value, so the check fails unless tipoCampoTEF
        // writes the flag.
        bool leitura = !c.somenteLeitura;
        EXPECT_EQ(invoicing::transmissao::ui::tipoCampoTEF(d, leitura), c.tipo);
        EXPECT_EQ(leitura, c.somenteLeitura);
    }
}

TEST(EventosTEF, MenuShortcutsPreselectionAndResults)
{
    Programa p;
    const QStringList numeradas {QStringLiteral("1 - Crédito"), QStringLiteral("2 - Débito")};
    // Only the second option carries a number, and the window is expected to leave the shortcut
    // keys off for such a list.
    const QStringList simples {QStringLiteral("Crédito"), QStringLiteral("1- Débito")};
    struct Caso {
        const QStringList* opcoes;
        int resultado; // how the window is closed
        int esperado;
        bool atalhos;
    };
    // Accepting returns the zero-based index of the chosen option, here 1 for the second one.
    // Going back gives -2 and cancelling gives -1, so a caller can tell the two apart.
    const Caso casos[] = {
        {&numeradas, QDialog::Accepted, 1, true},
        {&simples, payments::tef::ui::kResultadoVoltar, -2, false},
        {&simples, QDialog::Rejected, -1, false},
    };
    for (const auto& c : casos) {
        int item = 1;
        bool visto = false;
        // Preset to the wrong answer, so the comparison also fails if the window never opens.
        bool atalhos = !c.atalhos;
        QString titulo;
        aoAbrir<payments::tef::ui::TfrmMenutef>(visto, [&, r = c.resultado](payments::tef::ui::TfrmMenutef& w) {
            atalhos = w.UsaTeclasDeAtalho;
            titulo = w.Titulo();
            w.setItemSelecionado(1);
            w.done(r);
        });
        // Blocks until the queued action closes the menu; item goes in as the preselection and
        // comes back as the result.
        p.dm->ZUDaTEFAPI1.QuandoPerguntarMenu(QStringLiteral("Forma"), *c.opcoes, item);
        EXPECT_TRUE(visto);
        EXPECT_EQ(titulo, QStringLiteral("Forma"));
        EXPECT_EQ(atalhos, c.atalhos);
        EXPECT_EQ(item, c.esperado);
    }
    // No options: no window, nothing chosen.
    int item = 0;
    bool visto = false;
    aoAbrir<payments::tef::ui::TfrmMenutef>(visto, [](payments::tef::ui::TfrmMenutef& w) { w.reject(); });
    p.dm->ZUDaTEFAPI1.QuandoPerguntarMenu(QStringLiteral("Forma"), {}, item);
    // Runs the queued shot now, while visto still exists. Without this, visto would be false
    // merely because the action had not had a chance to run.
    QApplication::processEvents();
    EXPECT_FALSE(visto);
    // item went in as 0, a valid index, so -1 shows that the handler overwrote it.
    EXPECT_EQ(item, -1);
}

TEST(EventosTEF, FieldQuestionFillsTheEntryWindow)
{
    Programa p;
    payments::tef::TZUDaTEFAPIDefinicaoCampo d;
    d.TituloPergunta = QStringLiteral("Valor do saque");
    d.MascaraDeCaptura = QStringLiteral("@@@@@@,@@");
    d.TipoDeEntrada = TZUDaTEFAPITiposEntrada::tedNumerico;
    bool visto = false;
    aoAbrir<payments::tef::ui::TFormObtemCampo>(visto, [](payments::tef::ui::TFormObtemCampo& w) {
        EXPECT_EQ(w.Titulo(), QStringLiteral("Valor do saque"));
        EXPECT_EQ(w.TipoCampo, TTipoCampo::tcoCurrency);
        EXPECT_FALSE(w.btVoltar->isVisible());
        w.reject();
    });
    QString resposta;
    // Both flags start opposite to what a cancelled question must return, so each has to be
    // written by the handler.
    bool validado = true, cancelado = false;
    p.dm->ZUDaTEFAPI1.QuandoPerguntarCampo(d, resposta, validado, cancelado);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(cancelado);
    EXPECT_FALSE(validado);

    // A read-only field keeps its initial value and comes back accepted.
    payments::tef::TZUDaTEFAPIDefinicaoCampo l;
    l.TituloPergunta = QStringLiteral("Documento");
    // The window is accepted untouched, so the answer checked at the end can only come from this
    // initial value.
    l.ValorInicial = QStringLiteral("ABC123");
    l.TipoDeEntrada = TZUDaTEFAPITiposEntrada::tedApenasLeitura;
    l.TamanhoMinimo = 1;
    l.TamanhoMaximo = 9;
    visto = false;
    aoAbrir<payments::tef::ui::TFormObtemCampo>(visto, [](payments::tef::ui::TFormObtemCampo& w) {
        EXPECT_TRUE(w.edtResposta->isReadOnly());
        EXPECT_EQ(w.TamanhoMinimo, 1);
        EXPECT_EQ(w.TamanhoMaximo, 9);
        w.accept();
    });
    // Set to true again so that the false expected below comes from this call. cancelado is
    // deliberately still true from the first question, which shows that an accepted window clears
    // it.
    validado = true;
    p.dm->ZUDaTEFAPI1.QuandoPerguntarCampo(l, resposta, validado, cancelado);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(cancelado);
    EXPECT_FALSE(validado);
    EXPECT_EQ(resposta, QStringLiteral("ABC123"));
}

TEST(EventosTEF, MessagesByWaitingTime)
{
    Programa p;
    bool visto = false;
    // Starts at -1 so that the expected waiting time of 0 can only have been read from the window.
    int espera = -1;
    QString texto;
    aoAbrir<payments::tef::ui::TFormExibeMensagem>(visto, [&](payments::tef::ui::TFormExibeMensagem& w) {
        espera = w.TempoEspera;
        texto = w.Mensagem();
        w.accept();
    });
    // A waiting time of 0 still opens the message window, and the call returns once the queued
    // action accepts it.
    p.dm->ZUDaTEFAPI1.QuandoExibirMensagem(QStringLiteral("Retire o cartão"), payments::tef::TZUDaTEFAPITela::telaOperador, 0);
    EXPECT_TRUE(visto);
    EXPECT_EQ(espera, 0);
    EXPECT_EQ(texto, QStringLiteral("Retire o cartão"));

    // A negative time with no cash window showing, and an empty message: nothing opens.
    for (const auto& [mensagem, ms] : {std::pair {QStringLiteral("Aguarde"), -1}, std::pair {QString(), 500}}) {
        visto = false;
        aoAbrir<payments::tef::ui::TFormExibeMensagem>(visto, [](payments::tef::ui::TFormExibeMensagem& w) { w.accept(); });
        p.dm->ZUDaTEFAPI1.QuandoExibirMensagem(mensagem, payments::tef::TZUDaTEFAPITela::telaTodas, ms);
        // Lets the queued action run before visto is checked and before the next round queues
        // another one.
        QApplication::processEvents();
        EXPECT_FALSE(visto);
    }
    EXPECT_TRUE(p.dialogs.calls().isEmpty());
}

TEST(EventosTEF, PendingTransactionAskedAndResolved)
{
    struct Caso {
        platform::ui::DialogButton resposta;
        const char* erro;
        const char* texto;
        payments::tef::TZUDaTEFStatusTransacao status;
    };
    // Yes must resolve the transaction as tefstsSucessoManual and No as tefstsErroDiverso. The
    // second case supplies both an error and an operator text, to show which of the two is
    // displayed.
    const Caso casos[] = {
        {platform::ui::DialogButton::Yes, "", "Venda 12,00 pendente", payments::tef::TZUDaTEFStatusTransacao::tefstsSucessoManual},
        {platform::ui::DialogButton::No, "Queda de energia", "Venda 12,00 pendente",
         payments::tef::TZUDaTEFStatusTransacao::tefstsErroDiverso},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.erro);
        // A new program for each case, so the call count of 1 and the queued answer belong to this
        // case alone.
        Programa p;
        auto cliente = std::make_unique<ClienteRegistra>(&p.dm->ZUDaTEFAPI1);
        // Taken before the move: moving the unique_ptr hands over ownership but leaves the object
        // where it is, so this pointer can still read the recorded status.
        auto* registro = cliente.get();
        p.dm->ZUDaTEFAPI1.setCliente(std::move(cliente));
        payments::tef::TZUDaTEFResp resp;
        resp.TextoEspecialOperador = QString::fromUtf8(c.texto);
        // Queued beforehand because the question is asked and answered inside the event call
        // below.
        p.dialogs.answer(c.resposta);
        p.dm->ZUDaTEFAPI1.QuandoDetectarTransacaoPendente(resp, QString::fromUtf8(c.erro));
        ASSERT_EQ(p.dialogs.calls().size(), 1);
        // Checks the first character, so an empty error falls back to the operator text: the first
        // case shows "Venda 12,00 pendente", the second "Queda de energia".
        const QString mostrado = *c.erro ? QString::fromUtf8(c.erro) : QString::fromUtf8(c.texto);
        EXPECT_EQ(p.dialogs.calls().first().text,
                  QStringLiteral("Transação Pendente\r\n") + mostrado + QStringLiteral("\r\n\r\nConfirmar ?"));
        // Stops the test if the client was never called, since reading an empty optional on the
        // next line would be undefined.
        ASSERT_TRUE(registro->status.has_value());
        EXPECT_EQ(*registro->status, c.status);
    }
}
