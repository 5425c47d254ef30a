#pragma once

// Money Plus (274): Bradesco's nosso-número digit with "P" and Bradesco's free field, its own
// printed fields and species codes, CNAB 400 (versions 2 and 3 add records) and 240 segments
// P, Q and R; returns through the generic readers with Bradesco's occurrence tables.

#include "finance/boleto/TZUDaBancoClass.h"

#include <memory>

namespace kiv::finance::boleto {

class TZUDaBancoBradesco;

class TZUDaBancoBradescoMoneyPlus : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBradescoMoneyPlus(TZUDaBanco* banco);
    ~TZUDaBancoBradescoMoneyPlus() override;

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineEspecieDoc(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] int DefinePosicaoAgenciaRetorno() const override;
    [[nodiscard]] int DefinePosicaoContaRetorno() const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    // The generic readers; a code the bank does not list keeps the code the file gave.
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    // The fine as a percentage of the face value, whatever form the title gives it.
    [[nodiscard]] platform::Decimal CalcularPercentualMulta(const TZUDaTitulo& titulo) const;

private:
    // Bradesco's rules this bank follows: its digit, free field and occurrence tables.
    std::unique_ptr<TZUDaBancoBradesco> m_bradesco;
};

} // namespace kiv::finance::boleto
