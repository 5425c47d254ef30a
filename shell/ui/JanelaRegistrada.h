// What any area may do with a window the registry handed out, without knowing its class: show it
// modally with its result, and read the table of a register window (its data source "dsTabela").
#pragma once

#include "platform/ui/BaseWindow.h"

class QDialog;

namespace kiv::platform::db {
class Dataset;
}
namespace kiv::platform::ui {
class DbLookupComboBox;
}

namespace kiv::shell::ui {

// How the window closed: a program window's own result, a plain dialog's Ok when it was accepted.
platform::ui::ModalResult mostraModal(QDialog& janela);

// Shows the window without blocking the one it is opened from. Over a modal screen it becomes that screen's
// transient: the modal screen does not block it and the window manager keeps it in front.
void mostraAoLado(QDialog& janela);

// The table a register window (TfrmCad_Modelo and its descendants) shows, its current row being what
// the user last stood on; null for any other window.
[[nodiscard]] platform::db::Dataset* tabelaCadastro(const QDialog& janela);

// The "..." beside a look-up list: the register `janela` shown modally, then the list's choices read again from the
// server (the register may share their dataset, and leave it filtered or as it was when the list opened) and, where
// the box's record is being edited (or the box keeps its key itself), the row the user last stood on in the register
// taken (its field `chave`, the list's key field when empty). True when a row was taken.
bool cadastraDaLista(QDialog& janela, platform::ui::DbLookupComboBox& lista, const QString& chave = {});

} // namespace kiv::shell::ui
