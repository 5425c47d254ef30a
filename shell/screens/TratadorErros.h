// The program's last word on an error no handler took: a short text for the user, the audit row,
// the error window and the maker's central error log.
#pragma once

#include "shell/CentralDb.h"

#include <QDateTime>
#include <QList>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <optional>

class QObject;

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::shell {

class TDMSeparado;
class Tdmgeral;

// One row of the classifier: the error matches when its kind says so, or when its message holds
// any of `palavras` (and, when `tambem` is given, any of those too); plain case-sensitive search.
struct RegraErro {
    const char* nome;
    std::function<bool(const std::exception&)> tipo;
    QStringList palavras;
    QStringList tambem;
    std::optional<QString> texto;   // none: the error is dropped without a word
};

// The rules in order; the first that matches wins, the last matches everything.
[[nodiscard]] const QList<RegraErro>& regrasErro();
// The short text for the user; none when the error is to be dropped.
[[nodiscard]] std::optional<QString> classificaErro(const std::exception& erro);

struct ContextoErro {
    QString janela;     // name of the active window, empty when none
    QString controle;   // name of its focused control, empty when none
};

class TratadorErros {
public:
    TratadorErros(TDMSeparado& separado, Tdmgeral& dm, platform::ui::DialogService& dialogs,
                  CentralSettings central);

    // Never raises: each of the audit row, the window and the central row runs on its own.
    void ApplicationEvents1Exception(QObject* sender, const std::exception& erro);

    // Writes the audit rows kept while the database was down; the first row written says it is back.
    void gravaPendentes();
    [[nodiscard]] int pendentes() const { return static_cast<int>(m_pendentes.size()); }

    // Where the window and control names come from (the application's active window by default).
    std::function<ContextoErro()> contexto;
    std::function<QDateTime()> agora;

private:
    struct LinhaPendente {
        ContextoErro contexto;
        QString usuario;
        QString mensagem;
        QDateTime quando;
    };
    // False when the row could not be written.
    bool gravaLogLocal(const LinhaPendente& linha, bool guardada);
    void gravaLogCentral(const ContextoErro& c, const QString& usuario, const QString& mensagem);
    [[nodiscard]] QString usuario() const;

    TDMSeparado& m_separado;
    Tdmgeral& m_dm;
    platform::ui::DialogService& m_dialogs;
    CentralSettings m_central;
    QList<LinhaPendente> m_pendentes;
    // The database was found down and that was said once: the same outage is not said again until it is back.
    bool m_bancoFora = false;
    QTimer m_retentativa;
};

// Installs the handler as the program's handler of unhandled errors.
void instalaTratadorErros(TratadorErros& tratador);

} // namespace kiv::shell
