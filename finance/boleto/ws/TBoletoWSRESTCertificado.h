#pragma once

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

// A REST client that loads the shop's certificate before building and before sending, and whose
// token parameters travel in the body as they are.
class TBoletoWSRESTCertificado : public TBoletoWSREST {
public:
    using TBoletoWSREST::TBoletoWSREST;
    void GerarRemessa(QString& AText) override;
    bool Enviar() override;

protected:
    void ObterTokenOAuth(QString& AToken) override;
};

} // namespace kiv::finance::boleto
