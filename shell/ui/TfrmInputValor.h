// The value prompt: a label and a typed edit, Confirmar or Cancela.
#pragma once

#include "platform/ui/BaseWindow.h"

class QLabel;
class QPushButton;

namespace kiv::shell::ui {

class TpxEdit;

class TfrmInputValor : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmInputValor(QWidget* parent = nullptr);

    void FormShow();
    void btn2Click();
    void btn3Click();

    // The edit gets `width`; the window is 32 wider than an edit over 170, else 233.
    void setEditWidth(int width);

    QLabel* texto = nullptr;
    TpxEdit* pxedtValor = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn3 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void buildUi();
};

} // namespace kiv::shell::ui
