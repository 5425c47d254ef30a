// The reader of the town's "NOTA" in upper-case names that more than one own layout returns: its numbers, the
// service and its values, the provider (PREST...), the customer (TOM...) and its services. The dates, the
// cancellation and the link each layout reads itself: their forms differ from town to town.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"

namespace kiv::fiscal::nfse {

class TNFSeRNota : public TNFSeRClass {
public:
    using TNFSeRClass::TNFSeRClass;

protected:
    // The value with the provider's line-break marker turned into CR LF.
    [[nodiscard]] QString TextoLinhas(const XmlNode& pai, const char* nome);
    // What the note `n` holds alike in every such town, the note's totals worked out from it.
    void LerCamposNota(const XmlNode& n);
};

} // namespace kiv::fiscal::nfse
