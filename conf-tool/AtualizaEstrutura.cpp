#include "conf-tool/AtualizaEstrutura.h"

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
                                      const QList<int>& proprias, const std::function<void(const QString&)>& log)
{
    AtualizacaoConf r;
    shell::AtualizacaoEstrutura atualizacao(local, central, opcoesEstruturaConf());
    // Tables change under the programs that use them: the update waits until nobody else is connected.
    r.outras = atualizacao.sessoesAbertas(proprias);
    if (r.recusada())
        return r;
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
