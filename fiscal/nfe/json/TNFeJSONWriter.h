// The JSON form of an NF-e record.
#pragma once

#include "fiscal/base/TTimeZoneConf.h"
#include "fiscal/nfe/document/TNFe.h"

#include <QString>

namespace kiv::fiscal::nfe {

class TNFeJSONWriter {
public:
    explicit TNFeJSONWriter(const TNFe* AOwner) : NFe(AOwner) {}

    const TNFe* NFe = nullptr;  // not owned
    // The time-zone setting the XML is written with (not owned); without it a time keeps its own offset.
    const TTimeZoneConf* TimeZoneConf = nullptr;

    // Compact text: no blanks or line breaks outside the strings.
    [[nodiscard]] QString GerarJSON() const;
};

} // namespace kiv::fiscal::nfe
