// Infisc's own layout over SOAP 1.1, versions 1.00 and 1.01 (1.01 signs every request on its root): the
// batch, its query, the NFS-e by number range and by access key, the cancellation. No query by RPS.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderInfisc : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;
    // The provider's namespace, of its service and of every message.
    static constexpr const char* kNamespace = "http://ws.infisc.com.br/";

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
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    // Each "mot" of "motivos" (or of the node itself): an alert when `situacao` is "100" (the note stands),
    // an error otherwise.
    void MensagensInfisc(const platform::xml::XmlNode& no, TNFSeWebserviceResponse& Response, const QString& situacao);

private:
    // A request of the layout: `raiz` with the version attribute, the issuer's CNPJ digits and `filhos`.
    [[nodiscard]] QString Pedido(const char* raiz, const QList<std::pair<QString, QString>>& filhos) const;
    void LerNotas(TNFSeConsultaNFSeResponse& Response);
};

class TZUDaNFSeProviderInfisc101 : public TZUDaNFSeProviderInfisc {
public:
    using TZUDaNFSeProviderInfisc::TZUDaNFSeProviderInfisc;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
};

} // namespace kiv::fiscal::nfse
