// Boleto numbers ("nosso número") and remittance file sequences, each counted per bank account.
#pragma once

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::cobranca {

// The next boleto number of the bank account. The counter row is locked until the caller's
// transaction ends (or, outside one, for the statement), so two workstations never get the same
// number; the first number of an account follows the greatest one its titles already carry.
[[nodiscard]] qint64 proximoNossoNumero(platform::db::Connection& conexao, int idBanco);

// The title's number at the bank account before the bank is asked, in the caller's transaction: a
// title already numbered at this bank ("GERADO" or "ACEITO") keeps its number and status, so a run
// after a lost reply sends the same registration again; otherwise it takes the account's next
// number as "GERADO". The title row is locked while it is read.
void numeraTituloNoBanco(platform::db::Connection& conexao, int idContasReceber, int idBanco);

// The next remittance file sequence of the bank account, taken the same way.
[[nodiscard]] int proximaRemessa(platform::db::Connection& conexao, int idBanco);

} // namespace kiv::finance::cobranca
