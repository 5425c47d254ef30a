// Sales analysis: the revenue of closed service orders by service and product group, customers who
// stopped buying, order items sold below a markup, and the physical and financial summary per product.
#pragma once

#include "reports/RelatoriosPedidos.h"

namespace kiv::reports {

[[nodiscard]] Relatorio faturamentoGrupo(platform::db::Connection& conn, const QDate& inicio, const QDate& fim, const QString& fantasia);

struct FiltroClientesSemCompra {
    QString dias = QStringLiteral("30");   // as typed; not a number: 0
    bool incluirNuncaCompraram = false;
    QString ordem = QStringLiteral("CIDADE");   // "CLIENTE"
    QDate hoje = QDate::currentDate();
    QString fantasia;
};
[[nodiscard]] Relatorio clientesSemCompra(platform::db::Connection& conn, const FiltroClientesSemCompra& f);

struct FiltroAbaixoMargem {
    QDate inicio, fim;
    QString margem = QStringLiteral("000,00");   // as the field shows it
    QString fantasia;
};
// The margin field's text after it is left: empty → "0,00", points dropped, rewritten "###,##0.00"
// (not a number: 0).
[[nodiscard]] QString formataMargem(const QString& texto);
[[nodiscard]] Relatorio pedidosAbaixoMargem(platform::db::Connection& conn, const FiltroAbaixoMargem& f);

struct FiltroResumoFisico {
    QDate inicio, fim;
    QString grupo1;   // the group's name as the list shows it; empty: any
    int cliente = -1;
    QString tipoVenda = QStringLiteral("VENDA");   // "TODOS": any
    QString fantasia;
};
[[nodiscard]] Relatorio resumoFisico(platform::db::Connection& conn, const FiltroResumoFisico& f);

} // namespace kiv::reports
