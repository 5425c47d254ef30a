/*
 * Goes through the active FTP jobs in id order and exports the ones that are due. The rows are
 * read into a list and the query is closed before any job runs. A send whose outcome is not
 * settled keeps its details in the job's row: the antesDoEnvio hook writes them before the upload,
 * and the next run asks retomaEnvio about them before executa makes a new export. carimba stamps
 * the day and clears those details in one update. The first job that stops ends the run.
 */
#include "server-agent/ExportacaoFtp.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFileInfo>

namespace kiv::server_agent {

using platform::db::Params;
using shell::ResultadoFtp;

namespace {

// What the loop needs from one row after the query is closed; a job is listed when it is due, when
// envioNome is not empty, or both.
struct Devido {
    int id = 0;
    shell::TrabalhoFtp trabalho;
    bool devido = false;       // its hour came and it was not done today
    QString envioArquivo;      // a send kept from an earlier run, outcome unknown
    QString envioNome;
    qint64 envioTamanho = 0;
    QDate envioData;
    QTime envioHora;
};

// Marks the job as done for dia and forgets its kept send in the same statement, so no row is left
// stamped with an old send still to resolve.
void carimba(platform::db::Connection& local, int id, const QDate& dia, const QTime& hora)
{
    local.execSql(QStringLiteral("update atualizacao_ftp set data_ult_atualizacao = :d, hora_ult_atualizacao = :h,"
                                 " envio_arquivo = null, envio_nome = null, envio_tamanho = null, envio_data = null,"
                                 " envio_hora = null where id_atualizacao_ftp = :id"),
                  Params{{QStringLiteral("d"), dia}, {QStringLiteral("h"), hora}, {QStringLiteral("id"), id}});
}

} // namespace

ResumoExportacao exporta_ftp(platform::db::Connection& local, platform::net::FtpClient& ftp,
                             shell::AtualizacaoFtpHooks hooks, const QString& pasta)
{
    ResumoExportacao resumo;
    hooks.agendado = true;
    // Read once, so a run that crosses midnight stamps its new exports with the day it started.
    const QDateTime agora = hooks.agora ? hooks.agora() : QDateTime::currentDateTime();
    platform::db::Query q;
    q.setConnection(local);
    q.setSql(QStringLiteral("select * from atualizacao_ftp where ativo = :ativo order by id_atualizacao_ftp"));
    q.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    q.open();
    std::vector<Devido> devidos;
    for (q.first(); !q.eof(); q.next()) {
        Devido d;
        d.id = q.fieldByName(QStringLiteral("id_atualizacao_ftp")).asInteger();
        d.trabalho = shell::TrabalhoFtp::fromDataset(q);
        const QTime hora = q.fieldByName(QStringLiteral("hora")).asTime();
        const QDate ultima = q.fieldByName(QStringLiteral("data_ult_atualizacao")).asDate();
        // With hora 08:00 and the last stamp on the 26th, a run on the 27th at 10:05 is due and
        // one at 07:59 is not. Without a valid hour a job is never due.
        d.devido = hora.isValid() && agora.time() >= hora && ultima != agora.date();
        d.envioNome = q.fieldByName(QStringLiteral("envio_nome")).asString();
        if (!d.envioNome.isEmpty()) {
            d.envioArquivo = q.fieldByName(QStringLiteral("envio_arquivo")).asString();
            d.envioTamanho = q.fieldByName(QStringLiteral("envio_tamanho")).asInt64();
            d.envioData = q.fieldByName(QStringLiteral("envio_data")).asDate();
            d.envioHora = q.fieldByName(QStringLiteral("envio_hora")).asTime();
        }
        if (d.devido || !d.envioNome.isEmpty())
            devidos.push_back(std::move(d));
    }
    q.close();
    // The hook below reads this by reference when an upload starts, so the loop must set it before
    // it calls the runner.
    int atual = 0;
    // Kept, committed, before the file goes: a reply lost after the server stored it is looked up next time.
    hooks.antesDoEnvio = [&](const QString& arquivo, const QString& nome, qint64 tamanho) {
        local.execSql(QStringLiteral("update atualizacao_ftp set envio_arquivo = :a, envio_nome = :n, envio_tamanho = :t,"
                                     " envio_data = :d, envio_hora = :h where id_atualizacao_ftp = :id"),
                      Params{{QStringLiteral("a"), QFileInfo(arquivo).fileName()},
                             {QStringLiteral("n"), nome},
                             {QStringLiteral("t"), tamanho},
                             {QStringLiteral("d"), agora.date()},
                             {QStringLiteral("h"), agora.time()},
                             {QStringLiteral("id"), atual}});
    };
    shell::AtualizacaoFtp runner(local, ftp, hooks, pasta);
    for (const Devido& d : devidos) {
        atual = d.id;
        if (!d.envioNome.isEmpty()) {
            const ResultadoFtp r = runner.retomaEnvio(d.trabalho, QDir(pasta).filePath(d.envioArquivo), d.envioNome,
                                                      d.envioTamanho);
            if (r == ResultadoFtp::Enviado) {
                // done for the day it was made for; a later day's run comes as usual
                carimba(local, d.id, d.envioData, d.envioHora);
                resumo.enviados += 1;
                // A send kept from today is today's export, and d.devido can still be true because
                // no stamp was written, so going on would send it twice. One kept from yesterday
                // falls through, and today's is made if due.
                if (d.envioData == agora.date())
                    continue;
            } else if (r == ResultadoFtp::ErroExportacao) {
                // neither on the server nor here any more: made again below when due
                local.execSql(QStringLiteral("update atualizacao_ftp set envio_arquivo = null, envio_nome = null,"
                                             " envio_tamanho = null, envio_data = null, envio_hora = null"
                                             " where id_atualizacao_ftp = :id"),
                              Params{{QStringLiteral("id"), d.id}});
            } else {
                // Still unresolved: the kept details stay in the row for the next run, and the
                // later jobs wait too.
                resumo.parou = true;
                break;
            }
            if (!d.devido)
                continue;
        }
        const ResultadoFtp r = runner.executa(d.trabalho);
        if (r != ResultadoFtp::Enviado && r != ResultadoFtp::SemLinhas) {
            resumo.parou = true;
            break; // this job and those after it are tried again at the next cycle
        }
        carimba(local, d.id, agora.date(), agora.time());
        // Adds 1 or 0: a query without rows is stamped like a sent file but not counted.
        resumo.enviados += r == ResultadoFtp::Enviado;
    }
    return resumo;
}

} // namespace kiv::server_agent
