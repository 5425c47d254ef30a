/*
 * Signs an XML document with an enveloped RSA signature, trying cheap routes before a costly one.
 * It first uses bounds supplied by the maker of the text, then a scan for text already canonical,
 * then the streaming scan; each fills a SigningScan from which signStreamed writes the signature
 * into the original text. A document none of them accepts is parsed, signed as a libxml2 tree and
 * serialised again. In each route the digest of the content comes first, then SignedInfo around
 * it, then the RSA signature over the canonical SignedInfo. A document that declares a relative
 * namespace name is refused, because it has no canonical form.
 */
#include "XmlSigner.h"

#include "CryptoError.h"
#include "XmlDsig_p.h"

#include <libxml/uri.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <string_view>

namespace kiv::platform::crypto {

using namespace detail;

namespace {

// Decides whether the tree route writes a declaration. A UTF-8 byte order mark takes three bytes
// and is skipped, as is leading white space; text that ends too soon simply compares unequal.
bool hasDeclaration(const QByteArray& xml)
{
    qsizetype i = xml.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < xml.size() && (xml[i] == ' ' || xml[i] == '\t' || xml[i] == '\r' || xml[i] == '\n'))
        ++i;
    return xml.mid(i, 5) == "<?xml";
}

// Whether the text declares a namespace whose name has no scheme (a cheap look before a reading that tells).
bool talvezNamespaceRelativo(const QByteArray& xml)
{
    // the search jumps from one 'x' to the next: a rolling search over the whole text cost as much as its digest
    const std::string_view texto(xml.constData(), size_t(xml.size()));
    const auto achar = [&texto](qsizetype de) {
        const size_t p = texto.find("xmlns", size_t(de));
        return p == std::string_view::npos ? qsizetype(-1) : qsizetype(p);
    };
    // A hit may lie in text or in a comment. That costs no more than a needless parse, since
    // recusarNamespaceRelativo decides from the tree.
    for (qsizetype i = achar(0); i >= 0; i = achar(i + 5)) {
        // Passes over a prefix, so that xmlns:ds="..." is read like xmlns="...". White space
        // around the equals sign is allowed, as XML permits it.
        qsizetype j = i + 5;
        if (j < xml.size() && xml[j] == ':')
            while (j < xml.size() && xml[j] != '=' && xml[j] != ' ' && xml[j] != '>')
                ++j;
        while (j < xml.size() && (xml[j] == ' ' || xml[j] == '\t' || xml[j] == '\r' || xml[j] == '\n'))
            ++j;
        if (j >= xml.size() || xml[j] != '=')
            continue;
        ++j;
        while (j < xml.size() && (xml[j] == ' ' || xml[j] == '\t' || xml[j] == '\r' || xml[j] == '\n'))
            ++j;
        if (j >= xml.size() || (xml[j] != '"' && xml[j] != '\''))
            continue;
        const qsizetype fim = xml.indexOf(xml[j], j + 1);
        // An unclosed quote means the text is not well formed, which is left for the signing
        // itself to report.
        if (fim < 0)
            return false;
        const QByteArray valor = xml.mid(j + 1, fim - j - 1);
        if (!valor.isEmpty() && !valor.contains(':'))
            return true;
    }
    return false;
}

// Canonical XML has no form for a document that declares a namespace by a relative name ("NFe"): it requires the
// operation to fail, so no verifier could check a signature over one. Such a document is not signed.
void recusarNamespaceRelativo(const QByteArray& xml)
{
    // Most of the cost is in the parse below, so it is done only when the text gives cause for it.
    if (!talvezNamespaceRelativo(xml))
        return;
    XmlDocPtr doc;
    try {
        doc = parseXml(xml);
    } catch (const CryptoError&) {
        return;  // the signing reports what is wrong with it
    }
    for (xmlNode* n = xmlDocGetRootElement(doc.get()); n;) {
        if (n->type == XML_ELEMENT_NODE)
            for (xmlNs* ns = n->nsDef; ns; ns = ns->next) {
                if (!ns->href || !*ns->href)
                    continue;
                if (!absoluteUri(reinterpret_cast<const char*>(ns->href)))
                    throw CryptoError(QStringLiteral("Erro: o namespace \"%1\" não é um endereço absoluto; um documento "
                                                     "que o declara não tem forma canônica e não pode ser assinado")
                                          .arg(QString::fromUtf8(reinterpret_cast<const char*>(ns->href))));
            }
        // depth first, in document order
        if (n->children && n->type == XML_ELEMENT_NODE) {
            // Only elements are entered: the children of an entity reference point to the entity's
            // declaration, which lies outside this part of the tree.
            n = n->children;
            continue;
        }
        // Climbs until some ancestor has a next sibling. On reaching the document node n becomes
        // null, which ends the outer loop.
        while (n && !n->next)
            n = n->parent && n->parent->type == XML_ELEMENT_NODE ? n->parent : nullptr;
        if (n)
            n = n->next;
    }
}

// Tests presence alone. An attribute with an empty value is found too, and sign then treats the
// document as one without an Id.
xmlNode* firstWithAttribute(xmlNode* from, const QByteArray& attr)
{
    return firstElementWhere(from, [&](xmlNode* n) { return xmlHasProp(n, xc(attr.constData())) != nullptr; });
}

// "ns:infNFe" names the element infNFe.
QString localPart(const QString& name)
{
    const QString trimmed = name.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    return colon < 0 ? trimmed : trimmed.mid(colon + 1);
}

// The namespace is passed on from Signature, so the children share its single declaration instead
// of each making one.
xmlNode* addEmpty(xmlNode* parent, xmlNs* ns, const char* name, const char* algorithm)
{
    xmlNode* n = xmlNewChild(parent, ns, xc(name), nullptr);
    if (algorithm)
        xmlNewProp(n, xc("Algorithm"), xc(algorithm));
    return n;
}

// Attribute text of the written signature (any correct escaping reads back the same value).
void appendAttribute(QByteArray& out, const char* name, const QByteArray& value)
{
    out.append(' ').append(name).append("=\"");
    // Going byte by byte is sound for UTF-8, whose multi-byte sequences contain no ASCII bytes.
    // Tab and line breaks become character references because a parser turns literal ones in an
    // attribute into spaces, which would change the value read back.
    for (const char c : value) {
        switch (c) {
        case '&': out.append("&amp;"); break;
        case '<': out.append("&lt;"); break;
        case '>': out.append("&gt;"); break;
        case '"': out.append("&quot;"); break;
        case '\t': out.append("&#9;"); break;
        case '\n': out.append("&#10;"); break;
        case '\r': out.append("&#13;"); break;
        default: out.append(c);
        }
    }
    out.append('"');
}

// The children of SignedInfo, written (`canonical` false: empty elements self-closed) or in canonical form.
QByteArray signedInfoContent(bool canonical, const char* c14nUri, DigestAlgorithm algorithm, const QByteArray& uri,
                             const QByteArray& digestValue)
{
    // Canonical XML writes <Transform ...></Transform> where the stored text has <Transform .../>.
    // Apart from such spelling the two forms must agree, since a verifier canonicalises the stored
    // one and must arrive at the signed bytes.
    const auto empty = [canonical](QByteArray& out, const char* name, const char* algorithmUri) {
        out.append('<').append(name).append(" Algorithm=\"").append(algorithmUri).append('"');
        if (canonical)
            out.append("></").append(name).append('>');
        else
            out.append("/>");
    };
    QByteArray out;
    out.reserve(700);
    empty(out, "CanonicalizationMethod", c14nUri);
    empty(out, "SignatureMethod", signatureMethodUri(algorithm));
    out.append("<Reference");
    // The two escapings differ only over '>': for the Id a>b the canonical form holds "#a>b" and
    // the written one "#a&gt;b". Both read back as the same value.
    if (canonical) {
        out.append(" URI=\"");
        appendC14nAttribute(out, uri);
        out.append('"');
    } else {
        appendAttribute(out, "URI", uri);
    }
    out.append("><Transforms>");
    empty(out, "Transform", kEnveloped);
    empty(out, "Transform", c14nUri);
    out.append("</Transforms>");
    empty(out, "DigestMethod", digestMethodUri(algorithm));
    out.append("<DigestValue>").append(digestValue).append("</DigestValue></Reference>");
    return out;
}

// The findings of the scan from what the maker vouches for, after a look at the bounds it gives: the names at
// them, the Id in the start tag, the namespace absolute.
bool scanFromSpan(const QByteArray& xml, const XmlCanonicalSpan& span, const QString& docElement,
                  const QString& infElement, const QString& idAttr, SigningScan& out)
{
    // Establishes begin < end <= insertAt < size, on which the indexing below relies.
    if (infElement.isEmpty() || docElement.isEmpty() || span.id.isEmpty() || span.begin < 0
        || span.begin >= span.end || span.end > span.insertAt || span.insertAt >= xml.size())
        return false;
    const QByteArray inf = infElement.toUtf8();
    const QByteArray fimInf = "</" + inf + '>';
    // Index of the byte after the element name: with begin at 10 and the six letters of infNFe it
    // is 17.
    const qsizetype nameEnd = span.begin + 1 + inf.size();
    const QByteArrayView texto(xml);
    // The length test must come first, as it keeps nameEnd inside the span. The shortest element,
    // <infNFe></infNFe>, has 17 bytes: 9 for the end tag, 6 for the name and 2 for the brackets.
    if (span.end - span.begin < fimInf.size() + inf.size() + 2 || texto.at(span.begin) != '<'
        || texto.sliced(span.begin + 1, inf.size()) != inf || (texto.at(nameEnd) != ' ' && texto.at(nameEnd) != '>')
        || texto.sliced(span.end - fimInf.size(), fimInf.size()) != fimInf
        || !texto.sliced(span.insertAt).startsWith(QByteArray("</" + docElement.toUtf8() + '>')))
        return false;
    // Canonical attributes may hold a raw '>', so this can fall short of the real end of the tag.
    // An Id beyond it merely sends the document to the next route.
    const qsizetype tagEnd = xml.indexOf('>', span.begin);
    // The leading space keeps a longer attribute name that ends in the same letters from matching.
    const qsizetype idAt = xml.indexOf(QByteArray(' ' + idAttr.toUtf8() + "=\"" + span.id + '"'), span.begin);
    if (idAt < 0 || idAt > tagEnd)
        return false;
    // Checked here because sign tries this route before recusarNamespaceRelativo has run.
    if (!span.defaultNamespace.isEmpty() && !absoluteUri(span.defaultNamespace))
        return false;
    out = SigningScan();
    out.id = span.id;
    out.insertAt = span.insertAt;
    if (span.defaultNamespace.isEmpty()) {
        out.canonical = xml.mid(span.begin, span.end - span.begin);
    } else {
        // The element inherits its default namespace from an ancestor, but canonical form shows it
        // on the topmost element. So <infNFe Id="a"> is digested as <infNFe xmlns="..." Id="a">,
        // the declaration standing before the attributes; the document's own text stays unchanged.
        out.namespacesAtParent.push_back({QByteArray(), span.defaultNamespace});
        QByteArray& c = out.canonical;
        c.reserve(span.end - span.begin + span.defaultNamespace.size() + 10);
        c.append(xml.constData() + span.begin, nameEnd - span.begin);
        c.append(" xmlns=\"").append(span.defaultNamespace).append('"');
        c.append(xml.constData() + nameEnd, span.end - nameEnd);
    }
    return true;
}

} // namespace

// Signs from the streaming pass: the signature text goes into the original text before the end tag of
// docElement, so the signed bytes are exactly those the digest was taken from.
QByteArray XmlSigner::signStreamed(const QByteArray& xml, const detail::SigningScan& scan,
                                   const XmlSignOptions& options, XmlSignatureParts& parts) const
{
    const bool exclusive = options.c14n == C14nMode::Exclusive;
    const char* c14nUri = exclusive ? kExcC14n : kC14n10;
    // Never a bare "#" or empty here, since a document without an Id is not accepted by the scans.
    const QByteArray uri = "#" + scan.id;
    const QByteArray digestValue = digest(options.digest, scan.canonical).toBase64();

    // SignedInfo as it will stand: default namespace of Signature, and (inclusive) whatever else is in scope at
    // docElement, with its xml:* attributes.
    QByteArray canonicalSignedInfo = "<SignedInfo xmlns=\"" + QByteArray(kDsigNs) + '"';
    // Exclusive form shows just the namespaces an element uses, and SignedInfo uses only the
    // default one already written. Inclusive form also repeats what it inherits.
    if (!exclusive) {
        std::vector<std::pair<QByteArray, QByteArray>> ns;
        // The inherited default namespace is skipped because Signature declares its own in its
        // place.
        for (const auto& b : scan.namespacesAtParent)
            if (!b.first.isEmpty())
                ns.push_back(b);
        // Canonical form orders declarations by prefix, so ds comes before xsi whatever their
        // order in the document.
        std::sort(ns.begin(), ns.end());
        for (const auto& b : ns) {
            canonicalSignedInfo.append(" xmlns:").append(b.first).append("=\"");
            appendC14nAttribute(canonicalSignedInfo, b.second);
            canonicalSignedInfo.append('"');
        }
        // The xml:* attributes follow all namespace declarations, sorted by name. The copy is
        // needed because the scan is const.
        auto xmlAttributes = scan.xmlAttributesAtParent;
        std::sort(xmlAttributes.begin(), xmlAttributes.end());
        for (const auto& a : xmlAttributes) {
            canonicalSignedInfo.append(" xml:").append(a.first).append("=\"");
            appendC14nAttribute(canonicalSignedInfo, a.second);
            canonicalSignedInfo.append('"');
        }
    }
    canonicalSignedInfo.append('>');
    // Takes the same arguments as the written form below; a value changed in one call alone would
    // make the signature fail to verify.
    canonicalSignedInfo.append(signedInfoContent(true, c14nUri, options.digest, uri, digestValue));
    canonicalSignedInfo.append("</SignedInfo>");
    // The hash is computed here and handed to signDigest, whereas the tree route gives the
    // canonical bytes to sign.
    const QByteArray signatureValue =
        m_key.signDigest(options.digest, digest(options.digest, canonicalSignedInfo)).toBase64();

    QByteArray signature = "<Signature xmlns=\"" + QByteArray(kDsigNs) + '"';
    // The optional Ids stand outside SignedInfo, and canonicalization passes down only xml:*
    // attributes, so they do not affect the signed bytes.
    if (!options.signatureId.isEmpty())
        appendAttribute(signature, "Id", options.signatureId.toUtf8());
    signature.append("><SignedInfo>");
    signature.append(signedInfoContent(false, c14nUri, options.digest, uri, digestValue));
    signature.append("</SignedInfo><SignatureValue");
    if (!options.signatureValueId.isEmpty())
        appendAttribute(signature, "Id", options.signatureValueId.toUtf8());
    signature.append('>').append(signatureValue).append("</SignatureValue><KeyInfo><X509Data><X509Certificate>");
    const QByteArray certificate = m_certificate.derBase64();
    signature.append(certificate).append("</X509Certificate></X509Data></KeyInfo></Signature>");
    parts = {uri, digestValue, signatureValue, certificate};

    QByteArray out;
    out.reserve(xml.size() + signature.size());
    qsizetype from = 0;
    // Copies the text between earlier signatures, which requires the ranges to be ascending,
    // separate and ahead of insertAt. With [100, 180) removed and insertAt 200, bytes 0 to 99 and
    // 180 to 199 are copied, then the signature, then the rest from 200.
    for (const auto& [begin, end] : scan.removed) {
        out.append(xml.constData() + from, begin - from);
        from = end;
    }
    out.append(xml.constData() + from, scan.insertAt - from);
    out.append(signature);
    out.append(xml.constData() + scan.insertAt, xml.size() - scan.insertAt);
    return out;
}

XmlSigner::XmlSigner(Certificate certificate, PrivateKey key)
    : m_certificate(std::move(certificate)), m_key(std::move(key))
{
    // Refusing a null certificate or key here lets the signing methods use both without further
    // tests.
    if (m_certificate.isNull() || m_key.isNull())
        throw CryptoError(QStringLiteral("Certificado Digital não Carregado!"));
}

QByteArray XmlSigner::sign(const QByteArray& xml, const XmlSignOptions& options) const
{
    // The full overload writes the parts through its pointer on every successful route, so it
    // needs a real object even when the caller does not want them.
    XmlSignatureParts parts;
    return sign(xml, options, &parts);
}

QByteArray XmlSigner::sign(const QByteArray& xml, const XmlSignOptions& options, XmlSignatureParts* parts) const
{
    return sign(xml, options, parts, nullptr);
}

QByteArray XmlSigner::sign(const QByteArray& xml, const XmlSignOptions& options, XmlSignatureParts* parts,
                           const XmlCanonicalSpan* span) const
{
    // Refused before any scanning, as there is no MD5 signature method among the URIs used here.
    if (options.digest == DigestAlgorithm::Md5)
        throw CryptoError(QStringLiteral("Digest md5 não suportado em assinaturas XML"));
    const bool exclusive = options.c14n == C14nMode::Exclusive;
    const QString idAttr = options.idAttribute.isEmpty() ? QStringLiteral("Id") : options.idAttribute;

    const QString docElement = localPart(options.docElement);
    const QString infElement = localPart(options.infElement);
    {
        SigningScan scan;
        // The routes run from cheapest to dearest. This one may come before the namespace refusal
        // because it tests the one namespace it is told of.
        if (span && scanFromSpan(xml, *span, docElement, infElement, idAttr, scan))
            return signStreamed(xml, scan, options, *parts);
        // Throws for a relative namespace name, so neither the scans nor the tree route goes on to
        // sign such a document.
        recusarNamespaceRelativo(xml);
        if (scanCanonicalText(xml, docElement, infElement, idAttr, scan))
            return signStreamed(xml, scan, options, *parts);
        if (scanForSigning(xml, docElement, infElement, idAttr, exclusive, scan))
            return signStreamed(xml, scan, options, *parts);
    }

    // Documents the pass does not take (a DTD, another encoding, no Id, errors to report) are built as a tree.
    XmlDocPtr doc = parseXml(xml);
    xmlNode* root = xmlDocGetRootElement(doc.get());
    xmlNode* parent = docElement.isEmpty() ? root : findElement(root, docElement);
    if (!parent)
        throw CryptoError(QStringLiteral("Nenhum elemento encontrado: ") + options.docElement);

    // Earlier signatures go before the digest is taken, so signing again replaces them instead of
    // covering them. Only direct children of the parent are removed, and next is read first
    // because the node may be freed.
    for (xmlNode* c = parent->children; c;) {
        xmlNode* next = c->next;
        if (isDsig(c, "Signature")) {
            xmlUnlinkNode(c);
            xmlFreeNode(c);
        }
        c = next;
    }

    xmlNode* referenced = nullptr;
    if (!infElement.isEmpty()) {
        referenced = findElement(root, infElement);
        if (!referenced)
            throw CryptoError(QStringLiteral("Erro: Falha ao localizar o nó de Assinatura: ") + infElement);
    } else {
        // Without a name, the first element at or below the parent that carries the Id attribute
        // is taken, whereas a named element is looked for from the root.
        referenced = firstWithAttribute(parent, idAttr.toUtf8());
    }
    const QString id = referenced ? attribute(referenced, idAttr) : QString();
    if (id.isEmpty())
        referenced = nullptr;  // no Id: the whole document is signed
    // The new Signature is not in the tree yet, so nothing has to be left out. The enveloped
    // transform brings a verifier back to this same content. The input size serves only as a hint
    // for the output buffer.
    xmlNode* digestTop = referenced ? referenced : reinterpret_cast<xmlNode*>(doc.get());
    const QByteArray digestValue =
        digest(options.digest, canonicalize(doc.get(), digestTop, nullptr, exclusive, xml.size())).toBase64();

    const char* c14nUri = exclusive ? kExcC14n : kC14n10;
    // The node is created without a namespace because the declaration needs a node to sit on. The
    // null prefix makes it the default namespace, as in the text the streamed route writes.
    xmlNode* sig = xmlNewDocNode(doc.get(), nullptr, xc("Signature"), nullptr);
    xmlNs* ns = xmlNewNs(sig, xc(kDsigNs), nullptr);
    xmlSetNs(sig, ns);
    if (!options.signatureId.isEmpty())
        xmlNewProp(sig, xc("Id"), xc(options.signatureId.toUtf8().constData()));
    // Attached before SignedInfo is canonicalised; a detached node would lack the namespaces
    // inherited from the parent, and the signature would not match the saved document.
    xmlAddChild(parent, sig);

    xmlNode* signedInfo = xmlNewChild(sig, ns, xc("SignedInfo"), nullptr);
    addEmpty(signedInfo, ns, "CanonicalizationMethod", c14nUri);
    addEmpty(signedInfo, ns, "SignatureMethod", signatureMethodUri(options.digest));
    xmlNode* reference = xmlNewChild(signedInfo, ns, xc("Reference"), nullptr);
    // An empty URI stands for the whole document; otherwise it is '#' and the Id.
    const QByteArray uri = id.isEmpty() ? QByteArray() : "#" + id.toUtf8();
    xmlNewProp(reference, xc("URI"), xc(uri.constData()));
    xmlNode* transforms = xmlNewChild(reference, ns, xc("Transforms"), nullptr);
    addEmpty(transforms, ns, "Transform", kEnveloped);
    addEmpty(transforms, ns, "Transform", c14nUri);
    addEmpty(reference, ns, "DigestMethod", digestMethodUri(options.digest));
    xmlNewTextChild(reference, ns, xc("DigestValue"), xc(digestValue.constData()));

    // SignedInfo is canonicalised where it stands, so it carries the namespaces in scope there.
    const QByteArray signatureValue =
        m_key.sign(options.digest, canonicalize(doc.get(), signedInfo, nullptr, exclusive)).toBase64();
    // Added once SignedInfo is complete and signed, and ahead of KeyInfo, the order XML Signature
    // lays down for these children.
    xmlNode* sv = xmlNewTextChild(sig, ns, xc("SignatureValue"), xc(signatureValue.constData()));
    if (!options.signatureValueId.isEmpty())
        xmlNewProp(sv, xc("Id"), xc(options.signatureValueId.toUtf8().constData()));
    xmlNode* keyInfo = xmlNewChild(sig, ns, xc("KeyInfo"), nullptr);
    xmlNode* x509Data = xmlNewChild(keyInfo, ns, xc("X509Data"), nullptr);
    xmlNewTextChild(x509Data, ns, xc("X509Certificate"), xc(m_certificate.derBase64().constData()));
    *parts = {uri, digestValue, signatureValue, m_certificate.derBase64()};

    xmlBuffer* buffer = xmlBufferCreate();
    int saveOptions = XML_SAVE_AS_XML;
    // The output gets a declaration only if the input had one.
    if (!hasDeclaration(xml))
        saveOptions |= XML_SAVE_NO_DECL;
    xmlSaveCtxt* save = xmlSaveToBuffer(buffer, "UTF-8", saveOptions);
    const long saved = save ? xmlSaveDoc(save, doc.get()) : -1;
    // Closing flushes what is still pending into the buffer, so the buffer must not be read before
    // this.
    if (save)
        xmlSaveClose(save);
    QByteArray out;
    // The bytes are copied, which allows the buffer to be freed before the error check.
    if (saved >= 0)
        out = QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (saved < 0 || out.isEmpty())
        throw CryptoError(QStringLiteral("Erro ao gravar o XML assinado"));
    // The serialiser puts line breaks after the declaration and at the end that the input may not have had.
    const qsizetype declEnd = out.startsWith("<?xml") ? out.indexOf("?>") : -1;
    const qsizetype inDeclEnd = xml.indexOf("?>");
    // For an input of "?><NFe>" the serialiser gives "?>", a line break and "<NFe>", and the break
    // is removed. If the input had LF or CRLF there, it stays. White space outside the root
    // element is not part of canonical form, so the signature still holds.
    if (declEnd >= 0 && out.mid(declEnd + 2, 1) == "\n" && inDeclEnd >= 0 && xml.mid(inDeclEnd + 2, 1) != "\n"
        && xml.mid(inDeclEnd + 2, 2) != "\r\n")
        out.remove(declEnd + 2, 1);
    if (out.endsWith('\n') && !xml.endsWith('\n'))
        out.chop(1);
    return out;
}

} // namespace kiv::platform::crypto
