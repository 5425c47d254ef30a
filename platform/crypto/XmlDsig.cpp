/*
 * Parses XML with libxml2, writes its canonical form and finds where a signature belongs in a
 * document. The canonical form is made in three ways: C14nWriter walks a parsed tree,
 * SigningScanner follows parser events, and CanonicalTextScanner copies the bytes of a text that
 * is already canonical. The two scanners fill a SigningScan and answer false, with the result
 * reset, for documents outside what they handle, so a caller can go on to the next way and end at
 * parseXml() and canonicalize(). The positions they report are byte offsets into the text they
 * were given and hold only for that text. The remaining functions find elements and signature
 * parts in a tree.
 */
#include "XmlDsig_p.h"

#include "CryptoError.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <vector>

namespace kiv::platform::crypto::detail {

namespace {

enum class C14nText { Text, Attribute, Pi };

// The characters any of the three contexts may escape.
constexpr auto kC14nEscaped = [] {
    std::array<bool, 256> t{};
    for (const unsigned char c : {'&', '<', '>', '"', '\t', '\n', '\r'})
        t[c] = true;
    return t;
}();

// Escapes of Canonical XML: text escapes & < > CR; attribute values & < " TAB LF CR; PIs CR. `size` -1: up to NUL.
template <class Out>
void appendC14n(Out& out, const char* s, qsizetype size, C14nText context)
{
    if (!s)
        return;
    const char* end = size < 0 ? s + strlen(s) : s + size;
    // `run` marks the first byte not yet copied, so plain stretches go out in one append. For the
    // text "a&b", reaching '&' copies "a", writes the reference and moves `run` to "b", which the
    // last append copies.
    const char* run = s;
    for (const char* p = s; p < end; ++p) {
        // Bytes from 0x80 are not in the table, so UTF-8 sequences pass through unchanged.
        if (!kC14nEscaped[static_cast<unsigned char>(*p)])
            continue;
        const char* with = nullptr;
        switch (*p) {
        case '&': with = context == C14nText::Pi ? nullptr : "&amp;"; break;
        case '<': with = context == C14nText::Pi ? nullptr : "&lt;"; break;
        case '>': with = context == C14nText::Text ? "&gt;" : nullptr; break;
        case '"': with = context == C14nText::Attribute ? "&quot;" : nullptr; break;
        case '\t': with = context == C14nText::Attribute ? "&#x9;" : nullptr; break;
        case '\n': with = context == C14nText::Attribute ? "&#xA;" : nullptr; break;
        case '\r': with = "&#xD;"; break;
        default: break;
        }
        // Escaped in another context but not in this one: the character simply stays part of the
        // run.
        if (!with)
            continue;
        out.append(run, size_t(p - run));
        out.append(with);
        run = p + 1;
    }
    out.append(run, size_t(end - run));
}

bool isEmpty(const xmlChar* s) { return !s || !*s; }

// Namespace names compared with "" and null alike (no namespace).
bool sameText(const xmlChar* a, const xmlChar* b)
{
    if (isEmpty(a) || isEmpty(b))
        return isEmpty(a) == isEmpty(b);
    return xmlStrEqual(a, b) != 0;
}

// Canonical order of namespace declarations: the default first, then by prefix.
int comparePrefix(const xmlChar* a, const xmlChar* b)
{
    if (isEmpty(a))
        return isEmpty(b) ? 0 : -1;
    if (isEmpty(b))
        return 1;
    // A comparison by bytes, which for UTF-8 is also the order of code points that canonical form
    // asks for.
    return xmlStrcmp(a, b);
}

bool isXmlPrefix(const xmlChar* prefix) { return prefix && xmlStrEqual(prefix, xc("xml")); }

// Both pointers are borrowed from the tree or the parser, so a binding must not outlive either.
struct NsBinding {
    const xmlChar* prefix;  // null or "": the default namespace
    const xmlChar* href;    // null or "": no namespace
};

// The first binding of a prefix stays and later ones are ignored. Callers that walk several levels
// therefore have to go from the nearest element outwards.
void addOnce(std::vector<NsBinding>& list, const xmlChar* prefix, const xmlChar* href)
{
    for (const NsBinding& b : list)
        if (comparePrefix(b.prefix, prefix) == 0)
            return;
    list.push_back({prefix, href});
}

// Whether the declarations written so far (the first `end` of `stack`, nearest last) already bind `prefix` to
// `href`; before any declaration the default namespace is "no namespace".
bool isRendered(const std::vector<NsBinding>& stack, const xmlChar* prefix, const xmlChar* href, size_t end)
{
    // The search runs backwards so that the nearest declaration answers. An outer one with the
    // same prefix is hidden even if its name would match.
    for (size_t i = end; i > 0; --i)
        if (comparePrefix(stack[i - 1].prefix, prefix) == 0)
            return sameText(stack[i - 1].href, href);
    // With nothing written yet, "no default namespace" already holds and needs no declaration.
    // Below a written default the loop above answers false for it, which makes the caller write an
    // empty one.
    return isEmpty(prefix) && isEmpty(href);
}

void sortDeclarations(std::vector<NsBinding>& list)
{
    // Prefixes in the list are distinct because addOnce() filled it, so the unstable sort has no
    // ties to disturb.
    std::sort(list.begin(), list.end(),
              [](const NsBinding& a, const NsBinding& b) { return comparePrefix(a.prefix, b.prefix) < 0; });
}

// Canonical XML 1.0 and Exclusive XML Canonicalization 1.0 (both without comments) of a libxml2 subtree, written
// straight from the tree: the node set is always a whole element (or the document) minus one subtree, so there is
// no need for libxml2's per-node visibility callback, which cost more than the RSA signature itself.
class C14nWriter {
public:
    // A writer serves for one output, since the buffer is not cleared between calls. `sizeHint`
    // only reserves memory and does not limit the result, but it must not be negative.
    C14nWriter(xmlNode* excluded, bool exclusive, qsizetype sizeHint) : m_excluded(excluded), m_exclusive(exclusive)
    {
        m_out.reserve(size_t(sizeHint));
    }

    QByteArray takeDocument(xmlDoc* doc)
    {
        bool afterRoot = false;
        // Comments and a document type at this level match neither branch and are left out. Blank
        // text outside the root is no part of the canonical form; the line feeds written here are
        // the only ones there.
        for (xmlNode* n = doc->children; n; n = n->next) {
            if (n == m_excluded)
                continue;
            if (n->type == XML_ELEMENT_NODE) {
                element(n, true);
                afterRoot = true;
            } else if (n->type == XML_PI_NODE) {
                // Outside the document element a line feed separates the PI from the element.
                if (afterRoot)
                    m_out.push_back('\n');
                pi(n);
                if (!afterRoot)
                    m_out.push_back('\n');
            }
        }
        return QByteArray(m_out.data(), qsizetype(m_out.size()));
    }

    QByteArray takeElement(xmlNode* apex)
    {
        element(apex, true);
        return QByteArray(m_out.data(), qsizetype(m_out.size()));
    }

private:
    // The xml prefix is bound by definition, so its usual declaration is not written.
    static bool isXmlNs(const xmlNs* ns)
    {
        return ns->prefix && xmlStrEqual(ns->prefix, xc("xml")) && xmlStrEqual(ns->href, XML_XML_NAMESPACE);
    }

    // Inclusive: every namespace in scope at the apex, then what each element declares anew.
    void inclusiveNamespaces(xmlNode* e, bool apex, size_t parentEnd, std::vector<NsBinding>& out)
    {
        if (apex) {
            // Goes from the apex outwards. If the apex has no default, its parent "urn:a" and the
            // grandparent "urn:b", only "urn:a" is kept. An empty default at the apex is also
            // added first and so hides the outer ones; that is why the empty entry can be erased
            // only after the walk.
            for (xmlNode* n = e; n && n->type == XML_ELEMENT_NODE; n = n->parent)
                for (xmlNs* ns = n->nsDef; ns; ns = ns->next)
                    if (!isXmlNs(ns))
                        addOnce(out, ns->prefix, ns->href);  // the nearest declaration wins
            // An undeclared default at the apex has nothing to undo.
            std::erase_if(out, [](const NsBinding& b) { return isEmpty(b.prefix) && isEmpty(b.href); });
            return;
        }
        // A declaration that repeats what an ancestor already wrote is dropped; one that changes
        // the name bound to the prefix is written.
        for (xmlNs* ns = e->nsDef; ns; ns = ns->next)
            if (!isXmlNs(ns) && !isRendered(m_scope, ns->prefix, ns->href, parentEnd))
                addOnce(out, ns->prefix, ns->href);
    }

    // Exclusive: only the namespaces the element and its attributes use, when not rendered above with that value.
    void exclusiveNamespaces(xmlNode* e, size_t parentEnd, std::vector<NsBinding>& out)
    {
        // A prefix that is declared but used by neither the element nor its attributes is not
        // written here. It appears later, on the first descendant that uses it.
        if (e->ns) {
            if (!isXmlNs(e->ns) && !isRendered(m_scope, e->ns->prefix, e->ns->href, parentEnd))
                addOnce(out, e->ns->prefix, e->ns->href);
        } else if (!isRendered(m_scope, nullptr, nullptr, parentEnd)) {
            // An element in no namespace below a written default must cancel that default, or it
            // would read as belonging to it.
            addOnce(out, nullptr, nullptr);  // xmlns=""
        }
        // An attribute without a prefix is in no namespace, whatever the default is, so it asks
        // for no declaration.
        for (xmlAttr* a = e->properties; a; a = a->next)
            if (a->ns && !isXmlNs(a->ns) && !isRendered(m_scope, a->ns->prefix, a->ns->href, parentEnd))
                addOnce(out, a->ns->prefix, a->ns->href);
    }

    // Attributes without a namespace come first, then the order is by namespace name and by local
    // name. The prefix plays no part: with b bound to "urn:a" and a bound to "urn:b", the order is
    // id, b:x, a:x.
    static int compareAttributes(const xmlAttr* a, const xmlAttr* b)
    {
        const xmlChar* ha = a->ns ? a->ns->href : nullptr;
        const xmlChar* hb = b->ns ? b->ns->href : nullptr;
        if (ha != hb) {
            if (!ha)
                return -1;
            if (!hb)
                return 1;
            if (const int c = xmlStrcmp(ha, hb))
                return c;
        }
        return xmlStrcmp(a->name, b->name);
    }

    void qualifiedName(const xmlNs* ns, const xmlChar* name)
    {
        if (ns && ns->prefix && *ns->prefix) {
            m_out.append(reinterpret_cast<const char*>(ns->prefix));
            m_out.push_back(':');
        }
        m_out.append(reinterpret_cast<const char*>(name));
    }

    // Calls itself once per nesting level. `parentEnd` is the length of the scope before this
    // element: lookups stop there, and the scope is cut back to it at the end so that siblings see
    // only what their ancestors wrote.
    void element(xmlNode* e, bool apex)
    {
        const size_t parentEnd = m_scope.size();
        std::vector<NsBinding> declarations;
        if (m_exclusive)
            exclusiveNamespaces(e, parentEnd, declarations);
        else
            inclusiveNamespaces(e, apex, parentEnd, declarations);
        // Declarations are written before attributes, each group in its own order.
        sortDeclarations(declarations);

        m_out.push_back('<');
        qualifiedName(e->ns, e->name);
        for (const NsBinding& b : declarations) {
            if (b.prefix && *b.prefix) {
                m_out.append(" xmlns:");
                m_out.append(reinterpret_cast<const char*>(b.prefix));
                m_out.append("=\"");
            } else {
                m_out.append(" xmlns=\"");
            }
            if (b.href)
                appendC14n(m_out, reinterpret_cast<const char*>(b.href), -1, C14nText::Attribute);
            m_out.push_back('"');
        }
        // Added only after this element's own lookups, so that its children find these
        // declarations as already written.
        m_scope.insert(m_scope.end(), declarations.begin(), declarations.end());

        std::vector<xmlAttr*> attributes;
        for (xmlAttr* a = e->properties; a; a = a->next)
            attributes.push_back(a);
        // Canonical XML 1.0 carries the xml:* attributes of the apex's ancestors onto the apex.
        if (apex && !m_exclusive) {
            // Walks outwards and skips names already present, so the element's own attribute wins,
            // then the nearest ancestor's.
            for (xmlNode* n = e->parent; n && n->type == XML_ELEMENT_NODE; n = n->parent)
                for (xmlAttr* a = n->properties; a; a = a->next)
                    if (a->ns && xmlStrEqual(a->ns->href, XML_XML_NAMESPACE)
                        && std::none_of(attributes.begin(), attributes.end(), [a](const xmlAttr* b) {
                               return b->ns && xmlStrEqual(b->ns->href, XML_XML_NAMESPACE)
                                   && xmlStrEqual(b->name, a->name);
                           }))
                        attributes.push_back(a);
        }
        if (attributes.size() > 1)
            std::sort(attributes.begin(), attributes.end(),
                      [](const xmlAttr* a, const xmlAttr* b) { return compareAttributes(a, b) < 0; });
        for (xmlAttr* a : attributes) {
            m_out.push_back(' ');
            qualifiedName(a->ns, a->name);
            m_out.append("=\"");
            // The usual value is a single text node and is read in place. A value split over
            // several nodes is joined by libxml2 into a new string, which has to be freed. An
            // attribute without child nodes has an empty value.
            xmlNode* c = a->children;
            if (c && !c->next && c->type == XML_TEXT_NODE) {
                appendC14n(m_out, reinterpret_cast<const char*>(c->content), -1, C14nText::Attribute);
            } else if (c) {
                XmlCharPtr value(xmlNodeListGetString(a->doc, c, 1));
                appendC14n(m_out, reinterpret_cast<const char*>(value.get()), -1, C14nText::Attribute);
            }
            m_out.push_back('"');
        }
        // An empty element is also written as a start tag and an end tag; canonical form has no
        // short form.
        m_out.push_back('>');

        for (xmlNode* c = e->children; c; c = c->next) {
            // Only the excluded node and what is under it disappear. Blank text before and after
            // it stays, and so counts in a digest of the result.
            if (c == m_excluded)
                continue;
            switch (c->type) {
            case XML_ELEMENT_NODE: element(c, false); break;
            case XML_TEXT_NODE:
            // A CDATA section loses its markers and is written as ordinary escaped text.
            case XML_CDATA_SECTION_NODE:
                appendC14n(m_out, reinterpret_cast<const char*>(c->content), -1, C14nText::Text);
                break;
            case XML_PI_NODE: pi(c); break;
            case XML_COMMENT_NODE:
            case XML_XINCLUDE_START:
            case XML_XINCLUDE_END: break;
            default:
                // Entity references are never expanded here (the parser does not read DTDs).
                throw CryptoError(QStringLiteral("Erro ao aplicar transformação C14N"));
            }
        }

        m_out.append("</");
        qualifiedName(e->ns, e->name);
        m_out.push_back('>');
        m_scope.resize(parentEnd);
    }

    void pi(xmlNode* n)
    {
        m_out.append("<?");
        m_out.append(reinterpret_cast<const char*>(n->name));
        // The separating space belongs to the data, so an instruction without data has none.
        if (n->content && *n->content) {
            m_out.push_back(' ');
            appendC14n(m_out, reinterpret_cast<const char*>(n->content), -1, C14nText::Pi);
        }
        m_out.append("?>");
    }

    // Null excludes nothing.
    xmlNode* m_excluded;
    bool m_exclusive;
    std::string m_out;
    // Declarations written for the open elements, outermost first. isRendered() reads it from the
    // end.
    std::vector<NsBinding> m_scope;
};

// Gives an empty text when libxml2 recorded no error. parseXml() resets the record first, so an
// error left by earlier work is not quoted.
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

// A document that is returned has a root element. Malformed text, a missing root and a DOCTYPE all
// end in CryptoError.
XmlDocPtr parseXml(const QByteArray& xml)
{
    xmlResetLastError();
    // Frees the context on each way out, the exceptions below included.
    struct ParserCtxt {
        xmlParserCtxtPtr p = xmlNewParserCtxt();
        ~ParserCtxt() { if (p) xmlFreeParserCtxt(p); }
    } ctxt;
    if (!ctxt.p)
        throw CryptoError(QStringLiteral("Sem memória para ler o XML"));
    // A DOCTYPE stops the parser before anything of it is read, so no entity is substituted and no
    // external subset loaded whatever other code set in libxml2's process-wide defaults.
    bool doctype = false;
    // The callback is a plain function without captures, so it reaches the flag through the
    // context. The flag lives on this stack frame and outlasts the parsing call.
    ctxt.p->_private = &doctype;
    // Only this context's handler table is changed, so other users of libxml2 in the process are
    // not affected.
    ctxt.p->sax->internalSubset = [](void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        auto* c = static_cast<xmlParserCtxtPtr>(ctx);
        *static_cast<bool*>(c->_private) = true;
        xmlStopParser(c);
    };
    ctxt.p->sax->externalSubset = nullptr;
    XmlDocPtr doc(xmlCtxtReadMemory(ctxt.p, xml.constData(), int(xml.size()), "document.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // Tested before the document pointer: a stopped parser may leave no document either, and the
    // general message would then hide the real cause.
    if (doctype)
        throw CryptoError(QStringLiteral("Erro: XML com declaração DOCTYPE não é aceito"));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw CryptoError(QStringLiteral("Erro: Falha ao interpretar o XML \"xmlParseDoc\"") + lastXmlError());
    return doc;
}

void appendC14nAttribute(QByteArray& out, const QByteArray& value)
{
    appendC14n(out, value.constData(), value.size(), C14nText::Attribute);
}

// Without an element in `top` the whole document is written. `excluded` is compared with the nodes
// met below the starting point, so it has no effect when it is `top` itself. No output, as when
// the root is what is excluded, counts as an error.
QByteArray canonicalize(xmlDoc* doc, xmlNode* top, xmlNode* excluded, bool exclusive, qsizetype sizeHint)
{
    QByteArray bytes;
    if (top && top->type == XML_ELEMENT_NODE)
        bytes = C14nWriter(excluded, exclusive, sizeHint).takeElement(top);
    else
        bytes = C14nWriter(excluded, exclusive, sizeHint).takeDocument(doc);
    if (bytes.isEmpty())
        throw CryptoError(QStringLiteral("Erro ao aplicar transformação C14N"));
    return bytes;
}

namespace {

// Output of the streaming pass: plain pointer writes into one buffer handed over without a copy.
class CanonicalBuffer {
public:
    void reserve(qsizetype n) { grow(n); }
    void push_back(char c)
    {
        if (m_size == m_bytes.size())
            grow(1);
        m_data[m_size++] = c;
    }
    void append(const char* s, size_t n)
    {
        // Room is made before writing, so `m_data` points to the current block when memcpy runs.
        if (m_size + qsizetype(n) > m_bytes.size())
            grow(qsizetype(n));
        memcpy(m_data + m_size, s, n);
        m_size += qsizetype(n);
    }
    void append(const char* s) { append(s, strlen(s)); }
    // Repeats `size` bytes already written at `at`.
    void appendOwn(qsizetype at, qsizetype size)
    {
        // The source is given as an offset and not a pointer, because growing may move the buffer.
        // The address is worked out only after that.
        if (m_size + size > m_bytes.size())
            grow(size);
        memcpy(m_data + m_size, m_data + at, size_t(size));
        m_size += size;
    }
    [[nodiscard]] qsizetype size() const { return m_size; }
    QByteArray take()
    {
        // Cuts the spare capacity off, so the array handed over has exactly the bytes written. The
        // buffer starts again at zero.
        m_bytes.truncate(m_size);
        m_data = nullptr;
        m_size = 0;
        return std::move(m_bytes);
    }

private:
    void grow(qsizetype more)
    {
        // Doubling keeps the number of moves low, and the second term covers the first growth and
        // large appends. From empty, one character gives max(0, 0 + 1 + 256) = 257 bytes; when
        // those are full, the next gives 514.
        m_bytes.resize(std::max(m_bytes.size() * 2, m_size + more + 256));
        // The cached pointer must be renewed with each resize, or later writes would go to the old
        // block.
        m_data = m_bytes.data();
    }

    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_size = 0;
};

// One streaming pass over the document to sign: it canonicalises the referenced element while libxml2 checks the
// whole text, and notes where the signature goes, so the document is neither built as a tree nor written again.
class SigningScanner {
public:
    // `xml` and `out` are held by reference and must outlive the scan. The state is not reset, so
    // one object serves for one run.
    SigningScanner(const QByteArray& xml, const QByteArray& docElement, const QByteArray& infElement,
                   const QByteArray& idAttribute, bool exclusive, SigningScan& out)
        : m_xml(xml), m_docElement(docElement), m_infElement(infElement), m_idAttribute(idAttribute),
          m_exclusive(exclusive), m_out(out)
    {
    }

    bool run()
    {
        if (m_xml.startsWith("\xFE\xFF") || m_xml.startsWith("\xFF\xFE") || m_xml.isEmpty())
            return false;  // another encoding: offsets would not be those of the text
        // The zeroed table keeps just the callbacks set here. The ones that build a tree are
        // absent, so no nodes are made, and comments vanish because nothing receives them.
        xmlSAXHandler sax;
        memset(&sax, 0, sizeof(sax));
        // Without this mark libxml2 would ignore the namespace-aware element callbacks.
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &SigningScanner::onStart;
        sax.endElementNs = &SigningScanner::onEnd;
        sax.characters = &SigningScanner::onText;
        // Blank text is significant in canonical form, so it goes the same way as other text, and
        // CDATA content too.
        sax.ignorableWhitespace = &SigningScanner::onText;
        sax.cdataBlock = &SigningScanner::onText;
        sax.processingInstruction = &SigningScanner::onPi;
        sax.internalSubset = &SigningScanner::onDoctype;
        sax.reference = &SigningScanner::onReference;
        // Messages are swallowed; the verdict is taken from the parser's state after the run.
        sax.serror = [](void*, xmlErrorPtr) {};
        xmlParserCtxt* ctxt = xmlCreateMemoryParserCtxt(m_xml.constData(), int(m_xml.size()));
        if (!ctxt)
            return false;
        // The context's own table is freed when ours replaces it. Ours is on the stack, so it has
        // to be taken out again before the context is freed.
        xmlSAXHandler* own = ctxt->sax;
        ctxt->sax = &sax;
        xmlFree(own);
        // This pointer is what each callback gets as its first argument and self() turns back into
        // the scanner.
        ctxt->userData = this;
        xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        // Element names reach the callbacks as strings of the parser's dictionary: looked up once here, they are
        // compared by address.
        if (ctxt->dict) {
            m_docName = xmlDictLookup(ctxt->dict, xc(m_docElement.constData()), int(m_docElement.size()));
            m_infName = xmlDictLookup(ctxt->dict, xc(m_infElement.constData()), int(m_infElement.size()));
        }
        m_ctxt = ctxt;
        const int rc = xmlParseDocument(ctxt);
        const bool wellFormed = rc == 0 && ctxt->wellFormed && ctxt->nsWellFormed;
        // With another encoding the parser works on converted text, and its positions would no
        // longer be offsets into `m_xml`.
        const bool utf8 = !ctxt->encoding || xmlStrcasecmp(ctxt->encoding, xc("UTF-8")) == 0;
        ctxt->sax = nullptr;  // ours, on the stack
        xmlFreeParserCtxt(ctxt);
        m_ctxt = nullptr;
        // The result counts only if the text is well formed, nothing unusual was met, the element
        // was found and closed with a non-empty id, and a place for the signature is known.
        if (!wellFormed || !utf8 || m_unusual || !m_refDone || m_out.id.isEmpty() || m_out.insertAt < 0)
            return false;
        // Handed over only on success. The other fields of `m_out` were filled along the way, so
        // scanForSigning() clears them after a failure.
        m_out.canonical = m_canonical.take();
        return true;
    }

private:
    // Own copies, because the parser's attribute values last no longer than the callback while
    // these are needed until the element closes.
    struct XmlAttribute {
        QByteArray name;
        QByteArray value;
    };
    // Borrowed pointers for use within one callback. The size is needed because the parser's
    // values do not end in NUL.
    struct Attribute {
        const xmlChar* prefix;
        const xmlChar* localname;
        const xmlChar* uri;
        const char* value;
        qsizetype size;
    };

    static SigningScanner& self(void* ctx) { return *static_cast<SigningScanner*>(ctx); }

    static bool equals(const xmlChar* s, const QByteArray& b) { return s && b == reinterpret_cast<const char*>(s); }

    bool named(const xmlChar* localname, const xmlChar* interned, const QByteArray& name) const
    {
        // Equal addresses mean equal names only while the parser takes its names from the
        // dictionary. Otherwise the bytes are compared.
        if (interned && m_ctxt->dictNames == 1)
            return localname == interned;
        return equals(localname, name);
    }

    // Without entity substitution libxml2 hands an attribute's "&" over as "&#38;" (the tree decodes it later).
    static QByteArray attributeValue(const xmlChar* begin, const xmlChar* end)
    {
        QByteArray v(reinterpret_cast<const char*>(begin), end - begin);
        if (v.contains('&'))
            v.replace("&#38;", "&");
        return v;
    }

    // Byte offset of the parser in the text; valid while the main input is read without conversion.
    qsizetype offset() const
    {
        // A second input or a converter means that positions no longer refer to `m_xml`, hence -1,
        // which tagStart() passes on.
        const xmlParserInput* in = m_ctxt->input;
        if (m_ctxt->inputNr != 1 || (in->buf && in->buf->encoder))
            return -1;
        // The parser may drop bytes it has read from the front of its buffer. With 4096 dropped
        // and the cursor 10 bytes into the buffer, the offset is 4106.
        return qsizetype(in->consumed) + (in->cur - in->base);
    }

    // The '<' of the tag that ends at `end`: no literal '<' can stand inside a tag.
    qsizetype tagStart(qsizetype end) const
    {
        if (end <= 0 || end > m_xml.size())
            return -1;
        return m_xml.lastIndexOf('<', end - 1);
    }

    // Confirms that the position worked out really holds the expected tag. A mismatch makes the
    // caller give the document up.
    bool tagNameAt(qsizetype at, const xmlChar* prefix, const xmlChar* localname) const
    {
        QByteArray name;
        if (!isEmpty(prefix))
            name = QByteArray(reinterpret_cast<const char*>(prefix)) + ':';
        name += reinterpret_cast<const char*>(localname);
        if (m_xml.mid(at, name.size()) != name)
            return false;
        // The name must also end there: "item" is not accepted where the text has "items", because
        // the byte after it is 's'.
        const char after = at + name.size() < m_xml.size() ? m_xml[at + name.size()] : '\0';
        return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\r' || after == '\n';
    }

    // Namespaces in scope here (nearest declaration first wins), without xml and without an undeclared default.
    std::vector<NsBinding> inScope() const
    {
        std::vector<NsBinding> list;
        // Walks from the innermost declaration outwards. An emptied default is added first and
        // hides the outer ones, and is erased only afterwards.
        for (size_t i = m_scope.size(); i > 0; --i) {
            const NsBinding& b = m_scope[i - 1];
            if (!isXmlPrefix(b.prefix))
                addOnce(list, b.prefix, b.href);
        }
        std::erase_if(list, [](const NsBinding& b) { return isEmpty(b.prefix) && isEmpty(b.href); });
        return list;
    }

    static void onStart(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                        int nbNamespaces, const xmlChar** namespaces, int nbAttributes, int,
                        const xmlChar** attributes)
    {
        SigningScanner& s = self(ctx);
        ++s.m_depth;
        // The marks are taken for each element, those of a skipped signature too, because onEnd()
        // drops one of each without a condition. They hold the size before this element's own
        // entries.
        s.m_scopeMarks.push_back(s.m_scope.size());
        for (int i = 0; i < nbNamespaces; ++i)
            s.m_scope.push_back({namespaces[2 * i], namespaces[2 * i + 1]});
        s.m_xmlMarks.push_back(s.m_xmlAttributes.size());
        for (int i = 0; i < nbAttributes; ++i) {
            // libxml2 gives five pointers per attribute: local name, prefix, namespace, start of
            // the value and its end.
            const xmlChar** a = attributes + 5 * i;
            if (sameText(a[2], XML_XML_NAMESPACE))
                s.m_xmlAttributes.push_back(
                    {QByteArray(reinterpret_cast<const char*>(a[0])), attributeValue(a[3], a[4])});
        }
        // Inside an earlier signature only the bookkeeping above is done; nothing is written and
        // no name is looked for.
        if (s.m_skipDepth >= 0)
            return;
        // Only a direct child of the document element counts. A signature deeper in the document
        // is treated as ordinary content.
        if (s.m_docDepth >= 0 && s.m_depth == s.m_docDepth + 1 && xmlStrEqual(localname, xc("Signature"))
            && sameText(uri, xc(kDsigNs))) {
            // An earlier signature of this element: left out of the digest and of the result.
            const qsizetype at = s.tagStart(s.offset());
            if (at < 0 || !s.tagNameAt(at + 1, prefix, localname)) {
                s.m_unusual = true;
                return;
            }
            // startTag() is not called for this element, so no name or mark is stored for it.
            // onEnd() recognises it by this depth and takes nothing off those stacks.
            s.m_skipDepth = s.m_depth;
            s.m_signatureStart = at;
            return;
        }
        // An empty name stands for the root; otherwise the first element with that local name is
        // taken, at whatever depth.
        const bool isDocElement =
            s.m_docElement.isEmpty() ? s.m_depth == 1 : s.named(localname, s.m_docName, s.m_docElement);
        if (!s.m_docFound && isDocElement) {
            // The parent in these two lists is the parent of the signature to come, which is this
            // element. Its own declarations are already in the scope and so are included.
            s.m_docFound = true;
            s.m_docDepth = s.m_depth;
            for (const NsBinding& b : s.inScope())
                s.m_out.namespacesAtParent.push_back(
                    {isEmpty(b.prefix) ? QByteArray() : QByteArray(reinterpret_cast<const char*>(b.prefix)),
                     QByteArray(reinterpret_cast<const char*>(b.href))});
            // Goes from the innermost attribute outwards and keeps the first of each name, so the
            // nearest value wins.
            for (size_t i = s.m_xmlAttributes.size(); i > 0; --i) {
                const XmlAttribute& a = s.m_xmlAttributes[i - 1];
                if (std::none_of(s.m_out.xmlAttributesAtParent.begin(), s.m_out.xmlAttributesAtParent.end(),
                                 [&a](const auto& p) { return p.first == a.name; }))
                    s.m_out.xmlAttributesAtParent.push_back({a.name, a.value});
            }
        }
        bool apex = false;
        // Only the first element with this name is taken, since `m_refFound` stays set after it
        // closes. An element without the id attribute leaves the id empty, and run() then answers
        // false.
        if (!s.m_refFound && s.named(localname, s.m_infName, s.m_infElement)) {
            s.m_refFound = true;
            s.m_refDepth = s.m_depth;
            apex = true;
            for (int i = 0; i < nbAttributes; ++i) {
                const xmlChar** a = attributes + 5 * i;
                if (equals(a[0], s.m_idAttribute)) {
                    s.m_out.id = attributeValue(a[3], a[4]);
                    break;
                }
            }
            // The canonical form of one element seldom exceeds the whole text by much, so this
            // usually avoids growing the buffer.
            s.m_canonical.reserve(s.m_xml.size() + 1024);
        }
        if (s.m_refDepth >= 0)
            s.startTag(apex, localname, prefix, uri, nbNamespaces, namespaces, nbAttributes, attributes);
    }

    void startTag(bool apex, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri, int nbNamespaces,
                  const xmlChar** namespaces, int nbAttributes, const xmlChar** attributes)
    {
        // Nothing has been written for this element yet, so lookups up to here see only its
        // ancestors. onEnd() cuts the list back to the same mark.
        const size_t parentEnd = m_rendered.size();
        m_renderedMarks.push_back(parentEnd);
        // Inclusive form only. In exclusive form even a bare element may need the declaration of
        // its own prefix or an emptied default, and the apex inherits declarations and xml:*
        // attributes.
        if (!apex && !m_exclusive && nbNamespaces == 0 && nbAttributes == 0) {
            // Most elements of a document: nothing declared, no attributes.
            const qsizetype nameStart = m_canonical.size() + 1;
            m_canonical.push_back('<');
            qualifiedName(prefix, localname);
            m_openNames.push_back({nameStart, m_canonical.size() - nameStart});
            m_canonical.push_back('>');
            return;
        }
        std::vector<NsBinding>& declarations = m_declarations;
        declarations.clear();
        if (m_exclusive) {
            // An element in no namespace comes with null prefix and name. The test then fails only
            // below a written default, and the null pair added is written as an empty xmlns.
            if (!isXmlPrefix(prefix) && !isRendered(m_rendered, prefix, uri, parentEnd))
                addOnce(declarations, prefix, uri);
            for (int i = 0; i < nbAttributes; ++i) {
                const xmlChar** a = attributes + 5 * i;
                if (a[1] && !isXmlPrefix(a[1]) && !isRendered(m_rendered, a[1], a[2], parentEnd))
                    addOnce(declarations, a[1], a[2]);
            }
        } else if (apex) {
            // Nothing has been written above the apex, so each binding in scope has to appear on
            // it.
            declarations = inScope();
        } else {
            for (int i = 0; i < nbNamespaces; ++i) {
                const xmlChar* p = namespaces[2 * i];
                const xmlChar* h = namespaces[2 * i + 1];
                if (!isXmlPrefix(p) && !isRendered(m_rendered, p, h, parentEnd))
                    addOnce(declarations, p, h);
            }
        }
        sortDeclarations(declarations);

        // The end tag repeats the name: it is kept from here.
        const qsizetype nameStart = m_canonical.size() + 1;
        // The name starts one byte after the present end because of this '<'. With 100 bytes
        // written, "item" is recorded as offset 101, length 4. Offsets stay valid when the buffer
        // grows.
        m_canonical.push_back('<');
        qualifiedName(prefix, localname);
        m_openNames.push_back({nameStart, m_canonical.size() - nameStart});
        for (const NsBinding& b : declarations) {
            if (isEmpty(b.prefix)) {
                m_canonical.append(" xmlns=\"");
            } else {
                m_canonical.append(" xmlns:");
                m_canonical.append(reinterpret_cast<const char*>(b.prefix));
                m_canonical.append("=\"");
            }
            if (b.href)
                appendC14n(m_canonical, reinterpret_cast<const char*>(b.href), -1, C14nText::Attribute);
            m_canonical.push_back('"');
        }
        m_rendered.insert(m_rendered.end(), declarations.begin(), declarations.end());

        std::vector<Attribute>& list = m_attributes;
        list.clear();
        std::vector<QByteArray>& decoded = m_decoded;
        decoded.clear();
        decoded.reserve(size_t(nbAttributes));  // pointers into it must stay put
        for (int i = 0; i < nbAttributes; ++i) {
            const xmlChar** a = attributes + 5 * i;
            // Values without '&' are used straight from the parser's buffer. The others are
            // decoded first, because appendC14n() escapes again and would otherwise escape the
            // reference itself.
            if (memchr(a[3], '&', size_t(a[4] - a[3]))) {
                decoded.push_back(attributeValue(a[3], a[4]));
                list.push_back({a[1], a[0], a[2], decoded.back().constData(), decoded.back().size()});
            } else {
                list.push_back({a[1], a[0], a[2], reinterpret_cast<const char*>(a[3]), a[4] - a[3]});
            }
        }
        if (apex && !m_exclusive) {
            // The mark separates the ancestors' xml:* attributes from this element's own, which
            // are already in the list. Walking down from it meets the nearest ancestor first.
            const size_t own = m_xmlMarks.back();
            for (size_t i = own; i > 0; --i) {
                const XmlAttribute& x = m_xmlAttributes[i - 1];
                const auto sameName = [&x](const Attribute& a) {
                    return sameText(a.uri, XML_XML_NAMESPACE) && x.name == reinterpret_cast<const char*>(a.localname);
                };
                if (std::none_of(list.begin(), list.end(), sameName))
                    list.push_back({xc("xml"), xc(x.name.constData()), XML_XML_NAMESPACE, x.value.constData(),
                                    x.value.size()});
            }
        }
        if (list.size() > 1)
            std::sort(list.begin(), list.end(), [](const Attribute& a, const Attribute& b) {
                // Must give the same order as compareAttributes() does for the tree: no namespace
                // first, then namespace name, then local name.
                if (isEmpty(a.uri) != isEmpty(b.uri))
                    return isEmpty(a.uri);
                if (!isEmpty(a.uri))
                    if (const int c = xmlStrcmp(a.uri, b.uri))
                        return c < 0;
                return xmlStrcmp(a.localname, b.localname) < 0;
            });
        for (const Attribute& a : list) {
            m_canonical.push_back(' ');
            qualifiedName(a.prefix, a.localname);
            m_canonical.append("=\"");
            appendC14n(m_canonical, a.value, a.size, C14nText::Attribute);
            m_canonical.push_back('"');
        }
        // Written for an empty element too. Its end tag follows from onEnd(), which the parser
        // also calls for the short form.
        m_canonical.push_back('>');
    }

    void qualifiedName(const xmlChar* prefix, const xmlChar* localname)
    {
        if (!isEmpty(prefix)) {
            m_canonical.append(reinterpret_cast<const char*>(prefix));
            m_canonical.push_back(':');
        }
        m_canonical.append(reinterpret_cast<const char*>(localname));
    }

    static void onEnd(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar*)
    {
        SigningScanner& s = self(ctx);
        // The signature being skipped closes here. `end` lies just past its '>', so the pair
        // recorded is a half-open range: a signature at bytes 500 to 1499 gives 500 and 1500.
        // Several earlier signatures give one range each.
        if (s.m_skipDepth == s.m_depth) {
            const qsizetype end = s.offset();
            if (end <= s.m_signatureStart || s.m_xml[end - 1] != '>')
                s.m_unusual = true;
            else
                s.m_out.removed.push_back({s.m_signatureStart, end});
            s.m_skipDepth = -1;
        } else if (s.m_skipDepth < 0) {
            if (s.m_refDepth >= 0) {
                // The name is copied from the start tag already written, so its prefix needs no
                // second lookup.
                const auto [at, size] = s.m_openNames.back();
                s.m_openNames.pop_back();
                s.m_canonical.append("</", 2);
                s.m_canonical.appendOwn(at, size);
                s.m_canonical.push_back('>');
                if (s.m_rendered.size() != s.m_renderedMarks.back())
                    s.m_rendered.resize(s.m_renderedMarks.back());
                s.m_renderedMarks.pop_back();
                // Writing stops here: text, instructions and elements that follow find
                // `m_refDepth` negative and are ignored.
                if (s.m_depth == s.m_refDepth) {
                    s.m_refDepth = -1;
                    s.m_refDone = true;
                }
            }
            // The signature goes in front of this element's end tag, as its last child. The offset
            // recorded is that of the '<' of that tag.
            if (s.m_depth == s.m_docDepth) {
                const qsizetype at = s.tagStart(s.offset());
                // A self-closed element has no end tag to put the signature before.
                if (at < 0 || s.m_xml.mid(at, 2) != "</" || !s.tagNameAt(at + 2, prefix, localname))
                    s.m_unusual = true;
                else
                    s.m_out.insertAt = at;
                // No depth equals a negative number, so a later signature or an element of the
                // same name is no longer tied to the document element.
                s.m_docDepth = -2;
            }
        }
        // Runs for each element, skipped or not, and matches the marks made in onStart().
        if (s.m_scope.size() != s.m_scopeMarks.back())
            s.m_scope.resize(s.m_scopeMarks.back());
        s.m_scopeMarks.pop_back();
        if (s.m_xmlAttributes.size() != s.m_xmlMarks.back())
            s.m_xmlAttributes.resize(s.m_xmlMarks.back());
        s.m_xmlMarks.pop_back();
        --s.m_depth;
    }

    static void onText(void* ctx, const xmlChar* text, int size)
    {
        // The parser may deliver one text in several pieces. Each is escaped and appended on its
        // own, which works because an escape depends on one byte only. `text` does not end in NUL,
        // so its size is passed.
        SigningScanner& s = self(ctx);
        if (s.m_refDepth >= 0 && s.m_skipDepth < 0)
            appendC14n(s.m_canonical, reinterpret_cast<const char*>(text), size, C14nText::Text);
    }

    static void onPi(void* ctx, const xmlChar* target, const xmlChar* data)
    {
        SigningScanner& s = self(ctx);
        // Instructions outside the referenced element, or inside a skipped signature, are no part
        // of its canonical form.
        if (s.m_refDepth < 0 || s.m_skipDepth >= 0)
            return;
        s.m_canonical.append("<?");
        s.m_canonical.append(reinterpret_cast<const char*>(target));
        if (!isEmpty(data)) {
            s.m_canonical.push_back(' ');
            appendC14n(s.m_canonical, reinterpret_cast<const char*>(data), -1, C14nText::Pi);
        }
        s.m_canonical.append("?>");
    }

    // A DTD can add attributes and entities: such documents go through the tree.
    static void onDoctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) { self(ctx).m_unusual = true; }
    static void onReference(void* ctx, const xmlChar*) { self(ctx).m_unusual = true; }

    const QByteArray& m_xml;
    QByteArray m_docElement;
    QByteArray m_infElement;
    const xmlChar* m_docName = nullptr;
    const xmlChar* m_infName = nullptr;
    QByteArray m_idAttribute;
    bool m_exclusive;
    SigningScan& m_out;
    // Set only while run() is parsing; offset() and named() depend on it.
    xmlParserCtxt* m_ctxt = nullptr;

    // Once set it stays set and makes run() answer false. Callbacks cannot return a failure, so
    // this is how they report one.
    bool m_unusual = false;
    int m_depth = 0;
    std::vector<NsBinding> m_scope;  // every declaration of the open elements
    // One entry per open element: the size of the list above before that element added to it. The
    // other mark lists work the same way.
    std::vector<size_t> m_scopeMarks;
    std::vector<XmlAttribute> m_xmlAttributes;  // xml:* attributes of the open elements
    std::vector<size_t> m_xmlMarks;
    std::vector<NsBinding> m_rendered;  // declarations written into the canonical form, per open element
    std::vector<size_t> m_renderedMarks;
    bool m_docFound = false;
    // The depth of the document element while it is open, negative before and after. `m_refDepth`
    // and `m_skipDepth` follow the same rule for their elements.
    int m_docDepth = -1;
    bool m_refFound = false;
    bool m_refDone = false;
    int m_refDepth = -1;
    int m_skipDepth = -1;
    qsizetype m_signatureStart = -1;
    CanonicalBuffer m_canonical;
    std::vector<std::pair<qsizetype, qsizetype>> m_openNames;  // where each open element's name was written
    std::vector<NsBinding> m_declarations;  // scratch of startTag, kept for its capacity
    std::vector<Attribute> m_attributes;
    std::vector<QByteArray> m_decoded;
};

} // namespace

bool scanForSigning(const QByteArray& xml, const QString& docElement, const QString& infElement,
                    const QString& idAttribute, bool exclusive, SigningScan& out)
{
    // The scanner appends to the lists in `out`, so entries of an earlier call must go first.
    out = SigningScan();
    // An element called Signature would be both the thing to find and the thing to leave out, so
    // such names are turned down before parsing.
    if (infElement.isEmpty() || docElement == QLatin1String("Signature") || infElement == QLatin1String("Signature"))
        return false;
    SigningScanner scanner(xml, docElement.toUtf8(), infElement.toUtf8(), idAttribute.toUtf8(), exclusive, out);
    if (scanner.run())
        return true;
    // A failed run may already have filled in an id, ranges or namespaces, and a caller must not
    // see half a result.
    out = SigningScan();
    return false;
}

namespace {

// Bytes that stand for themselves in canonical text: printable ASCII other than & < >, TAB and LF. Bytes from
// 0x80 are checked as UTF-8 apart.
constexpr auto kPlainText = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[size_t(c)] = true;
    // A bare '>' is not canonical in text and ends the pass. CR is false as well, since canonical
    // text holds it only as a reference.
    t['&'] = t['<'] = t['>'] = false;
    t['\t'] = t['\n'] = true;
    // DEL is a legal XML character and is written as itself.
    t[0x7F] = true;
    return t;
}();

// In canonical attribute values: printable ASCII other than & < " (TAB, LF and CR are written as references).
constexpr auto kPlainAttribute = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x7F; ++c)
        t[size_t(c)] = true;
    // '>' stays true, unlike in text: canonical form does not escape it in attribute values.
    t['&'] = t['<'] = t['"'] = false;
    t[0x7F] = true;
    return t;
}();

// ASCII letters and '_' only. Leaving ':' out turns down prefixed names, and the rest of the pass
// relies on that: the only namespace it has to follow is the default one.
constexpr auto kNameStart = [] {
    std::array<bool, 256> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[size_t(c)] = t[size_t(c - 'A' + 'a')] = true;
    t['_'] = true;
    return t;
}();

constexpr auto kNameChar = [] {
    std::array<bool, 256> t = kNameStart;
    for (int c = '0'; c <= '9'; ++c)
        t[size_t(c)] = true;
    t['-'] = t['.'] = true;
    return t;
}();

// Length of the UTF-8 sequence of one XML character at `p` (a lead byte from 0x80), 0 when it is not one.
int xmlCharUtf8(const unsigned char* p, const unsigned char* end)
{
    const auto cont = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        // The bound is tested before the byte is read, so a sequence cut off by the end of the
        // text gives 0.
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    const unsigned char c = *p;
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    // The narrower range for the second byte shuts out overlong forms: E0 80 80 is refused and E0
    // A0 80 (U+0800) accepted. F0 below is the same case for four bytes, and F4 stops at U+10FFFF.
    if (c == 0xE0)
        return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if (c == 0xED)
        return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;  // no surrogates
    if (c == 0xEF) {
        if (!cont(1) || !cont(2))
            return 0;
        return p[1] == 0xBF && (p[2] == 0xBE || p[2] == 0xBF) ? 0 : 3;  // U+FFFE and U+FFFF are no characters
    }
    if (c >= 0xE1 && c <= 0xEE)
        return cont(1) && cont(2) ? 3 : 0;
    if (c == 0xF0)
        return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (c == 0xF4)
        return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    // Reached by a stray continuation byte (80 to BF), by C0 and C1, which could only start
    // overlong forms, and by F5 and above.
    return 0;
}

bool startsWith(const unsigned char* p, const unsigned char* end, const char* s)
{
    const size_t n = strlen(s);
    return size_t(end - p) >= n && memcmp(p, s, n) == 0;
}

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The text pass below keeps to what the parser never limits: shallow nesting, short names, a document well under
// the parser's text limit.
constexpr int kMaxTextDepth = 200;
constexpr qsizetype kMaxTextName = 1000;
constexpr qsizetype kMaxTextDocument = 8 * 1000 * 1000;

// Accepts only text that canonical form would leave as it is, so the signed element can be copied
// instead of rewritten. Each construct that would be changed, or that this pass does not follow,
// makes a step answer false and ends the scan. The steps move `p` forward past what they accept.
class CanonicalTextScanner {
public:
    // The text is not copied: the pointers and views kept here point into `xml`, which must stay
    // alive and unchanged during the scan.
    CanonicalTextScanner(const QByteArray& xml, QByteArray docElement, QByteArray infElement, QByteArray idAttribute,
                         SigningScan& out)
        : m_begin(reinterpret_cast<const unsigned char*>(xml.constData())), m_end(m_begin + xml.size()),
          m_docElement(std::move(docElement)),
          m_infElement(std::move(infElement)), m_idAttribute(std::move(idAttribute)), m_out(out)
    {
    }

    bool run()
    {
        const unsigned char* p = m_begin;
        // Only these two exact declarations are taken, so the encoding is known to be UTF-8. Other
        // quotes, a standalone part or another instruction at the start end the scan.
        if (startsWith(p, m_end, "<?")) {
            bool known = false;
            for (const char* d : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>"}) {
                if (startsWith(p, m_end, d)) {
                    p += strlen(d);
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        }
        while (p < m_end && isBlank(*p))
            ++p;
        if (p == m_end || *p != '<')
            return false;
        m_open.reserve(64);
        m_namespaces.reserve(8);
        // Each turn handles one piece and the loop ends when the root closes. Comments and a
        // DOCTYPE go to cdata() and fail there; instructions fail in startTag(), since '?' starts
        // no name. The first turn always sees '<', so text cannot come before the root.
        do {
            if (*p == '<') {
                if (p + 1 < m_end && p[1] == '/') {
                    if (m_open.empty())
                        return false;
                    if (!endTag(p))
                        return false;
                } else if (p + 1 < m_end && p[1] == '!') {
                    if (m_open.empty() || !cdata(p))
                        return false;
                } else if (!startTag(p)) {
                    return false;
                }
            } else if (!text(p)) {
                return false;
            }
        } while (!m_open.empty() && p < m_end);
        // The text ended while elements were still open.
        if (!m_open.empty())
            return false;
        while (p < m_end && isBlank(*p))
            ++p;
        // After the root only blanks may follow, and the signed element, its id and the place for
        // the signature must have been found.
        if (p != m_end || m_refEnd < 0 || m_out.id.isEmpty() || m_out.insertAt < 0)
            return false;

        // The canonical form is the element's own text, with the default namespace in scope declared on it
        // when it does not declare it itself (inclusive and exclusive alike: nothing else is in scope).
        const char* text = reinterpret_cast<const char*>(m_begin);
        if (m_refDeclares || m_refNamespace.isEmpty()) {
            m_out.canonical = QByteArray(text + m_refStart, m_refEnd - m_refStart);
        } else {
            // The declaration goes right after the name, ahead of the attributes. For an element
            // "item" at offset 100 the name ends at 105: bytes 100 to 104 are copied, then the
            // declaration, then the rest from 105.
            QByteArray c;
            c.reserve(m_refEnd - m_refStart + m_refNamespace.size() + 10);
            c.append(text + m_refStart, m_refNameEnd - m_refStart);
            c.append(" xmlns=\"").append(m_refNamespace.data(), m_refNamespace.size()).append('"');
            c.append(text + m_refNameEnd, m_refEnd - m_refNameEnd);
            m_out.canonical = std::move(c);
        }
        return true;
    }

private:
    // The name is a pointer into the text, kept to be compared with the end tag.
    struct Open {
        const unsigned char* name;
        qsizetype size;
        bool declares;  // pushed a default namespace
    };

    qsizetype offset(const unsigned char* p) const { return p - m_begin; }

    bool name(const unsigned char*& p, QByteArrayView& out) const
    {
        const unsigned char* start = p;
        // On failure `p` may already have moved. That does no harm, since a false answer ends the
        // whole scan.
        if (p == m_end || !kNameStart[*p])
            return false;
        ++p;
        while (p < m_end && kNameChar[*p])
            ++p;
        if (p - start > kMaxTextName)
            return false;
        out = QByteArrayView(start, p - start);
        return true;
    }

    // A value as canonical form writes it; `hasReference` tells whether any reference stands in it.
    bool attributeValue(const unsigned char*& p, QByteArrayView& out, bool& hasReference) const
    {
        // Starts after the opening quote and leaves `p` after the closing one, while `out` covers
        // just the value.
        const unsigned char* start = p;
        hasReference = false;
        while (p < m_end) {
            const unsigned char c = *p;
            if (kPlainAttribute[c]) {
                ++p;
            } else if (c == '"') {
                out = QByteArrayView(start, p - start);
                ++p;
                return true;
            } else if (c == '&') {
                hasReference = true;
                bool known = false;
                // Only the forms canonical output uses for attributes. A reference to '>' or a
                // decimal one such as "&#9;" is legal XML but would be rewritten, so it is
                // refused.
                for (const char* r : {"&amp;", "&lt;", "&quot;", "&#x9;", "&#xA;", "&#xD;"}) {
                    if (startsWith(p, m_end, r)) {
                        p += strlen(r);
                        known = true;
                        break;
                    }
                }
                if (!known)
                    return false;
            } else if (c >= 0x80) {
                const int n = xmlCharUtf8(p, m_end);
                if (!n)
                    return false;
                p += n;
            } else {
                return false;
            }
        }
        return false;
    }

    bool startTag(const unsigned char*& p)
    {
        const unsigned char* tag = p++;
        QByteArrayView elementName;
        // A signature anywhere in the document ends this pass, which has no means of leaving one
        // out.
        if (!name(p, elementName) || elementName == "Signature")
            return false;
        const int depth = int(m_open.size()) + 1;
        if (depth > kMaxTextDepth)
            return false;
        // The first match only: `m_refStart` keeps its value after the element closes.
        const bool isRef = m_refStart < 0 && elementName == m_infElement;
        const unsigned char* nameEnd = p;
        bool declares = false;
        QByteArrayView previous;
        bool first = true;
        // Exactly one space stands before each attribute in canonical form. With a second space or
        // a line break, name() or the test for '>' fails.
        while (p < m_end && *p == ' ') {
            ++p;
            QByteArrayView attribute;
            if (!name(p, attribute) || !startsWith(p, m_end, "=\""))
                return false;
            p += 2;
            QByteArrayView value;
            bool hasReference = false;
            if (!attributeValue(p, value, hasReference))
                return false;
            if (attribute == "xmlns") {
                // The one declaration this pass takes: the default namespace, first (as canonical form puts it),
                // absolute, and never inside the signed element, where canonical form would drop or move it.
                if (!first || m_refDepth >= 0 || hasReference || !absoluteUri(value))
                    return false;
                m_namespaces.push_back(value);
                declares = true;
            } else {
                // Names here have no prefix, so byte order of the name is the whole canonical
                // order. "Id" before "item" passes, the reverse does not, and an equal name fails
                // too because the comparison is strict.
                if (!previous.isEmpty() && !(previous < attribute))  // canonical order, no repeats
                    return false;
                previous = attribute;
                if (isRef && attribute == m_idAttribute) {
                    // The id is passed on as plain bytes from the text, and a reference in it
                    // would first need decoding.
                    if (hasReference)
                        return false;
                    m_out.id = value.toByteArray();
                }
            }
            first = false;
        }
        if (p == m_end || *p != '>')
            return false;  // empty-element tags and blanks before '>' are not canonical
        ++p;
        // Taken after the attributes, so a default declared on this very tag is already the one in
        // scope.
        const QByteArrayView inScope = m_namespaces.empty() ? QByteArrayView() : m_namespaces.back();
        // `insertAt` is set once the document element has closed, so a later element of the same
        // name is not taken again.
        if (m_out.insertAt < 0 && m_docDepth < 0
            && (m_docElement.isEmpty() ? depth == 1 : elementName == m_docElement)) {
            m_docDepth = depth;
            if (!inScope.isEmpty())
                m_out.namespacesAtParent.push_back({QByteArray(), inScope.toByteArray()});
        }
        if (isRef) {
            m_refStart = offset(tag);
            m_refNameEnd = offset(nameEnd);
            m_refDepth = depth;
            // Tells run() whether the tag already shows its namespace or the inherited one has to
            // be added.
            m_refDeclares = declares;
            m_refNamespace = inScope;
        }
        m_open.push_back({tag + 1, elementName.size(), declares});
        return true;
    }

    bool endTag(const unsigned char*& p)
    {
        const unsigned char* tag = p;
        p += 2;
        const Open& open = m_open.back();
        // The length is tested first, so neither memcmp nor the test for '>' reads past the end. A
        // blank between the name and '>' is not canonical and is refused.
        if (size_t(m_end - p) < size_t(open.size) + 1 || memcmp(p, open.name, size_t(open.size)) != 0
            || p[open.size] != '>')
            return false;
        p += open.size + 1;
        const int depth = int(m_open.size());
        if (depth == m_refDepth) {
            // Past the '>', so the end tag is part of the copied range.
            m_refEnd = offset(p);
            m_refDepth = -1;
        }
        if (depth == m_docDepth) {
            // Offset of the '<' of the end tag, which puts the signature last inside the element.
            m_out.insertAt = offset(tag);
            m_docDepth = -1;
        }
        // `open` refers to the last entry of `m_open`, so it has to be read before that entry is
        // removed.
        if (open.declares)
            m_namespaces.pop_back();
        m_open.pop_back();
        return true;
    }

    // A CDATA section outside the signed element (an NFC-e's QR code); inside it, canonical form would rewrite it.
    bool cdata(const unsigned char*& p)
    {
        if (m_refDepth >= 0 || !startsWith(p, m_end, "<![CDATA["))
            return false;
        p += 9;
        while (p < m_end) {
            const unsigned char c = *p;
            if (c == ']' && startsWith(p, m_end, "]]>")) {
                p += 3;
                return true;
            }
            // These bytes are not copied, but they still have to be legal characters: no parser
            // has looked at this text.
            if (c >= 0x80) {
                const int n = xmlCharUtf8(p, m_end);
                if (!n)
                    return false;
                p += n;
            } else if (c >= 0x20 || c == '\t' || c == '\n') {
                ++p;
            } else {
                return false;
            }
        }
        return false;
    }

    // Character data as canonical form writes it: & < > escaped, CR as a reference, nothing else referenced.
    bool text(const unsigned char*& p) const
    {
        while (p < m_end) {
            const unsigned char c = *p;
            if (kPlainText[c]) {
                ++p;
            } else if (c == '<') {
                // '<' is left for run(), which decides what kind of tag it starts.
                return true;
            } else if (c == '&') {
                bool known = false;
                // The forms canonical text uses. A quote written as a reference is refused, since
                // canonical form would write it plainly.
                for (const char* r : {"&amp;", "&lt;", "&gt;", "&#xD;"}) {
                    if (startsWith(p, m_end, r)) {
                        p += strlen(r);
                        known = true;
                        break;
                    }
                }
                if (!known)
                    return false;
            } else if (c >= 0x80) {
                const int n = xmlCharUtf8(p, m_end);
                if (!n)
                    return false;
                p += n;
            } else {
                return false;
            }
        }
        // Reaching the end here is not yet a failure; run() refuses it because elements are still
        // open.
        return true;
    }

    const unsigned char* m_begin;
    const unsigned char* m_end;
    QByteArray m_docElement;
    QByteArray m_infElement;
    QByteArray m_idAttribute;
    SigningScan& m_out;

    std::vector<Open> m_open;
    std::vector<QByteArrayView> m_namespaces;  // default namespaces declared by the open elements
    int m_docDepth = -1;
    // Offsets of the signed element's '<', of the end of its name and of the end of its end tag,
    // each -1 until found.
    qsizetype m_refStart = -1;
    qsizetype m_refNameEnd = -1;
    qsizetype m_refEnd = -1;
    int m_refDepth = -1;
    bool m_refDeclares = false;
    // Points into the text and not into `m_namespaces`, so it stays valid after the declaring
    // element has closed.
    QByteArrayView m_refNamespace;
};

} // namespace

// Canonical form is not defined for relative namespace names, so only a name with a scheme counts:
// "urn:a" does, "a/b" and an empty one do not. A name that cannot be parsed gives null and
// therefore false.
bool absoluteUri(QByteArrayView v)
{
    // The view does not end in NUL, which xmlParseURI() needs, hence the copy.
    const QByteArray z = v.toByteArray();
    xmlURI* uri = xmlParseURI(z.constData());
    const bool absolute = uri && uri->scheme && *uri->scheme;
    xmlFreeURI(uri);
    return absolute;
}

// There is no choice between inclusive and exclusive form because the two agree for the texts
// accepted here. False means only that the text is outside this pass, not that it is bad XML.
bool scanCanonicalText(const QByteArray& xml, const QString& docElement, const QString& infElement,
                       const QString& idAttribute, SigningScan& out)
{
    out = SigningScan();
    if (infElement.isEmpty() || xml.isEmpty() || xml.size() > kMaxTextDocument)
        return false;
    CanonicalTextScanner scanner(xml, docElement.toUtf8(), infElement.toUtf8(), idAttribute.toUtf8(), out);
    if (scanner.run())
        return true;
    out = SigningScan();
    return false;
}

// A null `nsUri` matches the local name in whatever namespace. With one given, elements without a
// namespace do not match.
xmlNode* findElement(xmlNode* from, const QString& localName, const char* nsUri)
{
    const QByteArray name = localName.toUtf8();
    return firstElementWhere(from, [&](xmlNode* n) {
        return xmlStrEqual(n->name, xc(name.constData())) && (!nsUri || (n->ns && xmlStrEqual(n->ns->href, xc(nsUri))));
    });
}

// Compares the namespace name, not the prefix, so documents may use the prefix they like. A null
// node is answered with false.
bool isDsig(xmlNode* node, const char* localName)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, xc(localName)) && node->ns
        && xmlStrEqual(node->ns->href, xc(kDsigNs));
}

// Looks at direct children only and returns the first match. A null parent gives null, so calls
// can be chained.
xmlNode* dsigChild(xmlNode* parent, const char* localName)
{
    for (xmlNode* c = parent ? parent->children : nullptr; c; c = c->next)
        if (isDsig(c, localName))
            return c;
    return nullptr;
}

// A missing attribute gives a null string and an empty one a string that is empty but not null.
// xmlGetProp() returns a new string, which is why it goes into an owning pointer.
QString attribute(xmlNode* node, const QString& name)
{
    XmlCharPtr v(xmlGetProp(node, xc(name.toUtf8().constData())));
    return v ? QString::fromUtf8(reinterpret_cast<const char*>(v.get())) : QString();
}

// Joins the text of the node and its descendants, without tags and without trimming blanks.
QByteArray textContent(xmlNode* node)
{
    XmlCharPtr v(xmlNodeGetContent(node));
    return v ? QByteArray(reinterpret_cast<const char*>(v.get())) : QByteArray();
}

// Values other than SHA-256 and SHA-512 fall to RSA with SHA-1. digestMethodUri() has the same
// default, so the two stay in step; a new algorithm needs a case in both.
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
