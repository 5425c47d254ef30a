// The look-up windows by class name, for the windows table of the main program.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::registers::consultas::ui {

void registraJanelasConsultas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto);

} // namespace kiv::registers::consultas::ui
