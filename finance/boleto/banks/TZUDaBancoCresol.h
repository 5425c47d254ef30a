#pragma once

// Cresol (133) as a bank of its own: the Bradesco-style rules of the Cresol SC/RS layout (digit
// with "P", barcode, CNAB 400 and occurrence tables) with its own identity, printed nosso
// número and CNAB 240 headers, segments P, Q and R, and reader positions.

#include "TZUDaBancoCresolSCRS.h"

namespace kiv::finance::boleto {

// The layout this one builds on; the Cresol SC/RS layout follows Bradesco's rules.
using TZUDaBancoCresolBase = TZUDaBancoCresolSCRS;

class TZUDaBancoCresol : public TZUDaBancoCresolBase {
public:
    explicit TZUDaBancoCresol(TZUDaBanco* banco);

    // Bradesco's free field with the agency in four digits, read as a number.
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCodigoMulta(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    // The bank's name in the 240 file is a parameter of the records, not a change of Nome.
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    void LerRetorno240(const QStringList& retorno) override;
};

} // namespace kiv::finance::boleto
