// Bauhaus: its RPS as one JSON object "DadosNota" (every key written, in the layout's order); the returned note
// ("DadosNfse") and the RPS read back as eISS's, whose service describes a note alike.
#pragma once

#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/providers/eiss/TNFSeeISS.h"

namespace kiv::fiscal::nfse {

class TNFSeW_Bauhaus : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    // Raises EZUDaException naming the field when a number the layout needs is not a whole number.
    bool GerarXml() override;
};

class TNFSeR_Bauhaus : public TNFSeR_eISS {
public:
    using TNFSeR_eISS::TNFSeR_eISS;
};

} // namespace kiv::fiscal::nfse
