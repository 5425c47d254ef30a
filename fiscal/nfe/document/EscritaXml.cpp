/*
 * Writes XML as UTF-8 straight into a byte buffer used as raw memory: m_fim is where the next byte
 * goes, and m_limite is the end of the room. Each routine reserves its worst case once, writes
 * through a local pointer and stores that pointer back in m_fim, so a growth must never fall
 * between the two. A start tag stays open until content arrives, and text or CDATA first closes
 * it. Along the way m_canonico is lowered, and not raised here, when an output differs from
 * canonical XML.
 */
#include "fiscal/nfe/document/EscritaXml.h"

#include <algorithm>

namespace kiv::fiscal::nfe {

void EscritaXml::limpar(qsizetype reserva, QByteArrayView prefixo)
{
    m_prefixo = prefixo.toByteArray();
    m_inicioAberto = false;
    m_texto = QByteArray();
    // The whole reserve counts as size, so writing through m_fim stays inside the array; the
    // length really written is m_fim minus the start, not m_texto.size().
    m_texto.resize(std::max<qsizetype>(reserva, 256));
    m_fim = m_texto.data();
    m_limite = m_fim + m_texto.size();
}

void EscritaXml::crescer(std::size_t n)
{
    // Taken as an offset before the resize, which may move the bytes and leave m_fim pointing at
    // the old place.
    const qsizetype usado = m_fim - m_texto.data();
    // Doubling keeps repeated growth cheap; the second term covers a single large request. With
    // 256 bytes, 250 used and 600 asked for, it gives max(512, 1106) = 1106.
    m_texto.resize(std::max<qsizetype>(2 * m_texto.size(), usado + qsizetype(n) + 256));
    m_fim = m_texto.data() + usado;
    m_limite = m_texto.data() + m_texto.size();
}

QByteArray EscritaXml::tomar()
{
    // Cuts off the reserved bytes that were never written, which would otherwise go out as
    // garbage.
    m_texto.truncate(m_fim - m_texto.data());
    QByteArray pronto = std::move(m_texto);
    m_texto = QByteArray();
    m_fim = m_limite = nullptr;
    m_inicioAberto = false;
    return pronto;
}

void EscritaXml::escapar(QStringView t, bool atributo)
{
    const char16_t* s = t.utf16();
    const qsizetype n = t.size();
    // at most six bytes a unit ("&quot;"; three for a character of the BMP, four for a pair)
    char* p = garantir(std::size_t(6 * n));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        if (c < 0x80) {
            switch (c) {
            case u'&': std::memcpy(p, "&amp;", 5); p += 5; break;
            case u'<': std::memcpy(p, "&lt;", 4); p += 4; break;
            case u'>':
                std::memcpy(p, "&gt;", 4);
                p += 4;
                // Canonical form leaves '>' as it is in an attribute value but escapes it in text,
                // so only the attribute case lowers the flag.
                m_canonico = m_canonico && !atributo;
                break;
            case u'\r':
                std::memcpy(p, "&#13;", 5);
                p += 5;
                m_canonico = false;
                break;
            case u'"':
                if (atributo) {
                    std::memcpy(p, "&quot;", 6);
                    p += 6;
                } else {
                    *p++ = '"';
                }
                break;
            case u'\n':
                if (atributo) {
                    std::memcpy(p, "&#10;", 5);
                    p += 5;
                    m_canonico = false;
                } else {
                    *p++ = '\n';
                }
                break;
            case u'\t':
                if (atributo) {
                    std::memcpy(p, "&#9;", 4);
                    p += 4;
                    m_canonico = false;
                } else {
                    *p++ = '\t';
                }
                break;
            default:
                // a control character XML has no place for
                if (c < 0x20)
                    m_canonico = false;
                *p++ = char(c);
                break;
            }
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            if (c >= 0xFFFE)
                m_canonico = false;
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // Joins the ten low bits of each half: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600, written as F0 9F 98 80.
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
            *p++ = char(0xF0 | (u >> 18));
            *p++ = char(0x80 | ((u >> 12) & 0x3F));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
            ++i;
        } else {
            // half of a pair alone: whatever the UTF-8 encoder makes of it
            m_canonico = false;
            // Capped at six bytes, the share of the reserve that belongs to one unit.
            const QByteArray u = t.sliced(i, 1).toUtf8();
            std::memcpy(p, u.constData(), std::size_t(std::min<qsizetype>(u.size(), 6)));
            p += std::min<qsizetype>(u.size(), 6);
        }
    }
    m_fim = p;
}

bool EscritaXml::folhaAscii(Nome tag, QStringView t, bool semEspacosDobrados)
{
    const char16_t* s = t.utf16();
    const qsizetype n = t.size();
    fecharInicio();
    const std::size_t nomes = std::size_t(2 * (m_prefixo.size() + tag.n));
    // Five bytes for the brackets and the slash, and five for each unit, since "&amp;" is the
    // longest escape here.
    char* const inicio = garantir(nomes + 5 + std::size_t(5 * n));
    char* p = inicio;
    *p++ = '<';
    p = nome(p, tag);
    *p++ = '>';
    char16_t antes = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i];
        // Refusing midway costs nothing, as the bytes lie beyond m_fim and the next write covers
        // them. The '>' of the parent's start tag, written before, does stay.
        if (c < 0x20 || c > 0x7E || (semEspacosDobrados && c == u' ' && antes == u' '))
            return false; // nothing kept: m_fim did not move
        antes = c;
        switch (c) {
        case u'&': std::memcpy(p, "&amp;", 5); p += 5; break;
        case u'<': std::memcpy(p, "&lt;", 4); p += 4; break;
        case u'>': std::memcpy(p, "&gt;", 4); p += 4; break;
        default: *p++ = char(c); break;
        }
    }
    *p++ = '<';
    *p++ = '/';
    p = nome(p, tag);
    *p++ = '>';
    m_fim = p;
    return true;
}

void EscritaXml::cdata(QStringView t)
{
    fecharInicio();
    // Canonical form replaces CDATA sections with escaped text.
    m_canonico = false;
    const QByteArray u = t.toUtf8();
    const auto por = [this](const char* d, qsizetype n) {
        char* p = garantir(std::size_t(n));
        std::memcpy(p, d, std::size_t(n));
        m_fim = p + n;
    };
    if (u.isEmpty()) {
        por("<![CDATA[]]>", 12);
        return;
    }
    qsizetype inicio = 0;
    for (qsizetype i = 0; i + 2 < u.size(); ++i) {
        if (u[i] == ']' && u[i + 1] == ']' && u[i + 2] == '>') {
            por("<![CDATA[", 9);
            // The cut falls between "]]" and ">": "a]]>b" becomes a section holding "a]]" and
            // another holding ">b", so neither contains the closing mark.
            por(u.constData() + inicio, i + 2 - inicio);
            por("]]>", 3);
            inicio = i + 2;
        }
    }
    if (inicio < u.size()) {
        por("<![CDATA[", 9);
        por(u.constData() + inicio, u.size() - inicio);
        por("]]>", 3);
    }
}

} // namespace kiv::fiscal::nfe
