// The settlement, voucher and refund-modality windows the receivables screen, the cash desk and
// the menu open by class name, and the voucher print the cash desk and the PDV call.
#pragma once

#include "finance/liquidacao/ui/ServicosLiquidacao.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::shell {
namespace ui {
class MenuJanelas;
}
class Tdmgeral;
}

namespace kiv::finance::liquidacao::ui {

using RegistraJanela = std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>;

void registraJanelasLiquidacao(const RegistraJanela& registra, std::function<ServicosLiquidacao()> servicos,
                               std::function<shell::ui::CadastroContext()> cadastro);

using RecebeCheque = std::function<GravaChequeLiquidacao(const ChequeLiquidacao& cheque, QWidget* pai)>;

// The program's services: the main connection, the logged user of `qryLogin`, the rights, the
// report preview, the registry's windows, the cash register's rows and the receivables' cheque dialog (given by the program,
// since the receivables windows are built over these).
[[nodiscard]] ServicosLiquidacao servicosDoPrograma(shell::ui::MenuJanelas& janelas, shell::Tdmgeral& dm,
                                                    platform::ui::DialogService& dialogs,
                                                    std::function<bool(const QString&, const QString&)> temPermissao,
                                                    const QString& pastaPrograma, LancamentosCaixa* caixa,
                                                    RecebeCheque recebeCheque = {});
// The registration with the program's services.
void registraJanelasLiquidacao(shell::ui::MenuJanelas& janelas, shell::Tdmgeral& dm, platform::ui::DialogService& dialogs,
                               std::function<bool(const QString&, const QString&)> temPermissao,
                               const QString& pastaPrograma, std::function<shell::ui::CadastroContext()> cadastro,
                               LancamentosCaixa* caixa, RecebeCheque recebeCheque = {});

// imprime_vale (voucher number, sequence): the voucher's print in the preview. The cash desk's and
// the PDV's `imprimeVale` take it.
[[nodiscard]] std::function<void(int numVale, int sequencia)> imprimeVale(std::function<ServicosLiquidacao()> servicos);

} // namespace kiv::finance::liquidacao::ui
