// Purchases by supplier and period: the invoice lists, their items and sums, the period checks,
// and both windows opened from the main menu through the program's own registry and rights.
#include "BasePedidos.h"

#include "app/JanelasPrograma.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "purchasing/pedidos/RelatoriosComprasNf.h"
#include "purchasing/pedidos/ui/TfrmRel_Compras_Fornecedor.h"
#include "purchasing/pedidos/ui/TfrmRel_Compras_Por_Periodo.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"
#include "shell/DataModules.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"
#include "shell/ui/TfrmLoading.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::purchasing::pedidos;
using kiv::platform::Decimal;
using kiv::platform::ui::testing::DialogKind;

namespace {

// Six invoices of four suppliers: one inactive, one gone from the register (77).
constexpr const char* kNotas =
    "insert into fornecedores (codigo, razao_social, fantasia, ativo) values"
    " (11, 'ALFA PECAS LTDA', 'ZULU PECAS', 'SIM'), (12, 'BETA DISTRIBUIDORA', 'AGUIA', 'SIM'),"
    " (13, 'GAMA IMPORTADORA', 'GAMA', 'NAO');"
    "insert into marca (codigo, marca, ativo) values (21, 'BOSCH', 'SIM');"
    "insert into produtos (id_produto, codigo_produto, descricao) values (31, 'P300', 'VELA IGNICAO'), (32, 'P100', 'FILTRO OLEO');"
    "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, status, vnf, vprod, vipi, vfrete, vst, natop,"
    " id_ordem_compra) values"
    " (1, 100, 12, '2026-11-01', 'ENTRADA', 100.10, 90.00, 5.00, 5.10, 0, 'COMPRA PARA COMERCIALIZACAO', 90),"
    " (2, 101, 11, '2026-11-03', 'LIBERADA', 50.00, 50.00, 0, 0, 0, 'COMPRA PARA COMERCIALIZACAO', null),"
    " (3, 102, 77, '2026-11-02', 'GUARDADA', 20.00, 20.00, 0, 0, 0, 'COMPRA PARA USO E CONSUMO', null),"
    " (4, 103, 11, '2026-12-01', 'DIVERGENTE', 5.00, 5.00, 0, 0, 0, 'COMPRA PARA COMERCIALIZACAO', null),"
    " (5, 104, 12, '2026-11-30', 'CONFERIDA', 1234.40, 1100.00, 34.40, 50.00, 50.00, 'COMPRA PARA COMERCIALIZACAO', 91),"
    " (6, 105, 13, '2026-10-15', 'LIBERADA', 0.20, 0.20, 0, 0, 0, 'BONIFICACAO', null);"
    "insert into nf_entrada_itens (id_nf_entrada_itens, id_nf_entrada, id_produto, id_marca, qcom, vuntrib, vprod) values"
    " (101, 1, 31, 21, 9, 10, 90.00),"
    " (501, 5, 32, 21, 10, 100.5, 1005.00), (502, 5, 31, null, 2.5, 38, 95.00), (503, 5, 99, 21, 1, 0, 0)";

// Reads through valueAt for rows 0 to recordCount() - 1 instead of stepping the cursor, and
// resolves the column index once before the loop. A null value becomes an empty string but still
// takes its place in the join, so values A, null and B give "A", two spaces and "B", and a null in
// the last row leaves a trailing space.
QString ids(const platform::db::Dataset& q, const char* campo)
{
    // An empty result skips the loop and joins to an empty string, which is what the cases that
    // find nothing compare against.
    QStringList r;
    const int c = q.fieldByName(QString::fromLatin1(campo)).index();
    for (int i = 0; i < q.recordCount(); ++i)
        r << q.valueAt(i, c).toString();
    return r.join(u' ');
}

// Each test gets a fresh fixture object, so the invoice rows are inserted anew before each test
// body. The tests work on conn from the base class and call the query functions directly, without
// a window.
class ComprasNf : public testes::BasePedidos {
protected:
    void SetUp() override
    {
        // This override replaces the base version, so the base set-up runs only because it is
        // called here. It has to come before the inserts, which go through the same base class.
        BasePedidos::SetUp();
        sql(kNotas);
    }
};

} // namespace

// Only texts go in, and a message or a period comes out. The table covers the order of the checks:
// blank boxes first, then whether each text is a date, then whether the two dates are in order.
TEST_F(ComprasNf, PeriodChecksComeBeforeAnyQuery)
{
    // One row per case: the texts as the two masked boxes would hold them, and the message
    // expected back. A null message means that the period must be accepted and its dates filled
    // in.
    struct Caso {
        const char* nome;
        const char* inicio;
        const char* fim;
        const char* mensagem; // nullptr: accepted
    };
    // The quoted text in a message is the input without its outer blanks. "12/05/24  " comes back
    // as "12/05/24", while the inner blank of "12/0 /2024" stays. A period of a single day is
    // accepted, so only a start strictly after the end is refused.
    const Caso casos[] = {
        {"start empty", "  /  /    ", "01/11/2026", "Datas não podem ser vazias."},
        {"end empty", "01/11/2026", "  /  /    ", "Datas não podem ser vazias."},
        {"start after end", "10/05/2024", "09/05/2024", "Data inicial não pode ser maior que a data final"},
        {"no such day", "31/02/2024", "01/03/2024", "O campo Data Inicial: \"31/02/2024\" não é uma data (dia/mês/ano)."},
        {"partly typed", "12/0 /2024", "13/05/2024", "O campo Data Inicial: \"12/0 /2024\" não é uma data (dia/mês/ano)."},
        {"two-digit year", "12/05/24  ", "13/05/2024", "O campo Data Inicial: \"12/05/24\" não é uma data (dia/mês/ano)."},
        {"one day", "09/05/2024", "09/05/2024", nullptr},
    };
    for (const Caso& c : casos) {
        // The trace adds the case name to any failure inside the loop body, which otherwise would
        // show the same source position for each row of the table.
        SCOPED_TRACE(c.nome);
        // Declared inside the loop, so an accepted case cannot pass on dates that an earlier case
        // left behind.
        PeriodoEmissao p;
        const auto erro = conferePeriodoEmissao(QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim), p);
        if (c.mensagem) {
            // The result is an optional compared with a plain string, so a missing message fails
            // here as well as a wrong one.
            EXPECT_EQ(erro, QString::fromUtf8(c.mensagem));
        } else {
            // The assertion leaves the test when a message came back, because the dates checked
            // next mean something only after acceptance.
            ASSERT_FALSE(erro);
            // The single accepted case is 09/05/2024, read as day then month. It must become 9
            // May; a month-first reading would give 5 September and fail.
            EXPECT_EQ(p.inicio, QDate(2024, 5, 9));
            EXPECT_EQ(p.fim, QDate(2024, 5, 9));
        }
    }
}

// Every state counts; the period is of issue dates, both ends included; newest first.
TEST_F(ComprasNf, SupplierListNewestFirstWithItsExactSum)
{
    // An empty periodo and an invalid QVariant as fornecedor each mean "no filter". The notas
    // column lists invoice ids in the expected order, so a row checks the selection and the
    // sorting together.
    struct Caso {
        const char* nome;
        std::optional<PeriodoEmissao> periodo;
        QVariant fornecedor;
        const char* notas;
        const char* total;
    };
    // Invoices 1 and 5 are dated exactly on the two ends, 1 and 30 November. If either end were
    // left out of the comparison, "5 2 3 1" would lose its first or last id.
    const PeriodoEmissao novembro{QDate(2026, 11, 1), QDate(2026, 11, 30)};
    // The unfiltered total is 5.00 + 1234.40 + 50.00 + 20.00 + 100.10 + 0.20 = 1409.70. November
    // drops invoice 4 (5.00, 1 December) and invoice 6 (0.20, 15 October), which leaves 1404.50.
    // The year 2025 matches nothing and must still give a written zero.
    const Caso casos[] = {
        {"no period, no supplier", std::nullopt, {}, "4 5 2 3 1 6", "R$ 1.409,70"},
        {"november", novembro, {}, "5 2 3 1", "R$ 1.404,50"},
        {"one supplier", std::nullopt, 12, "5 1", "R$ 1.334,50"},
        {"supplier and period", novembro, 11, "2", "R$ 50,00"},
        {"inactive supplier", std::nullopt, 13, "6", "R$ 0,20"},
        {"one day", PeriodoEmissao{QDate(2026, 11, 30), QDate(2026, 11, 30)}, {}, "5", "R$ 1.234,40"},
        {"nothing found", PeriodoEmissao{QDate(2025, 1, 1), QDate(2025, 12, 31)}, {}, "", "R$ 0,00"},
    };
    // One query object serves each case in turn, so a filter that stayed behind from the previous
    // case would show up as missing rows in the next one. The one-day case, for example, follows a
    // case filtered by supplier 13.
    platform::db::Query q(conn);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        abreNotasCompra(q, c.periodo, c.fornecedor);
        EXPECT_EQ(ids(q, "id_nf_entrada"), QString::fromLatin1(c.notas));
        // The sum is taken from the rows the query holds at this moment, so it has to follow the
        // opening of the same case. No rows add up to zero, not to an empty text.
        EXPECT_EQ(textoTotalCompras(somaVnf(q)), QString::fromUtf8(c.total));
    }
    // The loop ended on a period without invoices, so the full list is opened again before single
    // fields are checked.
    abreNotasCompra(q, std::nullopt, {});
    // Compared as a Decimal. Amounts such as 100.10 and 0.20 have no exact binary form, so a sum
    // in floating point could miss 1409.70 by a small fraction.
    EXPECT_EQ(somaVnf(q), Decimal::parse(u"1409.70"));
    // locate puts the cursor on the row that the following field checks read. If it fails, the
    // test stops here, since those checks would look at another invoice.
    ASSERT_TRUE(q.locate(QStringLiteral("id_nf_entrada"), 3));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("razao_social")).isNull()); // supplier 77 is gone: listed without a name
    EXPECT_EQ(q.fieldByName(QStringLiteral("status")).asString(), QStringLiteral("GUARDADA"));
    ASSERT_TRUE(q.locate(QStringLiteral("id_nf_entrada"), 5));
    // The field's own format has no thousands point, so it gives 1234,40, while textoTotalCompras
    // writes one, as in R$ 1.409,70. Both forms are expected as they stand.
    EXPECT_EQ(q.fieldByName(QStringLiteral("vnf")).displayText(), QStringLiteral("1234,40"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("numero_nf")).asInteger(), 104);
    EXPECT_EQ(q.fieldByName(QStringLiteral("razao_social")).asString(), QStringLiteral("BETA DISTRIBUIDORA"));
}

// The item list keeps a line without brand and one whose product is gone.
TEST_F(ComprasNf, ItemsOfOneInvoice)
{
    platform::db::Query q(conn);
    // Invoice 5 has items 501 to 503: a plain one, one without a brand, and one for product 99,
    // which is not among the inserted products.
    abreItensNotaCompra(q, 5);
    ASSERT_EQ(q.recordCount(), 3);
    QStringList linhas;
    for (q.first(); !q.eof(); q.next()) {
        QStringList l;
        // These columns are compared as displayed, with a decimal comma and two places. The outer
        // blanks are trimmed so that padding does not affect the comparison.
        for (const char* c : {"codigo_produto", "descricao", "marca", "vuntrib", "vprod"})
            l << q.fieldByName(QString::fromLatin1(c)).displayText().trimmed();
        // The quantity is read as a number and stripped of trailing zeros, so the stored scale
        // does not matter. It prints with a point, which is why a line can hold both 38,00 and
        // 2.5.
        l << q.fieldByName(QStringLiteral("qcom")).asDecimal().normalized().toString();
        linhas << l.join(u'|');
    }
    // Each missing partner empties only its own columns: the second line has no brand between its
    // bars, and the third has no code or description but keeps BOSCH. Inner joins would drop both
    // lines.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("P100|FILTRO OLEO|BOSCH|100,50|1005,00|10"),
                                   QStringLiteral("P300|VELA IGNICAO||38,00|95,00|2.5"), QStringLiteral("||BOSCH|0,00|0,00|1")}));
    // every column of the line comes along
    EXPECT_NE(q.findField(QStringLiteral("id_nf_entrada_itens")), nullptr);
    EXPECT_NE(q.findField(QStringLiteral("cfop")), nullptr);
    // The same query is opened again for an invoice without items, so the three rows of invoice 5
    // must be gone.
    abreItensNotaCompra(q, 2);
    EXPECT_TRUE(q.isEmpty());
}

// By supplier name, newest first within each; the invoice of the supplier that is gone last.
TEST_F(ComprasNf, PeriodListGroupedBySupplierName)
{
    platform::db::Query q(conn);
    abreComprasPeriodo(q, std::nullopt, {});
    // The numbers here are invoice numbers, not ids. ALFA has 103 (1 December) before 101 (3
    // November), BETA has 104 before 100, GAMA has 105, and 102 comes last because its supplier
    // has no name to sort by.
    EXPECT_EQ(ids(q, "num_documento"), QStringLiteral("103 101 104 100 105 102"));
    // The expected text ends in a blank on purpose: the last invoice has a null supplier name,
    // which ids joins as an empty string after "GAMA IMPORTADORA".
    EXPECT_EQ(ids(q, "fornecedor"), QStringLiteral("ALFA PECAS LTDA ALFA PECAS LTDA BETA DISTRIBUIDORA BETA DISTRIBUIDORA GAMA IMPORTADORA "));
    // Invoice 104 is the one with a value in each of the tax and freight columns, so a swapped
    // column would show, except between freight and substitution tax, which are both 50.00.
    ASSERT_TRUE(q.locate(QStringLiteral("num_documento"), 104));
    EXPECT_EQ(q.fieldByName(QStringLiteral("id_ordem_compra")).asInteger(), 91);
    EXPECT_EQ(q.fieldByName(QStringLiteral("data_em")).asDate(), QDate(2026, 11, 30));
    QStringList valores;
    for (const char* c : {"produtos", "ipi", "frete", "subst_tributaria", "vnf"})
        valores << q.fieldByName(QString::fromLatin1(c)).displayText();
    // This list formats amounts with a thousands point, 1.100,00, unlike the supplier list, where
    // the same total reads 1234,40.
    EXPECT_EQ(valores.join(u' '), QStringLiteral("1.100,00 34,40 50,00 50,00 1.234,40"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("natop")).asString(), QStringLiteral("COMPRA PARA COMERCIALIZACAO"));

    // With both filters set, only the two BETA invoices remain, and 1234.40 + 100.10 gives the
    // 1334.50 checked below.
    abreComprasPeriodo(q, PeriodoEmissao{QDate(2026, 11, 1), QDate(2026, 11, 30)}, 12);
    EXPECT_EQ(ids(q, "num_documento"), QStringLiteral("104 100"));
    EXPECT_EQ(somaVnf(q), Decimal::parse(u"1334.50"));
}

namespace {

// The program as app/main.cpp sets it up, on a test database where user 1 holds every code, with
// its main window; a window the menu shows modally runs `cena` instead.
struct ProgramaCompras {
    // Declared first because the protector below reads its folder while the members are
    // initialised. Members are destroyed in reverse order, so the database also outlives the main
    // window and the context, which work on it.
    shell::testing::BancoTeste banco{QStringLiteral("compras_nf")};
    // Stands in for the real message boxes and records each call with its kind, title and text, so
    // that nothing blocks and the tests can read the last message.
    platform::ui::testing::FakeDialogService dialogs;
    platform::crypto::SecretProtector protector{banco.dir.path() + QLatin1Char('/')};
    // The registry links the two halves: registraJanelasPrograma fills it with the window entries,
    // and the main window gets a pointer to it through pc.janelas.
    shell::ui::MenuJanelas janelas;
    // The context and the main window are held by pointer because they can be made only in the
    // constructor body, after the database rows and the rights are in place.
    std::unique_ptr<programa::ContextoJanelas> contexto;
    std::unique_ptr<shell::TfrmPrincipal> principal;
    shell::ui::TfrmLoading ocupado; // the busy window made at start-up
    // Stays empty until a test sets it. A menu click then opens nothing visible, because the
    // replacement for the modal call returns at once.
    std::function<void(QDialog&)> cena;
    // Collects the texts of exceptions that reach the program's last handler. The window tests end
    // by requiring it to be empty, so an error swallowed by the event loop still fails them.
    QStringList erros;

    // The order matters: the rows and the user's rights are written first, then the login and
    // access data are opened, then the windows are registered, and only then is the main window
    // built over the filled registry.
    ProgramaCompras()
    {
        banco.sql("insert into empresa (razaosocial, fantasia) values ('LOJA LTDA', 'LOJA')");
        banco.sql(kNotas);
        banco.usuarioComTodosOsAcessos();
        banco.abreLogin();
        banco.abreAcessos();
        banco.dm->DMExtra->qryProgramas.open();
        auto& dm = *banco.dm->dmgeral;
        // The lambda outlives this constructor. Capturing dm by reference ties it to the data
        // module itself, which banco holds, and not to the local name. The same function goes to
        // the windows and to the menu, so both judge rights by one rule.
        const auto permissao = [&dm](const QString& codigo, const QString& coluna) { return shell::tem_permissao(dm.qryPermissao, codigo, coluna); };
        // The values are matched by position, so a new field in ContextoJanelas shifts the ones
        // after it. The empty braces leave the remaining hooks unset.
        contexto = std::make_unique<programa::ContextoJanelas>(programa::ContextoJanelas{
            *banco.dm, dialogs, protector, banco.dir.path() + QLatin1Char('/'), banco.dir.path(), permissao, {},
            [this] { return &ocupado; }, {}, {}, {}});
        programa::registraJanelasPrograma(janelas, *contexto);
        shell::PrincipalContexto pc;
        pc.dialogs = &dialogs;
        pc.janelas = &janelas;
        pc.tem_permissao = permissao;
        // Replaces the modal call of the main window. No event loop runs here, so click() returns
        // as soon as cena does, and a test can go on working with the window from outside.
        pc.mostraModal = [this](QDialog& j) {
            if (cena)
                cena(j);
        };
        principal = std::make_unique<shell::TfrmPrincipal>(std::move(pc));
        // The handler is installed for the whole program, not for this object, and it captures
        // this.
        platform::ui::setUnhandledErrorHandler([this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    }
    // Removes the handler, which would otherwise keep a pointer to a destroyed object and be
    // called by whatever test runs next.
    ~ProgramaCompras() { platform::ui::setUnhandledErrorHandler({}); }

    // True takes the right R3900 away and false gives it back. Rights are looked up in a dataset,
    // not in the table, so the access data is opened again after the update.
    void semR3900(bool sem)
    {
        banco.sql(sem ? "update acesso set acesso = 'NAO' where programa = 'R3900'" : "update acesso set acesso = 'SIM' where programa = 'R3900'");
        banco.abreAcessos();
    }
    // Gives an empty string when no dialog was shown, so a comparison with an expected text fails
    // cleanly instead of reading from an empty list.
    [[nodiscard]] QString ultimaMensagem() const { return dialogs.calls().isEmpty() ? QString() : dialogs.calls().last().text; }
};

// Runs `acao`, which should open the report preview, and returns the prepared pages as lines: one
// per printed band, its texts left to right joined by " | ". Nothing when no preview came up.
// `durante` runs while the preview is up.
QStringList previa(const std::function<void()>& acao, const QString& pasta, const QString& png = {},
                   const std::function<void()>& durante = {})
{
    // Tells a preview that came up from an action that was refused. The file alone would not do,
    // since an earlier call may have left previa.kpr in the same folder.
    bool vista = false;
    // A local timer object, not a static single shot. If the action returns without running an
    // event loop, the timer dies with this function and cannot fire later on captured locals that
    // are gone.
    QTimer t;
    t.setSingleShot(true);
    QObject::connect(&t, &QTimer::timeout, [&] {
        // Runs inside the preview's own modal loop. When another modal window, or none, is in
        // front, nothing is touched and the result stays empty.
        auto* p = dynamic_cast<platform::report::ReportPreview*>(QApplication::activeModalWidget());
        if (!p)
            return;
        vista = true;
        // The other windows are disabled while the report shows, so the preview itself has to be
        // checked as still usable.
        EXPECT_TRUE(p->isEnabled());
        // Called before anything is saved or closed, while the state of the busy window and of the
        // disabled windows can still be seen.
        if (durante)
            durante();
        p->saveTo(pasta + QStringLiteral("/previa.kpr"));
        if (!png.isEmpty())
            p->exportTo(platform::report::ReportPreview::ExportFormat::Png, png);
        // Ends the modal loop. Without it the action would not return, and the file just saved
        // could not be read back.
        p->reject();
    });
    // Has to be started before the action, because the action blocks for as long as the preview is
    // open.
    t.start(0);
    acao();
    if (!vista)
        return {};
    platform::report::PreparedReport r = platform::report::PreparedReport::load(pasta + QStringLiteral("/previa.kpr"));
    QStringList linhas;
    for (int pg = 0; pg < r.pageCount(); ++pg) {
        // Keyed by band number, so the bands come out in ascending order on each page. The map is
        // new for each page, so bands of two pages are not merged.
        QMap<int, QList<platform::report::RenderedItem>> bandas;
        // Blank texts are dropped, so an empty cell leaves no gap in the line: an invoice without
        // an order number starts directly with its date.
        for (const auto& i : r.renderPage(pg).items)
            if (i.kind == platform::report::RenderedItem::Kind::Text && !i.text.trimmed().isEmpty())
                bandas[i.band] << i;
        for (auto& itens : bandas) {
            // Orders by top edge, then by left edge, and treats tops up to 2 units apart as one
            // row. Items at top 100, left 50 and at top 101, left 10 therefore come out with the
            // second one first.
            std::stable_sort(itens.begin(), itens.end(), [](const auto& a, const auto& b) {
                return a.rect.top() + 2 < b.rect.top() || (std::abs(a.rect.top() - b.rect.top()) <= 2 && a.rect.left() < b.rect.left());
            });
            QStringList textos;
            for (const auto& i : itens)
                textos << i.text.trimmed();
            linhas << textos.join(QStringLiteral(" | "));
        }
    }
    return linhas;
}

// Reads the display texts through the model, so the result is what the user would see, with the
// grid's formats. Null cells give an empty piece, as in "102||02/11/2026".
QStringList grade(const platform::ui::DbGrid* g)
{
    QStringList linhas;
    const auto* m = g->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < m->columnCount(); ++c)
            l << m->index(r, c).data().toString().trimmed();
        linhas << l.join(u'|');
    }
    return linhas;
}

// Takes the captions in column order from the horizontal header, so a moved column fails the
// comparison as well as a renamed one.
QStringList titulos(const platform::ui::DbGrid* g)
{
    QStringList t;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        t << g->model()->headerData(c, Qt::Horizontal).toString();
    return t;
}

// Sends the press straight to the widget and returns after it was handled, so no focus is needed.
// The event can live on the stack because sendEvent does not take ownership of it.
void tecla(QWidget* alvo, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(alvo, &e);
}

// Looks for a piece inside any line, whereas QStringList::contains with a plain string wants the
// whole line. The tests use the latter where a complete row has to match.
bool contem(const QStringList& linhas, const QString& trecho)
{
    return std::any_of(linhas.begin(), linhas.end(), [&](const QString& l) { return l.contains(trecho); });
}

} // namespace

// One long walk through a single window: refusal, first look, filtering, failed checks, report,
// reset. The later steps rely on the state the earlier ones leave, above all on the last filtered
// list.
TEST(JanelasComprasNf, SupplierWindowFromTheMenu)
{
    ProgramaCompras p;
    // Without the right the menu refuses and shows nothing.
    bool mostrada = false;
    // The scene only notes that it ran. A refused entry must stop before the window reaches the
    // modal call.
    p.cena = [&mostrada](QDialog&) { mostrada = true; };
    p.semR3900(true);
    p.principal->click(u"ComprasPorFornecedor2");
    EXPECT_FALSE(mostrada);
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Acesso negado para seu usuário!"));
    // The right is given back before the second click, which has to open the window.
    p.semR3900(false);

    // Kept outside the scene, because the window is used long after the menu click has returned.
    ui::TfrmRel_Compras_Fornecedor* w = nullptr;
    p.cena = [&](QDialog& j) {
        w = dynamic_cast<ui::TfrmRel_Compras_Fornecedor*>(&j);
        // An assertion inside a lambda leaves only the lambda, so the pointer is checked again
        // after the click.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(j.parentWidget(), p.principal.get());
        // The scene has to show the window itself, since the replaced modal call does not. Events
        // are processed next so that the effects of showing, such as the initial focus, have
        // happened before the checks.
        j.show();
        QApplication::processEvents();
    };
    p.principal->click(u"ComprasPorFornecedor2");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatório de Compras por Fornecedor"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("btn1"))->text(), QStringLiteral("Filtrar"));
    EXPECT_EQ(w->btn3->text(), QStringLiteral("Visualizar"));
    EXPECT_EQ(w->btn4->text(), QStringLiteral("Cancelar"));
    EXPECT_EQ(w->chk1->text(), QStringLiteral("Filtrar por data"));
    EXPECT_EQ(titulos(w->dbgrd1), (QStringList{QStringLiteral("NF"), QStringLiteral("Fornecedor"), QStringLiteral("Data"),
                                               QStringLiteral("Total"), QStringLiteral("Status")}));
    EXPECT_EQ(titulos(w->dbgrd2), (QStringList{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Marca"),
                                               QStringLiteral("Qtd"), QStringLiteral("V. unit."), QStringLiteral("Total")}));
    // Shown: no period, no supplier, empty lists; the combo holds the active suppliers by name.
    EXPECT_FALSE(w->chk1->isChecked());
    EXPECT_FALSE(w->MEDDataInicio->isEnabled());
    EXPECT_FALSE(w->MEDDataFim->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->dblkcbbFornecedor);
    // This is the empty form of the date mask: blanks around two slashes, ten characters. The same
    // text is used in the period check as an unfilled box.
    EXPECT_EQ(w->MEDDataInicio->value(), QStringLiteral("  /  /    "));
    EXPECT_TRUE(w->dblkcbbFornecedor->keyValue().isNull());
    EXPECT_TRUE(grade(w->dbgrd1).isEmpty());
    EXPECT_TRUE(grade(w->dbgrd2).isEmpty());
    QStringList nomes;
    // Blank entries are skipped, so the comparison covers the real names only.
    for (int i = 0; i < w->dblkcbbFornecedor->count(); ++i)
        if (!w->dblkcbbFornecedor->itemText(i).isEmpty())
            nomes << w->dblkcbbFornecedor->itemText(i);
    // GAMA is inactive and does not appear, although its invoice does show in the unfiltered list.
    // The order follows the company name: ALFA before BETA.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ALFA PECAS LTDA"), QStringLiteral("BETA DISTRIBUIDORA")}));

    // "Visualizar" works on the rows of the last filter, and nothing has been filtered yet, so it
    // must answer with an alert instead of a preview.
    w->btn3->click();
    EXPECT_EQ(p.dialogs.calls().last().kind, DialogKind::Alert);
    EXPECT_EQ(p.dialogs.calls().last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Faça um filtro antes de gerar o relatório"));

    // Every invoice, newest first, their sum; the item grid follows the selected invoice.
    w->btn1->click();
    EXPECT_EQ(grade(w->dbgrd1),
              (QStringList{QStringLiteral("103|ALFA PECAS LTDA|01/12/2026|5,00|DIVERGENTE"),
                           QStringLiteral("104|BETA DISTRIBUIDORA|30/11/2026|1234,40|CONFERIDA"),
                           QStringLiteral("101|ALFA PECAS LTDA|03/11/2026|50,00|LIBERADA"), QStringLiteral("102||02/11/2026|20,00|GUARDADA"),
                           QStringLiteral("100|BETA DISTRIBUIDORA|01/11/2026|100,10|ENTRADA"),
                           QStringLiteral("105|GAMA IMPORTADORA|15/10/2026|0,20|LIBERADA")}));
    EXPECT_EQ(w->edtTotal->text(), QStringLiteral("R$ 1.409,70"));
    EXPECT_TRUE(grade(w->dbgrd2).isEmpty()); // invoice 103 has no items
    // Row 1 is invoice 104, whose id is 5. Selecting it in the first grid must refill the second
    // grid with the three items of that invoice.
    w->dbgrd1->setCurrentIndex(w->dbgrd1->model()->index(1, 0));
    QApplication::processEvents();
    EXPECT_EQ(grade(w->dbgrd2), (QStringList{QStringLiteral("P100|FILTRO OLEO|BOSCH|10|100,50|1005,00"),
                                             QStringLiteral("P300|VELA IGNICAO||2,5|38,00|95,00"), QStringLiteral("||BOSCH|1|0,00|0,00")}));
    // Row 4 is invoice 100, whose id is 1 and which has a single item. Moving on must replace the
    // three lines shown before.
    w->dbgrd1->setCurrentIndex(w->dbgrd1->model()->index(4, 0));
    QApplication::processEvents();
    EXPECT_EQ(grade(w->dbgrd2), QStringList{QStringLiteral("P300|VELA IGNICAO|BOSCH|9|10,00|90,00")});

    // A period and a supplier taken from the look-up, however it was closed.
    w->chk1->click();
    EXPECT_TRUE(w->MEDDataInicio->isEnabled());
    EXPECT_TRUE(w->MEDDataFim->isEnabled());
    w->MEDDataInicio->setValue(QStringLiteral("01/11/2026"));
    w->MEDDataFim->setValue(QStringLiteral("30/11/2026"));
    bool vista = false;
    // Queued before the click because the click blocks in the look-up's modal loop, and the queued
    // call then runs inside that loop.
    QTimer::singleShot(0, [&vista] {
        auto* l = dynamic_cast<registers::consultas::ui::TfrmConsulta_fornecedor*>(QApplication::activeModalWidget());
        if (!l)
            return;
        // Moves the look-up's cursor to supplier 12 without pressing any choice button. The report
        // window must take the row that is current when the look-up closes.
        vista = l->qryConsulta_Fornecedor.isActive() && l->qryConsulta_Fornecedor.locate(QStringLiteral("codigo"), 12);
        l->close();
    });
    w->btnFornecedor->click();
    QApplication::processEvents();
    // Also proves that the look-up really opened and found the supplier; otherwise the text check
    // below could fail for an unclear reason.
    EXPECT_TRUE(vista);
    EXPECT_EQ(w->dblkcbbFornecedor->currentText(), QStringLiteral("BETA DISTRIBUIDORA"));
    w->btn1->click();
    EXPECT_EQ(grade(w->dbgrd1), (QStringList{QStringLiteral("104|BETA DISTRIBUIDORA|30/11/2026|1234,40|CONFERIDA"),
                                             QStringLiteral("100|BETA DISTRIBUIDORA|01/11/2026|100,10|ENTRADA")}));
    EXPECT_EQ(w->edtTotal->text(), QStringLiteral("R$ 1.334,50"));
    EXPECT_EQ(grade(w->dbgrd2).size(), 3); // left on the first invoice

    // A failed check leaves the list and its total as they were.
    const auto recusa = [&](const char* de, const char* ate, const char* mensagem) {
        // The lambda is called several times, so the expected message is added to the trace to
        // tell the calls apart.
        SCOPED_TRACE(mensagem);
        w->MEDDataInicio->setValue(QString::fromLatin1(de));
        w->MEDDataFim->setValue(QString::fromLatin1(ate));
        w->btn1->click();
        EXPECT_EQ(p.ultimaMensagem(), QString::fromUtf8(mensagem));
        // Two rows and R$ 1.334,50 belong to the last good filter. A check that ran after clearing
        // the list or the sum would show here.
        EXPECT_EQ(grade(w->dbgrd1).size(), 2);
        EXPECT_EQ(w->edtTotal->text(), QStringLiteral("R$ 1.334,50"));
    };
    recusa("10/05/2024", "09/05/2024", "Data inicial não pode ser maior que a data final");
    recusa("  /  /    ", "09/05/2024", "Datas não podem ser vazias.");
    recusa("31/02/2024", "09/05/2024", "O campo Data Inicial: \"31/02/2024\" não é uma data (dia/mês/ano).");

    // Leaving a box that holds no date says so and goes back to it.
    const int antes = static_cast<int>(p.dialogs.calls().size());
    // A good date first: the exit handler must stay silent, so the number of dialogs does not
    // change.
    w->MEDDataInicio->setValue(QStringLiteral("12/05/2024"));
    w->MEDDataInicioExit();
    EXPECT_EQ(p.dialogs.calls().size(), antes);
    // Day 45 fits the mask but not the calendar, so this is refused when the box is left and not
    // while typing.
    w->MEDDataFim->setValue(QStringLiteral("45/05/2024"));
    w->MEDDataFimExit();
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("O campo Data Final: \"45/05/2024\" não é uma data (dia/mês/ano)."));
    EXPECT_EQ(p.dialogs.calls().last().title, QStringLiteral("Alerta"));
    // the same when the focus leaves the box, and it comes back
    QApplication::setActiveWindow(w);
    // There is no month 13, so the text is a date only if read month first, and it must be
    // refused.
    w->MEDDataInicio->setValue(QStringLiteral("12/13/2024"));
    w->MEDDataInicio->setFocus();
    QApplication::processEvents();
    // Counted only after the box has received the focus, so a message caused by entering it would
    // not be mixed with the one for leaving it.
    const int saindo = static_cast<int>(p.dialogs.calls().size());
    w->btn1->setFocus();
    QApplication::processEvents();
    // Exactly one more message: putting the focus back must not set off a second refusal.
    ASSERT_EQ(p.dialogs.calls().size(), saindo + 1);
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("O campo Data Inicial: \"12/13/2024\" não é uma data (dia/mês/ano)."));
    EXPECT_EQ(w->focusWidget(), w->MEDDataInicio);

    // The report: the rows of the last "Filtrar", the texts of the controls as they are now.
    w->MEDDataInicio->setValue(QStringLiteral("01/10/2026"));
    // The dates change without a new "Filtrar". The report head below must show October to
    // December, while its rows stay those of the last filter.
    w->MEDDataFim->setValue(QStringLiteral("31/12/2026"));
    const QString png = p.banco.dir.filePath(QStringLiteral("pagina.png"));
    // Read while the preview is open and checked afterwards, because the busy state is gone again
    // once the click returns.
    bool ocupada = false;
    const QStringList r = previa([w] { w->btn3->click(); }, p.banco.dir.path(), png,
                                 [&] { ocupada = p.ocupado.isBusy() && !w->isEnabled() && !p.principal->isEnabled(); });
    EXPECT_TRUE(ocupada); // the busy window stays up and the other windows disabled while the preview shows
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(contem(r, QStringLiteral("RELAÇÃO DE COMPRAS DO FORNECEDOR BETA DISTRIBUIDORA")));
    EXPECT_TRUE(contem(r, QStringLiteral("Período: 01/10/2026 até 31/12/2026")));
    EXPECT_TRUE(contem(r, QStringLiteral("Empresa:")));
    EXPECT_TRUE(contem(r, QStringLiteral("Data | NF | Fornecedor | Status | Total")));
    EXPECT_TRUE(r.contains(QStringLiteral("30/11/2026 | 104 | BETA DISTRIBUIDORA | CONFERIDA | 1234,40")));
    EXPECT_TRUE(r.contains(QStringLiteral("01/11/2026 | 100 | BETA DISTRIBUIDORA | ENTRADA | 100,10")));
    EXPECT_FALSE(contem(r, QStringLiteral("ALFA PECAS")));
    // The sum of the two printed rows, 1234.40 + 100.10, written here without the currency sign
    // that the total box has.
    EXPECT_TRUE(r.contains(QStringLiteral("Total: | 1.334,50")));
    EXPECT_FALSE(p.ocupado.isBusy());
    EXPECT_TRUE(p.principal->isEnabled());
    EXPECT_TRUE(w->isEnabled());
    // The exported page is read back from the image file, so this checks the orientation as drawn
    // and also that the export wrote a readable picture.
    const QImage pagina(png);
    EXPECT_GT(pagina.width(), pagina.height()); // A4 landscape

    // Delete clears the supplier; the period unticked prints as complete.
    tecla(w->dblkcbbFornecedor, Qt::Key_Delete);
    EXPECT_TRUE(w->dblkcbbFornecedor->keyValue().isNull());
    w->chk1->click();
    EXPECT_FALSE(w->MEDDataInicio->isEnabled());
    const QStringList sem = previa([w] { w->btn3->click(); }, p.banco.dir.path());
    // Matching the title together with the column head that follows it proves that no supplier
    // name stands between them.
    EXPECT_TRUE(contem(sem, QStringLiteral("RELAÇÃO DE COMPRAS DO FORNECEDOR | Data | NF"))) << sem.join(u'\n').toStdString();
    EXPECT_FALSE(contem(sem, QStringLiteral("FORNECEDOR BETA")));
    EXPECT_TRUE(contem(sem, QStringLiteral("Período: COMPLETO")));

    // Shown again: period, supplier and lists reset; the last total stays until the next "Filtrar".
    w->chk1->click();
    // The period was ticked again just before, so the reset on the next showing has something to
    // undo. Hiding first makes the menu click a real second showing.
    w->hide();
    p.principal->click(u"ComprasPorFornecedor2");
    EXPECT_FALSE(w->chk1->isChecked());
    EXPECT_FALSE(w->MEDDataInicio->isEnabled());
    EXPECT_EQ(w->MEDDataInicio->value(), QStringLiteral("  /  /    "));
    EXPECT_EQ(w->MEDDataFim->value(), QStringLiteral("  /  /    "));
    EXPECT_TRUE(grade(w->dbgrd1).isEmpty());
    EXPECT_TRUE(grade(w->dbgrd2).isEmpty());
    EXPECT_EQ(w->edtTotal->text(), QStringLiteral("R$ 1.334,50"));
    w->btn4->click();
    EXPECT_FALSE(w->isVisible());
    // Checked last so that it covers exceptions from each step above; the collected texts are
    // printed on failure.
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// Unlike the supplier window there are no grids here: "Visualizar" checks the period, queries and
// opens the preview in one step. The results are therefore read from the printed lines.
TEST(JanelasComprasNf, PeriodWindowFromTheMenu)
{
    ProgramaCompras p;
    bool mostrada = false;
    p.cena = [&mostrada](QDialog&) { mostrada = true; };
    p.semR3900(true);
    p.principal->click(u"ComprasPorPerodo2");
    EXPECT_FALSE(mostrada);
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Acesso negado para seu usuário!"));
    p.semR3900(false);

    ui::TfrmRel_Compras_Por_Periodo* w = nullptr;
    p.cena = [&](QDialog& j) {
        // Recorded on each showing, so after the window is opened a second time w points to the
        // window that was shown last.
        w = dynamic_cast<ui::TfrmRel_Compras_Por_Periodo*>(&j);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(j.parentWidget(), p.principal.get());
        j.show();
        QApplication::processEvents();
    };
    p.principal->click(u"ComprasPorPerodo2");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relatório de Compras Por Periodo"));
    EXPECT_EQ(w->btn3->text(), QStringLiteral("Visualizar"));
    // Shown: the period ticked with empty dates; the active suppliers by trade name, shown by company name.
    EXPECT_TRUE(w->chk1->isChecked());
    EXPECT_TRUE(w->MEDDataInicio->isEnabled());
    EXPECT_EQ(w->focusWidget(), w->MEDDataInicio);
    EXPECT_EQ(w->MEDDataInicio->value(), QStringLiteral("  /  /    "));
    EXPECT_TRUE(w->dblkcbbFornecedor->keyValue().isNull());
    QStringList nomes;
    for (int i = 0; i < w->dblkcbbFornecedor->count(); ++i)
        if (!w->dblkcbbFornecedor->itemText(i).isEmpty())
            nomes << w->dblkcbbFornecedor->itemText(i);
    // Sorted by trade name, which is not displayed: BETA trades as AGUIA and ALFA as ZULU PECAS,
    // so BETA comes first. Sorting by the displayed name would give the opposite order.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("BETA DISTRIBUIDORA"), QStringLiteral("ALFA PECAS LTDA")}));
    // Enter moves on like Tab.
    QApplication::setActiveWindow(w);
    // The window was made the active one just before, as a focus change reaches the boxes only in
    // an active window.
    w->MEDDataInicio->setFocus();
    QApplication::processEvents();
    tecla(w->MEDDataInicio, Qt::Key_Return);
    EXPECT_EQ(w->focusWidget(), w->MEDDataFim);

    // An empty result means that no preview came up: the period is ticked and both dates are
    // blank, so the check stops before the report.
    EXPECT_TRUE(previa([w] { w->btn3->click(); }, p.banco.dir.path()).isEmpty());
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Datas não podem ser vazias."));
    w->MEDDataInicio->setValue(QStringLiteral("10/05/2024"));
    w->MEDDataFim->setValue(QStringLiteral("09/05/2024"));
    EXPECT_TRUE(previa([w] { w->btn3->click(); }, p.banco.dir.path()).isEmpty());
    EXPECT_EQ(p.ultimaMensagem(), QStringLiteral("Data inicial não pode ser maior que a data final"));

    // Unticked: every invoice, a grey bar per supplier in name order, newest first, the totals.
    w->chk1->click();
    bool ocupada = false;
    const QStringList r = previa([w] { w->btn3->click(); }, p.banco.dir.path(), {},
                                 [&] { ocupada = p.ocupado.isBusy() && !w->isEnabled() && !p.principal->isEnabled(); });
    EXPECT_TRUE(ocupada);
    EXPECT_FALSE(p.ocupado.isBusy());
    EXPECT_TRUE(w->isEnabled());
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(contem(r, QStringLiteral("RELAÇÃO DE COMPRAS POR PERÍODO | PERÍODO: COMPLETO")));
    EXPECT_TRUE(contem(r, QStringLiteral("Fornecedor | Nº OC | DATA EMISSÃO | Dcto | CFOP | Produtos | IPI | Frete | ST | Total")));
    // Collects the printed lines from the first supplier bar onwards, so page head and column
    // titles stay out of the comparison.
    QStringList corpo;
    bool dados = false;
    for (const QString& l : r) {
        // Once set the flag stays set, so the later bars, totals and the closing line are taken
        // too.
        dados = dados || l == u"ALFA PECAS LTDA";
        if (dados)
            corpo << l;
    }
    // Subtotals: 5.00 + 50.00 = 55.00 for ALFA and 1234.40 + 100.10 = 1334.50 for BETA; with 0.20
    // and 20.00 they make the 1409.70 at the end. Invoice 102 has no name line because its
    // supplier is missing and blank texts are dropped. Rows without an order number start with the
    // date.
    EXPECT_EQ(corpo, (QStringList{
                         QStringLiteral("ALFA PECAS LTDA"),
                         QStringLiteral("01/12/2026 | 103 | COMPRA PARA COMERCIALIZACAO | 5,00 | 0,00 | 0,00 | 0,00 | 5,00"),
                         QStringLiteral("03/11/2026 | 101 | COMPRA PARA COMERCIALIZACAO | 50,00 | 0,00 | 0,00 | 0,00 | 50,00"),
                         QStringLiteral("Total Fornecedor: | R$ 55,00"),
                         QStringLiteral("BETA DISTRIBUIDORA"),
                         QStringLiteral("91 | 30/11/2026 | 104 | COMPRA PARA COMERCIALIZACAO | 1.100,00 | 34,40 | 50,00 | 50,00 | 1.234,40"),
                         QStringLiteral("90 | 01/11/2026 | 100 | COMPRA PARA COMERCIALIZACAO | 90,00 | 5,00 | 5,10 | 0,00 | 100,10"),
                         QStringLiteral("Total Fornecedor: | R$ 1.334,50"),
                         QStringLiteral("GAMA IMPORTADORA"),
                         QStringLiteral("15/10/2026 | 105 | BONIFICACAO | 0,20 | 0,00 | 0,00 | 0,00 | 0,20"),
                         QStringLiteral("Total Fornecedor: | R$ 0,20"),
                         QStringLiteral("02/11/2026 | 102 | COMPRA PARA USO E CONSUMO | 20,00 | 0,00 | 0,00 | 0,00 | 20,00"),
                         QStringLiteral("Total Fornecedor: | R$ 20,00"),
                         QStringLiteral("Total Geral: | R$ 1.409,70"),
                     }))
        << r.join(u'\n').toStdString();

    // Ticked with a period and a supplier: that supplier's invoices of the period.
    w->chk1->click();
    w->MEDDataInicio->setValue(QStringLiteral("01/11/2026"));
    w->MEDDataFim->setValue(QStringLiteral("30/11/2026"));
    // Supplier 11 has two invoices, but 103 is dated 1 December and falls outside, so only 101 and
    // its 50,00 may be printed.
    w->dblkcbbFornecedor->setKeyValue(11);
    const QStringList alfa = previa([w] { w->btn3->click(); }, p.banco.dir.path());
    EXPECT_TRUE(contem(alfa, QStringLiteral("DATA DE EMISSÃO DE: 01/11/2026 ATÉ 30/11/2026")));
    EXPECT_TRUE(alfa.contains(QStringLiteral("03/11/2026 | 101 | COMPRA PARA COMERCIALIZACAO | 50,00 | 0,00 | 0,00 | 0,00 | 50,00")));
    EXPECT_FALSE(contem(alfa, QStringLiteral("| 103 |")));
    EXPECT_TRUE(alfa.contains(QStringLiteral("Total Geral: | R$ 50,00")));
    EXPECT_FALSE(p.ocupado.isBusy());

    // A failure is shown as "Erro:" with its text, after the windows were given back.
    p.banco.sql("alter table nf_entrada rename to nf_entrada_fora");
    // The renamed table makes the query fail after the checks have passed. The window must handle
    // that itself, which the empty error list at the end confirms.
    EXPECT_TRUE(previa([w] { w->btn3->click(); }, p.banco.dir.path()).isEmpty());
    // Renamed back at once, before the results are examined, so the steps after this one find the
    // table again.
    p.banco.sql("alter table nf_entrada_fora rename to nf_entrada");
    EXPECT_EQ(p.dialogs.calls().last().kind, DialogKind::Message);
    EXPECT_TRUE(p.ultimaMensagem().startsWith(QStringLiteral("Erro:"))) << p.ultimaMensagem().toStdString();
    // The database's own text has to reach the user, and it names the table that could not be
    // found.
    EXPECT_TRUE(p.ultimaMensagem().contains(QStringLiteral("nf_entrada"))) << p.ultimaMensagem().toStdString();
    EXPECT_FALSE(p.ocupado.isBusy());
    EXPECT_TRUE(p.principal->isEnabled());
    EXPECT_TRUE(w->isEnabled());

    // Shown again: the period ticked and empty, no supplier.
    w->chk1->click();
    // The period was unticked just before, so finding it ticked after the next showing proves the
    // reset and not a leftover state.
    w->hide();
    p.principal->click(u"ComprasPorPerodo2");
    EXPECT_TRUE(w->chk1->isChecked());
    EXPECT_EQ(w->MEDDataFim->value(), QStringLiteral("  /  /    "));
    EXPECT_TRUE(w->dblkcbbFornecedor->keyValue().isNull());
    w->btn4->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}
