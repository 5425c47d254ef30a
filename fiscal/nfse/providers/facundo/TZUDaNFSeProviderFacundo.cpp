#include "fiscal/nfse/providers/facundo/TZUDaNFSeProviderFacundo.h"

namespace kiv::fiscal::nfse {

QString EnderecoAcoesFacundo(TZUDaNFSeX&) { return QStringLiteral("https://www.facundo.com.br/issqn/wservice/"); }

} // namespace kiv::fiscal::nfse
