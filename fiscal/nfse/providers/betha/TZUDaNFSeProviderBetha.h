// Betha: ABRASF version 1 in its service namespace, each message the body itself, its root in a plain or a
// "ns3:" form by the municipality's "SubVersao", the RPS with its payment condition and instalments; and
// 2.02, each message escaped with its header in the operation's element.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderBetha : public TZUDaNFSeProviderABRASFv1 {
public:
    using TZUDaNFSeProviderABRASFv1::TZUDaNFSeProviderABRASFv1;

    static constexpr const char* kNamespace = "http://www.betha.com.br/e-nota-contribuinte-ws";

    // The municipality's "SubVersao": 1 the plain form, anything else the "ns3:" one.
    [[nodiscard]] bool FormaSimples() const;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;

private:
    // The base's message `documento` in the municipality's form (the plain form's root named `raiz`).
    void NaForma(TNFSeWebserviceResponse& Response, const QString& documento, const QString& raiz);
};

class TZUDaNFSeProviderBetha202 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString GerarIdLote(const QString& ANumeroLote) override;
};

} // namespace kiv::fiscal::nfse
