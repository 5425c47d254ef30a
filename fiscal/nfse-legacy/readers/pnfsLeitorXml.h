// The older generation's readers read a parsed document by groups at levels, as its layouts are described:
// level 0 is the whole document, a group at level n is sought in the group last found at level n - 1 and
// stays there until another group is found at that level. Elements match by their local name, so the
// prefixes a town writes do not matter; contents are never edited.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/nfse-legacy/pnfsNFSe.h"
#include "platform/xml/XmlDocument.h"

#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <stdexcept>

namespace kiv::fiscal::nfselegado {

// A value that its kind cannot take (a date that is not one, a number that is not one).
class ELeituraNFSe : public std::runtime_error {
public:
    explicit ELeituraNFSe(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// One element of a parsed document as a document of its own: the namespaces it uses from its ancestors
// declared on it, so it parses alone.
QString DocumentoDoElemento(const platform::xml::XmlNode& elemento);
// An element with only some of its children, as a document of its own in the same way.
QString DocumentoDosElementos(const platform::xml::XmlNode& pai, const QList<platform::xml::XmlNode>& filhos);

class TLeitorXml {
public:
    TLeitorXml() = default;
    TLeitorXml(const TLeitorXml&) = delete;
    TLeitorXml& operator=(const TLeitorXml&) = delete;

    // The text to read. Parsed when it is set (an empty text is an empty document); a text that does not
    // parse leaves no document and the parser's message in Erro().
    void setArquivo(const QString& texto);
    // One element of a document already parsed (a note of a stored file) read as a whole document;
    // `texto` is what Arquivo() then answers.
    void setElemento(std::shared_ptr<platform::xml::XmlDocument> doc, platform::xml::XmlNode raiz,
                     const QString& texto);
    [[nodiscard]] const QString& Arquivo() const { return m_arquivo; }
    [[nodiscard]] bool Valido() const { return m_doc != nullptr; }
    [[nodiscard]] const QString& Erro() const { return m_erro; }

    // The `ocorrencia`-th element named `tag` inside (or being) the group of level `nivel` - 1 becomes the
    // group of `nivel` and the current group; not found, the current group becomes empty and the level keeps
    // what it held. Names are compared as written, letter case included.
    bool rExtrai(int nivel, const QString& tag, int ocorrencia = 1);
    // The current group becomes the whole document.
    void GrupoTodo();
    [[nodiscard]] bool TemGrupo() const { return !m_grupo.isNull(); }
    [[nodiscard]] platform::xml::XmlNode Grupo() const { return m_grupo; }

    // The first element named `tag` (letter case ignored) inside or being the current group, read as its kind:
    // a missing element is empty, 0 or no date. A date or number that is not one raises ELeituraNFSe.
    [[nodiscard]] QString rStr(const QString& tag) const;
    [[nodiscard]] int rInt(const QString& tag) const;
    [[nodiscard]] Moeda rDec(const QString& tag) const;
    [[nodiscard]] double rDbl(const QString& tag) const;
    [[nodiscard]] TDataHora rDat(const QString& tag) const;     // "YYYY-MM-DD"
    [[nodiscard]] TDataHora rDatHor(const QString& tag) const;  // "YYYY-MM-DDThh:nn:ss", "DD/MM/YYYY hh:nn:ss"
    [[nodiscard]] TDataHora rDatVcto(const QString& tag) const; // "DD/MM/YYYY"
    [[nodiscard]] TDataHora rDatHorCompacta(const QString& tag) const; // "YYYYMMDDhhnnss"
    // An element holding a group of the same name (a street inside the address group): the inner text.
    [[nodiscard]] QString rEndereco(const QString& tag) const;
    // An attribute of the first element named `tag` of the current group (the group itself when empty).
    [[nodiscard]] QString rAtributo(const QString& atributo, const QString& tag = QString()) const;

    // The conversions of the reading, for texts a reader takes apart itself.
    static TDataHora DataDe(const QString& valor, const QString& tag);
    static TDataHora DataHoraDe(const QString& valor, const QString& tag);
    static TDataHora DataHoraCompactaDe(const QString& valor, const QString& tag);
    static TDataHora DataVctoDe(const QString& valor, const QString& tag);
    static TDataHora DataHoraComFormato(const QString& valor, const QString& formato, const QString& tag);
    static Moeda DecimalDe(const QString& valor);

private:
    [[nodiscard]] platform::xml::XmlNode Campo(const QString& tag) const;

    QString m_arquivo;
    QString m_erro;
    std::shared_ptr<platform::xml::XmlDocument> m_doc;
    std::array<platform::xml::XmlNode, 11> m_niveis{};
    platform::xml::XmlNode m_grupo;
};

} // namespace kiv::fiscal::nfselegado
