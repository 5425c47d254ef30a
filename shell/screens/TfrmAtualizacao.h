// The structure-update window: the log of the update and its progress, shown by the version
// check after login; the work runs when the window comes up.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/AtualizacaoEstrutura.h"

#include <QList>
#include <functional>

class QPlainTextEdit;
class QProgressBar;

namespace kiv::platform::db {
class Connection;
class MySqlConnection;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::shell {

class TfrmAtualizacao : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `proprias`: the backend ids of this program's own connections, which the open-sessions
    // count leaves out.
    TfrmAtualizacao(platform::db::Connection& local, platform::db::MySqlConnection& central,
                    platform::ui::DialogService& dialogs, std::function<QList<int>()> proprias,
                    OpcoesEstrutura opcoes = {}, QWidget* parent = nullptr);

    // The update: the open-sessions wait, then the two passes; the window closes itself when
    // everything was applied and stays open with its log otherwise.
    void FormActivate();
    // The outcome of the last showing (not ok until the update ran to its end without errors).
    [[nodiscard]] const ResultadoEstrutura& resultado() const { return m_resultado; }

    QPlainTextEdit* mmo1 = nullptr;
    QProgressBar* pb1 = nullptr;

protected:
    void onShow() override;
    void onActivate() override;

private:
    void buildUi();
    void executaPendente();

    platform::db::Connection& m_local;
    platform::db::MySqlConnection& m_central;
    platform::ui::DialogService& m_dialogs;
    std::function<QList<int>()> m_proprias;
    OpcoesEstrutura m_opcoes;
    ResultadoEstrutura m_resultado;
    bool m_pendente = false;
};

// The database administrator's login, asked in two prompts of `dialogs` (the name, "postgres" to start with, then
// its password) when the structure update needs it (sessaoDaEstrutura).
[[nodiscard]] PedeAdministrador pedeAdministrador(platform::ui::DialogService& dialogs);

// The version check's steps as the program shows them: "Existe uma atualização para o sistema" in
// a warning box with OK and Cancel, this window modally (true when it ended without errors), and
// the updater's start.
[[nodiscard]] VerificaAtualizacaoHooks ganchosVerificacao(platform::ui::DialogService& dialogs, TfrmAtualizacao& janela,
                                                           std::function<bool()> iniciaAtualizador);

} // namespace kiv::shell
