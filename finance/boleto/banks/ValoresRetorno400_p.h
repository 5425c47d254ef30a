#pragma once

// The detail lines of a 400 return and their amounts, as the ASBACE banks and most others read
// them.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/LeitorCamposCnab_p.h"
#include "finance/boleto/TZUDaBoleto.h"

#include <array>
#include <span>

namespace kiv::finance::boleto::cnab400 {

// 109-279 of a return detail that gives the occurrence, its date, the due date, the face value,
// the species and the amounts at the standard places.
inline constexpr std::array kValoresRetorno{
    CnabField{109, 2, CnabFill::Alpha, "Ocorrencia"},
    CnabField{111, 6, CnabFill::Alpha, "DataOcorrencia"},
    CnabField{117, 30, CnabFill::Alpha, "_"},
    CnabField{147, 6, CnabFill::Alpha, "Vencimento"},
    CnabField{153, 13, CnabFill::Alpha, "ValorDocumento"},
    CnabField{166, 8, CnabFill::Alpha, "_"},
    CnabField{174, 2, CnabFill::Alpha, "Especie"},
    CnabField{176, 13, CnabFill::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 26, CnabFill::Alpha, "_"},
    CnabField{215, 13, CnabFill::Alpha, "ValorIOF"},
    CnabField{228, 13, CnabFill::Alpha, "ValorAbatimento"},
    CnabField{241, 13, CnabFill::Alpha, "ValorDesconto"},
    CnabField{254, 13, CnabFill::Alpha, "ValorRecebido"},
    CnabField{267, 13, CnabFill::Alpha, "ValorMoraJuros"},
};

// 147-400 of a return detail laid out as Banco do Brasil's: due date, face value, the credit
// date and the amounts.
inline constexpr std::array kValoresRetornoBrasil{
    CnabField{147, 6, CnabFill::Alpha, "Vencimento"},
    CnabField{153, 13, CnabFill::Alpha, "ValorDocumento"},
    CnabField{166, 10, CnabFill::Alpha, "_"},
    CnabField{176, 6, CnabFill::Alpha, "DataCredito"},
    CnabField{182, 7, CnabFill::Alpha, "ValorDespesaCobranca"},
    CnabField{189, 13, CnabFill::Alpha, "ValorOutrasDespesas"},
    CnabField{202, 13, CnabFill::Alpha, "_"},
    CnabField{215, 13, CnabFill::Alpha, "ValorIOF"},
    CnabField{228, 13, CnabFill::Alpha, "ValorAbatimento"},
    CnabField{241, 13, CnabFill::Alpha, "ValorDesconto"},
    CnabField{254, 13, CnabFill::Alpha, "ValorRecebido"},
    CnabField{267, 13, CnabFill::Alpha, "ValorMoraJuros"},
    CnabField{280, 13, CnabFill::Alpha, "ValorOutrosCreditos"},
    CnabField{293, 108, CnabFill::Alpha, "_"},
};

// Every line between the header and the trailer that begins with "1" makes a title of the
// cleared list; its faults join the file's, with their line numbers.
template <typename Ler>
void lerDetalhes(TZUDaBoleto& b, const QStringList& retorno, const CnabRecord& detalhe, Ler ler)
{
    b.ListadeBoletos().Clear();
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        if (!linha.startsWith(QLatin1Char('1')))
            continue;
        const CnabRecord::Read r = detalhe.read(linha);
        b.ErrosRetorno << r.errors;
        const LeitorCamposCnab l(r.values, i + 1, b.ErrosRetorno);
        ler(l, b.CriarTituloNaLista());
    }
}

// An amount of a detail: the field it is read from and the title's member it goes to.
struct ValorRetorno {
    const char* campo;
    Currency TZUDaTitulo::*membro;
};
inline constexpr ValorRetorno kDespesaCobranca{"ValorDespesaCobranca", &TZUDaTitulo::ValorDespesaCobranca};
inline constexpr ValorRetorno kOutrasDespesas{"ValorOutrasDespesas", &TZUDaTitulo::ValorOutrasDespesas};
inline constexpr ValorRetorno kIOF{"ValorIOF", &TZUDaTitulo::ValorIOF};
inline constexpr ValorRetorno kAbatimento{"ValorAbatimento", &TZUDaTitulo::ValorAbatimento};
inline constexpr ValorRetorno kDesconto{"ValorDesconto", &TZUDaTitulo::ValorDesconto};
inline constexpr ValorRetorno kRecebido{"ValorRecebido", &TZUDaTitulo::ValorRecebido};
inline constexpr ValorRetorno kMoraJuros{"ValorMoraJuros", &TZUDaTitulo::ValorMoraJuros};
inline constexpr ValorRetorno kOutrosCreditos{"ValorOutrosCreditos", &TZUDaTitulo::ValorOutrosCreditos};

// The amounts in the order given, which is the order the line's faults are listed in: each bank
// keeps its own.
inline void lerValores(const LeitorCamposCnab& l, TZUDaTitulo& t, std::span<const ValorRetorno> ordem)
{
    for (const ValorRetorno& v : ordem)
        t.*v.membro = l.valor(v.campo);
}

// Most banks' order: the costs, then the amounts received.
inline constexpr ValorRetorno kValoresDetalhe[] = {kDespesaCobranca, kOutrasDespesas, kIOF,      kAbatimento,
                                                   kDesconto,        kRecebido,       kMoraJuros, kOutrosCreditos};

// The amounts of a detail; the other expenses only where the layout has them.
inline void lerValoresDetalhe(const LeitorCamposCnab& l, TZUDaTitulo& t, bool comOutrasDespesas = false)
{
    static constexpr ValorRetorno kSem[] = {kDespesaCobranca, kIOF, kAbatimento, kDesconto, kRecebido, kMoraJuros, kOutrosCreditos};
    if (comOutrasDespesas)
        lerValores(l, t, kValoresDetalhe);
    else
        lerValores(l, t, kSem);
}

// The order a bank on kValoresRetornoBrasil reads the amounts in: `antes` before its own fields,
// `depois` after them.
struct OrdemBrasil {
    std::span<const ValorRetorno> antes;
    std::span<const ValorRetorno> depois;
};
inline constexpr ValorRetorno kRecebidosBrasil[] = {kIOF, kAbatimento, kDesconto, kRecebido, kMoraJuros, kOutrosCreditos};
inline constexpr ValorRetorno kDespesas[] = {kDespesaCobranca, kOutrasDespesas};
// Banco do Brasil's own and the convênio banks' order.
inline constexpr OrdemBrasil kOrdemBrasil{kRecebidosBrasil, kDespesas};

// A detail laid out as kValoresRetornoBrasil: occurrence date, due date and face value, the amounts
// of `ordem.antes`, then the bank's own fields through `proprios`, the amounts of `ordem.depois`
// and the credit date.
template <typename Proprios>
void lerValoresBrasil(const LeitorCamposCnab& l, TZUDaTitulo& t, const OrdemBrasil& ordem, Proprios proprios)
{
    t.DataOcorrencia = l.data("DataOcorrencia");
    t.setVencimento(l.data("Vencimento"));
    t.setValorDocumento(l.valor("ValorDocumento"));
    lerValores(l, t, ordem.antes);
    proprios();
    lerValores(l, t, ordem.depois);
    t.DataCredito = l.data("DataCredito");
}

// The dates and amounts that the return details of most banks give at the same places:
// occurrence date 111, due date 147 (when not "00"), face value 153, charges 176 and 189, IOF
// 215, rebate 228, discount 241, amount received 254, interest 267, other credits 280 and the
// credit date 296. A field that cannot be read is that line's error.
void lerValoresPadrao(const QString& linha, int numeroLinha, QStringList& erros, TZUDaTitulo& titulo);

} // namespace kiv::finance::boleto::cnab400
