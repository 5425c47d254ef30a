// The purchase-order windows the menu and each other open by class name.
#pragma once

#include "purchasing/pedidos/ui/ServicosPedidos.h"
#include "shell/uPermissoes.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::shell {
class DataModules;
}

namespace kiv::purchasing::pedidos {

// The windows' services over the program's data modules and registry.
[[nodiscard]] ui::ServicosPedidos servicosPedidos(
    shell::DataModules& modulos, platform::ui::DialogService& dialogs, shell::ui::TemPermissao temPermissao,
    const QString& pastaPrograma, const QString& pastaTrabalho,
    std::function<void(const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos)> enviaEmail,
    std::function<QDialog*(const QString&)> janela, std::function<shell::ui::TfrmLoading*()> loading = {},
    shell::SolicitaLiberacao supervisor = {});

void registraJanelasPedidosCompra(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ui::ServicosPedidos()> servicos, std::function<shell::ui::CadastroContext()> cadastro);

} // namespace kiv::purchasing::pedidos
