/*
 * Registers factories for two sales dialogs under their class names; each factory keeps a copy of
 * `servicos` and calls it only when a window is created, so the services are fetched at opening,
 * not at registration.
 */
#include "sales/JanelasVendas.h"

#include "sales/TfrmConsulta_Cliente_Credito.h"
#include "shell/Tdmgeral.h"

namespace kiv::sales {

void registraJanelasVendas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosVendas()> servicos)
{
    registra(QStringLiteral("TfrmTela_Atendimento"),
             [servicos] { return std::make_unique<TfrmTela_Atendimento>(servicos()); });
    registra(QStringLiteral("TfrmConsulta_Cliente_Credito"),
             [servicos] { return std::make_unique<TfrmConsulta_Cliente_Credito>(servicos().dm->UniConnection1); });
}

} // namespace kiv::sales
