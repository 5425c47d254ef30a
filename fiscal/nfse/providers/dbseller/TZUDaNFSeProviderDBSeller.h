// DBSeller on ABRASF version 1, and Contass, which is the same service: the batch signed without an Id,
// the calls in "e:" operation elements carrying the message in a CDATA section inside "xml" with no
// SOAPAction, the replies under "return", and the service's own error element read beside the ABRASF
// message lists.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeXWebserviceDBSeller : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceDBSeller(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod);

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override;
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS& l) override;
};

class TNFSeW_DBSeller : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override;
};

class TNFSeR_DBSeller : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TZUDaNFSeProviderDBSeller : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;
};

class TZUDaNFSeXWebserviceContass : public TZUDaNFSeXWebserviceDBSeller {
public:
    using TZUDaNFSeXWebserviceDBSeller::TZUDaNFSeXWebserviceDBSeller;
};

class TNFSeW_Contass : public TNFSeW_DBSeller {
public:
    using TNFSeW_DBSeller::TNFSeW_DBSeller;
};

class TNFSeR_Contass : public TNFSeR_DBSeller {
public:
    using TNFSeR_DBSeller::TNFSeR_DBSeller;
};

class TZUDaNFSeProviderContass : public TZUDaNFSeProviderDBSeller {
public:
    using TZUDaNFSeProviderDBSeller::TZUDaNFSeProviderDBSeller;

protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

// The DBSeller rule of messages, which both generations on ABRASF layouts follow: the requested list
// under the root when there is one, else the service's own error element; `base` reads a list.
void MensagensDBSeller(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                       const QString& AListTag, const std::function<void()>& base);

} // namespace kiv::fiscal::nfse
