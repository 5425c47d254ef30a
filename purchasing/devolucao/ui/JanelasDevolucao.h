// The goods-return and warranty windows the menu, the order entry, the incoming-invoice dialog and
// the outgoing-invoice window open by class name.
#pragma once

#include "purchasing/devolucao/ui/ServicosDevolucao.h"
#include "shell/uPermissoes.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kiv::shell {
class DataModules;
namespace ui {
class MenuJanelas;
class TfrmLoading;
}
}

namespace kiv::purchasing::devolucao::ui {

using RegistraJanela = std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>;

// The windows over the given services; `tela` gives the registry's warranty screen (its item dialog
// works on that screen's item list).
void registraJanelasDevolucao(const RegistraJanela& registra, std::function<ServicosDevolucao()> servicos,
                              std::function<QDialog*()> tela);

// The program's services: the main connection, the logged user, the rights, the supervisor release,
// the logs on the second connection, the preview, the voucher print, the program's mail, the
// registry's windows and the invoicing core for a return's NF-e.
void registraJanelasDevolucao(shell::ui::MenuJanelas& janelas, shell::DataModules& modules, platform::ui::DialogService& dialogs,
                              std::function<bool(const QString&, const QString&)> temPermissao, shell::SolicitaLiberacao supervisor,
                              const QString& pastaPrograma, EnviaEmail enviaEmail,
                              std::function<shell::ui::TfrmLoading*()> loading = {});

} // namespace kiv::purchasing::devolucao::ui
