// The key and certificate every signing benchmark uses (2048-bit RSA from the test PKI), made once per run.
#pragma once

#include "platform/crypto/testing/TestPki.h"

#include <QString>

namespace kiv::bench {

inline const platform::crypto::testing::IssuedCertificate& benchCertificate()
{
    static const platform::crypto::testing::IssuedCertificate issued = [] {
        const platform::crypto::testing::TestCa ca(QStringLiteral("AC KIV BENCH"));
        platform::crypto::testing::CertificateProfile profile;
        profile.subject = {{QStringLiteral("CN"), QStringLiteral("EMPRESA TESTE LTDA:11222333000181")}};
        return ca.issue(profile);
    }();
    return issued;
}

} // namespace kiv::bench
