/*
 * Sends DPS and events to a REST service as compressed XML inside JSON and turns the replies back
 * into response fields. Each operation is a pair: a Preparar method checks the input and leaves
 * the message in ArquivoEnvio, and its TratarRetorno method reads ArquivoRetorno. For a send or an
 * event, AjustarMensagemEnvio must run between the two, since it wraps the message in the batch
 * and sets FPath and FMethod; the queries set both themselves. The reply handlers collect failures
 * in Response.Erros and give each returned document its own entry in Response.Resumos.
 */
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronimAPIPropria.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;

namespace {

// The API answers 200 to what it reads and 201 to what it records; 0 is a transport that told no status.
bool statusDeSucesso(const TNFSeWebserviceResponse& r)
{
    return r.RespStatusCode == 0 || r.RespStatusCode == 200 || r.RespStatusCode == 201;
}

// Encodes reserved characters too, so "A/1" becomes "A%2F1" and stays one path segment. The result
// is plain ASCII, so fromLatin1 loses nothing.
QString segmento(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

// A missing field or one that is not a JSON string gives an empty text. Fields that may come as a
// number, such as "situacao" and "tipo", are therefore read through toVariant instead.
QString jsonTexto(const QJsonObject& o, const char* nome) { return o.value(QLatin1String(nome)).toString(); }

// The first 19 characters are the date and time down to the second:
// "2024-05-10T14:30:00.123-03:00" is read as "2024-05-10T14:30:00". The fraction and offset are
// dropped without converting the time, and an unreadable text gives an invalid date.
QDateTime dataIso(const QString& t) { return QDateTime::fromString(t.left(19), Qt::ISODate); }

// The batch body: each DPS or event one text of the array.
QString corpoDoLote(const QStringList& textos)
{
    QJsonArray a;
    for (const QString& t : textos)
        a.append(t);
    // Two texts "A" and "B" give {"loteXmlGZipB64":["A","B"]}; a single event still goes as an
    // array of one.
    QJsonObject o;
    o.insert(QStringLiteral("loteXmlGZipB64"), a);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The XML is trimmed and encoded as UTF-8 before gzip, and Base64 comes last so that the bytes can
// travel as JSON text. The Base64 has no line feed, which is what lets PrepararEmitir use one as
// separator.
QString compactado(const QString& xml) { return QString::fromLatin1(CompactarGzip(semQuebras(xml.trimmed()).toUtf8()).toBase64()); }

} // namespace

// The clock time of `d` is written as it stands and the offset is only appended, with no
// conversion between zones. If the state's offset is "-03:00", 14:30 on 10 May 2024 becomes
// "2024-05-10T14:30:00-03:00". `d` is also handed to the offset lookup, so the offset can depend
// on the date.
QString DataHoraEventoNacional(TZUDaNFSeX& componente, const QDateTime& d)
{
    const QString uf = componente.Configuracoes().WebServices().UF();
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
           + componente.Configuracoes().WebServices().TimeZoneConf.TimeZoneParaUF(SiglaUFToCodigo(uf), d);
}

// Letters are kept along with digits, so a document with letters survives: "AB.123.456/0001-00"
// becomes "AB123456000100". The length of this result later decides whether the author is written
// as CNPJ or CPF, so no punctuation may remain.
QString AutorEventoNacional(TZUDaNFSeX& componente)
{
    QString autor;
    for (const QChar c : componente.Configuracoes().Geral().Emitente.CNPJ)
        if (c.isLetterOrNumber())
            autor.append(c);
    return autor;
}

QList<E> MotivoEventoNacional(const TpedRegEvento& p, bool rejeicaoEmInfRej)
{
    const auto c = [](const char* nome, const QString& valor) { return E::Com(QString::fromLatin1(nome), valor); };
    // This common form writes the code without padding, so reason 1 goes out as "1"; only the
    // substitution below pads it.
    const QList<E> motivo{c("cMotivo", QString::number(p.cMotivo)), c("xMotivo", p.xMotivo)};
    switch (p.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento: return motivo;
    case TtpEvento::teCancelamentoSubstituicao:
        // Pads with a zero to two digits: 1 becomes "01" and 12 stays "12". The substitute's key
        // must be filled in by the caller, as it is written without a check.
        return {c("cMotivo", QStringLiteral("%1").arg(p.cMotivo, 2, 10, QLatin1Char('0'))), c("xMotivo", p.xMotivo),
                c("chSubstituta", p.chSubstituta)};
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario:
        // The caller chooses the shape of a rejection: the fields inside "infRej", or directly
        // under the event element as PrepararEnviarEvento asks for.
        if (rejeicaoEmInfRej)
            return {E::Grupo(QStringLiteral("infRej"), motivo)};
        return motivo;
    // With an empty list, the event element of any other kind ends up holding only its
    // description.
    default: return {};
    }
}

// Builds the request and also changes `p`: the ID and the sequence number are written back. A
// caller that needs p.ID, as PrepararEnviarEvento does for the file name, must read it after this
// call.
E PedidoRegistroEventoPronim(TZUDaNFSeX& componente, TpedRegEvento& p, const QString& xmlns, const QString& versao,
                             bool rejeicaoEmInfRej)
{
    const QString autor = AutorEventoNacional(componente);
    const QString codigo = tpEventoToStr(p.tpEvento);
    // Only the digits of the code enter the ID, so "e101101" adds "101101" after the key. The
    // "PRE" prefix belongs to the Id attribute alone and is not stored in p.ID.
    p.ID = p.chNFSe + soDigitos(codigo);
    // Whatever sequence the caller set is replaced by 1. The number is neither part of the ID nor
    // written in the element built below.
    if (p.nPedRegEvento != 1)
        p.nPedRegEvento = 1;
    const auto c = [](const char* nome, const QString& valor) { return E::Com(QString::fromLatin1(nome), valor); };
    // The description goes in ahead of the reason fields, and the list keeps that order in the
    // XML.
    QList<E> evento{c("xDesc", tpEventoToDescr(p.tpEvento))};
    evento += MotivoEventoNacional(p, rejeicaoEmInfRej);
    // The event's element is named by the full code, letter included, because an XML name cannot
    // start with a digit. An author of 14 characters is written as CNPJAutor; one of 13 or fewer,
    // such as an 11-digit CPF, as CPFAutor.
    return E::Grupo(QStringLiteral("pedRegEvento"),
                    {E::Grupo(QStringLiteral("infPedReg"),
                              {c("tpAmb", QString::number(p.tpAmb)), c("verAplic", p.verAplic),
                               c("dhEvento", DataHoraEventoNacional(componente, p.dhEvento)),
                               c(autor.size() > 13 ? "CNPJAutor" : "CPFAutor", autor), c("chNFSe", p.chNFSe),
                               E::Grupo(codigo, evento)},
                              {{QStringLiteral("Id"), QStringLiteral("PRE") + p.ID}})},
                    {{QStringLiteral("xmlns"), xmlns}, {QStringLiteral("versao"), versao}});
}

void TZUDaNFSeProviderPronimAPIPropria::Configuracao()
{
    // The base configuration runs first so that nothing it assigns can replace the setting below.
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConfigSchemas.Validar = false;
}

// The send's texts are the DPS's Base64 already; an event is compressed here. Both go in the same batch.
QString TZUDaNFSeProviderPronimAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    // Queries pass through untouched and keep the path and verb that their own Preparar method
    // set.
    if (aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento)
        return AMensagem;
    FPath = QStringLiteral("/EnviarSincrono");
    FMethod = QStringLiteral("POST");
    // An event arrives as plain XML and is compressed only here. A send arrives as texts
    // PrepararEmitir has already compressed, so compressing again would wrap them twice; they are
    // only split back at the line feeds.
    if (aMetodo == TMetodo::tmEnviarEvento)
        return corpoDoLote({compactado(AMensagem)});
    // One DPS a line, each its own text of the batch.
    return corpoDoLote(AMensagem.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

void TZUDaNFSeProviderPronimAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // The limit is set before the count is checked against it. When the check fails, no note is
    // generated and ArquivoEnvio is not filled.
    Response.MaxRps = 50;
    if (!ValidarQuantidadeDps(Response, Response.MaxRps))
        return;
    const QString idAttr = IdAtributoDps();
    const bool assinar = AssinarDps(Response.ModoEnvio);
    TNotasFiscais& notas = Componente().NotasFiscais();
    QStringList lote;
    for (int i = 0; i < notas.Count(); ++i) {
        TNotaFiscal& nota = notas.Items(i);
        // The XML must be generated before the check below, which reads XmlRps.
        nota.GerarXML();
        // What the national schema refuses stops here, before the signature, naming the field.
        const QStringList criticas = CriticarDPSNacional(nota.XmlRps, nota.NFSe());
        // Each complaint carries the RPS number and the loop goes on to the next note, so one
        // attempt reports the problems of the whole batch instead of stopping at the first.
        for (const QString& c : criticas)
            erro(Response, "X800", QStringLiteral("DPS %1: %2").arg(nota.NFSe().IdentificacaoRps.Numero, c));
        if (!criticas.isEmpty())
            continue;
        // Signing has to come before compression, because the signature is made over the XML and
        // the text is no longer XML after the next line.
        DpsAssinada(nota, assinar, idAttr);
        // From here on the note's XmlRps holds Base64 and not XML, so later code must not parse it
        // directly.
        nota.XmlRps = compactado(nota.XmlRps);
        lote << nota.XmlRps;
    }
    // One refused note holds back the whole batch: with three notes and one complaint nothing is
    // sent, although the other two are already signed and compressed.
    if (Response.Erros.Count() > 0)
        return;
    // One compressed DPS per line, the form AjustarMensagemEnvio splits into the entries of the
    // JSON array. Changing the separator here means changing it there.
    Response.ArquivoEnvio = lote.join(QLatin1Char('\n'));
}

namespace {

// The reply's JSON object, with the messages of the reply itself read; false (the failure told) when there is
// nothing more to read.
template <class Ler>
bool inicio(TNFSeWebserviceResponse& r, QJsonObject& json, Ler&& mensagens)
{
    // A blank reply gets its own code, X201, before the parser could report it as malformed JSON.
    if (r.ArquivoRetorno.trimmed().isEmpty()) {
        erro(r, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return false;
    }
    QJsonParseError falha{};
    const QJsonDocument d = QJsonDocument::fromJson(r.ArquivoRetorno.toUtf8(), &falha);
    // Valid JSON is not enough: "[]" parses without error but is no object. In that case the
    // document is not null and the fixed text is used; after a real parse failure the parser's own
    // message is.
    if (falha.error != QJsonParseError::NoError || !d.isObject()) {
        erro(r, "X999", QStringLiteral("Erro de Conexão: ") + (d.isNull() ? falha.errorString() : QStringLiteral("resposta não é um objeto JSON")));
        return false;
    }
    json = d.object();
    // The messages are read before the status is judged, so a refusal with status 400 and a JSON
    // body still delivers its explanation. The caller then gets false and does not look for
    // documents.
    mensagens(json);
    return statusDeSucesso(r);
}

} // namespace

void TZUDaNFSeProviderPronimAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    QJsonObject json;
    const auto erros = [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); };
    try {
        if (!inicio(Response, json, erros))
            return;
    } catch (const std::exception& e) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        return;
    }
    // The processing time stands as the date until a returned note replaces it with its own.
    Response.Data = dataIso(jsonTexto(json, "dataHoraProcessamento"));
    Response.Protocolo = jsonTexto(json, "protocolo");
    const QJsonArray lote = json.value(QStringLiteral("lote")).toArray();
    bool algumaNota = false;
    for (const QJsonValue& v : lote) {
        // The try is inside the loop so that one unreadable document costs one error and the
        // remaining notes are still read.
        try {
            const QJsonObject o = v.toObject();
            erros(o);
            // The summary is created before the document is examined, so an item that was refused
            // and carries no XML still leaves an entry with its id.
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.idNota = jsonTexto(o, "id");
            r.Link = jsonTexto(o, "chaveAcesso");
            r.CodigoVerificacao = jsonTexto(o, "codAutenticidade");
            const QString b64 = jsonTexto(o, "xmlGZipB64");
            // An item without a document is no error by itself, since its messages were read
            // above. The check after the loop covers a batch where no item brought either.
            if (b64.isEmpty())
                continue;
            const QString xml = DecodificarDocumentoNacional(b64);
            // Stored before parsing, so the text remains available in the summary even if reading
            // it throws.
            r.XmlRetorno = xml;
            if (xml.trimmed().isEmpty()) {
                semNfse(Response);
                continue;
            }
            const XmlDocument doc = XmlDocument::parse(xml);
            const auto lida = CarregarNFSeNacional(doc.root());
            if (!lida) {
                semNfse(Response);
                continue;
            }
            algumaNota = true;
            // Response has room for one note, so with several the last one read wins: after notes
            // 101 and 102 NumeroNota is 102. Callers that send a batch should go through Resumos.
            Response.CodigoVerificacao = lida->chave;
            Response.NumeroNota = lida->numero;
            Response.Data = lida->data;
            Response.idNota = filho(doc.root(), "infNFSe").attribute(QStringLiteral("Id")).value_or(QString());
            Response.Link = r.Link;
            // The note's XML takes the place of the JSON reply. The loop is not affected because
            // it runs over `lote`, which was extracted earlier.
            Response.ArquivoRetorno = xml;
            r.NumeroNota = lida->numero;
            r.NumeroRps = lida->nDPS;
            r.SerieRps = lida->serie;
        } catch (const std::exception& e) {
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        }
    }
    // A reply that neither refused nor brought an NFS-e leaves the note's fate open: never a success.
    if (Response.Erros.Count() == 0 && !algumaNota)
        semNfse(Response);
}

void TZUDaNFSeProviderPronimAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Number and series are both required. The first one missing ends the call before any path is
    // set.
    if (!comRps(Response, Response.NumeroRps))
        return;
    if (!informado(Response, Response.SerieRps, "X103", QStringLiteral("Série do Rps não informada.")))
        return;
    // The issuer's document goes bare into the path, followed by series and number:
    // "/ConsultarDPS/AB123456000100/1/25" asks for number 25 of series 1.
    QString cnpj;
    for (const QChar c : Componente().Configuracoes().Geral().Emitente.CNPJ)
        if (c.isLetterOrNumber())
            cnpj.append(c);
    // Each value one path segment: a "/" or "?" of a series cannot change what is asked.
    FPath = QStringLiteral("/ConsultarDPS/") + segmento(cnpj) + QLatin1Char('/') + segmento(Response.SerieRps)
            + QLatin1Char('/') + segmento(Response.NumeroRps);
    // A GET has no message to send, so the path itself is kept as the record of what was asked.
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPronimAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    QJsonObject json;
    // One try covers the whole reading here, unlike the send: an exception ends the loop, and the
    // notes already read keep their summaries.
    try {
        if (!inicio(Response, json, [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); }))
            return;
        bool algumaNota = false;
        for (const QJsonValue& v : json.value(QStringLiteral("notas")).toArray()) {
            const QJsonObject o = v.toObject();
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.Link = jsonTexto(o, "chave");
            // Going through toVariant accepts the status as number or text, so both 1 and "1" give
            // "1".
            r.Situacao = o.value(QStringLiteral("situacao")).toVariant().toString();
            r.CodigoVerificacao = jsonTexto(o, "codAutenticidade");
            const QString b64 = jsonTexto(o, "xmlGZipB64");
            if (b64.isEmpty())
                continue;
            r.XmlRetorno = DecodificarDocumentoNacional(b64);
            if (r.XmlRetorno.trimmed().isEmpty()) {
                semNfse(Response);
                continue;
            }
            const XmlDocument doc = XmlDocument::parse(r.XmlRetorno);
            const auto lida = CarregarNFSeNacional(doc.root());
            if (!lida) {
                semNfse(Response);
                continue;
            }
            algumaNota = true;
            r.NumeroNota = Response.NumeroNota = lida->numero;
            r.Data = Response.Data = lida->data;
            // The key stated by the service is preferred; the one read from the XML fills in when
            // that field is missing or empty.
            Response.idNota = r.Link.isEmpty() ? lida->chave : r.Link;
            Response.CodigoVerificacao = r.CodigoVerificacao;
            Response.Situacao = r.Situacao;
            Response.ArquivoRetorno = r.XmlRetorno;
        }
        // Neither the town's messages nor a note: what it holds is not known.
        if (Response.Erros.Count() == 0 && !algumaNota)
            semNfse(Response);
    } catch (const std::exception& e) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

void TZUDaNFSeProviderPronimAPIPropria::PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    if (!informado(Response, Response.InfConsultaNFSe.ChaveNFSe, "X118", QStringLiteral("Chave da NFSe não informada.")))
        return;
    FPath = QStringLiteral("/ConsultarNFSe/") + segmento(Response.InfConsultaNFSe.ChaveNFSe);
    Response.Metodo = TMetodo::tmConsultarNFSePorChave;
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPronimAPIPropria::TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    // The PDF is tried before JSON because inicio would report it as a parse error. All three
    // conditions must hold, so when a PDF was asked for but the service answered with JSON
    // messages, these are still read below.
    if (Response.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF && statusDeSucesso(Response)
        && Response.ArquivoRetorno.contains(QLatin1String("%PDF-"))) {
        SalvarPDFNfse(Response.InfConsultaNFSe.ChaveNFSe, Response.RespContent);
        return;
    }
    QJsonObject json;
    try {
        if (!inicio(Response, json, [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); }))
            return;
    } catch (const std::exception& e) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        return;
    }
    const QJsonValue notas = json.value(QStringLiteral("notas"));
    // A missing or null "notas" also fails this test, since an absent field is not an array.
    if (!notas.isArray()) {
        erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
        return;
    }
    const QJsonArray lista = notas.toArray();
    // The smaller of the declared total and the real length keeps lista.at within range: a total
    // of 5 with 3 items reads 3, a total of 2 reads the first 2.
    const qsizetype total = std::min<qsizetype>(json.value(QStringLiteral("total")).toInt(), lista.size());
    for (qsizetype i = 0; i < total; ++i) {
        try {
            const QJsonObject o = lista.at(i).toObject();
            const QString b64 = jsonTexto(o, "xmlGZipB64");
            const QString xml = b64.isEmpty() ? QString() : DecodificarDocumentoNacional(b64);
            // An empty document ends the reading here, while the send handler moves on to the next
            // item. Summaries added before it remain.
            if (xml.trimmed().isEmpty()) {
                semNfse(Response);
                return;
            }
            Response.ArquivoRetorno = xml;
            Response.Situacao = o.value(QStringLiteral("situacao")).toVariant().toString();
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.XmlRetorno = xml;
            r.Situacao = Response.Situacao;
            const XmlDocument doc = XmlDocument::parse(xml);
            // A document that parses but is not recognised as an NFS-e keeps its summary with the
            // XML and status, just without number and date.
            if (const auto lida = CarregarNFSeNacional(doc.root())) {
                r.NumeroNota = Response.NumeroNota = lida->numero;
                r.Data = lida->data;
            }
        } catch (const std::exception& e) {
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        }
    }
}

void TZUDaNFSeProviderPronimAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    // Only the note's key is checked here; the remaining event fields are written as the caller
    // filled them.
    if (!informado(Response, p.chNFSe, "X004", QStringLiteral("Nenhum Evento adicionado ao componente")))
        return;
    const QString xml = soap::Montar(PedidoRegistroEventoPronim(Componente(), p, FConfigMsgDados.EnviarEvento.xmlns,
                                                                FConfigWebServices.VersaoAtrib, false));
    // The message stays readable XML at this point. AjustarMensagemEnvio compresses it later, so
    // it must not be compressed here as well.
    Response.ArquivoEnvio = semQuebras(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml);
    // The file name relies on p.ID, which PedidoRegistroEventoPronim has just set.
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
}

void TZUDaNFSeProviderPronimAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    QJsonObject json;
    const auto erros = [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); };
    try {
        if (!inicio(Response, json, erros))
            return;
    } catch (const std::exception& e) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        return;
    }
    Response.Data = dataIso(jsonTexto(json, "dataHoraProcessamento"));
    bool algumEvento = false;
    for (const QJsonValue& v : json.value(QStringLiteral("lote")).toArray()) {
        try {
            const QJsonObject o = v.toObject();
            erros(o);
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.idNota = jsonTexto(o, "id");
            r.Link = jsonTexto(o, "chaveAcesso");
            const QString b64 = jsonTexto(o, "xmlGZipB64");
            if (b64.isEmpty())
                continue;
            const QString xml = DecodificarDocumentoNacional(b64);
            r.XmlRetorno = xml;
            // A document that was sent but decodes to nothing is an error, unlike an item with no
            // document at all, which is skipped above.
            if (xml.trimmed().isEmpty()) {
                erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
                continue;
            }
            const EventoLido e = lerEvento(xml);
            algumEvento = true;
            Response.idEvento = e.idEvento;
            Response.nSeqEvento = e.nSeqEvento;
            Response.Data = e.data;
            Response.tpEvento = e.tpEvento;
            Response.ArquivoRetorno = xml;
            // Only a plain cancellation counts: a substitution or a request for cancellation
            // analysis leaves this false and the description empty.
            Response.SucessoCanc = e.tpEvento == TtpEvento::teCancelamento;
            Response.DescSituacao = Response.SucessoCanc ? QStringLiteral("Nota Cancelada") : QString();
            Response.idNota = e.idNota;
            // PathNome now points to the recorded event and no longer to the request saved by
            // PrepararEnviarEvento.
            Response.PathNome = SalvarXmlEvento(e.idEvento + QStringLiteral("-procEveNFSe"), xml);
        } catch (const std::exception& e) {
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        }
    }
    // Nothing refused and no event recorded: the event's fate is not known.
    if (Response.Erros.Count() == 0 && !algumEvento)
        erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
}

void TZUDaNFSeProviderPronimAPIPropria::PrepararConsultarEvento(TNFSeConsultarEventoResponse& Response)
{
    if (!informado(Response, Response.ChaveNFSe, "X118", QStringLiteral("Chave da NFSe não informada.")))
        return;
    FPath = QStringLiteral("/ConsultarEventos/") + segmento(Response.ChaveNFSe);
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPronimAPIPropria::TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& Response)
{
    // This reply is normally an array, which inicio would refuse, so it is parsed separately here.
    const QString t = Response.ArquivoRetorno.trimmed();
    if (t.isEmpty() || t == u"[]") {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    // Text that is not JSON yields a null document. It is no object and its array is empty, so it
    // ends in the X201 below along with an array written as "[ ]".
    const QJsonDocument d = QJsonDocument::fromJson(t.toUtf8());
    // An object is the town's (or the client's) message list, not events.
    if (d.isObject()) {
        ProcessarMensagemErros(d.object(), Response, QStringLiteral("Erros"));
        if (Response.Erros.Count() == 0)
            erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    const QJsonArray eventos = d.array();
    if (eventos.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    ProcessarMensagemErros(eventos.first().toObject(), Response, QStringLiteral("Erros"));
    for (const QJsonValue& v : eventos) {
        try {
            const QJsonObject o = v.toObject();
            // The inclusion date is provisional: the event's own date replaces it below once the
            // document has been read.
            Response.Data = dataIso(jsonTexto(o, "dataInclusao"));
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            // The type may come as number or text; 101101 becomes "e101101", the prefixed form
            // that StrTotpEvento is given to look up.
            r.TipoEvento = QStringLiteral("e") + o.value(QStringLiteral("tipo")).toVariant().toString();
            bool ok = false;
            r.TipoDoc = QStringLiteral("Evento de ") + tpEventoToDescr(StrTotpEvento(ok, r.TipoEvento));
            const QString b64 = jsonTexto(o, "xmlGZipB64");
            const QString xml = b64.isEmpty() ? QString() : DecodificarDocumentoNacional(b64);
            // As in the query by key, an event without a document stops the loop, and those after
            // it are not read.
            if (xml.trimmed().isEmpty()) {
                semNfse(Response);
                return;
            }
            const EventoLido e = lerEvento(xml);
            // Each value goes both to the event's summary and to Response, where the next event
            // overwrites it; the full list is in Resumos.
            r.idEvento = Response.idEvento = e.idEvento;
            r.nSeqEvento = Response.nSeqEvento = e.nSeqEvento;
            r.Data = Response.Data = e.data;
            r.tpEvento = Response.tpEvento = e.tpEvento;
            r.XmlRetorno = Response.ArquivoRetorno = xml;
            Response.SucessoCanc = e.tpEvento == TtpEvento::teCancelamento;
            r.idNota = Response.idNota = e.idNota;
            Response.PathNome = SalvarXmlEvento(e.idEvento + QStringLiteral("-procEveNFSe"), xml);
            // The path is copied to the summary because PathNome will hold only the file of the
            // last event saved.
            r.NomeArq = Response.PathNome;
        } catch (const std::exception& e) {
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        }
    }
}

} // namespace kiv::fiscal::nfse
