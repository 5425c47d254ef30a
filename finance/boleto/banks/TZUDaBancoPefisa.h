#pragma once

// Pefisa (174) on the C6 layout: the same digit, free field and 710-character detail, with its
// own species codes, fine as a percentage, transmission code, message record of the title's
// lines, return reader and occurrence codes. CNAB 240 is not written.

#include "TZUDaBancoC6.h"

namespace kiv::finance::boleto {

class TZUDaBancoPefisa : public TZUDaBancoC6 {
public:
    explicit TZUDaBancoPefisa(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    [[nodiscard]] QString DefineEspecieDoc(const TZUDaTitulo& titulo) const override;
    void EhObrigatorioAgenciaDV() const override {}
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoC6::CodMotivoRejeicaoToDescricao;
    // The C6 reasons; a code outside them has no text.
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    // "0", wallet, nosso número, a blank and the digit.
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    // The base reader, not C6's refusal.
    void LerRetorno240(const QStringList& retorno) override { TZUDaBancoClass::LerRetorno240(retorno); }

    // The fine as a percentage: a fixed amount over the document's value.
    [[nodiscard]] platform::Decimal CalcularPercentualMulta(const TZUDaTitulo& titulo) const;

protected:
    void AjustarHeader(CnabValues& valores) const override;
    void AjustarDetalhe(const TZUDaTitulo& titulo, CnabValues& valores) const override;
    [[nodiscard]] QString NormalizarRegistro(const QString& registro) const override;
    // The title's first four lines, each up to 80 characters; more is refused.
    [[nodiscard]] QStringList LinhasDaMensagem(const TZUDaTitulo& titulo) const override;
};

} // namespace kiv::finance::boleto
