// Similar items of a product and brand, and what a look-up row shows beside itself.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::produtos {

using kiv::platform::Decimal;

// A stock row: a product in one brand.
struct ItemEstoque {
    int idProduto = 0;
    int idMarca = 0;
    friend bool operator==(const ItemEstoque&, const ItemEstoque&) = default;
};

// Makes every marked item similar to `principal`, to each other and to every item already similar
// to `principal`, each link in both directions and none twice. `marcados` is in the order of the
// list; the main item itself among them is passed over (though it counts as the item before the
// next). One transaction of its own, under a lock, so two workstations cannot store a link twice.
void criaSimilares(kiv::platform::db::Connection& conn, const ItemEstoque& principal,
                   const QList<ItemEstoque>& marcados);

enum class InclusaoSimilar {
    Incluido,
    JaCadastrado,   // "Este código já foi cadastrado"
};

// Adds a code that is not a registered product as a similar of `principal` in brand `marca`,
// unless a current similar of the product (any of its brands) already shows that code.
[[nodiscard]] InclusaoSimilar adicionaSimilarNaoCadastrado(kiv::platform::db::Connection& conn,
                                                           const ItemEstoque& principal, const QString& codigo,
                                                           int marca);

// A row of the current similars list, as the similar-items window deletes it.
struct LinkSimilar {
    int idProduto = 0;
    int idMarca = 0;
    int idProdutoConversao = 0;   // 0: an unregistered code
    int idMarcaConversao = 0;
    QString codigoProduto;        // the unregistered code
};

// Deletes the selected direction only: the registered link with these four numbers, then the
// unregistered one with this code; the reverse link of a registered similar stays.
void excluiSimilar(kiv::platform::db::Connection& conn, const LinkSimilar& link);

// One similar item as the look-up shows it under the current row.
struct SimilarExibido {
    QString marca;
    QString codigo;            // its own code, or the registered product's code
    QString codigoOriginal;
    Decimal estoque, qtdeDesconto, precoCusto, precoVarejo, precoAtacado;
    Decimal precoLiquidoVarejo, precoLiquidoAtacado;  // equal to the price without discount
};

// What a change of the look-up's current row shows: its similar items by net retail price, its
// supplier codes and its first photo's file name, read by one query.
struct DetalheLinha {
    QList<SimilarExibido> similares;
    QStringList codigosFornecedor;
    QString foto;              // empty: no photo
};
[[nodiscard]] DetalheLinha detalheLinha(kiv::platform::db::Connection& conn, int idProduto);

// Removes one similar-item link.
void apagaSimilar(kiv::platform::db::Connection& conn, const QVariant& idConvertItensEstoque);

} // namespace kiv::registers::produtos
