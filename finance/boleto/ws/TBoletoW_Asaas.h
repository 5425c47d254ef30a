#pragma once

// Asaas's payments API on the REST base: the account's API key in an "access_token" line, the
// payer found or created as a customer by CPF/CNPJ before a charge is registered, the charge's
// own id kept in the title's NossoNumeroCorrespondente, and the replies.

#include "TBoletoWSREST.h"

#include <QJsonObject>

namespace kiv::finance::boleto {

class EZUDaBoletoWSAsaasException : public EZUDaBoletoWSException {
public:
    using EZUDaBoletoWSException::EZUDaBoletoWSException;
};

class EZUDaBoletoWSRetAsaasException : public EZUDaBoletoWSException {
public:
    using EZUDaBoletoWSException::EZUDaBoletoWSException;
};

class TBoletoW_Asaas final : public TBoletoWSREST {
public:
    explicit TBoletoW_Asaas(TBoletoWS& ABoletoWS);
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TBoletoW_Asaas"); }
    [[nodiscard]] bool OfereceCancelamento() const override { return true; }
    bool Enviar() override;

protected:
    void DefinirAutorizacao() override;
    void DefinirTipoConteudo() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;

private:
    // The payer's customer id: looked up by CPF/CNPJ, else created; empty when neither gave one.
    [[nodiscard]] QString ObterCodigoCliente(const TZUDaTitulo& titulo);
    [[nodiscard]] QString id() const;
};

class TRetornoEnvio_Asaas final : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TRetornoEnvio_Asaas"); }
    bool LerRetorno(TZUDaBoletoRetornoWS& ARetornoWS) override;
    bool LerListaRetorno() override;
    [[nodiscard]] static QString RetornaCodigoOcorrencia(const QString& situacao);

private:
    void lerPagamento(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno, bool lista) const;
};

} // namespace kiv::finance::boleto
