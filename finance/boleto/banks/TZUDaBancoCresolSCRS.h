#pragma once

// Cresol SC/RS boletos issued through Bradesco (237, correspondent 133): the Bradesco "P" digit
// over wallet and number, the free field, printed fields, occurrence and reason tables, and the
// CNAB 400 records and reader. No CNAB 240 remittance.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoCresolSCRS : public TZUDaBancoClass {
public:
    explicit TZUDaBancoCresolSCRS(TZUDaBanco* banco);

    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    void LerRetorno400(const QStringList& retorno) override;

    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;
};

} // namespace kiv::finance::boleto
