// Stock postings: the one routine that moves a stock row's quantity and writes its ledger row.
#pragma once

#include "platform/decimal/Decimal.h"
#include "registers/produtos/PrecosEstoque.h"

#include <QDateTime>
#include <QList>
#include <QVariant>
#include <QString>
#include <optional>
#include <utility>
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

// The exits of one document (an order's, a sale's, a service order's lines), each as the posting
// above. The stock rows are locked first, all of them, in (product, brand) order, and each is then
// changed once by the quantities of its lines summed (the offer stock and its discounts as the lines
// would leave them one after the other), so two documents sharing products queue on their first
// shared row instead of each holding a row the other waits for. One ledger row per line. Returns the
// ledger rows' ids in the lines' order. A line without a stock row throws EstoqueError, nothing posted.
QList<int> movimenta_estoque(kiv::platform::db::Connection& conn, const QList<MovimentoEstoque>& linhas);

// A product and brand: a stock row's key.
using ChaveEstoque = std::pair<int, int>;

// Locks these stock rows in (product, brand) order, with the lock an update takes, in the caller's
// open transaction. A routine that changes several stock rows one by one (a count, an incoming
// invoice, a price maintenance) calls it before the first change, so it takes its rows in the same
// order as every other road. Keys without a stock row are skipped.
void travaEstoques(kiv::platform::db::Connection& conn, QList<ChaveEstoque> chaves);

// A hand correction of the quantity on hand to `novo` (the stock sheet's save), in the caller's
// open transaction: the stored quantity is read under the row lock, so the ledger row ("CI",
// "4890"/"8890") is measured against what is really stored, not against what the screen read
// earlier. `agora` is the workstation's clock, giving the document number "yymmddhhnn".
// Returns the correction written, or nothing when the quantity did not change.
std::optional<AcertoEstoque> acertaEstoque(kiv::platform::db::Connection& conn, int idProduto,
                                            int codigoMarca, const Decimal& novo, int idUsuario,
                                            const QDateTime& agora);

// Takes back the ledger rows of one document (type and number; an order's recovery), in the
// caller's transaction: each row's stock row gets back what the row had moved (its
// variacao_estoque; a row written before that column, its quantity), the offer stock too while it is
// above 0, and loses its atualizado_site; then the rows are removed. Returns how many.
int recuperaMovimentos(kiv::platform::db::Connection& conn, const QString& tipoDcto, const QString& numDocumento);

// What the other roads write of stock, each in the caller's transaction. They are here so that the
// stock rows and their ledger have one writer; purchasing, the stock maintenance, the count and the
// zeroing call them.

// Adds a quantity (negative: takes it) to a stock row's quantity on hand, writing no ledger row: only
// for taking back a posting whose ledger row is removed with it.
void somaEstoque(kiv::platform::db::Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde);

// One change of a stock row's quantity on hand with its one ledger row (a count, a zeroing, a price
// maintenance, a deposit move). The stored quantity is read under the row lock; the ledger row gets
// the server's date and time and what the quantity really changed by (variacao_estoque).
struct LancamentoEstoque {
    int idProduto = 0;
    int codigoMarca = 0;
    std::optional<Decimal> novo; // the quantity set; without it `soma` is added (negative: taken)
    Decimal soma;
    bool limpaSite = false;      // empties atualizado_site
    QString codigoMovimento;
    QString tipoDcto = QStringLiteral("CI");
    QString numDocumento;
    Decimal qtde;                // the ledger row's quantity, as the road books it
    int idUsuario = 0;
    // Which of the row's prices the ledger row copies: none, the cost, or the cost and every "before" column.
    enum class Precos { Nenhum, Custo, Anteriores } precos = Precos::Anteriores;
    std::optional<Decimal> desconto;
};
// Returns what the quantity changed by. Throws EstoqueError without a stock row.
Decimal lancaEstoque(kiv::platform::db::Connection& conn, const LancamentoEstoque& l);

// The correction rows the stock maintenance writes (count, zeroing, prices).
using LancamentoAcerto = LancamentoEstoque;

// An incoming invoice's ledger row from its columns (values as bound), stamped with the server's time,
// with the quantity it moves on the stock row (`soma`; nothing: the invoice moves no stock). Returns its id.
int insereMovimentoNfEntrada(kiv::platform::db::Connection& conn, const QList<std::pair<QString, QVariant>>& colunas,
                             const std::optional<Decimal>& soma);

// The ledger rows an incoming invoice posted, removed; what each had moved.
struct MovimentoRemovido {
    int idProduto = 0;
    int codigoMarca = 0;
    Decimal qtde;
    QString codigoMovimento;
    std::optional<Decimal> variacao; // what it had moved, when written with its row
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
