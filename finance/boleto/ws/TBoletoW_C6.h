/*
 * Pairs a request builder with a reply reader for one bank. The builder fills in the hooks of the
 * certificate-based REST class for address, authorization, content type, header and body, while
 * the reader puts its own parsing in LerRetorno and inherits its constructors.
 */
#pragma once

// C6's boleto API on the REST base, over the shop's client certificate: client-credentials
// token, registration, changes, cancellation and one title by the bank's id, and the replies.

#include "TBoletoWSJson.h"
#include "TBoletoWSRESTCertificado.h"

namespace kiv::finance::boleto {

class TBoletoW_C6 final : public TBoletoWSRESTCertificado {
public:
    explicit TBoletoW_C6(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_C6"); }
    [[nodiscard]] bool OfereceCancelamento() const override { return true; }
    // The answer is true for exactly two occurrences, a new due date and a new title value. Any
    // other occurrence gets false, so supporting another kind of change starts here and also needs
    // a body that carries it.
    [[nodiscard]] bool AceitaAlteracao(TZUDaTipoOcorrencia o) const override
    {
        return o == TZUDaTipoOcorrencia::toRemessaAlterarVencimento || o == TZUDaTipoOcorrencia::toRemessaAlterarValorTitulo;
    }

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void MontarParamsOAuth() override;

private:
    void ValidarInclusao();
    [[nodiscard]] QString CorpoInclusao();
    [[nodiscard]] QString CorpoAlteracao() const;
    [[nodiscard]] TBoletoWSJsonObjeto Desconto() const;
    [[nodiscard]] TBoletoWSJsonObjeto Juros() const;
    [[nodiscard]] TBoletoWSJsonObjeto Multa() const;
    [[nodiscard]] bool TemDesconto() const;
};

class TRetornoEnvio_C6 final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_C6"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
};

} // namespace kiv::finance::boleto
