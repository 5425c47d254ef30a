// The service-order reports on a small workshop: which orders each filter keeps, the sheet's lines,
// events, parts and totals, the work time, the profitability, the purchases walk, the technicians,
// the simple lists, and every report printed to PDF and read back.
#include "reports/RelatoriosOs.h"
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
#include <functional>
#include <gtest/gtest.h>

// The overload must be in QString's own namespace for gtest to find it by argument lookup; failed
// list comparisons then show the rows as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// Turns a dataset cell into the text the expected rows use. The type has to match exactly: a date
// held in a QDateTime or an amount in another number type would go through toString and look
// different. An empty cell gives an empty string, which shows as nothing between two bars.
QString celula(const QVariant& v)
{
    // Two fixed decimals make the comparison independent of the scale the amount came with, so 100
    // and 100.00 both read 100.00.
    if (v.metaType() == QMetaType::fromType<platform::Decimal>())
        return v.value<platform::Decimal>().toFixed(2);
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("dd/MM"));
    return v.toString().trimmed();
}

// The rows of a dataset, the chosen columns joined by "|".
QStringList linhas(const Relatorio& r, const char* alias, const QStringList& campos)
{
    // A missing dataset yields one marker row and a missing column one marker cell, so a renamed
    // field shows up in the failure output instead of ending in an invalid index.
    const auto d = r.dados.conjunto(QLatin1String(alias));
    if (!d)
        return {QStringLiteral("<sem %1>").arg(QLatin1String(alias))};
    QStringList out;
    for (int i = 0; i < d->rowCount(); ++i) {
        QStringList l;
        for (const QString& c : campos) {
            const int k = static_cast<int>(d->fieldNames().indexOf(c));
            l << (k < 0 ? QStringLiteral("<sem %1>").arg(c) : celula(d->value(i, k)));
        }
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

// Holds a small workshop whose orders were built to fall on different sides of the filters. The
// tests share these rows, so a changed amount, date or event moves expected values in several of
// them.
class RelatoriosOs : public ::testing::Test {
protected:
    RelatoriosOs() : banco(QStringLiteral("reports_os"))
    {
        // Product 99 is named as the product that carries an order's services in a sales order.
        // The parts lists must leave it out.
        banco.sql("insert into empresa (fantasia, id_produto_os) values ('Oficina Kiv', 99)");
        // Customers 1 and 3 have the same name, which separates filtering by name from filtering
        // by customer. One has an 11-digit and one a 14-digit document number, so both printed
        // masks are covered, and the third has none.
        banco.sql("insert into clientes (id_cliente, nome, cpf, cgc, cep, ativo) values"
                  " (1, 'ANA', '12345678901', null, '13450000', 'SIM'), (2, 'BRUNO', null, '12345678000199', null, 'SIM'),"
                  " (3, 'ANA', null, null, null, 'SIM')");
        banco.sql("insert into vendedores (codigo, nome, ativo) values (1, 'VERA', 'SIM')");
        banco.sql("insert into seguradoras (id_seguradora, nome, ativo) values (1, 'SEGURA', 'SIM')");
        banco.sql("insert into veiculos (id_veiculo, placa, modelo, cor, fabricante, ativo, id_cliente) values"
                  " (1, 'ABC1234', 'GOL', 'PRATA', 'VW', 'SIM', 1), (2, 'XYZ9876', 'UNO', 'BRANCO', 'FIAT', 'SIM', 2),"
                  " (3, 'ANA0003', 'KA', 'PRETO', 'FORD', 'SIM', 3)");
        banco.sql("insert into os_status (id_os_status, descricao, ativo) values"
                  " (1, 'ORCAMENTO', 'SIM'), (2, 'ENTREGUE', 'SIM'), (3, 'EM SERVICO', 'SIM')");
        banco.sql("insert into tecnicos (codigo, nome, ativo) values (1, 'TEO', 'SIM'), (2, 'TINA', 'SIM'), (3, 'TOBIAS', 'SIM')");
        banco.sql("insert into grupos_servicos (id_grupos_servicos, descricao, ativo) values (1, 'MECANICA', 'SIM'), (2, 'ELETRICA', 'SIM')");
        // Standard times are 60, 45 and 135 minutes; they stand in where a service line has no
        // measured time. ALINHAMENTO has cost zero, which the profitability test relies on.
        banco.sql("insert into servicos (codigo, descricao, custo, horas, minutos, id_grupos_servicos, ativo) values"
                  " (1, 'TROCA OLEO', 30, 1, 0, 1, 'SIM'), (2, 'ALINHAMENTO', 0, 0, 45, 1, 'SIM'), (3, 'REVISAO', 50, 2, 15, 2, 'SIM')");
        // 1: open, January; 2: opened in December, closed in January; 3: open, no lines; 4 and 5: closed in January.
        banco.sql("insert into os (id_os, situacao, id_cliente, id_veiculo, id_vendedor, id_seguradora, id_os_status, data_os,"
                  " previsao_entrega, data_fechamento, desconto, bruto, liquido, total_pecas, desconto_produto, liquido_geral,"
                  " num_pedido_pecas, num_pedido_consumo, ocorrencia, observacao) values"
                  " (1, 'ABERTA', 1, 1, 1, 1, 3, '2026-01-05', '2026-01-20', null, 10, 200, 180, 69, 6, 249, 100, 101, 'BARULHO', 'OBS1'),"
                  " (2, 'FECHADA', 2, 2, null, null, 2, '2025-12-20', null, '2026-01-10', 0, 100, 100, 0, 0, 100, 102, null, null, null),"
                  " (3, 'ABERTA', 3, 3, null, null, 1, '2026-01-15', '2026-01-18', null, 0, 0, 0, 0, 0, 0, null, null, null, null),"
                  " (4, 'FECHADA', 1, 1, null, null, 2, '2026-01-12', null, '2026-01-14', 0, 170, 170, 150, 0, 320, 104, 105, null, null),"
                  " (5, 'FECHADA', 2, 2, null, null, 2, '2026-01-16', null, '2026-01-16', 0, 0, 0, 0, 0, 0, null, null, null, null)");
        // Order 1 has a refused line before and after its approved one, both later ones by the
        // same technician. That checks that refused lines leave times and summaries, that the
        // first printed line need not be item 1, and that a technician's order is listed once.
        banco.sql("insert into os_servicos (id_os_servico, id_os, item_os, id_servico, descricao, quantidade, preco, id_tecnico, status) values"
                  " (11, 1, 1, 2, 'ALINHAMENTO', 1, 100, 2, 'REJEITADO'), (12, 1, 2, 1, 'TROCA OLEO', 1, 100, 1, 'APROVADO'),"
                  " (13, 1, 3, 1, 'TROCA OLEO', 1, 50, 1, 'REJEITADO'),"
                  " (21, 2, 1, 3, 'REVISAO', 1, 100, 1, 'APROVADO'), (22, 2, 2, 1, 'TROCA OLEO', 2, 50, 2, 'APROVADO'),"
                  " (41, 4, 1, 2, 'ALINHAMENTO', 1, 80, 2, 'APROVADO'), (42, 4, 2, 1, 'TROCA OLEO', 1, 90, 1, 'APROVADO'),"
                  " (51, 5, 1, 2, 'ALINHAMENTO', 1, 0, 2, 'APROVADO')");
        banco.sql("insert into os_eventos (id_os_evento, id_os_servico, evento, data, horas) values"
                  " (1, 12, 'INICIO', '2026-01-05', '23:30'), (2, 12, 'FINALIZADO', '2026-01-06', '00:15'),"
                  " (3, 21, 'INICIO', '2026-01-08', '08:00'), (10, 21, 'INICIO', '2026-01-09', '08:00'),"
                  " (4, 41, 'INICIO', '2026-01-12', '10:00'), (5, 41, 'PARADA', '2026-01-12', '10:10'),"
                  " (6, 41, 'REINICIO', '2026-01-12', '10:40'), (7, 41, 'FINALIZADO', '2026-01-12', '11:00'),"
                  " (8, 42, 'PARADA', '2026-01-13', '09:00'), (9, 42, 'REINICIO', '2026-01-13', '09:20')");
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao) values"
                  " (1, 'P1', 'PASTILHA'), (2, 'P2', 'OLEO'), (3, 'P3', 'FILTRO'), (99, 'OS', 'SERVIÇOS DA OS')");
        banco.sql("insert into marca (codigo, marca) values (1, 'BOSCH'), (2, 'COBREQ')");
        banco.sql("insert into estoque (codigo, codigo_marca, estoque) values (1, 1, 7), (1, 2, 3), (2, 1, 8), (3, 1, 2)");
        banco.sql("insert into fornecedores (codigo, razao_social) values (1, 'FORN A'), (2, 'FORN B')");
        // Sales order 102, which order 2 refers to, has no row here although it has an item below;
        // its parts total is expected blank in the reports.
        banco.sql("insert into pedidos (num_pedido, data_pedido, total_liquido) values"
                  " (100, '2026-01-05', 69), (101, '2026-01-05', 10), (104, '2026-01-12', 150), (105, '2026-01-12', 12)");
        // In sales order 100 the first line is 2 × 27, the price of 30 less 10 %, and the second
        // is the services product at 180. Its parts therefore come to 54 + 15 = 69, the amount
        // stored on order 1.
        banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca, quantidade, preco, preco_original,"
                  " desconto, total) values"
                  " (100, 1, 1, 1, 2, 27, 30, 10, 54), (100, 2, 99, 1, 1, 180, 180, 0, 180), (100, 3, 3, 1, 1, 15, 15, 0, 15),"
                  " (101, 1, 2, 1, 1, 10, 10, 0, 10), (102, 1, 1, 1, 9, 30, 30, 0, 270), (104, 1, 1, 1, 5, 30, 30, 0, 150)");
        // Purchases of the period, one outside it, a sale; the parts and consumables costs of order 4.
        banco.sql("insert into estoque_movimentacao (id_estoque_movimentacao, id_produto, codigo_marca, qtde, num_documento, data,"
                  " codigo_movimento_estoque, preco_custo, codigo_fornecedor) values"
                  " (10, 1, 1, 10, 'NF1', '2026-01-03', '1102', 20, 1), (11, 1, 1, 4, 'NF2', '2026-01-09', '2102', 21, 2),"
                  " (13, 2, 1, 6, 'NF3', '2026-01-04', '1403', 5, 1), (14, 3, 1, 3, 'NF4', '2026-01-20', '1652', 8, null),"
                  " (15, 1, 1, 2, 'NF5', '2026-02-10', '1102', 20, 1),"
                  " (20, 1, 1, 2, '104', '2026-01-12', '5102', 25, null), (21, 1, 1, 1, '104', '2026-01-13', '5102', 25, null),"
                  " (22, 1, 1, 1, '104', '2026-01-12', '5405', 25, null), (23, 1, 1, 1, 'ABC', '2026-01-12', '5102', 25, null),"
                  " (24, 2, 1, 3, '105', '2026-01-12', '5102', 4, null)");
        // Order 4: an authorised and a cancelled service invoice; its parts order authorised after a refusal.
        banco.sql("insert into nf_servico (id_os, status) values (4, 'AUTORIZADA'), (4, 'CANCELADA')");
        banco.sql("insert into nf_saida (id_nf_saida, num_pedido) values (1, 104)");
        // Two transmissions of one invoice, and two service invoices above, would list order 4
        // several times if they were simply joined.
        banco.sql("insert into nf_saida_envios (id_nf_saida, status) values (1, 'REJEITADA'), (1, 'AUTORIZADA')");
    }

    // The base filter of the tests: January 2026 with the remaining choices at their defaults. The
    // expected rows and the printed period in the headings depend on these two dates.
    FiltroOs janeiro() const
    {
        FiltroOs f;
        f.inicio = QDate(2026, 1, 1);
        f.fim = QDate(2026, 1, 31);
        f.fantasia = QStringLiteral("Oficina Kiv");
        return f;
    }
    // Returns the full result, including the notice for a choice left out; rel() passes on just
    // the report.
    ResultadoOs roda(RelatorioOs t, const FiltroOs& f) { return relatorioOs(banco.dm->dmgeral->UniConnection1, t, f); }
    // Runs a report on the January filter after an optional change to it. A case may leave the
    // change empty, and calling an empty std::function would throw, hence the check.
    Relatorio rel(RelatorioOs t, const std::function<void(FiltroOs&)>& ajusta = {})
    {
        FiltroOs f = janeiro();
        if (ajusta)
            ajusta(f);
        return roda(t, f).relatorio;
    }

    // Prints the report to a PDF and gives back its text through pdftotext. An empty string means
    // the program did not start, failed or took over a minute, so the text checks fail.
    QString pdf(const Relatorio& r)
    {
        auto rep = ui::montaRelatorio(r, QString());
        rep.prepare();
        const QString arquivo = dir.path() + QStringLiteral("/r.pdf");
        platform::report::exportPdf(rep, arquivo);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        // Column padding from -layout is reduced to single blanks, so expected texts can be
        // written as plain phrases. A phrase must still lie on one printed line.
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    shell::testing::BancoTeste banco;
    QTemporaryDir dir;
};

TEST_F(RelatoriosOs, FiltrosEscolhemAsOrdens)
{
    // An empty ajusta means the plain January filter. The expected ids are compared as a list, so
    // their order counts as well as their presence.
    struct Caso {
        const char* nome;
        RelatorioOs tipo;
        std::function<void(FiltroOs&)> ajusta;
        QStringList ordens;
    };
    // Order 2 tells the two date choices apart: opened on 20/12 and closed on 10/01, it appears
    // only when the closing date decides. The closed-orders report goes by closing date without
    // the flag, whereas the customer report gives BRUNO order 5 alone. Swapped dates and a name
    // with quotes give an empty list, not an error.
    const QList<Caso> casos {
        {"opened in the period", RelatorioOs::Geradas, {}, {"1", "3", "4", "5"}},
        {"closed in the period", RelatorioOs::Geradas, [](FiltroOs& f) { f.fechamento = true; }, {"2", "4", "5"}},
        {"status", RelatorioOs::Geradas, [](FiltroOs& f) { f.status = QStringLiteral("ENTREGUE"); }, {"4", "5"}},
        {"closing list status", RelatorioOs::Geradas,
         [](FiltroOs& f) {
             f.fechamento = true;
             f.status = QStringLiteral("ENTREGUE");
         },
         {"2", "4", "5"}},
        {"two customers of one name", RelatorioOs::Geradas, [](FiltroOs& f) { f.cliente = QStringLiteral("ANA"); }, {"1", "3", "4"}},
        {"seller", RelatorioOs::Geradas, [](FiltroOs& f) { f.vendedor = QStringLiteral("VERA"); }, {"1"}},
        {"a name holding a quote", RelatorioOs::Geradas, [](FiltroOs& f) { f.cliente = QStringLiteral("X' or '1'='1"); }, {}},
        {"start after the end", RelatorioOs::Geradas, [](FiltroOs& f) { std::swap(f.inicio, f.fim); }, {}},
        {"open orders", RelatorioOs::Abertas, {}, {"1", "3"}},
        {"closed orders", RelatorioOs::Fechadas, {}, {"2", "4", "5"}},
        {"plate", RelatorioOs::Placas, [](FiltroOs& f) { f.placa = QStringLiteral("ABC1234"); }, {"1", "4"}},
        {"customer", RelatorioOs::Clientes, [](FiltroOs& f) { f.cliente = QStringLiteral("BRUNO"); }, {"5"}},
        {"hours, closing date", RelatorioOs::Horas, [](FiltroOs& f) { f.fechamento = true; }, {"2", "4", "5"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhas(rel(c.tipo, c.ajusta), "frxDBOs", {QStringLiteral("id_os")}), c.ordens) << c.nome;
    // A status outside the window's list is refused, not compared.
    EXPECT_THROW((void)rel(RelatorioOs::Abertas, [](FiltroOs& f) { f.status = QStringLiteral("ENTREGUE"); }),
                 platform::report::ReportError);
    // An unknown layout name is refused with an error too, so a misspelt choice cannot quietly
    // print another layout.
    EXPECT_THROW((void)rel(RelatorioOs::Geradas, [](FiltroOs& f) { f.layout = QStringLiteral("OUTRO"); }), platform::report::ReportError);
}

TEST_F(RelatoriosOs, FichaComEventosPecasTextosETotais)
{
    const Relatorio sim = rel(RelatorioOs::Geradas);
    // A row stands for one event, or for a line without events. The item's cells are filled on the
    // row without event or with INICIO, and later events repeat just the order id. Item 2 of order
    // 4 has a pause and a restart but no start, so its two rows carry no item cells.
    const QStringList cols {QStringLiteral("id_os"), QStringLiteral("item_os"), QStringLiteral("descricao"), QStringLiteral("tecnico"),
                            QStringLiteral("preco"), QStringLiteral("evento"), QStringLiteral("rejeitado")};
    EXPECT_EQ(linhas(sim, "frxDBservicos", cols),
              (QStringList {"1|1|ALINHAMENTO|TINA|100.00||S", "1|2|TROCA OLEO|TEO|100.00|INICIO|N", "1|||||FINALIZADO|N",
                            "1|3|TROCA OLEO|TEO|50.00||S", "4|1|ALINHAMENTO|TINA|80.00|INICIO|N", "4|||||PARADA|N",
                            "4|||||REINICIO|N", "4|||||FINALIZADO|N", "4|||||PARADA|N", "4|||||REINICIO|N",
                            "5|1|ALINHAMENTO|TINA|0.00||N"}));
    // Without events: the lines without event or with their start; a line never started is left out.
    const Relatorio nao = rel(RelatorioOs::Geradas, [](FiltroOs& f) { f.eventos = false; });
    EXPECT_EQ(linhas(nao, "frxDBservicos", {QStringLiteral("id_os"), QStringLiteral("item_os")}),
              (QStringList {"1|1", "1|2", "1|3", "4|1", "5|1"}));
    // Dropping the events also has to hide the field that would print them.
    EXPECT_FALSE(nao.dados.visiveis.value(QStringLiteral("memEvento")));
    // The order's service product is never a part.
    EXPECT_EQ(linhas(sim, "frxDBPedidos", {QStringLiteral("id_os"), QStringLiteral("descricao"), QStringLiteral("total")}),
              (QStringList {"1|PASTILHA|54.00", "1|FILTRO|15.00", "4|PASTILHA|150.00"}));
    // Consumables come from the order's second sales order: 101 holds OLEO, while 100 holds the
    // parts.
    EXPECT_EQ(linhas(sim, "frxDBMateriais", {QStringLiteral("id_os"), QStringLiteral("descricao")}), QStringList {"1|OLEO"});
    // Texts the order does not have make no row in this report; order 1 alone has any in January.
    EXPECT_EQ(linhas(sim, "frxDBTextos", {QStringLiteral("id_os"), QStringLiteral("titulo"), QStringLiteral("texto")}),
              (QStringList {"1|Ocorrencia|BARULHO", "1|Observação|OBS1"}));
    // The document mask follows the kind of number, 11 digits or 14, and a customer without number
    // or postcode gets blanks. Order 1's parts total is 54 + 15 = 69, without the 180 of the
    // services product.
    EXPECT_EQ(linhas(sim, "frxDBOs", {QStringLiteral("id_os"), QStringLiteral("cpf_cnpj"), QStringLiteral("cep_mascara"),
                                      QStringLiteral("total_itens_pecas"), QStringLiteral("total_itens_consumo")}),
              (QStringList {"1|123.456.789-01|13450-000|69.00|10.00", "3|||0.00|0.00", "4|123.456.789-01|13450-000|150.00|0.00",
                            "5|12.345.678/0001-99||0.00|0.00"}));
    // Leaving out the consumables empties their dataset and hides their band, so no heading is
    // printed over nothing.
    const Relatorio semConsumo = rel(RelatorioOs::Geradas, [](FiltroOs& f) { f.consumo = false; });
    EXPECT_EQ(linhas(semConsumo, "frxDBMateriais", {QStringLiteral("id_os")}), QStringList {});
    EXPECT_FALSE(semConsumo.dados.visiveis.value(QStringLiteral("DetailConsumo")));

    // The totals must agree with one another: 225 + 370 = 595 gross, less 20 and 6 gives 569;
    // parts are 225 - 6 = 219 and services 370 - 20 = 350. Consumables are shown but are not part
    // of the gross amount.
    const QStringList tot {QStringLiteral("rotulo"), QStringLiteral("valor")};
    // Over the parts lines: gross 60 + 15 + 150 = 225 and the orders' 370; discounts 10 % of 200, and 6.
    EXPECT_EQ(linhas(sim, "frxDBTotais", tot),
              (QStringList {"Total Bruto:|595.00", "Total Desconto Serviços:|20.00", "Total Desconto Peças:|6.00",
                            "Total Liquido:|569.00", "Total Peças:|219.00", "Total Mat Consumo:|10.00", "Total Serviços:|350.00"}));
    // Over the orders' own amounts.
    EXPECT_EQ(linhas(rel(RelatorioOs::Abertas), "frxDBTotais", tot),
              (QStringList {"Total Bruto:|275.00", "Total Desconto Serviços:|20.00", "Total Desconto Peças:|6.00",
                            "Total Liquido:|249.00", "Total Peças:|69.00", "Total Mat Consumo:|10.00", "Total Serviços:|180.00"}));
    // The list layout ends with the net amount and omits the breakdown. For open orders the gross
    // is 200 for services plus 69 + 6 for parts, and 275 - 20 - 6 gives 249, order 1's own net
    // total.
    EXPECT_EQ(linhas(rel(RelatorioOs::Abertas, [](FiltroOs& f) { f.layout = QStringLiteral("LISTA"); }), "frxDBTotais", tot),
              (QStringList {"Total Bruto:|275.00", "Total Desconto Serviços:|20.00", "Total Desconto Peças:|6.00",
                            "Total Liquido:|249.00"}));
    // Closed orders 2, 4 and 5 have gross services of 100, 170 and 0; with the 150 of parts on
    // order 4 that makes 420.
    EXPECT_EQ(linhas(rel(RelatorioOs::Fechadas, [](FiltroOs& f) { f.layout = QStringLiteral("LISTA"); }), "frxDBTotais", tot),
              (QStringList {"Total Bruto:|420.00", "Total Desconto Serviços:|0.00", "Total Desconto Peças:|0.00",
                            "Total Liquido:|420.00"}));
    // The closed-order sheet prints its three texts, empty ones too.
    EXPECT_EQ(linhas(rel(RelatorioOs::Fechadas), "frxDBTextos", {QStringLiteral("id_os"), QStringLiteral("titulo")}).first(4),
              (QStringList {"2|Ocorrência:", "2|Laudo Técnico:", "2|OBS:", "4|Ocorrência:"}));
}

TEST_F(RelatoriosOs, ListasDeClientePlacaESeguradora)
{
    // Two customers are called ANA, so the name alone does not settle whose history is printed;
    // the status does. It helps to find the customer but does not cut the history, which still
    // shows order 1 in EM SERVICO.
    const Relatorio fluxo = rel(RelatorioOs::Clientes, [](FiltroOs& f) {
        f.cliente = QStringLiteral("ANA");
        f.layout = QStringLiteral("FLUXO DE PLACAS");
        f.status = QStringLiteral("ENTREGUE");
    });
    // The first order meeting the filters is customer 1's order 4; the history has all its orders.
    EXPECT_EQ(linhas(fluxo, "frxDBFluxo", {QStringLiteral("id_os"), QStringLiteral("placa"), QStringLiteral("status")}),
              (QStringList {"1|ABC1234|EM SERVICO", "4|ABC1234|ENTREGUE"}));
    const Relatorio simples = rel(RelatorioOs::Placas, [](FiltroOs& f) {
        f.placa = QStringLiteral("ABC1234");
        f.layout = QStringLiteral("SIMPLES");
    });
    // The plate's open orders go to a dataset of their own; order 4 has the same plate but is
    // closed.
    EXPECT_EQ(linhas(simples, "frxDBAbertas", {QStringLiteral("id_os"), QStringLiteral("cliente")}), QStringList {"1|ANA"});
    // Services and parts are set side by side by position, not because they belong together. Order
    // 1 has three services and two parts, so its third row has no part. The order number shows on
    // the first row, while id_os is filled on each to keep the rows tied to the order.
    EXPECT_EQ(linhas(simples, "frxDBSimples", {QStringLiteral("id_os"), QStringLiteral("os"), QStringLiteral("servico"),
                                               QStringLiteral("rejeitado"), QStringLiteral("peca")}),
              (QStringList {"1|1|ALINHAMENTO|S|PASTILHA", "1||TROCA OLEO|N|FILTRO", "1||TROCA OLEO|S|", "4|4|ALINHAMENTO|N|PASTILHA",
                            "4||TROCA OLEO|N|"}));
    const Relatorio seg = rel(RelatorioOs::Geradas, [](FiltroOs& f) { f.layout = QStringLiteral("LISTA SEGURADORA"); });
    // Orders without an insurer stay in the list with a blank name. The sequence 1, 4, 3, 5
    // follows the opening dates 05, 12, 15 and 16 January, not the ids.
    EXPECT_EQ(linhas(seg, "frxDBOs", {QStringLiteral("id_os"), QStringLiteral("seguradora")}),
              (QStringList {"1|SEGURA", "4|", "3|", "5|"}));
    EXPECT_TRUE(seg.dados.textos.value(QStringLiteral("memo12")).startsWith(QStringLiteral("Relação Lista Seguradora     Periodo: 01/01/2026 a ")));
    struct Falta {
        RelatorioOs tipo;
        const char* mensagem;
    };
    // A missing choice ends in a notice and not in an exception. That is why these cases call
    // roda(): rel() would drop the notice.
    for (const Falta& c : {Falta {RelatorioOs::Clientes, "Escolha um cliente para gerar o relatório"},
                           Falta {RelatorioOs::Placas, "Escolha uma placa para gerar o relatório"},
                           Falta {RelatorioOs::ServicosGrupo, "Escolha um grupo de serviços para gerar o relatório"}})
        EXPECT_EQ(roda(c.tipo, janeiro()).aviso, QString::fromUtf8(c.mensagem));
}

TEST_F(RelatoriosOs, TempoPorOrdemEPorDia)
{
    // Works with the default choice of the opening date, so order 2 is absent here and order 3
    // gives no row because it has no service lines.
    const Relatorio h = rel(RelatorioOs::Horas);
    // Order 1: 23:30 to 00:15 is 45 minutes, rejected lines left out; order 4: 60 measured, and the
    // standard 60 less the 20-minute pause of a line never started; order 5: the standard 45.
    EXPECT_EQ(linhas(h, "frxDBMinutos", {QStringLiteral("id_os"), QStringLiteral("minutos"), QStringLiteral("tempo")}),
              (QStringList {"1|45.00|0 horas 45 minutos", "4|100.00|1 horas 40 minutos", "5|45.00|0 horas 45 minutos"}));
    // Sum of the orders above: 45 + 100 + 45 = 190 minutes.
    EXPECT_EQ(h.dados.textos.value(QStringLiteral("memTempoTotal")), QStringLiteral("3 horas 10 minutos"));
    // Order 2: a line started twice and never finished counts its standard 135 once.
    const Relatorio fech = rel(RelatorioOs::Horas, [](FiltroOs& f) { f.fechamento = true; });
    // The second line of order 2 has no event and adds its standard 60 once, although its quantity
    // is 2: 135 + 60 = 195.
    EXPECT_EQ(linhas(fech, "frxDBMinutos", {QStringLiteral("id_os"), QStringLiteral("minutos")}),
              (QStringList {"2|195.00", "4|100.00", "5|45.00"}));
    // Per day: the start's day, else the order's opening day inside the period.
    const Relatorio dia = rel(RelatorioOs::HorasDia);
    // Order 2 was opened in December, but its first line started on 08/01, the earlier of two
    // starts, so 135 minutes count for that day. Its other line has neither a start nor an opening
    // day in January and is left out.
    EXPECT_EQ(linhas(dia, "frxDBDias", {QStringLiteral("dat"), QStringLiteral("minutos")}),
              (QStringList {"05/01|45.00", "08/01|135.00", "12/01|100.00", "16/01|45.00"}));
    // The days add up to 45 + 135 + 100 + 45 = 325 minutes.
    EXPECT_EQ(dia.dados.textos.value(QStringLiteral("memTempoTotal")), QStringLiteral("5 horas 25 minutos"));
    // Checks the conversion around the hour: 135 is 2 × 60 + 15, 59 stays below one hour, and zero
    // still prints both parts.
    for (const auto& [m, texto] : {std::pair {135, "2 horas 15 minutos"}, {59, "0 horas 59 minutos"}, {0, "0 horas 0 minutos"}})
        EXPECT_EQ(horasMinutos(m), QString::fromUtf8(texto));
}

TEST_F(RelatoriosOs, RentabilidadeComCustoZeroEmBranco)
{
    const Relatorio r = rel(RelatorioOs::Rentabilidade);
    // Order 2 costs 50 + 2 × 30 = 110 against 100 charged, hence -10 / 110 = -9,09 %. On order 4
    // ALINHAMENTO has no cost of its own and 110 is reached with its price, 80 + 30. Parts cost
    // 50, so a margin of 100 % asks for 100 and 50 remains. Order 5 has zero cost, and its
    // percentages are blank instead of a division by zero.
    EXPECT_EQ(linhas(r, "frxDBRentabilidade",
                     {QStringLiteral("id_os"), QStringLiteral("liquido"), QStringLiteral("custo_s"), QStringLiteral("total_liquido"),
                      QStringLiteral("custo"), QStringLiteral("cobrar"), QStringLiteral("dif"), QStringLiteral("lucro_pct"),
                      QStringLiteral("lucro_serv_pct"), QStringLiteral("lucro_g_pct"), QStringLiteral("mater_c")}),
              (QStringList {"2|100.00|110.00||||||-9,09(%)||", "4|170.00|110.00|150.00|50.00|100.00|50.00|200,00(%)|54,55(%)|100,00(%)|12.00",
                            "5|0.00|0.00||||||||"}));
    // The overall percentages come from the sums, not from averaging the rows: services (270 -
    // 220) / 220 = 22,73 %, parts (150 - 50) / 50 = 200 %, and the orders together (420 - 270) /
    // 270 = 55,56 %. The 12 of consumables has its own total and is not in that cost.
    const QStringList memos {QStringLiteral("memTotServicos"), QStringLiteral("memTotCustoServicos"), QStringLiteral("memTotPecas"),
                             QStringLiteral("memTotCustoPecas"), QStringLiteral("memTotCobrar"), QStringLiteral("memTotDiferenca"),
                             QStringLiteral("memTotConsumo"), QStringLiteral("memTotMargemPecas"), QStringLiteral("memTotMargemServicos"),
                             QStringLiteral("memTotMargemOs")};
    QStringList somas;
    for (const QString& m : memos)
        somas << r.dados.textos.value(m);
    EXPECT_EQ(somas, (QStringList {"270,00", "220,00", "150,00", "50,00", "100,00", "50,00", "12,00", "200,00(%)", "22,73(%)", "55,56(%)"}));
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo12")),
              QStringLiteral("Rentabilidade da OS        Periodo: 01/01/2026 a 31/01/2026      Margem de Peças: 100%"));
    // With a margin of 50 % the price to charge is 50 × 1,5 = 75, leaving 150 - 75 = 75. Row 1 is
    // order 4, the one with parts.
    const Relatorio m50 = rel(RelatorioOs::Rentabilidade, [](FiltroOs& f) { f.margem = QStringLiteral("50"); });
    EXPECT_EQ(linhas(m50, "frxDBRentabilidade", {QStringLiteral("cobrar"), QStringLiteral("dif")}).at(1), QStringLiteral("75.00|75.00"));
    // The margin has to be a whole number: a decimal comma, a decimal point, an empty text and
    // letters are all refused.
    for (const char* m : {"12,5", "12.5", "", "abc"})
        EXPECT_THROW((void)rel(RelatorioOs::Rentabilidade, [m](FiltroOs& f) { f.margem = QString::fromUtf8(m); }),
                     platform::report::ReportError)
            << m;
}

TEST_F(RelatoriosOs, ComprasLadoALadoComPrimeiraEUltimaLinha)
{
    // Purchases and orders of a product are laid side by side, ten cells to a row. Product, brand
    // and stock stand on the first row of a block, and an empty row parts it from the next, with
    // none after the last. The February purchase of PASTILHA is outside the period, and FILTRO's
    // purchase has no supplier, so that cell is blank.
    const Relatorio r = rel(RelatorioOs::Compras);
    EXPECT_EQ(linhas(r, "cds1", {QStringLiteral("produto"), QStringLiteral("marca"), QStringLiteral("estoque"), QStringLiteral("datam"),
                                 QStringLiteral("quantidade"), QStringLiteral("razao_social"), QStringLiteral("os"),
                                 QStringLiteral("quantidade_os"), QStringLiteral("cliente"), QStringLiteral("descricao")}),
              (QStringList {
                  // One purchase and one order: both on the one line.
                  "FILTRO|BOSCH|2.00|20/01|3.00||1|1.00|ANA|EM SERVICO",
                  "|||||||||",
                  // Two purchases, two orders: the first order on the latest purchase's line.
                  "PASTILHA|BOSCH|7.00|03/01|10.00|FORN A||||",
                  "|||09/01|4.00|FORN B|1|2.00|ANA|EM SERVICO",
                  "||||||4|5.00|ANA|ENTREGUE",
                  "|||||||||",
                  "PASTILHA|COBREQ|3.00|03/01|10.00|FORN A||||",
                  "|||09/01|4.00|FORN B|1|2.00|ANA|EM SERVICO",
                  "||||||4|5.00|ANA|ENTREGUE",
              }));
}

TEST_F(RelatoriosOs, TecnicosUmaVezPorOrdem)
{
    const Relatorio r = rel(RelatorioOs::Tecnicos);
    // TEO: 100 less 10 % and 50 less 10 % on order 1, 90 on order 4; TINA: 90, 80 and 0. TOBIAS has no line.
    EXPECT_EQ(linhas(r, "frxDBTecnicos", {QStringLiteral("nome"), QStringLiteral("valor")}),
              (QStringList {"TEO|225.00", "TINA|170.00"}));
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memTotalGeral")), QStringLiteral("395,00"));
    // Order 1 carries TEO's approved and rejected lines: listed once.
    EXPECT_EQ(linhas(r, "frxDBOs", {QStringLiteral("chave"), QStringLiteral("status")}),
              (QStringList {"1/1|EM SERVICO", "1/4|ENTREGUE", "2/1|EM SERVICO", "2/4|ENTREGUE", "2/5|ENTREGUE"}));
    // Lines come by order and item, not grouped by technician, so the key is what ties a line to
    // its technician's block. The row with the bare key is the second event of item 2.
    EXPECT_EQ(linhas(r, "frxDBServicos", {QStringLiteral("chave"), QStringLiteral("item_os"), QStringLiteral("preco")}).first(4),
              (QStringList {"2/1|1|90.00", "1/1|2|90.00", "1/1||", "1/1|3|45.00"}));
    // A service filter restricts the amounts as well as the names: TINA did the three ALINHAMENTO
    // lines, and TEO disappears.
    const Relatorio servico = rel(RelatorioOs::Tecnicos, [](FiltroOs& f) { f.servicoDescricao = QStringLiteral("ALINHAMENTO"); });
    EXPECT_EQ(linhas(servico, "frxDBTecnicos", {QStringLiteral("nome"), QStringLiteral("valor")}), QStringList {"TINA|170.00"});
    // A technician without lines in the period gives an empty list, not a row with zero.
    EXPECT_EQ(linhas(rel(RelatorioOs::Tecnicos, [](FiltroOs& f) { f.tecnico = QStringLiteral("TOBIAS"); }), "frxDBTecnicos",
                     {QStringLiteral("nome")}),
              QStringList {});
}

TEST_F(RelatoriosOs, ListasSimples)
{
    // Each order once, whatever invoices or transmissions it has.
    EXPECT_EQ(linhas(rel(RelatorioOs::NaoFaturadas), "frxDBOs",
                     {QStringLiteral("id_os"), QStringLiteral("total_pecas_pedido"), QStringLiteral("fat_serv"), QStringLiteral("fat_pecas")}),
              (QStringList {"2||NAO|NAO", "4|150.00|SIM|SIM", "5||NAO|NAO"}));
    // Sorted by the promised day, so order 3 with 18/01 comes before order 1 with 20/01. Closed
    // orders do not appear.
    EXPECT_EQ(linhas(rel(RelatorioOs::PrevisaoEntrega), "frxDBOs", {QStringLiteral("id_os"), QStringLiteral("previsao_entrega")}),
              (QStringList {"3|18/01", "1|20/01"}));
    // Approved lines of the orders opened in January: ALINHAMENTO 80 + 0, TROCA OLEO 100 less 10 %
    // plus 90 = 180. Order 2 was opened in December, so REVISAO is missing.
    const Relatorio resumo = rel(RelatorioOs::ResumoServicos);
    EXPECT_EQ(linhas(resumo, "frxDBServicos", {QStringLiteral("descricao"), QStringLiteral("quantidade"), QStringLiteral("valor")}),
              (QStringList {"ALINHAMENTO|2|80.00", "TROCA OLEO|2|180.00"}));
    EXPECT_EQ(resumo.dados.textos.value(QStringLiteral("memTotal")), QStringLiteral("R$ 260,00"));
    EXPECT_EQ(linhas(rel(RelatorioOs::ResumoServicos, [](FiltroOs& f) { f.servico = 2; }), "frxDBServicos", {QStringLiteral("descricao")}),
              QStringList {"ALINHAMENTO"});
    // The order's cells on its first printed line, also when its first line of the group was refused.
    const Relatorio grupo = rel(RelatorioOs::ServicosGrupo, [](FiltroOs& f) { f.grupo = QStringLiteral("MECANICA"); });
    EXPECT_EQ(linhas(grupo, "frxDBServicos", {QStringLiteral("os"), QStringLiteral("descricao"), QStringLiteral("cliente"),
                                             QStringLiteral("total_os")}),
              (QStringList {"1|TROCA OLEO|ANA|249.00", "4|ALINHAMENTO|ANA|320.00", "|TROCA OLEO||", "5|ALINHAMENTO|BRUNO|0.00"}));
}

// Runs the layouts end to end. The dataset tests above would not notice a field missing from a
// page or a layout that fails to print.
TEST_F(RelatoriosOs, CadaRelatorioImpressoEmPdf)
{
    // The heading proves that the right layout was printed, and the value that data reached it,
    // since a page with empty fields would still show its heading.
    struct Caso {
        RelatorioOs tipo;
        std::function<void(FiltroOs&)> ajusta;
        const char* titulo;
        const char* valor;   // a value the layout prints
    };
    // Expected texts follow the layouts letter by letter, including the spelling "Seviços" and the
    // dotted labels; correcting one here without the layout makes the case fail. The 2 hours 15 in
    // the daily report are the 135 minutes of 08/01, a day's total and not the report's.
    const QList<Caso> casos {
        {RelatorioOs::Geradas, {}, "Relação de OS Geradas Periodo: 01/01/2026 a 31/01/2026", "Total Liquido Seviços: 180,00"},
        {RelatorioOs::Geradas, [](FiltroOs& f) { f.layout = QStringLiteral("RESUMO"); }, "Relação de OS Geradas", "Total Bruto: 595,00"},
        {RelatorioOs::Geradas, [](FiltroOs& f) { f.layout = QStringLiteral("LISTA SEGURADORA"); }, "Relação Lista Seguradora", "12/01/2026 ABC1234 VW GOL PRATA ANA"},
        {RelatorioOs::Abertas, {}, "Relação de OS Abertas", "CPF/CNPJ: 123.456.789-01"},
        {RelatorioOs::Fechadas, [](FiltroOs& f) { f.layout = QStringLiteral("LISTA"); }, "Relação de OS Fechadas", "Total Liquido: 420,00"},
        {RelatorioOs::Horas, {}, "Carga Horária da OS", "Tempo Total do Relatório: 3 horas 10 minutos"},
        {RelatorioOs::HorasDia, {}, "Total de Carga Horária/Dia", "Tempo Total: 2 horas 15 minutos"},
        {RelatorioOs::Clientes, [](FiltroOs& f) { f.cliente = QStringLiteral("BRUNO"); }, "Relação de OS Por Cliente", "Nome......: BRUNO"},
        {RelatorioOs::Clientes,
         [](FiltroOs& f) {
             // FLUXO DE PLACAS needs the customer as well as the layout, and the plate looked for
             // is that of BRUNO's vehicle.
             f.cliente = QStringLiteral("BRUNO");
             f.layout = QStringLiteral("FLUXO DE PLACAS");
         },
         "Relação de OS Por Cliente", "XYZ9876"},
        {RelatorioOs::Placas, [](FiltroOs& f) { f.placa = QStringLiteral("ABC1234"); }, "Relação de OS por Placas", "Placa.............: ABC1234"},
        {RelatorioOs::Placas,
         [](FiltroOs& f) {
             f.placa = QStringLiteral("ABC1234");
             f.layout = QStringLiteral("SIMPLES");
         },
         "Relação de OS por Placas", "Nome do Cliente: ANA"},
        {RelatorioOs::ResumoServicos, {}, "Resumo de Serviços Executados", "Total Liquido: R$ 260,00"},
        {RelatorioOs::Tecnicos, {}, "Relação de OS por Técnicos", "Total Geral: 395,00"},
        {RelatorioOs::NaoFaturadas, {}, "Relação de OS não Faturadas", "XYZ9876"},
        {RelatorioOs::PrevisaoEntrega, {}, "Previsão de Entrega de OS", "ANA0003"},
        {RelatorioOs::Compras, {}, "Relação de Compras do Período", "FORN B"},
        {RelatorioOs::Rentabilidade, {}, "Rentabilidade da OS Periodo: 01/01/2026 a 31/01/2026 Margem de Peças: 100%", "54,55(%)"},
        {RelatorioOs::ServicosGrupo, [](FiltroOs& f) { f.grupo = QStringLiteral("MECANICA"); }, "Relação de Serviços por Grupo",
         "Grupo de Serviço: MECANICA"},
    };
    for (const auto& c : casos) {
        const QString texto = pdf(rel(c.tipo, c.ajusta));
        // The report's class name labels a failure, since several cases share one heading.
        const QString nome = QLatin1String(definicaoOs(c.tipo).classe);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo))) << nome.toStdString() << "\n" << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.valor))) << nome.toStdString() << ": " << c.valor << "\n" << texto.toStdString();
        // The company name was given as "Oficina Kiv" in the filter and is printed in capitals, in
        // every report of the list.
        EXPECT_TRUE(texto.contains(QStringLiteral("OFICINA KIV"))) << nome.toStdString();
    }
}

} // namespace
} // namespace kiv::reports
