#include "fiscal/nfse/TNFSeRClass.h"

#include "fiscal/nfse/EZUDaNFSeException.h"

namespace kiv::fiscal::nfse {

// The INI form is not built yet: a text read as nothing must not pass for a record.
bool TNFSeRClass::LerIni()
{
    throw EZUDaNFSeException(QStringLiteral("A forma INI da NFS-e ainda não está disponível."));
}
bool TNFSeRClass::LerIniRps(const platform::IniFile&) { return LerIni(); }
bool TNFSeRClass::LerIniNFSe(const platform::IniFile&) { return false; }
void TNFSeRClass::LerIniIBSCBSDPS(const platform::IniFile&, TIBSCBSDPS&) {}
void TNFSeRClass::LerIniValoresIBSCBS(const platform::IniFile&, Tvalorestrib&) {}
void TNFSeRClass::LerIniIBSCBSNFSe(const platform::IniFile&, TIBSCBSNfse&) {}

} // namespace kiv::fiscal::nfse
