/*
 * Speaks the national NFS-e REST service. For each service a Preparar step checks the input and,
 * except for emission and events, leaves the route in FPath and the verb in FMethod; for those two
 * AjustarMensagemEnvio sets both while it packs the signed XML as gzip and Base64 inside a small
 * JSON object. CriarClienteWebService then joins FPath to the configured address, so it has to run
 * after them. The TratarRetorno steps read the JSON reply: messages and HTTP status first, then
 * the compressed document, which is inflated, parsed and matched to a loaded note or filed as an
 * event. FPath, FMethod and FChave are shared by all services, so one request must be finished
 * before the next is prepared.
 */
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TNFSeR_PadraoNacional.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <zlib.h>

namespace kiv::fiscal::nfse {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// A returned document never needs more than this once inflated.
constexpr qsizetype kLimiteDocumento = 16 * 1024 * 1024;
// Documents of one distribution reply: the national API hands them out fifty at a time.
constexpr qsizetype kMaximoDocumentosDFe = 100;

// Appends one entry to the reply's errors and leaves Sucesso as it was; inicioResposta and
// falhaHttp are the helpers here that set that flag.
void erro(TNFSeWebserviceResponse& r, const QString& codigo, const QString& descricao, const QString& correcao = {})
{
    TNFSeEventoCollectionItem& i = r.Erros.New();
    i.Codigo = codigo;
    i.Descricao = descricao;
    i.Correcao = correcao;
}

// The library's own exceptions carry their text as a QString; for the others what() is read as
// UTF-8, so that accented letters survive.
QString textoDoErro(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const EZUDaException*>(&e))
        return z->message();
    return QString::fromUtf8(e.what());
}

// Breaks are removed without a space in their place, so "a", break, "b" becomes "ab". Documents
// pass through here before they are signed: taking a character out of signed content afterwards
// would change its digest.
QString semQuebras(QString s)
{
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    return s;
}

// Only the first 50 characters are searched for the declaration. Text that does not declare UTF-8
// there gets this declaration in front of what SemDeclaracaoXml leaves. Nothing is transcoded,
// since a QString holds characters and becomes bytes later, through toUtf8.
QString comoUtf8(const QString& xml)
{
    if (DeclaraUtf8(xml.left(50)))
        return xml;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(xml);
}

// Inflates one zlib, gzip or raw deflate stream; windowBits chooses the container, as zlib defines
// it: 16 + MAX_WBITS for gzip, MAX_WBITS for zlib, negative for raw deflate. Gives nullopt when
// the stream is corrupt, cut short or larger than kLimiteDocumento, so a partial document is never
// returned.
std::optional<QByteArray> inflar(const QByteArray& dados, int windowBits)
{
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK)
        return std::nullopt;
    // zlib declares its input pointer as non-const by default, hence the const_cast; inflate reads
    // the input without writing to it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    QByteArray saida;
    char bloco[16384];
    int r = Z_OK;
    // Output is taken in pieces of 16 KiB until zlib reports the end of the stream; whatever
    // follows that end in the input is ignored.
    while (r != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        const qsizetype feitos = qsizetype(sizeof bloco - z.avail_out);
        // The limit is tested before the append, so saida never grows past 16 MiB however far a
        // small input expands. The last condition covers input that ran out before the stream
        // ended: a call that consumed everything and produced nothing cannot be followed by
        // progress.
        if ((r != Z_OK && r != Z_STREAM_END) || saida.size() + feitos > kLimiteDocumento
            || (feitos == 0 && z.avail_in == 0 && r != Z_STREAM_END)) {
            // zlib's internal state is allocated by inflateInit2 and has to be released on this
            // exit as well as on the normal one.
            inflateEnd(&z);
            return std::nullopt;
        }
        saida.append(bloco, feitos);
    }
    inflateEnd(&z);
    return saida;
}

// Tells the container by its first bytes: gzip, zlib, a ZIP archive, or none, in which case the
// bytes are returned as they came. A plain, uncompressed document therefore passes through
// unchanged.
QByteArray descomprimir(const QByteArray& b)
{
    // A gzip stream that cannot be inflated gives an empty array, which the callers report as a
    // document that did not come.
    if (b.startsWith("\x1f\x8b"))
        return inflar(b, 16 + MAX_WBITS).value_or(QByteArray());
    // 0x78 is also the letter "x", so uncompressed text may begin with it; when inflating fails,
    // the input itself is returned instead of an empty result.
    if (b.size() >= 2 && quint8(b[0]) == 0x78)
        return inflar(b, MAX_WBITS).value_or(b);
    // The fixed part of a ZIP local header takes 30 bytes, and the size test keeps the reads below
    // inside the array.
    if (b.startsWith("PK\x03\x04") && b.size() > 30) {
        // The first entry of the archive.
        const auto le16 = [&](int p) { return quint8(b[p]) | (quint8(b[p + 1]) << 8); };
        const int metodo = le16(8);
        // The data starts after the fixed header, the file name (its length at offset 26) and the
        // extra field (length at 28), both little-endian. With a name of 7 bytes and an extra
        // field of 4, it starts at 30 + 7 + 4 = 41.
        const int inicio = 30 + le16(26) + le16(28);
        const QByteArray corpo = b.mid(inicio);
        return metodo == 0 ? corpo : inflar(corpo, -MAX_WBITS).value_or(QByteArray());
    }
    return b;
}

// Gives an empty string when the member is absent and also when it is not a string, such as a
// number or a boolean. Members that may come as numbers are read with toVariant().toString()
// instead.
QString jsonTexto(const QJsonObject& o, const char* nome) { return o.value(QLatin1String(nome)).toString(); }

// Keeps the first 19 characters, so "2024-05-10T14:30:00-03:00" is read as 2024-05-10T14:30:00:
// the fraction and the offset are dropped and the clock time stays as written. Text that does not
// fit gives an invalid QDateTime.
QDateTime dataIso(const QString& t) { return QDateTime::fromString(t.left(19), Qt::ISODate); }

// The schema's own description of each event kind, which it accepts and nothing else.
QString descricaoEventoDoSchema(TtpEvento t)
{
    switch (t) {
    case TtpEvento::teConfirmacaoTacita: return QStringLiteral("Manifestação de NFS-e - Confirmação Tácita");
    case TtpEvento::teAnulacaoRejeicao: return QStringLiteral("Manifestação de NFS-e - Anulação da Rejeição");
    default: return tpEventoToDescr(t);
    }
}

using R = TnfseRegimeEspecialTributacao;
// The national code set of the special regime; any other value has no code.
constexpr detail::Linha<R> kRegimeNacional[] = {
    {R::retNenhum, "0", "0 - Nenhum"},
    {R::retCooperativa, "1", "1 - Cooperativa"},
    {R::retEstimativa, "2", "2 - Estimativa"},
    {R::retMicroempresaMunicipal, "3", "3 - Microempresa Municipal"},
    {R::retNotarioRegistrador, "4", "4 - Notário ou Registrador"},
    {R::retISSQNAutonomos, "5", "5 - Profissional Autônomo"},
    {R::retSociedadeProfissionais, "6", "6 - Sociedade de Profissionais"},
    {R::retOutros, "9", "9 - Outros"},
};

} // namespace

// Undoes the given number of Base64 passes, then the compression, then reads UTF-8. Qt's default
// decoding skips characters outside the Base64 alphabet, so bad input does not fail here; it shows
// as an empty or unusable text, which the callers test for.
QString DecodificarDocumentoNacional(const QString& base64, int passes)
{
    QByteArray b = base64.toLatin1();
    for (int i = 0; i < passes; ++i)
        b = QByteArray::fromBase64(b);
    return QString::fromUtf8(descomprimir(b));
}

// Follows DPS, infDPS and nDPS below the given infNFSe. The number it finds is what the readers
// pass to FindByRps to match a returned NFS-e with the note it was made from.
QString NumeroDpsDaNFSe(const XmlNode& infNFSe)
{
    return infNFSe.childByLocalName(QStringLiteral("DPS"))
        .childByLocalName(QStringLiteral("infDPS"))
        .childByLocalName(QStringLiteral("nDPS"))
        .text()
        .trimmed();
}

// Reads the messages of a reply whatever shape each member has: an array gives one call of item
// per element, an object gives one call, and a non-empty string goes to texto when that function
// was supplied. JSON names are case-sensitive, so "Erros" and "erros" are different members.
// listTag must not itself be "erros" or "erro", or the same messages would be added twice.
void MensagensJsonPorMembro(const QJsonObject& o, TNFSeWebserviceResponse& r, const QString& listTag,
                            const std::function<void(const QJsonObject&, TNFSeEventoCollection&)>& item,
                            const std::function<void(const QString&, TNFSeEventoCollection&)>& texto)
{
    const auto membro = [&](const QString& nome, TNFSeEventoCollection& destino) {
        const QJsonValue v = o.value(nome);
        if (v.isArray())
            for (const QJsonValue& i : v.toArray())
                item(i.toObject(), destino);
        else if (v.isObject())
            item(v.toObject(), destino);
        else if (texto && v.isString() && !v.toString().isEmpty())
            texto(v.toString(), destino);
    };
    membro(listTag, r.Erros);
    membro(QStringLiteral("erros"), r.Erros);
    membro(QStringLiteral("erro"), r.Erros);
    membro(QStringLiteral("Alertas"), r.Alertas);
    membro(QStringLiteral("alertas"), r.Alertas);
}

// Takes the 13 characters from index 23 of the access key and strips leading zeros, always leaving
// one digit: "0000000000042" gives "42" and thirteen zeros give "0". A key of 23 characters or
// fewer gives an empty string.
QString NumeroNFSeDaChave(const QString& chave)
{
    QString n = chave.mid(23, 13);
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

// Files one message as an alert when its code contains "L000" and as an error otherwise. An entry
// with neither code nor text is dropped, which lets callers pass empty nodes without checking
// them.
void MensagemXmlNacional(TNFSeWebserviceResponse& r, const QString& codigo, const QString& texto, const QString& correcao,
                         bool exigeTexto)
{
    if (codigo.isEmpty() && texto.isEmpty())
        return;
    // With exigeTexto, a code that comes alone, without text or correction, is not counted as a
    // message.
    if (exigeTexto && texto.isEmpty() && correcao.trimmed().isEmpty())
        return;
    TNFSeEventoCollectionItem& i = codigo.contains(QLatin1String("L000")) ? r.Alertas.New() : r.Erros.New();
    i.Codigo = codigo;
    i.Descricao = texto;
    i.Correcao = correcao;
}

namespace {

// Each message of an ABRASF-shaped list as (code, text, correction); the list itself when it names none.
template <class F>
void cadaMensagem(const XmlNode& lista, const QString& mensagem, F&& f)
{
    if (!lista)
        return;
    QList<XmlNode> itens = lista.childElements(mensagem);
    // A list with none of the named children is read as if it were one message. If it is simply
    // empty, f receives three empty strings, and both callers below discard those.
    if (itens.isEmpty())
        itens << lista;
    const auto t = [](const XmlNode& m, const char* nome) { return m.childByLocalName(QByteArrayView(nome)).text().trimmed(); };
    for (const XmlNode& m : itens)
        f(t(m, "Codigo"), t(m, "Mensagem"), t(m, "Correcao"));
}

} // namespace

void ListaMensagensXmlNacional(const XmlNode& lista, const QString& mensagem, TNFSeWebserviceResponse& r)
{
    cadaMensagem(lista, mensagem, [&](const QString& c, const QString& t, const QString& k) { MensagemXmlNacional(r, c, t, k); });
}

// Unlike ListaMensagensXmlNacional, this files each message as an alert whatever its code, and
// drops the ones without text even when they have a code.
void AlertasXmlNacional(const XmlNode& lista, const QString& mensagem, TNFSeWebserviceResponse& r)
{
    cadaMensagem(lista, mensagem, [&](const QString& c, const QString& t, const QString& k) {
        if (t.isEmpty())
            return;
        TNFSeEventoCollectionItem& i = r.Alertas.New();
        i.Codigo = c;
        i.Descricao = t;
        i.Correcao = k;
    });
}

// Searches depth first, starting with the node itself: niveis 0 tests only n, 1 also its children,
// and so on. The first match in document order wins, so a deeper match under an earlier child is
// returned before a shallower one under a later child.
XmlNode ElementoAbaixo(const XmlNode& n, QByteArrayView nome, int niveis)
{
    if (!n || n.hasLocalName(nome))
        return n;
    if (niveis <= 0)
        return {};
    for (const XmlNode& f : n.childElements())
        if (const XmlNode achado = ElementoAbaixo(f, nome, niveis - 1))
            return achado;
    return {};
}

// ---- the client ----

QString TZUDaNFSeXWebservicePadraoNacional::executar(const QString& AMSG)
{
    // The services of this client all end here with just their message: the URL with its route and
    // the verb were fixed when CriarClienteWebService built the client, so the header argument
    // they receive is not used.
    FPMsgOrig = AMSG;
    return Executar({}, AMSG, {}, {});
}

QString TZUDaNFSeXWebservicePadraoNacional::ConsultarNFSePorRps(const QString&, const QString& m) { return executar(m); }
QString TZUDaNFSeXWebservicePadraoNacional::ConsultarNFSePorChave(const QString&, const QString& m)
{
    // The call comes first because FPRetorno, copied below, holds the raw reply of this call;
    // TratarRetornoConsultaNFSeporChave writes those bytes out when a PDF was asked for.
    const QString r = executar(m);
    // A PDF reply keeps its bytes: the text form cannot carry them.
    Componente().WebService().ConsultaNFSe.RespContent = FPRetorno;
    return r;
}
QString TZUDaNFSeXWebservicePadraoNacional::GerarNFSe(const QString&, const QString& m) { return executar(m); }
QString TZUDaNFSeXWebservicePadraoNacional::EnviarEvento(const QString&, const QString& m) { return executar(m); }
QString TZUDaNFSeXWebservicePadraoNacional::ConsultarEvento(const QString&, const QString& m) { return executar(m); }
QString TZUDaNFSeXWebservicePadraoNacional::ConsultarDFe(const QString&, const QString& m) { return executar(m); }
QString TZUDaNFSeXWebservicePadraoNacional::ConsultarParam(const QString&, const QString& m) { return executar(m); }
QString TZUDaNFSeXWebservicePadraoNacional::ObterDANFSE(const QString&, const QString& m)
{
    // As in the query by key, the raw bytes are handed over after the call;
    // TratarRetornoObterDANFSE saves the PDF from them, not from the returned text.
    const QString r = executar(m);
    Componente().WebService().ObterDANFSE.RespContent = FPRetorno;
    return r;
}

QByteArray TZUDaNFSeXWebserviceSoapNacional::MontarEnvelope(const QString& Message, const QString& SoapAction,
                                                            const QStringList& Namespaces, const QString& SoapHeader)
{
    // A direct call to the national service carries no SOAP envelope. The message goes out as
    // plain UTF-8 when CorpoNacional says there is a body, and an empty array is returned
    // otherwise.
    if (FDireto) {
        VincularHttp();
        return CorpoNacional() ? Message.toUtf8() : QByteArray();
    }
    return TZUDaNFSeXWebserviceSoap11::MontarEnvelope(Message, SoapAction, Namespaces, SoapHeader);
}

QString TZUDaNFSeXWebserviceSoapNacional::TratarXmlRetornado(const QString& aXML)
{
    // This has to come before the test for "<" below: an HTML page also begins with that character
    // and would be taken for the city's XML.
    if (soap::EhPaginaHtml(aXML))
        throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML"));
    const QString s = TZUDaNFSeXWebserviceSoap11::TratarXmlRetornado(aXML);
    // Text that is not XML is put into JSON form only for a direct call, whose readers expect
    // JSON; the answer to a SOAP call is passed on as it is.
    if (!s.trimmed().startsWith(QLatin1Char('<')))
        return FDireto ? RespostaJsonOuErro(s) : s;
    return DocumentoDaCidade(s);
}

QString TZUDaNFSeXWebserviceSoapNacional::Nacional(const QString& AMSG)
{
    // Set before the call, because MontarEnvelope and TratarXmlRetornado look at it while the call
    // is running.
    FDireto = true;
    return TChamadasNacionais::Nacional(AMSG);
}

QString utf8SemQuebras(const QString& xml)
{
    return semQuebras(comoUtf8(xml).trimmed());
}

// Lets through an empty text, a PDF and anything enclosed in braces or brackets, and wraps the
// rest as an error reply. The trimmed copy serves the tests; the text itself is returned
// untouched. The JSON test looks at the outer characters and does not parse, so "{abc}" also
// passes.
QString RespostaJsonOuErro(const QString& texto)
{
    const QString t = texto.trimmed();
    // nothing came: the readers say so ("X201")
    if (t.isEmpty() || texto.contains(QLatin1String("%PDF-")))
        return texto;
    if ((t.startsWith(u'{') && t.endsWith(u'}')) || (t.startsWith(u'[') && t.endsWith(u']')))
        return texto;
    // Anything else (an HTML error page) becomes one error of the reply.
    return RespostaDeErroNacional(texto);
}

// Builds a reply shaped like the service's own, with its usual members empty and one entry in
// "erros" holding the received text as "descricao". The TratarRetorno steps then need no separate
// path for it. The entry must carry a code, since ProcessarMensagemErros skips entries without
// one.
QString RespostaDeErroNacional(const QString& descricao)
{
    QJsonObject o;
    for (const char* k : {"tipoAmbiente", "versaoAplicativo", "dataHoraProcessamento", "idDps", "chaveAcesso",
                          "nfseXmlGZipB64"})
        o.insert(QLatin1String(k), QString());
    QJsonObject e;
    e.insert(QStringLiteral("mensagem"), QString());
    e.insert(QStringLiteral("codigo"), kErroRespostaNaoJson);
    e.insert(QStringLiteral("descricao"), descricao);
    e.insert(QStringLiteral("complemento"), QString());
    o.insert(QStringLiteral("erros"), QJsonArray{e});
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Applied after the REST base has treated the reply, so an error page or a plain sentence reaches
// the readers as a JSON error instead of as text they cannot parse.
QString TZUDaNFSeXWebservicePadraoNacional::TratarXmlRetornado(const QString& aXML)
{
    return RespostaJsonOuErro(TZUDaNFSeXWebserviceRest::TratarXmlRetornado(aXML));
}

// ---- the provider ----

void TZUDaNFSeProviderPadraoNacional::Configuracao()
{
    // The base settings come first because the lines below overwrite part of them. versao feeds
    // the data version, the version attribute and the schema file names: "1.00" would give
    // "DPS_v1.00.xsd".
    TZUDaNFSeProviderProprio::Configuracao();
    const QString versao = VersaoNFSeToStr(Componente().Configuracoes().Geral().Versao());
    TConfigGeral& g = FConfigGeral;
    g.Layout = TLayout::loPadraoNacional;
    // Two characters, a backslash and an "n", not a real line break: real breaks are removed from
    // the document by semQuebras before it is signed.
    g.QuebradeLinha = QStringLiteral("\\n");
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaLote = false;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaJson;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarNfseChave = s.ConsultarRps = s.EnviarEvento = s.ConsultarEvento = true;
    s.ConsultarDFe = s.ConsultarParam = s.ObterDANFSE = true;
    g.Particularidades.AtendeReformaTributaria = true;
    FConfigWebServices.VersaoDados = versao;
    FConfigWebServices.VersaoAtrib = versao;
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    SetXmlNameSpace(QString::fromLatin1(kNamespace));
    FConfigMsgDados.UsarNumLoteConsLote = false;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    // DpsAssinada and PrepararEmitir give both names to the signer: the element that holds the
    // data, and the document element around it.
    FConfigMsgDados.XmlRps.InfElemento = QStringLiteral("infDPS");
    FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("DPS");
    FConfigMsgDados.EnviarEvento.InfElemento = QStringLiteral("infPedReg");
    FConfigMsgDados.EnviarEvento.DocElemento = QStringLiteral("pedRegEvento");
    // This is the switch AssinarDps reads for the unit and automatic modes; the batch modes follow
    // FConfigAssinar.Rps, which is not set here.
    FConfigAssinar.RpsGerarNFSe = true;
    FConfigAssinar.EnviarEvento = true;
    SetSchema(QStringLiteral("***"));
    const QString dps = QStringLiteral("DPS_v") + versao + QStringLiteral(".xsd");
    FConfigSchemas.GerarNFSe = dps;
    FConfigSchemas.ConsultarNFSe = dps;
    FConfigSchemas.ConsultarNFSeRps = dps;
    FConfigSchemas.ConsultarEvento = dps;
    FConfigSchemas.EnviarEvento = QStringLiteral("pedRegEvento_v") + versao + QStringLiteral(".xsd");
    FCodigos.RegimeEspecialTributacao = {kRegimeNacional, kRegimeNacional, kRegimeNacional, {}};
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderPadraoNacional::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_PadraoNacional>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderPadraoNacional::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_PadraoNacional>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderPadraoNacional::CriarClienteWebService(TMetodo AMetodo)
{
    const QString url = GetWebServiceURL(AMetodo);
    // Tested before the route is appended: url + FPath would rarely be empty, and a missing
    // address would then show up as a failed connection instead of this message.
    if (url.isEmpty()) {
        const bool homologacao = FConfigGeral.Ambiente == TZUDaTipoAmbiente::taHomologacao;
        throw ZADOdUVuDuriduvor(homologacao ? QStringLiteral("Não informado a URL de Homologação, favor entrar em contato "
                                                             "com a Prefeitura ou Provedor.")
                                            : QStringLiteral("Não informado a URL de Produção, favor entrar em contato "
                                                             "com a Prefeitura ou Provedor."));
    }
    // FPath and FMethod are copied into the client at this point, so changing them later has no
    // effect on a client already built.
    return std::make_unique<TZUDaNFSeXWebservicePadraoNacional>(&Componente(), AMetodo, url + FPath, FMethod,
                                                                QStringLiteral("application/json"));
}

// The DPS and the event request are the XML documents this provider sends. For the queries
// ArquivoEnvio holds a route such as "/dps/...", which no XML schema could accept, so they skip
// validation.
void TZUDaNFSeProviderPadraoNacional::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    if (aMetodo == TMetodo::tmGerar || aMetodo == TMetodo::tmEnviarEvento)
        TZUDaNFSeProviderProprio::ValidarSchema(Response, aMetodo);
}

// Wraps the finished XML in the JSON body its service expects and sets the route and verb. The
// queries return their text unchanged and keep the FPath and FMethod their Preparar step chose.
QString TZUDaNFSeProviderPadraoNacional::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    const char* chave = nullptr;
    if (aMetodo == TMetodo::tmGerar) {
        chave = "dpsXmlGZipB64";
        FPath = QStringLiteral("/nfse");
    } else if (aMetodo == TMetodo::tmEnviarEvento) {
        chave = "pedidoRegistroEventoXmlGZipB64";
        // FChave is the note's key left by PrepararEnviarEvento, which therefore must have run for
        // this same event.
        FPath = QStringLiteral("/nfse/") + FChave + QStringLiteral("/eventos");
    } else {
        return AMensagem;
    }
    FMethod = QStringLiteral("POST");
    const QByteArray b64 = CompactarGzip(semQuebras(AMensagem).toUtf8()).toBase64();
    // The object is put together by hand, which works because Base64 text has no character that
    // JSON needs escaped. The body looks like {"dpsXmlGZipB64":"H4sI..."}.
    return QStringLiteral("{\"") + QLatin1String(chave) + QStringLiteral("\":\"") + QString::fromLatin1(b64)
           + QStringLiteral("\"}");
}

// Reads errors and alerts whose fields are written either with a capital or in lower case; each
// member may be an array or a single object. DescricaoMinuscula supplies the name of the
// lower-case description field, so a layout that spells it differently does not have to repeat
// this method.
void TZUDaNFSeProviderPadraoNacional::ProcessarMensagemErros(const QJsonObject& AResposta,
                                                              TNFSeWebserviceResponse& Response,
                                                              const QString& AListTag)
{
    const auto ler = [&](const QJsonValue& v, TNFSeEventoCollection& lista) {
        const auto um = [&](const QJsonObject& o) {
            TNFSeEventoCollectionItem* i = nullptr;
            // An entry counts only when it has a code, and the capitalised spelling is tried
            // first. One with neither "Codigo" nor "codigo" adds nothing, so it does not turn the
            // reply into a failure either.
            if (!jsonTexto(o, "Codigo").isEmpty()) {
                i = &lista.New();
                i->Codigo = jsonTexto(o, "Codigo");
                i->Descricao = jsonTexto(o, "Descricao");
                i->Correcao = jsonTexto(o, "Complemento");
            } else if (!jsonTexto(o, "codigo").isEmpty()) {
                i = &lista.New();
                i->Codigo = jsonTexto(o, "codigo");
                i->Descricao = o.value(DescricaoMinuscula()).toString();
                i->Correcao = jsonTexto(o, "complemento");
            }
        };
        if (v.isArray()) {
            for (const QJsonValue& e : v.toArray())
                um(e.toObject());
        } else if (v.isObject()) {
            um(v.toObject());
        }
    };
    // All three names are tried because the spelling varies between replies. A missing member
    // gives an undefined value, which is neither array nor object and is passed over.
    for (const QString& nome : {AListTag, QStringLiteral("erros"), QStringLiteral("erro")})
        ler(AResposta.value(nome), Response.Erros);
    for (const QString& nome : {QStringLiteral("Alertas"), QStringLiteral("alertas")})
        ler(AResposta.value(nome), Response.Alertas);
}

namespace {

// What a service says when its reply did not come with the route's success status.
struct FalhaServico {
    const char* codigo;
    // Holds UTF-8 with accents, so it must be read with fromUtf8; the code is plain ASCII.
    const char* texto;
};
constexpr FalhaServico kFalhaNFSe {"X203", "Não foi retornado nenhuma NFSe."};
constexpr FalhaServico kFalhaEvento {"X211", "Não foi retornado nenhum Evento."};
// Also used, without a status, when the query for a DPS succeeds but brings no access key.
constexpr FalhaServico kFalhaDps {"X215", "A DPS não foi localizada no Sistema Nacional NFS-e."};
constexpr FalhaServico kFalhaParametros {"X216", "Não foi retornado nenhum parâmetro do município."};
// Replaces kFalhaParametros when the query for the agreement answers 404.
constexpr FalhaServico kSemConvenio {"X217", "O município não possui convênio com o Sistema Nacional NFS-e."};
constexpr FalhaServico kFalhaDanfse {"X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado."};

// The API answers 200 to its queries and 201 to what it records; 0 is a transport that told no status.
bool statusDeSucesso(const TNFSeWebserviceResponse& r)
{
    return r.RespStatusCode == 0 || r.RespStatusCode == 200 || r.RespStatusCode == 201;
}

// Any other status: the reply's own messages, then the service's code with the status.
void falhaHttp(TNFSeWebserviceResponse& r, const FalhaServico& f)
{
    // With a 404, for example, the text of kFalhaNFSe ends in "(HTTP 404)". The entry is added
    // after the messages of the reply itself, so those stay first in the list.
    erro(r, QString::fromLatin1(f.codigo),
         QString::fromUtf8(f.texto) + QStringLiteral(" (HTTP %1)").arg(r.RespStatusCode));
    r.Sucesso = false;
}

// The common start of every reply: errors, the HTTP status, success and processing time. False when nothing
// more is read.
bool inicioResposta(TNFSeWebserviceResponse& r, QJsonObject& json,
                    const std::function<void(const QJsonObject&)>& erros, const FalhaServico& falha,
                    const char* campoData = "dataHoraProcessamento")
{
    // An empty body is reported as X201 only under a good status. Under a bad one the reading goes
    // on, so that the user sees the HTTP status instead of a complaint about an empty reply.
    if (r.ArquivoRetorno.isEmpty() && statusDeSucesso(r)) {
        erro(r, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return false;
    }
    json = QJsonDocument::fromJson(r.ArquivoRetorno.toUtf8()).object();
    // Success is judged by the errors this reply adds, not by the total, because Response may
    // already carry some from an earlier step: with 2 before and 2 after, the reply is still a
    // success.
    const int antes = r.Erros.Count();
    erros(json);
    if (!statusDeSucesso(r)) {
        falhaHttp(r, falha);
        return false;
    }
    r.Sucesso = r.Erros.Count() == antes;
    // The field name is a parameter because the distribution reply writes it with capitals,
    // "DataHoraProcessamento".
    r.Data = dataIso(jsonTexto(json, campoData));
    return true;
}

// The 50-digit access key a message names ("DPS já existe": the DPS was already turned into this NFS-e).
QString chaveNaMensagem(const TNFSeEventoCollectionItem& m)
{
    // The conditions on both sides demand exactly 50 digits in a row: a run of 51 gives no match,
    // instead of a wrong key cut out of it. The expression is static so that it is compiled once.
    static const QRegularExpression chave(QStringLiteral("(?<![0-9])[0-9]{50}(?![0-9])"));
    // The correction is searched before the description, and the first key found is returned; with
    // none the result is empty.
    for (const QString& t : {m.Correcao, m.Descricao}) {
        const auto r = chave.match(t);
        if (r.hasMatch())
            return r.captured(0);
    }
    return {};
}

// An event document of a reply: the API's "eventoXmlGZipB64", or the older "arquivoXml"; a text that is still
// Base64 after one pass is decoded once more.
QString documentoDoEvento(const QJsonObject& o)
{
    QString b64 = jsonTexto(o, "eventoXmlGZipB64");
    if (b64.isEmpty())
        b64 = jsonTexto(o, "arquivoXml");
    if (b64.isEmpty())
        return {};
    QString xml = DecodificarDocumentoNacional(b64);
    // If the content was encoded twice, one pass leaves Base64 text, which does not begin with
    // "<"; decoding starts again from the original string with two passes.
    if (!xml.trimmed().startsWith(QLatin1Char('<')))
        xml = DecodificarDocumentoNacional(b64, 2);
    // Anything that still does not look like XML is given back as empty, so the caller has a
    // single case to test.
    return xml.trimmed().startsWith(QLatin1Char('<')) ? xml : QString();
}

} // namespace

// ---- emission ----

std::optional<TZUDaNFSeProviderPadraoNacional::NFSeNacionalLida>
TZUDaNFSeProviderPadraoNacional::CarregarNFSeNacional(const XmlNode& nfse, TNotaFiscal* semDps)
{
    // Expects the NFSe element, with infNFSe directly below it; without that block there is
    // nothing to load and the result is nullopt. Otherwise it collects the key, numbers and date
    // and loads the document into the matching note.
    const XmlNode inf = nfse ? nfse.childByLocalName(QStringLiteral("infNFSe")) : XmlNode();
    if (!inf)
        return std::nullopt;
    NFSeNacionalLida l;
    // The Id attribute puts letters before the key; keeping just the digits leaves the access key.
    l.chave = platform::digitsOf(inf.attribute(QStringLiteral("Id")).value_or(QString()));
    l.numero = inf.childByLocalName(QStringLiteral("nNFSe")).text().trimmed();
    l.data = ObterConteudoNo(inf.childByLocalName(QStringLiteral("dhProc")), TZUDaTipoCampo::tcDatHor).toDateTime();
    const XmlNode dps = inf.childByLocalName(QStringLiteral("DPS")).childByLocalName(QStringLiteral("infDPS"));
    l.nDPS = dps.childByLocalName(QStringLiteral("nDPS")).text().trimmed();
    l.serie = dps.childByLocalName(QStringLiteral("serie")).text().trimmed();
    TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(l.nDPS);
    // The note is the one whose DPS number matches, or semDps when none does. The element is
    // serialised on its own because it may be one part of a larger reply, and the note should hold
    // only its own NFS-e.
    nota = CarregarXmlNFSe(nota ? nota : semDps, QString::fromUtf8(XmlDocument::elementToXml(nfse)));
    if (nota)
        SalvarXmlNfse(*nota);
    return l;
}

// Turns a plain DPS number into the full identifier the route needs, built from the municipality,
// the issuer's document, the series and the number. An empty number, or one that already begins
// with "DPS", is left alone, so calling it twice does no harm.
void TZUDaNFSeProviderPadraoNacional::IdentificarDps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    const QString numero = Response.NumeroRps.trimmed();
    if (numero.isEmpty() || numero.startsWith(QLatin1String("DPS")))
        return;
    const TGeralConfNFSe& g = Componente().Configuracoes().Geral();
    Response.NumeroRps = QStringLiteral("DPS") + TNFSeW_PadraoNacional::GerarIdDPS(QString::number(g.CodigoMunicipio()),
                                                                                g.Emitente.CNPJ, Response.SerieRps.trimmed(),
                                                                                numero);
}

// Generates and signs the DPS of one note, keeps the standalone version in nota.XmlRps and on
// disk, and returns the text to send. The two differ only when a signature was asked for and abre
// is not empty: the DPS is then signed within the surrounding message, because the namespaces
// around it can change what the signature covers.
QString TZUDaNFSeProviderPadraoNacional::DpsAssinada(TNotaFiscal& nota, bool assinar, const QString& idAttr,
                                                    const QString& abre, const QString& fecha)
{
    nota.GerarXML();
    QString xml = semQuebras(comoUtf8(nota.XmlRps));
    const TDocElement& dps = FConfigMsgDados.XmlRps;
    // The kept DPS verifies on its own; the one sent, where it stands in the message.
    const QString noLugar = assinar && !abre.isEmpty()
                                ? Componente().SSL().AssinarNoLugar(xml, abre, fecha, dps.DocElemento, dps.InfElemento, idAttr)
                                : QString();
    // This must follow AssinarNoLugar, which needs the unsigned text: xml is overwritten here with
    // the signed one.
    if (assinar)
        xml = Componente().SSL().Assinar(xml, dps.DocElemento, dps.InfElemento, {}, {}, {}, idAttr);
    nota.XmlRps = xml;
    SalvarXmlRps(nota);
    return noLugar.isEmpty() ? xml : noLugar;
}

// Reports an empty set as X002 and one above the limit as X003; exactly maximo notes are accepted.
// The result reflects just these two checks, so errors already in Response do not make it false.
bool TZUDaNFSeProviderPadraoNacional::ValidarQuantidadeDps(TNFSeEmiteResponse& Response, int maximo)
{
    const int antes = Response.Erros.Count();
    const int n = Componente().NotasFiscais().Count();
    if (n == 0)
        erro(Response, QStringLiteral("X002"), QStringLiteral("Nenhum RPS adicionado ao componente."));
    if (maximo < n)
        erro(Response, QStringLiteral("X003"),
             QStringLiteral("Conjunto de DPS transmitidos (máximo de %1 DPS) excedido. Quantidade atual: %2").arg(maximo).arg(n));
    return Response.Erros.Count() == antes;
}

// The batch modes follow the Rps switch, the automatic and unit modes follow RpsGerarNFSe, and any
// remaining mode sends its DPS unsigned.
bool TZUDaNFSeProviderPadraoNacional::AssinarDps(TmodoEnvio modo) const
{
    if (modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono)
        return FConfigAssinar.Rps;
    return FConfigAssinar.RpsGerarNFSe && (modo == TmodoEnvio::meAutomatico || modo == TmodoEnvio::meUnitario);
}

// Name of the attribute given to the signer as the identifier of the signed element: the
// configured one when the signature includes a URI, "ID" otherwise.
QString TZUDaNFSeProviderPadraoNacional::IdAtributoDps() const
{
    return FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
}

// Sends the signed DPS one after another with no element around them, for services that take the
// sequence as it is. If the count is refused, neither the message nor the route is set.
void TZUDaNFSeProviderPadraoNacional::EnviarDpsEmSequencia(TNFSeEmiteResponse& Response)
{
    if (!ValidarQuantidadeDps(Response, Response.MaxRps))
        return;
    const bool assinar = AssinarDps(Response.ModoEnvio);
    TNotasFiscais& notas = Componente().NotasFiscais();
    QString envio;
    for (int i = 0; i < notas.Count(); ++i)
        envio += DpsAssinada(notas.Items(i), assinar, IdAtributoDps());
    Response.ArquivoEnvio = envio;
    // The message goes to the configured address itself; a route left by an earlier query would
    // otherwise be appended to it by CriarClienteWebService.
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderPadraoNacional::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    // The count is checked before any XML is generated. The route is not set here:
    // AjustarMensagemEnvio does it for tmGerar.
    if (!ValidarQuantidadeDps(Response, Response.MaxRps))
        return;
    const QString idAttr = IdAtributoDps();
    const bool assinar = AssinarDps(Response.ModoEnvio);
    QString envio;
    for (int i = 0; i < notas.Count(); ++i) {
        TNotaFiscal& nota = notas.Items(i);
        // Generated again on each emission, so that the checks and the signature work on the
        // note's present data and not on an XML kept from before.
        nota.GerarXML();
        // What the national schema refuses stops here, before the signature, naming the field.
        const QStringList criticas = CriticarDPSNacional(nota.XmlRps, nota.NFSe());
        for (const QString& c : criticas)
            erro(Response, QStringLiteral("X800"), QStringLiteral("DPS %1: %2").arg(nota.NFSe().IdentificacaoRps.Numero, c));
        // A refused DPS is neither signed nor saved, but the loop goes on, so one attempt reports
        // the problems of all the notes.
        if (!criticas.isEmpty())
            continue;
        QString xml = semQuebras(comoUtf8(nota.XmlRps));
        if (assinar)
            xml = Componente().SSL().Assinar(xml, FConfigMsgDados.XmlRps.DocElemento, FConfigMsgDados.XmlRps.InfElemento,
                                             {}, {}, {}, idAttr);
        // The signed text replaces the generated one in the note before it is saved, so what is
        // kept is the same text that is added to the message.
        nota.XmlRps = xml;
        SalvarXmlRps(nota);
        envio += xml;
    }
    Response.ArquivoEnvio = envio;
}

// Reads the errors, then the identifiers, then the NFS-e itself, which is loaded into the note
// whose DPS number it carries. Every failure ends as an entry in Erros; exceptions do not leave
// this method.
void TZUDaNFSeProviderPadraoNacional::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    try {
        QJsonObject json;
        // The result is kept instead of returning at once, because a refusal for an already
        // existing DPS normally comes with a failure status, and its messages still have to be
        // searched for the key of the NFS-e.
        const bool lida = inicioResposta(
            Response, json, [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); },
            kFalhaNFSe);
        // "DPS já existe": the NFS-e made from it is the one its message names.
        for (const TNFSeEventoCollectionItem& m : Response.Erros)
            if (m.Codigo == kErroDpsExistente && Response.Link.isEmpty())
                Response.Link = chaveNaMensagem(m);
        if (!lida)
            return;
        // Both spellings of the member are accepted, "idDPS" first.
        Response.idNota = jsonTexto(json, "idDPS");
        if (Response.idNota.isEmpty())
            Response.idNota = jsonTexto(json, "idDps");
        Response.Link = jsonTexto(json, "chaveAcesso");
        const QString b64 = jsonTexto(json, "nfseXmlGZipB64");
        if (b64.isEmpty())
            return;
        const QString xml = DecodificarDocumentoNacional(b64);
        // There was text to decode but nothing came out, for instance because the gzip stream was
        // damaged. That is an error, unlike the absent member handled above.
        if (xml.isEmpty()) {
            erro(Response, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        const XmlDocument doc = XmlDocument::parse(xml);
        const XmlNode inf = doc.root().childByLocalName(QStringLiteral("infNFSe"));
        Response.NumeroNota = inf.childByLocalName(QStringLiteral("nNFSe")).text().trimmed();
        Response.Data = ObterConteudoNo(inf.childByLocalName(QStringLiteral("dhProc")), TZUDaTipoCampo::tcDatHor).toDateTime();
        // From here on ArquivoRetorno holds the NFS-e and no longer the JSON around it, so
        // whatever is needed from the JSON must be read from json.
        Response.ArquivoRetorno = xml;
        const QString nDPS = NumeroDpsDaNFSe(inf);
        // FindByRps supplies the loaded note with this DPS number, and the result of the loading
        // decides whether there is something to save.
        TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(nDPS), xml);
        if (nota)
            SalvarXmlNfse(*nota);
    } catch (const std::exception& e) {
        // This also covers a document that does not parse, not just trouble with the connection;
        // the exception's text tells them apart.
        erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

// ---- queries ----

void TZUDaNFSeProviderPadraoNacional::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // With this setting the caller may give the plain number and series. It runs before the empty
    // check, which then applies to the final identifier.
    if (FConsultaPelaDps)
        IdentificarDps(Response);
    if (Response.NumeroRps.isEmpty()) {
        erro(Response, QStringLiteral("X126"), QStringLiteral("Chave da DPS não informada."));
        return;
    }
    FPath = QStringLiteral("/dps/") + Response.NumeroRps;
    // A GET has no document to send, so the route is recorded as the content of the request; the
    // other queries do the same.
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    try {
        QJsonObject json;
        if (inicioResposta(
                Response, json, [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); },
                kFalhaDps)) {
            Response.idNota = jsonTexto(json, "chaveAcesso");
            Response.idRps = jsonTexto(json, "idDps");
            // A good status without an access key still means that the DPS was not found.
            if (Response.idNota.isEmpty())
                erro(Response, QString::fromLatin1(kFalhaDps.codigo), QString::fromUtf8(kFalhaDps.texto));
        }
    } catch (const std::exception& e) {
        erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
    // This reply brings the key but not the note's number, so the number is cut out of the key. A
    // number already filled in is kept, and nothing is derived when there are errors.
    if (FConsultaPelaDps && Response.Erros.Count() == 0 && Response.NumeroNota.isEmpty() && !Response.idNota.isEmpty())
        Response.NumeroNota = NumeroNFSeDaChave(Response.idNota);
}

void TZUDaNFSeProviderPadraoNacional::PrepararConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.InfConsultaNFSe.ChaveNFSe.isEmpty()) {
        erro(Response, QStringLiteral("X118"), QStringLiteral("Chave da NFSe não informada."));
        return;
    }
    FPath = QStringLiteral("/nfse/") + Response.InfConsultaNFSe.ChaveNFSe;
    Response.Metodo = TMetodo::tmConsultarNFSePorChave;
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporChave(TNFSeConsultaNFSeResponse& Response)
{
    try {
        if (Response.ArquivoRetorno.isEmpty()) {
            erro(Response, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
            return;
        }
        // A PDF has to be handled before the JSON reading, since its body is not JSON, and it is
        // saved from the raw bytes the client stored. Under a failure status the reply is not a
        // PDF but messages, so it goes on to the JSON path.
        if (Response.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF && statusDeSucesso(Response)) {
            SalvarPDFNfse(Response.InfConsultaNFSe.ChaveNFSe, Response.RespContent);
            return;
        }
        QJsonObject json;
        if (!inicioResposta(
                Response, json, [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); },
                kFalhaNFSe))
            return;
        // A missing member and one that cannot be decoded both give an empty text here, and both
        // are reported as X203.
        const QString xml = DecodificarDocumentoNacional(jsonTexto(json, "nfseXmlGZipB64"));
        if (xml.isEmpty()) {
            erro(Response, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        Response.ArquivoRetorno = xml;
        const XmlDocument doc = XmlDocument::parse(xml);
        const QString nDPS = NumeroDpsDaNFSe(doc.root().childByLocalName(QStringLiteral("infNFSe")));
        TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(nDPS), xml);
        if (nota)
            SalvarXmlNfse(*nota);
    } catch (const std::exception& e) {
        erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

// ---- events ----

void TZUDaNFSeProviderPadraoNacional::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    // A reference into the response: the ID composed below stays there for the caller.
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    if (p.chNFSe.isEmpty()) {
        erro(Response, QStringLiteral("X118"), QStringLiteral("Chave da NFSe não informada."));
        return;
    }
    QString autor;
    // Letters are kept along with digits because a CNPJ may be alphanumeric; digitsOf would
    // shorten such a number and make it look like a CPF. After the punctuation goes, a CNPJ has 14
    // characters and a CPF 11, and the tag is chosen by that length.
    for (const QChar c : Componente().Configuracoes().Geral().Emitente.CNPJ)
        if (c.isLetterOrNumber())
            autor.append(c);
    const QString tagAutor = autor.size() >= 14 ? QStringLiteral("CNPJAutor") : QStringLiteral("CPFAutor");
    const QString codigo = tpEventoToStr(p.tpEvento);
    // The identifier is the 50 digits of the key followed by the six of the event code, 56 in all.
    // lerEvento relies on the same layout when it takes the type from index 50 of a returned
    // event.
    p.ID = p.chNFSe + platform::digitsOf(codigo);
    // Every value escaped: a reason holding "<" or "&" cannot break the document it is signed in.
    const auto el = [](const QString& tag, const QString& valor) -> QString {
        return QLatin1Char('<') + tag + QLatin1Char('>') + valor.toHtmlEscaped() + QStringLiteral("</") + tag
               + QLatin1Char('>');
    };
    QString motivo;
    // The first group sends the reason code as it is and its text. A cancellation by substitution
    // pads the code to two digits, 1 becoming "01", and adds the key of the substitute note. The
    // other kinds have no reason block, and motivo stays empty.
    switch (p.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento:
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario:
        motivo = el(QStringLiteral("cMotivo"), QString::number(p.cMotivo)) + el(QStringLiteral("xMotivo"), p.xMotivo);
        break;
    case TtpEvento::teCancelamentoSubstituicao:
        motivo = el(QStringLiteral("cMotivo"), QStringLiteral("%1").arg(p.cMotivo, 2, 10, QLatin1Char('0')))
                 + el(QStringLiteral("xMotivo"), p.xMotivo) + el(QStringLiteral("chSubstituta"), p.chSubstituta);
        break;
    default: break;
    }
    const QString uf = Componente().Configuracoes().WebServices().UF();
    // The local time is followed by the offset of the issuer's state on the event's date, giving
    // something like 2024-05-10T14:30:00-03:00.
    const QString dh = p.dhEvento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                       + Componente().Configuracoes().WebServices().TimeZoneConf.TimeZoneParaUF(SiglaUFToCodigo(uf),
                                                                                               p.dhEvento);
    // ValidarSchema checks this document against the pedRegEvento schema, so the names and the
    // order of the elements must stay in step with it. The event code is itself an element name,
    // which is why it is written without el, and the Id is "PRE" followed by p.ID.
    const QString xml = QStringLiteral("<pedRegEvento xmlns=\"") + FConfigMsgDados.EnviarEvento.xmlns.toHtmlEscaped()
                        + QStringLiteral("\" versao=\"") + FConfigWebServices.VersaoAtrib.toHtmlEscaped()
                        + QStringLiteral("\"><infPedReg Id=\"PRE") + p.ID.toHtmlEscaped() + QStringLiteral("\">")
                        + el(QStringLiteral("tpAmb"), QString::number(p.tpAmb)) + el(QStringLiteral("verAplic"), p.verAplic)
                        + el(QStringLiteral("dhEvento"), dh) + el(tagAutor, autor) + el(QStringLiteral("chNFSe"), p.chNFSe)
                        + QLatin1Char('<') + codigo + QLatin1Char('>') + el(QStringLiteral("xDesc"), descricaoEventoDoSchema(p.tpEvento))
                        + motivo + QStringLiteral("</") + codigo + QStringLiteral("></infPedReg></pedRegEvento>");
    Response.ArquivoEnvio = semQuebras(comoUtf8(xml));
    // Kept for AjustarMensagemEnvio, which receives just the message text and needs the key for
    // the route.
    FChave = p.chNFSe;
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
}

// Extracts the fields of a returned event document. It does not catch parsing errors: the callers
// run it inside their own try and report them as X999.
EventoLido lerEvento(const QString& xml)
{
    EventoLido r;
    const XmlDocument doc = XmlDocument::parse(xml);
    const XmlNode inf = doc.root().childByLocalName(QStringLiteral("infEvento"));
    r.idEvento = platform::digitsOf(inf.attribute(QStringLiteral("Id")).value_or(QString()));
    r.nSeqEvento = inf.childByLocalName(QStringLiteral("nSeqEvento")).text().trimmed().toInt();
    r.data = ObterConteudoNo(inf.childByLocalName(QStringLiteral("dhProc")), TZUDaTipoCampo::tcDatHor).toDateTime();
    bool ok = false;
    // The six digits after the 50 of the key are the event code; with an "e" in front they form
    // the name StrTotpEvento knows. An unknown code, or an Id too short to hold one, ends as
    // teNenhum.
    r.tpEvento = StrTotpEvento(ok, QStringLiteral("e") + r.idEvento.mid(50, 6));
    if (!ok)
        r.tpEvento = TtpEvento::teNenhum;
    // The note's key is taken from the request, which the event document carries inside it.
    r.idNota = inf.childByLocalName(QStringLiteral("pedRegEvento"))
                   .childByLocalName(QStringLiteral("infPedReg"))
                   .childByLocalName(QStringLiteral("chNFSe"))
                   .text()
                   .trimmed();
    return r;
}

void TZUDaNFSeProviderPadraoNacional::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    try {
        QJsonObject json;
        if (!inicioResposta(
                Response, json, [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); },
                kFalhaEvento))
            return;
        const QString b64 = jsonTexto(json, "eventoXmlGZipB64");
        if (b64.isEmpty())
            return;
        const QString xml = DecodificarDocumentoNacional(b64);
        if (xml.isEmpty()) {
            erro(Response, QStringLiteral("X211"), QStringLiteral("Não foi retornado nenhum Evento."));
            return;
        }
        const EventoLido e = lerEvento(xml);
        Response.idEvento = e.idEvento;
        Response.nSeqEvento = e.nSeqEvento;
        Response.Data = e.data;
        Response.tpEvento = e.tpEvento;
        Response.ArquivoRetorno = xml;
        // True for teCancelamento alone; other accepted events, cancellation by substitution among
        // them, leave it false and the description empty.
        Response.SucessoCanc = e.tpEvento == TtpEvento::teCancelamento;
        Response.DescSituacao = Response.SucessoCanc ? QStringLiteral("Nota Cancelada") : QString();
        Response.idNota = e.idNota;
        Response.PathNome = SalvarXmlEvento(e.idEvento + QStringLiteral("-procEveNFSe"), xml);
    } catch (const std::exception& e) {
        erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

// Chooses among three routes and records the choice in FpTipoConsultaEvento: 1 for all events of
// the note, 2 for those of one type, 3 for a single event.
void TZUDaNFSeProviderPadraoNacional::PrepararConsultarEvento(TNFSeConsultarEventoResponse& Response)
{
    if (Response.ChaveNFSe.isEmpty()) {
        erro(Response, QStringLiteral("X118"), QStringLiteral("Chave da NFSe não informada."));
        return;
    }
    const QString codigo = platform::digitsOf(tpEventoToStr(Response.tpEvento));
    FPath = QStringLiteral("/nfse/") + Response.ChaveNFSe + QStringLiteral("/eventos");
    // The sequence number is tested first and needs the event type too, since the route carries
    // both. It is padded to three digits: 1 gives ".../eventos/", the code, then "/001".
    if (Response.nSeqEvento != 0) {
        FpTipoConsultaEvento = 3;
        FPath += QLatin1Char('/') + codigo + QLatin1Char('/') + QStringLiteral("%1").arg(Response.nSeqEvento, 3, 10, QLatin1Char('0'));
    } else if (Response.tpEvento == TtpEvento::teNenhum) {
        FpTipoConsultaEvento = 1;
    } else {
        FpTipoConsultaEvento = 2;
        FPath += QLatin1Char('/') + codigo;
    }
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultarEvento(TNFSeConsultarEventoResponse& Response)
{
    QJsonObject json;
    try {
        if (!inicioResposta(
                Response, json, [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); },
                kFalhaEvento))
            return;
    } catch (const std::exception& e) {
        erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        return;
    }
    // One event comes as the reply's own document; a list as the array "eventos", each with its document.
    QJsonArray eventos = json.value(QStringLiteral("eventos")).toArray();
    // A reply that is itself the event is treated as a list of one, so the loop below handles both
    // forms.
    if (eventos.isEmpty() && json.contains(QStringLiteral("eventoXmlGZipB64")))
        eventos.append(json);
    for (const QJsonValue& v : eventos) {
        // The try is inside the loop, so an event that fails to parse adds X999 and the next one
        // is still read. An event without a document ends the reading instead.
        try {
            const QJsonObject o = v.toObject();
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            const QString xml = documentoDoEvento(o);
            if (xml.isEmpty()) {
                erro(Response, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
                break;
            }
            const EventoLido e = lerEvento(xml);
            r.ChaveDFe = jsonTexto(o, "chaveAcesso");
            if (r.ChaveDFe.isEmpty())
                r.ChaveDFe = e.idNota;
            const QJsonValue tipo = o.value(QStringLiteral("tipoEvento"));
            // The type may come as a number or as text; 101101 in either form becomes "e101101".
            // When the reply does not give it, the type read from the document is used.
            r.TipoEvento = tipo.isDouble() ? QStringLiteral("e") + QString::number(tipo.toInteger())
                           : !tipo.toString().isEmpty() ? QStringLiteral("e") + tipo.toString()
                                                        : tpEventoToStr(e.tpEvento);
            bool ok = false;
            r.TipoDoc = QStringLiteral("Evento de ") + tpEventoToDescr(StrTotpEvento(ok, r.TipoEvento));
            r.idEvento = e.idEvento;
            r.nSeqEvento = e.nSeqEvento;
            r.Data = e.data;
            r.tpEvento = e.tpEvento;
            r.idNota = e.idNota;
            r.XmlRetorno = xml;
            // These fields of the response are rewritten for each event, so after a list they
            // describe the last one read; Resumos holds them all.
            Response.idEvento = e.idEvento;
            Response.nSeqEvento = e.nSeqEvento;
            Response.Data = e.data;
            Response.tpEvento = e.tpEvento;
            Response.ArquivoRetorno = xml;
            Response.idNota = e.idNota;
            Response.SucessoCanc = e.tpEvento == TtpEvento::teCancelamento;
            Response.PathNome = SalvarXmlEvento(e.idEvento + QStringLiteral("-procEveNFSe"), xml);
        } catch (const std::exception& e) {
            erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        }
    }
}

// ---- documents by NSU ----

void TZUDaNFSeProviderPadraoNacional::PrepararConsultarDFe(TNFSeConsultarDFeResponse& Response)
{
    // The key takes precedence and asks for the events of one note. Otherwise the query goes by
    // NSU, narrowed to a CNPJ when one is given, as in "/DFe/120?cnpjConsulta=" followed by the
    // number.
    if (!Response.ChaveNFSe.isEmpty())
        FPath = QStringLiteral("/NFSe/") + Response.ChaveNFSe + QStringLiteral("/Eventos");
    else if (!Response.Cnpj.isEmpty())
        FPath = QStringLiteral("/DFe/") + QString::number(Response.NSU) + QStringLiteral("?cnpjConsulta=") + Response.Cnpj;
    else
        FPath = QStringLiteral("/DFe/") + QString::number(Response.NSU);
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& Response)
{
    QJsonObject json;
    try {
        if (!inicioResposta(
                Response, json,
                [&](const QJsonObject& o) { ProcessarMensagemErros(o, Response, QStringLiteral("Erros")); },
                kFalhaNFSe, "DataHoraProcessamento"))
            return;
    } catch (const std::exception& e) {
        erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        return;
    }
    Response.Situacao = jsonTexto(json, "StatusProcessamento");
    // Any other status, such as nothing found, ends here without adding an error; the caller sees
    // it in Situacao.
    if (Response.Situacao != u"DOCUMENTOS_LOCALIZADOS")
        return;
    const QJsonArray lote = json.value(QStringLiteral("LoteDFe")).toArray();
    // Checked before any document is decoded, because each one may inflate to as much as 16 MiB. A
    // reply of 100 is read, one of 101 is refused as a whole.
    if (lote.size() > kMaximoDocumentosDFe) {
        erro(Response, QStringLiteral("X999"),
             QStringLiteral("Resposta com %1 documentos, acima dos %2 que se aceitam de uma vez")
                 .arg(lote.size())
                 .arg(kMaximoDocumentosDFe));
        return;
    }
    for (const QJsonValue& v : lote) {
        // Each document has its own try: one that cannot be parsed adds an X999 and the following
        // ones are still read.
        try {
            const QJsonObject o = v.toObject();
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            r.NSU = o.value(QStringLiteral("NSU")).toInt();
            r.ChaveDFe = jsonTexto(o, "ChaveAcesso");
            r.TipoDoc = jsonTexto(o, "TipoDocumento");
            r.TipoEvento = jsonTexto(o, "TipoEvento");
            const QString xml = DecodificarDocumentoNacional(jsonTexto(o, "ArquivoXml"));
            if (xml.isEmpty()) {
                erro(Response, QStringLiteral("X203"), QStringLiteral("Não foi retornado nenhuma NFSe."));
                break;
            }
            // Whatever is not an NFS-e is read as an event and filed as such; the continue keeps
            // it away from the loading of notes below.
            if (r.TipoDoc != u"NFSE") {
                const EventoLido e = lerEvento(xml);
                r.nSeqEvento = e.nSeqEvento;
                r.Data = e.data;
                r.idEvento = e.idEvento;
                r.tpEvento = e.tpEvento;
                r.idNota = e.idNota;
                Response.PathNome = SalvarXmlEvento(e.idEvento + QStringLiteral("-procEveNFSe"), xml);
                continue;
            }
            const XmlDocument doc = XmlDocument::parse(xml);
            const XmlNode inf = doc.root()
                                    .childByLocalName(QStringLiteral("infNFSe"))
                                    .childByLocalName(QStringLiteral("DPS"))
                                    .childByLocalName(QStringLiteral("infDPS"));
            const XmlNode prest = inf.childByLocalName(QStringLiteral("prest"));
            // A distribution may bring notes of several issuers, whose DPS numbers can coincide.
            // The lookup therefore uses the provider's document, the CNPJ or else the CPF,
            // together with series and number.
            QString doc2 = prest.childByLocalName(QStringLiteral("CNPJ")).text().trimmed();
            if (doc2.isEmpty())
                doc2 = prest.childByLocalName(QStringLiteral("CPF")).text().trimmed();
            TNotaFiscal* nota = CarregarXmlNFSe(
                Componente().NotasFiscais().FindByCnpjCpfSerieRps(
                    doc2, inf.childByLocalName(QStringLiteral("serie")).text().trimmed(),
                    inf.childByLocalName(QStringLiteral("nDPS")).text().trimmed()),
                xml);
            if (nota)
                SalvarXmlNfse(*nota);
        } catch (const std::exception& e) {
            erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
        }
    }
}

// ---- municipal parameters ----

void TZUDaNFSeProviderPadraoNacional::PrepararConsultarParam(TNFSeConsultarParamResponse& Response)
{
    FPath = QStringLiteral("/parametrizacao/") + QString::number(Response.CodigoMunicipio);
    const QString d = platform::digitsOf(Response.CodigoServico);
    const QString servico = d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 2) + QLatin1Char('.') + d.mid(4, 2)
                            + QLatin1Char('.') + d.mid(6, 3);
    // The route takes the month first: 15 May 2024 is written "05-15-2024".
    const QString competencia = Response.Competencia.toString(QStringLiteral("MM-dd-yyyy"));
    QString caminho;
    // What each kind needs differs: rate and special regimes take service and date, the rate
    // history just the service, withholdings just the date, a benefit its number and the date, and
    // the agreement nothing beyond the municipality.
    switch (Response.tpParamMunic) {
    case TParamMunic::pmAliquota: caminho = FPath + QLatin1Char('/') + servico + QLatin1Char('/') + competencia + QStringLiteral("/aliquota"); break;
    case TParamMunic::pmHistoricoAliquota: caminho = FPath + QLatin1Char('/') + servico + QStringLiteral("/historicoaliquotas"); break;
    case TParamMunic::pmConvenio: caminho = FPath + QStringLiteral("/convenio"); break;
    case TParamMunic::pmRegimesEspeciais:
        caminho = FPath + QLatin1Char('/') + servico + QLatin1Char('/') + competencia + QStringLiteral("/regimes_especiais");
        break;
    case TParamMunic::pmRetencoes: caminho = FPath + QLatin1Char('/') + competencia + QStringLiteral("/retencoes"); break;
    case TParamMunic::pmBeneficios:
        caminho = FPath + QLatin1Char('/') + Response.NumeroBeneficio + QLatin1Char('/') + competencia + QStringLiteral("/beneficio");
        break;
    }
    FPath = caminho;
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultarParam(TNFSeConsultarParamResponse& Response)
{
    try {
        // Follows the same order as inicioResposta, but stays separate because the failure depends
        // on the kind of query and the processing date comes in another format.
        if (Response.ArquivoRetorno.isEmpty() && statusDeSucesso(Response)) {
            erro(Response, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
            return;
        }
        const QJsonObject json = QJsonDocument::fromJson(Response.ArquivoRetorno.toUtf8()).object();
        const int antes = Response.Erros.Count();
        ProcessarMensagemErros(json, Response, QStringLiteral("Erros"));
        if (!statusDeSucesso(Response)) {
            // The agreement of a municipality the national system does not know is not found.
            const bool semConvenio = Response.tpParamMunic == TParamMunic::pmConvenio && Response.RespStatusCode == 404;
            falhaHttp(Response, semConvenio ? kSemConvenio : kFalhaParametros);
            return;
        }
        Response.Sucesso = Response.Erros.Count() == antes;
        // This service writes the date as "10/05/2024 14:30:00", so dataIso could not read it.
        Response.Data = QDateTime::fromString(jsonTexto(json, "dataHoraProcessamento").left(19),
                                              QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        QStringList& p = Response.Parametros;
        // The list belongs to the response and may hold lines of an earlier query. The blocks
        // below add to it in a fixed order, each when its member is present in the reply.
        p.clear();
        // "2024-01-01T00:00:00" becomes "01/01/2024 00:00:00"; text that is not a date, including
        // an empty one, is shown as it came.
        const auto dataCurta = [](const QString& iso) {
            const QDateTime d = dataIso(iso);
            return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : iso;
        };
        // Adds two lines, start and end, for each period in "historico"; an absent member gives an
        // empty array and adds nothing.
        const auto historico = [&](const QJsonObject& o) {
            for (const QJsonValue& h : o.value(QStringLiteral("historico")).toArray()) {
                p << QStringLiteral("Data Inicial: ") + dataCurta(jsonTexto(h.toObject(), "dataInicioVigencia"));
                p << QStringLiteral("Data Final: ") + dataCurta(jsonTexto(h.toObject(), "dataFimVigencia"));
            }
        };
        p << QStringLiteral("Mensagem: ") + jsonTexto(json, "mensagem");
        if (json.contains(QStringLiteral("aliquotas"))) {
            // The rates are keyed by the dotted service code, so it must be composed just as in
            // PrepararConsultarParam; any other form would find no entry and add no lines.
            const QString d = platform::digitsOf(Response.CodigoServico);
            const QString servico = d.mid(0, 2) + QLatin1Char('.') + d.mid(2, 2) + QLatin1Char('.') + d.mid(4, 2)
                                    + QLatin1Char('.') + d.mid(6, 3);
            for (const QJsonValue& a : json.value(QStringLiteral("aliquotas")).toObject().value(servico).toArray()) {
                const QJsonObject o = a.toObject();
                p << QStringLiteral("Insidencia: ") + jsonTexto(o, "Incidencia");
                // The rate may be a JSON number, which jsonTexto would turn into an empty string.
                p << QStringLiteral("Alíquota: ") + o.value(QStringLiteral("Aliq")).toVariant().toString();
                p << QStringLiteral("Data Inicial: ") + dataCurta(jsonTexto(o, "DtIni"));
                p << QStringLiteral("Data Final: ") + dataCurta(jsonTexto(o, "DtFim"));
            }
        }
        if (json.contains(QStringLiteral("parametrosConvenio"))) {
            const QJsonObject c = json.value(QStringLiteral("parametrosConvenio")).toObject();
            // The value is shown along with its reading: 1 gives "1 - Sim", and anything else, a
            // missing member included, gives "Não".
            const auto simNao = [&](const char* rotulo, const char* chave) {
                const QString v = c.value(QLatin1String(chave)).toVariant().toString();
                p << QString::fromUtf8(rotulo) + v + (v == u"1" ? QStringLiteral(" - Sim") : QStringLiteral(" - Não"));
            };
            simNao("Aderente ao Ambiente Nacional: ", "aderenteAmbienteNacional");
            simNao("Aderente ao Emissor Nacional: ", "aderenteEmissorNacional");
            simNao("Aderente ao MAN: ", "aderenteMAN");
            p << QStringLiteral("orig Cad: ") + c.value(QStringLiteral("origCad")).toVariant().toString();
            p << QStringLiteral("Permite Aproveitameto de Créditos: ")
                     + c.value(QStringLiteral("permiteAproveitametoDeCreditos")).toVariant().toString();
        }
        if (json.contains(QStringLiteral("retencoes"))) {
            const QJsonObject r = json.value(QStringLiteral("retencoes")).toObject();
            if (r.contains(QStringLiteral("artigoSexto"))) {
                const QJsonObject a = r.value(QStringLiteral("artigoSexto")).toObject();
                p << QStringLiteral("Habilitado: ") + a.value(QStringLiteral("habilitado")).toVariant().toString();
                historico(a);
            }
            for (const QJsonValue& m : r.value(QStringLiteral("retencoesMunicipais")).toArray()) {
                const QJsonObject o = m.toObject();
                p << QStringLiteral("Descrição: ") + jsonTexto(o, "descricao");
                // These two dates are copied as received, while the ones in the history of each
                // service go through dataCurta.
                p << QStringLiteral("Data Inicial: ") + jsonTexto(o, "dataInicioVigencia");
                p << QStringLiteral("Data Final: ") + jsonTexto(o, "dataFimVigencia");
                for (const QJsonValue& s : o.value(QStringLiteral("servicos")).toArray()) {
                    p << QStringLiteral("Código: ") + jsonTexto(s.toObject(), "codigoCompleto");
                    historico(s.toObject());
                }
            }
            for (const QJsonValue& t : r.value(QStringLiteral("respTrib")).toArray()) {
                const QJsonObject o = t.toObject();
                p << QStringLiteral("Tipo Inscrição: ") + o.value(QStringLiteral("tpInsc")).toVariant().toString();
                p << QStringLiteral("Inscrição: ") + jsonTexto(o, "insc");
                historico(o);
            }
        }
    } catch (const std::exception& e) {
        erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

// ---- DANFSE ----

void TZUDaNFSeProviderPadraoNacional::PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response)
{
    if (Response.ChaveNFSe.isEmpty()) {
        erro(Response, QStringLiteral("X118"), QStringLiteral("Chave da NFSe não informada."));
        return;
    }
    FPath = QStringLiteral("/danfse/") + Response.ChaveNFSe;
    Response.Metodo = TMetodo::tmObterDANFSE;
    Response.ArquivoEnvio = FPath;
    FMethod = QStringLiteral("GET");
}

void TZUDaNFSeProviderPadraoNacional::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response)
{
    const QString& r = Response.ArquivoRetorno;
    // The status comes first so that a failure with an empty body is reported with its HTTP code
    // and not as X201. inicioResposta is not used, because a good reply here is a PDF and not
    // JSON.
    if (!statusDeSucesso(Response)) {
        ProcessarMensagemErros(QJsonDocument::fromJson(r.toUtf8()).object(), Response, QStringLiteral("Erros"));
        falhaHttp(Response, kFalhaDanfse);
        return;
    }
    if (r.isEmpty()) {
        erro(Response, QStringLiteral("X201"), QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    // Recognises a "not found" answer by its text, for when the status itself did not show the
    // failure. The comparison is literal, so it depends on the JSON coming without spaces.
    if (r.contains(QLatin1String("\"title\":\"Not Found\",\"status\":404"))) {
        erro(Response, QStringLiteral("X214"),
             QStringLiteral("Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado."));
        return;
    }
    try {
        // The marker is looked for in the text form of the reply, but the file is written from
        // RespContent, the bytes ObterDANFSE kept, since converting a PDF to text loses data.
        if (r.contains(QLatin1String("%PDF-"))) {
            Response.Sucesso = true;
            SalvarPDFNfse(Response.ChaveNFSe, Response.RespContent);
            return;
        }
        const QJsonObject json = QJsonDocument::fromJson(r.toUtf8()).object();
        const int antes = Response.Erros.Count();
        ProcessarMensagemErros(json, Response, QStringLiteral("Erros"));
        Response.Sucesso = Response.Erros.Count() == antes;
        if (Response.Sucesso)
            SalvarPDFNfse(Response.ChaveNFSe, Response.RespContent);
    } catch (const std::exception& e) {
        erro(Response, QStringLiteral("X999"), QStringLiteral("Erro de Conexão: ") + textoDoErro(e));
    }
}

} // namespace kiv::fiscal::nfse
