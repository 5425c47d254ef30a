// The payables windows, registered by class name.
#pragma once

#include "shell/uPermissoes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::finance::pagar::ui {

// `supervisor` releases the settlement's discount for a user without the right (none: no release).
void registraJanelasPagar(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma,
    kiv::shell::SolicitaLiberacao supervisor = {});

} // namespace kiv::finance::pagar::ui
