/*
 * Supplies one provider's addresses to the general PIX client and adds its sandbox parameter to
 * the query. Production has its own host, the other environments share another, and the token
 * comes from the same host as the API.
 */
#include "payments/pix/TZUDaPSPSicredi.h"

namespace kiv::payments::pix {

TZUDaPSPSicredi::TZUDaPSPSicredi()
{
    // Creating a payment answers 200 here where the API says 201.
    m_quandoReceberRespostaEndPoint = [](const QString& AEndPoint, const QString&, const QString& AMethod,
                                         int& AResultCode, QByteArray&) {
        if (AMethod.compare(u"PUT", Qt::CaseInsensitive) == 0 && AEndPoint == u"/pix" && AResultCode == 200)
            AResultCode = 201;
    };
    Clear();
}

void TZUDaPSPSicredi::Clear()
{
    // Runs from the constructor too. It also empties SandboxStatusCode, so that must be set after
    // a call to Clear, not before.
    TZUDaPSPCertificate::Clear();
    SandboxStatusCode.clear();
    m_correlationId.clear();
}

QString TZUDaPSPSicredi::ObterURLAmbiente(TZUDaPixCDAmbiente Ambiente)
{
    return (Ambiente == TZUDaPixCDAmbiente::ambProducao ? URLProducao : URLHomologacao) + QStringLiteral("/api/v2");
}

QString TZUDaPSPSicredi::ObterURLToken(TZUDaPixCDAmbiente Ambiente)
{
    return (Ambiente == TZUDaPixCDAmbiente::ambProducao ? URLProducao : URLHomologacao) + QStringLiteral("/oauth/token");
}

void TZUDaPSPSicredi::AjustarParametrosURL(const QString&, const QString&)
{
    if (!SandboxStatusCode.isEmpty())
        QueryParams().Values(QStringLiteral("status_code"), SandboxStatusCode);
}

} // namespace kiv::payments::pix
