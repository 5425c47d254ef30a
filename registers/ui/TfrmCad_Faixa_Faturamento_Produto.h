// The billing-range window of a product commission table: one range, shown modally by the
// commission register with the range already being inserted or edited.
#pragma once

#include "registers/ui/TfrmCad_Auxiliar.h"

#include <array>

namespace kiv::registers::ui {

// The editors of a billing range (product or service), required in this order, the order the check
// names them by column; `inicio` and `fim` caption the range's two values.
constexpr std::array<CampoAuxiliar, 8> camposFaixa(const char* inicio, const char* fim)
{
    return {{
        {"VALOR1", inicio, Editor::Numero, 12, true, "", "", "##0.00"},
        {"VALOR2", fim, Editor::Numero, 12, true, "", "", "##0.00"},
        {"COMISSAO1", "Comissão 1", Editor::Numero, 8, true, "", "", "##0.00 %"},
        {"COMISSAO2", "Comissão 2", Editor::Numero, 8, true, "", "", "##0.00 %"},
        {"COMISSAO3", "Comissão 3", Editor::Numero, 8, true, "", "", "##0.00 %"},
        {"DESCONTO1", "Desconto 1", Editor::Numero, 8, true, "", "", "##0.00 %"},
        {"DESCONTO2", "Desconto 2", Editor::Numero, 8, true, "", "", "##0.00 %"},
        {"DESCONTO3", "Desconto 3", Editor::Numero, 8, true, "", "", "##0.00 %"},
    }};
}

// Created in the order the required check walks, a range is typed in the order it is read: both
// values, then each discount with its commission.
void ordemDigitacaoFaixa(TfrmCad_Auxiliar& janela);

class TfrmCad_Faixa_Faturamento_Produto final : public TfrmCad_Auxiliar {
    Q_OBJECT
public:
    explicit TfrmCad_Faixa_Faturamento_Produto(shell::ui::CadastroContext context, QWidget* parent = nullptr);
};

} // namespace kiv::registers::ui
