/*
 * Declares the class that puts Sicredi's rules in place of the base class's for numbers, barcode,
 * printed fields and CNAB files. The text builders are const and work on the current beneficiary
 * and the title passed in, while the file writers and readers may change the object. A CNAB 240
 * remittance takes the header first, then one call for each title, and the trailer last, since the
 * trailer is worked out from the lines already written.
 */
#pragma once

// Sicredi (748): nosso número of year, generation byte, sequence and digit; barcode free field
// with its own digit; printed fields; interest, fine and discount letters; file names.

#include "TZUDaBancoClass.h"

namespace kiv::finance::boleto {

// Even const calls such as CalcularDigitoVerificador run the shared Modulo, so one object must not
// be used from two threads at once.
class TZUDaBancoSicredi : public TZUDaBancoClass {
public:
    explicit TZUDaBancoSicredi(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    [[nodiscard]] QString DefineDataDesconto(const TZUDaTitulo& titulo, const QString& formato) const override;
    [[nodiscard]] QString DefineNossoNumeroRetorno(const QString& linha) const override;
    // A column counted from one; DefineNossoNumeroRetorno takes one off before it cuts the line.
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override { return 48; }
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoDescontoToString(TZUDaTipoDesconto value) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    // Overriding one overload hides the others of the base class, which is why the
    // using-declaration stands before it.
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString CompOcorrenciaOutrosDadosToDescricao(TZUDaComplementoOcorrenciaOutrosDados comp) const override;
    [[nodiscard]] QString CompOcorrenciaOutrosDadosToCodigo(TZUDaComplementoOcorrenciaOutrosDados comp) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    // Raises when the day's names are used up.
    [[nodiscard]] QString CalcularNomeArquivoRemessa() const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    // Sets the title's interest code to the bank's letter and its species to the bank's letter.
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void GerarRegistroTrailler400(QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    // Gives two lines in one string, the file header and the batch header.
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    // Sets QtdRegsCobranca: 4 with a PIX key (segment Y), else 3.
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    // Pass the whole list of lines, after the last title.
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    // Replaces the title list and the list of read errors.
    void LerRetorno240(const QStringList& retorno) override;

    [[nodiscard]] QString DefineTipoMulta(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString DefineTipoJuros(const TZUDaTitulo& titulo) const;
    [[nodiscard]] platform::Decimal CalcularJurosDia(const TZUDaTitulo& titulo) const;
    [[nodiscard]] platform::Decimal CalcularValorMulta(const TZUDaTitulo& titulo) const;
    [[nodiscard]] platform::Decimal CalcularPercentualMulta(const TZUDaTitulo& titulo) const;
    // "00" when the agency digit field holds a letter.
    [[nodiscard]] QString DefinePosto(const TZUDaCedente& cedente) const;

private:
    [[nodiscard]] QString prefixo(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString sequencia(const TZUDaTitulo& titulo) const;
};

} // namespace kiv::finance::boleto
