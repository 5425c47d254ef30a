/*
 * Cleans a town's reply by editing its parsed tree and serialising the root again, the steps
 * chosen per client from one table. LimparRetorno parses the text once through ler and runs the
 * steps in the order given, each changing the same tree in place, so a later step sees what an
 * earlier one left. The order therefore matters: a text step placed before Entidades meets an
 * escaped document as one plain text, placed after it meets that document's own nodes. enxertar
 * does the grafting for escaped and CDATA documents alike, and textos is the walk the text steps
 * share.
 */
#include "fiscal/nfse/webservice/LimpezaRetorno.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "platform/xml/XmlDocument.h"

#include <QByteArray>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace kiv::fiscal::nfse {

namespace {

using P = PassoLimpeza;
// One letter per step keeps each row of the table readable as a sequence; the names live in this
// anonymous namespace and reach no other source.
constexpr P E = P::Entidades, D = P::Declaracao, DT = P::DeclaracoesTodas, T = P::EspacosEntreTags,
            Q = P::QuebrasLinha, X = P::Prefixos, C = P::CData, U = P::EscapesXml, A = P::SoImprimiveis;

// The steps are expanded twice, once to fill the array and once to count them. Slots past the
// count are zero, which is the value of Entidades, so a sequence has to be read through Passos()
// and not through the whole array. More than six steps do not fit the array and fail to compile.
#define KIV_SEQ(nome, clientes, ...)                                                                          \
    SequenciaLimpeza { nome, {__VA_ARGS__}, std::uint8_t(std::initializer_list<P>{__VA_ARGS__}.size()), clientes }

// Each row is one order of steps and the clients that share it. The client names are split at each
// comma without trimming, so a blank after a comma would become part of the name.
const SequenciaLimpeza kSequencias[] = {
    KIV_SEQ("padrão", "ISSLegal203,ISSPortoVelho200,RLZ,RLZ203,SafeWeb200,SilTecnologia,TaxTecnologia204,"
                      "VersaTecnologia200", E, D),
    KIV_SEQ("compactando", "ISSDigital200,ModernizacaoPublica202,WebISS,WebISS202", E, D, T, Q),
    KIV_SEQ("quebras primeiro", "ISSVitoria200,Pronim202,SilTecnologia203", Q, E, D, T),
    KIV_SEQ("só prefixos", "BethaAPIPropria,ISSJoinville204,SimplISS", X),
    KIV_SEQ("", "MegaSoft200,SiapNet200", E, D, Q, T),
    KIV_SEQ("", "ISSGoiania200,Pronim", E, D, T),
    KIV_SEQ("", "SSInformatica203,SisPMJP202", E, X),
    KIV_SEQ("", "Saatri201,Tiplan203", Q, E),
    KIV_SEQ("", "ISSDigitalAPIPropria,SilTecnologiaAPIPropria", Q, E, D, X),
    KIV_SEQ("", "4R200,Abaco204", Q, E, T),
    KIV_SEQ("", "SystemPro201", Q, E, D),
    KIV_SEQ("", "Isaneto203", Q, E, T, A),
    KIV_SEQ("", "ISSe201", C, E, D, T, Q),
    KIV_SEQ("", "Tiplan", E),
    KIV_SEQ("", "ISSCamacari201", E, C),
    KIV_SEQ("", "Abaco", E, T),
    KIV_SEQ("", "Prodata201", E, T, D),
    KIV_SEQ("", "TcheInfo204", E, Q),
    KIV_SEQ("", "GovDigital200,GovDigital201", E, Q, X, D),
    KIV_SEQ("", "SigCorp204", E, D, Q),
    KIV_SEQ("", "PRODAUB204", E, D, X),
    KIV_SEQ("", "ISSNet", E, D, T, X, Q),
    KIV_SEQ("", "SH3200", T, C, DT, Q),
    KIV_SEQ("", "NotaInteligente200", T, Q),
    KIV_SEQ("", "Sigep200", U, D, T, Q, X),
    // a client that overrides nothing keeps the body alone
    KIV_SEQ("só o corpo", ""),
};
#undef KIV_SEQ

// ---- parsing with the letters' HTML names known --------------------------------------------------

const std::pair<const char*, const char*> kLetras[] = {
    {"aacute", "á"}, {"Aacute", "Á"}, {"acirc", "â"},  {"Acirc", "Â"},  {"atilde", "ã"}, {"Atilde", "Ã"},
    {"agrave", "à"}, {"Agrave", "À"}, {"eacute", "é"}, {"Eacute", "É"}, {"ecirc", "ê"},  {"Ecirc", "Ê"},
    {"iacute", "í"}, {"Iacute", "Í"}, {"oacute", "ó"}, {"Oacute", "Ó"}, {"otilde", "õ"}, {"Otilde", "Õ"},
    {"ocirc", "ô"},  {"Ocirc", "Ô"},  {"uacute", "ú"}, {"Uacute", "Ú"}, {"uuml", "ü"},   {"Uuml", "Ü"},
    {"ccedil", "ç"}, {"Ccedil", "Ç"},
};

// Entities of the same kind as the parser's own "&lt;": their text goes in as characters.
std::vector<xmlEntity>& entidadesLetras()
{
    // Built once and kept for the life of the program: the parser is handed pointers into this
    // vector, so it must not grow or move its elements afterwards.
    static std::vector<xmlEntity> v = [] {
        std::vector<xmlEntity> r(std::size(kLetras));
        for (std::size_t i = 0; i < r.size(); ++i) {
            std::memset(&r[i], 0, sizeof(xmlEntity));
            r[i].type = XML_ENTITY_DECL;
            r[i].name = reinterpret_cast<const xmlChar*>(kLetras[i].first);
            r[i].content = reinterpret_cast<xmlChar*>(const_cast<char*>(kLetras[i].second));
            r[i].orig = r[i].content;
            // The length counts bytes, not letters: "á" in UTF-8 has a length of 2.
            r[i].length = int(std::strlen(kLetras[i].second));
            r[i].etype = XML_INTERNAL_PREDEFINED_ENTITY;
        }
        return r;
    }();
    return v;
}

// Stands in for the parser's entity lookup. What the parser already knows ("&lt;", "&amp;") wins,
// then the letters are tried by exact name, so "&Atilde;" and "&atilde;" stay apart. A null answer
// leaves the entity undeclared, which makes the text not well-formed and ler return null.
xmlEntityPtr entidade(void* ctx, const xmlChar* nome)
{
    if (xmlEntityPtr e = xmlSAX2GetEntity(ctx, nome))
        return e;
    for (xmlEntity& e : entidadesLetras())
        if (xmlStrEqual(e.name, nome))
            return &e;
    return nullptr;
}

// Owns a parsed tree and frees it on every way out, exceptions included. Copying is forbidden
// because two owners would free the same tree twice; xmlFreeDoc accepts the null of a failed
// parse.
struct Documento {
    xmlDocPtr doc = nullptr;
    Documento() = default;
    Documento(const Documento&) = delete;
    Documento& operator=(const Documento&) = delete;
    ~Documento() { xmlFreeDoc(doc); }
};

// The document of the text, or null when it is none; no DTD is taken.
xmlDocPtr ler(const QString& texto, bool letras)
{
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt)
        throw ZADOdUVuDuriduvor(QStringLiteral("Sem memória para ler o XML"));
    // The handler is replaced in this context alone, so other parses in the program keep the
    // standard lookup.
    if (letras)
        ctxt->sax->getEntity = entidade;
    const QByteArray utf8 = texto.toUtf8();
    // The encoding is given explicitly because the text has just been written as UTF-8; a
    // declaration inside it naming another one must not decide how these bytes are read.
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Read before the context is freed on the next line; the document itself outlives its context.
    const bool bom = doc && ctxt->wellFormed;
    xmlFreeParserCtxt(ctxt);
    // A tree that carries a DTD is refused like a malformed one, so callers see a single kind of
    // failure: null.
    if (doc && (!bom || doc->intSubset || !xmlDocGetRootElement(doc))) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return doc;
}

QString textoDe(const xmlChar* c) { return c ? QString::fromUtf8(reinterpret_cast<const char*>(c)) : QString(); }

// Looks at direct children alone, which is enough to tell a holder of text from a holder of
// elements.
bool temFilhoElemento(xmlNodePtr n)
{
    for (xmlNodePtr f = n->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE)
            return true;
    return false;
}

// `alvo`'s content replaced by the document `texto` holds; false when it holds none.
bool enxertar(xmlNodePtr alvo, const QString& texto, bool letras)
{
    // Blanks before an XML declaration would make the inner text not well-formed, so they go
    // before the parse.
    const QString t = texto.trimmed();
    if (!t.startsWith(QLatin1Char('<')))
        return false;
    Documento dentro;
    dentro.doc = ler(t, letras);
    if (!dentro.doc)
        return false;
    // The copy is made for the target's document, since `dentro` and its nodes are freed on
    // return.
    xmlNodePtr copia = xmlDocCopyNode(xmlDocGetRootElement(dentro.doc), alvo->doc, 1);
    if (!copia)
        throw ZADOdUVuDuriduvor(QStringLiteral("Sem memória para ler o XML"));
    // Frees the old children of `alvo`: a caller's pointer to one of them is dead once this
    // returns true. The element itself and its attributes stay, so an element r holding
    // "&lt;a/&gt;" becomes r holding the element a.
    xmlNodeSetContent(alvo, nullptr);
    xmlAddChild(alvo, copia);
    return true;
}

// Every element holding only a text that is a document holds that document (and so on inside it).
void abrirDocumentos(xmlNodePtr n, bool letras)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (!temFilhoElemento(n) && n->children) {
            // The content comes as an allocated copy, CDATA included, to be released with xmlFree.
            // A document sent in CDATA is therefore opened by this step as well.
            xmlChar* c = xmlNodeGetContent(n);
            const QString texto = textoDe(c);
            xmlFree(c);
            enxertar(n, texto, letras);
        }
        // The children are read again after the graft, so a document escaped twice is opened at
        // both levels.
        abrirDocumentos(n->children, letras);
    }
}

void cdata(xmlNodePtr n)
{
    for (xmlNodePtr f = n ? n->children : nullptr; f;) {
        // Taken first, because the node may be replaced or freed below.
        xmlNodePtr proximo = f->next;
        if (f->type == XML_CDATA_SECTION_NODE) {
            const QString texto = textoDe(f->content);
            xmlNodePtr pai = f->parent;
            // Grafting replaces the whole content of the parent, so it is tried when the section
            // is the sole child; with siblings beside it they would be lost.
            const bool so = !f->prev && !f->next;
            if (!(so && enxertar(pai, texto, false))) {
                xmlNodePtr t = xmlNewDocText(f->doc, f->content);
                // The replaced node is merely unlinked from the tree and has to be freed by hand.
                xmlReplaceNode(f, t);
                xmlFreeNode(f);
            }
        } else if (f->type == XML_ELEMENT_NODE) {
            cdata(f);
        }
        f = proximo;
    }
}

// Each text node of the tree through `mudar`; a text left empty goes.
template <class F>
void textos(xmlNodePtr n, F&& mudar)
{
    // The walk keeps the next sibling before calling `mudar`, since an emptied node is freed on
    // the spot. CDATA sections are another node type and pass through untouched.
    for (xmlNodePtr f = n ? n->children : nullptr; f;) {
        xmlNodePtr proximo = f->next;
        if (f->type == XML_TEXT_NODE) {
            const QString antes = textoDe(f->content);
            const QString depois = mudar(antes, f);
            if (depois.isEmpty()) {
                xmlUnlinkNode(f);
                xmlFreeNode(f);
            } else if (depois != antes) {
                // On a text node the content is stored as it is, without reading entities, so "&"
                // needs no escaping here; the serialiser does that.
                xmlNodeSetContent(f, reinterpret_cast<const xmlChar*>(depois.toUtf8().constData()));
            }
        } else if (f->type == XML_ELEMENT_NODE) {
            textos(f, mudar);
        }
        f = proximo;
    }
}

// One neighbouring element on either side is enough, so the blanks before the first child and
// after the last count too.
bool entreElementos(xmlNodePtr t)
{
    return (t->prev && t->prev->type == XML_ELEMENT_NODE) || (t->next && t->next->type == XML_ELEMENT_NODE);
}

void espacos(xmlNodePtr raiz)
{
    // For an element a holding a line break, two blanks, an element b with " x " and another line
    // break, the result is b with "x" directly inside a. Line breaks go without a blank in their
    // place: "x", a break and "y" give "xy".
    textos(raiz, [](const QString& s, xmlNodePtr no) {
        QString r = s;
        r.remove(QLatin1Char('\r'));
        r.remove(QLatin1Char('\n'));
        if (entreElementos(no) && r.trimmed().isEmpty())
            return QString();
        // the blanks at its ends, as between a tag and the text
        qsizetype i = 0, f = r.size();
        while (i < f && r.at(i) == QLatin1Char(' '))
            ++i;
        while (f > i && r.at(f - 1) == QLatin1Char(' '))
            --f;
        return r.mid(i, f - i);
    });
}

void quebras(xmlNodePtr raiz)
{
    // a "br" element becomes the marker the readers take for a line break
    std::vector<xmlNodePtr> brs;
    // The elements are collected first and replaced afterwards, so the walk does not follow the
    // sibling of a freed node. Only an empty "br" counts, in any letter case; one with content is
    // walked like other elements.
    const std::function<void(xmlNodePtr)> achar = [&](xmlNodePtr n) {
        for (xmlNodePtr f = n->children; f; f = f->next)
            if (f->type == XML_ELEMENT_NODE) {
                if (xmlStrcasecmp(f->name, reinterpret_cast<const xmlChar*>("br")) == 0 && !f->children)
                    brs.push_back(f);
                else
                    achar(f);
            }
    };
    achar(raiz);
    for (xmlNodePtr b : brs) {
        xmlNodePtr t = xmlNewDocText(b->doc, reinterpret_cast<const xmlChar*>(";"));
        xmlReplaceNode(b, t);
        xmlFreeNode(b);
    }
    textos(raiz, [](const QString& s, xmlNodePtr) {
        QString r = s;
        r.remove(QLatin1Char('\r'));
        r.remove(QLatin1Char('\n'));
        r.remove(QLatin1Char('\t'));
        return r;
    });
}

void imprimiveis(xmlNodePtr raiz)
{
    textos(raiz, [](const QString& s, xmlNodePtr) {
        QString r = s;
        // Each control character is replaced by one blank, so the text keeps its length; a tab is
        // among them, while CR and LF stay.
        for (QChar& c : r)
            if (c.category() == QChar::Other_Control && c != QLatin1Char('\r') && c != QLatin1Char('\n'))
                c = QLatin1Char(' ');
        return r;
    });
}

// A cheap test that separates a plain message from markup: LimparRetorno gives the first back as
// it came and raises an error for the second when it does not parse.
bool pareceMarcacao(const QString& s)
{
    const QString t = s.trimmed();
    return t.startsWith(QLatin1Char('<')) && t.endsWith(QLatin1Char('>'));
}

} // namespace

std::span<const SequenciaLimpeza> SequenciasLimpeza() { return kSequencias; }

// Compares whole names after splitting the list, so "Tiplan" does not match the row of
// "Tiplan203". The first row holding the name wins.
const SequenciaLimpeza& SequenciaDoCliente(const char* cliente)
{
    const QString c = QString::fromLatin1(cliente);
    for (const SequenciaLimpeza& s : kSequencias)
        if (QString::fromLatin1(s.clientes).split(QLatin1Char(',')).contains(c))
            return s;
    throw ZADOdUVuDuriduvor(QStringLiteral("Limpeza do retorno não definida para ") + c);
}

QString SemMarcadores(const QString& corpo, const QString& marcador)
{
    if (!pareceMarcacao(corpo))
        return corpo;
    Documento d;
    d.doc = ler(corpo.trimmed(), false);
    if (!d.doc)
        return corpo;
    xmlNodePtr raiz = xmlDocGetRootElement(d.doc);
    textos(raiz, [&](const QString& s, xmlNodePtr) {
        QString t = s.trimmed();
        // A text without the marker at either end is returned as it was, its outer blanks
        // included.
        if (!t.startsWith(marcador) && !t.endsWith(marcador))
            return s;
        // The two ends are handled separately, so a marker at one end alone is taken too: with "#"
        // as marker, "#abc#" and "abc#" both give "abc". A text that was nothing but the marker
        // becomes empty and its node is dropped by textos.
        if (t.startsWith(marcador))
            t.remove(0, marcador.size());
        if (t.endsWith(marcador))
            t.chop(marcador.size());
        return t.trimmed();
    });
    return QString::fromUtf8(platform::xml::XmlDocument::elementToXml(platform::xml::XmlNode(raiz)));
}

QString LimparRetorno(const QString& corpo, std::span<const PassoLimpeza> passos)
{
    if (passos.empty() || !pareceMarcacao(corpo))
        return corpo;
    // Decided before the parse, because the text is parsed once: a sequence that runs Entidades
    // second or third still needs the letters known from the beginning.
    bool letras = false;
    for (const P p : passos)
        letras = letras || p == P::Entidades;
    Documento d;
    d.doc = ler(corpo.trimmed(), letras);
    if (!d.doc)
        throw ZADOdUVuDuriduvor(QStringLiteral("O WebService retornou um XML mal formado."));
    xmlNodePtr raiz = xmlDocGetRootElement(d.doc);
    for (const P p : passos) {
        switch (p) {
        case P::Entidades: abrirDocumentos(raiz, true); break;
        case P::EscapesXml: abrirDocumentos(raiz, false); break;
        case P::CData: cdata(raiz); break;
        case P::EspacosEntreTags: espacos(raiz); break;
        case P::QuebrasLinha: quebras(raiz); break;
        case P::SoImprimiveis: imprimiveis(raiz); break;
        // These need no work on a tree, but stay listed so that a client's sequence can be written
        // out in full.
        case P::Declaracao:
        case P::DeclaracoesTodas:
        case P::Prefixos: break;
        }
    }
    return QString::fromUtf8(platform::xml::XmlDocument::elementToXml(platform::xml::XmlNode(raiz)));
}

} // namespace kiv::fiscal::nfse
