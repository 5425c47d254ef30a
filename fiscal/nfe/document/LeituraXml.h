// The element tree the NF-e reader walks: read in one pass over the text (spans into it, no
// allocation per element), or copied from the DOM layer for what that pass leaves to it.
#pragma once

#include "platform/xml/XmlDocument.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace kiv::fiscal::nfe {

class ArvoreXml;

class NoXml {
public:
    NoXml() = default;
    [[nodiscard]] bool isNull() const { return m_arvore == nullptr; }
    // The name without prefix.
    [[nodiscard]] QString localName() const;
    [[nodiscard]] bool hasLocalName(QByteArrayView nome) const;
    // The same as a view into the tree.
    [[nodiscard]] QStringView nomeLocal() const;
    // First child element of that name; null when none.
    [[nodiscard]] NoXml childByLocalName(QByteArrayView nome) const;
    [[nodiscard]] NoXml primeiroFilho() const;
    [[nodiscard]] NoXml proximoIrmao() const;
    // Text of the element and its descendants, untrimmed (as the DOM layer gives it).
    [[nodiscard]] QString text() const;
    [[nodiscard]] std::optional<QString> attribute(const QString& nome) const;

private:
    friend class ArvoreXml;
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

private:
    friend class NoXml;
    // Text is either a span of the source (position >= 0) or of our own buffer (position -1 - p).
    struct Trecho {
        int pos = 0;
        int len = 0;
    };
    struct No {
        Trecho nome;          // elements; empty for text
        Trecho texto;         // text nodes
        int primeiroFilho = -1;
        int ultimoFilho = -1;
        int proximo = -1;
        int primeiroAtributo = 0;
        int atributos = 0;
        bool elemento = true;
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
    void textoDe(int no, QString& saida) const;
    void copiarNo(const platform::xml::XmlNode& origem, int pai);
    [[nodiscard]] int filhoPorNome(int no, QByteArrayView nome) const;
    [[nodiscard]] int buscarNoIndice(int inicio, QByteArrayView nome) const;

    QString m_fonte;
    QString m_proprio;
    std::vector<No> m_nos;
    std::vector<Atributo> m_atributos;
    // Per element with many children, made on its first look-up: where its children, sorted by name
    // and then by position, start in m_ordem (-1: not made yet).
    mutable std::vector<int> m_inicioOrdem;
    mutable std::vector<int> m_ordem;
};

} // namespace kiv::fiscal::nfe
