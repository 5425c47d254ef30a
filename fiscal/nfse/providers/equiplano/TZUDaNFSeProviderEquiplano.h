// Equiplano: its own RPS in batches under "es:", every request signed and sent escaped in "ser:xml" with
// its XML version; the NFS-e of a query rebuilt from the reply's header and the RPS sent.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderEquiplano : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    QString FpCodigoCidade;
    // The reply's root after its messages were taken; null (with X201 or X999 in Erros) when there is none.
    platform::xml::XmlNode Ler(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc);
    // The NFS-e of `nfse` (the reply's element) and the note's RPS kept in the note and saved.
    void Guardar(TNotaFiscal& nota, const platform::xml::XmlNode& nfse);
    bool PedidoDoLote(TNFSeWebserviceResponse& Response, const TDocElement& elemento);
};

} // namespace kiv::fiscal::nfse
