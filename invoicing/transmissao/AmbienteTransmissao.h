// The environment setting of the NF-e and NFC-e roads as the component's environment.
#pragma once

#include "fiscal/base/DFeEnums.h"

#include <QString>

namespace kiv::invoicing::transmissao {

// The setting holds accented text ("Produção"): compared as Unicode, never as Latin-1 bytes of the source.
[[nodiscard]] inline fiscal::TZUDaTipoAmbiente tipoAmbiente(const QString& ambiente)
{
    return ambiente == QStringLiteral("Produção") ? fiscal::TZUDaTipoAmbiente::taProducao
                                                   : fiscal::TZUDaTipoAmbiente::taHomologacao;
}

} // namespace kiv::invoicing::transmissao
