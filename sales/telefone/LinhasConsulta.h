// Rows of a read-only statement held as name → value maps, for the lists of the telephone and
// telemarketing screens.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QVariantMap>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales {

using Linha = QVariantMap;

// Every parameter is bound; the names in `params` are those of the statement (":nome").
[[nodiscard]] QList<Linha> consultaLinhas(platform::db::Connection& conn, const QString& sql,
                                          const QVariantMap& params = {});

[[nodiscard]] QString texto(const Linha& l, const QString& campo);      // trimmed, "" for null
// A number read as the platform reads a column's text: 0 for null, a fraction cut off for a whole
// number; a value that is no number throws ConversionError rather than read as 0.
[[nodiscard]] int inteiro(const Linha& l, const QString& campo);
[[nodiscard]] platform::Decimal decimal(const Linha& l, const QString& campo);
[[nodiscard]] QDate data(const Linha& l, const QString& campo);         // invalid for null
[[nodiscard]] QTime hora(const Linha& l, const QString& campo);         // invalid for null

} // namespace kiv::sales
