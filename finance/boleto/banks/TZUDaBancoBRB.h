#pragma once

// BRB (070): the barcode around the ASBACE key, the printed fields, the short DCB remittance
// file (a 39-character header and 400-character details) and the bank's return reader.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoBRB : public TZUDaBancoClass {
public:
    explicit TZUDaBancoBRB(TZUDaBanco* banco);

    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    // Modality, sequential, bank and the key's two digits: characters 14 to 25 of the key.
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    // The DCB header is shorter than its details, and the details carry no line number.
    [[nodiscard]] int TamanhoDoRegistroRemessa(int linha, const QString& registro) const override;
    [[nodiscard]] bool RegistrosRemessa400Numerados() const override { return false; }
    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;
    // The bank takes no CNAB 240 file: refused rather than written without titles.
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno400(const QStringList& retorno) override;

    // Agency, account, modality, sequential and bank, then the two check digits. The
    // modality is required; a sequential of more than six digits is refused, not cut.
    [[nodiscard]] QString MontarChaveASBACE(const TZUDaTitulo& titulo) const;
    // The two check digits of a 23-digit key.
    [[nodiscard]] static QString CalculaDigitosChaveASBACE(const QString& chave23);
};

} // namespace kiv::finance::boleto
