/*
 * Converts single cell values between the database's text form, typed QVariants and the text users
 * read and write. Text from the server enters through textToVariant, which picks a parser by
 * FieldType; the number and date parsers try a cheap path first and leave unusual input to the
 * library. Values already in memory go through coerce, which hands strings to stringToVariant,
 * while typedToVariant reads typed numbers with ShopNumber's rules and variantToString writes
 * values for display. The date and time parsers answer bad text with an invalid value, whereas the
 * user side throws ConversionError. Timestamp parsing keeps two thread_local caches, so it needs
 * no locking.
 */
#include "platform/db/CellConvert.h"

#include "platform/db/DbError.h"
#include "platform/decimal/ShopNumber.h"

#include <QLocale>
#include <QTimeZone>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>

namespace kiv::platform::db::detail {

namespace {

// Reads exactly n characters, so the caller must have checked that they exist. ok is cleared on a
// non-digit but never set to true, which lets one flag cover several calls.
int digits(const char* p, int n, bool& ok)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// Two digits at p, or -1.
int twoDigits(const char* p)
{
    // Unsigned subtraction turns a character below '0' into a huge number, so the single test
    // "greater than 9" rejects characters on both sides of the digits.
    const unsigned a = unsigned(p[0]) - unsigned('0');
    const unsigned b = unsigned(p[1]) - unsigned('0');
    return a > 9 || b > 9 ? -1 : static_cast<int>(a * 10 + b);
}

ConversionError notValid(const QString& text, const char* what)
{
    return ConversionError(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

// Converts a Decimal to an integer without losing anything: the truncated value is turned back
// into a Decimal and must equal the original. 12.5 truncates to 12, which differs, so it throws.
qint64 wholeOrThrow(const Decimal& d)
{
    try {
        const qint64 v = d.truncToInt64();
        if (Decimal(static_cast<std::int64_t>(v)) != d)
            throw notValid(d.toString(), "integer value");
        return v;
    } catch (const DecimalError&) {
        // A value that truncToInt64 refuses is reported with the same message as a fraction, so
        // callers meet one kind of error.
        throw notValid(d.toString(), "integer value");
    }
}

} // namespace

// Returns true when the whole text is one integer. out is written even when the result is false:
// "12a" leaves 12, while empty text or a number beyond 64 bits leaves 0.
bool parseInt64(const char* data, int length, qint64& out)
{
    // up to 18 digits cannot overflow: the digits summed in place
    const bool negative = length > 0 && data[0] == '-';
    const int start = negative ? 1 : 0;
    // The largest 18-digit number, 999999999999999999, is below the 64-bit limit of about 9.22e18,
    // so the loop needs no overflow test. A lone "-" fails this condition and goes to from_chars.
    if (length > start && length - start <= 18) {
        qint64 acc = 0;
        int i = start;
        for (; i < length; ++i) {
            const unsigned d = unsigned(data[i]) - unsigned('0');
            if (d > 9)
                break;
            acc = acc * 10 + d;
        }
        // Stopping early means a non-digit was met; acc is then dropped and from_chars reads the
        // text again from the start.
        if (i == length) {
            out = negative ? -acc : acc;
            return true;
        }
    }
    // v must start at 0 because from_chars leaves it untouched when it finds no number or the
    // number is out of range.
    long long v = 0;
    auto [p, ec] = std::from_chars(data, data + length, v);
    out = v;
    return ec == std::errc() && p == data + length;
}

namespace {

// Plain decimal text ("-12.5", "0.001", "3e+20") whose digits fit 2^53 and whose power of ten is exact in a
// double: one multiplication or division, so correctly rounded like the library's parse.
bool fastDouble(const char* p, const char* end, double& out)
{
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool any = false;
    // any is set in the loop's increment, which continue still runs, so a plain "0" counts as
    // having digits although its zeros are skipped.
    for (; p < end && *p >= '0' && *p <= '9'; ++p, any = true) {
        if (mantissa == 0 && *p == '0')
            continue;
        // Leading zeros are not counted. Fifteen digits reach at most 999999999999999, well below
        // 2^53, so the mantissa converts to double exactly.
        if (++digits > 15)
            return false;
        mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    }
    if (p < end && *p == '.') {
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, any = true) {
            // The exponent drops before the zero test because skipped zeros still shift the value:
            // "0.001" ends with mantissa 1 and exponent -3.
            --exponent;
            if (mantissa == 0 && *p == '0')
                continue;
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
        }
    }
    if (!any)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negExp = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        int e = 0;
        bool expDigits = false;
        // The cap of 400 stops the loop long before e could overflow an int; exponents that large
        // are left to the library.
        for (; p < end && *p >= '0' && *p <= '9'; ++p, expDigits = true)
            if ((e = e * 10 + (*p - '0')) > 400)
                return false;
        if (!expDigits)
            return false;
        exponent += negExp ? -e : e;
    }
    // Leftover characters send the text to the general parser. The range test also keeps the index
    // inside kPow10, whose entries run from 0 to 22.
    if (p != end || exponent < -22 || exponent > 22)
        return false;
    double v = double(mantissa);
    // Negative powers divide because 1e-1 has no exact double while 1e1 has. "-12.5" gives
    // mantissa 125 and exponent -1, so 125 / 10 = 12.5, and the sign is applied last.
    v = exponent < 0 ? v / kPow10[-exponent] : v * kPow10[exponent];
    out = negative ? -v : v;
    return true;
}

} // namespace

// Has no way to report failure: text that from_chars rejects and that is not one of the three
// names below yields 0, and characters after a valid number are ignored.
double parseDouble(const char* data, int length)
{
    double v = 0;
    if (fastDouble(data, data + length, v))
        return v;
    auto [p, ec] = std::from_chars(data, data + length, v);
    if (ec != std::errc()) {
        const QByteArray t(data, length);
        if (t == "NaN")
            return std::nan("");
        if (t == "Infinity")
            return HUGE_VAL;
        if (t == "-Infinity")
            return -HUGE_VAL;
    }
    return v;
}

QDate parseIsoDate(const char* data, int length)
{
    // YYYY-MM-DD (years of more digits and "BC" are not used by the system)
    if (length < 10 || data[4] != '-' || data[7] != '-')
        return {};
    // The year is read as two pairs so that the century is at hand for the leap year and Julian
    // day sums below: 2024 gives century 20 and year 24.
    const int century = twoDigits(data);
    const int year = twoDigits(data + 2);
    const int m = twoDigits(data + 5);
    const int d = twoDigits(data + 8);
    // twoDigits answers -1 for a bad pair, and a negative operand makes the combined OR negative,
    // so one comparison checks the four fields.
    if ((century | year | m | d) < 0)
        return {};
    const int y = century * 100 + year;
    if (y < 1 || m < 1 || m > 12 || d < 1)
        return {};
    static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Days before each month in a common year; the leap day is added separately for months after
    // February.
    static constexpr int kAntes[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // a year ending in 00 is a leap year only when its century divides by four
    const bool bissexto = (year & 3) == 0 && (year != 0 || (century & 3) == 0);
    if (d > kDias[m - 1] + (m == 2 && bissexto ? 1 : 0))
        return {};
    // The Julian day of a Gregorian date (years 1 to 9999 here) from the days of the years before it,
    // their centuries read off the text: no division.
    const qint64 antes = y - 1;
    // In a year ending in 00 the century has not yet been completed by the years before it: for
    // 2000, y - 1 is 1999, which holds 19 full centuries, not 20.
    const qint64 seculos = year == 0 ? century - 1 : century;   // (y - 1) / 100
    // 1721426 is the Julian day of 0001-01-01. For 2024-03-01 antes is 2023: 1721426 + 738395 +
    // 505 - 20 + 5 + 59 + 1 + 0 = 2460371.
    return QDate::fromJulianDay(1721426 + 365 * antes + (antes >> 2) - seculos + (seculos >> 2) + kAntes[m - 1]
                                + (m > 2 && bissexto ? 1 : 0) + d - 1);
}

// Expects HH:MM:SS with an optional fraction and ignores what follows, which lets
// parseIsoTimestamp pass text that still carries a UTC offset.
QTime parseIsoTime(const char* data, int length)
{
    if (length < 8 || data[2] != ':' || data[5] != ':')
        return {};
    const int h = twoDigits(data);
    const int mi = twoDigits(data + 3);
    const int s = twoDigits(data + 6);
    int ms = 0;
    if (length > 9 && data[8] == '.') {
        int i = 9;
        int scale = 100;
        while (i < length && data[i] >= '0' && data[i] <= '9') {
            // scale goes 100, 10, 1 and then 0, so digits past the third add nothing: ".5" gives
            // 500 ms and ".123456" is cut to 123 ms, not rounded.
            ms += (data[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
    }
    if ((h | mi | s) < 0)
        return {};
    // QTime has no hour 24, so an end-of-day 24:00:00 becomes the last millisecond it can hold.
    // This has to come before the general constructor, which would return an invalid time.
    if (h == 24)
        return QTime(23, 59, 59, 999);
    // a valid time without the checks of the general constructor; the rest as it has them
    if (h < 24 && mi < 60 && s < 60 && ms < 1000)
        return QTime::fromMSecsSinceStartOfDay(((h * 60 + mi) * 60 + s) * 1000 + ms);
    return QTime(h, mi, s, ms);
}

namespace {

constexpr qint64 kJulianDayOfEpoch = 2440588;   // 1970-01-01
constexpr qint64 kMsecsPerDay = 86400000;

// The UTC offset of a local day whose offset does not change, or none (a change that day, or a midnight
// Qt moves). Reading a local wall time is a system call per value; the offset of a day is read once and
// the values of the day are built from it (the same date, time and instant). A change of zone (tzset)
// starts the days afresh.
std::optional<int> offsetDoDia(const QDate& date)
{
    // One remembered day. jd, zona and oeste together form the key; offset is meaningful only
    // while fixo is true.
    struct Dia {
        qint64 jd = 0;
        const void* zona = nullptr;
        long oeste = 0;
        int offset = 0;
        bool fixo = false;
    };
    static thread_local std::array<Dia, 1024> dias {};
    const qint64 jd = date.toJulianDay();
    const void* zona = tzname[0];
    // The slot is the low ten bits of the Julian day, so the array size must stay a power of two.
    // Days 1024 apart share a slot and replace each other, which the jd comparison detects;
    // 2460371 goes to slot 723.
    Dia& d = dias[static_cast<size_t>(jd) & (dias.size() - 1)];
    if (d.jd != jd || d.zona != zona || d.oeste != ::timezone) {
        const QDateTime inicio(date, QTime(0, 0));
        const QDateTime fim(date, QTime(23, 59, 59, 999));
        // The day counts as fixed when midnight exists and both ends have the same offset. A clock
        // change that skips midnight shows up as a start time other than 00:00.
        d.fixo = inicio.isValid() && fim.isValid() && inicio.time() == QTime(0, 0)
              && inicio.offsetFromUtc() == fim.offsetFromUtc();
        d.offset = inicio.offsetFromUtc();
        // tzset ran for these: the zone names and offset now are the zone's
        d.jd = jd;
        d.zona = tzname[0];
        d.oeste = ::timezone;
    }
    // An empty result is remembered as well, so a day with a change costs its two local time
    // lookups once per stay in the slot.
    return d.fixo ? std::optional<int>(d.offset) : std::nullopt;
}

} // namespace

namespace {

// The date of a timestamp's text, remembered from the last one read on this thread: the rows of a listing
// mostly share their day.
QDate dateOfTimestamp(const char* data, int length)
{
    // The copies below read ten bytes, so shorter text must not reach them; parseIsoDate answers
    // it with an invalid date.
    if (length < 10)
        return parseIsoDate(data, length);
    struct Last {
        std::uint64_t head = 0;   // the first eight bytes; zero matches no text
        std::uint16_t tail = 0;
        QDate date;
    };
    static thread_local Last last;
    std::uint64_t head = 0;
    std::uint16_t tail = 0;
    // Eight bytes plus two cover exactly the YYYY-MM-DD part, the only characters parseIsoDate
    // looks at, so equal keys mean equal dates. memcpy is used because data may not be aligned for
    // wider reads.
    std::memcpy(&head, data, sizeof head);
    std::memcpy(&tail, data + 8, sizeof tail);
    // An invalid date is remembered like a valid one, so repeated bad text gives the same invalid
    // answer without another parse.
    if (head != last.head || tail != last.tail) {
        last.date = parseIsoDate(data, length);
        last.head = head;
        last.tail = tail;
    }
    return last.date;
}

} // namespace

// Returns an invalid QDateTime when the date cannot be read. Text with a UTC offset is converted
// to local time; text without one is taken as local wall time already.
QDateTime parseIsoTimestamp(const char* data, int length)
{
    const QDate date = dateOfTimestamp(data, length);
    if (!date.isValid())
        return {};
    // The time starts at position 11, after the ten characters of the date and one separator. With
    // nothing there, the value is midnight of that day.
    if (length <= 11)
        return QDateTime(date, QTime(0, 0));
    const char* t = data + 11;
    const int tl = length - 11;
    const QTime time = parseIsoTime(t, tl);
    // offset "+03", "-03:00", "+05:30:00" after the time (timestamptz)
    int i = 8;
    // Starts just past HH:MM:SS and skips the fraction: in "14:30:00.25-03" it stops at index 11,
    // on the minus sign.
    while (i < tl && (t[i] == '.' || (t[i] >= '0' && t[i] <= '9')))
        ++i;
    if (i < tl && (t[i] == '+' || t[i] == '-')) {
        const int sign = t[i] == '-' ? -1 : 1;
        bool ok = true;
        // For "-03:30" the hours give 10800 and the minutes add 1800, so the zone below is built
        // with -12600 seconds.
        int secs = digits(t + i + 1, 2, ok) * 3600;
        if (i + 5 < tl + 1 && i + 3 < tl && t[i + 3] == ':')
            secs += digits(t + i + 4, 2, ok) * 60;
        const QDateTime utcish(date, time, QTimeZone(sign * secs));
        return utcish.toLocalTime();
    }
    // Local time minus the offset gives the UTC instant: 2024-03-01 12:00 at offset -10800 is
    // 19783 days plus 43200000 ms plus 10800000 ms, or 1709305200000. Values built here carry a
    // fixed offset, while those from the last return carry the local time spec.
    if (time.isValid()) {
        // from the instant: a third of the time of building it from the date and time
        if (const auto offset = offsetDoDia(date))
            return QDateTime::fromMSecsSinceEpoch((date.toJulianDay() - kJulianDayOfEpoch) * kMsecsPerDay
                                                      + time.msecsSinceStartOfDay() - qint64(*offset) * 1000,
                                                  Qt::OffsetFromUTC, *offset);
    }
    // Reached on days whose offset is not constant, where Qt must resolve the wall time itself,
    // and for an unreadable time, which QDateTime replaces with midnight.
    return QDateTime(date, time);
}

// Decodes the hex form, so "\x4869" becomes the two bytes "Hi"; text without the prefix is kept
// byte for byte. The raw view into data lasts only until fromHex has built its own array.
QByteArray parseBytea(const char* data, int length)
{
    if (length >= 2 && data[0] == '\\' && data[1] == 'x')
        return QByteArray::fromHex(QByteArray::fromRawData(data + 2, length - 2));
    return QByteArray(data, length);
}

// typedToVariant depends on this list: its default branch treats a number type other than Decimal
// and Float as an integer, so a new non-integer type added here needs its own case there.
bool isNumberType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::LargeInt:
    case FieldType::Float: case FieldType::Decimal:
        return true;
    default:
        return false;
    }
}

// Works on the server's text form, which is not the form users type: a boolean is true when it
// starts with 't', and dates are year first. SQL NULL has no representation here, so the caller
// has to deal with it beforehand.
QVariant textToVariant(FieldType type, const char* data, int length)
{
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer: {
        qint64 v = 0;
        (void)parseInt64(data, length, v);
        return QVariant(static_cast<int>(v));
    }
    case FieldType::LargeInt: {
        qint64 v = 0;
        (void)parseInt64(data, length, v);
        return QVariant(static_cast<qlonglong>(v));
    }
    case FieldType::Boolean: return QVariant(length > 0 && data[0] == 't');
    case FieldType::Float: return QVariant(parseDouble(data, length));
    case FieldType::Decimal: return QVariant::fromValue(Decimal::fromDatabase(data, length));
    case FieldType::Date: return QVariant(parseIsoDate(data, length));
    case FieldType::Time: return QVariant(parseIsoTime(data, length));
    case FieldType::DateTime: return QVariant(parseIsoTimestamp(data, length));
    case FieldType::Blob: return QVariant(parseBytea(data, length));
    default: return QVariant(QString::fromUtf8(data, length));
    }
}

Decimal toDecimal(const QVariant& value)
{
    // Decimal is a custom type whose id is known only at run time, so it is compared here instead
    // of being a case of the switch.
    const int id = value.metaType().id();
    if (id == qMetaTypeId<Decimal>())
        return value.value<Decimal>();
    switch (id) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::UInt:
        return Decimal(value.toInt());
    case QMetaType::LongLong: case QMetaType::Long: case QMetaType::ULongLong: case QMetaType::ULong:
        return Decimal(static_cast<std::int64_t>(value.toLongLong()));
    case QMetaType::Double: case QMetaType::Float:
        return Decimal::fromDouble(value.toDouble());
    case QMetaType::Bool:
        return Decimal(value.toBool() ? 1 : 0);
    default: {
        // A comma in the text makes it the decimal separator, so "12,5" reads as twelve and a
        // half; otherwise a null QChar is passed to tryParse.
        const QString text = value.toString().trimmed();
        if (auto d = Decimal::tryParse(text, text.contains(u',') ? QChar(u',') : QChar()))
            return *d;
        throw notValid(text, "number");
    }
    }
}

// Brings a value to the type its field expects. Null input gives an empty QVariant for every field
// type, and a value that does not fit throws ConversionError.
QVariant coerce(FieldType type, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    // Strings are parsed by the rules for user text, not the server's format. The three text-like
    // types are left out because for them the string is already the value.
    if (id == QMetaType::QString && type != FieldType::String && type != FieldType::Memo
        && type != FieldType::Unknown)
        return stringToVariant(type, value.toString());
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer: {
        if (id == qMetaTypeId<Decimal>()) {
            const Decimal d = value.value<Decimal>();
            const qint64 v = wholeOrThrow(d);
            // The check runs on the 64-bit value before narrowing; after the cast to int an
            // overflow could no longer be seen.
            if (v < INT_MIN || v > INT_MAX)
                throw notValid(d.toString(), "integer value");
            return QVariant(static_cast<int>(v));
        }
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (!ok || v < INT_MIN || v > INT_MAX)
            throw notValid(value.toString(), "integer value");
        return QVariant(static_cast<int>(v));
    }
    case FieldType::LargeInt: {
        if (id == qMetaTypeId<Decimal>())
            return QVariant(static_cast<qlonglong>(wholeOrThrow(value.value<Decimal>())));
        bool ok = false;
        const qlonglong v = value.toLongLong(&ok);
        if (!ok)
            throw notValid(value.toString(), "integer value");
        return QVariant(v);
    }
    case FieldType::Float: {
        if (id == qMetaTypeId<Decimal>())
            return QVariant(value.value<Decimal>().toDouble());
        bool ok = false;
        const double v = value.toDouble(&ok);
        if (!ok)
            throw notValid(value.toString(), "floating point value");
        return QVariant(v);
    }
    case FieldType::Decimal: return QVariant::fromValue(toDecimal(value));
    case FieldType::Boolean: return QVariant(value.toBool());
    case FieldType::Date:
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().date());
        if (id != QMetaType::QDate)
            throw notValid(value.toString(), "date");
        // An invalid date is turned into an empty QVariant, so it is treated as null from here on.
        return value.toDate().isValid() ? value : QVariant();
    case FieldType::DateTime:
        if (id == QMetaType::QDate)
            return value.toDate().isValid() ? QVariant(QDateTime(value.toDate(), QTime(0, 0))) : QVariant();
        if (id != QMetaType::QDateTime)
            throw notValid(value.toString(), "date and time");
        return value.toDateTime().isValid() ? value : QVariant();
    case FieldType::Time:
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().time());
        if (id != QMetaType::QTime)
            throw notValid(value.toString(), "time");
        return value;
    case FieldType::Blob: return QVariant(value.toByteArray());
    case FieldType::String:
    case FieldType::Memo:
        // These types go through variantToString so that stored text matches what users see, with
        // a decimal comma, day-first dates and "True" or "False". Other types keep the text
        // QVariant gives them.
        if (id == qMetaTypeId<Decimal>() || id == QMetaType::QDate || id == QMetaType::QDateTime
            || id == QMetaType::Double || id == QMetaType::Bool)
            return QVariant(variantToString(FieldType::Unknown, value));
        return QVariant(value.toString());
    case FieldType::Unknown: return value;
    }
    return value;
}

// The value's own type decides the format. Dates, date-times and booleans written here can be read
// back by stringToVariant, though milliseconds are dropped.
QString variantToString(FieldType type, const QVariant& value)
{
    (void)type;
    if (!value.isValid() || value.isNull())
        return {};
    const int id = value.metaType().id();
    if (id == qMetaTypeId<Decimal>())
        return value.value<Decimal>().normalized().toString(QLatin1Char(','));
    switch (id) {
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A midnight time is taken as "no time" and left out; stringToVariant turns such a bare
        // date back into midnight.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::Double: case QMetaType::Float: {
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is shown as 0,3.
        QString s = QString::number(value.toDouble(), 'g', 15);
        s.replace(u'.', u',');
        return s;
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: return value.toString();
    }
}

namespace {

// Tries the formats in order and takes the first that reads the whole text, so day-first wins over
// year-first. Returns an invalid date when none matches.
QDate parseUserDate(const QString& text)
{
    static const char* const kFormats[] = {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy", "yyyy-MM-dd", "dd.MM.yyyy"};
    for (const char* f : kFormats) {
        QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid()) {
            // Qt places two-digit years in the 1900s. Those before 1950 move up a century, so 49
            // means 2049 and 50 means 1950.
            if (QLatin1String(f) == QLatin1String("dd/MM/yy") && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return {};
}

QTime parseUserTime(const QString& text)
{
    for (const char* f : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "HH:mm:ss.zzz"}) {
        const QTime t = QTime::fromString(text, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

// Parses text written by a person. Blank text becomes null except for the text-like types, and
// text that does not fit the field's type throws ConversionError.
QVariant stringToVariant(FieldType type, const QString& input)
{
    const QString text = input.trimmed();
    // Returns input and not the trimmed text, so leading and trailing spaces in text fields
    // survive.
    if (type == FieldType::String || type == FieldType::Memo || type == FieldType::Unknown)
        return QVariant(input);
    if (text.isEmpty())
        return {};
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        bool ok = false;
        // toLongLong accepts no thousands separators, so "1.000" is rejected here and not read as
        // a thousand.
        const qlonglong v = text.toLongLong(&ok);
        if (!ok || (type != FieldType::LargeInt && (v < INT_MIN || v > INT_MAX)))
            throw notValid(text, "integer value");
        return type == FieldType::LargeInt ? QVariant(v) : QVariant(static_cast<int>(v));
    }
    case FieldType::Decimal: {
        auto d = Decimal::tryParse(text, text.contains(u',') ? QChar(u',') : QChar());
        if (!d)
            throw notValid(text, "floating point value");
        return QVariant::fromValue(*d);
    }
    case FieldType::Float: {
        // Goes through Decimal so that floating point fields accept the same decimal comma as
        // Decimal fields.
        auto d = Decimal::tryParse(text, text.contains(u',') ? QChar(u',') : QChar());
        if (!d)
            throw notValid(text, "floating point value");
        return QVariant(d->toDouble());
    }
    case FieldType::Boolean: {
        const QString t = text.toLower();
        if (t == u"true" || t == u"t" || t == u"1" || t == u"sim" || t == u"s" || t == u"y" || t == u"yes")
            return QVariant(true);
        if (t == u"false" || t == u"f" || t == u"0" || t == u"nao" || t == u"não" || t == u"n" || t == u"no")
            return QVariant(false);
        throw notValid(text, "boolean value");
    }
    case FieldType::Date: {
        const QDate d = parseUserDate(text);
        if (!d.isValid())
            throw notValid(text, "date");
        return QVariant(d);
    }
    case FieldType::Time: {
        const QTime t = parseUserTime(text);
        if (!t.isValid())
            throw notValid(text, "time");
        return QVariant(t);
    }
    case FieldType::DateTime: {
        // Splits at the first space: "05/03/2024 14:30" gives the date and the time, and without a
        // space the time stays at midnight. Both halves must be valid, so a bad time is not
        // silently replaced.
        const qsizetype sp = text.indexOf(u' ');
        const QDate d = parseUserDate(sp < 0 ? text : text.left(sp));
        QTime t(0, 0);
        if (sp >= 0)
            t = parseUserTime(text.mid(sp + 1).trimmed());
        if (!d.isValid() || !t.isValid())
            throw notValid(text, "date and time");
        return QVariant(QDateTime(d, t));
    }
    case FieldType::Blob: return QVariant(input.toUtf8());
    default: return QVariant(input);
    }
}

// Only number fields get the ShopNumber reading; the rest go to stringToVariant. label names the
// field in the message, so the user can tell which entry was refused.
QVariant typedToVariant(FieldType type, const QString& input, const QString& label)
{
    if (!isNumberType(type))
        return stringToVariant(type, input);
    if (input.trimmed().isEmpty())
        return {};
    const ShopNumber read = readShopNumber(input, true);
    if (!read.ok())
        throw ConversionError(QStringLiteral("O campo %1: %2").arg(label, read.reason));
    const Decimal d = *read.value;
    switch (type) {
    case FieldType::Decimal: return QVariant::fromValue(d);
    case FieldType::Float: return QVariant(d.toDouble());
    default: {
        // Builds the error without throwing it, because two places below need the same message: a
        // value too large to truncate and one that fails the whole-number or range check.
        const auto wholeOnly = [&] {
            return ConversionError(QStringLiteral("O campo %1 aceita só números inteiros até %2.")
                                       .arg(label, type == FieldType::LargeInt ? QStringLiteral("18 dígitos")
                                                                               : QStringLiteral("2.147.483.647")));
        };
        qint64 v = 0;
        try {
            v = d.truncToInt64();
        } catch (const DecimalError&) {
            throw wholeOnly();
        }
        // Comparing with the original catches fractions, since 12.5 truncates to 12. The int range
        // applies just to the smaller types, which are narrowed on return.
        if (Decimal(static_cast<std::int64_t>(v)) != d
            || (type != FieldType::LargeInt && (v < INT_MIN || v > INT_MAX)))
            throw wholeOnly();
        return type == FieldType::LargeInt ? QVariant(static_cast<qlonglong>(v)) : QVariant(static_cast<int>(v));
    }
    }
}

// Returns -1, 0 or 1. Nulls sort before values and equal each other. The tests run from exact
// integer comparison to plain text, so their order decides how mixed types are compared.
int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive)
{
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int ia = a.metaType().id();
    const int ib = b.metaType().id();
    const int dec = qMetaTypeId<Decimal>();
    auto isInt = [](int id) {
        return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short
            || id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::Long;
    };
    if (isInt(ia) && isInt(ib)) {
        const qlonglong x = a.toLongLong();
        const qlonglong y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // With a double on one side both are compared as doubles, provided the other is a number too;
    // otherwise, as with a double and a string, the code falls through to the later tests.
    if (ia == QMetaType::Double || ib == QMetaType::Double) {
        if ((ia == QMetaType::Double || isInt(ia) || ia == dec) && (ib == QMetaType::Double || isInt(ib) || ib == dec)) {
            const double x = ia == dec ? a.value<Decimal>().toDouble() : a.toDouble();
            const double y = ib == dec ? b.value<Decimal>().toDouble() : b.toDouble();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    // Integers meeting decimals are compared as Decimal, which avoids the rounding a double would
    // bring. Two integers never get here, as they were handled above.
    if ((ia == dec || isInt(ia)) && (ib == dec || isInt(ib))) {
        const auto c = toDecimal(a) <=> toDecimal(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (ia == QMetaType::QDate && ib == QMetaType::QDate) {
        const auto x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // A plain date counts as midnight of its day, so it sorts before a later time on the same
    // date.
    if (ia == QMetaType::QDateTime || ib == QMetaType::QDateTime) {
        const QDateTime x = ia == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y = ib == QMetaType::QDate ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ia == QMetaType::QTime && ib == QMetaType::QTime) {
        const auto x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ia == QMetaType::Bool && ib == QMetaType::Bool)
        return static_cast<int>(a.toBool()) - static_cast<int>(b.toBool());
    // The last resort for strings and for mixed types; caseInsensitive has no effect before this
    // point.
    const int c = QString::compare(a.toString(), b.toString(),
                                   caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Maps a PostgreSQL type id and its modifier to a field type. size and precision are reset first
// because most cases leave them alone, and an id not listed becomes String.
void typeFromOid(unsigned int oid, int typmod, FieldType& type, int& size, int& precision)
{
    size = 0;
    precision = 0;
    switch (oid) {
    case 16: type = FieldType::Boolean; break;
    case 17: type = FieldType::Blob; break;
    case 20: type = FieldType::LargeInt; break;
    case 21: type = FieldType::SmallInt; break;
    case 23: case 26: type = FieldType::Integer; break;
    case 25: type = FieldType::Memo; break;
    case 700: case 701: type = FieldType::Float; break;
    case 1700:
        type = FieldType::Decimal;
        // The modifier is offset by 4 and packs two 16-bit halves; a negative one means none was
        // declared. numeric(10,2) arrives as 655366: minus 4 it is 655362, whose high half gives
        // precision 10 and low half gives size 2, so size holds the scale.
        if (typmod >= 4) {
            precision = ((typmod - 4) >> 16) & 0xffff;
            size = (typmod - 4) & 0xffff;
        }
        break;
    case 1082: type = FieldType::Date; break;
    case 1083: case 1266: type = FieldType::Time; break;
    case 1114: case 1184: type = FieldType::DateTime; break;
    case 18: type = FieldType::String; size = 1; break;
    case 19: type = FieldType::String; size = 63; break;
    case 1042: case 1043:
        type = FieldType::String;
        // The same offset of 4 applies to character types: varchar(50) arrives as 54. Without a
        // declared length size stays 0.
        size = typmod >= 4 ? typmod - 4 : 0;
        break;
    case 2950: type = FieldType::String; size = 36; break;
    default: type = FieldType::String; break;
    }
}

// Rewrites a classic date pattern in Qt's letters, one run of equal letters at a time and ignoring
// case: "dd/mm/yyyy hh:mm" becomes "dd/MM/yyyy HH:mm".
QString qtDateFormat(const QString& pattern)
{
    // classic: d dd ddd dddd, m mm (month; minutes right after h), yy yyyy, h hh, n nn, s ss, z zzz, am/pm
    QString out;
    const qsizetype n = pattern.size();
    bool lastWasHour = false;
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i].toLower();
        qsizetype j = i;
        while (j < n && pattern[j].toLower() == c)
            ++j;
        const qsizetype run = j - i;
        if (c == u'"' || c == u'\'') {
            // Quoted text is copied unchanged and wrapped in single quotes, the only kind Qt
            // recognises. If the closing quote is absent, the rest of the pattern is taken as
            // literal.
            const qsizetype end = pattern.indexOf(pattern[i], i + 1);
            const QString lit = pattern.mid(i + 1, (end < 0 ? n : end) - i - 1);
            out += u'\'' + lit + u'\'';
            i = end < 0 ? n : end + 1;
            continue;
        }
        switch (c.unicode()) {
        case 'd': out += QString(run, u'd'); lastWasHour = false; break;
        // Qt separates M for month from m for minutes. Separators do not clear lastWasHour, so in
        // "hh:mm" the colon leaves it set and mm is read as minutes.
        case 'm': out += QString(run, lastWasHour ? u'm' : u'M'); lastWasHour = false; break;
        case 'y': out += QString(run, u'y'); lastWasHour = false; break;
        case 'h': out += QString(run, u'H'); lastWasHour = true; break;
        case 'n': out += QString(run, u'm'); lastWasHour = false; break;
        case 's': out += QString(run, u's'); lastWasHour = false; break;
        case 'z': out += QString(run, u'z'); lastWasHour = false; break;
        default:
            // Letters with no meaning in the classic pattern are quoted so that Qt does not take
            // them for format codes: the T in "yyyy-mm-ddThh:nn" becomes 'T'. Punctuation and
            // spaces pass through as they are.
            for (qsizetype k = i; k < j; ++k) {
                if (pattern[k].isLetter())
                    out += u'\'' + QString(pattern[k]) + u'\'';
                else
                    out += pattern[k];
            }
        }
        i = j;
    }
    return out;
}

} // namespace kiv::platform::db::detail
