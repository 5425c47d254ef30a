/*
 * Carries one NFS-e operation at a time to a JSON REST service and turns its answer into the
 * Response fields. A preparing step checks the input, fills ArquivoEnvio and leaves the HTTP
 * method and query string in FpMethod and FpPath; the client is then built from those two, so they
 * must be set before CriarClienteWebService runs. Answers go through LerResposta, which parses the
 * reply, collects the service's error and hands "DadosNfse" to a lambda specific to the operation.
 * Success is decided by Erros being empty, so a lambda reports failure by adding an entry there.
 */
#include "fiscal/nfse/providers/bauhaus/TZUDaNFSeProviderBauhaus.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/bauhaus/TNFSeBauhaus.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kiv::fiscal::nfse {

using abrasf::erro;
using json::J;
using json::textoDe;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// A missing key or a value that is not an object gives an empty object, so lookups can be chained
// without testing each level.
QJsonObject objeto(const QJsonObject& o, const char* chave) { return o.value(QLatin1String(chave)).toObject(); }
// Tries the whole text as an ISO date and time, then its first ten characters as a date at
// midnight. "2024-03-05 xyz" thus still gives 2024-03-05 00:00. Text that fails both ways, empty
// text included, gives an invalid QDateTime.
QDateTime dataIso(const QString& s)
{
    QDateTime d = QDateTime::fromString(s, Qt::ISODate);
    if (!d.isValid())
        d = QDateTime(QDate::fromString(s.left(10), Qt::ISODate), QTime(0, 0));
    return d;
}
// Depth-first search that tests the node itself before its children and returns the first match in
// document order. It compares local names, so a namespace prefix does not matter. A null node
// comes straight back, which lets the caller pass the root of an empty document.
XmlNode procurar(const XmlNode& n, const QString& nome)
{
    if (!n || n.localName() == nome)
        return n;
    for (const XmlNode& f : n.childElements())
        if (XmlNode a = procurar(f, nome))
            return a;
    return {};
}

} // namespace

// The operations differ in address, HTTP method and message, all settled before the call, so they
// share Chamar and leave their first argument unused.
class TZUDaNFSeXWebserviceBauhaus : public TZUDaNFSeXWebserviceRest {
public:
    using TZUDaNFSeXWebserviceRest::TZUDaNFSeXWebserviceRest;

    QString GerarNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString ConsultarNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString SubstituirNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }

protected:
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        // The key goes exactly as configured for the issuer, with no scheme word in front.
        AHeaders.AddHeader(QStringLiteral("Authorization"), Componente().Configuracoes().Geral().Emitente.WSChaveAutoriz);
    }
    // A reply with one quote too many between two closing braces, which the service is known to send, is
    // repaired only when it does not parse as it came.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        QString t = TZUDaNFSeXWebserviceRest::TratarXmlRetornado(aXML).trimmed();
        QJsonParseError falha{};
        // The comma operator runs the parse first, so falha is filled before it is tested. Text
        // starting with '<' is markup rather than JSON and skips the repair.
        if (!t.startsWith(QLatin1Char('<')) && (QJsonDocument::fromJson(t.toUtf8(), &falha), falha.error != QJsonParseError::NoError)) {
            QString r = t;
            // For example {"a":{"b":"c"}"} becomes {"a":{"b":"c"}}. The repaired text is used only
            // if it parses; otherwise the reply goes on as it came, so a later error quotes what
            // the service really sent.
            r.replace(QLatin1String("\"}\"}"), QLatin1String("\"}}"));
            QJsonParseError outra{};
            QJsonDocument::fromJson(r.toUtf8(), &outra);
            if (outra.error == QJsonParseError::NoError)
                return r;
        }
        return t;
    }

private:
    QString Chamar(const QString& AMSG)
    {
        // Kept whole for both methods, before a GET drops it from the body.
        FPMsgOrig = AMSG;
        // A GET carries its request in the address alone.
        return Executar({}, FPMethod == u"GET" ? QString() : AMSG, {}, {});
    }
};

void TZUDaNFSeProviderBauhaus::Configuracao()
{
    // The base settings come first so that the ones below override them.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    json::SemCertificadoEmJson(g);
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.Autenticacao.RequerChaveAutorizacao = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = s.SubstituirNfse = true;
    SetXmlNameSpace({});
    // The message is JSON, which an XML schema cannot validate.
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderBauhaus::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Bauhaus>(ANFSe, *this);
}
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderBauhaus::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Bauhaus>(ANFSe, *this);
}
// FpPath and FpMethod are copied into the client as they stand at this moment. After a query by
// RPS 15 is prepared, the address is the service's URL followed by "?NumeroRps=15".
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderBauhaus::CriarClienteWebService(TMetodo AMetodo)
{
    return std::make_unique<TZUDaNFSeXWebserviceBauhaus>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FpPath,
                                                         FpMethod, QStringLiteral("application/json"));
}

// A note whose numbers the layout cannot carry is refused with the field named before anything is sent.
void TZUDaNFSeProviderBauhaus::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // Only EZUDaException becomes an entry in Erros; other exceptions pass on to the caller.
    try {
        TZUDaNFSeProviderProprio::PrepararEmitir(Response);
    } catch (const EZUDaException& e) {
        erro(Response, "X999", e.message());
    }
}

// The generated JSON is the whole body, with no envelope. FpPath is cleared because the provider
// keeps it between operations, and an earlier query's string would otherwise end up in the POST
// address.
void TZUDaNFSeProviderBauhaus::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = Params.Xml;
    FpMethod = QStringLiteral("POST");
    FpPath.clear();
}

// Adds a single entry when "Message" is an object, even an empty one. When it is absent or of
// another type, such as plain text, the reply counts as having no error.
void TZUDaNFSeProviderBauhaus::ProcessarMensagemErrosJson(const QJsonObject& o, TNFSeWebserviceResponse& Response)
{
    const QJsonValue v = o.value(QLatin1String("Message"));
    if (!v.isObject())
        return;
    const QJsonObject m = v.toObject();
    QString detalhes;
    const QJsonArray lista = m.value(QLatin1String("DetailError")).toArray();
    // Runs from the last detail to the first: ["A","B"] gives "B\rA\r". Going through QVariant
    // also turns numbers into text.
    for (qsizetype i = lista.size() - 1; i >= 0; --i)
        detalhes += lista.at(i).toVariant().toString() + QLatin1Char('\r');
    const auto t = [&](const char* k) { return m.value(QLatin1String(k)).toVariant().toString(); };
    // The parts are joined with '\r' even when some are empty, so "A\r\r" is cut back to "A". Only
    // the end is trimmed; a break left by an empty first part stays.
    const auto semFim = [](QString s) {
        while (!s.isEmpty() && s.back().isSpace())
            s.chop(1);
        return s;
    };
    TNFSeEventoCollectionItem& e = Response.Erros.New();
    // Skips five characters and keeps the next three: "ABCDE123" gives "123". A code of five
    // characters or fewer gives an empty Codigo.
    e.Codigo = t("Code").mid(5, 3).trimmed();
    e.Descricao = semFim(t("Message") + QLatin1Char('\r') + t("MessageDev"));
    e.Correcao = semFim(t("Detail") + QLatin1Char('\r') + t("DetailDev") + QLatin1Char('\r') + detalhes);
}

// Calls ler with the "DadosNfse" object and a flag telling whether the key was there, since a
// missing key and an empty object otherwise look the same. Entries already in Erros also keep ler
// from running.
template <class F>
void TZUDaNFSeProviderBauhaus::LerResposta(TNFSeWebserviceResponse& Response, F&& ler)
{
    const QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = false;
        return;
    }
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    if (falha.error != QJsonParseError::NoError || !d.isObject()) {
        // Quotes at most 200 characters with line breaks folded into spaces, enough to recognise
        // an HTML error page.
        erro(Response, "X999", QStringLiteral("Erro de Conexão: o WebService não respondeu em JSON: ") + r.left(200).simplified());
        Response.Sucesso = false;
        return;
    }
    const QJsonObject o = d.object();
    ProcessarMensagemErrosJson(o, Response);
    if (Response.Erros.Count() == 0) {
        // A failure while reading the note becomes an X999 entry instead of leaving this method,
        // so Sucesso is still set below.
        try {
            ler(o.value(QLatin1String("DadosNfse")).toObject(), o.contains(QLatin1String("DadosNfse")));
        } catch (const std::exception& e) {
            const auto* z = dynamic_cast<const EZUDaException*>(&e);
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + (z ? z->message() : QString::fromUtf8(e.what())));
        }
    }
    // Computed after ler, so that the errors it adds count.
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderBauhaus::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    LerResposta(Response, [&](const QJsonObject& d, bool) {
        Response.NumeroNota = textoDe(d, "Numero");
        const QString mensagem = textoDe(d, "Mensagem");
        // A test-environment answer is handled as an error even if it brings a number. The number
        // is cleared and the return comes before the note is touched, so the note in the list
        // never takes a test number.
        if (mensagem.contains(QLatin1String("AMBIENTE DE TESTE"))) {
            Response.NumeroNota.clear();
            Response.DescSituacao = QStringLiteral("ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.");
            TNFSeEventoCollectionItem& e = Response.Erros.New();
            e.Codigo = QStringLiteral("X999");
            e.Descricao = mensagem;
            e.Correcao = QStringLiteral("ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR");
            return;
        }
        // A reply that names no note has not said the note was made.
        if (Response.NumeroNota.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        // Issuing is set to one note at a time, so the number belongs to the first note of the
        // list.
        if (Componente().NotasFiscais().Count() > 0)
            Componente().NotasFiscais().Items(0).NFSe().Numero = Response.NumeroNota;
    });
}

// The value is trimmed and then percent-encoded: " 12/3 " for NumeroRps gives "?NumeroRps=12%2F3".
// ArquivoEnvio records that query string as the request, there being no body to record.
void TZUDaNFSeProviderBauhaus::Consulta(TNFSeWebserviceResponse& Response, const char* chave, const QString& valor)
{
    // The number goes as one value of the query string, whatever it holds.
    FpPath = QStringLiteral("?") + QLatin1String(chave) + QLatin1Char('=')
             + QString::fromLatin1(QUrl::toPercentEncoding(valor.trimmed()));
    FpMethod = QStringLiteral("GET");
    Response.ArquivoEnvio = FpPath;
}

void TZUDaNFSeProviderBauhaus::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    Consulta(Response, "NumeroRps", Response.NumeroRps);
}

void TZUDaNFSeProviderBauhaus::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.InfConsultaNFSe.NumeroIniNFSe.isEmpty()) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Consulta(Response, "NumeroNfse", Response.InfConsultaNFSe.NumeroIniNFSe);
}

// The summary fields are filled before the number is tested, so they may be set even when X203 is
// reported. The JSON note is loaded and saved first; the compressed XML, when present, is a second
// file on top of it.
void TZUDaNFSeProviderBauhaus::LerNota(const QJsonObject& d, TNFSeWebserviceResponse& Response)
{
    const QJsonObject rps = objeto(d, "Rps");
    Response.NumeroNota = textoDe(d, "NumeroNfse");
    Response.SerieNota = textoDe(rps, "Serie");
    Response.Data = dataIso(textoDe(d, "DataEmissao"));
    // The link may arrive with its ampersands escaped as in XML, which would spoil its query
    // parameters.
    Response.Link = textoDe(d, "LinkNfse").replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    Response.Protocolo = textoDe(d, "CodigoValidacao");
    Response.Situacao = textoDe(d, "SituacaoNfse");
    Response.NumeroLote = textoDe(rps, "Numero");
    // Only "2" means cancelled and brings a cancellation date; other values, including an empty
    // one, are described as "Normal".
    if (Response.Situacao == u"2") {
        Response.DescSituacao = QStringLiteral("Cancelada");
        Response.DataCanc = dataIso(textoDe(objeto(d, "Cancelamento"), "Data"));
    } else {
        Response.DescSituacao = QStringLiteral("Normal");
    }
    // No note for this RPS: the town holds nothing for it.
    if (Response.NumeroNota.isEmpty()) {
        erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    const QString numeroRps = textoDe(rps, "Numero");
    // When the reply names an RPS, the search is by RPS alone; it does not fall back to the note's
    // number if that finds nothing.
    TNotaFiscal* nota = !numeroRps.isEmpty() ? notas.FindByRps(numeroRps) : notas.FindByNFSe(Response.NumeroNota);
    // Puts the note back under its "DadosNfse" key, since ler received only the inner object.
    const QString reply = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("DadosNfse"), d}}).toJson(QJsonDocument::Compact));
    if (TNotaFiscal* n = CarregarXmlNFSe(nota, reply))
        SalvarXmlNfse(*n);

    const QString compactado = textoDe(d, "XmlCompactado");
    // The XML is optional: without it the query still succeeds with the JSON note.
    if (compactado.isEmpty())
        return;
    const QString xml = DecodificarDocumentoNacional(compactado);
    XmlNode compl_;
    XmlDocument doc;
    // Blank text is not given to the parser; doc then stays empty.
    if (!xml.trimmed().isEmpty())
        doc = XmlDocument::parse(xml);
    compl_ = procurar(doc.root(), QStringLiteral("ComplNfse"));
    if (!compl_) {
        erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    TConfigGeral& g = FConfigGeral;
    // GravarXmlNfse runs with the configured format switched to XML for this one file. The setting
    // belongs to the provider's shared configuration, so it goes back to JSON on both ways out;
    // left as XML, it would affect later notes. The rethrown exception ends up as X999 in
    // LerResposta.
    g.FormatoArqNota = TFormatoArq::tfaXml;
    try {
        // The name joins number and series: "12" and "A" give "12A".
        GravarXmlNfse(Response.NumeroNota + Response.SerieNota, QString::fromUtf8(XmlDocument::elementToXml(compl_)));
    } catch (...) {
        g.FormatoArqNota = TFormatoArq::tfaJson;
        throw;
    }
    g.FormatoArqNota = TFormatoArq::tfaJson;
}

void TZUDaNFSeProviderBauhaus::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // A reply without "DadosNfse" is reported here, before LerNota would fill the summary from an
    // empty object.
    LerResposta(Response, [&](const QJsonObject& d, bool tem) {
        if (!tem) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        LerNota(d, Response);
    });
}

void TZUDaNFSeProviderBauhaus::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    // A PDF asked for is the reply itself.
    if (Response.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF) {
        if (Response.ArquivoRetorno.trimmed().isEmpty())
            erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = Response.Erros.Count() == 0;
        return;
    }
    LerResposta(Response, [&](const QJsonObject& d, bool tem) {
        if (!tem) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        LerNota(d, Response);
    });
}

namespace {

// Builds the body shared by cancellation and substitution. Replacing note 12 by 13 gives "Numero"
// 12 and "Substituta" 13 inside "DadosNota"; a plain cancellation leaves "Substituta" out
// altogether.
J pedidoCancelamento(const TInfCancelamento& c, const TEmitenteConfNFSe& e, bool substituicao)
{
    J d = J::object();
    d["Numero"] = platform::longOrZero(c.NumeroNFSe);
    if (substituicao)
        d["Substituta"] = platform::longOrZero(c.NumeroNFSeSubst);
    d["Cancelamento"] = {{"Motivo", json::texto(c.MotCancelamento)}};
    d["Prestador"] = {{"InscricaoMunicipal", platform::longOrZero(rps::Digitos(e.InscMun))}};
    return J{{"DadosNota", d}};
}

} // namespace

void TZUDaNFSeProviderBauhaus::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The else-if chain reports just the first missing field. Nothing is built while Erros holds
    // an entry.
    if (c.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.MotCancelamento.isEmpty())
        erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = QString::fromStdString(pedidoCancelamento(c, Componente().Configuracoes().Geral().Emitente, false).dump());
    FpMethod = QStringLiteral("POST");
    // Drops the query string an earlier consultation may have left.
    FpPath.clear();
}

// Same steps as the cancellation, with the substitute's number checked between the note's number
// and the reason.
void TZUDaNFSeProviderBauhaus::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.NumeroNFSeSubst.isEmpty())
        erro(Response, "X135", QStringLiteral("Número da NFSe Substituta não informado."));
    else if (c.MotCancelamento.isEmpty())
        erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = QString::fromStdString(pedidoCancelamento(c, Componente().Configuracoes().Geral().Emitente, true).dump());
    FpMethod = QStringLiteral("POST");
    FpPath.clear();
}

void TZUDaNFSeProviderBauhaus::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // The flag is ignored because a missing "DadosNfse" arrives as an empty object, whose empty
    // "Numero" already leads to X209. The number comes under "Numero" here, whereas a queried note
    // has it under "NumeroNfse".
    LerResposta(Response, [&](const QJsonObject& d, bool) {
        Response.NumeroNota = textoDe(d, "Numero");
        Response.DataCanc = dataIso(textoDe(d, "DataCancelamento"));
        // Nothing says the note was cancelled.
        if (Response.NumeroNota.isEmpty())
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
    });
}

void TZUDaNFSeProviderBauhaus::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    // Read like a cancellation's reply, DataCanc included; an absent number gives X205 instead.
    LerResposta(Response, [&](const QJsonObject& d, bool) {
        Response.NumeroNota = textoDe(d, "Numero");
        Response.DataCanc = dataIso(textoDe(d, "DataCancelamento"));
        if (Response.NumeroNota.isEmpty())
            erro(Response, "X205", QStringLiteral("Retorno da Substituição não encontrado."));
    });
}

} // namespace kiv::fiscal::nfse
