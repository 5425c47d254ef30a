// The cost analysis print and the incoming invoice report: rows, filters and the printed text.
#include "platform/decimal/Decimal.h"
#include "platform/report/ReportExport.h"
#include "purchasing/custos/RelatoriosCustos.h"
#include "purchasing/custos/tests/BancoCustos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace kiv::purchasing::custos;
using kiv::platform::Decimal;

namespace {

// Ends in a slash because the programme folder is joined to file names as plain text, as with
// conf.ini when the windows are registered.
QString pastaPrograma() { return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/"); }

// Exports the report to arquivo and reads it back with the external pdftotext, which must be on
// the path. The layout option keeps the text of a row together, and the final dash sends the
// output to standard output instead of a file.
QString textoPdf(kiv::platform::report::Report& r, const QString& arquivo)
{
    kiv::platform::report::exportPdf(r, arquivo);
    // With KIV_PDF_COPIA set, the PDF is also copied to that folder for looking at by eye, since
    // the test's own folder is deleted at the end. QFile::copy does not overwrite, so a file of
    // the same name already there stays.
    if (const QString copia = qEnvironmentVariable("KIV_PDF_COPIA"); !copia.isEmpty())
        QFile::copy(arquivo, copia + QLatin1Char('/') + QFileInfo(arquivo).fileName());
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // Not fatal: if the tool fails to start or takes too long, the function still returns what it
    // has, and the text checks of the caller fail as well.
    EXPECT_TRUE(p.waitForFinished());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives both tests a company, three products and five stock movements. Three movements belong to
// document 5501 of 16 March; the other two differ from it only in date or in number, so a filter
// that ignored either would return too many rows.
class RelatoriosCustos : public kiv::purchasing::custos::testing::BancoCustos {
protected:
    void SetUp() override
    {
        BancoCustos::SetUp();
        // Two gaps are deliberate cases: the movement of product 11 has no supplier, and product
        // 12 has no row in estoque. The amounts before and now differ throughout, so mixing up the
        // two sources shows at once.
        sql(QStringLiteral(
            "insert into empresa (razaosocial, fantasia, mascara_valor_entrada) values ('LOJA', 'LOJA EXEMPLO', '#,##0.000');"
            "insert into marca (codigo, marca) values (1, 'ACME'), (2, 'FORTE');"
            "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'PARAFUSO'), (11, 'P11', 'PORCA'),"
            " (12, 'P12', 'ARRUELA');"
            "insert into estoque (codigo, codigo_marca, preco_custo, markup_varejo, preco_varejo, markup_atacado, preco_atacado)"
            " values (10, 1, 12, 50, 18, 25, 15), (11, 2, 2.5, 60, 4, 20, 3);"
            "insert into estoque_movimentacao (id_produto, codigo_marca, tipo_dcto, num_documento, data, codigo_fornecedor,"
            " preco_custo_anterior, markup_varejo_anterior, preco_varejo_anterior, markup_atacado_anterior,"
            " preco_atacado_anterior) values"
            " (10, 1, 'NF', '5501', '2026-03-16', 44, 10, 40, 14, 20, 12),"
            " (11, 2, 'NF', '5501', '2026-03-16', null, 2, 50, 3, 10, 2.2),"
            " (12, 1, 'NF', '5501', '2026-03-16', 44, 1, 30, 1.3, 10, 1.1),"
            " (10, 1, 'NF', '5501', '2026-03-17', 44, 9, 40, 13, 20, 11),"
            " (10, 1, 'NF', '7777', '2026-03-16', 44, 9, 40, 13, 20, 11)"));
    }
    // One folder per test, removed with the fixture along with the PDFs in it.
    QTemporaryDir pasta;
};

TEST_F(RelatoriosCustos, CostAnalysisPrintOfADocument)
{
    // Supplier 0 means no supplier filter, so the movement with a null supplier counts too and the
    // result is three rows.
    auto todos = montaImpressaoAnalise(*m_conn, pastaPrograma(),
                                       {.documento = QStringLiteral("5501"), .data = QDate(2026, 3, 16), .fornecedor = 0,
                                        .nomeFornecedor = {}});
    ASSERT_EQ(todos.dados->rowCount(), 3);
    // Before from the ledger row, now from the stock row; money in the company's entry mask.
    const QStringList campos = todos.dados->fieldNames();
    // Looks the column up by name, so the checks do not depend on the order of the fields.
    const auto v = [&](int linha, const char* campo) {
        return todos.dados->value(linha, int(campos.indexOf(QString::fromLatin1(campo)))).toString();
    };
    EXPECT_EQ(v(0, "codigo_produto"), QStringLiteral("P10"));
    // The ledger's previous cost of 10 under the mask #,##0.000 becomes 10,000, with a decimal
    // comma. The stock row's 12 becomes 12,000 in the same way.
    EXPECT_EQ(v(0, "custo_atual"), QStringLiteral("10,000"));
    EXPECT_EQ(v(0, "custo_novo"), QStringLiteral("12,000"));
    EXPECT_EQ(v(0, "preco_varejo_anterior"), QStringLiteral("14,000"));
    EXPECT_EQ(v(0, "preco_varejo"), QStringLiteral("18,000"));
    // The markup stays a Decimal instead of formatted text. It is 50 from the stock row, not the
    // 40 the ledger holds from before.
    EXPECT_EQ(todos.dados->value(0, int(campos.indexOf(QStringLiteral("markup_varejo")))).value<Decimal>(), Decimal(50));
    // A product whose stock row is gone prints without its current values.
    EXPECT_EQ(v(2, "codigo_produto"), QStringLiteral("P12"));
    EXPECT_TRUE(v(2, "custo_novo").isEmpty());
    EXPECT_TRUE(v(2, "preco_varejo").isEmpty());

    // A supplier chosen leaves out the rows without one.
    auto doFornecedor = montaImpressaoAnalise(*m_conn, pastaPrograma(),
                                              {.documento = QStringLiteral("5501"), .data = QDate(2026, 3, 16),
                                               .fornecedor = 44, .nomeFornecedor = QStringLiteral("DIST SUL")});
    // Products 10 and 12 have supplier 44; product 11 has none and drops out, which leaves two of
    // the three rows.
    EXPECT_EQ(doFornecedor.dados->rowCount(), 2);

    const QString texto = textoPdf(doFornecedor.report, pasta.filePath(QStringLiteral("analise.pdf")));
    for (const char* t : {"RELATÓRIO DE ANÁLISE DE CUSTOS", "Documento:", "5501", "Data:", "16/03/2026", "Fornecedor:",
                          "DIST SUL", "PARAFUSO", "ARRUELA", "10,000", "12,000", "Anterior", "Preço Varejo"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // PORCA is product 11, the row without a supplier, so its absence shows that the filter
    // reaches the printed page too.
    EXPECT_FALSE(texto.contains(QStringLiteral("PORCA")));
}

TEST_F(RelatoriosCustos, IncomingInvoiceReportFilters)
{
    // Invoices 101 and 102 lie on the first and last day of March, 104 and 105 one day outside
    // either end. The outer two carry 999.00, so letting one in would also spoil the printed
    // total.
    sql(QStringLiteral(
        "insert into fornecedores (codigo, razao_social) values (44, 'DISTRIBUIDORA SUL'), (45, 'ATACADO NORTE');"
        "insert into nf_entrada (numero_nf, id_fornecedor, tipo_entrada, data_emissao, status, vnf) values"
        " (101, 44, 'XML', '2026-03-01', 'ENTRADA', 100.00), (102, 45, 'MANUAL', '2026-03-31', 'LIBERADA', 250.50),"
        " (103, 45, 'XML', '2026-03-15', 'LIBERADA', 10.00), (104, 44, 'XML', '2026-02-28', 'ENTRADA', 999.00),"
        " (105, 44, 'MANUAL', '2026-04-01', 'ENTRADA', 999.00)"));
    // Takes the filter by value and sets the same period for each case, then joins column 0, the
    // invoice number, in row order. The expected strings thus check the sorting as well as the
    // selection.
    const auto numeros = [this](FiltroNfEntrada f) {
        f.inicial = QDate(2026, 3, 1);
        f.final = QDate(2026, 3, 31);
        auto m = montaRelatorioNfEntrada(*m_conn, pastaPrograma(), f);
        QStringList n;
        for (int i = 0; i < m.dados->rowCount(); ++i)
            n << m.dados->value(i, 0).toString();
        return n.join(u',');
    };
    // An empty text or supplier 0 leaves that condition out of the filter.
    const auto filtro = [](const char* tipo, const char* numero, int fornecedor, const char* status) {
        FiltroNfEntrada f;
        f.tipoEntrada = QString::fromLatin1(tipo);
        f.numero = QString::fromLatin1(numero);
        f.fornecedor = fornecedor;
        f.status = QString::fromLatin1(status);
        return f;
    };
    // By date the order is 101, 103, 102, for 1, 15 and 31 March. Supplier 45 therefore gives 103
    // before 102, and status ENTRADA leaves only 101 because 104 and 105 fall outside the period.
    struct Caso {
        const char* nome;
        FiltroNfEntrada filtro;
        const char* esperado;
    } const casos[] = {
        {"both types, both ends of the period, by date", filtro("AMBOS", "", 0, ""), "101,103,102"},
        {"no type chosen", filtro("", "", 0, ""), "101,103,102"},
        {"XML only", filtro("XML", "", 0, ""), "101,103"},
        {"MANUAL only", filtro("MANUAL", "", 0, ""), "102"},
        {"number", filtro("AMBOS", "103", 0, ""), "103"},
        {"supplier", filtro("AMBOS", "", 45, ""), "103,102"},
        {"status", filtro("AMBOS", "", 0, "ENTRADA"), "101"},
    };
    for (const Caso& c : casos) {
        // Names the case in a failure message, which would otherwise point to the same line for
        // all of them.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(numeros(c.filtro), QString::fromLatin1(c.esperado));
    }

    // The period is set by hand here, since numeros hands back only the numbers and this part
    // needs the report itself.
    FiltroNfEntrada todos = filtro("AMBOS", "", 0, "");
    todos.inicial = QDate(2026, 3, 1);
    todos.final = QDate(2026, 3, 31);
    auto m = montaRelatorioNfEntrada(*m_conn, pastaPrograma(), todos);
    const QString texto = textoPdf(m.report, pasta.filePath(QStringLiteral("nf_entrada.pdf")));
    // The total is 100.00 + 250.50 + 10.00 = 360.50, printed as 360,50, so it covers just the
    // three invoices of the period.
    for (const char* t : {"RELATÓRIO DE NOTA DE ENTRADA", "LOJA EXEMPLO", "DISTRIBUIDORA SUL", "ATACADO NORTE", "250,50",
                          "Total Geral:", "360,50", "31/03/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
}

} // namespace
