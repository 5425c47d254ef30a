/*
 * Runs the SQL of a custom report through a separate read-only login. conectaConsulta has the main
 * connection grant that login its reading rights, then opens its session. divideParametros turns
 * the named parameters of the text into the numbered ones libpq takes, and executaConsulta runs
 * the result with one value per parameter, in a transaction it rolls back. Failed libpq calls go
 * through confere, which turns them into a DbError. The stored passwords are read from conf.ini by
 * the two functions at the end.
 */
#include "reports/personalizados/ConsultaPersonalizada.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/DbError.h"
#include "platform/db/DbMessages.h"
#include "platform/ini/IniFile.h"
#include "shell/ChaveSite.h"
#include "shell/DireitosServidor.h"
#include "shell/PapelPrograma.h"

#include <libpq-fe.h>

#include <QDir>

#include <algorithm>
#include <vector>

namespace kiv::reports::personalizados {

using platform::db::Connection;
using platform::db::DbError;
using platform::db::PgResult;

namespace {

// Accented letters count as letters too, so a parameter such as :início is read whole.
bool caractereDeNome(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Where the quoted text, quoted name or comment that starts at `i` ends (the index after it).
qsizetype fimDoTrecho(const QString& s, qsizetype i)
{
    // Expects `i` inside the text. Returns `i` itself when nothing of the kind starts there, which
    // divideParametros takes as an ordinary character. An unclosed run reaches the end of the
    // text, so nothing in it is replaced.
    const QChar c = s.at(i);
    const qsizetype n = s.size();
    if (c == u'\'' || c == u'"') {
        for (qsizetype j = i + 1; j < n; ++j) {
            if (s.at(j) != c)
                continue;
            // In 'a''b' the second quote is followed by a third, so both are skipped and the text
            // ends at the last one.
            if (j + 1 < n && s.at(j + 1) == c) { // doubled: part of the text
                ++j;
                continue;
            }
            return j + 1;
        }
        return n;
    }
    if (c == u'-' && i + 1 < n && s.at(i + 1) == u'-') {
        const qsizetype fim = s.indexOf(u'\n', i);
        return fim < 0 ? n : fim + 1;
    }
    if (c == u'/' && i + 1 < n && s.at(i + 1) == u'*') {
        const qsizetype fim = s.indexOf(QStringLiteral("*/"), i + 2);
        return fim < 0 ? n : fim + 2;
    }
    if (c == u'$') {
        // A dollar-quoted text: $$ ... $$ or $tag$ ... $tag$.
        qsizetype j = i + 1;
        while (j < n && caractereDeNome(s.at(j)) && !s.at(j).isDigit())
            ++j;
        // A digit ends the tag, so $1 is not taken for an opening. For $corpo$ the mark is all
        // seven characters, and for $$ just the two; the text ends after the next equal mark.
        if (j < n && s.at(j) == u'$') {
            const QString marca = s.mid(i, j - i + 1);
            const qsizetype fim = s.indexOf(marca, j + 1);
            return fim < 0 ? n : fim + marca.size();
        }
    }
    return i;
}

// Takes ownership of `r` at once, so the result is freed when this throws as well. A null `r`
// counts as a failure.
PgResult confere(PGresult* r, ExecStatusType esperado)
{
    PgResult resultado(r);
    if (r && PQresultStatus(r) == esperado)
        return resultado;
    platform::db::ServerDiagnostics d;
    d.sqlState = QString::fromLatin1(r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr);
    d.primary = QString::fromUtf8(r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    d.serverText = QString::fromUtf8(r ? PQresultErrorMessage(r) : "").trimmed();
    // A result can have the wrong status without being an error, as when rows come back where none
    // were expected. It then carries no message, and this text stands in.
    if (d.primary.isEmpty())
        d.primary = d.serverText.isEmpty() ? QStringLiteral("o comando não é uma consulta") : d.serverText;
    const QString usuario = platform::db::userMessage(d);
    throw DbError(usuario.isEmpty() ? d.primary : usuario, d);
}

PgResult executa(Connection& c, const QByteArray& sql, ExecStatusType esperado)
{
    return confere(PQexecParams(c.native(), sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0), esperado);
}

} // namespace

// Quoted texts and comments are copied as they are. Each parameter is kept with its colon, and a
// repeated name counts again: "x >= :d or y = :d" becomes "x >= $1 or y = $2" with two entries, so
// it needs two values.
ComandoDividido divideParametros(const QString& sql)
{
    ComandoDividido d;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype fim = fimDoTrecho(sql, i);
        if (fim > i) {
            d.texto += QStringView(sql).mid(i, fim - i);
            i = fim;
            continue;
        }
        const QChar c = sql.at(i);
        // A cast is copied whole; otherwise the second colon of "::date" could be read as the
        // start of a parameter.
        if (c == u':' && i + 1 < n && sql.at(i + 1) == u':') {
            d.texto += QStringLiteral("::");
            i += 2;
            continue;
        }
        // A colon right after a name or number belongs to the expression, as in the slice v[1:n],
        // which stays as written.
        const bool depoisDeNome = i > 0 && (caractereDeNome(sql.at(i - 1)) || sql.at(i - 1) == u':');
        if (c == u':' && !depoisDeNome && i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == u'_')) {
            qsizetype j = i + 1;
            while (j < n && caractereDeNome(sql.at(j)))
                ++j;
            d.parametros.append(sql.mid(i, j - i));
            d.texto += QStringLiteral("$%1").arg(d.parametros.size());
            i = j;
            continue;
        }
        d.texto += c;
        ++i;
    }
    return d;
}

PgResult executaConsulta(Connection& leitura, const ComandoDividido& comando, const QStringList& valores,
                         int tempoLimiteMs)
{
    // Checked before the transaction opens. Value k of the list, counted from 1, goes to $k.
    if (valores.size() != comando.parametros.size())
        throw DbError(QStringLiteral("Informe um valor para cada parâmetro do relatório."));
    std::vector<QByteArray> textos;
    textos.reserve(size_t(valores.size()));
    for (const QString& v : valores)
        textos.push_back(v.toUtf8());
    // These pointers look into `textos`, which must be complete before they are taken and stay
    // unchanged until the declare has run. An empty value goes as an empty text and not as null.
    std::vector<const char*> ponteiros;
    for (const QByteArray& t : textos)
        ponteiros.push_back(t.constData());

    (void)executa(leitura, "begin transaction read only", PGRES_COMMAND_OK);
    // Stands after the begin, so each way out from here, a throw included, rolls back, which also
    // drops the cursor and the local time limit. The limit below is at least 1 because 0 would
    // switch it off in PostgreSQL.
    struct Desfaz {
        Connection& c;
        ~Desfaz() { PQclear(PQexec(c.native(), "rollback")); }
    } desfaz {leitura};
    (void)executa(leitura, QByteArrayLiteral("set local statement_timeout = ") + QByteArray::number(std::max(tempoLimiteMs, 1)),
                  PGRES_COMMAND_OK);
    // Only a query stands in a cursor; one statement only goes by the extended protocol.
    const QByteArray declara = QByteArrayLiteral("declare kiv_relatorio_personalizado no scroll cursor for ")
        + comando.texto.toUtf8();
    (void)confere(PQexecParams(leitura.native(), declara.constData(), int(ponteiros.size()), nullptr,
                               ponteiros.data(), nullptr, nullptr, 0),
                  PGRES_COMMAND_OK);
    // The rows are already in the client's memory when the rollback runs, so the result outlives
    // the transaction.
    return executa(leitura, "fetch all from kiv_relatorio_personalizado", PGRES_TUPLES_OK);
}

void concedeConsulta(Connection& principal, const QString& papel)
{
    // Where the set-up made the rights the database's, the owner's function gives it (the login holds no grant option).
    if (shell::temDireitosServidor(principal)) {
        principal.execSql(QStringLiteral("select kiv_direitos.concede_leitura(:p, null)"), {{QStringLiteral("p"), papel}});
        return;
    }
    // Both lists become array literals by joining with commas and no quoting, so the names must
    // hold no comma, brace or quote. A secret is written "table.column", the form the query
    // compares.
    QStringList fora;
    for (const char* t : shell::kTabelasSemLeitura)
        fora << QString::fromLatin1(t);
    QStringList segredos;
    for (const shell::SegredoDoBanco& s : shell::kSegredosDoBanco)
        segredos << QStringLiteral("%1.%2").arg(QString::fromLatin1(s.tabela), QString::fromLatin1(s.coluna));
    // What the program's login may give (it holds select with grant option, never on a secret): whole tables where
    // no column is secret, else the columns one by one; what the login has already is skipped, so two workstations
    // opening at once grant nothing twice.
    const auto concessoes = principal.exec(
        QStringLiteral(
            "with t as (select c.oid, c.relname::text as nome from pg_class c "
            "  where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'v', 'm', 'p') "
            "  and not (c.relname::text = any (:fora::text[]))), "
            "a as (select t.oid, t.nome, at.attname::text as coluna, (t.nome || '.' || at.attname) = any (:seg::text[]) as segredo "
            "  from t join pg_attribute at on at.attrelid = t.oid and at.attnum > 0 and not at.attisdropped "
            "  where has_column_privilege(current_user, t.oid, at.attnum, 'select with grant option')) "
            "select format('grant select on table %s to %I', oid::regclass, :p::text) from a group by oid "
            "  having not bool_or(segredo) and has_table_privilege(current_user, oid, 'select with grant option') "
            "  and not has_table_privilege(:p::text, oid, 'select') "
            "union all "
            "select format('grant select (%s) on table %s to %I', string_agg(quote_ident(coluna), ','), oid::regclass, :p::text) "
            "  from a where not segredo and (oid in (select oid from a where segredo) "
            "    or not has_table_privilege(current_user, oid, 'select with grant option')) "
            "  and not has_column_privilege(:p::text, oid, coluna, 'select') group by oid"),
        {{QStringLiteral("p"), papel},
         {QStringLiteral("fora"), QStringLiteral("{%1}").arg(fora.join(u','))},
         {QStringLiteral("seg"), QStringLiteral("{%1}").arg(segredos.join(u','))}},
        platform::db::Repeat::Never);
    // Each row is a complete grant with its names already quoted. A table with columns a, b and a
    // secret c gives one for (a,b) and none for the whole table. Nothing left to grant gives no
    // rows.
    for (int i = 0; i < concessoes.rows(); ++i)
        principal.execSql(concessoes.text(i, 0));
}

std::unique_ptr<Connection> conectaConsulta(Connection& principal, const QString& papel, const QString& senha,
                                            const QString& aplicacao)
{
    // Stops before any right is granted.
    if (senha.isEmpty())
        throw platform::db::ConnectionError(
            QStringLiteral("O acesso somente de leitura ao banco não foi preparado nesta instalação (%1 no conf.ini).")
                .arg(QString::fromLatin1(shell::kEntradaSenhaConsulta)));
    // Comes first and on the main connection, whose login holds the right to grant.
    concedeConsulta(principal, papel);
    auto c = std::make_unique<Connection>();
    // The same server and database as the main connection; the user, password and application name
    // are the query login's.
    c->setServer(principal.server());
    c->setPort(principal.port());
    c->setSslRootCert(principal.sslRootCert());
    c->setDatabase(principal.database());
    c->setUsername(papel);
    c->setPassword(senha);
    c->setApplicationName(aplicacao);
    c->connect();
    // Read-only as its role says (the request pins read-write for every session).
    c->execSql(QStringLiteral("set session characteristics as transaction read only"));
    return c;
}

namespace {

QString senhaGuardada(const QString& pastaPrograma, const char* entrada)
{
    const platform::IniFile ini(QDir(pastaPrograma).filePath(QStringLiteral("conf.ini")));
    const QString guardada = ini.readString(QStringLiteral("BANCO"), QString::fromLatin1(entrada), QString());
    // A missing entry gives an empty password, which conectaConsulta reports as access not
    // prepared.
    if (guardada.isEmpty())
        return {};
    return platform::crypto::SecretProtector(pastaPrograma).unprotect(guardada);
}

} // namespace

QString senhaConsultaGuardada(const QString& pastaPrograma)
{
    return senhaGuardada(pastaPrograma, shell::kEntradaSenhaConsulta);
}

QString senhaScriptsGuardada(const QString& pastaPrograma)
{
    return senhaGuardada(pastaPrograma, shell::kEntradaSenhaScripts);
}

} // namespace kiv::reports::personalizados
