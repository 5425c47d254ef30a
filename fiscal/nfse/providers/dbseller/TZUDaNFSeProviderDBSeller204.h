// DBSeller's ABRASF 2.04 generation: the calls in "e:" operation elements bound to the municipality's namespace,
// the message escaped inside "xml", no SOAPAction, the replies under "return"; the asynchronous batch only; an RPS
// with the deduction documents, the service's own group (NBS and IBS/CBS codes), PIS/COFINS situation codes in the
// values, the intermediary's address, the event and the customer's foreign address.
#pragma once

#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

struct TDocDeducaoCollectionItem;

class TZUDaNFSeXWebserviceDBSeller204 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceDBSeller204(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod);

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override;
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS& l) override;
};

class TNFSeW_DBSeller204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override;

    // The deduction document being written.
    const TDocDeducaoCollectionItem* FDeducao = nullptr;

    XmlNode GerarInfDeclaracaoPrestacaoServico() override;
    XmlNode GerarServico() override;
    XmlNode GerarValores() override;
    XmlNode GerarIntermediario() override;
    XmlNode GerarAtividadeEvento() override;
    XmlNode GerarEnderecoExterior() override;
    XmlNode GerarDeducao(const TDocDeducaoCollectionItem& d);
    XmlNode GerarDocumentoDeducao();
    XmlNode GerarFornecedorDeducao();
    XmlNode GerarPisCofins();
};

class TNFSeR_DBSeller204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

class TZUDaNFSeProviderDBSeller204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;
};

} // namespace kiv::fiscal::nfse
