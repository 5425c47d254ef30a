// Conversions between the server's text form, QVariant values and the screens' text (internal).
#pragma once

#include "platform/db/Field.h"

#include <QCollator>
#include <QVariant>

namespace kiv::platform::db::detail {

[[nodiscard]] bool parseInt64(const char* data, int length, qint64& out);
// A server text of up to 18 digits, "-" at most before them, to its zero byte; false for anything else.
[[nodiscard]] inline bool parseDigits(const char* text, qint64& out)
{
    const bool negative = *text == '-';
    const char* p = negative ? text + 1 : text;
    const char* const first = p;
    quint64 acc = 0;   // unsigned: a longer text wraps harmlessly before it is refused
    for (unsigned d; (d = unsigned(*p) - unsigned('0')) <= 9; ++p)
        acc = acc * 10 + d;
    if (*p != '\0' || p == first || p - first > 18)
        return false;
    out = negative ? -static_cast<qint64>(acc) : static_cast<qint64>(acc);
    return true;
}
// The usual numeric text, up to 18 digits with a "." at most and "-" at most before them, to its zero byte,
// as digits and places; false for anything else.
[[nodiscard]] inline bool parsePlainDecimal(const char* text, qint64& coefficient, int& places)
{
    const bool negative = *text == '-';
    const char* p = negative ? text + 1 : text;
    const char* const first = p;
    quint64 acc = 0;   // unsigned: a longer text wraps harmlessly before it is refused
    unsigned d;
    for (; (d = unsigned(*p) - unsigned('0')) <= 9; ++p)
        acc = acc * 10 + d;
    qsizetype digits = p - first;
    places = 0;
    if (*p == '.') {
        const char* const dot = ++p;
        for (; (d = unsigned(*p) - unsigned('0')) <= 9; ++p)
            acc = acc * 10 + d;
        places = static_cast<int>(p - dot);
        digits += places;
    }
    if (*p != '\0' || digits == 0 || digits > 18)
        return false;
    coefficient = negative ? -static_cast<qint64>(acc) : static_cast<qint64>(acc);
    return true;
}
[[nodiscard]] double parseDouble(const char* data, int length);
[[nodiscard]] QDate parseIsoDate(const char* data, int length);
[[nodiscard]] QTime parseIsoTime(const char* data, int length);
[[nodiscard]] QDateTime parseIsoTimestamp(const char* data, int length);
[[nodiscard]] QByteArray parseBytea(const char* data, int length);

// A server text cell as the value of a field of `type`.
[[nodiscard]] QVariant textToVariant(FieldType type, const char* data, int length);
// Any value as the field type's value; throws ConversionError.
[[nodiscard]] QVariant coerce(FieldType type, const QVariant& value);
// The classic AsString: dates "dd/MM/yyyy", decimals with "," and no trailing zeros.
[[nodiscard]] QString variantToString(FieldType type, const QVariant& value);
// Typed text (Brazilian conventions) as a value of `type`; "" is null except for text types.
[[nodiscard]] QVariant stringToVariant(FieldType type, const QString& text);
// Text a user typed into a control: numbers by the shop's one reader (no exponent, "1.234" is
// 1234), refusals naming `label`; other types as stringToVariant.
[[nodiscard]] QVariant typedToVariant(FieldType type, const QString& text, const QString& label);

[[nodiscard]] Decimal toDecimal(const QVariant& value);
[[nodiscard]] bool isNumberType(FieldType type);

// -1, 0, 1; nulls first. Numbers compare by value, text with the collator (or ordinal when null).
[[nodiscard]] int compareValues(const QVariant& a, const QVariant& b, bool caseInsensitive);

// Field type of a PostgreSQL type OID and modifier; size / precision from the modifier.
void typeFromOid(unsigned int oid, int typmod, FieldType& type, int& size, int& precision);

// Display patterns of dates in the classic form ("dd/mm/yyyy hh:nn") as Qt patterns.
[[nodiscard]] QString qtDateFormat(const QString& pattern);

} // namespace kiv::platform::db::detail
