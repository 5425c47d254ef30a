// Caixa (SICOB) reason texts, the same in both layouts.

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/TabelaOcorrencias_p.h"

#include <QString>

namespace kiv::finance::boleto::caixa {

namespace {

using ocorrencias::Texto;
using ocorrencias::textoDe;
using O = TZUDaTipoOcorrencia;

// Reasons for the registration and instruction occurrences that escolher sends here. The numbering
// has gaps, such as 17 to 19 and 64 to 67, so the code is a key and not an index into the array.
// Each text repeats its code as a two-digit prefix, so renumbering a row means changing both
// places. Entry 60 is a single string made of three adjacent literals with line breaks inside, so
// whoever shows it must cope with more than one line.
constexpr Texto kRejeicao[] = {
    {1, "01-Código do banco inválido"},
    {2, "02-Código do Registro Detalhe Inválido."},
    {3, "03-Código do Segmento Inválido."},
    {4, "04-Transferência de Carteira/Entrada."},
    {5, "05-Código do Movimento Inválido."},
    {6, "06-Tipo/Número de Inscrição do Cedente Inválidos."},
    {7, "07-Agência/Conta/DV Inválidos."},
    {8, "08-Nosso número inválido."},
    {9, "09-Nosso Número Duplicado."},
    {10, "10-Carteira Inválida."},
    {11, "11-Forma de Cadastramento do Título Inválida."},
    {12, "12-Tipo de Documento Inválido."},
    {13, "13-Identificação da Emissão do Bloqueto Inválida."},
    {14, "14-Identificação da Distribuição do Bloqueto Inválida."},
    {15, "15-Características da Cobrança Incompatíveis."},
    {16, "16-Data de Vencimento Inválida."},
    {20, "20-Valor do Título Inválido."},
    {21, "21-Espécie do Título Inválida."},
    {23, "23-Aceite Inválido."},
    {24, "24-Data da Emissão Inválida."},
    {26, "26-Código de Juros de Mora Inválido."},
    {27, "27-Valor/Taxa de Juros de Mora Inválido."},
    {28, "28-Código do Desconto Inválido."},
    {29, "29-Valor do Desconto Maior ou Igual ao Valor do Título."},
    {30, "30-Desconto a Conceder Não Confere."},
    {32, "32-Valor do IOF Inválido."},
    {33, "33-Valor do Abatimento Inválido."},
    {37, "37-Código para Protesto Inválido."},
    {38, "38-Prazo para Protesto Inválido."},
    {40, "40-Título com Ordem de Protesto Emitida."},
    {42, "42-Código para Baixa/Devolução Inválido."},
    {43, "43-Prazo para Baixa/Devolução Inválido."},
    {44, "44-Código da Moeda Inválido."},
    {45, "45-Nome do Sacado Não Informado."},
    {46, "46-Tipo/Número de Inscrição do Sacado Inválidos."},
    {47, "47-Endereço do Sacado Não Informado."},
    {48, "48-CEP inválido."},
    {49, "49-CEP sem Praça de Cobrança (Não Localizado)."},
    {52, "52-Unidade da Federação Inválida."},
    {53, "53-Tipo/Número de Inscrição do Sacador/Avalista Inválidos."},
    {57, "57-Código da Multa Inválido."},
    {58, "58-Data da Multa Inválida."},
    {59, "59-Valor/Percentual da Multa Inválido."},
    {60, "60-Movimento para título não cadastrado. Erro genérico para as situações:\r\n"
         "“Cedente não cadastrado” ou\r\n"
         "“Agência Cedente não cadastrada ou desativada”."},
    {61, "61-Alteração da Agência Cobradora/DV Inválida."},
    {62, "62-Tipo de Impressão Inválido."},
    {63, "63-Entrada para Título já Cadastrado."},
    {68, "68-Débito Automático Agendado."},
    {69, "69-Débito Não Agendado - Erro nos Dados da Remessa."},
    {70, "70-Débito Não Agendado - Sacado Não Consta do Cadastro de Autorizante."},
    {71, "71-Débito Não Agendado - Cedente Não Autorizado pelo Sacado."},
    {72, "72-Débito Não Agendado - Cedente Não Participa da Modalidade Débito Automático."},
    {73, "73-Débito Não Agendado - Código de Moeda Diferente de Real (R$)."},
    {74, "74-Cedente não pertence a cobrança eletrônica/apelido não confere com cedente."},
    {75, "75-Débito Não Agendado, Conforme seu Pedido, Título Não Registrado."},
    {76, "76-Débito Não Agendado, Tipo/Num. Inscrição do Debitado Inválido."},
    {77, "77-Código da remessa inválido"},
    {78, "78-Data Inferior ou Igual ao Vencimento para Débito Automático."},
    {79, "79-Data Juros de Mora Inválida."},
    {80, "80-Versão do Lay out do arquivo inválido."},
    {81, "81-Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
    {82, "82-Literal REMESSA-TESTE - Obrigatório p/ fase testes."},
    {83, "83-Tipo/Número de Inscrição da Empresa Inválido."},
    {84, "84-Tipo de Operação Inválido."},
    {85, "85-Tipo de Serviço Inválido."},
    {86, "86-Forma de Lançamento Inválida."},
    {87, "87-Número da Remessa Inválido."},
    {88, "88-Número da Remessa Menor ou Igual ao da Remessa Anterior."},
    {89, "89-Lote de Serviço Inválido."},
    {90, "90-Número Sequencial do Registro Inválido."},
    {91, "91-Erro na Sequência de Segmentos do Registro Detalhe."},
    {92, "92-Código de Movimento Divergente entre Segmentos do Grupo."},
    {93, "93-Quantidade de Registros no Lote Inválida."},
    {94, "94-Quantidade de Registros no Lote Divergente."},
    {95, "95-Quantidade de Lotes no Arquivo Inválida."},
    {96, "96-Quantidade de Lotes no Arquivo Divergente."},
    {97, "97-Quantidade de Registros no Arquivo Inválida."},
    {98, "98-Quantidade de registros no arquivo divergente."},
};

// Ways a title was settled or written off. The numbers overlap those of the other tables: 8 is a
// notary's office here, an invalid nosso número in kRejeicao and protest costs in kTarifas. The
// rows start at 2, so code 1 has no text in this group.
constexpr Texto kLiquidacao[] = {
    {2, "02-Casas Lotéricas."}, {3, "03-Liquidação no próprio Banco."}, {4, "04-Compensação Eletrônica."},
    {5, "05-Compensação Convencional."}, {6, "06-Outros Canais."}, {7, "07-Correspondente Não Bancário."},
    {8, "08-Em Cartório."}, {9, "09-Comandada Banco."}, {10, "10-Comandada Cliente Arquivo."},
};

// Fees and costs behind a tariff debit, codes 1 to 11 without gaps. Code 20 has a row in kRejeicao
// but none here, so a lookup must not fall through from one table to another.
constexpr Texto kTarifas[] = {
    {1, "01-Tarifa de Extrato de Posição"}, {2, "02-Tarifa de Manutenção de Título Vencido"},
    {3, "03-Tarifa de Sustação"}, {4, "04-Tarifa de Protesto"}, {5, "05-Tarifa de Outras Instruções"},
    {6, "06-Tarifa de Outras Ocorrências"}, {7, "07-Tarifa de Envio de Duplicata ao Sacado"},
    {8, "08-Custas de Protesto"}, {9, "09-Custas de Sustação de Protesto"}, {10, "10-Custas de Cartório Distribuidor"},
    {11, "11-Custas de Edital"},
};

// The occurrence picks the table first and the code is then looked up inside it, because a code
// alone is ambiguous. The tables point to string literals, which live as long as the program, so
// the caller has nothing to free. Null means there is no text.
const char* escolher(TZUDaTipoOcorrencia tipo, int codigo)
{
    switch (tipo) {
    case O::toRetornoAlteracaoOutrosDadosRejeitada:
    case O::toRetornoInstrucaoRejeitada:
    // A confirmed registration shares the table of the refusals, so its reason is worded like one
    // of them.
    case O::toRetornoRegistroConfirmado:
    case O::toRetornoRegistroRecusado: return textoDe(kRejeicao, codigo);
    case O::toRetornoBaixado:
    case O::toRetornoLiquidado:
    case O::toRetornoLiquidadoAposBaixaOuNaoRegistro: return textoDe(kLiquidacao, codigo);
    case O::toRetornoDebitoTarifas: return textoDe(kTarifas, codigo);
    // An occurrence that needs reason texts must get a case above; until then its codes give no
    // text, whatever their value.
    default: return nullptr;
    }
}

} // namespace

// The pair decides the text: toRetornoLiquidado with 6 gives "06-Outros Canais.", while
// toRetornoDebitoTarifas with 6 gives "06-Tarifa de Outras Ocorrências". An occurrence without a
// table gives a null QString, which also tests as empty.
QString motivoSicob(TZUDaTipoOcorrencia tipo, int codigo)
{
    const char* t = escolher(tipo, codigo);
    // The texts hold accented letters and curly quotes, so they must be decoded as UTF-8; a
    // Latin-1 conversion would garble them.
    return t ? QString::fromUtf8(t) : QString();
}

} // namespace kiv::finance::boleto::caixa
