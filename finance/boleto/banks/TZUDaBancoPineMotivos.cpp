// The reason texts of the Pine returns, which Rendimento's returns give too.

#include "TZUDaBancoPine.h"

#include "finance/boleto/TabelaOcorrencias_p.h"

namespace kiv::finance::boleto::pine {

namespace {

using ocorrencias::Texto;

// Reasons for a refused entry. The tables are separate because a number changes its meaning with
// the occurrence: 5 is a bad due date here, but a title already written off or paid in
// kBaixaRejeitada. Each text repeats its own number, since callers show it without adding one, so
// key and text have to be changed together.
constexpr Texto kRecusado[] = {
    {3, "03-CEP inválido"},
    {4, "04-Sigla do Estado inválida "},
    {5, "05-Data de vencimento inválida ou fora do prazo mínimo"},
    {6, "06-Código do banco inválido"},
    {8, "08-Nome do pagador não informado"},
    {10, "10-Logradouro não informado"},
    {14, "14-Registro em duplicidade"},
    {19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {20, "20-Campo livre informado"},
    {21, "21-Título não registrado no sistema"},
    {22, "22-Título baixado ou liquidado"},
    {25, "25-CNPJ ou CPF do pagador inválido"},
    {26, "26-Espécie de documento inválida"},
    {27, "27-Data de emissão do título inválida"},
    {28, "28-Seu número não informado"},
    {29, "29-CEP é igual a espaço ou zeros ou não numérico"},
    {30, "30-Valor do título inválido"},
    {36, "36-Valor de permanência (mora) não numérico"},
    {37, "37-Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {38, "38-Valor de desconto/abatimento não numérico ou inválido"},
    {39, "39-Valor de abatimento inválido"},
    {42, "42-Título já existente em nossos registros. Nosso número não aceito"},
    {43, "43-Título enviado em duplicidade nesse movimento"},
    {44, "44-Título zerado ou em branco ou não numérico na remessa"},
    {46, "46-Título enviado fora da faixa de nosso número, estipulada para o cliente"},
    {51, "51-Tipo/Número de inscrição do sacador/avalista inválido"},
    {52, "52-Sacador/avalista não informado"},
    {53, "53-Prazo de vencimento do título excede ao da contratação"},
    {54, "54-Banco informado não é nosso correspondente 140-142"},
    {55, "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {56, "56-Nosso número no correspondente não foi informado"},
    {57, "57-Remessa contendo duas instruções incompatíveis"},
    {58, "58-Código de ocorrência inválido"},
    {60, "60-Valor de multa inválido"},
    {87, "87-Data de multa inválida"},
};
// Only three reasons are known for a refused write-off. Other codes have to be worded by the
// caller.
constexpr Texto kBaixaRejeitada[] = {
    {5, "05-Solicitação de baixa para título já baixado ou liquidado"},
    {6, "06-Solicitação de baixa para título não registrado no sistema"},
    {8, "08-Solicitação de baixa para título em float"},
};
// Some numbers repeat a text of kRecusado, such as 14 and 22, while others differ: 28 is a missing
// document number there and an active notary instruction here. A correction to one table may
// therefore belong in the other too, but not by number alone.
constexpr Texto kInstrucaoRejeitada[] = {
    {4, "04-Data de vencimento não numérica ou inválida"},
    {5, "05-Data de vencimento inválida ou fora do prazo mínimo"},
    {14, "14-Registro em duplicidade"},
    {19, "19-Data de desconto inválida ou maior que a data de vencimento"},
    {20, "20-Campo livre não informado"},
    {21, "21-Título não registrado no sistema"},
    {22, "22-Título baixado ou liquidado"},
    {26, "26-Espécie de documento inválida"},
    {27, "27-Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {28, "28-Título tem instrução de cartório ativa"},
    {29, "29-Título não tem instrução de carteira ativa"},
    {36, "36-Valor de permanência (mora) não numérico"},
    {37, "37-Título descontado. Instrução não permitida para a carteira"},
    {38, "38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {39, "39-Título em cartório"},
    {40, "40-Instrução recusada. Reprogramar prorrogação de vencimento no cartório"},
    {44, "44-Título zerado ou em branco ou não numérico na remessa"},
    {51, "51-Tipo/Número de inscrição do sacador/avalista inválido"},
    {53, "53-Prazo de vencimento do título excede ao da contratação"},
    {57, "57-Remessa contendo duas instruções incompatíveis"},
    {99, "99-Ocorrência desconhecida na remessa."},
};

} // namespace

// Looks the code up in the table of the given group and hands back the literal itself, which lives
// as long as the program and must not be freed. The texts have accents, so they have to be turned
// into a QString as UTF-8. Callers must be ready for a null pointer.
const char* textoMotivo(GrupoMotivo grupo, int codigo)
{
    // There is no default case, so a compiler that warns about unhandled enumerators will point
    // here when a group is added.
    switch (grupo) {
    case GrupoMotivo::Recusado: return ocorrencias::textoDe(kRecusado, codigo);
    case GrupoMotivo::BaixaRejeitada: return ocorrencias::textoDe(kBaixaRejeitada, codigo);
    case GrupoMotivo::InstrucaoRejeitada: return ocorrencias::textoDe(kInstrucaoRejeitada, codigo);
    }
    // Reached only with a value that is none of the groups above.
    return nullptr;
}

} // namespace kiv::finance::boleto::pine
