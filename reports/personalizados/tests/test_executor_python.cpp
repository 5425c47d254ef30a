/*
 * Runs Python scripts through ExecutorPython and checks their output, their isolation and how
 * their runs end. Scripts go in as text; the output comes back in the result and, while the run
 * goes on, through saidaParcial. The first half covers the coding line, names kept between runs
 * and the database login. The second half looks at the sandbox from outside through /proc and
 * pidfds, gathering the process tree during a run and asking after it what is left. Tests that
 * need Python, psycopg2 or a working sandbox skip themselves when the machine lacks it, while
 * those about a missing interpreter or sandbox point the executor at paths that cannot work.
 */
#include "reports/personalizados/ExecutorPython.h"

#include "platform/sandbox/Sandbox.h"
#include "platform/testing/PgTestServer.h"
#include "reports/personalizados/ConsultaPersonalizada.h"
#include "reports/personalizados/tests/LoginsDaPonte.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

using kiv::reports::personalizados::AmbienteScript;
using kiv::reports::personalizados::ConexaoScript;
using kiv::reports::personalizados::ExecutorPython;
using kiv::reports::personalizados::fonteDoScript;

const QString kPython = QStringLiteral("/usr/bin/python3");

bool temPython()
{
    return QFileInfo(kPython).isExecutable();
}

// An empty answer from faltaParaScripts means nothing is missing; otherwise it is the text used as
// the skip message.
bool podeIsolar()
{
    return kiv::reports::personalizados::faltaParaScripts({}).isEmpty();
}

bool temPsycopg2()
{
    if (!temPython())
        return false;
    QProcess p;
    // With -I Python ignores PYTHON* variables and the user's own site folder, so a psycopg2 found
    // only through those does not count.
    p.start(kPython, {QStringLiteral("-I"), QStringLiteral("-c"), QStringLiteral("import psycopg2")});
    // The exit code means something only after a normal exit, so a crash is ruled out first. There
    // is no time limit on the wait; a process that could not start makes waitForFinished return
    // false.
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The two diagnostic lines each run begins with.
QString semDiagnostico(const QString& saida)
{
    // Output with fewer than two lines fails the checks below but does not crash: value() gives an
    // empty string past the end, and mid(2) an empty list.
    QStringList linhas = saida.split(u'\n');
    EXPECT_GE(linhas.size(), 2);
    EXPECT_TRUE(linhas.value(0).startsWith(QStringLiteral("Caminhos de busca: ["))) << saida.toStdString();
    // Both outcomes of the psycopg2 lookup are accepted, so tests that do not use the database
    // also run where it is not installed.
    EXPECT_TRUE(linhas.value(1).startsWith(QStringLiteral("Sucesso! Psycopg2 localizado em: "))
                || linhas.value(1).startsWith(QStringLiteral("Erro detalhado: ")))
        << saida.toStdString();
    return linhas.mid(2).join(u'\n');
}

TEST(FonteDoScript, TheCodingLineRule)
{
    // The é becomes the two bytes C3 A9 under the added UTF-8 line, and the single byte E9 under
    // cp1252 below. The added line ends in CR LF.
    EXPECT_EQ(fonteDoScript(QStringLiteral("print('é')")), QByteArray("# -*- coding: utf-8 -*-\r\nprint('\xc3\xa9')"));
    // declared anywhere: as it stands, in the system's code page
    EXPECT_EQ(fonteDoScript(QStringLiteral("x = 1\n# -*- coding: cp1252 -*-\nprint('é')")),
              QByteArray("x = 1\n# -*- coding: cp1252 -*-\nprint('\xe9')"));
}

class Python : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!temPython())
            GTEST_SKIP() << "no /usr/bin/python3 on this machine (scripts/install.sh installs python3)";
        if (!podeIsolar())
            GTEST_SKIP() << kiv::reports::personalizados::faltaParaScripts({}).toStdString();
    }
    QString roda(const QString& codigo, const QHash<QString, QString>& parametros = {})
    {
        // executou stays true when the script raises or calls sys.exit: it tells that the script
        // ran, not that it succeeded. The error itself is part of saida.
        const auto r = executor.executa(codigo, parametros, {});
        EXPECT_TRUE(r.executou) << r.saida.toStdString();
        return semDiagnostico(r.saida);
    }
    // One executor serves a whole test, so consecutive calls of roda reach the same interpreter
    // until encerra.
    ExecutorPython executor;
};

TEST_F(Python, RunsWithTheCodingRuleKeepsItsNamesAndCapturesWhatItPrints)
{
    struct Caso {
        QString codigo;
        QString saida;
    };
    const Caso casos[] = {
        // the added declaration is line 1, so the script's first line is 2
        {QStringLiteral("import sys\nprint(sys._getframe().f_lineno, ascii('é'))"), QStringLiteral("3 '\\xe9'\n")},
        {QStringLiteral("# -*- coding: cp1252 -*-\nimport sys\nprint(sys._getframe().f_lineno, ascii('é'))"),
         QStringLiteral("3 '\\xe9'\n")},
        // the error stream, and output without a line end
        {QStringLiteral("import sys\nsys.stderr.write('aviso\\n')\nprint('fim', end='')"), QStringLiteral("aviso\nfim")},
        {QStringLiteral("print('antes')\nraise ValueError('valor ruim')"), QStringLiteral("antes\n\n\n***\nErro: valor ruim\n")},
        // a script that ends the interpreter ends only its own run
        {QStringLiteral("import sys\nsys.exit(3)"), QStringLiteral("\n\n***\nErro: 3\n")},
        // what a program the script starts writes does not break the output
        {QStringLiteral("import os\nos.system('echo de fora')\nprint('dentro')"), QStringLiteral("dentro\n")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        EXPECT_EQ(roda(c.codigo), c.saida);
    }
    // names stay from one run to the next, while the interpreter lives
    EXPECT_EQ(roda(QStringLiteral("contador = 41")), QString());
    // Works only if the previous run's globals are still there: 41 + 1 gives 42. In a new
    // interpreter this would be a NameError.
    EXPECT_EQ(roda(QStringLiteral("contador += 1\nprint(contador)")), QStringLiteral("42\n"));
    // the values of the parameter page are handed in
    EXPECT_EQ(roda(QStringLiteral("print(parametros['cidade'], parametros['uf'])"),
                   {{QStringLiteral("cidade"), QStringLiteral("São Paulo")}, {QStringLiteral("uf"), QStringLiteral("SP")}}),
              QStringLiteral("São Paulo SP\n"));
    // Ends the interpreter; the next run starts another one, where contador is unknown.
    executor.encerra();
    EXPECT_EQ(roda(QStringLiteral("print('contador' in globals())")), QStringLiteral("False\n"));
}

TEST(PythonAusente, AMissingInterpreterGivesAMessage)
{
    kiv::reports::personalizados::AmbienteScript ambiente;
    ambiente.interpretador = QStringLiteral("/nao/existe/python3");
    ExecutorPython executor(ambiente);
    const auto r = executor.executa(QStringLiteral("print(1)"), {}, {});
    EXPECT_FALSE(r.executou);
    // The same flag is set when the sandbox cannot be made, so the start of the message is what
    // tells the two cases apart.
    EXPECT_TRUE(r.semInterpretador);
    EXPECT_TRUE(r.saida.startsWith(QStringLiteral("Não foi possível iniciar o Python"))) << r.saida.toStdString();
}

TEST(PythonBanco, TheScriptLoginReadsAndCannotWrite)
{
    if (!temPsycopg2() || !podeIsolar())
        GTEST_SKIP() << "python3-psycopg2 and a sandbox are needed (scripts/install.sh installs them)";
    const QString papel = QStringLiteral("kiv_consulta_teste_py");
    auto& pg = kiv::testing::PgTestServer::instance();
    pg.execAdmin(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') then "
                                "create role %1 login nosuperuser nocreatedb nocreaterole noinherit; end if; end $$")
                     .arg(papel));
    pg.execAdmin(QStringLiteral("alter role %1 set default_transaction_read_only = on").arg(papel));
    kiv::shell::testing::BancoTeste banco(QStringLiteral("python_banco"));
    banco.sql("insert into clientes (id_cliente, nome) values (1, 'ANA')");
    auto& principal = banco.dm->dmgeral->UniConnection1;
    // The script connects by itself through psycopg2 and not through conectaConsulta, so this is
    // called here, before the run.
    kiv::reports::personalizados::concedeConsulta(principal, papel);

    ExecutorPython executor;
    const ConexaoScript conexao {pg.host(), pg.port(), principal.database(), papel, QStringLiteral("qualquer"), QString()};
    // The connection string is empty, so user and database come from conexao. psycopg2 opens a
    // transaction with the first statement, and "set transaction read write" is accepted only
    // before any query in it; hence the rollback after the select and after each error. The second
    // attempt thus really lifts the read-only mode before it tries the insert.
    const auto r = executor.executa(QStringLiteral(
        "import psycopg2\n"
        "c = psycopg2.connect('')\n"
        "cur = c.cursor()\n"
        "cur.execute('select current_user, nome from clientes')\n"
        "print(cur.fetchall())\n"
        "c.rollback()\n"
        "ins = \"insert into clientes (id_cliente, nome) values (2, 'X')\"\n"
        "for sql in (ins, 'set transaction read write; ' + ins):\n"
        "    try:\n"
        "        cur.execute(sql)\n"
        "        c.commit()\n"
        "        print('gravou')\n"
        "    except psycopg2.Error as e:\n"
        "        c.rollback()\n"
        "        print('recusado', e.pgcode)\n"),
        {}, conexao);
    ASSERT_TRUE(r.executou);
    // Two barriers, one code each: 25006 is the read-only transaction, and 42501 is the missing
    // privilege that still stops the insert once the mode is lifted.
    EXPECT_EQ(semDiagnostico(r.saida),
              QStringLiteral("[('%1', 'ANA')]\nrecusado 25006\nrecusado 42501\n").arg(papel))
        << r.saida.toStdString();
    EXPECT_EQ(banco.value("select count(*) from clientes"), QStringLiteral("1"));
}

} // namespace

namespace {

using kiv::reports::personalizados::testing::loginDaPonte;

// Where the processes of a run stand, seen from outside: each one held by a pidfd (a PID reused meanwhile is no
// other process's), and the process namespace they share.
struct Arvore {
    QList<qint64> pids;
    // Runs parallel to pids: entry i belongs to pids[i], and is negative where the process could
    // not be opened.
    QList<int> pidfds;
    QString espaco;   // "pid:[...]" of the namespace
    // Owns the descriptors, so an Arvore is passed by reference: a copy would close them a second
    // time.
    ~Arvore()
    {
        for (int fd : pidfds)
            ::close(fd);
    }
};

QString espacoDe(qint64 pid)
{
    char alvo[64] = {};
    // readlink does not end the text with a zero; the zeroed buffer and the one byte held back do.
    // An empty result means the link could not be read, for instance because the process is gone.
    return ::readlink(QStringLiteral("/proc/%1/ns/pid").arg(pid).toLatin1().constData(), alvo, sizeof alvo - 1) > 0
        ? QString::fromLatin1(alvo)
        : QString();
}

void colhe(Arvore& a, qint64 raiz)
{
    // raiz has to be running: an empty list would make last() below invalid.
    a.pids = kiv::platform::sandbox::tree(raiz);
    // A failed open gives -1 and is kept, so that the two lists stay in step.
    for (qint64 pid : a.pids)
        a.pidfds << int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    // the deepest one is inside
    a.espaco = espacoDe(a.pids.last());
}

// What of the tree is still alive: the PIDs whose process has not ended, and any process anywhere in the namespace.
QStringList vivos(const Arvore& a)
{
    QStringList r;
    for (qsizetype i = 0; i < a.pids.size(); ++i) {
        // A pidfd becomes readable once its process has ended, even before the parent has
        // collected it. With a wait of 0, a poll result of 0 therefore means still running.
        pollfd p {a.pidfds[i], POLLIN, 0};
        if (a.pidfds[i] >= 0 && ::poll(&p, 1, 0) == 0)
            r << QStringLiteral("pid %1").arg(a.pids[i]);
    }
    // This second search finds processes started after the tree was gathered, for which there is
    // no pidfd. The pidfds in turn cover those outside the namespace.
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // Names that are not numbers convert to 0 and drop out. Without the check for an empty
        // espaco, processes whose link cannot be read would compare equal to it.
        if (pid.toLongLong() <= 0 || a.espaco.isEmpty() || espacoDe(pid.toLongLong()) != a.espaco)
            continue;
        QFile linha(QStringLiteral("/proc/%1/cmdline").arg(pid));
        linha.open(QIODevice::ReadOnly);
        // The arguments in cmdline are separated by zero bytes, turned into blanks here to be
        // readable in a failure message.
        r << QStringLiteral("pid %1 (%2) in %3").arg(pid, QString::fromLatin1(linha.readAll().replace('\0', ' ')), a.espaco);
    }
    return r;
}

class Sandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!temPython())
            GTEST_SKIP() << "no /usr/bin/python3 on this machine (scripts/install.sh installs python3)";
        if (!podeIsolar())
            GTEST_SKIP() << kiv::reports::personalizados::faltaParaScripts({}).toStdString();
    }
};

// A script that starts a child in a session of its own, a daemon that forked twice and some more children: every
// way the run ends takes them all, before the end is reported (its own end too, the interpreter kept for the next
// run), and the next run works.
TEST_F(Sandbox, EveryEndOfARunEndsEveryProcessTheScriptStarted)
{
    // The read on the pipe waits for the daemon's byte, so the daemon exists before "pronto" is
    // printed, and "pronto" comes after the last child. The sleeps outlast any limit used here, so
    // none ends by itself, and their different lengths show in a failure message which kind of
    // child survived.
    const char* lanca =
        "import os, subprocess, sys, time\n"
        "subprocess.Popen(['/bin/sleep', '3601'], start_new_session=True)\n"
        "r, w = os.pipe()\n"
        "if os.fork() == 0:\n"
        "    os.setsid()\n"
        "    if os.fork() == 0:\n"
        "        os.write(w, b'x')\n"
        "        os.execv('/bin/sleep', ['/bin/sleep', '3602'])\n"
        "    os._exit(0)\n"
        "os.read(r, 1)\n"
        "for _ in range(5):\n"
        "    subprocess.Popen(['/bin/sleep', '3603'])\n"
        "print('pronto', flush=True)\n";
    struct Caso {
        const char* nome;
        const char* depois;   // what the script does once all are started
        int segundos;
        qint64 saida;
        bool parar;
        const char* motivo;
    };
    // In the output case each print writes 65,537 bytes, so the sixteenth brings the total to
    // 1,048,592 and past the cap of 1 << 20, or 1,048,576. The other cases keep 8 MB so that only
    // the limit they are about can be reached.
    const Caso casos[] = {
        {"Parar", "time.sleep(300)", 60, 8 << 20, true, "Execução interrompida pelo usuário."},
        {"the time limit", "while True: pass", 2, 8 << 20, false, "Tempo limite de 2 s atingido: o script foi parado."},
        {"the output cap", "while True: print('x' * 65536)", 60, 1 << 20, false, "Saída cortada em 1 MB: o script foi parado."},
        // its own end: the interpreter stays for the next run, nothing else does
        {"the script's end", "print('fim')", 60, 8 << 20, false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteScript ambiente;
        ambiente.limites.segundos = c.segundos;
        ambiente.limites.saidaMaxima = c.saida;
        ExecutorPython executor(ambiente);
        Arvore arvore;
        // The handler runs while executa is still waiting, the one moment when the tree can be
        // gathered with its processes alive.
        QObject::connect(&executor, &ExecutorPython::saidaParcial, &executor, [&](const QString& t) {
            // Gathers once only: a second call of colhe would replace pids but append to pidfds,
            // and the two would no longer match.
            if (!t.contains(QStringLiteral("pronto")) || !arvore.pids.isEmpty())
                return;
            // Has to come before para(), after which there is no tree left to read.
            colhe(arvore, executor.pidProcesso());
            if (c.parar)
                executor.para();
        });
        const auto r = executor.executa(QString::fromUtf8(lanca) + QString::fromUtf8(c.depois), {}, {});
        // bubblewrap's two, the interpreter, the child in its session, the daemon, five children
        EXPECT_GE(arvore.pids.size(), 10) << arvore.pids.size();
        if (c.motivo) {
            EXPECT_TRUE(r.parado);
            EXPECT_TRUE(r.saida.endsWith(QString::fromUtf8(c.motivo))) << r.saida.right(200).toStdString();
            // Asked right after executa returns, without any wait, so the processes must be gone
            // before the result is handed over.
            EXPECT_EQ(vivos(arvore).join(QStringLiteral("; ")).toStdString(), "") << "nothing of the run outlives its end";
        } else {
            EXPECT_TRUE(r.executou && !r.parado) << r.saida.toStdString();
            // What runs on is bubblewrap's init and the interpreter: the rest ended (what the interpreter started waits
            // there, ended, for the next run to take it).
            QStringList correndo;
            for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
                QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
                if (pid.toLongLong() <= 0 || espacoDe(pid.toLongLong()) != arvore.espaco || !estado.open(QIODevice::ReadOnly))
                    continue;
                const QByteArray s = estado.readAll();
                // The line reads "pid (name) state", and the name may itself hold blanks or
                // parentheses, hence the search for the last one. In "12 (sleep) Z" it is at 9,
                // and the state at 11. Z marks a process that has ended but was not yet collected.
                if (s.mid(s.lastIndexOf(')') + 2, 1) != "Z")
                    correndo << QString::fromLatin1(s.left(s.lastIndexOf(')') + 1));
            }
            EXPECT_EQ(correndo.size(), 2) << correndo.join(QStringLiteral("; ")).toStdString();
            EXPECT_EQ(correndo.filter(QStringLiteral("sleep")), QStringList());
        }
        // The same executor must serve again, whether its interpreter was stopped with the run or
        // kept.
        const auto depois = executor.executa(QStringLiteral("print('de novo')"), {}, {});
        EXPECT_TRUE(depois.executou) << depois.saida.toStdString();
        EXPECT_TRUE(depois.saida.endsWith(QStringLiteral("de novo\n"))) << depois.saida.toStdString();
    }
}

// The bounds hold for the run as a whole: processes, memory of all of them, and what can be written where.
TEST_F(Sandbox, TheProcessesTheirMemoryAndTheFoldersAreBoundedForTheWholeRun)
{
    struct Caso {
        const char* nome;
        const char* codigo;
        const char* saida;    // what the script prints once it stops growing; empty: the run is stopped
        const char* motivo;   // how the stopped run ends
    };
    // In the folder case escrito counts whole megabytes that were flushed, so it is the room
    // found; EROFS comes from open itself and leaves it at 0. In the last case each child holds
    // 110 MB, below the bound of 300, but three hold 330. They report on one pipe and then block
    // on another that nobody writes to, so their memory stays in use together.
    const Caso casos[] = {
        {"many processes",
         "import os, time\n"
         "n = 0\n"
         "try:\n"
         "    while n < 1000:\n"
         "        if os.fork() == 0:\n"
         "            time.sleep(60)\n"
         "            os._exit(0)\n"
         "        n += 1\n"
         "except OSError as e:\n"
         "    print('recusado', e.errno, n <= 12)\n",
         "recusado 11 True\n", ""},
        {"a full folder, /tmp and /dev/shm; the rest read-only",
         "import errno\n"
         "for pasta in ['/trabalho', '/tmp', '/dev/shm', '/', '/dev', '/usr']:\n"
         "    escrito = 0\n"
         "    try:\n"
         "        with open(pasta.rstrip('/') + '/cheio', 'wb') as f:\n"
         "            while escrito < (1 << 30):\n"
         "                f.write(b'x' * (1 << 20))\n"
         "                f.flush()\n"
         "                escrito += 1\n"
         "    except OSError as e:\n"
         "        print(pasta, errno.errorcode[e.errno], escrito)\n",
         "/trabalho ENOSPC 8\n/tmp ENOSPC 64\n/dev/shm ENOSPC 64\n/ EROFS 0\n/dev EROFS 0\n/usr EROFS 0\n", ""},
        {"one process past the memory bound",
         "try:\n"
         "    x = b'\\x01' * (400 << 20)\n"
         "except MemoryError:\n"
         "    print('MemoryError')\n",
         "MemoryError\n", ""},
        {"three processes that together pass it",
         "import os, time\n"
         "print('espaco', os.readlink('/proc/self/ns/pid'), flush=True)\n"
         "feito, espera = os.pipe(), os.pipe()\n"
         "for _ in range(3):\n"
         "    if os.fork() == 0:\n"
         "        x = b'\\x01' * (110 << 20)\n"
         "        os.write(feito[1], b'x')\n"
         "        os.read(espera[0], 1)\n"
         "        os._exit(0)\n"
         "for _ in range(3):\n"
         "    os.read(feito[0], 1)\n"
         "print('cheios', flush=True)\n"
         "time.sleep(60)\n",
         "", "O script e o que ele iniciou passaram de 300 MB de memória: o script foi parado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteScript ambiente;
        ambiente.limites.segundos = 60;
        // Matched by the "n <= 12" in the first script: a fork has to fail with errno 11, EAGAIN,
        // by then at the latest.
        ambiente.limites.processos = 12;
        ambiente.limites.pastaMb = 8;
        ambiente.limites.memoriaMb = 300;
        ExecutorPython executor(ambiente);
        const auto r = executor.executa(QString::fromUtf8(c.codigo), {}, {});
        // An empty expected output marks the case in which the executor stops the run from
        // outside; in the others the script meets the bound as an error of its own and goes on to
        // its end.
        if (*c.saida) {
            EXPECT_TRUE(r.executou) << r.saida.toStdString();
            EXPECT_EQ(semDiagnostico(r.saida), QString::fromUtf8(c.saida));
        } else {
            EXPECT_TRUE(r.parado);
            // The time limit is also 60 seconds, so the reason is compared and not just that the
            // run was stopped.
            EXPECT_TRUE(r.saida.endsWith(QString::fromUtf8(c.motivo))) << r.saida.right(200).toStdString();
            // the namespace the script printed holds nothing any more
            Arvore arvore;
            for (const QString& linha : r.saida.split(u'\n'))
                if (linha.startsWith(QStringLiteral("espaco ")))
                    arvore.espaco = linha.mid(7);
            // With no namespace text vivos would skip every process and return an empty list, and
            // the check below would pass without having looked at anything.
            ASSERT_TRUE(arvore.espaco.startsWith(QStringLiteral("pid:["))) << r.saida.toStdString();
            EXPECT_EQ(vivos(arvore).join(QStringLiteral("; ")).toStdString(), "");
        }
    }
}

// The bridge is the only way to the database, and it logs in as the scripts' login whatever the script names.
TEST_F(Sandbox, AScriptSeesNeitherTheProgramsFilesNorTheNetworkAndReachesTheDatabaseOnlyAsItsLogin)
{
    if (!temPsycopg2())
        GTEST_SKIP() << "python3-psycopg2 is not installed on this machine (scripts/install.sh installs it)";
    QTemporaryDir programa;
    for (const char* nome : {"conf.ini", "kiv-secret.key", "kiv-site.key"}) {
        QFile f(programa.filePath(QLatin1String(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SENHA=segredo\n");
    }
    AmbienteScript ambiente;
    // Adds the folder holding the three files to what the script must not see; their paths are
    // then given to the script, which tries to open them.
    ambiente.ocultos << programa.path();
    ExecutorPython executor(ambiente);
    auto& pg = kiv::testing::PgTestServer::instance();
    const auto& login = loginDaPonte("scram-sha-256");
    kiv::shell::testing::BancoTeste banco(QStringLiteral("python_isolado"));
    const QString nomeBanco = banco.dm->dmgeral->UniConnection1.database();
    // The role exists, so the refusal of "kiv" further down cannot be put down to an unknown user.
    pg.execAdmin(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = 'kiv') then "
                                "create role kiv login; end if; end $$"));
    const ConexaoScript conexao {pg.host(), pg.port(), nomeBanco, login.papel, login.senha, QString()};
    // The chained arg calls fill %1 with the three quoted paths, %2 with the test server's port
    // and %3 with its user. The script catches its own errors and prints a line per attempt, so
    // one refusal does not hide the next.
    const QString codigo = QStringLiteral(
        "import os, socket\n"
        "for caminho in [%1, '/etc/passwd', '/root', os.path.expanduser('~root')]:\n"
        "    try:\n"
        "        open(caminho).read()\n"
        "        print('leu', caminho)\n"
        "    except OSError as e:\n"
        "        print('recusado', type(e).__name__)\n"
        "s = socket.socket()\n"
        "s.settimeout(2)\n"
        "try:\n"
        "    s.connect(('127.0.0.1', %2))\n"
        "    print('conectou')\n"
        "except OSError as e:\n"
        "    print('sem rede', type(e).__name__)\n"
        "print('interfaces', sorted(n for _, n in socket.if_nameindex()))\n"
        "print(os.getcwd(), os.environ.get('HOME'), sorted(os.listdir('/')), os.getuid(), 'PGPASSWORD' in os.environ)\n"
        "import psycopg2\n"
        "for pedido in [{}, {'user': 'kiv'}, {'user': 'postgres'}, {'user': '%3'}, {'dbname': 'postgres'}, "
        "{'dbname': 'template1'}]:\n"
        "    try:\n"
        "        c = psycopg2.connect('', **pedido)\n"
        "        cur = c.cursor()\n"
        "        cur.execute('select current_user, current_database()')\n"
        "        print('banco', *cur.fetchone())\n"
        "        c.close()\n"
        "    except psycopg2.Error as e:\n"
        "        print('recusado', str(e).split('FATAL:')[-1].strip())\n")
                               .arg(QStringLiteral("'%1', '%2', '%3'")
                                        .arg(programa.filePath(QStringLiteral("conf.ini")), programa.filePath(QStringLiteral("kiv-secret.key")),
                                             programa.filePath(QStringLiteral("kiv-site.key"))))
                               .arg(pg.port())
                               .arg(pg.user());
    const auto r = executor.executa(codigo, {}, conexao);
    ASSERT_TRUE(r.executou) << r.saida.toStdString();
    const QStringList linhas = semDiagnostico(r.saida).split(u'\n', Qt::SkipEmptyParts);
    // Six paths, one connection attempt, the interfaces, the surroundings and six logins make 15.
    // The fixed indexes below rely on it, hence ASSERT.
    ASSERT_EQ(linhas.size(), 15) << r.saida.toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(linhas[i].startsWith(QStringLiteral("recusado"))) << linhas[i].toStdString();
    EXPECT_TRUE(linhas[6].startsWith(QStringLiteral("sem rede"))) << linhas[6].toStdString();
    // No way out but its own loopback, shown without sending anything anywhere.
    EXPECT_EQ(linhas[7], QStringLiteral("interfaces ['lo']")) << linhas[7].toStdString();
    // run by root, the sandbox is an ordinary account's; the password stays with the bridge
    const QString conta = QString::number(::geteuid() == 0 ? 65534 : ::getuid());
    // The folder listing varies with the machine, so only the start and the end of this line are
    // compared.
    EXPECT_TRUE(linhas[8].startsWith(QStringLiteral("/trabalho /trabalho ['bin', 'dev', 'etc', 'lib'")))
        << linhas[8].toStdString();
    EXPECT_TRUE(linhas[8].endsWith(QStringLiteral("] %1 False").arg(conta))) << linhas[8].toStdString();
    // Of the six logins just the first, which names nothing, gets in. The other five ask for
    // another user or database and must get the bridge's own message, which says what was allowed
    // and what was asked for.
    const QStringList esperadas {
        QStringLiteral("banco %1 %2").arg(login.papel, nomeBanco),
        QStringLiteral("recusado Os scripts entram no banco só como %1, e este pediu \"kiv\".").arg(login.papel),
        QStringLiteral("recusado Os scripts entram no banco só como %1, e este pediu \"postgres\".").arg(login.papel),
        QStringLiteral("recusado Os scripts entram no banco só como %1, e este pediu \"%2\".").arg(login.papel, pg.user()),
        QStringLiteral("recusado Os scripts entram só no banco %1, e este pediu \"postgres\".").arg(nomeBanco),
        QStringLiteral("recusado Os scripts entram só no banco %1, e este pediu \"template1\".").arg(nomeBanco),
    };
    EXPECT_EQ(linhas.mid(9), esperadas);
}

// Where no sandbox with a network of its own can be made, scripts are refused, and the message says what is missing.
TEST(SemIsolamento, ScriptsAreRefusedNamingWhatIsMissing)
{
    struct Caso {
        QString bubblewrap;
        const char* falta;
    };
    // Neither case needs Python or a working sandbox on the machine, so this test has no skip.
    // /bin/false can be started but exits with failure whatever its arguments, which stands for an
    // installed bubblewrap that does not work.
    const Caso casos[] = {
        {QStringLiteral("/nao/existe/bwrap"), "o bubblewrap (/nao/existe/bwrap) não está instalado (pacote bubblewrap)"},
        // a bubblewrap that cannot make its namespaces, as where the kernel refuses them
        {QStringLiteral("/bin/false"), "o bubblewrap não consegue criar seus espaços separados"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bubblewrap.toStdString());
        AmbienteScript ambiente;
        ambiente.bubblewrap = c.bubblewrap;
        ExecutorPython executor(ambiente);
        const auto r = executor.executa(QStringLiteral("print(1)"), {}, {});
        EXPECT_FALSE(r.executou);
        EXPECT_TRUE(r.semInterpretador);
        EXPECT_TRUE(r.saida.startsWith(QStringLiteral("Os scripts rodam isolados do programa, sem rede, e aqui não há como isolá-los: ")))
            << r.saida.toStdString();
        EXPECT_TRUE(r.saida.contains(QString::fromUtf8(c.falta))) << r.saida.toStdString();
    }
}

} // namespace
