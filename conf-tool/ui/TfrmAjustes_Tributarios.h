// The tax adjustment window "Ajustes Tributários": the regime choice, the button and the memo, with no
// work of their own in this system.
#pragma once

#include "platform/ui/BaseWindow.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace kiv::conf_tool::ui {

class TfrmAjustes_Tributarios : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAjustes_Tributarios(QWidget* parent = nullptr);

    QComboBox* cbbRegime = nullptr;
    QPushButton* btnAlterar = nullptr;
    QPlainTextEdit* mmo1 = nullptr;
};

} // namespace kiv::conf_tool::ui
