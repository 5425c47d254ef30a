// The invoice builder as it was written item by item, kept for the tests that compare the set-based
// builder's rows with its rows.
#pragma once

#include "invoicing/GeraNfSaida.h"

namespace kiv::invoicing::testing {

[[nodiscard]] int gera_nf_saida_pedido_por_item(platform::db::Connection& conn, const PedidoFaturamento& pedido,
                                                const ConfiguracaoFaturamento& config, const EntradasTela& telas,
                                                AvisosFaturamento& avisos);

} // namespace kiv::invoicing::testing
