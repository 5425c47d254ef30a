// Price, markup and discount arithmetic of a stock row, over exact decimals.
// Each function names its rounding; where none is named the value is exact (unrounded).
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <optional>

namespace kiv::registers::produtos {

using kiv::platform::Decimal;

// Price from cost and markup: markup / 100 × cost + cost, unrounded; 0 for a markup of 0 or less.
[[nodiscard]] Decimal precoPorMarkup(const Decimal& custo, const Decimal& markup);

// Markup of a typed price over cost: ((price / cost) − 1) × 100, rounded half-even to `casas`
// (3 on the stock sheet; 1 when the company's markup mode is variable). 0 when the cost is 0 or
// the price is 0 or less.
[[nodiscard]] Decimal markupPorPreco(const Decimal& preco, const Decimal& custo, int casas = 3);

// Net price on reading: price − price × discount / 100, unrounded (equals the price without discount).
[[nodiscard]] Decimal precoLiquido(const Decimal& preco, const Decimal& desconto);

// Offer markup on reading: (net / cost − 1) × 100, unrounded; 0 when the discount or the cost is 0.
[[nodiscard]] Decimal markupOferta(const Decimal& preco, const Decimal& desconto, const Decimal& custo);

// The three price lists of a stock row.
struct PrecosMarkups {
    Decimal custo;
    Decimal precoVarejo, precoAtacado, precoSite;
    Decimal markupVarejo, markupAtacado, markupSite;
};

// Leaving the cost box of an existing row. `variavel`: the company's MARKUP_VAREJO is "VARIAVEL"
// (prices stay, markups follow, one decimal half-even); otherwise markups stay and prices follow,
// unrounded. Returns the row unchanged where the rule does nothing.
[[nodiscard]] PrecosMarkups regraCusto(const PrecosMarkups& atual, bool variavel);

// Discount from a typed net price: (price − net) × 100 / price rounded half-even to 4 places when
// 0 < net < price; 0 when net ≤ 0 or the price is 0 or less; nothing (the discount stays) when
// net ≥ price.
[[nodiscard]] std::optional<Decimal> descontoPorLiquido(const Decimal& preco, const Decimal& liquido);

// What the net boxes under the discount show (`calcula_liquido`).
struct LiquidoExibido {
    QString liquido;   // "0.00" format, comma separator
    QString markup;    // "##0.000" then "%"; "-" without cost; "0,000" without discount
};
// net = price − discount / 100 × price, rounded half-even to 2 places; its markup over cost read
// back from the shown text and written by the display format, which rounds half away from zero.
[[nodiscard]] LiquidoExibido calcula_liquido(const Decimal& preco, const Decimal& desconto,
                                             const Decimal& custo);

// A stock row with this quantity on hand may be set inactive: the quantity rounded half-even to
// a whole number is not above 0.
[[nodiscard]] bool podeInativar(const Decimal& estoque);

// The ledger row of a hand correction from `anterior` to `novo`: "4890" (entry) when the former
// quantity was negative or the new one is larger, "8890" (exit) when it is smaller; the quantity
// is the absolute difference. Nothing when the quantity is unchanged.
struct AcertoEstoque {
    QString codigoMovimento;
    Decimal qtde;
};
[[nodiscard]] std::optional<AcertoEstoque> acertoEstoque(const Decimal& anterior, const Decimal& novo);

// A barcode padded on the left with "0" up to `zeroBalanca` characters (the company's zero_balanca);
// an empty or non-numeric setting pads nothing, a longer code stays as typed.
[[nodiscard]] QString completaCodigoBarras(const QString& codigo, const QString& zeroBalanca);

} // namespace kiv::registers::produtos
