// Stock postings: the one routine that moves a stock row's quantity and writes its ledger row.
#pragma once

#include "platform/decimal/Decimal.h"
#include "registers/produtos/PrecosEstoque.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <stdexcept>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::produtos {

// A posting that cannot be made (no open transaction, no stock row); the quantity is untouched.
class EstoqueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One exit of stock, as every selling road posts it.
struct MovimentoEstoque {
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigoMovimento;   // "5102" for a sale
    int codigoCliente = 0;
    Decimal preco;
    Decimal frete;
    Decimal desconto;
    QString tipoDcto;          // "PE" for a sales order
    QString numDocumento;
    Decimal qtde;
    int idUsuario = 0;
};

// Lowers the stock row by the quantity, empties its atualizado_site, lowers estoque_oferta while it
// is above 0 (both standing discounts become 0 once it reaches 0 or less) and writes the ledger
// row with the server's date and time and the row's preco_custo. Runs in the caller's open
// transaction: the row stays locked until that transaction ends, so postings from several
// workstations queue on the row instead of overwriting each other, and the ledger row commits or
// rolls back with the quantity. Stock may become negative. Returns the ledger row's id.
int movimenta_estoque(kiv::platform::db::Connection& conn, const MovimentoEstoque& m);

// A hand correction of the quantity on hand to `novo` (the stock sheet's save), in the caller's
// open transaction: the stored quantity is read under the row lock, so the ledger row ("CI",
// "4890"/"8890") is measured against what is really stored, not against what the screen read
// earlier. `agora` is the workstation's clock, giving the document number "yymmddhhnn".
// Returns the correction written, or nothing when the quantity did not change.
std::optional<AcertoEstoque> acertaEstoque(kiv::platform::db::Connection& conn, int idProduto,
                                            int codigoMarca, const Decimal& novo, int idUsuario,
                                            const QDateTime& agora);

// Puts a quantity back on a stock row (an order's recovery): the quantity and, while it is above 0,
// the offer stock; in the caller's transaction.
void devolveEstoque(kiv::platform::db::Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde);

// Removes the ledger rows of one document (type and number), in the caller's transaction.
void apagaMovimentos(kiv::platform::db::Connection& conn, const QString& tipoDcto, const QString& numDocumento);

} // namespace kiv::registers::produtos
