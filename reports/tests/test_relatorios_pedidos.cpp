// The orders and returns reports on a small database: each filter's rows, the titles, the hidden
// values, the printed PDF read back, and a customised layout taking over at the next run.
#include "reports/ProdutosVendedor.h"
#include "reports/RelatoriosPedidos.h"
#include "reports/ui/JanelaRelatorio.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload has to sit in the
// namespace that declares QString. The two macros open and close that namespace when Qt is built
// inside one and expand to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// Reads one field of one dataset as text, one entry per row in the dataset's own order, so a
// comparison checks the sorting as well as the rows. A missing dataset or field gives a single
// marker entry instead of a crash, and the failed comparison then prints which name was not found.
QStringList coluna(const Relatorio& r, const char* alias, const char* campo)
{
    const auto d = r.dados.conjunto(QLatin1String(alias));
    QStringList out;
    if (!d)
        return {QStringLiteral("<sem %1>").arg(QLatin1String(alias))};
    // indexOf returns -1 for an unknown name, which the next check turns into the marker.
    const int c = static_cast<int>(d->fieldNames().indexOf(QLatin1String(campo)));
    if (c < 0)
        return {QStringLiteral("<sem campo %1>").arg(QLatin1String(campo))};
    for (int i = 0; i < d->rowCount(); ++i) {
        // Decimals get two places, so 100 reads "100,00" with a decimal comma although the pattern
        // is written with a point. Other types go through toString, where a null becomes an empty
        // string, and lose their outer blanks.
        const QVariant v = d->value(i, c);
        out << (v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().format(u"0.00")
                                                                          : v.toString().trimmed());
    }
    return out;
}

// GoogleTest builds a new fixture object for each test, so the inserts of the constructor run
// before each test body. Expected lists across the tests depend on these exact rows; a new order
// or item here can change many of them at once.
class RelatoriosPedidos : public ::testing::Test {
protected:
    RelatoriosPedidos() : banco(QStringLiteral("reports_pedidos"))
    {
        banco.sql("insert into empresa (fantasia, mascara_qtd) values ('LOJA TESTE', '#####0.000')");
        // The doubled quote is SQL escaping: the stored city holds one apostrophe.
        banco.sql("insert into clientes (id_cliente, nome, cidade, ativo) values"
                  " (1, 'ANA', 'SANTA BÁRBARA D''OESTE', 'SIM'), (2, 'BRUNO', 'CAMPINAS', 'SIM')");
        banco.sql("insert into vendedores (codigo, nome, ativo) values (1, 'VERA', 'SIM'), (2, 'VITOR', 'SIM')");
        banco.sql("insert into representacoes (codigo, razao_social, ativo) values (1, 'REPRES LTDA', 'SIM')");
        banco.sql("insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA')");
        // The stored name is PORCA D'AGUA. Its apostrophe lets the tests pass a quote through the
        // product filters and find it again in the printed text.
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao) values"
                  " (1, 'P1', 'PARAFUSO'), (2, 'P2', 'PORCA D''AGUA')");
        // 10: served, both brands; 11: not served, brand 2; 12: recovered; 13: deleted; 14: served, site, no items.
        banco.sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_representante,"
                  " situacao, tipo_venda, origem, total_liquido, total_bruto) values"
                  " (10, '2026-01-05', 1, 1, 1, 'ATENDIDO', 'VENDA', 'BALCÃO', 100.00, 110.00),"
                  " (11, '2026-01-20', 2, 2, null, 'NAO ATENDIDO', 'ORÇAMENTO', 'PDV', 50.00, 50.00),"
                  " (12, '2026-01-21', 1, 1, null, 'RECUPERADO', 'VENDA', 'BALCÃO', 70.00, 70.00),"
                  " (13, '2026-01-22', 2, 1, null, 'EXCLUIDO', 'VENDA', 'BALCÃO', 80.00, 80.00),"
                  " (14, '2026-02-03', 2, 2, null, 'ATENDIDO', 'VENDA', 'SITE', 30.00, 30.00)");
        // The items of order 10 add up to its net total: 2 × 20 = 40 for brand 1 and 3 × 20 = 60
        // for brand 2. The gap between 60 and 100 is what shows whether a brand filter touches the
        // order total.
        banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, desconto, total) values"
                  " (10, 1, 1, 1, 2, 20, 0, 40.00), (10, 2, 2, 2, 3, 20, 0, 60.00), (11, 1, 2, 2, 1, 50, 0, 50.00)");
        // Two cash entries for one order: a plain join with caixa would list order 10 twice and
        // double its sums, while the tests expect it once.
        banco.sql("insert into caixa (num_pedido, total) values (10, 100.00), (10, 0.00)");
        // Order 10: an older and a newer authorised invoice, and a rejected one after them.
        banco.sql("insert into nf_saida (id_nf_saida, num_pedido) values (1, 10), (2, 10), (3, 10)");
        // 503 is the highest number but was rejected, so taking the last invoice without looking
        // at the status would give the wrong one; 502 is expected.
        banco.sql("insert into nf_saida_envios (id_nf_saida, status, nnf) values"
                  " (1, 'AUTORIZADA', 501), (2, 'AUTORIZADA', 502), (3, 'REJEITADA', 503)");
    }

    Relatorio pedidos(const FiltroPedidos& f) { return relatorioPedidos(banco.dm->dmgeral->UniConnection1, f); }

    // Assembles, prepares and exports the report, then returns the text of the PDF with runs of
    // blanks reduced to one. The report has to be prepared before the export, which writes the
    // prepared pages. Each call writes the same r.pdf, which is safe to reuse because the text is
    // read before returning.
    QString pdf(const Relatorio& r, const QString& pasta)
    {
        auto rep = ui::montaRelatorio(r, pasta);
        rep.prepare();
        const QString arquivo = dir.path() + QStringLiteral("/r.pdf");
        platform::report::exportPdf(rep, arquivo);
        // Needs the pdftotext program on the search path. If it cannot start, takes over 60
        // seconds or ends with an error code, the result is an empty string and the checks for
        // expected text fail.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        // pdftotext gives the spaces between words by their width; the exact title is checked above.
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    shell::testing::BancoTeste banco;
    // The directory and whatever the tests put in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

TEST_F(RelatoriosPedidos, FiltrosDosPedidos)
{
    // One filter to try: ajusta changes a default filter, and pedidos lists the order numbers
    // expected back, in row order.
    struct Caso {
        const char* nome;
        std::function<void(FiltroPedidos&)> ajusta;
        QStringList pedidos;
    };
    const QList<Caso> casos {
        {"served by default", [](FiltroPedidos&) {}, {"10", "14"}},
        {"TODOS is served or not served, never recovered or deleted",
         [](FiltroPedidos& f) { f.situacao = QStringLiteral("TODOS"); }, {"10", "11", "14"}},
        {"recovered only when chosen", [](FiltroPedidos& f) { f.situacao = QStringLiteral("RECUPERADO"); }, {"12"}},
        {"deleted only when chosen", [](FiltroPedidos& f) { f.situacao = QStringLiteral("EXCLUIDO"); }, {"13"}},
        {"brand keeps an order with one item of it",
         [](FiltroPedidos& f) { f.situacao = QStringLiteral("TODOS"); f.marca = 2; }, {"10", "11"}},
        {"brand of no item", [](FiltroPedidos& f) { f.situacao = QStringLiteral("TODOS"); f.marca = 1; }, {"10"}},
        {"with a cash entry", [](FiltroPedidos& f) { f.situacao = QStringLiteral("TODOS"); f.naoFaturados = true; }, {"10"}},
        {"order type with a cedilla",
         [](FiltroPedidos& f) { f.situacao = QStringLiteral("TODOS"); f.tipoVenda = QStringLiteral("ORÇAMENTO"); }, {"11"}},
        {"origin", [](FiltroPedidos& f) { f.origem = QStringLiteral("SITE"); }, {"14"}},
        {"origin holding a quote finds nothing and breaks nothing",
         [](FiltroPedidos& f) { f.origem = QStringLiteral("X' or '1'='1"); }, {}},
        {"period across a month boundary",
         [](FiltroPedidos& f) {
             f.situacao = QStringLiteral("TODOS");
             f.porData = true;
             f.inicio = QDate(2026, 1, 20);
             f.fim = QDate(2026, 2, 5);
         },
         {"11", "14"}},
        {"order number", [](FiltroPedidos& f) { f.numPedido = QStringLiteral("14"); }, {"14"}},
        {"customer", [](FiltroPedidos& f) { f.situacao = QStringLiteral("TODOS"); f.cliente = 2; }, {"11", "14"}},
        {"seller", [](FiltroPedidos& f) { f.vendedor = 1; }, {"10"}},
        {"representative", [](FiltroPedidos& f) { f.representante = 1; }, {"10"}},
        {"seller order", [](FiltroPedidos& f) { f.situacao = QStringLiteral("TODOS"); f.ordem = QStringLiteral("VENDEDOR"); },
         {"10", "11", "14"}},
        {"customer order", [](FiltroPedidos& f) { f.situacao = QStringLiteral("TODOS"); f.ordem = QStringLiteral("CLIENTE"); },
         {"10", "11", "14"}},
    };
    // Both kinds are held to the same expected list: the kind changes the layout and the datasets,
    // not which orders are listed.
    for (const char* tipo : {"NORMAL", "RESUMIDO"})
        for (const auto& c : casos) {
            // A new filter for each run keeps the settings of one case from leaking into the next.
            FiltroPedidos f;
            f.tipo = QLatin1String(tipo);
            c.ajusta(f);
            EXPECT_EQ(coluna(pedidos(f), "frxDBRel_Tabelas", "num_pedido"), c.pedidos) << tipo << ": " << c.nome;
        }
}

TEST_F(RelatoriosPedidos, ItensNotaETotaisPorCliente)
{
    FiltroPedidos f;
    f.situacao = QStringLiteral("TODOS");
    f.marca = 2;
    // A brand keeps only its items; the order totals stay the whole order's.
    const Relatorio normal = pedidos(f);
    // Orders 10 and 11 each have one item of brand 2, both the same product, so the description
    // appears twice and PARAFUSO is gone.
    EXPECT_EQ(coluna(normal, "frxDBRel_Tabelas2", "descricao"), (QStringList {"PORCA D'AGUA", "PORCA D'AGUA"}));
    // Order 10 still shows 100,00, not the 60,00 of its brand 2 item.
    EXPECT_EQ(coluna(normal, "frxDBRel_Tabelas", "total_liquido"), (QStringList {"100,00", "50,00"}));
    // -1 switches the brand filter off again, as the three item rows below show.
    f.marca = -1;
    f.tipo = QStringLiteral("RESUMIDO");
    const Relatorio resumido = pedidos(f);
    // The summary kind puts its items in frxDBRel_Itens, while the normal kind uses
    // frxDBRel_Tabelas2. Order 10 has two items, 11 has one and 14 has none.
    EXPECT_EQ(coluna(resumido, "frxDBRel_Itens", "num_pedido"), (QStringList {"10", "10", "11"}));
    // The latest authorised invoice; none: empty.
    EXPECT_EQ(coluna(resumido, "frxDBRel_Tabelas", "nnf"), (QStringList {"502", "", ""}));
    // This kind groups by customer: ANA has order 10 with 100, and BRUNO has 11 and 14, 50 + 30 =
    // 80. The recovered 12 and the deleted 13 stay out of the sums.
    f.tipo = QStringLiteral("SINTETICO");
    f.ordem = QStringLiteral("NUM_PEDIDO");
    const Relatorio sintetico = pedidos(f);
    EXPECT_EQ(coluna(sintetico, "frxDBRel_Tabelas", "nome"), (QStringList {"ANA", "BRUNO"}));
    EXPECT_EQ(coluna(sintetico, "frxDBRel_Tabelas", "total"), (QStringList {"100,00", "80,00"}));
    // The filter asks for NUM_PEDIDO, yet the title must say CLIENTE, since rows grouped by
    // customer have no order number to sort by. The title travels in textos under the name of the
    // layout object that shows it.
    EXPECT_EQ(sintetico.dados.textos.value(QStringLiteral("memo12")),
              QStringLiteral("RELAÇÃO DE PEDIDOS              ORDEM: CLIENTE"));
}

TEST_F(RelatoriosPedidos, TitulosEValoresOcultos)
{
    FiltroPedidos f;
    // Titles are compared character by character, blanks included, because the PDF text used
    // elsewhere has its blanks reduced and cannot show a wrong gap. The summary kind below has
    // wider gaps than the normal one.
    EXPECT_EQ(tituloPedidos(f), QStringLiteral("RELAÇÃO DE PEDIDOS          ORDEM: NUM_PEDIDO"));
    f.porData = true;
    f.inicio = QDate(2026, 1, 1);
    f.fim = QDate(2026, 1, 31);
    EXPECT_EQ(tituloPedidos(f),
              QStringLiteral("RELAÇÃO DE PEDIDOS          PERÍODO: 01/01/2026 À 31/01/2026          ORDEM: NUM_PEDIDO"));
    f.tipo = QStringLiteral("RESUMIDO");
    EXPECT_EQ(tituloPedidos(f),
              QStringLiteral("RELAÇÃO DE PEDIDOS              PERÍODO: 01/01/2026 À 31/01/2026                ORDEM: NUM_PEDIDO"));
    f.naoMostrarValores = true;
    const Relatorio r = pedidos(f);
    // The fallback of true treats an absent name as visible, so a value that the report forgets to
    // hide fails the check.
    for (const char* m : {"memo17", "memo18", "memo20", "memo21", "memoTotal"})
        EXPECT_FALSE(r.dados.visiveis.value(QLatin1String(m), true)) << m;
    // Hiding the values must not drop rows: order 10 is the one served order of January.
    EXPECT_EQ(r.dados.conjunto(QStringLiteral("frxDBRel_Tabelas"))->rowCount(), 1);
}

TEST_F(RelatoriosPedidos, EntradasRecusadas)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroPedidos&)> ajusta;
    };
    // The order and the kind come from fixed sets and the order number must be a number in range,
    // so other text is refused with a ReportError before it can become part of a query.
    // 99999999999 is all digits but exceeds the 32-bit limit of 2147483647.
    const QList<Caso> casos {
        {"unknown order", [](FiltroPedidos& f) { f.ordem = QStringLiteral("p.num_pedido; drop table pedidos"); }},
        {"unknown kind", [](FiltroPedidos& f) { f.tipo = QStringLiteral("OUTRO"); }},
        {"order number with letters", [](FiltroPedidos& f) { f.numPedido = QStringLiteral("1x"); }},
        {"order number too large", [](FiltroPedidos& f) { f.numPedido = QStringLiteral("99999999999"); }},
    };
    for (const auto& c : casos) {
        FiltroPedidos f;
        c.ajusta(f);
        EXPECT_THROW((void)pedidos(f), platform::report::ReportError) << c.nome;
    }
    // All five orders of the fixture are still there, so the text after the semicolon in the first
    // case was never run.
    EXPECT_EQ(banco.value("select count(*) from pedidos"), QStringLiteral("5"));
}

TEST_F(RelatoriosPedidos, PdfComTituloEModeloPersonalizadoSemReiniciar)
{
    const QString pasta = dir.path() + QStringLiteral("/programa");
    // QFile::copy does not create directories, so the target folders have to exist first.
    ASSERT_TRUE(QDir().mkpath(pasta + QStringLiteral("/relatorios/atendimento")));
    ASSERT_TRUE(QDir().mkpath(pasta + QStringLiteral("/relatorios/personalizados")));
    // KIV_SOURCE_DIR must name the root of the source tree. Without it the path starts at
    // /resources, the copy fails and the assertion ends the test there.
    const QString fonte = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/atendimento/");
    for (const char* n : {"rel_pedido_normal", "rel_pedido_resumido", "rel_pedido_sintetico"})
        ASSERT_TRUE(QFile::copy(fonte + QLatin1String(n) + QStringLiteral(".fr3"),
                                pasta + QStringLiteral("/relatorios/atendimento/") + QLatin1String(n) + QStringLiteral(".fr3")));
    FiltroPedidos f;
    f.fantasia = QStringLiteral("LOJA TESTE");
    const QString texto = pdf(pedidos(f), pasta);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE PEDIDOS ORDEM: NUM_PEDIDO"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("LOJA TESTE")));
    EXPECT_TRUE(texto.contains(QStringLiteral("PORCA D'AGUA")));
    // Proves that the custom text is absent before the custom layout exists, so finding it later
    // can come from nothing but the new file.
    EXPECT_FALSE(texto.contains(QStringLiteral("MODELO DA LOJA")));
    // The listed orders' total, as the orders of the report add up.
    const QString soma = banco.value("select replace(to_char(sum(total_liquido), 'FM999990.00'), '.', ',') from pedidos"
                                     " where situacao = 'ATENDIDO'");
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: ") + soma)) << soma.toStdString() << "\n" << texto.toStdString();

    // The file has the same base name as the standard layout, and that match in personalizados is
    // what makes it take over.
    QFile custom(pasta + QStringLiteral("/relatorios/personalizados/rel_pedido_normal.fr3"));
    ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
    // memo12 is left empty on purpose: the report fills it by object name, so a custom layout that
    // keeps the name still gets the title.
    custom.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="x"><page size="A4"/>
<pageHeader height="10"><text x="0" y="0" w="190" h="5">MODELO DA LOJA</text>
<text name="memo12" x="0" y="5" w="100" h="5"></text></pageHeader>
<masterData dataset="frxDBRel_Tabelas" height="5"><text x="0" y="0" w="50" h="5">[num_pedido]</text></masterData>
</report>)");
    // Closing flushes the buffered text to disk; the next call reads the file.
    custom.close();
    // Same process, same filter and same folder: the layout has to be looked up again on each run,
    // not kept from the first one.
    const QString depois = pdf(pedidos(f), pasta);
    EXPECT_TRUE(depois.contains(QStringLiteral("MODELO DA LOJA"))) << depois.toStdString();
    EXPECT_TRUE(depois.contains(QStringLiteral("RELAÇÃO DE PEDIDOS"))) << depois.toStdString();
}

// Adds returns to the orders. The base constructor runs first, so the orders, products and brands
// these rows refer to are already in place.
class RelatorioDevolucao : public RelatoriosPedidos {
protected:
    RelatorioDevolucao()
    {
        banco.sql("insert into motivodevolucao (codigo, descricao) values (1, 'DEFEITO'), (2, 'ARREPENDIMENTO')");
        banco.sql("insert into modalidade_reembolco (codigo, descricao) values (1, 'DINHEIRO'), (2, 'VALE')");
        banco.sql("insert into usuarios (idusuario, nome) values (7, 'RITA')");
        // The two returns fall on either side of a month end, and the second has no user, so a
        // filter on the responsible person must leave it out.
        banco.sql("insert into pedido_devolucao (num_pedido, sequencia, data, modalidade_reembolso, usuario) values"
                  " (10, 1, '2026-01-31', 1, 7), (11, 1, '2026-02-01', 2, null)");
        banco.sql("insert into itens_pedido_devolucao (num_pedido, sequencia, id_produto, codigo_marca, qtd_devolvida,"
                  " preco_unitario, motivo_devolucao) values"
                  " (10, 1, 1, 1, 1.5, 20, 1), (10, 1, 2, 2, 1, 20, 2), (11, 1, 2, 2, 1, 50, 1)");
    }
    Relatorio devolucao(const FiltroDevolucao& f) { return relatorioDevolucao(banco.dm->dmgeral->UniConnection1, f); }
};

TEST_F(RelatorioDevolucao, FiltrosDasDevolucoes)
{
    // One filter on the returns, with the expected rows written as brand and order number, one row
    // per returned item.
    struct Caso {
        const char* nome;
        std::function<void(FiltroDevolucao&)> ajusta;
        QStringList linhas;   // brand/order number
    };
    // The dates apply to the return and not to the order: order 10 is from 5 January, outside the
    // range, but its return of 31 January is listed. That day is also the end of the first case,
    // so the end is inclusive. Customer and seller come from the order: seller 2 gives order 11.
    const QList<Caso> casos {
        {"the range always applies", [](FiltroDevolucao& f) { f.fim = QDate(2026, 1, 31); }, {"ACME/10", "BETA/10"}},
        {"across a month boundary, brand leads", [](FiltroDevolucao&) {}, {"ACME/10", "BETA/10", "BETA/11"}},
        {"product with a quote, exact", [](FiltroDevolucao& f) { f.produto = QStringLiteral("PORCA D'AGUA"); },
         {"BETA/10", "BETA/11"}},
        {"product part of a name finds nothing", [](FiltroDevolucao& f) { f.produto = QStringLiteral("PORCA"); }, {}},
        {"customer", [](FiltroDevolucao& f) { f.cliente = 2; }, {"BETA/11"}},
        {"modality", [](FiltroDevolucao& f) { f.modalidade = 1; }, {"ACME/10", "BETA/10"}},
        {"seller", [](FiltroDevolucao& f) { f.vendedor = 2; }, {"BETA/11"}},
        {"reason", [](FiltroDevolucao& f) { f.motivo = 2; }, {"BETA/10"}},
        {"responsible", [](FiltroDevolucao& f) { f.responsavel = 7; }, {"ACME/10", "BETA/10"}},
        {"brand", [](FiltroDevolucao& f) { f.marca = 1; }, {"ACME/10"}},
    };
    for (const auto& c : casos) {
        FiltroDevolucao f;
        // The range is set before ajusta runs, so a case can replace one of the dates, as the
        // first one does.
        f.inicio = QDate(2026, 1, 25);
        f.fim = QDate(2026, 2, 5);
        c.ajusta(f);
        const Relatorio r = devolucao(f);
        const QStringList marcas = coluna(r, "frxDBRel_Tabelas", "marca");
        // Read as a second list and paired by row index; value(i) gives an empty string past the
        // end, so lists of unequal length show up as a mismatch instead of an out-of-range access.
        const QStringList nums = coluna(r, "frxDBRel_Tabelas", "num_pedido");
        QStringList linhas;
        for (int i = 0; i < marcas.size(); ++i)
            linhas << marcas[i] + QLatin1Char('/') + nums.value(i);
        EXPECT_EQ(linhas, c.linhas) << c.nome;
    }
}

TEST_F(RelatorioDevolucao, PdfComTituloQuantidadeESoma)
{
    FiltroDevolucao f;
    f.inicio = QDate(2026, 1, 25);
    f.fim = QDate(2026, 2, 5);
    f.mascaraQtd = QStringLiteral("#####0.000");
    f.fantasia = QStringLiteral("LOJA TESTE");
    const Relatorio r = devolucao(f);
    // nome_1 carries the seller: VERA for the two items of order 10, VITOR for order 11.
    EXPECT_EQ(coluna(r, "frxDBRel_Tabelas", "nome_1"), (QStringList {"VERA", "VERA", "VITOR"}));
    // This directory holds no layouts, so the report has to be assembled without one from the
    // program folder.
    const QString texto = pdf(r, dir.path());
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE DEVOLUÇÕES - DATA DEVOLUÇÃO: 25/01/2026 A 05/02/2026")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("VENCIMENTO")));
    // The returned 1.5 is printed with the three decimals of the mask.
    EXPECT_TRUE(texto.contains(QStringLiteral("1,500")));
    // 1.5 × 20 = 30; 20 + 50 = 70; the whole 100.
    EXPECT_TRUE(texto.contains(QStringLiteral("30,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("70,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("100,00")));
}

TEST(FormatoQuantidade, DaMascaraDaEmpresa)
{
    const QList<std::pair<const char*, const char*>> casos {
        {"#####0.000", "#,##0.000"}, {"#####0.00", "#,##0.00"}, {"#####0.0", "#,##0.0"}, {"#####0", "#,##0"}, {"0.0000", "#,##0.00"}};
    for (const auto& [m, esperado] : casos)
        EXPECT_EQ(formatoQuantidade(QLatin1String(m)), QLatin1String(esperado)) << m;
}

} // namespace
} // namespace kiv::reports

namespace kiv::reports {
namespace {

TEST_F(RelatoriosPedidos, ProdutosPorVendedor)
{
    // Order 10 has two cash entries: its items count once. A served order without a seller forms a line of its own.
    banco.sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, situacao, total_liquido) values"
              " (15, '2026-01-06', 1, null, 'ATENDIDO', 5.00)");
    // Order 14 had no items until here. Its item sold 4 and had 1 returned, and the expected
    // quantity stays 4: returns are not subtracted.
    banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, total)"
              " values (15, 1, 1, 1, 1, 0, 5.00), (14, 1, 2, 1, 4, 1, 30.00)");
    // Expected rows of one filter, plus the two footer texts for quantity and total.
    struct Caso {
        const char* nome;
        std::function<void(FiltroProdutosVendedor&)> ajusta;
        QStringList linhas;   // seller|sold|total
        const char* quantidade;
        const char* total;
    };
    // Worked through for the first case: VERA has 2 + 3 = 5 items and 40 + 60 = 100, VITOR 4 and
    // 30, no seller 1 and 5, so 10 items and R$ 135,00. Order 11 is inside the period but not
    // served. The line without a seller comes last. For the fragment, 3 + 4 = 7 items and 60 + 30
    // = 90.
    const QList<Caso> casos {
        {"every served order of the period", [](FiltroProdutosVendedor&) {}, {"VERA|5|100,00", "VITOR|4|30,00", "|1|5,00"}, "10",
         "R$ 135,00"},
        {"a product", [](FiltroProdutosVendedor& f) { f.produto = 1; }, {"VERA|2|40,00", "|1|5,00"}, "3", "R$ 45,00"},
        {"a brand", [](FiltroProdutosVendedor& f) { f.marca = 2; }, {"VERA|3|60,00"}, "3", "R$ 60,00"},
        {"a fragment with a quote, anywhere", [](FiltroProdutosVendedor& f) { f.descricao = QStringLiteral("D'AG"); },
         {"VERA|3|60,00", "VITOR|4|30,00"}, "7", "R$ 90,00"},
        {"a % is a character, not a wildcard", [](FiltroProdutosVendedor& f) { f.descricao = QStringLiteral("%"); }, {}, "0", "R$ 0,00"},
        {"one day", [](FiltroProdutosVendedor& f) { f.inicio = f.fim = QDate(2026, 1, 6); }, {"|1|5,00"}, "1", "R$ 5,00"},
    };
    for (const auto& c : casos) {
        FiltroProdutosVendedor f;
        f.inicio = QDate(2026, 1, 1);
        f.fim = QDate(2026, 2, 28);
        c.ajusta(f);
        const ProdutosVendedor r = produtosVendedor(banco.dm->dmgeral->UniConnection1, f);
        QStringList linhas;
        // Columns are read by position: 0 is the seller, 1 the quantity sold and 3 the total, so a
        // change to the column order of the query breaks this loop. The quantity pattern drops
        // empty decimals, giving 5 rather than 5,00.
        for (int i = 0; i < r.linhas->rowCount(); ++i)
            linhas << r.linhas->value(i, 0).toString().trimmed() + QLatin1Char('|')
                          + r.linhas->value(i, 1).value<platform::Decimal>().format(u"0.##") + QLatin1Char('|')
                          + r.linhas->value(i, 3).value<platform::Decimal>().format(u"#,##0.00");
        EXPECT_EQ(linhas, c.linhas) << c.nome;
        EXPECT_EQ(r.quantidadeTexto(), QLatin1String(c.quantidade)) << c.nome;
        EXPECT_EQ(r.totalTexto(), QString::fromUtf8(c.total)) << c.nome;
    }
    // A start after the end must be refused with this exact message. ADD_FAILURE is reached when
    // nothing is thrown, and an exception of another type escapes the catch and fails the test
    // too.
    FiltroProdutosVendedor f;
    f.inicio = QDate(2026, 2, 1);
    f.fim = QDate(2026, 1, 1);
    try {
        (void)produtosVendedor(banco.dm->dmgeral->UniConnection1, f);
        ADD_FAILURE() << "a start after the end accepted";
    } catch (const platform::report::ReportError& e) {
        EXPECT_STREQ(e.what(), "Data Inválida");
    }
    // The filter still holds the reversed dates, so both are set again before it is reused.
    f.inicio = QDate(2026, 1, 1);
    f.fim = QDate(2026, 2, 28);
    f.marca = 2;
    // The brand number narrows the rows, while the name is handed over separately for the printed
    // Marca line.
    f.nomeMarca = QStringLiteral("BETA");
    // The filter is passed twice: first to compute the rows, then to supply the period and the
    // brand name for the heading.
    const QString texto = pdf(relatorioProdutosVendedor(produtosVendedor(banco.dm->dmgeral->UniConnection1, f), f), dir.path());
    EXPECT_TRUE(texto.contains(QStringLiteral("RELATÓRIO DE PRODUTO POR VENDEDOR DE 01/01/2026 ATÉ 28/02/2026"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Marca: BETA")));
    EXPECT_TRUE(texto.contains(QStringLiteral("R$ 60,00")));
}

} // namespace
} // namespace kiv::reports
