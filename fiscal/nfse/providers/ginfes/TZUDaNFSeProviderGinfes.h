// Ginfes: ABRASF version 1 on the family's version-3 schemas (messages under "ns3", types under "ns4", a
// fixed version-3 header), every message but the single RPS signed, "V3" operation elements carrying header
// and message escaped in "arg0" and "arg1", the service's namespace per environment, and a cancellation of
// its own fixed layout. Its RPS adds the NBS code, the foreign-trade, federal and total tax groups, the
// IBS/CBS group in the national names and a foreign customer's address.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderGinfes : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString GerarIdCancelamento(const QString& ACNPJ, const QString& AInscMunic, const QString& ANumeroNFSe) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
};

} // namespace kiv::fiscal::nfse
