/*
 * Supplies the constant SOAP action address that both provider classes take as template argument.
 */
#include "fiscal/nfse/providers/sam/TZUDaNFSeProviderSam.h"

namespace kiv::fiscal::nfse {

QString EnderecoAcoesSam(TZUDaNFSeX&) { return QStringLiteral("https://www.sam.com.br/issqn/wservice/"); }

} // namespace kiv::fiscal::nfse
