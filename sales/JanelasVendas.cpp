#include "sales/JanelasVendas.h"

namespace kiv::sales {

void registraJanelasVendas(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosVendas()> servicos)
{
    registra(QStringLiteral("TfrmTela_Atendimento"),
             [servicos] { return std::make_unique<TfrmTela_Atendimento>(servicos()); });
}

} // namespace kiv::sales
