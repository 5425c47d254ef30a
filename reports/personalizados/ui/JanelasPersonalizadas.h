// The windows of the shop's own extensions that the menu opens by class name.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::reports::personalizados::ui {

// Calls `registra` once per window class with its factory. The read-only login's password is read from
// `pastaPrograma`'s conf.ini when a report or script first needs it.
void registraJanelasPersonalizadas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, const QString& pastaPrograma);

} // namespace kiv::reports::personalizados::ui
