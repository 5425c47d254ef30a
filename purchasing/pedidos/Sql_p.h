// Rows as name/value maps over the connection, for the purchase-order routines.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "platform/decimal/Decimal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

namespace kiv::purchasing::pedidos::detalhe {

using Linha = QHash<QString, QString>;

// Names are read as Latin-1 while values pass through as QVariant, so a number or null keeps its
// type until it is bound.
inline platform::db::Params parametros(std::initializer_list<std::pair<const char*, QVariant>> valores)
{
    platform::db::Params p;
    for (const auto& [nome, valor] : valores)
        p.add(QString::fromLatin1(nome)).setValue(valor);
    return p;
}

QList<Linha> linhas(platform::db::Connection& c, const QString& sql, const platform::db::Params& p = {});
// Empty both when no row comes back and when the value itself is empty; callers that must tell the
// two apart need linhas.
QString valor(platform::db::Connection& c, const QString& sql, const platform::db::Params& p = {});
using platform::db::decimalOfText;
using platform::db::rowDecimal;
using platform::db::rowInt;
using platform::db::keyOrNull;
// A column that is not in the row gives an empty string, just like a blank value.
inline QString texto(const Linha& l, const char* campo) { return l.value(QString::fromLatin1(campo)); }

} // namespace kiv::purchasing::pedidos::detalhe
