// What the tool's windows get from the program: the data module, the dialogs, the fingerprint reader and
// the registry through which a window opens another.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell {
class CIDBio;
}

namespace kiv::conf_tool {
class TDMDados;
}

namespace kiv::conf_tool::ui {

struct ContextoConf {
    TDMDados& dm;
    platform::ui::DialogService& dialogs;
    shell::CIDBio* leitor = nullptr;
    // Another window of the tool by class name, created on first use and kept; null for an unknown one.
    std::function<QDialog*(const QString& classe)> janela {};
};


} // namespace kiv::conf_tool::ui
