// What the finance report tests share: a report row as the report shows it, and a fixture with a
// test database and the printed report read back as text.
#pragma once

#include "finance/relatorios/RelatoriosFinanceiros.h"
#include "finance/relatorios/ui/JanelaRelatorioFinanceiro.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::finance::relatorios::teste {

// A cell as the report shows it: numbers with two places, dates dd/MM/yyyy, texts as they are.
inline QString celula(const platform::report::MemoryDataSource& d, int linha, const char* campo)
{
    const int c = static_cast<int>(d.fieldNames().indexOf(QLatin1String(campo)));
    EXPECT_GE(c, 0) << campo;
    const QVariant v = d.value(linha, c);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().format(u"#,##0.00");
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

// Each row as "a|b|c" over the fields named.
inline QStringList linhas(const platform::report::MemoryDataSource& d, std::initializer_list<const char*> campos)
{
    QStringList r;
    for (int i = 0; i < d.rowCount(); ++i) {
        QStringList l;
        for (const char* c : campos)
            l << celula(d, i, c);
        r << l.join(QLatin1Char('|'));
    }
    return r;
}

class BaseRelatorio : public ::testing::Test {
protected:
    explicit BaseRelatorio(const QString& nomeBanco) : banco(nomeBanco) {}

    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    // The report printed to PDF and read back by pdftotext; empty when that fails.
    QString pdf(const DadosRelatorio& d)
    {
        auto r = ui::montaRelatorio(d, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
        const QString arquivo = dir.path() + QStringLiteral("/r.pdf");
        platform::report::exportPdf(r, arquivo);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    shell::testing::BancoTeste banco;
    QTemporaryDir dir;
};

} // namespace kiv::finance::relatorios::teste
