// CTA: its flat RPS ("Rps" with five service lines and the customer's address beside the customer); the
// reader only tells an RPS from a returned note and takes the note's public link.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/providers/ProprioComum.h"

namespace kiv::fiscal::nfse {

class TNFSeW_CTA200 : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;
    // The lines the layout holds.
    static constexpr int kMaxServicos = 5;

private:
    XmlNode GerarIdentificacaoRps();
    XmlNode GerarValores(const Decimal& totalServicos);
    XmlNode GerarInformacoes();
    XmlNode GerarValoresRetencoes();
    XmlNode GerarTomador();
    XmlNode GerarEndereco();
};

class TNFSeR_CTA200 : public TNFSeRLinkDaNota {
public:
    TNFSeR_CTA200(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : TNFSeRLinkDaNota(ANFSe, AProvider, "Rps") {}
};

} // namespace kiv::fiscal::nfse
