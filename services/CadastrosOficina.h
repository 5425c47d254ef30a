// What the workshop's registers ask of the database before a save or a deletion: whether a service
// order uses a row, and whether a name is already another row's.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::services {

// The registers whose rows a service order points to, each by its own column of `os`.
enum class UsadoPelaOs { Seguradora, Status, MensagemGarantia, Veiculo };

// True when at least one service order points to `id` through the register's column.
[[nodiscard]] bool usadoPorOs(platform::db::Connection& conn, UsadoPelaOs registro, const QVariant& id);

// A service's price, hours, minutes and cost as the register stores them: none negative, each within
// its column. The message names the field; nothing when all hold. The window checks each on leaving
// it and all of them again before "Gravar".
struct ValoresServico {
    std::optional<platform::Decimal> preco, horas, minutos, custo;   // empty: not typed
};
[[nodiscard]] std::optional<QString> recusaValoresServico(platform::db::Connection& conn, const ValoresServico& v);

// The registers whose name is unique.
enum class NomeUnico { Seguradora, MensagemGarantia };

// True when another row than `idAtual` (null while inserting) holds `nome`.
[[nodiscard]] bool nomeEmUso(platform::db::Connection& conn, NomeUnico registro, const QString& nome,
                             const QVariant& idAtual);

// The vehicles whose plate is `placa`.
[[nodiscard]] int placasIguais(platform::db::Connection& conn, const QString& placa);

// True when the customer `id` exists and is active ("SIM").
[[nodiscard]] bool clienteAtivo(platform::db::Connection& conn, const QVariant& id);

// One line of the printed list of services by group: the group's description only on its first service.
struct LinhaServicoGrupo {
    QString grupo;
    QString descricao;
    int horas = 0;
    int minutos = 0;
    platform::Decimal preco;
    platform::Decimal custo;
    QString tipo;
};

// The company's trade name as the printed lists show it (upper case); empty when there is no company row.
[[nodiscard]] QString fantasiaEmpresa(platform::db::Connection& conn);

// The services that have a group, by group description and then service description.
[[nodiscard]] QList<LinhaServicoGrupo> servicosPorGrupo(platform::db::Connection& conn);

} // namespace kiv::services
