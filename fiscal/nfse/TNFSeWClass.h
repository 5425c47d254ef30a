// Base of every layout's NFS-e writer: what the provider hands it before it writes a record.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <QString>

namespace kiv::platform {
class IniFile;
}

namespace kiv::fiscal::nfse {

class TNFSe;
class IZUDaNFSeXProvider;

class TNFSeWClassOptions : public TZUDaXmlWriterOptions {
public:
    bool GerarTodasSecoes = false;
    bool Documentar = false;
};

class TNFSeWClass : public TZUDaXmlWriter {
public:
    TNFSeWClass(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : FNFSe(ANFSe), FpAOwner(AProvider) {}

    [[nodiscard]] TNFSe& NFSe() const { return FNFSe; }
    [[nodiscard]] IZUDaNFSeXProvider& Provider() const { return FpAOwner; }
    [[nodiscard]] TNFSeWClassOptions& Opcoes()
    {
        return static_cast<TNFSeWClassOptions&>(TZUDaXmlWriter::Opcoes());
    }

    // The record as INI text.
    virtual QString GerarIni() = 0;

    TZUDaTipoAmbiente Ambiente = TZUDaTipoAmbiente::taProducao;
    int CodMunEmit = 0;
    QString CNPJPrefeitura;
    QString CNPJEmitente;
    // The issuer's credentials, for the layouts whose messages carry them.
    QString Usuario;
    QString Senha;
    QString ChaveAcesso;
    QString ChaveAutoriz;
    QString FraseSecreta;
    TnfseProvedor Provedor = TnfseProvedor::proNenhum;
    TVersaoNFSe VersaoNFSe = TVersaoNFSe::ve100;
    const platform::IniFile* IniParams = nullptr; // the municipality table the configuration holds
    TFormatoDiscriminacao FormatoDiscriminacao = TFormatoDiscriminacao::fdNenhum;
    // A layout whose document is not XML leaves its text here; otherwise the document is the result.
    QString ConteudoTxt;

protected:
    std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() override { return std::make_unique<TNFSeWClassOptions>(); }

    TNFSe& FNFSe;
    IZUDaNFSeXProvider& FpAOwner;
};

} // namespace kiv::fiscal::nfse
