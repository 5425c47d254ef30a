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
    EXPECT_TRUE(root.child(QStringLiteral("b")).isNull());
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
        if (c.text)
            EXPECT_EQ(n.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(r.childByLocalName(QString::fromLatin1(c.name)), n);
    }
    EXPECT_EQ(r.child(QStringLiteral("p:vBC")).text(), QStringLiteral("1"));
    EXPECT_TRUE(r.child(QStringLiteral("vBC")).isNull());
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
