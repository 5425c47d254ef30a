// FTP export jobs against a local PostgreSQL and a real FTP server on 127.0.0.1.
#include "shell/AtualizacaoFtp.h"
#include "shell/DireitosServidor.h"
#include "shell/PapelPrograma.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/net/FtpClient.h"
#include "platform/testing/FtpTestServer.h"
#include "platform/testing/PgTestServer.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::shell;

namespace {

TEST(NomeArquivoFtp, DayMonthYearThenHourAndMinutesWithoutLeadingZeros)
{
    const struct {
        const char* nome;
        QDateTime quando;
        const char* esperado;
    } casos[] = {
        {"9:05", QDateTime(QDate(2026, 12, 20), QTime(9, 5)), "vendas_2012202695.txt"},
        {"01:15", QDateTime(QDate(2026, 1, 1), QTime(1, 15)), "vendas_01012026115.txt"},
        {"11:05", QDateTime(QDate(2026, 1, 1), QTime(11, 5)), "vendas_01012026115.txt"},
        {"midnight", QDateTime(QDate(2026, 3, 7), QTime(0, 0)), "vendas_0703202600.txt"},
        {"23:59", QDateTime(QDate(2026, 3, 7), QTime(23, 59)), "vendas_070320262359.txt"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(nomeArquivoFtp(QStringLiteral("vendas"), c.quando), QString::fromLatin1(c.esperado));
    }
}

TEST(NomeArquivoFtp, ScheduledRunsPadHourAndMinutesAndKeepOnlyTheNamePart)
{
    const struct {
        const char* prefixo;
        QDateTime quando;
        const char* esperado;
    } casos[] = {
        {"vendas", QDateTime(QDate(2026, 1, 1), QTime(1, 15)), "vendas_010120260115.txt"},
        {"vendas", QDateTime(QDate(2026, 1, 1), QTime(11, 5)), "vendas_010120261105.txt"},
        {"vendas", QDateTime(QDate(2026, 3, 7), QTime(0, 0)), "vendas_070320260000.txt"},
        {"../../etc/vendas", QDateTime(QDate(2026, 3, 7), QTime(9, 5)), "vendas_070320260905.txt"},
        {"C:\\saida\\vendas", QDateTime(QDate(2026, 3, 7), QTime(9, 5)), "vendas_070320260905.txt"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(nomeArquivoFtp(QString::fromLatin1(c.prefixo), c.quando, true), QString::fromLatin1(c.esperado));
    }
}

class Exportacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!servidor.start())
            GTEST_SKIP() << servidor.why().toStdString();
        auto& pg = kiv::testing::PgTestServer::instance();
        conexao.setServer(pg.host());
        conexao.setPort(pg.port());
        conexao.setUsername(pg.user());
        conexao.setDatabase(pg.createDatabase(QStringLiteral("ftp")));
        conexao.connect();
        conexao.execSql(QStringLiteral("create table vendas (a varchar(10), b varchar(10), valor numeric(15,2))"));
        conexao.execSql(QStringLiteral("insert into vendas values ('a', 'b', 1.50), ('ação', 'd', 2)"));
        trabalho.comando = QStringLiteral("select a, b from vendas order by b");
        trabalho.arquivo = QStringLiteral("vendas");
        trabalho.servidor = QStringLiteral("ftp://127.0.0.1");   // the test server speaks plain FTP only
        trabalho.porta = QString::number(servidor.port());
        trabalho.usuario = servidor.user();
        trabalho.senha = servidor.password();
        trabalho.passive = true;
        hooks.mensagem = [this](const QString& m) { mensagens.append(m); };
        hooks.ocupado = [this](bool on) { overlay.append(on); };
        hooks.legenda = [this](const QString& t) { legenda = t; };
        hooks.agora = [this] { return agora; };
    }

    ResultadoFtp executa()
    {
        AtualizacaoFtp job(conexao, ftp, hooks, pasta.path());
        const ResultadoFtp r = job.executa(trabalho);
        local = job.arquivoLocal();
        enviado = job.arquivoEnviado();
        return r;
    }

    QByteArray noServidor(const QString& nome) const
    {
        QFile f(servidor.root() + u'/' + nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    QStringList arquivosNoServidor() const { return QDir(servidor.root()).entryList(QDir::Files, QDir::Name); }
    bool localExiste(const QString& nome) const { return QFile::exists(pasta.filePath(nome)); }

    kiv::testing::FtpTestServer servidor;
    kiv::platform::db::Connection conexao;
    kiv::platform::net::FtpClient ftp;
    QTemporaryDir pasta;
    TrabalhoFtp trabalho;
    AtualizacaoFtpHooks hooks;
    QDateTime agora {QDate(2026, 12, 20), QTime(9, 5)};
    QStringList mensagens;
    QList<bool> overlay;
    QString legenda, local, enviado;
};

TEST_F(Exportacao, RowsGoToTheServerUnderTheDatedNameAndTheLocalFileIsRemoved)
{
    ASSERT_EQ(executa(), ResultadoFtp::Enviado) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(enviado, QStringLiteral("vendas_2012202695.txt"));
    // ANSI code page, CRLF, each column followed by "," and the line by ";"
    EXPECT_EQ(noServidor(enviado), QByteArray("a,b,;\r\na\xe7\xe3o,d,;\r\n"));
    EXPECT_FALSE(localExiste(local));
    EXPECT_EQ(overlay, (QList<bool> {true, false}));
    EXPECT_EQ(legenda, QStringLiteral("Transmissão de arquivo via FTP"));
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(Exportacao, ValidationQueryDecides)
{
    const struct {
        const char* nome;
        const char* sql;
        ResultadoFtp esperado;
        const char* mensagem;
    } casos[] = {
        {"zero goes on", "select 0", ResultadoFtp::Enviado, nullptr},
        {"no rows goes on", "select 1 where false", ResultadoFtp::Enviado, nullptr},
        {"three stops", "select 3", ResultadoFtp::ValidacaoRecusou,
         "Falha na validação dos dados, arquivo não vai ser enviado"},
        {"decimal above zero stops", "select 0.5::numeric", ResultadoFtp::ValidacaoRecusou,
         "Falha na validação dos dados, arquivo não vai ser enviado"},
        {"error stops", "select * from nao_existe", ResultadoFtp::ErroValidacao, "nao_existe"},
    };
    int minuto = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        mensagens.clear();
        agora = QDateTime(QDate(2026, 12, 20), QTime(10, ++minuto));
        const QStringList antes = arquivosNoServidor();
        trabalho.comando_validacao = QString::fromUtf8(c.sql);
        EXPECT_EQ(executa(), c.esperado);
        if (c.mensagem) {
            ASSERT_EQ(mensagens.size(), 1);
            EXPECT_TRUE(mensagens.first().contains(QString::fromUtf8(c.mensagem))) << mensagens.first().toStdString();
            EXPECT_EQ(arquivosNoServidor(), antes) << "nothing sent";
            EXPECT_FALSE(localExiste(local)) << "no file written";
        } else {
            EXPECT_EQ(arquivosNoServidor().size(), antes.size() + 1);
        }
    }
}

TEST_F(Exportacao, JobStatementsCannotWrite)
{
    for (const char* sql : {"delete from vendas returning a", "select 1; delete from vendas",
                            "commit; delete from vendas"}) {
        SCOPED_TRACE(sql);
        mensagens.clear();
        trabalho.comando = QString::fromLatin1(sql);
        EXPECT_EQ(executa(), ResultadoFtp::ErroExportacao);
        EXPECT_EQ(mensagens.size(), 1);
        trabalho.comando_validacao = QString::fromLatin1(sql);
        EXPECT_EQ(executa(), ResultadoFtp::ErroValidacao);
        trabalho.comando_validacao.clear();
    }
    EXPECT_EQ(conexao.selectValue(QStringLiteral("select count(*) from vendas")).toInt(), 2);
    EXPECT_FALSE(conexao.inTransaction());
    EXPECT_TRUE(arquivosNoServidor().isEmpty());
}

TEST_F(Exportacao, TwoRunsInTheSameAmbiguousMinuteKeepBothFiles)
{
    agora = QDateTime(QDate(2026, 1, 1), QTime(1, 15));
    ASSERT_EQ(executa(), ResultadoFtp::Enviado);
    conexao.execSql(QStringLiteral("update vendas set b = 'z' where a = 'a'"));
    agora = QDateTime(QDate(2026, 1, 1), QTime(11, 5));
    ASSERT_EQ(executa(), ResultadoFtp::Enviado);
    EXPECT_EQ(arquivosNoServidor(),
              (QStringList {QStringLiteral("vendas_01012026115.txt"), QStringLiteral("vendas_01012026115_2.txt")}));
    EXPECT_EQ(noServidor(QStringLiteral("vendas_01012026115.txt")), QByteArray("a,b,;\r\na\xe7\xe3o,d,;\r\n"));
    EXPECT_EQ(noServidor(QStringLiteral("vendas_01012026115_2.txt")), QByteArray("a\xe7\xe3o,d,;\r\na,z,;\r\n"));
}

TEST_F(Exportacao, StoppedRunsLeaveTheLocalFile)
{
    // preview cancelled: nothing sent, the file stays
    trabalho.preview = QStringLiteral("SIM");
    int linhas = -1;
    hooks.preview = [&](kiv::platform::db::Dataset& d) {
        linhas = d.recordCount();
        return false;
    };
    EXPECT_EQ(executa(), ResultadoFtp::PreviewCancelado);
    EXPECT_EQ(linhas, 2);
    EXPECT_TRUE(localExiste(local));
    EXPECT_TRUE(arquivosNoServidor().isEmpty());

    // unreachable server: the message, and the file stays
    trabalho.preview = QStringLiteral("NAO");
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    trabalho.porta = QString::number(probe.serverPort());
    probe.close();
    agora = agora.addSecs(60);
    mensagens.clear();
    EXPECT_EQ(executa(), ResultadoFtp::ErroConexao);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith(QStringLiteral("Erro ao conectar no ftp "))) << mensagens.first().toStdString();
    EXPECT_GT(mensagens.first().size(), QStringLiteral("Erro ao conectar no ftp ").size());
    EXPECT_TRUE(localExiste(local));
    EXPECT_EQ(overlay.last(), false);
}

// The port column is wider than the stored four digits: the test server listens on a high port.
TEST_F(Exportacao, JobIsReadFromItsRow)
{
    conexao.execSql(QStringLiteral("create table atualizacao_ftp (id_atualizacao_ftp serial primary key, comando text, "
                                   "arquivo varchar(80), servidor varchar(80), porta varchar(5), usuario varchar(80), "
                                   "senha varchar(255), passive boolean, preview varchar(3), comando_validacao text)"));
    conexao.execSql(QStringLiteral("insert into atualizacao_ftp (comando, arquivo, servidor, porta, usuario, senha, passive, "
                                   "preview, comando_validacao) values (:c, 'estoque', 'ftp://127.0.0.1', :p, :u, :s, false, "
                                   "'NAO', '')"),
                    {{QStringLiteral("c"), QStringLiteral("select b from vendas where a = 'a'")},
                     {QStringLiteral("p"), QString::number(servidor.port())},
                     {QStringLiteral("u"), servidor.user()},
                     {QStringLiteral("s"), servidor.password()}});
    kiv::platform::db::Query q(conexao, QStringLiteral("select * from atualizacao_ftp"));
    q.open();
    trabalho = TrabalhoFtp::fromDataset(q);
    EXPECT_FALSE(trabalho.passive);
    ASSERT_EQ(executa(), ResultadoFtp::Enviado) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(noServidor(QStringLiteral("estoque_2012202695.txt")), QByteArray("b,;\r\n"));
}

TEST_F(Exportacao, JobSqlReadsTablesButNotTheServerNorTheProgramsRights)
{
    const QString programa = kiv::testing::PgTestServer::instance().user();
    const QString casos[] = {
        QStringLiteral("select pg_read_file('/etc/hostname')"),
        QStringLiteral("select * from pg_ls_dir('.')"),
        QStringLiteral("select set_config('role', '%1', true), pg_read_file('/etc/hostname')").arg(programa),
        QStringLiteral("select lo_import('/etc/hostname')"),
    };
    for (const QString& sql : casos) {
        SCOPED_TRACE(sql.toStdString());
        mensagens.clear();
        trabalho.comando = sql;
        EXPECT_EQ(executa(), ResultadoFtp::ErroExportacao);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens.first().contains(QStringLiteral("permission denied"))) << mensagens.first().toStdString();
        agora = agora.addSecs(60);
    }
    // the validation query runs under the same login
    mensagens.clear();
    trabalho.comando_validacao = QStringLiteral("select length(pg_read_file('/etc/hostname'))");
    EXPECT_EQ(executa(), ResultadoFtp::ErroValidacao);
    EXPECT_TRUE(arquivosNoServidor().isEmpty());
    // and the login is closed again after the run
    EXPECT_EQ(conexao.selectValue(QStringLiteral("select rolcanlogin::text from pg_roles where rolname = 'kiv_exportacao'")),
              QVariant(QStringLiteral("false")));
}

TEST_F(Exportacao, UnderAProgramRoleThatMayNotChangeRolesTheJobReadsThroughTheKeptLogin)
{
    PapelPrograma papel;
    papel.senha = QStringLiteral("senha-do-programa");
    papel.senhaExportacao = QStringLiteral("senha-da-exportacao");
    preparaPapelPrograma(conexao, papel);
    // the rights step, whose owner's functions give the export login its reading (the program's holds no grant option)
    kiv::shell::preparaDireitosServidor(conexao, papel.papel);
    kiv::platform::db::Connection programa;
    programa.setServer(conexao.server());
    programa.setPort(conexao.port());
    programa.setUsername(papel.papel);
    programa.setDatabase(conexao.database());
    programa.connect();
    // What a later structure update makes, as the owner role, leaving the login its rights.
    const auto peloDono = [&](const QString& sql) {
        conexao.execSql(QStringLiteral("set role kiv_dono; %1; reset role").arg(sql));
        concedeAoPrograma(conexao, papel.papel);
    };
    peloDono(QStringLiteral("create table nova (x text); insert into nova values ('n')"));

    const auto rodaComo = [&](const QString& senhaExportacao) {
        hooks.senhaExportacao = senhaExportacao;
        AtualizacaoFtp job(programa, ftp, hooks, pasta.path());
        const ResultadoFtp r = job.executa(trabalho);
        enviado = job.arquivoEnviado();
        agora = agora.addSecs(60);
        return r;
    };
    trabalho.comando = QStringLiteral("select a, x from vendas, nova order by b");
    ASSERT_EQ(rodaComo(papel.senhaExportacao), ResultadoFtp::Enviado) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(noServidor(enviado), QByteArray("a,n,;\r\na\xe7\xe3o,n,;\r\n"))
        << "a table made after the set-up is read too";
    EXPECT_EQ(conexao.selectValue(QStringLiteral("select rolcanlogin::text from pg_roles where rolname = 'kiv_exportacao'")),
              QVariant(QStringLiteral("true")))
        << "the kept login stays";

    mensagens.clear();
    trabalho.comando = QStringLiteral("select pg_read_file('/etc/hostname')");
    EXPECT_EQ(rodaComo(papel.senhaExportacao), ResultadoFtp::ErroExportacao);
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().contains(QStringLiteral("permission denied"))) << mensagens.first().toStdString();

    // The export login reads what the job names, nothing more: not a table the last job read, not a table of
    // secrets, not a column that holds a password, whatever the job asks.
    peloDono(QStringLiteral("create table clientes (nome text, senha varchar(255));"
                            "insert into clientes values ('MARIA', 'KIVENC2:x');"
                            "create table usuarios (nome text, senha varchar(255));"
                            "insert into usuarios values ('ANA', 'pbkdf2-sha256$600000$x$y');"
                            "create view resumo as select a, b from vendas"));
    const auto leitura = [&](const QString& tabela) {
        return conexao.selectValue(QStringLiteral("select has_table_privilege('kiv_exportacao', :t, 'select')::text"),
                                   {{QStringLiteral("t"), tabela}})
            .toString();
    };
    trabalho.comando = QStringLiteral("select a, b from resumo order by b");
    ASSERT_EQ(rodaComo(papel.senhaExportacao), ResultadoFtp::Enviado) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(noServidor(enviado), QByteArray("a,b,;\r\na\xe7\xe3o,d,;\r\n")) << "a view reads with its owner's rights";
    EXPECT_EQ(leitura(QStringLiteral("resumo")), QStringLiteral("true"));
    EXPECT_EQ(leitura(QStringLiteral("nova")), QStringLiteral("false")) << "the last job's grant is gone";
    EXPECT_EQ(leitura(QStringLiteral("vendas")), QStringLiteral("false"));
    const QString recusados[] = {QStringLiteral("select nome, senha from usuarios"), QStringLiteral("select * from clientes"),
                                 QStringLiteral("select senha from clientes")};
    for (const QString& sql : recusados) {
        SCOPED_TRACE(sql.toStdString());
        mensagens.clear();
        trabalho.comando = sql;
        EXPECT_EQ(rodaComo(papel.senhaExportacao), ResultadoFtp::ErroExportacao);
        ASSERT_EQ(mensagens.size(), 1);
        EXPECT_TRUE(mensagens.first().contains(QStringLiteral("permission denied"))) << mensagens.first().toStdString();
    }
    trabalho.comando = QStringLiteral("select nome from clientes");
    ASSERT_EQ(rodaComo(papel.senhaExportacao), ResultadoFtp::Enviado) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(noServidor(enviado), QByteArray("MARIA,;\r\n"));
    // A statement that is more than one, or no query, is refused before anything of it runs.
    mensagens.clear();
    trabalho.comando = QStringLiteral("select 1; drop table vendas");
    EXPECT_EQ(rodaComo(papel.senhaExportacao), ResultadoFtp::ErroExportacao);
    EXPECT_EQ(programa.selectValue(QStringLiteral("select count(*) from vendas")).toInt(), 2);

    // Without the kept password the program would have to change the login, which this role may not.
    mensagens.clear();
    trabalho.comando = QStringLiteral("select a from vendas");
    EXPECT_EQ(rodaComo(QString()), ResultadoFtp::ErroExportacao);
    EXPECT_EQ(mensagens.size(), 1);
}

TEST_F(Exportacao, FileNameKeepsOnlyItsNamePart)
{
    for (const char* prefixo : {"../../fora/vendas", "/etc/cron.d/vendas", "..\\vendas"}) {
        SCOPED_TRACE(prefixo);
        trabalho.arquivo = QString::fromLatin1(prefixo);
        ASSERT_EQ(executa(), ResultadoFtp::Enviado) << mensagens.join(u'\n').toStdString();
        EXPECT_TRUE(enviado.startsWith(QStringLiteral("vendas_2012202695"))) << enviado.toStdString();
        EXPECT_EQ(QFileInfo(local).fileName(), local);
    }
    EXPECT_FALSE(QDir(pasta.path() + QStringLiteral("/../fora")).exists());
}

TEST_F(Exportacao, ConnectionTest)
{
    AtualizacaoFtp job(conexao, ftp, hooks, pasta.path());
    EXPECT_TRUE(job.testaConexao(trabalho));
    EXPECT_EQ(mensagens, QStringList {QStringLiteral("Conectado ao ftp")});

    mensagens.clear();
    trabalho.senha = QStringLiteral("KIVENC1:outra");   // stored protected: opened through the hook
    hooks.abreSenha = [this](const QString& s) { return s == u"KIVENC1:outra" ? servidor.password() : s; };
    AtualizacaoFtp protegida(conexao, ftp, hooks, pasta.path());
    EXPECT_TRUE(protegida.testaConexao(trabalho));

    // Without "ftp://" the job requires TLS, which this server does not offer.
    mensagens.clear();
    trabalho.servidor = QStringLiteral("127.0.0.1");
    EXPECT_FALSE(job.testaConexao(trabalho));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith(QStringLiteral("Erro ao conectar no ftp ")));
    trabalho.servidor = QStringLiteral("FTP://127.0.0.1");

    mensagens.clear();
    trabalho.senha = QStringLiteral("errada");
    EXPECT_FALSE(job.testaConexao(trabalho));
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens.first().startsWith(QStringLiteral("Erro ao conectar no ftp ")));
    EXPECT_EQ(overlay.last(), false);
}

} // namespace
