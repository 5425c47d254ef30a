// Text routines of XML writing and reading, typed element content and the signature record.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace kiv::fiscal {

using platform::xml::XmlNode;

QString EscaparMaiorMenor(const QString& text);
QString DesescaparEntidadesXml(const QString& text);
QString EnvolverCDATA(const QString& text);
QString RemoverCDATA(const QString& text);
QString RemoverPrefixosNamespace(const QString& text, const QStringList& prefixos);
QString RemoverPrefixosNamespacePadrao(const QString& text);
QString RemoverEspacosEntreTags(const QString& text);
// Whether the text opens with an XML declaration naming UTF-8.
bool DeclaraUtf8(const QString& xml);
// The text without its XML declaration (as it is when it has none); the view form makes no copy.
QString SemDeclaracaoXml(const QString& xml);
QStringView SemDeclaracaoXmlVista(QStringView xml);
QString RemoverQuebrasLinhaXml(const QString& text);
QString NormalizarConteudoXml(const QString& text, bool removerAcentos, bool removerEspacos,
                              bool substituirQuebras, const QString& separador);
QString NormalizarTextoBooleano(const QString& text);

// Content converted by field kind: QString, int, qint64, Decimal, QDateTime or bool.
QVariant ObterConteudoNo(const XmlNode& node, TZUDaTipoCampo tipo);
// The same for an element's text already trimmed; none for a kind that has no reading.
std::optional<QVariant> ObterConteudoTexto(const QString& textoAparado, TZUDaTipoCampo tipo);
QString ObterConteudoAtributo(const XmlNode& node, const QString& atributo);
QString ObterCNPJCPFNo(const XmlNode& node);

class TSignature;
void LerAssinaturaNo(const XmlNode& node, TSignature& signature);

namespace xmldsig {
inline constexpr const char* kNamespace = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
inline constexpr const char* kExcC14N = "http://www.w3.org/2001/10/xml-exc-c14n#";
inline constexpr const char* kEnveloped = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
inline constexpr const char* kRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
inline constexpr const char* kRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
inline constexpr const char* kRsaSha512 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512";
inline constexpr const char* kSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
inline constexpr const char* kSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
inline constexpr const char* kSha512 = "http://www.w3.org/2001/04/xmlenc#sha512";
} // namespace xmldsig

} // namespace kiv::fiscal
