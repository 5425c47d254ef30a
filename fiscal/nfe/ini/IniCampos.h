// The INI form's fields as every family reads and writes them live in the base; the NF-e's form uses them here.
#pragma once

#include "fiscal/base/IniCampos.h"

namespace kiv::fiscal::nfe::ini {
using namespace fiscal::ini;
} // namespace kiv::fiscal::nfe::ini
