// The collection windows as the program registers them: the bank register keeps secrets protected,
// the status change asks before touching a whole list, the return file needs its rights.
#include "finance/cobranca/DesmembramentoTitulos.h"
#include "finance/cobranca/ui/JanelasCobranca.h"
#include "finance/cobranca/ui/TfrmAlterar_Status.h"
#include "finance/cobranca/ui/TfrmBoleto_Retorno.h"
#include "finance/cobranca/ui/TfrmBoletos.h"
#include "finance/cobranca/ui/TfrmCad_Bancos.h"
#include "finance/cobranca/ui/TfrmContas_Receber_boleto.h"
#include "finance/boleto/ws/testing/FakeBankApi.h"
#include "finance/receber/TDMFinanceiro.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/testing/PgFaultProxy.h"
#include "platform/testing/PgTestServer.h"
#include "shell/ChaveSite.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>

using namespace kiv::finance::cobranca;
using namespace kiv::finance::cobranca::ui;
using kiv::platform::crypto::SecretProtector;
using kiv::platform::ui::DialogButton;

namespace {

// Fixture for the window tests. SetUp fills a test database and has the program's own registration
// hand its window factories to a map keyed by class name; each test then gets a window with abre,
// drives it, and compares what the scripted dialogs recorded with what the tables hold.
class JanelasCobranca : public kiv::shell::ui::testing::TesteCadastro {
protected:
    void SetUp() override
    {
        // The seeds carry the starting conditions of several tests: F0100 has inclui and exclui as
        // NAO, so the return file is refused until a test widens the row, and titles 1 to 3 start
        // with three different boleto values, so a change to the whole list shows on every row.
        abreBanco(QStringLiteral("janelas_cobranca"),
                  "insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui) values"
                  " (1, 'A1880', 'SIM', 'SIM', 'SIM', 'SIM'), (1, 'F0100', 'SIM', 'NAO', 'SIM', 'NAO');"
                  "insert into clientes (id_cliente, nome) values (1, 'MARIA');"
                  "insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, status, boleto, numero_no_banco)"
                  " values (1, 1, 'A', 10, 'NORMAL', 'GERADO', '5'), (2, 1, 'B', 10, 'NORMAL', 'ACEITO', '6'),"
                  " (3, 1, 'C', 10, 'NORMAL', 'REMESSA', '7')");
        // Comes after the insert into acesso, as the rights have to be in the table first. A test
        // that updates acesso later calls it again before opening its window.
        banco->abreAcessos();
        // QTemporaryDir::path() has no trailing slash, so one is added here. The same folder is
        // passed to servicosCobranca below, which is why the remittance tests look for "remessa"
        // under pasta.
        segredos = std::make_unique<SecretProtector>(pasta.path() + QLatin1Char('/'));
        (void)kiv::shell::garanteChaveSite(dm->dmgeral->UniConnection1, *segredos);
        // Factories run long after SetUp has returned, so this lambda and the ones below capture
        // only `this` and no local. The context refers to the fixture's dialogs, which is how a
        // test can script the answers of any window built from it.
        const auto cadastro = [this] {
            return kiv::shell::ui::CadastroContext{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}};
        };
        // Nothing is built at this point, only stored. A class registered twice would keep the
        // later factory, since the map entry is assigned and not inserted.
        registraJanelasCobranca(
            [this](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas[classe] = std::move(f); },
            cadastro,
            [this] {
                // TDMFinanceiro is created on first use, and an existing one is returned as it is.
                // A test that needs it configured can therefore fill `fin` before opening a
                // window, and the window works with that same object.
                const auto financeiro = [this]() -> kiv::finance::receber::TDMFinanceiro& {
                    if (!fin)
                        fin = std::make_unique<kiv::finance::receber::TDMFinanceiro>(dm->dmgeral->UniConnection1, segredos.get());
                    return *fin;
                };
                return servicosCobranca(*dm, dialogs, financeiro, {}, {}, pasta.path(), {});
            },
            segredos.get());
    }
    void TearDown() override
    {
        // `fin` was built on the connection inside dm, so it goes before the database is closed.
        fin.reset();
        fechaBanco();
    }

    template <class T>
    std::unique_ptr<T> abre(const char* classe)
    {
        // `at` throws for a class name that was not registered, which fails the test at once. A
        // window of another type than T gives a null pointer, hence the ASSERT_TRUE(w) after most
        // calls.
        auto w = fabricas.at(QString::fromLatin1(classe))();
        return std::unique_ptr<T>(dynamic_cast<T*>(w.release()));
    }

    // Members are destroyed in reverse order, so this order matters: `fin` holds a raw pointer to
    // `segredos` and goes before it, and the folder given to `segredos` is removed last.
    QTemporaryDir pasta;
    std::unique_ptr<SecretProtector> segredos;
    std::unique_ptr<kiv::finance::receber::TDMFinanceiro> fin;
    std::map<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
};

// Follows one account through two saves and reads the table directly each time, because the
// window's own fields could show the clear value whatever was stored.
TEST_F(JanelasCobranca, CadastroDeBancosGuardaOsSegredosProtegidos)
{
    auto w = abre<TfrmCad_Bancos>("TfrmCad_Bancos");
    ASSERT_TRUE(w);
    w->show();
    w->btnNovoClick();
    auto& q = w->query();
    q.fieldByName(QStringLiteral("banco")).setValue(QStringLiteral("SICREDI"));
    q.fieldByName(QStringLiteral("api_clientsecret")).setValue(QStringLiteral("Segr3do-Api"));
    q.fieldByName(QStringLiteral("api_clientid")).setValue(QStringLiteral("Cliente-Id"));
    // The answer is queued before the click: the save asks its question inside btnSalvarClick,
    // which returns only when the question has been answered.
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const QString guardado = value("select api_clientsecret from bancos");
    // Both halves are needed: the stored text must be in protected form, and it must also open to
    // what was typed. The client id is the counterexample, an api_ field that stays readable in
    // the table.
    EXPECT_TRUE(SecretProtector::isProtected(guardado));
    EXPECT_EQ(segredos->unprotect(guardado), QStringLiteral("Segr3do-Api"));
    EXPECT_EQ(value("select api_clientid from bancos"), QStringLiteral("Cliente-Id"));
    // Saved again untouched it stays as it was; a value found in clear is protected on the next save.
    sql("update bancos set api_keyuser = 'chave-em-claro'");
    w->close();
    w->show();
    w->btnModificarClick();
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    // Compared with the stored text of the first save and not with the secret. Protecting an
    // already protected value a second time would change that text, and unprotecting it once would
    // no longer give the secret.
    EXPECT_EQ(value("select api_clientsecret from bancos"), guardado);
    EXPECT_EQ(segredos->unprotect(value("select api_keyuser from bancos")), QStringLiteral("chave-em-claro"));
    // The secret's editor never shows it.
    auto* e = w->findChild<QLineEdit*>(QStringLiteral("edtapi_clientsecret"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
}

// The long boleto page scrolls in all the height the window has, not in the upper half of it.
TEST_F(JanelasCobranca, CadastroDeBancosPaginasOcupamAJanela)
{
    auto w = abre<TfrmCad_Bancos>("TfrmCad_Bancos");
    ASSERT_TRUE(w);
    w->resize(1000, 700);
    w->show();
    auto* paginas = w->findChild<QTabWidget*>(QStringLiteral("pgcBanco"));
    ASSERT_TRUE(paginas);
    QWidget* ficha = paginas->parentWidget();
    // Integer arithmetic: with a parent 600 high the limit is 600 * 9 / 10 = 540, so the tabs need
    // at least 541. The tenth left over allows for margins, while a tab control filling only half,
    // 300, fails clearly.
    EXPECT_GT(paginas->height(), ficha->height() * 9 / 10) << paginas->height() << " of " << ficha->height();
}

// Checks the bank code in both directions: a code set in the field has to appear as its list
// entry, and an entry chosen in the list has to reach the field and then the saved row.
TEST_F(JanelasCobranca, CodigoDoBancoEscolhidoDaListaPublica)
{
    sql("insert into bancos_compe (compe, nome_reduzido) values ('001', 'BCO DO BRASIL S.A.'), ('748', 'BCO COOPERATIVO SICREDI S.A.')");
    auto w = abre<TfrmCad_Bancos>("TfrmCad_Bancos");
    ASSERT_TRUE(w);
    w->show();
    auto* codigo = w->findChild<kiv::platform::ui::DbLookupComboBox*>(QStringLiteral("cbxcod_banco"));
    ASSERT_TRUE(codigo);
    // The window's lookup by field name must lead to the combo box too, since that is the way
    // other code, such as the marking of a refused field, reaches the editor.
    EXPECT_EQ(w->editor(QStringLiteral("cod_banco")), codigo);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("edtcod_banco")), nullptr) << "no free text any more";
    w->btnNovoClick();
    auto& q = w->query();
    q.fieldByName(QStringLiteral("banco")).setValue(QStringLiteral("SICREDI"));
    q.fieldByName(QStringLiteral("cod_banco")).setValue(QStringLiteral("001"));
    codigo->reload();
    EXPECT_EQ(codigo->currentText(), QStringLiteral("001 - BCO DO BRASIL S.A."));
    // Entry 0 is 001 and entry 1 is 748, so this moves to the other bank. Qt sends `activated`
    // only for a choice made by the user, not for setCurrentIndex, so the signal is emitted by
    // hand for the choice to reach the field.
    codigo->setCurrentIndex(1);
    Q_EMIT codigo->activated(1);   // as a user's choice
    EXPECT_EQ(q.fieldByName(QStringLiteral("cod_banco")).asString(), QStringLiteral("748"));
    dialogs.answer(DialogButton::Yes);
    w->btnSalvarClick();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(value("select cod_banco from bancos"), QStringLiteral("748"));
}

// A new account is written by the collection area's routine: a refusal names and marks the field and
// writes nothing, the edit kept; an account another workstation saved meanwhile is left as it was.
TEST_F(JanelasCobranca, NovaContaPelaRotinaDaCobranca)
{
    // The order of the cases matters: both refusals come first and leave the insert pending, and
    // the last case then saves that same pending record. This shows that a refused account can be
    // corrected without starting again. "123456" has six characters against a limit of five.
    const struct {
        const char* caso;
        const char* campo;
        const char* valor;
        const char* erro;   // null: written
    } casos[] = {
        {"boleto type outside the list", "tipo_boleto", "CNAB_600", "Tipo Boleto inválido"},
        {"branch over the column", "agencia", "123456", "O campo Agência aceita no máximo 5 caracteres."},
        {"written", "agencia", "0100", nullptr},
    };
    auto w = abre<TfrmCad_Bancos>("TfrmCad_Bancos");
    ASSERT_TRUE(w);
    w->show();
    auto& q = w->query();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // After a refusal the query is still in Insert, so "Novo" is pressed in the first pass
        // only. Pressing it again would hide whether the earlier edit had really been kept.
        if (q.state() != kiv::platform::db::DatasetState::Insert)
            w->btnNovoClick();
        // Each pass first puts valid values in the fields and sets the case's own field last, so
        // it overrides the valid one and the bad value of the previous case is gone.
        q.fieldByName(QStringLiteral("banco")).setValue(QStringLiteral("SICREDI"));
        q.fieldByName(QStringLiteral("tipo_boleto")).setValue(QStringLiteral("CNAB_400"));
        q.fieldByName(QStringLiteral("multa")).setValue(2);
        q.fieldByName(QStringLiteral("api_clientsecret")).setValue(QStringLiteral("Segr3do-Api"));
        q.fieldByName(QString::fromLatin1(c.campo)).setValue(QString::fromLatin1(c.valor));
        // another workstation saves its account while this one types
        kiv::shell::testing::conexaoTeste(banco->db)->execSql(
            QStringLiteral("delete from bancos where banco = 'OUTRA';"
                           "insert into bancos (banco, agencia) values ('OUTRA', '9999')"));
        dialogs.clear();
        dialogs.answer(DialogButton::Yes);
        w->btnSalvarClick();
        ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(value("select agencia from bancos where banco = 'OUTRA'"), QStringLiteral("9999"));
        if (c.erro) {
            // Title and text are joined with a bar so that one comparison covers both, for
            // instance "Erro|Tipo Boleto inválido".
            EXPECT_EQ(dialogs.last().title + u'|' + dialogs.last().text, QStringLiteral("Erro|") + QString::fromUtf8(c.erro));
            EXPECT_TRUE(w->editor(QString::fromLatin1(c.campo))->property("kivInvalido").toBool());
            // OUTRA is left out of the count because it was written by the other connection; what
            // remains must be zero, as the refused account may not leave even a partial row.
            EXPECT_EQ(value("select count(*) from bancos where banco <> 'OUTRA'"), QStringLiteral("0"));
            EXPECT_EQ(q.state(), kiv::platform::db::DatasetState::Insert) << "the edit stays for mending";
            continue;
        }
        EXPECT_EQ(q.state(), kiv::platform::db::DatasetState::Browse);
        // The fine was set as the integer 2 and reads back as 2.0000, the column's four decimals.
        // The branch is 0100 from this case and the type CNAB_400 from the common values, so
        // nothing of the two refusals survived.
        EXPECT_EQ(value("select banco || '|' || agencia || '|' || multa || '|' || tipo_boleto from bancos where banco = 'SICREDI'"),
                  QStringLiteral("SICREDI|0100|2.0000|CNAB_400"));
        EXPECT_EQ(segredos->unprotect(value("select api_clientsecret from bancos where banco = 'SICREDI'")),
                  QStringLiteral("Segr3do-Api"));
        EXPECT_EQ(q.fieldByName(QStringLiteral("banco")).asString(), QStringLiteral("SICREDI")) << "the list shows the new one";
    }
}

TEST_F(JanelasCobranca, StatusDeUmaListaPerguntaAntes)
{
    auto w = abre<TfrmAlterar_Status>("TfrmAlterar_Status");
    // The window gets its titles through a property, set before it is shown. More than one id
    // makes it ask for confirmation; the single id further down does not.
    w->setProperty(kPropTitulos, QVariantList{1, 2, 3});
    w->show();
    w->cmbStatus->setCurrentText(QStringLiteral("ACEITO"));
    dialogs.answer(DialogButton::No);
    w->btnConfirmarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Sera alterado o status de todos os titulos na tela deseja continuar ?"));
    // string_agg ordered by id puts the three titles in one string, so a refusal that still
    // changed one of them would show, and in which position.
    EXPECT_EQ(value("select string_agg(boleto, ',' order by id_contas_receber) from contas_receber"),
              QStringLiteral("GERADO,ACEITO,REMESSA"));
    dialogs.answer(DialogButton::Yes);
    w->btnConfirmarClick();
    EXPECT_EQ(value("select string_agg(boleto, ',' order by id_contas_receber) from contas_receber"),
              QStringLiteral("ACEITO,ACEITO,ACEITO"));
    // Three log rows although title 2 was already ACEITO: the log counts each title in the list,
    // not only those whose value changed.
    EXPECT_EQ(value("select count(*) from logs where tabela='BOLETOS'"), QStringLiteral("3"));
    // One title: no question.
    const auto perguntas = dialogs.calls().size();
    w->setProperty(kPropTitulos, QVariantList{1});
    w->cmbStatus->setCurrentText(QStringLiteral("VAZIO"));
    w->btnConfirmarClick();
    EXPECT_EQ(dialogs.calls().size(), perguntas);
    // VAZIO has to clear the boleto and its number at the bank together. Each null becomes "-", so
    // "--" means both are gone, while "-5" would mean the number was left behind.
    EXPECT_EQ(value("select coalesce(boleto, '-') || coalesce(numero_no_banco, '-') from contas_receber where id_contas_receber=1"),
              QStringLiteral("--"));
}

// A remittance that cannot be saved says why and leaves the title as it was; one whose title another station put in
// its file after the list was read leaves it out and says in which file it went.
TEST_F(JanelasCobranca, RemessaQueNaoSeGravaDizPorque)
{
    // Only title 1 receives dates and an account, and the filter below then lists that title
    // alone. The longer test further down dates all three titles and gets three rows.
    sql("insert into empresa (razaosocial, fantasia, cnpj, cidade, uf) values ('LOJA LTDA', 'LOJA', '11222333000181',"
        " 'PORTO ALEGRE', 'RS');"
        "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
        " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto) values"
        " (2, 'SICREDI', '748', '0100', '5', '12345', '1', '', '45', '1', 'DMI', 1, 6, 0, 0, 'CNAB_400');"
        "update contas_receber set id_banco = 2, data_emissao = current_date, data_vencimento = current_date + 30"
        " where id_contas_receber = 1");
    const QString titulo = value("select trim(titulo) from contas_receber where id_contas_receber = 1");
    // The failing pass has to run first: it must leave title 1 as GERADO, and the second pass
    // relies on that to find the title in its list again. The blocking file also survives into the
    // second pass, which removes it.
    for (const bool outraEstacao : {false, true}) {
        SCOPED_TRACE(outraEstacao);
        // A file where the remittance folder should be: the folder cannot be made.
        QFile ocupa(pasta.filePath(QStringLiteral("remessa")));
        if (!outraEstacao) {
            ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
            ocupa.close();
        } else {
            ASSERT_TRUE(ocupa.remove());
        }
        auto w = abre<TfrmBoletos>("TfrmBoletos");
        ASSERT_TRUE(w);
        w->FormShow();
        w->btnFiltrarClick();
        ASSERT_EQ(w->lista().size(), 1);
        // The filter already returns the row with SIM, so the remittance below takes title 1
        // without the test marking it.
        ASSERT_EQ(w->lista().first().ok, QStringLiteral("SIM"));
        if (outraEstacao)
            sql("update contas_receber set boleto = 'REMESSA', remessa = 'CB010101.CRM' where id_contas_receber = 1");
        // The remittance window is driven here through its own methods and not opened as a modal,
        // so the steps simply run in sequence and no timer is needed.
        w->frmRemessa->FormShow();
        w->frmRemessa->cmbBanco->setCurrentIndex(w->frmRemessa->cmbBanco->findData(2));
        w->frmRemessa->btnGerarClick();
        if (!outraEstacao) {
            EXPECT_TRUE(ultimo().startsWith(QStringLiteral("Erro ao gerar arquivo"))) << ultimo().toStdString();
            EXPECT_TRUE(ultimo().contains(QStringLiteral("Diretório inválido"))) << ultimo().toStdString();
            EXPECT_EQ(value("select boleto from contas_receber where id_contas_receber = 1"), QStringLiteral("GERADO"));
        } else {
            // Two things are said in this pass, first why the title was left out and then that
            // nothing remains to send. The reason is therefore the last but one call, and the size
            // is checked before indexing back.
            ASSERT_GE(dialogs.calls().size(), 2);
            EXPECT_EQ(dialogs.calls().at(dialogs.calls().size() - 2).text,
                      QStringLiteral("O título %1 ficou fora desta remessa: já foi incluído na remessa CB010101.CRM depois de a"
                                     " lista ser lida.")
                          .arg(titulo));
            EXPECT_EQ(ultimo(), QStringLiteral("Nenhum boleto para gerar remessa"));
        }
        // Holds for both passes: neither a folder that cannot be made nor a list that became empty
        // may leave a remittance in the log.
        EXPECT_EQ(value("select count(*) from boletos_log"), QStringLiteral("0"));
    }
}

TEST_F(JanelasCobranca, ProcessarEDesfazerPedemSeusDireitos)
{
    const QString arquivo = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // QString positions count from zero, so 108 and 116 are columns 109 and 117 of the record, the
    // same two that the next return test gives counted from one. Each replacement is as long as
    // what it replaces, so the line keeps its 400 characters.
    QString linha(400, QLatin1Char(' '));
    linha.replace(108, 2, QStringLiteral("02"));
    linha.replace(116, 10, QStringLiteral("0000000001"));
    f.write(linha.toLatin1() + "\r\n");
    f.close();
    auto w = abre<TfrmBoleto_Retorno>("TfrmBoleto_Retorno");
    w->show();
    w->edtArquivo->setText(arquivo);
    w->btnLerClick();
    ASSERT_EQ(w->arquivo().linhas.size(), 1);
    // Reading the file needed no such right, as the line was listed. Both actions that write are
    // refused under the seeded F0100 row, and the checks below show that the refusal came before
    // anything was written.
    w->btnProcessarClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    w->btnDesfazerClick();
    EXPECT_EQ(ultimo(), QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_EQ(value("select count(*) from boletos_log"), QStringLiteral("0"));
    EXPECT_EQ(value("select boleto from contas_receber where id_contas_receber=1"), QStringLiteral("GERADO"));
}

// A return as a download leaves it, each line without its trailing blanks: the window lists it, and "Importar"
// settles the title from what was listed, even when the file on disk changed meanwhile; undone, the title is back.
TEST_F(JanelasCobranca, RetornoLidoDoArquivoProcessadoComoFoiListado)
{
    sql("update acesso set inclui='SIM', exclui='SIM' where programa='F0100';"
        "insert into empresa (razaosocial, cnpj, liquidacao_gera_caixa) values ('LOJA LTDA', '11222333000181', 'NAO');"
        "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
        " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto) values"
        " (7, 'SICREDI', '748', '0100', '5', '12345', '1', '', '45', '1', 'DMI', 1, 6, 0, 0, 'CNAB_400');"
        "insert into modalidadepag (codigo, descricao, caixa, ativo) values (2, 'DEPOSITO', 'NAO', 'SIM');"
        "insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria, data_emissao,"
        " data_vencimento, status, boleto, numero_no_banco, id_banco, valor_pago) values"
        " (11, 1, 'T11', 150.00, 0, '2026-12-01', '2027-01-10', 'NORMAL', 'REMESSA', '11', 7, 0),"
        " (12, 1, 'T12', 80.00, 0, '2026-12-01', '2027-01-20', 'NORMAL', 'REMESSA', '12', 7, 0)");
    // The rights were read in SetUp, before the update above, so they are read again for the
    // window to see SIM.
    banco->abreAcessos();
    // Builds one record from pairs of column and text, columns counted from one as in a layout
    // table: {109, "06"} fills bytes 108 and 109. The line starts as 400 blanks, so columns not
    // named stay blank.
    const auto registro = [](std::initializer_list<std::pair<int, const char*>> campos) -> QByteArray {
        QByteArray l(400, ' ');
        for (const auto& [coluna, texto] : campos)
            l.replace(coluna - 1, qstrlen(texto), texto);
        // Cutting the blanks makes every line shorter than 400, which is the point of the test:
        // the reader must cope with columns that lie past the end of a line.
        while (l.endsWith(' '))
            l.chop(1);
        return l + "\r\n";
    };
    // Two titles with different outcomes: 06 is listed as "Liquidação" and must pay title 11, 02
    // is listed as "Entrada aceita" and must only accept title 12. Amounts carry two implied
    // decimals, so 0000000015000 is 150,00, and 050127 is 5 January 2027.
    const QByteArray conteudo =
        registro({{1, "02RETORNO01COBRANCA"}, {27, "45"}, {77, "748"}, {80, "SICREDI"}})
        + registro({{1, "1"}, {48, "000000011"}, {109, "06"}, {111, "050127"}, {117, "0000000011"}, {153, "0000000015000"}})
        + registro({{1, "1"}, {48, "000000012"}, {109, "02"}, {111, "050127"}, {117, "0000000012"}, {153, "0000000008000"}})
        + registro({{1, "9201"}});
    const QString caminho = pasta.filePath(QStringLiteral("SICREDI.RET"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();

    auto w = abre<TfrmBoleto_Retorno>("TfrmBoleto_Retorno");
    ASSERT_TRUE(w);
    w->show();
    w->edtArquivo->setText(caminho);
    w->btnLer->click();
    const QAbstractItemModel* lista = w->grdRetorno->model();
    ASSERT_EQ(lista->rowCount(), 2) << ultimo().toStdString();
    const auto celula = [lista](int linha, int coluna) { return lista->index(linha, coluna).data().toString(); };
    EXPECT_EQ(celula(0, 0), QStringLiteral("T11"));
    EXPECT_EQ(celula(0, 1), QStringLiteral("MARIA"));
    EXPECT_EQ(celula(0, 3), QStringLiteral("150,00"));
    // The alignment role may also hold a vertical flag, so only the right-alignment bit is
    // compared.
    EXPECT_EQ(lista->index(0, 3).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight, Qt::AlignRight);
    EXPECT_EQ(celula(0, 4), QStringLiteral("Liquidação"));
    EXPECT_EQ(celula(1, 4), QStringLiteral("Entrada aceita"));
    EXPECT_EQ(lista->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Valor"));

    // Another file under the same name now: what is applied is what was listed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Both numbers have 13 digits, so the columns after them do not move and the file stays
    // readable. Had the import read the disk again, title 11 would be paid with 10.00 instead of
    // the 150.00 expected below.
    f.write(QByteArray(conteudo).replace("0000000015000", "0000000001000"));
    f.close();

    bool importou = false;
    // The click on "Processar" further down does not return while its modal window is open, so
    // these steps are queued first and run inside that window's event loop. If another window is
    // active they do nothing, and `importou` stays false for the check after the click.
    QTimer::singleShot(0, [&] {
        auto* p = dynamic_cast<TfrmBoleto_Retorno_Processa*>(QApplication::activeModalWidget());
        if (!p)
            return;
        p->cmbBanco->setCurrentIndex(p->cmbBanco->findData(7));
        p->cmbModalidade->setCurrentIndex(p->cmbModalidade->findData(2));
        dialogs.answer(DialogButton::Ok);   // "Deseja realmente processamento desse lote?"
        p->btnImportar->click();
        importou = true;
        // A window still open after the import would keep the outer click waiting for ever, so it
        // is closed here and the failure shows in the checks instead.
        if (QApplication::activeModalWidget() == p)
            p->reject();
    });
    w->btnProcessar->click();
    ASSERT_TRUE(importou);
    EXPECT_EQ(ultimo(), QStringLiteral("Processamento finalizado com sucesso"));
    EXPECT_EQ(value("select boleto || ' ' || valor_pago || ' ' || data_pagamento from contas_receber where id_contas_receber=11"),
              QStringLiteral("PAGO 150.00 2027-01-05"));
    EXPECT_EQ(value("select boleto from contas_receber where id_contas_receber=12"), QStringLiteral("ACEITO"));
    // The log must hold the bytes that were listed, shortened lines included, and not the changed
    // file now on disk.
    EXPECT_EQ(value("select arquivo from boletos_log"), QString::fromLatin1(conteudo));
    EXPECT_EQ(value("select nome_arquivo from boletos_log"), QStringLiteral("SICREDI.RET"));
    EXPECT_EQ(w->grdRetorno->model()->rowCount(), 2);

    dialogs.answer(DialogButton::Ok);   // "Deseja realmente desfazer o processamento desse arquivo?"
    w->btnDesfazer->click();
    EXPECT_EQ(ultimo(), QStringLiteral("Processamento do arquivo desfeito"));
    // Undoing restores the state before the import, REMESSA with nothing paid, and removes the log
    // row, so the same file could be imported again.
    EXPECT_EQ(value("select boleto || ' ' || valor_pago from contas_receber where id_contas_receber=11"), QStringLiteral("REMESSA 0.00"));
    EXPECT_EQ(value("select count(*) from boletos_log"), QStringLiteral("0"));
}

TEST_F(JanelasCobranca, BoletoRegistradoOnlinePelaContaApi)
{
    using kiv::finance::boleto::testing::FakeBankApi;
    // The account is inserted by SQL, without the bank register that would protect these values on
    // saving, so the test protects them itself. Both go into the statement with a single arg call,
    // which does not search the first value for further placeholders.
    const QString segredo = segredos->protect(QStringLiteral("s3gr3d0"), kiv::platform::crypto::SecretKind::DatabaseValue);
    const QString chave = segredos->protect(QStringLiteral("app-key"), kiv::platform::crypto::SecretKind::DatabaseValue);
    sql(QStringLiteral(
            "insert into empresa (razaosocial, fantasia, cnpj, endereco, numero, bairro, cidade, uf, cep) values"
            " ('LOJA LTDA', 'LOJA', '11222333000181', 'RUA A', '10', 'CENTRO', 'PORTO ALEGRE', 'RS', '90000-000');"
            "update clientes set cpf='123.456.789-09', endereco='RUA B', numero='5', bairro='BAIRRO', cidade='CANOAS',"
            " uf='RS', cep='92000-000' where id_cliente=1;"
            "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
            " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto, ambiente, local,"
            " api_clientid, api_clientsecret, api_keyuser, modalidade, api_scope) values (1, 'Banco do Brasil', '001', '1234', '3',"
            " '56789', '0', '1234567', '999', '17', 'DM', 2, 3, 0, 0, 'API', 'SANDBOX', 'Pagável em qualquer banco',"
            " 'cli', '%1', '%2', '19', 'cobrancas.boletos-requisicao');"
            "insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria, data_emissao,"
            " data_vencimento, status) values (9, 1, 'T9', 100.00, 0, '2026-12-01', '2027-01-15', 'NORMAL')")
            .arg(segredo, chave));
    // This local hides the fixture's member of the same name, the test database. From here to the
    // end of the test `banco` is the fake bank, while sql() and value() still reach the database.
    FakeBankApi banco;
    banco.rotaToken("/oauth/token");
    // The fake bank is given the clear secret and the table holds the protected one, so the
    // registration works only if the program unprotects the secret before asking for a token.
    banco.aceitarCliente(QStringLiteral("cli"), QStringLiteral("s3gr3d0"));
    banco.responder("POST", "/cobrancas/v2/boletos",
                    FakeBankApi::json(201, R"({"numero":"00012345670000000001","linhaDigitavel":"00190.00009"})"));
    // Created before the window is opened, because the registered factory takes an existing `fin`.
    // Created later, the window would have its own object, without the settings made below.
    fin = std::make_unique<kiv::finance::receber::TDMFinanceiro>(dm->dmgeral->UniConnection1, segredos.get());
    fin->ZUDaBoleto1.Configuracoes().WebService.ArquivoCA = FakeBankApi::caFile();
    fin->ZUDaBoletoFCFR1.PastaModelos = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources");
    int previas = 0;
    // Replacing the preview with a counter keeps a report window from opening in the middle of the
    // test, and still proves that the boleto was sent to preview.
    fin->ZUDaBoletoFCFR1.Previsualizar = [&previas](kiv::platform::report::Report&, const QString&) { ++previas; };

    auto w = abre<TfrmContas_Receber_boleto>("TfrmContas_Receber_boleto");
    ASSERT_TRUE(w);
    w->setProperty(kPropTitulo, 9);
    w->show();
    w->cmbBanco->setCurrentIndex(w->cmbBanco->findData(1));
    w->btnGerarClick();
    // Success is silent for this kind of account, so any dialog here is an error and its text is
    // printed. The title goes straight to ACEITO, since the bank answered during the click and no
    // remittance is involved.
    EXPECT_TRUE(dialogs.calls().isEmpty()) << ultimo().toStdString();
    EXPECT_EQ(value("select boleto || '|' || id_banco from contas_receber where id_contas_receber=9"), QStringLiteral("ACEITO|1"));
    const auto registros = banco.pedidos("POST", "/cobrancas/v2/boletos");
    ASSERT_EQ(registros.size(), 1);
    // "tok-1" is a token issued by the fake, so this shows that one was requested first and then
    // sent with the registration.
    EXPECT_EQ(registros[0].header("Authorization"), QByteArray("Bearer tok-1"));
    EXPECT_EQ(previas, 1);
}

TEST(RelatorioDesmembramento, ListaOsTitulosGeradosESuaSoma)
{
    const QList<NovaParcela> novos{
        {QStringLiteral("N1"), QDate(2027, 1, 1), QDate(2027, 1, 31), kiv::platform::Decimal::parse(u"145.00"), QStringLiteral("DUPLICATA")},
        {QStringLiteral("N2"), QDate(2027, 1, 1), QDate(2027, 3, 2), kiv::platform::Decimal::parse(u"145.00"), QStringLiteral("DUPLICATA")}};
    // Declared before the report because the report receives it by reference: locals are destroyed
    // in reverse order, so the rows outlive the report that reads them.
    kiv::platform::report::MemoryDataSource linhas({QStringLiteral("titulo"), QStringLiteral("tipo_titulo"), QStringLiteral("emissao"),
                                                    QStringLiteral("vencimento"), QStringLiteral("valor")});
    auto r = relatorioDesmembramento(novos, QStringLiteral("MARIA"), {QStringLiteral("T101"), QStringLiteral("T102")},
                                     QStringLiteral("LOJA"), linhas);
    const QString texto = kiv::platform::report::renderText(*r, 160);
    // The expected texts cover formatting as well as content: dates come out as day/month/year, so
    // 2 March is 02/03/2027, amounts use a decimal comma, and 145.00 + 145.00 gives the total
    // 290,00. The titles that were split appear on one line, separated by a space.
    for (const char* esperado : {"RELAÇÃO DE TÍTULOS GERADOS", "Empresa: LOJA", "Cliente: MARIA", "N1", "31/01/2027", "02/03/2027",
                                 "145,00", "Total: 290,00", "T101 T102"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

} // namespace

namespace {

using kiv::finance::boleto::testing::FakeBankApi;
using kiv::platform::net::testing::RecordedRequest;
using kiv::platform::net::testing::ScriptedReply;

// A title registered online at the Banco do Brasil account, and that bank's API on 127.0.0.1.
class JanelasCobrancaNoBanco : public JanelasCobranca {
protected:
    void SetUp() override
    {
        // Runs first because everything below uses what it creates: the protector, the connection
        // and the seeded client 1.
        JanelasCobranca::SetUp();
        const QString segredo = segredos->protect(QStringLiteral("s3gr3d0"), kiv::platform::crypto::SecretKind::DatabaseValue);
        const QString chave = segredos->protect(QStringLiteral("app-key"), kiv::platform::crypto::SecretKind::DatabaseValue);
        sql(QStringLiteral(
                "insert into empresa (razaosocial, fantasia, cnpj, endereco, numero, bairro, cidade, uf, cep) values"
                " ('LOJA LTDA', 'LOJA', '11222333000181', 'RUA A', '10', 'CENTRO', 'PORTO ALEGRE', 'RS', '90000-000');"
                "update clientes set cpf='123.456.789-09', endereco='RUA B', numero='5', bairro='BAIRRO', cidade='CANOAS',"
                " uf='RS', cep='92000-000' where id_cliente=1;"
                "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
                " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto, ambiente, local,"
                " api_clientid, api_clientsecret, api_keyuser, modalidade, api_scope) values (1, 'Banco do Brasil', '001', '1234',"
                " '3', '56789', '0', '1234567', '999', '17', 'DM', 2, 3, 0, 0, 'API', 'SANDBOX', 'Pagável em qualquer banco',"
                " 'cli', '%1', '%2', '19', 'cobrancas.boletos-requisicao');"
                "insert into contas_receber (id_contas_receber, id_cliente, titulo, valor, despesa_bancaria, data_emissao,"
                " data_vencimento, status, boleto, numero_no_banco, id_banco, boleto_dcto) values"
                " (9, 1, 'T9', 100.00, 0, '2026-12-01', '2027-01-15', 'NORMAL', 'ACEITO', '1', 1, '9')")
                .arg(segredo, chave));
        banco.rotaToken("/oauth/token");
        banco.aceitarCliente(QStringLiteral("cli"), QStringLiteral("s3gr3d0"));
        fin = std::make_unique<kiv::finance::receber::TDMFinanceiro>(dm->dmgeral->UniConnection1, segredos.get());
    }
    // The bank's 20-digit number for title 9, made from the inserted rows: 000, then the agreement
    // 1234567, then the title's number 1 padded to ten digits, 0000000001. Changing either value
    // in SetUp means changing this path too.
    static constexpr const char* kTitulo = "/cobrancas/v2/boletos/00012345670000000001";
    // Counts from the start of the test and is never reset, so a loop has to take the difference
    // from its value before each pass.
    int baixas() const { return int(banco.pedidos("POST", QByteArray(kTitulo) + "/baixar").size()); }

    // Hides the inherited `banco`, the test database, for this class and its tests. TearDown has
    // already dropped `fin`, the object that talks to it, when this member is destroyed.
    FakeBankApi banco;
};

namespace {

// A click where the control is drawn, and what it started run.
void clica(QWidget* w)
{
    // An ASSERT inside a helper leaves only the helper; the failure is recorded and the calling
    // test goes on to its next line.
    ASSERT_TRUE(w && w->isVisible());
    // When the click opens a modal window this call does not return until that window closes.
    // Whatever must happen inside has to be arranged beforehand, as quandoAbrir does.
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QApplication::processEvents();
}

// The list opened by a click on the box, the entry picked by a click where the list draws it.
void escolhe(QComboBox* c, const QString& texto)
{
    clica(c);
    QAbstractItemView* v = c->view();
    ASSERT_TRUE(v->isVisible()) << "the list did not open";
    // An unknown text makes findText return -1, which gives an invalid index, so the next check
    // fails with the name that was looked for instead of clicking at a meaningless place.
    const QModelIndex m = c->model()->index(c->findText(texto), c->modelColumn(), c->rootModelIndex());
    ASSERT_TRUE(m.isValid()) << texto.toStdString();
    // An entry outside the visible part of the list has its rectangle outside the viewport, so the
    // list is scrolled before the position is taken.
    v->scrollTo(m);
    const QPoint onde = v->visualRect(m).center();
    // The pointer moves over the entry first because the popup makes the entry under the pointer
    // current, and the release of the button then picks the current one.
    QTest::mouseMove(v->viewport(), onde);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, onde);
    QApplication::processEvents();
    EXPECT_EQ(c->currentText().toStdString(), texto.toStdString());
}

} // namespace

TEST_F(JanelasCobrancaNoBanco, StatusVazioBaixaOBoletoNoBancoAntes)
{
    const QByteArray baixado = R"({"id":"00012345670000000001","codigoEstadoTituloCobranca":7})";
    const QByteArray aberto = R"({"id":"00012345670000000001","codigoEstadoTituloCobranca":1})";
    // Each case scripts the answer to the first write-off request and the answer to a later query
    // of the title. Where the first answer is clear, the query is set to fail with 500, so the
    // outcome can come only from the first answer. Where it is lost, the query decides between
    // cleared, pending and a second request.
    const struct {
        const char* nome;
        ScriptedReply baixa, consulta;
        const char* boleto;  // afterwards; "-" for none
        int baixas;
        const char* mensagem;
    } casos[] = {
        {"baixado pelo banco", FakeBankApi::json(200, R"({"numeroContratoCobranca":"19","dataBaixa":"10.01.2027"})"),
         FakeBankApi::json(500, "{}"), "-", 1, ""},
        {"resposta perdida, o banco baixou", ScriptedReply{0, {}, {}, 0, true}, FakeBankApi::json(200, baixado), "-", 1, ""},
        {"resposta perdida, consulta 500", ScriptedReply{0, {}, {}, 0, true}, FakeBankApi::json(500, "{}"), "EM PROCESSAMENTO",
         1, "EM PROCESSAMENTO"},
        {"resposta perdida, ainda aberto no banco: baixa de novo", ScriptedReply{0, {}, {}, 0, true},
         FakeBankApi::json(200, aberto), "-", 2, ""},
        {"recusada pelo banco", FakeBankApi::json(400, R"({"erros":[{"codigo":"4","mensagem":"Titulo ja liquidado"}]})"),
         FakeBankApi::json(500, "{}"), "ACEITO", 1, "Titulo ja liquidado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts back what the previous case changed and empties boletos_envios, because an
        // operation left there by one case could influence how the next one starts.
        sql("update contas_receber set boleto='ACEITO', numero_no_banco='1', id_banco=1 where id_contas_receber=9;"
            "delete from boletos_envios");
        const int antes = baixas();
        int n = 0;
        // Only the first request of a pass gets the case's answer; later ones succeed. With the
        // title still open at the bank, request 1 is lost, the query says open, and request 2 is
        // accepted, which gives the two write-offs expected. `n` is new in each pass, so the route
        // is set again each time.
        banco.responder("POST", QByteArray(kTitulo) + "/baixar", [&](const RecordedRequest&) {
            return ++n == 1 ? c.baixa : FakeBankApi::json(200, R"({"numeroContratoCobranca":"19"})");
        });
        banco.responder("GET", kTitulo, [&c](const RecordedRequest&) { return c.consulta; });
        const auto chamadas = dialogs.calls().size();
        auto w = abre<TfrmAlterar_Status>("TfrmAlterar_Status");
        w->setProperty(kPropTitulos, QVariantList{9});
        w->show();
        QApplication::setActiveWindow(w.get());
        // The mouse steps below depend on a popup and on focus, which behave as they do for a user
        // only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        escolhe(w->cmbStatus, QStringLiteral("VAZIO"));
        clica(w->btnConfirmar);
        EXPECT_EQ(value("select coalesce(boleto, '-') from contas_receber where id_contas_receber=9"), QString::fromLatin1(c.boleto));
        EXPECT_EQ(baixas() - antes, c.baixas);
        // An empty message means that nothing may be said at all, so the number of dialogs is
        // compared; ultimo() could still hold the text of an earlier case.
        if (QByteArray(c.mensagem).isEmpty())
            EXPECT_EQ(dialogs.calls().size(), chamadas) << ultimo().toStdString();
        else
            EXPECT_TRUE(ultimo().contains(QString::fromUtf8(c.mensagem))) << ultimo().toStdString();
        // The operation is expected in every case, refusal and lost answer included, so the record
        // does not depend on how the bank replied.
        EXPECT_EQ(value("select operacao from boletos_envios"), QStringLiteral("BAIXA_BOLETO"));
    }
}

} // namespace

namespace {

// Runs `acao` on the next modal window of class W, from inside its own event loop.
template <class W>
void quandoAbrir(std::function<void(W&)> acao)
{
    // To be called before the click that opens the window. A zero interval fires whenever an event
    // loop is idle, and the modal window runs one of its own, so the timer keeps looking until a
    // visible W is the active modal window. Nothing here fails if that never happens, so callers
    // set a flag in `acao` and check it.
    auto* t = new QTimer;
    t->setInterval(0);
    QObject::connect(t, &QTimer::timeout, [t, acao = std::move(acao)] {
        if (auto* w = dynamic_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            // Stopped before `acao` runs, because the action processes events itself and the timer
            // would otherwise start it a second time. It is freed with deleteLater since this code
            // runs inside the timer's own signal.
            t->stop();
            t->deleteLater();
            acao(*w);
        }
    });
    t->start();
}

// A shop's first boleto and remittance as a person makes them, with the mouse and the keys on the
// shown windows: what each refusal says, and the title as each step leaves it.
TEST_F(JanelasCobranca, BoletoERemessaComoUmaPessoaFaz)
{
    sql("insert into empresa (razaosocial, fantasia, cnpj, endereco, numero, bairro, cidade, uf, cep) values ('LOJA LTDA', 'LOJA',"
        " '11222333000181', 'RUA A', '10', 'CENTRO', 'PORTO ALEGRE', 'RS', '90000-000');"
        "update contas_receber set data_emissao = current_date, data_vencimento = current_date + 30, id_banco = null");
    // Account 4 differs in the point under test: its agreement is empty, and the first case
    // expects the refusal that names it. Account 2 has none either, but the remittance case with
    // the same data goes through.
    const char* kContas =
        "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
        " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto) values"
        " (2, 'SICREDI', '748', '0100', '5', '12345', '1', '', '45', '1', 'DMI', 1, 6, 0, 0, 'CNAB_400'),"
        " (4, 'BANCO DO BRASIL', '001', '1234', '3', '56789', '0', '', '999', '17', 'DM', 0, 0, 0, 0, 'CNAB_400')";
    // The boleto window of title 1, "Banco" picked from its list and "Gerar" pressed.
    const auto gera = [this](const char* banco) {
        // An empty bank name means that there is none to pick, so the list is left alone and
        // "Gerar" is pressed as a user of a new installation would.
        auto w = abre<TfrmContas_Receber_boleto>("TfrmContas_Receber_boleto");
        w->setProperty(kPropTitulo, 1);
        w->show();
        if (*banco)
            escolhe(w->cmbBanco, QString::fromLatin1(banco));
        clica(w->btnGerar);
    };
    // The remittance of the boleto list: "Filtrar", Tab into the list and the space bar on its first row
    // (title 1), "Gerar Arquivo", the bank picked from the remittance's list, "Gerar".
    const auto remessa = [this](const char* banco) {
        auto w = abre<TfrmBoletos>("TfrmBoletos");
        w->show();
        clica(w->btnFiltrar);
        QTableWidget* g = w->grdBoletos;
        ASSERT_EQ(g->rowCount(), 3);
        ASSERT_EQ(g->item(0, 1)->text(), QStringLiteral("A"));
        ASSERT_EQ(g->item(0, 0)->checkState(), Qt::Unchecked);
        // Sent to whatever has the focus after the click on "Filtrar", not to the table, so the
        // tab order itself is tested: the list must be the very next stop.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), g);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(g->item(0, 0)->checkState(), Qt::Checked);
        bool aberta = false;
        quandoAbrir<TfrmBoleto_Remessa>([&](TfrmBoleto_Remessa& r) {
            aberta = true;
            if (*banco)
                escolhe(r.cmbBanco, QString::fromLatin1(banco));
            else {
                EXPECT_TRUE(r.cmbBanco->placeholderText().contains(QStringLiteral("\"Arquivos\" > \"Cadastros\" > \"Bancos\"")));
                // Whole in the list's tip, where the list is too narrow for it.
                EXPECT_EQ(r.cmbBanco->toolTip(), r.cmbBanco->placeholderText());
            }
            clica(r.btnGerar);
            // A successful remittance may already have closed the window. If it is still open,
            // after a refusal, it is closed here so that the click on "Gerar Arquivo" can return.
            if (r.isVisible())
                r.reject();
        });
        clica(w->btnGerarArquivo);
        EXPECT_TRUE(aberta);
        EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget())) << "the keyboard is back on the list";
    };
    // Each case starts from empty bank and log tables and names its own rows, its steps, the
    // message and the resulting title. In the remittance case the account stays "-": the bank
    // chosen for the file is not written to the title.
    const struct {
        const char* nome;
        const char* sql;
        std::function<void()> passos;
        const char* mensagem;  // part of the last thing said
        const char* titulo;    // title 1: boleto|nosso número|account, "-" for none
    } casos[] = {
        {"boleto sem o Convênio da conta: recusado, o título fica como estava", kContas, [&] { gera("BANCO DO BRASIL"); },
         "requer que o Convênio", "-|-|-"},
        {"boleto sem banco cadastrado: diz onde cadastrar", "", [&] { gera(""); }, "\"Arquivos\" > \"Cadastros\" > \"Bancos\"",
         "-|-|-"},
        {"remessa do boleto marcado na lista: vai no arquivo, pela conta escolhida na lista de bancos",
         "update contas_receber set boleto = 'REJEITADO', numero_no_banco = '5' where id_contas_receber = 1;"
         "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
         " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto) values"
         " (2, 'SICREDI', '748', '0100', '5', '12345', '1', '', '45', '1', 'DMI', 1, 6, 0, 0, 'CNAB_400')",
         [&] { remessa("SICREDI"); }, "Arquivo gerado com sucesso", "REMESSA|5|-"},
        {"remessa sem banco cadastrado: diz onde cadastrar",
         "update contas_receber set boleto = 'REJEITADO', numero_no_banco = '5' where id_contas_receber = 1",
         [&] { remessa(""); }, "\"Arquivos\" > \"Cadastros\" > \"Bancos\"", "REJEITADO|5|-"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // `remessa` is cleared along with the rest, so that a title sent in one case is not taken
        // as already sent in the next.
        sql("delete from bancos; delete from boletos_log;"
            "update contas_receber set boleto = null, numero_no_banco = null, id_banco = null, remessa = null where id_contas_receber = 1");
        if (*c.sql)
            sql(c.sql);
        // Without this, ultimo() could return the message of the previous case, and two
        // neighbouring cases that expect the same text would hide a missing one.
        dialogs.clear();
        c.passos();
        EXPECT_TRUE(ultimo().contains(QString::fromUtf8(c.mensagem))) << ultimo().toStdString();
        EXPECT_EQ(value("select coalesce(boleto, '-') || '|' || coalesce(numero_no_banco, '-') || '|' || coalesce(id_banco::text, '-')"
                        " from contas_receber where id_contas_receber = 1")
                      .toStdString(),
                  c.titulo);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        errors.clear();
    }

    // Esc closes "Gerar Boleto", from its list as from its other boxes, and nothing is generated.
    const QString antes = value("select coalesce(boleto, '-') || '|' || coalesce(id_banco::text, '-') from contas_receber"
                                " where id_contas_receber = 1");
    // Two kinds of control, because a combo box handles keys itself and might keep Esc from
    // reaching the window, while a plain edit passes it on.
    for (const char* controle : {"cmbBanco", "edtTaxa"}) {
        SCOPED_TRACE(controle);
        auto w = abre<TfrmContas_Receber_boleto>("TfrmContas_Receber_boleto");
        w->setProperty(kPropTitulo, 1);
        w->show();
        QWidget* caixa = w->findChild<QWidget*>(QString::fromLatin1(controle));
        ASSERT_TRUE(caixa);
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->modalResult(), kiv::platform::ui::ModalResult::Cancel);
    }
    EXPECT_EQ(value("select coalesce(boleto, '-') || '|' || coalesce(id_banco::text, '-') from contas_receber"
                    " where id_contas_receber = 1"),
              antes);
}

// "Gerar" of the remittance when the answer to its COMMIT is lost and the server does not come back at once: the
// window says so and stays open; "Gerar" again, the server back, finds the remittance saved, names its one file and
// says its name.
TEST_F(JanelasCobranca, RemessaComARespostaPerdidaEOServidorForaGeraUmArquivo)
{
    sql("insert into empresa (razaosocial, fantasia, cnpj, endereco, numero, bairro, cidade, uf, cep) values ('LOJA LTDA', 'LOJA',"
        " '11222333000181', 'RUA A', '10', 'CENTRO', 'PORTO ALEGRE', 'RS', '90000-000');"
        "update contas_receber set data_emissao = current_date, data_vencimento = current_date + 30, id_banco = null,"
        " boleto = 'REJEITADO', numero_no_banco = '5' where id_contas_receber = 1;"
        "insert into bancos (codigo, banco, cod_banco, agencia, agencia_digito, conta, conta_digito, convenio, cedente,"
        " carteira, especie_dcto, multa, juros, dias_protesto, dias_negativacao, tipo_boleto) values"
        " (2, 'SICREDI', '748', '0100', '5', '12345', '1', '', '45', '1', 'DMI', 1, 6, 0, 0, 'CNAB_400')");
    // Stands between the program's connection and the test server, so the test can break the
    // connection at an exact moment while the server itself keeps running.
    kiv::testing::PgFaultProxy proxy(kiv::testing::PgTestServer::instance().port());
    auto& conexao = dm->dmgeral->UniConnection1;
    // The connection was opened directly in SetUp, so it is closed and opened again through the
    // proxy's port. This happens before the window is created, so all its work passes through the
    // proxy.
    conexao.disconnect();
    conexao.setServer(QStringLiteral("127.0.0.1"));
    conexao.setPort(proxy.port());
    conexao.connect();

    auto w = abre<TfrmBoletos>("TfrmBoletos");
    w->show();
    clica(w->btnFiltrar);
    QTableWidget* g = w->grdBoletos;
    ASSERT_EQ(g->item(0, 1)->text(), QStringLiteral("A"));
    g->setFocus();
    // The current cell is in column 1, yet the space bar has to tick the box in column 0: marking
    // works from anywhere in the row.
    g->setCurrentCell(0, 1);
    QTest::keyClick(g, Qt::Key_Space);
    ASSERT_EQ(g->item(0, 0)->checkState(), Qt::Checked);
    QStringList ditos;
    bool aberta = false;
    quandoAbrir<TfrmBoleto_Remessa>([&](TfrmBoleto_Remessa& r) {
        aberta = true;
        const int sicredi = r.cmbBanco->findText(QStringLiteral("SICREDI"));
        ASSERT_GE(sicredi, 0);
        r.cmbBanco->setCurrentIndex(sicredi);
        // Both are armed before the click. The cut falls after the server has committed, so the
        // remittance exists although the program gets no answer, and the refusal stops it from
        // reconnecting to find out. Accepting connections again before the second click is what
        // lets that attempt look it up.
        proxy.cutNextCommit(kiv::testing::PgFaultProxy::Cut::AfterCommit);
        proxy.refuseConnections(true);
        clica(r.btnGerar);
        proxy.refuseConnections(false);
        // Noted at once, since the second click adds its own message and ultimo() returns only the
        // latest.
        ditos << ultimo();
        EXPECT_TRUE(r.isVisible());
        clica(r.btnGerar);
        ditos << ultimo();
        if (r.isVisible())
            r.reject();
    });
    clica(w->btnGerarArquivo);
    ASSERT_TRUE(aberta);
    // Exactly one commit lost its answer; the second attempt ran without interference.
    EXPECT_EQ(proxy.commitsCut(), 1);
    const QString nome = value("select nome_arquivo from boletos_log");
    ASSERT_FALSE(nome.isEmpty());
    ASSERT_EQ(ditos.size(), 2);
    EXPECT_TRUE(ditos[0].contains(QStringLiteral("o servidor ainda não responde"))) << ditos[0].toStdString();
    // The path is in native form because that is how the window shows it. Sequence 1 proves that
    // the second click took up the saved remittance: a new one would have moved the sequence on.
    EXPECT_EQ(ditos[1], QStringLiteral("Arquivo gerado com sucesso\n%1\n\nA conexão com o servidor caiu ao gravar a remessa,"
                                       " mas ela foi gravada: o arquivo é %2 (sequência 1)")
                            .arg(QDir::toNativeSeparators(pasta.filePath(QStringLiteral("remessa/") + nome)), nome));
    // The log could be right and the disk still hold a second file, so the folder is listed too
    // and must contain the logged name alone.
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("remessa"))).entryList(QDir::Files), QStringList{nome});
    // One row with an empty status. Joining with a null would make the whole result null, so "1|"
    // also shows that the status is an empty text and not a null.
    EXPECT_EQ(value("select count(*) || '|' || min(status) from boletos_log"), QStringLiteral("1|"));
    EXPECT_EQ(value("select boleto || '|' || remessa from contas_receber where id_contas_receber = 1"),
              QStringLiteral("REMESSA|") + nome);
}

} // namespace
