// XML text written straight out, element after element, escaped as the DOM layer's serialiser does
// (XmlDocument::toXml): "&", "<", ">" and CR in text; those, the double quote, LF and TAB in attributes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kiv::fiscal::nfe {

// An element or attribute name: a literal's bytes with its length, counted where the literal stands.
struct Nome {
    const char* p = "";
    int n = 0;

    constexpr Nome() = default;
    template <std::size_t N>
    consteval Nome(const char (&s)[N]) : p(s), n(int(N - 1))
    {
    }
    constexpr Nome(const char* s, int tamanho) : p(s), n(tamanho) {}
    // A name that is not a literal (an older layout's, a caller's).
    static Nome de(const char* s) { return Nome(s, int(std::strlen(s))); }
    constexpr operator const char*() const { return p; }
    [[nodiscard]] QString texto() const { return QString::fromLatin1(p, n); }
};

class EscritaXml {
public:
    // Empties the text, keeping room for `reserva` bytes; `prefixo` ("nfe:") goes before every name
    // written with it.
    void limpar(qsizetype reserva, QByteArrayView prefixo);
    void setPrefixo(QByteArrayView prefixo) { m_prefixo = prefixo.toByteArray(); }
    [[nodiscard]] const QByteArray& prefixo() const { return m_prefixo; }

    // Where the next byte goes.
    [[nodiscard]] qsizetype posicao() const { return m_fim - m_texto.data(); }
    // Whether all written since `vigiarCanonico` stands in canonical XML form as written (what a signer digests):
    // no prefix, plain names, no namespace declared, attributes in canonical order, no CDATA, and no character
    // whose escape here is not canonical form's (CR, in an attribute also '>', LF and TAB) or that XML refuses.
    void vigiarCanonico() { m_canonico = true; }
    [[nodiscard]] bool canonico() const { return m_canonico; }

    // "<tag": attributes may follow until the first content.
    void abrir(Nome tag)
    {
        fecharInicio();
        if (!m_prefixo.isEmpty() || !nomeSimples(tag)) [[unlikely]]
            m_canonico = false;
        m_tamanhoUltimoAtributo = 0;
        char* p = garantir(std::size_t(1 + m_prefixo.size() + tag.n));
        *p++ = '<';
        p = nome(p, tag);
        m_fim = p;
        m_inicioAberto = true;
    }
    void atributo(Nome nome, QStringView valor)
    {
        // the name is kept by copy: a caller's may not outlive the call
        const std::string_view n(nome.p, std::size_t(nome.n));
        if (!nomeSimples(nome) || n.starts_with("xmlns") || n.size() > sizeof m_ultimoAtributo
            || n <= std::string_view(m_ultimoAtributo, m_tamanhoUltimoAtributo)) [[unlikely]] {
            m_canonico = false;
        } else {
            std::memcpy(m_ultimoAtributo, n.data(), n.size());
            m_tamanhoUltimoAtributo = n.size();
        }
        char* p = garantir(std::size_t(nome.n + 4));
        *p++ = ' ';
        p = copiar(p, nome.p, nome.n);
        *p++ = '=';
        *p++ = '"';
        m_fim = p;
        escapar(valor, true);
        *garantir(1) = '"';
        ++m_fim;
    }
    // An element is never written self-closed.
    void fechar(Nome tag)
    {
        char* p = garantir(std::size_t(4 + m_prefixo.size() + tag.n));
        if (m_inicioAberto) {
            *p++ = '>';
            m_inicioAberto = false;
        }
        *p++ = '<';
        *p++ = '/';
        p = nome(p, tag);
        *p++ = '>';
        m_fim = p;
    }
    void texto(QStringView t)
    {
        fecharInicio();
        escapar(t, false);
    }
    // A "]]>" inside splits the section in two, as the serialiser does.
    void cdata(QStringView t);
    void folha(Nome tag, QStringView t)
    {
        abrir(tag);
        texto(t);
        fechar(tag);
    }
    // "<tag>" then `zeros` zeros and a text that needs no escaping (numbers), then "</tag>".
    void folhaPronta(Nome tag, const char* t, int n, int zeros)
    {
        fecharInicio();
        const std::size_t nomes = std::size_t(2 * (m_prefixo.size() + tag.n));
        char* p = garantir(nomes + 5 + std::size_t(zeros) + std::size_t(n));
        *p++ = '<';
        p = nome(p, tag);
        *p++ = '>';
        for (int i = 0; i < zeros; ++i)
            *p++ = '0';
        p = copiar(p, t, n);
        *p++ = '<';
        *p++ = '/';
        p = nome(p, tag);
        *p++ = '>';
        m_fim = p;
    }
    // "<tag>" and a printable ASCII text escaped, then "</tag>"; false, with nothing written, when the text has
    // other characters, or two blanks running and `semEspacosDobrados`.
    bool folhaAscii(Nome tag, QStringView t, bool semEspacosDobrados);

    // The text written, handed over: the writer starts empty again.
    [[nodiscard]] QByteArray tomar();
    // Whether attributes can still be given to the element opened last.
    [[nodiscard]] bool inicioAberto() const { return m_inicioAberto; }

private:
    void fecharInicio()
    {
        if (m_inicioAberto) {
            *garantir(1) = '>';
            ++m_fim;
            m_inicioAberto = false;
        }
    }
    // Room for `n` more bytes at the end; where they go.
    char* garantir(std::size_t n)
    {
        if (std::size_t(m_limite - m_fim) < n) [[unlikely]]
            crescer(n);
        return m_fim;
    }
    void crescer(std::size_t n);
    // Names are short: copied without a call.
    static char* copiar(char* d, const char* s, int n)
    {
        if (n >= 8) {
            if (n > 16)
                return static_cast<char*>(std::memcpy(d, s, std::size_t(n))) + n;
            std::uint64_t a, b;
            std::memcpy(&a, s, 8);
            std::memcpy(&b, s + n - 8, 8);
            std::memcpy(d, &a, 8);
            std::memcpy(d + n - 8, &b, 8);
        } else if (n >= 4) {
            std::uint32_t a, b;
            std::memcpy(&a, s, 4);
            std::memcpy(&b, s + n - 4, 4);
            std::memcpy(d, &a, 4);
            std::memcpy(d + n - 4, &b, 4);
        } else {
            for (int i = 0; i < n; ++i)
                d[i] = s[i];
        }
        return d + n;
    }
    char* nome(char* p, Nome tag)
    {
        if (!m_prefixo.isEmpty()) [[unlikely]]
            p = copiar(p, m_prefixo.constData(), int(m_prefixo.size()));
        return copiar(p, tag.p, tag.n);
    }
    void escapar(QStringView t, bool atributo);
    // Letters, digits, '_', '-' and '.', not led by a digit, '-' or '.'.
    static bool nomeSimples(Nome n)
    {
        if (n.n == 0 || !(std::isalpha(uchar(n.p[0])) || n.p[0] == '_'))
            return false;
        for (int i = 1; i < n.n; ++i) {
            const uchar c = uchar(n.p[i]);
            if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.'))
                return false;
        }
        return true;
    }

    QByteArray m_texto;
    char* m_fim = nullptr;
    char* m_limite = nullptr;
    QByteArray m_prefixo;
    bool m_inicioAberto = false;
    bool m_canonico = true;
    char m_ultimoAtributo[32] = {};  // of the start tag being written
    std::size_t m_tamanhoUltimoAtributo = 0;
};

} // namespace kiv::fiscal::nfe
