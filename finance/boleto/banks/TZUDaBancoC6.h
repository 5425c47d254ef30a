#pragma once

// C6 Bank (336): "P" digit over wallet and nosso número (weights 2 to 7), the barcode's free
// field, printed fields, the CNAB 400 remittance whose detail is extended to 710 characters and
// followed by a message record when the title's message runs past the detail, the CNAB 400
// reader and the bank's occurrence and reason codes. CNAB 240 is refused both ways.
// Pefisa and Fibra build on it.

#include "finance/boleto/CnabRecord.h"
#include "finance/boleto/TZUDaBancoClass.h"

#include <functional>

namespace kiv::finance::boleto {

class LeitorCamposCnab;

class TZUDaBancoC6 : public TZUDaBancoClass {
public:
    explicit TZUDaBancoC6(TZUDaBanco* banco);

    // Remainder 1 gives "P", remainder 0 gives "0", otherwise 11 minus the remainder.
    [[nodiscard]] QString DefineDigitoCalculado() const override;
    // Code (12), nosso número (10), wallet (2) and who issues ("3" the bank, "4" the client).
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    // The message record (type 2) of what the detail's 30 characters do not hold; empty when
    // there is nothing more. A message the record cannot hold either is refused.
    [[nodiscard]] QString MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const override;
    // A kind the bank does not list reads "unknown", never as another occurrence.
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    // The reader and the component's forwarding give the same text.
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    // Agency, " / " and the code without leading zeros.
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    // Details are 710 characters; header, message records and trailer 400.
    [[nodiscard]] int TamanhoDoRegistroRemessa(int linha, const QString& registro) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    // The interest per day the detail carries, from the title's rate or amount.
    [[nodiscard]] platform::Decimal JurosDiarios(const TZUDaTitulo& titulo) const;

protected:
    // What the banks built on this layout vary of its header and 710 detail: the values of the
    // fields they fill otherwise, over the ones this layout computed.
    virtual void AjustarHeader(CnabValues& valores) const;
    virtual void AjustarDetalhe(const TZUDaTitulo& titulo, CnabValues& valores) const;
    // Case (and accents) of a written record.
    [[nodiscard]] virtual QString NormalizarRegistro(const QString& registro) const;
    // The four 80-character lines of the message record, empty when there is none.
    [[nodiscard]] virtual QStringList LinhasDaMensagem(const TZUDaTitulo& titulo) const;
    // The reason texts of the bank's table, without the fallback for a code outside it.
    [[nodiscard]] static QString MotivoDaTabela(TZUDaTipoOcorrencia tipo, int codigo);
    // "1" any amount, "2" between minimum and maximum, "4" the minimum only, "3" the exact amount.
    [[nodiscard]] static QString DefineTipoPagamento(TTipo_Pagamento tipo);
    // The detail fields of a return both this layout and Pefisa read at the same places.
    static void LerValoresRetorno(const LeitorCamposCnab& l, TZUDaTitulo& titulo);
    // A return detail's named fields.
    [[nodiscard]] static const CnabRecord& DetalheRetorno();
    // The header's bank must be this one.
    void ConferirBancoRetorno(const QStringList& retorno) const;
    // Each detail of a return (a line of type "1" between header and trailer) as a new title of
    // the cleared list, its named fields at hand; a field that cannot be read is that line's fault.
    using LerDetalhe = std::function<void(const QString& linha, const LeitorCamposCnab& l, TZUDaTitulo& titulo)>;
    void LerDetalhesRetorno(const QStringList& retorno, const LerDetalhe& ler);
    // The bank and agency a title was paid at.
    static void LerLiquidacao(const LeitorCamposCnab& l, TZUDaTitulo& titulo);
    // The payer's fields of a detail, but the CEP.
    [[nodiscard]] CnabValues ValoresSacado(const TZUDaTitulo& titulo) const;
    // Digits only, zero-filled to n; a longer value or a letter would move every following digit
    // of the barcode, so it is refused naming the field.
    [[nodiscard]] static QString Numerico(const QString& valor, int n, const char* campo);
};

} // namespace kiv::finance::boleto
