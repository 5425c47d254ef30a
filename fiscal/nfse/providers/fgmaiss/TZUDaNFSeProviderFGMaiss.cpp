#include "fiscal/nfse/providers/fgmaiss/TZUDaNFSeProviderFGMaiss.h"

namespace kiv::fiscal::nfse {

// The port is written out: the service's actions name it.
QString EnderecoAcoesFGMaiss(TZUDaNFSeX&) { return QStringLiteral("https://www.fgmaiss.com.br:443/issqn/wservice/"); }

} // namespace kiv::fiscal::nfse
