#pragma once

// Cora's invoice API (version 2) on the REST base, over mutual TLS: client-credentials token
// from the client id alone, registration of an invoice (boleto, optionally PIX), write-off or
// cancellation, one invoice by its id, the paged list, and the replies.

#include "TBoletoWSJson.h"
#include "TBoletoWSRESTCertificado.h"

namespace kiv::finance::boleto {

class TBoletoW_Cora final : public TBoletoWSRESTCertificado {
public:
    explicit TBoletoW_Cora(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Cora"); }
    [[nodiscard]] bool OfereceCancelamento() const override { return true; }

    // The idempotency key of a title's registration: a GUID made from the title's own stored
    // data, so a registration sent again after a lost answer carries the same key.
    [[nodiscard]] static QString ChaveRegistro(const TZUDaTitulo& titulo);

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

class TRetornoEnvio_Cora final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Cora"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
