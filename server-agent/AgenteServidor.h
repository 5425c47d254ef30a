// The server agent's own rules: the "BACKUP" settings of its "conf.ini", when the daily backup is due, the
// start of the backup program (whose end decides whether the day counts as backed up), and the database
// maintenance, which never rebuilds tables under a workstation that is working.
#pragma once

#include "shell/AtualizacaoEstrutura.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

namespace kiv::platform::db {
class Connection;
class MySqlConnection;
}

namespace kiv::server_agent {

struct ConfigBackup {
    QString ativo, hora, ultimo, caminho, caminhoPgDump, banco = QStringLiteral("kiv");
    QString retencao = QStringLiteral("7");   // how many of the built-in backup's files are kept
};
[[nodiscard]] ConfigBackup leBackup(const QString& arquivoIni);
// "Gravar": every key as it stands, nothing validated.
void gravaBackup(const QString& arquivoIni, const ConfigBackup& c);

// The daily check: due once a day at or after "Hora" when "Ativo" is exactly "SIM". An "Hora" that is no
// time is said once (until it changes), not at every check.
class AgendaBackup {
public:
    enum class Decisao { Nada, Executar, HoraInvalida };
    [[nodiscard]] Decisao decide(const ConfigBackup& c, const QDateTime& agora);

private:
    QString m_horaAvisada;
};

// Starts the backup program, "bin/backup" beside the agent, and reports how it ended.
struct ProgramaBackup {
    // Starts `programa` and later calls `fim(true)` when it ended well, `fim(false, why)` otherwise.
    std::function<void(const QString& programa, std::function<void(bool ok, const QString& erro)> fim)> inicia;
    [[nodiscard]] static QString caminho(const QString& pastaAgente);
};
[[nodiscard]] QString mensagemBackupAusente(const QString& caminho);

// Where and as whom the built-in backup reads the database: the agent's own connection.
struct ConexaoBackup {
    QString servidor;
    int porta = 0;
    QString usuario, senha, banco, raizTls;
};
// The backup reads as its own login (shell::kPapelBackup, which may read every table and nothing more) where the
// set-up keeps its password in conf.ini (`senhaBackup`), else as the program's login (`usuario`, `senha`).
[[nodiscard]] ConexaoBackup conexaoDoBackup(const QString& servidor, int porta, const QString& banco, const QString& raizTls,
                                            const QString& usuario, const QString& senha, const QString& senhaBackup);

// The backup step that ships with the agent, where no "bin/backup" of the shop's own stands beside it: pg_dump in
// its custom format (what pg_restore reads) into the folder "CAMINHO", as "<database>-yyyyMMdd-HHmmss.dump",
// written under a name of its own until pg_dump ended well, then the newest "RETENCAO" files of the database kept
// and the older ones removed. pg_dump is "CAMINHO_PG_DUMP" (the program, or its folder) or the system's. Returns
// at once; `fim` gets how it ended.
void backupPgDump(const ConexaoBackup& conexao, const ConfigBackup& config, const QDateTime& agora,
                  std::function<void(bool ok, const QString& erro)> fim);

// "Vacuum/ Reindex" on the configured database.
struct ResultadoManutencao {
    QStringList mensagens;
};
// Where the tables are the owner role's, on a session of the database's administrator, whose login `pede` asks.
[[nodiscard]] ResultadoManutencao vacuumReindex(platform::db::Connection& conexao, const shell::PedeAdministrador& pede = {});

} // namespace kiv::server_agent

namespace kiv::server_agent {

// The agent's data module: the local connection, the two timers and whether the window is hidden in the
// notification area (the only time the jobs run).
class TDMServidor : public QObject {
    Q_OBJECT
public:
    explicit TDMServidor(QString pastaAgente, QObject* parent = nullptr);
    ~TDMServidor() override;

    [[nodiscard]] QString arquivoIni() const;
    [[nodiscard]] const QString& pasta() const { return m_pasta; }

    bool em_bandeja = false;
    platform::db::Connection& conLocal;
    // The maker's central database, opened on first use from the "CENTRAL" settings.
    platform::db::MySqlConnection& conServidor;
    // Opens it when it is not open: empty when open, else why not (this installation names none). Throws
    // when the server cannot be reached.
    [[nodiscard]] QString abreServidor();
    QTimer* tmr_1hr = nullptr;
    QTimer* tmr_10min = nullptr;
    std::function<QDateTime()> relogio = [] { return QDateTime::currentDateTime(); };

    // The hourly cycle's jobs (the exports and the release notice), each in its own guard.
    std::function<void()> exporta_ftp;
    std::function<void()> mostra_alerta_atualizacao;
    // What the daily check reads and writes: the window's "Backup" fields.
    std::function<ConfigBackup()> backupAtual;
    std::function<void(const ConfigBackup&)> gravaBackupAtual;
    // How the agent tells the user.
    std::function<void(const QString&)> avisa = [](const QString&) {};
    ProgramaBackup backup;
    // The connection the built-in backup uses.
    std::function<ConexaoBackup()> conexaoBackup;

    void processa();
    void tmr_1hrTimer();
    void tmr_10minTimer();
    // Starts the shop's backup program, or the built-in pg_dump step where there is none; `fim` gets whether it
    // ended well.
    void executa_backup(std::function<void(bool ok, const QString& erro)> fim);

private:
    QString m_pasta;
    AgendaBackup m_agenda;
    bool m_backupRodando = false;
};

} // namespace kiv::server_agent
