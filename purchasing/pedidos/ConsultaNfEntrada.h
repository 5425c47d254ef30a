// Finding incoming invoices by number, supplier and, for the warranty items, product.
#pragma once

#include "platform/db/Connection.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kiv::purchasing::pedidos {

using LinhaNf = QHash<QString, QString>;

// Highest number first; a product given lists an invoice once per item of that product.
[[nodiscard]] QList<LinhaNf> pesquisaNfEntrada(platform::db::Connection& c, const QString& numero, int fornecedor, int produto = 0);
[[nodiscard]] QList<LinhaNf> itensNfEntrada(platform::db::Connection& c, int idNf);

} // namespace kiv::purchasing::pedidos
