#pragma once

// Bic boletos issued through Bradesco (237): the printed "P" digit over wallet, modality, code and
// number, a second digit for the remittance, Bradesco's free field, and Bic's CNAB 400 records
// (two lines per title). The return is the generic 400 reader with this bank's tables.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBic : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBic(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    // The digit written beside the nosso número in the remittance: modality and number, weights 2 to 9.
    [[nodiscard]] QString CalcularDigitoVerificadorArquivo(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    // The generic reader hands the reason as read: a number goes to the table.
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;

    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;

private:
    // Modality characters 2 and 3, the beneficiary code and the number: what the digit covers
    // after the wallet, and the free field after the wallet.
    [[nodiscard]] QString numeroDoBeneficiario(const TZUDaTitulo& titulo) const;
};

} // namespace kiv::finance::boleto
