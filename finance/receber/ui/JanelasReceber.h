// The receivables windows in the program's window registry, over the program's data modules,
// dialogs, rights and finance module.
#pragma once

#include "finance/liquidacao/Liquidacao.h"
#include "shell/uPermissoes.h"

#include <QString>
#include <functional>

class QWidget;

namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell {
class DataModules;
namespace ui {
class MenuJanelas;
class TfrmLoading;
}
}
namespace kiv::finance::receber {
class TDMFinanceiro;
}

namespace kiv::finance::receber::ui {

struct ProgramaReceber {
    shell::ui::MenuJanelas& janelas;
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

// The settlement's cheque step: the registry's "TfrmCaixa_Cheque" shown with the settlement's values
// before its transaction; it hands back the write of the cheque title, run inside that transaction
// (empty when the dialog was left without a cheque).
[[nodiscard]] std::function<liquidacao::GravaChequeLiquidacao(const liquidacao::ChequeLiquidacao& cheque, QWidget* pai)>
recebeChequeLiquidacao(shell::ui::MenuJanelas& janelas);

} // namespace kiv::finance::receber::ui
