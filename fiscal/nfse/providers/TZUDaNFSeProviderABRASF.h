// What the ABRASF providers of both versions share: the namespace framing of every request, the RPS
// list of an emission (generated, signed, saved), the batch element, the reading of the returned
// NFS-e, of the cancellation and substitution blocks and of the cancellation request, and the
// services the layout does not offer. Version 1 and 2 bases derive from it and hold only what differs;
// a municipal provider derives from one of them.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"

#include <functional>
#include <type_traits>

namespace kiv::platform::xml {
class XmlDocument;
class XmlNode;
}

namespace kiv::fiscal::nfse {

// The three steps of a service a layout builds and reads itself.
#define KIV_NFSE_ETAPAS(Servico, Resposta)                                                                      \
    void Preparar##Servico(Resposta& Response) override;                                                       \
    void GerarMsgDados##Servico(Resposta& Response, TNFSeParamsResponse& Params) override;                      \
    void TratarRetorno##Servico(Resposta& Response) override;

// The layout's settings, writer and reader, which every version and city gives.
#define KIV_NFSE_LAYOUT                                                                                         \
    void Configuracao() override;                                                                              \
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;                                       \
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;

// What each version declares for itself: its writer and reader, the steps of every service but the
// query by RPS's request (the base's), its messages and the cancellation block of a returned NFS-e.
#define KIV_NFSE_ABRASF_VERSAO                                                                                  \
    KIV_NFSE_LAYOUT                                                                                             \
    KIV_NFSE_ETAPAS(Emitir, TNFSeEmiteResponse)                                                                 \
    KIV_NFSE_ETAPAS(ConsultaSituacao, TNFSeConsultaSituacaoResponse)                                            \
    void GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response, TNFSeParamsResponse& Params) override; \
    void TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;                         \
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;                   \
    KIV_NFSE_ETAPAS(ConsultaNFSe, TNFSeConsultaNFSeResponse)                                                    \
    KIV_NFSE_ETAPAS(CancelaNFSe, TNFSeCancelaNFSeResponse)                                                      \
    KIV_NFSE_ETAPAS(SubstituiNFSe, TNFSeSubstituiNFSeResponse)                                                  \
    void LerRetornoCancelamento(const platform::xml::XmlNode& E, TNFSeWebserviceResponse& Response) override;   \
    void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,          \
                                const QString& AListTag, const QString& AMessageTag) override;

// Their definitions: the layout's writer and reader classes.
#define KIV_NFSE_CRIAR_LAYOUT(Provedor, Escritor, Leitor)                                                      \
    std::unique_ptr<TNFSeWClass> Provedor::CriarGeradorXml(TNFSe& ANFSe)                                       \
    {                                                                                                          \
        return std::make_unique<Escritor>(ANFSe, *this);                                                       \
    }                                                                                                          \
    std::unique_ptr<TNFSeRClass> Provedor::CriarLeitorXml(TNFSe& ANFSe)                                        \
    {                                                                                                          \
        return std::make_unique<Leitor>(ANFSe, *this);                                                         \
    }

// The RPS text with its signed element carrying an Id (given one, named `identificador` or "Id", when it has
// none); `inf` and `idAttr` come back naming it. `lido`, when given, is the text already read (taken over);
// with `doTexto` false it is a tree the text was written from, looked at only: an Id to add is added to the
// text read again, so the text comes out as the reader and writer make it.
QString ComIdDoRps(const QString& xml, const QString& doc, const TNFSe& n, const QString& identificador, QString& inf,
                   QString& idAttr, platform::xml::XmlDocument* lido = nullptr, bool doTexto = true);

class TZUDaNFSeProviderABRASF : public TZUDaNFSeXProvider {
public:
    using TZUDaNFSeXProvider::TZUDaNFSeXProvider;

    void AlteraVersao(TVersaoNFSe) override {}
    bool SuportaVersao(TVersaoNFSe) override { return true; }

protected:
    void Configuracao() override;
    // The layout's target namespace and version, and the header they make.
    void DefinirVersao(const char* nameSpace, const QString& versao);

    // The namespaces and prefixes of a request framed on `D`; `comparar` is the element whose
    // namespace the RPS namespace is held against (an emission compares with LoteRps).
    struct Moldura {
        QString NameSpace, Prefixo, Prefixo2;
    };
    [[nodiscard]] Moldura Emoldurar(const TDocElement& D, const TDocElement& comparar) const;
    [[nodiscard]] Moldura Emoldurar(const TDocElement& D) const { return Emoldurar(D, D); }
    // Cleared parameters carrying the frame and the request element.
    [[nodiscard]] static TNFSeParamsResponse Parametros(const Moldura& m, const QString& tagEnvio = {});
    // The parameters of a request on `D`, framed, with its document element.
    [[nodiscard]] TNFSeParamsResponse ParametrosDe(const TDocElement& D) const { return Parametros(Emoldurar(D), D.DocElemento); }
    // `<p:tag ns>corpo</p:tag>` with the parameters' prefix and declarations.
    [[nodiscard]] static QString Envelope(const TNFSeParamsResponse& Params, const QString& tag, const QString& corpo);
    // The attribute a signature's reference names.
    [[nodiscard]] QString AtributoId() const;
    // The one an RPS's signature names (a layout whose other messages are signed whole names the RPS's Id,
    // so its signature still holds inside the batch).
    [[nodiscard]] virtual QString AtributoIdRps() const { return AtributoId(); }
    // An RPS as it goes into a request, before it is signed; unchanged by default.
    [[nodiscard]] virtual QString RpsAntesDeAssinar(const QString& xml) { return xml; }
    // The batch checks: X111, X002, X003 and (with `minimo`) X005; true when none was added.
    bool ChecarLote(TNFSeEmiteResponse& Response, bool minimo);
    // X002 without notes, X003 over MaxRps; true when neither was added.
    bool ChecarQuantidade(TNFSeWebserviceResponse& Response, int maximo);
    // The note's RPS: generated, checked against the layout's simple types (each refusal an X800
    // naming the field, and then nothing is signed), declared UTF-8, without line breaks, signed when
    // asked (`doc` and `inf` the signed element's document and information element), saved; returned
    // as it goes into a batch, empty when it was refused.
    QString RpsDoLote(TNFSeWebserviceResponse& Response, TNotaFiscal& nota, const QString& prefixo2, bool assinar,
                      const QString& doc, const QString& inf);
    QString RpsDoLote(TNFSeWebserviceResponse& Response, TNotaFiscal& nota, const QString& prefixo2, bool assinar);
    // The RPS of every note of the component, one after the other.
    QString RpsDasNotas(TNFSeWebserviceResponse& Response, const QString& prefixo2, bool assinar);
    // The longest name the layout's schema takes (version 2: 150; version 1: 115).
    [[nodiscard]] virtual int TamanhoRazaoSocial() const { return 150; }
    // The elements a layout's own schema takes empty, which its writer always writes.
    [[nodiscard]] virtual QStringList VaziosAceitos() const { return {}; }
    // Whether the layout writes a CPF in "Cnpj" too.
    [[nodiscard]] virtual bool CnpjComCpf() const { return false; }
    // Version attribute of the batch element, empty when the layout names none.
    [[nodiscard]] QString AtributoVersao() const;
    // The emission's parameters: the frame on `D`, the RPS list, the batch's Id and version.
    [[nodiscard]] TNFSeParamsResponse ParametrosLote(const TNFSeEmiteResponse& Response, const TDocElement& D,
                                                     const Moldura& m, const QString& lista);
    // The request around the LoteRps element around the RPS list, with the provider's identification `prestador`.
    [[nodiscard]] QString EnvelopeDoLote(const TNFSeEmiteResponse& Response, const TNFSeParamsResponse& Params,
                                         const QString& prestador) const;
    // The emission request: the batch element with the issuer (inside `prestadorEm`'s Prestador when
    // the layout asks for one), or the RPS alone when `lote` is false.
    [[nodiscard]] QString MensagemEmissao(const TNFSeEmiteResponse& Response, const TNFSeParamsResponse& Params,
                                          bool lote, const QString& prestadorEm) const;
    // The issuer's document as the layout writes it (version 2: CpfCnpj; version 1: Cnpj), then with
    // its municipal registration, then inside `<p:Prestador>`.
    [[nodiscard]] virtual QString DocumentoEmitente(const QString& p2) const;
    [[nodiscard]] QString EmitenteComInscricao(const QString& p2) const;
    [[nodiscard]] QString GrupoPrestador(const QString& p, const QString& p2) const;
    // The reply's messages under the list and element names both versions use.
    void MensagensRetorno(const platform::xml::XmlNode& no, TNFSeWebserviceResponse& Response);
    // The group `nome` (else `outro`, when given) of a reply, after the root's messages and with its
    // own; null, with the error, without it.
    platform::xml::XmlNode GrupoDaResposta(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                           const char* nome, const char* outro, const char* codigo,
                                           const QString& descricao);
    // A batch reception: the messages, the reception time and the protocol.
    void LerRecepcao(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response);
    // A date of a reply in the form `tipo` gives; one written year first is not ambiguous and is read so. One
    // in no form known is left empty with the town's text as an alert, and the rest of the reply still read.
    [[nodiscard]] static QDateTime DataDaResposta(const platform::xml::XmlNode& pai, const char* nome, TZUDaTipoCampo tipo,
                                                  TNFSeWebserviceResponse& Response);
    // X202 without the NFS-e list, X203 when it holds no CompNfse; true when neither was added.
    bool ChecarListaNfse(const platform::xml::XmlNode& lista, const QList<platform::xml::XmlNode>& comps,
                         TNFSeWebserviceResponse& Response);
    // A returned CompNfse loaded into `nota` (a new note when null) and saved; the note, null when it
    // did not load.
    TNotaFiscal* CarregarNota(TNotaFiscal* nota, const platform::xml::XmlNode& comp);
    // The number, verification code and emission time of a returned InfNfse into the reply.
    void LerNumeroDaNota(const platform::xml::XmlNode& inf, TNFSeWebserviceResponse& Response,
                         QString& codigoVerificacao) const;
    // A batch query's reply: X201 when empty, the situation "3" until a list is read, the messages,
    // then `ler` on the parsed root.
    void LerRetornoLote(TNFSeConsultaLoteRpsResponse& Response, const std::function<void(const platform::xml::XmlNode&)>& ler);
    // The NFS-e number and the period (under `periodo`) of a query, each when given.
    [[nodiscard]] static QString FiltroNumeroPeriodo(const TInfConsultaNFSe& q, const QString& p, const QString& periodo);
    // `<p:nome>` with a party's CpfCnpj and registration (`antes` first); empty without the document.
    [[nodiscard]] QString FiltroParte(const QString& p, const QString& p2, const QString& nome, const QString& cnpj,
                                      const QString& im, const QString& antes = {}) const;

    // A returned NFS-e (InfNfse under `ANode`, the whole `ACompNfse`) into its note, saved, and
    // summed up in Resumos; false without InfNfse or without the RPS identification.
    bool CarregarNfse(const platform::xml::XmlNode& ANode, const platform::xml::XmlNode& ACompNfse,
                      TNFSeWebserviceResponse& Response, QString& codigoVerificacao, bool idNaInfNfse);
    // A returned NFS-e of a batch or NFS-e query (`ANode` its Nfse, `E` its CompNfse); the RPS
    // identification is also looked for in InfNfse except in an NFS-e query's reply.
    template <class R>
    bool CarregarNfseRetorno(const platform::xml::XmlNode& ANode, const platform::xml::XmlNode& E, R& Response)
    {
        return CarregarNfse(ANode, E, Response, Response.CodigoVerificacao, !std::is_same_v<R, TNFSeConsultaNFSeResponse>);
    }
    // Where the layout writes the RPS identification of a returned NFS-e; `achou` false when its
    // enclosing group is missing.
    virtual platform::xml::XmlNode IdentificacaoRpsDe(const platform::xml::XmlNode& inf, bool idNaInfNfse,
                                                      bool& achou) const;
    // The Nfse of a returned CompNfse (a layout may wrap it once more).
    [[nodiscard]] virtual platform::xml::XmlNode NfseDe(const platform::xml::XmlNode& comp) const;
    // The messages of a reply (list `AListTag` of `AMessageTag` elements) into Erros and Alertas.
    virtual void ProcessarMensagemErros(const platform::xml::XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                        const QString& AListTag, const QString& AMessageTag) = 0;
    virtual void LerRetornoSubstituicao(const platform::xml::XmlNode& ANode, TNFSeWebserviceResponse& Response);
    virtual void LerRetornoCancelamento(const platform::xml::XmlNode& ANode, TNFSeWebserviceResponse& Response) = 0;
    // The NFS-e of a reply's list (`comps` its CompNfse elements), each with its cancellation and
    // substitution, loaded by `carregar` (the Nfse element, the CompNfse); X202 without the list, X203
    // without NFS-e or when one does not load. `semNfseParaEmSilencio`: a CompNfse without Nfse ends
    // the reading without an error. `aCada` runs after each loaded NFS-e.
    bool CarregarListaNfse(const platform::xml::XmlNode& lista, const QList<platform::xml::XmlNode>& comps,
                           TNFSeWebserviceResponse& Response,
                           const std::function<bool(const platform::xml::XmlNode&, const platform::xml::XmlNode&)>& carregar,
                           bool semNfseParaEmSilencio = false, const std::function<void()>& aCada = {});
    // The request of a cancellation as the reply quotes it (InfPedidoCancelamento).
    void LerPedidoCancelamento(const platform::xml::XmlNode& inf, TRetCancelamento& ret) const;
    // The cancellation document saved beside the notes: the request sent and `confirmacao` taken
    // from the parsed reply, under the request's namespace declarations.
    [[nodiscard]] QString DocumentoCancelamento(const TNFSeCancelaNFSeResponse& Response,
                                                const platform::xml::XmlNode& confirmacao) const;
    // The cancellation checks (X108, X109): the request's Id goes into the parameters; false when
    // one was added.
    bool ChecarCancelamento(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params);
    // The motive when the layout asks for one (X110 without it), under `prefixoMotivo`.
    bool MotivoCancelamento(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params,
                            const QString& prefixoMotivo);

    // The request of a cancellation: `<Pedido>` (prefixed with `prefixoPedido`) around the
    // InfPedidoCancelamento with `identificacao` of the note, the code and the motive.
    [[nodiscard]] QString PedidoCancelamento(const TNFSeCancelaNFSeResponse& Response, const TNFSeParamsResponse& Params,
                                             const QString& prefixoPedido, const QString& identificacao) const;
    // The cancellation block of a returned NFS-e: `ler` takes its confirmation (null without one);
    // then "Nota Cancelada" when it gave a time and success.
    void SituacaoCancelamento(const platform::xml::XmlNode& E, TNFSeWebserviceResponse& Response,
                              const std::function<void(const platform::xml::XmlNode&)>& ler);

    // The first step of a query: nothing more when its key was not `informado` (the check added its
    // error), else the request framed on `D` handed to `gerar`.
    template <class R, class Provedor>
    void PrepararCom(R& Response, bool informado, const TDocElement& D,
                     void (Provedor::*gerar)(R&, TNFSeParamsResponse&))
    {
        if (!informado)
            return;
        TNFSeParamsResponse params = ParametrosDe(D);
        (static_cast<Provedor&>(*this).*gerar)(Response, params);
    }
    // The batch query by its protocol; the query by RPS: its identification and the provider's group.
    void PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response, TNFSeParamsResponse& Params) override;

    [[noreturn]] void Recusar(const char* servico, bool voltarAoOcioso = true);

    void PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response) override;
    void GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&, TNFSeParamsResponse&) override {}
    void TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) override {}
    // The services neither version offers: each step raises at once.
#define KIV_NFSE_ABRASF_RECUSA(Servico, Resposta)                                                             \
    void Preparar##Servico(Resposta& Response) override;                                                     \
    void GerarMsgDados##Servico(Resposta& Response, TNFSeParamsResponse& Params) override;                    \
    void TratarRetorno##Servico(Resposta&) override {}
    KIV_NFSE_ABRASF_RECUSA(GerarToken, TNFSeGerarTokenResponse)
    KIV_NFSE_ABRASF_RECUSA(EnviarEvento, TNFSeEnviarEventoResponse)
    KIV_NFSE_ABRASF_RECUSA(ConsultarEvento, TNFSeConsultarEventoResponse)
    KIV_NFSE_ABRASF_RECUSA(ConsultarDFe, TNFSeConsultarDFeResponse)
    KIV_NFSE_ABRASF_RECUSA(ConsultarParam, TNFSeConsultarParamResponse)
    KIV_NFSE_ABRASF_RECUSA(ConsultarSeqRps, TNFSeConsultarSeqRpsResponse)
    KIV_NFSE_ABRASF_RECUSA(ObterDANFSE, TNFSeObterDANFSEResponse)
#undef KIV_NFSE_ABRASF_RECUSA

    TZUDaTipoCampo FpFormatoDataRecebimento = TZUDaTipoCampo::tcDatHor;
    TZUDaTipoCampo FpFormatoDataEmissao = TZUDaTipoCampo::tcDatHor;
    TZUDaTipoCampo FpFormatoDataHora = TZUDaTipoCampo::tcDatHor;
};

// What the ABRASF schemas refuse in an RPS (its values, sizes, CPF/CNPJ digits, those left empty but the
// elements named in `vaziosAceitos`), one text per field naming its path; empty when nothing is refused.
// `lido`, when given, receives the text as read, for a caller that reads it again.
[[nodiscard]] QStringList CriticarRpsABRASF(const QString& xmlRps, int tamanhoRazaoSocial,
                                            const QStringList& vaziosAceitos = {}, bool cnpjComCpf = false,
                                            platform::xml::XmlDocument* lido = nullptr);
// The same on the tree `xmlRps` was written from (`escrito`), when that reads as the text would: the text is
// then not read again; `lido` receives the text as read only when it is.
[[nodiscard]] QStringList CriticarRpsABRASF(const platform::xml::XmlDocument& escrito, const QString& xmlRps,
                                            int tamanhoRazaoSocial, const QStringList& vaziosAceitos,
                                            bool cnpjComCpf, platform::xml::XmlDocument* lido);

// The request of a cancellation as an ABRASF reply quotes it (InfPedidoCancelamento, its Id under `atributoId`).
void LerPedidoCancelamentoAbrasf(const platform::xml::XmlNode& inf, const QString& atributoId, TRetCancelamento& ret);
// The ABRASF cancellation document: the "Pedido" of the request sent (else the one the reply quotes beside
// `confirmacao`) and `confirmacao`, under "Cancelamento" with the declarations `declaracoes`.
[[nodiscard]] QString DocumentoCancelamentoAbrasf(const QString& arquivoEnvio, const platform::xml::XmlNode& confirmacao,
                                                  const QString& declaracoes);

} // namespace kiv::fiscal::nfse
