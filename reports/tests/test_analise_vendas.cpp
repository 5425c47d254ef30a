// The sales analysis reports on a small database: the service-order revenue by group with the parts'
// markup from the sums, customers past the cut-off, items below a markup (each once), and the
// physical and financial summary.
#include "reports/AnaliseVendas.h"
#include "reports/ui/JanelaRelatorio.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Runs four sales analysis reports against a seeded database and checks them at two levels: the
// rows and texts of the returned Relatorio, and the text of the PDF printed from it. The fixture's
// constructor inserts the shared catalogue, stock and service orders, and the tests add the
// customers and sales orders they need. linhas turns a dataset into plain strings to compare,
// while pdf lays out the report, exports it and reads it back through pdftotext. gtest builds a
// new fixture for each test, so the constructor's inserts run again every time.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// PrintTo has to live in QString's own namespace, because gtest finds it by argument-dependent
// lookup; with it a failed comparison shows readable text.
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// Renders the chosen columns of a dataset as one string per row, joined by a bar in the order of
// campos. Row order is kept, so the comparisons also check the report's sorting.
QStringList linhas(const Relatorio& r, const char* alias, const QStringList& campos)
{
    const auto d = r.dados.conjunto(QLatin1String(alias));
    // A missing dataset gives a marker row instead of an empty list, so it can't pass for a report
    // without rows.
    if (!d)
        return {QStringLiteral("<sem %1>").arg(QLatin1String(alias))};
    QStringList out;
    for (int i = 0; i < d->rowCount(); ++i) {
        QStringList l;
        for (const QString& c : campos) {
            const QVariant v = d->value(i, d->fieldIndex(c));
            // Decimals are fixed at two places, so 30 and 30.00 compare alike. A null becomes an
            // empty string, which is how the tests tell "no value" from 0.00.
            l << (v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().toFixed(2) : v.toString().trimmed());
        }
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

class AnaliseVendasTest : public ::testing::Test {
protected:
    AnaliseVendasTest() : banco(QStringLiteral("reports_analise"))
    {
        // Product 5 is set as the company's id_produto_os; the revenue report must keep its lines
        // out of the parts.
        banco.sql("insert into empresa (fantasia, id_produto_os) values ('LOJA', 5)");
        banco.sql("insert into grupos_servicos (id_grupos_servicos, descricao) values (1, 'MECANICA'), (2, 'ELETRICA')");
        banco.sql("insert into servicos (codigo, descricao, id_grupos_servicos) values (1, 'TROCA', 1), (2, 'FIACAO', 2)");
        banco.sql("insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAGENS'), (2, 'PINTURA')");
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao, codigo_grupo1) values"
                  " (1, 'P1', 'PARAFUSO', 1), (2, 'P2', 'PORCA', 1), (3, 'P3', 'TINTA', 2), (4, 'P4', 'BRINDE', 1), (5, 'OS', 'SERVICO', null)");
        // Part 1 has two brands, at cost 10 and cost 5. A lookup by product alone would list its
        // sale twice in the markup report, once for each cost. Part 4 has cost zero, for the case
        // where the markup can't be divided.
        banco.sql("insert into estoque (codigo, codigo_marca, preco_custo) values (1, 1, 10), (1, 2, 5), (2, 1, 10), (4, 1, 0)");
        // Order 1 alone is both closed and dated in January: order 2 is still open and order 3
        // closed in February.
        banco.sql("insert into os (id_os, situacao, data_fechamento, num_pedido_pecas) values"
                  " (1, 'FECHADA', '2026-01-10', 90), (2, 'ABERTA', '2026-01-10', 91), (3, 'FECHADA', '2026-02-10', 92)");
        // The open order's 10 x 50 = 500 would show up at once in the MECANICA total if the status
        // were ignored.
        banco.sql("insert into os_servicos (id_os, id_servico, quantidade, preco) values (1, 1, 2, 50), (1, 2, 1, 30), (2, 1, 10, 50)");
        // Order 90 has items but no row in pedidos, so it stays out of the reports that start from
        // sales orders. The 999 on product 5 is there to be left out of the parts.
        banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total) values"
                  " (90, 1, 1, 1, 1, 100, 100), (90, 2, 2, 1, 1, 50, 50), (90, 3, 3, 1, 1, 20, 20), (90, 4, 5, 1, 1, 999, 999)");
        // Two sale movements of part 1 on the closing day; part 3 without cost.
        banco.sql("insert into estoque_movimentacao (id_produto, codigo_marca, num_documento, tipo_dcto, data, preco, preco_custo) values"
                  " (1, 1, '90', 'PE', '2026-01-10', 100, 80), (1, 1, '90', 'PE', '2026-01-10', 100, 80),"
                  " (2, 1, '90', 'PE', '2026-01-10', 50, 0), (3, 1, '90', 'PE', '2026-01-10', 20, 0)");
    }
    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }
    // Returns the printed text of the report, or an empty string if pdftotext can't start, fails
    // or takes over a minute; the callers' contains checks then fail. Needs pdftotext on the path
    // and KIV_SOURCE_DIR in the environment. Each call within a test overwrites the same a.pdf.
    QString pdf(const Relatorio& r)
    {
        auto rep = ui::montaRelatorio(r, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
        rep.prepare();
        const QString arquivo = dir.path() + QStringLiteral("/a.pdf");
        platform::report::exportPdf(rep, arquivo);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        // The layout option pads columns with spaces, so runs of blanks shrink to one and a
        // printed row can be matched as a simple phrase. Line breaks are kept.
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }
    shell::testing::BancoTeste banco;
    QTemporaryDir dir;
};

TEST_F(AnaliseVendasTest, FaturamentoPorGrupoComAMargemDasSomas)
{
    const auto r = faturamentoGrupo(conn(), QDate(2026, 1, 1), QDate(2026, 1, 31), QStringLiteral("LOJA"));
    // MECANICA is 2 x 50 = 100 and ELETRICA 1 x 30, with the groups sorted by name.
    EXPECT_EQ(linhas(r, "frxDBServicos", {"descricao", "preco"}), (QStringList {"ELETRICA|30.00", "MECANICA|100.00"}));
    // Product 1 once despite two movements; a group without cost has no markup, and the report still runs.
    EXPECT_EQ(linhas(r, "frxDBProdutos", {"grupo", "total", "precocusto", "margem"}), (QStringList {"FERRAGENS|150.00|80.00|87.50", "PINTURA|20.00|0.00|"}));
    const QString texto = pdf(r);
    // Services 130 plus parts 170 make 300; the 999 line of product 5 is not in it.
    EXPECT_TRUE(texto.contains(QStringLiteral("Total Geral: 300,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("RELATÓRIO DE FATURAMENTO POR GRUPO - DE 01/01/2026 ATÉ 31/01/2026"))) << texto.toStdString();
}

TEST_F(AnaliseVendasTest, ClientesSemCompraDesdeOCorte)
{
    banco.sql("insert into clientes (id_cliente, nome, cidade, ativo, data_ult_pedido) values"
              " (1, 'ANA', 'SANTOS', 'SIM', '2026-03-01'), (2, 'BRUNO', 'AMPARO', 'SIM', '2026-02-28'), (3, 'CARLA', 'CAMPINAS', 'SIM', null),"
              " (4, 'DAVI', 'AMPARO', 'NAO', '2025-01-01')");
    // The two ATENDIDO orders differ in value, so the expected 20.00 shows that the later one is
    // read: a sum would give 30, and taking order 102 would give 99.
    banco.sql("insert into pedidos (num_pedido, codigo_cliente, situacao, total_liquido) values"
              " (100, 2, 'ATENDIDO', 10), (101, 2, 'ATENDIDO', 20), (102, 2, 'NAO ATENDIDO', 99)");
    auto rel = [&](const QString& dias, bool nunca, const QString& ordem) {
        FiltroClientesSemCompra f;
        f.dias = dias;
        f.incluirNuncaCompraram = nunca;
        f.ordem = ordem;
        // A fixed today keeps the cut-off still: 30 days before 31 March is 1 March. ANA bought on
        // that very day and is not listed, while BRUNO, one day earlier, is. DAVI is older still
        // but inactive.
        f.hoje = QDate(2026, 3, 31);
        return clientesSemCompra(conn(), f);
    };
    EXPECT_EQ(linhas(rel(QStringLiteral("30"), false, QStringLiteral("CIDADE")), "frxDBRel_Tabelas", {"nome", "total_liquido"}),
              QStringList {QStringLiteral("BRUNO|20.00")});
    // CARLA has no last order date, so she appears just when customers who never bought are asked
    // for.
    EXPECT_EQ(linhas(rel(QStringLiteral("30"), true, QStringLiteral("CIDADE")), "frxDBRel_Tabelas", {"nome"}), (QStringList {"BRUNO", "CARLA"}));
    // Days that are no number don't fail the report: ANA is listed too, so the 30-day cut-off no
    // longer holds her back.
    EXPECT_EQ(linhas(rel(QStringLiteral("abc"), true, QStringLiteral("CLIENTE")), "frxDBRel_Tabelas", {"nome"}),
              (QStringList {"ANA", "BRUNO", "CARLA"}));
    EXPECT_EQ(rel(QStringLiteral("30"), false, QString()).dados.textos.value(QStringLiteral("memo12")),
              QStringLiteral("REL DE CLIENTES SEM COMPRA - ESTÃO A 30 DIAS SEM EFETUAR COMPRAS"));
    EXPECT_TRUE(pdf(rel(QStringLiteral("30"), false, QString())).contains(QStringLiteral("BRUNO AMPARO")));
}

TEST_F(AnaliseVendasTest, ItensAbaixoDaMargemUmaVezCada)
{
    // The typed markup uses a dot for thousands and a comma for decimals. It is brought to two
    // places, and empty or unreadable text becomes 0,00.
    for (const auto& [digitado, fica] : {std::pair {"", "0,00"}, std::pair {"1.234,5", "1.234,50"}, std::pair {"abc", "0,00"}, std::pair {"12", "12,00"}})
        EXPECT_EQ(formataMargem(QString::fromLatin1(digitado)), QString::fromLatin1(fica)) << digitado;
    banco.sql("insert into clientes (id_cliente, nome) values (1, 'ANA')");
    banco.sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, situacao) values (110, '2026-01-05', 1, 'NAO ATENDIDO')");
    // Against a stock cost of 10, part 1 at 8 gives (8 - 10) / 10 = -20 % and part 2 at 15 gives
    // 50 %. Part 4 has no cost to divide by and is reported at 100 %.
    banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total) values"
              " (110, 1, 1, 1, 1, 8, 8), (110, 2, 2, 1, 1, 15, 15), (110, 3, 4, 1, 1, 3, 3)");
    // The filter is filled by position: start, end, markup text, company name. Reordering its
    // fields would break this call.
    auto rel = [&](const char* m) { return pedidosAbaixoMargem(conn(), {QDate(2026, 1, 1), QDate(2026, 1, 31), QString::fromLatin1(m), QStringLiteral("LOJA")}); };
    EXPECT_EQ(linhas(rel("000,00"), "frxDBRel_Tabelas", {"codigo_produto", "margem"}), QStringList {QStringLiteral("P1|-20.00")});
    EXPECT_EQ(linhas(rel("150,00"), "frxDBRel_Tabelas", {"codigo_produto", "margem"}), (QStringList {"P1|-20.00", "P2|50.00", "P4|100.00"}));
    EXPECT_EQ(rel("1.234,50").dados.textos.value(QStringLiteral("memo12")),
              QStringLiteral("RELAÇÃO DE PEDIDOS ABAIXO DA MARGEM MÍNIMA: 1.234,50% - PERÍODO: 01/01/2026 À 31/01/2026"));
    EXPECT_TRUE(pdf(rel("000,00")).contains(QStringLiteral("110 05/01/2026 ANA P1 PARAFUSO 8,00 10,00 -20,00")));
}

TEST_F(AnaliseVendasTest, ResumoFisicoFinanceiro)
{
    banco.sql("insert into clientes (id_cliente, nome, ativo) values (1, 'ANA', 'SIM'), (2, 'BRUNO', 'SIM')");
    banco.sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, situacao, tipo_venda) values"
              " (120, '2026-02-05', 1, 'ATENDIDO', 'VENDA'), (121, '2026-02-06', 2, 'ATENDIDO', 'ORÇAMENTO')");
    // Order 120 sold 5 and took 1 back, so 4 count. The null return of order 121 has to read as
    // zero, or its quantity would be lost.
    banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, total) values"
              " (120, 1, 1, 1, 5, 1, 40), (121, 1, 1, 1, 1, null, 10)");
    // Two movements of one sale with different costs: the expected 28.00 is 4 x 7, neither the
    // average of 6.5 nor both costs added.
    banco.sql("insert into estoque_movimentacao (id_produto, codigo_marca, num_documento, tipo_dcto, data, preco_custo) values"
              " (1, 1, '120', 'PE', '2026-02-05', 6), (1, 1, '120', 'PE', '2026-02-05', 7)");
    auto rel = [&](const QString& tipo, int cliente) {
        FiltroResumoFisico f;
        f.inicio = QDate(2026, 2, 1);
        f.fim = QDate(2026, 2, 28);
        f.tipoVenda = tipo;
        // A client of -1 means no filter by customer.
        f.cliente = cliente;
        return resumoFisico(conn(), f);
    };
    const QStringList campos {"codigo_produto", "quantidade", "preco_unitario_medio", "prcusto", "total", "margem"};
    const auto venda = rel(QStringLiteral("VENDA"), -1);
    // The markup is taken on cost: (40 - 28) / 28 = 42.86 %, and the average price is 40 / 4 = 10.
    EXPECT_EQ(linhas(venda, "frxDBResumo", campos), QStringList {QStringLiteral("P1|4.00|10.00|28.00|40.00|42.86")});
    EXPECT_EQ(venda.dados.textos.value(QStringLiteral("memMargemGeral")), QStringLiteral("42,86"));
    EXPECT_EQ(linhas(rel(QStringLiteral("TODOS"), -1), "frxDBResumo", campos), QStringList {QStringLiteral("P1|5.00|10.00|28.00|50.00|78.57")});
    // No cost at all: no markup to show, and the report still runs.
    const auto semCusto = rel(QStringLiteral("TODOS"), 2);
    EXPECT_EQ(linhas(semCusto, "frxDBResumo", campos), QStringList {QStringLiteral("P1|1.00|10.00||10.00|")});
    EXPECT_TRUE(semCusto.dados.textos.value(QStringLiteral("memMargemGeral")).isEmpty());
    EXPECT_TRUE(pdf(venda).contains(QStringLiteral("Total Geral: 10,00 40,00 28,00 42,86")));
}

} // namespace
} // namespace kiv::reports
