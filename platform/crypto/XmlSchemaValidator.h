// Checks XML documents against an XML Schema file (the fiscal layouts' .xsd files), with libxml2.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace kiv::platform::crypto {

struct SchemaCheck {
    bool valid = false;
    QString message;  // libxml2's reasons, one per line, when not valid
};

class XmlSchemaValidator {
public:
    // Reads and compiles the schema once; throws CryptoError when the file is missing or not a valid schema.
    explicit XmlSchemaValidator(const QString& xsdPath);
    ~XmlSchemaValidator();
    XmlSchemaValidator(const XmlSchemaValidator&) = delete;
    XmlSchemaValidator& operator=(const XmlSchemaValidator&) = delete;

    [[nodiscard]] SchemaCheck validate(const QByteArray& xml) const;

private:
    struct Schema;
    std::unique_ptr<Schema> m_schema;
};

} // namespace kiv::platform::crypto
