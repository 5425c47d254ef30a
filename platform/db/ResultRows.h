// Raw results read once into typed columns and cells, so that no routine reads libpq type codes or
// looks column names up per row itself.
#pragma once

#include "platform/db/Field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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

} // namespace kiv::platform::db
