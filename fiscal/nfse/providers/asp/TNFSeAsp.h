// Aspec: its RPS as a JSON array of one object (keys in lower case, every key written); the note it
// returns read as eISS's ("DadosNfse"/"DadosNota"), and the INI form.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/providers/eiss/TNFSeeISS.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Aspec : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;
};

class TNFSeR_Aspec : public TNFSeR_eISS {
public:
    using TNFSeR_eISS::TNFSeR_eISS;
    // The core's sections (a superset of the layout's); "NFSE" the note's form with the issuer's section.
    bool LerIni() override;
};

} // namespace kiv::fiscal::nfse
