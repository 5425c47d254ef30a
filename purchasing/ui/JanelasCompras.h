// The incoming-invoice windows the menu opens by class name.
#pragma once

#include "purchasing/ui/ServicosNfEntrada.h"

#include "shell/ui/TfrmLoading.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::shell {
class DataModules;
namespace ui {
class MenuJanelas;
}
}

namespace kiv::purchasing::ui {

using RegistraJanela = std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>;

void registraJanelasCompras(const RegistraJanela& registra, std::function<ServicosNfEntrada()> servicos);

// The registration with the program's services: the main connection, the logged user, the log of
// the second connection, the rights and the registry.
void registraJanelasCompras(shell::ui::MenuJanelas& janelas, shell::DataModules& modules,
                            platform::ui::DialogService& dialogs,
                            std::function<bool(const QString&, const QString&)> temPermissao,
                            const QString& pastaTrabalho, std::function<shell::ui::TfrmLoading*()> loading = {});

} // namespace kiv::purchasing::ui
