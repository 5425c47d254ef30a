/*
 * Runs the order search as a modal dialog and turns the selected row into an order number, giving
 * nothing for a wrong window, a cancelled dialog or a missing selection.
 */
#include "sales/telefone/ui/EscolhaPedido.h"

#include "sales/telefone/LinhasConsulta.h"
#include "sales/telefone/ui/TfrmConsulta_Pedidos.h"
#include "platform/ui/TypedWindow.h"

namespace kiv::sales::telefone::ui {

std::optional<int> escolhePedido(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Pedidos>(consulta);
    if (!w || w->exec() != QDialog::Accepted)
        return std::nullopt;
    const auto linha = w->selecionado();
    if (!linha)
        return std::nullopt;
    return sales::inteiro(*linha, QStringLiteral("num_pedido"));
}

} // namespace kiv::sales::telefone::ui
