/*
 * Builds, signs, sends and reads the messages of the town halls' NFS-e web services. An operation
 * record fixes status, layout and file names; DefinirDadosMsg then goes through the parameters,
 * the group tags, the generator and the signature, and ComporEnvelopeSoap fills the provider's
 * template. RecortarRetorno cuts the answer out of the reply and TratarResposta reads it, merging
 * returned notes into the shared list through IncorporarListaNFSe. TWebServices chains the
 * operations, carrying protocol, batch number and session hash from one to the next. Order
 * matters: tags and generator need the parameters, and changes to the data come before the
 * signature over them.
 */
#include "fiscal/nfse-legacy/component/ZUDaNFSeWebServices.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TGerador.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSe.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeMarcacao.h"
#include "fiscal/nfse-legacy/component/ZUDaNFSeNotasFiscais.h"
#include "fiscal/nfse-legacy/readers/pnfsLeitorXml.h"
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"
#include "fiscal/nfse-legacy/readers/pnfsLerListaNFSe.h"
#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlDocument.h"
#include "platform/text/Digits.h"
#include "platform/text/Secrets.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>

#include <chrono>
#include <thread>

namespace kiv::fiscal::nfselegado {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Of one fixed length, so a saved copy does not tell how long the masked credential was.
const QString kMascara = QStringLiteral("********");
// Added and removed as exact text. A declaration in another spelling, such as one with single
// quotation marks, is not found by remove(kDeclaracao).
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Goes character by character, so the ampersand it writes for one character is not escaped in
// turn. Both quotation marks are covered, which makes the result fit for element text and for
// attributes of either kind. Applied twice it gives the doubly escaped form that Ginfes's
// cancellation and the masking of saved copies need.
QString escapar(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        case '\'': r += QStringLiteral("&#39;"); break;
        default: r += c;
        }
    }
    return r;
}

// Tinus answers on two hosts that differ in their first label; SOAP toolkits name "tempuri.org" when they are
// given no namespace of their own, and one of Tinus's towns was set up that way.
const QString kTinusProducao = QStringLiteral("www.tinus.com.br");
const QString kTinusHomologacao = QStringLiteral("www2.tinus.com.br");
const QString kHostGenerico = QStringLiteral("tempuri.org");
// EReceita's test service is served over plain HTTP.
const QString kEReceitaProducao = QStringLiteral("https://www.ereceita.net.br");
const QString kEReceitaHomologacao = QStringLiteral("http://homologacao.ereceita.net.br");
const QString kAbrasfV1 = QStringLiteral("http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd");
const QString kAbrasfV2 = QStringLiteral("http://www.abrasf.org.br/nfse.xsd");
const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");

// DSF's São José dos Campos names the ABRASF namespace with one slash after the scheme.
const QString kAbrasfV2UmaBarra = QStringLiteral("http:/www.abrasf.org.br/nfse.xsd");
// Recife's own schema namespace, in place of the ABRASF one.
const QString kRecife = QStringLiteral("http://nfse.recife.pe.gov.br/WSNacional/XSD/1/nfse_recife_v01.xsd");
// VersaTecnologia's towns name their schema on their own host; its test service on the provider's.
const QString kVersaCaminho = QStringLiteral("/webservices/2.02/nfse_v202.xsd");
const QString kVersaHomologacao = QStringLiteral("http://homologacao.versatecnologia.com.br");

// An address on `de` (scheme and host) moved to the host `para`; nothing when it is not on `de`.
std::optional<QString> trocarHost(const QString& endereco, const QString& de, const QString& para)
{
    // The host has to end where `de` ends, at the end of the text or at one of / : ? #, so a
    // longer host name that merely begins the same way is not taken. Scheme, port, path and query
    // are carried over unchanged.
    for (const char* esquema : {"http://", "https://"}) {
        const QString inicio = QLatin1String(esquema) + de;
        if (endereco.startsWith(inicio)
            && (endereco.size() == inicio.size() || QStringLiteral("/:?#").contains(endereco.at(inicio.size()))))
            return QLatin1String(esquema) + para + endereco.mid(inicio.size());
    }
    return std::nullopt;
}

// Every namespace and every schema location of the document given to `trocar`, each address on its own.
void trocarEnderecos(TMarcacaoXml& m, const std::function<std::optional<QString>(const QString&)>& trocar)
{
    // value_or(v) keeps a namespace for which `trocar` has no answer. Handing the empty answer on
    // would take the declaration out, which is how RemoverNameSpaceAbrasf uses the same call.
    m.TrocarNameSpaces([&](const QString&, const QString& v) -> std::optional<QString> { return trocar(v).value_or(v); });
    m.TrocarAtributos([&](const QString& nome, const QString& v) -> std::optional<QString> {
        // Compared without its prefix, so the attribute is met under whatever prefix the document
        // binds to the schema-instance namespace.
        if (nome.mid(nome.indexOf(QLatin1Char(':')) + 1) != QLatin1String("schemaLocation"))
            return std::nullopt;
        // The attribute is a list of namespaces and locations parted by white space, so each piece
        // is tried alone. The list is joined again with single spaces when a piece changed;
        // otherwise the answer is empty, the same as for an attribute of another name.
        QStringList partes = v.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        bool mudou = false;
        for (QString& p : partes)
            if (const std::optional<QString> novo = trocar(p)) {
                p = *novo;
                mudou = true;
            }
        return mudou ? std::optional<QString>(partes.join(QLatin1Char(' '))) : std::nullopt;
    });
}

// Tinus's namespace (either host) as the ABRASF one.
std::optional<QString> enderecoTinusParaAbrasf(const QString& v)
{
    // The comparison is with the whole value: an address that goes on with a path, or even a
    // closing slash, after the host is not Tinus's namespace and stays.
    for (const QString& host : {kTinusProducao, kTinusHomologacao})
        if (v == QStringLiteral("http://") + host)
            return kAbrasfV2;
    return std::nullopt;
}

// An ABRASF schema namespace (either version, both end in "/nfse.xsd") with one slash after the scheme.
std::optional<QString> enderecoAbrasfUmaBarra(const QString& v)
{
    // mid(7) drops the scheme together with its two slashes, seven characters, and one slash is
    // put back. The result no longer begins with two slashes, so a second pass leaves it alone.
    if (v.startsWith(QLatin1String("http://www.abrasf.org.br/")) && v.endsWith(QLatin1String("/nfse.xsd")))
        return QStringLiteral("http:/") + v.mid(7);
    return std::nullopt;
}

// VersaTecnologia's production schema address (any host) on the provider's test host.
std::optional<QString> enderecoVersaHomologacao(const QString& v)
{
    // The path must be the whole schema path, so other namespaces on a town's host stay as they
    // are. An address already on the test host is refused, which makes a second pass change
    // nothing.
    const QUrl u(v);
    if (!u.isValid() || u.path() != kVersaCaminho || v.startsWith(kVersaHomologacao))
        return std::nullopt;
    return kVersaHomologacao + kVersaCaminho;
}

// The first element of that local name, in document order.
XmlNode primeiroElemento(const XmlNode& n, const QString& nome)
{
    // Depth first with the node itself included: a parent is found before its children and an
    // earlier branch before a later one. A null node means that nothing has the name.
    if (n.localName() == nome)
        return n;
    for (const XmlNode& f : n.childElements())
        if (XmlNode a = primeiroElemento(f, nome); !a.isNull())
            return a;
    return {};
}

// Whether the text holds an XML signature (a text that is no XML: whether it names one).
bool temAssinatura(const QString& xml)
{
    // The text may be several elements side by side, such as a list of RPS, which is no document
    // for a parser; the wrapper element makes it one. The declaration is removed first because it
    // may stand only at the very start of a document.
    try {
        const XmlDocument d = XmlDocument::parse(QStringLiteral("<kiv-dados>") + QString(xml).remove(kDeclaracao)
                                                 + QStringLiteral("</kiv-dados>"));
        std::function<bool(const XmlNode&)> procura = [&](const XmlNode& n) {
            // Name and namespace must both fit, so a town's own element that happens to be called
            // Signature does not count as an XML signature.
            if (n.localName() == QLatin1String("Signature") && n.namespaceUri() == kDsig)
                return true;
            for (const XmlNode& f : n.childElements())
                if (procura(f))
                    return true;
            return false;
        };
        return procura(d.root());
    } catch (const platform::xml::XmlError&) {
        // Text that cannot be parsed counts as signed as soon as it contains the word, so the
        // callers leave it alone rather than change something a signature may cover.
        return xml.contains(QLatin1String("Signature"));
    }
}

// The elements that hold a signature of their own, the outermost ones, in document order.
QList<int> elementosAssinados(const QList<TMarcacaoXml::Elemento>& el)
{
    // An owner is the parent of a Signature whose prefix resolves to the XML signature namespace;
    // a Signature without a parent has none. What comes back are indexes into `el`, sorted, so
    // callers can walk them from the back while they replace text.
    QList<int> donos;
    for (int i = 0; i < el.size(); ++i) {
        if (el[i].pai < 0 || el[i].localName() != QLatin1String("Signature"))
            continue;
        // The prefix is resolved in the scope of that very element, since ds, another prefix or
        // the default namespace may each stand for the signature namespace.
        const std::map<QString, QString> ns = TMarcacaoXml::NoEscopo(el, i);
        const auto it = ns.find(el[i].prefixo());
        if (it != ns.end() && it->second == kDsig && !donos.contains(el[i].pai))
            donos.append(el[i].pai);
    }
    // An owner that lies within another owner is dropped, because replacing both would change the
    // same stretch of text twice. With a signed RPS inside a signed batch, the batch alone is
    // kept.
    QList<int> externos;
    for (const int d : std::as_const(donos)) {
        bool dentro = false;
        for (int k = el[d].pai; k >= 0 && !dentro; k = el[k].pai)
            dentro = donos.contains(k);
        if (!dentro)
            externos.append(d);
    }
    std::sort(externos.begin(), externos.end());
    return externos;
}

// An empty element, so the text around it stays well formed while it is edited. semAssinados
// writes it and RemoverNameSpaceAbrasf finds it again by the same number, so both have to use this
// one spelling.
QString marcadorDoAssinado(qsizetype i) { return QStringLiteral("<kiv-assinado-%1/>").arg(i); }

// The text with each element that holds its own signature put aside in `postos`, a placeholder in its place.
QString semAssinados(const QString& xml, QStringList& postos)
{
    // Works from the last signed element back to the first, so the positions taken from the
    // untouched text stay right for those still to come. Prepending brings `postos` into document
    // order all the same: entry 0 belongs to placeholder 0.
    const TMarcacaoXml m(xml);
    const QList<TMarcacaoXml::Elemento>& el = m.Elementos();
    const QList<int> assinados = elementosAssinados(el);
    QString r = xml;
    for (qsizetype k = assinados.size() - 1; k >= 0; --k) {
        const TMarcacaoXml::Elemento& e = el[assinados[k]];
        // For an empty element `fim` is already its end; one with content runs on to `fimFecho`,
        // the end of its closing tag.
        const qsizetype fim = e.vazio ? e.fim : e.fimFecho;
        postos.prepend(xml.mid(e.inicio, fim - e.inicio));
        r.replace(e.inicio, fim - e.inicio, marcadorDoAssinado(k));
    }
    return r;
}

// The wrapper lets plain text, several elements or nothing at all pass as content. It is a test of
// form, not of any schema. A declaration inside the wrapper would make it fail, so the callers
// remove it first.
bool bemFormado(const QString& xml)
{
    try {
        (void)XmlDocument::parse(QStringLiteral("<kiv-envelope>") + xml + QStringLiteral("</kiv-envelope>"));
        return true;
    } catch (const platform::xml::XmlError&) {
        return false;
    }
}

} // namespace

// Fills the %Name% marks in one pass from left to right. A value is written out and not looked at
// again, so a password that holds %Senha% stays as typed. The state followed through the template
// (text, tag, attribute or CDATA) decides in which form a value goes in. With `conferir` the
// filled text must be well formed, or an exception is raised.
QString PreencherModelo(const QString& modelo, const QList<TValorModelo>& valores, bool conferir)
{
    enum class Contexto { Texto, Marca, Atributo, CData };
    Contexto ctx = Contexto::Texto;
    // The quotation mark that opened the current attribute. The other kind inside the attribute is
    // plain text, and so is a closing bracket, which must not end the tag there.
    QChar aspa;
    QString r;
    r.reserve(modelo.size() * 2);
    for (qsizetype i = 0; i < modelo.size();) {
        const QChar c = modelo.at(i);
        if (c == QLatin1Char('%')) {
            const TValorModelo* achado = nullptr;
            // The first value with a matching name wins, so the order of the list decides when a
            // name occurs twice. A percent sign that begins no known mark goes through as an
            // ordinary character.
            for (const TValorModelo& v : valores) {
                const QString marca = QLatin1Char('%') + v.Nome + QLatin1Char('%');
                if (QStringView(modelo).mid(i).startsWith(marca)) {
                    achado = &v;
                    break;
                }
            }
            if (achado) {
                const QString& v = achado->Valor;
                if (ctx == Contexto::CData) {
                    // The first ]]> of a value would end the CDATA section early. Splitting it
                    // there closes the section after ]] and opens a new one before the bracket, so
                    // a reader gets the same characters back.
                    QString partido = v;
                    r += partido.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
                } else if (ctx == Contexto::Texto && achado->Fragmento) {
                    // A fragment goes in as markup only between tags. Inside a tag or an attribute
                    // it takes the branch below and is escaped, because its own tags could not
                    // stand there.
                    r += v;
                } else {
                    r += escapar(v);
                }
                // The two extra characters are the percent signs around the name.
                i += achado->Nome.size() + 2;
                continue;
            }
        }
        switch (ctx) {
        case Contexto::Texto:
            // Tested before the plain opening bracket; otherwise the section would be taken for a
            // tag and the values in it would be escaped instead of split.
            if (QStringView(modelo).mid(i).startsWith(u"<![CDATA["))
                ctx = Contexto::CData, r += QStringLiteral("<![CDATA["), i += 9;
            else {
                if (c == QLatin1Char('<'))
                    ctx = Contexto::Marca;
                r += c;
                ++i;
            }
            continue;
        case Contexto::CData:
            if (QStringView(modelo).mid(i).startsWith(u"]]>"))
                ctx = Contexto::Texto, r += QStringLiteral("]]>"), i += 3;
            else
                r += c, ++i;
            continue;
        case Contexto::Marca:
            if (c == QLatin1Char('"') || c == QLatin1Char('\''))
                ctx = Contexto::Atributo, aspa = c;
            else if (c == QLatin1Char('>'))
                ctx = Contexto::Texto;
            break;
        case Contexto::Atributo:
            if (c == aspa)
                ctx = Contexto::Marca;
            break;
        }
        // Reached from the tag and attribute states; the text and CDATA states advance `i`
        // themselves and continue.
        r += c;
        ++i;
    }
    // A blank result passes unchecked. The declaration is taken out of a copy, since the check
    // wraps the text in an element; the text returned still has it.
    if (conferir && !r.trimmed().isEmpty() && !bemFormado(QString(r).remove(kDeclaracao)))
        throw ZADOdUVuDuriduvor(QStringLiteral("A mensagem montada para o webservice não é um XML válido."));
    return r;
}

// ---------------------------------------------------------------- the operations

namespace {

using S = TStatusZUDaNFSe;
using L = TLayOutNFSe;
using A = TConfigSoapAction;

// Each record holds, in this order, the status shown while the operation runs, the layout that
// selects address and tags, the name endings of the saved request and answer, the service name,
// and the settings member with its SOAP action.
const TOperacaoNFSe kCancelar{S::stNFSeCancelamento, L::LayNfseCancelaNfse, "ped-can", "can", "NFSeCancNfse", &A::Cancelar};
const TOperacaoNFSe kEnviarLote{S::stNFSeRecepcao, L::LayNfseRecepcaoLote, "env-lot", "rec", "EnviarLoteRPS", &A::Recepcionar};
const TOperacaoNFSe kEnviarSincrono{S::stNFSeRecepcao, L::LayNfseRecepcaoLoteSincrono, "env-lotS", "recS", "NFSeEnviarSincrono",
                                    &A::RecSincrono};
const TOperacaoNFSe kGerar{S::stNFSeRecepcao, L::LayNfseGerar, "ger-nfse", "lista-nfse", "NFSeGerarNFSe", &A::Gerar};
// Shares the batch's status, layout and file endings, so address, group tags and signature rules
// come out as for a real batch; service name and action are its own.
const TOperacaoNFSe kTesteEnvio{S::stNFSeRecepcao, L::LayNfseRecepcaoLote, "env-lot", "rec", "TesteEnvioLoteRPS", &A::Teste};
const TOperacaoNFSe kConsultarNFSeRps{S::stNFSeConsulta, L::LayNfseConsultaNfseRps, "con-nfse-rps", "comp-nfse", "NFSeConsNfseRPS",
                                      &A::ConsNFSeRps};
const TOperacaoNFSe kConsultarLote{S::stNFSeConsulta, L::LayNfseConsultaLote, "con-lot", "lista-nfse", "NFSeConsLote", &A::ConsLote};
const TOperacaoNFSe kConsultarNFSe{S::stNFSeConsulta, L::LayNfseConsultaNfse, "con-nfse", "lista-nfse", "NFSeConsNfse", &A::ConsNFSe};
const TOperacaoNFSe kConsultarSituacao{S::stNFSeConsultaSituacao, L::LayNfseConsultaSitLoteRps, "con-sit", "sit", "NFSeConsSitLoteRPS",
                                       &A::ConsSit};
const TOperacaoNFSe kSubstituir{S::stNFSeSubstituicao, L::LayNfseSubstituiNfse, "ped-sub", "sub", "NFSeSubNfse", &A::Substituir};
const TOperacaoNFSe kAbrirSessao{S::stNFSeAbrirSessao, L::LayNfseAbrirSessao, "abr-ses", "sesA", "NFSeAbrirSessao", &A::AbrirSessao};
const TOperacaoNFSe kFecharSessao{S::stNFSeFecharSessao, L::LayNfseFecharSessao, "fec-ses", "sesF", "NFSeFecharSessao",
                                  &A::FecharSessao};
const TOperacaoNFSe kConsultarURL{S::stNFSeConsulta, L::LayNfseConsultaURL, "cons-url-nfse", "url", "NFSeConsURL", &A::ConsURL};

} // namespace

const TOperacaoNFSe* TNFSeCancelarNFSe::Operacao() const { return &kCancelar; }
const TOperacaoNFSe* TNFSeEnviarLoteRPS::Operacao() const
{
    // Asked again by Clear, DefinirURL and DefinirServicoEAction, so FModo must have its value
    // before any of them runs. Lote leaves the switch and is answered by the last return.
    switch (FModo) {
    case Modo::Sincrono: return &kEnviarSincrono;
    case Modo::Gerar: return &kGerar;
    case Modo::Teste: return &kTesteEnvio;
    case Modo::Lote: break;
    }
    return &kEnviarLote;
}
const TOperacaoNFSe* TNFSeConsultarNFSeRPS::Operacao() const { return &kConsultarNFSeRps; }
const TOperacaoNFSe* TNFSeConsulta::Operacao() const { return FModo == Modo::Lote ? &kConsultarLote : &kConsultarNFSe; }
const TOperacaoNFSe* TNFSeConsultarSituacaoLoteRPS::Operacao() const { return &kConsultarSituacao; }
const TOperacaoNFSe* TNFSeSubstituirNFSe::Operacao() const { return &kSubstituir; }
const TOperacaoNFSe* TNFSeSessao::Operacao() const { return FModo == Modo::Abrir ? &kAbrirSessao : &kFecharSessao; }
const TOperacaoNFSe* TNFSeConsultarURL::Operacao() const { return &kConsultarURL; }

// ---------------------------------------------------------------- frame

TNFSeWebService::TNFSeWebService(TZUDaNFSe& owner, TNotasFiscais& notas)
    : TDFeWebService(&owner), FComponente(owner), FNotasFiscais(notas), FConf(owner.Configuracoes())
{
}

// Brings the service back to the starting state of its operation: messages, integrity value and
// the last list read are dropped, and status, layout and file endings are taken from the record
// again. The derived services call this first and then empty or replace fields of their own, as
// TNFSeGerarLoteRPS does with its file name.
void TNFSeWebService::Clear()
{
    TDFeWebService::Clear();
    FaMsg.clear();
    FIntegridade.clear();
    FRetornoNFSe.reset();
    if (const TOperacaoNFSe* o = Operacao()) {
        FStatus = o->status;
        FLayout = o->layout;
        FPArqEnv = QString::fromLatin1(o->arqEnv);
        FPArqResp = QString::fromLatin1(o->arqResp);
    }
}

// Does not return: it ends in the exception GerarException raises or in the one thrown here. The
// callers rely on that and use the checked value right after the test, without an else.
void TNFSeWebService::Falhar(const QString& msg)
{
    FComponente.GerarException(msg);
    // A log hook that marks the error handled does not let the call go on with what failed.
    throw ZADOdUVuDuriduvor(msg);
}

// Counts days from 30 December 1899, with the time of day as the fraction: noon two days after
// that date is 2.5. The clock is that of the configured time zone, not necessarily the machine's.
TDataHora TNFSeWebService::Agora() const
{
    const QDateTime d = DataHoraNoFusoConfigurado(FComponente);
    return double(QDate(1899, 12, 30).daysTo(d.date())) + double(d.time().msecsSinceStartOfDay()) / 86400000.0;
}

// FProvedor is set first, because DefinirServicoEAction and the steps that build the data choose
// by it.
void TNFSeWebService::PrepararServico()
{
    FProvedor = Geral().Provedor();
    TDFeWebService::PrepararServico();
    const QString soap = Geral().ConfigGeral.VersaoSoap;
    // No SOAP version means plain XML, 1.2 has a type of its own, and anything else is sent as
    // text/xml. ComporEnvelopeSoap replaces the type later for Centi's JSON and for IPM's form.
    FPMimeType = soap.isEmpty() ? QStringLiteral("application/xml")
                 : soap == QLatin1String("1.2") ? QStringLiteral("application/soap+xml")
                                                : QStringLiteral("text/xml");
    if (FProvedor == TnfseProvedor::proIPM || FProvedor == TnfseProvedor::proGiap)
        FPAuthorizationHeader = Geral().Emitente.WebChaveAcesso;
    FComponente.SetStatus(FStatus);
}

// Picks the address by layout and environment. The layout is read from the operation again, so a
// service whose mode changed since Clear gets the right one. FPURL is emptied first: a layout
// without an address configured ends with none instead of the address of the call before.
void TNFSeWebService::DefinirURL()
{
    if (const TOperacaoNFSe* o = Operacao())
        FLayout = o->layout;
    FPVersaoServico = QStringLiteral("0.00");
    FPURL.clear();
    const TConfigURL& u = Geral().ConfigURL;
    const bool hom = FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    using L = TLayOutNFSe;
    switch (FLayout) {
    case L::LayNfseRecepcaoLote: FPURL = hom ? u.HomRecepcaoLoteRPS : u.ProRecepcaoLoteRPS; break;
    case L::LayNfseConsultaLote: FPURL = hom ? u.HomConsultaLoteRPS : u.ProConsultaLoteRPS; break;
    case L::LayNfseConsultaNfseRps: FPURL = hom ? u.HomConsultaNFSeRPS : u.ProConsultaNFSeRPS; break;
    case L::LayNfseConsultaSitLoteRps: FPURL = hom ? u.HomConsultaSitLoteRPS : u.ProConsultaSitLoteRPS; break;
    case L::LayNfseConsultaNfse: FPURL = hom ? u.HomConsultaNFSe : u.ProConsultaNFSe; break;
    case L::LayNfseCancelaNfse: FPURL = hom ? u.HomCancelaNFSe : u.ProCancelaNFSe; break;
    case L::LayNfseGerar: FPURL = hom ? u.HomGerarNFSe : u.ProGerarNFSe; break;
    case L::LayNfseRecepcaoLoteSincrono: FPURL = hom ? u.HomRecepcaoSincrono : u.ProRecepcaoSincrono; break;
    case L::LayNfseSubstituiNfse: FPURL = hom ? u.HomSubstituiNFSe : u.ProSubstituiNFSe; break;
    case L::LayNfseAbrirSessao: FPURL = hom ? u.HomAbrirSessao : u.ProAbrirSessao; break;
    case L::LayNfseFecharSessao: FPURL = hom ? u.HomFecharSessao : u.ProFecharSessao; break;
    case L::LayNfseConsultaURL: FPURL = hom ? u.HomConsultaURL : u.ProConsultaURL; break;
    }
}

// Reads the action through the record's member pointer, then fills its marks and moves it to the
// host of the environment. Without an operation, the action already in FPSoapAction goes through
// the same replacements. An action that lacks a mark or an address passes unchanged.
void TNFSeWebService::DefinirServicoEAction()
{
    const bool hom = FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    if (const TOperacaoNFSe* o = Operacao()) {
        FPServico = QString::fromLatin1(o->servico);
        FPSoapAction = Geral().ConfigSoapAction.*(o->acao);
        // Centi's test service generates under an action of its own.
        if (o->layout == TLayOutNFSe::LayNfseGerar && Geral().Provedor() == TnfseProvedor::proCenti && hom)
            FPSoapAction.replace(QStringLiteral("GerarNfse"), QStringLiteral("GerarNfseHomologacao"));
    }
    FPSoapAction.replace(QStringLiteral("%NomeURL_HP%"), hom ? Geral().xNomeURL_H() : Geral().xNomeURL_P());
    if (FProvedor == TnfseProvedor::proActcon)
        FPSoapAction.replace(QStringLiteral("%Ambiente%"), hom ? QStringLiteral("homologacao") : QStringLiteral("nfseserv"));
    // In test the mark becomes homologacao. In production municipality 3167202 gets nfse and the
    // other towns of these two providers get nfseserv.
    if (FProvedor == TnfseProvedor::proActconv202 || FProvedor == TnfseProvedor::proActconv204)
        FPSoapAction.replace(QStringLiteral("%Ambiente%"), hom                                          ? QStringLiteral("homologacao")
                                                           : Geral().CodigoMunicipio() == 3167202 ? QStringLiteral("nfse")
                                                                                                  : QStringLiteral("nfseserv"));
    // The replacement is of the host's text wherever it stands in the action, so the path behind
    // it is kept. Production is left alone but for the one municipality that has the generic host.
    if (FProvedor == TnfseProvedor::proTinus) {
        if (hom)
            FPSoapAction.replace(kTinusProducao, kTinusHomologacao);
        else if (Geral().CodigoMunicipio() == 2407104)
            FPSoapAction.replace(kTinusProducao, kHostGenerico);
    }
    if (FProvedor == TnfseProvedor::proEReceita && hom)
        FPSoapAction.replace(kEReceitaProducao, kEReceitaHomologacao);
}

// Leaves three texts for the signer: the path where the signature belongs, the namespace
// declaration that path needs, and the signature's Id attribute. Queries get the Id alone; the
// sending layouts get a path by Id when FURI is set and one through the group element when it is
// not. Other layouts, cancellation among them, leave all three empty. Reads FPDadosMsg, so the
// data must be built and already have their final names.
void TNFSeWebService::PrepararAssinaturaLote(const QString& tagGrupo)
{
    using P = TnfseProvedor;
    using L = TLayOutNFSe;
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    FxSignatureNode.clear();
    FxDSIGNSLote.clear();
    FxIdSignature.clear();
    const TGeralConfNFSe& g = Geral();
    const QString id = g.ConfigGeral.Identificador.isEmpty() ? QStringLiteral("Id") : g.ConfigGeral.Identificador;
    // A whole attribute, closing quotation mark included, so that whatever carries it stays XML.
    const auto atributoId = [&](const QString& valor) -> QString {
        return QLatin1Char(' ') + id + QStringLiteral("=\"") + valor + QLatin1Char('"');
    };
    if (FLayout == L::LayNfseConsultaLote || FLayout == L::LayNfseConsultaNfseRps || FLayout == L::LayNfseConsultaSitLoteRps
        || FLayout == L::LayNfseConsultaNfse) {
        FxIdSignature = atributoId(QStringLiteral("consultar"));
        return;
    }
    if (FLayout != L::LayNfseRecepcaoLote && FLayout != L::LayNfseGerar && FLayout != L::LayNfseRecepcaoLoteSincrono)
        return;
    // Where the settings sign neither kind of RPS the three texts stay empty.
    if (!g.ConfigAssinar.RPS && !g.ConfigAssinar.RpsGerar)
        return;
    if (!FURI.isEmpty()) {
        if (eh({P::proAbaco, P::proBetha, P::proRecife, P::proRJ, P::proPublica, P::proFISSLex, P::proIssCuritiba}))
            return;
        // With FURI 12 and the attribute Id, the path asks for the ds:Signature whose Id is
        // AssLote_12, and the attribute prepared on the next line gives the signature that same
        // Id. The two have to agree or the path finds nothing.
        FxSignatureNode = QStringLiteral(".//ds:Signature[@") + id + QStringLiteral("=\"AssLote_") + FURI + QStringLiteral("\"]");
        FxIdSignature = atributoId(QStringLiteral("AssLote_") + FURI);
        return;
    }
    // In an XPath, a name without a prefix matches elements in no namespace only, so the path
    // needs a prefix even where the data use none. Then ds1 stands in: the group
    // EnviarLoteRpsEnvio is sought as ds1:EnviarLoteRpsEnvio, and ds1 is declared below for the
    // namespace the group is in.
    const QString tag = tagGrupo.mid(tagGrupo.indexOf(QLatin1Char(':')) + 1);
    const QString pfx = FPrefixo3.isEmpty() ? QStringLiteral("ds1:") : FPrefixo3;
    FxSignatureNode = eh({P::proInfisc, P::proInfiscv11}) ? QStringLiteral(".//ds:Signature")
                                                          : QStringLiteral(".//") + pfx + tag + QStringLiteral("/ds:Signature");
    // The namespace the group element is in, as the data declare it (read, not counted out of the text).
    QString valor;
    if (eh({P::proIssDSF, P::proSiat})) {
        valor = FNameSpace.trimmed();
    } else {
        // Data that do not parse leave `valor` empty, and then no declaration is handed to the
        // signer.
        try {
            const XmlDocument d = XmlDocument::parse(FPDadosMsg);
            valor = primeiroElemento(d.root(), tag).namespaceUri();
        } catch (const platform::xml::XmlError&) {
        }
    }
    // chopped(1) takes the colon off the prefix, so ds1: is declared as xmlns:ds1. The namespace
    // is escaped because it becomes an attribute value.
    if (!valor.isEmpty())
        FxDSIGNSLote = QStringLiteral("xmlns:") + pfx.chopped(1) + QStringLiteral("=\"") + escapar(valor) + QLatin1Char('"');
    if (eh({P::proSigep}))
        FxDSIGNSLote = QStringLiteral("xmlns:ds=\"") + kDsig + QLatin1Char('"');
}

// Takes the ABRASF default namespace out of Pronim's data, the address of version 1 or 2 according
// to the provider; the other providers pass through untouched. For a batch it runs twice, once
// before the signature and once more on the copy that goes into the envelope. The second time the
// signed elements are put aside, so they stay character for character.
void TNFSeWebService::RemoverNameSpaceAbrasf(QString& dados)
{
    if (FProvedor != TnfseProvedor::proPronim && FProvedor != TnfseProvedor::proPronimv2)
        return;
    const QString ns = FProvedor == TnfseProvedor::proPronim ? kAbrasfV1 : kAbrasfV2;
    if (!dados.contains(ns))
        return;
    // What is signed already keeps the declarations it was signed with; the namespace comes out around it, so an
    // RPS signed in no namespace is sent in none.
    QStringList assinados;
    // The edit is made on this copy, so `dados` changes only in the last line, once everything
    // went well.
    QString texto;
    try {
        texto = semAssinados(dados, assinados);
    } catch (const EZUDaException& e) {
        Falhar(e.message());
    }
    EditarDados(texto, [&](TMarcacaoXml& m) {
        // Just the default declaration goes. The same address bound to a prefix stays, because
        // element names still use that prefix.
        m.TrocarNameSpaces([&](const QString& p, const QString& v) -> std::optional<QString> {
            if (p.isEmpty() && v == ns)
                return std::nullopt;
            return v;
        });
    });
    // Each placeholder gives way to the element it stood for, by its number. From here on the text
    // must not go through the editor again, or the signed parts would be open to change.
    for (qsizetype i = 0; i < assinados.size(); ++i)
        texto.replace(marcadorDoAssinado(i), assinados[i]);
    dados = texto;
}

// Looks through the batch for elements that hold their own signature and signs again those whose
// canonical form the surrounding namespaces alter. Goes from the last to the first, because a new
// signature may be longer or shorter than the old one and the positions before it must stay right.
void TNFSeWebService::AssinarRpsNoLugar(QString& dados)
{
    // An RPS is signed as a document of its own; inside the batch the namespaces its ancestors declare enter its
    // canonical form. Where they do, it is signed again as it stands, by the same reference.
    if (!temAssinatura(FvNotas))
        return;
    QList<TMarcacaoXml::Elemento> el;
    try {
        el = TMarcacaoXml(dados).Elementos();
    } catch (const EZUDaException&) {
        return;
    }
    // Writes the namespaces as the attributes of a start tag; the entry with an empty prefix is
    // the default namespace.
    const auto declaracoes = [](const std::map<QString, QString>& ns) {
        QString r;
        for (const auto& [p, v] : ns)
            r += (p.isEmpty() ? QStringLiteral(" xmlns=\"") : QStringLiteral(" xmlns:") + p + QStringLiteral("=\""))
                 + EscaparAtributo(v) + QLatin1Char('"');
        return r;
    };
    const QList<int> assinados = elementosAssinados(el);
    for (qsizetype k = assinados.size() - 1; k >= 0; --k) {
        const int d = assinados[k];
        if (el[d].pai < 0)
            continue;
        // The namespaces in scope at the parent, less those the RPS declares itself: a prefix
        // declared again hides the outer one, so the outer one does not enter the canonical form.
        // When nothing is left, the signature already holds as it stands.
        std::map<QString, QString> fora = TMarcacaoXml::NoEscopo(el, el[d].pai);
        for (const TMarcacaoXml::Atributo& a : el[d].atributos)
            if (a.nome == QLatin1String("xmlns"))
                fora.erase(QString());
            else if (a.nome.startsWith(QLatin1String("xmlns:")))
                fora.erase(a.nome.mid(6));
        if (fora.empty())
            continue;
        // The reference and the element it names, inside this RPS; an exclusive canonical form takes nothing in.
        QString uri, atributo, alvo;
        bool exclusiva = false;
        const qsizetype fimRps = el[d].vazio ? el[d].fim : el[d].fimFecho;
        // The elements come in document order, so the first one that begins at or beyond the end
        // of the RPS stops the scan. The first Reference found is the one that counts.
        for (int i = d + 1; i < el.size() && el[i].inicio < fimRps; ++i) {
            const QString nome = el[i].localName();
            if (nome == QLatin1String("Reference") && uri.isEmpty())
                uri = el[i].valor(QStringLiteral("URI")).value_or(QString());
            else if (nome == QLatin1String("Transform") || nome == QLatin1String("CanonicalizationMethod"))
                exclusiva = exclusiva || el[i].valor(QStringLiteral("Algorithm")).value_or(QString()).contains(QLatin1String("exc-c14n"));
        }
        // With an exclusive canonical form the outer namespaces do not matter. A reference that is
        // not a fragment, an empty one for instance, names no element to sign by. Either way the
        // RPS stays as it is.
        if (exclusiva || !uri.startsWith(QLatin1Char('#')))
            continue;
        // For the reference #rps1 this seeks the element whose Id, id or ID is rps1, starting with
        // the RPS itself, since that may be the element signed. The spelling found is kept,
        // because the signer is told the attribute by name.
        for (int i = d; i < el.size() && el[i].inicio < fimRps && alvo.isEmpty(); ++i)
            for (const char* a : {"Id", "id", "ID"})
                if (el[i].valor(QString::fromLatin1(a)).value_or(QString()) == uri.mid(1)) {
                    alvo = el[i].nome;
                    atributo = QString::fromLatin1(a);
                    break;
                }
        if (alvo.isEmpty())
            continue;
        const QString rps = dados.mid(el[d].inicio, fimRps - el[d].inicio);
        QString assinado;
        try {
            // The RPS is handed over between the two halves of a temporary element that declares
            // the outer namespaces. It stands for the batch around the RPS, so the signature is
            // made over the form the RPS has there. The result then takes the place of the RPS
            // alone.
            assinado = FComponente.SSL().AssinarNoLugar(rps, QStringLiteral("<kiv-lugar") + declaracoes(fora) + QLatin1Char('>'),
                                                        QStringLiteral("</kiv-lugar>"), el[d].nome, alvo, atributo);
        } catch (const EZUDaException& ex) {
            Falhar(QStringLiteral("Falha ao Assinar - RPS no Lote: \r\n") + ex.message());
        }
        dados.replace(el[d].inicio, fimRps - el[d].inicio, FNotasFiscais.AplicarTagTransform(assinado));
    }
}

// Writes the text back only after the editing succeeded, so a failure leaves `dados` as it was,
// and turns a markup error into Falhar. What it returns is the answer of the editor's Editar.
bool TNFSeWebService::EditarDados(QString& dados, const std::function<void(TMarcacaoXml&)>& editar)
{
    bool inteiro = false;
    try {
        TMarcacaoXml m(dados);
        inteiro = m.Editar(editar);
        dados = m.Texto();
    } catch (const EZUDaException& e) {
        Falhar(e.message());
    }
    return inteiro;
}

// Copies the provider's element names as configured, without prefixes. The operations add the
// prefix after IniciarDados, when PrepararParametros has loaded it.
void TNFSeWebService::TomarEnvelope(const TParamEnvelope& e)
{
    FCabecalhoStr = e.CabecalhoStr;
    FDadosStr = e.DadosStr;
    FTagGrupo = e.TagGrupo;
    FTagElemento = e.TagElemento;
    FDocElemento = e.DocElemento;
    FInfElemento = e.InfElemento;
}

// Has to come before MontarTagsGrupo and PrepararGerador, which read what it leaves behind.
// Inside, the schema name goes before PrepararParametros, because the namespace of the data is
// built from it.
void TNFSeWebService::IniciarDados(const TParamEnvelope& e, const QString& xsd)
{
    TomarEnvelope(e);
    FxsdServico = xsd;
    PrepararParametros(e);
}

// An empty name stays empty: a prefix on its own would be no element name, and the callers test
// for emptiness.
QString TNFSeWebService::Prefixado(const QString& nome) const { return nome.isEmpty() ? nome : FPrefixo3 + nome; }

QString TNFSeWebService::ReferenciaAssinatura() const
{
    return Geral().ConfigAssinar.URI ? Geral().ConfigGeral.Identificador : QStringLiteral("ID");
}

// Puts the signed text in place of FPDadosMsg. Empty data pass through, so an operation the
// provider does not have is reported as such afterwards and not as a failed signature.
void TNFSeWebService::AssinarDados(const QString& operacao, const QString& documento, const QString& inf,
                                   const QString& referencia, const QString& no, const QString& ns, const QString& id)
{
    if (FPDadosMsg.isEmpty())
        return;
    try {
        FPDadosMsg = FComponente.SSL().Assinar(FPDadosMsg, documento, inf, no, ns, id, referencia, {});
    } catch (const EZUDaException& ex) {
        Falhar(QStringLiteral("Falha ao Assinar - ") + operacao + QStringLiteral(": \r\n") + ex.message());
    }
}

// Comes after the signature. An XML signature does not cover the declaration, so adding or
// removing it at this point leaves the signature valid.
void TNFSeWebService::ConcluirDados(const TParamEnvelope& e)
{
    AjustarDeclaracaoDados(e.IncluiEncodingDados);
    FDadosEnvelope = e.Envelope;
}

// Raises through Falhar. The operations call it when data or envelope came out empty, which is how
// a provider without that operation shows itself.
void TNFSeWebService::RecusarFuncionalidade(const QString& funcionalidade)
{
    Falhar(QStringLiteral("A funcionalidade [%1] não foi disponibilizada pelo provedor: ").arg(funcionalidade) + Geral().xProvedor());
}

// The issuer's own user goes before the general one, which serves when the first is blank after
// trimming. SenhaWeb decides by the same rule but separately, so user and password may come from
// different places.
QString TNFSeWebService::UsuarioWeb() const
{
    const QString u = Geral().Emitente.WebUser.trimmed();
    return u.isEmpty() ? Geral().UserWeb.trimmed() : u;
}

QString TNFSeWebService::SenhaWeb() const
{
    const QString s = Geral().Emitente.WebSenha.trimmed();
    return s.isEmpty() ? Geral().SenhaWeb.trimmed() : s;
}

// Loads the provider's settings into the fields the later steps read, and empties what the last
// call left: the RPS list, the URIs and the mark that credentials are in the list. Then builds the
// namespace attributes for header and data, and fills the credentials' text at the end.
// FxsdServico must already hold the schema of the operation.
void TNFSeWebService::PrepararParametros(const TParamEnvelope& grupo)
{
    TGeralConfNFSe& g = Geral();
    FPConfiguracoes->WebServices().QuebradeLinha = g.ConfigGeral.QuebradeLinha;
    FvNotas.clear();
    FCredenciaisNaLista = false;
    FURI.clear();
    FURIRef.clear();
    const bool hom = FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    FNameSpace = g.ConfigXML.NameSpace;
    if (FProvedor == TnfseProvedor::proActcon || FProvedor == TnfseProvedor::proActconv202)
        FNameSpace.replace(QStringLiteral("%Ambiente%"), hom ? QStringLiteral("homologacao") : QStringLiteral("nfseserv"));
    FNameSpace.replace(QStringLiteral("%NomeURL_HP%"), hom ? g.xNomeURL_H() : g.xNomeURL_P());
    FVersaoXML = g.ConfigXML.VersaoXML;
    bool ok = false;
    // A version text the conversion does not know counts as 1.00.
    FVersaoNFSe = pnfsConversao::StrToVersaoNFSe(ok, FVersaoXML);
    if (!ok)
        FVersaoNFSe = TVersaoNFSe::ve100;
    FDefTipos = g.ConfigSchemas.DefTipos;
    FCabecalho = g.ConfigSchemas.Cabecalho;
    FPrefixo2 = g.ConfigGeral.Prefixo2;
    FPrefixo3 = g.ConfigGeral.Prefixo3;
    FPrefixo4 = g.ConfigGeral.Prefixo4;
    FPCabMsg = g.ConfigEnvelope.CabecalhoMsg;
    if (grupo.IncluiEncodingCab)
        FPCabMsg = kDeclaracao + FPCabMsg;
    // Joins namespace and schema name with a single slash. That it is empty also tells further
    // down that the namespace ends in a slash, in which case the schema's name is made part of the
    // namespace itself.
    FSeparador = FNameSpace.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    // Prefixes are kept with their colon, which chopped(1) takes off: tc: gives xmlns:tc, and no
    // prefix gives the default xmlns. The text ends after the opening quotation mark, so the
    // caller must supply the address and the closing one.
    const auto abre = [](const QString& prefixo) -> QString {
        return prefixo.isEmpty() ? QStringLiteral("xmlns=\"") : QStringLiteral("xmlns:") + prefixo.chopped(1) + QStringLiteral("=\"");
    };
    // This text ends with the closing bracket of the header's tag, so without a header schema the
    // bare bracket is what remains.
    FNameSpaceCab = FCabecalho.isEmpty() ? QStringLiteral(">")
                                         : QLatin1Char(' ') + abre(FPrefixo2) + FNameSpace + FSeparador + FCabecalho
                                               + QStringLiteral("\">");
    FNameSpaceDad.clear();
    // Without a service schema the data get no namespace here, though the one of the types may
    // still follow. The listed providers have fixed forms; the two last branches are the general
    // rule.
    if (!FxsdServico.isEmpty()) {
        using P = TnfseProvedor;
        const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
        const QString ns3 = abre(FPrefixo3) + escapar(FNameSpace) + QLatin1Char('"');
        const QString xsi = QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
        const QString xsd = QStringLiteral("xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"");
        if (eh({P::proWebISS, P::proWebISSv2, P::proInfisc, P::proInfiscv11, P::proSMARAPD, P::proGiap})) {
            FNameSpaceDad = ns3;
        } else if (eh({P::proIssDSF, P::proSiat})) {
            FNameSpaceDad = ns3 + QStringLiteral(" xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\" ") + xsi
                            + QStringLiteral(" xsi:schemaLocation=\"http://localhost:8080/WsNFe2/lote http://localhost:8080/WsNFe2/xsd/")
                            + escapar(FxsdServico) + QLatin1Char('"');
        } else if (eh({P::proGovBR})) {
            FNameSpaceDad = QStringLiteral("xmlns:ns2=\"http://www.w3.org/2000/09/xmldsig#\" "
                                           "xmlns:ns3=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\"");
        } else if (eh({P::proEL})) {
            const QString local = escapar(FNameSpace + FSeparador + FxsdServico);
            FNameSpaceDad = QStringLiteral("xmlns=\"") + local + QStringLiteral("\" ") + xsi + QLatin1Char(' ') + xsd
                            + QStringLiteral(" xsi:schemaLocation=\"") + local + QLatin1Char(' ') + escapar(FxsdServico)
                            + QStringLiteral(" \"");
        } else if (eh({P::proNFSeBrasil})) {
            FNameSpaceDad = QStringLiteral("xmlns:xs=\"http://www.nfsebrasil.net.br/nfse/rps/xsd/rps.xsd\" ") + xsi;
        } else if (eh({P::proSigep})) {
            FNameSpaceDad = QStringLiteral("xsi:schemaLocation=\"http://www.abrasf.org.br/nfse.xsd nfse-v2.xsd\" ") + xsi
                            + QLatin1Char(' ') + ns3 + QStringLiteral(" xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"");
        } else if (eh({P::proTiplanv2})) {
            FNameSpaceDad = ns3 + QLatin1Char(' ') + xsd + QLatin1Char(' ') + xsi;
        } else if (eh({P::proWebFisco})) {
            FNameSpaceDad = ns3 + QStringLiteral(" xmlns:enc=\"http://schemas.xmlsoap.org/soap/encoding/\"");
        } else if (FSeparador.isEmpty()) {
            FNameSpaceDad = abre(FPrefixo3) + escapar(FNameSpace + FxsdServico) + QLatin1Char('"');
        } else {
            FNameSpaceDad = ns3;
        }
    }
    if (!FDefTipos.isEmpty())
        FNameSpaceDad += QLatin1Char(' ') + abre(FPrefixo4) + escapar(FNameSpace + FSeparador + FDefTipos) + QLatin1Char('"');
    // The leading space lets the callers write these attributes straight after an element's name.
    // Empty text gets none, so the tag is then closed up without a gap.
    if (!FNameSpaceDad.isEmpty())
        FNameSpaceDad.prepend(QLatin1Char(' '));
    FDadosSenha = PreencherDadosSenha(g.ConfigGeral.DadosSenha);
}

// Checks the credentials the provider cannot do without before it looks at the template, so a
// missing user or password stops the call even where the template is empty.
QString TNFSeWebService::PreencherDadosSenha(const QString& modelo)
{
    TGeralConfNFSe& g = Geral();
    const QString usuario = UsuarioWeb();
    QString senha = SenhaWeb();
    using P = TnfseProvedor;
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    const QString falta = QStringLiteral("O provedor ") + g.xProvedor()
                          + QStringLiteral(" necessita que a propriedade: Configuracoes.Geral.Emitente.%1 seja informada.");
    if (usuario.isEmpty() && eh({P::proSimplISS, P::proSaatri, P::proFiorilli, P::proEL, P::proNFSeBrasil, P::proCONAM,
                                 P::proSMARAPD, P::proSafeWeb, P::proIPM}))
        Falhar(falta.arg(QStringLiteral("WebUser")));
    if (senha.isEmpty() && eh({P::proSimplISS, P::proSaatri, P::proFiorilli, P::proEL, P::proCONAM, P::proSMARAPD, P::proIPM}))
        Falhar(falta.arg(QStringLiteral("WebSenha")));
    if (modelo.isEmpty())
        return {};
    // SMARAPD receives the Base64 text of the password's SHA-1 hash. The check for an empty
    // password comes before this line, because the hash of an empty text is not empty.
    if (FProvedor == P::proSMARAPD)
        senha = QString::fromLatin1(QCryptographicHash::hash(senha.toUtf8(), QCryptographicHash::Sha1).toBase64());
    const bool hom = FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    if (modelo.contains(QLatin1String("%WebChaveAcesso%")) && g.Emitente.WebChaveAcesso.isEmpty() && FProvedor == P::proNFSeBrasil)
        Falhar(falta.arg(QStringLiteral("WebChaveAcesso")));
    // Every provider's credentials escaped where they land, replaced in one pass.
    QList<TValorModelo> valores{
        {QStringLiteral("Usuario"), usuario, false},
        {QStringLiteral("Senha"), senha, false},
        {QStringLiteral("Municipio"),
         FProvedor == P::proDataSmart ? (hom ? g.Banco_H() : g.Banco_P()) : QString::number(g.CodigoMunicipio()), false},
        {QStringLiteral("WebChaveAcesso"), g.Emitente.WebChaveAcesso, false},
    };
    // The issuer's own parameters go behind the built-in ones. As PreencherModelo takes the first
    // name that fits, they can add marks but cannot take the place of Usuario or Senha.
    for (const TDadosSenhaParamsCollectionItem& p : g.Emitente.DadosSenhaParams)
        valores.append({p.Param, p.Conteudo, false});
    return PreencherModelo(modelo, valores);
}

// Makes the text that opens and closes the generated request. It starts from the plain group
// element with the data's namespaces, lets a provider's own form replace it, then the form of
// Abaco's Manaus, and at the end empties the tags of providers whose request has no group.
// FTagGrupo must already have its prefix and FNameSpaceDad its value.
void TNFSeWebService::MontarTagsGrupo()
{
    using P = TnfseProvedor;
    using L = TLayOutNFSe;
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    const QString padraoI = QLatin1Char('<') + FTagGrupo + FNameSpaceDad + QLatin1Char('>');
    const QString padraoF = QStringLiteral("</") + FTagGrupo + QLatin1Char('>');
    const QString nu = QLatin1Char('<') + FTagGrupo + QLatin1Char('>');
    const QString xsi = QStringLiteral(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"");
    const auto equiplano = [&](const char* xsd) -> QString {
        return QLatin1Char('<') + FTagGrupo + QStringLiteral(" xmlns:es=\"http://www.equiplano.com.br/esnfs\"") + xsi
               + QStringLiteral(" xsi:schemaLocation=\"http://www.equiplano.com.br/enfs ") + QLatin1String(xsd)
               + QStringLiteral("\">");
    };
    // More than a tag: Agili's request begins with the digits of the town hall's CNPJ as its first
    // element. The closing text remains the plain one.
    const QString agili = padraoI + QStringLiteral("<UnidadeGestora>") + platform::digitsOf(Geral().CNPJPrefeitura)
                          + QStringLiteral("</UnidadeGestora>");
    const QString sjp = QLatin1Char('<') + FTagGrupo + FNameSpaceDad + QStringLiteral(" Id=\"consultar\">");
    const QString sp = QLatin1Char('<') + FTagGrupo + QStringLiteral(" xmlns=\"http://www.prefeitura.sp.gov.br/nfe\">");
    const QString notaBlu = QLatin1Char('<') + FTagGrupo + QStringLiteral(" xmlns=\"http://nfse.blumenau.sc.gov.br\"") + xsi
                            + QLatin1Char('>');
    FTagI = padraoI;
    FTagF = padraoF;
    // Opening and closing have lists of their own because the two need not go together; semTags
    // passes one list for both.
    const auto vazios = [&](std::initializer_list<P> i, std::initializer_list<P> f) {
        if (std::find(i.begin(), i.end(), FProvedor) != i.end())
            FTagI.clear();
        if (std::find(f.begin(), f.end(), FProvedor) != f.end())
            FTagF.clear();
    };
    const auto semTags = [&](std::initializer_list<P> ps) { vazios(ps, ps); };
    // Abaco's Manaus opens every group bare.
    const auto abaco = [&] {
        if (FProvedor == P::proAbaco && Geral().CodigoMunicipio() == 1302603)
            FTagI = nu;
    };
    // The queries' groups that SJP, SP and NotaBlu open in forms of their own.
    const auto consultaPropria = [&] {
        if (eh({P::proSJP}))
            FTagI = sjp;
        else if (eh({P::proSP}))
            FTagI = sp;
        else if (eh({P::proNotaBlu}))
            FTagI = notaBlu;
    };
    switch (FLayout) {
    case L::LayNfseRecepcaoLote:
        if (eh({P::proSimplISS, P::proFISSLex, P::proEL, P::proCONAM, P::proGiap, P::proDSFv2}))
            FTagI = nu;
        else if (eh({P::proEquiplano}))
            FTagI = equiplano("esRecepcionarLoteRpsEnvio_v01.xsd");
        else if (eh({P::proSaatri}))
            FTagI = QLatin1Char('<') + FTagGrupo + FNameSpaceDad + xsi + QStringLiteral(" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">");
        else if (eh({P::proABase}))
            FTagI = QLatin1Char('<') + FTagGrupo + FNameSpaceDad + xsi + QLatin1Char('>');
        else if (eh({P::proCTA}))
            FTagI = QLatin1Char('<') + FTagGrupo
                    + QStringLiteral(" xmlns:ns1=\"http://localhost:8080/WsNFe2/lote\" xmlns:tipos=\"http://localhost:8080/WsNFe2/tp\"")
                    + xsi
                    + QStringLiteral(" xsi:schemaLocation=\"http://localhost:8080/WsNFe2/lote "
                                     "http://localhost:8080/WsNFe2/xsd/ReqEnvioLoteRPS.xsd\">");
        abaco();
        // Stands last so that it wins over whatever form was chosen above; the other layouts keep
        // the same order.
        semTags({P::proInfisc, P::proGoverna, P::proInfiscv11, P::proSMARAPD, P::proIPM, P::proAssessorPublico, P::proSigIss});
        return;
    case L::LayNfseConsultaLote:
        if (eh({P::proSimplISS, P::proEL, P::proTinus, P::proGeisWeb, P::proDSFv2}))
            FTagI = nu;
        else if (eh({P::proEquiplano}))
            FTagI = equiplano("esConsultarLoteRpsEnvio_v01.xsd");
        else if (eh({P::proAgili}))
            FTagI = agili;
        else
            consultaPropria();
        abaco();
        semTags({P::proFISSLex, P::proSMARAPD, P::proIPM, P::proGiap, P::proAssessorPublico});
        return;
    case L::LayNfseConsultaNfseRps:
        if (eh({P::proSimplISS, P::proEL, P::proTinus, P::proDSFv2}))
            FTagI = nu;
        else if (eh({P::proEquiplano}))
            FTagI = equiplano("esConsultarNfsePorRpsEnvio_v01.xsd");
        else if (eh({P::proDBSeller}))
            FTagI = QStringLiteral("<ConsultarNfsePorRps>") + padraoI, FTagF = padraoF + QStringLiteral("</ConsultarNfsePorRps>");
        else
            consultaPropria();
        abaco();
        semTags({P::proFISSLex, P::proGoverna, P::proSMARAPD, P::proIPM, P::proGiap, P::proAssessorPublico, P::proSigIss});
        return;
    case L::LayNfseConsultaSitLoteRps:
        if (eh({P::proSimplISS, P::proEL, P::proInfisc, P::proTinus, P::proInfiscv11}))
            FTagI = nu;
        else if (eh({P::proEquiplano}))
            FTagI = equiplano("esConsultarSituacaoLoteRpsEnvio_v01.xsd");
        else
            consultaPropria();
        abaco();
        semTags({P::proFISSLex, P::proSMARAPD, P::proIPM, P::proGiap, P::proAssessorPublico});
        return;
    case L::LayNfseConsultaNfse:
        if (eh({P::proSimplISS, P::proEL, P::proInfisc, P::proTinus, P::proSP, P::proInfiscv11, P::proNotaBlu, P::proGeisWeb,
                P::proDSFv2}))
            FTagI = nu;
        else if (eh({P::proSJP}))
            FTagI = sjp;
        abaco();
        semTags({P::proFISSLex, P::proSMARAPD, P::proIPM, P::proGiap, P::proAssessorPublico, P::proSigIss});
        return;
    case L::LayNfseCancelaNfse:
        // Filled again just for the providers that take the cancellation's own namespaces, so no
        // text of an earlier call is left in it.
        FNameSpaceCan.clear();
        // Leaves at once, so none of the forms below applies to these providers.
        if (eh({P::proBetha, P::proGoverna, P::proSMARAPD, P::proIPM, P::proGiap, P::proAssessorPublico, P::proSigIss})) {
            FTagI.clear();
            FTagF.clear();
            return;
        }
        if (eh({P::proSimplISS, P::proEL, P::proInfisc, P::proTinus, P::proCONAM, P::proPronimv2, P::proInfiscv11,
                P::proGeisWeb, P::proDSFv2}))
            FTagI = nu;
        else if (eh({P::proAbaco}) && Geral().CodigoMunicipio() == 1302603)
            FTagI = nu;
        else if (eh({P::proEquiplano}))
            FTagI = equiplano("esCancelarNfseEnvio_v01.xsd");
        else if (eh({P::proAgili}))
            FTagI = agili;
        else if (eh({P::proSP}))
            FTagI = sp;
        else if (eh({P::proISSNet})) {
            // The group goes under the prefix p1, which this very text declares; the tag and the
            // declaration depend on each other.
            FNameSpaceCan = NameSpaceCancelamento();
            FTagI = QStringLiteral("<p1:") + FTagGrupo + FNameSpaceCan + QLatin1Char('>');
            FTagF = QStringLiteral("</p1:") + FTagGrupo + QLatin1Char('>');
        } else {
            FNameSpaceCan = NameSpaceCancelamento();
            FTagI = QLatin1Char('<') + FTagGrupo + FNameSpaceCan + QLatin1Char('>');
        }
        // Puts one more element around the form chosen above, so it has to follow that choice.
        if (eh({P::proDBSeller})) {
            FTagI = QStringLiteral("<CancelarNfse>") + FTagI;
            FTagF += QStringLiteral("</CancelarNfse>");
        }
        return;
    case L::LayNfseGerar:
        if (eh({P::proSimplISS, P::proEgoverneISS, P::proTinus, P::proDSFv2}))
            FTagI = nu;
        vazios({P::proSMARAPD, P::proIPM, P::proGiap, P::proAssessorPublico, P::proSigIss, P::proWebFisco, P::proLencois},
               {P::proIPM, P::proAssessorPublico, P::proSigIss, P::proWebFisco});
        return;
    case L::LayNfseRecepcaoLoteSincrono:
        if (eh({P::proDSFv2}))
            FTagI = nu;
        semTags({P::proAssessorPublico});
        return;
    case L::LayNfseSubstituiNfse:
        // Agili opens in its own form, and the empty branch for Agiliv2 keeps the plain group.
        // Neither gets the inner SubstituicaoNfse element that the last branch adds.
        if (eh({P::proAgili})) {
            FTagI = agili;
        } else if (eh({P::proAgiliv2})) {
        } else if (eh({P::proSMARAPD, P::proIPM, P::proGiap, P::proAssessorPublico})) {
            FTagI.clear();
            FTagF.clear();
        } else {
            FTagI = eh({P::proDSFv2}) ? nu : padraoI + QLatin1Char('<') + FPrefixo3 + QStringLiteral("SubstituicaoNfse>");
            FTagF = QStringLiteral("</") + FPrefixo3 + QStringLiteral("SubstituicaoNfse>") + padraoF;
        }
        return;
    case L::LayNfseAbrirSessao:
    case L::LayNfseFecharSessao:
        // A session request goes out as the generator writes it, with no group around it.
        FTagI.clear();
        FTagF.clear();
        return;
    case L::LayNfseConsultaURL: return;
    }
}

// Gives whole attributes, each with a space in front, ready to follow the group's name. Three
// providers have namespaces of their own for the cancellation; for the others the default branch
// returns those of the data, and the group opens as in the other layouts.
QString TNFSeWebService::NameSpaceCancelamento() const
{
    using P = TnfseProvedor;
    const auto atributo = [](const QString& nome, const QString& valor) -> QString {
        return QLatin1Char(' ') + nome + QStringLiteral("=\"") + escapar(valor) + QLatin1Char('"');
    };
    switch (FProvedor) {
    case P::proISSNet: {
        const QString vsd = QStringLiteral("http://www.issnetonline.com.br/webserviceabrasf/vsd/");
        return atributo(QStringLiteral("xmlns:p1"), vsd + QStringLiteral("servico_cancelar_nfse_envio.xsd"))
               + atributo(QStringLiteral("xmlns:tc"), vsd + QStringLiteral("tipos_complexos.xsd"))
               + atributo(QStringLiteral("xmlns:ts"), vsd + QStringLiteral("tipos_simples.xsd"));
    }
    case P::proGINFES:
        return atributo(QStringLiteral("xmlns"), QStringLiteral("http://www.ginfes.com.br/servico_cancelar_nfse_envio"))
               + atributo(QStringLiteral("xmlns:ns4"), QStringLiteral("http://www.ginfes.com.br/tipos"));
    case P::proDSFSJC:
        return atributo(QStringLiteral("xmlns"), kAbrasfV2UmaBarra) + atributo(QStringLiteral("xmlns:ns3"), kAbrasfV2UmaBarra)
               + atributo(QStringLiteral("xmlns:ns4"), kAbrasfV2UmaBarra);
    default: return FNameSpaceDad;
    }
}

// Gives the part of a note's document that goes into the request: the whole document for some
// providers, otherwise the first element with the provider's name for an RPS. Empty input gives
// empty text, while an unreadable document or a missing element raises through Falhar. `assinado`
// changes the name sought and skips the reshaping meant for unsigned RPS.
QString TNFSeWebService::RpsDaNota(const QString& xml, bool assinado)
{
    using P = TnfseProvedor;
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    if (xml.trimmed().isEmpty())
        return {};
    // The RPS element of the note's own document, read as a document: never cut out of the text.
    std::shared_ptr<XmlDocument> doc;
    try {
        doc = std::make_shared<XmlDocument>(XmlDocument::parse(xml));
    } catch (const platform::xml::XmlError& e) {
        Falhar(QStringLiteral("RPS inválido: ") + e.message());
    }
    // EgoverneISS uses its name for signed and unsigned notes; the other special names hold for
    // unsigned ones, and a signed document is searched for Rps. Upper and lower case count in the
    // search, so Rps and RPS are different elements.
    QString nome = QStringLiteral("Rps");
    if (eh({P::proEgoverneISS}))
        nome = QStringLiteral("NotaFiscal");
    else if (eh({P::proInfisc, P::proInfiscv11}) && !assinado)
        nome = QStringLiteral("NFS-e");
    else if (eh({P::proSP, P::proNotaBlu, P::proCTA}) && !assinado)
        nome = QStringLiteral("RPS");
    else if (eh({P::proAgili, P::proAgiliv2}) && !assinado)
        nome = QStringLiteral("InfDeclaracaoPrestacaoServico");
    // Governa's note is a batch of its own: its Rps goes into the batch that is sent, not its LoteRps.
    if (eh({P::proSMARAPD, P::proIPM, P::proGiap, P::proIssDSF, P::proEquiplano, P::proAssessorPublico, P::proSiat,
            P::proEL, P::proGeisWeb, P::proLencois, P::proSigIss, P::proWebFisco, P::proCONAM})
        || (eh({P::proGiap}) && !assinado))
        return DocumentoDoElemento(doc->root());
    std::function<XmlNode(const XmlNode&)> procura = [&](const XmlNode& n) -> XmlNode {
        if (n.localName() == nome)
            return n;
        for (const XmlNode& f : n.childElements())
            if (XmlNode a = procura(f); !a.isNull())
                return a;
        return {};
    };
    const XmlNode no = procura(doc->root());
    if (no.isNull())
        Falhar(QStringLiteral("RPS inválido: o documento da nota não tem o elemento ") + nome);
    QString rps = DocumentoDoElemento(no);
    // The forms these towns take, made on the element's tags: its values stay as typed.
    const bool v200 = FVersaoNFSe == TVersaoNFSe::ve200;
    // Picks the outermost element of the extracted text, so that namesakes further inside are not
    // renamed or redeclared.
    const auto raiz = [](const TMarcacaoXml::Elemento& e) { return e.pai < 0; };
    if (!assinado && !v200 && eh({P::proSP, P::proNotaBlu, P::proCTA})) {
        // In no namespace, as their schema has it, whatever default namespace the batch around it declares.
        EditarDados(rps, [&](TMarcacaoXml& m) { m.Declarar(raiz, {{QStringLiteral("xmlns"), QString()}}); });
    } else if (!assinado && eh({P::proAgili, P::proAgiliv2})) {
        EditarDados(rps, [&](TMarcacaoXml& m) {
            m.Renomear(QStringLiteral("InfDeclaracaoPrestacaoServico"), QStringLiteral("DeclaracaoPrestacaoServico"), raiz);
        });
    } else if (!assinado && !v200 && eh({P::proNFSeBrasil})) {
        // One bare Rps per note around its InfRps, whatever the note's document wraps it in.
        const XmlNode inf = primeiroElemento(no, QStringLiteral("InfRps"));
        if (inf.isNull())
            Falhar(QStringLiteral("RPS inválido: o documento da nota não tem o elemento InfRps"));
        rps = QStringLiteral("<Rps>") + DocumentoDoElemento(inf) + QStringLiteral("</Rps>");
    } else if (assinado && v200 && eh({P::proFriburgo})) {
        // The declaration identified by the RPS's number; kept out when a signature covers the declaration
        // without it (the RPS is written with it, so what is signed already has it).
        const XmlNode numero = primeiroElemento(no, QStringLiteral("Numero"));
        if (!numero.isNull())
            EditarDados(rps, [&](TMarcacaoXml& m) {
                // A parent of index 0 is the RPS element itself, so the declaration directly below
                // it gets the Id and one nested deeper does not.
                m.Atribuir([](const TMarcacaoXml::Elemento& e) {
                    return e.pai == 0 && e.localName() == QLatin1String("InfDeclaracaoPrestacaoServico");
                }, QStringLiteral("Id"), numero.text());
            });
    }
    return rps;
}

// Called once for each note in list order, so the RPS stand in the request in the order of the
// list.
void TNFSeWebService::AnexarRpsAssinado(const QString& xml)
{
    const QString rps = RpsDaNota(xml, true);
    // The layouts that carry one whole document keep only the last one, as their batch takes one note.
    if (FProvedor == TnfseProvedor::proSMARAPD || FProvedor == TnfseProvedor::proIPM || FProvedor == TnfseProvedor::proGiap)
        FvNotas = rps;
    else
        FvNotas += rps;
}

void TNFSeWebService::AnexarRpsOriginal(const QString& xml)
{
    using P = TnfseProvedor;
    QString rps = RpsDaNota(xml, false);
    // Sigep's generation takes its credentials in front of the RPS: from the settings now, never from a document.
    if (FProvedor == P::proSigep && FVersaoNFSe == TVersaoNFSe::ve200 && FLayout == TLayOutNFSe::LayNfseGerar
        && !rps.isEmpty()) {
        TNFSeG gd;
        PrepararGerador(gd);
        rps.prepend(gd.TextoCredenciais());
        // Passed on to the batch generator as CredenciaisNasNotas, which tells it that the list
        // already starts with the credentials.
        FCredenciaisNaLista = true;
    }
    // These providers take one document for each request, so every call replaces the list and the
    // last note is what remains.
    if (FProvedor == P::proSMARAPD || FProvedor == P::proIPM || FProvedor == P::proLencois || FProvedor == P::proSigIss
        || FProvedor == P::proWebFisco)
        FvNotas = rps;
    else
        FvNotas += rps;
}

// The value is computed over the text before its element is added, so it covers what was there and
// not itself. Nothing in `texto` may change afterwards, or the value no longer fits.
void TNFSeWebService::AnexarIntegridade(QString& texto)
{
    FIntegridade = FComponente.GerarIntegridade(texto);
    TGerador w;
    AplicarOpcoesGerador(w.Opcoes);
    w.wCampo(TZUDaTipoCampo::tcStr, QString(), QStringLiteral("Integridade"), 1, 2000, 1, FIntegridade);
    texto += w.ArquivoFormatoXML;
}

// Hands the generator what PrepararParametros loaded together with the issuer's data, and raises
// when something the provider needs is missing. FURI must be set before, because it is copied into
// IdCanc here. What belongs to one operation, such as numbers, dates and notes, is set on the
// generator afterwards.
void TNFSeWebService::PrepararGerador(TNFSeG& gd)
{
    TGeralConfNFSe& g = Geral();
    using P = TnfseProvedor;
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    gd.Provedor = FProvedor;
    gd.VersaoNFSe = FVersaoNFSe;
    gd.Prefixo3 = FPrefixo3;
    gd.Prefixo4 = FPrefixo4;
    gd.NameSpaceDad = FNameSpaceDad;
    gd.VersaoXML = FVersaoXML;
    gd.CodMunicipio = g.CodigoMunicipio();
    gd.Identificador = g.ConfigGeral.Identificador;
    gd.VersaoDados = g.ConfigXML.VersaoDados;
    gd.IdCanc = FURI;
    gd.SetCNPJPrefeitura(g.CNPJPrefeitura);
    const QString falta = QStringLiteral("O provedor ") + g.xProvedor()
                          + QStringLiteral(" necessita que a propriedade: Configuracoes.Geral.Emitente.%1 seja informada.");
    gd.SetCNPJ(g.Emitente.CNPJ);
    // The test is on what the generator kept after SetCNPJ, not on the text in the settings.
    if (gd.CNPJ().isEmpty())
        Falhar(QStringLiteral("O CNPJ não informado em: Configuracoes.Geral.Emitente.CNPJ"));
    gd.IM = g.Emitente.InscMun;
    // Both versions of Betha go on without a municipal registration; for the rest it is required.
    if (gd.IM.isEmpty() && !eh({P::proBetha, P::proBethav2}))
        Falhar(QStringLiteral("A I.M. não informada em: Configuracoes.Geral.Emitente.InscMun"));
    gd.RazaoSocial = g.Emitente.RazSocial;
    if (gd.RazaoSocial.isEmpty())
        Falhar(QStringLiteral("A Razão Social não informada em: Configuracoes.Geral.Emitente.RazSocial"));
    gd.UserWeb = UsuarioWeb();
    if (gd.UserWeb.isEmpty() && eh({P::proCONAM}))
        Falhar(falta.arg(QStringLiteral("WebUser")));
    gd.SenhaWeb = SenhaWeb();
    if (gd.SenhaWeb.isEmpty() && eh({P::proISSDigital, P::proEL, P::proCONAM}))
        Falhar(falta.arg(QStringLiteral("WebSenha")));
    gd.FraseSecreta = g.Emitente.WebFraseSecr.trimmed();
    if (gd.FraseSecreta.isEmpty() && eh({P::proISSDigital}))
        Falhar(falta.arg(QStringLiteral("WebFraseSecr")));
    // For providers outside the list below an empty key passes. The batch may still fill it from
    // the first note.
    gd.ChaveAcessoPrefeitura = g.Emitente.WebChaveAcesso;
    if (gd.ChaveAcessoPrefeitura.isEmpty()
        && eh({P::proAgili, P::proGoverna, P::proAgiliv2, P::proCTA, P::proAsten, P::proGiap, P::proiiBrasilv2, P::proAEG}))
        Falhar(falta.arg(QStringLiteral("WebChaveAcesso")));
    gd.Key = g.Key;
    gd.Auth = g.Auth;
    gd.RequestId = g.RequestId;
    gd.Resposta = g.Resposta;
    AplicarOpcoesGerador(gd.Gerador.Opcoes);
}

// Removes first and then adds, so however often it runs there is at most one declaration of this
// spelling, and it stands at the front.
void TNFSeWebService::AjustarDeclaracaoDados(bool incluir)
{
    FPDadosMsg.remove(kDeclaracao);
    if (incluir)
        FPDadosMsg.prepend(kDeclaracao);
}

// Skips silently when validation is off, when the operation has no schema or when there are no
// data. The schema's name is taken relative to the schema folder of the settings.
void TNFSeWebService::ValidarDados(const QString& schema)
{
    if (!Geral().ConfigSchemas.Validar || schema.isEmpty() || FPDadosMsg.isEmpty())
        return;
    try {
        FNotasFiscais.ValidarLote(FPDadosMsg, FPConfiguracoes->Arquivos().PathSchemas() + schema);
    } catch (const ZADOdUVuDuriduvor& e) {
        // A refusal, or a schema that is not there: logged, and nothing goes.
        bool tratado = false;
        FComponente.FazerLog(QStringLiteral("ERRO: ") + e.message(), tratado);
        // Thrown again without regard to `tratado`, so a log hook that marks the error as handled
        // does not let refused data go out.
        throw;
    }
}

// Turns FPDadosMsg into the body that is sent. IPM leaves at once for its form, and Centi ends
// with a JSON object; the others have the provider's template filled with credentials, namespace,
// header and data. The changes are made on copies of the data and of the template, so FPDadosMsg
// stays as it was signed and as it is saved.
void TNFSeWebService::ComporEnvelopeSoap()
{
    const bool hom = FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    TGeralConfNFSe& g = Geral();
    if (FProvedor == TnfseProvedor::proIPM) {
        ComporFormularioIPM();
        return;
    }
    QString ns = hom ? g.ConfigNameSpace.Homologacao : g.ConfigNameSpace.Producao;
    QString cab = FPCabMsg;
    if (FProvedor == TnfseProvedor::proSafeWeb || FProvedor == TnfseProvedor::proTcheInfov2)
        cab = PreencherModelo(cab, {{QStringLiteral("SenhaMsg"), FDadosSenha, true}}, false);
    // The header's marks are filled here because the pass over the envelope does not look inside
    // the values it inserts; a mark left in the header would go out as written. For the two
    // providers above, the credentials are already in, so marks within them are filled too.
    cab = PreencherModelo(cab,
                          {{QStringLiteral("NameSpace"), ns, false},
                           {QStringLiteral("NameSpaceXML"), FNameSpace, false},
                           {QStringLiteral("VersaoAtrib"), g.ConfigXML.VersaoAtrib, false},
                           {QStringLiteral("VersaoDados"), g.ConfigXML.VersaoDados, false}},
                          false);
    QString dados = FPDadosMsg;
    // Data sent as text inside the envelope are escaped by the template filling, once; Ginfes's cancellation
    // travels escaped once more, as an escaped text of the escaped document.
    bool dadosComoTexto = FDadosStr;
    // With FDadosStr set, the data are escaped here and once more by the filling, twice in all.
    // Without it they are still sent as text, and the filling escapes them once.
    if (FProvedor == TnfseProvedor::proGINFES && FLayout == TLayOutNFSe::LayNfseCancelaNfse && FDadosStr)
        dados = escapar(dados);
    else if (FProvedor == TnfseProvedor::proGINFES && FLayout == TLayOutNFSe::LayNfseCancelaNfse)
        dadosComoTexto = true;
    RemoverNameSpaceAbrasf(dados);
    QString modelo = FDadosEnvelope;
    if (FProvedor == TnfseProvedor::proTinus && g.CodigoMunicipio() == 2607208) {
        // This town's envelope is in the ABRASF namespace; signed data keep the namespace they were signed in.
        const auto abrasf = [](QString& t) {
            // The quotation marks are part of what is replaced, so only a whole attribute value
            // changes and not an address that goes on with a path.
            for (const QString& host : {kTinusProducao, kTinusHomologacao})
                t.replace(QStringLiteral("\"http://") + host + QLatin1Char('"'), QLatin1Char('"') + kAbrasfV2 + QLatin1Char('"'));
        };
        abrasf(modelo);
        abrasf(cab);
        for (const QString& host : {kTinusProducao, kTinusHomologacao})
            if (ns == QStringLiteral("http://") + host)
                ns = kAbrasfV2;
        if (!dadosComoTexto && !temAssinatura(dados) && !dados.trimmed().isEmpty())
            EditarDados(dados, [](TMarcacaoXml& m) { trocarEnderecos(m, enderecoTinusParaAbrasf); });
    }
    // Header and data are markup when they are not sent as text; as text, the filling escapes
    // them, or splits them inside a CDATA section. The namespace and the registration are plain
    // values in any case.
    FPEnvelopeSoap = PreencherModelo(modelo,
                                     {{QStringLiteral("SenhaMsg"), FDadosSenha, true},
                                      {QStringLiteral("NameSpace"), ns, false},
                                      {QStringLiteral("CabMsg"), cab, !FCabecalhoStr},
                                      {QStringLiteral("DadosMsg"), dados, !dadosComoTexto},
                                      {QStringLiteral("inscricaoMunicipal"), g.Emitente.InscMun, false}});
    if (FProvedor == TnfseProvedor::proIssDSF && hom)
        FPEnvelopeSoap.replace(QStringLiteral("dsf:enviar"), QStringLiteral("dsf:testeEnviar"));
    // This object is the whole body for Centi and takes the place of the template filled above.
    if (FProvedor == TnfseProvedor::proCenti) {
        // Written by the JSON writer: the XML goes as it is, each value escaped for JSON.
        FPMimeType = QStringLiteral("application/json");
        QJsonObject o;
        o.insert(QStringLiteral("xml"), FPDadosMsg);
        o.insert(QStringLiteral("usuario"), g.UserWeb);
        o.insert(QStringLiteral("senha"), g.SenhaWeb);
        FPEnvelopeSoap = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
}

// Writes a multipart form with three parts: the user, the password, and the data as a file. Lines
// end in carriage return and line feed, and a blank line parts each part's headers from its
// content, as the format requires. The file is named as in SalvarEnvio.
void TNFSeWebService::ComporFormularioIPM()
{
    const QString usuario = UsuarioWeb();
    QString senha = SenhaWeb();
    if (usuario.isEmpty())
        Falhar(QStringLiteral("O provedor IPM necessita que a propriedade: Configuracoes.Geral.Emitente.WebUser seja informada."));
    if (senha.isEmpty())
        Falhar(QStringLiteral("O provedor IPM necessita que a propriedade: Configuracoes.Geral.Emitente.WebSenha seja informada."));
    const QString arquivo = PrefixoDosArquivos() + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml");
    // A boundary that none of the parts holds, so no value can end a part or start another.
    QString fronteira;
    do {
        // The random number becomes eight upper-case hexadecimal digits: 255 gives 000000FF.
        // toUpper also raises the fixed ending, which is therefore put back in its own spelling.
        fronteira = QStringLiteral("%1_Synapse_boundary")
                        .arg(QRandomGenerator::global()->bounded(2147483647), 8, 16, QLatin1Char('0'))
                        .toUpper()
                        .replace(QStringLiteral("_SYNAPSE_BOUNDARY"), QStringLiteral("_Synapse_boundary"));
    } while (usuario.contains(fronteira) || senha.contains(fronteira) || FPDadosMsg.contains(fronteira));
    const QString crlf = QStringLiteral("\r\n");
    const auto cabecalho = [&](const QString& nome) -> QString {
        return QStringLiteral("--") + fronteira + crlf + QStringLiteral("Content-Disposition: form-data; name=\"") + nome
               + QLatin1Char('"');
    };
    // The form is the whole body: the provider file's envelope text has no place in it.
    QString corpo = cabecalho(QStringLiteral("login")) + crlf + crlf + usuario + crlf;
    corpo += cabecalho(QStringLiteral("senha")) + crlf + crlf + senha + crlf;
    corpo += cabecalho(QStringLiteral("f1")) + QStringLiteral("; filename=\"") + arquivo + QLatin1Char('"') + crlf
             + QStringLiteral("Content-Type: text/xml") + crlf + crlf + FPDadosMsg + crlf;
    // The two dashes behind the boundary mark the end of the form; without them the reader would
    // wait for another part.
    corpo += QStringLiteral("--") + fronteira + QStringLiteral("--") + crlf;
    FPEnvelopeSoap = corpo;
    // The type must name the same boundary that was written into the body, since it is how the
    // receiver finds the parts.
    FPMimeType = QStringLiteral("multipart/form-data; boundary=\"") + fronteira + QLatin1Char('"');
}

// Prepares the copy of a request that SalvarEnvio writes; the request that is sent is not changed.
QString TNFSeWebService::Mascarar(const QString& texto) const
{
    const TGeralConfNFSe& g = Geral();
    QStringList segredos;
    // Blank secrets stay out of the list, because replacing an empty text would put a mask between
    // all the characters.
    for (const QString& s : {g.Emitente.WebSenha.trimmed(), g.SenhaWeb.trimmed(), g.Emitente.WebFraseSecr.trimmed(),
                             g.Emitente.WebChaveAcesso})
        if (!s.isEmpty())
            segredos << s;
    // SMARAPD's password travels as a hash, so the hash of each secret is masked as well. The loop
    // runs over a copy because the list grows inside it.
    if (FProvedor == TnfseProvedor::proSMARAPD)
        for (const QString& s : QStringList(segredos))
            segredos << QString::fromLatin1(QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha1).toBase64());
    if (segredos.isEmpty() || texto.isEmpty())
        return platform::withoutSecrets(texto);
    // The saved copy masks each credential in every form it was written in (as text and escaped), and what any
    // field name holds.
    QString r = texto;
    // Longest first. Where one secret is part of another, masking the shorter one first would
    // break the longer one up and leave its rest readable: with abc and abcdef, abcdef has to go
    // as a whole.
    std::sort(segredos.begin(), segredos.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& s : segredos) {
        // The JSON form of the secret is cut out of a small object with the single key v: mid(6)
        // drops everything up to the quotation mark that opens the value, and chopped(2) drops the
        // closing mark and the brace.
        const QString json = QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("v"), s}}).toJson(QJsonDocument::Compact))
                                 .mid(6)
                                 .chopped(2);
        // The escaped forms go before the plain one. Were the plain text replaced first, a form
        // that contains it would be broken up and no longer found.
        r.replace(json, kMascara);
        r.replace(escapar(escapar(s)), kMascara);
        r.replace(escapar(s), kMascara);
        r.replace(s, kMascara);
    }
    return platform::withoutSecrets(r);
}

// Cleans whatever the service's PrefixoArquivo gives, so requests and answers share one prefix
// that can stand in a file name.
QString TNFSeWebService::PrefixoDosArquivos()
{
    return platform::safeFileName(PrefixoArquivo());
}

// Two settings lead to two copies: the general one keeps the document cut out of the reply, the
// web service's one keeps the whole reply with the ending -soap. An empty name ending saves
// neither.
void TNFSeWebService::SalvarResposta()
{
    if (FPArqResp.isEmpty())
        return;
    const QString prefixo = PrefixoDosArquivos();
    if (FPConfiguracoes->Geral().Salvar)
        FComponente.Gravar(prefixo + QLatin1Char('-') + FPArqResp + QStringLiteral(".xml"), FPRetWS, {}, true);
    if (FPConfiguracoes->WebServices().Salvar)
        // The reply is text already: saved as UTF-8 under a declaration that says so, whatever it declared.
        FComponente.Gravar(prefixo + QLatin1Char('-') + FPArqResp + QStringLiteral("-soap.xml"), FPRetornoWS, {}, false);
}

// Both copies pass through Mascarar on their way to the file. As with the answers, the general
// setting keeps the data and the web service's setting the whole envelope, and an empty name
// ending keeps neither.
void TNFSeWebService::SalvarEnvio()
{
    if (FPArqEnv.isEmpty())
        return;
    const QString prefixo = PrefixoDosArquivos();
    if (FPConfiguracoes->Geral().Salvar)
        FComponente.Gravar(prefixo + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml"), Mascarar(FPDadosMsg));
    if (FPConfiguracoes->WebServices().Salvar)
        FComponente.Gravar(prefixo + QLatin1Char('-') + FPArqEnv + QStringLiteral("-soap.xml"), Mascarar(FPEnvelopeSoap));
}

void TNFSeWebService::FinalizarServico() { FComponente.SetStatus(TStatusZUDaNFSe::stNFSeIdle); }

namespace {

// The charset of the HTTP header goes before the one in the document's own declaration. The result
// is empty when neither names one.
QByteArray codificacaoNomeada(const QByteArray& resposta, const QString& contentType)
{
    static const QRegularExpression charset(QStringLiteral(R"(;\s*charset\s*=\s*"?([^";\s]+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = charset.match(contentType); m.hasMatch())
        return m.captured(1).toLatin1();
    static const QRegularExpression declaracao(QStringLiteral(R"(^\s*<\?xml\s[^>]*?encoding\s*=\s*["']([^"']+)["'])"));
    // The first 200 bytes are enough for a declaration, and it is plain ASCII, so reading them as
    // Latin-1 does no harm. A byte order mark in front keeps the pattern from matching; the caller
    // recognises that mark by itself.
    const QRegularExpressionMatch m = declaracao.match(QString::fromLatin1(resposta.left(200)));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

} // namespace

// Tries the encoding the reply names, then UTF-8, and takes the first that decodes without an
// error; DeCodePage is the last resort. With `codePage` the UTF-8 attempt is left out unless the
// reply itself says UTF-8, by name or by its byte order mark.
QString DecodificarRetornoMunicipal(const QByteArray& resposta, const QString& contentType, bool codePage)
{
    QByteArray nome = codificacaoNomeada(resposta, contentType).toLower();
    // Servers that say Latin-1 write the Windows code page, as browsers take it.
    if (nome == "iso-8859-1" || nome == "iso8859-1" || nome == "latin1" || nome == "us-ascii" || nome == "ascii")
        nome = "windows-1252";
    const bool utf8 = nome == "utf-8" || nome == "utf8" || (nome.isEmpty() && resposta.startsWith("\xEF\xBB\xBF"));
    if (!nome.isEmpty() && !utf8) {
        // A name Qt does not know gives an invalid decoder, and a wrong name shows as an error
        // while decoding. Either way the attempts below follow.
        QStringDecoder nomeado(nome.constData(), QStringConverter::Flag::Stateless);
        if (nomeado.isValid()) {
            const QString texto = nomeado.decode(resposta);
            if (!nomeado.hasError())
                return texto;
        }
    }
    if (utf8 || !codePage) {
        QStringDecoder dec(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString texto = dec.decode(resposta);
        if (!dec.hasError())
            return texto;
    }
    return DeCodePage(resposta);
}

QString TNFSeWebService::DecodificarRetorno(const QByteArray& resposta, const QString& contentType)
{
    // These towns answer in the Windows code page without saying so.
    return DecodificarRetornoMunicipal(resposta, contentType,
                                       FProvedor == TnfseProvedor::proIPM || FProvedor == TnfseProvedor::proNFSeBrasil);
}

// Finds the answer proper inside the reply. It starts at the first element of the SOAP body,
// narrows down to the configured groups, and when what it finds is an element whose text is itself
// a document, parses that and searches again. A reply that is no XML comes back whole.
QString TNFSeWebService::RecortarRetorno(const QString& grupoMsg, const QString& grupo) const
{
    std::shared_ptr<XmlDocument> doc;
    try {
        doc = std::make_shared<XmlDocument>(XmlDocument::parse(FPRetornoWS));
    } catch (const platform::xml::XmlError&) {
        return FPRetornoWS; // the reader names what is wrong with it
    }
    XmlNode no = doc->root();
    // A reply without a SOAP envelope is searched from its root. An envelope whose body is missing
    // or empty leaves a null node, and the loop below is not entered.
    if (no.localName() == QLatin1String("Envelope")) {
        const XmlNode corpo = no.childByLocalName(QStringLiteral("Body"));
        const QList<XmlNode> filhos = corpo.isNull() ? QList<XmlNode>() : corpo.childElements();
        no = filhos.isEmpty() ? XmlNode() : filhos.first();
    }
    const auto procura = [](const XmlNode& de, const QString& nome) {
        std::function<XmlNode(const XmlNode&)> f = [&](const XmlNode& n) -> XmlNode {
            if (n.localName() == nome)
                return n;
            for (const XmlNode& c : n.childElements())
                if (XmlNode a = f(c); !a.isNull())
                    return a;
            return {};
        };
        return de.isNull() ? XmlNode() : f(de);
    };
    // Holds the inner documents until the method ends, because `no` may be a node of any of them
    // and is still read in the last line.
    std::vector<std::shared_ptr<XmlDocument>> internos;
    // Unwraps at most four documents nested as text, so a reply that keeps wrapping itself cannot
    // hold the loop.
    for (int volta = 0; volta < 4 && !no.isNull(); ++volta) {
        // `grupo` is sought first and `grupoMsg` then inside what was found. If one of them is
        // missing, the other alone decides; if both are, `no` stays where it was.
        for (const QString& nome : {grupo, grupoMsg})
            if (!nome.isEmpty())
                if (XmlNode a = procura(no, nome); !a.isNull())
                    no = a;
        // Without a group of its own, the answer is in the first of the usual wrappers that holds a document,
        // wherever it lies beside the call's other fields; a wrapper holding a plain value (a session's hash)
        // leaves the answer whole.
        if (volta == 0 && grupoMsg.isEmpty() && (grupo.isEmpty() || procura(no, grupo).isNull()))
            for (const char* envoltorio : {"return", "outputXML", "RetornoXML"})
                if (XmlNode a = procura(no, QString::fromLatin1(envoltorio));
                    !a.isNull() && (!a.childElements().isEmpty() || a.text().trimmed().startsWith(QLatin1Char('<')))) {
                    no = a;
                    break;
                }
        // A document sent as the text of an element is a document of its own.
        XmlNode folha = no;
        // Follows only children downwards: for an element that holds just one other, the text of
        // the inner one is looked at. As soon as an element has several children it is an answer
        // already, and the unwrapping stops.
        while (!folha.isNull() && folha.childElements().size() == 1)
            folha = folha.childElements().first();
        if (folha.isNull() || !folha.childElements().isEmpty() || !folha.text().trimmed().startsWith(QLatin1Char('<')))
            break;
        // Text that begins like markup but does not parse is left as the content of its element,
        // and the search ends with the node found so far.
        try {
            internos.push_back(std::make_shared<XmlDocument>(XmlDocument::parse(folha.text().trimmed())));
            no = internos.back()->root();
        } catch (const platform::xml::XmlError&) {
            break;
        }
    }
    return DocumentoDoElemento(no);
}

// ---------------------------------------------------------------- NFS-e intake

namespace {

// The first element of that local name, letters in any case, the element itself included.
XmlNode elementoPorNome(const XmlNode& de, const QString& nome)
{
    if (de.isNull())
        return {};
    if (de.localName().compare(nome, Qt::CaseInsensitive) == 0)
        return de;
    for (const XmlNode& f : de.childElements())
        if (XmlNode a = elementoPorNome(f, nome); !a.isNull())
            return a;
    return {};
}

// A blank text and one that is no XML both give null, so the callers treat either as an absent
// document and need no handler of their own.
std::shared_ptr<XmlDocument> documentoOuNada(const QString& xml)
{
    if (xml.trimmed().isEmpty())
        return {};
    try {
        return std::make_shared<XmlDocument>(XmlDocument::parse(xml));
    } catch (const platform::xml::XmlError&) {
        return {};
    }
}

// The town's note as the list reader keeps it: an element or the content of one (several elements).
std::shared_ptr<XmlDocument> fragmentoOuNada(const QString& xml)
{
    return xml.trimmed().isEmpty() ? nullptr : documentoOuNada(QStringLiteral("<f>") + xml + QStringLiteral("</f>"));
}

// A missing element and an empty one give the same empty text, so callers cannot tell them apart
// here.
QString conteudoDe(const XmlNode& de, const QString& nome)
{
    const XmlNode n = elementoPorNome(de, nome);
    return n.isNull() ? QString() : n.text().trimmed();
}

QString elementoDe(const XmlNode& de, const QString& nome)
{
    const XmlNode n = elementoPorNome(de, nome);
    return n.isNull() ? QString() : DocumentoDoElemento(n);
}

// The stored document, made of escaped texts and whole elements the parser wrote, is parsed once more
// so that nothing malformed is ever stored.
QString documentoConferido(const QString& xml)
{
    // The text is returned as the parser writes the root again, not as it was put together.
    const auto d = documentoOuNada(xml);
    if (!d)
        throw EZUDaNFSeException(QStringLiteral("O documento da NFS-e montado a partir do retorno não é um XML válido."));
    return DocumentoDoElemento(d->root());
}

} // namespace

// Builds EL's stored note from two sources: Id, number and RPS number come from the town's note,
// while service, parties and values come from the RPS that was sent. Elements missing in the RPS
// are left out, and values missing in the note leave their element empty. Names are matched in any
// case.
QString TNFSeWebService::MontarNFSeEL(const QString& rps, const QString& nota)
{
    const auto dr = documentoOuNada(rps);
    const auto dn = fragmentoOuNada(nota);
    const XmlNode r = dr ? elementoPorNome(dr->root(), QStringLiteral("Rps")) : XmlNode();
    const XmlNode n = dn ? dn->root() : XmlNode();
    QString x = QStringLiteral("<tcListaNFse xmlns=\"http://www.el.com.br/nfse/xsd/el-nfse.xsd\"><Nfse><Id>")
                + escapar(conteudoDe(n, QStringLiteral("idNota"))) + QStringLiteral("</Id>");
    for (const char* e : {"LocalPrestacao", "IssRetido", "DataEmissao"})
        x += elementoDe(r, QString::fromLatin1(e));
    x += QStringLiteral("<IdentificacaoNfse><Numero>") + escapar(conteudoDe(n, QStringLiteral("numero")))
         + QStringLiteral("</Numero><NumeroRps>") + escapar(conteudoDe(n, QStringLiteral("rpsnumero")))
         + QStringLiteral("</NumeroRps><Serie>NFS-e</Serie>") + elementoDe(r, QStringLiteral("Tipo"))
         + QStringLiteral("</IdentificacaoNfse>");
    for (const char* e : {"DadosPrestador", "DadosTomador", "Servicos", "Valores", "Status"})
        x += elementoDe(r, QString::fromLatin1(e));
    return documentoConferido(x + QStringLiteral("</Nfse></tcListaNFse>"));
}

// Puts the children of the town's note and then those of the sent rps element side by side in one
// nfse element. If either source is missing, its part is simply absent.
QString TNFSeWebService::MontarNFSeEquiplano(const QString& rps, const QString& nota)
{
    const auto dr = documentoOuNada(rps);
    const auto dn = fragmentoOuNada(nota);
    QString x = QStringLiteral("<compNfse xmlns=\"http://www.equiplano.com.br/esnfs\"><nfse>");
    if (dn)
        for (const XmlNode& f : dn->root().childElements())
            x += DocumentoDoElemento(f);
    // The content of the RPS element: its children as the parser wrote them.
    if (const XmlNode r = dr ? elementoPorNome(dr->root(), QStringLiteral("rps")) : XmlNode(); !r.isNull())
        for (const XmlNode& f : r.childElements())
            x += DocumentoDoElemento(f);
    return documentoConferido(x + QStringLiteral("</nfse></compNfse>"));
}

// False also when no list was read since the last Clear, which drops the reader.
bool TNFSeWebService::TrouxeMensagens() const { return FRetornoNFSe && !FRetornoNFSe->ListaNFSe.MsgRetorno.isEmpty(); }

// Takes in an answer that carries notes. It reads FPRetWS, which must already be cut out of the
// reply, merges each note into the loaded one with the same RPS or into a new one, and writes its
// file. FPMsg gets the bare messages and FaMsg the labelled report. The result tells whether the
// town accepted, by a rule that depends on the provider.
bool TNFSeWebService::IncorporarListaNFSe()
{
    using P = TnfseProvedor;
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    TConfiguracoesNFSe& c = FConf;
    TGeralConfNFSe& g = Geral();
    FPMsg.clear();
    FaMsg.clear();

    // One reader of NFS-e lists for every answer that carries notes.
    FRetornoNFSe = std::make_shared<TRetornoNFSe>();
    TRetornoNFSe& ret = *FRetornoNFSe;
    ret.Provedor = FProvedor;
    ret.TabServicosExt = c.Arquivos().TabServicosExt;
    ret.PathIniCidades = g.PathIniCidades;
    ret.Agora = Agora();
    ret.setArquivo(FPRetWS);
    // A failed read is a failed intake; its reason is among the messages.
    const bool lido = ret.LerXml();
    const QList<TLerListaNFSeCollectionItem>& lista = ret.ListaNFSe.CompNFSe;
    const QList<TMsgRetornoNFSeCollectionItem>& mensagens = ret.ListaNFSe.MsgRetorno;
    // The batch's situation where the answer gives it beside its notes ("2": not processed yet).
    if (lista.isEmpty())
        FLoteNaoProc = ret.Situacao == QLatin1String("2");

    const auto limpo = [](const QString& t) { return platform::safeFileName(t); };
    for (int i = 0; i < lista.size(); ++i) {
        const TNFSe& e = lista.at(i).NFSe;
        // These answer for the one note sent: its first note takes what came, and nothing else is read.
        if (eh({P::proEgoverneISS, P::proIPM})) {
            if (FNotasFiscais.Count() == 0)
                FNotasFiscais.Add();
            TNFSe& n = FNotasFiscais.Items(0).NFSe();
            n.Autenticador = e.Autenticador;
            n.Link = e.Link;
            n.Numero = e.Numero;
            if (eh({P::proEgoverneISS}))
                break;
            n.dhRecebimento = e.dhRecebimento;
            n.CodigoVerificacao = e.CodigoVerificacao;
            n.Protocolo = e.Protocolo;
            n.Competencia = e.Competencia;
            n.Cancelada = e.Cancelada;
            n.Status = e.Status;
            n.XML = e.XML;
            break;
        }
        NotaFiscal* nota = nullptr;
        for (int k = 0; k < FNotasFiscais.Count() && !nota; ++k) {
            TNFSe& n = FNotasFiscais.Items(k).NFSe();
            // Outside production the loaded notes of Goiania are given RPS 14 of series UNICA
            // before the comparison, so that they can match an answer that names that RPS.
            if (eh({P::proGoiania}) && c.WebServices().Ambiente != TZUDaTipoAmbiente::taProducao) {
                n.IdentificacaoRps.Numero = QStringLiteral("14");
                n.IdentificacaoRps.Serie = QStringLiteral("UNICA");
            }
            // The numbers are compared as integers, so 0012 and 12 are the same RPS. For the four
            // providers listed the number is enough; for the others the series must agree, and
            // with it either the type or the Id.
            if (platform::longOrZero(n.IdentificacaoRps.Numero) == platform::longOrZero(e.IdentificacaoRps.Numero)
                && (eh({P::proEquiplano, P::proEL, P::proNFSeBrasil, P::proSMARAPD})
                    || (n.IdentificacaoRps.Serie == e.IdentificacaoRps.Serie
                        && (n.IdentificacaoRps.Tipo == e.IdentificacaoRps.Tipo || n.InfID.ID == e.InfID.ID))))
                nota = &FNotasFiscais.Items(k);
        }
        // A note that is not loaded yet is added, which is how a query fills an empty list.
        if (!nota)
            nota = &FNotasFiscais.Add();
        nota->Confirmada = true;
        TNFSe& n = nota->NFSe();
        n.XML = e.XML;
        n.InfID.ID = e.InfID.ID;
        // These two layouts issue notes directly, so the note itself brings protocol and receipt.
        // With several notes, FProtocolo ends up with that of the last one.
        if (FLayout == TLayOutNFSe::LayNfseGerar || FLayout == TLayOutNFSe::LayNfseRecepcaoLoteSincrono) {
            FProtocolo = e.Protocolo;
            if (eh({P::ProTecnos})) {
                // Batch number 0 from ProTecnos leaves the note's batch, receipt time and protocol
                // as they were.
                if (e.NumeroLote != QLatin1String("0")) {
                    n.NumeroLote = e.NumeroLote;
                    n.dhRecebimento = e.dhRecebimento;
                    n.Protocolo = e.Protocolo;
                }
            } else {
                if (!eh({P::proSMARAPD}))
                    n.NumeroLote = e.NumeroLote;
                n.dhRecebimento = e.dhRecebimento;
                n.Protocolo = e.Protocolo;
            }
        }
        if (FLayout == TLayOutNFSe::LayNfseConsultaLote || FLayout == TLayOutNFSe::LayNfseGerar
            || (FLayout == TLayOutNFSe::LayNfseConsultaNfseRps && eh({P::proISSNet}))) {
            n.Situacao = e.Situacao;
            // Follows the note read last. ConsultarLoteAposEnvio goes by this mark when it decides
            // whether to ask again.
            FLoteNaoProc = e.Situacao == QLatin1String("2");
        }
        if (eh({P::proInfiscv11}))
            n.ChaveNFSe = e.ChaveNFSe;
        // From here on the answer decides: these fields are overwritten even when the answer
        // leaves them empty. Fields of the loaded note that are not named in this block keep what
        // they had.
        n.Link = e.Link;
        n.CodigoVerificacao = e.CodigoVerificacao;
        n.Numero = e.Numero;
        n.Competencia = e.Competencia;
        n.NfseSubstituida = e.NfseSubstituida;
        n.OutrasInformacoes = e.OutrasInformacoes;
        n.DataEmissao = e.DataEmissao;
        n.DataEmissaoRps = e.DataEmissaoRps;
        n.ValoresNfse = e.ValoresNfse;
        n.PrestadorServico.RazaoSocial = e.PrestadorServico.RazaoSocial;
        n.PrestadorServico.NomeFantasia = e.PrestadorServico.NomeFantasia;
        n.PrestadorServico.IdentificacaoPrestador.Cnpj = e.PrestadorServico.IdentificacaoPrestador.Cnpj;
        n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = e.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal;
        n.IdentificacaoRps = e.IdentificacaoRps;
        n.PrestadorServico.Endereco = e.PrestadorServico.Endereco;
        n.PrestadorServico.Contato = e.PrestadorServico.Contato;
        n.Tomador.IdentificacaoTomador.CpfCnpj = e.Tomador.IdentificacaoTomador.CpfCnpj;
        n.Tomador.IdentificacaoTomador.InscricaoMunicipal = e.Tomador.IdentificacaoTomador.InscricaoMunicipal;
        n.Tomador.RazaoSocial = e.Tomador.RazaoSocial;
        n.Tomador.Endereco = e.Tomador.Endereco;
        n.Tomador.Contato = e.Tomador.Contato;
        n.Servico.ItemListaServico = e.Servico.ItemListaServico;
        n.Servico.xItemListaServico = e.Servico.xItemListaServico;
        n.Servico.CodigoCnae = e.Servico.CodigoCnae;
        n.Servico.CodigoTributacaoMunicipio = e.Servico.CodigoTributacaoMunicipio;
        n.Servico.Discriminacao = e.Servico.Discriminacao;
        n.Servico.CodigoMunicipio = e.Servico.CodigoMunicipio;
        n.Servico.ExigibilidadeISS = e.Servico.ExigibilidadeISS;
        n.Servico.Valores = e.Servico.Valores;
        n.NfseCancelamento.DataHora = e.NfseCancelamento.DataHora;
        n.NfseCancelamento.Pedido.CodigoCancelamento = e.NfseCancelamento.Pedido.CodigoCancelamento;
        n.Cancelada = e.Cancelada;
        n.Status = e.Status;
        n.NfseSubstituidora = e.NfseSubstituidora;

        const QString xml = QString::fromUtf8(e.XML);
        // What is stored is the note as the town sent it, or that note set into the provider's
        // template where the settings have one. For Equiplano and EL it is put together from the
        // RPS that was sent and the town's note, so XMLAssinado must still hold that RPS.
        QString texto;
        if (eh({P::proSigIss}))
            texto = QString::fromUtf8(n.XML);
        else if (g.ConfigGeral.RetornoNFSe.isEmpty())
            texto = xml;
        else
            texto = PreencherModelo(g.ConfigGeral.RetornoNFSe,
                                    {{QStringLiteral("NomeURL_P"), g.xNomeURL_P(), false},
                                     {QStringLiteral("DadosNFSe"), xml, true}},
                                    false);
        if (eh({P::proEquiplano}))
            texto = MontarNFSeEquiplano(nota->XMLAssinado, xml);
        else if (eh({P::proEL}))
            texto = MontarNFSeEL(nota->XMLAssinado, xml);
        // The folder goes by the issue date of the note or by today's date, as the settings say.
        const QDate data = c.Arquivos().EmissaoPathNFSe ? pnfsNFSeW::DataHoraDe(e.DataEmissao).date() : QDate::currentDate();
        const QString cnpj = platform::digitsOf(e.PrestadorServico.IdentificacaoPrestador.Cnpj);
        // One place and one name for a stored NFS-e on every road: the folder the program keeps them in and the
        // NFS-e number, as printing and cancellation read it (a note without a number keeps its RPS's).
        QString pasta = FComponente.PastaNFSe.isEmpty()
                            ? c.Arquivos().GetPathNFSe(data, cnpj,
                                                       platform::digitsOf(e.PrestadorServico.IdentificacaoPrestador.InscricaoEstadual))
                            : FComponente.PastaNFSe;
        // Either slash closes a folder, so a path that already ends in one gets no second.
        if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
            pasta += QLatin1Char('/');
        // Both texts come from the answer: only what a file name may hold.
        const QString nome = (c.Arquivos().NomeLongoNFSe
                                  ? limpo(pnfsConversao::MontaChaveNFSe(c.WebServices().UFCodigo(), cnpj, 56, e.DataEmissao,
                                                                        platform::longOrZero(e.Numero)))
                              : e.Numero.trimmed().isEmpty() ? limpo(e.IdentificacaoRps.Numero) + limpo(e.IdentificacaoRps.Serie)
                                                             : limpo(e.Numero))
                             + QStringLiteral("-nfse.xml");
        // Name and text are set on the note whether or not the settings save the file.
        nota->NomeArq = pasta + nome;
        nota->XMLNFSe = texto;
        if (c.Arquivos().Salvar)
            FComponente.Gravar(nome, texto, pasta, true);
    }

    if (lista.isEmpty())
        FDataRecebimento = 0;
    else {
        const TNFSe& p = lista.first().NFSe;
        // The receipt time where the answer has one, else the issue date of the first note. Zero
        // means that nothing dated came back, and the general rule at the end of the method then
        // counts the answer as not accepted.
        FDataRecebimento = p.dhRecebimento != 0 ? p.dhRecebimento : p.DataEmissao;
        // The first day of year 1 is a placeholder and not a date here, so it counts as no date at
        // all.
        if (eh({P::ProTecnos}) && FDataRecebimento != 0 && pnfsNFSeW::DataHoraDe(FDataRecebimento).date() == QDate(1, 1, 1))
            FDataRecebimento = 0;
        if (eh({P::proGovDigital, P::proInfisc, P::proNFSeBrasil, P::proVersaTecnologia, P::proInfiscv11})
            || (eh({P::ProTecnos, P::proIPM, P::proTiplanv2}) && FProtocolo.isEmpty()))
            FProtocolo = p.Protocolo;
    }
    const QString legenda = pnfsConversao::LayOutToDescricao(FLayout);
    const auto linha = [](const char* rotulo, const QString& valor) -> QString {
        return QString::fromUtf8(rotulo) + valor + QStringLiteral("\r\n");
    };
    const QString recebimento = FDataRecebimento > 0 ? pnfsNFSeWDataHora(FDataRecebimento) : QString();
    if (mensagens.isEmpty()) {
        if (lista.isEmpty())
            FaMsg = linha("Método........ : ", legenda) + linha("Recebimento... : ", recebimento)
                    + linha("Protocolo..... : ", FProtocolo) + linha("Provedor...... : ", g.xProvedor());
        else if (eh({P::proEgoverneISS}))
            FaMsg = linha("Método........ : ", legenda) + linha("Autenticador.. : ", lista.first().NFSe.Autenticador)
                    + linha("Link.......... : ", lista.first().NFSe.Link) + linha("Numero........ : ", lista.first().NFSe.Numero)
                    + linha("Provedor...... : ", g.xProvedor());
        else if (eh({P::proSigIss}))
            FaMsg = linha("Método........ : ", legenda) + linha("Link.......... : ", lista.first().NFSe.Link)
                    + linha("Numero........ : ", lista.first().NFSe.Numero) + linha("Provedor...... : ", g.xProvedor());
        else
            FaMsg = linha("Método........ : ", legenda) + linha("Situação...... : ", lista.first().NFSe.Situacao)
                    + linha("Recebimento... : ", recebimento) + linha("Protocolo..... : ", FProtocolo)
                    + linha("Provedor...... : ", g.xProvedor());
    }
    bool recusa = false, erro203 = false;
    for (const TMsgRetornoNFSeCollectionItem& m : mensagens) {
        // These two providers give the issued note in the key of a message, so the first loaded
        // note takes number, code and batch from there. It happens before the test on the
        // message's code, because a message skipped there may carry the key as well.
        if (eh({P::proSP, P::proNotaBlu}) && FNotasFiscais.Count() > 0) {
            NotaFiscal& primeira = FNotasFiscais.Items(0);
            primeira.NFSe().Numero = m.ChaveNFeRPS.Numero;
            primeira.NFSe().CodigoVerificacao = m.ChaveNFeRPS.CodigoVerificacao;
            primeira.NFSe().SeriePrestacao = m.ChaveNFeRPS.SerieRPS;
            primeira.NFSe().NumeroLote = m.ChaveNFeRPS.NumeroRPS;
            primeira.Confirmada = true;
            FProtocolo = m.ChaveNFeRPS.CodigoVerificacao;
        }
        // Messages with these two codes are not counted as refusals and leave no text, except for
        // MegaSoft.
        if (!eh({P::proMegaSoft}) && (m.Codigo == QLatin1String("L000") || m.Codigo == QLatin1String("A0000")))
            continue;
        recusa = true;
        erro203 = m.Codigo == QLatin1String("203");
        FPMsg += m.Mensagem + QStringLiteral("\r\n") + m.Correcao + QStringLiteral("\r\n");
        FaMsg += linha("Método..... : ", legenda) + linha("Código Erro : ", m.Codigo) + linha("Mensagem... : ", m.Mensagem)
                 + linha("Correção... : ", m.Correcao) + linha("Provedor... : ", g.xProvedor());
    }
    // Judged after the messages were gathered, so the reason for an unreadable answer is in FPMsg
    // and FaMsg when the call reports failure.
    if (!lido)
        return false;
    if (eh({P::proIssDSF, P::proSiat}))
        return erro203 || FDataRecebimento != 0;
    if (eh({P::proEgoverneISS, P::proSigIss, P::proiiBrasilv2}))
        return mensagens.isEmpty();
    if (eh({P::proSP, P::proNotaBlu, P::proGiap}))
        return ret.ListaNFSe.Sucesso.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 && !recusa;
    // An answer that refuses something never counts as issued.
    return FDataRecebimento != 0 && !recusa;
}

// ---------------------------------------------------------------- query by RPS

namespace {

using EditorDados = std::function<bool(QString&, const std::function<void(TMarcacaoXml&)>&)>;

// What Tinus, DSF of Sao Jose dos Campos and VersaTecnologia (`versa`: for the queries it wants so) want
// otherwise in a query, made on its tags before it is signed, so that the signature holds over what is sent and
// no value is touched. The query's element name when it changed.
std::optional<QString> AjustarConsulta(TnfseProvedor p, int municipio, bool homologacao, bool versa, const QString& raiz,
                                       QString& dados, const EditorDados& editar)
{
    using P = TnfseProvedor;
    const bool tinus = p == P::proTinus;
    // Tinus's request element becomes Arg except in the two municipalities named here.
    const bool arg = tinus && municipio != 2403251 && municipio != 2607208;
    const bool dsfsjc = p == P::proDSFSJC;
    versa = versa && p == P::proVersaTecnologia && homologacao;
    // An empty result tells the caller that the element keeps its name; renomeado then returns the
    // group's name unchanged.
    if (dados.isEmpty() || !(tinus || dsfsjc || versa))
        return std::nullopt;
    editar(dados, [&](TMarcacaoXml& m) {
        if (arg)
            m.Editar([&](TMarcacaoXml& r) { r.Renomear(raiz, QStringLiteral("Arg")); });
        if (tinus && homologacao)
            m.Editar([](TMarcacaoXml& r) {
                trocarEnderecos(r, [](const QString& v) { return trocarHost(v, kTinusProducao, kTinusHomologacao); });
            });
        if (dsfsjc)
            m.Editar([](TMarcacaoXml& r) { trocarEnderecos(r, enderecoAbrasfUmaBarra); });
        if (versa)
            m.Editar([](TMarcacaoXml& r) { trocarEnderecos(r, enderecoVersaHomologacao); });
    });
    return arg ? std::optional<QString>(QStringLiteral("Arg")) : std::nullopt;
}

// Publica reads a batch's protocol after the signature of the situation query: the protocol element, as written,
// moved after the signature. The enveloped signature leaves itself out, so it covers the same content either way;
// a query not signed stays as it is.
QString ProtocoloAposAssinatura(const QString& dados)
{
    try {
        const TMarcacaoXml m(dados);
        const QList<TMarcacaoXml::Elemento>& el = m.Elementos();
        int protocolo = -1, assinatura = -1;
        for (int i = 0; i < el.size(); ++i) {
            // Only direct children of the root count, the root having index 0. Of these the first
            // Protocolo and the last Signature are taken.
            if (el[i].pai != 0)
                continue;
            if (protocolo < 0 && el[i].localName() == QLatin1String("Protocolo"))
                protocolo = i;
            else if (el[i].localName() == QLatin1String("Signature"))
                assinatura = i;
        }
        // Nothing to move when either is missing or the protocol already follows the signature.
        if (protocolo < 0 || assinatura < 0 || el[protocolo].inicio > el[assinatura].inicio)
            return dados;
        const auto fim = [](const TMarcacaoXml::Elemento& e) { return e.vazio || e.fimFecho < 0 ? e.fim : e.fimFecho; };
        const qsizetype de = el[protocolo].inicio, ate = fim(el[protocolo]);
        QString t = dados;
        // Inserted before the old one is removed: the place of insertion lies behind the protocol,
        // so `de` and `ate` still point at it.
        t.insert(fim(el[assinatura]), dados.mid(de, ate - de));
        t.remove(de, ate - de);
        return t;
    } catch (const EZUDaException&) {
        return dados;
    }
}

// SigIss's provider group: its ccm, its CNPJ (the issuer's where the note gives none) and the password, which comes
// from the protected settings, never from the document.
void DadosPrestadorSigIss(TGerador& w, const TNFSe& n, const QString& cnpjEmitente, const QString& senha)
{
    using T = TZUDaTipoCampo;
    w.wGrupo(QStringLiteral("DadosPrestador"));
    // A ccm of zero means the note has none, and the field is left out.
    if (n.Prestador.Usuario != 0)
        w.wCampo(T::tcStr, QStringLiteral("#01"), QStringLiteral("ccm"), 1, 15, 0, QString::number(n.Prestador.Usuario));
    w.wCampo(T::tcStr, QStringLiteral("#02"), QStringLiteral("cnpj"), 11, 14, 1,
             platform::digitsOf(n.Prestador.Cnpj.isEmpty() ? cnpjEmitente : n.Prestador.Cnpj));
    w.wCampo(T::tcStr, QStringLiteral("#03"), QStringLiteral("senha"), 1, 10, 1, senha);
    w.wGrupo(QStringLiteral("/DadosPrestador"));
}

// The group element's name with its prefix, another name put in its place.
QString renomeado(const QString& tagGrupo, const std::optional<QString>& novo)
{
    // With tc:ConsultarNfseRpsEnvio and Arg this gives tc:Arg. Without a colon indexOf returns -1,
    // left(0) is empty, and the new name stands alone.
    return novo ? tagGrupo.left(tagGrupo.indexOf(QLatin1Char(':')) + 1) + *novo : tagGrupo;
}

} // namespace

QString TNFSeConsultarNFSeRPS::PrefixoArquivo()
{
    // Number and series run together without a separator: 12 and A name the files 12A.
    return platform::safeFileName(QString(NumeroRps + Serie));
}

// Builds the query for the NFS-e of one RPS. What a provider wants changed is done before the
// signature, since a later change would break it, and the declaration comes last. Providers whose
// query speaks of loaded notes are refused at once when the list is empty, because Items(0) is
// read further down.
void TNFSeConsultarNFSeRPS::DefinirDadosMsg()
{
    using P = TnfseProvedor;
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    TGeralConfNFSe& g = Geral();
    const TParamEnvelope& e = g.ConfigEnvelope.ConsNFSeRps;
    if (FNotasFiscais.Count() == 0
        && eh({P::proIssDSF, P::proGoverna, P::proSiat, P::proSigIss, P::proGiap, P::proCTA}))
        Falhar(QStringLiteral("ERRO: Nenhum RPS carregado ao componente"));
    const QString notas = NotasDaConsulta();
    IniciarDados(e, g.ConfigSchemas.ServicoConRps);
    FTagGrupo = Prefixado(FTagGrupo);
    MontarTagsGrupo();
    TNFSeG gd;
    PrepararGerador(gd);
    gd.NumeroRps = NumeroRps;
    gd.SerieRps = Serie;
    gd.TipoRps = Tipo;
    gd.CodMunicipioTOM = CodMunicipioTOM;
    if (eh({P::proIssDSF, P::proCTA, P::proSiat})) {
        gd.NumeroLote = NumeroLote;
        gd.Transacao = FNotasFiscais.Transacao;
    }
    gd.Notas = notas;
    if (eh({P::proGoverna})) {
        // The access key is the settings' (set by the generator's preparation): the note never holds it.
        gd.CodVerificacaoRPS = FNotasFiscais.Items(0).NFSe().CodigoVerificacao;
    } else if (eh({P::proGiap})) {
        gd.CodVerificacaoRPS = FNotasFiscais.Items(0).NFSe().CodigoVerificacao;
    }
    QString pedido = gd.Gera_DadosMsgConsNFSeRPS();
    // Added before the group's tags go around the request, so the value covers the generated
    // content alone.
    if (eh({P::proiiBrasilv2}) && !pedido.isEmpty())
        AnexarIntegridade(pedido);
    FPDadosMsg = pedido.isEmpty() ? QString() : FTagI + pedido + FTagF;
    // NFSeBrasil takes the bare number as its data, not an XML request, and so replaces what was
    // built above.
    if (eh({P::proNFSeBrasil}))
        FPDadosMsg = NumeroRps;
    const EditorDados editar = [this](QString& d, const std::function<void(TMarcacaoXml&)>& f) { return EditarDados(d, f); };
    // The signer looks the element up by name, so a group that has been renamed to Arg must be
    // named so here too. AjustarConsulta changes FPDadosMsg on the way.
    const QString documento = renomeado(
        FTagGrupo, AjustarConsulta(FProvedor, g.CodigoMunicipio(),
                                   FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao, false,
                                   QStringLiteral("ConsultarNfseRpsEnvio"), FPDadosMsg, editar));
    if (g.ConfigAssinar.ConsNFSeRps)
        AssinarDados(QStringLiteral("Consultar NFSe por RPS"), documento, FInfElemento, ReferenciaAssinatura());
    ConcluirDados(e);
    // Adm's data serve as the envelope's template, so the finished message is the data themselves.
    if (eh({P::proAdm}))
        FDadosEnvelope = FPDadosMsg;
    // IPM is sent as a form and needs no envelope text, so an empty one does not mean that the
    // operation is missing there. Empty data do, for IPM as well.
    if (FPDadosMsg.isEmpty() || (FDadosEnvelope.isEmpty() && !eh({P::proIPM})))
        RecusarFuncionalidade(QStringLiteral("Consultar NFSe por RPS"));
}

// The notes asked for, as DSF, CTA and Siat list them (by NFS-e number once the town issued one, else by
// RPS) and SigIss asks for its first note.
QString TNFSeConsultarNFSeRPS::NotasDaConsulta()
{
    using P = TnfseProvedor;
    using T = TZUDaTipoCampo;
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    // For other providers, or with nothing loaded, the query goes without a list of notes.
    if (!eh({P::proIssDSF, P::proCTA, P::proSiat, P::proSigIss}) || FNotasFiscais.Count() == 0)
        return {};
    TGeralConfNFSe& g = Geral();
    TGerador w;
    AplicarOpcoesGerador(w.Opcoes);
    const auto atributo = [](const QString& v) { return v.toHtmlEscaped(); };
    if (eh({P::proSigIss})) {
        const TNFSe& n = FNotasFiscais.Items(0).NFSe();
        w.Prefixo = FPrefixo4;
        w.wGrupo(QStringLiteral("ConsultarNotaPrestador"));
        DadosPrestadorSigIss(w, n, g.Emitente.CNPJ, SenhaWeb());
        w.wCampo(T::tcStr, QString(), QStringLiteral("nota"), 1, 10, 1, platform::digitsOf(n.Numero));
        w.wGrupo(QStringLiteral("/ConsultarNotaPrestador"));
        return w.ArquivoFormatoXML;
    }
    // The first note decides for the whole list whether it is asked for by NFS-e number or by RPS.
    // Notes that lack the number in question are passed over.
    if (!FNotasFiscais.Items(0).NFSe().Numero.isEmpty()) {
        w.wGrupo(QStringLiteral("NotaConsulta"));
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            const TNFSe& n = FNotasFiscais.Items(i).NFSe();
            if (n.Numero.isEmpty())
                continue;
            // The attribute is written as part of the group's name, so its value is escaped here;
            // the closing tag is named without it.
            w.wGrupo(QStringLiteral("Nota Id=\"nota:") + atributo(n.Numero) + QLatin1Char('"'));
            w.wCampo(T::tcStr, QString(), QStringLiteral("InscricaoMunicipalPrestador"), 1, 11, 1, g.Emitente.InscMun);
            w.wCampo(T::tcStr, QStringLiteral("#1"), QStringLiteral("NumeroNota"), 1, 12, 1, platform::digitsOf(n.Numero));
            w.wCampo(T::tcStr, QString(), QStringLiteral("CodigoVerificacao"), 1, 255, 1, n.CodigoVerificacao);
            w.wGrupo(QStringLiteral("/Nota"));
        }
        w.wGrupo(QStringLiteral("/NotaConsulta"));
    } else {
        w.wGrupo(QStringLiteral("RPSConsulta"));
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            const TNFSe& n = FNotasFiscais.Items(i).NFSe();
            if (n.IdentificacaoRps.Numero.isEmpty())
                continue;
            QString serie = n.IdentificacaoRps.Serie;
            // CTA and Siat get 99 for an RPS without a series; for DSF the series stays empty.
            if (serie.isEmpty() && eh({P::proCTA, P::proSiat}))
                serie = QStringLiteral("99");
            w.wGrupo(QStringLiteral("RPS Id=\"rps:") + atributo(n.IdentificacaoRps.Numero) + QLatin1Char('"'));
            w.wCampo(T::tcStr, QString(), QStringLiteral("InscricaoMunicipalPrestador"), 1, 11, 1, n.Prestador.InscricaoMunicipal);
            w.wCampo(T::tcStr, QStringLiteral("#1"), QStringLiteral("NumeroRPS"), 1, 12, 1, platform::digitsOf(n.IdentificacaoRps.Numero));
            w.wCampo(T::tcStr, QString(), QStringLiteral("SeriePrestacao"), 1, 2, 1, serie);
            w.wGrupo(QStringLiteral("/RPS"));
        }
        w.wGrupo(QStringLiteral("/RPSConsulta"));
    }
    return w.ArquivoFormatoXML;
}

bool TNFSeConsultarNFSeRPS::TratarResposta()
{
    FPRetWS = RecortarRetorno(Geral().ConfigGrupoMsgRet.GrupoMsg, Geral().ConfigGrupoMsgRet.ConsNFSeRps);
    return IncorporarListaNFSe();
}

// ---------------------------------------------------------------- substitution

void TNFSeSubstituirNFSe::DefinirDadosMsg()
{
    using P = TnfseProvedor;
    // Builds the cancellation order for the old note, signs it, and only then sets it together
    // with the new RPS into the substitution request, which may be signed once more. FPDadosMsg is
    // therefore filled twice: first with the order alone and then with the whole request.
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    TGeralConfNFSe& g = Geral();
    const TParamEnvelope& e = g.ConfigEnvelope.Substituir;
    const TParamEnvelope& c = g.ConfigEnvelope.Cancelar;
    // The order inside is a cancellation's: its elements are the cancellation's.
    IniciarDados(e, g.ConfigSchemas.ServicoSubstituir);
    FTagElemento = c.TagElemento;
    FDocElemento = c.DocElemento;
    FInfElemento = c.InfElemento;
    const QString id = g.ConfigGeral.Identificador;
    // The Id of the inner element is sub followed by the number, so note 123 gives sub123;
    // ProTecnos takes the bare number. Where the settings name no identifier attribute, none is
    // written.
    const QString atributo = id.isEmpty() ? QString()
                                          : QLatin1Char(' ') + id + QStringLiteral("=\"")
                                                + escapar(eh({P::ProTecnos}) ? NumeroNFSe : QStringLiteral("sub") + NumeroNFSe)
                                                + QLatin1Char('"');
    // VersaTecnologia's test service: the request is written in its test schema's namespace from the start, so the
    // order is signed in the namespace it is sent in.
    const bool versa = eh({P::proVersaTecnologia}) && FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    if (versa && !FNameSpaceDad.trimmed().isEmpty()) {
        // The namespaces are a run of attributes, which the editor cannot read alone, so they are
        // put on a dummy element. Its opening takes two characters and its end two more: mid(2)
        // with the length less 4 gives back just the attributes.
        QString dad = QStringLiteral("<a") + FNameSpaceDad + QStringLiteral("/>");
        EditarDados(dad, [](TMarcacaoXml& m) { trocarEnderecos(m, enderecoVersaHomologacao); });
        FNameSpaceDad = dad.mid(2, dad.size() - 4);
    }
    FTagGrupo = Prefixado(FTagGrupo);
    FDocElemento = Prefixado(FDocElemento);
    // Collects the new RPS in FvNotas, from the signed text where the settings sign RPS and from
    // the original one where they do not.
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        NotaFiscal& nota = FNotasFiscais.Items(i);
        if (g.ConfigAssinar.RPS || g.ConfigAssinar.SubstituirRps)
            AnexarRpsAssinado(nota.XMLAssinado);
        else
            AnexarRpsOriginal(nota.XMLOriginal);
    }
    const QString cnpj = platform::digitsOf(g.Emitente.CNPJ);
    // Chooses the identifier of the order. It has to be set before PrepararGerador, which copies
    // it into IdCanc. Equiplano and Publica get none, and FURI stays empty as PrepararParametros
    // left it.
    if (eh({P::proISSNet, P::proISSIntel}))
        FURIRef = QStringLiteral("http://www.w3.org/TR/2000/REC-xhtml1-20000126/");
    else if (eh({P::proEquiplano, P::proPublica})) {
    } else if (eh({P::proDigifred}))
        FURI = QStringLiteral("CANC") + NumeroNFSe;
    else if (eh({P::proSaatri}))
        FURI = QStringLiteral("Cancelamento_") + cnpj;
    else if (eh({P::ProTecnos}))
        FURI = NumeroNFSe;
    else
        FURI = QStringLiteral("Canc_") + NumeroNFSe;
    MontarTagsGrupo();
    if (eh({P::proIssDSF, P::proSiat}))
        Falhar(QStringLiteral("A substituição pelo provedor %1 ainda não é feita por este programa.").arg(g.xProvedor()));
    TNFSeG gd;
    PrepararGerador(gd);
    gd.NumeroNFSe = NumeroNFSe;
    gd.CodigoCanc = CodigoCancelamento;
    gd.MotivoCanc = MotivoCancelamento;
    gd.NumeroRps = NumeroRps;
    gd.QtdeNotas = FNotasFiscais.Count();
    gd.Notas = FvNotas;
    gd.NumeroLote = FNotasFiscais.NumeroLote;
    gd.Transacao = FNotasFiscais.Transacao;
    const QString pedido = gd.Gera_DadosMsgSubstituirNFSe();
    // The order is signed inside the namespace it is sent in: what is signed is what the town receives.
    if (pedido.isEmpty())
        FPDadosMsg.clear();
    else if (eh({P::proSystemPro}))
        FPDadosMsg = FTagI + pedido + FTagF;
    else
        FPDadosMsg = QStringLiteral("<kiv-sub") + FNameSpaceDad + QLatin1Char('>') + pedido + QStringLiteral("</kiv-sub>");
    FIDLote = gd.IdLote();
    // IdentificarPedido may write an Id into FPDadosMsg. As an argument it is evaluated before the
    // call begins, so AssinarDados already signs the data with that Id.
    if (g.ConfigAssinar.Cancelar && !FPDadosMsg.isEmpty())
        AssinarDados(QStringLiteral("Cancelar"), FDocElemento, FInfElemento, IdentificarPedido());
    // The cancellation order is the request's first Pedido element, taken as an element.
    QString pedidoAssinado;
    // The temporary kiv-sub element that declared the namespaces for signing drops away here,
    // because only the Pedido element is taken over.
    if (!FPDadosMsg.isEmpty()) {
        try {
            const XmlDocument d = XmlDocument::parse(FPDadosMsg);
            std::function<XmlNode(const XmlNode&)> procura = [&](const XmlNode& n) -> XmlNode {
                if (n.localName().compare(QLatin1String("Pedido"), Qt::CaseInsensitive) == 0)
                    return n;
                for (const XmlNode& f : n.childElements())
                    if (XmlNode a = procura(f); !a.isNull())
                        return a;
                return {};
            };
            pedidoAssinado = DocumentoDoElemento(procura(d.root()));
        } catch (const platform::xml::XmlError& ex) {
            Falhar(QStringLiteral("Pedido de cancelamento inválido: ") + ex.message());
        }
    }
    // Opened by hand because the inner SubstituicaoNfse needs its Id. In the general case of
    // MontarTagsGrupo, FTagF closes both elements.
    const QString abre = QLatin1Char('<') + FPrefixo3 + QStringLiteral("SubstituirNfseEnvio")
                         + (eh({P::proDSFv2}) ? QString() : FNameSpaceDad) + QLatin1Char('>');
    if (pedidoAssinado.isEmpty())
        FPDadosMsg.clear();
    else
        FPDadosMsg = abre + QLatin1Char('<') + FPrefixo3 + QStringLiteral("SubstituicaoNfse") + atributo + QLatin1Char('>')
                     + pedidoAssinado + FvNotas + FTagF;
    // The RPS's own declarations of the production address, where no signature covers them.
    if (versa && !FPDadosMsg.isEmpty())
        EditarDados(FPDadosMsg, [](TMarcacaoXml& m) { m.Editar([](TMarcacaoXml& r) { trocarEnderecos(r, enderecoVersaHomologacao); }); });
    // WebISSv2 and DeISS get the outer signature whatever the settings say. The order's own
    // signature lies inside it, so the order must be complete by now.
    if (eh({P::proWebISSv2, P::proDeISS}) || g.ConfigAssinar.Substituir)
        AssinarDados(QStringLiteral("SubstituirNfseEnvio"), QStringLiteral("SubstituirNfseEnvio"),
                     QStringLiteral("SubstituicaoNfse"), ReferenciaAssinatura());
    // Checked after both signatures, so the schema is applied to the document that is sent.
    ValidarDados(g.ConfigSchemas.ServicoSubstituir);
    ConcluirDados(e);
    if (FPDadosMsg.isEmpty() || FDadosEnvelope.isEmpty())
        RecusarFuncionalidade(QStringLiteral("Substituir NFSe"));
}

QString TNFSeSubstituirNFSe::IdentificarPedido()
{
    // The order travels inside the substitution: a signature over the whole order document would there name the
    // whole substitution. Its element is given an Id when it has none, and the signature names it.
    const TGeralConfNFSe& g = Geral();
    // The name without its prefix; an empty one means that the settings name no element for the
    // cancellation.
    const QString local = FInfElemento.mid(FInfElemento.indexOf(QLatin1Char(':')) + 1);
    int alvo = -1;
    try {
        const TMarcacaoXml m(FPDadosMsg);
        const QList<TMarcacaoXml::Elemento>& el = m.Elementos();
        int pedido = -1;
        for (int i = 0; i < el.size() && alvo < 0; ++i) {
            // With a configured name the target is the first element that has it; without one it
            // is the first child of Pedido. The walk stops as soon as the target is found.
            if (pedido < 0 && el[i].localName().compare(QLatin1String("Pedido"), Qt::CaseInsensitive) == 0)
                pedido = i;
            else if (local.isEmpty() ? pedido >= 0 && el[i].pai == pedido : el[i].localName() == local)
                alvo = i;
        }
        // No element to name, so the signature uses the attribute from the settings.
        if (alvo < 0)
            return ReferenciaAssinatura();
        // An Id already present is used under the spelling it has, and the order is not changed.
        for (const char* a : {"Id", "id", "ID"})
            if (!el[alvo].valor(QString::fromLatin1(a)).value_or(QString()).isEmpty())
                return QString::fromLatin1(a);
    } catch (const EZUDaException&) {
        return ReferenciaAssinatura();
    }
    const QString atributo = g.ConfigGeral.Identificador.isEmpty() ? QStringLiteral("Id") : g.ConfigGeral.Identificador;
    const QString valor = FURI.isEmpty() ? QStringLiteral("Canc_") + NumeroNFSe : FURI;
    // The element is found by counting, which relies on Atribuir asking about the elements in the
    // order of Elementos.
    EditarDados(FPDadosMsg, [&](TMarcacaoXml& m) {
        int i = 0;
        m.Atribuir([&](const TMarcacaoXml::Elemento&) { return i++ == alvo; }, atributo, valor);
    });
    return atributo;
}

bool TNFSeSubstituirNFSe::TratarResposta()
{
    FPRetWS = RecortarRetorno(Geral().ConfigGrupoMsgRet.GrupoMsg, Geral().ConfigGrupoMsgRet.Substituir);
    return IncorporarListaNFSe();
}

// ---------------------------------------------------------------- sessions and the NFS-e address

void TNFSeSessao::Clear()
{
    // The hash is a result when a session is opened and an input when it is closed. Emptying it in
    // closing mode would lose the session that is to be closed.
    TNFSeWebService::Clear();
    if (FModo == Modo::Abrir)
        HashIdent.clear();
}

void TNFSeSessao::DefinirDadosMsg()
{
    // One method for both directions: `abrir` chooses the settings, the generator call and the
    // name used in messages. The hash goes to the generator only when closing.
    TGeralConfNFSe& g = Geral();
    const bool abrir = FModo == Modo::Abrir;
    const TParamEnvelope& e = abrir ? g.ConfigEnvelope.AbrirSessao : g.ConfigEnvelope.FecharSessao;
    IniciarDados(e, abrir ? g.ConfigSchemas.ServicoAbrirSessao : g.ConfigSchemas.ServicoFecharSessao);
    FTagGrupo = Prefixado(FTagGrupo);
    MontarTagsGrupo();
    TNFSeG gd;
    PrepararGerador(gd);
    if (!abrir)
        gd.HashIdent = HashIdent;
    FPDadosMsg = FTagI + (abrir ? gd.Gera_DadosMsgAbrirSessao() : gd.Gera_DadosMsgFecharSessao()) + FTagF;
    const QString operacao = abrir ? QStringLiteral("Abrir Sessão") : QStringLiteral("Fechar Sessão");
    if (abrir ? g.ConfigAssinar.AbrirSessao : g.ConfigAssinar.FecharSessao)
        AssinarDados(operacao, FTagGrupo, {}, {});
    ConcluirDados(e);
    if (FPDadosMsg.isEmpty() || FDadosEnvelope.isEmpty())
        RecusarFuncionalidade(operacao);
}

bool TNFSeSessao::TratarResposta()
{
    const TConfigGrupoMsgRet& gr = Geral().ConfigGrupoMsgRet;
    FPMsg.clear();
    FaMsg.clear();
    // Closing counts as done whatever the town answers: the answer is cut out so that it can be
    // saved, but its content is not read.
    if (FModo == Modo::Fechar) {
        FPRetWS = RecortarRetorno(gr.GrupoMsg, gr.FecharSessao);
        return true;
    }
    FPRetWS = RecortarRetorno(gr.GrupoMsg, gr.AbrirSessao);
    TretAbrirSessao r;
    r.Provedor = FProvedor;
    r.setArquivo(FPRetWS);
    r.LerXml();
    HashIdent = r.InfAbrirSessao.HashIdent;
    const QString legenda = pnfsConversao::LayOutToDescricao(TLayOutNFSe::LayNfseAbrirSessao);
    for (const TMsgRetornoEnvCollectionItem& m : r.InfAbrirSessao.MsgRetorno) {
        FPMsg += m.Mensagem + QStringLiteral("\r\n") + m.Correcao + QStringLiteral("\r\n");
        FaMsg += QStringLiteral("Método..... : ") + legenda + QStringLiteral("\r\nCódigo Erro : ") + m.Codigo
                 + QStringLiteral("\r\nMensagem... : ") + m.Mensagem + QStringLiteral("\r\nCorreção... : ") + m.Correcao
                 + QStringLiteral("\r\nProvedor... : ") + Geral().xProvedor() + QStringLiteral("\r\n");
    }
    // Each message adds at least its line breaks to FPMsg, so a single message makes the opening
    // fail, even one without text.
    return FPMsg.isEmpty();
}

void TNFSeConsultarURL::Clear()
{
    TNFSeWebService::Clear();
    FURLNFSe.clear();
}

QString TNFSeConsultarURL::PrefixoArquivo()
{
    // The provider's CNPJ, an underscore and the note's number, so queries for different notes do
    // not share a file.
    return platform::safeFileName(QString(CNPJPrestador + QLatin1Char('_') + NumeroNFSe));
}

void TNFSeConsultarURL::DefinirDadosMsg()
{
    TGeralConfNFSe& g = Geral();
    const TParamEnvelope& e = g.ConfigEnvelope.ConsURL;
    IniciarDados(e, g.ConfigSchemas.ServicoConURL);
    FTagGrupo = Prefixado(FTagGrupo);
    FDocElemento = Prefixado(FDocElemento);
    MontarTagsGrupo();
    TNFSeG gd;
    PrepararGerador(gd);
    gd.CodigoTribMun = CodigoTribMun;
    gd.NumeroNFSe = NumeroNFSe;
    gd.NumeroLote = NumeroLote;
    const QString pedido = gd.Gera_DadosMsgConsURLNFSe();
    FPDadosMsg = pedido.isEmpty() ? QString() : FTagI + pedido + FTagF;
    if (g.ConfigAssinar.ConsURL)
        AssinarDados(QStringLiteral("Consultar URL"), FTagGrupo, FInfElemento, ReferenciaAssinatura());
    ConcluirDados(e);
    if (FPDadosMsg.isEmpty() || FDadosEnvelope.isEmpty())
        RecusarFuncionalidade(QStringLiteral("Consultar URL"));
}

bool TNFSeConsultarURL::TratarResposta()
{
    FPMsg.clear();
    FaMsg.clear();
    FPRetWS = RecortarRetorno(Geral().ConfigGrupoMsgRet.GrupoMsg, Geral().ConfigGrupoMsgRet.ConsSit);
    TretURL r;
    r.Provedor = FProvedor;
    r.setArquivo(FPRetWS);
    r.LerXml();
    FURLNFSe = r.InfURL.URL;
    // An answer without an address is a failure, and FPMsg is then empty: the caller learns of it
    // from the result alone.
    return !FURLNFSe.isEmpty();
}

// ---------------------------------------------------------------- batch situation

void TNFSeConsultarSituacaoLoteRPS::Clear()
{
    TNFSeWebService::Clear();
    FSituacao.clear();
}

void TNFSeConsultarSituacaoLoteRPS::DefinirDadosMsg()
{
    TGeralConfNFSe& g = Geral();
    const TParamEnvelope& e = g.ConfigEnvelope.ConsSit;
    IniciarDados(e, g.ConfigSchemas.ServicoConSit);
    FDocElemento = Prefixado(FDocElemento);
    FTagGrupo = Prefixado(FTagGrupo);
    MontarTagsGrupo();
    TNFSeG gd;
    PrepararGerador(gd);
    gd.Protocolo = ProtocoloLote;
    gd.NumeroLote = NumeroLote;
    const QString pedido = gd.Gera_DadosMsgConsSitLote();
    FPDadosMsg = pedido.isEmpty() ? QString() : FTagI + pedido + FTagF;
    const EditorDados editar = [this](QString& d, const std::function<void(TMarcacaoXml&)>& f) { return EditarDados(d, f); };
    const QString documento = renomeado(
        FTagGrupo, AjustarConsulta(FProvedor, g.CodigoMunicipio(),
                                   FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao, false,
                                   QStringLiteral("ConsultarSituacaoLoteRpsEnvio"), FPDadosMsg, editar));
    // For a query this prepares the signature's Id alone; path and namespace stay empty.
    PrepararAssinaturaLote(documento);
    if (g.ConfigAssinar.ConsSit)
        AssinarDados(QStringLiteral("Consultar Situação do Lote"), documento, FInfElemento, ReferenciaAssinatura(),
                     FxSignatureNode, FxDSIGNSLote, FxIdSignature);
    // After the signature, because the protocol can be moved behind it only once it is there.
    if (FProvedor == TnfseProvedor::proPublica && !FPDadosMsg.isEmpty())
        FPDadosMsg = ProtocoloAposAssinatura(FPDadosMsg);
    ConcluirDados(e);
    if (FPDadosMsg.isEmpty() || FDadosEnvelope.isEmpty())
        RecusarFuncionalidade(QStringLiteral("Consultar Situação do Lote"));
}

bool TNFSeConsultarSituacaoLoteRPS::TratarResposta()
{
    // The result means that the batch must be asked for again, not that the query went well;
    // Executar below loops on it. The reader is kept in FRetSitLote because Executar builds the
    // messages from it after the last round.
    FPMsg.clear();
    FaMsg.clear();
    FPRetWS = RecortarRetorno(Geral().ConfigGrupoMsgRet.GrupoMsg, Geral().ConfigGrupoMsgRet.ConsSit);
    FRetSitLote = std::make_unique<TretSitLote>();
    FRetSitLote->Provedor = FProvedor;
    FRetSitLote->setArquivo(FPRetWS);
    FRetSitLote->LerXml();
    FSituacao = FRetSitLote->InfSit.Situacao;
    // Still to be asked again: a batch the town has not received yet ("1") or not processed yet ("2"); Equiplano
    // and EL say both with "1".
    const bool espera = FProvedor == TnfseProvedor::proEquiplano || FProvedor == TnfseProvedor::proEL;
    return espera ? FSituacao == QLatin1String("1") : FSituacao == QLatin1String("1") || FSituacao == QLatin1String("2");
}

bool TNFSeConsultarSituacaoLoteRPS::Executar()
{
    // Asks for the batch's situation until it is settled or the attempts run out. It waits
    // AguardarConsultaRet before the first query and the configured interval, though at least a
    // second, before each later one. With 3 attempts there are up to 4 queries. The messages are
    // built once, from the last answer, and the result is true when none of them is left in FPMsg.
    TWebServicesConf& ws = FPConfiguracoes->WebServices();
    FComponente.SetStatus(TStatusZUDaNFSe::stNFSeConsultaSituacao);
    // Its destructor sets the status back to idle, so this also happens when a query throws.
    struct Ocioso {
        TZUDaNFSe& c;
        ~Ocioso() { c.SetStatus(TStatusZUDaNFSe::stNFSeIdle); }
    } ocioso{FComponente};
    if (ws.AguardarConsultaRet > 0)
        FComponente.Aguardar(std::chrono::milliseconds(ws.AguardarConsultaRet));
    bool aguardando = TNFSeWebService::Executar();
    for (int tentativas = 0; aguardando && tentativas < ws.Tentativas(); ++tentativas) {
        FComponente.Aguardar(std::chrono::milliseconds(std::max(1000u, ws.IntervaloTentativas())));
        aguardando = TNFSeWebService::Executar();
    }
    // The messages of the last answer.
    FPMsg.clear();
    FaMsg.clear();
    const QString legenda = pnfsConversao::LayOutToDescricao(TLayOutNFSe::LayNfseConsultaSitLoteRps);
    // An empty record stands in when no answer was read, so the lines below need no null test.
    // Binding the temporary to the reference keeps it alive to the end of the method.
    const TInfSit& inf = FRetSitLote ? FRetSitLote->InfSit : TInfSit();
    if (inf.MsgRetorno.isEmpty()) {
        for (int i = 0; i < FNotasFiscais.Count(); ++i)
            FNotasFiscais.Items(i).NFSe().Situacao = FSituacao;
        // Equiplano and EL number their situations their own way.
        static const char* const kLegendas[] = {"Lote não Recebido.", "Lote não Processado.", "Lote Processado com Erro.",
                                                 "Lote Processado com Sucesso."};
        static const char* const kEquiplano[] = {"Aguardando processamento", "Não Processado, lote com erro",
                                                  "Lote Processado com sucesso", "Lote Processado com avisos"};
        static const char* const kEL[] = {"Aguardando processamento", "Não Processado, lote com erro",
                                           "Lote Processado com avisos", "Lote Processado com sucesso"};
        const char* const* legendas = FProvedor == TnfseProvedor::proEquiplano ? kEquiplano
                                      : FProvedor == TnfseProvedor::proEL      ? kEL
                                                                               : kLegendas;
        // The first digit picks the text, from 1 to 4; anything else leaves it empty. Situation 3
        // reads as processed with errors for the general table but as processed with warnings for
        // EL, so the table must be chosen by provider.
        const int c = FSituacao.isEmpty() ? 0 : FSituacao.left(1).toInt();
        const QString texto = c >= 1 && c <= 4 ? QString::fromUtf8(legendas[c - 1]) : QString();
        FaMsg = QStringLiteral("Método........ : ") + legenda + QStringLiteral("\r\nNumero do Lote : ") + inf.NumeroLote
                + QStringLiteral("\r\nSituação...... : ") + FSituacao + QLatin1Char('-') + texto + QStringLiteral("\r\n");
    }
    for (const TMsgRetornoEnvCollectionItem& m : inf.MsgRetorno) {
        // Messages from Infiscv11, and those of a batch in situation 4, go into the report alone.
        // Were they in FPMsg too, the last line would count the query as failed.
        if (FProvedor != TnfseProvedor::proInfiscv11 && inf.Situacao != QLatin1String("4"))
            FPMsg += m.Mensagem + QStringLiteral("\r\n") + m.Correcao + QStringLiteral("\r\n");
        FaMsg += QStringLiteral("Método..... : ") + legenda + QStringLiteral("\r\nCódigo Erro : ") + m.Codigo
                 + QStringLiteral("\r\nMensagem... : ") + m.Mensagem + QStringLiteral("\r\nCorreção... : ") + m.Correcao
                 + QStringLiteral("\r\nProvedor... : ") + Geral().xProvedor() + QStringLiteral("\r\n");
    }
    return FPMsg.isEmpty();
}

// ---------------------------------------------------------------- batch and NFS-e queries

void TNFSeConsulta::Clear()
{
    TNFSeWebService::Clear();
    FProtocolo.clear();
    FDataRecebimento = 0;
    FSituacao.clear();
}

QString TNFSeConsulta::PrefixoArquivo()
{
    // The two dates of the period, eight digits each, name the files of a query by NFS-e; a batch
    // query uses its protocol.
    if (FModo == Modo::NFSe)
        return pnfsNFSeW::DataHoraDe(DataInicial).toString(QStringLiteral("yyyyMMdd"))
               + pnfsNFSeW::DataHoraDe(DataFinal).toString(QStringLiteral("yyyyMMdd"));
    return platform::safeFileName(ProtocoloLote);
}

void TNFSeConsulta::DefinirDadosMsg()
{
    using P = TnfseProvedor;
    // Serves both queries: `lote` chooses the settings, the generator call, the element to rename
    // and the name used in messages. The steps are the same as in the query by RPS.
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    TGeralConfNFSe& g = Geral();
    const bool lote = FModo == Modo::Lote;
    const TParamEnvelope& e = lote ? g.ConfigEnvelope.ConsLote : g.ConfigEnvelope.ConsNFSe;
    IniciarDados(e, lote ? g.ConfigSchemas.ServicoConLot : g.ConfigSchemas.ServicoConNfse);
    // SP has a request of its own for a period, used when both dates are given. The name must
    // change before the prefix is added and the tags are made from it.
    if (!lote && eh({P::proSP}) && DataInicial > 0 && DataFinal > 0)
        FTagGrupo = QStringLiteral("PedidoConsultaNFePeriodo");
    if (!lote && eh({P::proGoverna}))
        FTagGrupo = FPrefixo4 + FTagGrupo;
    else
        FTagGrupo = Prefixado(FTagGrupo);
    MontarTagsGrupo();
    TNFSeG gd;
    PrepararGerador(gd);
    QString pedido;
    if (lote) {
        gd.Protocolo = ProtocoloLote;
        gd.NumeroLote = NumeroLote;
        pedido = gd.Gera_DadosMsgConsLote();
    } else {
        gd.DataInicial = DataInicial;
        gd.DataFinal = DataFinal;
        gd.NumeroNFSe = NumeroNFSe;
        gd.Pagina = Pagina;
        gd.SetCNPJTomador(CNPJTomador);
        gd.SetCNPJInter(CNPJInter);
        gd.IMTomador = IMTomador;
        gd.NomeInter = NomeInter;
        gd.IMInter = IMInter;
        gd.NumeroLote = NumeroLote;
        gd.SerieNFSe = Serie;
        pedido = gd.Gera_DadosMsgConsNFSe();
    }
    if (pedido.isEmpty())
        FPDadosMsg.clear();
    else if (lote && eh({P::proAEG}))
        FPDadosMsg = FTagI + pedido + FDadosSenha + FTagF;
    else
        FPDadosMsg = FTagI + pedido + FTagF;
    // NFSeBrasil takes the bare protocol or number in place of the XML request.
    if (eh({P::proNFSeBrasil}))
        FPDadosMsg = lote ? ProtocoloLote : NumeroNFSe;
    const EditorDados editar = [this](QString& d, const std::function<void(TMarcacaoXml&)>& f) { return EditarDados(d, f); };
    const QString documento = renomeado(
        FTagGrupo, AjustarConsulta(FProvedor, g.CodigoMunicipio(),
                                   FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao, true,
                                   lote ? QStringLiteral("ConsultarLoteRpsEnvio") : QStringLiteral("ConsultarNfseEnvio"),
                                   FPDadosMsg, editar));
    if (lote ? g.ConfigAssinar.ConsLote : g.ConfigAssinar.ConsNFSe)
        AssinarDados(lote ? QStringLiteral("Consultar Lote de RPS") : QStringLiteral("Consultar NFSe"), documento, FInfElemento,
                     ReferenciaAssinatura());
    ConcluirDados(e);
    // IPM's batch query is let through even when data or envelope are empty; its query by NFS-e is
    // not.
    if ((FPDadosMsg.isEmpty() || FDadosEnvelope.isEmpty()) && !(lote && eh({P::proIPM})))
        RecusarFuncionalidade(lote ? QStringLiteral("Consultar Lote") : QStringLiteral("Consultar NFSe"));
}

bool TNFSeConsulta::TratarResposta()
{
    const TConfigGrupoMsgRet& gr = Geral().ConfigGrupoMsgRet;
    FPRetWS = RecortarRetorno(gr.GrupoMsg, FModo == Modo::Lote ? gr.ConsLote : gr.ConsNFSe);
    const bool incorporada = IncorporarListaNFSe();
    // Taken over whatever the intake came to, because a batch that is not processed yet brings no
    // notes and is known by its situation.
    if (FModo == Modo::Lote && FRetornoNFSe)
        FSituacao = FRetornoNFSe->Situacao;
    return incorporada;
}

// ---------------------------------------------------------------- cancellation

void TNFSeCancelarNFSe::Clear()
{
    TNFSeWebService::Clear();
    FDataHora = 0;
    FCancelada = false;
    FMotivoEnviado = false;
}

void TNFSeCancelarNFSe::DefinirDadosMsg()
{
    using P = TnfseProvedor;
    // Builds the order to cancel NumeroNFSe and fills what the caller left out from the first
    // loaded note. The identifier comes before the generator, which copies it; the provider's
    // changes come before the signature, which covers them; Betha's group and the declaration come
    // after it.
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    TGeralConfNFSe& g = Geral();
    const TParamEnvelope& e = g.ConfigEnvelope.Cancelar;
    IniciarDados(e, g.ConfigSchemas.ServicoCancelar);

    // Ginfes and DSFSJC write the order in the default namespace that NameSpaceCancelamento
    // declares, so their names take no prefix.
    if (!eh({P::proGINFES, P::proDSFSJC}))
        FTagGrupo = Prefixado(FTagGrupo);
    if (!eh({P::proGINFES, P::proBetha, P::proDSFSJC}))
        FDocElemento = Prefixado(FDocElemento);

    const bool temNota = FNotasFiscais.Count() > 0;
    const TNFSe* nota = temNota ? &FNotasFiscais.Items(0).NFSe() : nullptr;
    if (nota && NumeroNFSe.isEmpty())
        NumeroNFSe = nota->Numero;
    // For these two the code of the loaded note replaces the caller's; for Sigep and Centi below
    // it only fills a gap.
    if (nota && eh({P::proIssDSF, P::proSiat}))
        CodigoVerificacao = nota->CodigoVerificacao;
    // Their order names the note's verification code: the loaded note's when the caller gives none.
    if (nota && CodigoVerificacao.isEmpty() && eh({P::proSigep, P::proCenti}))
        CodigoVerificacao = nota->CodigoVerificacao;
    // Both read the note further down, Centi for its identifier and Fiorilli for the municipality.
    // This check is what lets them use `nota` there without testing it again.
    if ((eh({P::proCenti, P::proFiorilli})) && !nota)
        Falhar(QStringLiteral("ERRO: Nenhuma NFS-e carregada ao componente"));

    // The identifier is an XML Id: the CNPJ's digits, not its punctuation.
    const QString cnpj = platform::digitsOf(g.Emitente.CNPJ);
    // Chooses the identifier that the order and its signature go by. The providers of the empty
    // branch get none: FURI was emptied by PrepararParametros and stays so.
    if (eh({P::proISSNet, P::proISSIntel})) {
        FURIRef = QStringLiteral("http://www.w3.org/TR/2000/REC-xhtml1-20000126/");
    } else if (eh({P::proEquiplano, P::proIssCuritiba, P::proSP, P::proNotaBlu, P::proSMARAPD, P::proIPM, P::proGiap,
                   P::proSigIss, P::proSmarAPDv23})) {
    } else if (eh({P::proRecife, P::proRJ, P::proFriburgo})) {
        FURI = QStringLiteral("Cancelamento_NF") + NumeroNFSe;
    } else if (eh({P::proPublica, P::proDigifred, P::proPronimv2})) {
        FURI = QStringLiteral("CANC") + NumeroNFSe;
    } else if (eh({P::proSaatri})) {
        FURI = QStringLiteral("Cancelamento_") + cnpj;
    } else if (eh({P::proGovDigital, P::ProTecnos})) {
        FURI = NumeroNFSe;
    } else if (eh({P::proCONAM})) {
        FURI = QStringLiteral("Sdt_cancelanfe");
    } else if (eh({P::proABase})) {
        // ABase's identifier is a 2, the CNPJ's digits and the number padded to 16 digits, so note
        // 123 ends in 0000000000000123. Text that is not a number cannot be padded that way and is
        // refused.
        bool ok = false;
        const qlonglong n = NumeroNFSe.toLongLong(&ok);
        if (!ok)
            Falhar(QStringLiteral("Número da NFS-e inválido: ") + NumeroNFSe);
        FURI = QLatin1Char('2') + cnpj + QStringLiteral("%1").arg(n, 16, 10, QLatin1Char('0'));
    } else if (eh({P::proCenti})) {
        FURI = nota->InfID.ID;
    } else if (eh({P::proAdm})) {
        FURI = NumeroLote;
    } else {
        FURI = QStringLiteral("Canc_") + cnpj + g.Emitente.InscMun + NumeroNFSe;
    }
    MontarTagsGrupo();
    const QString notas = NotasDoCancelamento();

    TNFSeG gd;
    PrepararGerador(gd);
    if (eh({P::proISSNet}) && FPConfiguracoes->WebServices().AmbienteCodigo() == 2)
        gd.CodMunicipio = 999;
    else if (eh({P::proBetha, P::proBethav2}) && nota) {
        gd.CodMunicipio = platform::intOrZero(nota->PrestadorServico.Endereco.CodigoMunicipio);
    } else if (eh({P::proFiorilli}))
        gd.CodMunicipio = nota->Servico.MunicipioIncidencia;
    gd.NumeroNFSe = NumeroNFSe;
    gd.CodigoCanc = CodigoCancelamento;
    gd.MotivoCanc = MotivoCancelamento;
    gd.SerieNFSe = SerieNFSe;
    gd.NumeroRps = NumeroRps;
    gd.SerieRps = SerieRps;
    gd.ValorNota = Moeda::fromDouble(ValorNFSe, 2);
    // A loaded note goes before the caller's arguments: series, RPS and value set just above are
    // replaced by its own.
    if (nota) {
        gd.SerieNFSe = nota->SeriePrestacao;
        gd.NumeroRps = nota->IdentificacaoRps.Numero;
        gd.SerieRps = nota->IdentificacaoRps.Serie;
        gd.ValorNota = nota->ValoresNfse.ValorLiquidoNfse;
    }
    gd.Transacao = FNotasFiscais.Transacao;
    // The batch number of the list goes before the one given by the caller, which serves when the
    // list has none.
    gd.NumeroLote = FNotasFiscais.NumeroLote.isEmpty() ? NumeroLote : FNotasFiscais.NumeroLote;
    if (eh({P::proEgoverneISS}) && nota)
        gd.Transacao = nota->Producao == TnfseSimNao::snNao;
    gd.ChaveAcessoPrefeitura = g.Emitente.WebChaveAcesso;
    gd.CodVerificacaoRPS = CodigoVerificacao;
    gd.Notas = notas;
    if (eh({P::proSP, P::proNotaBlu})) {
        // The registration (8) and the number (12), zero-padded, in Windows-1252, signed with SHA-1.
        const auto campo = [](const QString& v, int n) {
            const QString t = v.trimmed();
            return t.size() >= n ? t.left(n) : QString(n - t.size(), QLatin1Char('0')) + t;
        };
        const QString texto = campo(gd.IM, 8) + campo(NumeroNFSe, 12);
        // The Latin-1 conversion serves where the Qt in use has no encoder for Windows-1252; for
        // digits both give the same bytes.
        QStringEncoder cp1252("Windows-1252");
        const QByteArray bytes = cp1252.isValid() ? QByteArray(cp1252.encode(texto)) : texto.toLatin1();
        gd.AssinaturaCan =
            QString::fromLatin1(FComponente.SSL().CalcHash(bytes, TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true));
    }
    const QString pedido = gd.Gera_DadosMsgCancelarNFSe();
    FMotivoEnviado = gd.MotivoEscrito;
    FPDadosMsg = pedido.isEmpty() ? QString() : FTagI + pedido + FTagF;
    if (eh({P::proAEG}) && !pedido.isEmpty())
        FPDadosMsg = FTagI + pedido + FDadosSenha + FTagF;
    FIDLote = gd.IdLote();
    if (eh({P::proNFSeBrasil}))
        FPDadosMsg = NumeroNFSe;

    // What these towns want otherwise in the order, made on its tags before it is signed, so that the signature
    // holds over what is sent and no value is touched.
    const EditorDados editar = [this](QString& d, const std::function<void(TMarcacaoXml&)>& f) { return EditarDados(d, f); };
    // AjustarConsulta changes the data as it is called, so it must stay first in the condition.
    // The signed element takes the new name only when it was the request element itself; one
    // further inside keeps its own.
    if (AjustarConsulta(FProvedor, g.CodigoMunicipio(),
                        FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao, true,
                        QStringLiteral("CancelarNfseEnvio"), FPDadosMsg, editar)
        && FDocElemento.mid(FDocElemento.indexOf(QLatin1Char(':')) + 1) == QLatin1String("CancelarNfseEnvio"))
        FDocElemento = FPrefixo3 + QStringLiteral("Arg");
    // Signed by the note list's signer, as the batches are: the settings' reference attribute and tag transform.
    PrepararAssinaturaLote(FTagGrupo);
    try {
        FPDadosMsg = FNotasFiscais.AssinarXML(FPDadosMsg, FDocElemento, FInfElemento, g.ConfigAssinar.Cancelar, FxSignatureNode,
                                              FxDSIGNSLote, FxIdSignature);
    } catch (const EZUDaException& ex) {
        Falhar(QStringLiteral("Falha ao Assinar - Cancelar: \r\n") + ex.message());
    }
    // The declaration the signer's text starts with goes before Betha's wrapping, not inside it.
    FPDadosMsg.remove(QRegularExpression(QStringLiteral(R"(^\x{FEFF}?\s*<\?xml\s[^?]*\?>\s*)")));
    // MontarTagsGrupo left Betha's tags empty so that the order could be signed by itself; its
    // group goes around it here, after the signature.
    if (eh({P::proBetha}) && !FPDadosMsg.isEmpty())
        FPDadosMsg = QLatin1Char('<') + FTagGrupo + FNameSpaceDad + QLatin1Char('>') + FPDadosMsg + QStringLiteral("</")
                     + FTagGrupo + QLatin1Char('>');
    ConcluirDados(e);
    if (eh({P::proAdm}))
        FDadosEnvelope = FPDadosMsg;
    if ((FPDadosMsg.isEmpty() || FDadosEnvelope.isEmpty()) && !eh({P::proIPM, P::proAdm}))
        RecusarFuncionalidade(QStringLiteral("Cancelar NFSe"));
}

QString TNFSeCancelarNFSe::NotasDoCancelamento()
{
    using P = TnfseProvedor;
    using T = TZUDaTipoCampo;
    // Lists the notes to cancel for the providers whose order carries such a list, and is empty
    // for the others. IssDSF, CTA and Siat can do without loaded notes, since number and code then
    // come from the service's own fields; the rest are refused.
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    if (!eh({P::proIssDSF, P::proCTA, P::proSiat, P::proInfisc, P::proInfiscv11, P::proGoverna, P::proSigIss}))
        return {};
    if (FNotasFiscais.Count() == 0 && !eh({P::proIssDSF, P::proCTA, P::proSiat}))
        Falhar(QStringLiteral("ERRO: Nenhuma NFS-e carregada ao componente"));
    TGeralConfNFSe& g = Geral();
    TGerador w;
    AplicarOpcoesGerador(w.Opcoes);
    const auto atributo = [](const QString& v) { return v.toHtmlEscaped(); };
    if (eh({P::proIssDSF, P::proCTA, P::proSiat})) {
        const auto nota = [&](const QString& numero, const QString& digitos, const QString& codigo) {
            w.wGrupo(QStringLiteral("Nota Id=\"nota:") + atributo(numero) + QLatin1Char('"'));
            w.wCampo(T::tcStr, QString(), QStringLiteral("InscricaoMunicipalPrestador"), 1, 11, 1, g.Emitente.InscMun);
            w.wCampo(T::tcStr, QStringLiteral("#1"), QStringLiteral("NumeroNota"), 1, 12, 1, digitos);
            w.wCampo(T::tcStr, QString(), QStringLiteral("CodigoVerificacao"), 1, 255, 1, codigo);
            w.wCampo(T::tcStr, QString(), QStringLiteral("MotivoCancelamento"), 1, 80, 1, MotivoCancelamento);
            w.wGrupo(QStringLiteral("/Nota"));
        };
        if (FNotasFiscais.Count() == 0)
            nota(NumeroNFSe, NumeroNFSe, CodigoVerificacao);
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            const TNFSe& n = FNotasFiscais.Items(i).NFSe();
            nota(n.Numero, platform::digitsOf(n.Numero), n.CodigoVerificacao);
        }
    } else if (eh({P::proInfisc, P::proInfiscv11})) {
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            w.wCampo(T::tcStr, QString(), QStringLiteral("chvAcessoNFS-e"), 1, 39, 1, FNotasFiscais.Items(i).NFSe().ChaveNFSe);
            // The layout takes the reason's code here, not its text.
            w.wCampo(T::tcStr, QString(), QStringLiteral("motivo"), 1, 39, 1, CodigoCancelamento);
        }
    } else if (eh({P::proGoverna})) {
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            const TNFSe& n = FNotasFiscais.Items(i).NFSe();
            // The writer uses whatever prefix is set at the moment, so it is changed before each
            // part: groups go under prefix 4 and fields under prefix 3. The closing tags need
            // prefix 4 again to match the opening ones.
            w.Prefixo = FPrefixo4;
            w.wGrupo(QStringLiteral("NotCan"));
            w.wGrupo(QStringLiteral("InfNotCan"));
            w.Prefixo = FPrefixo3;
            w.wCampo(T::tcStr, QString(), QStringLiteral("NumNot"), 1, 10, 1, platform::digitsOf(n.Numero));
            w.wCampo(T::tcStr, QString(), QStringLiteral("CodVer"), 1, 255, 1, n.CodigoVerificacao);
            w.wCampo(T::tcStr, QString(), QStringLiteral("DesMotCan"), 1, 80, 1, MotivoCancelamento);
            w.Prefixo = FPrefixo4;
            w.wGrupo(QStringLiteral("/InfNotCan"));
            w.wGrupo(QStringLiteral("/NotCan"));
        }
    } else {
        // The first note only.
        const TNFSe& n = FNotasFiscais.Items(0).NFSe();
        w.Prefixo = FPrefixo4;
        w.wGrupo(QStringLiteral("CancelarNota"));
        DadosPrestadorSigIss(w, n, g.Emitente.CNPJ, SenhaWeb());
        w.wGrupo(QStringLiteral("DescricaoCancelaNota"));
        w.wCampo(T::tcStr, QString(), QStringLiteral("nota"), 1, 10, 1, platform::digitsOf(n.Numero));
        w.wCampo(T::tcStr, QString(), QStringLiteral("motivo"), 1, 255, 1, MotivoCancelamento);
        w.wCampo(T::tcStr, QString(), QStringLiteral("email"), 1, 80, 1, n.Tomador.Contato.Email);
        w.wGrupo(QStringLiteral("/DescricaoCancelaNota"));
        w.wGrupo(QStringLiteral("/CancelarNota"));
    }
    return w.ArquivoFormatoXML;
}

bool TNFSeCancelarNFSe::TratarResposta()
{
    // Reads the town's answer and decides FCancelada. The reader is given the clock and the XML
    // version before it reads. The messages end up twice, short in FPMsg and labelled in FaMsg,
    // while the verdict comes from the date, the success mark and the refusals.
    TGeralConfNFSe& g = Geral();
    FPRetWS = RecortarRetorno(g.ConfigGrupoMsgRet.GrupoMsg, g.ConfigGrupoMsgRet.Cancelar);
    FRetCancNFSe = std::make_unique<TretCancNFSe>();
    FRetCancNFSe->Provedor = FProvedor;
    FRetCancNFSe->VersaoXML = FVersaoXML;
    FRetCancNFSe->Agora = Agora();
    FRetCancNFSe->setArquivo(FPRetWS);
    FRetCancNFSe->LerXml();
    const TInfCanc& inf = FRetCancNFSe->InfCanc;
    FDataHora = inf.DataHora;
    FPMsg.clear();
    FaMsg.clear();
    const QString legenda = pnfsConversao::LayOutToDescricao(TLayOutNFSe::LayNfseCancelaNfse);
    bool recusa = false;
    if (inf.MsgRetorno.isEmpty()) {
        FaMsg = QStringLiteral("Método........ : ") + legenda + QStringLiteral("\r\nNumero da NFSe : ") + NumeroNFSe
                + QStringLiteral("\r\nData Hora..... : ")
                + (FDataHora > 0 ? pnfsNFSeWDataHora(FDataHora) : QString()) + QStringLiteral("\r\n");
        if (FProvedor == TnfseProvedor::proGiap)
            FPMsg = inf.MsgCanc;
    }
    for (const TMsgRetornoCancCollectionItem& m : inf.MsgRetorno) {
        // The town's code goes with its text: it is what the town's help desk and manual go by.
        FPMsg += (m.Codigo.isEmpty() ? QString() : m.Codigo + QStringLiteral(" - ")) + m.Mensagem + QStringLiteral("\r\n")
                 + m.Correcao + QStringLiteral("\r\n");
        FaMsg += QStringLiteral("Método..... : ") + legenda + QStringLiteral("\r\nCódigo Erro : ") + m.Codigo
                 + QStringLiteral("\r\nMensagem... : ") + m.Mensagem + QStringLiteral("\r\nCorreção... : ") + m.Correcao
                 + QStringLiteral("\r\nProvedor... : ") + g.xProvedor() + QStringLiteral("\r\n");
        // A warning is shown with its code and text but does not undo the cancellation.
        if (!m.Alerta)
            recusa = true;
    }
    // The answer's date and its messages are judged together: a dated answer that refuses is no
    // cancellation, and a success mark without a date is one.
    const bool relatada = FDataHora > 0 || inf.Sucesso == QLatin1String("S") || inf.Sucesso.toUpper() == QLatin1String("TRUE");
    FCancelada = relatada && !recusa;
    return FCancelada;
}

void TNFSeCancelarNFSe::SalvarResposta()
{
    // Besides the usual copies, the answer that was cut out is kept in the NFS-e folder with the
    // ending -can, under the same prefix as the request.
    TNFSeWebService::SalvarResposta();
    if (FPConfiguracoes->Geral().Salvar) {
        QString pasta = FConf.Arquivos().GetPathNFSe().trimmed();
        if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
            pasta += QLatin1Char('/');
        FComponente.Gravar(PrefixoDosArquivos() + QStringLiteral("-can.xml"), FPRetWS, pasta, true);
    }
}

// ---------------------------------------------------------------- orchestration

// ---------------------------------------------------------------- free message

void TNFSeEnvioWebService::Clear()
{
    // Without name endings SalvarEnvio and SalvarResposta return at once, so a free message leaves
    // no files of its own.
    TNFSeWebService::Clear();
    FStatus = TStatusZUDaNFSe::stNFSeEnvioWebService;
    FPArqEnv.clear();
    FPArqResp.clear();
}

void TNFSeEnvioWebService::DefinirURL()
{
    // Accepts the caller's address when scheme, host and port equal those of a configured service
    // of either environment; path and query may differ. The host is compared in any case. A
    // missing port counts as -1 on both sides, so a port written out does not equal one left
    // implicit.
    FPURL.clear();
    const QUrl pedido(URLEnvio.trimmed());
    const TConfigURL& u = Geral().ConfigURL;
    const QString configurados[] = {
        u.HomRecepcaoLoteRPS, u.HomConsultaLoteRPS, u.HomConsultaNFSeRPS, u.HomConsultaSitLoteRPS, u.HomConsultaNFSe,
        u.HomCancelaNFSe, u.HomGerarNFSe, u.HomRecepcaoSincrono, u.HomSubstituiNFSe, u.HomAbrirSessao,
        u.HomFecharSessao, u.HomConsultaURL, u.ProRecepcaoLoteRPS, u.ProConsultaLoteRPS, u.ProConsultaNFSeRPS,
        u.ProConsultaSitLoteRPS, u.ProConsultaNFSe, u.ProCancelaNFSe, u.ProGerarNFSe, u.ProRecepcaoSincrono,
        u.ProSubstituiNFSe, u.ProAbrirSessao, u.ProFecharSessao, u.ProConsultaURL};
    if (!pedido.isValid() || pedido.host().isEmpty())
        return; // "URL não definida"
    for (const QString& c : configurados) {
        const QUrl conf(c.trimmed());
        if (!c.trimmed().isEmpty() && conf.scheme() == pedido.scheme() && conf.host().compare(pedido.host(), Qt::CaseInsensitive) == 0
            && conf.port(-1) == pedido.port(-1)) {
            FPURL = pedido.toString();
            return;
        }
    }
    // The message shows the address without its user information and query, the parts where
    // credentials may stand.
    Falhar(QStringLiteral("O endereço %1 não é um dos webservices configurados para o provedor %2.")
               .arg(pedido.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), Geral().xProvedor()));
}

void TNFSeEnvioWebService::DefinirServicoEAction()
{
    // Set before the base method runs, because that method fills the marks in the action it finds.
    FPSoapAction = SoapActionEnvio;
    FPServico = SoapActionEnvio;
    TNFSeWebService::DefinirServicoEAction();
}

void TNFSeEnvioWebService::DefinirDadosMsg()
{
    // The caller's text is sent as it stands: no group is put around it, and it is neither signed
    // nor checked against a schema here.
    FCabecalhoStr = Geral().ConfigXML.CabecalhoStr;
    FDadosStr = Geral().ConfigXML.DadosStr;
    FPDadosMsg = XMLEnvio;
}

bool TNFSeEnvioWebService::TratarResposta()
{
    // The result is true whatever came back. FPRetWS receives the children of the SOAP body one
    // after another, and stays empty when the reply is no envelope or no XML; the caller then has
    // the whole reply in FPRetornoWS.
    FPRetWS.clear();
    try {
        const XmlDocument doc = XmlDocument::parse(FPRetornoWS);
        const XmlNode corpo = doc.root().localName().compare(QLatin1String("Envelope"), Qt::CaseInsensitive) == 0
                                  ? doc.root().childByLocalName(QStringLiteral("Body"))
                                  : XmlNode();
        for (const XmlNode& f : corpo.isNull() ? QList<XmlNode>() : corpo.childElements())
            FPRetWS += DocumentoDoElemento(f);
    } catch (const platform::xml::XmlError&) {
    }
    return true;
}

// ---------------------------------------------------------------- batch

void TNFSeEnviarLoteRPS::Clear()
{
    TNFSeWebService::Clear();
    FProtocolo.clear();
    FDataRecebimento = 0;
    FNotaRetornada = false;
}

QString TNFSeEnviarLoteRPS::PrefixoArquivo()
{
    // The batch or RPS number names files: only what a file name may hold.
    return platform::safeFileName(FModo == Modo::Gerar ? NumeroRps : NumeroLote);
}

void TNFSeEnviarLoteRPS::DefinirDadosMsg()
{
    using P = TnfseProvedor;
    // Builds the request for all four modes. Limits, parameters, RPS list, tags, totals and
    // generated content come first. Then follow the provider's changes, the RPS signed again in
    // place, the batch's signature, the schema check, the declaration and the size limit. Each
    // step works on what the one before left in FPDadosMsg, so none can be moved without regard to
    // the signatures.
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), FProvedor) != ps.end(); };
    TGeralConfNFSe& g = Geral();
    const int n = FNotasFiscais.Count();
    const bool gerar = FModo == Modo::Gerar;
    const bool teste = FModo == Modo::Teste;
    // A generation takes one note, or three for the providers listed; a synchronous or test batch
    // takes 50. The plain batch goes by qMaxRps, which TWebServices::Envia sets to 50 and GeraLote
    // takes from its caller.
    const int maximo = gerar ? (eh({P::proWebISS, P::proBHISS, P::proTiplanv2}) ? 3 : 1)
                       : FModo == Modo::Sincrono || teste ? 50
                                                          : qMaxRps;
    if (n == 0)
        Falhar(gerar ? QStringLiteral("ERRO: Nenhum RPS adicionado ao componente") : QStringLiteral("ERRO: Nenhum RPS adicionado ao Lote"));
    if (n > maximo)
        Falhar(QStringLiteral("ERRO: Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2").arg(maximo).arg(n));
    const TParamEnvelope& e = FModo == Modo::Sincrono ? g.ConfigEnvelope.RecSincrono
                              : gerar                 ? g.ConfigEnvelope.Gerar
                              : teste                 ? g.ConfigEnvelope.Teste
                                                      : g.ConfigEnvelope.Recepcionar;
    IniciarDados(e, FModo == Modo::Sincrono ? g.ConfigSchemas.ServicoEnviarSincrono
                    : gerar                 ? g.ConfigSchemas.ServicoGerar
                    : teste                 ? g.ConfigSchemas.ServicoTeste
                                            : g.ConfigSchemas.ServicoEnviar);
    // FGrupoSincrono is set by TNFSeGerarLoteRPS to write the batch under the synchronous
    // request's name. The comparison is with the bare name, so it must come before the prefix is
    // added.
    if (FGrupoSincrono && FTagGrupo == QLatin1String("EnviarLoteRpsEnvio"))
        FTagGrupo = QStringLiteral("EnviarLoteRpsSincronoEnvio");
    FTagGrupo = Prefixado(FTagGrupo);
    // The signed element gets the prefix except for the providers listed for each mode, whose
    // configured name is used as it is.
    if (!FTagElemento.isEmpty()
        && !(gerar ? eh({P::proEgoverneISS})
                   : FModo == Modo::Sincrono ? eh({P::proIssDSF, P::proBetha, P::proSiat})
                   : teste                   ? eh({P::proIssDSF, P::proBetha, P::proCTA, P::proSiat})
                                             : eh({P::proIssDSF, P::proBetha, P::proCTA, P::proSigIss, P::proSiat})))
        FTagElemento = FPrefixo3 + FTagElemento;
    for (int i = 0; i < n; ++i) {
        NotaFiscal& nota = FNotasFiscais.Items(i);
        if (g.ConfigAssinar.RPS || (gerar && g.ConfigAssinar.RpsGerar))
            AnexarRpsAssinado(nota.XMLAssinado);
        else
            AnexarRpsOriginal(nota.XMLOriginal);
    }
    // Comes after the loop because the value covers the complete list, and nothing may be added to
    // the list afterwards.
    if (gerar && FProvedor == P::proiiBrasilv2)
        AnexarIntegridade(FvNotas);
    MontarTagsGrupo();
    // Zero stands for no date yet, so the first note sets the start. In the end these hold the
    // earliest and the latest issue date, and the two amounts are sums over all the notes.
    TDataHora inicio = 0, fim = 0;
    Moeda servicos, deducoes;
    for (int i = 0; i < n; ++i) {
        const TNFSe& nf = FNotasFiscais.Items(i).NFSe();
        if (inicio == 0 || nf.DataEmissao < inicio)
            inicio = nf.DataEmissao;
        if (nf.DataEmissao > fim)
            fim = nf.DataEmissao;
        servicos = servicos + nf.Servico.Valores.ValorServicos;
        deducoes = deducoes + nf.Servico.Valores.ValorDeducoes;
    }
    TNFSeG gd;
    PrepararGerador(gd);
    const TNFSe& primeira = FNotasFiscais.Items(0).NFSe();
    gd.NumeroLote = NumeroLote;
    gd.QtdeNotas = n;
    gd.Notas = FvNotas;
    gd.CredenciaisNasNotas = FCredenciaisNaLista;
    gd.Transacao = FNotasFiscais.Transacao;
    gd.DataInicial = inicio;
    gd.DataFinal = fim;
    gd.ValorTotalServicos = servicos;
    gd.ValorTotalDeducoes = deducoes;
    gd.NumeroRps = primeira.IdentificacaoRps.Numero;
    gd.SerieRps = primeira.IdentificacaoRps.Serie;
    gd.OptanteSimples = primeira.OptanteSimplesNacional;
    // The settings' key, where the secret lives; a note's only where the settings hold none.
    if (gd.ChaveAcessoPrefeitura.isEmpty())
        gd.ChaveAcessoPrefeitura = primeira.Prestador.ChaveAcesso;
    // A generation goes by the RPS number the caller gave; the other modes keep that of the first
    // note.
    gd.NumeroRps = gerar ? NumeroRps : gd.NumeroRps;
    const QString lote = gerar ? gd.Gera_DadosMsgGerarNFSe()
                         : FModo == Modo::Sincrono ? gd.Gera_DadosMsgEnviarSincrono()
                                                   : gd.Gera_DadosMsgEnviarLote();
    // An empty text means the generator has no such request for this provider. The tags are then
    // left off too, so that the test further down still sees empty data and refuses the operation.
    if (lote.isEmpty())
        FPDadosMsg.clear();
    else if (teste)
        FPDadosMsg = FTagI + lote + FTagF;
    else if (eh({P::proEL}) && FModo == Modo::Lote)
        // The batch goes as the escaped text of an element, beside the session's hash.
        FPDadosMsg = FTagI + QStringLiteral("<identificacaoPrestador>") + escapar(platform::digitsOf(g.Emitente.CNPJ))
                     + QStringLiteral("</identificacaoPrestador><hashIdentificador>") + escapar(HashIdent)
                     + QStringLiteral("</hashIdentificador><arquivo>")
                     + escapar(QString(lote).remove(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")))
                     + QStringLiteral("</arquivo>") + FTagF;
    else if (eh({P::proISSNet, P::proAEG}))
        FPDadosMsg = FTagI + lote + FDadosSenha + FTagF;
    else
        FPDadosMsg = FTagI + lote + FTagF;
    FIDLote = gd.IdLote();
    // The template is taken here and not through ConcluirDados, because the lines below still
    // change it and ConcluirDados would put the original back.
    FDadosEnvelope = e.Envelope;
    if (eh({P::proCenti}) && gerar && FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao)
        FDadosEnvelope.replace(QStringLiteral("GerarNfse"), QStringLiteral("GerarNfseHomologacao"));
    // Thema has a separate call for small batches: 3 RPS go to the limited one, 4 to the usual
    // one. Envelope and action change together, since they name the same operation.
    if (eh({P::proThema}) && n < 4 && FModo == Modo::Lote) {
        FDadosEnvelope.replace(QStringLiteral("recepcionarLoteRps"), QStringLiteral("recepcionarLoteRpsLimitado"));
        FPSoapAction.replace(QStringLiteral("recepcionarLoteRps"), QStringLiteral("recepcionarLoteRpsLimitado"));
    }
    if (eh({P::proAdm}))
        FDadosEnvelope = FPDadosMsg;
    const QString funcionalidade = gerar ? QStringLiteral("Gerar NFSe") : FModo == Modo::Sincrono ? QStringLiteral("Enviar Sincrono")
                                                                                                : QStringLiteral("Enviar Lote");
    if (FPDadosMsg.isEmpty() || FDadosEnvelope.isEmpty()) {
        if (!eh({P::proIPM}) || FModo == Modo::Sincrono || teste)
            RecusarFuncionalidade(funcionalidade);
    } else {
        // What the town receives is what was signed: Pronim's namespace comes out before the signature.
        RemoverNameSpaceAbrasf(FPDadosMsg);
        AjustarAoProvedor();
        // After the provider's changes, because the namespaces around an RPS must be final before
        // it is signed in place; before the batch's signature, which covers the RPS along with the
        // rest.
        AssinarRpsNoLugar(FPDadosMsg);
        PrepararAssinaturaLote(FTagGrupo);
        if (FModo == Modo::Sincrono && eh({P::proActcon}))
            RenomearGrupoSincrono();
        // These towns take the request's signature as the last element of the RPS, where their schema has room
        // for it. An RPS signed already keeps its own signature (the signer would replace it) and the request's
        // then closes the request.
        QString documento = FTagGrupo;
        if (gerar && eh({P::proPublica, P::proBethav2, P::proSigep, P::proGoiania}) && !temAssinatura(FvNotas))
            documento = FPrefixo3 + QStringLiteral("Rps");
        try {
            FPDadosMsg = FNotasFiscais.AssinarLote(FPDadosMsg, documento, FTagElemento,
                                                   gerar ? g.ConfigAssinar.LoteGerar : g.ConfigAssinar.Lote,
                                                   FxSignatureNode, FxDSIGNSLote, FxIdSignature);
        } catch (const EZUDaException& ex) {
            Falhar(QStringLiteral("Falha ao Assinar - Enviar Lote: \r\n") + ex.message());
        }
        // The declaration is markup in front of the document, never inside it: a value cannot hold one.
        if (FModo == Modo::Lote && eh({P::proSMARAPD, P::proGiap}))
            FPDadosMsg.remove(QRegularExpression(QStringLiteral(R"(^\x{FEFF}?\s*<\?xml\s[^?]*\?>\s*)")));
    }
    // Checked after the signatures, under the schema of the request as it was built. Without an
    // envelope there is nothing to send, and the check is left out.
    if (!FDadosEnvelope.isEmpty())
        ValidarDados(SchemaDoLote());
    AjustarDeclaracaoDados(e.IncluiEncodingDados);
    // 512000 is 500 times 1024, compared with the length of the text in characters. A generation,
    // with its few notes, is not measured.
    if (!gerar && FPDadosMsg.size() > 512000)
        Falhar(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: %1 Kbytes").arg(FPDadosMsg.size() / 1024));
}

QString TNFSeEnviarLoteRPS::SchemaDoLote() const
{
    const TConfigSchemas& s = Geral().ConfigSchemas;
    switch (FModo) {
    case Modo::Sincrono: return s.ServicoEnviarSincrono;
    case Modo::Gerar: return s.ServicoGerar;
    // The test operation's batch is the batch itself.
    case Modo::Teste: return s.ServicoEnviar;
    case Modo::Lote: break;
    }
    // A batch built under the synchronous request's name is that request.
    return FGrupoSincrono ? s.ServicoEnviarSincrono : s.ServicoEnviar;
}

// Makes the changes a provider wants in the finished request, according to the mode. They are made
// on tags and attributes through the markup editor, so values are not touched. It must run before
// signing, and it may rename FTagGrupo, which the preparation of the signature reads next.
void TNFSeEnviarLoteRPS::AjustarAoProvedor()
{
    using P = TnfseProvedor;
    const TGeralConfNFSe& g = Geral();
    const bool hom = FPConfiguracoes->WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    const int municipio = g.CodigoMunicipio();
    const bool versa = FProvedor == P::proVersaTecnologia && hom && FModo != Modo::Teste;
    // Takes out the default namespace when it equals `ns`. An empty `ns` therefore means the empty
    // default declaration, and `so` picks the elements to look at, with no restriction when it is
    // empty.
    const auto semNameSpace = [](TMarcacaoXml& m, const QString& ns, const std::function<bool(const TMarcacaoXml::Elemento&)>& so) {
        m.TrocarNameSpaces(
            [&](const QString& p, const QString& v) -> std::optional<QString> {
                if (p.isEmpty() && v == ns)
                    return std::nullopt;
                return v;
            },
            so);
    };
    if (FModo == Modo::Sincrono) {
        if (versa)
            EditarDados(FPDadosMsg, [](TMarcacaoXml& m) { trocarEnderecos(m, enderecoVersaHomologacao); });
        return;
    }
    if (FModo == Modo::Gerar) {
        const bool recife = FProvedor == P::proRecife;
        const bool notaBlu = FProvedor == P::proNotaBlu;
        const bool simpl = FProvedor == P::proSimplISSv2;
        if (!recife && !versa && !notaBlu && !simpl)
            return;
        // The data's own namespace declarations, as InfRps gets them.
        QList<TMarcacaoXml::Atributo> declaracoes;
        if (recife && !FNameSpaceDad.trimmed().isEmpty()) {
            // The namespace text is read as the attributes of a dummy element. Only declarations
            // are collected, so a schema location among them is left behind.
            const TMarcacaoXml dad(QStringLiteral("<a") + FNameSpaceDad + QStringLiteral("/>"));
            for (const TMarcacaoXml::Atributo& a : dad.Elementos().first().atributos)
                if (a.nome == QLatin1String("xmlns") || a.nome.startsWith(QLatin1String("xmlns:")))
                    declaracoes.append(a);
        }
        EditarDados(FPDadosMsg, [&](TMarcacaoXml& m) {
            // The town's namespace around the RPS, and the RPS's InfRps in the ABRASF one it was written in.
            if (recife)
                m.Editar([&](TMarcacaoXml& r) {
                    trocarEnderecos(r, [](const QString& v) -> std::optional<QString> {
                        return v == kAbrasfV1 ? std::optional<QString>(kRecife) : std::nullopt;
                    });
                    // Has to follow the exchange of addresses: InfRps gets the data's own
                    // declarations after the ABRASF address was replaced around it. The other way
                    // round they would be exchanged too.
                    r.Declarar([](const TMarcacaoXml::Elemento& e) { return e.nome == QLatin1String("InfRps"); }, declaracoes);
                });
            if (versa)
                m.Editar([](TMarcacaoXml& r) { trocarEnderecos(r, enderecoVersaHomologacao); });
            if (notaBlu)
                m.Editar([&](TMarcacaoXml& r) {
                    semNameSpace(r, {}, [](const TMarcacaoXml::Elemento& e) { return e.localName() == QLatin1String("EnvioRps"); });
                });
            if (simpl)
                m.Editar([&](TMarcacaoXml& r) {
                    semNameSpace(r, kAbrasfV2, [](const TMarcacaoXml::Elemento& e) { return e.localName() == QLatin1String("Rps"); });
                });
        });
        return;
    }
    if (FModo != Modo::Lote)
        return;
    // A look at the text tells whether the editor is needed for this at all. SP and NotaBlu are
    // left out because RpsDaNota gives their RPS the empty default namespace so that it stands in
    // no namespace.
    const bool vazios = FProvedor != P::proSP && FProvedor != P::proNotaBlu && FPDadosMsg.contains(QLatin1String("xmlns=\"\""));
    const bool tinus = FProvedor == P::proTinus;
    const bool dsfsjc = FProvedor == P::proDSFSJC;
    if (!vazios && !tinus && !versa && !dsfsjc)
        return;
    const bool arg = tinus && municipio != 2403251 && municipio != 2607208;
    EditarDados(FPDadosMsg, [&](TMarcacaoXml& m) {
        // An empty default namespace puts the element back in the batch's; one a signed RPS was written with stays.
        if (vazios)
            m.Editar([&](TMarcacaoXml& r) { semNameSpace(r, {}, {}); });
        // A batch generated under the synchronous name was that batch, renamed after it: Arg all the same.
        if (arg)
            m.Editar([&](TMarcacaoXml& r) {
                r.Renomear(QStringLiteral("EnviarLoteRpsEnvio"), QStringLiteral("Arg"));
                if (FGrupoSincrono)
                    r.Renomear(QStringLiteral("EnviarLoteRpsSincronoEnvio"), QStringLiteral("Arg"));
            });
        if (tinus && municipio == 2407104)
            m.Editar([](TMarcacaoXml& r) {
                r.TrocarNameSpaces([](const QString& p, const QString& v) -> std::optional<QString> {
                    // trocarHost with the same host on both sides serves as a test: it gives a
                    // value when the address lies on that host, with whatever path, and the
                    // declaration is then removed.
                    if (p.isEmpty() && trocarHost(v, kTinusProducao, kTinusProducao))
                        return std::nullopt;
                    return v;
                });
            });
        else if (tinus && municipio == 2607208)
            m.Editar([&](TMarcacaoXml& r) { trocarEnderecos(r, enderecoTinusParaAbrasf); });
        else if (tinus && hom)
            m.Editar([](TMarcacaoXml& r) {
                trocarEnderecos(r, [](const QString& v) { return trocarHost(v, kTinusProducao, kTinusHomologacao); });
            });
        if (versa)
            m.Editar([](TMarcacaoXml& r) { trocarEnderecos(r, enderecoVersaHomologacao); });
        if (dsfsjc)
            m.Editar([](TMarcacaoXml& r) {
                trocarEnderecos(r, [](const QString& v) -> std::optional<QString> {
                    return v == kAbrasfV2 ? std::optional<QString>(kAbrasfV2UmaBarra) : std::nullopt;
                });
            });
    });
    // The signature goes in the element as it is now named.
    const QString grupo = FTagGrupo.mid(FTagGrupo.indexOf(QLatin1Char(':')) + 1);
    if (arg && (grupo == QLatin1String("EnviarLoteRpsEnvio") || grupo == QLatin1String("EnviarLoteRpsSincronoEnvio"))) {
        try {
            // The name to sign under changes only when the root of the data really is called Arg
            // now; it is read back from the document, not assumed.
            if (XmlDocument::parse(FPDadosMsg).root().localName() == QLatin1String("Arg"))
                FTagGrupo = FPrefixo3 + QStringLiteral("Arg");
        } catch (const platform::xml::XmlError&) {
        }
    }
    // This town's envelope does not declare the signature's namespace.
    if (tinus && municipio == 2607208) {
        try {
            TMarcacaoXml envelope(FDadosEnvelope);
            envelope.TrocarNameSpaces([](const QString& p, const QString& v) -> std::optional<QString> {
                if (p == QLatin1String("xd") && v == kDsig)
                    return std::nullopt;
                return v;
            });
            FDadosEnvelope = envelope.Texto();
        } catch (const EZUDaException&) {
            // a template that is no XML before it is filled is left as it is
        }
    }
}

void TNFSeEnviarLoteRPS::RenomearGrupoSincrono()
{
    // Actcon takes the synchronous batch under the batch's own name. Only tags are renamed (a value cannot hold
    // "<"), before the signature, so what is signed is what is sent.
    const QString sincrono = FPrefixo3 + QStringLiteral("EnviarLoteRpsSincronoEnvio");
    const QString lote = FPrefixo3 + QStringLiteral("EnviarLoteRpsEnvio");
    QString renomeado = FPDadosMsg;
    // The name must have an opening bracket, with or without a slash, in front and one of bracket,
    // space or slash behind, so an element whose longer name begins the same way is left alone.
    for (const char* abre : {"<", "</"})
        for (const char* fim : {">", " ", "/"})
            renomeado.replace(QLatin1String(abre) + sincrono + QLatin1String(fim), QLatin1String(abre) + lote + QLatin1String(fim));
    if (!bemFormado(QString(renomeado).remove(kDeclaracao)))
        Falhar(QStringLiteral("A mensagem montada para o webservice não é um XML válido."));
    FPDadosMsg = renomeado;
    FTagGrupo = QStringLiteral("EnviarLoteRpsEnvio");
}

// Reads the answer by mode. A generation goes to the intake of notes, and so does a synchronous
// answer that holds issued notes; everything else is read as a receipt with protocol and date. The
// receipt's data are then written into the loaded notes in list order.
bool TNFSeEnviarLoteRPS::TratarResposta()
{
    using P = TnfseProvedor;
    TGeralConfNFSe& g = Geral();
    if (FModo == Modo::Gerar) {
        FPRetWS = RecortarRetorno(g.ConfigGrupoMsgRet.GrupoMsg, g.ConfigGrupoMsgRet.Gerar);
        return IncorporarListaNFSe();
    }
    FPRetWS = RecortarRetorno(g.ConfigGrupoMsgRet.GrupoMsg,
                              FModo == Modo::Sincrono ? g.ConfigGrupoMsgRet.RecSincrono : g.ConfigGrupoMsgRet.Recepcionar);
    if (FModo == Modo::Sincrono) {
        // The answer holds the issued NFS-e when it has a CompNfse element (not a text that says so).
        try {
            const XmlDocument d = XmlDocument::parse(FPRetWS);
            std::function<bool(const XmlNode&)> tem = [&](const XmlNode& n) {
                if (n.localName() == QLatin1String("CompNfse"))
                    return true;
                for (const XmlNode& f : n.childElements())
                    if (tem(f))
                        return true;
                return false;
            };
            // Also tells TWebServices::EnviaSincrono that the notes have arrived and no batch is
            // left to ask about.
            FNotaRetornada = tem(d.root());
        } catch (const platform::xml::XmlError&) {
        }
        if (FNotaRetornada)
            return IncorporarListaNFSe();
    }
    FRetEnvLote = std::make_unique<TretEnvLote>();
    FRetEnvLote->Provedor = FProvedor;
    FRetEnvLote->setArquivo(FPRetWS);
    FRetEnvLote->LerXml();
    const TInfRec& r = FRetEnvLote->InfRec;
    FDataRecebimento = r.DataRecebimento;
    FProtocolo = r.Protocolo;
    // The town's batch number takes the place of the one sent, and TWebServices asks by it in the
    // queries that follow. An answer without a number leaves the old one.
    if (!r.NumeroLote.isEmpty())
        NumeroLote = r.NumeroLote;
    FPMsg.clear();
    FaMsg.clear();
    const QString legenda = pnfsConversao::LayOutToDescricao(TLayOutNFSe::LayNfseRecepcaoLote);
    if ((!FProtocolo.isEmpty() || FDataRecebimento > 0) && FModo != Modo::Teste) {
        const int chaves = int(r.ListaChaveNFeRPS.size());
        for (int i = 0; i < FNotasFiscais.Count(); ++i) {
            TNFSe& nf = FNotasFiscais.Items(i).NFSe();
            nf.Protocolo = FProtocolo;
            nf.dhRecebimento = FDataRecebimento;
            // A receipt may carry fewer keys than the batch has notes: the others keep what they had.
            if (i >= chaves)
                continue;
            // Keys and notes go together by position: the second key in the receipt is written
            // into the second note.
            const TChaveNFeRPS& k = r.ListaChaveNFeRPS.at(i);
            if (FProvedor == P::proGoverna)
                nf.Numero = k.Numero;
            else if (FProvedor == P::proCTA || FProvedor == P::proSP || FProvedor == P::proNotaBlu) {
                nf.Numero = k.Numero;
                nf.CodigoVerificacao = k.CodigoVerificacao;
                nf.NumeroLote = r.NumeroLote;
            } else if (FProvedor == P::proIPM || FProvedor == P::proGiap) {
                nf.Numero = k.Numero;
                nf.CodigoVerificacao = k.CodigoVerificacao;
                nf.Link = k.Link;
            }
        }
        FaMsg = QStringLiteral("Método........ : ") + legenda + QStringLiteral("\r\nNumero do Lote : ") + r.NumeroLote
                + QStringLiteral("\r\nRecebimento... : ") + (FDataRecebimento > 0 ? pnfsNFSeWDataHora(FDataRecebimento) : QString())
                + QStringLiteral("\r\nProtocolo..... : ") + FProtocolo + QStringLiteral("\r\nProvedor...... : ") + g.xProvedor()
                + QStringLiteral("\r\n");
    }
    // What counts as received depends on the provider: a success mark for the test, SP and
    // NotaBlu, at least one key for Giap, and a protocol or a receipt date for the others.
    bool recebido = false;
    if (FModo == Modo::Teste)
        recebido = r.Sucesso.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    else if (FProvedor == P::proSP || FProvedor == P::proNotaBlu)
        recebido = r.Sucesso.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    else if (FProvedor == P::proGiap)
        recebido = !r.ListaChaveNFeRPS.isEmpty();
    else
        recebido = !r.Protocolo.isEmpty() || r.DataRecebimento > 0;
    bool erro = false;
    for (const TMsgRetornoEnvCollectionItem& m : r.MsgRetorno) {
        if (m.Codigo == QLatin1String("L000") || m.Codigo == QLatin1String("A0000"))
            continue;
        FPMsg += m.Mensagem + QStringLiteral("\r\n") + m.Correcao + QStringLiteral("\r\n");
        FaMsg += QStringLiteral("Método..... : ") + legenda + QStringLiteral("\r\nCódigo Erro : ") + m.Codigo
                 + QStringLiteral("\r\nMensagem... : ") + m.Mensagem + QStringLiteral("\r\nCorreção... : ") + m.Correcao
                 + QStringLiteral("\r\nProvedor... : ") + g.xProvedor() + QStringLiteral("\r\n");
        if (!m.Alerta)
            erro = true;
    }
    // A receipt that also refuses something is no receipt: the batch is sent again only after it is mended.
    return recebido && !erro;
}

void TNFSeGerarLoteRPS::Clear()
{
    // The request gets a name ending of its own, and there is none for an answer because nothing
    // is sent.
    TNFSeEnviarLoteRPS::Clear();
    FPArqEnv = QStringLiteral("lot-rps");
    FPArqResp.clear();
}

// Runs the steps of a call up to the saved request and stops short of sending: the batch is built,
// signed, put into its envelope and written. FGrupoSincrono must be set before DefinirDadosMsg,
// which takes the group's name by it.
bool TNFSeGerarLoteRPS::Executar()
{
    FGrupoSincrono = Sincrono;
    PrepararServico();
    // The destructor finishes the service, and so resets the status, even when one of the steps
    // below throws.
    struct Finalizar {
        TNFSeGerarLoteRPS* ws;
        ~Finalizar() { ws->FinalizarServico(); }
    } finalizar{this};
    DefinirDadosMsg();
    ComporEnvelopeSoap();
    SalvarEnvio();
    return TratarResposta();
}

bool TNFSeGerarLoteRPS::TratarResposta()
{
    FPMsg.clear();
    FaMsg.clear();
    if (FNotasFiscais.Count() > 0) {
        QString pasta = FPConfiguracoes->Arquivos().PathSalvar();
        if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
            pasta += QLatin1Char('/');
        // Tells the first note where the batch's file is, under the same name that SalvarEnvio
        // builds. Changing one of the two means changing the other.
        FNotasFiscais.Items(0).NomeArq = pasta + PrefixoDosArquivos() + QLatin1Char('-') + FPArqEnv + QStringLiteral(".xml");
    }
    return true;
}

TWebServices::TWebServices(TZUDaNFSe& owner, TNotasFiscais& notas)
    : FDono(owner), FNotas(notas), CancNFSe(owner, notas), EnviarLoteRPS(owner, notas), GerarLoteRPS(owner, notas),
      ConsNFSeRps(owner, notas), EnvioWebService(owner, notas)
{
}

bool TWebServices::ConsultaLoteRps(const QString& ANumLote, const QString& AProtocolo)
{
    ConsLote.NumeroLote = ANumLote;
    ConsLote.ProtocoloLote = AProtocolo;
    return ConsLote.Executar();
}

bool TWebServices::ConsultaNFSe(TDataHora ADataInicial, TDataHora ADataFinal, const QString& ANumeroNFSe, int APagina,
                                const QString& ACNPJTomador, const QString& AIMTomador, const QString& ANomeInter,
                                const QString& ACNPJInter, const QString& AIMInter, const QString& ASerie,
                                const QString& ANumeroLote)
{
    // Each argument is copied into the service, empty ones too, so nothing from an earlier query
    // is sent again.
    ConsNFSe.DataInicial = ADataInicial;
    ConsNFSe.DataFinal = ADataFinal;
    ConsNFSe.NumeroNFSe = ANumeroNFSe;
    ConsNFSe.Pagina = APagina;
    ConsNFSe.CNPJTomador = ACNPJTomador;
    ConsNFSe.IMTomador = AIMTomador;
    ConsNFSe.NomeInter = ANomeInter;
    ConsNFSe.CNPJInter = ACNPJInter;
    ConsNFSe.IMInter = AIMInter;
    ConsNFSe.Serie = ASerie;
    ConsNFSe.NumeroLote = ANumeroLote;
    return ConsNFSe.Executar();
}

// Sends the batch to the test operation and, if it was accepted and the settings ask for it,
// follows with the queries. Protocol and batch number are handed to the query services whatever
// the outcome, so a later query by the caller starts from them.
bool TWebServices::TestaEnvio(const QString& ALote)
{
    using P = TnfseProvedor;
    TesteEnvioLoteRPS.NumeroLote = ALote;
    const bool aceito = TesteEnvioLoteRPS.Executar();
    ConsSitLoteRPS.ProtocoloLote = ConsLote.ProtocoloLote = TesteEnvioLoteRPS.Protocolo();
    ConsSitLoteRPS.NumeroLote = ConsLote.NumeroLote = TesteEnvioLoteRPS.NumeroLote;
    if (!FDono.Configuracoes().Geral().ConsultaLoteAposEnvio || !aceito)
        return aceito;
    const P p = TesteEnvioLoteRPS.Provedor();
    // Its result is not looked at: the query waits until the batch is settled or the attempts run
    // out, which gives the town time before the batch itself is asked for.
    if (pnfsConversao::ProvedorToVersaoNFSe(p) == TVersaoNFSe::ve100 && p != P::proGoverna)
        ConsSitLoteRPS.Executar();
    if (p == P::proEL || p == P::proInfisc || p == P::proGoverna || p == P::proInfiscv11)
        return true;
    if (!ConsLote.Executar()) {
        FDono.GerarException(ConsLote.Msg());
        return false;
    }
    return true;
}

// Sends a synchronous batch and asks for its notes when the answer did not bring them. The queries
// follow only where the settings want them and the batch was accepted.
bool TWebServices::EnviaSincrono(const QString& ALote)
{
    using P = TnfseProvedor;
    EnviarSincrono.NumeroLote = ALote;
    const bool enviado = EnviarSincrono.Executar();
    if (EnviarSincrono.NotaRetornada())
        return enviado;
    ConsSitLoteRPS.ProtocoloLote = ConsLote.ProtocoloLote = EnviarSincrono.Protocolo();
    ConsSitLoteRPS.NumeroLote = EnviarSincrono.NumeroLote;
    TConfiguracoesNFSe& c = FDono.Configuracoes();
    if (!c.Geral().ConsultaLoteAposEnvio || !enviado)
        return enviado;
    const P p = EnviarSincrono.Provedor();
    const TVersaoNFSe versao = pnfsConversao::ProvedorToVersaoNFSe(p);
    if (versao == TVersaoNFSe::ve100)
        ConsSitLoteRPS.Executar();
    if (p == P::proInfisc || p == P::proInfiscv11
        || (p == P::pro4R && c.WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao))
        return true;
    // The query is repeated for the 2.00 providers and for IssDSF and Siat. For other 1.00
    // providers the situation query above has already done the waiting.
    return ConsultarLoteAposEnvio(ALote, versao == TVersaoNFSe::ve200 || p == P::proIssDSF || p == P::proSiat);
}

// Waits, asks for the batch and, with `repetir`, asks again while it is reported as not processed:
// with 3 attempts, up to 4 queries, at least a second apart. When the last one did not succeed,
// the error is raised with the town's message, or with a text of its own when the town gave none.
bool TWebServices::ConsultarLoteAposEnvio(const QString& ALote, bool repetir)
{
    TWebServicesConf& ws = FDono.Configuracoes().WebServices();
    if (ws.AguardarConsultaRet > 0)
        FDono.Aguardar(std::chrono::milliseconds(ws.AguardarConsultaRet));
    // Idle again however the queries end, a failure thrown by one included.
    struct Ocioso {
        TZUDaNFSe& c;
        ~Ocioso() { c.SetStatus(TStatusZUDaNFSe::stNFSeIdle); }
    } ocioso{FDono};
    bool consultado = ConsLote.Executar();
    if (repetir)
        for (int tentativas = 0; ConsLote.LoteNaoProc() && tentativas < ws.Tentativas(); ++tentativas) {
            FDono.Aguardar(std::chrono::milliseconds(std::max(1000u, ws.IntervaloTentativas())));
            consultado = ConsLote.Executar();
        }
    if (!consultado) {
        FDono.GerarException(ConsLote.Msg().isEmpty() ? QStringLiteral("O lote %1 ainda não foi processado.").arg(ALote)
                                                      : ConsLote.Msg());
        return false;
    }
    return true;
}

bool TWebServices::Gera(const QString& ARps, const QString& ALote)
{
    Gerar.NumeroRps = ARps;
    Gerar.NumeroLote = ALote;
    return Gerar.Executar();
}

bool TWebServices::ConsultaNFSeporRps(const QString& ANumero, const QString& ASerie, const QString& ATipo,
                                      const QString& ANumLote, int ACodMunicipioTOM)
{
    ConsNFSeRps.NumeroRps = ANumero;
    ConsNFSeRps.Serie = ASerie;
    ConsNFSeRps.Tipo = ATipo;
    ConsNFSeRps.NumeroLote = ANumLote;
    ConsNFSeRps.CodMunicipioTOM = ACodMunicipioTOM;
    return ConsNFSeRps.Executar();
}

bool TWebServices::GeraLote(const QString& ALote, int AqMaxRps, bool ASincrono)
{
    GerarLoteRPS.NumeroLote = ALote;
    GerarLoteRPS.qMaxRps = AqMaxRps;
    GerarLoteRPS.Sincrono = ASincrono;
    return GerarLoteRPS.Executar();
}

// Sends a batch and follows it as far as the settings ask. EL needs a session around the batch: it
// is opened first, its hash travels with the batch, and without a session nothing is sent.
bool TWebServices::Envia(const QString& ALote)
{
    using P = TnfseProvedor;
    const P p = FDono.Configuracoes().Geral().Provedor();
    if (p == P::proEL) {
        AbrirSessao.NumeroLote = ALote;
        const bool aberta = AbrirSessao.Executar();
        EnviarLoteRPS.HashIdent = AbrirSessao.HashIdent;
        if (!aberta) {
            FDono.GerarException(AbrirSessao.Msg());
            return false;
        }
    }
    EnviarLoteRPS.NumeroLote = ALote;
    EnviarLoteRPS.qMaxRps = 50;
    bool enviado = EnviarLoteRPS.Executar();
    if (p == P::proEL) {
        FecharSessao.NumeroLote = ALote;
        FecharSessao.HashIdent = EnviarLoteRPS.HashIdent;
        // FecharSessao stands on the left of the condition, so the session is closed even when the
        // batch was refused. Swapping the two would skip the closing.
        enviado = FecharSessao.Executar() && enviado;
    }
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), p) != ps.end(); };
    // The queries go by what the sending service holds after the answer, since the town may have
    // given the batch another number.
    ConsSitLoteRPS.ProtocoloLote = ConsLote.ProtocoloLote = EnviarLoteRPS.Protocolo();
    ConsSitLoteRPS.NumeroLote = ConsLote.NumeroLote = EnviarLoteRPS.NumeroLote;
    TConfiguracoesNFSe& c = FDono.Configuracoes();
    if (!c.Geral().ConsultaLoteAposEnvio || !enviado)
        return enviado;
    // The version decides how the result is awaited: 1.00 providers outside the list are polled
    // for the situation and then asked for the batch once, while 2.00 providers are asked for the
    // batch itself, again and again until it is processed.
    const TVersaoNFSe versao = pnfsConversao::ProvedorToVersaoNFSe(p);
    if (versao == TVersaoNFSe::ve100 && !eh({P::proIssDSF, P::proGoverna, P::proSMARAPD, P::proIPM, P::proSiat}))
        ConsSitLoteRPS.Executar();
    if (eh({P::proInfisc, P::proGoverna, P::proInfiscv11, P::proIPM, P::proGiap}))
        return true;
    return ConsultarLoteAposEnvio(ALote, versao == TVersaoNFSe::ve200);
}

bool TWebServices::SubstituiNFSe(const QString& ACodigoCancelamento, const QString& ANumeroNFSe,
                                 const QString& AMotivoCancelamento)
{
    if (FNotas.Count() == 0) {
        FDono.GerarException(QStringLiteral("ERRO: Nenhum RPS adicionado ao Lote"));
        // Thrown here as well, since GerarException may come back when a log hook takes the error
        // as handled, and Items(0) is read below.
        throw EZUDaNFSeException(QStringLiteral("ERRO: Nenhum RPS adicionado ao Lote"));
    }
    SubNFSe.CodigoCancelamento = ACodigoCancelamento;
    SubNFSe.NumeroNFSe = ANumeroNFSe;
    SubNFSe.MotivoCancelamento = AMotivoCancelamento;
    // The number of the replacing RPS is that of the first loaded note; the cancelled note is
    // given by ANumeroNFSe.
    SubNFSe.NumeroRps = FNotas.Items(0).NFSe().IdentificacaoRps.Numero;
    return SubNFSe.Executar();
}

bool TWebServices::ConsultaURL(const QString& ACNPJPrestador, const QString& AIMPrestador, const QString& ANumeroNFSe,
                               const QString& ACodigoTribMun)
{
    ConsURL.CNPJPrestador = ACNPJPrestador;
    ConsURL.IMPrestador = AIMPrestador;
    ConsURL.NumeroNFSe = ANumeroNFSe;
    ConsURL.CodigoTribMun = ACodigoTribMun;
    return ConsURL.Executar();
}

bool TWebServices::ConsultaSituacao(const QString& AProtocolo, const QString& ANumLote)
{
    ConsSitLoteRPS.ProtocoloLote = AProtocolo;
    ConsSitLoteRPS.NumeroLote = ANumLote;
    return ConsSitLoteRPS.Executar();
}

bool TWebServices::EnviarMensagem(const QString& xml, const QString& url, const QString& soapAction)
{
    EnvioWebService.XMLEnvio = xml;
    EnvioWebService.URLEnvio = url;
    EnvioWebService.SoapActionEnvio = soapAction;
    return EnvioWebService.Executar();
}

// Cancels a note and then, for providers that allow it, asks for it again to refresh what is
// loaded. The result is that of the cancellation alone: a failure in the query afterwards is
// swallowed and does not change it.
bool TWebServices::CancelaNFSe(const QString& ACodigoCancelamento, const QString& ANumeroNFSe,
                               const QString& AMotivoCancelamento, const QString& ANumeroLote,
                               const QString& ACodigoVerificacao, const QString& ASerieNFSe, const QString& ANumeroRps,
                               const QString& ASerieRps, double AValorNFSe)
{
    CancNFSe.CodigoCancelamento = ACodigoCancelamento;
    CancNFSe.NumeroNFSe = ANumeroNFSe;
    CancNFSe.MotivoCancelamento = AMotivoCancelamento;
    CancNFSe.NumeroLote = ANumeroLote;
    CancNFSe.CodigoVerificacao = ACodigoVerificacao;
    CancNFSe.SerieNFSe = ASerieNFSe;
    CancNFSe.NumeroRps = ANumeroRps;
    CancNFSe.SerieRps = ASerieRps;
    CancNFSe.ValorNFSe = AValorNFSe;
    const bool cancelada = CancNFSe.Executar();
    using P = TnfseProvedor;
    const P p = CancNFSe.Provedor();
    const auto eh = [&](std::initializer_list<P> ps) { return std::find(ps.begin(), ps.end(), p) != ps.end(); };
    if (cancelada && p == P::proSystemPro) {
        // Its cancelled NFS-e asked for by number, to show what the town now holds.
        if (const unsigned espera = FDono.Configuracoes().WebServices().AguardarConsultaRet; espera > 0)
            FDono.Aguardar(std::chrono::milliseconds(espera));
        try {
            // Taken from the service and not from the argument, because DefinirDadosMsg fills in
            // the number of the loaded note when the caller gave none.
            ConsNFSe.NumeroNFSe = CancNFSe.NumeroNFSe;
            ConsNFSe.Pagina = 1;
            ConsNFSe.Executar();
        } catch (const std::exception&) {
        }
        return cancelada;
    }
    if (!cancelada || FNotas.Count() == 0
        || eh({P::proISSNet, P::proEL, P::proCONAM, P::proABase, P::proSMARAPD, P::proIPM, P::proCenti, P::proAssessorPublico,
               P::proSigIss, P::proSystemPro, P::proWebISSv2, P::proEgoverneISS, P::proInfisc, P::proInfiscv11, P::proSafeWeb,
               P::proTiplanv2, P::proTcheInfov2, P::proGiap, P::proAEG}))
        return cancelada;
    // The note is asked for again so that it shows what the town now holds; the town's answer to the
    // cancellation decides, whatever this query comes to.
    if (const unsigned espera = FDono.Configuracoes().WebServices().AguardarConsultaRet; espera > 0)
        FDono.Aguardar(std::chrono::milliseconds(espera));
    // The list holds its notes by pointer, so this reference stays good even if the query adds
    // another note.
    const TNFSe& nota = FNotas.Items(0).NFSe();
    try {
        ConsultaNFSeporRps(nota.IdentificacaoRps.Numero, nota.IdentificacaoRps.Serie,
                           pnfsConversao::TipoRPSToStr(nota.IdentificacaoRps.Tipo));
    } catch (const std::exception&) {
    }
    return cancelada;
}

} // namespace kiv::fiscal::nfselegado
