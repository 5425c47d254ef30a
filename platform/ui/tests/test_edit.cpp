// The plain edit: letter case and digits-only entry (masks: the data-aware table); the keys a box refuses.
#include "platform/ui/Edit.h"
#include "platform/ui/RefusedInput.h"
#include "platform/ui/testing/FakeDialogService.h"

#include <QApplication>
#include <QFormLayout>
#include <QKeyEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv::platform::ui;

TEST(Edit, CaseAndDigitsOnly)
{
    Edit upper;
    upper.setCharCase(CharCase::Upper);
    QTest::keyClicks(&upper, QStringLiteral("jo"));
    QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("ã"));
    QApplication::sendEvent(&upper, &accented);
    QTest::keyClicks(&upper, QStringLiteral("o da silva"));
    EXPECT_EQ(upper.text(), QStringLiteral("JOÃO DA SILVA"));


    Edit digits;
    digits.setDigitsOnly(true);
    QTest::keyClicks(&digits, QStringLiteral("12-a3,4"));
    QTest::keyClick(&digits, Qt::Key_Backspace);
    EXPECT_EQ(digits.text(), QStringLiteral("123"));
    // A shortcut is no typing, also where the keyboard sends it with its letter.
    QTest::keyClick(&digits, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&digits, QStringLiteral("45"));
    EXPECT_EQ(digits.text(), QStringLiteral("45")) << "Ctrl+A selected all, typed over";
}

// A key a box refuses is said by the box's caption, and the box keeps the focus: a letter in a number box, a
// letter in a date mask, a character past a bounded box's length, a letter in a digits-only edit.
TEST(RefusedInput, TheBoxSaysWhatItRefusedByItsCaption)
{
    kiv::platform::ui::testing::FakeDialogService dialogs;
    const RefusedInputSaid said(dialogs);
    struct Caso {
        const char* caption;
        std::function<QLineEdit*(QWidget*)> box;
        const char* typed;
        const char* kept;
        const char* said;
    };
    const Caso casos[] = {
        {"Valor", [](QWidget* p) { auto* e = new QLineEdit(p); e->setValidator(new NumberValidator(e)); return e; }, "15O,00",
         "15,00", "O campo Valor aceita só números: \"O\" não é um algarismo."},
        {"Vencimento", [](QWidget* p) { auto* e = new QLineEdit(p); e->setInputMask(QStringLiteral("99/99/9999;_")); return e; },
         "3x", "3//", "O campo Vencimento aceita só números: \"x\" não é um algarismo."},
        {"Cedente", [](QWidget* p) { auto* e = new Edit(p); e->setMaxLength(5); return e; }, "MERCADO", "MERCA",
         "O campo Cedente aceita no máximo 5 caracteres."},
        {"Parcelas:", [](QWidget* p) { auto* e = new Edit(p); e->setDigitsOnly(true); return e; }, "1a", "1",
         "O campo Parcelas aceita só números: \"a\" não é um algarismo."},
        // a number field's box: the keys of a number pass, a letter does not
        {"Quantidade", [](QWidget* p) { auto* e = new Edit(p); e->setNumbersOnly(true); return e; }, "-1.234,5x", "-1.234,5",
         "O campo Quantidade aceita só números: \"x\" não é um algarismo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caption);
        QWidget janela;
        auto* form = new QFormLayout(&janela);
        form->addRow(QStringLiteral("Outro"), new QLineEdit(&janela));
        QLineEdit* box = c.box(&janela);
        form->addRow(QString::fromUtf8(c.caption), box);
        janela.show();
        QApplication::setActiveWindow(&janela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        box->setFocus();
        box->setCursorPosition(0);
        dialogs.clear();
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(box->text(), QString::fromUtf8(c.kept));
        ASSERT_FALSE(dialogs.texts().isEmpty()) << "the refusal is said";
        EXPECT_EQ(dialogs.texts().first(), QString::fromUtf8(c.said));
        EXPECT_TRUE(box->hasFocus());
        // What the program puts in the box is not the person's typing: nothing is said.
        QApplication::processEvents();
        dialogs.clear();
        box->setText(QStringLiteral("R$ 1,00 %"));
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
}
