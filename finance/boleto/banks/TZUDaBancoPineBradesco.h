#pragma once

// Banco Pine boletos issued through Bradesco (237, correspondent 643): Bradesco's digit, free
// field and printed fields on the boleto, Pine's files with the correspondent's number inside.

#include "TZUDaBancoPine.h"

namespace kiv::finance::boleto {

class TZUDaBancoPineBradesco : public TZUDaBancoPine {
public:
    explicit TZUDaBancoPineBradesco(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarNossoNumeroRemessa(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCodigoEmissaoBoleto(const TZUDaTitulo& titulo) const override;
    void LerNossoNumeroRetorno(const QString& linha, TZUDaTitulo& titulo) const override;
};

} // namespace kiv::finance::boleto
