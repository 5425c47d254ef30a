// The store's windows, registered by class name, and the customer push as the customer register runs it.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kiv::store_sync::ui {

void registraJanelasLoja(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto);

// The push of the customer `id_cliente` with the settings of this workstation (the store-API list of the data
// module, the access code of its "conf.ini"); without a store-API row it first shows "Nenhuma API configurada".
[[nodiscard]] QStringList enviaClienteLoja(kiv::shell::ui::CadastroContext& contexto, int id_cliente, bool enviaSenha);

} // namespace kiv::store_sync::ui
