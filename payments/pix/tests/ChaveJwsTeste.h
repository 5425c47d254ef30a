// A provider's JWS signing key for tests, with its published JWK.
#pragma once

#include "platform/crypto/testing/TestPki.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace kiv::payments::pix::testing {

using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TestCa;

// JWS and JWK fields use the URL alphabet without "=" padding.
inline QByteArray b64(const QByteArray& b) { return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); }

// The provider's signing key, as a test authority issues it.
struct Chave {
    // Owned by this object and freed in its destructor; chave() and outraChave() hand out
    // references, so callers must not free it.
    EVP_PKEY* pkey = nullptr;
    QByteArray jwk;  // {"kty":"RSA","kid":…,"n":…,"e":…}

    explicit Chave(const char* kid)
    {
        // One authority serves all the keys of the test program, built when the first key is made.
        static const TestCa ca(QStringLiteral("AC JWS TESTE"));
        CertificateProfile p;
        p.subject = {{QStringLiteral("CN"), QStringLiteral("pix.example.com")}};
        const IssuedCertificate c = ca.issue(p);
        const QByteArray pem = c.keyPem();
        // The BIO reads the bytes of pem in place, so pem has to live until BIO_free.
        BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
        pkey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        // bn starts null, so OpenSSL allocates it and the lambda frees it. The buffer has exactly
        // BN_num_bytes bytes, which leaves no leading zero in "n" or "e".
        const auto parte = [this](const char* nome) {
            BIGNUM* bn = nullptr;
            EVP_PKEY_get_bn_param(pkey, nome, &bn);
            QByteArray out(BN_num_bytes(bn), '\0');
            BN_bn2bin(bn, reinterpret_cast<unsigned char*>(out.data()));
            BN_free(bn);
            return QString::fromLatin1(b64(out));
        };
        jwk = QJsonDocument(QJsonObject{{"kty", "RSA"}, {"kid", kid}, {"n", parte(OSSL_PKEY_PARAM_RSA_N)},
                                        {"e", parte(OSSL_PKEY_PARAM_RSA_E)}})
                  .toJson(QJsonDocument::Compact);
    }
    ~Chave() { EVP_PKEY_free(pkey); }

    QByteArray assinar(const QByteArray& header, const QByteArray& payload, bool pss) const
    {
        // The signature covers the encoded text with its dot, not the raw JSON, so a verifier must
        // use the segments as received.
        const QByteArray entrada = b64(header) + '.' + b64(payload);
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        EVP_PKEY_CTX* pctx = nullptr;
        EVP_DigestSignInit(md, &pctx, EVP_sha256(), nullptr, pkey);
        if (pss) {
            // pctx belongs to md and goes with it, so it is not freed here. The salt is as long as
            // the SHA-256 digest, 32 bytes, as PS256 requires; without this branch the result is
            // RS256.
            EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING);
            EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, RSA_PSS_SALTLEN_DIGEST);
        }
        // The first EVP_DigestSign call gives the largest size; the second writes the signature
        // and sets n to the real length, hence the left(n) below.
        size_t n = 0;
        EVP_DigestSign(md, nullptr, &n, reinterpret_cast<const unsigned char*>(entrada.constData()), entrada.size());
        QByteArray sig(static_cast<qsizetype>(n), '\0');
        EVP_DigestSign(md, reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(entrada.constData()), entrada.size());
        EVP_MD_CTX_free(md);
        return entrada + '.' + b64(sig.left(static_cast<qsizetype>(n)));
    }
};

inline const Chave& chave()
{
    static const Chave c("k1");
    return c;
}
// Issued separately but under the same "k1", so the kid alone does not tell it from chave().
inline const Chave& outraChave()
{
    static const Chave c("k1");
    return c;
}

inline QByteArray jwks(const Chave& c) { return "{\"keys\":[" + c.jwk + "]}"; }

inline const QByteArray kPayload = R"({"chave":"fulano@example.com","txid":"abcdefghijklmnopqrstuvwxyz123"})";

// The arguments are pasted into the JSON unescaped, so they must hold no quotes or backslashes.
// alg is free text, which lets a test name an algorithm other than the one it signs with.
inline QByteArray header(const char* alg, const char* kid = "k1", const char* jku = "https://pix.example.com/jwks")
{
    return QByteArray(R"({"alg":")") + alg + R"(","kid":")" + kid + R"(","jku":")" + jku + R"("})";
}

} // namespace kiv::payments::pix::testing
