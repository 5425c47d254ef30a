/*
 * Talks to a REST service that logs in, issues, queries and cancels, with one note per issue or
 * query. A Preparar method checks the input, leaves the message in the response and puts path,
 * verb and MIME type in FpPath, FpMethod and FpMimeType. CriarClienteWebService then builds a
 * client from those three fields, so it has to run after the preparation. The client adds the
 * token where needed and turns plain-text replies into a small error document, which lets the
 * TratarRetorno methods read them with the same XML code. Login and operation share the three
 * fields, so each preparation sets all of them.
 */
#include "fiscal/nfse/providers/sigissweb/TZUDaNFSeProviderSigISSWeb.h"

#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/sigissweb/TNFSeSigISSWeb.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include <nlohmann/json.hpp>

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// This text has two jobs: PrepararEmitir puts it before the notes, and MontarEnvelope recognises
// the issue message by it and picks the encoding. Changing the encoding named here means changing
// the conversion there.
constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

using TT = TTributacao;
// Each row ties a TTributacao value to its code and to a caption that repeats the code:
// ttTributavel goes with "4" and "4 - Tributável". A changed code has to be changed in both
// strings.
constexpr detail::Linha<TT> kTributacao[] = {
    {TT::ttIsentaISS, "1", "1 - Isenta de ISS"},
    {TT::ttImune, "2", "2 - Imune"},
    {TT::ttExigibilidadeSusp, "3", "3 - Exigibilidade Susp.Dec.J/Proc.A"},
    {TT::ttTributavel, "4", "4 - Tributável"},
    {TT::ttNaoIncidencianoMunic, "5", "5 - Não Incidência no Município"},
    {TT::ttTributavelSN, "6", "6 - Tributável S.N."},
    {TT::ttTributavelFixo, "7", "7 - Tributável Fixo"},
    {TT::ttNaoTributavel, "8", "8 - Não Tributável"},
    {TT::ttMEI, "9", "9 - Micro Empreendedor Individual(MEI)"},
};

// One path segment: its separators and "%" percent-encoded, the blanks as "%20", the rest as it is.
QString segmento(const QString& valor)
{
    // The result is built in one pass instead of by successive replacements, so a "%" that was
    // just added is not escaped again: "50% a/b" becomes "50%25%20a%2Fb".
    QString s;
    for (const QChar c : valor) {
        switch (c.unicode()) {
        case '%': s += QStringLiteral("%25"); break;
        case '/': s += QStringLiteral("%2F"); break;
        case '?': s += QStringLiteral("%3F"); break;
        case '#': s += QStringLiteral("%23"); break;
        case ' ': s += QStringLiteral("%20"); break;
        default: s += c;
        }
    }
    return s;
}

// Gives midnight of a day-first date. Empty text, another layout or an impossible day such as 31
// in month 02 gives an invalid QDateTime and records no error.
QDateTime dataBr(const QString& texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

// The first element of that local name, at any depth.
XmlNode primeiro(const XmlNode& n, QStringView nome)
{
    // The search is depth first: a child is tested, then all that is below it, and then its next
    // sibling. The starting node itself is not tested, so a caller that may already hold the
    // element has to check it.
    for (const XmlNode& f : n.childElements()) {
        if (f.localName() == nome)
            return f;
        if (const XmlNode r = primeiro(f, nome))
            return r;
    }
    // The empty node tests as false, which is how the recursion and the callers see that nothing
    // was found.
    return {};
}

QString texto(const XmlNode& pai, const char* nome) { return TZUDaNFSeProviderProprio::TextoFilho(pai, nome); }

// One client for the login and the three operations. The calls differ in whether they carry the
// token; address, verb and MIME type were fixed at construction.
class TZUDaNFSeXWebserviceSigISSWeb : public TZUDaNFSeXWebserviceRest {
public:
    TZUDaNFSeXWebserviceSigISSWeb(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo, const QString& mime)
        : TZUDaNFSeXWebserviceRest(o, m, url, metodo, mime), FMetodo(m)
    {
    }

    // The login goes without an Authorization header, as it is the call that obtains the token.
    QString GerarToken(const QString&, const QString& AMSG) override { return Chamar(false, AMSG); }
    QString GerarNFSe(const QString&, const QString& AMSG) override { return Chamar(true, AMSG); }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Chamar(true, AMSG); }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar(true, AMSG); }

protected:
    QString Chamar(bool comToken, const QString& AMSG)
    {
        // Set before Executar, because AdicionarCabecalhos reads this flag to decide on the
        // header.
        FAjustaSetHeader = comToken;
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        // The token goes out as it is held: TratarRetornoGerarToken keeps the word "Bearer" inside
        // it, so adding the prefix here would double it.
        if (FAjustaSetHeader)
            AHeaders.AddHeader(QStringLiteral("Authorization"), Componente().WebService().GerarToken.Token);
    }
    // A GET carries no body; the RPS goes in the code page its declaration names.
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString& SoapHeader) override
    {
        const QByteArray corpo = TZUDaNFSeXWebserviceRest::MontarEnvelope(Message, SoapAction, Namespaces, SoapHeader);
        if (FPMethod != u"POST")
            return {};
        // The message from PrepararEmitir starts with the declaration and goes as ISO-8859-1,
        // where "ã" is the single byte 0xE3. The login's JSON does not start that way and keeps
        // the bytes the base made.
        return Message.startsWith(QLatin1String(kDeclaracao)) ? Message.toLatin1() : corpo;
    }
    // A reply that is not markup is the service's message (or the login's token): it is put as the description of
    // one error of the usual list.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // Tested before the markup check below, since a web page also has "<" and ">" and would
        // pass there as a reply document. The page's title, when it has one, joins the exception's
        // text.
        if (soap::EhPaginaHtml(aXML)) {
            const QString titulo = soap::TextoHtml(aXML, QStringLiteral("title"));
            throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML")
                                    + (titulo.isEmpty() ? QString() : QStringLiteral(": ") + titulo));
        }
        const QString s = TZUDaNFSeXWebserviceRest::TratarXmlRetornado(aXML).trimmed();
        // An empty reply and one with both signs go on as they are. A bare sentence falls through
        // and is wrapped.
        if (s.isEmpty() || (s.contains(QLatin1Char('<')) && s.contains(QLatin1Char('>'))))
            return s;
        // The nesting is the one ProcessarMensagemErros reads, "erros" holding "erro" with
        // "codigo" and "descricao". A token wrapped this way is found by the search for
        // "descricao" in TratarRetornoGerarToken.
        return soap::Montar(E::Grupo(QStringLiteral("a"),
                                     {E::Grupo(QStringLiteral("erros"),
                                               {E::Grupo(QStringLiteral("erro"), {E::Com(QStringLiteral("codigo"), {}),
                                                                                  E::Com(QStringLiteral("descricao"), s),
                                                                                  E::Com(QStringLiteral("correcao"), {})})})}));
    }
    // The login's reply is the token: it is not kept in the saved files.
    void SalvarRetornoWebService(const QByteArray& ARetorno) override
    {
        // The mask keeps the length: a reply of 40 bytes is saved as 40 asterisks.
        TZUDaNFSeXWebserviceRest::SalvarRetornoWebService(ehToken(ARetorno) ? QByteArray(ARetorno.size(), '*') : ARetorno);
    }
    void SalvarRetornoDadosMsg(const QString& ARetorno) override
    {
        TZUDaNFSeXWebserviceRest::SalvarRetornoDadosMsg(ehToken(ARetorno.toUtf8()) ? QString(ARetorno.size(), QLatin1Char('*')) : ARetorno);
    }

private:
    // Both conditions count. A refused login lacks the word and is saved readable, and the replies
    // of the other operations are saved whole even if they contain it.
    [[nodiscard]] bool ehToken(const QByteArray& r) const { return FMetodo == TMetodo::tmGerarToken && r.contains("Bearer"); }
    TMetodo FMetodo;
    bool FAjustaSetHeader = false;
};

} // namespace

void TZUDaNFSeProviderSigISSWeb::Configuracao()
{
    // The base's settings come first; called later, it could overwrite the choices below.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("|");
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaLote = g.ConsultaNFSe = false;
    // The reason is a segment of the cancellation path, so PrepararCancelaNFSe refuses to go on
    // without it.
    g.CancPreencherMotivo = true;
    g.Autenticacao.RequerCertificado = false;
    // The user and password stand in for the certificate, and PrepararGerarToken reports whichever
    // is missing.
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // The query by RPS settles a lost reply before anything is sent again.
    s.EnviarUnitario = s.GerarToken = s.ConsultarRps = s.CancelarNfse = true;
    SetXmlNameSpace({});
    FConfigSchemas.Validar = false;
    FCodigos.Tributacao = {kTributacao, kTributacao, kTributacao, {}};
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSigISSWeb, TNFSeW_SigISSWeb, TNFSeR_SigISSWeb)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSigISSWeb::CriarClienteWebService(TMetodo AMetodo)
{
    // The resource's path follows the address after one "/".
    QString url = UrlDoServico(*this, AMetodo);
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    // The three fields are read here, so the preparation for AMetodo must already have run. With
    // "rest/login" in FpPath, an address ending in "/ws" and one ending in "/ws/" both give
    // "/ws/rest/login".
    return std::make_unique<TZUDaNFSeXWebserviceSigISSWeb>(&Componente(), AMetodo, url + FpPath, FpMethod, FpMimeType);
}

// The content of the written "notafiscal".
QString TZUDaNFSeProviderSigISSWeb::AjustarTagRps(const QString& AXml)
{
    return soap::ConteudoForaDoNamespace(AXml);
}

void TZUDaNFSeProviderSigISSWeb::Emite()
{
    // The whole base flow is passed as a function so that it can run after a login. The login
    // leaves its own path, verb and MIME type in the shared fields, and only a new PrepararEmitir
    // puts the right ones back. The qualified name matters too: a plain Emite would call this
    // override again without end. The two methods below follow the same pattern.
    ChamarComToken(Componente().WebService().Emite, [this] { TZUDaNFSeProviderProprio::Emite(); });
}

void TZUDaNFSeProviderSigISSWeb::ConsultaNFSeporRps()
{
    ChamarComToken(Componente().WebService().ConsultaNFSeporRps, [this] { TZUDaNFSeProviderProprio::ConsultaNFSeporRps(); });
}

void TZUDaNFSeProviderSigISSWeb::CancelaNFSe()
{
    ChamarComToken(Componente().WebService().CancelaNFSe, [this] { TZUDaNFSeProviderProprio::CancelaNFSe(); });
}

void TZUDaNFSeProviderSigISSWeb::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                        const QString& AListTag, const QString& AMessageTag)
{
    // When the list element is missing, the messages are looked for directly under the root.
    const XmlNode l = RootNode.childByLocalName(AListTag);
    for (const XmlNode& m : (l ? l : RootNode).childElements(AMessageTag)) {
        const QString descricao = texto(m, "descricao");
        // The service reports success in the same list as its errors. The comparison is exact, so
        // any other wording of success would be recorded as an error.
        if (descricao == u"Operação concluída com sucesso")
            continue;
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = texto(m, "codigo");
        i.Descricao = descricao;
    }
}

// The login's JSON by the writer: a password with quotes or braces stays one value.
void TZUDaNFSeProviderSigISSWeb::PrepararGerarToken(TNFSeGerarTokenResponse& Response)
{
    // Cleared first, so that errors of an earlier login do not stop this one at the count below.
    Response.Clear();
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    if (e.WSUser.isEmpty())
        AdicionarErro(Response, "X119", QStringLiteral("Emitente.WSUser não informado."));
    else if (e.WSSenha.isEmpty())
        AdicionarErro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    if (Response.Erros.Count() > 0)
        return;
    // toStdString gives UTF-8, which dump needs: it throws on a string that is not valid UTF-8.
    const nlohmann::ordered_json pedido = {{"login", rps::Digitos(e.WSUser).toStdString()}, {"senha", e.WSSenha.toStdString()}};
    Response.ArquivoEnvio = QString::fromStdString(pedido.dump());
    FpPath = QStringLiteral("rest/login");
    FpMethod = QStringLiteral("POST");
    FpMimeType = QStringLiteral("application/json");
}

void TZUDaNFSeProviderSigISSWeb::TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    // The root is tested by itself because primeiro looks only below the node it receives.
    const XmlNode d = raiz.localName() == u"descricao" ? raiz : primeiro(raiz, u"descricao");
    const QString token = d ? d.text().trimmed() : QString();
    // The word tells a token from a refusal, since both arrive in "descricao". Without it the
    // reply is read as a list of errors.
    if (token.contains(QLatin1String("Bearer"))) {
        Response.Token = token;
        return;
    }
    ProcessarMensagemErros(raiz, Response, QStringLiteral("erros"), QStringLiteral("erro"));
    // Covers a reply with neither token nor error, for instance one whose only message is the
    // success text that ProcessarMensagemErros skips. Without this entry the login would end with
    // no token and no reason given.
    if (Response.Erros.Count() == 0)
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o token."));
}

void TZUDaNFSeProviderSigISSWeb::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    if (notas.Count() == 0)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    // With MaxRps at 1 and three notes loaded, the text names a maximum of 1 and a current
    // quantity of 3, and nothing is generated.
    if (notas.Count() > Response.MaxRps)
        AdicionarErro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                            .arg(Response.MaxRps)
                                            .arg(notas.Count()));
    if (Response.Erros.Count() > 0)
        return;
    QString mensagem;
    for (int i = 0; i < notas.Count(); ++i) {
        TNotaFiscal& n = notas.Items(i);
        QString xml = n.GerarXML();
        // Line breaks go before the text is stored, so the saved RPS and the one sent are the same
        // single line.
        xml.remove(QLatin1Char('\r'));
        xml.remove(QLatin1Char('\n'));
        n.XmlRps = xml;
        SalvarXmlRps(n);
        // The declaration is added to the note after saving and is not added to "mensagem", which
        // would otherwise carry one for each note in the middle of the text.
        n.XmlRps = QLatin1String(kDeclaracao) + xml;
        mensagem += xml;
    }
    // This opening is also what makes MontarEnvelope send the message as ISO-8859-1.
    Response.ArquivoEnvio = QLatin1String(kDeclaracao) + mensagem;
    FpPath = QStringLiteral("rest/nfes");
    FpMethod = QStringLiteral("POST");
    FpMimeType = QStringLiteral("text/xml");
}

void TZUDaNFSeProviderSigISSWeb::LerNota(TNFSeWebserviceResponse& Response, const XmlNode& raiz)
{
    // Shared by issue and query. The identification is copied before the errors are looked at, so
    // a refusal still keeps whatever numbers it named.
    Response.CodigoVerificacao = texto(raiz, "codigo");
    Response.NumeroNota = texto(raiz, "numero_nf");
    Response.SerieNota = texto(raiz, "serie");
    Response.NumeroRps = texto(raiz, "rps");
    Response.SerieRps = texto(raiz, "serie_rps");
    Response.Data = dataBr(texto(raiz, "data_emissao"));
    ProcessarMensagemErros(raiz, Response, QStringLiteral("erros"), QStringLiteral("erro"));
    if (Response.Erros.Count() > 0)
        return;
    // A reply that neither refuses nor brings the note has not said what the town holds.
    if (Response.NumeroNota.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    // The note is looked up by the RPS number the reply gave, not the one that was asked for, and
    // the whole reply is handed over as its XML. Nothing is saved when no note comes back.
    if (TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(Response.NumeroRps),
                                            QString::fromUtf8(XmlDocument::elementToXml(raiz))))
        SalvarXmlNfse(*nota);
}

void TZUDaNFSeProviderSigISSWeb::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    // LerNota writes through the base type, so the verification code lands in the base's field and
    // is then copied to the one reached through the derived type.
    TNFSeWebserviceResponse& base = Response;
    LerNota(base, raiz);
    Response.CodigoVerificacao = base.CodigoVerificacao;
}

void TZUDaNFSeProviderSigISSWeb::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Both values become path segments, and an empty one would leave a gap in the address. Only
    // the first one missing is reported.
    if (Response.NumeroRps.isEmpty())
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (Response.SerieRps.isEmpty())
        AdicionarErro(Response, "X103", QStringLiteral("Série do Rps não informada."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio.clear();
    // Number 15 and series "A 1" give "rest/nfes/pegaxml/15/serierps/A%201".
    FpPath = QStringLiteral("rest/nfes/pegaxml/") + segmento(Response.NumeroRps) + QStringLiteral("/serierps/")
             + segmento(Response.SerieRps);
    FpMethod = QStringLiteral("GET");
    FpMimeType = QStringLiteral("application/json");
}

void TZUDaNFSeProviderSigISSWeb::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    TNFSeWebserviceResponse& base = Response;
    LerNota(base, raiz);
    // The query's own fields name the same values.
    Response.NumeroRps = base.NumeroRps;
    Response.SerieRps = base.SerieRps;
    Response.CodigoVerificacao = base.CodigoVerificacao;
    // Only an exact "S" fills the cancellation; with any other value, or none, Cancelamento is
    // left as it was.
    if (texto(raiz, "cancelada") == u"S") {
        Response.Cancelamento.DataHora = dataBr(texto(raiz, "data_canc"));
        Response.Cancelamento.Motivo = texto(raiz, "motivo_canc");
    }
}

void TZUDaNFSeProviderSigISSWeb::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.SerieNFSe.isEmpty())
        AdicionarErro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio.clear();
    // The reason is free text, so the escaping matters most here: "Erro 5/10" becomes
    // "Erro%205%2F10", where a bare slash would start a new segment.
    FpPath = QStringLiteral("rest/nfes/cancela/") + segmento(c.NumeroNFSe) + QStringLiteral("/serie/") + segmento(c.SerieNFSe)
             + QStringLiteral("/motivo/") + segmento(c.MotCancelamento);
    FpMethod = QStringLiteral("GET");
    FpMimeType = QStringLiteral("application/json");
}

void TZUDaNFSeProviderSigISSWeb::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    Response.Protocolo = texto(raiz, "protocolo");
    Response.Situacao = texto(raiz, "codigoStatus");
    ProcessarMensagemErros(raiz, Response, QStringLiteral("erros"), QStringLiteral("erro"));
    // Either a protocol or a status is enough to count as an answer. With neither, and no error,
    // the outcome is unknown and is reported as such.
    if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty() && Response.Situacao.isEmpty())
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o resultado do cancelamento."));
}

} // namespace kiv::fiscal::nfse
