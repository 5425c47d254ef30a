// The OpenSSL digest of each of our algorithms (inside the crypto layer only).
#pragma once

#include "Digest.h"
#include <openssl/evp.h>

namespace kiv::platform::crypto::detail {

const EVP_MD* evpMd(DigestAlgorithm algorithm);

} // namespace kiv::platform::crypto::detail
