// One Reg20Item record of the CONAM layout; the batch around it is the request generator's.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_CONAM : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

    // The tax records of the last document that had any, for the batch's totals; kept exact.
    int QtdReg30 = 0;
    Moeda ValReg30;

protected:
    const char* NomeClasse() const override { return "TNFSeW_CONAM"; }

private:
    void GerarTomador();
    void GerarLocalPrestacao();
    void GerarReg30();
    void Texto(const char* tag, int max, const QString& valor, int min = 1, int ocorrencia = 1);
};

} // namespace kiv::fiscal::nfselegado
