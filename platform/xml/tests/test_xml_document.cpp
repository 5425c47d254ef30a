#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

using kiv::platform::xml::ParseOptions;
using kiv::platform::xml::XmlDocument;
using kiv::platform::xml::XmlError;

TEST(XmlDocument, WritesEmptyElementsWithEndTagAndNoDeclaration)
{
    XmlDocument doc;
    auto root = doc.createElement(QStringLiteral("NFe"), QStringLiteral("http://www.portalfiscal.inf.br/nfe"));
    auto inf = doc.createElement(QStringLiteral("infNFe"));
    inf.setAttribute(QStringLiteral("Id"), QStringLiteral("NFe123"));
    auto empty = doc.createElement(QStringLiteral("xCpl"));
    auto text = doc.createElement(QStringLiteral("xNome"));
    text.setText(QStringLiteral("Pão & Cia <Ltda> \"x\""));
    inf.appendChild(empty);
    inf.appendChild(text);
    root.appendChild(inf);
    doc.setRoot(root);
    EXPECT_EQ(doc.toXml(),
              QByteArray("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe123\"><xCpl></xCpl>"
                         "<xNome>P\xC3\xA3o &amp; Cia &lt;Ltda&gt; \"x\"</xNome></infNFe></NFe>"));
    EXPECT_EQ(doc.toXml(), doc.toXml());
}

TEST(XmlDocument, ReadsNamesTextAndAttributes)
{
    const auto doc = XmlDocument::parse(QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns2:a xmlns:ns2=\"urn:x\" v=\"1\"><ns2:b> t\xC3\xA9 </ns2:b>"
        "<c><![CDATA[<x>]]></c></ns2:a>"));
    auto root = doc.root();
    EXPECT_EQ(root.name(), QStringLiteral("ns2:a"));
    EXPECT_EQ(root.localName(), QStringLiteral("a"));
    EXPECT_EQ(root.namespaceUri(), QStringLiteral("urn:x"));
    EXPECT_EQ(root.attribute(QStringLiteral("v")).value_or(QString()), QStringLiteral("1"));
    EXPECT_FALSE(root.attribute(QStringLiteral("w")).has_value());
    EXPECT_EQ(root.child(QStringLiteral("b")).text(), QStringLiteral(" té "));
    EXPECT_EQ(root.child(QStringLiteral("ns2:b")).text(), QStringLiteral(" té "));
    EXPECT_EQ(root.childByLocalName(QStringLiteral("b")).text(), QStringLiteral(" té "));
    EXPECT_EQ(root.child(QStringLiteral("c")).text(), QStringLiteral("<x>"));
}

// Look-ups by name match the whole local name, with the prefix in the namespace or in the name
// itself (elements we create), never a name that only begins or ends alike.
TEST(XmlDocument, FindsChildrenByLocalNameOnly)
{
    const auto doc = XmlDocument::parse(QByteArray(
        "<r xmlns:p=\"urn:p\"><vBCST>2</vBCST><p:vBC>1</p:vBC><vB>3</vB><q:x xmlns:q=\"urn:q\">4</q:x>"
        "<misto>a<b>x</b><![CDATA[c]]></misto></r>"));
    const auto r = doc.root();
    struct Case { const char* name; const char* text; };
    const Case cases[] = {{"vBC", "1"}, {"vB", "3"}, {"vBCST", "2"}, {"x", "4"}, {"vBCS", nullptr},
                          {"BC", nullptr}, {"p:vBC", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto n = r.childByLocalName(QByteArrayView(c.name));
        EXPECT_EQ(n.isNull(), c.text == nullptr);
        if (c.text) {
            EXPECT_EQ(n.text(), QString::fromLatin1(c.text));
        }
        EXPECT_EQ(r.childByLocalName(QString::fromLatin1(c.name)), n);
    }
    // the name as written with its prefix, and the local name whatever the prefix
    EXPECT_EQ(r.child(QStringLiteral("p:vBC")).text(), QStringLiteral("1"));
    EXPECT_EQ(r.child(QStringLiteral("vBC")).text(), QStringLiteral("1"));
    EXPECT_TRUE(r.child(QStringLiteral("q:vBC")).isNull());
    EXPECT_EQ(r.childByLocalName(QByteArrayView("misto")).text(), QStringLiteral("axc"));

    XmlDocument made;
    auto root = made.createElement(QStringLiteral("raiz"));
    auto ide = made.createElement(QStringLiteral("ns0:ide"));
    root.appendChild(ide);
    made.setRoot(root);
    EXPECT_EQ(root.childByLocalName(QByteArrayView("ide")), ide);
    EXPECT_TRUE(ide.hasLocalName(QByteArrayView("ide")));
    EXPECT_FALSE(ide.hasLocalName(QByteArrayView("ns0")));
    EXPECT_TRUE(root.childByLocalName(QByteArrayView("ns0:ide")).isNull());
}

// Replies carry a prefix of their own choosing, or none: the named look-ups match the local name,
// and the namespace form matches the URI, never the prefix.
TEST(XmlDocument, NamedLookUpsMatchLocalNameAndNamespace)
{
    const auto doc = XmlDocument::parse(QByteArray(
        "<ns2:Resposta xmlns:ns2=\"urn:a\" xmlns:x=\"urn:b\"><ns2:CompNfse>1</ns2:CompNfse>"
        "<CompNfse>2</CompNfse><x:CompNfse>3</x:CompNfse><CompNfseX>4</CompNfseX>"
        "<Mensagem xmlns=\"urn:a\">5</Mensagem></ns2:Resposta>"));
    const auto r = doc.root();
    const auto textos = [](const QList<kiv::platform::xml::XmlNode>& l) {
        QStringList t;
        for (const auto& n : l)
            t << n.text();
        return t.join(QLatin1Char(','));
    };
    struct Case { const char* nome; const char* uri; const char* esperado; };
    const Case cases[] = {
        {"CompNfse", nullptr, "1,2,3"}, {"ns2:CompNfse", nullptr, "1"}, {"x:CompNfse", nullptr, "3"},
        {"CompNfse", "urn:a", "1"},     {"CompNfse", "urn:b", "3"},     {"CompNfse", "", "2"},
        {"Mensagem", "urn:a", "5"},     {"Mensagem", "", ""},           {"Comp", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nome) + " " + (c.uri ? c.uri : "-"));
        const QString nome = QString::fromLatin1(c.nome);
        const auto lista = c.uri ? r.childElements(nome, QString::fromLatin1(c.uri)) : r.childElements(nome);
        EXPECT_EQ(textos(lista), QString::fromLatin1(c.esperado));
        const auto primeiro = c.uri ? r.child(nome, QString::fromLatin1(c.uri)) : r.child(nome);
        EXPECT_EQ(primeiro.isNull() ? QString() : primeiro.text(), QString::fromLatin1(c.esperado).section(QLatin1Char(','), 0, 0));
    }
}

// A supplier's file must never pull in local files or expand entities, even when other code
// has switched libxml2's process-wide defaults to do so.
TEST(XmlDocument, RefusesDoctypeAndExpandsNoEntity)
{
    const int oldSubst = xmlSubstituteEntitiesDefault(1);
    const int oldLoad = xmlLoadExtDtdDefaultValue;
    xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;

    const QByteArray xxe("<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                         "<NFe><xNome>&x;</xNome></NFe>");
    const QByteArray bomb("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                          "<a>&b;</a>");
    EXPECT_THROW((void)XmlDocument::parse(xxe), XmlError);
    EXPECT_THROW((void)XmlDocument::parse(bomb), XmlError);
    // An entity reference without a declaration is an error, not a file read.
    EXPECT_THROW((void)XmlDocument::parse(QByteArray("<a>&x;</a>")), XmlError);

    xmlSubstituteEntitiesDefault(oldSubst);
    xmlLoadExtDtdDefaultValue = oldLoad;
}

TEST(XmlDocument, RefusesOversizedAndBrokenInput)
{
    ParseOptions small;
    small.maxBytes = 10;
    EXPECT_THROW((void)XmlDocument::parse(QByteArray("<a>0123456789</a>"), small), XmlError);
    EXPECT_THROW((void)XmlDocument::parse(QByteArray("<a><b></a>")), XmlError);
    EXPECT_THROW((void)XmlDocument::parse(QByteArray()), XmlError);
}

// Signed bytes depend on it: a tree built here and one read from a file, with or without a
// declaration, write the same attribute as the same raw UTF-8.
TEST(XmlDocument, NonAsciiAttributeWritesTheSameWhateverTheSource)
{
    const QByteArray expected("<a v=\"A\xC3\x87\xC3\x9A CAF\xC3\x89\">\xC3\xA9</a>");
    XmlDocument built;
    auto a = built.createElement(QStringLiteral("a"));
    a.setAttribute(QStringLiteral("v"), QStringLiteral("AÇÚ CAFÉ"));
    a.setText(QStringLiteral("é"));
    built.setRoot(a);
    EXPECT_EQ(built.toXml(), expected);
    EXPECT_EQ(XmlDocument::elementToXml(built.root()), expected);

    const QByteArray sources[] = {
        expected,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + expected,
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a v=\"A\xC7\xDA CAF\xC9\">\xE9</a>",
        "<a v=\"A&#xC7;&#218; CAF&#xC9;\">&#233;</a>",
    };
    for (const QByteArray& source : sources) {
        SCOPED_TRACE(source.toStdString());
        EXPECT_EQ(XmlDocument::parse(source).toXml(), expected);
    }
    EXPECT_EQ(XmlDocument::parse(QString::fromUtf8(expected)).toXml(), expected);
}

// The parsers check an element's attributes for duplicates in time that grows with the square of
// their number; the pre-scan refuses such an element before they see it.
TEST(XmlDocument, RefusesAnElementWithTooManyAttributes)
{
    const auto tag = [](int attributes) -> QByteArray {
        QByteArray xml("<e");
        for (int i = 0; i < attributes; ++i)
            xml += " a" + QByteArray::number(i) + "=\"x=y\"";
        return xml + "/>";
    };
    const auto element = [&](int attributes) -> QByteArray { return "<!-- a=1 b=2 --><r>" + tag(attributes) + "<![CDATA[ c=3 ]]></r>"; };
    EXPECT_NO_THROW((void)XmlDocument::parse(element(ParseOptions::kMaxAttributes)));
    try {
        (void)XmlDocument::parse(element(200000));
        ADD_FAILURE() << "read an element of 200000 attributes";
    } catch (const XmlError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("atributos"))) << e.message().toStdString();
    }
    EXPECT_THROW((void)XmlDocument::parse(QString::fromUtf8(element(ParseOptions::kMaxAttributes + 1))), XmlError);

    using kiv::platform::xml::scanMarkup;
    const QByteArray inComment("<r><!--" + tag(1000) + "--><?pi " + tag(1000) + "?><![CDATA[" + tag(1000) + "]]></r>");
    EXPECT_EQ(scanMarkup(inComment, 10).crowdedAt, -1);
    EXPECT_EQ(scanMarkup(inComment, 10).elements, 1);
    EXPECT_EQ(scanMarkup(QByteArrayView("<r><e a='1' b=\"2\"/></r>"), 1).crowdedAt, 3);

    // A tree of empty elements costs far more than the file: refused before it is built.
    ParseOptions few;
    few.maxElements = 3;
    EXPECT_NO_THROW((void)XmlDocument::parse(QByteArray("<r><a/><b></b></r>"), few));
    EXPECT_THROW((void)XmlDocument::parse(QByteArray("<r><a/><b/><c/></r>"), few), XmlError);
}

TEST(XmlDocument, TextOverloadIgnoresDeclaredEightBitEncoding)
{
    const auto doc = XmlDocument::parse(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ação</a>"));
    EXPECT_EQ(doc.root().text(), QStringLiteral("ação"));
}

TEST(XmlDocument, UnattachedElementsAreFreedWithTheDocument)
{
    // Run under ASan/valgrind to see a leak or double free; here it must simply not crash.
    XmlDocument doc;
    auto orphan = doc.createElement(QStringLiteral("a"));
    orphan.appendChild(doc.createElement(QStringLiteral("b")));
    auto root = doc.createElement(QStringLiteral("r"));
    doc.setRoot(root);
    doc.setRoot(doc.createElement(QStringLiteral("r2")));
    EXPECT_EQ(doc.toXml(), QByteArray("<r2></r2>"));
}
