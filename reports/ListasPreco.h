// The price lists: active products with one of their three sale prices, gross, raised by a list
// margin, or net, with the offer price after the product's discount; and the retail list by groups.
#pragma once

#include "reports/RelatoriosPedidos.h"

namespace kiv::reports {

enum class PrecoLista { Varejo, Atacado, Site };

struct FiltroListaPreco {
    PrecoLista preco = PrecoLista::Atacado;
    bool bruto = true;
    int margem = 0;   // whole percent, "Bruto" only
    int grupo1 = -1, grupo2 = -1, grupo3 = -1, marca = -1;
    QString nomeGrupo1, nomeGrupo2, nomeGrupo3;
    QString ordem = QStringLiteral("DESCRICAO");   // "MARCA", "CODIGO_PRODUTO"
    bool ofertas = false;
    bool mostraEstoque = true;
    QString fantasia;
};
// A margin outside 0–999: ReportError naming the field.
[[nodiscard]] Relatorio listaPrecos(platform::db::Connection& conn, const FiltroListaPreco& f);

// The retail list of every active product under its first and second group levels.
[[nodiscard]] Relatorio listaPrecoGrupos(platform::db::Connection& conn);

} // namespace kiv::reports
