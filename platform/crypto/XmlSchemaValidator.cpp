/*
 * Compiles one .xsd file into a libxml2 schema at construction and checks documents against it
 * afterwards. Each check parses the text through parseXml and runs it in a validation context of
 * its own, so the compiled schema is the only state kept between calls. Both stages hand libxml2
 * the same callback, which gathers its messages in a local list that becomes the exception text or
 * the result's message. A schema that cannot be loaded throws, while a document that does not
 * parse comes back as an invalid result.
 */
#include "XmlSchemaValidator.h"

#include "CryptoError.h"
#include "XmlDsig_p.h"

#include <QFile>
#include <QStringList>
#include <libxml/xmlschemas.h>

namespace kiv::platform::crypto {

using namespace detail;

namespace {

// The data pointer is the QStringList registered with the context, so that list must outlive every
// use of the context. Messages from libxml2 end in a line break, hence the trim; a line of 0 means
// the position is unknown.
void collectError(void* data, const xmlError* error)
{
    auto* lines = static_cast<QStringList*>(data);
    QString line = QStringLiteral("%1 - ").arg(error->code) + QString::fromUtf8(error->message).trimmed();
    if (error->line > 0)
        line += QStringLiteral(" (linha %1)").arg(error->line);
    lines->append(line);
}

QString suffix(const QStringList& errors)
{
    return errors.isEmpty() ? QString() : QStringLiteral(" --> ") + errors.join(QStringLiteral("\r\n"));
}

} // namespace

struct XmlSchemaValidator::Schema {
    xmlSchema* schema = nullptr;
    // Freeing a null schema does nothing, so a constructor that throws before the parse still
    // cleans up.
    ~Schema() { xmlSchemaFree(schema); }
};

XmlSchemaValidator::XmlSchemaValidator(const QString& xsdPath) : m_schema(std::make_unique<Schema>())
{
    if (xsdPath.isEmpty())
        throw CryptoError(QStringLiteral("Arquivo de Schema não especificado"));
    if (!QFile::exists(xsdPath))
        throw CryptoError(QStringLiteral("Arquivo \r\n") + xsdPath + QStringLiteral("\r\nNão encontrado"));
    QStringList errors;
    xmlSchemaParserCtxt* parser = xmlSchemaNewParserCtxt(QFile::encodeName(xsdPath).constData());
    if (!parser)
        throw CryptoError(QStringLiteral("Error: não foi possivel criar um contexto de validação para o Schema"));
    xmlSchemaSetParserStructuredErrors(parser, reinterpret_cast<xmlStructuredErrorFunc>(collectError), &errors);
    m_schema->schema = xmlSchemaParse(parser);
    // Freed before the result is tested, so the throw below cannot leak it.
    xmlSchemaFreeParserCtxt(parser);
    if (!m_schema->schema)
        throw CryptoError(QStringLiteral("Erro: Schema inválido") + suffix(errors));
}

XmlSchemaValidator::~XmlSchemaValidator() = default;

SchemaCheck XmlSchemaValidator::validate(const QByteArray& xml) const
{
    SchemaCheck result;
    XmlDocPtr doc;
    try {
        doc = parseXml(xml);
    } catch (const CryptoError& e) {
        result.message = e.message();
        return result;
    }
    QStringList errors;
    xmlSchemaValidCtxt* ctx = xmlSchemaNewValidCtxt(m_schema->schema);
    if (!ctx) {
        result.message = QStringLiteral("Erro: Não foi possivel criar um contexto para o Schema");
        return result;
    }
    xmlSchemaSetValidStructuredErrors(ctx, reinterpret_cast<xmlStructuredErrorFunc>(collectError), &errors);
    const int rc = xmlSchemaValidateDoc(ctx, doc.get());
    xmlSchemaFreeValidCtxt(ctx);
    // Zero means valid, a positive code a schema violation and a negative one an internal failure.
    // The last may leave no message behind, hence the fallback text.
    result.valid = rc == 0;
    if (!result.valid)
        result.message = errors.isEmpty() ? QStringLiteral("Erro indefinido, ao validar o Documento com o Schema")
                                          : errors.join(QStringLiteral("\r\n"));
    return result;
}

} // namespace kiv::platform::crypto
