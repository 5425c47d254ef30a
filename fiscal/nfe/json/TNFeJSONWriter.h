// The JSON form of an NF-e record.
#pragma once

#include "fiscal/nfe/document/TNFe.h"

#include <QString>

namespace kiv::fiscal::nfe {

class TNFeJSONWriter {
public:
    explicit TNFeJSONWriter(const TNFe* AOwner) : NFe(AOwner) {}

    const TNFe* NFe = nullptr;  // not owned

    // Compact text: no blanks or line breaks outside the strings.
    [[nodiscard]] QString GerarJSON() const;
};

} // namespace kiv::fiscal::nfe
