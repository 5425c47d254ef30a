// The windows of suppliers, representatives, sellers and carriers that others open by class name.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::registers::partes::ui {

// Calls `registra` once per window class ("TfrmCad_Fornecedores", ...) with its factory; each
// factory builds the window with the context of that moment.
void registraJanelasPartes(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto);

} // namespace kiv::registers::partes::ui
