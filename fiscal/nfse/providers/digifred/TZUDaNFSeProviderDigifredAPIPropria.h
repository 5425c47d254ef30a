// Digifred's national layout over SOAP: the whole national NFS-e, unsigned, in a CDATA parameter of its "tns:"
// operations, the event in an "evento" document, XML replies with ABRASF message lists; the queries by DPS and
// by key read as XML, so what the town holds is known before anything is sent again.
#pragma once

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

private:
    // The messages, time, protocol and status of the answer element `resposta` under "outputXML", and the
    // national repository's JSON under "respostaADN"; the reply's root.
    void LerResposta(TNFSeWebserviceResponse& Response, const platform::xml::XmlNode& raiz, const char* resposta);
    // An XML reply of a query: the town's messages and the NFS-e it holds, loaded; false when it holds none.
    bool LerConsultaXml(TNFSeWebserviceResponse& Response);
};

} // namespace kiv::fiscal::nfse
