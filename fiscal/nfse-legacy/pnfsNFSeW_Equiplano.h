// The "rps" document of the Equiplano layout.
#pragma once

#include "fiscal/nfse-legacy/pnfsNFSeW.h"

#include <optional>
#include <utility>

namespace kiv::fiscal::nfselegado {

class TNFSeW_Equiplano : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    QString ObterNomeArquivo() override { return NomeArquivoPeloId(); }
    bool GerarXml() override;

    // Item and sub-item of a service-list code by its digits (14.01 → 14 and 1, 01.05 → 1 and 5); none
    // for a code of fewer than two digits or too many to read.
    static std::optional<std::pair<int, int>> ObterItemSubItem(const QString& codigo);

protected:
    const char* NomeClasse() const override { return "TNFSeW_Equiplano"; }
};

} // namespace kiv::fiscal::nfselegado
