/*
 * Drives the windows for custom reports, Python scripts and custom fields against a test database,
 * with FakeDialogService recording the messages they would show. Handlers are called directly or
 * through simulated clicks, and the results are read from the windows' own widgets and datasets.
 * The layout test needs no window: it gives leLayout JSON texts and looks at the fields and the
 * error that come back. For the windows behind the administrator's release, the question is
 * replaced by a function that gives a fixed answer, so both outcomes can be tested.
 */
#include "reports/personalizados/ui/CadastrosPersonalizados.h"
#include "reports/personalizados/ui/TfrmRel_Personalizado.h"
#include "reports/personalizados/ui/Tfrmpython.h"

#include "platform/testing/PgTestServer.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "reports/personalizados/LayoutParametros.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kiv::platform::ui::testing::FakeDialogService;
using kiv::shell::ui::CadastroContext;
using namespace kiv::reports::personalizados;
using namespace kiv::reports::personalizados::ui;

// The windows are locals of each test, so they are destroyed before banco and dialogs, which
// contexto() hands them.
struct Janelas : ::testing::Test {
    kiv::shell::testing::BancoTeste banco {QStringLiteral("janelas_personalizadas")};
    FakeDialogService dialogs;
    CadastroContext contexto() { return {dialogs, *banco.dm->dmgeral, *banco.dm->DMSeparado, *banco.dm->DMExtra, {}, {}, {}}; }
};

TEST(LayoutDoScript, InputsFromTheLayout)
{
    struct Caso {
        const char* layout;
        QStringList tipos; // of the fields read
        bool erro;
    };
    // Text that is not JSON counts as no layout, without an error; JSON of the wrong shape is an
    // error. Refused are an object in place of the list, an entry that is no object, a repeated
    // name, a name starting with a digit, an inteiro without default and a combo without opcoes.
    // An empty opcoes list is accepted, and so is an unknown tipo, even without nome_campo.
    const Caso casos[] = {
        {"", {}, false},
        {"não é json", {}, false},
        {"[]", {}, false},
        {R"([{"label":"Início","tipo":"data","nome_campo":"inicio"},{"label":"Qtd","tipo":"inteiro","nome_campo":"qtd","default":5},
            {"label":"Nome","tipo":"string","nome_campo":"nome","placeholder":"digite"},
            {"label":"UF","tipo":"combo","nome_campo":"uf","opcoes":[]},{"label":"Só texto","tipo":"aviso"}])",
         {"data", "inteiro", "string", "combo", "aviso"}, false},
        {R"({"label":"x"})", {}, true},
        {R"([1])", {}, true},
        {R"([{"label":"A","tipo":"string","nome_campo":"a"},{"label":"B","tipo":"string","nome_campo":"a"}])", {}, true},
        {R"([{"label":"A","tipo":"string","nome_campo":"1a"}])", {}, true},
        {R"([{"label":"A","tipo":"inteiro","nome_campo":"a"}])", {}, true},
        {R"([{"label":"A","tipo":"combo","nome_campo":"a"}])", {}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        const LayoutLido l = leLayout(QString::fromUtf8(c.layout));
        EXPECT_EQ(!l.erro.isEmpty(), c.erro) << l.erro.toStdString();
        QStringList tipos;
        for (const CampoLayout& f : l.campos)
            tipos << f.tipo;
        // A refused layout also yields no fields, not the ones read before the error.
        EXPECT_EQ(tipos, c.tipos);
    }
}

TEST_F(Janelas, ThePythonParameterPageIsBuiltAfreshEachTime)
{
    Tfrmpython w(contexto(), [] { return ConexaoScript {}; }, std::make_shared<ExecutorPython>());
    // The default is given as the text "7" here and as the number 5 in the table above; both forms
    // are accepted.
    ASSERT_TRUE(w.GerarInterfaceParametros(QStringLiteral(
        R"([{"label":"Qtd","tipo":"inteiro","nome_campo":"qtd","default":"7"},{"label":"UF","tipo":"combo","nome_campo":"uf","opcoes":["SP","RJ"]},)"
        R"({"label":"Vazio","tipo":"combo","nome_campo":"vazio","opcoes":[]},{"label":"Aviso","tipo":"outro"}])")));
    // Each input is found under "py_" followed by its nome_campo, while valoresParametros uses the
    // name without the prefix.
    auto* qtd = w.pnlParametros->findChild<QLineEdit*>(QStringLiteral("py_qtd"));
    ASSERT_NE(qtd, nullptr);
    EXPECT_EQ(qtd->text(), QStringLiteral("7"));
    qtd->clear();
    QTest::keyClicks(qtd, QStringLiteral("1a2")); // digits only
    EXPECT_EQ(w.valoresParametros().value(QStringLiteral("qtd")), QStringLiteral("12"));
    auto* vazio = w.pnlParametros->findChild<QComboBox*>(QStringLiteral("py_vazio"));
    ASSERT_NE(vazio, nullptr);
    EXPECT_EQ(vazio->count(), 0);
    EXPECT_EQ(vazio->currentIndex(), -1);
    // Nothing was chosen in this combo, so the first option counts.
    EXPECT_EQ(w.valoresParametros().value(QStringLiteral("uf")), QStringLiteral("SP"));
    // One label for each of the four entries, the one of unknown tipo included.
    EXPECT_EQ(w.pnlParametros->findChildren<QLabel*>().size(), 4);

    // built again: nothing of the first build survives
    ASSERT_TRUE(w.GerarInterfaceParametros(QStringLiteral(R"([{"label":"Nome","tipo":"string","nome_campo":"nome"}])")));
    // No events are processed between the two builds, so a deleteLater on an input still inside
    // the panel would leave it to be found here.
    EXPECT_EQ(w.pnlParametros->findChild<QLineEdit*>(QStringLiteral("py_qtd")), nullptr);
    EXPECT_EQ(w.valoresParametros().keys(), QStringList {QStringLiteral("nome")});
    // a refused layout says why
    EXPECT_FALSE(w.GerarInterfaceParametros(QStringLiteral(R"([{"label":"A","tipo":"string","nome_campo":"a b"}])")));
    // The blank in "a b" makes the name invalid. A count of one also shows that the two accepted
    // layouts raised no message.
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_F(Janelas, TheRunnerAsksEachParameterAndRunsReadOnly)
{
    const QString papel = QStringLiteral("kiv_consulta_teste_jan");
    auto& pg = kiv::testing::PgTestServer::instance();
    pg.execAdmin(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') then "
                                "create role %1 login nosuperuser nocreatedb nocreaterole noinherit; end if; end $$")
                     .arg(papel));
    banco.sql("insert into clientes (id_cliente, nome, cidade, uf) values (1, 'ANA', 'CAMPINAS', 'SP'), "
              "(2, 'BIA', 'CAMPINAS', 'MG'), (3, 'CAIO', 'RECIFE', 'PE');"
              "insert into relatorio_personalizados (id_relatorio_personalizados, nome, sql) values "
              "(1, 'Clientes por cidade', 'select nome, uf from clientes where cidade = :cidade and uf <> :uf'), "
              "(2, 'Apaga', 'delete from clientes')");
    auto& principal = banco.dm->dmgeral->UniConnection1;
    std::unique_ptr<kiv::platform::db::Connection> leitura;
    // The connection is made at the first request and then reused. leitura is declared before w,
    // so it still exists when the window is destroyed.
    TfrmRel_Personalizado w(contexto(), [&]() -> kiv::platform::db::Connection& {
        if (!leitura)
            leitura = conectaConsulta(principal, papel, QStringLiteral("x"), QStringLiteral("teste"));
        return *leitura;
    });
    w.FormShow();
    ASSERT_EQ(w.lstRelatorios->count(), 2);
    // The report with id 1 stands in row 1, after "Apaga" with id 2, so a row number must not be
    // taken for an id.
    EXPECT_EQ(w.lstRelatorios->item(1)->text(), QStringLiteral("Clientes por cidade"));

    // Montar before a report is picked
    w.btnMontarClick();
    EXPECT_EQ(dialogs.texts(), QStringList {QStringLiteral("Escolha um relatório na lista.")});

    w.lstRelatorios->setCurrentRow(1);
    // The click handler is called by hand after the row is set; it fills the grid, with the names
    // in column 0 and the values to be typed in column 1.
    w.lstRelatoriosClick();
    ASSERT_EQ(w.grdParametros->rowCount(), 2);
    EXPECT_EQ(w.grdParametros->item(0, 0)->text(), QStringLiteral(":cidade"));
    EXPECT_EQ(w.grdParametros->item(1, 0)->text(), QStringLiteral(":uf"));
    w.grdParametros->item(0, 1)->setText(QStringLiteral("CAMPINAS"));
    w.grdParametros->item(1, 1)->setText(QStringLiteral("MG"));
    w.btnMontarClick();
    ASSERT_TRUE(w.qryResultado.isActive());
    // CAMPINAS leaves ANA and BIA, and "uf <> MG" drops BIA.
    ASSERT_EQ(w.qryResultado.recordCount(), 1);
    EXPECT_EQ(w.qryResultado.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("ANA"));

    // the values stay for another run; the statement is read afresh
    banco.sql("update relatorio_personalizados set sql = 'select nome from clientes where cidade = :cidade and uf <> :uf "
              "order by nome desc' where id_relatorio_personalizados = 1");
    // No state is XX, so both CAMPINAS rows pass. BIA comes first only if the changed text with
    // "order by nome desc" was read from the table, as the report is not picked again.
    w.grdParametros->item(1, 1)->setText(QStringLiteral("XX"));
    w.btnMontarClick();
    ASSERT_EQ(w.qryResultado.recordCount(), 2);
    EXPECT_EQ(w.qryResultado.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("BIA"));
    // Sorts by the first column, ascending, which brings ANA back to the top.
    w.dbgrdResultadoTitleClick(0);
    EXPECT_EQ(w.qryResultado.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("ANA"));

    // a report that writes is refused by the database, and the grid stays empty
    w.lstRelatorios->setCurrentRow(0);
    w.lstRelatoriosClick();
    EXPECT_EQ(w.grdParametros->rowCount(), 0);
    w.btnMontarClick();
    EXPECT_FALSE(w.qryResultado.isActive());
    // The first message was the request to pick a report, the second is this refusal; the runs in
    // between added none.
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(banco.value("select count(*) from clientes"), QStringLiteral("3"));
}

TEST_F(Janelas, TheRunnerRunsOffItsThreadStopsOnPararAndAsksTheAdministrator)
{
    if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable() || !kiv::reports::personalizados::faltaParaScripts({}).isEmpty())
        GTEST_SKIP() << "python3 and bubblewrap are needed (scripts/install.sh installs them)";
    // The flush sends "comecou" before the long sleep begins, so the test can see output from a
    // run that has not ended.
    banco.sql("insert into python (id_python, nome, layout, codigo) values "
              "(1, 'Espera', '', 'import time\nprint(\"comecou\", flush=True)\ntime.sleep(300)')");
    int pedidos = 0;
    bool libera = false;
    auto executor = std::make_shared<ExecutorPython>();
    // The last argument stands for the administrator's release; it counts the requests and gives
    // the current value of libera, so the same window can be refused first and let in later.
    Tfrmpython w(contexto(), [] { return ConexaoScript {}; }, executor, [&] {
        ++pedidos;
        return libera;
    });
    // refused: the window closes before it lists anything
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(pedidos, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.lstScripts->count(), 0);

    libera = true;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(pedidos, 2) << "asked at each opening";
    ASSERT_EQ(w.lstScripts->count(), 1);
    // No row is picked by hand: after opening, the window already has a script to go on with.
    w.btnAvancarClick();
    QTest::mouseClick(w.btnExecutar, Qt::LeftButton);
    // back at once: the run goes on while the window takes events
    EXPECT_TRUE(executor->executando());
    EXPECT_FALSE(w.btnExecutar->isEnabled());
    EXPECT_TRUE(w.btnParar->isEnabled());
    // The limit turns a run that never prints into a failed check instead of an endless loop. The
    // events have to be processed here, as the output reaches the memo through them.
    QDeadlineTimer prazo(10000);
    while (!w.mmoSaida->toPlainText().contains(QStringLiteral("comecou")) && !prazo.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(w.mmoSaida->toPlainText().contains(QStringLiteral("comecou"))) << "what it prints shows as it comes";
    QTest::mouseClick(w.btnParar, Qt::LeftButton);
    // No events are processed between the click and this check, so the click returns only when the
    // run has ended.
    EXPECT_FALSE(executor->executando());
    EXPECT_TRUE(w.mmoSaida->toPlainText().endsWith(QStringLiteral("Execução interrompida pelo usuário.")))
        << w.mmoSaida->toPlainText().toStdString();
    EXPECT_TRUE(w.btnExecutar->isEnabled());
    EXPECT_FALSE(w.btnParar->isEnabled());

    // closing the window stops a run still going
    QTest::mouseClick(w.btnExecutar, Qt::LeftButton);
    ASSERT_TRUE(executor->executando());
    // Closed without Parar, and with 300 seconds of sleep ahead of the script, so the run cannot
    // have ended by itself.
    w.close();
    QApplication::processEvents();
    EXPECT_FALSE(executor->executando());
}

TEST_F(Janelas, TheScriptsRegisterOpensOnlyWithTheAdministratorsRelease)
{
    banco.usuarioComTodosOsAcessos();
    banco.abreLogin();
    banco.abreAcessos();
    banco.sql("insert into python (id_python, nome, codigo) values (1, 'A', 'print(1)')");
    // Both rounds use the same user and data, so the answer of liberacao is the one thing that
    // decides whether the window opens.
    for (const bool libera : {false, true}) {
        SCOPED_TRACE(libera);
        TfrmCad_Scripts w(contexto());
        // Set before show(), since the question is asked when the window opens.
        w.liberacao = [libera] { return libera; };
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(w.qryPython.isActive(), libera) << "the scripts are not even read without it";
        EXPECT_EQ(w.isVisible(), libera);
        w.close();
    }
}

TEST_F(Janelas, TheCustomFieldSearchIgnoresTheCase)
{
    banco.usuarioComTodosOsAcessos();
    banco.abreLogin();
    banco.abreAcessos();
    // The table name is stored once in small and once in capital letters. Searching for PROD must
    // find both and leave out the clientes row: 2 of 3.
    banco.sql("insert into campos_personalizado (tabela, campo, tamanho, mascara) values "
              "('produtos', 'COR', 10, ''), ('PRODUTOS', 'VOLTAGEM', 5, ''), ('clientes', 'TIME', 20, '')");
    TfrmCad_Campo_Personalizado w(contexto());
    w.show();
    auto& q = w.qryCampos_personalizados;
    ASSERT_TRUE(q.isActive());
    EXPECT_EQ(q.recordCount(), 3);
    w.edtPesquisa->setText(QStringLiteral("PROD"));
    w.edtPesquisaChange();
    EXPECT_EQ(q.recordCount(), 2);
    w.close();
}

} // namespace
