// DBSeller's generation on the national layout: the note's whole national NFS-e document, unsigned, sent through
// DBSeller's SOAP service ("e:" operations, the message in CDATA inside "xml", no SOAPAction, replies under
// "return"), whose ABRASF-style replies are split into errors and alerts by the code "L000".
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderDBSellerAPIPropria : public TZUDaNFSeProviderPadraoNacional {
public:
    using TZUDaNFSeProviderPadraoNacional::TZUDaNFSeProviderPadraoNacional;

    [[nodiscard]] static bool VerificarAlerta(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao);
    [[nodiscard]] static bool VerificarErro(const QString& ACodigo, const QString& AMensagem, const QString& ACorrecao);

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse&, TMetodo) override {}

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;

    void ProcessarMensagemErrosXml(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                   const QString& AListTag, const QString& AMessageTag);
};

} // namespace kiv::fiscal::nfse
