// The receivables windows in the program's window registry, over the program's data modules,
// dialogs, rights and finance module.
#pragma once

#include "shell/uPermissoes.h"

#include <QString>
#include <functional>

namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell {
class DataModules;
class MenuJanelas;
namespace ui {
class TfrmLoading;
}
}
namespace kiv::finance::receber {
class TDMFinanceiro;
}

namespace kiv::finance::receber::ui {

struct ProgramaReceber {
    shell::MenuJanelas& janelas;
    shell::DataModules& modules;
    platform::ui::DialogService& dialogs;
    std::function<bool(const QString& codigo, const QString& coluna)> temPermissao;
    shell::SolicitaLiberacao supervisor;
    std::function<shell::ui::TfrmLoading*()> loading;
    // The program's one finance module.
    std::function<TDMFinanceiro*()> financeiro;
};

// "TfrmContas_Receber", "TfrmContas_Receber_Novo", "TfrmContas_Receber_Editar", "TfrmCaixa_Cheque",
// "TfrmCalendario". `p`'s references must outlive the registry.
void registraJanelasReceber(const ProgramaReceber& p);

} // namespace kiv::finance::receber::ui
