#include "registers/ui/TfrmCad_Faixa_Faturamento_Servicos.h"

#include "registers/ui/TfrmCad_Faixa_Faturamento_Produto.h"
#include "shell/Tdmgeral.h"

#include <QGroupBox>

namespace kiv::registers::ui {

namespace {

constexpr auto kFaixaServicos = camposFaixa("Valor 1", "Valor 2");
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
    ordemDigitacaoFaixa(*this);
}

void TfrmCad_Faixa_Faturamento_Servicos::btnCancelaClick()
{
    // Closes whatever the answer: after a No the close is refused ("Grave ou cancele a operação
    // atual") and the range stays in edit.
    TfrmCad_Modelo::btnCancelaClick();
    close();
}

} // namespace kiv::registers::ui
