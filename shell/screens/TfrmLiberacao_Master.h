// Supervisor release: a user with the right confirms a restricted action by name and password,
// or by fingerprint.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "shell/uPermissoes.h"

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kiv::platform::db {
class Query;
}
namespace kiv::platform::ui {
class DataSource;
class DbLookupComboBox;
class DialogService;
class Edit;
}
namespace kiv::shell {
class CIDBio;
class Tdmgeral;
}

namespace kiv::shell::screens {

// What the supervisor dialog needs of its opener.
struct LiberacaoContext {
    platform::ui::DialogService& dialogs;
    Tdmgeral& dmgeral;              // qryUsuarios, the main connection
    bool& login_efetuado;           // owned by the main window
    // The running program's login type ("TIPO_LOGIN": "DIGITAL" or "SENHA") and its change,
    // which is not written to the settings file.
    std::function<QString()> tipo_login {};
    std::function<void(const QString&)> muda_tipo_login {};
    CIDBio* leitor = nullptr;       // the fingerprint reader; none: every capture fails
};

class TfrmLiberacao_Master : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmLiberacao_Master(LiberacaoContext context, QWidget* parent = nullptr);
    ~TfrmLiberacao_Master() override;

    // The title line and the reason of the next showing.
    void prepara(const PedidoLiberacao& pedido);
    // The identified supervisor's rights rows; empty unless somebody was identified.
    [[nodiscard]] platform::db::Query& resultado() const { return *m_acesso; }

    void FormShow();
    void FormActivate();
    void btnOkClick();
    void btnCancelaClick();

    // The check's dialog: one window, created on first use and kept for the later calls.
    [[nodiscard]] static SolicitaLiberacao solicitante(LiberacaoContext context, QWidget* owner = nullptr);

protected:
    void onShow() override;
    void onActivate() override;
    bool onKeyPress(QKeyEvent& event) override;

private:
    void buildUi();
    void identificado(int idusuario);
    [[nodiscard]] bool modoSenha() const;

    LiberacaoContext m_context;
    PedidoLiberacao m_pedido;
    std::unique_ptr<platform::db::Query> m_acesso;
    bool m_loopPendente = false;

    platform::ui::DataSource* dsUsuarios = nullptr;
    QLabel* lblTitulo = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblSenha = nullptr;
    QLabel* lblDigital = nullptr;
    platform::ui::DbLookupComboBox* cbbUsuario = nullptr;
    platform::ui::Edit* edtSenha = nullptr;
    QPlainTextEdit* mmoMotivo = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancela = nullptr;
};

} // namespace kiv::shell::screens
