/*
 * Hashes byte arrays and devices, computes HMACs, and formats and compares the results, with
 * OpenSSL doing the arithmetic. Both digest overloads run startDigest, feed the context, then call
 * finishDigest; they differ in where the bytes come from. evpMd turns an enumerator into OpenSSL's
 * object for hashing, HMAC and sizes here, and for signing in PrivateKey. When OpenSSL refuses a
 * step, the error queue is drained into the CryptoError text, so a later failure does not report
 * old entries.
 */
#include "Digest.h"

#include "CryptoError.h"
#include "Digest_p.h"
#include "OpenSsl_p.h"

#include <QIODevice>
#include <openssl/crypto.h>
#include <openssl/hmac.h>

namespace kiv::platform::crypto {

using namespace detail;

namespace {

// Fetched from the provider once: the implicit fetch behind EVP_sha1() and the like costs more than the digest
// of a short text (a signature takes two of them).
const EVP_MD* fetched(const char* name, const EVP_MD* (*legacy)())
{
    // Null when no loaded provider offers the name; the built-in getter then stands in. The
    // fetched reference stays held for the life of the process.
    const EVP_MD* md = EVP_MD_fetch(nullptr, name, nullptr);
    return md ? md : legacy();
}

} // namespace

// Each case has its own static, so an algorithm is fetched on its first use, once, even with
// several threads. The pointer is borrowed: callers must not free it.
const EVP_MD* detail::evpMd(DigestAlgorithm algorithm)
{
    switch (algorithm) {
    case DigestAlgorithm::Md5: {
        static const EVP_MD* md = fetched("MD5", EVP_md5);
        return md;
    }
    case DigestAlgorithm::Sha1: {
        static const EVP_MD* md = fetched("SHA1", EVP_sha1);
        return md;
    }
    case DigestAlgorithm::Sha256: {
        static const EVP_MD* md = fetched("SHA256", EVP_sha256);
        return md;
    }
    case DigestAlgorithm::Sha512: {
        static const EVP_MD* md = fetched("SHA512", EVP_sha512);
        return md;
    }
    }
    // Reached with a value outside the enumerators, such as a cast integer. Having no default
    // label lets the compiler warn when an enumerator is added without a case.
    throw CryptoError(QStringLiteral("Algoritmo de digest desconhecido"));
}

// Unlike evpMd this does not throw: a value outside the enumerators gives a null string.
QString digestName(DigestAlgorithm algorithm)
{
    switch (algorithm) {
    case DigestAlgorithm::Md5: return QStringLiteral("md5");
    case DigestAlgorithm::Sha1: return QStringLiteral("sha1");
    case DigestAlgorithm::Sha256: return QStringLiteral("sha256");
    case DigestAlgorithm::Sha512: return QStringLiteral("sha512");
    }
    return {};
}

int digestSize(DigestAlgorithm algorithm)
{
    return EVP_MD_get_size(evpMd(algorithm));
}

namespace {

// The context is already owned when the init is checked, so a throw here or during a later update
// frees it.
EvpMdCtxPtr startDigest(DigestAlgorithm algorithm)
{
    EvpMdCtxPtr ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), evpMd(algorithm), nullptr) != 1)
        throw CryptoError(QStringLiteral("Erro ao carregar Digest: ") + digestName(algorithm) + QStringLiteral("\r\n")
                          + takeOpenSslErrors());
    return ctx;
}

QByteArray finishDigest(EVP_MD_CTX* ctx)
{
    // Sized for the largest digest, then cut to what was written: SHA-1 sets len to 20, so the 64
    // bytes shrink to 20 and the uninitialised tail goes.
    QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int len = 0;
    if (EVP_DigestFinal_ex(ctx, uchars(out), &len) != 1)
        throw CryptoError(QStringLiteral("Erro ao calcular digest\r\n") + takeOpenSslErrors());
    out.truncate(int(len));
    return out;
}

} // namespace

QByteArray digest(DigestAlgorithm algorithm, const QByteArray& data)
{
    EvpMdCtxPtr ctx = startDigest(algorithm);
    if (EVP_DigestUpdate(ctx.get(), data.constData(), size_t(data.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao calcular digest\r\n") + takeOpenSslErrors());
    return finishDigest(ctx.get());
}

QByteArray digest(DigestAlgorithm algorithm, QIODevice& device)
{
    EvpMdCtxPtr ctx = startDigest(algorithm);
    // One block is reused, so memory use does not grow with the input: 70000 bytes from a file may
    // arrive as 32768, 32768 and 4464, then 0 ends the loop.
    QByteArray block(32768, Qt::Uninitialized);
    for (;;) {
        const qint64 n = device.read(block.data(), block.size());
        if (n < 0)
            throw CryptoError(QStringLiteral("Erro ao ler dados para o digest: ") + device.errorString());
        if (n == 0)
            break;
        // Feeds n bytes and not the whole block, whose tail may still hold data from the previous
        // read.
        if (EVP_DigestUpdate(ctx.get(), block.constData(), size_t(n)) != 1)
            throw CryptoError(QStringLiteral("Erro ao calcular digest\r\n") + takeOpenSslErrors());
    }
    return finishDigest(ctx.get());
}

QByteArray formatDigest(const QByteArray& raw, DigestOutput output)
{
    // For a SHA-256 digest the 32 raw bytes become 64 hexadecimal characters or 44 of Base64.
    switch (output) {
    case DigestOutput::Hex: return raw.toHex().toUpper();
    case DigestOutput::Base64: return raw.toBase64();
    case DigestOutput::Binary: return raw;
    }
    return raw;
}

QByteArray hmac(DigestAlgorithm algorithm, const QByteArray& key, const QByteArray& message)
{
    QByteArray out(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int len = 0;
    // A zero-length key still needs a valid pointer.
    static const unsigned char kEmpty = 0;
    const unsigned char* k = key.isEmpty() ? &kEmpty : uchars(key);
    if (!HMAC(evpMd(algorithm), k, int(key.size()), uchars(message), size_t(message.size()), uchars(out), &len))
        throw CryptoError(QStringLiteral("Erro ao calcular HMAC\r\n") + takeOpenSslErrors());
    out.truncate(int(len));
    return out;
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // A length mismatch returns at once; the constant-time part covers the contents of equal
    // lengths.
    if (a.size() != b.size())
        return false;
    if (a.isEmpty())
        return true;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace kiv::platform::crypto
