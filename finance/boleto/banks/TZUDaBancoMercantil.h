#pragma once

// Banco Mercantil do Brasil (389): the complete nosso número with its digit, barcode, printed
// fields, CNAB 400 remittance and occurrence codes. Returns are read by the generic 400 reader;
// the bank has no 240 remittance, so one is refused.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoMercantil : public TZUDaBancoClass {
public:
    explicit TZUDaBancoMercantil(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    // The bank has no 240 detail: a file of headers and trailers alone would register nothing.
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;

    // Agency, modality, wallet, number and digit: 15 characters.
    [[nodiscard]] QString MontarNossoNumeroCompleto(const TZUDaTitulo& titulo) const;
    // The beneficiary's two-character modality, "22" when it has none.
    [[nodiscard]] QString Modalidade() const;
};

} // namespace kiv::finance::boleto
