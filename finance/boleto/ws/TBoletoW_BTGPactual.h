#pragma once

// BTG Pactual's boleto API on the REST base: registration, change and cancellation of a title
// addressed by the bank's id, and the list query by account.

#include "TBoletoWSJson.h"
#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_BTGPactual final : public TBoletoWSREST {
public:
    explicit TBoletoW_BTGPactual(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_BTGPactual"); }
    [[nodiscard]] bool OfereceCancelamento() const override { return true; }

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;
    void MontarParamsOAuth() override;

private:
    [[nodiscard]] TBoletoWSJsonObjeto Juros() const;
    [[nodiscard]] QList<TBoletoWSJsonObjeto> Descontos() const;
    [[nodiscard]] QString CorpoInclusao();
    [[nodiscard]] QString CorpoAlteracao() const;
};

class TRetornoEnvio_BTGPactual final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_BTGPactual"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
};

} // namespace kiv::finance::boleto
