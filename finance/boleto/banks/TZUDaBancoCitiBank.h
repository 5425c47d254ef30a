#pragma once

// Citibank (745): the nosso-número digit, the barcode's free field, printed fields and the
// bank's CNAB 240 remittance (segments P and Q; the generic trailers, counted from the lines
// written). Returns are read by the generic readers.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoCitiBank : public TZUDaBancoClass {
public:
    explicit TZUDaBancoCitiBank(TZUDaBanco* banco);

    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    // The bank takes no CNAB 400 file: refused rather than written without titles.
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
};

} // namespace kiv::finance::boleto
