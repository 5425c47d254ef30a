// PublicSoft: the ABRASF 2.00 messages posted as XML, one path per service below "/api/", with the town's
// code and a token in headers; the token comes from a service of its own, fetched when none is held and
// again once when the one sent is refused.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

#include <functional>
#include <optional>

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderPublicSoft203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

    void Emite() override;
    void ConsultaLoteRps() override;
    void ConsultaNFSeporRps() override;
    void ConsultaNFSe() override;
    void CancelaNFSe() override;
    void SubstituiNFSe() override;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response) override;
    void PrepararGerarToken(TNFSeGerarTokenResponse& Response) override;
    void GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response) override;
    void PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;

private:
    // The service run with a token: one fetched first when none is held; a fresh one and the call once
    // more when the service refuses the one sent (it took nothing).
    template <class R>
    void ComToken(R& Response, const std::function<void()>& servico);

    QString FpPath;
};

// The token a reply of the token service carries: the text of its first "Mensagem" when it is not one of
// the town's messages ("MensagemRetorno"), a page or a plain text wrapped as one, and says no error.
[[nodiscard]] std::optional<QString> TokenPublicSoft(const QString& resposta);

} // namespace kiv::fiscal::nfse
