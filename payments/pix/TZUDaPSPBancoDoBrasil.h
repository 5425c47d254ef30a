// The Banco do Brasil provider: its addresses, token, headers and the corrections its answers need.
#pragma once

#include "payments/pix/TZUDaPSP.h"

namespace kiv::payments::pix {

enum class TZUDaBBAPIVersao { apiVersao1, apiVersao2 };

class TZUDaPSPBancoDoBrasil : public TZUDaPSPCertificate {
public:
    TZUDaPSPBancoDoBrasil();

    TZUDaPIXAPIVersion APIVersion = TZUDaPIXAPIVersion::ver262;
    TZUDaBBAPIVersao BBAPIVersao = TZUDaBBAPIVersao::apiVersao1;
    QString DeveloperApplicationKey;
    // The bank's addresses: settings, so a change at the bank needs no new program.
    QString URLProducaoPix = QStringLiteral("https://api-pix.bb.com.br");
    QString URLProducaoGeral = QStringLiteral("https://api.bb.com.br");
    QString URLHomologacao = QStringLiteral("https://api.hm.bb.com.br");
    QString URLTokenProducao = QStringLiteral("https://oauth.bb.com.br/oauth/token");
    QString URLTokenHomologacao = QStringLiteral("https://oauth.hm.bb.com.br/oauth/token");
    QString URLPortalTestes = QStringLiteral("https://api.hm.bb.com.br");
    // Application key of the bank's test portal (32 hexadecimal characters).
    QString ChaveAppPortalTestes;

    // Asks the test environment to pay a copy-and-paste code.
    void SimularPagamentoPIX(const QString& pixCopiaECola, int& Code, QString& Texto);

    void TratarRetornoComErro(int ResultCode, const QByteArray& RespostaHttp, TZUDaPIXSchema& Problema) override;

protected:
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaPSPBancoDoBrasil"); }
    [[nodiscard]] QString ObterURLAmbiente(TZUDaPixCDAmbiente Ambiente) override;
    [[nodiscard]] QString ObterURLToken(TZUDaPixCDAmbiente Ambiente) override;
    void ConfigurarHeaders(const QString& AMethod, const QString& AURL) override;
    void AjustarParametrosURL(const QString& AMethod, const QString& AEndPoint) override;
    [[nodiscard]] QString AjustarEndPoint(const QString& AMethod, const QString& AEndPoint) override;
};

} // namespace kiv::payments::pix
