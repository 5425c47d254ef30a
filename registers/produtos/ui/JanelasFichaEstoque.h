// The stock windows other windows open by class name: the stock sheet, the product look-up, the
// similar items and merge, and the small windows they open.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::registers::produtos::ui {

struct ServicosFichaEstoque {
    std::function<shell::ui::TfrmLoading*()> loading;   // the main window's busy overlay, once it exists
    std::function<QString()> pastaFotos;                // the local photo folder (CAMINHO_FOTOS)
    std::function<QDateTime()> agora;                   // the workstation's clock; empty: the system's
};

void registraJanelasFichaEstoque(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<kiv::shell::ui::CadastroContext()> contexto, ServicosFichaEstoque servicos = {});

} // namespace kiv::registers::produtos::ui
