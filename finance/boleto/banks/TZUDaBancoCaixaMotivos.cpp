// Caixa (SIGCB) reason texts, by layout and occurrence kind.

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/TabelaOcorrencias_p.h"

#include <QString>

namespace kiv::finance::boleto::caixa {

namespace {

using ocorrencias::Texto;
using ocorrencias::textoDe;
using O = TZUDaTipoOcorrencia;

// Turns the numeric reason of a return line into a Portuguese text. motivoSigcb picks a table by
// layout and kind of occurrence, textoDe looks the number up in it, and comOutros or semOutros
// decides what a missing number gives. The tables are constants and no state is kept, so the
// result depends on the three arguments alone. The number means nothing without its table: 8 is an
// invalid Nosso Número among these rejections and a payment at a notary's office among the
// settlements.
constexpr Texto kRejeicao240[] = {
    {1, "01-Código do Banco Inválido"},
    {2, "02-Código do Registro Detalhe Inválido"},
    {3, "03-Código do Segmento Inválido"},
    {4, "04-Código do Movimento não Permitido p/ Carteira"},
    {5, "05-Código do Movimento Inválido"},
    {6, "06-Tipo/Número de Inscrição do Cedente Inválidos"},
    {7, "07-Agência/Conta/DV Inválidos"},
    {8, "08-Nosso Número Inválido"},
    {9, "09-Nosso Número Duplicado"},
    {10, "10-Carteira Inválida"},
    {11, "11-Forma de Cadastramento do Título Inválida"},
    {12, "12-Tipo de Documento Inválido"},
    {13, "13-Identificação da Emissão do Bloqueto Inválida"},
    {14, "14-Identificação da Distribuição do Bloqueto Inválida"},
    {15, "15-Características da Cobrança Incompatíveis"},
    {16, "16-Data de Vencimento Inválida"},
    {17, "17-Data de Vencimento Anterior à Data de Emissão"},
    {18, "18-Vencimento fora do Prazo de Operação"},
    {19, "19-Título a Cargo de Bco Correspondentes c/ Vencto Inferior a XX Dias"},
    {20, "20-Valor do Título Inválido"},
    {21, "21-Espécie do Título Inválida"},
    {22, "22-Espécie do Título Não Permitida para a Carteira"},
    {23, "23-Aceite Inválido"},
    {24, "24-Data da Emissão Inválida"},
    {25, "25-Data da Emissão Posterior à Data de Entrada"},
    {26, "26-Código de Juros de Mora Inválido"},
    {27, "27-Valor/Taxa de Juros de Mora Inválido"},
    {28, "28-Código do Desconto Inválido"},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "30-Desconto a Conceder Não Confere"},
    {31, "31-Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "32-Valor do IOF Inválido"},
    {33, "33-Valor do Abatimento Inválido"},
    {34, "34-Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "35-Abatimento a Conceder Não Confere"},
    {36, "36-Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "37-Código para Protesto Inválido"},
    {38, "38-Prazo para Protesto Inválido"},
    {39, "39-Pedido de Protesto Não Permitido para o Título"},
    {40, "40-Título com Ordem de Protesto Emitida"},
    {41, "41-Pedido de Cancelamento/Sustação p/ Títulos sem Instrução de Protesto"},
    {42, "42-Código para Baixa/Devolução Inválido"},
    {43, "43-Prazo para Baixa/Devolução Inválido"},
    {44, "44-Código da Moeda Inválido"},
    {45, "45-Nome do Sacado Não Informado"},
    {46, "46-Tipo/Número de Inscrição do Sacado Inválidos"},
    {47, "47-Endereço do Sacado Não Informado"},
    {48, "48-CEP Inválido"},
    {49, "49-CEP sem Praça de Cobrança (Não Localizado)"},
    {50, "50-CEP Referente a um Banco Correspondente"},
    {51, "51-CEP Incompatível com a Unidade da Federação"},
    {52, "52-Unidade da Federação Inválida"},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "54-Sacador/Avalista Não Informado"},
    {55, "55-Nosso Número no Banco Correspondente Não Informado"},
    {56, "56-Código do Banco Correspondente Não Informado"},
    {57, "57-Código da Multa Inválido"},
    {58, "58-Data da Multa Inválida"},
    {59, "59-Valor/Percentual da Multa Inválido"},
    {60, "60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
         "\"Cedente não cadastrado\" ou\r\n"
         "\"Agência Cedente não cadastrada ou desativada\""},
    {61, "61-Alteração da Agência Cobradora/DV Inválida"},
    {62, "62-Tipo de Impressão Inválido"},
    {63, "63-Entrada para Título já Cadastrado"},
    {64, "64-Número da Linha Inválido"},
    {65, "65-Código do Banco para Débito Inválido"},
    {66, "66-Agência/Conta/DV para Débito Inválido"},
    {67, "67-Dados para Débito Incompatível com a Identificação da Emissão do Bloqueto"},
    {68, "68-Débito Automático Agendado"},
    {69, "69-Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "70-Débito Não Agendado - Sacado Não Consta do Cadastro de Autorizante"},
    {71, "71-Débito Não Agendado - Cedente Não Autorizado pelo Sacado"},
    {72, "72-Débito Não Agendado - Cedente Não Participa da Modalidade Débito Automático"},
    {73, "73-Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "74-Débito Não Agendado - Data de Vencimento Inválida"},
    {75, "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado Inválido"},
    {77, "77-Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "78-Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "79-Data Juros de Mora Inválida"},
    {80, "80-Versão do Lay out do arquivo inválido"},
    {81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
    {82, "82-Literal REMESSA-TESTE - Obrigatório p/ fase testes"},
    {83, "83-Tipo/Número de Inscrição da Empresa Inválido"},
    {84, "84-Tipo de Operação Inválido"},
    {85, "85-Tipo de Serviço Inválido"},
    {86, "86-Forma de Lançamento Inválida"},
    {87, "87-Número da Remessa Inválido"},
    {88, "88-Número da Remessa Menor ou Igual ao da Remessa Anterior"},
    {89, "89-Lote de Serviço Inválido"},
    {90, "90-Número Sequencial do Registro Inválido"},
    {91, "91-Erro na Sequência de Segmentos do Registro Detalhe"},
    {92, "92-Código de Movimento Divergente entre Segmentos do Grupo"},
    {93, "93-Quantidade de Registros no Lote Inválida"},
    {94, "94-Quantidade de Registros no Lote Divergente"},
    {95, "95-Quantidade de Lotes no Arquivo Inválida"},
    {96, "96-Quantidade de Lotes no Arquivo Divergente"},
    {97, "97-Quantidade de Registros no Arquivo Inválida"},
    {98, "98-Quantidade de Registros no Arquivo Divergente"},
    {99, "99-Código de DDD inválido"},
};

// Shared by settled and written-off titles, which is why payment channels such as 06 stand beside
// write-off causes such as 12. There is no entry for 1, so that number comes out as "01 - Outros
// Motivos".
constexpr Texto kLiquidacao240[] = {
    {2, "02-Casa Lotérica"}, {3, "03-Agências CAIXA"}, {4, "04-Compensação Eletrônica"},
    {5, "05-Compensação Convencional"}, {6, "06-Internet Banking"}, {7, "07-Correspondente Bancário"},
    {8, "08-Em Cartório"}, {9, "09-Comandada Banco"}, {10, "10-Comandada Cliente via Arquivo"},
    {11, "11-Comandada Cliente On-line"}, {12, "12-Decurso Prazo - Cliente"}, {13, "13-Decurso Prazo - Banco"},
    {14, "14-Protestado"},
};

// The numbers have gaps after 21: the next ones are 31, 42 and 45. A fee numbered 25 therefore has
// no text here and comes out as "25 - Outros Motivos".
constexpr Texto kTarifas240[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Redisponibilização de Arquivo Retorno Eletrônico"},
    {13, "13-Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa Sobre Reapresentação Automática"},
    {15, "15-Banco de Sacados"},
    {16, "16-Tarifa Sobre Informações Via Fax"},
    {17, "17-Entrega Aviso Disp Bloqueto via e-amail ao sacado (s/ emissão Bloqueto)"},
    {18, "18-Emissão de Bloqueto Pré-impresso CAIXA matricial"},
    {19, "19-Emissão de Bloqueto Pré-impresso CAIXA A4"},
    {20, "20-Emissão de Bloqueto Padrão CAIXA"},
    {21, "21-Emissão de Bloqueto/Carnê"},
    {31, "31-Emissão de Aviso de Vencido"},
    {42, "42-Alteração cadastral de dados do título - sem emissão de aviso"},
    {45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
};

// Kept apart from the 240 table because the two differ: 5 and 12 to 14 are absent here, and 2 and
// 7 are worded differently. Number 5 gives "05-Compensação Convencional" in the 240 layout and "05
// - Outros Motivos" in this one.
constexpr Texto kLiquidacao400[] = {
    {2, "02-Unidade Lotérica"}, {3, "03-Agências CAIXA"}, {4, "04-Compensação Eletrônica"},
    {6, "06-Internet Banking"}, {7, "07-Correspondente CAIXAqui"}, {8, "08-Em Cartório"},
    {9, "09-Comandada Banco"}, {10, "10-Comandada Cliente via Arquivo"}, {11, "11-Comandada Cliente On-line"},
};

// These texts do not begin with their number, unlike those of the other tables, so a caller who
// wants to show the number has to add it. LerRetorno400 keeps it separately in
// MotivoRejeicaoComando. The numbering is not that of kRejeicao240 either: 20 is an invalid title
// value in both, but 21 to 23 aside, most numbers point to something else, such as 16, a due date
// there and an occurrence code here.
constexpr Texto kRejeicao400[] = {
    {1, "Remessa sem registro tipo 0"},
    {2, "Identificação inválida da CAIXA no arquivo"},
    {3, "Identificação inválida do serviço de cobrança"},
    {4, "Número da remessa inválido"},
    {5, "Data de geração da remessa inválida"},
    {6, "Tipo de registro inválido"},
    {7, "Tipo de inscrição do Beneficiário inválido"},
    {8, "Número de inscrição do Beneficiário inválido"},
    {9, "Código do Beneficiário inválido"},
    {10, "Beneficiário não cadastrado na CAIXA"},
    {11, "Agência do Beneficiário inválida"},
    {12, "Modalidade de cobrança inválida"},
    {13, "Código de emissão do boleto inválido"},
    {14, "Código de distribuição do boleto inválido"},
    {15, "Número do documento inválido"},
    {16, "Código de ocorrência inválido"},
    {17, "Identificação na CAIXA inválida (Nosso Número)"},
    {18, "Data de vencimento inválida"},
    {19, "Data de vencimento anterior à data de emissão"},
    {20, "Valor do título inválido"},
    {21, "Espécie do título inválida"},
    {22, "Aceite inválido"},
    {23, "Data de emissão inválida"},
    {24, "Nosso Número inválido para Cobrança Registrada emissão Beneficiário (14)"},
    {25, "Dígito do Nosso Número não confere"},
    {26, "Código de juros de mora inválido"},
    {27, "Data de juros de mora inválida"},
    {28, "Valor de juros de mora inválido"},
    {29, "Código de desconto inválido"},
    {30, "Data de desconto inválida"},
    {31, "Valor do desconto inválido"},
    {32, "Valor do IOF inválido"},
    {33, "Valor do abatimento inválido"},
    {34, "Tipo de inscrição do Pagador inválido"},
    {35, "Número de inscrição do Pagador inválido"},
    {36, "Nome do Pagador não informado"},
    {37, "Endereço do Pagador não informado"},
    {38, "Bairro do Pagador não informado"},
    {39, "CEP do Pagador inválido"},
    {40, "Cidade do Pagador não informada"},
    {41, "UF do Pagador inválida"},
    {42, "Data de multa inválida"},
    {43, "Valor de multa inválido"},
    {44, "Nome do Sacador/Avalista inválido"},
    {45, "Código de protesto inválido"},
    {46, "Prazo de protesto inválido"},
    {47, "Prazo de devolução inválido"},
    {48, "Código da moeda inválido"},
    {49, "Número sequencial do registro inválido"},
    {50, "Título já cadastrado na CAIXA"},
    {51, "Título não cadastrado na CAIXA"},
    {52, "Movimento não permitido para o título"},
    {53, "“USO DA EMPRESA” obrigatório"},
    {54, "Remessa sem registro tipo 9"},
    {55, "Quantidade de registros da remessa divergente"},
    {56, "Identificacao inválida da empresa na CAIXA"},
    {57, "Identificacao inválida da empresa na CAIXA"},
    {58, "Identificacao inválida da empresa na CAIXA"},
    {59, "Identificacao inválida da empresa na CAIXA"},
    {60, "Valor do título menor que o mínimo permitido"},
    {61, "Valor do título maior que o máximo permitido"},
    {62, "Instrução de protesto incompatível com a espécie do título"},
    {63, "Título vencido não pode ser registrado"},
    {64, "Alteração não permitida para título liquidado ou baixado"},
    {65, "E-mail do Pagador inválido"},
    {66, "Telefone do Pagador inválido"},
    {67, "Mensagem do boleto inválida"},
    {68, "Pedido de SMS sem telefone do Pagador"},
    {69, "Pedido de postagem sem endereço do Pagador"},
    {70, "Reenvio de boleto não permitido para o título"},
    {71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
};

// Used for one kind of occurrence in the 400 layout, the fee for keeping overdue titles. It runs
// from 1 to 12 without gaps, and a number outside that range gives an empty text.
constexpr Texto kTarifaVencido400[] = {
    {1, "01-Entrada de Título"},
    {2, "02-Pedido de Baixa"},
    {3, "03-Concessão de Abatimento"},
    {4, "04-Cancelamento de Abatimento"},
    {5, "05-Alteração de Vencimento"},
    {6, "06-Alteração do uso da Empresa"},
    {7, "07-Alteração do Prazo de Protesto"},
    {8, "08-Alteração do Prazo de Devolução"},
    {9, "09-Alteração de outros dados"},
    {10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
    {11, "11-Alteração da opção de Protesto para Devolução"},
    {12, "12-Alteração da opção de Devolução para Protesto"},
};

// For tables where an unknown number should still show up in the text. The caller passes the
// number a second time because a null texto no longer tells which one was looked up.
QString comOutros(const char* texto, int codigo)
{
    // The tables hold narrow strings with accented letters and are decoded as UTF-8 here, so the
    // literals have to reach the program in that encoding or the accents will come out wrong.
    if (texto)
        return QString::fromUtf8(texto);
    // Padding adds a zero but does not cut: 5 gives "05 - Outros Motivos", 0 gives "00 - Outros
    // Motivos" and 100 gives "100 - Outros Motivos". The spaces around the hyphen set this
    // fallback apart from the table texts, which are written like "05-".
    return QString::number(codigo).rightJustified(2, QLatin1Char('0')) + QStringLiteral(" - Outros Motivos");
}

// For tables where an unknown number gives an empty string, so a caller can test for a missing
// text with isEmpty. The number itself is lost here and must be kept by the caller if it matters.
QString semOutros(const char* texto) { return texto ? QString::fromUtf8(texto) : QString(); }

} // namespace

// An empty result has two causes: the kind of occurrence has no table in the chosen layout, or
// semOutros found no text for the number. To add a kind, put its case in the switch of the right
// layout and choose the helper by what an unknown number should give.
QString motivoSigcb(bool c240, TZUDaTipoOcorrencia tipo, int codigo)
{
    if (c240) {
        // Every path of this switch returns, the default included, so a 240 reason does not fall
        // through to the 400 tables below.
        switch (tipo) {
        // These four kinds share one table. The confirmed entry is among them, so a title the bank
        // accepted can also carry a text from the rejection list.
        case O::toRetornoAlteracaoOutrosDadosRejeitada:
        case O::toRetornoInstrucaoRejeitada:
        case O::toRetornoRegistroConfirmado:
        case O::toRetornoRegistroRecusado: return comOutros(textoDe(kRejeicao240, codigo), codigo);
        case O::toRetornoBaixado:
        // Written-off and settled titles use the same table, and number 14 gives "14-Protestado"
        // for both.
        case O::toRetornoLiquidado: return comOutros(textoDe(kLiquidacao240, codigo), codigo);
        // Fees have a table in this layout only; in the 400 switch the same kind ends in the
        // default and gives an empty text.
        case O::toRetornoDebitoTarifas: return comOutros(textoDe(kTarifas240, codigo), codigo);
        // A kind without a table gives an empty string even for a valid number. The "Outros
        // Motivos" fallback belongs to the kinds listed above.
        default: return {};
        }
    }
    // Covers fewer kinds than the 240 switch: a confirmed entry or a rejected instruction gives an
    // empty text here, while the overdue-title fee has a case only in this one.
    switch (tipo) {
    case O::toRetornoBaixado:
    // The one 400 lookup with the numbered fallback: 12 is not in the table and gives "12 - Outros
    // Motivos".
    case O::toRetornoLiquidado: return comOutros(textoDe(kLiquidacao400, codigo), codigo);
    // Number 50 gives "Título já cadastrado na CAIXA", while 72, one past the end of the table,
    // gives an empty string and not "Outros Motivos".
    case O::toRetornoRegistroRecusado: return semOutros(textoDe(kRejeicao400, codigo));
    // Number 3 gives "03-Concessão de Abatimento"; 13 is past the end and gives an empty string.
    case O::toRetornoTarifaDeManutencaoDeTitulosVencidos: return semOutros(textoDe(kTarifaVencido400, codigo));
    default: return {};
    }
}

} // namespace kiv::finance::boleto::caixa
