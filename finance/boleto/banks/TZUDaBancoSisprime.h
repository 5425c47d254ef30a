#pragma once

// Sisprime (084), also for Uniprime Norte do Paraná: Uniprime's digit, free field, printed
// fields, code tables and 400 reader, with its own CNAB 400 records. CNAB 240 is the base's.

#include "TZUDaBancoUniprime.h"

namespace kiv::finance::boleto {

class TZUDaBancoSisprime : public TZUDaBancoUniprime {
public:
    explicit TZUDaBancoSisprime(TZUDaBanco* banco);

    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

    // Positions 157-160: the instruction code and its days.
    [[nodiscard]] QString InstrucaoEDias(const TZUDaTitulo& titulo) const;

protected:
    [[nodiscard]] QString CodigoEmpresaEsperado() const override;

private:
    [[nodiscard]] QString MontarRegistroMensagem(const TZUDaTitulo& titulo, int sequencial) const;
};

} // namespace kiv::finance::boleto
