// GeisWeb: its own RPS, each signed, in synchronous batches; every request escaped in the one parameter of its
// "geis:" call (SOAP encoding style); every NFS-e the service returns stored in its note.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderGeisWeb : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    platform::xml::XmlNode Ler(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc);
    // Each "Nfse" of the reply stored in its note; none is X203.
    void GuardarNotas(TNFSeWebserviceResponse& Response, const platform::xml::XmlNode& raiz);
    TNotaFiscal* Guardar(const platform::xml::XmlNode& elemento, const QString& numeroRps);
};

} // namespace kiv::fiscal::nfse
