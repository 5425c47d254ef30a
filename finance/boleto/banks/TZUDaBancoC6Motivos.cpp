// C6 occurrence texts and the two-stage reason table (by occurrence and code, then by code).

#include "TZUDaBancoC6.h"

#include "finance/boleto/TabelaOcorrencias_p.h"

#include <initializer_list>

namespace kiv::finance::boleto {

namespace {

using namespace ocorrencias;
using O = TZUDaTipoOcorrencia;

// Each text carries its own two-digit number, so it is shown as it stands. Some numbers, such as
// 11 and 18, have no entry, and textoOcorrencia answers those with an empty string.
constexpr Texto kTextoOcorrencia[] = {
    {2, "02-Entrada Confirmada"}, {3, "03-Entrada Rejeitada"}, {4, "04-Alteração de Dados (Entrada)"},
    {5, "05-Alteração de Dados (Baixa)"}, {6, "06-Liquidação Normal"}, {7, "07-Liquidação após Baixa"},
    {8, "08-Liquidação em Cartório"}, {9, "09-Baixa Simples"}, {10, "10-Baixa comandada do cliente arquivo"},
    {12, "12-Abatimento Concedido"}, {13, "13-Abatimento Cancelado"}, {14, "14-Vencimento Alterado"},
    {15, "15-Baixa rejeitada"}, {16, "16-Instrução rejeitada"}, {17, "17-Alterações de dados rejeitados"},
    {19, "19-Confirma instrução de protesto"}, {20, "20-Confirma instruão de sustação de protesto"},
    {21, "21-Confirma instrução de não protestar"}, {23, "23-Protesto enviado a cartório"},
    {32, "32-Baixa por ter sido protestado"}, {35, "35-Alegações do sacado"}, {36, "36-Custas de Edital"},
    {37, "37-Custas de sustação judicial"}, {38, "38-Título sustado judicialmente"},
    {65, "65-Pagamento com Cheque - Aguardando compensação"}, {69, "69-Cancelamento de Liquidação por Cheque Devolvido"},
    {71, "71-Protesto cancelado pelo Cartório"}, {75, "75-Pagamento Parcial"},
    {90, "90-Instrução de Protesto Rejeitada"}, {95, "95-Troca Uso Empresa"}, {96, "96-Emissão Extrato Mov. Carteira"},
    {97, "97-Tarifa de sustação de protesto"}, {98, "98-Tarifa de protesto"}, {99, "99-Custas de protesto"},
};

// The reasons the bank lists under one occurrence, with the kind of reason they are.
struct Grupo {
    O tipo;
    // An initializer_list does not own its elements. The braces in kGrupos give them the lifetime
    // of that table; a Grupo filled by later assignment from a braced list would point at a dead
    // array.
    std::initializer_list<int> codigos;
    // Holds no number: MotivoDaTabela puts the code in front, so 9239 under the payer's claim
    // reads "9239-Alegação do pagador".
    const char* assunto;
};

// One code may stand in several groups and read differently in each: 9105 gives "9105-Liquidação"
// for a full payment and "9105-Liquidação parcial" for a partial one. Code 0 is a real entry in
// two groups, not a mark for "no reason".
const Grupo kGrupos[] = {
    {O::toRetornoAlegacaoDoSacado, {9238, 9239}, "Alegação do pagador"},
    {O::toRetornoAlteracaoDadosRejeitados,
     {9052, 9104, 9113, 9114, 9230, 9250, 9251, 9252, 9253, 9254, 9255, 9258, 9259, 9260, 9261, 9262, 9263, 9264, 9265,
      9266, 9267},
     "Alteração rejeitada"},
    {O::toRetornoBaixadoViaArquivo, {0}, "Baixa comandada cliente arquivo"},
    {O::toRetornoTituloSustadoJudicialmente, {0}, "Título sustado judicialmente"},
    {O::toRetornoBaixaPorProtesto, {9203}, "Baixa por protesto"},
    {O::toRetornoBaixaSimples, {9202, 9237}, "Baixa simples"},
    {O::toRetornoCustasEdital, {9207}, "Custas de edital"},
    {O::toRetornoCustasProtesto, {9206}, "Custas de protesto"},
    {O::toRetornoCustasSustacaoJudicial, {9208}, "Custas de sustação judicial"},
    {O::toRetornoDespesasProtesto, {9205}, "Tarifa de protesto"},
    {O::toRetornoDespesasSustacaoProtesto, {9204}, "Tarifa de sustação de protesto"},
    {O::toRetornoLiquidadoEmCartorio, {9201}, "Liquidação em cartório"},
    {O::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, {9108, 9109, 9110}, "Instrução de protesto rejeitada"},
    {O::toRetornoLiquidado, {9105, 9210, 9216, 9217, 9218, 9219, 9223}, "Liquidação"},
    {O::toRetornoLiquidadoParcialmente, {9105, 9216, 9217, 9218, 9219, 9223}, "Liquidação parcial"},
    {O::toRetornoTarifaExtratoPosicao, {9213, 9222}, "Tarifa"},
    {O::toRetornoRegistroRecusado,
     {9000, 9001, 9002, 9003, 9004, 9005, 9006, 9007, 9008, 9009, 9010, 9011, 9012, 9013, 9014, 9015, 9016, 9017, 9018,
      9019, 9020, 9021, 9022, 9023, 9052, 9081, 9084, 9085, 9086, 9087, 9089, 9090, 9091, 9092, 9093, 9097, 9098, 9099,
      9100, 9101, 9103, 9104, 9106, 9230, 9232, 9233, 9234, 9235, 9236, 9240, 9250, 9251, 9252, 9254, 9255, 9258, 9259,
      9260, 9261, 9262, 9263, 9264, 9265, 9266, 9267, 9999},
     "Entrada rejeitada"},
};

// Reasons found by their code alone, whatever the occurrence.
constexpr int kSoCodigo[] = {9024, 9025, 9026, 9027, 9028, 9029, 9030, 9031, 9032, 9033, 9034, 9035, 9036,
                             9037, 9038, 9040, 9041, 9042, 9045, 9046, 9047, 9049, 9050, 9051, 9052, 9053,
                             9054, 9055, 9056, 9057, 9058, 9059, 9060, 9062, 9063, 9064, 9065, 9066, 9067,
                             9068, 9070, 9071, 9072, 9073, 9074, 9075, 9078, 9079, 9083, 9107, 9224};

// The bank's own wording where it is known; the other reasons read as the kind of their group.
struct Proprio {
    O tipo; // toRetornoOutrasOcorrencias: the text of the code alone
    int codigo;
    const char* texto;
};

// An entry here takes effect after MotivoDaTabela has found the code in the matching group or in
// kSoCodigo, so a new wording needs its code listed there too. The texts already start with the
// number and are returned whole. 9052 appears three times because its wording depends on the
// occurrence.
constexpr Proprio kProprios[] = {
    {O::toRetornoAlegacaoDoSacado, 9238, "9238-Pagador Rejeita Boleto"},
    {O::toRetornoBaixaSimples, 9202, "9202-Baixa decurso prazo - banco"},
    {O::toRetornoRegistroRecusado, 9999, "9999-Cep do sacado inválido"},
    {O::toRetornoRegistroRecusado, 9021, "9021-Digito do nosso numero inválido"},
    {O::toRetornoRegistroRecusado, 9052, "9052-Data de desconto 2 inválida"},
    {O::toRetornoAlteracaoDadosRejeitados, 9052, "9052-Data de desconto 2 inválida"},
    {O::toRetornoBaixadoViaArquivo, 0, "0000-Baixa comandada cliente arquivo"},
    {O::toRetornoTituloSustadoJudicialmente, 0, "0000-Título sustado judicialmente"},
    {O::toRetornoOutrasOcorrencias, 9052, "9052-Data de desconto inválida"},
};

// Pads with zeros on the left, so 0 becomes "0000"; a longer number is not cut.
QString quatro(int codigo) { return QString::number(codigo).rightJustified(4, QLatin1Char('0')); }

// Type and code must both match. An empty result tells the caller to build the text from the
// general wording instead.
QString proprio(O tipo, int codigo)
{
    for (const Proprio& p : kProprios)
        if (p.tipo == tipo && p.codigo == codigo)
            return QString::fromUtf8(p.texto);
    return {};
}

} // namespace

namespace c6 {
QString textoOcorrencia(int codigo)
{
    const char* t = textoDe(kTextoOcorrencia, codigo);
    return t ? QString::fromUtf8(t) : QString();
}
} // namespace c6

// Looks first in the groups of the given occurrence, then in the list that ignores the occurrence.
// For 9052, a refused entry finds its group and reads "9052-Data de desconto 2 inválida"; a normal
// payment has no 9052 in its group, falls through to kSoCodigo and reads "9052-Data de desconto
// inválida". Swapping the stages would lose the first wording.
QString TZUDaBancoC6::MotivoDaTabela(TZUDaTipoOcorrencia tipo, int codigo)
{
    for (const Grupo& g : kGrupos) {
        if (g.tipo != tipo)
            continue;
        // A group of the right type without the code does not end the search; the second stage
        // still gets its turn.
        for (const int c : g.codigos)
            if (c == codigo) {
                const QString texto = proprio(tipo, codigo);
                return texto.isEmpty() ? quatro(codigo) + QLatin1Char('-') + QString::fromUtf8(g.assunto) : texto;
            }
    }
    for (const int c : kSoCodigo)
        if (c == codigo) {
            // No group uses toRetornoOutrasOcorrencias, so it can serve as the key for wordings
            // tied to no occurrence.
            const QString texto = proprio(O::toRetornoOutrasOcorrencias, codigo);
            return texto.isEmpty() ? quatro(codigo) + QStringLiteral("-Instrução rejeitada") : texto;
        }
    // Empty means that neither stage knows the code.
    return {};
}

} // namespace kiv::finance::boleto
