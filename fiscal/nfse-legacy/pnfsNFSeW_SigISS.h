// The SigISS "GerarNota" document: the issuer's login data and the RPS description, flat and lower-case.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_SigISS : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_SigISS"; }

private:
    [[nodiscard]] bool Valadares() const;
    void GerarCorpoNota();
    void GerarDadosPrestador(bool comGrupo);
    void GerarDescricaoRps();
};

} // namespace kiv::fiscal::nfselegado
