// Siappa: four procedures of the town's SOAP service ("<procedure>.Execute"), each request carrying the
// issuer's registration sequence, CNPJ, password and token; every reply a status "S" or "N" with its message.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderSiappa : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // "T" in homologation, "D" in production.
    [[nodiscard]] QString GetDadosOpcExecucao() const;
    // The token the replies carry ("Ws_000_out_token" of the token request, "ws_00N_out_token" of the others).
    [[nodiscard]] QString SemSegredosProprios(const QString& texto) const override;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarQuebraDeLinha(const QString& xml, const QString& quebra) override;
    QString AjustarTagRps(const QString& AXml) override { return AXml; }

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararGerarToken(TNFSeGerarTokenResponse& Response) override;
    void TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    // The reply's root with the records' messages read; null with X201/X999 when there is nothing to read.
    platform::xml::XmlNode Ler(TNFSeWebserviceResponse& Response, platform::xml::XmlDocument& doc, const QString& prefixo,
                               const QString& registro, bool agrupar = false);
    // The issuer's credentials as the records of `prefixo` ("ws_002" ...) open.
    [[nodiscard]] QString Credenciais(const char* prefixo, bool token) const;
};

} // namespace kiv::fiscal::nfse
