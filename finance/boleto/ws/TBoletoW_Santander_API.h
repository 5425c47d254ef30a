#pragma once

// Santander's collection bill management API on the REST base (the API version "V1" of the
// Santander account): registration in the beneficiary's workspace, instructions, write-off, the
// list of settled titles and the detail query, whose up to three replies are read as one array.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_Santander_API final : public TBoletoWSREST {
public:
    explicit TBoletoW_Santander_API(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Santander_API"); }

    bool Enviar() override;
    // The detail query finds a title by agreement and nosso número.
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }
    [[nodiscard]] bool TituloRegistrado(const TZUDaBoletoRetornoWS& ARetornoWS) const override;

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;
    void MontarParamsOAuth() override;

private:
    [[nodiscard]] QString CorpoInclusao(TZUDaTitulo& titulo) const;
    [[nodiscard]] QString CorpoAlteracao(const TZUDaTitulo& titulo) const;
};

class TRetornoEnvio_Santander_API final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Santander_API"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
