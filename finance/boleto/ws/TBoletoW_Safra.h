#pragma once

// Safra's boleto API on the REST base: password-grant token, registration of one title as JSON,
// the query of titles by account (or one title by its numbers), and the replies.

#include "BoletoWSTipos.h"
#include "TBoletoWSJson.h"
#include "TBoletoWSREST.h"

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>

namespace kiv::finance::boleto {

class TBoletoW_Safra final : public TBoletoWSREST {
public:
    explicit TBoletoW_Safra(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Safra"); }
    // A registration whose answer was lost is looked up by the title's numbers.
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;
    void MontarParamsOAuth() override;

private:
    [[nodiscard]] QString CorpoInclusao();
};

class TRetornoEnvio_Safra final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Safra"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
