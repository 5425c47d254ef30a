// An X.509 certificate and the fields the fiscal documents read from it (ICP-Brasil holder name and CNPJ/CPF).
#pragma once

#include "Digest.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <openssl/types.h>

namespace kiv::platform::crypto {

class Certificate {
public:
    Certificate() = default;  // no certificate
    // Takes over one reference of `x509`.
    explicit Certificate(X509* x509);

    static Certificate fromDer(const QByteArray& der);
    static Certificate fromBase64Der(const QByteArray& base64);
    static Certificate fromPem(const QByteArray& pem);

    [[nodiscard]] bool isNull() const { return !m_x509; }
    [[nodiscard]] X509* handle() const { return m_x509.get(); }

    [[nodiscard]] QByteArray der() const;
    [[nodiscard]] QByteArray derBase64() const;
    [[nodiscard]] QByteArray pem() const;

    // Serial bytes from the most significant, two upper-case hexadecimal digits each.
    [[nodiscard]] QString serialNumberHex() const;
    // SHA-1 of the DER form, upper-case hexadecimal.
    [[nodiscard]] QString thumbprintSha1() const;
    // Distinguished names with short attribute names, ", " between attributes and " + " inside a multi-valued one.
    [[nodiscard]] QString subjectName() const;
    [[nodiscard]] QString issuerName() const;
    [[nodiscard]] QString commonName() const;

    // Holder's name: behind the first "CN=" of the subject up to ":" (ICP-Brasil "NAME:CNPJ" form), "," or the end.
    [[nodiscard]] QString holderName() const;
    // Certification authority: behind the first "CN=" of the issuer up to "RFB", "," or the end, trimmed.
    [[nodiscard]] QString authorityName() const;
    // The 14 letters/digits after ":" of the subject's "CN=NAME:NUMBER", upper-cased; empty unless a valid CNPJ or CPF.
    [[nodiscard]] QString cnpjFromSubject() const;
    // ICP-Brasil other names of the subject alternative name: 2.16.76.1.3.3 (company CNPJ, 14 characters)
    // and 2.16.76.1.3.1 (responsible person's data: the CPF follows the eight-digit birth date).
    [[nodiscard]] QString cnpjFromOtherName() const;
    [[nodiscard]] QString cpfFromOtherName() const;
    // The holder's CNPJ (or CPF): from the subject, else from the other names.
    [[nodiscard]] QString holderDocument() const;

    // Whether its basic constraints say CA:TRUE (a certification authority's certificate).
    [[nodiscard]] bool isCertificationAuthority() const;

    // Validity in UTC.
    [[nodiscard]] QDateTime notBefore() const;
    [[nodiscard]] QDateTime notAfter() const;
    [[nodiscard]] bool isExpired(const QDateTime& at = QDateTime::currentDateTimeUtc()) const;
    [[nodiscard]] bool isValidAt(const QDateTime& at = QDateTime::currentDateTimeUtc()) const;

    // RSA PKCS#1 v1.5 check of `signature` over `data` with this certificate's public key.
    [[nodiscard]] bool verify(DigestAlgorithm algorithm, const QByteArray& data, const QByteArray& signature) const;

    friend bool operator==(const Certificate& a, const Certificate& b);

private:
    void requireCertificate() const;
    std::shared_ptr<X509> m_x509;
};

// Check digits of a CNPJ (14 letters and digits, the two last digits modulo 11) and of a CPF (11 digits).
[[nodiscard]] bool isValidCnpj(const QString& cnpj);
[[nodiscard]] bool isValidCpf(const QString& cpf);

} // namespace kiv::platform::crypto
