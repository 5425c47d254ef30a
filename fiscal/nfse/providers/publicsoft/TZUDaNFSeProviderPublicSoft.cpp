/*
 * Talks to a REST service in which each operation has its own path and needs a token in the
 * header. The public operations go through ComToken, which obtains a token when none is held, runs
 * the inherited operation and repeats it once after a 401. Within an operation the preparation
 * step stores the path in FpPath, and the client is then created with that path. The client adds
 * the headers and turns plain texts and HTML pages into messages, so that the reply handlers get
 * XML. The token lives in the component's GerarToken response, shared by all operations.
 */
#include "fiscal/nfse/providers/publicsoft/TZUDaNFSeProviderPublicSoft.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/LimpezaRetorno.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include <functional>

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

// The HTTP status for a refused authentication; ComToken takes it as the sign that the token is no
// longer accepted.
constexpr int kNaoAutorizado = 401;

using P = PassoLimpeza;
// Used both for the reply that is handed on and for the copy in which semToken looks for the
// token, so that the two searches see the text cleaned in the same way.
constexpr P kPassos[] = {P::Entidades, P::Declaracao, P::EspacosEntreTags, P::QuebrasLinha, P::Prefixos};

// Searches depth first in document order and ignores case. A "mensagem" nested in the first child
// is therefore found before a "Mensagem" that is the second child. The starting node itself is not
// tested.
XmlNode primeiroMensagem(const XmlNode& n)
{
    for (const XmlNode& f : n.childElements()) {
        if (f.localName().compare(QLatin1String("Mensagem"), Qt::CaseInsensitive) == 0)
            return f;
        if (const XmlNode m = primeiroMensagem(f))
            return m;
    }
    return {};
}

} // namespace

// Gives the token of a reply, or nothing when the reply is a message, an error text or no XML.
// Both the reply handler and the masking of saved replies depend on this one decision.
std::optional<QString> TokenPublicSoft(const QString& resposta)
{
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(resposta);
    } catch (const std::exception&) {
        // A reply that cannot be parsed has no token; the exception does not reach the caller.
        return std::nullopt;
    }
    const XmlNode raiz = doc.root();
    // a plain text or a page wrapped as one of the town's messages
    if (!raiz || raiz.localName() == u"a")
        return std::nullopt;
    const XmlNode m = primeiroMensagem(raiz);
    // A Mensagem directly inside MensagemRetorno is the text of a town message, not a token. The
    // first Mensagem found settles the matter.
    if (!m || m.parent().localName() == u"MensagemRetorno")
        return std::nullopt;
    const QString token = m.text().trimmed();
    // An error can also arrive in the token's own place: "Erro ao autenticar" contains "erro" in
    // another case and gives nothing.
    if (token.isEmpty() || token.contains(QLatin1String("erro"), Qt::CaseInsensitive))
        return std::nullopt;
    return token;
}

// The operations differ little here, since the path is already part of the address: they hand the
// message to Chamar, and the flag they pass selects which credential goes in the header.
class TZUDaNFSeXWebservicePublicSoft203 : public TZUDaNFSeXWebserviceRest {
public:
    TZUDaNFSeXWebservicePublicSoft203(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceRest(AOwner, AMetodo, AURL, AMethod, QStringLiteral("application/xml")), FpMetodo(AMetodo)
    {
    }

    QString Recepcionar(const QString&, const QString& AMSG) override
    {
        // Of the operations in this class, this is the one that puts an XML declaration before the
        // message.
        return Chamar(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + AMSG, false);
    }
    QString RecepcionarSincrono(const QString&, const QString& AMSG) override { return Chamar(AMSG, false); }
    QString GerarNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG, false); }
    QString ConsultarLote(const QString&, const QString& AMSG) override { return Chamar(AMSG, false); }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Chamar(AMSG, false); }
    QString ConsultarNFSeServicoPrestado(const QString&, const QString& AMSG) override { return Chamar(AMSG, false); }
    QString ConsultarNFSeServicoTomado(const QString&, const QString& AMSG) override { return Chamar(AMSG, false); }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar(AMSG, false); }
    QString SubstituirNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG, false); }
    // The one call with the flag set, because a token cannot be asked for with the token itself.
    QString GerarToken(const QString&, const QString& AMSG) override { return Chamar(AMSG, true); }

protected:
    QString Chamar(const QString& AMSG, bool tokenDaPrefeitura)
    {
        // Set before the request runs, since AdicionarCabecalhos reads it to choose the
        // credential. Setting it on every call keeps a token request from affecting the next one.
        FSetHeaderTokenPrefeitura = tokenDaPrefeitura;
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
    // The town's code, the token (the issuer's access key when asking for one) and, in production only,
    // "producao"; nothing else.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        TZUDaNFSeX& c = Componente();
        const TEmitenteConfNFSe& e = c.Configuracoes().Geral().Emitente;
        // The town's code is taken from the issuer's WSSenha field, so that field has to hold the
        // code and not a password.
        AHeaders.AddHeader(QStringLiteral("codigoCidade"), e.WSSenha);
        AHeaders.AddHeader(QStringLiteral("token"), FSetHeaderTokenPrefeitura ? e.WSChaveAcesso : c.WebService().GerarToken.Token);
        if (c.Configuracoes().WebServices().AmbienteCodigo() == 1)
            AHeaders.AddHeader(QStringLiteral("producao"), QStringLiteral("true"));
    }
    // A plain text (one that is not markup, whatever signs it holds) is one message of the town; markup is
    // cleaned as a parsed document.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        const QString texto = aXML.trimmed();
        if (!texto.contains(QLatin1Char('<')) || !texto.contains(QLatin1Char('>')) || !texto.startsWith(QLatin1Char('<')))
            return soap::ListaMensagem(QStringLiteral("a"), {}, texto);
        // Tested before the XML handling, because an HTML page starts with markup too but need not
        // be well-formed XML. Its title becomes the message.
        if (soap::EhPaginaHtml(texto))
            return soap::ListaMensagem(QStringLiteral("a"), {}, soap::TextoHtml(texto, QStringLiteral("title")));
        return LimparRetorno(TZUDaNFSeXWebserviceRest::TratarXmlRetornado(aXML), kPassos);
    }
    // The token the service gave is not kept in the saved reply.
    void SalvarRetornoWebService(const QByteArray& ARetorno) override
    {
        TZUDaNFSeXWebserviceRest::SalvarRetornoWebService(semToken(QString::fromUtf8(ARetorno)).toUtf8());
    }
    void SalvarRetornoDadosMsg(const QString& ARetorno) override
    {
        TZUDaNFSeXWebserviceRest::SalvarRetornoDadosMsg(semToken(ARetorno));
    }

private:
    // Replaces the token in a reply that is about to be saved. Replies of other operations, and
    // those in which no token is recognised, come back unchanged.
    QString semToken(QString texto) const
    {
        if (FpMetodo != TMetodo::tmGerarToken)
            return texto;
        QString limpo;
        try {
            // The token is looked for in a cleaned copy, but the replacement is made in the
            // original text, so the saved reply keeps its form.
            limpo = LimparRetorno(texto, kPassos);
        } catch (const std::exception&) {
            return texto;
        }
        // Every occurrence is replaced by asterisks of the same length: "abc123" becomes "******".
        if (const std::optional<QString> t = TokenPublicSoft(limpo))
            texto.replace(*t, QString(t->size(), QLatin1Char('*')));
        return texto;
    }

    // Kept so that semToken can tell a token reply from the others.
    TMetodo FpMetodo;
    bool FSetHeaderTokenPrefeitura = false;
};

class TNFSeW_PublicSoft203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the inherited configuration so that this value is the one that stays.
        NrOcorrID = 1;
    }
};

class TNFSeR_PublicSoft203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderPublicSoft203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // Login and access key are both required because the headers use them: WSSenha for the town's
    // code and WSChaveAcesso to ask for the token.
    g.Autenticacao.RequerLogin = true;
    g.Autenticacao.RequerChaveAcesso = true;
    g.ServicosDisponibilizados.GerarToken = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderPublicSoft203, TNFSeW_PublicSoft203, TNFSeR_PublicSoft203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderPublicSoft203::CriarClienteWebService(TMetodo AMetodo)
{
    // FpPath is read at the moment the client is created, so the preparation of the operation must
    // have run before this.
    return std::make_unique<TZUDaNFSeXWebservicePublicSoft203>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FpPath,
                                                                QStringLiteral("POST"));
}

void TZUDaNFSeProviderPublicSoft203::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    // A token request has an empty body, so there is no document to validate.
    if (aMetodo == TMetodo::tmGerarToken)
        return;
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
}

void TZUDaNFSeProviderPublicSoft203::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TZUDaNFSeProviderABRASFv2::PrepararEmitir(Response);
    // Chosen after the inherited preparation, from the mode the response then holds. Modes other
    // than synchronous and unit, the test mode included, go to the ordinary batch path.
    FpPath = Response.ModoEnvio == TmodoEnvio::meLoteSincrono ? QStringLiteral("/api/enviar-lote-rps-sincrono-envio")
             : Response.ModoEnvio == TmodoEnvio::meUnitario   ? QStringLiteral("/api/gerar-nfse-envio")
                                                              : QStringLiteral("/api/enviar-lote-rps-envio");
}

// The batch without the batch's identifier and namespace; the single RPS in an envelope without namespace.
void TZUDaNFSeProviderPublicSoft203::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The changes are made on a copy, so the caller's parameters keep their namespace and
    // identifier.
    TNFSeParamsResponse p = Params;
    p.NameSpace2.clear();
    p.IdAttr.clear();
    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono && modo != TmodoEnvio::meTeste)
        p.NameSpace.clear();
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosEmitir(Response, p);
}

void TZUDaNFSeProviderPublicSoft203::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    TZUDaNFSeProviderABRASFv2::PrepararConsultaLoteRps(Response);
    // FpPath keeps its value between calls. A preparation that did not set it would send its
    // message to the path of the operation before.
    FpPath = QStringLiteral("/api/consultar-lote-rps-envio");
}

void TZUDaNFSeProviderPublicSoft203::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeporRps(Response);
    FpPath = QStringLiteral("/api/consultar-nfse-rps-envio");
}

void TZUDaNFSeProviderPublicSoft203::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    TZUDaNFSeProviderABRASFv2::PrepararCancelaNFSe(Response);
    FpPath = QStringLiteral("/api/cancelar-nfse-envio");
}

void TZUDaNFSeProviderPublicSoft203::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    TZUDaNFSeProviderABRASFv2::PrepararSubstituiNFSe(Response);
    FpPath = QStringLiteral("/api/substituir-nfse-envio");
}

void TZUDaNFSeProviderPublicSoft203::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response)
{
    TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeServicoPrestado(Response);
    // Services provided and services taken have separate paths, so each of the two queries sets
    // its own.
    FpPath = QStringLiteral("/api/consultar-nfse-servico-prestado-envio");
}

void TZUDaNFSeProviderPublicSoft203::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response)
{
    TZUDaNFSeProviderABRASFv2::PrepararConsultaNFSeServicoTomado(Response);
    FpPath = QStringLiteral("/api/consultar-nfse-servico-tomado-envio");
}

// The token request has no body.
void TZUDaNFSeProviderPublicSoft203::PrepararGerarToken(TNFSeGerarTokenResponse& Response)
{
    // Clears what an earlier request left, the old token and its errors among it, before the new
    // reply is read.
    Response.Clear();
    Response.ArquivoEnvio.clear();
    // This overwrites the path of any operation prepared earlier, which is why ComToken gets the
    // token before it starts the operation and not in between.
    FpPath = QStringLiteral("/api/gerar-token");
}

// The token only when the reply is no message of the town: an error text is never taken for one, and a
// reply without any is a failure.
void TZUDaNFSeProviderPublicSoft203::TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response)
{
    if (const std::optional<QString> t = TokenPublicSoft(Response.ArquivoRetorno)) {
        Response.Token = *t;
        Response.Sucesso = true;
        return;
    }
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensRetorno(raiz, Response);
        // The town's own messages take precedence. X204 is added when there were none, with the
        // text of the first Mensagem or, if that is missing or blank, a fixed sentence.
        if (Response.Erros.Count() == 0) {
            const XmlNode m = primeiroMensagem(raiz);
            erro(Response, "X204",
                 m && !m.text().trimmed().isEmpty() ? m.text().trimmed()
                                                    : QStringLiteral("O serviço não devolveu o token."));
        }
    });
    // Set last, so that no step of the reply handling can leave a reply without a token marked as
    // successful.
    Response.Sucesso = false;
}

template <class R>
void TZUDaNFSeProviderPublicSoft203::ComToken(R& Response, const std::function<void()>& servico)
{
    // A reference to the shared response: clearing or renewing the token here changes what the
    // header of the next request carries.
    TNFSeGerarTokenResponse& token = Componente().WebService().GerarToken;
    const auto obter = [&] {
        // A token already held is used without asking the service, so a run of operations shares
        // one token.
        if (!token.Token.isEmpty())
            return true;
        GerarToken();
        if (token.Erros.Count() == 0 && !token.Token.isEmpty())
            return true;
        // nothing was sent: the service's response says why
        Response.Sucesso = false;
        // After a 401 the response still carries that status and its messages. They are removed so
        // that the caller sees the missing token as the reason.
        Response.RespStatusCode = 0;
        Response.Erros.Clear();
        Response.Alertas.Clear();
        for (const TNFSeEventoCollectionItem& e : token.Erros)
            erro(Response, "X999", QStringLiteral("Token não obtido: ") + e.Descricao);
        // Covers a request that reported no error and still brought no token; otherwise the
        // operation would fail without a reason.
        if (token.Erros.Count() == 0)
            erro(Response, "X999", QStringLiteral("Token não obtido: o serviço não devolveu o token."));
        return false;
    };
    if (!obter())
        return;
    servico();
    // The token is emptied first, or obter would return at once with the refused one. The second
    // run is not checked again, so an operation is sent at most twice and a lasting 401 ends up in
    // the response.
    if (Response.RespStatusCode == kNaoAutorizado) {
        token.Token.clear();
        if (obter())
            servico();
    }
}

void TZUDaNFSeProviderPublicSoft203::Emite()
{
    // The base is named in the call on purpose: a plain Emite() would come back to this override
    // and never end.
    ComToken(Componente().WebService().Emite, [this] { TZUDaNFSeProviderABRASFv2::Emite(); });
}
void TZUDaNFSeProviderPublicSoft203::ConsultaLoteRps()
{
    ComToken(Componente().WebService().ConsultaLoteRps, [this] { TZUDaNFSeProviderABRASFv2::ConsultaLoteRps(); });
}
void TZUDaNFSeProviderPublicSoft203::ConsultaNFSeporRps()
{
    ComToken(Componente().WebService().ConsultaNFSeporRps, [this] { TZUDaNFSeProviderABRASFv2::ConsultaNFSeporRps(); });
}
void TZUDaNFSeProviderPublicSoft203::ConsultaNFSe()
{
    ComToken(Componente().WebService().ConsultaNFSe, [this] { TZUDaNFSeProviderABRASFv2::ConsultaNFSe(); });
}
void TZUDaNFSeProviderPublicSoft203::CancelaNFSe()
{
    // The response passed here is the one the inherited call fills, as ComToken reads the status
    // from it to decide on the second attempt.
    ComToken(Componente().WebService().CancelaNFSe, [this] { TZUDaNFSeProviderABRASFv2::CancelaNFSe(); });
}
void TZUDaNFSeProviderPublicSoft203::SubstituiNFSe()
{
    ComToken(Componente().WebService().SubstituiNFSe, [this] { TZUDaNFSeProviderABRASFv2::SubstituiNFSe(); });
}

} // namespace kiv::fiscal::nfse
