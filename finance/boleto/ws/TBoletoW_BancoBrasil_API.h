#pragma once

// Banco do Brasil's boleto collection API (cobrancas/v2) on the REST base: client-credentials
// token, the developer key in every address, registration, the change instructions, write-off,
// the single and list queries, the boleto's PIX, and the replies.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_BancoBrasil_API final : public TBoletoWSREST {
public:
    explicit TBoletoW_BancoBrasil_API(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_BancoBrasil_API"); }

    // The bank answers the single query: a registration whose answer was lost is looked up first.
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }

protected:
    void DefinirAutorizacao() override;
    void DefinirURL() override;
    void DefinirTipoConteudo() override;
    void GerarHeader() override;
    void GerarDados() override;

private:
    // "000", the agreement and the nosso número: the bank's id of the title in its addresses.
    [[nodiscard]] QString ChaveTitulo(TZUDaTitulo& titulo) const;
    // The list filter's query items, after the developer key.
    [[nodiscard]] TBoletoWSPares ConsultaLista() const;
    [[nodiscard]] QString CorpoInclusao(TZUDaTitulo& titulo) const;
    [[nodiscard]] QString CorpoAlteracao(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString CorpoConvenio() const;
};

class TRetornoEnvio_BancoBrasil_API final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_BancoBrasil_API"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;

    // Characters 11 to 20 of a 20-character boleto number without leading zeros; else "".
    [[nodiscard]] static QString TrataNossoNumero(const QString& ANossoNumero);
};

} // namespace kiv::finance::boleto
