// The windows of this share of the incoming invoices, by class name: the new-invoice dialog and
// its picker, the typed item, the new product, the cost analysis and the two prints.
#pragma once

#include "purchasing/custos/ui/ServicosCustos.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell {
class DataModules;
struct ComponentesPrograma;
namespace ui {
class MenuJanelas;
class TfrmLoading;
}
}

namespace kiv::purchasing::custos::ui {

using RegistraJanela = std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>;

void registraJanelasCustos(const RegistraJanela& registra, std::function<ServicosCustos()> servicos);

// The registration with the program's services: the main and second connections, the logged
// user, the rights, the report preview, the registry, the configured NF-e component (one of its
// own when the program has none) and the local settings' folders of "conf.ini".
void registraJanelasCustos(shell::ui::MenuJanelas& janelas, shell::DataModules& modules, platform::ui::DialogService& dialogs,
                           std::function<bool(const QString&, const QString&)> temPermissao, const QString& pastaPrograma,
                           shell::ComponentesPrograma* componentes, std::function<shell::ui::TfrmLoading*()> loading = {});

} // namespace kiv::purchasing::custos::ui
