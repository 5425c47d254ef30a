#pragma once

// PenseBank: the Banco do Brasil layout with its own constants and printed fields. Its barcode,
// check digit and files are Banco do Brasil's, on Banco do Brasil's nosso número.

#include "TZUDaBancoBrasil.h"

namespace kiv::finance::boleto {

class TZUDaBancoPenseBank : public TZUDaBancoBrasil {
public:
    explicit TZUDaBancoPenseBank(TZUDaBanco* banco);

    // "000" and the Banco do Brasil printed number with its digit.
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    // Agency, "/", the account without leading zeros.
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCarteira(const TZUDaTitulo& titulo) const override;

    // "000" and the Banco do Brasil composition; the barcode drops the "000" again.
    [[nodiscard]] QString MontarNossoNumeroCompleto(const TZUDaTitulo& titulo) const;
};

} // namespace kiv::finance::boleto
