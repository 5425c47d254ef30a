// IPM 2.04: the ABRASF version 2 messages in the 2.04 form, each message's content sent inside the
// "net:" element of the same name (a test marker first for the sending calls in homologation), the user
// and the password in a Basic header.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderIPM204 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    // The returned CompNfse may hold its Nfse inside an "item" element.
    [[nodiscard]] platform::xml::XmlNode NfseDe(const platform::xml::XmlNode& comp) const override;
    void PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response) override;
    void GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response) override;

private:
    QString FPath;
    QString FMethod = QStringLiteral("POST");
};

} // namespace kiv::fiscal::nfse
