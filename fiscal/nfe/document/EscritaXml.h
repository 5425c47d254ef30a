// XML text written straight out, element after element, escaped as the DOM layer's serialiser does
// (XmlDocument::toXml): "&", "<", ">" and CR in text; those, the double quote, LF and TAB in attributes.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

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
        m_texto.append('<');
        m_texto.append(tag);
        m_inicioAberto = true;
    }
    void atributo(QByteArrayView nome, QStringView valor)
    {
        m_texto.append(' ');
        m_texto.append(nome);
        m_texto.append("=\"", 2);
        escapar(valor, true);
        m_texto.append('"');
    }
    // An element is never written self-closed.
    void fechar(QByteArrayView tag)
    {
        fecharInicio();
        m_texto.append("</", 2);
        m_texto.append(tag);
        m_texto.append('>');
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

    [[nodiscard]] const QByteArray& bytes() const { return m_texto; }
    // Whether attributes can still be given to the element opened last.
    [[nodiscard]] bool inicioAberto() const { return m_inicioAberto; }

private:
    void fecharInicio()
    {
        if (m_inicioAberto) {
            m_texto.append('>');
            m_inicioAberto = false;
        }
    }
    void escapar(QStringView t, bool atributo);

    QByteArray m_texto;
    bool m_inicioAberto = false;
};

} // namespace kiv::fiscal::nfe
