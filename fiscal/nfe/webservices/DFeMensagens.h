// The NF-e's request messages are the base's, which every family shares.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/DFeMensagens.h"

#include <QString>

namespace kiv::fiscal::nfe {

using fiscal::TConsReciDFe;
using fiscal::TConsSitDFe;
using fiscal::TConsStatServ;

} // namespace kiv::fiscal::nfe
