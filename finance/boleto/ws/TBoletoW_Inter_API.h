#pragma once

// Banco Inter's collection API on the REST base: version 2 ("boletos", by nosso número) or,
// with the beneficiary's PIX flag, version 3 ("cobrancas", by the bank's request code kept in
// NossoNumeroCorrespondente); registration, instructions, write-off, list and single queries.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_Inter_API final : public TBoletoWSREST {
public:
    explicit TBoletoW_Inter_API(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Inter_API"); }

    // Version 3: a registration answered with a request code is read back by that code.
    bool Enviar() override;
    // Version 2 finds a title by its nosso número; version 3 only by the code its answer gives.
    [[nodiscard]] bool ConsultaRegistro() const override;

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;
    void ObterTokenOAuth(QString& AToken) override;
    void MontarParamsOAuth() override;

private:
    [[nodiscard]] bool V3() const;
    [[nodiscard]] TBoletoWSPares ConsultaLista() const;
    [[nodiscard]] QString CorpoInclusao(TZUDaTitulo& titulo) const;
};

class TRetornoEnvio_Inter_API final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Inter_API"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
