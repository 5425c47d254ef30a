// VersaTecnologia: ABRASF 2.00, 2.01, 2.02 and 2.04 over its ns1 call on the municipality's namespace
// and actions; each later generation adds to the 2.00 one (the town's message namespace and schema
// folder, its taker group and cancellation request; in 2.04 the ABRASF namespace with the IBS/CBS group
// when the town asks for it).
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderVersaTecnologia200 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;
    QString GetSchemaPath() override;

protected:
    KIV_NFSE_LAYOUT
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    // The settings of 2.01 and 2.02: data version, attribute version and schema.
    void ConfigurarMunicipio(const char* versao, const char* atributo, const char* schema);

    // Whether the schemas lie in a folder of the town; how the cancellation request is written.
    enum class Cancelamento : std::uint8_t { Base, SoIdentificador, SemAtributos };
    virtual bool PastaDoMunicipio() { return false; }
    virtual Cancelamento FormaCancelamento() { return Cancelamento::Base; }
};

#define KIV_NFSE_VERSA_GERACAO(Classe, pasta, cancelamento)                                                  \
    class Classe : public TZUDaNFSeProviderVersaTecnologia200 {                                               \
    public:                                                                                                    \
        using TZUDaNFSeProviderVersaTecnologia200::TZUDaNFSeProviderVersaTecnologia200;                        \
                                                                                                               \
    protected:                                                                                                 \
        KIV_NFSE_LAYOUT                                                                                        \
        bool PastaDoMunicipio() override pasta                                                                 \
        Cancelamento FormaCancelamento() override { return Cancelamento::cancelamento; }                       \
    };

KIV_NFSE_VERSA_GERACAO(TZUDaNFSeProviderVersaTecnologia201, { return true; }, SoIdentificador)
KIV_NFSE_VERSA_GERACAO(TZUDaNFSeProviderVersaTecnologia202, { return true; }, Base)
KIV_NFSE_VERSA_GERACAO(TZUDaNFSeProviderVersaTecnologia204, ;, SemAtributos)
#undef KIV_NFSE_VERSA_GERACAO

} // namespace kiv::fiscal::nfse
