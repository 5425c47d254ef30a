// The workshop windows that the menu and other windows open by class name.
#pragma once

#include "shell/uPermissoes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::services::ui {

// Calls `registra` once per window class with its factory; each factory builds the window with the
// context of that moment. `supervisor` identifies the supervisor who releases a right on the order screen.
void registraJanelasOficina(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, shell::SolicitaLiberacao supervisor = {});

} // namespace kiv::services::ui
