/*
 * Exchanges whole national NFS-e documents and events with a town's SOAP service, and reads
 * replies that may come as the town's XML or as the national repository's JSON. A Preparar step
 * builds the message and sets FPath and FMethod, the client wraps it in a "tns:" operation, and
 * the Tratar step reads the answer. Emission and events share LerResposta, the two NFS-e queries
 * LerConsultaXml and the remaining services LerOutroXml. Replies in another format than the town's
 * XML are left to the national base in the query services.
 */
#include "fiscal/nfse/providers/digifred/TZUDaNFSeProviderDigifredAPIPropria.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronimAPIPropria.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;

namespace {

// The namespace of the town's operations, unless its table names another.
constexpr const char* kWsdlNacional = "http://www.sped.fazenda.gov.br/nfse/wsdl";

// The town's "outputXML" (the root itself when the reply is that element).
XmlNode saidaDe(const XmlNode& raiz)
{
    // Gives an empty node when neither holds; readers that must still look for content then fall
    // back to the root themselves.
    return raiz.hasLocalName("outputXML") ? raiz : filho(raiz, "outputXML");
}

// The town's messages of an XML reply: each answer element's list and the output's own.
void mensagensDaSaida(const XmlNode& saida, TNFSeWebserviceResponse& Response)
{
    // The suffix test takes in whichever operation answered, so one reader serves replies of
    // differently named operations.
    for (const XmlNode& r : saida.childElements())
        if (r.localName().endsWith(QLatin1String("Resposta")))
            ListaMensagensXmlNacional(filho(r, "ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"), Response);
    ListaMensagensXmlNacional(filho(saida, "ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"), Response);
}

// Every element of local name `nome` below `n`, in document order (none looked for inside one found).
QList<XmlNode> todosAbaixo(const XmlNode& n, QByteArrayView nome)
{
    QList<XmlNode> r;
    // A node found is added and not entered, others are searched in turn. With a group holding two
    // "NFSe" the result is those two in order, and an "NFSe" nested in the first is not reported
    // again.
    for (const XmlNode& f : n.childElements())
        r += f.hasLocalName(nome) ? QList<XmlNode>{f} : todosAbaixo(f, nome);
    return r;
}

// The whole national NFS-e in place of the DPS: no environment element, the Ids written empty, no IBS/CBS group of
// the NFS-e.
class TNFSeW_DigifredAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

    bool GerarXml() override
    {
        // Configuration and INI parameters are loaded first because both may set the fields
        // changed below; the overrides have to be the last word before the XML is generated.
        Configuracao();
        CarregarIniParamsTab(true);
        ListaDeAlertas().clear();
        NrOcorrtpAmb = -1;
        IDNFSeVazio = IDDPSVazio = true;
        GerarTagIBSCBSNFSe = false;
        // A fresh document for each run, so nothing of an earlier generation stays under the new
        // root.
        FDocument = std::make_unique<XmlDocument>();
        FDocument->setRoot(GerarXmlNFSe());
        return true;
    }
};

} // namespace

class TZUDaNFSeXWebserviceDigifredAPIPropria : public TZUDaNFSeXWebserviceSoapNacional {
public:
    using TZUDaNFSeXWebserviceSoapNacional::TZUDaNFSeXWebserviceSoapNacional;

    QString GerarNFSe(const QString&, const QString& AMSG) override { return operacao(QStringLiteral("GerarNfse"), AMSG); }
    // The substitution's cancellation goes to its own operation: the event's element under the request says which.
    QString EnviarEvento(const QString&, const QString& AMSG) override
    {
        // The built message is parsed again because only its text reaches this method.
        // PrepararEnviarEvento names the group with the event's code, so "e105102" leads to
        // SubstituirNfse; any other code, or a message without the expected elements, leads to
        // CancelarNfse.
        const XmlDocument doc = XmlDocument::parse(AMSG);
        const XmlNode pedido = filho(ElementoAbaixo(doc.root(), "pedRegEvento"), "infPedReg");
        return operacao(filho(pedido, "e105102") ? QStringLiteral("SubstituirNfse") : QStringLiteral("CancelarNfse"), AMSG);
    }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Nacional(AMSG); }

protected:
    // The document the town put in "outputXML" parsed as its own.
    QString DocumentoDaCidade(const QString& s) override
    {
        // Without this step the inner document would remain plain text of "outputXML" and the
        // element searches of the readers would find nothing in it.
        return soap::AbrirDocumentoInterno(s, {QStringLiteral("outputXML")});
    }

private:
    QString operacao(const QString& nome, const QString& AMSG)
    {
        // Keeps the bare message before it is wrapped in the envelope.
        FPMsgOrig = AMSG;
        const QString uri = NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kWsdlNacional));
        // CDATA carries the XML as text of the parameter, so its own elements do not become part
        // of the SOAP body's structure.
        const QString corpo = soap::Montar(E::Grupo(QStringLiteral("tns:") + nome,
                                                    {E::Com(QStringLiteral("tns:param"), AMSG, soap::Forma::CData)}));
        // The prefix used in the body is declared here; without the declaration "tns:" would be
        // unbound and the envelope invalid.
        return Executar(nome, corpo, {}, {DeclaracaoNamespace(QStringLiteral("tns"), uri)});
    }
};

void TZUDaNFSeProviderDigifredAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.QuebradeLinha = QStringLiteral("|");
    g.ConsultaLote = false;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    // These names must match the root that GerarXmlNFSe writes, the NFS-e and not the DPS the
    // national layout normally sends.
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("infNFSe");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("NFSe");
    // Agrees with PrepararEmitir and PrepararEnviarEvento, which build and save their messages
    // with no signing step.
    FConfigAssinar.RpsGerarNFSe = false;
    FConfigAssinar.EnviarEvento = false;
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderDigifredAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_DigifredAPIPropria>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDigifredAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    // FPath and FMethod are read at this moment, so the Preparar step has to run before the client
    // is created. After an emission or event the path is empty and the call goes to the service's
    // plain address.
    return std::make_unique<TZUDaNFSeXWebserviceDigifredAPIPropria>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath,
                                                                    FMethod, QStringLiteral("text/xml"));
}

QString TZUDaNFSeProviderDigifredAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    // Only emission and event messages with content lose their line breaks; the rest, blank ones
    // included, pass through unchanged.
    if ((aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento) || AMensagem.trimmed().isEmpty())
        return AMensagem;
    return semQuebras(AMensagem);
}

void TZUDaNFSeProviderDigifredAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // When the count check fails nothing is generated or saved, and the path and method are left
    // alone.
    if (!ValidarQuantidadeDps(Response, Response.MaxRps))
        return;
    TNotasFiscais& notas = Componente().NotasFiscais();
    QString envio;
    for (int i = 0; i < notas.Count(); ++i) {
        TNotaFiscal& nota = notas.Items(i);
        nota.GerarXML();
        // Cleaned before saving and joining, so the file kept on disk holds the same text that is
        // sent.
        nota.XmlRps = utf8SemQuebras(nota.XmlRps);
        SalvarXmlRps(nota);
        envio += nota.XmlRps;
    }
    Response.ArquivoEnvio = envio;
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderDigifredAPIPropria::LerResposta(TNFSeWebserviceResponse& Response, const XmlNode& raiz,
                                                      const char* resposta)
{
    // The caller names the answer element it expects. If it is missing, this block is skipped and
    // only the repository's answer can still fill the response.
    const XmlNode r = filho(saidaDe(raiz), resposta);
    if (r) {
        ListaMensagensXmlNacional(filho(r, "ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"), Response);
        // The alert list has priority. Only when there is none is a single MensagemErro placed
        // directly in the answer taken, and it is filed as an alert, so it does not by itself
        // prevent success.
        if (const XmlNode alertas = filho(r, "ListaMensagemAlertaRetorno")) {
            AlertasXmlNacional(alertas, QStringLiteral("MensagemRetorno"), Response);
        } else if (!texto(r, "MensagemErro").isEmpty()) {
            mensagem(Response.Alertas, texto(r, "Codigo"), texto(r, "MensagemErro"), texto(r, "Correcao"));
        }
        // Set even when the elements are absent, so values from before the call do not survive an
        // answer element.
        Response.Data = data(r, "dhRecebimento", TZUDaTipoCampo::tcDatHor);
        Response.Protocolo = texto(r, "protocolo");
        Response.Situacao = texto(r, "status");
    }
    // Two nested elements differ only in the case of their first letter, and both levels have to
    // be passed to reach the text.
    const XmlNode adn = filho(filho(ElementoAbaixo(raiz, "respostaADN", 3), "RespostaADN"), "resposta");
    if (!adn)
        return;
    // The national repository's answer, as JSON text.
    QJsonParseError falha{};
    const QJsonDocument json = QJsonDocument::fromJson(adn.text().trimmed().toUtf8(), &falha);
    // Text that cannot be read as a JSON object becomes an error, which keeps the callers from
    // reporting success.
    if (falha.error != QJsonParseError::NoError || !json.isObject()) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + falha.errorString());
        return;
    }
    const QJsonObject o = json.object();
    // The first 19 characters hold date and time to the second (yyyy-MM-ddTHH:mm:ss); fraction and
    // offset are cut off, so the time is taken as local. This replaces the date read from the
    // town's answer.
    Response.Data = QDateTime::fromString(o.value(QStringLiteral("DataHoraProcessamento")).toString().left(19), Qt::ISODate);
    // The access key goes into Link, where TratarRetornoEmitir accepts it as proof of issue. With
    // several entries the last one stands; with an empty list Link is left as it was.
    for (const QJsonValue& v : o.value(QStringLiteral("Lote")).toArray())
        Response.Link = v.toObject().value(QStringLiteral("ChaveAcesso")).toString();
}

void TZUDaNFSeProviderDigifredAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerResposta(Response, raiz, "GerarNfseResposta");
        // A null pointer stands for an empty list, which avoids asking for item 0 of nothing.
        TNotaFiscal* primeira = Componente().NotasFiscais().Count() > 0 ? &Componente().NotasFiscais().Items(0) : nullptr;
        const auto lida = CarregarNFSeNacional(ElementoAbaixo(saidaDe(raiz), "NFSe"), primeira);
        if (lida) {
            // Runs after LerResposta, so number, key and date of the returned note win over what
            // the answer's own fields gave.
            Response.NumeroNota = lida->numero;
            Response.CodigoVerificacao = lida->chave;
            Response.Data = lida->data;
        }
        // Without errors, either a readable NFS-e or a key in Link is enough. With neither,
        // semNfse is called so that the caller gets a reason; with errors present, those already
        // explain the failure.
        Response.Sucesso = Response.Erros.Count() == 0 && (lida || !Response.Link.isEmpty());
        if (Response.Erros.Count() == 0 && !Response.Sucesso)
            semNfse(Response);
    });
}

void TZUDaNFSeProviderDigifredAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Has to precede the base step, so that the DPS is already identified when the query is
    // prepared.
    IdentificarDps(Response);
    TZUDaNFSeProviderPadraoNacional::PrepararConsultaNFSeporRps(Response);
}

bool TZUDaNFSeProviderDigifredAPIPropria::LerConsultaXml(TNFSeWebserviceResponse& Response)
{
    // Stays false if the reply cannot be opened and the block below never runs.
    bool lida = false;
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode saida = saidaDe(raiz) ? saidaDe(raiz) : raiz;
        // Messages are gathered before success is decided, because that depends on the error
        // count.
        mensagensDaSaida(saida, Response);
        const auto nfse = CarregarNFSeNacional(ElementoAbaixo(saida, "NFSe"));
        if (nfse) {
            lida = true;
            Response.NumeroNota = nfse->numero;
            Response.idNota = nfse->chave;
            Response.Data = nfse->data;
        }
        // A note that comes along with an error still fills the fields and makes the method return
        // true, so the return value means "a note was read" and Sucesso carries the outcome.
        Response.Sucesso = lida && Response.Erros.Count() == 0;
        if (!lida && Response.Erros.Count() == 0)
            semNfse(Response);
    });
    return lida;
}

// The town answers its queries in XML; only the national repository's own answer comes as JSON.
void TZUDaNFSeProviderDigifredAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Only text starting with "{" goes to the base; an empty or unexpected reply is handled as
    // XML. The query by key below tests the other way round and sends whatever does not start with
    // "<" to the base.
    if (Response.ArquivoRetorno.trimmed().startsWith(QLatin1Char('{'))) {
        TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporRps(Response);
        return;
    }
    if (LerConsultaXml(Response))
        Response.CodigoVerificacao = Response.idNota;
}

void TZUDaNFSeProviderDigifredAPIPropria::TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    if (!Response.ArquivoRetorno.trimmed().startsWith(QLatin1Char('<'))) {
        TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporChave(Response);
        return;
    }
    LerConsultaXml(Response);
}

void TZUDaNFSeProviderDigifredAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    if (p.chNFSe.isEmpty()) {
        erro(Response, "X004", QStringLiteral("Nenhum Evento adicionado ao componente"));
        return;
    }
    // The event names the NFS-e by the number inside its key: a key without it is refused, not sent as zero.
    bool numerica = false;
    // Characters 28 to 36 of the key: "000001234" there gives 1234. The length is tested as well,
    // because a 35-character key would still yield eight digits that convert.
    const qint64 nDFSe = p.chNFSe.mid(27, 9).toLongLong(&numerica);
    if (p.chNFSe.size() < 36 || !numerica) {
        erro(Response, "X118", QStringLiteral("Chave da NFSe inválida: ") + p.chNFSe);
        return;
    }
    const QString autor = AutorEventoNacional(Componente());
    const QString codigo = tpEventoToStr(p.tpEvento);
    // With key K, code e105102 and request number 1, idPedido is K105102 and p.ID is K105102001.
    // The request's Id becomes PREK105102, without the number, and the event's EVTK105102001.
    const QString idPedido = p.chNFSe + soDigitos(codigo);
    p.ID = idPedido + QStringLiteral("%1").arg(p.nPedRegEvento, 3, 10, QLatin1Char('0'));
    const auto c = [](const char* nome, const QString& valor) { return E::Com(QString::fromLatin1(nome), valor); };
    // Formatted once and used for both dhEvento and dhProc, so the two times in the document
    // cannot differ.
    const QString dh = DataHoraEventoNacional(Componente(), p.dhEvento);
    QList<E> evento{E::Com(QStringLiteral("xDesc"), tpEventoToDescr(p.tpEvento))};
    evento += MotivoEventoNacional(p, true);
    const QString versao = FConfigWebServices.VersaoAtrib;
    // A 14-digit author is written as CNPJAutor and an 11-digit one as CPFAutor, hence the limit
    // at 13. The group named by codigo is what EnviarEvento later looks at to choose the
    // operation.
    const E pedido = E::Grupo(
        QStringLiteral("pedRegEvento"),
        {E::Grupo(QStringLiteral("infPedReg"),
                  {c("tpAmb", QString::number(p.tpAmb)), c("verAplic", p.verAplic), c("dhEvento", dh),
                   c(autor.size() > 13 ? "CNPJAutor" : "CPFAutor", autor), c("chNFSe", p.chNFSe), E::Grupo(codigo, evento)},
                  {{QStringLiteral("Id"), QStringLiteral("PRE") + idPedido}})},
        {{QStringLiteral("versao"), versao}});
    // Wraps the request in a complete event. The note's number is written from its numeric value,
    // so the leading zeros of the key are gone: 000001234 appears as 1234.
    const QString xml = soap::Montar(E::Grupo(
        QStringLiteral("evento"),
        {E::Grupo(QStringLiteral("infEvento"),
                  {c("verAplic", p.verAplic), c("ambGer", QStringLiteral("1")), c("nSeqEvento", QStringLiteral("1")),
                   c("dhProc", dh), c("nDFSe", QString::number(nDFSe)), pedido},
                  {{QStringLiteral("Id"), QStringLiteral("EVT") + p.ID}})},
        {{QStringLiteral("xmlns"), FConfigMsgDados.EnviarEvento.xmlns}, {QStringLiteral("versao"), versao}}));
    // Assigned before saving, so the file and the message sent are the same text.
    Response.ArquivoEnvio = utf8SemQuebras(xml);
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderDigifredAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode saida = saidaDe(raiz);
        // The answer is recognised by what came back, not by what was sent; when no substitution
        // answer is present, the cancellation's name is assumed and its presence is tested below.
        const char* resposta = filho(saida, "SubstituirNfseResposta") ? "SubstituirNfseResposta" : "CancelarNfseResposta";
        LerResposta(Response, raiz, resposta);
        // An answer that is neither the town's nor the repository's says nothing of the event.
        if (!filho(saida, resposta) && !ElementoAbaixo(raiz, "respostaADN", 3)) {
            erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
            return;
        }
        Response.Sucesso = Response.Erros.Count() == 0;
        // A substitution can succeed as an event and still leave SucessoCanc false, since that
        // flag is kept for the plain cancellation.
        Response.SucessoCanc = Response.Sucesso && Response.InfEvento.pedRegEvento.tpEvento == TtpEvento::teCancelamento;
    });
}

// ---- the services left to the national base, whose replies the town gives in XML ----

bool TZUDaNFSeProviderDigifredAPIPropria::LerOutroXml(TNFSeWebserviceResponse& Response, const char* codigo,
                                                      const QString& falha, const std::function<bool(const XmlNode&)>& ler)
{
    // False means "not XML, nothing touched", and the caller then hands the reply to the national
    // base. True means the reply was dealt with, even if it ended in errors.
    if (!Response.ArquivoRetorno.trimmed().startsWith(QLatin1Char('<')))
        return false;
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode saida = saidaDe(raiz) ? saidaDe(raiz) : raiz;
        mensagensDaSaida(saida, Response);
        // The service's own reader runs only when the town reported no error. The count is checked
        // again afterwards because the reader may add errors itself.
        const bool lido = Response.Erros.Count() == 0 && ler(saida);
        Response.Sucesso = lido && Response.Erros.Count() == 0;
        // The general failure is added only if nothing more precise was reported, so an XML reply
        // ends either in success or with at least one error.
        if (!lido && Response.Erros.Count() == 0)
            erro(Response, codigo, falha);
    });
    return true;
}

void TZUDaNFSeProviderDigifredAPIPropria::GuardarEvento(const XmlNode& evento, TNFSeResumoCollectionItem& r,
                                                        TNFSeWebserviceResponse& Response)
{
    // The event is taken out as a document of its own, and that same text is read, kept in the
    // summary and saved to file.
    const QString xml = QString::fromUtf8(XmlDocument::elementToXml(evento));
    const EventoLido e = lerEvento(xml);
    // The summary keeps the values of its own event, while Response is overwritten on each call
    // and ends up with the last event's.
    r.ChaveDFe = r.idNota = Response.idNota = e.idNota;
    r.TipoEvento = tpEventoToStr(e.tpEvento);
    r.TipoDoc = QStringLiteral("Evento de ") + tpEventoToDescr(e.tpEvento);
    r.idEvento = e.idEvento;
    r.nSeqEvento = e.nSeqEvento;
    r.Data = Response.Data = e.data;
    r.tpEvento = e.tpEvento;
    r.XmlRetorno = xml;
    Response.PathNome = SalvarXmlEvento(e.idEvento + QStringLiteral("-procEveNFSe"), xml);
}

void TZUDaNFSeProviderDigifredAPIPropria::TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& Response)
{
    const bool xml = LerOutroXml(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."), [&](const XmlNode& saida) {
        const QList<XmlNode> eventos = todosAbaixo(saida, "evento");
        for (const XmlNode& ev : eventos) {
            // One summary per event, in document order; the fields copied to Response below are
            // those of the last one.
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            GuardarEvento(ev, r, Response);
            Response.idEvento = r.idEvento;
            Response.nSeqEvento = r.nSeqEvento;
            Response.tpEvento = r.tpEvento;
            Response.SucessoCanc = r.tpEvento == TtpEvento::teCancelamento;
        }
        // With no event found, LerOutroXml turns this false into error X211.
        return !eventos.isEmpty();
    });
    if (!xml)
        TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultarEvento(Response);
}

void TZUDaNFSeProviderDigifredAPIPropria::TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& Response)
{
    const bool xml = LerOutroXml(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."), [&](const XmlNode& saida) {
        bool algum = false;
        for (const XmlNode& n : todosAbaixo(saida, "NFSe")) {
            const auto lida = CarregarNFSeNacional(n);
            // An unreadable note is passed over before New is called, so no blank summary is left;
            // if nothing else is found, the result is X203.
            if (!lida)
                continue;
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.ChaveDFe = lida->chave;
            r.NumeroNota = lida->numero;
            r.Data = lida->data;
            r.TipoDoc = QStringLiteral("NFSE");
            algum = true;
        }
        // Events follow all the notes in Resumos, whatever their order in the reply.
        for (const XmlNode& ev : todosAbaixo(saida, "evento")) {
            GuardarEvento(ev, Response.Resumos.New(), Response);
            algum = true;
        }
        return algum;
    });
    if (!xml)
        TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultarDFe(Response);
}

// The town's XML holds no parameter list of a known form: its messages, or the failure; never an empty success.
void TZUDaNFSeProviderDigifredAPIPropria::TratarRetornoConsultarParam(TNFSeConsultarParamResponse& Response)
{
    // The reader given here always answers false, so an XML reply cannot set Sucesso: it yields
    // the town's errors or else X216. Other formats go on to the base.
    if (!LerOutroXml(Response, "X216", QStringLiteral("Não foi retornado nenhum parâmetro do município."),
                     [](const XmlNode&) { return false; }))
        TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultarParam(Response);
}

// A DANFSE is a PDF: an XML reply is the town's messages, or the failure; it is never saved as the PDF.
void TZUDaNFSeProviderDigifredAPIPropria::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response)
{
    // Works the same way with X214; a reply that does not start with "<" reaches the base, which
    // handles the document itself.
    if (!LerOutroXml(Response, "X214", QStringLiteral("Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado."),
                     [](const XmlNode&) { return false; }))
        TZUDaNFSeProviderPadraoNacional::TratarRetornoObterDANFSE(Response);
}

} // namespace kiv::fiscal::nfse
