// The Agili layout's own code lists, read alike by its RPS and its NFS-e reader.
#pragma once

#include "fiscal/nfse-legacy/pnfsConversao.h"

namespace kiv::fiscal::nfselegado::pnfsAgili {

// Each compares without regard to case; a text outside the list gives its first value.
TnfseSimNao StrToSimNaoAgili(const QString& s);                                  // "1", "0"
TnfseResponsavelRetencao StrToResponsavelRetencaoAgili(const QString& s);        // "-1", "-2", "-3"
TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacaoAgili(const QString& s); // "-1" ... "-6"
TnfseExigibilidadeISS StrToExigibilidadeISSAgili(const QString& s);              // "-1" ... "-7"
TnfseTipoRPS StrToTipoRPSAgili(const QString& s);                                // "-2", "-4", "-5"

} // namespace kiv::fiscal::nfselegado::pnfsAgili
