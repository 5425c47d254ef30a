// Logins of the test cluster that log in by each of PostgreSQL's password methods (the cluster's own rules let
// everything else in without one), for the bridge to log in as.
#pragma once

#include "platform/testing/PgTestServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>

#include <libpq-fe.h>

#include <gtest/gtest.h>

namespace kiv::reports::personalizados::testing {

struct LoginDaPonte {
    const char* metodo;   // as pg_hba.conf names it
    QString papel;
    QString senha;
};

// One statement on the server itself, as the superuser; its first value.
inline QString valorNoServidor(const QString& sql, const QString& banco = QStringLiteral("postgres"))
{
    auto& pg = kiv::testing::PgTestServer::instance();
    PGconn* c = PQconnectdb(pg.conninfo(banco).toUtf8().constData());
    QString v;
    if (PQstatus(c) == CONNECTION_OK) {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            v = QString::fromUtf8(PQgetvalue(r, 0, 0));
        else
            ADD_FAILURE() << PQresultErrorMessage(r);
        PQclear(r);
    } else {
        ADD_FAILURE() << PQerrorMessage(c);
    }
    PQfinish(c);
    return v;
}

// The logins, made once per test process: their rules go first in the cluster's pg_hba.conf (on its socket and
// on 127.0.0.1), and the server has read them before this returns.
inline const QList<LoginDaPonte>& loginsDaPonte()
{
    static const QList<LoginDaPonte> logins = [] {
        const QList<LoginDaPonte> l {{"scram-sha-256", QStringLiteral("kiv_ponte_scram"), QStringLiteral("Scr4m-s3nha")},
                                     {"md5", QStringLiteral("kiv_ponte_md5"), QStringLiteral("Md5-s3nha")},
                                     {"password", QStringLiteral("kiv_ponte_texto"), QStringLiteral("T3xto-s3nha")},
                                     {"trust", QStringLiteral("kiv_ponte_confia"), QString()}};
        auto& pg = kiv::testing::PgTestServer::instance();
        QByteArray regras;
        for (const LoginDaPonte& x : l) {
            const bool md5 = qstrcmp(x.metodo, "md5") == 0;
            pg.execAdmin(QStringLiteral("set password_encryption = '%1'; "
                                        "do $$ begin if not exists (select 1 from pg_roles where rolname = '%2') then "
                                        "create role %2 login; end if; end $$; alter role %2 password '%3'")
                             .arg(md5 ? QStringLiteral("md5") : QStringLiteral("scram-sha-256"), x.papel, x.senha));
            regras += QStringLiteral("local all %1 %2\nhost all %1 127.0.0.1/32 %2\n").arg(x.papel, QLatin1String(x.metodo)).toUtf8();
        }
        QFile hba(valorNoServidor(QStringLiteral("show hba_file")));
        EXPECT_TRUE(hba.open(QIODevice::ReadWrite)) << hba.fileName().toStdString();
        const QByteArray antes = hba.readAll();
        if (!antes.startsWith(regras)) {
            hba.resize(0);
            hba.write(regras + antes);
        }
        hba.close();
        // A new session carries the time the server last read its files: once it is past the reload, the rules hold.
        const QString lido = valorNoServidor(QStringLiteral("select pg_conf_load_time()::text"));
        valorNoServidor(QStringLiteral("select pg_reload_conf()::text"));
        QDeadlineTimer prazo(20000);
        while (valorNoServidor(QStringLiteral("select pg_conf_load_time()::text")) == lido && !prazo.hasExpired())
            QCoreApplication::processEvents();
        return l;
    }();
    return logins;
}

inline const LoginDaPonte& loginDaPonte(const char* metodo)
{
    for (const LoginDaPonte& l : loginsDaPonte())
        if (qstrcmp(l.metodo, metodo) == 0)
            return l;
    std::abort();
}

} // namespace kiv::reports::personalizados::testing
