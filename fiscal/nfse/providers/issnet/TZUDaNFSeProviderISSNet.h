// ISSNet on ABRASF version 1: each message in its own schema namespace with the types under "tc:", sent
// with its XML declaration escaped in one "xml" element; the issuer's CNPJ in a CpfCnpj group; the
// cancellation's Pedido under "p1:CancelarNfseEnvio" with the simple, complex and message namespaces.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSNet : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    // The folder of ISSNet's schemas (each namespace is it and a file name) and its version 1 service.
    static constexpr const char* kPastaSchemas = "http://www.issnetonline.com.br/webserviceabrasf/vsd/";
    static constexpr const char* kServico = "http://www.issnetonline.com.br/webservice/nfd";

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    [[nodiscard]] QString DocumentoEmitente(const QString& p2) const override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
};

} // namespace kiv::fiscal::nfse
