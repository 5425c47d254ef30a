// The tags of a request the component built, edited where a town wants its elements named or its namespaces
// written otherwise: only element names and attributes change, text, CDATA, comments and instructions stay
// as written, and edits that would change what a signature already in the document covers are undone.
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace kiv::fiscal::nfselegado {

class TMarcacaoXml {
public:
    struct Atributo {
        QString nome;
        QString valor; // as written, escaped
    };
    struct Elemento {
        QString nome; // as written, prefix included
        QList<Atributo> atributos;
        int pai = -1;
        bool vazio = false; // written "<a/>"
        qsizetype inicio = 0, fim = 0;             // the start tag, [inicio, fim)
        qsizetype inicioFecho = -1, fimFecho = -1; // the end tag, when there is one
        bool alterado = false;

        [[nodiscard]] QString localName() const;
        [[nodiscard]] QString prefixo() const;
        // The value of the attribute of that name, unescaped.
        [[nodiscard]] std::optional<QString> valor(const QString& nome) const;
    };

    // Raises EZUDaException when the text is not well-formed XML.
    explicit TMarcacaoXml(const QString& xml);

    [[nodiscard]] const QList<Elemento>& Elementos() const { return FElementos; }
    // The text with the edited tags rewritten and everything else as it was.
    [[nodiscard]] QString Texto() const;

    // The edits `editar` makes (with the operations below), kept only when every element a signature of the
    // document covers reads as before; false when they were undone.
    bool Editar(const std::function<void(TMarcacaoXml&)>& editar);

    // Every element of that local name renamed (its prefix kept).
    void Renomear(const QString& localAntigo, const QString& localNovo, const std::function<bool(const Elemento&)>& so = {});
    // A plain attribute (not a declaration) set on the elements `em` picks, added when they have none of that name.
    void Atribuir(const std::function<bool(const Elemento&)>& em, const QString& nome, const QString& valor);
    // Each namespace declaration ("" for the default one) given to `trocar` with its value: a value back sets
    // it, nothing back removes the declaration. `so` limits the elements looked at.
    void TrocarNameSpaces(const std::function<std::optional<QString>(const QString& prefixo, const QString& valor)>& trocar,
                          const std::function<bool(const Elemento&)>& so = {});
    // A plain attribute's value (not a declaration) changed where `trocar` gives a new one.
    void TrocarAtributos(const std::function<std::optional<QString>(const QString& nome, const QString& valor)>& trocar);
    // The declarations (`xmlns="…"`, `xmlns:p="…"`) put on the elements `em` picks, replacing one of the same
    // prefix the element already has.
    void Declarar(const std::function<bool(const Elemento&)>& em, const QList<Atributo>& declaracoes);

    // The namespaces in scope at element `e` (prefix, "" for the default one, to its value).
    [[nodiscard]] static std::map<QString, QString> NoEscopo(const QList<Elemento>& elementos, int e);

private:
    [[nodiscard]] bool Intacto() const;
    void Ler();
    void MarcarAssinados();

    QString FTexto;
    QList<Elemento> FElementos, FOriginal;
    QList<int> FAssinados;
};

// The text of an XML attribute value, escaped for where it lands.
[[nodiscard]] QString EscaparAtributo(const QString& s);
// The text an attribute value as written stands for.
[[nodiscard]] QString TextoDoAtributo(const QString& escrito);

} // namespace kiv::fiscal::nfselegado
