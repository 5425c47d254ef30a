// The shop's own Python scripts: one python3 process, kept between runs so names a script defines stay for the
// next one, in a sandbox (platform/sandbox) that sees the system's programs and libraries, a scratch folder of its
// own and one way to the database, the bridge, which logs in as the scripts' login whatever the script asks (never
// the program's folder, its keys or conf.ini, nor any network); its output and errors come back as text. A run has
// a time limit and an output cap, and stops on request; the processes, the memory of all of them together and the
// scratch folder are bounded. A stop ends the process and everything it started, and the next run starts a new
// one. Where no sandbox can be made, scripts do not run.
#pragma once

#include "reports/personalizados/PonteBanco.h"

#include <QHash>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QTemporaryDir;

namespace kiv::reports::personalizados {

// How the bridge reaches the database for the scripts: the server the program is on and the scripts' login, whose
// password stays with the bridge.
struct ConexaoScript {
    QString servidor;
    int porta = 0;
    QString banco;
    QString usuario;
    QString senha;
    QString raizTls;
};

struct LimitesScript {
    int segundos = 300;                  // one run
    qint64 saidaMaxima = 8 * 1024 * 1024; // bytes of output kept; past it the run stops
    qint64 memoriaMb = 1024;             // the process and everything it started, together
    int processos = 64;                  // all of them, and their threads
    qint64 pastaMb = 256;                // what the scratch folder holds
};

struct AmbienteScript {
    // Debian's interpreter, where its psycopg2 package is; not whatever "python3" a login's PATH finds first.
    QString interpretador = QStringLiteral("/usr/bin/python3");
    QString bubblewrap = QStringLiteral("/usr/bin/bwrap");
    LimitesScript limites;
    // Folders and files that stay out of sight even where they lie under a folder the sandbox sees (the program
    // folder, its key files).
    QStringList ocultos;
};

// The script as the interpreter takes it: a text that declares its coding anywhere goes as it stands, in the
// system's code page; any other gets a UTF-8 declaration on a first line of its own.
[[nodiscard]] QByteArray fonteDoScript(const QString& codigo);

// Why scripts cannot run here, as the message for the user; empty when they can.
[[nodiscard]] QString faltaParaScripts(const AmbienteScript& ambiente);

class ExecutorPython : public QObject {
    Q_OBJECT
public:
    explicit ExecutorPython(AmbienteScript ambiente = {}, QObject* parent = nullptr);
    ~ExecutorPython() override;

    struct Resultado {
        bool executou = false;         // false: the interpreter could not be started, was lost or was stopped
        bool semInterpretador = false; // it could not be started: `saida` is the message for the user
        bool parado = false;           // stopped: by request, the time limit or the output cap
        QString saida;                 // what the run printed, its error or the reason it stopped at the end
    };

    // Starts a run: prints the search path and the driver probe, then runs `codigo` as the body of the main module,
    // with the values of the parameter page in the dict `parametros` (name → text). Returns at once; the output
    // comes through `saidaParcial` and the end through `terminou`. False (and `terminou` already emitted) when it
    // could not start.
    bool inicia(const QString& codigo, const QHash<QString, QString>& parametros, const ConexaoScript& conexao);
    // The same, waiting for the end (the events of this thread go on meanwhile).
    [[nodiscard]] Resultado executa(const QString& codigo, const QHash<QString, QString>& parametros,
                                    const ConexaoScript& conexao);
    [[nodiscard]] bool executando() const { return m_emExecucao; }
    // Stops the run under way ("Parar"): the process and what it started are killed.
    void para();
    // Ends the process: the next run starts a new one, with no names left.
    void encerra();

    [[nodiscard]] const AmbienteScript& ambiente() const { return m_ambiente; }
    // The process outside its sandbox; 0 when there is none.
    [[nodiscard]] qint64 pidProcesso() const;

Q_SIGNALS:
    void saidaParcial(const QString& texto);
    void terminou(const ExecutorPython::Resultado& resultado);

private:
    bool iniciaProcesso(const ConexaoScript& conexao, QString& erro);
    void vigiaMemoria();
    void leSaida();
    void fim(Resultado r);
    void interrompe(const QString& motivo);
    // `agora`: deleted at once (from the destructor, no signal of it running).
    void mata(bool agora = false);

    AmbienteScript m_ambiente;
    std::unique_ptr<QProcess> m_processo;
    std::unique_ptr<QTemporaryDir> m_pasta;
    std::unique_ptr<PonteBanco> m_ponte;
    QTimer m_limite;
    QTimer m_vigia;
    QByteArray m_buffer;
    QByteArray m_saida;
    bool m_emExecucao = false;
};

} // namespace kiv::reports::personalizados
