// The ABC curves on a small database with known sums: each curve's rows, shares and running shares,
// the order-type rules, the product kept under two brands counted once, and the printed pages.
#include "reports/CurvasAbc.h"
#include "reports/ui/JanelaRelatorio.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Seeds a test database, runs the ABC curve query on it and compares the result with figures
// worked out by hand from the seed rows. The fixture's curva() fills a January 2026 filter, lets
// the test adjust it and returns a Relatorio, which is then read in one of two ways. linhas()
// flattens a dataset to text rows for exact comparison, while pdf() renders the report and
// extracts its printed text. PrintTo stands in Qt's namespace so that googletest finds it by
// argument lookup and shows a QString readably on failure. The expected values depend on the seed
// as a whole, so a new order, item or cost can shift several cases at once.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// One text per row: the fields joined by "|", numbers with two places.
QStringList linhas(const Relatorio& r, const char* alias, const QStringList& campos)
{
    // A missing dataset yields one marker row instead of an empty list, so a case that expects no
    // rows still fails when the alias is wrong.
    const auto d = r.dados.conjunto(QLatin1String(alias));
    if (!d)
        return {QStringLiteral("<sem %1>").arg(QLatin1String(alias))};
    QStringList out;
    for (int i = 0; i < d->rowCount(); ++i) {
        QStringList l;
        for (const QString& campo : campos) {
            const int c = static_cast<int>(d->fieldNames().indexOf(campo));
            // The field is looked up inside the row loop, so a misspelt field shows up only when
            // the dataset has rows; the case with an empty period would not notice it.
            if (c < 0)
                return {QStringLiteral("<sem campo %1>").arg(campo)};
            const QVariant v = d->value(i, c);
            // Decimals are fixed to two places so that 110 and 110.00 compare alike; other types,
            // counts included, go through toString() unrounded.
            l << (v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().toFixed(2)
                                                                            : v.toString());
        }
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

// Googletest constructs a new fixture for each test, so the seed is inserted again before each one
// and nothing carries over between them.
class CurvasAbcTest : public ::testing::Test {
protected:
    CurvasAbcTest() : banco(QStringLiteral("reports_abc"))
    {
        banco.sql("insert into empresa (fantasia) values ('LOJA ABC')");
        banco.sql("insert into vendedores (codigo, nome, ativo) values (1, 'VERA', 'SIM'), (2, 'VITOR', 'SIM'), (3, 'VALDO', 'SIM')");
        // ANA's own seller is VERA although VITOR sells her order 12, which lets the client curve
        // show whose name it prints. CARLA has no seller, hence the empty field in "CARLA||20.00".
        banco.sql("insert into clientes (id_cliente, nome, vendedor, ativo) values (1, 'ANA', 1, 'SIM'), (2, 'BRUNO', 2, 'SIM'),"
                  " (3, 'CARLA', null, 'SIM')");
        banco.sql("insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM'), (2, 'BETA', 'SIM')");
        // PORCA is the description of product 2 and also the application of product 3, so a search
        // for it can tell the two columns apart.
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao, aplicacao) values"
                  " (1, 'P1', 'PARAFUSO', 'MADEIRA'), (2, 'P2', 'PORCA', null), (3, 'P3', 'ARRUELA LISA', 'PORCA')");
        // Product 1 is kept under both brands; product 3's cost was updated before the period.
        banco.sql("insert into estoque (codigo, codigo_marca, preco_custo, atualizadoc, ativo) values"
                  " (1, 1, 10, '2026-01-02', 'SIM'), (1, 2, 12, '2026-01-02', 'SIM'), (2, 2, 0, '2026-01-02', 'SIM'),"
                  " (3, 1, 5, '2025-12-01', 'SIM')");
        // Each order tests a rule: 10 carries a freight of 10, 12 is not served, 13 is a quote, 14
        // falls one day after the period and 16 is worth nothing. The 999 of order 14 is large
        // enough to upset every share if the end date slipped.
        banco.sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, situacao, tipo_venda, origem,"
                  " total_liquido, valor_frete) values"
                  " (10, '2026-01-05', 1, 1, 'ATENDIDO', 'VENDA', 'BALCÃO', 100, 10),"
                  " (11, '2026-01-10', 2, 2, 'ATENDIDO', 'VENDA', 'SITE', 50, null),"
                  " (12, '2026-01-15', 1, 2, 'NAO ATENDIDO', 'VENDA', 'BALCÃO', 30, null),"
                  " (13, '2026-01-20', 3, 1, 'ATENDIDO', 'ORÇAMENTO', 'BALCÃO', 20, null),"
                  " (14, '2026-02-01', 2, 1, 'ATENDIDO', 'VENDA', 'BALCÃO', 999, null),"
                  " (15, '2026-01-25', 1, 1, 'ATENDIDO', 'VENDA', 'BALCÃO', 10, null),"
                  " (16, '2026-03-03', 2, 2, 'ATENDIDO', 'VENDA', 'BALCÃO', 0, null)");
        // Each item's total is quantity times price, and the items of an order add up to its
        // total_liquido, as in 40 + 60 = 100 for order 10. Its one returned unit separates net
        // from gross figures. Order 16 has no items, so only the order-based curves can see it.
        banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, total,"
                  " quantidade_devolvida) values"
                  " (10, 1, 1, 1, 2, 20, 40, 1), (10, 2, 2, 2, 3, 20, 60, null), (11, 1, 1, 1, 5, 10, 50, null),"
                  " (12, 1, 3, 1, 1, 30, 30, null), (13, 1, 2, 2, 4, 5, 20, null), (14, 1, 1, 1, 100, 9.99, 999, null),"
                  " (15, 1, 1, 1, 1, 10, 10, null)");
    }

    // The adjustment runs after the defaults are set, so it can override any of them, the dates
    // included. An empty std::function tests false and leaves the defaults alone.
    Relatorio curva(CurvaAbc c, const std::function<void(FiltroAbc&)>& ajusta = {})
    {
        FiltroAbc f;
        f.curva = c;
        f.inicio = QDate(2026, 1, 1);
        f.fim = QDate(2026, 1, 31);
        f.fantasia = QStringLiteral("LOJA ABC");
        if (ajusta)
            ajusta(f);
        return curvaAbc(banco.dm->dmgeral->UniConnection1, f);
    }

    // Takes the report through the real layout: montaRelatorio() loads it from the resources below
    // KIV_SOURCE_DIR, prepare() comes before the export, and pdftotext turns the PDF back into
    // text. Both that variable and the pdftotext program must be present in the test environment.
    QString pdf(const Relatorio& r)
    {
        auto rep = ui::montaRelatorio(r, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
        rep.prepare();
        const QString arquivo = dir.path() + QStringLiteral("/abc.pdf");
        platform::report::exportPdf(rep, arquivo);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        // A program that cannot start, runs past 60 seconds or exits with an error gives an empty
        // text, so the caller's contains() checks fail instead of passing unnoticed.
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        // The -layout option pads columns with blanks, so runs of blanks and tabs shrink to one;
        // line breaks stay, and an expected fragment must therefore lie on one printed line.
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    shell::testing::BancoTeste banco;
    QTemporaryDir dir;
};

const QStringList kClientes {QStringLiteral("cliente"), QStringLiteral("vendedor"), QStringLiteral("valor"), QStringLiteral("perc"),
                             QStringLiteral("acumulado")};
// Returns lower both columns here. For PARAFUSO the quantity is (2 - 1) + 5 + 1 = 7 and the value
// 20 + 50 + 10 = 80, which is 57.14% of 140.
const QStringList kFinanceiro {QStringLiteral("produto"), QStringLiteral("marca"), QStringLiteral("quantidade"), QStringLiteral("valor"),
                               QStringLiteral("perc"), QStringLiteral("acumulado")};
// In the physical curve "valor" holds a quantity, and returns are not taken off: PARAFUSO has 2 +
// 5 + 1 = 8 of 11 units, or 72.73%. Counting it once per stock brand would give 16.
const QStringList kFisico {QStringLiteral("produto"), QStringLiteral("marca"), QStringLiteral("valor"), QStringLiteral("perc"),
                           QStringLiteral("acumulado")};
// VERA's "rentabilidade" of 150.00 fits unit prices of 20 + 20 + 10 = 50 against costs of 10 + 0 +
// 10 = 20, not weighted by quantity. "Tiquete" is the number of orders, 2 for her orders 10 and
// 15.
const QStringList kVendedor {QStringLiteral("vendedor"), QStringLiteral("valor"), QStringLiteral("porcentagem"),
                             QStringLiteral("Acumulativo"), QStringLiteral("rentabilidade"), QStringLiteral("Tiquete")};
// The origins add up to the same net total as the sellers: BALCÃO has 100 + 10 - 10 = 100 and SITE
// 50, out of 150.
const QStringList kOrigem {QStringLiteral("origem"), QStringLiteral("valor"), QStringLiteral("porcentagem")};
// When the filter is a product or a brand, "codigo_produto" must still exist as a field but comes
// out empty, as in "BRUNO||5.00".
const QStringList kClienteProduto {QStringLiteral("nome"), QStringLiteral("codigo_produto"), QStringLiteral("valor"),
                                   QStringLiteral("porcentagem"), QStringLiteral("Acumulativo")};

TEST_F(CurvasAbcTest, CadaCurvaComSuasParticipacoes)
{
    // The alias is part of the case because one curve can fill several datasets; the seller curve
    // is read through frxDBDataset4 for sellers and frxDBDataset6 for origins.
    struct Caso {
        const char* nome;
        CurvaAbc curva;
        std::function<void(FiltroAbc&)> ajusta;
        const char* alias;
        QStringList campos;
        QStringList esperado;
    };
    const QList<Caso> casos {
        {"clients: served sales only, the client's own seller", CurvaAbc::Clientes, {}, "frxDBABC_Clientes", kClientes,
         {"ANA|VERA|110.00|68.75|68.75", "BRUNO|VITOR|50.00|31.25|100.00"}},
        {"clients: every type and situation", CurvaAbc::Clientes, [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("TODOS"); },
         "frxDBABC_Clientes", kClientes,
         {"ANA|VERA|140.00|66.67|66.67", "BRUNO|VITOR|50.00|23.81|90.48", "CARLA||20.00|9.52|100.00"}},
        {"clients: a type other than a sale keeps every situation", CurvaAbc::Clientes,
         [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("ORÇAMENTO"); }, "frxDBABC_Clientes", kClientes, {"CARLA||20.00|100.00|100.00"}},
        {"clients: orders worth nothing give shares of 0", CurvaAbc::Clientes,
         [](FiltroAbc& f) { f.inicio = QDate(2026, 3, 1); f.fim = QDate(2026, 3, 31); }, "frxDBABC_Clientes", kClientes,
         {"BRUNO|VITOR|0.00|0.00|0.00"}},
        {"a period without orders is a report without rows", CurvaAbc::Clientes,
         [](FiltroAbc& f) { f.inicio = QDate(2025, 1, 1); f.fim = QDate(2025, 1, 31); }, "frxDBABC_Clientes", kClientes, {}},
        {"financial: value and quantity net of returns", CurvaAbc::ProdutosFinanceiro, {}, "frxDBABC_Produtos", kFinanceiro,
         {"PARAFUSO|ACME|7.00|80.00|57.14|57.14", "PORCA|BETA|3.00|60.00|42.86|100.00"}},
        {"financial: one brand", CurvaAbc::ProdutosFinanceiro, [](FiltroAbc& f) { f.marca = 2; }, "frxDBABC_Produtos", kFinanceiro,
         {"PORCA|BETA|3.00|60.00|100.00|100.00"}},
        {"physical: a product under two brands counted once, under the item's brand", CurvaAbc::ProdutosFisico, {},
         "frxDBABC_Produtos", kFisico, {"PARAFUSO|ACME|8.00|72.73|72.73", "PORCA|BETA|3.00|27.27|100.00"}},
        {"physical: two words between two blanks are two conditions on description and application", CurvaAbc::ProdutosFisico,
         [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("TODOS"); f.pesquisa = QStringLiteral("PORCA  LISA"); }, "frxDBABC_Produtos",
         kFisico, {"ARRUELA LISA|ACME|1.00|6.25|6.25"}},
        {"physical: a contained word finds the application too, shares of the whole period", CurvaAbc::ProdutosFisico,
         [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("TODOS"); f.pesquisa = QStringLiteral("PORCA"); }, "frxDBABC_Produtos", kFisico,
         {"PORCA|BETA|7.00|43.75|43.75", "ARRUELA LISA|ACME|1.00|6.25|50.00"}},
        {"physical: starting with the text looks at the description first", CurvaAbc::ProdutosFisico,
         [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("TODOS"); f.pesquisa = QStringLiteral("PORCA"); f.contido = false; },
         "frxDBABC_Produtos", kFisico, {"PORCA|BETA|7.00|43.75|43.75"}},
        {"physical: a quote in the search is only text", CurvaAbc::ProdutosFisico,
         [](FiltroAbc& f) { f.pesquisa = QStringLiteral("X' OR '1'='1"); }, "frxDBABC_Produtos", kFisico, {}},
        {"sellers: served sales net of freight, each line's price against its own brand's cost", CurvaAbc::Vendedores, {},
         "frxDBDataset4", kVendedor, {"VERA|100.00|66.67|66.67|150.00|2.00", "VITOR|50.00|33.33|100.00|0.00|1.00"}},
        {"sellers: every type but served only; markup over every situation", CurvaAbc::Vendedores,
         [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("TODOS"); }, "frxDBDataset4", kVendedor,
         {"VERA|120.00|70.59|70.59|175.00|3.00", "VITOR|50.00|29.41|100.00|0.00|1.00"}},
        {"sellers: origins by name descending", CurvaAbc::Vendedores, {}, "frxDBDataset6", kOrigem,
         {"SITE|50.00|33.33", "BALCÃO|100.00|66.67"}},
        {"clients/products: a client's products", CurvaAbc::ClientesProdutos, [](FiltroAbc& f) { f.cliente = 1; },
         "frxDBDatasetProduto_Cliente", kClienteProduto, {"PARAFUSO|P1|3.00|50.00|50.00", "PORCA|P2|3.00|50.00|100.00"}},
        {"clients/products: one row per order holding the product", CurvaAbc::ClientesProdutos,
         [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("TODOS"); f.produto = 1; }, "frxDBDatasetProduto_Cliente", kClienteProduto,
         {"BRUNO||5.00|62.50|62.50", "ANA||2.00|25.00|87.50", "ANA||1.00|12.50|100.00"}},
        {"clients/products: one row per client of the brand", CurvaAbc::ClientesProdutos,
         [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("TODOS"); f.marca = 2; }, "frxDBDatasetProduto_Cliente", kClienteProduto,
         {"CARLA||4.00|57.14|57.14", "ANA||3.00|42.86|100.00"}},
    };
    // EXPECT_EQ does not stop the loop, so one run reports all failing cases, each under its name.
    for (const auto& c : casos)
        EXPECT_EQ(linhas(curva(c.curva, c.ajusta), c.alias, c.campos), c.esperado) << c.nome;
}

TEST_F(CurvasAbcTest, TextosDoModelo)
{
    auto r = curva(CurvaAbc::Vendedores);
    // This compares the raw text, with its two blanks after CURVA; the printed-page test sees one
    // because pdf() collapses them.
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo18")), QStringLiteral("RELATÓRIO DE CURVA  ABC DE VENDEDORES 01/01/2026 até 31/01/2026"));
    // The overall markup takes both sellers together: prices 50 + 10 = 60 against costs 20 + 10 =
    // 30 give 100%.
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo25")), QStringLiteral("100 %"));
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo20")), QStringLiteral("LOJA ABC"));
    // Every cost of the period nil: no overall markup.
    r = curva(CurvaAbc::Vendedores, [](FiltroAbc& f) { f.tipoVenda = QStringLiteral("ORÇAMENTO"); });
    // Only order 13 is of this type, and its product costs 0, so the row's markup falls back to
    // 0.00 instead of dividing by zero.
    EXPECT_EQ(linhas(r, "frxDBDataset4", kVendedor), QStringList {QStringLiteral("VERA|20.00|100.00|100.00|0.00|1.00")});
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo25")), QStringLiteral("0,00%"));
    // (3000 - 2) / 2 is 1499, or 149900%, which pins the thousands point and the dropped decimals.
    EXPECT_EQ(markupGeral(platform::Decimal(3000), platform::Decimal(2)), QStringLiteral("149.900 %"));

    EXPECT_EQ(curva(CurvaAbc::Clientes).dados.textos.value(QStringLiteral("memo12")),
              QStringLiteral("CURVA ABC CLIENTES de 01/01/2026 até 31/01/2026"));
    EXPECT_EQ(curva(CurvaAbc::ProdutosFinanceiro).dados.textos.value(QStringLiteral("memo18")),
              QStringLiteral("- LÍQUIDO DE DEVOLUÇÕES - PERÍODO: 01/01/2026 À 31/01/2026"));
    EXPECT_EQ(curva(CurvaAbc::ProdutosFisico).dados.textos.value(QStringLiteral("memo16")), QStringLiteral("Período: 01/01/2026 a 31/01/2026"));

    struct Cabecalho {
        std::function<void(FiltroAbc&)> ajusta;
        const char* memo9;
        const char* memo7;
        const char* memo23;
        bool colunasDoCliente;
    };
    // The last entry asks for a brand that exists, but in a period without orders: the label stays
    // and the name in memo7 comes out blank.
    const QList<Cabecalho> cabecalhos {{[](FiltroAbc& f) { f.cliente = 1; }, "Cliente:", "ANA", "Cod. Produto", true},
                                       {[](FiltroAbc& f) { f.produto = 1; }, "Produto:", "P1 - PARAFUSO", "Cliente", false},
                                       {[](FiltroAbc& f) { f.marca = 2; }, "Marca:", "BETA", "Cliente", false},
                                       {[](FiltroAbc& f) { f.marca = 2; f.inicio = QDate(2025, 1, 1); f.fim = QDate(2025, 1, 2); },
                                        "Marca:", "", "Cliente", false}};
    for (const auto& c : cabecalhos) {
        const auto rel = curva(CurvaAbc::ClientesProdutos, c.ajusta);
        EXPECT_EQ(rel.dados.textos.value(QStringLiteral("memo9")), QString::fromUtf8(c.memo9));
        EXPECT_EQ(rel.dados.textos.value(QStringLiteral("memo7")), QString::fromUtf8(c.memo7));
        EXPECT_EQ(rel.dados.textos.value(QStringLiteral("memo23")), QString::fromUtf8(c.memo23));
        // These three memos and memo24 are opposites: a client filter shows the former and hides
        // the latter, and a product or brand filter does the reverse.
        for (const char* o : {"memo2", "memo8", "memo17"})
            EXPECT_EQ(rel.dados.visiveis.value(QLatin1String(o)), c.colunasDoCliente) << o << " " << c.memo9;
        EXPECT_EQ(rel.dados.visiveis.value(QStringLiteral("memo24")), !c.colunasDoCliente) << c.memo9;
    }
}

TEST_F(CurvasAbcTest, EntradasRecusadas)
{
    // Only ReportError is caught, so another exception type still fails the test. An empty result
    // means that nothing was thrown, which cannot equal an expected message.
    auto mensagem = [&](const std::function<void(FiltroAbc&)>& ajusta, CurvaAbc c) {
        try {
            (void)curva(c, ajusta);
        } catch (const platform::report::ReportError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    // With no client, product or brand chosen, the curve is refused instead of run over
    // everything.
    EXPECT_EQ(mensagem({}, CurvaAbc::ClientesProdutos), QStringLiteral("Você precisa escolher um filtro!"));
    EXPECT_EQ(mensagem([](FiltroAbc& f) { f.inicio = QDate(); }, CurvaAbc::Clientes), QStringLiteral("Data Inválida"));
    // Both dates are valid here, but the start of 1 February lies after the default end of 31
    // January.
    EXPECT_EQ(mensagem([](FiltroAbc& f) { f.inicio = QDate(2026, 2, 1); }, CurvaAbc::Clientes), QStringLiteral("Data Inválida"));
}

TEST_F(CurvasAbcTest, PaginasImpressas)
{
    struct Caso {
        CurvaAbc curva;
        std::function<void(FiltroAbc&)> ajusta;
        QStringList trechos;
    };
    // The totals are checked as well as the rows: the 3 after "100 %" is the sellers' order count,
    // 2 + 1, and the 10 in the financial total is 7 + 3 units net of returns.
    const QList<Caso> casos {
        {CurvaAbc::Vendedores, {}, {"RELATÓRIO DE CURVA ABC DE VENDEDORES 01/01/2026 até 31/01/2026", "VERA R$ 100,00 66,67% 66,67% 150,00% 2",
                                    "Total GERAL: R$ 150,00 100,00% 100 % 3", "Total: SITE: R$ 50,00 33,33%"}},
        {CurvaAbc::Clientes, {}, {"CURVA ABC CLIENTES de 01/01/2026 até 31/01/2026", "ANA VERA R$ 110,00 68,75% 68,75%", "Total: R$ 160,00 100,00%"}},
        {CurvaAbc::ProdutosFinanceiro, {}, {"CURVA ABC PRODUTOS FINANCEIRO", "PARAFUSO P1 ACME 7 R$ 80,00 57,14% 57,14%", "Total: 10 R$ 140,00 100,00%"}},
        {CurvaAbc::ProdutosFisico, {}, {"CURVA ABC PRODUTOS FÍSICO - Período: 01/01/2026 a 31/01/2026", "PORCA P2 BETA 3 27,27% 100,00%"}},
        {CurvaAbc::ClientesProdutos, [](FiltroAbc& f) { f.produto = 1; f.tipoVenda = QStringLiteral("TODOS"); },
         {"Produto: P1 - PARAFUSO", "BRUNO 5 62,50% 62,50%", "Total Geral: 8 100,00%"}},
    };
    for (const auto& c : casos) {
        const QString texto = pdf(curva(c.curva, c.ajusta));
        for (const QString& t : c.trechos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

} // namespace
} // namespace kiv::reports
