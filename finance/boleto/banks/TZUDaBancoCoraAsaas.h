#pragma once

// Cora (403) and Asaas (461): boletos registered through their web services, never by CNAB
// files. Each gives its barcode, typeable line and printed fields; every CNAB entry point
// refuses with the class's own exception.

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/boleto/TZUDaBancoClass.h"

namespace kiv::finance::boleto {

class EZUDaBoletoCoraException : public EZUDaBoleto {
public:
    using EZUDaBoleto::EZUDaBoleto;
};

class EZUDaBoletoAsaasException : public EZUDaBoleto {
public:
    using EZUDaBoleto::EZUDaBoleto;
};

class TZUDaBancoCora : public TZUDaBancoClass {
public:
    explicit TZUDaBancoCora(TZUDaBanco* banco);

    // Five zeros, the printed nosso número and the two-character wallet.
    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    // The root of the beneficiary's document (its first 8 characters) and the nosso número.
    [[nodiscard]] QString MontarCampoNossoNumero(const TZUDaTitulo& titulo) const override;
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

protected:
    // Named in the refusals, so a subclass reports its own.
    [[nodiscard]] virtual QString NomeDaClasse() const { return QStringLiteral("TZUDaBancoCora"); }
};

class TZUDaBancoAsaas : public TZUDaBancoClass {
public:
    explicit TZUDaBancoAsaas(TZUDaBanco* banco);

    [[nodiscard]] QString DefineCampoLivreCodigoBarras(const TZUDaTitulo& titulo) const override;
    // The agency digit is not asked for.
    void EhObrigatorioAgenciaDV() const override {}
    // Agency " / " account without its leading zeros "-" digit.
    [[nodiscard]] QString MontarCampoCodigoCedente(const TZUDaTitulo& titulo) const override;

    void GerarRegistroHeader400(int numeroRemessa, QStringList& remessa) override;
    [[nodiscard]] QString GerarRegistroHeader240(int numeroRemessa) override;
    void LerRetorno400(const QStringList& retorno) override;
    void LerRetorno240(const QStringList& retorno) override;

protected:
    [[nodiscard]] virtual QString NomeDaClasse() const { return QStringLiteral("TZUDaBancoAsaas"); }
};

} // namespace kiv::finance::boleto
