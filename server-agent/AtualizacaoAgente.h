// The agent's updates: the structure update from the central model (its "Estrutura" button), and the
// release notice with the start of the installation's update.
#pragma once

#include "shell/AtualizacaoEstrutura.h"
#include "shell/BaixaAtualizador.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
class MySqlConnection;
}

namespace kiv::server_agent {

// --- structure update ------------------------------------------------------------------------

struct SaidaAtualizacao {
    std::function<void(const QString&)> log;       // the memo
    std::function<void(int, int)> progresso;       // position, maximum
    std::function<void(const QString&)> avisa;     // a message box
    shell::PedeAdministrador pedeAdministrador;    // the database administrator's login, where the update needs it
};

// "Estrutura": while a main program is connected to the database nothing is changed and the count is said;
// else the central structure, then its data commands (each run once, only when allowed), on a session of the
// database's administrator where the structure is the owner role's.
shell::ResultadoEstrutura atualiza_estrutura(platform::db::Connection& local, platform::db::MySqlConnection& central,
                                              const SaidaAtualizacao& saida);

// "Atualizar programa" starts this program, beside the agent.
[[nodiscard]] QString caminhoAtualizador(const QString& pastaAgente);

// --- release notice --------------------------------------------------------------------------

// "ATUALIZACAO"/"ADIADO": midnight at the start of the stored day; none when absent or unreadable.
[[nodiscard]] std::optional<QDateTime> leAdiado(const QString& arquivoIni);
// "Adiar": the day `dias` whole days after `agora`; false, with nothing written, when the text is no whole number.
bool adia(const QString& arquivoIni, const QDateTime& agora, const QString& dias);

// Whether the notice is due: not postponed, the release newer than the version installed here, and not
// shown yet today ("ATUALIZACAO"/"AVISADO").
struct AlertaDevido {
    bool mostrar = false;
    shell::VersaoLiberada versao;
};
[[nodiscard]] AlertaDevido alertaDevido(const QString& arquivoIni, const QDateTime& agora, platform::db::Connection& local,
                                        platform::db::MySqlConnection& central);
// Notes the day the notice was shown.
void marcaAvisado(const QString& arquivoIni, const QDateTime& agora);

// True when a title contains the text, whatever the case.
[[nodiscard]] bool janela_aberta(const QStringList& titulos, const QString& texto);

inline constexpr const char* kCaminhoDescompactar = "/atualizacoes/kiv/Descompactar.exe";

struct GanchosAtualizar {
    std::function<QStringList()> titulosJanelas;          // titles of the desktop's top-level windows
    std::function<void(const QString& titulo)> fechaJanela;  // asks the window so titled to close
    // Downloads `caminho` of the maker's site into `destino`, verified; throws shell::AtualizadorError.
    std::function<void(const QString& caminho, const QString& destino)> baixa;
    std::function<bool(const QString& programa)> inicia;  // starts it on its own; false when it did not start
    std::function<void(const QString&)> avisa;
};

enum class ResultadoAtualizar { SistemaAberto, ConfAberto, Conectados, NaoBaixou, NaoIniciou, Iniciado };

// "Atualizar": only with no program of the system open and no workstation connected, the unpacking program
// fetched into `pasta` and started only when its signature is the maker's. Iniciado: the agent must end.
ResultadoAtualizar atualizar(platform::db::Connection& local, const QString& pasta, const GanchosAtualizar& g);

} // namespace kiv::server_agent
