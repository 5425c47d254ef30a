// Stock postings: the one routine that moves a stock row's quantity and writes its ledger row.
#pragma once

#include "platform/decimal/Decimal.h"
#include "registers/produtos/PrecosEstoque.h"

#include <QDateTime>
#include <QList>
#include <QVariant>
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
    // Only the quantity on hand moves (a customer return and its undo): the offer stock, its
    // discounts and the online-store mark stay as they are.
    bool somenteQuantidade = false;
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

// What the other roads write of stock, each in the caller's transaction. They are here so that the
// stock rows and their ledger have one writer; purchasing, the stock maintenance, the count and the
// zeroing call them.

// Adds a quantity (negative: takes it) to a stock row's quantity on hand.
void somaEstoque(kiv::platform::db::Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde);

// Sets a stock row's quantity on hand (a count, a zeroing).
void defineEstoque(kiv::platform::db::Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde);

// One ledger row of a correction, with the server's date and time and the row's prices as the
// "before" columns.
struct LancamentoAcerto {
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigoMovimento;
    QString tipoDcto = QStringLiteral("CI");
    QString numDocumento;
    Decimal qtde;
    int idUsuario = 0;
};
void insereLancamentoAcerto(kiv::platform::db::Connection& conn, const LancamentoAcerto& l);

// An incoming invoice's ledger row from its columns (values as bound), stamped with the server's time.
// Returns its id.
int insereMovimentoNfEntrada(kiv::platform::db::Connection& conn, const QList<std::pair<QString, QVariant>>& colunas);

// The ledger rows an incoming invoice posted, removed; what each had moved.
struct MovimentoRemovido {
    int idProduto = 0;
    int codigoMarca = 0;
    Decimal qtde;
    QString codigoMovimento;
};
[[nodiscard]] QList<MovimentoRemovido> apagaMovimentosNfEntrada(kiv::platform::db::Connection& conn, int idNfEntrada);

// A ledger row's quantity rewritten (a return's entry, posted as a negative exit, reads as the entry it is).
void corrigeQuantidadeMovimento(kiv::platform::db::Connection& conn, int idMovimento, const Decimal& qtde);

// Removes these ledger rows.
void apagaMovimentosPorId(kiv::platform::db::Connection& conn, int primeiro, int segundo);

// Marks as analysed the first ledger row of a supplier's invoice for a product and brand.
void marcaMovimentoAnalisado(kiv::platform::db::Connection& conn, int idProduto, int codigoMarca, int idFornecedor,
                             const QString& numDocumento);

} // namespace kiv::registers::produtos
