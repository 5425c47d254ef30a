// The customer's purchase credit (clientes_credito_compra): every area that gives, spends or takes back a
// customer's credit goes through these, in the caller's transaction. Amounts are taken to the cent as the
// column keeps them, so what is compared is what is stored; rows are marked by id, the ones read under the lock.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::clientes {

// The customer's open credit: the sum of his rows not yet spent (0 when none).
[[nodiscard]] platform::Decimal creditoDisponivel(platform::db::Connection& conn, int idCliente);

enum class Lancamento {
    NovaLinha,          // a row of its own
    SomaNaPrimeira,     // added to the customer's first open row (the one given its date and text), a new row when none
};

struct Credito {
    int id = 0;
    platform::Decimal valor;   // the row's value as stored
};

// Gives the customer `valor` of credit; `data` null is the server's date.
Credito credita(platform::db::Connection& conn, int idCliente, const platform::Decimal& valor, const QString& descricao,
                const QVariant& data = {}, Lancamento modo = Lancamento::NovaLinha);

struct Gasto {
    QString uso;      // appended to the description of each row spent
    QString sobra;    // the description of the row that keeps the remainder
    QVariant data;    // date of use and of the remainder; null is the server's date
};

// Spends `valor` of the customer's open credit: every open row, locked and read, is marked used by its id and
// what is left over comes back as a new row. False, and nothing written, when the credit does not cover it.
[[nodiscard]] bool gasta(platform::db::Connection& conn, int idCliente, const platform::Decimal& valor, const Gasto& gasto);

// Takes back the credit row `idCredito` while it is not spent; false, and the row kept, when it was spent. A row
// already gone counts as taken back.
[[nodiscard]] bool estorna(platform::db::Connection& conn, int idCredito);

} // namespace kiv::registers::clientes
