#pragma once

// Daycoval (707): modulo-10 nosso-número digit by wallet, the barcode built whole from agency,
// wallet and operation, printed fields, its CNAB 400 records (detail, message and NF-e records)
// and reader, and the bank's occurrence and reason codes. LayoutVersaoLote 3, 4 or 6 picks the
// detail's version; LayoutVersaoArquivo where a return carries the nosso número.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoDaycoval : public TZUDaBancoClass {
public:
    explicit TZUDaBancoDaycoval(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    // The text the digit is taken over: wallet and number for the bank's own wallets, the
    // agency first for the others.
    [[nodiscard]] QString DefineDoctoCalculoDigito(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override;
    [[nodiscard]] int DefineTamanhoNossoNumeroRetorno() const override;
    [[nodiscard]] QString DefineNossoNumeroRetorno(const QString& linha) const override;
    void DefineRejeicaoComplementoRetorno(const QString& linha, TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    // Agency, wallet and operation are zero-filled to 4, 3 and 7; a longer or non-numeric one is
    // refused, so the barcode always has 44 digits.
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    // "2HQ" (or the component's prefix), "ddmm" and 1 to 99, ".txt".
    [[nodiscard]] QString NomeArquivoRemessaDaSequencia(int n) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;

private:
    void GerarRegistrosNFe(const TZUDaTitulo& titulo, QStringList& remessa) const;
};

} // namespace kiv::finance::boleto
