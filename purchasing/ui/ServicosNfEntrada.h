// What the incoming-invoice windows use of the program: the connection, the dialogs, the rights,
// the logged user, the log, the window registry and the desktop.
#pragma once

#include "purchasing/GravaNfEntrada.h"

#include <QString>
#include <functional>

class QDialog;

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::purchasing::ui {

struct ServicosNfEntrada {
    platform::db::Connection* conn = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    std::function<bool(const QString& codigo, const QString& coluna)> temPermissao;
    std::function<UsuarioNf()> usuario;
    // A log row on the second connection.
    std::function<void(const LogNf& log)> log;
    // The registry's window of that class (created on first use, kept), or null.
    std::function<QDialog*(const QString& classe)> janela;
    // Opens a file with the program the desktop associates with it.
    std::function<void(const QString& caminho)> abreArquivo;
    QString pastaTrabalho;
    // The busy overlay of the main window; none: no overlay.
    std::function<shell::ui::TfrmLoading*()> loading;
};

} // namespace kiv::purchasing::ui
