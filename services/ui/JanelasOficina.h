// The workshop windows that the menu and other windows open by class name.
#pragma once

#include "services/ui/DialogosOS.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::services::ui {

// Calls `registra` once per window class with its factory; each factory builds the window with the
// context of that moment. `contextoOS` adds what the service order's dialogs need (releases, the
// program folder, the logo); empty: the register context alone.
void registraJanelasOficina(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, std::function<ContextoOS()> contextoOS = {});

} // namespace kiv::services::ui
