#include "shell/ui/JanelaRegistrada.h"

#include "platform/ui/DataSource.h"

#include <QApplication>
#include <QDialog>
#include <QWindow>

namespace kiv::shell::ui {

platform::ui::ModalResult mostraModal(QDialog& janela)
{
    // A program window's exec() is its showModal(); a plain dialog gives Accepted (1, Ok) or Rejected.
    return static_cast<platform::ui::ModalResult>(janela.exec());
}

void mostraAoLado(QDialog& janela)
{
    janela.show();
    QWidget* tela = QApplication::activeModalWidget();
    if (!tela || tela == &janela || !tela->windowHandle() || !janela.windowHandle())
        return;
    janela.windowHandle()->setTransientParent(tela->windowHandle());
    janela.raise();
    janela.activateWindow();
}

platform::db::Dataset* tabelaCadastro(const QDialog& janela)
{
    const auto* ds = janela.findChild<platform::ui::DataSource*>(QStringLiteral("dsTabela"), Qt::FindDirectChildrenOnly);
    return ds ? ds->dataset() : nullptr;
}

} // namespace kiv::shell::ui
