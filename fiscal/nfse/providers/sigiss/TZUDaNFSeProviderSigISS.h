// SigISS: one RPS per call ("GerarNota" is the whole SOAP body), the NFS-e query by number and the cancellation, in
// three versions; the replies come SOAP-encoded, their messages in "DescricaoErros". No query by RPS.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSigISS : public TZUDaNFSeProviderProprio {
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
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

    // The reply parsed, its messages read: its root, or null when there is nothing to read.
    platform::xml::XmlNode Ler(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc);
    // The cancellation checks the versions share: the note and the cancellation code.
    bool CancelamentoCompleto(TNFSeCancelaNFSeResponse& Response);
};

class TZUDaNFSeProviderSigISS101 : public TZUDaNFSeProviderSigISS {
public:
    using TZUDaNFSeProviderSigISS::TZUDaNFSeProviderSigISS;

protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

class TZUDaNFSeProviderSigISS103 : public TZUDaNFSeProviderSigISS {
public:
    using TZUDaNFSeProviderSigISS::TZUDaNFSeProviderSigISS;

    // The namespace of the 1.03 query and cancellation: the municipality table's, else "/ws/v1_03" on the host of
    // the service's address.
    [[nodiscard]] QString NameSpace103();

protected:
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
