// The exception of the NFS-e layer: misuse (no provider, missing arguments) and failures of the exchange.
#pragma once

#include "fiscal/base/ZADOdUVuDuriduvor.h"

namespace kiv::fiscal::nfse {

class EZUDaNFSeException : public ZADOdUVuDuriduvor {
public:
    using ZADOdUVuDuriduvor::ZADOdUVuDuriduvor;
};

// What every NFS-e operation answers while no provider is chosen.
inline QString MsgNenhumProvedor() { return QStringLiteral("Nenhum provedor selecionado"); }

} // namespace kiv::fiscal::nfse
