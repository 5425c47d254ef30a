// The unit cost of an incoming-invoice item, one function for the item grid and the cost analysis.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <optional>

namespace kiv::purchasing {

using platform::Decimal;

// Which taxes count in the cost, after the company's icms_entrada, ipi_entrada, st_entrada and
// piscofins_entrada ("NAO" means the tax is credited, so it leaves the cost), and its PIS and
// COFINS rates in percent.
struct RegrasCusto {
    bool icmsNoCusto = true;
    bool ipiNoCusto = true;
    bool stNoCusto = true;
    bool pisCofinsNoCusto = true;
    Decimal aliqPis;
    Decimal aliqCofins;

    [[nodiscard]] static RegrasCusto daEmpresa(const QString& icmsEntrada, const QString& ipiEntrada,
                                               const QString& stEntrada, const QString& pisCofinsEntrada,
                                               const Decimal& aliqPisPasep, const Decimal& aliqCofins);
};

// The item's figures: quantity in commercial units (qcom), own units per commercial unit
// (multiplo), the value of one own unit (valor_real) and the item's totals.
struct ItemCusto {
    Decimal qcom;
    Decimal multiplo = 1;
    Decimal valorReal;
    Decimal vfrete;
    Decimal vseg;
    Decimal voutro;
    Decimal vdesc;
    Decimal difal;
    Decimal vicms;
    Decimal vprod;
    Decimal vipi;
    Decimal vicmsst;
};

// A figure, or why it cannot be had (a division by zero); never both.
struct ValorCusto {
    std::optional<Decimal> valor;
    QString erro;
    [[nodiscard]] bool ok() const { return valor.has_value(); }
};

// Cost of one own unit, unrounded: valor_real plus the item's freight, insurance, other costs and
// DIFAL less its discount, each per own unit (qcom × multiplo); less ICMS and DIFAL when ICMS is
// credited; less the PIS and COFINS credits (each rounded to 2 places, ties to even) when those are
// credited; plus IPI and ICMS-ST when they count. A zero quantity or multiple gives the message.
[[nodiscard]] ValorCusto custoUnitario(const ItemCusto& item, const RegrasCusto& regras);

// Markup of a price over a cost in percent: (preco / custo − 1) × 100; a zero cost gives the message.
[[nodiscard]] ValorCusto markupSobreCusto(const Decimal& preco, const Decimal& custo);

inline const QString kQuantidadeZero = QStringLiteral("Quantidade do item é zero: não é possível calcular o custo unitário");
inline const QString kMultiploZero = QStringLiteral("Múltiplo do item é zero: não é possível calcular o custo unitário");
inline const QString kCustoZero = QStringLiteral("Custo do item é zero: não é possível calcular o markup");

} // namespace kiv::purchasing
