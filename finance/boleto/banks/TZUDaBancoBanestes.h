#pragma once

// Banestes (021): the barcode around the ASBACE key, the two-digit nosso-número digit, printed
// fields, occurrence and reason texts, and the bank's CNAB 240 and 400 files and readers.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBanestes : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBanestes(TZUDaBanco* banco);

    // Detail segments and titles by wallet of the current 240 batch.
    int SequencialRegistro = 0;
    int QuantidadeDesconto = 0;
    int QuantidadeSimples = 0;
    int QuantidadeCaucionada = 0;
    platform::Decimal TotalCobrancaDesconto;
    platform::Decimal TotalCobrancaSimples;
    platform::Decimal TotalCobrancaCaucionada;

    // The key of the last barcode built, in its printed groups; the setter keeps the text as given.
    [[nodiscard]] QString ASBACE() const;
    void setASBACE(const QString& valor) { m_asbace = valor; }

    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    // A non-digit in the number is that title's error.
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void IniciarRemessa() override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

    // Nosso número, account, modality ("4" when none) and bank, with the key's two digits.
    [[nodiscard]] QString CalcularCampoASBACE(const TZUDaTitulo& titulo) const;

private:
    void zerarContadores();
    mutable QString m_asbace;
};

} // namespace kiv::finance::boleto
