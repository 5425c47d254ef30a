// Main window of Kiv.
#pragma once

#include <QMainWindow>

class QLabel;

namespace kiv::shell {

class TfrmPrincipal : public QMainWindow {
public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);

    // Panel 0 of the status bar: the logged-in user.
    void setUsuario(const QString& text);

private:
    void buildUi();
    QLabel* m_panelUsuario = nullptr;
    QLabel* m_panelVersao = nullptr;
};

} // namespace kiv::shell
