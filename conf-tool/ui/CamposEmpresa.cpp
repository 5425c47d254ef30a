/*
 * Holds a constant table describing the boxes for the company row and hands it out as a read-only
 * view through camposEmpresa(). One row joins a page path, a caption and a column with the way the
 * value is entered: its kind, offered values, width, letter case, mask and side button. There is
 * no logic or mutable state here, so adding, moving or retyping a box means editing the table.
 * Rows of one page stand together and name that page through a shared constant, and the short
 * aliases A, C and T keep the rows readable.
 */
#include "conf-tool/ui/CamposEmpresa.h"

namespace kiv::conf_tool::ui {

namespace {

using A = AcaoCampo;
using C = Caixa;
using T = TipoCampo;

// A slash separates the levels of a path, here the tab "Empresa" and the sub-tab "Identificação",
// so a slash inside a name would read as one more level. The cep row on this page is 8 wide and
// has no mask, which leaves room for the digits without a hyphen.
constexpr const char* kId = "Empresa/Identificação";
// The rates on this page are T::Numero rows with no width. The yes/no rows are T::Sugestao with
// width 3, so "SIM" and "NAO" fit exactly, but other short text may be typed as well.
constexpr const char* kTrib = "Empresa/Parâmetros Tributários";
// Widths must cover the longest offered value: in ordem_pref_cad "CÓDIGO DE FORNECEDOR" has 20
// characters and the width is 20, so a longer entry needs a larger number.
constexpr const char* kProd = "Parâmetros/Produtos";
// This page has a single row, written out to its last field because the folder button comes after
// case and mask.
constexpr const char* kCli = "Parâmetros/Clientes";
// The payment defaults here name lists ending in _ATIVAS, while the customer and title type
// defaults are plain integers with a lookup button beside them.
constexpr const char* kPed = "Parâmetros/Vendas/Parâmetros do Pedido";
// The first two parts must stay spelled as in kPed, since that is what puts both pages under the
// same "Vendas" sub-tab.
constexpr const char* kTele = "Parâmetros/Vendas/Tele Vendas";
// tipo_entrada offers "COMPLETA" where tele_marketing offers "COMPLETO"; the lists differ by one
// letter and are not interchangeable.
constexpr const char* kMat = "Parâmetros/Materiais";
// The certificate is described by several columns: path and serial are text, the password is
// T::Senha so that it is kept protected and shown masked, and the serial row carries the
// A::Certificado button.
constexpr const char* kFat = "Parâmetros/Faturamento";
// Receivable and payable rows have separate columns but share the list names TIPOS, LOCALIZACOES
// and OPERACOES, so renaming one of those lists affects both sides. The two colour rows need
// distinct actions, CorPago and CorVencido, because the action is what tells their buttons apart.
constexpr const char* kFin = "Parâmetros/Financeiro";
// codigo_modalidade_avista names the list MODALIDADES, not the MODALIDADES_ATIVAS used by the
// order page, so the two boxes draw on differently named lists.
constexpr const char* kCx = "Parâmetros/Caixa";
// The one row of this page uses the accented kSNtil.
constexpr const char* kCus = "Parâmetros/Custos";
// gera_caixa_os spells "BALCAO" without the tilde, unlike "BALCÃO" in seporclojdep; the spellings
// are separate values.
constexpr const char* kOs = "Parâmetros/OS";
// The skin names are two adjacent literals that the compiler joins into one string. The bar ending
// the first literal is needed: without it "MXSKIN30.SKN" and "MXSKIN20.SKN" would merge into one
// entry.
constexpr const char* kGer = "Parâmetros/Diversos/Geral";
// The port is a text row of width 10, not T::Inteiro, so it is handled like the other SMTP texts;
// the password row is T::Senha.
constexpr const char* kSmtp = "Parâmetros/Diversos/SMTP";
// The product row is an integer with no lookup button, and its caption tells the user that leaving
// it empty keeps the fee off the NF.
constexpr const char* kTaxa = "Parâmetros/Taxa";
// Values are separated by a bar. This spelling has no tilde and is a different string from kSNtil,
// so moving a T::Lista row from one constant to the other changes which values it offers.
constexpr const char* kSN = "SIM|NAO";
// The accented form, used for example by autonumera and exige_transportadora. Before changing it,
// consider values already stored with "NÃO".
constexpr const char* kSNtil = "SIM|NÃO";
// The mask proper ends at the first semicolon. It has 11 digit places and 14 characters with
// punctuation, so either form fits the width of 15 in the phone rows. The cnpj mask has 14 digit
// places but 18 characters, and its row is 14 wide, which matches the digits alone.
constexpr const char* kFone = "(99)99999-9999;0;_";

// Rows are filled by position, so reaching a late field means writing the earlier ones:
// codigoclientedefault passes "", 0, C::Normal and "" just to set A::Cliente. Fields left off take
// the struct's defaults, as in the datacad row, which ends after T::Data. In T::Codigo rows the
// fifth field is the name of a list, not bar-separated values. A column is not a unique key:
// vende_sem_nota has a row on kPed and another on kCx, so a lookup by column must allow for two
// boxes.
constexpr CampoEmpresa kCampos[] = {
    {kId, "Razão Social", "razaosocial", T::Texto, "", 50, C::Maiuscula},
    {kId, "Nome Fantasia", "fantasia", T::Texto, "", 50, C::Maiuscula},
    {kId, "Endereço", "endereco", T::Texto, "", 40, C::Maiuscula},
    {kId, "Número", "numero", T::Texto, "", 5, C::Maiuscula},
    {kId, "Complemento", "complemento", T::Texto, "", 15, C::Maiuscula},
    {kId, "Bairro", "bairro", T::Texto, "", 30, C::Maiuscula},
    {kId, "CEP", "cep", T::Texto, "", 8, C::Normal, "", A::Cep},
    {kId, "Cidade", "cidade", T::Texto, "", 30, C::Maiuscula},
    {kId, "UF", "uf", T::Texto, "", 2, C::Maiuscula},
    {kId, "Telefone 1", "telefone1", T::Texto, "", 15, C::Normal, kFone},
    {kId, "Telefone 2", "telefone2", T::Texto, "", 15, C::Normal, kFone},
    {kId, "Fax", "fax", T::Texto, "", 15, C::Normal, kFone},
    {kId, "Email", "email", T::Texto, "", 40, C::Minuscula},
    {kId, "Site", "site", T::Texto, "", 50, C::Minuscula},
    {kId, "Contato", "contato", T::Texto, "", 20, C::Maiuscula},
    {kId, "CNPJ", "cnpj", T::Texto, "", 14, C::Normal, "!99.999.999/9999-99;0;_"},
    {kId, "Insc. Estadual", "inscest", T::Texto, "", 16, C::Maiuscula},
    {kId, "Insc. Municipal", "inscmun", T::Texto, "", 16, C::Maiuscula},
    {kId, "Dt. Cadastro", "datacad", T::Data},
    {kId, "Distribuidor", "distribuidor", T::Lista, kSN},
    {kId, "Código da UF (IBGE)", "id_uf_ibge", T::Inteiro, "", 2},
    {kId, "Código do Município (IBGE)", "id_municipio_ibge", T::Inteiro, "", 7, C::Normal, "", A::Municipio},
    {kId, "Código SIAFI", "codigo_siafi", T::Texto, "", 5},

    {kTrib, "Regime de Tributação", "regime_icms", T::Sugestao, "1|2|3|4", 3},
    {kTrib, "Regime de Enquadramento Federal", "regime_fed", T::Sugestao, "SIMPLES|LUCRO PRESUMIDO|LUCRO GERAL", 20},
    {kTrib, "Aliquota de IRPJ", "aliqirpj", T::Numero},
    {kTrib, "Aliquota de CSLL", "aliqcsll", T::Numero},
    {kTrib, "Aliquota de COFINS", "aliqcofins", T::Numero},
    {kTrib, "Aliquota de PIS/PASEP", "aliqpispasep", T::Numero},
    {kTrib, "Aliquota de INSS", "aliqinss", T::Numero},
    {kTrib, "Aliquota de ICMS", "aliqicms", T::Numero},
    {kTrib, "Aliquota do Simples (lei de transparencia)", "aliq_simples", T::Numero},
    {kTrib, "Aliquota de ISSQN", "aliq_issqn", T::Numero},
    {kTrib, "Destaca IPI na NF", "destaca_ipi_nota", T::Sugestao, kSN, 3},
    {kTrib, "Empresa Substituta Tributária", "substituta_tributaria", T::Sugestao, kSN, 3},
    {kTrib, "CNAE", "cnae", T::Texto, "", 7},
    {kTrib, "Provedor NFSe", "provedor_nfse", T::Sugestao, "PROPADRAONACIONAL|PROBHISS", 40},
    {kTrib, "Reg. Esp. Trib. NFSe", "nfse_reg_esp_trib", T::Sugestao,
     "Nenhum|Microempresa municipal|Estimativa|Sociedade de profissionais|Cooperativa|MEI|Simples Nacional", 30},

    {kProd, "Ordem Preferencial e argumento de pesquisa", "ordem_pref_cad", T::Lista,
     "CÓDIGO|DESCRIÇÃO|CÓDIGO ORIGINAL|CÓDIGO DE FÁBRICA|CÓDIGO DE BARRA|CÓDIGO DE FORNECEDOR|MARCA|CONVERÇÕES|TODOS", 20},
    {kProd, "Auto Numera", "autonumera", T::Lista, kSNtil},
    {kProd, "Markup para Venda Varejo", "markup_varejo", T::Lista, "LIVRE", 10},
    {kProd, "Markup para Venda Atacado", "markup_atacado", T::Lista, "LIVRE", 10},
    {kProd, "Mascara de Quantidade", "mascara_qtd", T::Lista, "#####0|#####0.00|#####0.000", 11},
    {kProd, "Mascara de Valor de Entrada", "mascara_valor_entrada", T::Lista, "#####0|#####0.00|#####0.000", 11},
    {kProd, "Tamanho código da balança", "zero_balanca", T::Lista, "0|1|2|3|4|5|6", 1},

    {kCli, "Diretório para Anexos", "caminho_anexo", T::Texto, "", 250, C::Normal, "", A::PastaAnexo},

    {kPed, "Cliente Padrão", "codigoclientedefault", T::Inteiro, "", 0, C::Normal, "", A::Cliente},
    {kPed, "Vende Produto sem Estoque", "vende_sem_estoque", T::Lista, "SIM|NAO|ORCAMENTO", 10},
    {kPed, "Tipo Título Padrão", "tipo_titulo_default", T::Inteiro, "", 0, C::Normal, "", A::TipoTitulo},
    {kPed, "Permite repetir produto", "permite_mesmo_produto", T::Lista, kSN},
    {kPed, "Gera Devolução de pedido faturado", "gera_devolucao_faturamento", T::Lista, kSN},
    {kPed, "Modalidade Padrão", "modalidade_pagamento_default", T::Codigo, "MODALIDADES_ATIVAS"},
    {kPed, "Condição de pagamento Padrão.", "condicao_pagamento_default", T::Codigo, "CONDICOES_ATIVAS"},
    {kPed, "Limite P/ Venda Com Preço Defasado - Data", "data_limite_defasado", T::Data},
    {kPed, "Limite P/ Venda Com Preço Defasado - Dias", "dias_limite_defasado", T::Inteiro},
    {kPed, "Título Vencido Barra Venda a Prazo", "titulo_barra_venda", T::Lista, "SIM|NAO|COM SENHA", 10},
    {kPed, "Limite de Crédito Barra Venda a Prazo", "limite_barra_venda", T::Lista, "SIM|NAO|COM SENHA", 10},
    {kPed, "Núm. Cópias Orçamento", "numcopiaorc", T::Inteiro},
    {kPed, "Núm. Ítens no Orçamento", "numitensorcam", T::Inteiro},
    {kPed, "Núm. Linhas Avanço no fim do Orçamentos", "numlinavcorc", T::Inteiro},
    {kPed, "Ordem preferencial de impressão", "ordem_preferencial_impressao", T::Lista,
     "INCLUSAO|DESCRICAO|COD INTERNO|MARCA", 20},
    {kPed, "Impressão Padrão", "impressao_padrao", T::Lista, "IMPRESSORA|VIDEO|NAO", 50},
    {kPed, "Obrigatório Indicar Tabela de Frete", "indica_frete", T::Lista, kSNtil},
    {kPed, "Imprime Frete no Orçamento", "imprime_frete", T::Lista, kSNtil},
    {kPed, "Exige Transportadora", "exige_transportadora", T::Lista, kSNtil},
    {kPed, "Desconto por quantidade", "tipo_desconto_produto", T::Lista, "=|>=", 2},
    {kPed, "Vendedor Padrão", "vendedor_padrao", T::Lista, "USUARIO|VENDEDOR", 10},
    {kPed, "Venda SN", "vende_sem_nota", T::Lista, kSN},
    {kPed, "Exige Modalidade de Pgto.", "exige_modalidade_pgto", T::Lista, kSN},
    {kPed, "Exige Condição de Pgto.", "exige_condicao", T::Lista, kSN},
    {kPed, "Separa Orçamento Loja/Depósito", "seporclojdep", T::Lista, "CAIXA|BALCÃO|NAO SEPARA", 10},
    {kPed, "Gera Devolução sem pedido passar pelo caixa", "gera_devolucao_caixa", T::Lista, kSN},
    {kPed, "Dias que o pedido pode ficar\nsem passar\npelo caixa", "dias_pedido_caixa", T::Inteiro},
    {kPed, "Gera Título a Receber de Cartão de Crédito", "geratitapgvenda", T::Lista, kSNtil},

    {kTele, "Prazo para Agendamento", "dias_tele_vendas", T::Inteiro},
    {kTele, "Modo TeleMarketing", "tele_marketing", T::Lista, "SIMPLES|COMPLETO"},

    {kMat, "Abre a tela de conferência", "confere_entrada_nf", T::Lista, kSN},
    {kMat, "Tipo de entrada", "tipo_entrada", T::Lista, "SIMPLES|COMPLETA"},
    {kMat, "Entrada de NF - ICMS compõe o custo", "icms_entrada", T::Lista, kSN},
    {kMat, "Entrada de NF - PIS/ Cofins compõe o custo", "piscofins_entrada", T::Lista, kSN},
    {kMat, "Entrada de NF - IPI compõe o custo", "ipi_entrada", T::Lista, kSN},
    {kMat, "Entrada de NF - ST compõe o custo", "st_entrada", T::Lista, kSN},

    {kFat, "Número Máximo de Ítens da Nota Fiscal", "numitensnf", T::Inteiro},
    {kFat, "Versão NFE", "versao_nfe", T::Texto, "", 10},
    {kFat, "Fatura pedido sem passa no caixa", "fatura_sem_caixa", T::Lista, kSN},
    {kFat, "Frete Compõe Base ICMS", "frete_compoe_nf", T::Lista, kSN},
    {kFat, "Desp Acessorias Compõe Base ICMS", "despesa_compoe_nf", T::Lista, kSN},
    {kFat, "Seguro Compõe Base ICMS", "seguro_compoe", T::Lista, kSN},
    {kFat, "Caminho XML", "caminho_xml", T::Texto, "", 250},
    {kFat, "Modelo ECF", "modelo_ecf", T::Texto, "", 40},
    {kFat, "Última NFe", "nfe_inicial", T::Inteiro},
    {kFat, "Última NFCe", "nfce_inicial", T::Inteiro},
    {kFat, "Última NFSe", "nfse_inicial", T::Inteiro},
    {kFat, "Último MDFe", "mdfe_inicial", T::Inteiro},
    {kFat, "NFE - Caminho Ler", "nfe_caminho_ler", T::Texto, "", 250, C::Normal, "", A::PastaLer},
    {kFat, "NFE - Caminho Salvar", "nfe_caminho_salvar", T::Texto, "", 250, C::Normal, "", A::PastaSalvar},
    {kFat, "Caminho Certificado", "nfe_caminho_certificado", T::Texto, "", 255},
    {kFat, "Senha", "nfe_senha_certificado", T::Senha, "", 40},
    {kFat, "Serial", "nfe_serial_certificado", T::Texto, "", 50, C::Normal, "", A::Certificado},
    {kFat, "UF WS", "nfe_ufws", T::Texto, "", 2, C::Maiuscula},

    {kFin, "Liquidação de titulos gera movimento de caixa", "liquidacao_gera_caixa", T::Texto, "", 3},
    {kFin, "Cor de títulos pagos", "cor_pago", T::Texto, "", 10, C::Normal, "", A::CorPago},
    {kFin, "Cor de títulos vencidos", "cor_vencido", T::Texto, "", 10, C::Normal, "", A::CorVencido},
    {kFin, "Relatório de contas a receber totaliza por operação de cobrança",
     "relatorio_cr_totaliza_operacao_cobranca", T::Lista, kSN},
    {kFin, "Dias de tolerância para liquidação de títulos", "dias_tolerancia_liquidacao_titulo", T::Inteiro},
    {kFin, "Data base da duplicata", "data_base_duplicata", T::Lista, "PEDIDO|NOTA|LIVRE", 10},
    {kFin, "Atualiza contas a pagar com NF entrada", "atualiza_cp_entrada", T::Lista, "SIM|NAO|PERGUNTA", 10},
    {kFin, "Contas Receber - Tipo de Título", "cr_tipo_titulo", T::Codigo, "TIPOS"},
    {kFin, "Contas Receber - Localização de Título", "cr_localizacao", T::Codigo, "LOCALIZACOES"},
    {kFin, "Contas Receber - Operação de Cobrança", "cr_operacao_cobranca", T::Codigo, "OPERACOES"},
    {kFin, "Contas a Pagar - Tipo de Título", "cp_tipo_titulo", T::Codigo, "TIPOS"},
    {kFin, "Contas a Pagar - Localização de Título", "cp_localizacao", T::Codigo, "LOCALIZACOES"},
    {kFin, "Contas a Pagar - Operação de Cobrança", "cp_operacao_cobranca", T::Codigo, "OPERACOES"},
    {kFin, "Contas a Pagar - Plano de Contas", "planocontadespesa", T::Codigo, "PLANO"},

    {kCx, "Emite Recibo Pagamento pelo Caixa", "emtrecpgcaixa", T::Lista, kSN},
    {kCx, "Imprime Serviços no cupom fiscal", "imprime_os_cp", T::Lista, kSN},
    {kCx, "Emite comprovante após cupom fiscal", "comprovante_apos_venda", T::Lista, "SIM|NAO|PERGUNTA", 10},
    {kCx, "Emite comprovante de cartão após cupom fiscal", "imprimi_comp_cartao", T::Lista, kSN},
    {kCx, "Saldo de liquidação permite devolução em dinheiro", "saldo_permite_dev_dinheiro", T::Texto, "", 3},
    {kCx, "Consiste orçamento/caixa e caixa/orçamento", "consiste_caixa_orcamento", T::Sugestao, kSN, 3},
    {kCx, "Consiste valor do estoque contra caixa", "consiste_estoque_caixa", T::Sugestao, kSN, 3},
    {kCx, "Permite alterar modalidade de pgto.", "altera_modalidade_caixa", T::Lista, kSN},
    {kCx, "Abre caixa de períodos anteriores", "abre_caixa_anterior", T::Sugestao, kSN, 3},
    {kCx, "Informa títulos vencidos no caixa", "inf_titulos_vencidos", T::Lista, kSN},
    {kCx, "Consiste liquidações recebidas no fechamento do caixa", "consiste_liquidacoes_caixa", T::Lista, kSN},
    {kCx, "Tipo fechamento", "tipo_fechamento", T::Lista, "INDIVIDUAL|AGRUPADO", 10},
    {kCx, "Saldo automatico de troco pro dia seguinte", "saldo_automatico_troco", T::Lista, kSN},
    {kCx, "modalidade de pgto a vista", "codigo_modalidade_avista", T::Codigo, "MODALIDADES"},
    {kCx, "Juros Cartão", "juros_cartao", T::Lista, "EMITENTE|DESTINATARIO", 15},
    {kCx, "Consiste vendas no caixa", "consiste_vendas_caixa", T::Lista, "COMPLETO|SIMPLES|NAO", 8},
    {kCx, "Verifica pedidos do cliente", "caixa_verifica_pedido", T::Lista, kSN},
    {kCx, "Vende sem nota", "vende_sem_nota", T::Lista, kSN},

    {kCus, "Soma IPI ao Custo", "somaipicusto", T::Lista, kSNtil},

    {kOs, "Gera movimento de caixa no fechamento", "gera_caixa_os", T::Lista, "CAIXA|BALCAO|AUTOMATICO"},
    {kOs, "Produto default", "id_produto_os", T::Inteiro, "", 0, C::Normal, "", A::ProdutoOs},

    {kGer, "Skin", "skin", T::Lista,
     "iTunes.skn|MACOS.SKN|MXP3.SKN|MXSKIN10.SKN|MXSKIN17.SKN|mxskin50.skn|mxskin46.skn|mxskin38.skn|MXSKIN30.SKN|"
     "MXSKIN20.SKN",
     30},
    {kGer, "Email Contador", "email_contador", T::Texto, "", 80},

    {kSmtp, "SMTP", "smtp", T::Texto, "", 200},
    {kSmtp, "SMTP_PORTA", "smtp_porta", T::Texto, "", 10},
    {kSmtp, "SMTP_USUARIO", "smtp_usuario", T::Texto, "", 200},
    {kSmtp, "SMTP_SENHA", "smtp_senha", T::Senha, "", 200},
    {kSmtp, "SMTP_EMAIL", "smtp_email", T::Texto, "", 200},

    {kTaxa, "Gera Taxa", "taxa", T::Lista, kSN},
    {kTaxa, "Percentual", "perc_taxa", T::Numero},
    {kTaxa, "Produto Vinculado (Vazio para não gerar na NF)", "taxa_id_produto", T::Inteiro},
};

} // namespace

// The view points at an array with static lifetime, so callers may keep it for the whole run and
// must not free anything. Row order is the order in the table.
std::span<const CampoEmpresa> camposEmpresa()
{
    // The span takes its length from the array type, so a new row needs no count updated here.
    return kCampos;
}

} // namespace kiv::conf_tool::ui
