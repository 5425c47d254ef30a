/*
 * Describes the supplier billing terms register purely as data: the edit fields, the grid columns
 * and one descriptor that ties both to the table condicaopag_fornec. The generic auxiliary
 * register gets the descriptor through the function at the end. Column names recur as plain
 * strings in both lists and in the descriptor's order, search, focus and default entries, so
 * renaming a column means changing each of them.
 */
#include "purchasing/pedidos/ui/TfrmCad_Prazo_Faturamento_fornec.h"

#include "shell/Tdmgeral.h"

namespace kiv::purchasing::pedidos::ui {

using shell::ui::CampoAuxiliar;
using shell::ui::ColunaAuxiliar;
using shell::ui::Editor;

namespace {

// The values are positional and must follow the member order of CampoAuxiliar. The choices for
// ativo stand in one string parted by a bar, and the descriptor's default "ativo=SIM" has to be
// one of them.
constexpr CampoAuxiliar kCampos[] = {
    {"codigo", "Código", Editor::Chave, 6, false, "", "", "", false, nullptr},
    {"descricao", "Descrição da Condição", Editor::Texto, 30, true, "", "", "", false, nullptr},
    {"desconto", "Desc (%)", Editor::Numero, 8, true, "", "", "##0.00", false, nullptr},
    {"ativo", "Ativo", Editor::Escolha, 3, true, "SIM|NAO", "", "", false, nullptr},
};

// The grid has an order of its own: ativo comes before desconto here and after it among the
// fields.
constexpr ColunaAuxiliar kGrade[] = {
    {"codigo", "Código", 60, true}, {"descricao", "Descrição", 240, true}, {"ativo", "Ativo", 60, true},
    {"desconto", "Desconto", 80, true}};

// a new term starts active and with no discount, so an untouched discount is stored as 0
const shell::ui::DescritorAuxiliar kDescritor{.classe = "TfrmCad_Prazo_Faturamento_fornec",
                                              .titulo = "Manutenção de Tabela Auxiliar - Prazos de Faturamento de Fornecedor",
                                              .codigo = "A1700",
                                              .tabela = "condicaopag_fornec",
                                              .query = nullptr,
                                              .condicao = "",
                                              .ordem = "codigo",
                                              .ordenacao = "",
                                              .pesquisa = shell::ui::Pesquisa::Like,
                                              .colunaPesquisa = "descricao",
                                              .escondeCodigo = true,
                                              .foco = "descricao",
                                              .padroes = "ativo=SIM;desconto=0",
                                              .gravaAoSair = "ativo",
                                              .gravaNoEnter = "",
                                              .ativoInativo = false,
                                              .escondeNovo = false,
                                              .soAltera = false,
                                              .chaves = "",
                                              .grupo = "",
                                              .rotuloColuna = false,
                                              .detalhe = false,
                                              .regra = shell::ui::Regra::Nenhuma,
                                              .campos = kCampos,
                                              .colunas = kGrade,
                                              .propria = "qrycondicaopag_fornec"};

} // namespace

// The descriptor has static storage, so a caller may keep the reference for the whole run and must
// not delete it.
const shell::ui::DescritorAuxiliar& descritorPrazoFornecedor() { return kDescritor; }

} // namespace kiv::purchasing::pedidos::ui
