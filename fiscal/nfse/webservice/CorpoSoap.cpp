/*
 * Writes SOAP bodies from trees of Elemento and reworks XML and HTML texts exchanged with the
 * services. Montar composes text directly, parsing markup pieces only to check them. The functions
 * that change namespaces or names parse their input into a new document, edit the libxml2 nodes in
 * place and write the result through serializar, so the caller's string is untouched and comments
 * outside the root are lost. They let the XmlError of a bad input through, whereas
 * AbrirDocumentoInterno answers it with the text it was given. Calls share only constant tables
 * and expressions, so they need no order among themselves.
 */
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

// The pointer is into the byte array, so it holds only while that array lives and is unchanged. A
// temporary lasts to the end of the full expression, enough for the libxml2 calls here, which copy
// what they keep.
const xmlChar* x(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }

// Owns a libxml2 document and frees it, with the tree linked into it, on leaving scope, also when
// an exception passes. Copying is off because two owners would free the same tree twice.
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
    // Without a declaration the result can be placed inside another document. XML_SAVE_NO_EMPTY
    // writes an empty element as <a></a> instead of <a/>.
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_NO_EMPTY);
    const long rc = save ? xmlSaveTree(save, no) : -1;
    // Closing flushes what the save context still holds, so it must come before the buffer is
    // read.
    if (save)
        xmlSaveClose(save);
    const QByteArray out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    // Thrown only after the context and the buffer are released, so a failure leaks neither.
    if (rc < 0)
        throw ZADOdUVuDuriduvor(QStringLiteral("Não foi possível gravar o XML"));
    return QString::fromUtf8(out);
}

// Drops a leading XML declaration. A text without one, or with one that is not closed, comes back
// as given, outer blanks included.
QString semDeclaracaoInicial(const QString& s)
{
    const QString t = s.trimmed();
    if (!t.startsWith(QLatin1String("<?xml")))
        return s;
    const qsizetype f = t.indexOf(QLatin1String("?>"));
    return f < 0 ? s : t.mid(f + 2);
}

// ---- the writer of the bodies: each name checked, each value escaped, each piece of markup parsed ----

QString escaparTexto(const QString& s, bool atributo)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        // With ">" escaped, the sequence "]]>", which XML forbids in plain text, cannot appear.
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += atributo ? QStringLiteral("&quot;") : QStringLiteral("\""); break;
        // A parser turns a literal carriage return into a line feed; as a reference it arrives
        // unchanged. In attributes the same goes for line feed and tab, which would be read as
        // blanks.
        case '\r': r += QStringLiteral("&#13;"); break;
        case '\n': r += atributo ? QStringLiteral("&#10;") : QStringLiteral("\n"); break;
        case '\t': r += atributo ? QStringLiteral("&#9;") : QStringLiteral("\t"); break;
        default:
            // XML 1.0 does not admit these characters even as references, so the value is refused
            // here and not by the receiver.
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                throw ZADOdUVuDuriduvor(QStringLiteral("Caractere inválido num valor da mensagem (código %1).").arg(c.unicode()));
            r.append(c);
        }
    }
    return r;
}

// Accepts a name with or without a prefix, such as "soap:Body", and refuses "a b" or "1a". The 0
// means that blanks around the name are not tolerated, since the name is written as it stands.
void checarNome(const QString& nome)
{
    const QByteArray n = nome.toUtf8();
    if (n.isEmpty() || xmlValidateQName(x(n), 0) != 0)
        throw ZADOdUVuDuriduvor(QStringLiteral("Nome de elemento inválido: ") + nome);
}

// A CDATA section ends at the first "]]>", so the text is split there: "a]]>b" becomes one section
// holding "a]]" and a second holding ">b", which a parser joins again.
QString cdata(const QString& s)
{
    QString t = s;
    t.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
    return QStringLiteral("<![CDATA[") + t + QStringLiteral("]]>");
}

// A piece of markup, checked to be well-formed content where the declarations in scope hold.
QString marcacao(const QString& texto, const QStringList& declaracoes)
{
    // The declaration goes first, as it is not allowed inside an element.
    const QString m = semDeclaracaoInicial(texto);
    if (m.trimmed().isEmpty())
        return {};
    // The piece is parsed inside a throwaway <m> that carries the outer declarations, so a prefix
    // declared on an ancestor resolves. The parsed tree is dropped and the text itself is
    // returned, so its quoting and spacing reach the message unchanged.
    try {
        (void)XmlDocument::parse(QStringLiteral("<m") + declaracoes.join(QString()) + QLatin1Char('>') + m
                                 + QStringLiteral("</m>"));
    } catch (const XmlError& e) {
        throw ZADOdUVuDuriduvor(QStringLiteral("A mensagem não é um XML bem formado: ") + e.message());
    }
    return m;
}

// Writes one element and, by recursion, its children. `declaracoes` is passed by value: what an
// element declares reaches its descendants but not its siblings.
void escrever(const Elemento& e, QStringList declaracoes, QString& saida)
{
    if (e.nome.isEmpty()) {
        // A piece without a name is content of its parent.
        saida += e.forma == Forma::Marcacao ? marcacao(e.conteudo, declaracoes)
                 : e.forma == Forma::CData  ? cdata(e.conteudo)
                                            : escaparTexto(e.conteudo, false);
        // Attributes and children of a nameless piece are not written.
        return;
    }
    checarNome(e.nome);
    saida += QLatin1Char('<') + e.nome;
    for (const auto& [nome, valor] : e.atributos) {
        checarNome(nome);
        const QString a = QLatin1Char(' ') + nome + QStringLiteral("=\"") + escaparTexto(valor, true) + QLatin1Char('"');
        if (nome == u"xmlns" || nome.startsWith(u"xmlns:")) {
            // An inner declaration of the same prefix takes the outer one's place.
            const QString antes = QLatin1Char(' ') + nome + QStringLiteral("=\"");
            // With xmlns="a" outside and xmlns="b" inside, keeping both would give <m> a repeated
            // attribute and the check in marcacao would fail. The compared text ends in the
            // opening quote, so "xmlns:a" does not remove "xmlns:ab".
            declaracoes.removeIf([&](const QString& d) { return d.startsWith(antes); });
            declaracoes << a;
        }
        saida += a;
    }
    saida += QLatin1Char('>');
    // Children win over content: when an element has both, `conteudo` is not written.
    if (!e.filhos.isEmpty()) {
        for (const Elemento& f : e.filhos)
            escrever(f, declaracoes, saida);
    } else if (!e.conteudo.isEmpty()) {
        saida += e.forma == Forma::Marcacao ? marcacao(e.conteudo, declaracoes)
                 : e.forma == Forma::CData  ? cdata(e.conteudo)
                                            : escaparTexto(e.conteudo, false);
    }
    saida += QStringLiteral("</") + e.nome + QLatin1Char('>');
}

QString montarEm(const Elemento& e)
{
    QString r;
    escrever(e, {}, r);
    return r;
}

// libxml2 keeps the prefix apart from the name, so "Body" matches soap:Body under whatever prefix.
// Letter case counts.
bool nomeLocal(xmlNodePtr n, const QStringList& nomes)
{
    return n->type == XML_ELEMENT_NODE && nomes.contains(QString::fromUtf8(reinterpret_cast<const char*>(n->name)));
}

// Goes through `n`, its following siblings and their descendants in document order, each element
// before its children, and gives the first match or null.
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
        // The pointer is cleared before the declarations are freed. Descendants may still point at
        // a freed declaration until the recursion reaches them, so their old pointer must be
        // overwritten without being read.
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

// Decodes numeric references in one pass, then the named ones in the table. "&#233;" and "&#xE9;"
// both give "é".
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
        // Zero, values past U+10FFFF and numbers that do not convert, such as "&#1F;" in decimal,
        // are left out with nothing in their place.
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
    // Letter case counts in the replacement, as "&aacute;" and "&Aacute;" are different letters. A
    // name outside the table stays as written.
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

// The pieces are joined without a common root, and each starts with no declarations in scope: a
// prefix declared in one is unknown to the next.
QString Montar(const QList<Elemento>& e)
{
    QString r;
    for (const Elemento& i : e)
        r += montarEm(i);
    return r;
}

// Turns a document carried as text inside an element into real nodes: with "out" in `elementos`,
// <out>&lt;a&gt;1&lt;/a&gt;</out> becomes <out><a>1</a></out>. Only the first element found by
// name is considered. The input comes back unchanged when it does not parse, no such element
// exists, that element already has child elements, or its text is not readable markup.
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
    // Trimmed because a declaration is accepted only at the very start of a document.
    const QString interno = platform::xml::XmlNode(alvo).text().trimmed();
    if (!interno.startsWith(QLatin1Char('<')))
        return xml;
    XmlDocument dentro;
    try {
        dentro = XmlDocument::parse(interno);
    } catch (const XmlError&) {
        // Not one document: the elements of the content, when it is a well-formed run of them.
        xmlNodePtr lista = nullptr;
        // A run such as "<a></a><b></b>" has two roots and fails as a document, but can be parsed
        // as content of `alvo`, where the prefixes in scope there also hold.
        const QByteArray utf8 = semDeclaracaoInicial(interno).toUtf8();
        if (xmlParseInNodeContext(alvo, utf8.constData(), int(utf8.size()),
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING, &lista)
            != XML_ERR_OK) {
            // Nodes parsed before the error belong to no tree yet, so they are freed by hand.
            if (lista)
                xmlFreeNodeList(lista);
            return xml;
        }
        xmlNodeSetContent(alvo, nullptr);
        if (lista)
            xmlAddChildList(alvo, lista);
        return serializar(raiz);
    }
    // The old text is removed first; otherwise it would stand beside the nodes made from it.
    xmlNodeSetContent(alvo, nullptr);
    // The nodes of `dentro` are freed with it at the end of this function, so a deep copy made for
    // the outer document is linked in; from then on that document owns it.
    xmlNodePtr copia = xmlDocCopyNode(dentro.root().raw(), raiz->doc, 1);
    if (!copia)
        throw ZADOdUVuDuriduvor(QStringLiteral("Sem memória para ler o XML"));
    xmlAddChild(alvo, copia);
    return serializar(raiz);
}

bool EhPaginaHtml(const QString& texto)
{
    QStringView t = QStringView(texto).trimmed();
    // U+FEFF does not count as a blank for trimmed(), so it is taken off separately.
    if (t.startsWith(QChar(0xFEFF)))
        t = t.mid(1).trimmed();
    // Each turn drops one leading instruction or comment: <?xml version="1.0"?><!-- x --><html> is
    // down to <html> after two turns. One that is not closed means the text is not taken for a
    // page.
    while (t.startsWith(u"<?") || t.startsWith(u"<!--")) {
        const qsizetype f = t.indexOf(t.startsWith(u"<?") ? u"?>" : u"-->");
        if (f < 0)
            return false;
        t = t.mid(f + (t.startsWith(u"<?") ? 2 : 3)).trimmed();
    }
    // The character after the name must be a blank or ">", so an element such as <htmlx> does not
    // count.
    static const QRegularExpression html(QStringLiteral("^<(!doctype\\s+html|html)[\\s>]"),
                                         QRegularExpression::CaseInsensitiveOption);
    return html.match(t).hasMatch();
}

// Gives the plain text of the first element with that name and, when asked for, that class. The
// text ends at the next closing tag of the same name, so for <div>a<div>b</div>c</div> the result
// is "a b".
QString TextoHtml(const QString& pagina, const QString& elemento, const QString& classe)
{
    // The class has to be the whole attribute value: "erro" does not find class="erro grande".
    // Without a class, the name must be followed by a blank or ">", so "p" does not find <pre>.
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
    // Without a closing tag the length is -1, which takes the rest of the page.
    QString dentro = pagina.mid(m.capturedEnd(), f.hasMatch() ? f.capturedStart() - m.capturedEnd() : -1);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // A blank replaces each tag so that "a<br>b" does not run together as "ab"; simplified() then
    // folds repeated blanks. References are read after this step, so an escaped "&lt;b&gt;"
    // survives as text.
    dentro.replace(tag, QStringLiteral(" "));
    return lerReferencias(dentro).simplified();
}

// Correcao is written even though it has no content, as <Correcao></Correcao>, so a reader of the
// list finds the same three elements in the message.
QString ListaMensagem(const QString& raiz, const QString& codigo, const QString& texto)
{
    using E = Elemento;
    return Montar(E::Grupo(
        raiz, {E::Grupo(QStringLiteral("ListaMensagemRetorno"),
                        {E::Grupo(QStringLiteral("MensagemRetorno"),
                                  {E::Com(QStringLiteral("Codigo"), codigo), E::Com(QStringLiteral("Mensagem"), texto),
                                   E::Com(QStringLiteral("Correcao"), {})})})}));
}

namespace {

// Rewrites the address inside the default declaration itself. Nodes point at that declaration, so
// those using it change namespace together without being visited one by one. Prefixed declarations
// of the same address stay.
void trocar(xmlNodePtr n, const QByteArray& de, const QByteArray& para, const QByteArray& prefixo)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        for (xmlNsPtr ns = n->nsDef; ns; ns = ns->next) {
            if (ns->prefix || !ns->href || de != reinterpret_cast<const char*>(ns->href))
                continue;
            // The declaration owns its address string and libxml2 frees it with the tree, so the
            // old one is released and the new one allocated by libxml2's own functions.
            xmlFree(const_cast<xmlChar*>(ns->href));
            ns->href = xmlStrdup(x(para));
            // Keeps the old address reachable under `prefixo` unless that prefix is already in
            // scope: <r xmlns="a"> with "a", "b", "p" becomes <r xmlns="b" xmlns:p="a">.
            if (!prefixo.isEmpty() && !xmlSearchNs(n->doc, n, x(prefixo)))
                xmlNewNs(n, x(de), x(prefixo));
            break;
        }
        trocar(n->children, de, para, prefixo);
    }
}

// `ns` for `n` and what below it was in `antigo`.
void mover(xmlNodePtr n, xmlNsPtr antigo, xmlNsPtr ns)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        // Compares the declaration pointer, not the address: elements under a prefix or another
        // default declaration keep theirs. A null `antigo` selects the elements without a
        // namespace.
        if (n->ns == antigo)
            n->ns = ns;
        mover(n->children, antigo, ns);
    }
}

void declarar(xmlNodePtr n, const QByteArray& elemento, const QByteArray& uri)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (elemento == reinterpret_cast<const char*>(n->name)) {
            xmlNsPtr antigo = n->ns;
            // libxml2 returns null when the element already has a default declaration, and the
            // element then stays as it was.
            xmlNsPtr ns = xmlNewNs(n, x(uri), nullptr);
            // An element with a prefix receives the declaration but remains in its own namespace.
            // For an unprefixed one, the descendants that shared its old namespace move along;
            // otherwise they would not belong to the declaration now above them.
            if (ns && (!antigo || !antigo->prefix)) {
                n->ns = ns;
                mover(n->children, antigo, ns);
            }
        }
        declarar(n->children, elemento, uri);
    }
}

} // namespace

QString TrocarNamespacePadrao(const QString& xml, const QString& de, const QString& para, const QString& prefixo)
{
    const XmlDocument doc = XmlDocument::parse(xml);
    trocar(doc.root().raw(), de.toUtf8(), para.toUtf8(), prefixo.toUtf8());
    return serializar(doc.root().raw());
}

QString DeclararNamespacePadrao(const QString& xml, const QString& elemento, const QString& uri)
{
    const XmlDocument doc = XmlDocument::parse(xml);
    declarar(doc.root().raw(), elemento.toUtf8(), uri.toUtf8());
    return serializar(doc.root().raw());
}

QString RenomearRaiz(const QString& xml, const QString& nome)
{
    checarNome(nome);
    const XmlDocument doc = XmlDocument::parse(xml);
    // Only the local name changes; the namespace pointer stays, so <p:a> renamed to "b" is written
    // <p:b>.
    xmlNodeSetName(doc.root().raw(), reinterpret_cast<const xmlChar*>(nome.toUtf8().constData()));
    return serializar(doc.root().raw());
}

namespace {

// The root's children, each copied on its own and changed by `ajuste`, one after the other.
template <class Ajuste>
QString filhosAjustados(const QString& xml, Ajuste ajuste)
{
    const XmlDocument doc = XmlDocument::parse(xml);
    const xmlNodePtr raiz = doc.root().raw();
    QString r;
    for (xmlNodePtr f = raiz->children; f; f = f->next) {
        if (f->type != XML_ELEMENT_NODE)
            continue;
        // Each child gets a document of its own. Copying brings along the namespaces the child
        // uses but the root declares, so its text can stand without the root.
        Doc d;
        xmlNodePtr copia = xmlDocCopyNode(f, d.doc, 1);
        if (!copia)
            throw ZADOdUVuDuriduvor(QStringLiteral("Sem memória para ler o XML"));
        // Linking the copy hands it to `d`, which frees it even if the adjustment or the writing
        // throws.
        xmlDocSetRootElement(d.doc, copia);
        ajuste(raiz, copia);
        r += serializar(copia);
    }
    return r;
}

} // namespace

// Drops the root and strips all namespaces from its child elements: <r xmlns="u"><a>1</a><b/></r>
// gives <a>1</a><b></b>. Text directly under the root is left out.
QString ConteudoSemNamespace(const QString& xml)
{
    return filhosAjustados(xml, [](xmlNodePtr, xmlNodePtr copia) { semNamespace(copia); });
}

namespace {

// Every element and attribute of `uri` taken out of it, then the default declarations of `uri` dropped (no
// node points at them any more); a prefixed one stays, as a signature made with it in scope needs it.
void foraDe(xmlNodePtr n, const xmlChar* uri, bool declaracoes)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (!declaracoes) {
            if (n->ns && xmlStrEqual(n->ns->href, uri))
                n->ns = nullptr;
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                if (a->ns && xmlStrEqual(a->ns->href, uri))
                    a->ns = nullptr;
        } else {
            // `d` points at the link that leads to the current declaration, so the first one and a
            // later one are unlinked in the same way.
            for (xmlNsPtr* d = &n->nsDef; *d;) {
                if (!(*d)->prefix && xmlStrEqual((*d)->href, uri)) {
                    xmlNsPtr morto = *d;
                    *d = morto->next;
                    // xmlFreeNsList frees a whole chain; cutting the link limits it to this one
                    // declaration.
                    morto->next = nullptr;
                    xmlFreeNsList(morto);
                } else {
                    d = &(*d)->next;
                }
            }
        }
        foraDe(n->children, uri, declaracoes);
    }
}

// Compares local names, so a match under any prefix is renamed and keeps its namespace. The search
// goes on below a renamed element too.
void renomear(xmlNodePtr n, const QByteArray& de, const QByteArray& para)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (de == reinterpret_cast<const char*>(n->name))
            xmlNodeSetName(n, reinterpret_cast<const xmlChar*>(para.constData()));
        renomear(n->children, de, para);
    }
}

} // namespace

QString ConteudoForaDoNamespace(const QString& xml)
{
    return filhosAjustados(xml, [](xmlNodePtr raiz, xmlNodePtr copia) {
        // Unlike ConteudoSemNamespace, this removes only the root's own namespace; elements in
        // others keep theirs. If the root has none, the children are copied out without
        // adjustment.
        if (raiz->ns) {
            // Two passes, in this order: the first clears the pointers in the whole copy, the
            // second frees the declarations. In a single pass, deeper nodes would be compared
            // through a declaration already freed. The address comes from the original document,
            // which outlives both.
            foraDe(copia, raiz->ns->href, false);
            foraDe(copia, raiz->ns->href, true);
        }
    });
}

QString RenomearElementos(const QString& xml, const QString& de, const QString& para)
{
    // Only the new name is checked, as it is the one written. When `de` matches nothing, the names
    // stay the same but the text is still parsed and written anew.
    checarNome(para);
    const XmlDocument doc = XmlDocument::parse(xml);
    renomear(doc.root().raw(), de.toUtf8(), para.toUtf8());
    return serializar(doc.root().raw());
}

} // namespace kiv::fiscal::nfse::soap
