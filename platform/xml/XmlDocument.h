// DOM documents and elements over libxml2.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <stdexcept>

struct _xmlDoc;
struct _xmlNode;

namespace kiv::platform::xml {

class XmlError : public std::runtime_error {
public:
    explicit XmlError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    [[nodiscard]] const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A non-owning handle on an element of an XmlDocument; null when it names nothing.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : m_node(node) {}

    [[nodiscard]] bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }

    // Name as written, with its prefix ("ns2:infNFe").
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString localName() const;
    [[nodiscard]] QString namespaceUri() const;
    // Text of the element and its descendants (CDATA included), untrimmed.
    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    // Content as a CDATA section.
    void setCData(const QString& text);

    [[nodiscard]] std::optional<QString> attribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);

    // Appends an element that belongs to the same document and has no parent yet.
    void appendChild(XmlNode child);

    // First child element named `name`: a name without prefix is matched by the local name, in any
    // namespace (replies carry "ns2:" and such at will); one with a prefix ("ds:Signature") as written.
    [[nodiscard]] XmlNode child(const QString& name) const;
    // First child element of that local name in that namespace (an empty URI: in no namespace).
    [[nodiscard]] XmlNode child(const QString& localName, const QString& namespaceUri) const;
    // First child element whose local name equals `name`, in any namespace.
    [[nodiscard]] XmlNode childByLocalName(const QString& localName) const;
    // The same with the name as UTF-8 bytes (element names are ASCII), without building strings.
    [[nodiscard]] XmlNode childByLocalName(QByteArrayView localName) const;
    // Whether the local name (without prefix) is `localName`, given as UTF-8 bytes.
    [[nodiscard]] bool hasLocalName(QByteArrayView localName) const;
    [[nodiscard]] QList<XmlNode> childElements() const;
    // Child elements named `name`, matched as child(name) matches.
    [[nodiscard]] QList<XmlNode> childElements(const QString& name) const;
    [[nodiscard]] QList<XmlNode> childElements(const QString& localName, const QString& namespaceUri) const;
    [[nodiscard]] XmlNode parent() const;

    [[nodiscard]] _xmlNode* raw() const { return m_node; }
    friend bool operator==(const XmlNode& a, const XmlNode& b) { return a.m_node == b.m_node; }

private:
    _xmlNode* m_node = nullptr;
};

struct ParseOptions {
    // Outside documents larger than this are refused before parsing.
    qsizetype maxBytes = 32 * 1024 * 1024;
    // An element with more attributes is refused before parsing: no layout we read comes near, and
    // the parsers' duplicate checks take time in the square of the count.
    int maxAttributes = kMaxAttributes;
    static constexpr int kMaxAttributes = 256;
    // The tree takes some hundred bytes an element: a file of empty elements is refused before it
    // is built. Documents we read have tens of thousands at the most.
    qsizetype maxElements = 1'000'000;
};

// What a cheap pass over a text finds before any parser sees it: markup inside comments, CDATA
// and processing instructions is skipped; the pass stops at the first crowded element.
struct MarkupCounts {
    qsizetype elements = 0;   // start tags
    qsizetype crowdedAt = -1; // offset of the first start tag with more than maxAttributes, -1 if none
};
[[nodiscard]] MarkupCounts scanMarkup(QByteArrayView text, int maxAttributes);
[[nodiscard]] MarkupCounts scanMarkup(QStringView text, int maxAttributes);

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Parses UTF-8 (or declared-encoding) bytes. Safe for suppliers' files: a document type
    // declaration is refused, so no entity is expanded and nothing is loaded from a file or the
    // network, whatever other code set in libxml2's process-wide defaults.
    [[nodiscard]] static XmlDocument parse(const QByteArray& bytes, const ParseOptions& options = {});
    [[nodiscard]] static XmlDocument parse(const QString& text, const ParseOptions& options = {});

    // A new element of this document, not yet attached. A non-empty namespace URI is declared
    // on the element (with `prefix`, or as the default namespace).
    [[nodiscard]] XmlNode createElement(const QString& name, const QString& namespaceUri = QString(),
                                        const QString& prefix = QString());
    // The same without a namespace, the name given as UTF-8 bytes.
    [[nodiscard]] XmlNode createElement(QByteArrayView utf8Name);

    [[nodiscard]] XmlNode root() const;
    void setRoot(XmlNode element);

    // UTF-8 bytes of the root element: no XML declaration and no self-closed empty elements.
    // Same document, same bytes.
    [[nodiscard]] QByteArray toXml(bool indent = false) const;
    // The same for any element of the document.
    [[nodiscard]] static QByteArray elementToXml(XmlNode element, bool indent = false);

private:
    explicit XmlDocument(_xmlDoc* doc);
    void freeOrphans();

    _xmlDoc* m_doc = nullptr;
    QList<_xmlNode*> m_created;  // elements made here; those never attached are freed with us
};

} // namespace kiv::platform::xml
