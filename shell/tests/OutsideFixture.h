// Shared test fixture: a central database on a throwaway MariaDB server and an empty local
// PostgreSQL database, both fresh for each test.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/MySqlConnection.h"
#include "platform/db/Query.h"
#include "platform/testing/MariaDbTestServer.h"
#include "platform/testing/PgTestServer.h"

#include <gtest/gtest.h>

namespace kiv::shell::testing {

// Sets up the two ends of an update: a central MariaDB database holding the tables the update and
// version check read, and an empty local PostgreSQL one. A test puts rows into the central with
// `estrutura`, runs the code under test over `central` and `local`, then reads PostgreSQL's
// catalogs through `colunas`, `chave` and `existe`. Both connections are open when the test body
// starts.
class OutsideFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& maria = kiv::testing::MariaDbTestServer::instance();
        // GTEST_SKIP returns from SetUp, so without a MariaDB server nothing below runs, the test
        // body is not entered and the test counts as skipped, not failed.
        if (!maria.available())
            GTEST_SKIP() << maria.why().toStdString();
        centralDb = maria.createDatabase(QStringLiteral("central"));
        maria.configure(central, centralDb);
        central.connect();
        for (const char* sql : {
                 "create table estrutura_kiv (id int auto_increment primary key, tabela varchar(100), "
                 "campo varchar(100), tipo varchar(100), pk tinyint(1), banco varchar(10), padrao varchar(100))",
                 "create table atualizacoes (id_atualizacao int auto_increment primary key, projeto varchar(10), "
                 "versao varchar(40), data datetime, alteracoes text)",
                 "create table atualizacoes_banco (id int auto_increment primary key, banco varchar(10), comando text)",
                 "create table mensagens (id_mensagem int auto_increment primary key, data date not null, "
                 "titulo varchar(255) not null, mensagem text, ativo varchar(3))",
                 "create table log_kiv (id_log_kiv int auto_increment primary key, cnpj varchar(17), "
                 "empresa varchar(120), data datetime, erro longtext)"})
            central.execSql(QString::fromLatin1(sql));

        auto& pg = kiv::testing::PgTestServer::instance();
        localDb = pg.createDatabase(QStringLiteral("outside"));
        configureLocal(local);
        local.connect();
    }

    // An empty `db` means `localDb`, which must therefore be set before the call. The application
    // name matters to the tests of the session guard; a caller that wants another name or user
    // sets it after this call and before connecting.
    void configureLocal(platform::db::Connection& c, const QString& db = {}) const
    {
        auto& pg = kiv::testing::PgTestServer::instance();
        c.setServer(pg.host());
        c.setPort(pg.port());
        c.setUsername(pg.user());
        c.setDatabase(db.isEmpty() ? localDb : db);
        c.setApplicationName(QStringLiteral("KIV"));
    }

    void estrutura(const QString& tabela, const QString& campo, const QString& tipo, bool pk = false,
                   const QString& banco = QStringLiteral("KIV"), const QString& padrao = {})
    {
        central.execSql(QStringLiteral("insert into estrutura_kiv (tabela, campo, tipo, pk, banco, padrao) "
                                       "values (:t, :c, :tipo, :pk, :b, :p)"),
                        {{QStringLiteral("t"), tabela}, {QStringLiteral("c"), campo}, {QStringLiteral("tipo"), tipo},
                         {QStringLiteral("pk"), pk ? 1 : 0}, {QStringLiteral("b"), banco},
                         {QStringLiteral("p"), padrao}});
    }

    // Column name -> type as the server prints it, of a local table.
    QMap<QString, QString> colunas(const QString& tabela)
    {
        // format_type with atttypmod prints the length too, as in "character varying(40)"; a
        // serial column reads "integer". System columns (attnum below 1) and dropped ones are left
        // out, and an unknown table gives an empty map.
        platform::db::Query q(local, QStringLiteral(
            "select a.attname, format_type(a.atttypid, a.atttypmod) as tipo from pg_attribute a "
            "join pg_class c on c.oid = a.attrelid where c.relname = :t and a.attnum > 0 and not a.attisdropped"));
        q.setParam(QStringLiteral("t"), tabela);
        q.open();
        QMap<QString, QString> out;
        for (q.first(); !q.eof(); q.next())
            out.insert(q.fieldByName(QStringLiteral("attname")).asString(), q.fieldByName(QStringLiteral("tipo")).asString());
        return out;
    }

    QStringList chave(const QString& tabela)
    {
        // The key's columns come in order of name, not of their place in the key; the list is
        // empty when the table has no primary key.
        platform::db::Query q(local, QStringLiteral(
            "select a.attname from pg_index i join pg_class c on c.oid = i.indrelid "
            "join pg_attribute a on a.attrelid = c.oid and a.attnum = any(i.indkey) "
            "where c.relname = :t and i.indisprimary order by a.attname"));
        q.setParam(QStringLiteral("t"), tabela);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out.append(q.fieldByName(QStringLiteral("attname")).asString());
        return out;
    }

    bool existe(const QString& tabela)
    {
        // relkind 'r' counts ordinary tables alone, so an index, a sequence or a view of that name
        // does not make this true.
        return local.selectValue(QStringLiteral("select count(*) from pg_class where relname = :t and relkind = 'r'"),
                                 {{QStringLiteral("t"), tabela}})
                   .toInt()
               == 1;
    }

    QString centralDb;
    QString localDb;
    platform::db::MySqlConnection central;
    platform::db::Connection local;
};

} // namespace kiv::shell::testing
