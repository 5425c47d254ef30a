/*
 * Shows alerts, errors and value prompts in three windows that are built on first use and then
 * reused. Because a window keeps what the last call put in it, the calls set its texts and options
 * again before showModal. Passwords take another path, through the platform's pedeTexto.
 */
#include "shell/ui/ShellDialogService.h"

#include "shell/ui/TfrmAlerta.h"
#include "shell/ui/TfrmErro.h"
#include "shell/ui/TfrmInputValor.h"
#include "shell/ui/TpxEdit.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>

namespace kiv::shell::ui {

// A main window that died first has already freed its children, and their pointers read null here.
// A window that still has a parent is left to that parent.
ShellDialogService::~ShellDialogService()
{
    // Windows without an owner are ours to free.
    for (QWidget* w : {static_cast<QWidget*>(m_alerta.data()), static_cast<QWidget*>(m_erro.data()),
                       static_cast<QWidget*>(m_inputValor.data())}) {
        if (w && !w->parent())
            delete w;
    }
}

TfrmAlerta& ShellDialogService::frmAlerta()
{
    // Null on first use and again after the main window took the alert with it, in which case a
    // new one is built. The parent is the main window of that moment; a later setMainWindow does
    // not move an existing window. frmErro and frmInputValor work the same way.
    if (!m_alerta)
        m_alerta = new TfrmAlerta(m_mainWindow);
    return *m_alerta;
}

TfrmErro& ShellDialogService::frmErro()
{
    if (!m_erro)
        m_erro = new TfrmErro(m_mainWindow);
    return *m_erro;
}

TfrmInputValor& ShellDialogService::frmInputValor()
{
    if (!m_inputValor)
        m_inputValor = new TfrmInputValor(m_mainWindow);
    return *m_inputValor;
}

void ShellDialogService::alert(const QString& title, const QString& text, bool acknowledge)
{
    TfrmAlerta& w = frmAlerta();
    w.setWindowTitle(title);
    w.mmo1->setPlainText(text);
    // Set on both outcomes, since the box would otherwise stay visible from an earlier alert that
    // asked for it.
    w.chk1->setVisible(acknowledge);
    w.showModal();
}

void ShellDialogService::showError(const QString& summary, const QString& details)
{
    TfrmErro& w = frmErro();
    w.lbl1->setText(summary);
    w.mmoErro->setPlainText(details);
    w.showModal();
}

QString ShellDialogService::inputValue(const platform::ui::ValuePrompt& prompt)
{
    TfrmInputValor& w = frmInputValor();
    // Translates the platform's kind of value into the edit's own type, which stays on the shared
    // edit until the next prompt changes it.
    switch (prompt.kind) {
    case platform::ui::ValueKind::Integer: w.pxedtValor->Tipo = TpxTipo::Inteiro; break;
    case platform::ui::ValueKind::Number: w.pxedtValor->Tipo = TpxTipo::Numero; break;
    case platform::ui::ValueKind::Date: w.pxedtValor->Tipo = TpxTipo::Data; break;
    case platform::ui::ValueKind::Text: w.pxedtValor->Tipo = TpxTipo::texto; break;
    }
    w.pxedtValor->Mascara = prompt.format;
    w.setWindowTitle(prompt.title);
    w.texto->setText(prompt.prompt);
    w.setEditWidth(prompt.editWidth);
    w.showModal();
    // Whatever button closed the window: Cancela has emptied the edit.
    return w.pxedtValor->text();
}

bool ShellDialogService::inputPassword(const QString& title, const QString& prompt, QString& value)
{
    QWidget* parent = owner();
    // Cleared first so that text the caller left in `value` does not reach the prompt.
    value.clear();
    return platform::ui::pedeTexto(parent ? parent : m_mainWindow.data(), title, prompt, QLineEdit::Password, value);
}

} // namespace kiv::shell::ui
