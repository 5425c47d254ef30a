// The invoicing screens in the program's registry.
#pragma once

#include "invoicing/telas/ui/TfrmNF_Saida.h"
#include "invoicing/telas/ui/TfrmNF_Saida_Consulta.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace kiv::invoicing::telas::ui {

struct ServicosTelas {
    platform::db::Connection* conn = nullptr;
    TfrmNF_Saida_Consulta::Servicos consulta;
    // The outgoing-invoice screen; its data module is the program's invoicing module.
    ServicosNfSaida nfSaida;
};

void registraJanelasTelas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosTelas()> servicos);

} // namespace kiv::invoicing::telas::ui
