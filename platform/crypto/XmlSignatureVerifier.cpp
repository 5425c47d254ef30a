/*
 * Verifies an XML signature in stages, each of which can end the work with an error text in the
 * result. It parses the document, settles on a single signature, reads its algorithms and its one
 * reference, and resolves that reference to an element whose place in the document is checked.
 * Only then does it compare the digest of the canonical element and try the embedded certificates
 * on the canonical SignedInfo. The chain of the matching certificate is judged last and reported
 * apart from the signature. The helpers work on the libxml2 tree owned by the verify call, so the
 * nodes they collect live only as long as it does.
 */
#include "XmlSignatureVerifier.h"

#include "CryptoError.h"
#include "XmlDsig_p.h"

#include <QList>
#include <QRegularExpression>

namespace kiv::platform::crypto {

using namespace detail;

namespace {

// Visits n, its following siblings and everything beneath them, so a signature nested inside
// another element, or inside another signature, is listed too, in document order.
void collectSignatures(xmlNode* n, QList<xmlNode*>& out)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (isDsig(n, "Signature"))
            out.append(n);
        collectSignatures(n->children, out);
    }
}

// Gathers every match instead of stopping at the first, so that callers can tell a unique Id from
// a repeated one.
void collectById(xmlNode* n, const QByteArray& attr, const QString& id, QList<xmlNode*>& out)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (attribute(n, QString::fromUtf8(attr)) == id)
            out.append(n);
        collectById(n->children, attr, id, out);
    }
}

// Anything but the two exact URIs gives nullopt, the variants that keep comments included, so
// callers refuse it instead of falling back to a default.
std::optional<bool> c14nIsExclusive(const QString& uri)
{
    if (uri == QLatin1String(kC14n10))
        return false;
    if (uri == QLatin1String(kExcC14n))
        return true;
    return std::nullopt;
}

std::optional<DigestAlgorithm> signatureAlgorithm(const QString& uri)
{
    if (uri == QLatin1String(kRsaSha1))
        return DigestAlgorithm::Sha1;
    if (uri == QLatin1String(kRsaSha256))
        return DigestAlgorithm::Sha256;
    if (uri == QLatin1String(kRsaSha512))
        return DigestAlgorithm::Sha512;
    return std::nullopt;
}

// Kept apart from the signature table because a hash alone has its own URIs; an RSA URI given as a
// DigestMethod is not accepted.
std::optional<DigestAlgorithm> digestAlgorithm(const QString& uri)
{
    if (uri == QLatin1String(kSha1))
        return DigestAlgorithm::Sha1;
    if (uri == QLatin1String(kSha256))
        return DigestAlgorithm::Sha256;
    if (uri == QLatin1String(kSha512))
        return DigestAlgorithm::Sha512;
    return std::nullopt;
}

QByteArray base64(xmlNode* node)
{
    QByteArray text = textContent(node);
    // Signers often wrap base64 over several lines, so white space is dropped before decoding.
    text.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
    return QByteArray::fromBase64(text);
}

// libxml2 keeps the name without its prefix, so x:infNFe and infNFe both count whatever their
// namespaces. Nested elements count as well as siblings.
int countByName(xmlNode* n, const QByteArray& name)
{
    int total = 0;
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (name == reinterpret_cast<const char*>(n->name))
            ++total;
        total += countByName(n->children, name);
    }
    return total;
}

// Comments, processing instructions and CDATA sections anywhere in the document, the prolog's included.
bool hidesMarkup(xmlNode* n, const QList<QRegularExpression>& marks)
{
    for (; n; n = n->next) {
        if (n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE || n->type == XML_CDATA_SECTION_NODE) {
            // A processing instruction without data has a null content, which is read here as
            // empty text.
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(n->content ? n->content : BAD_CAST ""));
            for (const QRegularExpression& m : marks)
                if (m.match(text).hasMatch())
                    return true;
        }
        if (n->type == XML_ELEMENT_NODE && hidesMarkup(n->children, marks))
            return true;
    }
    return false;
}

// Takes the result by value, so what earlier steps recorded, such as the digest algorithm or the
// referenced Id, still reaches the caller along with the error.
XmlVerification fail(XmlVerification r, const QString& error)
{
    r.signatureValid = false;
    r.error = error;
    return r;
}

} // namespace

XmlVerification XmlSignatureVerifier::verify(const QByteArray& xml, const XmlVerifyOptions& options)
{
    XmlVerification r;
    XmlDocPtr doc;
    try {
        doc = parseXml(xml);
    } catch (const CryptoError& e) {
        return fail(r, e.message());
    }
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (options.refuseHiddenMarkup && !options.docElement.isEmpty()) {
        QList<QRegularExpression> marks;
        // For NFe the pattern finds "<NFe>" and "<x:NFe " but not "<NFeProc>", since white space,
        // a slash or '>' must follow the name. Escaping keeps a dot in a name from matching any
        // character.
        for (const QString& name : {options.docElement, options.infElement})
            if (!name.isEmpty())
                marks << QRegularExpression(QStringLiteral("<\\s*([A-Za-z_][A-Za-z0-9_.-]*:)?%1[\\s/>]")
                                                .arg(QRegularExpression::escape(name)));
        if (hidesMarkup(doc->children, marks))
            return fail(r, QStringLiteral("O documento tem um elemento %1 fora da sua árvore (em comentário, instrução "
                                          "ou CDATA)").arg(options.docElement));
    }
    const QString idAttr = options.idAttribute.isEmpty() ? QStringLiteral("Id") : options.idAttribute;

    QList<xmlNode*> signatures;
    collectSignatures(root, signatures);
    if (signatures.isEmpty())
        return fail(r, QStringLiteral("Erro: Falha ao localizar o nó de Assinatura"));
    if (signatures.size() > 1 && !options.infElement.isEmpty()) {
        // A processed document carries the authority's signature beside the issuer's: take the one over infElement.
        QList<xmlNode*> over;
        for (xmlNode* s : std::as_const(signatures)) {
            const QString uri = attribute(dsigChild(dsigChild(s, "SignedInfo"), "Reference"), QStringLiteral("URI"));
            if (!uri.startsWith(QLatin1Char('#')))
                continue;
            // An Id found on two elements points at neither for certain, so such a signature is
            // not a candidate. With one signature over infNFe and another over a different
            // element, only the first is kept.
            QList<xmlNode*> targets;
            collectById(root, idAttr.toUtf8(), uri.mid(1), targets);
            if (targets.size() == 1
                && QString::fromUtf8(reinterpret_cast<const char*>(targets.first()->name)) == options.infElement)
                over.append(s);
        }
        // With no candidate, or more than one, the full list stays and the next check refuses the
        // document.
        if (over.size() == 1)
            signatures = over;
    }
    if (signatures.size() > 1)
        return fail(r, QStringLiteral("Mais de uma assinatura no documento"));
    xmlNode* sig = signatures.first();

    xmlNode* signedInfo = dsigChild(sig, "SignedInfo");
    xmlNode* sigValue = dsigChild(sig, "SignatureValue");
    if (!signedInfo || !sigValue)
        return fail(r, QStringLiteral("Assinatura incompleta: SignedInfo ou SignatureValue ausente"));
    const auto siExclusive = c14nIsExclusive(attribute(dsigChild(signedInfo, "CanonicalizationMethod"),
                                                       QStringLiteral("Algorithm")));
    const auto sigAlg = signatureAlgorithm(attribute(dsigChild(signedInfo, "SignatureMethod"),
                                                     QStringLiteral("Algorithm")));
    if (!siExclusive)
        return fail(r, QStringLiteral("CanonicalizationMethod não suportado"));
    if (!sigAlg)
        return fail(r, QStringLiteral("SignatureMethod não suportado"));
    // This reports the hash of the signature method; the reference may name a different one, held
    // in refDigest.
    r.digest = *sigAlg;

    // The references are counted because only one is ever checked: a second would belong to the
    // signed content without its digest having been compared.
    int references = 0;
    for (xmlNode* c = signedInfo->children; c; c = c->next)
        references += isDsig(c, "Reference") ? 1 : 0;
    if (references != 1)
        return fail(r, QStringLiteral("A assinatura deve ter exatamente uma Reference"));
    xmlNode* reference = dsigChild(signedInfo, "Reference");
    // Inclusive is what XML Signature prescribes when the transforms name no canonicalization.
    bool refExclusive = false;
    if (xmlNode* transforms = dsigChild(reference, "Transforms")) {
        for (xmlNode* t = transforms->children; t; t = t->next) {
            if (!isDsig(t, "Transform"))
                continue;
            const QString alg = attribute(t, QStringLiteral("Algorithm"));
            // Needs no step of its own, as canonicalize is handed the signature below as the
            // subtree to leave out.
            if (alg == QLatin1String(kEnveloped))
                continue;
            const auto ex = c14nIsExclusive(alg);
            if (!ex)
                return fail(r, QStringLiteral("Transform não suportado: ") + alg);
            refExclusive = *ex;
        }
    }
    const auto refDigest = digestAlgorithm(attribute(dsigChild(reference, "DigestMethod"), QStringLiteral("Algorithm")));
    if (!refDigest)
        return fail(r, QStringLiteral("DigestMethod não suportado"));

    // An empty URI refers to the whole document, which canonicalize takes as the document node;
    // the cast works because libxml2 nodes and documents begin with the same fields.
    xmlNode* target = reinterpret_cast<xmlNode*>(doc.get());
    const QString uri = attribute(reference, QStringLiteral("URI"));
    if (!uri.isEmpty()) {
        if (!uri.startsWith(QLatin1Char('#')))
            return fail(r, QStringLiteral("Reference URI não suportada: ") + uri);
        r.referencedId = uri.mid(1);
        QList<xmlNode*> matches;
        collectById(root, idAttr.toUtf8(), r.referencedId, matches);
        // Two elements with the same Id would let the signed one hide behind another.
        if (matches.size() != 1)
            return fail(r, QStringLiteral("Id referenciado não encontrado ou repetido: ") + r.referencedId);
        target = matches.first();
        if (!options.infElement.isEmpty() && QString::fromUtf8(reinterpret_cast<const char*>(target->name))
                                                 != options.infElement)
            return fail(r, QStringLiteral("A assinatura não se refere ao elemento ") + options.infElement);
        // A reader takes the first element of the name, a verifier the one the Id names: with a second one
        // (a forged copy beside, or the signed one moved into a wrapper) the two would not be the same.
        if (!options.infElement.isEmpty()) {
            // The count covers the whole tree, not just the siblings of the target, so a copy at
            // any depth refuses the document.
            if (countByName(root, options.infElement.toUtf8()) != 1)
                return fail(r, QStringLiteral("Mais de um elemento %1 no documento").arg(options.infElement));
            if (!options.docElement.isEmpty() && countByName(root, options.docElement.toUtf8()) != 1)
                return fail(r, QStringLiteral("Mais de um elemento %1 no documento").arg(options.docElement));
            // Both must be children of one element, as in <NFe><infNFe Id="a"/><Signature/></NFe>.
            // A signature placed inside infNFe itself is refused here whenever infElement is set.
            if (target->parent != sig->parent || !target->parent || target->parent->type != XML_ELEMENT_NODE)
                return fail(r, QStringLiteral("A assinatura não está junto do elemento ") + options.infElement);
            if (!options.docElement.isEmpty()
                && QString::fromUtf8(reinterpret_cast<const char*>(target->parent->name)) != options.docElement)
                return fail(r, QStringLiteral("O elemento %1 não está em %2").arg(options.infElement, options.docElement));
        }
    } else if (!options.infElement.isEmpty() && QString::fromUtf8(reinterpret_cast<const char*>(root->name))
                                                    != options.infElement) {
        return fail(r, QStringLiteral("A assinatura não se refere ao elemento ") + options.infElement);
    }

    // The signer: the certificate of X509Data whose key checks the signature; the others may be its chain.
    QList<Certificate> certificates;
    // All certificates are kept, since their order does not tell which one is the signer's. One
    // that cannot be read fails the whole verification.
    if (xmlNode* x509Data = dsigChild(dsigChild(sig, "KeyInfo"), "X509Data")) {
        for (xmlNode* c = x509Data->children; c; c = c->next) {
            if (!isDsig(c, "X509Certificate"))
                continue;
            try {
                certificates.append(Certificate::fromDer(base64(c)));
            } catch (const CryptoError& e) {
                return fail(r, QStringLiteral("Erro ao ler <X509Data> da Assinatura: ") + e.message());
            }
        }
    }
    if (certificates.isEmpty())
        return fail(r, QStringLiteral("Erro ao ler <X509Data> da Assinatura"));

    // Canonicalization, hashing and the certificate calls may throw CryptoError; it is turned into
    // an answer here, because the caller is promised a result and not an exception.
    try {
        const QByteArray canonicalTarget = canonicalize(doc.get(), target, sig, refExclusive);
        const QByteArray computed = digest(*refDigest, canonicalTarget);
        if (!constantTimeEquals(computed, base64(dsigChild(reference, "DigestValue")))) {
            // No key has matched yet, so this is merely the first certificate listed, given to let
            // the caller say whose signature failed.
            r.signer = certificates.first();
            return fail(r, QStringLiteral("DigestValue não confere. Conteúdo de \"%1\" foi alterado")
                               .arg(options.infElement.isEmpty() ? r.referencedId : options.infElement));
        }
        // SignedInfo is canonicalised in its place in the document, because inclusive
        // canonicalization also takes in the namespaces declared on its ancestors. Nothing is left
        // out this time.
        const QByteArray canonicalSignedInfo = canonicalize(doc.get(), signedInfo, nullptr, *siExclusive);
        const QByteArray signature = base64(sigValue);
        qsizetype signerIndex = -1;
        // Stops at the first certificate whose key fits. The signature is over SignedInfo, which
        // holds the digest compared above, so both checks together cover the target element.
        for (qsizetype i = 0; i < certificates.size() && signerIndex < 0; ++i)
            if (certificates[i].verify(*sigAlg, canonicalSignedInfo, signature))
                signerIndex = i;
        if (signerIndex < 0) {
            r.signer = certificates.first();
            return fail(r, QStringLiteral("SignatureValue não confere com o certificado da assinatura"));
        }
        // Taking the signer out of the list leaves the others to serve as possible intermediates
        // in the chain check.
        r.signer = certificates.takeAt(signerIndex);
        r.signatureValid = true;
        // These are the very bytes that were digested, not a second reading of the document.
        r.signedElement = canonicalTarget;
        const ChainCheck chain = options.trust.verify(r.signer, certificates, options.at);
        // An untrusted chain leaves signatureValid as it is; ok() asks for both.
        r.chainTrusted = chain.trusted;
        r.chainError = chain.error;
    } catch (const CryptoError& e) {
        // An exception from the chain check arrives here too, and fail then clears signatureValid.
        return fail(r, e.message());
    }
    return r;
}

} // namespace kiv::platform::crypto
