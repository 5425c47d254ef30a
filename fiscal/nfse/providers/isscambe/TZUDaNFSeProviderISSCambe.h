// ISSCambe: one RPS per call in "GeracaoNFSeRequest" with the issuer's login in the SOAP header
// "auth:authentication"; the NFS-e returned as its mirror; the NFS-e query by number or date range.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSCambe : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override { return AXml; }

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    void LerRetorno(TNFSeWebserviceResponse& Response, bool emissao);
};

} // namespace kiv::fiscal::nfse
