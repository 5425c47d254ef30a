// Itaú: the words of the return's occurrences and of the reasons the bank gives for each.

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/TabelaOcorrencias_p.h"

#include <QString>

#include <span>

namespace kiv::finance::boleto::itau {

namespace {

using O = TZUDaTipoOcorrencia;
using ocorrencias::Texto;

// Turns the numeric codes of a bank return into Portuguese text through constant tables.
// ocorrencia() names the occurrence itself, from a table for the chosen layout and then from one
// shared by both; motivo() words the reason given with it, and the type of occurrence selects
// which reason table applies. The two calls are independent and keep no state, so neither has to
// run before the other. They also treat an unlisted code differently: ocorrencia() returns a null
// string, while motivo() still returns a generic text built from the code.
constexpr Texto kOcorrencia400[] = {
    {7, "07-Liquidação Parcial – Cobrança Inteligente"},
    {59, "59-Baixa por Crédito em C/C Através do SISPAG"},
    {64, "64-Entrada Confirmada com Rateio de Crédito"},
    {65, "65-Pagamento com Cheque – Aguardando Compensação"},
    {69, "69-Cheque Devolvido"},
    {71, "71-Entrada Registrada, Aguardando Avaliação"},
    {72, "72-Baixa por Crédito em C/C Através do SISPAG sem Título Correspondente"},
    {73, "73-Confirmação de Entrada na Cobrança Simples – Entrada não Aceita na Cobrança Contratual"},
    {76, "76-Cheque Compensado"},
};
// Tried first when c240 is true. Code 94 is listed here alone, so the same number read with c240
// false finds nothing and gives a null string. In the same way 7, 59 or 76, listed only for the
// other layout, give a null string when c240 is true.
constexpr Texto kOcorrencia240[] = {
    {94, "94-Confirma Recebimento de Instrução de não Negativar"},
};
// Fallback for both layouts. The displayed number is part of each text and nothing formats it, so
// a row's key and its prefix have to be changed together. Keys are plain decimal integers without
// the leading zero: in C++ a literal such as 010 would be octal and mean 8, and 08 would not
// compile. No code here also appears in the two layout tables; if one did, the layout's own
// wording would win.
constexpr Texto kOcorrenciaComum[] = {
    {2, "02-Entrada Confirmada"},
    {3, "03-Entrada Rejeitada"},
    {4, "04-Alteração de Dados – Nova Entrada ou Alteração/Exclusão de Dados Acatada"},
    {5, "05-Alteração de Dados – Baixa"},
    {6, "06-Liquidação Normal"},
    {8, "08-Liquidação em Cartório"},
    {9, "09-Baixa Simples"},
    {10, "10-Baixa por ter sido Liquidado"},
    {11, "11-Em Ser (Só no Retorno Mensal)"},
    {12, "12-Abatimento Concedido"},
    {13, "13-Abatimento Cancelado"},
    {14, "14-Vencimento Alterado"},
    {15, "15-Baixas Rejeitadas"},
    {16, "16-Instruções Rejeitadas"},
    {17, "17-Alteração/Exclusão de Dados Rejeitados"},
    {18, "18-Cobrança Contratual – Instruções/Alterações Rejeitadas/Pendentes"},
    {19, "19-Confirma Recebimento de Instrução de Protesto"},
    {20, "20-Confirma Recebimento de Instrução de Sustação de Protesto/Tarifa"},
    {21, "21-Confirma Recebimento de Instrução de não Protestar"},
    {23, "23-Título Enviado a Cartório/Tarifa"},
    {24, "24-Instrução de Protesto Rejeitada/Sustada/Pendente"},
    {25, "25-Alegações do Pagador"},
    {26, "26-Tarifa de Aviso de Cobrança"},
    {27, "27-Tarifa de Extrato Posição"},
    {28, "28-Tarifa de Relação das Liquidações"},
    {29, "29-Tarifa de Manutenção de Títulos Vencidos"},
    {30, "30-Débito Mensal de Tarifas (para Entradas e Baixas)"},
    {32, "32-Baixa por ter sido Protestado"},
    {33, "33-Custas de Protesto"},
    {34, "34-Custas de Sustação"},
    {35, "35-Custas de Cartório Distribuidor"},
    {36, "36-Custas de Edital"},
    {37, "37-Tarifa de Emissão de Boleto/Tarifa de Envio de Duplicata"},
    {38, "38-Tarifa de Instrução"},
    {39, "39-Tarifa de Ocorrências"},
    {40, "40-Tarifa Mensal de Emissão de Boleto/Tarifa Mensal de Envio de Duplicata"},
    {41, "41-Débito Mensal de Tarifas – Extrato de Posição"},
    {42, "42-Débito Mensal de Tarifas – Outras Instruções"},
    {43, "43-Débito Mensal de Tarifas – Manutenção de Títulos Vencidos"},
    {44, "44-Débito Mensal de Tarifas – Outras Ocorrências"},
    {45, "45-Débito Mensal de Tarifas – Protesto"},
    {46, "46-Débito Mensal de Tarifas – Sustação de Protesto"},
    {47, "47-Baixa com Transferência para Desconto"},
    {48, "48-Custas de Sustação Judicial"},
    {51, "51-Tarifa Mensal Ref a Entradas Bancos Correspondentes na Carteira"},
    {52, "52-Tarifa Mensal Baixas na Carteira"},
    {53, "53-Tarifa Mensal Baixas em Bancos Correspondentes na Carteira"},
    {54, "54-Tarifa Mensal de Liquidações na Carteira"},
    {55, "55-Tarifa Mensal de Liquidações em Bancos Correspondentes na Carteira"},
    {56, "56-Custas de Irregularidade"},
    {57, "57-Instrução Cancelada"},
    {60, "60-Entrada Rejeitada Carnê"},
    {61, "61-Tarifa Emissão Aviso de Movimentação de Títulos"},
    {62, "62-Débito Mensal de Tarifa – Aviso de Movimentação de Títulos"},
    {63, "63-Título Sustado Judicialmente"},
    {74, "74-Instrução de Negativação Expressa Rejeitada"},
    {75, "75-Confirma o Recebimento de Instrução de Entrada em Negativação Expressa"},
    {77, "77-Confirma o Recebimento de Instrução de Exclusão de Entrada em Negativação Expressa"},
    {78, "78-Confirma o Recebimento de Instrução de Cancelamento da Negativação Expressa"},
    {79, "79-Negativação Expressa Informacional"},
    {80, "80-Confirmação de Entrada em Negativação Expressa – Tarifa"},
    {82, "82-Confirmação do Cancelamento de Negativação Expressa – Tarifa"},
    {83, "83-Confirmação da Exclusão/Cancelamento da Negativação Expressa por Liquidação – Tarifa"},
    {85, "85-Tarifa por Boleto (até 03 envios) Cobrança Ativa Eletrônica"},
    {86, "86-Tarifa E-mail Cobrança Ativa Eletrônica"},
    {87, "87-Tarifa SMS Cobrança Ativa Eletrônica"},
    {88, "88-Tarifa Mensal por Boleto (até 03 envios) Cobrança Ativa Eletrônica"},
    {89, "89-Tarifa Mensal E-mail Cobrança Ativa Eletrônica"},
    {90, "90-Tarifa Mensal SMS Cobrança Ativa Eletrônica"},
    {91, "91-Tarifa Mensal de Exclusão de Entrada de Negativação Expressa"},
    {92, "92-Tarifa Mensal de Cancelamento de Negativação Expressa"},
    {93, "93-Tarifa Mensal de Exclusão/Cancelamento de Negativação Expressa por Liquidação"},
};

// Two types in kGrupos point to this table, the refused registration and the refused carnê entry,
// so a change of wording here shows under both. The limits quoted, such as 10.000.000,00 or 5% of
// IOF, are only words for the reader; nothing here checks them. Numbers absent from the list, such
// as 6, end in the generic text: "06 - Outros Motivos".
constexpr Texto kRegistroRecusado[] = {
    {3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
    {4, "ESTADO - SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA VENCIMENTO - PRAZO DA OPERAÇÃO MENOR QUE O PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
    {7, "VALOR DO TÍTULO - VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
    {8, "NOME DO PAGADOR - NÃO INFORMADO OU DESLOCADO"},
    {9, "AGÊNCIA/CONTA - AGÊNCIA ENCERRADA"},
    {10, "LOGRADOURO - NÃO INFORMADO OU DESLOCADO"},
    {11, "CEP - CEP NÃO NUMÉRICO OU CEP INVÁLIDO"},
    {12, "SACADOR/AVALISTA - NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
    {13, "ESTADO/CEP - CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
    {14, "NOSSO NÚMERO - NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
    {15, "NOSSO NÚMERO - NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
    {18, "DATA DE ENTRADA - DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
    {19, "OCORRÊNCIA - OCORRÊNCIA INVÁLIDA"},
    {21, "AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE"},
    {22, "CARTEIRA - CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
    {26, "AGÊNCIA/CONTA - AGÊNCIA/CONTA NÃO LIBERADA PARA OPERAR COM COBRANÇA"},
    {27, "CNPJ INAPTO - CNPJ DO BENEFICIÁRIO INAPTO"},
    {29, "CÓDIGO EMPRESA - CATEGORIA DA CONTA INVÁLIDA"},
    {30, "ENTRADA BLOQUEADA - ENTRADAS BLOQUEADAS, CONTA SUSPENSA EM COBRANÇA"},
    {31, "AGÊNCIA/CONTA - CONTA NÃO TEM PERMISSÃO PARA PROTESTAR"},
    {35, "VALOR DO IOF - IOF MAIOR QUE 5%"},
    {36, "QTDADE DE MOEDA - QUANTIDADE DE MOEDA INCOMPATÍVEL COM O VALOR DO TÍTULO"},
    {37, "CNPJ/CPF DO PAGADOR - NÃO NUMÉRICO OU IGUAL A ZEROS"},
    {42, "NOSSO NÚMERO - NOSSO NÚMERO FORA DE FAIXA"},
    {52, "AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
    {53, "AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE - COBRANÇA MENSAGEM"},
    {54, "DATA DE VENCTO - BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
    {55, "DEP/BCO CORRESP - CEP NÃO PERTENCE À DEPOSITÁRIA INFORMADA"},
    {56, "DT VENCTO/BCO CORRESP - VENCIMENTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
    {57, "DATA DE VENCTO - CEP SÓ DEPOSITÁRIA BANCO DO BRASIL COM VENCIMENTO INFERIOR A 8 DIAS"},
    {60, "ABATIMENTO - VALOR DO ABATIMENTO INVÁLIDO"},
    {61, "JUROS DE MORA - JUROS DE MORA MAIOR QUE O PERMITIDO"},
    {62, "DESCONTO - VALOR DO DESCONTO MAIOR QUE O VALOR DO TÍTULO"},
    {63, "DESCONTO DE ANTECIPAÇÃO - VALOR DA IMPORTÂNCIA POR DIA DE DESCONTO NÃO PERMITIDO"},
    {64, "DATA DE EMISSÃO - DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {65, "TAXA FINANCTO - TAXA INVÁLIDA (VENDOR)"},
    {66, "DATA DE VENCTO - INVÁLIDA OU FORA DO PRAZO DE OPERAÇÃO (MÍNIMO/MÁXIMO)"},
    {67, "VALOR/QTIDADE - VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
    {68, "CARTEIRA - CARTEIRA INVÁLIDA OU NÃO CADASTRADA NO INTERCÂMBIO DA COBRANÇA"},
    {69, "CARTEIRA - CARTEIRA INVÁLIDA PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {70, "AGÊNCIA/CONTA - BENEFICIÁRIO NÃO CADASTRADO PARA FAZER RATEIO DE CRÉDITO"},
    {78, "AGÊNCIA/CONTA - DUPLICIDADE DE AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO DE CRÉDITO"},
    {80, "AGÊNCIA/CONTA - QUANTIDADE DE CONTAS BENEFICIÁRIAS DO RATEIO MAIOR QUE O PERMITIDO"},
    {81, "AGÊNCIA/CONTA - CONTA PARA RATEIO DE CRÉDITO INVÁLIDA OU NÃO PERTENCE AO ITAÚ"},
    {82, "DESCONTO/ABATIMENTO - NÃO PERMITIDO PARA TÍTULOS COM RATEIO DE CRÉDITO"},
    {83, "VALOR DO TÍTULO - VALOR DO TÍTULO MENOR QUE A SOMA DOS VALORES ESTIPULADOS PARA RATEIO"},
    {84, "AGÊNCIA/CONTA - AGÊNCIA/CONTA BENEFICIÁRIA DO RATEIO É A CENTRALIZADORA DE CRÉDITO"},
    {85, "AGÊNCIA/CONTA - AGÊNCIA/CONTA DO BENEFICIÁRIO É CONTRATUAL, RATEIO NÃO PERMITIDO"},
    {86, "TIPO DE VALOR - CÓDIGO DO TIPO DE VALOR INVÁLIDO OU NÃO PREVISTO PARA RATEIO"},
    {87, "AGÊNCIA/CONTA - REGISTRO TIPO 4 SEM AGÊNCIAS/CONTAS BENEFICIÁRIAS DO RATEIO"},
    {90, "NRO DA LINHA - COBRANÇA MENSAGEM - NÚMERO DA LINHA DA MENSAGEM INVÁLIDO"},
    {91, "DAC - DAC AGÊNCIA/CONTA CORRENTE INVÁLIDO"},
    {92, "DAC - DAC AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO INVÁLIDO"},
    {93, "VALOR DO TÍTULO - VALOR DO TÍTULO INFERIOR AO MÍNIMO PERMITIDO"},
    {94, "CARTEIRA - CARTEIRA NÃO PERMITE ENTRADA DE TÍTULOS"},
    {95, "DATA DE VENCIMENTO - DATA DE VENCIMENTO ANTERIOR À DATA DE PROCESSAMENTO"},
    {96, "CEP - CEP DO PAGADOR NÃO CADASTRADO"},
    {97, "CNPJ/CPF - CNPJ/CPF DO PAGADOR INVÁLIDO"},
    {98, "MENSAGEM - MENSAGEM COM CARACTERES INVÁLIDOS"},
    {99, "REGISTRO - REGISTRO DE ENTRADA DUPLICADO NO ARQUIVO"},
};

// The numbers overlap those of the refused registration but do not mean the same, so the tables
// cannot be merged. Code 57 here is a due date less than 15 days away, while in kRegistroRecusado
// it concerns a depositary and a term of less than 8 days.
constexpr Texto kAlteracaoDadosRejeitados[] = {
    {2, "AGÊNCIA COBRADORA INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {4, "SIGLA DO ESTADO INVÁLIDA"},
    {5, "DATA DE VENCIMENTO INVÁLIDA OU COM O MESMO CONTEÚDO"},
    {6, "VALOR DO TÍTULO COM OUTRA ALTERAÇÃO SIMULTÂNEA"},
    {8, "NOME DO PAGADOR COM O MESMO CONTEÚDO"},
    {9, "AGÊNCIA/CONTA INCORRETA"},
    {11, "CEP INVÁLIDO"},
    {12, "NÚMERO INSCRIÇÃO INVÁLIDO DO SACADOR AVALISTA"},
    {13, "SEU NÚMERO COM O MESMO CONTEÚDO"},
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADOS"},
    {20, "ESPÉCIE INVÁLIDA"},
    {21, "AGÊNCIA COBRADORA NÃO CONSTA NO CADASTRO DE DEPOSITÁRIA OU EM ENCERRAMENTO"},
    {23, "DATA DE EMISSÃO ALTERADA"},
    {41, "CAMPO NÃO PERMITIDO PARA ESSA CARTEIRA"},
    {42, "CÓDIGO DE PROTESTO INVÁLIDO"},
    {43, "PRAZO DE PROTESTO INVÁLIDO"},
    {53, "INSTRUÇÃO COM O MESMO CONTEÚDO"},
    {54, "DATA DE VENCIMENTO PARA BANCOS CORRESPONDENTES INFERIOR AO ACEITO PELO BANCO"},
    {55, "ALTERAÇÕES IGUAIS PARA O MESMO CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {56, "CNPJ/CPF INVÁLIDO NÃO NUMÉRICO OU ZERADO"},
    {57, "PRAZO DE VENCIMENTO INFERIOR A 15 DIAS"},
    {60, "VALOR DE IOF - ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE N.S. - MOEDA VARIÁVEL"},
    {61, "TÍTULO JÁ BAIXADO OU LIQUIDADO OU NÃO EXISTE TÍTULO CORRESPONDENTE NO SISTEMA"},
    {66, "ALTERAÇÃO NÃO PERMITIDA PARA CARTEIRAS DE NOTAS DE SEGUROS - MOEDA VARIÁVEL"},
    {67, "NOME INVÁLIDO DO SACADOR AVALISTA"},
    {72, "ENDEREÇO INVÁLIDO - SACADOR AVALISTA"},
    {73, "BAIRRO INVÁLIDO - SACADOR AVALISTA"},
    {74, "CIDADE INVÁLIDA - SACADOR AVALISTA"},
    {75, "SIGLA ESTADO INVÁLIDO - SACADOR AVALISTA"},
    {76, "CEP INVÁLIDO - SACADOR AVALISTA"},
    {81, "ALTERAÇÃO BLOQUEADA - TÍTULO COM NEGATIVAÇÃO EXPRESSA OU PROTESTO"},
    {87, "ALTERAÇÃO BLOQUEADA - TÍTULO COM RATEIO DE CRÉDITO"},
};

// Reasons for a refused write-off. Code 11 shows why the type has to come with the code: here it
// means paid through SISPAG and not written off, in kRegistroRecusado an invalid CEP, and in
// kChequeDevolvido a cheque without funds.
constexpr Texto kBaixaRejeitada[] = {
    {1, "CARTEIRA/Nº NÚMERO NÃO NUMÉRICO"},
    {4, "NOSSO NÚMERO EM DUPLICIDADE NUM MESMO MOVIMENTO"},
    {5, "SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO"},
    {6, "SOLICITAÇÃO DE BAIXA PARA TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {7, "COBRANÇA PRAZO CURTO - SOLICITAÇÃO DE BAIXA P/ TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {8, "SOLICITAÇÃO DE BAIXA PARA TÍTULO EM FLOATING"},
    {10, "VALOR DO TÍTULO FAZ PARTE DE GARANTIA DE EMPRÉSTIMO"},
    {11, "PAGO ATRAVÉS DO SISPAG POR CRÉDITO EM C/C E NÃO BAIXADO"},
};

// Each row ends by saying whether the cheque may be presented again, SIM or NÃO. That answer
// exists only inside the text, with no separate flag, so a new row has to carry it too. Codes 11
// and 12 are both lack of funds and differ in just this: the first presentation can be repeated,
// the second cannot.
constexpr Texto kChequeDevolvido[] = {
    {11, "CHEQUE SEM FUNDOS - PRIMEIRA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {12, "CHEQUE SEM FUNDOS - SEGUNDA APRESENTAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {13, "CONTA ENCERRADA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {14, "PRÁTICA ESPÚRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {20, "FOLHA DE CHEQUE CANCELADA POR SOLICITAÇÃO DO CORRENTISTA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {21, "CONTRA-ORDEM OU OPOSIÇÃO AO PAGAMENTO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {22, "DIVERGÊNCIA OU INSUFICIÊNCIA DE ASSINATURA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {23, "CHEQUES EMITIDOS POR ENTIDADES E ÓRGÃOS DA ADMINISTRAÇÃO PÚBLICA - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {24, "BLOQUEIO JUDICIAL OU DETERMINAÇÃO DO BANCO CENTRAL - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {25, "CANCELAMENTO DE TALONÁRIO PELO BANCO SACADO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {28, "CONTRA-ORDEM OU OPOSIÇÃO AO PAGAMENTO POR FURTO OU ROUBO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {29, "CHEQUE BLOQUEADO POR FALTA DE CONFIRMAÇÃO DO RECEBIMENTO DO TALONÁRIO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {30, "FURTO OU ROUBO DE MALOTES - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {31, "ERRO FORMAL - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {32, "AUSÊNCIA OU IRREGULARIDADE NA APLICAÇÃO DO CARIMBO DE COMPENSAÇÃO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {33, "DIVERGÊNCIA DE ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {34, "CHEQUE APRESENTADO POR ESTABELECIMENTO NÃO AUTORIZADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {35, "CHEQUE FRAUDADO, EMITIDO SEM PRÉVIO CONTROLE OU RESPONSABILIDADE - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {36, "CHEQUE EMITIDO COM MAIS DE UM ENDOSSO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {40, "MOEDA INVÁLIDA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {41, "CHEQUE APRESENTADO A BANCO QUE NÃO O SACADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {42, "CHEQUE NÃO COMPENSÁVEL NA SESSÃO OU SISTEMA DE COMPENSAÇÃO EM QUE FOI APRESENTADO - PASSÍVEL DE REAPRESENTAÇÃO: SIM"},
    {43, "CHEQUE DEVOLVIDO ANTERIORMENTE PELOS MOTIVOS 21, 22, 23, 24, 31 E 34 - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {44, "CHEQUE PRESCRITO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {45, "CHEQUE EMITIDO POR ENTIDADE OBRIGADA A REALIZAR MOVIMENTAÇÃO POR ORDEM BANCÁRIA - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {48, "CHEQUE DE VALOR SUPERIOR AO ESTABELECIDO, EMITIDO SEM A IDENTIFICAÇÃO DO BENEFICIÁRIO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
    {49, "REMESSA NULA, CARACTERIZADA PELA REAPRESENTAÇÃO DE CHEQUE DEVOLVIDO - PASSÍVEL DE REAPRESENTAÇÃO: NÃO"},
};

// Not every row is a refusal: 42 acknowledges an instruction that still awaits analysis, while 41
// is an automatic rejection. Code that needs to tell the two apart has to look at the number,
// since motivo() returns only the words.
constexpr Texto kCobrancaContratual[] = {
    {16, "ABATIMENTO/ALTERAÇÃO DO VALOR DO TÍTULO OU SOLICITAÇÃO DE BAIXA BLOQUEADA"},
    {40, "NÃO APROVADA DEVIDO AO IMPACTO NA ELEGIBILIDADE DE GARANTIAS"},
    {41, "AUTOMATICAMENTE REJEITADA"},
    {42, "CONFIRMA RECEBIMENTO DE INSTRUÇÃO - PENDENTE DE ANÁLISE"},
};

// Code 41 here refers to a title already entered in negativação expressa, yet in
// kCobrancaContratual it is an automatic rejection and in kAlteracaoDadosRejeitados a field the
// carteira does not allow. Gaps such as 39 are not errors; they get the generic text.
constexpr Texto kInstrucaoRejeitada[] = {
    {1, "INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {3, "CONTA NÃO TEM PERMISSÃO PARA PROTESTAR (CONTATE SEU GERENTE)"},
    {6, "NOSSO NÚMERO IGUAL A ZEROS"},
    {9, "CNPJ/CPF DO SACADOR/AVALISTA INVÁLIDO"},
    {10, "VALOR DO ABATIMENTO IGUAL OU MAIOR QUE O VALOR DO TÍTULO"},
    {11, "SEGUNDA INSTRUÇÃO/OCORRÊNCIA NÃO EXISTENTE"},
    {14, "REGISTRO EM DUPLICIDADE"},
    {15, "CNPJ/CPF INFORMADO SEM NOME DO SACADOR/AVALISTA"},
    {19, "VALOR DO ABATIMENTO MAIOR QUE 90% DO VALOR DO TÍTULO"},
    {20, "EXISTE SUSTAÇÃO DE PROTESTO PENDENTE PARA O TÍTULO"},
    {21, "TÍTULO NÃO REGISTRADO NO SISTEMA"},
    {22, "TÍTULO BAIXADO OU LIQUIDADO"},
    {23, "INSTRUÇÃO NÃO ACEITA"},
    {24, "INSTRUÇÃO INCOMPATÍVEL - EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {25, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE PROTESTO PARA O TÍTULO"},
    {26, "INSTRUÇÃO NÃO ACEITA POR TER SIDO EMITIDO ÚLTIMO AVISO AO PAGADOR"},
    {27, "INSTRUÇÃO NÃO ACEITA POR NÃO TER SIDO EMITIDA A ORDEM DE PROTESTO AO CARTÓRIO"},
    {28, "JÁ EXISTE UMA MESMA INSTRUÇÃO CADASTRADA ANTERIORMENTE PARA O TÍTULO"},
    {29, "VALOR LÍQUIDO + VALOR DO ABATIMENTO DIFERENTE DO VALOR DO TÍTULO REGISTRADO"},
    {30, "EXISTE UMA INSTRUÇÃO DE NÃO PROTESTAR ATIVA PARA O TÍTULO"},
    {31, "EXISTE UMA OCORRÊNCIA DO PAGADOR QUE BLOQUEIA A INSTRUÇÃO"},
    {32, "DEPOSITÁRIA DO TÍTULO = 9999 OU CARTEIRA NÃO ACEITA PROTESTO"},
    {33, "ALTERAÇÃO DE VENCIMENTO IGUAL À REGISTRADA NO SISTEMA OU QUE TORNA O TÍTULO VENCIDO"},
    {34, "INSTRUÇÃO DE EMISSÃO DE AVISO DE COBRANÇA PARA TÍTULO VENCIDO ANTES DO VENCIMENTO"},
    {35, "SOLICITAÇÃO DE CANCELAMENTO DE INSTRUÇÃO INEXISTENTE"},
    {36, "TÍTULO SOFRENDO ALTERAÇÃO DE CONTROLE (AGÊNCIA/CONTA/CARTEIRA/NOSSO NÚMERO)"},
    {37, "INSTRUÇÃO NÃO PERMITIDA PARA A CARTEIRA"},
    {38, "INSTRUÇÃO NÃO PERMITIDA PARA TÍTULO COM RATEIO DE CRÉDITO"},
    {40, "INSTRUÇÃO INCOMPATÍVEL - NÃO EXISTE INSTRUÇÃO DE NEGATIVAÇÃO EXPRESSA PARA O TÍTULO"},
    {41, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM ENTRADA EM NEGATIVAÇÃO EXPRESSA"},
    {42, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM NEGATIVAÇÃO EXPRESSA CONCLUÍDA"},
    {43, "PRAZO INVÁLIDO PARA NEGATIVAÇÃO EXPRESSA - MÍNIMO: 02 DIAS CORRIDOS APÓS O VENCIMENTO"},
    {45, "INSTRUÇÃO INCOMPATÍVEL PARA O MESMO TÍTULO NESTA DATA"},
    {47, "INSTRUÇÃO NÃO PERMITIDA - ESPÉCIE INVÁLIDA"},
    {48, "DADOS DO PAGADOR INVÁLIDOS (CPF/CNPJ/NOME)"},
    {49, "DADOS DO ENDEREÇO DO PAGADOR INVÁLIDOS"},
    {50, "DATA DE EMISSÃO DO TÍTULO INVÁLIDA"},
    {51, "INSTRUÇÃO NÃO PERMITIDA - TÍTULO COM NEGATIVAÇÃO EXPRESSA AGENDADA"},
};

// These accompany a registration that was accepted, so a reason found here is information and not
// a failure. Code 3, for example, only says that the boleto was registered with a Pix QR code.
constexpr Texto kRegistroConfirmado[] = {
    {1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
    {2, "ESTADO COM DETERMINAÇÃO LEGAL QUE IMPEDE A INSCRIÇÃO DE INADIMPLENTES NOS CADASTROS DE PROTEÇÃO AO CRÉDITO"},
    {3, "BOLETO REGISTRADO COM QR CODE PIX"},
};

// The keys have four digits and are compared whole. A caller that passes only part of the number
// misses the row: 1156 gives "NÃO PROTESTAR", but 11 gives "11 - Outros Motivos".
constexpr Texto kInstrucaoCancelada[] = {
    {1156, "NÃO PROTESTAR"},
    {2261, "DISPENSAR JUROS/COMISSÃO DE PERMANÊNCIA"},
};

// Some texts stop in mid-sentence, such as 1461 "QUE PAGARÁ O TÍTULO EM" or 1503 "QUE TEM DESCONTO
// OU ABATIMENTO DE". The date or amount that would complete them is not known here and motivo()
// returns the words as they are, so a caller that wants the full sentence has to add the value.
constexpr Texto kAlegacaoDoSacado[] = {
    {1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO E O ENVIO DE NOVO BOLETO"},
    {1321, "SOLICITA A DISPENSA DOS JUROS DE MORA"},
    {1339, "NÃO RECEBEU A MERCADORIA"},
    {1347, "A MERCADORIA CHEGOU ATRASADA"},
    {1354, "A MERCADORIA CHEGOU AVARIADA"},
    {1362, "A MERCADORIA CHEGOU INCOMPLETA"},
    {1370, "A MERCADORIA NÃO CONFERE COM O PEDIDO"},
    {1388, "A MERCADORIA ESTÁ À DISPOSIÇÃO"},
    {1396, "DEVOLVEU A MERCADORIA"},
    {1404, "NÃO RECEBEU A FATURA"},
    {1412, "A FATURA ESTÁ EM DESACORDO COM A NOTA FISCAL"},
    {1420, "O PEDIDO DE COMPRA FOI CANCELADO"},
    {1438, "A DUPLICATA FOI CANCELADA"},
    {1446, "QUE NADA DEVE OU COMPROU"},
    {1453, "QUE MANTÉM ENTENDIMENTOS COM O SACADOR"},
    {1461, "QUE PAGARÁ O TÍTULO EM"},
    {1479, "QUE PAGOU O TÍTULO DIRETAMENTE AO BENEFICIÁRIO EM"},
    {1487, "QUE PAGARÁ O TÍTULO DIRETAMENTE AO BENEFICIÁRIO EM"},
    {1495, "QUE O VENCIMENTO CORRETO É"},
    {1503, "QUE TEM DESCONTO OU ABATIMENTO DE"},
    {1719, "PAGADOR NÃO FOI LOCALIZADO; CONFIRMAR ENDEREÇO"},
    {1727, "PAGADOR ESTÁ EM REGIME DE CONCORDATA"},
    {1735, "PAGADOR ESTÁ EM REGIME DE FALÊNCIA"},
    {1750, "PAGADOR SE RECUSA A PAGAR JUROS BANCÁRIOS"},
    {1768, "PAGADOR SE RECUSA A PAGAR COMISSÃO DE PERMANÊNCIA"},
    {1776, "NÃO FOI POSSÍVEL A ENTREGA DO BOLETO AO PAGADOR"},
    {1784, "BOLETO NÃO ENTREGUE, MUDOU-SE OU DESCONHECIDO"},
    {1792, "BOLETO NÃO ENTREGUE, CEP ERRADO OU INCOMPLETO"},
    {1800, "BOLETO NÃO ENTREGUE, NÚMERO NÃO EXISTE OU ENDEREÇO INCOMPLETO"},
    {1818, "BOLETO NÃO RETIRADO PELO PAGADOR; REENVIADO PELO CORREIO PARA CARTEIRAS COM EMISSÃO PELO BANCO"},
    {1826, "ENDEREÇO DE E-MAIL INVÁLIDO OU COBRANÇA MENSAGEM; BOLETO ENVIADO PELO CORREIO"},
    {1834, "BOLETO DDA; DIVIDA RECONHECIDA PELO PAGADOR"},
    {1842, "BOLETO DDA; DIVIDA NÃO RECONHECIDA PELO PAGADOR"},
};

// The notary's and the credit bureau's reasons are many and come as four-digit codes; each
// listed code reads as its group's words with the code.
constexpr int kProtestoRejeitado[] = {
    1610, 3103, 3111, 3129, 3137, 3145, 3152, 3160, 3178, 3186, 3194, 3202, 3210, 3228, 3236, 3244, 3251, 3269,
    3277, 3285, 3293, 3301, 3319, 3327, 3335, 3343, 3350, 3368, 3376, 3384, 3392, 3400, 3418, 3426, 3434, 3442,
    3459, 3467, 3475, 3483, 3491, 3509, 3517, 3525, 3533, 3541, 3558, 3566, 3574, 3582, 3590, 3608, 3616, 3624,
    3632, 3640, 3657, 3665, 3673, 3681, 3699, 3707, 3715, 3723, 3731, 3749, 3756, 3764, 3772, 3780, 3798, 3806,
    3814, 3822, 3830, 3848, 3855, 3863, 3871, 3889, 3897, 3905, 3913, 3921, 3939, 3947, 3954, 3962, 3970, 3988,
};
// Shares no code with kNegativacaoInformacional, and each list is searched only under its own
// type. Thus 6007 is recognised as a rejection, whereas 6049 sent with the rejection type is not
// found and becomes "60 - Outros Motivos".
constexpr int kNegativacaoRejeitada[] = {6007, 6015, 6023, 6031, 6163, 6171, 6379};
// Listing a code matters even though the whole group shares one sentence: a listed code is shown
// in full, as in "(MOTIVO 6478)", while an unlisted one is cut to its first two digits and loses
// the rest.
constexpr int kNegativacaoInformacional[] = {
    6049, 6056, 6064, 6072, 6080, 6098, 6106, 6114, 6122, 6130, 6148, 6155, 6478, 6486, 6494,
    6502, 6510, 6536, 6544, 6551, 6569, 6577, 6585, 6593, 6601, 6618, 6627, 6635, 6643,
};

// Ties a type of occurrence to its reasons in one of two forms: textos, with separate words for
// each code, or codigos with palavras, one sentence for a whole list. The form not used is left
// empty, and motivo() tries both without asking which one applies. The spans own nothing; they
// view the constant arrays above, which last for the whole program, so an entry must not be made
// from a temporary array.
struct Grupo {
    TZUDaTipoOcorrencia tipo;
    std::span<const Texto> textos;
    std::span<const int> codigos; // a group of four-digit codes worded alike
    // UTF-8 template in which %1 marks the place of the code. It may be null only while codigos is
    // empty, because it is read solely after a match in that list. An entry with codes needs a
    // template that contains %1; without it QString::arg has nothing to replace and the number
    // would not appear.
    const char* palavras;
};

// One entry per type, since motivo() stops at the first that matches and a second entry for the
// same type would never be reached. The order of the entries does not affect the result. A type
// left out is not an error: all its codes receive the generic text.
const Grupo kGrupos[] = {
    {O::toRetornoAlegacaoDoSacado, kAlegacaoDoSacado, {}, nullptr},
    {O::toRetornoAlteracaoDadosRejeitados, kAlteracaoDadosRejeitados, {}, nullptr},
    {O::toRetornoBaixaRejeitada, kBaixaRejeitada, {}, nullptr},
    {O::toRetornoChequeDevolvido, kChequeDevolvido, {}, nullptr},
    {O::toRetornoCobrancaContratual, kCobrancaContratual, {}, nullptr},
    {O::toRetornoEntradaRejeitadaCarne, kRegistroRecusado, {}, nullptr},
    {O::toRetornoRegistroRecusado, kRegistroRecusado, {}, nullptr},
    {O::toRetornoInstrucaoCancelada, kInstrucaoCancelada, {}, nullptr},
    {O::toRetornoInstrucaoNegativacaoExpressaRejeitada, {}, kNegativacaoRejeitada,
     "INSTRUÇÃO DE NEGATIVAÇÃO EXPRESSA REJEITADA PELO BIRÔ DE CRÉDITO (MOTIVO %1)"},
    {O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, {}, kProtestoRejeitado,
     "PROTESTO REJEITADO, SUSTADO OU PENDENTE NO CARTÓRIO (MOTIVO %1)"},
    {O::toRetornoInstrucaoRejeitada, kInstrucaoRejeitada, {}, nullptr},
    {O::toRetornoNegativacaoExpressaInformacional, {}, kNegativacaoInformacional,
     "INFORMAÇÃO DO BIRÔ DE CRÉDITO SOBRE A NEGATIVAÇÃO EXPRESSA (MOTIVO %1)"},
    {O::toRetornoRegistroConfirmado, kRegistroConfirmado, {}, nullptr},
};

} // namespace

// The flag picks the layout's own table, and the shared one is consulted only on a miss. Code 6
// gives "06-Liquidação Normal" in either layout, while 7 gives its text only when c240 is false.
QString ocorrencia(int codigo, bool c240)
{
    const char* t = c240 ? ocorrencias::textoDe(kOcorrencia240, codigo) : ocorrencias::textoDe(kOcorrencia400, codigo);
    if (!t)
        t = ocorrencias::textoDe(kOcorrenciaComum, codigo);
    // The null string means that the code is in neither table searched, as with 22 or 31. Callers
    // have to allow for it, because no generic wording is supplied here. The literals contain
    // accents, so they are decoded as UTF-8, and the source must be compiled with UTF-8 literals
    // or the text would come out garbled.
    return t ? QString::fromUtf8(t) : QString();
}

// The code is meaningful only together with tipo. The result always has text: the table's own
// words, the group's sentence with the code filled in, or the generic wording when the type has no
// entry or its entry does not list the code.
QString motivo(TZUDaTipoOcorrencia tipo, int codigo)
{
    for (const Grupo& g : kGrupos) {
        if (g.tipo != tipo)
            continue;
        // In groups worded by a list of codes textos is empty, so nothing is found and control
        // goes on to the list below.
        if (const char* t = ocorrencias::textoDe(g.textos, codigo))
            return QString::fromUtf8(t);
        // In groups with a text table this list is empty and the body does not run, which is why
        // their null palavras is never used. Otherwise a match fills in the template: 1610 under
        // the protest type ends in "(MOTIVO 1610)". With a plain %1 the integer is written without
        // thousands separators, so the code appears just as the bank numbers it.
        for (const int c : g.codigos)
            if (c == codigo)
                return QString::fromUtf8(g.palavras).arg(codigo);
        // The type was found but the code was not. Later entries belong to other types, so the
        // search ends and the generic text follows.
        break;
    }
    // Written with two digits, as the bank does: a longer code keeps its first two.
    const QString numero = QString::number(codigo);
    // A single digit is padded on the left: 5 gives "05 - Outros Motivos" and 0 gives "00 - Outros
    // Motivos". Two digits stay as they are, and 1157 gives "11 - Outros Motivos". Different long
    // codes can therefore produce the same text, so the original number cannot be recovered from
    // it.
    return (numero.size() >= 2 ? numero.left(2) : numero.rightJustified(2, QLatin1Char('0')))
        + QStringLiteral(" - Outros Motivos");
}

} // namespace kiv::finance::boleto::itau
