// CTAConsult: its note ("nfse" with the provider, customer, intermediary, service, deduction and the
// note's detail); the reader tells an RPS from a returned note and takes the note's public link.
#pragma once

#include "fiscal/nfse/TNFSeRClass.h"
#include "fiscal/nfse/TNFSeWClass.h"
#include "fiscal/nfse/providers/ProprioComum.h"

namespace kiv::fiscal::nfse {

class TNFSeW_CTAConsult : public TNFSeWClass {
public:
    using TNFSeWClass::TNFSeWClass;
    bool GerarXml() override;

private:
    XmlNode GerarPessoa(const char* grupo, const TIdentificacao& id, const QString& razao, const TEndereco& e,
                        const TContato& c);
    void GerarDocumento(XmlNode& pai, const QString& numero);
    XmlNode GerarEndereco(const TEndereco& e);
    XmlNode GerarTomador();
    XmlNode GerarAtividadeExecutada();
    XmlNode GerarDetalhamentoNota();
    [[nodiscard]] QString ComQuebras(const QString& s);
};

class TNFSeR_CTAConsult : public TNFSeRLinkDaNota {
public:
    TNFSeR_CTAConsult(TNFSe& ANFSe, IZUDaNFSeXProvider& AProvider) : TNFSeRLinkDaNota(ANFSe, AProvider, "nfse") {}
};

} // namespace kiv::fiscal::nfse
