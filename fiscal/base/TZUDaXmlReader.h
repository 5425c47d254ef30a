// Base of every fiscal-document XML reader.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "platform/xml/XmlDocument.h"

#include <QIODevice>
#include <QString>
#include <QVariant>
#include <memory>

namespace kiv::fiscal {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

class TZUDaXmlReader {
public:
    TZUDaXmlReader();
    virtual ~TZUDaXmlReader();
    TZUDaXmlReader(const TZUDaXmlReader&) = delete;
    TZUDaXmlReader& operator=(const TZUDaXmlReader&) = delete;

    QString Arquivo;
    [[nodiscard]] XmlDocument& Document() { return *FDocument; }

    // The file as text (DecodificarXml: a byte-order mark or the declared encoding chooses), lines
    // joined with CR LF and a line break after the last. File errors, a file over the size limit and
    // bytes that are not of the declared encoding raise EZUDaException.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    // The rest of the stream, decoded the same way.
    bool CarregarArquivo(QIODevice& Stream);

    virtual bool LerXml() = 0;
    virtual QVariant ObterConteudo(const XmlNode& ANode, TZUDaTipoCampo Tipo);
    QString ObterCNPJCPF(const XmlNode& ANode);

protected:
    // Parses Arquivo into Document, safely (no DTD, no entities, size limit).
    void ParsearArquivo();

    std::unique_ptr<XmlDocument> FDocument;
};

} // namespace kiv::fiscal
