// RLZ: its own "nota" document, one RPS at a time, and its month's NFS-e listed, over two "urn:" calls;
// ABRASF 2.03 over the standard call; the national API as the national standard has it.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2(TZUDaNFSeProviderRLZ203)

class TZUDaNFSeProviderRLZ : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;

private:
    // Each "nota" (of `nome`) of the node, or the node itself when it is one, whose "codigo" is not "1":
    // an error with that code and its "mensagem".
    static void LerMensagensXml(const platform::xml::XmlNode& no, TNFSeWebserviceResponse& Response, const char* nome);
};

// The national standard's provider as it is.
class TZUDaNFSeProviderRLZAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;
};

} // namespace kiv::fiscal::nfse
