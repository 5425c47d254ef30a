// The MDF-e windows in the program's registry: the manifest screen and the vehicle and driver registers.
#pragma once

#include "invoicing/mdfe/ui/TfrmMdfe.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kiv::invoicing::mdfe::ui {

void registraJanelasMdfe(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosMdfe()> servicos, std::function<shell::ui::CadastroContext()> cadastro);

} // namespace kiv::invoicing::mdfe::ui
