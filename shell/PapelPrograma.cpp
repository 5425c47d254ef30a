#include "shell/PapelPrograma.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "shell/DireitosServidor.h"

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
    const bool existe = c.selectValue(QStringLiteral("select pg_catalog.count(*) from pg_catalog.pg_roles "
                                                     "where rolname OPERATOR(pg_catalog.=) :p"),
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

// The tables of rights and the sequences their defaults draw from stay with the owner role.
QString tabelasDireitos()
{
    QStringList nomes;
    for (const char* t : kTabelasDireitos)
        nomes << QStringLiteral("'%1'").arg(QString::fromLatin1(t));
    return nomes.join(u',');
}

// Functions granted to everyone by default that write large objects or take advisory locks.
constexpr const char* kFuncoesSemScripts[] = {
    "lo_creat(integer)", "lo_create(oid)", "lo_from_bytea(oid, bytea)", "lo_import(text)", "lo_import(text, oid)",
    "lo_open(oid, integer)", "lowrite(integer, bytea)", "lo_put(oid, bigint, bytea)", "lo_truncate(integer, integer)",
    "lo_truncate64(integer, bigint)", "lo_unlink(oid)",
    "pg_advisory_lock(bigint)", "pg_advisory_lock(integer, integer)", "pg_advisory_lock_shared(bigint)",
    "pg_advisory_lock_shared(integer, integer)", "pg_advisory_xact_lock(bigint)", "pg_advisory_xact_lock(integer, integer)",
    "pg_advisory_xact_lock_shared(bigint)", "pg_advisory_xact_lock_shared(integer, integer)",
    "pg_try_advisory_lock(bigint)", "pg_try_advisory_lock(integer, integer)", "pg_try_advisory_lock_shared(bigint)",
    "pg_try_advisory_lock_shared(integer, integer)", "pg_try_advisory_xact_lock(bigint)",
    "pg_try_advisory_xact_lock(integer, integer)", "pg_try_advisory_xact_lock_shared(bigint)",
    "pg_try_advisory_xact_lock_shared(integer, integer)"};

} // namespace

void preparaPapelPrograma(Connection& c, const PapelPrograma& p)
{
    const CaminhoDoCatalogo caminho(c);
    const QString login = c.quoteIdentifier(p.papel);
    const QString dono = QString::fromLatin1(kPapelDono);
    const QString comandosCentral = QString::fromLatin1(kPapelComandosCentral);
    const QString exportacao = QString::fromLatin1(kPapelExportacao);
    const QString limites = QStringLiteral("nosuperuser nocreatedb nocreaterole noreplication nobypassrls");
    criaOuCorrige(c, p.papel, QStringLiteral("login inherit %1 password %2").arg(limites, literalDoVerificador(c, p.papel, p.senha)));
    criaOuCorrige(c, dono, QStringLiteral("nologin noinherit %1 password null").arg(limites));
    criaOuCorrige(c, comandosCentral, QStringLiteral("nologin noinherit %1 password null").arg(limites));
    criaOuCorrige(c, exportacao, QStringLiteral("login noinherit %1 password %2")
                                      .arg(limites, literalDoVerificador(c, exportacao, p.senhaExportacao)));
    const QString consulta = QString::fromLatin1(kPapelConsulta);
    criaOuCorrige(c, consulta, p.senhaConsulta.isEmpty()
                                   ? QStringLiteral("nologin noinherit %1 password null").arg(limites)
                                   : QStringLiteral("login noinherit %1 password %2")
                                         .arg(limites, literalDoVerificador(c, consulta, p.senhaConsulta)));
    // Whatever a script sends, its transactions start read-only.
    c.execSql(QStringLiteral("alter role %1 set default_transaction_read_only = on").arg(consulta));
    const QString scripts = QString::fromLatin1(kPapelScripts);
    criaOuCorrige(c, scripts, p.senhaScripts.isEmpty()
                                  ? QStringLiteral("nologin noinherit %1 password null").arg(limites)
                                  : QStringLiteral("login noinherit %1 password %2")
                                        .arg(limites, literalDoVerificador(c, scripts, p.senhaScripts)));
    // Its settings are these and no others, in every database.
    for (const QString& sql : comandos(c, QStringLiteral(
             "select pg_catalog.format('alter role %I in database %I reset all', :papel::pg_catalog.text, d.datname) "
             "from pg_catalog.pg_db_role_setting s join pg_catalog.pg_database d on d.oid OPERATOR(pg_catalog.=) s.setdatabase "
             "where s.setrole OPERATOR(pg_catalog.=) pg_catalog.to_regrole(:papel::pg_catalog.text)"), scripts))
        c.execSql(sql);
    c.execSql(QStringLiteral("alter role %1 reset all").arg(scripts));
    for (const char* ajuste : kConfiguracoesScripts) {
        const QString a = QString::fromLatin1(ajuste);
        c.execSql(QStringLiteral("alter role %1 set %2 = %3").arg(scripts, a.section(u'=', 0, 0), QStringLiteral("'%1'").arg(a.section(u'=', 1))));
    }
    // Nothing of their own for the logins that run outside SQL: temporary tables only for the program's role,
    // large objects for nobody, advisory locks (which the import, the clean-up and the update wait on) only for
    // the program's role.
    const QString bancoAtual = c.quoteIdentifier(c.selectValue(QStringLiteral("select pg_catalog.current_database()")).toString());
    c.execSql(QStringLiteral("revoke temporary on database %1 from public").arg(bancoAtual));
    for (const char* f : kFuncoesSemScripts)
        c.execSql(QStringLiteral("revoke execute on function pg_catalog.%1 from public").arg(QString::fromLatin1(f)));
    for (const char* f : kFuncoesSemScripts)
        if (QByteArray(f).startsWith("pg_"))
            c.execSql(QStringLiteral("grant execute on function pg_catalog.%1 to %2").arg(QString::fromLatin1(f), login));
    // Two stations that lock each other out are told apart after a tenth of a second, not the server's second:
    // the save that lost runs again (shell::gravaEmTransacao) while the customer still waits at the counter.
    c.execSql(QStringLiteral("alter role %1 set deadlock_timeout = '100ms'").arg(login));

    // No membership but the one the update switches through: a grant of pg_read_server_files or the like made
    // by hand is taken back, the run-time roles hold none, and nobody is a member of the owner role.
    for (const QString& sql : comandos(c, QStringLiteral(
             "select pg_catalog.format('revoke %I from %I cascade', g.rolname, m.rolname) from pg_catalog.pg_auth_members a "
             "join pg_catalog.pg_roles g on g.oid OPERATOR(pg_catalog.=) a.roleid "
             "join pg_catalog.pg_roles m on m.oid OPERATOR(pg_catalog.=) a.member "
             "where (m.rolname OPERATOR(pg_catalog.=) any (array[:papel, 'kiv_comandos_central', 'kiv_exportacao', 'kiv_consulta', "
             "  'kiv_scripts', 'kiv_dono']::pg_catalog.name[]) or g.rolname OPERATOR(pg_catalog.=) 'kiv_dono'::pg_catalog.name) "
             "and not (m.rolname OPERATOR(pg_catalog.=) :papel "
             "  and g.rolname OPERATOR(pg_catalog.=) 'kiv_comandos_central'::pg_catalog.name)"), p.papel))
        c.execSql(sql);
    c.execSql(QStringLiteral("grant %1 to %2").arg(comandosCentral, login));

    // The database and public go to the owner role: the login that every workstation holds may not set the
    // database's search_path or replace what others' sessions find there. Its own tables it keeps making.
    const QString banco = c.quoteIdentifier(c.selectValue(QStringLiteral("select pg_catalog.current_database()")).toString());
    c.execSql(QStringLiteral("alter database %1 owner to %2").arg(banco, dono));
    c.execSql(QStringLiteral("alter database %1 reset search_path").arg(banco));
    c.execSql(QStringLiteral("alter schema public owner to %1").arg(dono));
    c.execSql(QStringLiteral("revoke create on schema public from public"));
    c.execSql(QStringLiteral("grant usage, create on schema public to %1").arg(login));
    c.execSql(QStringLiteral("grant connect, temporary on database %1 to %2").arg(banco, login));
    c.execSql(QStringLiteral("create extension if not exists pg_trgm schema public"));

    // Objects of an older set-up (made by the superuser) pass to the program's role. A sequence that belongs to
    // a column follows its table; the extension's own objects stay with it; the owner role's keep their owner.
    for (const QString& sql : comandos(c, QStringLiteral(
             "select pg_catalog.format('alter %s %s owner to %I', case "
             "  when c.relkind OPERATOR(pg_catalog.=) 'S'::\"char\" then 'sequence' "
             "  when c.relkind OPERATOR(pg_catalog.=) 'v'::\"char\" then 'view' "
             "  when c.relkind OPERATOR(pg_catalog.=) 'm'::\"char\" then 'materialized view' "
             "  when c.relkind OPERATOR(pg_catalog.=) 'f'::\"char\" then 'foreign table' "
             "  when c.relkind OPERATOR(pg_catalog.=) 'c'::\"char\" then 'type' else 'table' end, "
             "  c.oid::pg_catalog.regclass, :papel::pg_catalog.text) "
             "from pg_catalog.pg_class c where c.relnamespace OPERATOR(pg_catalog.=) 'public'::pg_catalog.regnamespace "
             "and c.relkind OPERATOR(pg_catalog.=) any ('{r,p,v,m,S,f,c}'::\"char\"[]) "
             "and pg_catalog.pg_get_userbyid(c.relowner) OPERATOR(pg_catalog.<>) all (array[:papel, 'kiv_dono']::pg_catalog.name[]) "
             "and not (c.relname OPERATOR(pg_catalog.=) any (array[%1]::pg_catalog.name[])) "
             "and not exists (select 1 from pg_catalog.pg_depend d "
             "  where d.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_class'::pg_catalog.regclass "
             "  and d.objid OPERATOR(pg_catalog.=) c.oid and (d.deptype OPERATOR(pg_catalog.=) 'e'::\"char\" "
             "  or (c.relkind OPERATOR(pg_catalog.=) 'S'::\"char\" "
             "  and d.deptype OPERATOR(pg_catalog.=) any ('{a,i}'::\"char\"[])))) "
             "union all "
             "select pg_catalog.format('alter routine %s owner to %I', f.oid::pg_catalog.regprocedure, :papel::pg_catalog.text) "
             "from pg_catalog.pg_proc f where f.pronamespace OPERATOR(pg_catalog.=) 'public'::pg_catalog.regnamespace "
             "and pg_catalog.pg_get_userbyid(f.proowner) OPERATOR(pg_catalog.<>) all (array[:papel, 'kiv_dono']::pg_catalog.name[]) "
             "and not exists (select 1 from pg_catalog.pg_depend d "
             "  where d.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_proc'::pg_catalog.regclass "
             "  and d.objid OPERATOR(pg_catalog.=) f.oid and d.deptype OPERATOR(pg_catalog.=) 'e'::\"char\") "
             "union all "
             "select pg_catalog.format('alter type %s owner to %I', t.oid::pg_catalog.regtype, :papel::pg_catalog.text) "
             "from pg_catalog.pg_type t where t.typnamespace OPERATOR(pg_catalog.=) 'public'::pg_catalog.regnamespace "
             "and t.typtype OPERATOR(pg_catalog.=) any ('{e,d}'::\"char\"[]) "
             "and pg_catalog.pg_get_userbyid(t.typowner) OPERATOR(pg_catalog.<>) all (array[:papel, 'kiv_dono']::pg_catalog.name[]) "
             "and not exists (select 1 from pg_catalog.pg_depend d "
             "  where d.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_type'::pg_catalog.regclass "
             "  and d.objid OPERATOR(pg_catalog.=) t.oid and d.deptype OPERATOR(pg_catalog.=) 'e'::\"char\")")
                                           .arg(tabelasDireitos()), p.papel))
        c.execSql(sql);
}

QString confereAcessoScripts(Connection& c)
{
    QStringList configuracoes;
    for (const char* a : kConfiguracoesScripts)
        configuracoes << QString::fromLatin1(a);
    QStringList funcoes;
    for (const char* f : kFuncoesSemScripts)
        funcoes << QStringLiteral("pg_catalog.") + QString::fromLatin1(f);
    const auto r = c.exec(QStringLiteral(
        "with p as (select * from pg_catalog.pg_roles where rolname = :papel) "
        "select 'não existe' where not exists (select 1 from p) "
        "union all select 'não entra no banco' from p where not rolcanlogin "
        "union all select 'tem atributos de administração' from p "
        "  where rolsuper or rolcreaterole or rolcreatedb or rolreplication or rolbypassrls or rolinherit "
        "union all select 'é membro de ' || pg_catalog.string_agg(g.rolname::text, ', ') from p "
        "  join pg_catalog.pg_auth_members m on m.member = p.oid join pg_catalog.pg_roles g on g.oid = m.roleid "
        "  having pg_catalog.count(*) > 0 "
        "union all select 'suas configurações foram alteradas' from p where "
        "  coalesce((select pg_catalog.array_agg(x order by x) from pg_catalog.pg_db_role_setting s, "
        "    pg_catalog.unnest(s.setconfig) x where s.setrole = p.oid and s.setdatabase = 0), '{}') "
        "  is distinct from (select pg_catalog.array_agg(x order by x) from pg_catalog.unnest(:conf::text[]) x) "
        "  or exists (select 1 from pg_catalog.pg_db_role_setting s where s.setrole = p.oid and s.setdatabase <> 0) "
        "union all select 'é dono de objetos' from p where exists (select 1 from pg_catalog.pg_class where relowner = p.oid) "
        "  or exists (select 1 from pg_catalog.pg_proc where proowner = p.oid) "
        "  or exists (select 1 from pg_catalog.pg_namespace where nspowner = p.oid) "
        "  or exists (select 1 from pg_catalog.pg_type where typowner = p.oid) "
        "  or exists (select 1 from pg_catalog.pg_largeobject_metadata where lomowner = p.oid) "
        "union all select 'pode criar objetos ou tabelas temporárias' from p "
        "  where pg_catalog.has_database_privilege(p.oid, pg_catalog.current_database(), 'CREATE, TEMPORARY') "
        "  or exists (select 1 from pg_catalog.pg_namespace n where n.nspname !~ '^pg_' "
        "    and pg_catalog.has_schema_privilege(p.oid, n.oid, 'CREATE')) "
        "union all select 'pode criar objetos grandes ou travas' from p "
        "  where exists (select 1 from pg_catalog.unnest(:funcoes::text[]) f "
        "    where pg_catalog.has_function_privilege(p.oid, f, 'EXECUTE'))"),
        {{QStringLiteral("papel"), QString::fromLatin1(kPapelScripts)},
         {QStringLiteral("conf"), QStringLiteral("{%1}").arg(configuracoes.join(u','))},
         {QStringLiteral("funcoes"), QStringLiteral("{\"%1\"}").arg(funcoes.join(QStringLiteral("\",\"")))}},
        platform::db::Repeat::IfSafe);
    QStringList diferencas;
    for (int i = 0; i < r.rows(); ++i)
        diferencas << r.text(i, 0);
    return diferencas.join(QStringLiteral("; "));
}

} // namespace kiv::shell
