/*
 * Loads fiscal XML in two steps: CarregarArquivo only fills the text in Arquivo, and
 * ParsearArquivo, which must run after it, turns that text into the DOM.
 */
#include "fiscal/base/TZUDaXmlReader.h"

#include "fiscal/base/CampoXml_p.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"

namespace kiv::fiscal {

TZUDaXmlReader::TZUDaXmlReader() : FDocument(std::make_unique<XmlDocument>()) {}

TZUDaXmlReader::~TZUDaXmlReader() = default;

bool TZUDaXmlReader::CarregarArquivo(const QString& CaminhoArquivo)
{
    Arquivo = detail::lerArquivoXml(CaminhoArquivo);
    return true;
}

bool TZUDaXmlReader::CarregarArquivo(QIODevice& Stream)
{
    Arquivo = DecodificarXml(LerBytesXml(Stream));
    return true;
}

QVariant TZUDaXmlReader::ObterConteudo(const XmlNode& ANode, TZUDaTipoCampo Tipo)
{
    return ObterConteudoNo(ANode, Tipo);
}

QString TZUDaXmlReader::ObterCNPJCPF(const XmlNode& ANode)
{
    return ObterCNPJCPFNo(ANode);
}

void TZUDaXmlReader::ParsearArquivo()
{
    // Parser errors are rethrown as EZUDaException, so readers handle one exception type. A failed
    // parse throws before the assignment, leaving the previous document in place.
    try {
        *FDocument = XmlDocument::parse(Arquivo);
    } catch (const platform::xml::XmlError& e) {
        throw EZUDaException(e.message());
    }
}

} // namespace kiv::fiscal
