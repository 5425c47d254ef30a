// The Siat layout: ISSDSF's flat RPS and note, read as ISSDSF reads them.
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR_ISSDSF.h"

namespace kiv::fiscal::nfselegado {

using namespace pnfsISSDSF;

bool TNFSeR::LerRps_Siat() { return LerRps_ISSDSF(); }

bool TNFSeR::LerNFSe_Siat()
{
    if (Nota(Leitor, m_nfse))
        VersaoNFSe = TVersaoNFSe::ve100;
    Totais(m_nfse);
    return true;
}

} // namespace kiv::fiscal::nfselegado
