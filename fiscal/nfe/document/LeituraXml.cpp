#include "fiscal/nfe/document/LeituraXml.h"

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace kiv::fiscal::nfe {

namespace {

using platform::xml::ParseOptions;

constexpr std::size_t kProfundidadeMaxima = 200;

constexpr bool letraDeNome(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
constexpr auto kRestoDeNome = [] {
    std::array<bool, 128> t{};
    for (char16_t c = 0; c < 128; ++c)
        t[c] = letraDeNome(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    return t;
}();
inline bool inicioDeNome(char16_t c) { return letraDeNome(c); }
inline bool restoDeNome(char16_t c) { return c < 128 && kRestoDeNome[c]; }
bool branco(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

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
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        passo = 2;
        return true;
    }
    return false;
}

bool comeca(const char16_t* s, qsizetype i, qsizetype n, const char* lit)
{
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
    saida += QString::fromUcs4(&codigo, 1);
    i = fim + 1;
    return true;
}

// FNV-1a over the code units; an ASCII name gives the same from its bytes and from its UTF-16.
std::uint32_t hashNome(QStringView nome)
{
    std::uint32_t h = kHashNomeInicial;
    for (const QChar c : nome)
        h = passoHashNome(h, c.unicode());
    return h;
}
std::uint32_t hashNome(QByteArrayView nome)
{
    std::uint32_t h = kHashNomeInicial;
    for (const char c : nome)
        h = passoHashNome(h, uchar(c));
    return h;
}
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

ArvoreXml::Trecho ArvoreXml::guardar(QStringView s)
{
    const int pos = int(m_proprio.size());
    m_proprio += s;
    return {-1 - pos, int(s.size())};
}

inline int ArvoreXml::novoNo(int pai, bool elemento)
{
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

void ArvoreXml::limpar()
{
    m_proprio.clear();
    m_nos.clear();
    m_atributos.clear();
    // the index keeps its room: indexar clears what it uses
    m_mascara = 0;
}

void ArvoreXml::soltar()
{
    constexpr std::size_t kNosGuardados = 1 << 15; // about 3 MB kept at most
    m_fonte.clear();
    limpar();
    m_proprio.squeeze();
    if (m_nos.capacity() > kNosGuardados) {
        std::vector<No>().swap(m_nos);
        std::vector<Atributo>().swap(m_atributos);
        std::vector<Entrada>().swap(m_indice);
        std::vector<int>().swap(m_ultimos);
    }
}

void ArvoreXml::indexar(std::size_t elementos)
{
    std::size_t tamanho = 16;
    while (tamanho < 2 * elementos)
        tamanho *= 2;
    // every field -1: a free entry (pai < 0)
    if (m_indice.size() != tamanho)
        m_indice.resize(tamanho);
    std::memset(static_cast<void*>(m_indice.data()), 0xFF, tamanho * sizeof(Entrada));
    if (m_ultimos.size() != tamanho)
        m_ultimos.resize(tamanho);
    m_mascara = std::uint32_t(tamanho - 1);
    // in document order, so that the first child of a name is the entry's first
    for (int i = 0; i < int(m_nos.size()); ++i) {
        No& no = m_nos[size_t(i)];
        if (!no.elemento || no.pai < 0)
            continue;
        const QStringView nome = vista(no.nome);
        No& pai = m_nos[size_t(no.pai)];
        pai.filtro[0] |= std::uint64_t(1) << (no.hash & 63u);
        pai.filtro[1] |= std::uint64_t(1) << ((no.hash >> 6) & 63u);
        for (std::uint32_t k = posicao(no.pai, no.hash) & m_mascara;; k = (k + 1) & m_mascara) {
            Entrada& e = m_indice[k];
            if (e.pai < 0) {
                e = {no.pai, i};
                m_ultimos[k] = i;
                break;
            }
            if (e.pai == no.pai && m_nos[size_t(e.primeiro)].hash == no.hash && mesmo(m_nos[size_t(e.primeiro)].nome, nome)) {
                m_nos[size_t(m_ultimos[k])].proximoMesmoNome = i;
                m_ultimos[k] = i;
                break;
            }
        }
    }
}

bool ArvoreXml::ler(const QString& texto)
{
    const ParseOptions limites;
    m_fonte = texto;
    limpar();
    if (texto.size() > limites.maxBytes)
        return false;
    const char16_t* s = reinterpret_cast<const char16_t*>(m_fonte.utf16());
    const qsizetype n = m_fonte.size();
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
    if (!entorno() || i >= n || s[i] != u'<' || i + 1 >= n || !inicioDeNome(s[i + 1]))
        return false;

    // the open elements (depth is limited, see below)
    struct Pilha {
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
                if (ini + aberto.len > n)
                    return false;
                for (int j = 0; j < aberto.len; ++j)
                    if (s[aberto.pos + j] != s[ini + j])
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
            } else if (comeca(s, i, n, "<!--")) {
                if (!comentario())
                    return false;
            } else if (comeca(s, i, n, "<![CDATA[")) {
                qsizetype k = i + 9;
                bool cr = false;
                while (k + 2 < n && !(s[k] == u']' && s[k + 1] == u']' && s[k + 2] == u'>')) {
                    if (!caractereXml(s, k, n, passo))
                        return false;
                    cr = cr || s[k] == u'\r';
                    k += passo;
                }
                if (k + 2 >= n)
                    return false;
                const QStringView conteudo(s + i + 9, k - i - 9);
                const int t = novoNo(abertos.back(), false);
                if (!cr) {
                    m_nos[size_t(t)].texto = {int(i + 9), int(conteudo.size())};
                } else {
                    decodificado.clear();
                    for (qsizetype j = 0; j < conteudo.size(); ++j) {
                        if (conteudo[j] == u'\r') {
                            decodificado += u'\n';
                            if (j + 1 < conteudo.size() && conteudo[j + 1] == u'\n')
                                ++j;
                        } else {
                            decodificado += conteudo[j];
                        }
                    }
                    m_nos[size_t(t)].texto = guardar(decodificado);
                }
                i = k + 3;
            } else if (i + 1 < n && inicioDeNome(s[i + 1])) {
                // start tag
                if (++elementos > limites.maxElements)
                    return false;
                qsizetype k = i + 1;
                std::uint32_t hash = kHashNomeInicial;
                while (k < n && restoDeNome(s[k]))
                    hash = passoHashNome(hash, s[k++]);
                const int e = novoNo(abertos.empty() ? -1 : abertos.back(), true);
                m_nos[size_t(e)].nome = {int(i + 1), int(k - i - 1)};
                m_nos[size_t(e)].hash = hash;
                m_nos[size_t(e)].primeiroAtributo = int(m_atributos.size());
                while (true) {
                    const qsizetype antes = k;
                    while (k < n && branco(s[k]))
                        ++k;
                    if (k >= n)
                        return false;
                    if (s[k] == u'>' || s[k] == u'/')
                        break;
                    if (k == antes || !inicioDeNome(s[k]))
                        return false;
                    const qsizetype iniNome = k;
                    while (k < n && restoDeNome(s[k]))
                        ++k;
                    const QStringView nome(s + iniNome, k - iniNome);
                    while (k < n && branco(s[k]))
                        ++k;
                    if (k >= n || s[k] != u'=')
                        return false;
                    ++k;
                    while (k < n && branco(s[k]))
                        ++k;
                    if (k >= n || (s[k] != u'"' && s[k] != u'\''))
                        return false;
                    const char16_t aspas = s[k++];
                    const qsizetype iniValor = k;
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
                                if (!referencia(s, r, iniValor + valor.size(), decodificado))
                                    return false;
                                j = r - iniValor;
                                continue;
                            }
                            if (c == u'\r' && j + 1 < valor.size() && valor[j + 1] == u'\n')
                                ++j;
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
            qsizetype k = i;
            bool simples = true;
            // the usual characters need no other check
            while (k < n) {
                const char16_t c = s[k];
                if (c < 0x20 || c >= 0xD800 || c == u'<' || c == u'&' || c == u']')
                    break;
                ++k;
            }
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
            if (k >= n)
                return false;
            const int t = novoNo(abertos.back(), false);
            if (simples) {
                m_nos[size_t(t)].texto = {int(i), int(k - i)};
            } else {
                decodificado.clear();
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
                m_nos[size_t(t)].texto = guardar(decodificado);
            }
            i = k;
        }
        if (i >= n)
            return false;
    }
    if (!entorno() || i != n)
        return false;
    indexar(std::size_t(elementos));
    return true;
}

void ArvoreXml::copiarNo(const platform::xml::XmlNode& origem, int pai)
{
    const int e = novoNo(pai, true);
    m_nos[size_t(e)].nome = guardar(origem.localName());
    m_nos[size_t(e)].primeiroAtributo = int(m_atributos.size());
    const xmlNode* raw = origem.raw();
    for (const xmlAttr* a = raw->properties; a; a = a->next) {
        xmlChar* valor = xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a));
        const Trecho nome = guardar(QString::fromUtf8(reinterpret_cast<const char*>(a->name)));
        const Trecho v = guardar(QString::fromUtf8(reinterpret_cast<const char*>(valor)));
        xmlFree(valor);
        m_atributos.push_back({nome, v});
        ++m_nos[size_t(e)].atributos;
    }
    for (xmlNode* c = raw->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE) {
            copiarNo(platform::xml::XmlNode(c), e);
        } else if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
            const int t = novoNo(e, false);
            m_nos[size_t(t)].texto = guardar(QString::fromUtf8(reinterpret_cast<const char*>(c->content)));
        }
    }
}

void ArvoreXml::copiar(const platform::xml::XmlNode& raiz)
{
    m_fonte.clear();
    limpar();
    if (!raiz.isNull())
        copiarNo(raiz, -1);
    std::size_t elementos = 0;
    for (No& no : m_nos)
        if (no.elemento) {
            no.hash = hashNome(vista(no.nome));
            ++elementos;
        }
    indexar(elementos);
}

void ArvoreXml::textoDe(int no, QString& saida) const
{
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
    if (!m_arvore)
        return false;
    return mesmoNome(m_arvore->vista(m_arvore->m_nos[size_t(m_indice)].nome), nome);
}

NoXml NoXml::childByLocalName(QByteArrayView nome) const
{
    if (!m_arvore)
        return {};
    const int c = m_arvore->filhoPorNome(m_indice, nome, hashNome(nome));
    return c < 0 ? NoXml() : NoXml(m_arvore, c);
}

NoXml NoXml::childByLocalName(const char* nome) const
{
    if (!m_arvore)
        return {};
    // length and hash in one pass
    std::uint32_t h = 2166136261u;
    qsizetype n = 0;
    for (; nome[n]; ++n)
        h = (h ^ uchar(nome[n])) * 16777619u;
    const int c = m_arvore->filhoPorNome(m_indice, QByteArrayView(nome, n), h);
    return c < 0 ? NoXml() : NoXml(m_arvore, c);
}

QString NoXml::text() const
{
    if (!m_arvore)
        return {};
    const auto& nos = m_arvore->m_nos;
    const int primeiro = nos[size_t(m_indice)].primeiroFilho;
    if (primeiro < 0)
        return {};
    if (nos[size_t(primeiro)].proximo < 0 && !nos[size_t(primeiro)].elemento)
        return m_arvore->vista(nos[size_t(primeiro)].texto).toString();
    QString saida;
    m_arvore->textoDe(m_indice, saida);
    return saida;
}

QStringView NoXml::textoAparadoComposto(QString& espaco) const
{
    espaco.clear();
    m_arvore->textoDe(m_indice, espaco);
    return QStringView(espaco).trimmed();
}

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
