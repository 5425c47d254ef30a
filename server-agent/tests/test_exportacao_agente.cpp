// The agent's scheduled exports over the FTP test server: due once a day from the job's hour, stamped only
// once the file was sent, named with two-digit fields, values that would break the line quoted, a query
// without rows sends nothing, and a validation that returns rows stops the run.
#include "platform/db/Connection.h"
#include "platform/net/FtpClient.h"
#include "platform/testing/FtpTestServer.h"
#include "platform/testing/PgTestServer.h"
#include "server-agent/ExportacaoFtp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::server_agent;
using kiv::platform::db::Params;

namespace {
// Each test gets its own FTP server, database table, temporary folder and clock. The clock and the
// messages reach exporta_ftp through hooks, so a test moves time by changing agora and reads what
// was reported from mensagens.
class ExportaAgente : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here leaves SetUp at once, and the test body does not run, so nothing below may
        // be needed for the skip itself.
        if (!servidor.start())
            GTEST_SKIP() << servidor.why().toStdString();
        auto& pg = kiv::testing::PgTestServer::instance();
        conexao.setServer(pg.host());
        conexao.setPort(pg.port());
        conexao.setUsername(pg.user());
        conexao.setDatabase(pg.createDatabase(QStringLiteral("agente_ftp")));
        conexao.connect();
        // The envio_ columns describe a send that is still unsettled: the tests below expect
        // envio_nome to hold the file name while the reply is missing and to be null again once
        // the send is confirmed. The serial key numbers jobs 1, 2 in the order they are added,
        // which one test relies on.
        conexao.execSql(QStringLiteral(
            "create table atualizacao_ftp (id_atualizacao_ftp serial primary key, hora time, comando text, arquivo varchar(80),"
            " servidor varchar(80), porta varchar(6), usuario varchar(80), senha varchar(255), passive boolean,"
            " data_ult_atualizacao date, hora_ult_atualizacao time, preview varchar(3), comando_validacao text, ativo varchar(3),"
            " envio_arquivo varchar(120), envio_nome varchar(120), envio_tamanho bigint, envio_data date, envio_hora time)"));
        conexao.execSql(QStringLiteral("create table vendas (a varchar(20), b varchar(20))"));
        // The rows cover the awkward values: a null, a comma inside a field and double quotes
        // inside a field.
        conexao.execSql(QStringLiteral("insert into vendas values ('1', null), ('x,y', 'diz \"oi\"')"));
        // The lambda reads the member at call time, so a later change of agora is seen without
        // setting the hook again.
        hooks.agora = [this] { return agora; };
        hooks.mensagem = [this](const QString& m) { mensagens << m; };
    }
    // Adds one job aimed at the test server. The defaults make it due: 08:00 is before the clock's
    // 10:05, there is no validation query, and a null ultima is bound as a null of date type,
    // meaning never stamped.
    void trabalho(const char* comando, const char* validacao = "", const char* hora = "08:00", const char* ultima = nullptr)
    {
        conexao.execSql(QStringLiteral("insert into atualizacao_ftp (hora, comando, arquivo, servidor, porta, usuario, senha, passive,"
                                       " data_ult_atualizacao, preview, comando_validacao, ativo)"
                                       " values (:h, :c, 'vendas', 'ftp://127.0.0.1', :p, :u, :s, true, :d, 'NAO', :v, 'SIM')"),
                        Params{{QStringLiteral("h"), QString::fromLatin1(hora)},
                               {QStringLiteral("c"), QString::fromUtf8(comando)},
                               {QStringLiteral("p"), QString::number(servidor.port())},
                               {QStringLiteral("u"), servidor.user()},
                               {QStringLiteral("s"), servidor.password()},
                               {QStringLiteral("d"), ultima ? QVariant(QString::fromLatin1(ultima)) : QVariant(QMetaType::fromType<QDate>())},
                               {QStringLiteral("v"), QString::fromUtf8(validacao)}});
    }
    // Reads the server's root folder on disk, not over FTP, so the check does not depend on the
    // client under test. Names are sorted, which keeps list comparisons stable.
    QStringList noServidor() const { return QDir(servidor.root()).entryList(QDir::Files, QDir::Name); }
    // Gives the stamp as text, with "-" for null. With several jobs it shows a single value, the
    // smallest in text order.
    QString carimbo() { return conexao.selectValue(QStringLiteral("select coalesce(data_ult_atualizacao::text, '-') from atualizacao_ftp order by 1 limit 1")).toString(); }

    kiv::testing::FtpTestServer servidor;
    kiv::platform::db::Connection conexao;
    kiv::platform::net::FtpClient ftp;
    kiv::shell::AtualizacaoFtpHooks hooks;
    QTemporaryDir pasta;
    // Day, month and minute are single digits on purpose: 3 January 10:05 must become 030120251005
    // in a file name, which fails if a field loses its leading zero.
    QDateTime agora{QDate(2025, 1, 3), QTime(10, 5)};
    QStringList mensagens;
};
} // namespace

TEST_F(ExportaAgente, ADueJobIsSentOnceADayAndStampedAfterItWasSent)
{
    // The hour 10:30 lies after the starting clock of 10:05, so the first run must find nothing
    // due, and 10:35 makes it due.
    trabalho("select a, b from vendas order by a", "", "10:30");
    EXPECT_EQ(exporta_ftp(conexao, ftp, hooks, pasta.path()).enviados, 0) << "before its hour";
    agora.setTime(QTime(10, 35));
    EXPECT_EQ(exporta_ftp(conexao, ftp, hooks, pasta.path()).enviados, 1) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(noServidor(), QStringList{QStringLiteral("vendas_030120251035.txt")});
    QFile f(QDir(servidor.root()).filePath(QStringLiteral("vendas_030120251035.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Every field is followed by a comma and every row by a semicolon and CRLF. The null gives an
    // empty field, so row one is "1,,;", and only values that need it are quoted, with inner
    // quotes doubled.
    EXPECT_EQ(f.readAll(), QByteArray("1,,;\r\n\"x,y\",\"diz \"\"oi\"\"\",;\r\n"));
    EXPECT_EQ(carimbo(), QStringLiteral("2025-01-03"));
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty()) << "the local file goes once sent";
    // The hour has passed here too, so only the stamp of the same date can hold the job back.
    agora.setTime(QTime(11, 35));
    EXPECT_EQ(exporta_ftp(conexao, ftp, hooks, pasta.path()).enviados, 0) << "once a day";
}

TEST_F(ExportaAgente, AFailedSendIsTriedAgainAndAnEmptyResultSendsNothing)
{
    // Job 1 yields no rows and job 2 yields two, so one run meets both the empty result and the
    // failing send.
    trabalho("select a from vendas where false");
    trabalho("select a from vendas");
    // A port that is no number makes the send of job 2 fail while job 1 is left as it was.
    conexao.execSql(QStringLiteral("update atualizacao_ftp set porta = 'xx' where id_atualizacao_ftp = 2"));
    const ResumoExportacao r = exporta_ftp(conexao, ftp, hooks, pasta.path());
    EXPECT_TRUE(r.parou);
    EXPECT_TRUE(noServidor().isEmpty());
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).size() == 1) << "no file for the empty result; the unsent one stays";
    // One null stamp means job 1 was stamped although nothing was sent, so an empty result is not
    // queried again that day.
    EXPECT_EQ(conexao.selectValue(QStringLiteral("select count(*) from atualizacao_ftp where data_ult_atualizacao is null")).toInt(), 1)
        << "the empty one is done for the day, the unsent one is not";
    conexao.execSql(QStringLiteral("update atualizacao_ftp set porta = :p where id_atualizacao_ftp = 2"),
                    Params{{QStringLiteral("p"), QString::number(servidor.port())}});
    // At 11:05 on the same day only job 2 is still unstamped, hence exactly one send once its port
    // is right.
    agora = agora.addSecs(3600);
    EXPECT_EQ(exporta_ftp(conexao, ftp, hooks, pasta.path()).enviados, 1);
}

TEST_F(ExportaAgente, AValidationThatReturnsRowsStopsTheRun)
{
    // The row with a null b makes this validation return a row. The second job has no validation
    // of its own, so it shows whether the stop reaches later jobs.
    trabalho("select a from vendas", "select 1 from vendas where b is null");
    trabalho("select b from vendas");
    const ResumoExportacao r = exporta_ftp(conexao, ftp, hooks, pasta.path());
    EXPECT_TRUE(r.parou);
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Erro na validação")});
    EXPECT_TRUE(noServidor().isEmpty()) << "the jobs after it wait too";
    EXPECT_EQ(carimbo(), QStringLiteral("-"));
}

// Each case loses the reply to an upload, changes what the server holds, and runs again. All three
// must end alike: one whole file under the first name, one stamp and no leftovers.
TEST_F(ExportaAgente, ASendWhoseReplyWasLostIsLookedUpAndNeverSentTwice)
{
    struct Caso {
        const char* nome;
        std::function<void()> entre;   // what happens between the lost reply and the next cycle
        QStringList noServidor;
    } casos[] = {
        {"the server kept it whole: stamped, not sent again", [] {}, {QStringLiteral("vendas_030120251005.txt")}},
        {"the server lost it: the kept file goes again under the same name",
         [this] { QFile::remove(QDir(servidor.root()).filePath(QStringLiteral("vendas_030120251005.txt"))); },
         {QStringLiteral("vendas_030120251005.txt")}},
        {"the server holds part of it: sent again whole under the same name",
         [this] {
             // WriteOnly truncates the file, so the server is left with 2 of the 28 bytes. The
             // name still matches, and only size or content can tell that the file is incomplete.
             QFile f(QDir(servidor.root()).filePath(QStringLiteral("vendas_030120251005.txt")));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("1,");
         },
         {QStringLiteral("vendas_030120251005.txt")}},
    };
    const QByteArray inteiro("1,,;\r\n\"x,y\",\"diz \"\"oi\"\"\",;\r\n");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one fixture, so the job, the server's files and the clock are put back
        // before each one. The clock matters because the previous case moved it on by two hours.
        conexao.execSql(QStringLiteral("delete from atualizacao_ftp"));
        for (const QString& n : noServidor())
            QFile::remove(QDir(servidor.root()).filePath(n));
        agora = QDateTime(QDate(2025, 1, 3), QTime(10, 5));
        trabalho("select a, b from vendas order by a");
        // Must be armed before the run, since it acts on the next upload.
        servidor.dropNextUploadReply();
        mensagens.clear();
        const ResumoExportacao r = exporta_ftp(conexao, ftp, hooks, pasta.path());
        EXPECT_TRUE(r.parou);
        EXPECT_EQ(carimbo(), QStringLiteral("-")) << "no reply, no stamp";
        // The name is stored even though the run stopped, which is what lets the next run look for
        // that same file.
        EXPECT_EQ(conexao.selectValue(QStringLiteral("select envio_nome from atualizacao_ftp")).toString(),
                  QStringLiteral("vendas_030120251005.txt"));
        c.entre();
        // The clock now reads 11:05, so a newly made name would end in 1105. Finding only the 1005
        // name proves the stored one was used again.
        agora = agora.addSecs(3600);
        const ResumoExportacao r2 = exporta_ftp(conexao, ftp, hooks, pasta.path());
        EXPECT_FALSE(r2.parou) << mensagens.join(u'\n').toStdString();
        // The count is 1 in the first case as well, where the file is merely found on the server:
        // a confirmed send counts as sent.
        EXPECT_EQ(r2.enviados, 1);
        EXPECT_EQ(noServidor(), c.noServidor);
        QFile f(QDir(servidor.root()).filePath(QStringLiteral("vendas_030120251005.txt")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), inteiro);
        EXPECT_EQ(carimbo(), QStringLiteral("2025-01-03"));
        // Once confirmed, the stored name is cleared together with the stamp, so the next day
        // starts a new send.
        EXPECT_EQ(conexao.selectValue(QStringLiteral("select coalesce(envio_nome, '-') from atualizacao_ftp")).toString(),
                  QStringLiteral("-"));
        EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
        agora = agora.addSecs(3600);
        EXPECT_EQ(exporta_ftp(conexao, ftp, hooks, pasta.path()).enviados, 0) << "done for the day";
    }
}

// When the lookup itself fails, the outcome of the first send stays unknown. The run must stop
// without sending, stamping or forgetting the stored name.
TEST_F(ExportaAgente, AKeptSendTheServerCannotBeAskedAboutSendsNothing)
{
    trabalho("select a from vendas");
    servidor.dropNextUploadReply();
    EXPECT_TRUE(exporta_ftp(conexao, ftp, hooks, pasta.path()).parou);
    // Taken after the lost reply and compared after the second run, so it holds whatever the first
    // upload left there.
    const QStringList antes = noServidor();
    conexao.execSql(QStringLiteral("update atualizacao_ftp set porta = 'xx'"));
    agora = agora.addSecs(3600);
    EXPECT_TRUE(exporta_ftp(conexao, ftp, hooks, pasta.path()).parou);
    EXPECT_EQ(noServidor(), antes);
    EXPECT_EQ(carimbo(), QStringLiteral("-"));
    EXPECT_FALSE(conexao.selectValue(QStringLiteral("select envio_nome from atualizacao_ftp")).isNull()) << "still kept";
}
