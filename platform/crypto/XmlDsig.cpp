#include "XmlDsig_p.h"

#include "CryptoError.h"

#include <libxml/c14n.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

namespace kiv::platform::crypto::detail {

namespace {

struct Visibility {
    xmlNode* top;
    xmlNode* excluded;
};

// Namespace and attribute nodes are judged by their element; libxml2 lays out the node type at the same place.
int isVisible(void* data, xmlNode* node, xmlNode* parent)
{
    const auto* v = static_cast<const Visibility*>(data);
    xmlNode* n = (node->type == XML_NAMESPACE_DECL || node->type == XML_ATTRIBUTE_NODE) ? parent : node;
    for (xmlNode* p = n; p; p = p->parent) {
        if (p == v->excluded)
            return 0;
        if (p == v->top)
            return 1;
    }
    return 0;
}

QString lastXmlError()
{
    const xmlError* e = xmlGetLastError();
    if (!e)
        return {};
    QString text = QStringLiteral(" --> %1").arg(e->code);
    if (e->message)
        text += QStringLiteral(" - ") + QString::fromUtf8(e->message).trimmed();
    return text;
}

} // namespace

XmlDocPtr parseXml(const QByteArray& xml)
{
    xmlResetLastError();
    XmlDocPtr doc(xmlReadMemory(xml.constData(), int(xml.size()), "document.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw CryptoError(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"") + lastXmlError());
    return doc;
}

QByteArray canonicalize(xmlDoc* doc, xmlNode* top, xmlNode* excluded, bool exclusive)
{
    Visibility v{top, excluded};
    xmlOutputBuffer* out = xmlAllocOutputBuffer(nullptr);
    if (!out)
        throw CryptoError(QStringLiteral("Erro ao aplicar transformação C14N"));
    const int rc = xmlC14NExecute(doc, isVisible, &v, exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0, nullptr, 0,
                                  out);
    QByteArray bytes;
    if (rc >= 0)
        bytes = QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                           int(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    if (rc < 0 || bytes.isEmpty())
        throw CryptoError(QStringLiteral("Erro ao aplicar transformação C14N"));
    return bytes;
}

xmlNode* findElement(xmlNode* from, const QString& localName, const char* nsUri)
{
    const QByteArray name = localName.toUtf8();
    for (xmlNode* n = from; n;) {
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, xc(name.constData()))
            && (!nsUri || (n->ns && xmlStrEqual(n->ns->href, xc(nsUri)))))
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

bool isDsig(xmlNode* node, const char* localName)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, xc(localName)) && node->ns
        && xmlStrEqual(node->ns->href, xc(kDsigNs));
}

xmlNode* dsigChild(xmlNode* parent, const char* localName)
{
    for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
        if (isDsig(c, localName))
            return c;
    return nullptr;
}

QString attribute(xmlNode* node, const QString& name)
{
    XmlCharPtr v(xmlGetProp(node, xc(name.toUtf8().constData())));
    return v ? QString::fromUtf8(reinterpret_cast<const char*>(v.get())) : QString();
}

QByteArray textContent(xmlNode* node)
{
    XmlCharPtr v(xmlNodeGetContent(node));
    return v ? QByteArray(reinterpret_cast<const char*>(v.get())) : QByteArray();
}

const char* signatureMethodUri(DigestAlgorithm algorithm)
{
    switch (algorithm) {
    case DigestAlgorithm::Sha256: return kRsaSha256;
    case DigestAlgorithm::Sha512: return kRsaSha512;
    default: return kRsaSha1;
    }
}

const char* digestMethodUri(DigestAlgorithm algorithm)
{
    switch (algorithm) {
    case DigestAlgorithm::Sha256: return kSha256;
    case DigestAlgorithm::Sha512: return kSha512;
    default: return kSha1;
    }
}

} // namespace kiv::platform::crypto::detail
