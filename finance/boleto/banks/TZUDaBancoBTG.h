#pragma once

// BTG Pactual (208): the modulo-11 digit with "P", the free field and printed fields, its CNAB
// 240 file (segments P and Q, R for a fine or messages, S for more than two message lines) and
// the generic 240 reader with the bank's positions and tables. No CNAB 400.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBTGPactual : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBTGPactual(TZUDaBanco* banco);

    [[nodiscard]] QString DefineDigitoCalculado() const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override { return 38; }
    [[nodiscard]] int DefinePosicaoCarteiraRetorno() const override { return 58; }
    [[nodiscard]] QString DefineDataOcorrencia(const QString& linha) const override;
    // The document number the bank writes in 15 positions, before the due date.
    [[nodiscard]] QString DefineNumeroDocumentoRetorno(const QString& linha) const override;
    void EhObrigatorioAgenciaDV() const override {}
    void EhObrigatorioContaDV() const override {}
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    // Counts and sums what the batch holds; nothing carries into the next file.
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;

    // Lines 1 and 2 (group 1, 80 characters) or 3 to 7 (any other group, 200) of the message.
    [[nodiscard]] static QString MontarMensagens(const TZUDaTitulo& titulo, int grupo);
};

} // namespace kiv::finance::boleto
