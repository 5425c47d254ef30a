// The "NotaFiscal" document of the EGoverneISS layout; the envelope that carries it binds its prefixes.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_EGoverneISS : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_EGoverneISS"; }

private:
    void GerarNotaFiscal();
    void GerarPrestacaoServico();
    void GerarTomador();
    void GerarValores();
};

} // namespace kiv::fiscal::nfselegado
