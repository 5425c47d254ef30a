// Digifred's national layout over SOAP: the whole national NFS-e, unsigned, in a CDATA parameter of its "tns:"
// operations, the event in an "evento" document, XML replies with ABRASF message lists; the queries by DPS and
// by key read as XML, so what the town holds is known before anything is sent again.
#pragma once

#include <functional>

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderDigifredAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& Response) override;
    void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& Response) override;
    void TratarRetornoConsultarParam(TNFSeConsultarParamResponse& Response) override;
    void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response) override;

private:
    // The messages, time, protocol and status of the answer element `resposta` under "outputXML", and the
    // national repository's JSON under "respostaADN"; the reply's root.
    void LerResposta(TNFSeWebserviceResponse& Response, const platform::xml::XmlNode& raiz, const char* resposta);
    // An XML reply of a query: the town's messages and the NFS-e it holds, loaded; false when it holds none.
    bool LerConsultaXml(TNFSeWebserviceResponse& Response);
    // A reply of the other services as the town gives it, in XML: its messages, then `ler` over its output; one that
    // brought neither the town's errors nor what `ler` looks for is `codigo`/`falha`, never a success. False when
    // the reply is no XML (the national reading then takes it).
    bool LerOutroXml(TNFSeWebserviceResponse& Response, const char* codigo, const QString& falha,
                     const std::function<bool(const platform::xml::XmlNode&)>& ler);
    // An event document of a reply: read into `r` and the response, saved.
    void GuardarEvento(const platform::xml::XmlNode& evento, TNFSeResumoCollectionItem& r, TNFSeWebserviceResponse& Response);
};

} // namespace kiv::fiscal::nfse
