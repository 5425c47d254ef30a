// libxml2 helpers shared by the XML signer and verifier (inside the crypto layer only).
#pragma once

#include "Digest.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>
#include <libxml/tree.h>

namespace kiv::platform::crypto::detail {

inline constexpr const char* kDsigNs = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kC14n10 = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr const char* kExcC14n = "http://www.w3.org/2001/10/xml-exc-c14n#";
inline constexpr const char* kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr const char* kRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr const char* kRsaSha512 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
inline constexpr const char* kSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr const char* kSha512 = "http://www.w3.org/2001/04/xmlenc#sha512";

struct XmlDocDeleter {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocDeleter>;

struct XmlCharDeleter {
    void operator()(xmlChar* p) const { xmlFree(p); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharDeleter>;

inline const xmlChar* xc(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Parses without DTD loading, entity expansion or network access.
XmlDocPtr parseXml(const QByteArray& xml);

// Canonical bytes of the subtree under `top` (the whole document when it is the document node), leaving out the
// subtree under `excluded` (the enveloped signature); exclusive or inclusive C14N 1.0 without comments.
// `sizeHint` is the expected size of the result, to spare the output buffer its growth steps.
QByteArray canonicalize(xmlDoc* doc, xmlNode* top, xmlNode* excluded, bool exclusive, qsizetype sizeHint = 1024);

// A value in a canonical attribute (escapes & < " TAB LF CR).
void appendC14nAttribute(QByteArray& out, const QByteArray& value);

// What one streaming pass over a document to sign finds (UTF-8 byte offsets into the text).
struct SigningScan {
    QByteArray canonical;  // canonical form of the referenced element
    QByteArray id;         // its Id
    qsizetype insertAt = -1;  // the end tag of docElement, where the signature goes
    std::vector<std::pair<qsizetype, qsizetype>> removed;  // earlier signatures of docElement, [begin, end)
    // Namespaces in scope at docElement (prefix empty: the default) and the xml:* attributes there, for the
    // canonical SignedInfo.
    std::vector<std::pair<QByteArray, QByteArray>> namespacesAtParent;
    std::vector<std::pair<QByteArray, QByteArray>> xmlAttributesAtParent;
};

// The pass behind XmlSigner: canonicalises the first element named infElement without building a tree. False when
// the document needs the tree (a DTD, another encoding, an element not found, no Id, not well formed): the caller
// then parses it.
bool scanForSigning(const QByteArray& xml, const QString& docElement, const QString& infElement,
                    const QString& idAttribute, bool exclusive, SigningScan& out);

// The same findings from the text alone, for text already in canonical form around the referenced element (as
// the NF-e writer makes it: no prefixes, one default namespace declared on an ancestor, attributes in canonical
// order, canonical escapes, no empty-element tags, comments or references other than canonical form's, no earlier
// signature): the canonical form is then the element's own bytes. False for anything else, which goes to
// scanForSigning; when true, the findings are those scanForSigning gives, inclusive and exclusive alike.
bool scanCanonicalText(const QByteArray& xml, const QString& docElement, const QString& infElement,
                       const QString& idAttribute, SigningScan& out);

// An absolute URI as the parser's own URI reading judges it (a relative or broken namespace name is left to the
// parser, which warns or refuses).
bool absoluteUri(QByteArrayView v);

// First element in document order at or below `from` that `match` accepts.
template <typename Match>
xmlNode* firstElementWhere(xmlNode* from, Match&& match)
{
    for (xmlNode* n = from; n;) {
        if (n->type == XML_ELEMENT_NODE && match(n))
            return n;
        // Depth-first in document order, without leaving the subtree of `from`.
        if (n->children) {
            n = n->children;
            continue;
        }
        while (n && n != from && !n->next)
            n = n->parent;
        if (!n || n == from)
            return nullptr;
        n = n->next;
    }
    return nullptr;
}

// First element in document order at or below `from` with this local name (and namespace when given).
xmlNode* findElement(xmlNode* from, const QString& localName, const char* nsUri = nullptr);
// Direct child element with this local name in the XML-signature namespace.
xmlNode* dsigChild(xmlNode* parent, const char* localName);

QString attribute(xmlNode* node, const QString& name);
QByteArray textContent(xmlNode* node);
bool isDsig(xmlNode* node, const char* localName);

const char* signatureMethodUri(DigestAlgorithm algorithm);
const char* digestMethodUri(DigestAlgorithm algorithm);

} // namespace kiv::platform::crypto::detail
