#include "registers/TfrmCad_Faixa_Faturamento_Servicos.h"

#include "shell/Tdmgeral.h"

#include <QGroupBox>

namespace kiv::registers {

namespace {

// Required in this order, the order the check names them by column; the window sets the tab order.
constexpr CampoAuxiliar kFaixaServicos[] = {
    {"VALOR1", "Valor 1", Editor::Numero, 12, true, "", "", "##0.00"},
    {"VALOR2", "Valor 2", Editor::Numero, 12, true, "", "", "##0.00"},
    {"COMISSAO1", "Comissão 1", Editor::Numero, 8, true, "", "", "##0.00 %"},
    {"COMISSAO2", "Comissão 2", Editor::Numero, 8, true, "", "", "##0.00 %"},
    {"COMISSAO3", "Comissão 3", Editor::Numero, 8, true, "", "", "##0.00 %"},
    {"DESCONTO1", "Desconto 1", Editor::Numero, 8, true, "", "", "##0.00 %"},
    {"DESCONTO2", "Desconto 2", Editor::Numero, 8, true, "", "", "##0.00 %"},
    {"DESCONTO3", "Desconto 3", Editor::Numero, 8, true, "", "", "##0.00 %"},
};
constexpr ColunaAuxiliar kFaixaServicosGrade[] = {{"valor1", "Valor 1", 100}, {"valor2", "Valor 2", 100}};

// Shown by the service commission register, whose program code it runs under.
constexpr DescritorAuxiliar kDescritor {.classe = "TfrmCad_Faixa_Faturamento_Servicos",
                                        .titulo = "Manutenção de Tabela Auxiliar - Faixas de Faturamento",
                                        .codigo = "A2750",
                                        .tabela = "comissao_serv_faixas",
                                        .query = &shell::Tdmgeral::qryComissao_Serv_faixas,
                                        .gravaAoSair = "COMISSAO3",
                                        .rotuloColuna = true,
                                        .detalhe = true,
                                        .campos = kFaixaServicos,
                                        .colunas = kFaixaServicosGrade};

} // namespace

const DescritorAuxiliar& TfrmCad_Faixa_Faturamento_Servicos::descritorFaixaServicos()
{
    return kDescritor;
}

TfrmCad_Faixa_Faturamento_Servicos::TfrmCad_Faixa_Faturamento_Servicos(shell::ui::CadastroContext context,
                                                                       QWidget* parent)
    : TfrmCad_Auxiliar(kDescritor, std::move(context), parent)
{
    grpPesquisa->setVisible(false);
    const char* ordem[] = {"VALOR1", "VALOR2", "DESCONTO1", "COMISSAO1", "DESCONTO2", "COMISSAO2", "DESCONTO3",
                           "COMISSAO3"};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(editor(QString::fromLatin1(ordem[i - 1])), editor(QString::fromLatin1(ordem[i])));
}

void TfrmCad_Faixa_Faturamento_Servicos::btnCancelaClick()
{
    // Closes whatever the answer: after a No the close is refused ("Grave ou cancela a operação
    // atual") and the range stays in edit.
    TfrmCad_Modelo::btnCancelaClick();
    close();
}

} // namespace kiv::registers
