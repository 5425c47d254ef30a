// Decimal: rounding at exact ties, parsing and formatting, arithmetic limits and division.
#include "platform/decimal/Decimal.h"

#include <gtest/gtest.h>

#include <QHash>

#include <cstring>
#include <limits>

namespace kiv::platform {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in Decimal's own
// namespace for failures to show the number as text.
void PrintTo(const Decimal& d, std::ostream* os) { *os << d.toString().toStdString(); }
} // namespace kiv::platform

namespace {

using kiv::platform::Decimal;
using kiv::platform::DecimalError;
using kiv::platform::RoundingMode;

// The scale stays as written: D("1.50") holds 150 with 2 places. A malformed literal throws
// DecimalError, which an EXPECT_THROW around it would mistake for the expected error.
Decimal D(const char* text) { return Decimal::parse(QString::fromLatin1(text), QLatin1Char('.')); }

// Names the mode in a failure's trace. Without a default case the compiler can warn about an
// enumerator that has no name here.
const char* modeName(RoundingMode m)
{
    switch (m) {
    case RoundingMode::HalfEven: return "HalfEven";
    case RoundingMode::HalfUp: return "HalfUp";
    case RoundingMode::Truncate: return "Truncate";
    case RoundingMode::Abnt: return "Abnt";
    case RoundingMode::Ceiling: return "Ceiling";
    case RoundingMode::Floor: return "Floor";
    }
    return "?";
}

// The tie rows tell the modes apart: 0.125 lies halfway between 0.12 and 0.13, so HalfEven keeps
// the even 2 and HalfUp goes to 0.13, while -2.675 gives -2.67 with Ceiling and -2.68 with Floor.
// A value that already fits, such as 7, comes back without added zeros.
TEST(DecimalRound, ExactTiesToTwoPlacesInEveryMode)
{
    struct Row {
        const char* value;
        const char* halfEven;
        const char* halfUp;
        const char* truncate;
        const char* abnt;
        const char* ceiling;
        const char* floor;
    };
    const Row rows[] = {
        {"0.125", "0.12", "0.13", "0.12", "0.12", "0.13", "0.12"},
        {"0.135", "0.14", "0.14", "0.13", "0.14", "0.14", "0.13"},
        {"2.675", "2.68", "2.68", "2.67", "2.68", "2.68", "2.67"},
        {"-2.675", "-2.68", "-2.68", "-2.67", "-2.68", "-2.67", "-2.68"},
        {"1.005", "1.00", "1.01", "1.00", "1.00", "1.01", "1.00"},
        {"-0.125", "-0.12", "-0.13", "-0.12", "-0.12", "-0.12", "-0.13"},
        {"0.1251", "0.13", "0.13", "0.12", "0.13", "0.13", "0.12"},
        {"0.1249", "0.12", "0.12", "0.12", "0.12", "0.13", "0.12"},
        {"7", "7", "7", "7", "7", "7", "7"},
        {"0.12", "0.12", "0.12", "0.12", "0.12", "0.12", "0.12"},
    };
    for (const Row& row : rows) {
        const std::pair<RoundingMode, const char*> expected[] = {
            {RoundingMode::HalfEven, row.halfEven}, {RoundingMode::HalfUp, row.halfUp},
            {RoundingMode::Truncate, row.truncate}, {RoundingMode::Abnt, row.abnt},
            {RoundingMode::Ceiling, row.ceiling},   {RoundingMode::Floor, row.floor},
        };
        for (const auto& [mode, want] : expected) {
            SCOPED_TRACE(std::string(row.value) + " " + modeName(mode));
            const Decimal r = D(row.value).round(2, mode);
            // Compared as text because == on Decimal ignores the scale and would let 1 pass for
            // 1.00.
            EXPECT_EQ(r.toString(), QString::fromLatin1(want));
        }
    }
}

// The tolerance counts in units of the last kept place, here 0.01. In 0.12500002 the excess over
// the half is 0.000002 of that unit, above the limit of 0.000001, so it raises; in 0.12500001 it
// is exactly 0.000001 and the even 0.12 stays. The cut to nine places comes first and works both
// ways: it removes noise above a tie and lifts 0.13499999999999 up to one.
TEST(DecimalRound, AbntToleranceAfterTheFive)
{
    // Kept digit even, first dropped digit 5: what follows the 5 raises only beyond 0.00001 of its unit.
    struct Row {
        const char* value;
        const char* expected;
    } rows[] = {
        {"0.1250001", "0.13"},        // 0.0001 of the 5's unit after it
        {"0.12500002", "0.13"},       // 0.00002: beyond the tolerance
        {"0.12500001", "0.12"},       // 0.00001: within it
        {"0.125000001", "0.12"},
        {"0.1250000000001", "0.12"},  // noise far down is rounded away first
        {"0.134999999", "0.13"},      // below the half stays below
        {"0.12499999999999", "0.12"}, // taken to nine places this is 0.125 exactly: even stays
        {"0.13499999999999", "0.14"}, // and odd goes up
        {"0.1350000001", "0.14"},
        {"-0.1250001", "-0.13"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(D(row.value).round(2, RoundingMode::Abnt).toString(), QString::fromLatin1(row.expected));
    }
    // Three places, as for weights.
    EXPECT_EQ(D("1.2345").round(3, RoundingMode::Abnt).toString(), "1.234");
    EXPECT_EQ(D("1.2355").round(3, RoundingMode::Abnt).toString(), "1.236");
}

TEST(DecimalRound, RoundsAsTheOrderRulesExpect)
{
    // A discount of 12.5 on 79.90 gives the net price round2(69.9125) = 69.91.
    const Decimal net = (D("79.90") - D("79.90") * D("12.5") / 100).round(2);
    // The discount is 9.9875, kept exact until the single rounding at the end, which drops a
    // quarter of 0.01.
    EXPECT_EQ(net.toString(), "69.91");
    // Two ties at four places: half a unit goes to the even 0, one and a half units to the even 2.
    EXPECT_EQ(D("0.00005").round(4).toString(), "0.0000");
    EXPECT_EQ(D("0.00015").round(4).toString(), "0.0002");
    EXPECT_EQ(D("9.995").round(2, RoundingMode::HalfUp).toString(), "10.00");
    EXPECT_THROW((void)D("1.5").round(-1), DecimalError);
}

// The last rows sit at the limits. The 29 places of 0.333...35 drop a 5 after an odd 3, so the
// result ends in 4; 1.000...05 spends one digit on its integer part, which leaves 27 places.
// "-0,00" loses its sign because an integer coefficient has no negative zero.
TEST(DecimalParse, AcceptedForms)
{
    struct Row {
        const char* text;
        // Zero becomes a null QChar, which leaves tryParse to judge the separator from the text.
        // "1.234" is listed both ways: 1.234 when left to judge, 1234 when the comma is named.
        char separator; // 0: either
        const char* expected;
    } rows[] = {
        {"1234,56", 0, "1234.56"},
        {"1234.56", 0, "1234.56"},
        {"-1.234,56", 0, "-1234.56"},
        {"1,234.56", 0, "1234.56"},
        {"1.234.567", 0, "1234567"},
        {"1.234", 0, "1.234"},
        {"1.234", ',', "1234"},
        {"1.234,5", ',', "1234.5"},
        {"  +12,50 ", 0, "12.50"},
        {"-0,00", 0, "0.00"},
        {",5", 0, "0.5"},
        {"5.", 0, "5"},
        {"1e3", 0, "1000"},
        {"2,5E-2", 0, "0.025"},
        {"-1.5e+2", 0, "-150"},
        {"0.0000000000000000000000000001", 0, "0.0000000000000000000000000001"},
        {"9999999999999999999999999999", 0, "9999999999999999999999999999"},
        {"0.33333333333333333333333333335", 0, "0.3333333333333333333333333334"}, // 29 places: half-even to 28
        {"1.00000000000000000000000000005", 0, "1.000000000000000000000000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const auto d = Decimal::tryParse(QString::fromLatin1(row.text), row.separator ? QChar(row.separator) : QChar());
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->toString(), QString::fromLatin1(row.expected));
    }
}

// Each text has to fail both ways: tryParse returns nothing and parse throws. Among them are
// groups of the wrong length ("12.34.5", "1,23,456.7"), a blank between digits and an exponent
// missing its digits or its number.
TEST(DecimalParse, RefusedForms)
{
    const char* rows[] = {"", "   ", "-", "abc", "1,2,3", "12.34.5", "1..2", "1.2.3,4", "1e", "e5", "1 000",
                          "1.234,5.6", "12a", "--1", "1,23,456.7", "0x10", "NaN"};
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Decimal::tryParse(QString::fromLatin1(text)).has_value());
        EXPECT_THROW((void)Decimal::parse(QString::fromLatin1(text)), DecimalError);
    }
    // With the point named, the comma can only group thousands, and "5" is not a group of three.
    // The next line mirrors this.
    EXPECT_FALSE(Decimal::tryParse(u"1,5", QLatin1Char('.')).has_value());
    EXPECT_FALSE(Decimal::tryParse(u"1.5", QLatin1Char(',')).has_value());
}

// The plain form ("-", digits, one ".") has a short path; it must give what the full reading gives,
// which a blank in front forces.
TEST(DecimalParse, PlainFormAsTheFullReading)
{
    struct Row {
        const char* text;
        std::int64_t coefficient;
        // A scale of -1 marks rows checked only for agreement between the readings; the 19 nines,
        // for one, do not fit the int64 column.
        int scale;
    } rows[] = {
        {"0", 0, 0},
        {"-0", 0, 0},
        {"0.00", 0, 2},
        {"-0.000", 0, 3},
        {"007.50", 750, 2},
        {".5", 5, 1},
        {"-.5", -5, 1},
        {"5.", 5, 0},
        {"12.3400", 123400, 4},
        {"-1234567.89", -123456789, 2},
        {"999999999999999999", 999999999999999999, 0},          // 18 digits: the short path's last
        {"9999999999999999999", 0, -1},                         // 19: the full reading's alone
        {"0.000000000000000001", 1, 18},
        {"12345678901234567.8901", 0, -1},
        {"0.1234567890123456789012345678", 0, -1},              // 28 places
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = QString::fromLatin1(row.text);
        const auto rapido = Decimal::tryParse(text);
        const auto dot = Decimal::tryParse(text, QLatin1Char('.'));
        const QString blank = QStringLiteral(" ") + text;
        const auto completo = Decimal::tryParse(blank);
        ASSERT_TRUE(rapido && dot && completo);
        // Coefficient and scale are compared separately, since == would let 1.50 pass for 1.5.
        EXPECT_TRUE(rapido->coefficient() == completo->coefficient());
        EXPECT_EQ(rapido->scale(), completo->scale());
        EXPECT_TRUE(dot->coefficient() == completo->coefficient());
        EXPECT_EQ(dot->scale(), completo->scale());
        if (row.scale >= 0) {
            EXPECT_TRUE(rapido->coefficient() == kiv::platform::Int128(row.coefficient));
            EXPECT_EQ(rapido->scale(), row.scale);
        }
    }
    // Near-plain forms the short path must leave to the full reading, which refuses them.
    for (const char* text : {"-", ".", "-.", "1..2", "1.2.3", "--1", "1-", "+-1", "1.5 x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Decimal::tryParse(QString::fromLatin1(text)).has_value());
    }
    // A plus sign lies outside the plain form yet is valid. With the comma named, texts that look
    // plain change meaning: "1.5" is refused and "1.234" is 1234.
    EXPECT_EQ(Decimal::tryParse(u"+1.5")->toString(), QStringLiteral("1.5"));
    EXPECT_FALSE(Decimal::tryParse(u"1.5", QLatin1Char(',')).has_value());
    EXPECT_EQ(Decimal::tryParse(u"1.234", QLatin1Char(','))->toString(), QStringLiteral("1234"));
}

// The limit counts the digits of the value, not the characters typed: 1e28 has 29 digits and
// fails, 1e27 has 28 and passes. The 42-digit text exceeds even a 128-bit integer, so it must be
// refused before the coefficient can overflow.
TEST(DecimalParse, TooManyIntegerDigitsOverflow)
{
    EXPECT_FALSE(Decimal::tryParse(u"10000000000000000000000000000").has_value()); // 29 digits
    EXPECT_FALSE(Decimal::tryParse(u"1e28").has_value());
    EXPECT_THROW((void)Decimal::parse(u"123456789012345678901234567890123456789012"), DecimalError);
    EXPECT_TRUE(Decimal::tryParse(u"1e27").has_value());
}

// This reader is stricter than tryParse: a leading blank, a plus sign, an exponent and a comma are
// refused. Closing zeros survive, as in -123.4500. The 31-place row drops 901 after its 28th
// place, more than half, so the last 8 becomes 9.
TEST(DecimalDatabase, NumericTextArrivesExactly)
{
    struct Row {
        const char* text;
        const char* expected;
    } rows[] = {
        {"-123.4500", "-123.4500"}, {"0", "0"},      {"0.00", "0.00"},
        {"12345678901234567890.12345678", "12345678901234567890.12345678"},
        {"-0.0000000001", "-0.0000000001"},
        {"0.1234567890123456789012345678901", "0.1234567890123456789012345679"}, // beyond 28 places
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(Decimal::fromDatabase(row.text, int(strlen(row.text))).toString(), QString::fromLatin1(row.expected));
    }
    for (const char* bad : {"NaN", "Infinity", "-Infinity", "1,5", " 1", "1e3", "", "+1", "12345678901234567890123456789"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)Decimal::fromDatabase(bad, int(strlen(bad))), DecimalError);
    }
    // Only the given length is read.
    EXPECT_EQ(Decimal::fromDatabase("12.5|junk", 4).toString(), "12.5");
}

// A sum takes the larger scale of its operands (1.50 + 2.5 is 4.00) and a product the total of
// both (-2.5 * 0.04 is -0.100), as long as the result fits.
TEST(DecimalArithmetic, ExactSumsAndProducts)
{
    EXPECT_EQ((D("0.1") + D("0.2")).toString(), "0.3");
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ((D("1.50") + D("2.5")).toString(), "4.00");
    EXPECT_EQ((D("1.005") - D("1.005")).toString(), "0.000");
    EXPECT_EQ((D("-2.5") * D("0.04")).toString(), "-0.100");
    EXPECT_EQ((D("999999999999.99") * D("1000000000000")).toString(), "999999999999990000000000.00");
    // Products with a fraction longer than 28 places are rounded half-even to fit.
    EXPECT_EQ((D("0.00000000000001") * D("0.000000000000015")).toString(), "0.0000000000000000000000000002");
    // Aligning a 28-digit integer with a fraction keeps 28 significant digits.
    EXPECT_EQ((D("1000000000000000000000000000") + D("0.5")).toString(), "1000000000000000000000000000");
    // No 29th digit is left for the 0.5, so it is a tie to round: the odd 1 goes up to 2, while
    // the 0 in the line above stays.
    EXPECT_EQ((D("1000000000000000000000000001") + D("0.5")).toString(), "1000000000000000000000000002");
}

// big is 28 nines, the largest value. A result of 10^28 or more needs a 29th digit and must raise.
// EXPECT_THROW accepts derived types, so a DecimalOverflowError satisfies these lines too.
TEST(DecimalArithmetic, OverflowRaises)
{
    const Decimal big = D("9999999999999999999999999999");
    EXPECT_THROW((void)(big + 1), DecimalError);
    EXPECT_THROW((void)(big * 10), DecimalError);
    EXPECT_THROW((void)(big * big), DecimalError);
    EXPECT_THROW((void)(-big - 1), DecimalError);
    EXPECT_THROW((void)(big / D("0.1")), DecimalError);
    EXPECT_THROW((void)Decimal::divide(big, D("0.5"), 2), DecimalError);
    // The value itself is in range, but its 26 integer digits and 2 places already fill all 28, so
    // a third place has no room.
    EXPECT_THROW((void)D("99999999999999999999999999.99").rescaled(3), DecimalError);
    // Evaluated from left to right, the value steps below the limit and returns to it; big + 1 - 1
    // would raise.
    EXPECT_NO_THROW((void)(big - 1 + 1));
}

// The quotient holds 28 significant digits, not 28 places: 10^27 / 3 has 27 digits before the
// point and so just one after it. An exact quotient is not filled up with zeros: 1 / 4 is 0.25.
TEST(DecimalArithmetic, Division)
{
    struct Row {
        const char* a;
        const char* b;
        const char* expected;
    } rows[] = {
        {"1", "3", "0.3333333333333333333333333333"},
        {"2", "3", "0.6666666666666666666666666667"},
        {"10.00", "2", "5.00"},
        {"1", "4", "0.25"},
        {"1", "8", "0.125"},
        {"-7", "2", "-3.5"},
        {"100", "0.25", "400"},
        {"1", "0.0000000000000000000000000003", "3333333333333333333333333333"},
        {"0", "5", "0"},
        {"1000000000000000000000000000", "3", "333333333333333333333333333.3"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_EQ((D(row.a) / D(row.b)).toString(), QString::fromLatin1(row.expected));
    }
    EXPECT_THROW((void)(D("1") / D("0.00")), DecimalError);
    EXPECT_THROW((void)Decimal::divide(D("1"), Decimal(), 2), DecimalError);

    // Division to a number of places, in each mode, without a second rounding.
    EXPECT_EQ(Decimal::divide(D("10"), D("3"), 2).toString(), "3.33");
    EXPECT_EQ(Decimal::divide(D("20"), D("3"), 2).toString(), "6.67");
    // 0.25 / 2 is 0.125, a tie at two places: HalfEven keeps 0.12, HalfUp gives 0.13, and Floor
    // takes the negative one down to -0.13.
    EXPECT_EQ(Decimal::divide(D("0.25"), D("2"), 2, RoundingMode::HalfEven).toString(), "0.12");
    EXPECT_EQ(Decimal::divide(D("0.25"), D("2"), 2, RoundingMode::HalfUp).toString(), "0.13");
    EXPECT_EQ(Decimal::divide(D("-0.25"), D("2"), 2, RoundingMode::Floor).toString(), "-0.13");
    EXPECT_EQ(Decimal::divide(D("1"), D("3"), 0, RoundingMode::Ceiling).toString(), "1");
    // A quotient beyond the half by more than the tolerance raises; an exact half stays even.
    EXPECT_EQ(Decimal::divide(D("0.250001"), D("2"), 2, RoundingMode::Abnt).toString(), "0.13");
    EXPECT_EQ(Decimal::divide(D("1"), D("8"), 2, RoundingMode::Abnt).toString(), "0.12");
    // A quotient with many more places than asked.
    EXPECT_EQ(Decimal::divide(D("0.0000000000000000000000000015"), D("1"), 27).toString(),
              "0.000000000000000000000000002");
    EXPECT_EQ(Decimal::divide(D("12345.6789"), D("0.001"), 0).toString(), "12345679");
}

TEST(DecimalCompare, NumericOrderWhateverTheScale)
{
    EXPECT_EQ(D("1.50"), D("1.5"));
    // QHash needs equal keys to hash alike; otherwise the entry stored below as 2.0 would be
    // missed when looked up as 2.
    EXPECT_EQ(qHash(D("1.50")), qHash(D("1.5")));
    EXPECT_EQ(qHash(D("0.000")), qHash(Decimal()));
    EXPECT_LT(D("-2"), D("-1.999"));
    EXPECT_LT(D("0.0000000000000000000000000001"), D("0.000000000000000000000000001"));
    // At a common scale of 28 places the left side would need 56 digits, more than 128 bits hold,
    // so comparing cannot rest on plain alignment.
    EXPECT_GT(D("9999999999999999999999999999"), D("0.9999999999999999999999999999"));
    EXPECT_TRUE(D("0.00") == 0);
    EXPECT_TRUE(Decimal(-5) < 0);
    QHash<Decimal, int> byValue;
    byValue.insert(D("2.0"), 1);
    EXPECT_EQ(byValue.value(D("2")), 1);
}

// Each literal goes out and back through plain text, through comma text and through the database
// reader. Closing zeros, the smallest fraction and a 28-digit integer are the places where a lost
// digit would show.
TEST(DecimalText, RoundTripsAndFixedText)
{
    for (const char* text : {"0", "-0.5", "1234.5600", "0.0000000000000000000000000001", "-9999999999999999999999999999",
                             "123456789012345678.9012345678"}) {
        SCOPED_TRACE(text);
        const Decimal d = D(text);
        EXPECT_EQ(d.toString(), QString::fromLatin1(text));
        EXPECT_EQ(Decimal::parse(d.toString(QLatin1Char(',')), QLatin1Char(',')).toString(), d.toString());
        EXPECT_EQ(Decimal::fromDatabase(d.toString().toLatin1().constData(), int(d.toString().size())).toString(), d.toString());
    }
    EXPECT_EQ(D("2.675").toFixed(2), "2.68");
    EXPECT_EQ(D("2.675").toFixed(2, QLatin1Char(','), RoundingMode::HalfEven), "2,68");
    EXPECT_EQ(D("2.5").toFixed(3, QLatin1Char(',')), "2,500");
    // The sign is judged after rounding: -0.004 becomes 0.00 without a minus.
    EXPECT_EQ(D("-0.004").toFixed(2), "0.00");
    EXPECT_EQ(D("1.2300").normalized().toString(), "1.23");
    EXPECT_EQ(D("0.000").normalized().toString(), "0");
    // Only zeros may be dropped: 1.2300 fits two places, while 1.235 would lose its 5 and raises.
    EXPECT_EQ(D("1.2300").rescaled(2).toString(), "1.23");
    EXPECT_THROW((void)D("1.235").rescaled(2), DecimalError);
}

TEST(DecimalConversions, IntegersAndDoubles)
{
    EXPECT_EQ(D("42.00").toInt64(), 42);
    EXPECT_THROW((void)D("42.50").toInt64(), DecimalError);
    // Truncation goes towards zero, where Floor would give -43.
    EXPECT_EQ(D("-42.99").truncToInt64(), -42);
    // 2^63 is one past the largest int64, yet -2^63 is the smallest and has to pass, so the two
    // signs have different limits.
    EXPECT_THROW((void)D("9223372036854775808").toInt64(), DecimalError);
    EXPECT_EQ(D("-9223372036854775808").toInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Decimal(std::int64_t(-1234567890123)).toString(), "-1234567890123");

    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), "2.68"); // shortest text "2.675", then half up
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(1.0 / 3.0).toString(), "0.333333333333333");
    EXPECT_EQ(Decimal::fromDouble(1e20).toString(), "100000000000000000000");
    EXPECT_THROW((void)Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()), DecimalError);
    EXPECT_THROW((void)Decimal::fromDouble(1e30), DecimalError);
    EXPECT_DOUBLE_EQ(D("1234.5678").toDouble(), 1234.5678);
    EXPECT_DOUBLE_EQ(D("-0.1").toDouble(), -0.1);
}

// The section is chosen by the rounded value: 0.001 shows as "nada" because two places make it
// zero. Under "0.00;;zero" the empty negative section falls back to the first, and -7 keeps its
// minus; a section of its own, as in "(12,30)", shows none. Literals between digit places stay put
// while the digits fill from the right, so 1234567 with "00000-000" gives "01234-567".
TEST(DecimalFormat, DisplayPatterns)
{
    struct Row {
        const char* value;
        const char* pattern;
        const char* expected;
    } rows[] = {
        {"1234567.891", "#,##0.00", "1.234.567,89"},
        {"0.5", "#,##0.00", "0,50"},
        {"-1234.5", "#,##0.00", "-1.234,50"},
        {"12.5", "##0.00 %", "12,50 %"},
        {"1234.5", "R$ #,##0.00", "R$ 1.234,50"},
        {"-5", "R$ #,##0.00", "-R$ 5,00"},
        {"2.5", "0.000", "2,500"},
        {"1234.5", "#,##0.###", "1.234,5"},
        {"1234", "#,##0.###", "1.234"},
        {"1234.56789", "#,##0.###", "1.234,568"},
        {"9876.5", ",0.000", "9.876,500"},
        {"2.5", ",0.00", "2,50"},
        {"1234567", ",0", "1.234.567"},
        {"-12.3", "#,##0.00;(#,##0.00)", "(12,30)"},
        {"0", "#,##0.00;-#,##0.00;Zero", "Zero"},
        {"0.001", "0.00;-0.00;\"nada\"", "nada"},
        {"-0.001", "0.00", "0,00"},
        {"-7", "0.00;;zero", "-7,00"},
        {"12345678", "00000-000", "12345-678"},
        {"1234567", "00000-000", "01234-567"},
        {"20240131", "0000-00-00", "2024-01-31"},
        {"0.05", "0.00##", "0,05"},
        {"0.05125", "0.00##", "0,0513"},
        {"0.5", "#.##", ",5"},
        {"0", "#", ""},
        {"5", "000", "005"},
        {"123456", "#0", "123456"},
        {"2.675", "0.00", "2,68"},
        {"1234.5", "'Total: '#,##0.00", "Total: 1.234,50"},
        {"1234", "#,#0 %", "1.234 %"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.value) + " with " + row.pattern);
        EXPECT_EQ(D(row.value).format(QString::fromLatin1(row.pattern)), QString::fromLatin1(row.expected));
    }
    // An empty pattern gives plain text with a comma, no grouping and no closing zero.
    EXPECT_EQ(D("1234.50").format(u""), "1234,5");
    // A value with all 28 digits in its integer part still shows its places.
    EXPECT_EQ(D("9999999999999999999999999999").format(u"#,##0.00"), "9.999.999.999.999.999.999.999.999.999,00");
    // The two added zeros make 30 digits, more than a Decimal holds, so they can exist only in the
    // text.
    EXPECT_EQ(D("-9999999999999999999999999999").toFixed(2), "-9999999999999999999999999999.00");
    EXPECT_THROW((void)D("1").format(u"0.00E+00"), DecimalError);
}

TEST(DecimalFormat, FormattedTextParsesBack)
{
    for (const char* text : {"0.01", "-1234567.89", "999999999.99", "1000"}) {
        SCOPED_TRACE(text);
        const Decimal d = D(text);
        // Compared by value, since "1000" comes back from "1.000,00" with two places. The texts
        // above have at most two places; a third would be rounded away by the pattern and the trip
        // back would fail.
        EXPECT_EQ(Decimal::parse(d.format(u"#,##0.00"), QLatin1Char(',')), d);
    }
}

} // namespace
