// ISSDSF: its own RPS in batches under "ns1:" (the batch header with its totals, the RPS digests), every
// request a document of the layout sent as CDATA in the "lot:" operation's "mensagemXml"; and its towns on
// ABRASF 2.03, whose messages go without any namespace declaration.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeProviderISSDSF : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // The eleven pieces of the note's digest, and them joined (the text `CalcularAssinatura` hashes).
    [[nodiscard]] virtual QStringList PecasAssinatura(const TNFSe& n) const;
    [[nodiscard]] QString TextoAssinatura(const TNFSe& n) const;
    // NFSe.Assinatura: Base64 of the SHA-1 of the pieces' Windows-1252 bytes (the town's digest, no security).
    void CalcularAssinatura(TNFSe& n) const;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response) override;
    void PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;
    void TratarRetornoConsultarSeqRps(TNFSeConsultarSeqRpsResponse& Response) override;
    void ProcessarMensagemErros(const platform::xml::XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                const QString& AListTag, const QString& AMessageTag) override;

    // The batch header's "transacao": the first note's.
    [[nodiscard]] virtual bool TransacaoDoLote();
    // An "Erro" item that says nothing (no code, no text) counts as an error here.
    [[nodiscard]] virtual bool ErroVazioConta() const { return true; }

    // The number inside the node's ChaveNFe / ChaveRPS; empty when absent.
    [[nodiscard]] static QString ObterNumeroNFe(const platform::xml::XmlNode& no);
    [[nodiscard]] static QString ObterNumeroRps(const platform::xml::XmlNode& no);

private:
    // The request's root with the layout's declarations, holding `filhos`.
    QString Pedido(const QString& raiz, const char* esquema, QList<soap::Elemento> filhos) const;
    // The messages of `no` and of its Cabecalho; a header that says "false" without any is a failure.
    void Mensagens(const platform::xml::XmlNode& no, TNFSeWebserviceResponse& Response);
    // The `registro` records under `lista` of `no` loaded into their notes and saved; X203 when none.
    void CarregarNotas(const platform::xml::XmlNode& no, const char* lista, TNFSeWebserviceResponse& Response, bool porTextoProprio);
};

class TZUDaNFSeProviderISSDSF203 : public TZUDaNFSeProviderABRASFv2 {
public:
    using TZUDaNFSeProviderABRASFv2::TZUDaNFSeProviderABRASFv2;

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;

    void GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
    void GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params) override;
};

} // namespace kiv::fiscal::nfse
