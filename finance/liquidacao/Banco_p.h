// Row reading helpers of the settlement routines (main connection, values always bound).
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace kiv::finance::liquidacao::detalhe {

using platform::Decimal;
using platform::db::Connection;
using platform::db::Params;

// One row by column name; a null reads as an empty text.
using Linha = QHash<QString, QString>;

QList<Linha> linhas(Connection& conn, const QString& sql, const Params& params = {});
qint64 executa(Connection& conn, const QString& sql, const Params& params = {});

using platform::db::decimalOfText;
using platform::db::intOfText;
inline QDate data(const QString& s) { return QDate::fromString(s.left(10), Qt::ISODate); }
QString mensagemDe(const std::exception& e);

} // namespace kiv::finance::liquidacao::detalhe

namespace kiv::platform::report {
class MemoryDataSource;
}

namespace kiv::finance::liquidacao::detalhe {
// The rows of a statement as a report dataset: numbers as decimals, dates as dates; a column name
// that repeats keeps its first value.
std::unique_ptr<platform::report::MemoryDataSource> fonte(Connection& conn, const QString& sql, const Params& params = {});
} // namespace kiv::finance::liquidacao::detalhe
