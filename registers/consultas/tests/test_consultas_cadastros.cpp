// The look-ups of the registers and the quick registration, offscreen on a real PostgreSQL.
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "registers/consultas/ui/JanelasConsultas.h"
#include "registers/consultas/PesquisaLocal.h"
#include "registers/consultas/ui/TfrmCad_Rapido_Clientes.h"
#include "registers/consultas/ui/TfrmClientes_Contato.h"
#include "registers/consultas/ui/TfrmConsulta_Clientes.h"
#include "registers/consultas/ui/TfrmConsulta_Marcas.h"
#include "registers/consultas/ui/TfrmConsulta_Transportadoras.h"
#include "registers/consultas/ui/TfrmConsulta_Vendedores.h"
#include "registers/consultas/ui/TfrmConsulta_fornecedor.h"
#include "registers/consultas/ui/TfrmFornecedores_Contato.h"
#include "platform/db/MemDataset.h"
#include "shell/Globals.h"
#include "shell/TDMExtra.h"
#include "shell/TDMSeparado.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kiv::registers::consultas;
using namespace kiv::registers::consultas::ui;
using kiv::platform::db::Dataset;
using kiv::platform::ui::BaseWindow;
using kiv::platform::ui::DbGrid;
using kiv::platform::ui::ModalResult;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::ui::CadastroContext;
using kiv::shell::testing::BancoTeste;

// Prints a readable string when an assertion fails. It has to stay in the global namespace, where
// `QString` lives, because googletest finds it by argument-dependent lookup.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A register of another area: it notes the key it was asked to open at and closes at once.
class CadastroFalso : public BaseWindow {
public:
    // The key found at the latest showing; it is overwritten each time.
    QString chave;
    // Counts showings, so a test can prove that the register was not opened.
    int vezes = 0;
    // Optional hook that plays the user's work inside the register, such as moving to another row
    // or adding one.
    std::function<void()> aoMostrar;

protected:
    void onShow() override
    {
        chave = kiv::shell::globals().codigo_localizar;
        // Cleared once read, so that a key from one opening cannot be taken for the key of the
        // next.
        kiv::shell::globals().codigo_localizar.clear();
        ++vezes;
        if (aoMostrar)
            aoMostrar();
        // Comes after the hook, so its changes are done before the window closes; closing by
        // itself lets the call that opened it return without a user.
        postClose();
    }
};

// Gives each test its own database, a logged-in user, a company and the window factories stored by
// class name. `cria` builds a window from its factory, and `contexto` connects it to the fake
// dialogs, the granted rights and the registered windows, which tests change through `direitos`
// and `janelas`.
class Consultas : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<BancoTeste>(QStringLiteral("consultas_cad"));
        sql("insert into usuarios (idusuario, nome) values (1, 'ANA')");
        // The login query is opened again only after the insert, so that user 1 is its current row
        // when the windows ask who is logged in.
        auto& login = geral().qryLogin;
        login.close();
        login.setSql(QString::fromLatin1(kiv::shell::kSelectUsuarios) + QStringLiteral(" where idusuario = 1"));
        login.open();
        // The company's state is SC while the fixed fallback is RS, so a test can tell which of
        // the two sources filled a field.
        sql("insert into empresa (razaosocial, cep, endereco, numero, complemento, bairro, cidade, uf,"
            " id_municipio_ibge) values ('LOJA', '95010000', 'RUA SINIMBU', '100', 'SALA 2', 'CENTRO',"
            " 'CAXIAS DO SUL', 'SC', 4305108)");
        // Errors that reach the handler are collected as text, and tests then check that the list
        // is empty or what it holds.
        kiv::platform::ui::setUnhandledErrorHandler(
            [this](QObject*, const std::exception& e) { erros << QString::fromUtf8(e.what()); });
        // The first callable stores each factory under its class name; the second supplies the
        // context for the windows.
        registraJanelasConsultas(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica) {
                fabricas.insert(classe, std::move(fabrica));
            },
            [this] { return contexto(); });
    }
    void TearDown() override
    {
        // The handler captures this fixture and must be removed before the fixture goes away. The
        // database is dropped last.
        kiv::platform::ui::setUnhandledErrorHandler({});
        janelas.clear();
        banco.reset();
    }

    kiv::shell::Tdmgeral& geral() { return *banco->dm->dmgeral; }
    void sql(const char* text) { banco->sql(text); }
    QString value(const char* text) { return banco->value(text); }

    CadastroContext contexto()
    {
        CadastroContext c{dialogs, geral(), *banco->dm->DMSeparado, *banco->dm->DMExtra, {}, {}, {}};
        // Looks in `direitos` at the moment of the question, so a right added later also counts
        // for a window that already exists. The key joins code and upper-case column: A0100 and
        // acesso give "A0100/ACESSO".
        c.tem_permissao = [this](const QString& codigo, const QString& coluna) {
            return direitos.contains(codigo + QLatin1Char('/') + coluna.toUpper());
        };
        // A class that was not registered gives null, which the look-ups report as a screen that
        // is not available.
        c.janela = [this](const QString& classe) -> QDialog* { return janelas.value(classe, nullptr); };
        return c;
    }
    // Builds the window through its registered factory, as the program would, and returns it as
    // the type the test needs. The class name must be registered, since calling an empty
    // `std::function` throws.
    template <class T>
    std::unique_ptr<T> cria(const char* classe)
    {
        std::unique_ptr<QDialog> w = fabricas.value(QString::fromLatin1(classe))();
        // The factory returns a plain `QDialog`, so the cast checks that the name leads to the
        // expected class. Ownership then passes from the first pointer to the typed one, and the
        // window is deleted once.
        auto* t = dynamic_cast<T*>(w.get());
        EXPECT_NE(t, nullptr) << classe;
        (void)w.release();
        return std::unique_ptr<T>(t);
    }
    // Shows the window and waits for it to become active, because focus and simulated keys depend
    // on the active window.
    static void mostra(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
    }
    // The values of a column over the rows the dataset shows.
    static QStringList coluna(Dataset& ds, const char* nome)
    {
        QStringList out;
        // A closed dataset counts as having no rows, so a test can compare the result without
        // checking first.
        if (!ds.isActive())
            return out;
        const int i = ds.fieldByName(QString::fromLatin1(nome)).index();
        // Reads by row number and leaves the current row alone, which matters because many tests
        // check that row afterwards. Trimming removes the padding of fixed-width columns.
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.displayTextAt(row, i).trimmed();
        return out;
    }
    // Lists the titles of the visible columns in the model's order; hidden ones, such as a key
    // kept for the code, are left out.
    static QStringList titulos(const DbGrid& grid)
    {
        QStringList out;
        for (int i = 0; i < grid.model()->columnCount(); ++i) {
            if (!grid.isColumnHidden(i))
                out << grid.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        return out;
    }

    std::unique_ptr<BancoTeste> banco;
    FakeDialogService dialogs;
    QSet<QString> direitos;   // "A0100/ACESSO"
    // Holds plain pointers and owns nothing: the windows belong to the tests and must live as long
    // as they may be opened.
    QHash<QString, QDialog*> janelas;
    QHash<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    // Texts of the errors that reached the handler; not cleared between the cases of one test.
    QStringList erros;
};

// Customers 1, 2 and 4 are active and 3 is not, so a correct list has three rows. Each one has
// something to be found by: 1 a phone and an RG, 2 a mobile and a CNPJ, 4 a percent sign in the
// name. Seller 7 may register customers and seller 8 may not. The sequence is set to 10, so the
// next stored customer gets 11. One configured column does not exist on purpose.
void clientesBase(BancoTeste& b)
{
    b.sql("insert into vendedores (codigo, nome, ativo, cad_cliente) values (7, 'PEDRO', 'SIM', 'SIM'),"
          " (8, 'PAULO', 'SIM', 'NAO');"
          "insert into clientes (id_cliente, nome, fantasia, telefone1, celular, cpf, cgc, identidade, cidade, cep,"
          " endereco, ativo, vendedor) values"
          " (1, 'ANA SILVA', 'LOJA DA ANA', '51999990000', null, '12345678909', null, '1234567', 'PORTO ALEGRE',"
          "  '90010000', 'RUA A', 'SIM', 7),"
          " (2, 'BRUNO COSTA', null, null, '5133334444', null, '11222333000181', '7654321', 'CANOAS', '92010000',"
          "  'AV B', 'SIM', null),"
          " (3, 'CARLA INATIVA', null, '5100001111', null, '98765432100', null, null, 'CANOAS', null, null, 'NAO',"
          "  null),"
          " (4, 'DANIEL 100%', null, null, null, null, null, null, null, null, null, 'SIM', null);"
          "select setval('clientes_id_cliente_seq', 10);"
          "insert into clientes_valor_credito (id_cliente, limite) values (1, 500);"
          "insert into telas (tabela, campo, campo_exibicao, largura, posicao) values"
          " ('CLIENTES_CONSULTA', 'id_cliente', 'Código', 6, 1), ('CLIENTES_CONSULTA', 'NOME', 'Nome', 40, 2),"
          " ('CLIENTES_CONSULTA', 'nao_existe', 'Fantasma', 5, 3), ('CLIENTES_CONSULTA', 'LIMITE', 'Limite', 10, 4),"
          " ('CLIENTES_CONSULTA', 'vendedor', 'Vendedor', 15, 5)");
}

} // namespace

// Follows one window through its whole use: list and columns, each search field, typing, selecting
// by keyboard, and a second showing.
TEST_F(Consultas, CustomerLookUpListColumnsAndSearch)
{
    clientesBase(*banco);
    direitos << QStringLiteral("A0100/ACESSO");
    auto w = cria<TfrmConsulta_Clientes>("TfrmConsulta_Clientes");
    mostra(w.get());
    auto& q = w->qryConsulta_Clientes;
    // Active customers only, by name; the configured columns in order, an unknown one skipped silently.
    EXPECT_EQ(coluna(q, "id_cliente"), QStringList({"1", "2", "4"}));
    // Five columns are configured and four appear, because `nao_existe` has no field behind it.
    EXPECT_EQ(titulos(*w->dbgrd1), QStringList({"Código", "Nome", "Limite", "Vendedor"}));
    // The column holds the seller's name, although the customer row stores code 7.
    EXPECT_EQ(q.fieldByName(QStringLiteral("vendedor")).asString(), QStringLiteral("PEDRO"));
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_TRUE(w->edtPesquisa->hasFocus());

    struct Caso {
        const char* nome;
        const char* campo;
        const char* texto;
        QStringList ids;
    };
    // The texts are chosen to separate the rules. "3333" under NOME matches no name but is part of
    // customer 2's mobile. "123" is the beginning of customer 1's RG and must still find nothing,
    // since RG is compared whole. A lone "%" would return all rows if it were passed on as a
    // wildcard.
    const Caso casos[] = {
        {"empty text by name: name or phone not null", "NOME", "", {"1", "2", "4"}},
        {"empty text by code: nothing", "CODIGO", "", {}},
        {"name contains", "NOME", "COSTA", {"2"}},
        {"digits by name find the phone", "NOME", "3333", {"2"}},
        {"a wildcard sign is a plain character", "NOME", "100%", {"4"}},
        {"percent alone matches only where it is", "NOME", "%", {"4"}},
        {"code is equal, not contained", "CODIGO", "1", {"1"}},
        {"phone in any of the three", "TELEFONE", "9999", {"1"}},
        {"RG is equal", "RG", "1234567", {"1"}},
        {"RG part is not equal", "RG", "123", {}},
        {"CPF or CNPJ contains", "CPF/CNPJ", "222333", {"2"}},
        {"city contains", "CIDADE", "CANOAS", {"2"}},
        {"trade name", "FANTASIA", "LOJA", {"1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        w->cbbCampo->setCurrentText(QString::fromUtf8(c.campo));
        // `QLineEdit` signals a change only when the text differs. The second case goes from empty
        // to empty, so without this step its search would not run and the rows of the first case
        // would remain.
        w->edtPesquisa->setText(QStringLiteral("#"));
        w->edtPesquisa->setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(coluna(q, "id_cliente"), c.ids);
    }
    // Typed text is upper case.
    w->cbbCampo->setCurrentText(QStringLiteral("NOME"));
    w->edtPesquisa->clear();
    // Real key events are needed here to show that lower-case typing arrives as upper case.
    QTest::keyClicks(w->edtPesquisa, QStringLiteral("ana"));
    EXPECT_EQ(w->edtPesquisa->text(), QStringLiteral("ANA"));
    EXPECT_EQ(coluna(q, "id_cliente"), QStringList({"1"}));

    // Enter goes to the grid, a second Enter selects with OK.
    QTest::keyClick(w->edtPesquisa, Qt::Key_Return);
    EXPECT_TRUE(w->dbgrd1->hasFocus());
    QTest::keyClick(w->dbgrd1, Qt::Key_Return);
    EXPECT_EQ(w->modalResult(), ModalResult::Ok);
    // The row is read after the window has closed, as a caller does.
    EXPECT_EQ(q.fieldByName(QStringLiteral("id_cliente")).asInteger(), 1);

    // Showing again re-reads the list (a customer added elsewhere appears); Esc ends with Cancel.
    sql("insert into clientes (id_cliente, nome, ativo) values (5, 'ALICE', 'SIM')");
    // The same window was closed by the selection above, so this is a new showing and has to run
    // the query again to find customer 5.
    mostra(w.get());
    w->edtPesquisa->setText(QStringLiteral("ALI"));
    EXPECT_EQ(coluna(q, "id_cliente"), QStringList({"5"}));
    // The key goes to the grid, not the search box, so the window itself must handle Esc wherever
    // the focus is.
    QTest::keyClick(w->dbgrd1, Qt::Key_Escape);
    EXPECT_EQ(w->modalResult(), ModalResult::Cancel);
    EXPECT_FALSE(w->isVisible());
}

// Covers the two things the list needs from outside: the user's right and the configured columns.
// The same window serves for both, so a refusal must not prevent a later showing.
TEST_F(Consultas, CustomerLookUpWithoutTheRightOrTheConfiguration)
{
    clientesBase(*banco);
    auto w = cria<TfrmConsulta_Clientes>("TfrmConsulta_Clientes");
    mostra(w.get());
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
    // Lets a close that was posted during the refused showing run before visibility is checked.
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->modalResult(), ModalResult::Cancel);

    // No rows for the key: no column at all.
    sql("delete from telas");
    direitos << QStringLiteral("A0100/ACESSO");
    mostra(w.get());
    EXPECT_TRUE(titulos(*w->dbgrd1).isEmpty());
    // The query does not depend on the column configuration: the three active customers are read
    // although nothing is displayed.
    EXPECT_EQ(w->qryConsulta_Clientes.recordCount(), 3);
}

// Checks both directions of the trip to the register: the key that goes in and the row the look-up
// stands on when the user comes back.
TEST_F(Consultas, CustomerLookUpOpensTheRegisterAtTheCurrentCustomer)
{
    clientesBase(*banco);
    direitos << QStringLiteral("A0100/ACESSO");
    auto w = cria<TfrmConsulta_Clientes>("TfrmConsulta_Clientes");
    mostra(w.get());
    auto& q = w->qryConsulta_Clientes;
    q.locate(QStringLiteral("id_cliente"), 2);

    // No such window in this version: said so, nothing else.
    w->Button1Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Esta tela não está disponível nesta versão do sistema."));

    CadastroFalso cadastro;
    // Registered after the look-up was created; it is still found because windows are searched for
    // at the moment of opening.
    janelas.insert(QStringLiteral("TfrmCad_Clientes"), &cadastro);
    // The shared dataset of the customer register. The test opens it itself, since the fake
    // register only runs the hook.
    auto& clientes = geral().qryClientes;
    clientes.close();
    clientes.setSql(QStringLiteral("select * from clientes order by id_cliente"));
    clientes.open();
    // The user moves to another customer in the register and renames it there.
    cadastro.aoMostrar = [&] {
        // Starting from key 2, the hook leaves the shared dataset on 4. The look-up must end on 4
        // and not on 2, with the new name, which proves that it both read again and moved.
        clientes.locate(QStringLiteral("id_cliente"), 4);
        sql("update clientes set nome = 'DANIEL NOVO' where id_cliente = 4");
    };
    w->Button1Click();
    EXPECT_EQ(cadastro.chave, QStringLiteral("2"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("id_cliente")).asInteger(), 4);
    EXPECT_EQ(q.fieldByName(QStringLiteral("nome")).asString().trimmed(), QStringLiteral("DANIEL NOVO"));
}

// Runs the quick registration from inside the look-up in three ways: refused because of the
// seller, stored, and closed without storing.
TEST_F(Consultas, QuickRegistrationFromTheLookUp)
{
    clientesBase(*banco);
    direitos << QStringLiteral("A0100/ACESSO");
    auto w = cria<TfrmConsulta_Clientes>("TfrmConsulta_Clientes");
    auto rapido = cria<TfrmCad_Rapido_Clientes>("TfrmCad_Rapido_Clientes");
    // The map keeps only the pointer, so `rapido` has to stay alive for both openings below.
    janelas.insert(QStringLiteral("TfrmCad_Rapido_Clientes"), rapido.get());
    mostra(w.get());

    // The seller of the order entry may not register customers.
    auto& vendedores = geral().qryVendedores;
    // The permission comes from the current row of this shared dataset, so moving between sellers
    // 8 and 7 is all that changes the answer.
    vendedores.close();
    vendedores.setSql(QStringLiteral("select * from vendedores order by codigo"));
    vendedores.open();
    vendedores.locate(QStringLiteral("codigo"), 8);
    w->btn1Click();
    EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
    EXPECT_EQ(dialogs.last().title, QStringLiteral("Alerta"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Vendedor sem permissão para cadastro rápido"));
    EXPECT_FALSE(rapido->isVisible());

    // Another seller may: the new customer becomes the look-up's current row.
    vendedores.locate(QStringLiteral("codigo"), 7);
    // `btn1Click` blocks while the quick window is open. The timer must therefore be set before
    // the call; it fires inside that window's event loop and acts as the user.
    QTimer::singleShot(0, rapido.get(), [&] {
        rapido->edtNome->setText(QStringLiteral("ZECA NOVO"));
        rapido->btnSalvarClick();
    });
    w->btn1Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Cliente Cadastrado com Sucesso!"));
    EXPECT_EQ(w->qryConsulta_Clientes.fieldByName(QStringLiteral("nome")).asString().trimmed(),
              QStringLiteral("ZECA NOVO"));
    // The sequence was set to 10, so the first customer stored gets 11.
    EXPECT_EQ(w->qryConsulta_Clientes.fieldByName(QStringLiteral("id_cliente")).asInteger(), 11);
    // The new customer is also the current row of `qryConsultas`, so both datasets have to agree
    // on 11.
    EXPECT_EQ(banco->dm->DMExtra->qryConsultas.fieldByName(QStringLiteral("id_cliente")).asInteger(), 11);

    // Closed without storing: nothing is looked for.
    QTimer::singleShot(0, rapido.get(), [&] { rapido->btnFecharClick(); });
    // The previous opening stored customer 11, so the null id below also shows that the old result
    // does not survive a new showing.
    w->btn1Click();
    EXPECT_TRUE(rapido->idClienteNovo().isNull());
    // The list stands on its first row and not on the customer stored before.
    EXPECT_EQ(w->qryConsulta_Clientes.recNo(), 1);
}

namespace {

// Adds postal code and municipality data and opens the quick registration, so that tests start
// with the window already visible and empty.
class CadastroRapido : public Consultas {
protected:
    void SetUp() override
    {
        // Must run first: it creates the database and the factories that the next lines use.
        Consultas::SetUp();
        // The postal code is stored with punctuation while the tests enter digits alone, so the
        // search has to match the two forms. The municipality is reached through its state's row.
        sql("insert into cep (cep, endereco, bairro, cidade, uf) values"
            " ('90.010-000', 'RUA DOS ANDRADAS', 'CENTRO HISTORICO', 'PORTO ALEGRE', 'RS');"
            "insert into uf_ibge (id_uf_ibge, uf, sigla, codigo) values (1, 'RIO GRANDE DO SUL', 'RS', '43');"
            "insert into municipio_ibge (id_uf_ibge, municipio, codigo) values (1, 'PORTO ALEGRE', '4314902')");
        w = cria<TfrmCad_Rapido_Clientes>("TfrmCad_Rapido_Clientes");
        // Replaces the clock, so the stored registration date can be compared with a fixed value.
        w->agora = [] { return QDateTime(QDate(2026, 12, 20), QTime(14, 30)); };
        mostra(w.get());
    }
    void TearDown() override
    {
        // The window works on the database, so it must be destroyed before the base class drops
        // it.
        w.reset();
        Consultas::TearDown();
    }
    // Reads one column of a stored customer as text, whatever its type, without padding; a null
    // column compares as an empty string. The column name goes directly into the statement, so it
    // must be a literal from the tests.
    QString cliente(const char* coluna, int id)
    {
        return value(QStringLiteral("select trim(%1::text) from clientes where id_cliente = %2")
                         .arg(QLatin1String(coluna))
                         .arg(id)
                         .toUtf8()
                         .constData());
    }
    // Stores one customer through a fresh showing. `SetUp` leaves the window open and `show` does
    // nothing on a visible window, so it has to be closed first to start with empty fields.
    void grava(const QString& nome, const QString& documento = {})
    {
        w->close();
        mostra(w.get());
        w->edtNome->setText(nome);
        w->edtCpf_Cnpj->setText(documento);
        w->btnSalvarClick();
    }

    std::unique_ptr<TfrmCad_Rapido_Clientes> w;
};

} // namespace

// With only a name typed, the rest must come from the company's address, from fixed defaults or
// from zeros, and the related tables must be filled too.
TEST_F(CadastroRapido, OnlyTheNameTakesTheCompanyAndTheDefaults)
{
    EXPECT_EQ(w->cbbUF->currentText(), QStringLiteral("SC"));
    grava(QStringLiteral("maria"));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Cliente Cadastrado com Sucesso!"));
    EXPECT_FALSE(w->isVisible());
    const int id = w->idClienteNovo().toInt();
    // The checks below all select by this id, so the test stops here if nothing was stored.
    ASSERT_GT(id, 0);
    // The address values repeat the company row of the base fixture. Phone and CPF become eleven
    // zeros, and the registration date comes from the replaced clock.
    const std::pair<const char*, const char*> esperado[] = {
        {"nome", "MARIA"}, {"ativo", "SIM"}, {"preco_padrao", "VAREJO"}, {"mva", "NAO"}, {"tipo_cliente", "FISICA"},
        {"dest_desc_nfe", "NAO"}, {"subs_tributario", "NAO"}, {"consumidor_final", "SIM"},
        {"indicador_ie", "NÃO CONTRIBUINTE"}, {"inscricao", "ISENTO"}, {"optante_simples", "SIM"},
        {"mala_direta", "NAO"}, {"uf", "SC"}, {"telefone1", "00000000000"}, {"cep", "95010000"},
        {"endereco", "RUA SINIMBU"}, {"numero", "100"}, {"complemento", "SALA 2"}, {"bairro", "CENTRO"},
        {"cidade", "CAXIAS DO SUL"}, {"codigo_municipio_ibge", "4305108"}, {"cpf", "00000000000"},
        {"data_cadastro", "2026-12-20"}};
    for (const auto& [col, val] : esperado) {
        SCOPED_TRACE(col);
        EXPECT_EQ(cliente(col, id), QString::fromUtf8(val));
    }
    // A missing document is stored as zeros in `cpf` alone; `cgc` remains without a value.
    EXPECT_EQ(cliente("cgc", id), QString());
    // Each related table must have exactly one row: none would mean a step was skipped, two that
    // it ran twice.
    for (const char* t : {"clientes_cobranca", "clientes_contatos", "clientes_credito", "clientes_entrega",
                          "clientes_valor_credito"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where id_cliente = %2").arg(QLatin1String(t)).arg(id)
                            .toUtf8()
                            .constData()),
                  QStringLiteral("1"));
    }
    // Joining with `||` gives null as soon as one part is null, so this single comparison also
    // proves that each of the six columns was filled.
    EXPECT_EQ(value(QStringLiteral("select endereco || '/' || numero || '/' || complemento || '/' || cep || '/' || uf"
                                   " || '/' || codigo_municipio_ibge from clientes_entrega where id_cliente = %1")
                        .arg(id)
                        .toUtf8()
                        .constData()),
              QStringLiteral("RUA SINIMBU/100/SALA 2/95010000/SC/4305108"));
    EXPECT_EQ(value(QStringLiteral("select limite || '/' || num_max_dias from clientes_valor_credito where id_cliente = %1")
                        .arg(id)
                        .toUtf8()
                        .constData()),
              QStringLiteral("0.00/0"));

    // The all-zero document is "none": a second one is stored as well; the name is never checked.
    grava(QStringLiteral("MARIA"));
    EXPECT_EQ(value("select count(*) from clientes where nome = 'MARIA'"), QStringLiteral("2"));
}

// With no company to copy from, the registration must fall back on fixed values and still store a
// complete address.
TEST_F(CadastroRapido, WithoutAnyCompanyAddressTheFixedValues)
{
    sql("delete from empresa");
    // Deleting the row is not enough: an open dataset keeps the rows it has read, so it must be
    // closed for the change to be noticed.
    geral().qryEmpresa.close();
    grava(QStringLiteral("JOAO"));
    const int id = w->idClienteNovo().toInt();
    EXPECT_EQ(cliente("uf", id), QStringLiteral("RS"));
    EXPECT_EQ(cliente("cep", id), QStringLiteral("00000000"));
    EXPECT_EQ(cliente("endereco", id), QStringLiteral("SEM ENDEREÇO"));
    EXPECT_EQ(cliente("numero", id), QStringLiteral("000"));
}

// Storing a customer writes to six tables, and a failure in one of them must undo all of them.
TEST_F(CadastroRapido, AFailingSatelliteLeavesNothing)
{
    // The constraint rejects only the city typed below and sits on the delivery table, so the
    // failure comes from a related row and not from the customer itself.
    sql("alter table clientes_entrega add constraint sem_falha check (cidade <> 'FALHA')");
    w->edtNome->setText(QStringLiteral("FULANO"));
    w->edtCidade->setText(QStringLiteral("FALHA"));
    // The method is called directly and not through a button, so the exception reaches the test
    // instead of the error handler.
    EXPECT_ANY_THROW(w->btnSalvarClick());
    for (const char* t : {"clientes", "clientes_cobranca", "clientes_contatos", "clientes_credito",
                          "clientes_entrega", "clientes_valor_credito"}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(QLatin1String(t)).toUtf8().constData()),
                  QStringLiteral("0"));
    }
    EXPECT_TRUE(w->idClienteNovo().isNull());
    // The transaction has to be ended as well; left open, it would catch whatever the shared
    // connection did next.
    EXPECT_FALSE(geral().UniConnection1.inTransaction());
}

// Goes through the checks made before storing, in one table: duplicates, check digits, the
// document that means none, and the length of the phone.
TEST_F(CadastroRapido, DocumentsDuplicatesAndPhone)
{
    // One active and one inactive customer for each kind of document, because the message differs
    // between the two.
    sql("insert into clientes (nome, cpf, ativo) values ('ATIVO', '52998224725', 'SIM'), ('INATIVO', '11144477735', 'NAO');"
        "insert into clientes (nome, cgc, ativo) values ('BANCO', '00000000000191', 'SIM'),"
        " ('FABRICA', '11222333000181', 'NAO')");
    struct Caso {
        const char* nome;
        const char* documento;
        const char* telefone;
        const char* mensagem;   // "" when stored
        const char* coluna;     // where the document goes when stored
    };
    // The length decides the kind of document: eleven characters are judged as a CPF, and twelve
    // already count as a faulty CNPJ. Fourteen zeros mean no document and go to `cgc` unchecked,
    // while a number that only begins with zeros is compared like the others.
    const Caso casos[] = {
        {"CPF in use", "52998224725", "", "CPF já cadastrado", ""},
        {"CPF of an inactive customer", "11144477735", "", "CPF já cadastrado, porém está nos INATIVOS", ""},
        {"a real CNPJ beginning with zeros is checked", "00000000000191", "", "CNPJ já cadastrado", ""},
        {"CNPJ of an inactive customer", "11222333000181", "", "CNPJ já cadastrado, porém está nos INATIVOS", ""},
        {"invalid CPF", "12345678900", "", "Número do CPF inválido", ""},
        {"twelve characters are an invalid CNPJ", "123456789012", "", "Número do CNPJ inválido", ""},
        {"fourteen zeros are stored unchecked", "00000000000000", "", "", "cgc"},
        {"a valid CNPJ goes to cgc", "11444777000161", "", "", "cgc"},
        {"a valid CPF goes to cpf", "39053344705", "", "", "cpf"},
        {"seven phone digits", "", "5133332", "Telefone inválido", ""},
        {"eight phone digits", "", "51333322", "", "cpf"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied for each case, so that `last()` cannot return a message from the one before.
        dialogs.clear();
        // After a stored case the window is closed and this opens it with new fields; after a
        // refused one it is still visible, and the three fields are simply overwritten.
        mostra(w.get());
        w->edtNome->setText(QStringLiteral("TESTE"));
        w->edtCpf_Cnpj->setText(QString::fromUtf8(c.documento));
        w->medtTelefone->setValue(QString::fromUtf8(c.telefone));
        w->btnSalvarClick();
        // `last()` needs at least one call, so the case ends here if no dialog appeared.
        ASSERT_FALSE(dialogs.calls().isEmpty());
        if (*c.mensagem) {
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.mensagem));
            EXPECT_TRUE(w->isVisible());
            // The case with seven phone digits comes right after a stored one, so a null id there
            // also shows that the earlier id was cleared.
            EXPECT_TRUE(w->idClienteNovo().isNull());
            continue;
        }
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Cliente Cadastrado com Sucesso!"));
        const int id = w->idClienteNovo().toInt();
        // An empty document is stored as eleven zeros, which is why the last case looks in `cpf`.
        const QString doc = *c.documento ? QString::fromUtf8(c.documento) : QStringLiteral("00000000000");
        EXPECT_EQ(cliente(c.coluna, id), doc);
        if (*c.telefone) {
            EXPECT_EQ(cliente("telefone1", id), QString::fromUtf8(c.telefone));
        }
    }
    // The duplicate alerts come in the alert box.
    EXPECT_EQ(value("select count(*) from clientes where nome = 'TESTE'"), QStringLiteral("4"));
}

// Exercises the fields one by one: the document handed in, what leaving a field does to its
// content, and which address wins when the record is stored.
TEST_F(CadastroRapido, FieldsAndTheirLookUps)
{
    // A document handed in by the caller is shown; everything else opens empty.
    w->close();
    // Has to be given before the window is shown, since showing it sets up the fields.
    w->informaDocumento(QStringLiteral("39053344705"));
    mostra(w.get());
    EXPECT_EQ(w->edtCpf_Cnpj->text(), QStringLiteral("39053344705"));
    EXPECT_TRUE(w->edtNome->text().isEmpty());

    // CEP left empty becomes zeros; an invalid one is refused; a known one fills the address.
    w->medtCepExit();
    EXPECT_EQ(w->medtCep->value(), QStringLiteral("00000000"));
    w->medtCep->setValue(QStringLiteral("1234"));
    // Called directly in place of moving the focus, so the check runs at a known moment.
    w->medtCepExit();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Campo CEP inválido"));
    // These eight digits must find the row that was stored with a dot and a dash.
    w->medtCep->setValue(QStringLiteral("90010000"));
    w->medtCepExit();
    EXPECT_EQ(w->edtEndereco->text(), QStringLiteral("RUA DOS ANDRADAS"));
    EXPECT_EQ(w->edtBairro->text(), QStringLiteral("CENTRO HISTORICO"));
    EXPECT_EQ(w->edtCidade->text(), QStringLiteral("PORTO ALEGRE"));
    // The state began as the company's SC, so RS here comes from the postal code.
    EXPECT_EQ(w->cbbUF->currentText(), QStringLiteral("RS"));
    w->medtTelefoneExit();
    EXPECT_EQ(w->medtTelefone->value(), QStringLiteral("00000000000"));

    // A number left empty takes the company's number and complement over the typed one.
    w->edtNome->setText(QStringLiteral("CLIENTE CEP"));
    w->edtComplemento->setText(QStringLiteral("FUNDOS"));
    // Typed with key events because the test expects the note in upper case, as it would come from
    // the keyboard.
    QTest::keyClicks(w->mmoObservacao, QStringLiteral("ligar antes"));
    w->btnSalvarClick();
    const int id = w->idClienteNovo().toInt();
    ASSERT_GT(id, 0);
    // The company's number is used although the street came from the postal code, and its
    // complement replaces the one typed above.
    EXPECT_EQ(cliente("numero", id), QStringLiteral("100"));
    EXPECT_EQ(cliente("complemento", id), QStringLiteral("SALA 2"));
    EXPECT_EQ(cliente("cep", id), QStringLiteral("90010000"));
    // The municipality code follows the customer's city; the company's own code would be 4305108.
    EXPECT_EQ(cliente("codigo_municipio_ibge", id), QStringLiteral("4314902"));
    EXPECT_EQ(cliente("observacao", id), QStringLiteral("LIGAR ANTES"));

    // The name is required.
    mostra(w.get());
    // The new showing has emptied the name, so saving must be refused and the window must stay
    // open.
    w->btnSalvarClick();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Nome é obrigatório"));
    EXPECT_TRUE(w->isVisible());
}

// Separates "no document given" from a real one. Punctuation does not count and an empty string
// means none, but one other digit or letter makes it a document to be checked.
TEST(DocumentoAusente, OnlyZerosMeanNone)
{
    EXPECT_TRUE(documentoAusente(QString()));
    EXPECT_TRUE(documentoAusente(QStringLiteral("00000000000")));
    EXPECT_TRUE(documentoAusente(QStringLiteral("00.000.000/0000-00")));
    EXPECT_FALSE(documentoAusente(QStringLiteral("00000000000191")));
    EXPECT_FALSE(documentoAusente(QStringLiteral("000000000X")));
}

// ---- the look-ups of sellers, representatives, carriers, suppliers, brands and banks

namespace {

// Loads the registers behind the other look-ups with a few rows each, mixing active and inactive
// ones so that a list showing too much is noticed.
class Familia : public Consultas {
protected:
    void SetUp() override
    {
        Consultas::SetUp();
        // Seller 1 has a user and a commission table and the others have neither, so joins that
        // dropped them would shorten the list. `telas` has rows for sellers, representatives,
        // carriers and suppliers; brands and banks get none.
        sql("insert into usuarios (idusuario, nome) values (2, 'JOSE');"
            "insert into comissao_prod (id_comissao_prod, descricao) values (1, 'PADRAO');"
            "insert into vendedores (codigo, nome, nome_de_usuario, tabela_comissao, ativo) values"
            " (1, 'CARLOS', 2, 1, 'SIM'), (2, 'MARIA', null, null, 'SIM'), (3, 'MARCOS', null, null, 'NAO'),"
            " (4, 'BEATRIZ', null, null, 'SIM');"
            "insert into representacoes (codigo, razao_social, ativo) values (1, 'REPRES SUL', 'SIM'),"
            " (2, 'REPRES NORTE', 'SIM'), (3, 'ANTIGA', 'NAO');"
            "insert into transportadoras (codigo, razao_social, cidade, ativo) values (1, 'RAPIDO SUL', 'CANOAS', 'SIM'),"
            " (2, 'LENTO NORTE', 'MANAUS', 'NAO'), (3, 'EXPRESSO SUL', 'PELOTAS', 'SIM');"
            "insert into fornecedores (codigo, razao_social, fantasia, ativo, observacao) values"
            " (1, 'ACME LTDA', 'ACME', 'SIM', 'X'), (2, 'BETA SA', 'SUPER BETA', 'SIM', null),"
            " (3, 'GAMA ME', 'GAMA', 'NAO', null);"
            "insert into marca (codigo, marca, ativo) values (1, 'TRAMONTINA', 'SIM'), (2, 'VONDER', 'SIM'),"
            " (3, 'VELHA', 'NAO');"
            "insert into bancos (codigo, banco, nome_agencia) values (1, 'BANRISUL', 'CENTRO'), (2, 'SICREDI', 'SUL');"
            "insert into telas (tabela, campo, campo_exibicao, posicao) values"
            " ('VENDEDORES', 'NOME', 'Vendedor', 1), ('VENDEDORES', 'usuario', 'Usuário', 2),"
            " ('REPRESENTACOES', 'RAZAO_SOCIAL', 'Razão', 1), ('REPRESENTACOES', 'CIDADE', 'Cidade', 2),"
            " ('TRANSPORTADORAS', 'razao_social', 'Razão Social', 1), ('TRANSPORTADORAS', 'cidade', 'Cidade', 2),"
            " ('FORNECEDORES', 'razao_social', 'Razão Social', 1), ('FORNECEDORES', 'fantasia', 'Fantasia', 2)");
    }
};

// One look-up described as data, so that a single loop can drive windows with different buttons,
// fields and rights. An empty string means that the window lacks the item.
struct CasoFamilia {
    const char* classe;
    const char* direito;       // checked on showing; "" when none
    const char* campo;         // item of "Campo"; "" when the window has no field list
    const char* texto;         // "" with no search box
    const char* coluna;        // the searched column, as listed
    QStringList lista;         // the rows shown after the search
    // Empty for the window without such a button; the loop then closes it with Enter in the grid.
    const char* selecionar;    // the button that selects
    const char* leitura;       // what the caller reads afterwards
    const char* lido;          // its value with the first listed row current
    QStringList titulos;       // the grid's titles
};

} // namespace

// Takes each window through the same path: refused without its right, shown, searched, closed, and
// then read as the caller reads it.
TEST_F(Familia, EachLookUpsRightSearchAndWhatTheCallerReads)
{
    // "AR" would also match seller 3, who must stay out because he is inactive. The
    // representatives show raw column names although `telas` has titles for them, and the titles
    // of brands and banks come without any row there.
    const CasoFamilia casos[] = {
        {"TfrmConsulta_Vendedores", "A0400", "NOME", "AR", "nome", {"CARLOS", "MARIA"}, "btn2", "codigo", "1",
         {"Vendedor", "Usuário"}},
        {"TfrmConsulta_Representantes", "A0200", "RAZAO_SOCIAL", "SUL", "razao_social", {"REPRES SUL"},
         "btnSelecionar", "codigo", "1", {"razao_social", "cidade"}},
        {"TfrmConsulta_Transportadoras", "A0600", "RAZAO_SOCIAL", "SUL", "razao_social", {"RAPIDO SUL", "EXPRESSO SUL"},
         "btnSelecionar", "codigo", "1", {"Razão Social", "Cidade"}},
        {"TfrmConsulta_fornecedor", "", "FANTASIA", "BETA", "razao_social", {"BETA SA"}, "btnSelecionar", "codigo",
         "2", {"Razão Social", "Fantasia"}},
        {"TfrmConsulta_Marcas", "", "", "ON", "marca", {"TRAMONTINA", "VONDER"}, "", "codigo", "1", {"Marca"}},
        {"TfrmConsulta_Banco", "", "", "", "banco", {"BANRISUL", "SICREDI"}, "btnSelecionar", "banco", "BANRISUL",
         {"Banco", "Nome Agencia", "Contato", "Código", "Agência", "Conta"}},
    };
    for (const CasoFamilia& c : casos) {
        SCOPED_TRACE(c.classe);
        direitos.clear();
        dialogs.clear();
        // The checks below want no dialog and no error for this window, so what the previous one
        // left must go.
        erros.clear();
        // Built as the common base class, because the loop uses only what the look-ups share.
        auto w = cria<JanelaConsulta>(c.classe);
        Dataset& ds = *w->dsConsulta->dataset();
        // Windows with a right are first shown without it and must close after exactly one
        // message; then the right is granted and the same window is shown again.
        if (*c.direito) {
            mostra(w.get());
            EXPECT_EQ(dialogs.texts(), QStringList({"Acesso negado para seu usuário!"}));
            QApplication::processEvents();
            EXPECT_FALSE(w->isVisible());
            dialogs.clear();
            direitos << QString::fromLatin1(c.direito) + QStringLiteral("/ACESSO");
        }
        mostra(w.get());
        EXPECT_TRUE(dialogs.calls().isEmpty());
        EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char(';')).toStdString();
        EXPECT_EQ(titulos(*w->dbgrd1), c.titulos);
        // A window without a field list or a search box must leave the pointer null, and the steps
        // below depend on that.
        EXPECT_EQ(w->cbbCampo != nullptr, *c.campo != 0);
        EXPECT_EQ(w->edtPesquisa != nullptr, *c.texto != 0);
        if (w->cbbCampo)
            w->cbbCampo->setCurrentText(QString::fromLatin1(c.campo));
        // Typed in lower case on purpose, so the search works only if the box turns the letters
        // into upper case.
        if (w->edtPesquisa)
            QTest::keyClicks(w->edtPesquisa, QString::fromUtf8(c.texto).toLower());
        EXPECT_EQ(coluna(ds, c.coluna), c.lista);
        // The expected value belongs to the first listed row, so the test does not depend on where
        // the search left the cursor.
        ds.first();
        if (*c.selecionar) {
            auto* b = w->findChild<QPushButton*>(QString::fromLatin1(c.selecionar));
            ASSERT_NE(b, nullptr);
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(w->modalResult(), ModalResult::Ok);
        } else {
            QTest::keyClick(w->dbgrd1, Qt::Key_Return);
            // Closing this way ends with Cancel, yet the row is still there to be read below.
            EXPECT_EQ(w->modalResult(), ModalResult::Cancel);
        }
        EXPECT_FALSE(w->isVisible());
        // Read after the window has closed: the dataset must remain open and on the same row.
        EXPECT_EQ(ds.fieldByName(QString::fromLatin1(c.leitura)).asString().trimmed(), QString::fromUtf8(c.lido));
    }
}

// The look-ups differ in what closing leaves behind. Sellers empty their list unless one was
// selected, while representatives and suppliers keep the current row even with Cancel.
TEST_F(Familia, ClosingWithoutChoosingAndEnterInTheGrid)
{
    direitos << QStringLiteral("A0400/ACESSO") << QStringLiteral("A0200/ACESSO");
    // Sellers: Cancelar or Esc leave a null code.
    auto vend = cria<TfrmConsulta_Vendedores>("TfrmConsulta_Vendedores");
    // Round 0 uses the button and round 1 the Esc key; both must have the same effect.
    for (int modo = 0; modo < 2; ++modo) {
        SCOPED_TRACE(modo);
        mostra(vend.get());
        // In the second round this also proves that showing reads the list again, since the first
        // round left it empty.
        ASSERT_FALSE(vend->qryConsulta_Vendedores.isEmpty());
        if (modo == 0)
            QTest::mouseClick(vend->btn3, Qt::LeftButton);
        else
            QTest::keyClick(vend->edtPesquisa, Qt::Key_Escape);
        EXPECT_EQ(vend->modalResult(), ModalResult::Cancel);
        EXPECT_TRUE(vend->qryConsulta_Vendedores.fieldByName(QStringLiteral("codigo")).isNull());
    }
    // Enter in the grid is "Selecionar".
    mostra(vend.get());
    // By name the active sellers are 4, 1 and 2, so the last row is code 2.
    vend->qryConsulta_Vendedores.last();
    QTest::keyClick(vend->dbgrd1, Qt::Key_Return);
    EXPECT_EQ(vend->modalResult(), ModalResult::Ok);
    EXPECT_EQ(vend->qryConsulta_Vendedores.fieldByName(QStringLiteral("codigo")).asInteger(), 2);

    // Representatives: Enter in the grid closes with Cancel and the row stays for the callers.
    auto rep = cria<JanelaConsulta>("TfrmConsulta_Representantes");
    mostra(rep.get());
    // By name NORTE comes before SUL, so the last row is code 1.
    rep->dsConsulta->dataset()->last();
    QTest::keyClick(rep->dbgrd1, Qt::Key_Return);
    EXPECT_EQ(rep->modalResult(), ModalResult::Cancel);
    EXPECT_EQ(rep->dsConsulta->dataset()->fieldByName(QStringLiteral("codigo")).asInteger(), 1);
    // Read once: a representative added later is not in the list.
    sql("insert into representacoes (codigo, razao_social, ativo) values (9, 'NOVA', 'SIM')");
    mostra(rep.get());
    // There are still two active representatives, although the table now has a third.
    EXPECT_EQ(rep->dsConsulta->dataset()->recordCount(), 2);

    // Suppliers: Enter in the search box closes at once with the current row.
    auto forn = cria<TfrmConsulta_fornecedor>("TfrmConsulta_fornecedor");
    mostra(forn.get());
    // Supplier 3 is inactive, so the last row is code 2.
    forn->qryConsulta_Fornecedor.last();
    QTest::keyClick(forn->edtPesquisa, Qt::Key_Return);
    EXPECT_FALSE(forn->isVisible());
    EXPECT_EQ(forn->modalResult(), ModalResult::Cancel);
    EXPECT_EQ(forn->qryConsulta_Fornecedor.fieldByName(QStringLiteral("codigo")).asInteger(), 2);
    // Columns it does not declare are not in its dataset.
    EXPECT_EQ(forn->qryConsulta_Fornecedor.findField(QStringLiteral("cod_ant")), nullptr);
    // The other half of the check: a column that the query does name is there, even though the
    // grid has no title configured for it.
    EXPECT_NE(forn->qryConsulta_Fornecedor.findField(QStringLiteral("observacao")), nullptr);

    // Esc closes the other look-ups with Cancel.
    direitos << QStringLiteral("A0600/ACESSO");
    // Representatives were granted their right at the start of the test, and brands need none.
    for (const char* classe : {"TfrmConsulta_Representantes", "TfrmConsulta_Transportadoras", "TfrmConsulta_Marcas"}) {
        SCOPED_TRACE(classe);
        auto w = cria<JanelaConsulta>(classe);
        mostra(w.get());
        ASSERT_TRUE(w->isVisible());
        QTest::keyClick(w->edtPesquisa, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->modalResult(), ModalResult::Cancel);
    }
}

// Opens the registers from four look-ups and checks the key passed, the place where the right is
// asked for, and how each list reacts to changes made there.
TEST_F(Familia, AccessToTheRegisters)
{
    // One fake stands in for all four registers, so `vezes` counts the openings together.
    CadastroFalso cadastro;
    for (const char* classe : {"TfrmCad_Vendedores", "TfrmCad_Fornecedores", "TfrmCad_Marca", "TfrmCad_Transportadoras"})
        janelas.insert(QString::fromLatin1(classe), &cadastro);
    direitos << QStringLiteral("A0400/ACESSO") << QStringLiteral("A0600/ACESSO");

    // Sellers: the current code goes to the register.
    auto vend = cria<TfrmConsulta_Vendedores>("TfrmConsulta_Vendedores");
    mostra(vend.get());
    vend->qryConsulta_Vendedores.locate(QStringLiteral("codigo"), 4);
    vend->Button1Click();
    EXPECT_EQ(cadastro.chave, QStringLiteral("4"));
    EXPECT_EQ(vend->qryConsulta_Vendedores.fieldByName(QStringLiteral("codigo")).asInteger(), 4);

    // Suppliers check their right only here.
    auto forn = cria<TfrmConsulta_fornecedor>("TfrmConsulta_fornecedor");
    mostra(forn.get());
    // No right for suppliers has been granted yet, and showing the list must not complain about
    // it.
    EXPECT_TRUE(dialogs.calls().isEmpty());
    forn->Button1Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
    QApplication::processEvents();
    EXPECT_FALSE(forn->isVisible());
    // Still the one opening made by the sellers: the refusal came before the register was shown.
    EXPECT_EQ(cadastro.vezes, 1);
    direitos << QStringLiteral("A0300/ACESSO");
    // The refusal closed the window, so it has to be shown again before the second attempt.
    mostra(forn.get());
    forn->qryConsulta_Fornecedor.last();
    forn->Button1Click();
    EXPECT_EQ(cadastro.chave, QStringLiteral("2"));

    // Carriers re-read and move to the carrier current in the shared dataset.
    auto transp = cria<TfrmConsulta_Transportadoras>("TfrmConsulta_Transportadoras");
    mostra(transp.get());
    auto& shared = geral().qryTransportadoras;
    // Adds carrier 7 and leaves the shared dataset on it. The look-up can only end there if it
    // reads the table again and then follows that row.
    cadastro.aoMostrar = [&] {
        sql("insert into transportadoras (codigo, razao_social, ativo) values (7, 'NOVA SUL', 'SIM')");
        shared.close();
        shared.setSql(QStringLiteral("select * from transportadoras order by codigo"));
        shared.open();
        shared.locate(QStringLiteral("codigo"), 7);
    };
    transp->Button1Click();
    EXPECT_EQ(transp->qryConsulta_Transportadoras.fieldByName(QStringLiteral("razao_social")).asString().trimmed(),
              QStringLiteral("NOVA SUL"));

    // Brands: a brand added there is not in the list until the program starts again.
    cadastro.aoMostrar = [&] { sql("insert into marca (codigo, marca, ativo) values (9, 'NOVA', 'SIM')"); };
    auto marcas = cria<TfrmConsulta_Marcas>("TfrmConsulta_Marcas");
    mostra(marcas.get());
    marcas->Button1Click();
    // Brand 9 is in the table by now, but the dataset in memory does not know it, so the lookup
    // returns an empty `QVariant`.
    EXPECT_EQ(marcas->qryMarcas.lookup(QStringLiteral("codigo"), 9, QStringLiteral("marca")), QVariant());
    // Emptying the search shows every brand again.
    marcas->edtPesquisa->setText(QStringLiteral("TRAM"));
    // Only brand 1 contains the text; the two active brands return when the search is emptied.
    EXPECT_EQ(marcas->qryMarcas.recordCount(), 1);
    marcas->edtPesquisa->clear();
    EXPECT_EQ(marcas->qryMarcas.recordCount(), 2);
}

// Column names from `telas` become part of the carriers' query, so the window must drop any name
// that is not a real column before it builds the statement.
TEST_F(Familia, CarrierColumnsAreCheckedBeforeTheyReachTheStatement)
{
    // The rows are inserted out of order: the grid has to follow `posicao`, which puts the company
    // name before the city.
    sql("delete from telas where tabela = 'TRANSPORTADORAS';"
        "insert into telas (tabela, campo, campo_exibicao, posicao, mascara) values"
        " ('TRANSPORTADORAS', 'cidade', 'Cidade', 2, null),"
        " ('TRANSPORTADORAS', 'cidade; drop table marca', 'Sujo', 3, null),"
        " ('TRANSPORTADORAS', 'RAZAO_SOCIAL', 'Razão', 1, null),"
        " ('TRANSPORTADORAS', 'nao_existe', 'Fantasma', 4, null)");
    direitos << QStringLiteral("A0600/ACESSO");
    auto w = cria<TfrmConsulta_Transportadoras>("TfrmConsulta_Transportadoras");
    mostra(w.get());
    EXPECT_TRUE(erros.isEmpty());
    // Refused names are kept in the order of `posicao`, 3 and then 4, and raise no error.
    EXPECT_EQ(w->colunasRecusadas,
              QStringList({"cidade; drop table marca", "nao_existe"}));
    // `codigo` is read even though it is not configured, because callers need it; the titles below
    // show that it stays hidden.
    EXPECT_EQ(w->qryConsulta_Transportadoras.fieldNames(), QStringList({"codigo", "razao_social", "cidade"}));
    EXPECT_EQ(titulos(*w->dbgrd1), QStringList({"Razão", "Cidade"}));
    // The brands loaded by the fixture are all there, so the text after the semicolon was not
    // executed.
    EXPECT_EQ(value("select count(*) from marca"), QStringLiteral("3"));
    // All carriers, active or not.
    EXPECT_EQ(w->qryConsulta_Transportadoras.recordCount(), 3);

    // Without any row the list still opens, with the code alone (hidden).
    sql("delete from telas");
    // A new window is created, so its statement is built from the emptied configuration.
    auto vazia = cria<TfrmConsulta_Transportadoras>("TfrmConsulta_Transportadoras");
    mostra(vazia.get());
    EXPECT_TRUE(titulos(*vazia->dbgrd1).isEmpty());
    EXPECT_EQ(vazia->qryConsulta_Transportadoras.recordCount(), 3);
    // Searching a column that is not configured is an error.
    vazia->edtPesquisa->setText(QStringLiteral("SUL"));
    // The company name is not among the columns read, so the search fails, and the failure arrives
    // through the error handler.
    EXPECT_FALSE(erros.isEmpty());
}

// Unlike the customer and carrier look-ups, which pass over an unknown column, this one reports it
// and applies no further columns.
TEST_F(Familia, ASellerColumnThatDoesNotExistStopsTheConfiguration)
{
    // The unknown column stands between two valid ones, which shows what happens both before and
    // after the failure.
    sql("delete from telas where tabela = 'VENDEDORES';"
        "insert into telas (tabela, campo, campo_exibicao, posicao) values ('VENDEDORES', 'nome', 'Vendedor', 1),"
        " ('VENDEDORES', 'nao_existe', 'X', 2), ('VENDEDORES', 'email', 'E-mail', 3)");
    direitos << QStringLiteral("A0400/ACESSO");
    auto w = cria<TfrmConsulta_Vendedores>("TfrmConsulta_Vendedores");
    mostra(w.get());
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros.first().contains(QStringLiteral("nao_existe")));
    // Position 1 was applied before the error at position 2; position 3 exists but is no longer
    // reached.
    EXPECT_EQ(titulos(*w->dbgrd1), QStringList({"Vendedor"}));
}

// Covers the two windows that pick e-mail addresses. The customer one returns the current contact
// and reports a cancel by closing the shared dataset; the supplier one lets several contacts be
// marked and returns the marked ones.
TEST_F(Familia, ContactPickers)
{
    const auto espaco = [](TfrmFornecedores_Contato& w) {
        // Hands a space key straight to the grid's handler, so marking works without depending on
        // the focus.
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        (void)w.dbgrd1KeyDown(e);
    };
    sql("insert into clientes (id_cliente, nome, email) values (1, 'ANA', 'ana@loja.com');"
        "insert into clientes_contatos (id_cliente, nome, setor, email) values (1, 'JOAO', 'NFE', 'joao@x.com'),"
        " (1, 'RITA', 'COMPRAS', 'rita@x.com'), (2, 'OUTRO', 'NFE', 'outro@x.com');"
        "insert into fornecedores_contatos (codigo_fornecedores, nome, email) values (1, 'LUIS', 'luis@acme.com'),"
        " (1, 'BIA', 'bia@acme.com'), (2, 'ZE', 'ze@beta.com')");
    auto& contatos = geral().qryClientes_Contatos;
    // Opens customer 1's contacts as the caller would. It has to run before each showing, because
    // cancelling closes the dataset.
    const auto prepara = [&] {
        contatos.close();
        contatos.setSql(QStringLiteral("select * from clientes_contatos where id_cliente = :id order by nome"));
        contatos.setParam(QStringLiteral("id"), 1);
        contatos.open();
    };
    auto cli = cria<TfrmClientes_Contato>("TfrmClientes_Contato");
    prepara();
    mostra(cli.get());
    // By name the second contact comes last, so the address expected below is not simply that of
    // the first row.
    contatos.last();
    QTest::mouseClick(cli->btnSelecionar, Qt::LeftButton);
    EXPECT_TRUE(contatos.isActive());
    EXPECT_EQ(cli->emailEscolhido(), QStringLiteral("rita@x.com"));
    // Cancelar or the close box close the contacts: the caller takes the customer's own e-mail.
    prepara();
    mostra(cli.get());
    QTest::mouseClick(cli->btnCancelar, Qt::LeftButton);
    EXPECT_FALSE(contatos.isActive());
    // No address is returned after a cancel, in agreement with the closed dataset.
    EXPECT_EQ(cli->emailEscolhido(), QString());
    prepara();
    mostra(cli.get());
    cli->close();
    EXPECT_FALSE(contatos.isActive());

    auto& fc = geral().qryFornecedores_Contatos;
    // Plays the caller's part for supplier 1, whose two contacts are copied into the window's own
    // list; the contact of supplier 2 must not appear.
    const auto preparaF = [&] {
        fc.close();
        fc.setSql(QStringLiteral("select * from fornecedores_contatos where codigo_fornecedores = :c order by nome"));
        fc.setParam(QStringLiteral("c"), 1);
        fc.open();
    };
    auto forn = cria<TfrmFornecedores_Contato>("TfrmFornecedores_Contato");
    EXPECT_EQ(forn->lblId_Fornecedor->text(), QStringLiteral("id - nao apagar"));
    // `isVisibleTo` tells whether the label would appear with the window, so it can be checked
    // before the first showing.
    EXPECT_FALSE(forn->lblId_Fornecedor->isVisibleTo(forn.get()));
    preparaF();
    mostra(forn.get());
    EXPECT_EQ(coluna(forn->cdsContatos, "nome"), QStringList({"BIA", "LUIS"}));
    EXPECT_EQ(coluna(forn->cdsContatos, "envia"), QStringList({"NAO", "NAO"}));
    forn->dbgrd1->setFocus();
    forn->cdsContatos.first();
    QTest::keyClick(forn->dbgrd1, Qt::Key_Space);
    // Space switches the mark of the current row only: the first row changes and the second keeps
    // its value.
    EXPECT_EQ(coluna(forn->cdsContatos, "envia"), QStringList({"SIM", "NAO"}));
    QTest::keyClick(forn->dbgrd1, Qt::Key_Space);
    // Switching off writes the accented spelling, which differs from the initial value; code that
    // reads `envia` should test for SIM.
    EXPECT_EQ(coluna(forn->cdsContatos, "envia"), QStringList({"NÃO", "NAO"}));
    // The third press marks the row again, so Enter finds exactly one recipient.
    QTest::keyClick(forn->dbgrd1, Qt::Key_Space);
    QTest::keyClick(forn->dbgrd1, Qt::Key_Return);   // "Enviar"
    EXPECT_EQ(forn->modalResult(), ModalResult::Ok);
    EXPECT_EQ(forn->emailsMarcados(), QStringList({"bia@acme.com"}));
    // Showing again starts with nobody marked; "&Cancelar" leaves no recipients, the close box keeps them.
    mostra(forn.get());
    EXPECT_TRUE(forn->emailsMarcados().isEmpty());
    forn->cdsContatos.last();
    espaco(*forn);
    forn->close();
    // The close box keeps the mark just made, so a caller that must tell it from "Enviar" has to
    // look at the modal result.
    EXPECT_EQ(forn->emailsMarcados(), QStringList({"luis@acme.com"}));
    mostra(forn.get());
    forn->cdsContatos.last();
    espaco(*forn);
    QTest::mouseClick(forn->btnCancelar, Qt::LeftButton);
    // The row was marked just before, so the empty list is the work of the cancel button.
    EXPECT_TRUE(forn->emailsMarcados().isEmpty());
}
