#pragma once

// Banco Safra titles collected through Bradesco (237, correspondent 422): the Bradesco "P" digit
// over wallet, year and number, Bradesco's free field, and Safra's CNAB 400 records.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoSafraBradesco : public TZUDaBancoClass {
public:
    explicit TZUDaBancoSafraBradesco(TZUDaBanco* banco);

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
    void IniciarRemessa() override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void GerarRegistroTrailler400(QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;

    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;

private:
    // The file being written: its number and the count and sum of its details. Each file starts
    // from its own header, so two files in one run never add up together.
    int m_numeroRemessa = 0;
    int m_quantidade = 0;
    platform::Decimal m_total;

    [[nodiscard]] static QString ano(const TZUDaTitulo& titulo);
};

} // namespace kiv::finance::boleto
