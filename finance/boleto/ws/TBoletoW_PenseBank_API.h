#pragma once

// PenseBank's boleto API on the REST base: the beneficiary's client id is the bearer token;
// registration, due-date extension, protest, credit-bureau listing, write-off, cancellation,
// queries, and the replies.

#include "TBoletoWSJson.h"
#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_PenseBank_API final : public TBoletoWSREST {
public:
    explicit TBoletoW_PenseBank_API(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_PenseBank_API"); }
    [[nodiscard]] bool OfereceCancelamento() const override { return true; }

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;

private:
    [[nodiscard]] QString CorpoInclusao();
    [[nodiscard]] QString CorpoAlteracao();
    [[nodiscard]] QString CorpoConsulta();
    [[nodiscard]] TBoletoWSJsonObjeto Identificacao();
    QString FCaminho;
    QString FKeyUser;
};

class TRetornoEnvio_PenseBank_API final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_PenseBank_API"); }
    bool RetornoEnvio(int AIndex) override;
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
