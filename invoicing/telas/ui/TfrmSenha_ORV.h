// "Senha especial": the password that unlocks the outgoing-invoice screen's restricted actions. Only its hash is
// kept, in the shared settings, so every workstation checks the same one.
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::invoicing::telas::ui {

class TfrmSenha_ORV : public QDialog {
    Q_OBJECT
public:
    TfrmSenha_ORV(platform::db::Connection& conn, platform::ui::DialogService& dialogs, QWidget* parent = nullptr);

    void btnOKClick();

    QLineEdit* edtSenha = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    platform::db::Connection& m_conn;
    platform::ui::DialogService& m_dialogs;
};

} // namespace kiv::invoicing::telas::ui
