// Schema checks of documents before they are signed and sent.
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/XmlSchemaValidator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kiv::platform::crypto::CryptoError;
using kiv::platform::crypto::XmlSchemaValidator;

namespace {

// A cut-down schema with the two rules the rows break: vNF allows no decimals or exactly two, and
// Id must be NFe followed by 44 digits.
const QByteArray kXsd = R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="http://www.portalfiscal.inf.br/nfe"
           targetNamespace="http://www.portalfiscal.inf.br/nfe" elementFormDefault="qualified">
  <xs:element name="NFe">
    <xs:complexType><xs:sequence>
      <xs:element name="infNFe">
        <xs:complexType><xs:sequence>
          <xs:element name="vNF"><xs:simpleType><xs:restriction base="xs:string">
            <xs:pattern value="0|0\.[0-9]{2}|[1-9]{1}[0-9]{0,12}(\.[0-9]{2})?"/></xs:restriction></xs:simpleType></xs:element>
        </xs:sequence>
        <xs:attribute name="Id" use="required"><xs:simpleType><xs:restriction base="xs:ID">
          <xs:pattern value="NFe[0-9]{44}"/></xs:restriction></xs:simpleType></xs:attribute>
        </xs:complexType>
      </xs:element>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)";

// Pastes both values in as they are, without escaping, so callers must pass text that is valid
// XML.
QByteArray nfe(const QByteArray& id, const QByteArray& vNF)
{
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"" + id + "\"><vNF>" + vNF
        + "</vNF></infNFe></NFe>";
}

} // namespace

TEST(XmlSchemaValidator, AcceptsTheValidAndNamesWhatIsWrong)
{
    QTemporaryDir dir;
    const QString xsd = dir.filePath(QStringLiteral("nfe_v4.00.xsd"));
    QFile f(xsd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kXsd);
    // Closing flushes the buffered schema to disk before the validator reads it by path.
    f.close();
    const XmlSchemaValidator v(xsd);
    const QByteArray id = "NFe35190611222333000181550010000000011000000010";
    EXPECT_TRUE(v.validate(nfe(id, "10.00")).valid);
    struct Row {
        const char* name;
        QByteArray xml;
        const char* mentions;
    };
    // Each text must appear in the error message: 10.001 matches no branch of the amount pattern,
    // NFe3519 has 4 digits instead of 44, and input that does not parse is reported under the name
    // of the libxml2 call.
    const Row rows[] = {
        {"amount with three decimals", nfe(id, "10.001"), "vNF"},
        {"Id too short", nfe("NFe3519", "10.00"), "Id"},
        {"not XML", "<NFe", "xmlParseDoc"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto check = v.validate(row.xml);
        EXPECT_FALSE(check.valid);
        EXPECT_TRUE(check.message.contains(QLatin1String(row.mentions))) << check.message.toStdString();
    }
    EXPECT_THROW(XmlSchemaValidator(dir.filePath(QStringLiteral("none.xsd"))), CryptoError);
    // Braces are needed: with parentheses the line would declare a function named QString. An
    // empty path throws like a missing file, so neither leaves a validator without a schema.
    EXPECT_THROW(XmlSchemaValidator{QString()}, CryptoError);
}
