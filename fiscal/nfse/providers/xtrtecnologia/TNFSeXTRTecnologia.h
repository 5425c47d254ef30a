// The XTRTecnologia RPS as one JSON object (members in the layout's order, amounts as numbers, the date day first
// whatever the locale) and its reader, which takes the note as eISS's service describes it.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/providers/eiss/TNFSeeISS.h"

namespace kiv::fiscal::nfse {

class TNFSeW_XTRTecnologia : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;

    bool GerarXml() override;
    // The token the test environment takes, when the municipality's parameters give one.
    QString TokenTeste;
};

// The service's "DadosNfse" and "DadosNota" are those of eISS's.
class TNFSeR_XTRTecnologia : public TNFSeR_eISS {
public:
    using TNFSeR_eISS::TNFSeR_eISS;
};

} // namespace kiv::fiscal::nfse
