// Errors of the crypto layer: every OpenSSL, libxml2 or token failure becomes one of these, with the library's text.
#pragma once

#include <QString>
#include <stdexcept>

namespace kiv::platform::crypto {

class CryptoError : public std::runtime_error {
public:
    explicit CryptoError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] QString message() const { return m_message; }

private:
    QString m_message;
};

// The PKCS#12 bytes do not decode, or the password does not open them.
class PfxError : public CryptoError {
public:
    using CryptoError::CryptoError;
};

// A PKCS#11 module, token, PIN or key could not be used.
class TokenError : public CryptoError {
public:
    using CryptoError::CryptoError;
};

} // namespace kiv::platform::crypto
