#pragma once

// Cresol's boleto API on the REST base: password-grant token on its OpenID token endpoint,
// registration, due-date change, write-off, one title by the bank's id, the paged list, and the
// replies.

#include "TBoletoWSJson.h"
#include "TBoletoWSRESTCertificado.h"

namespace kiv::finance::boleto {

class TBoletoW_Cresol final : public TBoletoWSRESTCertificado {
public:
    explicit TBoletoW_Cresol(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Cresol"); }

    // The application secret the bank gave the program: a setting of the installation, read from
    // its protected store (none is built in).
    [[nodiscard]] static QString& SegredoAplicacao();

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void MontarParamsOAuth() override;

private:
    [[nodiscard]] QString CorpoInclusao();
    QString FIdentificador;  // the bank's id of the current title
};

class TRetornoEnvio_Cresol final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Cresol"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
