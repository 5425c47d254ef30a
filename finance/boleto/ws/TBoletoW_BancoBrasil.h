#pragma once

// Banco do Brasil's older registration web service (SOAP, one operation): the title's request
// with a bearer token of the bank's OAuth service; and its reply.

#include "TBoletoWSSOAP.h"

namespace kiv::finance::boleto {

class TBoletoW_BancoBrasil final : public TBoletoWSSOAP {
public:
    explicit TBoletoW_BancoBrasil(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_BancoBrasil"); }

protected:
    void DefinirEnvelopeSoap() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirElementoRaiz() override;
    void DefinirAutorizacao() override;
    void GerarHeader() override {}
    void GerarDados() override;
    [[nodiscard]] QString DefinirAtributosEnvelope() override;
};

class TRetornoEnvio_BancoBrasil final : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_BancoBrasil"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool RetornoEnvio(int AIndex) override;
};

// The species code the service takes for an EspecieDoc ("DM" 2...); any other text as a number.
[[nodiscard]] int CodigoEspecieBancoBrasil(const QString& especie);

} // namespace kiv::finance::boleto
