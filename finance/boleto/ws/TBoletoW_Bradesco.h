#pragma once

// Bradesco's boleto API on the REST base, in its two modes: with the shop's certificate (mutual
// TLS and a client-credentials token), or without it (a JWT-bearer token and every request
// with a body signed with the shop's key). Registration plain or hybrid (PIX), write-off, due
// date change, detail of one title, list of paid titles, and the replies.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_Bradesco final : public TBoletoWSREST {
public:
    explicit TBoletoW_Bradesco(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Bradesco"); }
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }

    void GerarRemessa(QString& AText) override;
    bool Enviar() override;

    // The species code of the current title.
    [[nodiscard]] int EspecieDocumento() const;
    // Agency, a run of zeros, and the account without its leading zeros, to `APadding` characters.
    [[nodiscard]] QString AgenciaContaFormatada(int APadding) const;

protected:
    void DefinirAutorizacao() override;
    void DefinirTipoConteudo() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;
    void MontarParamsOAuth() override;
    [[nodiscard]] QString PrefixoErroToken() const override { return ClassName(); }

private:
    [[nodiscard]] bool ModoCertificado() const;
    [[nodiscard]] QString UrlToken() const;
    [[nodiscard]] QString CorpoRegistro() const;
    [[nodiscard]] QString CorpoHibrido() const;

    qint64 FTimeStamp = 0; // seconds since 1970 UTC of the last signature-mode token step
};

class TRetornoEnvio_Bradesco final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Bradesco"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
