// Taking an incoming invoice back one step of its life cycle, and deleting one.
#pragma once

#include "purchasing/EmpresaEntrada.h"
#include "purchasing/GravaNfEntrada.h"

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing {

inline const QString kTitulosPagos =
    QStringLiteral("A nota possui títulos pagos no contas a pagar; estorne os pagamentos antes");

// "Recupera": "GUARDADA" → "LIBERADA" → "CONFERIDA" → "ENTRADA". The invoice's payable titles go
// (refused while one is paid), a "LIBERADA" invoice loses its own ledger rows (found by its id) and
// the stock they added, and the last purchase of each stock row is taken from the latest other
// invoice. All in one transaction, which reads the invoice again under its lock: moved by another
// workstation since the question (or since `versaoLida`, when given) it is refused with
// shell::kRegistroAlterado. The log row is written once it committed. True when done.
[[nodiscard]] bool recuperaNfEntrada(platform::db::Connection& conexao, int idNfEntrada, const UsuarioNf& usuario,
                                     const DialogosGravacao& dialogos, const QString& versaoLida = {});

// "Excluir": the invoice with its instalments, items and unpaid payable titles, in one transaction;
// the stock is not touched (a posted invoice is refused). The status is checked again on the row
// under its lock inside the transaction, so an invoice released at another workstation after the
// question stays. True when deleted.
[[nodiscard]] bool excluiNfEntrada(platform::db::Connection& conexao, const EmpresaEntrada& empresa, int idNfEntrada,
                                   const DialogosGravacao& dialogos, const QString& versaoLida = {});

} // namespace kiv::purchasing
