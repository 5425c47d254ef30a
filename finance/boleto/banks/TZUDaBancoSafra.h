#pragma once

// Banco Safra (422): modulo-11 digit of the number alone, the bank's own free field, printed
// fields, occurrence and rejection codes, and its CNAB 400 and 240 records and readers.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoSafra : public TZUDaBancoClass {
public:
    explicit TZUDaBancoSafra(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void IniciarRemessa() override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void GerarRegistroTrailler400(QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

    // The movement code of each layout; "01" for any type the layout does not list.
    [[nodiscard]] QString CodigoRemessa400(TZUDaTipoOcorrencia tipo) const;
    [[nodiscard]] QString CodigoRemessa240(TZUDaTipoOcorrencia tipo) const;

private:
    // The file being written: its number and the count and sum of its 400 details. Each file
    // starts from zero; the 240 trailers count what the batch holds.
    int m_numeroRemessa = 0;
    int m_quantidade400 = 0;
    platform::Decimal m_total400;

    [[nodiscard]] QString agencia5() const;
    [[nodiscard]] QString contaEDigito() const;
};

} // namespace kiv::finance::boleto
