#pragma once

// Credisan (089): the modulo-11 nosso-número digit with its "X", the barcode free field and
// printed fields, the remittance name, the CNAB 400 records and reader, and the occurrence
// tables. CNAB 240 is refused.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoCredisan : public TZUDaBancoClass {
public:
    explicit TZUDaBancoCredisan(TZUDaBanco* banco);

    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCarteira(const TZUDaTitulo& titulo) const override;
    // Account, its digit and the day ("ddmmyyyy") in the remittance folder; the day's later
    // files take 01 to 99 before ".REM".
    [[nodiscard]] QString NomeArquivoRemessaDaSequencia(int n) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;
};

} // namespace kiv::finance::boleto
