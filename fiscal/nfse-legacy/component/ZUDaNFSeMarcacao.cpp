/*
 * Scans a well-formed XML text into a flat list of elements, lets the edit methods change names
 * and attributes in that list, and splices the changed tags back into the text. The constructor
 * parses, scans, notes which elements a signature covers and copies the list as a baseline. The
 * edit methods touch only the list, so offsets and indexes stay valid between edits. Editar runs a
 * group of edits and puts the list back when Intacto finds a covered element that differs from the
 * baseline; edits called outside Editar get no such check. Texto builds the result and parses it
 * again.
 */
#include "fiscal/nfse-legacy/component/ZUDaNFSeMarcacao.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <map>

namespace kiv::fiscal::nfselegado {

namespace {

const QString kInvalido = QStringLiteral("A mensagem montada para o webservice não é um XML válido.");

bool espaco(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// A namespace declaration's prefix ("" for the default namespace); nothing for any other attribute.
std::optional<QString> prefixoDeclarado(const QString& atributo)
{
    // The default declaration gives an empty prefix, which is a real answer and differs from the
    // nullopt for a plain attribute, so callers test the optional and not the string.
    if (atributo == QLatin1String("xmlns"))
        return QString();
    // "xmlns:" has six characters, so "xmlns:ds" gives "ds".
    if (atributo.startsWith(QLatin1String("xmlns:")))
        return atributo.mid(6);
    return std::nullopt;
}

// Without a colon indexOf gives -1, the cut starts at 0 and the whole name comes back;
// "ds:Reference" gives "Reference".
QString local(const QString& nome) { return nome.mid(nome.indexOf(QLatin1Char(':')) + 1); }

} // namespace

// Tab and line breaks go out as character references because an XML parser turns the bare
// characters in an attribute value into spaces. Both kinds of quote are escaped, so the result
// fits between either.
QString EscaparAtributo(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        case '\'': r += QStringLiteral("&#39;"); break;
        case '\t': r += QStringLiteral("&#9;"); break;
        case '\n': r += QStringLiteral("&#10;"); break;
        case '\r': r += QStringLiteral("&#13;"); break;
        default: r += c;
        }
    }
    return r;
}

// The reverse of EscaparAtributo, also taking hexadecimal references and "&apos;". An unknown
// entity or a bad number raises the invalid message; an "&" with no ";" after it is kept as a
// plain character.
QString TextoDoAtributo(const QString& escrito)
{
    QString r;
    for (qsizetype i = 0; i < escrito.size(); ++i) {
        const QChar c = escrito.at(i);
        const qsizetype fim = c == u'&' ? escrito.indexOf(QLatin1Char(';'), i) : -1;
        if (fim < 0) {
            r += c;
            continue;
        }
        const QString ref = escrito.mid(i + 1, fim - i - 1);
        if (ref == QLatin1String("amp"))
            r += u'&';
        else if (ref == QLatin1String("lt"))
            r += u'<';
        else if (ref == QLatin1String("gt"))
            r += u'>';
        else if (ref == QLatin1String("quot"))
            r += u'"';
        else if (ref == QLatin1String("apos"))
            r += u'\'';
        else if (ref.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            // "&#x41;" arrives as "#x41": two characters are dropped and "41" is read in base 16,
            // giving 65, "A". "&#65;" drops one and reads base 10.
            const uint cp = ref.startsWith(QLatin1String("#x")) ? ref.mid(2).toUInt(&ok, 16) : ref.mid(1).toUInt(&ok, 10);
            if (!ok)
                throw ZADOdUVuDuriduvor(kInvalido);
            // Going through UCS-4 lets a code point above 0xFFFF become the surrogate pair that
            // QString needs.
            const char32_t c32 = cp;
            r += QString::fromUcs4(&c32, 1);
        } else {
            throw ZADOdUVuDuriduvor(kInvalido);
        }
        // Lands on the ";" and the loop's own step moves past it.
        i = fim;
    }
    return r;
}

QString TMarcacaoXml::Elemento::localName() const { return local(nome); }

QString TMarcacaoXml::Elemento::prefixo() const
{
    const qsizetype p = nome.indexOf(QLatin1Char(':'));
    return p < 0 ? QString() : nome.left(p);
}

// The name is compared as written, prefix included. A missing attribute gives nullopt, while one
// written empty gives an empty string.
std::optional<QString> TMarcacaoXml::Elemento::valor(const QString& n) const
{
    for (const Atributo& a : atributos)
        if (a.nome == n)
            return TextoDoAtributo(a.valor);
    return std::nullopt;
}

// The order matters: Ler trusts the parse to have proved the text well-formed, MarcarAssinados
// needs the element list, and the baseline is taken last, before an edit can happen. FAssinados
// holds indexes that fit both lists, since the edit methods neither add nor remove elements.
TMarcacaoXml::TMarcacaoXml(const QString& xml) : FTexto(xml)
{
    try {
        (void)platform::xml::XmlDocument::parse(xml);
    } catch (const platform::xml::XmlError&) {
        throw ZADOdUVuDuriduvor(kInvalido);
    }
    Ler();
    MarcarAssinados();
    FOriginal = FElementos;
}

void TMarcacaoXml::Ler()
{
    // The text is well-formed: outside markup "<" starts a tag, and a tag ends at the first ">" that is not in
    // a quoted value.
    const QString& t = FTexto;
    const qsizetype n = t.size();
    // Indexes of the elements still open, innermost last; the last one is the parent of the next
    // start tag.
    QList<int> abertos;
    qsizetype i = 0;
    const auto pular = [&](const QString& fecho) {
        const qsizetype f = t.indexOf(fecho, i);
        if (f < 0)
            throw ZADOdUVuDuriduvor(kInvalido);
        i = f + fecho.size();
    };
    while (i < n) {
        if (t.at(i) != u'<') {
            ++i;
            continue;
        }
        // The longer openings are tested before the plain "<!", which would also match them and
        // stop at the first ">" inside a comment or CDATA section.
        if (t.mid(i, 4) == QLatin1String("<!--")) {
            pular(QStringLiteral("-->"));
        } else if (t.mid(i, 9) == QLatin1String("<![CDATA[")) {
            pular(QStringLiteral("]]>"));
        } else if (t.mid(i, 2) == QLatin1String("<?")) {
            pular(QStringLiteral("?>"));
        } else if (t.mid(i, 2) == QLatin1String("<!")) {
            pular(QStringLiteral(">"));
        } else if (t.mid(i, 2) == QLatin1String("</")) {
            const qsizetype inicio = i;
            pular(QStringLiteral(">"));
            if (abertos.isEmpty())
                throw ZADOdUVuDuriduvor(kInvalido);
            // In well-formed text an end tag closes the innermost open element, so its name need
            // not be compared.
            Elemento& e = FElementos[abertos.takeLast()];
            e.inicioFecho = inicio;
            e.fimFecho = i;
        } else {
            Elemento e;
            e.inicio = i;
            e.pai = abertos.isEmpty() ? -1 : abertos.last();
            qsizetype j = i + 1;
            while (j < n && !espaco(t.at(j)) && t.at(j) != u'>' && t.at(j) != u'/')
                ++j;
            e.nome = t.mid(i + 1, j - i - 1);
            for (;;) {
                while (j < n && espaco(t.at(j)))
                    ++j;
                if (j >= n)
                    throw ZADOdUVuDuriduvor(kInvalido);
                if (t.at(j) == u'>') {
                    ++j;
                    break;
                }
                // In well-formed text a "/" here is followed by ">", so two characters are passed.
                if (t.at(j) == u'/') {
                    e.vazio = true;
                    j += 2;
                    break;
                }
                // XML allows blanks around "=", hence the trim on the name and the skip before the
                // quote.
                const qsizetype igual = t.indexOf(QLatin1Char('='), j);
                if (igual < 0)
                    throw ZADOdUVuDuriduvor(kInvalido);
                Atributo a;
                a.nome = t.mid(j, igual - j).trimmed();
                j = igual + 1;
                while (j < n && espaco(t.at(j)))
                    ++j;
                if (j >= n)
                    throw ZADOdUVuDuriduvor(kInvalido);
                const QChar aspas = t.at(j);
                const qsizetype fecho = t.indexOf(aspas, j + 1);
                if (fecho < 0)
                    throw ZADOdUVuDuriduvor(kInvalido);
                a.valor = t.mid(j + 1, fecho - j - 1);
                // A value written between apostrophes may hold a quotation mark: escaped, it goes between them.
                if (aspas == u'\'')
                    a.valor.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
                e.atributos.append(a);
                j = fecho + 1;
            }
            // The end is exclusive. For <a b="1"/> at offset 0 the quotes sit at 5 and 7, the "/"
            // at 8, and fim becomes 10.
            e.fim = j;
            i = j;
            FElementos.append(e);
            // An empty element has no end tag: it is not stacked, and its inicioFecho stays -1,
            // which Texto reads as nothing to rewrite.
            if (!e.vazio)
                abertos.append(int(FElementos.size()) - 1);
        }
    }
}

void TMarcacaoXml::MarcarAssinados()
{
    // What a signature covers: the element its reference names by Id (the whole document for an empty
    // reference), and its own SignedInfo.
    std::multimap<QString, int> porId;
    // A multimap keeps elements that share an Id, so a reference to a repeated Id covers them all.
    for (int k = 0; k < FElementos.size(); ++k)
        for (const char* nome : {"Id", "id", "ID"})
            if (const std::optional<QString> v = FElementos.at(k).valor(QLatin1String(nome)))
                porId.emplace(*v, k);
    for (int r = 0; r < FElementos.size(); ++r) {
        const Elemento& e = FElementos.at(r);
        if (e.localName() == QLatin1String("SignedInfo")) {
            FAssinados.append(r);
            continue;
        }
        if (e.localName() != QLatin1String("Reference"))
            continue;
        const QString uri = e.valor(QStringLiteral("URI")).value_or(QString());
        if (uri.isEmpty()) {
            // Index 0 is the document element, the first start tag that Ler stores.
            FAssinados.append(0);
            continue;
        }
        // "#rps1" looks up "rps1". A reference that matches no Id adds no element.
        const auto [de, ate] = porId.equal_range(uri.startsWith(QLatin1Char('#')) ? uri.mid(1) : uri);
        for (auto it = de; it != ate; ++it)
            FAssinados.append(it->second);
    }
}

std::map<QString, QString> TMarcacaoXml::NoEscopo(const QList<Elemento>& elementos, int e)
{
    // Walks up from the element and prepends, so the root comes first and an inner declaration of
    // the same prefix overwrites the outer one.
    QList<int> caminho;
    for (int k = e; k >= 0; k = elementos.at(k).pai)
        caminho.prepend(k);
    std::map<QString, QString> ns;
    for (const int k : caminho)
        for (const Atributo& a : elementos.at(k).atributos)
            if (const std::optional<QString> p = prefixoDeclarado(a.nome))
                ns[*p] = TextoDoAtributo(a.valor);
    // No default namespace and an empty one are the same.
    if (const auto vazio = ns.find(QString()); vazio != ns.end() && vazio->second.isEmpty())
        ns.erase(vazio);
    return ns;
}

// Compares the current list with the baseline index by index. With no signature in the document
// nothing is covered and the answer is true.
bool TMarcacaoXml::Intacto() const
{
    // A signed element reads the same when it, everything inside it, keeps its name, its attributes and the
    // namespaces in scope: where a declaration is written does not change its canonical form.
    const auto atributos = [](const Elemento& e) {
        // A map drops the order of the attributes, and the values are unescaped, so another
        // spelling of the same value counts as equal.
        std::map<QString, QString> r;
        for (const Atributo& a : e.atributos)
            if (!prefixoDeclarado(a.nome))
                r[a.nome] = TextoDoAtributo(a.valor);
        return r;
    };
    QList<bool> coberto(FElementos.size(), false);
    for (const int a : FAssinados)
        coberto[a] = true;
    for (int i = 0; i < FElementos.size(); ++i) {
        // An element comes after its parent: what covers the parent covers it.
        const int pai = FElementos.at(i).pai;
        if (pai >= 0 && coberto.at(pai))
            coberto[i] = true;
        if (!coberto.at(i))
            continue;
        const Elemento& antes = FOriginal.at(i);
        const Elemento& agora = FElementos.at(i);
        // The scope check catches edits outside the signed element: removing a declaration from an
        // ancestor that it inherits from fails here, while writing that same declaration on the
        // signed element itself passes.
        if (antes.nome != agora.nome || atributos(antes) != atributos(agora) || NoEscopo(FOriginal, i) != NoEscopo(FElementos, i))
            return false;
    }
    return true;
}

// The edits stand or fall together: one change to a covered element also undoes those made
// elsewhere by the same call. The alterado flags are part of the copied list and go back with it.
bool TMarcacaoXml::Editar(const std::function<void(TMarcacaoXml&)>& editar)
{
    const QList<Elemento> antes = FElementos;
    editar(*this);
    if (Intacto())
        return true;
    FElementos = antes;
    return false;
}

void TMarcacaoXml::Renomear(const QString& localAntigo, const QString& localNovo, const std::function<bool(const Elemento&)>& so)
{
    for (int i = 0; i < FElementos.size(); ++i) {
        Elemento& e = FElementos[i];
        if (e.localName() != localAntigo || (so && !so(e)))
            continue;
        // The end tag needs no separate change, since Texto writes it from the same name.
        const QString p = e.prefixo();
        e.nome = p.isEmpty() ? localNovo : p + QLatin1Char(':') + localNovo;
        e.alterado = true;
    }
}

void TMarcacaoXml::TrocarNameSpaces(
    const std::function<std::optional<QString>(const QString& prefixo, const QString& valor)>& trocar,
    const std::function<bool(const Elemento&)>& so)
{
    // The decisions are taken on the document as it came, so a declaration removed does not open the way to
    // another one.
    QList<std::pair<int, qsizetype>> remover;
    // Changes are kept as pairs of element and attribute positions and applied before removals,
    // which would shift those positions.
    QList<std::tuple<int, qsizetype, QString>> mudar;
    for (int i = 0; i < FElementos.size(); ++i) {
        const Elemento& e = FElementos.at(i);
        if (so && !so(e))
            continue;
        for (qsizetype a = 0; a < e.atributos.size(); ++a) {
            const std::optional<QString> p = prefixoDeclarado(e.atributos.at(a).nome);
            if (!p)
                continue;
            const QString valor = TextoDoAtributo(e.atributos.at(a).valor);
            const std::optional<QString> novo = trocar(*p, valor);
            // The same value back leaves the tag unmarked, so it keeps its original bytes. An
            // empty optional differs from a value and goes on to the removal.
            if (novo == valor)
                continue;
            if (novo)
                mudar.append({i, a, *novo});
            else
                remover.append({i, a});
        }
    }
    for (const auto& [i, a, novo] : mudar) {
        FElementos[i].atributos[a].valor = EscaparAtributo(novo);
        FElementos[i].alterado = true;
    }
    // Positions were collected in ascending order, so removing from the back keeps the remaining
    // ones right: with attributes 0 and 2 to go, 2 leaves first.
    for (auto it = remover.crbegin(); it != remover.crend(); ++it) {
        FElementos[it->first].atributos.removeAt(it->second);
        FElementos[it->first].alterado = true;
    }
}

void TMarcacaoXml::TrocarAtributos(const std::function<std::optional<QString>(const QString& nome, const QString& valor)>& trocar)
{
    for (int i = 0; i < FElementos.size(); ++i) {
        Elemento& e = FElementos[i];
        for (Atributo& a : e.atributos) {
            if (prefixoDeclarado(a.nome))
                continue;
            const QString valor = TextoDoAtributo(a.valor);
            const std::optional<QString> novo = trocar(a.nome, valor);
            // Here an empty optional means leave as it is, unlike in TrocarNameSpaces, where it
            // removes.
            if (!novo || *novo == valor)
                continue;
            a.valor = EscaparAtributo(*novo);
            e.alterado = true;
        }
    }
}

void TMarcacaoXml::Atribuir(const std::function<bool(const Elemento&)>& em, const QString& nome, const QString& valor)
{
    if (prefixoDeclarado(nome))
        return;
    const QString escrito = EscaparAtributo(valor);
    // The predicate is called once per element, in document order; ComIdentificador relies on this
    // to pick the first match.
    for (int i = 0; i < FElementos.size(); ++i) {
        Elemento& e = FElementos[i];
        if (!em(e))
            continue;
        const auto igual = std::find_if(e.atributos.begin(), e.atributos.end(), [&](const Atributo& a) { return a.nome == nome; });
        if (igual != e.atributos.end()) {
            if (TextoDoAtributo(igual->valor) == valor)
                continue;
            igual->valor = escrito;
        } else {
            e.atributos.append({nome, escrito});
        }
        e.alterado = true;
    }
}

void TMarcacaoXml::Declarar(const std::function<bool(const Elemento&)>& em, const QList<Atributo>& declaracoes)
{
    for (int i = 0; i < FElementos.size(); ++i) {
        Elemento& e = FElementos[i];
        if (!em(e))
            continue;
        // Works on a copy, so a list holding something that is not a declaration leaves the
        // element as it was. Values go in as written, without escaping here.
        QList<Atributo> atributos = e.atributos;
        bool pode = true;
        for (const Atributo& d : declaracoes) {
            const std::optional<QString> p = prefixoDeclarado(d.nome);
            if (!p) {
                pode = false;
                break;
            }
            const auto igual = std::find_if(atributos.begin(), atributos.end(), [&](const Atributo& a) { return a.nome == d.nome; });
            if (igual != atributos.end())
                igual->valor = d.valor;
            else
                atributos.append(d);
        }
        if (!pode
            || (atributos.size() == e.atributos.size()
                && std::equal(atributos.begin(), atributos.end(), e.atributos.begin(),
                                       [](const Atributo& a, const Atributo& b) { return a.nome == b.nome && a.valor == b.valor; })))
            continue;
        e.atributos = atributos;
        e.alterado = true;
    }
}

// Offsets refer to FTexto, which stays unchanged, so edits never have to adjust each other's
// positions. Untouched tags keep their own spacing and quotes.
QString TMarcacaoXml::Texto() const
{
    struct Troca {
        qsizetype inicio, fim;
        QString texto;
    };
    QList<Troca> trocas;
    for (const Elemento& e : FElementos) {
        if (!e.alterado)
            continue;
        QString tag = QLatin1Char('<') + e.nome;
        for (const Atributo& a : e.atributos)
            tag += QLatin1Char(' ') + a.nome + QStringLiteral("=\"") + a.valor + QLatin1Char('"');
        tag += e.vazio ? QStringLiteral("/>") : QStringLiteral(">");
        trocas.append({e.inicio, e.fim, tag});
        if (e.inicioFecho >= 0)
            trocas.append({e.inicioFecho, e.fimFecho, QStringLiteral("</") + e.nome + QLatin1Char('>')});
    }
    // Without edits the very same text comes back, with no second parse.
    if (trocas.isEmpty())
        return FTexto;
    // An element's end tag is queued right after its start tag, ahead of its children. In
    // <a><b/></a> with both edited the starts queue as 0, 7, 3 and must be spliced as 0, 3, 7.
    std::sort(trocas.begin(), trocas.end(), [](const Troca& a, const Troca& b) { return a.inicio < b.inicio; });
    QString r;
    r.reserve(FTexto.size() + 64);
    qsizetype pos = 0;
    for (const Troca& t : trocas) {
        r += QStringView(FTexto).mid(pos, t.inicio - pos);
        r += t.texto;
        pos = t.fim;
    }
    r += QStringView(FTexto).mid(pos);
    // Names come from callers unchecked, so an edit could yield text that is no longer XML; it is
    // stopped here.
    try {
        (void)platform::xml::XmlDocument::parse(r);
    } catch (const platform::xml::XmlError&) {
        throw ZADOdUVuDuriduvor(kInvalido);
    }
    return r;
}

} // namespace kiv::fiscal::nfselegado
