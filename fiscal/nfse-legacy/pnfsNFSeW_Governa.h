// The LoteRps document of the Governa layout: decimals with a comma, fields behind Prefixo3.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_Governa : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_Governa"; }

private:
    void GerarInfRps();
    void GerarItens();
};

} // namespace kiv::fiscal::nfselegado
