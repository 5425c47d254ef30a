#pragma once

// Three layouts on Bradesco's: Athena (Bradesco's identity, its own header and a detail without
// the account), QI SCD (329) and UY3 (457), which change only their identity and texts.

#include "TZUDaBancoBradesco.h"

namespace kiv::finance::boleto {

class TZUDaBancoAthenaBradesco : public TZUDaBancoBradesco {
public:
    using TZUDaBancoBradesco::TZUDaBancoBradesco;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
};

class TZUDaBancoQITechSCD : public TZUDaBancoBradesco {
public:
    explicit TZUDaBancoQITechSCD(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    using TZUDaBancoBradesco::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
};

class TZUDaBancoUY3 : public TZUDaBancoBradesco {
public:
    explicit TZUDaBancoUY3(TZUDaBanco* banco);
};

} // namespace kiv::finance::boleto
