// What the NF-e component copies from its configuration into a writer before each write.
#pragma once

#include "fiscal/nfe/TConfiguracoesNFe.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"

namespace kiv::fiscal::nfe {

// The writer options of the general, files and web-service settings, and the web-service time zone, which gives the
// offsets of dhEmi, dhSaiEnt and dhCont (the issuer's state in tzPCN, the configured text in tzManual).
void AplicarConfiguracao(TNFeXmlWriter& writer, const TConfiguracoesNFe& configuracoes);

} // namespace kiv::fiscal::nfe
