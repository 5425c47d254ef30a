// Dialog-service fake, notices with their message-box fall-back, timers and the error handler.
#include "platform/ui/FolderDialog.h"
#include "platform/ui/Notifier.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiError.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "platform/ui/testing/FakeNotifier.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QIcon>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QInputDialog>
#include <QFontMetrics>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kiv::platform::ui;
using namespace kiv::platform::ui::testing;

// Exercises the dialog layer from two sides: a scripted fake that answers from a queue and records
// what it was asked, and the real Qt boxes, which block until something closes them. For the real
// boxes a zero-delay timer is queued before the blocking call, fires inside the modal loop, reads
// the open box and then closes it. Between the two sit the notice fall-back and the timer, whose
// thrown errors go to a program-wide handler. That handler is state outside the test's own
// objects, so the test that installs it also resets it.
TEST(FakeDialogService, AnswersScriptedQuestionsAndRecordsWhatWasAsked)
{
    FakeDialogService dialogs;
    // Answers are used in the order they were queued: No goes to the first question, Yes to the
    // second.
    dialogs.answer(DialogButton::No);
    dialogs.answer(DialogButton::Yes);

    EXPECT_FALSE(dialogs.askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"),
                                  MessageIcon::Information));
    EXPECT_TRUE(dialogs.askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?")));
    dialogs.showMessage(QStringLiteral("Acesso negado para seu usuário!"));
    dialogs.alert(QStringLiteral("Erro"), QStringLiteral("O campo Nome é obrigatório"));

    // Two questions, one message and one alert make four records. The assertion stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ(dialogs.calls().size(), 4);
    const DialogCall& first = dialogs.calls()[0];
    EXPECT_EQ(first.kind, DialogKind::Question);
    EXPECT_EQ(first.title, QStringLiteral("Alerta"));
    EXPECT_EQ(first.icon, MessageIcon::Information);
    EXPECT_EQ(first.buttons, DialogButtons(DialogButton::Yes) | DialogButton::No);
    EXPECT_EQ(first.answer, DialogButton::No);
    EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
    EXPECT_FALSE(dialogs.last().acknowledge);
    EXPECT_EQ(dialogs.texts()[2], QStringLiteral("Acesso negado para seu usuário!"));
    // Both queued answers were used up; the message and the alert took none.
    EXPECT_FALSE(dialogs.pending());
}

TEST(FakeDialogService, UnscriptedQuestionFailsAndPromptsFollowTheScript)
{
    FakeDialogService dialogs;
    // With nothing queued the fake throws instead of choosing a button, so a test cannot pass on
    // an answer it never scripted.
    EXPECT_THROW((void)dialogs.askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente excluir o registro?")),
                 UiError);
    EXPECT_EQ(dialogs.calls().size(), 1) << "the unanswered question is still recorded";

    // The question offers only Yes and No, so a queued Ok is refused with the same error type.
    dialogs.answer(DialogButton::Ok);
    EXPECT_THROW((void)dialogs.askYesNo(QStringLiteral("t"), QStringLiteral("q")), UiError)
        << "an answer that is not one of the buttons";

    // A cancellation takes its place in the script like an answer: the first prompt below is
    // cancelled, the second gets 42.
    dialogs.cancelInput();
    dialogs.answerInput(QStringLiteral("42"));
    ValuePrompt prompt{QStringLiteral("Pedido"), QStringLiteral("Número do pedido"), ValueKind::Integer, 100, QStringLiteral("0")};
    // Cancelling gives an empty result, not the "0" carried by the prompt. QString compares null
    // and empty as equal, so this does not tell the two apart.
    EXPECT_EQ(dialogs.inputValue(prompt), QString());
    EXPECT_EQ(dialogs.inputValue(prompt), QStringLiteral("42"));
    EXPECT_EQ(dialogs.last().prompt.kind, ValueKind::Integer);

    dialogs.cancelInput();
    EXPECT_EQ(dialogs.inputBox(QStringLiteral("Envio de teste"), QStringLiteral("Digite o email para teste"),
                               QStringLiteral("a@b.c")),
              QStringLiteral("a@b.c"))
        << "the input box gives its pre-filled text back on cancel";
}

TEST(Notices, FallBackToAMessageBoxWhenPresentingFails)
{
    FakeDialogService dialogs;
    FakeNotifier notifier;
    const Notice notice{QStringLiteral("KIV"), QStringLiteral("KIV"), QStringLiteral("Liberação master aguardando")};

    presentNotice(notifier, dialogs, notice);
    EXPECT_EQ(notifier.shown().size(), 1);
    EXPECT_TRUE(dialogs.calls().isEmpty());

    // The same notice is sent again, so only the notifier's failure can account for the message
    // box.
    notifier.setFailing(true);
    presentNotice(notifier, dialogs, notice);
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.last().kind, DialogKind::Message);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Liberação master aguardando"));

    // Without a notification area (the offscreen platform) the tray notifier reports failure.
    TrayNotifier tray(QIcon(), QStringLiteral("KIV"));
    // Drops the record left by the failing fake, so the list compared below holds only what the
    // tray notifier caused.
    dialogs.clear();
    presentNotice(tray, dialogs, notice);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Liberação master aguardando")});
}

TEST(Timer, TicksOnlyWhileEnabledAndHandsErrorsToTheProgramHandler)
{
    QString reported;
    QObject* reportedSender = nullptr;
    // The handler captures locals by reference, so it must not stay installed after this test
    // returns.
    setUnhandledErrorHandler([&](QObject* sender, const std::exception& e) {
        reportedSender = sender;
        reported = QString::fromUtf8(e.what());
    });

    Timer timer;
    EXPECT_FALSE(timer.isEnabled());
    EXPECT_EQ(timer.interval(), 1000);
    int ticks = 0;
    timer.onTimer = [&] {
        if (++ticks == 2)
            throw UiError(QStringLiteral("falhou"));
    };
    timer.setInterval(50);
    timer.setEnabled(true);
    // Ticks are driven by hand, so the test does not wait for the 50 ms interval. The second tick
    // throws inside the callback, yet trigger returns normally because the error goes to the
    // handler together with the timer as sender.
    timer.trigger();
    timer.trigger();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(reported, QStringLiteral("falhou"));
    EXPECT_EQ(reportedSender, &timer);
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isEnabled());
    setUnhandledErrorHandler({});
}

TEST(QtDialogService, QuestionsReturnTheButtonPressedAndTheAlertWaitsForItsBox)
{
    QtDialogService dialogs;
    QString shownText;
    // Must be queued before ask, which does not return until the box closes.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Alerta"));
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(dialogs.ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente salvar?"), MessageIcon::Information,
                          DialogButtons(DialogButton::Yes) | DialogButton::No),
              DialogButton::No);
    EXPECT_EQ(shownText, QStringLiteral("Deseja realmente salvar?"));

    // Starts as true, so the false expected at the end also proves that the lambda ran and found
    // Ok disabled.
    bool okEnabledBefore = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        okEnabledBefore = ok->isEnabled();
        // Ticking the check box has to enable Ok first: clicking a disabled button does nothing,
        // and the alert would stay open.
        box->checkBox()->setChecked(true);
        ok->click();
    });
    dialogs.alert(QStringLiteral("Atenção"), QStringLiteral("Leia com atenção"), true);
    EXPECT_FALSE(okEnabledBefore);
}

// A text box shows its whole title, and gives back what was typed or nothing when cancelled.
TEST(QtDialogService, TextBoxesFitTheirTitle)
{
    QtDialogService dialogs;
    for (const bool confirma : {true, false}) {
        int largura = 0;
        int precisa = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QFont barra = box->font();
            // The title is measured in bold, and the box must be more than 100 pixels wider than
            // that.
            barra.setBold(true);
            largura = box->width();
            precisa = QFontMetrics(barra).horizontalAdvance(box->windowTitle());
            // Text is entered in both rounds, so the cancelled one shows that it is discarded and
            // valor keeps "antes".
            box->setTextValue(QStringLiteral("2"));
            confirma ? box->accept() : box->reject();
        });
        QString valor = QStringLiteral("antes");
        EXPECT_EQ(dialogs.inputQuery(QStringLiteral("Exclusão de item"), QStringLiteral("Nº"), valor), confirma);
        EXPECT_GT(largura, precisa + 100) << largura << " " << precisa;
        EXPECT_EQ(valor, confirma ? QStringLiteral("2") : QStringLiteral("antes"));
    }
}

// The folder picker opens in the folder given, or in the program's own folder, with Portuguese texts.
TEST(FolderDialog, StartsInTheProgramFolderAndSpeaksPortuguese)
{
    const QString programa = QCoreApplication::applicationDirPath();
    QTemporaryDir existente;
    struct Caso {
        QString start;
        QString esperado;
    };
    // An empty path and a subfolder that was never created fall back to the program folder, as
    // does the Windows path; the existing temporary folder is kept, in absolute form.
    const Caso casos[] = {
        {QString(), programa},
        {QStringLiteral("C:\\Windows"), programa},
        {existente.path() + QStringLiteral("/nao-existe"), programa},
        {existente.path(), QDir(existente.path()).absolutePath()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(folderDialogStart(c.start), c.esperado) << c.start.toStdString();

    QStringList textos;
    QString pasta;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        pasta = d->directory().absolutePath();
        textos << d->windowTitle() << d->labelText(QFileDialog::Accept) << d->labelText(QFileDialog::Reject);
        d->reject();
    });
    // The empty start leads to the program folder, and rejecting the picker gives an empty string.
    EXPECT_EQ(chooseFolder(nullptr, QString()), QString());
    EXPECT_EQ(pasta, programa);
    EXPECT_EQ(textos, QStringList({QStringLiteral("Escolha a pasta"), QStringLiteral("Escolher"), QStringLiteral("Cancelar")}));
}
