// The telephone-sales and telemarketing windows that the menu and other windows open by class name.
#pragma once

#include "sales/telefone/ui/TfrmAtendimento_Tele.h"
#include "sales/telemarketing/ui/TDMTeleMarketing.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::sales::telemarketing::ui {

// The telephone sales, the order searches, the cash desk's order list and the telemarketing windows.
void registraJanelasTelefone(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<telefone::ui::ServicosTele()> tele, std::function<telemarketing::ui::ServicosTelemarketing()> telemarketing);

} // namespace kiv::sales::telemarketing::ui
