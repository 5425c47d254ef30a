// Code tables of the strict conversions, shared with the lenient ones that read the same rows.
#pragma once

#include <array>
#include <string_view>

namespace kiv::fiscal::detail {

using SV = std::string_view;

inline constexpr std::array<SV, 7> kTipoImpressao{"0", "1", "2", "3", "4", "5", "6"};
inline constexpr std::array<SV, 2> kTipoAmbiente{"1", "2"};
inline constexpr std::array<SV, 5> kProcessoEmissao{"0", "1", "2", "3", "4"};
inline constexpr std::array<SV, 2> kIndicador{"1", "0"};
inline constexpr std::array<SV, 3> kIndicadorEx{"", "1", "0"};
inline constexpr std::array<SV, 2> kTipoNFe{"0", "1"};
inline constexpr std::array<SV, 11> kOrigem{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""};
inline constexpr std::array<SV, 34> kCSTIcmsEscrita{
    "", "00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90", "90", "SN",
    "10", "90", "41", "60", "02", "15", "53", "61", "01", "12", "13", "14", "21", "72", "73", "74", "20"};
inline constexpr std::array<SV, 34> kCSTIcmsLeitura{
    "", "00", "10", "20", "30", "40", "41", "45", "50", "51", "60", "70", "80", "81", "90", "91", "SN",
    "10part", "90part", "41rep", "60rep", "02", "15", "53", "61", "01", "12", "13", "14", "21", "72", "73",
    "74", "20part"};
inline constexpr std::array<SV, 11> kCSOSN{"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
inline constexpr std::array<SV, 33> kCSTPisCofins{
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
    "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
inline constexpr std::array<SV, 3> kTpIntegra{"", "1", "2"};
inline constexpr std::array<SV, 3> kIndIEDest{"1", "2", "9"};
inline constexpr std::array<SV, 7> kRegTribISSQN{"1", "2", "3", "4", "5", "6", "0"};
inline constexpr std::array<SV, 2> kIndIncentivo{"1", "2"};
inline constexpr std::array<SV, 7> kTpEnteGov{"", "1", "2", "3", "4", "5", "6"};
inline constexpr std::array<SV, 5> kTpOperGov{"", "1", "2", "3", "4"};
inline constexpr std::array<SV, 19> kCSTIBSCBS{"", "000", "010", "011", "200", "220", "221", "222", "400", "410",
                                        "510", "515", "550", "620", "800", "810", "811", "820", "830"};
inline constexpr std::array<SV, 14> kCCredPres{"", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11",
                                        "12", "13"};
inline constexpr std::array<SV, 2> kIndAceitacao{"0", "1"};
inline constexpr std::array<SV, 2> kTpALCZFMCBS{"1", "2"};


} // namespace kiv::fiscal::detail
