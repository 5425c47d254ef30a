// Sicredi's reason texts, by layout, occurrence and reason code.

#include "TZUDaBancoSicredi.h"

#include <initializer_list>
#include <span>

namespace kiv::finance::boleto {

namespace {

using O = TZUDaTipoOcorrencia;

// Turns a reason code, read together with its occurrence type, into a Portuguese text. The layout
// decides first: for c240 the occurrence picks one or two of the constant tables, and for any
// other layout a switch holds short lists of its own. Table and list lookups go through procura,
// while a few occurrences just test whether the code is zero. A miss gives a generic text that
// still carries the code. The same code can mean different things in each layout and occurrence,
// so a row must be added to the right list. No state is kept between calls.
struct Motivo {
    // Text rather than a number, because the codes mix digits and letters. Keep it ASCII: procura
    // reads it as Latin-1.
    const char* codigo;
    // The whole result, code included, so a match is returned as it stands. The accents make it
    // UTF-8, unlike codigo.
    const char* texto;
};

// Chooses between procura's two ways of comparing. Blanks at the ends are ignored, so " 7 " is a
// number, but a sign or an inner blank makes the code text: "-1" and "1 2" are not numeric.
bool numerico(const QString& s)
{
    // Without this test an empty or blank code would skip the loop and count as a number.
    if (s.trimmed().isEmpty())
        return false;
    for (const QChar c : s.trimmed())
        if (!c.isDigit())
            return false;
    return true;
}

// Numeric codes match by value, letter codes exactly.
const char* procura(std::span<const Motivo> tabela, const QString& codigo)
{
    // With "1" or "001" the row "01" is found by its value 1. A letter code is neither trimmed nor
    // folded, so "a1" and " A1" both miss the row "A1".
    const bool n = numerico(codigo);
    // The -1 is a filler; for a letter code the comparison below goes by text and does not read
    // it.
    const int valor = n ? codigo.trimmed().toInt() : -1;
    // The first match wins, so two rows of equal value, such as "1" and "01", would hide the
    // second.
    for (const Motivo& m : tabela) {
        const QString c = QLatin1String(m.codigo);
        // The row must be numeric too, because toInt gives 0 for letters. Without that test the
        // code "00" would stop at a row such as "A8" when it stands before "00", as it does in the
        // list for toRetornoLiquidado.
        if (n ? (numerico(c) && c.toInt() == valor) : c == codigo)
            return m.texto;
    }
    // Null means no row matched, and the caller supplies its own fallback. A found text is a
    // string literal, so the pointer outlives the table it came from.
    return nullptr;
}

// Lets one branch serve several occurrence types without a chain of comparisons. An empty list
// gives false.
bool em(O tipo, std::initializer_list<O> lista)
{
    for (const O o : lista)
        if (o == tipo)
            return true;
    return false;
}

// Shared by rejected, refused and confirmed entries, which is why it also holds the P1 and P2
// confirmations. The numbers have gaps: "70" has no row and comes out as "70 - Outros motivos".
constexpr Motivo kRejeicao240[] = {
    {"01", "01 - Código do banco inválido"},
    {"02", "02 - Código do registro detalhe inválido"},
    {"03", "03 - Código do segmento inválido"},
    {"04", "04 - Código de movimento não permitido para carteira"},
    {"05", "05 - Código de movimento inválido"},
    {"06", "06 - Tipo/número de inscrição do beneficiário inválidos"},
    {"07", "07 - Agência/conta/DV inválido"},
    {"08", "08 - Nosso número inválido"},
    {"09", "09 - Nosso número duplicado"},
    {"10", "10 - Carteira inválida"},
    {"11", "11 - Forma de cadastramento do título inválido"},
    {"12", "12 - Tipo de documento inválido"},
    {"13", "13 - Identificação da emissão do boleto inválida"},
    {"14", "14 - Identificação da distribuição do boleto inválida"},
    {"15", "15 - Características da cobrança incompatíveis"},
    {"16", "16 - Data de vencimento inválida"},
    {"17", "17 - Data de vencimento anterior à data de emissão"},
    {"18", "18 - Vencimento fora do prazo de operação"},
    {"19", "19 - Título a cargo de bancos correspondentes com vencimento inferior a XX dias"},
    {"20", "20 - Valor do título inválido"},
    {"21", "21 - Espécie do título inválida"},
    {"22", "22 - Espécie do título não permitida para a carteira"},
    {"23", "23 - Aceite inválido"},
    {"24", "24 - Data da emissão inválida"},
    {"25", "25 - Data da emissão posterior à data de entrada"},
    {"26", "26 - Código de juros de mora inválido"},
    {"27", "27 - Valor/taxa de juros de mora inválido"},
    {"28", "28 - Código do desconto inválido"},
    {"29", "29 - Valor do desconto maior ou igual ao valor do título"},
    {"30", "30 - Desconto a conceder não confere"},
    {"31", "31 - Concessão de desconto - já existe desconto anterior"},
    {"32", "32 - Valor do IOF inválido"},
    {"33", "33 - Valor do abatimento inválido"},
    {"34", "34 - Valor do abatimento maior ou igual ao valor do título"},
    {"35", "35 - Valor a conceder não confere"},
    {"36", "36 - Concessão de abatimento - já existe abatimento anterior"},
    {"37", "37 - Código para protesto inválido"},
    {"38", "38 - Prazo para protesto inválido"},
    {"39", "39 - Pedido de protesto não permitido para o título"},
    {"40", "40 - Título com ordem de protesto emitida"},
    {"41", "41 - Pedido de cancelamento/sustação para títulos sem instrução de protesto"},
    {"42", "42 - Código para baixa/devolução inválido"},
    {"43", "43 - Prazo para baixa/devolução inválido"},
    {"44", "44 - Código da moeda inválido"},
    {"45", "45 - Nome do pagador não informado"},
    {"46", "46 - Tipo/número de inscrição do pagador inválidos"},
    {"47", "47 - Endereço do pagador não informado"},
    {"48", "48 - CEP inválido"},
    {"49", "49 - CEP sem praça de cobrança"},
    {"50", "50 - CEP referente a um banco correspondente"},
    {"51", "51 - CEP incompatível com a unidade da federação"},
    {"52", "52 - Unidade da federação inválida"},
    {"53", "53 - Tipo/número de inscrição do sacador/avalista inválidos"},
    {"54", "54 - Sacador/avalista não informado"},
    {"55", "55 - Nosso número no banco correspondente não informado"},
    {"56", "56 - Código do banco correspondente não informado"},
    {"57", "57 - Código da multa inválido"},
    {"58", "58 - Data da multa inválida"},
    {"59", "59 - Valor/percentual da multa inválido"},
    {"60", "60 - Movimento para título não cadastrado"},
    {"61", "61 - Alteração da agência cobradora/DV inválida"},
    {"62", "62 - Tipo de impressão inválido"},
    {"63", "63 - Entrada para título já cadastrado"},
    {"64", "64 - Número da linha inválido"},
    {"79", "79 - Data de juros de mora inválida"},
    {"80", "80 - Data do desconto inválida"},
    {"97", "97 - Rejeição da alteração do prazo limite de recebimento (a data deve ser informada no campo 28.3.p)"},
    {"A1", "A1 - Rejeição da alteração do número controle do participante"},
    {"A4", "A4 - Sacado DDA"},
    {"P1", "P1 -  Confirmado COM QrCode"},
    {"P2", "P2 -  Confirmado SEM QrCode"},
    {"P3", "P3 -  Chave Inválida"},
    {"P6", "P6 -  txid em duplicidade/invalido"},
};

// How a title was paid. Write-offs are looked up here as well, so its numbers and those of
// kBaixa240 are best kept apart; at present they do not overlap.
constexpr Motivo kLiquidacao240[] = {
    {"01", "01 - Por saldo"},
    {"02", "02 - Por conta"},
    {"03", "03 - Liquidação no guichê de caixa em dinheiro"},
    {"04", "04 - Compensação eletrônica"},
    {"05", "05 - Compensação convencional"},
    {"06", "06 - Por meio eletrônico"},
    {"07", "07 - Após feriado local"},
    {"08", "08 - Em cartório"},
    {"30", "30 - Liquidação no guichê de caixa em cheque"},
    {"31", "31 - Liquidação em banco correspondente"},
    {"61", "61 - Liquidação PIX "},
};

// Consulted for write-offs alone. A paid title with "09" does not reach this table and gets "09 -
// Outros motivos".
constexpr Motivo kBaixa240[] = {
    {"09", "09 - Comandada banco"},
    {"10", "10 - Comandada cliente arquivo"},
    {"11", "11 - Comandada cliente on-line"},
    {"12", "12 - Decurso prazo - cliente"},
    {"13", "13 - Decurso prazo - banco"},
    {"14", "14 - Protestado"},
    {"15", "15 - Título excluído"},
};

// Fees and costs for toRetornoDebitoTarifas. Unlisted numbers such as "07" end in the fallback
// text.
constexpr Motivo kTarifas240[] = {
    {"01", "01 - Tarifa de extrato de posição"},
    {"02", "02 - Tarifa de manutenção de título vencido"},
    {"03", "03 - Tarifa de sustação"},
    {"04", "04 - Tarifa de protesto"},
    {"05", "05 - Tarifa de outras instruções"},
    {"06", "06 - Tarifa de outras ocorrências"},
    {"08", "08 - Custas de protesto"},
    {"09", "09 - Custas de sustação de protesto"},
    {"10", "10 - Custas de cartório distribuidor"},
    {"11", "11 - Custas de edital"},
    {"12", "12 - Tarifa sobre devolução de título vencido"},
    {"13", "13 - Tarifa sobre registro cobrada na baixa/liquidação"},
    {"17", "17 - Tarifa sobre prorrogação de vencimento"},
    {"18", "18 - Tarifa sobre alteração de abatimento/desconto"},
    {"19", "19 - Tarifa sobre arquivo mensal (em ser)"},
    {"20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
    {"S4", "S4 - Tarifa de Inclusão Negativação"},
    {"S5", "S5 - Tarifa de Exclusão Negativação"},
};

} // namespace

// The search uses codMotivo as received, while the padded form goes into fallback texts. An
// unknown code therefore still yields a readable text, and the result is not empty for any input.
QString TZUDaBancoSicredi::CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const
{
    // Pads a short code on the left: "5" becomes "05" and an empty code "00". Longer codes stay
    // uncut. Searching with nn instead would turn "A" into "0A" and miss the one-letter rows
    // further down.
    const QString nn = codMotivo.size() >= 2 ? codMotivo : codMotivo.rightJustified(2, QLatin1Char('0'));
    // The literals hold accented letters, so reading them as Latin-1 would garble the result.
    const auto texto = [](const char* t) { return QString::fromUtf8(t); };
    // Each path inside this block returns, so the code after it serves the other layouts.
    if (layoutRemessa() == TZUDaLayoutRemessa::c240) {
        const QString outros = nn + QStringLiteral(" - Outros motivos");
        // Letter codes count here: "A4" finds its row, and "P1" on a confirmed entry gives the
        // QrCode text.
        if (em(tipo, {O::toRetornoAlteracaoDadosRejeitados, O::toRetornoInstrucaoRejeitada, O::toRetornoRegistroConfirmado,
                      O::toRetornoRegistroRecusado})) {
            const char* t = procura(kRejeicao240, codMotivo);
            return t ? texto(t) : outros;
        }
        // Payments and write-offs share this branch. The replacement code 0 has no row in either
        // table, so "A8" misses, yet the fallback still shows the original: "A8 - Outros motivos".
        if (em(tipo, {O::toRetornoBaixado, O::toRetornoBaixadoViaArquivo, O::toRetornoLiquidado,
                      O::toRetornoLiquidadoAposBaixaOuNaoRegistro})) {
            // A code that is not a number counts as 0 here.
            const QString codigo = numerico(codMotivo) ? codMotivo : QStringLiteral("0");
            // Searched for both groups, so a write-off with "04" is described as "04 - Compensação
            // eletrônica" when kBaixa240 has nothing for it.
            const char* t = procura(kLiquidacao240, codigo);
            // For write-offs a row of kBaixa240 takes precedence, and a miss there keeps what the
            // first search found. With "14" the first search gives null and this one gives "14 -
            // Protestado".
            if (em(tipo, {O::toRetornoBaixado, O::toRetornoBaixadoViaArquivo}))
                if (const char* b = procura(kBaixa240, codigo))
                    t = b;
            return t ? texto(t) : outros;
        }
        // Takes the raw code, unlike the branch above, because "S4" and "S5" are letter codes with
        // rows of their own.
        if (tipo == O::toRetornoDebitoTarifas) {
            const char* t = procura(kTarifas240, codMotivo);
            return t ? texto(t) : outros;
        }
        // Occurrences without a table in this layout still report their code.
        return outros;
    }

    // Differs from the c240 fallback in its capital M, which matters to anything that compares the
    // text.
    const QString outros = nn + QStringLiteral(" - Outros Motivos");
    const QString naoIdentificados = nn + QStringLiteral(" - Motivos não identificados");
    // True for "0", "00" and " 0 ". An empty code is not numeric, so it gives false and ends as
    // "00 - Outros Motivos".
    const bool zero = numerico(codMotivo) && codMotivo.trimmed().toInt() == 0;
    // Searches a list written at the call and returns padrao on a miss. The list lives just for
    // that call, which is enough because the text is copied into a QString before returning.
    const auto de = [&](std::initializer_list<Motivo> linhas, const QString& padrao) {
        const char* t = procura(std::span<const Motivo>(linhas.begin(), linhas.size()), codMotivo);
        return t ? texto(t) : padrao;
    };
    // Each occurrence has its own list, so the same code can change meaning: "A1" is a missing
    // place of payment under toRetornoBaixaRejeitada, but a participant control number in
    // kRejeicao240.
    switch (tipo) {
    // In this and the next six cases zero is the sole code with a text, so a test replaces a list.
    // "00" gives the accepted text and "03" gives "03 - Outros Motivos".
    case O::toRetornoAbatimentoCancelado: return zero ? QStringLiteral("00-Ocorrência aceita, abatimento cancelado") : outros;
    case O::toRetornoAbatimentoConcedido: return zero ? QStringLiteral("00-Ocorrência aceita, abatimento concedido") : outros;
    case O::toRetornoBaixadoViaArquivo:
        return zero ? QStringLiteral("00-Ocorrência aceita, baixado automaticamente via arquivo") : outros;
    case O::toRetornoLiquidadoEmCartorio: return zero ? QStringLiteral("00-Ocorrência aceita, liquidação em cartório") : outros;
    case O::toRetornoRecebimentoInstrucaoSustarProtesto:
        return zero ? QStringLiteral("00-Ocorrência aceita, sustação de protesto") : outros;
    case O::toRetornoRegistroConfirmado: return zero ? QStringLiteral("00-Ocorrência aceita, entrada confirmada") : outros;
    case O::toRetornoVencimentoAlterado: return zero ? QStringLiteral("00-Ocorrência aceita, vencimento alterado") : outros;
    case O::toRetornoBaixadoInstAgencia:
        return de({{"00", "00-Ocorrência aceita, baixado cfe. instruções na agência"}, {"14", "14-Titulo protestado"}}, outros);
    case O::toRetornoAlteracaoDadosNovaEntrada: return de({{"H4", "H4-Alteração de Carteira"}}, outros);
    case O::toRetornoAlteracaoDadosRejeitados:
        return de({{"C5", "C5-Título rejeitado pela centralizadora"}, {"28", "28-Não implementado"}}, outros);
    case O::toRetornoBaixaRejeitada:
        return de({{"A1", "A1-Praça do sacado não cadastrada"}, {"00", "00-Ocorrência aceita, baixa rejeitada"}}, outros);
    case O::toRetornoDebitoTarifas:
        return de({{"A9", "A9-Tarifa de manutenção de título vencido"},
                   {"F5", "F5-Tarifa de entrada na rede SICREDI"},
                   {"B2", "B2-Não implementado"}},
                  outros);
    case O::toRetornoEntradaEmCartorio: return de({{"G2", "G2-Título aceito: sem a assinatura do sacado"}}, outros);
    case O::toRetornoEntradaRejeitaCEPIrregular: return de({{"48", "48-CEP irregular"}}, outros);
    case O::toRetornoInstrucaoRejeitada:
        return de({{"G4", "G4-Título aceito: Falta título (cooperativa/ag. beneficiária deverá enviá-lo)"},
                   {"L6", "L6-Tipo de comando de instrução inválida para beneficiário pessoa física."}},
                  outros);
    case O::toRetornoLiquidado:
        return de({{"A8", "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
                   {"X6", "X6-Pago com cheque - bloqueado 24 horas"},
                   {"XB", "XB-Pago com cheque - bloqueado 144 horas"},
                   {"00", "00-Ocorrência aceita, liquidação normal"}},
                  outros);
    case O::toRetornoLiquidadoAposBaixaOuNaoRegistro:
        return de({{"A8", "A8-Recebimento da liquidação fora da rede Sicredi - via compensação eletrônica"},
                   {"00", "00-Ocorrência aceita, liquidação após baixa"}},
                  outros);
    case O::toRetornoOcorrenciasDoSacado: return de({{"M2", "M2-Não reconhecimento da dívida pelo sacado"}}, outros);
    // One-letter codes, found because the search gets the code unpadded. An unknown "B" comes out
    // as "0B - Outros Motivos".
    case O::toRetornoRecebimentoInstrucaoProtestar: return de({{"A", "A-Aceito"}, {"D", "D-Desprezado"}}, outros);
    case O::toRetornoRegistroRecusado:
        return de({{"L7", "L7-Não permitido cadastro de boleto com negativação automática e protesto automático simultaneamente"},
                   {"D9", "D9-Registro mensagem para título não cadastrado"},
                   {"47", "47-Endereco do sacado não informado"}},
                  outros);
    // From here to the end a miss reads "Motivos não identificados" instead of "Outros Motivos".
    case O::toRetornoEntradaNegativacaoRejeitada:
    case O::toRetornoExclusaoNegativacaoRejeitada:
        return de({{"S1", "S1 – Rejeitado pela empresa de negativação parceira."}}, naoIdentificados);
    case O::toRetornoExcusaoNegativacaoOutrosMotivos:
        return de({{"N1", "N1-Decurso de Prazo"}, {"N2", "N2-Determinação Judicial"},
                   {"N3", "N3-Solicitação de Empresa Conveniada"}, {"N4", "N4-Devolução de Comunicado pelos Correios"},
                   {"N5", "N5-Diversos"}},
                  naoIdentificados);
    case O::toRetornoOcorrenciaInfOutrosMotivos:
        return de({{"N4", "N4-Devolução de Comunicado pelos Correios"}, {"N5", "N5-Diversos"}}, naoIdentificados);
    case O::toRetornoIntensaoPagamento:
        return de({{"H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"}}, naoIdentificados);
    default: return naoIdentificados;
    }
}

} // namespace kiv::finance::boleto
