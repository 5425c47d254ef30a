// Small helpers over the connection for the collection routines: rows as name/value maps.
#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>
#include <utility>

namespace kiv::finance::cobranca::detalhe {

using Linha = QHash<QString, QString>;

// Names are read as Latin-1 and keep the order of the list: {{"id", 7}} gives one parameter named
// id that holds 7.
inline platform::db::Params parametros(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    platform::db::Params p;
    for (const auto& [nome, valor] : valores)
        p.add(QString::fromLatin1(nome)).setValue(valor);
    return p;
}

QList<Linha> linhas(platform::db::Connection& c, const QString& sql, const platform::db::Params& p = {});
// Fetches the whole result and keeps its first row, so a query that can match several needs its
// own order; no row gives nullopt.
inline std::optional<Linha> linha(platform::db::Connection& c, const QString& sql, const platform::db::Params& p = {})
{
    const QList<Linha> l = linhas(c, sql, p);
    if (l.isEmpty())
        return std::nullopt;
    return l.first();
}

} // namespace kiv::finance::cobranca::detalhe
