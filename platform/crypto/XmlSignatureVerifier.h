// Checks an enveloped XML signature: the digest of the referenced element, the RSA signature of SignedInfo, and,
// reported apart, whether the signer's certificate chains to a trusted authority.
#pragma once

#include "Certificate.h"
#include "Digest.h"
#include "TrustStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kiv::platform::crypto {

struct XmlVerifyOptions {
    // Local name the referenced element must have ("infNFe"); empty accepts any. When set, the document must
    // hold exactly one element of that name, and the signature must stand beside it in the same parent.
    QString infElement;
    // Local name that parent must have ("NFe"); empty accepts any. When set with infElement, the document must
    // hold exactly one element of this name too.
    QString docElement;
    // With docElement set: a comment, processing instruction or CDATA section holding markup of docElement or
    // infElement refuses the document (a signed copy hidden there is what a reader of text would find first).
    bool refuseHiddenMarkup = false;
    QString idAttribute = QStringLiteral("Id");
    TrustStore trust;
    std::optional<QDateTime> at;  // instant for the chain check; default now
};

struct XmlVerification {
    bool signatureValid = false;  // digest and signature both match
    bool chainTrusted = false;    // the signer chains to one of the trusted authorities
    QString error;                // why the signature does not hold
    QString chainError;           // why the certificate is not trusted
    Certificate signer;
    QString referencedId;
    // Canonical form of the element the signature covers, set when the signature holds. Callers read the
    // document from these bytes only: anything else in the file is not what was signed.
    QByteArray signedElement;
    DigestAlgorithm digest = DigestAlgorithm::Sha1;

    [[nodiscard]] bool ok() const { return signatureValid && chainTrusted; }
};

class XmlSignatureVerifier {
public:
    // Never throws for a bad or missing signature: the answer says why.
    [[nodiscard]] static XmlVerification verify(const QByteArray& xml, const XmlVerifyOptions& options = {});
};

} // namespace kiv::platform::crypto
