#pragma once

// Santander's collection web service (SOAP): registration of a title with a ticket the caller
// obtained beforehand (in the title's message lines), the ticket service, and their replies.

#include "TBoletoWSSOAP.h"

namespace kiv::finance::boleto {

class TBoletoW_Santander final : public TBoletoWSSOAP {
public:
    using TBoletoWSSOAP::TBoletoWSSOAP;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Santander"); }

protected:
    void DefinirEnvelopeSoap() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirElementoRaiz() override;
    void GerarHeader() override {}
    void GerarDados() override;
    [[nodiscard]] QString DefinirAtributosEnvelope() override { return {}; }
};

class TRetornoEnvio_Santander final : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Santander"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool RetornoEnvio(int AIndex) override;
};

} // namespace kiv::finance::boleto
