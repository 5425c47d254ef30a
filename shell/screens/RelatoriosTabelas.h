// The plain lists of the reference tables: statement, templates and title of each, and the
// report filled from the main connection.
#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <span>

namespace kiv::shell {

struct RelatorioTabela {
    QStringView codigo;
    QStringView entrada;       // path under "Arquivos" > "Relatórios" > "Tabelas"
    QStringView sql;           // empty for the product groups, which read three queries
    QStringView personalizado; // used when present; empty: none
    QStringView padrao;
    QStringView titulo;        // text of "memo12"
};

[[nodiscard]] std::span<const RelatorioTabela> relatoriosTabelas();
[[nodiscard]] const RelatorioTabela* relatorioDaTabela(QStringView codigo);

// Runs the entry's statements and loads its template (relative to `pastaBase`), with "memo5"
// the company's trade name and "memo12" the title. Throws the database or report error.
class RelatorioTabelaPreparado {
public:
    RelatorioTabelaPreparado(const RelatorioTabela& relatorio, platform::db::Connection& connection,
                             const QString& pastaBase, const QString& fantasia);
    RelatorioTabelaPreparado(const RelatorioTabelaPreparado&) = delete;
    RelatorioTabelaPreparado& operator=(const RelatorioTabelaPreparado&) = delete;

    [[nodiscard]] platform::report::Report& report() { return *m_report; }
    [[nodiscard]] const QString& arquivo() const { return m_arquivo; }

    platform::db::Query qryRel_Tabelas;
    platform::db::Query qryRel_Tabelas2;
    platform::db::Query qryRel_Tabelas3;

private:
    std::unique_ptr<platform::report::DatasetDataSource> m_fonte1, m_fonte2, m_fonte3;
    std::optional<platform::report::Report> m_report;
    QString m_arquivo;
};

} // namespace kiv::shell
