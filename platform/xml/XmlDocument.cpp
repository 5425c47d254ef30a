/*
 * Builds, reads and writes XML trees held by libxml2. Parsing goes through readDocument, which
 * checks the size, scans the markup for crowded or too many elements and only then runs the
 * parser, handing the finished tree to an XmlDocument that owns it. XmlNode handles are bare
 * pointers into that tree, so they are valid only as long as the document. Elements made by
 * createElement are also listed in m_created until the document goes, so that those without a
 * parent can be freed. Writing goes through serialise, for the root or for a single element.
 */
#include "platform/xml/XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <cstring>
#include <utility>

namespace kiv::platform::xml {

namespace {

// libxml2 keeps its strings as UTF-8 in memory whatever the source encoding was. A null pointer
// gives a null QString.
QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// Owns a string that libxml2 allocated for the caller, such as the result of xmlNodeGetContent,
// and releases it with libxml2's own xmlFree.
struct XmlString {
    xmlChar* p = nullptr;
    ~XmlString() { if (p) xmlFree(p); }
};

// Accepts null, so callers can pass a missing parent or sibling directly.
bool isElement(const xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }

// Carries a result out of the SAX callback, which is a plain function and reaches it through the
// context's _private pointer.
struct ParseState {
    bool doctypeSeen = false;
};

// Stands in for the parser's internalSubset handler, which is called once the DOCTYPE name is read
// and before the declarations between its brackets. Stopping there means no entity gets declared.
void refuseDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    static_cast<ParseState*>(ctxt->_private)->doctypeSeen = true;
    xmlStopParser(ctxt);
}

// libxml2 writes non-ASCII attribute characters as character references when the document has no
// encoding (a tree built here) and raw when it has one (a parsed file); naming one while writing
// gives the same raw UTF-8 bytes either way.
class EncodingWhileWriting {
public:
    // m_doc stays null when there is no document or it already names an encoding, so the
    // destructor undoes only what was set here. The tree is altered until this object goes out of
    // scope, even under the const toXml.
    explicit EncodingWhileWriting(xmlDoc* doc) : m_doc(doc && !doc->encoding ? doc : nullptr)
    {
        if (m_doc)
            m_doc->encoding = xmlStrdup(reinterpret_cast<const xmlChar*>("UTF-8"));
    }
    ~EncodingWhileWriting()
    {
        if (m_doc) {
            xmlFree(const_cast<xmlChar*>(m_doc->encoding));
            m_doc->encoding = nullptr;
        }
    }
    // A copy would free the same encoding string a second time.
    EncodingWhileWriting(const EncodingWhileWriting&) = delete;
    EncodingWhileWriting& operator=(const EncodingWhileWriting&) = delete;

private:
    xmlDoc* m_doc;
};

// Walks the text once, counting start tags and the '=' signs outside quotes in each tag, which
// stand for its attributes. With max 1, "<r><e a='1' b=\"2\"/></r>" counts r, then e at offset 3;
// the second '=' makes 2 > 1, so crowdedAt is 3 and the walk ends with elements at 2.
template <typename Char>
MarkupCounts scanAttributes(const Char* p, qsizetype n, int max)
{
    MarkupCounts counts;
    // The bounds check comes before the read, so a marker cut off at the end of the text simply
    // does not match.
    const auto startsWith = [&](qsizetype at, const char* s) {
        for (qsizetype k = 0; s[k]; ++k)
            if (at + k >= n || p[at + k] != Char(s[k]))
                return false;
        return true;
    };
    // Gives the position just after `end`, or n when it is missing, which ends the outer loop.
    const auto skipPast = [&](qsizetype from, const char* end) {
        for (qsizetype j = from; j < n; ++j)
            if (startsWith(j, end))
                return j + qsizetype(std::strlen(end));
        return n;
    };
    qsizetype i = 0;
    while (i < n) {
        if (p[i] != Char('<')) {
            ++i;
            continue;
        }
        if (startsWith(i, "<!--")) {
            // The search begins after the whole opening marker, so the dashes of "<!--" cannot
            // serve as part of the closing "-->".
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (startsWith(i, "<?")) {
            i = skipPast(i + 2, "?>");
        } else {
            const qsizetype start = i;
            // End tags and "<!" declarations are not counted as elements, but their '=' signs are
            // still counted below.
            if (i + 1 < n && p[i + 1] != Char('/') && p[i + 1] != Char('!'))
                ++counts.elements;
            int count = 0;
            Char quote = 0;
            for (++i; i < n; ++i) {
                const Char c = p[i];
                // Inside quotes only the matching quote matters: in a=\"x=y>\" neither the '=' nor
                // the '>' is taken as markup.
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == Char('"') || c == Char('\'')) {
                    quote = c;
                } else if (c == Char('=')) {
                    if (++count > max) {
                        counts.crowdedAt = start;
                        return counts;
                    }
                } else if (c == Char('>')) {
                    break;
                }
            }
        }
    }
    return counts;
}

// A null node gives an empty array, which is how an empty document is written. Failures throw
// XmlError.
QByteArray serialise(xmlNode* node, bool indent)
{
    if (!node)
        return {};
    const EncodingWhileWriting encoding(node->doc);
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        throw XmlError(QStringLiteral("Sem memória para gravar o XML"));
    // XML_SAVE_NO_EMPTY writes <xCpl></xCpl> instead of <xCpl/>.
    int options = XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY;
    if (indent)
        options |= XML_SAVE_FORMAT;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", options);
    if (!save) {
        xmlBufferFree(buffer);
        throw XmlError(QStringLiteral("Não foi possível gravar o XML"));
    }
    const long rc = xmlSaveTree(save, node);
    // Closing flushes pending output into the buffer, so the bytes are copied only afterwards. The
    // result of the save is checked last, when the buffer has already been freed and a throw
    // cannot leak it.
    xmlSaveClose(save);
    QByteArray out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (rc < 0)
        throw XmlError(QStringLiteral("Não foi possível gravar o XML"));
    return out;
}

} // namespace

QString XmlNode::name() const
{
    if (!m_node)
        return {};
    const QString local = fromXml(m_node->name);
    if (m_node->ns && m_node->ns->prefix)
        return fromXml(m_node->ns->prefix) + QLatin1Char(':') + local;
    return local;
}

namespace {

// Whether the element's name without its prefix is `want` (elements we create may carry the prefix in
// the name itself). Names are compared as stored, UTF-8, without building strings.
bool localNameIs(const xmlNode* n, QByteArrayView want, bool wantHasColon)
{
    const char* name = reinterpret_cast<const char*>(n->name);
    if (!name)
        return want.isEmpty();
    // A wanted name with a colon can match only what follows the first colon of a stored name:
    // "ns0:ide" does not match a stored "ns0:ide", whose remainder is "ide".
    if (wantHasColon) {
        const char* colon = std::strchr(name, ':');
        return colon && QByteArrayView(colon + 1) == want;
    }
    // one pass: the whole name, else the part after a prefix (the matched head holds no colon)
    const char* w = want.data();
    const qsizetype size = want.size();
    qsizetype i = 0;
    // For a wanted "vBC" and a stored "vBCST" this stops at i = 3 on 'S', the rest holds no colon
    // and the answer is false. For "ide" and "ns0:ide" it stops at 0, the scan below finds the
    // colon and the remainder matches.
    while (i < size && name[i] == w[i])
        ++i;
    if (i == size && name[i] == '\0')
        return true;
    const char* p = name + i;
    while (*p && *p != ':')
        ++p;
    return *p == ':' && QByteArrayView(p + 1) == want;
}

// The name as written ("prefix:local") compared with `name` without building a string per element.
bool sameName(const xmlNode* n, QByteArrayView name)
{
    const char* local = reinterpret_cast<const char*>(n->name);
    if (!local)
        local = "";
    // A parsed element keeps its prefix apart from its name. For "p:vBC" the prefix has size 1,
    // name[1] must be ':' and the slice from 2 must equal "vBC". Without a namespace prefix, the
    // stored name is compared whole, including any colon in it.
    if (n->ns && n->ns->prefix) {
        const QByteArrayView prefix(reinterpret_cast<const char*>(n->ns->prefix));
        return name.size() > prefix.size() && name.startsWith(prefix) && name[prefix.size()] == ':'
            && name.sliced(prefix.size() + 1) == QByteArrayView(local);
    }
    return name == QByteArrayView(local);
}

} // namespace

QString XmlNode::localName() const
{
    if (!m_node)
        return {};
    QString n = fromXml(m_node->name);
    // Elements we create may carry their prefix in the name itself.
    const qsizetype colon = n.indexOf(QLatin1Char(':'));
    return colon >= 0 ? n.mid(colon + 1) : n;
}

QString XmlNode::namespaceUri() const
{
    return (m_node && m_node->ns) ? fromXml(m_node->ns->href) : QString();
}

QString XmlNode::text() const
{
    if (!m_node)
        return {};
    // the usual leaf, one text or CDATA child, is read in place
    const xmlNode* only = m_node->children;
    if (only && !only->next && (only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE))
        return fromXml(only->content);
    // With several children, or a nested element, libxml2 joins the text of all descendants into a
    // new string: a<b>x</b> followed by a CDATA section c gives "axc".
    XmlString s{xmlNodeGetContent(m_node)};
    return fromXml(s.p);
}

void XmlNode::setText(const QString& text)
{
    if (!m_node)
        return;
    const QByteArray utf8 = text.toUtf8();
    // Plain content: libxml2 escapes it when the document is written.
    if (m_node->children)
        xmlNodeSetContent(m_node, nullptr);
    // This call takes raw text, while xmlNodeSetContent treats its string as already escaped and
    // would read the '&' in "A & B" as the start of a reference. It appends, which is why old
    // children are cleared first.
    xmlNodeAddContentLen(m_node, reinterpret_cast<const xmlChar*>(utf8.constData()), int(utf8.size()));
}

void XmlNode::setCData(const QString& text)
{
    if (!m_node)
        return;
    const QByteArray utf8 = text.toUtf8();
    xmlNodeSetContent(m_node, nullptr);
    xmlNodePtr cdata = xmlNewCDataBlock(m_node->doc, reinterpret_cast<const xmlChar*>(utf8.constData()),
                                        int(utf8.size()));
    xmlAddChild(m_node, cdata);
}

// An absent attribute gives nullopt, while one present with an empty value gives an empty string.
std::optional<QString> XmlNode::attribute(const QString& name) const
{
    if (!m_node)
        return std::nullopt;
    const QByteArray n = name.toUtf8();
    xmlAttrPtr attr = xmlHasProp(m_node, reinterpret_cast<const xmlChar*>(n.constData()));
    if (!attr)
        return std::nullopt;
    XmlString s{xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr))};
    return fromXml(s.p);
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    if (!m_node)
        return;
    const QByteArray n = name.toUtf8();
    const QByteArray v = value.toUtf8();
    xmlSetProp(m_node, reinterpret_cast<const xmlChar*>(n.constData()),
               reinterpret_cast<const xmlChar*>(v.constData()));
}

void XmlNode::appendChild(XmlNode child)
{
    if (!m_node || !child.m_node)
        return;
    // xmlAddChild expects an unlinked node, so the child is first taken out of its old parent's
    // list.
    if (child.m_node->parent)
        xmlUnlinkNode(child.m_node);
    xmlAddChild(m_node, child.m_node);
}

namespace {

// A name with a prefix is matched as written, one without by its local name.
bool matchesName(const xmlNode* n, QByteArrayView name, bool prefixed)
{
    // Passing false holds here because an unprefixed name has no colon, which the single pass in
    // localNameIs relies on.
    return prefixed ? sameName(n, name) : localNameIs(n, name, false);
}

// An element without a namespace matches only an empty URI.
bool inNamespace(const xmlNode* n, QByteArrayView uri)
{
    if (!n->ns || !n->ns->href)
        return uri.isEmpty();
    return QByteArrayView(reinterpret_cast<const char*>(n->ns->href)) == uri;
}

} // namespace

XmlNode XmlNode::child(const QString& name) const
{
    if (!m_node)
        return {};
    const QByteArray n = name.toUtf8();
    const bool prefixed = n.contains(':');
    for (xmlNode* c = m_node->children; c; c = c->next)
        if (isElement(c) && matchesName(c, n, prefixed))
            return XmlNode(c);
    return {};
}

XmlNode XmlNode::child(const QString& localName, const QString& namespaceUri) const
{
    if (!m_node)
        return {};
    const QByteArray n = localName.toUtf8();
    const QByteArray uri = namespaceUri.toUtf8();
    for (xmlNode* c = m_node->children; c; c = c->next)
        if (isElement(c) && localNameIs(c, n, false) && inNamespace(c, uri))
            return XmlNode(c);
    return {};
}

XmlNode XmlNode::childByLocalName(const QString& localName) const
{
    // The temporary UTF-8 array lives until the end of the full expression, so the view stays
    // valid throughout the call.
    return childByLocalName(QByteArrayView(localName.toUtf8()));
}

XmlNode XmlNode::childByLocalName(QByteArrayView localName) const
{
    if (!m_node)
        return {};
    const bool colon = localName.contains(':');
    for (xmlNode* c = m_node->children; c; c = c->next)
        if (isElement(c) && localNameIs(c, localName, colon))
            return XmlNode(c);
    return {};
}

bool XmlNode::hasLocalName(QByteArrayView localName) const
{
    return m_node && localNameIs(m_node, localName, localName.contains(':'));
}

QList<XmlNode> XmlNode::childElements() const
{
    QList<XmlNode> out;
    if (m_node)
        for (xmlNode* c = m_node->children; c; c = c->next)
            if (isElement(c))
                out.append(XmlNode(c));
    return out;
}

QList<XmlNode> XmlNode::childElements(const QString& name) const
{
    QList<XmlNode> out;
    if (!m_node)
        return out;
    const QByteArray n = name.toUtf8();
    const bool prefixed = n.contains(':');
    for (xmlNode* c = m_node->children; c; c = c->next)
        if (isElement(c) && matchesName(c, n, prefixed))
            out.append(XmlNode(c));
    return out;
}

QList<XmlNode> XmlNode::childElements(const QString& localName, const QString& namespaceUri) const
{
    QList<XmlNode> out;
    if (!m_node)
        return out;
    const QByteArray n = localName.toUtf8();
    const QByteArray uri = namespaceUri.toUtf8();
    for (xmlNode* c = m_node->children; c; c = c->next)
        if (isElement(c) && localNameIs(c, n, false) && inNamespace(c, uri))
            out.append(XmlNode(c));
    return out;
}

XmlNode XmlNode::parent() const
{
    // The parent of the root is the document node, not an element, so the root yields a null
    // handle.
    return (m_node && isElement(m_node->parent)) ? XmlNode(m_node->parent) : XmlNode();
}

XmlDocument::XmlDocument() : m_doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")))
{
    if (!m_doc)
        throw XmlError(QStringLiteral("Sem memória para criar o documento XML"));
}

// Takes ownership of the tree, which the destructor frees.
XmlDocument::XmlDocument(_xmlDoc* doc) : m_doc(doc) {}

XmlDocument::~XmlDocument()
{
    // Orphans go first: freeOrphans reads the parent of each listed element, and the attached ones
    // are destroyed along with the document.
    freeOrphans();
    if (m_doc)
        xmlFreeDoc(m_doc);
}

// The source is left with no document and an empty list, so its destructor has nothing to free.
// Existing handles stay valid because the nodes themselves do not move.
XmlDocument::XmlDocument(XmlDocument&& o) noexcept
    : m_doc(std::exchange(o.m_doc, nullptr)), m_created(std::move(o.m_created))
{
}

XmlDocument& XmlDocument::operator=(XmlDocument&& o) noexcept
{
    // Self-assignment would otherwise free the very tree it is meant to keep.
    if (this != &o) {
        freeOrphans();
        if (m_doc)
            xmlFreeDoc(m_doc);
        m_doc = std::exchange(o.m_doc, nullptr);
        m_created = std::move(o.m_created);
    }
    return *this;
}

// A null parent marks an element that the document does not reach. If b was appended to an
// unattached a, only a is collected and b goes with it; a root replaced by setRoot is collected
// the same way.
void XmlDocument::freeOrphans()
{
    // Collect first: freeing an orphan frees the created elements below it.
    QList<xmlNode*> orphans;
    for (xmlNode* n : std::as_const(m_created))
        if (n->parent == nullptr)
            orphans.append(n);
    m_created.clear();
    for (xmlNode* n : std::as_const(orphans))
        xmlFreeNode(n);
}

namespace {

// `encoding` null: the declaration (or UTF-8) decides.
xmlDocPtr readDocument(const QByteArray& bytes, const char* encoding, const ParseOptions& options)
{
    if (bytes.size() > options.maxBytes)
        throw XmlError(QStringLiteral("XML maior que o tamanho permitido"));
    const MarkupCounts counts = scanMarkup(bytes, options.maxAttributes);
    // Tested before the element count, because the scan stops at a crowded element and its count
    // is then partial. The message gives a position from 1, so offset 3 is shown as 4.
    if (counts.crowdedAt >= 0)
        throw XmlError(QStringLiteral("XML com elemento de mais de %1 atributos (posição %2)")
                           .arg(options.maxAttributes).arg(counts.crowdedAt + 1));
    if (counts.elements > options.maxElements)
        throw XmlError(QStringLiteral("XML com mais de %1 elementos").arg(options.maxElements));
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw XmlError(QStringLiteral("Sem memória para ler o XML"));
    ParseState state;
    ctxt->_private = &state;
    // The handlers are set on this context's own table, so other parsers in the process keep
    // theirs. With no externalSubset handler, an external DTD is not loaded.
    ctxt->sax->internalSubset = refuseDoctype;
    ctxt->sax->externalSubset = nullptr;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.constData(), int(bytes.size()), nullptr, encoding,
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // The flag and the message belong to the context, so both are copied out before it is freed.
    const bool wellFormed = ctxt->wellFormed;
    const xmlError* err = xmlCtxtGetLastError(ctxt);
    const QString detail = (err && err->message) ? QString::fromUtf8(err->message).trimmed() : QString();
    xmlFreeParserCtxt(ctxt);
    // Tested before well-formedness, since stopping the parser also makes the parse fail and the
    // message would otherwise be the general one.
    if (state.doctypeSeen) {
        if (doc)
            xmlFreeDoc(doc);
        throw XmlError(QStringLiteral("XML com declaração DOCTYPE não é aceito"));
    }
    if (!doc || !wellFormed) {
        if (doc)
            xmlFreeDoc(doc);
        throw XmlError(QStringLiteral("XML inválido: ") + detail);
    }
    return doc;
}

} // namespace

MarkupCounts scanMarkup(QByteArrayView text, int maxAttributes)
{
    return scanAttributes(text.data(), text.size(), maxAttributes);
}

// Offsets here count UTF-16 units, while the other overload counts bytes.
MarkupCounts scanMarkup(QStringView text, int maxAttributes)
{
    return scanAttributes(text.utf16(), text.size(), maxAttributes);
}

// The first check counts UTF-16 units and readDocument checks again in bytes: "ação" has 4 units
// but 6 bytes, so with maxBytes 5 it passes here and is refused there.
XmlDocument XmlDocument::parse(const QString& text, const ParseOptions& options)
{
    // Every character takes a byte at least: too long a text is refused before it is converted.
    if (text.size() > options.maxBytes)
        throw XmlError(QStringLiteral("XML maior que o tamanho permitido"));
    // The text is already decoded: its bytes are UTF-8 whatever its declaration says.
    return XmlDocument(readDocument(text.toUtf8(), "UTF-8", options));
}

XmlDocument XmlDocument::parse(const QByteArray& bytes, const ParseOptions& options)
{
    return XmlDocument(readDocument(bytes, nullptr, options));
}

XmlNode XmlDocument::createElement(QByteArrayView utf8Name)
{
    // The view need not end in a null byte, so the name is copied with its length, and the node
    // takes over that copy.
    xmlNodePtr node = xmlNewDocNodeEatName(
        m_doc, nullptr, xmlStrndup(reinterpret_cast<const xmlChar*>(utf8Name.data()), int(utf8Name.size())), nullptr);
    if (!node)
        throw XmlError(QStringLiteral("Nome de elemento inválido: ") + QString::fromUtf8(utf8Name));
    if (m_created.isEmpty())
        m_created.reserve(512); // a document is built of many elements: no regrowth for each few
    m_created.append(node);
    return XmlNode(node);
}

XmlNode XmlDocument::createElement(const QString& name, const QString& namespaceUri, const QString& prefix)
{
    const QByteArray n = name.toUtf8();
    xmlNodePtr node = xmlNewDocNode(m_doc, nullptr, reinterpret_cast<const xmlChar*>(n.constData()), nullptr);
    if (!node)
        throw XmlError(QStringLiteral("Nome de elemento inválido: ") + name);
    if (m_created.isEmpty())
        m_created.reserve(512);
    m_created.append(node);
    // A prefix has no effect without a URI. The namespace is set on this element alone: children
    // appended later keep none in memory, so a look-up by URI misses them even though the written
    // xmlns covers them.
    if (!namespaceUri.isEmpty()) {
        const QByteArray uri = namespaceUri.toUtf8();
        const QByteArray pfx = prefix.toUtf8();
        xmlNsPtr ns = xmlNewNs(node, reinterpret_cast<const xmlChar*>(uri.constData()),
                               prefix.isEmpty() ? nullptr : reinterpret_cast<const xmlChar*>(pfx.constData()));
        // xmlNewNs only declares the namespace on the element; this step puts the element itself
        // in it.
        xmlSetNs(node, ns);
    }
    return XmlNode(node);
}

// A document without a root element gives a null handle.
XmlNode XmlDocument::root() const
{
    return XmlNode(xmlDocGetRootElement(m_doc));
}

void XmlDocument::setRoot(XmlNode element)
{
    if (element.isNull())
        return;
    // Setting the current root again unlinks it here, so no old root is found below and nothing is
    // added to the list.
    if (element.raw()->parent)
        xmlUnlinkNode(element.raw());
    // A replaced root is left unlinked and freed with the document.
    xmlNodePtr old = xmlDocSetRootElement(m_doc, element.raw());
    // A parsed root was never in m_created and has to be added to be freed. One made by
    // createElement is there already, and a second entry would free it twice.
    if (old && old != element.raw() && !m_created.contains(old))
        m_created.append(old);
}

QByteArray XmlDocument::toXml(bool indent) const
{
    return serialise(xmlDocGetRootElement(m_doc), indent);
}

QByteArray XmlDocument::elementToXml(XmlNode element, bool indent)
{
    return serialise(element.raw(), indent);
}

} // namespace kiv::platform::xml
