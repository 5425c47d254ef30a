// The customer register on a real PostgreSQL: saving a new customer with its satellites, the edit
// on its own connection, the delete refusals and cascade, the limit-raise rule, field exits and
// duplicates, postal-code and IBGE fill, the search grid, rights and the store push.
#include "platform/crypto/SecretProtector.h"
#include "platform/db/DbError.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/testing/PgTestServer.h"
#include "registers/clientes/DadosClientes.h"
#include "registers/clientes/ui/JanelasClientes.h"
#include "registers/clientes/ui/TfrmCad_Clientes.h"
#include "shell/Globals.h"
#include "shell/Gravacao.h"
#include "shell/testing/BancoTeste.h"
#include "shell/ui/testing/TesteCadastro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace kiv::registers::clientes;
using namespace kiv::registers::clientes::ui;
using kiv::platform::crypto::SecretKind;
using kiv::platform::crypto::SecretProtector;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::DialogKind;
using kiv::shell::ui::CadastroContext;
using kiv::shell::ui::TfrmCad_Modelo;

namespace {

// Drives the register's form against a real database by calling its click and exit handlers
// directly, then checks three things: the dataset's state, the dialogs shown and the rows read
// back by SQL. The fixture seeds the lookup tables; a test adds its customers, calls abre to set
// the rights and build the form, and moves to a record with vai. Answers to questions are queued
// before the click that asks them. Tests that loop over cases share one database, so they clear
// rows and dialogs between passes.
const QDate kHoje(2026, 6, 30);

// Holds what the tests share: the form, the recorded window names and opened attachments, and the
// store function. The form stays null until abre, so that a test can insert its rows before the
// register reads its lists.
class Clientes : public kiv::shell::ui::testing::TesteCadastro {
protected:
    // Seeds only lookup rows and the company; there is no customer and no right yet. Those come
    // from cliente and direitos, because they differ between tests.
    void SetUp() override
    {
        abreBanco(QStringLiteral("clientes"),
                  "insert into programas (codigo, descricao) values ('A0100', 'CADASTRO DE CLIENTES')");
        // The company's state is what a new customer's uf starts with, so tests that press Novo
        // expect SP without typing it.
        sql("insert into empresa (razaosocial, uf) values ('LOJA', 'SP')");
        // NORMAL has code 2 here, not 1. A new customer expected with status 2 therefore shows
        // that the code was found through the description and not taken as the first row.
        sql("insert into statuscliente (codigo, descricao, venda, cor) values (1, 'BLOQUEADO', 'NAO', 'clRed'), "
            "(2, 'NORMAL', 'SIM', 'clLime')");
        sql("insert into localizatitulo (codigo, descricao, ativo) values (1, 'CARTEIRA', 'SIM')");
        sql("insert into operacaocobranca (codigo, descricao, ativo) values (1, 'SIMPLES', 'SIM')");
        // Code 7 is the key the billing term tests choose in the condition combo and expect back
        // in id_condicao.
        sql("insert into condicaopag (codigo, descricao, ativo) values (7, 'A VISTA', 'SIM')");
    }
    // The form goes before the database is closed, because its context was built from references
    // to the data modules. The error handler is emptied first, so it is no longer installed while
    // things are taken down.
    void TearDown() override
    {
        kiv::platform::ui::setUnhandledErrorHandler({});
        form.reset();
        fechaBanco();
    }

    // Every right on the customer register; `master` and `b0200` widen it.
    void direitos(bool master = true, bool b0200 = false)
    {
        // Old rows are deleted first because abre may run several times in one test. The B0200 row
        // is there in both cases with its other rights granted; only its master flag follows
        // `b0200`, so a refusal in a test comes from that flag and not from a missing row.
        sql(QStringLiteral("delete from acesso; insert into acesso (usuarioid, programa, acesso, inclui, altera, exclui, "
                           "master) values (1, 'A0100', 'SIM', 'SIM', 'SIM', 'SIM', '%1'), "
                           "(1, 'B0200', 'SIM', 'SIM', 'SIM', 'SIM', '%2')")
                .arg(master ? QStringLiteral("SIM") : QStringLiteral("NAO"),
                     b0200 ? QStringLiteral("SIM") : QStringLiteral("NAO")));
        // Reads the rights again after the change; the form built next works from what was read
        // here.
        banco->abreAcessos();
    }

    // `limpa`: the dialogs the opening showed are forgotten.
    void abre(bool master = true, bool b0200 = false, bool limpa = true)
    {
        // Rights are written before the form exists, since FormShow already depends on them: the
        // release page, for one, is enabled or not by the master right.
        direitos(master, b0200);
        // The last argument stands in for the factory of windows from other areas: it notes the
        // class name asked for and returns null, which the form treats as a window that is not
        // available. Tests read the names from `janelas`.
        CadastroContext ctx{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {},
                            [this](const QString& classe) -> QDialog* {
                                janelas << classe;
                                return nullptr;
                            }};
        ServicosClientes servicos;
        // The form's today is fixed, so day counts in the credit limit rule come out the same on
        // whatever day the tests run.
        servicos.hoje = [] { return kHoje; };
        // Handed over while the form is being built, so a test has to set `enviaLoja` before it
        // calls abre. Left empty, it means the store is not configured.
        servicos.enviaLoja = enviaLoja;
        // Records the path and reports success, so no desktop program is started and the
        // attachment files need not exist.
        servicos.abreArquivo = [this](const QString& caminho) {
            abertos << caminho;
            return true;
        };
        // On a repeated call the new form is built before the assignment destroys the old one.
        // Tests that need the old form gone first call form.reset() themselves.
        form = std::make_unique<TfrmCad_Clientes>(ctx, servicos);
        form->FormShow();
        if (limpa)
            dialogs.clear();
    }

    // A customer with its main address, also as its delivery address unless `entrega` is false.
    void cliente(int id, const char* nome, const char* cpf, const char* ativo = "SIM", bool entrega = true)
    {
        // The delivery address repeats the main address inserted below, field by field. A test
        // that then changes only `numero` makes the two differ and brings up the delivery
        // question.
        if (entrega)
            sql(QStringLiteral("insert into clientes_entrega (id_cliente, cep, endereco, numero, bairro, cidade, uf) "
                               "values (%1, '01310100', 'AV PAULISTA', '1000', 'BELA VISTA', 'SAO PAULO', 'SP')")
                    .arg(id));
        // The fields given here are enough for a customer to be modified and saved without a
        // required field stopping it, so a refusal in a test comes from what that test changed.
        sql(QStringLiteral("insert into clientes (id_cliente, tipo_cliente, nome, cep, endereco, numero, bairro, cidade, "
                           "uf, telefone1, cpf, ativo, indicador_ie, inscricao) values (%1, 'FISICA', '%2', '01310100', "
                           "'AV PAULISTA', '1000', 'BELA VISTA', 'SAO PAULO', 'SP', '1133334444', '%3', '%4', "
                           "'NÃO CONTRIBUINTE', 'ISENTO')")
                .arg(id)
                .arg(QString::fromUtf8(nome), QString::fromUtf8(cpf), QString::fromUtf8(ativo)));
    }

    kiv::platform::db::Query& clientes() { return dm->dmgeral->qryClientes; }
    // Writes to the dataset, not to the editor, so the field's exit handler does not run; tests
    // that check an exit call it afterwards. The record must already be in insert or edit.
    void campo(const char* nome, const QVariant& v) { clientes().fieldByName(QString::fromLatin1(nome)).setValue(v); }
    // False when the id is not in the loaded list, which holds the active customers unless the
    // inactive filter is on. Tests assert it, so that later steps do not run on another record.
    bool vai(int id) { return clientes().locate(QStringLiteral("id_cliente"), id); }

    // The alerts and messages shown, as "title|text" ("|text" for a plain message).
    QStringList avisos() const
    {
        QStringList out;
        // Other kinds of dialog are left out, so a save or delete question asked through them does
        // not appear in the expected lists. The title is kept for alerts alone: an alert gives
        // "Alerta|text", a message "|text".
        for (const auto& c : dialogs.calls())
            if (c.kind == DialogKind::Alert || c.kind == DialogKind::Message)
                out << (c.kind == DialogKind::Alert ? c.title : QString()) + QLatin1Char('|') + c.text;
        return out;
    }

    std::unique_ptr<TfrmCad_Clientes> form;
    QStringList janelas;
    QStringList abertos;   // attachments handed to the desktop
    std::function<QStringList(int, bool)> enviaLoja;
};

// Follows one new customer from Novo to Gravar and checks each satellite row the save has to
// create besides the customer. The delivery address is not typed at all; it has to come out as a
// copy of the main one.
TEST_F(Clientes, NovoClienteGravaSeusSatelitesEUmEnderecoDeEntregaIgualAoPrincipal)
{
    abre();
    form->btnNovoClick();
    ASSERT_EQ(clientes().state(), DatasetState::Insert);
    EXPECT_EQ(form->operacao(), QStringLiteral("novo"));
    // The edit holds no transaction while the user types.
    EXPECT_FALSE(dm->dmgeral->UniConnection1.inTransaction());
    EXPECT_TRUE(form->edicao().ativa());
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("uf")).asString(), QStringLiteral("SP"));
    // Trimmed because the value may come back padded with blanks; the comparison is on the text
    // alone.
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("inscricao")).asString().trimmed(), QStringLiteral("ISENTO"));
    // Both buttons stay off while the customer is being inserted; after the save, btn6 is checked
    // to be on again.
    EXPECT_FALSE(form->btn6->isEnabled());
    EXPECT_FALSE(form->btn15->isEnabled());

    campo("nome", QStringLiteral("MARIA DA SILVA"));
    campo("cep", QStringLiteral("01310100"));
    campo("endereco", QStringLiteral("AV PAULISTA"));
    campo("numero", QStringLiteral("1000"));
    campo("complemento", QStringLiteral("AP 1"));
    campo("bairro", QStringLiteral("BELA VISTA"));
    campo("cidade", QStringLiteral("SAO PAULO"));
    campo("telefone1", QStringLiteral("11933334444"));
    campo("cpf", QStringLiteral("52998224725"));
    // Queued before the click because the save asks its question inside the call and takes the
    // answer at once.
    dialogs.answer(DialogButton::Yes);
    form->btnSalvarClick();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(clientes().state(), DatasetState::Browse);
    EXPECT_FALSE(form->edicao().ativa());

    const QString id = value(QStringLiteral("select id_cliente from clientes where nome = 'MARIA DA SILVA'"));
    ASSERT_FALSE(id.isEmpty());
    EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_entrega where id_cliente = ") + id), QStringLiteral("1"));
    // In SQL, joining text with a null gives null, so this one comparison also proves that none of
    // the four copied fields was left null.
    EXPECT_EQ(value(QStringLiteral("select endereco || '/' || numero || '/' || complemento || '/' || cep from "
                                   "clientes_entrega where id_cliente = ") + id),
              QStringLiteral("AV PAULISTA/1000/AP 1/01310100"));
    // Status 2 is the code of NORMAL in the seeded table, and 0.00 and 0 are the starting limit
    // and days, none of which was typed.
    EXPECT_EQ(value(QStringLiteral("select status || '/' || limite || '/' || num_max_dias from clientes_valor_credito "
                                   "where id_cliente = ") + id),
              QStringLiteral("2/0.00/0"));
    EXPECT_EQ(value(QStringLiteral("select trim(estado_civil) || '/' || sexo from clientes_credito where id_cliente = ") + id),
              QStringLiteral("CASADO/M"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_cobranca where id_cliente = ") + id), QStringLiteral("1"));
    EXPECT_TRUE(form->btn6->isEnabled());
}

// A new customer is written by the registers' routine: a refused one writes nothing, keeps the edit and
// names the field; a customer another workstation saved meanwhile is left as it was.
TEST_F(Clientes, NovoClientePelaRotinaDoCadastro)
{
    // The refused case runs first on purpose: its edit stays open, and the second case mends that
    // same record instead of starting a new one. For 529982247 the CPF check digits are 2 (sum
    // 295, remainder 9, 11 - 9) and 5 (sum 347, remainder 6, 11 - 6), so an ending of 25 passes
    // and 26 does not.
    const struct {
        const char* caso;
        const char* cpf;
        QStringList avisos;
    } casos[] = {
        {"wrong CPF", "52998224726", {QStringLiteral("Alerta|Número do CPF inválido")}},
        {"written", "52998224725", {}},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // On the second pass the dataset is still in insert from the refused save, so Novo is
        // pressed only the first time.
        if (clientes().state() != DatasetState::Insert)
            form->btnNovoClick();
        ASSERT_EQ(clientes().state(), DatasetState::Insert);
        campo("nome", QStringLiteral("MARIA DA SILVA"));
        campo("cep", QStringLiteral("01310100"));
        campo("endereco", QStringLiteral("AV PAULISTA"));
        campo("numero", QStringLiteral("1000"));
        campo("bairro", QStringLiteral("BELA VISTA"));
        campo("cidade", QStringLiteral("SAO PAULO"));
        campo("telefone1", QStringLiteral("11933334444"));
        campo("cpf", QString::fromLatin1(c.cpf));
        campo("email", QStringLiteral("maria@exemplo.com.br"));
        // Typed into the satellite, not into the customer. Finding 15 in the database afterwards
        // shows that the save wrote the satellite's typed value and not just its defaults.
        kiv::registers::clientes::DadosClientes::de(*dm->dmgeral).qryClientes_Valor_Credito.fieldByName(QStringLiteral("num_max_dias")).setAsInteger(15);
        // another workstation saves its customer while this one types
        auto outra = kiv::shell::testing::conexaoTeste(banco->db);
        // Deleting first keeps exactly one such row however many passes run. The insert gives no
        // id, so the database assigns one while this window's new customer is still unsaved.
        outra->execSql(QStringLiteral("delete from clientes where nome = 'OUTRA ESTACAO';"
                                      "insert into clientes (tipo_cliente, nome, ativo) values ('FISICA', 'OUTRA ESTACAO', 'SIM')"));
        dialogs.clear();
        dialogs.answer(DialogButton::Yes);
        form->btnSalvarClick();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        QStringList vistos = avisos();
        // The delivery address question is also shown as an alert. It is not what these cases are
        // about, so it is dropped before the comparison.
        vistos.removeAll(QStringLiteral("Alerta|Deseja alterar o endereço de entrega do cliente?"));
        EXPECT_EQ(vistos, c.avisos);
        // This window types an email and the other workstation does not. If the save had landed on
        // the other customer's row, its email would no longer be null and the count would be 0.
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes where nome = 'OUTRA ESTACAO' and email is null")),
                  QStringLiteral("1"));
        if (!c.avisos.isEmpty()) {
            EXPECT_EQ(clientes().state(), DatasetState::Insert) << "the edit stays for mending";
            EXPECT_EQ(value(QStringLiteral("select count(*) from clientes where nome <> 'OUTRA ESTACAO'")), QStringLiteral("0"));
            // Checks the satellite too: a refusal must come before the first write, not between
            // the customer and its dependent rows.
            EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_valor_credito")), QStringLiteral("0"));
            continue;
        }
        EXPECT_EQ(clientes().state(), DatasetState::Browse);
        EXPECT_FALSE(form->edicao().ativa());
        // The inner join gives a row only if the customer and its credit value row were stored
        // under the same id.
        EXPECT_EQ(value(QStringLiteral("select email || '/' || v.num_max_dias || '/' || v.status from clientes c"
                                       " join clientes_valor_credito v using (id_cliente) where c.nome = 'MARIA DA SILVA'")),
                  QStringLiteral("maria@exemplo.com.br/15/2"));
        EXPECT_EQ(clientes().fieldByName(QStringLiteral("nome")).asString().trimmed(), QStringLiteral("MARIA DA SILVA"))
            << "the list shows the new one";
    }
}

// The server restarts under a running program: both connections' sessions are cut, "Novo" while
// it is down leaves nothing half-begun, and once it is back a new customer is saved whole, with
// the log row written through the second connection.
TEST_F(Clientes, ServidorReiniciadoNoMeioDaSessao)
{
    cliente(1, "JOSE", "52998224725");
    abre();
    // A full Novo and Cancelar runs while the server is healthy, so the failures below meet a form
    // that has already begun and ended an edit.
    form->btnNovoClick();
    dialogs.answer(DialogButton::Yes);
    form->btnCancelaClick();
    ASSERT_EQ(clientes().state(), DatasetState::Browse);
    auto& principal = dm->dmgeral->UniConnection1;
    auto& separado = dm->DMSeparado->ConSeparado;

    // The main connection is cut and cannot come back while the edit's own still works: "Novo"
    // fails half-way through its defaults and leaves no record begun.
    sql(QStringLiteral("select pg_terminate_backend(%1, 5000)").arg(principal.backendPid()));
    auto& servidor = kiv::testing::PgTestServer::instance();
    // This bars new sessions and leaves existing ones alone. The main connection, just cut,
    // therefore cannot return, while the edit's own connection goes on working.
    servidor.execAdmin(QStringLiteral("alter database %1 allow_connections false").arg(banco->db));
    EXPECT_ANY_THROW(form->btnNovoClick());
    EXPECT_NE(clientes().state(), DatasetState::Insert);
    // The failure happens after the edit has been started, so both the dataset and the edit have
    // to be taken back, or the next Novo would find one half open.
    EXPECT_FALSE(form->edicao().ativa());
    servidor.execAdmin(QStringLiteral("alter database %1 allow_connections true").arg(banco->db));

    // Noted before the cut, so that a different process id later proves the main connection opened
    // a new session.
    const int antes = principal.backendPid();
    // Selecting from pg_stat_activity limits the call to sessions that are still alive; a process
    // id already gone is simply not matched.
    sql(QStringLiteral("select pg_terminate_backend(pid, 5000) from pg_stat_activity where pid in (%1, %2)")
            .arg(principal.backendPid())
            .arg(separado.backendPid()));
    // The function passed in runs while the server is stopped, which is the only time these
    // failures can be observed.
    const bool reiniciado = servidor.restart([&] {
        // No record is begun: the list cannot even be read while the server is down.
        EXPECT_ANY_THROW(form->btnNovoClick());
        EXPECT_NE(clientes().state(), DatasetState::Insert);
        EXPECT_FALSE(form->edicao().ativa());
        EXPECT_ANY_THROW(form->btnNovoClick()); // still down: a lost connection again, not a stuck one
        EXPECT_NE(clientes().state(), DatasetState::Insert);
    });
    // Skips the rest when the server could not be restarted because it belongs to someone else;
    // without a restart the checks below would prove nothing.
    if (!reiniciado)
        GTEST_SKIP() << "the test server is not this process's own";

    // The same form goes on, without being reopened: recovery has to happen inside Novo itself.
    form->btnNovoClick();
    ASSERT_EQ(clientes().state(), DatasetState::Insert);
    EXPECT_NE(principal.backendPid(), antes);
    campo("nome", QStringLiteral("MARIA DA SILVA"));
    campo("cep", QStringLiteral("01310100"));
    campo("endereco", QStringLiteral("AV PAULISTA"));
    campo("numero", QStringLiteral("1000"));
    campo("bairro", QStringLiteral("BELA VISTA"));
    campo("cidade", QStringLiteral("SAO PAULO"));
    campo("telefone1", QStringLiteral("11933334444"));
    // Customer 1 already holds 52998224725, so this one needs another valid CPF to stay clear of
    // the duplicate check.
    campo("cpf", QStringLiteral("11144477735"));
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("uf")).asString(), QStringLiteral("SP")); // the company's
    dialogs.answer(DialogButton::Yes);
    form->btnSalvarClick();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(clientes().state(), DatasetState::Browse) << avisos().join(u';').toStdString();
    // The values come from defaults set by Novo, not from typing. A record begun with only part of
    // its defaults would show up here as a null result. PostgreSQL writes the boolean as "true"
    // when it is joined to text.
    EXPECT_EQ(value("select ativo || '/' || preco_padrao || '/' || (data_cadastro is not null) from clientes "
                    "where nome = 'MARIA DA SILVA'"),
              QStringLiteral("SIM/VAREJO/true"));
    EXPECT_EQ(value("select count(*) from clientes where ativo is null"), QStringLiteral("0"));
    // A plain query on the second connection shows that it, too, works again after its session was
    // cut.
    EXPECT_EQ(separado.selectValue(QStringLiteral("select 7")).toInt(), 7);
}

// "Modificar" holds no transaction and no lock while the user types: what it writes at once (the
// satellite rows a change needs, a billing term) is stored at once, and "Cancelar" puts it back.
TEST_F(Clientes, AEdicaoNaoPrendeNadaECancelarDesfazOQueGravouNaHora)
{
    // Created without a delivery address, so all five satellite tables start empty for this
    // customer and a count of 0 after Cancelar means everything was put back.
    cliente(1, "JOSE", "52998224725", "SIM", false);
    abre();
    ASSERT_TRUE(vai(1));
    form->pesq();
    form->btnModificarClick();
    ASSERT_EQ(clientes().state(), DatasetState::Edit);
    auto& principal = dm->dmgeral->UniConnection1;
    EXPECT_FALSE(principal.inTransaction());
    // No billing row was inserted by the test, so this one was created by Modificar, and it is
    // already visible from outside the edit.
    EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_cobranca where id_cliente = 1")), QStringLiteral("1"));

    // Another workstation changes the row at once: nothing of this window holds it.
    {
        auto outra = kiv::shell::testing::conexaoTeste(banco->db);
        (void)outra->execSql(QStringLiteral("set lock_timeout = 1"));
        (void)outra->execSql(QStringLiteral("update clientes set fantasia = 'OUTRA' where id_cliente = 1"));
        // PostgreSQL reports "idle" for a session with no open transaction and "idle in
        // transaction" for one that still holds it. The update just made waits at most 1 ms for a
        // lock, so a row held by this window would have made it fail instead of hanging the test.
        EXPECT_EQ(outra->selectValue(QStringLiteral("select state from pg_stat_activity where pid = %1").arg(principal.backendPid()))
                      .toString(),
                  QStringLiteral("idle"));
    }

    // A billing term is stored at once.
    form->dblkcbbCONDICAO->setKeyValue(7);
    form->btn18Click();
    EXPECT_EQ(form->qryClientes_Condicao.recordCount(), 1);
    // The count is read while the edit is still open, so the term is stored by the button and not
    // by Gravar.
    EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_condicao")), QStringLiteral("1"));

    dialogs.answer(DialogButton::Yes);
    form->btnCancelaClick();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(clientes().state(), DatasetState::Browse);
    EXPECT_FALSE(form->edicao().ativa());
    // Undo has to cover both the rows Modificar created and the term added by hand. One table left
    // at 1 would mean a satellite that survives a cancelled edit.
    for (const char* t : {"clientes_condicao", "clientes_cobranca", "clientes_credito", "clientes_valor_credito",
                          "clientes_entrega"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1").arg(QLatin1String(t))), QStringLiteral("0")) << t;
    // Cancelar takes back what this window wrote and nothing else: the other workstation's change
    // to the customer stays.
    EXPECT_EQ(value(QStringLiteral("select fantasia from clientes where id_cliente = 1")), QStringLiteral("OUTRA"));
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("id_cliente")).asInteger(), 1);
}

// A customer changed or deleted at another workstation while this window had it open is not
// written over: "Gravar" refuses with the reload message, puts back what the edit wrote at once (a
// billing term), drops the edit and shows the record as stored.
TEST_F(Clientes, JanelaDesatualizadaNaoGravaPorCima)
{
    // The second case stores the same text again and must still be refused, so it is the row
    // having been written that counts, not a difference in the values. The third case is the
    // control with nobody interfering. The delete comes last because no customer is left for a
    // case after it.
    const struct {
        const char* outraEstacao;   // "" when nobody else touched it
        const char* fantasia;       // stored afterwards ("" when the row is gone)
        bool recusada;
    } casos[] = {
        {"update clientes set fantasia = 'OUTRA' where id_cliente = 1", "OUTRA", true},
        {"update clientes set fantasia = fantasia where id_cliente = 1", "ANTES", true},
        {"", "MINHA", false},
        {"delete from clientes where id_cliente = 1", "", true},
    };
    cliente(1, "JOSE", "52998224725");
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.outraEstacao);
        // Puts the starting text back, since the case before may have left OUTRA or MINHA. The
        // returning clause lets value() run an update, as it expects a result.
        value(QStringLiteral("update clientes set fantasia = 'ANTES' where id_cliente = 1 returning 1"));
        sql(QStringLiteral("delete from clientes_condicao"));
        form->pesq();
        ASSERT_TRUE(vai(1));
        form->btnModificarClick();
        ASSERT_EQ(clientes().state(), DatasetState::Edit);
        clientes().fieldByName(QStringLiteral("fantasia")).setAsString(QStringLiteral("MINHA"));
        form->dblkcbbCONDICAO->setKeyValue(7);
        // The term is stored at once, before the save is tried. That gives a refused save
        // something to put back: 0 terms when refused, 1 when accepted.
        form->btn18Click();
        if (*c.outraEstacao) {
            auto outra = kiv::shell::testing::conexaoTeste(banco->db);
            // Runs after this window opened the record and before it saves, which is the gap the
            // check has to cover. The separate connection makes it another session.
            outra->execSql(QString::fromLatin1(c.outraEstacao));
        }
        dialogs.clear();
        dialogs.answer(DialogButton::Yes);
        form->btnSalvarClick();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // A refused save shows the one reload message; an accepted one shows no alert.
        EXPECT_EQ(avisos(), c.recusada ? QStringList{QStringLiteral("Alerta|") + kiv::shell::kRegistroAlterado}
                                       : QStringList());
        EXPECT_EQ(value(QStringLiteral("select fantasia from clientes where id_cliente = 1")), QString::fromLatin1(c.fantasia));
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_condicao where id_cliente = 1")),
                  c.recusada ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(clientes().state(), DatasetState::Browse);
        // After the delete there is no row to compare, so the shown record is checked only in the
        // cases where the customer still exists.
        if (*c.fantasia) {
            EXPECT_EQ(clientes().fieldByName(QStringLiteral("fantasia")).asString().trimmed(), QString::fromLatin1(c.fantasia));
        }
        EXPECT_FALSE(form->edicao().ativa());
    }
}

// What is typed into the credit page is bounded before the question: a refusal names the field and
// nothing is written.
TEST_F(Clientes, ValoresAbsurdosNaoGravam)
{
    // Input that is no plain number fails when the text is set, before any save: "1e3" is refused
    // although it could be read as 1000. A number that parses, such as "10,005" with its three
    // decimals, gets as far as Gravar and is refused there with a message naming the field.
    const struct {
        const char* campo;
        const char* digitado;
        const char* mensagem;   // nullptr: refused at the field itself
    } casos[] = {
        {"limite", "-5", "Alerta|O campo Limite de Crédito não pode ser negativo."},
        {"limite", "10,005", "Alerta|O campo Limite de Crédito aceita no máximo 2 casas decimais."},
        {"desconto_produto", "150", "Alerta|O campo Desconto Especial de Produtos não pode passar de 100%."},
        {"limite", "1e3", nullptr},
        {"limite", "mil", nullptr},
    };
    cliente(1, "JOSE", "52998224725");
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ASSERT_TRUE(vai(1));
        form->btnModificarClick();
        auto& valor = kiv::registers::clientes::DadosClientes::de(*dm->dmgeral).qryClientes_Valor_Credito;
        // The satellite has to be in edit as well as the customer; otherwise setting its field
        // would fail for a reason other than the value.
        ASSERT_TRUE(valor.isEditing());
        dialogs.clear();
        if (!c.mensagem) {
            EXPECT_THROW(valor.fieldByName(QString::fromLatin1(c.campo)).setText(QString::fromLatin1(c.digitado)),
                         kiv::platform::db::ConversionError);
        } else {
            valor.fieldByName(QString::fromLatin1(c.campo)).setText(QString::fromLatin1(c.digitado));
            // No answer is queued, because the refusal must come before the save question.
            form->btnSalvarClick();
            EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_TRUE(clientes().isEditing()) << "the edit stays for the user to mend";
        }
        // Each null becomes an empty text, so "/" means that the row exists with both values still
        // null. With no row at all the result would have been empty. It is read before Cancelar,
        // so it shows what the refused save left.
        EXPECT_EQ(value(QStringLiteral("select coalesce(limite::text, '') || '/' || coalesce(desconto_produto::text, '')"
                                       " from clientes_valor_credito where id_cliente = 1")),
                  QStringLiteral("/")) << "nothing written";
        dialogs.answer(DialogButton::Yes);
        // Ends the edit, so the next case can press Modificar on an untouched record.
        form->btnCancelaClick();
    }
}

// Takes a billing term from its default range, through the key filter and the blank check, to the
// stored row. The range is text typed with a decimal comma, and the row has to hold it as a
// number.
TEST_F(Clientes, BillingTermsInputsAndEmptyFields)
{
    cliente(1, "JOSE", "52998224725");
    abre();
    ASSERT_TRUE(vai(1));
    form->btnModificarClick();
    // An edit begins with the widest range, 0 to 99999,99, so a term can be added by choosing the
    // condition alone.
    EXPECT_EQ(form->edt1->text(), QStringLiteral("0"));
    EXPECT_EQ(form->edt3->text(), QStringLiteral("99999,99"));
    // The amounts take digits and the decimal comma only.
    for (QLineEdit* e : {static_cast<QLineEdit*>(form->edt1), static_cast<QLineEdit*>(form->dbedtLIMITE)}) {
        e->clear();
        // Real key events are sent because setText would pass by the filter. From "1a.5 ,0-" the
        // letter, the dot, the blank and the minus fall away, leaving "15,0".
        QTest::keyClicks(e, QStringLiteral("1a.5 ,0-"));
        EXPECT_EQ(e->text(), QStringLiteral("15,0")) << e->objectName().toStdString();
    }
    form->edt1->setText(QStringLiteral("0"));
    // Only the upper bound is blank, and the condition is chosen, so the one missing field is
    // enough to refuse the term.
    form->edt3->clear();
    form->dblkcbbCONDICAO->setKeyValue(7);
    form->btn18Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("|Não pode haver campos em branco!")});
    form->edt3->setText(QStringLiteral("99999,99"));
    form->btn18Click();
    dialogs.answer(DialogButton::Yes);
    form->btnSalvarClick();
    EXPECT_EQ(value(QStringLiteral("select valori || '/' || valorf || '/' || id_condicao from clientes_condicao "
                                   "where id_cliente = 1")),
              QStringLiteral("0.00/99999.99/7"));
    // The amount inputs belong to the edit: once it is saved they are emptied, and the next edit
    // fills in the default range again.
    EXPECT_TRUE(form->edt1->text().isEmpty());
}

// A customer goes only when no live order and no receivable names it; what depends on it goes in
// the same step. Each case rebuilds all the rows, since the last one really deletes them.
TEST_F(Clientes, ExclusaoRecusadaComPedidosOuTitulosECascataNoMaisEmUmaTransacao)
{
    struct Caso {
        const char* nome;
        const char* preparo;
        bool confirma;
        const char* aviso;   // "" when deleted
        bool excluido;
    };
    // The receivable case also has an order, but an EXCLUIDO one, so the order check lets it
    // through and the receivable check is the one that refuses. That receivable is already paid
    // and still counts. In the last case an EXCLUIDO order alone does not stop the deletion.
    const Caso casos[] = {
        {"pedido aberto", "insert into pedidos (codigo_cliente, situacao) values (1, 'ABERTO')", true,
         "Atenção|Cliente com pedidos em seu nome por favor inative-o", false},
        {"título pago ainda recusa", "insert into pedidos (codigo_cliente, situacao) values (1, 'EXCLUIDO'); "
                                     "insert into contas_receber (id_cliente, data_pagamento) values (1, '2026-01-01')",
         true, "Atenção|Cliente com titulos no contas a receber em seu nome por favor inative-o", false},
        {"usuário recusa a pergunta", "", false, "", false},
        {"só pedidos excluídos", "insert into pedidos (codigo_cliente, situacao) values (1, 'EXCLUIDO')", true,
         "Atenção|Cliente excluido com sucesso", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Orders and receivables from the case before would change which check refuses, so they
        // are cleared along with the customer's own rows. The log is cleared too, because the last
        // check counts its entries.
        sql("delete from clientes; delete from pedidos; delete from contas_receber; delete from clientes_entrega; "
            "delete from clientes_contatos; delete from clientes_autorizados; delete from clientes_telemarketing; "
            "delete from clientes_credito_compra; delete from clientes_valor_credito; delete from logs");
        cliente(1, "JOSE", "52998224725");
        // A second customer with a delivery address of its own shows that the cascade is limited
        // to the deleted id.
        cliente(2, "ANTONIO", "00000000000");
        sql("insert into clientes_contatos (id_cliente) values (1); "
            "insert into clientes_autorizados (id_cliente, nome) values (1, 'FILHO'); "
            "insert into clientes_telemarketing (id_cliente) values (1); "
            "insert into clientes_credito_compra (id_cliente) values (1); "
            "insert into clientes_valor_credito (id_cliente) values (1)");
        if (*c.preparo)
            sql(c.preparo);
        abre();
        ASSERT_TRUE(vai(1));
        // A refusal comes before the question.
        if (!QString::fromUtf8(c.aviso).startsWith(u"Atenção|Cliente com"))
            dialogs.answer(c.confirma ? DialogButton::Yes : DialogButton::No);
        // An answer is queued only when the question can be reached. Both refusals begin with
        // "Cliente com", while the success begins with "Cliente excluido" and so still gets its
        // Yes.
        form->btnExcluirClick();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(avisos(), *c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
        // Whichever way it ended, refused, declined or done, the deletion must leave the main
        // connection without an open transaction.
        EXPECT_FALSE(dm->dmgeral->UniConnection1.inTransaction());
        // One expected count serves the customer and its five dependent tables, so a partial
        // deletion fails whichever table was missed.
        const QString resta = c.excluido ? QStringLiteral("0") : QStringLiteral("1");
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes where id_cliente = 1")), resta);
        for (const char* t : {"clientes_entrega", "clientes_contatos", "clientes_telemarketing",
                              "clientes_credito_compra", "clientes_valor_credito"})
            EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where id_cliente = 1").arg(QLatin1String(t))), resta) << t;
        // Authorised buyers stay; the other customer is untouched.
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_autorizados where id_cliente = 1")), QStringLiteral("1"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_entrega where id_cliente = 2")), QStringLiteral("1"));
        EXPECT_EQ(value(QStringLiteral("select count(*) from logs where descricao like 'EXCLUIDO O REGISTRO 1%'")),
                  c.excluido ? QStringLiteral("1") : QStringLiteral("0"));
        // The form is dropped before the next pass deletes and recreates the rows it has loaded.
        form.reset();
        dialogs.clear();
    }
}

// Raising the limit of a customer with no recent activity needs the B0200 right. Recent means a
// sale or a credit review within `prazo_inatividade` days, here 90; lowering the limit is not
// judged.
TEST_F(Clientes, AumentoDeLimiteDeCadastroDefasado)
{
    struct Caso {
        const char* nome;
        const char* historico; // date of a credit-history row, "" for none
        bool b0200;
        int limite;
        QStringList avisos;
        const char* gravado;
    };
    const QString defasado = QStringLiteral("Alerta|Cliente com cadastro defasado");
    // From the last attended sale, 2026-03-02, to the fixed today, 2026-06-30, is 120 days, more
    // than 90, so the register is out of date. A review on 2026-05-31 is 30 days old and makes it
    // current. With B0200 the alert is still shown, but the save goes on. Going from 50 to 10
    // raises nothing.
    const Caso casos[] = {
        {"sem liberação", "", false, 100, {defasado, QStringLiteral("Alerta|Sem permissão para alterar o limite do cliente com cadastro defasado")},
         "50.00"},
        {"histórico de 30 dias", "2026-05-31", false, 100, {}, "100.00"},
        {"usuário com B0200", "", true, 100, {defasado}, "100.00"},
        {"baixar o limite", "", false, 10, {}, "10.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql("delete from clientes; delete from clientes_valor_credito; delete from pedidos; "
            "delete from clientes_historico_credito");
        cliente(1, "JOSE", "52998224725");
        // The starting limit of 50 is what 100 raises and 10 lowers. Location, collection
        // operation and status are filled in, so the save has no other reason to stop.
        sql("insert into clientes_valor_credito (id_cliente, limite, prazo_inatividade, localizacao, "
            "id_operacao_cobranca, status) values (1, 50, 90, 1, 1, 2)");
        // The last attended sale, 120 days before the server's date.
        sql("insert into pedidos (codigo_cliente, tipo_venda, situacao, data_pedido) values "
            "(1, 'VENDA', 'ATENDIDO', '2026-03-02'), (1, 'VENDA', 'ABERTO', '2026-06-29')");
        if (*c.historico)
            sql(QStringLiteral("insert into clientes_historico_credito (id_cliente, data) values (1, '%1')")
                    .arg(QLatin1String(c.historico)));
        abre(true, c.b0200);
        ASSERT_TRUE(vai(1));
        form->pesq();
        form->btnModificarClick();
        kiv::registers::clientes::DadosClientes::de(*dm->dmgeral).qryClientes_Valor_Credito.fieldByName(QStringLiteral("limite")).setAsInteger(c.limite);
        // A value still at 50.00 marks the refused case, which ends before the save question, so
        // no answer is queued for it.
        if (QString::fromUtf8(c.gravado) != u"50.00")
            dialogs.answer(DialogButton::Yes);
        form->btnSalvarClick();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(avisos(), c.avisos);
        EXPECT_EQ(value(QStringLiteral("select limite from clientes_valor_credito where id_cliente = 1")),
                  QString::fromLatin1(c.gravado));
        if (QString::fromUtf8(c.gravado) == u"50.00") {
            // After the refusal the user stays in the edit and can put the old limit back.
            EXPECT_EQ(clientes().state(), DatasetState::Edit);
        }
        form.reset();
        dialogs.clear();
    }
}

// The same edit is refused first and accepted later, with only the receivables changed in between.
TEST_F(Clientes, InativarComContasEmAbertoERecusado)
{
    cliente(1, "JOSE", "52998224725");
    // Both statuses are present at first. Removing the open one later leaves the excluded one,
    // which shows that it does not block.
    sql("insert into contas_receber (id_cliente, status) values (1, 'ABERTO'), (1, 'EXCLUIDO')");
    abre();
    ASSERT_TRUE(vai(1));
    form->btnModificarClick();
    campo("ativo", QStringLiteral("NAO"));
    form->btnSalvarClick();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Atenção|Cliente com contas a receber em aberto não pode ser inativado")});
    EXPECT_EQ(value(QStringLiteral("select ativo from clientes where id_cliente = 1")), QStringLiteral("SIM"));

    // Only an "EXCLUIDO" receivable left: allowed.
    sql("delete from contas_receber where status = 'ABERTO'");
    dialogs.clear();
    dialogs.answer(DialogButton::Yes);
    // The field still holds NAO from the refused try, so saving again is enough; nothing is typed
    // a second time.
    form->btnSalvarClick();
    EXPECT_EQ(value(QStringLiteral("select ativo from clientes where id_cliente = 1")), QStringLiteral("NAO"));
    // The customer left the list of active ones, and its edit was still committed.
    EXPECT_FALSE(form->edicao().ativa());
    // The credit value row was created by Modificar and not by the test. Its being there shows
    // that the satellites were kept although the customer had left the list before the edit ended.
    EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_valor_credito where id_cliente = 1")), QStringLiteral("1"));
}

// Checks the names under which this area's windows are registered, then builds each one. Other
// areas ask for a window by its class name, so a changed name would break them without any compile
// error.
TEST_F(Clientes, JanelasDaAreaPorNomeDeClasse)
{
    // No form is opened here, so the rights are set directly; the windows are built with them in
    // place.
    direitos();
    QMap<QString, std::function<std::unique_ptr<QDialog>()>> fabricas;
    // The context is passed as a function, so it is made when a window is built and not when the
    // names are registered.
    registraJanelasClientes([&](const QString& classe, std::function<std::unique_ptr<QDialog>()> f) { fabricas.insert(classe, f); },
                            [this] { return CadastroContext{dialogs, *dm->dmgeral, *dm->DMSeparado, *dm->DMExtra, {}, {}, {}}; });
    const QStringList esperadas = {QStringLiteral("TfrmCad_Clientes"), QStringLiteral("TfrmCad_Clientes_Autorizados"),
                                   QStringLiteral("TfrmCad_Clientes_Contatos"), QStringLiteral("TfrmCad_Clientes_Credito_Compra"),
                                   QStringLiteral("TfrmCad_Clientes_Entrega"), QStringLiteral("TfrmCad_Status_Cliente"),
                                   QStringLiteral("TfrmConsulta_PedidosClientes"), QStringLiteral("TfrmHistorico_Clientes_Credito"),
                                   QStringLiteral("TfrmLimite_Credito"), QStringLiteral("TfrmNovo_Anexo")};
    // QMap returns its keys sorted, so the expected list has to be kept in alphabetical order; a
    // new window goes in its place, not at the end.
    EXPECT_EQ(fabricas.keys(), esperadas);
    for (auto it = fabricas.cbegin(); it != fabricas.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // The window belongs to the temporary pointer and is destroyed at the end of this
        // statement, so only one exists at a time.
        EXPECT_NE(it.value()(), nullptr);
    }
}

// Runs the exit handlers by hand, first on a new customer and then while changing an existing one,
// because the same duplicate is reported differently in the two modes.
TEST_F(Clientes, SaidasDeCampoEAvisosDeDuplicidade)
{
    // The three customers give an active holder of a CPF, an inactive one, and one holding the
    // all-zero number.
    cliente(1, "CASA NOVA", "52998224725");
    cliente(2, "ANTIGO", "11144477735", "NAO");
    cliente(3, "OUTRO", "00000000000");
    abre();
    form->btnNovoClick();
    struct Caso {
        const char* nome;
        const char* campo;
        const char* valor;
        void (TfrmCad_Clientes::*saida)();
        const char* aviso;
    };
    // For 123456789 the CPF check digits are 09, so an ending of 00 is invalid. Eleven zeros mean
    // that there is no document: they are neither judged nor reported as a duplicate, although
    // customer 3 holds them too.
    const Caso novo[] = {
        {"nome repetido", "nome", "CASA NOVA", &TfrmCad_Clientes::dbedtNOMEExit, "Alerta|Nome já cadastrado"},
        {"cpf de um ativo", "cpf", "52998224725", &TfrmCad_Clientes::dbedtCPFExit, "Alerta|CPF já cadastrado"},
        {"cpf de um inativo", "cpf", "11144477735", &TfrmCad_Clientes::dbedtCPFExit,
         "Alerta|CPF já cadastrado, porém está nos INATIVOS"},
        {"cpf inválido", "cpf", "12345678900", &TfrmCad_Clientes::dbedtCPFExit, "Alerta|Campo CPF inválido"},
        {"cpf sem documento", "cpf", "00000000000", &TfrmCad_Clientes::dbedtCPFExit, ""},
        {"inscrição não contribuinte", "inscricao", "NAO CONTRIBUINTE", &TfrmCad_Clientes::dbedtINSCRICAOExit, ""},
    };
    // For the name the editor's text is set besides the field; the other cases set the field
    // alone. Dialogs are cleared first, so each case sees only its own alert.
    auto corre = [&](const Caso& c) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        if (QString::fromLatin1(c.campo) == u"nome")
            form->dbedtNOME->setText(QString::fromUtf8(c.valor));
        campo(c.campo, QString::fromUtf8(c.valor));
        (form.get()->*c.saida)();
        EXPECT_EQ(avisos(), *c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
    };
    for (const Caso& c : novo)
        corre(c);
    // Typed without the tilde, the text was replaced by the accented form on leaving the field, so
    // both spellings are stored as one.
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("inscricao")).asString().trimmed(), QStringLiteral("NÃO CONTRIBUINTE"));
    // A rejected CNPJ puts the focus back on its editor.
    form->dbedtCGC->setEnabled(true);
    // Focus is put elsewhere first; otherwise finding it on the CNPJ editor later would prove
    // nothing.
    form->editor(QStringLiteral("clientes.fantasia"))->setFocus();
    dialogs.clear();
    // The check digits for 112223330001 are 81, so the ending 00 makes the number invalid.
    campo("cgc", QStringLiteral("11222333000100"));
    form->dbedtCGCExit();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Alerta|Campo CNPJ inválido")});
    EXPECT_EQ(form->focusWidget(), form->dbedtCGC);
    campo("cgc", QVariant());
    dialogs.answer(DialogButton::Yes);
    form->btnCancelaClick();

    // While changing, the customer itself is left out and an active holder is an error.
    ASSERT_TRUE(vai(3));
    form->btnModificarClick();
    // An active holder of the CPF is now titled "Erro" instead of "Alerta", and a repeated name
    // comes as a plain message without a title. Customer 3 leaving its own name unchanged gives
    // nothing, because the record being changed is not compared with itself.
    const Caso muda[] = {
        {"cpf de um ativo", "cpf", "52998224725", &TfrmCad_Clientes::dbedtCPFExit, "Erro|CPF já cadastrado"},
        {"cpf de um inativo", "cpf", "11144477735", &TfrmCad_Clientes::dbedtCPFExit,
         "Alerta|CPF já cadastrado, porém está nos INATIVOS"},
        {"nome repetido", "nome", "CASA NOVA", &TfrmCad_Clientes::dbedtNOMEExit, "|Nome já cadastrado"},
        {"o próprio nome", "nome", "OUTRO", &TfrmCad_Clientes::dbedtNOMEExit, ""},
    };
    for (const Caso& c : muda)
        corre(c);
}

// Leaving the postal code fills the address and then the municipality code, from two separate
// sources. The credit page does the same for the spouse and the employer.
TEST_F(Clientes, CepEIbgePreenchemOEndereco)
{
    // Stored with a dot and a dash while the test types 01310100, so the look-up has to match the
    // number whatever its punctuation.
    sql("insert into cep (cep, endereco, bairro, cidade, uf) values ('01.310-100', 'AVENIDA PAULISTA', 'BELA VISTA', "
        "'SAO PAULO', 'SP')");
    sql("insert into uf_ibge (id_uf_ibge, uf, sigla, codigo) values (35, 'SAO PAULO', 'SP', '35')");
    // The municipality is tied to its state by id_uf_ibge 35; the code 3550308 is what the
    // customer's field has to receive.
    sql("insert into municipio_ibge (id_uf_ibge, municipio, codigo) values (35, 'SAO PAULO', '3550308')");
    abre();
    form->btnNovoClick();
    campo("cep", QStringLiteral("01310100"));
    form->dbedtCEPExit();
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("endereco")).asString(), QStringLiteral("AVENIDA PAULISTA"));
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("cidade")).asString(), QStringLiteral("SAO PAULO"));
    // The municipality code is not in the postal code row. It comes from looking up the city and
    // state that row supplied.
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("codigo_municipio_ibge")).asString(), QStringLiteral("3550308"));
    EXPECT_TRUE(avisos().isEmpty());

    // "00000000" is neither judged nor looked up.
    campo("cep", QStringLiteral("00000000"));
    // Typed over the filled street. If the all-zero code were looked up, this text would be
    // replaced or emptied.
    campo("endereco", QStringLiteral("RUA DIGITADA"));
    form->dbedtCEPExit();
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("endereco")).asString(), QStringLiteral("RUA DIGITADA"));
    EXPECT_TRUE(avisos().isEmpty());

    // A name not found offers the municipality look-up (here not chosen from) before refusing.
    campo("cidade", QStringLiteral("LUGAR NENHUM"));
    // Cleared so that the class name found afterwards was asked for by this click.
    janelas.clear();
    form->btn1Click();
    EXPECT_TRUE(janelas.contains(QStringLiteral("TfrmConsulta_Municipio_Ibge"))) << janelas.join(u',').toStdString();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Alerta|Município não cadastrado")});

    // The spouse's address comes from the spouse's own postal code; an employer's CEP not found
    // empties the employer's address.
    auto& credito = form->qryClientes_Credito;
    // The employer's old street is filled in first, so that finding it null afterwards shows it
    // was emptied, not just left blank.
    credito.fieldByName(QStringLiteral("cep_empresa")).setAsString(QStringLiteral("99999999"));
    credito.fieldByName(QStringLiteral("endereco_empresa")).setAsString(QStringLiteral("RUA VELHA"));
    credito.fieldByName(QStringLiteral("cep_conjuge")).setAsString(QStringLiteral("01310100"));
    // The spouse's code is looked up before the employer's fails, and its address is still there
    // at the end, so the failed look-up empties the employer's fields alone.
    form->dbedtCEP_CONJUGEExit();
    form->dbedtCEP_EMPRESAExit();
    EXPECT_EQ(credito.fieldByName(QStringLiteral("endereco_conjuge")).asString(), QStringLiteral("AVENIDA PAULISTA"));
    EXPECT_EQ(credito.fieldByName(QStringLiteral("uf_conjuge")).asString(), QStringLiteral("SP"));
    EXPECT_TRUE(credito.fieldByName(QStringLiteral("endereco_empresa")).isNull());
}

// Covers the search by name and by code with its filters. The three names differ in where CASA
// stands and in being active, so each filter gives a different list.
TEST_F(Clientes, GradeDePesquisa)
{
    cliente(1, "CASA NOVA", "52998224725");
    cliente(2, "NOVA CASA", "00000000000");
    cliente(3, "CASA VELHA", "00000000000", "NAO");
    sql("insert into clientes_valor_credito (id_cliente, status) values (1, 1)");
    abre();
    // Reads the grid's rows in order and gives an empty list when no search has been opened. It
    // leaves the cursor past the last row.
    auto nomes = [this] {
        QStringList n;
        auto& q = form->qryConsultaCliente;
        if (!q.isActive())
            return n;
        for (q.first(); !q.eof(); q.next())
            n << q.fieldByName(QStringLiteral("nome")).asString();
        return n;
    };
    struct Caso {
        const char* nome;
        const char* coluna;
        const char* texto;
        bool contido;
        bool inativos;
        QStringList achados;
        const char* aviso;
    };
    // CASA at the start finds only CASA NOVA, as CASA VELHA is inactive. Anywhere in the name it
    // also finds NOVA CASA. With the inactive box on, only the inactive one is left: the box
    // switches the list and does not widen it.
    const Caso casos[] = {
        {"inicia", "NOME", "CASA", false, false, {QStringLiteral("CASA NOVA")}, ""},
        {"contido", "NOME", "CASA", true, false, {QStringLiteral("CASA NOVA"), QStringLiteral("NOVA CASA")}, ""},
        {"só inativos", "NOME", "CASA", true, true, {QStringLiteral("CASA VELHA")}, ""},
        {"código", "CODIGO", "2", false, false, {QStringLiteral("NOVA CASA")}, ""},
        {"nada", "NOME", "ZZZ", false, false, {}, "|Nenhum Cliente Encontrado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        form->chk1->setChecked(c.inativos);
        // Changing the box from code does not send Qt's clicked signal, so its handler is called
        // by hand.
        form->chk1Click();
        form->cbbColuna->setCurrentText(QString::fromLatin1(c.coluna));
        (c.contido ? form->rbContido : form->rbInicia)->setChecked(true);
        form->edtPesquisa->setText(QString::fromLatin1(c.texto));
        form->btn12Click();
        EXPECT_EQ(nomes(), c.achados);
        EXPECT_EQ(avisos(), *c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
    }
    // A code that is no number leaves the grid as it was.
    form->chk1->setChecked(false);
    form->chk1Click();
    form->cbbColuna->setCurrentText(QStringLiteral("NOME"));
    form->edtPesquisa->setText(QStringLiteral("CASA"));
    // A search with a known result comes first, so the refused code search can be seen to leave
    // exactly these rows.
    form->btn12Click();
    dialogs.clear();
    form->cbbColuna->setCurrentText(QStringLiteral("CODIGO"));
    form->edtPesquisa->setText(QStringLiteral("12A"));
    form->btn12Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("|Apenas números nesse tipo de Pesquisa")});
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("CASA NOVA")});
    // The row opens the customer in the register.
    form->qryConsultaCliente.first();
    form->dbgrdDBGrd1DblClick();
    EXPECT_EQ(clientes().fieldByName(QStringLiteral("id_cliente")).asInteger(), 1);
    EXPECT_EQ(form->pgcOpcoes->currentWidget(), form->tsDetalhe);
}

// The grid's columns, titles and number formats come from rows in `telas`, not from the form.
TEST_F(Clientes, ColunasDaGradeVemDeTelas)
{
    // Inserted with the name first, but `posicao` puts id_cliente (1) before nome (2). The row for
    // another table has position 1 as well and must not appear, so two columns are expected.
    sql("insert into telas (tabela, campo, campo_exibicao, largura, posicao, mascara) values "
        "('CLIENTES', 'nome', 'Nome do cliente', 30, 2, ''), ('CLIENTES', 'id_cliente', 'Código', 6, 1, '000000'), "
        "('OUTRA', 'cidade', 'Cidade', 10, 1, '')");
    abre();
    const auto& colunas = form->dbgrdDBGrd1->columns();
    ASSERT_EQ(colunas.size(), 2);
    EXPECT_EQ(colunas[0].fieldName, QStringLiteral("id_cliente"));
    EXPECT_EQ(colunas[1].title, QStringLiteral("Nome do cliente"));
    EXPECT_EQ(form->qryConsultaCliente.fieldByName(QStringLiteral("id_cliente")).displayFormat(), QStringLiteral("000000"));

    sql("insert into telas (tabela, campo, posicao) values ('CLIENTES', 'nao_existe', 3)");
    // A column naming a field the query does not have stops the set-up with an exception instead
    // of being dropped quietly.
    EXPECT_THROW(form->configura_grid(), std::exception);
}

// Compares a user without either master flag with one who has both, on three controls: the release
// page, the seller and representative combos, and the purchase credit window.
TEST_F(Clientes, DireitosMasterEB0200)
{
    cliente(1, "JOSE", "52998224725");
    struct Caso {
        const char* nome;
        bool master;
        bool b0200;
    };
    for (const Caso& c : {Caso{"sem master", false, false}, Caso{"com master", true, true}}) {
        SCOPED_TRACE(c.nome);
        abre(c.master, c.b0200);
        EXPECT_EQ(form->tsLiberacao->isEnabled(), c.master);
        ASSERT_TRUE(vai(1));
        form->btnModificarClick();
        // Checked during an edit, when the other fields can be changed, so a disabled combo is due
        // to the missing right.
        EXPECT_EQ(form->dblkcbbVENDEDOR->isEnabled(), c.master);
        EXPECT_EQ(form->dblkcbbREPRESENTANTE->isEnabled(), c.master);
        dialogs.answer(DialogButton::Yes);
        form->btnCancelaClick();
        dialogs.clear();
        form->SpeedButton3Click();
        if (c.b0200) {
            // `janelas` gathers names over the whole test, so the last one is the window this
            // click asked for.
            EXPECT_EQ(janelas.last(), QStringLiteral("TfrmCad_Clientes_Credito_Compra"));
        } else {
            EXPECT_EQ(avisos(), QStringList{QStringLiteral("|Acesso negado para seu usuário!")});
        }
        form.reset();
        dialogs.clear();
    }
}

// The store's reply is a list of two texts, a result and a message. The cases cover no store at
// all, a refusal, an exception while sending, and success.
TEST_F(Clientes, VarnelMostraARespostaDaLojaENaoMarcaOEnvio)
{
    cliente(1, "JOSE", "52998224725");
    struct Caso {
        const char* nome;
        std::function<QStringList(int, bool)> loja;
        DialogButton senha;
        const char* aviso;
        bool pediuSenha;
    };
    bool senhaPedida = false;
    // Yes to the password question has to reach the store as its second argument; the refusing
    // case records it in `senhaPedida`. An exception's text is shown to the user like any other
    // answer. Success shows a fixed text, as its message is empty.
    const Caso casos[] = {
        {"loja não configurada", {}, DialogButton::No, "|API não configurada", false},
        {"loja recusa", [&](int, bool s) { senhaPedida = s; return QStringList{QStringLiteral("ERRO"), QStringLiteral("Cliente sem CPF/CNPJ")}; },
         DialogButton::Yes, "|Cliente sem CPF/CNPJ", true},
        {"falha no envio", [](int, bool) -> QStringList { throw std::runtime_error("sem rede"); }, DialogButton::No,
         "|sem rede", false},
        {"sucesso", [](int, bool) { return QStringList{QStringLiteral("OK"), QString()}; }, DialogButton::No,
         "|Atualizado com sucesso", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        senhaPedida = false;
        // Set before abre, which passes the function to the form; a later change would not reach a
        // form already built.
        enviaLoja = c.loja;
        abre();
        ASSERT_TRUE(vai(1));
        dialogs.answer(c.senha);
        form->btn17Click();
        EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_EQ(senhaPedida, c.pediuSenha);
        // Holds in all four cases, success included: this button only shows the answer and leaves
        // the sent mark empty.
        EXPECT_TRUE(value(QStringLiteral("select atualizado_site from clientes where id_cliente = 1")).isEmpty());
        form.reset();
        dialogs.clear();
    }
}

TEST_F(Clientes, JanelaDeOutraAreaAusenteDizQueNaoEstaDisponivel)
{
    cliente(1, "JOSE", "52998224725");
    abre();
    ASSERT_TRUE(vai(1));
    // The fixture's factory gives null for every class, as if that area were not there. The name
    // must still have been asked for, and the user told, with nothing opened.
    form->btn14Click();
    EXPECT_EQ(janelas, QStringList{QStringLiteral("TfrmConsulta_Cliente_Credito")});
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("|Esta tela não está disponível nesta versão do sistema.")});
}

TEST_F(Clientes, AnexoExcluidoSoSomeComOArquivoQuandoAEdicaoEGravada)
{
    cliente(1, "JOSE", "52998224725");
    // The trailing slash matters, since file names are appended to this text directly.
    const QString pasta = banco->dir.path() + QStringLiteral("/anexos/");
    QDir().mkpath(pasta);
    // Written before abre, so the form opens with the attachment folder already configured.
    sql(QStringLiteral("update empresa set caminho_anexo = '%1'").arg(pasta));
    QFile arquivo(pasta + QStringLiteral("contrato.pdf"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    sql("insert into clientes_anexo (id_cliente, nome, documento) values (1, 'CONTRATO', 'contrato.pdf')");
    abre(true, true);
    ASSERT_TRUE(vai(1));
    form->pesq();

    // Outside an edit nothing is attached or deleted.
    form->SpeedButton5Click();
    form->SpeedButton2Click();
    // Adding and deleting are both refused, each with the same message, hence the list of two
    // equal texts.
    EXPECT_EQ(avisos(), QStringList(2, QStringLiteral("Atenção|Somente no modo de modificação ou inserção")));

    struct Caso {
        const char* nome;
        bool grava;
    };
    // The cancelled case goes first because it must leave row and file as they were; the second
    // case then deletes that same attachment for good.
    for (const Caso& c : {Caso{"cancelar devolve a linha e o arquivo", false}, Caso{"gravar leva os dois", true}}) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        form->btnModificarClick();
        dialogs.answer(DialogButton::Ok);
        form->SpeedButton2Click();
        EXPECT_TRUE(form->qryClientes_Anexo.isEmpty());
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_anexo")), QStringLiteral("0"))
            << "the row goes at once, the file only with the save";
        // The row could be put back by Cancelar, but a deleted file could not, so the file has to
        // wait for the save.
        EXPECT_TRUE(QFile::exists(arquivo.fileName()));
        dialogs.answer(DialogButton::Yes);
        c.grava ? form->btnSalvarClick() : form->btnCancelaClick();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_anexo")), c.grava ? QStringLiteral("0") : QStringLiteral("1"));
        // The file's fate has to follow the row's: both are there after a cancel, both gone after
        // a save.
        EXPECT_EQ(QFile::exists(arquivo.fileName()), !c.grava);
    }
}

TEST_F(Clientes, AnexoAbreSoDocumentoPeloNomeDentroDaPasta)
{
    cliente(1, "JOSE", "52998224725");
    const QString pasta = banco->dir.path() + QStringLiteral("/anexos/");
    QDir().mkpath(pasta);
    sql(QStringLiteral("update empresa set caminho_anexo = '%1'").arg(pasta));
    // Only the last part of the stored name is used: "../../etc/ficha.pdf" opens ficha.pdf in the
    // company's folder. The type is judged by the extension, in upper or lower case, and a name
    // whose extension is not accepted, or that has none, is refused.
    struct Caso {
        const char* documento;
        const char* abre;  // nullptr: refused
    } casos[] = {
        {"contrato.PDF", "contrato.PDF"},
        {"foto 1.jpeg", "foto 1.jpeg"},
        {"../../etc/ficha.pdf", "ficha.pdf"},
        {"/etc/passwd", nullptr},
        {"instalar.desktop", nullptr},
        {"roda.sh", nullptr},
        {"pagina.html", nullptr},
        {"semtipo", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        // One attachment at a time, so the button works on the row of this case without having to
        // select it.
        sql("delete from clientes_anexo");
        sql(QStringLiteral("insert into clientes_anexo (id_cliente, nome, documento) values (1, 'X', '%1')")
                .arg(QString::fromUtf8(c.documento)));
        abertos.clear();
        dialogs.clear();
        abre(true, true);
        ASSERT_TRUE(vai(1));
        form->pesq();
        form->SpeedButton4Click();
        if (c.abre) {
            // The path is the configured folder followed by the bare name. No such file was
            // created; the test looks only at what would be handed to the desktop.
            EXPECT_EQ(abertos, QStringList{pasta + QString::fromUtf8(c.abre)});
        } else {
            EXPECT_TRUE(abertos.isEmpty());
            // A refusal has to be told to the user, once; its wording is left open here.
            EXPECT_EQ(avisos().size(), 1);
        }
    }
}

// Checks two kinds of removal: a delivery address is really deleted, unless it is the only one,
// while a purchase credit keeps its row and is marked with a reason and a date.
TEST_F(Clientes, EnderecosDeEntregaECreditosDeCompra)
{
    cliente(1, "JOSE", "52998224725");
    cliente(2, "MARIA", "00000000000", "SIM", false);
    // One credit already used, one already removed and one still free. Explicit ids let the cases
    // pick them.
    sql("insert into clientes_credito_compra (id_cliente_credito_compra, id_cliente, valor, data_utilizacao, exclusao) "
        "values (1, 1, 10, '2026-06-01', null), (2, 1, 20, null, 'DUPLICADO'), (3, 1, 30, null, null)");
    abre(true, true);

    struct Entrega {
        int cliente;
        const char* extra;
        const char* aviso;
        int restam;
    };
    // Customer 2 has no delivery address, so there is nothing to delete. Customer 1 has one, which
    // must stay. With a second one added the deletion is allowed, and one is left.
    const Entrega entregas[] = {
        {2, "", "Alerta|Nenhum endereço para ser excluído", 0},
        {1, "", "Alerta|Este endereço não pode ser excluído", 1},
        {1, "insert into clientes_entrega (id_cliente, cep) values (1, '30130010')", "", 1},
    };
    for (const Entrega& e : entregas) {
        SCOPED_TRACE(e.cliente);
        dialogs.clear();
        if (*e.extra)
            sql(e.extra);
        ASSERT_TRUE(vai(e.cliente));
        form->pesq();
        // The refusals come without a question, so only the allowed deletion has an answer queued.
        if (!*e.aviso)
            dialogs.answer(DialogButton::Ok);
        form->btn2Click();
        EXPECT_EQ(avisos(), *e.aviso ? QStringList{QString::fromUtf8(e.aviso)} : QStringList());
        EXPECT_EQ(value(QStringLiteral("select count(*) from clientes_entrega where id_cliente = %1").arg(e.cliente)),
                  QString::number(e.restam));
    }

    struct Credito {
        const char* nome;
        int id;
        std::optional<QString> motivo; // nullopt: the reason prompt is cancelled
        const char* aviso;
        const char* depois;
    };
    // The last text is value, reason and date joined by bars. Both final cases use credit 3: the
    // cancelled prompt must leave it free, so that the next one can still remove it. The reason is
    // typed in small letters and stored in capitals.
    const Credito creditos[] = {
        {"já utilizado", 1, std::nullopt, "|Credito já utilizado, não pode ser excluido!", "10.00||2026-06-01"},
        {"já excluído", 2, std::nullopt, "|Credito já excluido!", "20.00|DUPLICADO|"},
        {"motivo cancelado", 3, std::nullopt, "", "30.00||"},
        {"motivo dado", 3, QStringLiteral("cliente desistiu"), "", "30.00|CLIENTE DESISTIU|{ano}"},
    };
    ASSERT_TRUE(vai(1));
    form->pesq();
    for (const Credito& c : creditos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        auto& q = kiv::registers::clientes::DadosClientes::de(*dm->dmgeral).qryClientes_Credito_Compra;
        ASSERT_TRUE(q.locate(QStringLiteral("id_cliente_credito_compra"), c.id));
        // The question comes first, whatever the credit.
        dialogs.answer(DialogButton::Ok);
        // The reason is asked for only when the credit can be removed, so the other cases queue no
        // input at all.
        if (!*c.aviso) {
            if (c.motivo)
                dialogs.answerInput(*c.motivo);
            else
                dialogs.cancelInput();
        }
        form->btnExclui_CreditoClick();
        EXPECT_EQ(dialogs.calls().first().text, QStringLiteral("Deseja realmente excluir"));
        EXPECT_EQ(avisos(), *c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
        // The removal is stamped with the day it is made: {ano} is that day's year.
        const QString esperado = QString::fromUtf8(c.depois).replace(
            QStringLiteral("{ano}"), value(QStringLiteral("select to_char(current_date, 'YYYY')")));
        // The stored date is cut to the length of the expected one: ten characters for a full day
        // such as 2026-06-01, four when only the year is compared.
        const QString depois = value(QStringLiteral("select valor || '|' || coalesce(exclusao, '') || '|' || "
                                                    "coalesce(substr(data_utilizacao::text, 1, %1), '') from "
                                                    "clientes_credito_compra where id_cliente_credito_compra = %2")
                                         .arg(esperado.section(QLatin1Char('|'), 2).size())
                                         .arg(c.id));
        EXPECT_EQ(depois, esperado);
    }
}

// Changing the main address brings a second question about the delivery address, and only Yes
// carries the change over.
TEST_F(Clientes, EnderecoPrincipalNovoPerguntaPeloDeEntrega)
{
    for (const DialogButton resposta : {DialogButton::No, DialogButton::Yes}) {
        SCOPED_TRACE(resposta == DialogButton::Yes ? "sim" : "nao");
        sql("delete from clientes; delete from clientes_entrega");
        cliente(1, "JOSE", "52998224725");
        abre();
        ASSERT_TRUE(vai(1));
        form->btnModificarClick();
        campo("numero", QStringLiteral("2000"));
        // Answers are taken in the order queued: the first is for the save, the second for the
        // delivery address.
        dialogs.answer(DialogButton::Yes);
        dialogs.answer(resposta);
        form->btnSalvarClick();
        EXPECT_EQ(dialogs.calls().last().text, QStringLiteral("Deseja alterar o endereço de entrega do cliente?"));
        // The count guards against a second row: Yes has to change the existing address to 2000,
        // not add another one.
        EXPECT_EQ(value(QStringLiteral("select count(*) || '/' || max(numero) from clientes_entrega where id_cliente = 1")),
                  resposta == DialogButton::Yes ? QStringLiteral("1/2000") : QStringLiteral("1/1000"));
        form.reset();
        dialogs.clear();
    }
}

// Calls the grid's draw hook directly with a row number and reads the background it sets, so
// nothing has to be painted.
TEST_F(Clientes, LinhasDaGradeNaCorDoStatus)
{
    // "azulado" is no colour name the grid knows, which gives a status with an unusable colour.
    sql("insert into statuscliente (codigo, descricao, venda, cor) values (3, 'ESTRANHO', 'SIM', 'azulado')");
    cliente(1, "CASA A", "00000000000");
    cliente(2, "CASA B", "00000000000");
    cliente(3, "CASA C", "00000000000");
    // Customer 1 has the red status and customer 2 the unusable colour. Customer 3 has no credit
    // value row, so it has no status at all. Both of the last two have to fall back to white.
    sql("insert into clientes_valor_credito (id_cliente, status) values (1, 1), (2, 3)");
    abre();
    form->cbbColuna->setCurrentText(QStringLiteral("NOME"));
    form->edtPesquisa->setText(QStringLiteral("CASA"));
    form->btn12Click();
    ASSERT_EQ(form->qryConsultaCliente.recordCount(), 3);
    const QColor esperadas[] = {QColor(0xFF, 0, 0), QColor(Qt::white), QColor(Qt::white)};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        kiv::platform::ui::DbGrid::DrawCell cell;
        cell.row = row;
        form->dbgrdDBGrd1->onDrawCell(cell);
        EXPECT_EQ(cell.option.backgroundBrush.color(), esperadas[row]);
    }
}

// The password typed for the store is written protected and shown again in clear. The same edit is
// used to check that the inactive filter is refused while it is open.
TEST_F(Clientes, SenhaDaLojaGuardadaProtegidaEInativosSoForaDaEdicao)
{
    cliente(1, "JOSE", "52998224725");
    (void)SecretProtector(banco->dir.path()).createSiteKey();
    abre();
    ASSERT_TRUE(vai(1));
    form->btnModificarClick();
    form->edtSENHA->setText(QStringLiteral("segredo1"));
    // QLineEdit's setText clears the modified mark that typing would set, so it is set by hand to
    // make the form see a typed password.
    form->edtSENHA->setModified(true);
    form->chk1->setChecked(true);
    form->chk1Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Atenção|Saia do modo de Edição ou Inclusão para filtrar os inativos")});
    // The refusal also takes the tick back, so the box keeps showing the filter that is really in
    // force.
    EXPECT_FALSE(form->chk1->isChecked());
    dialogs.answer(DialogButton::Yes);
    form->btnSalvarClick();
    const QString guardada = value(QStringLiteral("select senha from clientes where id_cliente = 1"));
    // Looks at the stored form only: the expected prefix, and the typed text nowhere in it. The
    // way back is checked through the editor below.
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("KIVENC2:"))) << guardada.toStdString();
    EXPECT_FALSE(guardada.contains(QStringLiteral("segredo1")));
    // Moving through the records loads the editor again from the dataset, so the text that follows
    // comes from the stored value and not from what was typed.
    form->btnProximoClick();
    form->btnPrimeiroClick();
    EXPECT_EQ(form->edtSENHA->text(), QStringLiteral("segredo1"));
}

TEST_F(Clientes, SenhaDaLojaSemAChaveDoSiteDizOndePoLaENadaSobrescreve)
{
    // Saved at the workstation that holds the site key; this one has none.
    QTemporaryDir origem;
    const SecretProtector outra(origem.path());
    (void)outra.createSiteKey();
    cliente(1, "JOSE", "52998224725");
    cliente(2, "MARIA", "11144477735");
    // Protected with the key in the other folder, so this workstation meets a value it cannot
    // open.
    const QString guardada = outra.protect(QStringLiteral("segredo1"), SecretKind::DatabaseValue);
    // Both customers get the value, so moving between them meets the unreadable password more than
    // once and shows whether the notice repeats.
    sql(QStringLiteral("update clientes set senha = '%1'").arg(guardada));
    // The dialogs of the opening are kept, because the notice about the missing key may already
    // come up there and has to be counted.
    abre(true, false, false);
    // Hides the fixture's function of the same name: here only the texts about the missing key
    // count, whatever the kind of dialog.
    const auto avisos = [this] { return dialogs.texts().filter(QStringLiteral("Chave do site não encontrada")); };
    ASSERT_TRUE(vai(1));
    form->btnProximoClick();
    form->btnPrimeiroClick();
    ASSERT_EQ(avisos().size(), 1) << "told once, not at every record";
    EXPECT_TRUE(avisos().first().contains(QDir(banco->dir.path()).filePath(QStringLiteral("kiv-site.key"))));
    EXPECT_TRUE(form->edtSENHA->placeholderText().startsWith(QStringLiteral("Chave do site não encontrada")));

    // A typed password is refused, with the message; saving other fields keeps the stored one.
    form->btnModificarClick();
    form->edtSENHA->setText(QStringLiteral("nova"));
    form->edtSENHA->setModified(true);
    dialogs.clear();
    form->btnSalvarClick();
    EXPECT_EQ(avisos().size(), 1);
    // The refusal must leave the old protected value exactly as it was; the workstation that has
    // the key can still read it.
    EXPECT_EQ(value(QStringLiteral("select senha from clientes where id_cliente = 1")), guardada);
    form->edtSENHA->setText(QString());
    // Empty and unmodified is how the editor looks when nobody touched it. The save then leaves
    // the password out instead of storing an empty one.
    form->edtSENHA->setModified(false);
    dialogs.answer(DialogButton::Yes);
    form->btnSalvarClick();
    EXPECT_FALSE(clientes().isEditing()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select senha from clientes where id_cliente = 1")), guardada);
}

// A password protected before there was a site key is still readable afterwards, and the next save
// moves it to the site key even though nobody typed it again.
TEST_F(Clientes, SenhaDaLojaGuardadaAntesDaChaveDoSitePassaParaElaAoGravar)
{
    const SecretProtector aqui(banco->dir.path());
    cliente(1, "JOSE", "52998224725");
    // Protected before the key is created, so the stored value cannot depend on it; swapping these
    // two steps would leave nothing to convert.
    sql(QStringLiteral("update clientes set senha = '%1'")
            .arg(aqui.protect(QStringLiteral("antiga"), SecretKind::LocalSetting)));
    (void)aqui.createSiteKey();
    abre();
    ASSERT_TRUE(vai(1));
    EXPECT_EQ(form->edtSENHA->text(), QStringLiteral("antiga"));
    form->btnModificarClick();
    dialogs.answer(DialogButton::Yes);
    form->btnSalvarClick();
    ASSERT_FALSE(clientes().isEditing()) << dialogs.texts().join(u'|').toStdString();
    const QString guardada = value(QStringLiteral("select senha from clientes where id_cliente = 1"));
    // The key id is read from the stored value itself, which shows the change of key; unprotecting
    // it shows that the password survived.
    EXPECT_EQ(SecretProtector::siteKeyIdOf(guardada), aqui.siteKeyId());
    EXPECT_EQ(aqui.unprotect(guardada), QStringLiteral("antiga"));
}

// Choosing a status that may not sell clears the credit limit, and leaving the limit field
// enforces the same rule. The end of the test covers the range of the discount field.
TEST_F(Clientes, StatusSemVendaAPrazoEDescontos)
{
    cliente(1, "JOSE", "52998224725");
    sql("insert into clientes_valor_credito (id_cliente, status, limite, localizacao, id_operacao_cobranca) "
        "values (1, 2, 50, 1, 1)");
    abre();
    ASSERT_TRUE(vai(1));
    form->pesq();
    form->btnModificarClick();
    auto& v = kiv::registers::clientes::DadosClientes::de(*dm->dmgeral).qryClientes_Valor_Credito;
    // Status 1 is the blocked one, with NAO for sales. The field is set first because the click
    // handler, called by hand, works from the value already there.
    v.fieldByName(QStringLiteral("status")).setAsInteger(1);
    form->dblkcbbSTATUSClick();
    EXPECT_EQ(form->edtVenda->text(), QStringLiteral("NAO"));
    EXPECT_TRUE(v.fieldByName(QStringLiteral("limite")).asDecimal().isZero());
    // Choosing the status zeroes the limit but leaves the title place; that is emptied only on
    // leaving the limit field with zero in it.
    EXPECT_FALSE(v.fieldByName(QStringLiteral("localizacao")).isNull());

    // Forces a limit onto the blocked customer, as if it had been typed after the status was
    // chosen.
    v.fieldByName(QStringLiteral("limite")).setAsInteger(100);
    v.fieldByName(QStringLiteral("valor_compra1")).setAsInteger(5);
    form->dbedtLIMITEExit();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Alerta|Este cliente  não pode ter limite de crédito")});
    EXPECT_TRUE(v.fieldByName(QStringLiteral("valor_compra1")).isNull());

    dialogs.clear();
    // Zero is the one limit this status allows, so leaving the field gives no alert and clears the
    // title place.
    v.fieldByName(QStringLiteral("limite")).setAsInteger(0);
    form->dbedtLIMITEExit();
    EXPECT_TRUE(avisos().isEmpty());
    EXPECT_TRUE(v.fieldByName(QStringLiteral("localizacao")).isNull());

    auto* desconto = dynamic_cast<kiv::platform::ui::DbEdit*>(form->editor(QStringLiteral("valor.desconto_produto")));
    ASSERT_NE(desconto, nullptr);
    struct Caso {
        const char* texto;
        bool aceito;
    };
    // An empty text passes like 0, and 100 is still inside the range. "12,5" lies between the
    // bounds and is refused all the same: the field takes whole numbers only.
    for (const Caso& c : {Caso{"", true}, Caso{"0", true}, Caso{"100", true}, Caso{"101", false}, Caso{"12,5", false}}) {
        SCOPED_TRACE(c.texto);
        dialogs.clear();
        desconto->setText(QString::fromLatin1(c.texto));
        form->dbedtDescontoExit(desconto);
        EXPECT_EQ(avisos(), c.aceito ? QStringList()
                                     : QStringList{QStringLiteral("Campo Inválido|Por favor insira um valor entre 0 e 100")});
    }
}

// When a required field is missing on an inner page, the form has to bring that page forward, or
// the user would be told of a field that cannot be seen.
TEST_F(Clientes, FalhaDaCadeiaMostraAAbaDoCampoENadaGrava)
{
    abre();
    // "Modificar" with no customer starts nothing but still names the operation.
    form->btnModificarClick();
    EXPECT_EQ(form->operacao(), QStringLiteral("modifica"));
    EXPECT_EQ(clientes().state(), DatasetState::Browse);
    EXPECT_FALSE(form->edicao().ativa());
    form->btnNovoClick();
    campo("nome", QStringLiteral("MARIA DA SILVA"));
    campo("cep", QStringLiteral("01310100"));
    campo("endereco", QStringLiteral("AV PAULISTA"));
    campo("numero", QStringLiteral("1000"));
    campo("bairro", QStringLiteral("BELA VISTA"));
    campo("cidade", QStringLiteral("SAO PAULO"));
    campo("telefone1", QStringLiteral("1133334444"));
    campo("cpf", QStringLiteral("52998224725"));
    // The customer's own fields are complete. Naming an employer without the rest of its data is
    // what makes another field required.
    form->qryClientes_Credito.fieldByName(QStringLiteral("empresa")).setAsString(QStringLiteral("ACME"));
    form->btnSalvarClick();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Alerta|O preenchimento deste campo é obrigatório")});
    EXPECT_EQ(form->pgcOpcoes->currentWidget(), form->tsCredito);
    // Two levels of tabs have to change: the outer one to the credit page, and the one inside it
    // to the employer.
    EXPECT_EQ(form->pgcCredito->currentWidget(), form->tsEmpregador);
    EXPECT_EQ(clientes().state(), DatasetState::Insert);
    EXPECT_EQ(value(QStringLiteral("select count(*) from clientes")), QStringLiteral("0"));

    // Without a company folder for attachments, nothing is attached.
    dialogs.clear();
    // The insert is still open after the refused save, so this gets past the check on the edit
    // mode and reaches the missing folder.
    form->SpeedButton5Click();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("Atenção|Antes de anexar um arquivo é preciso configurar o caminho dos "
                                                   "anexos no configurador")});
}

} // namespace
