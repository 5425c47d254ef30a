// The management report windows, registered by class name.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::shell::ui {
// A forward declaration is enough because only pointers to it appear here.
class TfrmLoading;
}

namespace kiv::reports::ui {

// Call once per registry with a callback that stores each factory. Leaving loading empty is
// allowed; the windows then get a null loading window.
void registraJanelasRelatorios(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma,
    std::function<kiv::shell::ui::TfrmLoading*()> loading = {});

} // namespace kiv::reports::ui
