#include "fiscal/nfse/providers/primax/TZUDaNFSeProviderPriMax.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"

namespace kiv::fiscal::nfse {

// The municipality's SoapAction of the environment in use, else PriMax's own address.
QString EnderecoAcoesPriMax(TZUDaNFSeX& componente)
{
    return DoAmbiente(*componente.Provider(), &TWebserviceInfo::SoapAction, QStringLiteral("https://www.primax.com.br/issqn/wservice/"));
}

} // namespace kiv::fiscal::nfse
