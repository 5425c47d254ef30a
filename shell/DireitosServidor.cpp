/*
 * Sets up, over a superuser connection, a PostgreSQL schema whose tables and functions belong to a
 * role without login, and wraps those functions for the program. preparaDireitosServidor is the
 * set-up path: owner role, schema, the rights tables taken over one by one, the functions, the row
 * triggers, and last the grants to the program's login. The wrappers after it pass their values as
 * parameters and turn the function's answer into an enum, a number or a flag. Passwords are
 * compared inside the database, which counts failed tries under a key kept for all connections.
 * The wrappers need the set-up to have run; temDireitosServidor tells whether it has.
 */
#include "shell/DireitosServidor.h"

#include "shell/GuardaFiscal.h"

#include "platform/crypto/PasswordHash.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "shell/ChaveSite.h"
#include "shell/PapelPrograma.h"
#include "shell/uPermissoes.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace kiv::shell {

using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;

namespace {

// Every statement below runs as the superuser on a database whose tables an earlier owner may have shaped:
// operators and functions are named with their schema, whatever search_path the session has.
QStringList primeiraColuna(Connection& c, const QString& sql, const Params& params = {})
{
    const auto r = c.exec(sql, params, Repeat::Never);
    QStringList out;
    for (int i = 0; i < r.rows(); ++i)
        out.append(r.text(i, 0));
    return out;
}

void executaTodos(Connection& c, const QString& sql, const Params& params = {})
{
    for (const QString& comando : primeiraColuna(c, sql, params))
        c.execSql(comando);
}

// Role names are unique, so the count is 0 or 1. The comparison is exact: the name must be spelled
// as the catalogue stores it, which is lower case for a role created without quotes.
bool papelExiste(Connection& c, const QString& papel)
{
    return c.selectValue(QStringLiteral("select pg_catalog.count(*) from pg_catalog.pg_roles "
                                        "where rolname OPERATOR(pg_catalog.=) :p"),
                         {{QStringLiteral("p"), papel}})
               .toInt()
           > 0;
}

// False both for a role without the attribute and for one that does not exist. The set-up uses the
// answer to leave out the grants, which mean nothing to a role that passes the permission checks
// anyway.
bool superusuario(Connection& c, const QString& papel)
{
    return c.selectValue(QStringLiteral("select pg_catalog.count(*) from pg_catalog.pg_roles "
                                        "where rolname OPERATOR(pg_catalog.=) :p and rolsuper"),
                         {{QStringLiteral("p"), papel}})
               .toInt()
           > 0;
}

// The owner role: no login, member of nothing, and nobody may become it.
void garantePapelDono(Connection& c)
{
    // The SQL in kFuncoes spells this role as 'kiv_dono' and compares current_user with it, so the
    // constant and that text must name the same role.
    const QString dono = QString::fromLatin1(kPapelDono);
    // Each attribute is stated, though several are the defaults of a new role, because the same
    // text goes into "alter role", where it takes away what an existing role of this name may
    // hold.
    const QString atributos =
        QStringLiteral("nologin noinherit nosuperuser nocreatedb nocreaterole noreplication nobypassrls");
    // PostgreSQL's "create role" has no "if not exists", hence the choice between the two verbs.
    // "password null" goes only with alter, to clear a password an existing role may have; a role
    // just created has none.
    c.execSql(QStringLiteral("%1 role %2 %3")
                  .arg(papelExiste(c, dono) ? QStringLiteral("alter") : QStringLiteral("create"), dono,
                       papelExiste(c, dono) ? atributos + QStringLiteral(" password null") : atributos));
    // Both directions go: roles that are members of the owner, which could become it, and roles
    // the owner is a member of, whose rights it could use. A member ana of the owner role gives
    // the command "revoke kiv_dono from ana cascade"; cascade also takes the memberships ana
    // passed on to others. The superuser can still use "set role" afterwards, as that needs no
    // membership.
    executaTodos(c, QStringLiteral(
        "select pg_catalog.format('revoke %I from %I cascade', g.rolname, m.rolname) from pg_catalog.pg_auth_members a "
        "join pg_catalog.pg_roles g on g.oid OPERATOR(pg_catalog.=) a.roleid "
        "join pg_catalog.pg_roles m on m.oid OPERATOR(pg_catalog.=) a.member "
        "where g.rolname OPERATOR(pg_catalog.=) :dono or m.rolname OPERATOR(pg_catalog.=) :dono"),
                 {{QStringLiteral("dono"), dono}});
}

// Objects an expression depends on outside pg_catalog (functions, operators, types): code that would run as
// whoever writes the table.
const QString kDependeDeFora = QStringLiteral(
    "exists (select 1 from pg_catalog.pg_depend x where x.classid OPERATOR(pg_catalog.=) %1 "
    "and x.objid OPERATOR(pg_catalog.=) %2 and ("
    " (x.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_proc'::pg_catalog.regclass and exists (select 1 from "
    "   pg_catalog.pg_proc p where p.oid OPERATOR(pg_catalog.=) x.refobjid "
    "   and p.pronamespace OPERATOR(pg_catalog.<>) 'pg_catalog'::pg_catalog.regnamespace))"
    " or (x.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_operator'::pg_catalog.regclass and exists (select 1 "
    "   from pg_catalog.pg_operator o where o.oid OPERATOR(pg_catalog.=) x.refobjid "
    "   and o.oprnamespace OPERATOR(pg_catalog.<>) 'pg_catalog'::pg_catalog.regnamespace))"
    " or (x.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_type'::pg_catalog.regclass and exists (select 1 "
    "   from pg_catalog.pg_type t where t.oid OPERATOR(pg_catalog.=) x.refobjid "
    "   and t.typnamespace OPERATOR(pg_catalog.<>) 'pg_catalog'::pg_catalog.regnamespace))))");

// Takes one table of kTabelasDireitos from whoever owns it. What the structure never makes, and an earlier
// owner could have added to run code as the next writer (the release functions), goes first.
void protegeTabela(Connection& c, const QString& tabela, const QString& papel, bool papelSuperusuario)
{
    const QString dono = QString::fromLatin1(kPapelDono);
    // The exact name in public is resolved once to an oid, and the catalogue queries below use
    // that oid. The relation kind comes along in the same row, for the check that follows.
    const auto achada = c.exec(QStringLiteral("select c.oid::pg_catalog.text, c.relkind::pg_catalog.text "
                                              "from pg_catalog.pg_class c "
                                              "where c.relnamespace OPERATOR(pg_catalog.=) 'public'::pg_catalog.regnamespace "
                                              "and c.relname OPERATOR(pg_catalog.=) :t"),
                               {{QStringLiteral("t"), tabela}}, Repeat::Never);
    // A table this database does not have is no error: the set-up goes on to the next one, and a
    // later run takes the table over once it exists.
    if (achada.rows() == 0)
        return;
    // Only kind "r", an ordinary table, goes on. A view ("v"), a partitioned table ("p") or a
    // foreign table ("f") under the same name stops the set-up with an error, because the commands
    // below are written for a table that holds its own rows.
    if (achada.text(0, 1) != QLatin1String("r"))
        throw platform::db::DbError(QStringLiteral("public.%1 não é uma tabela comum; corrija-a antes de preparar o banco")
                                        .arg(tabela));
    const Params oid {{QStringLiteral("oid"), achada.text(0, 0)}};
    const QString relacao = QStringLiteral(":oid::pg_catalog.oid");

    // A type from another schema brings functions of its own, which run when a value is read or
    // written. Such a column is not converted here, since that could change its data: the set-up
    // stops and leaves the correction to a person. System columns have numbers below 1 and are
    // left out, as are dropped columns, which keep a catalogue row but have no type any more.
    const QStringList tiposDeFora = primeiraColuna(c, QStringLiteral(
        "select a.attname::pg_catalog.text from pg_catalog.pg_attribute a join pg_catalog.pg_type t "
        "on t.oid OPERATOR(pg_catalog.=) a.atttypid where a.attrelid OPERATOR(pg_catalog.=) %1 "
        "and a.attnum OPERATOR(pg_catalog.>) 0 and not a.attisdropped "
        "and t.typnamespace OPERATOR(pg_catalog.<>) 'pg_catalog'::pg_catalog.regnamespace").arg(relacao), oid);
    // The message names only the first column found; with two such columns, a second run reports
    // the other once the first is corrected.
    if (!tiposDeFora.isEmpty())
        throw platform::db::DbError(QStringLiteral("public.%1: a coluna %2 tem um tipo que não é do sistema; corrija-a "
                                                   "antes de preparar o banco")
                                        .arg(tabela, tiposDeFora.first()));

    // Triggers, rules, policies, constraints but the key, keys of other tables pointing here, inheritance.
    executaTodos(c, QStringLiteral(
        "select pg_catalog.format('drop trigger %I on %s', tgname, tgrelid::pg_catalog.regclass) "
        "from pg_catalog.pg_trigger where tgrelid OPERATOR(pg_catalog.=) %1 and not tgisinternal "
        "union all select pg_catalog.format('drop rule %I on %s', rulename, ev_class::pg_catalog.regclass) "
        "from pg_catalog.pg_rewrite where ev_class OPERATOR(pg_catalog.=) %1 "
        "union all select pg_catalog.format('drop policy %I on %s', polname, polrelid::pg_catalog.regclass) "
        "from pg_catalog.pg_policy where polrelid OPERATOR(pg_catalog.=) %1 "
        "union all select pg_catalog.format('alter table %s drop constraint %I', conrelid::pg_catalog.regclass, conname) "
        "from pg_catalog.pg_constraint where (conrelid OPERATOR(pg_catalog.=) %1 "
        "  and contype OPERATOR(pg_catalog.<>) 'p'::\"char\") or confrelid OPERATOR(pg_catalog.=) %1 "
        "union all select pg_catalog.format('alter table %s no inherit %s', inhrelid::pg_catalog.regclass, "
        "  inhparent::pg_catalog.regclass) from pg_catalog.pg_inherits "
        "where inhrelid OPERATOR(pg_catalog.=) %1 or inhparent OPERATOR(pg_catalog.=) %1").arg(relacao), oid);
    // The policies were dropped just above, but row level security that is enabled without any
    // policy shows no rows to a role that is not the owner, so the login would see an empty table.
    // "No force" matters for the owner role: with force the owner's own functions would be
    // filtered as well.
    c.execSql(QStringLiteral("alter table public.%1 no force row level security, disable row level security")
                  .arg(c.quoteIdentifier(tabela)));
    // Defaults and indexes that call something outside pg_catalog.
    executaTodos(c, QStringLiteral(
        "select case when a.attgenerated OPERATOR(pg_catalog.<>) ''::\"char\" "
        "  then pg_catalog.format('alter table %s alter column %I drop expression', d.adrelid::pg_catalog.regclass, a.attname) "
        "  else pg_catalog.format('alter table %s alter column %I drop default', d.adrelid::pg_catalog.regclass, a.attname) end "
        "from pg_catalog.pg_attrdef d join pg_catalog.pg_attribute a on a.attrelid OPERATOR(pg_catalog.=) d.adrelid "
        "and a.attnum OPERATOR(pg_catalog.=) d.adnum where d.adrelid OPERATOR(pg_catalog.=) %1 and %2 "
        "union all select pg_catalog.format('drop index %s', i.indexrelid::pg_catalog.regclass) from pg_catalog.pg_index i "
        "where i.indrelid OPERATOR(pg_catalog.=) %1 and not i.indisprimary and %3")
                                 .arg(relacao,
                                      kDependeDeFora.arg(QStringLiteral("'pg_catalog.pg_attrdef'::pg_catalog.regclass"),
                                                         QStringLiteral("d.oid")),
                                      kDependeDeFora.arg(QStringLiteral("'pg_catalog.pg_class'::pg_catalog.regclass"),
                                                         QStringLiteral("i.indexrelid"))),
                 oid);

    // The table goes before its sequences. A sequence owned by one of its columns changes owner
    // together with the table, and PostgreSQL refuses to change such a sequence alone. The query
    // that follows therefore picks only sequences whose owner still differs, which are the ones
    // tied to the table by nothing but a default.
    c.execSql(QStringLiteral("alter table public.%1 owner to %2").arg(c.quoteIdentifier(tabela), dono));
    // The sequences its defaults draw from (the structure makes them apart from the column).
    executaTodos(c, QStringLiteral(
        "select distinct pg_catalog.format('alter sequence %s owner to %I', s.oid::pg_catalog.regclass, "
        "  :dono::pg_catalog.text) from pg_catalog.pg_attrdef d join pg_catalog.pg_depend x "
        "on x.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_attrdef'::pg_catalog.regclass "
        "and x.objid OPERATOR(pg_catalog.=) d.oid "
        "and x.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_class'::pg_catalog.regclass "
        "join pg_catalog.pg_class s on s.oid OPERATOR(pg_catalog.=) x.refobjid and s.relkind OPERATOR(pg_catalog.=) 'S'::\"char\" "
        "where d.adrelid OPERATOR(pg_catalog.=) %1 and pg_catalog.pg_get_userbyid(s.relowner) OPERATOR(pg_catalog.<>) :dono")
                                 .arg(relacao),
                 {{QStringLiteral("oid"), achada.text(0, 0)}, {QStringLiteral("dono"), dono}});

    // Nobody keeps a grant of the earlier owner's, on the table or on a column.
    executaTodos(c, QStringLiteral(
        "select distinct pg_catalog.format('revoke all on table %s from %s cascade', :oid::pg_catalog.oid::pg_catalog.regclass, "
        "  case when g.grantee OPERATOR(pg_catalog.=) 0::pg_catalog.oid then 'public' "
        "  else pg_catalog.quote_ident(pg_catalog.pg_get_userbyid(g.grantee)) end) "
        "from (select (pg_catalog.aclexplode(c.relacl)).grantee from pg_catalog.pg_class c "
        "  where c.oid OPERATOR(pg_catalog.=) %1 "
        "  union all select (pg_catalog.aclexplode(a.attacl)).grantee from pg_catalog.pg_attribute a "
        "  where a.attrelid OPERATOR(pg_catalog.=) %1 and a.attacl is not null) g "
        "where g.grantee OPERATOR(pg_catalog.<>) (select relowner from pg_catalog.pg_class "
        "  where oid OPERATOR(pg_catalog.=) %1)").arg(relacao), oid);
    // Here "public" after "from" is the pseudo-role that stands for every role, not the schema. In
    // an access list it appears as grantee 0, which is why the query above turns 0 into that word
    // instead of looking up a role name.
    c.execSql(QStringLiteral("revoke all on table public.%1 from public").arg(c.quoteIdentifier(tabela)));
    // Grants on single columns are kept in attacl, apart from the table's own list. A null there
    // means that nothing was granted on the column itself, so only columns with a list get a
    // command.
    for (const QString& coluna : primeiraColuna(c, QStringLiteral(
             "select a.attname::pg_catalog.text from pg_catalog.pg_attribute a where a.attrelid OPERATOR(pg_catalog.=) %1 "
             "and a.attacl is not null").arg(relacao), oid))
        c.execSql(QStringLiteral("revoke all (%1) on table public.%2 from public")
                      .arg(c.quoteIdentifier(coluna), c.quoteIdentifier(tabela)));

    // A superuser passes the permission checks, so grants would change nothing for it; the
    // take-over above is still done in full.
    if (papelSuperusuario)
        return;
    const QString login = c.quoteIdentifier(papel);
    // A request read is deleted by the workstation that asked; a delete grants nothing.
    if (tabela == QLatin1String("liberacao_master")) {
        // There is no insert or update for the login: requests are stored by pede_liberacao and
        // answered by responde_liberacao, which run with the owner role's rights. An update right
        // here would let a workstation answer its own request.
        c.execSql(QStringLiteral("grant select, delete on table public.liberacao_master to %1").arg(login));
        // Leaves before the sequence grants too: the login inserts no row here, so it draws no
        // number for one.
        return;
    }
    // The others the login writes under the guard of their trigger (made with the functions); a password hash only
    // the owner's functions read and write (kColunaSenhaUsuarios), so the login's try-limit binds every guess.
    if (tabela != QLatin1String("usuarios")) {
        c.execSql(QStringLiteral("grant select, insert, update, delete on table public.%1 to %2")
                      .arg(c.quoteIdentifier(tabela), login));
    } else {
        // PostgreSQL has no grant for "all columns but one", so the list is read from the
        // catalogue. With columns idusuario, nome, senha and ativo, and senha as the hash column,
        // the list is "idusuario, nome, ativo". Two things follow: "select *" on usuarios is
        // refused to the login, as it would read the hash, and a column added later is not covered
        // by these grants, which name only the columns of today.
        QStringList colunas;
        for (const QString& coluna : primeiraColuna(c, QStringLiteral(
                 "select pg_catalog.quote_ident(a.attname) from pg_catalog.pg_attribute a where a.attrelid OPERATOR(pg_catalog.=) %1 "
                 "and a.attnum OPERATOR(pg_catalog.>) 0 and not a.attisdropped order by a.attnum").arg(relacao), oid))
            if (coluna != QLatin1String(kColunaSenhaUsuarios))
                colunas << coluna;
        // The same list fills all three places. The names arrive already quoted by quote_ident, so
        // they are joined as they are.
        c.execSql(QStringLiteral("grant select (%1), insert (%1), update (%1) on table public.usuarios to %2")
                      .arg(colunas.join(QStringLiteral(", ")), login));
        // Delete exists only for a whole table, never for columns, and so needs a statement of its
        // own. Which rows the login may really delete is decided by the trigger guarda_direitos.
        c.execSql(QStringLiteral("grant delete on table public.usuarios to %1").arg(login));
    }
    // Whatever the login held on these sequences goes first, so that after the next step it has
    // usage and nothing more. "Select distinct" keeps a sequence that serves two defaults from
    // being named twice.
    executaTodos(c, QStringLiteral(
        "select distinct pg_catalog.format('revoke all on sequence %s from %I', s.oid::pg_catalog.regclass, "
        "  :papel::pg_catalog.text) from pg_catalog.pg_attrdef d join pg_catalog.pg_depend x "
        "on x.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_attrdef'::pg_catalog.regclass "
        "and x.objid OPERATOR(pg_catalog.=) d.oid "
        "and x.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_class'::pg_catalog.regclass "
        "join pg_catalog.pg_class s on s.oid OPERATOR(pg_catalog.=) x.refobjid and s.relkind OPERATOR(pg_catalog.=) 'S'::\"char\" "
        "where d.adrelid OPERATOR(pg_catalog.=) %1").arg(relacao),
                 {{QStringLiteral("oid"), achada.text(0, 0)}, {QStringLiteral("papel"), papel}});
    // Usage allows nextval, which an insert needs when the column's default draws its number. It
    // does not allow setval, which takes the update right, so the login can take numbers but
    // cannot set the count back to one already given.
    executaTodos(c, QStringLiteral(
        "select distinct pg_catalog.format('grant usage on sequence %s to %I', s.oid::pg_catalog.regclass, "
        "  :papel::pg_catalog.text) from pg_catalog.pg_attrdef d join pg_catalog.pg_depend x "
        "on x.classid OPERATOR(pg_catalog.=) 'pg_catalog.pg_attrdef'::pg_catalog.regclass "
        "and x.objid OPERATOR(pg_catalog.=) d.oid "
        "and x.refclassid OPERATOR(pg_catalog.=) 'pg_catalog.pg_class'::pg_catalog.regclass "
        "join pg_catalog.pg_class s on s.oid OPERATOR(pg_catalog.=) x.refobjid and s.relkind OPERATOR(pg_catalog.=) 'S'::\"char\" "
        "where d.adrelid OPERATOR(pg_catalog.=) %1").arg(relacao),
                 {{QStringLiteral("oid"), achada.text(0, 0)}, {QStringLiteral("papel"), papel}});
}

// Every function runs with search_path pinned and names the tables with their schema: the program's login
// may create objects in its own temporary schema only, never in public or kiv_direitos. The tables read
// are the owner's alone ("only": no child table of someone else's is read with them).
const char* const kFuncoes = R"sql(
create table if not exists kiv_direitos.liberacoes_concedidas (
  id_liberacao_concedida integer generated always as identity primary key,
  data_hora timestamp not null default localtimestamp,
  id_supervisor integer not null,
  programa varchar(5),
  coluna varchar(10),
  id_liberacao_master integer,
  resposta varchar(3),
  motivo varchar(250),
  login varchar(63) not null default session_user
);

create table if not exists kiv_direitos.tentativas (
  id_usuario integer primary key,
  falhas integer not null,
  ultima_falha timestamp with time zone not null
);

-- The program's hash: PBKDF2-HMAC-SHA256 of the password as the program upper-cased it,
-- "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
create or replace function kiv_direitos.confere_senha(p_senha text, p_guardado text) returns boolean
language plpgsql immutable parallel safe set search_path = pg_catalog, pg_temp as $f$
declare
  partes text[];
  iteracoes integer;
  sal bytea;
  esperado bytea;
  chave bytea;
  interna bytea;
  externa bytea;
  u bytea;
  t bit(256);
  i integer;
begin
  if p_senha is null or p_guardado is null then
    return false;
  end if;
  partes := string_to_array(p_guardado, '$');
  if coalesce(array_length(partes, 1), 0) <> 4 or partes[1] <> 'pbkdf2-sha256' or partes[2] !~ '^[0-9]{1,8}$' then
    return false;
  end if;
  iteracoes := partes[2]::integer;
  if iteracoes < {MINIMO} or iteracoes > {MAXIMO} then
    return false;
  end if;
  begin
    sal := decode(partes[3], 'base64');
    esperado := decode(partes[4], 'base64');
  exception when others then
    return false;
  end;
  if length(sal) = 0 or length(esperado) <> 32 then
    return false;
  end if;
  chave := convert_to(p_senha, 'UTF8');
  if length(chave) > 64 then
    chave := sha256(chave);
  end if;
  chave := chave || decode(repeat('00', 64 - length(chave)), 'hex');
  interna := chave;
  externa := chave;
  for i in 0..63 loop
    interna := set_byte(interna, i, get_byte(chave, i) # 54);
    externa := set_byte(externa, i, get_byte(chave, i) # 92);
  end loop;
  u := sha256(externa || sha256(interna || sal || decode('00000001', 'hex')));
  t := ('x' || encode(u, 'hex'))::bit(256);
  for i in 2..iteracoes loop
    u := sha256(externa || sha256(interna || u));
    t := t # ('x' || encode(u, 'hex'))::bit(256);
  end loop;
  return t = ('x' || encode(esperado, 'hex'))::bit(256);
end
$f$;

-- A hash of the program's form (the count and sizes confere_senha reads).
create or replace function kiv_direitos.hash_valido(p_hash text) returns boolean
language sql immutable set search_path = pg_catalog, pg_temp as $f$
  select coalesce($1 ~ '^pbkdf2-sha256\$[0-9]+\$[A-Za-z0-9+/=]+\$[A-Za-z0-9+/=]+$', false)
$f$;

-- A good password's kept hash of fewer iterations than a new one gets: the caller sends a new one.
create or replace function kiv_direitos.hash_antigo(p_guardado text) returns boolean
language sql immutable set search_path = pg_catalog, pg_temp as $f$
  select coalesce(split_part($1, '$', 2) ~ '^[0-9]{1,8}$' and split_part($1, '$', 2)::integer < {ITERACOES}, false)
$f$;

-- 'OK', 'SENHA' or 'AGUARDE' for the password against the kept hash, counted under the key (a user's id; 0 the
-- administrator password, which no user's id is). A failure waits 1 s, doubling up to 30 s, before the next check
-- of the key runs; a good check clears the count.
create or replace function kiv_direitos.confere_contado(p_chave integer, p_senha text, p_guardado text) returns text
language plpgsql volatile set search_path = pg_catalog, pg_temp as $f$
declare
  v_falhas integer;
  v_ultima timestamp with time zone;
begin
  select t.falhas, t.ultima_falha into v_falhas, v_ultima from only kiv_direitos.tentativas t
    where t.id_usuario = p_chave for update;
  if found and clock_timestamp() < v_ultima + make_interval(secs => least(power(2, least(v_falhas - 1, 5)), 30)) then
    return 'AGUARDE';
  end if;
  if kiv_direitos.confere_senha(p_senha, p_guardado) then
    delete from only kiv_direitos.tentativas t where t.id_usuario = p_chave;
    return 'OK';
  end if;
  insert into kiv_direitos.tentativas as t (id_usuario, falhas, ultima_falha) values (p_chave, 1, clock_timestamp())
    on conflict (id_usuario) do update set falhas = t.falhas + 1, ultima_falha = excluded.ultima_falha;
  return 'SENHA';
end
$f$;

-- What is left, in milliseconds, of the wait the key's failures earned.
create or replace function kiv_direitos.espera(p_chave integer) returns bigint
language sql volatile set search_path = pg_catalog, pg_temp as $f$
  select coalesce((select greatest(0, ceil(extract(epoch from t.ultima_falha
      + make_interval(secs => least(power(2, least(t.falhas - 1, 5)), 30)) - clock_timestamp()) * 1000))::bigint
    from only kiv_direitos.tentativas t where t.id_usuario = $1), 0)
$f$;

-- An active user's password.
create or replace function kiv_direitos.confere_usuario(p_usuario integer, p_senha text) returns text
language plpgsql volatile set search_path = pg_catalog, pg_temp as $f$
begin
  return kiv_direitos.confere_contado(p_usuario, p_senha, (select u.senha from only public.usuarios u
                                                           where u.idusuario = p_usuario and trim(u.ativo) = 'SIM'));
end
$f$;

-- The login's check for the program's login, which reads no hash: confere_usuario's answer, and 'RENOVA' for a good
-- password whose kept hash is of an older count (renova_hash then writes a new one).
create or replace function kiv_direitos.confere_login(p_usuario integer, p_senha text) returns text
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  r text := kiv_direitos.confere_usuario(p_usuario, p_senha);
begin
  if r = 'OK' and kiv_direitos.hash_antigo((select u.senha from only public.usuarios u where u.idusuario = p_usuario)) then
    return 'RENOVA';
  end if;
  return r;
end
$f$;

create or replace function kiv_direitos.espera_usuario(p_usuario integer) returns bigint
language sql volatile security definer set search_path = pg_catalog, pg_temp as $f$
  select kiv_direitos.espera($1)
$f$;

-- The column of the user's row of the code holds "SIM", as the program reads it.
create or replace function kiv_direitos.tem_direito(p_usuario integer, p_programa text, p_coluna text) returns boolean
language plpgsql stable set search_path = pg_catalog, pg_temp as $f$
begin
  return exists (select 1 from only public.acesso a where a.usuarioid = p_usuario and a.programa = p_programa
    and trim(case lower(p_coluna) when 'acesso' then a.acesso when 'inclui' then a.inclui
      when 'altera' then a.altera when 'exclui' then a.exclui when 'master' then a.master end) = 'SIM');
end
$f$;

create or replace function kiv_direitos.concede_liberacao(p_supervisor integer, p_senha text, p_programa text,
  p_coluna text, p_motivo text) returns text
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  r text;
begin
  r := kiv_direitos.confere_usuario(p_supervisor, p_senha);
  if r <> 'OK' then
    return r;
  end if;
  if not kiv_direitos.tem_direito(p_supervisor, p_programa, p_coluna) then
    return 'PERMISSAO';
  end if;
  insert into kiv_direitos.liberacoes_concedidas (id_supervisor, programa, coluna, motivo)
    values (p_supervisor, left(p_programa, 5), left(lower(p_coluna), 10), left(p_motivo, 250));
  return 'LIBERADO';
end
$f$;

-- Only a user who holds master of the dashboard answers a stored request, once.
create or replace function kiv_direitos.responde_liberacao(p_liberacao integer, p_supervisor integer, p_senha text,
  p_resposta text) returns text
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  r text;
begin
  if p_resposta is null or p_resposta not in ('SIM', 'NAO') then
    raise exception 'resposta de liberação inválida';
  end if;
  r := kiv_direitos.confere_usuario(p_supervisor, p_senha);
  if r <> 'OK' then
    return r;
  end if;
  if not kiv_direitos.tem_direito(p_supervisor, 'B0100', 'master') then
    return 'PERMISSAO';
  end if;
  update only public.liberacao_master l set liberado = p_resposta
    where l.id_liberacao_master = p_liberacao and l.liberado is null;
  if not found then
    return 'PEDIDO';
  end if;
  insert into kiv_direitos.liberacoes_concedidas (id_supervisor, programa, coluna, id_liberacao_master, resposta)
    values (p_supervisor, 'B0100', 'master', p_liberacao, p_resposta);
  return 'LIBERADO';
end
$f$;

create or replace function kiv_direitos.pede_liberacao(p_tipo text, p_chave text, p_msg text) returns integer
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  id integer;
begin
  insert into public.liberacao_master (tipo, chave, msg) values (left(p_tipo, 20), left(p_chave, 20), left(p_msg, 250))
    returning id_liberacao_master into id;
  return id;
end
$f$;

create or replace function kiv_direitos.cria_primeiro_usuario(p_nome text, p_hash text) returns integer
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  id integer;
begin
  if not kiv_direitos.hash_valido(p_hash) then
    raise exception 'hash de senha inválido';
  end if;
  lock table only public.usuarios in exclusive mode;
  if exists (select 1 from only public.usuarios) then
    return 0;
  end if;
  insert into public.usuarios (nome, senha, ativo) values (left(upper(p_nome), 15), p_hash, 'SIM')
    returning idusuario into id;
  insert into public.acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)
    select id, p.codigo, 'SIM', 'SIM', 'SIM', 'SIM', 'SIM' from only public.programas p;
  return id;
end
$f$;

create or replace function kiv_direitos.renova_hash(p_usuario integer, p_senha text, p_hash text) returns boolean
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
begin
  if kiv_direitos.confere_usuario(p_usuario, p_senha) <> 'OK' or not kiv_direitos.confere_senha(p_senha, p_hash) then
    return false;
  end if;
  update only public.usuarios u set senha = p_hash where u.idusuario = p_usuario;
  return true;
end
$f$;

-- A user's new password hash, by a session that logged in through entra as someone who may change users (the
-- configuration tool's users window): the program's login neither reads nor writes the hash column. A user without
-- one gets his first as part of being made.
create or replace function kiv_direitos.grava_senha(p_usuario integer, p_hash text) returns boolean
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  v_guardado text;
begin
  if not kiv_direitos.hash_valido(p_hash) then
    raise exception 'hash de senha inválido';
  end if;
  select u.senha into v_guardado from only public.usuarios u where u.idusuario = p_usuario for update;
  if not found then
    return false;
  end if;
  if not kiv_direitos.pode_alterar('usuarios', case when v_guardado is null then 'INSERT' else 'UPDATE' end, null, false) then
    raise exception using errcode = '42501',
      message = 'usuários, direitos e programas só se alteram pelo configurador, com o direito de quem entrou';
  end if;
  update only public.usuarios u set senha = p_hash where u.idusuario = p_usuario;
  return true;
end
$f$;

-- A session's login with the database: a temporary table of the owner role's, which lives as long as the
-- session and which the session's own login can neither write nor drop.
create or replace function kiv_direitos.entra(p_usuario integer, p_senha text) returns text
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  r text;
begin
  r := kiv_direitos.confere_usuario(p_usuario, p_senha);
  if r <> 'OK' then
    return r;
  end if;
  if exists (select 1 from pg_catalog.pg_class c where c.relnamespace = pg_catalog.pg_my_temp_schema()
             and c.relname = 'kiv_sessao_direitos' and c.relowner <> 'kiv_dono'::pg_catalog.regrole) then
    raise exception 'tabela de sessão de outro dono';
  end if;
  create temporary table if not exists kiv_sessao_direitos (id_usuario integer not null);
  delete from pg_temp.kiv_sessao_direitos;
  insert into pg_temp.kiv_sessao_direitos (id_usuario) values (p_usuario);
  return 'LIBERADO';
end
$f$;

-- The user this session logged in as through entra, or null.
create or replace function kiv_direitos.usuario_da_sessao() returns integer
language plpgsql stable security definer set search_path = pg_catalog, pg_temp as $f$
declare
  id integer;
begin
  if not exists (select 1 from pg_catalog.pg_class c where c.relnamespace = pg_catalog.pg_my_temp_schema()
                 and c.relname = 'kiv_sessao_direitos' and c.relowner = 'kiv_dono'::pg_catalog.regrole) then
    return null;
  end if;
  select s.id_usuario into id from pg_temp.kiv_sessao_direitos s limit 1;
  return id;
end
$f$;

-- Whether this session's user may make the change: the configuration tool's code of the table, with the
-- column of the operation; a supervisor right given only by someone who holds it for that code.
create or replace function kiv_direitos.pode_alterar(p_tabela text, p_operacao text, p_programa text,
  p_da_master boolean) returns boolean
language plpgsql stable security definer set search_path = pg_catalog, pg_temp as $f$
declare
  quem integer := kiv_direitos.usuario_da_sessao();
  coluna text := case p_operacao when 'INSERT' then 'inclui' when 'DELETE' then 'exclui' else 'altera' end;
begin
  if quem is null then
    return false;
  end if;
  if p_tabela = 'programas' then
    return kiv_direitos.tem_direito(quem, '{PROGRAMAS}', coluna);
  end if;
  if not kiv_direitos.tem_direito(quem, '{USUARIOS}', case when p_tabela = 'acesso' then 'altera' else coluna end) then
    return false;
  end if;
  return not p_da_master or kiv_direitos.tem_direito(quem, p_programa, 'master');
end
$f$;

-- Guards the rows of users, rights and codes against the program's login: the owner role's functions and a
-- superuser pass; a change of a user that leaves his name, password and fingerprint alone and turns nobody on
-- passes (the seller register turns a user off); the rest needs pode_alterar.
create or replace function kiv_direitos.guarda_direitos() returns trigger
language plpgsql set search_path = pg_catalog, pg_temp as $f$
declare
  da_master boolean := false;
  programa text;
begin
  if current_user = 'kiv_dono' or exists (select 1 from pg_catalog.pg_roles r
                                           where r.rolname = current_user and r.rolsuper) then
    return coalesce(new, old);
  end if;
  -- (the fields of a row are read only on the tables and operations that have them)
  -- A user's rights follow his id: an id never changes, and a new user never takes the rows an old one left.
  if tg_table_name = 'usuarios' and tg_op = 'UPDATE' then
    if new.idusuario is distinct from old.idusuario then
      raise exception using errcode = '42501', message = 'o código de um usuário não muda';
    end if;
  elsif tg_table_name = 'usuarios' and tg_op = 'INSERT' then
    if exists (select 1 from only public.acesso a where a.usuarioid = new.idusuario) then
      raise exception using errcode = '42501', message = 'há direitos guardados de outro usuário com este código';
    end if;
  end if;
  if tg_table_name = 'usuarios' and tg_op = 'UPDATE' then
    if new.idusuario = old.idusuario and new.nome is not distinct from old.nome
       and new.senha is not distinct from old.senha and new.digital is not distinct from old.digital
       and (pg_catalog.btrim(coalesce(new.ativo, '')) <> 'SIM' or pg_catalog.btrim(coalesce(old.ativo, '')) = 'SIM') then
      return new;
    end if;
  end if;
  if tg_table_name = 'acesso' then
    if tg_op = 'DELETE' then
      programa := old.programa;
    elsif tg_op = 'INSERT' then
      programa := new.programa;
      da_master := trim(coalesce(new.master, '')) = 'SIM';
    else
      programa := new.programa;
      -- a row of master moved to another user or code gives it anew
      da_master := trim(coalesce(new.master, '')) = 'SIM'
                   and (trim(coalesce(old.master, '')) <> 'SIM' or new.programa <> old.programa
                        or new.usuarioid is distinct from old.usuarioid);
    end if;
  end if;
  if not kiv_direitos.pode_alterar(tg_table_name::text, tg_op, programa, da_master) then
    raise exception using errcode = '42501',
      message = 'usuários, direitos e programas só se alteram pelo configurador, com o direito de quem entrou';
  end if;
  return coalesce(new, old);
end
$f$;

-- The administrator password's hash ("Ajuste", "SQL" and the configuration tool's administration entries): one
-- row, checked for the program's login by confere_administrador, written by the set-up as the superuser or through the
-- two functions below.
create table if not exists kiv_direitos.senha_administrador (
  unica boolean primary key default true check (unica),
  senha text not null,
  gravada_em timestamp not null default localtimestamp
);

-- The first hash of a database that keeps none: the set-up's first run, or the one an older version kept among
-- the settings. Once one is kept only the superuser replaces it.
create or replace function kiv_direitos.cria_senha_administrador(p_hash text) returns boolean
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
begin
  if not kiv_direitos.hash_valido(p_hash) then
    raise exception 'hash de senha inválido';
  end if;
  lock table only kiv_direitos.senha_administrador in exclusive mode;
  if exists (select 1 from only kiv_direitos.senha_administrador) then
    return false;
  end if;
  insert into kiv_direitos.senha_administrador (senha) values (p_hash);
  return true;
end
$f$;

-- The administrator password, counted as a user's is: 'OK', 'RENOVA' (renova_hash_administrador then writes a new
-- hash), 'SENHA' or 'AGUARDE'. The program's login reads no hash of it.
create or replace function kiv_direitos.confere_administrador(p_senha text) returns text
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  v_guardado text := (select a.senha from only kiv_direitos.senha_administrador a);
  r text := kiv_direitos.confere_contado(0, p_senha, v_guardado);
begin
  if r = 'OK' and kiv_direitos.hash_antigo(v_guardado) then
    return 'RENOVA';
  end if;
  return r;
end
$f$;

-- The same password at today's count, by whoever typed it.
create or replace function kiv_direitos.renova_hash_administrador(p_senha text, p_hash text) returns boolean
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
begin
  if kiv_direitos.confere_contado(0, p_senha, (select a.senha from only kiv_direitos.senha_administrador a)) <> 'OK'
     or not kiv_direitos.confere_senha(p_senha, p_hash) then
    return false;
  end if;
  update only kiv_direitos.senha_administrador a set senha = p_hash, gravada_em = localtimestamp;
  return true;
end
$f$;

-- The outgoing invoices' special password ("Senha especial"): one row, checked for the program's login by
-- confere_especial and counted under the key -1 (no user's id, nor the administrator's 0), written only through
-- grava_senha_especial.
create table if not exists kiv_direitos.senha_especial (
  unica boolean primary key default true check (unica),
  senha text not null,
  gravada_em timestamp not null default localtimestamp
);

-- 'OK', 'RENOVA' (renova_hash_especial then writes a new hash), 'SENHA' or 'AGUARDE'; 'SENHA' uncounted while none
-- is kept.
create or replace function kiv_direitos.confere_especial(p_senha text) returns text
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  v_guardado text := (select e.senha from only kiv_direitos.senha_especial e);
  r text;
begin
  if v_guardado is null then
    return 'SENHA';
  end if;
  r := kiv_direitos.confere_contado(-1, p_senha, v_guardado);
  if r = 'OK' and kiv_direitos.hash_antigo(v_guardado) then
    return 'RENOVA';
  end if;
  return r;
end
$f$;

create or replace function kiv_direitos.renova_hash_especial(p_senha text, p_hash text) returns boolean
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
begin
  if kiv_direitos.confere_contado(-1, p_senha, (select e.senha from only kiv_direitos.senha_especial e)) <> 'OK'
     or not kiv_direitos.confere_senha(p_senha, p_hash) then
    return false;
  end if;
  update only kiv_direitos.senha_especial e set senha = p_hash, gravada_em = localtimestamp;
  return true;
end
$f$;

-- A new special password's hash, in place of the kept one: the "Ajuste" window's (after the administrator password)
-- and the set-up's. Its tries start again.
create or replace function kiv_direitos.grava_senha_especial(p_hash text) returns void
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
begin
  if not kiv_direitos.hash_valido(p_hash) then
    raise exception 'hash de senha inválido';
  end if;
  lock table only kiv_direitos.senha_especial in exclusive mode;
  delete from only kiv_direitos.senha_especial;
  insert into kiv_direitos.senha_especial (senha) values (p_hash);
  delete from only kiv_direitos.tentativas t where t.id_usuario = -1;
end
$f$;

-- p_programas: a JSON list of [code, description].
create or replace function kiv_direitos.garante_programas(p_programas text, p_concede boolean) returns integer
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  havia boolean;
  novos text[];
begin
  -- Every start calls this: when no code is missing it returns without the table lock, which would
  -- queue the starts of all workstations behind each other.
  if not exists (select 1 from json_array_elements(p_programas::json) e
                 where coalesce(e->>0, '') <> ''
                   and not exists (select 1 from only public.programas p where p.codigo = left(e->>0, 5))) then
    return 0;
  end if;
  lock table only public.programas in share row exclusive mode;
  havia := exists (select 1 from only public.programas);
  with dados as (
    select distinct on (left(e->>0, 5)) left(e->>0, 5) as codigo, left(e->>1, 30) as descricao
    from json_array_elements(p_programas::json) e where coalesce(e->>0, '') <> ''),
  ins as (
    insert into public.programas (codigo, descricao)
    select d.codigo, d.descricao from dados d where not exists (select 1 from only public.programas p where p.codigo = d.codigo)
    returning codigo)
  select coalesce(array_agg(codigo), '{}') into novos from ins;
  if p_concede and havia and cardinality(novos) > 0 then
    insert into public.acesso (usuarioid, programa, acesso, inclui, altera, exclui, master)
    select u.idusuario, n.codigo, 'SIM', 'SIM', 'SIM', 'SIM', 'SIM'
    from only public.usuarios u cross join unnest(novos) as n(codigo)
    where not exists (select 1 from only public.programas p where p.codigo <> all (novos)
        and not exists (select 1 from only public.acesso x where x.usuarioid = u.idusuario and x.programa = p.codigo
          and x.acesso = 'SIM' and x.inclui = 'SIM' and x.altera = 'SIM' and x.exclui = 'SIM' and x.master = 'SIM'))
      and not exists (select 1 from only public.acesso x where x.usuarioid = u.idusuario and x.programa = n.codigo);
  end if;
  return cardinality(novos);
end
$f$;

-- A login that holds nothing: no attribute of administration, no membership, neither the owner nor the session's own
-- login, nor PUBLIC (the read-only logins the program hands to its exports, reports and scripts).
create or replace function kiv_direitos.so_leitor(p_papel text) returns boolean
language sql stable set search_path = pg_catalog, pg_temp as $f$
  select coalesce($1 not in ('public', 'kiv_dono') and $1 <> session_user::text and exists (
    select 1 from pg_roles r where r.rolname = $1 and not r.rolsuper and not r.rolcreaterole and not r.rolcreatedb
      and not r.rolreplication and not r.rolbypassrls
      and not exists (select 1 from pg_auth_members m where m.member = r.oid)), false)
$f$;

-- Reading for the logins the program hands to its exports, reports and scripts, given by the owner (the program's
-- login holds no grant option, so it gives nothing to anyone, PUBLIC included): a table or view of public, never one
-- of users, rights or settings, and of a table with a secret column the other columns only. Null: every such table.
create or replace function kiv_direitos.concede_leitura(p_papel text, p_tabela text) returns void
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
declare
  t record;
begin
  if not kiv_direitos.so_leitor(p_papel) then
    raise exception using errcode = '42501', message = format('a leitura das tabelas não é dada a %s', p_papel);
  end if;
  for t in
    select c.oid::regclass as tabela,
           bool_or(c.relname || '.' || a.attname = any (array[{SEGREDOS}])) as tem_segredo,
           string_agg(quote_ident(a.attname), ',' order by a.attnum)
             filter (where not (c.relname || '.' || a.attname = any (array[{SEGREDOS}]))) as colunas
      from pg_class c join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
     where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p', 'v', 'm', 'f')
       and not (c.relname::text = any (array[{SEM_LEITURA}]))
       and (p_tabela is null or p_tabela in (c.relname::text, quote_ident(c.relname), 'public.' || c.relname::text,
                                              'public.' || quote_ident(c.relname)))
       and not exists (select 1 from pg_depend d where d.classid = 'pg_class'::regclass and d.objid = c.oid and d.deptype = 'e')
     group by c.oid
  loop
    if not t.tem_segredo then
      execute format('grant select on %s to %I', t.tabela, p_papel);
    elsif t.colunas is not null then
      execute format('grant select (%s) on %s to %I', t.colunas, t.tabela, p_papel);
    end if;
  end loop;
end
$f$;

-- What concede_leitura gave that login goes (the export job's login reads only its job's tables).
create or replace function kiv_direitos.retira_leitura(p_papel text) returns void
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $f$
begin
  if not kiv_direitos.so_leitor(p_papel) then
    raise exception using errcode = '42501', message = format('a leitura das tabelas não é dada a %s', p_papel);
  end if;
  execute format('revoke all on all tables in schema public from %I', p_papel);
end
$f$;
)sql";

// What the program's login may call; the rest are the functions' own steps and the set-up's (the first user, made
// by the superuser: a login that finds no users makes none).
const char* const kFuncoesDoPrograma[] = {
    "kiv_direitos.concede_liberacao(integer, text, text, text, text)",
    "kiv_direitos.responde_liberacao(integer, integer, text, text)",
    "kiv_direitos.pede_liberacao(text, text, text)",
    "kiv_direitos.renova_hash(integer, text, text)",
    "kiv_direitos.confere_login(integer, text)",
    "kiv_direitos.espera_usuario(integer)",
    "kiv_direitos.grava_senha(integer, text)",
    "kiv_direitos.confere_administrador(text)",
    "kiv_direitos.garante_programas(text, boolean)",
    "kiv_direitos.entra(integer, text)",
    "kiv_direitos.usuario_da_sessao()",
    "kiv_direitos.pode_alterar(text, text, text, boolean)",
    "kiv_direitos.renova_hash_administrador(text, text)",
    "kiv_direitos.confere_especial(text)",
    "kiv_direitos.renova_hash_especial(text, text)",
    "kiv_direitos.grava_senha_especial(text)",
    "kiv_direitos.concede_leitura(text, text)",
    "kiv_direitos.retira_leitura(text)",
    // the fiscal guard's checks, which its trigger calls with the rights of whoever changes the row
    "kiv_direitos.evento_confirmado(text, text, text, text, text[])",
    "kiv_direitos.envio_nfe_recusado(integer, integer, text, text, text, text)",
    "kiv_direitos.evento_recusado(text, integer, text, text, text, text)",
    "kiv_direitos.tem_evento(text, integer, text)",
};

// Translates the answers of concede_liberacao, responde_liberacao and entra. Only the exact text
// "LIBERADO" lets someone through. "SENHA", a null result or a word unknown here ends as
// SenhaInvalida, so a new answer in the SQL counts as a refusal until it gets a case of its own.
RespostaDireitos resposta(const QString& r)
{
    if (r == QLatin1String("LIBERADO"))
        return RespostaDireitos::Liberado;
    if (r == QLatin1String("PERMISSAO"))
        return RespostaDireitos::SemPermissao;
    if (r == QLatin1String("AGUARDE"))
        return RespostaDireitos::Aguarde;
    if (r == QLatin1String("PEDIDO"))
        return RespostaDireitos::JaRespondido;
    return RespostaDireitos::SenhaInvalida;
}

} // namespace

// Both statements name their functions with the schema, because they still run under the path the
// session came with. The old path must be read before it is replaced, as the destructor has no
// other source for it.
CaminhoDoCatalogo::CaminhoDoCatalogo(Connection& conexao) : m_conexao(conexao)
{
    m_anterior = conexao.selectValue(QStringLiteral("select pg_catalog.current_setting('search_path')")).toString();
    // The last argument, false, makes the setting last beyond the current transaction. pg_temp is
    // named explicitly and last: when it is left out, PostgreSQL searches the temporary schema
    // first for tables, ahead of pg_catalog.
    conexao.execSql(QStringLiteral("select pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', false)"));
}

// A destructor may run while another exception is on its way, and a second one leaving it would
// end the program, so an error from the restore is dropped.
CaminhoDoCatalogo::~CaminhoDoCatalogo()
{
    try {
        // The old path goes as a parameter because it can hold quotes and commas of its own, as in
        // "$user", public. set_config takes that text as one value, while a SET command would need
        // it put together again.
        m_conexao.execSql(QStringLiteral("select pg_catalog.set_config('search_path', :c, false)"),
                          {{QStringLiteral("c"), m_anterior}});
    } catch (const std::exception&) {
        // a session that broke keeps nothing to give back
    }
}

// Needs a superuser connection, as it changes owners, takes on another role and creates roles. It
// can run again over an earlier set-up: objects are made with "or replace" or "if not exists", and
// rights are revoked before they are granted. The order carries the work: the role before the
// schema it owns, the schema before the functions, the functions before the triggers that call
// them, and the grants last, since the revokes before them would take them away. No transaction is
// opened here; a caller that wants all or nothing brings its own.
void preparaDireitosServidor(Connection& c, const QString& papel)
{
    // It has to be a named variable: it holds the catalogue path until the function ends, by any
    // of its returns or by an exception, and then puts the old path back. An unnamed temporary
    // would restore the path at once.
    const CaminhoDoCatalogo caminho(c);
    const QString dono = QString::fromLatin1(kPapelDono);
    const QString esquema = QString::fromLatin1(kEsquemaDireitos);
    garantePapelDono(c);
    // Asked once and handed to protegeTabela, which would otherwise repeat the same query for each
    // table.
    const bool papelSuperusuario = superusuario(c, papel);

    // Only the owner role ever created anything in the schema: one of another owner (an earlier owner of the
    // database could have made it) is dropped with what it holds.
    const QString donoEsquema = c.selectValue(QStringLiteral("select pg_catalog.pg_get_userbyid(nspowner)::pg_catalog.text "
                                                             "from pg_catalog.pg_namespace where nspname OPERATOR(pg_catalog.=) :n"),
                                              {{QStringLiteral("n"), esquema}})
                                    .toString();
    // An empty owner means that no schema of this name exists. Cascade also removes triggers on
    // tables outside the schema that call its functions; kiv_guarda_direitos is made again further
    // down.
    if (!donoEsquema.isEmpty() && donoEsquema != dono)
        c.execSql(QStringLiteral("drop schema %1 cascade").arg(esquema));
    // On a schema the owner role already has, this does nothing, so the kept hashes, the counted
    // tries and the record of releases survive a repeated set-up.
    c.execSql(QStringLiteral("create schema if not exists %1 authorization %2").arg(esquema, dono));

    // This comes before the functions exist, so that they first write to tables whose foreign
    // triggers and defaults are already gone. It also drops the kiv_guarda_direitos trigger of an
    // earlier run, since it drops each trigger a user made; the loop near the end creates it
    // again.
    for (const char* tabela : kTabelasDireitos)
        protegeTabela(c, QString::fromLatin1(tabela), papel, papelSuperusuario);

    // Made as the owner role, so they run with its rights and nobody else's.
    QString funcoes = QString::fromUtf8(kFuncoes);
    // The marks in braces tie the SQL to the program's own constants. This one is the lowest
    // iteration count confere_senha accepts: a kept hash with fewer is refused even when the
    // password is right.
    funcoes.replace(QLatin1String("{MINIMO}"), QString::number(platform::crypto::kMinimumPasswordIterations));
    // The upper limit bounds the time one check can take. A kept hash that claims 20000000
    // iterations answers false before the loop starts. The pattern in confere_senha allows eight
    // digits, so the largest value is 99999999 and the cast to integer cannot overflow before this
    // comparison.
    funcoes.replace(QLatin1String("{MAXIMO}"), QString::number(10'000'000));
    // The count new hashes get. hash_antigo compares with "less than": a kept hash with one
    // iteration fewer makes a good password answer RENOVA, while one with exactly this count
    // answers OK.
    funcoes.replace(QLatin1String("{ITERACOES}"), QString::number(platform::crypto::kPasswordIterations));
    // These two marks already stand between quotes in the SQL, so the bare code goes in.
    // pode_alterar asks tem_direito for this code when users or rights change, and for the next
    // one when the list of codes does.
    funcoes.replace(QLatin1String("{USUARIOS}"), QString::fromLatin1(kCodigoUsuariosConf));
    funcoes.replace(QLatin1String("{PROGRAMAS}"), QString::fromLatin1(kCodigoProgramasConf));
    // Builds the inside of an SQL array: the names a and b become "'a', 'b'". Quotes within an
    // entry are not doubled, so it is only for plain names from the program's own constants. The
    // list must have at least one entry, as PostgreSQL cannot tell the type of an empty array.
    const auto literais = [](const QStringList& l) {
        QStringList r;
        for (const QString& x : l)
            r << QStringLiteral("'%1'").arg(x);
        return r.join(QStringLiteral(", "));
    };
    // semLeitura holds whole tables that concede_leitura passes over; segredos holds single
    // columns. A table with a secret column is still readable through its other columns, so a name
    // in the first list hides more than an entry in the second.
    QStringList semLeitura, segredos;
    for (const char* t : kTabelasSemLeitura)
        semLeitura << QString::fromLatin1(t);
    // The tables protegeTabela takes over join the list by themselves, so a new entry in
    // kTabelasDireitos is also kept from the read-only logins once the set-up runs.
    for (const char* t : kTabelasDireitos)
        semLeitura << QString::fromLatin1(t);
    // Joined as "table.column" because concede_leitura compares with relname || '.' || attname.
    // Both parts must be spelled as in the catalogue, or the column would not be recognised and
    // would be granted with the rest.
    for (const SegredoDoBanco& x : kSegredosDoBanco)
        segredos << QStringLiteral("%1.%2").arg(QString::fromLatin1(x.tabela), QString::fromLatin1(x.coluna));
    funcoes.replace(QLatin1String("{SEM_LEITURA}"), literais(semLeitura));
    funcoes.replace(QLatin1String("{SEGREDOS}"), literais(segredos));
    // What is created from here on belongs to the current role, and a "security definer" function
    // runs as its owner. Created without this step, the functions would run with the superuser's
    // rights, and the checks on current_user in guarda_direitos would see another name.
    c.execSql(QStringLiteral("set role %1").arg(dono));
    try {
        c.execSql(funcoes);
    } catch (...) {
        c.execSql(QStringLiteral("reset role"));
        // Passed on unchanged, so the caller sees why the script failed; nothing after it could
        // work without the functions.
        throw;
    }
    // "Set role" lasts for the session. Left in place, the steps below would run as the owner
    // role, which has no superuser attribute and no rights on the tables of others, such as the
    // settings migraSenhaEspecial reads.
    c.execSql(QStringLiteral("reset role"));
    (void)migraSenhaEspecial(c);

    // Authorised fiscal documents, which no statement of the login changes but by their events.
    preparaGuardaFiscal(c);

    // The guard of the rows the login may write, on each of those tables that exists.
    for (const char* tabela : {"usuarios", "acesso", "programas"}) {
        const QString nome = QString::fromLatin1(tabela);
        // to_regclass answers null for a name that does not exist, where a cast to regclass would
        // raise an error. A missing table is passed over, as protegeTabela does.
        if (c.selectValue(QStringLiteral("select pg_catalog.to_regclass(:t)::pg_catalog.text"),
                          {{QStringLiteral("t"), QString(QStringLiteral("public.") + nome)}})
                .isNull())
            continue;
        // The trigger function is deliberately not "security definer": inside the owner's
        // functions current_user is kiv_dono and the change passes, while a statement of the login
        // shows the login's name and has to satisfy pode_alterar. Made a definer function, it
        // would see kiv_dono every time and let every change through. "Before" and "for each row"
        // let it compare the old row with the new one and stop the statement before anything is
        // stored.
        c.execSql(QStringLiteral("create or replace trigger kiv_guarda_direitos before insert or update or delete on "
                                 "public.%1 for each row execute function kiv_direitos.guarda_direitos()")
                      .arg(nome));
    }

    // An answer no function wrote (left from before the table was the owner role's) waits for a supervisor again.
    if (!c.selectValue(QStringLiteral("select pg_catalog.to_regclass('public.liberacao_master')::pg_catalog.text")).isNull())
        c.execSql(QStringLiteral(
            "update only public.liberacao_master l set liberado = null where l.liberado is not null and not exists "
            "(select 1 from only kiv_direitos.liberacoes_concedidas g "
            "where g.id_liberacao_master OPERATOR(pg_catalog.=) l.id_liberacao_master)"));

    c.execSql(QStringLiteral("revoke all on schema %1 from public").arg(esquema));
    c.execSql(QStringLiteral("revoke all on all tables in schema %1 from public").arg(esquema));
    // PostgreSQL lets every role execute a new function unless that is revoked. This must come
    // after the functions are made and before the grants, so that cria_senha_administrador,
    // cria_primeiro_usuario and the inner steps such as confere_contado stay closed to the
    // program's login.
    c.execSql(QStringLiteral("revoke all on all functions in schema %1 from public").arg(esquema));
    if (papelSuperusuario)
        return;
    const QString login = c.quoteIdentifier(papel);
    // What an earlier version gave the login (the first administrator hash among it) goes before the grants.
    c.execSql(QStringLiteral("revoke all on all functions in schema %1 from %2").arg(esquema, login));
    // Clears the login's own table grants in the schema, so that the lines below are the whole of
    // what it may read here. A grant removed from this code therefore also disappears from a
    // database set up earlier.
    c.execSql(QStringLiteral("revoke all on all tables in schema %1 from %2").arg(esquema, login));
    // Usage lets the login find names in the schema. Without it each call of a function there
    // fails, even with the execute right; it does not allow creating anything in the schema.
    c.execSql(QStringLiteral("grant usage on schema %1 to %2").arg(esquema, login));
    // Reading only: rows are added by concede_liberacao and responde_liberacao, so the login can
    // show who released what but cannot write or change an entry.
    c.execSql(QStringLiteral("grant select on table %1.liberacoes_concedidas to %2").arg(esquema, login));
    // Whether one is kept, never the hash.
    c.execSql(QStringLiteral("grant select (unica, gravada_em) on table %1.senha_administrador to %2").arg(esquema, login));
    c.execSql(QStringLiteral("grant select on table %1.tabelas_guardadas to %2").arg(esquema, login));
    // A grant needs a function with exactly these argument types, and fails when there is none.
    // Whoever changes the parameters of one of these functions must change its entry in
    // kFuncoesDoPrograma too, or the set-up stops here.
    for (const char* funcao : kFuncoesDoPrograma)
        c.execSql(QStringLiteral("grant execute on function %1 to %2").arg(QString::fromLatin1(funcao), login));
    // The tables the structure step just made, and those of an older set-up's.
    concedeAoPrograma(c, papel);
}

// to_regprocedure answers null when no function has this name and these argument types, so a
// database without the schema gives false and no error. This one function stands for the whole
// set-up; a change of its parameters would make the answer false in a database that is fully
// prepared.
bool temDireitosServidor(Connection& c)
{
    return !c.selectValue(QStringLiteral("select pg_catalog.to_regprocedure("
                                         "'kiv_direitos.garante_programas(text, boolean)')::pg_catalog.text"))
                .isNull();
}

// Password, right and record are handled in one call, so a Liberado always has its row in
// liberacoes_concedidas. A wrong password counts against the supervisor's id; an unknown or
// inactive user has no hash to compare and answers like a wrong password. A good password clears
// the count even when the right is missing and the answer is SemPermissao. A column name other
// than acesso, inclui, altera, exclui or master holds no right. The stored texts are cut to 5, 10
// and 250 characters.
RespostaDireitos concedeLiberacao(Connection& c, int idSupervisor, const QString& senha, const QString& programa,
                                  const QString& coluna, const QString& motivo)
{
    return resposta(c.selectValue(QStringLiteral("select kiv_direitos.concede_liberacao(:s, :senha, :p, :c, :m)"),
                                  {{QStringLiteral("s"), idSupervisor},
                                   {QStringLiteral("senha"), senha.toUpper()},
                                   {QStringLiteral("p"), programa},
                                   {QStringLiteral("c"), coluna},
                                   {QStringLiteral("m"), motivo}})
                        .toString());
}

// Liberado means that the answer was stored, not that it was a yes: with r = "NAO" it confirms a
// recorded refusal. Any r other than "SIM" or "NAO" raises a database error before the password is
// looked at. JaRespondido covers both a request that already has an answer and an id that does not
// exist, as the update only finds rows whose liberado is still null. The supervisor needs the
// master right for the code B0100.
RespostaDireitos respondeLiberacao(Connection& c, int idLiberacao, int idSupervisor, const QString& senha,
                                   const QString& r)
{
    return resposta(c.selectValue(QStringLiteral("select kiv_direitos.responde_liberacao(:l, :s, :senha, :r)"),
                                  {{QStringLiteral("l"), idLiberacao},
                                   {QStringLiteral("s"), idSupervisor},
                                   {QStringLiteral("senha"), senha.toUpper()},
                                   {QStringLiteral("r"), r}})
                        .toString());
}

// The login is kept in a temporary table of this database session, so it belongs to this
// connection alone and must be repeated on a new one. A second successful call replaces the first
// user. A failed one returns before touching the table, so the earlier user stays. pode_alterar
// reads this user, which makes the call a precondition for gravaSenhaNoServidor and for changes to
// rights that guarda_direitos checks.
RespostaDireitos entraNoServidor(Connection& c, int idUsuario, const QString& senha)
{
    return resposta(c.selectValue(QStringLiteral("select kiv_direitos.entra(:u, :s)"),
                                  {{QStringLiteral("u"), idUsuario}, {QStringLiteral("s"), senha.toUpper()}})
                        .toString());
}

// Returns the number of the stored request, the one respondeLiberacao takes as idLiberacao. The
// function cuts tipo and chave to 20 characters and msg to 250, so a longer key is stored
// shortened and has to be compared that way.
int pedeLiberacao(Connection& c, const QString& tipo, const QString& chave, const QString& msg)
{
    return c.selectValue(QStringLiteral("select kiv_direitos.pede_liberacao(:t, :c, :m)"),
                         {{QStringLiteral("t"), tipo}, {QStringLiteral("c"), chave}, {QStringLiteral("m"), msg}})
        .toInt();
}

// Returns the new user's id, or 0 when the table already has any user. The function locks the
// table before it looks, so of two simultaneous calls the second waits, finds the first one's user
// and gets 0. The name is stored in upper case and cut to 15 characters. The user gets all five
// rights on the codes programas holds at that moment, so the codes must be registered first. The
// login has no execute right on this function: the connection must be the superuser's.
int criaPrimeiroUsuario(Connection& c, const QString& nome, const QString& hashSenha)
{
    return c.selectValue(QStringLiteral("select kiv_direitos.cria_primeiro_usuario(:n, :h)"),
                         {{QStringLiteral("n"), nome}, {QStringLiteral("h"), hashSenha}})
        .toInt();
}

// Replaces the hash but not the password: the function checks senha against the kept hash and then
// novoHash against the same senha. If either check fails the answer is false and the kept hash
// stays. The first check counts like a login, so a wrong password here adds to the user's failures
// and a good one clears them.
bool renovaHashUsuario(Connection& c, int idUsuario, const QString& senha, const QString& novoHash)
{
    return c.selectValue(QStringLiteral("select kiv_direitos.renova_hash(:u, :s, :h)"),
                         {{QStringLiteral("u"), idUsuario},
                          {QStringLiteral("s"), senha.toUpper()},
                          {QStringLiteral("h"), novoHash}})
        .toBool();
}

namespace {

// Shared by the user, administrator and special passwords, whose functions answer with the same
// words. An answer unknown here, or an empty one, is NaoConfere.
TentativasSenha::Resultado respostaSenha(const QString& r, const QString& senha,
                                         const std::function<void(const QString& novoHash)>& renova)
{
    if (r == QLatin1String("AGUARDE"))
        return TentativasSenha::Resultado::Aguarde;
    // RENOVA is a good password whose kept hash has too few iterations, so after the renewal it
    // ends as Confere, like OK. The new hash is computed only in this case, since deriving one is
    // slow on purpose. The callers ignore whether it was stored: if it was not, the password still
    // counts as good, and the next login tries again.
    if (r == QLatin1String("RENOVA"))
        renova(platform::crypto::hashPassword(senha));
    else if (r != QLatin1String("OK"))
        return TentativasSenha::Resultado::NaoConfere;
    return TentativasSenha::Resultado::Confere;
}

} // namespace

// Works for a login that may not read the hash: the comparison happens in confere_login, and only
// a word comes back. The password goes in upper case, the form the kept hashes are made from, so
// "Senha1" and "SENHA1" are the same password.
TentativasSenha::Resultado confereSenhaNoServidor(Connection& c, int idUsuario, const QString& senha)
{
    const QString r = c.selectValue(QStringLiteral("select kiv_direitos.confere_login(:u, :s)"),
                                    {{QStringLiteral("u"), idUsuario}, {QStringLiteral("s"), senha.toUpper()}})
                          .toString();
    // The references in the lambda are valid because respostaSenha calls it before returning. The
    // renewal checks the password once more on the server, so an old hash costs a second
    // comparison at that login.
    return respostaSenha(r, senha, [&](const QString& novo) { (void)renovaHashUsuario(c, idUsuario, senha, novo); });
}

// What is left of the wait, rounded up to a whole millisecond, and 0 when nothing is counted or
// the wait is over. The waits are 1, 2, 4, 8 and 16 s after the first five failures and 30 s from
// the sixth on, since 2 to the power 5 is 32 and is cut to 30. After three failures, the last one
// 1.5 s ago, the answer is 2500. During the wait even the right password gets Aguarde, but such a
// try is not counted.
std::chrono::milliseconds esperaNoServidor(Connection& c, int idUsuario)
{
    return std::chrono::milliseconds(c.selectValue(QStringLiteral("select kiv_direitos.espera_usuario(:u)"),
                                                   {{QStringLiteral("u"), idUsuario}})
                                         .toLongLong());
}

// Needs entraNoServidor on the same connection first. A user without a hash needs the right
// "inclui" of the person logged in, one who has a hash needs "altera": a first password is part of
// creating the user. False means only that there is no such user; a missing right or a text that
// does not have the form of a hash comes as a database error.
bool gravaSenhaNoServidor(Connection& c, int idUsuario, const QString& hash)
{
    return c.selectValue(QStringLiteral("select kiv_direitos.grava_senha(:u, :h)"),
                         {{QStringLiteral("u"), idUsuario}, {QStringLiteral("h"), hash}})
        .toBool();
}

// Adds the missing codes and returns how many were new; known codes keep their description. Codes
// are cut to 5 characters, so "B01001" and "B01002" are one code, B0100, and empty ones are passed
// over. With concede, a new code goes with full rights to the users who hold all five rights on
// every older code, and only if the table had codes before: on a first fill nobody gets anything.
// When no code is missing, the function returns 0 without locking the table.
int garanteProgramasServidor(Connection& c, const QList<QPair<QString, QString>>& programas, bool concede)
{
    // The list travels as one JSON text, [["code","description"], ...], so any number of codes
    // takes one parameter and one statement. The function reads the code at position 0 and the
    // description at position 1, so the order within each pair is fixed.
    QJsonArray lista;
    for (const auto& [codigo, descricao] : programas)
        lista.append(QJsonArray {codigo, descricao});
    return c.selectValue(QStringLiteral("select kiv_direitos.garante_programas(:p, :c)"),
                         {{QStringLiteral("p"), QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact))},
                          {QStringLiteral("c"), concede}})
        .toInt();
}

// Tells whether the set-up made the table, not whether a password is kept in it;
// temHashAdministrador answers that.
bool temSenhaAdministradorServidor(Connection& c)
{
    return !c.selectValue(QStringLiteral("select pg_catalog.to_regclass('kiv_direitos.senha_administrador')::pg_catalog.text"))
                .isNull();
}

// The table is tested first because the count would raise an error without it. count(*) names no
// column, and PostgreSQL then asks for the select right on any one column, so the login's grant on
// unica and gravada_em is enough.
bool temHashAdministrador(Connection& c)
{
    return temSenhaAdministradorServidor(c)
        && c.selectValue(QStringLiteral("select pg_catalog.count(*) from kiv_direitos.senha_administrador")).toInt() > 0;
}

// The tries are counted under the key 0 for everyone, so failures at one workstation make all the
// others wait too. While no hash is kept, every password fails and is counted like a wrong one;
// temHashAdministrador tells the two cases apart.
TentativasSenha::Resultado confereAdministradorNoServidor(Connection& c, const QString& senha)
{
    const QString r = c.selectValue(QStringLiteral("select kiv_direitos.confere_administrador(:s)"),
                                    {{QStringLiteral("s"), senha.toUpper()}})
                          .toString();
    return respostaSenha(r, senha, [&](const QString& novo) { (void)renovaHashAdministrador(c, senha, novo); });
}

// Stores a hash only while none is kept; otherwise it answers false and changes nothing. The
// function locks the table before it looks, so two calls at once cannot both store one. A text
// without the form of a hash raises an error. The function is not among those granted to the
// login, so the connection must be the superuser's.
bool criaSenhaAdministrador(Connection& c, const QString& hash)
{
    return c.selectValue(QStringLiteral("select kiv_direitos.cria_senha_administrador(:h)"), {{QStringLiteral("h"), hash}})
        .toBool();
}

// The administrator's counterpart of renovaHashUsuario: senha must match the kept hash, and
// novoHash must match senha, or nothing changes and the answer is false. The check counts under
// the key 0.
bool renovaHashAdministrador(Connection& c, const QString& senha, const QString& novoHash)
{
    return c.selectValue(QStringLiteral("select kiv_direitos.renova_hash_administrador(:s, :h)"),
                         {{QStringLiteral("s"), senha.toUpper()}, {QStringLiteral("h"), novoHash}})
        .toBool();
}

// Replaces the hash without asking for the old password, which is why it writes to the table
// directly: the login has no write right there, only the superuser's connection does. The caller
// must pass a well-formed hash, as this path does not go through hash_valido.
void trocaSenhaAdministrador(Connection& superusuario, const QString& hash)
{
    // The table holds one row at most, because its key unica can only be true, so the old row must
    // go before the new one comes. In one transaction, other connections see either the old hash
    // or the new one, never an empty table.
    platform::db::Transaction tx(superusuario);
    superusuario.execSql(QStringLiteral("delete from only kiv_direitos.senha_administrador"));
    superusuario.execSql(QStringLiteral("insert into kiv_direitos.senha_administrador (senha) values (:h)"),
                         {{QStringLiteral("h"), hash}});
    tx.commit();
}

// Counted under the key -1, apart from the users and the administrator. Unlike the administrator's
// check, it counts nothing while no hash is kept: the answer is NaoConfere each time, without a
// wait.
TentativasSenha::Resultado confereEspecialNoServidor(Connection& c, const QString& senha)
{
    const QString r = c.selectValue(QStringLiteral("select kiv_direitos.confere_especial(:s)"),
                                    {{QStringLiteral("s"), senha.toUpper()}})
                          .toString();
    // The hash passed in must match the same upper-cased password, or renova_hash_especial leaves
    // the kept one in place. Its answer is ignored, since the password has already been found
    // good.
    return respostaSenha(r, senha, [&](const QString& novo) {
        (void)c.selectValue(QStringLiteral("select kiv_direitos.renova_hash_especial(:s, :h)"),
                            {{QStringLiteral("s"), senha.toUpper()}, {QStringLiteral("h"), novo}});
    });
}

// Takes the place of any kept hash, whether there was one or not. The function also deletes the
// failures counted under the key -1, so the new password can be used at once even if the old one
// had earned a wait. A text that does not have the form of a hash raises an error.
void gravaSenhaEspecialServidor(Connection& c, const QString& hash)
{
    c.execSql(QStringLiteral("select kiv_direitos.grava_senha_especial(:h)"), {{QStringLiteral("h"), hash}});
}

// Moves the hash an earlier set-up kept among the settings into senha_especial, and returns true
// only when it moved one. The set-up calls it after the script that creates that table and after
// "reset role", because it reads and deletes in a table of public. A database without configuracao
// has nothing to move.
bool migraSenhaEspecial(Connection& c)
{
    if (c.selectValue(QStringLiteral("select pg_catalog.to_regclass('public.configuracao')::pg_catalog.text")).isNull())
        return false;
    const Params chave {{QStringLiteral("c"), QString::fromLatin1(kChaveSenhaEspecialAntiga)}};
    // Check, copy and count are one statement. The operator ~~ is LIKE, so only a value that
    // starts with "pbkdf2-sha256$" is taken. Of several rows with the key, the one with the lowest
    // id_configuracao wins, and a hash already in senha_especial is never replaced.
    const bool migrou = c.selectValue(QStringLiteral(
        "with n as (insert into kiv_direitos.senha_especial (senha) select permite from public.configuracao "
        "  where chave OPERATOR(pg_catalog.=) :c and permite OPERATOR(pg_catalog.~~) 'pbkdf2-sha256$%' "
        "  and not exists (select 1 from kiv_direitos.senha_especial) order by id_configuracao limit 1 returning 1) "
        "select pg_catalog.count(*) OPERATOR(pg_catalog.>) 0 from n"), chave).toBool();
    // Runs whether or not a row was moved. When a hash was already kept, or the old value had
    // another form, the setting goes as well, so no copy stays where the settings are read.
    c.execSql(QStringLiteral("delete from public.configuracao where chave OPERATOR(pg_catalog.=) :c"), chave);
    return migrou;
}

// Does for the administrator password what migraSenhaEspecial does for the special one, but takes
// more care of the old row: it is deleted only after its hash was stored. False means that nothing
// changed, because the table is missing, a hash is already kept or no setting of that form was
// found. It stores through cria_senha_administrador, so it needs the superuser's connection.
bool migraSenhaAdministrador(Connection& c)
{
    if (!temSenhaAdministradorServidor(c) || temHashAdministrador(c))
        return false;
    const auto antigo = c.exec(QStringLiteral("select permite from public.configuracao where chave OPERATOR(pg_catalog.=) :c "
                                              "and permite OPERATOR(pg_catalog.~~) 'pbkdf2-sha256$%' order by id_configuracao limit 1"),
                               {{QStringLiteral("c"), QString::fromLatin1(kChaveSenhaAdministrador)}}, Repeat::Never);
    // The row count is tested first, since text(0, 0) reads the first row. If another connection
    // stored a hash after the test above, criaSenhaAdministrador answers false and the old setting
    // stays where it is.
    if (antigo.rows() == 0 || !criaSenhaAdministrador(c, antigo.text(0, 0)))
        return false;
    // Deletes every row with this key, not just the one copied, so older duplicates go too.
    c.execSql(QStringLiteral("delete from public.configuracao where chave OPERATOR(pg_catalog.=) :c"),
              {{QStringLiteral("c"), QString::fromLatin1(kChaveSenhaAdministrador)}});
    return true;
}

} // namespace kiv::shell
