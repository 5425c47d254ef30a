// Secrets kept in a protected form (AES-256-GCM). Whose value it is decides the key: a local setting of
// this installation ("conf.ini", "api.xml") is under the installation's own key file; a value kept in the
// shared database is under the site key, one file that every workstation and the server agent of the site
// hold, so a value saved at one of them opens at all of them.
#pragma once

#include "platform/crypto/CryptoError.h"

#include <QByteArray>
#include <QString>

namespace kiv::platform::crypto {

enum class SecretKind {
    LocalSetting,  // the installation key
    DatabaseValue, // the site key
};

// The site key a database value needs cannot be used on this workstation: no file, a file with another
// key, or a copy other users can read. The message says what to do with the file.
class SiteKeyMissing : public CryptoError {
public:
    using CryptoError::CryptoError;
};

class SecretProtector {
public:
    static constexpr const char* kPrefix = "KIVENC1:";     // + Base64 of nonce, ciphertext and tag
    static constexpr const char* kSitePrefix = "KIVENC2:"; // + key id + ":" + Base64 of nonce, ciphertext and tag
    static constexpr const char* kKeyFileName = "kiv-secret.key";
    static constexpr const char* kSiteKeyFileName = "kiv-site.key";
    // Where "conf.ini" may name the site key file (a path relative to the settings folder is taken from there).
    static constexpr const char* kSiteKeySection = "GERAL";
    static constexpr const char* kSiteKeyEntry = "CHAVE_SITE";

    // `settingsFolder` holds the installation key (made, mode 0600, on its first use) and "conf.ini". The site
    // key is the file "conf.ini" names, else kiv-site.key in the same folder; `siteKeyPath` overrides both.
    explicit SecretProtector(QString settingsFolder, QString siteKeyPath = {});

    // The protected form under the key of `kind`. An empty value stays empty. A database value without the
    // site key throws SiteKeyMissing: a workstation never makes a site key of its own.
    [[nodiscard]] QString protect(const QString& value, SecretKind kind) const;
    // The value back; the stored form names its key. A text not in a protected form is the value itself (files
    // written by hand or by older versions). A form this workstation cannot open throws CryptoError
    // (SiteKeyMissing for the site key).
    [[nodiscard]] QString unprotect(const QString& stored) const;
    // True when `stored` is already in the form `kind` asks for now (empty counts as current).
    [[nodiscard]] bool isCurrent(const QString& stored, SecretKind kind) const;
    // `stored` in the current form of `kind`: itself when already so, else opened and protected again.
    [[nodiscard]] QString reprotect(const QString& stored, SecretKind kind) const;

    [[nodiscard]] static bool isProtected(const QString& stored);
    // The key id a value is under; empty when it is not under a site key.
    [[nodiscard]] static QString siteKeyIdOf(const QString& stored);
    [[nodiscard]] QString keyFilePath() const;
    [[nodiscard]] QString siteKeyFilePath() const;
    [[nodiscard]] bool hasSiteKey() const;
    // The id of the site key of this workstation; SiteKeyMissing without one.
    [[nodiscard]] QString siteKeyId() const;
    // Makes the site key file (random, mode 0600) when there is none; returns the id of the key in the file.
    // Only the set-up of a database calls it.
    QString createSiteKey() const;
    // The text of SiteKeyMissing for this workstation, with `detail` before the advice on where the file goes.
    [[nodiscard]] QString siteKeyMissingMessage(const QString& detail = {}) const;
    // The same installation with another site key file (a new key on its way in).
    [[nodiscard]] SecretProtector withSiteKey(QString siteKeyPath) const
    {
        return SecretProtector(m_folder, std::move(siteKeyPath));
    }

private:
    [[nodiscard]] QByteArray installationKey(bool create) const;
    [[nodiscard]] QByteArray siteKey() const;
    QString m_folder;
    QString m_sitePath;
};

} // namespace kiv::platform::crypto
