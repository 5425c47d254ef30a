// The national NFS-e standard: its provider (the DPS signed and sent gzip + Base64 in JSON, the
// queries, events, documents by NSU, municipal parameters and the DANFSE) and its REST client.
#pragma once

#include "fiscal/nfse/providers/TZUDaNFSeProviderProprio.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include <QDateTime>

#include <functional>

#include <optional>

class QJsonObject;

namespace kiv::platform::xml {
class XmlNode;
}

namespace kiv::fiscal::nfse {

class TZUDaNFSeXWebservicePadraoNacional : public TZUDaNFSeXWebserviceRest {
public:
    using TZUDaNFSeXWebserviceRest::TZUDaNFSeXWebserviceRest;

    QString ConsultarNFSePorRps(const QString& ACabecalho, const QString& AMSG) override;
    QString ConsultarNFSePorChave(const QString& ACabecalho, const QString& AMSG) override;
    QString GerarNFSe(const QString& ACabecalho, const QString& AMSG) override;
    QString EnviarEvento(const QString& ACabecalho, const QString& AMSG) override;
    QString ConsultarEvento(const QString& ACabecalho, const QString& AMSG) override;
    QString ConsultarDFe(const QString& ACabecalho, const QString& AMSG) override;
    QString ConsultarParam(const QString& ACabecalho, const QString& AMSG) override;
    QString ObterDANFSE(const QString& ACabecalho, const QString& AMSG) override;

protected:
    QString TratarXmlRetornado(const QString& aXML) override;

private:
    QString executar(const QString& AMSG);
};

// The national API's own calls (by key, events, documents by NSU, parameters, the DANFSE) through a vendor's
// transport: each message sent as it is by `Nacional`, a PDF reply's bytes kept.
template <class Transporte>
class TChamadasNacionais : public Transporte {
public:
    using Transporte::Transporte;

    QString ConsultarNFSePorChave(const QString&, const QString& AMSG) override
    {
        const QString r = Nacional(AMSG);
        this->Componente().WebService().ConsultaNFSe.RespContent = this->FPRetorno;
        return r;
    }
    QString ConsultarEvento(const QString&, const QString& AMSG) override { return Nacional(AMSG); }
    QString ConsultarDFe(const QString&, const QString& AMSG) override { return Nacional(AMSG); }
    QString ConsultarParam(const QString&, const QString& AMSG) override { return Nacional(AMSG); }
    QString ObterDANFSE(const QString&, const QString& AMSG) override
    {
        const QString r = Nacional(AMSG);
        this->Componente().WebService().ObterDANFSE.RespContent = this->FPRetorno;
        return r;
    }

protected:
    virtual QString Nacional(const QString& AMSG)
    {
        this->FPMsgOrig = AMSG;
        return this->Executar({}, AMSG, {}, {});
    }
};

// A town's SOAP 1.1 service that speaks the national API's own calls as they are: those go with no envelope (with
// `CorpoNacional` the message is the body, else the path says it all) and a reply of theirs that is not XML comes
// back as the JSON readers take it (`RespostaJsonOuErro`). An HTML page is refused; the town's XML is what
// `DocumentoDaCidade` makes of the Body's content.
class TZUDaNFSeXWebserviceSoapNacional : public TChamadasNacionais<TZUDaNFSeXWebserviceSoap11> {
public:
    using TChamadasNacionais::TChamadasNacionais;

protected:
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override;
    QString TratarXmlRetornado(const QString& aXML) override;
    QString Nacional(const QString& AMSG) override;
    [[nodiscard]] virtual QString DocumentoDaCidade(const QString& conteudo) { return conteudo; }
    [[nodiscard]] virtual bool CorpoNacional() const { return false; }

    bool FDireto = false;
};

class TZUDaNFSeProviderPadraoNacional : public TZUDaNFSeProviderProprio {
public:
    using TZUDaNFSeProviderProprio::TZUDaNFSeProviderProprio;

    // The national namespace of every message.
    static constexpr const char* kNamespace = "http://www.sped.fazenda.gov.br/nfse";

protected:
    void Configuracao() override;
    std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& ANFSe) override;
    std::unique_ptr<TZUDaNFSeXWebservice> CriarClienteWebService(TMetodo AMetodo) override;
    void ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo) override;
    QString AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo) override;

    void PrepararEmitir(TNFSeEmiteResponse& Response) override;
    void TratarRetornoEmitir(TNFSeEmiteResponse& Response) override;
    void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response) override;
    void PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
    void TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response) override;
    void PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response) override;
    void PrepararConsultarEvento(TNFSeConsultarEventoResponse& Response) override;
    void TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& Response) override;
    void PrepararConsultarDFe(TNFSeConsultarDFeResponse& Response) override;
    void TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& Response) override;
    void PrepararConsultarParam(TNFSeConsultarParamResponse& Response) override;
    void TratarRetornoConsultarParam(TNFSeConsultarParamResponse& Response) override;
    void PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response) override;
    void TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response) override;

    // The JSON lists of errors and alerts of a reply.
    virtual void ProcessarMensagemErros(const QJsonObject& AResposta, TNFSeWebserviceResponse& Response,
                                        const QString& AListTag);
    // Where a message written in lower case ("codigo") keeps its text.
    [[nodiscard]] virtual QString DescricaoMinuscula() const { return QStringLiteral("descricao"); }
    using TZUDaNFSeProviderProprio::ProcessarMensagemErros;

    // The query's RPS number made the DPS's id (municipality, issuer, series, number) unless it is one already: the
    // callers ask by the RPS, the towns by the DPS.
    void IdentificarDps(TNFSeConsultaNFSeporRpsResponse& Response);
    // The note's DPS written, UTF-8 with its declaration and no line breaks, signed when asked, kept and saved.
    // With `abre` and `fecha` (the start and end tags around it in the message) the text returned is signed where
    // it will stand there, the one kept on its own.
    QString DpsAssinada(TNotaFiscal& nota, bool assinar, const QString& idAttr, const QString& abre = {},
                        const QString& fecha = {});
    // X002 without notes, X003 with more than `maximo`; false when either was added.
    bool ValidarQuantidadeDps(TNFSeEmiteResponse& Response, int maximo);
    // Whether this way of sending signs the DPS: a batch's when `Rps` is set, a single one's (the default way sends
    // one) when `RpsGerarNFSe` is.
    [[nodiscard]] bool AssinarDps(TmodoEnvio modo) const;
    // The attribute the DPS's signature points at.
    [[nodiscard]] QString IdAtributoDps() const;
    // The notes' DPS one after the other (`DpsAssinada`, no schema check), posted.
    void EnviarDpsEmSequencia(TNFSeEmiteResponse& Response);

    // What a national NFS-e that a reply brought as XML says of itself.
    struct NFSeNacionalLida {
        QString numero;
        QString chave; // the digits of its Id
        QString nDPS;
        QString serie;
        QDateTime data;
    };
    // The NFS-e loaded into the note of its DPS (else `semDps`) and saved; none without its "infNFSe".
    std::optional<NFSeNacionalLida> CarregarNFSeNacional(const platform::xml::XmlNode& nfse, TNotaFiscal* semDps = nullptr);

    QString FPath;
    QString FMethod;
    // The API is asked by the DPS's id (the RPS number made one) and names the NFS-e by its key only: the note's
    // number is then the key's.
    bool FConsultaPelaDps = false;
    QString FChave;
    int FpTipoConsultaEvento = 0;
};

// The API's "DPS já existe" (its complement names the NFS-e made of it) and the code the client gives a reply that
// is not JSON.
inline const QString kErroDpsExistente = QStringLiteral("E0014");
inline const QString kErroRespostaNaoJson = QStringLiteral("E9999");

// A generated document as it is sent: its UTF-8 declaration (put in place of another or of none), no line breaks.
[[nodiscard]] QString utf8SemQuebras(const QString& xml);

// A reply as the JSON readers take it: JSON, PDF and an empty reply as they came, anything else (a page of the web server)
// one error `kErroRespostaNaoJson` whose description is the text, in the national API's reply shape.
[[nodiscard]] QString RespostaJsonOuErro(const QString& texto);
// A reply in the national API's shape holding one error `kErroRespostaNaoJson` with this description.
[[nodiscard]] QString RespostaDeErroNacional(const QString& descricao);

// A document field of a reply: Base64, then gzip, zlib or zip by its first bytes (bounded, so a
// small reply cannot inflate without limit). Empty when the field holds nothing readable.
[[nodiscard]] QString DecodificarDocumentoNacional(const QString& base64, int passes = 1);
// The number of the DPS an NFS-e's "infNFSe" holds.
[[nodiscard]] QString NumeroDpsDaNFSe(const platform::xml::XmlNode& infNFSe);
// One message of an ABRASF-shaped list of the vendors that carry the national layout: nothing when code and text
// are empty (and, with `exigeTexto`, when text and correction are); an alert when the code holds "L000", else
// an error.
void MensagemXmlNacional(TNFSeWebserviceResponse& r, const QString& codigo, const QString& texto, const QString& correcao,
                         bool exigeTexto = true);
// The messages of such a list (`lista`'s children `mensagem`, or the list itself when it has none) with their
// "Codigo", "Mensagem" and "Correcao".
void ListaMensagensXmlNacional(const platform::xml::XmlNode& lista, const QString& mensagem, TNFSeWebserviceResponse& r);
// The alerts of such a list ("ListaMensagemAlertaRetorno"): each child `mensagem` (or the list itself) with a text.
void AlertasXmlNacional(const platform::xml::XmlNode& lista, const QString& mensagem, TNFSeWebserviceResponse& r);
// A national event document as read: its Id's digits, sequence, processing time, kind and the NFS-e's key.
struct EventoLido {
    QString idEvento;
    int nSeqEvento = 0;
    QDateTime data;
    TtpEvento tpEvento = TtpEvento::teNenhum;
    QString idNota;
};
[[nodiscard]] EventoLido lerEvento(const QString& xml);
// The first element of that local name at or below `n` (a reply's document wherever its vendor put it).
[[nodiscard]] platform::xml::XmlNode ElementoAbaixo(const platform::xml::XmlNode& n, QByteArrayView nome, int niveis = 6);

// The messages of a vendor's JSON reply by member: `listTag`, "erros" and "erro" into the errors, "Alertas" and
// "alertas" into the alerts; each object of an array member, or an object member, given to `item`; a member that
// is a non-empty text given to `texto` when there is one.
void MensagensJsonPorMembro(const QJsonObject& o, TNFSeWebserviceResponse& r, const QString& listTag,
                            const std::function<void(const QJsonObject&, TNFSeEventoCollection&)>& item,
                            const std::function<void(const QString&, TNFSeEventoCollection&)>& texto = {});

// The national key's NFS-e number (positions 24 to 36), without leading zeros.
[[nodiscard]] QString NumeroNFSeDaChave(const QString& chave);

} // namespace kiv::fiscal::nfse
