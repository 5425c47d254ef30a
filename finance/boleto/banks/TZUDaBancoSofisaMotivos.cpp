// Sofisa's return tables: occurrence codes, their texts, and the reasons of a refused entry,
// write-off or instruction.

#include "TZUDaBancoSofisa_p.h"

#include "finance/boleto/TabelaOcorrencias_p.h"

#include <span>

namespace kiv::finance::boleto::sofisa {

namespace {

using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Translates between Sofisa's numeric codes, the program's occurrence kinds and the Portuguese
// texts shown for them. Reading goes through kRetorno, where several codes may share a kind;
// showing goes back through kCodigoDoTipo, which names one code for each kind it lists, and then
// to a text. Reasons depend on the kind: motivo first picks the table for a refused entry,
// write-off or instruction, then looks up the code. The santander flag changes a few codes and
// wordings on the way; the tables are constant and hold no state.
constexpr CodigoTipo kRetorno[] = {
    {1, O::toRetornoEntradaConfirmadaNaCip}, {2, O::toRetornoEntradaConfirmadaNaCip},
    {3, O::toRetornoRemessaRejeitada}, {6, O::toRetornoLiquidado}, {8, O::toRetornoLiquidadoEmCartorio},
    {9, O::toRetornoBaixaAutomatica}, {10, O::toRetornoLiquidado}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaRejeitada},
    {16, O::toRetornoInstrucaoRejeitada}, {19, O::toRetornoConfInstrucaoProtesto},
    {20, O::toRetornoConfInstrucaoSustacaoProtesto}, {22, O::toRetornoAlteracaoSeuNumero},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoRecebimentoInstrucaoNaoProtestar},
    {28, O::toRetornoDebitoTarifas}, {40, O::toRetornoDebitoTarifas}, {43, O::toRetornoBaixaPorProtesto},
};
// The code a kind is shown by: the first code that reads as it, except 01 and 10.
constexpr CodigoTipo kCodigoDoTipo[] = {
    {2, O::toRetornoEntradaConfirmadaNaCip}, {3, O::toRetornoRemessaRejeitada}, {6, O::toRetornoLiquidado},
    {8, O::toRetornoLiquidadoEmCartorio}, {9, O::toRetornoBaixaAutomatica}, {12, O::toRetornoAbatimentoConcedido},
    {13, O::toRetornoAbatimentoCancelado}, {14, O::toRetornoVencimentoAlterado}, {15, O::toRetornoBaixaRejeitada},
    {16, O::toRetornoInstrucaoRejeitada}, {19, O::toRetornoConfInstrucaoProtesto},
    {20, O::toRetornoConfInstrucaoSustacaoProtesto}, {22, O::toRetornoAlteracaoSeuNumero},
    {23, O::toRetornoEncaminhadoACartorio}, {24, O::toRetornoRecebimentoInstrucaoNaoProtestar},
    {28, O::toRetornoDebitoTarifas}, {43, O::toRetornoBaixaPorProtesto},
};
// Has a row for every code in kCodigoDoTipo. Codes 1, 10 and 40 have none because they are shown
// under 2, 6 and 28.
constexpr Texto kTextos[] = {
    {2, "Entrada Confirmada"},
    {3, "Entrada Rejeitada"},
    {6, "Liquidação Normal"},
    {8, "Liquidação em Cartório"},
    {9, "Baixa Automática"},
    {12, "Confirma Abatimento"},
    {13, "Abatimento Cancelado"},
    {14, "Vencimento Alterado"},
    {15, "Baixa Rejeitada"},
    {16, "Instrução Rejeitada"},
    {19, "Confirma Recebimento de Ordem de Protesto"},
    {20, "Confirma Recebimento de Ordem de Sustação"},
    {22, "Seu número alterado"},
    {23, "Título enviado para cartório"},
    {24, "Confirma recebimento de ordem de não protestar"},
    {28, "Débito de Tarifas/Custas - Correspondentes"},
    {43, "Baixado por ter sido protestado"},
};
// Holds just the rows that differ; textoDoCodigo falls back to kTextos for the rest. Row 28
// differs only in its dash.
constexpr Texto kTextosSantander[] = {
    {3, "Entrada Rejeitada - ver motivo"},
    {15, "Baixa Rejeitada - ver motivo"},
    {16, "Instrução Rejeitada - ver motivo"},
    {28, "Débito de Tarifas/Custas – Correspondentes"},
};
// Read in one direction, from a remittance code to its kind; the codes written in the detail come
// from ocorrenciaRemessa, not from here.
constexpr CodigoTipo kRemessa[] = {
    {2, O::toRemessaBaixar}, {4, O::toRemessaConcederAbatimento}, {5, O::toRemessaCancelarAbatimento},
    {6, O::toRemessaAlterarVencimento}, {7, O::toRemessaAlterarControleParticipante},
    {8, O::toRemessaAlterarNumeroControle}, {9, O::toRemessaProtestar},
    {18, O::toRemessaCancelarInstrucaoProtesto}, {98, O::toRemessaNaoProtestar},
};

struct Motivo {
    // Text and not a number, since codes such as AA and JQ contain letters and 04 must keep its
    // zero.
    const char* codigo;
    const char* texto;       // without the code
    // Null means that both variants share the same wording.
    const char* santander;   // where the variant through Santander writes it otherwise
};

// The same code means different things per table: 05 is a title already written off here, but an
// invalid due date in kInstrucao. The kind must therefore be known before a code is looked up.
constexpr Motivo kBaixa[] = {
    {"05", "Solicitação de baixa para título já baixado ou liquidado", nullptr},
    {"06", "Solicitação de baixa para título não registrado no sistema", nullptr},
    {"08", "Solicitação de baixa para título em float", nullptr},
};

constexpr Motivo kInstrucao[] = {
    {"04", "Data de vencimento não numérica ou inválida", nullptr},
    {"05", "Data de Vencimento inválida ou fora do prazo mínimo", nullptr},
    {"14", "Registro em duplicidade", nullptr},
    {"19", "Data de desconto inválida ou maior que a data de vencimento", nullptr},
    {"20", "Campo livre não informado", nullptr},
    {"21", "Título não registrado no sistema", nullptr},
    {"22", "Título baixado ou liquidado", nullptr},
    {"26", "Espécie de documento inválida", nullptr},
    {"27", "Instrução não aceita, por não ter sido emitida ordem de protesto ao cartório", nullptr},
    {"28", "Título tem instrução de cartório ativa", nullptr},
    {"29", "Título não tem instrução de carteira ativa", nullptr},
    {"30", "Existe instrução de não protestar, ativa para o título", nullptr},
    {"36", "Valor de permanência (mora) não numérico", nullptr},
    {"37", "Título Descontado - Instrução não permitida para a carteira",
     "Título Descontado – Instrução não permitida para a carteira"},
    {"38", "Valor do abatimento não numérico ou maior que a soma do valor do título + permanência + multa", nullptr},
    {"39", "Título em cartório", nullptr},
    {"40", "Instrução recusada - Reprovado no Represamento para Análise",
     "Instrução recusada – Reprovado no Represamento para Análise"},
    {"44", "Título zerado ou em branco; ou não numérico na remessa", nullptr},
    {"51", "Tipo/Número de Inscrição Sacador/Avalista Inválido", nullptr},
    {"53", "Prazo de vencimento do título excede ao da contratação", nullptr},
    {"57", "Remessa contendo duas instruções incompatíveis - não protestar e dias de protesto ou prazo para protesto inválido.",
     "Remessa contendo duas instruções incompatíveis – não protestar e dias de protesto ou prazo para protesto inválido."},
    {"AA", "Serviço de cobrança inválido", nullptr},
    {"AE", "Título não possui abatimento", nullptr},
    {"AG", "Movimento não permitido - Título à vista ou contra apresentação",
     "Movimento não permitido – Título à vista ou contra apresentação"},
    {"AH", "Cancelamento de valores inválidos", nullptr},
    {"AI", "Nossa carteira inválida", nullptr},
    {"AK", "Título pertence a outro cliente", nullptr},
    {"AU", "Data da ocorrência inválida", nullptr},
    {"AY", "Título deve estar em aberto e vencido para acatar protesto", nullptr},
    {"CB", "Título possui protesto efetivado/a efetivar hoje", nullptr},
    {"CT", "Título já baixado", nullptr},
    {"CW", "Título já transferido", nullptr},
    {"DO", "Título em Prejuízo", nullptr},
    {"JK", "Produto não permite alteração de valor de título", nullptr},
    {"JQ", "Título em Correspondente - Não alterar Valor", "Título em Correspondente – Não alterar Valor"},
    {"JS", "Título possui Descontos/Abto/Mora/Multa", nullptr},
    {"JT", "Título possui Agenda de Protesto/Devolução", nullptr},
    {"99", "Ocorrência desconhecida na remessa", nullptr},
};

// The bank's codes of a refused entry. Only these texts are known here; the other codes are
// the bank's and read as a refused entry with that reason.
constexpr Motivo kEntrada[] = {
    {"03", "CEP inválido - Não temos cobrador - Cobrador não Localizado",
     "CEP inválido – Não temos cobrador – Cobrador não Localizado"},
    {"54", "Banco informado não é nosso correspondente 140-142", nullptr},
    {"56", "Nosso número no correspondente não foi informado", nullptr},
    {"DT", "Nosso Número do Correspondente não deve ser informado", nullptr},
};
// Codes accepted for a refused entry. The four that have a text in kEntrada are listed as well,
// but motivo finds them there first, so this list decides only for the others.
constexpr const char* kCodigosEntrada[] = {
    "03", "04", "05", "06", "08", "10", "14", "19", "20", "21", "22", "25", "26", "27", "28", "29", "30", "36",
    "37", "38", "39", "42", "43", "44", "46", "51", "52", "53", "54", "55", "56", "57", "58", "60", "87", "AA",
    "AB", "AE", "AG", "AH", "AI", "AJ", "AK", "AL", "AT", "AU", "AV", "AX", "AY", "BA", "BB", "BC", "BD", "BE",
    "BF", "BG", "BH", "CC", "CD", "CE", "CF", "CG", "CH", "CJ", "CK", "CS", "DA", "DB", "DC", "DD", "DE", "DG",
    "DH", "DI", "DJ", "DM", "DN", "DP", "DT", "EB", "G1", "G2", "G3", "G4", "HA", "HB", "HC", "HD", "HF", "HG",
    "HH", "HI", "HJ", "HK", "HL", "HM", "HN", "IX", "JB", "JC", "JH", "JI",
};

// Joins code and text, as in "39 Título em cartório". The variant's wording is used only when it
// is asked for and the row has one.
QString entrada(const Motivo& m, bool santander)
{
    return QString::fromLatin1(m.codigo) + QLatin1Char(' ') + QString::fromUtf8(santander && m.santander ? m.santander : m.texto);
}

// The match is exact, including case and spaces, so the caller passes the code as it stands in the
// file. The pointer leads into one of the constant tables and stays valid after the call.
const Motivo* procurar(std::span<const Motivo> tabela, const QString& codigo)
{
    for (const Motivo& m : tabela)
        if (codigo == QLatin1String(m.codigo))
            return &m;
    return nullptr;
}

} // namespace

TZUDaTipoOcorrencia tipoRetorno(int codigo, bool santander)
{
    // A code that is zero or negative means no occurrence at all in the own-name reading; through
    // Santander it goes on to the table lookup.
    if (!santander && codigo <= 0)
        return O::toTipoOcorrenciaNenhum;
    // Must come before the lookup, because kRetorno would read 1 as an entry confirmed at the CIP,
    // which is what the own-name variant wants.
    if (santander && codigo == 1)
        return O::toRetornoOutrasOcorrencias;
    return ocorrencias::tipoRetorno(kRetorno, {}, codigo);
}

// The way back is not the exact reverse of tipoRetorno: 10 reads as a settlement and comes back as
// 6, and 40 reads as a fee debit and comes back as 28. Zero stands for a kind without a code,
// which no row uses.
int codigoDoTipo(TZUDaTipoOcorrencia tipo)
{
    const CodigoTipo* e = porTipo(kCodigoDoTipo, tipo);
    return e ? e->codigo : 0;
}

QString textoDoCodigo(int codigo, bool santander)
{
    const char* t = santander ? textoDe(kTextosSantander, codigo) : nullptr;
    // Reached for the own-name variant and for codes the variant does not reword: through
    // Santander, 3 gets its own text while 6 takes the common one.
    if (!t)
        t = textoDe(kTextos, codigo);
    return t ? QString::fromUtf8(t) : QString();
}

// Distinguishes two misses: an unknown code under a kind that has reasons gives the not-recognised
// message, while a kind that has no reasons gives an empty text.
QString motivo(TZUDaTipoOcorrencia tipo, const QString& codigo, bool santander)
{
    const QString naoReconhecido = santander ? QStringLiteral("?? Código de motivo não reconhecido!")
                                             : QStringLiteral("Código de motivo não reconhecido!");
    switch (tipo) {
    case O::toRetornoBaixaRejeitada:
    case O::toRetornoInstrucaoRejeitada: {
        // The two arrays differ in length and so in type; wrapping both as spans gives the
        // conditional one common type.
        const Motivo* m = procurar(tipo == O::toRetornoBaixaRejeitada ? std::span<const Motivo>(kBaixa)
                                                                     : std::span<const Motivo>(kInstrucao),
                                   codigo);
        return m ? entrada(*m, santander) : naoReconhecido;
    }
    case O::toRetornoRemessaRejeitada: {
        // The specific text wins over the general one: 54 gives its own sentence, 04 is found only
        // in the code list and gives "04 Entrada rejeitada", and ZZ is in neither and is not
        // recognised.
        if (const Motivo* m = procurar(kEntrada, codigo))
            return entrada(*m, santander);
        for (const char* c : kCodigosEntrada)
            if (codigo == QLatin1String(c))
                return codigo + QStringLiteral(" Entrada rejeitada");
        return naoReconhecido;
    }
    default:
        return {};
    }
}

TZUDaTipoOcorrencia tipoRemessa(int codigo)
{
    return ocorrencias::tipoRemessa(kRemessa, codigo);
}

} // namespace kiv::finance::boleto::sofisa
