#pragma once

// Banco Bocom BBM: boletos under Bradesco's 237 with 107 as the correspondent; Bradesco's digit,
// free field and type 7 record, its own header, detail, message record and tables. The return
// files carry 107. No CNAB 240.

#include "TZUDaBancoBradesco.h"

namespace kiv::finance::boleto {

class TZUDaBancoBocomBBM : public TZUDaBancoBradesco {
public:
    explicit TZUDaBancoBocomBBM(TZUDaBanco* banco);

    [[nodiscard]] QString MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const override;
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoBradesco::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] int DefineNumeroBancoRetorno400() const override { return 107; }
    [[nodiscard]] QString DefineNomeBancoRetorno400() const override { return QStringLiteral("BoComBBM"); }
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString MontarRegistroTransacao400(const TZUDaTitulo& titulo, const QStringList& remessa) const override;
    void LerRetorno240(const QStringList& retorno) override;
};

} // namespace kiv::finance::boleto
