/*
 * Sends batches of JSON notes to the eISS REST service under a bearer token that it fetches
 * itself. Emite makes sure a token is held, lets the base class run the emission and repeats it
 * once after a 401 reply. The preparing methods build the body and set path, verb and content
 * type, which CriarClienteWebService hands to the client, so they have to run before it. The token
 * is kept in the component's token response, where Emite tests it and the client reads it for its
 * headers.
 */
#include "fiscal/nfse/providers/eiss/TZUDaNFSeProvidereISS.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/eiss/TNFSeeISS.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include <nlohmann/json.hpp>

#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using abrasf::erro;

using J = nlohmann::ordered_json;

namespace {

// The HTTP status for a request without valid authorization; Emite takes it as the sign that the
// token must be replaced.
constexpr int kNaoAutorizado = 401;

} // namespace

// HTTP client for the token request and the emission. It keeps its own copy of the method because
// headers and saved replies differ between the two.
class TZUDaNFSeXWebserviceeISS : public TZUDaNFSeXWebserviceRest {
public:
    TZUDaNFSeXWebserviceeISS(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod,
                             const QString& AMimeType)
        : TZUDaNFSeXWebserviceRest(AOwner, AMetodo, AURL, AMethod, AMimeType), FpMetodo(AMetodo)
    {
    }

    QString GerarToken(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString Recepcionar(const QString&, const QString& AMSG) override { return Chamar(AMSG); }

protected:
    // Both operations post a finished message, so they share this call; address, verb and content
    // type were fixed when the client was created.
    QString Chamar(const QString& AMSG)
    {
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
    // The token the service gave, as a bearer, on every call but the token's own.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        if (FpMetodo == TMetodo::tmGerarToken)
            return;
        // Read from the component at the time of the call and not stored at construction, so the
        // repeat in Emite goes out with the new token.
        AHeaders.AddHeader(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + Componente().WebService().GerarToken.Token);
        AHeaders.AddHeader(QStringLiteral("Connection"), QStringLiteral("keep-alive"));
        AHeaders.AddHeader(QStringLiteral("Accept"), QStringLiteral("*/*"));
    }
    // The token's reply is the token itself: it is not kept in the saved files.
    void SalvarRetornoWebService(const QByteArray& ARetorno) override
    {
        TZUDaNFSeXWebserviceRest::SalvarRetornoWebService(FpMetodo == TMetodo::tmGerarToken ? mascarado(ARetorno) : ARetorno);
    }
    // Replies are saved as text too, so this path needs the same masking as the raw bytes above,
    // or the token would reach the files through here.
    void SalvarRetornoDadosMsg(const QString& ARetorno) override
    {
        TZUDaNFSeXWebserviceRest::SalvarRetornoDadosMsg(
            FpMetodo == TMetodo::tmGerarToken ? QString::fromUtf8(mascarado(ARetorno.toUtf8())) : ARetorno);
    }

private:
    TMetodo FpMetodo;
    // A reply that starts with a brace is an error object and stays readable. Anything else is
    // taken for the token and replaced by as many asterisks as it has bytes, four for "abcd".
    static QByteArray mascarado(const QByteArray& r) { return r.trimmed().startsWith('{') ? r : QByteArray(r.size(), '*'); }
};

void TZUDaNFSeProvidereISS::Configuracao()
{
    // The base settings go first, so that the lines below have the last word.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    json::SemCertificadoEmJson(g);
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    // PrepararGerarToken sends this key to obtain the token, so no emission can start without it.
    g.Autenticacao.RequerChaveAcesso = true;
    g.ServicosDisponibilizados.EnviarLoteAssincrono = g.ServicosDisponibilizados.GerarToken = true;
    // The service has no batch query to follow the batch with.
    g.ConsultaLote = g.ConsultaSitLote = false;
    // The bodies are JSON, so there is no XML namespace to write and no schema to check against.
    SetXmlNameSpace({});
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProvidereISS::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_eISS>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProvidereISS::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_eISS>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProvidereISS::CriarClienteWebService(TMetodo AMetodo)
{
    // Path, verb and content type are those left by the latest preparing method. A client created
    // before that method ran would go to the address of the previous operation.
    return std::make_unique<TZUDaNFSeXWebserviceeISS>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FpPath,
                                                       FpMethod, FpMimeType);
}

void TZUDaNFSeProvidereISS::Emite()
{
    TNFSeGerarTokenResponse& token = Componente().WebService().GerarToken;
    TNFSeEmiteResponse& r = Componente().WebService().Emite;
    // Tells whether a token is at hand and requests one if not. On failure it fills the emission's
    // reply itself, because the base emission will not run: old errors, alerts and status are
    // cleared, and the token's errors are passed on as X999.
    const auto comToken = [&] {
        if (!token.Token.isEmpty())
            return true;
        GerarToken();
        if (token.Erros.Count() == 0 && !token.Token.isEmpty())
            return true;
        // Nothing was sent: the emission says why.
        r.Sucesso = false;
        r.RespStatusCode = 0;
        r.Erros.Clear();
        r.Alertas.Clear();
        for (const TNFSeEventoCollectionItem& e : token.Erros)
            erro(r, "X999", QStringLiteral("Token não obtido: ") + e.Descricao);
        // Covers a request that ended with neither token nor error, so the emission still carries
        // a reason.
        if (token.Erros.Count() == 0)
            erro(r, "X999", QStringLiteral("Token não obtido: o serviço não devolveu o token."));
        return false;
    };
    if (!comToken())
        return;
    TZUDaNFSeProviderProprio::Emite();
    // A token the service no longer takes: a new one, and the batch once more (the town took nothing).
    if (r.RespStatusCode == kNaoAutorizado) {
        // Cleared first, since comToken returns at once while a token is held. If no new one
        // comes, its errors replace those of the 401 reply; if the repeat is refused as well, that
        // reply stands.
        token.Token.clear();
        if (comToken())
            TZUDaNFSeProviderProprio::Emite();
    }
}

// The token request by the JSON writer: a key with quotes or braces stays one value.
void TZUDaNFSeProvidereISS::PrepararGerarToken(TNFSeGerarTokenResponse& Response)
{
    const TGeralConfNFSe& g = Componente().Configuracoes().Geral();
    const J pedido = {{"AccessKey", g.Emitente.WSChaveAcesso.toStdString()},
                      {"Documento", g.Emitente.CNPJ.toStdString()},
                      {"CodigoCidade", std::to_string(g.CodigoMunicipio())}};
    // The message is complete here, which is why this class leaves GerarMsgDadosGerarToken empty.
    Response.ArquivoEnvio = QString::fromStdString(pedido.dump());
    FpPath = QStringLiteral("/Api/Integracao/Token");
    FpMimeType = QStringLiteral("application/json");
    FpMethod = QStringLiteral("POST");
}

void TZUDaNFSeProvidereISS::TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response)
{
    // The tests go from empty text to a page to plain text, which is the token itself without
    // outer blanks. A reply starting with a brace is an error here, even if it is valid JSON.
    const QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
    } else if (soap::EhPaginaHtml(r)) {
        // A server's page is no token.
        erro(Response, "X999", QStringLiteral("O WebService respondeu com uma página HTML."));
    } else if (!r.startsWith(QLatin1Char('{'))) {
        Response.Token = r;
    } else {
        // Text that does not parse gives an empty object, and so the general message.
        const QJsonObject o = QJsonDocument::fromJson(r.toUtf8()).object();
        const QString mensagem = o.value(QLatin1String("message")).toString();
        erro(Response, "X999", mensagem.isEmpty() ? QStringLiteral("Token não retornado.") : mensagem);
    }
    Response.Sucesso = Response.Erros.Count() == 0;
}

// The batch: {"Notas": [each note's object]} by the JSON writer, sent as the Base64 of its bytes.
void TZUDaNFSeProvidereISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse&)
{
    J notas = J::array();
    TNotasFiscais& lista = Componente().NotasFiscais();
    // XmlRps holds JSON here, in spite of its name. Parsing it nests each note as an object, where
    // adding the text as it is would give a quoted string. Text that is not JSON makes the parser
    // throw.
    for (int i = 0; i < lista.Count(); ++i)
        notas.push_back(J::parse(lista.Items(i).XmlRps.toStdString()));
    const J lote = {{"Notas", std::move(notas)}};
    // Base64 consists of ASCII characters, so fromLatin1 loses nothing.
    Response.ArquivoEnvio = QString::fromLatin1(QByteArray::fromStdString(lote.dump()).toBase64());
    FpPath = QStringLiteral("/Api/Importacao/NotaFiscal/Prestador");
    FpMimeType = QStringLiteral("application/json");
    FpMethod = QStringLiteral("POST");
}

// Only a JSON reply without the service's message is a batch taken; a page or any other text is not.
void TZUDaNFSeProvidereISS::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    const QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = false;
        return;
    }
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    // Up to 200 characters of the reply are quoted, with line breaks and runs of blanks reduced to
    // single spaces, to keep the message short.
    if (falha.error != QJsonParseError::NoError || !d.isObject()) {
        erro(Response, "X999",
             QStringLiteral("Erro de Conexão: o WebService não respondeu em JSON: ") + r.left(200).simplified());
    } else if (const QString m = d.object().value(QLatin1String("message")).toString(); !m.isEmpty()) {
        erro(Response, "X999", m);
    }
    // Success means that no error was recorded. An object whose message is missing or empty
    // therefore passes.
    Response.Sucesso = Response.Erros.Count() == 0;
}

} // namespace kiv::fiscal::nfse
