// XML text written straight out, element after element, escaped as the DOM layer's serialiser does
// (XmlDocument::toXml): "&", "<", ">" and CR in text; those, the double quote, LF and TAB in attributes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

namespace kiv::fiscal::nfe {

class EscritaXml {
public:
    void limpar()
    {
        m_texto.clear();
        m_inicioAberto = false;
    }
    void reservar(qsizetype n) { m_texto.reserve(n); }

    // "<tag": attributes may follow until the first content.
    void abrir(QByteArrayView tag)
    {
        fecharInicio();
        m_texto += '<';
        m_texto.append(tag.data(), size_t(tag.size()));
        m_inicioAberto = true;
    }
    void atributo(QByteArrayView nome, QStringView valor)
    {
        m_texto += ' ';
        m_texto.append(nome.data(), size_t(nome.size()));
        m_texto.append("=\"", 2);
        escapar(valor, true);
        m_texto += '"';
    }
    // An element is never written self-closed.
    void fechar(QByteArrayView tag)
    {
        fecharInicio();
        m_texto.append("</", 2);
        m_texto.append(tag.data(), size_t(tag.size()));
        m_texto += '>';
    }
    void texto(QStringView t)
    {
        fecharInicio();
        escapar(t, false);
    }
    // A "]]>" inside splits the section in two, as the serialiser does.
    void cdata(QStringView t);
    void folha(QByteArrayView tag, QStringView t)
    {
        abrir(tag);
        texto(t);
        fechar(tag);
    }
    // A field whose text needs no escaping (numbers).
    void folhaPronta(QByteArrayView tag, const char* t, qsizetype n)
    {
        abrir(tag);
        fecharInicio();
        m_texto.append(t, size_t(n));
        fechar(tag);
    }

    [[nodiscard]] QByteArray bytes() const { return QByteArray(m_texto.data(), qsizetype(m_texto.size())); }
    // Whether attributes can still be given to the element opened last.
    [[nodiscard]] bool inicioAberto() const { return m_inicioAberto; }

private:
    void fecharInicio()
    {
        if (m_inicioAberto) {
            m_texto += '>';
            m_inicioAberto = false;
        }
    }
    void escapar(QStringView t, bool atributo);

    std::string m_texto;
    bool m_inicioAberto = false;
};

} // namespace kiv::fiscal::nfe
