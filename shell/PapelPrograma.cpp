#include "shell/PapelPrograma.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "shell/ChaveSite.h"
#include "shell/DireitosServidor.h"

#include <QHash>
#include <libpq-fe.h>

namespace kiv::shell {

using platform::db::Connection;
using platform::db::Repeat;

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

template <std::size_t N>
QStringList lista(const char* const (&itens)[N])
{
    QStringList l;
    for (const char* i : itens)
        l << QString::fromLatin1(i);
    return l;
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

// Sessions of the scripts' login at once, every station's together.
constexpr int kLimiteConexoesScripts = 10;

// The schemas the program's objects live in: public and any an older owner of the database made.
constexpr const char* kEsquemasDoPrograma =
    "(select n.oid from pg_namespace n where n.nspname !~ '^pg_' and n.nspname <> 'information_schema' "
    "and n.nspname <> 'kiv_direitos')";

// Runs each statement the query lists (its first column), in order.
void executaLista(Connection& c, const QString& sql, const QString& papel)
{
    platform::db::Params params;
    if (sql.contains(QLatin1String(":papel")))
        params.add(QStringLiteral("papel")) = papel;
    const auto r = c.exec(sql, params, Repeat::Never);
    for (int i = 0; i < r.rows(); ++i)
        c.execSql(r.text(i, 0));
}

// An older set-up's objects pass to the owner role. What the program's login could have made to run as whoever
// owns or uses the object next goes first: its functions (a security definer one would run as the owner; with
// them whatever calls them: triggers, operators, defaults, indexes, checks), every rule (whose action runs with
// the table owner's rights) and policy; its views then run as their caller. The structure makes none of these
// but the look-up's functions and triggers, which the structure's script makes again as the owner role.
// Runs under CaminhoDoCatalogo: the names below resolve in pg_catalog.
void passaAoDono(Connection& c, const QString& papel)
{
    const QString esquemas = QString::fromLatin1(kEsquemasDoPrograma);
    const QString naoDeExtensao = QStringLiteral(
        "not exists (select 1 from pg_depend d where d.classid = '%1'::regclass and d.objid = %2 and d.deptype = 'e')");
    executaLista(c, QStringLiteral(
        "select format('drop %s if exists %s cascade', case p.prokind when 'a' then 'aggregate' when 'p' then 'procedure' "
        "  else 'function' end, p.oid::regprocedure) from pg_proc p "
        "where p.pronamespace in %1 and p.proowner = (select oid from pg_roles where rolname = :papel) and %2 "
        "order by p.oid").arg(esquemas, naoDeExtensao.arg(QStringLiteral("pg_proc"), QStringLiteral("p.oid"))), papel);
    executaLista(c, QStringLiteral(
        "select format('drop rule %I on %s', r.rulename, r.ev_class::regclass) from pg_rewrite r "
        "join pg_class t on t.oid = r.ev_class where t.relnamespace in %1 and r.rulename <> '_RETURN' "
        "union all select format('drop policy %I on %s', p.polname, p.polrelid::regclass) from pg_policy p "
        "join pg_class t on t.oid = p.polrelid where t.relnamespace in %1 "
        "union all select format('alter table %s no force row level security, disable row level security', t.oid::regclass) "
        "from pg_class t where t.relnamespace in %1 and (t.relrowsecurity or t.relforcerowsecurity)").arg(esquemas), papel);
    if (c.serverVersion() >= 150000)
        executaLista(c, QStringLiteral(
            "select format('alter view %s set (security_invoker = true)', v.oid::regclass) from pg_class v "
            "where v.relnamespace in %1 and v.relkind = 'v' and v.relowner = (select oid from pg_roles where rolname = :papel)")
                            .arg(esquemas), papel);
    else
        executaLista(c, QStringLiteral(
            "select format('drop view if exists %s cascade', v.oid::regclass) from pg_class v "
            "where v.relnamespace in %1 and v.relkind = 'v' and v.relowner = (select oid from pg_roles where rolname = :papel)")
                            .arg(esquemas), papel);
    // A sequence that belongs to a column follows its table; the extension's own objects stay with it; the owner
    // role's keep their owner.
    executaLista(c, QStringLiteral(
        "select format('alter schema %I owner to kiv_dono', n.nspname) from pg_namespace n "
        "where n.oid in %1 and n.nspowner <> (select oid from pg_roles where rolname = 'kiv_dono') "
        "union all select format('alter %s %s owner to kiv_dono', case c.relkind when 'S' then 'sequence' when 'v' then 'view' "
        "  when 'm' then 'materialized view' when 'f' then 'foreign table' when 'c' then 'type' else 'table' end, "
        "  c.oid::regclass) from pg_class c where c.relnamespace in %1 and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f', 'c') "
        "and pg_get_userbyid(c.relowner) <> 'kiv_dono' and %2 "
        "and not (c.relkind = 'S' and exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass "
        "  and d.objid = c.oid and d.deptype in ('a', 'i'))) "
        "union all select format('alter routine %s owner to kiv_dono', f.oid::regprocedure) from pg_proc f "
        "where f.pronamespace in %1 and f.prokind <> 'a' and pg_get_userbyid(f.proowner) <> 'kiv_dono' and %3 "
        "union all select format('alter aggregate %s owner to kiv_dono', f.oid::regprocedure) from pg_proc f "
        "where f.pronamespace in %1 and f.prokind = 'a' and pg_get_userbyid(f.proowner) <> 'kiv_dono' and %3 "
        "union all select format('alter type %s owner to kiv_dono', t.oid::regtype) from pg_type t "
        "where t.typnamespace in %1 and t.typtype in ('e', 'd', 'r') and pg_get_userbyid(t.typowner) <> 'kiv_dono' and %4")
                            .arg(esquemas, naoDeExtensao.arg(QStringLiteral("pg_class"), QStringLiteral("c.oid")),
                                 naoDeExtensao.arg(QStringLiteral("pg_proc"), QStringLiteral("f.oid")),
                                 naoDeExtensao.arg(QStringLiteral("pg_type"), QStringLiteral("t.oid"))),
                 papel);
}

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
    (void)restauraConfiguracoesPapel(c, consulta, {QStringLiteral("default_transaction_read_only=on")});
    const QString scripts = QString::fromLatin1(kPapelScripts);
    // However many sessions the scripts of every station open, the server keeps its other slots for the stations.
    const QString limitesScripts = limites + QStringLiteral(" connection limit %1").arg(kLimiteConexoesScripts);
    criaOuCorrige(c, scripts, p.senhaScripts.isEmpty()
                                  ? QStringLiteral("nologin noinherit %1 password null").arg(limitesScripts)
                                  : QStringLiteral("login noinherit %1 password %2")
                                        .arg(limitesScripts, literalDoVerificador(c, scripts, p.senhaScripts)));
    // The backup reads through pg_read_all_data's rights, which a member holds only when it inherits them.
    const QString backup = QString::fromLatin1(kPapelBackup);
    criaOuCorrige(c, backup, p.senhaBackup.isEmpty()
                                 ? QStringLiteral("nologin inherit %1 password null").arg(limites)
                                 : QStringLiteral("login inherit %1 password %2")
                                       .arg(limites, literalDoVerificador(c, backup, p.senhaBackup)));
    (void)restauraConfiguracoesPapel(c, backup, {QStringLiteral("default_transaction_read_only=on")});
    (void)restauraConfiguracoesPapel(c, exportacao, {});
    // Nothing of their own for the logins that run outside SQL: temporary tables only for the program's role,
    // large objects for nobody, advisory locks (which the import, the clean-up and the update wait on) only for
    // the program's role and the owner role the update runs as.
    for (const char* f : kFuncoesSemScripts)
        c.execSql(QStringLiteral("revoke execute on function pg_catalog.%1 from public").arg(QString::fromLatin1(f)));
    for (const char* f : kFuncoesSemScripts)
        if (QByteArray(f).startsWith("pg_"))
            c.execSql(QStringLiteral("grant execute on function pg_catalog.%1 to %2, %3")
                          .arg(QString::fromLatin1(f), login, dono));
    // The scripts' settings are theirs and no others, in every database; two stations that lock each other out are
    // told apart after a tenth of a second, not the server's second: the save that lost runs again
    // (shell::gravaEmTransacao) while the customer still waits at the counter.
    (void)restauraConfiguracoesDosLogins(c, p.papel);

    // No membership but the backup's reading role: a grant of pg_read_server_files or the like made by hand is
    // taken back, and nobody is a member of the owner role.
    for (const QString& sql : comandos(c, QStringLiteral(
             "select pg_catalog.format('revoke %I from %I cascade', g.rolname, m.rolname) from pg_catalog.pg_auth_members a "
             "join pg_catalog.pg_roles g on g.oid OPERATOR(pg_catalog.=) a.roleid "
             "join pg_catalog.pg_roles m on m.oid OPERATOR(pg_catalog.=) a.member "
             "where (m.rolname OPERATOR(pg_catalog.=) any (array[:papel, 'kiv_comandos_central', 'kiv_exportacao', 'kiv_consulta', "
             "  'kiv_scripts', 'kiv_backup', 'kiv_dono']::pg_catalog.name[]) or g.rolname OPERATOR(pg_catalog.=) 'kiv_dono'::pg_catalog.name) "
             "and not (m.rolname OPERATOR(pg_catalog.=) 'kiv_backup'::pg_catalog.name "
             "  and g.rolname OPERATOR(pg_catalog.=) 'pg_read_all_data'::pg_catalog.name)"), p.papel))
        c.execSql(sql);
    c.execSql(QStringLiteral("grant pg_read_all_data to %1").arg(backup));

    preparaBancoPrograma(c, p.papel);
    c.execSql(QStringLiteral("create extension if not exists pg_trgm schema public"));
    passaAoDono(c, p.papel);
    // The read-only logins get their rights from the program's login when it uses them (reports, exports): what an
    // older set-up's owner gave them goes.
    for (const QString& leitor : {exportacao, consulta, scripts})
        c.execSql(QStringLiteral("revoke all on all tables in schema public from %1").arg(leitor));
    concedeAoPrograma(c, p.papel);
}

void preparaBancoPrograma(Connection& c, const QString& papel)
{
    const CaminhoDoCatalogo caminho(c);
    const QString login = c.quoteIdentifier(papel);
    const QString dono = QString::fromLatin1(kPapelDono);
    // The database and public are the owner role's: the login every workstation holds may not set the database's
    // search_path, create anything in it, or replace what others' sessions find there.
    const QString banco = c.quoteIdentifier(c.selectValue(QStringLiteral("select pg_catalog.current_database()")).toString());
    c.execSql(QStringLiteral("alter database %1 owner to %2").arg(banco, dono));
    c.execSql(QStringLiteral("alter database %1 reset search_path").arg(banco));
    c.execSql(QStringLiteral("revoke temporary, create on database %1 from public").arg(banco));
    c.execSql(QStringLiteral("revoke create on database %1 from %2").arg(banco, login));
    c.execSql(QStringLiteral("grant connect, temporary on database %1 to %2").arg(banco, login));
    c.execSql(QStringLiteral("alter schema public owner to %1").arg(dono));
    c.execSql(QStringLiteral("revoke create on schema public from public"));
    c.execSql(QStringLiteral("revoke create on schema public from %1").arg(login));
    c.execSql(QStringLiteral("grant usage on schema public to %1").arg(login));
}

void concedeAoPrograma(Connection& c, const QString& papel)
{
    const CaminhoDoCatalogo caminho(c);
    const QString login = c.quoteIdentifier(papel);
    QStringList direitos;
    for (const char* t : kTabelasDireitos)
        direitos << QString::fromLatin1(t);
    const auto tabelas = c.exec(QStringLiteral(
        "select c.relname::text, c.oid::regclass::text, c.relkind::text from pg_class c "
        "where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p', 'v', 'm', 'f') "
        "and c.relowner <> coalesce(to_regrole(:papel)::oid, 0::oid) "
        "and not exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid "
        "  and d.deptype = 'e') order by 1"),
        {{QStringLiteral("papel"), papel}}, Repeat::Never);
    for (int i = 0; i < tabelas.rows(); ++i) {
        const QString nome = tabelas.text(i, 0);
        const QString relacao = tabelas.text(i, 1);
        if (direitos.contains(nome))
            continue;
        // Only rows: what was granted by hand beyond them goes.
        c.execSql(QStringLiteral("revoke truncate, references, trigger on %1 from %2 cascade").arg(relacao, login));
        c.execSql(QStringLiteral("grant %1 on %2 to %3")
                      .arg(tabelas.text(i, 2) == QLatin1String("m") ? QStringLiteral("select")
                                                                      : QStringLiteral("select, insert, update, delete"),
                           relacao, login));
        // Rows only: the grant option goes, and with it what the login gave with it (the read-only logins get theirs
        // from the owner's kiv_direitos.concede_leitura).
        c.execSql(QStringLiteral("revoke grant option for select on %1 from %2 cascade").arg(relacao, login));
        const QString colunas = c.selectValue(QStringLiteral(
            "select string_agg(quote_ident(attname), ',') from pg_attribute where attrelid = :t::regclass and attnum > 0 "
            "and not attisdropped and exists (select 1 from aclexplode(attacl) a where a.grantee = to_regrole(:p) "
            "and a.is_grantable)"), {{QStringLiteral("t"), relacao}, {QStringLiteral("p"), papel}}).toString();
        if (!colunas.isEmpty())
            c.execSql(QStringLiteral("revoke grant option for select (%1) on %2 from %3 cascade").arg(colunas, relacao, login));
    }
    // setval too: the import and the registers move their numbering on. The sequences of the tables of rights keep
    // only the use their trigger-guarded inserts need (DireitosServidor.h).
    const auto sequencias = c.exec(QStringLiteral(
        "select s.oid::regclass::text from pg_class s where s.relnamespace = 'public'::regnamespace and s.relkind = 'S' "
        "and not exists (select 1 from pg_depend d join pg_class t on t.oid = d.refobjid "
        "  where d.classid = 'pg_class'::regclass and d.objid = s.oid and d.refclassid = 'pg_class'::regclass "
        "  and t.relnamespace = 'public'::regnamespace and t.relname::text = any (:direitos::text[])) "
        "and not exists (select 1 from pg_attrdef a join pg_depend d on d.classid = 'pg_attrdef'::regclass "
        "  and d.objid = a.oid and d.refclassid = 'pg_class'::regclass and d.refobjid = s.oid "
        "  join pg_class t on t.oid = a.adrelid "
        "  where t.relnamespace = 'public'::regnamespace and t.relname::text = any (:direitos::text[])) order by 1"),
        {{QStringLiteral("direitos"), QStringLiteral("{%1}").arg(direitos.join(u','))}}, Repeat::Never);
    for (int i = 0; i < sequencias.rows(); ++i)
        c.execSql(QStringLiteral("grant usage, select, update on sequence %1 to %2").arg(sequencias.text(i, 0), login));
    // What the owner role makes next (a later structure update) reaches the login the same way.
    const QString dono = QString::fromLatin1(kPapelDono);
    c.execSql(QStringLiteral("alter default privileges for role %1 in schema public grant select, insert, update, delete on "
                             "tables to %2").arg(dono, login));
    c.execSql(QStringLiteral("alter default privileges for role %1 in schema public grant usage, select, update on "
                             "sequences to %2").arg(dono, login));
}

bool restauraConfiguracoesPapel(Connection& c, const QString& papel, const QStringList& ajustes)
{
    const QString atuais = QStringLiteral(
        "coalesce((select pg_catalog.array_agg(x order by x) from pg_catalog.pg_db_role_setting s, pg_catalog.unnest(s.setconfig) x "
        "  where s.setrole OPERATOR(pg_catalog.=) pg_catalog.to_regrole(:p::pg_catalog.text) and s.setdatabase OPERATOR(pg_catalog.=) 0::pg_catalog.oid),"
        "  '{}'::pg_catalog.text[])");
    const platform::db::Params params {{QStringLiteral("p"), papel},
                                       {QStringLiteral("e"), QStringLiteral("{%1}").arg(ajustes.join(u','))}};
    const bool iguais = c.selectValue(QStringLiteral(
        "select %1 OPERATOR(pg_catalog.=) coalesce((select pg_catalog.array_agg(x order by x) "
        "  from pg_catalog.unnest(:e::pg_catalog.text[]) x), '{}'::pg_catalog.text[]) "
        "and not exists (select 1 from pg_catalog.pg_db_role_setting s where s.setrole OPERATOR(pg_catalog.=) "
        "  pg_catalog.to_regrole(:p::pg_catalog.text) and s.setdatabase OPERATOR(pg_catalog.<>) 0::pg_catalog.oid)").arg(atuais),
        params).toBool();
    if (iguais)
        return false;
    const QString nome = c.quoteIdentifier(papel);
    for (const QString& sql : comandos(c, QStringLiteral(
             "select pg_catalog.format('alter role %I in database %I reset all', :papel::pg_catalog.text, d.datname) "
             "from pg_catalog.pg_db_role_setting s join pg_catalog.pg_database d on d.oid OPERATOR(pg_catalog.=) s.setdatabase "
             "where s.setrole OPERATOR(pg_catalog.=) pg_catalog.to_regrole(:papel::pg_catalog.text)"), papel))
        c.execSql(sql);
    // (a login's own reset keeps what only a superuser sets)
    c.execSql(QStringLiteral("alter role %1 reset all").arg(nome));
    const QStringList restantes = c.selectValue(QStringLiteral("select pg_catalog.array_to_string(%1, pg_catalog.chr(10))").arg(atuais),
                                                params).toString().split(u'\n', Qt::SkipEmptyParts);
    for (const QString& a : ajustes)
        if (!restantes.contains(a))
            c.execSql(QStringLiteral("alter role %1 set %2 = '%3'").arg(nome, a.section(u'=', 0, 0), a.section(u'=', 1)));
    return true;
}

QStringList restauraConfiguracoesDosLogins(Connection& c, const QString& papel)
{
    QStringList mudados;
    const std::pair<QString, QStringList> logins[] = {{papel, lista(kConfiguracoesPrograma)},
                                                      {QString::fromLatin1(kPapelScripts), lista(kConfiguracoesScripts)}};
    for (const auto& [login, ajustes] : logins) {
        // (an administrator's own settings are his)
        if (login.isEmpty() || !c.selectValue(QStringLiteral("select pg_catalog.count(*) OPERATOR(pg_catalog.>) 0 "
                                                             "from pg_catalog.pg_roles where rolname OPERATOR(pg_catalog.=) :p "
                                                             "and not rolsuper"),
                                              {{QStringLiteral("p"), login}})
                                    .toBool())
            continue;
        if (restauraConfiguracoesPapel(c, login, ajustes))
            mudados << login;
    }
    return mudados;
}

bool restauraConfiguracoesDoPrograma(Connection& c)
{
    if (!estruturaDoDono(c))
        return false;
    return restauraConfiguracoesPapel(c, c.selectValue(QStringLiteral("select session_user::text")).toString(),
                                      lista(kConfiguracoesPrograma));
}

bool estruturaDoDono(Connection& c)
{
    return c.selectValue(QStringLiteral("select pg_catalog.pg_get_userbyid(datdba) OPERATOR(pg_catalog.=) :d "
                                        "from pg_catalog.pg_database where datname OPERATOR(pg_catalog.=) "
                                        "pg_catalog.current_database()"),
                         {{QStringLiteral("d"), QString::fromLatin1(kPapelDono)}})
        .toBool();
}

bool podeAgirComoDono(Connection& c)
{
    return c.selectValue(QStringLiteral("select coalesce((select rolsuper from pg_catalog.pg_roles "
                                        "where rolname OPERATOR(pg_catalog.=) session_user), false)"))
        .toBool();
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
