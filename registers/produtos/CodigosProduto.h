// Product codes and barcodes taken without races between workstations.
#pragma once

#include <QString>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::produtos {

// The barcode written for a product that has none; many products may hold it.
inline const QString kSemGtin = QStringLiteral("SEM GTIN");

// The next automatic product code: the greatest all-digit `codigo_produto` plus 1 ("1" on an
// empty table). Codes with letters are passed over instead of making the numbering fail. Runs in
// the caller's open transaction and holds a lock until it ends, so a second workstation asking
// meanwhile waits and then sees the product saved with this code.
[[nodiscard]] QString proximoCodigoProduto(kiv::platform::db::Connection& conn);

enum class InclusaoCodigoBarras {
    Incluido,
    JaExiste,     // "Código de barras informado já existe cadastrado"
};

// Adds a barcode to a product and brand when no row of any product holds it yet. The check and
// the insert happen under a lock on that code, so two workstations cannot both add it; the
// placeholder kSemGtin is exempt. Uses the caller's transaction, or one of its own.
[[nodiscard]] InclusaoCodigoBarras adicionaCodigoBarras(kiv::platform::db::Connection& conn, int idProduto,
                                                          int idMarca, const QString& codigoBarras);

enum class InclusaoCodigoFornecedor {
    Incluido,
    JaExiste,     // "Já existe esse código com esse fornecedor"
};

// Records the code (stored in upper case) under which a supplier sells a product and brand, unless
// that supplier already has it for that stock row. The table's unique index settles two
// workstations adding it at once: the loser gets JaExiste too.
[[nodiscard]] InclusaoCodigoFornecedor adicionaCodigoFornecedor(kiv::platform::db::Connection& conn, int idProduto,
                                                                  int codigoMarca, int codigoFornecedor,
                                                                  const QString& codigoProdFornec);

// Removes a supplier's code of a product and brand.
void apagaCodigoFornecedor(kiv::platform::db::Connection& conn, const QVariant& idProduto, const QVariant& codigoMarca,
                           const QVariant& codigoFornecedor, const QVariant& codigoProdutoFornecedor);

// Removes one barcode row.
void apagaCodigoBarras(kiv::platform::db::Connection& conn, int idCodigoBarras);

// The supplier's code of a product and brand, so that the supplier's next invoice links the item by
// itself: the row's code is rewritten, or the row made.
void gravaCodigoFornecedor(kiv::platform::db::Connection& conn, int idProduto, int codigoMarca, int codigoFornecedor,
                           const QString& codigoProdutoFornecedor);

} // namespace kiv::registers::produtos
