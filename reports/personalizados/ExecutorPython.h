// The shop's own Python scripts: one python3 process for the whole run of the program, so names a script
// defines stay for the next one; its output and errors come back as text, and its database login is the
// read-only one.
#pragma once

#include <QHash>
#include <QString>

#include <memory>

class QProcess;

namespace kiv::reports::personalizados {

// What the process is given to reach the database (libpq's variables, set inside the process only).
struct ConexaoScript {
    QString servidor;
    int porta = 0;
    QString banco;
    QString usuario;
    QString senha;
};

// The script as the interpreter takes it: a text that declares its coding anywhere goes as it stands, in the
// system's code page; any other gets a UTF-8 declaration on a first line of its own.
[[nodiscard]] QByteArray fonteDoScript(const QString& codigo);

class ExecutorPython {
public:
    // Debian's interpreter, where its psycopg2 package is; not whatever "python3" a login's PATH finds first.
    explicit ExecutorPython(QString interpretador = QStringLiteral("/usr/bin/python3"));
    ~ExecutorPython();
    ExecutorPython(const ExecutorPython&) = delete;
    ExecutorPython& operator=(const ExecutorPython&) = delete;

    struct Resultado {
        bool executou = false;        // false: the interpreter could not be started or was lost (`saida` says why)
        bool semInterpretador = false; // it could not be started: `saida` is the message for the user
        QString saida;         // what the run printed, its error at the end
    };

    // Prints the search path and the driver probe, then runs `codigo` as the body of the main module, with
    // the values of the parameter page in the dict `parametros` (name → text). Waits for the end of the run.
    [[nodiscard]] Resultado executa(const QString& codigo, const QHash<QString, QString>& parametros,
                                    const ConexaoScript& conexao);

    // Ends the process: the next run starts a new one, with no names left.
    void encerra();

private:
    bool inicia(QString& erro);
    QString m_interpretador;
    std::unique_ptr<QProcess> m_processo;
};

} // namespace kiv::reports::personalizados
