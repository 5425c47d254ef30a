#pragma once

// Banco do Brasil's boleto API on the REST base: client-credentials token, registration of one
// title as JSON, the list query by situation and movement date, and the replies.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_BancoBrasil_API final : public TBoletoWSREST {
public:
    explicit TBoletoW_BancoBrasil_API(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_BancoBrasil_API"); }

    // The registration body of a title.
    [[nodiscard]] QByteArray CorpoInclusao(const TZUDaTitulo& titulo) const;

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void MontarParamsOAuth() override;
};

class TRetornoEnvio_BancoBrasil_API final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_BancoBrasil_API"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
