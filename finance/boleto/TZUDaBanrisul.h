#pragma once

// Banrisul (041): the double check digit of the ASBACE key, barcode, printed fields and the
// bank's occurrence codes.

#include "TZUDaBancoClass.h"

namespace kiv::finance {

class TZUDaBanrisul : public TZUDaBancoClass {
public:
    explicit TZUDaBanrisul(TZUDaBanco* banco);

    int QtdSegmentoR = 0;
    int QtdSegmentoY = 0;

    void EhObrigatorioAgenciaDV() const override {}
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    // Modulo 10 then modulo 11 over the key; a second remainder of 1 moves the first digit on.
    // A non-digit in the key raises.
    [[nodiscard]] QString CalculaDigitosChaveASBACE(const QString& chaveSemDigito) const;
};

} // namespace kiv::finance
