// ISSNet on the national layout over its own SOAP service: the signed DPS in ISSNet's messages (a batch
// "LoteDps" or "GerarNfseEnvio"), the query by DPS and the cancellation event "CancelarNfseEnvio", each as
// markup in "nfseDadosMsg" with the header in "nfseCabecMsg"; XML replies with ISSNet's lists. The other
// national services go to the national API.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSNetAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;

private:
    // The notes of a range, provided- or taken-service reply, each loaded into its RPS; `listaNaRaiz`: the
    // "CompNfse" may come straight under the root.
    void LerListaDeNotas(TNFSeConsultaNFSeResponse& Response, bool listaNaRaiz);
    // The document element `doc` of a query holding the issuer as `parte`, then `corpo` and the page.
    void MensagemDeConsulta(TNFSeConsultaNFSeResponse& Response, const QString& doc, const char* parte, QList<soap::Elemento> corpo);
    // The signed DPS as it joins a message: "<DPS versao="1.01">" holding its content, the namespace declared by the
    // message around it.
    [[nodiscard]] static QString PrefixarTagDps(const QString& dps);
    // The town's messages of an element: list `lista` of "MensagemRetorno", then its alert list.
    static void LerMensagensXml(const platform::xml::XmlNode& no, TNFSeWebserviceResponse& Response, const char* lista);
};

} // namespace kiv::fiscal::nfse
