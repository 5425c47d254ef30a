// The plain edit: letter case and digits-only entry (masks: the data-aware table).
#include "platform/ui/Edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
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
}
