// A failure of the certificate itself, told apart from the failures of the transport that carries its requests.
#pragma once

#include <QString>

namespace kiv::fiscal {

// A failure of the certificate itself (none configured, its password wrong) in the shop's words; empty for any
// other failure text.
[[nodiscard]] QString TextoFalhaCertificado(const QString& falha);

} // namespace kiv::fiscal
