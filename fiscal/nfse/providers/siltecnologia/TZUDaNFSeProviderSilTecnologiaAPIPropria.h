// SilTecnologia's national layout over SOAP: the whole signed national NFS-e in CDATA in its
// "NotaFiscalNacionalGerar", the event in a signed "evento" document in its cancellation or substitution
// operation, XML replies with its own message list; the queries left to the national API, so what the town
// holds for an RPS is known before anything is sent again.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSilTecnologiaAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

    // The namespace of the system's operations, unless the municipality's table names another.
    static constexpr const char* kServico = "http://www.siltecnologia.com.br/";

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;

    // The town's messages of an XML reply: list `lista` of `mensagem` entries, its alert list and "MensagemErro".
    void LerMensagensXml(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response, const char* mensagem,
                         const char* lista);
};

} // namespace kiv::fiscal::nfse
