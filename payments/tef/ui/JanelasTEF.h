// The TEF operator windows in the program's registry; the invoicing module's TEF event handlers
// open them from there.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::payments::tef::ui {

void registraJanelasTEF(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    platform::ui::DialogService& dialogs);

} // namespace kiv::payments::tef::ui
