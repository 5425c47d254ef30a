// The tool's About window "Sobre".
#pragma once

#include "platform/ui/BaseWindow.h"

class QPlainTextEdit;
class QPushButton;

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmSobre : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // The context is read only during construction and no reference to it is kept, so it need not
    // outlive the window.
    explicit TfrmSobre(ContextoConf& contexto, QWidget* parent = nullptr);

    QPlainTextEdit* mmo1 = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    bool onKeyPress(QKeyEvent& event) override;
};

} // namespace kiv::conf_tool::ui
