// The incoming invoice's item grid apart from the window: its columns, an item completed from its stock row, a
// typed value applied with the columns that follow it, "Ratear" over the items and the invoice's totals.
#pragma once

#include "purchasing/GravaNfEntrada.h"

#include <QList>
#include <QString>
#include <span>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing {

struct ColunaGrade {
    const char* campo;
    const char* titulo;
    bool editavel;
    int casas;   // -1 text
};
// The grid's columns in their order.
[[nodiscard]] std::span<const ColunaGrade> colunasGradeNfEntrada();

// The item's product code, description, brand, multiple and retail price from its stock row (the XML's
// description when the product is not there).
void completaItemGrade(platform::db::Connection& conn, ItemGrade& g);

// A value typed into an item's column (already read and bounded) with what follows it: the multiple gives the real
// quantity and price (and the counted quantity without a conference), a manual invoice's quantities go together,
// a quantity or real price gives the item's total.
void aplicaValorItem(ItemGrade& g, const QString& coluna, const platform::Decimal& v, bool manual, bool semConferencia);

// "Ratear" over the grid: the items whose movement type records the price get their total and their share of the
// invoice's freight, insurance and other costs.
void rateiaItens(platform::db::Connection& conn, QList<ItemGrade>& itens, const Registro& nf);

// The invoice's products total (the items') and vnf.
void totalizaNf(Registro& nf, const QList<ItemGrade>& itens);

} // namespace kiv::purchasing
