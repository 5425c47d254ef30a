/*
 * Turns the fuel code held in a vehicle item's tpComb into its fixed printable label by table
 * position, without touching the stored code.
 */
#include "fiscal/nfe/document/TNFe.h"

#include <array>

namespace kiv::fiscal::nfe {

QString TveicProd::CombDescricao() const
{
    static constexpr std::array<const char*, 18> kTextos{
        "01 - ALCOOL", "02 - GASOLINA", "03 - DIESEL", "04 - GASOGENIO", "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA", "07 - ELETRICO/FONTE EXTERNA", "08 - GASOL/GAS NATURAL COMBUSTIVEL",
        "09 - ALCOOL/GAS NATURAL COMBUSTIVEL", "10 - DIESEL/GAS NATURAL COMBUSTIVEL", "11 - VIDE/CAMPO/OBSERVACAO",
        "12 - ALCOOL/GAS NATURAL VEICULAR", "13 - GASOLINA/GAS NATURAL VEICULAR",
        "14 - DIESEL/GAS NATURAL VEICULAR", "15 - GAS NATURAL VEICULAR", "16 - ALCOOL/GASOLINA",
        "17 - GASOLINA/ALCOOL/GAS NATURAL", "18 - GASOLINA/ELETRICO"};
    bool ok = false;
    // Trimming and numeric parsing make " 02 " and "2" both give entry 1, "02 - GASOLINA". Empty
    // text or "2A" clears ok.
    const int codigo = tpComb.trimmed().toInt(&ok);
    if (ok && codigo >= 1 && codigo <= int(kTextos.size()))
        return QString::fromUtf8(kTextos[std::size_t(codigo - 1)]);
    // The fallback is the untrimmed original, so " 99 " keeps its spaces.
    return tpComb;
}

} // namespace kiv::fiscal::nfe
