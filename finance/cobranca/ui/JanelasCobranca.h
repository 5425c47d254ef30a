// The collection windows the menu and the receivables screen open by class name.
#pragma once

#include "finance/cobranca/ui/ServicosCobranca.h"
#include "shell/uPermissoes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::finance::receber {
class TDMFinanceiro;
}
namespace kiv::shell {
class DataModules;
}

namespace kiv::finance::cobranca::ui {

// The windows' services over the program's data modules: the main connection, the logged user,
// logs on the second connection, rights and supervisor releases.
[[nodiscard]] ServicosCobranca servicosCobranca(shell::DataModules& modulos, platform::ui::DialogService& dialogs,
                                                std::function<receber::TDMFinanceiro&()> financeiro,
                                                shell::ui::TemPermissao temPermissao, shell::SolicitaLiberacao supervisor,
                                                const QString& pastaTrabalho,
                                                std::function<QDialog*(const QString&)> janela);

void registraJanelasCobranca(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<shell::ui::CadastroContext()> cadastro, std::function<ServicosCobranca()> servicos,
    const platform::crypto::SecretProtector* segredos);

} // namespace kiv::finance::cobranca::ui
