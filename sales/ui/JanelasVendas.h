// The windows of the sales area that the menu and other windows open by class name.
#pragma once

#include "sales/ui/TfrmTela_Atendimento.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::sales::ui {

void registraJanelasVendas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosVendas()> servicos);

} // namespace kiv::sales::ui
