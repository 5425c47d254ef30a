// Throwaway authorities and certificates made at run time, for tests and benchmarks only.
#pragma once

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kiv::platform::crypto::testing {

struct CertificateProfile {
    // Subject attributes in order, such as {"C", "BR"}, {"CN", "EMPRESA:11222333000181"}.
    QList<QPair<QString, QString>> subject;
    // Extensions in OpenSSL's configuration syntax, name then value:
    // {"subjectAltName", "otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181"}.
    QList<QPair<QString, QString>> extensions;
    QDateTime notBefore = QDateTime::currentDateTimeUtc().addDays(-1);
    QDateTime notAfter = QDateTime::currentDateTimeUtc().addDays(365);
    int keyBits = 2048;
};

struct IssuedCertificate {
    Certificate certificate;
    PrivateKey key;
    QList<Certificate> chain;  // the issuing authority

    // PKCS#12 with the library's current algorithms.
    [[nodiscard]] QByteArray pfx(const QByteArray& password) const;
    // PKCS#12 made by the openssl command with -legacy (RC2-40 for the certificates, 3DES for the key).
    [[nodiscard]] QByteArray legacyPfx(const QByteArray& password) const;
    [[nodiscard]] QByteArray keyPem() const;
};

class TestCa {
public:
    // A self-signed root authority with this common name.
    explicit TestCa(const QString& commonName);

    [[nodiscard]] const Certificate& certificate() const { return m_issued.certificate; }
    [[nodiscard]] const PrivateKey& key() const { return m_issued.key; }
    [[nodiscard]] IssuedCertificate issue(const CertificateProfile& profile) const;
    // Writes the authority's certificate as PEM into `path`.
    void writePem(const QString& path) const;

private:
    IssuedCertificate m_issued;
};

// The certificates of a mutual-TLS test: a server for 127.0.0.1 and a client issued by `ca`, the
// same server name issued by an authority nobody trusts, and the trusted root as a PEM file.
struct TlsTestPki {
    TlsTestPki(const QString& caName, const QString& clientName);

    QTemporaryDir dir;
    TestCa ca;
    TestCa stranger;
    IssuedCertificate server;
    IssuedCertificate foreignServer;
    IssuedCertificate client;
    QString caFile;
};

// Runs the openssl command; throws with its output when it fails.
QByteArray runOpenSsl(const QStringList& arguments);

} // namespace kiv::platform::crypto::testing
