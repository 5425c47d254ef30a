// The purchase-order reports: products pending delivery, pending and received orders; their rows,
// filters and checks, and the three windows opened from the program's menu up to the preview.
#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/RelatoriosOC.h"
#include "purchasing/pedidos/tests/BasePedidos.h"
#include "purchasing/pedidos/ui/TfrmRel_OC_Pendentes.h"
#include "purchasing/pedidos/ui/TfrmRel_OC_Recebidas.h"
#include "purchasing/pedidos/ui/TfrmRel_Produtos_Pendentes.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"
#include "registers/ui/TfrmCad_Grupo_Produtos.h"
#include "registers/ui/TfrmCad_Marca.h"
#include "registers/partes/ui/TfrmCad_Fornecedores.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/MenuPrincipal.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"
#include "shell/ui/TfrmLoading.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

using namespace kiv;
using namespace kiv::purchasing::pedidos;
using kiv::platform::Decimal;
using kiv::purchasing::pedidos::testes::BasePedidos;

namespace {

// Orders of every kind and state over the purchase-order fixture's suppliers, brands and products.
constexpr const char* kOrdens =
    "insert into fornecedores (codigo, razao_social, fantasia, ativo) values"
    " (3, 'ZULU LTDA', 'ZULU DISTRIBUIDORA NACIONAL DE AUTOPECAS E ACESSORIOS', 'NAO');"
    "insert into marca (codigo, marca, ativo) values (4, 'MARCA MUITO COMPRIDA DEMAIS', 'SIM');"
    "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (10, 'MOTOR');"
    "insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (20, 'IGNICAO', 10);"
    "insert into nivel_grupo3 (codigo_grupo3, grupo3, codigo_grupo2) values (30, 'FILTROS', 20);"
    "update produtos set codigo_grupo1 = 10, codigo_grupo2 = 20 where id_produto = 1;"
    "update produtos set codigo_grupo1 = 10, codigo_grupo3 = 30 where id_produto = 2;"
    "insert into produtos (id_produto, codigo_produto, descricao, local_estoque) values"
    " (5, 'P500', 'JOGO DE JUNTAS DO CABECOTE COM RETENTORES E PARAFUSOS', 'A-01');"
    "insert into transportadoras (codigo, razao_social, ativo) values (1, 'TRANS SUL', 'SIM');"
    "insert into ordem_compra (id_ordem_compra, tipo, situacao, id_fornecedor, data, previsao, comprador, condicao,"
    " id_transportadora) values"
    " (90, 'ORDEM COMPRA', 'NAO ATUALIZADA', 2, '2026-11-05', '2026-11-15', 'ANA', 'A COMBINAR', 1),"
    " (91, 'ORDEM COMPRA', 'NAO ATUALIZADA', 1, '2026-11-20', '2026-11-30', 'RUI', '30 DIAS', null),"
    " (92, 'COTAÇÃO', 'NAO ATUALIZADA', 1, '2026-11-21', null, 'RUI', '', null),"
    " (93, 'ORDEM COMPRA', 'EXCLUIDA', 1, '2026-11-21', null, 'RUI', '', null),"
    " (94, 'ORDEM COMPRA', 'ATUALIZADA', 1, '2026-10-02', '2026-10-09', 'RUI', '', null),"
    " (95, 'ORDEM COMPRA', 'NAO ATUALIZADA', 1, '2026-11-22', null, 'RUI', '', null),"
    " (96, null, 'NAO ATUALIZADA', 3, '2026-11-23', null, 'EVA', '', null);"
    "insert into itens_ordem_compra (id_ordem_compra, sequencia, id_produto, codigo_marca, quantidade, preco, total) values"
    " (90, 1, 1, 1, 3, 5, 15), (90, 2, 2, 2, 2, 20, 36),"
    " (91, 1, 1, 2, 5, 5, 25), (91, 2, 1, 1, 2, 5, 10), (91, 3, 3, 3, 0, 15, 0),"
    " (92, 1, 2, 2, 100, 1, 100), (93, 1, 2, 2, 50, 1, 50),"
    " (94, 1, 1, 1, 3, 10, 30), (94, 2, 2, 2, 2, 5.5, 11),"
    " (96, 1, 5, null, 1.5, 2.5, 3.75), (96, 2, 4, 4, null, 10, 0)";

// Null becomes an empty string, so a missing delivery date leaves an empty piece in the joined
// line. Other dates come out as 2026-11-05, independent of display formats.
QString data(const platform::db::Field& f) { return f.isNull() ? QString() : f.asDate().toString(Qt::ISODate); }
// Null is written out as "null" so that an empty quantity is not mistaken for 0. Other values lose
// their trailing zeros, so 1.50 and 1.5 compare equal.
QString numero(const platform::db::Field& f) { return f.isNull() ? QStringLiteral("null") : f.asDecimal().normalized().toString(); }

// Runs the row-building functions on the base fixture's connection and turns the filled tables
// into text lines. The tables stay available after a helper returns, so a test can look at further
// fields.
class RelatoriosOC : public BasePedidos {
protected:
    void SetUp() override
    {
        // Needed before the orders: some of their statements update products that must already
        // exist.
        BasePedidos::SetUp();
        sql(kOrdens);
    }

    // cds1 as "codigo|descricao|marca|qtde|oc|fornecedor|data|previsao" lines, or the short
    // "codigo|marca|qtde|oc".
    QStringList pendentes(const FiltroProdutosPendentesOC& f, bool curto)
    {
        // Two steps: the query selects and sorts the order lines, then the fill turns them into
        // report rows with subtotals in cds1. The text is built from cds1, so both steps are
        // covered.
        platform::db::Query q(conn);
        consultaProdutosPendentes(q, f);
        preencheProdutosPendentes(q, cds1);
        QStringList r;
        for (cds1.first(); !cds1.eof(); cds1.next()) {
            // Text fields that are null read as an empty string here, which is how the blanked
            // repeats and the subtotal rows show up in the expected lines.
            const auto t = [this](const char* c) { return cds1.fieldByName(QString::fromLatin1(c)).asString(); };
            const QString qtde = numero(cds1.fieldByName(QStringLiteral("qtde")));
            // The short form leaves out the texts and dates that the filter cases do not vary,
            // which keeps their tables readable.
            r << (curto ? QStringList{t("codigo"), t("marca"), qtde, t("oc")}
                        : QStringList{t("codigo"), t("descricao"), t("marca"), qtde, t("oc"), t("fornecedor"),
                                      data(cds1.fieldByName(QStringLiteral("data"))), data(cds1.fieldByName(QStringLiteral("previsao")))})
                     .join(u'|');
        }
        return r;
    }

    // Returns only the order numbers in their order. The heads and lines remain in cdsOC and
    // cdsItens, where the calling test reads them, so a second call replaces what the first one
    // left.
    QStringList ordens(SituacaoOC s, const std::optional<Periodo>& p, const QVariant& fornecedor)
    {
        // preencheOrdens takes two separate queries along with the two tables it fills, so neither
        // query has to be reopened by the caller.
        platform::db::Query a(conn);
        platform::db::Query b(conn);
        preencheOrdens(a, b, s, p, fornecedor, cdsOC, cdsItens);
        QStringList r;
        for (cdsOC.first(); !cdsOC.eof(); cdsOC.next())
            r << cdsOC.fieldByName(QStringLiteral("oc")).asString();
        return r;
    }

    // Members and not locals, so one table is filled several times within a test and rows that
    // survive a refill would be noticed.
    platform::db::MemDataset cds1;
    platform::db::MemDataset cdsOC;
    platform::db::MemDataset cdsItens;
};

} // namespace

// Orders 90, 91 and 96 supply the rows; the quotation 92, the deleted 93 and the received 94 must
// not. P300 is the longest group, 3 + 5 + 2 = 10, and each of its later lines starts with empty
// code, description and brand.
TEST_F(RelatoriosOC, ProductsPendingOneGroupPerProductWithItsSubtotal)
{
    const QString total = kTotalProdutoPendente;
    EXPECT_EQ(total, QStringLiteral("         Total:"));
    // Nine blanks and the six characters of "Total:" make exactly the 15 characters to which a
    // brand is cut, so the label fits the brand column where the subtotal rows carry it.
    EXPECT_EQ(total.size(), 15);
    // P200 adds up to 0 and P400 has only an empty quantity (counted as 0): neither gets a subtotal
    // of its own; the code, description and brand are on a product's first line only, the brand
    // being that line's; texts are cut to 40 and 15 characters; a line without a brand stays.
    EXPECT_EQ(pendentes({}, false),
              (QStringList{
                  QStringLiteral("P100|FILTRO OLEO|ACME|2|90|BETA|2026-11-05|2026-11-15"),
                  QStringLiteral("||") + total + QStringLiteral("|2||||"),
                  QStringLiteral("P200|CORREIA DENTADA|ZETA|0|91|ALFA|2026-11-20|2026-11-30"),
                  QStringLiteral("P300|VELA IGNICAO|BOSCH|3|90|BETA|2026-11-05|2026-11-15"),
                  QStringLiteral("|||5|91|ALFA|2026-11-20|2026-11-30"),
                  QStringLiteral("|||2|91|ALFA|2026-11-20|2026-11-30"),
                  QStringLiteral("||") + total + QStringLiteral("|10||||"),
                  QStringLiteral("P400|AMORTECEDOR|MARCA MUITO COM|null|96|ZULU DISTRIBUIDORA NACIONAL DE AUTOPECAS|2026-11-23|"),
                  QStringLiteral("P500|JOGO DE JUNTAS DO CABECOTE COM RETENTORE||1.5|96|ZULU DISTRIBUIDORA NACIONAL DE AUTOPECAS|2026-11-23|"),
                  QStringLiteral("||") + total + QStringLiteral("|1.5||||"),
              }));
}

TEST_F(RelatoriosOC, ProductsPendingFilters)
{
    // The short form of a subtotal row: empty code, label in the brand column, then the sum and an
    // empty order number. Adding "2|" to it gives the whole line.
    const QString t = QStringLiteral("|") + kTotalProdutoPendente + QStringLiteral("|");
    // The filter is given by position: groups 1, 2 and 3, product, brand, supplier. Each of the
    // cases sets one of them and leaves the others empty.
    struct Caso {
        const char* nome;
        FiltroProdutosPendentesOC filtro;
        QStringList linhas;
    };
    // Product 3 alone shows a subtotal of 0, although the full list gives P200 none. The closing
    // subtotal is written whatever its value, and so even an empty selection yields one row. With
    // brand 2, P300 keeps only the line of 5 from order 91 and shows ACME as its first brand.
    const Caso casos[] = {
        {"group 1", {10, {}, {}, {}, {}, {}},
         {"P100|ACME|2|90", t + "2|", "P300|BOSCH|3|90", "||5|91", "||2|91", t + "10|"}},
        {"group 2", {{}, 20, {}, {}, {}, {}}, {"P300|BOSCH|3|90", "||5|91", "||2|91", t + "10|"}},
        {"group 3", {{}, {}, 30, {}, {}, {}}, {"P100|ACME|2|90", t + "2|"}},
        {"product; its total is 0", {{}, {}, {}, 3, {}, {}}, {"P200|ZETA|0|91", t + "0|"}},
        // the line's brand selects, whatever the group's first line shows
        {"brand", {{}, {}, {}, {}, 2, {}}, {"P100|ACME|2|90", t + "2|", "P300|ACME|5|91", t + "5|"}},
        {"supplier", {{}, {}, {}, {}, {}, 2}, {"P100|ACME|2|90", t + "2|", "P300|BOSCH|3|90", t + "3|"}},
        {"nothing matches: one subtotal of 0", {{}, {}, {}, {}, {}, 99}, {t + "0|"}},
    };
    // The same table is refilled for each case, so rows of the previous filter would appear as
    // extra lines.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(pendentes(c.filtro, true), c.linhas);
    }
}

// Covers heads and lines from one fill, then the period and supplier filters. The checks on single
// fields rely on the fill made by the first call to ordens.
TEST_F(RelatoriosOC, OrdersWithTheirLines)
{
    // Quotations, deleted and received orders are not pending; an order without a kind is; by
    // supplier trade name, then number. The order without lines has its row here.
    EXPECT_EQ(ordens(SituacaoOC::Pendentes, std::nullopt, {}), (QStringList{"91", "95", "90", "96"}));
    // The cursor has to stand on the order before its fields are read, and the test stops if the
    // order is missing.
    ASSERT_TRUE(cdsOC.locate(QStringLiteral("oc"), 90));
    EXPECT_EQ(cdsOC.fieldByName(QStringLiteral("transportadora")).asString(), QStringLiteral("TRANS SUL"));
    EXPECT_EQ(cdsOC.fieldByName(QStringLiteral("comprador")).asString(), QStringLiteral("ANA"));
    EXPECT_EQ(cdsOC.fieldByName(QStringLiteral("condicao")).asString(), QStringLiteral("A COMBINAR"));
    EXPECT_EQ(data(cdsOC.fieldByName(QStringLiteral("previsao"))), QStringLiteral("2026-11-15"));
    ASSERT_TRUE(cdsOC.locate(QStringLiteral("oc"), 96));
    // The trade name is longer than the field and arrives cut to 40 characters, ending in
    // AUTOPECAS.
    EXPECT_EQ(cdsOC.fieldByName(QStringLiteral("fornecedor")).asString(), QStringLiteral("ZULU DISTRIBUIDORA NACIONAL DE AUTOPECAS"));
    EXPECT_TRUE(cdsOC.fieldByName(QStringLiteral("previsao")).isNull());
    // The order has no carrier. It must still be listed, with an empty text in that column.
    EXPECT_TRUE(cdsOC.fieldByName(QStringLiteral("transportadora")).asString().isEmpty());

    // The lines are read from the second table in stored order. They follow the order of the
    // heads, 91 then 90 then 96, and within an order the sequence number.
    QStringList linhas;
    for (cdsItens.first(); !cdsItens.eof(); cdsItens.next()) {
        const auto t = [this](const char* c) { return cdsItens.fieldByName(QString::fromLatin1(c)).asString(); };
        const auto n = [this](const char* c) { return numero(cdsItens.fieldByName(QString::fromLatin1(c))); };
        linhas << QStringList{t("oc"), t("item"), t("codigo"), t("descricao"), t("marca"), t("local"), n("qtde"), n("preco"), n("total")}
                      .join(u'|');
    }
    // the stored line total, not quantity times price (36 on 90/2)
    EXPECT_EQ(linhas, (QStringList{
                          "91|1|P300|VELA IGNICAO|ACME||5|5|25",
                          "91|2|P300|VELA IGNICAO|BOSCH||2|5|10",
                          "91|3|P200|CORREIA DENTADA|ZETA||0|15|0",
                          "90|1|P300|VELA IGNICAO|BOSCH||3|5|15",
                          "90|2|P100|FILTRO OLEO|ACME||2|20|36",
                          "96|1|P500|JOGO DE JUNTAS DO CABECOTE COM RETENTORE||A-01|1.5|2.5|3.75",
                          "96|2|P400|AMORTECEDOR|MARCA MUITO COM||null|10|0",
                      }));

    // Order 90 is dated 5 November, the last day of the period, so the end is included. Order 91,
    // dated 20 November, is out.
    EXPECT_EQ(ordens(SituacaoOC::Pendentes, Periodo{QDate(2026, 11, 1), QDate(2026, 11, 5)}, {}), QStringList{"90"});
    // Supplier 1 has five orders in all, but only 91 and 95 are pending: the others are a
    // quotation, a deleted order and a received one.
    EXPECT_EQ(ordens(SituacaoOC::Pendentes, std::nullopt, 1), (QStringList{"91", "95"}));
    EXPECT_EQ(ordens(SituacaoOC::Recebidas, Periodo{QDate(2026, 10, 1), QDate(2026, 10, 31)}, {}), QStringList{"94"});
    // Order 94 has two lines, and the seven lines of the pending orders filled at the start must
    // be gone.
    EXPECT_EQ(cdsItens.recordCount(), 2);
    // a start after the end: no order, and the tables hold nothing from the run before
    EXPECT_TRUE(ordens(SituacaoOC::Recebidas, Periodo{QDate(2026, 10, 31), QDate(2026, 10, 1)}, {}).isEmpty());
    EXPECT_EQ(cdsItens.recordCount(), 0);
}

// Needs no database, so it is a plain test without the fixture. It covers the two check functions
// with one table and then the wording of the report titles.
TEST(ConfereOC, ChecksBeforeTheQuery)
{
    // The empty form of the date mask, as an untouched box returns it.
    const QString vazia = QStringLiteral("  /  /    ");
    // The field recebidas chooses the function under test; filtrar and fornecedor reach only the
    // check for pending orders. An empty mensagem means accepted, and comPeriodo tells whether a
    // period must have been filled in.
    struct Caso {
        const char* nome;
        bool recebidas;
        bool filtrar;
        QString de;
        QString ate;
        bool fornecedor;
        std::optional<QString> mensagem;
        bool comPeriodo;
    };
    // The checks run in a fixed order: something must be filled in, then both dates must be there,
    // then each must be a real date. With the box unticked, typed dates satisfy the first check
    // but give no period. A quoted text loses its outer blanks, so "3 /04/    " is reported as "3
    // /04/". A start after the end is accepted for received orders.
    const Caso casos[] = {
        {"nothing filled, unticked", false, false, vazia, vazia, false, QStringLiteral("Preencha um dos campos"), false},
        {"nothing filled, ticked", false, true, vazia, vazia, false, QStringLiteral("Preencha um dos campos"), false},
        {"dates left in the disabled boxes", false, false, "01/03/2024", "31/03/2024", false, std::nullopt, false},
        {"supplier only", false, false, vazia, vazia, true, std::nullopt, false},
        {"ticked with the start only", false, true, "01/03/2024", vazia, false, QStringLiteral("Preencher os campos com as datas"), false},
        {"ticked with a supplier and no date", false, true, vazia, vazia, true, QStringLiteral("Preencher os campos com as datas"), false},
        {"ticked, not a calendar date", false, true, "31/02/2024", "31/03/2024", false,
         QStringLiteral("O campo Data Inicial: \"31/02/2024\" não é uma data (dia/mês/ano)."), false},
        {"ticked, partly typed", false, true, "01/03/2024", "3 /04/    ", false,
         QStringLiteral("O campo Data Final: \"3 /04/\" não é uma data (dia/mês/ano)."), false},
        {"ticked, good period", false, true, "01/03/2024", "31/03/2024", false, std::nullopt, true},
        {"received, a date missing", true, false, vazia, "31/03/2024", true, QStringLiteral("Preencher os campos com as datas"), false},
        {"received, not a date", true, false, "00/03/2024", "31/03/2024", false,
         QStringLiteral("O campo Data Inicial: \"00/03/2024\" não é uma data (dia/mês/ano)."), false},
        {"received, start after end", true, false, "31/03/2024", "01/03/2024", false, std::nullopt, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // New for each case, so a period set by one row cannot satisfy the next.
        std::optional<Periodo> p;
        // For received orders there is no tick and no supplier, so both dates are required.
        const auto m = c.recebidas ? confereOCRecebidas(c.de, c.ate, p) : confereOCPendentes(c.filtrar, c.de, c.ate, c.fornecedor, p);
        // Two optionals are compared: an unexpected message fails, and so does a missing one.
        EXPECT_EQ(m, c.mensagem);
        // Checked for refused input too, where the period must stay empty.
        EXPECT_EQ(p.has_value(), c.comPeriodo);
    }
    std::optional<Periodo> p;
    // Stops the test if the good input is refused, before the period is dereferenced.
    ASSERT_FALSE(confereOCPendentes(true, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"), false, p));
    // 01/03/2024 is the first of March. A month-first reading would give 3 January.
    EXPECT_EQ(p->de, QDate(2024, 3, 1));
    EXPECT_EQ(p->ate, QDate(2024, 3, 31));

    // The title takes the dates as typed texts and puts them in unchanged; the flag before them
    // decides whether they appear at all.
    EXPECT_EQ(tituloOC(SituacaoOC::Pendentes, true, QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024")),
              QStringLiteral("RELATÓRIO DE OC PENDENTES PARA ENTREGA - DATA: 01/03/2024 A 31/03/2024"));
    // Without a period the title says so in words, and the empty date texts are not used.
    EXPECT_EQ(tituloOC(SituacaoOC::Pendentes, false, {}, {}), QStringLiteral("RELATÓRIO DE OC PENDENTES PARA ENTREGA - DATA: NÃO INFORMADA"));
    EXPECT_EQ(tituloOC(SituacaoOC::Recebidas, true, QStringLiteral("01/10/2026"), QStringLiteral("31/10/2026")),
              QStringLiteral("RELATÓRIO DE ORDENS DE COMPRAS RECEBIDAS - DATA: 01/10/2026 A 31/10/2026"));
}

namespace {

// What a preview showed: each printed band as object name → text, in print order.
struct Impresso {
    // One entry per band, with the pages one after another. Within a band the object name is the
    // key, so a test can ask for a column without knowing its position.
    QList<QMap<QString, QString>> bandas;
    // Stays false when the button led to a refusal or an error instead of a preview, and the other
    // members then keep their empty values.
    bool aberto = false;
    bool ocupado = false;    // the busy window was up
    bool desabilitada = false; // and the report window disabled

    // Gives one text for each band that holds the object, in print order. A band without the
    // object adds nothing, while an object printed with an empty text adds an empty string, so
    // subtotal rows remain visible in a column.
    [[nodiscard]] QStringList de(const char* objeto) const
    {
        QStringList r;
        for (const auto& b : bandas)
            if (b.contains(QLatin1String(objeto)))
                r << b.value(QLatin1String(objeto));
        return r;
    }
};

// The program as app/main.cpp sets it up, on a test database where user 1 holds every code, with
// its main window whose menu opens the windows.
struct Programa {
    // First member, because the protector's folder comes from it during initialisation, and last
    // to be destroyed, after the objects that work on its data module.
    shell::testing::BancoTeste banco{QStringLiteral("relatorios_oc")};
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector{banco.dir.path() + QLatin1Char('/')};
    // The busy window that the registered windows obtain through the context. The tests read its
    // state to see whether it was raised during a report and taken down afterwards.
    shell::ui::TfrmLoading loading;
    // Filled by the registration and then used by the main window to find the window behind a menu
    // entry. It has to outlive the main window, which holds its address.
    shell::ui::MenuJanelas janelas;
    std::unique_ptr<programa::ContextoJanelas> contexto;
    std::unique_ptr<shell::TfrmPrincipal> principal;
    std::function<void(QDialog&)> cena; // what the test does with the window the menu shows
    // Exceptions caught by the program's last handler. One test provokes one on purpose and clears
    // the list afterwards; otherwise it must be empty at the end.
    QStringList erros;

    // Builds the database first, then the data access, the registry and the main window. The later
    // parts keep references to the earlier ones.
    Programa()
    {
        banco.usuarioComTodosOsAcessos();
        // Suppliers, brands and products must be there before the orders are loaded: kOrdens
        // assigns groups to products 1 and 2 by update, which would silently change nothing if the
        // rows were missing.
        banco.sql("insert into empresa (razaosocial, fantasia) values ('LOJA LTDA', 'LOJA');"
                  "insert into fornecedores (codigo, razao_social, fantasia, ativo) values"
                  " (1, 'ALFA PECAS LTDA', 'ALFA', 'SIM'), (2, 'BETA DISTRIBUIDORA', 'BETA', 'SIM');"
                  "insert into marca (codigo, marca, ativo) values (1, 'BOSCH', 'SIM'), (2, 'ACME', 'SIM'), (3, 'ZETA', 'SIM');"
                  "insert into produtos (id_produto, codigo_produto, descricao) values"
                  " (1, 'P300', 'VELA IGNICAO'), (2, 'P100', 'FILTRO OLEO'), (3, 'P200', 'CORREIA DENTADA'), (4, 'P400', 'AMORTECEDOR');"
                  "insert into estoque (codigo, codigo_marca, estoque, ativo) values (1, 1, 2, 'SIM'), (2, 2, 0, 'SIM'),"
                  " (3, 3, 8, 'SIM'), (4, 1, 50, 'SIM')");
        banco.sql(kOrdens);
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        auto& dm = *banco.dm->dmgeral;
        // Used after this constructor has ended. The captured reference is bound to the data
        // module owned through banco, so it stays valid as long as this object.
        const auto temPermissao = [&dm](const QString& codigo, const QString& coluna) {
            return shell::tem_permissao(dm.qryPermissao, codigo, coluna);
        };
        // Matched by position, with empty braces for the hooks that these tests leave unset.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas{
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(), temPermissao, {},
            [this] { return &loading; }, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
        shell::PrincipalContexto ctx;
        ctx.dialogs = &dialogs;
        ctx.janelas = &janelas;
        ctx.tem_permissao = temPermissao;
        // Takes the place of the modal call, so a menu click runs the scene directly and returns
        // without waiting for the user.
        ctx.mostraModal = [this](QDialog& j) {
            if (cena)
                cena(j);
        };
        principal = std::make_unique<shell::TfrmPrincipal>(std::move(ctx));
        platform::ui::setUnhandledErrorHandler([this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    }
    // Takes the handler out again because it holds a pointer to this object.
    ~Programa() { platform::ui::setUnhandledErrorHandler({}); }

    // Chooses the menu entry and runs `c` on the window it shows, shown.
    template <class Janela>
    bool abre(const char16_t* item, const std::function<void(Janela&)>& c)
    {
        // Remains false when the menu refused the entry or opened a window of another type, so the
        // caller can check for either.
        bool visto = false;
        // The scene refers to locals of this call, which is why it is cleared before returning.
        cena = [&](QDialog& j) {
            auto* w = dynamic_cast<Janela*>(&j);
            if (!w)
                return;
            visto = true;
            w->show();
            // Lets the pending show and focus events run before the test looks at the window.
            QApplication::processEvents();
            c(*w);
            // Left hidden, so the next abre for the same entry is a new showing and any reset done
            // on showing takes effect.
            w->hide();
        };
        principal->click(item);
        cena = {};
        return visto;
    }

    // Presses "Visualizar" and reads the preview it brings up, then closes it.
    Impresso visualiza(QWidget& janela, const std::function<void()>& botao)
    {
        Impresso r;
        // Queued before the button is pressed: pressing it blocks in the preview's modal loop, and
        // this code then runs from inside that loop.
        QTimer::singleShot(0, [&] {
            auto* p = dynamic_cast<platform::report::ReportPreview*>(QApplication::activeModalWidget());
            if (!p)
                return;
            r.aberto = true;
            // The busy and disabled states exist only while the preview is up, so they are copied
            // now and checked by the caller later.
            r.ocupado = loading.isBusy();
            r.desabilitada = !janela.isEnabled();
            // The pages are read back from a saved file, so the contents are the report as
            // prepared and not a picture of the screen.
            const QString arquivo = banco.dir.filePath(QStringLiteral("previa.kpr"));
            p->saveTo(arquivo);
            platform::report::PreparedReport doc = platform::report::PreparedReport::load(arquivo);
            for (int pg = 0; pg < doc.pageCount(); ++pg) {
                // Ordered by band number and renewed for each page, so the bands reach the result
                // from top to bottom of the numbering, page by page.
                std::map<int, QMap<QString, QString>> porBanda;
                // Only texts with an object name are kept. Blank texts stay in, because an empty
                // cell in a subtotal row is part of what the tests compare. A name used twice in
                // one band keeps the later text.
                for (const auto& it : doc.renderPage(pg).items)
                    if (it.kind == platform::report::RenderedItem::Kind::Text && !it.objectName.isEmpty())
                        porBanda[it.band].insert(it.objectName, it.text);
                for (const auto& [banda, objetos] : porBanda)
                    r.bandas << objetos;
            }
            // Ends the modal loop, so the button's click can return.
            p->close();
        });
        botao();
        // When no preview came up, the queued call may still be waiting. It must run now, while
        // the locals it refers to exist; it then finds no preview and does nothing.
        QApplication::processEvents();
        return r;
    }

    // Puts the row `codigo` under the cursor of the modal window `botao` opens (on `lista`, or the
    // supplier look-up's own list) and closes that window.
    template <class Modal>
    bool escolhe(QPushButton* botao, int codigo, platform::db::Dataset* lista = nullptr, const char* campo = "codigo")
    {
        // True only if the expected window opened and the row was found in an active list, so a
        // caller's check covers both.
        bool visto = false;
        QTimer::singleShot(0, [&] {
            auto* m = dynamic_cast<Modal*>(QApplication::activeModalWidget());
            if (!m)
                return;
            platform::db::Dataset* l = lista;
            // The branch is compiled only for the supplier look-up, whose list is a member of the
            // window itself. Other window types need no such member and use the dataset passed in.
            if constexpr (std::is_same_v<Modal, registers::consultas::ui::TfrmConsulta_fornecedor>)
                l = &m->qryConsulta_Fornecedor;
            // Moving the cursor is the whole choice: the calling window is expected to take the
            // row that is current when the modal window closes.
            visto = l && l->isActive() && l->locate(QLatin1String(campo), codigo);
            // Closed whether or not the row was found, since the click below waits for it.
            m->close();
        });
        botao->click();
        // Runs the queued call if the button opened no window, before its captured locals go away.
        QApplication::processEvents();
        return visto;
    }
};

} // namespace

// Covers the refusal without the right, the preview for one supplier and the pick buttons. The
// preview is taken first, while only the supplier is set, and its contents are checked after the
// window is closed.
TEST(JanelasRelatoriosOC, ProdutosPendentesFromTheMenu)
{
    Programa p;
    p.banco.sql("update acesso set acesso = 'NAO' where programa = 'R3900'");
    p.banco.abreAcessos();
    // The empty scene is enough here, because abre returning false already shows that the window
    // was not reached.
    EXPECT_FALSE(p.abre<purchasing::pedidos::ui::TfrmRel_Produtos_Pendentes>(u"ProdutosPendentesparaEntrega1", [](auto&) {}));
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
    p.banco.sql("update acesso set acesso = 'SIM' where programa = 'R3900'");
    // The access data is opened again after the update, so that the menu sees the changed right.
    p.banco.abreAcessos();

    // Outside the scene so that the printed contents can be checked with assertions that end the
    // test itself.
    Impresso r;
    ASSERT_TRUE(p.abre<purchasing::pedidos::ui::TfrmRel_Produtos_Pendentes>(u"ProdutosPendentesparaEntrega1", [&](auto& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Relatório de Produtos Pendentes para Entrega"));
        EXPECT_EQ(w.focusWidget(), w.dblkcbbCODIGO_GRUPO1);
        // all suppliers, active or not, for this report
        EXPECT_EQ(p.banco.dm->dmgeral->qryFornecedores.recordCount(), 3);
        // Selects supplier 2 by moving the cursor of the shared supplier list, the dataset that
        // the register window shows.
        EXPECT_TRUE(p.escolhe<registers::partes::ui::TfrmCad_Fornecedores>(w.btnFornecedor, 2, &p.banco.dm->dmgeral->qryFornecedores));
        EXPECT_EQ(w.dblkcbbFornecedor->currentText(), QStringLiteral("BETA DISTRIBUIDORA"));
        r = p.visualiza(w, [&] { w.btn3->click(); });
        EXPECT_TRUE(w.isEnabled());

        // Delete clears a plain look-up
        w.dblkcbbMarca->setKeyValue(2);
        w.dblkcbbMarca->setFocus();
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(w.dblkcbbMarca, &del);
        EXPECT_TRUE(w.dblkcbbMarca->keyValue().isNull());

        // The pick buttons take the row current in the register's list, however it was closed.
        auto& dm = *p.banco.dm->dmgeral;
        // This list has its own key column, hence the extra field name; the other picks use the
        // default "codigo".
        EXPECT_TRUE(p.escolhe<registers::ui::TfrmCad_Grupo_Produtos>(w.btn8, 10, &dm.qryGrupo1, "codigo_grupo1"));
        EXPECT_EQ(w.dblkcbbCODIGO_GRUPO1->currentText(), QStringLiteral("MOTOR"));
        EXPECT_TRUE(p.escolhe<registers::ui::TfrmCad_Marca>(w.SpeedButton1, 3, &dm.qryMarca));
        EXPECT_EQ(w.dblkcbbMarca->currentText().trimmed(), QStringLiteral("ZETA"));
        // the product look-up closed without a search leaves no product
        w.DBLookupComboBox1->setKeyValue(1);
        EXPECT_EQ(w.DBLookupComboBox1->currentText(), QStringLiteral("VELA IGNICAO"));
        // Set only when the expected window was found, which keeps the check below from passing if
        // the button opened nothing.
        bool consulta = false;
        QTimer::singleShot(0, [&consulta] {
            if (auto* m = dynamic_cast<registers::produtos::ui::TfrmConsulta_Produtos*>(QApplication::activeModalWidget())) {
                consulta = true;
                m->close();
            }
        });
        w.SpeedButton2->click();
        QApplication::processEvents();
        EXPECT_TRUE(consulta);
        EXPECT_TRUE(w.DBLookupComboBox1->keyValue().isNull());
        // the extended look-up's empty first choice clears it
        w.dblkcbbCODIGO_GRUPO1->setCurrentIndex(0);
        // setCurrentIndex changes the choice from code and does not raise activated, which Qt
        // sends for a choice by the user, so the signal is sent by hand.
        Q_EMIT w.dblkcbbCODIGO_GRUPO1->activated(0);
        EXPECT_TRUE(w.dblkcbbCODIGO_GRUPO1->keyValue().isNull());
    }));
    // The checks below read the recorded bands, which would be empty without a preview.
    ASSERT_TRUE(r.aberto);
    EXPECT_TRUE(r.ocupado);
    EXPECT_TRUE(r.desabilitada);
    EXPECT_FALSE(p.loading.isBusy());
    EXPECT_EQ(r.de("Memo12"), QStringList{QStringLiteral("RELATÓRIO DE PRODUTOS PENDENTES PARA ENTREGA")});
    const QString total = QStringLiteral("         Total:");
    // Supplier 2 has the single order 90, with 2 of P100 and 3 of P300. Each product is followed
    // by its subtotal row, whose code is printed empty.
    EXPECT_EQ(r.de("frxDBGarantiascodigo"), (QStringList{"P100", "", "P300", ""}));
    EXPECT_EQ(r.de("frxDBGarantiasmarca"), (QStringList{"ACME", total, "BOSCH", total}));
    // The quantity of each line and its subtotal are equal here because each product has only one
    // line in this order.
    EXPECT_EQ(r.de("frxDBGarantiasqtde"), (QStringList{"2,00", "2,00", "3,00", "3,00"}));
    EXPECT_EQ(r.de("frxDBGarantiasoc"), (QStringList{"90", "", "90", ""}));
    EXPECT_EQ(r.de("frxDBGarantiasdata"), (QStringList{"05/11/2026", "", "05/11/2026", ""}));
    EXPECT_EQ(r.de("frxDBGarantiasprevisao"), (QStringList{"15/11/2026", "", "15/11/2026", ""}));
    // odd lines shaded: the shade is printed on the first and third rows only
    QList<bool> sombra;
    // Only bands that carry a quantity are data rows, so heads and titles do not disturb the
    // sequence. The flag records whether the shade object was printed in the same band.
    for (const auto& b : r.bandas)
        if (b.contains(QStringLiteral("frxDBGarantiasqtde")))
            sombra << b.contains(QStringLiteral("memFundo"));
    EXPECT_EQ(sombra, (QList<bool>{true, false, true, false}));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// Two visits to one window: the first goes through the refusals up to a report with a period, the
// second relies on the dates that the first one left in the boxes.
TEST(JanelasRelatoriosOC, OCPendentesFromTheMenu)
{
    Programa p;
    using Janela = purchasing::pedidos::ui::TfrmRel_OC_Pendentes;
    Impresso periodo;
    ASSERT_TRUE(p.abre<Janela>(u"OrdensdeComprasPendentesparaEntrega1", [&](Janela& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Relatório de OC Pendentes para Entrega"));
        EXPECT_FALSE(w.chk1->isChecked());
        EXPECT_FALSE(w.MEDDataInicio->isEnabled());
        EXPECT_EQ(w.focusWidget(), w.dblkcbbFornecedor);
        EXPECT_EQ(w.MEDDataInicio->value(), QStringLiteral("  /  /    "));
        // active suppliers only
        EXPECT_EQ(p.banco.dm->dmgeral->qryFornecedores.recordCount(), 2);
        w.btn3->click();
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Preencha um dos campos"));
        w.chk1->click();
        EXPECT_TRUE(w.MEDDataInicio->isEnabled() && w.MEDDataFim->isEnabled());
        // Only the start is filled in while the box is ticked, so the missing end is reported
        // before either text is tested as a date.
        w.MEDDataInicio->setText(QStringLiteral("01/11/2026"));
        w.btn3->click();
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Preencher os campos com as datas"));
        // Both boxes now hold something, so the check gets as far as the calendar and refuses 31
        // February.
        w.MEDDataFim->setText(QStringLiteral("31/02/2026"));
        w.btn3->click();
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("O campo Data Final: \"31/02/2026\" não é uma data (dia/mês/ano)."));
        // The end falls on the date of order 90, which leaves that order as the only one in the
        // period.
        w.MEDDataFim->setText(QStringLiteral("05/11/2026"));
        periodo = p.visualiza(w, [&] { w.btn3->click(); });
    }));
    ASSERT_TRUE(periodo.aberto);
    EXPECT_TRUE(periodo.ocupado && periodo.desabilitada);
    EXPECT_EQ(periodo.de("Memo12"), QStringList{QStringLiteral("RELATÓRIO DE OC PENDENTES PARA ENTREGA - DATA: 01/11/2026 A 05/11/2026")});
    EXPECT_EQ(periodo.de("frxDBOCoc"), QStringList{"90"});
    EXPECT_EQ(periodo.de("frxDBOCfornecedor"), QStringList{"BETA"});
    EXPECT_EQ(periodo.de("frxDBOCtransportadora"), QStringList{"TRANS SUL"});
    EXPECT_EQ(periodo.de("frxDBItensitem"), (QStringList{"1", "2"}));
    EXPECT_EQ(periodo.de("frxDBItensqtde"), (QStringList{"3,00", "2,00"}));
    EXPECT_EQ(periodo.de("frxDBItenstotal"), (QStringList{"15,00", "36,00"}));
    // 15.00 + 36.00 = 51.00, the stored line totals. Quantity times price would give 15 + 40 = 55.
    EXPECT_EQ(periodo.de("memTotal"), QStringList{"Total: 51,00"});

    // Shown again: the box is unticked, the dates stay in the disabled boxes and pass the check,
    // and no period applies.
    Impresso todas;
    Impresso alfa;
    // The dates from the first visit must survive in the disabled boxes and still be ignored, or
    // orders 91 and 96 would be missing below.
    ASSERT_TRUE(p.abre<Janela>(u"OrdensdeComprasPendentesparaEntrega1", [&](Janela& w) {
        EXPECT_FALSE(w.chk1->isChecked());
        EXPECT_FALSE(w.MEDDataInicio->isEnabled());
        EXPECT_EQ(w.MEDDataInicio->value(), QStringLiteral("01/11/2026"));
        todas = p.visualiza(w, [&] { w.btn3->click(); });
        // No dataset is passed, so escolhe uses the look-up window's own list.
        EXPECT_TRUE(p.escolhe<registers::consultas::ui::TfrmConsulta_fornecedor>(w.btnFornecedor, 1));
        EXPECT_EQ(w.dblkcbbFornecedor->currentText(), QStringLiteral("ALFA PECAS LTDA"));
        alfa = p.visualiza(w, [&] { w.btn3->click(); });
    }));
    EXPECT_EQ(todas.de("Memo12"), QStringList{QStringLiteral("RELATÓRIO DE OC PENDENTES PARA ENTREGA - DATA: NÃO INFORMADA")});
    // 95 has no lines and is left out; the quotation 92 is not pending delivery
    EXPECT_EQ(todas.de("frxDBOCoc"), (QStringList{"91", "90", "96"}));
    // In printed order: 25 + 10 + 0 = 35,00 for order 91, 51,00 for order 90, and 3.75 + 0 = 3,75
    // for order 96.
    EXPECT_EQ(todas.de("memTotal"), (QStringList{"Total: 35,00", "Total: 51,00", "Total: 3,75"}));
    // Supplier 1 also has pending order 95, but that one has no lines, so only 91 is printed.
    EXPECT_EQ(alfa.de("frxDBOCoc"), QStringList{"91"});
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// Three previews are attempted after the first refusal: a good period, a reversed one and one with
// the database broken. The first two are recorded and examined after the window is closed.
TEST(JanelasRelatoriosOC, OCRecebidasFromTheMenu)
{
    Programa p;
    using Janela = purchasing::pedidos::ui::TfrmRel_OC_Recebidas;
    Impresso outubro;
    Impresso invertido;
    ASSERT_TRUE(p.abre<Janela>(u"OrdensdeComprasRecebidas1", [&](Janela& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Relatório de Ordens de Compras Recebidas"));
        EXPECT_EQ(w.focusWidget(), w.MEDDataInicio);
        EXPECT_TRUE(w.MEDDataInicio->isEnabled());
        // Both boxes are blank, so the check refuses before any report is made.
        const Impresso nada = p.visualiza(w, [&] { w.btn3->click(); });
        EXPECT_FALSE(nada.aberto);
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Preencher os campos com as datas"));
        w.MEDDataInicio->setText(QStringLiteral("01/10/2026"));
        w.MEDDataFim->setText(QStringLiteral("31/10/2026"));
        outubro = p.visualiza(w, [&] { w.btn3->click(); });
        w.MEDDataInicio->setText(QStringLiteral("31/10/2026"));
        w.MEDDataFim->setText(QStringLiteral("01/10/2026"));
        // Counted before the reversed period is tried, since that must open a report without any
        // message.
        const int mensagens = static_cast<int>(p.dialogs.calls().size());
        invertido = p.visualiza(w, [&] { w.btn3->click(); });
        EXPECT_EQ(p.dialogs.calls().size(), mensagens);

        // A database failure reaches the program's error handler; the busy window goes and the
        // windows are enabled again.
        p.banco.sql("alter table itens_ordem_compra rename to itens_ordem_compra_fora");
        w.MEDDataInicio->setText(QStringLiteral("01/10/2026"));
        w.MEDDataFim->setText(QStringLiteral("31/10/2026"));
        const Impresso falha = p.visualiza(w, [&] { w.btn3->click(); });
        EXPECT_FALSE(falha.aberto);
        // Exactly one error: the failure arrives at the handler once and is not reported again
        // while the windows are restored.
        EXPECT_EQ(p.erros.size(), 1);
        EXPECT_FALSE(p.loading.isBusy());
        EXPECT_TRUE(w.isEnabled());
        // The expected error is removed so that the check at the end speaks only of unexpected
        // ones.
        p.erros.clear();
    }));
    ASSERT_TRUE(outubro.aberto);
    EXPECT_EQ(outubro.de("Memo12"), QStringList{QStringLiteral("RELATÓRIO DE ORDENS DE COMPRAS RECEBIDAS - DATA: 01/10/2026 A 31/10/2026")});
    EXPECT_EQ(outubro.de("frxDBOCoc"), QStringList{"94"});
    EXPECT_EQ(outubro.de("frxDBItensqtde"), (QStringList{"3,00", "2,00"}));
    EXPECT_EQ(outubro.de("frxDBItenspreco"), (QStringList{"10,00", "5,50"}));
    // This report prints quantity and unit price but no line total, so the object is absent from
    // each band, not merely empty.
    EXPECT_TRUE(outubro.de("frxDBItenstotal").isEmpty());
    // the sum of the line totals 30.00 and 11.00, not of the unit prices (15.50)
    EXPECT_EQ(outubro.de("memTotal"), QStringList{"Total: 41,00"});
    // The reversed period does open a preview; it simply holds no order.
    ASSERT_TRUE(invertido.aberto);
    EXPECT_TRUE(invertido.de("frxDBOCoc").isEmpty());
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}
