// The MDF-e windows in the real program: the menu opens them by their own program codes, the screen takes a key
// from the invoice key picker and keeps its buttons to the user's rights, the registers save through their routine.
#include "app/JanelasPrograma.h"
#include "app/tests/ProgramaTeste.h"
#include "fiscal/mdfe/document/tests/MDFeFixtures.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "invoicing/mdfe/ui/TfrmCad_Mdfe_Condutores.h"
#include "invoicing/mdfe/ui/TfrmCad_Mdfe_Veiculos.h"
#include "invoicing/mdfe/ui/TfrmMdfe.h"
#include "invoicing/telas/ui/TfrmConsulta_NF_saida.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/UnhandledError.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/MenuPrincipal.h"
#include "shell/TDMExtra.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/TfrmPrincipal.h"
#include "shell/testing/BancoTeste.h"
#include "shell/uPermissoes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kiv;

namespace {

// Runs the MDF-e windows inside a whole test program backed by its own database, and judges them
// by the dialogs they raise and the rows they leave. Each test builds a fresh fixture with one
// seeded invoice, drives the real widgets and then compares dialog texts and SQL results. Dialog
// answers are queued before the click or focus change that needs them, and the recorded texts are
// cleared first so that a comparison sees one step only. Modal windows are handled by a timer set
// beforehand, because the click that opens them does not return until they close. The tests end by
// requiring that the program collected no errors.
struct Programa : programa::testing::ProgramaTeste {
    // The seeded rows form one chain that the screen test follows: the key in nf_saida_envios
    // leads to invoice 1, that to order 800, and the order to client 5, whose city is São Paulo.
    // The weight 1250.5 and value 3000.25 come back later as the cargo figures of the manifest.
    Programa()
        : ProgramaTeste(QStringLiteral("programamdfe"), [](shell::testing::BancoTeste& b) {
              b.sql("insert into empresa (razaosocial, cnpj, uf) values ('EMPRESA TESTE LTDA', '11222333000181', 'RS');"
                    "insert into clientes (id_cliente, nome, cidade, codigo_municipio_ibge) values (5, 'MARIA', 'São Paulo', '3550308');"
                    "insert into pedidos (num_pedido, codigo_cliente) values (800, 5);"
                    "insert into nf_saida (id_nf_saida, modelo, num_pedido, pesol, vnf, demi) values (1, '55', 800, 1250.5, 3000.25, current_date);"
                    "insert into nf_saida_envios (id_nf_saida, status, chave) values (1, 'AUTORIZADA', '43240111222333000181550010000000011000000010')");
          })
    {
    }

    // Sets view, insert, change and delete rights of one program code to the same value, "SIM" or
    // "NAO". It only updates, so a code without a row in acesso stays without one.
    void direitos(const char* codigo, const char* valor)
    {
        banco.sql(QStringLiteral("update acesso set acesso = '%2', inclui = '%2', altera = '%2', exclui = '%2' where programa = '%1'")
                      .arg(QLatin1String(codigo), QLatin1String(valor))
                      .toUtf8()
                      .constData());
        // Reloads the rights after the table changed, so the next check works with the new values.
        banco.abreAcessos();
    }
};

// An authorised manifest as the send leaves it: the road manifest of the screen with the authority's protocol.
struct Autorizado {
    // The xml is the complete mdfeProc, manifest plus protocol, and chave is the same key that its
    // chMDFe carries.
    QString chave, xml;
    QString ufIni, ufFim;
    // Keys of the invoices listed in the manifest, gathered over all its unloading towns.
    QStringList chaves;
};

// Builds the manifest from the shared fixture and wraps it by hand in a protocol with status 100,
// so no test needs to transmit anything. The result holds its own strings and outlives the local
// generator.
Autorizado autorizado()
{
    fiscal::mdfe::TZUDaMDFe gerador;
    fiscal::mdfe::TManifesto& man = gerador.Manifestos().Add();
    fiscal::mdfe::testing::PreencherRodoviarioTela(man.MDFe);
    Autorizado a;
    // The XML declaration is cut off because the manifest goes inside another element, and a
    // declaration is only allowed at the very start of a document.
    const QString mdfe = man.GerarXML().remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*>")));
    // The Id is the key behind the four letters "MDFe", so skipping four characters leaves the
    // bare key.
    a.chave = man.MDFe.infMDFe.Id.mid(4);
    a.xml = QStringLiteral("<mdfeProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\">") + mdfe
            + QStringLiteral("<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><verAplic>RS20260310</verAplic><chMDFe>") + a.chave
            + QStringLiteral("</chMDFe><dhRecbto>2026-03-10T10:00:00-03:00</dhRecbto><nProt>943260000000015</nProt>"
                             "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe></mdfeProc>");
    a.ufIni = man.MDFe.Ide.UFIni;
    a.ufFim = man.MDFe.Ide.UFFim;
    for (const auto& mun : man.MDFe.infDoc.infMunDescarga)
        for (const auto& n : mun.infNFe)
            a.chaves << n.chNFe;
    return a;
}

TEST(ProgramaMdfe, MenuOpensEachMdfeWindowByItsOwnCode)
{
    Programa p;
    // Declared before the main window because the callback below keeps a reference to it.
    QList<QDialog*> mostradas;
    shell::PrincipalContexto ctx;
    ctx.dialogs = &p.dialogs;
    ctx.janelas = &p.janelas;
    ctx.tem_permissao = p.contexto->temPermissao;
    // Records the window instead of running it modally, so click() returns at once and the test
    // can look at what would have been shown.
    ctx.mostraModal = [&mostradas](QDialog& j) { mostradas << &j; };
    shell::TfrmPrincipal principal(std::move(ctx));
    struct Caso {
        const char16_t* item;
        const char* codigo;
        const char* janela;
    };
    const Caso casos[] = {
        {u"MDFe1", "N0200", "frmMdfe"},
        {u"MDFEeVeculos1", "A4300", "frmCad_Mdfe_Veiculos"},
        {u"MDFeCondutores1", "A4400", "frmCad_Mdfe_Condutores"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The refusal is tested first. A0200 is granted further down and stays granted, so when
        // A4300 and A4400 are refused in the second and third rounds, A0200 is already "SIM" and
        // evidently does not open them.
        p.direitos(c.codigo, "NAO");
        p.dialogs.clear();
        mostradas.clear();
        principal.click(c.item);
        EXPECT_TRUE(mostradas.isEmpty());
        EXPECT_EQ(p.dialogs.texts(), QStringList {shell::kAcessoNegado.toString()});
        // The representatives' code no longer opens the MDF-e registers.
        p.direitos("A0200", "SIM");
        p.direitos(c.codigo, "SIM");
        p.dialogs.clear();
        principal.click(c.item);
        // Must stop the test on failure, since the next line reads the first element.
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_EQ(mostradas[0]->objectName(), QString::fromLatin1(c.janela));
        EXPECT_TRUE(p.dialogs.texts().isEmpty());
    }
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

TEST(ProgramaMdfe, ScreenTakesThePickedKeyAndFollowsTheRights)
{
    Programa p;
    auto* w = dynamic_cast<invoicing::mdfe::ui::TfrmMdfe*>(p.janelas.instancia(QStringLiteral("TfrmMdfe")));
    ASSERT_NE(w, nullptr);
    p.direitos("N0200", "NAO");
    w->show();
    QApplication::processEvents();
    EXPECT_FALSE(w->btnNovo->isEnabled());
    // The handler is called directly because click() on a disabled Qt button does nothing. This
    // shows that the handler checks the right itself and does not rely on the button state; the
    // count of 0 confirms that no manifest was created.
    w->btnNovoClick();
    EXPECT_EQ(p.dialogs.texts(), QStringList {shell::kAcessoNegado.toString()});
    EXPECT_EQ(p.banco.value("select count(*) from mdfe"), QStringLiteral("0"));
    w->close();

    p.direitos("N0200", "SIM");
    p.dialogs.clear();
    // The window is closed while the right changes and shown again afterwards; the button is
    // expected to follow the new right on this second show.
    w->show();
    QApplication::processEvents();
    ASSERT_TRUE(w->btnNovo->isEnabled());
    w->btnNovo->click();
    EXPECT_TRUE(w->editando());
    // RS is the state of the seeded company.
    EXPECT_EQ(w->cbbUfIni->currentText(), QStringLiteral("RS"));
    bool escolhida = false;
    // Queued before the click because the picker runs its own event loop inside it. The timer
    // fires in that loop, finds the picker as the active modal widget and accepts it with the
    // single seeded invoice listed.
    QTimer::singleShot(0, [&] {
        auto* picker = dynamic_cast<invoicing::telas::ui::TfrmConsulta_NF_saida*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        escolhida = picker->grdNf->rowCount() == 1;
        picker->accept();
    });
    w->btnClientes->click();
    // If the picker never appeared or listed another number of rows, the flag is still false and
    // the rest would have no key to work with.
    ASSERT_TRUE(escolhida);
    EXPECT_EQ(w->edtChave->text(), QStringLiteral("43240111222333000181550010000000011000000010"));
    // Moves the key from the edit into the invoice grid: the edit is emptied and one row appears,
    // with the client's city in column 1.
    w->btn32->click();
    EXPECT_TRUE(w->edtChave->text().isEmpty());
    ASSERT_EQ(w->grdNfe->rowCount(), 1);
    EXPECT_EQ(w->grdNfe->item(0, 1)->text(), QStringLiteral("São Paulo"));
    // The same key again is refused on screen with its message.
    w->edtChave->setText(QStringLiteral("43240111222333000181550010000000011000000010"));
    w->btn32->click();
    // value(0) yields an empty string when no dialog was raised, so a missing message fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(p.dialogs.texts().value(0), QStringLiteral("Chave já utilizada"));
    w->cbbUfFim->setCurrentText(QStringLiteral("SP"));
    // Typed in lower case on purpose; the route row is expected to hold "SC".
    w->edtUF->setText(QStringLiteral("sc"));
    w->btn33->click();
    w->btnSalvar->click();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(p.banco.value("select ufini || uffim from mdfe"), QStringLiteral("RSSP"));
    EXPECT_EQ(p.banco.value("select string_agg(uf, ',') from mdfe_percurso"), QStringLiteral("SC"));
    // The cargo figures come from the seeded invoice: 1250.5 is read back with four decimals as
    // 1250.5000, and 3000.25 unchanged.
    EXPECT_EQ(p.banco.value("select qcarga::text || ' ' || vcarga::text from mdfe_nfe"), QStringLiteral("1250.5000 3000.25"));

    // An authorised manifest is not edited again.
    p.banco.sql("insert into mdfe_envios (id_mdfe, numero, status) select id_mdfe, 1, 'AUTORIZADA' from mdfe");
    // The status was written behind the screen's back, so the record is visited again before
    // editing is tried.
    w->btnPrimeiro->click();
    p.dialogs.clear();
    w->btnModificar->click();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Esse MDF-e não é possivel editar")});
    EXPECT_FALSE(w->editando());
    p.dialogs.clear();
    w->btnExcluir->click();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("MDF não pode ser deletado")});
    w->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

TEST(ProgramaMdfe, VehicleRegisterSavesThroughItsRoutine)
{
    Programa p;
    auto* w = dynamic_cast<invoicing::mdfe::ui::TfrmCad_Mdfe_Veiculos*>(p.janelas.instancia(QStringLiteral("TfrmCad_Mdfe_Veiculos")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    // Fills a new vehicle and presses save. With responde false no answer is queued, for the case
    // where a check must stop the save before the question comes up.
    const auto preenche = [&](const char* tara, bool responde = true) {
        w->btnNovo->click();
        w->edtPlaca->setText(QStringLiteral("abc1d23"));
        w->edtRenavan->setText(QStringLiteral("12345678901"));
        w->edtTara->setText(QString::fromLatin1(tara));
        w->edtCapKg->setText(QStringLiteral("120000"));
        w->edtCapM3->setText(QStringLiteral("90"));
        w->cbbTpRod->setCurrentText(QStringLiteral("01"));
        w->cbbTpCar->setCurrentText(QStringLiteral("02"));
        w->cbbUF->setCurrentText(QStringLiteral("RS"));
        p.dialogs.clear();
        if (responde)
            p.dialogs.answer(platform::ui::DialogButton::Yes);
        w->btnSalvar->click();
    };
    preenche("25000");
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Deseja realmente salvar?")});
    // The plate typed as "abc1d23" is stored in upper case, and "0102RS" is body values 01 and 02
    // followed by the state.
    EXPECT_EQ(p.banco.value("select placa || ' ' || tara || ' ' || tprod || tpcar || uf from mdfe_veiculos"),
              QStringLiteral("ABC1D23 25000 0102RS"));
    EXPECT_FALSE(w->btnSalvar->isEnabled());
    // The second one with the same plate stays on screen with the check's answer, before any question.
    preenche("1000", false);
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Placa já cadastrada")});
    EXPECT_TRUE(w->btnSalvar->isEnabled());
    EXPECT_EQ(p.banco.value("select count(*) from mdfe_veiculos"), QStringLiteral("1"));
    // Leaving "UF" of a filled-in vehicle asks the save question at once.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // The refused vehicle is still being edited. A new plate written straight to its dataset
    // removes the duplicate, so this time the check passes and the question is reached.
    w->tabela()->fieldByName(QStringLiteral("placa")).setAsString(QStringLiteral("XYZ9K88"));
    w->cbbUF->setFocus();
    p.dialogs.clear();
    p.dialogs.answer(platform::ui::DialogButton::No);
    // Moving the focus away is what triggers the question. It is answered No, so the table still
    // has just the first vehicle.
    w->edtCodigo->setFocus();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Deseja realmente salvar?")});
    EXPECT_EQ(p.banco.value("select count(*) from mdfe_veiculos"), QStringLiteral("1"));
    // Queued in advance so that a question raised by the cancel finds its answer.
    p.dialogs.answer(platform::ui::DialogButton::Yes);
    w->btnCancela->click();
    w->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

TEST(ProgramaMdfe, DriverRegisterChecksBeforeItAsks)
{
    Programa p;
    auto* w = dynamic_cast<invoicing::mdfe::ui::TfrmCad_Mdfe_Condutores*>(
        p.janelas.instancia(QStringLiteral("TfrmCad_Mdfe_Condutores")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->btnNovo->click();
    // Leaving a wrong CPF is refused at once, and the field keeps the focus.
    w->edtCPF->setFocus();
    // The check digits for 123456789 are 09, so an ending of 00 is invalid although the length is
    // right.
    w->edtCPF->setText(QStringLiteral("12345678900"));
    p.dialogs.clear();
    w->edtCodigo->setFocus();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Campo CPF inválido")});
    EXPECT_EQ(QApplication::focusWidget(), w->edtCPF);
    struct Caso {
        const char* cpf;
        const char* nome;
        const char* mensagem;
    };
    // Each case has a single fault. Eleven zeros satisfy the check-digit arithmetic and still have
    // to be refused, and 52998224725 is valid, so the last case fails on the name alone. On save
    // the CPF message differs from the one given on leaving the field.
    for (const Caso& c : {Caso {"", "ANA", "Número do CPF inválido"}, Caso {"00000000000", "ANA", "Número do CPF inválido"},
                          Caso {"12345678900", "ANA", "Número do CPF inválido"},
                          Caso {"52998224725", "", "O campo Nome é obrigatório"}}) {
        SCOPED_TRACE(c.cpf);
        w->edtCPF->setText(QString::fromLatin1(c.cpf));
        w->edtNome->setText(QString::fromUtf8(c.nome));
        p.dialogs.clear();
        w->btnSalvar->click();
        // No answer is queued in this loop, and the exact one-entry list proves that the save
        // question was not raised as well.
        EXPECT_EQ(p.dialogs.texts(), QStringList {QString::fromUtf8(c.mensagem)}) << "refused before the question";
    }
    EXPECT_EQ(p.banco.value("select count(*) from mdfe_condutores"), QStringLiteral("0"));
    // Leaving the name of a complete driver saves after the question.
    w->tabela()->fieldByName(QStringLiteral("cpf")).setAsString(QStringLiteral("52998224725"));
    w->tabela()->fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("ANA"));
    // The name field has to hold the focus first, since it is the move away from it that starts
    // the save.
    w->edtNome->setFocus();
    p.dialogs.clear();
    p.dialogs.answer(platform::ui::DialogButton::Yes);
    w->edtCodigo->setFocus();
    EXPECT_EQ(p.dialogs.texts(), QStringList {QStringLiteral("Deseja realmente salvar?")});
    EXPECT_EQ(p.banco.value("select nome || cpf from mdfe_condutores"), QStringLiteral("ANA52998224725"));
    w->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// "Imprimir" on an authorised manifest shows the DAMDFE from the program's template in the program's preview.
TEST(ProgramaMdfe, PrintShowsTheDamdfeInThePreview)
{
    Programa p;
    // QFile::copy creates no folders, so the target folder has to exist before the template is
    // copied.
    QDir(p.banco.dir.path()).mkpath(QStringLiteral("dfe"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/dfe/DANFeMDFe.fr3"),
                            p.banco.dir.filePath(QStringLiteral("dfe/DANFeMDFe.fr3"))));
    // The authorised XML as the send left it in the transmission row.
    const Autorizado a = autorizado();
    const QString& chave = a.chave;
    const QString& proc = a.xml;
    auto& conn = p.banco.dm->dmgeral->UniConnection1;
    p.banco.sql("insert into mdfe (ufini, uffim) values ('RS', 'SP')");
    // Key and XML are bound as parameters because the XML is full of quotes. The manifest row must
    // already exist, since the select takes its id from there.
    conn.execSql(QStringLiteral("insert into mdfe_envios (id_mdfe, numero, status, chave, xml)"
                                " select id_mdfe, 15, 'AUTORIZADA', :chave, :xml from mdfe"),
                 {{QStringLiteral("chave"), chave}, {QStringLiteral("xml"), proc}});
    auto* w = dynamic_cast<invoicing::mdfe::ui::TfrmMdfe*>(p.janelas.instancia(QStringLiteral("TfrmMdfe")));
    ASSERT_NE(w, nullptr);
    w->show();
    QApplication::processEvents();
    QString titulo;
    // Set before the click for the same reason as with the picker. Rejecting the preview ends its
    // event loop and lets the click return; if no preview opens, the title stays empty and the
    // comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto* previa = dynamic_cast<platform::report::ReportPreview*>(QApplication::activeModalWidget())) {
            titulo = previa->windowTitle();
            previa->reject();
        }
    });
    w->btnreimpressao->click();
    EXPECT_EQ(titulo, QStringLiteral("DAMDFE"));
    EXPECT_TRUE(p.dialogs.texts().isEmpty()) << p.dialogs.texts().join(QLatin1Char('\n')).toStdString();
    w->close();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

// After login the program writes the row of an authorisation that only the manifest folder kept, for the user.
TEST(ProgramaMdfe, AfterLoginAnAuthorisationKeptOnlyInItsFileGetsItsRow)
{
    Programa p;
    const Autorizado a = autorizado();
    // Ends with a slash because the folder and file names are appended to it directly, here and in
    // the setting written to conf.ini.
    const QString dfe = p.banco.dir.filePath(QStringLiteral("dfe-docs")) + QLatin1Char('/');
    QDir().mkpath(dfe + QStringLiteral("mdfe"));
    QFile conf(p.banco.dir.filePath(QStringLiteral("conf.ini")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("[GERAL]\nCAMINHO_DFE=" + dfe.toUtf8() + "\n");
    // Closing flushes the buffered text to disk, so the program can read the setting when the
    // login step runs.
    conf.close();
    // The file is named after the key, followed by "-mdfe.xml".
    QFile xml(dfe + QStringLiteral("mdfe/") + a.chave + QStringLiteral("-mdfe.xml"));
    ASSERT_TRUE(xml.open(QIODevice::WriteOnly));
    xml.write(a.xml.toUtf8());
    xml.close();
    auto& conn = p.banco.dm->dmgeral->UniConnection1;
    // The manifest gets the same states as the XML, and below the same invoice keys, but no row in
    // mdfe_envios: that is the state in which only the file knows of the authorisation.
    const int id = conn.selectValue(QStringLiteral("insert into mdfe (ufini, uffim) values (:i, :f) returning id_mdfe"),
                                    {{QStringLiteral("i"), a.ufIni}, {QStringLiteral("f"), a.ufFim}})
                       .toInt();
    for (const QString& k : a.chaves)
        conn.execSql(QStringLiteral("insert into mdfe_nfe (id_mdfe, chave) values (:id, :k)"),
                     {{QStringLiteral("id"), id}, {QStringLiteral("k"), k}});
    // Calling an empty std::function would throw, so its presence is checked first.
    ASSERT_TRUE(p.aposLogin);
    p.aposLogin();
    // The test never inserts the number 15, the status or the key in a row; they appear only if
    // the login step created it. The coalesce turns a missing user into "-", because one null
    // would make the whole joined text null and hide the other values.
    EXPECT_EQ(p.banco.value("select numero || ' ' || status || ' ' || chave || ' ' || coalesce(id_usuario::text, '-') from mdfe_envios"),
              QStringLiteral("15 AUTORIZADA ") + a.chave + QLatin1Char(' ') + p.banco.value("select idusuario::text from usuarios limit 1"));
    EXPECT_TRUE(p.dialogs.texts().isEmpty()) << p.dialogs.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(QLatin1Char('\n')).toStdString();
}

} // namespace
