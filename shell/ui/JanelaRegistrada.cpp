#include "shell/ui/JanelaRegistrada.h"

#include "platform/db/Dataset.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"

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

bool cadastraDaLista(QDialog& janela, platform::ui::DbLookupComboBox& lista, const QString& chave)
{
    (void)mostraModal(janela);
    QVariant registrada;
    if (const platform::db::Dataset* t = tabelaCadastro(janela); t && t->isActive() && !t->isEmpty())
        if (const auto* f = t->findField(chave.isEmpty() ? lista.keyField() : chave); f && !f->isNull())
            registrada = f->value();
    if (platform::db::Dataset* escolhas = lista.listSource() ? lista.listSource()->dataset() : nullptr) {
        if (escolhas->isActive())
            escolhas->refresh();
        else
            escolhas->open();
    }
    lista.reload();
    lista.setFocus();
    // A box without a data field keeps the key itself; one on a record takes it only while the record is edited.
    const platform::db::Dataset* registro = lista.dataSource() ? lista.dataSource()->dataset() : nullptr;
    if (registrada.isNull() || (!lista.dataField().isEmpty() && (!registro || !registro->isEditing())))
        return false;
    const int i = lista.findData(registrada);
    if (i < 0)
        return false;
    lista.setKeyValue(lista.itemData(i));
    return true;
}

} // namespace kiv::shell::ui
