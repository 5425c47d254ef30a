#pragma once

// Banrisul's boleto API: client-credentials token, registration, due-date and abatement changes,
// write-off, one title and the list by filter, and the replies.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_Banrisul final : public TBoletoWSREST {
public:
    explicit TBoletoW_Banrisul(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Banrisul"); }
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
    [[nodiscard]] QString ChaveTitulo() const;
    [[nodiscard]] QString CorpoInclusao() const;
    [[nodiscard]] QString LetraAmbiente() const;
};

class TRetornoEnvio_Banrisul final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Banrisul"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
    // Empty stays empty; else padded with "0" on the left to 10 characters, or its first 10.
    [[nodiscard]] static QString TrataNossoNumero(const QString& ANossoNumero);
};

} // namespace kiv::finance::boleto
