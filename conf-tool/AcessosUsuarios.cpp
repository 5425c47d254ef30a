/*
 * Keeps the rows of "acesso" in step with the codes in "programas" and changes a user's flags in
 * bulk. The public functions that write open their own transaction and commit as the last step, so
 * an exception on the way leaves the commit unreached. The two private helpers open none and count
 * on the caller's. Bulk changes first bring the rows in line with the catalogue and then update
 * them, because an update reaches only rows that exist.
 */
#include "conf-tool/AcessosUsuarios.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::conf_tool {

using platform::db::Connection;
using platform::db::Repeat;

namespace {

// Rows with every flag "NAO" for the codes the user has no row of.
int insereFaltantes(Connection& conn, int idusuario)
{
    // The "not exists" test leaves rows already there untouched, so flags once given survive and a
    // second run inserts nothing. With 10 codes and rows for 7 of them, 3 are inserted and 3 is
    // returned.
    return int(conn.execSql(QStringLiteral(
        "insert into acesso (usuarioid, programa, acesso, inclui, exclui, altera, master)\n"
        "select :id, p.codigo, 'NAO', 'NAO', 'NAO', 'NAO', 'NAO' from programas p\n"
        "where not exists (select 1 from acesso a where a.usuarioid = :id and a.programa = p.codigo)"),
        {{QStringLiteral("id"), idusuario}}));
}

} // namespace

QStringList codigosProgramas(Connection& conn)
{
    QStringList out;
    const auto r = conn.exec(QStringLiteral("select codigo from programas order by codigo"), {}, Repeat::IfSafe);
    for (int i = 0; i < r.rows(); ++i)
        out << r.text(i, 0);
    return out;
}

int completaAcessosGravacao(Connection& conn, int idusuario)
{
    platform::db::Transaction t(conn);
    const int n = insereFaltantes(conn, idusuario);
    t.commit();
    return n;
}

int completaAcessosExibicao(Connection& conn, int idusuario)
{
    platform::db::Transaction t(conn);
    const int codigos = conn.selectValue(QStringLiteral("select count(*) from programas")).toInt();
    const int linhas = conn.selectValue(QStringLiteral("select count(*) from acesso where usuarioid = :id"),
                                        {{QStringLiteral("id"), idusuario}})
                           .toInt();
    // The insert is skipped when the counts show nothing to add: 12 codes against 9 rows run it,
    // 12 against 12 return 0.
    const int n = linhas < codigos ? insereFaltantes(conn, idusuario) : 0;
    t.commit();
    return n;
}

namespace {

// Both bulk changes leave the user one row per code of the catalogue, as a new set of rows would.
void soCodigosDoCatalogo(Connection& conn, int idusuario)
{
    // Rows of codes gone from the catalogue are removed first; what is left needs only the missing
    // codes added.
    conn.execSql(QStringLiteral("delete from acesso where usuarioid = :id and programa not in (select codigo from programas)"),
                 {{QStringLiteral("id"), idusuario}});
    (void)insereFaltantes(conn, idusuario);
}

} // namespace

void habilitaTodos(Connection& conn, int idusuario)
{
    platform::db::Transaction t(conn);
    soCodigosDoCatalogo(conn, idusuario);
    // "master" is left out of the list on purpose: older rows keep theirs, and rows just inserted
    // have "NAO".
    conn.execSql(QStringLiteral("update acesso set acesso = 'SIM', inclui = 'SIM', exclui = 'SIM', altera = 'SIM'\n"
                                "where usuarioid = :id"),
                 {{QStringLiteral("id"), idusuario}});
    t.commit();
}

void desabilitaTodos(Connection& conn, int idusuario)
{
    platform::db::Transaction t(conn);
    soCodigosDoCatalogo(conn, idusuario);
    conn.execSql(QStringLiteral("update acesso set acesso = 'NAO', inclui = 'NAO', exclui = 'NAO', altera = 'NAO',\n"
                                "master = 'NAO' where usuarioid = :id"),
                 {{QStringLiteral("id"), idusuario}});
    t.commit();
}

void copiaAcessos(Connection& conn, int destino, int origem)
{
    // Clearing comes first so that a code `origem` has no row for ends as "NAO" instead of keeping
    // its old flags. Only existing rows of `destino` are updated, none are inserted. The two ids
    // are expected to differ, since the copy reads `origem` after the clearing.
    platform::db::Transaction t(conn);
    conn.execSql(QStringLiteral("update acesso set acesso = 'NAO', inclui = 'NAO', exclui = 'NAO', altera = 'NAO'\n"
                                "where usuarioid = :destino"),
                 {{QStringLiteral("destino"), destino}});
    conn.execSql(QStringLiteral("update acesso d set acesso = o.acesso, inclui = o.inclui, exclui = o.exclui,\n"
                                "altera = o.altera from acesso o\n"
                                "where d.usuarioid = :destino and o.usuarioid = :origem and o.programa = d.programa"),
                 {{QStringLiteral("destino"), destino}, {QStringLiteral("origem"), origem}});
    t.commit();
}

QString confereSenhaUsuario(bool novo, const QString& senha, const QString& repetida)
{
    if (!novo)
        return {};
    // Compared before the empty check, so one filled box and one empty box report a mismatch; the
    // second message needs both empty.
    if (senha != repetida)
        return QStringLiteral("As senhas não conferem!");
    // a user without a password would log in with an empty box
    if (senha.isEmpty())
        return QStringLiteral("Informe a senha do usuário");
    return {};
}

bool excluiUsuario(Connection& conn, int idusuario, const QString& nome)
{
    // " admin " is refused too. The test looks at the name alone, so the caller must pass the one
    // belonging to `idusuario`.
    if (nome.trimmed().compare(QLatin1String(kUsuarioAdmin), Qt::CaseInsensitive) == 0)
        return false;
    platform::db::Transaction t(conn);
    conn.execSql(QStringLiteral("delete from acesso where usuarioid= :id"), {{QStringLiteral("id"), idusuario}});
    conn.execSql(QStringLiteral("delete from usuarios where idusuario= :id"), {{QStringLiteral("id"), idusuario}});
    t.commit();
    return true;
}

} // namespace kiv::conf_tool
