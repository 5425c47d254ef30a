// The cash windows the menu and the cash desk open by class name.
#pragma once

#include "sales/caixa/ServicosCaixa.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::sales::caixa::ui {

void registraJanelasCaixa(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosCaixa()> servicos, std::function<shell::ui::CadastroContext()> cadastro);

} // namespace kiv::sales::caixa::ui
