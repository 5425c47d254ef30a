// Secrets kept in local settings files (certificate, e-mail and web-service passwords) in a protected form that
// only this installation turns back into the value: AES-256-GCM under a random key file of the installation.
#pragma once

#include <QByteArray>
#include <QString>

namespace kiv::platform::crypto {

class SecretProtector {
public:
    static constexpr const char* kPrefix = "KIVENC1:";
    static constexpr const char* kKeyFileName = "kiv-secret.key";

    // The key file lives in `settingsFolder`; it is made (mode 0600) on the first protect.
    explicit SecretProtector(QString settingsFolder);

    // "KIVENC1:" + Base64 of nonce, ciphertext and tag. An empty value stays empty.
    [[nodiscard]] QString protect(const QString& value) const;
    // The value back. A text not in the protected form is the value itself (files written by hand or by older
    // versions). A protected text that this key cannot open throws CryptoError.
    [[nodiscard]] QString unprotect(const QString& stored) const;

    [[nodiscard]] static bool isProtected(const QString& stored);
    [[nodiscard]] QString keyFilePath() const;

private:
    [[nodiscard]] QByteArray key(bool create) const;
    QString m_folder;
};

} // namespace kiv::platform::crypto
