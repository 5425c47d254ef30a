// The commission report on a small database with known bands: the discount steps, each order on the
// band that holds its value and once only, returns counted once, the service orders' parts, the
// cancelled invoices, and the printed pages.
#include "reports/Comissoes.h"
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

// Tests the commission rules from the smallest piece up: the discount steps of one band, then the
// four report types on seeded orders, then the printed pages. The fixture holds rate tables,
// sellers, representatives, orders, cash entries, returns, service orders and invoice
// transmissions, with each special case on an order number of its own. rel runs a report for
// January 2026 with an optional change to the filter, linhas reads its rows as strings, and pdf
// reads back the printed text. Row checks prove the calculation, and the page checks prove the
// totals that the layout adds up.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

using platform::Decimal;

// Turns the chosen columns into one string per row, with decimals at two places. An empty part
// between bars is a null, which the representatives' report uses for "no rate" and which differs
// from 0.00.
QStringList linhas(const Relatorio& r, const char* alias, const QStringList& campos)
{
    const auto d = r.dados.conjunto(QLatin1String(alias));
    // The marker keeps an absent dataset from passing as one with no rows, which several tests
    // here expect.
    if (!d)
        return {QStringLiteral("<sem %1>").arg(QLatin1String(alias))};
    QStringList out;
    for (int i = 0; i < d->rowCount(); ++i) {
        QStringList l;
        for (const QString& campo : campos) {
            const QVariant v = d->value(i, d->fieldIndex(campo));
            l << (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toFixed(2) : v.toString());
        }
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

TEST(ComissaoPasso, OPrimeiroTetoQueODescontoNaoPassaDaSuaTaxa)
{
    // The values are ceiling and rate in pairs: up to 3 % discount pays 1.5, up to 6 % pays 1, up
    // to 9 % pays 0.5. They are filled by position, so the field order matters.
    const FaixaComissao f {Decimal(3), Decimal::parse(u"1.5"), Decimal(6), Decimal(1), Decimal(9), Decimal::parse(u"0.5")};
    struct Caso {
        const char* desconto;
        const char* taxa;   // "": none
    };
    // Ceilings are inclusive: exactly 3 still earns 1.5, while 3.01 drops to 1. Past the last
    // ceiling there is no rate at all, and a negative discount takes the first step.
    for (const Caso& c : {Caso {"0", "1.5"}, Caso {"3", "1.5"}, Caso {"3.01", "1"}, Caso {"4", "1"}, Caso {"6", "1"}, Caso {"9", "0.5"},
                          Caso {"9.01", ""}, Caso {"-2", "1.5"}}) {
        const auto t = taxaDoDesconto(f, Decimal::parse(QString::fromLatin1(c.desconto)));
        // Normalizing drops trailing zeros, so the rate compares as short text; no rate becomes an
        // empty string, to match the table.
        EXPECT_EQ(t ? t->normalized().toString() : QString(), QString::fromLatin1(c.taxa)) << c.desconto;
    }
}

class Comissoes : public ::testing::Test {
protected:
    Comissoes() : banco(QStringLiteral("reports_comissoes"))
    {
        // With fatura_sem_caixa at NAO, the sellers' report needs a cash entry for an order to
        // count; one test switches it to SIM. Product 5 is the one whose lines the service-order
        // report leaves out of the parts.
        banco.sql("insert into empresa (fantasia, fatura_sem_caixa, id_produto_os) values ('LOJA COMISSAO', 'NAO', 5)");
        banco.sql("insert into comissao_prod (id_comissao_prod, descricao, comissao_compartilhada) values (1, 'VENDAS', 5), (2, 'REPRES', 0)");
        // Each row is a value range with three pairs of discount ceiling and rate. Table 1 serves
        // the sellers and table 2 the representatives; both change band at a round value (1000 and
        // 5000), which orders 20 and 30 hit exactly.
        banco.sql("insert into comissao_prod_faixas (id_comissao_prod, valor1, valor2, desconto1, comissao1, desconto2, comissao2,"
                  " desconto3, comissao3) values"
                  " (1, 0, 999.99, 3, 1.5, 6, 1.0, 9, 0.5), (1, 1000, 99999, 3, 2, 6, 1.8, 9, 1),"
                  " (2, 0, 4999.99, 2, 3, 5, 2, 8, 1), (2, 5000, 9999.99, 2, 4, 5, 3, 8, 2)");
        // VELHO is inactive but has an order and a closed service order, so a missing status
        // filter would show.
        banco.sql("insert into vendedores (codigo, nome, ativo, tabela_comissao) values"
                  " (1, 'VERA', 'SIM', 1), (2, 'VITOR', 'SIM', 1), (3, 'VELHO', 'NAO', 1), (4, 'VANIA', 'SIM', 1)");
        banco.sql("insert into representacoes (codigo, razao_social, ativo, tabela_comissao) values (1, 'REPA', 'SIM', 2), (2, 'REPB', 'NAO', 2)");
        banco.sql("insert into clientes (id_cliente, nome) values (1, 'ANA'), (2, 'BRUNO')");
        banco.sql("insert into modalidadepag (codigo, descricao) values (1, 'DINHEIRO'), (2, 'PIX')");
        // Orders 20 to 23 and 40 belong to VERA, 25 to the inactive seller, 30 to 34 to VITOR and
        // 50 to 52 to VANIA. Among VITOR's, order 32 has the inactive representative and order 33
        // none, so neither may reach the representatives' report.
        banco.sql("insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, codigo_representante, situacao,"
                  " codigo_modalidade, total_liquido, total_bruto, desconto_produtos, perc_desconto, ipi, st, valor_frete) values"
                  " (20, '2026-01-05', 1, 1, null, 'ATENDIDO', 1, 1000, 1000, 0, 0, 50, 30, 20),"
                  " (21, '2026-01-06', 2, 1, null, 'ATENDIDO', 1, 500, 520, 20.80, 0, null, null, null),"
                  " (22, '2026-01-07', 1, 1, null, 'ATENDIDO', 2, 100, 0, 0, 0, null, null, null),"
                  " (23, '2026-01-08', 1, 1, null, 'ATENDIDO', 2, 200, 200, 0, 0, null, null, null),"
                  " (25, '2026-01-09', 1, 3, null, 'ATENDIDO', 1, 70, 70, 0, 0, null, null, null),"
                  " (30, '2026-01-10', 1, 2, 1, 'ATENDIDO', 1, 5000, 5000, 0, 0, null, null, null),"
                  " (31, '2026-01-11', 1, 2, 1, 'ATENDIDO', 1, 1000, 1000, 30, 0, null, null, null),"
                  " (32, '2026-01-12', 1, 2, 2, 'ATENDIDO', 1, 100, 100, 0, 0, null, null, null),"
                  " (33, '2026-01-13', 1, 2, null, 'ATENDIDO', 1, 100, 100, 0, 0, null, null, null),"
                  " (34, '2026-01-14', 1, 2, 1, 'ATENDIDO', 1, 100, 100, 0, 9, null, null, null),"
                  " (40, '2026-01-15', 1, 1, null, 'ATENDIDO', 1, 500, 500, 0, 0, null, null, null),"
                  " (50, '2026-01-16', 2, 4, null, 'ATENDIDO', 1, 333.33, 333.33, 0, 0, null, null, null),"
                  " (51, '2026-01-17', 2, 4, null, 'ATENDIDO', 1, 100, 100, 0, 0, null, null, null),"
                  " (52, '2026-01-18', 1, 4, null, 'ATENDIDO', 2, 50, 50, 0, 0, null, null, null)");
        // Order 30 was paid in two entries and has one return; order 23 never passed the cash register.
        banco.sql("insert into caixa (num_pedido, data, total) values (20, '2026-01-05', 1000), (21, '2026-01-06', 500),"
                  " (22, '2026-01-07', 100), (30, '2026-01-10', 3000), (30, '2026-01-11', 2000), (31, '2026-01-11', 1000),"
                  " (32, '2026-01-12', 100), (33, '2026-01-13', 100), (34, '2026-01-14', 100), (40, '2026-01-15', 500)");
        // The return is dated inside the period. Joined carelessly to the two cash entries of
        // order 30, it would be taken off twice, as 400.
        banco.sql("insert into pedido_devolucao (num_pedido, data, total) values (30, '2026-01-20', 200)");
        // Of this order's 500, 300 is on product 5 and 200 is on a part; the service-order
        // commission is due on the 200.
        banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, quantidade, total) values (40, 1, 5, 1, 300), (40, 2, 6, 2, 200)");
        // Three service orders point to the same parts order, but just the first is both closed
        // and held by an active seller.
        banco.sql("insert into os (id_os, situacao, id_vendedor, num_pedido_pecas, data_fechamento) values"
                  " (1, 'FECHADA', 1, 40, '2026-01-15'), (2, 'ABERTA', 1, 40, '2026-01-15'), (3, 'FECHADA', 3, 40, '2026-01-15')");
        // Order 51's newest transmission cancelled it; order 52's newest authorised it again.
        banco.sql("insert into nf_saida (id_nf_saida, num_pedido) values (1, 51), (2, 52)");
        banco.sql("insert into nf_saida_envios (id_nf_saida, status, data, hora) values"
                  " (1, 'AUTORIZADA', '2026-01-17', '10:00'), (1, 'CANCELADA', '2026-01-18', '09:00'),"
                  " (2, 'CANCELADA', '2026-01-18', '10:00'), (2, 'AUTORIZADA', '2026-01-18', '11:00')");
    }

    // Sets the period and the company first and then lets the caller change the filter, so a test
    // states just what differs. An empty ajusta is allowed and skipped.
    Relatorio rel(TipoComissao t, const std::function<void(FiltroComissao&)>& ajusta = {})
    {
        FiltroComissao f;
        f.tipo = t;
        f.inicio = QDate(2026, 1, 1);
        f.fim = QDate(2026, 1, 31);
        f.fantasia = QStringLiteral("LOJA COMISSAO");
        if (ajusta)
            ajusta(f);
        return comissao(banco.dm->dmgeral->UniConnection1, f);
    }

    // Exports to one file that is overwritten by each call, and returns its text with runs of
    // blanks reduced to one. If pdftotext fails or times out the result is empty, so the phrase
    // checks fail rather than pass.
    QString pdf(const Relatorio& r)
    {
        auto rep = ui::montaRelatorio(r, QString());
        rep.prepare();
        const QString arquivo = dir.path() + QStringLiteral("/c.pdf");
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

// The columns and their order fix the shape of the expected rows: order, commission base, rate,
// commission.
const QStringList kPedidos {QStringLiteral("num_pedido"), QStringLiteral("total_liq"), QStringLiteral("comissao"),
                            QStringLiteral("valor_comissao")};

TEST_F(Comissoes, VendedoresCadaPedidoUmaVezNaFaixaDoSeuValor)
{
    auto vera = [](FiltroComissao& f) { f.vendedor = 1; };
    // 20: 1000 less IPI, ST and freight at the second band's 2 %; 21: 4 % off, first band's 1 %;
    // 22: no gross total, no discount to read; 23: never passed the cash register.
    auto r = rel(TipoComissao::Vendedores, vera);
    // The band of order 20 is found by its full 1000, not by the 900 left as the base: 900 would
    // fall in the first band and pay 1.5 %. Order 21 has 20.80 off 520, which is 4 %, so it is
    // past the 3 % step and pays 1 % of 500 = 5.00.
    EXPECT_EQ(linhas(r, "qryComissao_V", kPedidos),
              (QStringList {"20|900.00|2.00|18.00", "21|500.00|1.00|5.00", "22|100.00|0.00|0.00", "40|500.00|1.50|7.50"}));
    // DINHEIRO is 900 + 500 + 500, using the reduced base of order 20. PIX is 100 + 200, so these
    // totals include order 23 even while it has no line above.
    EXPECT_EQ(linhas(r, "qryModalidade", {QStringLiteral("modalidade"), QStringLiteral("total_liquido")}),
              (QStringList {"DINHEIRO|1900.00", "PIX|300.00"}));
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo18")), QStringLiteral("RELATÓRIO DE COMISSÃO DE VENDEDORES DE 01/01/2026 até 31/01/2026"));

    // The report reads this setting from the database when it runs, so the next call with the same
    // filter already lists order 23.
    banco.sql("update empresa set fatura_sem_caixa = 'SIM'");
    EXPECT_EQ(linhas(rel(TipoComissao::Vendedores, vera), "qryComissao_V", {QStringLiteral("num_pedido")}),
              (QStringList {"20", "21", "22", "23", "40"}));

    // Every active seller prints, with orders or not; an inactive one never.
    EXPECT_EQ(linhas(rel(TipoComissao::Vendedores), "qryVendedores", {QStringLiteral("nome")}), (QStringList {"VANIA", "VERA", "VITOR"}));
    // Asking for the inactive seller by code must not bring him back. The check is repeated for
    // three report types, as each returns its own dataset.
    auto velho = [](FiltroComissao& f) { f.vendedor = 3; };
    EXPECT_EQ(linhas(rel(TipoComissao::Vendedores, velho), "qryVendedores", {QStringLiteral("nome")}), QStringList {});
    EXPECT_EQ(linhas(rel(TipoComissao::Os, velho), "qryOs", {QStringLiteral("nome")}), QStringList {});
    EXPECT_EQ(linhas(rel(TipoComissao::Cliente, velho), "dscds3", {QStringLiteral("orcamento")}), QStringList {});
}

TEST_F(Comissoes, RepresentantesPelosRecebimentosMenosDevolucoesUmaVez)
{
    const auto r = rel(TipoComissao::Representantes);
    // 30: 5,000.00 received in two entries falls in the second band; its 200.00 return counts once,
    // at the first step of the band holding 200.00; 34: 9 % off is past every step.
    EXPECT_EQ(linhas(r, "cds2", {QStringLiteral("codigo"), QStringLiteral("total"), QStringLiteral("Desconto"), QStringLiteral("Comissao"),
                                 QStringLiteral("ValorComissao")}),
              (QStringList {"1|5000.00|0.00|4.00|200.00", "1|1000.00|3.00|2.00|20.00", "1|100.00|9.00||0.00", "1|-200.00||3.00|-6.00"}));
    EXPECT_EQ(linhas(r, "qryRepresentantes", {QStringLiteral("razao_social")}), QStringList {QStringLiteral("REPA")});
    // Order 32 was received in the period, yet its representative is inactive, so even a direct
    // request finds nothing.
    EXPECT_EQ(linhas(rel(TipoComissao::Representantes, [](FiltroComissao& f) { f.representante = 2; }), "cds2", {QStringLiteral("total")}),
              QStringList {});
}

TEST_F(Comissoes, OsSoAsPecasDasOrdensFechadas)
{
    // The 200.00 of parts at the shared rate of 5 % gives 10.00. Counting the open service order
    // as well would double the base to 400.00.
    EXPECT_EQ(linhas(rel(TipoComissao::Os), "qryOs",
                     {QStringLiteral("nome"), QStringLiteral("totalv"), QStringLiteral("COMISSAO_COMPARTILHADA"), QStringLiteral("valor_comissao")}),
              QStringList {QStringLiteral("VERA|200.00|5.00|10.00")});
}

TEST_F(Comissoes, ClienteSemNotaCanceladaComValorArredondado)
{
    // VANIA's orders have no cash entries, yet they appear although fatura_sem_caixa is NAO: this
    // report type doesn't require them.
    const auto r = rel(TipoComissao::Cliente, [](FiltroComissao& f) { f.vendedor = 4; });
    // 333.33 at 1.5 % is 4.99995 and is rounded to 5.00. Order 51 drops out because its latest
    // transmission is CANCELADA; order 52 was cancelled earlier but authorised again an hour
    // later, so it stays.
    EXPECT_EQ(linhas(r, "dscds3", {QStringLiteral("orcamento"), QStringLiteral("total"), QStringLiteral("comissao"), QStringLiteral("ValorComissao")}),
              (QStringList {"50|333.33|1.50|5.00", "52|50.00|1.50|0.75"}));
    EXPECT_EQ(linhas(r, "qryVendedores2", {QStringLiteral("nome")}), QStringList {QStringLiteral("VANIA")});
}

TEST_F(Comissoes, PaginasImpressas)
{
    struct Caso {
        TipoComissao tipo;
        QStringList trechos;
    };
    // The totals follow from the rows: VERA gets 18.00 + 5.00 + 0.00 + 7.50 = 30.50; the
    // representative has 5000 + 1000 + 100 - 200 = 5900 and 200 + 20 + 0 - 6 = 214; VANIA has
    // 333.33 + 50 = 383.33 and 5.00 + 0.75 = 5.75.
    const QList<Caso> casos {
        {TipoComissao::Vendedores,
         {"Vendedor: VERA", "20 ANA 0,00 50,00 900,00 2,00 R$ 18,00", "Total por Modalidade: DINHEIRO 1.900,00", "Vendedor: VITOR",
          "Comissão do Vendedor: R$ 30,50", "TOTAL GERAL:"}},
        {TipoComissao::Representantes, {"REPA 5.000,00 0,00 4,00 R$ 200,00", "Total: 5.900,00 R$ 214,00", "Total Geral: 5.900,00 R$ 214,00"}},
        {TipoComissao::Os, {"RELATÓRIO DE COMISSÃO POR OS DE 01/01/2026 até 31/01/2026", "VERA 200,00 5,00 10,00", "Total Geral: 200,00 10,00"}},
        {TipoComissao::Cliente, {"VANIA", "50 16/01/2026 BRUNO DINHEIRO 333,33 1,50% 5,00", "Total: 383,33 5,75"}},
    };
    for (const auto& c : casos) {
        // One PDF is made for each type and searched for all its phrases; a miss prints the whole
        // text, so the actual layout can be compared.
        const QString texto = pdf(rel(c.tipo));
        for (const QString& t : c.trechos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

// Each printed line is to the cent and the totals are the sums of those lines: three orders of 27,80 at 1,5 %
// print 0,42 each and total 1,26 (the unrounded 0,417 lines summed to 1,25).
TEST_F(Comissoes, TotaisSaoASomaDasLinhasImpressas)
{
    // A seller added just for this test keeps these three orders out of the totals expected
    // elsewhere. They have cash entries because the sellers' report leaves out orders without one.
    banco.sql("insert into vendedores (codigo, nome, ativo, tabela_comissao) values (5, 'VALTER', 'SIM', 1);"
              "insert into pedidos (num_pedido, data_pedido, codigo_cliente, codigo_vendedor, situacao, codigo_modalidade,"
              " total_liquido, total_bruto, desconto_produtos, perc_desconto) values"
              " (60, '2026-01-20', 1, 5, 'ATENDIDO', 1, 27.80, 27.80, 0, 0), (61, '2026-01-20', 1, 5, 'ATENDIDO', 1, 27.80, 27.80, 0, 0),"
              " (62, '2026-01-20', 1, 5, 'ATENDIDO', 1, 27.80, 27.80, 0, 0);"
              "insert into caixa (num_pedido, data, total) values (60, '2026-01-20', 27.80), (61, '2026-01-20', 27.80),"
              " (62, '2026-01-20', 27.80)");
    const auto valter = [](FiltroComissao& f) { f.vendedor = 5; };
    const auto r = rel(TipoComissao::Vendedores, valter);
    EXPECT_EQ(linhas(r, "qryComissao_V", kPedidos),
              (QStringList {"60|27.80|1.50|0.42", "61|27.80|1.50|0.42", "62|27.80|1.50|0.42"}));
    const QString texto = pdf(r);
    // The printed total is added up by the report layout, so it has to be read from the page; the
    // rows above can't show how it was summed.
    EXPECT_TRUE(texto.contains(QStringLiteral("Comissão do Vendedor: R$ 1,26"))) << texto.toStdString();
    // The client report fills a commission column of its own, so its rounding and its total are
    // checked separately: 3 x 27.80 = 83.40 and 3 x 0.42 = 1.26.
    const auto c = rel(TipoComissao::Cliente, valter);
    EXPECT_EQ(linhas(c, "dscds3", {QStringLiteral("orcamento"), QStringLiteral("ValorComissao")}),
              (QStringList {"60|0.42", "61|0.42", "62|0.42"}));
    EXPECT_TRUE(pdf(c).contains(QStringLiteral("Total: 83,40 1,26")));
}

} // namespace
} // namespace kiv::reports
