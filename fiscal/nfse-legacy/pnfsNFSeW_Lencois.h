// The Lencois "Nota" document, version 1.1, declaring the provider's namespace.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_Lencois : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_Lencois"; }

private:
    void GerarCorpoNota();
    void GerarTomador();
    void GerarValores();
};

} // namespace kiv::fiscal::nfselegado
