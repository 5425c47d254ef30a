#include "fiscal/nfse/TNFSeIniWriter.h"

#include "fiscal/nfse/EZUDaNFSeException.h"

namespace kiv::fiscal::nfse {

TNFSeIniWriter::TNFSeIniWriter(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : TNFSeWClass(ANFSe, AProvider) {}

// The INI form is not built yet: saying so beats handing back an empty text as if it were the record.
QString TNFSeIniWriter::GerarArquivoIni()
{
    throw EZUDaNFSeException(QStringLiteral("A forma INI da NFS-e ainda não está disponível."));
}
void TNFSeIniWriter::GerarIniIBSCBSDPS(platform::IniFile&) {}
void TNFSeIniWriter::GerarIniValoresDPS(platform::IniFile&, const Tvalorestrib&) {}

} // namespace kiv::fiscal::nfse
