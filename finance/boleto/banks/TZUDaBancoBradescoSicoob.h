#pragma once

// Sicoob titles collected through Bradesco (237, correspondent 756): the Bradesco "P" digit over
// year, agreement and number, Bradesco's free field, and the CNAB 400 records addressed to 756.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBradescoSICOOB : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBradescoSICOOB(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;

    // Year of the document (2), agreement (3) and number (6): the 11 digits before the digit.
    [[nodiscard]] QString NossoNumeroSemDigito(const TZUDaTitulo& titulo) const;
    // The remittance code of an occurrence, "01" for any the bank does not list.
    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;
};

} // namespace kiv::finance::boleto
