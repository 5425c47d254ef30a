// The program's dialog service: alerts, errors and value prompts in the shell's own windows.
#pragma once

#include "platform/ui/QtDialogService.h"

#include <QPointer>

namespace kiv::shell::ui {

class TfrmAlerta;
class TfrmErro;
class TfrmInputValor;

class ShellDialogService : public platform::ui::QtDialogService {
public:
    // The windows are created on first use, owned by `mainWindow` (centred on it), and kept.
    explicit ShellDialogService(QWidget* mainWindow = nullptr) : m_mainWindow(mainWindow) {}
    ~ShellDialogService() override;

    void setMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }

    void alert(const QString& title, const QString& text, bool acknowledge = false) override;
    void showError(const QString& summary, const QString& details) override;
    QString inputValue(const platform::ui::ValuePrompt& prompt) override;
    bool inputPassword(const QString& title, const QString& prompt, QString& value) override;

    [[nodiscard]] TfrmAlerta& frmAlerta();
    [[nodiscard]] TfrmErro& frmErro();
    [[nodiscard]] TfrmInputValor& frmInputValor();

private:
    QPointer<QWidget> m_mainWindow;
    QPointer<TfrmAlerta> m_alerta;
    QPointer<TfrmErro> m_erro;
    QPointer<TfrmInputValor> m_inputValor;
};

} // namespace kiv::shell::ui
