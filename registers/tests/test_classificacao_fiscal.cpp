// The fiscal classification register on a real PostgreSQL, and its update from a central database
// on a throwaway MariaDB.
#include "platform/db/MySqlConnection.h"
#include "platform/db/Query.h"
#include "platform/testing/MariaDbTestServer.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Edit.h"
#include "registers/ClassificacaoFiscal.h"
#include "registers/ui/TfrmCad_Classificacao_Fiscal.h"
#include "registers/ui/TfrmCad_Classificacao_Fiscal_UF.h"
#include "shell/CentralDb.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QApplication>
#include <QFile>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv::registers;
using namespace kiv::registers::ui;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::shell::ui::CadastroContext;
using kiv::shell::ui::TfrmCad_Modelo;

namespace {

// Every required column of a classification, as a values list after `classificacao, descricao`.
constexpr const char* kColunas =
    "classificacao, descricao, aliquota_importacao, mod_det_bc_st, imposto_federal, imposto_importado,"
    " imposto_estadual, imposto_municipal, diferimento, saida_aliq_ipi, saida_aliq_pis, saida_aliq_cofins,"
    " saida_cst_ipi, saida_cst_pis, saida_cst_cofins";

// Tests fill the tables through sql() and classificacao(), call abre() to open the window, then
// drive it by its own handlers and compare what the database holds. The answers queued in
// `dialogs` take the place of a user, so each one must be queued before the click that asks the
// question.
class Ncm : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        // The one user may view, include, alter and delete but is not master. The four tax pairs
        // name only three distinct states, SP, RJ and MG, with RJ in three of the pairs, so a
        // state list that repeated a state would show up in the row counts.
        abreBanco(QStringLiteral("ncm"),
                  "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                  " values (1, 'A3000', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO');"
                  "insert into icmexterno (uforigem, ufdestino) values ('SP', 'SP'), ('SP', 'RJ'), ('RJ', 'MG'),"
                  " ('MG', 'RJ')");
        banco->abreAcessos();
    }
    void TearDown() override
    {
        // The window goes before the database because its context holds references to the data
        // modules in `dm`. A test may end in mid-edit, so the edit is cancelled before the window
        // closes. `errors` is checked after that, so errors collected up to the closing still fail
        // the test.
        kiv::platform::ui::setUnhandledErrorHandler({});
        // Stays null when the test never reached abre(), for instance when the MariaDB fixture
        // skips.
        if (w) {
            if (w->query().isEditing())
                w->query().cancel();
            w->close();
            w.reset();
        }
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        fechaBanco();
    }

    // The values of one column over the rows a select gives, joined by "|".
    QString valores(const QString& select)
    {
        // Rows come in the order the select gives, so a select that may return several needs its
        // own "order by". Three state rows give "MG|RJ|SP", and no rows give an empty string.
        kiv::platform::db::Query q(dm->dmgeral->UniConnection1, select);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString();
        return out.join(QLatin1Char('|'));
    }

    // A classification with every required column; `resto` fills them after NCM and description.
    void classificacao(const char* ncm, const char* descricao,
                       const char* resto = "0, '0', 1, 2, 3, 4, 'NAO', 0, 9.99, 9.99, '50', '99', '99'")
    {
        // The texts are pasted into the statement, so they must be Latin-1 and hold no single
        // quote. With the default `resto` the sales PIS and COFINS rates are 9.99 and their CSTs
        // '99', values the update never writes, which makes an untouched row easy to recognise.
        sql(QStringLiteral("insert into classificacao_fiscal (%1) values ('%2', '%3', %4)")
                .arg(QLatin1String(kColunas), QLatin1String(ncm), QLatin1String(descricao), QLatin1String(resto)));
    }

    void abre()
    {
        // The last member is called only when the window needs the central database, so opening
        // the window works without one. It reads the settings from the program folder at that
        // moment.
        CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}, [this] {
                                return kiv::shell::abreCentral(dm->dmgeral->UniConnection2, dm->dmgeral->programFolder());
                            }};
        w = std::make_unique<TfrmCad_Classificacao_Fiscal>(std::move(ctx));
        w->show();
        QApplication::setActiveWindow(w.get());
        // The tests compare QApplication::focusWidget(), which means something only while the
        // window is active. A failure here returns from abre() alone; the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    // "campo=valor;..." into the current record.
    void preenche(const char* texto)
    {
        // Each pair is cut at its first "=", so a value may contain "=" but not ";". "descricao="
        // clears the field. Values go straight to the dataset fields, past the editors, and
        // decimals are written with a comma as in "13,45"; the record must already be in insert or
        // edit state.
        for (const QString& par : QString::fromUtf8(texto).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype igual = par.indexOf(QLatin1Char('='));
            w->query().fieldByName(par.left(igual)).setAsString(par.mid(igual + 1));
        }
    }

    // Null until abre() runs; owned by the fixture so that TearDown can close it before the
    // database.
    std::unique_ptr<TfrmCad_Classificacao_Fiscal> w;
};

// Leaves out `classificacao` on purpose: a record filled from this list fails only on the NCM,
// which the first save in the test below relies on.
constexpr const char* kRequeridos =
    "descricao=ARROZ;aliquota_importacao=0;mod_det_bc_st=4;imposto_federal=13,45;imposto_importado=0;"
    "imposto_estadual=12;imposto_municipal=0;diferimento=NAO;saida_aliq_ipi=0;saida_aliq_pis=0;"
    "saida_aliq_cofins=0;saida_cst_ipi=53;saida_cst_pis=06;saida_cst_cofins=06";

TEST_F(Ncm, NovoGravaComSeusEstadosERecusaNcmRepetido)
{
    classificacao("84713012", "MAQUINAS");
    classificacao("22030000", "CERVEJA");
    abre();
    EXPECT_EQ(w->pgcOpcoes->tabText(0), QStringLiteral("Classificação"));
    EXPECT_EQ(w->pgcOpcoes->tabText(1), QStringLiteral("UF"));
    // The column is padded with blanks to eleven characters, hence trimmed() here and the three
    // trailing blanks in the locate() calls of other tests.
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("classificacao")).asString().trimmed(), QStringLiteral("22030000"));

    w->btnNovoClick();
    ASSERT_EQ(w->query().state(), DatasetState::Insert);
    EXPECT_EQ(w->pgcOpcoes->currentWidget(), w->tsDetalhe);
    EXPECT_EQ(QApplication::focusWidget(), w->edtClassificacao);
    // Defaults a new record gets before anything is typed.
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("entrada_cst_pis")).asString(), QStringLiteral("4"));
    EXPECT_EQ(w->query().fieldByName(QStringLiteral("aliquota_importacao")).asDecimal(), kiv::platform::Decimal(0));

    // Nothing typed in the NCM: its editor shows only the mask.
    preenche(kRequeridos);
    EXPECT_EQ(w->edtClassificacao->displayText(), QLatin1String(kNcmEmBranco));
    w->btnSalvarClick();
    EXPECT_EQ(dialogs.last().kind, DialogKind::Alert);
    EXPECT_EQ(ultimo(), QStringLiteral("Campo classificação obrigatório"));

    // The checks run one after the other: blank NCM, repeated NCM, then the required description.
    // Each round repairs just the fault reported before, and the record stays in insert state
    // after a refusal so that typing can go on.
    preenche("classificacao=84713012");
    w->btnSalvarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("NCM já cadastrado"));
    EXPECT_EQ(w->query().state(), DatasetState::Insert);

    // A free NCM with the description emptied, so the save gets past both NCM checks and stops at
    // the required field.
    preenche("classificacao=10063021;descricao=");
    w->btnSalvarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("O campo Descrição é obrigatório"));

    preenche("descricao=ARROZ SEMIBRANQUEADO");
    // The save asks for confirmation once its checks pass, so the answer has to be waiting before
    // the click.
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    ASSERT_EQ(w->query().state(), DatasetState::Browse);
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal")), QStringLiteral("3"));
    const QString codigo = value(QStringLiteral("select codigo from classificacao_fiscal where classificacao = '10063021'"));
    // Saving also writes one row per state of `icmexterno`, each state once and in alphabetical
    // order; ordering by id shows the order of insertion.
    EXPECT_EQ(valores(QStringLiteral("select uf from classificacao_fiscal_uf where classificacao_fiscal = %1 order by"
                                     " id_classificacao_fiscal_uf").arg(codigo)),
              QStringLiteral("MG|RJ|SP"));
    EXPECT_EQ(value(QStringLiteral("select entrada_cst_pis from classificacao_fiscal where codigo = %1").arg(codigo)),
              QStringLiteral("4"));
}

TEST_F(Ncm, ModificarSoTestaONcmQuandoEleMuda)
{
    classificacao("84713012", "MAQUINAS");
    classificacao("22030000", "CERVEJA");
    abre();
    // Moves to the other record, since the window opens on 22030000.
    ASSERT_TRUE(w->query().locate(QStringLiteral("classificacao"), QStringLiteral("84713012   ")));
    w->btnModificarClick();
    EXPECT_EQ(QApplication::focusWidget(), w->edtClassificacao);
    // The NCM is left as it was. Were the duplicate test made here too, the record could collide
    // with itself and no existing classification could be saved again.
    preenche("descricao=MAQUINAS PORTATEIS");
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    EXPECT_EQ(w->query().state(), DatasetState::Browse);
    EXPECT_EQ(value(QStringLiteral("select descricao from classificacao_fiscal where classificacao = '84713012'")),
              QStringLiteral("MAQUINAS PORTATEIS"));

    w->btnModificarClick();
    // Now the NCM becomes that of the other row, so the duplicate test applies and the record
    // stays in edit state.
    preenche("classificacao=22030000");
    w->btnSalvarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("NCM já cadastrado"));
    EXPECT_EQ(w->query().state(), DatasetState::Edit);

    // Leaving the sales COFINS rate asks to save.
    preenche("classificacao=84713012");
    // The question is raised by the focus leaving this editor, so it must have the focus first.
    // Answering No leaves the record unsaved.
    w->edtSaida_Aliq_Cofins->setFocus();
    dialogs.answer(DialogButton::No);
    w->edtClassificacao->setFocus();
    EXPECT_EQ(ultimo(), QStringLiteral("Deseja realmente salvar?"));
    // Queued for the cancel that follows, so the edit ends before TearDown.
    dialogs.answer(DialogButton::Yes);
    w->btnCancelaClick();
}

TEST_F(Ncm, AbaUFCompletaOsEstadosEEditaUmaLinha)
{
    classificacao("84713012", "MAQUINAS");
    // One classification crossed with two states gives two rows, SP and RJ, both with `saida_4` at
    // 40. MG is the state left for the tab to add.
    sql("insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_4) select codigo, uf, 40"
        " from classificacao_fiscal, (values ('SP'), ('RJ')) e(uf)");
    abre();
    w->pgcOpcoes->setCurrentWidget(w->tsUF);
    // By id, the old rows still come first and MG last: the missing state was appended and the
    // existing rows were not written again.
    EXPECT_EQ(valores(QStringLiteral("select uf from classificacao_fiscal_uf order by id_classificacao_fiscal_uf")),
              QStringLiteral("SP|RJ|MG"));
    auto& uf = w->queryUF();
    EXPECT_EQ(uf.recordCount(), 3);
    // The tab's own query is sorted by state, MG, RJ, SP, so it opens on the row just added
    // although that row has the highest id.
    EXPECT_EQ(uf.fieldByName(QStringLiteral("uf")).asString(), QStringLiteral("MG"));
    // Showing the tab again adds nothing.
    w->pgcOpcoes->setCurrentWidget(w->tsDetalhe);
    w->pgcOpcoes->setCurrentWidget(w->tsUF);
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal_uf")), QStringLiteral("3"));

    uf.next();   // RJ
    bool aberta = false;
    // The hook receives the editing window, and its steps run inside the click on btnModificarUF
    // further down. An ASSERT that fails in it leaves only the lambda.
    w->mostraUF = [&](TfrmCad_Classificacao_Fiscal_UF& j) {
        j.show();
        QApplication::setActiveWindow(&j);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
        // Without this flag a hook that was never called would skip its checks unnoticed.
        aberta = true;
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Cadatro de Classificacao Fiscal UF"));
        EXPECT_FALSE(j.edtUF->isEnabled());
        EXPECT_EQ(j.edtUF->text(), QStringLiteral("RJ"));
        EXPECT_EQ(QApplication::focusWidget(), j.edt4);
        // "12%" and "7%" stand above "4%"; Enter goes on to "MVA Original".
        EXPECT_LT(j.edt12->y(), j.edt7->y());
        EXPECT_LT(j.edt7->y(), j.edt4->y());
        QTest::keyClick(j.edt4, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), j.edtOriginal);
        j.edt4->setFocus();
        // The editor already holds the stored 40, so the text is selected for the typed "45,5" to
        // replace it rather than join it.
        j.edt4->selectAll();
        QTest::keyClicks(j.edt4, QStringLiteral("45,5"));
        j.btnGravarClick();
        EXPECT_FALSE(j.isVisible());
    };
    QTest::mouseClick(w->btnModificarUF, Qt::LeftButton);
    EXPECT_TRUE(aberta);
    // 45,5 typed with a comma is stored as 45.5000 in the row the cursor stood on; SP keeps its
    // 40.0000, which shows that the write is limited to one state.
    EXPECT_EQ(value(QStringLiteral("select saida_4 from classificacao_fiscal_uf where uf = 'RJ'")),
              QStringLiteral("45.5000"));
    EXPECT_EQ(value(QStringLiteral("select saida_4 from classificacao_fiscal_uf where uf = 'SP'")),
              QStringLiteral("40.0000"));
}

TEST_F(Ncm, ModificarUFPedeODireitoDeAlterar)
{
    classificacao("84713012", "MAQUINAS");
    sql("update acesso set altera = 'NAO'");
    // SetUp has already opened the permissions, so they must be read again before the window is
    // built or it would still see the old right.
    dm->dmgeral->qryPermissao.refresh();
    abre();
    w->pgcOpcoes->setCurrentWidget(w->tsUF);
    EXPECT_FALSE(w->btnModificarUF->isEnabled());
    bool aberta = false;
    w->mostraUF = [&](TfrmCad_Classificacao_Fiscal_UF&) { aberta = true; };
    // A mouse click on a disabled button does nothing, so the handler is called directly to show
    // that it checks the right by itself.
    w->btnModificarUFClick();
    EXPECT_FALSE(aberta);
}

TEST_F(Ncm, ExcluirLevaAsLinhasPorEstadoSoQuandoExclui)
{
    classificacao("84713012", "MAQUINAS");
    classificacao("22030000", "CERVEJA");
    // One SP row for each classification, two in all, so that the deletion can be seen to take one
    // and leave the other.
    sql("insert into classificacao_fiscal_uf (classificacao_fiscal, uf) select codigo, 'SP' from classificacao_fiscal");
    abre();
    ASSERT_TRUE(w->query().locate(QStringLiteral("classificacao"), QStringLiteral("84713012   ")));
    dialogs.answer(DialogButton::No);
    w->btnExcluirClick();
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal_uf")), QStringLiteral("2"));

    dialogs.answer(DialogButton::Yes);
    w->btnExcluirClick();
    EXPECT_EQ(valores(QStringLiteral("select classificacao from classificacao_fiscal")), QStringLiteral("22030000"));
    // The joined count shows that the remaining row belongs to the remaining classification, and
    // the plain count after it that no row was left without a parent.
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal_uf f join classificacao_fiscal c"
                                   " on c.codigo = f.classificacao_fiscal")),
              QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal_uf")), QStringLiteral("1"));
    // Only the confirmed deletion leaves a log entry; the refused one wrote nothing.
    EXPECT_EQ(value(QStringLiteral("select count(*) from logs")), QStringLiteral("1"));
}

TEST_F(Ncm, PesquisaPorNcmOuDescricao)
{
    classificacao("84713012", "MAQUINAS");
    classificacao("22030000", "CERVEJA DE MALTE");
    classificacao("22021000", "AGUA COM ACUCAR 8471");
    abre();
    struct Caso {
        const char* texto;
        int linhas;
    };
    // "8471" finds one row by its NCM and another by its description. "2202" finds 22021000 but
    // not 22030000. "O'" must be treated as text, giving no rows instead of a broken statement,
    // and an empty search brings back all three.
    for (const Caso& c : {Caso {"8471", 2}, Caso {"CERVEJA", 1}, Caso {"2202", 1}, Caso {"O'", 0}, Caso {"", 3}}) {
        SCOPED_TRACE(c.texto);
        w->edtPesquisa->setText(QString::fromLatin1(c.texto));
        EXPECT_EQ(w->query().recordCount(), c.linhas);
    }
    EXPECT_TRUE(w->dbgrdDBGrd1->isColumnHidden(0));
}

// The same register with a central database on MariaDB.
class NcmCentral : public Ncm {
protected:
    void SetUp() override
    {
        // The base comes first so that TearDown, which also runs after a skip, has a database to
        // close.
        Ncm::SetUp();
        auto& maria = kiv::testing::MariaDbTestServer::instance();
        if (!maria.available())
            GTEST_SKIP() << maria.why().toStdString();
        centralDb = maria.createDatabase(QStringLiteral("central_ncm"));
        maria.configure(central, centralDb);
        // This connection belongs to the test and only prepares the central tables; the window
        // reads them through UniConnection2.
        central.connect();
        central.execSql(QStringLiteral(
            "create table _classificacao_fiscal (id int auto_increment primary key, classificacao varchar(11),"
            " descricao varchar(120) character set latin1, aliquota_importacao decimal(9,4), mod_det_bc_st varchar(1),"
            " entrada_aliq_ipi decimal(9,4), entrada_aliq_pis decimal(9,4), entrada_aliq_cofins decimal(9,4),"
            " entrada_cst_ipi varchar(2), entrada_cst_pis varchar(2), entrada_cst_cofins varchar(2), cest varchar(7),"
            " imposto_federal double, imposto_importado double, imposto_estadual double, imposto_municipal double)"));
        central.execSql(QStringLiteral("create table _classificacao_fiscal_monofasicos (ncm varchar(8))"));
        // "AÇÚCAR CRISTAL" written as UTF-8 bytes into a single-byte column, as the central side has it.
        central.execSql(QStringLiteral(
            "insert into _classificacao_fiscal (classificacao, descricao, aliquota_importacao, mod_det_bc_st,"
            " entrada_aliq_ipi, entrada_aliq_pis, entrada_aliq_cofins, entrada_cst_ipi, entrada_cst_pis,"
            " entrada_cst_cofins, cest, imposto_federal, imposto_importado, imposto_estadual, imposto_municipal)"
            " values ('17019900', X'41C387C39A434152204352495354414C', 0, '3', 5, 1.65, 7.6, '00', '50', '50',"
            " '1710200', 13.45, 0.1, 18, 0),"
            " ('84713012', 'MÁQUINAS PORTÁTEIS', 2, '4', 0, 0, 0, '49', '70', '70', '2100100', 15.7, 22.4,"
            " 12, 0.5),"
            " ('30049099', 'MEDICAMENTOS', 0, '0', 0, 2.1, 9.9, '02', '70', '70', NULL, 8.75, 10.2, 18, 0)"));
        // "3004" matches a row that exists only in the central table, "2202" one that exists only
        // locally. An empty prefix would match every NCM if it were not passed over.
        central.execSql(QStringLiteral("insert into _classificacao_fiscal_monofasicos values ('3004'), ('2202'), ('')"));
        // The local table: one classification the central side also has, one it lacks.
        classificacao("84713012", "MAQUINAS", "1, '0', 1, 2, 3, 4, 'NAO', 5, 9.99, 9.99, '50', '99', '99'");
        // Starts with normal sales rates and CST '01', so that the change to zero and '04' can be
        // seen, as can its absence when the prefixes cannot be read.
        classificacao("22021000", "AGUA MINERAL", "0, '0', 1, 2, 3, 4, 'NAO', 0, 1.65, 7.6, '50', '01', '01'");
        sql("insert into empresa (razaosocial, regime_fed) values ('LOJA', 'SIMPLES')");
    }

    void conectaCentral()
    {
        // Connects the application's central connection directly, so the tests that use this need
        // no [CENTRAL] section in conf.ini.
        auto& c = dm->dmgeral->UniConnection2;
        kiv::testing::MariaDbTestServer::instance().configure(c, centralDb);
        c.connect();
    }
    void regime(const char* texto)
    {
        sql(QStringLiteral("update empresa set regime_fed = '%1'").arg(QLatin1String(texto)));
        // An open query would go on giving the old regime; closed, it has to be read again.
        dm->dmgeral->qryEmpresa.close();
    }
    // A column of a local classification.
    QString coluna(const char* ncm, const char* nome)
    {
        return value(QStringLiteral("select %1 from classificacao_fiscal where classificacao = '%2'")
                         .arg(QLatin1String(nome), QLatin1String(ncm)));
    }
    void atualiza()
    {
        // Ok answers the question that precedes the update.
        dialogs.answer(DialogButton::Ok);
        QTest::mouseClick(w->btnAtualizar, Qt::LeftButton);
    }
    void escreveCentralNoConf(const QString& servidor)
    {
        // Appends a section, so a second call on the same file leaves two [CENTRAL] sections. The
        // server is given as host:port.
        QFile conf(banco->dir.filePath(QStringLiteral("conf.ini")));
        ASSERT_TRUE(conf.open(QIODevice::Append));
        conf.write(QStringLiteral("[CENTRAL]\r\nSERVIDOR=%1\r\nUSUARIO=root\r\nBANCO=%2\r\nCERTIFICADO_CA=%3\r\n")
                       .arg(servidor, centralDb, kiv::testing::MariaDbTestServer::instance().caFile())
                       .toUtf8());
    }

    QString centralDb;
    kiv::platform::db::MySqlConnection central;
};

TEST_F(NcmCentral, AtualizacaoPorRegimeFederal)
{
    struct Caso {
        const char* regime;
        const char* pis;      // sales PIS and COFINS of a new classification, "" for none
        const char* cofins;
        const char* cst;
    };
    const Caso casos[] = {
        {"LUCRO PRESUMIDO", "0.6500", "3.0000", "01"},
        {"SIMPLES", "0.0000", "0.0000", "49"},
        {"LUCRO GERAL", "1.6500", "7.6000", "01"},
        {"MEI", "", "", ""},
    };
    conectaCentral();
    abre();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regime);
        // Takes away what the previous round added, so that 17019900 and 30049099 are new again
        // under each regime. The state rows go too, and the count of three below is this round's
        // own.
        sql("delete from classificacao_fiscal where classificacao not in ('84713012', '22021000');"
            "delete from classificacao_fiscal_uf");
        regime(c.regime);
        // Needed for first() to be this round's question and not that of an earlier one.
        dialogs.clear();
        atualiza();
        ASSERT_EQ(ultimo(), QStringLiteral("Atualização concluída!"));
        EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("Deseja realmente atualizar a tabela de NCM?"));

        // New: rates and CSTs of the central row, sales PIS/COFINS by the regime, IPI 0 "53".
        EXPECT_EQ(coluna("17019900", "saida_aliq_pis"), QString::fromLatin1(c.pis));
        EXPECT_EQ(coluna("17019900", "saida_aliq_cofins"), QString::fromLatin1(c.cofins));
        EXPECT_EQ(coluna("17019900", "saida_cst_pis"), QString::fromLatin1(c.cst));
        EXPECT_EQ(coluna("17019900", "saida_cst_cofins"), QString::fromLatin1(c.cst));
        // The sales IPI does not follow the central purchase rate, which is 5 for this row.
        EXPECT_EQ(coluna("17019900", "saida_aliq_ipi"), QStringLiteral("0.0000"));
        EXPECT_EQ(coluna("17019900", "saida_cst_ipi"), QStringLiteral("53"));
        EXPECT_EQ(coluna("17019900", "entrada_aliq_ipi"), QStringLiteral("5.0000"));
        EXPECT_EQ(coluna("17019900", "entrada_aliq_pis"), QStringLiteral("1.6500"));
        EXPECT_EQ(coluna("17019900", "entrada_cst_pis"), QStringLiteral("50"));
        EXPECT_EQ(coluna("17019900", "mod_det_bc_st"), QStringLiteral("3"));
        EXPECT_EQ(coluna("17019900", "imposto_federal"), QStringLiteral("13.4500"));
        EXPECT_EQ(coluna("17019900", "imposto_importado"), QStringLiteral("0.1000"));
        EXPECT_EQ(coluna("17019900", "cest"), QStringLiteral("1710200"));
        // The two bytes stored for each accented letter must come back as one letter.
        EXPECT_EQ(coluna("17019900", "descricao"), QStringLiteral("AÇÚCAR CRISTAL"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal_uf u join classificacao_fiscal c"
                                       " on c.codigo = u.classificacao_fiscal where c.classificacao = '17019900'")),
                  QStringLiteral("3"));

        // Present already: keeps its rates and CSTs, takes the description, CEST and burdens.
        EXPECT_EQ(coluna("84713012", "saida_aliq_pis"), QStringLiteral("9.9900"));
        EXPECT_EQ(coluna("84713012", "saida_cst_pis"), QStringLiteral("99"));
        // The central row has 2 here, so the 1 proves that the local rate was kept.
        EXPECT_EQ(coluna("84713012", "aliquota_importacao"), QStringLiteral("1.0000"));
        EXPECT_EQ(coluna("84713012", "descricao"), QStringLiteral("MÁQUINAS PORTÁTEIS"));
        EXPECT_EQ(coluna("84713012", "cest"), QStringLiteral("2100100"));
        EXPECT_EQ(coluna("84713012", "imposto_federal"), QStringLiteral("15.7000"));
        EXPECT_EQ(coluna("84713012", "imposto_municipal"), QStringLiteral("0.5000"));

        // Monophasic prefixes: a new row and a row the central table does not have; the empty one
        // touches nothing.
        for (const char* ncm : {"30049099", "22021000"}) {
            SCOPED_TRACE(ncm);
            // The prefixes win over the regime: the zero rates and '04' hold in all four rounds,
            // even where the regime sets other values for new rows.
            EXPECT_EQ(coluna(ncm, "saida_aliq_pis"), QStringLiteral("0.0000"));
            EXPECT_EQ(coluna(ncm, "saida_aliq_cofins"), QStringLiteral("0.0000"));
            EXPECT_EQ(coluna(ncm, "saida_cst_pis"), QStringLiteral("04"));
            EXPECT_EQ(coluna(ncm, "saida_cst_cofins"), QStringLiteral("04"));
        }
        EXPECT_EQ(coluna("22021000", "descricao"), QStringLiteral("AGUA MINERAL"));
    }
    // The list shows what was stored.
    EXPECT_EQ(w->query().recordCount(), 4);
}

TEST_F(NcmCentral, CancelarNaoAtualiza)
{
    conectaCentral();
    abre();
    dialogs.answer(DialogButton::Cancel);
    w->btnAtualizarClick();
    // The question is the only dialog: after Cancel neither a completion nor an error message
    // follows.
    EXPECT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal")), QStringLiteral("2"));
}

TEST_F(NcmCentral, SemCentralDizPorqueELigaPeloConfIni)
{
    // UniConnection2 is left unconnected and conf.ini has no central section, so the update has
    // nothing to connect to.
    abre();
    atualiza();
    EXPECT_EQ(ultimo(), QStringLiteral("Banco de dados central não configurado"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal")), QStringLiteral("2"));

    // Configured, but nobody answers there.
    escreveCentralNoConf(QStringLiteral("127.0.0.1:1"));
    atualiza();
    EXPECT_EQ(ultimo(), QStringLiteral("Erro ao conectar com servidor na nuvem"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal")), QStringLiteral("2"));

    // The file is started again empty, so that it holds just the section with the working port and
    // not the unreachable one as well.
    QFile::remove(banco->dir.filePath(QStringLiteral("conf.ini")));
    QFile conf(banco->dir.filePath(QStringLiteral("conf.ini")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.close();
    escreveCentralNoConf(QStringLiteral("127.0.0.1:%1").arg(kiv::testing::MariaDbTestServer::instance().port()));
    atualiza();
    EXPECT_EQ(ultimo(), QStringLiteral("Atualização concluída!"));
    // The update itself made the connection, from settings written while the window was already
    // open.
    EXPECT_TRUE(dm->dmgeral->UniConnection2.isConnected());
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal")), QStringLiteral("4"));
}

TEST_F(NcmCentral, FalhaNaLeituraGuardaOQueJaFoiGravado)
{
    conectaCentral();
    abre();
    // The classifications are read and stored before the prefixes, so losing this table stops the
    // update halfway: the two new rows stay, four in all, and 22021000 keeps its CST '01'.
    central.execSql(QStringLiteral("drop table _classificacao_fiscal_monofasicos"));
    atualiza();
    EXPECT_EQ(ultimo(), QStringLiteral("Erro ao conectar com servidor na nuvem"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal")), QStringLiteral("4"));
    EXPECT_EQ(coluna("22021000", "saida_cst_pis"), QStringLiteral("01"));

    central.execSql(QStringLiteral("drop table _classificacao_fiscal"));
    // Back to the two local rows, so that the last count shows that nothing is added when the
    // first read already fails.
    sql("delete from classificacao_fiscal where classificacao not in ('84713012', '22021000')");
    atualiza();
    EXPECT_EQ(ultimo(), QStringLiteral("Erro ao conectar com servidor na nuvem"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from classificacao_fiscal")), QStringLiteral("2"));
}

} // namespace

namespace {

// The database keeps one classification per NCM, whatever window or station writes it.
TEST_F(Ncm, OutraEstacaoNaoRepeteONcm)
{
    classificacao("84713012", "MAQUINAS");
    // A second connection to the same database writes without passing through the window's checks,
    // so only the database can refuse the row.
    auto outra = kiv::shell::testing::conexaoTeste(banco->db);
    // Registered before the inserts, since mensagemErro() is expected to turn the database's
    // refusal into the same text the window shows.
    kiv::shell::registraRotulosBanco();
    const struct {
        const char* ncm;
        // Trailing blanks do not make an NCM different, so the padded one is refused too. A blank
        // NCM may be repeated.
        bool recusa;
    } casos[] = {{"84713012", true}, {"84713012   ", true}, {"84713013", false}, {"", false}, {"", false}};
    // Counts the row already there and grows only when an insert passes: 1, 1, 2, 3, 4 over the
    // five cases.
    int linhas = 1;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ncm);
        QString mensagem;
        try {
            outra->execSql(QStringLiteral("insert into classificacao_fiscal (%1) values (:ncm, 'OUTRA', 0, '0', 1, 2, 3, 4,"
                                          " 'NAO', 0, 9.99, 9.99, '50', '99', '99')")
                               .arg(QLatin1String(kColunas)),
                           {{QStringLiteral("ncm"), QString::fromLatin1(c.ncm)}});
            ++linhas;
        } catch (const std::exception& e) {
            mensagem = kiv::shell::mensagemErro(e);
        }
        // An accepted insert leaves the message empty, so a wrong refusal and a wrong acceptance
        // both fail here.
        EXPECT_EQ(mensagem, c.recusa ? QStringLiteral("NCM já cadastrado") : QString());
        EXPECT_EQ(value("select count(*) from classificacao_fiscal"), QString::number(linhas));
    }
}

} // namespace
