/*
 * Drives a REST service that exchanges JSON. A Preparar method checks the request and sets
 * ArquivoEnvio, FpPath and FpMethod, CriarClienteWebService builds a client from that path and
 * method, and a TratarRetorno method reads the answer. FpPath and FpMethod stay in the provider
 * between those steps, so the preparation has to come before the client is created. Apart from a
 * PDF, replies pass through LerResposta, which gives the "DadosNfse" object or records an error
 * and gives an empty one. Both queries then share LerConsulta, which fills the response and files
 * the note.
 */
#include "fiscal/nfse/providers/xtrtecnologia/TZUDaNFSeProviderXTRTecnologia.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/xtrtecnologia/TNFSeXTRTecnologia.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/text/Numbers.h"

#include <QJsonDocument>
#include <QUrl>

namespace kiv::fiscal::nfse {

namespace {

using TR = TTipoTributacaoRPS;
// Configuracao puts this one table in two slots of TipoTributacaoRPS, so a change here reaches
// both. ttTribforaMun, for example, pairs with "2".
constexpr detail::Linha<TR> kModalidade[] = {
    {TR::ttTribnoMun, "1"}, {TR::ttTribforaMun, "2"}, {TR::ttTribnoMunIsento, "3"}, {TR::ttTribforaMunIsento, "4"}};

// Searched for inside the "Mensagem" of an issue reply; TratarRetornoEmitir takes a match as a
// note that was not really issued.
constexpr const char* kAmbienteTeste = "AMBIENTE DE TESTE";

// The operations differ in the URL and HTTP method the provider passed to the constructor, not in
// the call itself, so the four overrides ignore their first argument and hand the message to
// Chamar.
class TZUDaNFSeXWebserviceXTRTecnologia : public TZUDaNFSeXWebserviceRest {
public:
    using TZUDaNFSeXWebserviceRest::TZUDaNFSeXWebserviceRest;

    QString GerarNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString ConsultarNFSe(const QString&, const QString& AMSG) override { return Chamar(AMSG); }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar(AMSG); }

protected:
    QString Chamar(const QString& AMSG)
    {
        // Keeps the message as it was given, before Executar works on it.
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
    // The issuer's key as the service takes it, with no scheme word.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        AHeaders.AddHeader(QStringLiteral("Authorization"), Componente().Configuracoes().Geral().Emitente.WSChaveAutoriz);
    }
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override
    {
        const QByteArray corpo = TZUDaNFSeXWebserviceRest::MontarEnvelope(Message, SoapAction, Namespaces, SoapHeader);
        // The queries go by GET with their parameter in the URL, so whatever the base class built
        // is dropped and the body stays empty unless the method is POST.
        return FPMethod == u"POST" ? corpo : QByteArray();
    }
    QString TratarXmlRetornado(const QString& aXML) override { return SemDeclaracaoXml(TZUDaNFSeXWebserviceRest::TratarXmlRetornado(aXML)); }
};

// Reads a date in three attempts, from the most precise form to the least. When the time part
// cannot be read, the first ten characters still give the day at midnight. A text such as
// "05/03/2025" fits none of the forms and gives an invalid QDateTime, which callers store as it
// is.
QDateTime dataIso(const QString& s)
{
    QDateTime d = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(s, Qt::ISODate);
    if (!d.isValid()) {
        const QDate dia = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (dia.isValid())
            d = QDateTime(dia, QTime(0, 0));
    }
    return d;
}

} // namespace

void TZUDaNFSeProviderXTRTecnologia::Configuracao()
{
    // The base class sets its defaults first; the lines below replace some of them, so this call
    // has to stay on top.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    json::SemCertificadoEmJson(g);
    g.DetalharServico = true;
    // Matches the service, which takes one RPS per request.
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.Autenticacao.RequerChaveAcesso = true;
    // Every call goes under the issuer's authorisation key: without it nothing is sent.
    g.Autenticacao.RequerChaveAutorizacao = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // What the service offers; its query by RPS settles a lost reply before anything is sent again.
    s.EnviarUnitario = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = true;
    g.Particularidades.PermiteMaisDeUmServico = g.Particularidades.PermiteTagOutrasInformacoes = true;
    SetXmlNameSpace({});
    // What is sent is JSON, so there is no XML schema to check it against; the namespace is
    // emptied for the same reason.
    FConfigSchemas.Validar = false;
    FCodigos.TipoTributacaoRPS = {kModalidade, kModalidade, {}, {}};
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderXTRTecnologia::CriarGeradorXml(TNFSe& ANFSe)
{
    auto w = std::make_unique<TNFSeW_XTRTecnologia>(ANFSe, *this);
    // The writer has no other source here for this value: it comes from the "TokenTeste" entry of
    // the configured parameters.
    w->TokenTeste = FConfigGeral.Params.ValorParametro(QStringLiteral("TokenTeste"));
    return w;
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderXTRTecnologia::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_XTRTecnologia>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderXTRTecnologia::CriarClienteWebService(TMetodo AMetodo)
{
    // The path and method are read at this moment. After a query for RPS 12 was prepared, the URL
    // is the service's address followed by "?NumeroRps=12" and the method is GET.
    return std::make_unique<TZUDaNFSeXWebserviceXTRTecnologia>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FpPath, FpMethod,
                                                                QStringLiteral("application/json"));
}

// The JSON of each note on one line, saved as it goes.
void TZUDaNFSeProviderXTRTecnologia::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    // The three checks do not stop at the first failure, so one attempt reports a missing batch
    // number together with an empty or oversized list.
    if (Response.NumeroLote.isEmpty())
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    if (notas.Count() == 0)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (notas.Count() > Response.MaxRps)
        AdicionarErro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                            .arg(Response.MaxRps)
                                            .arg(notas.Count()));
    if (Response.Erros.Count() > 0)
        return;
    TNFSeParamsResponse params;
    for (int i = 0; i < notas.Count(); ++i) {
        TNotaFiscal& n = notas.Items(i);
        QString texto = n.GerarXML();
        // Line breaks are taken out before the text is stored in XmlRps, so the saved copy and the
        // one sent are the same.
        texto.remove(QLatin1Char('\r'));
        texto.remove(QLatin1Char('\n'));
        n.XmlRps = texto;
        SalvarXmlRps(n);
        // Texts are appended with no separator, so the result is one JSON document when a single
        // note is sent, as the unitary mode does.
        params.Xml += AjustarTagRps(texto);
    }
    GerarMsgDadosEmitir(Response, params);
}

void TZUDaNFSeProviderXTRTecnologia::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = Params.Xml;
    // Clears the query string an earlier consultation may have left; otherwise the note would be
    // posted to that URL.
    FpPath.clear();
    FpMethod = QStringLiteral("POST");
}

// An empty result means an error was already added to Response, so callers test isEmpty() and
// return without adding their own. The three ways to get there are an empty reply, a reply that is
// not a JSON object, and an object without a filled "DadosNfse".
QJsonObject TZUDaNFSeProviderXTRTecnologia::LerResposta(TNFSeWebserviceResponse& Response)
{
    QString r = Response.ArquivoRetorno.trimmed();
    if (r.isEmpty()) {
        AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return {};
    }
    QJsonParseError falha{};
    QJsonDocument d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    // The service is known to close its note with a stray quote ("}"}): that one reply is read without it.
    if (falha.error != QJsonParseError::NoError && r.endsWith(QLatin1String("\"}\"}"))) {
        // The stray quote is the character before the last brace: a reply ending in "1"}"} becomes
        // "1"}} and is parsed again. The repair is tried after a normal parse has failed, so valid
        // replies are left untouched.
        r.remove(r.size() - 2, 1);
        d = QJsonDocument::fromJson(r.toUtf8(), &falha);
    }
    if (falha.error != QJsonParseError::NoError || !d.isObject()) {
        // The text may be a whole HTML page, so the error carries its first 200 characters with
        // the white space collapsed.
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o WebService não respondeu em JSON: ") + r.left(200).simplified());
        return {};
    }
    const QJsonObject o = d.object();
    const QJsonObject nota = o.value(QLatin1String("DadosNfse")).toObject();
    // A reply without the note is the service's error: its "message" the code, its "dados" the text.
    if (nota.isEmpty()) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = json::textoDe(o, "message");
        i.Descricao = json::textoDe(o, "dados");
        // An object with neither field would otherwise leave a blank error; the fixed text tells
        // the user what happened.
        if (i.Codigo.isEmpty() && i.Descricao.isEmpty())
            i.Descricao = QStringLiteral("Não foi retornado nenhuma NFSe.");
        return {};
    }
    return nota;
}

void TZUDaNFSeProviderXTRTecnologia::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    const QJsonObject d = LerResposta(Response);
    if (d.isEmpty())
        return;
    Response.NumeroNota = json::textoDe(d, "Numero");
    const QString mensagem = json::textoDe(d, "Mensagem");
    // The service answers a test issue with a note too. The number is cleared so that it is not
    // taken for a real one, and the service's message is recorded as an error with the way to
    // correct it.
    if (mensagem.contains(QLatin1String(kAmbienteTeste))) {
        Response.NumeroNota.clear();
        Response.DescSituacao = QStringLiteral("ATENÇÃO! AMBIENTE DE TESTE PARA VALIDAÇÃO DE INTEGRAÇÃO.");
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = QStringLiteral("X999");
        i.Descricao = mensagem;
        i.Correcao = QStringLiteral("ENTRAR EM CONTATO COM A PREFEITURA PARA PEDIR A MUDANÇA PARA AMBIENTE EM PRODUÇÃO DO CNPJ DO EMISSOR");
    }
}

void TZUDaNFSeProviderXTRTecnologia::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    Response.ArquivoEnvio.clear();
    // Percent-encoding keeps the number from breaking the query string: "A/1" goes out as "A%2F1".
    FpPath = QStringLiteral("?NumeroRps=") + QString::fromLatin1(QUrl::toPercentEncoding(Response.NumeroRps));
    FpMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderXTRTecnologia::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    // The query takes one number, so the start of the range is used and its end is not looked at.
    const QString numero = Response.InfConsultaNFSe.NumeroIniNFSe;
    if (numero.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Response.ArquivoEnvio.clear();
    FpPath = QStringLiteral("?NumeroNfse=") + QString::fromLatin1(QUrl::toPercentEncoding(numero));
    FpMethod = QStringLiteral("GET");
}

// Expects the non-empty object LerResposta gave. The RPS number goes into NumeroLote and the
// validation code into Protocolo, and TratarRetornoConsultaNFSeporRps copies both from there.
void TZUDaNFSeProviderXTRTecnologia::LerConsulta(TNFSeWebserviceResponse& Response, const QJsonObject& d)
{
    const QJsonObject r = d.value(QLatin1String("Rps")).toObject();
    Response.NumeroNota = json::textoDe(d, "NumeroNfse");
    Response.SerieNota = json::textoDe(r, "Serie");
    Response.Data = dataIso(json::textoDe(d, "DataEmissao"));
    // The link may arrive with its ampersands escaped as in XML, which would spoil the parameters
    // after the first one.
    Response.Link = json::textoDe(d, "LinkNfse").replace(QLatin1String("&amp;"), QLatin1String("&"));
    Response.Protocolo = json::textoDe(d, "CodigoValidacao");
    Response.Situacao = json::textoDe(d, "SituacaoNfse");
    Response.NumeroLote = json::textoDe(r, "Numero");
    // Status "2" is the cancelled one and is the case in which a cancellation date is read. Other
    // values, an empty one included, are described as "Normal".
    if (Response.Situacao == u"2") {
        Response.DescSituacao = QStringLiteral("Cancelada");
        Response.DataCanc = dataIso(json::textoDe(d.value(QLatin1String("Cancelamento")).toObject(), "Data"));
    } else {
        Response.DescSituacao = QStringLiteral("Normal");
    }
    TNotasFiscais& lista = Componente().NotasFiscais();
    const QString rps = json::textoDe(r, "Numero");
    // The RPS number is tried first, then the NFS-e number. With neither found, nota stays null
    // and CarregarXmlNFSe is called without a note of the list.
    TNotaFiscal* nota = rps.isEmpty() ? nullptr : lista.FindByRps(rps);
    if (!nota && !Response.NumeroNota.isEmpty())
        nota = lista.FindByNFSe(Response.NumeroNota);
    // Loads from the whole reply, not from d, and saves when a note comes back.
    if (TNotaFiscal* lida = CarregarXmlNFSe(nota, Response.ArquivoRetorno))
        SalvarXmlNfse(*lida);
}

void TZUDaNFSeProviderXTRTecnologia::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    const QJsonObject d = LerResposta(Response);
    if (d.isEmpty())
        return;
    LerConsulta(Response, d);
    // Valid after LerConsulta has run, since that is what fills NumeroLote and Protocolo.
    Response.NumeroRps = Response.NumeroLote;
    Response.CodigoVerificacao = Response.Protocolo;
}

void TZUDaNFSeProviderXTRTecnologia::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    // A PDF is not JSON, and LerResposta would record it as a connection error.
    if (Response.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF)
        return;
    const QJsonObject d = LerResposta(Response);
    if (!d.isEmpty())
        LerConsulta(Response, d);
}

// The cancellation by the JSON writer: the number and the registration as numbers, the reason one value.
void TZUDaNFSeProviderXTRTecnologia::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The reason is checked once the number is present, so at most one of these two errors is
    // added per call.
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    const json::J pedido = {
        {"DadosNota",
         {{"Numero", platform::longOrZero(c.NumeroNFSe)},
          {"Cancelamento", {{"Motivo", json::texto(c.MotCancelamento)}}},
          {"Prestador", {{"InscricaoMunicipal", platform::longOrZero(rps::Digitos(Componente().Configuracoes().Geral().Emitente.InscMun))}}}}}};
    // dump() gives UTF-8 and fromStdString reads UTF-8, so accents in the reason survive.
    Response.ArquivoEnvio = QString::fromStdString(pedido.dump());
    FpPath.clear();
    FpMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderXTRTecnologia::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const QJsonObject d = LerResposta(Response);
    if (d.isEmpty())
        return;
    // Reached when the reply held a note; a refusal has already become an error in LerResposta.
    Response.NumeroNota = json::textoDe(d, "Numero");
    Response.DataCanc = dataIso(json::textoDe(d, "DataCancelamento"));
}

} // namespace kiv::fiscal::nfse
