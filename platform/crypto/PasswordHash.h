// Salted, slow password hashes for user passwords (main program and configuration tool).
#pragma once

#include <QString>

namespace kiv::platform::crypto {

// PBKDF2-HMAC-SHA256 of the upper-cased password with a random salt:
// "pbkdf2-sha256$<iterations>$<salt base64>$<hash base64>".
[[nodiscard]] QString hashPassword(const QString& password, int iterations = 210000);

// True when `password`, upper-cased, matches `stored`. Compares in constant time;
// anything that is not a hash of ours never matches.
[[nodiscard]] bool verifyPassword(const QString& password, const QString& stored);

} // namespace kiv::platform::crypto
