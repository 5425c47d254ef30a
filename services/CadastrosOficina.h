// What the workshop's registers ask of the database before a save or a deletion: whether a service
// order uses a row, and whether a name is already another row's.
#pragma once

#include <QString>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::services {

// The registers whose rows a service order points to, each by its own column of `os`.
enum class UsadoPelaOs { Seguradora, Status, MensagemGarantia, Veiculo };

// True when at least one service order points to `id` through the register's column.
[[nodiscard]] bool usadoPorOs(platform::db::Connection& conn, UsadoPelaOs registro, const QVariant& id);

// The registers whose name is unique.
enum class NomeUnico { Seguradora, MensagemGarantia };

// True when another row than `idAtual` (null while inserting) holds `nome`.
[[nodiscard]] bool nomeEmUso(platform::db::Connection& conn, NomeUnico registro, const QString& nome,
                             const QVariant& idAtual);

// The vehicles whose plate is `placa`.
[[nodiscard]] int placasIguais(platform::db::Connection& conn, const QString& placa);

// True when the customer `id` exists and is active ("SIM").
[[nodiscard]] bool clienteAtivo(platform::db::Connection& conn, const QVariant& id);

} // namespace kiv::services
