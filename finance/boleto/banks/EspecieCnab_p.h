#pragma once

// A species of document turned into the bank's code through the bank's own table.

#include "finance/boleto/EZUDaBoleto.h"

#include <QString>

#include <span>
#include <utility>

namespace kiv::finance::boleto::cnab {

using EspecieCodigo = std::pair<const char*, const char*>;

// The code of the trimmed species; one the table lacks is written as `semCodigo`, refused when
// it does not fit the two positions of the field.
inline QString codigoDaEspecie(std::span<const EspecieCodigo> tabela, const QString& especie, const QString& semCodigo)
{
    const QString sigla = especie.trimmed();
    for (const auto& [de, para] : tabela)
        if (sigla == QLatin1String(de))
            return QLatin1String(para);
    if (semCodigo.size() > 2)
        throw EZUDaBoleto(QStringLiteral("Espécie \"%1\" não cabe em 2 posições").arg(semCodigo));
    return semCodigo;
}

} // namespace kiv::finance::boleto::cnab
