#pragma once

// Banco Fibra (224) on the Pefisa layout: its own modulo-10 digit over agency, wallet code and
// nosso número, the free field with the operation, printed fields, a CNAB 400 remittance of
// detail, NF-e (three a record) and guarantor records, its reader and remittance codes. The
// return codes are Pefisa's.

#include "TZUDaBancoPefisa.h"

namespace kiv::finance::boleto {

class TZUDaBancoFibra : public TZUDaBancoPefisa {
public:
    explicit TZUDaBancoFibra(TZUDaBanco* banco);

    // Weights 2, 1, 2... over agency (4), wallet code (3) and nosso número (10); the same digit
    // for the barcode, the printed field, the remittance and whoever asks.
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    // Agency (4), wallet code (3), operation (7), nosso número (10) and digit.
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    // The layout has no message record.
    [[nodiscard]] QString MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const override;
    [[nodiscard]] QString DefineEspecieDoc(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override;
    void EhObrigatorioContaDV() const override {}
    // Fibra's texts by the return code of the kind.
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    // Wallet code, "/", nosso número, "-" and digit.
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] int TamanhoDoRegistroRemessa(int linha, const QString& registro) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;

    // "0" without a fine, "2" a fixed amount, "1" a percentage.
    [[nodiscard]] QString DefineTipoMulta(const TZUDaTitulo& titulo) const;
    // "110" for wallet "D", "121" for wallet 6; the bank's letter back for the remittance.
    [[nodiscard]] QString DefineCodigoCarteira(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString DefineCarteiraRemessa(const TZUDaTitulo& titulo) const;

private:
    void GerarRegistroNFe400(const TZUDaTitulo& titulo, QStringList& remessa) const;
};

} // namespace kiv::finance::boleto
