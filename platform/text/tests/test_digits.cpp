#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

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
        {u"\u00a012\u00a0", 12, 12},                 // no-break spaces, as a Latin-1 file may pad
        {u"\u3000-3\u2028", -3, -3},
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
    }
}
