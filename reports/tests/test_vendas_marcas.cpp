// Sales by brand and the cost of sales on a small database: purchases of the period or of the whole
// month, net quantities, the order of the lines with its running sum, and an item counted once even
// with two stock movements that day or two authorised transmissions of its invoice.
#include "reports/VendasMarcas.h"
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

// GoogleTest finds PrintTo by looking in the namespace of the argument's type. The Qt macros put
// it where QString lives even when Qt is built inside a namespace of its own, so failed
// comparisons print readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// Flattens a dataset to one string per row, the fields joined by "|" in the order of fieldNames().
// An unknown alias gives a single "<sem ...>" line, so a comparison fails with the missing name in
// its message rather than on a null pointer.
QStringList linhas(const Relatorio& r, const QString& alias)
{
    const auto d = r.dados.conjunto(alias);
    if (!d)
        return {QStringLiteral("<sem %1>").arg(alias)};
    QStringList out;
    for (int i = 0; i < d->rowCount(); ++i) {
        QStringList l;
        for (int c = 0; c < d->fieldNames().size(); ++c) {
            const QVariant v = d->value(i, c);
            // Decimals are written with two places and a dot. A null field becomes an empty
            // string, which is how an empty cell shows up as "||" in the expected lines.
            l << (v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().toFixed(2) : v.toString());
        }
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

class VendasMarcasTest : public ::testing::Test {
protected:
    VendasMarcasTest() : banco(QStringLiteral("reports_marcas"))
    {
        banco.sql("insert into empresa (fantasia) values ('LOJA MARCAS')");
        banco.sql("insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM'), (2, 'BETA', 'SIM'), (3, 'GAMA', 'SIM')");
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao) values (1, 'P1', 'PARAFUSO'), (2, 'P2', 'PORCA')");
        // These costs value the sales by brand: ACME sells 3 + 1 net units at 10 and BETA 10 units
        // at 4, so both come to 40.00.
        banco.sql("insert into estoque (codigo, codigo_marca, preco_custo) values (1, 1, 10), (2, 2, 4)");
        // Only 60 and 61 count in the sales by brand, which ask for VENDA. The cost of sales takes
        // no sale type, and there order 63 counts as well.
        banco.sql("insert into pedidos (num_pedido, data_pedido, situacao, tipo_venda, total_liquido) values"
                  " (60, '2026-01-10', 'ATENDIDO', 'VENDA', 100), (61, '2026-02-05', 'ATENDIDO', 'VENDA', 80),"
                  " (62, '2026-01-15', 'ATENDIDO', 'ORÇAMENTO', 400), (63, '2026-01-20', 'ATENDIDO', 'ORÇAMENTO', 9)");
        // Order 60 sells five and takes two back, so its net sale is 3 x 20 = 60 although its
        // total stays 100. A null quantidade_devolvida means nothing came back: order 61 keeps 10
        // x 6 = 60 and 1 x 20 = 20.
        banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, quantidade_devolvida, preco, total)"
                  " values (60, 1, 1, 1, 5, 2, 20, 100), (61, 1, 2, 2, 10, null, 6, 60), (61, 2, 1, 1, 1, null, 20, 20),"
                  " (62, 1, 2, 2, 100, null, 4, 400), (63, 1, 2, 2, 1, null, 9, 9)");
        // Purchases (NF) of each brand; GAMA bought and never sold. Two movements of product 1 on
        // order 60's day.
        banco.sql("insert into estoque_movimentacao (id_produto, codigo_marca, tipo_dcto, data, qtde, preco_custo) values"
                  " (1, 1, 'NF', '2026-01-03', 10, 10), (1, 1, 'NF', '2026-02-25', 2, 10), (2, 2, 'NF', '2026-02-10', 50, 4),"
                  " (9, 3, 'NF', '2026-01-20', 1, 999), (1, 1, 'PD', '2026-01-04', 100, 10),"
                  " (1, 1, 'PD', '2026-01-10', 1, 10), (1, 1, 'PD', '2026-01-10', 1, 11), (2, 2, 'PD', '2026-02-05', 1, 4),"
                  " (2, 2, 'PD', '2026-01-20', 1, 4)");
        // Order 60 is invoiced and authorised twice over; order 63's invoice never got through.
        banco.sql("insert into nf_saida (id_nf_saida, num_pedido) values (1, 60), (2, 63)");
        banco.sql("insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (1, 60), (2, 63)");
        banco.sql("insert into nf_saida_envios (id_nf_saida, status) values (1, 'AUTORIZADA'), (1, 'AUTORIZADA'), (2, 'REJEITADA')");
    }

    // Starts from one shared filter and lets the test change it last. The period runs from 10
    // January to 20 February, so ACME's purchases of 3 January and 25 February fall outside the
    // days but inside the months, which tells the two kinds of purchase total apart.
    Relatorio marcas(const std::function<void(FiltroVendasMarcas&)>& ajusta = {})
    {
        FiltroVendasMarcas f;
        f.inicio = QDate(2026, 1, 10);
        f.fim = QDate(2026, 2, 20);
        f.tipoVenda = QStringLiteral("VENDA");
        f.fantasia = QStringLiteral("LOJA MARCAS");
        if (ajusta)
            ajusta(f);
        return vendasMarcas(banco.dm->dmgeral->UniConnection1, f);
    }
    Relatorio custo(NotaCustoVenda n, QDate inicio = QDate(2026, 1, 1), QDate fim = QDate(2026, 2, 28))
    {
        return custoVenda(banco.dm->dmgeral->UniConnection1, {inicio, fim, n, QStringLiteral("LOJA MARCAS")});
    }
    // Prints through the real layout and reads the text back with pdftotext, which has to be on
    // the path. If it can't run, fails or takes over a minute, the result is empty and the text
    // checks fail. Runs of blanks shrink to one because -layout pads the columns; line breaks
    // stay.
    QString pdf(const Relatorio& r)
    {
        auto rep = ui::montaRelatorio(r, QString());
        rep.prepare();
        const QString arquivo = dir.path() + QStringLiteral("/m.pdf");
        platform::report::exportPdf(rep, arquivo);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    shell::testing::BancoTeste banco;
    QTemporaryDir dir;
};

// GAMA has a purchase inside the period but no sale, so it gets no line. The PD movements don't
// count as purchases either, which leaves ACME at 0.00 and BETA at 50 x 4 = 200.00.
TEST_F(VendasMarcasTest, SinteticoPorMarcaNaOrdemEscolhida)
{
    // marca | purchases | cost of sales | sales | running sales
    EXPECT_EQ(linhas(marcas(), QStringLiteral("frxDBTotal")),
              (QStringList {"ACME|0.00|40.00|80.00|80.00", "BETA|200.00|40.00|60.00|140.00"}));
    // The running sum follows the chosen order: with BETA first it goes 60 then 140, not 80 then
    // 140.
    EXPECT_EQ(linhas(marcas([](FiltroVendasMarcas& f) { f.ordem = QStringLiteral("Total de Compra"); }), QStringLiteral("frxDBTotal")),
              (QStringList {"BETA|200.00|40.00|60.00|60.00", "ACME|0.00|40.00|80.00|140.00"}));
    const auto beta = marcas([](FiltroVendasMarcas& f) {
        f.marca = 2;
        f.nomeMarca = QStringLiteral("BETA");
    });
    EXPECT_EQ(linhas(beta, QStringLiteral("frxDBTotal")), QStringList {QStringLiteral("BETA|200.00|40.00|60.00|60.00")});
    EXPECT_EQ(beta.dados.textos.value(QStringLiteral("memo1")), QStringLiteral("DA MARCA BETA"));
    EXPECT_EQ(beta.dados.textos.value(QStringLiteral("memo12")), QStringLiteral("RELAÇÃO DE COMPRA/VENDA POR MARCA DE 10/01/2026 ATÉ 20/02/2026"));
    // The printed columns differ in order from the dataset: sales come before the cost of sales,
    // so ACME reads 80,00 then 40,00. The totals are purchases 200, sales 60 + 80 = 140 and cost
    // 40 + 40 = 80.
    const QString texto = pdf(marcas());
    EXPECT_TRUE(texto.contains(QStringLiteral("1 ACME 0,00 80,00 40,00 80,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Totais: 200,00 140,00 80,00"))) << texto.toStdString();
}

TEST_F(VendasMarcasTest, AnaliticoMarcasPorMesComAsComprasDoMesInteiro)
{
    const auto r = marcas([](FiltroVendasMarcas& f) { f.analitico = true; });
    // Purchases cover whole months here while sales keep to the period: ACME's January shows 10 x
    // 10 = 100 bought on the 3rd, and its February 2 x 10 = 20 bought on the 25th. GAMA is still
    // absent.
    EXPECT_EQ(linhas(r, QStringLiteral("frxDBDescritivo")),
              (QStringList {"ACME|2026/01|100.00|60.00", "ACME|2026/02|20.00|20.00", "BETA|2026/02|200.00|60.00"}));
    // A month in which the brand sold nothing has no cell.
    EXPECT_EQ(linhas(r, QStringLiteral("frxDBDescritivo_0")), (QStringList {"ACME|100.00|60.00|20.00|20.00", "BETA|||200.00|60.00"}));
    const QString texto = pdf(r);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE VENDAS POR MARCA DE 10/01/2026 ATÉ 20/02/2026"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("2026/01 2026/02"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("ACME 100,00 60,00 20,00 20,00"))) << texto.toStdString();
    // Fourteen months of sales run over three blocks of columns.
    for (int m = 0; m < 14; ++m)
        banco.sql(QStringLiteral("insert into pedidos (num_pedido, data_pedido, situacao, tipo_venda) values (%1, '%2', 'ATENDIDO', 'VENDA');"
                                 "insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco) values (%1, 1, 1, 1, 1, 1)")
                      .arg(100 + m)
                      .arg(QDate(2024, 1, 15).addMonths(m).toString(Qt::ISODate))
                      .toUtf8()
                      .constData());
    // The end of the period stays in February 2026, so the added months 2024/01 to 2025/02 are
    // joined by 2026/01 and 2026/02. Blocks are numbered from 0, which makes the alias ending in
    // _2 the third one.
    const auto longo = marcas([](FiltroVendasMarcas& f) {
        f.analitico = true;
        f.inicio = QDate(2024, 1, 1);
    });
    EXPECT_TRUE(longo.dados.conjunto(QStringLiteral("frxDBDescritivo_2")));
    EXPECT_TRUE(pdf(longo).contains(QStringLiteral("2025/02")));
}

TEST_F(VendasMarcasTest, CustoDaVendaUmaVezPorItem)
{
    struct Caso {
        NotaCustoVenda nota;
        const char* venda;
        const char* custo;
        const char* titulo;
        const char* markup;
    };
    // Only items whose product moved on the day of the order count, at their full total. Order 60
    // gives 100 at 5 x 11 = 55, the dearer of its two movements; order 61 gives 60 at 10 x 4 = 40,
    // its second item having no movement; order 63 gives 9 at 4. Together that is 169 and 99, a
    // markup of 70 / 99 = 70,71%. Order 63, with its rejected invoice, appears only under Ambos.
    for (const Caso& c : {Caso {NotaCustoVenda::Ambos, "169.00", "99.00", "- Ambos", "70,71%"},
                          Caso {NotaCustoVenda::ComNota, "100.00", "55.00", "- Com Nota", "81,82%"},
                          Caso {NotaCustoVenda::SemNota, "60.00", "40.00", "- Sem Nota", "50,00%"}}) {
        const auto r = custo(c.nota);
        EXPECT_EQ(linhas(r, QStringLiteral("frxDBCustoVenda")), QStringList {QStringLiteral("%1|%2").arg(c.venda, c.custo)}) << c.titulo;
        EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo12")),
                  QStringLiteral("RELAÇÃO CUSTO DA VENDA DE 01/01/2026 ATÉ 28/02/2026") + QString::fromUtf8(c.titulo));
        EXPECT_TRUE(pdf(r).contains(QStringLiteral("Markup: ") + QString::fromUtf8(c.markup))) << c.titulo;
    }
    // Nothing sold: no cost, a markup of 0.
    const auto vazio = custo(NotaCustoVenda::Ambos, QDate(2025, 1, 1), QDate(2025, 1, 31));
    // An empty period still yields one row of zeros, not an empty dataset.
    EXPECT_EQ(linhas(vazio, QStringLiteral("frxDBCustoVenda")), QStringList {QStringLiteral("0.00|0.00")});
    EXPECT_TRUE(pdf(vazio).contains(QStringLiteral("Markup: 0,00%")));
}

} // namespace
} // namespace kiv::reports
