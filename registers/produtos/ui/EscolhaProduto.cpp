/*
 * Narrows the generic dialog handed out by the window registry to the product look-up and passes
 * the request on to it. Each routine tests the result of the narrowing first, so a wrong window
 * gives an empty answer or false.
 */
#include "registers/produtos/ui/EscolhaProduto.h"

#include "platform/ui/TypedWindow.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"

namespace kiv::registers::produtos::ui {

std::optional<ProdutoEscolhido> escolheProduto(QDialog* consulta, const QString& telaOrigem)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Produtos>(consulta);
    return w ? w->escolhe(telaOrigem) : std::nullopt;
}

bool mostraConsultaProdutos(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Produtos>(consulta);
    if (!w)
        return false;
    (void)w->showModal();
    return true;
}

std::optional<ProdutoEscolhido> produtoAtual(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Produtos>(consulta);
    return w ? w->linhaAtual() : std::nullopt;
}

} // namespace kiv::registers::produtos::ui
