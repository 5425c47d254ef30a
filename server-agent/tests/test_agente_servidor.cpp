// The server agent: when the daily backup is due (a clock the test sets), a backup that fails never marks
// the day, an hour that is no time is said once, the maintenance skips the rebuild while a workstation is
// connected and reindexes whatever the database is called, and the window's start-up, close box and
// "Gravar".
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "platform/testing/PgTestServer.h"
#include "server-agent/AgenteServidor.h"
#include "server-agent/AvisoAgente.h"
#include "server-agent/ui/TfrmPrincipal.h"
#include "shell/PapelPrograma.h"
#include "shell/testing/BancoTeste.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QProcess>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::server_agent;
using D = AgendaBackup::Decisao;

// Checks decide() on its own, with the clock passed in: first one case for each reason to run or
// not, then a sequence on one object, where what it remembers of an hour already reported matters.
TEST(AgendaDoBackup, DueOnceADayFromItsHourAndABadHourIsSaidOnce)
{
    ConfigBackup c;
    c.ativo = QStringLiteral("SIM");
    c.hora = QStringLiteral("22:00");
    c.ultimo = QStringLiteral("26/12/2026");
    const QDate hoje(2026, 12, 27);
    struct Caso {
        const char* nome;
        const char* ativo;
        const char* hora;
        const char* ultimo;
        QTime agora;
        D esperado;
    } casos[] = {
        {"before the hour", "SIM", "22:00", "26/12/2026", QTime(21, 59), D::Nada},
        {"at the hour", "SIM", "22:00", "26/12/2026", QTime(22, 0), D::Executar},
        {"started after the hour", "SIM", "08:00", "26/12/2026", QTime(10, 5), D::Executar},
        {"already today", "SIM", "22:00", "27/12/2026", QTime(23, 0), D::Nada},
        {"lower case sim", "sim", "22:00", "26/12/2026", QTime(23, 0), D::Nada},
        {"off", "NAO", "22:00", "26/12/2026", QTime(23, 0), D::Nada},
    };
    // The hour itself counts: with 22:00 set, 21:59 gives Nada and 22:00 gives Executar. ATIVO is
    // compared with its case, so "sim" is the same as off.
    for (const Caso& k : casos) {
        // A new object for each case, since decide() keeps state between calls.
        AgendaBackup a;
        c.ativo = QString::fromLatin1(k.ativo);
        c.hora = QString::fromLatin1(k.hora);
        c.ultimo = QString::fromLatin1(k.ultimo);
        EXPECT_EQ(a.decide(c, QDateTime(hoje, k.agora)), k.esperado) << k.nome;
    }
    // From here one object takes all the calls, ten minutes apart, as the agent's timer would make
    // them.
    AgendaBackup a;
    c.ativo = QStringLiteral("SIM");
    c.ultimo = QStringLiteral("26/12/2026");
    c.hora = QStringLiteral("25:99");
    EXPECT_EQ(a.decide(c, QDateTime(hoje, QTime(23, 0))), D::HoraInvalida);
    EXPECT_EQ(a.decide(c, QDateTime(hoje, QTime(23, 10))), D::Nada) << "said once, not every ten minutes";
    c.hora = QStringLiteral("xx");
    EXPECT_EQ(a.decide(c, QDateTime(hoje, QTime(23, 20))), D::HoraInvalida) << "a new wrong hour is said again";
    // Wrong hours reported before do not hold back a valid one: the same object runs the backup as
    // soon as the hour can be read.
    c.hora = QStringLiteral("22:00");
    EXPECT_EQ(a.decide(c, QDateTime(hoje, QTime(23, 30))), D::Executar);
}

namespace {
// A TDMServidor on a temporary folder with its outside effects replaced: the clock, the start of
// the backup program, the stored settings and the messages. The defaults make a backup due, so a
// test only changes what it is about.
class Agente : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before leBackup below, which takes the fixture's first settings from this
        // file.
        escreve("conf.ini", "[BANCO]\nSERVIDOR=x\n[BACKUP]\nATIVO=SIM\nHORA=22:00\nULTIMO=26/12/2026\n");
        dm.relogio = [this] { return agora; };
        // Stands for the backup program: it notes the path and calls fim at once, so a test can
        // check the result right after the timer call without running events.
        dm.backup.inicia = [this](const QString& programa, std::function<void(bool, const QString&)> fim) {
            iniciados << programa;
            fim(resultadoBackup, QStringLiteral("O backup terminou com o código 1."));
        };
        dm.backupAtual = [this] { return config; };
        // Kept in memory and in conf.ini, so that a test can look at either and the next check
        // sees the new ULTIMO.
        dm.gravaBackupAtual = [this](const ConfigBackup& c) {
            config = c;
            gravaBackup(dm.arquivoIni(), c);
        };
        dm.avisa = [this](const QString& m) { avisos << m; };
        config = leBackup(dm.arquivoIni());
    }
    void escreve(const char* nome, const QByteArray& conteudo)
    {
        const QString caminho = QDir(pasta.path()).filePath(QString::fromLatin1(nome));
        // Names such as "bin/backup" need their folder made first, or the open below fails.
        QDir().mkpath(QFileInfo(caminho).absolutePath());
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // Declared before dm, which takes its path when it is built; members are initialised in the
    // order of declaration.
    QTemporaryDir pasta;
    TDMServidor dm{pasta.path()};
    ConfigBackup config;
    // Five minutes past HORA on the day after ULTIMO, so the backup is due from the start.
    QDateTime agora{QDate(2026, 12, 27), QTime(22, 5)};
    bool resultadoBackup = true;
    QStringList iniciados, avisos;
};
} // namespace

// Four checks on the same day, with the program missing, failing, succeeding and already done,
// then one on the next day with the window shown. ULTIMO may move only at the third.
TEST_F(Agente, TheDayIsMarkedOnlyAfterABackupThatEndedWell)
{
    // The timers act only with this flag on; the last part of the test turns it off again.
    dm.em_bandeja = true;
    dm.tmr_10minTimer();
    EXPECT_TRUE(iniciados.isEmpty());
    // The path is looked at before anything starts: without the program there is one message,
    // nothing in iniciados and no mark.
    EXPECT_EQ(avisos, QStringList{mensagemBackupAusente(ProgramaBackup::caminho(pasta.path()))});
    EXPECT_EQ(config.ultimo, QStringLiteral("26/12/2026"));

    // The stub never runs this file; it only has to exist at the path the agent looks for.
    escreve("bin/backup", "#!/bin/sh\n");
    avisos.clear();
    resultadoBackup = false;
    dm.tmr_10minTimer();
    EXPECT_EQ(iniciados.size(), 1);
    EXPECT_EQ(avisos, QStringList{QStringLiteral("O backup agendado falhou: O backup terminou com o código 1.")});
    // Read from the file and not from config, since the file is what a restarted agent would go
    // by.
    EXPECT_EQ(kiv::platform::IniFile(dm.arquivoIni()).readString(u"BACKUP", u"ULTIMO"), QStringLiteral("26/12/2026"));

    resultadoBackup = true;
    dm.tmr_10minTimer();
    EXPECT_EQ(iniciados.size(), 2) << "tried again at the next check";
    EXPECT_EQ(kiv::platform::IniFile(dm.arquivoIni()).readString(u"BACKUP", u"ULTIMO"), QStringLiteral("27/12/2026"));
    dm.tmr_10minTimer();
    EXPECT_EQ(iniciados.size(), 2) << "once a day";

    dm.em_bandeja = false;
    // A new day makes the backup due again, so the hidden-window flag is the one thing left that
    // can stop it.
    agora = agora.addDays(1);
    dm.tmr_10minTimer();
    EXPECT_EQ(iniciados.size(), 2) << "nothing runs while the window is shown";
}

namespace {

// Runs the events until `feito` holds (pg_dump runs on its own), at most a minute.
bool ate(const std::function<bool()>& feito)
{
    QDeadlineTimer prazo(60000);
    // Each pass handles what is pending for up to 50 ms and then looks at the condition again.
    while (!feito() && !prazo.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so that a condition met by the last pass before the deadline still counts
    // as met.
    return feito();
}

// Every table of the database (the program's and the rights' own schema) with its number of rows.
QStringList contagens(const QString& banco)
{
    // A superuser's session, because the program's login may not read the tables of the rights'
    // schema.
    auto c = kiv::shell::testing::conexaoSuperusuario(banco);
    // The regclass text is quoted, and has its schema, wherever the name needs it, so it can go
    // straight into the count below. Kinds r and p are ordinary and partitioned tables; the fixed
    // order lets two databases be compared as lists.
    const auto tabelas = c->exec(QStringLiteral("select c.oid::regclass::text from pg_class c join pg_namespace n on n.oid = "
                                                "c.relnamespace where c.relkind in ('r', 'p') and n.nspname !~ '^pg_' "
                                                "and n.nspname <> 'information_schema' order by 1"),
                                 {}, kiv::platform::db::Repeat::Never);
    QStringList out;
    for (int i = 0; i < tabelas.rows(); ++i)
        out << tabelas.text(i, 0) + u'=' + c->selectValue(QStringLiteral("select count(*) from ") + tabelas.text(i, 0)).toString();
    return out;
}

} // namespace

// Without a desktop (the service): the built-in backup on the shipped set-up's roles. As the program's login it
// fails (the tables of the rights' schema are not its to read), says so in the journal and the log file and leaves
// no file and no mark; as the backup's own login (which may read every table, and only read) it leaves a dump that
// restores into a new database with every table's rows, and only the newest files are kept.
TEST_F(Agente, HeadlessTheBuiltInBackupRunsAsTheBackupLoginAndRestoresEveryTable)
{
    auto& pg = kiv::testing::PgTestServer::instance();
    const QString origem = kiv::shell::testing::bancoComEstrutura(QStringLiteral("agente_origem"));
    {
        auto c = kiv::shell::testing::conexaoSuperusuario(origem);
        // Rows in both schemas, in numbers the end of the test looks for: 1500 clients and one row
        // of tentativas must come back from the dump.
        c->execSql(QStringLiteral(
            "insert into clientes (nome) select 'C' || g from generate_series(1, 1500) g; "
            "insert into pedidos (num_pedido) select g from generate_series(1, 40) g; "
            "insert into usuarios (idusuario, nome, ativo) values (1, 'ANA', 'SIM'); "
            "insert into kiv_direitos.tentativas (id_usuario, falhas, ultima_falha) values (1, 2, now()); "
            "insert into kiv_direitos.senha_administrador (senha) values ('guardada')"));
    }
    QStringList journal;
    AvisoAgente aviso(pasta.path(), false, {});
    // The same clock as the agent's, so the date in the log line can be compared exactly.
    aviso.relogio = [this] { return agora; };
    aviso.journal = [&](const QString& l) { journal << l; };
    dm.avisa = [&aviso](const QString& m) { aviso(m); };
    const QString destino = QDir(pasta.path()).filePath(QStringLiteral("copias"));
    config.caminho = destino;
    // Two files kept against three good backups below, so that the oldest has to go.
    config.retencao = QStringLiteral("2");
    const QString programa = QString::fromLatin1(kiv::shell::testing::kPapelProgramaTeste);
    // With the last argument, the backup login's password, left empty, the dump runs as the
    // program's login.
    dm.conexaoBackup = [&] { return conexaoDoBackup(pg.host(), pg.port(), origem, {}, programa, {}, {}); };
    dm.em_bandeja = true;

    dm.tmr_10minTimer();
    // pg_dump is a process of its own: the timer call returns before it ends, and the failure
    // reaches the journal only while events run.
    ASSERT_TRUE(ate([&] { return !journal.isEmpty(); }));
    EXPECT_TRUE(journal.first().startsWith(QStringLiteral("O backup agendado falhou: o pg_dump terminou com o código 1")))
        << journal.join(u'\n').toStdString();
    EXPECT_TRUE(journal.first().contains(QStringLiteral("permission denied"))) << journal.first().toStdString();
    // This also holds when the folder was never made, as the listing of a missing folder is empty.
    EXPECT_TRUE(QDir(destino).entryList(QDir::Files).isEmpty()) << "nothing half-written is left";
    EXPECT_EQ(config.ultimo, QStringLiteral("26/12/2026"));
    QFile log(aviso.arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().startsWith("2026-12-27 22:05:00 O backup agendado falhou: "));

    // conf.ini keeps the backup login's password: the backup runs as that login (which the test server trusts).
    const ConexaoBackup comoBackup =
        conexaoDoBackup(pg.host(), pg.port(), origem, {}, programa, {}, QStringLiteral("senha-do-backup"));
    // Stops here if the login is not the backup's, as each wait below would otherwise run to its
    // full minute.
    ASSERT_EQ(comoBackup.usuario, QString::fromLatin1(kiv::shell::kPapelBackup));
    dm.conexaoBackup = [&] { return comoBackup; };
    // Backups on the 27th, 28th and 29th at 22:05. The failed try above left the 27th unmarked, so
    // it is still due.
    for (int dia = 0; dia < 3; ++dia) {
        SCOPED_TRACE(dia);
        // Taken before the backup starts, as the mark it waits for is the day of this turn.
        const QString hoje = agora.date().toString(QStringLiteral("dd/MM/yyyy"));
        dm.tmr_10minTimer();
        ASSERT_TRUE(ate([&] { return config.ultimo == hoje; })) << journal.join(u'\n').toStdString();
        // Only after the mark was seen: the clock must not move while a backup is running.
        agora = agora.addDays(1);
    }
    // Still just the first failure: a backup that ends well says nothing.
    EXPECT_EQ(journal.size(), 1) << journal.join(u'\n').toStdString();
    // The date and time in the names sort as text, so the order by name is the order of age and
    // last() is the newest.
    const QStringList copias = QDir(destino).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(copias, (QStringList{origem + QStringLiteral("-20261228-220500.dump"), origem + QStringLiteral("-20261229-220500.dump")}))
        << "the two newest kept";

    const QString restaurado = pg.createDatabase(QStringLiteral("agente_restaurado"));
    // An empty string means the restore had no error; otherwise the text is shown by the failed
    // assertion.
    ASSERT_EQ(kiv::shell::testing::restauraBackup(QDir(destino).filePath(copias.last()), restaurado), QString());
    const QStringList antes = contagens(origem);
    // Guards the comparison below, which two empty lists would pass as well.
    EXPECT_GT(antes.size(), 150) << "every table of the shipped structure";
    EXPECT_EQ(contagens(restaurado), antes);
    EXPECT_TRUE(antes.contains(QStringLiteral("clientes=1500")));
    EXPECT_TRUE(antes.contains(QStringLiteral("kiv_direitos.tentativas=1")));
    // The backup's login reads, and only reads.
    kiv::platform::db::Connection leitor;
    leitor.setServer(pg.host());
    leitor.setPort(pg.port());
    leitor.setUsername(QString::fromLatin1(kiv::shell::kPapelBackup));
    leitor.setDatabase(origem);
    leitor.connect();
    // Reads a table of the rights' schema, the kind on which the program's login failed above.
    EXPECT_EQ(leitor.selectValue(QStringLiteral("select count(*) from kiv_direitos.senha_administrador")).toInt(), 1);
    // The explicit "read write" overrides a read-only default of the session, so a refusal here
    // comes from the role's missing rights.
    for (const char* sql : {"begin transaction read write; update clientes set nome = 'X'",
                            "begin transaction read write; delete from kiv_direitos.tentativas",
                            "create table minha (x integer)"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(leitor.execSql(QString::fromLatin1(sql)), kiv::platform::db::DbError);
        // A failed statement leaves its transaction aborted, and the next case would fail for that
        // reason alone. After the create table, which opened none, PostgreSQL only warns.
        leitor.execSql(QStringLiteral("rollback"));
    }
}

TEST(AvisoDoAgente, OnADesktopOneBoxAtATimeAndEveryLineInTheLog)
{
    QTemporaryDir pasta;
    QStringList caixas;
    std::function<void()> fecha;
    AvisoAgente aviso(pasta.path(), true, [&](const QString& t, std::function<void()> f) {
        caixas << t;
        fecha = std::move(f);
    });
    QStringList journal;
    aviso.journal = [&](const QString& l) { journal << l; };
    aviso(QStringLiteral("um"));
    aviso(QStringLiteral("dois"));
    aviso(QStringLiteral("tres"));
    EXPECT_EQ(caixas, QStringList{QStringLiteral("um")}) << "the box on screen is not covered by another";
    // Frees the place for the next message. "dois" and "tres" were not queued, so the next box
    // shows "quatro".
    fecha();
    aviso(QStringLiteral("quatro"));
    EXPECT_EQ(caixas, (QStringList{QStringLiteral("um"), QStringLiteral("quatro")}));
    EXPECT_TRUE(journal.isEmpty());
    QFile log(aviso.arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // One line for each of the four calls, including the two that got no box.
    EXPECT_EQ(log.readAll().count('\n'), 4);
}

// The two jobs of the cycle are replaced by a counter and by a throw, so no server is needed. The
// first call, with the window taken as shown, must do neither.
TEST_F(Agente, TheHourlyCycleRunsItsJobsOnlyInTheNotificationAreaAndSaysAnError)
{
    int exportacoes = 0;
    dm.exporta_ftp = [&] { ++exportacoes; };
    dm.mostra_alerta_atualizacao = [] { throw std::runtime_error("central fora do ar"); };
    dm.tmr_1hrTimer();
    EXPECT_EQ(exportacoes, 0);
    dm.em_bandeja = true;
    dm.tmr_1hrTimer();
    EXPECT_EQ(exportacoes, 1);
    // The exception does not leave the timer's slot: its text becomes the message.
    EXPECT_EQ(avisos, QStringList{QStringLiteral("central fora do ar")});
}

// Follows one window through its life: two failed starts, a good start into the notification area,
// showing and closing it, saving the fields and the maintenance button. Each part relies on the
// state the one before it left.
TEST_F(Agente, TheWindowStartsHiddenClosesIntoTheNotificationAreaAndSavesItsFields)
{
    ui::TfrmPrincipal w(dm);
    QStringList mensagens;
    w.avisa = [&](const QString& m) { mensagens << m; };
    // SetUp wrote one; without the file the start must stop before it tries a connection.
    QFile::remove(dm.arquivoIni());
    EXPECT_FALSE(w.inicia());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Não foi possível abrir arquivo INI")});

    // The file is there but names no server, so this time it is the connection that fails.
    escreve("conf.ini", "[BANCO]\n");
    mensagens.clear();
    EXPECT_FALSE(w.inicia());
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Erro ao conectar no banco de dados")});

    const QString banco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("agente"));
    kiv::shell::testing::escreveConfIni(pasta.path(), banco);
    mensagens.clear();
    ASSERT_TRUE(w.inicia()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(dm.em_bandeja);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.edtBanco->text(), QStringLiteral("kiv")) << "the default when the key is absent";

    w.mostra();
    EXPECT_FALSE(dm.em_bandeja);
    // A close event starts out accepted; the window has to refuse it, or Qt would go on and close
    // it.
    QCloseEvent fecha;
    QCoreApplication::sendEvent(&w, &fecha);
    EXPECT_FALSE(fecha.isAccepted()) << "the close box never ends the agent";
    EXPECT_TRUE(dm.em_bandeja);

    w.cbbAtivo->setCurrentText(QStringLiteral("SIM"));
    // An empty field is saved as a key with no value and not left out, which the check on keys()
    // below shows.
    w.edtHora->clear();
    w.btnGravarClick();
    // Opened after the click, so it reads what "Gravar" wrote.
    const kiv::platform::IniFile ini(dm.arquivoIni());
    EXPECT_EQ(ini.readString(u"BACKUP", u"ATIVO"), QStringLiteral("SIM"));
    // The default shown in the field is stored on saving, although conf.ini did not have the key
    // before.
    EXPECT_EQ(ini.readString(u"BACKUP", u"BANCO"), QStringLiteral("kiv"));
    EXPECT_TRUE(ini.keys(u"BACKUP").contains(QStringLiteral("HORA")));
    EXPECT_TRUE(ini.readString(u"BANCO", u"SERVIDOR").size() > 0) << "the shared section is left as it was";

    // Maintenance: the tables are the owner role's, so it runs on the database administrator's session, which it
    // asks (given up, nothing runs); no rebuild under a connected workstation; the reindex names this database.
    w.pedeAdministrador = [](QString&, QString&) { return false; };
    mensagens.clear();
    w.btnVacuumClick();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("Vacuum e reindex não realizados"))) << mensagens[0].toStdString();
    // Only the user name is filled in; the password stays as the window passed it.
    w.pedeAdministrador = [](QString& usuario, QString&) {
        usuario = kiv::testing::PgTestServer::instance().user();
        return true;
    };
    auto estacao = kiv::shell::testing::conexaoTeste(banco);
    estacao->setApplicationName(QStringLiteral("KIV"));
    // Connected anew so that the session carries the name set above, by which it can be told from
    // other sessions.
    estacao->disconnect();
    estacao->connect();
    mensagens.clear();
    w.btnVacuumClick();
    // One message for each half of the work: the refused vacuum does not stop the reindex.
    ASSERT_EQ(mensagens.size(), 2);
    // The count is 1 although the agent has a connection as well: its own is not taken for a
    // workstation.
    EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("Vacuum não realizado: há 1 conexão"))) << mensagens[0].toStdString();
    EXPECT_EQ(mensagens[1], QStringLiteral("Reindex realizado com  sucesso")) << "any database name";
    estacao.reset();
}

// A desktop without a notification area (a bare window manager, the run script's virtual screen): the window stays
// on it, drawn, the timers acting as in the notification area; the close box minimises and never ends the agent.
TEST_F(Agente, WithoutANotificationAreaTheWindowStaysOnTheScreen)
{
    ui::TfrmPrincipal w(dm);
    // Takes the place of the real check, so the result does not depend on the screen the tests run
    // on.
    w.semBandeja = [] { return true; };
    QStringList mensagens;
    w.avisa = [&](const QString& m) { mensagens << m; };
    kiv::shell::testing::escreveConfIni(pasta.path(), kiv::shell::testing::bancoComEstrutura(QStringLiteral("agente_sem_bandeja")));
    ASSERT_TRUE(w.inicia()) << mensagens.join(u'\n').toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    // On while the window is visible: the flag says that the timers may act, not that the window
    // is hidden.
    EXPECT_TRUE(dm.em_bandeja);
    QCloseEvent fecha;
    QCoreApplication::sendEvent(&w, &fecha);
    EXPECT_FALSE(fecha.isAccepted());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_TRUE(dm.em_bandeja);
}

#include "server-agent/ui/HtmlParaRichEdit.h"

#include <QTextBlock>
#include <QTextEdit>
#include <QTextList>

namespace {
// Each character's point size, weight and colour, and each line with whether it is bulleted.
struct Lido {
    // In step with marcadas: entry i of both lists is the same text block.
    QStringList linhas;
    QList<bool> marcadas;
    QTextCharFormat em(const QTextEdit& e, int posicao) const
    {
        QTextCursor c(e.document());
        // A cursor gives the format of the character before it, so the character at index 0 is
        // read from position 1.
        c.setPosition(posicao + 1);
        return c.charFormat();
    }
};
Lido le(const QTextEdit& e)
{
    Lido l;
    for (QTextBlock b = e.document()->begin(); b.isValid(); b = b.next()) {
        l.linhas << b.text();
        // A block outside any list has no QTextList.
        l.marcadas << (b.textList() != nullptr);
    }
    return l;
}
} // namespace

// One editor takes all the inputs in turn, so each call must also clear what the one before it
// left.
TEST(NotasDaVersao, TheSmallHtmlIsRenderedWithHeadingsAsHtmlOrdersThem)
{
    QTextEdit e;
    // A base size of 10 points, against which the sizes and the fallback below are measured.
    e.setFont(QFont(e.font().family(), 10));
    ui::html_para_richedit(QStringLiteral("a<B>b</B>c"), e);
    EXPECT_EQ(e.toPlainText(), QStringLiteral("abc")) << "the last character too";
    EXPECT_EQ(le(e).em(e, 0).fontWeight(), QFont::Normal);
    EXPECT_EQ(le(e).em(e, 1).fontWeight(), QFont::Bold);
    EXPECT_EQ(le(e).em(e, 2).fontWeight(), QFont::Normal);

    struct Caso {
        const char* html;
        qreal pontos;
    } tamanhos[] = {{"<H1>x</H1>", 27}, {"<H7>x</H7>", 6}, {"<FONT size=7>x</FONT>", 30}, {"<font SIZE = \"2\">x</font>", 9},
                    {"<FONT size=abc>x</FONT>", 10}};
    for (const Caso& c : tamanhos) {
        ui::html_para_richedit(QString::fromLatin1(c.html), e);
        EXPECT_EQ(e.toPlainText(), QStringLiteral("x")) << c.html;
        // A size of 0 means the format sets none and the editor's own 10 applies, as with
        // "size=abc".
        EXPECT_EQ(le(e).em(e, 0).fontPointSize() == 0 ? 10 : le(e).em(e, 0).fontPointSize(), c.pontos) << c.html;
    }
    ui::html_para_richedit(QStringLiteral("<FONT color=\"#0000FF\">x</FONT><FONT color=\"#zz\">y</FONT>"), e);
    EXPECT_EQ(le(e).em(e, 0).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(e.toPlainText(), QStringLiteral("xy")) << "a bad colour is passed over";

    // The items and the paragraph are left unclosed on purpose. The line break after "fim" and the
    // paragraph tag are both dropped, so it runs on into "a<b & c" on one line.
    ui::html_para_richedit(QStringLiteral("<UL><LI>um<LI>dois</UL>fim\r\n<p>a&lt;b &amp; c"), e);
    const Lido l = le(e);
    EXPECT_EQ(l.linhas, (QStringList{QString(), QStringLiteral("um"), QStringLiteral("dois"), QString(), QStringLiteral("fima<b & c")}))
        << "each item on its line, two breaks after the list, the source's line breaks and paragraphs dropped, entities decoded";
    // Only the two items carry a bullet; the line before the list and the two after it do not.
    EXPECT_EQ(l.marcadas, (QList<bool>{false, true, true, false, false}));

    ui::html_para_richedit(QString(), e);
    EXPECT_TRUE(e.toPlainText().isEmpty());
    // Checked after empty input, where an early return could leave the editor's repainting
    // switched off.
    EXPECT_TRUE(e.updatesEnabled());
}
