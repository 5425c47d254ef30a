/*
 * Talks to the tax authority's NF-e and NFC-e web services: it builds request XML, finds address
 * and SOAP names, and reads replies into fields, documents and saved files. Constant ServicoNFe
 * rows describe the services, and TNFeWebService turns a row into layout, file names, service and
 * action. Subclasses fill FPDadosMsg on the way out and take FPRetornoWS apart on the way back.
 * DefinirURL must run before DefinirDadosMsg, because it sets the version, and often the
 * environment, that the message carries. TWebServices holds the service objects and chains a batch
 * sending to its receipt query over the same list of documents.
 */
#include "fiscal/nfe/webservices/TNFeWebServices.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ValidacoesFiscais.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/TProcNFe.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/webservices/TNotasFiscais.h"
#include "platform/text/Digits.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <zlib.h>

namespace kiv::fiscal::nfe {

namespace {

const QString kCRLF = QString::fromLatin1(fiscal::kCRLF);

QString dataHoraTexto(const QDateTime& dh) { return TextoDataHoraLog(dh); }
QString ambienteCodigo(TZUDaTipoAmbiente a) { return CodigoAmbiente(a); }

// In SVC contingency the address is looked up under the contingency authority, whatever state is
// passed in. With teSVCAN, cUF 29 gives "SVC-AN"; in any form other than the two tested here it
// gives that state's own abbreviation.
QString ufDaFormaEmissao(TConfiguracoesNFe& c, int cUF)
{
    if (c.Geral().FormaEmissao == TZUDaTipoEmissao::teSVCAN)
        return QStringLiteral("SVC-AN");
    if (c.Geral().FormaEmissao == TZUDaTipoEmissao::teSVCRS)
        return QStringLiteral("SVC-RS");
    return CodigoUFToSigla(cUF);
}

// Compresses the whole input with a single deflate call, so the output buffer must be large enough
// from the start. Any result other than Z_STREAM_END means the stream is incomplete and raises an
// exception, so no truncated batch is returned.
QByteArray gzip(const QByteArray& dados)
{
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer instead of its own
    // wrapper: 16 + 15 = 31. A plain zlib stream would not be readable as gzip at the other end.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EZUDaNFeException(QStringLiteral("Erro ao compactar o lote"));
    QByteArray saida;
    // deflateBound gives the worst-case size for these settings and needs the initialised stream,
    // so it comes after deflateInit2. Data that does not compress still fits, which lets the one
    // Z_FINISH call complete.
    saida.resize(qsizetype(deflateBound(&z, uLong(dados.size()))) + 32);
    // zlib declares next_in without const, hence the cast; deflate reads this buffer and does not
    // write to it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    const int r = deflate(&z, Z_FINISH);
    // The buffer is cut down to the bytes really written, read before deflateEnd frees the stream.
    // The result is tested after deflateEnd, so the zlib state is released on the failing path
    // too.
    saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw EZUDaNFeException(QStringLiteral("Erro ao compactar o lote"));
    return saida;
}

// Linear search for the document with this access key. The prefix is taken off the searched key
// and the rest must equal NumID exactly. Returns a pointer to the list's own element, or null when
// the key is not in the batch, so callers must test it; with duplicate keys the first one wins.
NotaFiscal* notaDaChave(TNotasFiscais& notas, const QString& chave)
{
    const QString k = RemoverPrefixoChaveAcesso(chave);
    for (int i = 0; i < notas.Count(); ++i)
        if (notas.Items(i).NumID() == k)
            return &notas.Items(i);
    return nullptr;
}

// Copies one protocol, with its raw XML, into the document's protocol record. The layout version
// and the document XML in that record are left alone, so a caller that needs them sets them
// itself, as AtualizarNota does with Versao.
void aplicarProtocolo(TProcNFe& p, const TProtDFe& prot)
{
    p.tpAmb = prot.tpAmb;
    p.verAplic = prot.verAplic;
    p.chNFe = prot.chDFe;
    p.dhRecbto = prot.dhRecbto;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.cStat = prot.cStat;
    p.xMotivo = prot.xMotivo;
    p.cMsg = prot.cMsg;
    p.xMsg = prot.xMsg;
    p.XML_prot = prot.XMLprotDFe;
}

// The processed events of a situation reply, from the first one to the reply's end, and their version.
struct EventosDaConsulta {
    QString xml;
    QString versao;
};

// Cuts the events out as text and does not rebuild them from parsed fields, so their signed
// content stays character for character as it was received. A reply without events gives an empty
// xml, which callers test before saving.
EventosDaConsulta eventosDaConsulta(const QString& retWS)
{
    const qsizetype de = retWS.indexOf(QLatin1String("<procEventoNFe"));
    if (de < 0)
        return {};
    const qsizetype ate = retWS.indexOf(QLatin1String("</retConsSitNFe"));
    EventosDaConsulta e;
    // When the closing tag is missing, a length of -1 makes mid() run to the end of the text.
    // Otherwise the length is the distance between the tags: events at 300 and the closing tag at
    // 900 give 600 characters.
    e.xml = retWS.mid(de, ate < 0 ? -1 : ate - de);
    static const QRegularExpression reVersao(QStringLiteral("versao=\"([^\"]*)\""));
    // Takes the first versao attribute in the cut text, and SalvarProcEventos applies that one
    // value to all the events. The pattern needs double quotes; with no match the version stays
    // empty.
    e.versao = reVersao.match(e.xml).captured(1);
    return e;
}

// Stops the handling of a reply when the digest in the protocol differs from the one in the signed
// document, which means the authority answered for other content. Call it before writing to the
// document, so that a mismatch leaves that document as it was.
void conferirDigest(const TProtDFe& prot, NotaFiscal& nota, bool validar)
{
    if (validar && !DigestConfere(prot.digVal, nota.NFe.signature.DigestValue))
        throw EZUDaNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID()
                                + QStringLiteral(" não confere."));
}

using St = TStatusZUDaNFe;
using L = TLayOut;
// In rows with this value, DefinirNomes uses the names built in here just as a fallback, for a
// service or an action that the address lookup left empty.
constexpr ServicoNFe::Manter kDaConfiguracao = ServicoNFe::Manter::Ambos;

// With acao left empty the SOAP action becomes equal to the service, namespace included, because
// DefinirNomes appends the empty text to it. With manter left out, both names are built from the
// row and names from the settings are overwritten.
constexpr ServicoNFe::Nomes nomes(const char* servico, const char* acao = "",
                                  ServicoNFe::Manter manter = ServicoNFe::Manter::Nenhum)
{
    return {servico, acao, manter};
}

// One row a service: status, layout, request and reply files; names at 4.00 (where the settings' service and action
// win), before 4.00, in Bahia's 3.10 and in the old batch reception; the integrator's method.
constexpr ServicoNFe kStatusServico{St::stNFeStatusServico, L::LayNfeStatusServico, "ped-sta", "sta",
                                    nomes("NFeStatusServico4", "/nfeStatusServicoNF", kDaConfiguracao),
                                    nomes("NfeStatusServico2"), nomes("NfeStatusServico", "/NfeStatusServicoNF"), {},
                                    "NfeStatusServico2Soap12"};
// The last set of names, NfeRecepcao2, applies while FPLayout is still this row's own layout. Once
// DefinirURLDoLote switches FPLayout to the authorisation layout, the choice falls to the version
// instead.
constexpr ServicoNFe kRecepcao{St::stNFeRecepcao, L::LayNfeRecepcao, "env-lot", "rec",
                               nomes("NFeAutorizacao4", "/nfeAutorizacaoLote", kDaConfiguracao),
                               nomes("NfeAutorizacao"), {}, nomes("NfeRecepcao2"), nullptr};
constexpr ServicoNFe kRetRecepcao{St::stNFeRetRecepcao, L::LayNfeRetRecepcao, "ped-rec", "pro-rec",
                                  nomes("NFeRetAutorizacao4", "/nfeRetAutorizacaoLote", kDaConfiguracao),
                                  nomes("NfeRetAutorizacao"), {}, nomes("NfeRetRecepcao2"), "NfeRetAutorizacaoLote12"};
// The single receipt query differs from the batch's query by its status alone. Copying the row
// keeps the layout and the names of both in step when one of them is edited.
constexpr ServicoNFe kRecibo = [] {
    ServicoNFe s = kRetRecepcao;
    s.status = St::stNFeRecibo;
    return s;
}();
constexpr ServicoNFe kConsulta{St::stNFeConsulta, L::LayNfeConsulta, "ped-sit", "sit",
                               nomes("NFeConsultaProtocolo4", "/nfeConsultaNF", kDaConfiguracao),
                               nomes("NfeConsulta2"), nomes("NfeConsulta"), {}, "NfeConsulta2Soap12"};
constexpr ServicoNFe kEvento{St::stNFeEvento, L::LayNFeEvento, "ped-eve", "eve",
                             nomes("NFeRecepcaoEvento4", "/nfeRecepcaoEvento", kDaConfiguracao),
                             nomes("RecepcaoEvento"), {}, {}, nullptr};
// Bahia's voiding keeps a service the settings name, not their action.
constexpr ServicoNFe kInutilizacao{St::stNFeInutilizacao, L::LayNfeInutilizacao, "ped-inu", "inu",
                                   nomes("NFeInutilizacao4", "/nfeInutilizacaoNF", kDaConfiguracao),
                                   nomes("NfeInutilizacao2"),
                                   nomes("NfeInutilizacao", "/NfeInutilizacao", ServicoNFe::Manter::Servico), {},
                                   "NfeInutilizacao2Soap12"};
constexpr ServicoNFe kCadastro{St::stNFeCadastro, L::LayNfeCadastro, "ped-cad", "cad",
                               nomes("CadConsultaCadastro4", "/consultaCadastro", kDaConfiguracao),
                               nomes("CadConsultaCadastro2"), {}, {}, "CadConsultaCadastro2Soap12"};
// This row and the next one have no names for versions before 4.00, so NomesDoServico falls back
// to the v4 names on older settings too. They also keep nothing from the settings: service and
// action are built from the WSDL namespace.
constexpr ServicoNFe kCSC{St::stAdmCSCNFCe, L::LayAdministrarCSCNFCe, "ped-csc", "csc",
                          nomes("CscNFCe", "/admCscNFCe"), {}, {}, {}, nullptr};
constexpr ServicoNFe kDistribuicao{St::stDistDFeInt, L::LayDistDFeInt, "con-dist-dfe", "dist-dfe",
                                   nomes("NFeDistribuicaoDFe", "/nfeDistDFeInteresse"), {}, {}, {}, nullptr};
constexpr ServicoNFe kEnvioLivre{St::stEnvioWebService, L::LayNfeStatusServico, "", "", {}, {}, {}, {}, nullptr};

} // namespace

// An empty digest in the protocol counts as a match, since there is nothing to compare. Otherwise
// the comparison is exact and case-sensitive, as Base64 text requires, so an empty document digest
// fails against a filled protocol digest.
bool DigestConfere(const QString& digValProtocolo, const QString& digestDocumento)
{
    return digValProtocolo.isEmpty() || digValProtocolo == digestDocumento;
}

// ---- frame

TNFeWebService::TNFeWebService(TZUDaNFe* AOwner, const ServicoNFe& servico)
    : TDFeWebService(AOwner), FPServicoNFe(servico)
{
}

// Puts the row's values back because a run changes them: the batch and event services replace
// FPLayout, and TNFeRecepcao::PrefixoArquivo replaces FPArqResp. Without this, a second use of the
// object would start from the layout the first one chose.
void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPStatus = FPServicoNFe.status;
    FPLayout = FPServicoNFe.layout;
    FPArqEnv = QString::fromLatin1(FPServicoNFe.arqEnv);
    FPArqResp = QString::fromLatin1(FPServicoNFe.arqResp);
    // The owner is tested because Clear also runs while the object is being constructed, when one
    // may not have been given.
    if (FPDFeOwner)
        FPDFeOwner->SSL().UseCertificateHTTP = true;
}

// Opens a run by saving the SSL type and the SOAP header element, which FinalizarServico puts
// back. The copy must be taken before the header is cleared for 4.00; PrepararServicoDoLote also
// relies on it to bring the header back for an older batch.
void TNFeWebService::PrepararServico()
{
    TDFeWebService::PrepararServico();
    FOldSSLType = FPDFeOwner->SSL().SSLType;
    FOldHeaderElement = FPHeaderElement;
    if (ConfNFe().Geral().VersaoDF() == TpcnVersaoDF::ve400)
        FPHeaderElement.clear();
    NFeOwner().SetStatus(FPStatus);
}

// Takes model, state and environment from the owner's settings through the current layout. All
// four results are emptied first, so a lookup that finds nothing cannot leave the address or names
// of an earlier run in place.
void TNFeWebService::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    double versao = 0;
    NFeOwner().LerServicoDeParams(FPLayout, versao, FPURL, FPServico, FPSoapAction);
    FPVersaoServico = FormatarVersao(versao);
}

// Address lookup for services that choose model, state or environment themselves. The wanted
// version goes in, and whatever the lookup leaves in the variable becomes the version written in
// the message. FPServico and FPSoapAction are not emptied here; the registry query does that
// itself before calling.
void TNFeWebService::LerServico(const QString& modelo, const QString& uf, TZUDaTipoAmbiente ambiente,
                                const QString& servico, TpcnVersaoDF versaoDF)
{
    FPVersaoServico.clear();
    FPURL.clear();
    double versao = VersaoDFToDbl(versaoDF);
    FPDFeOwner->LerServicoDeParams(modelo, uf, ambiente, servico, versao, FPURL, FPServico, FPSoapAction);
    FPVersaoServico = FormatarVersao(versao);
}

// Picks the set of names, and the order of the tests matters. The old batch reception is
// recognised by the layout, so DefinirURL must have run. Then come 4.00 and rows without older
// names, then Bahia, then the general older names. With state 29, NF-e, 3.10 and normal emission
// the result is bahia; the same request in contingency gives anterior.
const ServicoNFe::Nomes& TNFeWebService::NomesDoServico(TpcnVersaoDF versaoDF, TpcnModeloDF modelo)
{
    const ServicoNFe& s = FPServicoNFe;
    if (s.recepcao.servico && FPLayout == s.layout)
        return s.recepcao;
    if (versaoDF == TpcnVersaoDF::ve400 || !s.anterior.servico)
        return s.v4;
    TConfiguracoesNFe& c = ConfNFe();
    if (s.bahia.servico && c.WebServices().UFCodigo() == 29 && modelo == TpcnModeloDF::moNFe
        && versaoDF == TpcnVersaoDF::ve310 && c.Geral().FormaEmissao == TZUDaTipoEmissao::teNormal)
        return s.bahia;
    return s.anterior;
}

// Merges the row's names with those the address lookup found. Nenhum overwrites both, Servico
// keeps a service that is not empty but rebuilds the action, and Ambos keeps whichever of the two
// is filled. An empty value is filled from the row in all three cases.
void TNFeWebService::DefinirNomes(const ServicoNFe::Nomes& nomes)
{
    if (nomes.manter == ServicoNFe::Manter::Nenhum || FPServico.isEmpty())
        FPServico = ObterNamespaceWsdl() + QLatin1String(nomes.servico);
    // Comes after the service because the action is built on it. With Manter::Servico, a
    // configured service "X" and the action "/NfeInutilizacao" give "X/NfeInutilizacao".
    if (nomes.manter != ServicoNFe::Manter::Ambos || FPSoapAction.isEmpty())
        FPSoapAction = FPServico + QLatin1String(nomes.acao);
}

void TNFeWebService::DefinirServicoEAction()
{
    TConfiguracoesNFe& c = ConfNFe();
    DefinirNomes(NomesDoServico(c.Geral().VersaoDF(), c.Geral().ModeloDF()));
}

// Closes a run: it undoes the changes PrepararServico made and sets the component idle. A saved
// header that was empty is not written back, so the current one then stays.
void TNFeWebService::FinalizarServico()
{
    FPDFeOwner->SSL().SSLType = FOldSSLType;
    if (!FOldHeaderElement.isEmpty())
        FPHeaderElement = FOldHeaderElement;
    NFeOwner().SetStatus(TStatusZUDaNFe::stIdle);
}

// The version normally comes from DefinirURL. When that left it empty, it is read from the
// settings for the current layout and stored, so the header and later uses of FPVersaoServico
// agree.
QString TNFeWebService::GerarVersaoDadosSoap()
{
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = NFeOwner().LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
}

// Finds the model in the access key itself, so a query about an NFC-e goes to the NFC-e address
// even when the settings say NF-e. An empty key, or a model other than 55 and 65, falls back to
// the configured model.
TpcnModeloDF TNFeWebService::ModeloDFDaChave(const QString& chave)
{
    const QString k = chave.trimmed();
    if (!k.isEmpty()) {
        const int m = ExtrairModeloChaveAcesso(k).toInt();
        if (m == 55)
            return TpcnModeloDF::moNFe;
        if (m == 65)
            return TpcnModeloDF::moNFCe;
    }
    return ConfNFe().Geral().ModeloDF();
}

// Joins the document and its protocol into one processed XML and makes that the document's
// XMLOriginal. It works in memory; writing to disk is left to GravarNota.
void TNFeWebService::MontarNFeProcessada(NotaFiscal& nota, const QString& xmlProt, const QString& versao)
{
    TProcNFe proc;
    // The document becomes an inner element of the new XML, and an XML declaration is allowed only
    // at the very start, so it is taken off here.
    proc.XML_NFe = SemDeclaracaoXml(nota.XMLOriginal());
    proc.XML_prot = xmlProt;
    proc.Versao = versao;
    AplicarOpcoesGerador(proc.Gerador().Opcoes);
    proc.setTimeZoneConf(&FPConfiguracoes->WebServices().TimeZoneConf);
    proc.GerarXML();
    nota.setXMLOriginal(proc.Gerador().ArquivoFormatoXML);
}

// Writes to up to two places: the file the document already has, if it still exists, and the path
// worked out from the settings.
void TNFeWebService::GravarNota(NotaFiscal& nota)
{
    QString gravado;
    if (!nota.NomeArq.isEmpty() && QFile::exists(nota.NomeArq)) {
        FPDFeOwner->Gravar(nota.NomeArq, nota.XMLOriginal(), {}, true);
        gravado = nota.NomeArq;
    }
    // When the calculated path is the file just rewritten, the second write is skipped. If nothing
    // was written above, gravado is empty and the document goes to the calculated path.
    if (nota.CalcularNomeArquivoCompleto() != gravado)
        nota.GravarXML();
}

// The XML in memory is updated whatever the settings say; they decide about the file alone. With
// Salvar and SalvarApenasNFeProcessadas both on, a document that is not Processada() is not
// written. It must be asked after the protocol has been applied.
void TNFeWebService::GravarNFeProcessada(NotaFiscal& nota, const QString& xmlProt, const QString& versao)
{
    MontarNFeProcessada(nota, xmlProt, versao);
    TArquivosConfNFe& a = ConfNFe().Arquivos();
    if (a.Salvar && !(a.SalvarApenasNFeProcessadas && !nota.Processada()))
        GravarNota(nota);
}

// ---- status

QDateTime corrigirDhRecbtoSVRS(const QString& url, const QDateTime& dhRecbto, const QDateTime& agora, int cUF)
{
    // Replies from any other host, and invalid dates, pass through unchanged. The host is taken
    // from the parsed address, so the same text in a path or query does not count.
    if (!dhRecbto.isValid() || !QUrl(url).host().contains(QLatin1String("svrs.rs.gov.br"), Qt::CaseInsensitive))
        return dhRecbto;
    // 2020 had no summer time: an offset other than that year's means the date is inside it.
    const bool verao = TTimeZoneConf::TimeZoneDaUF(cUF, agora.date()) != TTimeZoneConf::TimeZoneDaUF(cUF, QDate(2020, 1, 1));
    // An hour is taken off when the distance from the local clock exceeds 50 minutes, 3000
    // seconds, outside summer time. With the clock at 12:00, a receipt time of 13:00 is 3600
    // seconds away and becomes 12:00; 12:40 is 2400 seconds away and stays.
    if (qAbs(agora.secsTo(dhRecbto)) > 50 * 60 && !verao)
        return dhRecbto.addSecs(-3600);
    return dhRecbto;
}

// The constructor runs its own Clear because a base class constructor cannot reach an override of
// a class not yet built. The same holds for the other service constructors that call it.
TNFeStatusServico::TNFeStatusServico(TZUDaNFe* AOwner) : TNFeWebService(AOwner, kStatusServico) { Clear(); }

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    LimparStatus(FPConfiguracoes);
}

void TNFeStatusServico::DefinirDadosMsg()
{
    TWebServicesConf& ws = FPConfiguracoes->WebServices();
    TConsStatServ cons(FPVersaoServico, QStringLiteral("xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QLatin1Char('"'),
                       {}, true);
    cons.tpAmb = ws.Ambiente;
    cons.cUF = ws.UFCodigo();
    FPDadosMsg = cons.GerarXML();
}

bool TNFeStatusServico::TratarResposta()
{
    // The element around the result has a different name in different versions of the service, so
    // the candidates are listed together. FPRetWS then holds the inner reply, without the SOAP
    // envelope.
    FPRetWS = ExtrairResultadoSoap(FPRetornoWS, {QStringLiteral("nfeStatusServicoNF2Result"),
                                                 QStringLiteral("NfeStatusServicoNFResult"),
                                                 QStringLiteral("nfeResultMsg")});
    VerificarRetornoVazio();
    const bool emOperacao = LerStatus(FPRetWS, *FPConfiguracoes, FPMsg);
    // Must follow the reading of the reply, since it corrects the receipt time taken from there.
    // It uses the address that answered to recognise the host.
    dhRecbto = corrigirDhRecbtoSVRS(FPURL, dhRecbto, QDateTime::currentDateTime(), cUF);
    return emOperacao;
}

QString TNFeStatusServico::TextoLogRetorno() { return TextoLogStatus(); }

QString TNFeStatusServico::TextoErroInesperado(const std::exception&) { return TextoErroStatus(); }

// ---- batch reception

TNFeRecepcao::TNFeRecepcao(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner, kRecepcao), FNotasFiscais(ANotasFiscais)
{
    Clear();
}

// The batch's version comes from its first document, else from the settings.
void TNFeWebService::PrepararServicoDoLote(TNotasFiscais& notas, TpcnVersaoDF& versaoDF)
{
    bool ok = false;
    versaoDF = notas.Count() == 0 ? ConfNFe().Geral().VersaoDF() : DblToVersaoDF(ok, notas.Items(0).NFe.infNFe.Versao);
    // The qualified call is needed: the batch services override PrepararServico and call this
    // method from there, so a plain virtual call would recurse without end.
    TNFeWebService::PrepararServico();
    // The base step has just judged the header by the configured version; this line judges it
    // again by the batch's. A 3.10 document sent while the settings say 4.00 gets its header back
    // from the saved copy, and a 4.00 document goes without one.
    FPHeaderElement = versaoDF < TpcnVersaoDF::ve400 ? FOldHeaderElement : QString();
}

// Model and state come from the batch's first document, which must be of the configured environment;
// returns that environment.
TZUDaTipoAmbiente TNFeWebService::DefinirURLDoLote(TNotasFiscais& notas, TpcnVersaoDF versaoDF, TLayOut autorizacao,
                                      TLayOut recepcao)
{
    // The settings serve as defaults for an empty list, as when a receipt is queried with no
    // documents loaded.
    TConfiguracoesNFe& c = ConfNFe();
    TpcnModeloDF modelo = c.Geral().ModeloDF();
    int uf = c.WebServices().UFCodigo();
    if (notas.Count() > 0) {
        const TNFe& nfe = notas.Items(0).NFe;
        modelo = nfe.Ide.modelo == 65 ? TpcnModeloDF::moNFCe : TpcnModeloDF::moNFe;
        uf = nfe.Ide.cUF;
        // Checked before the address is looked up, so a document made for one environment is not
        // sent to the address of the other. Just the first document is compared.
        if (nfe.Ide.tpAmb != c.WebServices().Ambiente)
            throw EZUDaNFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                   "(Configuracoes.WebServices.Ambiente)"));
    }
    const TZUDaTipoAmbiente ambiente = c.WebServices().Ambiente;
    // FPLayout must be set before the next line, which takes the service name from it.
    // NomesDoServico reads it later too, to tell the old reception from the authorisation.
    FPLayout = TZUDaNFe::EhAutorizacao(versaoDF, modelo, uf) ? autorizacao : recepcao;
    LerServico(ModeloDFToPrefixo(modelo), ufDaFormaEmissao(c, uf), ambiente, LayOutToServico(FPLayout), versaoDF);
    return ambiente;
}

void TNFeRecepcao::Clear()
{
    TNFeWebService::Clear();
    LimparRecepcao(FPConfiguracoes);
    FRecibo.clear();
    // New reply objects, so no status, protocol or receipt from an earlier sending can be read as
    // the answer to the next one.
    FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>();
    FNFeRetorno = std::make_unique<TretEnvDFe>();
}

// Enforces the batch limits before anything is built or sent: one NFC-e, or fifty NF-e. A batch of
// 50 NF-e passes and one of 51 raises an exception that gives the count. The model comes from the
// settings here, not from the documents.
void TNFeRecepcao::PrepararServico()
{
    TConfiguracoesNFe& c = ConfNFe();
    const int n = FNotasFiscais.Count();
    if (c.Geral().ModeloDF() == TpcnModeloDF::moNFCe) {
        // Overrides an asynchronous request from the caller. TWebServices::Envia reads Sincrono
        // again after the run, so it sees this value and not the one it was given.
        Sincrono = true;
        if (n > 1)
            throw EZUDaNFeException(
                QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) excedido. Quantidade atual: ")
                + QString::number(n));
    } else if (n > 50) {
        throw EZUDaNFeException(
            QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ")
            + QString::number(n));
    }
    PrepararServicoDoLote(FNotasFiscais, FVersaoDF);
}

void TNFeRecepcao::DefinirURL()
{
    TpAmb = DefinirURLDoLote(FNotasFiscais, FVersaoDF, TLayOut::LayNfeAutorizacao, TLayOut::LayNfeRecepcao);
}

void TNFeRecepcao::DefinirServicoEAction()
{
    DefinirNomes(NomesDoServico(FVersaoDF, ConfNFe().Geral().ModeloDF()));
    // The suffix is added after the names are settled, so it also lands on an action taken from
    // the settings. With the names of the row, 4.00 ends in "nfeAutorizacaoLoteZIP" and 3.10 in
    // "NfeAutorizacaoLoteZip".
    if (Zipado) {
        FPSoapAction += FVersaoDF < TpcnVersaoDF::ve400 ? QStringLiteral("LoteZip") : QStringLiteral("ZIP");
        FPBodyElement = QStringLiteral("nfeDadosMsgZip");
    } else {
        // Written out, not left as it was, because an earlier zipped sending with the same object
        // would have left its own body element here.
        FPBodyElement = QStringLiteral("nfeDadosMsg");
    }
}

// Builds the batch by joining text. The signed documents are copied as they are and not generated
// again, because a changed character inside the signed part would break its signature.
void TNFeRecepcao::DefinirDadosMsg()
{
    QString indSinc;
    // The synchronous flag goes in for the authorisation layout, for NFC-e, or from 3.10 on. In
    // other cases indSinc stays empty and the element is left out of the message.
    if (FPLayout == TLayOut::LayNfeAutorizacao || ConfNFe().Geral().ModeloDF() == TpcnModeloDF::moNFCe
        || FVersaoDF >= TpcnVersaoDF::ve310)
        indSinc = QStringLiteral("<indSinc>") + (Sincrono ? QStringLiteral("1") : QStringLiteral("0"))
                  + QStringLiteral("</indSinc>");
    QString docs;
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        const QString& xml = FNotasFiscais.Items(i).XMLAssinado();
        const qsizetype a = xml.indexOf(QLatin1String("<NFe"));
        const qsizetype b = a >= 0 ? xml.indexOf(QLatin1String("</NFe>"), a) : -1;
        if (b < 0)
            throw EZUDaNFeException(QStringLiteral("NFe não encontrada no XML"));
        // The 4 is the length of "<NFe", so the attributes of the opening tag are kept. With the
        // tag at 100 and the closing tag at 1100, the copy starts at 104 and takes 996 characters.
        // Whatever lies outside, such as a declaration or a protocol, is dropped.
        docs += QStringLiteral("<NFe") + xml.mid(a + 4, b - a - 4) + QStringLiteral("</NFe>");
    }
    FPDadosMsg = QStringLiteral("<enviNFe xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QStringLiteral("\" versao=\"")
                 + FPVersaoServico + QStringLiteral("\"><idLote>") + FLote + QStringLiteral("</idLote>") + indSinc
                 + docs + QStringLiteral("</enviNFe>");
    // The order is declaration, UTF-8 bytes, gzip, then Base64, since compressed bytes cannot
    // stand in an XML text. The service has to undo the same steps backwards.
    if (Zipado)
        FPDadosMsg = QString::fromLatin1(
            gzip((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + FPDadosMsg).toUtf8()).toBase64());
    // The limit applies to the text in its final form, after any compression: 512000 is 500 times
    // 1024. A message of 614400 characters is refused and reported as 600 Kbytes.
    if (FPDadosMsg.size() > 512000)
        throw EZUDaNFeException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")
                                + QString::number(FPDadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
    // Drops the receipt of an earlier sending, so if this one fails no old number is left to be
    // queried.
    FRecibo.clear();
}

// Reads two kinds of answer. An asynchronous one yields a receipt to be queried later; a
// synchronous one may already carry the protocol, which is then checked, applied to its document
// and saved.
bool TNFeRecepcao::TratarResposta()
{
    FPRetWS = ExtrairResultadoSoap(
        FPRetornoWS, {QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
                      QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"),
                      QStringLiteral("nfeResultMsgZip"), QStringLiteral("nfeRecepcaoLote2Result")});
    VerificarRetornoVazio();
    // An NF-e before 3.10 takes the asynchronous path even when Sincrono is set, because its reply
    // is a receipt.
    const bool assincrono =
        !Sincrono || (ConfNFe().Geral().ModeloDF() == TpcnModeloDF::moNFe && FVersaoDF < TpcnVersaoDF::ve310);
    if (assincrono) {
        FNFeRetorno->XmlRetorno = FPRetWS;
        FNFeRetorno->LerXml();
        LerRetorno(*FNFeRetorno);
        dhRecbto = FNFeRetorno->dhRecbto;
        TMed = FNFeRetorno->tMed;
        FPMsg = xMotivo;
        FRecibo = FNFeRetorno->nRec;
        // Success here means that the batch was taken in, with FRecibo ready for the query. It
        // says nothing yet about the documents.
        return cStat == 103;
    }

    // The root element is renamed in a copy so that the situation reader can parse it:
    // "<retEnviNFe ...>" becomes "<retConsSitNFe ...>". FPRetWS keeps the reply as it came.
    QString texto = FPRetWS;
    if (texto.contains(QLatin1String("retEnviNFe"), Qt::CaseInsensitive))
        texto.replace(QLatin1String("retEnviNFe"), QLatin1String("retConsSitNFe"), Qt::CaseInsensitive);
    else if (texto.contains(QLatin1String("retConsReciNFe"), Qt::CaseInsensitive))
        texto.replace(QLatin1String("retConsReciNFe"), QLatin1String("retConsSitNFe"), Qt::CaseInsensitive);
    TRetConsSitNFe& r = *FNFeRetornoSincrono;
    r.XmlRetorno = texto;
    r.LerXml();
    // The synchronous answer keeps its protocol whatever its code, so a denial can be recorded.
    if (r.protNFe.XMLprotDFe.isEmpty()) {
        // When the situation reader finds no protocol, the receipt reader gets a try on the same
        // text and its first protocol is taken. With none there either, protNFe stays as it was.
        if (const auto prot = [&] {
                TRetConsReciDFe l;
                l.XmlRetorno = texto;
                l.LerXml();
                return l.ProtDFe;
            }();
            !prot.isEmpty())
            r.protNFe = prot.first();
    }
    LerRetorno(r);
    dhRecbto = r.dhRecbto;
    FRecibo = r.nRec;
    const TProtDFe& prot = r.protNFe;
    // The document's own answer takes precedence over the batch's. A batch at 104 whose protocol
    // says 204 ends with cStat 204 and the protocol's reason; without a protocol the batch's
    // values remain.
    cStat = prot.cStat > 0 ? prot.cStat : r.cStat;
    xMotivo = !prot.xMotivo.isEmpty() ? prot.xMotivo : r.xMotivo;
    FPMsg = xMotivo;

    // Both levels must agree: the batch is finished and the document has a processed status. The
    // raw r.cStat is tested, because the member cStat may already hold the document's status.
    const bool processado = r.cStat == 104 && TZUDaNFe::CstatProcessado(prot.cStat);
    // Without a key the answer concerns the batch as a whole, so there is no document to record it
    // on.
    if (prot.chDFe.isEmpty())
        return false;
    NotaFiscal* nota = notaDaChave(FNotasFiscais, prot.chDFe);
    if (processado)
        Protocolo = prot.nProt;
    // The protocol belongs to a key that is not in the list. Its status still decides the result,
    // but nothing is checked, applied or saved.
    if (!nota)
        return processado;
    conferirDigest(prot, *nota, FPConfiguracoes->Geral().ValidarDigest);
    // Authorised, denied or rejected: the document records the authority's answer, as the receipt path does.
    aplicarProtocolo(nota->NFe.procNFe, prot);
    // Environment and application version are taken from the reply's header and replace those just
    // copied from the protocol.
    nota->NFe.procNFe.tpAmb = r.tpAmb;
    nota->NFe.procNFe.verAplic = r.verAplic;
    // A rejected document keeps the status and reason applied above, but no processed XML is built
    // or saved for it.
    if (!processado)
        return false;
    GravarNFeProcessada(*nota, prot.XMLprotDFe, FPVersaoServico);
    return true;
}

QString TNFeRecepcao::TextoLogRetorno()
{
    if (Sincrono) {
        const TRetConsSitNFe& r = *FNFeRetornoSincrono;
        return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                              "Status Descrição: %5 \r\nUF: %6 \r\ndhRecbto: %7 \r\nchNFe: %8 \r\n")
            .arg(r.versao, ambienteCodigo(r.tpAmb), r.verAplic, QString::number(r.protNFe.cStat), r.protNFe.xMotivo,
                 CodigoUFToSigla(r.cUF), dataHoraTexto(r.dhRecbto), r.chNfe);
    }
    const TretEnvDFe& r = *FNFeRetorno;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\nRecibo: %7 \r\nRecebimento: %8 \r\nTempo Médio: %9 \r\n")
        .arg(r.versao, ambienteCodigo(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo,
             CodigoUFToSigla(r.cUF), r.nRec, dataHoraTexto(r.dhRecbto), QString::number(r.tMed));
}

// Besides the prefix, this sets the ending of the reply file's name, so FPArqResp must be read
// after the call. A synchronous reply with a receipt gives "pro-rec" under the receipt number;
// without one it gives "pro-lot" under the batch number.
QString TNFeRecepcao::PrefixoArquivo()
{
    QString prefixo = Lote();
    if (Sincrono) {
        if (!Recibo().isEmpty() && NumeroSeguroParaArquivo(Recibo())) {
            FPArqResp = QStringLiteral("pro-rec");
            prefixo = Recibo();
        } else {
            FPArqResp = QStringLiteral("pro-lot");
        }
    }
    // The batch number reaches a file name only as digits.
    return NumeroSeguroParaArquivo(prefixo) ? prefixo : TDFeWebService::PrefixoArquivo();
}

// ---- receipt query

TNFeConsultaReciboBase::TNFeConsultaReciboBase(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais,
                                               const ServicoNFe& servico)
    : TNFeWebService(AOwner, servico), FNotasFiscais(ANotasFiscais)
{
    // Runs this class's Clear even when a TNFeRetRecepcao is being built. Its override, which
    // takes protocols off documents, is not reached yet, so construction leaves the documents
    // alone.
    Clear();
}

void TNFeConsultaReciboBase::Clear()
{
    TNFeWebService::Clear();
    LimparRecibo(FPConfiguracoes);
    FNFeRetorno = std::make_unique<TRetConsReciDFe>();
}

void TNFeConsultaReciboBase::PrepararServico() { PrepararServicoDoLote(FNotasFiscais, FVersaoDF); }

void TNFeConsultaReciboBase::DefinirURL()
{
    TpAmb = DefinirURLDoLote(FNotasFiscais, FVersaoDF, TLayOut::LayNfeRetAutorizacao, TLayOut::LayNfeRetRecepcao);
}

void TNFeConsultaReciboBase::DefinirServicoEAction()
{
    DefinirNomes(NomesDoServico(FVersaoDF, ConfNFe().Geral().ModeloDF()));
}

void TNFeConsultaReciboBase::DefinirDadosMsg()
{
    TConsReciDFe cons(FPVersaoServico, QStringLiteral("xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QLatin1Char('"'),
                      QStringLiteral("NFe"));
    AplicarOpcoesGerador(cons.Gerador.Opcoes);
    // Environment comes from DefinirURL, which has checked it against the first document when
    // there is one.
    cons.tpAmb = TpAmb;
    cons.nRec = Recibo();
    cons.GerarXML();  // an odd receipt number is the authority's to refuse
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

void TNFeConsultaReciboBase::LerRetorno()
{
    LerResposta(*FNFeRetorno, {QStringLiteral("nfeRetAutorizacaoResult"), QStringLiteral("nfeRetAutorizacaoLoteResult"),
                               QStringLiteral("nfeResultMsg"), QStringLiteral("nfeRetRecepcao2Result")});
    // The qualified name selects the inherited method, which this class's own LerRetorno hides. It
    // must follow the parsing above, because it copies from the parsed reply.
    TCamposRecibo::LerRetorno(*FNFeRetorno);
    FPMsg = xMotivo;
    cMsg = FNFeRetorno->cMsg;
    xMsg = FNFeRetorno->xMsg;
}

QString TNFeConsultaReciboBase::TextoLogRetorno()
{
    const TRetConsReciDFe& r = *FNFeRetorno;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
        .arg(r.versao, ambienteCodigo(r.tpAmb), r.verAplic, r.nRec, QString::number(r.cStat), r.xMotivo,
             CodigoUFToSigla(r.cUF), QString::number(r.cMsg), r.xMsg);
}

// ---- the batch's receipt query

TNFeRetRecepcao::TNFeRetRecepcao(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeConsultaReciboBase(AOwner, ANotasFiscais, kRetRecepcao)
{
}

// The protocols the last reply applied are taken off their documents first.
void TNFeRetRecepcao::Clear()
{
    if (FNFeRetorno) {
        for (const TProtDFe& p : std::as_const(FNFeRetorno->ProtDFe))
            if (NotaFiscal* n = notaDaChave(FNotasFiscais, p.chDFe)) {
                TProcNFe& pr = n->NFe.procNFe;
                pr.verAplic.clear();
                pr.chNFe.clear();
                pr.dhRecbto = {};
                pr.nProt.clear();
                pr.digVal.clear();
                pr.cStat = 0;
                pr.xMotivo.clear();
                pr.cMsg = 0;
                pr.xMsg.clear();
            }
    }
    // Has to come last: it replaces FNFeRetorno with an empty object, and the loop above needs the
    // old protocol list to know which documents to reset.
    TNFeConsultaReciboBase::Clear();
}

// True means "still being processed, ask again" and not success. Executar repeats the query as
// long as it gets true.
bool TNFeRetRecepcao::TratarResposta()
{
    LerRetorno();
    return cStat == 105;
}

void TNFeRetRecepcao::FinalizarServico()
{
    // The loop holds its own status around every try.
    FPDFeOwner->SSL().SSLType = FOldSSLType;
    if (!FOldHeaderElement.isEmpty())
        FPHeaderElement = FOldHeaderElement;
}

// Queries the receipt until the batch is no longer in processing or the tries run out, and then
// applies the protocols to the documents.
bool TNFeRetRecepcao::Executar()
{
    TZUDaNFe& nfe = NFeOwner();
    nfe.SetStatus(TStatusZUDaNFe::stNFeRetRecepcao);
    // The destructor sets the component idle on every way out, including an exception from a
    // query. FinalizarServico of this class leaves the status alone for that reason.
    struct Ocioso {
        TZUDaNFe& c;
        ~Ocioso() { c.SetStatus(TStatusZUDaNFe::stIdle); }
    } ocioso{nfe};
    TWebServicesConf& ws = FPConfiguracoes->WebServices();
    if (ws.AguardarConsultaRet > 0)
        nfe.Aguardar(int(ws.AguardarConsultaRet));
    // The wait between queries is at least 1000, so an interval set to 0 cannot turn the loop into
    // a stream of requests; 5000 stays 5000.
    const int intervalo = std::max(int(ws.IntervaloTentativas()), 1000);
    Chamadas = 1;
    bool emProcessamento = TDFeWebService::Executar();
    int n = 0;
    // The first query was made before the loop, so there can be one more call than Tentativas().
    // With 5 tries and a batch that stays at 105, Chamadas ends at 6.
    while (emProcessamento && n < ws.Tentativas()) {
        ++n;
        nfe.Aguardar(intervalo);
        ++Chamadas;
        emProcessamento = TDFeWebService::Executar();
    }
    // A batch still at 105 after the last try ends here with false, and the documents are left
    // unchanged. The same receipt can be queried again later.
    return cStat == 104 ? AplicarProtocolos() : false;
}

// ---- single receipt query

TNFeRecibo::TNFeRecibo(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeConsultaReciboBase(AOwner, ANotasFiscais, kRecibo)
{
}

// Reports whether the batch is finished and stops there. Unlike the batch's query, it does not
// apply the protocols to the loaded documents.
bool TNFeRecibo::TratarResposta()
{
    LerRetorno();
    return cStat == 104;
}

// Runs after a finished batch and makes two passes: first over the protocols, to update the
// documents they name, then over the documents, to find those still unconfirmed.
bool TNFeRetRecepcao::AplicarProtocolos()
{
    const QList<TProtDFe>& protocolos = FNFeRetorno->ProtDFe;
    if (!protocolos.isEmpty()) {
        FPMsg = protocolos.first().xMotivo;
        xMotivo = FPMsg;
    }
    for (const TProtDFe& p : protocolos) {
        NotaFiscal* nota = notaDaChave(FNotasFiscais, p.chDFe);
        // A receipt may list documents that are not loaded; they are passed over.
        if (!nota)
            continue;
        // A mismatch throws in the middle of the list. Documents handled earlier in the loop keep
        // the protocols already applied and saved.
        conferirDigest(p, *nota, FPConfiguracoes->Geral().ValidarDigest);
        aplicarProtocolo(nota->NFe.procNFe, p);
        // Rejections were recorded by the line above as well, but a processed XML is built just
        // for a processed status.
        if (TZUDaNFe::CstatProcessado(p.cStat))
            GravarNFeProcessada(*nota, p.XMLprotDFe, FPVersaoServico);
    }
    bool algumaConfirmada = false;
    QString naoConfirmadas;
    // Goes through the documents and not the protocols, so one the reply did not mention is
    // reported too. A rejected note 15 gives a line such as "15->204-" followed by the reason.
    for (int i = 0; i < FNotasFiscais.Count(); ++i) {
        NotaFiscal& n = FNotasFiscais.Items(i);
        if (n.Confirmada())
            algumaConfirmada = true;
        else
            naoConfirmadas += QString::number(n.NFe.Ide.nNF) + QStringLiteral("->")
                              + QString::number(n.NFe.procNFe.cStat) + QLatin1Char('-') + n.NFe.procNFe.xMotivo
                              + kCRLF;
    }
    if (!naoConfirmadas.isEmpty())
        FPMsg = QStringLiteral("Nota(s) não confirmadas:") + kCRLF + naoConfirmadas;
    if (!protocolos.isEmpty()) {
        // From here on cStat is the first document's status and no longer the batch's 104.
        // Executar has tested the 104 before calling, so this must not move ahead of that test.
        ChaveNFe = protocolos.first().chDFe;
        Protocolo = protocolos.first().nProt;
        cStat = protocolos.first().cStat;
    }
    // One confirmed document is enough for true. A caller that needs all of them must look at the
    // documents or at the list in FPMsg.
    return algumaConfirmada;
}

// ---- consultation

TNFeConsulta::TNFeConsulta(TZUDaNFe* AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner, kConsulta), FNotasFiscais(ANotasFiscais)
{
    Clear();
}

void TNFeConsulta::Clear()
{
    TNFeWebService::Clear();
    LimparConsulta(FPConfiguracoes);
    RetNFeDFe.clear();
    protNFe = {};
    retCancNFe = {};
    procEventoNFe.clear();
}

// Stores the key without its prefix and only after it passes validation; an invalid one raises an
// exception and leaves the previous key in place. Setting the value already held returns at once.
void TNFeConsulta::setNFeChave(const QString& Value)
{
    if (Value == FNFeChave)
        return;
    const QString chave = RemoverPrefixoChaveAcesso(Value);
    if (!ValidarChaveAcesso(chave))
        throw EZUDaNFeException(QStringLiteral("Chave \"") + Value + QStringLiteral("\" inválida."));
    FNFeChave = chave;
}

// Model and state come from the key, so a document issued in another state is asked about at that
// state's service. The environment comes from the first loaded document, or from the settings when
// the list is empty.
void TNFeConsulta::DefinirURL()
{
    TConfiguracoesNFe& c = ConfNFe();
    const TpcnModeloDF modelo = ModeloDFDaChave(FNFeChave);
    cUF = ExtrairUFChaveAcesso(FNFeChave);
    TpAmb = FNotasFiscais.Count() > 0 ? FNotasFiscais.Items(0).NFe.Ide.tpAmb : c.WebServices().Ambiente;
    LerServico(ModeloDFToPrefixo(modelo), ufDaFormaEmissao(c, cUF), TpAmb, LayOutToServico(TLayOut::LayNfeConsulta),
               c.Geral().VersaoDF());
}

void TNFeConsulta::DefinirDadosMsg()
{
    TConsSitDFe cons(FPVersaoServico, QStringLiteral("xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QLatin1Char('"'),
                     QStringLiteral("NFe"));
    cons.tpAmb = TpAmb;
    cons.Chave = FNFeChave;
    FPDadosMsg = cons.GerarXML();
}

QString TNFeConsulta::MontarUFSoap() { return QStringLiteral("<cUF>") + QString::number(cUF) + QStringLiteral("</cUF>"); }

// Reads the situation of one key and works out which protocol, date and message describe it now. A
// cancellation outranks the authorisation, and a matching event outranks the cancellation record.
bool TNFeConsulta::TratarResposta()
{
    TRetConsSitNFe r;
    LerResposta(r, {QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"),
                    QStringLiteral("nfeResultMsg")});
    LerConsulta(r);
    FPMsg = XMotivo;
    bool achou = false;
    if (r.retCancNFe.cStat > 0) {
        retCancNFe = r.retCancNFe;
        achou = true;
        Protocolo = r.retCancNFe.nProt;
        DhRecbto = r.retCancNFe.dhRecbto;
        FPMsg = r.xMotivo;
    }
    protNFe = r.protNFe;
    if (!r.procEventoNFe.isEmpty()) {
        procEventoNFe = r.procEventoNFe;
        for (const TEventoConsultado& e : std::as_const(procEventoNFe)) {
            // These two event types replace protocol, date and message; others are kept in
            // procEventoNFe but do not change them. The loop does not stop at a match, so the last
            // one in the reply wins.
            if (e.tpEvento == QLatin1String("110111") || e.tpEvento == QLatin1String("110112")) {
                achou = true;
                Protocolo = e.nProt;
                DhRecbto = e.dhRegEvento;
                FPMsg = e.xMotivo;
            }
        }
    }
    // The authorisation protocol is used when nothing above was found. Otherwise a cancelled
    // document would show the protocol of its authorisation.
    if (!achou && !r.protNFe.nProt.isEmpty()) {
        Protocolo = r.protNFe.nProt;
        DhRecbto = r.protNFe.dhRecbto;
        FPMsg = r.protNFe.xMotivo;
    }
    // The code below needs the owner for settings and saving, so without one the reading ends
    // here.
    if (!FPDFeOwner)
        return true;
    const bool final = TZUDaNFe::CstatProcessado(cStat) || TZUDaNFe::CstatCancelada(cStat);
    if (!final)
        return false;
    // With documents loaded, the one with this key is updated and AtualizarNota sees to its
    // events. The direct saving further down is for a query made with an empty list.
    if (FNotasFiscais.Count() > 0) {
        if (NotaFiscal* nota = notaDaChave(FNotasFiscais, FNFeChave))
            AtualizarNota(*nota, r);
        return final;
    }
    if (ExtrairEventos && ConfNFe().Arquivos().SalvarEvento)
        if (const EventosDaConsulta eventos = eventosDaConsulta(FPRetWS); !eventos.xml.isEmpty())
            SalvarProcEventos(eventos.xml, eventos.versao);
    return final;
}

// Brings a loaded document in line with the reply. Protocolo and DhRecbto must already be set by
// TratarResposta, because the cancelled case copies them.
void TNFeConsulta::AtualizarNota(NotaFiscal& nota, const TRetConsSitNFe& r)
{
    TConfiguracoesNFe& c = ConfNFe();
    // A protocol in the reply calls for an update. A cancelled status with AtualizarXMLCancelado
    // off withdraws it, yet a processed protocol status calls for it again; the document then gets
    // its authorisation protocol through the else branch below.
    bool atualizar = !r.XMLprotNFe.isEmpty();
    if (atualizar && TZUDaNFe::CstatCancelada(r.cStat) && !c.Geral().AtualizarXMLCancelado)
        atualizar = false;
    if (!atualizar && TZUDaNFe::CstatProcessado(r.protNFe.cStat))
        atualizar = true;
    // Same digest rule as the authorisation.
    if (c.Geral().ValidarDigest && !DigestConfere(r.protNFe.digVal, nota.NFe.signature.DigestValue))
        throw EZUDaNFeException(QStringLiteral("DigestValue do documento ") + nota.NumID()
                                + QStringLiteral(" não confere."));
    // The status is recorded even when the XML is not updated, so the document in memory shows the
    // reply's code.
    nota.NFe.procNFe.cStat = r.cStat;
    if (!atualizar)
        return;
    // Here protocol number and date are the ones TratarResposta settled on, those of the
    // cancellation when the reply has one, while the digest stays that of the authorisation. The
    // XML is generated again from the fields.
    if (TZUDaNFe::CstatCancelada(r.cStat) && c.Geral().AtualizarXMLCancelado) {
        TProcNFe& p = nota.NFe.procNFe;
        p.tpAmb = r.tpAmb;
        p.verAplic = r.verAplic;
        p.chNFe = r.chNfe;
        p.dhRecbto = DhRecbto;
        p.nProt = Protocolo;
        p.digVal = r.protNFe.digVal;
        p.cStat = r.cStat;
        p.xMotivo = r.xMotivo;
        p.Versao = r.versao;
        nota.GerarXML();
    } else {
        aplicarProtocolo(nota.NFe.procNFe, r.protNFe);
        nota.NFe.procNFe.Versao = r.versao;
        // Single quotes in the protocol text are turned into double ones, so versao='4.00' becomes
        // versao="4.00". The reply's version is used for the wrapper, or the service's version
        // when the reply has none.
        MontarNFeProcessada(nota, QString(r.XMLprotNFe).replace(QLatin1Char('\''), QLatin1Char('"')),
                            r.versao.isEmpty() ? FPVersaoServico : r.versao);
    }

    RetNFeDFe.clear();
    const EventosDaConsulta eventos = eventosDaConsulta(FPRetWS);
    if (!eventos.xml.isEmpty()) {
        const QString& xml = nota.XMLOriginal();
        const qsizetype a = xml.indexOf(QLatin1String("<nfeProc"));
        // One past the end of the opening tag. If no '>' is found, indexOf gives -1 and the sum is
        // 0, which the ai > 0 test below rejects.
        const qsizetype ai = a >= 0 ? xml.indexOf(QLatin1Char('>'), a) + 1 : -1;
        const qsizetype b = xml.lastIndexOf(QLatin1String("</nfeProc>"));
        // The inside of nfeProc, without its tags, because a procNFe element takes their place.
        // Empty when the document has no such wrapper.
        const QString conteudo = ai > 0 && b > ai ? xml.mid(ai, b - ai) : QString();
        RetNFeDFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"") + r.versao
                    + QStringLiteral("\">") + conteudo + QStringLiteral("</procNFe>") + eventos.xml
                    + QStringLiteral("</NFeDFe>");
    }

    TArquivosConfNFe& a = c.Arquivos();
    // With saving off the work ends here: the document and RetNFeDFe are updated in memory, and no
    // file is written, the events' included.
    if (!a.Salvar)
        return;
    // The folder follows the issue date or today's date, according to the settings, so the same
    // document can land in different folders.
    const QDate data = a.EmissaoPathNFe ? nota.NFe.Ide.dEmi.date() : QDate::currentDate();
    QString pasta = a.GetPathNFe(data, nota.NFe.Emit.CNPJCPF, nota.NFe.Emit.IE, nota.NFe.Ide.modelo);
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    // The key becomes part of a file name, so it is checked for that use first. When it fails,
    // this file is skipped and the rest is still saved.
    if (!RetNFeDFe.isEmpty() && ChaveSeguraParaArquivo(FNFeChave))
        FPDFeOwner->Gravar(pasta + FNFeChave + QStringLiteral("-NFeDFe.xml"), RetNFeDFe, {}, true);
    GravarNota(nota);
    if (ExtrairEventos && !eventos.xml.isEmpty())
        SalvarProcEventos(eventos.xml, eventos.versao);
}

// Splits the text into single events and writes one file for each, in the folder for its type,
// CNPJ and date. The text is consumed from the front, so every turn of the loop makes it shorter.
void TNFeConsulta::SalvarProcEventos(const QString& eventos, const QString& versaoEventos)
{
    TArquivosConfNFe& a = ConfNFe().Arquivos();
    QString resto = eventos;
    static const QRegularExpression reId(QStringLiteral("Id=\"ID([^\"]*)\""));
    while (resto.contains(QLatin1String("<procEventoNFe"))) {
        const qsizetype de = resto.indexOf(QLatin1String("<procEventoNFe"));
        const qsizetype fim = resto.indexOf(QLatin1String("</procEventoNFe>"), de);
        // An event without its closing tag ends the loop; those before it have been saved.
        if (fim < 0)
            break;
        // The 16 is the length of "</procEventoNFe>". An event opening at 0 with its closing tag
        // at 500 is taken as 516 characters, and the rest starts at 516.
        const QString elemento = resto.mid(de, fim + 16 - de);
        resto = resto.mid(fim + 16);
        const qsizetype abre = elemento.indexOf(QLatin1Char('>'));
        // The opening tag is replaced by one with version and namespace, since a piece cut out of
        // the reply loses any namespace declared further up. For a piece of 100 characters whose
        // tag ends at 30, the inside is the 53 characters from 31 on.
        const QString xml = QStringLiteral("<procEventoNFe versao=\"") + versaoEventos + QStringLiteral("\" xmlns=\"")
                            + QString::fromLatin1(kNamespaceNFe) + QStringLiteral("\">")
                            + elemento.mid(abre + 1, elemento.size() - abre - 1 - 16) + QStringLiteral("</procEventoNFe>");
        // The id is event type (6), key (44) and sequence (2); a reply that sends anything else never names a file.
        const QString id = reId.match(xml).captured(1);
        static const QRegularExpression reIdSeguro(QStringLiteral("^\\d{6}[0-9A-Z]{44}\\d{2}$"));
        // An id in any other form is replaced by the current date and time, so the event is still
        // written under a name made here.
        const QString nome = reIdSeguro.match(id).hasMatch()
                                 ? id
                                 : QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        // The reader expects a reply with events below its root, so the single event gets a
        // temporary root element. That wrapper is not saved.
        TRetConsSitNFe leitor;
        leitor.XmlRetorno = QStringLiteral("<r>") + xml + QStringLiteral("</r>");
        leitor.LerXml();
        // value(0) returns a default event when the reader found none, where an index would be out
        // of range.
        const TEventoConsultado ev = leitor.procEventoNFe.value(0);
        bool ok = false;
        const TZUDaTipoEvento tipo = StrToTpEvento(ok, ev.tpEvento);
        QString pasta = a.GetPathEvento(tipo, ev.CNPJ, {}, ev.dhEvento.date());
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        if (a.SalvarEvento)
            FPDFeOwner->Gravar(pasta + nome + QStringLiteral("-procEventoNFe.xml"), xml, {}, true);
    }
}

QString TNFeConsulta::TextoLogRetorno()
{
    // The first arg call fills %1 to %9, and the second fills the lowest ones left, %10 and %11.
    // The order of the values must follow the numbers.
    return QStringLiteral("Versão Layout: %1 \r\nIdentificador: %2 \r\nAmbiente: %3 \r\nVersão Aplicativo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\nChave Acesso: %8 \r\n"
                          "Recebimento: %9 \r\nProtocolo: %10 \r\nDigest Value: %11 \r\n")
        .arg(versao, FNFeChave, ambienteCodigo(TpAmb), verAplic, QString::number(cStat), XMotivo,
             CodigoUFToSigla(cUF), FNFeChave, dataHoraTexto(DhRecbto))
        .arg(Protocolo, protNFe.digVal);
}

// ---- events

TNFeEnvEvento::TNFeEnvEvento(TZUDaNFe* AOwner, TEventoNFe& AEvento)
    : TNFeWebService(AOwner, kEvento), FEvento(AEvento)
{
    Clear();
}

void TNFeEnvEvento::Clear()
{
    TNFeWebService::Clear();
    LimparEvento(FPConfiguracoes);
    FCNPJ.clear();
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL()
{
    TConfiguracoesNFe& c = ConfNFe();
    // Tested first because the address, the environment and the CNPJ are taken from the first
    // event, and first() needs a list that is not empty.
    if (FEvento.Evento.isEmpty())
        throw EZUDaNFeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    const TInfEvento& e = FEvento.Evento.first().InfEvento;
    FCNPJ = e.CNPJ;
    TpAmb = e.tpAmb;
    const QString chave = RemoverPrefixoChaveAcesso(e.chNFe);
    // The whole batch goes where its first event belongs. The route depends on the event type, the
    // emission form, the model, the configured state and the key's state, and it also decides the
    // layout used later for version and schema.
    const RotaEvento rota = RotearEvento(e.tpEvento, c.Geral().FormaEmissao,
                                         c.Geral().ModeloDF() == TpcnModeloDF::moNFCe, c.WebServices().UFCodigo(),
                                         CodigoUFToSigla(ExtrairUFChaveAcesso(chave)));
    FPLayout = rota.layout;
    FAutorizador = rota.autorizador;
    LerServico(ModeloDFToPrefixo(ModeloDFDaChave(chave)), FAutorizador, TpAmb, LayOutToServico(FPLayout),
               c.Geral().VersaoDF());
}

// Builds the unsigned batch, cuts it into events, signs them one by one and puts the batch
// together again. The result is validated as a whole, and then the detail of each event by itself,
// so an invalid event stops the sending.
void TNFeEnvEvento::DefinirDadosMsg()
{
    TEventoNFe lote;
    lote.idLote = idLote;
    lote.Versao = FPVersaoServico;
    lote.TimeZoneConf.Assign(FPConfiguracoes->WebServices().TimeZoneConf);
    // Starts as the error value, so a batch whose event type has no schema is refused below.
    TSchemaNFe esquema = TSchemaNFe::schErro;
    for (const TInfEventoCollectionItem& origem : std::as_const(FEvento.Evento)) {
        TInfEventoCollectionItem& novo = lote.New();
        novo.InfEvento = origem.InfEvento;
        // Events take the environment of the first one, set by DefinirURL, so that the content
        // agrees with the address.
        novo.InfEvento.tpAmb = TpAmb;
        novo.InfEvento.setcOrgao(origem.InfEvento.cOrgao());
        novo.InfEvento.detEvento.setxCondUso(origem.InfEvento.detEvento.xCondUso());
        // Overwritten at every turn, so the last event's type chooses the schema for all details.
        // A batch is therefore expected to hold events of one type.
        esquema = schemaDoEvento(origem.InfEvento.tpEvento);
    }
    lote.GerarXML();
    const QString gerado = lote.XmlEnvio;
    // The space in "<evento " keeps the search from stopping at a longer tag name with the same
    // beginning. All before it becomes the header, which is put back unsigned.
    const qsizetype inicio = gerado.indexOf(QLatin1String("<evento "));
    const QString cabecalho = gerado.left(inicio);
    QString resto = gerado.mid(inicio, gerado.lastIndexOf(QLatin1String("</envEvento>")) - inicio);
    QString assinados;
    TDFeSSL& ssl = FPDFeOwner->SSL();
    ssl.CarregarCertificadoSeNecessario();
    while (!resto.isEmpty()) {
        const qsizetype fim = resto.indexOf(QLatin1String("</evento>"));
        if (fim < 0)
            break;
        // The 9 is the length of "</evento>", so the piece includes its closing tag. Signing needs
        // one complete element at a time.
        const QString pedaco = resto.left(fim + 9);
        resto = resto.mid(fim + 9);
        try {
            assinados += SemDeclaracaoXml(ssl.Assinar(pedaco, QStringLiteral("evento"), QStringLiteral("infEvento")));
        } catch (const EZUDaException& e) {
            throw EZUDaNFeException(QStringLiteral("Falha ao assinar o Envio de Evento \r\n") + e.message());
        }
    }
    FPDadosMsg = cabecalho + assinados + QStringLiteral("</envEvento>");
    // Kept for TratarResposta, which joins each signed event to its result in the processed XML.
    FEnviado = FPDadosMsg;

    QString msg;
    const QString arquivo = NFeOwner().GerarNomeArqSchema(FPLayout, FPVersaoServico.toDouble());
    // A missing schema fails without calling the validator, which leaves msg empty; that is why
    // the fixed text is chosen in that case.
    if (esquema == TSchemaNFe::schErro || !ssl.Validar(FPDadosMsg, arquivo, msg))
        throw EZUDaNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ")
                                + (msg.isEmpty() && esquema == TSchemaNFe::schErro
                                       ? QStringLiteral("Schema do Evento não foi definido")
                                       : msg));
    const QString arquivoDetalhe = NFeOwner().GerarNomeArqSchemaEvento(esquema, FPVersaoServico.toDouble());
    qsizetype de = 0;
    // Works on the unsigned text, since the signature is not part of the detail. Each detail gets
    // a version and namespace of its own, because it is validated as a separate document.
    while ((de = gerado.indexOf(QLatin1String("<detEvento"), de)) >= 0) {
        const qsizetype abre = gerado.indexOf(QLatin1Char('>'), de) + 1;
        const qsizetype fecha = gerado.indexOf(QLatin1String("</detEvento>"), abre);
        const QString det = QStringLiteral("<detEvento versao=\"") + FPVersaoServico + QStringLiteral("\" xmlns=\"")
                            + QString::fromLatin1(kNamespaceNFe) + QStringLiteral("\">") + gerado.mid(abre, fecha - abre)
                            + QStringLiteral("</detEvento>");
        if (!ssl.Validar(det, arquivoDetalhe, msg))
            throw EZUDaNFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + msg);
        // The next search starts at this closing tag, so the same detail is not found twice.
        de = fecha;
    }
    // The ids come into being when the XML is generated, in the working copy. They are copied back
    // by position, which holds because that copy was filled in the list's order; TratarResposta
    // names the files by them.
    for (int i = 0; i < FEvento.Evento.size() && i < lote.Evento.size(); ++i)
        FEvento.Evento[i].InfEvento.id = lote.Evento[i].InfEvento.id;
}

// Pairs the results with the events sent, records them, and for accepted events builds the
// processed XML out of the signed event and the authority's answer.
bool TNFeEnvEvento::TratarResposta()
{
    TRetEventoNFe& r = *FEventoRetorno;
    LerResposta(r, {QStringLiteral("nfeRecepcaoEventoResult"), QStringLiteral("nfeRecepcaoEventoNFResult"),
                    QStringLiteral("nfeResultMsg")});
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    FPMsg = xMotivo;
    TpAmb = r.tpAmb;
    // Any other code refuses the batch as a whole, so there are no single results to hand out.
    if (cStat != 128)
        return false;

    const platform::xml::XmlDocument enviado = platform::xml::XmlDocument::parse(FEnviado);
    QList<platform::xml::XmlNode> eventos;
    // Collected in the order they were sent, so that position i here is the same event as
    // FEvento.Evento[i].
    for (const auto& n : enviado.root().childElements())
        if (n.localName() == QLatin1String("evento"))
            eventos << n;
    const QString versaoEvento = NFeOwner().LerVersaoDeParams(TLayOut::LayNFeEvento);
    const QString ns = QString::fromLatin1(kNamespaceNFe);
    TArquivosConfNFe& a = ConfNFe().Arquivos();
    static const QRegularExpression reIdSeguro(QStringLiteral("^\\d{6}[0-9A-Z]{44}\\d{2}$"));
    for (int i = 0; i < FEvento.Evento.size(); ++i) {
        TInfEventoCollectionItem& item = FEvento.Evento[i];
        const TInfEvento& e = item.InfEvento;
        // Matched by key, type and sequence, so two events of one key in one batch keep their own results.
        TRetInfEvento* ret = nullptr;
        for (TRetInfEvento& cand : r.retEvento)
            if (cand.chNFe == RemoverPrefixoChaveAcesso(e.chNFe) && TipoEventoToCodigo(cand.tpEvento) == e.TipoEvento()
                && cand.nSeqEvento == e.nSeqEvento) {
                ret = &cand;
                break;
            }
        if (!ret)
            continue;
        TRetInfEvento& dest = item.RetInfEvento;
        // The result is copied before its status is tested, so a refused event also shows its code
        // and reason to the caller.
        CopiarRegistroEvento(dest, *ret);
        dest.chNFe = ret->chNFe;
        dest.tpEvento = ret->tpEvento;
        dest.nSeqEvento = ret->nSeqEvento;
        dest.Id = ret->Id;
        // These three codes count as registered. Any other leaves the result as copied, without
        // processed XML and without a file.
        if (ret->cStat != 135 && ret->cStat != 136 && ret->cStat != 155)
            continue;
        if (i >= eventos.size())
            continue;
        const auto& ev = eventos[i];
        const auto sig = ev.childByLocalName(QStringLiteral("Signature"));
        QString conteudoSig;
        // The children of the signature are written out one by one and put inside a Signature tag
        // written here, which declares the XML signature namespace itself.
        for (const auto& f : sig.childElements())
            conteudoSig += QString::fromUtf8(platform::xml::XmlDocument::elementToXml(f));
        const QString proc =
            QStringLiteral("<procEventoNFe versao=\"") + versaoEvento + QStringLiteral("\" xmlns=\"") + ns
            + QStringLiteral("\"><evento versao=\"") + versaoEvento + QStringLiteral("\">")
            + QString::fromUtf8(platform::xml::XmlDocument::elementToXml(ev.childByLocalName(QStringLiteral("infEvento"))))
            + QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">") + conteudoSig
            + QStringLiteral("</Signature></evento><retEvento versao=\"") + versaoEvento + QStringLiteral("\">")
            + ret->XML + QStringLiteral("</retEvento></procEventoNFe>");
        const QString id = RemoverPrefixoChaveAcesso(e.id);
        // The id becomes a file name, so it must have the full form of 6 + 44 + 2 = 52 characters.
        // Otherwise the file is skipped and the XML is still kept in memory.
        if (a.SalvarEvento && reIdSeguro.match(id).hasMatch()) {
            // The folder uses the first event's type and today's date, but the CNPJ of the event
            // at hand.
            QString pasta = a.GetPathEvento(FEvento.Evento.first().InfEvento.tpEvento, e.CNPJ, {}, QDate::currentDate());
            if (!pasta.endsWith(QLatin1Char('/')))
                pasta += QLatin1Char('/');
            const QString nome = pasta + id + QStringLiteral("-procEventoNFe.xml");
            FPDFeOwner->Gravar(nome, proc, {}, true);
            ret->NomeArquivo = nome;
            dest.NomeArquivo = nome;
        }
        // The declaration goes on after saving and just on the copies kept in memory, in both the
        // reply's result and the event's own.
        const QString comDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + proc;
        ret->XML = comDeclaracao;
        dest.XML = comDeclaracao;
    }
    // True means that the batch was processed. Single events may still have been refused, so
    // callers must read each RetInfEvento.
    return true;
}

QString TNFeEnvEvento::TextoLogRetorno() { return TextoLogEvento(*FEventoRetorno); }

// ---- voiding

TNFeInutilizacao::TNFeInutilizacao(TZUDaNFe* AOwner) : TNFeWebService(AOwner, kInutilizacao) { Clear(); }

void TNFeInutilizacao::Clear()
{
    TNFeWebService::Clear();
    LimparRetorno(FPConfiguracoes);
    dhRecbto = {};
    Protocolo.clear();
    XML_ProcInutNFe.clear();
}

// Stores the trimmed text when it has at least 15 characters; 14 letters padded with spaces are
// refused. The returns are needed because GerarException may come back when a handler has taken
// the error, and the previous text then stays.
void TNFeInutilizacao::setJustificativa(const QString& AValue)
{
    const QString t = AValue.trimmed();
    if (t.isEmpty()) {
        FPDFeOwner->GerarException(
            QStringLiteral("Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica"));
        return;
    }
    if (t.size() < 15) {
        FPDFeOwner->GerarException(QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal "
                                                  "Eletronica deve ter no minimo 15 caracteres"));
        return;
    }
    FJustificativa = t;
}

QString TNFeInutilizacao::RemoverPrefixo(const QString& id) { return RemoverPrefixoChaveAcesso(id).trimmed(); }

QString TNFeInutilizacao::GerarID(int cUF, int ano, const QString& cnpj, int modelo, int serie, int nIni, int nFin)
{
    return TinutNFe::GerarID(cUF, ano, cnpj, modelo, serie, nIni, nFin);
}

void TNFeInutilizacao::DefinirURL()
{
    FPVersaoServico.clear();
    FPURL.clear();
    // The model belongs to the range being voided and is given by the caller, so it is checked
    // before it chooses the address. The state is the configured one, with no contingency
    // authority.
    if (Modelo != 55 && Modelo != 65)
        throw EZUDaNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(Modelo));
    TConfiguracoesNFe& c = ConfNFe();
    LerServico(Modelo == 65 ? QStringLiteral("NFCe") : QStringLiteral("NFe"), c.WebServices().UF(),
               c.WebServices().Ambiente, LayOutToServico(TLayOut::LayNfeInutilizacao), c.Geral().VersaoDF());
}

// The model is the range's, not the settings'.
void TNFeInutilizacao::DefinirServicoEAction()
{
    DefinirNomes(NomesDoServico(ConfNFe().Geral().VersaoDF(), Modelo == 55 ? TpcnModeloDF::moNFe : TpcnModeloDF::moNFCe));
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    TWebServicesConf& ws = FPConfiguracoes->WebServices();
    TinutNFe inut;
    inut.tpAmb = ws.Ambiente;
    inut.cUF = ws.UFCodigo();
    inut.ano = Ano;
    inut.CNPJ = CNPJ;
    inut.modelo = Modelo;
    inut.serie = Serie;
    inut.nNFIni = NumeroInicial;
    inut.nNFFin = NumeroFinal;
    inut.xJust = FJustificativa;
    inut.Versao = FPVersaoServico;
    // Checked here as well as in TWebServices::Inutiliza, so a caller that runs this service
    // directly cannot sign a range the rule refuses.
    if (const auto recusa = TinutNFe::RecusaFaixa(Ano, Serie, NumeroInicial, NumeroFinal, FJustificativa))
        throw EZUDaNFeException(*recusa);
    const QString texto = inut.GerarXML();
    // The id exists only after the XML has been generated, so this cannot move up.
    ID = inut.ID;
    QString d;
    // Removes punctuation and raises letters for the comparison with the certificate:
    // "12.abc.345/0001-90" becomes "12ABC345000190". Letters are kept, so an alphanumeric CNPJ is
    // not cut short.
    for (const QChar c : CNPJ)
        if (c.isLetterOrNumber())
            d += c.toUpper();
    TDFeSSL& ssl = FPDFeOwner->SSL();
    ssl.CarregarCertificadoSeNecessario();
    // Done before signing, so a certificate that does not fit this CNPJ stops the request before
    // it is signed.
    ssl.ValidarCNPJCertificado(d);
    try {
        FPDadosMsg = SemDeclaracaoXml(ssl.Assinar(texto, QStringLiteral("inutNFe"), QStringLiteral("infInut")));
    } catch (const EZUDaException& e) {
        throw EZUDaNFeException(QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica \r\n") + e.message());
    }
}

bool TNFeInutilizacao::TratarResposta()
{
    TRetInutNFe r;
    LerResposta(r, {QStringLiteral("nfeInutilizacaoNF2Result"), QStringLiteral("nfeInutilizacaoNFResult"),
                    QStringLiteral("nfeResultMsg")});
    LerRetorno(r);
    dhRecbto = r.dhRecbto;
    Protocolo = r.nProt;
    FPMsg = xMotivo;
    // Both codes lead to a processed XML and a file, but the method returns true for 102 alone.
    if (cStat == 102 || cStat == 563) {
        // Joins the signed request, still in FPDadosMsg, with the reply, so neither may be changed
        // between sending and this point.
        XML_ProcInutNFe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"")
                          + FPVersaoServico + QStringLiteral("\" xmlns=\"") + QString::fromLatin1(kNamespaceNFe)
                          + QStringLiteral("\">") + FPDadosMsg + FPRetWS + QStringLiteral("</ProcInutNFe>");
        TArquivosConfNFe& a = ConfNFe().Arquivos();
        QString pasta = a.GetPathInu(a.SepararPorCNPJ ? CNPJ : QString(), {},
                                     Modelo == 65 ? QStringLiteral("NFCe") : QStringLiteral("NFe"));
        if (!pasta.endsWith(QLatin1Char('/')))
            pasta += QLatin1Char('/');
        // The name is set even when saving is off, so NomeArquivo alone does not prove that the
        // file exists.
        NomeArquivo = pasta + PrefixoArquivo() + QStringLiteral("-procInutNFe.xml");
        if (a.Salvar)
            FPDFeOwner->Gravar(NomeArquivo, XML_ProcInutNFe, {}, true);
    }
    return cStat == 102;
}

QString TNFeInutilizacao::TextoLogRetorno()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\nRecebimento: %7 \r\n")
        .arg(versao, ambienteCodigo(TpAmb), verAplic, QString::number(cStat), xMotivo, CodigoUFToSigla(cUF),
             dataHoraTexto(dhRecbto));
}

// ---- the set

// ---- taxpayer registry

TNFeConsultaCadastro::TNFeConsultaCadastro(TZUDaNFe* AOwner) : TNFeWebService(AOwner, kCadastro) { Clear(); }

void TNFeConsultaCadastro::Clear()
{
    TNFeWebService::Clear();
    verAplic.clear();
    cStat = 0;
    xMotivo.clear();
    versao.clear();
    DhCons = {};
    if (FPConfiguracoes)
        cUF = FPConfiguracoes->WebServices().UFCodigo();
    FRetConsCad = std::make_unique<TRetConsCad>();
}

// IE, CNPJ and CPF exclude each other: a filled value in any of the three setters empties the
// other two, so a query carries one of them. Setting an empty value clears just that field. After
// setCNPJ and then setIE, the IE alone remains.
void TNFeConsultaCadastro::setIE(const QString& v)
{
    if (!v.isEmpty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
    FIE = v;
}

void TNFeConsultaCadastro::setCNPJ(const QString& v)
{
    if (!v.isEmpty()) {
        FIE.clear();
        FCPF.clear();
    }
    FCNPJ = v;
}

void TNFeConsultaCadastro::setCPF(const QString& v)
{
    if (!v.isEmpty()) {
        FIE.clear();
        FCNPJ.clear();
    }
    FCPF = v;
}

// Mato Grosso at 4.00 or later takes the message one level deeper: consultaCadastro becomes the
// body element and DefinirDadosMsg adds nfeDadosMsg inside it. Both places must ask this same
// question, or the two levels would not fit.
bool TNFeConsultaCadastro::corpoMT()
{
    return ConfNFe().Geral().VersaoDF() >= TpcnVersaoDF::ve400 && UF.toUpper() == QLatin1String("MT");
}

void TNFeConsultaCadastro::PrepararServico()
{
    TNFeWebService::PrepararServico();
    // Saved at every run, for other states too, so FinalizarServico can put it back and a later
    // query to another state does not inherit the special body.
    FOldBodyElement = FPBodyElement;
    if (corpoMT())
        FPBodyElement = QStringLiteral("consultaCadastro");
}

void TNFeConsultaCadastro::FinalizarServico()
{
    TNFeWebService::FinalizarServico();
    if (!FOldBodyElement.isEmpty())
        FPBodyElement = FOldBodyElement;
}

void TNFeConsultaCadastro::DefinirURL()
{
    // Names left from a query to another state would be kept by DefinirNomes at 4.00, because they
    // are not empty.
    FPServico.clear();
    FPSoapAction.clear();
    TConfiguracoesNFe& c = ConfNFe();
    // The configured state is written into UF itself, so it stays there for later queries unless
    // the caller sets another.
    if (UF.isEmpty())
        UF = c.WebServices().UF();
    // The queried state's own registry answers, not the configured state's.
    LerServico(NFeOwner().GetNomeModeloDFe(), UF, c.WebServices().Ambiente, QStringLiteral("NfeConsultaCadastro"),
               c.Geral().VersaoDF());
}

// Looks up the code from the abbreviation by trying the codes from 11 to 53 and stopping at the
// first match: "ba" ends at 29. An unknown abbreviation gives 0.
QString TNFeConsultaCadastro::MontarUFSoap()
{
    int codigo = 0;
    for (int c = 11; c <= 53 && codigo == 0; ++c)
        if (CodigoUFToSigla(c) == UF.toUpper())
            codigo = c;
    return QStringLiteral("<cUF>") + QString::number(codigo) + QStringLiteral("</cUF>");
}

void TNFeConsultaCadastro::DefinirDadosMsg()
{
    TConsCad cons;
    cons.UF = UF;
    cons.IE = FIE;
    cons.CNPJ = FCNPJ;
    cons.CPF = FCPF;
    cons.Versao = FPVersaoServico;
    FPDadosMsg = cons.GerarXML();
    if (corpoMT())
        FPDadosMsg = QStringLiteral("<nfeDadosMsg>") + FPDadosMsg + QStringLiteral("</nfeDadosMsg>");
}

bool TNFeConsultaCadastro::TratarResposta()
{
    FPRetWS = ExtrairResultadoSoap(FPRetornoWS, {QStringLiteral("consultaCadastroResult"),
                                                 QStringLiteral("consultaCadastro2Result"),
                                                 QStringLiteral("nfeResultMsg"),
                                                 QStringLiteral("consultaCadastro4Result")});
    VerificarRetornoVazio();
    TRetConsCad& r = *FRetConsCad;
    r.XmlRetorno = FPRetWS;
    r.LerXML();
    versao = r.versao;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    DhCons = r.dhCons;
    cUF = r.cUF;
    FPMsg = xMotivo;
    // Either of these codes counts as an answered query; the registry data itself is in
    // FRetConsCad.
    return cStat == 111 || cStat == 112;
}

QString TNFeConsultaCadastro::TextoLogRetorno()
{
    const TRetConsCad& r = *FRetConsCad;
    return QStringLiteral("Versão Layout: %1 \r\nVersão Aplicativo: %2 \r\nStatus Código: %3 \r\n"
                          "Status Descrição: %4 \r\nUF: %5 \r\nConsulta: %6 \r\n")
        .arg(r.versao, r.verAplic, QString::number(r.cStat), r.xMotivo, CodigoUFToSigla(r.cUF),
             dataHoraTexto(r.dhCons));
}

// ---- NFC-e security code

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TZUDaNFe* AOwner) : TNFeWebService(AOwner, kCSC) { Clear(); }

void TAdministrarCSCNFCe::Clear()
{
    TNFeWebService::Clear();
    FRetAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::PrepararServico()
{
    // The base step must come first, because at 4.00 it clears the header element that is set
    // next.
    TNFeWebService::PrepararServico();
    // This service keeps its SOAP header on every layout.
    FPHeaderElement = QStringLiteral("nfeCabecMsg");
}

void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    TAdmCSCNFCe adm;
    adm.Versao = FPVersaoServico;
    adm.tpAmb = FPConfiguracoes->WebServices().Ambiente;
    adm.raizCNPJ = RaizCNPJ;
    adm.indOP = indOP;
    adm.idCsc = idCsc;
    adm.codigoCsc = codigoCsc;
    FPDadosMsg = adm.GerarXML();
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    TRetAdmCSCNFCe& r = *FRetAdmCSCNFCe;
    LerResposta(r, {QStringLiteral("admCscNFCeResult")});
    FPMsg = r.xMotivo;
    // The codes 150 to 153, both ends included, count as success.
    return r.cStat >= 150 && r.cStat <= 153;
}

QString TAdministrarCSCNFCe::TextoLogRetorno()
{
    const TRetAdmCSCNFCe& r = *FRetAdmCSCNFCe;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nStatus Código: %3 \r\nStatus Descrição: %4 \r\n")
        .arg(r.versao, ambienteCodigo(r.tpAmb), QString::number(r.cStat), r.xMotivo);
}

QString TAdministrarCSCNFCe::TextoErroInesperado(const std::exception&)
{
    return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- distribution

TDistribuicaoDFe::TDistribuicaoDFe(TZUDaNFe* AOwner) : TNFeWebService(AOwner, kDistribuicao) { Clear(); }

void TDistribuicaoDFe::Clear()
{
    TNFeWebService::Clear();
    // Set after the base Clear, which may reset it. The body element is the operation itself here,
    // so DefinirDadosMsg asks TDistDFeInt for the nfeDadosMsg level inside it.
    FPBodyElement = QStringLiteral("nfeDistDFeInteresse");
    FPHeaderElement.clear();
    FRetDistDFeInt = std::make_unique<TRetDistDFeInt>(FPDFeOwner, QStringLiteral("NFe"));
    ListaArqs.clear();
    NomeArq.clear();
}

void TDistribuicaoDFe::DefinirURL()
{
    TConfiguracoesNFe& c = ConfNFe();
    // The state is fixed as "AN", so the request goes to the national service whatever state is
    // configured. The model still follows the key, or the settings when no key is given.
    LerServico(ModeloDFToPrefixo(ModeloDFDaChave(chNFe)), QStringLiteral("AN"), c.WebServices().Ambiente,
               QStringLiteral("NFeDistribuicaoDFe"), c.Geral().VersaoDF());
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt d(FPVersaoServico, QStringLiteral("xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QLatin1Char('"'),
                  QStringLiteral("nfeDadosMsg"), QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
    d.tpAmb = FPConfiguracoes->WebServices().Ambiente;
    d.cUFAutor = cUFAutor;
    d.CNPJCPF = CNPJCPF;
    d.ultNSU = ultNSU.trimmed();
    d.NSU = NSU.trimmed();
    d.Chave = chNFe.trimmed();
    FPDadosMsg = d.GerarXML();
}

// Chooses the download folder by kind: event summaries and processed events go to the event
// folder, note summaries and processed notes to the document folder. Another schema gives an empty
// path.
QString TDistribuicaoDFe::pastaDoDocumento(const TdocZipCollectionItem& item)
{
    TArquivosConfNFe& a = ConfNFe().Arquivos();
    QDate d = a.EmissaoPathNFe ? item.resDFe.dhEmi.date() : QDate::currentDate();
    // An event has no issue date of its own, so the date of the event summary and then that of the
    // processed event are tried. With today's date chosen above, neither step is needed.
    if (!d.isValid())
        d = item.resEvento.dhEvento.date();
    if (!d.isValid())
        d = item.procEvento.dhEvento.date();
    switch (item.schema) {
    case TSchemaDFe::schresEvento:
        return a.GetPathDownloadEvento(item.resEvento.tpEvento, item.resDFe.xNome, item.resEvento.CNPJCPF,
                                       item.resDFe.IE, d);
    case TSchemaDFe::schprocEventoNFe:
        return a.GetPathDownloadEvento(item.procEvento.tpEvento, item.resDFe.xNome, item.procEvento.CNPJ,
                                       item.resDFe.IE, d);
    case TSchemaDFe::schresNFe:
    case TSchemaDFe::schprocNFe:
        return a.GetPathDownload(item.resDFe.xNome, item.resDFe.CNPJCPF, item.resDFe.IE, d);
    default: return {};
    }
}

// Names, lists and, if the settings ask for it, saves the documents of a distribution reply. The
// list is filled even when nothing is written.
bool TDistribuicaoDFe::TratarResposta()
{
    TRetDistDFeInt& r = *FRetDistDFeInt;
    LerResposta(r, {QStringLiteral("nfeDistDFeInteresseResult"), QStringLiteral("nfeResultMsg")});
    TArquivosConfNFe& a = ConfNFe().Arquivos();
    for (TdocZipCollectionItem& item : r.docZip) {
        // Emptied for every document, so after the loop it holds the name of the last one, or
        // nothing if that one had no XML or no name.
        NomeArq.clear();
        if (item.XML.isEmpty())
            continue;
        // The reader's own rule names only keys and ids fit for a file name.
        QString nome;
        switch (item.schema) {
        case TSchemaDFe::schresNFe:
        case TSchemaDFe::schresEvento:
        case TSchemaDFe::schprocNFe:
        case TSchemaDFe::schprocEventoNFe: nome = r.GerarNomeArquivo(item); break;
        default: break;
        }
        const QString pasta = pastaDoDocumento(item);
        const QString completo = pasta + QLatin1Char('/') + nome;
        // A schema outside the four above has no name, so it is neither listed nor saved.
        if (!nome.isEmpty()) {
            ListaArqs << completo;
            NomeArq = nome;
        }
        item.NomeArq = completo;
        if (!a.Salvar || nome.isEmpty())
            continue;
        const bool evento =
            item.schema == TSchemaDFe::schresEvento || item.schema == TSchemaDFe::schprocEventoNFe;
        // Events need SalvarEvento on top of Salvar. With that off, an event appears in ListaArqs
        // but no file is written.
        if (!evento || a.SalvarEvento)
            FPDFeOwner->Gravar(nome, item.XML, pasta, true);
    }
    FPMsg = r.xMotivo;
    // Both codes are valid answers from the service, so an empty document list is not by itself a
    // failure.
    return r.cStat == 137 || r.cStat == 138;
}

QString TDistribuicaoDFe::TextoLogRetorno() { return FRetDistDFeInt->TextoLog(); }

QString TDistribuicaoDFe::TextoErroInesperado(const std::exception&)
{
    return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- plain sending

TNFeEnvioWebService::TNFeEnvioWebService(TZUDaNFe* AOwner) : TEnvioLivre(AOwner, kEnvioLivre) { Clear(); }

void TNFeEnvioWebService::Clear()
{
    TNFeWebService::Clear();
    FVersao.clear();
}

// Sends the caller's XML unchanged and only reads the version from it, taking the first versao
// attribute in either kind of quotes. With none, FVersao is empty.
void TNFeEnvioWebService::DefinirDadosMsg()
{
    static const QRegularExpression re(QStringLiteral("versao\\s*=\\s*[\"']([^\"']*)[\"']"));
    FVersao = re.match(XMLEnvio).captured(1);
    FPDadosMsg = XMLEnvio;
}

bool TNFeEnvioWebService::TratarResposta()
{
    // Any service may answer here, so the name of its result element is not known and the whole
    // SOAP Body is taken.
    FPRetWS = ExtrairResultadoSoap(FPRetornoWS, {QStringLiteral("Body")});
    VerificarRetornoVazio();
    // True means that a reply arrived; no status code is read from it, so the caller must look
    // into FPRetWS.
    return true;
}

// ---- the service set

TWebServices::TWebServices(TZUDaNFe& AOwner)
    : StatusServico(&AOwner), Enviar(&AOwner, AOwner.NotasFiscais()), Retorno(&AOwner, AOwner.NotasFiscais()),
      Recibo(&AOwner, AOwner.NotasFiscais()),
      Consulta(&AOwner, AOwner.NotasFiscais()), EnvEvento(&AOwner, AOwner.EventoNFe()),
      Inutilizacao(&AOwner), ConsultaCadastro(&AOwner), AdministrarCSCNFCe(&AOwner), DistribuicaoDFe(&AOwner),
      EnvioWebService(&AOwner), FZUDaNFe(AOwner)
{
}

bool TWebServices::Envia(std::int64_t ALote, bool ASincrono, bool AZipado)
{
    return Envia(QString::number(ALote), ASincrono, AZipado);
}

// Sends the batch and, unless the answer is already final, queries its receipt. Returns false when
// either step fails; the details are then in Enviar or Retorno.
bool TWebServices::Envia(const QString& ALote, bool ASincrono, bool AZipado)
{
    // Both are cleared before the new values are set. Clearing Retorno also takes the protocols of
    // its last reply off the loaded documents, so they enter this sending without an old result.
    Enviar.Clear();
    Retorno.Clear();
    Enviar.setLote(ALote);
    Enviar.Sincrono = ASincrono;
    Enviar.Zipado = AZipado;
    // A failed step ends the sending; the receipt is never queried after a failed reception.
    if (!FZUDaNFe.ExecutarServico(Enviar))
        return false;
    // A synchronous sending ends here when it brought a final answer: a receipt with cStat 100
    // needs no query. If the authority answered 103 with a receipt, the batch is still queued and
    // is queried like an asynchronous one. Sincrono is read from Enviar because an NFC-e forces it
    // on.
    if (Enviar.Sincrono && (Enviar.Recibo().isEmpty() || Enviar.cStat != 103))
        return true;
    Retorno.setRecibo(Enviar.Recibo());
    return FZUDaNFe.ExecutarServico(Retorno);
}

void TWebServices::Inutiliza(const QString& ACNPJ, const QString& AJustificativa, int Ano, int Modelo, int Serie,
                             int NumeroInicial, int NumeroFinal)
{
    // Just the digits are kept, so a CNPJ typed with dots and a slash is accepted. The stored
    // value has none of them.
    QString cnpj = platform::digitsOf(ACNPJ);
    if (!CNPJouCPFValido(cnpj))
        throw EZUDaNFeException(QStringLiteral("CNPJ: ") + cnpj + QStringLiteral(", inválido."));
    Inutilizacao.CNPJ = cnpj;
    Inutilizacao.Modelo = Modelo;
    Inutilizacao.Serie = Serie;
    Inutilizacao.Ano = Ano;
    Inutilizacao.NumeroInicial = NumeroInicial;
    Inutilizacao.NumeroFinal = NumeroFinal;
    Inutilizacao.setJustificativa(AJustificativa);
    // A refused justification ends the voiding even when the log handler took the error.
    if (Inutilizacao.Justificativa() != AJustificativa.trimmed())
        return;
    // Refuses a bad year, series, number range or justification before the service starts, so no
    // request is opened for it.
    if (const auto recusa = TinutNFe::RecusaFaixa(Ano, Serie, NumeroInicial, NumeroFinal, AJustificativa))
        throw EZUDaNFeException(*recusa);
    FZUDaNFe.ExecutarServico(Inutilizacao);
}

} // namespace kiv::fiscal::nfe
