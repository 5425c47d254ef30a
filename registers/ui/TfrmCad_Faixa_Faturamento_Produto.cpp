/*
 * Builds the product range window and sets the typing order that the service range window shares.
 */
#include "registers/ui/TfrmCad_Faixa_Faturamento_Produto.h"

#include "registers/ui/CadastrosAuxiliares.h"

namespace kiv::registers::ui {

TfrmCad_Faixa_Faturamento_Produto::TfrmCad_Faixa_Faturamento_Produto(shell::ui::CadastroContext context,
                                                                     QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Faixa_Faturamento_Produto"), std::move(context), parent)
{
    ordemDigitacaoFaixa(*this);
}

void ordemDigitacaoFaixa(TfrmCad_Auxiliar& janela)
{
    const char* ordem[] = {"VALOR1", "VALOR2", "DESCONTO1", "COMISSAO1", "DESCONTO2", "COMISSAO2", "DESCONTO3",
                           "COMISSAO3"};
    // Links neighbours pairwise, starting at 1 so that i - 1 stays valid: eight names give seven
    // links, VALOR1 to VALOR2 first and DESCONTO3 to COMISSAO3 last. Each name must match an
    // editor of the window passed in.
    for (size_t i = 1; i < std::size(ordem); ++i)
        QWidget::setTabOrder(janela.editor(QString::fromLatin1(ordem[i - 1])),
                             janela.editor(QString::fromLatin1(ordem[i])));
}

} // namespace kiv::registers::ui
