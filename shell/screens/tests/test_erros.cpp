// The general error handler: its rule table, the audit row and the central error row.
#include "platform/db/DbError.h"
#include "platform/db/MySqlQuery.h"
#include "platform/db/SaveMark.h"
#include "platform/decimal/Decimal.h"
#include "platform/net/HttpError.h"
#include "platform/net/SmtpClient.h"
#include "platform/testing/MariaDbTestServer.h"
#include "platform/testing/PgTestServer.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/screens/TratadorErros.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>

using namespace kiv::shell;
namespace db = kiv::platform::db;
namespace net = kiv::platform::net;
using kiv::platform::ui::testing::DialogKind;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Checks how an exception becomes a message for the user and a record for support. The first test
// feeds a table of exceptions to classificaErro alone; the others pass exceptions to a
// TratadorErros and look at the dialog, the logs table and, where a MariaDB server is available,
// the central log_kiv table. The handler's clock and its form and control context are replaced by
// fixed values, so the rows written can be compared exactly. The texts below are shared by several
// rules.
const char* const kValor = "Valor inválido para esse campo";
const char* const kGravar =
    "Erro ao gravar os dados, tente fechar o sistema e tente refazer a operação ou contate o suporte";
const char* const kBanco = "Erro no banco de dados, contate o suporte";
const char* const kRede = "Falha ao conectar com servidor, verifique a conexão de rede";
const char* const kInesperado =
    "Ocorreu um erro inesperado no sistema, tente fechar e abrir novamente ou contate o suporte";

// Several cases would fit more than one rule, and they pin the order. "key violation on
// connection" must give the saving text, so the key rule comes before the connection rule. An HTTP
// failure is named after the service found in its address, but one of kind HttpStatus means that
// the server did answer, so it is not a network failure. Matching is case-sensitive: "Connection
// refused" falls through to the unexpected-error text.
TEST(ClassificaErro, FirstMatchingRuleWins)
{
    // The exception is thrown by a function rather than stored, so that it keeps its own type; a
    // copy held as std::exception would lose what the type-based rules look at.
    struct Caso {
        const char* nome;
        std::function<void()> lanca;
        const char* texto;   // nullptr: dropped
    };
    const Caso casos[] = {
        {"conversao", [] { throw db::ConversionError(QStringLiteral("'abc' is not a valid integer value")); }, kValor},
        {"could not convert", [] { throw std::runtime_error("Could not convert variant"); }, kValor},
        {"chave duplicada",
         [] { throw db::DbError(QStringLiteral("duplicate key value violates unique constraint \"x\""), "23505"); },
         kGravar},
        {"chave e conexao", [] { throw std::runtime_error("key violation on connection"); }, kGravar},
        {"transacao perdida", [] { throw db::TransactionLostError(QStringLiteral("server closed the connection")); }, kGravar},
        {"transacao perdida, o texto da biblioteca guardado",
         [] {
             // The wording here is Portuguese and the library's text sits in the diagnostics, yet
             // the result must equal that of the case above: the type decides, not the text.
             throw db::TransactionLostError(QStringLiteral("A conexão com o servidor foi perdida e a transação foi desfeita."),
                                            db::ServerDiagnostics{{}, {}, {}, {}, {}, {}, QStringLiteral("server closed")});
         },
         kGravar},
        // The answer to COMMIT lost: the save may stand, so the text is the save's own and never "refazer".
        {"confirmacao perdida",
         [] {
             // This message contains "conexão" and tells the user to check before repeating the
             // operation; it must come through unchanged, as the general saving text would invite
             // a second save.
             throw db::CommitLostError(QStringLiteral("A conexão com o servidor foi perdida durante a confirmação da transação;"
                                                      " verifique se os dados foram gravados antes de refazer a operação."));
         },
         "A conexão com o servidor foi perdida durante a confirmação da transação; verifique se os dados foram gravados"
         " antes de refazer a operação."},
        {"confirmacao perdida sem resposta do servidor",
         [] { throw db::SaveUnsettledError(QStringLiteral("Grave novamente quando a conexão voltar.")); },
         "Grave novamente quando a conexão voltar."},
        {"erro do servidor traduzido",
         [] {
             // With server diagnostics attached, the message is a translated one and is shown as
             // it stands, even though the type is ConnectionError and the SQLSTATE is 23505. The
             // same code without diagnostics gave the general saving text above.
             throw db::ConnectionError(QStringLiteral("Esse título já existe!"),
                                       db::ServerDiagnostics{QStringLiteral("23505"), {}, {}, QStringLiteral("x"), {}, {},
                                                             QStringLiteral("duplicate key value")});
         },
         "Esse título já existe!"},
        {"dataset fechado",
         [] { throw db::DatasetError(QStringLiteral("Cannot perform this operation on a closed dataset")); }, kGravar},
        {"fora de edicao", [] { throw db::DatasetError(QStringLiteral("Dataset not in edit or insert mode")); }, kGravar},
        {"foco", [] { throw std::runtime_error("Cannot focus a disabled or invisible window"); }, nullptr},
        {"obrigatorio", [] { throw db::DatasetError(QStringLiteral("Field 'Nome' must have a value")); },
         "Campo obrigatório"},
        {"not null do servidor",
         [] { throw db::DbError(QStringLiteral("null value in column \"x\""), "23502"); }, "Campo obrigatório"},
        {"campo inexistente", [] { throw db::DatasetError(QStringLiteral("Field 'xpto' not found")); }, kBanco},
        {"obrigatorio da plataforma", [] { throw db::DatasetError(QStringLiteral("O campo Nome é obrigatório.")); },
         "Campo obrigatório"},
        {"campo inexistente da plataforma", [] { throw db::DatasetError(QStringLiteral("Campo 'xpto' não encontrado")); },
         kBanco},
        {"tabela inexistente",
         [] { throw db::DbError(QStringLiteral("relation \"xpto\" does not exist"), "42P01"); }, kBanco},
        {"smtp", [] { throw net::SmtpError("Login denied"); }, "Erro ao enviar email"},
        {"arquivo", [] { throw std::runtime_error("Cannot open file \"a.fr3\""); }, "Arquivo inválido"},
        {"socket nfse", [] { throw std::runtime_error("socket error talking to nfse"); },
         "Falha ao conectar com servidor da NFSe"},
        {"timeout nfe", [] { throw std::runtime_error("timeout on nfe service"); },
         "Falha ao conectar com servidor da NFe"},
        {"http nfse",
         [] { throw net::HttpError(net::HttpErrorKind::TimedOut, QStringLiteral("Timeout was reached"),
                                   QStringLiteral("https://nfse.prefeitura.example/ws")); },
         "Falha ao conectar com servidor da NFSe"},
        {"http nfe",
         [] { throw net::HttpError(net::HttpErrorKind::ConnectionRefused, QStringLiteral("Couldn't connect"),
                                   QStringLiteral("https://nfe.sefaz.example/ws")); },
         "Falha ao conectar com servidor da NFe"},
        {"http status nao e rede",
         [] { throw net::HttpError(net::HttpErrorKind::HttpStatus, QStringLiteral("HTTP 500"),
                                   QStringLiteral("https://nfe.sefaz.example/ws"), 0, 0, 500); },
         kInesperado},
        {"conexao perdida", [] { throw db::ConnectionLostError(QStringLiteral("no answer")); }, kRede},
        {"palavra conexao", [] { throw std::runtime_error("lost connection to localhost"); }, kRede},
        {"maiuscula nao casa", [] { throw std::runtime_error("Connection refused"); }, kInesperado},
        {"qualquer outro", [] { throw std::logic_error("boom"); }, kInesperado},
    };
    for (const Caso& c : casos) {
        // Names the case in a failure report, since the assertions below are shared by the whole
        // table.
        SCOPED_TRACE(c.nome);
        try {
            c.lanca();
            // FAIL returns from the test, so a case that throws nothing also ends the run of the
            // table.
            FAIL() << "no exception";
        } catch (const std::exception& e) {
            // The catch is by reference to std::exception, so classificaErro still sees the real
            // type behind it.
            const auto texto = classificaErro(e);
            // An empty result means that the error is not shown at all. For the other cases the
            // "<dropped>" placeholder makes an unexpected empty result readable in the failure
            // message.
            if (!c.texto)
                EXPECT_FALSE(texto.has_value());
            else
                EXPECT_EQ(texto.value_or(QStringLiteral("<dropped>")), QString::fromUtf8(c.texto));
        }
    }
}

// Gives each test its own database with one company row, and a dialog recorder. Handlers come from
// tratador() and work on the fixture's data modules and recorder, so they must not outlive it; the
// tests keep them as locals.
class TratadorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = std::make_unique<kiv::shell::testing::BancoTeste>(QStringLiteral("erros"));
        // The CNPJ and trade name of this row are what the central error row is expected to carry.
        banco->sql("insert into empresa (cnpj, fantasia) values ('12345678000199', 'LOJA DO ZE')");
    }
    // Builds a handler with a fixed form and control name in place of the real focus. Default
    // settings name no central server, so the handler then works with the local database alone.
    // The caller owns the result and may replace its clock.
    std::unique_ptr<TratadorErros> tratador(CentralSettings central = {})
    {
        auto t = std::make_unique<TratadorErros>(*banco->dm->DMSeparado, *banco->dm->dmgeral, dialogs, central);
        t->contexto = [] { return ContextoErro{QStringLiteral("frmCad_Clientes"), QStringLiteral("edtNome")}; };
        return t;
    }
    std::unique_ptr<kiv::shell::testing::BancoTeste> banco;
    FakeDialogService dialogs;
};

TEST_F(TratadorTest, AuditRowAndWindowWithoutCentralDatabase)
{
    auto t = tratador();
    // The handler is called directly, with no sender, as the application would call it for an
    // uncaught exception.
    t->ApplicationEvents1Exception(nullptr, db::DatasetError(QStringLiteral("Field 'Nome' must have a value")));
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.last().kind, DialogKind::Error);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Campo obrigatório"));
    EXPECT_TRUE(dialogs.last().details.contains(QStringLiteral("frmCad_Clientes")));
    EXPECT_EQ(banco->value("select count(*) from logs where tipo = 'ERRO'"), QStringLiteral("1"));
    // before the login: no user
    EXPECT_EQ(banco->value("select coalesce(usuario, '') from logs"), QString());
    // The audit row joins form, control and the original message, while the dialog shows the
    // translated text.
    EXPECT_EQ(banco->value("select descricao from logs"),
              QStringLiteral("frmCad_Clientes - edtNome - Field 'Nome' must have a value"));
    // Without central settings the second connection must not even be opened.
    EXPECT_FALSE(banco->dm->dmgeral->UniConnection2.isConnected());

    // A dropped error leaves no trace: both the number of dialogs and the number of audit rows
    // stay at one.
    t->ApplicationEvents1Exception(nullptr, std::runtime_error("Cannot focus a disabled window"));
    EXPECT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(banco->value("select count(*) from logs"), QStringLiteral("1"));
}

// The database stopped: every window and timer that reaches it fails, and the user reads it once; the failure's
// audit row waits for the database and is written, with the time of the failure, once it answers again.
TEST_F(TratadorTest, DatabaseStoppedOneAlertAndItsRowKeptUntilItIsBack)
{
    auto t = tratador();
    // A fixed time far from the real one shows later whether the row carries the moment of the
    // failure or that of the writing.
    const QDateTime falha(QDate(2026, 12, 31), QTime(10, 15, 0));
    t->agora = [&] { return falha; };
    auto& conn = banco->dm->dmgeral->UniConnection1;
    // The function passed in runs while the server is down; restart returns false if this process
    // may not stop the server, and the test is then skipped.
    const bool reiniciado = kiv::testing::PgTestServer::instance().restart([&] {
        // Two failures in a row stand for two independent callers; together they must give one
        // dialog and one waiting row, not two of each.
        for (const char* quem : {"a window", "a timer"}) {
            SCOPED_TRACE(quem);
            try {
                (void)conn.selectValue(QStringLiteral("select 1"));
                ADD_FAILURE() << "the database answered";
            } catch (const db::ConnectionError& e) {
                t->ApplicationEvents1Exception(nullptr, e);
            }
        }
        EXPECT_EQ(dialogs.calls().size(), 1);
        EXPECT_EQ(t->pendentes(), 1);
        // A retry against the stopped server must neither throw nor lose the row, nor store it
        // twice.
        t->gravaPendentes(); // still down: kept
        EXPECT_EQ(t->pendentes(), 1);
    });
    if (!reiniciado)
        GTEST_SKIP() << "the test server is not this process's own";
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.last().text, QString::fromUtf8(kRede));
    // The server is up again here, so the same call now writes the row and empties the queue.
    t->gravaPendentes();
    EXPECT_EQ(t->pendentes(), 0);
    // Count and time are read in one value: one row for two failures, stamped 10:15:00 as the
    // clock said when it failed.
    EXPECT_EQ(banco->value("select count(*) || '|' || min(data) || ' ' || min(hora) from logs where tipo = 'ERRO'"),
              QStringLiteral("1|2026-12-31 10:15:00"));
    EXPECT_TRUE(banco->value("select descricao from logs").startsWith(QStringLiteral("frmCad_Clientes - edtNome - ")));

    // Back up, the next failure is said again.
    t->ApplicationEvents1Exception(nullptr, db::ConnectionLostError(QStringLiteral("no answer")));
    // The silence lasts for one outage; after a successful write, a new connection failure opens a
    // dialog again.
    EXPECT_EQ(dialogs.calls().size(), 2);
}

// What the database layer translated reaches the user as it stands; the server's text only the audit row.
TEST_F(TratadorTest, DatabaseAndOverflowErrorsInPortuguese)
{
    auto t = tratador();
    // numeric(15,2) leaves 15 - 2 = 13 digits before the decimal point, and the value inserted
    // below has 14. The other column takes two characters and is given three.
    banco->sql("create table valores_teste (valor numeric(15,2), sigla varchar(2))");
    struct Caso {
        const char* nome;
        const char* sql;
        const char* texto;
    } casos[] = {
        {"numeric field overflow", "insert into valores_teste (valor) values (99999999999999)",
         "O valor informado é grande demais: o campo aceita até 13 dígitos antes da vírgula."},
        {"value too long", "insert into valores_teste (sigla) values ('ABC')",
         "O texto informado passa do tamanho do campo (até 2 caracteres)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The recorder is emptied for each case so that the count of one below refers to this
        // error alone.
        dialogs.clear();
        try {
            banco->dm->dmgeral->UniConnection1.execSql(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "accepted";
        } catch (const db::DbError& e) {
            t->ApplicationEvents1Exception(nullptr, e);
            ASSERT_EQ(dialogs.calls().size(), 1);
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.texto));
            EXPECT_TRUE(dialogs.last().details.contains(QString::fromUtf8(c.texto)));
            // The dialog's details may be read by the user too, so the server's own wording must
            // stay out of them; the next check finds it in the audit row.
            EXPECT_FALSE(dialogs.last().details.contains(e.primaryMessage()));
            EXPECT_TRUE(banco->value("select string_agg(descricao, '|') from logs").contains(e.primaryMessage()));
        }
    }
    dialogs.clear();
    // The parsed number has 28 nines, the largest that fits; times ten it needs 29 digits and the
    // multiplication throws.
    try {
        (void)(kiv::platform::Decimal::parse(QStringLiteral("9999999999999999999999999999")) * 10);
    } catch (const std::exception& e) {
        t->ApplicationEvents1Exception(nullptr, e);
    }
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Valor grande demais: o número passa de 28 dígitos e não pode ser calculado."));
}

TEST_F(TratadorTest, CentralRowWhenConfiguredAndWindowWhenUnreachable)
{
    auto& maria = kiv::testing::MariaDbTestServer::instance();
    // The test needs a running MariaDB server and is skipped, with the reason, where there is
    // none.
    if (!maria.available())
        GTEST_SKIP() << maria.why().toStdString();
    const QString centralDb = maria.createDatabase(QStringLiteral("central"));
    // Creates the central table by hand, with the columns that the checks below read; its
    // automatic key later serves to find the newest row.
    maria.execAdmin(QStringLiteral("create table %1.log_kiv (id_log_kiv int auto_increment primary key, "
                                   "cnpj varchar(17), empresa varchar(120), data datetime, erro longtext)")
                        .arg(centralDb));
    CentralSettings central;
    central.servidor = maria.host();
    central.porta = maria.port();
    central.usuario = maria.user();
    central.banco = centralDb;
    central.certificadoCa = maria.caFile();
    auto t = tratador(central);
    t->agora = [] { return QDateTime(QDate(2026, 12, 21), QTime(10, 0)); };
    t->ApplicationEvents1Exception(nullptr, db::ConnectionLostError(QStringLiteral("no answer")));
    EXPECT_EQ(dialogs.last().text, QString::fromUtf8(kRede));

    // Reads through UniConnection2, the connection meant for the central database, so the query
    // sees the same server as the handler.
    db::MySqlQuery q(banco->dm->dmgeral->UniConnection2, QStringLiteral("select * from log_kiv"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("cnpj")).asString(), QStringLiteral("12345678000199"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("empresa")).asString(), QStringLiteral("LOJA DO ZE"));
    // The central text separates its parts with a dash and a line break. Nothing stands before the
    // first separator here; form, control and message follow.
    EXPECT_EQ(q.fieldByName(QStringLiteral("erro")).asString(),
              QStringLiteral(" - \r\nfrmCad_Clientes - \r\nedtNome - \r\nno answer"));

    // A server error leaves the shop as its SQLSTATE and primary message: the DETAIL quotes the row.
    banco->sql("create table pessoa_teste (cpf varchar(11) unique); insert into pessoa_teste values ('98765432100')");
    try {
        banco->dm->dmgeral->UniConnection1.execSql(QStringLiteral("insert into pessoa_teste values ('98765432100')"));
        ADD_FAILURE() << "duplicate accepted";
    } catch (const db::DbError& e) {
        // Makes sure that the server's message really holds the value; otherwise the checks that
        // it is absent elsewhere would pass without proving anything.
        ASSERT_TRUE(e.serverMessage().contains(QStringLiteral("98765432100")));  // the local row may keep it
        t->ApplicationEvents1Exception(nullptr, e);
        // the cashier reads the record, never the server's words or the row's values
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Esse registro já existe (pessoa_teste); nada foi gravado."));
        EXPECT_FALSE(dialogs.last().details.contains(QStringLiteral("98765432100")));
    }
    q.close();
    // The highest key is the row just written, as the table already holds the one for the lost
    // connection.
    q.setSql(QStringLiteral("select erro from log_kiv order by id_log_kiv desc limit 1"));
    q.open();
    // The constraint name comes from PostgreSQL's default pattern of table, column and "key", so
    // renaming the test table or column changes this text.
    EXPECT_EQ(q.fieldByName(QStringLiteral("erro")).asString(),
              QStringLiteral(" - \r\nfrmCad_Clientes - \r\nedtNome - \r\n23505 duplicate key value violates unique "
                             "constraint \"pessoa_teste_cpf_key\""));
    // The local audit row keeps the full server message, value included, in contrast to the
    // central one.
    EXPECT_TRUE(banco->value("select string_agg(descricao, '|') from logs").contains(QStringLiteral("98765432100")));

    // nobody listens there: the window and the audit row still happen
    banco->dm->dmgeral->UniConnection2.disconnect();
    // The old connection was closed just above, so this handler cannot reuse it and has to try the
    // address given here. The timeout of one second keeps the attempt short.
    central.servidor = QStringLiteral("127.0.0.1");
    central.porta = 1;
    central.timeoutSegundos = 1;
    // A second handler on the same database and recorder; the recorder is cleared so that its
    // single dialog can be counted.
    auto fora = tratador(central);
    dialogs.clear();
    fora->ApplicationEvents1Exception(nullptr, std::logic_error("boom"));
    EXPECT_EQ(dialogs.calls().size(), 1);
    // Three rows: the lost connection, the duplicate key and this last error, whose row was
    // written although the central server could not be reached.
    EXPECT_EQ(banco->value("select count(*) from logs"), QStringLiteral("3"));
}

} // namespace
