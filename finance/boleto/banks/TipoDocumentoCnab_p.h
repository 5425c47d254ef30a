#pragma once

// A species of document turned into the bank's code through the bank's own table, and back.

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TextoCnab_p.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

namespace kiv::finance::boleto::cnab {

using EspecieCodigo = std::pair<const char*, const char*>;

// The standard 240 layout's kinds in its order, coded 01 to 25; a bank knows the first ones.
inline constexpr std::array<EspecieCodigo, 25> kEspecies240{{
    {"CH", "01"}, {"DM", "02"}, {"DMI", "03"}, {"DS", "04"}, {"DSI", "05"}, {"DR", "06"}, {"LC", "07"}, {"NCC", "08"},
    {"NCE", "09"}, {"NCI", "10"}, {"NCR", "11"}, {"NP", "12"}, {"NPR", "13"}, {"TM", "14"}, {"TS", "15"}, {"NS", "16"},
    {"RC", "17"}, {"FAT", "18"}, {"ND", "19"}, {"AP", "20"}, {"ME", "21"}, {"PC", "22"}, {"NF", "23"}, {"DD", "24"},
    {"CPR", "25"}}};

// The first N standard kinds followed by a bank's own.
template <std::size_t N, std::size_t P>
constexpr std::array<EspecieCodigo, N + P> especies240Mais(const std::array<EspecieCodigo, P>& proprias)
{
    static_assert(N <= kEspecies240.size());
    std::array<EspecieCodigo, N + P> r{};
    std::copy_n(kEspecies240.begin(), N, r.begin());
    std::copy(proprias.begin(), proprias.end(), r.begin() + N);
    return r;
}

// How a bank matches a species with the signs of its table. It is taken trimmed, as a padded
// column's text is the same species, and in `QualquerCaixa` in capitals, so that "dm" is "DM";
// `ComoVem` matches it as given, blanks included.
enum class Sigla { Aparada, QualquerCaixa, ComoVem };
// What a bank writes for a species its table lacks.
struct SemEspecie {
    // This code; with none, the species as taken.
    const char* codigo = nullptr;
    // The species as taken is refused when it does not fit the two positions of the field.
    bool recusaLonga = true;
    // With this text, the bank takes no species outside its table.
    const char* recusa = nullptr;
};

// The bank's code of a species through its own table.
inline QString codigoDaEspecie(std::span<const EspecieCodigo> tabela, const QString& especie, Sigla sigla = Sigla::Aparada,
                               SemEspecie sem = {})
{
    const QString lida = sigla == Sigla::ComoVem ? especie : especie.trimmed();
    const QString comparada = sigla == Sigla::QualquerCaixa ? lida.toUpper() : lida;
    for (const auto& [de, para] : tabela)
        if (comparada == QLatin1String(de))
            return QLatin1String(para);
    if (sem.recusa)
        throw EZUDaBoleto(QString::fromUtf8(sem.recusa));
    if (sem.codigo)
        return QLatin1String(sem.codigo);
    if (sem.recusaLonga && lida.size() > 2)
        throw EZUDaBoleto(QStringLiteral("Espécie \"%1\" não cabe em 2 posições").arg(lida));
    return lida;
}

// The species of a Banestes-family return: a code of the file or of the bank's own issue (20
// above it); a blank field is "99", a code neither lists "DV".
inline QString especieLidaBanestes(const QString& campo)
{
    if (campo.trimmed().isEmpty())
        return QStringLiteral("99");
    switch (platform::longOrZero(campo)) {
    case 1: case 21: return QStringLiteral("DM");
    case 2: case 22: return QStringLiteral("NP");
    case 3: case 23: return QStringLiteral("NS");
    case 4: case 24: return QStringLiteral("CS");
    case 5: case 25: return QStringLiteral("RC");
    case 10: case 30: return QStringLiteral("LC");
    case 11: case 31: return QStringLiteral("DS");
    default: return QStringLiteral("DV");
    }
}

// The species of the returns that give 1 DM, 2 NP, 3 CH, 4 LC, 5 RC, 8 AS, 12 DS, 31 CC and 99
// for the bank's own "other" (`outros`); a code none of these is no species (empty).
inline QString especieDoRetorno(std::optional<qlonglong> codigo, const char* outros)
{
    switch (codigo.value_or(0)) {
    case 1: return QStringLiteral("DM");
    case 2: return QStringLiteral("NP");
    case 3: return QStringLiteral("CH");
    case 4: return QStringLiteral("LC");
    case 5: return QStringLiteral("RC");
    case 8: return QStringLiteral("AS");
    case 12: return QStringLiteral("DS");
    case 31: return QStringLiteral("CC");
    case 99: return QString::fromLatin1(outros);
    default: return {};
    }
}

} // namespace kiv::finance::boleto::cnab
