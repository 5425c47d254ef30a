#pragma once

// Caixa's collection web service (SOAP): registration, change, write-off and detailed query of
// one title, each carrying a digest of its key data; and its replies.

#include "TBoletoWSSOAP.h"

namespace kiv::finance::boleto {

class TBoletoW_Caixa final : public TBoletoWSSOAP {
public:
    using TBoletoWSSOAP::TBoletoWSSOAP;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Caixa"); }
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }
    // A change sends the whole title, its due date and value among them.
    [[nodiscard]] bool AceitaAlteracao(TZUDaTipoOcorrencia o) const override
    {
        return o == TZUDaTipoOcorrencia::toRemessaAlterarVencimento || o == TZUDaTipoOcorrencia::toRemessaAlterarValorTitulo;
    }
    [[nodiscard]] bool TituloRegistrado(const TZUDaBoletoRetornoWS& ARetornoWS) const override;

    // The text the digest is made of (beneficiary code, nosso número, due date, value, CNPJ/CPF).
    [[nodiscard]] QString TextoAutenticacao() const;

protected:
    void DefinirEnvelopeSoap() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirElementoRaiz() override;
    void GerarHeader() override;
    void GerarDados() override;
    [[nodiscard]] QString DefinirAtributosEnvelope() override;

private:
    void gerarTitulo();
};

class TRetornoEnvio_Caixa final : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Caixa"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool RetornoEnvio(int AIndex) override;
};

// The code of a Caixa situation text ("EM ABERTO" "01", "LIQUIDADO" "06"...); empty when none.
[[nodiscard]] QString CodigoSituacaoCaixa(const QString& situacao);

} // namespace kiv::finance::boleto
