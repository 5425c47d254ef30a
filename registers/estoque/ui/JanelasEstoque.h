// The windows of the stock maintenance and stock report area, registered by class name.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::registers::estoque::ui {

// `segredos` opens the branch passwords of the price transfer (none: the transfer cannot connect).
void registraJanelasEstoque(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, QString pastaPrograma,
    std::function<kiv::shell::ui::TfrmLoading*()> loading = {},
    const kiv::platform::crypto::SecretProtector* segredos = nullptr);

} // namespace kiv::registers::estoque::ui
