// A row read by column name, or the server's text of one value, as text, a number or a whole number:
// the one reading for every routine, so that all refuse the same bad text the same way.
#pragma once

#include "platform/db/Connection.h"
#include "platform/decimal/Decimal.h"

#include <QString>
#include <QStringView>
#include <QVariant>

namespace kiv::platform::db {

// The server's text of a number (a TextRow's cell, a value read as text) as one: blanks around ignored,
// empty (a null) as zero. A text that is no number throws ConversionError: a wrong column must not read
// as a zero amount.
[[nodiscard]] platform::Decimal decimalOfText(QStringView text);
// The same as a whole number: a fraction cut off, as a field's integer read; beyond int refused.
[[nodiscard]] int intOfText(QStringView text);
// A value read from a dataset or a report row as a number: a null as zero, a whole number or a decimal
// as itself, a text as decimalOfText reads it; anything that is no number (a date, a flag) throws
// ConversionError.
[[nodiscard]] platform::Decimal decimalOfValue(const QVariant& value);
// A TextRow's column trimmed, as a number, as a whole number; a column the row lacks reads as empty.
[[nodiscard]] QString rowText(const TextRow& row, const QString& column);
[[nodiscard]] platform::Decimal rowDecimal(const TextRow& row, const QString& column);
[[nodiscard]] int rowInt(const TextRow& row, const QString& column);
// A result's cell read the same way, a null as empty or zero.
[[nodiscard]] QString cellText(const PgResult& r, int row, int column);
[[nodiscard]] platform::Decimal cellDecimal(const PgResult& r, int row, int column);
[[nodiscard]] int cellInt(const PgResult& r, int row, int column);
// A result's cell as a report row holds it, a null staying null (printed blank): the number, refused as
// cellDecimal refuses it, or the text as the server sent it, cut to `size` characters when given.
[[nodiscard]] QVariant cellDecimalOrNull(const PgResult& r, int row, int column);
[[nodiscard]] QVariant cellTextOrNull(const PgResult& r, int row, int column, qsizetype size = -1);

} // namespace kiv::platform::db
