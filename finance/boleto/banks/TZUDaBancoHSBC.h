#pragma once

// HSBC (399): the registered (CSB) and unregistered (CNR) wallets with their nosso-número
// sizes and check digits, the two barcode free fields, printed fields, its CNAB 400
// remittance and its CNAB 400 and 240 readers with the bank's tables.

#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class TZUDaBancoHSBC : public TZUDaBancoClass {
public:
    explicit TZUDaBancoHSBC(TZUDaBanco* banco);

    // The wallet by its value: "CSB" or the number 1 is the registered one, "CNR" or 2 the
    // other, so a wallet given as 1 and kept as "001" is still wallet 1.
    enum class Produto { Nenhum, Registrada, NaoRegistrada };
    [[nodiscard]] static Produto ProdutoDaCarteira(const QString& carteira);

    // The unregistered wallet's three-character check code (D1, "4", D2).
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    // 5 for the registered wallet, the layout's 13 otherwise; the layout itself never changes.
    [[nodiscard]] int CalcularTamMaximoNossoNumero(const QString& carteira, const QString& nossoNumero,
                                                   const QString& convenio) const override;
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

    // The due date as day of the year (3 digits) and the year's last digit; "0000" for none.
    [[nodiscard]] static QString DataJuliana(const QDate& data);
    // The registered wallet's 11 digits: agreement and number (10) and their digit.
    [[nodiscard]] QString NossoNumeroRegistrado(const TZUDaTitulo& titulo) const;
};

} // namespace kiv::finance::boleto
