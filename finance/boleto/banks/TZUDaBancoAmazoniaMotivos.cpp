// Banco da Amazônia reason texts, by occurrence kind.

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/TabelaOcorrencias_p.h"

#include <QString>

namespace kiv::finance::boleto::amazonia {

namespace {

using ocorrencias::Texto;
using ocorrencias::textoDe;
using O = TZUDaTipoOcorrencia;

constexpr Texto kBaixa240[] = {
    {0, "00-Solicitada pelo cliente"},
    {14, "14-Título protestado"},
    {15, "15-Título Excluído"},
    {18, "18-Pagamento parcial"},
    {19, "19-Baixa por decurso de prazo"},
    {31, "31-Baixa por vencimento do prazo de cobrança"},
    {32, "32-Baixa por decurso de prazo - banco"},
    {33, "33-Baixa por decurso de prazo - cliente"},
    {34, "34-Baixa por transferência de carteira"},
    {46, "46-Baixa por devolução"},
    {47, "47-Baixa por ordem judicial"},
    {51, "51-Baixa por pagamento direto ao beneficiário"},
    {90, "90-Baixa automática"},
};

constexpr Texto kBaixa400[] = {
    {0, "00-Solicitada pelo cliente"},
    {14, "14-Título protestado"},
    {15, "15-Protestado"},
    {18, "18-Pagamento parcial"},
    {19, "19-Baixa por decurso de prazo"},
    {31, "31-Baixa por vencimento do prazo de cobrança"},
    {32, "32-Baixa por decurso de prazo - banco"},
    {33, "33-Baixa por decurso de prazo - cliente"},
    {34, "34-Baixa por transferência de carteira"},
    {46, "46-Baixa por devolução"},
    {47, "47-Baixa por ordem judicial"},
    {51, "51-Baixa por pagamento direto ao beneficiário"},
    {90, "90-Baixa automática"},
};

constexpr Texto kRecusa[] = {
    {1, "01-Identificação inválida"},
    {2, "02-Variação da carteira inválida"},
    {3, "03-Valor dos juros por um dia inválido"},
    {4, "04-Valor do desconto inválido"},
    {5, "05-Espécie de título inválida para carteira"},
    {6, "06-Espécie de valor variável inválido"},
    {7, "07-Prefixo da agência usuária inválido"},
    {8, "08-Valor do título/apólice inválido"},
    {9, "09-Data de vencimento inválida"},
    {10, "10-Fora do prazo/só admissível na carteira"},
    {11, "11-Inexistência de margem para desconto"},
    {12, "12-O banco não tem agência na praça do sacado"},
    {13, "13-Razões cadastrais"},
    {14, "14-Sacado interligado com o sacador"},
    {15, "15-Título sacado contra órgão do poder público"},
    {16, "16-Título preenchido de forma irregular"},
    {17, "17-Título rasurado"},
    {18, "18-Endereço do sacado não localizado ou incompleto"},
    {19, "19-Código do cedente inválido"},
    {20, "20-Nome/endereço do cliente não informado"},
    {21, "21-Carteira inválida"},
    {22, "22-Quantidade de valor variável inválida"},
    {23, "23-Faixa nosso número excedida"},
    {24, "24-Valor do abatimento inválido"},
    {25, "25-Novo número do título dado pelo cedente inválido"},
    {26, "26-Valor do IOF de seguro inválido"},
    {27, "27-Nome do sacado/cedente inválido"},
    {28, "28-Data do novo vencimento inválida"},
    {29, "29-Endereço não informado"},
    {30, "30-Registro de título já liquidado"},
    {31, "31-Número do borderô inválido"},
    {32, "32-Nome da pessoa autorizada inválido"},
    {33, "33-Nosso número já existente"},
    {34, "34-Número da prestação do contrato inválido"},
    {35, "35-Percentual de desconto inválido"},
    {36, "36-Dias para fichamento de protesto inválido"},
    {37, "37-Data de emissão inválida"},
    {38, "38-Data do vencimento anterior à data da emissão"},
    {39, "39-Comando de alteração indevido para a carteira"},
    {40, "40-Tipo de moeda inválido"},
    {41, "41-Abatimento não permitido"},
    {42, "42-CEP do sacado inválido"},
    {43, "43-Código de unidade variável incompatível com a data de emissão do título"},
    {44, "44-Dados para débito ao sacado inválidos"},
    {45, "45-Carteira/variação encerrada"},
    {46, "46-Título já se encontra na situação pretendida"},
    {47, "47-Código do cedente inválido"},
    {48, "48-Número do contrato inválido"},
    {49, "49-Título recusado"},
    {50, "50-Título não cadastrado"},
    {51, "51-Número da prestação do contrato não cadastrada"},
    {52, "52-Agência cobradora inválida"},
    {53, "53-Prazo de vencimento inválido"},
    {54, "54-Número de dias de protesto inválido"},
    {55, "55-Desconto a conceder não confere"},
    {56, "56-Valor do título maior que o permitido"},
    {57, "57-Data de vencimento diferente da registrada"},
    {58, "58-Prazo de vencimento excedido"},
    {59, "59-Abatimento maior ou igual ao valor do título"},
    {60, "60-Dados do sacador/avalista inválidos"},
    {61, "61-Espécie de documento inválida"},
    {62, "62-Código de ocorrência inválido"},
    {63, "63-DV do nosso número inválido"},
    {64, "64-Nosso número inválido"},
    {65, "65-Código da multa inválido"},
    {66, "66-Valor da multa inválido"},
    {67, "66-Título/carne rejeitado"},
    {68, "68-Débito não agendado - título não registrado"},
    {69, "69-Débito não agendado - sacado não consta do cadastro de autorizante"},
    {70, "70-Débito não agendado - cedente não autorizado pelo sacado"},
    {71, "71-Débito não agendado - cedente não participa do débito automático"},
    {72, "72-Débito não agendado - código de moeda diferente de R$"},
    {73, "73–Numero do controle do participante inválido"},
    {74, "74–Data de desconto inválida"},
    {75, "75–Valor do juros de mora inválido"},
    {76, "76–Data de juros de mora inválida"},
    {77, "77–Percentual de multa inválido"},
    {80, "80-Nosso número já registrado"},
    {81, "81-Dados do sacado inválidos"},
    {82, "82-CPF/CNPJ do sacado inválido"},
    {83, "83-Tipo de inscrição do sacado inválido"},
    {84, "84-Valor mínimo de cobrança inválido"},
    {99, "99-Outros motivos"},
};

constexpr Texto kTarifas[] = {
    {1, "01-Tarifa de Extrato de Posição"},
    {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"},
    {4, "04-Tarifa de Protesto"},
    {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"},
    {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"},
    {9, "09-Custas de Sustação de Protesto"},
    {10, "10-Custas do Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
    {12, "12-Tarifa sobre Devolução de Título Vencido"},
    {13, "13-Tarifa sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "14-Tarifa sobre Reapresentação Automática"},
    {15, "15-Tarifa sobre Rateio de Crédito"},
    {16, "16-Tarifa sobre Informações via Fax"},
    {17, "17-Tarifa sobre Prorrogação de Vencimento"},
    {18, "18-Tarifa sobre Alteração de Abatimento/Desconto"},
    {19, "19-Tarifa sobre Arquivo Mensal"},
    {20, "20-Tarifa sobre Emissão de Bloqueto Pré-emitido pelo Banco"},
};

constexpr Texto kLiquidacao[] = {
    {1, "01-Liquidação normal"},
    {2, "02-Liquidação parcial"},
    {3, "03-Liquidação por saldo"},
    {4, "04-Liquidação com cheque a compensar"},
    {5, "05-Liquidação de título sem registro (carteira 7 tipo 4)"},
    {7, "07-Liquidação na apresentação"},
    {9, "09-Liquidação em cartório"},
};

constexpr Texto kEntrada[] = {
    {0, "00-Por meio magnético"},
    {11, "11-Por via convencional"},
    {16, "16-Por alteração do código do cedente"},
    {17, "17-Por alteração da variação"},
    {18, "18-Por alteração da carteira"},
};

constexpr Texto kTipoCobranca[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"},
};

} // namespace

QString motivo(bool c240, TZUDaTipoOcorrencia tipo, int codigo)
{
    const char* t = nullptr;
    switch (tipo) {
    case O::toRetornoBaixado:
    case O::toRetornoBaixaSolicitada:
    case O::toRetornoDebitoEmConta: t = c240 ? textoDe(kBaixa240, codigo) : textoDe(kBaixa400, codigo); break;
    case O::toRetornoComandoRecusado: t = textoDe(kRecusa, codigo); break;
    case O::toRetornoDebitoTarifas: t = textoDe(kTarifas, codigo); break;
    case O::toRetornoLiquidado:
    case O::toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case O::toRetornoLiquidadoEmCartorio:
    case O::toRetornoLiquidadoPorConta:
    case O::toRetornoLiquidadoSemRegistro:
    case O::toRetornoTituloPagoEmCheque: t = textoDe(kLiquidacao, codigo); break;
    case O::toRetornoRegistroConfirmado: t = textoDe(kEntrada, codigo); break;
    case O::toRetornoTipoCobrancaAlterado: t = textoDe(kTipoCobranca, codigo); break;
    default: break;
    }
    return t ? QString::fromUtf8(t) : QString();
}

} // namespace kiv::finance::boleto::amazonia
