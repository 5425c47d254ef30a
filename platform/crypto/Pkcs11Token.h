// Keys and certificates on a PKCS#11 token or smart card (A3 certificates), through OpenSSL's pkcs11 engine.
#pragma once

#include "Certificate.h"
#include "PrivateKey.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace kiv::platform::crypto {

class Pkcs11Token {
public:
    // Loads the token's PKCS#11 module (the vendor's .so) and logs in with the PIN on first use of a key.
    Pkcs11Token(const QString& modulePath, const QByteArray& pin);

    // Objects named by a PKCS#11 URI ("pkcs11:token=...;object=...;type=private") or a slot/id text.
    // The key signs on the token; it keeps the module loaded while it lives.
    [[nodiscard]] PrivateKey privateKey(const QString& uri) const;
    [[nodiscard]] Certificate certificate(const QString& uri) const;

private:
    std::shared_ptr<void> m_engine;
};

} // namespace kiv::platform::crypto
