#pragma once

// The return segments T and U as the banks of this group lay them out, and the amounts of a U.

#include "CnabRecord.h"
#include "LeitorCamposCnab_p.h"
#include "TZUDaBoleto.h"
#include "TZUDaTitulo.h"

#include <array>

namespace kiv::finance::boleto::cnab240 {

inline constexpr std::array kSegmentoTRetorno{
    CnabField{1, 15, CnabFill::Alpha, "_"}, CnabField{16, 2, CnabFill::Alpha, "Ocorrencia"},
    CnabField{18, 56, CnabFill::Alpha, "_"}, CnabField{74, 8, CnabFill::Alpha, "Vencimento"},
    CnabField{82, 15, CnabFill::Alpha, "ValorDocumento"}, CnabField{97, 102, CnabFill::Alpha, "_"},
    CnabField{199, 15, CnabFill::Alpha, "ValorDespesaCobranca"}, CnabField{214, 27, CnabFill::Alpha, "_"},
};
static_assert(checkCnabLayout(kSegmentoTRetorno, 240).check == CnabLayoutCheck::Ok);

inline constexpr std::array kSegmentoURetorno{
    CnabField{1, 15, CnabFill::Alpha, "_"}, CnabField{16, 2, CnabFill::Alpha, "CodigoLiquidacao"},
    CnabField{18, 15, CnabFill::Alpha, "ValorMoraJuros"}, CnabField{33, 15, CnabFill::Alpha, "ValorDesconto"},
    CnabField{48, 15, CnabFill::Alpha, "ValorAbatimento"}, CnabField{63, 15, CnabFill::Alpha, "ValorIOF"},
    CnabField{78, 15, CnabFill::Alpha, "ValorPago"}, CnabField{93, 15, CnabFill::Alpha, "ValorRecebido"},
    CnabField{108, 15, CnabFill::Alpha, "ValorOutrasDespesas"}, CnabField{123, 15, CnabFill::Alpha, "ValorOutrosCreditos"},
    CnabField{138, 8, CnabFill::Alpha, "DataOcorrencia"}, CnabField{146, 8, CnabFill::Alpha, "DataCredito"},
    CnabField{154, 87, CnabFill::Alpha, "_"},
};
static_assert(checkCnabLayout(kSegmentoURetorno, 240).check == CnabLayoutCheck::Ok);

// The amounts of a segment U; its dates are each bank's own reading.
inline void lerValoresSegmentoU(const LeitorCamposCnab& l, TZUDaTitulo& t)
{
    t.ValorMoraJuros = l.valor("ValorMoraJuros");
    t.ValorDesconto = l.valor("ValorDesconto");
    t.ValorAbatimento = l.valor("ValorAbatimento");
    t.ValorIOF = l.valor("ValorIOF");
    t.ValorPago = l.valor("ValorPago");
    t.ValorRecebido = l.valor("ValorRecebido");
    t.ValorOutrasDespesas = l.valor("ValorOutrasDespesas");
    t.ValorOutrosCreditos = l.valor("ValorOutrosCreditos");
}

// The segments of a return, lines 2 to the last but one, read with the bank's own `segT` and `segU`:
// a T makes a title for `lerT`, a U completes the latest one through `lerU`, and any other segment
// after a T goes to `lerOutro` with its letter and line number; what comes before any T is passed over.
template <typename LerT, typename LerU, typename LerOutro>
void lerSegmentos(const QStringList& retorno, TZUDaBoleto& b, const CnabRecord& segT, const CnabRecord& segU, LerT lerT, LerU lerU,
                  LerOutro lerOutro)
{
    TZUDaTitulo* atual = nullptr;
    for (int i = 1; i < retorno.size() - 1; ++i) {
        const QString& linha = retorno.at(i);
        const QString segmento = linha.mid(13, 1);
        const bool t = segmento == QLatin1String("T");
        if (!t && !atual)
            continue;
        if (!t && segmento != QLatin1String("U")) {
            lerOutro(segmento, linha, i + 1, *atual);
            continue;
        }
        const CnabRecord::Read rd = (t ? segT : segU).read(linha);
        b.ErrosRetorno << rd.errors;
        const LeitorCamposCnab l(rd.values, i + 1, b.ErrosRetorno);
        if (t) {
            atual = &b.CriarTituloNaLista();
            lerT(linha, l, *atual);
        } else {
            lerU(linha, l, *atual);
        }
    }
}

// The segments T and U read with the common layouts above; other segments are skipped.
template <typename LerT, typename LerU>
void lerSegmentosTU(const QStringList& retorno, TZUDaBoleto& b, LerT lerT, LerU lerU)
{
    static const CnabRecord segT(QStringLiteral("segmento T"), kSegmentoTRetorno, 240);
    static const CnabRecord segU(QStringLiteral("segmento U"), kSegmentoURetorno, 240);
    lerSegmentos(retorno, b, segT, segU, lerT, lerU, [](const QString&, const QString&, int, TZUDaTitulo&) {});
}

} // namespace kiv::finance::boleto::cnab240
