#include "shell/AtualizacaoEstrutura.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/MySqlConnection.h"
#include "platform/db/MySqlQuery.h"
#include "platform/db/Query.h"
#include "platform/schema/DdlParser.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/schema/SchemaError.h"
#include "platform/schema/SchemaModel.h"

#include <libpq-fe.h>

#include <QRegularExpression>

namespace kiv::shell {

using platform::db::MySqlQuery;
using platform::db::Query;
namespace schema = platform::schema;

namespace {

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
    const QString t = text.trimmed().toLower();
    return t == u"1" || t == u"t" || t == u"true" || t == u"s" || t == u"sim";
}

struct LinhaEstrutura {
    QString tabela, campo, tipo, padrao;
    bool pk = false;
};

} // namespace

VersaoLiberada le_versao_liberada(platform::db::MySqlConnection& central)
{
    MySqlQuery q(central, QStringLiteral("select * from atualizacoes order by data desc limit 1"));
    q.open();
    return versaoDe(q);
}

VersaoLiberada le_versao_liberada_projeto(platform::db::MySqlConnection& central, const QString& projeto)
{
    MySqlQuery q(central, QStringLiteral("select * from atualizacoes\nwhere projeto= :projeto\n"
                                         "order by id_atualizacao desc limit 1"));
    q.setParam(QStringLiteral("projeto"), projeto);
    q.open();
    return versaoDe(q);
}

QString texto_versao_liberada(const VersaoLiberada& versao)
{
    return QStringLiteral("Versão ") + versao.versao + QStringLiteral(" liberada.");
}

QString le_versao_instalada(platform::db::Connection& local)
{
    const QVariant v = local.selectValue(QStringLiteral("select versao from liberacao limit 1"));
    return v.isNull() ? QString() : v.toString();
}

void grava_versao_instalada(platform::db::Connection& local, const QString& versao)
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

int AtualizacaoEstrutura::outras_sessoes(const QList<int>& proprias) const
{
    QStringList pids;
    for (int pid : proprias)
        pids.append(QString::number(pid));
    const QVariant n = m_local.selectValue(
        QStringLiteral("select count(*) as cont from pg_stat_activity\n"
                       "where datname = current_database() and application_name = :app\n"
                       "and pid <> all (cast(string_to_array(:pids, ',') as integer[]))"),
        {{QStringLiteral("app"), QStringLiteral("KIV")}, {QStringLiteral("pids"), pids.join(u',')}});
    return n.toInt();
}

QString AtualizacaoEstrutura::mensagem_sessoes(int outras, int porEstacao)
{
    return QStringLiteral("Existe(m) ") + QString::number(outras / std::max(1, porEstacao))
           + QStringLiteral(" computadores com o KIV aberto");
}

bool AtualizacaoEstrutura::aguarda_sessoes(const QList<int>& proprias,
                                           const std::function<bool(const QString&)>& tentarDeNovo) const
{
    for (;;) {
        const int outras = outras_sessoes(proprias);
        if (outras == 0)
            return true;
        if (!tentarDeNovo || !tentarDeNovo(mensagem_sessoes(outras)))
            return false;
    }
}

ResultadoEstrutura AtualizacaoEstrutura::executa()
{
    ResultadoEstrutura resultado;
    log(QStringLiteral("Atualização iniciada..."));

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
        const auto* padrao = m_opcoes.usaPadrao ? q.findField(QStringLiteral("padrao")) : nullptr;
        for (q.first(); !q.eof(); q.next()) {
            LinhaEstrutura l;
            l.tabela = q.fieldByName(QStringLiteral("tabela")).asString();
            l.campo = q.fieldByName(QStringLiteral("campo")).asString();
            l.tipo = q.fieldByName(QStringLiteral("tipo")).asString();
            l.pk = verdadeiro(q.fieldByName(QStringLiteral("pk")).asString());
            if (padrao)
                l.padrao = padrao->asString();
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
    QStringList nomesTabelas;
    for (const QString& tabela : std::as_const(tabelas)) {
        schema::SchemaModel modelo;
        QString campoAtual;
        try {
            for (const LinhaEstrutura& l : std::as_const(linhas[tabela])) {
                campoAtual = l.campo;
                modelo.addColumnRow(l.tabela, l.campo, l.tipo, l.pk, l.padrao, {QStringLiteral("estrutura_kiv"), 0});
            }
            modelo.validate();
            modelos.append(modelo);
            nomesTabelas.append(modelo.tables().first().name);
        } catch (const schema::SchemaModelError& e) {
            log(tabela + QStringLiteral(" - ") + campoAtual + QStringLiteral(" - ") + e.message());
            ++resultado.erros;
        }
    }
    if (resultado.erros != 0) {
        log(QString());
        log(QStringLiteral("Ocorreram %1 erros(s) na atualização das tabelas").arg(resultado.erros));
        return resultado;
    }

    schema::SchemaApplier applier(m_local.native());
    const auto aplica = [&](const schema::SchemaModel& modelo, const QString& origem) {
        const schema::ApplyResult r = applier.apply(modelo, origem);
        for (const auto& s : r.applied)
            resultado.aplicados.append(s.sql);
        for (const QString& nota : r.notes)   // differences kept on purpose (a narrower type)
            log(nota);
        for (const auto& p : r.errors) {
            log(p.object + QStringLiteral(" - ") + p.message);
            ++resultado.erros;
        }
    };

    try {
        if (!m_opcoes.pastaSchema.isEmpty())
            aplica(schema::DdlParser::fromFolder(m_opcoes.pastaSchema), QStringLiteral("schema"));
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
    if (resultado.erros != 0) {
        log(QStringLiteral("Ocorreram %1 erros(s) na atualização das colunas").arg(resultado.erros));
        return resultado;
    }
    log(QStringLiteral("Atualização das colunas realizada com sucesso"));

    if (m_opcoes.comandosDados && comandos_dados(resultado, nomesTabelas) != 0)
        return resultado;
    resultado.ok = true;
    return resultado;
}

ResultadoEstrutura AtualizacaoEstrutura::atualiza(const QList<int>& proprias,
                                                  const std::function<bool(const QString&)>& tentarDeNovo)
{
    if (!aguarda_sessoes(proprias, tentarDeNovo)) {
        ResultadoEstrutura r;
        r.cancelado = true;
        return r;
    }
    return executa();
}

QString verifica_comando_dados(const QString& comando, const QStringList& tabelas)
{
    const QString texto = comando.trimmed();
    static const QRegularExpression forma(
        QStringLiteral("^(?:insert\\s+into|update|delete\\s+from)\\s+([A-Za-z_][A-Za-z0-9_]*)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = forma.match(texto);
    if (!m.hasMatch())
        return QStringLiteral("comando recusado: só insert, update ou delete numa tabela da estrutura");
    if (!tabelas.contains(m.captured(1).toLower()))
        return QStringLiteral("comando recusado: a tabela %1 não é da estrutura").arg(m.captured(1));
    // One statement, no comments that could hide a second one.
    if (texto.contains(u';') || texto.contains(QLatin1String("--")) || texto.contains(QLatin1String("/*")))
        return QStringLiteral("comando recusado: mais de um comando ou comentário");
    static const QRegularExpression perigosas(
        QStringLiteral("\\b(pg_read_file|pg_read_binary_file|pg_ls_dir|pg_stat_file|lo_import|lo_export|lo_from_bytea|"
                       "lo_put|dblink\\w*|pg_terminate_backend|pg_cancel_backend|pg_reload_conf|set_config|"
                       "pg_sleep\\w*|query_to_xml\\w*|copy|program|pg_file_write|pg_logdir_ls|current_setting)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto p = perigosas.match(texto); p.hasMatch())
        return QStringLiteral("comando recusado: %1").arg(p.captured(1));
    return {};
}

int AtualizacaoEstrutura::comandos_dados(ResultadoEstrutura& resultado, const QStringList& tabelas)
{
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
    for (int i = 0; i < comandos.size(); ++i) {
        const QString& comando = comandos.at(i);
        QString erro = verifica_comando_dados(comando, tabelas);
        if (erro.isEmpty()) {
            // The extended protocol runs exactly one statement.
            PGresult* r = PQexecParams(conn, comando.toUtf8().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
            if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
                erro = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
            PQclear(r);
        }
        if (!erro.isEmpty()) {
            log(QString());
            log(QStringLiteral("Comando ") + comando + QStringLiteral(" - ") + erro);
            ++erros;
        }
        progress(i + 1, int(comandos.size()));
    }
    log(QString());
    if (erros != 0) {
        PQclear(PQexec(conn, "rollback"));
        log(QStringLiteral("Ocorreram %1 erros(s) na atualização").arg(erros));
    } else {
        PGresult* r = PQexec(conn, "commit");
        const bool committed = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!committed) {
            log(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
            ++erros;
        } else {
            resultado.aplicados.append(comandos);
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
    if (!central.isConnected())
        return ResultadoVerificacao::SemCentral;
    VersaoLiberada nova;
    QString instalada;
    try {
        nova = le_versao_liberada(central);
        if (!nova.encontrada)
            return ResultadoVerificacao::SemCentral;
        if (versaoPrograma)
            *versaoPrograma = nova.versao;
        instalada = le_versao_instalada(local);
    } catch (const platform::db::DbError& e) {
        // The login goes on whatever happens here.
        if (erro)
            *erro = e.message();
        return ResultadoVerificacao::SemCentral;
    }
    if (instalada == nova.versao)
        return ResultadoVerificacao::Atualizado;
    if (!hooks.confirma || !hooks.confirma(QStringLiteral("Existe uma atualização para o sistema")))
        return ResultadoVerificacao::Recusada;
    // Recorded only after a successful update, so a failed one is offered again at the next login.
    if (!hooks.atualizaEstrutura || !hooks.atualizaEstrutura())
        return ResultadoVerificacao::FalhaEstrutura;
    try {
        grava_versao_instalada(local, nova.versao);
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
