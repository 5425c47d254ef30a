// The workshop's small registers on a real PostgreSQL, opened through the area's registry: what a
// service order uses stays, names stay unique, the checklists show their inactive items apart.
#include "platform/db/Dataset.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Edit.h"
#include "services/ui/CadastrosOficina.h"
#include "services/ui/JanelasOficina.h"
#include "registers/ui/TfrmCad_Comissao_Servico.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "services/CadastrosOficina.h"
#include "registers/ui/CadastrosAuxiliares.h"
#include "services/ui/TfrmCad_Servicos.h"
#include "shell/Globals.h"
#include "shell/Gravacao.h"
#include "services/ui/TfrmCad_Tecnicos.h"
#include "services/ui/TfrmVeiculos.h"
#include "platform/ui/DbLookupComboBox.h"
#include "shell/ui/testing/Sobreposicoes.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QMap>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::services::ui::TfrmCad_Oficina;
using kiv::services::ui::TfrmCad_Servicos;
using kiv::services::ui::TfrmCad_Tecnicos;
using kiv::services::ui::TfrmVeiculos;
using kiv::shell::ui::CadastroContext;

namespace {

// Drives the workshop's register windows against a real database and checks three things after
// each step: the dialog shown, the dataset state and the stored rows. The base fixture owns the
// database, the window registry and one open window; the derived fixtures for vehicles and
// services hold their own window types and close them before the database goes. A test normally
// seeds rows, sets access rights, opens the window, prepares the answer to a question and then
// clicks, since the answer must be waiting when the handler asks. Database failures land in
// errors, which most tests expect to be empty at the end.
class Oficina : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        // The database comes first because the context callback dereferences dm. That happens when
        // a factory is called, not at registration.
        abreBanco(QStringLiteral("oficina"));
        kiv::services::ui::registraJanelasOficina(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, f); },
            [this] { return CadastroContext {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}}; });
    }
    void TearDown() override
    {
        // The window goes before the database, because its query still works on that connection.
        fecha();
        fechaBanco();
    }

    // Leaves user 1 with rights to one programme: the delete drops the earlier rows, so a second
    // call replaces the rights and does not add to them. Passing "NAO" as exclui takes away
    // deletion alone.
    void direitos(const char* programa, const char* exclui = "SIM")
    {
        sql(QStringLiteral("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, "
                           "exclui, master) values (1, '%1', 'SIM', 'SIM', 'SIM', '%2', 'NAO')")
                .arg(QLatin1String(programa), QLatin1String(exclui)));
        // The rows were changed behind the application's back, so the rights are opened again
        // before a window looks at them.
        banco->abreAcessos();
    }
    // Sets the rights, builds the window through its registered factory and waits until it is
    // active, since focus and key events depend on that. The returned pointer is a loan: janela
    // owns the window, and fecha() or the next abre() destroys it.
    TfrmCad_Oficina* abre(const char* classe, const char* programa, const char* exclui = "SIM")
    {
        direitos(programa, exclui);
        const auto f = fabricas.value(QString::fromLatin1(classe));
        // EXPECT with a plain return, because ASSERT macros only compile in functions returning
        // void. Callers do the ASSERT_NE on the result.
        EXPECT_TRUE(f) << classe << " is not registered";
        if (!f)
            return nullptr;
        // release() gives up the factory's ownership and janela takes it under the register's own
        // type, which the tests need for query(), nomeExit() and the buttons.
        janela.reset(dynamic_cast<TfrmCad_Oficina*>(f().release()));
        janela->show();
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return janela.get();
    }
    // Can be called repeatedly: a test may close its window to reopen it with other rights, and
    // TearDown calls it again and finds nothing to do.
    void fecha()
    {
        if (!janela)
            return;
        // A test that stops halfway can leave a row in edit or insert; it is cancelled so that
        // closing meets a dataset at rest.
        if (janela->query().isEditing())
            janela->query().cancel();
        janela->close();
        janela.reset();
    }
    // Goes through the real button, so a disabled one does nothing. Tests that call the
    // btn...Click() methods directly skip that and reach the handler in any case.
    void click(QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    // Keyed by class name. Each call of a factory makes a new dialog, so the map can stay filled
    // while windows come and go.
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    std::unique_ptr<TfrmCad_Oficina> janela;
};

// The registers whose rows a service order points to.
struct EmUso {
    const char* classe;
    const char* programa;
    const char* linhas;       // two rows: the first is used by an order
    const char* os;           // the order that uses the first row
    const char* tabela;
    // What the window says when the row is in use and therefore stays.
    const char* mensagem;
    // The button that confirms this register's question: the warranty messages ask with Ok and
    // Cancel, the other two with Yes and No.
    DialogButton sim;
};

// In each pair the first row comes first by id and also by name, for instance ALFA before BETA.
// The order picks its row with min(id) while the test picks it with first(), so both reach the
// same row however the register sorts. New cases must keep this.
const EmUso kEmUso[] = {
    {"TfrmCad_Seguradoras", "A0600", "insert into seguradoras (nome, ativo) values ('ALFA', 'SIM'), ('BETA', 'SIM')",
     "insert into os (id_seguradora) select min(id_seguradora) from seguradoras", "seguradoras",
     "Essa seguradora esta ligado a uma ou mais OS", DialogButton::Yes},
    {"TfrmOs_Status", "A0300", "insert into os_status (descricao, ativo) values ('AGUARDANDO', 'SIM'), ('PRONTA', 'SIM')",
     "insert into os (id_os_status) select min(id_os_status) from os_status", "os_status",
     "Já existe uma OS com esse status", DialogButton::Yes},
    {"TfrmCad_Msg_Garantia_Servico", "A2400",
     "insert into msggarantiaos (nome, mensagem, ativo) values ('GARANTIA 90', '90 dias', 'SIM'), ('SEM', '', 'SIM')",
     "insert into os (id_mens_garantia) select min(id_msggarantiaos) from msggarantiaos", "msggarantiaos",
     "Essa mensagem de garantia de serviço esta ligado a uma ou mais OS", DialogButton::Ok},
};

// Joins the database fixture with the parameter, so each register runs on its own SetUp and
// TearDown.
class ExclusaoDoQueAOsUsa : public Oficina, public ::testing::WithParamInterface<EmUso> {};

// Walks one register through four attempts to delete: without the right, on a row in use, with the
// question declined, and confirmed on a free row. Only the last one may lower the count from 2 to
// 1.
TEST_P(ExclusaoDoQueAOsUsa, FicaComAMensagemESaiSemLog)
{
    const EmUso& c = GetParam();
    sql(c.linhas);
    sql(c.os);
    const QString contagem = QStringLiteral("select count(*) from ") + QLatin1String(c.tabela);

    // Without the right to delete, nothing is asked.
    TfrmCad_Oficina* w = abre(c.classe, c.programa, "NAO");
    ASSERT_NE(w, nullptr);
    // Called directly so that the handler's own check of the rights answers, whatever state the
    // button is in.
    w->btnExcluirClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    fecha();

    w = abre(c.classe, c.programa);
    ASSERT_EQ(w->query().recordCount(), 2);
    // Counted after the window is open, so rows written to logs by the login or the opening do not
    // disturb the comparison at the end.
    const QString logs = value("select count(*) from logs");
    w->query().first();   // both orders put the used row first
    // Given before the click, since the click runs the whole handler, question included, before it
    // returns.
    dialogs.answer(c.sim);
    click(w->btnExcluir);
    EXPECT_EQ(ultimo(), QString::fromUtf8(c.mensagem));
    EXPECT_EQ(value(contagem), QStringLiteral("2"));

    // The question's negative answer deletes nothing either.
    w->query().last();
    // The negative answer has to belong to the same question: Cancel goes with Ok, No goes with
    // Yes.
    dialogs.answer(c.sim == DialogButton::Ok ? DialogButton::Cancel : DialogButton::No);
    click(w->btnExcluir);
    EXPECT_EQ(value(contagem), QStringLiteral("2"));

    dialogs.answer(c.sim);
    click(w->btnExcluir);
    EXPECT_EQ(value(contagem), QStringLiteral("1"));
    // A successful deletion in these registers leaves no row in logs.
    EXPECT_EQ(value("select count(*) from logs"), logs);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The class name becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, which the class names satisfy.
INSTANTIATE_TEST_SUITE_P(Oficina, ExclusaoDoQueAOsUsa, ::testing::ValuesIn(kEmUso),
                         [](const ::testing::TestParamInfo<EmUso>& p) { return std::string(p.param.classe); });

// Checks the name rule in three situations: on a new row, when an existing row is renamed, and in
// the warranty messages, which word the refusal differently.
TEST_F(Oficina, NomesDeSeguradoraEDeMensagemNaoSeRepetem)
{
    // BETA is inactive on purpose: its name must still count as taken, while the list left after
    // closing must not show it.
    sql("insert into seguradoras (nome, ativo) values ('ALFA', 'SIM'), ('BETA', 'NÃO')");
    TfrmCad_Oficina* w = abre("TfrmCad_Seguradoras", "A0600");
    ASSERT_NE(w, nullptr);
    click(w->btnNovo);
    ASSERT_EQ(w->query().state(), DatasetState::Insert);
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));
    struct Linha {
        const char* nome;
        const char* mensagem;   // "" when the name passes
    };
    for (const Linha& l : {Linha {"", "O campo nome da seguradora não pode ser vazio"},
                           Linha {"ALFA", "Já existe uma seguradora com esse nome"},
                           Linha {"BETA", "Já existe uma seguradora com esse nome"}, Linha {"GAMA", ""}}) {
        SCOPED_TRACE(l.nome);
        // Forgets the earlier dialogs, so that an empty ultimo() means that this name raised no
        // message.
        dialogs.clear();
        w->query().fieldByName(QStringLiteral("nome")).setAsString(QString::fromUtf8(l.nome));
        // Called directly instead of moving the focus; the check reads the value that was just put
        // into the field.
        w->nomeExit();
        EXPECT_EQ(ultimo(), QString::fromUtf8(l.mensagem));
    }
    // An empty name never reaches the save question.
    w->query().fieldByName(QStringLiteral("nome")).setAsString(QString());
    dialogs.clear();
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("Nome tem que ter um valor"));
    EXPECT_EQ(w->query().state(), DatasetState::Insert);
    // Answers the question that cancelling an open insert may ask. Without an answer the insert
    // might stay open, and the locate below needs the dataset out of it.
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);

    // Renaming a row to its own name passes; to another's does not.
    ASSERT_TRUE(w->query().locate(QStringLiteral("nome"), QStringLiteral("ALFA")));
    click(w->btnModificar);
    dialogs.clear();
    // The name is still ALFA and the table holds an ALFA, the row itself. The duplicate search has
    // to leave the current row out, or no unchanged row could be saved again.
    w->nomeExit();
    EXPECT_EQ(ultimo(), QString());
    w->query().fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("BETA"));
    w->nomeExit();
    EXPECT_EQ(ultimo(), QStringLiteral("Já existe uma seguradora com esse nome"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);

    // Once closed, the shared list holds the active insurers only, for the service-order screen.
    w->close();
    EXPECT_EQ(w->query().recordCount(), 1);
    fecha();

    sql("insert into msggarantiaos (nome, mensagem, ativo) values ('GARANTIA 90', '90 dias', 'SIM')");
    w = abre("TfrmCad_Msg_Garantia_Servico", "A2400");
    click(w->btnNovo);
    w->query().fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("GARANTIA 90"));
    dialogs.clear();
    w->nomeExit();
    EXPECT_EQ(ultimo(), QStringLiteral("Já existe uma mensagem de garantia de os com esse nome"));
    w->query().fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("GARANTIA 30"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    // Two active rows: the seeded GARANTIA 90 and the new GARANTIA 30, whose flag the test did not
    // set, so it came from the new row's defaults.
    EXPECT_EQ(value("select count(*) from msggarantiaos where ativo = 'SIM'"), QStringLiteral("2"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The refused save leaves the insert open, and the same row is then completed and saved without
// pressing "Novo" again.
TEST_F(Oficina, StatusSemDescricaoNaoGrava)
{
    TfrmCad_Oficina* w = abre("TfrmOs_Status", "A0300");
    ASSERT_NE(w, nullptr);
    click(w->btnNovo);
    dialogs.clear();
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("Descrição tem que ter um valor"));
    w->query().fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("EM SERVICO"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    // In SQL a null operand makes the whole concatenation null, so this one comparison proves that
    // both the description and the default flag were stored.
    EXPECT_EQ(value("select descricao || ativo from os_status"), QStringLiteral("EM SERVICOSIM"));
}

// Runs the same steps on both checklists, which differ in class and table but share the programme
// code.
TEST_F(Oficina, ChecklistsMostramInativosAParte)
{
    for (const char* tabela : {"servicos_checklist", "checklist_entrada"}) {
        SCOPED_TRACE(tabela);
        // One row for each state of the flag: yes, no and null. The null one decides whether the
        // active list holds one row or two.
        sql(QStringLiteral("insert into %1 (nome, ativo) values ('PNEUS', 'SIM'), ('FREIOS', 'NAO'), ('LUZES', null)")
                .arg(QLatin1String(tabela)));
        // Comparing with a string_view compares the text; two const char* would compare addresses.
        TfrmCad_Oficina* w = abre(tabela == std::string_view("servicos_checklist") ? "TfrmServico_Checklist"
                                                                                   : "TfrmEntrada_Checklist",
                                  "A3800");
        ASSERT_NE(w, nullptr);
        ASSERT_NE(w->chk1, nullptr);
        EXPECT_EQ(w->query().recordCount(), 2) << "an empty flag counts as active";
        // LUZES comes before PNEUS although it was inserted last, so the list is sorted by name.
        EXPECT_EQ(w->query().fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("LUZES"));

        QTest::mouseClick(w->chk1, Qt::LeftButton);
        // The tick switches lists and does not widen the first one: FREIOS alone, not all three.
        EXPECT_EQ(w->query().recordCount(), 1);
        EXPECT_EQ(w->query().fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("FREIOS"));
        QTest::mouseClick(w->chk1, Qt::LeftButton);
        EXPECT_EQ(w->query().recordCount(), 2);

        // While a row is being edited the tick goes off again and the list stays.
        click(w->btnModificar);
        ASSERT_EQ(w->query().state(), DatasetState::Edit);
        QTest::mouseClick(w->chk1, Qt::LeftButton);
        EXPECT_FALSE(w->chk1->isChecked());
        EXPECT_EQ(w->query().state(), DatasetState::Edit);
        dialogs.answer(DialogButton::Yes);
        click(w->btnCancela);

        // A new item is active and needs its description.
        click(w->btnNovo);
        EXPECT_EQ(w->query().fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));
        dialogs.clear();
        click(w->btnSalvar);
        EXPECT_EQ(ultimo(), QStringLiteral("O campo Descrição é obrigatório"));
        // Also discards the insert that the refused save left open, before the next pass opens the
        // other register.
        fecha();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }
}

// TfrmVeiculos does not derive from TfrmCad_Oficina, so the inherited janela cannot hold it. This
// fixture keeps its own pointer and reaches the dataset through tabela() where the other registers
// use query().
class Veiculos : public Oficina {
protected:
    // The counterpart of abre() for the vehicle window. A further call replaces the window, and
    // pointers from the earlier call are then dangling.
    TfrmVeiculos* abreVeiculos(const char* exclui = "SIM")
    {
        direitos("A0400", exclui);
        veiculos.reset(dynamic_cast<TfrmVeiculos*>(fabricas.value(QStringLiteral("TfrmVeiculos"))().release()));
        veiculos->show();
        QApplication::setActiveWindow(veiculos.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(veiculos.get()));
        return veiculos.get();
    }
    // Closes the vehicle window before the inherited TearDown takes away the database under its
    // queries.
    void TearDown() override
    {
        if (veiculos) {
            if (veiculos->tabela()->isEditing())
                veiculos->tabela()->cancel();
            veiculos->close();
            veiculos.reset();
        }
        Oficina::TearDown();
    }
    // Writes "field=value" pairs separated by semicolons straight into the dataset, past the
    // editors. "cor=AZUL;ano=   " sets cor to AZUL and ano to three blanks; "placa=" empties the
    // plate; "" changes nothing, because empty parts are skipped. The dataset must be in Insert or
    // Edit.
    void preenche(const char* valores)
    {
        for (const QString& par : QString::fromUtf8(valores).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Cuts at the first equals sign, so a value may contain another one; a semicolon in a
            // value would split it.
            const qsizetype igual = par.indexOf(QLatin1Char('='));
            veiculos->tabela()->fieldByName(par.left(igual)).setAsString(par.mid(igual + 1));
        }
    }
    // The texts of the dialogs since the last clear(), in order. Used where ultimo() is not enough
    // because one action may raise two messages.
    QStringList mensagens() const
    {
        QStringList out;
        for (const auto& c : dialogs.calls())
            out << c.text;
        return out;
    }

    std::unique_ptr<TfrmVeiculos> veiculos;
};

// Ids of the vehicles are left to the database, so the tests find them by plate. Both belong to
// customer 1; the years, fuel and other required fields are filled so that either row could be
// saved as it stands.
const char* const kDoisVeiculos =
    "insert into clientes (id_cliente, nome, ativo) values (1, 'ANA', 'SIM'), (2, 'BIA', 'NAO');"
    "insert into veiculos (placa, modelo, ano, cor, combustivel, fabricante, ativo, id_cliente) values"
    " ('ABC1D23', 'GOL', '2019/2020', 'PRATA', 'GASOLINA', 'VW', 'SIM', 1),"
    " ('XYZ9K88', 'UNO', '2010/2010', 'BRANCO', 'ALCOOL', 'FIAT', 'SIM', 1)";

TEST_F(Veiculos, PlacaVaziaCurtaOuDeOutroVeiculo)
{
    sql(kDoisVeiculos);
    TfrmVeiculos* w = abreVeiculos();
    ASSERT_EQ(w->tabela()->recordCount(), 2);
    click(w->btnNovo);
    ASSERT_EQ(w->tabela()->state(), DatasetState::Insert);
    EXPECT_EQ(w->tabela()->fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));
    struct Linha {
        const char* placa;
        QStringList esperadas;
    };
    // An empty plate raises two messages because the length check runs after the empty check and
    // not instead of it. ABC12 has five characters and stops at the length; ABC1D23 has seven and
    // gets as far as the search for duplicates.
    const Linha linhas[] = {
        {"", {QStringLiteral("Esse campo não pode ser vazio"), QStringLiteral("Esse campo deve ter 7 caracteres")}},
        {"ABC12", {QStringLiteral("Esse campo deve ter 7 caracteres")}},
        {"ABC1D23", {QStringLiteral("Já existe um veiculo cadastrado com essa placa")}},
        {"QWE4R56", {}},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.placa);
        dialogs.clear();
        // The temporary byte array lives until the end of this full expression, so the pointer
        // stays valid while preenche() runs.
        preenche(QStringLiteral("placa=%1").arg(QLatin1String(l.placa)).toUtf8().constData());
        w->dbedtPlacaExit();
        EXPECT_EQ(mensagens(), l.esperadas);
    }
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);

    // Its own plate passes while editing; another vehicle's does not.
    ASSERT_TRUE(w->tabela()->locate(QStringLiteral("placa"), QStringLiteral("ABC1D23")));
    click(w->btnModificar);
    ASSERT_EQ(w->tabela()->state(), DatasetState::Edit);
    dialogs.clear();
    // The dataset holds ABC1D23 and so does the table, in the same row; the search must not count
    // the vehicle against itself.
    w->dbedtPlacaExit();
    EXPECT_EQ(mensagens(), QStringList());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Presses "Gravar" on one insert that is filled step by step. Each refusal must name the first
// field still missing and put the focus there, then the plate meets a duplicate that only the
// database can see.
TEST_F(Veiculos, GravarPedeCadaCampoEAPlacaEDeUmVeiculoSo)
{
    sql(kDoisVeiculos);
    TfrmVeiculos* w = abreVeiculos();
    click(w->btnNovo);
    struct Linha {
        const char* valores;
        QWidget* foco;
        const char* campo;  // as labelled
    };
    // The rows build on each other: what one pass fills stays for the next. So the second row,
    // with the plate given, stops at Fabricante. The fourth gives a year of three blanks, which
    // has to count as empty. The order of the rows is the order in which the window checks its
    // fields.
    const Linha linhas[] = {
        {"", w->dbedtPlaca, "Placa"},
        {"placa=QWE4R56", w->dbedtFabricante, "Fabricante"},
        {"fabricante=FORD;modelo=KA", w->dbedtCor, "Cor"},
        {"cor=AZUL;ano=   ", w->dbedtAno, "Ano Fab/Mod"},
        {"ano=2021/2022", w->dbcbbCombustivel, "Combustível"},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.valores);
        preenche(l.valores);
        dialogs.clear();
        click(w->btnSalvar);
        EXPECT_EQ(ultimo(), QStringLiteral("Campo %1 é obrigatório").arg(QString::fromUtf8(l.campo)));
        EXPECT_EQ(QApplication::focusWidget(), l.foco);
        // Still in Insert, so the refused save kept what had been filled in.
        EXPECT_EQ(w->tabela()->state(), DatasetState::Insert);
    }
    // Meanwhile another workstation saved a vehicle with this plate: the database keeps it one vehicle's.
    sql("insert into veiculos (placa, modelo) values ('QWE4R56', 'FIESTA')");
    // The last required field. From here on the window's own checks find nothing missing, and the
    // save goes as far as the database.
    preenche("combustivel=GASOLINA");
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Insert);
    // The refusal arrives through errors, unlike the earlier checks, which speak through a dialog.
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.last().contains(QStringLiteral("Já existe um veiculo cadastrado com essa placa")))
        << errors.last().toStdString();
    EXPECT_EQ(value("select count(*) from veiculos where placa = 'QWE4R56'"), QStringLiteral("1"));
    // The expected failure has been checked; left in place it would fail the empty check at the
    // end.
    errors.clear();
    preenche("placa=JKL7M89");
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(w->tabela()->state(), DatasetState::Browse);
    // KASIM is the model KA followed by the flag SIM, which no pass filled in, so it comes from
    // the defaults of the new row.
    EXPECT_EQ(value("select modelo || ativo from veiculos where placa = 'JKL7M89'"), QStringLiteral("KASIM"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Follows the two vehicles through several features in one go. The steps depend on each other: the
// deletion leaves ABC1D23 as the only vehicle, and the power, search and parts steps all work on
// it.
TEST_F(Veiculos, ExclusaoPotenciaPesquisaEPecas)
{
    sql(kDoisVeiculos);
    // ABC1D23 gets an order, which blocks its deletion; XYZ9K88 gets a part, which does not.
    sql("insert into os (id_veiculo) select id_veiculo from veiculos where placa = 'ABC1D23';"
        "insert into veiculos_pecas (id_veiculo, codigo, descricao, marca) select id_veiculo, 'F1', 'FILTRO', 'ACME'"
        " from veiculos where placa = 'XYZ9K88'");
    TfrmVeiculos* w = abreVeiculos("NAO");
    w->btnExcluirClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    // Drops the window opened without the right to delete, so that the next one starts under the
    // new rights.
    veiculos.reset();

    w = abreVeiculos();
    ASSERT_TRUE(w->tabela()->locate(QStringLiteral("placa"), QStringLiteral("ABC1D23")));
    w->btnExcluirClick();
    EXPECT_EQ(ultimo(), QStringLiteral("O veiculo esta ligado a uma ou mais OS"));
    ASSERT_TRUE(w->tabela()->locate(QStringLiteral("placa"), QStringLiteral("XYZ9K88")));
    dialogs.answer(DialogButton::Yes);
    w->btnExcluirClick();
    EXPECT_EQ(value("select count(*) from veiculos"), QStringLiteral("1"));
    EXPECT_EQ(value("select count(*) from veiculos_pecas"), QStringLiteral("1")) << "its parts rows remain";
    EXPECT_EQ(value("select count(*) from logs"), QStringLiteral("0"));

    // Only digits reach the power.
    click(w->btnModificar);
    w->dbedtPotencia->clear();
    // Typed key by key, because the filter works on what is entered in the editor. Of 1, a, 2, b
    // the digits 1 and 2 remain.
    QTest::keyClicks(w->dbedtPotencia, QStringLiteral("1a2b"));
    EXPECT_EQ(w->dbedtPotencia->text(), QStringLiteral("12"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);

    // The search column comes from the list; what is typed is a value, never SQL.
    w->cbbPesquisa->setCurrentText(QStringLiteral("MODELO"));
    w->edtPesquisa->setText(QStringLiteral("GO"));
    EXPECT_EQ(w->tabela()->recordCount(), 1);
    // The quote and the "or 1=1" are compared as plain text. Were they pasted into the statement,
    // the condition would hold for each row and the count would be 1 instead of 0.
    w->edtPesquisa->setText(QStringLiteral("' or 1=1 --"));
    EXPECT_EQ(w->tabela()->recordCount(), 0);
    // Clearing the search brings the vehicle back as the current row, which the parts steps below
    // need.
    w->edtPesquisa->setText(QString());
    ASSERT_EQ(w->tabela()->recordCount(), 1);

    // A part needs a product; once chosen it is stored at once.
    w->atualiza();
    dialogs.clear();
    w->Button3Click();
    EXPECT_EQ(ultimo(), QStringLiteral("Um produto precisa ser selecionado"));
    // Fills the boxes by hand in place of the product search, which is what normally puts a chosen
    // product there.
    w->edtCodigo_Prod->setText(QStringLiteral("V2"));
    w->edtDescricao->setText(QStringLiteral("VELA"));
    w->edtMarca->setText(QStringLiteral("NGK"));
    w->Button3Click();
    // Joined through the plate, since the id is not known here. The text is code V2, description
    // VELA and brand NGK run together, and it also proves that this vehicle has no other part.
    EXPECT_EQ(value("select string_agg(codigo || descricao || marca, ',') from veiculos_pecas v join veiculos x"
                    " on x.id_veiculo = v.id_veiculo where x.placa = 'ABC1D23'"),
              QStringLiteral("V2VELANGK"));
    // The boxes are emptied after storing, so a second press cannot add the same part again
    // without a new choice.
    EXPECT_TRUE(w->edtCodigo_Prod->text().isEmpty());
    dialogs.answer(DialogButton::Ok);
    w->Button2Click();
    // The remaining row is the part of the deleted XYZ9K88; the one just added is gone.
    EXPECT_EQ(value("select count(*) from veiculos_pecas"), QStringLiteral("1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Builds the services window directly, not through the registry, because these tests need a
// callback that opens other windows by class name, and the registered context leaves it empty.
class Servicos : public Oficina {
protected:
    void SetUp() override
    {
        Oficina::SetUp();
        // One active and one inactive group, to see which can be chosen, and commission table 7
        // with two bands, 0 to 100 and 100.01 to 500.
        sql("insert into grupos_servicos (id_grupos_servicos, descricao, ativo) values (1, 'MECANICA', 'SIM'),"
            " (2, 'ANTIGO', 'NAO');"
            "insert into comissao_serv (id_comissao_serv, descricao, data_cadastro, desconto) values"
            " (7, 'OFICINA', '2026-01-02', 10);"
            "insert into comissao_serv_faixas (id_comissao_serv, valor1, valor2) values (7, 0, 100), (7, 100.01, 500)");
    }
    // The services window goes first, because its callback hands out plain pointers to the two
    // windows below it. The database follows last, in the inherited TearDown.
    void TearDown() override
    {
        if (servicos) {
            if (servicos->tabela()->isEditing())
                servicos->tabela()->cancel();
            servicos->close();
            servicos.reset();
        }
        comissao.reset();
        gruposCadastro.reset();
        Oficina::TearDown();
    }
    // Writes two rights at once, which direitos() cannot do because it leaves a single row. Any
    // rights a test adds must be inserted after this call, for the delete removes the earlier
    // ones.
    TfrmCad_Servicos* abreServicos()
    {
        sql("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
            " values (1, 'A0700', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO'), (1, 'A2750', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO')");
        banco->abreAcessos();
        // The callback is asked for a window by class name and returns a borrowed pointer or null.
        // It captures this, so it may only be called while the fixture lives.
        CadastroContext ctx {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {},
                             [this](const QString& classe) -> QDialog* {
                                 // With the flag off this falls through to the next check and
                                 // returns null, so a click on "..." opens no register.
                                 if (classe == QLatin1String("TfrmCad_grupos_servicos") && comCadastroDeGrupos) {
                                     if (!gruposCadastro)
                                         gruposCadastro = kiv::registers::ui::criaCadastroAuxiliar(
                                             "TfrmCad_grupos_servicos",
                                             CadastroContext {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}},
                                             nullptr);
                                     return gruposCadastro.get();
                                 }
                                 if (classe != QLatin1String("TfrmCad_Comissao_Servico"))
                                     return nullptr;
                                 // Made on first request and then kept, so that a test can reach
                                 // the same window through the member to close it.
                                 if (!comissao)
                                     comissao = std::make_unique<kiv::registers::ui::TfrmCad_Comissao_Servico>(
                                         CadastroContext {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}});
                                 return comissao.get();
                             }};
        servicos = std::make_unique<TfrmCad_Servicos>(std::move(ctx));
        servicos->show();
        QApplication::setActiveWindow(servicos.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(servicos.get()));
        return servicos.get();
    }

    std::unique_ptr<TfrmCad_Servicos> servicos;
    std::unique_ptr<kiv::registers::ui::TfrmCad_Comissao_Servico> comissao;
    std::unique_ptr<kiv::registers::ui::TfrmCad_Auxiliar> gruposCadastro;
    bool comCadastroDeGrupos = false;   // the "..." opens the real group register
};

// Follows a new service from its defaults through the field checks to the stored row.
TEST_F(Servicos, NovoServicoComPadroesGrupoEHoras)
{
    TfrmCad_Servicos* w = abreServicos();
    EXPECT_EQ(dm->dmgeral->qryGrupos_servicos.recordCount(), 1) << "only active groups can be chosen";
    click(w->btnNovo);
    // A reference to the window's own dataset: it follows each state change but must not be used
    // once the window is gone.
    auto& s = *w->tabela();
    ASSERT_EQ(s.state(), DatasetState::Insert);
    EXPECT_EQ(s.fieldByName(QStringLiteral("data_cadastro")).value().toDate(), QDate::currentDate());
    EXPECT_EQ(s.fieldByName(QStringLiteral("tipo")).asString() + s.fieldByName(QStringLiteral("ativo")).asString(),
              QStringLiteral("PROPRIOSIM"));
    EXPECT_EQ(s.fieldByName(QStringLiteral("preco")).asString(), QStringLiteral("0"));
    EXPECT_FALSE(w->dbedtCodigo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w->dblkcbbGrupo);

    // Leaving the group empty says so and keeps the focus there.
    dialogs.clear();
    // A real Tab key, since the check runs when the focus leaves the list and has to bring it
    // back.
    QTest::keyClick(w->dblkcbbGrupo, Qt::Key_Tab);
    EXPECT_EQ(ultimo(), QStringLiteral("O campo grupos serviços não pode ser vazio"));
    EXPECT_EQ(QApplication::focusWidget(), w->dblkcbbGrupo);

    // Sixty minutes or more send the focus to the minutes; empty hours become 0.
    s.fieldByName(QStringLiteral("id_grupos_servicos")).setAsInteger(1);
    // 75 is above the limit of 59, and hours are left empty, so leaving the hours has two effects
    // to show at once.
    s.fieldByName(QStringLiteral("minutos")).setAsInteger(75);
    w->dbedtHoras->setFocus();
    w->dbedtHoras->clear();
    QTest::keyClick(w->dbedtHoras, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->dbedtMinutos)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(s.fieldByName(QStringLiteral("horas")).asString(), QStringLiteral("0"));

    dialogs.clear();
    s.fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("TROCA DE OLEO"));
    // Takes the group away again to see that "Gravar" checks it too, with a message different from
    // the one on leaving the list.
    s.fieldByName(QStringLiteral("id_grupos_servicos")).clear();
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), QStringLiteral("O campo Grupo é obrigatório"));
    s.fieldByName(QStringLiteral("id_grupos_servicos")).setAsInteger(1);
    // Entered with a decimal comma, as a person types it here; the database returns 80.50.
    s.fieldByName(QStringLiteral("preco")).setAsString(QStringLiteral("80,5"));
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(s.state(), DatasetState::Browse) << ultimo().toStdString();
    // Reads as TROCA DE OLEO, 80.50, 0 hours, 75 minutes, PROPRIO. The 0 is the value set when the
    // empty hours were left.
    EXPECT_EQ(value("select descricao || preco || horas || minutos || tipo from servicos"),
              QStringLiteral("TROCA DE OLEO80.50075PROPRIO"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The first day has no group yet: the "..." beside the empty list opens the group register without the list's
// alert, for that button takes no focus from the list.
TEST_F(Servicos, OBotaoDoGrupoAbreOCadastroSemOAlertaDaListaVazia)
{
    // Has to run before the window opens, so that its list is loaded empty.
    sql("delete from grupos_servicos");
    TfrmCad_Servicos* w = abreServicos();
    click(w->btnNovo);
    ASSERT_EQ(QApplication::focusWidget(), w->dblkcbbGrupo);
    dialogs.clear();
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    // Searches all the texts and not just the last, as another message could come after the alert
    // and hide it.
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("O campo grupos serviços não pode ser vazio")))
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w->dblkcbbGrupo);
}

// The first group registered from the "..." beside the list, as a person does it: once its register closes the new
// group is in the list and is picked by typing its first letters.
TEST_F(Servicos, OGrupoCadastradoPeloBotaoEntraNaLista)
{
    // Removes the seeded groups, so that the one found at the end can only come from the register.
    sql("delete from grupos_servicos");
    comCadastroDeGrupos = true;
    TfrmCad_Servicos* w = abreServicos();
    // Inserted after abreServicos(), which deletes the whole table acesso first, and followed by
    // abreAcessos() so that the group register sees the new right.
    sql("insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
        " values (1, 'A0500', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO')");
    banco->abreAcessos();
    click(w->btnNovo);
    bool gravado = false;
    // The click on "..." does not return while the register is open as a modal window, so the
    // steps inside it must run from a timer, which its event loop keeps serving.
    QTimer espera;
    espera.setInterval(5);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        // The timer can fire before the register is up; until then it just returns and tries again
        // 5 ms later.
        auto* g = dynamic_cast<kiv::registers::ui::TfrmCad_Auxiliar*>(QApplication::activeModalWidget());
        if (!g || !g->isVisible())
            return;
        // Stopped before the clicks below, since they may process events and let the timer start
        // the same steps a second time.
        espera.stop();
        QTest::mouseClick(g->btnNovo, Qt::LeftButton);
        QWidget* descricao = g->editor(QStringLiteral("descricao"));
        EXPECT_NE(descricao, nullptr);
        if (descricao) {
            QTest::mouseClick(descricao, Qt::LeftButton);
            QTest::keyClicks(descricao, QStringLiteral("MECANICA"));
        }
        dialogs.answer(DialogButton::Yes);
        QTest::mouseClick(g->btnSalvar, Qt::LeftButton);
        // Set only if the row really left the edit state. It stays false both when the save was
        // refused and when no register appeared, and the ASSERT after the click catches either.
        gravado = !g->tabela()->isEditing();
        // Ends the modal window, and with it the click that opened it.
        g->close();
    });
    espera.start();
    QTest::mouseClick(w->btn1, Qt::LeftButton);
    espera.stop();
    ASSERT_TRUE(gravado) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(value("select descricao from grupos_servicos"), QStringLiteral("MECANICA"));
    w->dblkcbbGrupo->setFocus();
    // Typing proves that the list was reloaded: MEC can complete to MECANICA only if the new group
    // is among its items. The next check makes sure that the id reached the field, not just the
    // text the box.
    QTest::keyClicks(w->dblkcbbGrupo, QStringLiteral("MEC"));
    EXPECT_EQ(w->dblkcbbGrupo->currentText(), QStringLiteral("MECANICA"));
    EXPECT_FALSE(w->tabela()->fieldByName(QStringLiteral("id_grupos_servicos")).isNull());
}

// Price, hours, minutes and cost are never negative: each is refused on leaving its field and again
// at "Gravar", naming the field, with nothing written.
TEST_F(Servicos, ValoresNegativosRecusadosNoCampoENaGravacao)
{
    // The stored values are all different from zero or plainly zero, 60.00/1/0/20.00, so a
    // negative number that slipped through would show in the comparison below.
    sql("insert into servicos (codigo, descricao, preco, horas, minutos, custo, tipo, ativo, id_grupos_servicos)"
        " values (3, 'ALINHAMENTO', 60, 1, 0, 20, 'PROPRIO', 'SIM', 1)");
    TfrmCad_Servicos* w = abreServicos();
    struct Caso {
        const char* campo;
        // A pointer to member keeps the table free of a particular window; w->*c.editor picks the
        // editor of the one that is open.
        kiv::platform::ui::DbEdit* TfrmCad_Servicos::*editor;
        const char* texto;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"preco", &TfrmCad_Servicos::dbedtPreco, "-80", "O campo Preço não pode ser negativo."},
        {"horas", &TfrmCad_Servicos::dbedtHoras, "-3", "O campo Horas não pode ser negativo."},
        {"minutos", &TfrmCad_Servicos::dbedtMinutos, "-10", "O campo Minutos não pode ser negativo."},
        {"custo", &TfrmCad_Servicos::dbedtCusto, "-5", "O campo Custo não pode ser negativo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        click(w->btnModificar);
        auto& s = *w->tabela();
        ASSERT_EQ(s.state(), DatasetState::Edit);
        kiv::platform::ui::DbEdit* e = w->*c.editor;
        e->setFocus();
        // Put into the dataset while the editor has the focus, so the Tab that follows leaves an
        // editor whose field is already negative.
        s.fieldByName(QString::fromLatin1(c.campo)).setAsString(QString::fromLatin1(c.texto));
        dialogs.clear();
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_EQ(ultimo(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(QApplication::focusWidget(), e);
        dialogs.clear();
        // Consent is ready in case the window asks, yet the refusal must still be the last
        // message: agreeing to save does not get a negative value through.
        dialogs.answer(DialogButton::Yes);
        click(w->btnSalvar);
        EXPECT_EQ(ultimo(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(s.state(), DatasetState::Edit);
        EXPECT_EQ(value("select preco || '/' || horas || '/' || minutos || '/' || custo from servicos"),
                  QStringLiteral("60.00/1/0/20.00"));
        // Cancels the row, so that the next case starts from the stored values with a single
        // negative field.
        dialogs.answer(DialogButton::Yes);
        click(w->btnCancela);
    }
}

// Another workstation changes the price while this window has the service open: "Gravar" says so,
// writes nothing and keeps what was typed; "Cancelar" shows the service as it now is.
TEST_F(Servicos, GravarDeUmServicoAlteradoEmOutraEstacao)
{
    // The price takes four values here: 80 stored at first, 90 typed in the window, 70 written by
    // the other station and 95 saved at the end. Each check can thus tell whose value it sees.
    sql("insert into servicos (codigo, descricao, preco, horas, minutos, custo, tipo, ativo, id_grupos_servicos, data_cadastro)"
        " values (3, 'ALINHAMENTO', 80, 1, 0, 20, 'PROPRIO', 'SIM', 1, '2026-01-02')");
    TfrmCad_Servicos* w = abreServicos();
    click(w->btnModificar);
    auto& s = *w->tabela();
    s.fieldByName(QStringLiteral("preco")).setAsString(QStringLiteral("90"));
    // Goes straight to the table while the window still holds the row as it read it, with 80.
    sql("update servicos set preco = 70 where codigo = 3");
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(ultimo(), kiv::shell::kRegistroAlterado);
    EXPECT_EQ(s.state(), DatasetState::Edit);
    // The typed 90 stays in the dataset, so the person can note it before cancelling, while the
    // table keeps 70.
    EXPECT_EQ(s.fieldByName(QStringLiteral("preco")).asDecimal(), kiv::platform::Decimal(90));
    EXPECT_EQ(value("select preco from servicos where codigo = 3"), QStringLiteral("70.00"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);
    EXPECT_EQ(s.state(), DatasetState::Browse);
    // 70 and not 80: cancelling reads the row again instead of returning to the old copy. The save
    // of 95 below depends on this, as it is compared with the row last read.
    EXPECT_EQ(s.fieldByName(QStringLiteral("preco")).asDecimal(), kiv::platform::Decimal(70));
    // Read again, the next change saves.
    click(w->btnModificar);
    s.fieldByName(QStringLiteral("preco")).setAsString(QStringLiteral("95"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(value("select preco from servicos where codigo = 3"), QStringLiteral("95.00"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Servicos, TabelasDoServicoLigadasEDesligadas)
{
    // Service 3 is the only one, so it is the current row when the table is linked; the link is
    // expected to read 3-7.
    sql("insert into servicos (codigo, descricao, preco, horas, minutos, custo, tipo, ativo, id_grupos_servicos)"
        " values (3, 'ALINHAMENTO', 60, 1, 0, 20, 'PROPRIO', 'SIM', 1)");
    TfrmCad_Servicos* w = abreServicos();
    EXPECT_TRUE(w->qryTabelas.isEmpty());

    // While the service is being changed no link is made.
    click(w->btnModificar);
    dialogs.clear();
    w->btnNovoFaixaClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Grave ou cancele a operação atual"));
    dialogs.answer(DialogButton::Yes);
    click(w->btnCancela);

    // The table the commission window stands on when it closes is linked, and its bands shown.
    QTimer::singleShot(0, w, [this] {
        ASSERT_TRUE(comissao && comissao->isVisible());
        comissao->close();
    });
    w->btnNovoFaixaClick();
    EXPECT_EQ(value("select id_servico || '-' || id_comissao_serv from comissao_servico"), QStringLiteral("3-7"));
    EXPECT_EQ(w->qryTabelas.recordCount(), 1);
    // The two bands of table 7 were loaded along with the link.
    EXPECT_EQ(dm->dmgeral->qryComissao_Serv_faixas.recordCount(), 2);

    // This question takes Ok and Cancel. Declining keeps the link; agreeing removes the row in
    // comissao_servico and leaves the commission table itself.
    dialogs.answer(DialogButton::Cancel);
    w->btnExcluirFaixaClick();
    EXPECT_EQ(value("select count(*) from comissao_servico"), QStringLiteral("1"));
    dialogs.answer(DialogButton::Ok);
    w->btnExcluirFaixaClick();
    EXPECT_EQ(value("select count(*) from comissao_servico"), QStringLiteral("0"));
    EXPECT_EQ(value("select count(*) from comissao_serv"), QStringLiteral("1")) << "the table itself stays";
    EXPECT_TRUE(w->qryTabelas.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Fills in a new technician through the CPF, postal code and commission checks, then compares the
// stored row. The window is a local variable, destroyed when the test body ends and so before
// TearDown closes the database.
TEST_F(Servicos, TecnicoComCepCpfETabela)
{
    // Stored with punctuation although the field below is given bare digits: the search has to
    // find 01.310-100 from 01310100.
    sql("insert into cep (cep, endereco, bairro, cidade, uf) values ('01.310-100', 'AVENIDA PAULISTA', 'BELA VISTA',"
        " 'SAO PAULO', 'SP');"
        "delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
        " values (1, 'A0800', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO'), (1, 'A2750', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO')");
    banco->abreAcessos();
    // The same kind of callback as in abreServicos(), here serving the commission window alone.
    CadastroContext ctx {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {},
                         [this](const QString& classe) -> QDialog* {
                             if (classe != QLatin1String("TfrmCad_Comissao_Servico"))
                                 return nullptr;
                             if (!comissao)
                                 comissao = std::make_unique<kiv::registers::ui::TfrmCad_Comissao_Servico>(
                                     CadastroContext {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}});
                             return comissao.get();
                         }};
    auto w = std::make_unique<TfrmCad_Tecnicos>(std::move(ctx));
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    click(w->btnNovo);
    auto& t = *w->tabela();
    ASSERT_EQ(t.state(), DatasetState::Insert);
    EXPECT_EQ(t.fieldByName(QStringLiteral("data_cadastro")).value().toDate(), QDate::currentDate());
    EXPECT_EQ(t.fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));

    struct Cpf {
        const char* cpf;
        const char* mensagem;
    };
    // 12345678900 fails on its last check digit, since 123456789 calls for 09. Eleven zeros are
    // let through as a number of their own. 52998224725 has correct check digits and, being last,
    // is the value that stays in the field for the save.
    for (const Cpf& c : {Cpf {"", "Campo com preenchimento obrigatório"}, Cpf {"12345678900", "Campo CPF inválido"},
                         Cpf {"00000000000", ""}, Cpf {"52998224725", ""}}) {
        SCOPED_TRACE(c.cpf);
        t.fieldByName(QStringLiteral("cpf")).setAsString(QString::fromLatin1(c.cpf));
        dialogs.clear();
        w->dbedtCPFExit();
        EXPECT_EQ(ultimo(), QString::fromUtf8(c.mensagem));
    }

    // A known postal code fills the address with its state; an invalid one says so.
    t.fieldByName(QStringLiteral("cep")).setAsString(QStringLiteral("123"));
    dialogs.clear();
    w->dbedtCEPExit();
    EXPECT_EQ(ultimo(), QStringLiteral("Campo CEP inválido"));
    t.fieldByName(QStringLiteral("cep")).setAsString(QStringLiteral("01310100"));
    dialogs.clear();
    w->dbedtCEPExit();
    EXPECT_EQ(ultimo(), QString());
    EXPECT_EQ(t.fieldByName(QStringLiteral("endereco")).asString() + QLatin1Char('/')
                  + t.fieldByName(QStringLiteral("cidade")).asString() + QLatin1Char('/')
                  + t.fieldByName(QStringLiteral("uf")).asString(),
              QStringLiteral("AVENIDA PAULISTA/SAO PAULO/SP"));

    // The commission table is the one the commission window stands on when it closes, written as text.
    QTimer::singleShot(0, w.get(), [this] {
        ASSERT_TRUE(comissao && comissao->isVisible());
        comissao->close();
    });
    w->btnTabComissaoClick();
    EXPECT_EQ(t.fieldByName(QStringLiteral("tabela_comissao")).asString(), QStringLiteral("7"));

    // The fields still missing for the save. Each text holds one equals sign and so splits into
    // exactly a name and a value.
    for (const char* par : {"nome=JOAO", "numero=100", "admissao=2026-03-01"}) {
        const QStringList kv = QString::fromLatin1(par).split(QLatin1Char('='));
        t.fieldByName(kv[0]).setAsString(kv[1]);
    }
    dialogs.answer(DialogButton::Yes);
    click(w->btnSalvar);
    EXPECT_EQ(t.state(), DatasetState::Browse) << ultimo().toStdString();
    // Reads as JOAO, 01310100, SP, 52998224725, table 7, SIM. The postal code is stored as typed,
    // without the punctuation of the cep table.
    EXPECT_EQ(value("select nome || cep || uf || cpf || tabela_comissao || ativo from tecnicos"),
              QStringLiteral("JOAO01310100SP529982247257SIM"));
    w->close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// The record pages draw no control over a caption (the technician's code "1" lay over "Nome").
TEST_F(Servicos, FichasNaoCobremOsRotulos)
{
    sql("insert into tecnicos (nome, ativo) values ('JOAO', 'SIM');"
        "delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
        " values (1, 'A0800', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO')");
    banco->abreAcessos();
    auto tecnicos = std::make_unique<TfrmCad_Tecnicos>(CadastroContext {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}});
    tecnicos->show();
    // Waiting for exposure is enough, as this test looks at geometry and not at the keyboard
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tecnicos.get()));
    // Must happen before abreServicos(), which deletes the rights to the technicians along with
    // the rest.
    click(tecnicos->btnModificar);
    ASSERT_EQ(tecnicos->tabela()->state(), DatasetState::Edit);
    // A local pointer that hides the fixture's member of the same name; the member still owns the
    // window.
    TfrmCad_Servicos* servicos = abreServicos();
    click(servicos->btnNovo);
    const struct {
        const char* nome;
        QWidget* janela;
        const char* rotulo;  // a caption of the page shown, so that the page is the record's
    } fichas[] = {{"técnicos", tecnicos.get(), "Nome"}, {"serviços", servicos, "Descrição"}};
    for (const auto& f : fichas) {
        SCOPED_TRACE(f.nome);
        // Lets pending layout and show events run, so that the positions compared are the final
        // ones.
        QApplication::processEvents();
        bool achou = false;
        // isVisibleTo() leaves out labels on tab pages that are not in front. Finding the caption
        // proves that the record page is the one examined; on another page the overlap check could
        // pass without having seen it.
        for (const QLabel* l : f.janela->findChildren<QLabel*>())
            achou = achou || (l->isVisibleTo(f.janela) && l->text() == QString::fromUtf8(f.rotulo));
        EXPECT_TRUE(achou) << "not on the record page";
        EXPECT_EQ(kiv::shell::ui::testing::rotulosCobertos(*f.janela), QStringList());
    }
    const auto* codigo = tecnicos->findChild<QLabel*>(QStringLiteral("lblCodigo"));
    ASSERT_NE(codigo, nullptr);
    // There is one technician, so min(codigo) is the code of the row in edit.
    EXPECT_EQ(codigo->text(), value("select min(codigo)::text from tecnicos"));
    tecnicos->tabela()->cancel();
    tecnicos->close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Servicos, ListaPorGrupoNomeiaOGrupoUmaVez)
{
    // Works whether or not a company row is there already: one is inserted if the table is empty,
    // and the update then sets the name in either case.
    sql("insert into empresa (fantasia) select 'Oficina Kiv' where not exists (select 1 from empresa);"
        "update empresa set fantasia = 'Oficina Kiv';"
        "insert into servicos (descricao, preco, horas, minutos, custo, tipo, id_grupos_servicos) values"
        " ('BALANCEAMENTO', 40, 0, 30, 10, 'PROPRIO', 1), ('ALINHAMENTO', 60.5, 1, 0, 20, 'TERCEIROS', 1),"
        " ('BATERIA', 15, 0, 15, 5, 'PROPRIO', 2), ('AVULSO', 9, 0, 5, 1, 'PROPRIO', null)");
    QStringList linhas;
    for (const auto& l : kiv::services::servicosPorGrupo(dm->dmgeral->UniConnection1))
        linhas << QStringLiteral("%1|%2|%3").arg(l.grupo, l.descricao, l.preco.toString());
    // Sorted by group and then by description. BALANCEAMENTO has an empty group because
    // ALINHAMENTO has already named MECANICA. The inactive group ANTIGO is listed all the same,
    // while AVULSO, without a group, is absent.
    EXPECT_EQ(linhas, (QStringList {QStringLiteral("ANTIGO|BATERIA|15.00"), QStringLiteral("MECANICA|ALINHAMENTO|60.50"),
                                    QStringLiteral("|BALANCEAMENTO|40.00")}));

    // A global that the report uses to find its resources, taken from the environment of the test
    // run. It is cleared at the end so that later tests in the process do not inherit it.
    kiv::shell::globals().caminho_sistema = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/");
    TfrmCad_Servicos* w = abreServicos();
    QTemporaryDir dir;
    const QString arquivo = dir.path() + QStringLiteral("/servicos.pdf");
    // Replaces the preview with an export to PDF, so that the printed text can be read back.
    w->mostraRelatorio = [&arquivo](kiv::platform::report::Report& r) { kiv::platform::report::exportPdf(r, arquivo); };
    w->btnReimprimeClick();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // Also false when pdftotext is not installed and the process never started, so the test fails
    // here and not on missing text.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The price is printed with a decimal comma, 60,50, where the list above gives 60.50; the
    // company appears in capitals.
    for (const char* esperado : {"Serviços por Grupo", "OFICINA KIV", "MECANICA", "ALINHAMENTO", "60,50", "TERCEIROS"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("MECANICA")), 1) << "the group is named on its first service only";
    EXPECT_FALSE(texto.contains(QStringLiteral("AVULSO"))) << "a service without a group is not listed";
    kiv::shell::globals().caminho_sistema.clear();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace
