#include "fiscal/nfe/document/EscritaXml.h"

namespace kiv::fiscal::nfe {

void EscritaXml::escapar(QStringView t, bool atributo)
{
    const char16_t* p = t.utf16();
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = p[i];
        if (c >= 0x80) {
            // the rest of a run outside ASCII goes through the UTF-8 encoder in one piece
            qsizetype j = i + 1;
            while (j < n && p[j] >= 0x80)
                ++j;
            const QByteArray u = t.sliced(i, j - i).toUtf8();
            m_texto.append(u.constData(), size_t(u.size()));
            i = j;
            continue;
        }
        switch (c) {
        case u'&': m_texto.append("&amp;", 5); break;
        case u'<': m_texto.append("&lt;", 4); break;
        case u'>': m_texto.append("&gt;", 4); break;
        case u'\r': m_texto.append("&#13;", 5); break;
        case u'"':
            if (atributo)
                m_texto.append("&quot;", 6);
            else
                m_texto += '"';
            break;
        case u'\n':
            if (atributo)
                m_texto.append("&#10;", 5);
            else
                m_texto += '\n';
            break;
        case u'\t':
            if (atributo)
                m_texto.append("&#9;", 4);
            else
                m_texto += '\t';
            break;
        default: m_texto += char(c); break;
        }
        ++i;
    }
}

void EscritaXml::cdata(QStringView t)
{
    fecharInicio();
    const QByteArray u = t.toUtf8();
    if (u.isEmpty()) {
        m_texto.append("<![CDATA[]]>", 12);
        return;
    }
    qsizetype inicio = 0;
    for (qsizetype i = 0; i + 2 < u.size(); ++i) {
        if (u[i] == ']' && u[i + 1] == ']' && u[i + 2] == '>') {
            m_texto.append("<![CDATA[", 9);
            m_texto.append(u.constData() + inicio, size_t(i + 2 - inicio));
            m_texto.append("]]>", 3);
            inicio = i + 2;
        }
    }
    if (inicio < u.size()) {
        m_texto.append("<![CDATA[", 9);
        m_texto.append(u.constData() + inicio, size_t(u.size() - inicio));
        m_texto.append("]]>", 3);
    }
}

} // namespace kiv::fiscal::nfe
