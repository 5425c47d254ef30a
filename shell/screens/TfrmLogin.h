// The login window: branch choice, user and password or fingerprint, then the steps of a good login.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/uPermissoes.h"

#include <QDateTime>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kiv::platform::ui {
class DataSource;
class DbLookupComboBox;
class DialogService;
class Edit;
}
namespace kiv::shell {
class CIDBio;
class TDMExtra;
class Tdmgeral;
}

namespace kiv::shell::screens {

// What the login needs of the main window, which owns `login_efetuado` and wires the steps that
// belong to other parts of the program.
struct LoginContext {
    platform::ui::DialogService& dialogs;
    Tdmgeral& dmgeral;
    TDMExtra& extra;
    bool& login_efetuado;
    // The running program's login type ("TIPO_LOGIN") and its change for this run only.
    std::function<QString()> tipo_login {};
    std::function<void(const QString&)> muda_tipo_login {};
    CIDBio* leitor = nullptr;
    // The supervisor check; empty: verifica_permissao_liberacao over `supervisor`.
    std::function<bool(const QString& codigo, const QString& coluna, const QString& motivo)> verifica_permissao_liberacao {};
    // The program's supervisor dialog (TfrmLiberacao_Master::solicitante); empty: one of the login's own.
    SolicitaLiberacao supervisor {};
    // Panel 0 of the main window's status bar.
    std::function<void(const QString& texto)> mostra_usuario {};
    // The version check (it may end the program), the component set-up and the central connection.
    std::function<void()> verifica_atualizacao {};
    std::function<void()> configura_componentes {};
    std::function<void()> conectaCentral {};
    // Turns a branch's stored password back into the value; empty: the installation's secret key
    // beside "conf.ini" (a plain value is taken as it is).
    std::function<QString(const QString& guardada)> senha_filial {};
    std::function<QDateTime()> agora {};
    // The workstation's own clock, compared with the server's at login; empty: the system's.
    std::function<QDateTime()> relogio_estacao {};
};

class TfrmLogin : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmLogin(LoginContext context, QWidget* parent = nullptr);
    ~TfrmLogin() override;

    // showModal(): Ok once a user logged in, Cancel when he chose "&Sair" (the program ends).

    void atualiza();
    void cbb1Change();
    void FormShow();
    void FormActivate();
    void btnBtnEntrarClick();
    void btnBtnSairClick();

protected:
    void onShow() override;
    void onActivate() override;
    void onClose(platform::ui::CloseAction& action) override;
    bool onKeyPress(QKeyEvent& event) override;

private:
    void buildUi();
    void finaliza();
    [[nodiscard]] bool modoDigital() const;
    [[nodiscard]] bool liberaPedidos(const QString& motivo);

    LoginContext m_context;
    SolicitaLiberacao m_supervisor;
    bool m_saindo = false;
    bool m_loopPendente = false;

    platform::ui::DataSource* dsUsuarios = nullptr;
    QLabel* lblFilial = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblSenha = nullptr;
    QLabel* lblDigital = nullptr;
    QComboBox* cbb1 = nullptr;
    platform::ui::DbLookupComboBox* cbbUsuario = nullptr;
    platform::ui::Edit* edtSenha = nullptr;
    QLineEdit* edtDigital = nullptr;
    QPushButton* btnBtnEntrar = nullptr;
    QPushButton* btnBtnSair = nullptr;
};

} // namespace kiv::shell::screens
