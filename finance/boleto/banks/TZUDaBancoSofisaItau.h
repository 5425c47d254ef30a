#pragma once

// Banco Sofisa titles collected through Itaú (341): Itaú's barcode, digit, printed fields and
// return reader, Sofisa's CNAB 400 remittance (637 in the header, wallet 109 only) and
// Sofisa's return codes. CNAB 240 remittances are refused.

#include "TZUDaBancoItau.h"

namespace kiv::finance::boleto {

class TZUDaBancoSofisaItau : public TZUDaBancoItau {
public:
    explicit TZUDaBancoSofisaItau(TZUDaBanco* banco);

    // A kind no code reads as has an empty text.
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    // Every detail carries the NF-e key (or 44 zeros) after the 400 positions.
    [[nodiscard]] int TamanhoDoRegistroRemessa(int linha, const QString& registro) const override;
    // The return files are Sofisa's: 637 in the header; the layout's own number stays 341.
    [[nodiscard]] int NumeroBancoRetorno400() const override { return int(NumeroCorrespondente); }

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
};

} // namespace kiv::finance::boleto
