// ModernizacaoPublica's REST API on the national layout: the signed DPS and event sent as plain XML under
// Basic authentication; its failure replies ("sucesso": false) read from the parsed JSON; the NFS-e of its
// send reply as plain XML.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderModernizacaoPublicaAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void ProcessarMensagemErros(const QJsonObject& AResposta, TNFSeWebserviceResponse& Response,
                                const QString& AListTag) override;
};

// The API's reply as the national readers take it: a PDF as it came; a JSON object whose "sucesso" is false
// becomes the national error shape with its "mensagem"; anything not JSON one error with the text.
[[nodiscard]] QString RespostaModernizacaoPublica(const QString& texto);

} // namespace kiv::fiscal::nfse
