/*
 * Loads the certificate settings ahead of both building and sending, and sets the token client's
 * Payload flag before the base class requests the token.
 */
#include "TBoletoWSRESTCertificado.h"


namespace kiv::finance::boleto {

void TBoletoWSRESTCertificado::GerarRemessa(QString& AText)
{
    ConfigurarCertificadoHTTP();
    TBoletoWSREST::GerarRemessa(AText);
}

bool TBoletoWSRESTCertificado::Enviar()
{
    ConfigurarCertificadoHTTP();
    return TBoletoWSREST::Enviar();
}

void TBoletoWSRESTCertificado::ObterTokenOAuth(QString& AToken)
{
    FOAuth->Payload = true;
    TBoletoWSREST::ObterTokenOAuth(AToken);
}

} // namespace kiv::finance::boleto
