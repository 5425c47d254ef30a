// The tool's structure update: every row of the central structure table with the defaults it names,
// through the program's one structure applier, and only while no other session is open on the database.
#pragma once

#include "shell/AtualizacaoEstrutura.h"

#include <QList>
#include <functional>

namespace kiv::platform::db {
class Connection;
class MySqlConnection;
}

namespace kiv::conf_tool {

struct AtualizacaoConf {
    QList<shell::SessaoAberta> outras;   // when there are any, nothing was run
    shell::ResultadoEstrutura resultado;
    QString recusa;                      // the administrator's login was refused or not given: nothing was run
    [[nodiscard]] bool recusada() const { return !outras.isEmpty(); }
};

// The options of the tool's update: every row, its defaults, a row that cannot be built reported and left out.
[[nodiscard]] shell::OpcoesEstrutura opcoesEstruturaConf();

// `proprias`: the server ids of the tool's own sessions. `log` gets every line of the update. Where the structure is
// the owner role's, `pede` asks the database administrator's login, on whose session the update runs.
[[nodiscard]] AtualizacaoConf atualizaEstruturaConf(platform::db::Connection& local, platform::db::MySqlConnection& central,
                                                    const QList<int>& proprias,
                                                    const std::function<void(const QString& linha)>& log = {},
                                                    const shell::PedeAdministrador& pede = {});

// The refusal, with one line per open session.
[[nodiscard]] QString mensagemSessoesAbertas(const QList<shell::SessaoAberta>& outras);

} // namespace kiv::conf_tool
