// ISSLencois: one RPS per call as its "Nota", sent escaped in "apl2:GerarNotaFiscal" beside the issuer's
// registration and password (SOAP 1.2); the returned NFS-e stored in the note; the cancellation as a "Nota" of its own.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSLencois : public TZUDaNFSeProviderProprio {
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
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    // The reply's "Retorno/Nota"; null with the error that says why.
    platform::xml::XmlNode Nota(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc, bool pararNosErros);
};

} // namespace kiv::fiscal::nfse
