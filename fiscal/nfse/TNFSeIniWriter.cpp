#include "fiscal/nfse/TNFSeIniWriter.h"

namespace kiv::fiscal::nfse {

TNFSeIniWriter::TNFSeIniWriter(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : TNFSeWClass(ANFSe, AProvider) {}

QString TNFSeIniWriter::GerarArquivoIni() { return {}; }
void TNFSeIniWriter::GerarIniIBSCBSDPS(platform::IniFile&) {}
void TNFSeIniWriter::GerarIniValoresDPS(platform::IniFile&, const Tvalorestrib&) {}

} // namespace kiv::fiscal::nfse
