// ABase: ABRASF 2.01 over SOAP 1.1 ("nfs:" calls, header and message escaped) with a query by RPS of its
// own; and its API on the national DPS, which takes and returns XML (the signed DPS and the event as the
// body, an "ApiKey" header).
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderABase201 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
};

class TZUDaNFSeProviderABaseAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;
    using TZUDaNFSeProviderPadraoNacional::ProcessarMensagemErros;

private:
    // The reply's own messages, its reception date and the one field the step takes from the root.
    void LerRespostaXml(TNFSeWebserviceResponse& Response, const char* campo, QString& valor);
};

} // namespace kiv::fiscal::nfse
