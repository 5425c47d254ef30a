// The element tree the NF-e reader walks: read in one pass over the text (spans into it, no
// allocation per element), or copied from the DOM layer for what that pass leaves to it.
#pragma once

#include "platform/xml/XmlDocument.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace kiv::fiscal::nfe {

class ArvoreXml;

// A unit of a name as a byte: as SSE2's packing gives it (units past 0xFF saturate), so that the tree's
// scanner can hash eight units at once. An ASCII name gives the same from its bytes and its UTF-16.
constexpr std::uint8_t byteDoNome(char c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t byteDoNome(char16_t c) { return c < 0x100 ? std::uint8_t(c) : c < 0x8000 ? 0xFF : 0; }

// The hash of a name: its length, then eight units at a time as a word of bytes, mixed by multiplying;
// the high half is kept, as the low bits of a product depend on the low bits only.
constexpr std::uint64_t kMisturaNome = 0xFF51AFD7ED558CCDull;
constexpr std::uint64_t inicioHashNome(qsizetype n) { return std::uint64_t(n) * 0x9E3779B97F4A7C15ull; }
constexpr std::uint64_t passoHashNome(std::uint64_t h, std::uint64_t palavra) { return (h ^ palavra) * kMisturaNome; }
constexpr std::uint32_t fimHashNome(std::uint64_t h) { return std::uint32_t(h >> 32); }
template <typename Unidade>
constexpr std::uint32_t hashDeNome(const Unidade* s, qsizetype n)
{
    std::uint64_t h = inicioHashNome(n);
    for (qsizetype i = 0; i < n; i += 8) {
        std::uint64_t palavra = 0;
        for (qsizetype k = 0; k < 8 && i + k < n; ++k)
            palavra |= std::uint64_t(byteDoNome(s[i + k])) << (8 * k);
        h = passoHashNome(h, palavra);
    }
    return fimHashNome(h);
}

// An ASCII element name with its hash, worked out at compile time for a literal.
struct NomeXml {
    const char* texto = nullptr;
    qsizetype tamanho = 0;
    std::uint32_t hash = 0;

    template <std::size_t N>
    consteval NomeXml(const char (&s)[N]) // NOLINT: literals convert
        : texto(s), tamanho(qsizetype(N - 1)), hash(hashDeNome(s, qsizetype(N - 1)))
    {
    }
    // A name known only at run time.
    static NomeXml de(const char* s)
    {
        NomeXml n;
        n.texto = s;
        n.tamanho = qsizetype(std::strlen(s));
        n.hash = hashDeNome(s, n.tamanho);
        return n;
    }

private:
    NomeXml() = default;
};

class NoXml {
public:
    NoXml() = default;
    [[nodiscard]] bool isNull() const { return m_arvore == nullptr; }
    // The name without prefix.
    [[nodiscard]] QString localName() const;
    [[nodiscard]] bool hasLocalName(QByteArrayView nome) const;
    // The same as a view into the tree.
    [[nodiscard]] inline QStringView nomeLocal() const;
    // Whether the element has that name.
    [[nodiscard]] inline bool chamado(const NomeXml& nome) const;
    // The hash of the name (as NomeXml gives it).
    [[nodiscard]] inline std::uint32_t hashDoNome() const;
    // First child element of that name; null when none.
    [[nodiscard]] NoXml childByLocalName(QByteArrayView nome) const;
    [[nodiscard]] NoXml childByLocalName(const char* nome) const;
    [[nodiscard, gnu::always_inline]] inline NoXml filho(const NomeXml& nome) const;
    [[nodiscard]] inline NoXml primeiroFilho() const;
    [[nodiscard]] inline NoXml proximoIrmao() const;
    // The next sibling element of the same name; null when none.
    [[nodiscard]] inline NoXml proximoDeMesmoNome() const;
    // Text of the element and its descendants, untrimmed (as the DOM layer gives it).
    [[nodiscard]] QString text() const;
    // The same, trimmed, as a view into the tree when the element holds one piece of text (the usual
    // case) and into `espaco` otherwise.
    [[nodiscard]] inline QStringView textoAparado(QString& espaco) const;
    [[nodiscard]] std::optional<QString> attribute(const QString& nome) const;

private:
    friend class ArvoreXml;
    [[nodiscard]] QStringView textoAparadoComposto(QString& espaco) const;
    NoXml(const ArvoreXml* a, int i) : m_arvore(a), m_indice(i) {}
    const ArvoreXml* m_arvore = nullptr;
    int m_indice = -1;
};

class ArvoreXml {
public:
    // Reads `texto` the way the DOM layer would read it. False, leaving the tree unusable, when the
    // text holds what this pass leaves to the DOM layer: a document type, prefixes, processing
    // instructions after the declaration, entities other than the predefined ones and character
    // references, characters outside XML, broken markup, more elements or attributes than allowed.
    bool ler(const QString& texto);
    // The tree of a document the DOM layer parsed.
    void copiar(const platform::xml::XmlNode& raiz);
    [[nodiscard]] NoXml raiz() const { return m_nos.empty() ? NoXml() : NoXml(this, 0); }
    // Lets go of the text read, keeping the room made for the next (a large file's room is freed).
    void soltar();

private:
    friend class NoXml;
    // Text is either a span of the source (position >= 0) or of our own buffer (position -1 - p).
    struct Trecho {
        int pos = 0;
        int len = 0;
    };
    struct No {
        Trecho nome;          // elements; empty for text
        Trecho texto;         // text nodes, and an element's text while it is its only child
        int primeiroFilho = -1;
        int ultimoFilho = -1;
        int proximo = -1;
        // the same links over elements only
        int primeiroElemento = -1;
        int ultimoElemento = -1;
        int proximoElemento = -1;
        // to the next sibling of the same name: set when the parent's children are indexed
        mutable int proximoMesmoNome = -1;
        int pai = -1;
        int primeiroAtributo = 0;
        int atributos = 0;
        std::uint32_t hash = 0; // of the name
        bool elemento = true;
        // The element's one text child is held in `texto`, not in a node of its own: most elements of a
        // note hold just a value, and this about halves the nodes made. A second child makes it a node.
        bool textoProprio = false;
        // Children indexed on the first look-up among them: most groups are read in one walk over
        // their children and never looked up.
        mutable bool indexado = false;
        // two bits per child name: most look-ups of a missing field end here
        mutable std::uint64_t filtro[2] = {0, 0};
    };
    // One entry per parent and child name: the first and the last child of that name (its node holds the hash).
    struct Entrada {
        int pai = -1;
        int primeiro = -1;
        int ultimo = -1;
    };
    struct Atributo {
        Trecho nome;
        Trecho valor;
    };

    [[nodiscard]] QStringView vista(Trecho t) const
    {
        return t.pos >= 0 ? QStringView(m_fonte).sliced(t.pos, t.len) : QStringView(m_proprio).sliced(-1 - t.pos, t.len);
    }
    Trecho guardar(QStringView s);
    int novoNo(int pai, bool elemento);
    void anexarTexto(int pai, Trecho texto);
    void textoEmNo(int pai);
    void textoDe(int no, QString& saida) const;
    void copiarNo(const platform::xml::XmlNode& origem, int pai);
    void limpar();
    void indexarFilhos(int no) const;
    void crescerIndice() const;
    [[nodiscard]] int filhoPorNome(int no, QByteArrayView nome, std::uint32_t hash) const
    {
        const No& pai = m_nos[size_t(no)];
        if (!pai.indexado)
            indexarFilhos(no);
        if (!(pai.filtro[0] >> (hash & 63u) & 1u) || !(pai.filtro[1] >> ((hash >> 6) & 63u) & 1u))
            return -1;
        for (std::uint32_t k = (hash ^ (std::uint32_t(no) * 0x9E3779B1u)) & m_mascara;; k = (k + 1) & m_mascara) {
            const Entrada& e = m_indice[k];
            if (e.pai < 0)
                return -1;
            if (e.pai == no && m_nos[size_t(e.primeiro)].hash == hash && mesmoNome(m_nos[size_t(e.primeiro)].nome, nome))
                return e.primeiro;
        }
    }
    [[nodiscard]] bool mesmo(Trecho t, QStringView b) const
    {
        if (t.len != b.size())
            return false;
        const QChar* a = vista(t).data();
        for (qsizetype k = 0; k < b.size(); ++k)
            if (a[k] != b[k])
                return false;
        return true;
    }
    [[nodiscard]] bool mesmoNome(Trecho t, QByteArrayView b) const
    {
        if (t.len != b.size())
            return false;
        const char16_t* a = reinterpret_cast<const char16_t*>(
            t.pos >= 0 ? m_fonte.utf16() + t.pos : m_proprio.utf16() + (-1 - t.pos));
        for (qsizetype k = 0; k < b.size(); ++k)
            if (a[k] != char16_t(static_cast<unsigned char>(b[k])))
                return false;
        return true;
    }

    QString m_fonte;
    QString m_proprio;
    std::vector<No> m_nos;
    std::vector<Atributo> m_atributos;
    // Children by parent and name, of the parents looked up so far: a look-up is one probe, not a walk.
    mutable std::vector<Entrada> m_indice;
    mutable std::uint32_t m_mascara = 0;
    mutable std::size_t m_ocupadas = 0;
};

inline QStringView NoXml::nomeLocal() const
{
    return m_arvore ? m_arvore->vista(m_arvore->m_nos[size_t(m_indice)].nome) : QStringView();
}

inline NoXml NoXml::primeiroFilho() const
{
    if (!m_arvore)
        return {};
    const int c = m_arvore->m_nos[size_t(m_indice)].primeiroElemento;
    return c < 0 ? NoXml() : NoXml(m_arvore, c);
}

inline NoXml NoXml::proximoIrmao() const
{
    if (!m_arvore)
        return {};
    const int c = m_arvore->m_nos[size_t(m_indice)].proximoElemento;
    return c < 0 ? NoXml() : NoXml(m_arvore, c);
}

inline NoXml NoXml::proximoDeMesmoNome() const
{
    if (!m_arvore)
        return {};
    const auto& no = m_arvore->m_nos[size_t(m_indice)];
    if (no.pai >= 0 && !m_arvore->m_nos[size_t(no.pai)].indexado)
        m_arvore->indexarFilhos(no.pai);
    const int c = no.proximoMesmoNome;
    return c < 0 ? NoXml() : NoXml(m_arvore, c);
}

inline bool NoXml::chamado(const NomeXml& nome) const
{
    if (!m_arvore)
        return false;
    const auto& no = m_arvore->m_nos[size_t(m_indice)];
    return no.hash == nome.hash && m_arvore->mesmoNome(no.nome, QByteArrayView(nome.texto, nome.tamanho));
}

inline QStringView NoXml::textoAparado(QString& espaco) const
{
    if (!m_arvore)
        return {};
    const auto& nos = m_arvore->m_nos;
    const auto& no = nos[size_t(m_indice)];
    QStringView t;
    if (no.textoProprio) {
        t = m_arvore->vista(no.texto);
    } else {
        const int primeiro = no.primeiroFilho;
        if (primeiro < 0)
            return {};
        if (nos[size_t(primeiro)].proximo >= 0 || nos[size_t(primeiro)].elemento)
            return textoAparadoComposto(espaco);
        t = m_arvore->vista(nos[size_t(primeiro)].texto);
    }
    // nothing to trim when it starts and ends with a printable ASCII character
    const auto visivel = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    if (!t.isEmpty() && visivel(t.front()) && visivel(t.back()))
        return t;
    return t.trimmed();
}

inline std::uint32_t NoXml::hashDoNome() const { return m_arvore ? m_arvore->m_nos[size_t(m_indice)].hash : 0; }

inline NoXml NoXml::filho(const NomeXml& nome) const
{
    if (!m_arvore)
        return {};
    const int c = m_arvore->filhoPorNome(m_indice, QByteArrayView(nome.texto, nome.tamanho), nome.hash);
    return c < 0 ? NoXml() : NoXml(m_arvore, c);
}

} // namespace kiv::fiscal::nfe
