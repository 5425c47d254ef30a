#pragma once

// Caixa Econômica Federal (104), the older collection (SICOB): agency, operation and account
// for the beneficiary, the nosso número with a prefix by wallet, a free field without a digit of
// its own, printed fields, occurrence and reason texts, and the CNAB 240 and 400 files.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaCaixaEconomicaSICOB : public TZUDaBancoClass {
public:
    explicit TZUDaCaixaEconomicaSICOB(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    void EhObrigatorioAgenciaDV() const override {}
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    // 15 in the electronic mode (agreement 870, wallet "SR"), 10 otherwise; nothing is changed by asking.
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

    // The modulo-11 digit of agency and code (or of the account alone).
    [[nodiscard]] QString CalcularDVCedente(const TZUDaTitulo& titulo, bool comAgencia) const;
    [[nodiscard]] QString CalcularDVAgenciaConta(bool conta8) const;
    [[nodiscard]] QString NossoNumeroSICOB(const TZUDaTitulo& titulo) const;
    [[nodiscard]] static int CodigoCarteiraSICOB(const QString& carteira);

private:
    [[nodiscard]] QString digito11(const QString& texto) const;
    [[nodiscard]] QString restoDigito(const QString& digitos) const;
    [[nodiscard]] bool eletronico(const QString& carteira) const;
};

} // namespace kiv::finance::boleto
