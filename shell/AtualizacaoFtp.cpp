/*
 * Exports the rows of a job's SQL to a text file and sends it by FTP. A run opens the password,
 * sets up a restricted read-only database login, runs the validation and export statements on it,
 * writes the file, then connects, picks a name free on the server and uploads. Most steps can end
 * the run early with their own result code, and the text shown to the user goes through optional
 * hooks. The local file is removed only once the server has it, so an interrupted send can be
 * resumed from the file, name and size handed to the hook before the upload.
 */
#include "shell/AtualizacaoFtp.h"

#include "platform/crypto/CryptoError.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Numbers.h"
#include "shell/ChaveSite.h"
#include "shell/DireitosServidor.h"
#include "shell/PapelPrograma.h"

#include <libpq-fe.h>

#include <QDebug>
#include <QDir>
#include <QRandomGenerator>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace kiv::shell {

using platform::db::Query;

namespace {

// A column the dataset lacks reads as an empty string instead of failing.
QString texto(const platform::db::Dataset& d, const char* campo)
{
    const auto* f = d.findField(QString::fromLatin1(campo));
    return f ? f->asString() : QString();
}

// The job's statements come from the database by design; they run as one statement each
// (a second one could end the read-only transaction) inside a read-only transaction.
class LeituraSegura {
public:
    // m_tx is built before the body runs, so the transaction is already open here; a throw further
    // down still destroys it.
    LeituraSegura(platform::db::Connection& c, Query& q, const QString& sql) : m_tx(c)
    {
        // PostgreSQL accepts this only before the first query of the transaction, so it has to
        // come ahead of the job's statement.
        c.execSql(QStringLiteral("set transaction read only"));
        // Preparing parses the text without running it, and the server refuses a text holding two
        // commands, such as "select 1; commit". Only a text that passes reaches the query below.
        PGresult* r = PQprepare(c.native(), "", sql.toUtf8().constData(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        // The result is freed before the throw; the error text belongs to the connection and is
        // still readable afterwards.
        PQclear(r);
        if (!ok)
            throw platform::db::ConnectionError(QString::fromUtf8(PQerrorMessage(c.native())).trimmed());
        q.setConnection(c);
        q.setSql(sql);
        q.open();
    }

private:
    platform::db::Transaction m_tx;   // rolled back: nothing to keep
};

// The relations a statement names (tables and views, as written: a view reads with its owner's rights), asked of
// a temporary view made of it in a transaction that is rolled back: nothing of the statement runs, and the
// extended protocol takes one statement only.
QList<QPair<QString, QString>> relacoesDoComando(platform::db::Connection& c, const QString& sql)
{
    // The list comes from the server's own parsing rather than from searching the text, so joins,
    // subqueries and aliases are resolved correctly. The reading has to finish before tx ends,
    // because the view goes with it.
    QList<QPair<QString, QString>> relacoes;
    platform::db::Transaction tx(c);
    // Only what can be the body of a view gets through: a select or values passes, while an
    // insert, or a "with" that changes data, raises an error here.
    const QByteArray criar = QByteArray("create temporary view kiv_consulta_exportacao as ") + sql.toUtf8();
    PGresult* r = PQexecParams(c.native(), criar.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok)
        throw platform::db::ConnectionError(QString::fromUtf8(PQerrorMessage(c.native())).trimmed());
    // A view's dependencies hang on its rewrite rule, hence the path through pg_rewrite. There can
    // be one row per column used, so distinct reduces them to one per relation; the view's
    // dependency on itself and relations outside the public schema are left out. The first column
    // is the quoted name for building SQL, the second the bare name for comparing with the lists
    // of secrets.
    const auto lidas = c.exec(QStringLiteral(
        "select distinct t.oid::regclass::text, t.relname::text from pg_depend d join pg_rewrite w on w.oid = d.objid "
        "join pg_class t on t.oid = d.refobjid where d.classid = 'pg_rewrite'::regclass "
        "and d.refclassid = 'pg_class'::regclass and w.ev_class = 'pg_temp.kiv_consulta_exportacao'::regclass "
        "and d.refobjid <> w.ev_class and t.relnamespace = 'public'::regnamespace"),
                              {}, platform::db::Repeat::Never);
    for (int i = 0; i < lidas.rows(); ++i)
        relacoes.append({lidas.text(i, 0), lidas.text(i, 1)});
    return relacoes;
}

// The export login reads what the job's statements name and nothing else: the grants of the last job go first;
// a table of secrets is never given, and a column holding a password or a protected value is left out.
void concedeLeitura(platform::db::Connection& principal, const QString& papel, const QStringList& comandos)
{
    // Where the set-up made the rights the database's, the owner's functions give and take it back (the login holds
    // no grant option), with the same rules.
    if (temDireitosServidor(principal)) {
        // Taken back once, before the loop: doing it per statement would remove what the previous
        // statement had just been given.
        principal.execSql(QStringLiteral("select kiv_direitos.retira_leitura(:p)"), {{QStringLiteral("p"), papel}});
        for (const QString& comando : comandos)
            if (!comando.trimmed().isEmpty())
                for (const auto& relacao : relacoesDoComando(principal, comando))
                    principal.execSql(QStringLiteral("select kiv_direitos.concede_leitura(:p, :t)"),
                                      {{QStringLiteral("p"), papel}, {QStringLiteral("t"), relacao.first}});
        return;
    }
    // The query writes the revoke statements itself, one set for whole tables and one for single
    // columns, and the loop below runs them. Only grants made by the current role are listed,
    // since a plain revoke removes just those. When the login does not exist yet, to_regrole gives
    // null, no row matches and nothing is revoked.
    const auto antigas = principal.exec(
        QStringLiteral("select distinct format('revoke all on table %s from %I', c.oid::regclass, :p::text) "
                       "from pg_class c cross join lateral aclexplode(c.relacl) a "
                       "where a.grantee = to_regrole(:p) and a.grantor = to_regrole(current_user::text) "
                       "union select distinct format('revoke all (%I) on table %s from %I', t.attname, t.attrelid::regclass, "
                       "  :p::text) from pg_attribute t cross join lateral aclexplode(t.attacl) a "
                       "where a.grantee = to_regrole(:p) and a.grantor = to_regrole(current_user::text)"),
        {{QStringLiteral("p"), papel}}, platform::db::Repeat::Never);
    for (int i = 0; i < antigas.rows(); ++i)
        principal.execSql(antigas.text(i, 0));
    for (const QString& comando : comandos) {
        if (comando.trimmed().isEmpty())
            continue;
        for (const auto& [relacao, nome] : relacoesDoComando(principal, comando)) {
            // The comparison uses the bare table name, not the quoted form that goes into the
            // grant.
            if (std::any_of(std::begin(kTabelasSemLeitura), std::end(kTabelasSemLeitura),
                            [&n = nome](const char* t) { return n == QLatin1String(t); }))
                continue;
            // A table without listed secrets gets a grant on the whole table; one with secrets
            // gets a grant column by column. For columns id, nome and senha with senha listed, the
            // grant is "select (id,nome)", and a job's "select *" on that table is then refused by
            // the server.
            QStringList segredos;
            for (const SegredoDoBanco& s : kSegredosDoBanco)
                if (nome == QLatin1String(s.tabela))
                    segredos << QString::fromLatin1(s.coluna);
            if (segredos.isEmpty()) {
                principal.execSql(QStringLiteral("grant select on table %1 to %2").arg(relacao, papel));
                continue;
            }
            // Positive attnum leaves out system columns, and dropped columns still have a row
            // here, so they are filtered too. The secrets travel as an array literal such as
            // {a,b}, which holds only while the listed names are plain, without commas, braces or
            // quotes.
            const auto colunas = principal.exec(
                QStringLiteral("select quote_ident(attname) from pg_attribute where attrelid = :t::regclass "
                               "and attnum > 0 and not attisdropped and not (attname::text = any (:s::text[]))"),
                {{QStringLiteral("t"), relacao},
                 {QStringLiteral("s"), QStringLiteral("{%1}").arg(segredos.join(u','))}},
                platform::db::Repeat::Never);
            QStringList lista;
            for (int i = 0; i < colunas.rows(); ++i)
                lista << colunas.text(i, 0);
            // With every column held back there is nothing to grant, and an empty column list
            // would be a syntax error.
            if (!lista.isEmpty())
                principal.execSql(QStringLiteral("grant select (%1) on table %2 to %3").arg(lista.join(u','), relacao, papel));
        }
    }
}

// The job's SQL runs on a login of its own: a role that may read what the job names and nothing else (no server
// files or programs, no role to switch to, so neither SET ROLE nor set_config can give the statement back the
// program's rights). A login made by the set-up (a program role that may not change roles) keeps its own
// password; otherwise the password is new at each run and taken away after.
class ConexaoLeitura {
public:
    // The order matters: the role must exist before it can be granted anything, and the grants
    // come from the principal connection before the new session opens. Both statements are parsed
    // there as well, so a malformed one throws here, before any of the job's SQL has run.
    ConexaoLeitura(platform::db::Connection& principal, const QString& senhaGuardada, const QStringList& comandos)
        : m_principal(principal)
    {
        const QString papel = QString::fromLatin1(kPapelExportacao);
        QString senha = senhaGuardada;
        if (senha.isEmpty()) {
            // hex only: safe inside the literal ALTER ROLE needs (it takes no parameters)
            senha = QString::fromLatin1(QByteArray::number(QRandomGenerator::system()->generate64(), 16)
                                        + QByteArray::number(QRandomGenerator::system()->generate64(), 16));
            // CREATE ROLE has no "if not exists", so the check sits in a DO block. The role starts
            // without login; the next statement enables it.
            principal.execSql(QStringLiteral("do $$ begin if not exists (select 1 from pg_roles where rolname = '%1') "
                                             "then create role %1 nologin; end if; end $$")
                                  .arg(papel));
            // All attributes are restated at each run, so a role that already existed with wider
            // rights is brought back to these.
            principal.execSql(QStringLiteral("alter role %1 login nosuperuser nocreatedb nocreaterole noinherit "
                                             "noreplication nobypassrls password '%2'")
                                  .arg(papel, senha));
            // Tells the destructor that the password was made here and has to be withdrawn; a
            // login with a stored password is left as it is.
            m_ativo = true;
        }
        concedeLeitura(principal, papel, comandos);
        // Same server, port, certificate and database as the principal connection; only the login,
        // password and application name differ.
        m_leitura.setServer(principal.server());
        m_leitura.setPort(principal.port());
        m_leitura.setSslRootCert(principal.sslRootCert());
        m_leitura.setDatabase(principal.database());
        m_leitura.setUsername(papel);
        m_leitura.setPassword(senha);
        m_leitura.setApplicationName(QStringLiteral("Kiv exportacao FTP"));
        m_leitura.connect();
        // Read-only (the request pins read-write for every session).
        m_leitura.execSql(QStringLiteral("set session characteristics as transaction read only"));
    }
    ~ConexaoLeitura()
    {
        // The session is closed before the role loses its login, and the change itself needs the
        // principal connection, as this one has no right to alter roles.
        m_leitura.disconnect();
        if (!m_ativo)
            return;
        // An exception leaving a destructor would end the program, so a database error is only
        // logged.
        try {
            m_principal.execSql(QStringLiteral("alter role %1 nologin password null").arg(QString::fromLatin1(kPapelExportacao)));
        } catch (const platform::db::DbError& e) {
            qWarning() << "export role left able to log in:" << e.message();
        }
    }
    ConexaoLeitura(const ConexaoLeitura&) = delete;
    ConexaoLeitura& operator=(const ConexaoLeitura&) = delete;
    [[nodiscard]] platform::db::Connection& conexao() { return m_leitura; }

private:
    // Used again in the destructor, so the principal connection must outlive this object.
    platform::db::Connection& m_principal;
    platform::db::Connection m_leitura;
    bool m_ativo = false;
};

// The project's own error types carry their text in message(); anything else falls back to what().
QString mensagemDe(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e))
        return db->message();
    if (const auto* ftp = dynamic_cast<const platform::net::FtpError*>(&e))
        return ftp->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// The password is copied as stored and is opened only when a connection is about to be made. A
// missing or null "passive" counts as false.
TrabalhoFtp TrabalhoFtp::fromDataset(const platform::db::Dataset& d)
{
    TrabalhoFtp t;
    t.comando = texto(d, "comando");
    t.comando_validacao = texto(d, "comando_validacao");
    t.arquivo = texto(d, "arquivo");
    t.servidor = texto(d, "servidor");
    t.porta = texto(d, "porta");
    t.usuario = texto(d, "usuario");
    t.senha = texto(d, "senha");
    const auto* passive = d.findField(QStringLiteral("passive"));
    t.passive = passive && !passive->isNull() && passive->asBoolean();
    t.preview = texto(d, "preview");
    return t;
}

// Scheduled runs pad hour and minute to two digits, manual ones do not: at 09:07 the time part is
// "0907" or "97".
QString nomeArquivoFtp(const QString& prefixo, const QDateTime& quando, bool agendado)
{
    // The name part only: a prefix "../x" or "/etc/x" never places the file outside the folder.
    QString nome = prefixo;
    // Backslashes become slashes first so that one split handles both kinds of path:
    // "dados\vendas" gives "vendas".
    nome.replace(u'\\', u'/');
    nome = nome.section(u'/', -1);
    return nome + u'_' + quando.toString(agendado ? QStringLiteral("ddMMyyyyHHmm") : QStringLiteral("ddMMyyyyHm"))
        + QStringLiteral(".txt");
}

// Numbering starts at 2 and goes before the extension: with "vendas.txt" and "vendas_2.txt" taken,
// the answer is "vendas_3.txt". A name with no dot, or only a leading one, is treated as having no
// extension. The loop ends only when `ocupado` answers false.
QString nomeLivre(const QString& nome, const std::function<bool(const QString&)>& ocupado)
{
    if (!ocupado(nome))
        return nome;
    const qsizetype ponto = nome.lastIndexOf(u'.');
    const QString base = ponto > 0 ? nome.left(ponto) : nome;
    const QString extensao = ponto > 0 ? nome.mid(ponto) : QString();
    for (int n = 2;; ++n) {
        const QString candidato = QStringLiteral("%1_%2%3").arg(base).arg(n).arg(extensao);
        if (!ocupado(candidato))
            return candidato;
    }
}

// Every value is followed by a comma, the last one too, and the line closes with a semicolon:
// values a and b give "a,b,;".
QString linhaExportacao(const platform::db::Dataset& linhas, bool escapa)
{
    QString linha;
    for (const auto* f : linhas.fields()) {
        QString v = f->asString();
        // Quoting applies only when `escapa` is set and the value holds a separator, quote or line
        // break; inner quotes are doubled, so a;"b" becomes "a;""b""".
        if (escapa && (v.contains(u',') || v.contains(u';') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r')))
            v = u'"' + v.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        linha += v + u',';
    }
    return linha + u';';
}

// The connection and the FTP client are held by reference and must outlive this object; the hooks
// and the folder are its own.
AtualizacaoFtp::AtualizacaoFtp(platform::db::Connection& conexao, platform::net::FtpClient& ftp,
                               AtualizacaoFtpHooks hooks, QString pasta)
    : m_conexao(conexao), m_ftp(ftp), m_hooks(std::move(hooks)), m_pasta(std::move(pasta))
{
}

void AtualizacaoFtp::mensagem(const QString& texto) const
{
    if (m_hooks.mensagem)
        m_hooks.mensagem(texto);
}

// Any earlier session is dropped first. The password comes as a separate argument because the one
// in the job may still be in its stored form.
void AtualizacaoFtp::conecta(const TrabalhoFtp& t, const QString& senha)
{
    m_ftp.disconnect();
    platform::net::FtpSettings s;
    s.host = t.servidor.trimmed();
    // TLS is required; a job names "ftp://servidor" to say its server speaks only plain FTP.
    if (s.host.startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive)) {
        s.plain = true;
        s.host = s.host.mid(6);
    }
    // A port that is not a number raises FtpError, so callers handle it like any other connection
    // failure.
    s.port = platform::intOrThrow<platform::net::FtpError>(t.porta);
    s.user = t.usuario;
    s.password = senha;
    s.passive = t.passive;
    m_ftp.connect(s, QStringLiteral("/"));
}

// On success the session stays open on the client; the next conecta closes it before connecting
// again.
bool AtualizacaoFtp::testaConexao(const TrabalhoFtp& trabalho)
{
    if (m_hooks.ocupado)
        m_hooks.ocupado(true);
    bool conectado = false;
    try {
        conecta(trabalho, m_hooks.abreSenha ? m_hooks.abreSenha(trabalho.senha) : trabalho.senha);
        conectado = true;
        mensagem(QStringLiteral("Conectado ao ftp"));
    } catch (const platform::crypto::CryptoError& e) {
        mensagem(e.message());
    } catch (const std::exception& e) {
        mensagem(QStringLiteral("Erro ao conectar no ftp ") + mensagemDe(e));
    }
    if (m_hooks.ocupado)
        m_hooks.ocupado(false);
    return conectado;
}

ResultadoFtp AtualizacaoFtp::executa(const TrabalhoFtp& trabalho)
{
    if (m_hooks.ocupado)
        m_hooks.ocupado(true);
    // The destructor lowers the busy state however executaOcupado ends, by any of its returns or
    // by an exception.
    struct Baixa {
        const AtualizacaoFtpHooks& h;
        ~Baixa()
        {
            if (h.ocupado)
                h.ocupado(false);
        }
    } baixa {m_hooks};
    return executaOcupado(trabalho);
}

ResultadoFtp AtualizacaoFtp::executaOcupado(const TrabalhoFtp& trabalho)
{
    // Opened before any work: a workstation without the key says so, instead of failing after the export.
    QString senha = trabalho.senha;
    if (m_hooks.abreSenha) {
        try {
            senha = m_hooks.abreSenha(trabalho.senha);
        } catch (const platform::crypto::CryptoError& e) {
            mensagem(e.message());
            return ResultadoFtp::ErroConexao;
        }
    }
    const QDateTime agora = m_hooks.agora ? m_hooks.agora() : QDateTime::currentDateTime();
    const QDir pasta(m_pasta.isEmpty() ? QDir::currentPath() : m_pasta);
    // Two runs can give the same name (01:15 and 11:05 both end in "115"): a file already
    // there is never replaced; the new one gets the next free name.
    m_arquivoLocal = nomeLivre(nomeArquivoFtp(trabalho.arquivo, agora, m_hooks.agendado),
                                [&](const QString& n) { return pasta.exists(n); });
    // Cleared so that a run ending before the upload does not show the name sent by an earlier
    // one.
    m_arquivoEnviado.clear();
    if (m_hooks.legenda)
        m_hooks.legenda(QStringLiteral("Transmissão de arquivo via FTP"));

    // Declared ahead of the query and the read transaction that use this connection, so it is
    // destroyed after them.
    std::unique_ptr<ConexaoLeitura> leituraPropria;
    try {
        leituraPropria = std::make_unique<ConexaoLeitura>(m_conexao, m_hooks.senhaExportacao,
                                                          QStringList {trabalho.comando, trabalho.comando_validacao});
    } catch (const platform::db::DbError& e) {
        // The failure may come from the login, the grants or either statement; the result code
        // depends only on whether the job has a validation statement.
        mensagem(e.message());
        return trabalho.comando_validacao.trimmed().isEmpty() ? ResultadoFtp::ErroExportacao : ResultadoFtp::ErroValidacao;
    }
    platform::db::Connection& conexaoLeitura = leituraPropria->conexao();

    if (!trabalho.comando_validacao.trimmed().isEmpty()) {
        try {
            Query validacao;
            // Lives only inside this block: its transaction has to end before the export opens
            // another on the same connection.
            LeituraSegura leitura(conexaoLeitura, validacao, trabalho.comando_validacao);
            // The two modes read the validation differently. A scheduled run is refused by any
            // returned row, whatever it holds; a manual run looks at the first column of the first
            // row and is refused only by a number above zero.
            if (m_hooks.agendado && !validacao.isEmpty()) {
                mensagem(QStringLiteral("Erro na validação"));
                return ResultadoFtp::ValidacaoRecusou;
            }
            if (!validacao.isEmpty() && validacao.fieldCount() > 0) {
                bool numero = false;
                // A decimal comma is accepted: "1,5" reads as 1.5 and refuses the file, while "0"
                // or a text such as "ok" lets it go on.
                const double v = validacao.fields().first()->asString().replace(u',', u'.').toDouble(&numero);
                if (numero && v > 0) {
                    mensagem(QStringLiteral("Falha na validação dos dados, arquivo não vai ser enviado"));
                    return ResultadoFtp::ValidacaoRecusou;
                }
            }
        } catch (const platform::db::DbError& e) {
            mensagem(e.message());
            return ResultadoFtp::ErroValidacao;
        }
    }

    const QString caminho = pasta.filePath(m_arquivoLocal);
    Query linhas;
    std::unique_ptr<LeituraSegura> leitura;
    try {
        leitura = std::make_unique<LeituraSegura>(conexaoLeitura, linhas, trabalho.comando);
    } catch (const platform::db::DbError& e) {
        mensagem(e.message());
        return ResultadoFtp::ErroExportacao;
    }
    // Checked before the file is created, so a scheduled run without rows leaves nothing on disk.
    // A manual run goes on and sends an empty file.
    if (m_hooks.agendado && linhas.isEmpty())
        return ResultadoFtp::SemLinhas;
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        mensagem(arquivo.errorString());
        return ResultadoFtp::ErroExportacao;
    }
    try {
        for (linhas.first(); !linhas.eof(); linhas.next()) {
            const QByteArray bytes = platform::encodeLocalText(linhaExportacao(linhas, m_hooks.agendado)) + "\r\n";
            // A short write is thrown as DbError so that the one catch below covers both the disk
            // and the reading of rows.
            if (arquivo.write(bytes) != bytes.size())
                throw platform::db::DbError(arquivo.errorString());
        }
    } catch (const platform::db::DbError& e) {
        mensagem(e.message());
        return ResultadoFtp::ErroExportacao;
    }
    // Closing flushes the buffered bytes; the size taken below and the upload both read the file
    // from disk.
    arquivo.close();
    leitura.reset();   // the rows stay in the query for the preview

    // From here until the upload succeeds, the written file stays in the folder whenever the run
    // stops.
    if (trabalho.preview == u"SIM" && m_hooks.preview && !m_hooks.preview(linhas))
        return ResultadoFtp::PreviewCancelado;

    try {
        conecta(trabalho, senha);
    } catch (const std::exception& e) {
        mensagem(QStringLiteral("Erro ao conectar no ftp ") + mensagemDe(e));
        return ResultadoFtp::ErroConexao;
    }
    try {
        const QStringList noServidor = m_ftp.list(QStringLiteral("/"));
        // The name was free locally but may be taken on the server, so the two can differ:
        // "vendas.txt" here may go up as "vendas_2.txt".
        m_arquivoEnviado = nomeLivre(m_arquivoLocal, [&](const QString& n) { return noServidor.contains(n); });
        // Called before the first byte goes out, with the same path, name and size that
        // retomaEnvio takes. If it raises a database error, nothing is sent.
        if (m_hooks.antesDoEnvio) {
            try {
                m_hooks.antesDoEnvio(caminho, m_arquivoEnviado, QFileInfo(caminho).size());
            } catch (const platform::db::DbError& e) {
                m_ftp.disconnect();
                mensagem(e.message());
                return ResultadoFtp::ErroEnvio;
            }
        }
        m_ftp.uploadFile(QStringLiteral("/"), m_arquivoEnviado, caminho);
    } catch (const platform::net::FtpError& e) {
        m_ftp.disconnect();
        mensagem(e.message());
        return ResultadoFtp::ErroEnvio;
    }
    QFile::remove(caminho);
    m_ftp.disconnect();
    return ResultadoFtp::Enviado;
}

// Finishes a send that was cut short, without running the job's SQL again. The name is used as
// given, not replaced by a free one, since the file under it may be this job's own partial upload.
ResultadoFtp AtualizacaoFtp::retomaEnvio(const TrabalhoFtp& trabalho, const QString& arquivoLocal, const QString& nome,
                                        qint64 tamanho)
{
    m_arquivoLocal = QFileInfo(arquivoLocal).fileName();
    m_arquivoEnviado = nome;
    QString senha = trabalho.senha;
    try {
        if (m_hooks.abreSenha)
            senha = m_hooks.abreSenha(trabalho.senha);
        conecta(trabalho, senha);
    } catch (const platform::crypto::CryptoError& e) {
        mensagem(e.message());
        return ResultadoFtp::ErroConexao;
    } catch (const std::exception& e) {
        mensagem(QStringLiteral("Erro ao conectar no ftp ") + mensagemDe(e));
        return ResultadoFtp::ErroConexao;
    }
    // Set only after the connection succeeded; it closes the session on every return below.
    const auto fim = qScopeGuard([this] { m_ftp.disconnect(); });
    try {
        // What the server holds decides; only a file it lacks, or holds in part, goes again.
        if (m_ftp.size(QStringLiteral("/"), nome) == tamanho) {
            QFile::remove(arquivoLocal);
            return ResultadoFtp::Enviado;
        }
        // The server's copy is not complete and the local one is gone, so there is nothing to send
        // and the export has to be made again.
        if (!QFileInfo::exists(arquivoLocal))
            return ResultadoFtp::ErroExportacao;
        m_ftp.uploadFile(QStringLiteral("/"), nome, arquivoLocal);
    } catch (const platform::net::FtpError& e) {
        mensagem(e.message());
        return ResultadoFtp::ErroEnvio;
    }
    QFile::remove(arquivoLocal);
    return ResultadoFtp::Enviado;
}

} // namespace kiv::shell
