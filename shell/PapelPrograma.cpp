#include "shell/PapelPrograma.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <libpq-fe.h>

namespace kiv::shell {

using platform::db::Connection;

namespace {

// The SCRAM verifier of the password, made here: the password itself never reaches the server or its log.
QString literalDoVerificador(Connection& c, const QString& papel, const QString& senha)
{
    if (senha.isEmpty())
        throw platform::db::DbError(QStringLiteral("papel %1: senha vazia").arg(papel));
    char* v = PQencryptPasswordConn(c.native(), senha.toUtf8().constData(), papel.toUtf8().constData(),
                                    "scram-sha-256");
    if (!v)
        throw platform::db::ConnectionError(QString::fromUtf8(PQerrorMessage(c.native())).trimmed());
    const QByteArray verificador(v);
    PQfreemem(v);
    char* lit = PQescapeLiteral(c.native(), verificador.constData(), size_t(verificador.size()));
    if (!lit)
        throw platform::db::ConnectionError(QString::fromUtf8(PQerrorMessage(c.native())).trimmed());
    const QString texto = QString::fromUtf8(lit);
    PQfreemem(lit);
    return texto;
}

void criaOuCorrige(Connection& c, const QString& papel, const QString& atributos)
{
    const bool existe = c.selectValue(QStringLiteral("select count(*) from pg_roles where rolname = :p"),
                                      {{QStringLiteral("p"), papel}})
                            .toInt()
        > 0;
    c.execSql(QStringLiteral("%1 role %2 %3")
                  .arg(existe ? QStringLiteral("alter") : QStringLiteral("create"), c.quoteIdentifier(papel), atributos));
}

QStringList comandos(Connection& c, const QString& sql, const QString& papel)
{
    platform::db::Query q(c, sql);
    q.setParam(QStringLiteral("papel"), papel);
    q.open();
    QStringList out;
    for (q.first(); !q.eof(); q.next())
        out.append(q.fields().first()->asString());
    return out;
}

} // namespace

void preparaPapelPrograma(Connection& c, const PapelPrograma& p)
{
    const QString dono = c.quoteIdentifier(p.papel);
    const QString comandosCentral = QString::fromLatin1(kPapelComandosCentral);
    const QString exportacao = QString::fromLatin1(kPapelExportacao);
    const QString limites = QStringLiteral("nosuperuser nocreatedb nocreaterole noreplication nobypassrls");
    criaOuCorrige(c, p.papel, QStringLiteral("login inherit %1 password %2").arg(limites, literalDoVerificador(c, p.papel, p.senha)));
    criaOuCorrige(c, comandosCentral, QStringLiteral("nologin noinherit %1 password null").arg(limites));
    criaOuCorrige(c, exportacao, QStringLiteral("login noinherit %1 password %2")
                                      .arg(limites, literalDoVerificador(c, exportacao, p.senhaExportacao)));

    // No membership but the one the update switches through: a grant of pg_read_server_files or the like made
    // by hand is taken back, and the run-time roles hold none.
    for (const QString& sql : comandos(c, QStringLiteral(
             "select format('revoke %I from %I cascade', g.rolname, m.rolname) from pg_auth_members a "
             "join pg_roles g on g.oid = a.roleid join pg_roles m on m.oid = a.member "
             "where m.rolname in (:papel, 'kiv_comandos_central', 'kiv_exportacao') "
             "and not (m.rolname = :papel and g.rolname = 'kiv_comandos_central')"), p.papel))
        c.execSql(sql);
    c.execSql(QStringLiteral("grant %1 to %2").arg(comandosCentral, dono));

    c.execSql(QStringLiteral("create extension if not exists pg_trgm"));
    c.execSql(QStringLiteral("alter database %1 owner to %2")
                  .arg(c.quoteIdentifier(c.selectValue(QStringLiteral("select current_database()")).toString()), dono));
    // Objects of an older set-up (made by the superuser) pass to the program's role. A sequence that belongs to
    // a column follows its table; the extension's own objects stay with it.
    for (const QString& sql : comandos(c, QStringLiteral(
             "select format('alter %s %s owner to %I', case c.relkind when 'S' then 'sequence' when 'v' then 'view' "
             "  when 'm' then 'materialized view' when 'f' then 'foreign table' when 'c' then 'type' else 'table' end, "
             "  c.oid::regclass, cast(:papel as text)) "
             "from pg_class c where c.relnamespace = 'public'::regnamespace "
             "and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f', 'c') and pg_get_userbyid(c.relowner) <> :papel "
             "and not exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid "
             "  and (d.deptype = 'e' or (c.relkind = 'S' and d.deptype in ('a', 'i')))) "
             "union all "
             "select format('alter routine %s owner to %I', f.oid::regprocedure, cast(:papel as text)) from pg_proc f "
             "where f.pronamespace = 'public'::regnamespace and pg_get_userbyid(f.proowner) <> :papel "
             "and not exists (select 1 from pg_depend d where d.classid = 'pg_proc'::regclass and d.objid = f.oid "
             "  and d.deptype = 'e') "
             "union all "
             "select format('alter type %s owner to %I', t.oid::regtype, cast(:papel as text)) from pg_type t "
             "where t.typnamespace = 'public'::regnamespace and t.typtype in ('e', 'd') "
             "and pg_get_userbyid(t.typowner) <> :papel "
             "and not exists (select 1 from pg_depend d where d.classid = 'pg_type'::regclass and d.objid = t.oid "
             "  and d.deptype = 'e')"), p.papel))
        c.execSql(sql);
}

} // namespace kiv::shell
