// A private key in memory or on a token; signs with RSA PKCS#1 v1.5.
#pragma once

#include "Digest.h"

#include <QByteArray>
#include <memory>
#include <openssl/types.h>

namespace kiv::platform::crypto {

class Certificate;

class PrivateKey {
public:
    PrivateKey() = default;  // no key
    // Takes over one reference of `key`; `keepAlive` is held as long as the key (the token engine behind it).
    explicit PrivateKey(EVP_PKEY* key, std::shared_ptr<void> keepAlive = {});

    // PKCS#8 or traditional PEM, optionally encrypted with `password`.
    static PrivateKey fromPem(const QByteArray& pem, const QByteArray& password = {});

    [[nodiscard]] bool isNull() const { return !m_key; }
    [[nodiscard]] EVP_PKEY* handle() const { return m_key.get(); }
    [[nodiscard]] int bits() const;

    // Signature of `data` hashed with `algorithm`, most significant byte first.
    [[nodiscard]] QByteArray sign(DigestAlgorithm algorithm, const QByteArray& data) const;
    // Signature of a digest already computed with `algorithm` (its DigestInfo is added here).
    [[nodiscard]] QByteArray signDigest(DigestAlgorithm algorithm, const QByteArray& digestBytes) const;

    // True when this key is the private half of the certificate's public key.
    [[nodiscard]] bool matches(const Certificate& certificate) const;

private:
    void requireKey() const;
    std::shared_ptr<void> m_keepAlive;  // declared first: released after the key
    std::shared_ptr<EVP_PKEY> m_key;
};

} // namespace kiv::platform::crypto
