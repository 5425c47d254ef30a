// The modal alert box: a title, a message and, when asked, the "read and aware" box OK waits for.
#pragma once

#include "platform/ui/BaseWindow.h"

class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QPushButton;

namespace kiv::shell::ui {

class TfrmAlerta : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmAlerta(QWidget* parent = nullptr);

    void FormShow();
    bool FormKeyPress(QKeyEvent& event);
    void btn2Click();

    QPlainTextEdit* mmo1 = nullptr;
    QFrame* pnl1 = nullptr;
    QPushButton* btn2 = nullptr;
    QCheckBox* chk1 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyPress(QKeyEvent& event) override { return FormKeyPress(event); }

private:
    void buildUi();
};

} // namespace kiv::shell::ui
