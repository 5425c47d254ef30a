// The tax view of what was invoiced: item values by CFOP and PIS/COFINS or ICMS CST, by NCM, the
// sales of monophasic products per day, and the products of tax situation "00" with their ICMS rate.
#pragma once

#include "reports/NotasEmitidas.h"

namespace kiv::reports {

enum class CstNota { PisCofins, Icms };
struct FiltroCst {
    CstNota cst = CstNota::PisCofins;
    QDate inicio, fim;
    QString fantasia;
};
[[nodiscard]] Relatorio notasPorCst(platform::db::Connection& conn, const FiltroCst& f);

struct FiltroNcm {
    QDate inicio, fim;
    EstadoNota estado = EstadoNota::Emitidas;
    QString modelo = QStringLiteral("NF-e");   // "NFC-e", "Ambas"
    QString ncm;                               // digits and commas; anywhere in the NCM
    QString fantasia;
};
[[nodiscard]] Relatorio notasPorNcm(platform::db::Connection& conn, const FiltroNcm& f);

struct FiltroMonofasicos {
    QDate inicio, fim;
    QString cst = QStringLiteral("04");   // empty: any
    QString fantasia;
};
[[nodiscard]] Relatorio produtosMonofasicos(platform::db::Connection& conn, const FiltroMonofasicos& f);

struct FiltroCst00 {
    int aliquota = -1;   // the internal ICMS table's code; -1: any
    QString fantasia;
};
[[nodiscard]] Relatorio produtosCst00(platform::db::Connection& conn, const FiltroCst00& f);

} // namespace kiv::reports
