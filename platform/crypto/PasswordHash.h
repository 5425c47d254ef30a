// Salted, slow password hashes for user passwords (main program and configuration tool).
#pragma once

#include <QString>

namespace kiv::platform::crypto {

// Iterations of a new hash.
inline constexpr int kPasswordIterations = 600'000;
// The fewest iterations a stored hash may have and still match: the count the program wrote before.
// A cheaper one (planted, or cut down) never matches, so nobody logs in through a hash that is quick to break.
inline constexpr int kMinimumPasswordIterations = 210'000;

// PBKDF2-HMAC-SHA256 of the upper-cased password with a random salt:
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>". Throws std::invalid_argument below the minimum.
[[nodiscard]] QString hashPassword(const QString& password, int iterations = kPasswordIterations);

// True when `password`, upper-cased, matches `stored`. Compares in constant time;
// anything that is not a hash of ours, or has fewer iterations than the minimum, never matches.
[[nodiscard]] bool verifyPassword(const QString& password, const QString& stored);

// True when `stored` is a hash of ours with fewer iterations than a new one gets: after a good
// check the caller stores a new hash of the password.
[[nodiscard]] bool passwordNeedsRehash(const QString& stored);

} // namespace kiv::platform::crypto
