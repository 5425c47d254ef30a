#include "server-agent/ExportacaoFtp.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace kiv::server_agent {

using platform::db::Params;
using shell::ResultadoFtp;

ResumoExportacao exporta_ftp(platform::db::Connection& local, platform::net::FtpClient& ftp,
                             shell::AtualizacaoFtpHooks hooks, const QString& pasta)
{
    ResumoExportacao resumo;
    hooks.agendado = true;
    const QDateTime agora = hooks.agora ? hooks.agora() : QDateTime::currentDateTime();
    platform::db::Query q;
    q.setConnection(local);
    q.setSql(QStringLiteral("select * from atualizacao_ftp where ativo = :ativo order by id_atualizacao_ftp"));
    q.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    q.open();
    struct Devido {
        int id;
        shell::TrabalhoFtp trabalho;
    };
    std::vector<Devido> devidos;
    for (q.first(); !q.eof(); q.next()) {
        const QTime hora = q.fieldByName(QStringLiteral("hora")).asTime();
        const QDate ultima = q.fieldByName(QStringLiteral("data_ult_atualizacao")).asDate();
        if (!hora.isValid() || agora.time() < hora || ultima == agora.date())
            continue;
        devidos.push_back({q.fieldByName(QStringLiteral("id_atualizacao_ftp")).asInteger(), shell::TrabalhoFtp::fromDataset(q)});
    }
    q.close();
    shell::AtualizacaoFtp runner(local, ftp, hooks, pasta);
    for (const Devido& d : devidos) {
        const ResultadoFtp r = runner.executa(d.trabalho);
        if (r != ResultadoFtp::Enviado && r != ResultadoFtp::SemLinhas) {
            resumo.parou = true;
            break; // this job and those after it are tried again at the next cycle
        }
        local.execSql(QStringLiteral("update atualizacao_ftp set data_ult_atualizacao = :d, hora_ult_atualizacao = :h"
                                     " where id_atualizacao_ftp = :id"),
                      Params{{QStringLiteral("d"), agora.date()}, {QStringLiteral("h"), agora.time()}, {QStringLiteral("id"), d.id}});
        resumo.enviados += r == ResultadoFtp::Enviado;
    }
    return resumo;
}

} // namespace kiv::server_agent
