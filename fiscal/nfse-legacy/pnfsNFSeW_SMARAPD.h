// The SMARAPD document: "tbnfd" holding one flat "nfd" record, decimal commas, no namespace.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_SMARAPD : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_SMARAPD"; }

private:
    void GerarNfd();
    void GerarTomador();
    void GerarListas();
    void GerarTributos();
    void Texto(const char* tag, int max, const QString& valor, int min = 1, int ocorrencia = 1);
};

} // namespace kiv::fiscal::nfselegado
