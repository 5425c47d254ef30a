// A PKCS#12 (PFX) file: the certificate, its private key and the authority certificates that came with it.
#pragma once

#include "Certificate.h"
#include "PrivateKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace kiv::platform::crypto {

class Pfx {
public:
    // Opens the bytes with the password; files protected with older algorithms (RC2-40, 3DES) open too.
    // Throws PfxError when they do not decode or the password is wrong.
    static Pfx fromBytes(const QByteArray& pfx, const QByteArray& password);
    static Pfx fromFile(const QString& path, const QByteArray& password);

    [[nodiscard]] const Certificate& certificate() const { return m_certificate; }
    [[nodiscard]] const PrivateKey& privateKey() const { return m_key; }
    [[nodiscard]] const QList<Certificate>& chain() const { return m_chain; }
    // The file needed the older algorithms to open.
    [[nodiscard]] bool usesLegacyAlgorithms() const { return m_legacy; }

    // The same certificate, key and chain as PKCS#12 with current algorithms (AES-256, PBKDF2).
    [[nodiscard]] QByteArray toPkcs12(const QByteArray& password) const;

private:
    Certificate m_certificate;
    PrivateKey m_key;
    QList<Certificate> m_chain;
    bool m_legacy = false;
};

} // namespace kiv::platform::crypto
