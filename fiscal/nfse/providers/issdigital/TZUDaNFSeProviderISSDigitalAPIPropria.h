// ISSDigital on the national layout: the signed DPS in CDATA to its "ws:RecepcionarDps", its situation and
// its processing asked through its own signed messages ("ConsultarStatusDps", "ConsultarDps"); the other
// national services (the query by DPS among them, so a lost reply is settled first) sent to the national API
// as it speaks.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSDigitalAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;

    // The town's messages of an XML reply: the list `lista` (else "retornoNFSe"/"erros") of `mensagem`
    // entries, "L000" an alert; its alert list.
    static void LerMensagensXml(const platform::xml::XmlNode& no, TNFSeWebserviceResponse& Response, const char* lista,
                                const char* mensagem);

private:
    // `elemento` with the issuer and the protocol, its Id the DPS key; X101 without protocol, X126 without key.
    bool MensagemDaDps(TNFSeWebserviceResponse& Response, const QString& protocolo, const QString& chave,
                       const QString& elemento);
};

} // namespace kiv::fiscal::nfse
