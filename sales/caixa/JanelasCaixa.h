// The cash windows the menu and the cash desk open by class name.
#pragma once

#include "sales/caixa/ServicosCaixa.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::sales::caixa {

void registraJanelasCaixa(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosCaixa()> servicos);

} // namespace kiv::sales::caixa
