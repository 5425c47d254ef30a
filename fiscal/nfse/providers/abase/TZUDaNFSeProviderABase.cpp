/*
 * Serves two unrelated interfaces: an ABRASF 2.01 SOAP service and an HTTP API built on the
 * national-standard provider. The SOAP side describes its calls in a table and a FormaChamada, and
 * adds its own handling of the query by RPS. On the API side FPath and FMethod carry the route: a
 * Preparar method or AjustarMensagemEnvio sets them, and CriarClienteWebService then reads them,
 * so preparation must come first. Replies pass through the client's TratarXmlRetornado before the
 * TratarRetorno methods copy fields into the response and load the note.
 */
#include "fiscal/nfse/providers/abase/TZUDaNFSeProviderABase.h"

#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeR_PadraoNacional.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"

#include <QUrl>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

// ---- ABase 2.01 ---------------------------------------------------------------------------------

namespace {

// Request and reply names differ in their verb: "ConsultaLoteRps" is called, but the document
// inside its result is "ConsultarLoteRpsResposta". Copying one from the other would break the
// reply path.
constexpr LinhaOperacaoWS kOperacoes201[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "/RecepcionarLoteRps", {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultaLoteRps", "/ConsultaLoteRps", {"ConsultaLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultaNfseRps", "/ConsultaNfseRps", {"ConsultaNfseRpsResult", "ConsultarNfseRpsResposta"}},
    {O::Cancelar, "CancelaNfse", "/CancelaNfse", {"CancelaNfseResult", "CancelarNfseResposta"}},
};

// Describes how a 2.01 call is laid out. It is built anew for each client, so the namespace
// follows the configuration in force. The owner must already have its provider, which is
// dereferenced here.
FormaChamada forma201(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfs");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    f.declaracaoNoElemento = true;
    // The action starts from the bare service URI; the rows bring their own leading slash.
    f.acao = f.uri;
    // These two names spell out the prefix set above, so changing f.prefixo means changing them
    // too.
    f.tagCabecalho = QStringLiteral("nfs:nfseCabecMsg");
    f.tagDados = QStringLiteral("nfs:nfseDadosMsg");
    // The list repeats the first reply element of each row in kOperacoes201. A new operation has
    // to be entered in both places.
    f.documentoInterno = {QStringLiteral("RecepcionarLoteRpsResult"), QStringLiteral("ConsultaLoteRpsResult"),
                          QStringLiteral("ConsultaNfseRpsResult"), QStringLiteral("CancelaNfseResult")};
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceABase201 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    // forma201 runs before the base is constructed, which works because it uses the owner and
    // nothing of this object.
    TZUDaNFSeXWebserviceABase201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma201(o), kOperacoes201, o, m, url, metodo)
    {
    }
};

class TNFSeW_ABase201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Zero is not the skip value: Escrever leaves out a row for a negative rule only, so the
        // element still reaches AddLinha. It goes with PermiteTagOutrasInformacoes, switched on in
        // the provider.
        NrOcorrOutrasInformacoes = 0;
    }
};

class TNFSeR_ABase201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderABase201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaNFSe = false;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // The services switched off here and on the next line have no row in kOperacoes201. Turning
    // one on needs its row and its result name in forma201 as well.
    s.EnviarLoteSincrono = s.EnviarUnitario = s.ConsultarFaixaNfse = false;
    s.ConsultarServicoPrestado = s.ConsultarServicoTomado = s.SubstituirNfse = false;
    g.Particularidades.PermiteTagOutrasInformacoes = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    // The namespace is asked for through the XMLNameSpace field of the web-service data, with the
    // class constant passed as the alternative. It therefore need not equal kNamespace.
    SetXmlNameSpace(DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace, QString::fromLatin1(kNamespace)));
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderABase201::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ABase201>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderABase201::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ABase201>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderABase201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceABase201>(*this, AMetodo);
}

// The NFS-e of the RPS as ABase answers it: the list (or the root) holding one CompNfse, the note found
// by its NFS-e number, else by the RPS identification straight under InfNfse, else a new one.
void TZUDaNFSeProviderABase201::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // The returns below leave only this lambda, so what was already put in Response stays.
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        // Reading goes on even when messages came back, so a reply holding both errors and a note
        // still loads the note.
        Response.Sucesso = Response.Erros.Count() == 0;
        const XmlNode lista = filho(raiz, "ListaNfse");
        const XmlNode c = filho(lista ? lista : raiz, "CompNfse");
        if (!c) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        if (const XmlNode k = filho(c, "NfseCancelamento")) {
            // The confirmation is accepted under either of two element names. With neither present
            // the handling ends before the note is read.
            XmlNode conf = filho(k, "Confirmacao");
            if (!conf)
                conf = filho(k, "ConfirmacaoCancelamento");
            if (!conf)
                return;
            Response.DataCanc = data(conf, "DataHora", FpFormatoDataHora);
            // The cancelled text depends on a usable date: a confirmation without one leaves the
            // description empty.
            Response.DescSituacao = temData(Response.DataCanc) ? QStringLiteral("Nota Cancelada") : QString();
        }
        const XmlNode nfse = filho(c, "Nfse");
        if (!nfse) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        const XmlNode inf = filho(nfse, "InfNfse");
        if (!inf)
            return;
        Response.NumeroNota = texto(inf, "Numero");
        Response.CodigoVerificacao = texto(inf, "CodigoVerificacao");
        Response.Data = data(inf, "DataEmissao", FpFormatoDataEmissao);
        TNotasFiscais& notas = Componente().NotasFiscais();
        // Null when no loaded note has this number yet, for example when the note was sent as an
        // RPS and its number is first learned here.
        TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
        // A note the reply does not tie to one of ours is kept as a new one rather than dropped.
        if (const XmlNode id = filho(inf, "IdentificacaoRps"); !nota && id)
            nota = notas.FindByRps(texto(id, "Numero"));
        // The whole CompNfse is passed on, not just its Nfse, so a cancellation group beside the
        // note is kept in the loaded XML.
        nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(c)));
        if (nota)
            SalvarXmlNfse(*nota);
    });
}

// ---- ABase API ----------------------------------------------------------------------------------

namespace {

const QString kXml = QStringLiteral("application/xml; charset=utf-8");

// Picks the calls with an XML body: issuing and events. Both the content type in
// CriarClienteWebService and the route in AjustarMensagemEnvio depend on it, so a method added
// here also needs a path there.
bool porXml(TMetodo m) { return m == TMetodo::tmGerar || m == TMetodo::tmEnviarEvento; }

} // namespace

// Reuses the national-standard client but sends batch queries and events as plain calls,
// identifies the issuer by key, and reduces the API's different answers to forms the provider can
// read.
class TZUDaNFSeXWebserviceABaseAPIPropria : public TZUDaNFSeXWebservicePadraoNacional {
public:
    using TZUDaNFSeXWebservicePadraoNacional::TZUDaNFSeXWebservicePadraoNacional;

    // The header argument is ignored, as the API takes no separate header document.
    QString ConsultarLote(const QString&, const QString& AMSG) override { return direto(AMSG); }
    QString EnviarEvento(const QString&, const QString& AMSG) override { return direto(AMSG); }

protected:
    // The issuer's access key as the API's own header; no Authorization.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        AHeaders.AddHeader(QStringLiteral("ApiKey"), Componente().Configuracoes().Geral().Emitente.WSChaveAcesso);
    }
    // XML back, or a PDF; a bare error text is read as one error without a code; a page of the web
    // server instead of the API is the failure it names.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The trimmed copy serves the tests and the parser; a PDF or JSON answer goes back as
        // received. PDF and HTML are tested before parsing, since a PDF would be reported as bad
        // XML and a well-formed page could pass for a valid reply.
        const QString t = aXML.trimmed();
        if (t.startsWith(QLatin1String("%PDF-")))
            return aXML;
        if (soap::EhPaginaHtml(t)) {
            const QString titulo = soap::TextoHtml(t, QStringLiteral("title"));
            throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML")
                                    + (titulo.isEmpty() ? QString() : QStringLiteral(": ") + titulo));
        }
        // JSON is left for the provider: TratarRetornoEnviarEvento hands an answer that does not
        // begin with "<" to the national handler.
        if (t.startsWith(QLatin1Char('{')))
            return aXML;
        XmlDocument doc;
        try {
            doc = XmlDocument::parse(t);
        } catch (const std::exception&) {
            // The parser's exception is replaced by one that quotes at most the first 200
            // characters of the answer, enough to recognise it.
            throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu o que não é XML: ") + t.left(200));
        }
        const XmlNode raiz = doc.root();
        // An Erro root counts as bare text only when it has no child elements; a structured one
        // goes back as it is, like other XML.
        if (raiz.localName() != u"Erro" || !raiz.childElements().isEmpty())
            return QString::fromUtf8(doc.toXml());
        using E = soap::Elemento;
        // Rebuilds the text in the shape ProcessarMensagemErros looks for, an Erros list below the
        // root. An Erro holding "Chave inválida" becomes one entry with that Descricao and an
        // empty Codigo, which is still recorded because only one of the two is empty.
        return soap::Montar(E::Grupo(
            QStringLiteral("a"),
            {E::Grupo(QStringLiteral("Erros"),
                      {E::Grupo(QStringLiteral("Erro"), {E::Com(QStringLiteral("Codigo"), {}),
                                                         E::Com(QStringLiteral("Descricao"), raiz.text().trimmed())})})}));
    }

private:
    QString direto(const QString& AMSG)
    {
        // Keeps the message as the original request before Executar is called with it.
        FPMsgOrig = AMSG;
        return Executar({}, AMSG, {}, {});
    }
};

void TZUDaNFSeProviderABaseAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ConsultaLote = true;
    // Set after the base so that XML replaces its choice for all four formats, sent and received.
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    g.ServicosDisponibilizados.EnviarEvento = g.ServicosDisponibilizados.ConsultarLote = true;
    FConfigSchemas.EnviarEvento = QStringLiteral("pedRegEvento_v1.01.xsd");
    // The key required here is the one AdicionarCabecalhos sends as ApiKey.
    g.Autenticacao.RequerChaveAcesso = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderABaseAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_PadraoNacional>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderABaseAPIPropria::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_PadraoNacional>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderABaseAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    // FPath is joined to the service URL at this moment, and FMethod is read too. A route set
    // after the client exists has no effect on it.
    return std::make_unique<TZUDaNFSeXWebserviceABaseAPIPropria>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath,
                                                                 FMethod, porXml(AMetodo) ? kXml : QStringLiteral("application/json"));
}

QString TZUDaNFSeProviderABaseAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    // Other calls keep the route their Preparar method has set.
    if (!porXml(aMetodo))
        return AMensagem;
    // Only two methods get past the test above, so whatever is not tmGerar here is an event.
    FPath = aMetodo == TMetodo::tmGerar ? QStringLiteral("/recepcionardps") : QStringLiteral("/CancelarNfse");
    FMethod = QStringLiteral("POST");
    // A blank message is returned untouched, though the route has been set by then.
    return AMensagem.trimmed().isEmpty() ? AMensagem : semQuebras(AMensagem);
}

// Sorts the messages of a reply into errors and alerts. A missing root or list adds nothing, which
// leaves the error count at zero for callers that test it.
void TZUDaNFSeProviderABaseAPIPropria::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                              const QString& AListTag, const QString& AMessageTag)
{
    const XmlNode lista = RootNode ? RootNode.childByLocalName(AListTag) : XmlNode();
    if (!lista)
        return;
    QList<XmlNode> mensagens = lista.childElements(AMessageTag);
    // Some replies put the fields straight into the list element; it is then read as a single
    // message.
    if (mensagens.isEmpty())
        mensagens << lista;
    for (const XmlNode& m : mensagens) {
        const QString codigo = texto(m, "Codigo");
        const QString descricao = texto(m, "Descricao");
        const QString correcao = texto(m, "Correcao");
        if (codigo.isEmpty() && descricao.isEmpty())
            continue;
        // A code alone is dropped: it needs a description or a correction. The test above has
        // already dropped a correction that has neither code nor description.
        if (descricao.isEmpty() && correcao.isEmpty())
            continue;
        // The match is anywhere in the code, so "L000" and "XL0001" both become alerts and do not
        // count as errors.
        TNFSeEventoCollectionItem& i = codigo.contains(QLatin1String("L000")) ? Response.Alertas.New() : Response.Erros.New();
        i.Codigo = codigo;
        i.Descricao = descricao;
        i.Correcao = correcao;
    }
}

// Common part of the issuing and batch replies, which differ in one field. The callers pass a
// member of the same Response as valor, and it is overwritten even when the element is missing.
void TZUDaNFSeProviderABaseAPIPropria::LerRespostaXml(TNFSeWebserviceResponse& Response, const char* campo,
                                                       QString& valor)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("Erros"), QStringLiteral("Erro"));
        Response.Data = data(raiz, "DataHoraRecebimento", TZUDaTipoCampo::tcDatHor);
        valor = texto(raiz, campo);
    });
}

void TZUDaNFSeProviderABaseAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // PrepararConsultaLoteRps later requires this protocol to ask for the batch.
    LerRespostaXml(Response, "Protocolo", Response.Protocolo);
}

void TZUDaNFSeProviderABaseAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        // Returning here leaves FPath and FMethod as they were, so the recorded error has to stop
        // the call.
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    // Encoding keeps the protocol within one path segment: "12/3" goes out as "12%2F3" and not as
    // two segments.
    FPath = QStringLiteral("/consultarlotedps/") + QString::fromLatin1(QUrl::toPercentEncoding(Response.Protocolo));
    // The query has no body, so its path is stored as what was sent.
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderABaseAPIPropria::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerRespostaXml(Response, "Situacao", Response.Situacao);
}

void TZUDaNFSeProviderABaseAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // This number is the key of the route below; without it there is nothing to look up.
    if (Response.NumeroRps.isEmpty()) {
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    FPath = QStringLiteral("/consultarnfsedps/") + QString::fromLatin1(QUrl::toPercentEncoding(Response.NumeroRps));
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderABaseAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("Erros"), QStringLiteral("Erro"));
        Response.Data = data(raiz, "DataHoraRecebimento", TZUDaTipoCampo::tcDatHor);
        Response.Situacao = texto(raiz, "StatusProcessamento");
        Response.idNota = texto(raiz, "ChaveAcesso");
        const XmlNode nfse = filho(raiz, "NFSe");
        // A reply without the note is not reported as an error here; the status and key read above
        // remain in the response.
        if (!nfse)
            return;
        const QString xml = QString::fromUtf8(XmlDocument::elementToXml(nfse));
        const XmlNode inf = filho(nfse, "infNFSe");
        Response.NumeroNota = texto(inf, "nNFSe");
        // Replaces the time of receipt read earlier with the note's own processing time.
        Response.Data = data(inf, "dhProc", TZUDaTipoCampo::tcDatHor);
        // From here the stored reply is the note's XML alone, without the envelope that carried
        // the status.
        Response.ArquivoRetorno = xml;
        // Our note is searched by the DPS number inside the returned document, since the NFS-e
        // number may not be known locally yet.
        const QString nDps = texto(filho(filho(inf, "DPS"), "infDPS"), "nDPS");
        TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(nDps), xml);
        if (nota)
            SalvarXmlNfse(*nota);
    });
}

void TZUDaNFSeProviderABaseAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    TZUDaNFSeProviderPadraoNacional::PrepararEnviarEvento(Response);
    // Set after the base call so that its route does not prevail. AjustarMensagemEnvio gives
    // events the same two values, so keep both places equal.
    FPath = QStringLiteral("/CancelarNfse");
    FMethod = QStringLiteral("POST");
}

// The API's own answer to a cancellation is XML; anything else is the national API's JSON.
void TZUDaNFSeProviderABaseAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    if (!Response.ArquivoRetorno.trimmed().startsWith(QLatin1Char('<'))) {
        TZUDaNFSeProviderPadraoNacional::TratarRetornoEnviarEvento(Response);
        return;
    }
    comResposta(Response, [&](const XmlNode& raiz) {
        // Well-formed XML with another root is not taken as an answer to the cancellation, and
        // nothing else is read from it.
        if (raiz.localName() != u"CancelarNfseResponse") {
            erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
            return;
        }
        Response.Data = data(raiz, "DataHoraRecebimento", TZUDaTipoCampo::tcDatHor);
        const XmlNode erros = filho(raiz, "Erros");
        // Each Erro is recorded as an error, with neither the empty-message test nor the L000
        // alerts of ProcessarMensagemErros, so one entry is enough to make Sucesso false.
        for (const XmlNode& e : erros ? erros.childElements(QStringLiteral("Erro")) : QList<XmlNode>()) {
            TNFSeEventoCollectionItem& i = Response.Erros.New();
            i.Codigo = texto(e, "Codigo");
            i.Descricao = texto(e, "Descricao");
            i.Correcao = texto(e, "Correcao");
        }
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

} // namespace kiv::fiscal::nfse
