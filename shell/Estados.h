// The federation units' abbreviations, in the order the state lists show them.
#pragma once

#include <QStringList>

namespace kiv::shell {

[[nodiscard]] const QStringList& ufs();

} // namespace kiv::shell
