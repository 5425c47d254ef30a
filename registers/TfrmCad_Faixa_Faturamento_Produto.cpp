#include "registers/TfrmCad_Faixa_Faturamento_Produto.h"

#include "registers/CadastrosAuxiliares.h"

namespace kiv::registers {

TfrmCad_Faixa_Faturamento_Produto::TfrmCad_Faixa_Faturamento_Produto(shell::ui::CadastroContext context,
                                                                     QWidget* parent)
    : TfrmCad_Auxiliar(descritorAuxiliar("TfrmCad_Faixa_Faturamento_Produto"), std::move(context), parent)
{
    // Created in the order the required check walks; typed in the order a range is read.
    const char* ordem[] = {"VALOR1", "VALOR2", "DESCONTO1", "COMISSAO1", "DESCONTO2", "COMISSAO2", "DESCONTO3",
                           "COMISSAO3"};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(editor(QString::fromLatin1(ordem[i - 1])), editor(QString::fromLatin1(ordem[i])));
}

} // namespace kiv::registers
