/*
 * Writes the query for one document by its key, joining the elements as text in a fixed order, and
 * derives the request's file name from the same key without its prefix.
 */
#include "fiscal/nfe/webservices/DFeMensagens.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"

namespace kiv::fiscal::nfe {

QString TConsSitNFe::GerarXML() const
{
    return QStringLiteral("<consSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"") + Versao
           + QStringLiteral("\"><tpAmb>") + TipoAmbienteToCodigo(tpAmb)
           + QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><chNFe>") + chNFe.toHtmlEscaped()
           + QStringLiteral("</chNFe></consSitNFe>");
}

QString TConsSitNFe::ObterNomeArquivo() const { return RemoverPrefixoChaveAcesso(chNFe) + QStringLiteral("-ped-sit.xml"); }

} // namespace kiv::fiscal::nfe
