// Original and Industrial do Brasil: the reasons a return gives for a refused entry, a refused
// write-off or a refused instruction.

#include "finance/boleto/BoletoEnums.h"
#include "finance/boleto/TextoCnab_p.h"

#include <QString>

#include <span>

namespace kiv::finance::boleto::original {

namespace {

using O = TZUDaTipoOcorrencia;

// One row pairs a reason code with the text shown for it. Both members point at string literals,
// which live as long as the program, so the tables are constants and a row owns nothing. The two
// are decoded differently below: the code as Latin-1, the text as UTF-8.
struct Motivo {
    // Two ASCII characters, with the leading zero written out in numeric codes. It must stay
    // ASCII, as procurar reads it through fromLatin1 and QLatin1String, where an accented UTF-8
    // letter would turn into two characters and match nothing.
    const char* codigo;
    // Repeats the code in front, so procurar can hand it back as it is with no prefix to add. A
    // new row must keep the two in step by hand, because nothing compares them. The accents and
    // long dashes need the literals to be UTF-8.
    const char* texto;
};

// The same number means something else from group to group: 05 is a title already written off
// here, but a bad due date for an entry or an instruction. That is why the three tables can't be
// merged into one, and why motivo picks the table by kind before it looks at the code. The codes
// here are all numeric.
constexpr Motivo kBaixaRejeitada[] = {
    {"05", "05 - Solicitação de baixa para título já baixado ou liquidado"},
    {"06", "06 - Solicitação de baixa para título não registrado no sistema"},
    {"08", "08 - Solicitação de baixa para título em float"},
};

// Numbers and letter pairs share this table, and procurar tells them apart row by row. The first
// match wins, so a code given twice would hide its second text; each code stands here once, and
// the row order therefore has no effect. Some codes mean something else for entries, such as 20:
// the free field here, the IOF amount there.
constexpr Motivo kInstrucaoRejeitada[] = {
    {"04", "04 - Data de vencimento não numérica ou inválida"},
    {"05", "05 - Data de Vencimento inválida ou fora do prazo mínimo"},
    {"14", "14 - Registro em duplicidade"},
    {"19", "19 - Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20 - Campo livre não informado"},
    {"21", "21 - Título não registrado no sistema"},
    {"22", "22 - Título baixado ou liquidado"},
    {"26", "26 - Espécie de documento inválida"},
    {"27", "27 - Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório"},
    {"28", "28 - Título tem instrução de cartório ativa"},
    {"29", "29 - Título não tem instrução de carteira ativa"},
    {"30", "30 - Existe instrução de não protestar, ativa para o título"},
    {"36", "36 - Valor de permanência (mora) não numérico"},
    {"37", "37 - Título Descontado – Instrução não permitida para a carteira"},
    {"38", "38 - Valor do abatimento não numérico ou maior que a soma do valor do título permanência + multa"},
    {"39", "39 - Título em cartório"},
    {"40", "40 - Instrução recusada – Reprovado no Represamento para Análise"},
    {"44", "44 - Título zerado ou em branco; ou não numérico na remessa"},
    {"51", "51 - Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {"53", "53 - Prazo de vencimento do título excede ao da contratação"},
    {"57", "57 - Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {"AA", "AA - Serviço de cobrança inválido"},
    {"AE", "AE - Título não possui abatimento"},
    {"AG", "AG - Movimento não permitido – Título à vista ou contra apresentação"},
    {"AH", "AH - Cancelamento de valores inválidos"},
    {"AI", "AI - Nossa carteira inválida"},
    {"AK", "AK - Título pertence a outro cliente"},
    {"AU", "AU - Data da ocorrência inválida"},
    {"AY", "AY - Título deve estar em aberto e vencido para acatar protesto"},
    {"CB", "CB - Título possui protesto efetivado/a efetivar hoje"},
    {"CT", "CT - Título já baixado"},
    {"CW", "CW - Título já transferido"},
    {"DO", "DO - Título em Prejuízo"},
    {"JK", "JK - Produto não permite alteração de valor de título"},
    {"JQ", "JQ - Título em Correspondente – Não alterar Valor"},
    {"JS", "JS - Título possui Descontos/Abto/Mora/Multa"},
    {"JT", "JT - Título possui Agenda de Protesto/Devolução"},
};

// Codes that mix a letter with a digit, such as G1, count as letters, since toInt rejects them as
// a whole; they match only when written the same way. Texts that the instruction table also has
// are repeated, not shared, so a change of wording for 14 or 57 has to be made in both.
constexpr Motivo kEntradaRejeitada[] = {
    {"03", "03 - CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {"04", "04 - Sigla do Estado inválida"},
    {"05", "05 - Data de Vencimento inválida ou fora do prazo mínimo"},
    {"06", "06 - Código do Banco inválido"},
    {"08", "08 - Nome do sacado não informado"},
    {"10", "10 - Logradouro não informado"},
    {"14", "14 - Registro em duplicidade"},
    {"19", "19 - Data de desconto inválida ou maior que a data de vencimento"},
    {"20", "20 - Valor de IOF não numérico"},
    {"21", "21 - Movimento para título não cadastrado no sistema"},
    {"22", "22 - Valor de desconto + abatimento maior que o valor do título"},
    {"25", "25 - CNPJ ou CPF do sacado inválido (aceito com restrições)"},
    {"26", "26 - Espécie de documento inválida"},
    {"27", "27 - Data de emissão do título inválida"},
    {"28", "28 - Seu número não informado"},
    {"29", "29 - CEP é igual a espaço ou zeros; ou não numérico"},
    {"30", "30 - Valor do título não numérico ou inválido"},
    {"36", "36 - Valor de permanência (mora) não numérico"},
    {"37", "37 - Valor de permanência inconsistente, pois, dentro de um mês, será maior que o valor do título"},
    {"38", "38 - Valor de desconto/abatimento não numérico ou inválido"},
    {"39", "39 - Valor de abatimento não numérico"},
    {"42", "42 - Título já existente em nossos registros. Nosso número não aceito"},
    {"43", "43 - Título enviado em duplicidade nesse movimento"},
    {"44", "44 - Título zerado ou em branco; ou não numérico na remessa"},
    {"46", "46 - Título enviado fora da faixa de Nosso Número, estipulada para o cliente"},
    {"51", "51 - Tipo/Número de Inscrição Sacador/Avalista Inválido"},
    {"52", "52 - Sacador/Avalista não informado"},
    {"53", "53 - Prazo de vencimento do título excede ao da contratação"},
    {"54", "54 - Banco informado não é nosso correspondente"},
    {"55", "55 - Banco correspondente informado não cobra este CEP ou não possui faixas de CEP cadastradas"},
    {"56", "56 - Nosso número no correspondente não foi informado"},
    {"57", "57 - Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido"},
    {"58", "58 - Entradas Rejeitadas – Reprovado no Represamento para Análise"},
    {"60", "60 - CNPJ/CPF do sacado inválido – título recusado"},
    {"87", "87 - Excede Prazo máximo entre emissão e vencimento"},
    {"AA", "AA - Serviço de cobrança inválido"},
    {"AB", "AB - Serviço de cobrança não contratado"},
    {"AE", "AE - Título não possui abatimento"},
    {"AG", "AG - Movimento não permitido – Título à vista ou contra apresentação"},
    {"AH", "AH - Cancelamento de valores inválidos"},
    {"AI", "AI - Nossa carteira inválida"},
    {"AJ", "AJ - Modalidade com bancos correspondentes inválida"},
    {"AK", "AK - Título pertence a outro cliente"},
    {"AL", "AL - Sacado impedido de entrar nesta cobrança"},
    {"AT", "AT - Valor pago inválido"},
    {"AU", "AU - Data da ocorrência inválida"},
    {"AV", "AV - Valor da tarifa de cobrança inválida"},
    {"AX", "AX - Título em pagamento parcial"},
    {"AY", "AY - Título deve estar em aberto e vencido para acatar protesto"},
    {"BA", "BA - Banco correspondente recebedor não é o cobrador atual"},
    {"BB", "BB - Título deve estar em cartório para baixar"},
    {"BC", "BC - Análise gerencial – sacado inválido para operação crédito"},
    {"BD", "BD - Análise gerencial – sacado inadimplente"},
    {"BE", "BE - Análise gerencial – sacado difere do exigido"},
    {"BF", "BF - Análise gerencial – vencimento excede vencimento da operação de crédito"},
    {"BG", "BG - Análise gerencial – sacado com baixa liquidez"},
    {"BH", "BH - Análise gerencial – sacado excede concentração"},
    {"CC", "CC - Valor de IOF incompatível com a espécie documento"},
    {"CD", "CD - Efetivação de protesto sem agenda válida"},
    {"CE", "CE - Título não aceito – pessoa física"},
    {"CF", "CF - Excede prazo máximo da entrada ao vencimento"},
    {"CG", "CG - Título não aceito – por análise gerencial"},
    {"CH", "CH - Título em espera – em análise pelo banco"},
    {"CJ", "CJ - Análise gerencial – vencimento do título abaixo do prazo mínimo"},
    {"CK", "CK - Análise gerencial – vencimento do título acima do prazo máximo"},
    {"CS", "CS - Título rejeitado pela checagem de duplicatas"},
    {"DA", "DA - Análise gerencial – Entrada de título descontado com limite cancelado"},
    {"DB", "DB - Análise gerencial – Entrada de título descontado com limite vencido"},
    {"DC", "DC - Análise gerencial – cedente com limite cancelado"},
    {"DD", "DD - Análise gerencial – cedente é sacado e teve seu limite cancelado"},
    {"DE", "DE - Análise gerencial – apontamento no Serasa"},
    {"DG", "DG - Endereço sacador/avalista não informado"},
    {"DH", "DH - CEP do sacador/avalista não informado"},
    {"DI", "DI - Cidade do sacador/avalista não informado"},
    {"DJ", "DJ - Estado do sacador/avalista inválido ou não informado"},
    {"DM", "DM - Cliente sem Código de Flash cadastrado no cobrador"},
    {"DN", "DN - Título descontado com prazo zero – recusado"},
    {"DP", "DP - Data de referência menor que a data de emissão do título"},
    {"DT", "DT - Nosso número do correspondente não deve ser informado"},
    {"EB", "EB - Endereço de sacado com mais de 38 caracteres"},
    {"G1", "G1 - Endereço do sacador incompleto ( lei 12.039)"},
    {"G2", "G2 - Sacador impedido de movimentar"},
    {"G3", "G3 - Concentração de cep não permitida"},
    {"G4", "G4 - Valor do título não permitido"},
    {"HA", "HA - Serviço e modalidade incompatíveis"},
    {"HB", "HB - Inconsistências entre registros título e sacador"},
    {"HC", "HC - Ocorrência não disponível"},
    {"HD", "HD - Título com conta e cobrança e/ou bloqueada"},
    {"HF", "HF - Título com conta de cobrança encerrada"},
    {"HG", "HG - Título com conta de cobrança bloqueada"},
    {"HH", "HH - Título de cedente com limite de crédito encerrado"},
    {"HI", "HI - Título de cedente com limite de crédito bloqueado"},
    {"HJ", "HJ - Título de cedente com limite de crédito vencido"},
    {"HK", "HK - Título de cedente com limite de crédito inexistente"},
    {"HL", "HL - Título de cedente com limite de crédito insuficiente"},
    {"HM", "HM - Título de sacado com limite de crédito bloqueado"},
    {"HN", "HN - Título de sacado com limite de crédito insuficiente"},
    {"IX", "IX - Título de Cartão de Crédito não aceita instruções"},
    {"JB", "JB - Título de Cartão de Crédito inválido para o Produto"},
    {"JC", "JC - Produto somente para Cartão de Crédito"},
    {"JH", "JH - CB Direta com operação de Desconto Automático"},
    {"JI", "JI - Espécie de Documento incompatível para produto de Cartão de Crédito"},
};

// A number is looked up by its value ("5" is "05"); letters as they stand.
QString procurar(std::span<const Motivo> tabela, const QString& codigo)
{
    // Becomes true only when the whole code is a decimal number. Letters and an empty code leave
    // it false and send each row to the text comparison.
    bool numero = false;
    // " 5", "5" and "05" all give 5, so a missing zero or a stray blank makes no difference.
    // Letters get no such help: the row comparison takes codigo untrimmed and with its case, so
    // "AA" is found but "AA " and "aa" are not.
    const int n = codigo.trimmed().toInt(&numero);
    for (const Motivo& m : tabela) {
        // Needed because toInt returns 0 when it fails. Without this flag a code of "00" would
        // equal the first letter row, AA in the instruction table, and bring back its text.
        bool linhaNumero = false;
        const int valor = QString::fromLatin1(m.codigo).toInt(&linhaNumero);
        // The conditional binds more loosely than &&, so this is two separate tests: a numeric
        // code needs a numeric row of the same value, and other codes need the same characters. A
        // number can therefore never land on a letter row.
        if (numero ? linhaNumero && valor == n : codigo == QLatin1String(m.codigo))
            return QString::fromUtf8(m.texto);
    }
    // A null string means that no row matched. motivo detects this with isEmpty, so a row must not
    // carry an empty text.
    return {};
}

} // namespace

// The kind of occurrence chooses the table and the code then chooses the row. The code arrives as
// text and not as an int because two of the tables list letters. There are three outcomes: the
// row's text, a generic line for an unlisted code, or an empty string for a kind that has no table
// here.
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo)
{
    QString texto;
    switch (tipo) {
    case O::toRetornoBaixaRejeitada: {
        // Read as a number, so letters are none of the three.
        bool numero = false;
        const int n = codigo.trimmed().toInt(&numero);
        // "05" becomes 5, then "5", which procurar matches with row 05 by value. "AA" becomes an
        // empty string that matches no row, and the last line still shows the letters because it
        // is built from codigo.
        texto = procurar(kBaixaRejeitada, numero ? QString::number(n) : QString());
        break;
    }
    // The code goes in as it was read, since letters count here: "AE" finds the text about a title
    // without a rebate.
    case O::toRetornoInstrucaoRejeitada: texto = procurar(kInstrucaoRejeitada, codigo); break;
    case O::toRetornoRegistroRecusado: texto = procurar(kEntradaRejeitada, codigo); break;
    // Leaves before the fallback below, so the remaining kinds give an empty string and not
    // "Outros motivos".
    default: return {};
    }
    // A refusal with an unlisted code still gets a line, shaped like the table texts with the code
    // in front, so the reader of the return can look the code up.
    return texto.isEmpty() ? cnab::esquerda(codigo, 2) + QStringLiteral(" - Outros motivos") : texto;
}

} // namespace kiv::finance::boleto::original
