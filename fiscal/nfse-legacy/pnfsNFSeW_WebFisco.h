// The WebFisco RPS: one flat "EnvNfe" record of fixed slots typed for a SOAP-encoded call.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

// The provider's test account, from the configuration: written instead of the issuer's login in
// homologation. The test password, like the issuer's, never enters the document.
struct TContaTesteWebFisco {
    QString UsuarioSimples;    // six digits, for an issuer in the Simples Nacional
    QString UsuarioNaoSimples; // six digits, for any other issuer
    QString CnpjSimples;       // "00.000.000/0000-00" form
    QString CnpjNaoSimples;
    QString Senha;             // checked numeric; the sending layer puts it in
};

class TNFSeW_WebFisco : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

    TContaTesteWebFisco ContaTeste;

protected:
    const char* NomeClasse() const override { return "TNFSeW_WebFisco"; }

private:
    void GerarEnvNfe();
    void GerarLogin();
    void Campo(TZUDaTipoCampo tipo, const QString& tag, int max, const QVariant& valor, bool comTipo = true,
               int min = 1);
    void Vazio(const QString& tag, int max);
    void Zero(const QString& tag, int max);
};

} // namespace kiv::fiscal::nfselegado
