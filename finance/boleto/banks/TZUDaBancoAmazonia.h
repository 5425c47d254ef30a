#pragma once

// Banco da Amazônia (003): nosso-número size by wallet and agreement, its own digit and barcode,
// printed fields, the remittance name, CNAB 240 remittance, and the 240 and two 400 readers.
// The bank takes no CNAB 400 remittance.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoAmazonia : public TZUDaBancoClass {
public:
    explicit TZUDaBancoAmazonia(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    // 20 for wallet "001", 16 for agreements of up to four characters, else 10; an empty agreement raises.
    [[nodiscard]] int CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                                   const QString& convenio) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString NomeArquivoRemessaDaSequencia(int n) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void GerarRegistroTrailler400(QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

    // The number padded to its size: zeros in front, or blanks behind for wallet "001".
    [[nodiscard]] QString FormataNossoNumero(const TZUDaTitulo& titulo) const;
    // The two 400 returns, by the agreement's length (up to six characters, or seven and more).
    void LerRetorno400Convenio6(const QStringList& retorno);
    void LerRetorno400Convenio7(const QStringList& retorno);

private:
    void lerRetorno400(const QStringList& retorno, bool convenio7);
};

} // namespace kiv::finance::boleto
