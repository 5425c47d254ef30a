// Sicoob: the reasons a return gives, in three groups of occurrences.

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/TabelaOcorrencias_p.h"

#include <QString>

#include <span>

namespace kiv::finance::boleto::sicoob {

namespace {

using O = TZUDaTipoOcorrencia;
using ocorrencias::Texto;

// Turns the occurrence type and numeric reason of a return into a Portuguese text. Three constant
// tables pair codes with texts, kGrupos ties each occurrence type it lists to one of them, and
// motivo picks the table by type before it looks up the code. The type has to come first because
// the same number has several meanings: 3 is an invalid segment in this table, a cash settlement
// at the counter in kLiquidacoes and a fee for stopping a protest in kTarifas. Nothing here
// changes at run time, so calls share no mutable state.
constexpr Texto kRejeicoes[] = {
    {0, "Outros Motivos"},
    {1, "Código do Banco Inválido"},
    {2, "Código do Registro Detalhe Inválido"},
    {3, "Código do Segmento Inválido"},
    {4, "Código de Movimento Não Permitido para Carteira"},
    {5, "Código de Movimento Inválido"},
    {6, "Tipo/Número de Inscrição do Beneficiário Inválidos"},
    {7, "Agência/Conta/DV Inválido"},
    {8, "Nosso Número Inválido"},
    {9, "Nosso Número Duplicado"},
    {10, "Carteira Inválida"},
    {11, "Forma de Cadastramento do Título Inválido"},
    {12, "Tipo de Documento Inválido"},
    {13, "Identificação da Emissão do Boleto Inválida"},
    {14, "Identificação da Distribuição do Boleto Inválida"},
    {15, "Características da Cobrança Incompatíveis"},
    {16, "Data de Vencimento Inválida"},
    {17, "Data de Vencimento Anterior a Data de Emissão"},
    {18, "Vencimento Fora do Prazo de Operação"},
    {19, "Título a Cargo de Bancos Correspondentes com Vencimento Inferior a XX Dias"},
    {20, "Valor do Título Inválido"},
    {21, "Espécie do Título Inválida"},
    {22, "Espécie do Título Não Permitida para a Carteira"},
    {23, "Aceite Inválido"},
    {24, "Data da Emissão Inválida"},
    {25, "Data da Emissão Posterior a Data de Entrada"},
    {26, "Código de Juros de Mora Inválido"},
    {27, "Valor/Taxa de Juros de Mora Inválido"},
    {28, "Código do Desconto Inválido"},
    {29, "Valor do Desconto Maior ou Igual ao Valor do Título"},
    {30, "Desconto a Conceder Não Confere"},
    {31, "Concessão de Desconto - Já Existe Desconto Anterior"},
    {32, "Valor do IOF Inválido"},
    {33, "Valor do Abatimento Inválido"},
    {34, "Valor do Abatimento Maior ou Igual ao Valor do Título"},
    {35, "Valor a Conceder Não Confere"},
    {36, "Concessão de Abatimento - Já Existe Abatimento Anterior"},
    {37, "Código para Protesto Inválido"},
    {38, "Prazo para Protesto Inválido"},
    {39, "Pedido de Protesto Não Permitido para o Título"},
    {40, "Título com Ordem de Protesto Emitida"},
    {41, "Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
    {42, "Código para Baixa/Devolução Inválido"},
    {43, "Prazo para Baixa/Devolução Inválido"},
    {44, "Código da Moeda Inválido"},
    {45, "Nome do Pagador Não Informado"},
    {46, "Tipo/Número de Inscrição do Pagador Inválidos"},
    {47, "Endereço do Pagador Não Informado"},
    {48, "CEP Inválido"},
    {49, "CEP Sem Praça de Cobrança (Não Localizado)"},
    {50, "CEP Referente a um Banco Correspondente"},
    {51, "CEP incompatível com a Unidade da Federação"},
    {52, "Unidade da Federação Inválida"},
    {53, "Tipo/Número de Inscrição do Sacador/Avalista Inválidos"},
    {54, "Sacador/Avalista Não Informado"},
    {55, "Nosso número no Banco Correspondente Não Informado"},
    {56, "Código do Banco Correspondente Não Informado"},
    {57, "Código da Multa Inválido"},
    {58, "Data da Multa Inválida"},
    {59, "Valor/Percentual da Multa Inválido"},
    {60, "Movimento para Título Não Cadastrado"},
    {61, "Alteração da Agência Cobradora/DV Inválida"},
    {62, "Tipo de Impressão Inválido"},
    {63, "Entrada para Título já Cadastrado"},
    {64, "Número da Linha Inválido"},
    {65, "Código do Banco para Débito Inválido"},
    {66, "Agência/Conta/DV para Débito Inválido"},
    {67, "Dados para Débito incompatível com a Identificação da Emissão do Boleto"},
    {68, "Débito Automático Agendado"},
    {69, "Débito Não Agendado - Erro nos Dados da Remessa"},
    {70, "Débito Não Agendado - Pagador Não Consta do Cadastro de Autorizante"},
    {71, "Débito Não Agendado - Beneficiário Não Autorizado pelo Pagador"},
    {72, "Débito Não Agendado - Beneficiário Não Participa da Modalidade Débito Automático"},
    {73, "Débito Não Agendado - Código de Moeda Diferente de Real (R$)"},
    {74, "Débito Não Agendado - Data Vencimento Inválida"},
    {75, "Débito Não Agendado, Conforme seu Pedido, Título Não Registrado"},
    {76, "Débito Não Agendado, Tipo/Num. Inscrição do Debitado, Inválido"},
    {77, "Transferência para Desconto Não Permitida para a Carteira do Título"},
    {78, "Data Inferior ou Igual ao Vencimento para Débito Automático"},
    {79, "Data Juros de Mora Inválido"},
    {80, "Data do Desconto Inválida"},
    {81, "Tentativas de Débito Esgotadas - Baixado"},
    {82, "Tentativas de Débito Esgotadas - Pendente"},
    {83, "Limite Excedido"},
    {84, "Número Autorização Inexistente"},
    {85, "Título com Pagamento Vinculado"},
    {86, "Seu Número Inválido"},
    {87, "e-mail/SMS enviado"},
    {88, "e-mail Lido"},
    {89, "e-mail/SMS devolvido - endereço de e-mail ou número do celular incorreto ‘90’= e-mail devolvido - caixa postal cheia"},
    {91, "e-mail/número do celular do Pagador não informado"},
    {92, "Pagador optante por Boleto Eletrônico - e-mail não enviado"},
    {93, "Código para emissão de boleto não permite envio de e-mail"},
    {94, "Código da Carteira inválido para envio e-mail"},
    {95, "Contrato não permite o envio de e-mail"},
    {96, "Número de contrato inválido"},
    {97, "Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {98, "Rejeição de dispensa de prazo limite de recebimento"},
    {99, "Rejeição da alteração do número do título dado pelo Beneficiário"},
    {101, "Registro Rejeitado – Pagador sem endereço"},
    {102, "Registro Rejeitado – Valor do título acima do limite"},
    {103, "Registro Rejeitado – Título sem carteira de cobrança"},
    {104, "Registro Rejeitado – Beneficiário bloqueado"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {106, "Registro Rejeitado – Título já Baixado"},
    {107, "Registro Rejeitado – Título em Cartório"},
    {108, "Registro Rejeitado – Pagamento parcial não permitido"},
    {109, "Não autoriza pagamento parcial"},
    {201, "Autoriza recebimento parcial"},
    {202, "Quantidade de pagamentos parciais inválida"},
    {203, "Tipo de valor mínimo/máximo inválido"},
    {204, "Valor Máximo/Percentual Inválido"},
    {205, "Valor Mínimo/Percentual Inválido"},
};

// Reasons for titles that were settled, written off or moved. The codes run from 1 to 15 and then
// jump to 30, so the position in the array is not the code: index 15 holds code 30. A new reason
// therefore needs its own number beside its text. There is no entry for 0, so a settled title with
// reason 0 ends in the fallback of motivo as "00 - Outros Motivos".
constexpr Texto kLiquidacoes[] = {
    {1, "Por Saldo"},
    {2, "Por Conta"},
    {3, "Liquidação no Guichê de Caixa em Dinheiro"},
    {4, "Compensação Eletrônica"},
    {5, "Compensação Convencional"},
    {6, "Por Meio Eletrônico"},
    {7, "Após Feriado Local"},
    {8, "Em Cartório"},
    {9, "Comandada Banco"},
    {10, "Comandada Cliente Arquivo"},
    {11, "Comandada Cliente On-line"},
    {12, "Decurso Prazo - Cliente"},
    {13, "Decurso Prazo - Banco"},
    {14, "Protestado"},
    {15, "Título Excluído"},
    {30, "Liquidação no Guichê de Caixa em Cheque"},
    {31, "Liquidação em banco correspondente"},
    {32, "Liquidação Terminal de Auto-Atendimento"},
    {33, "Liquidação na Internet (Home banking)"},
    {34, "Liquidado Office Banking"},
    {35, "Liquidado Correspondente em Dinheiro"},
    {36, "Liquidado Correspondente em Cheque"},
    {37, "Liquidado por meio de Central de Atendimento (Telefone)"},
};

// Reasons for fee debits, reached from a single row of kGrupos. The codes 1 to 20 have no gaps but
// start at 1, so code 1 sits at index 0. A code beyond the end, such as 21, still gives the reader
// something to go by: "21 - Outros Motivos".
constexpr Texto kTarifas[] = {
    {1, "Tarifa de Extrato de Posição"},
    {2, "Tarifa de Manutenção de Título Vencido"},
    {3, "Tarifa de Sustação"},
    {4, "Tarifa de Protesto"},
    {5, "Tarifa de Outras Instruções"},
    {6, "Tarifa de Outras Ocorrências"},
    {7, "Tarifa de Envio de Duplicata ao Pagador"},
    {8, "Custas de Protesto"},
    {9, "Custas de Sustação de Protesto"},
    {10, "Custas de Cartório Distribuidor"},
    {11, "Custas de Edital"},
    {12, "Tarifa Sobre Devolução de Título Vencido"},
    {13, "Tarifa Sobre Registro Cobrada na Baixa/Liquidação"},
    {14, "Tarifa Sobre Reapresentação Automática"},
    {15, "Tarifa Sobre Rateio de Crédito"},
    {16, "Tarifa Sobre Informações Via Fax"},
    {17, "Tarifa Sobre Prorrogação de Vencimento"},
    {18, "Tarifa Sobre Alteração de Abatimento/Desconto"},
    {19, "Tarifa Sobre Arquivo mensal (Em Ser)"},
    {20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
};

// Joins one occurrence type to the table that explains its reasons. Several rows may point at the
// same table, which keeps each text in one place: a correction in kRejeicoes reaches all four
// types that use it.
struct Grupo {
    // The key of the row. It should appear once in kGrupos, since motivo returns from the first
    // row that matches and a second row with the same type would have no effect.
    TZUDaTipoOcorrencia tipo;
    // A view that owns nothing: it holds a pointer and a length into one of the tables above.
    // Those arrays have static storage and outlive every lookup; a span over a local or temporary
    // array would dangle.
    std::span<const Texto> textos;
};

// The order of the rows does not affect the result as long as the types differ. A confirmed
// registration shares the table of the refusals, which also holds notices that refuse nothing,
// such as 68 for a scheduled automatic debit or 87 for a message sent. An occurrence type without
// a row here gets no reason text at all, whatever its code.
const Grupo kGrupos[] = {
    {O::toRetornoAlteracaoDadosRejeitados, kRejeicoes},
    {O::toRetornoInstrucaoRejeitada, kRejeicoes},
    {O::toRetornoRegistroConfirmado, kRejeicoes},
    {O::toRetornoRegistroRecusado, kRejeicoes},
    {O::toRetornoBaixaPorProtesto, kLiquidacoes},
    {O::toRetornoBaixaSimples, kLiquidacoes},
    {O::toRetornoLiquidado, kLiquidacoes},
    {O::toRetornoLiquidadoAposBaixaOuNaoRegistro, kLiquidacoes},
    {O::toRetornoTransferenciaCarteira, kLiquidacoes},
    {O::toRetornoDebitoTarifas, kTarifas},
};

} // namespace

// Gives three kinds of result: the text of the table, a numbered generic text when the type is
// known but the code is not, and an empty string when the type has no table. Callers can thus tell
// an unknown reason from an occurrence that carries none.
QString motivo(TZUDaTipoOcorrencia tipo, int codigo)
{
    // A linear search is enough for ten rows, and the loop ends at the first match, because both
    // paths after the type test return.
    for (const Grupo& g : kGrupos) {
        // Compares the type alone. A code missing from this type's table is not sought in the
        // other tables, where the same number would bring up an unrelated text.
        if (g.tipo != tipo)
            continue;
        // A null pointer means that the table has no such code, and control then falls to the
        // generic text below. The literals hold accented letters and are decoded as UTF-8, so this
        // source has to be compiled with UTF-8 string literals or the texts come out garbled.
        if (const char* t = ocorrencias::textoDe(g.textos, codigo))
            return QString::fromUtf8(t);
        // Keeps the number visible so that the user can look it up elsewhere. It is padded with
        // zeros to two digits but not cut: 0 for a fee gives "00 - Outros Motivos", and 110 for a
        // refusal gives "110 - Outros Motivos".
        return QString::number(codigo).rightJustified(2, QLatin1Char('0')) + QStringLiteral(" - Outros Motivos");
    }
    // Reached only when no row has this type. The result is a null QString, for which isEmpty is
    // true.
    return {};
}

} // namespace kiv::finance::boleto::sicoob
