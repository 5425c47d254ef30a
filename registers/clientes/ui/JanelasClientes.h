// The windows of the customer area that other windows open by class name.
#pragma once

#include "registers/clientes/ui/TfrmCad_Clientes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::registers::clientes::ui {

// Registers each window's factory under its class name; `contexto` gives the register context at
// creation, `servicos` what the customer register needs besides it (supervisor dialog, store push).
void registraJanelasClientes(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, ServicosClientes servicos = {});

} // namespace kiv::registers::clientes::ui
