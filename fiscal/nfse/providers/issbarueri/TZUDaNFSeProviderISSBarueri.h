// ISSBarueri: the RPS as a fixed-width remittance file sent in Base64 inside "nfe:" SOAP 1.2 operations (as CDATA in
// "MensagemXML"); the batch status, the batch download with its error codes per line, the cancellation as a file of
// its own and the query of services taken.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSBarueri : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // The texts of a code of the returned file ("Desconhecido" for one the table does not have).
    [[nodiscard]] static QString CodigoErroDescricao(const QString& codigo);
    [[nodiscard]] static QString CodigoErroCorrecao(const QString& codigo);
    // A line of the returned file that carries error codes after its position 1970.
    [[nodiscard]] static bool EhLinhaComErros(const QString& linha);

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override { return AXml; }
    // The file's CR LF line ends are the layout's.
    QString AjustarQuebraDeLinha(const QString& xml, const QString&) override { return xml; }

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

private:
    // The upload message of a file named `nome`.
    QString MensagemArquivo(const QString& nome, const QString& arquivo) const;
    // The remittance's identification (the first note's, or the moment for a cancelled one).
    [[nodiscard]] QString IdentificacaoRemessa() const;
    void LerUpload(TNFSeWebserviceResponse& Response);
};

} // namespace kiv::fiscal::nfse
