// Base of the municipal providers of ABRASF version 2 (2.00 to 2.04): its settings, the namespace
// framing every request shares, the emission in its four modes and the split of the returned
// messages into errors and alerts. The writer, reader and client are each city's.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

namespace kiv::platform::xml {
class XmlNode;
}

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderABRASFv2 : public TZUDaNFSeXProvider {
public:
    using TZUDaNFSeXProvider::TZUDaNFSeXProvider;

    // The target namespace of the published ABRASF version 2 schema.
    static constexpr const char* kNamespace = "http://www.abrasf.org.br/nfse.xsd";

    void AlteraVersao(TVersaoNFSe) override {}
    bool SuportaVersao(TVersaoNFSe) override { return true; }

protected:
    void Configuracao() override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;

    virtual void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                        const QString& AListTag, const QString& AMessageTag);
    virtual bool VerificarAlerta(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao);
    virtual bool VerificarErro(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao);

    // The namespaces and prefixes of a request framed on `D`; `comparar` is the element whose
    // namespace the RPS namespace is held against (the emission always compares with LoteRps).
    struct Moldura {
        QString NameSpace, Prefixo, Prefixo2;
    };
    [[nodiscard]] Moldura Emoldurar(const TDocElement& D, const TDocElement& comparar) const;
    [[nodiscard]] Moldura Emoldurar(const TDocElement& D) const { return Emoldurar(D, D); }

    TZUDaTipoCampo FpFormatoDataRecebimento = TZUDaTipoCampo::tcDatHor;
    TZUDaTipoCampo FpFormatoDataEmissao = TZUDaTipoCampo::tcDatHor;
    TZUDaTipoCampo FpFormatoDataHora = TZUDaTipoCampo::tcDatHor;

private:
    void LerMensagens(const platform::xml::XmlNode& lista, TNFSeWebserviceResponse& Response, const QString& AMessageTag);
};

} // namespace kiv::fiscal::nfse
