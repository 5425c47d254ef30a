// The arithmetic of an incoming invoice: presumed ICMS-ST, DIFAL, spreading of freight, insurance and
// other costs, totals and the freight percentage. Rounding to cents is to nearest, ties to even.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kiv::purchasing {

using platform::Decimal;

// Presumed ICMS-ST of an interstate item that came without it: base B (the item's vprod for a
// supplier in the simplified regime, else its vbc), IPI, margin M, internal rate R of the company's
// state, and the item's own ICMS.
struct StPresumido {
    Decimal vbcst;
    Decimal vicmsst;
};
[[nodiscard]] StPresumido stPresumido(const Decimal& base, const Decimal& vipi, const Decimal& margem,
                                      const Decimal& aliquotaInterna, const Decimal& vicms);

// The margin column of classificacao_fiscal_uf for the interstate rate by origin: "saida_12",
// "saida_7", else "saida_4" (also without a rate).
[[nodiscard]] QString colunaMargem(const std::optional<Decimal>& aliquotaInterestadual);

// DIFAL of an item: vbc × (internal rate − nominal) ÷ 100 for an item whose pICMS is exactly the
// nominal rate (4 or 12), when the difference is above 0; else 0.
[[nodiscard]] Decimal difal(const Decimal& vbc, const Decimal& picms, const Decimal& nominal,
                            const Decimal& aliquotaInterna);

// Spreading of one amount over items by value: each share valor × quantidade × p ÷ 100 rounded,
// p = amount ÷ the sum × 100; the last item takes what rounding left. Nothing when the sum is 0.
struct ValorItem {
    Decimal valor;
    Decimal quantidade;
};
[[nodiscard]] std::optional<QList<Decimal>> rateioPorValor(const Decimal& montante, const QList<ValorItem>& itens);

// "Ratear" of the item grid: items whose movement type records the price get vprod = qtde_real ×
// valor_real and their share of the invoice's freight, insurance and other costs by vprod over the
// invoice's vprod before the run; the freight's rounding rest goes to the first item.
struct ItemRateio {
    bool informaPreco = false;
    Decimal qtdeReal;
    Decimal valorReal;
    Decimal vprod;
    Decimal vfrete;
    Decimal vseg;
    Decimal voutro;
};
struct TotaisRateio {
    Decimal vprod;    // the invoice's, before the run
    Decimal vfrete;
    Decimal vseg;
    Decimal voutro;
};
void ratear(QList<ItemRateio>& itens, const TotaisRateio& nf);

// vnf = vfrete + vprod + vseg + voutro + vipi + vst − vdesc.
struct TotaisNf {
    Decimal vprod;
    Decimal vfrete;
    Decimal vseg;
    Decimal voutro;
    Decimal vipi;
    Decimal vst;
    Decimal vdesc;
};
[[nodiscard]] Decimal totalNf(const TotaisNf& t);

// The "% Frete" label: freight × 100 ÷ (vnf − f0), f0 the freight before the edit when above 0,
// else the freight itself; "0%" when that divides by zero. Nothing to show for an empty freight.
[[nodiscard]] std::optional<QString> percentualFrete(const std::optional<Decimal>& frete,
                                                     const Decimal& freteAnterior, const Decimal& vnf);

// A CPF or CNPJ without its dots, slash, hyphen and blanks, in capitals, for comparing suppliers
// however they were typed.
[[nodiscard]] QString documentoNormalizado(const QString& documento);
// The access key alone, from the XML's Id ("NFe" + key) or the key as typed.
[[nodiscard]] QString chaveNua(const QString& chave);

// Whole days from the issue date to the due date of an instalment; 0 when negative.
[[nodiscard]] int diasFatura(const QDate& emissao, const QDate& vencimento);

} // namespace kiv::purchasing
