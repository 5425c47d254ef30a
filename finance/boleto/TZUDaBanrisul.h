#pragma once

// Banrisul (041): the double check digit of the ASBACE key, barcode, printed fields and the
// bank's occurrence codes.

#include "TZUDaBancoClass.h"
#include "platform/decimal/Decimal.h"

namespace kiv::finance::boleto {

class TZUDaBanrisul : public TZUDaBancoClass {
public:
    explicit TZUDaBanrisul(TZUDaBanco* banco);

    int QtdSegmentoR = 0;
    int QtdSegmentoY = 0;

    void EhObrigatorioAgenciaDV() const override {}
    [[nodiscard]] QString TipoOcorrenciaToDescricao(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString TipoOcorrenciaToCod(TZUDaTipoOcorrencia tipo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipoRemessa(int codOcorrencia) const override;
    using TZUDaBancoClass::CodMotivoRejeicaoToDescricao;
    [[nodiscard]] QString CodMotivoRejeicaoToDescricao(TZUDaTipoOcorrencia tipo, const QString& codMotivo) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    // Modulo 10 then modulo 11 over the key; a second remainder of 1 moves the first digit on.
    // A non-digit in the key raises.
    [[nodiscard]] QString CalculaDigitosChaveASBACE(const QString& chaveSemDigito) const;

    // The remittance number is not written. The header starts the file's total, each detail adds
    // its title and the trailer writes it.
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    // Sets an empty interest code to "0" and the title's first and second instructions.
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    void GerarRegistroTrailler400(QStringList& remessa) override;
    void LerRetorno400(const QStringList& retorno) override;

    // Layout version 103 on is the new layout. Each record is numbered as it is written, from the
    // header on; the trailer counts the lines written and writes the titles' total.
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    // Checks and sets the title's write-off code (Instrucao2).
    [[nodiscard]] QString GerarRegistroTransacao240(const TZUDaTitulo& titulo) override;
    [[nodiscard]] bool TemRemessa240() const override { return true; }
    [[nodiscard]] QString GerarRegistroTrailler240(const QStringList& remessa) override;
    void LerRetorno240(const QStringList& retorno) override;

private:
    platform::Decimal m_totalCnab400;
    platform::Decimal m_totalCnab240;
    int m_sequencia240 = 0;
};

} // namespace kiv::finance::boleto
