// The marketplace price calculator: from the cost, the suggested price by a gross margin (or the
// margin of a typed price), each selling cost as a share of the price and in reais, the real cost
// and the net profit. The figures live in their edits' texts; nothing is stored.
#pragma once

#include <QString>

namespace kiv::reports {

enum class CampoMarketplace { C, M, P, Cp, Ca, Tp, Ta, Fp, Fa, Sp, Sa, Ip, Ia, Ap, Aa, Rp, Ra, Lp, La };
constexpr int kCamposMarketplace = 19;

class CalculoMarketplace {
public:
    QString texto[kCamposMarketplace];

    [[nodiscard]] QString& operator[](CampoMarketplace c) { return texto[static_cast<int>(c)]; }
    [[nodiscard]] const QString& operator[](CampoMarketplace c) const { return texto[static_cast<int>(c)]; }

    [[nodiscard]] static bool percentual(CampoMarketplace c);
    [[nodiscard]] static bool entrada(CampoMarketplace c);

    // Leaving an input edit: its conversion, then atualiza. A text that is not a number raises
    // std::invalid_argument naming it, with every edit left as it was.
    void sai(CampoMarketplace c);
    // Recomputes the totals and formats every edit.
    void atualiza();
};

} // namespace kiv::reports
