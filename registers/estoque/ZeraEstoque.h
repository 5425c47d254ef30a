// Setting negative stock back to zero in bulk, each zeroed row with one ledger row.
#pragma once

#include "registers/estoque/EstoqueComum.h"

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::estoque {

enum class ModoZeragem {
    Negativo,   // "Zerar Estoque Negativo": optionally one group 1
    Grupo,      // "Zerar Estoque por Grupos": at least one group
};

// Zeroes every stock row below 0 of the chosen groups, in one transaction, each row under its
// lock: one ledger row "CI" with the missing amount as a positive quantity and an entry code
// ("4880" from the negative window, "4890" from the group window), then the quantity 0. Throws
// AcaoRecusada "Escolha pelo menos um grupo" for the group window without a group. Returns the
// rows zeroed.
int zeraEstoque(kiv::platform::db::Connection& conn, ModoZeragem modo, const FiltroGrupos& grupos, int idUsuario,
                const QDateTime& agora);

} // namespace kiv::registers::estoque
