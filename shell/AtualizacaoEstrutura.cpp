/*
 * Compares the version released on a central MySQL server with the one recorded in the local
 * PostgreSQL database, and brings the local tables up to the central's description.
 * verifica_atualizacao decides whether an update is due and hands the work to callbacks. executa
 * reads the central rows, builds and validates a model for each table, applies the models, then
 * runs the central's data commands and grants. Every step shares the local session, so the role
 * set at the start holds for the later ones. Errors are counted in ResultadoEstrutura, and ok is
 * set at the very end of a run without errors.
 */
#include "shell/AtualizacaoEstrutura.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/MySqlConnection.h"
#include "platform/db/MySqlQuery.h"
#include "platform/db/Query.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/ReferenceData.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/schema/SchemaError.h"
#include "platform/schema/SchemaModel.h"
#include "shell/PapelPrograma.h"

#include <libpq-fe.h>

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <vector>

namespace kiv::shell {

using platform::db::MySqlQuery;
using platform::db::Query;
namespace schema = platform::schema;

namespace {

// Expects an opened query and reads the row it stands on. With no row, encontrada is not set,
// which is how callers tell "nothing released" from a real version. The date and the change text
// are optional columns: findField gives null when the table lacks them, and the defaults stay.
VersaoLiberada versaoDe(MySqlQuery& q)
{
    VersaoLiberada v;
    if (q.isEmpty())
        return v;
    v.encontrada = true;
    v.versao = q.fieldByName(QStringLiteral("versao")).asString();
    if (const auto* data = q.findField(QStringLiteral("data")))
        v.data = data->asDate();
    if (const auto* alteracoes = q.findField(QStringLiteral("alteracoes")))
        v.alteracoes = alteracoes->asString();
    return v;
}

// `pk` is a boolean column: tinyint 0/1 on the central server, or a boolean's text.
bool verdadeiro(const QString& text)
{
    // Spaces and case are dropped first, so " T " and "Sim" both count as true. Empty or unknown
    // text is false, which leaves the column out of the key.
    const QString t = text.trimmed().toLower();
    return t == u"1" || t == u"t" || t == u"true" || t == u"s" || t == u"sim";
}

// One central row: a single column of a table. Rows with the same tabela together make up that
// table, and those marked pk form its key.
struct LinhaEstrutura {
    QString tabela, campo, tipo, padrao;
    bool pk = false;
};

} // namespace

// The newest row by date wins; an empty table gives a result with encontrada not set. Database
// errors are left to the caller.
VersaoLiberada leVersaoLiberada(platform::db::MySqlConnection& central)
{
    MySqlQuery q(central, QStringLiteral("select * from atualizacoes order by data desc limit 1"));
    q.open();
    return versaoDe(q);
}

// Here the highest id_atualizacao decides, not the date as in leVersaoLiberada. The project goes
// in as a parameter, so its text needs no quoting.
VersaoLiberada leVersaoLiberadaProjeto(platform::db::MySqlConnection& central, const QString& projeto)
{
    MySqlQuery q(central, QStringLiteral("select * from atualizacoes\nwhere projeto= :projeto\n"
                                         "order by id_atualizacao desc limit 1"));
    q.setParam(QStringLiteral("projeto"), projeto);
    q.open();
    return versaoDe(q);
}

QString textoVersaoLiberada(const VersaoLiberada& versao)
{
    return QStringLiteral("Versão ") + versao.versao + QStringLiteral(" liberada.");
}

// A null value becomes a null QString, so the caller can compare it with the released version
// without a special case.
QString leVersaoInstalada(platform::db::Connection& local)
{
    const QVariant v = local.selectValue(QStringLiteral("select versao from liberacao limit 1"));
    return v.isNull() ? QString() : v.toString();
}

// The update has no where clause and changes whatever row is there. When it touches none, the
// table was empty and the first row is inserted.
void gravaVersaoInstalada(platform::db::Connection& local, const QString& versao)
{
    if (local.execSql(QStringLiteral("update liberacao set versao = :versao"), {{QStringLiteral("versao"), versao}}) == 0)
        local.execSql(QStringLiteral("insert into liberacao (versao) values (:versao)"),
                      {{QStringLiteral("versao"), versao}});
}

// --- structure update ------------------------------------------------------------------------

AtualizacaoEstrutura::AtualizacaoEstrutura(platform::db::Connection& local, platform::db::MySqlConnection& central,
                                           OpcoesEstrutura opcoes)
    : m_local(local), m_central(central), m_opcoes(std::move(opcoes))
{
}

// The callbacks are optional: with none set, the update runs silently.
void AtualizacaoEstrutura::log(const QString& linha) const
{
    if (onLog)
        onLog(linha);
}

void AtualizacaoEstrutura::progress(int posicao, int maximo) const
{
    if (onProgress)
        onProgress(posicao, maximo);
}

// Counts on the connection being updated; the static form below also serves callers that have no
// AtualizacaoEstrutura object.
int AtualizacaoEstrutura::outrasSessoes(const QList<int>& proprias) const
{
    return outrasSessoes(m_local, proprias);
}

// Counts the sessions on this database whose application name matches, leaving out the process ids
// in proprias. The connection that asks is in pg_stat_activity too, so its own pid has to be in
// the list if it should not count itself.
int AtualizacaoEstrutura::outrasSessoes(platform::db::Connection& local, const QList<int>& proprias,
                                        bool todosOsProgramas)
{
    // The ids travel as one text such as "101,102", which the query splits into an integer array.
    // An empty list gives an empty array, and "pid <> all" of an empty array is true, so nobody is
    // left out.
    QStringList pids;
    for (int pid : proprias)
        pids.append(QString::number(pid));
    const QVariant n = local.selectValue(
        QStringLiteral("select count(*) as cont from pg_stat_activity\n"
                       "where datname = current_database() and application_name %1 :app\n"
                       "and pid <> all (cast(string_to_array(:pids, ',') as integer[]))")
            .arg(todosOsProgramas ? QStringLiteral("like") : QStringLiteral("=")),
        {{QStringLiteral("app"), todosOsProgramas ? QStringLiteral("KIV%") : QStringLiteral("KIV")},
         {QStringLiteral("pids"), pids.join(u',')}});
    return n.toInt();
}

// Turns sessions into computers by integer division: 6 sessions at 2 per station are reported as
// 3. The max keeps a porEstacao of zero from dividing by zero.
QString AtualizacaoEstrutura::mensagemSessoes(int outras, int porEstacao)
{
    return QStringLiteral("Existe(m) ") + QString::number(outras / std::max(1, porEstacao))
           + QStringLiteral(" computadores com o KIV aberto");
}

// Builds one display line, for example "KIV - ana - local". A session that gave no application
// name gets a placeholder, and the start time is added only when it is valid.
QString SessaoAberta::texto() const
{
    QString linha = aplicacao.isEmpty() ? QStringLiteral("(sem programa)") : aplicacao;
    linha += QStringLiteral(" - ") + usuario + QStringLiteral(" - ") + endereco;
    if (inicio.isValid())
        linha += QStringLiteral(" - desde ") + inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    return linha;
}

// Lists the sessions one by one, oldest first. Unlike outrasSessoes it does not filter by
// application name, so other programs connected to the database appear too; the server's own
// background processes are left out by backend_type.
QList<SessaoAberta> AtualizacaoEstrutura::sessoesAbertas(const QList<int>& proprias) const
{
    QStringList pids;
    for (int pid : proprias)
        pids.append(QString::number(pid));
    // A session over a Unix socket has no client address and port -1, and is shown as "local". Any
    // other missing address becomes empty text rather than null.
    Query q(m_local, QStringLiteral(
        "select pid, application_name, usename, coalesce(client_addr::text, case when client_port = -1 then 'local' else '' end) as endereco, backend_start\n"
        "from pg_stat_activity\n"
        "where datname = current_database() and backend_type = 'client backend'\n"
        "and pid <> all (cast(string_to_array(:pids, ',') as integer[]))\n"
        "order by backend_start"));
    q.setParam(QStringLiteral("pids"), pids.join(u','));
    q.open();
    QList<SessaoAberta> out;
    for (q.first(); !q.eof(); q.next()) {
        SessaoAberta s;
        s.pid = q.fieldByName(QStringLiteral("pid")).asInteger();
        s.aplicacao = q.fieldByName(QStringLiteral("application_name")).asString();
        s.usuario = q.fieldByName(QStringLiteral("usename")).asString();
        s.endereco = q.fieldByName(QStringLiteral("endereco")).asString();
        s.inicio = q.fieldByName(QStringLiteral("backend_start")).asDateTime();
        out.append(s);
    }
    return out;
}

// Counts again on every turn, so sessions closed while the user was being asked are noticed.
// Returns true once nobody else is connected, and false when the callback declines or there is
// none; without that last case the loop would spin with nobody to stop it.
bool AtualizacaoEstrutura::aguardaSessoes(const QList<int>& proprias,
                                           const std::function<bool(const QString&)>& tentarDeNovo) const
{
    for (;;) {
        const int outras = outrasSessoes(proprias);
        if (outras == 0)
            return true;
        if (!tentarDeNovo || !tentarDeNovo(mensagemSessoes(outras)))
            return false;
    }
}

namespace {

// The owner role for as long as the update runs, then the session's own.
class ComoDono {
public:
    // If "set role" fails, the constructor throws and the destructor does not run, which is right
    // because no role was taken.
    explicit ComoDono(platform::db::Connection& c) : m_c(c)
    {
        m_c.execSql(QStringLiteral("set role %1").arg(QString::fromLatin1(kPapelDono)));
    }
    // An exception leaving a destructor during unwinding would end the program, so a failed reset
    // is swallowed.
    ~ComoDono()
    {
        try {
            m_c.execSql(QStringLiteral("reset role"));
        } catch (const std::exception&) {
            // a session that broke keeps no role to give back
        }
    }
    // A copy would reset the role a second time, possibly while the first guard still relies on
    // it.
    ComoDono(const ComoDono&) = delete;
    ComoDono& operator=(const ComoDono&) = delete;

private:
    // Held by reference: the connection must outlive this guard.
    platform::db::Connection& m_c;
};

} // namespace

// Finds out which session can change the structure. An empty result means the local one will do,
// desistiu means the user gave no administrator, and otherwise administrador owns a new connection
// to the same database under the login that was typed. A login that may not act as the owner role
// ends in a DbError.
SessaoEstrutura sessaoDaEstrutura(platform::db::Connection& local, const PedeAdministrador& pede)
{
    SessaoEstrutura s;
    if (!estruturaDoDono(local) || podeAgirComoDono(local))
        return s;
    QString usuario;
    QString senha;
    // No callback, a cancelled prompt and a blank user name all count as giving up. The name is
    // trimmed before use, the password is passed on exactly as typed.
    if (!pede || !pede(usuario, senha) || usuario.trimmed().isEmpty()) {
        s.desistiu = true;
        return s;
    }
    // Held by unique_ptr from the start, so the throw below also destroys the connection.
    auto c = std::make_unique<platform::db::Connection>();
    c->setServer(local.server());
    c->setPort(local.port());
    c->setSslRootCert(local.sslRootCert());
    c->setDatabase(local.database());
    c->setUsername(usuario.trimmed());
    c->setPassword(senha);
    // This name differs from the plain "KIV", so the exact count in outrasSessoes passes over this
    // session, while the prefix count includes it.
    c->setApplicationName(QStringLiteral("KIV estrutura"));
    c->connect();
    if (!podeAgirComoDono(*c))
        throw platform::db::DbError(QStringLiteral("O usuário %1 não é administrador (superusuário) do banco de dados: "
                                                   "a estrutura não foi atualizada.")
                                        .arg(usuario.trimmed()));
    s.administrador = std::move(c);
    return s;
}

// Runs the update without looking at other sessions; atualiza does that first. Each early return
// leaves ok unset, with the reason in the log and in erros.
ResultadoEstrutura AtualizacaoEstrutura::executa()
{
    ResultadoEstrutura resultado;
    log(QStringLiteral("Atualização iniciada..."));
    // The structure of a database the set-up made is its owner role's: only a session that may act as it changes it.
    std::optional<ComoDono> dono;
    if (estruturaDoDono(m_local)) {
        if (!podeAgirComoDono(m_local)) {
            log(QString::fromUtf8(kEstruturaSoDoDono));
            resultado.erros = 1;
            return resultado;
        }
        // A login may change its own settings, which every station's next session takes: the update gives back the
        // set-up's before anything else.
        try {
            // Runs before the role is taken, so it acts with the session's own rights. Each login
            // whose settings had to be restored is logged.
            for (const QString& login : restauraConfiguracoesDosLogins(m_local, m_opcoes.papelPrograma))
                log(QString::fromUtf8(kConfiguracoesRestauradas).arg(login));
        } catch (const platform::db::DbError& e) {
            log(QStringLiteral("As configurações dos logins do banco de dados foram alteradas fora da instalação e não "
                               "puderam ser restauradas: %1. Nada foi alterado.").arg(e.message()));
            resultado.erros = 1;
            return resultado;
        }
        // From here on, what runs on m_local runs as the owner role.
        dono.emplace(m_local);
    }

    // Central rows, grouped by table in the order the server gives them.
    QStringList tabelas;
    QHash<QString, QList<LinhaEstrutura>> linhas;
    {
        MySqlQuery q(m_central);
        if (m_opcoes.banco.isEmpty()) {
            q.setSql(QStringLiteral("select * from estrutura_kiv"));
        } else {
            q.setSql(QStringLiteral("SELECT * FROM estrutura_kiv where banco= :banco"));
            q.setParam(QStringLiteral("banco"), m_opcoes.banco);
        }
        q.open();
        // Looked up once after open and read again for each row. It is null when the option is off
        // or the central table has no such column, and padrao then stays empty.
        const auto* padrao = m_opcoes.usaPadrao ? q.findField(QStringLiteral("padrao")) : nullptr;
        for (q.first(); !q.eof(); q.next()) {
            LinhaEstrutura l;
            l.tabela = q.fieldByName(QStringLiteral("tabela")).asString();
            l.campo = q.fieldByName(QStringLiteral("campo")).asString();
            l.tipo = q.fieldByName(QStringLiteral("tipo")).asString();
            l.pk = verdadeiro(q.fieldByName(QStringLiteral("pk")).asString());
            if (padrao)
                l.padrao = padrao->asString();
            // Has to come before linhas[l.tabela], which creates the key and would make every
            // table look already seen.
            if (!linhas.contains(l.tabela))
                tabelas.append(l.tabela);
            linhas[l.tabela].append(l);
        }
    }
    const int maximo = int(tabelas.size());
    progress(0, maximo);

    // Every row becomes part of a model first; a name or type that cannot be built safely is
    // refused here and nothing at all runs.
    QList<schema::SchemaModel> modelos;
    // Takes the names from the models rather than from the central rows, and only of tables that
    // were accepted. The data commands are later checked against this list.
    QStringList nomesTabelas;
    const schema::SourceRef origemCentral {QStringLiteral("estrutura_kiv"), 0};
    for (const QString& tabela : std::as_const(tabelas)) {
        schema::SchemaModel modelo;
        // Declared outside the try so that the catch can name the column being added when the
        // model refused it.
        QString campoAtual;
        try {
            for (const LinhaEstrutura& l : std::as_const(linhas[tabela])) {
                campoAtual = l.campo;
                if (m_opcoes.pulaRecusadas) {
                    // The row alone first: one that cannot be built is left out, its table goes on.
                    try {
                        // A throwaway model holding just this row: if it throws, the table's real
                        // model has not been touched.
                        schema::SchemaModel prova;
                        prova.addColumnRow(l.tabela, l.campo, l.tipo, l.pk, l.padrao, origemCentral);
                        prova.validate();
                    } catch (const schema::SchemaModelError& e) {
                        log(tabela + QStringLiteral(" - ") + l.campo + QStringLiteral(" - ") + e.message());
                        ++resultado.erros;
                        continue;
                    }
                }
                modelo.addColumnRow(l.tabela, l.campo, l.tipo, l.pk, l.padrao, origemCentral);
            }
            modelo.validate();
            // Possible when pulaRecusadas left out every row of the table: there is nothing to
            // create, and first() below needs at least one table.
            if (modelo.tables().isEmpty())
                continue;
            modelos.append(modelo);
            nomesTabelas.append(modelo.tables().first().name);
        } catch (const schema::SchemaModelError& e) {
            log(tabela + QStringLiteral(" - ") + campoAtual + QStringLiteral(" - ") + e.message());
            ++resultado.erros;
        }
    }
    // Without pulaRecusadas a single refused row stops the run before any table is changed. With
    // it, the accepted tables go on and the errors stay counted.
    if (resultado.erros != 0 && !m_opcoes.pulaRecusadas) {
        log(QString());
        log(QStringLiteral("Ocorreram %1 erros(s) na atualização das tabelas").arg(resultado.erros));
        return resultado;
    }

    // Works on the same libpq session as m_local, so the owner role taken above applies to it too.
    schema::SchemaApplier applier(m_local.native());
    // Applies one model and carries its outcome into resultado: statements that ran, notes, errors
    // and conflicts. Conflicts are logged and listed but do not raise erros, so they do not keep
    // the update from ending well.
    const auto aplica = [&](const schema::SchemaModel& modelo, const QString& origem) {
        schema::ApplyResult r = applier.apply(modelo, origem);
        // The second attempt is limited to models of a single table with a key, where it is clear
        // which key to drop. The model read from the schema folder does not get it if it holds
        // several tables.
        if (!r.ok() && m_opcoes.pulaRecusadas && modelo.tables().size() == 1
            && !modelo.tables().first().primaryKey.isEmpty()) {
            // Rows already there may not fit the key (repeated or empty values): the table gets its
            // columns without it, and the failure is still reported.
            for (const auto& p : r.errors)
                log(p.object + QStringLiteral(" - ") + p.message);
            resultado.erros += int(r.errors.size());
            // Sequences are carried over as well, since column defaults may draw from them. The
            // table is copied before its key is cleared, so the caller's model stays whole.
            schema::SchemaModel semChave;
            for (const schema::Sequence& seq : modelo.sequences())
                semChave.addSequence(seq);
            schema::Table t = modelo.tables().first();
            t.primaryKey.clear();
            semChave.addTable(t);
            r = applier.apply(semChave, origem);
        }
        for (const auto& s : r.applied)
            resultado.aplicados.append(s.sql);
        for (const QString& nota : r.notes)   // differences kept on purpose (a narrower type)
            log(nota);
        for (const auto& p : r.errors) {
            log(p.object + QStringLiteral(" - ") + p.message);
            ++resultado.erros;
        }
        // Stored rows that a new key or conversion cannot take: the shop's to correct, so they
        // are told each time and hold nothing else back.
        for (const auto& p : r.conflicts) {
            log(QStringLiteral("ATENÇÃO: ") + p.object + QStringLiteral(" - ") + p.message);
            resultado.conflitos.append(p.object + QStringLiteral(" - ") + p.message);
        }
    };

    try {
        // The folder's structure goes in before the central's rows, so those are applied to tables
        // that already have it.
        if (!m_opcoes.pastaSchema.isEmpty()) {
            aplica(schema::DdlParser::fromFolder(m_opcoes.pastaSchema), QStringLiteral("schema"));
            // the look-up reads its words' table, which only the triggers keep
            const QString erro = schema::runStructureScript(m_local.native(), QDir(m_opcoes.pastaSchema).filePath(QStringLiteral("data")));
            if (!erro.isEmpty()) {
                log(erro);
                ++resultado.erros;
            }
        }
        log(QString());
        log(QStringLiteral("Atualização tabelas realizada com sucesso"));
        for (int i = 0; i < modelos.size(); ++i) {
            aplica(modelos.at(i), QStringLiteral("estrutura_kiv"));
            progress(i + 1, maximo);
        }
    } catch (const schema::SchemaError& e) {
        log(e.message());
        ++resultado.erros;
    }
    log(QString());
    // Rows refused under pulaRecusadas count here too. If 1 row of 200 was left out, the other
    // columns have been applied, but the data commands and grants are skipped and ok stays unset.
    if (resultado.erros != 0) {
        log(QStringLiteral("Ocorreram %1 erros(s) na atualização das colunas").arg(resultado.erros));
        return resultado;
    }
    log(QStringLiteral("Atualização das colunas realizada com sucesso"));

    // comandosDados has already added its errors to resultado, so only the early return is left to
    // do.
    if (m_opcoes.comandosDados && comandosDados(resultado, nomesTabelas) != 0)
        return resultado;
    // Comes after all the structure work, so that tables created in this run exist when the grants
    // are made, and while the owner role is still in force.
    if (dono && !m_opcoes.papelPrograma.isEmpty()) {
        try {
            concedeAoPrograma(m_local, m_opcoes.papelPrograma);
        } catch (const platform::db::DbError& e) {
            log(e.message());
            ++resultado.erros;
            return resultado;
        }
    }
    resultado.ok = true;
    return resultado;
}

// Nothing is changed while other sessions are open: if the wait is given up, the result is marked
// cancelado and executa is not called.
ResultadoEstrutura AtualizacaoEstrutura::atualiza(const QList<int>& proprias,
                                                  const std::function<bool(const QString&)>& tentarDeNovo)
{
    if (!aguardaSessoes(proprias, tentarDeNovo)) {
        ResultadoEstrutura r;
        r.cancelado = true;
        return r;
    }
    return executa();
}

namespace {

// The only tables a data command of the central reaches: the maker's reference tables, which it also ships as its
// standard tables (codes, tax tables, units, messages, grid layouts). Those of people (customers, suppliers,
// carriers), rights, settings, scripts, reports, money and payment routing (card operators, payment modalities and
// terms) are the shop's, and so is everything else.
constexpr const char* kTabelasComandosCentral[] = {
    "anp",          "cep",           "movimentoestoque", "codsituacaotrib",    "nivel_grupo1",
    "tipo_historico", "icmexterno",  "icminterno",       "item_lista_servico", "localizatitulo",
    "marca",        "modalidade_reembolco", "motivodevolucao", "msgfechaorc", "msg_nota_fiscal",
    "classificacao_fiscal", "operacaocobranca", "planocontadespesa", "statuscliente", "os_status",
    "telas",        "tipostitulo",   "codigo_trib_mun",  "unidadeprod",        "cclasstribs",
};

// The advisory lock key that keeps two updates from running the central commands at once.
constexpr const char* kTravaComandosCentral = "7302104";

// The text with its string literals blanked ('it''s' becomes ''), so that words inside values are
// not read as SQL; empty optional when a literal is left open.
std::optional<QString> semLiterais(const QString& texto)
{
    // Copies only what lies outside quotes, plus the quotes themselves: "set a = 'x; y'" becomes
    // "set a = ''". Keeping the quotes lets the caller still see a prefix such as the E in E''.
    QString r;
    r.reserve(texto.size());
    bool dentro = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'\'') {
            // A doubled quote inside a literal is a quote character, not its end, so both are
            // skipped. Outside a literal, '' falls through to the toggle and is an empty literal.
            if (dentro && i + 1 < texto.size() && texto.at(i + 1) == u'\'') {
                ++i;
                continue;
            }
            dentro = !dentro;
            r += c;
            continue;
        }
        if (!dentro)
            r += c;
    }
    if (dentro)
        return std::nullopt;
    return r;
}

} // namespace

// Returns empty text when the command may run, else the reason for refusal. The tests run on the
// text with its literals blanked, and each has to pass before the next: shape, table, literals,
// single statement, hidden names, other tables, calls and casts.
QString verificaComandoDados(const QString& comando, const QStringList& tabelas)
{
    const QString texto = comando.trimmed();
    // The look-ahead wants a space, a parenthesis or the end after the name, so a qualified one
    // such as "update public.marca" does not match and is refused.
    static const QRegularExpression forma(
        QStringLiteral("^(insert\\s+into|update|delete\\s+from)\\s+([A-Za-z_][A-Za-z0-9_]*)(?=[\\s(]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = forma.match(texto);
    if (!m.hasMatch())
        return QStringLiteral("comando recusado: só insert, update ou delete numa tabela da estrutura");
    // Unquoted names are lower-cased as PostgreSQL does. The entries of the fixed list must
    // therefore be written in lower case to match.
    const QString tabela = m.captured(2).toLower();
    if (std::none_of(std::begin(kTabelasComandosCentral), std::end(kTabelasComandosCentral),
                     [&](const char* t) { return tabela == QLatin1String(t); }))
        return QStringLiteral("comando recusado: a tabela %1 não aceita comandos da central").arg(m.captured(2));
    // Being on the fixed list is not enough: the table must also belong to the structure accepted
    // in this run.
    if (!tabelas.contains(tabela))
        return QStringLiteral("comando recusado: a tabela %1 não é da estrutura").arg(m.captured(2));
    const std::optional<QString> sql = semLiterais(texto);
    if (!sql)
        return QStringLiteral("comando recusado: texto sem fim");
    // One statement, no comments that could hide a second one.
    if (sql->contains(u';') || sql->contains(QLatin1String("--")) || sql->contains(QLatin1String("/*")))
        return QStringLiteral("comando recusado: mais de um comando ou comentário");
    // Only what the check reads: no quoted or Unicode-escaped names (U&"pg\005fread_file"), no
    // dollar quoting, no escape strings whose text the check cannot see.
    static const QRegularExpression escondido(QStringLiteral("[\"$\\\\]|\\b[uUeEbBxX]&?'|\\bu&"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (escondido.match(*sql).hasMatch())
        return QStringLiteral("comando recusado: nome entre aspas, escape ou cifrão");
    // No other table read or written: no sub-query, join, CTE or second table.
    static const QRegularExpression outraTabela(
        QStringLiteral("\\b(select|with|from|using|join|returning|table|into|values\\s+\\()"),
        QRegularExpression::CaseInsensitiveOption);
    // The position comes from texto but is valid in sql too: the matched start holds no quotes, so
    // blanking left it unchanged. Skipping it keeps the command's own "into" or "from" from being
    // refused.
    const QString resto = sql->mid(m.capturedEnd(0));
    // Looks at every hit, not just the first, because an insert's own "values (" is skipped while
    // a later "select" must still be found. "delete from marca using x" is refused at "using".
    for (auto it = outraTabela.globalMatch(resto); it.hasNext();) {
        const auto p = it.next();
        // "insert into t (...) values (...)" is the one form with values
        if (m.captured(1).startsWith(QLatin1String("insert"), Qt::CaseInsensitive)
            && p.captured(1).startsWith(QLatin1String("values"), Qt::CaseInsensitive))
            continue;
        return QStringLiteral("comando recusado: %1").arg(p.captured(1).simplified());
    }
    // Calls only of a few functions of plain values.
    static const QStringList permitidas{
        QStringLiteral("upper"),   QStringLiteral("lower"),     QStringLiteral("trim"),   QStringLiteral("ltrim"),
        QStringLiteral("rtrim"),   QStringLiteral("coalesce"),  QStringLiteral("nullif"), QStringLiteral("substr"),
        QStringLiteral("substring"), QStringLiteral("replace"), QStringLiteral("round"),  QStringLiteral("trunc"),
        QStringLiteral("abs"),     QStringLiteral("length"),    QStringLiteral("concat"), QStringLiteral("lpad"),
        QStringLiteral("rpad"),    QStringLiteral("now"),       QStringLiteral("to_char"), QStringLiteral("to_date"),
        QStringLiteral("to_number"), QStringLiteral("cast"),    QStringLiteral("in"),     QStringLiteral("numeric"),
        QStringLiteral("varchar"), QStringLiteral("char"),      QStringLiteral("decimal"), QStringLiteral("values"),
        QStringLiteral("and"),     QStringLiteral("or"),        QStringLiteral("not"),    QStringLiteral("set"),
        QStringLiteral("where"),   QStringLiteral("when"),      QStringLiteral("then"),   QStringLiteral("else"),
        QStringLiteral("case"),    QStringLiteral("between"),   QStringLiteral("like"),   QStringLiteral("is")};
    // The dot belongs to the name, so "pg_catalog.upper(" is compared as a whole and refused,
    // though "upper" alone is allowed.
    static const QRegularExpression chamada(QStringLiteral("([A-Za-z_][A-Za-z0-9_.]*)\\s*\\("));
    // The search starts after the table name; otherwise "marca (" in "insert into marca (a)" would
    // be read as a call to marca.
    for (auto it = chamada.globalMatch(*sql, m.capturedEnd(0)); it.hasNext();) {
        const auto c = it.next();
        const QString nome = c.captured(1).toLower();
        if (m.captured(1).startsWith(QLatin1String("insert"), Qt::CaseInsensitive) && c.capturedStart(0) == m.capturedEnd(0))
            continue;  // the column list
        if (!permitidas.contains(nome))
            return QStringLiteral("comando recusado: %1").arg(c.captured(1));
    }
    // Casts to the catalogue's name types would look objects up by text.
    if (sql->contains(QLatin1String("::reg"), Qt::CaseInsensitive))
        return QStringLiteral("comando recusado: conversão para tipo do catálogo");
    return {};
}

// Runs the central commands not yet recorded as applied, in one transaction for the whole list.
// Returns the number of errors: zero means committed, anything else means nothing was kept. The
// count is also added to resultado.erros before returning.
int AtualizacaoEstrutura::comandosDados(ResultadoEstrutura& resultado, const QStringList& tabelas)
{
    // All commands are read before the transaction opens, so no local locks are held while waiting
    // for the central.
    QStringList comandos;
    {
        MySqlQuery q(m_central, QStringLiteral("SELECT * FROM atualizacoes_banco where banco= :banco"));
        q.setParam(QStringLiteral("banco"), m_opcoes.banco.isEmpty() ? QStringLiteral("KIV") : m_opcoes.banco);
        q.open();
        for (q.first(); !q.eof(); q.next())
            comandos.append(q.fieldByName(QStringLiteral("comando")).asString());
    }
    progress(0, int(comandos.size()));
    log(QString());
    log(QStringLiteral("Atualização dos dados"));
    int erros = 0;
    // The raw handle of the same session: the owner role set by executa is in force here as well.
    PGconn* conn = m_local.native();
    {
        PGresult* r = PQexec(conn, "begin");
        const bool begun = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!begun) {
            log(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
            resultado.erros += 1;
            return 1;
        }
    }
    // Whatever ends this pass early (a callback that throws) leaves no transaction open behind it.
    struct Desfaz {
        // The rollback takes back the commands, their records, the grants and the local role
        // change together. ativo is cleared just before the commit, after which there is nothing
        // left to undo.
        PGconn* conn;
        bool ativo = true;
        ~Desfaz()
        {
            if (ativo)
                PQclear(PQexec(conn, "rollback"));
        }
    } desfaz {conn};
    // One statement through the extended protocol; empty when it ran, else the server's message.
    const auto roda = [conn](const QString& sql, const QStringList& parametros = {}, QStringList* linhas = nullptr) -> QString {
        // Owns the UTF-8 bytes that valores only points to; both must last until PQexecParams
        // returns.
        QList<QByteArray> textos;
        std::vector<const char*> valores;
        for (const QString& p : parametros)
            textos.append(p.toUtf8());
        for (const QByteArray& t : std::as_const(textos))
            valores.push_back(t.constData());
        // The extended protocol accepts one statement per call, so a second one in the same text
        // makes the server refuse it.
        PGresult* r = PQexecParams(conn, sql.toUtf8().constData(), int(valores.size()), nullptr,
                                   valores.empty() ? nullptr : valores.data(), nullptr, nullptr, 0);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        // Collects the first column only, which is enough for the one-column queries that ask for
        // rows here.
        if (ok && linhas)
            for (int i = 0; i < PQntuples(r); ++i)
                linhas->append(QString::fromUtf8(PQgetvalue(r, i, 0)));
        // The error text belongs to the connection, not to the result, so it can still be read
        // after this.
        PQclear(r);
        return ok ? QString() : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    };
    // Each command runs as a role that may read and write the one table it names and nothing else;
    // the grants live inside this transaction's statements and are taken back before the next. A program
    // login that may not create roles finds it made by the set-up, which makes the login a member.
    const QString papel = QString::fromLatin1(kPapelComandosCentral);
    // PostgreSQL has no "create role if not exists", hence the block. When the role is already
    // there, no right to create roles is needed.
    if (const QString e = roda(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') "
                                              "then create role %1 nologin; end if; end $$")
                                   .arg(papel));
        !e.isEmpty()) {
        log(e);
        resultado.erros += 1;
        return 1;
    }
    // One update at a time reads and fills the record of what ran: another workstation's update waits
    // here for this one to end and then finds these commands done.
    QStringList jaAplicados;
    // The lock must come before the select: under read committed, the select then sees what the
    // update that held the lock has committed. It is released by itself at commit or rollback.
    QString erroRegistro = roda(QStringLiteral("select pg_catalog.pg_advisory_xact_lock(%1)").arg(kTravaComandosCentral));
    if (erroRegistro.isEmpty())
        erroRegistro = roda(QStringLiteral("select hash from comandos_central_aplicados"), {}, &jaAplicados);
    if (!erroRegistro.isEmpty()) {
        log(erroRegistro);
        resultado.erros += 1;
        return 1;
    }
    // Hashes of commands done in this pass are added too, so a command listed twice runs once.
    QSet<QString> aplicados(jaAplicados.cbegin(), jaAplicados.cend());
    QStringList quem;
    // Asks for current_user, not the login: it is the role the update acts as, and comoPapel has
    // to come back to it after each command.
    if (const QString e = roda(QStringLiteral("select current_user::text"), {}, &quem); !e.isEmpty() || quem.isEmpty()) {
        log(e);
        resultado.erros += 1;
        return 1;
    }
    const QString papelDaAtualizacao = m_local.quoteIdentifier(quem.first());
    // Runs one command under the restricted role: finds its table and sequences, grants them,
    // switches role, runs, switches back and revokes. It expects text that passed
    // verificaComandoDados, since it takes the table name from the command's start.
    const auto comoPapel = [&](const QString& comando) -> QString {
        static const QRegularExpression alvo(QStringLiteral("^\\s*(?:insert\\s+into|update|delete\\s+from)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
        // Lower-cased before quoting, because quotes make case count: "update Marca" must reach
        // the table marca.
        const QString tabela = m_local.quoteIdentifier(alvo.match(comando).captured(1).toLower());
        QStringList sequencias;
        {
            const QByteArray nome = tabela.toUtf8();
            const std::array<const char*, 1> valores {nome.constData()};
            // Fixes $1 as text. Left open, the server would infer regclass from the cast, which
            // does not fit the text argument of pg_get_serial_sequence.
            const std::array<Oid, 1> tipoTexto {25};
            // The sequences a column's default draws from (the structure makes serial columns as a sequence
            // and a default, owned by no column), and those owned by a column (serial, identity).
            PGresult* r = PQexecParams(conn,
                                       "select d.refobjid::regclass::text from pg_attrdef a join pg_depend d on "
                                       "d.classid = 'pg_attrdef'::regclass and d.objid = a.oid and d.refclassid = "
                                       "'pg_class'::regclass join pg_class s on s.oid = d.refobjid and s.relkind = 'S' "
                                       "where a.adrelid = $1::regclass union "
                                       "select pg_get_serial_sequence($1, attname) from pg_attribute where attrelid = "
                                       "$1::regclass and attnum > 0 and not attisdropped",
                                       1, tipoTexto.data(), valores.data(), nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_TUPLES_OK) {
                PQclear(r);
                return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            }
            // pg_get_serial_sequence is null for a column without a sequence, so null rows are
            // passed over. The union already removes sequences found both ways.
            for (int i = 0; i < PQntuples(r); ++i)
                if (!PQgetisnull(r, i, 0))
                    sequencias.append(QString::fromUtf8(PQgetvalue(r, i, 0)));
            PQclear(r);
        }
        QStringList concede {QStringLiteral("grant select, insert, update, delete on %1 to %2").arg(tabela, papel)};
        QStringList retira {QStringLiteral("revoke all on %1 from %2").arg(tabela, papel)};
        // An insert that leaves a column to its default calls nextval, which needs rights on the
        // sequence besides those on the table.
        for (const QString& seq : sequencias) {
            concede.append(QStringLiteral("grant usage on sequence %1 to %2").arg(seq, papel));
            retira.append(QStringLiteral("revoke all on sequence %1 from %2").arg(seq, papel));
        }
        // Must be last: the restricted role could not make the grants itself. If one of these
        // statements fails, the early return leaves the role and grants to the rollback.
        concede.append(QStringLiteral("set local role %1").arg(papel));
        for (const QString& sql : concede)
            if (const QString e = roda(sql); !e.isEmpty())
                return e;
        QString erro = roda(comando);
        // back to the role the update runs as (the owner role's, not the session's own)
        retira.prepend(QStringLiteral("set local role %1").arg(papelDaAtualizacao));
        // After a failed command the transaction is aborted and these fail as well, so only the
        // first message is kept: the one that tells the cause.
        for (const QString& sql : retira)
            if (const QString e = roda(sql); !e.isEmpty() && erro.isEmpty())
                erro = e;
        return erro;
    };
    QStringList executados;
    for (int i = 0; i < comandos.size(); ++i) {
        const QString& comando = comandos.at(i);
        // The hash covers the exact text: a command changed by a single space counts as new and
        // runs.
        const QString hash = QString::fromLatin1(
            QCryptographicHash::hash(comando.toUtf8(), QCryptographicHash::Sha256).toHex());
        if (!aplicados.contains(hash)) {
            // A refused command does not reach the server. It still counts as an error, so the
            // whole pass is rolled back at the end.
            QString erro = verificaComandoDados(comando, tabelas);
            if (erro.isEmpty())
                erro = comoPapel(comando);
            // Recorded in the same transaction as the command: both stand or neither does.
            if (erro.isEmpty())
                erro = roda(QStringLiteral("insert into comandos_central_aplicados (hash, comando, aplicado_em) "
                                           "values ($1, $2, localtimestamp)"),
                            {hash, comando});
            if (!erro.isEmpty()) {
                log(QString());
                log(QStringLiteral("Comando ") + comando + QStringLiteral(" - ") + erro);
                ++erros;
            } else {
                aplicados.insert(hash);
                // Kept apart from resultado.aplicados until the commit succeeds, because a
                // rollback would make the list untrue.
                executados.append(comando);
            }
        }
        progress(i + 1, int(comandos.size()));
    }
    log(QString());
    if (erros != 0) {
        log(QStringLiteral("Ocorreram %1 erros(s) na atualização").arg(erros));
    } else {
        // Cleared before the commit is sent: whether it succeeds or fails, it ends the
        // transaction, and a rollback afterwards would have nothing to act on.
        desfaz.ativo = false;
        PGresult* r = PQexec(conn, "commit");
        const bool committed = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!committed) {
            log(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
            ++erros;
        } else {
            resultado.aplicados.append(executados);
            log(QStringLiteral("Atualização realizada com sucesso"));
        }
    }
    resultado.erros += erros;
    return erros;
}

// --- the check after login --------------------------------------------------------------------

ResultadoVerificacao verifica_atualizacao(platform::db::Connection& local, platform::db::MySqlConnection& central,
                                          const VerificaAtualizacaoHooks& hooks, QString* versaoPrograma, QString* erro)
{
    // Without a central connection there is nothing to compare, and the local database is not
    // touched.
    if (!central.isConnected())
        return ResultadoVerificacao::SemCentral;
    VersaoLiberada nova;
    QString instalada;
    try {
        nova = leVersaoLiberada(central);
        if (!nova.encontrada)
            return ResultadoVerificacao::SemCentral;
        // Filled before the comparison, so the caller learns the released version even when no
        // update is due or the user declines.
        if (versaoPrograma)
            *versaoPrograma = nova.versao;
        instalada = leVersaoInstalada(local);
    } catch (const platform::db::DbError& e) {
        // The login goes on whatever happens here.
        if (erro)
            *erro = e.message();
        return ResultadoVerificacao::SemCentral;
    }
    // Compares for equality, not for newer: with "2.1" installed and "2.0" released, the update is
    // offered too. A missing hook below counts as a refusal or a failure, not as consent.
    if (instalada == nova.versao)
        return ResultadoVerificacao::Atualizado;
    if (!hooks.confirma || !hooks.confirma(QStringLiteral("Existe uma atualização para o sistema")))
        return ResultadoVerificacao::Recusada;
    // Recorded only after a successful update, so a failed one is offered again at the next login.
    if (!hooks.atualizaEstrutura || !hooks.atualizaEstrutura())
        return ResultadoVerificacao::FalhaEstrutura;
    try {
        // Written before the updater starts. If that start then fails, the version stays recorded
        // and the next check returns Atualizado.
        gravaVersaoInstalada(local, nova.versao);
    } catch (const platform::db::DbError& e) {
        if (erro)
            *erro = e.message();
        return ResultadoVerificacao::FalhaEstrutura;
    }
    if (!hooks.iniciaAtualizador || !hooks.iniciaAtualizador())
        return ResultadoVerificacao::AtualizadorFalhou;
    return ResultadoVerificacao::Encerrar;
}

} // namespace kiv::shell
