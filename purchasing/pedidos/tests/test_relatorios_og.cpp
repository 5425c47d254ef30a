// The warranty-order reports on a real database: which orders and items each report lists, the rows
// of both forms and of the products report, and the three windows opened from the program's menu
// with its own registry and rights, up to the prepared report.
#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Controls.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/RelatoriosGarantia.h"
#include "purchasing/pedidos/ui/RelatoriosOG.h"
#include "purchasing/pedidos/ui/TfrmRel_OG_Produtos_Pendentes.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/MenuJanelas.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/TfrmLoading.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it must sit in the namespace of
// QString itself; these macros open that namespace when Qt was built with one and expand to
// nothing otherwise. Without it a failed comparison would not print readable text, and the quotes
// make empty strings and edge spaces visible.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv;
using namespace kiv::purchasing::pedidos;
using kiv::platform::Decimal;
using kiv::platform::report::MemoryDataSource;
using kiv::platform::ui::testing::DialogKind;

namespace {

// Rows shared by both fixtures. Product codes run against the ids (id 1 is P300, id 2 is P100, id
// 3 is P200), so a report ordered by id instead of by code shows up as a failure. P200 has no
// stock location, which gives the item rows an empty field to print.
constexpr const char* kBase =
    "insert into empresa (razaosocial, fantasia, ordem_preferencial_impressao) values ('LOJA LTDA', 'LOJA', 'INCLUSAO');"
    "insert into fornecedores (codigo, razao_social, fantasia, ativo) values (1, 'ALFA PECAS LTDA', 'ALFA', 'SIM'),"
    " (2, 'BETA DISTRIBUIDORA', 'BETA', 'SIM');"
    "insert into transportadoras (codigo, razao_social, ativo) values (5, 'RAPIDO SUL', 'SIM');"
    "insert into marca (codigo, marca, ativo) values (1, 'BOSCH', 'SIM'), (2, 'ACME', 'SIM'), (3, 'ZETA', 'SIM');"
    "insert into produtos (id_produto, codigo_produto, descricao, local_estoque) values (1, 'P300', 'VELA IGNICAO', 'A1'),"
    " (2, 'P100', 'FILTRO OLEO', 'B2'), (3, 'P200', 'CORREIA DENTADA', null), (4, 'P400', 'AMORTECEDOR', 'C3')";

// Pending for ALFA in March 2024: 1 (two items), 2 (no state), 8 (no items); 7 is from February.
// Received: 5 (dated February, received 15/03) and 6 (received 25/03, state ENVIADA).
constexpr const char* kOrdens =
    "insert into garantias (id_garantia, id_fornecedor, id_transportadora, situacao, tipo, data, previsao_recebimento,"
    " data_recebimento, comprador) values"
    " (1, 1, 5, 'GERADA', 'GARANTIA', '2024-03-05', '2024-03-20', null, 'ANA'),"
    " (2, 1, null, null, 'GARANTIA', '2024-03-10', null, null, 'RUI'),"
    " (3, 1, null, 'EXCLUÍDA', 'GARANTIA', '2024-03-11', null, null, ''),"
    " (4, 1, null, 'ABERTA', 'DEVOLUCAO', '2024-03-11', null, null, ''),"
    " (5, 2, 5, 'ATUALIZADA', 'GARANTIA', '2024-02-01', null, '2024-03-15', 'RUI'),"
    " (6, 1, null, 'ENVIADA', 'GARANTIA', '2024-03-02', '2024-03-22', '2024-03-25', 'ANA'),"
    " (7, 1, null, 'GERADA', 'GARANTIA', '2024-02-28', null, null, 'ANA'),"
    " (8, 1, null, 'GERADA', 'GARANTIA', '2024-03-12', null, null, 'ANA');"
    "insert into itens_garantia (id_garantia, sequencia, id_produto, codigo_marca, quantidade, preco, qtde_recebida) values"
    " (1, 2, 2, 2, 3.5, 10, 0), (1, 1, 1, 1, 2.5, 10, 0), (2, 1, 1, null, 1, 4, 0), (2, 2, 3, 3, 0.5, 3, 0),"
    " (3, 1, 1, 1, 9, 1, 0), (4, 1, 1, 1, 9, 1, 0), (5, 1, 4, 1, 4, 7.25, 3), (6, 1, 1, 1, 2, 5, 2), (7, 1, 4, 1, 1, 100, 0)";

// The values of some fields of each row, "|" between fields, " / " between rows.
QString linhas(const MemoryDataSource& t, const QStringList& campos)
{
    // Row order is kept, so an expected text checks sorting as well as contents. A table without
    // rows gives an empty string before any field name is looked up.
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList l;
        for (const QString& c : campos) {
            const int f = t.fieldIndex(c);
            // A misspelt or missing field replaces the whole result with its name, so the
            // comparison fails with the cause in the message.
            if (f < 0)
                return QStringLiteral("no field ") + c;
            const QVariant v = t.value(r, f);
            // The exact type test keeps numbers and strings that merely convert to Decimal out of
            // this branch. Normalizing drops trailing zeros, so 10.00 from the database compares
            // as "10". Dates lose their year below, and nulls come out as empty text.
            if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
                l << v.value<Decimal>().normalized().toString();
            else if (v.metaType().id() == QMetaType::QDate)
                l << v.toDate().toString(QStringLiteral("dd/MM"));
            else
                l << v.toString();
        }
        out << l.join(u'|');
    }
    return out.join(QStringLiteral(" / "));
}

// One text for the product lines, in list order. A total line gives two fields, such as "Total
// --->|6", and an ordinary line six; the second and later lines of a group have empty code,
// description and brand, as in "|||4|9|BETA".
QString linhasProdutos(const QList<LinhaRelOG>& ls)
{
    QStringList out;
    for (const LinhaRelOG& l : ls)
        out << (l.total ? QStringLiteral("%1|%2").arg(l.marca, l.qtde.normalized().toString())
                        : QStringLiteral("%1|%2|%3|%4|%5|%6").arg(l.codigo, l.descricao, l.marca, l.qtde.normalized().toString())
                              .arg(l.og)
                              .arg(l.fornecedor));
    return out.join(QStringLiteral(" / "));
}

// Fixture for the report functions called directly, with no window. It loads the base rows and no
// orders; each test inserts the orders it needs, so their ids can overlap between tests.
class Dados : public ::testing::Test {
protected:
    void SetUp() override { banco.sql(kBase); }
    // The data module's own connection, which is what the report functions take as their first
    // argument.
    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }

    shell::testing::BancoTeste banco{QStringLiteral("relatorios_og")};
};

} // namespace

// Which orders each report lists, by state, type, receipt date and supplier (items for the products
// report); an order without a state is neither deleted nor updated, so it counts as open.
TEST_F(Dados, PendingAndReceivedRules)
{
    // One order and the lists it is expected in. The expected pending flag is for supplier 1's
    // list, while the received and products flags are for lists read without a supplier.
    struct Caso {
        int id;
        const char* situacao; // nullptr: no state
        const char* tipo;
        bool recebida;
        int fornecedor;
        bool pendente, recebidaListada, produtos;
    };
    // The products report goes by state and not by receipt: order 12 is received and ENVIADA yet
    // still in it, while order 16 is ATUALIZADA without a receipt date and is left out, though the
    // pending list has it. Deleted orders and those of type DEVOLUCAO appear nowhere, received or
    // not.
    const Caso casos[] = {
        {11, "GERADA", "GARANTIA", false, 1, true, false, true},
        {12, "ENVIADA", "GARANTIA", true, 1, false, true, true},
        {13, "EXCLUÍDA", "GARANTIA", false, 1, false, false, false},
        {14, "EXCLUÍDA", "GARANTIA", true, 1, false, false, false},
        {15, "ATUALIZADA", "GARANTIA", true, 1, false, true, false},
        {16, "ATUALIZADA", "GARANTIA", false, 1, true, false, false},
        {17, nullptr, "GARANTIA", false, 1, true, false, true},
        {18, "ABERTA", "DEVOLUCAO", false, 1, false, false, false},
        {19, "ENVIADA", "DEVOLUCAO", true, 1, false, false, false},
        {20, "GERADA", "GARANTIA", false, 2, false, false, true}, // another supplier: not in ALFA's pending list
    };
    for (const Caso& c : casos) {
        // The quotes around the state and the receipt date come with the value, because null must
        // stand unquoted. Case 17 becomes (17, 1, null, 'GARANTIA', '2024-03-05', null). The state
        // is read as UTF-8 for the accent in EXCLUÍDA.
        conn().execSql(QStringLiteral("insert into garantias (id_garantia, id_fornecedor, situacao, tipo, data, data_recebimento) values"
                                      " (%1, %2, %3, '%4', '2024-03-05', %5)")
                           .arg(c.id)
                           .arg(c.fornecedor)
                           .arg(c.situacao ? QStringLiteral("'%1'").arg(QString::fromUtf8(c.situacao)) : QStringLiteral("null"),
                                QString::fromLatin1(c.tipo), c.recebida ? QStringLiteral("'2024-03-06'") : QStringLiteral("null")));
        // The products report is built from items, so each order gets one, all of the same product
        // and brand. Any difference between the orders then comes from state, type, receipt or
        // supplier.
        conn().execSql(QStringLiteral("insert into itens_garantia (id_garantia, sequencia, id_produto, codigo_marca, quantidade, preco)"
                                      " values (%1, 1, 1, 1, 1, 1)")
                           .arg(c.id));
    }
    // A set, because this test asks which orders are listed and leaves their sequence to the next
    // one.
    const auto ids = [](const MemoryDataSource& t) {
        QSet<int> s;
        for (int r = 0; r < t.rowCount(); ++r)
            s.insert(t.value(r, t.fieldIndex(QStringLiteral("id_garantia"))).toInt());
        return s;
    };
    // The filter holds a period and a supplier: here no period and supplier 1. The empty braces
    // further down set neither. The detailed and the summary queries are both read, since the two
    // forms must agree on which orders they cover.
    const QSet<int> pendentes = ids(*ordensOG(conn(), SituacaoOG::Pendentes, {std::nullopt, 1}));
    const QSet<int> pendentesResumo = ids(*resumoOG(conn(), SituacaoOG::Pendentes, {std::nullopt, 1}));
    const QSet<int> recebidas = ids(*ordensOG(conn(), SituacaoOG::Recebidas, {}));
    const QSet<int> recebidasResumo = ids(*resumoOG(conn(), SituacaoOG::Recebidas, {}));
    QSet<int> produtos;
    // Total lines belong to a product group and not to an order, so they are passed over.
    for (const LinhaRelOG& l : produtosPendentesOG(conn(), {}))
        if (!l.total)
            produtos.insert(l.og);
    for (const Caso& c : casos) {
        // Adds the order's id to the message of whichever check fails inside the loop.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(pendentes.contains(c.id), c.pendente);
        EXPECT_EQ(pendentesResumo.contains(c.id), c.pendente);
        EXPECT_EQ(recebidas.contains(c.id), c.recebidaListada);
        EXPECT_EQ(recebidasResumo.contains(c.id), c.recebidaListada);
        EXPECT_EQ(produtos.contains(c.id), c.produtos);
    }
    // The counterpart of case 20: the order was missing above because of its supplier and not
    // because of its state.
    EXPECT_TRUE(ids(*ordensOG(conn(), SituacaoOG::Pendentes, {std::nullopt, 2})).contains(20));
}

// The rows of both forms: orders with supplier and carrier, items in item order, and the sums.
TEST_F(Dados, OrderRowsOfBothForms)
{
    banco.sql(kOrdens);
    // For pending orders the period applies to the order's date, so order 7 of 28/02 drops out.
    const Periodo marco{QDate(2024, 3, 1), QDate(2024, 3, 31)};
    const auto pendentes = ordensOG(conn(), SituacaoOG::Pendentes, {marco, 1});
    // razao_social_1 is the carrier's name. Orders 2 and 8 have no carrier and must still be
    // listed with that field empty, as must order 2's missing forecast date.
    EXPECT_EQ(linhas(*pendentes, {QStringLiteral("id_garantia"), QStringLiteral("tipo"), QStringLiteral("data"),
                                  QStringLiteral("previsao_recebimento"), QStringLiteral("comprador"), QStringLiteral("fantasia"),
                                  QStringLiteral("razao_social"), QStringLiteral("razao_social_1")}),
              QStringLiteral("1|GARANTIA|05/03|20/03|ANA|ALFA|ALFA PECAS LTDA|RAPIDO SUL / 2|GARANTIA|10/03||RUI|ALFA|ALFA PECAS LTDA| / "
                             "8|GARANTIA|12/03||ANA|ALFA|ALFA PECAS LTDA|"));
    // without the period the February order is there too
    EXPECT_EQ(ordensOG(conn(), SituacaoOG::Pendentes, {std::nullopt, 1})->rowCount(), 4);
    // Item 2 of order 1 is inserted before item 1, so the sequence seen here comes from the
    // query's sorting. Order 8 has no items and adds no row; an item without a brand keeps its row
    // with the brand empty.
    const auto itens = itensOG(conn(), SituacaoOG::Pendentes, {marco, 1});
    EXPECT_EQ(linhas(*itens, {QStringLiteral("id_garantia"), QStringLiteral("sequencia"), QStringLiteral("codigo_produto"),
                              QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("local_estoque"),
                              QStringLiteral("quantidade"), QStringLiteral("preco")}),
              QStringLiteral("1|1|P300|VELA IGNICAO|BOSCH|A1|2.5|10 / 1|2|P100|FILTRO OLEO|ACME|B2|3.5|10 / "
                             "2|1|P300|VELA IGNICAO||A1|1|4 / 2|2|P200|CORREIA DENTADA|ZETA||0.5|3"));
    // the order value is quantity × price; an order without items has empty sums
    EXPECT_EQ(linhas(*resumoOG(conn(), SituacaoOG::Pendentes, {marco, 1}),
                     {QStringLiteral("id_garantia"), QStringLiteral("tipo"), QStringLiteral("previsao_recebimento"), QStringLiteral("comprador"),
                      QStringLiteral("fantasia"), QStringLiteral("preco"), QStringLiteral("quantidade")}),
              QStringLiteral("1|GARANTIA|20/03|ANA|ALFA|60|6 / 2|GARANTIA||RUI|ALFA|5.5|1.5 / 8|GARANTIA||ANA|ALFA||"));

    // received: ordered by receipt date; the period is on the receipt date
    EXPECT_EQ(linhas(*ordensOG(conn(), SituacaoOG::Recebidas, {}), {QStringLiteral("id_garantia"), QStringLiteral("data_recebimento")}),
              QStringLiteral("5|15/03 / 6|25/03"));
    // Order 5 is dated 01/02 but received on 15/03, so it is in; order 6, received on 25/03, is
    // out. Supplier 0 means no supplier filter, as the row of supplier 2 shows.
    const Periodo ate20{QDate(2024, 3, 1), QDate(2024, 3, 20)};
    EXPECT_EQ(linhas(*ordensOG(conn(), SituacaoOG::Recebidas, {ate20, 0}), {QStringLiteral("id_garantia"), QStringLiteral("fantasia")}),
              QStringLiteral("5|BETA"));
    // With a supplier and no period, order 5 of supplier 2 goes and order 6 stays.
    EXPECT_EQ(linhas(*ordensOG(conn(), SituacaoOG::Recebidas, {std::nullopt, 1}), {QStringLiteral("id_garantia")}), QStringLiteral("6"));
    // The ordered and the received quantity are separate fields: order 5 asked for 4 and got 3.
    EXPECT_EQ(linhas(*itensOG(conn(), SituacaoOG::Recebidas, {}), {QStringLiteral("id_garantia"), QStringLiteral("codigo_produto"),
                                                                  QStringLiteral("quantidade"), QStringLiteral("qtde_recebida")}),
              QStringLiteral("5|P400|4|3 / 6|P300|2|2"));
    // The first sum is the value of what was received, the second the quantity ordered. Order 5
    // gives 3 × 7.25 = 21.75 beside 4; order 6 gives 2 × 5 = 10 beside 2.
    EXPECT_EQ(linhas(*resumoOG(conn(), SituacaoOG::Recebidas, {}),
                     {QStringLiteral("id_garantia"), QStringLiteral("data_recebimento"), QStringLiteral("fantasia"), QStringLiteral("sum"),
                      QStringLiteral("sum_1")}),
              QStringLiteral("5|15/03|BETA|21.75|4 / 6|25/03|ALFA|10|2"));
    // A period in which nothing was received gives an empty table, not a null pointer.
    EXPECT_EQ(ordensOG(conn(), SituacaoOG::Recebidas, {Periodo{QDate(2024, 4, 1), QDate(2024, 4, 30)}, 0})->rowCount(), 0);
}

// Grouping by product and brand, whole quantities with halves to even, a total per group unless it is 0,
// and rows without a brand each in a group of their own.
TEST_F(Dados, ProductsPendingGroupsAndTotals)
{
    // Two orders from different suppliers share products 1 and 3. The quantities are picked for
    // the rounding: 2.5 and 3.5 are halves on either side of an odd number, and 0.4 rounds to
    // nothing. Product 1 alone gets a group code, for the group filter below.
    banco.sql("insert into garantias (id_garantia, id_fornecedor, situacao, tipo, data, previsao_recebimento, data_recebimento) values"
              " (7, 1, 'GERADA', 'GARANTIA', '2024-03-01', '2024-03-20', null),"
              " (9, 2, 'ENVIADA', 'GARANTIA', '2024-03-05', null, '2024-03-07');"
              "insert into itens_garantia (id_garantia, sequencia, id_produto, codigo_marca, quantidade, preco) values"
              " (7, 1, 1, 1, 2, 1), (7, 2, 1, 2, 2.5, 1), (7, 3, 2, 3, 0.4, 1), (7, 4, 3, null, 1, 1),"
              " (9, 1, 1, 1, 3, 1), (9, 2, 1, 2, 3.5, 1), (9, 3, 3, null, 2, 1);"
              "update produtos set codigo_grupo1 = 1 where id_produto = 1");
    const QList<LinhaRelOG> todas = produtosPendentesOG(conn(), {});
    // In the ACME group 2.5 becomes 2 and 3.5 becomes 4, total 6; rounding halves up would show 3
    // in the first line. ZETA's 0.4 becomes 0, so its line stays but no total follows. ACME comes
    // before BOSCH by name although its brand code is higher. The two P200 lines have no brand, so
    // each repeats its heading and has its own total.
    EXPECT_EQ(linhasProdutos(todas),
              QStringLiteral("P100|FILTRO OLEO|ZETA|0|7|ALFA / "
                             "P200|CORREIA DENTADA||1|7|ALFA / Total --->|1 / P200|CORREIA DENTADA||2|9|BETA / Total --->|2 / "
                             "P300|VELA IGNICAO|ACME|2|7|ALFA / |||4|9|BETA / Total --->|6 / "
                             "P300|VELA IGNICAO|BOSCH|2|7|ALFA / |||3|9|BETA / Total --->|5"));
    // Stops the test here if the list is empty, since the next lines index its first element.
    ASSERT_GE(todas.size(), 1);
    EXPECT_EQ(todas[0].data, QDate(2024, 3, 1));
    EXPECT_EQ(todas[0].previsao, QDate(2024, 3, 20));

    // Runs the report with one filter and returns it as text, so that each case below is a filter
    // and its expected lines.
    const auto com = [this](FiltroProdutosOG f) { return linhasProdutos(produtosPendentesOG(conn(), f)); };
    FiltroProdutosOG codigo;
    codigo.codigoProduto = QStringLiteral("P200");
    EXPECT_EQ(com(codigo), QStringLiteral("P200|CORREIA DENTADA||1|7|ALFA / Total --->|1 / P200|CORREIA DENTADA||2|9|BETA / Total --->|2"));
    // Order 7, dated 01/03, falls one day before the period. Order 9's lines are now the first of
    // their groups, so they carry the code, description and brand that were blank in the full
    // list.
    FiltroProdutosOG periodo;
    periodo.periodo = Periodo{QDate(2024, 3, 2), QDate(2024, 3, 31)};
    EXPECT_EQ(com(periodo), QStringLiteral("P200|CORREIA DENTADA||2|9|BETA / Total --->|2 / P300|VELA IGNICAO|ACME|4|9|BETA / Total --->|4 / "
                                           "P300|VELA IGNICAO|BOSCH|3|9|BETA / Total --->|3"));
    // Product 1 is the one in this group: two brands with two lines and a total each make 6.
    FiltroProdutosOG grupo;
    grupo.grupo1 = 1;
    EXPECT_EQ(produtosPendentesOG(conn(), grupo).size(), 6);
    // No product has this second-level group. The empty result shows that the levels are combined,
    // both having to match.
    grupo.grupo2 = 4;
    EXPECT_TRUE(produtosPendentesOG(conn(), grupo).isEmpty());
    // An unknown code is no error: the list is empty, and the table made from it exists with no
    // rows.
    FiltroProdutosOG nenhum;
    nenhum.codigoProduto = QStringLiteral("P999");
    const QList<LinhaRelOG> vazio = produtosPendentesOG(conn(), nenhum);
    EXPECT_TRUE(vazio.isEmpty());
    EXPECT_EQ(tabelaRelOG(vazio)->rowCount(), 0);

    // the working table: a total row carries only the brand text and the quantity
    const auto t = tabelaRelOG(produtosPendentesOG(conn(), codigo));
    EXPECT_EQ(linhas(*t, {QStringLiteral("codigo"), QStringLiteral("marca"), QStringLiteral("qtde"), QStringLiteral("og"),
                          QStringLiteral("fornecedor"), QStringLiteral("data"), QStringLiteral("previsao")}),
              QStringLiteral("P200||1|7|ALFA|01/03|20/03 / |Total --->|1|||| / P200||2|9|BETA|05/03| / |Total --->|2||||"));
}

// Turns the company's number masks into report formats, and a format back into a display pattern.
TEST(RelatoriosOG, MasksBecomeReportFormats)
{
    // The digit before the "n" is the number of decimals. Four masks are recognized, letter for
    // letter; near ones such as "#####0.000" and "#,##0.00" give an empty format, just as an empty
    // mask does.
    const std::pair<const char*, const char*> casos[] = {
        {"###,##0.000", "%2.3n"}, {"###,##0.00", "%2.2n"}, {"###,##0.0", "%2.1n"}, {"###,##0", "%2.0n"},
        {"#####0.000", ""},       {"#,##0.00", ""},        {"", ""},
    };
    for (const auto& [mascara, formato] : casos)
        EXPECT_EQ(formatoRelatorio(QString::fromLatin1(mascara)), QString::fromLatin1(formato)) << mascara;
    EXPECT_EQ(padraoDoFormato(QStringLiteral("%2.3n")), QStringLiteral("#,##0.000"));
    EXPECT_EQ(padraoDoFormato(QStringLiteral("%2.0n")), QStringLiteral("#,##0"));
}

namespace {

// The program as app/main.cpp sets it up, with its window registry and main menu; user 1 holds every
// program code but those taken away.
class Janelas : public ::testing::Test {
protected:
    // The order matters: the rows and the user's rights are in the database before login and
    // rights are opened, the windows are registered before the main window can be clicked, and the
    // company query is open because the reports take their heading and number masks from the
    // company's row.
    void SetUp() override
    {
        banco.sql(kBase);
        banco.sql(kOrdens);
        banco.usuarioComTodosOsAcessos();
        banco.abreLogin();
        banco.abreAcessos();
        auto& dm = *banco.dm->dmgeral;
        dm.qryEmpresa.setSql(QStringLiteral("select * from empresa"));
        dm.qryEmpresa.open();
        // An aggregate filled by position, so its entries must follow the order of the struct's
        // fields. The permission function looks at qryPermissao at each call, which is how a right
        // changed in the middle of a test takes effect.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas{
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(),
            [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); },
            {}, {}, {}, {}, {}});
        // Hands the windows the fixture's own busy window, so that visualiza can ask whether it is
        // up.
        contexto->loading = [this] { return &carregando; };
        programa::registraJanelasPrograma(janelas, *contexto);
        shell::PrincipalContexto pc;
        pc.dm = banco.dm.get();
        pc.dialogs = &dialogs;
        pc.janelas = &janelas;
        // Keeps the window instead of running it modally. A modal run would block the click, and
        // the test could not go on to drive the window.
        pc.mostraModal = [this](QDialog& j) { mostrada = &j; };
        principal = std::make_unique<shell::TfrmPrincipal>(std::move(pc));
        // Errors that reach the program's last handler are collected here and fail the test in
        // TearDown, even when the checks in the test body passed.
        platform::ui::setUnhandledErrorHandler([this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it is removed before the fixture is destroyed.
        platform::ui::setUnhandledErrorHandler({});
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    }

    // The menu entry without and then with its program code: the refusal, then the window it opens.
    template <class T>
    T* abre(const char16_t* item, const char* codigo)
    {
        // The right is taken away first, so the refusal proves that this menu entry is tied to
        // this program code. The rights are opened again after each update so that the new value
        // is the one read.
        banco.sql(QByteArray("update acesso set acesso = 'NAO' where programa = '").append(codigo).append('\'').constData());
        banco.abreAcessos();
        dialogs.clear();
        // Clears the window of an earlier call; otherwise the check for null below would be
        // looking at an old one.
        mostrada = nullptr;
        principal->click(item);
        EXPECT_EQ(mostrada, nullptr);
        EXPECT_TRUE(!dialogs.calls().isEmpty() && dialogs.calls().last().text == QStringLiteral("Acesso negado para seu usuário!"));
        banco.sql(QByteArray("update acesso set acesso = 'SIM' where programa = '").append(codigo).append('\'').constData());
        banco.abreAcessos();
        dialogs.clear();
        principal->click(item);
        // Null when no window was shown or when it is of another class, so callers assert on the
        // result before using it.
        auto* w = dynamic_cast<T*>(mostrada.data());
        if (w) {
            // Shown without blocking. Showing runs the window's own start-up, such as the default
            // dates, and processing events lets anything queued by it finish.
            w->show();
            QApplication::processEvents();
        }
        return w;
    }

    // "Visualizar" up to the preview the program shows; the text of its pages, "" when none opened.
    template <class T>
    QString visualiza(T* w, const QString& png = {})
    {
        // An earlier preview's file is removed first, because the file's existence is how this
        // call tells that a preview opened.
        const QString arquivo = banco.dir.filePath(QStringLiteral("previa.kpr"));
        QFile::remove(arquivo);
        // Queued before the click because btn3Click does not return while the preview is open; the
        // timer then fires inside the preview's event loop. It notes the busy state, saves the
        // pages and closes the preview, which lets the click return.
        QTimer::singleShot(0, [this, arquivo] {
            if (auto* p = dynamic_cast<platform::report::ReportPreview*>(QApplication::activeModalWidget())) {
                ocupadoNaPrevia = carregando.isBusy();
                p->saveTo(arquivo);
                p->close();
            }
        });
        ocupadoNaPrevia = false;
        w->btn3Click();
        // When an alert stopped the report, the timer is still waiting. It is run off here, finds
        // no preview and does nothing; left queued, it could fire in a later dialog.
        QApplication::processEvents();
        // No file means no preview. The null string returned compares equal to the empty QString()
        // the tests expect.
        if (!QFile::exists(arquivo))
            return {};
        // the busy window is up while the preview shows, and gone once it closes
        EXPECT_TRUE(ocupadoNaPrevia);
        EXPECT_FALSE(carregando.isBusy());
        // The text is taken from the saved pages, so the checks cover saving and loading a
        // prepared report too.
        platform::report::PreparedReport r = platform::report::PreparedReport::load(arquivo);
        // a picture of the first page, to look at by hand
        if (const QString pasta = qEnvironmentVariable("KIV_PNG_RELATORIOS_OG"); !png.isEmpty() && !pasta.isEmpty())
            platform::report::exportPng(r, 0, QDir(pasta).filePath(png));
        return platform::report::renderText(r, 160);
    }

    // The alerts since the last clear, as "title: text". Other dialog calls, such as the calendar
    // input, are left out, so a list with one element means exactly one alert.
    QStringList alertas() const
    {
        QStringList out;
        for (const auto& c : dialogs.calls())
            if (c.kind == DialogKind::Alert)
                out << c.title + QStringLiteral(": ") + c.text;
        return out;
    }

    // The order of the members matters. The protector is built from the directory of banco, and
    // destruction runs backwards: the main window goes before the context and the registry it
    // uses, and the database goes last.
    shell::testing::BancoTeste banco{QStringLiteral("janelas_og")};
    shell::ui::TfrmLoading carregando;
    // Written by the timer in visualiza while the preview is up, and read once the preview has
    // closed.
    bool ocupadoNaPrevia = false;
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector{banco.dir.path() + QLatin1Char('/')};
    shell::ui::MenuJanelas janelas;
    // A pointer because the context can be built only in SetUp, after the database and the rights
    // are open.
    std::unique_ptr<programa::ContextoJanelas> contexto;
    std::unique_ptr<shell::TfrmPrincipal> principal;
    // A guarded pointer: it becomes null if the window is deleted, so abre cannot cast a dangling
    // address.
    QPointer<QDialog> mostrada;
    QStringList erros;
};

// The match is case-sensitive, and the tests rely on it: "PERÍODO" is the heading's period line,
// while "Total do Período:" is printed with or without a period.
bool contem(const QString& texto, const QString& parte) { return texto.contains(parte); }

} // namespace

// Goes through the pending orders window in one long session. The supplier, form, dates and number
// format set at one step carry over to the next, so the steps cannot be reordered freely.
TEST_F(Janelas, PendingOrdersNeedASupplierAndPrintBothForms)
{
    auto* w = abre<ui::TfrmRel_OG_Pendentes>(u"OrdensPendentes2", "R3800");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatório de OG's Pendentes"));
    // On opening, the dates run from the first of the current month to today, and the period box
    // is unticked, so they do not filter yet.
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(w->MEDDataInicio->text(), QDate(hoje.year(), hoje.month(), 1).toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(w->MEDDataFim->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_FALSE(w->chk1->isChecked());
    EXPECT_EQ(w->cbb1->currentText(), QStringLiteral("ANALITICO"));

    // no supplier: the alert, for both forms, and no preview
    for (int tipo : {1, 0}) {
        // Index 1 is the summary and 0 the detailed form. Going from 1 to 0 leaves the detailed
        // form selected for the steps that follow.
        w->cbb1->setCurrentIndex(tipo);
        dialogs.clear();
        EXPECT_EQ(visualiza(w), QString());
        EXPECT_EQ(alertas(), QStringList{QStringLiteral("Alerta: Um fornecedor precisa estar selecionado")});
    }

    // the supplier look-up: the supplier under its cursor, however it was closed
    bool consulta = false;
    // The look-up is modal and blocks the click below, so its handling is queued first. It moves
    // the cursor to supplier 2 and just closes the window, without confirming a choice.
    QTimer::singleShot(0, [&consulta] {
        if (auto* l = dynamic_cast<registers::consultas::ui::TfrmConsulta_fornecedor*>(QApplication::activeModalWidget())) {
            consulta = l->qryConsulta_Fornecedor.locate(QStringLiteral("codigo"), 2);
            l->close();
        }
    });
    w->btnClientes->click();
    QApplication::processEvents();
    // Proves that the look-up opened and supplier 2 was found; without this, a failure in the
    // combo check would not say which side broke.
    EXPECT_TRUE(consulta);
    EXPECT_EQ(w->dblkcbbCODIGO_FORNECEDOR->currentText(), QStringLiteral("BETA DISTRIBUIDORA"));
    // Delete clears the choice
    QKeyEvent apaga(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // A true result means the control handled the key itself. The invalid key value checked next
    // is the state "no supplier".
    EXPECT_TRUE(platform::ui::controlKeyDown(w->dblkcbbCODIGO_FORNECEDOR, apaga));
    EXPECT_FALSE(w->dblkcbbCODIGO_FORNECEDOR->keyValue().isValid());
    // Supplier 1 stays chosen for the rest of the test; the pending orders of March belong to it.
    w->dblkcbbCODIGO_FORNECEDOR->setKeyValue(1);
    EXPECT_EQ(w->dblkcbbCODIGO_FORNECEDOR->currentText(), QStringLiteral("ALFA PECAS LTDA"));
    // the calendar buttons write the picked date; a cancelled calendar leaves the box
    dialogs.answerInput(QStringLiteral("15/03/2024"));
    // The next calendar's answer is set before the click. btn9 fills the start date and
    // SpeedButton1 the end date.
    w->btn9->click();
    EXPECT_EQ(w->MEDDataInicio->text(), QStringLiteral("15/03/2024"));
    dialogs.cancelInput();
    w->SpeedButton1->click();
    EXPECT_EQ(w->MEDDataFim->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
    // Ticking the period makes the dates count, so the printing now checks them. 31/02 has the
    // right shape but does not exist, which shows that the calendar is checked and not just the
    // digits.
    w->chk1->setChecked(true);
    w->MEDDataInicio->setText(QStringLiteral("01/03/2024"));
    w->MEDDataFim->setText(QStringLiteral("31/02/2024"));
    dialogs.clear();
    EXPECT_EQ(visualiza(w), QString());
    EXPECT_EQ(alertas(), QStringList{QStringLiteral("Alerta: O campo Data Final: \"31/02/2024\" não é uma data (dia/mês/ano).")});
    // leaving a box that holds no date says so and keeps the focus there
    dialogs.clear();
    // The exit handler is called directly and must give the same message as printing did.
    w->MEDDataFimExit();
    EXPECT_EQ(alertas(), QStringList{QStringLiteral("Alerta: O campo Data Final: \"31/02/2024\" não é uma data (dia/mês/ano).")});

    w->MEDDataFim->setText(QStringLiteral("31/03/2024"));
    dialogs.clear();
    // March holds orders 1, 2 and 8. Order 1 adds up to 6 pieces and 60, order 2 to 1.5 and 5.50,
    // and order 8 has no items, so the period totals are 7.50 and 65.50.
    const QString analitico = visualiza(w, QStringLiteral("og_pendentes_analitico.png"));
    EXPECT_TRUE(alertas().isEmpty());
    for (const char* parte : {"LOJA", "RELAÇÃO O.GARANTIA PENDENTE DE RECEBIMENTO - ANALÍTICO", "PERÍODO DE 01/03/2024 À 31/03/2024",
                              "Fornecedor", "ALFA", "Número", "Previsão Rec.", "Comp. Responsável", "Transportadora", "RAPIDO SUL",
                              "20/03/2024", "VELA IGNICAO", "FILTRO OLEO", "CORREIA DENTADA", "Total do Pedido:", "6,00", "60,00",
                              "1,50", "5,50", "Total do Período:", "7,50", "65,50"})
        EXPECT_TRUE(contem(analitico, QString::fromUtf8(parte))) << parte << "\n" << analitico.toStdString();
    // the February order is outside the period
    EXPECT_FALSE(contem(analitico, QStringLiteral("AMORTECEDOR")));
    // Item 1 comes before item 2 although they were inserted the other way round. Both texts were
    // found above, so a -1 from indexOf cannot make this pass.
    EXPECT_LT(analitico.indexOf(QStringLiteral("VELA IGNICAO")), analitico.indexOf(QStringLiteral("FILTRO OLEO")));

    // The same window and filter, now as the summary. Its period line is worded with "A" where the
    // detailed form has "À", so the two texts are not interchangeable.
    w->cbb1->setCurrentIndex(1);
    const QString resumo = visualiza(w, QStringLiteral("og_pendentes_resumo.png"));
    for (const char* parte : {"RELAÇÃO DE ORDENS DE GARANTIA PENDENTES - RESUMO", "PERÍODO DE 01/03/2024 A 31/03/2024", "Previsão Reb.",
                              "Valor", "60,00", "5,50", "Total do Pedido:", "65,50"})
        EXPECT_TRUE(contem(resumo, QString::fromUtf8(parte))) << parte << "\n" << resumo.toStdString();

    // the company's quantity mask, when it is one of the four, sets the quantity columns; and that stays
    banco.sql("update empresa set mascara_qtd = '###,##0.000', mascara_valor_entrada = '###,##0.0'");
    // The update goes straight to the database, so the open company query is read again before the
    // next report uses its masks.
    banco.dm->dmgeral->qryEmpresa.refresh();
    w->cbb1->setCurrentIndex(0);
    // Without the period, order 7 of February joins in with 1 piece at 100: 7.5 + 1 = 8.500 with
    // three decimals, and 65.5 + 100 = 165.5 with one.
    w->chk1->setChecked(false);
    const QString tres = visualiza(w);
    EXPECT_FALSE(contem(tres, QStringLiteral("PERÍODO")));
    for (const char* parte : {"6,000", "8,500", "60,0", "165,5", "100,0"})
        EXPECT_TRUE(contem(tres, QString::fromUtf8(parte))) << parte << "\n" << tres.toStdString();
    banco.sql("update empresa set mascara_qtd = '#####0.000', mascara_valor_entrada = '#####0.00'");
    banco.dm->dmgeral->qryEmpresa.refresh();
    // The new quantity mask is not among the recognized ones, so the three decimals set by the
    // previous report remain instead of going back to two.
    EXPECT_TRUE(contem(visualiza(w), QStringLiteral("6,000")));

    // closing and showing again resets only the dates
    w->close();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->dblkcbbCODIGO_FORNECEDOR->currentText(), QStringLiteral("ALFA PECAS LTDA"));
    EXPECT_EQ(w->cbb1->currentText(), QStringLiteral("ANALITICO"));
    EXPECT_EQ(w->MEDDataFim->text(), hoje.toString(QStringLiteral("dd/MM/yyyy")));
    w->close();
}

// Prints the received orders in both forms. Unlike the pending window, this one prints without a
// supplier.
TEST_F(Janelas, ReceivedOrdersByReceiptDate)
{
    // This entry answers to the same program code as the pending orders window.
    auto* w = abre<ui::TfrmRel_OG_Recebidas>(u"OrdensRecebidas2", "R3800");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatórios OG's Recebidas"));
    // no supplier, no period: every received order, by receipt date
    const QString todas = visualiza(w, QStringLiteral("og_recebidas_analitico.png"));
    for (const char* parte : {"RELAÇÃO DE ORDEM DE GARANTIAS RECEBIDAS - ANALÍTICO", "Data Rec.", "Comprador", "BETA", "ALFA",
                              "AMORTECEDOR", "15/03/2024", "25/03/2024", "3,00", "21,75", "Total do Período:", "5,00", "31,75"})
        EXPECT_TRUE(contem(todas, QString::fromUtf8(parte))) << parte << "\n" << todas.toStdString();
    EXPECT_FALSE(contem(todas, QStringLiteral("PERÍODO")));
    // BETA's order was received on 15/03 and ALFA's on 25/03, so the sequence follows the receipt
    // and not the supplier's name.
    EXPECT_LT(todas.indexOf(QStringLiteral("BETA")), todas.indexOf(QStringLiteral("ALFA")));

    // the period is on the receipt date: an order dated before it but received within it is listed
    w->chk1->setChecked(true);
    w->dtp1->setText(QStringLiteral("01/03/2024"));
    w->dtp2->setText(QStringLiteral("20/03/2024"));
    const QString periodo = visualiza(w);
    EXPECT_TRUE(contem(periodo, QStringLiteral("PERÍODO DE 01/03/2024 A 20/03/2024"))) << periodo.toStdString();
    EXPECT_TRUE(contem(periodo, QStringLiteral("AMORTECEDOR")));
    // ALFA's one received order came in on 25/03, after the end of the period.
    EXPECT_FALSE(contem(periodo, QStringLiteral("ALFA")));

    w->cbb1->setCurrentIndex(1);
    w->chk1->setChecked(false);
    const QString resumo = visualiza(w, QStringLiteral("og_recebidas_resumo.png"));
    for (const char* parte : {"RELAÇÃO DE ORDENS DE GARANTIAS RECEBIDAS - RESUMO", "Data Rec.", "Valor", "21,75", "10,00", "31,75"})
        EXPECT_TRUE(contem(resumo, QString::fromUtf8(parte))) << parte << "\n" << resumo.toStdString();

    // a typed date is checked before anything is read
    w->chk1->setChecked(true);
    // The bare separators of a date box nobody filled in. This gets the request to fill in the
    // dates, not the message about an invalid date.
    w->dtp1->setText(QStringLiteral("  /  /    "));
    dialogs.clear();
    EXPECT_EQ(visualiza(w), QString());
    EXPECT_EQ(alertas(), QStringList{QStringLiteral("Alerta: Preencher os campos com as datas")});
    w->close();
}

// Checks the products window with each of its filters in turn: none, product code, product group
// and period.
TEST_F(Janelas, ProductsPendingWithTheirFilters)
{
    // Added before the window opens, so that the group combo and the group register have a group
    // to offer; product 1 is its one member.
    banco.sql("update produtos set codigo_grupo1 = 1 where id_produto = 1;"
              "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'IGNICAO')");
    auto* w = abre<ui::TfrmRel_OG_Produtos_Pendentes>(u"ProdutosPendentes1", "R4600");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatório de OG de Produtos Pendentes"));
    // Index 0 is "no product filter", which is why the boxes for the code and for the group are
    // both hidden.
    EXPECT_EQ(w->rg1ItemIndex(), 0);
    EXPECT_FALSE(w->grp1->isVisible());
    EXPECT_FALSE(w->grp2->isVisible());

    // Without a period order 7 is listed too, with AMORTECEDOR. CORREIA DENTADA has a quantity of
    // 0.5, which rounds to 0, and its line is still printed. For VELA IGNICAO of BOSCH, 2.5 rounds
    // to 2 and order 6 adds 2, total 4.00.
    const QString todos = visualiza(w, QStringLiteral("og_produtos_pendentes.png"));
    for (const char* parte : {"RELAÇÃO DE PRODUTOS PENDENTES DE ENTREGA POR GARANTIA", "Nº OG", "Prev. Entrega", "O.G.", "VELA IGNICAO",
                              "Total --->", "CORREIA DENTADA", "AMORTECEDOR", "4,00", "20/03/2024"})
        EXPECT_TRUE(contem(todos, QString::fromUtf8(parte))) << parte << "\n" << todos.toStdString();
    EXPECT_FALSE(contem(todos, QStringLiteral("PERÍODO")));

    // one kind of product filter at a time
    w->setRg1ItemIndex(1);
    EXPECT_TRUE(w->grp1->isVisible());
    EXPECT_FALSE(w->grp2->isVisible());
    w->edt1->setText(QStringLiteral("P200"));
    const QString codigo = visualiza(w);
    EXPECT_TRUE(contem(codigo, QStringLiteral("CORREIA DENTADA")));
    EXPECT_FALSE(contem(codigo, QStringLiteral("VELA IGNICAO")));
    // Changing the kind of filter empties the field of the previous one, so a hidden code cannot
    // go on limiting the report.
    w->setRg1ItemIndex(2);
    EXPECT_TRUE(w->edt1->text().isEmpty());
    EXPECT_TRUE(w->grp2->isVisible());
    // the group register's current group goes into the combo, however the register was closed
    QTimer::singleShot(0, [] {
        if (auto* m = QApplication::activeModalWidget())
            m->close();
    });
    // The register opens modally, so the timer that closes it had to be queued before this click.
    w->btn8->click();
    QApplication::processEvents();
    EXPECT_EQ(w->DBLookupComboBox1->currentText(), QStringLiteral("IGNICAO"));
    const QString grupo = visualiza(w);
    EXPECT_TRUE(contem(grupo, QStringLiteral("VELA IGNICAO")));
    EXPECT_FALSE(contem(grupo, QStringLiteral("CORREIA DENTADA")));
    // Going back to no filter clears the chosen group as well.
    w->setRg1ItemIndex(0);
    EXPECT_FALSE(w->DBLookupComboBox1->keyValue().isValid());

    // a period with no order: the page header and no rows
    w->chk1->setChecked(true);
    w->DataInicio->setText(QStringLiteral("01/01/2020"));
    w->DataFim->setText(QStringLiteral("31/01/2020"));
    const QString vazio = visualiza(w);
    // An empty result still opens the preview, with the period in its heading, where a missing or
    // invalid date stops at an alert.
    EXPECT_TRUE(contem(vazio, QStringLiteral("PERÍODO DE 01/01/2020 A 31/01/2020"))) << vazio.toStdString();
    EXPECT_FALSE(contem(vazio, QStringLiteral("Total --->")));
    // 45 is no day of any month. The exit handler is called directly, as a user leaving the box
    // would trigger it.
    w->DataInicio->setText(QStringLiteral("45/01/2020"));
    dialogs.clear();
    w->DataInicioExit();
    EXPECT_EQ(alertas(), QStringList{QStringLiteral("Alerta: O campo Data Inicial: \"45/01/2020\" não é uma data (dia/mês/ano).")});

    // showing the window again puts the product filter back to "Nenhum"
    w->setRg1ItemIndex(1);
    // Gives the window a filter to lose; after closing and showing the same window, both the
    // option and the typed code must be gone.
    w->edt1->setText(QStringLiteral("P300"));
    w->close();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->rg1ItemIndex(), 0);
    EXPECT_TRUE(w->edt1->text().isEmpty());
    w->close();
}
