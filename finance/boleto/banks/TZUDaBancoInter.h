#pragma once

// Inter (77): modulo-10 nosso-número digit over agency, wallet and number, the barcode built
// whole, printed fields, its CNAB 400 records (detail and the e-mail/guarantor record) and
// reader. Wallet 112 (the bank numbers the title) has an 11-digit number and no digit. No 240.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoInter : public TZUDaBancoClass {
public:
    explicit TZUDaBancoInter(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    // 11 for wallet 112, else 10: the size for the title asked about; the layout's own
    // TamanhoMaximoNossoNum is not changed by asking.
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
    // One name per remittance number: CI400_001_ and the number in seven digits.
    [[nodiscard]] QString NomeArquivoRemessaDaSequencia(int n) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void GerarRegistroTrailler400(QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    // The remittance number the last header wrote.
    [[nodiscard]] int NumeroRemessa() const { return m_numeroRemessa; }

private:
    // The number zero-filled to its wallet's size.
    [[nodiscard]] QString nossoNumero(const TZUDaTitulo& titulo) const;

    int m_numeroRemessa = 0;
};

} // namespace kiv::finance::boleto
