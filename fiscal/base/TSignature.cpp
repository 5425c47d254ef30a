/*
 * Writes a signature's stored values into a fixed XML Signature element; it computes no digest or
 * signature, so the values must be filled in beforehand.
 */
#include "fiscal/base/TSignature.h"

#include "fiscal/base/XmlTexto.h"

namespace kiv::fiscal {

// Assigning a fresh object resets each field, including any added later.
void TSignature::Clear()
{
    *this = TSignature();
}

// IdSignature and IdSignatureValue are placed directly after the tag names, so a non-empty one
// must start with its own space. Nothing is escaped: the caller supplies values fit for XML.
QString TSignature::GerarXML() const
{
    using namespace xmldsig;
    // Used twice: to canonicalise SignedInfo and as the reference's second transform, after the
    // enveloped one.
    const QString c14n = QString::fromLatin1(kC14N);
    return QStringLiteral("<Signature xmlns=\"") + QString::fromLatin1(kNamespace) + QLatin1Char('"') + IdSignature +
           QStringLiteral("><SignedInfo><CanonicalizationMethod Algorithm=\"") + c14n +
           QStringLiteral("\" /><SignatureMethod Algorithm=\"") + QString::fromLatin1(kRsaSha1) +
           QStringLiteral("\" /><Reference URI=\"") + URI + QStringLiteral("\"><Transforms><Transform Algorithm=\"") +
           QString::fromLatin1(kEnveloped) + QStringLiteral("\" /><Transform Algorithm=\"") + c14n +
           QStringLiteral("\" /></Transforms><DigestMethod Algorithm=\"") + QString::fromLatin1(kSha1) +
           QStringLiteral("\"/><DigestValue>") + DigestValue +
           QStringLiteral("</DigestValue></Reference></SignedInfo><SignatureValue") + IdSignatureValue +
           QLatin1Char('>') + SignatureValue +
           QStringLiteral("</SignatureValue><KeyInfo><X509Data><X509Certificate>") + X509Certificate +
           QStringLiteral("</X509Certificate></X509Data></KeyInfo></Signature>");
}

} // namespace kiv::fiscal
