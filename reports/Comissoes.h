// The commission report: sellers by order, representatives by cash receipts less returns, sellers
// by the parts of closed service orders, and sellers by order per client. A commission table's bands
// hold value ranges, each with three discount ceilings and their rates.
#pragma once

#include "reports/RelatoriosPedidos.h"

#include <optional>

namespace kiv::reports {

using platform::Decimal;

enum class TipoComissao { Vendedores, Representantes, Os, Cliente };

struct FiltroComissao {
    TipoComissao tipo = TipoComissao::Vendedores;
    QDate inicio, fim;
    int vendedor = -1;        // "Vendedores", "OS", "Cliente"
    int representante = -1;   // "Representantes"
    QString fantasia;
};

// One band of a commission table: ceilings of discount and their rates, in percent.
struct FaixaComissao {
    Decimal desconto1, comissao1, desconto2, comissao2, desconto3, comissao3;
};

// The first step whose ceiling the discount does not exceed gives its rate; past the third, none.
[[nodiscard]] std::optional<Decimal> taxaDoDesconto(const FaixaComissao& f, const Decimal& desconto);

// An invalid date: ReportError "Data Inválida".
[[nodiscard]] Relatorio comissao(platform::db::Connection& conn, const FiltroComissao& f);

} // namespace kiv::reports
