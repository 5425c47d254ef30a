#pragma once

// Bradesco (237): modulo-11 digit with "P", barcode free field, printed nosso número, interest
// and fine figures, the bank's occurrence and reason codes, and its CNAB 400 and 240 records.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBradesco : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBradesco(TZUDaBanco* banco);

    [[nodiscard]] QString DefineDigitoCalculado() const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] NossoNumeroEDigito DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const override;
    // With LerNossoNumeroCompleto a 400 return gives the 11 digits and the digit after them.
    [[nodiscard]] QString DefineNossoNumeroRetorno(const QString& linha) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    void LerRetorno400Transacao4(TZUDaTitulo& titulo, const QString& linha) override;

    // The interest of one day and the fine as a percentage, whatever form the title gives them.
    [[nodiscard]] platform::Decimal CalcularValorMoraDia(const TZUDaTitulo& titulo) const;
    [[nodiscard]] platform::Decimal CalcularPercentualMulta(const TZUDaTitulo& titulo) const;
    // The detail of type 1 (upper case); layouts derived from this one rework it.
    [[nodiscard]] virtual QString MontarRegistroTransacao400(const TZUDaTitulo& titulo, const QStringList& remessa) const;
};

} // namespace kiv::finance::boleto
