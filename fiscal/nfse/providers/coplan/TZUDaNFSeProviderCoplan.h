// Coplan on ABRASF 2.01: every call wrapped in the service's "nfse_web_service." element around its
// request, header and message in CDATA, the namespace of the service chosen by the environment.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderCoplan201 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
};

// Coplan's DPS service: the national DPS (signed in the unit send) carried in ABRASF-shaped messages over the
// same kind of SOAP service; its replies ABRASF lists holding national or ABRASF NFS-e.
class TZUDaNFSeProviderCoplanAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;

private:
    // The root's messages ("ListaMensagemRetorno", "ListaMensagemRetornoLote", the alerts).
    void Mensagens(const platform::xml::XmlNode& n, TNFSeWebserviceResponse& Response);
    // "Prestador" with the issuer's CpfCnpj and municipal registration, as markup.
    [[nodiscard]] QString Prestador() const;
    // A message of `raiz` in the national namespace holding `conteudo` (markup).
    [[nodiscard]] QString Mensagem(const QString& raiz, const QString& conteudo) const;
    // Each "CompNfse" of a reply: its national "NFSe" or its ABRASF "Nfse" loaded; false when one does not load.
    bool LerCompNfse(const platform::xml::XmlNode& comp, TNFSeWebserviceResponse& Response, bool& lida);
};

} // namespace kiv::fiscal::nfse
