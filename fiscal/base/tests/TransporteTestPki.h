// Throwaway authority and an ICP-Brasil-like A1 certificate shared by the transport tests.
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "platform/crypto/testing/TestPki.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace kiv::fiscal::testing {

// Building this issues three certificates, so the tests share a single instance through
// instancia().
struct TransportePki {
    // The folder is deleted with this object, so caFile is usable only while the object lives.
    QTemporaryDir dir;
    // Initialized before the constructor body runs, which is why the body can issue from it at
    // once.
    platform::crypto::testing::TestCa ca{QStringLiteral("AC KIV TESTE RFB v5")};
    platform::crypto::testing::IssuedCertificate a1;
    platform::crypto::testing::IssuedCertificate vencido;
    platform::crypto::testing::IssuedCertificate servidor;
    QByteArray pfx;
    QByteArray pfxVencido;
    QString caFile;
    static constexpr const char* kSenha = "senha-teste";

    TransportePki()
    {
        using platform::crypto::testing::CertificateProfile;
        CertificateProfile p;
        p.subject = {{QStringLiteral("C"), QStringLiteral("BR")},
                     {QStringLiteral("O"), QStringLiteral("ICP-Brasil")},
                     {QStringLiteral("CN"), QStringLiteral("EMPRESA TESTE LTDA:11222333000181")}};
        p.extensions = {{QStringLiteral("subjectAltName"), QStringLiteral("otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181")}};
        a1 = ca.issue(p);
        pfx = a1.pfx(kSenha);
        // Copied from the valid profile, so only the dates differ. They run from 400 days ago to 2
        // days ago, so the certificate is expired on whatever day the tests run.
        CertificateProfile v = p;
        v.notBefore = QDateTime::currentDateTimeUtc().addDays(-400);
        v.notAfter = QDateTime::currentDateTimeUtc().addDays(-2);
        vencido = ca.issue(v);
        pfxVencido = vencido.pfx(kSenha);
        CertificateProfile s;
        s.subject = {{QStringLiteral("CN"), QStringLiteral("127.0.0.1")}};
        // Clients connect by IP address, so the address has to appear as an IP entry for the host
        // check to match.
        s.extensions = {{QStringLiteral("subjectAltName"), QStringLiteral("IP:127.0.0.1")}};
        servidor = ca.issue(s);
        caFile = dir.filePath(QStringLiteral("ca.pem"));
        ca.writePem(caFile);
    }

    static const TransportePki& instancia()
    {
        // Created on first use and const, so one test cannot alter what the next one sees.
        static const TransportePki pki;
        return pki;
    }
};

inline const TransportePki& pki() { return TransportePki::instancia(); }

// The message of the component error the call raises; "<nada>" when it raises none.
inline QString mensagem(const std::function<void()>& f)
{
    // Only EZUDaException is turned into text; another exception type passes through and fails the
    // test.
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

} // namespace kiv::fiscal::testing
