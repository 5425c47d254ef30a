// The federation units' abbreviations, in the order the state lists show them, and place names compared.
#pragma once

#include <QStringList>

namespace kiv::shell {

[[nodiscard]] const QStringList& ufs();

// A place name as a search compares it: upper case, without accents ("São Paulo" and "SAO PAULO" are one).
[[nodiscard]] QString nomeComparavel(const QString& nome);

} // namespace kiv::shell
