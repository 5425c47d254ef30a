#include "fiscal/nfse/webservice/CorpoSoap.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace kiv::fiscal::nfse::soap {

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlError;

const xmlChar* x(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }

struct Doc {
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    Doc() = default;
    Doc(const Doc&) = delete;
    Doc& operator=(const Doc&) = delete;
    ~Doc() { xmlFreeDoc(doc); }
};

QString serializar(xmlNodePtr no)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY);
    const long rc = save ? xmlSaveTree(save, no) : -1;
    if (save)
        xmlSaveClose(save);
    const QByteArray out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (rc < 0)
        throw ZADOdUVuDuriduvor(QStringLiteral("Não foi possível gravar o XML"));
    return QString::fromUtf8(out);
}

QString semDeclaracaoInicial(const QString& s)
{
    const QString t = s.trimmed();
    if (!t.startsWith(QLatin1String("<?xml")))
        return s;
    const qsizetype f = t.indexOf(QLatin1String("?>"));
    return f < 0 ? s : t.mid(f + 2);
}

void anexarMarcacao(xmlNodePtr pai, const QString& texto)
{
    const QByteArray utf8 = semDeclaracaoInicial(texto).toUtf8();
    if (utf8.trimmed().isEmpty())
        return;
    xmlNodePtr lista = nullptr;
    const xmlParserErrors rc = xmlParseInNodeContext(pai, utf8.constData(), int(utf8.size()),
                                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING, &lista);
    if (rc != XML_ERR_OK) {
        if (lista)
            xmlFreeNodeList(lista);
        throw ZADOdUVuDuriduvor(QStringLiteral("A mensagem não é um XML bem formado."));
    }
    if (lista)
        xmlAddChildList(pai, lista);
}

void preencher(xmlDocPtr doc, xmlNodePtr no, const Elemento& e)
{
    for (const auto& [nome, valor] : e.atributos)
        xmlNewProp(no, x(nome.toUtf8()), x(valor.toUtf8()));
    if (!e.filhos.isEmpty()) {
        for (const Elemento& f : e.filhos) {
            xmlNodePtr filho = xmlNewDocNode(doc, nullptr, x(f.nome.toUtf8()), nullptr);
            xmlAddChild(no, filho);
            preencher(doc, filho, f);
        }
        return;
    }
    if (e.conteudo.isEmpty())
        return;
    const QByteArray c = e.conteudo.toUtf8();
    switch (e.forma) {
    case Forma::Texto: xmlNodeAddContentLen(no, x(c), int(c.size())); break;
    case Forma::CData: xmlAddChild(no, xmlNewCDataBlock(doc, x(c), int(c.size()))); break;
    case Forma::Marcacao: anexarMarcacao(no, e.conteudo); break;
    }
}

QString montarEm(const Elemento& e)
{
    Doc d;
    xmlNodePtr raiz = xmlNewDocNode(d.doc, nullptr, x(e.nome.toUtf8()), nullptr);
    if (!raiz)
        throw ZADOdUVuDuriduvor(QStringLiteral("Nome de elemento inválido: ") + e.nome);
    xmlDocSetRootElement(d.doc, raiz);
    preencher(d.doc, raiz, e);
    return serializar(raiz);
}

bool nomeLocal(xmlNodePtr n, const QStringList& nomes)
{
    return n->type == XML_ELEMENT_NODE && nomes.contains(QString::fromUtf8(reinterpret_cast<const char*>(n->name)));
}

xmlNodePtr procurar(xmlNodePtr n, const QStringList& nomes)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (nomeLocal(n, nomes))
            return n;
        if (xmlNodePtr f = procurar(n->children, nomes))
            return f;
    }
    return nullptr;
}

bool temFilhoElemento(xmlNodePtr n)
{
    for (xmlNodePtr f = n->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

void semNamespace(xmlNodePtr n)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        n->ns = nullptr;
        if (n->nsDef) {
            xmlFreeNsList(n->nsDef);
            n->nsDef = nullptr;
        }
        for (xmlAttrPtr a = n->properties; a; a = a->next)
            a->ns = nullptr;
        semNamespace(n->children);
    }
}

QString lerReferencias(QString s)
{
    static const QRegularExpression numerica(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QString r;
    qsizetype ultimo = 0;
    for (auto it = numerica.globalMatch(s); it.hasNext();) {
        const auto m = it.next();
        r += s.mid(ultimo, m.capturedStart() - ultimo);
        bool ok = false;
        const uint c = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        if (ok && c > 0 && c < 0x110000) {
            const char32_t u = c;
            r += QString::fromUcs4(&u, 1);
        }
        ultimo = m.capturedEnd();
    }
    r += s.mid(ultimo);
    // The named references of the pages' Portuguese text; "&amp;" last, so what it gives is not read again.
    static const std::pair<const char*, const char*> kNomes[] = {
        {"&nbsp;", " "},     {"&lt;", "<"},       {"&gt;", ">"},       {"&quot;", "\""},    {"&apos;", "'"},
        {"&aacute;", "á"},   {"&Aacute;", "Á"},   {"&agrave;", "à"},   {"&Agrave;", "À"},   {"&acirc;", "â"},
        {"&Acirc;", "Â"},    {"&atilde;", "ã"},   {"&Atilde;", "Ã"},   {"&eacute;", "é"},   {"&Eacute;", "É"},
        {"&ecirc;", "ê"},    {"&Ecirc;", "Ê"},    {"&iacute;", "í"},   {"&Iacute;", "Í"},   {"&oacute;", "ó"},
        {"&Oacute;", "Ó"},   {"&ocirc;", "ô"},    {"&Ocirc;", "Ô"},    {"&otilde;", "õ"},   {"&Otilde;", "Õ"},
        {"&uacute;", "ú"},   {"&Uacute;", "Ú"},   {"&uuml;", "ü"},     {"&Uuml;", "Ü"},     {"&ccedil;", "ç"},
        {"&Ccedil;", "Ç"},   {"&ordm;", "º"},     {"&ordf;", "ª"},     {"&amp;", "&"}};
    for (const auto& [e, c] : kNomes)
        r.replace(QLatin1String(e), QString::fromUtf8(c));
    return r;
}

} // namespace

Elemento Elemento::Com(const QString& nome, const QString& conteudo, Forma forma)
{
    Elemento e;
    e.nome = nome;
    e.conteudo = conteudo;
    e.forma = forma;
    return e;
}

Elemento Elemento::Grupo(const QString& nome, QList<Elemento> filhos, QList<std::pair<QString, QString>> atributos)
{
    Elemento e;
    e.nome = nome;
    e.filhos = std::move(filhos);
    e.atributos = std::move(atributos);
    return e;
}

QString Montar(const Elemento& e) { return montarEm(e); }

QString Montar(const QList<Elemento>& e)
{
    QString r;
    for (const Elemento& i : e)
        r += montarEm(i);
    return r;
}

QString AbrirDocumentoInterno(const QString& xml, const QStringList& elementos)
{
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(xml);
    } catch (const XmlError&) {
        return xml;
    }
    xmlNodePtr raiz = doc.root().raw();
    xmlNodePtr alvo = raiz && nomeLocal(raiz, elementos) ? raiz : (raiz ? procurar(raiz->children, elementos) : nullptr);
    if (!alvo || temFilhoElemento(alvo))
        return xml;
    const QString interno = platform::xml::XmlNode(alvo).text().trimmed();
    if (!interno.startsWith(QLatin1Char('<')))
        return xml;
    XmlDocument dentro;
    try {
        dentro = XmlDocument::parse(interno);
    } catch (const XmlError&) {
        // Not one document: the elements of the content, when it is a well-formed run of them.
        xmlNodePtr lista = nullptr;
        const QByteArray utf8 = semDeclaracaoInicial(interno).toUtf8();
        if (xmlParseInNodeContext(alvo, utf8.constData(), int(utf8.size()),
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING, &lista)
            != XML_ERR_OK) {
            if (lista)
                xmlFreeNodeList(lista);
            return xml;
        }
        xmlNodeSetContent(alvo, nullptr);
        if (lista)
            xmlAddChildList(alvo, lista);
        return serializar(raiz);
    }
    xmlNodeSetContent(alvo, nullptr);
    xmlNodePtr copia = xmlDocCopyNode(dentro.root().raw(), raiz->doc, 1);
    if (!copia)
        throw ZADOdUVuDuriduvor(QStringLiteral("Sem memória para ler o XML"));
    xmlAddChild(alvo, copia);
    return serializar(raiz);
}

bool EhPaginaHtml(const QString& texto)
{
    QStringView t = QStringView(texto).trimmed();
    if (t.startsWith(QChar(0xFEFF)))
        t = t.mid(1).trimmed();
    while (t.startsWith(u"<?") || t.startsWith(u"<!--")) {
        const qsizetype f = t.indexOf(t.startsWith(u"<?") ? u"?>" : u"-->");
        if (f < 0)
            return false;
        t = t.mid(f + (t.startsWith(u"<?") ? 2 : 3)).trimmed();
    }
    static const QRegularExpression html(QStringLiteral("^<(!doctype\\s+html|html)[\\s>]"),
                                         QRegularExpression::CaseInsensitiveOption);
    return html.match(t).hasMatch();
}

QString TextoHtml(const QString& pagina, const QString& elemento, const QString& classe)
{
    const QString abertura = classe.isEmpty()
                                 ? QStringLiteral("<%1(\\s[^>]*)?>").arg(QRegularExpression::escape(elemento))
                                 : QStringLiteral("<%1\\s[^>]*class\\s*=\\s*[\"']%2[\"'][^>]*>")
                                       .arg(QRegularExpression::escape(elemento), QRegularExpression::escape(classe));
    const QRegularExpression ini(abertura, QRegularExpression::CaseInsensitiveOption);
    const auto m = ini.match(pagina);
    if (!m.hasMatch())
        return {};
    const QRegularExpression fim(QStringLiteral("</%1\\s*>").arg(QRegularExpression::escape(elemento)),
                                 QRegularExpression::CaseInsensitiveOption);
    const auto f = fim.match(pagina, m.capturedEnd());
    QString dentro = pagina.mid(m.capturedEnd(), f.hasMatch() ? f.capturedStart() - m.capturedEnd() : -1);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    dentro.replace(tag, QStringLiteral(" "));
    return lerReferencias(dentro).simplified();
}

QString ListaMensagem(const QString& raiz, const QString& codigo, const QString& texto)
{
    using E = Elemento;
    return Montar(E::Grupo(
        raiz, {E::Grupo(QStringLiteral("ListaMensagemRetorno"),
                        {E::Grupo(QStringLiteral("MensagemRetorno"),
                                  {E::Com(QStringLiteral("Codigo"), codigo), E::Com(QStringLiteral("Mensagem"), texto),
                                   E::Com(QStringLiteral("Correcao"), {})})})}));
}

QString ConteudoSemNamespace(const QString& xml)
{
    const XmlDocument doc = XmlDocument::parse(xml);
    QString r;
    for (xmlNodePtr f = doc.root().raw()->children; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE)
            continue;
        Doc d;
        xmlNodePtr copia = xmlDocCopyNode(f, d.doc, 1);
        if (!copia)
            throw ZADOdUVuDuriduvor(QStringLiteral("Sem memória para ler o XML"));
        xmlDocSetRootElement(d.doc, copia);
        semNamespace(copia);
        r += serializar(copia);
    }
    return r;
}

} // namespace kiv::fiscal::nfse::soap
