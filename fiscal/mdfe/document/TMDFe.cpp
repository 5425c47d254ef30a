#include "fiscal/mdfe/document/TMDFe.h"

namespace kiv::fiscal::mdfe {

TProcMDFe::TProcMDFe()
    : TProcDFe(QStringLiteral("3.00"), AtributoNamespaceMDFe(), QStringLiteral("mdfeProc"), QStringLiteral("MDFe"))
{
}

} // namespace kiv::fiscal::mdfe
