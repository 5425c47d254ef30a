// The typed edit: key filter per kind and the number format applied on leaving.
#include "platform/decimal/Decimal.h"
#include "platform/ui/UnhandledError.h"
#include "shell/ui/TpxEdit.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace kiv::shell::ui;

namespace {
// Keys pass the filter as they are typed and the backspaces then remove from what was kept, so the
// two expected texts tell the filter from the format. With "1-2,a3" the filter keeps 1, 2 and 3,
// and one backspace leaves "12".
struct Row {
    const char* name;
    TpxTipo tipo;
    const char* mascara;
    const char* typed;
    int backspaces;
    const char* shownTyped;   // after typing
    const char* shownLeft;    // after leaving
};

// The masks write the decimal mark as a dot, while typed and shown texts use a comma for it and
// dots between thousands: "1234,5" under "R$ #,##0.00" becomes "R$ 1.234,50".
constexpr Row kRows[] = {
    {"integer refuses sign, comma and letters", TpxTipo::Inteiro, "0", "1-2,a3", 1, "12", "12"},
    {"number keeps digits, dots and one comma", TpxTipo::Numero, "#,##0.00", "1.234,5", 0, "1.234,5", "1.234,50"},
    {"number refuses a second comma", TpxTipo::Numero, "#,##0.00", "12,3,4", 0, "12,34", "12,34"},
    {"number refuses letters and minus", TpxTipo::Numero, "0.000", "-7a,25", 0, "7,25", "7,250"},
    {"empty number becomes zero", TpxTipo::Numero, "0", "", 0, "", "0"},
    {"money format", TpxTipo::Numero, "R$ #,##0.00", "1234,5", 0, "1234,5", "R$ 1.234,50"},
    {"percent format", TpxTipo::Numero, "##0.00 %", "12,5", 0, "12,5", "12,50 %"},
    {"whole-number format rounds", TpxTipo::Numero, "0", "2,5", 0, "2,5", "3"},
    {"text is not filtered", TpxTipo::texto, "", "ab-1,5", 0, "ab-1,5", "ab-1,5"},
    {"date is not filtered", TpxTipo::Data, "", "31/12/2024", 0, "31/12/2024", "31/12/2024"},
};
} // namespace

TEST(TpxEdit, TypingAndLeavingTable)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        TpxEdit edit;
        EXPECT_EQ(edit.Tamanho, QStringLiteral("9"));
        // Kind and mask are set before the first key, since the kind decides which keys are kept.
        edit.Tipo = row.tipo;
        edit.Mascara = QString::fromUtf8(row.mascara);
        QTest::keyClicks(&edit, QString::fromUtf8(row.typed));
        for (int i = 0; i < row.backspaces; ++i)
            QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text(), QString::fromUtf8(row.shownTyped));
        edit.DoExit();
        EXPECT_EQ(edit.text(), QString::fromUtf8(row.shownLeft));
    }
}

TEST(TpxEdit, LeavingByFocusReformatsAndABadNumberReachesTheErrorHandler)
{
    QString reported;
    kiv::platform::ui::setUnhandledErrorHandler(
        [&](QObject*, const std::exception& e) { reported = QString::fromUtf8(e.what()); });

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TpxEdit(&window);
    auto* other = new TpxEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->Tipo = TpxTipo::Numero;
    edit->Mascara = QStringLiteral("#,##0.00");
    window.show();
    QApplication::setActiveWindow(&window);
    // Without an active window the focus changes below would not reach the edits.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("1.234,5"));
    // Moving the focus away is what formats the first edit here; DoExit is not called by the test.
    other->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(reported.isEmpty());

    edit->setFocus();
    edit->clear();
    // Both keys pass the filter, but leaving strips the dot, and the comma that remains cannot be
    // converted.
    QTest::keyClicks(edit, QStringLiteral(".,"));
    other->setFocus();
    EXPECT_FALSE(reported.isEmpty()) << "a lone comma is no number";
    EXPECT_EQ(edit->text(), QStringLiteral(",")) << "the dots already removed stay removed";

    edit->setText(QStringLiteral(","));
    // Called directly, the exception reaches the caller; in the focus case above it ended in the
    // handler.
    EXPECT_THROW(edit->DoExit(), kiv::platform::DecimalError);
    // The handler captures a local by reference, so it has to go before the test returns.
    kiv::platform::ui::setUnhandledErrorHandler({});
}
