/*
 * Turns opening-tag text and taxpayer numbers into request elements, collects a reply's messages
 * into its error list, and edits messages as libxml2 trees. An edit in arvore takes text, parses
 * it into a tree of its own, changes the nodes in place and returns new text, so edits chain by
 * passing strings and share no state. The anonymous helpers split that work: ler and gravar at the
 * ends, percorrer for the search, lerFragmento and incluir for added markup. Nodes unlinked from a
 * tree belong to the code that unlinked them until they are linked again or freed.
 */
#include "fiscal/nfse/providers/Abrasf2Municipal.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <functional>

namespace kiv::fiscal::nfse {

// The text is made the attributes of a throwaway element so the XML parser handles quoting and
// entities. libxml2 keeps namespace declarations apart from attributes, so declarations come out
// first: ` Id="n1" xmlns="u"` gives xmlns, then Id.
QList<std::pair<QString, QString>> Atributos(const QString& texto)
{
    QList<std::pair<QString, QString>> r;
    if (texto.trimmed().isEmpty())
        return r;
    platform::xml::XmlDocument doc;
    try {
        doc = platform::xml::XmlDocument::parse(QStringLiteral("<a ") + texto + QStringLiteral("/>"));
    } catch (const platform::xml::XmlError&) {
        throw ZADOdUVuDuriduvor(QStringLiteral("Atributos inválidos na mensagem: ") + texto);
    }
    const xmlNodePtr a = doc.root().raw();
    const auto texto8 = [](const xmlChar* c) { return QString::fromUtf8(reinterpret_cast<const char*>(c)); };
    for (xmlNsPtr ns = a->nsDef; ns; ns = ns->next)
        r.append({ns->prefix ? QStringLiteral("xmlns:") + texto8(ns->prefix) : QStringLiteral("xmlns"), texto8(ns->href)});
    for (xmlAttrPtr p = a->properties; p; p = p->next) {
        // The content comes back as an allocated copy, which is why it is freed below once the
        // QString holds it.
        xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(p));
        const QString nome = (p->ns && p->ns->prefix ? texto8(p->ns->prefix) + QLatin1Char(':') : QString()) + texto8(p->name);
        r.append({nome, v ? texto8(v) : QString()});
        xmlFree(v);
    }
    return r;
}

soap::Elemento ElementoCom(const QString& nome, const QString& atributos, QList<soap::Elemento> filhos)
{
    return soap::Elemento::Grupo(nome, std::move(filhos), Atributos(atributos));
}

// The document is cut down to its digits, while the registration goes out as it was given. The
// CpfCnpj element is present even when it has nothing inside.
QList<soap::Elemento> CpfCnpjEInscricao(const QString& documento, const QString& inscricao, const QString& p2)
{
    using E = soap::Elemento;
    QString digitos = platform::digitsOf(documento);
    E cpfCnpj = E::Grupo(p2 + QStringLiteral("CpfCnpj"), {});
    if (!digitos.isEmpty())
        cpfCnpj.filhos << E::Com(p2 + (digitos.size() == 14 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf")), digitos);
    QList<E> r{cpfCnpj};
    if (!inscricao.isEmpty())
        r << E::Com(p2 + QStringLiteral("InscricaoMunicipal"), inscricao);
    return r;
}

} // namespace kiv::fiscal::nfse

namespace kiv::fiscal::nfse {

// Each level falls back to the one above when its element is absent, so one loop reads lists with
// Erro, lists holding MensagemRetorno directly, and roots holding the fields themselves. For a
// list with one MensagemRetorno and no Erro, the list stands in as the single error and yields one
// item. A null root adds nothing.
void MensagensComoErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response, const QString& AListTag)
{
    using platform::xml::XmlNode;
    if (!raiz)
        return;
    XmlNode lista = raiz.childByLocalName(AListTag);
    if (!lista)
        lista = raiz;
    QList<XmlNode> erros = lista.childElements(QStringLiteral("Erro"));
    if (erros.isEmpty())
        erros << lista;
    // The second name is tried when the first is missing or blank: a Codigo of spaces beside an
    // ErroID of 12 gives 12.
    const auto um = [](const XmlNode& m, const char* nome, const char* outro) {
        const QString t = m.childByLocalName(QString::fromLatin1(nome)).text().trimmed();
        return t.isEmpty() ? m.childByLocalName(QString::fromLatin1(outro)).text().trimmed() : t;
    };
    for (const XmlNode& e : erros) {
        QList<XmlNode> mensagens = e.childElements(QStringLiteral("MensagemRetorno"));
        if (mensagens.isEmpty())
            mensagens << e;
        for (const XmlNode& m : mensagens) {
            const QString codigo = um(m, "Codigo", "ErroID");
            const QString descricao = um(m, "Mensagem", "ErroMensagem");
            const QString correcao = um(m, "Correcao", "ErroSolucao");
            // This also keeps a reply without messages from producing an error: the fallbacks then
            // end at the root, where the three texts are empty. One filled field is enough to keep
            // an item.
            if (codigo.isEmpty() && descricao.isEmpty() && correcao.isEmpty())
                continue;
            TNFSeEventoCollectionItem& i = Response.Erros.New();
            i.Codigo = codigo;
            i.Descricao = descricao;
            i.Correcao = correcao;
        }
    }
}

} // namespace kiv::fiscal::nfse

namespace kiv::fiscal::nfse::arvore {

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlError;

// The pointer is valid only while `b` lives. A temporary from toUtf8() lasts to the end of the
// full expression, enough for libxml2 calls that copy the string.
const xmlChar* x(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }

XmlDocument ler(const QString& xml)
{
    try {
        return XmlDocument::parse(xml);
    } catch (const XmlError& e) {
        throw ZADOdUVuDuriduvor(QStringLiteral("A mensagem não é um XML bem formado: ") + e.message());
    }
}

QString gravar(const XmlDocument& doc) { return QString::fromUtf8(doc.toXml()); }

QString nomeLocal(xmlNodePtr n) { return QString::fromUtf8(reinterpret_cast<const char*>(n->name)); }

// Every element below `n` (and `n`), in document order, until `f` answers true.
bool percorrer(xmlNodePtr n, const std::function<bool(xmlNodePtr)>& f)
{
    // Siblings after the starting node are walked too, which for a document's root adds no
    // element. `f` runs before the children are read, so it sees a parent ahead of its
    // descendants, and a true answer ends the walk at all levels.
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (f(n) || percorrer(n->children, f))
            return true;
    }
    return false;
}

// Whitespace text and comments before the first element are skipped, so indentation does not
// change the answer.
xmlNodePtr primeiroFilhoElemento(xmlNodePtr n)
{
    for (xmlNodePtr f = n->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE)
            return f;
    return nullptr;
}

// The elements and attributes of `n`'s tree that are in `ns` go in no namespace.
void tirarDoNamespace(xmlNodePtr n, xmlNsPtr ns)
{
    // The comparison is by pointer, not by URI: elements under another declaration of the same URI
    // are left alone.
    percorrer(n, [ns](xmlNodePtr e) {
        if (e->ns == ns)
            e->ns = nullptr;
        for (xmlAttrPtr a = e->properties; a; a = a->next)
            if (a->ns == ns)
                a->ns = nullptr;
        return false;
    });
}

// The run of elements of `fragmento`, parsed where `contexto` stands (its namespaces in scope).
xmlNodePtr lerFragmento(xmlNodePtr contexto, const QString& fragmento)
{
    const QByteArray utf8 = fragmento.toUtf8();
    xmlNodePtr lista = nullptr;
    if (utf8.trimmed().isEmpty())
        return nullptr;
    // The length is in UTF-8 bytes, not characters. On success the nodes are not yet linked to
    // `contexto`, and the caller has to link or free them.
    if (xmlParseInNodeContext(contexto, utf8.constData(), int(utf8.size()),
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING, &lista)
        != XML_ERR_OK) {
        if (lista)
            xmlFreeNodeList(lista);
        throw ZADOdUVuDuriduvor(QStringLiteral("O trecho a incluir na mensagem não é um XML bem formado."));
    }
    return lista;
}

// The first element of that local name, in document order.
xmlNodePtr primeiroElemento(const XmlDocument& doc, const QString& nome)
{
    xmlNodePtr alvo = nullptr;
    percorrer(doc.root().raw(), [&](xmlNodePtr e) {
        if (nomeLocal(e) != nome)
            return false;
        alvo = e;
        return true;
    });
    return alvo;
}

// The fragment, read where `pai` stands, put as the last children of `pai`, or before `antes`.
void incluir(xmlNodePtr pai, const QString& fragmento, xmlNodePtr antes = nullptr)
{
    // The next node is saved first because unlinking clears the link to it. Adding each node in
    // turn directly before the same `antes` keeps the fragment's order: a, b end up as a, b,
    // antes.
    for (xmlNodePtr n = lerFragmento(pai, fragmento); n;) {
        xmlNodePtr proximo = n->next;
        xmlUnlinkNode(n);
        if (antes)
            xmlAddPrevSibling(antes, n);
        else
            xmlAddChild(pai, n);
        n = proximo;
    }
}

} // namespace

// Only the local name changes, a prefix stays: `a:X` renamed to Y is written `a:Y`. The document
// is const, but raw() hands out the live node, so the change reaches what gravar writes.
QString RenomearRaiz(const QString& xml, const QString& nome)
{
    const XmlDocument doc = ler(xml);
    xmlNodeSetName(doc.root().raw(), x(nome.toUtf8()));
    return gravar(doc);
}

QString SemTextoNosNomes(const QString& xml, const QString& texto)
{
    const XmlDocument doc = ler(xml);
    percorrer(doc.root().raw(), [&](xmlNodePtr e) {
        QString nome = nomeLocal(e);
        // remove() takes out all occurrences and changes `nome` within the condition. With the
        // text Rps, LoteRps becomes Lote, while an element named just Rps keeps its name.
        if (nome.contains(texto) && !nome.remove(texto).isEmpty())
            xmlNodeSetName(e, x(nome.toUtf8()));
        return false;
    });
    return gravar(doc);
}

QString Renomear(const QString& xml, const QString& de, const QString& filho, const QString& para)
{
    const XmlDocument doc = ler(xml);
    const QByteArray novo = para.toUtf8();
    // A parent is tested before its child can be renamed, so the match works on the original names
    // even when `de` and `filho` are equal.
    percorrer(doc.root().raw(), [&](xmlNodePtr e) {
        const xmlNodePtr f = primeiroFilhoElemento(e);
        if (nomeLocal(e) == de && f && nomeLocal(f) == filho)
            xmlNodeSetName(e, x(novo));
        return false;
    });
    return gravar(doc);
}

QString SemNamespacePadrao(const QString& xml, const QString& uri, bool todas)
{
    const XmlDocument doc = ler(xml);
    const QByteArray u = uri.toUtf8();
    percorrer(doc.root().raw(), [&](xmlNodePtr e) {
        // Walking by the address of the link lets a declaration be cut out the same way at the
        // head of the list or further in.
        for (xmlNsPtr* p = &e->nsDef; *p; p = &(*p)->next) {
            xmlNsPtr ns = *p;
            if (ns->prefix || !ns->href || std::strcmp(reinterpret_cast<const char*>(ns->href), u.constData()) != 0)
                continue;
            // Elements and attributes point straight at the declaration, so they must let go of it
            // before it is freed.
            tirarDoNamespace(e, ns);
            *p = ns->next;
            ns->next = nullptr;
            xmlFreeNs(ns);
            return !todas;
        }
        return false;
    });
    return gravar(doc);
}

QString TrocarNamespace(const QString& xml, const QString& de, const QString& para)
{
    const XmlDocument doc = ler(xml);
    const QByteArray d = de.toUtf8();
    const QByteArray novo = para.toUtf8();
    percorrer(doc.root().raw(), [&](xmlNodePtr e) {
        for (xmlNsPtr ns = e->nsDef; ns; ns = ns->next)
            if (ns->href && std::strcmp(reinterpret_cast<const char*>(ns->href), d.constData()) == 0) {
                // Nodes refer to the declaration rather than hold the URI, so replacing this one
                // string moves all its users to the new namespace; prefixes stay as they were.
                xmlFree(const_cast<xmlChar*>(ns->href));
                ns->href = xmlStrdup(x(novo));
            }
        return false;
    });
    return gravar(doc);
}

QString InserirAntes(const QString& xml, const QString& antes, const QString& fragmento)
{
    const XmlDocument doc = ler(xml);
    xmlNodePtr alvo = primeiroElemento(doc, antes);
    // The root is not a valid target, since the fragment would land beside it, outside the
    // document element. The fragment is not parsed in this case, so a malformed one raises
    // nothing.
    if (!alvo || !alvo->parent || alvo->parent->type != XML_ELEMENT_NODE)
        return gravar(doc);
    incluir(alvo->parent, fragmento, alvo);
    return gravar(doc);
}

QString InserirNoFim(const QString& xml, const QString& elemento, const QString& fragmento)
{
    const XmlDocument doc = ler(xml);
    xmlNodePtr alvo = primeiroElemento(doc, elemento);
    if (!alvo)
        return gravar(doc);
    incluir(alvo, fragmento);
    return gravar(doc);
}

QString Substituir(const QString& xml, const QString& elemento, const QString& fragmento)
{
    const XmlDocument doc = ler(xml);
    xmlNodePtr alvo = nullptr;
    percorrer(doc.root().raw(), [&](xmlNodePtr e) {
        if (nomeLocal(e) != elemento)
            return false;
        alvo = e;
        return true;
    });
    if (!alvo || !alvo->parent || alvo->parent->type != XML_ELEMENT_NODE)
        return gravar(doc);
    // The fragment is parsed before the old element is touched. A blank one gives no nodes, and
    // the element is then simply removed.
    for (xmlNodePtr n = lerFragmento(alvo->parent, fragmento); n;) {
        xmlNodePtr proximo = n->next;
        xmlUnlinkNode(n);
        xmlAddPrevSibling(alvo, n);
        n = proximo;
    }
    xmlUnlinkNode(alvo);
    xmlFreeNode(alvo);
    return gravar(doc);
}

QString SemAssinatura(const QString& xml, const QString& elemento)
{
    const XmlDocument doc = ler(xml);
    xmlNodePtr alvo = elemento.isEmpty() ? doc.root().raw() : primeiroElemento(doc, elemento);
    // Only direct children are looked at, so a signature deeper in the tree stays. The loop must
    // stop after the removal, because `f` has been freed and its next link can no longer be read.
    for (xmlNodePtr f = alvo ? alvo->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && nomeLocal(f) == u"Signature") {
            xmlUnlinkNode(f);
            xmlFreeNode(f);
            break;
        }
    return gravar(doc);
}

QString AssinaturaAposElemento(const QString& xml, const QString& elemento)
{
    const XmlDocument doc = ler(xml);
    // Taken out before the cut below, which would otherwise free it along with the nodes that
    // follow the target.
    xmlNodePtr assinatura = primeiroElemento(doc, QStringLiteral("Signature"));
    if (assinatura)
        xmlUnlinkNode(assinatura);
    xmlNodePtr alvo = primeiroElemento(doc, elemento);
    if (!alvo) {
        // Once unlinked, the signature is no longer freed with the document; xmlFreeNode accepts
        // null when there was none.
        xmlFreeNode(assinatura);
        throw ZADOdUVuDuriduvor(QStringLiteral("A mensagem não tem o grupo ") + elemento);
    }
    // Climbs from the target to the root, dropping later siblings at each level. With target A,
    // R(L(A, B), C, Signature) becomes R(L(A, Signature)). The climb ends at the document node,
    // which is not an element.
    for (xmlNodePtr n = alvo; n && n->type == XML_ELEMENT_NODE; n = n->parent)
        while (n->next) {
            xmlNodePtr depois = n->next;
            xmlUnlinkNode(depois);
            xmlFreeNode(depois);
        }
    if (assinatura)
        xmlAddChild(alvo->parent, assinatura);
    return gravar(doc);
}

// Only child elements are written; text and comments directly under the root are left out.
QString ConteudoDaRaiz(const QString& xml)
{
    const XmlDocument doc = ler(xml);
    QString r;
    for (const platform::xml::XmlNode& f : doc.root().childElements())
        r += QString::fromUtf8(XmlDocument::elementToXml(f));
    return r;
}

QString NovaRaiz(const QString& xml, const QString& nome, const QString& uri, const QString& fim)
{
    const XmlDocument doc = ler(xml);
    xmlNodePtr antiga = doc.root().raw();
    xmlDocPtr d = antiga->doc;
    xmlNodePtr raiz = xmlNewDocNode(d, nullptr, x(nome.toUtf8()), nullptr);
    xmlSetNs(raiz, xmlNewNs(raiz, x(uri.toUtf8()), nullptr));
    // The old root is detached but kept alive, since its children still point at namespaces it
    // declares.
    xmlReplaceNode(antiga, raiz);
    for (xmlNodePtr n = antiga->children; n;) {
        xmlNodePtr proximo = n->next;
        xmlUnlinkNode(n);
        xmlAddChild(raiz, n);
        n = proximo;
    }
    // What the old root declared and its children still use: the new root's namespace of that URI,
    // else the declaration made again on the new root.
    percorrer(raiz, [&](xmlNodePtr e) {
        // An element needs no change when the declaration found in scope for its prefix is the
        // very one it points at. Otherwise, with an old root declaring `t` as u1, the child `t:X`
        // becomes plain X if the new root's URI is u1; if it is u2, `t` is declared again and the
        // child stays `t:X`.
        if (!e->ns || xmlSearchNs(d, e, e->ns->prefix) == e->ns)
            return false;
        xmlNsPtr ns = xmlSearchNsByHref(d, e, e->ns->href);
        if (!ns)
            ns = xmlNewNs(raiz, e->ns->href, e->ns->prefix);
        e->ns = ns;
        return false;
    });
    xmlFreeNode(antiga);
    // Read with the new root as context, so unprefixed elements in `fim` fall into its default
    // namespace.
    incluir(raiz, fim);
    return gravar(doc);
}

} // namespace kiv::fiscal::nfse::arvore
