#pragma once

// Uniprime (099): the Bradesco "P" digit over wallet and number, Bradesco's free field, printed
// fields, occurrence tables by layout, the CNAB 400 records and the 400 and 240 readers.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoUniprime : public TZUDaBancoClass {
public:
    explicit TZUDaBancoUniprime(TZUDaBanco* banco);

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
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

    [[nodiscard]] QString CodigoRemessa(TZUDaTipoOcorrencia tipo) const;

protected:
    // The company code a 400 return must carry when the beneficiary is not read from it.
    [[nodiscard]] virtual QString CodigoEmpresaEsperado() const;
};

} // namespace kiv::finance::boleto
