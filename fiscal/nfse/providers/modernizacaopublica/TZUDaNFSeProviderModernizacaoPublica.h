// ModernizacaoPublica 2.02: "def:" operations carrying header and message escaped, no SOAPAction; the RPS,
// the batch, the single RPS and the cancellation signed; its messages read from Erro elements.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2_E(TZUDaNFSeProviderModernizacaoPublica202,
                            void ProcessarMensagemErros(const platform::xml::XmlNode& raiz,
                                                        TNFSeWebserviceResponse& Response, const QString& AListTag,
                                                        const QString& AMessageTag) override;)

} // namespace kiv::fiscal::nfse
