// The authorities a TLS client trusts when it is given none of its own.
#pragma once

#include <QString>

typedef void CURL;

namespace kiv::platform::net {

// Sets the handle's authorities: the file and folder given; with neither, the system's trust as OpenSSL reads it,
// where SSL_CERT_FILE and SSL_CERT_DIR name a bundle and a folder in place of the system's own (as every OpenSSL
// program on the machine takes them), and the system's bundle otherwise.
void applyTrust(CURL* handle, const QString& caFile, const QString& caDirectory);

} // namespace kiv::platform::net
