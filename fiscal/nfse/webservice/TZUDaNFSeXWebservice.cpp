/*
 * Carries one call to a town's web service from the message to the extracted answer.
 * ExecutarServico fixes the order: the transport's MontarEnvelope builds the body and links the
 * HTTP client, the request is saved, the certificate checked, the bytes sent by Transmitir, and
 * the reply saved raw, unwrapped and saved again. The transports differ in MontarEnvelope and in
 * the MIME type they set; the rest is shared. The steps hand data on through members (FPEnvio,
 * FPRetorno, FPHttpCode, FPMimeType, FPHttpClient), so they cannot be reordered freely, and one
 * object is meant for one call. Errors reach the caller as exceptions, while the owner component
 * supplies settings, handlers and the masking of credentials.
 */
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "fiscal/nfse/EZUDaNFSeException.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/webservice/ServicoNaoImplementado.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/xml/XmlDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>

namespace kiv::fiscal::nfse {

using platform::xml::XmlDocument;
using platform::xml::XmlError;
using platform::xml::XmlNode;

namespace {

// The envelope's namespace is what tells SOAP 1.1 from SOAP 1.2; EnvelopeSoap picks one and uses
// the prefix "soapenv" for both.
constexpr const char* kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoap12 = "http://www.w3.org/2003/05/soap-envelope";

// The pointer lives as long as the byte array does, so the array has to be a named variable or
// last to the end of the call.
const xmlChar* x(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }

// A weak test on purpose of order: it needs both signs anywhere in the text and says nothing about
// well-formedness, which the parse settles later.
bool pareceXml(const QString& s) { return s.contains(QLatin1Char('<')) && s.contains(QLatin1Char('>')); }
bool pareceXml(const QByteArray& s) { return s.contains('<') && s.contains('>'); }

// The library's own exceptions keep their text as a QString, taken directly; other exceptions give
// bytes, read as UTF-8.
QString textoDoErro(const std::exception& e)
{
    if (const auto* z = dynamic_cast<const EZUDaException*>(&e))
        return z->message();
    return QString::fromUtf8(e.what());
}

// Starts with an empty document of its own and frees it, with whatever was attached, at the end of
// the scope. Not copyable, because two owners would free one tree.
struct Documento {
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    Documento() = default;
    Documento(const Documento&) = delete;
    Documento& operator=(const Documento&) = delete;
    ~Documento() { xmlFreeDoc(doc); }
};

// A node as markup, with no XML declaration.
QByteArray serializar(xmlNodePtr no)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
    const long rc = save ? xmlSaveTree(save, no) : -1;
    // Closing the save context flushes it, so this has to come before the buffer is read.
    if (save)
        xmlSaveClose(save);
    // A deep copy, taken before the buffer is freed. The error is raised after the cleanup, so a
    // failure leaks nothing.
    QByteArray out(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (rc < 0)
        throw ZADOdUVuDuriduvor(QStringLiteral("Não foi possível gravar o XML"));
    return out;
}

// Copies go into a document of their own, which declares the namespaces they use: a piece taken out of a
// reply reads the same wherever it goes next.
QString marcacaoIsolada(xmlNodePtr no)
{
    // Works for elements and for other nodes alike; a text comes back still escaped, so "a & b"
    // gives "a &amp; b".
    Documento d;
    xmlNodePtr copia = xmlDocCopyNode(no, d.doc, 1);
    if (!copia)
        throw ZADOdUVuDuriduvor(QStringLiteral("Sem memória para ler o XML"));
    // Attaching the copy to the document hands over its ownership, so it is freed with `d`; an
    // element goes in as root, a text or comment as a plain child.
    if (copia->type == XML_ELEMENT_NODE)
        xmlDocSetRootElement(d.doc, copia);
    else
        xmlAddChild(reinterpret_cast<xmlNodePtr>(d.doc), copia);
    return QString::fromUtf8(serializar(copia));
}

// Joins the children one by one, each copied on its own, so every sibling element declares the
// namespaces it uses. The result may hold several top-level nodes or bare text, and is empty for
// an element without content.
QString conteudoIsolado(xmlNodePtr no)
{
    QString r;
    for (xmlNodePtr f = no->children; f; f = f->next)
        r += marcacaoIsolada(f);
    return r;
}

// The first Body in document order: unprefixed in any letter case, prefixed written "Body".
XmlNode primeiroBody(XmlNode no)
{
    // Walks depth first, an element before its children. "BODY" without a prefix is accepted,
    // "soap:body" is not.
    if (!no)
        return {};
    const QString nome = no.name();
    if (nome.contains(QLatin1Char(':')) ? no.localName() == u"Body" : nome.compare(u"body", Qt::CaseInsensitive) == 0)
        return no;
    for (const XmlNode& f : no.childElements())
        if (XmlNode b = primeiroBody(f))
            return b;
    return {};
}

// "xmlns:p=\"uri\"" or "xmlns=\"uri\"".
void lerDeclaracao(const QString& entrada, QString& prefixo, QString& uri)
{
    // Group 1 is the prefix, absent for a default declaration; groups 3 and 4 hold the address,
    // depending on which quote was used. The whole entry must match, so text after the closing
    // quote is refused.
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*xmlns(?::([A-Za-z_][A-Za-z0-9_.\-]*))?\s*=\s*("([^"]*)"|'([^']*)')\s*$)re"));
    const auto m = re.match(entrada);
    if (!m.hasMatch())
        throw ZADOdUVuDuriduvor(QStringLiteral("Declaração de namespace inválida: ") + entrada);
    prefixo = m.captured(1);
    uri = m.captured(3).isNull() ? m.captured(4) : m.captured(3);
    uri.replace(QLatin1String("&quot;"), QLatin1String("\""));
    uri.replace(QLatin1String("&apos;"), QLatin1String("'"));
    uri.replace(QLatin1String("&lt;"), QLatin1String("<"));
    uri.replace(QLatin1String("&gt;"), QLatin1String(">"));
    // Has to be last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;" earlier would
    // turn it into "<".
    uri.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// A leading XML declaration cannot stand inside a Body: it goes.
QString semDeclaracaoInicial(const QString& s)
{
    // Without a declaration the text goes back untrimmed. One that is never closed with "?>" also
    // goes back as it is, for the parser to report.
    const QString t = s.trimmed();
    if (!t.startsWith(QLatin1String("<?xml")))
        return s;
    const qsizetype f = t.indexOf(QLatin1String("?>"));
    return f < 0 ? s : t.mid(f + 2);
}

// Parses the text as content of `pai`, the namespaces in scope there included, and appends it.
void anexarFragmento(xmlNodePtr pai, const QString& texto, const char* oQue)
{
    const QByteArray utf8 = semDeclaracaoInicial(texto).toUtf8();
    // Nothing to add: the element stays empty, as the Header does when a call has no SOAP header.
    if (utf8.trimmed().isEmpty())
        return;
    xmlNodePtr lista = nullptr;
    // Parsing in the context of `pai` lets the fragment use prefixes declared on the envelope,
    // which is why they must be declared before this runs. A message with an unclosed or surplus
    // tag fails here instead of changing the envelope's structure.
    const xmlParserErrors rc = xmlParseInNodeContext(pai, utf8.constData(), int(utf8.size()),
                                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING, &lista);
    if (rc != XML_ERR_OK) {
        // Nodes parsed before the failure belong to no tree yet, so they are freed here.
        if (lista)
            xmlFreeNodeList(lista);
        const xmlError* e = xmlGetLastError();
        const QString detalhe = (e && e->message) ? QString::fromUtf8(e->message).trimmed() : QString::number(int(rc));
        throw ZADOdUVuDuriduvor(QStringLiteral("%1 não é um XML bem formado: %2").arg(QLatin1String(oQue), detalhe));
    }
    // From here the tree owns the nodes.
    if (lista)
        xmlAddChildList(pai, lista);
}

// Characters outside ASCII as character references: the same bytes in every single-byte code page.
QString asciiComReferencias(const QString& s)
{
    QString r;
    r.reserve(s.size());
    // Goes by code points rather than UTF-16 units, so a character made of two surrogates gives
    // one reference: "ã" becomes "&#227;", and U+1F600 becomes "&#128512;".
    for (const char32_t c : s.toUcs4()) {
        if (c < 0x80)
            r.append(QChar(char16_t(c)));
        else
            r += QStringLiteral("&#%1;").arg(quint32(c));
    }
    return r;
}

QString novoLimite(const char* fim = "")
{
    // The number is written as eight uppercase hexadecimal digits, padded with zeros: 255 gives
    // "000000FF". The suffix is added after the change of case and so keeps its own.
    const quint32 n = QRandomGenerator::global()->bounded(2147483647u);
    return QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper() + QLatin1String(fim);
}

} // namespace

// Turns reply bytes into text for saving and for extraction alike. A failed decoding does not end
// the call: the bytes are read again by code page.
QString TextoRecebido(const QByteArray& bytes)
{
    try {
        return DecodificarXml(bytes);
    } catch (const std::exception&) {
        // A reply that claims UTF-8 but is not: its bytes as the code page has them, nothing lost.
        return DeCodePage(bytes);
    }
}

// ---- construction and names --------------------------------------------------------------------

TZUDaNFSeXWebservice::TZUDaNFSeXWebservice(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                           const QString& AMethod)
    : FPMethod(AMethod), FPDFeOwner(AOwner), FPURL(AURL)
{
    // Tested before the first use of the owner. The object keeps pointers to the owner and its
    // settings, so the owner has to outlive it.
    if (!AOwner)
        throw ZADOdUVuDuriduvor(QStringLiteral("Componente ZUDaNFSeX não informado"));
    FPConfiguracoes = &AOwner->Configuracoes();
    FPArqEnv = NomeArqEnv(AMetodo);
    FPArqResp = NomeArqResp(AMetodo);
}

TZUDaNFSeXWebservice::~TZUDaNFSeXWebservice() = default;

namespace {
// Links an operation to the middle part of the names of its request and reply files.
struct NomesArquivo {
    TMetodo metodo;
    const char* envio;
    const char* resposta;
};
// Names may repeat: tmConsultarNFSePorChave and tmObterDANFSE share both, and the two event
// operations share "eve" for the reply, so their files are told apart by the prefix.
constexpr NomesArquivo kNomesArquivo[] = {
    {TMetodo::tmRecepcionar, "env-lot", "rec"},
    {TMetodo::tmConsultarSituacao, "con-sit", "sit"},
    {TMetodo::tmConsultarLote, "con-lot", "lista-nfse-con-lot"},
    {TMetodo::tmConsultarNFSePorRps, "con-nfse-rps", "comp-nfse"},
    {TMetodo::tmConsultarNFSe, "con-nfse", "lista-nfse-con"},
    {TMetodo::tmConsultarNFSePorFaixa, "con-nfse-fai", "lista-nfse-fai"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "con-nfse-ser-pres", "lista-nfse-ser-pres"},
    {TMetodo::tmConsultarNFSeServicoTomado, "con-nfse-ser-tom", "lista-nfse-ser-tom"},
    {TMetodo::tmCancelarNFSe, "ped-can", "can"},
    {TMetodo::tmGerar, "ger-nfse", "lista-nfse-ger"},
    {TMetodo::tmRecepcionarSincrono, "env-lot-sinc", "lista-nfse-sinc"},
    {TMetodo::tmSubstituirNFSe, "ped-sub", "sub"},
    {TMetodo::tmAbrirSessao, "abr-ses", "ret-abr"},
    {TMetodo::tmFecharSessao, "fec-ses", "ret-fec"},
    {TMetodo::tmTeste, "env-lot-teste", "rec-teste"},
    {TMetodo::tmGerarToken, "ped-token", "ret-token"},
    {TMetodo::tmEnviarEvento, "env-eve", "eve"},
    {TMetodo::tmConsultarEvento, "con-eve", "eve"},
    {TMetodo::tmConsultarDFe, "con-dfe", "dfe"},
    {TMetodo::tmConsultarParam, "con-param", "param"},
    {TMetodo::tmConsultarSeqRps, "con-seqrps", "seqrps"},
    {TMetodo::tmConsultarLinkNFSe, "con-link", "link"},
    {TMetodo::tmConsultarNFSePorChave, "con-nfse-chv", "lista-nfse-chv"},
    {TMetodo::tmObterDANFSE, "con-nfse-chv", "lista-nfse-chv"},
};
} // namespace

// Takes the first row of the method. A method without a row still gets a usable name, "request",
// and NomeArqResp answers "response" in the same way.
QString TZUDaNFSeXWebservice::NomeArqEnv(TMetodo AMetodo)
{
    for (const NomesArquivo& n : kNomesArquivo)
        if (n.metodo == AMetodo)
            return QString::fromLatin1(n.envio);
    return QStringLiteral("request");
}

QString TZUDaNFSeXWebservice::NomeArqResp(TMetodo AMetodo)
{
    for (const NomesArquivo& n : kNomesArquivo)
        if (n.metodo == AMetodo)
            return QString::fromLatin1(n.resposta);
    return QStringLiteral("response");
}

QString TZUDaNFSeXWebservice::BaseURL() const
{
    if (FPURL.isEmpty())
        return {};
    const qsizetype esquema = FPURL.indexOf(QLatin1String("//"));
    const qsizetype barra = FPURL.indexOf(QLatin1Char('/'), esquema >= 0 ? esquema + 2 : 0);
    return barra < 0 ? FPURL : FPURL.left(barra + 1);
}

// ---- the operations a provider's client implements ------------------------------------------------

void TZUDaNFSeXWebservice::naoImplementado(const char* rotulo) const
{
    // Leaves by exception on every path, which is why the operations generated below need no
    // return value.
    throw EServicoNaoImplementado(QString::fromUtf8(rotulo));
}

// Defines the default of each operation: it ignores both arguments and raises the error with the
// operation's readable name, before anything is built or sent.
#define KIV_NFSE_OPERACAO(Nome, Rotulo)                                                                       \
    QString TZUDaNFSeXWebservice::Nome(const QString&, const QString&) { naoImplementado(Rotulo); }
KIV_NFSE_OPERACAO(Recepcionar, "Recepcionar")
KIV_NFSE_OPERACAO(ConsultarLote, "Consultar Lote")
KIV_NFSE_OPERACAO(ConsultarSituacao, "Consultar Situação")
KIV_NFSE_OPERACAO(ConsultarNFSePorRps, "Consultar NFSe Por RPS")
KIV_NFSE_OPERACAO(ConsultarNFSe, "Consultar NFSe")
KIV_NFSE_OPERACAO(ConsultarNFSePorChave, "Consultar NFSe Por Chave")
KIV_NFSE_OPERACAO(ConsultarNFSePorFaixa, "Consultar NFSe Por Faixa")
KIV_NFSE_OPERACAO(ConsultarNFSeServicoPrestado, "Consultar Serviço Prestado NFSe")
KIV_NFSE_OPERACAO(ConsultarNFSeServicoTomado, "Consultar Serviço Tomado NFSe")
KIV_NFSE_OPERACAO(ConsultarLinkNFSe, "Consultar Link NFSe")
KIV_NFSE_OPERACAO(Cancelar, "Cancelar")
KIV_NFSE_OPERACAO(GerarNFSe, "Gerar NFSe")
KIV_NFSE_OPERACAO(RecepcionarSincrono, "Recepcionar Síncrono")
KIV_NFSE_OPERACAO(SubstituirNFSe, "Substituir NFSe")
KIV_NFSE_OPERACAO(GerarToken, "Gerar Token")
KIV_NFSE_OPERACAO(AbrirSessao, "Abrir Sessão")
KIV_NFSE_OPERACAO(FecharSessao, "Fechar Sessão")
KIV_NFSE_OPERACAO(TesteEnvio, "Teste Envio")
KIV_NFSE_OPERACAO(EnviarEvento, "Enviar Evento")
KIV_NFSE_OPERACAO(ConsultarEvento, "Consultar Evento")
KIV_NFSE_OPERACAO(ConsultarDFe, "Consultar DFe")
KIV_NFSE_OPERACAO(ConsultarParam, "Consultar Parâmetro")
KIV_NFSE_OPERACAO(ConsultarSeqRps, "Consultar Sequencial RPS")
KIV_NFSE_OPERACAO(ObterDANFSE, "Obter DANFSE")
#undef KIV_NFSE_OPERACAO

// ---- log and errors ------------------------------------------------------------------------------

void TZUDaNFSeXWebservice::FazerLog(const QString& Msg, bool Exibir)
{
    if (Msg.isEmpty())
        return;
    bool tratado = false;
    // The log handler may set `tratado`, and then no dialog follows. Otherwise the dialog needs
    // three things at once: the caller asked for it, the settings allow it, and the application
    // supplied its dialogs.
    FPDFeOwner->RegistrarLog(Msg, tratado);
    if (!tratado && Exibir && FPConfiguracoes->WebServices().Visualizar && FPDFeOwner->Dialogos)
        FPDFeOwner->Dialogos->showMessage(FPDFeOwner->SemCredenciais(Msg));
}

void TZUDaNFSeXWebservice::GerarException(const QString& Msg, const std::exception* E)
{
    FPDFeOwner->GerarErro(Msg, E);
}

// ---- the call ------------------------------------------------------------------------------------

QString TZUDaNFSeXWebservice::Executar(const QString& SoapAction, const QString& Message,
                                       const QStringList& responseTag, const QStringList& Namespaces)
{
    // The same call with an empty SOAP header.
    return ExecutarServico(SoapAction, Message, responseTag, Namespaces, {});
}

QString TZUDaNFSeXWebservice::ExecutarServico(const QString& SoapAction, const QString& Message,
                                              const QStringList& responseTag, const QStringList& Namespaces,
                                              const QString& SoapHeader)
{
    // Has to be first: besides returning the body, MontarEnvelope links the HTTP client, adds its
    // headers and may complete FPMimeType, all of which the sending reads.
    FPEnvio = MontarEnvelope(Message, SoapAction, Namespaces, SoapHeader);
    // Saved before sending, so the request is on disk even when the transmission fails. FPMsgOrig
    // is not filled in here; it has to be set before the call.
    SalvarEnvio(FPEnvio, FPMsgOrig);
    VerificarCertificado();
    Transmitir(SoapAction);
    // The raw reply is saved before it is interpreted, so a reply that the extraction refuses can
    // still be inspected.
    SalvarRetornoWebService(FPRetorno);
    FHtmlRetorno = ExtrairHtmlRetorno(FPRetorno);
    // A SOAP fault or malformed XML raises here, and then no file with the extracted answer is
    // written.
    const QString resultado = ExtrairRetorno(FPRetorno, responseTag);
    SalvarRetornoDadosMsg(resultado);
    return resultado;
}

TDFeSSLHttpClass& TZUDaNFSeXWebservice::VincularHttp()
{
    // The client belongs to the owner's SSL object and is shared between calls, hence the Clear.
    // Headers of a call have to be added after this runs; calling it again later would clear what
    // the transport had set.
    FPHttpClient = &FPDFeOwner->SSL().SSLHttpClass();
    FPHttpClient->Clear();
    return *FPHttpClient;
}

QByteArray TZUDaNFSeXWebservice::EnvelopeSoap(bool soap12, const QString& Message, const QStringList& Namespaces,
                                              const QString& SoapHeader) const
{
    // Builds the envelope as a tree, so a wrong declaration or fragment raises here and the
    // document is freed by its owner.
    Documento d;
    xmlNodePtr raiz = xmlNewDocNode(d.doc, nullptr, reinterpret_cast<const xmlChar*>("Envelope"), nullptr);
    xmlDocSetRootElement(d.doc, raiz);
    xmlNsPtr soap = xmlNewNs(raiz, reinterpret_cast<const xmlChar*>(soap12 ? kSoap12 : kSoap11),
                             reinterpret_cast<const xmlChar*>("soapenv"));
    xmlSetNs(raiz, soap);
    // Declared on the root before Header and Body are filled, so both fragments can use the
    // prefixes. An entry without a prefix sets the default namespace, which unprefixed elements of
    // the message then belong to.
    for (const QString& entrada : Namespaces) {
        QString prefixo, uri;
        lerDeclaracao(entrada, prefixo, uri);
        // Kept in named variables because x() hands out pointers into them.
        const QByteArray p = prefixo.toUtf8();
        const QByteArray u = uri.toUtf8();
        // libxml2 returns null for a prefix the element already declares. That covers an entry
        // repeated in the list and one that tries to declare "soapenv" again.
        if (!xmlNewNs(raiz, x(u), prefixo.isEmpty() ? nullptr : x(p)))
            throw ZADOdUVuDuriduvor(QStringLiteral("Declaração de namespace repetida: ") + entrada);
    }
    // Header is written even when empty, and before Body, as SOAP orders them.
    xmlNodePtr cabecalho = xmlNewChild(raiz, soap, reinterpret_cast<const xmlChar*>("Header"), nullptr);
    anexarFragmento(cabecalho, SoapHeader, "O cabeçalho SOAP");
    xmlNodePtr corpo = xmlNewChild(raiz, soap, reinterpret_cast<const xmlChar*>("Body"), nullptr);
    anexarFragmento(corpo, Message, "A mensagem");
    return serializar(raiz);
}

// Gives the content of the Body, or the reply unchanged in three cases: it does not look like
// markup, it does not parse, or it has no Body. An empty Body gives an empty text.
QString TZUDaNFSeXWebservice::RetirarEnvelope(const QString& ARetorno)
{
    if (!pareceXml(ARetorno))
        return ARetorno;
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(ARetorno);
    } catch (const XmlError&) {
        // Not XML after all: the extraction decides what to do with it.
        return ARetorno;
    }
    const XmlNode body = primeiroBody(doc.root());
    return body ? conteudoIsolado(body.raw()) : ARetorno;
}

// The step a client can replace with its own cleaning. ExtrairRetorno calls it before parsing, so
// whatever it returns is what the tags are looked up in.
QString TZUDaNFSeXWebservice::TratarXmlRetornado(const QString& aXML) { return RetirarEnvelope(aXML); }

void TZUDaNFSeXWebservice::VerificarFalhaSoap(const XmlNode& raiz)
{
    if (!raiz)
        return;
    // The fault is looked for as the root or as a direct child of it, not deeper. Without one the
    // method simply returns.
    const XmlNode falha = raiz.localName() == FPFaultNode ? raiz : raiz.childByLocalName(FPFaultNode);
    if (!falha)
        return;
    // A missing child reads as an empty text, so the message can be composed without further
    // tests.
    const auto texto = [&](const QString& nome) {
        const XmlNode n = falha.childByLocalName(nome);
        return n ? n.text().trimmed() : QString();
    };
    const QString codigo = texto(FPFaultCodeNode);
    const QString mensagem = texto(FPFaultMsgNode);
    QString erro;
    // One of the two is enough, the other takes its default: no code and the message "x" give "999
    // - x". When both are missing, the element names of a SOAP 1.2 fault are tried instead.
    if (!codigo.isEmpty() || !mensagem.isEmpty())
        erro = (codigo.isEmpty() ? QStringLiteral("999") : codigo) + QStringLiteral(" - ")
               + (mensagem.isEmpty() ? QStringLiteral("Erro Desconhecido.") : mensagem);
    else
        erro = texto(QStringLiteral("Code")) + QStringLiteral(" - ") + texto(QStringLiteral("Reason"))
               + QStringLiteral(" - ") + texto(QStringLiteral("Detail"));
    throw ZADOdUVuDuriduvor(erro);
}

QString TZUDaNFSeXWebservice::ExtrairRetorno(const QByteArray& ARetorno, const QStringList& responseTag)
{
    // Decoding and unwrapping come first; everything below works on the clean text.
    const QString limpo = TratarXmlRetornado(TextoRecebido(ARetorno));
    if (limpo.isEmpty())
        return {};
    // Plain text, or a call that names no tags, is returned whole, without a parse and so without
    // the search for a fault.
    if (!pareceXml(limpo) || responseTag.isEmpty())
        return limpo;
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(limpo);
    } catch (const XmlError& e) {
        throw ZADOdUVuDuriduvor(e.message());
    }
    const XmlNode raiz = doc.root();
    // Checked before the tags are followed, since a fault does not hold them and would otherwise
    // be returned as if it were an answer.
    VerificarFalhaSoap(raiz);
    XmlNode escolhido = raiz;
    // A path that starts at the reply's own root is walked from it.
    QStringList caminho = responseTag;
    // With a root named "R" and the tags "R", "out", the path becomes "out"; otherwise the method
    // would look for an "R" inside "R".
    if (raiz.localName() == caminho.first())
        caminho.removeFirst();
    if (raiz.name() != u"a" && !caminho.isEmpty()) {
        XmlNode atual = raiz;
        // Each tag is looked up among the children of the one before, and a missing step ends the
        // walk with a null node.
        for (const QString& tag : std::as_const(caminho)) {
            if (!atual)
                break;
            atual = atual.childByLocalName(tag);
        }
        // Three results are possible, in this order: the end of the full path, the child named by
        // the first remaining tag when the path breaks, and the root when that is missing too.
        if (atual)
            escolhido = atual;
        else if (const XmlNode primeiro = raiz.childByLocalName(caminho.first()))
            escolhido = primeiro;
    }
    // FUseOuterXml decides whether the chosen element comes with its own tag or as its content
    // alone.
    return FUseOuterXml ? marcacaoIsolada(escolhido.raw()) : conteudoIsolado(escolhido.raw());
}

QString TZUDaNFSeXWebservice::ExtrairHtmlRetorno(const QByteArray& ARetorno) const
{
    // Searched as text, not as XML, since the HTML inside need not be well-formed.
    const QString texto = TextoRecebido(ARetorno);
    const qsizetype inicio = texto.indexOf(QLatin1String("<codigo_html>"));
    if (inicio < 0)
        return {};
    const qsizetype fim = texto.indexOf(QLatin1String("</codigo_html>"), inicio);
    // The closing tag is left out of the cut and appended in both cases, so a reply that was cut
    // off before it still yields a closed element.
    QString html = (fim < 0 ? texto.mid(inicio) : texto.mid(inicio, fim - inicio)) + QStringLiteral("</codigo_html>");
    html.replace(QLatin1String("&lt;"), QLatin1String("<"));
    html.replace(QLatin1String("&gt;"), QLatin1String(">"));
    html.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return html;
}

QString TZUDaNFSeXWebservice::ConverterXmlRetorno(const QString& aXML, bool decodificar, bool)
{
    QString s = aXML;
    if (!decodificar) {
        // "&" goes first; done later, it would escape again the "&" of the references just
        // written.
        s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        s.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        s.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        s.replace(QLatin1Char('\''), QLatin1String("&#39;"));
        return s;
    }
    // The order is the web services' own: "&amp;" first.
    static const std::pair<const char*, const char16_t*> kEntidades[] = {
        {"&amp;", u"&"},       {"&lt;", u"<"},        {"&gt;", u">"},        {"&quot;", u"\""},
        {"&#39;", u"'"},       {"&#45;", u"-"},       {"&aacute;", u"á"},    {"&Aacute;", u"Á"},
        {"&agrave;", u"à"},    {"&Agrave;", u"À"},    {"&acirc;", u"â"},     {"&Acirc;", u"Â"},
        {"&atilde;", u"ã"},    {"&Atilde;", u"Ã"},    {"&eacute;", u"é"},    {"&Eacute;", u"É"},
        {"&ecirc;", u"ê"},     {"&Ecirc;", u"Ê"},     {"&iacute;", u"í"},    {"&Iacute;", u"Í"},
        {"&oacute;", u"ó"},    {"&Oacute;", u"Ó"},    {"&ocirc;", u"ô"},     {"&Ocirc;", u"Ô"},
        {"&otilde;", u"õ"},    {"&Otilde;", u"Õ"},    {"&uacute;", u"ú"},    {"&Uacute;", u"Ú"},
        {"&uuml;", u"ü"},      {"&Uuml;", u"Ü"},      {"&ccedil;", u"ç"},    {"&Ccedil;", u"Ç"},
        {"&apos;", u"'"}};
    // Since "&amp;" is replaced first, a text escaped twice is opened in a single pass: "&amp;lt;"
    // becomes "&lt;" and then "<".
    for (const auto& [entidade, caractere] : kEntidades)
        s.replace(QLatin1String(entidade), QString::fromUtf16(caractere));
    // Puts back the escape a literal "&" needs in XML: "A &amp; B" turned into "A & B" above and
    // becomes "A &amp; B" again.
    s.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    return s;
}

// ---- files ---------------------------------------------------------------------------------------

QString TZUDaNFSeXWebservice::GerarPrefixoArquivo()
{
    // Without a prefix the current time, to the second, names the files.
    if (Prefixo.isEmpty())
        return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
    QString p = Prefixo;
    // Takes the punctuation out of a formatted number: "123.456/7" gives "1234567".
    for (const QChar c : {QChar(u' '), QChar(u'('), QChar(u')'), QChar(u','), QChar(u'-'), QChar(u'.'), QChar(u'/')})
        p.remove(c);
    // The prefix is a number of the document or of the town's reply: it names files and nothing else.
    return platform::safeFileName(p);
}

QString TZUDaNFSeXWebservice::extensao(TFormatoArq formato) const
{
    switch (formato) {
    case TFormatoArq::tfaJson: return QStringLiteral(".json");
    case TFormatoArq::tfaTxt: return QStringLiteral(".txt");
    case TFormatoArq::tfaXml: break;
    }
    // Placed after the switch, so XML is also the answer for a value the switch does not name.
    return QStringLiteral(".xml");
}

QString TZUDaNFSeXWebservice::nomeArquivo(const QString& parte, TFormatoArq formato)
{
    // Stores the prefix it obtained. The first file saved in a call thus fixes the time stamp, and
    // the request and reply files that follow carry the same one.
    Prefixo = GerarPrefixoArquivo();
    return Prefixo + QLatin1Char('-') + parte + extensao(formato);
}

void TZUDaNFSeXWebservice::salvarXml(const QString& nome, const QString& conteudo)
{
    FPDFeOwner->GravarDocumento(nome, conteudo, Path, false);
}

namespace {
TConfigGeral& geralDoProvedor(TZUDaNFSeX& c)
{
    // Saving, the certificate check and the authorisation header all read the provider's settings
    // through this, so a component without a provider fails here with a clear message.
    if (!c.Provider())
        throw ZADOdUVuDuriduvor(MsgNenhumProvedor());
    return c.Provider()->ConfigGeral();
}
} // namespace

void TZUDaNFSeXWebservice::SalvarEnvio(const QByteArray& AEnvio, const QString& ADadosMsg)
{
    if (FPArqEnv.isEmpty())
        return;
    const TConfigGeral& g = geralDoProvedor(*FPDFeOwner);
    const bool xml = g.FormatoArqEnvio == TFormatoArq::tfaXml;
    // Two independent settings are at work: this one saves the data message alone, the one below
    // saves what travels, under the same name with "-soap".
    if (FPConfiguracoes->Geral().Salvar) {
        const QString nome = nomeArquivo(FPArqEnv, g.FormatoArqEnvio);
        if (xml)
            salvarXml(nome, ADadosMsg);
        else
            SalvarArquivo(nome, SemDeclaracaoXml(ADadosMsg), Path);
    }
    if (FPConfiguracoes->WebServices().Salvar) {
        const QString nome = nomeArquivo(FPArqEnv + QStringLiteral("-soap"), g.FormatoArqEnvioSoap);
        const QString envelope = QString::fromUtf8(AEnvio);
        if (xml)
            salvarXml(nome, envelope);
        else
            SalvarArquivo(nome, envelope, Path);
    }
}

void TZUDaNFSeXWebservice::SalvarRetornoWebService(const QByteArray& ARetorno)
{
    // Covers the reply as it arrived, envelope included; SalvarRetornoDadosMsg saves the extracted
    // answer under its own setting.
    if (FPArqResp.isEmpty() || !FPConfiguracoes->WebServices().Salvar)
        return;
    const TConfigGeral& g = geralDoProvedor(*FPDFeOwner);
    const QString nome = nomeArquivo(FPArqResp + QStringLiteral("-soap"), g.FormatoArqRetornoSoap);
    const QString texto = TextoRecebido(ARetorno);
    if (g.FormatoArqRetornoSoap == TFormatoArq::tfaXml) {
        salvarXml(nome, texto);
        return;
    }
    // When the query asked for a PDF the text is written without looking for an XML declaration to
    // remove.
    const bool pdf = FPDFeOwner->WebService().ConsultaNFSe.InfConsultaNFSe.tpRetorno == TtpRetorno::trPDF;
    SalvarArquivo(nome, pdf ? texto : SemDeclaracaoXml(texto), Path);
}

void TZUDaNFSeXWebservice::SalvarRetornoDadosMsg(const QString& ARetorno)
{
    if (FPArqResp.isEmpty() || !FPConfiguracoes->Geral().Salvar)
        return;
    const TConfigGeral& g = geralDoProvedor(*FPDFeOwner);
    const QString nome = nomeArquivo(FPArqResp, g.FormatoArqRetorno);
    if (g.FormatoArqRetorno == TFormatoArq::tfaXml) {
        salvarXml(nome, ARetorno);
        return;
    }
    // A PDF is recognised by its signature anywhere in the text and is written as it is; other
    // answers lose their XML declaration.
    SalvarArquivo(nome, ARetorno.contains(QLatin1String("%PDF-")) ? ARetorno : SemDeclaracaoXml(ARetorno), Path);
}

// Writes a text under a folder chosen in order: the one in the file name, then APath, then the
// folder of the settings.
bool TZUDaNFSeXWebservice::SalvarArquivo(const QString& ANomeArquivo, const QString& AConteudo, const QString& APath)
{
    try {
        const QFileInfo info(ANomeArquivo);
        if (info.fileName().isEmpty())
            throw ZADOdUVuDuriduvor(QStringLiteral("Nome de arquivo não informado"));
        // A bare file name has "." as its path, so the separator is tested first; otherwise the
        // working folder would win over APath and the settings.
        QString pasta = ANomeArquivo.contains(QLatin1Char('/')) || ANomeArquivo.contains(QLatin1Char('\\'))
                            ? info.path()
                            : QString();
        if (pasta.isEmpty())
            pasta = APath;
        if (pasta.isEmpty())
            pasta = FPConfiguracoes->Arquivos().PathSalvar();
        if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
            pasta += QLatin1Char('/');
        QString conteudo = AConteudo;
        conteudo.remove(QStringLiteral("<-><->"));
        // Creates missing parent folders too, and succeeds when the folder is already there.
        if (!QDir().mkpath(pasta))
            throw ZADOdUVuDuriduvor(QStringLiteral("Não foi possível criar a pasta ") + pasta);
        QFile f(pasta + info.fileName());
        // An existing file of the same name is replaced.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw ZADOdUVuDuriduvor(f.errorString());
        // Masked at the last moment, so what reaches the disk has gone through SemCredenciais
        // whichever method asked for the file.
        f.write(FPDFeOwner->SemCredenciais(conteudo).toUtf8());
        return true;
    } catch (const std::exception& e) {
        // Every failure above ends up here. The false below reaches the caller when GerarException
        // returns instead of raising.
        GerarException(QStringLiteral("Erro ao salvar."), &e);
        return false;
    }
}

// ---- the exchange --------------------------------------------------------------------------------

void TZUDaNFSeXWebservice::AdicionarCabecalhos(THeaderList& AHeaders)
{
    // The key is sent exactly as configured; no scheme word is put in front of it.
    if (geralDoProvedor(*FPDFeOwner).UseAuthorizationHeader)
        AHeaders.AddHeader(QStringLiteral("Authorization"), FPDFeOwner->Configuracoes().Geral().Emitente.WSChaveAutoriz);
}

void TZUDaNFSeXWebservice::VerificarCertificado()
{
    TDFeSSL& ssl = FPDFeOwner->SSL();
    // Set for each call from the provider's settings, because the SSL object is shared; it has to
    // be done before Transmitir.
    ssl.UseCertificateHTTP = geralDoProvedor(*FPDFeOwner).UseCertificateHTTP;
    if (!ssl.UseCertificateHTTP)
        return;
    const TCertificadosConf& cert = FPConfiguracoes->Certificados();
    // Any one of the three sources counts as a configured certificate. Without one, or with the
    // check turned off, the expiry date is not asked for.
    const bool configurado = !cert.NumeroSerie().isEmpty() || !cert.DadosPFX().isEmpty() || !cert.ArquivoPFX().isEmpty();
    if (!configurado || !cert.VerificarValidade)
        return;
    const QDateTime vencimento = ssl.CertDataVenc();
    // A certificate is refused from the moment after its expiry, before anything is sent.
    if (QDateTime::currentDateTime() > vencimento)
        throw ZADOdUVuDuriduvor(QStringLiteral("Data de Validade do Certificado já expirou: ")
                                + vencimento.toString(QStringLiteral("dd/MM/yyyy")));
}

void TZUDaNFSeXWebservice::Transmitir(const QString& SoapAction)
{
    // The application's handler may ask for another attempt; the settings' number of attempts bounds it.
    const int maximo = std::max(1, FPConfiguracoes->WebServices().Tentativas());
    // The loop has no condition: it ends by return or by exception. With three attempts allowed
    // and a handler that asks to retry each time, attempts 1 and 2 continue and the third raises
    // its own error.
    for (int tentativa = 1;; ++tentativa) {
        bool retentar = false;
        bool tratado = false;
        // Emptied for each attempt, so a failure does not leave the reply of an earlier one
        // behind.
        FPRetorno.clear();
        int http = 0;
        int interno = 0;
        try {
            // An application that sets this handler carries the bytes itself and the HTTP client
            // is not used. Any internal code other than zero counts as a failure, even when a
            // reply was filled in.
            if (FPDFeOwner->OnTransmit) {
                QByteArray resposta;
                FPDFeOwner->OnTransmit(FPEnvio, FPURL, SoapAction, FPMimeType, resposta, http, interno);
                FPRetorno = resposta;
                FPHttpCode = http;
                if (interno != 0)
                    throw ZADOdUVuDuriduvor(QStringLiteral("Erro ao Transmitir"));
            } else {
                EnviarRequisicao(http, interno);
            }
            // Whatever carried it, a reply is read whole from here on: none larger than a document may be.
            if (FPRetorno.size() > kTamanhoMaximoXml)
                throw ZADOdUVuDuriduvor(QStringLiteral("Resposta do WebService maior que o tamanho permitido (%1 bytes)")
                                            .arg(kTamanhoMaximoXml));
            return;
        } catch (const std::exception&) {
            // Without a handler the error goes on as it is, after a single attempt.
            if (!FPDFeOwner->OnTransmitError)
                throw;
            // The handler sees what was sent with the credentials masked, as every saved copy and log line does.
            FPDFeOwner->OnTransmitError(http, interno, URLSemCredenciais(),
                                        FPDFeOwner->SemCredenciais(QString::fromUtf8(FPEnvio)).toUtf8(), SoapAction, retentar,
                                        tratado);
            if (retentar && tentativa < maximo)
                continue;
            // An error the handler declared dealt with ends the transmission normally, and
            // ExecutarServico goes on with whatever FPRetorno holds. A request to retry takes
            // precedence over this, so running out of attempts still raises.
            if (!retentar && tratado)
                return;
            throw;
        }
    }
}

void TZUDaNFSeXWebservice::PrepararRequisicao()
{
    // Uses the client the transport linked. Linking it again would clear the headers
    // MontarEnvelope added, so that happens just when none was linked.
    TDFeSSLHttpClass& http = FPHttpClient ? *FPHttpClient : VincularHttp();
    http.URL = FPURL;
    http.Method = FPMethod;
    http.MimeType = FPMimeType;
    AdicionarCabecalhos(http.HeaderReq());
    // The body goes with POST alone; for other methods it is cleared, so nothing from before is
    // sent along.
    if (FPMethod == u"POST")
        http.DataReq() = FPEnvio;
    else
        http.DataReq().clear();
}

void TZUDaNFSeXWebservice::EnviarRequisicao(int& HttpCode, int& InternalErrorCode)
{
    try {
        PrepararRequisicao();
        // The inner block copies both codes before the error goes on, because the message below
        // and the handler in Transmitir read them.
        try {
            FPHttpClient->Execute();
        } catch (...) {
            HttpCode = FPHttpClient->HTTPResultCode();
            InternalErrorCode = FPHttpClient->InternalErrorCode();
            throw;
        }
        HttpCode = FPHttpClient->HTTPResultCode();
        InternalErrorCode = FPHttpClient->InternalErrorCode();
        // Stored before LevantarExcecaoHttp, which decides by this code.
        FPHttpCode = HttpCode;
        FPRetorno = FPHttpClient->DataResp();
        // An empty reply is an error even with a successful status. Being raised inside the block,
        // it also gets the codes and the address added below.
        if (FPRetorno.isEmpty())
            throw ZADOdUVuDuriduvor(QStringLiteral("WebService retornou um XML vazio."));
        if (pareceXml(FPRetorno))
            LevantarExcecaoHttp();
    } catch (const std::exception& e) {
        QString causa = textoDoErro(e);
        // An address that carries a credential is shown masked, also where the HTTP layer quoted it.
        const QString mostrada = URLSemCredenciais();
        if (mostrada != FPURL)
            causa.replace(FPURL, mostrada);
        // The HTTP layer may have said it all already: the cause is then the whole text, said once.
        if (causa.startsWith(QLatin1String("Erro Interno:")))
            throw ZADOdUVuDuriduvor(causa);
        // The client may still be null here when linking it was what failed, hence the tests on
        // it.
        const QString url = mostrada != FPURL ? mostrada : (FPHttpClient ? FPHttpClient->URL : FPURL);
        const QString descricao = FPHttpClient ? FPHttpClient->LastErrorDesc() : QString();
        QString texto = QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3").arg(InternalErrorCode).arg(HttpCode).arg(url);
        if (!descricao.isEmpty())
            texto += QStringLiteral("\r\n") + descricao;
        // The cause is left out when the HTTP layer's description already contains it, so the text
        // does not say the same thing twice.
        if (!causa.isEmpty() && !descricao.contains(causa))
            texto += QStringLiteral("\r\n") + causa;
        throw ZADOdUVuDuriduvor(texto);
    }
}

// Turns a fault sent with an error status into an exception carrying the fault's own code and
// message. With status 500 and a fault inside, the caller reads the town's text; without a fault
// the reply goes on to the extraction.
void TZUDaNFSeXWebservice::LevantarExcecaoHttp()
{
    // Looks at the first 50 bytes, enough for an XML declaration. Latin-1 maps each byte to one
    // character, so no byte sequence can fail to convert.
    const QString inicio = QString::fromLatin1(FPRetorno.left(50)).toLower();
    const qsizetype enc = inicio.indexOf(QLatin1String("encoding"));
    if (enc < 0 || inicio.indexOf(QLatin1String("utf-8"), enc) < 0)
        return;
    // With status 200, 201 or 202 nothing is done here; a fault in such a reply is found by
    // ExtrairRetorno.
    if (FPHttpCode >= 200 && FPHttpCode <= 202)
        return;
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(FPRetorno);
    } catch (const XmlError& e) {
        throw ZADOdUVuDuriduvor(e.message());
    }
    VerificarFalhaSoap(doc.root());
}

// ---- the transports ------------------------------------------------------------------------------

TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                       const QString& AMethod, const QString& AMimeType)
    : TZUDaNFSeXWebservice(AOwner, AMetodo, AURL, AMethod)
{
    FPMimeType = AMimeType;
}

// SOAP 1.1 carries the action in an HTTP header of its own. The header is added to the client
// VincularHttp has just cleared, in that order.
QByteArray TZUDaNFSeXWebserviceSoap11::MontarEnvelope(const QString& Message, const QString& SoapAction,
                                                      const QStringList& Namespaces, const QString& SoapHeader)
{
    QByteArray corpo = EnvelopeSoap(false, Message, Namespaces, SoapHeader);
    VincularHttp().HeaderReq().AddHeader(QStringLiteral("SOAPAction"), SoapAction);
    return corpo;
}

TZUDaNFSeXWebserviceSoap12::TZUDaNFSeXWebserviceSoap12(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                       const QString& AMethod, const QString& AMimeType)
    : TZUDaNFSeXWebservice(AOwner, AMetodo, AURL, AMethod)
{
    FPMimeType = AMimeType;
}

// SOAP 1.2 has no SOAPAction header: the action travels as a parameter of the content type, so
// "application/soap+xml" with the action "x" becomes "application/soap+xml;action="x"".
// PrepararRequisicao reads FPMimeType later, which is why changing it here is in time.
QByteArray TZUDaNFSeXWebserviceSoap12::MontarEnvelope(const QString& Message, const QString& SoapAction,
                                                      const QStringList& Namespaces, const QString& SoapHeader)
{
    // Appended at every envelope: a client serves one call.
    FPMimeType += QStringLiteral(";action=\"") + SoapAction + QLatin1Char('"');
    QByteArray corpo = EnvelopeSoap(true, Message, Namespaces, SoapHeader);
    // Called for its effect: it links and clears the client, although no header is added.
    VincularHttp();
    return corpo;
}

TZUDaNFSeXWebserviceNoSoap::TZUDaNFSeXWebserviceNoSoap(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                       const QString& AMethod, const QString& AMimeType)
    : TZUDaNFSeXWebservice(AOwner, AMetodo, AURL, AMethod)
{
    FPMimeType = AMimeType;
}

// Sends the message itself as the body, in UTF-8. Namespaces and SOAP header have no place without
// an envelope and are ignored, but the action still goes as a header.
QByteArray TZUDaNFSeXWebserviceNoSoap::MontarEnvelope(const QString& Message, const QString& SoapAction,
                                                      const QStringList&, const QString&)
{
    VincularHttp().HeaderReq().AddHeader(QStringLiteral("SOAPAction"), SoapAction);
    return Message.toUtf8();
}

TZUDaNFSeXWebserviceRest::TZUDaNFSeXWebserviceRest(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                   const QString& AMethod, const QString& AMimeType)
    : TZUDaNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, AMimeType)
{
}

// Differs from its base in leaving out the SOAPAction header; the client still has to be linked so
// that it starts clean.
QByteArray TZUDaNFSeXWebserviceRest::MontarEnvelope(const QString& Message, const QString&, const QStringList&,
                                                    const QString&)
{
    VincularHttp();
    return Message.toUtf8();
}

namespace {

// The user and the password the credential transports send; each one missing is reported.
std::pair<QString, QString> credenciais(TZUDaNFSeX& componente)
{
    const TGeralConfNFSe& geral = componente.Configuracoes().Geral();
    // Blanks around a value are dropped first, so a user or password made of blanks counts as
    // missing.
    const QString usuario = geral.Emitente.WSUser.trimmed();
    const QString senha = geral.Emitente.WSSenha.trimmed();
    // Starts both messages with the provider's name, so that the person reading them knows which
    // settings to fill in.
    const QString inicio = QStringLiteral("O provedor ") + geral.xProvedor();
    if (usuario.isEmpty())
        componente.GerarErro(inicio
                             + QStringLiteral(" necessita que a propriedade: Configuracoes.Geral.Emitente.WSUser seja informada."));
    if (senha.isEmpty())
        componente.GerarErro(inicio
                             + QStringLiteral(" necessita que a propriedade: Configuracoes.Geral.Emitente.WSSenha seja informada."));
    return {usuario, senha};
}

// A JSON string, escaped as JSON wants it.
QString jsonTexto(const QString& s)
{
    QString r = QStringLiteral("\"");
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': r += QStringLiteral("\\\""); break;
        case '\\': r += QStringLiteral("\\\\"); break;
        case '\n': r += QStringLiteral("\\n"); break;
        case '\r': r += QStringLiteral("\\r"); break;
        case '\t': r += QStringLiteral("\\t"); break;
        case '\b': r += QStringLiteral("\\b"); break;
        case '\f': r += QStringLiteral("\\f"); break;
        default:
            if (c.unicode() < 0x20)
                r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                r.append(c);
        }
    }
    return r + QLatin1Char('"');
}

QString parteArquivo(const QString& limite, const QString& arquivo, const QString& mensagem)
{
    // Multipart bodies separate their lines with CR LF, and an empty line ends the headers of a
    // part. The boundary given here must be the one announced in FPMimeType, or the receiver finds
    // no part; the final one has "--" on both sides.
    const QString crlf = QStringLiteral("\r\n");
    // The part declares Cp1252: what lies outside ASCII goes as character references, so the bytes read
    // the same in that code page and in the document's own UTF-8.
    return QStringLiteral("--") + limite + crlf + QStringLiteral("Content-Type: text/xml; charset=Cp1252; name=")
           + arquivo + crlf + QStringLiteral("Content-Transfer-Encoding: binary") + crlf
           + QStringLiteral("Content-Disposition: form-data; name=\"") + arquivo + QStringLiteral("\"; filename=\"")
           + arquivo + QLatin1Char('"') + crlf + crlf + asciiComReferencias(mensagem) + crlf + QStringLiteral("--")
           + limite + QStringLiteral("--") + crlf;
}

} // namespace

TZUDaNFSeXWebserviceRest2::TZUDaNFSeXWebserviceRest2(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                     const QString& AMethod, const QString& AMimeType)
    : TZUDaNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, AMimeType)
{
}

QByteArray TZUDaNFSeXWebserviceRest2::MontarEnvelope(const QString& Message, const QString&, const QStringList&,
                                                     const QString&)
{
    // Read before the body is put together, so a missing user or password is reported before
    // anything is built.
    const auto [usuario, senha] = credenciais(Componente());
    QString mensagem = Message;
    // Line breaks of the message are taken out, not escaped, so the XML travels as a single line
    // inside the JSON string.
    mensagem.remove(QLatin1Char('\n'));
    mensagem.remove(QLatin1Char('\r'));
    // Every value escaped, the user and the password too: a quote in them cannot end the string.
    const QString corpo = QStringLiteral("{\"xml\": ") + jsonTexto(mensagem) + QStringLiteral(", \"usuario\": ")
                          + jsonTexto(usuario) + QStringLiteral(", \"senha\": ") + jsonTexto(senha)
                          + QLatin1Char('}');
    VincularHttp();
    return corpo.toUtf8();
}

// The MIME type passed in is ignored: this transport sends multipart and nothing else. The
// boundary is drawn once, at construction, because the content type here and the body built later
// must carry the same one.
TZUDaNFSeXWebserviceMulti2::TZUDaNFSeXWebserviceMulti2(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                       const QString& AMethod, const QString&)
    : TZUDaNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, {}),
      FPBound(QStringLiteral("----=_Part_3_") + novoLimite())
{
    FPMimeType = QStringLiteral("multipart/form-data; boundary=\"") + FPBound + QLatin1Char('"');
}

QByteArray TZUDaNFSeXWebserviceMulti2::MontarEnvelope(const QString& Message, const QString&, const QStringList&,
                                                      const QString&)
{
    // With the prefix "123" and the part "env-lot" the name is "123-env-lot.xml". It names the
    // part inside the request and is not stored back in Prefixo.
    const QString arquivo = GerarPrefixoArquivo() + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml");
    const QByteArray corpo = parteArquivo(FPBound, arquivo, Message).toUtf8();
    VincularHttp();
    return corpo;
}

TZUDaNFSeXWebserviceMisto1::TZUDaNFSeXWebserviceMisto1(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                       const QString& AMethod, const QString& AMimeType)
    : TZUDaNFSeXWebservice(AOwner, AMetodo, AURL, AMethod)
{
    FPMimeType = AMimeType;
}

QByteArray TZUDaNFSeXWebserviceMisto1::MontarEnvelope(const QString& Message, const QString& SoapAction,
                                                      const QStringList& Namespaces, const QString& SoapHeader)
{
    // The comparison is exact, so a JSON type with parameters after it takes the SOAP path. JSON
    // goes as it is, without envelope or SOAPAction.
    if (FPMimeType == u"application/json") {
        VincularHttp();
        return Message.toUtf8();
    }
    // From here the call is the same as in the SOAP 1.1 transport.
    QByteArray corpo = EnvelopeSoap(false, Message, Namespaces, SoapHeader);
    VincularHttp().HeaderReq().AddHeader(QStringLiteral("SOAPAction"), SoapAction);
    return corpo;
}

TZUDaNFSeXWebserviceMisto3::TZUDaNFSeXWebserviceMisto3(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                       const QString& AMethod, const QString& AMimeType)
    : TZUDaNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, AMimeType),
      FPBound(novoLimite("_Synapse_boundary"))
{
    // JSON keeps the type it was given; any other type is replaced by multipart with the boundary
    // drawn above.
    if (AMimeType != u"application/json")
        FPMimeType = QStringLiteral("multipart/form-data; boundary=\"") + FPBound + QLatin1Char('"');
}

QByteArray TZUDaNFSeXWebserviceMisto3::MontarEnvelope(const QString& Message, const QString&, const QStringList&,
                                                      const QString&)
{
    // The constructor leaves this exact value in FPMimeType just for JSON calls, so the test
    // separates the two bodies. The JSON one does not ask for user and password here.
    if (FPMimeType == u"application/json") {
        VincularHttp();
        return Message.toUtf8();
    }
    const auto [usuario, senha] = credenciais(Componente());
    const QString arquivo = GerarPrefixoArquivo() + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml");
    const QString crlf = QStringLiteral("\r\n");
    // Opens each of the three parts; the closing line is written separately because it ends in
    // "--".
    const QString limite = QStringLiteral("--") + FPBound + crlf;
    const QString disposicao = QStringLiteral("Content-Disposition: form-data; name=\"");
    // Three parts in order: the user as "login", the password as "senha" and the message as the
    // file "f1". Each part has its headers, an empty line and its value, and the body as a whole
    // goes out in UTF-8.
    const QString corpo = limite + disposicao + QStringLiteral("login\"") + crlf + crlf + usuario + crlf + limite
                          + disposicao + QStringLiteral("senha\"") + crlf + crlf + senha + crlf + limite + disposicao
                          + QStringLiteral("f1\"; filename=\"") + arquivo + QLatin1Char('"') + crlf
                          + QStringLiteral("Content-Type: text/xml") + crlf + crlf + Message + crlf
                          + QStringLiteral("--") + FPBound + QStringLiteral("--") + crlf;
    VincularHttp();
    return corpo.toUtf8();
}

TZUDaNFSeXWebserviceMisto4::TZUDaNFSeXWebserviceMisto4(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL,
                                                       const QString& AMethod, const QString& AMimeType)
    : TZUDaNFSeXWebserviceNoSoap(AOwner, AMetodo, AURL, AMethod, AMimeType),
      FPBound(QStringLiteral("----=_Part_3_") + novoLimite())
{
    // The same rule as in the constructor of TZUDaNFSeXWebserviceMisto3: the content type and the
    // body share the boundary drawn at construction, and JSON leaves the type alone.
    if (AMimeType != u"application/json")
        FPMimeType = QStringLiteral("multipart/form-data; boundary=\"") + FPBound + QLatin1Char('"');
}

QByteArray TZUDaNFSeXWebserviceMisto4::MontarEnvelope(const QString& Message, const QString&, const QStringList&,
                                                      const QString&)
{
    if (FPMimeType == u"application/json") {
        VincularHttp();
        return Message.toUtf8();
    }
    // Any other type sends the single file part that TZUDaNFSeXWebserviceMulti2 sends, with
    // characters outside ASCII as references and without credentials in the form.
    const QString arquivo = GerarPrefixoArquivo() + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml");
    const QByteArray corpo = parteArquivo(FPBound, arquivo, Message).toUtf8();
    VincularHttp();
    return corpo;
}

} // namespace kiv::fiscal::nfse
