// Alert acknowledgement, error window keys, toast timing, busy overlay, the value prompt and the password prompt.
#include "platform/ui/testing/FakeClock.h"
#include "shell/ui/ShellDialogService.h"
#include "shell/ui/TfrmAlerta.h"
#include "shell/ui/TfrmErro.h"
#include "shell/ui/TfrmInputValor.h"
#include "shell/ui/TfrmLoading.h"
#include "shell/ui/TfrmToast.h"
#include "shell/ui/TpxEdit.h"

#include "platform/ui/AnimatedPicture.h"

#include <QDialog>
#include <QFontMetrics>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace kiv::shell::ui;
using kiv::platform::ui::ModalResult;
using kiv::platform::ui::testing::FakeClock;

TEST(TfrmAlerta, OkWaitsForTheAcknowledgementButEnterAndEscCloseAtOnce)
{
    TfrmAlerta w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Alerta"));
    // The box is shown and ticked before the window appears, so the check after show() proves that
    // showing clears the tick.
    w.chk1->setVisible(true);
    w.chk1->setChecked(true);
    w.show();
    EXPECT_FALSE(w.chk1->isChecked()) << "showing unticks the box";

    QTest::mouseClick(w.btn2, Qt::LeftButton);
    EXPECT_TRUE(w.isVisible()) << "OK with the box unticked leaves the window open";
    w.chk1->setChecked(true);
    QTest::mouseClick(w.btn2, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());

    // Each pass shows the window again, which unticks the box, so a close by key proves that the
    // keys do not ask for the acknowledgement that a click on OK needs.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        w.show();
        ASSERT_FALSE(w.chk1->isChecked());
        QTest::keyClick(w.btn2, key);
        EXPECT_FALSE(w.isVisible()) << "key " << key;
    }

    w.chk1->setVisible(false);
    w.show();
    QTest::mouseClick(w.btn2, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible()) << "without the box OK closes";
}

TEST(TfrmAlerta, DialogServiceFillsTheAlertAndReturnsWhenClosed)
{
    ShellDialogService dialogs;
    QString title, text;
    bool boxShown = false;
    // alert() blocks until the window is closed, so this zero timer is queued first and fires
    // inside its event loop. It copies what the window shows into locals and then closes it with
    // Enter; without that key the call below would not return.
    QTimer::singleShot(0, [&] {
        TfrmAlerta& w = dialogs.frmAlerta();
        title = w.windowTitle();
        text = w.mmo1->toPlainText();
        // isHidden() reads the box's own flag, so the result does not depend on whether its window
        // is on screen.
        boxShown = !w.chk1->isHidden();
        QTest::keyClick(w.btn2, Qt::Key_Enter);
    });
    dialogs.alert(QStringLiteral("Atenção"), QStringLiteral("Cliente excluido com sucesso"), true);
    EXPECT_EQ(title, QStringLiteral("Atenção"));
    EXPECT_EQ(text, QStringLiteral("Cliente excluido com sucesso"));
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(dialogs.frmAlerta().isVisible());
}

TEST(TfrmErro, EnterOrEscPressesFechar)
{
    TfrmErro w;
    EXPECT_EQ(w.lbl1->text(), QStringLiteral("-"));
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        w.show();
        // The one-character summary gives the label a height of 76; the next test needs a label
        // that fits a longer text.
        EXPECT_EQ(w.lbl1->height(), 76);
        QTest::keyClick(w.btn2, key);
        EXPECT_FALSE(w.isVisible()) << "key " << key;
    }
}

TEST(TfrmErro, ALongSummaryShowsEveryLine)
{
    TfrmErro w;
    w.lbl1->setText(QStringLiteral(
        "O login do programa não altera a estrutura do banco de dados (tabelas, colunas, índices, gatilhos, "
        "regras, funções e permissões): só a instalação e a atualização da estrutura, feitas pelo administrador "
        "do banco, a alteram. Nada foi alterado."));
    w.show();
    const QMargins m = w.lbl1->contentsMargins();
    // Measures the height the wrapped text needs at the label's inner width. The rectangle is
    // 100000 high so that only the width limits the layout, and the margins taken off the width
    // are added back to the height in the check.
    const QRect precisa = QFontMetrics(w.lbl1->font()).boundingRect(
        QRect(0, 0, w.lbl1->width() - m.left() - m.right(), 100000), Qt::TextWordWrap, w.lbl1->text());
    EXPECT_LE(precisa.height() + m.top() + m.bottom(), w.lbl1->height());
    EXPECT_GT(w.mmoErro->height(), 40) << "the details keep room below";
    w.close();
}

TEST(TfrmToast, FadesInHoldsAndFadesOutByTheTickCount)
{
    struct Step {
        quint32 elapsed;
        int alpha;    // -1: hidden
    };
    struct Case {
        const char* name;
        quint32 duration;
        QList<Step> steps;
    };
    // The alpha rises from 0 to 255 over 500 ms and falls over 1000 ms. With 3500 ms the fall
    // starts at 2500, so 3000 gives half, 128. With 1000 ms it starts only when the rise ends at
    // 500: at 600 a tenth is gone, 255 * 0.9 = 229.5, shown as 230. The window is still up at
    // exactly the duration and hidden one millisecond later.
    const Case cases[] = {
        {"3500 ms", 3500, {{0, 0}, {125, 64}, {250, 128}, {500, 255}, {2500, 255}, {3000, 128}, {3500, 0}, {3501, -1}}},
        // Hidden at 1000 ms, before the fade that began at 500 ms ends.
        {"1000 ms", 1000, {{250, 128}, {500, 255}, {600, 230}, {1000, 128}, {1001, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start lies 256 ms before the wrap, so the step at 250 falls before it and the one at
        // 500 after it. Elapsed time has to come from an unsigned difference to stay right across
        // that point.
        FakeClock clock(0xFFFFFF00u);   // the tick count wraps during the toast
        TfrmToast toast(nullptr, clock);
        EXPECT_EQ(toast.size(), QSize(250, 50));
        toast.ShowToast(QStringLiteral("Pedido gravado"), c.duration);
        EXPECT_TRUE(toast.isVisible());
        EXPECT_TRUE(toast.tmrClose->isEnabled());
        EXPECT_EQ(toast.tmrClose->interval(), 50);
        const quint32 start = clock.tickCount();
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.elapsed);
            clock.setTick(start + s.elapsed);
            // Fires the timer by hand after moving the fake clock, so each step is checked at an
            // exact time and the test does not wait.
            toast.tmrClose->trigger();
            if (s.alpha < 0) {
                EXPECT_FALSE(toast.isVisible());
                EXPECT_FALSE(toast.tmrClose->isEnabled());
            } else {
                EXPECT_TRUE(toast.isVisible());
                EXPECT_EQ(toast.AlphaBlendValue(), s.alpha);
            }
        }
    }
}

TEST(TfrmToast, ASecondToastReplacesTheTextAndRestartsTheTiming)
{
    FakeClock clock;
    TfrmToast toast(nullptr, clock);
    toast.ShowToast(QStringLiteral("Primeiro"), 3500);
    // 3000 of 3500 ms is halfway through the fade-out, so the second toast arrives while the first
    // is partly transparent.
    clock.advance(3000);
    toast.tmrClose->trigger();
    ASSERT_EQ(toast.AlphaBlendValue(), 128);

    toast.ShowToast(QStringLiteral("Segundo"), 3500);
    EXPECT_EQ(toast.lblMessage->text(), QStringLiteral("Segundo"));
    EXPECT_EQ(toast.AlphaBlendValue(), 0);
    // Counted from the first toast this would be 4000 ms, past its 3500, and the window would be
    // hidden; alpha 255 shows that the count began anew.
    clock.advance(1000);
    toast.tmrClose->trigger();
    EXPECT_EQ(toast.AlphaBlendValue(), 255) << "fully visible again, 1 s into the new toast";
}

TEST(TfrmLoading, DisablesTheOtherWindowsWhileBusy)
{
    QWidget mainWindow;
    QWidget alreadyDisabled;
    mainWindow.show();
    alreadyDisabled.show();
    // Disabled before the work starts, so the end of the work must give back only the windows that
    // the overlay itself disabled.
    alreadyDisabled.setEnabled(false);
    TfrmLoading loading;
    EXPECT_EQ(loading.lbl1->text(), QStringLiteral("Aguarde"));

    {
        // The scope object marks the work: its constructor shows the overlay and disables the
        // other windows, and its destructor undoes both at the closing brace.
        LoadingScope busy(loading);
        EXPECT_TRUE(loading.isVisible());
        EXPECT_TRUE(loading.isEnabled());
        EXPECT_FALSE(mainWindow.isEnabled());
        EXPECT_TRUE(loading.ZUDaGIF1->isAnimating());
        {
            LoadingScope nested(loading);
        }
        EXPECT_FALSE(mainWindow.isEnabled()) << "the inner scope leaves the outer one busy";
    }
    EXPECT_FALSE(loading.isVisible());
    EXPECT_FALSE(loading.ZUDaGIF1->isAnimating()) << "no animation while hidden";
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(alreadyDisabled.isEnabled()) << "a window disabled before stays disabled";
}

TEST(TfrmLoading, StepsAsideForAWindowOpenedDuringTheWork)
{
    QWidget mainWindow;
    mainWindow.show();
    TfrmLoading loading;
    LoadingScope busy(loading);
    // Created after the work began. Showing it hides the overlay but does not end the busy state,
    // so the main window stays disabled.
    QDialog preview;
    preview.show();
    EXPECT_FALSE(loading.isVisible()) << "the overlay stays on top: it would cover the preview";
    EXPECT_TRUE(loading.isBusy());
    EXPECT_FALSE(mainWindow.isEnabled()) << "the windows of before stay disabled";
    // Opens and closes a second window while the preview is up: the overlay may return only when
    // no such window is left, not at the first one that closes.
    QDialog message;
    message.show();
    message.hide();
    EXPECT_FALSE(loading.isVisible()) << "the preview is still up";
    preview.hide();
    EXPECT_TRUE(loading.isVisible()) << "back once the last such window is gone, while the work goes on";
}

TEST(TfrmLoading, TheAreasHookIsOffAgainWhenTheWorkRaisesAndIdleBeforeTheOverlayExists)
{
    QWidget mainWindow;
    mainWindow.show();
    TfrmLoading loading;
    TfrmLoading* atual = nullptr;
    // The overlay is looked up on each call instead of being captured once, so the same hook works
    // before the overlay exists, when it yields null, and after.
    const std::function<TfrmLoading*()> overlay = [&atual] { return atual; };
    const std::function<void(bool)> hook = [&overlay](bool ligado) { ocupado(overlay, ligado); };

    {
        // With a null overlay both the switch on and the switch off of this scope do nothing, and
        // an empty lookup function is accepted as well.
        const OcupadoDurante antes(hook); // the main window not built yet
        ocupado({}, true);
    }
    EXPECT_FALSE(loading.isBusy());

    atual = &loading;
    // Unwinding destroys the scope object before the handler runs, so the checks after the catch
    // already see the overlay off and the main window enabled.
    try {
        const OcupadoDurante o(hook);
        EXPECT_FALSE(mainWindow.isEnabled());
        throw std::runtime_error("falhou");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(loading.isBusy());
    EXPECT_TRUE(mainWindow.isEnabled());
}

TEST(TfrmInputValor, PromptWidthsConfirmAndCancel)
{
    ShellDialogService dialogs;
    struct Run {
        const char* name;
        int width;
        int windowWidth;
        bool confirm;
        const char* expected;
    };
    // The filter of the integer kind drops the letter of "12a3", so confirming gives "123".
    // Cancelling gives an empty text although the same keys were typed.
    const Run runs[] = {
        {"narrow edit, confirmed", 100, 233, true, "123"},
        {"wide edit, cancelled", 200, 232, false, ""},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        int windowWidth = 0;
        // Runs inside the prompt's own event loop, as inputValue() blocks until it is confirmed or
        // cancelled. Both runs share one service, so the check for an empty edit also shows that
        // the first run's "123" does not carry over into the second.
        QTimer::singleShot(0, [&] {
            TfrmInputValor& w = dialogs.frmInputValor();
            QApplication::setActiveWindow(&w);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
            windowWidth = w.width();
            EXPECT_TRUE(w.pxedtValor->text().isEmpty());
            QTest::keyClicks(w.pxedtValor, QStringLiteral("12a3"));
            if (run.confirm) {
                // Enter moves on to Confirmar, and Enter there presses it.
                QTest::keyClick(w.pxedtValor, Qt::Key_Return);
                EXPECT_EQ(w.focusWidget(), w.btn2);
                QTest::keyClick(w.btn2, Qt::Key_Return);
            } else {
                QTest::mouseClick(w.btn3, Qt::LeftButton);
            }
        });
        const QString value = dialogs.inputValue(
            {QStringLiteral("Pedido"), QStringLiteral("Digite o número do pedido"),
             kiv::platform::ui::ValueKind::Integer, run.width, QStringLiteral("0")});
        EXPECT_EQ(windowWidth, run.windowWidth);
        EXPECT_EQ(value, QString::fromUtf8(run.expected));
        EXPECT_EQ(dialogs.frmInputValor().windowTitle(), QStringLiteral("Pedido"));
    }
}

TEST(ShellDialogService, PasswordPromptMasksWhatIsTypedAndCancelGivesNothing)
{
    ShellDialogService dialogs;
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString label;
        QTimer::singleShot(0, [&] {
            // The prompt is a plain input dialog that the test gets no accessor for, so it is
            // found as the active modal window, and its edit as a child of it.
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            label = box->labelText();
            auto* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            echo = edit->echoMode();
            EXPECT_TRUE(edit->text().isEmpty());
            QTest::keyClicks(edit, QStringLiteral("4711"));
            if (confirm)
                box->accept();
            else
                box->reject();
        });
        // Starts with a text of its own, so the cancelled run proves that the value is emptied and
        // not merely left alone.
        QString value = QStringLiteral("antes");
        EXPECT_EQ(dialogs.inputPassword(QStringLiteral("Senha"), QStringLiteral("Digite a senha root"), value), confirm);
        EXPECT_EQ(echo, QLineEdit::Password);
        EXPECT_EQ(label, QStringLiteral("Digite a senha root"));
        EXPECT_EQ(value, confirm ? QStringLiteral("4711") : QString());
    }
}
