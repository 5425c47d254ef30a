// Posting of a whole incoming invoice to stock and to the stock ledger.
#pragma once

#include <stdexcept>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing {

class EntradaNfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// For each item: the product takes the item's NCM; the stock row, locked until the caller's
// transaction ends, moves by the counted quantity in the direction of the item's CFOP when its
// movement type moves stock and records the last purchase when the type asks; one "NF" ledger row
// is written, marked with the invoice's id. Runs in the caller's open transaction and commits
// nothing; a database error reaches the caller.
void confirma_entrada_nf(platform::db::Connection& conexao, int idNfEntrada, int idUsuario);

} // namespace kiv::purchasing
