// One RPS element of the SP layout family: the RPS key, values, customer, intermediary and works data,
// carrying the RPS signature text the document already holds.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

namespace kiv::fiscal::nfselegado {

class TNFSeW_SP : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

protected:
    const char* NomeClasse() const override { return "TNFSeW_SP"; }

private:
    void GerarTomador();
    void GerarIntermediario();
};

namespace pnfsNFSeW_SP {
// The rate as its text: "0" for none, else two to four decimals with a point.
QString AliquotaServicos(double aliquota, TnfseProvedor provedor);
} // namespace pnfsNFSeW_SP

} // namespace kiv::fiscal::nfselegado
