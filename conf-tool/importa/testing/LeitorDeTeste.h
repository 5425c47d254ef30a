// The tests run from the build tree: the reader process is the build's, not one beside the test program.
#pragma once

#include "conf-tool/importa/LinhasLidas.h"

namespace kiv::conf_tool::importa::testing {

inline const bool kLeitorDeTeste = (defineProgramaLeitor(QStringLiteral(KIV_LEITOR_ARQUIVOS)), true);

} // namespace kiv::conf_tool::importa::testing
