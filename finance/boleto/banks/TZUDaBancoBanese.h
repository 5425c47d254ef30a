#pragma once

// Banese (047): the nosso-número digit, the barcode around the ASBACE key, printed fields,
// occurrence, reason and liquidation texts, and the bank's CNAB 400 and 240 files and readers.
// The trailers of both files are the generic ones.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBanese : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBanese(TZUDaBanco* banco);

    // The key of the last barcode built, in its printed groups; the setter keeps the text as given.
    [[nodiscard]] QString ASBACE() const;
    void setASBACE(const QString& valor) { m_asbace = valor; }

    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    // Over the agency and the last eight digits of the number; a ninth significant digit, which
    // neither the digit nor the files carry, is refused.
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    // The last eight digits of the number and its digit.
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    void LerRetorno240(const QStringList& retorno) override;

    // Agency, account with its digit, the printed nosso número and the bank, with the key's two digits.
    [[nodiscard]] QString CalcularCampoASBACE(const TZUDaTitulo& titulo) const;
    [[nodiscard]] static QString CodigoLiquidacao_Descricao(int codLiquidacao);

private:
    // The movement code of the title's instruction, in both layouts.
    [[nodiscard]] static QString codigoMovimento(TZUDaTipoOcorrencia tipo);
    mutable QString m_asbace;
};

} // namespace kiv::finance::boleto
