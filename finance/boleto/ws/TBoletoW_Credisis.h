#pragma once

// CrediSIS's boleto web service (SOAP): registration of one title per call, with the service
// token and the agreement in the SOAP header; and its reply.

#include "TBoletoWSSOAP.h"

namespace kiv::finance::boleto {

class TBoletoW_Credisis final : public TBoletoWSSOAP {
public:
    using TBoletoWSSOAP::TBoletoWSSOAP;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Credisis"); }

    // "097", the check digit, agency in 4, agreement in 6 and the title's number in 6.
    [[nodiscard]] QString NossoNumeroComposto() const;

protected:
    void DefinirEnvelopeSoap() override;
    void DefinirURL() override { DefinirServicoEAction(); }
    void DefinirServicoEAction() override;
    void DefinirElementoRaiz() override;
    void GerarHeader() override {}
    void GerarDados() override;
    [[nodiscard]] QString DefinirAtributosEnvelope() override;
};

class TRetornoEnvio_Credisis final : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Credisis"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool RetornoEnvio(int AIndex) override;
};

} // namespace kiv::finance::boleto
