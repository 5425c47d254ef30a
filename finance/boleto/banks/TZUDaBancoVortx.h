#pragma once

// Vortx (310): modulo-11 digits where the remainder is the digit, the free field from agency,
// account and number, the number sent when the bank issues, its CNAB 400 records after four
// checks of each title, the reader with up to five reasons, and Inter's tables. No 240.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoVortx : public TZUDaBancoClass {
public:
    explicit TZUDaBancoVortx(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoCodigoBarras(const QString& codigoBarras43) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] NossoNumeroEDigito DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    // "CVX" (or the component's prefix), "ddmmyy", the account in nine digits, 01 to 99, ".REM"
    // (".TST" in homologation).
    [[nodiscard]] QString NomeArquivoRemessaDaSequencia(int n) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    // Weights 9 down to 2 from the right; the remainder is the digit, 10 gives 0.
    [[nodiscard]] QString CalcularDigitoRestoModulo11(const QString& texto) const;
};

} // namespace kiv::finance::boleto
