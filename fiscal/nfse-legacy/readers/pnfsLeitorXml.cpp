/*
 * Parses an answer and lets the layout readers walk it and pick fields as text, numbers or dates.
 * Its state is the document, an array of levels with the root at 0, and a current group: rExtrai
 * searches under one level and stores what it finds in the next, and the field methods read from
 * the group. Dates come out as days since 30/12/1899, with the time as a fraction; an empty field
 * gives 0 and a malformed date raises ELeituraNFSe. Two free functions copy elements out into a
 * document's text of their own.
 */
#include "fiscal/nfse-legacy/readers/pnfsLeitorXml.h"

#include "platform/text/Digits.h"
#include "platform/text/Numbers.h"

#include <QDate>
#include <QTime>

#include <libxml/tree.h>

namespace kiv::fiscal::nfselegado {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// A tag written with a prefix must match the prefixed name; one without matches under any prefix,
// so Protocolo also finds ns2:Protocolo.
bool mesmoNome(const XmlNode& n, const QString& tag, Qt::CaseSensitivity cs)
{
    if (tag.contains(QLatin1Char(':')))
        return n.name().compare(tag, cs) == 0;
    return n.localName().compare(tag, cs) == 0;
}

// The k-th element (counted from 1) of that name in document order, the start element included.
XmlNode procura(const XmlNode& inicio, const QString& tag, Qt::CaseSensitivity cs, int& k)
{
    if (inicio.isNull())
        return {};
    // k is shared by the whole recursion and drops only on a match. A match that is not yet the
    // k-th is still searched inside, so nested elements of the same name count too.
    if (mesmoNome(inicio, tag, cs) && --k == 0)
        return inicio;
    for (const XmlNode& filho : inicio.childElements()) {
        XmlNode achado = procura(filho, tag, cs, k);
        if (!achado.isNull())
            return achado;
    }
    return {};
}

TDataHora diasDe(const QDate& d, const QTime& t)
{
    return double(QDate(1899, 12, 30).daysTo(d)) + double(t.msecsSinceStartOfDay()) / 86400000.0;
}

// The size check matters because mid gives a shorter piece when the text ends early: "2024-03-5"
// fails on its day instead of passing as 5.
int numero(const QString& valor, int de, int tamanho, const QString& tag)
{
    const QString parte = valor.mid(de, tamanho);
    bool ok = false;
    const int n = parte.toInt(&ok);
    if (!ok || parte.size() != tamanho)
        throw ELeituraNFSe(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag, valor));
    return n;
}

TDataHora montar(int a, int m, int d, int h, int mi, int s, const QString& valor, const QString& tag)
{
    const QDate data(a, m, d);
    const QTime hora(h, mi, s);
    // Catches numbers that form no real date, such as 30 February.
    if (!data.isValid() || !hora.isValid())
        throw ELeituraNFSe(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag, valor));
    return diasDe(data, hora);
}

} // namespace

QString DocumentoDoElemento(const XmlNode& elemento)
{
    if (elemento.isNull())
        return {};
    xmlDocPtr novo = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!novo)
        return {};
    xmlNodePtr copia = xmlDocCopyNode(elemento.raw(), novo, 1);
    QString texto;
    if (copia) {
        // Making the copy the root hands it to novo, so xmlFreeDoc releases both. The text has to
        // be taken before that; the source document is not changed.
        xmlDocSetRootElement(novo, copia);
        texto = QString::fromUtf8(XmlDocument::elementToXml(XmlNode(copia)));
    }
    xmlFreeDoc(novo);
    return texto;
}

QString DocumentoDosElementos(const XmlNode& pai, const QList<XmlNode>& filhos)
{
    if (pai.isNull())
        return {};
    xmlDocPtr novo = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!novo)
        return {};
    QString texto;
    // The element itself with its attributes and namespaces, then a copy of each child asked for.
    if (xmlNodePtr raiz = xmlDocCopyNode(pai.raw(), novo, 2)) {
        xmlDocSetRootElement(novo, raiz);
        for (const XmlNode& f : filhos)
            if (xmlNodePtr copia = xmlDocCopyNode(f.raw(), novo, 1))
                xmlAddChild(raiz, copia);
        texto = QString::fromUtf8(XmlDocument::elementToXml(XmlNode(raiz)));
    }
    xmlFreeDoc(novo);
    return texto;
}

void TLeitorXml::setArquivo(const QString& texto)
{
    m_arquivo = texto;
    // Levels and group are cleared along with the document they point into. Blank text ends with
    // no document and no error, malformed text with the parser's reason in m_erro.
    m_erro.clear();
    m_doc.reset();
    m_niveis.fill(XmlNode());
    m_grupo = XmlNode();
    if (texto.trimmed().isEmpty())
        return;
    try {
        m_doc = std::make_shared<XmlDocument>(XmlDocument::parse(texto));
        m_niveis[0] = m_doc->root();
        m_grupo = m_niveis[0];
    } catch (const platform::xml::XmlError& e) {
        m_erro = e.message();
    }
}

// Reads part of a document parsed elsewhere: raiz must belong to doc, which is kept alive here.
// texto is stored, not parsed. A null raiz drops the document, so that each rExtrai fails.
void TLeitorXml::setElemento(std::shared_ptr<XmlDocument> doc, XmlNode raiz, const QString& texto)
{
    m_arquivo = texto;
    m_erro.clear();
    m_doc = std::move(doc);
    m_niveis.fill(XmlNode());
    m_niveis[0] = raiz;
    m_grupo = raiz;
    if (raiz.isNull())
        m_doc.reset();
}

bool TLeitorXml::rExtrai(int nivel, const QString& tag, int ocorrencia)
{
    // Cleared first, so that after a failed search the fields read as empty and not from the
    // previous group.
    m_grupo = XmlNode();
    if (nivel < 1 || nivel > 10 || !m_doc)
        return false;
    int k = ocorrencia < 1 ? 1 : ocorrencia;
    XmlNode achado = procura(m_niveis[nivel - 1], tag, Qt::CaseSensitive, k);
    if (achado.isNull())
        return false;
    // Deeper levels keep their old elements, so after moving one level the levels below it have to
    // be extracted again.
    m_niveis[nivel] = achado;
    m_grupo = achado;
    return true;
}

void TLeitorXml::GrupoTodo() { m_grupo = m_niveis[0]; }

// Ignores case, unlike rExtrai, and includes the group element itself, so a group can be read by
// its own name.
XmlNode TLeitorXml::Campo(const QString& tag) const
{
    int k = 1;
    return procura(m_grupo, tag, Qt::CaseInsensitive, k);
}

QString TLeitorXml::rStr(const QString& tag) const
{
    const XmlNode n = Campo(tag);
    return n.isNull() ? QString() : n.text().trimmed();
}

int TLeitorXml::rInt(const QString& tag) const
{
    return platform::intOrZero(platform::digitsOf(rStr(tag)));
}

Moeda TLeitorXml::DecimalDe(const QString& valor)
{
    QString s = valor.trimmed();
    if (s.isEmpty())
        return {};
    // The last point or comma is the decimal one and the others are dropped: "1.234,56" becomes
    // 1234.56, and "1,234" becomes 1.234. Text that is no number gives an empty Moeda and raises
    // nothing.
    const qsizetype ultimo = std::max(s.lastIndexOf(QLatin1Char('.')), s.lastIndexOf(QLatin1Char(',')));
    QString limpo;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (i == ultimo)
                limpo += QLatin1Char('.');
        } else {
            limpo += c;
        }
    }
    try {
        return Moeda::parse(limpo, QLatin1Char('.'));
    } catch (const std::exception&) {
        return {};
    }
}

Moeda TLeitorXml::rDec(const QString& tag) const { return DecimalDe(rStr(tag)); }

double TLeitorXml::rDbl(const QString& tag) const { return rDec(tag).toDouble(); }

TDataHora TLeitorXml::DataDe(const QString& v, const QString& tag)
{
    if (v.isEmpty())
        return 0;
    return montar(numero(v, 0, 4, tag), numero(v, 5, 2, tag), numero(v, 8, 2, tag), 0, 0, 0, v, tag);
}

TDataHora TLeitorXml::DataHoraDe(const QString& v, const QString& tag)
{
    if (v.isEmpty())
        return 0;
    // Less than hours and minutes gives midnight, and seconds are optional. What follows them,
    // such as a fraction or a zone offset, is ignored.
    const auto hora = [&](int de, int& h, int& mi, int& s) {
        h = mi = s = 0;
        if (v.size() >= de + 5) {
            h = numero(v, de, 2, tag);
            mi = numero(v, de + 3, 2, tag);
            if (v.size() >= de + 8)
                s = numero(v, de + 6, 2, tag);
        }
    };
    int h = 0, mi = 0, s = 0;
    if (v.contains(QLatin1Char('/'))) {
        // The time may follow the year directly: it starts at 11 in "05/03/2024 10:20" and at 10
        // in "05/03/202410:20".
        const bool separado = v.size() > 10 && (v.at(10) == QLatin1Char('T') || v.at(10) == QLatin1Char(' '));
        hora(separado ? 11 : 10, h, mi, s);
        return montar(numero(v, 6, 4, tag), numero(v, 3, 2, tag), numero(v, 0, 2, tag), h, mi, s, v, tag);
    }
    hora(11, h, mi, s);
    return montar(numero(v, 0, 4, tag), numero(v, 5, 2, tag), numero(v, 8, 2, tag), h, mi, s, v, tag);
}

TDataHora TLeitorXml::DataHoraCompactaDe(const QString& v, const QString& tag)
{
    if (v.isEmpty())
        return 0;
    return montar(numero(v, 0, 4, tag), numero(v, 4, 2, tag), numero(v, 6, 2, tag), numero(v, 8, 2, tag),
                  numero(v, 10, 2, tag), numero(v, 12, 2, tag), v, tag);
}

TDataHora TLeitorXml::DataVctoDe(const QString& v, const QString& tag)
{
    if (v.isEmpty())
        return 0;
    return montar(numero(v, 6, 4, tag), numero(v, 3, 2, tag), numero(v, 0, 2, tag), 0, 0, 0, v, tag);
}

// Unlike the fixed forms above, an empty text raises here.
TDataHora TLeitorXml::DataHoraComFormato(const QString& v, const QString& formato, const QString& tag)
{
    const QDateTime d = QDateTime::fromString(v.trimmed(), formato);
    if (!d.isValid())
        throw ELeituraNFSe(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(tag, v));
    return diasDe(d.date(), d.time());
}

TDataHora TLeitorXml::rDat(const QString& tag) const { return DataDe(rStr(tag), tag); }
TDataHora TLeitorXml::rDatHor(const QString& tag) const { return DataHoraDe(rStr(tag), tag); }
TDataHora TLeitorXml::rDatVcto(const QString& tag) const { return DataVctoDe(rStr(tag), tag); }
TDataHora TLeitorXml::rDatHorCompacta(const QString& tag) const { return DataHoraCompactaDe(rStr(tag), tag); }

QString TLeitorXml::rEndereco(const QString& tag) const
{
    const XmlNode n = Campo(tag);
    if (n.isNull())
        return {};
    // An address group can hold a field of its own name, and that child wins. With other children
    // alone the result is empty, so that street, number and the rest are not run together.
    for (const XmlNode& filho : n.childElements())
        if (filho.localName().compare(tag, Qt::CaseInsensitive) == 0)
            return filho.text().trimmed();
    return n.childElements().isEmpty() ? n.text().trimmed() : QString();
}

// With an empty tag the attribute is read from the current group itself.
QString TLeitorXml::rAtributo(const QString& atributo, const QString& tag) const
{
    const XmlNode n = tag.isEmpty() ? m_grupo : Campo(tag);
    if (n.isNull())
        return {};
    return n.attribute(atributo).value_or(QString());
}

} // namespace kiv::fiscal::nfselegado
