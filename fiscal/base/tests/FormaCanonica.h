// What the round-trip tests of the documents share: a document's canonical form, one line per element, and
// the workstation's time zone set for the length of a case.
#pragma once

#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ctime>
#include <string>

namespace kiv::fiscal::testing {

// One line per element: its path by local names (with the namespace where it changes), its attributes
// sorted and its text trimmed; the signature left out. What a prefix, an indentation or an attribute
// order may not change, and a line per difference when they differ.
inline void LinhasCanonicas(const platform::xml::XmlNode& n, const QString& caminho, const QString& nsPai,
                            QStringList& out)
{
    if (n.localName() == u"Signature")
        return;
    QString aqui = caminho + QLatin1Char('/') + n.localName();
    if (n.namespaceUri() != nsPai)
        aqui += QLatin1Char('{') + n.namespaceUri() + QLatin1Char('}');
    for (const char* atributo : {"Id", "versao", "xmlns"})
        if (const auto v = n.attribute(QString::fromLatin1(atributo)))
            aqui += QLatin1Char('[') + QLatin1String(atributo) + QLatin1Char('=') + *v + QLatin1Char(']');
    const QList<platform::xml::XmlNode> filhos = n.childElements();
    out << (filhos.isEmpty() ? aqui + QLatin1Char('=') + n.text().trimmed() : aqui);
    for (const platform::xml::XmlNode& f : filhos)
        LinhasCanonicas(f, caminho + QLatin1Char('/') + n.localName(), n.namespaceUri(), out);
}

inline std::string FormaCanonica(const platform::xml::XmlNode& n)
{
    QStringList l;
    LinhasCanonicas(n, {}, {}, l);
    return l.join(QLatin1Char('\n')).toStdString();
}

inline std::string FormaCanonica(const QString& xml)
{
    const auto doc = platform::xml::XmlDocument::parse(xml);
    return FormaCanonica(doc.root());
}

// The workstation's zone ("UTC", "America/Manaus") for the length of a case.
class FusoDaEstacao {
public:
    explicit FusoDaEstacao(const char* tz) : m_antes(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        tzset();
    }
    ~FusoDaEstacao()
    {
        if (m_antes.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_antes);
        tzset();
    }
    FusoDaEstacao(const FusoDaEstacao&) = delete;
    FusoDaEstacao& operator=(const FusoDaEstacao&) = delete;

private:
    QByteArray m_antes;
};

} // namespace kiv::fiscal::testing
