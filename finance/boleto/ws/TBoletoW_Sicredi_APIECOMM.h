#pragma once

// Sicredi's e-commerce boleto service: a transaction key asked afresh before every send, the
// registration with the payer's fields flat in the body, every instruction as one command, and
// the consultations by cooperative, post and beneficiary code.

#include "TBoletoWSREST.h"

namespace kiv::finance::boleto {

class TBoletoW_Sicredi_APIECOMM final : public TBoletoWSREST {
public:
    explicit TBoletoW_Sicredi_APIECOMM(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Sicredi_APIECOMM"); }
    [[nodiscard]] bool ConsultaRegistro() const override { return true; }
    // The consultation answers with the title's numbers but no barcode.
    [[nodiscard]] bool TituloRegistrado(const TZUDaBoletoRetornoWS& ARetornoWS) const override;

protected:
    void DefinirAutorizacao() override;
    void DefinirTipoConteudo() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    // The key request; AToken gets the transaction key.
    void ObterTokenOAuth(QString& AToken) override;

private:
    [[nodiscard]] QString NossoNumeroDigitos() const;
    [[nodiscard]] QString CorpoInclusao() const;
    [[nodiscard]] QString CorpoInstrucao() const;
};

class TRetornoEnvio_Sicredi_APIECOMM final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Sicredi_APIECOMM"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
};

} // namespace kiv::finance::boleto
