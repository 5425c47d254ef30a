/*
 * Describes the auxiliary registers as data and builds their windows. For each register, a table
 * of entry fields and a table of grid columns go into one entry of kDescritores, which adds the
 * database table, the query, the defaults and the points of focus and saving. criaCadastroAuxiliar
 * takes a class name, looks first for a window type of its own and otherwise passes the matching
 * descriptor to the general TfrmCad_Auxiliar. Fields are referred to by name in plain strings,
 * which the compiler does not check, so renaming one means searching the descriptors too.
 */
#include "registers/ui/CadastrosAuxiliares.h"

#include "platform/ui/TypedWindow.h"
#include "registers/ui/TfrmCad_Cartao_Credito.h"
#include "registers/ui/TfrmCad_Comissao_Produto.h"
#include "registers/ui/TfrmCad_Faixa_Faturamento_Produto.h"
#include "registers/ui/TfrmCad_Icms_Externo.h"
#include "registers/ui/TfrmCad_Icms_Interno.h"
#include "registers/ui/TfrmCad_Marca.h"
#include "registers/ui/TfrmCad_Modalidade_Pagamento.h"
#include "registers/ui/TfrmCad_Prazo_Faturamento.h"
#include "shell/Tdmgeral.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace kiv::registers::ui {

namespace {

using shell::Tdmgeral;
// Options are separated by a bar. The spelling matters beyond the list: the defaults say
// "ativo=SIM" and ativosPorDescricao filters on 'SIM', so a changed word here would no longer
// match them or the rows already stored.
constexpr const char* kSimNao = "SIM|NAO";
// Display pattern for money and percentages: groups of thousands, at least one digit before the
// decimals and two after, so zero appears as 0.00 and not as a blank.
constexpr const char* kValor = "###,##0.00";

// The code is an ordinary text field that the user types, not a Chave, which is why the descriptor
// adds the rule CodigoUnicoMovimento. The sizes of the choices fit their longest option: 3 for SIM
// or NAO, 7 for SIMPLES. An option longer than its size needs the size raised as well.
constexpr CampoAuxiliar kMovEstoque[] = {
    {"codigo", "Código", Editor::Texto, 4, true},
    {"descricao", "Descrição", Editor::Texto, 50, true},
    {"tipodoc", "Tipo Documento", Editor::Texto, 2, true},
    {"informaqtd", "Inf Qtd", Editor::Escolha, 3, true, kSimNao},
    {"informapreco", "Inf Pr Unitário", Editor::Escolha, 3, true, kSimNao},
    {"estoque", "Ctrl Estoque", Editor::Escolha, 3, true, kSimNao},
    {"tributaicm", "Trib ICMS", Editor::Escolha, 3, true, kSimNao},
    {"tributaipi", "Trib IPI", Editor::Escolha, 3, true, kSimNao},
    {"trib_piscofins", "Trib. PIS Cofins", Editor::Escolha, 3, true, kSimNao},
    {"trib_icms_subs_trib", "Trib. ICMS SubTri", Editor::Escolha, 7, true, "SIMPLES|NORMAL|NAO"},
    {"informaforn", "Inf Fornecedor", Editor::Escolha, 3, true, kSimNao},
    {"alteracustom", "Altera CT Médio", Editor::Escolha, 3, true, kSimNao},
    {"implantacao", "Implantação", Editor::Escolha, 3, true, kSimNao},
    {"informacusto", "Inf CT Médio", Editor::Escolha, 3, true, kSimNao},
};
// Holds the same fields as kMovEstoque in another order. The two tables are tied by field name
// alone, so a column can be moved here without touching the form, but a renamed field has to
// change in both.
constexpr ColunaAuxiliar kMovEstoqueGrade[] = {
    {"codigo", "CODIGO", 70},        {"descricao", "Descrição", 260},     {"tipodoc", "Tipo.Doc", 70},
    {"tributaicm", "Tributa.Icm", 80}, {"tributaipi", "Tributa.Ipi", 80}, {"estoque", "Estoque", 70},
    {"informaqtd", "Informa.Qtd", 85}, {"informapreco", "Informa.Preço", 95},
    {"informacusto", "Informa.Custo", 95}, {"informaforn", "Informa.Forn", 90},
    {"alteracustom", "Altera.Custo", 90}, {"implantacao", "Implatação", 85},
    {"trib_icms_subs_trib", "Trib.Icms.Subs.Trib", 130}, {"trib_piscofins", "Trib.Piscofins", 100},
};

// The descriptor puts the focus on descricao and saves on leaving retorna, the first and the last
// field the user fills in. A field added after retorna would come after the point of saving unless
// gravaAoSair moves with it.
constexpr CampoAuxiliar kMotivoDevolucao[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 20, true},
    {"retorna", "Retorna P/ Estoque", Editor::Escolha, 3, true, kSimNao},
};
// Registers whose descriptor sets escondeCodigo also pass false for their code column, as here.
// Some, such as kFiliaisGrade and kMarcaGrade, pass false without that setting, so the two are
// separate choices.
constexpr ColunaAuxiliar kMotivoDevolucaoGrade[] = {
    {"codigo", "Código", 70, false}, {"descricao", "Descrição", 300}, {"retorna", "Retorna", 80}};

// Goes through ativosPorDescricao, which names "descricao" and "ativo" in its settings, so both
// fields must stay in this table. The descriptor adds a default of its own, soma_credito=SIM.
constexpr CampoAuxiliar kTiposTitulo[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Tipo de Título", Editor::Texto, 25, true},
    {"soma_credito", "Soma para limite de crédito", Editor::Escolha, 3, true, kSimNao},
    {"gera_boleto", "Gera Boleto", Editor::Escolha, 3, true, kSimNao},
    {"ativo", "Ativo", Editor::Escolha, 3, false, kSimNao},
};
// There is no ativo column: the list starts out filtered to ativo = 'SIM', where it would read the
// same on each row. gera_boleto is seen only in the form.
constexpr ColunaAuxiliar kTiposTituloGrade[] = {
    {"codigo", "Código", 70, false}, {"descricao", "Descrição", 300}, {"soma_credito", "Soma Crédito", 100}};

// The empty strings before "00" hold the places of the options and the edit mask, since these
// tables are filled by position. The pattern "00" shows at least two digits, so 7 days reads 07.
// As with the other registers made by ativosPorDescricao, descricao and ativo have to stay.
constexpr CampoAuxiliar kLocalizacao[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Localização", Editor::Texto, 15, true},
    {"dias", "N dias para vencimento", Editor::Numero, 4, true, "", "", "00"},
    {"ativo", "Ativo", Editor::Escolha, 3, false, kSimNao},
};
constexpr ColunaAuxiliar kLocalizacaoGrade[] = {
    {"codigo", "Código", 70, false}, {"descricao", "Descrição", 300}, {"dias", "Dias", 70}};

// The smallest of the registers made by ativosPorDescricao: just the key and the two fields which
// that function needs. Its query, qryOperacoes_Cob, also feeds a lookup in kModalidade.
constexpr CampoAuxiliar kOperacao[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 15, true},
    {"ativo", "Ativo", Editor::Escolha, 3, false, kSimNao},
};
constexpr ColunaAuxiliar kOperacaoGrade[] = {{"codigo", "Código", 70, false}, {"descricao", "Descrição", 300}};

// There is no code field, because the two values together are the key named in chaves as
// "multa;juros". Renaming or dropping either one means changing chaves as well, or the row cannot
// be found when it is written back.
constexpr CampoAuxiliar kDespesas[] = {
    {"multa", "Multa %", Editor::Numero, 10, true, "", "", kValor},
    {"juros", "Juros diário %", Editor::Numero, 10, true, "", "", kValor},
};
constexpr ColunaAuxiliar kDespesasGrade[] = {{"multa", "Multa", 120}, {"juros", "Juros", 120}};

// The mask has five digit places, the same as the field size of 5, so the dot in 99.999 is not
// counted in the size. The final true on the three desp_proc fields puts them under the title that
// the descriptor gives in grupo; only the tables whose descriptor has a grupo use this flag. A
// line break inside a label splits the caption in two.
constexpr CampoAuxiliar kPlanoConta[] = {
    {"codigo", "Código Conta", Editor::Texto, 5, true, "", "99.999;0;_"},
    {"descricao", "Nome da Conta", Editor::Texto, 30, true},
    {"desp_proc_mov_caixa", "Processa\nMov. Caixa", Editor::Escolha, 3, true, kSimNao, "", "", true},
    {"desp_proc_extra_caixa", "Processa\nExtra Caixa", Editor::Escolha, 3, true, kSimNao, "", "", true},
    {"desp_proc_contas_pagar", "Processa\nCont a Pagar", Editor::Escolha, 3, true, kSimNao, "", "", true},
    {"tipo_despesa", "Tipo Despesa", Editor::Escolha, 8, true, "FIXA|VARIAVEL"},
};
// All the fields of the form appear here, in the same order. The three flags get long one-line
// titles in place of the two-line captions of the form, hence the wider columns.
constexpr ColunaAuxiliar kPlanoContaGrade[] = {
    {"codigo", "Código", 80},
    {"descricao", "Descrição", 260},
    {"desp_proc_mov_caixa", "Desp.Proc.Mov.Caixa", 140},
    {"desp_proc_extra_caixa", "Desp.Proc.Extra.Caixa", 150},
    {"desp_proc_contas_pagar", "Desp.Proc.Contas.Pagar", 160},
    {"tipo_despesa", "Tipo.Despesa", 100},
};

// The value uses kValor, so it is shown with two decimals. Leaving it is also what saves the
// record, as named by gravaAoSair in the descriptor.
constexpr CampoAuxiliar kFrete[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 15, true},
    {"valor", "Valor", Editor::Numero, 12, true, "", "", kValor},
};
constexpr ColunaAuxiliar kFreteGrade[] = {
    {"codigo", "Código", 70, false}, {"descricao", "DESCRIÇÃO", 300}, {"valor", "VALOR", 120}};

// A new segment starts with permite_desc=NAO from the descriptor, so a discount has to be allowed
// on purpose. The same field triggers the save on leaving, so it is named in two places of the
// descriptor besides this table.
constexpr CampoAuxiliar kSegmento[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 20, true},
    {"permite_desc", "Permite deconto", Editor::Escolha, 3, true, kSimNao},
};
constexpr ColunaAuxiliar kSegmentoGrade[] = {
    {"codigo", "Código", 70, false}, {"descricao", "Descrição", 300}, {"permite_desc", "Perm.Desc", 90}};

// Three text lines of up to 40 characters and no field for the code, which exists only as a grid
// column. The descriptor sets soAltera, so this register is meant for changing what is there and
// not for adding rows. None of the lines carries the true that most text fields of the other
// registers have.
constexpr CampoAuxiliar kMsgFechamento[] = {
    {"descricao1", "Linha 1", Editor::Texto, 40},
    {"descricao2", "Linha 2", Editor::Texto, 40},
    {"descricao3", "Linha 3", Editor::Texto, 40},
};
// The code column has no counterpart among the entry fields. A column needs only to be in the
// query, not in the form.
constexpr ColunaAuxiliar kMsgFechamentoGrade[] = {{"codigo", "Código", 70, false},
                                                  {"descricao1", "Descrição1", 300},
                                                  {"descricao2", "Descrição2", 300},
                                                  {"descricao3", "Descrição3", 300}};

// The key is id_grupos_servicos and not codigo, and it uses the Desabilitado editor where most
// registers use Chave. New rows start with ativo=SIM from the descriptor, and ativo is also the
// field where Enter saves.
constexpr CampoAuxiliar kGruposServicos[] = {
    {"id_grupos_servicos", "Código", Editor::Desabilitado, 6},
    {"descricao", "Descrição", Editor::Texto, 15},
    {"ativo", "Ativo", Editor::Escolha, 3, false, kSimNao},
};
constexpr ColunaAuxiliar kGruposServicosGrade[] = {
    {"id_grupos_servicos", "Código", 70, false}, {"descricao", "Descrição", 300}, {"ativo", "Ativo", 70}};

// The key id_tipo_historico is left out of the form and appears only in the grid. The options are
// written out here instead of using kSimNao, so a change to that constant does not reach this
// register.
constexpr CampoAuxiliar kTipoHistorico[] = {
    {"tipo", "Tipo", Editor::Texto, 40},
    {"ativo", "Ativo", Editor::Escolha, 3, false, "SIM|NÃO"},
    {"dias_avanco", "Dias avanço", Editor::Numero, 4},
};
// The titles are the bare column names, and the key is an ordinary column here, without the false
// that hides or marks it in other tables.
constexpr ColunaAuxiliar kTipoHistoricoGrade[] = {
    {"id_tipo_historico", "id_tipo_historico", 120}, {"tipo", "tipo", 300}, {"ativo", "ativo", 70},
    {"dias_avanco", "dias_avanco", 100}};

// The code of a branch is a plain number field, not a Chave. The descriptor searches by filial and
// also saves on leaving it.
constexpr CampoAuxiliar kFiliais[] = {
    {"id_filial", "Código", Editor::Numero, 6},
    {"filial", "Filial", Editor::Texto, 40},
};
constexpr ColunaAuxiliar kFiliaisGrade[] = {{"id_filial", "Código", 70, false}, {"filial", "Filial", 400}};

// This register opens in a window type of its own, listed in kProprias, yet its fields are still
// described here and reach it through the descriptor of the same class name. The descriptor starts
// new rows with ativo=SIM and saves on Enter in that field.
constexpr CampoAuxiliar kMarca[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"marca", "Marca", Editor::Texto, 15, true},
    {"ativo", "Ativo", Editor::Escolha, 3, false, kSimNao},
};
constexpr ColunaAuxiliar kMarcaGrade[] = {{"codigo", "Código", 70, false}, {"marca", "Marca", 300}, {"ativo", "Ativo", 100}};

// The abbreviation takes at most two characters, and leaving it saves the record. The query is the
// register's own and not one of Tdmgeral, so the descriptor names it in propria.
constexpr CampoAuxiliar kUnidade[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 25, true},
    {"abreviatura", "Abreviatura", Editor::Texto, 2, true},
};
// Unlike most of the grids here, the code column does not pass false, and the descriptor does not
// set escondeCodigo either.
constexpr ColunaAuxiliar kUnidadeGrade[] = {
    {"codigo", "Código", 70}, {"descricao", "Descrição", 300}, {"abreviatura", "Abreviatura", 100}};

// Field names are mostly in upper case here and in lower case in the grid table. The descriptor
// follows the spelling of this table, as in foco "DESCRICAO" and the default "Minimo=0", so keep
// the two alike. The three lookups point at the same Tdmgeral queries that the registers of
// collection operations, title types and title locations use, so a change to one of those queries
// is felt in both places. They are pointers to members, which lets the table be constant before
// any data module exists.
constexpr CampoAuxiliar kModalidade[] = {
    {"CODIGO", "Código", Editor::Chave, 6},
    {"DESCRICAO", "Descrição", Editor::Texto, 20, true},
    {"OPERACAO", "Operação", Editor::Escolha, 3, true, "+|-|="},
    {"CAIXA", "Gera Mov. de Caixa", Editor::Escolha, 3, true, kSimNao},
    {"CHEQUE", "Abre Cad.\nCheque", Editor::Escolha, 3, true, kSimNao},
    {"ESTOQUE", "Baixa\nEstoque", Editor::Escolha, 3, true, kSimNao},
    {"TITULOS", "Gera\nTítulos", Editor::Escolha, 3, true, kSimNao},
    {"PAGACOMISSAO", "Paga\nComissão", Editor::Escolha, 3, true, kSimNao},
    {"EMITE_REC_VINCULADO", "Emite Recibo Vinclado", Editor::Escolha, 3, true, kSimNao},
    {"PERMITE_DESC", "Permite\nDesc", Editor::Escolha, 3, true, kSimNao},
    {"CONTROLA_RECEBIVEIS", "Controla Recebíveis", Editor::Escolha, 3, true, kSimNao},
    {"DESC_NORMAL", "Desconto Normal", Editor::Numero, 8, true, "", "", "##0.00"},
    {"DESC_ESPECIAL", "Desconto Especial", Editor::Numero, 8, true, "", "", "##0.00"},
    {"Minimo", "Valor Mínimo", Editor::Numero, 10, true, "", "", "##0.00"},
    {"tipo_modalidade", "Tipo de modalidade", Editor::Escolha, 10, true, "NORMAL|VALE|CREDITO|PIX"},
    {"tef", "TEF", Editor::Escolha, 10, true, "NAO|PERGUNTA|AUTOMATICO"},
    {"nfe_balcao", "Permite NFe no balcão", Editor::Escolha, 3, true, kSimNao},
    {"id_operacao_cobranca", "Operação de Cobrança", Editor::Lookup, 20, false, "", "", "", false,
     &Tdmgeral::qryOperacoes_Cob},
    {"id_tipo_titulo", "Tipo de Título", Editor::Lookup, 20, false, "", "", "", false, &Tdmgeral::qryTipos_Titulo},
    {"id_localizacao_titulo", "Localização de Título", Editor::Lookup, 20, false, "", "", "", false,
     &Tdmgeral::qryLocalizacao_Titulos},
    {"ativo", "Ativo", Editor::Escolha, 3, true, kSimNao},
};
// cod_ant is shown but cannot be edited, as it has no entry in kModalidade. The three lookup
// columns carry the stored ids and pass false, like the code column. tef, nfe_balcao and ativo are
// seen only in the form.
constexpr ColunaAuxiliar kModalidadeGrade[] = {
    {"codigo", "Código", 60, false}, {"descricao", "Descrição", 180}, {"operacao", "Operação", 70},
    {"cheque", "Cheque", 60}, {"caixa", "Caixa", 60}, {"estoque", "Estoque", 60}, {"titulos", "Títulos", 60},
    {"pagacomissao", "Paga Com.", 75}, {"emite_rec_vinculado", "Emite.Rec.Vinculado", 130},
    {"permite_desc", "Permite.Desc", 90}, {"controla_recebiveis", "Controla.Recebíveis ", 130},
    {"desc_normal", "Desc.Normal", 90}, {"desc_especial", "Desc.Especial", 95},
    {"id_operacao_cobranca", "id_operacao_cobranca", 60, false}, {"id_tipo_titulo", "id_tipo_titulo", 60, false},
    {"id_localizacao_titulo", "id_localizacao_titulo", 60, false}, {"cod_ant", "Cód.Ant", 70},
    {"tipo_modalidade", "Tipo.Modalidade", 110}, {"minimo", "Vlr Mínimo", 90},
};

// Twelve pairs of acceptance and rate, one for each number of instalments. The count is repeated
// in kCartaoGrade, in the defaults, which start each pair as NAO and 0, and in gravaAoSair, which
// names TAXA12 as the field that saves. A thirteenth pair would need all of these changed
// together.
constexpr CampoAuxiliar kCartao[] = {
    {"ID_CARTAO_CREDITO", "Codigo", Editor::Chave, 6},
    {"CARTAO", "Cartão", Editor::Texto, 20, true},
    {"ID_CLIENTE", "Código Cliente", Editor::Numero, 8, true},
    {"parcela_minima", "Parcela Mínima", Editor::Numero, 10, true, "", "", "##0.00"},
    {"ACEITA_PARC1", "Aceita Parcela 1", Editor::Escolha, 3, true, kSimNao},
    {"TAXA1", "Taxa 1", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC2", "Aceita Parcela 2", Editor::Escolha, 3, true, kSimNao},
    {"TAXA2", "Taxa 2", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC3", "Aceita Parcela 3", Editor::Escolha, 3, true, kSimNao},
    {"TAXA3", "Taxa 3", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC4", "Aceita Parcela 4", Editor::Escolha, 3, true, kSimNao},
    {"TAXA4", "Taxa 4", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC5", "Aceita Parcela 5", Editor::Escolha, 3, true, kSimNao},
    {"TAXA5", "Taxa 5", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC6", "Aceita Parcela 6", Editor::Escolha, 3, true, kSimNao},
    {"TAXA6", "Taxa 6", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC7", "Aceita Parcela 7", Editor::Escolha, 3, true, kSimNao},
    {"TAXA7", "Taxa 7", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC8", "Aceita Parcela 8", Editor::Escolha, 3, true, kSimNao},
    {"TAXA8", "Taxa 8", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC9", "Aceita Parcela 9", Editor::Escolha, 3, true, kSimNao},
    {"TAXA9", "Taxa 9", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC10", "Aceita Parcela 10", Editor::Escolha, 3, true, kSimNao},
    {"TAXA10", "Taxa 10", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC11", "Aceita Parcela 11", Editor::Escolha, 3, true, kSimNao},
    {"TAXA11", "Taxa 11", Editor::Numero, 6, false, "", "", "#0.00"},
    {"ACEITA_PARC12", "Aceita Parcela 12", Editor::Escolha, 3, true, kSimNao},
    {"TAXA12", "Taxa 12", Editor::Numero, 6, false, "", "", "#0.00"},
};
// The twelve acceptance columns come first and the twelve rates after them, whereas the form
// alternates the two. The customer id passes false just as the key does.
constexpr ColunaAuxiliar kCartaoGrade[] = {
    {"id_cartao_credito", "Codigo", 60, false}, {"id_cliente", "id_cliente", 60, false}, {"cartao", "Cartão", 180},
    {"aceita_parc1", "Aceita.Parc1", 90}, {"aceita_parc2", "Aceita.Parc2", 90}, {"aceita_parc3", "Aceita.Parc3", 90}, {"aceita_parc4", "Aceita.Parc4", 90}, {"aceita_parc5", "Aceita.Parc5", 90}, {"aceita_parc6", "Aceita.Parc6", 90}, {"aceita_parc7", "Aceita.Parc7", 90}, {"aceita_parc8", "Aceita.Parc8", 90}, {"aceita_parc9", "Aceita.Parc9", 90}, {"aceita_parc10", "Aceita.Parc10", 90}, {"aceita_parc11", "Aceita.Parc11", 90}, {"aceita_parc12", "Aceita.Parc12", 90},
    {"taxa1", "Taxa1", 70}, {"taxa2", "Taxa2", 70}, {"taxa3", "Taxa3", 70}, {"taxa4", "Taxa4", 70}, {"taxa5", "Taxa5", 70}, {"taxa6", "Taxa6", 70}, {"taxa7", "Taxa7", 70}, {"taxa8", "Taxa8", 70}, {"taxa9", "Taxa9", 70}, {"taxa10", "Taxa10", 70}, {"taxa11", "Taxa11", 70}, {"taxa12", "Taxa12", 70},
    {"parcela_minima", "Parc.Min", 90},
};

// The first instalment has its own percentage and number of days, and the remaining ones share a
// second pair. Size 11 for cobranca is the length of its longest option, BOLETO_TELA. Leaving
// ativo, the last field, saves the record.
constexpr CampoAuxiliar kCondicao[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 30, true},
    {"parcelas", "Num. Parcelas", Editor::Numero, 4, true},
    {"percprimparc", "Percent. 1ª Parcela", Editor::Numero, 8, true, "", "", "##0.00"},
    {"diasprimparc", "Dias 1ª Parcela", Editor::Numero, 4, true},
    {"percdemaisparc", "Percent. Demais Parcelas", Editor::Numero, 8, true, "", "", "##0.00"},
    {"diasdemaisparc", "Dias Demais Parcelas", Editor::Numero, 4, true},
    {"desconto", "Desconto da Condição", Editor::Numero, 8, true, "", "", "##0.00"},
    {"acrescimo", "Acresc. Condição", Editor::Numero, 8, true, "", "", "##0.00"},
    {"cobranca", "Gera Cobrança", Editor::Escolha, 11, true, "SIM|NAO|BOLETO|BOLETO_TELA"},
    {"perm_desconto", "Permite Desconto", Editor::Escolha, 3, true, kSimNao},
    {"ativo", "Ativo", Editor::Escolha, 3, true, kSimNao},
};
constexpr ColunaAuxiliar kCondicaoGrade[] = {
    {"codigo", "Código", 60, false}, {"descricao", "Descrição", 220}, {"parcelas", "Parcelas", 70},
    {"percprimparc", "Perc.Prim.Parc", 100}, {"diasprimparc", "Dias.Prim.Parc", 100},
    {"percdemaisparc", "Perc.Demais.Parc", 115}, {"diasdemaisparc", "Dias.Demais.Parc", 115},
    {"desconto", "Desconto", 80}, {"acrescimo", "Acréscimo", 80}, {"cobranca", "Cobrança", 100},
    {"perm_desconto", "Perm.Desc", 80}, {"ativo", "Ativo", 60},
};

// data_cadastro uses the Chave editor although it is not the key, so it is handled like the code
// and not like a date to type in. The bands of the same register are a separate descriptor marked
// detalhe, with fields from kFaixa.
constexpr CampoAuxiliar kComissao[] = {
    {"id_comissao_prod", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 30, true},
    {"data_cadastro", "Data Cadastro", Editor::Chave, 10},
    {"desconto", "Desc Máximo", Editor::Numero, 8, true, "", "", "##0.00"},
    {"comissao_compartilhada", "Comis. Compart. do Vendedor", Editor::Numero, 8, true, "", "", "##0.00"},
};
// All the fields of the form are listed; the key passes false, in step with escondeCodigo in the
// descriptor.
constexpr ColunaAuxiliar kComissaoGrade[] = {
    {"id_comissao_prod", "Código", 60, false}, {"descricao", "Descrição", 260}, {"data_cadastro", "Dt.Cadastro", 100},
    {"desconto", "Desconto", 90}, {"comissao_compartilhada", "Comissão.Compart.", 130},
};

// The fields come from camposFaixa, which receives only the two captions here. The descriptor
// still names VALOR1 for the focus and COMISSAO3 for the save, so those names have to match what
// that function produces. It must stay usable in constant expressions for this line to compile.
constexpr auto kFaixa = camposFaixa("Valor Inicial", "Valor Final");
// Only the limits of the band are columns; the commission fields of the band are reached through
// the form.
constexpr ColunaAuxiliar kFaixaGrade[] = {{"valor1", "De:", 100}, {"valor2", "Até:", 100}};

// The fields from p_red_base onward end with true and so belong to the group that the descriptor
// titles "Sit. Trib. Especial". The two percentages there keep four decimals, while the rate
// itself keeps two. Leaving mensagem_diferido, the last of them, saves the record.
constexpr CampoAuxiliar kIcmsInterno[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 20, true},
    {"aliquota", "Aliquota", Editor::Numero, 8, true, "", "", "##0.00 %"},
    {"p_red_base", "% Red Base", Editor::Numero, 10, true, "", "", "##0.0000", true},
    {"p_diferido", "% Diferido", Editor::Numero, 10, true, "", "", "##0.0000", true},
    {"cst_diferido", "CST", Editor::Texto, 3, true, "", "", "", true},
    {"uf_diferido", "UF", Editor::Texto, 2, true, "", "", "", true},
    {"aplica_sn", "Aplica SN", Editor::Escolha, 3, false, kSimNao, "", "", true},
    {"mensagem_diferido", "Mensagem", Editor::Texto, 100, true, "", "", "", true},
};
// Shows the special-situation fields next to the basic ones without any grouping, since the group
// title belongs to the form alone.
constexpr ColunaAuxiliar kIcmsInternoGrade[] = {
    {"codigo", "Código", 60, false}, {"descricao", "Descrição", 220}, {"aliquota", "Aliquota", 80},
    {"p_red_base", "% Red Base", 90}, {"p_diferido", "% Diferido", 90}, {"cst_diferido", "CST", 50},
    {"uf_diferido", "UF", 40}, {"aplica_sn", "Aplica SN", 80}, {"mensagem_diferido", "Mensagem", 300},
};

// Four reductions: incoming and outgoing, each inside and outside the state. They are not marked
// with true as the description is, so they differ from the percentages of kIcmsInterno. Their
// captions are split in two lines to stay narrow in the form.
constexpr CampoAuxiliar kReducao[] = {
    {"codigo", "Código", Editor::Chave, 6},
    {"descricao", "Descrição", Editor::Texto, 20, true},
    {"rd_ent_no_estado", "Entradas\nNo Estado", Editor::Numero, 8, false, "", "", "#0.00"},
    {"rd_ent_fr_estado", "Entradas\nFora do Estado", Editor::Numero, 8, false, "", "", "#0.00"},
    {"rd_sai_no_estado", "Saídas\nNo Estado", Editor::Numero, 8, false, "", "", "#0.00"},
    {"rd_sai_fr_estado", "Saídas\nFora do Estado", Editor::Numero, 8, false, "", "", "#0.00"},
    {"mensagem", "Mensagem na NF", Editor::Texto, 60},
};
constexpr ColunaAuxiliar kReducaoGrade[] = {
    {"codigo", "Código", 60, false}, {"descricao", "Descrição", 220}, {"rd_ent_no_estado", "Ent.No Estado", 100},
    {"rd_ent_fr_estado", "Ent.Fora Estado", 110}, {"rd_sai_no_estado", "Saí.No Estado", 100},
    {"rd_sai_fr_estado", "Saí.Fora Estado", 110}, {"mensagem", "Mensagem", 300},
};

// The code is typed as text, so leading zeros such as those of 060 are kept. The two conversion
// fields have the same size of 4 as the code, so any code of this register fits in them, and their
// final true puts them under the group title "Código Conversão Entrada".
constexpr CampoAuxiliar kCst[] = {
    {"codigo", "Código da Situação", Editor::Texto, 4, true},
    {"descricao", "Descrição", Editor::Texto, 90, true},
    {"simples", "Simples", Editor::Escolha, 3, false, kSimNao},
    {"icms", "Tributa ICMS", Editor::Escolha, 3, false, kSimNao},
    {"conversao_normal", "Reg. Normal", Editor::Texto, 4, true, "", "", "", true},
    {"conversao_simples", "Simples", Editor::Texto, 4, true, "", "", "", true},
    {"st", "Tributa ST", Editor::Escolha, 3, false, kSimNao},
};
// st comes before the two conversion columns here and after them in the form.
constexpr ColunaAuxiliar kCstGrade[] = {
    {"codigo", "Código", 70}, {"descricao", "Descrição", 380}, {"simples", "Simples", 70},
    {"icms", "Trib. ICMS", 80}, {"st", "Trib. ST", 70}, {"conversao_normal", "Conv. Normal", 100},
    {"conversao_simples", "Conv. Simples", 100},
};

// The class code itself is the first field and is typed as text, which keeps leading zeros such as
// those of 000001. The four rates and reductions share one pattern with two decimals. Enter in
// gmonoreten, the last field, saves the record, so a new flag placed after it needs gravaNoEnter
// changed too.
constexpr CampoAuxiliar kCclasstrib[] = {
    {"cclasstrib", "Cclasstrib", Editor::Texto, 8, true},
    {"descricao", "Descrição", Editor::Texto, 250},
    {"ibs", "IBS", Editor::Numero, 8, false, "", "", "#,##0.00"},
    {"cbs", "CBS", Editor::Numero, 8, false, "", "", "#,##0.00"},
    {"predibs", "Perc Red IBS", Editor::Numero, 8, false, "", "", "#,##0.00"},
    {"predcbs", "Perc Red CBS", Editor::Numero, 8, false, "", "", "#,##0.00"},
    {"pis", "IS", Editor::Numero, 8},
    {"gtribregular", "gtribregular", Editor::Escolha, 3, false, kSimNao},
    {"gcredpresoper", "gcredpresoper", Editor::Escolha, 3, false, kSimNao},
    {"gmonopadrao", "gmonopadrao", Editor::Escolha, 3, false, kSimNao},
    {"gmonoret", "gmonoret", Editor::Escolha, 3, false, kSimNao},
    {"gmonodif", "gmonodif", Editor::Escolha, 3, false, kSimNao},
    {"gestornocred", "gestornocred", Editor::Escolha, 3, false, kSimNao},
    {"gmonoreten", "gmonoreten", Editor::Escolha, 3, false, kSimNao},
};
// Only the code, the description and the four percentages are columns; the flags are left to the
// form to keep the grid readable.
constexpr ColunaAuxiliar kCclasstribGrade[] = {
    {"cclasstrib", "Cclasstrib", 90}, {"descricao", "Descrição", 380}, {"ibs", "IBS", 70}, {"cbs", "CBS", 70},
    {"predibs", "Perc Red IBS", 100}, {"predcbs", "Perc Red CBS", 100},
};

// obs is a Memo and gives no size, so that value takes its default. It is missing from the grid.
constexpr CampoAuxiliar kAnp[] = {
    {"codigo", "Código", Editor::Texto, 9, true},
    {"descricao", "Descrição", Editor::Texto, 40, true},
    {"obs", "OBS", Editor::Memo},
};
// id_anp is shown in the grid but is not a field of the form, where the typed codigo identifies
// the product instead.
constexpr ColunaAuxiliar kAnpGrade[] = {{"id_anp", "ID", 60}, {"codigo", "Código", 100}, {"descricao", "Descrição", 320}};

// The 26 states and the Federal District, 27 codes in alphabetical order. There is no entry for a
// foreign origin or destination.
constexpr const char* kUfs = "AC|AL|AM|AP|BA|CE|DF|ES|GO|MA|MG|MS|MT|PA|PB|PE|PI|PR|RJ|RN|RO|RR|RS|SC|SE|SP|TO";

// A row is a pair of states, which the descriptor also uses to sort: first by uforigem, then by
// ufdestino. Both lists come from kUfs, so the two sides offer the same choices. There is no code
// field.
constexpr CampoAuxiliar kIcmsExterno[] = {
    {"uforigem", "UF de Origem", Editor::Escolha, 3, true, kUfs},
    {"ufdestino", "UF de Destino", Editor::Escolha, 3, true, kUfs},
    {"substtributario", "Substituido Tributário no destino", Editor::Escolha, 3, true, kSimNao},
    {"incentivo", "UF de Destino Aceita Incentivo", Editor::Escolha, 3, true, kSimNao},
    {"aliquota_interna", "Aliquota Interna no destino", Editor::Numero, 8, true, "", "", "##0.00%"},
};
// The five fields of the form in the same order; no column is marked with false, as there is no
// code to keep back.
constexpr ColunaAuxiliar kIcmsExternoGrade[] = {
    {"uforigem", "UF Origem", 90}, {"ufdestino", "UF Destino", 90}, {"substtributario", "Subst.Trib.", 90},
    {"incentivo", "Incentivo", 80}, {"aliquota_interna", "Aliq.Interna", 100},
};

// The detail of the external ICMS by origin: its descriptor sets detalhe and repeats the codigo
// A1900 of that register. The states have the same names as in kIcmsExterno but are plain text of
// two letters here, not choices from kUfs.
constexpr CampoAuxiliar kIcmsOrigem[] = {
    {"aliquota", "Alíquota", Editor::Numero, 8},
    {"origem", "Origem", Editor::Texto, 1},
    {"uforigem", "UF Origem", Editor::Texto, 2},
    {"ufdestino", "UF Destino", Editor::Texto, 2},
};
// The states are left out of the columns, although the form table has them.
constexpr ColunaAuxiliar kIcmsOrigemGrade[] = {{"origem", "Origem", 80}, {"aliquota", "Alíquota", 90}};

// A register of rows kept active or inactive, listed by description: inactive ones hidden until asked for,
// leaving "ativo" saves.
constexpr DescritorAuxiliar ativosPorDescricao(DescritorAuxiliar d)
{
    // Depends on the exact value SIM that kSimNao offers. The argument is a copy, so the caller
    // keeps what it passed, but anything it had set in the members assigned here is replaced.
    d.condicao = "ativo = 'SIM'";
    d.ordenacao = "descricao";
    d.escondeCodigo = true;
    d.foco = "descricao";
    // Works only while the field table of the register has an "ativo" field. The three tables
    // passed through this function all end with it.
    d.gravaAoSair = "ativo";
    d.ativoInativo = true;
    return d;
}

// One entry for each register, found by classe. Either query points at a dataset of Tdmgeral or it
// is null and propria names a dataset of the register's own; each entry has exactly one of the
// two. codigo is not unique: the two detalhe entries share A2700 and A1900 with their main
// registers. Designated initialisers must follow the order in which the members are declared, and
// members left out keep their defaults. The strings in foco, padroes, gravaAoSair and gravaNoEnter
// use the spelling of the field table.
const DescritorAuxiliar kDescritores[] = {
    {.classe = "TfrmCad_Mov_Estoque",
     .titulo = "Manutenção de Tabela Auxiliar - Movimento de Estoque",
     .codigo = "A1000",
     .tabela = "movimentoestoque",
     .query = &Tdmgeral::qryMov_Estoque,
     .ordem = "codigo",
     .ordenacao = "codigo",
     .colunaPesquisa = "codigo",
     .foco = "codigo",
     .gravaAoSair = "informacusto",
     .regra = Regra::CodigoUnicoMovimento,
     .campos = kMovEstoque,
     .colunas = kMovEstoqueGrade},
    {.classe = "TfrmCad_Motivo_Devolucao",
     .titulo = "Manutenção de Tabela Auxiliar - Motivo de Devolucão",
     .codigo = "A1100",
     .tabela = "motivodevolucao",
     .query = nullptr,
     .ordenacao = "descricao",
     .escondeCodigo = true,
     .foco = "descricao",
     .gravaAoSair = "retorna",
     .campos = kMotivoDevolucao,
     .colunas = kMotivoDevolucaoGrade,
     .propria = "qryMotivo_Devolucao"},
    ativosPorDescricao({.classe = "TfrmCad_Tipos_Titulo",
                        .titulo = "Manutenção de Tabela Auxiliar - Tipos de Títulos",
                        .codigo = "A1200",
                        .tabela = "tipostitulo",
                        .query = &Tdmgeral::qryTipos_Titulo,
                        .padroes = "soma_credito=SIM",
                        .campos = kTiposTitulo,
                        .colunas = kTiposTituloGrade}),
    ativosPorDescricao({.classe = "TfrmCad_Localizacao_Titulos",
                        .titulo = "Manutenção de Tabela Auxiliar - Localização de Títulos",
                        .codigo = "A1300",
                        .tabela = "localizatitulo",
                        .query = &Tdmgeral::qryLocalizacao_Titulos,
                        .campos = kLocalizacao,
                        .colunas = kLocalizacaoGrade}),
    ativosPorDescricao({.classe = "TfrmCad_Operacao_Cobranca",
                        .titulo = "Manutenção de Tabela Auxiliar - Operação de Cobrança",
                        .codigo = "A1400",
                        .tabela = "operacaocobranca",
                        .query = &Tdmgeral::qryOperacoes_Cob,
                        .campos = kOperacao,
                        .colunas = kOperacaoGrade}),
    {.classe = "TfrmCad_Despesas_Financeiras",
     .titulo = "Manutenção de Tabela Auxiliar - Despesas Financeiras",
     .codigo = "A1500",
     .tabela = "despesafinanc",
     .query = nullptr,
     .colunaPesquisa = "multa",
     .foco = "multa",
     .gravaAoSair = "juros",
     .escondeNovo = true,
     // A single row without a key of its own: written back by its two values.
     .chaves = "multa;juros",
     .campos = kDespesas,
     .colunas = kDespesasGrade,
     .propria = "qryDespesas_Financeiras"},
    {.classe = "TfrmCad_Plano_Conta_Despesa",
     .titulo = "Manutenção de Tabela Auxiliar - Plano de Contas/C.Custo",
     .codigo = "A1600",
     .tabela = "planocontadespesa",
     .query = &Tdmgeral::qryPlano_Contas_Despesas,
     .ordem = "codigo",
     .ordenacao = "codigo",
     .pesquisa = Pesquisa::Servidor,
     .foco = "codigo",
     .gravaAoSair = "desp_proc_contas_pagar",
     .grupo = "Parâmetros para apuração de resultados",
     .regra = Regra::CodigoUnicoConta,
     .campos = kPlanoConta,
     .colunas = kPlanoContaGrade},
    {.classe = "TfrmCad_Frete",
     .titulo = "Manutenção de Tabela Auxiliar - Frete",
     .codigo = "A1850",
     .tabela = "frete",
     .query = &Tdmgeral::qryFrete,
     .ordenacao = "descricao",
     .escondeCodigo = true,
     .foco = "descricao",
     .gravaAoSair = "valor",
     .campos = kFrete,
     .colunas = kFreteGrade},
    {.classe = "TfrmCad_Segmento_Mercado",
     .titulo = "Manutenção de Tabela Auxiliar - Segmento de Mercado",
     .codigo = "A2600",
     .tabela = "segmercado",
     .query = &Tdmgeral::qrySegmento_Mercado,
     .ordenacao = "descricao",
     .escondeCodigo = true,
     .foco = "descricao",
     .padroes = "permite_desc=NAO",
     .gravaAoSair = "permite_desc",
     .campos = kSegmento,
     .colunas = kSegmentoGrade},
    {.classe = "TfrmCad_Msg_Fechamento_Venda",
     .titulo = "Manutenção de Tabela Auxiliar - Mensagem de Fechamento de Venda",
     .codigo = "A2300",
     .tabela = "msgfechaorc",
     .query = nullptr,
     .pesquisa = Pesquisa::Todos,
     .foco = "descricao1",
     .gravaAoSair = "descricao3",
     .soAltera = true,
     .campos = kMsgFechamento,
     .colunas = kMsgFechamentoGrade,
     .propria = "qryMsg_Fechamento_Venda"},
    {.classe = "TfrmCad_grupos_servicos",
     .titulo = "Grupos de servicos",
     .codigo = "A0500",
     .tabela = "grupos_servicos",
     .query = &Tdmgeral::qryGrupos_servicos,
     .ordem = "descricao",
     .ordenacao = "descricao",
     .pesquisa = Pesquisa::Servidor,
     .escondeCodigo = true,
     .foco = "descricao",
     .padroes = "ativo=SIM",
     .gravaNoEnter = "ativo",
     .regra = Regra::GrupoServicos,
     .campos = kGruposServicos,
     .colunas = kGruposServicosGrade},
    {.classe = "TfrmCad_Tipo_Historico",
     .titulo = "Cadastro Tipo Histórico",
     .codigo = "A3600",
     .tabela = "tipo_historico",
     .query = nullptr,
     // Searched by its own description rather than by whatever another register left behind.
     .colunaPesquisa = "tipo",
     .foco = "tipo",
     .gravaNoEnter = "ativo",
     .campos = kTipoHistorico,
     .colunas = kTipoHistoricoGrade,
     .propria = "qryTipo_Historico"},
    {.classe = "TfrmCad_Filiais",
     .titulo = "Manutenção de Tabela Auxiliar - Filiais",
     .codigo = "A2650",
     .tabela = "filiais",
     .query = &Tdmgeral::qryFiliais,
     .colunaPesquisa = "filial",
     .gravaAoSair = "filial",
     .campos = kFiliais,
     .colunas = kFiliaisGrade},
    {.classe = "TfrmCad_Marca",
     .titulo = "Manutenção de Tabela Auxiliar - Marcas",
     .codigo = "A1170",
     .tabela = "marca",
     .query = &Tdmgeral::qryMarca,
     .ordem = "marca",
     .colunaPesquisa = "marca",
     .foco = "marca",
     .padroes = "ativo=SIM",
     .gravaNoEnter = "ativo",
     .campos = kMarca,
     .colunas = kMarcaGrade},
    {.classe = "TfrmCad_Unidade_Produtos",
     .titulo = "Manutenção de Tabela Auxiliar - Unidade de Produtos",
     .codigo = "A1150",
     .tabela = "unidadeprod",
     .query = nullptr,
     .ordem = "descricao",
     .foco = "descricao",
     .gravaAoSair = "abreviatura",
     .campos = kUnidade,
     .colunas = kUnidadeGrade,
     .propria = "qryUnidade_Produtos"},
    {.classe = "TfrmCad_Modalidade_Pagamento",
     .titulo = "Manutenção de Tabela Auxiliar - Modalidades de Pagamento",
     .codigo = "A1800",
     .tabela = "modalidadepag",
     .query = &Tdmgeral::qryModalidade_Pagamento,
     .ordem = "descricao",
     .escondeCodigo = true,
     .foco = "DESCRICAO",
     .padroes = "DESC_NORMAL=0;DESC_ESPECIAL=0;ativo=SIM;Minimo=0;tef=PERGUNTA;nfe_balcao=SIM",
     .gravaAoSair = "ativo",
     .rotuloColuna = true,
     .campos = kModalidade,
     .colunas = kModalidadeGrade},
    {.classe = "TfrmCad_Cartao_Credito",
     .titulo = "Manutenção de Tabela Auxiliar - Cartão de Credito",
     .codigo = "A3100",
     .tabela = "cartao_credito",
     .query = nullptr,
     .ordenacao = "cartao",
     .colunaPesquisa = "cartao",
     .escondeCodigo = true,
     .foco = "CARTAO",
     .padroes = "ACEITA_PARC1=NAO;TAXA1=0;ACEITA_PARC2=NAO;TAXA2=0;ACEITA_PARC3=NAO;TAXA3=0;ACEITA_PARC4=NAO;TAXA4=0;ACEITA_PARC5=NAO;TAXA5=0;ACEITA_PARC6=NAO;TAXA6=0;ACEITA_PARC7=NAO;TAXA7=0;ACEITA_PARC8=NAO;TAXA8=0;ACEITA_PARC9=NAO;TAXA9=0;ACEITA_PARC10=NAO;TAXA10=0;ACEITA_PARC11=NAO;TAXA11=0;ACEITA_PARC12=NAO;TAXA12=0",
     .gravaAoSair = "TAXA12",
     .rotuloColuna = true,
     .campos = kCartao,
     .colunas = kCartaoGrade,
     .propria = "qryCartao_Credito"},
    {.classe = "TfrmCad_Prazo_Faturamento",
     .titulo = "Manutenção de Tabela Auxiliar - Prazos de Faturamento de Cliente",
     .codigo = "A1700",
     .tabela = "condicaopag",
     .query = &Tdmgeral::qryPrazo_Faturamento,
     .ordem = "descricao",
     .escondeCodigo = true,
     .foco = "descricao",
     .padroes = "ativo=SIM",
     .gravaAoSair = "ativo",
     .campos = kCondicao,
     .colunas = kCondicaoGrade},
    {.classe = "TfrmCad_Comissao_Produto",
     .titulo = "Manutenção de Tabela Auxiliar - Comissão e Desconto de Produtos",
     .codigo = "A2700",
     .tabela = "comissao_prod",
     .query = nullptr,
     .ordenacao = "descricao",
     .escondeCodigo = true,
     .foco = "descricao",
     .gravaAoSair = "desconto",
     .campos = kComissao,
     .colunas = kComissaoGrade,
     .propria = "qryComissao_prod"},
    {.classe = "TfrmCad_Faixa_Faturamento_Produto",
     .titulo = "Manutenção de Tabela Auxiliar - Faixas de Faturamento de Produto",
     .codigo = "A2700",
     .tabela = "comissao_prod_faixas",
     .query = nullptr,
     .foco = "VALOR1",
     .gravaAoSair = "COMISSAO3",
     .rotuloColuna = true,
     .detalhe = true,
     .campos = kFaixa,
     .colunas = kFaixaGrade,
     .propria = "qryComissao_Prod_Faixas"},
    {.classe = "TfrmCad_Icms_Interno",
     .titulo = "Manutenção de Tabela Auxiliar - ICMS Interno",
     .codigo = "A2100",
     .tabela = "icminterno",
     .query = nullptr,
     .ordem = "descricao",
     .escondeCodigo = true,
     .foco = "descricao",
     .gravaAoSair = "mensagem_diferido",
     .grupo = "Sit. Trib. Especial",
     .campos = kIcmsInterno,
     .colunas = kIcmsInternoGrade,
     .propria = "qryIcms_Interno"},
    {.classe = "TfrmCad_Icms_Externo",
     .titulo = "Manutenção de Tabela Auxiliar - ICMS Externo",
     .codigo = "A1900",
     .tabela = "icmexterno",
     .query = nullptr,
     .ordem = "uforigem, ufdestino",
     .colunaPesquisa = "uforigem",
     .foco = "uforigem",
     .campos = kIcmsExterno,
     .colunas = kIcmsExternoGrade,
     .propria = "qryIcms_Externo"},
    {.classe = "TfrmCad_Icms_Externo_Origem",
     .titulo = "ICMS por Origem",
     .codigo = "A1900",
     .tabela = "icmexterno_origem",
     .query = nullptr,
     .colunaPesquisa = "origem",
     .detalhe = true,
     .campos = kIcmsOrigem,
     .colunas = kIcmsOrigemGrade,
     .propria = "qryIcms_Externo_Origem"},
    {.classe = "TfrmCad_Reducao_Base_Calculo",
     .titulo = "Manutenção de Tabela Auxiliar - Redução da Base de Cálculo",
     .codigo = "A2250",
     .tabela = "reducao",
     .query = nullptr,
     .ordem = "descricao",
     .escondeCodigo = true,
     .foco = "descricao",
     .gravaAoSair = "mensagem",
     .campos = kReducao,
     .colunas = kReducaoGrade,
     .propria = "qryReducao_Base_Calculo"},
    {.classe = "TfrmCad_Cod_Situacao_Tributaria",
     .titulo = "Manutenção de Tabela Auxiliar - Código de Situação Tributária",
     .codigo = "A2200",
     .tabela = "codsituacaotrib",
     .query = nullptr,
     .ordem = "simples, codigo",
     .foco = "codigo",
     .gravaAoSair = "st",
     .grupo = "Código Conversão Entrada",
     .campos = kCst,
     .colunas = kCstGrade,
     .propria = "qryCodigo_Situacao_Tributaria"},
    {.classe = "TfrmCclasstrib",
     .titulo = "Cadastro de Cclasstrib",
     .codigo = "A4100",
     .tabela = "cclasstribs",
     .query = nullptr,
     // Searched by its own description rather than by whatever another register left behind.
     .foco = "cclasstrib",
     .gravaNoEnter = "gmonoreten",
     .campos = kCclasstrib,
     .colunas = kCclasstribGrade,
     .propria = "qryCclasstribs"},
    {.classe = "TfrmCad_Anp",
     .titulo = "Cadastro ANP",
     .codigo = "A0900",
     .tabela = "anp",
     .query = nullptr,
     .ordem = "descricao",
     .campos = kAnp,
     .colunas = kAnpGrade,
     .propria = "qryAnp"},
};

// Gives the different window types one function signature, so their addresses can sit in a single
// table. Janela must derive from TfrmCad_Auxiliar, or the returned pointer does not convert.
// Unlike the general window, it receives no descriptor here.
template <typename Janela>
std::unique_ptr<TfrmCad_Auxiliar> propria(shell::ui::CadastroContext context, QWidget* parent)
{
    return platform::ui::makeWindow<Janela>(std::move(context), parent);
}

} // namespace

// Builds the window for a class name and hands its ownership to the caller. The name is compared
// with strcmp, so it must not be null, and case counts. A name found neither among the special
// windows nor among the descriptors ends in the logic_error of descritorAuxiliar, so a null result
// is not used to report it.
std::unique_ptr<TfrmCad_Auxiliar> criaCadastroAuxiliar(const char* classe, shell::ui::CadastroContext context,
                                                       QWidget* parent)
{
    using Cria = std::unique_ptr<TfrmCad_Auxiliar> (*)(shell::ui::CadastroContext, QWidget*);
    // The registers with a window of their own; every other is the descriptor's.
    struct Propria {
        // Must be spelled exactly as the name callers pass; a misspelt entry would not fail but
        // would silently give the general window.
        const char* classe;
        Cria cria;
    };
    // Only registers that need behaviour beyond their descriptor belong here. Adding a window type
    // takes its header and a line in this table, and its descriptor stays in kDescritores.
    static constexpr Propria kProprias[] = {
        {"TfrmCad_Marca", &propria<TfrmCad_Marca>},
        {"TfrmCad_Modalidade_Pagamento", &propria<TfrmCad_Modalidade_Pagamento>},
        {"TfrmCad_Icms_Externo", &propria<TfrmCad_Icms_Externo>},
        {"TfrmCad_Icms_Interno", &propria<TfrmCad_Icms_Interno>},
        {"TfrmCad_Comissao_Produto", &propria<TfrmCad_Comissao_Produto>},
        {"TfrmCad_Prazo_Faturamento", &propria<TfrmCad_Prazo_Faturamento>},
        {"TfrmCad_Cartao_Credito", &propria<TfrmCad_Cartao_Credito>},
    };
    // Searched before the descriptors, because these registers have descriptors as well and would
    // otherwise open in the general window. For example, TfrmCad_Marca returns from here, while
    // TfrmCad_Frete matches nothing and goes on. The context is moved only on the path that
    // returns.
    for (const Propria& p : kProprias)
        if (std::strcmp(classe, p.classe) == 0)
            return p.cria(std::move(context), parent);
    // The descriptor passed here is an element of a static array, so it outlives any window that
    // keeps a reference to it.
    return platform::ui::makeWindow<TfrmCad_Auxiliar>(descritorAuxiliar(classe), std::move(context), parent);
}

// Lets callers go through all the registers, in table order, without copying them. The view stays
// valid for the whole run, because the array behind it has static storage.
std::span<const DescritorAuxiliar> descritoresAuxiliares()
{
    return kDescritores;
}

// Looks the register up by class name, one entry after another, which is enough for a table this
// short. The reference points into the static table, so callers may keep it. If two entries had
// the same name, the first would win.
const DescritorAuxiliar& descritorAuxiliar(const char* classe)
{
    for (const DescritorAuxiliar& d : kDescritores) {
        if (std::strcmp(d.classe, classe) == 0)
            return d;
    }
    // An unknown name is a programming error and not something the user can cause by typing, so it
    // throws with the name in the message instead of returning an empty descriptor.
    throw std::logic_error(std::string("no register descriptor for ") + classe);
}

} // namespace kiv::registers::ui
