// State registration (IE): the per-UF rules and the one procedure that applies them.
#pragma once

#include <QString>

namespace kiv::fiscal::ie {

// The UF list the validator accepts ("EX" included).
[[nodiscard]] bool ufValida(const QString& uf);

// A UF as typed ("sp", " SP ") in the form the list holds.
[[nodiscard]] QString normalizarUF(const QString& uf);

struct Resultado {
    QString msgErro;         // "" when valid
    QString digitoCalculado; // last check digit computed
    QString documento;       // the registration as checked (padded where the UF pads)
};

// `documento` is already cleaned (no separators, upper case); `uf` as the caller gave it (case and blanks do not matter).
[[nodiscard]] Resultado validar(const QString& documento, const QString& uf, bool ajustarTamanho,
                                bool exibeDigitoCorreto);

} // namespace kiv::fiscal::ie
