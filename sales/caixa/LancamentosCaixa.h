// Cash entries that are not sales (withdrawal, return, reversal, receipt, reinforcement, customer
// credit), and the register list's maintenance: reopen, delete a register, delete an entry.
#pragma once

#include "platform/db/SaveMark.h"
#include "platform/decimal/Decimal.h"
#include "sales/caixa/RegistroCaixa.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kiv::sales::caixa {

[[nodiscard]] const QStringList& tiposLancamento();

struct Lancamento {
    QString tipo;
    Decimal valor;
    int idModalidade = 0;
    QString planoConta;
    int idFornecedor = 0;
    int idCliente = 0;
    Decimal troco;
    int numPedido = 0;
    QString obs;
    QString hora;   // workstation time
};

struct ResultadoLancamento {
    QString erro;
    int idCaixa = 0;
    // The answer to the commit was lost and the server could not be asked yet: the entry may stand, so the window
    // keeps it and its next "Gravar" asks before writing.
    bool incerto = false;
};

// The default note of a kind ("Retirada de caixa", ...).
[[nodiscard]] QString historicoPadrao(const QString& tipo);

// The reversal's order checks: the sale must have passed the register and not be reversed yet.
[[nodiscard]] QString confereEstorno(Connection& conn, int numPedido);
// The order typed into a reversal: refused unless it is attended; the amount of its first cash entry, none when
// it has none.
struct PedidoEstorno {
    QString erro;
    std::optional<Decimal> valor;
};
[[nodiscard]] PedidoEstorno pedidoDoEstorno(Connection& conn, int numPedido);

// Writes the entry and its payment rows (a reversal copies the sale's) and, for customer credit,
// the credit row, in one transaction; the register must still be open. A reversal is checked
// again under a lock on the order, so two tills cannot reverse one sale twice.
// `marca` is the entry's, kept by its window across its attempts: an answer to the commit that was lost is asked
// about before the entry is written again (none: one of its own).
[[nodiscard]] ResultadoLancamento gravaLancamento(Connection& conn, const Caixa& caixa, int idUsuario, const Lancamento& l,
                                                  platform::db::SaveMark* marca = nullptr);

// Register list maintenance. Each returns a refusal text, or empty when done.
[[nodiscard]] QString podeReabrir(Connection& conn, int idCaixa);
[[nodiscard]] QString reabreCaixa(Connection& conn, int idCaixa);
[[nodiscard]] QString podeDeletarCaixa(Connection& conn, int idCaixa);
// The header and its payment rows; the log record is the caller's, written before.
[[nodiscard]] QString deletaCaixa(Connection& conn, int idCaixa);
[[nodiscard]] QString podeDeletarLancamento(Connection& conn, int idCaixa);
// Undoes what the entry recorded, in one transaction: a reversal, withdrawal, return or
// reinforcement is only the cash row; a customer-credit entry takes its credit back while unspent;
// vouchers spent by the entry come back into use. A sale entry is refused: its order, stock and
// titles stay, so it is undone by a reversal.
[[nodiscard]] QString deletaLancamento(Connection& conn, int idCaixa);

// "Desfazimento TEF": the withdrawal "TEF cancelado" of an approved card reversal, into the
// selected register only while it is open.
[[nodiscard]] ResultadoLancamento gravaCancelamentoTef(Connection& conn, int idCaixaRegistro, int idUsuario, int idModalidade,
                                                       const Decimal& valor, const QString& hora);

} // namespace kiv::sales::caixa
