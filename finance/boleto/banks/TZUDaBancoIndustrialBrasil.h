#pragma once

// Industrial do Brasil (604) on the Original layout: the same digit, codes, texts, trailer and
// reader, with the base barcode over its own free field, the beneficiary code in the records,
// the guarantor's final-beneficiary record and the NF-e records (three NF-e each).

#include "TZUDaBancoOriginal.h"

namespace kiv::finance::boleto {

class TZUDaBancoIndustrialBrasil : public TZUDaBancoOriginal {
public:
    explicit TZUDaBancoIndustrialBrasil(TZUDaBanco* banco);

    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCodigoBarras(const TZUDaTitulo& titulo) const override;
    // Only for wallets "121" and "110".
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;

    // The wallet the free field carries: "D" and "4" are 110, "6" is 121.
    [[nodiscard]] QString DefineCarteiraCodigoBarras(const TZUDaTitulo& titulo) const;

protected:
    [[nodiscard]] QString codigoEmpresaRemessa() const override;
    [[nodiscard]] QString nomeBancoRemessa() const override;
    [[nodiscard]] CnabValues valoresDetalhe(const TZUDaTitulo& titulo) const override;
    void registrosDoTitulo(const TZUDaTitulo& titulo, QStringList& remessa) const override;
    [[nodiscard]] LeituraRetorno leituraRetorno() const override;
    void lerCedenteRetorno(const QStringList& retorno) const override;

private:
    void MontarRegistroBeneficiarioFinal400(const TZUDaTitulo& titulo, QStringList& remessa) const;
    void GerarRegistrosNFe(const TZUDaTitulo& titulo, QStringList& remessa) const;
};

} // namespace kiv::finance::boleto
