/*
 * Holds a private key, from PEM or a token, and signs with it. Copies of a PrivateKey share the
 * key and whatever keeps it alive. sign hashes the data itself, while signDigest takes a finished
 * digest; with an RSA key and the same algorithm both give the same bytes, as PKCS#1 v1.5
 * signatures have no random part. Both call requireKey first, so an empty object throws instead of
 * handing OpenSSL a null key.
 */
#include "PrivateKey.h"

#include "Certificate.h"
#include "CryptoError.h"
#include "Digest_p.h"
#include "OpenSsl_p.h"

#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace kiv::platform::crypto {

using namespace detail;

PrivateKey::PrivateKey(EVP_PKEY* key, std::shared_ptr<void> keepAlive)
    : m_keepAlive(std::move(keepAlive)), m_key(key, EVP_PKEY_free)
{
}

PrivateKey PrivateKey::fromPem(const QByteArray& pem, const QByteArray& password)
{
    BioPtr bio = memoryBio(pem);
    // OpenSSL wants a non-const pointer here, so it gets a local copy. With no callback set, it
    // reads that pointer as a NUL-terminated passphrase.
    QByteArray pw = password;
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, pw.isEmpty() ? nullptr : pw.data());
    if (!key)
        throw CryptoError(QStringLiteral("Chave privada inválida\r\n") + takeOpenSslErrors());
    return PrivateKey(key);
}

void PrivateKey::requireKey() const
{
    if (!m_key)
        throw CryptoError(QStringLiteral("Chave privada não carregada"));
}

int PrivateKey::bits() const
{
    requireKey();
    return EVP_PKEY_get_bits(m_key.get());
}

QByteArray PrivateKey::sign(DigestAlgorithm algorithm, const QByteArray& data) const
{
    requireKey();
    EvpMdCtxPtr ctx(EVP_MD_CTX_new());
    // Belongs to ctx and is freed with it, so it has no owner of its own.
    EVP_PKEY_CTX* pctx = nullptr;
    if (!ctx || EVP_DigestSignInit(ctx.get(), &pctx, evpMd(algorithm), nullptr, m_key.get()) != 1)
        throw CryptoError(QStringLiteral("Erro ao iniciar assinatura\r\n") + takeOpenSslErrors());
    // The padding setting exists for RSA keys and would fail on others, so other key types skip
    // it.
    if (EVP_PKEY_get_base_id(m_key.get()) == EVP_PKEY_RSA && EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
        throw CryptoError(QStringLiteral("Erro ao ajustar PKCS#1 v1.5\r\n") + takeOpenSslErrors());
    size_t len = 0;
    // With no output buffer the call just reports the space needed, 256 bytes for a 2048-bit RSA
    // key. The second call signs and sets len to the length written, which can be smaller for some
    // key types.
    if (EVP_DigestSign(ctx.get(), nullptr, &len, uchars(data), size_t(data.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao assinar\r\n") + takeOpenSslErrors());
    QByteArray out(qsizetype(len), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), uchars(out), &len, uchars(data), size_t(data.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao assinar\r\n") + takeOpenSslErrors());
    out.truncate(qsizetype(len));
    return out;
}

QByteArray PrivateKey::signDigest(DigestAlgorithm algorithm, const QByteArray& digestBytes) const
{
    requireKey();
    // Catches a digest made with another algorithm: 20 bytes of SHA-1 passed as Sha256, which
    // needs 32, throw here and are not signed.
    if (digestBytes.size() != digestSize(algorithm))
        throw CryptoError(QStringLiteral("Tamanho do digest não confere com o algoritmo ") + digestName(algorithm));
    EvpPkeyCtxPtr ctx(EVP_PKEY_CTX_new(m_key.get(), nullptr));
    // The padding is set without looking at the key type, so a key that is not RSA ends in this
    // exception.
    if (!ctx || EVP_PKEY_sign_init(ctx.get()) != 1 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1
        || EVP_PKEY_CTX_set_signature_md(ctx.get(), evpMd(algorithm)) != 1)
        throw CryptoError(QStringLiteral("Erro ao iniciar assinatura\r\n") + takeOpenSslErrors());
    size_t len = 0;
    if (EVP_PKEY_sign(ctx.get(), nullptr, &len, uchars(digestBytes), size_t(digestBytes.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao assinar\r\n") + takeOpenSslErrors());
    QByteArray out(qsizetype(len), Qt::Uninitialized);
    if (EVP_PKEY_sign(ctx.get(), uchars(out), &len, uchars(digestBytes), size_t(digestBytes.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao assinar\r\n") + takeOpenSslErrors());
    out.truncate(qsizetype(len));
    return out;
}

bool PrivateKey::matches(const Certificate& certificate) const
{
    // A missing key or certificate counts as no match and does not throw.
    if (!m_key || certificate.isNull())
        return false;
    const int rc = X509_check_private_key(certificate.handle(), m_key.get());
    // A mismatch leaves an entry in the error queue; cleared here, it cannot turn up in the text
    // of a later, unrelated failure.
    ERR_clear_error();
    return rc == 1;
}

} // namespace kiv::platform::crypto
