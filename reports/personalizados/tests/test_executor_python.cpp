#include "reports/personalizados/ExecutorPython.h"

#include "platform/testing/PgTestServer.h"
#include "reports/personalizados/ConsultaPersonalizada.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

bool temPsycopg2()
{
    if (!temPython())
        return false;
    QProcess p;
    p.start(kPython, {QStringLiteral("-I"), QStringLiteral("-c"), QStringLiteral("import psycopg2")});
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The two diagnostic lines each run begins with.
QString semDiagnostico(const QString& saida)
{
    QStringList linhas = saida.split(u'\n');
    EXPECT_GE(linhas.size(), 2);
    EXPECT_TRUE(linhas.value(0).startsWith(QStringLiteral("Caminhos de busca: ["))) << saida.toStdString();
    EXPECT_TRUE(linhas.value(1).startsWith(QStringLiteral("Sucesso! Psycopg2 localizado em: "))
                || linhas.value(1).startsWith(QStringLiteral("Erro detalhado: ")))
        << saida.toStdString();
    return linhas.mid(2).join(u'\n');
}

TEST(FonteDoScript, TheCodingLineRule)
{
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
    }
    QString roda(const QString& codigo, const QHash<QString, QString>& parametros = {})
    {
        const auto r = executor.executa(codigo, parametros, {});
        EXPECT_TRUE(r.executou) << r.saida.toStdString();
        return semDiagnostico(r.saida);
    }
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
    EXPECT_EQ(roda(QStringLiteral("contador += 1\nprint(contador)")), QStringLiteral("42\n"));
    // the values of the parameter page are handed in
    EXPECT_EQ(roda(QStringLiteral("print(parametros['cidade'], parametros['uf'])"),
                   {{QStringLiteral("cidade"), QStringLiteral("São Paulo")}, {QStringLiteral("uf"), QStringLiteral("SP")}}),
              QStringLiteral("São Paulo SP\n"));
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
    EXPECT_TRUE(r.semInterpretador);
    EXPECT_TRUE(r.saida.startsWith(QStringLiteral("Não foi possível iniciar o Python"))) << r.saida.toStdString();
}

TEST(PythonBanco, TheScriptLoginReadsAndCannotWrite)
{
    if (!temPsycopg2())
        GTEST_SKIP() << "python3-psycopg2 is not installed on this machine (scripts/install.sh installs it)";
    const QString papel = QStringLiteral("kiv_consulta_teste_py");
    auto& pg = kiv::testing::PgTestServer::instance();
    pg.execAdmin(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') then "
                                "create role %1 login nosuperuser nocreatedb nocreaterole noinherit; end if; end $$")
                     .arg(papel));
    pg.execAdmin(QStringLiteral("alter role %1 set default_transaction_read_only = on").arg(papel));
    kiv::shell::testing::BancoTeste banco(QStringLiteral("python_banco"));
    banco.sql("insert into clientes (id_cliente, nome) values (1, 'ANA')");
    auto& principal = banco.dm->dmgeral->UniConnection1;
    kiv::reports::personalizados::concedeConsulta(principal, papel);

    ExecutorPython executor;
    const ConexaoScript conexao {pg.host(), pg.port(), principal.database(), papel, QStringLiteral("qualquer"), QString()};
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
    EXPECT_EQ(semDiagnostico(r.saida),
              QStringLiteral("[('%1', 'ANA')]\nrecusado 25006\nrecusado 42501\n").arg(papel))
        << r.saida.toStdString();
    EXPECT_EQ(banco.value("select count(*) from clientes"), QStringLiteral("1"));
}

} // namespace

namespace {

struct LimitesParaCaso {
    int segundos;
    qint64 saida;
};

bool temBubblewrap()
{
    return kiv::reports::personalizados::bubblewrapFunciona(QStringLiteral("/usr/bin/bwrap"));
}

// Whether a process whose command line holds `marca` is still on the machine.
bool processoVivo(const QByteArray& marca)
{
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (f.open(QIODevice::ReadOnly) && f.readAll().replace('\0', ' ').contains(marca))
            return true;
    }
    return false;
}

// Waits, with the events going on, until `feito` holds or five seconds pass.
bool ate(const std::function<bool()>& feito)
{
    QDeadlineTimer prazo(5000);
    while (!feito()) {
        if (prazo.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

class Sandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!temPython())
            GTEST_SKIP() << "no /usr/bin/python3 on this machine (scripts/install.sh installs python3)";
        if (!temBubblewrap())
            GTEST_SKIP() << "bubblewrap cannot make its namespaces here (scripts/install.sh installs bubblewrap)";
    }
};

} // namespace

// What a careless or hostile script does to the run: each case ends with the run stopped and its reason shown,
// the process gone with what it started, and the next run working.
TEST_F(Sandbox, AScriptThatLoopsFloodsOrIsStoppedEndsWithItsProcessAndTheNextRunWorks)
{
    struct Caso {
        const char* nome;
        const char* codigo;
        LimitesParaCaso limites;
        bool parar;                // "Parar" once it printed "pronto"
        const char* motivo;
    };
    const Caso casos[] = {
        {"a loop past the time limit", "import subprocess\nsubprocess.Popen(['/bin/sleep', '3101'])\nwhile True: pass",
         {2, 8 << 20}, false, "Tempo limite de 2 s atingido: o script foi parado."},
        {"a flood past the output cap", "while True: print('x' * 65536)", {60, 1 << 20}, false,
         "Saída cortada em 1 MB: o script foi parado."},
        {"a run stopped by the user, its children with it",
         "import subprocess, time\nsubprocess.Popen(['/bin/sleep', '3102'])\nprint('pronto', flush=True)\ntime.sleep(300)",
         {60, 8 << 20}, true, "Execução interrompida pelo usuário."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AmbienteScript ambiente;
        ambiente.limites.segundos = c.limites.segundos;
        ambiente.limites.saidaMaxima = c.limites.saida;
        ExecutorPython executor(ambiente);
        if (c.parar)
            QObject::connect(&executor, &ExecutorPython::saidaParcial, &executor, [&executor](const QString& t) {
                if (t.contains(QStringLiteral("pronto")))
                    executor.para();
            });
        QElapsedTimer relogio;
        relogio.start();
        const auto r = executor.executa(QString::fromUtf8(c.codigo), {}, {});
        EXPECT_LT(relogio.elapsed(), 30000);
        EXPECT_TRUE(r.parado);
        EXPECT_FALSE(r.executou);
        EXPECT_TRUE(r.saida.endsWith(QString::fromUtf8(c.motivo))) << r.saida.right(200).toStdString();
        EXPECT_LE(r.saida.size(), c.limites.saida + 4096) << "the output kept stays under its cap";
        EXPECT_FALSE(executor.executando());
        EXPECT_TRUE(ate([] { return !processoVivo("3101") && !processoVivo("3102"); })) << "what the script started is gone";
        const auto depois = executor.executa(QStringLiteral("print('de novo')"), {}, {});
        EXPECT_TRUE(depois.executou) << depois.saida.toStdString();
        EXPECT_TRUE(depois.saida.endsWith(QStringLiteral("de novo\n"))) << depois.saida.toStdString();
    }
}

TEST_F(Sandbox, AScriptSeesNeitherTheProgramsFilesNorTheNetworkOnlyItsFolderAndTheDatabase)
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
    ambiente.ocultos << programa.path();
    ExecutorPython executor(ambiente);
    auto& pg = kiv::testing::PgTestServer::instance();
    kiv::shell::testing::BancoTeste banco(QStringLiteral("python_isolado"));
    const ConexaoScript conexao {pg.host(), pg.port(), banco.dm->dmgeral->UniConnection1.database(), pg.user(), QString(), QString()};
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
        "print(os.getcwd(), os.environ.get('HOME'), sorted(os.listdir('/')))\n"
        "open('resultado.txt', 'w').write('ok')\n"
        "import psycopg2\n"
        "c = psycopg2.connect('')\n"
        "cur = c.cursor()\n"
        "cur.execute('select 40 + 2')\n"
        "print('banco', cur.fetchone()[0])\n")
                               .arg(QStringLiteral("'%1', '%2', '%3'")
                                        .arg(programa.filePath(QStringLiteral("conf.ini")), programa.filePath(QStringLiteral("kiv-secret.key")),
                                             programa.filePath(QStringLiteral("kiv-site.key"))))
                               .arg(pg.port());
    const auto r = executor.executa(codigo, {}, conexao);
    ASSERT_TRUE(r.executou) << r.saida.toStdString();
    const QStringList linhas = semDiagnostico(r.saida).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 10) << r.saida.toStdString();
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(linhas[i].startsWith(QStringLiteral("recusado"))) << linhas[i].toStdString();
    EXPECT_TRUE(linhas[6].startsWith(QStringLiteral("sem rede"))) << linhas[6].toStdString();
    // No way out but its own loopback, shown without sending anything anywhere.
    EXPECT_EQ(linhas[7], QStringLiteral("interfaces ['lo']")) << linhas[7].toStdString();
    EXPECT_TRUE(linhas[8].startsWith(QStringLiteral("/trabalho /trabalho ['bin', 'dev', 'etc', 'lib'")))
        << linhas[8].toStdString();
    EXPECT_EQ(linhas[9], QStringLiteral("banco 42")) << "the database through the program's bridge";
}

// Where the kernel refuses bubblewrap: the dedicated account, which cannot read the program's files, still
// reaches the database through the bridge, and is stopped at the time limit.
TEST(ContaDedicada, AScriptRunsAsTheAccountThatCannotReadTheProgramsFiles)
{
    if (!temPsycopg2() || !QFileInfo(QStringLiteral("/usr/bin/sudo")).isExecutable())
        GTEST_SKIP() << "python3-psycopg2 and sudo are needed";
    QProcess id;
    id.start(QStringLiteral("/usr/bin/sudo"), {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("kiv-scripts"),
                                                QStringLiteral("/usr/bin/true")});
    if (!id.waitForFinished(10000) || id.exitCode() != 0)
        GTEST_SKIP() << "no account kiv-scripts this user may start programs as (scripts/run.sh makes it where needed)";
    QTemporaryDir programa;
    QFile conf(programa.filePath(QStringLiteral("conf.ini")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("SENHA=segredo\n");
    conf.close();
    conf.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    AmbienteScript ambiente;
    ambiente.isolamento = kiv::reports::personalizados::Isolamento::UsuarioDedicado;
    ambiente.limites.segundos = 2;
    ExecutorPython executor(ambiente);
    auto& pg = kiv::testing::PgTestServer::instance();
    kiv::shell::testing::BancoTeste banco(QStringLiteral("python_conta"));
    const ConexaoScript conexao {pg.host(), pg.port(), banco.dm->dmgeral->UniConnection1.database(), pg.user(), QString(), QString()};
    const auto r = executor.executa(QStringLiteral("import getpass, psycopg2\n"
                                                   "try:\n"
                                                   "    open('%1').read()\n"
                                                   "    print('leu')\n"
                                                   "except OSError as e:\n"
                                                   "    print('recusado', type(e).__name__)\n"
                                                   "print(getpass.getuser())\n"
                                                   "c = psycopg2.connect('')\n"
                                                   "cur = c.cursor()\n"
                                                   "cur.execute('select 40 + 2')\n"
                                                   "print('banco', cur.fetchone()[0])\n")
                                        .arg(conf.fileName()),
                                    {}, conexao);
    ASSERT_TRUE(r.executou) << r.saida.toStdString();
    EXPECT_EQ(semDiagnostico(r.saida), QStringLiteral("recusado PermissionError\nkiv-scripts\nbanco 42\n"));
    const auto laco = executor.executa(QStringLiteral("while True: pass"), {}, conexao);
    EXPECT_TRUE(laco.parado);
    EXPECT_TRUE(laco.saida.endsWith(QStringLiteral("Tempo limite de 2 s atingido: o script foi parado."))) << laco.saida.toStdString();
}
