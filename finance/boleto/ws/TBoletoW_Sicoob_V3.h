#pragma once

// Sicoob's boleto API, version 3: as version 2 for the token and the headers; the title's data
// as a plain object, the nosso número in the path of changes, and the movement files of a period
// fetched in three steps that the caller drives through the query filter.

#include "TBoletoW_Sicoob.h"

namespace kiv::finance::boleto {

class TBoletoW_Sicoob_V3 final : public TBoletoW_Sicoob {
public:
    explicit TBoletoW_Sicoob_V3(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Sicoob_V3"); }
    bool Enviar() override;

protected:
    void DefinirURL() override;
    void GerarDados() override;
    [[nodiscard]] QString Versao() const override { return QStringLiteral("v3"); }
};

class TRetornoEnvio_Sicoob_V3 final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Sicoob_V3"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;

private:
    bool lerMovimentos(TZUDaBoletoRetornoWS& primeiro, const QJsonObject& resultado);
};

} // namespace kiv::finance::boleto
