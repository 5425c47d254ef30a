// What the workshop's look-ups list: vehicles with their owner, active services with their group, active
// technicians. The column searched is one of a fixed list; the typed text is always bound.
#pragma once

#include "platform/db/SqlParams.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kiv::services {

// A look-up's statement with its parameters.
struct Consulta {
    QString sql;
    platform::db::Params params;
};

// The columns the vehicle look-up searches, as its combo offers them.
[[nodiscard]] const QStringList& colunasConsultaVeiculos();
// Active vehicles whose column contains `texto`, ordered by it: with `todos` every customer's (owner
// optional), else only `cliente`'s (owner required) when a customer is given.
[[nodiscard]] Consulta consultaVeiculos(const QString& coluna, const QString& texto, bool todos, std::optional<int> cliente);

[[nodiscard]] const QStringList& colunasConsultaServicos();
// Active services (group joined optionally) whose column contains `texto`; all of them by description
// when `texto` is empty.
[[nodiscard]] Consulta consultaServicos(const QString& coluna, const QString& texto);

// Active technicians whose name contains `texto`; all of them by name when `texto` is empty.
[[nodiscard]] Consulta consultaTecnicos(const QString& texto);

} // namespace kiv::services
