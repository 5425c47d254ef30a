// Banco do Brasil's reason texts, by layout, occurrence and reason number (the 240 reader turns
// "A1" to "A9" into 101 to 109).

#include "TZUDaBancoBrasil.h"

#include <initializer_list>
#include <span>

namespace kiv::finance::boleto {

namespace {

using O = TZUDaTipoOcorrencia;

// texto points at a string literal, which lives for the whole run, so procura can hand the pointer
// out without copying and the tables can be constexpr.
struct Motivo {
    int codigo;
    const char* texto;
};

// Scans from the front and returns at the first match, so a table needs no sorting, but a repeated
// codigo would hide the later entry. A null result means the table lacks the number, which the
// lambda in CodMotivoRejeicaoToDescricao turns into an empty QString.
const char* procura(std::span<const Motivo> tabela, int codigo)
{
    for (const Motivo& m : tabela)
        if (m.codigo == codigo)
            return m.texto;
    return nullptr;
}

bool em(O tipo, std::initializer_list<O> lista)
{
    for (const O o : lista)
        if (o == tipo)
            return true;
    return false;
}

// Serves both layouts, but not equally: the 240 branch accepts every entry, while the other layout
// lets through only 1 to 5, 7 and 9. Numbers 14 to 29 are missing, so 14 finds nothing here and
// kBaixa240 can supply it.
constexpr Motivo kLiquidacao[] = {
    {1, "01-Por saldo"}, {2, "02-Por conta"}, {3, "03-Liquidacao no guiche de caixa em dinheiro"},
    {4, "04-Compensacao eletronica"}, {5, "05-Compensacao convencional"}, {6, "06-Por meio eletronico"},
    {7, "07-Apos feriado local"}, {8, "08-Em cartorio"}, {9, "09-Comandada banco"},
    {10, "10-Comandada cliente arquivo"}, {11, "11-Comandada cliente on-line"}, {12, "12-Decurso prazo - cliente"},
    {13, "13-Decurso prazo - banco"}, {30, "30-Liquidacao no guiche de caixa em cheque"},
    {99, "99-Liquidado por agendamento"},
};

constexpr Motivo kExclusaoNegativacao[] = {
    // The bank gives this text under code 15; code 09 has none.
    {15, "09-Exclusão negativação recusada - motivos diversos"},
};

// Like the table above, read under both layouts, so a new entry shows up in each. Any number but 1
// gives an empty text for these occurrences, not the "Outros Motivos" fallback.
constexpr Motivo kInclusaoNegativacao[] = {
    {1, "01-Negativação aceita no BB"},
};

// Read only for toRetornoDebitoTarifas in the 240 layout; under the other one the same occurrence
// ends in outros, so reason 4 reads "04 - Outros Motivos" there.
constexpr Motivo kTarifas[] = {
    {1, "01-Tarifa de extrato de posicao"}, {2, "02-Tarifa de manutencao de titulo vencido"},
    {3, "03-Tarifa de sustacao"}, {4, "04-Tarifa de protesto"}, {5, "05-Tarifa de outras instrucoes"},
    {6, "06-Tarifa de outras ocorrencias"}, {7, "07-Tarifa de envio de duplicata ao sacado"},
    {8, "08-Custas de protesto"}, {9, "09-Custas de sustacao de protesto"}, {10, "10-Custas de cartorio distribuidor"},
    {11, "11-Custas de edital"}, {12, "12-Tarifa sobre devolucao de titulo vencido"},
    {13, "13-Tarifa sobre registro cobrada na baixa/liquidacao"}, {14, "14-Tarifa sobre reapresentacao automatica"},
    {15, "15-Tarifa sobre rateio de credito"}, {16, "16-Tarifa sobre informacoes via fax"},
    {17, "17-Tarifa sobre prorrogacao de vencimento"}, {18, "18-Tarifa sobre alteracao de abatimento/desconto"},
    {19, "19-Tarifa sobre arquivo mensal (em ser)"}, {20, "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco"},
};

// Entries above 100 hold the letter codes: "A4" arrives as 104 and gives "Pagador DDA". They can't
// collide with the two-digit numbers, and their texts carry no number in front. Gaps such as 102
// give an empty text.
constexpr Motivo kRecusa240[] = {
    {1, "01-Codigo do banco invalido"}, {2, "02-Codigo do registro detalhe invalido"}, {3, "03-Codigo do segmento invalido"},
    {4, "04-Codigo do movimento nao permitido para carteira"}, {5, "05-Codigo de movimento invalido"},
    {6, "06-Tipo/numero de inscricao do cedente invalidos"}, {7, "07-Agencia/conta/DV invalido"},
    {8, "08-Nosso numero invalido"}, {9, "09-Nosso numero duplicado"}, {10, "10-Carteira invalida"},
    {11, "11-Forma de cadastramento do titulo invalido"}, {12, "12-Tipo de documento invalido"},
    {13, "13-Identificacao da emissao do bloqueto invalida"}, {14, "14-Identificacao da distribuicao do bloqueto invalida"},
    {15, "15-Caracteristicas da cobranca incompativeis"}, {16, "16-Data de vencimento invalida"},
    {17, "17-Data de vencimento anterior a data de emissao"}, {18, "18-Vencimento fora do prazo de operacao"},
    {19, "19-Titulo a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {20, "20-Valor do titulo invalido"}, {21, "21-Especie do titulo invalida"},
    {22, "22-Especie nao permitida para a carteira"}, {23, "23-Aceite invalido"}, {24, "24-Data da emissao invalida"},
    {25, "25-Data da emissao posterior a data"}, {26, "26-Codigo de juros de mora invalido"},
    {27, "27-Valor/taxa de juros de mora invalido"}, {28, "28-Codigo do desconto invalido"},
    {29, "29-Valor do desconto maior ou igual ao valor do titulo"}, {30, "30-Desconto a conceder nao confere"},
    {31, "31-Concessao de desconto - ja existe desconto anterior"}, {32, "32-Valor do IOF invalido"},
    {33, "33-Valor do abatimento invalido"}, {34, "34-Valor do abatimento maior ou igual ao valor do titulo"},
    {35, "35-Abatimento a conceder nao confere"}, {36, "36-Concessao de abatimento - ja existe abatimento anterior"},
    {37, "37-Codigo para protesto invalido"}, {38, "38-Prazo para protesto invalido"},
    {39, "39-Pedido de protesto nao permitido para o titulo"}, {40, "40-Titulo com ordem de protesto emitida"},
    {41, "41-Pedido cancelamento/sustacao para titulos sem instrucao protesto"},
    {42, "42-Codigo para baixa/devolucao invalido"}, {43, "43-Prazo para baixa/devolucao invalido"},
    {44, "44-Codigo da moeda invalido"}, {45, "45-Nome do sacado nao informado"},
    {46, "46-Tipo/numero de inscricao do sacado invalidos"}, {47, "47-Endereco do sacado nao informado"},
    {48, "48-CEP invalido"}, {49, "49-CEP sem praca de cobranca (nao localizado)"},
    {50, "50-CEP referente a um banco correspondente"}, {51, "51-CEP incompativel com a unidade da federacao"},
    {52, "52-Unidade da federacao invalida"}, {53, "53-Tipo/numero de inscricao do sacador/avalista invalidos"},
    {54, "54-Sacador/avalista nao informado"}, {55, "55-Nosso numero no banco correspondente nao informado"},
    {56, "56-Codigo do banco correspondente nao informado"}, {57, "57-Codigo da multa invalido"},
    {58, "58-Data da multa invalida"}, {59, "59-Valor/percentual da multa invalido"},
    {60, "60-Movimento para titulo nao cadastrado"}, {61, "61-Alteracao da agencia cobradora/DV invalida"},
    {62, "62-Tipo de impressao invalido"}, {63, "63-Entrada para titulo ja cadastrado"},
    {64, "64-Numero da linha invalido"},
    {101, "Rejeição da alteração do número controle do participante"},
    {104, "Pagador DDA"},
    {105, "Registro Rejeitado – Título já Liquidado"},
    {109, "Não autoriza pagamento parcial"},
};

// Laid over the result of the first lookup for write-offs and account debits. Neither number
// exists in kLiquidacao, so for toRetornoBaixaAutomatica this adds texts and replaces none; a
// number present in both tables would show this text.
constexpr Motivo kBaixa240[] = {
    {14, "14-Titulo protestado"},
    {15, "15-Título Excluído"},
};

// Zero is a real reason here, not a sign of "no reason", so it must reach the lookup as 0.
constexpr Motivo kConfirmacao240[] = {
    {0, "00-Por meio magnético"},
};

constexpr Motivo kCobrancaAlterada400[] = {
    {0, "00-Transferência de título de cobrança simples para descontada ou vice-versa"},
    {52, "52-Reembolso de título vendor ou descontado"},
};

// Holds just two refusal numbers for toRetornoComandoRecusado outside 240; another number, such as
// 5, gives an empty text.
constexpr Motivo kRecusa400[] = {
    {73, "73–Numero do controle do participante inválido"},
    {99, "99-Outros motivos"},
};

// Pads to at least two digits and never cuts: 7 gives "07 - Outros Motivos" and 105 keeps its
// three digits.
QString outros(int codigo) { return QString::number(codigo).rightJustified(2, QLatin1Char('0')) + QStringLiteral(" - Outros Motivos"); }

} // namespace

// The layout is tested first because the same occurrence can use different tables in each. Two
// outcomes differ: a listed occurrence whose table lacks the number gives an empty text, while an
// occurrence with no table gives the numbered fallback from outros.
QString TZUDaBancoBrasil::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const
{
    // fromUtf8 is needed because some texts hold accents. The empty QString for a missing number
    // is what the isEmpty tests below rely on to keep an earlier text.
    const auto texto = [codMotivo](std::span<const Motivo> tabela) {
        const char* t = procura(tabela, codMotivo);
        return t ? QString::fromUtf8(t) : QString();
    };
    if (layoutRemessa() == TZUDaLayoutRemessa::c240) {
        QString r;
        if (em(tipo, {O::toRetornoBaixaAutomatica, O::toRetornoLiquidado, O::toRetornoLiquidadoSemRegistro}))
            r = texto(kLiquidacao);
        else if (em(tipo, {O::toRetornoConfirmacaoPedidoExclNegativacao, O::toRetornoExclusaoNegativacao}))
            r = texto(kExclusaoNegativacao);
        else if (em(tipo, {O::toRetornoConfirmacaoRecebPedidoNegativacao, O::toRetornoInclusaoNegativacao}))
            r = texto(kInclusaoNegativacao);
        else if (tipo == O::toRetornoDebitoTarifas)
            r = texto(kTarifas);
        else if (tipo == O::toRetornoRegistroRecusado)
            r = texto(kRecusa240);
        else if (!em(tipo, {O::toRetornoBaixaSolicitada, O::toRetornoDebitoEmConta, O::toRetornoRegistroConfirmado}))
            return outros(codMotivo);
        // Write-offs and confirmations have texts of their own for some reasons.
        if (em(tipo, {O::toRetornoBaixaAutomatica, O::toRetornoBaixaSolicitada, O::toRetornoDebitoEmConta}))
            if (const QString b = texto(kBaixa240); !b.isEmpty())
                r = b;
        if (tipo == O::toRetornoRegistroConfirmado)
            if (const QString c = texto(kConfirmacao240); !c.isEmpty())
                r = c;
        // An automatic write-off with reason 1 keeps "01-Por saldo"; with 14 the first lookup is
        // empty and "14-Titulo protestado" takes its place.
        return r;
    }
    // The number list filters kLiquidacao for this layout: reason 3 finds its text, while 6 gives
    // an empty one although the table has an entry, which the 240 branch does show.
    if (em(tipo, {O::toRetornoChequePendenteCompensacao, O::toRetornoLiquidado, O::toRetornoLiquidadoEmCartorio,
                  O::toRetornoLiquidadoPorConta, O::toRetornoLiquidadoSaldoRestante, O::toRetornoLiquidadoSemRegistro}))
        return codMotivo == 1 || codMotivo == 2 || codMotivo == 3 || codMotivo == 4 || codMotivo == 5 || codMotivo == 7
                       || codMotivo == 9
                   ? texto(kLiquidacao)
                   : QString();
    if (tipo == O::toRetornoComandoRecusado)
        return texto(kRecusa400);
    if (em(tipo, {O::toRetornoConfirmacaoPedidoExclNegativacao, O::toRetornoExclusaoNegativacao}))
        return texto(kExclusaoNegativacao);
    if (em(tipo, {O::toRetornoConfirmacaoRecebPedidoNegativacao, O::toRetornoInclusaoNegativacao}))
        return texto(kInclusaoNegativacao);
    if (em(tipo, {O::toRetornoTipoCobrancaAlterado, O::toRetornoTituloPagoEmCheque}))
        return texto(kCobrancaAlterada400);
    // Automatic write-offs and refused registrations end here too, since only the 240 branch has
    // tables for them.
    return outros(codMotivo);
}

} // namespace kiv::finance::boleto
