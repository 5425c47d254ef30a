#pragma once

// Banco Rendimento (633): Sisprime's digit, free field and printed fields under its own number,
// its own occurrence and reason tables, CNAB 400 records and reader.

#include "TZUDaBancoSisprime.h"

namespace kiv::finance::boleto {

class TZUDaBancoRendimento : public TZUDaBancoSisprime {
public:
    explicit TZUDaBancoRendimento(TZUDaBanco* banco);

    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
};

} // namespace kiv::finance::boleto
