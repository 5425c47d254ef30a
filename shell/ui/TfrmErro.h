// The error window of the global error handler: a short text for the user and the details.
#pragma once

#include "platform/ui/BaseWindow.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kiv::shell::ui {

class TfrmErro : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmErro(QWidget* parent = nullptr);

    void FormShow();
    bool FormKeyDown(QKeyEvent& event);
    void btn2Click();

    QLabel* lbl1 = nullptr;
    QPlainTextEdit* mmoErro = nullptr;
    QFrame* pnl2 = nullptr;
    QPushButton* btn2 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override { return FormKeyDown(event); }

private:
    void buildUi();
};

} // namespace kiv::shell::ui
