// The authorities a certificate must chain to: a CA bundle file, a CA folder and/or certificates in memory.
#pragma once

#include "Certificate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kiv::platform::crypto {

struct ChainCheck {
    bool trusted = false;
    QString error;  // OpenSSL's reason when not trusted
};

class TrustStore {
public:
    TrustStore() = default;  // trusts nothing until something is added

    static TrustStore fromFile(const QString& caFile);
    static TrustStore fromDirectory(const QString& caDirectory);
    // The operating system's bundle.
    static TrustStore system();

    void addFile(const QString& caFile) { m_files.append(caFile); }
    void addDirectory(const QString& caDirectory) { m_directories.append(caDirectory); }
    void addCertificate(const Certificate& ca) { m_certificates.append(ca); }

    // Whether `leaf` chains to one of the roots, through `intermediates` if needed, valid at `at` (default now).
    [[nodiscard]] ChainCheck verify(const Certificate& leaf, const QList<Certificate>& intermediates = {},
                                    std::optional<QDateTime> at = std::nullopt) const;

    [[nodiscard]] const QStringList& files() const { return m_files; }
    [[nodiscard]] const QStringList& directories() const { return m_directories; }
    [[nodiscard]] bool usesSystemDefault() const { return m_system; }

private:
    QStringList m_files;
    QStringList m_directories;
    QList<Certificate> m_certificates;
    bool m_system = false;
};

} // namespace kiv::platform::crypto
