#include "reports/personalizados/ExecutorPython.h"

#include "platform/testing/PgTestServer.h"
#include "reports/personalizados/ConsultaPersonalizada.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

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
    ExecutorPython executor(QStringLiteral("/nao/existe/python3"));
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
    const ConexaoScript conexao {pg.host(), pg.port(), principal.database(), papel, QStringLiteral("qualquer")};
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
