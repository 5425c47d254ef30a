// Daycoval: the reasons a return gives for a refused entry, a refused write-off or instruction.

#include "finance/boleto/BoletoEnums.h"

#include <QString>

#include <span>

namespace kiv::finance::boleto::daycoval {

namespace {

using O = TZUDaTipoOcorrencia;

// Turns the reason code of a refused operation into the bank's wording. The occurrence kind picks
// one of three tables, because the same code means different things in each: "20" is a free field
// for a refused instruction but a non-numeric IOF value for a refused entry. The chosen table is
// then searched from the top for an exact match. Codes are text rather than numbers, since "EB" is
// one of them and leading zeros count.
struct Motivo {
    const char* codigo;
    const char* texto;
};

// Reached through toRetornoBaixaRejeitada. Here "05" means the title was already written off or
// settled, while in the other two tables the same code is about the due date.
constexpr Motivo kBaixaRejeitada[] = {
    {"05", "05-Solicitação de baixa para título já baixado ou liquidado"},
    {"06", "06-Solicitação de baixa para título não registrado no sistema"},
    {"08", "08-Solicitação de baixa para título em float"},
};

// Order does not matter to the search, but a code must appear once per table, because a second
// entry with the same code would never be reached. The text repeats its code at the front, so both
// parts have to change together.
constexpr Motivo kInstrucaoRejeitada[] = {
    {"04", "04-Data de Vencimento não numérica ou inválida"},
    {"05", "05-Data de vencimento inválida ou fora do prazo mínimo"},
    {"14", "14-Registro em duplicidade"},
    {"19", "19-Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20-Campo livre informado"},
    {"21", "21-Título não registrado no sistema"},
    {"22", "22-Título baixada ou liquidado"},
    {"26", "26-Espécie de documento inválida"},
    {"27", "27-Instrução não aceita, pôr não ter sido emitida ordem de protesto ao cartório"},
    {"28", "28-Título tem instrução de cartório ativa"},
    {"29", "29-Título não tem instrução de cartório ativa"},
    {"30", "30-Existe instrução de não protestar, ativa para o título"},
    {"36", "36-Valor de permanência (mora) não numérico"},
    {"37", "37-Título Descontado Instrução não permitida para a carteira"},
    {"38", "38-Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa"},
    {"39", "39-Título em cartório"},
    {"40", "40-Instrução recusada - cobrança vinculada / caucionada"},
    {"44", "44-Título zerado ou em brancos ou não numérico na remessa"},
    {"99", "99-Ocorrência desconhecida na remessa"},
};

// The one table with a letter code, "EB", which is why callers pass the code as a string and not
// as an integer.
constexpr Motivo kEntradaRejeitada[] = {
    {"03", "03-CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {"04", "04-Sigla do Estado inválida"},
    {"05", "05-Data de Vencimento inválida ou fora do prazo mínimo"},
    {"06", "06-Código do Banco inválido"},
    {"08", "08-Nome do sacado não informado"},
    {"10", "10-Logradouro não informado"},
    {"14", "14-Registro em duplicidade"},
    {"19", "19-Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20-Valor de IOF não numérico"},
    {"21", "21-Movimento para título não cadastrado no sistema"},
    {"22", "22-Valor de desconto + abatimento maior que o valor do título"},
    {"25", "25-CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {"26", "26-Espécie de documento inválida"},
    {"27", "27-Data de emissão do título inválida"},
    {"28", "28-Seu número não informado"},
    {"29", "29-CEP é igual a espaço ou zeros; ou não numérico"},
    {"30", "30-Valor do título não numérico ou inválido"},
    {"36", "36-Valor de permanência (mora) não numérico"},
    {"37", "37-Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {"38", "38-Valor de desconto/abatimento não numérico ou inválido"},
    {"39", "39-Valor de abatimento não numérico"},
    {"42", "42-Título já existente em nossos registros. Nosso número não aceito"},
    {"43", "43-Título enviado em duplicidade nesse movimento"},
    {"44", "44-Título zerado ou em branco; ou não numérico na remessa"},
    {"46", "46-Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
    {"51", "51-Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {"52", "52-Sacador/Avalista não informado"},
    {"53", "53-Prazo de vencimento do título excede ao da contratação"},
    {"54", "54-Banco informado não é nosso correspondente 140-142"},
    {"55", "55-Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {"56", "56-Nosso número no correspondente não foi informado"},
    {"57", "57-Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {"58", "58-Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {"60", "60-CNPJ/CPF do sacado inválido – título recusado"},
    {"87", "87-Excede Prazo máximo entre emissão e vencimento"},
    {"99", "99-Título não acatado pelo banco – entrar em contato Gerente da conta"},
    {"EB", "EB-HSBC não aceita endereço de sacado com mais de 38 caracteres"},
};

// Takes a span so that one search serves tables of different lengths.
QString procurar(std::span<const Motivo> tabela, const QString& codigo)
{
    // The comparison is exact: "05" is found but "5" or "05 " is not, so the caller must pass two
    // characters without padding. Codes are plain ASCII and can be compared as Latin-1, whereas
    // the texts hold accents and dashes and need fromUtf8.
    for (const Motivo& m : tabela)
        if (codigo == QLatin1String(m.codigo))
            return QString::fromUtf8(m.texto);
    // An unlisted code is not lost: "77" comes back as "77-Motivo desconhecido", and an empty one
    // as "-Motivo desconhecido".
    return codigo + QStringLiteral("-Motivo desconhecido");
}

} // namespace

// Has external linkage, unlike the tables and the search, which stay private to the unnamed
// namespace.
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo)
{
    switch (tipo) {
    case O::toRetornoBaixaRejeitada: return procurar(kBaixaRejeitada, codigo);
    case O::toRetornoInstrucaoRejeitada: return procurar(kInstrucaoRejeitada, codigo);
    case O::toRetornoRegistroRecusado: return procurar(kEntradaRejeitada, codigo);
    // Kinds other than the three refusals give an empty string, which differs from the
    // unknown-reason text. A caller can thus tell "no reasons for this kind" from "a code not in
    // the table".
    default: return {};
    }
}

} // namespace kiv::finance::boleto::daycoval
