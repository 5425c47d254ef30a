// The XML signature verifier on documents from outside: it never throws, it answers why.
#include "FuzzTarget.h"

#include "platform/crypto/XmlSignatureVerifier.h"

using namespace kiv::platform::crypto;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    XmlVerifyOptions options;
    options.infElement = QStringLiteral("infNFe");
    const XmlVerification v = XmlSignatureVerifier::verify(kiv::fuzz::bytesOf(data, size), options);
    if (v.ok())
        kiv::fuzz::fault("a signature chains to an empty trust store");
    return 0;
}
