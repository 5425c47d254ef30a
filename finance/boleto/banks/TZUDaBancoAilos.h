#pragma once

// Ailos (085): the 17-digit nosso número of account and sequence with its descending-weight
// digit, the free field, printed fields, occurrence and reason tables by layout, and the CNAB
// 400 records and reader.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoAilos : public TZUDaBancoClass {
public:
    explicit TZUDaBancoAilos(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    // The account digit is not required by this bank.
    void EhObrigatorioContaDV() const override {}
    // "1" protest, "2" negativation, "3" neither, by the title's negativation code.
    [[nodiscard]] QString DefineCodigoProtestoNegativacao(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] int CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                                   const QString& convenio) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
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

    // Account with its digit (8) and the title's number (9), both without leading zeros first.
    [[nodiscard]] QString FormatarNossoNumero(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;
    [[nodiscard]] QString CodigoRemessa240(TZUDaTipoOcorrencia tipo) const;

    // The protest or negativation date and days of a title: by its negativation code.
    struct ProtestoNegativacao {
        QDate data;
        QString dias;
    };
    [[nodiscard]] ProtestoNegativacao DefinirDadosProtestoNegativacao(const TZUDaTitulo& titulo) const;
};

} // namespace kiv::finance::boleto
