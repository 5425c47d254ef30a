/*
 * Turns passwords into self-describing text and checks them against it. hashPassword draws a salt,
 * derives the hash and joins the four parts with '$'; verifyPassword splits them, derives again
 * with the stored salt and count, and compares. Both use derive, so the upper-casing and the hash
 * length agree. As the count travels with each hash, one made with fewer iterations still verifies
 * until passwordNeedsRehash has it replaced.
 */
#include "PasswordHash.h"

#include "platform/text/Numbers.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>

namespace kiv::platform::crypto {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Caps the work one stored text can demand of a login.
constexpr int kMaxIterations = 10'000'000;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    // Makes the check ignore case: "Abc1" and "ABC1" derive the same hash. Changing this step
    // would stop stored hashes from matching.
    const QByteArray pw = password.toUpper().toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

int storedIterations(const QStringList& parts)
{
    // Zero lies below the minimum, so callers reject a malformed text with their range check.
    // Passing that check also proves that parts[2] and parts[3] exist.
    if (parts.size() != 4 || parts[0] != kScheme)
        return 0;
    return intOrZero(parts[1]);
}

} // namespace

QString hashPassword(const QString& password, int iterations)
{
    if (iterations < kMinimumPasswordIterations || iterations > kMaxIterations)
        throw std::invalid_argument("password hash iterations out of range");
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes for the password salt");
    const QByteArray hash = derive(password, salt, iterations);
    return kScheme + QLatin1Char('$') + QString::number(iterations) + QLatin1Char('$')
        + QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    const int iterations = storedIterations(parts);
    if (iterations < kMinimumPasswordIterations || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // The comparison below reads kHashBytes from both arrays, so the stored hash must have exactly
    // that length.
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(password, salt, iterations);
    return CRYPTO_memcmp(actual.constData(), expected.constData(), kHashBytes) == 0;
}

bool passwordNeedsRehash(const QString& stored)
{
    const int iterations = storedIterations(stored.split(QLatin1Char('$')));
    // With 210000 iterations this is true, with 600000 false. Below the minimum it is false as
    // well, since verifyPassword refuses such a hash.
    return iterations >= kMinimumPasswordIterations && iterations < kPasswordIterations;
}

} // namespace kiv::platform::crypto
