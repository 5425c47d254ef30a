#pragma once

// BS2 (218): modulo-11 nosso-número digit (1 or, from layout version 6, 0 for the low
// remainders), the free field, printed fields, its CNAB 400 records (detail and, for wallet 41,
// the e-mail and NF-e record) and reader, and Inter's tables with its own return codes. No 240.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBS2 : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBS2(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    // BS2_REM_, "ddmmyyyy", _00 to _99, ".rem".
    [[nodiscard]] QString NomeArquivoRemessaDaSequencia(int n) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    [[nodiscard]] static QString EspecieDocToCodigo(const QString& especie);
    [[nodiscard]] static QString CodigoToEspecieDoc(const QString& codigo);

private:
    [[nodiscard]] QString nossoNumero(const TZUDaTitulo& titulo) const;
};

} // namespace kiv::finance::boleto
