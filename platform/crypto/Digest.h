// Message digests, HMAC and constant-time comparison of digests.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace kiv::platform::crypto {

enum class DigestAlgorithm { Md5, Sha1, Sha256, Sha512 };
enum class DigestOutput { Binary, Hex, Base64 };

// Short lower-case name as OpenSSL knows it ("sha1", "sha256").
[[nodiscard]] QString digestName(DigestAlgorithm algorithm);
// Length of the raw digest in bytes (16, 20, 32, 64).
[[nodiscard]] int digestSize(DigestAlgorithm algorithm);

[[nodiscard]] QByteArray digest(DigestAlgorithm algorithm, const QByteArray& data);
// Digest of what is left to read in `device`, read in blocks; the device must be open for reading.
[[nodiscard]] QByteArray digest(DigestAlgorithm algorithm, QIODevice& device);

// Raw digest bytes written as upper-case hexadecimal, standard padded Base64, or left as they are.
[[nodiscard]] QByteArray formatDigest(const QByteArray& raw, DigestOutput output);

// HMAC (RFC 2104) with the digest's own block size (128 bytes for SHA-512); raw bytes.
[[nodiscard]] QByteArray hmac(DigestAlgorithm algorithm, const QByteArray& key, const QByteArray& message);

// True when both hold the same bytes; the whole length is compared, in time that does not depend on the contents.
[[nodiscard]] bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

} // namespace kiv::platform::crypto
