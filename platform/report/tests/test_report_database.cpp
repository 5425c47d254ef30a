// A table report filled straight from a query on the shipped structure.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/decimal/Decimal.h"
#include "platform/report/DadosResultado.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/testing/PgTestServer.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace kiv::platform;
using namespace kiv::platform::report;
using namespace kiv::platform::report::testing;
using kiv::testing::PgTestServer;

// Runs the whole chain: schema, rows, query, template, PDF, and then the text pdftotext reads
// back. Figures are checked in their printed form, so the template's formats are tested along with
// the data.
TEST(ReportFromDatabase, PaymentConditionsListFromTheTable)
{
    auto& pg = PgTestServer::instance();
    const QString dbName = pg.createDatabase(QStringLiteral("report"));
    db::Connection c;
    c.setServer(pg.host());
    c.setPort(pg.port());
    c.setUsername(pg.user());
    c.setDatabase(dbName);
    c.connect();
    const QString source = qEnvironmentVariable("KIV_SOURCE_DIR");
    // The schema goes in over the same connection that inserts and queries below. Stopping here on
    // failure avoids a misleading error from the insert.
    ASSERT_TRUE(schema::SchemaApplier(c.native()).apply(schema::DdlParser::fromFolder(source + QStringLiteral("/schema"))).ok());
    // The values are picked for their printed form: 33.34 must come out as "33,34", 1.5 as "1,50"
    // and 100 as "100,00".
    c.execSql(QStringLiteral("insert into condicaopag (descricao, parcelas, percprimparc, diasprimparc, percdemaisparc,"
                             " diasdemaisparc, desconto, acrescimo, cobranca, perm_desconto, ativo) values"
                             " ('30/60/90', 3, 33.34, 30, 33.33, 30, 0, 1.5, 'BOLETO', 'NAO', 'SIM'),"
                             " ('A VISTA', 0, 100, 0, 0, 0, 3, 0, 'NAO', 'SIM', 'SIM')"));

    db::Query q(c, QStringLiteral("select * from condicaopag"));
    q.open();
    const DatasetDataSource rows(q);
    const TemplateLocator locator(source + QStringLiteral("/resources"));
    // Backslashes and a customised path are given on purpose: the locator accepts both separators
    // and falls back to the standard file when no custom copy exists.
    Report report = Report::fromFile(locator.choose(QStringLiteral("relatorios\\personalizados\\condicao_pagamento.fr3"),
                                                    QStringLiteral("relatorios\\condicao_pagamento.fr3")));
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas"), &rows);
    report.setText(QStringLiteral("memo5"), QStringLiteral("LOJA CENTRAL"));
    report.setText(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE CONDIÇÕES DE PAGAMENTO"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    exportPdf(report, pdf);
    const QString text = pdfText(pdf);
    // The last text is the template's own count, which has to match the two rows inserted above.
    for (const char* e : {"RELAÇÃO DE CONDIÇÕES DE PAGAMENTO", "30/60/90", "33,34", "1,50", "A VISTA", "100,00",
                          "Total de registros: 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(e))) << e << "\n" << text.toStdString();
}

// The one result-to-data rule, plain and as the finance and warranty layouts ask for it.
TEST(ReportFromDatabase, ResultAsReportData)
{
    auto& pg = PgTestServer::instance();
    db::Connection c;
    c.setServer(pg.host());
    c.setPort(pg.port());
    c.setUsername(pg.user());
    c.setDatabase(pg.createDatabase(QStringLiteral("dados")));
    c.connect();
    // The column names x, X, x clash in different ways with and without regard to case. char(4)
    // pads 'AB' with two blanks, and the second text ends in blanks and a tab, so trimming has
    // both kinds to remove.
    const auto r = c.exec(QStringLiteral("select 'AB'::char(4) as x, 'cd  ' || chr(9) as \"X\", 1.50::numeric as x,"
                                         " true as b, null::text as n, date '2026-03-01' as d"),
                          {}, db::Repeat::Never);
    const MemoryDataSource plano = dadosDoResultado(r);
    const MemoryDataSource relatorio = dadosDoResultado(r, {.nomes = Qt::CaseInsensitive, .semBrancosFinais = true, .booleanos = true});
    // With case respected, x and X are different names, so only the third column clashes and
    // becomes x_1.
    EXPECT_EQ(plano.fieldNames(), (QStringList {QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("x_1"), QStringLiteral("b"),
                                                QStringLiteral("n"), QStringLiteral("d")}));
    // With case ignored, the second and third columns both clash with the first: X keeps its own
    // case and becomes X_1, and the last one becomes x_2.
    EXPECT_EQ(relatorio.fieldNames(), (QStringList {QStringLiteral("x"), QStringLiteral("X_1"), QStringLiteral("x_2"),
                                                    QStringLiteral("b"), QStringLiteral("n"), QStringLiteral("d")}));
    struct Caso { int campo; QVariant plano; QVariant relatorio; };
    // The two forms differ in trailing blanks and in the boolean, which stays the text "t" unless
    // booleanos is set. Null, decimal and date are expected alike in both.
    const Caso casos[] = {
        {0, QStringLiteral("AB  "), QStringLiteral("AB")},
        {1, QStringLiteral("cd  \t"), QStringLiteral("cd")},
        {2, QVariant::fromValue(Decimal::parse(QStringLiteral("1.5"))), QVariant::fromValue(Decimal::parse(QStringLiteral("1.5")))},
        {3, QStringLiteral("t"), true},
        {4, QVariant(), QVariant()},
        {5, QDate(2026, 3, 1), QDate(2026, 3, 1)},
    };
    // Stops before the loop reads row 0 of a result that might have none.
    ASSERT_EQ(plano.rowCount(), 1);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.campo);
        EXPECT_EQ(plano.value(0, k.campo), k.plano);
        EXPECT_EQ(relatorio.value(0, k.campo), k.relatorio);
    }
}
