// The incoming invoice report and the cost analysis print: their statements, rows and templates.
#pragma once

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"

#include <QDate>
#include <QString>
#include <memory>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing::custos {

struct RelatorioMontado {
    std::unique_ptr<platform::report::MemoryDataSource> dados;
    platform::report::Report report;
};

// Filters of "NF Entrada Relatório"; an empty text or a code of 0 does not filter.
struct FiltroNfEntrada {
    QDate inicial;
    QDate final;
    QString numero;
    QString tipoEntrada;   // "AMBOS", "XML", "MANUAL" or empty
    int fornecedor = 0;
    QString status;
};

// The statement of the report and its parameters, in the fixed order of the filters.
[[nodiscard]] QString sqlRelatorioNfEntrada(const FiltroNfEntrada& f);
// "Confirmar": template "nf_entrada_relatorio" of "relatorios/personalizados", else of
// "relatorios/estoque", with the company's trade name in memo5.
[[nodiscard]] RelatorioMontado montaRelatorioNfEntrada(platform::db::Connection& conn, const QString& pastaPrograma,
                                                       const FiltroNfEntrada& f);

struct FiltroAnaliseImpressa {
    QString documento;
    QDate data;
    int fornecedor = 0;          // 0: every supplier
    QString nomeFornecedor;      // as the look-up shows it
};

// "Imprimir": one row per ledger row of the document and date (and supplier), with the stock row
// as it is now; the money columns in the company's entry value mask.
[[nodiscard]] RelatorioMontado montaImpressaoAnalise(platform::db::Connection& conn, const QString& pastaPrograma,
                                                     const FiltroAnaliseImpressa& f);

} // namespace kiv::purchasing::custos
