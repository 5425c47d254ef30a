/*
 * Runs the structure update in a fixed order: get the session to work on, look for other open
 * sessions, then execute. A refused or abandoned login fills `recusa` and other sessions fill
 * `outras`; either way the function returns before executa(), so callers have to check both before
 * reading `resultado`.
 */
#include "conf-tool/AtualizaEstrutura.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QStringList>

namespace kiv::conf_tool {

shell::OpcoesEstrutura opcoesEstruturaConf()
{
    shell::OpcoesEstrutura o;
    o.banco.clear();
    o.usaPadrao = true;
    o.pulaRecusadas = true;
    return o;
}

AtualizacaoConf atualizaEstruturaConf(platform::db::Connection& local, platform::db::MySqlConnection& central,
                                      const QList<int>& proprias, const std::function<void(const QString&)>& log,
                                      const shell::PedeAdministrador& pede)
{
    AtualizacaoConf r;
    shell::SessaoEstrutura sessao;
    try {
        sessao = shell::sessaoDaEstrutura(local, pede);
    } catch (const platform::db::DbError& e) {
        r.recusa = e.message();
        return r;
    }
    if (sessao.desistiu) {
        r.recusa = QString::fromUtf8(shell::kEstruturaSoDoDono);
        return r;
    }
    shell::OpcoesEstrutura opcoes = opcoesEstruturaConf();
    QList<int> suas = proprias;
    if (sessao.administrador) {
        // On the administrator's session the program's own role has to be named separately, and
        // that session's server id joins the tool's own, or the check below would count it as
        // somebody else's.
        opcoes.papelPrograma = local.username();
        suas << sessao.administrador->backendPid();
    }
    shell::AtualizacaoEstrutura atualizacao(sessao.administrador ? *sessao.administrador : local, central, opcoes);
    // Tables change under the programs that use them: the update waits until nobody else is connected.
    r.outras = atualizacao.sessoesAbertas(suas);
    if (r.recusada())
        return r;
    // Attached before executa(), the call whose lines it is meant to receive.
    atualizacao.onLog = log;
    r.resultado = atualizacao.executa();
    return r;
}

QString mensagemSessoesAbertas(const QList<shell::SessaoAberta>& outras)
{
    QStringList linhas;
    for (const shell::SessaoAberta& s : outras)
        linhas << s.texto();
    return QStringLiteral("A estrutura só pode ser atualizada sem ninguém mais conectado ao banco de dados. "
                          "Conexões abertas:\n")
        + linhas.join(u'\n');
}

} // namespace kiv::conf_tool
