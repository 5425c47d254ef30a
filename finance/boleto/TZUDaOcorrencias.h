#pragma once

// Fixed description of every occurrence, and the remittance and return lists built from it.

#include "BoletoEnums.h"

#include <QString>

#include <vector>

namespace kiv::finance::boleto {

struct TZUDaOcorrenciaRemessa {
    TZUDaTipoOcorrencia Tipo;
    QString Descricao;
};
struct TZUDaOcorrenciaRetorno {
    TZUDaTipoOcorrencia Tipo;
    QString Descricao;
};
using TZUDaOcorrenciasRemessa = std::vector<TZUDaOcorrenciaRemessa>;
using TZUDaOcorrenciasRetorno = std::vector<TZUDaOcorrenciaRetorno>;

[[nodiscard]] QString DescricaoTipoOcorrencia(TZUDaTipoOcorrencia tipo);
// The member's own name, e.g. "toRetornoLiquidado".
[[nodiscard]] QString NomeTipoOcorrencia(TZUDaTipoOcorrencia tipo);
// Members named toRemessa... / toRetorno..., in declared order.
[[nodiscard]] TZUDaOcorrenciasRemessa OcorrenciasRemessa();
[[nodiscard]] TZUDaOcorrenciasRetorno OcorrenciasRetorno();

} // namespace kiv::finance::boleto
