#include "fiscal/nfse/TNFSeRClass.h"

namespace kiv::fiscal::nfse {

bool TNFSeRClass::LerIni() { return true; }
bool TNFSeRClass::LerIniRps(const platform::IniFile&) { return true; }
bool TNFSeRClass::LerIniNFSe(const platform::IniFile&) { return false; }
void TNFSeRClass::LerIniIBSCBSDPS(const platform::IniFile&, TIBSCBSDPS&) {}
void TNFSeRClass::LerIniValoresIBSCBS(const platform::IniFile&, Tvalorestrib&) {}
void TNFSeRClass::LerIniIBSCBSNFSe(const platform::IniFile&, TIBSCBSNfse&) {}

} // namespace kiv::fiscal::nfse
