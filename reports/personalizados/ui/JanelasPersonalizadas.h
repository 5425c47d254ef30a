// The windows of the shop's own extensions that the menu opens by class name.
#pragma once

#include "reports/personalizados/ExecutorPython.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::reports::personalizados::ui {

// Calls `registra` once per window class with its factory. The read-only logins' passwords are read from
// `pastaPrograma`'s conf.ini when a report or script first needs them; `liberaAdministrador` asks the
// administrator's release for the windows that write or run scripts (empty: none is asked).
void registraJanelasPersonalizadas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> contexto, const QString& pastaPrograma,
    std::function<bool(platform::ui::DialogService& dialogs)> liberaAdministrador = {});

// The runner's surroundings from the program folder: what the sandbox must never show (the folder itself, its
// keys, conf.ini) and the time limit of conf.ini [GERAL] PYTHON_TEMPO_LIMITE (minutes; 5 when absent).
[[nodiscard]] AmbienteScript ambienteDosScripts(const QString& pastaPrograma);

} // namespace kiv::reports::personalizados::ui
