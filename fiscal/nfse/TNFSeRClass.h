// Base of every layout's NFS-e reader: the text to read, what the provider hands it, and the kind of
// document it found.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TZUDaXmlReader.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QString>

namespace kiv::platform {
class IniFile;
}

namespace kiv::fiscal::nfse {

class TNFSe;
class IZUDaNFSeXProvider;

class TNFSeRClass : public TZUDaXmlReader {
public:
    TNFSeRClass(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : FNFSe(ANFSe), FpAOwner(AProvider) {}

    [[nodiscard]] TNFSe& NFSe() const { return FNFSe; }
    [[nodiscard]] IZUDaNFSeXProvider& Provider() const { return FpAOwner; }

    // The record from the INI text in Arquivo.
    virtual bool LerIni() = 0;

    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taProducao;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    const platform::IniFile* IniParams = nullptr;
    // Set by LerXml: RPS/DPS, NFS-e or mirror document.
    TtpXML tpXML = TtpXML::txmlRPS;

protected:
    TNFSe& FNFSe;
    IZUDaNFSeXProvider& FpAOwner;
};

} // namespace kiv::fiscal::nfse
