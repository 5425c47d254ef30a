// Enveloped XML signatures (XMLDSig) of the fiscal documents: one Reference to the Id of the signed element,
// the certificate in KeyInfo/X509Data.
#pragma once

#include "Certificate.h"
#include "Digest.h"
#include "PrivateKey.h"

#include <QByteArray>
#include <QString>

namespace kiv::platform::crypto {

namespace detail {
struct SigningScan;
}

enum class C14nMode { Inclusive, Exclusive };

struct XmlSignOptions {
    // Element that receives the Signature as its last child ("NFe"); empty means the root.
    QString docElement;
    // Element whose Id the Reference points to ("infNFe"); empty means the first element at or below
    // docElement that carries the Id attribute; none means the whole document (URI "").
    QString infElement;
    QString idAttribute = QStringLiteral("Id");
    DigestAlgorithm digest = DigestAlgorithm::Sha1;  // SHA-1, SHA-256 or SHA-512
    C14nMode c14n = C14nMode::Inclusive;
    QString signatureId;       // Id attribute of Signature, left out when empty
    QString signatureValueId;  // Id attribute of SignatureValue, left out when empty
};

// What a signature holds, as the signer wrote it (base64 texts), for a caller that keeps them apart.
struct XmlSignatureParts {
    QByteArray uri;             // "#<Id>", empty when the whole document is signed
    QByteArray digestValue;
    QByteArray signatureValue;
    QByteArray certificate;     // X509Certificate
};

// What the maker of a document vouches for, handed with its bytes: the referenced element stands at [begin, end)
// in canonical form as written (no prefixes, no namespace declared on it or inside it, attributes in canonical
// order, canonical escapes, no empty-element tags, CDATA, comments or references beyond canonical form's), with
// Id `id`; `defaultNamespace` (absolute) is the only namespace in scope there, declared on an ancestor; docElement
// holds no signature and its end tag begins at `insertAt`. Its digest is then taken from those bytes without
// reading the rest of the text.
struct XmlCanonicalSpan {
    qsizetype begin = -1;
    qsizetype end = -1;
    qsizetype insertAt = -1;
    QByteArray id;
    QByteArray defaultNamespace;
};

class XmlSigner {
public:
    XmlSigner(Certificate certificate, PrivateKey key);

    // The document with its signature, UTF-8. An earlier signature in docElement is replaced. The XML declaration
    // is kept when the input had one; no line breaks are added; nothing outside the signature changes in meaning.
    // A UTF-8 document without a DTD keeps its own text byte for byte around the signature (one streaming pass);
    // when the signed element's text is already in canonical form (as the NF-e writer makes it), it is digested
    // from those bytes without parsing; other documents are parsed into a tree and written again.
    // Names may carry a prefix ("ns:infNFe"). Throws CryptoError for unreadable XML or a missing element.
    [[nodiscard]] QByteArray sign(const QByteArray& xml, const XmlSignOptions& options = {}) const;
    // The same, with the signature's values kept in `parts` (not null).
    [[nodiscard]] QByteArray sign(const QByteArray& xml, const XmlSignOptions& options, XmlSignatureParts* parts) const;
    // The same with what the document's maker vouches for (null: nothing); a span whose bounds, names or Id do not
    // match the text is not taken, and the text is then read as any other.
    [[nodiscard]] QByteArray sign(const QByteArray& xml, const XmlSignOptions& options, XmlSignatureParts* parts,
                                  const XmlCanonicalSpan* span) const;

    [[nodiscard]] const Certificate& certificate() const { return m_certificate; }

private:
    [[nodiscard]] QByteArray signStreamed(const QByteArray& xml, const detail::SigningScan& scan,
                                          const XmlSignOptions& options, XmlSignatureParts& parts) const;

    Certificate m_certificate;
    PrivateKey m_key;
};

} // namespace kiv::platform::crypto
