// The signature values of a signed document.
#pragma once

#include <QString>

namespace kiv::fiscal {

class TSignature {
public:
    QString URI;
    QString DigestValue;
    QString SignatureValue;
    QString X509Certificate;
    // Raw attribute text put inside the start tags (for example " Id=\"x\"").
    QString IdSignature;
    QString IdSignatureValue;

    void Clear();
    void Assign(const TSignature& source) { *this = source; }
    // The Signature element as text; values are inserted as they are.
    [[nodiscard]] QString GerarXML() const;
};

} // namespace kiv::fiscal
