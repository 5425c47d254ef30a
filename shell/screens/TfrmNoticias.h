// The maker's news messages.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPlainTextEdit;

namespace kiv::platform::db {
class MySqlConnection;
}

namespace kiv::shell {

// The window keeps no copy of the messages apart from the text in mmo1.
class TfrmNoticias : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmNoticias(platform::db::MySqlConnection& central, QWidget* parent = nullptr);

    void FormShow();

    QPlainTextEdit* mmo1 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    // Held by reference and used on each show, so the connection must outlive the window.
    platform::db::MySqlConnection& m_central;
};

} // namespace kiv::shell
