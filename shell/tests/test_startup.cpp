// Start-up of the data modules: the connection routine, the notice timer, the lost-connection
// handler and the field text handlers, against a real PostgreSQL.
#include "platform/db/DbError.h"
#include "platform/testing/PgTestServer.h"
#include "shell/DataModules.h"
#include "shell/Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace kiv::shell;
using kiv::testing::PgTestServer;

namespace {

// What the data modules showed, in order: "msg:<text>", "alerta:<title>|<text>", "notify:<body>".
struct Recorder {
    // All channels write to one list, so a test can check the order between messages, alerts and
    // notices.
    QStringList shown;
    // A count and not a flag, since a failed start may ask for the end more than once.
    int terminated = 0;
    // Adds up the waits asked for; nothing really sleeps.
    int waitedMs = 0;
    // Set to false, it makes notify report failure, which drives the fallback to a plain message.
    bool notifyWorks = true;
    // The hooks capture this, so the Recorder must outlive the DataModules that receive them. The
    // tests declare it first or keep it in the fixture.
    ShellHooks hooks()
    {
        ShellHooks h;
        h.exibe_alerta = [this](const QString& t, const QString& m) { shown << QStringLiteral("alerta:") + t + QLatin1Char('|') + m; };
        h.showMessage = [this](const QString& m) { shown << QStringLiteral("msg:") + m; };
        // Only the body is kept; the other two texts are dropped.
        h.notify = [this](const QString&, const QString&, const QString& body) {
            shown << QStringLiteral("notify:") + body;
            return notifyWorks;
        };
        // Returns to the caller instead of ending the process, so the tests can look at the state
        // after a failed start.
        h.terminate = [this] { ++terminated; };
        h.wait = [this](int ms) { waitedMs += ms; };
        // A fixed clock makes text with a time in it predictable: the log line must begin with
        // "09-03-26 14:05".
        h.now = [] { return QDateTime(QDate(2026, 3, 9), QTime(14, 5)); };
        return h;
    }
};

// Opening for writing empties the file, so each call replaces the configuration of the previous
// case. The function returns void because ASSERT_TRUE needs that; a failure leaves this helper,
// not the calling test.
void writeConf(const QString& folder, const QString& text)
{
    QFile f(folder + QStringLiteral("/conf.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text goes out as Latin-1 and reaches the disk when f is destroyed at the end, before any
    // DataModules reads it.
    f.write(text.toLatin1());
}

QString bancoSection(const QString& server, const QString& user, const QString& db)
{
    // The call with several values fills all places in one pass, so a percent sign inside a value
    // is not taken for a place of its own.
    return QStringLiteral("[BANCO]\r\nSERVIDOR=%1\r\nUSUARIO=%2\r\nSENHA=\r\nBANCO=%3\r\n").arg(server, user, db);
}

// Uses a libpq connection of its own, so a test can prepare or change data without touching the
// connections under test.
void exec(const QString& conninfo, const char* sql)
{
    PGconn* c = PQconnectdb(conninfo.toUtf8().constData());
    ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
    // PQexec takes several statements at once and runs them as one transaction, so a failing one
    // undoes those before it. The result is that of the last statement run.
    PGresult* r = PQexec(c, sql);
    EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK) << PQerrorMessage(c);
    PQclear(r);
    PQfinish(c);
}

// Each test gets its own database and its own temporary folder for conf.ini. The DataModules is
// made in the test body, after conf.ini is written, because its constructor already connects.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& pg = PgTestServer::instance();
        // The name that comes back is the one to use from here on, in the configuration and in
        // conninfo().
        db = pg.createDatabase(QStringLiteral("startup"));
        server = QStringLiteral("127.0.0.1:%1").arg(pg.port());
        ASSERT_TRUE(dir.isValid());
    }
    // Needs the server and db that SetUp fills. The extra text lands behind the BANCO section, so
    // it has to open a section of its own.
    QString goodConf(const QString& extra = {}) const
    {
        return bancoSection(server, PgTestServer::instance().user(), db) + extra;
    }
    QString conninfo() const { return PgTestServer::instance().conninfo(db); }

    QTemporaryDir dir;
    QString db;
    QString server;
    // Being part of the fixture, it outlives a DataModules that is local to a test body.
    Recorder rec;
};

} // namespace

TEST_F(StartupTest, ConnectionFailuresShowTheirMessagesAndEndTheProgram)
{
    struct Case {
        const char* name;
        QString conf;
        QString firstMessage; // the first message shown, or its start
    };
    // The first case expects just the start of a message, the other three spell it out to the end.
    // Port 1 on the local machine stands for a server that does not answer.
    const Case cases[] = {
        {"no BANCO section", QStringLiteral("[GERAL]\r\nVERSAO=7\r\n"), QStringLiteral("msg:Erro ao conectar com banco: ")},
        // the database layer's Portuguese, never the library's English
        {"unknown user", bancoSection(server, QStringLiteral("ninguem"), db),
         QStringLiteral("msg:Erro ao conectar com banco: Não foi possível conectar no servidor: o servidor recusou o "
                        "usuário ou a senha do banco de dados; confira a configuração da conexão.")},
        {"unknown database", bancoSection(server, PgTestServer::instance().user(), QStringLiteral("nao_existe")),
         QStringLiteral("msg:Erro ao conectar com banco: Não foi possível conectar no servidor: o banco de dados "
                        "configurado não existe nesse servidor; confira a configuração da conexão.")},
        {"unreachable server", bancoSection(QStringLiteral("127.0.0.1:1"), QStringLiteral("postgres"), db),
         QStringLiteral("msg:Erro ao conectar com banco: Não foi possível conectar no servidor: verifique se o "
                        "servidor está ligado e a rede, e tente novamente.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder per case, so that messages and counts do not carry over.
        Recorder r;
        writeConf(dir.path(), c.conf);
        DataModules dm(r.hooks(), dir.path());
        // Three entries: the main connection fails, the separate one is still tried and fails too,
        // then comes the closing alert. The test stops here on another count, because the next
        // lines index all three.
        ASSERT_EQ(r.shown.size(), 3) << r.shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(r.shown[0].startsWith(c.firstMessage)) << r.shown[0].toStdString();
        EXPECT_TRUE(r.shown[1].startsWith(QStringLiteral("msg:Erro ao conectar com banco separado: ")));
        EXPECT_EQ(r.shown[2], QStringLiteral("alerta:Alerta|Não foi possível conectar no servidor"));
        // At least one request to end is required; how many there are is left open.
        EXPECT_GE(r.terminated, 1);
        // The module keeps its own mark of the ending, which matters here as the terminate hook
        // returns.
        EXPECT_TRUE(dm.dmgeral->terminated());
        EXPECT_FALSE(dm.dmgeral->UniConnection1.isConnected());
    }
}

TEST_F(StartupTest, ConnectsBothConnectionsAndReadsTheVersion)
{
    // Without a version entry the value read is "1". The second case has a lower-case section, a
    // lower-case key and blanks around it, and must still yield 3.2.1.
    for (const auto& [extra, version] : {std::pair{QString(), QStringLiteral("1")},
                                         std::pair{QStringLiteral("[geral]\r\n versao = 3.2.1\r\n"), QStringLiteral("3.2.1")}}) {
        SCOPED_TRACE(version.toStdString());
        Recorder r;
        writeConf(dir.path(), goodConf(extra));
        DataModules dm(r.hooks(), dir.path());
        EXPECT_TRUE(r.shown.isEmpty()) << r.shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.terminated, 0);
        EXPECT_TRUE(dm.dmgeral->UniConnection1.isConnected());
        EXPECT_TRUE(dm.DMSeparado->ConSeparado.isConnected());
        EXPECT_EQ(dm.dmgeral->UniConnection1.applicationName(), QStringLiteral("KIV"));
        // globals() is shared by the whole process, so the second round also shows that a new
        // start overwrites the version left by the first.
        EXPECT_EQ(globals().versao, version);
        // After start-up the counter stands at 1, not 0.
        EXPECT_EQ(dm.dmgeral->contador(), 1);
    }
}

class TimerTest : public StartupTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: it creates the database that conninfo() names.
        StartupTest::SetUp();
        // The serial keys number the users in insert order, so CHEFE is 1 with master on B0100 and
        // BALCAO is 2 without it. Three requests have a null liberado and are waiting; the fourth
        // is already answered.
        exec(conninfo(), "create table usuarios (idusuario serial primary key, nome varchar(15), senha varchar(255), ativo varchar(3));"
                         "create table acesso (usuarioid integer, programa varchar(5), acesso varchar(3), inclui varchar(3),"
                         " altera varchar(3), exclui varchar(3), master varchar(3));"
                         "create table liberacao_master (id_liberacao_master serial primary key, tipo varchar(20), chave varchar(20),"
                         " liberado varchar(3), msg varchar(250));"
                         "create table pedidos (num_pedido serial primary key, origem varchar(10), situacao varchar(20));"
                         "insert into usuarios (nome, ativo) values ('CHEFE','SIM'), ('BALCAO','SIM');"
                         "insert into acesso values (1,'B0100','SIM','SIM','SIM','SIM','SIM'), (2,'B0100','SIM','SIM','SIM','SIM','NAO');"
                         "insert into liberacao_master (tipo, chave, msg) values ('PEDIDO','10','a'),('PEDIDO','11','b'),('PEDIDO','12','c');"
                         "insert into liberacao_master (tipo, chave, liberado, msg) values ('PEDIDO','9','SIM','d');");
        writeConf(dir.path(), goodConf());
    }
    // Puts a user's row into qryLogin, where the timer finds out who is logged in. Calling it
    // again switches the user.
    void login(DataModules& dm, int id)
    {
        auto& q = dm.dmgeral->qryLogin;
        q.close();
        q.setSql(QStringLiteral("select * from usuarios where idusuario= :id"));
        q.setParam(QStringLiteral("id"), id);
        q.open();
    }
    // Calls the timer handler directly, so no time has to pass. Earlier entries are cleared first,
    // and only those equal to body are counted.
    int ticks(DataModules& dm, int n, const QString& body)
    {
        rec.shown.clear();
        for (int i = 0; i < n; ++i)
            dm.dmgeral->tmr1Timer();
        return int(rec.shown.count(body));
    }
};

TEST_F(TimerTest, ReleaseNoticeOnlyForMasterOfB0100EveryFifthTick)
{
    DataModules dm(rec.hooks(), dir.path());
    const QString notice = QStringLiteral("notify:Liberação master aguardando");
    // User 2 lacks master. Twenty ticks pass several multiples of five while requests are waiting,
    // so the silence is due to his rights.
    login(dm, 2);
    EXPECT_EQ(ticks(dm, 20, notice), 0);

    login(dm, 1);
    // The twenty ticks have moved the counter, so it is put back to 1 to make the sums below hold.
    dm.dmgeral->setContador(1);
    rec.shown.clear();
    // tick is the value the counter has after the call. The whole-number division gives 0 notices
    // for 2 to 4, 1 for 5 to 9 and 2 for 10 and 11.
    for (int tick = 2; tick <= 11; ++tick) {
        dm.dmgeral->tmr1Timer();
        SCOPED_TRACE(tick);
        EXPECT_EQ(rec.shown.count(notice), tick / 5); // the 4th tick brings the counter to 5
    }
    EXPECT_TRUE(dm.dmgeral->tmr1.isActive());

    // Answered requests never raise the notice.
    exec(conninfo(), "update liberacao_master set liberado='NAO'");
    // The counter goes from 11 to 21 here and passes 15 and 20, where a waiting request would have
    // raised the notice.
    EXPECT_EQ(ticks(dm, 10, notice), 0);
}

TEST_F(TimerTest, WebOrderPollAtSixtyResetsTheCounterAndFallsBackToAMessage)
{
    exec(conninfo(), "insert into pedidos (origem, situacao) values ('SITE','NAO ATENDIDO')");
    DataModules dm(rec.hooks(), dir.path());
    login(dm, 1);
    // Every notice now reports failure, so each must be followed by a message with the same text.
    rec.notifyWorks = false;
    // The next tick brings the counter to 60, which is also a multiple of five, so the release
    // notice and the web order poll fall on the same tick.
    dm.dmgeral->setContador(59);
    rec.shown.clear();
    dm.dmgeral->tmr1Timer();
    EXPECT_EQ(rec.shown, (QStringList{QStringLiteral("notify:Liberação master aguardando"),
                                      QStringLiteral("msg:Liberação master aguardando"),
                                      QStringLiteral("notify:Pedido do site em aberto"),
                                      QStringLiteral("msg:Pedido do site em aberto")}));
    // The counter is back at 0 after the sixtieth step, so the following tick counts 1 and not 61.
    EXPECT_EQ(dm.dmgeral->contador(), 0);
    dm.dmgeral->tmr1Timer();
    EXPECT_EQ(dm.dmgeral->contador(), 1);
}

TEST_F(StartupTest, LostConnectionWritesTheLogWaitsAndWorkGoesOn)
{
    writeConf(dir.path(), goodConf());
    const QString old = QDir::currentPath();
    // The handler writes log.txt to the current folder, so the test moves into its temporary one
    // and goes back afterwards.
    QDir::setCurrent(dir.path());
    {
        // The inner block destroys the modules before the current folder is changed back.
        DataModules dm(rec.hooks(), dir.path());
        auto& c = dm.dmgeral->UniConnection1;
        for (int loss = 1; loss <= 2; ++loss) {
            SCOPED_TRACE(loss);
            // Ends the server process behind the connection from outside. The process number is
            // read anew in each round, because a reconnected session has another one.
            PgTestServer::instance().execAdmin(
                QStringLiteral("select pg_terminate_backend(%1)").arg(c.backendPid()));
            // This statement meets the dead connection. The caller must still get the server's 42,
            // with no exception and no second call.
            EXPECT_EQ(c.selectValue(QStringLiteral("select 41 + 1")).toInt(), 42);
        }
        // The sum over both losses, taken from the hook and not really waited.
        EXPECT_EQ(rec.waitedMs, 10000);
    }
    QDir::setCurrent(old);
    QFile log(dir.filePath(QStringLiteral("log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Two losses, yet exactly one line is expected: the file does not grow by a line per loss.
    EXPECT_EQ(QString::fromUtf8(log.readAll()), QStringLiteral("09-03-26 14:05 - conexao com o servidor perdida\n"));
}

TEST_F(StartupTest, DateTextHandlers)
{
    exec(conninfo(), "create table clientes (id_cliente serial primary key, nome varchar(60), data_nascimento date);"
                     "insert into clientes (nome, data_nascimento) values ('ANA', '1990-05-17');"
                     "create table clientes_contatos (id serial primary key, data_nascimento timestamp);"
                     "insert into clientes_contatos (data_nascimento) values (null);");
    writeConf(dir.path(), goodConf());
    DataModules dm(rec.hooks(), dir.path());
    auto& q = dm.dmgeral->qryClientes;
    q.open();
    q.edit();
    // The column was created in lower case; the field is found whatever the case of the name.
    auto& birth = q.fieldByName(QStringLiteral("DATA_NASCIMENTO"));
    // An empty date mask is let through without a message for a client, and the stored date stays.
    birth.setText(QStringLiteral("  /  /    "));
    EXPECT_EQ(birth.asDate(), QDate(1990, 5, 17));
    // February has no 31st. The handler shows its message and throws Aborted, and the dataset
    // stays in edit mode so the entry can be corrected.
    EXPECT_THROW(birth.setText(QStringLiteral("31/02/2024")), kiv::platform::db::Aborted);
    EXPECT_EQ(rec.shown, QStringList{QStringLiteral("msg:O campo Dt.Nascimento: \"31/02/2024\" não é uma data (dia/mês/ano).")});
    EXPECT_TRUE(q.isEditing());
    // Read as day/month/year, this is 1 February 2003 and not 2 January.
    birth.setText(QStringLiteral("01/02/2003"));
    q.post();
    EXPECT_EQ(birth.asDate(), QDate(2003, 2, 1));

    auto& contatos = dm.dmgeral->qryClientes_Contatos;
    contatos.setSql(QStringLiteral("select * from clientes_contatos"));
    contatos.open();
    contatos.edit();
    rec.shown.clear();
    // For a contact the same empty mask is refused with an alert and Aborted, unlike for a client
    // above.
    EXPECT_THROW(contatos.fieldByName(QStringLiteral("data_nascimento")).setText(QStringLiteral("  /  /    ")),
                 kiv::platform::db::Aborted);
    EXPECT_EQ(rec.shown, QStringList{QStringLiteral("alerta:Atenção|Data inválida.")});
}

TEST_F(StartupTest, ManifestRowsShowDriverAndPlate)
{
    // The second manifest names vehicle 7 and driver 9, which do not exist; the table has no
    // foreign keys, so the row can be inserted.
    exec(conninfo(), "create table mdfe_condutores (id_mdfe_condutor serial primary key, nome varchar(80));"
                     "create table mdfe_veiculos (id_mdfe_veiculo serial primary key, placa varchar(7));"
                     "create table mdfe (id_mdfe serial primary key, id_mdfe_veiculo integer, id_mdfe_condutor integer);"
                     "insert into mdfe_condutores (nome) values ('JOSE DA SILVA');"
                     "insert into mdfe_veiculos (placa) values ('ABC1D23');"
                     "insert into mdfe (id_mdfe_veiculo, id_mdfe_condutor) values (1, 1), (7, 9);");
    writeConf(dir.path(), goodConf());
    DataModules dm(rec.hooks(), dir.path());
    auto& q = dm.dmgeral->qryMdfe;
    // The order is fixed because the test goes by position: the row with a driver first, the one
    // without second.
    q.setSql(QStringLiteral("select * from mdfe order by id_mdfe"));
    q.open();
    // mdfe itself holds only the two ids, so condutor and placa are fields the module fills by
    // looking those ids up.
    EXPECT_EQ(q.fieldByName(QStringLiteral("condutor")).asString(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("placa")).asString(), QStringLiteral("ABC1D23"));
    q.next(); // a driver or vehicle that is gone reads as empty
    // The name and plate of the first row must not linger when the lookup for the second finds
    // nothing.
    EXPECT_EQ(q.fieldByName(QStringLiteral("condutor")).asString(), QString());
    EXPECT_EQ(q.fieldByName(QStringLiteral("placa")).asString(), QString());
}
