// ISSJoinville: ABRASF 2.04 batches only, the message itself as the SOAP body under the service address
// of the environment, schemas per environment; the batch query reads each NFS-e's RPS straight from
// InfNfse.
#pragma once

#include "fiscal/nfse/providers/ProvedorAbrasf2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_PROVEDOR_ABRASF2_E(TZUDaNFSeProviderISSJoinville204,
                            void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
                            QString GetSchemaPath() override;)

} // namespace kiv::fiscal::nfse
