#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <stdexcept>

using kiv::platform::digitsOf;

TEST(Digits, KeepsEveryDigitAsAscii)
{
    const struct {
        const char16_t* texto;
        const char* digitos;
    } casos[] = {
        {u"", ""},
        {u"(  )     -    ", ""},
        {u"12.345.678/0001-95", "12345678000195"},
        {u"(11) 98765-4321", "11987654321"},
        {u"0012", "0012"},
        {u"\uFF11\uFF12\uFF13", "123"},            // full-width
        {u"\u0661\u0662-\u0663", "123"},           // Arabic-Indic
        {u"CEP \u00B9\u00B2 01310-100", "01310100"}, // superscripts are no digits
        {u"\u00BD 7", "7"},                        // nor fractions
    };
    for (const auto& c : casos)
        EXPECT_EQ(digitsOf(QString::fromUtf16(c.texto)), QString::fromLatin1(c.digitos)) << QString::fromUtf16(c.texto).toStdString();
}

TEST(Numbers, WhatIsNoWholeNumberReadsAsZero)
{
    const struct {
        const char16_t* texto;
        int inteiro;
        qlonglong longo;
    } casos[] = {
        {u"", 0, 0},
        {u"   ", 0, 0},
        {u" 12", 12, 12},
        {u"12 \n", 12, 12},
        {u"\u00a012\u00a0", 12, 12},            // no-break spaces, as pasted from a page
        {u"\u3000-5\u2009", -5, -5},
        {u"1\u00a02", 0, 0},
        {u"+7", 7, 7},
        {u"-12", -12, -12},
        {u"0042", 42, 42},
        {u"1 2", 0, 0},
        {u"12.0", 0, 0},
        {u"1e3", 0, 0},
        {u"0x1f", 0, 0},
        {u"12a", 0, 0},
        {u"2147483648", 0, 2147483648LL},         // beyond int, within the long form
        {u"99999999999999999999", 0, 0},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromUtf16(c.texto);
        EXPECT_EQ(kiv::platform::intOrZero(t), c.inteiro) << t.toStdString();
        EXPECT_EQ(kiv::platform::longOrZero(t), c.longo) << t.toStdString();
        // written again plainly: "0042" as "42", no number as "0"
        EXPECT_EQ(kiv::platform::wholeNumberText(t), QString::number(c.longo)) << t.toStdString();
    }
}

// The refusing forms tell a written zero from what is no number, which the lenient ones both read as 0.
TEST(Numbers, RefusingFormsTellAWrittenZeroFromNoNumber)
{
    using kiv::platform::intOrNone;
    using kiv::platform::longOrNone;
    EXPECT_EQ(intOrNone(u"0"), 0);
    EXPECT_EQ(intOrNone(u" -0\u00a0"), 0);
    EXPECT_EQ(intOrNone(u"\u00a042 "), 42);
    EXPECT_EQ(intOrNone(u""), std::nullopt);
    EXPECT_EQ(intOrNone(u"4,2"), std::nullopt);
    EXPECT_EQ(intOrNone(u"2147483648"), std::nullopt);
    EXPECT_EQ(longOrNone(u"2147483648"), 2147483648LL);
    EXPECT_EQ(longOrNone(u"9223372036854775808"), std::nullopt);

    struct Recusa : std::runtime_error {
        explicit Recusa(const QString& m) : std::runtime_error(m.toStdString()) {}
    };
    EXPECT_EQ(kiv::platform::intOrThrow<Recusa>(u" 7 "), 7);
    try {
        (void)kiv::platform::intOrThrow<Recusa>(u" 7a");
        ADD_FAILURE() << "no error";
    } catch (const Recusa& e) {
        EXPECT_STREQ(e.what(), "' 7a' is not a valid integer value");
    }
}
