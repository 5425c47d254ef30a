/*
 * Registers a factory for the scale window under "TfrmBalanca", asking for its services anew each
 * time the factory runs.
 */
#include "devices/ui/JanelasDevices.h"

namespace kiv::devices::ui {

void registraJanelasDevices(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosBalanca()> servicos)
{
    registra(QStringLiteral("TfrmBalanca"), [servicos] { return std::make_unique<TfrmBalanca>(servicos()); });
}

} // namespace kiv::devices::ui
