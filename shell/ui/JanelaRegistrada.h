// What any area may do with a window the registry handed out, without knowing its class: show it
// modally with its result, and read the table of a register window (its data source "dsTabela").
#pragma once

#include "platform/ui/BaseWindow.h"

class QDialog;

namespace kiv::platform::db {
class Dataset;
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

} // namespace kiv::shell::ui
