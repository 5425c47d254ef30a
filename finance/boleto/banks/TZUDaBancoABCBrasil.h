#pragma once

// Banco ABC Brasil (246): the modulo-10 digit over agency, wallet and number, the free field
// with the beneficiary's operation, printed fields, the occurrence and reason tables of both
// layouts, the CNAB 400 file (detail, final beneficiary, message and NF-e records), the CNAB
// 240 file (segments P, Q, R, S and Y-52, counts by collection kind) and both readers.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoABCBrasil : public TZUDaBancoClass {
public:
    explicit TZUDaBancoABCBrasil(TZUDaBanco* banco);

    // What the last 240 trailer wrote by collection kind, counted from the file's segments P;
    // cleared by the next header.
    int QtdCobrancaSimples = 0;
    int QtdCobrancaVinculada = 0;
    int QtdCobrancaCaucionada = 0;
    int QtdCobrancaDescontada = 0;
    platform::Decimal TotalCobrancaSimples;
    platform::Decimal TotalCobrancaVinculada;
    platform::Decimal TotalCobrancaCaucionada;
    platform::Decimal TotalCobrancaDescontada;

    [[nodiscard]] QString GetLocalPagamento() const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    // Empty for a kind without a code, so a title of such a kind still reads and prints.
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    // Raises "Tipo de Ocorrência de Retorno não suportada!" for a kind without a code.
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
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

    // The records a title adds after its CNAB 400 detail, each numbered by the list.
    void MontarRegistroBeneficiarioFinal400(const TZUDaTitulo& titulo, QStringList& remessa) const;
    void MontarRegistroMensagem400(const TZUDaTitulo& titulo, QStringList& remessa) const;
    void GerarRegistrosNFe(const TZUDaTitulo& titulo, QStringList& remessa) const;
};

} // namespace kiv::finance::boleto
