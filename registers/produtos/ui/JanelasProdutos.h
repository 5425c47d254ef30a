// The windows of the product register that other windows open by class name.
#pragma once

#include "registers/produtos/ui/TfrmCad_Produtos.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::registers::produtos::ui {

// Registers each window's factory under its class name; `contexto` gives the register context at
// creation, `servicos` what the product register needs besides it.
void registraJanelasProdutos(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, ServicosProdutos servicos = {});

} // namespace kiv::registers::produtos::ui
