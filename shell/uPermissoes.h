// User rights on program codes, the supervisor release check, the password check of a user and
// the administrator and voucher codes.
#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <functional>

namespace kiv::platform::db {
class Connection;
class Dataset;
class Query;
}

namespace kiv::shell {

class TDMExtra;
class TDMSeparado;
class Tdmgeral;

// True when `acesso` (rows of the `acesso` table) has a row of the program code whose column
// `coluna` (case-blind) holds "SIM". No row, no such column or any other value refuses.
// Moves the dataset to the code's row.
[[nodiscard]] bool tem_permissao(platform::db::Dataset& acesso, const QString& codigo, const QString& coluna);

// What the supervisor dialog is asked: the code and column being released (so it knows whether
// the supervisor it identifies holds them), the title line and the reason shown to him.
struct PedidoLiberacao {
    QString codigo;
    QString coluna;
    QString titulo;   // "Liberação de <coluna> ao programa <descricao>"
    QString motivo;
};

// Shows the supervisor dialog; the rights rows of the supervisor it identified, or null (or an
// empty dataset) when nobody was identified.
using SolicitaLiberacao = std::function<platform::db::Dataset*(const PedidoLiberacao& pedido)>;

// The alert box (title, message).
using Alerta = std::function<void(const QString& titulo, const QString& mensagem)>;

// The logged-in user's right, or else a supervisor's on the spot. The release counts for this
// call only; a supervisor's password is checked by the database, which records the release
// (DireitosServidor.h). A fingerprint is matched on the workstation only.
[[nodiscard]] bool verifica_permissao_liberacao(Tdmgeral& dmgeral, TDMExtra& extra, const SolicitaLiberacao& solicita,
                                                const Alerta& alerta, const QString& codigo, const QString& coluna,
                                                const QString& motivo);

// Failed password checks per key (a user, the administrator, the special password), kept in the table
// `tentativas_senha`: every program and workstation counts the same failures. Each failure earns a wait
// (1 s after the first, doubling up to 30 s) before the next check of that key; a check asked for sooner is
// refused at once, without checking and without counting, so nothing waits on the window. A good check
// clears the count. Nobody is locked out.
class TentativasSenha {
public:
    enum class Resultado { Confere, NaoConfere, Aguarde };
    // Runs `verifica` unless `chave` is still waiting, and counts its answer.
    [[nodiscard]] static Resultado confere(platform::db::Connection& conexao, const QString& chave,
                                           const std::function<bool()>& verifica);
    // What is left of the wait `chave` earned; zero when a check may run.
    [[nodiscard]] static std::chrono::milliseconds espera(platform::db::Connection& conexao, const QString& chave);
    // The wait that `falhas` failures earn.
    [[nodiscard]] static std::chrono::milliseconds atraso(int falhas);
};

// The key of a user's checks.
[[nodiscard]] QString chaveTentativasUsuario(int idusuario);

// The columns of `usuarios` the program reads: all but the password hash, which the program's login has no right to
// where the set-up made the database (DireitosServidor.h).
inline constexpr const char* kSelectUsuarios = "select idusuario, nome, dtalteracao, alteradopor, operador_caixa, ativo, "
                                               "ordem_preferencial_impressao, atudemcaixa, digital from usuarios";

// Loads the active user `idusuario` into `query` (kSelectUsuarios) and keeps him only when `senha` matches his
// stored hash; otherwise `query` is left open and empty. Where the set-up made the database, the database checks
// and counts the password (confereSenhaNoServidor); elsewhere it is checked here and counted by TentativasSenha,
// and the password never reaches the SQL. A hash of an older, cheaper count is replaced by a new one of the same
// password.
[[nodiscard]] TentativasSenha::Resultado confereUsuarioSenha(platform::db::Query& query, int idusuario,
                                                             const QString& senha);
bool carregaUsuarioSenha(platform::db::Query& query, int idusuario, const QString& senha);
// The user's new password, kept as the login checks it: through the database's function where the set-up made the
// database (the session logged in through entraNoServidor), else written to his row.
void gravaSenhaUsuario(platform::db::Connection& conexao, int idusuario, const QString& senha);
// What is left of the wait the user's failed checks earned, where confereUsuarioSenha counts them.
[[nodiscard]] std::chrono::milliseconds esperaUsuario(platform::db::Connection& conexao, int idusuario);

// The message for a check refused while its key waits: "Aguarde N segundo(s) para tentar de novo".
[[nodiscard]] QString mensagemEspera(std::chrono::milliseconds espera);

// Release requests (`liberacao_master`, on the second connection) that a supervisor answers later.
enum class RespostaLiberacao {
    Nenhuma,      // no request for the object
    Liberada,     // answered "SIM"
    NaoLiberada,  // answered "NAO", or not answered yet
};

// The answer to the request for (tipo, chave); a request found is deleted, so the next save asks again.
[[nodiscard]] RespostaLiberacao consomeLiberacao(TDMSeparado& separado, const QString& tipo, const QString& chave);

// Appends an unanswered request, through the database's function: the program's login writes no request itself.
void solicitaLiberacao(TDMSeparado& separado, const QString& tipo, const QString& chave, const QString& msg);

// A new voucher's security code: ten digits from the system's cryptographic source.
[[nodiscard]] QString gera_codigo_seguranca();

// The `configuracao` row where older versions kept the administrator password's hash (in `permite`); it moves to
// kiv_direitos.senha_administrador (DireitosServidor.h), which the program's login cannot write.
inline constexpr const char* kChaveSenhaAdministrador = "SENHA_ADMINISTRADOR";

// True when `senha` is the administrator password whose hash the database keeps; false when none is kept.
[[nodiscard]] bool confere_senha_root(platform::db::Connection& connection, const QString& senha);

// The user's unread notifications marked as read.
void marcaNotificacoesLidas(platform::db::Connection& conn, int idUsuario);

} // namespace kiv::shell
