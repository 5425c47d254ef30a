/*
 * Reads a strict subset of XML into a flat tree, or copies such a tree from a libxml2 node, and
 * lets NoXml walk it. Nodes sit in one vector and refer to each other by index; names and texts
 * are spans, either into the source kept in m_fonte or into m_proprio for text that had to be
 * decoded or copied. ler gives up with false on whatever it does not handle. Children are found by
 * name through a hash table that indexarFilhos fills for one parent at a time. A NoXml is only a
 * tree pointer and an index, so refilling or releasing the tree ends its use.
 */
#include "fiscal/nfe/document/LeituraXml.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace kiv::fiscal::nfe {

namespace {

using platform::xml::ParseOptions;

// Also sizes the stack of open elements in ler, whose push_back does no check of its own.
constexpr std::size_t kProfundidadeMaxima = 200;

// ASCII only and without the colon, so a prefixed name such as "ds:Signature" ends at the colon
// and makes ler return false.
constexpr bool letraDeNome(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
// Built at compile time so that the plain loop tests a unit with one load; restoDeNome checks c <
// 128 before indexing.
constexpr auto kRestoDeNome = [] {
    std::array<bool, 128> t{};
    for (char16_t c = 0; c < 128; ++c)
        t[c] = letraDeNome(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    return t;
}();
inline bool inicioDeNome(char16_t c) { return letraDeNome(c); }
inline bool restoDeNome(char16_t c) { return c < 128 && kRestoDeNome[c]; }
bool branco(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Names and values are scanned eight UTF-16 units at a time with SSE2, which every x86-64 has: unit by
// unit, each short name or value cost a branch that its end mispredicts. The last units of the text, and
// other machines, take the plain loop.
#if defined(__x86_64__)
inline __m128i carregar(const char16_t* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }
// Lanes of units x with lo <= x <= hi: the unsigned saturating difference is zero only then.
inline __m128i naFaixa(__m128i x, char16_t lo, char16_t hi)
{
    // A unit below lo wraps round to a large value, so one comparison covers both ends. For 'a' to
    // 'z' the width is 25: '{' gives 26 - 25 = 1 and 'A' wraps to 0xFFE0, both non-zero, hence
    // outside.
    const __m128i d = _mm_sub_epi16(x, _mm_set1_epi16(short(lo)));
    return _mm_cmpeq_epi16(_mm_subs_epu16(d, _mm_set1_epi16(short(hi - lo))), _mm_setzero_si128());
}
// The first of the eight units whose lane is clear; 8 when all are set.
inline qsizetype primeiraFora(__m128i dentro)
{
    // The byte mask has two bits per lane, hence the halving: if lane 3 is the first one clear,
    // the lowest set bit is 6 and the result is 3.
    const unsigned fora = ~unsigned(_mm_movemask_epi8(dentro)) & 0xFFFFu;
    return fora ? std::countr_zero(fora) / 2 : 8;
}
#endif

// The first unit at or after i that is not a name character.
inline qsizetype fimDoNome(const char16_t* s, qsizetype i, qsizetype n)
{
#if defined(__x86_64__)
    // A block is loaded only when all eight units lie inside the text; the remainder goes to the
    // loop below.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = carregar(s + i);
        // Setting bit 0x20 brings no other unit into the range: '@' becomes 0x60 and '[' becomes
        // 0x7B, just outside it on either side.
        const __m128i letra = naFaixa(_mm_or_si128(v, _mm_set1_epi16(0x20)), u'a', u'z'); // A-Z folded onto a-z
        // '-' and '.' are neighbours in ASCII, so one range test takes both.
        const __m128i outro = _mm_or_si128(_mm_or_si128(naFaixa(v, u'0', u'9'), naFaixa(v, u'-', u'.')),
                                           _mm_cmpeq_epi16(v, _mm_set1_epi16(u'_')));
        if (const qsizetype k = primeiraFora(_mm_or_si128(letra, outro)); k < 8)
            return i + k;
    }
#endif
    while (i < n && restoDeNome(s[i]))
        ++i;
    return i;
}

// The first unit at or after i that character data does not simply take: markup, a reference, "]" (of
// "]]>"), a control character or a surrogate.
inline qsizetype fimDoTextoComum(const char16_t* s, qsizetype i, qsizetype n)
{
#if defined(__x86_64__)
    // Stopping early is harmless, since the caller checks unit by unit from there. That is why
    // tabs, line ends and units from 0xE000 up may stop the scan although XML allows them.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = carregar(s + i);
        const __m128i marca = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(u'<')), _mm_cmpeq_epi16(v, _mm_set1_epi16(u'&'))),
            _mm_cmpeq_epi16(v, _mm_set1_epi16(u']')));
        if (const qsizetype k = primeiraFora(_mm_andnot_si128(marca, naFaixa(v, 0x20, 0xD7FF))); k < 8)
            return i + k;
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x20 || c >= 0xD800 || c == u'<' || c == u'&' || c == u']')
            break;
    }
    return i;
}

// Whether the `tamanho` units at a and at b are the same; a comes before b, and b + tamanho <= fim.
inline bool mesmasUnidades(const char16_t* a, const char16_t* b, qsizetype tamanho, const char16_t* fim)
{
    qsizetype j = 0;
#if defined(__x86_64__)
    // A load may run past the end of the name but not past fim; as a lies before b, its load stays
    // inside too.
    for (; j < tamanho && b + j + 8 <= fim; j += 8) {
        const unsigned iguais = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(carregar(a + j), carregar(b + j))));
        const qsizetype resto = std::min<qsizetype>(tamanho - j, 8);
        // Compares only the lanes that belong to the name: with three units left the mask is (1 <<
        // 6) - 1 = 0x3F, two bits for each.
        const unsigned mascara = resto == 8 ? 0xFFFFu : (1u << (2 * resto)) - 1;
        if ((iguais & mascara) != mascara)
            return false;
    }
#endif
    for (; j < tamanho; ++j)
        if (a[j] != b[j])
            return false;
    return true;
}

// hashDeNome of the `tamanho` units at s, eight packed at once where they stay before `fim`.
inline std::uint32_t hashNaFonte(const char16_t* s, qsizetype tamanho, const char16_t* fim)
{
#if defined(__x86_64__)
    // The length is rounded up to whole blocks, so a name of five units needs eight readable ones;
    // too near the end of the text, the plain hashDeNome does the work. Both ways must give the
    // same value, because names searched for are hashed with hashDeNome.
    if (s + ((tamanho + 7) & ~qsizetype(7)) <= fim) {
        std::uint64_t h = inicioHashNome(tamanho);
        for (qsizetype i = 0; i < tamanho; i += 8) {
            const __m128i v = carregar(s + i);
            // Packing to bytes loses nothing here, as the names ler passes are ASCII.
            auto palavra = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_packus_epi16(v, v)));
            // Clears the units that follow the name in the text: with five left, the low 40 bits
            // stay. Without this the hash would depend on what comes after the name.
            if (tamanho - i < 8)
                palavra &= (std::uint64_t(1) << (8 * (tamanho - i))) - 1;
            h = passoHashNome(h, palavra);
        }
        return fimHashNome(h);
    }
#endif
    return hashDeNome(s, tamanho);
}

// Whether the code unit at i starts a character XML allows; `passo` gets 2 for a surrogate pair.
inline bool caractereXml(const char16_t* s, qsizetype i, qsizetype n, int& passo)
{
    const char16_t c = s[i];
    passo = 1;
    if (c >= 0x20 && c < 0xD800)
        return true;
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return true;
    if (c >= 0xE000)
        return c != 0xFFFE && c != 0xFFFF;
    // Half a pair alone, or a pair cut by the end of the range, is refused.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        passo = 2;
        return true;
    }
    return false;
}

bool comeca(const char16_t* s, qsizetype i, qsizetype n, const char* lit)
{
    // Bounds are checked for each character, so callers may ask at any position, even close to the
    // end.
    for (qsizetype k = 0; lit[k]; ++k)
        if (i + k >= n || s[i + k] != char16_t(uchar(lit[k])))
            return false;
    return true;
}

// One of the five predefined entities or a character reference at s[i] == '&'; appends it and
// moves i past the ';'. False for anything else.
bool referencia(const char16_t* s, qsizetype& i, qsizetype n, QString& saida)
{
    qsizetype fim = i + 1;
    // The search for ';' is bounded, so a stray '&' does not scan the rest of the text; a name of
    // more than 12 units is refused.
    while (fim < n && fim - i <= 12 && s[fim] != u';')
        ++fim;
    if (fim >= n || s[fim] != u';')
        return false;
    const QStringView nome(s + i + 1, fim - i - 1);
    char32_t codigo = 0;
    if (nome == u"lt")
        codigo = u'<';
    else if (nome == u"gt")
        codigo = u'>';
    else if (nome == u"amp")
        codigo = u'&';
    else if (nome == u"quot")
        codigo = u'"';
    else if (nome == u"apos")
        codigo = u'\'';
    else if (nome.size() >= 2 && nome[0] == u'#') {
        // Only a lower-case x marks hexadecimal, as XML has it; in "&#X41;" the X is then taken
        // for a digit and refused.
        const bool hexa = nome[1] == u'x';
        const QStringView digitos = nome.sliced(hexa ? 2 : 1);
        if (digitos.isEmpty())
            return false;
        for (const QChar c : digitos) {
            const char16_t u = c.unicode();
            int d = -1;
            if (u >= u'0' && u <= u'9')
                d = u - u'0';
            else if (hexa && u >= u'a' && u <= u'f')
                d = u - u'a' + 10;
            else if (hexa && u >= u'A' && u <= u'F')
                d = u - u'A' + 10;
            if (d < 0)
                return false;
            // The limit is tested after each digit, so the product cannot overflow 32 bits however
            // many digits follow. "&#xE7;" goes 14, then 14 * 16 + 7 = 231.
            codigo = codigo * (hexa ? 16 : 10) + char32_t(d);
            if (codigo > 0x10FFFF)
                return false;
        }
        const bool valido = codigo == 0x9 || codigo == 0xA || codigo == 0xD || (codigo >= 0x20 && codigo <= 0xD7FF) ||
                            (codigo >= 0xE000 && codigo <= 0xFFFD) || (codigo >= 0x10000 && codigo <= 0x10FFFF);
        if (!valido)
            return false;
    } else {
        return false;
    }
    // i and saida change only here, once the reference has proved valid; a code above 0xFFFF adds
    // two units.
    saida += QString::fromUcs4(&codigo, 1);
    i = fim + 1;
    return true;
}

std::uint32_t hashNome(QStringView nome) { return hashDeNome(reinterpret_cast<const char16_t*>(nome.utf16()), nome.size()); }
std::uint32_t hashNome(QByteArrayView nome) { return hashDeNome(nome.data(), nome.size()); }
// The parent is mixed in because one table serves the whole tree, and the same name under many
// parents would otherwise start at the same slot.
std::uint32_t posicao(int pai, std::uint32_t hash) { return hash ^ (std::uint32_t(pai) * 0x9E3779B1u); }

// Name equality against an ASCII name.
bool mesmoNome(QStringView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k)
        if (a[k].unicode() != char16_t(uchar(b[k])))
            return false;
    return true;
}

} // namespace

// Copies s to the end of m_proprio and marks the span with a negative position: offset 0 becomes
// -1 and offset 10 becomes -11, so it can't be taken for a source position, which is zero or more.
// Being offsets, spans survive the growth of m_proprio.
ArvoreXml::Trecho ArvoreXml::guardar(QStringView s)
{
    const int pos = int(m_proprio.size());
    m_proprio += s;
    return {-1 - pos, int(s.size())};
}

// Appends a node and links it as the last child of pai, or as a root when pai is -1. Elements go
// into a second chain as well, so that a search by name skips the text nodes. The new node may
// move the vector, so callers must not keep a reference into m_nos across this call.
inline int ArvoreXml::novoNo(int pai, bool elemento)
{
    // Has to come before the new index is taken, since it adds a node of its own that must precede
    // this one in document order.
    if (pai >= 0 && m_nos[size_t(pai)].textoProprio)
        textoEmNo(pai);
    const int i = int(m_nos.size());
    m_nos.emplace_back();
    m_nos.back().elemento = elemento;
    m_nos.back().pai = pai;
    if (pai >= 0) {
        No& p = m_nos[size_t(pai)];
        if (p.ultimoFilho >= 0)
            m_nos[size_t(p.ultimoFilho)].proximo = i;
        else
            p.primeiroFilho = i;
        p.ultimoFilho = i;
        if (elemento) {
            if (p.ultimoElemento >= 0)
                m_nos[size_t(p.ultimoElemento)].proximoElemento = i;
            else
                p.primeiroElemento = i;
            p.ultimoElemento = i;
        }
    }
    return i;
}

// A second child: the text held in the element becomes its first child node.
void ArvoreXml::textoEmNo(int pai)
{
    // Cleared before novoNo runs, which would otherwise find the flag still set and call back here
    // without end.
    m_nos[size_t(pai)].textoProprio = false;
    const Trecho texto = m_nos[size_t(pai)].texto;
    m_nos[size_t(novoNo(pai, false))].texto = texto;
}

// Adds a piece of text to an element. The first piece, if no child precedes it, is held in the
// element itself, so "<a>10</a>" takes one node. In "<a>1<!-- -->2</a>" the second piece makes
// novoNo turn "1" into a child node, and "2" follows it.
inline void ArvoreXml::anexarTexto(int pai, Trecho texto)
{
    No& p = m_nos[size_t(pai)];
    if (p.primeiroFilho < 0 && !p.textoProprio) {
        p.texto = texto;
        p.textoProprio = true;
        return;
    }
    const int t = novoNo(pai, false);
    m_nos[size_t(t)].texto = texto;
}

// Has to be a power of two, because slots are found by masking with the size minus one. It takes
// 256 entries before the first growth.
constexpr std::size_t kEntradasIniciais = 512; // a note's looked-up groups need about 150

// Leaves m_fonte alone: ler sets it just before, and copiar and soltar clear it themselves.
void ArvoreXml::limpar()
{
    m_proprio.clear();
    m_nos.clear();
    m_atributos.clear();
    m_indice.assign(kEntradasIniciais, Entrada{});
    m_mascara = std::uint32_t(kEntradasIniciais - 1);
    m_ocupadas = 0;
}

// Empties the tree and gives back the memory of an unusually large document, while the vectors of
// ordinary ones are kept for the next reading.
void ArvoreXml::soltar()
{
    constexpr std::size_t kNosGuardados = 1 << 15; // about 3 MB kept at most
    m_fonte.clear();
    limpar();
    m_proprio.squeeze();
    if (m_nos.capacity() > kNosGuardados) {
        // Swapping with a temporary frees the storage; clear alone would keep the capacity.
        std::vector<No>().swap(m_nos);
        std::vector<Atributo>().swap(m_atributos);
        // The new table has the initial size again, which matches the mask that limpar has just
        // set.
        std::vector<Entrada>(kEntradasIniciais).swap(m_indice);
    }
}

// Doubles the table and places every entry anew, since a slot depends on the mask. Entries are
// already distinct, so no names are compared, and m_ocupadas stays as it is.
void ArvoreXml::crescerIndice() const
{
    std::vector<Entrada> antigo(m_indice.size() * 2);
    antigo.swap(m_indice);
    m_mascara = std::uint32_t(m_indice.size() - 1);
    for (const Entrada& e : antigo) {
        if (e.pai < 0)
            continue;
        std::uint32_t k = posicao(e.pai, m_nos[size_t(e.primeiro)].hash) & m_mascara;
        while (m_indice[k].pai >= 0)
            k = (k + 1) & m_mascara;
        m_indice[k] = e;
    }
}

// Enters the element children of one node in the table, one entry per name, with repeated names
// chained through proximoMesmoNome. It must run once per node, which indexado records: a second
// run would link the last child of a name back to the first and close the chain into a loop.
void ArvoreXml::indexarFilhos(int no) const
{
    const No& pai = m_nos[size_t(no)];
    pai.indexado = true;
    // in document order, so that the first child of a name is the entry's first
    for (int i = pai.primeiroElemento; i >= 0; i = m_nos[size_t(i)].proximoElemento) {
        const No& filho = m_nos[size_t(i)];
        // Two bits per name, from hash bits 0 to 5 and 6 to 11: a hash ending in 0xABC sets bit 60
        // of the first word and bit 42 of the second. A clear bit proves that no child has that
        // hash; set bits prove nothing.
        pai.filtro[0] |= std::uint64_t(1) << (filho.hash & 63u);
        pai.filtro[1] |= std::uint64_t(1) << ((filho.hash >> 6) & 63u);
        // Done before the slot is computed, as growing changes the mask. Keeping the table at most
        // half full also guarantees the free slot that ends the probing below.
        if (2 * (m_ocupadas + 1) > m_indice.size())
            crescerIndice();
        const QStringView nome = vista(filho.nome);
        for (std::uint32_t k = posicao(no, filho.hash) & m_mascara;; k = (k + 1) & m_mascara) {
            Entrada& e = m_indice[k];
            if (e.pai < 0) {
                e = {no, i, i};
                ++m_ocupadas;
                break;
            }
            // The parent and the hash are compared first; the names themselves are compared only
            // when both agree, to tell colliding hashes apart.
            if (e.pai == no && m_nos[size_t(e.primeiro)].hash == filho.hash && mesmo(m_nos[size_t(e.primeiro)].nome, nome)) {
                m_nos[size_t(e.ultimo)].proximoMesmoNome = i;
                e.ultimo = i;
                break;
            }
        }
    }
}

// Parses texto in one pass, building the nodes as it goes, and returns true only when the whole
// text was taken. After false the tree may hold the part read so far, so its content must not be
// used.
bool ArvoreXml::ler(const QString& texto)
{
    const ParseOptions limites;
    // Kept for as long as the tree is, because most spans are positions in this text; the scan
    // below reads from it too.
    m_fonte = texto;
    limpar();
    if (texto.size() > limites.maxBytes)
        return false;
    const char16_t* s = reinterpret_cast<const char16_t*>(m_fonte.utf16());
    const qsizetype n = m_fonte.size();
    // An estimate of one node per eight units, to spare the vector most of its regrowth.
    m_nos.reserve(size_t(n / 8));
    qsizetype i = 0;
    int passo = 1;

    // The declaration, only at the very start; its content as plain as our own files have it.
    if (comeca(s, i, n, "<?xml") && i + 5 < n && branco(s[i + 5])) {
        qsizetype fim = i + 5;
        while (fim + 1 < n && !(s[fim] == u'?' && s[fim + 1] == u'>')) {
            const char16_t c = s[fim];
            if (!(restoDeNome(c) || branco(c) || c == u'=' || c == u'"' || c == u'\''))
                return false;
            ++fim;
        }
        // A version is required, but neither it nor a named encoding is interpreted: the text is
        // already UTF-16.
        if (fim + 1 >= n || QStringView(s + i, fim - i).indexOf(u"version") < 0)
            return false;
        i = fim + 2;
    }
    // Blanks and comments around the root; a comment may not hold "--".
    const auto comentario = [&]() {
        qsizetype k = i + 4;
        while (k + 1 < n && !(s[k] == u'-' && s[k + 1] == u'-')) {
            if (!caractereXml(s, k, n, passo))
                return false;
            k += passo;
        }
        // The first "--" has to be the one that ends the comment, so "<!-- a -- b -->" is refused.
        if (k + 2 >= n || s[k + 2] != u'>')
            return false;
        i = k + 3;
        return true;
    };
    const auto entorno = [&]() {
        while (i < n) {
            if (branco(s[i]))
                ++i;
            else if (comeca(s, i, n, "<!--")) {
                if (!comentario())
                    return false;
            } else
                break;
        }
        return true;
    };
    // Document types and processing instructions stop entorno without being consumed and fail
    // here, since no name starts after their '<'. From here on the loop can count on i < n and on
    // a root start tag coming first.
    if (!entorno() || i >= n || s[i] != u'<' || i + 1 >= n || !inicioDeNome(s[i + 1]))
        return false;

    // the open elements (depth is limited, see below)
    struct Pilha {
        // Holds node indices rather than pointers, as m_nos moves while it grows.
        std::array<int, kProfundidadeMaxima + 1> v;
        std::size_t n = 0;
        [[nodiscard]] bool empty() const { return n == 0; }
        [[nodiscard]] std::size_t size() const { return n; }
        [[nodiscard]] int back() const { return v[n - 1]; }
        void pop_back() { --n; }
        void push_back(int e) { v[n++] = e; }
    } abertos;
    QString decodificado;
    qsizetype elementos = 0;
    while (true) {
        if (s[i] == u'<') {
            if (i + 1 < n && s[i + 1] == u'/') {
                // end tag: the name of the element open last
                const qsizetype ini = i + 2;
                if (abertos.empty())
                    return false;
                const Trecho aberto = m_nos[size_t(abertos.back())].nome;
                // Compares the end tag with the source of the start tag directly. The name's
                // position is never negative here, because ler takes names from the source without
                // copying them.
                if (ini + aberto.len > n || !mesmasUnidades(s + aberto.pos, s + ini, aberto.len, s + n))
                    return false;
                qsizetype k = ini + aberto.len;
                if (k < n && restoDeNome(s[k]))
                    return false; // a longer name
                while (k < n && branco(s[k]))
                    ++k;
                if (k >= n || s[k] != u'>')
                    return false;
                i = k + 1;
                abertos.pop_back();
                if (abertos.empty())
                    break;
            } else if (i + 1 < n && s[i + 1] == u'!' && comeca(s, i, n, "<!--")) {
                // Comments leave no node, but the text before and after one is stored as separate
                // pieces.
                if (!comentario())
                    return false;
            } else if (i + 1 < n && s[i + 1] == u'!' && comeca(s, i, n, "<![CDATA[")) {
                qsizetype k = i + 9;
                bool cr = false;
                while (k + 2 < n && !(s[k] == u']' && s[k + 1] == u']' && s[k + 2] == u'>')) {
                    if (!caractereXml(s, k, n, passo))
                        return false;
                    // A literal CR has to be turned into a line feed, as XML asks of a parser, so
                    // only then does the content need a copy.
                    cr = cr || s[k] == u'\r';
                    k += passo;
                }
                if (k + 2 >= n)
                    return false;
                const QStringView conteudo(s + i + 9, k - i - 9);
                if (!cr) {
                    anexarTexto(abertos.back(), {int(i + 9), int(conteudo.size())});
                } else {
                    decodificado.clear();
                    // "a\r\nb\rc" becomes "a\nb\nc": a CR LF pair gives one line feed, and so does
                    // a CR alone.
                    for (qsizetype j = 0; j < conteudo.size(); ++j) {
                        if (conteudo[j] == u'\r') {
                            decodificado += u'\n';
                            if (j + 1 < conteudo.size() && conteudo[j + 1] == u'\n')
                                ++j;
                        } else {
                            decodificado += conteudo[j];
                        }
                    }
                    anexarTexto(abertos.back(), guardar(decodificado));
                }
                i = k + 3;
            } else if (i + 1 < n && inicioDeNome(s[i + 1])) {
                // start tag
                if (++elementos > limites.maxElements)
                    return false;
                qsizetype k = fimDoNome(s, i + 1, n);
                const std::uint32_t hash = hashNaFonte(s + i + 1, k - i - 1, s + n);
                const int e = novoNo(abertos.empty() ? -1 : abertos.back(), true);
                m_nos[size_t(e)].nome = {int(i + 1), int(k - i - 1)};
                m_nos[size_t(e)].hash = hash;
                // The attributes of an element lie together in m_atributos, since all of them are
                // read before any child is; a start and a count are enough.
                m_nos[size_t(e)].primeiroAtributo = int(m_atributos.size());
                while (true) {
                    const qsizetype antes = k;
                    while (k < n && branco(s[k]))
                        ++k;
                    if (k >= n)
                        return false;
                    if (s[k] == u'>' || s[k] == u'/')
                        break;
                    // Without a blank in between, a second attribute is refused, as in b="1"c="2".
                    // A prefixed start-tag name ends up here too, stopped at its colon.
                    if (k == antes || !inicioDeNome(s[k]))
                        return false;
                    const qsizetype iniNome = k;
                    k = fimDoNome(s, k, n);
                    const QStringView nome(s + iniNome, k - iniNome);
                    while (k < n && branco(s[k]))
                        ++k;
                    // A prefixed declaration such as xmlns:ds is refused at this point, because
                    // the name ended at the colon and no '=' follows.
                    if (k >= n || s[k] != u'=')
                        return false;
                    ++k;
                    while (k < n && branco(s[k]))
                        ++k;
                    if (k >= n || (s[k] != u'"' && s[k] != u'\''))
                        return false;
                    const char16_t aspas = s[k++];
                    const qsizetype iniValor = k;
                    // Stays true while the value can be used as it stands in the source, with no
                    // reference to resolve and no tab or line end to turn into a space.
                    bool simples = true;
                    while (k < n && s[k] != aspas) {
                        if (s[k] == u'<' || !caractereXml(s, k, n, passo))
                            return false;
                        if (s[k] == u'&' || s[k] == u'\t' || s[k] == u'\n' || s[k] == u'\r')
                            simples = false;
                        k += passo;
                    }
                    if (k >= n)
                        return false;
                    const QStringView valor(s + iniValor, k - iniValor);
                    ++k;
                    if (nome == u"xmlns") {
                        // a namespace declaration, not an attribute; others than ours go to the DOM
                        // layer, which judges them
                        if (valor != u"http://www.portalfiscal.inf.br/nfe" &&
                            valor != u"http://www.w3.org/2000/09/xmldsig#")
                            return false;
                        continue;
                    }
                    No& el = m_nos[size_t(e)];
                    // A repeated attribute is not well-formed XML; the values are not compared,
                    // only the names.
                    for (int a = el.primeiroAtributo; a < el.primeiroAtributo + el.atributos; ++a)
                        if (vista(m_atributos[size_t(a)].nome) == nome)
                            return false;
                    if (el.atributos == ParseOptions::kMaxAttributes)
                        return false;
                    Atributo atributo{{int(iniNome), int(nome.size())}, {int(iniValor), int(valor.size())}};
                    if (!simples) {
                        // blanks become spaces (CR LF one space); references stand for their character
                        decodificado.clear();
                        for (qsizetype j = 0; j < valor.size();) {
                            const char16_t c = valor[j].unicode();
                            if (c == u'&') {
                                qsizetype r = iniValor + j;
                                // The end of the value is passed as the limit, so a reference
                                // can't take its ';' from beyond the closing quote.
                                if (!referencia(s, r, iniValor + valor.size(), decodificado))
                                    return false;
                                j = r - iniValor;
                                continue;
                            }
                            if (c == u'\r' && j + 1 < valor.size() && valor[j + 1] == u'\n')
                                ++j;
                            // Only literal blanks change: a line feed typed in the value becomes a
                            // space, while one written as "&#10;" was appended by referencia above
                            // and stays a line feed.
                            decodificado += (c == u'\t' || c == u'\n' || c == u'\r') ? QChar(u' ') : valor[j];
                            ++j;
                        }
                        atributo.valor = guardar(decodificado);
                    }
                    m_atributos.push_back(atributo);
                    ++m_nos[size_t(e)].atributos;
                }
                if (s[k] == u'/') {
                    if (k + 1 >= n || s[k + 1] != u'>')
                        return false;
                    i = k + 2;
                    // An element closed in its own tag is never pushed, so an empty stack here
                    // means that it was the root.
                    if (abertos.empty())
                        break; // the root, empty
                } else {
                    i = k + 1;
                    // deep nesting is the DOM layer's to judge (it has a depth limit; we walk text recursively)
                    if (abertos.size() >= kProfundidadeMaxima)
                        return false;
                    abertos.push_back(e);
                }
            } else {
                return false; // processing instructions, document types and the like go to the DOM layer
            }
        } else {
            // character data up to the next markup
            bool simples = true;
            // the usual characters need no other check
            qsizetype k = fimDoTextoComum(s, i, n);
            // Goes on from where the quick scan stopped, now checking each character: a lone ']'
            // is accepted, "]]>" is not, and a reference is only noted here and resolved below.
            while (k < n && s[k] != u'<') {
                const char16_t c = s[k];
                if (c == u'&' || c == u'\r')
                    simples = false;
                else if (c == u']' && k + 2 < n && s[k + 1] == u']' && s[k + 2] == u'>')
                    return false;
                if (!caractereXml(s, k, n, passo))
                    return false;
                k += passo;
            }
            // Text that reaches the end of the input means that some element was never closed.
            if (k >= n)
                return false;
            if (simples) {
                anexarTexto(abertos.back(), {int(i), int(k - i)});
            } else {
                decodificado.clear();
                // Decodes the run up to the next '<': "a&lt;", CR, LF, "b" becomes "a<", LF, "b".
                // A CR written as a reference is kept, since only literal ones are converted.
                for (qsizetype j = i; j < k;) {
                    if (s[j] == u'&') {
                        if (!referencia(s, j, k, decodificado))
                            return false;
                        continue;
                    }
                    if (s[j] == u'\r') {
                        decodificado += u'\n';
                        j += (j + 1 < k && s[j + 1] == u'\n') ? 2 : 1;
                        continue;
                    }
                    decodificado += QChar(s[j]);
                    ++j;
                }
                anexarTexto(abertos.back(), guardar(decodificado));
            }
            i = k;
        }
        // The loop leaves through break once the root is closed, so running out of text here means
        // an element is still open.
        if (i >= n)
            return false;
    }
    // After the root only blanks and comments may follow; a second root or loose text gives false.
    return entorno() && i == n;
}

// Copies one element and, recursively, its children. Every name and text goes into m_proprio, so
// the tree does not depend on the libxml2 document afterwards. Hashes are left for copiar to fill
// in.
void ArvoreXml::copiarNo(const platform::xml::XmlNode& origem, int pai)
{
    const int e = novoNo(pai, true);
    m_nos[size_t(e)].nome = guardar(origem.localName());
    m_nos[size_t(e)].primeiroAtributo = int(m_atributos.size());
    const xmlNode* raw = origem.raw();
    // libxml2 keeps namespace declarations apart from the properties, so they don't appear as
    // attributes, just as in ler.
    for (const xmlAttr* a = raw->properties; a; a = a->next) {
        // libxml2 allocates this string for the caller, so it is released once both conversions
        // are done.
        xmlChar* valor = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
        const Trecho nome = guardar(QString::fromUtf8(reinterpret_cast<const char*>(a->name)));
        const Trecho v = guardar(QString::fromUtf8(reinterpret_cast<const char*>(valor)));
        xmlFree(valor);
        m_atributos.push_back({nome, v});
        ++m_nos[size_t(e)].atributos;
    }
    for (xmlNode* c = raw->children; c; c = c->next) {
        // Elements, text and CDATA are taken; comments and other kinds of node are passed over.
        if (c->type == XML_ELEMENT_NODE) {
            copiarNo(platform::xml::XmlNode(c), e);
        } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            anexarTexto(e, guardar(QString::fromUtf8(reinterpret_cast<const char*>(c->content))));
        }
    }
}

void ArvoreXml::copiar(const platform::xml::XmlNode& raiz)
{
    m_fonte.clear();
    limpar();
    if (!raiz.isNull())
        copiarNo(raiz, -1);
    // The search by name relies on these hashes, so they are set before the tree is handed to
    // readers. Text nodes have no name and are skipped.
    for (No& no : m_nos)
        if (no.elemento)
            no.hash = hashNome(vista(no.nome));
}

// Appends all the text below a node in document order: "<a>x<b>y</b>z</a>" gives "xyz". It
// recurses once per level, which ler bounds by its depth limit.
void ArvoreXml::textoDe(int no, QString& saida) const
{
    if (m_nos[size_t(no)].textoProprio) {
        saida += vista(m_nos[size_t(no)].texto);
        return;
    }
    for (int c = m_nos[size_t(no)].primeiroFilho; c >= 0; c = m_nos[size_t(c)].proximo) {
        if (m_nos[size_t(c)].elemento)
            textoDe(c, saida);
        else
            saida += vista(m_nos[size_t(c)].texto);
    }
}

QString NoXml::localName() const
{
    return m_arvore ? m_arvore->vista(m_arvore->m_nos[size_t(m_indice)].nome).toString() : QString();
}

bool NoXml::hasLocalName(QByteArrayView nome) const
{
    // A NoXml without a tree matches no name; the readers here that test m_arvore answer with an
    // empty result in the same way.
    if (!m_arvore)
        return false;
    return mesmoNome(m_arvore->vista(m_arvore->m_nos[size_t(m_indice)].nome), nome);
}

NoXml NoXml::childByLocalName(QByteArrayView nome) const
{
    if (!m_arvore)
        return {};
    // The hash is computed on each call from the name given; the overload for a C string takes it
    // from NomeXml instead.
    const int c = m_arvore->filhoPorNome(m_indice, nome, hashNome(nome));
    return c < 0 ? NoXml() : NoXml(m_arvore, c);
}

NoXml NoXml::childByLocalName(const char* nome) const
{
    if (!m_arvore)
        return {};
    const NomeXml n = NomeXml::de(nome);
    const int c = m_arvore->filhoPorNome(m_indice, QByteArrayView(n.texto, n.tamanho), n.hash);
    return c < 0 ? NoXml() : NoXml(m_arvore, c);
}

QString NoXml::text() const
{
    if (!m_arvore)
        return {};
    const auto& nos = m_arvore->m_nos;
    // The commonest shape, a single text and nothing else, is answered from its span without
    // walking any children.
    if (nos[size_t(m_indice)].textoProprio)
        return m_arvore->vista(nos[size_t(m_indice)].texto).toString();
    const int primeiro = nos[size_t(m_indice)].primeiroFilho;
    if (primeiro < 0)
        return {};
    if (nos[size_t(primeiro)].proximo < 0 && !nos[size_t(primeiro)].elemento)
        return m_arvore->vista(nos[size_t(primeiro)].texto).toString();
    QString saida;
    m_arvore->textoDe(m_indice, saida);
    return saida;
}

// Gathers the text into espaco and returns a trimmed view of it, so espaco must outlive the view
// and stay unchanged. Unlike text(), it does not test m_arvore, so the node must belong to a tree.
QStringView NoXml::textoAparadoComposto(QString& espaco) const
{
    espaco.clear();
    m_arvore->textoDe(m_indice, espaco);
    return QStringView(espaco).trimmed();
}

// Tells an absent attribute, nullopt, from one present with an empty value, an empty string. The
// names are compared in turn, and ler's refusal of repeats means at most one matches there.
std::optional<QString> NoXml::attribute(const QString& nome) const
{
    if (!m_arvore)
        return std::nullopt;
    const auto& el = m_arvore->m_nos[size_t(m_indice)];
    for (int a = el.primeiroAtributo; a < el.primeiroAtributo + el.atributos; ++a)
        if (m_arvore->vista(m_arvore->m_atributos[size_t(a)].nome) == nome)
            return m_arvore->vista(m_arvore->m_atributos[size_t(a)].valor).toString();
    return std::nullopt;
}

} // namespace kiv::fiscal::nfe
