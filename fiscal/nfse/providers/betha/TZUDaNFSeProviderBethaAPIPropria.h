// Betha's national layout over its own SOAP service: the signed DPS (its elements under "dps:") in
// "dps:RecepcionarDpsEnvio", the status of a DPS by protocol, the cancellation and substitution events in a
// signed "evt:evento"; XML replies with "listaMensagens". The queries by DPS and by key go to the national API, so
// what the town holds for an RPS is known before anything is sent again.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderBethaAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

    // Betha's one schema lies in the provider's own folder of the version, not in the national one.
    QString GetSchemaPath() override;

    // Betha's DPS namespace (its wrappers and events) and the base of its SOAP actions.
    static constexpr const char* kNamespaceDps = "http://www.betha.com.br/e-nota-dps";
    static constexpr const char* kServico = "http://www.betha.com.br/e-nota-dps-service/";

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void AssinarEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;

    // The town's messages: list `lista` of `mensagem` entries ("codigo", "mensagem", "correcao"), then its alerts.
    void LerMensagensXml(const platform::xml::XmlNode& no, TNFSeWebserviceResponse& Response, const char* mensagem,
                         const char* lista);
};

} // namespace kiv::fiscal::nfse
