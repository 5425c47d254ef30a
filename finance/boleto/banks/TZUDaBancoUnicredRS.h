#pragma once

// Unicred (091): the nosso-número digit over wallet and number, the barcode free field, printed
// fields, occurrence and reason tables, the CNAB 400 detail and the CNAB 240 segments P, Q and R.
// Headers, trailers and both return readers are the generic ones. Unicred do Brasil and Unicred
// SC build on it.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoUnicredRS : public TZUDaBancoClass {
public:
    explicit TZUDaBancoUnicredRS(TZUDaBanco* banco);

    // The last two digits of the wallet, then the nosso número.
    [[nodiscard]] QString DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCodigoMoraJuros(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCodigoDesconto(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCodigoMulta(const TZUDaTitulo& titulo) const override;
    // A return carries the account in seven places and its digit at 37, as the remittance
    // writes them at 030-037; a wider read takes in the title's own number at 038.
    [[nodiscard]] int DefineTamanhoContaRetorno() const override { return 7; }
    [[nodiscard]] QString DefineCodigoBeneficiarioRetorno() const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    // The generic 400 reader hands the reason as read: a number goes to the table.
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;

    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    // P, Q and, with a fine, R; each numbered by the segments really written.
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }

protected:
    // Characters 2 and 3 of the wallet zero-filled to three (09 for 9, 09 and 009).
    [[nodiscard]] static QString carteiraDoisDigitos(const TZUDaTitulo& titulo);
    // The values of segment P; a layout built on this one changes the few it writes otherwise.
    [[nodiscard]] virtual CnabValues valoresSegmentoP(const TZUDaTitulo& titulo) const;
    // The fine at R 075-089 in cents, by the code at R 066.
    [[nodiscard]] virtual QString valorMultaSegmentoR(const TZUDaTitulo& titulo) const;
    // A percentage fine of code "1" as an amount in cents: rounded here.
    [[nodiscard]] virtual platform::Decimal multaPercentualEmValor(const TZUDaTitulo& titulo) const;
    // The payer and sequence number of a CNAB 400 detail, by the names of the records.
    [[nodiscard]] CnabValues valoresPagador400(const TZUDaTitulo& titulo, const QStringList& remessa) const;
    // The message record after a detail, when the title has one.
    void anexarMensagem400(const TZUDaTitulo& titulo, QStringList& remessa) const;
};

namespace unicred {
// Texts of the movement reasons the bank's CNAB 240 lists (1 to 86), without their code.
[[nodiscard]] const char* fraseMotivo240(int codigo);
} // namespace unicred

} // namespace kiv::finance::boleto
