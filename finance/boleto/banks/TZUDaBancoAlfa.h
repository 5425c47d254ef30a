#pragma once

// Alfa (025): modulo-11 nosso-número digit by wallet, its free field in the base barcode,
// printed fields, its CNAB 400 detail and message records between the base header and trailer,
// the base reader (a four-digit agency there), and the bank's occurrence and reason codes.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoAlfa : public TZUDaBancoClass {
public:
    explicit TZUDaBancoAlfa(TZUDaBanco* banco);

    [[nodiscard]] QString GetLocalPagamento() const override;
    // Wallets 11, 21, 31 and 41 are digested as "00"; any other as stored, before the 11 digits.
    [[nodiscard]] QString DefineDoctoCalculoDigito(const TZUDaTitulo& titulo) const;
    [[nodiscard]] QString DefineCarteiraNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString DefineDigitoCalculado() const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] NossoNumeroEDigito DefineNossoNumeroEDigito(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontaInstrucoesCNAB400(const TZUDaTitulo& titulo, int nRegistro) const override;
    [[nodiscard]] QString DefineEspecieDoc(const TZUDaTitulo& titulo) const override;
    // The return carries four agency digits; the beneficiary's width stays five.
    [[nodiscard]] int DefineTamanhoAgenciaRetorno() const override { return 4; }
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, int codMotivo) const override;
    // The generic reader hands the reason as read: a number goes to the table.
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCodRemessa(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
};

} // namespace kiv::finance::boleto
