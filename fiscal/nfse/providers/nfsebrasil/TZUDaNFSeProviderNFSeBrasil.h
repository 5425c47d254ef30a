// NFSeBrasil: ABRASF version 1 on an RPC-encoded SOAP service without certificate, every call carrying the
// municipality, the issuer's CNPJ and its access key; the batch travels in a CDATA section (a test
// submission of it is offered), the queries and the cancellation send a bare number, and the replies of
// the batch and of the queries by protocol and by RPS come in the service's own "RespostaLoteRps". The
// NFS-e it returns writes dates day first and decimals with a comma.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderNFSeBrasil : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    // The service's "erros"/"erro" and "avisos"/"aviso", each message a bare text; the ABRASF list where a
    // base step reads one.
    void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;
    // Its RPS always carries the customer's e-mail and phone, empty when there are none.
    [[nodiscard]] QStringList VaziosAceitos() const override;

private:
    // The notes of a query reply's "RespostaLoteRps"; `porRps` also takes the note's summary.
    template <class R>
    void LerNotas(R& Response, bool porRps);
};

} // namespace kiv::fiscal::nfse
