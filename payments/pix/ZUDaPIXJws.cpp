/*
 * Verifies compact JWS signatures made with RSA and SHA-256, using OpenSSL. VerificarJwsComJwks
 * picks the key from a given key set, rebuilds it through chaveRsa and checks the signature.
 * VerificadorJwsPorJku wraps it for callers that have no key set: it returns a function that
 * fetches the set from the address in the JWS header, provided that address is on the location's
 * own host. Failures are reported as false with the reason in erro.
 */
#include "payments/pix/ZUDaPIXJws.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <memory>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace kiv::payments::pix {

namespace {

// JWS and JWK fields use the URL alphabet of base64 ("-" and "_" for "+" and "/") and leave out
// the padding.
QByteArray b64url(const QByteArray& s)
{
    return QByteArray::fromBase64(s, QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// These deleters let unique_ptr release the OpenSSL objects on every return path.
struct PkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

// Builds a public key from the modulus and exponent of a JWK, both big-endian numbers in
// base64url: the usual exponent "AQAB" decodes to 01 00 01, which is 65537. Returns an empty
// pointer when either is missing or OpenSSL does not build the key.
Pkey chaveRsa(const QJsonObject& jwk)
{
    const QByteArray n = b64url(jwk.value(u"n").toString().toLatin1());
    const QByteArray e = b64url(jwk.value(u"e").toString().toLatin1());
    if (n.isEmpty() || e.isEmpty())
        return {};
    BIGNUM* bn = BN_bin2bn(reinterpret_cast<const unsigned char*>(n.constData()), static_cast<int>(n.size()), nullptr);
    BIGNUM* be = BN_bin2bn(reinterpret_cast<const unsigned char*>(e.constData()), static_cast<int>(e.size()), nullptr);
    OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, bn);
    OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, be);
    // The builder only refers to the numbers until this call copies them, so bn and be must not be
    // freed earlier.
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* pkey = nullptr;
    if (ctx && params && EVP_PKEY_fromdata_init(ctx) > 0)
        EVP_PKEY_fromdata(ctx, &pkey, EVP_PKEY_PUBLIC_KEY, params);
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(bld);
    BN_free(bn);
    BN_free(be);
    return Pkey(pkey);
}

} // namespace

bool VerificarJwsComJwks(const QByteArray& jws, const QByteArray& jwks, QString& erro)
{
    const QList<QByteArray> partes = jws.trimmed().split('.');
    if (partes.size() != 3) {
        erro = QStringLiteral("JWS sem três partes");
        return false;
    }
    const QJsonObject header = QJsonDocument::fromJson(b64url(partes[0])).object();
    const QString alg = header.value(u"alg").toString();
    // The header is chosen by the sender, so only these two are accepted; "none" and the HMAC
    // family stop here.
    if (alg != u"RS256" && alg != u"PS256") {
        erro = QStringLiteral("algoritmo não aceito: ") + alg;
        return false;
    }
    const QString kid = header.value(u"kid").toString();
    const QJsonArray chaves = QJsonDocument::fromJson(jwks).object().value(u"keys").toArray();
    QJsonObject jwk;
    for (const QJsonValue& v : chaves) {
        const QJsonObject k = v.toObject();
        // Without a kid the key is taken only if the set holds exactly one, as there would be no
        // telling which was meant.
        if (kid.isEmpty() ? chaves.size() == 1 : k.value(u"kid").toString() == kid)
            jwk = k;
    }
    // Also catches the case of no match: jwk is then an empty object and its kty an empty text.
    if (jwk.value(u"kty").toString() != u"RSA") {
        erro = QStringLiteral("chave do JWS não encontrada");
        return false;
    }
    const Pkey pkey = chaveRsa(jwk);
    if (!pkey) {
        erro = QStringLiteral("chave do JWS inválida");
        return false;
    }
    // The signature covers the encoded text as received, so the parts are joined again, not
    // decoded.
    const QByteArray assinado = partes[0] + '.' + partes[1];
    const QByteArray assinatura = b64url(partes[2]);
    std::unique_ptr<EVP_MD_CTX, CtxFree> md(EVP_MD_CTX_new());
    // Belongs to md once set and is released with it, so it must not be freed here.
    EVP_PKEY_CTX* pctx = nullptr;
    bool ok = md && EVP_DigestVerifyInit(md.get(), &pctx, EVP_sha256(), nullptr, pkey.get()) > 0;
    // RS256 keeps the default PKCS#1 v1.5 padding. PS256 needs PSS with a salt as long as the
    // digest, 32 bytes for SHA-256.
    if (ok && alg == u"PS256")
        ok = EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PSS_PADDING) > 0 &&
             EVP_PKEY_CTX_set_rsa_pss_saltlen(pctx, RSA_PSS_SALTLEN_DIGEST) > 0;
    // Compared with 1 because OpenSSL may return a negative value on error, which would otherwise
    // count as true.
    ok = ok && EVP_DigestVerify(md.get(), reinterpret_cast<const unsigned char*>(assinatura.constData()),
                                static_cast<size_t>(assinatura.size()),
                                reinterpret_cast<const unsigned char*>(assinado.constData()),
                                static_cast<size_t>(assinado.size())) == 1;
    if (!ok)
        erro = QStringLiteral("assinatura inválida");
    return ok;
}

// The result fits VerificarAssinatura in the copy-and-paste check. It captures the host and the
// fetch function by value, so it can outlive the arguments.
std::function<bool(const QByteArray&, QString&)> VerificadorJwsPorJku(
    const QString& location, std::function<std::optional<QByteArray>(const QString&, QString&)> buscar)
{
    // Without a scheme QUrl would read the host as part of the path and host() would be empty.
    const QString comEsquema = location.contains(u"://") ? location : QStringLiteral("https://") + location;
    const QString hostLocation = QUrl(comEsquema).host().toLower();
    return [hostLocation, buscar](const QByteArray& jws, QString& erro) {
        // Read before anything is verified, so the header serves only to find the key set.
        const QJsonObject header = QJsonDocument::fromJson(b64url(jws.split('.').value(0))).object();
        const QUrl jku(header.value(u"jku").toString());
        // Keys from anywhere else would let whoever changed the answer sign it too.
        if (jku.scheme() != u"https" || jku.host().toLower() != hostLocation) {
            erro = QStringLiteral("jku fora do host da location: ") + jku.toString();
            return false;
        }
        // When the fetch fails, erro keeps what buscar wrote and no verification is attempted.
        const std::optional<QByteArray> jwks = buscar(jku.toString(), erro);
        return jwks && VerificarJwsComJwks(jws, *jwks, erro);
    };
}

} // namespace kiv::payments::pix
