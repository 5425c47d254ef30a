// The steps a receivable title's boleto takes at its bank's API: registration, change of due date
// or of value, write-off and cancellation. Each goes the same way: one station at a time (another
// is told which one has it and since when); written to the journal (boletos_envios) with the
// numbers it sends, in a committed transaction, before the request goes out; an unknown outcome (no
// answer, a cut or unreadable answer, a server error, a success without the bank's data) asked
// about at the bank before anything goes out again, and left "EM PROCESSAMENTO" when the bank
// cannot be asked; the outcome recorded once, whichever way it came.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::receber {

class TDMFinanceiro;

inline const QString kBoletoEmProcessamento = QStringLiteral("EM PROCESSAMENTO");

enum class PassoBanco : std::uint8_t { Registro, Vencimento, Valor, Baixa, Cancelamento };

// Whether the title's boleto is registered online at its account (an API account, status "ACEITO"),
// so that its change, write-off and cancellation go to the bank; and whether a step of it is still
// open there ("EM PROCESSAMENTO").
[[nodiscard]] bool boletoRegistradoNoBanco(platform::db::Connection& conexao, int idContasReceber);

// Runs the step for the title at the account its row names (a step left open before is settled
// first, by asking the bank). A registration runs only for a title "GERADO" or "EM PROCESSAMENTO";
// the other steps for a registered one. A change sends the new due date (`vencimento`) or value
// (`valor`) and writes it into the title when the bank has taken it. Needs no open transaction.
// Raises EZUDaBoleto with the message for the user unless the step is done: the bank's refusal,
// an outcome still unknown ("EM PROCESSAMENTO", nothing sent again), or a step that never went out.
void executaPassoBanco(platform::db::Connection& conexao, TDMFinanceiro& financeiro, int idContasReceber, PassoBanco passo,
                       const QDate& vencimento = {}, const std::optional<platform::Decimal>& valor = {});

// Whether the account's bank takes a change of the title's value online (most take only the due
// date; the title's boleto then has to be written off and made again).
[[nodiscard]] bool bancoAlteraValor(TDMFinanceiro& financeiro, int idBanco);

// The step the journal holds open for the title (its outcome still unknown), if any.
[[nodiscard]] std::optional<PassoBanco> passoAberto(platform::db::Connection& conexao, int idContasReceber);

// The title's last registration the bank may still hold: not refused, not left unsent, and not
// written off or cancelled there since (a step closed by hand counts as held).
struct RegistroNoBanco {
    int idBanco = 0;
    QString nossoNumero;
    QString situacao;  // the journal's: "ACEITO", "EM PROCESSAMENTO", "ALTERADO A MAO"
};
[[nodiscard]] std::optional<RegistroNoBanco> registroNoBanco(platform::db::Connection& conexao, int idContasReceber);

} // namespace kiv::finance::receber
