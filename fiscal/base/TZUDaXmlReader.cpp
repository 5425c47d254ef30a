#include "fiscal/base/TZUDaXmlReader.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"

#include <QFile>

namespace kiv::fiscal {

TZUDaXmlReader::TZUDaXmlReader() : FDocument(std::make_unique<XmlDocument>()) {}

TZUDaXmlReader::~TZUDaXmlReader() = default;

bool TZUDaXmlReader::CarregarArquivo(const QString& CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                                 .arg(CaminhoArquivo, f.errorString()));
    const QString text = DecodificarXml(f.readAll());
    QStringList linhas = text.split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    QString out;
    for (QString& l : linhas) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        out += l + QStringLiteral("\r\n");
    }
    Arquivo = out;
    return true;
}

bool TZUDaXmlReader::CarregarArquivo(QIODevice& Stream)
{
    Arquivo = DecodificarXml(Stream.readAll());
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
    try {
        *FDocument = XmlDocument::parse(Arquivo);
    } catch (const platform::xml::XmlError& e) {
        throw EZUDaException(e.message());
    }
}

} // namespace kiv::fiscal
