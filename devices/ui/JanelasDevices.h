// The devices' windows in the program's registry: the scale load-file screen.
#pragma once

#include "devices/ui/TfrmBalanca.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::devices::ui {

void registraJanelasDevices(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosBalanca()> servicos);

} // namespace kiv::devices::ui
