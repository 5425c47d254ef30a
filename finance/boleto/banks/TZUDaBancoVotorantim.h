#pragma once

// Votorantim (655): modulo-11 nosso-número digit, the barcode built whole from the agreement and
// the number, printed fields, its CNAB 400 records and reader, and the bank's occurrence and
// reason codes. CNAB 240 is refused.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoVotorantim : public TZUDaBancoClass {
public:
    explicit TZUDaBancoVotorantim(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    // The number's last nine digits; a number with more significant digits is refused.
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    // The remittance code of a title's occurrence.
    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;
};

} // namespace kiv::finance::boleto
