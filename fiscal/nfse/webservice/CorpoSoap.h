// The bodies of the municipal web services' calls and the reading of what they answer, as trees: a
// body is built element by element (the data message as text the writer escapes, as a CDATA section
// or as markup), so a value holding markup characters stays one value; a reply that carries its
// document escaped inside an element has that text parsed as its own document.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace kiv::fiscal::nfse::soap {

// How a content travels inside its element.
enum class Forma : std::uint8_t {
    Texto,    // a text: the writer escapes "&", "<" and ">"
    CData,    // a CDATA section (one holding "]]>" is split in two)
    Marcacao, // the markup itself (a well-formed fragment; a leading XML declaration goes)
};

// One element of a body. The name is as it travels ("ws:GerarNfseRequest"): the prefixes are those the
// call declares on the envelope. Attributes, namespace declarations among them, keep their order. A child
// without a name puts its content straight into its parent.
struct Elemento {
    QString nome;
    QList<std::pair<QString, QString>> atributos;
    QList<Elemento> filhos;
    QString conteudo;
    Forma forma = Forma::Texto;

    // `nome` holding `conteudo` in the given form.
    static Elemento Com(const QString& nome, const QString& conteudo, Forma forma = Forma::Texto);
    static Elemento Grupo(const QString& nome, QList<Elemento> filhos,
                          QList<std::pair<QString, QString>> atributos = {});
};

// The element as markup, without XML declaration. Raises ZADOdUVuDuriduvor when a markup content is
// not well-formed.
[[nodiscard]] QString Montar(const Elemento& e);
// Several elements one after the other.
[[nodiscard]] QString Montar(const QList<Elemento>& e);

// The reply with the text of the first element named one of `elementos` (local names, in document
// order) parsed as a document and put in the element's place of that text: what a town sends escaped
// arrives as markup. A text that is not a document stays as it is. A reply that is not XML comes back
// unchanged.
[[nodiscard]] QString AbrirDocumentoInterno(const QString& xml, const QStringList& elementos);

// Whether the text is an HTML page (its first markup is a DOCTYPE html or an html element).
[[nodiscard]] bool EhPaginaHtml(const QString& texto);
// The text of the first HTML element `elemento` (whose class is `classe`, when given), its inner tags
// dropped and the usual character references read; empty when there is none.
[[nodiscard]] QString TextoHtml(const QString& pagina, const QString& elemento, const QString& classe = {});
// An ABRASF return list holding one message (code, text, empty correction) under `raiz`.
[[nodiscard]] QString ListaMensagem(const QString& raiz, const QString& codigo, const QString& texto);

// The document with every default declaration of `de` declaring `para` instead (the elements in it move
// with it), and, when `prefixo` is given, `de` declared again beside it under that prefix.
[[nodiscard]] QString TrocarNamespacePadrao(const QString& xml, const QString& de, const QString& para,
                                            const QString& prefixo = {});
// The document with each `elemento` declaring `uri` as its default namespace, it and the elements in
// its default namespace moved there.
[[nodiscard]] QString DeclararNamespacePadrao(const QString& xml, const QString& elemento, const QString& uri);

// The document with its root element named `nome` (prefix and namespace kept), its content untouched.
[[nodiscard]] QString RenomearRaiz(const QString& xml, const QString& nome);

// The children of the document's root, with every namespace taken away, one after the other.
[[nodiscard]] QString ConteudoSemNamespace(const QString& xml);
// The children of the document's root, the elements of the root's namespace moved to no namespace; other
// namespaces (a signature's among them) and prefixed declarations kept.
[[nodiscard]] QString ConteudoForaDoNamespace(const QString& xml);
// The document with every element whose local name is `de` named `para` (namespace kept).
[[nodiscard]] QString RenomearElementos(const QString& xml, const QString& de, const QString& para);

} // namespace kiv::fiscal::nfse::soap
