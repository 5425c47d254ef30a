// The company's settings that decide how incoming invoices are entered, costed and paid.
#pragma once

#include "purchasing/CustoUnitario.h"

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing {

struct EmpresaEntrada {
    QString uf;
    QString confereEntradaNf;
    QString atualizaCpEntrada;
    QString tipoEntrada;
    RegrasCusto regras;
    int cpLocalizacao = 0;
    int cpOperacaoCobranca = 0;
    int cpTipoTitulo = 0;
    QString planoContaDespesa;

    // Goods are counted (the conference) before stock entry.
    [[nodiscard]] bool confere() const { return confereEntradaNf == QLatin1String("SIM"); }
    // Prices are set by the cost analysis, not on saving.
    [[nodiscard]] bool completa() const { return tipoEntrada == QLatin1String("COMPLETA"); }

    // The first (only) row of `empresa`.
    [[nodiscard]] static EmpresaEntrada le(platform::db::Connection& conexao);
};

} // namespace kiv::purchasing
