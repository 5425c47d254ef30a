// The Sicredi provider: its addresses, token and the correction its answers need.
#pragma once

#include "payments/pix/TZUDaPSP.h"

namespace kiv::payments::pix {

class TZUDaPSPSicredi : public TZUDaPSPCertificate {
public:
    TZUDaPSPSicredi();

    TZUDaPIXAPIVersion APIVersion = TZUDaPIXAPIVersion::ver262;
    // Sent as "status_code" in the sandbox, to script its answer.
    QString SandboxStatusCode;
    QString URLProducao = QStringLiteral("https://api-pix.sicredi.com.br");
    QString URLHomologacao = QStringLiteral("https://api-pix-h.sicredi.com.br");

    void Clear() override;

protected:
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaPSPSicredi"); }
    [[nodiscard]] QString ObterURLAmbiente(TZUDaPixCDAmbiente Ambiente) override;
    [[nodiscard]] QString ObterURLToken(TZUDaPixCDAmbiente Ambiente) override;
    void AjustarParametrosURL(const QString& AMethod, const QString& AEndPoint) override;
    void DepoisDoToken(const QJsonObject&) override { m_refreshToken.clear(); }

private:
    QString m_refreshToken;
    QString m_correlationId;
};

} // namespace kiv::payments::pix
