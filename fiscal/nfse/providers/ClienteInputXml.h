// The client of the cities whose operations stand in the service's default namespace and carry the
// message escaped in "inputXML", the reply in "outputXML" (ISSRecife, ISSRio): the table of operations
// they share; each city gives its service's namespace.
#pragma once

#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeXWebserviceInputXml : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceInputXml(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod);

protected:
    virtual QString Servico() = 0;
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override;
    QString Acao(const LinhaOperacaoWS& l) override { return Servico() + QString::fromLatin1(l.acao); }
};

} // namespace kiv::fiscal::nfse
