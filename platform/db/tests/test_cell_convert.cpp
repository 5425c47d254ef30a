// The server's number, date and time texts as values: the usual forms, the edges and what is refused.
#include "platform/db/CellConvert.h"
#include "platform/decimal/Decimal.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstring>

using namespace kiv::platform::db::detail;
using kiv::platform::Decimal;

namespace {

// The parsers take a pointer and a length, so the helpers measure the literal; a refused text
// comes back as an invalid date or time.
QDate date(const char* text) { return parseIsoDate(text, static_cast<int>(std::strlen(text))); }
QTime time(const char* text) { return parseIsoTime(text, static_cast<int>(std::strlen(text))); }

TEST(CellConvert, DatesAndTheirEdges)
{
    // An empty QDate marks a text that must be refused. 2000 is a leap year because 400 divides
    // it, while 1900 is not. A time after the day is ignored, but a one-digit month, another
    // separator or year 0 is refused.
    const struct {
        const char* text;
        QDate expected;
    } cases[] = {
        {"2024-02-29", QDate(2024, 2, 29)}, {"2000-02-29", QDate(2000, 2, 29)}, {"0001-01-01", QDate(1, 1, 1)},
        {"9999-12-31", QDate(9999, 12, 31)}, {"2026-12-29 10:00:00", QDate(2026, 12, 29)},
        {"1900-02-29", QDate()}, {"2023-02-29", QDate()}, {"2024-04-31", QDate()}, {"2024-13-01", QDate()},
        {"2024-00-10", QDate()}, {"2024-01-00", QDate()}, {"0000-01-01", QDate()}, {"2024-1-01", QDate()},
        {"2024/01/01", QDate()}, {"20x4-01-01", QDate()}, {"2024-01-0", QDate()}, {"", QDate()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(date(c.text), c.expected);
    }
    // every day of two centuries and of the first and last years agrees with the calendar's own reckoning
    const auto sweep = [](QDate from, QDate to) {
        // ASSERT_EQ leaves only this lambda, so a mismatch ends its own range at the first bad day
        // and the later ranges still run.
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            const QByteArray text = day.toString(Qt::ISODate).toLatin1();
            ASSERT_EQ(date(text.constData()), day) << text.constData();
        }
    };
    // Takes in 1900 and 2100, which have no 29 February, and 2000, which has one.
    sweep(QDate(1899, 12, 1), QDate(2101, 1, 31));
    sweep(QDate(1, 1, 1), QDate(3, 12, 31));
    // Crosses 29 February 1600, the other kind of century year, outside the long range.
    sweep(QDate(1599, 12, 1), QDate(1600, 3, 31));
    sweep(QDate(9997, 1, 1), QDate(9999, 12, 31));
}

TEST(CellConvert, TimesAndTheirEdges)
{
    // Digits past the millisecond are cut, not rounded: .789654 gives 789, while .5 gives 500.
    // QTime cannot hold 24:00:00, so it becomes the last millisecond of the day. An offset is
    // skipped without shifting the time, and seconds are required.
    const struct {
        const char* text;
        QTime expected;
    } cases[] = {
        {"00:00:00", QTime(0, 0)}, {"23:59:59", QTime(23, 59, 59)}, {"14:05:06.789", QTime(14, 5, 6, 789)},
        {"14:05:06.789654", QTime(14, 5, 6, 789)}, {"14:05:06.5", QTime(14, 5, 6, 500)},
        {"24:00:00", QTime(23, 59, 59, 999)}, {"08:30:00-03", QTime(8, 30)},
        {"25:00:00", QTime()}, {"12:60:00", QTime()}, {"12:00:60", QTime()}, {"1a:00:00", QTime()},
        {"12-00-00", QTime()}, {"12:00", QTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QTime t = time(c.text);
        EXPECT_EQ(t.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(t, c.expected);
        }
    }
}

TEST(CellConvert, TimestampsWithAndWithoutOffset)
{
    // A text without an offset is read as local time. One with an offset is an instant turned into
    // local time: 14:05:06-03:00 is 17:05:06 UTC. The expected values go through toLocalTime()
    // too, so the table holds in whatever zone the machine runs. Keep the order of the rows, as
    // some test a day against the one read just before.
    const struct {
        const char* text;
        QDateTime expected;
    } cases[] = {
        {"2024-03-10 14:05:06.789", QDateTime(QDate(2024, 3, 10), QTime(14, 5, 6, 789))},
        {"2024-03-10 14:05:06+00", QDateTime(QDate(2024, 3, 10), QTime(14, 5, 6), Qt::UTC).toLocalTime()},
        {"2024-03-10 14:05:06-03:00", QDateTime(QDate(2024, 3, 10), QTime(14, 5, 6), QTimeZone(-3 * 3600)).toLocalTime()},
        {"2024-03-10", QDateTime(QDate(2024, 3, 10), QTime(0, 0))},
        {"2024-02-30 10:00:00", QDateTime()},
        // a day read again, a day that differs in its last digit, then a refused day twice and a valid one
        {"2024-03-10 23:59:59", QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59))},
        {"2024-03-11 00:00:00", QDateTime(QDate(2024, 3, 11), QTime(0, 0))},
        {"2024-03-10 08:00:00", QDateTime(QDate(2024, 3, 10), QTime(8, 0))},
        {"2023-02-29 01:00:00", QDateTime()},
        {"2023-02-29 02:00:00", QDateTime()},
        {"2024-02-29 02:00:00", QDateTime(QDate(2024, 2, 29), QTime(2, 0))},
        {"2024-12-29 02:00:00", QDateTime(QDate(2024, 12, 29), QTime(2, 0))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime v = parseIsoTimestamp(c.text, static_cast<int>(std::strlen(c.text)));
        EXPECT_EQ(v.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(v, c.expected);
            // QDateTime equality compares instants, so 17:05:06 UTC would equal 14:05:06-03:00.
            // Comparing the clock time as well shows that the result is really in local time.
            EXPECT_EQ(v.time(), c.expected.time());
        }
    }
}

// The quick reads of whole numbers and plain decimals take what they can and refuse the rest, which the
// general reads then handle: where both read a text, they agree.
TEST(CellConvert, PlainNumbersAgreeWithTheGeneralReads)
{
    // The long numbers sit around the quick reads' limit: 18 digits are taken, 19 are left to the
    // general read although they still fit a qint64. The 23-digit one fits neither.
    const char* const texts[] = {
        "0", "7", "-7", "123456789012345678", "-123456789012345678", "1234567890123456789", "990.99", "-0.5",
        ".5", "5.", "12345678901234.5678", "1234567890123456789.5", "00012", "", "-", ".", "1.2.3", "12a", "1e5",
        "+5", " 5", "NaN", "99999999999999999999999",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const int length = static_cast<int>(std::strlen(text));
        qint64 quick = 0;
        qint64 general = 0;
        const bool generalRead = parseInt64(text, length, general);
        // The demand goes one way: what the quick read takes, the general one must take with the
        // same value. A quick refusal asks nothing of the general read.
        if (parseDigits(text, quick)) {
            EXPECT_TRUE(generalRead);
            EXPECT_EQ(quick, general);
        }
        qint64 coefficient = 0;
        int places = 0;
        const auto exact = Decimal::tryFromDatabase(text, length);
        // The quick read gives a whole coefficient and a count of decimal places, so 990.99 is
        // 99099 with 2 places. The places are compared with the general read's scale as well as
        // the value.
        if (parsePlainDecimal(text, coefficient, places)) {
            ASSERT_TRUE(exact.has_value());
            EXPECT_EQ(Decimal::fromParts(coefficient, places), *exact);
            EXPECT_EQ(places, exact->scale());
        }
    }
    // The loop above would pass even if the quick reads refused every text, so these fixed cases
    // pin what they must take and what they must refuse.
    qint64 v = 0;
    int places = 0;
    EXPECT_TRUE(parseDigits("-123456789012345678", v));
    EXPECT_EQ(v, -123456789012345678LL);
    for (const char* refused : {"", "-", "1234567890123456789", "12a", "1.5", " 5"})
        EXPECT_FALSE(parseDigits(refused, v)) << refused;
    // The sign goes into the coefficient: -990.99 is -99099 with 2 places.
    EXPECT_TRUE(parsePlainDecimal("-990.99", v, places));
    EXPECT_EQ(v, -99099);
    EXPECT_EQ(places, 2);
    // A lone sign or point has no digits, and exponents and NaN are left to the general read.
    for (const char* refused : {"", "-", ".", "1.2.3", "1e5", "1234567890123456789.5", "NaN"})
        EXPECT_FALSE(parsePlainDecimal(refused, v, places)) << refused;
}

} // namespace
