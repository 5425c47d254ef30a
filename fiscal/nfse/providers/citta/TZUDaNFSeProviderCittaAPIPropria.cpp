/*
 * Emits, queries and sends events through a JSON API that carries national-layout XML as gzip in
 * Base64. The preparing methods build and sign the documents, AjustarMensagemEnvio wraps them in
 * the JSON list and sets path and verb, and the client is then created with that address. Emission
 * keeps its coded notes in a member list between preparing and sending, so the two steps must run
 * in that order on the same provider. The reading methods collect messages from the reply and its
 * entries, and turn exceptions into an X999 error instead of letting them out.
 */
#include "fiscal/nfse/providers/citta/TZUDaNFSeProviderCittaAPIPropria.h"

#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "platform/xml/XmlDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Upper limit of notes in one emission; it is both checked and reported to the caller as MaxRps.
constexpr int kMaximoNotas = 50;

void erro(TNFSeWebserviceResponse& r, const QString& codigo, const QString& descricao)
{
    TNFSeEventoCollectionItem& i = r.Erros.New();
    i.Codigo = codigo;
    i.Descricao = descricao;
}

void erroDeConexao(TNFSeWebserviceResponse& r, const std::exception& e)
{
    // The library's own exception carries its message as a QString; for other exceptions the text
    // of what() is read as UTF-8.
    const auto* z = dynamic_cast<const EZUDaException*>(&e);
    erro(r, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + (z ? z->message() : QString::fromUtf8(e.what())));
}

QString gzipBase64(const QString& texto) { return QString::fromLatin1(CompactarGzip(texto.toUtf8()).toBase64()); }

// The reply as JSON; nothing in it gives "X201".
bool lerJson(TNFSeWebserviceResponse& r, QJsonObject& json)
{
    if (r.ArquivoRetorno.trimmed().isEmpty()) {
        erro(r, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return false;
    }
    // Text that does not parse as a JSON object becomes an empty object, and the function still
    // returns true; callers then see missing values rather than a failure here.
    json = QJsonDocument::fromJson(r.ArquivoRetorno.toUtf8()).object();
    return true;
}

bool statusDeSucesso(const TNFSeWebserviceResponse& r)
{
    // A status of 0 is accepted along with 200 to 299, so a reply without a recorded status is
    // judged by its messages alone.
    return r.RespStatusCode == 0 || (r.RespStatusCode >= 200 && r.RespStatusCode < 300);
}

// The whole national NFS-e in place of the DPS, no environment element, no namespace prefix on the RPS.
class TNFSeW_CittaAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

    bool GerarXml() override
    {
        // The base configuration runs first because the two settings below override it. The alerts
        // of an earlier run are cleared before the new document is built, so the list belongs to
        // this one.
        Configuracao();
        NrOcorrtpAmb = -1;
        GerarNSRps = false;
        CarregarIniParamsTab(true);
        ListaDeAlertas().clear();
        FDocument = std::make_unique<XmlDocument>();
        FDocument->setRoot(GerarXmlNFSe());
        return true;
    }
};

} // namespace

QString TZUDaNFSeXWebserviceCittaAPIPropria::TratarXmlRetornado(const QString& aXML)
{
    const QString texto = TZUDaNFSeXWebservicePadraoNacional::TratarXmlRetornado(aXML);
    const QJsonObject o = QJsonDocument::fromJson(texto.toUtf8()).object();
    // The test is on the "code" member of the JSON body, not on the HTTP status. A missing or
    // non-numeric code reads as 0, so other replies pass through untouched.
    if (o.value(QStringLiteral("code")).toInt() != 404)
        return texto;
    // The service's "not found" becomes one error of the national reply shape, with its message.
    return RespostaDeErroNacional(o.value(QStringLiteral("message")).toString());
}

void TZUDaNFSeProviderCittaAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("|");
    // These names must match the document that the writer produces, since PrepararEmitir passes
    // them to the signer to find the element to sign and its container.
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("infNFSe");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("NFSe");
    FConfigMsgDados.EnviarEvento.InfElemento = QStringLiteral("infEvento");
    FConfigMsgDados.EnviarEvento.DocElemento = QStringLiteral("evento");
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderCittaAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_CittaAPIPropria>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCittaAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    // Path and verb are read at this moment. Whatever sets them, AjustarMensagemEnvio or the
    // preparing of a query, has to run before the client is created.
    return std::make_unique<TZUDaNFSeXWebserviceCittaAPIPropria>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath,
                                                                 FMethod, QStringLiteral("application/json"));
}

// Builds the body for the two operations that post documents. Two notes give
// {"LoteXmlGZipB64":["a","b"]}, where a and b stand for the coded texts; other operations get
// their message back unchanged, and path and verb stay as they were.
QString TZUDaNFSeProviderCittaAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    QJsonArray lista;
    if (aMetodo == TMetodo::tmGerar) {
        // The notes go to the service address itself, whatever an earlier call left as the path.
        FPath.clear();
        // The entries come from the list filled by PrepararEmitir, not from the message argument,
        // which is the same texts joined without a separator and cannot be split again.
        for (const QString& n : FLote)
            lista.append(n);
    } else if (aMetodo == TMetodo::tmEnviarEvento) {
        FPath = QStringLiteral("/eventos");
        // An event goes alone, so the list has one entry, compressed here and not while preparing.
        lista.append(gzipBase64(AMensagem));
    } else {
        return AMensagem;
    }
    FMethod = QStringLiteral("POST");
    QJsonObject o;
    o.insert(QStringLiteral("LoteXmlGZipB64"), lista);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void TZUDaNFSeProviderCittaAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // Emptied before the count is checked, so a refused emission leaves no notes of an earlier one
    // to be sent.
    FLote.clear();
    Response.MaxRps = kMaximoNotas;
    if (!ValidarQuantidadeDps(Response, kMaximoNotas))
        return;
    TNotasFiscais& notas = Componente().NotasFiscais();
    // Names the attribute that identifies the element to sign: the configured one when the
    // signature carries a URI, "ID" otherwise.
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    const bool lote = Response.ModoEnvio == TmodoEnvio::meLoteAssincrono || Response.ModoEnvio == TmodoEnvio::meLoteSincrono;
    // Batch and single modes have separate switches. With Rps on and RpsGerarNFSe off, for
    // example, notes sent in either batch mode are signed and those sent in other modes are not.
    const bool assinar = (FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && !lote);
    for (int i = 0; i < notas.Count(); ++i) {
        TNotaFiscal& nota = notas.Items(i);
        nota.GerarXML();
        // The order matters: line breaks go before signing, because changing the text afterwards
        // would break the signature, and the signed text is what gets stored, saved and
        // compressed.
        QString xml = utf8SemQuebras(nota.XmlRps);
        if (assinar)
            xml = Componente().SSL().Assinar(xml, FConfigMsgDados.XmlRps.DocElemento, FConfigMsgDados.XmlRps.InfElemento,
                                             {}, {}, {}, idAttr);
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        FLote.append(gzipBase64(xml));
    }
    // This joined text is the record of what was prepared; the list itself is what is posted.
    Response.ArquivoEnvio = FLote.join(QString());
}

std::optional<QJsonArray> TZUDaNFSeProviderCittaAPIPropria::LerLote(TNFSeWebserviceResponse& Response)
{
    QJsonObject json;
    if (!lerJson(Response, json))
        return std::nullopt;
    Response.Data = QDateTime::fromString(json.value(QStringLiteral("DataHoraProcessamento")).toString(), Qt::ISODate);
    // Messages are gathered at both levels, so a single refused entry is enough to leave an error
    // in the response. Nothing is returned only when the reply is blank; a reply without "Lote"
    // gives an empty list.
    ProcessarMensagemErros(json, Response, QStringLiteral("Erros"));
    const QJsonArray lote = json.value(QStringLiteral("Lote")).toArray();
    for (const QJsonValue& v : lote)
        ProcessarMensagemErros(v.toObject(), Response, QStringLiteral("Erros"));
    return lote;
}

void TZUDaNFSeProviderCittaAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    try {
        const std::optional<QJsonArray> lote = LerLote(Response);
        if (!lote)
            return;
        for (const QJsonValue& v : *lote) {
            const QJsonObject o = v.toObject();
            TNFSeResumoCollectionItem& resumo = Response.Resumos.New();
            resumo.idNota = o.value(QStringLiteral("id")).toString();
            resumo.Link = o.value(QStringLiteral("ChaveAcesso")).toString();
            // The response has room for one note only, so with several entries it ends up with the
            // data of the last; the summaries keep one record for each entry.
            Response.idNota = resumo.idNota;
            Response.Link = resumo.Link;
            const QString b64 = o.value(QStringLiteral("xmlGZipB64")).toString();
            // An entry without a document, such as a refused one, keeps its summary with id and
            // link only.
            if (b64.isEmpty())
                continue;
            // A document that cannot be decoded or read adds an error but does not stop the
            // entries after it.
            try {
                const QString xml = DecodificarDocumentoNacional(b64);
                resumo.XmlRetorno = xml;
                const XmlDocument doc = XmlDocument::parse(xml);
                const XmlNode inf = doc.root().childByLocalName(QStringLiteral("infNFSe"));
                Response.NumeroNota = inf.childByLocalName(QStringLiteral("nNFSe")).text().trimmed();
                resumo.NumeroNota = Response.NumeroNota;
                Response.Data = ObterConteudoNo(inf.childByLocalName(QStringLiteral("dhProc")), TZUDaTipoCampo::tcDatHor)
                                    .toDateTime();
                // The readable note takes the place of the JSON reply. This is possible because
                // the list was already copied out of it by LerLote.
                Response.ArquivoRetorno = xml;
                const QString nDPS = NumeroDpsDaNFSe(inf);
                // The returned note is matched to the one in memory by its DPS number, and it is
                // saved only if loading it gives a note.
                if (TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(nDPS), xml))
                    SalvarXmlNfse(*nota);
            } catch (const std::exception& e) {
                erroDeConexao(Response, e);
            }
        }
        // An empty list is no success even without messages. Errors raised while decoding count
        // too, so one unreadable note makes the whole emission unsuccessful.
        Response.Sucesso = Response.Erros.Count() == 0 && statusDeSucesso(Response) && !lote->isEmpty();
    } catch (const std::exception& e) {
        erroDeConexao(Response, e);
    }
}

void TZUDaNFSeProviderCittaAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    TZUDaNFSeProviderPadraoNacional::PrepararConsultaNFSeporRps(Response);
    if (Response.Erros.Count() > 0)
        return;
    // The query has no body of its own: the number becomes the last part of the address, so "123"
    // gives "/123". It is stored as the message sent for the record.
    FPath = QLatin1Char('/') + Response.NumeroRps;
    Response.ArquivoEnvio = FPath;
}

void TZUDaNFSeProviderCittaAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    try {
        QJsonObject json;
        if (!lerJson(Response, json))
            return;
        ProcessarMensagemErros(json, Response, QStringLiteral("Erros"));
        Response.Sucesso = Response.Erros.Count() == 0 && statusDeSucesso(Response);
        Response.Link = json.value(QStringLiteral("url")).toString();
        // Going through a variant gives text whether the service writes the status as a number or
        // as a string.
        Response.Situacao = json.value(QStringLiteral("status")).toVariant().toString();
    } catch (const std::exception& e) {
        erroDeConexao(Response, e);
    }
}

void TZUDaNFSeProviderCittaAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    // Checked before the base method, which would otherwise start building a request without a
    // note key.
    if (p.chNFSe.isEmpty()) {
        erro(Response, QStringLiteral("X004"), QStringLiteral("Nenhum Evento adicionado ao componente"));
        return;
    }
    // The national request, then the event document around it.
    TZUDaNFSeProviderPadraoNacional::PrepararEnviarEvento(Response);
    if (Response.Erros.Count() > 0)
        return;
    // The request is embedded in another document, where an XML declaration in the middle would be
    // malformed.
    const QString pedido = SemDeclaracaoXml(Response.ArquivoEnvio);
    // The time of the request is reused as the processing time of the event around it, so both
    // agree.
    const QString dh = XmlDocument::parse(pedido)
                           .root()
                           .childByLocalName(QStringLiteral("infPedReg"))
                           .childByLocalName(QStringLiteral("dhEvento"))
                           .text();
    bool numero = false;
    // Takes the 13 characters that start at index 23 of the key as the document number.
    // "0000000000123" there gives 123, as the conversion drops the leading zeros; a part that is
    // not numeric gives 0.
    const qint64 nDFSe = p.chNFSe.mid(23, 13).toLongLong(&numero);
    // The sequence is padded to three digits, so request 1 adds "001" to the identifier.
    const QString idEvento = p.ID + QStringLiteral("%1").arg(p.nPedRegEvento, 3, 10, QLatin1Char('0'));
    // Values are escaped here because the event is assembled as text; the request is added as it
    // is, since it is already XML.
    const auto el = [](const QString& tag, const QString& valor) -> QString {
        return QLatin1Char('<') + tag + QLatin1Char('>') + valor.toHtmlEscaped() + QStringLiteral("</") + tag
               + QLatin1Char('>');
    };
    const QString xml = QStringLiteral("<evento versao=\"1.00\" xmlns=\"") + QString::fromLatin1(kNamespace)
                        + QStringLiteral("\"><infEvento Id=\"EVT") + idEvento.toHtmlEscaped() + QStringLiteral("\">")
                        + el(QStringLiteral("verAplic"), p.verAplic) + el(QStringLiteral("ambGer"), QString::number(p.tpAmb))
                        + el(QStringLiteral("nSeqEvento"), QStringLiteral("1")) + el(QStringLiteral("dhProc"), dh)
                        + el(QStringLiteral("nDFSe"), QString::number(numero ? nDFSe : 0)) + pedido
                        + QStringLiteral("</infEvento></evento>");
    Response.ArquivoEnvio = utf8SemQuebras(xml);
    // Saved under the request's identifier, without the sequence that the event's own Id carries.
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
}

void TZUDaNFSeProviderCittaAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    try {
        // Only the messages matter for an event; the list itself is not used. A blank reply has
        // already been reported by LerLote.
        if (!LerLote(Response))
            return;
        Response.Sucesso = Response.Erros.Count() == 0 && statusDeSucesso(Response);
        // The cancellation flag is set only for a successful event of the cancellation type, so
        // other events succeed without marking the note as cancelled.
        Response.SucessoCanc = Response.Sucesso && Response.InfEvento.pedRegEvento.tpEvento == TtpEvento::teCancelamento;
    } catch (const std::exception& e) {
        erroDeConexao(Response, e);
    }
}

} // namespace kiv::fiscal::nfse
