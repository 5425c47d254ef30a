#pragma once

// Banco Sofisa titles collected through Santander (033): Santander's barcode and modulo-11
// digit, Sofisa's files (637 in the header) and tables, with this variant's detail record.

#include "TZUDaBancoSofisa.h"

namespace kiv::finance::boleto {

class TZUDaBancoSofisaSantander : public TZUDaBancoSofisa {
public:
    explicit TZUDaBancoSofisaSantander(TZUDaBanco* banco);

    // The base's: the reader takes 63-73 whatever LerNossoNumeroCompleto says.
    [[nodiscard]] QString DefineNossoNumeroRetorno(const QString& linha) const override;
    [[nodiscard]] int DefinePosicaoNossoNumeroRetorno() const override;
    [[nodiscard]] QString CalcularDigitoVerificador(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] TZUDaTipoOcorrencia CodOcorrenciaToTipo(int codOcorrencia) const override;
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;
    void GerarRegistroTransacao400(const TZUDaTitulo& titulo, QStringList& remessa) override;

protected:
    [[nodiscard]] bool BancoDoRetorno(int numero) const override;
    [[nodiscard]] bool InscricaoPorCPF(int tipo) const override { return tipo == 1; }
    [[nodiscard]] bool LeNumeroArquivo() const override { return false; }
    [[nodiscard]] bool AparaSeuNumero() const override { return false; }
    [[nodiscard]] QString NossoNumeroDoRetorno(const QString& linha) const override;
    [[nodiscard]] int TamanhoNossoNumeroCorrespondente() const override { return 12; }
    [[nodiscard]] QString MensagemRetorno240() const override;
    [[nodiscard]] bool ViaSantander() const override { return true; }
};

} // namespace kiv::finance::boleto
