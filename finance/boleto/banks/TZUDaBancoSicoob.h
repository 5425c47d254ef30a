#pragma once

// Sicoob (756): the nosso-número digit over agency, beneficiary code and number, the size of the
// number by wallet, the barcode with its own free field, printed fields, occurrence and reason
// codes, and the bank's own CNAB 400 and 240 records and readers. LayoutVersaoArquivo 810 uses
// the nosso número as stored, with no digit; -81 takes the digit over its first six characters.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoSicoob : public TZUDaBancoClass {
public:
    explicit TZUDaBancoSicoob(TZUDaBanco* banco);

    // Segments written in the 240 batch since its header, and the face values of its titles.
    qint64 NumeroSequencialRegistroNoLote = 0;
    platform::Decimal ValorTotalDocs;

    // A non-digit in the agency, the beneficiary code or the number is that title's error.
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    // The size for the wallet; the layout's own TamanhoMaximoNossoNum is not changed by asking.
    [[nodiscard]] int CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                                   const QString& convenio) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

private:
    // The number as a return gives it: 8 characters (number and digit) for layout 810 or with
    // LerNossoNumeroCompleto, else 7.
    [[nodiscard]] int tamanhoNossoNumeroLido() const;
};

} // namespace kiv::finance::boleto
