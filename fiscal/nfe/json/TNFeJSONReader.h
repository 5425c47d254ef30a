// Fills an NF-e record from its JSON form.
#pragma once

#include "fiscal/nfe/document/TNFe.h"

#include <QString>

namespace kiv::fiscal::nfe {

class TNFeJSONReader {
public:
    explicit TNFeJSONReader(TNFe* AOwner) : NFe(AOwner) {}

    TNFe* NFe = nullptr;  // not owned

    // JSON text, or the name of a JSON file (a text that is neither XML, INI nor JSON and is shorter
    // than 255 characters). Returns true; every failure raises EZUDaException, and the groups read
    // before it keep their new values. Reading does not empty the record first.
    bool LerJSON(const QString& AJSONString);
};

} // namespace kiv::fiscal::nfe
