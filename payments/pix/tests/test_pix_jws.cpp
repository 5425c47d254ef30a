// The location's signed payload checked against the provider's published keys.
#include "payments/pix/TZUDaBRCode.h"
#include "payments/pix/ZUDaPIXCopiaECola.h"
#include "payments/pix/ZUDaPIXJws.h"
#include "fiscal/base/tests/ImprimeQString.h"
#include "platform/crypto/testing/TestPki.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

using namespace kiv::pix;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TestCa;

namespace {

QByteArray b64(const QByteArray& b) { return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals); }

// The provider's signing key, as a test authority issues it.
struct Chave {
    EVP_PKEY* pkey = nullptr;
    QByteArray jwk;  // {"kty":"RSA","kid":…,"n":…,"e":…}

    explicit Chave(const char* kid)
    {
        static const TestCa ca(QStringLiteral("AC JWS TESTE"));
        CertificateProfile p;
        p.subject = {{QStringLiteral("CN"), QStringLiteral("pix.example.com")}};
        const IssuedCertificate c = ca.issue(p);
        const QByteArray pem = c.keyPem();
        BIO* bio = BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size()));
        pkey = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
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
        const QByteArray entrada = b64(header) + '.' + b64(payload);
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        EVP_PKEY_CTX* pctx = nullptr;
        EVP_DigestSignInit(md, &pctx, EVP_sha256(), nullptr, pkey);
        if (pss) {
            EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING);
            EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, RSA_PSS_SALTLEN_DIGEST);
        }
        size_t n = 0;
        EVP_DigestSign(md, nullptr, &n, reinterpret_cast<const unsigned char*>(entrada.constData()), entrada.size());
        QByteArray sig(static_cast<qsizetype>(n), '\0');
        EVP_DigestSign(md, reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(entrada.constData()), entrada.size());
        EVP_MD_CTX_free(md);
        return entrada + '.' + b64(sig.left(static_cast<qsizetype>(n)));
    }
};

const Chave& chave()
{
    static const Chave c("k1");
    return c;
}
const Chave& outraChave()
{
    static const Chave c("k1");
    return c;
}

QByteArray jwks(const Chave& c) { return "{\"keys\":[" + c.jwk + "]}"; }

const QByteArray kPayload = R"({"chave":"fulano@example.com","txid":"abcdefghijklmnopqrstuvwxyz123"})";

QByteArray header(const char* alg, const char* kid = "k1", const char* jku = "https://pix.example.com/jwks")
{
    return QByteArray(R"({"alg":")") + alg + R"(","kid":")" + kid + R"(","jku":")" + jku + R"("})";
}

} // namespace

TEST(PixJws, SignatureAgainstThePublishedKey)
{
    struct Caso {
        const char* nome;
        QByteArray jws;
        QByteArray jwks;
        bool aceito;
    };
    const QByteArray rs = chave().assinar(header("RS256"), kPayload, false);
    const QByteArray ps = chave().assinar(header("PS256"), kPayload, true);
    QByteArray alterado = rs;
    alterado.replace(rs.indexOf('.') + 1, b64(kPayload).size(), b64(R"({"chave":"fraude@example.com"})"));
    const Caso casos[] = {
        {"RS256", rs, jwks(chave()), true},
        {"PS256", ps, jwks(chave()), true},
        {"payload swapped", alterado, jwks(chave()), false},
        {"signed by another key", outraChave().assinar(header("RS256"), kPayload, false), jwks(chave()), false},
        {"PS256 header over an RS256 signature", b64(header("PS256")) + rs.mid(rs.indexOf('.')), jwks(chave()), false},
        {"alg none", b64(header("none")) + '.' + b64(kPayload) + '.', jwks(chave()), false},
        {"alg HS256", b64(header("HS256")) + rs.mid(rs.indexOf('.')), jwks(chave()), false},
        {"unknown kid", chave().assinar(header("RS256", "k9"), kPayload, false), jwks(chave()), false},
        {"no key set", rs, "{}", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString erro;
        EXPECT_EQ(VerificarJwsComJwks(c.jws, c.jwks, erro), c.aceito) << erro.toStdString();
    }
}

TEST(PixJws, KeysComeOnlyFromTheLocationHost)
{
    const QString location = QStringLiteral("pix.example.com/qr/v2/9d36b84fc70b478fb95c12729b90ca25");
    struct Caso {
        const char* nome;
        const char* jku;
        bool aceito;
    };
    const Caso casos[] = {
        {"same host over https", "https://pix.example.com/jwks", true},
        {"another host", "https://keys.fraude.com/jwks", false},
        {"plain http", "http://pix.example.com/jwks", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList buscados;
        auto verificar = VerificadorJwsPorJku(location, [&](const QString& url, QString&) -> std::optional<QByteArray> {
            buscados << url;
            return jwks(chave());
        });
        QString erro;
        EXPECT_EQ(verificar(chave().assinar(header("RS256", "k1", c.jku), kPayload, false), erro), c.aceito);
        EXPECT_EQ(buscados.isEmpty(), !c.aceito);
    }

    // The whole check of a new charge with the real verifier.
    TZUDaPIXQRCodeDinamico q;
    q.SetURL(location);
    q.SetMerchantName(QStringLiteral("LOJA"));
    q.SetMerchantCity(QStringLiteral("SAO PAULO"));
    TZUDaPIXVerificacaoCopiaECola v;
    v.ChavePIX = QStringLiteral("fulano@example.com");
    QByteArray resposta = chave().assinar(header("PS256"), kPayload, true);
    v.BuscarLocation = [&](const QString&, QString&) -> std::optional<QByteArray> { return resposta; };
    v.VerificarAssinatura = VerificadorJwsPorJku(location, [](const QString&, QString&) -> std::optional<QByteArray> {
        return jwks(chave());
    });
    const QString codigo = q.AsString();
    EXPECT_NO_THROW(VerificarSegurancaCopiaECola(codigo, location, QString(), v));
    resposta = outraChave().assinar(header("PS256"), R"({"chave":"fulano@example.com"})", true);
    EXPECT_THROW(VerificarSegurancaCopiaECola(codigo, location, QString(), v), EZUDaPixException);
}
