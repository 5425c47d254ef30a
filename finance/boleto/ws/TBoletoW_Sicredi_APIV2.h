#pragma once

// Sicredi's partner boleto API, version 2: password-grant token with the application key,
// registration, alterations by occurrence, write-off, the title and the daily list of settled
// boletos, and the replies.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_Sicredi_APIV2 final : public TBoletoWSREST {
public:
    explicit TBoletoW_Sicredi_APIV2(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Sicredi_APIV2"); }
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }

protected:
    void DefinirAutorizacao() override;
    void DefinirTipoConteudo() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;
    void MontarParamsOAuth() override;

private:
    [[nodiscard]] QString NossoNumeroSicredi() const;
    [[nodiscard]] QString CorpoInclusao() const;
    [[nodiscard]] QString CorpoAlteracao() const;
    [[nodiscard]] QString AcaoAlteracao() const;
};

class TRetornoEnvio_Sicredi_APIV2 final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Sicredi_APIV2"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

// The short nosso número of a nine-digit one: its digits from the fourth on, 5 of them (6 when the
// whole is read), leading zeros dropped; empty for any other length.
[[nodiscard]] QString NossoNumeroCorrespondenteSicredi(const QString& nossoNumero, bool completo);

} // namespace kiv::finance::boleto
