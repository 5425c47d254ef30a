// Version check against the central database and the structure update it leads to; one library
// for the main program, the server agent and the configuration tool, which differ only in options.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kiv::platform::db {
class Connection;
class MySqlConnection;
}

namespace kiv::shell {

// --- versions --------------------------------------------------------------------------------

struct VersaoLiberada {
    bool encontrada = false;
    QString versao;
    QDate data;
    QString alteracoes;   // release notes (small HTML), when the central table has them
};

// The newest release by date ("atualizacoes", greatest `data`).
[[nodiscard]] VersaoLiberada leVersaoLiberada(platform::db::MySqlConnection& central);
// The newest release of a project by its id (the server agent's notice: projeto "KIV").
[[nodiscard]] VersaoLiberada leVersaoLiberadaProjeto(platform::db::MySqlConnection& central,
                                                        const QString& projeto = QStringLiteral("KIV"));
// "Versão " + version + " liberada."
[[nodiscard]] QString textoVersaoLiberada(const VersaoLiberada& versao);

// The version whose structure was last applied here (`liberacao`.`versao`); empty when none.
[[nodiscard]] QString leVersaoInstalada(platform::db::Connection& local);
// Records it: updates the single row, or adds it when the table is empty.
void gravaVersaoInstalada(platform::db::Connection& local, const QString& versao);

// --- structure update ------------------------------------------------------------------------

struct OpcoesEstrutura {
    QString banco = QStringLiteral("KIV");   // rows of `estrutura_kiv` read; empty: every row
    bool usaPadrao = false;                   // the `padrao` column gives string defaults
    QString pastaSchema;                      // the shipped structure, applied first when set
    // Data commands of `atualizacoes_banco` (the server agent): run after the structure.
    bool comandosDados = false;
    // A row that cannot be built safely is left out and reported, and the rest goes on; a table whose key
    // cannot be made keeps its new columns (the configuration tool's update). Otherwise such a row stops
    // the update before anything runs.
    bool pulaRecusadas = false;
    // The program's everyday login, given the rights on the rows of what the update makes (PapelPrograma.h) when
    // the update runs as the owner role; empty: the owner's default rights only.
    QString papelPrograma;
};

// What the update says, and does nothing, where the database's structure is the owner role's and its session
// cannot act as it (the program's everyday login).
// Logged when the update gave a login's settings back to the set-up's (%1: the login).
inline constexpr const char* kConfiguracoesRestauradas =
    "As configurações do login %1 foram alteradas fora da instalação e voltaram às da instalação.";
inline constexpr const char* kEstruturaSoDoDono =
    "A estrutura deste banco de dados só é alterada pelo seu dono (kiv_dono), numa conexão do administrador do banco "
    "(superusuário); o login do programa não altera tabelas, colunas nem índices. Nada foi alterado.";

// The database administrator's login name and password, asked when the update needs them; false when the user
// gave up.
using PedeAdministrador = std::function<bool(QString& usuario, QString& senha)>;

// The session a structure update runs on. Where `local` may change the structure (the database is not the owner
// role's, or its session may act as it), none: the update runs on `local`. Otherwise a session of the database's
// administrator on the same server and database, whose login and password `pede` asks; `desistiu` when the user
// gave up. Throws DbError when the server refuses that login, or when it cannot act as the owner role.
struct SessaoEstrutura {
    std::unique_ptr<platform::db::Connection> administrador;
    bool desistiu = false;
};
[[nodiscard]] SessaoEstrutura sessaoDaEstrutura(platform::db::Connection& local, const PedeAdministrador& pede);

// A session open on the database, as the server lists it.
struct SessaoAberta {
    int pid = 0;
    QString aplicacao;
    QString usuario;
    QString endereco;   // client address, or "local" for a socket
    QDateTime inicio;
    [[nodiscard]] QString texto() const;   // one line for a message
};

struct ResultadoEstrutura {
    bool ok = false;
    bool cancelado = false;  // the user cancelled at the open-sessions box: nothing was done
    int erros = 0;
    QStringList aplicados;   // every statement that was committed
    QStringList conflitos;   // keys and conversions left out for rows already stored (logged too)
};

class AtualizacaoEstrutura {
public:
    AtualizacaoEstrutura(platform::db::Connection& local, platform::db::MySqlConnection& central,
                         OpcoesEstrutura opcoes = {});

    // Each line the window's log shows, and the progress bar (position, maximum).
    std::function<void(const QString& linha)> onLog;
    std::function<void(int posicao, int maximo)> onProgress;

    // Sessions of the main program ("KIV") on the database this connection is on, apart from
    // the given backend ids (the caller's own connections).
    [[nodiscard]] int outrasSessoes(const QList<int>& proprias) const;
    // The same on any connection; `todosOsProgramas` counts every program of the system ("KIV...").
    [[nodiscard]] static int outrasSessoes(platform::db::Connection& local, const QList<int>& proprias,
                                           bool todosOsProgramas = false);
    // Every client session on this database but the given ones, whatever program opened it.
    [[nodiscard]] QList<SessaoAberta> sessoesAbertas(const QList<int>& proprias) const;
    // "Existe(m) N computadores com o KIV aberto"; each main program holds `porEstacao` sessions.
    [[nodiscard]] static QString mensagemSessoes(int outras, int porEstacao = 2);
    // Counts until no other session is open; `tentarDeNovo` shows the message and answers
    // Retry (true) or Cancel (false). False when cancelled.
    [[nodiscard]] bool aguardaSessoes(const QList<int>& proprias,
                                       const std::function<bool(const QString& mensagem)>& tentarDeNovo) const;

    // Brings the local database up to the central structure. Never drops or narrows; a column
    // that is "serial" centrally is never altered. Rows with a name or type that cannot be built
    // safely stop the update before anything runs. On a database whose structure is the owner role's, the update
    // acts as it, and refuses (kEstruturaSoDoDono) on a session that cannot.
    [[nodiscard]] ResultadoEstrutura executa();

    // The update window's work when it is activated: the open-sessions wait, then the update.
    // The window closes when the result is ok, and stays open with its log otherwise.
    [[nodiscard]] ResultadoEstrutura atualiza(const QList<int>& proprias,
                                              const std::function<bool(const QString& mensagem)>& tentarDeNovo);

private:
    void log(const QString& linha) const;
    void progress(int posicao, int maximo) const;
    [[nodiscard]] int comandosDados(ResultadoEstrutura& resultado, const QStringList& tabelas);

    platform::db::Connection& m_local;
    platform::db::MySqlConnection& m_central;
    OpcoesEstrutura m_opcoes;
};

// A data command of the central table is run only when it is one insert, update or delete on one of the
// maker's reference tables of the structure, calling none of the server's file, program or session functions.
// Empty when accepted, else why not.
[[nodiscard]] QString verificaComandoDados(const QString& comando, const QStringList& tabelas);

// --- the check after login --------------------------------------------------------------------

struct VerificaAtualizacaoHooks {
    // "Existe uma atualização para o sistema": OK (true) or Cancel.
    std::function<bool(const QString& mensagem)> confirma;
    // Shows the structure-update window; true when the update succeeded.
    std::function<bool()> atualizaEstrutura;
    // Fetches, checks and starts the updater; true when it started (the program then ends).
    std::function<bool()> iniciaAtualizador;
};

enum class ResultadoVerificacao {
    SemCentral,        // no central database (not configured or unreachable)
    Atualizado,        // installed version is the newest
    Recusada,          // the user cancelled
    FalhaEstrutura,    // the update did not succeed: the version stays unrecorded
    AtualizadorFalhou, // structure done and recorded; the updater did not start
    Encerrar,          // the updater started: the program ends
};

// After login. The program version string becomes the newest version's name. Errors of the
// central database end the check quietly (`erro` keeps the reason); the login always goes on.
[[nodiscard]] ResultadoVerificacao verifica_atualizacao(platform::db::Connection& local,
                                                        platform::db::MySqlConnection& central,
                                                        const VerificaAtualizacaoHooks& hooks,
                                                        QString* versaoPrograma, QString* erro = nullptr);

} // namespace kiv::shell
