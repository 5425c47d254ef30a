// The Rps element of the EL layout.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

// GerarXml is the only entry point; the private steps write fragments into the group it has opened
// and are not valid documents alone.
class TNFSeW_EL : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_EL"; }

private:
    void GerarPrestador();
    void GerarTomador();
    // Uses the numbers primeiroId to primeiroId + 8.
    void GerarEndereco(const TEndereco& e, int primeiroId);
    void GerarIntermediario();
    void GerarServicos();
    void GerarValores();
};

} // namespace kiv::fiscal::nfselegado
