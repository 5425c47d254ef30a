// IPM: its own note ("nfse") sent alone as the file of a multipart form with the issuer's user and
// password; small request documents of its own for the queries and the cancellation; replies rooted in
// "retorno" or whole "nfse" documents. Generation 1.01 writes the root's Id and the payment.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderIPM : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    [[nodiscard]] const QString& Parametro() const { return FpParametro; }

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    QString AjustarTagRps(const QString& AXml) override { return AXml; }

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response) override;
    void GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

    // The suffix of the service's address: "?eletron=1" for sending, "?formato_saida=2" for the queries,
    // as the "ParametroExtra" key changes them.
    void DefinirParametro(bool consulta);

    QString FpParametro;
    QString FPath;
    QString FMethod = QStringLiteral("POST");

private:
    enum class Forma { Emissao, Lote, Rps, Consulta, Cancelamento };
    // One reading for every reply of the family; a reply without its expected content is a failure.
    void LerRetorno(TNFSeWebserviceResponse& Response, Forma forma);
    // The stored RPS of the note the reply is about, completed with the NFS-e identification and saved.
    void AtualizarNotaRetorno(const platform::xml::XmlNode& rps, TNFSeResumoCollectionItem& resumo,
                              TNFSeWebserviceResponse& Response);
};

class TZUDaNFSeProviderIPM101 : public TZUDaNFSeProviderIPM {
public:
    using TZUDaNFSeProviderIPM::TZUDaNFSeProviderIPM;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
};

} // namespace kiv::fiscal::nfse
