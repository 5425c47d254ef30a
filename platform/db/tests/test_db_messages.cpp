// Server errors as the user reads them: one table from SQLSTATE to a Portuguese message naming the
// field or record, the server's own text kept for the log; driven by real failures of the server.
#include "DbTestSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/DbMessages.h"
#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kiv::platform::db;

namespace {

// Each test gets two live sessions, `a` and `b`, on one database shared by the suite. The tables
// are rebuilt before each test, so a test may change rows or kill a session without upsetting the
// next.
class MensagensBanco : public ::testing::Test {
protected:
    // Runs once, before the first test. Labels and sentences are registered through free functions
    // rather than on a connection, so they serve errors from `a`, `b` and the bulk copy alike.
    static void SetUpTestSuite()
    {
        s_db = kiv::testing::PgTestServer::instance().createDatabase(QStringLiteral("mensagens"));
        setTableLabel(QStringLiteral("caixa_teste"), QStringLiteral("caixa de teste"));
        // A column is keyed as table.column, a table by its bare name; the not-null message finds
        // "Nome do caixa" through this key.
        setColumnLabel(QStringLiteral("caixa_teste.nome"), QStringLiteral("Nome do caixa"));
        // Keyed by the name of the unique index. The index on `apelido` deliberately gets no
        // sentence, so a duplicate there falls back to the general one that names the table's
        // label.
        setConstraintMessage(QStringLiteral("caixa_teste_codigo_unico"), QStringLiteral("Esse código de caixa já existe!"));
    }

    void SetUp() override
    {
        a = testsupport::connectTo(s_db);
        b = testsupport::connectTo(s_db);
        // `lancamento_teste` is dropped first because its foreign key would block dropping
        // `caixa_teste`. The one seeded row, with codigo 10 and apelido 'A', is what the duplicate
        // cases collide with; its `valor` and `qtde` stay null, which the check lets through.
        a->execSql(QStringLiteral(
            "drop table if exists lancamento_teste; drop table if exists caixa_teste;"
            "create table caixa_teste (id integer primary key, codigo integer, nome varchar(5) not null,"
            "  valor numeric(15,2), qtde numeric(15,4) constraint caixa_teste_qtde_positiva check (qtde > 0),"
            "  apelido varchar(5));"
            "create unique index caixa_teste_codigo_unico on caixa_teste (codigo);"
            "create unique index caixa_teste_apelido_unico on caixa_teste (apelido);"
            "create table lancamento_teste (id integer primary key, caixa integer references caixa_teste (id));"
            "insert into caixa_teste (id, codigo, nome, apelido) values (1, 10, 'ANA', 'A')"));
    }

    // The error `f` raises.
    static DbError falha(const std::function<void()>& f)
    {
        // Only a DbError is caught here; an exception of an unrelated type goes on to the test
        // framework and fails the test there.
        try {
            f();
        } catch (const DbError& e) {
            // The return by value keeps just the DbError part, so a test that needs a derived
            // type, as the lost connection does, must catch it itself.
            return e;
        }
        // The failure is recorded without stopping the test, and the empty error returned next
        // makes the caller's comparisons fail too instead of leaving it without a value.
        ADD_FAILURE() << "no error";
        return DbError(QString());
    }

    // Static because the database is created once per suite, while the test framework builds a new
    // fixture object for each test.
    static QString s_db;
    std::unique_ptr<Connection> a, b;
};

QString MensagensBanco::s_db;

// No Transaction is open here, so the server undoes each refused statement by itself: the
// connection stays usable and the next case meets the same single row.
TEST_F(MensagensBanco, EachSqlStateBecomesItsMessage)
{
    struct Caso {
        const char* nome;
        // The statement must break just one rule. Inserting (2, 'BIA', 'A') leaves codigo null,
        // and nulls do not collide in a unique index, so only the index on `apelido` refuses it.
        const char* sql;
        const char* estado;
        // Limits are worked out from what the server reports: numeric(15,2) leaves 15 - 2 = 13
        // digits before the comma, and varchar(5) gives the 5. An integer overflow shares state
        // 22003 but reports no precision, so it gets the shorter sentence. The check has no
        // registered sentence, so its raw constraint name shows.
        const char* mensagem;
    } casos[] = {
        {"numeric overflow, the field's precision told", "update caixa_teste set valor = 99999999999999.99", "22003",
         "O valor informado é grande demais: o campo aceita até 13 dígitos antes da vírgula."},
        {"integer out of range", "update caixa_teste set codigo = 99999999999", "22003",
         "O valor informado é grande demais para o campo."},
        {"value too long", "update caixa_teste set apelido = 'ABCDEFGH'", "22001",
         "O texto informado passa do tamanho do campo (até 5 caracteres)."},
        {"unique with the area's own sentence", "insert into caixa_teste (id, codigo, nome) values (2, 10, 'BIA')", "23505",
         "Esse código de caixa já existe!"},
        {"unique named by its record", "insert into caixa_teste (id, nome, apelido) values (2, 'BIA', 'A')", "23505",
         "Esse registro já existe (caixa de teste); nada foi gravado."},
        {"foreign key", "insert into lancamento_teste values (1, 77)", "23503",
         "O registro está ligado a outro (lancamento de teste) e não pode ser gravado nem excluído."},
        {"not null names the column's label", "insert into caixa_teste (id) values (3)", "23502",
         "O campo Nome do caixa é obrigatório."},
        {"check names its constraint", "update caixa_teste set qtde = -50", "23514",
         "O valor informado em caixa_teste_qtde_positiva está fora do permitido."},
    };
    // Needed before the loop: the foreign key error names the referencing table,
    // `lancamento_teste`, and its label is part of the expected sentence.
    setTableLabel(QStringLiteral("lancamento_teste"), QStringLiteral("lancamento de teste"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const DbError e = falha([&] { a->execSql(QString::fromUtf8(c.sql)); });
        EXPECT_EQ(e.sqlState(), QLatin1String(c.estado));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
        // `what()` carries the user's sentence in UTF-8, so code that catches only std::exception
        // shows the same text as `message()`.
        EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(e.translated());
        // The server's words stay for the log only.
        EXPECT_TRUE(e.serverMessage().contains(e.primaryMessage())) << e.serverMessage().toStdString();
        EXPECT_NE(e.serverMessage(), e.message());
    }
}

TEST_F(MensagensBanco, LocksAndConflictsBetweenTwoConnections)
{
    // Another workstation holds the row: no endless wait, a message.
    Transaction segura(*a);
    // The row lock lasts as long as the transaction `segura`; outside a transaction it would be
    // gone as soon as the select ended, and `b` would meet no obstacle.
    a->execSql(QStringLiteral("select * from caixa_teste where id = 1 for update"));
    // `nowait` makes the server refuse at once with 55P03. Both sessions are driven by this one
    // thread, so a plain `for update` would wait for a lock that nobody is left to release.
    const DbError lock = falha([&] { b->execSql(QStringLiteral("select * from caixa_teste where id = 1 for update nowait")); });
    EXPECT_EQ(lock.sqlState(), QStringLiteral("55P03"));
    EXPECT_EQ(lock.message(), QStringLiteral("O registro está em uso em outra estação; tente novamente em instantes."));
    // Ends the lock and the transaction on `a`, so that its update further down commits by itself.
    // Left uncommitted, that update would make `b` wait instead of conflict.
    segura.rollback();

    // A serialisable transaction that read a row another connection changed meanwhile.
    Transaction leitura(*b);
    // Must come before the first query of the transaction; the server refuses to change the
    // isolation level after that.
    b->execSql(QStringLiteral("set transaction isolation level serializable"));
    // This read fixes the snapshot of `b`. Without it the snapshot would be taken after the update
    // by `a`, and the write by `b` would go through with no conflict.
    b->execSql(QStringLiteral("select nome from caixa_teste where id = 1"));
    a->execSql(QStringLiteral("update caixa_teste set nome = 'ANE' where id = 1"));
    // The row now has a version committed after the snapshot of `b` was taken, so the server
    // refuses the write with 40001 rather than overwrite 'ANE'.
    const DbError serial = falha([&] { b->execSql(QStringLiteral("update caixa_teste set nome = 'ANI' where id = 1")); });
    EXPECT_EQ(serial.sqlState(), QStringLiteral("40001"));
    // Retryable means the whole transaction can be run again from its start; repeating the refused
    // statement alone would not help, since the transaction is already aborted.
    EXPECT_TRUE(isRetryable(serial));
    EXPECT_EQ(serial.message(),
              QStringLiteral("Outra estação gravava os mesmos dados ao mesmo tempo; nada foi gravado, tente novamente."));
}

TEST_F(MensagensBanco, ALostConnectionSpeaksPortuguese)
{
    // Read while the session is alive, since `a` needs this number to name the session it ends.
    const QString pid = QString::number(b->backendPid());
    Transaction t(*b);
    b->execSql(QStringLiteral("update caixa_teste set nome = 'X' where id = 1"));
    // The session of `b` is ended from outside. `b` learns of it only at its next statement, which
    // is why the error is expected from the second update and not here.
    a->execSql(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
    try {
        b->execSql(QStringLiteral("update caixa_teste set nome = 'Y' where id = 1"));
        ADD_FAILURE() << "the statement ran on a dead session";
    } catch (const TransactionLostError& e) {
        // An open transaction changes the sentence: it adds that the work was undone, where a loss
        // without one, as in the table test below, only asks to check the network.
        EXPECT_EQ(e.message(), QStringLiteral("A conexão com o servidor foi perdida e a transação foi desfeita."));
        EXPECT_FALSE(e.serverMessage().isEmpty());
        EXPECT_NE(e.serverMessage(), e.message());
    }
}

// A session that cannot be opened says why in Portuguese, and the library's text stays for the log;
// a bulk copy's refusal speaks as a statement's does.
TEST_F(MensagensBanco, ASessionThatCannotOpenSpeaksPortuguese)
{
    auto& server = kiv::testing::PgTestServer::instance();
    struct Caso {
        const char* nome;
        QString host, usuario, banco;
        int porta;
        const char* mensagem;
    };
    // Each case spoils one setting and keeps the others valid, so the sentence can be traced to
    // it: the user, the database, or the port. The numeric address keeps name lookup out of the
    // test.
    const Caso casos[] = {
        {"unknown user", QStringLiteral("127.0.0.1"), QStringLiteral("ninguem"), s_db, server.port(),
         "Não foi possível conectar no servidor: o servidor recusou o usuário ou a senha do banco de dados; confira a "
         "configuração da conexão."},
        {"unknown database", QStringLiteral("127.0.0.1"), server.user(), QStringLiteral("nao_existe"), server.port(),
         "Não foi possível conectar no servidor: o banco de dados configurado não existe nesse servidor; confira a "
         "configuração da conexão."},
        {"nothing listens", QStringLiteral("127.0.0.1"), server.user(), s_db, 1,
         "Não foi possível conectar no servidor: verifique se o servidor está ligado e a rede, e tente novamente."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new Connection for each case, so no setting or failed attempt carries over from the
        // previous one.
        Connection conn;
        conn.setServer(c.host);
        conn.setPort(c.porta);
        conn.setUsername(c.usuario);
        conn.setDatabase(c.banco);
        try {
            conn.connect();
            ADD_FAILURE() << "connected";
        } catch (const ConnectionError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
            EXPECT_NE(e.serverMessage(), e.message());
            EXPECT_FALSE(e.serverMessage().isEmpty());
        }
    }

    // The columns are tab-separated: id 2, codigo 10, nome BIA. The codigo repeats the seeded
    // row's 10, so the unique index refuses the copy and its registered sentence applies as it
    // does for an insert.
    const DbError copia = falha([&] { (void)a->copyIn(QStringLiteral("copy caixa_teste (id, codigo, nome) from stdin"), "2\t10\tBIA\n"); });
    EXPECT_EQ(copia.sqlState(), QStringLiteral("23505"));
    EXPECT_EQ(copia.message(), QStringLiteral("Esse código de caixa já existe!"));
}

// What servers in other languages and states say at the door, read into the same sentences.
TEST(MensagensDoBanco, TextsOfTheDoor)
{
    // Unlike `userMessage`, `connectFailureMessage` is given only text and no SQLSTATE, so it has
    // to recognise phrases, in Portuguese as well as in English.
    struct Caso {
        const char* texto;
        const char* causa;   // after "Não foi possível conectar no servidor: "
    } casos[] = {
        {"FATAL:  autenticação do tipo senha falhou para o usuário \"kiv\"",
         "o servidor recusou o usuário ou a senha do banco de dados; confira a configuração da conexão."},
        {"FATAL:  banco de dados \"loja\" não existe",
         "o banco de dados configurado não existe nesse servidor; confira a configuração da conexão."},
        {"could not translate host name \"servidor\" to address: Name or service not known",
         "o endereço do servidor não foi encontrado; confira o nome do servidor e a rede."},
        {"FATAL:  the database system is starting up", "o servidor está iniciando ou desligando; tente novamente em instantes."},
        {"FATAL:  sorry, too many clients already", "o servidor não aceita mais conexões agora; tente novamente em instantes."},
        {"timeout expired", "o servidor não respondeu a tempo; verifique a rede e tente novamente."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(connectFailureMessage(QString::fromUtf8(c.texto)),
                  QStringLiteral("Não foi possível conectar no servidor: ") + QString::fromUtf8(c.causa));
    }
}

TEST(MensagensDoBanco, TheTableWithoutAServer)
{
    struct Caso {
        const char* nome;
        // Filled by position, beginning with the SQLSTATE, so the values must follow the order of
        // the struct's fields. This reaches states that are awkward to provoke on a live server.
        ServerDiagnostics d;
        const char* mensagem;   // "" : not translated
    } casos[] = {
        {"deadlock", {QStringLiteral("40P01"), {}, {}, {}, {}, {}, QStringLiteral("deadlock detected")},
         "Outra estação gravava os mesmos dados ao mesmo tempo; nada foi gravado, tente novamente."},
        {"statement time-out", {QStringLiteral("57014"), {}, {}, {}, {}, {}, QStringLiteral("canceling statement")},
         "A operação demorou demais e foi cancelada; tente novamente."},
        {"server shut down", {QStringLiteral("57P01"), {}, {}, {}, {}, {}, QStringLiteral("terminating connection")},
         "A conexão com o servidor foi perdida; verifique a rede e tente novamente."},
        {"connection failure", {QStringLiteral("08006"), {}, {}, {}, {}, {}, QStringLiteral("connection failure")},
         "A conexão com o servidor foi perdida; verifique a rede e tente novamente."},
        {"overflow in the server's own language",
         {QStringLiteral("22003"), QStringLiteral("estouro de campo numérico"),
          QStringLiteral("Um campo com precisão 9, escala 4 deve ser arredondado para um valor absoluto menor do que 10^5."),
          {}, {}, {}, {}},
         "O valor informado é grande demais: o campo aceita até 5 dígitos antes da vírgula."},
        {"a programming error keeps the server's text", {QStringLiteral("42P01"), {}, {}, {}, {}, {}, {}}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // In the Portuguese overflow the limit is read from the detail: precision 9 less scale 4
        // gives 5 digits, matching 10^5. State 42P01 has no sentence, and the empty result is how
        // `userMessage` tells its caller so.
        EXPECT_EQ(userMessage(c.d), QString::fromUtf8(c.mensagem));
    }
    // This overload takes the bare code. A deadlock victim can succeed on a second run, whereas a
    // duplicate key would just be refused again.
    EXPECT_TRUE(isRetryable(QStringLiteral("40P01")));
    EXPECT_FALSE(isRetryable(QStringLiteral("23505")));
}

} // namespace
