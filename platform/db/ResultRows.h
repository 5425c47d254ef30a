// Raw results read once into typed columns and cells, so that no routine reads libpq type codes or
// looks column names up per row itself.
#pragma once

#include "platform/db/Field.h"

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kiv::platform::db {

class PgResult;

struct ResultColumn {
    QString name;
    FieldType type = FieldType::Unknown;
    bool fixedWidth = false;   // char(n): its text comes padded with blanks
};

// The result's columns, in order, with their types.
[[nodiscard]] QList<ResultColumn> resultColumns(const PgResult& r);

// The column names, a name seen before told apart as "x_1", "x_2"... (what report layouts of joined
// results expect).
[[nodiscard]] QStringList uniqueNames(const QList<ResultColumn>& columns, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Whole numbers, numeric and floating point.
[[nodiscard]] bool isNumeric(FieldType type);

// A cell as a value of its column's type: whole numbers as qlonglong, numeric and floating point as an
// exact Decimal, dates, times, timestamps and booleans as such, null as a null QVariant, any other
// type as its text.
[[nodiscard]] QVariant typedCell(const PgResult& r, int row, const ResultColumn& column, int index);

// A cell of a column whose type the caller knows, read from the server's text as typedCell reads it but with
// no QVariant on the way (results of many rows): none, or an invalid date, when null. A whole number's text
// that is no whole number throws ConversionError.
[[nodiscard]] std::optional<qint64> integerCell(const PgResult& r, int row, int index);
[[nodiscard]] std::optional<Decimal> decimalCell(const PgResult& r, int row, int index);
[[nodiscard]] QDate dateCell(const PgResult& r, int row, int index);

} // namespace kiv::platform::db
