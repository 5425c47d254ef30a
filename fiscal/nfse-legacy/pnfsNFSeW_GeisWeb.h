// The GeisWeb RPS element, in the provider's batch namespace, with two prefixes.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_GeisWeb : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_GeisWeb"; }

private:
    void GerarRps();
    void GerarServico();
    void GerarValores();
    void GerarPrestadorServico();
    void GerarTomadorServico();
    // Opens a group with the prefix in force and switches to `Prefixo3`; returns the prefix it opened with,
    // which its closing tag carries too.
    QString Abrir(const QString& grupo);
    void Fechar(const QString& grupo, const QString& prefixo);
    void Texto(const char* tag, int max, const QString& valor);
    void Valor(const char* tag, const Moeda& valor);
};

} // namespace kiv::fiscal::nfselegado
