// The NFS-e windows on a real PostgreSQL, opened through the area's registry: the code registers' unique codes
// and search, the screen's save with a stale copy, its refusals, the copy and the RPS adjustment, the search
// dialog, and the service-invoice report read back from its PDF.
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeDANFSeFR.h"
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "invoicing/nfse/RelatorioNotaServico.h"
#include "shell/testing/BancoTeste.h"
#include "invoicing/nfse/ui/CadastrosNfse.h"
#include "invoicing/nfse/ui/DialogosNfse.h"
#include "invoicing/nfse/ui/JanelasNfse.h"
#include "invoicing/nfse/ui/TfrmNFSe.h"
#include "platform/db/Dataset.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/Application.h"
#include "platform/ui/DialogService.h"
#include "shell/Gravacao.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <optional>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::shell::ui::CadastroContext;
using namespace kiv::invoicing::nfse;
using namespace kiv::invoicing::nfse::ui;

namespace {

// The base of the window tests. It registers the area's windows as the program would, keeps their
// factories by class name and gives them services that record instead of acting: opened files go
// to a list and the report goes to a PDF. The service structs are put together inside lambdas, so
// a derived fixture can still set legado, configuracao and registraLog after this SetUp has run.
class TelasNfse : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        abreBanco(QStringLiteral("telas_nfse"));
        registraJanelasNfse(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, f); },
            [this] {
                ServicosNfse s;
                s.conn = &dm->dmgeral->UniConnection1;
                s.dialogs = &dialogs;
                // The screen's own rights check is granted for whichever column it asks about, so
                // a refusal seen in these tests comes from the note's state or its data.
                s.direito = [](const QString&) { return true; };
                s.componenteLegado = legado;
                s.configuracao = configuracao;
                // The member is looked up when something is logged, not when the services are
                // built. A fixture that sets no log leaves it empty, and calling an empty
                // std::function would throw, hence the test.
                s.registraLog = [this](const QString& t) {
                    if (registraLog)
                        registraLog(t);
                };
                s.abreArquivo = [this](const QString& a) { abertos << a; };
                return s;
            },
            [this] {
                ServicosRelatorioNfse s;
                s.conn = &dm->dmgeral->UniConnection1;
                s.dialogs = &dialogs;
                // In place of a preview the report is written to the fixture's PDF, which the
                // report test reads back as text.
                s.mostra = [this](kiv::platform::report::Report& r) { kiv::platform::report::exportPdf(r, pdf); };
                return s;
            },
            [this] { return CadastroContext {dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}}; });
    }
    // The window goes first: its services hold a pointer to the connection that fechaBanco is
    // about to take away.
    void TearDown() override
    {
        janela.reset();
        fechaBanco();
    }

    // Opens a window the way the program does, through its registered factory. The access table is
    // rewritten to hold just this program for user 1, and the rights are loaded again after that,
    // before the window is made. janela keeps the ownership, so a second call destroys the window
    // of the first. The result is null when the factory made another type; callers check it with
    // ASSERT_NE.
    template <class T>
    T* abre(const char* classe, const char* programa)
    {
        sql(QStringLiteral("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)"
                           " values (1, '%1', 'SIM', 'SIM', 'SIM', 'SIM', 'NAO')")
                .arg(QLatin1String(programa)));
        banco->abreAcessos();
        const auto f = fabricas.value(QString::fromLatin1(classe));
        EXPECT_TRUE(f) << classe;
        janela = f();
        janela->show();
        QApplication::processEvents();
        return dynamic_cast<T*>(janela.get());
    }

    // Set by the fixtures that serve a municipal provider's stored notes.
    std::function<kiv::fiscal::nfselegado::TZUDaNFSe&()> legado;
    std::function<ConfiguracaoNfse()> configuracao;
    std::function<void(const QString&)> registraLog;
    QStringList abertos;
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    // One window at a time is owned here. A test that needs two keeps the second in a variable of
    // its own.
    std::unique_ptr<QDialog> janela;
    // Must stay declared before pdf, whose initialiser asks it for a path: members are initialised
    // in the order of their declaration.
    QTemporaryDir pasta;
    QString pdf = pasta.filePath(QStringLiteral("rel.pdf"));
};

// Walks both code registers through the same steps: a new row with a used code, an edit that keeps
// its own code, and an edit that takes another row's code. The first and the last are refused; the
// middle one must pass, which shows that the check does not count the row being edited as its own
// duplicate.
TEST_F(TelasNfse, CodigoRepetidoERecusadoAntesDaPergunta)
{
    // The municipal codes get two rows and the service items one. That difference decides further
    // down whether the edit towards another row's code can be tried at all.
    sql("insert into codigo_trib_mun (codigo, descricao, aliq_issqn, imp_municipal, imp_estadual, imp_federal, dia_vcto,"
        " delay_vcto, codigo_nacional) values ('001', 'MANUTENCAO DE VEICULOS', 2, 2, 0, 13.45, '10', 1, '140101'),"
        " ('002', 'LAVAGEM', 2, 2, 0, 13.45, '10', 1, '140102');"
        "insert into item_lista_servico (codigo, descricao) values ('14.01', 'LUBRIFICACAO')");
    struct Caso {
        const char* classe;
        const char* programa;
        const char* tabela;
        const char* outro;  // a code another row has
    };
    // "002" belongs to the second municipal code, so the first row can be edited towards it.
    // "14.01" is the only service item, so there it serves just the new-row case.
    const Caso casos[] = {{"TfrmCad_Codigo_Trib_Mun", "A3300", "codigo_trib_mun", "002"},
                          {"TfrmCad_Item_Lista_Servico", "A3400", "item_lista_servico", "14.01"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.classe);
        auto* w = abre<TfrmCad_Nfse>(c.classe, c.programa);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(descritorNfse(QString::fromLatin1(c.classe)).titulo));
        auto& q = w->query();
        // Taken before anything is typed. The comparison at the end of the loop shows that neither
        // the refused rows nor the cancelled edits left a row behind.
        const int antes = value(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.tabela))).toInt();
        // A new row with a code already used: refused before any question.
        w->btnNovoClick();
        ASSERT_EQ(q.state(), DatasetState::Insert);
        // Only this register has the rate column. A new row must start with 0 in it, and not with
        // a null, which would read as an empty text.
        if (QLatin1String(c.tabela) == QLatin1String("codigo_trib_mun")) {
            EXPECT_EQ(q.fieldByName(QStringLiteral("aliq_issqn")).asString(), QStringLiteral("0"));
        }
        q.fieldByName(QStringLiteral("codigo")).setAsString(QString::fromLatin1(c.outro));
        q.fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("NOVO"));
        dialogs.clear();
        w->btnSalvarClick();
        EXPECT_EQ(ultimo(), QStringLiteral("Código já cadastrado"));
        EXPECT_EQ(dialogs.calls().size(), 1) << "no question before the refusal";
        // The answer is queued before the click because the handler runs to its end inside the
        // call; nobody could answer in between.
        dialogs.answer(DialogButton::Yes);
        w->btnCancelaClick();
        // Editing the first row without changing its code saves; changing it to another row's code is refused.
        q.first();
        w->btnModificarClick();
        // The code is left alone here, so the duplicate check meets the row's own code and has to
        // let it through.
        q.fieldByName(QStringLiteral("descricao")).setAsString(QStringLiteral("ALTERADO"));
        dialogs.clear();
        dialogs.answer(DialogButton::Yes);
        w->btnSalvarClick();
        EXPECT_NE(ultimo(), QStringLiteral("Código já cadastrado"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where descricao = 'ALTERADO'").arg(QLatin1String(c.tabela))),
                  QStringLiteral("1"));
        // With a single row there is no other code to collide with, so the service items skip this
        // part.
        if (q.recordCount() > 1) {
            q.first();
            w->btnModificarClick();
            q.fieldByName(QStringLiteral("codigo")).setAsString(QString::fromLatin1(c.outro));
            dialogs.clear();
            w->btnSalvarClick();
            EXPECT_EQ(ultimo(), QStringLiteral("Código já cadastrado"));
            dialogs.answer(DialogButton::Yes);
            w->btnCancelaClick();
        }
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.tabela))).toInt(), antes);
        // The window of one register is closed before the next turn rewrites the access table for
        // another program.
        janela.reset();
    }
}

// Adds the invoice data on top of the windows: a company, a tax profile, one code in each of the
// two lists and three notes, one in each state the screen treats differently. Note 1 is not
// transmitted, note 2 is authorised and note 3 is cancelled; the tests refer to them by these ids.
class TelaNfse : public TelasNfse {
protected:
    void SetUp() override
    {
        TelasNfse::SetUp();
        // Several numbers are leaned on later. The profile's 3 and 2 per cent give the recomputed
        // cofins and issqn; 150 is the highest rps, so the next one is 151; the sequence is set to
        // 3, so the first note a test creates gets id 4. Only note 1 is tied to a service order;
        // the others carry 0. Note 3 is dated 40 days back, outside the report's default period.
        sql("insert into empresa (razaosocial, fantasia, nfse_inicial) values ('OFICINA LTDA', 'OFICINA KIV', 100);"
            "insert into trib_nfse (id_trib_nfse, nome, irpj, csll, pis, cofins, issqn, inss)"
            " values (1, 'PADRAO', 1.5, 1, 0.65, 3, 2, 0);"
            "insert into nbs (codigo, descricao) values ('115013000', 'MANUTENCAO');"
            "insert into cclasstribs (cclasstrib, descricao) values ('000001', 'INTEGRAL');"
            "insert into veiculos (id_veiculo, placa, modelo) values (4, 'ABC1D23', 'GOL');"
            "insert into os (id_os, id_veiculo, situacao) values (10, 4, 'FECHADA');"
            "insert into nf_servico (id_nf_servico, id_os, cliente_nome, descricao, total_servicos, status, id_trib_nfse,"
            " ref_nbs, ref_cclasstrib, numero, rps, data_emissao) values"
            " (1, 10, 'MARIA', 'SERVICO', 1500.30, 'NAO TRANSMITIDA', 1, '115013000', '000001', null, null, null),"
            " (2, 0, 'JOAO', 'OUTRO', 80, 'AUTORIZADA', 1, '115013000', '000001', '7', 150, current_date),"
            " (3, 0, 'ANA', 'VELHA', 200, 'CANCELADA', 1, '115013000', '000001', '5', 149, current_date - 40);"
            "select setval('nf_servico_id_nf_servico_seq', 3)");
    }
};

// Two windows on one closed service order, as two people use them: "Novo" with the order typed into its box and
// saved on both before either presses "Gravar"; the first "Gravar" keeps its note, the second is told the order is
// already billed and writes nothing.
TEST_F(TelaNfse, DuasJanelasNumaOsGravamUmaNota)
{
    // Order 12 is closed and has no note yet. Its two services add up to the order's net amount:
    // 80 + 1250.5 = 1330.5.
    sql("insert into os (id_os, id_veiculo, situacao) values (12, 4, 'FECHADA');"
        "update os set liquido = 1330.5 where id_os = 12;"
        "insert into os_servicos (id_os, descricao, preco) values (12, 'ALINHAMENTO', 80), (12, 'MOTOR', 1250.5)");
    auto* a = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(a, nullptr);
    // Made straight from the factory and kept in a local, since a second abre would replace janela
    // and destroy the first window.
    auto outra = fabricas.value(QStringLiteral("TfrmNFSe"))();
    auto* b = dynamic_cast<TfrmNFSe*>(outra.get());
    ASSERT_NE(b, nullptr);
    b->show();
    // Plays one person through "Novo". The click on the button does not return while the new-note
    // dialog is open, so the typing has to come from a timer that fires inside the dialog's own
    // event loop.
    const auto novaNota = [&](TfrmNFSe& w) {
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        bool visto = false;
        QTimer espera;
        espera.setInterval(5);
        // Polls until the modal window is the new-note dialog and is visible; earlier ticks just
        // return. The timer is stopped before any key is sent, because the simulated input can
        // process events and would otherwise let it fire again in the middle.
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* novo = qobject_cast<TfrmNfse_Novo*>(QApplication::activeModalWidget());
            if (!novo || !novo->isVisible())
                return;
            espera.stop();
            visto = true;
            QTest::mouseClick(novo->edtOS, Qt::LeftButton);
            QTest::keyClicks(novo->edtOS, QStringLiteral("12"));
            QTest::mouseClick(novo->btn3, Qt::LeftButton);
        });
        espera.start();
        QTest::mouseClick(w.btnNovo, Qt::LeftButton);
        // Needed when the dialog never came up: the timer would still be running and could act on
        // a later window. The flag then reports that the dialog was missed.
        espera.stop();
        EXPECT_TRUE(visto);
        // The note's NBS and classification picked from their lists by typing their first digits.
        for (const auto& [coluna, digitos] : {std::pair {"ref_nbs", "115"}, std::pair {"ref_cclasstrib", "000"}}) {
            auto* lista = qobject_cast<QComboBox*>(w.editor(QString::fromLatin1(coluna)));
            EXPECT_NE(lista, nullptr) << coluna;
            if (!lista)
                continue;
            // Types only when the list has nothing chosen, so a value the window already filled in
            // is kept. "115" leads to 115013000 and "000" to 000001, the only row in each list.
            if (lista->currentData().toString().isEmpty()) {
                lista->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(lista, QString::fromLatin1(digitos));
            }
            EXPECT_FALSE(lista->currentData().toString().isEmpty()) << coluna;
        }
    };
    // Both windows get past the new-note dialog while the order is still free. A check made only
    // there would let both notes through, so the second save has to look again.
    novaNota(*a);
    novaNota(*b);
    EXPECT_EQ(value("select count(*) from nf_servico where id_os = 12"), QStringLiteral("0")) << "nothing saved yet";

    dialogs.clear();
    dialogs.answer(DialogButton::Ok);
    QApplication::setActiveWindow(a);
    QTest::mouseClick(a->btnSalvar, Qt::LeftButton);
    // The first window's save goes through; the dialog texts are printed on failure because they
    // normally hold the reason for a refusal.
    EXPECT_EQ(value("select count(*) from nf_servico where id_os = 12"), QStringLiteral("1")) << dialogs.texts().join(u'\n').toStdString();
    dialogs.clear();
    dialogs.answer(DialogButton::Ok);
    QApplication::setActiveWindow(b);
    QTest::mouseClick(b->btnSalvar, Qt::LeftButton);
    // The texts are searched as a whole rather than just the last one, so the test does not depend
    // on what else the save may say. The count that follows is the real proof: still one note for
    // the order.
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("OS já lançada para geração da NFS-e.")))
        << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(value("select count(*) from nf_servico where id_os = 12"), QStringLiteral("1"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    outra.reset();
}

// A new database has no NBS code: the refusal says where the codes are registered.
TEST_F(TelaNfse, SemCodigosNbsAMensagemDizOndeCadastrar)
{
    // Leaves note 1 without a code and the list without any to choose, as in a database just set
    // up.
    sql("update nf_servico set ref_nbs = null where id_nf_servico = 1; delete from nbs");
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->localiza(1));
    QTest::mouseClick(w->btnModificar, Qt::LeftButton);
    dialogs.clear();
    QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
    EXPECT_EQ(ultimo(), QStringLiteral("Campo NBS obrigatório (os códigos ficam em Arquivos > Tabelas > Tributário > NBS)"));
    // Besides the message, the cursor must land on the field that is missing.
    EXPECT_EQ(QApplication::focusWidget(), w->editor(QStringLiteral("ref_nbs")));
    // A null is turned into "-" so that the comparison shows plainly that nothing was stored.
    EXPECT_EQ(value("select coalesce(ref_nbs, '-') from nf_servico where id_nf_servico = 1"), QStringLiteral("-"));
}

// One window goes through a whole working day: recompute, a save from a stale copy, a good save, a
// refused total, the refusals on an authorised note, the copy of a cancelled one and the number
// adjustment. The steps build on each other. For instance, the copy must exist before the grid can
// show four rows, so they cannot be reordered freely.
TEST_F(TelaNfse, GravarDeJanelaVelhaRecarregaERecusasNaoMudamNada)
{
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("NFSe"));
    EXPECT_EQ(w->grdNotas->rowCount(), 3);
    // Outside an edit there is nothing to save, and the button says so.
    EXPECT_FALSE(w->btnSalvar->isEnabled());
    ASSERT_EQ(w->idAtual(), 1);

    // Changing the total recomputes the taxes from the chosen profile.
    w->btnModificarClick();
    ASSERT_TRUE(w->editando());
    // The editors take amounts with a decimal comma. The profile's rates give 1500.30 x 3% =
    // 45.009, shown as 45,01, and 1500.30 x 2% = 30.006, shown as 30,01.
    w->define(QStringLiteral("total_servicos"), QStringLiteral("1500,30"));
    w->calcula_imposto_nfse();
    EXPECT_EQ(w->valor(QStringLiteral("cofins")), QStringLiteral("45,01"));
    EXPECT_EQ(w->valor(QStringLiteral("issqn")), QStringLiteral("30,01"));
    // Another workstation changes the note meanwhile: the save reloads and writes nothing.
    sql("update nf_servico set obs = 'OUTRA ESTACAO' where id_nf_servico = 1");
    w->define(QStringLiteral("obs"), QStringLiteral("MINHA"));
    dialogs.answer(DialogButton::Ok);
    w->btnSalvarClick();
    // The refusal alone is not enough: the other station's text must still be in the table, the
    // edit must be over, and the editor must show that text, so that the next edit starts from the
    // current row.
    EXPECT_EQ(ultimo(), kiv::shell::kRegistroAlterado);
    EXPECT_EQ(value("select obs from nf_servico where id_nf_servico = 1"), QStringLiteral("OUTRA ESTACAO"));
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(w->valor(QStringLiteral("obs")), QStringLiteral("OUTRA ESTACAO"));
    // Now current: the save writes the recomputed taxes.
    w->btnModificarClick();
    w->define(QStringLiteral("obs"), QStringLiteral("MINHA"));
    w->calcula_imposto_nfse();
    dialogs.answer(DialogButton::Ok);
    w->btnSalvarClick();
    // Read from the table the amounts have a decimal point, where the editors showed a comma. They
    // also show that the recomputed taxes were stored and not merely displayed.
    EXPECT_EQ(value("select obs || ' ' || cofins || ' ' || issqn from nf_servico where id_nf_servico = 1"),
              QStringLiteral("MINHA 45.01 30.01"));

    // An absurd total is refused with its message, and nothing changes.
    w->btnModificarClick();
    // A total of 0 is refused, and unlike the stale copy this leaves the window in editing, so the
    // user can correct the value. It takes the explicit cancel below to get out, and the stored
    // total is still 1500.30.
    w->define(QStringLiteral("total_servicos"), QStringLiteral("0"));
    dialogs.answer(DialogButton::Ok);
    w->btnSalvarClick();
    EXPECT_TRUE(ultimo().contains(QStringLiteral("Tot. Serviço"))) << ultimo().toStdString();
    EXPECT_TRUE(w->editando());
    dialogs.answer(DialogButton::Ok);
    w->btnCancelaClick();
    EXPECT_EQ(value("select total_servicos from nf_servico where id_nf_servico = 1"), QStringLiteral("1500.30"));

    // An authorised note: neither changed, deleted nor copied.
    ASSERT_TRUE(w->localiza(2));
    // The handlers are kept as member pointers, so the same three lines try each one on note 2.
    // The dialogs are cleared per turn; otherwise an action that said nothing would pass on the
    // message of the one before.
    const struct {
        void (TfrmNFSe::*acao)();
        const char* mensagem;
    } recusas[] = {{&TfrmNFSe::btnModificarClick, "Nota autorizada não pode ser modificada"},
                   {&TfrmNFSe::btnExcluirClick, "Essa nota não pode ser excluida"},
                   {&TfrmNFSe::btnCopiaClick, "Somente notas canceladas podem ser copiadas"},
                   {&TfrmNFSe::btnNFSeClick, "Nota já autorizada."}};
    for (const auto& r : recusas) {
        dialogs.clear();
        (w->*r.acao)();
        EXPECT_EQ(ultimo(), QString::fromUtf8(r.mensagem));
    }
    EXPECT_EQ(value("select count(*) from nf_servico"), QStringLiteral("3"));

    // A cancelled note copied: a new note without number, the rates of the profile.
    ASSERT_TRUE(w->localiza(3));
    dialogs.answer(DialogButton::Yes);
    w->btnCopiaClick();
    // concat_ws skips nulls, so the absent numero and rps leave no empty places between the bars.
    // Had the copy taken over the original's 5 and 149, they would show up here. The 3.0000 is the
    // profile's cofins rate. The condition on the id picks out the copy, which gets 4 from the
    // sequence.
    EXPECT_EQ(value("select concat_ws('|', status, numero, rps, cliente_nome, pcofins) from nf_servico where id_nf_servico > 3"),
              QStringLiteral("NAO TRANSMITIDA|ANA|3.0000"));
    EXPECT_EQ(w->grdNotas->rowCount(), 4);

    // "Inc. Num." stores the adjustment with the next number.
    dialogs.answer(DialogButton::Ok);
    w->btnIncNumClick();
    // The highest rps among the notes is 150, as the copy just made has none, so the adjustment
    // takes 151.
    EXPECT_EQ(value("select rps from nf_servico where descricao = 'AJUSTE'"), QStringLiteral("151"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Tries two unsupported provider settings against six ways of reaching the authority, twelve
// combinations in all. Each must give one alert with the right reason and leave the notes as they
// were. Two of the ways build their dialog directly and press its button, so that the check is
// proved there too and not just on the main screen's buttons.
TEST_F(TelaNfse, ProvedorMunicipalDizPorQueNadaSeFaz)
{
    // Note 1 passes its checks, so only the provider stands in the way of its generation.
    sql("insert into codigo_trib_mun (id_codigo_trib_mun, codigo, descricao) values (1, '001', 'MANUTENCAO');"
        "insert into item_lista_servico (id_lista_item_servico, codigo, descricao) values (1, '14.01', 'LUBRIFICACAO');"
        "update nf_servico set id_codigo_trib_mun = 1, id_item_lista_servico = 1,"
        " natureza_operacao = 'Tributação no município' where id_nf_servico = 1");
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    // The end of the message is the same for a provider that is named and for one that is blank;
    // only the opening differs.
    const QString servido = QStringLiteral(": o sistema só emite e consulta NFS-e do padrão nacional (PROPADRAONACIONAL); de uma"
                                           " NFS-e municipal, reimprime e cancela a nota guardada na pasta. Nada foi enviado nem"
                                           " alterado.");
    const struct {
        const char* provedor;
        QString mensagem;
    } provedores[] = {{"PROOUTRO", QStringLiteral("O provedor de NFS-e da empresa (PROOUTRO) é municipal") + servido},
                      {"", QStringLiteral("O provedor de NFS-e da empresa não está informado") + servido}};
    // Each path alerts once with the reason; none reaches the component (the screen was given none).
    const struct {
        const char* caminho;
        int nota;
        std::function<void()> acao;
    } caminhos[] = {
        {"NFS-e", 1, [w] { w->btnNFSeClick(); }},
        {"Imprimir", 2, [w] { w->btnImprimirClick(); }},
        {"2a via", 2, [w] { w->btnSegundaViaClick(); }},
        {"Cancelar", 2, [w] { w->btnCancelarNotaClick(); }},
        {"Transmitir", 1, [w] {
             // The batch number is filled in so that the dialog has no missing field to complain
             // about before it comes to the provider.
             TfrmTransmite_Nfse d(*w, w);
             d.lblLote->setText(QStringLiteral("101"));
             d.btn1Click();
             EXPECT_NE(d.result(), QDialog::Accepted);
         }},
        {"Cancelamento", 2, [w] {
             TfrmNfse_Cancelamento d(*w, w);
             // Likewise a justification is given, leaving the provider as the only reason to
             // refuse. The dialog must also not end as accepted, which its caller would take for
             // success.
             d.mmo1->setPlainText(QStringLiteral("Serviço lançado em duplicidade"));
             d.btn1Click();
             EXPECT_NE(d.result(), QDialog::Accepted);
         }},
    };
    for (const auto& p : provedores) {
        // The window was opened before this update, so the provider has to be read when the action
        // runs and not remembered from the opening.
        sql(QStringLiteral("update empresa set provedor_nfse = '%1'").arg(QLatin1String(p.provedor)));
        for (const auto& c : caminhos) {
            SCOPED_TRACE(std::string(p.provedor) + " " + c.caminho);
            ASSERT_TRUE(w->localiza(c.nota));
            dialogs.clear();
            c.acao();
            // Exactly one call: a confirmation asked before the alert, or a second alert after it,
            // would make the count differ.
            ASSERT_EQ(dialogs.calls().size(), 1) << dialogs.texts().join(u'\n').toStdString();
            EXPECT_EQ(ultimo(), p.mensagem);
        }
    }
    // One comparison covers the three notes, in the order of their ids.
    EXPECT_EQ(value("select string_agg(status, ',' order by id_nf_servico) from nf_servico"),
              QStringLiteral("NAO TRANSMITIDA,AUTORIZADA,CANCELADA"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A municipal provider's stored NFS-e through the screen: "Imprimir" previews it and keeps its PDF, which the next
// reprint opens; "Cancelar" asks the town, a refusal keeps the note authorised with the town's reason, another
// station holding the note sends nothing, and the town's confirmation cancels it.
class TelaNfseMunicipal : public TelaNfse {
protected:
    // Builds a whole municipal set-up in the temporary folder: the list of towns, the provider's
    // file, the stored note and a component pointed at a local server that plays the town. What
    // the three places say about note 2 has to agree: the row, the file name and the XML all use
    // number 7, and the row and the XML both carry rps 150 and a value of 80.
    void SetUp() override
    {
        TelaNfse::SetUp();
        // ASSERT_TRUE leaves only this lambda when a file cannot be opened; the failure is
        // recorded and the set-up goes on.
        const auto grava = [](const QString& arquivo, const QString& texto) {
            QDir().mkpath(QFileInfo(arquivo).path());
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texto.toUtf8());
        };
        // The section is the town's IBGE code and names the provider, whose settings are then
        // looked for in the file of that name in the same folder.
        grava(pasta.filePath(QStringLiteral("ArqINI/Cidades.ini")), QStringLiteral("[3550308]\nProvedor=Lexsom\nNome=Sao Paulo\nUF=SP\n"));
        // arg fills in %1 and %2 only; %NameSpace% and %DadosMsg% have no digit after the sign and
        // stay for the component to fill. The test and production sections get the same addresses.
        // No address is listed for cancelling alone: here the cancellation arrives at the one
        // given for RecepcaoLoteRPS.
        grava(pasta.filePath(QStringLiteral("ArqINI/Lexsom.ini")),
              QStringLiteral("[Geral]\nVersaoSoap=1.1\nIdentificador=Id\n\n"
                             "[NameSpace]\nProducao=http://nfse.abrasf.org.br\nHomologacao=http://nfse.abrasf.org.br\n\n"
                             "[Assinar]\nCancelar=1\nURI=1\n\n"
                             "[XML]\nLayout=ABRASF\nVersaoXML=1.00\nNameSpace=http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\n\n"
                             "[Schemas]\nValidar=0\n\n[SoapAction]\nCancelar=http://nfse.abrasf.org.br/CancelarNfse\n\n"
                             "[URL_H]\nRecepcaoLoteRPS=%1\nConsultaNFSeRPS=%2\n\n[URL_P]\nRecepcaoLoteRPS=%1\nConsultaNFSeRPS=%2\n\n"
                             "[Cancelar]\nInfElemento=InfPedidoCancelamento\nDadosStr=1\n"
                             "Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                             "<CancelarNfse xmlns=\"%NameSpace%\"><nfseDadosMsg>%DadosMsg%</nfseDadosMsg></CancelarNfse>"
                             "</s:Body></s:Envelope>\n\n"
                             "[ConsNFSeRps]\nDadosStr=1\n"
                             "Texto1=<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                             "<ConsultarNfsePorRps xmlns=\"%NameSpace%\"><nfseDadosMsg>%DadosMsg%</nfseDadosMsg>"
                             "</ConsultarNfsePorRps></s:Body></s:Envelope>\n")
                  .arg(servidor.url(QStringLiteral("cancelar")), servidor.url(QStringLiteral("consultar"))));
        // The name is built from the note's number, 7, and the file lies in the nfse folder under
        // the configured path. Change the number in the table and this name must change too.
        grava(pasta.filePath(QStringLiteral("dfe/nfse/7-nfse.xml")),
              QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><CompNfse><Nfse>"
                             "<InfNfse Id=\"nfse7\"><Numero>7</Numero><CodigoVerificacao>AB12-CD</CodigoVerificacao>"
                             "<DataEmissao>2026-12-01T09:15:00</DataEmissao><IdentificacaoRps><Numero>150</Numero><Serie>1</Serie>"
                             "<Tipo>1</Tipo></IdentificacaoRps><DataEmissaoRps>2026-12-01</DataEmissaoRps><Servico><Valores>"
                             "<ValorServicos>80.00</ValorServicos><IssRetido>2</IssRetido></Valores><ItemListaServico>14.01</ItemListaServico>"
                             "<Discriminacao>OUTRO SERVICO</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio></Servico>"
                             "<PrestadorServico><IdentificacaoPrestador><Cnpj>11222333000181</Cnpj><InscricaoMunicipal>998877"
                             "</InscricaoMunicipal></IdentificacaoPrestador><RazaoSocial>OFICINA LTDA</RazaoSocial></PrestadorServico>"
                             "<TomadorServico><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
                             "<RazaoSocial>JOAO</RazaoSocial></TomadorServico></InfNfse></Nfse></CompNfse></ConsultarNfseRpsResposta>"));
        // The company's provider and town must match the files above, and its registration must
        // match the issuer inside the stored note and the one set on the component.
        sql("update empresa set provedor_nfse = 'PROLEXSOM', id_municipio_ibge = 3550308, cnpj = '11222333000181',"
            " inscmun = '998877'");
        auto& c = nfse.Configuracoes();
        c.Geral().setSSLLib(kiv::fiscal::TSSLLib::libOpenSSL);
        c.Certificados().setDadosPFX(kiv::fiscal::testing::pki().pfx);
        c.Certificados().setSenha(kiv::fiscal::testing::TransportePki::kSenha);
        c.WebServices().setTimeOut(5000);
        c.WebServices().Ambiente = kiv::fiscal::TZUDaTipoAmbiente::taHomologacao;
        // The local server's certificate comes from the test authority, so the connection is
        // accepted only with that authority's file set here.
        nfse.SSL().ArquivoCA = kiv::fiscal::testing::pki().caFile;
        c.Geral().PathIniCidades = pasta.filePath(QStringLiteral("ArqINI"));
        c.Geral().PathIniProvedor = pasta.filePath(QStringLiteral("ArqINI"));
        c.Geral().Emitente.CNPJ = QStringLiteral("11222333000181");
        c.Geral().Emitente.InscMun = QStringLiteral("998877");
        c.Geral().Emitente.RazSocial = QStringLiteral("OFICINA LTDA");
        // Comes after the two paths, because setting the town looks up its section and the
        // provider's file in those folders.
        c.Geral().setCodigoMunicipio(3550308);
        danfse.SetZUDaNFSe(&nfse);
        danfse.FastFile = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/nfse/DANFSE_legado.fr3");
        danfse.setPathPDF(pasta.filePath(QStringLiteral("dfe/nfse/")));
        // Counts previews instead of opening a window, and checks that what would be shown has at
        // least one page.
        danfse.Saida.previsualizar = [this](kiv::platform::report::ReportDocument& d, const QString&) {
            ++previas;
            EXPECT_GT(d.pageCount(), 0);
        };
        // The window works on this very component and not on a copy, so a test can change its
        // settings while the window is open. TearDown destroys the window before the fixture's
        // members go.
        legado = [this]() -> kiv::fiscal::nfselegado::TZUDaNFSe& { return nfse; };
        configuracao = [this] {
            ConfiguracaoNfse cfg;
            // The path ends with a slash; the stored notes are looked for in the nfse folder below
            // it.
            cfg.caminhoDfe = pasta.filePath(QStringLiteral("dfe/"));
            return cfg;
        };
    }

    // The town's answer to the query of the stored note by its RPS, with or without its cancellation.
    static QString naTown(bool cancelada)
    {
        // The cancellation stands beside the note inside CompNfse. Without that block the same
        // answer says that the town still holds the note as valid.
        return QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><CompNfse><Nfse>"
                              "<InfNfse Id=\"nfse7\"><Numero>7</Numero><CodigoVerificacao>AB12-CD</CodigoVerificacao>"
                              "<DataEmissao>2026-12-01T09:15:00</DataEmissao><IdentificacaoRps><Numero>150</Numero><Serie>1</Serie>"
                              "<Tipo>1</Tipo></IdentificacaoRps><Servico><Valores><ValorServicos>80.00</ValorServicos></Valores>"
                              "</Servico></InfNfse></Nfse>")
               + (cancelada ? QStringLiteral("<NfseCancelamento><Confirmacao><DataHora>2026-12-30T10:11:12</DataHora>"
                                             "</Confirmacao></NfseCancelamento>")
                            : QString())
               + QStringLiteral("</CompNfse></ConsultarNfseRpsResposta>");
    }

    kiv::fiscal::nfse::testing::FakeServidorMunicipal servidor;
    kiv::fiscal::nfselegado::TZUDaNFSeDANFSeFR danfse;
    kiv::fiscal::nfselegado::TZUDaNFSe nfse;
    int previas = 0;
};

// The note's small dialogs, sized to their few controls, cut their title in the bar ("Trans... e Nfse"): shown as
// the program shows every window, each bar holds its whole title.
TEST_F(TelaNfse, DialogosMostramOTituloInteiro)
{
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    TfrmNfse_Novo novo(*w, w);
    TfrmTransmite_Nfse transmite(*w, w);
    TfrmNfse_Cancelamento cancelamento(*w, w);
    for (QDialog* d : std::initializer_list<QDialog*> {&novo, &transmite, &cancelamento}) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        // The size is first reduced to what the controls need, then widened by fitWindow as the
        // program does for its windows, and only then compared with the room that the title needs.
        d->adjustSize();
        kiv::platform::ui::fitWindow(*d);
        d->show();
        EXPECT_GE(d->width(), kiv::platform::ui::titleBarWidth(*d));
        d->hide();
    }
    // Keeps the test honest: if the dialog's natural width already held the title, the checks
    // above would pass without fitWindow doing anything.
    EXPECT_LT(transmite.sizeHint().width(), kiv::platform::ui::titleBarWidth(transmite)) << "the dialog alone is narrower";
}

// Takes the stored note from reprint to cancellation. After the two prints come a refusal by the
// town, two answers that confirm nothing, a lock held by another station and at last a
// confirmation. Until that last step the note must stay authorised.
TEST_F(TelaNfseMunicipal, ImprimeECancelaANotaGuardada)
{
    using kiv::fiscal::nfse::testing::Transporte;
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->localiza(2));

    dialogs.clear();
    w->btnImprimirClick();
    EXPECT_EQ(previas, 1) << dialogs.texts().join(u'\n').toStdString();
    const QString pdf = pasta.filePath(QStringLiteral("dfe/nfse/7-nfse.pdf"));
    EXPECT_TRUE(QFile::exists(pdf));
    // The first print made the PDF and previewed it. The second finds the file and hands it to the
    // opener, so the preview count stays at 1 and the list of opened files holds that one path.
    w->btnImprimirClick();
    EXPECT_EQ(previas, 1);
    EXPECT_EQ(abertos, QStringList {pdf}) << "the kept DANFSe opens as it is";

    // One attempt at cancelling through the dialog: it types the reason, presses the button and
    // reports whether the dialog ended as accepted. The recorded dialogs are cleared first, so
    // what is checked afterwards belongs to this attempt.
    const auto cancela = [&](const QString& motivo) {
        TfrmNfse_Cancelamento d(*w, w);
        d.mmo1->setPlainText(motivo);
        dialogs.clear();
        d.btn1Click();
        return d.result() == QDialog::Accepted;
    };
    // The town refuses: the note stays authorised and the town's reason is shown.
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                                      "<ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Prazo de cancelamento"
                                      " expirado</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>"));
    EXPECT_FALSE(cancela(QStringLiteral("Serviço lançado em duplicidade")));
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Nota não cancelada: "))) << ultimo().toStdString();
    EXPECT_TRUE(ultimo().contains(QLatin1String("Prazo de cancelamento expirado"))) << ultimo().toStdString();
    EXPECT_EQ(value("select status from nf_servico where id_nf_servico = 2"), QStringLiteral("AUTORIZADA"));
    ASSERT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), 1u);

    // A page of the server's error and an empty answer: nothing confirmed, the note stays authorised. Each
    // attempt after one without confirmation asks the town first; it holds the note not cancelled.
    for (const auto& [corpo, status] : {std::pair {QStringLiteral("<html><body>Erro interno</body></html>"), 500},
                                        std::pair {QString(), 200}}) {
        SCOPED_TRACE(status);
        servidor.responder(QStringLiteral("consultar"), Transporte::Soap11, naTown(false));
        servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11, corpo, status);
        EXPECT_FALSE(cancela(QStringLiteral("Serviço lançado em duplicidade")));
        EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Nota não cancelada: "))) << ultimo().toStdString();
        EXPECT_EQ(value("select status from nf_servico where id_nf_servico = 2"), QStringLiteral("AUTORIZADA"));
    }
    // The checks below rest on the difference from this count, so they do not depend on how many
    // attempts were made above.
    const size_t antes = servidor.pedidos(QStringLiteral("cancelar")).size();

    // Another station is at the town with this note: nothing is sent.
    {
        // A connection of its own is needed: an advisory lock belongs to a session, and the
        // session that holds it could simply take it again. The key is the hash of the lock's name
        // together with the note's id, 2, and must match what the screen uses for the same note.
        auto outra = kiv::shell::testing::conexaoTeste(banco->db);
        ASSERT_TRUE(outra->selectValue(QStringLiteral("select pg_try_advisory_lock(hashtext('nf_servico_transmissao'), 2)")).toBool());
        EXPECT_FALSE(cancela(QStringLiteral("Serviço lançado em duplicidade")));
        // (it wrote no name: none is made up)
        EXPECT_EQ(ultimo(), QStringLiteral("Outra estação está tratando esta NFS-e com a autoridade neste momento. Aguarde e tente"
                                           " de novo."));
        EXPECT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), antes);
        // Let go before the connection closes: the server drops a closed session's locks only when it gets to it.
        ASSERT_TRUE(outra->selectValue(QStringLiteral("select pg_advisory_unlock(hashtext('nf_servico_transmissao'), 2)")).toBool());
    }

    // The town confirms: cancelled, with the justification sent as the reason.
    servidor.responder(QStringLiteral("consultar"), Transporte::Soap11, naTown(false));
    servidor.responder(QStringLiteral("cancelar"), Transporte::Soap11,
                       QStringLiteral("<CancelarNfseResposta xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"><Cancelamento>"
                                      "<Confirmacao><Pedido><InfPedidoCancelamento Id=\"x\"><IdentificacaoNfse><Numero>7</Numero>"
                                      "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                                      "</Pedido><DataHora>2026-12-30T10:11:12</DataHora></Confirmacao></Cancelamento>"
                                      "</CancelarNfseResposta>"));
    // The justification holds an ampersand and angle brackets, which would break an XML message if
    // they went in unescaped. This layout does not carry the text, and the cancellation must go
    // through regardless.
    EXPECT_TRUE(cancela(QStringLiteral("Serviço lançado em duplicidade & <repetido>")));
    // ABRASF version 1 has no field for the reason: the user is told it did not go.
    EXPECT_EQ(ultimo(), QStringLiteral("Nota cancelada com sucesso\nA justificativa não foi enviada à prefeitura: o leiaute do"
                                       " provedor (Sao Paulo (SP), provedor Lexsom) não tem campo para ela. Ela fica registrada"
                                       " no log do sistema."));
    EXPECT_EQ(value("select status from nf_servico where id_nf_servico = 2"), QStringLiteral("CANCELADA"));
    // One more request than before: the attempt met by the lock sent nothing, and the confirmed
    // one was sent once.
    ASSERT_EQ(servidor.pedidos(QStringLiteral("cancelar")).size(), antes + 1);
    // The request names the stored note (inside the escaped data message).
    const QByteArray corpo = servidor.pedidos(QStringLiteral("cancelar")).back().corpo;
    // The data message may travel inside the envelope as escaped text or as plain markup; either
    // form shows that note 7 was named.
    EXPECT_TRUE(corpo.contains("&lt;Numero&gt;7&lt;/Numero&gt;") || corpo.contains("<Numero>7</Numero>")) << corpo.toStdString();
    // A confirmed cancellation must also clear its pending mark, or the next attempt would treat
    // it as still undecided.
    EXPECT_EQ(value("select count(*) from nf_servico_cancelamentos_pendentes"), QStringLiteral("0"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The town cancelled but its answer was lost: the next attempt asks the town what it holds before sending.
TEST_F(TelaNfseMunicipal, CancelamentoSemRespostaPerguntaAPrefeituraAntesDeEnviarDeNovo)
{
    using kiv::fiscal::nfse::testing::Transporte;
    using kiv::platform::ui::DialogButton;
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->localiza(2));
    // The optional answer is queued only for attempts that are expected to ask. Without it the
    // attempt must come to its end with no question to the user.
    const auto cancela = [&](std::optional<DialogButton> resposta = std::nullopt) {
        TfrmNfse_Cancelamento d(*w, w);
        d.mmo1->setPlainText(QStringLiteral("Serviço lançado em duplicidade"));
        dialogs.clear();
        if (resposta)
            dialogs.answer(*resposta);
        d.btn1Click();
        return d.result() == QDialog::Accepted;
    };
    // Read again at each call, as the attempts in between change both the row and the server's
    // list.
    const auto status = [&] { return value("select status from nf_servico where id_nf_servico = 2"); };
    const auto enviados = [&] { return servidor.pedidos(QStringLiteral("cancelar")).size(); };

    // The request reaches the town, as the count of 1 below shows, but no answer comes back. From
    // the program's side the outcome is unknown, so the note stays authorised and a pending row
    // records that a cancellation went out.
    servidor.derrubar(QStringLiteral("cancelar"));
    EXPECT_FALSE(cancela());
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Nota não cancelada: "))) << ultimo().toStdString();
    EXPECT_EQ(status(), QStringLiteral("AUTORIZADA"));
    EXPECT_EQ(value("select count(*) from nf_servico_cancelamentos_pendentes where id_nf_servico = 2"), QStringLiteral("1"));
    ASSERT_EQ(enviados(), 1u);

    // The query's answer is lost too: the user is asked, and a no sends nothing.
    servidor.derrubar(QStringLiteral("consultar"));
    // The pending row makes this attempt ask the town first. That gets no answer either, so the
    // decision falls to the user. The "no" leaves the count of cancellations at 1, with one query
    // made.
    EXPECT_FALSE(cancela(DialogButton::No));
    EXPECT_TRUE(dialogs.texts().join(u'\n').contains(QLatin1String("Enviar o cancelamento de novo?"))) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(enviados(), 1u);
    EXPECT_EQ(servidor.pedidos(QStringLiteral("consultar")).size(), 1u);
    // A yes sends it again (a town cancels a note once); its answer is lost as well.
    servidor.derrubar(QStringLiteral("consultar"));
    servidor.derrubar(QStringLiteral("cancelar"));
    EXPECT_FALSE(cancela(DialogButton::Yes));
    // The "yes" sent the second request. With its answer lost too, the note is still authorised
    // and the matter still open.
    EXPECT_EQ(enviados(), 2u);
    EXPECT_EQ(status(), QStringLiteral("AUTORIZADA"));

    // The town holds the note cancelled: recorded so, nothing sent again.
    servidor.responder(QStringLiteral("consultar"), Transporte::Soap11, naTown(true));
    // No answer is queued here: the town's reply settles it without asking the user. The note
    // becomes cancelled while the count of requests stays at 2, so the success comes from the
    // query alone.
    EXPECT_TRUE(cancela()) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Nota cancelada com sucesso"))) << ultimo().toStdString();
    EXPECT_EQ(status(), QStringLiteral("CANCELADA"));
    EXPECT_EQ(enviados(), 2u);
    const QByteArray consulta = servidor.pedidos(QStringLiteral("consultar")).back().corpo;
    // The query identifies the note by its rps, 150, and not by its number, 7.
    EXPECT_TRUE(consulta.contains("150")) << "asked by the stored note's RPS: " << consulta.toStdString();
    EXPECT_EQ(value("select count(*) from nf_servico_cancelamentos_pendentes"), QStringLiteral("0"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// ---- a Manaus note, the town's set-up as the program finds it ---------------------------------------------

// The provider file of the README, its addresses pointed at the local stand-in of the town.
QString arquivoDoProvedorDoReadme(const QString& base)
{
    // Reads the README itself, so the provider file printed there for users is the one the tests
    // run with; if it is changed, they follow. An empty result means that the README or the block
    // was not found, and provedor turns that into a failure.
    QFile f(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/README.md"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString readme = QString::fromUtf8(f.readAll());
    // The fence and the file's first line are searched together, which singles out this block
    // among others of the same kind. The text taken starts after the opening fence, at the comment
    // naming the file, and ends before the next fence.
    const qsizetype inicio = readme.indexOf(QStringLiteral("```ini\n; ArqINI/Abaco.ini\n"));
    if (inicio < 0)
        return {};
    const qsizetype corpo = inicio + qsizetype(qstrlen("```ini\n"));
    QString ini = readme.mid(corpo, readme.indexOf(QStringLiteral("```"), corpo) - corpo);
    // The addresses of both environments are pointed at the same local base, so the result does
    // not depend on which of them the component is set to.
    ini.replace(QStringLiteral("https://homologacao.nfse.prefeitura.exemplo/"), base);
    ini.replace(QStringLiteral("https://nfse.prefeitura.exemplo/"), base);
    return ini;
}

// A Manaus company (provider Abaco, which ships no provider file) with a stored note, and the older component set up
// as the program sets it up: "ArqINI/" beside the program with the shipped "Cidades.ini", the company's
// municipality, the set-up's failure left for the roads that reach the town.
class TelaNfseManaus : public TelaNfse {
protected:
    // Much like the municipal set-up, but with the town list that ships with the program and, on
    // purpose, no provider file. A test that needs that file calls provedor, which may happen
    // while the window is already open.
    void SetUp() override
    {
        TelaNfse::SetUp();
        arqIni = pasta.filePath(QStringLiteral("ArqINI"));
        QDir().mkpath(arqIni);
        // The shipped file itself is copied, so these tests also depend on its entry for Manaus
        // being right.
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/ArqINI/Cidades.ini"),
                                arqIni + QStringLiteral("/Cidades.ini")));
        grava(pasta.filePath(QStringLiteral("dfe/nfse/7-nfse.xml")),
              QStringLiteral("<ConsultarNfseRpsResposta xmlns=\"http://www.e-nfs.com.br\"><CompNfse><Nfse><InfNfse Id=\"nfse7\">"
                             "<Numero>7</Numero><CodigoVerificacao>AB12-CD</CodigoVerificacao><DataEmissao>2026-12-01T09:15:00"
                             "</DataEmissao><IdentificacaoRps><Numero>150</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                             "<Servico><Valores><ValorServicos>80.00</ValorServicos><IssRetido>2</IssRetido></Valores>"
                             "<ItemListaServico>1401</ItemListaServico><Discriminacao>OUTRO SERVICO</Discriminacao>"
                             "<CodigoMunicipio>1302603</CodigoMunicipio></Servico><PrestadorServico><IdentificacaoPrestador>"
                             "<Cnpj>11222333000181</Cnpj><InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoPrestador>"
                             "<RazaoSocial>OFICINA LTDA</RazaoSocial></PrestadorServico><TomadorServico><IdentificacaoTomador><CpfCnpj>"
                             "<Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador><RazaoSocial>JOAO</RazaoSocial></TomadorServico>"
                             "</InfNfse></Nfse></CompNfse></ConsultarNfseRpsResposta>"));
        sql("update empresa set provedor_nfse = 'PROABACO', id_municipio_ibge = 1302603, cidade = 'Manaus', uf = 'AM',"
            " cnpj = '11222333000181', inscmun = '998877'");
        auto& c = nfse.Configuracoes();
        c.Geral().setSSLLib(kiv::fiscal::TSSLLib::libOpenSSL);
        c.Certificados().setDadosPFX(kiv::fiscal::testing::pki().pfx);
        c.Certificados().setSenha(kiv::fiscal::testing::TransportePki::kSenha);
        c.WebServices().setTimeOut(5000);
        c.WebServices().Ambiente = kiv::fiscal::TZUDaTipoAmbiente::taHomologacao;
        nfse.SSL().ArquivoCA = kiv::fiscal::testing::pki().caFile;
        c.Geral().PathIniCidades = arqIni + QLatin1Char('/');
        c.Geral().PathIniProvedor = arqIni + QLatin1Char('/');
        c.Geral().Emitente.CNPJ = QStringLiteral("11222333000181");
        c.Geral().Emitente.InscMun = QStringLiteral("998877");
        c.Geral().Emitente.RazSocial = QStringLiteral("OFICINA LTDA");
        // The lookup fails as long as the provider's file is missing, and the failure is swallowed
        // here so that reprinting can still work. When provedor writes the file later, nobody in
        // the test sets the town again, so the cancellation itself has to pick the file up.
        try {
            c.Geral().setCodigoMunicipio(1302603);
        } catch (const std::exception&) {
            // As at the program's start: the provider file is missing.
        }
        danfse.SetZUDaNFSe(&nfse);
        danfse.FastFile = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/relatorios/nfse/DANFSE_legado.fr3");
        danfse.setPathPDF(pasta.filePath(QStringLiteral("dfe/nfse/")));
        danfse.Saida.previsualizar = [this](kiv::platform::report::ReportDocument& d, const QString&) {
            ++previas;
            EXPECT_GT(d.pageCount(), 0);
        };
        legado = [this]() -> kiv::fiscal::nfselegado::TZUDaNFSe& { return nfse; };
        configuracao = [this] {
            ConfiguracaoNfse cfg;
            cfg.caminhoDfe = pasta.filePath(QStringLiteral("dfe/"));
            return cfg;
        };
        // Keeps what the screen writes to the program's log, where the tests look for the
        // justification and the transport's codes.
        registraLog = [this](const QString& t) { log << t; };
    }
    // Truncate matters because the provider file is written twice within one test, and a shorter
    // text must not keep the tail of the longer one.
    static void grava(const QString& arquivo, const QString& texto)
    {
        QDir().mkpath(QFileInfo(arquivo).path());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
    }
    // The shop puts the provider file beside the program (the README's, or one changed from it).
    void provedor(const std::function<void(QString&)>& muda = {})
    {
        // Fills in the local server's base address, then lets the caller alter the text before it
        // is written, for example to remove an address or to point one at a closed port.
        QString ini = arquivoDoProvedorDoReadme(servidor.url(QString()));
        ASSERT_FALSE(ini.isEmpty()) << "the README's provider file";
        if (muda)
            muda(ini);
        grava(arqIni + QStringLiteral("/Abaco.ini"), ini);
    }
    // One attempt through the cancellation dialog, true when it ended as accepted. It skips the
    // main screen's button, so whatever that button checks beforehand has to hold in the dialog as
    // well.
    bool cancela(TfrmNFSe& w, std::optional<kiv::platform::ui::DialogButton> resposta = std::nullopt)
    {
        TfrmNfse_Cancelamento d(w, &w);
        d.mmo1->setPlainText(QStringLiteral("Serviço lançado em duplicidade"));
        dialogs.clear();
        if (resposta)
            dialogs.answer(*resposta);
        d.btn1Click();
        return d.result() == QDialog::Accepted;
    }
    // The town's answers, escaped in the operation's Outputxml.
    static QString abaco(const char* operacao, const QString& documento)
    {
        // The inner document travels as escaped text. Both values are filled in by one call of
        // arg, so a percent sign followed by a digit inside the document would not be taken for a
        // place to fill.
        return QStringLiteral("<%1.ExecuteResponse xmlns=\"http://www.e-nfs.com.br\"><Outputxml>%2</Outputxml></%1.ExecuteResponse>")
            .arg(QLatin1String(operacao), documento.toHtmlEscaped());
    }
    static QString confirmacao()
    {
        return abaco("CancelarNfse",
                     QStringLiteral("<CancelarNfseResposta><Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"x\">"
                                    "<IdentificacaoNfse><Numero>7</Numero></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                                    "</InfPedidoCancelamento></Pedido><DataHora>2026-12-30T10:11:12</DataHora></Confirmacao>"
                                    "</Cancelamento></CancelarNfseResposta>"));
    }
    static QString naPrefeitura(bool cancelada)
    {
        // The town's record of the note by its rps. The last place stays empty for a note still
        // valid, or takes the cancellation block beside the note.
        return abaco("ConsultarNfsePorRps",
                     QStringLiteral("<ConsultarNfseRpsResposta><CompNfse><Nfse><InfNfse Id=\"nfse7\"><Numero>7</Numero>"
                                    "<CodigoVerificacao>AB12-CD</CodigoVerificacao><DataEmissao>2026-12-01T09:15:00</DataEmissao>"
                                    "<IdentificacaoRps><Numero>150</Numero><Serie>1</Serie><Tipo>1</Tipo></IdentificacaoRps>"
                                    "</InfNfse></Nfse>%1</CompNfse></ConsultarNfseRpsResposta>")
                         .arg(cancelada ? QStringLiteral("<NfseCancelamento><Confirmacao><DataHora>2026-12-30T10:11:12</DataHora>"
                                                         "</Confirmacao></NfseCancelamento>")
                                        : QString()));
    }
    QString status() { return value("select status from nf_servico where id_nf_servico = 2"); }

    QString arqIni;
    QStringList log;
    kiv::fiscal::nfse::testing::FakeServidorMunicipal servidor;
    kiv::fiscal::nfselegado::TZUDaNFSeDANFSeFR danfse;
    kiv::fiscal::nfselegado::TZUDaNFSe nfse;
    int previas = 0;
};

// Without the provider's file the note is reprinted, and cancelling it says, before anything is asked or sent, which
// town, which provider and which file beside the program; with the README's file put there the cancellation goes
// and is confirmed, and the user is told the justification did not go (ABRASF has no field for it).
TEST_F(TelaNfseManaus, ReimprimeECancelaComESemOArquivoDoProvedor)
{
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->localiza(2));
    // Reprinting needs just the stored XML and the report layout, so it works although the
    // provider's file is missing.
    w->btnImprimirClick();
    EXPECT_EQ(previas, 1) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("dfe/nfse/7-nfse.pdf"))));

    // The expected reason is written once and used with two openings below: the main button says
    // that the note cannot be cancelled from here, the dialog that nothing was sent. The path is
    // given in the platform's own form, as the user would see it.
    const QString falta = QStringLiteral("A prefeitura de Manaus (AM) atende a NFS-e pelo provedor Abaco, e o arquivo que configura"
                                         " esse provedor (os endereços e as mensagens do serviço da prefeitura) não está ao lado do"
                                         " programa: falta %1. Sem ele a nota não é cancelada nem consultada na prefeitura; a"
                                         " reimpressão funciona.")
                              .arg(QDir::toNativeSeparators(arqIni + QStringLiteral("/Abaco.ini")));
    dialogs.clear();
    w->btnCancelarNotaClick();
    ASSERT_EQ(dialogs.calls().size(), 1) << "said on the screen, no justification asked";
    EXPECT_EQ(ultimo(), QStringLiteral("A nota não pode ser cancelada daqui: ") + falta);
    // Goes straight to the dialog, past the button that has just refused. The same reason must
    // stop it there, with no request made and no pending mark left, since a mark would stand for
    // something that was sent.
    EXPECT_FALSE(cancela(*w));
    EXPECT_EQ(ultimo(), QStringLiteral("Nota não cancelada: nada foi enviado à prefeitura. ") + falta);
    EXPECT_TRUE(servidor.pedidos().isEmpty());
    EXPECT_EQ(value("select count(*) from nf_servico_cancelamentos_pendentes"), QStringLiteral("0"));

    // The file appears while the window stays open. The next attempt must find it without the
    // window being opened again.
    provedor();
    servidor.responder(QStringLiteral("servicos/acancelarnfse"), kiv::fiscal::nfse::testing::Transporte::Soap11, confirmacao());
    EXPECT_TRUE(cancela(*w)) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(ultimo(), QStringLiteral("Nota cancelada com sucesso\nA justificativa não foi enviada à prefeitura: o leiaute do"
                                       " provedor (Manaus (AM), provedor Abaco) não tem campo para ela. Ela fica registrada no"
                                       " log do sistema."));
    EXPECT_EQ(status(), QStringLiteral("CANCELADA"));
    const auto pedidos = servidor.pedidos(QStringLiteral("servicos/acancelarnfse"));
    ASSERT_EQ(pedidos.size(), 1);
    // Compared byte for byte, with the quotes that are part of the header. The provider's
    // namespace runs straight into the word "action" with no separator, and it has to be sent in
    // just that form.
    EXPECT_EQ(pedidos[0].soapAction, QByteArray("\"http://www.e-nfs.com.braction/ACANCELARNFSE.Execute\""));
    EXPECT_TRUE(pedidos[0].mensagem.contains(QLatin1String("CancelarNfse.Execute"))) << pedidos[0].mensagem.toStdString();
    // The message goes as escaped text inside the envelope, so the number and the layout version
    // are looked for in their escaped form.
    EXPECT_TRUE(pedidos[0].corpo.contains("&lt;Numero&gt;7&lt;/Numero&gt;")) << pedidos[0].corpo.toStdString();
    EXPECT_TRUE(pedidos[0].corpo.contains("&lt;versaoDados&gt;V2010&lt;/versaoDados&gt;")) << pedidos[0].corpo.toStdString();
    ASSERT_FALSE(log.isEmpty());
    // As the town's layout has no place for the justification, the log is where it is kept, and
    // the message to the user promises as much.
    EXPECT_TRUE(log.last().contains(QStringLiteral("Serviço lançado em duplicidade"))) << log.join(u'\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The same road as a person takes it: the note picked on the list with the mouse, "Imprimir" and "Cancelar" clicked,
// the justification typed into the cancellation box and confirmed with its button.
TEST_F(TelaNfseManaus, ReimpressaoECancelamentoComOMouseEOTeclado)
{
    provedor();
    servidor.responder(QStringLiteral("servicos/acancelarnfse"), kiv::fiscal::nfse::testing::Transporte::Soap11, confirmacao());
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    // Simulated keys need an active window to have the focus where a user would have it, so the
    // test stops here if the window cannot be activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* abas = w->pgcPrincipal->tabBar();
    // The click is aimed at the middle of the list's tab on the tab bar, a widget of its own
    // inside the tab control.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(w->pgcPrincipal->indexOf(w->tsGrade)).center());
    ASSERT_EQ(w->pgcPrincipal->currentWidget(), w->tsGrade);
    QTableWidgetItem* linha = nullptr;
    // Finds the row by the note number in column 1 and stops at the first match. A cell without an
    // item gives null, which is tested before its text is read.
    for (int r = 0; r < w->grdNotas->rowCount() && !linha; ++r)
        if (w->grdNotas->item(r, 1) && w->grdNotas->item(r, 1)->text() == QLatin1String("7"))
            linha = w->grdNotas->item(r, 1);
    ASSERT_NE(linha, nullptr) << "note 7 on the list";
    // Item views take mouse events on their viewport, so the click goes there, at the middle of
    // the cell. Selecting the row must by itself make note 2 the current one, without a call to
    // localiza.
    QTest::mouseClick(w->grdNotas->viewport(), Qt::LeftButton, {}, w->grdNotas->visualItemRect(linha).center());
    ASSERT_EQ(w->idAtual(), 2);

    QTest::mouseClick(w->btnImprimir, Qt::LeftButton);
    EXPECT_EQ(previas, 1) << dialogs.texts().join(u'\n').toStdString();

    bool caixaVista = false;
    QTimer espera;
    espera.setInterval(5);
    // The click on "Cancelar" further down stays inside the modal box until it closes, so this
    // timer does the typing from within. It waits for the box to be visible and stops itself
    // before it sends any input.
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<TfrmNfse_Cancelamento*>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible())
            return;
        espera.stop();
        caixaVista = true;
        QTest::mouseClick(caixa->mmo1->viewport(), Qt::LeftButton);
        QTest::keyClicks(caixa->mmo1, QStringLiteral("Servico lancado em duplicidade"));
        QTest::mouseClick(caixa->btn1, Qt::LeftButton);
    });
    espera.start();
    dialogs.clear();
    QTest::mouseClick(w->btnCancelarNota, Qt::LeftButton);
    // If the program refused before opening the box, the timer is still running here; it is
    // stopped so that it cannot act on anything later, and the flag reports the miss.
    espera.stop();
    EXPECT_TRUE(caixaVista) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(status(), QStringLiteral("CANCELADA")) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(ultimo(), QStringLiteral("Nota cancelada com sucesso\nA justificativa não foi enviada à prefeitura: o leiaute do"
                                       " provedor (Manaus (AM), provedor Abaco) não tem campo para ela. Ela fica registrada no"
                                       " log do sistema."));
    // One click, one request: the button and the box together must not send the cancellation
    // twice.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("servicos/acancelarnfse")).size(), 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A town that did not answer or refused the connection is said so in plain words, the transport's codes only in the
// log; the query by RPS settles a cancellation whose answer was lost.
TEST_F(TelaNfseManaus, FalhasDaConexaoEmPalavrasSimples)
{
    using kiv::fiscal::nfse::testing::Transporte;
    provedor([](QString& ini) {
        // The cancellation's address where nobody listens.
        ini.replace(QRegularExpression(QStringLiteral("CancelaNFSe=[^\n]*")), QStringLiteral("CancelaNFSe=https://127.0.0.1:1/acancelarnfse"));
    });
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->localiza(2));
    // The refused connection is put in plain words with the town and the provider named, while the
    // technical text goes to the log. The message is compared in full, so none of the transport's
    // codes can slip into it.
    EXPECT_FALSE(cancela(*w));
    EXPECT_EQ(ultimo(), QStringLiteral("Nota não cancelada: A prefeitura recusou a conexão (Manaus (AM), provedor Abaco): o serviço"
                                       " de NFS-e não atendeu no endereço configurado."));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QLatin1String("Erro Interno"))) << log.join(u'\n').toStdString();

    // After that failure, a fault found before the send says what it is, never the refused connection.
    auto& emitente = nfse.Configuracoes().Geral().Emitente;
    // Blanking the company name makes the request fail while it is still being put together. The
    // point is that the error kept from the connection before must not be reported again for a
    // fault of another kind.
    emitente.RazSocial.clear();
    EXPECT_FALSE(cancela(*w, DialogButton::Yes));
    for (const QString& t : dialogs.texts())
        EXPECT_FALSE(t.contains(QStringLiteral("recusou a conexão"))) << t.toStdString();
    EXPECT_EQ(ultimo(), QStringLiteral("Nota não cancelada: A Razão Social não informada em: Configuracoes.Geral.Emitente.RazSocial"));
    EXPECT_EQ(status(), QStringLiteral("AUTORIZADA"));
    // Put back so that the certificate cases below meet only their own fault.
    emitente.RazSocial = QStringLiteral("OFICINA LTDA");

    // A certificate fault is the certificate's, never the town's, after either.
    const struct {
        // One case has no certificate at all; the other has the right file with a wrong password.
        // The two need different advice to the user, so each has a message of its own.
        const char* nome;
        QByteArray pfx;
        QByteArray senha;
        const char* mensagem;
    } certificados[] = {
        {"none configured", {}, {},
         "Nenhum certificado digital configurado nesta estação: cadastre-o em Extras > Configurações Locais, aba"
         " \"Certificados\"."},
        {"wrong password", kiv::fiscal::testing::pki().pfx, QByteArrayLiteral("errada"),
         "O certificado digital não pôde ser aberto: a senha do certificado não confere (ou o arquivo está danificado)."
         " Confira-os em Extras > Configurações Locais, aba \"Certificados\"."},
    };
    for (const auto& c : certificados) {
        SCOPED_TRACE(c.nome);
        nfse.Configuracoes().Certificados().setDadosPFX(c.pfx);
        nfse.Configuracoes().Certificados().setSenha(c.senha);
        // The query of the cancellation left unconfirmed fails alike, and says so before asking to send again.
        EXPECT_FALSE(cancela(*w, DialogButton::Yes));
        // Two texts are expected. The first is the question, which already explains why the town
        // could not be asked; after the "yes" comes the failure of the cancellation, for the same
        // reason.
        ASSERT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.texts().first().contains(QString::fromUtf8(c.mensagem))) << dialogs.texts().first().toStdString();
        EXPECT_EQ(ultimo(), QStringLiteral("Nota não cancelada: ") + QString::fromUtf8(c.mensagem));
        EXPECT_EQ(status(), QStringLiteral("AUTORIZADA"));
    }
    // The good certificate has to be back before the part that really reaches the local server.
    nfse.Configuracoes().Certificados().setDadosPFX(kiv::fiscal::testing::pki().pfx);
    nfse.Configuracoes().Certificados().setSenha(kiv::fiscal::testing::TransportePki::kSenha);


    // Written again without changes, so the cancellation's address points at the local server and
    // no longer at the closed port.
    provedor();
    servidor.responder(QStringLiteral("servicos/aconsultarnfseporrps"), Transporte::Soap11, naPrefeitura(false));
    servidor.derrubar(QStringLiteral("servicos/acancelarnfse"));
    // The query says that the note is still valid, so the cancellation is sent without a question,
    // and its answer is then lost. The message must speak of a town that did not respond, which is
    // not the same as one that refused the connection.
    EXPECT_FALSE(cancela(*w));
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Nota não cancelada: A prefeitura não respondeu (Manaus (AM), provedor Abaco)")))
        << ultimo().toStdString();
    EXPECT_FALSE(ultimo().contains(QLatin1String("Erro"))) << ultimo().toStdString();
    EXPECT_TRUE(log.last().contains(QLatin1String("Erro Interno"))) << log.join(u'\n').toStdString();
    EXPECT_EQ(status(), QStringLiteral("AUTORIZADA"));

    // The town had cancelled it: the query says so and nothing goes again.
    servidor.responder(QStringLiteral("servicos/aconsultarnfseporrps"), Transporte::Soap11, naPrefeitura(true));
    EXPECT_TRUE(cancela(*w)) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(status(), QStringLiteral("CANCELADA"));
    // Only one cancellation reached this server in the whole test: the earlier attempts met the
    // closed port or failed before sending, and the last one was settled by the query.
    EXPECT_EQ(servidor.pedidos(QStringLiteral("servicos/acancelarnfse")).size(), 1);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("servicos/aconsultarnfseporrps")).back().corpo.contains("150"));
}

// A provider file without a query by RPS: a cancellation whose answer was lost is said to be unknown, and why, at
// once; the next attempt asks the user, saying so first, and asks the town nothing.
TEST_F(TelaNfseManaus, SemConsultaPorRpsDizAntesDePerguntar)
{
    using kiv::platform::ui::DialogButton;
    // Takes out both address lines, with their line ends, which leaves the provider without a
    // query by rps while it can still cancel.
    provedor([](QString& ini) {
        ini.remove(QRegularExpression(QStringLiteral("(RecepcaoLoteRPS|ConsultaNFSeRPS)=[^\n]*\n")));
    });
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->localiza(2));
    servidor.derrubar(QStringLiteral("servicos/acancelarnfse"));
    EXPECT_FALSE(cancela(*w));
    // Only the end is compared: the message opens with the lost answer and closes with the advice
    // to look at the town's own site before sending again.
    EXPECT_TRUE(ultimo().endsWith(QStringLiteral("O provedor (Manaus (AM), provedor Abaco) não tem consulta da NFS-e pelo RPS: antes"
                                                 " de enviar o cancelamento de novo, confira no site da prefeitura se a nota já"
                                                 " consta cancelada.")))
        << ultimo().toStdString();

    // With no query to rely on, the user decides. The question must carry the reason as well as
    // the choice, and the "no" keeps the count at one cancellation and no queries.
    EXPECT_FALSE(cancela(*w, DialogButton::No));
    const QString pergunta = dialogs.texts().join(u'\n');
    EXPECT_TRUE(pergunta.contains(QStringLiteral("o provedor (Manaus (AM), provedor Abaco) não tem consulta da NFS-e pelo RPS")))
        << pergunta.toStdString();
    EXPECT_TRUE(pergunta.contains(QStringLiteral("Enviar o cancelamento de novo?"))) << pergunta.toStdString();
    EXPECT_EQ(servidor.pedidos(QStringLiteral("servicos/acancelarnfse")).size(), 1);
    EXPECT_TRUE(servidor.pedidos(QStringLiteral("servicos/aconsultarnfseporrps")).isEmpty());

    servidor.responder(QStringLiteral("servicos/acancelarnfse"), kiv::fiscal::nfse::testing::Transporte::Soap11, confirmacao());
    // The user's "yes" sends it again, and this time the town confirms, which ends the matter like
    // any other cancellation.
    EXPECT_TRUE(cancela(*w, DialogButton::Yes)) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(status(), QStringLiteral("CANCELADA"));
}

// A town "Cidades.ini" does not configure: the screen names the code and the file to add it to, and sends nothing.
TEST_F(TelaNfseManaus, CidadeForaDoArquivoDeCidades)
{
    // The code is changed both in the company's row and in the component, which the program would
    // set from that row. It has no section in the shipped list of towns, so the lookup throws and
    // is swallowed as in the set-up.
    sql("update empresa set id_municipio_ibge = 1300029");
    try {
        nfse.Configuracoes().Geral().setCodigoMunicipio(1300029);
    } catch (const std::exception&) {
        // As at the program's start.
    }
    auto* w = abre<TfrmNFSe>("TfrmNFSe", "A3200");
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->localiza(2));
    dialogs.clear();
    w->btnCancelarNotaClick();
    // The message has to be enough for the user to mend the file alone: it gives the code, the
    // full path, the section to add and the three keys that go in it.
    EXPECT_EQ(ultimo(), QStringLiteral("A nota não pode ser cancelada daqui: O município da empresa (código IBGE 1300029) não tem"
                                       " provedor de NFS-e conhecido em %1: acrescente ao arquivo a seção [1300029] com o provedor"
                                       " (Provedor=), o nome (Nome=) e a UF (UF=) da prefeitura.")
                            .arg(QDir::toNativeSeparators(arqIni + QStringLiteral("/Cidades.ini"))));
    // The dialog reached directly refuses for the same reason, with the opening that says nothing
    // was sent, and the server's empty list confirms it.
    EXPECT_FALSE(cancela(*w));
    EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Nota não cancelada: nada foi enviado à prefeitura. O município da empresa")))
        << ultimo().toStdString();
    EXPECT_TRUE(servidor.pedidos().isEmpty());
}

// The search dialog needs only a connection, so it is built directly and not through the registry.
// It starts on the search by service order, where 10 belongs to note 1 alone.
TEST_F(TelaNfse, ConsultaPorOsENumero)
{
    TfrmNfse_Consulta c(dm->dmgeral->UniConnection1);
    c.show();
    QApplication::processEvents();
    EXPECT_TRUE(c.rbOS->isChecked());
    c.btnPesquisarClick();
    EXPECT_EQ(c.grdNotas->rowCount(), 3) << "an empty box lists every note";
    c.edtNum->setText(QStringLiteral("10"));
    c.btnPesquisarClick();
    ASSERT_EQ(c.grdNotas->rowCount(), 1);
    EXPECT_EQ(c.idEscolhido(), 1);
    c.rbNfse->setChecked(true);
    // The stored number is "7", so a number typed with leading zeros must still find it.
    c.edtNum->setText(QStringLiteral("007"));
    c.btnPesquisarClick();
    ASSERT_EQ(c.grdNotas->rowCount(), 1);
    EXPECT_EQ(c.idEscolhido(), 2);
    // Return on the list takes the current row, as a user working from the keyboard would expect,
    // and closes the dialog as accepted.
    QTest::keyClick(c.grdNotas, Qt::Key_Return);
    EXPECT_EQ(c.result(), QDialog::Accepted);
}

// Checks the report twice: first the rows the query returns, then the finished page, made through
// the window and read back as text.
TEST_F(TelaNfse, RelatorioDasNotasAutorizadasDoPeriodo)
{
    // Each new note tests one limit. Note 4, from yesterday, belongs in the report; note 5 is
    // authorised but 31 days old, one day outside; note 6 is from today but not transmitted. With
    // note 2 from today, and note 3 cancelled, two rows remain.
    sql("insert into os (id_os, id_veiculo, situacao) values (11, 4, 'FECHADA');"
        "insert into nf_servico (id_nf_servico, id_os, cliente_nome, total_servicos, status, numero, data_emissao) values"
        " (4, 11, 'BRUNO', 1234.5, 'AUTORIZADA', '9', current_date - 1),"
        " (5, 0, 'FORA', 99, 'AUTORIZADA', '3', current_date - 31),"
        " (6, 0, 'NAO', 77, 'NAO TRANSMITIDA', null, current_date)");
    const auto linhas = linhasNotasServico(dm->dmgeral->UniConnection1, QDate::currentDate().addDays(-30), QDate::currentDate(), QString());
    ASSERT_EQ(linhas->rowCount(), 2);
    // Yesterday's note comes before today's. The plate in the last column checked is found through
    // the note's service order and its vehicle.
    EXPECT_EQ(linhas->value(0, 0).toString(), QStringLiteral("BRUNO")) << "by emission date";
    EXPECT_EQ(linhas->value(0, 3).toString(), QStringLiteral("ABC1D23"));
    EXPECT_EQ(linhas->value(1, 0).toString(), QStringLiteral("JOAO"));

    auto* w = abre<TfrmRel_Nota_Servico>("TfrmRel_Nota_Servico", "N0100");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->edtData1->date(), QDate::currentDate().addDays(-30));
    // No customer is chosen, so the blank entry applies. The preview callback writes the PDF
    // before the click returns, so the file is ready for the next step.
    w->btnVisualizarClick();
    QProcess p;
    // Needs the pdftotext program on the machine. The layout option keeps the columns in place,
    // and the final dash sends the text to standard output.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // The amounts are printed in the Brazilian form, and the total is the sum of the two rows:
    // 1234.50 + 80.00 = 1314.50. A note let in by mistake would change it.
    for (const char* esperado : {"RELATÓRIO DE NOTA DE SERVIÇO DE", "OFICINA KIV", "BRUNO", "1.234,50", "ABC1D23", "JOAO", "80,00",
                                 "Total: 1.314,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The first two are customers of the notes left out; the third is the filter line, which must
    // not be printed when no customer was chosen.
    for (const char* fora : {"FORA", "NAO", "FILTRO:"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(fora))) << fora;
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

} // namespace
