// The NFS-e windows in the program's registry: the NFS-e screen, the service-invoice report and the code registers.
#pragma once

#include "invoicing/nfse/ui/TfrmNFSe.h"
#include "invoicing/nfse/ui/TfrmRel_Nota_Servico.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kiv::invoicing::nfse::ui {

void registraJanelasNfse(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosNfse()> servicos, std::function<ServicosRelatorioNfse()> relatorio,
    std::function<shell::ui::CadastroContext()> cadastro);

} // namespace kiv::invoicing::nfse::ui
