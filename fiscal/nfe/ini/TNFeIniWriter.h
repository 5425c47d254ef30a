// The INI form of an NF-e record.
#pragma once

#include "fiscal/nfe/document/TNFe.h"

#include <QString>

namespace kiv::fiscal::nfe {

class TNFeIniWriter {
public:
    explicit TNFeIniWriter(const TNFe* AOwner) : NFe(AOwner) {}

    const TNFe* NFe = nullptr;  // not owned

    // Raises EZUDaException "NFe Inconsistente para gerar INI. Chave Inválida." when the ID is no access key.
    [[nodiscard]] QString GravarIni() const;
};

} // namespace kiv::fiscal::nfe
