/*
 * Carries the calls to the MDF-e authority's web services, from request text to parsed reply. For
 * a service, Clear sets the status, layout and file suffixes, DefinirURL finds the address and
 * version, DefinirDadosMsg builds FPDadosMsg, and TratarResposta cuts the answer out of
 * FPRetornoWS and decides success. The address step has to come before the message step, because
 * the messages carry the version, and often the environment, that it leaves behind. Reception,
 * consultation and events work on lists owned by the component, so a good reply changes the
 * caller's own manifests and events and may write files. TWebServices holds one object per service
 * and turns a failed call into the component's exception.
 */
#include "fiscal/mdfe/webservices/TMDFeWebServices.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/TProcDFe.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/mdfe/webservices/TManifestos.h"
#include "fiscal/base/DFeDistribuicao.h"
#include "fiscal/base/DFeMensagens.h"
#include "fiscal/base/DFeRetornos.h"

#include <QFile>
#include <algorithm>
#include <QRegularExpression>

namespace kiv::fiscal::mdfe {

namespace {

QString dataHoraTexto(const QDateTime& dh) { return TextoDataHoraLog(dh); }
QString ambienteCodigo(TZUDaTipoAmbiente a) { return CodigoAmbiente(a); }

// An event id from a reply that may name a file: type (6), key (44) and sequence (2).
bool idEventoSeguro(const QString& s)
{
    // 6 + 44 + 2 makes 52 characters, with no "ID" prefix, so callers strip that first. The key
    // part also takes capital letters; the type and the sequence take digits alone.
    static const QRegularExpression re(QStringLiteral("^\\d{6}[0-9A-Z]{44}\\d{2}$"));
    return re.match(s).hasMatch();
}

// Tested before a key becomes part of a file name: exactly 44 digits or capital letters, so no
// separator or dot can get through.
bool chaveSegura(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Z]{44}$"));
    return re.match(s).hasMatch();
}

// The pointer leads into the list, which keeps ownership; it is null when no manifest has the key.
// With duplicate keys the first manifest wins.
TManifesto* manifestoDaChave(TManifestos& lista, const QString& chave)
{
    // The prefix is taken off the key sought and not off NumID, so the comparison relies on NumID
    // giving the key without a prefix.
    const QString k = RemoverPrefixoChaveAcesso(chave);
    for (int i = 0; i < lista.Count(); ++i)
        if (lista.Items(i).NumID() == k)
            return &lista.Items(i);
    return nullptr;
}

// A protocol digest that is present must equal the signed document's digest exactly (Base64 is case-sensitive).
void conferirDigest(bool validar, const QString& digVal, TManifesto& m)
{
    const QString assinado = m.MDFe.signature.DigestValue;
    // A digest missing on either side skips the check. The callers run it before copying the
    // protocol into the manifest, so a mismatch leaves the manifest's protocol fields as they
    // were.
    if (validar && !digVal.isEmpty() && !assinado.isEmpty() && digVal != assinado)
        throw EZUDaMDFeException(QStringLiteral("DigestValue do documento ") + m.NumID() + QStringLiteral(" não confere."));
}

// Character references of a reply that came as escaped text, one level: "&amp;" goes last, so a reference the
// markup itself holds ("&amp;lt;" in the escaped text) stays a reference.
QString desescapar(QString t)
{
    static const std::pair<const char*, const char*> tabela[] = {
        {"&lt;", "<"},        {"&gt;", ">"},        {"&quot;", "\""},     {"&#39;", "'"},
        {"&#45;", "-"},       {"&aacute;", "á"},    {"&Aacute;", "Á"},    {"&acirc;", "â"},     {"&Acirc;", "Â"},
        {"&atilde;", "ã"},    {"&Atilde;", "Ã"},    {"&agrave;", "à"},    {"&Agrave;", "À"},    {"&eacute;", "é"},
        {"&Eacute;", "É"},    {"&ecirc;", "ê"},     {"&Ecirc;", "Ê"},     {"&iacute;", "í"},    {"&Iacute;", "Í"},
        {"&oacute;", "ó"},    {"&Oacute;", "Ó"},    {"&otilde;", "õ"},    {"&Otilde;", "Õ"},    {"&ocirc;", "ô"},
        {"&Ocirc;", "Ô"},     {"&uacute;", "ú"},    {"&Uacute;", "Ú"},    {"&uuml;", "ü"},      {"&Uuml;", "Ü"},
        {"&ccedil;", "ç"},    {"&Ccedil;", "Ç"},    {"&apos;", "'"},      {"&amp;", "&"}};
    // The order of the table is the order of the replacements. In "&amp;lt;" the first pass finds
    // no "&lt;", and the last pass turns "&amp;" into "&", which leaves "&lt;". References outside
    // the table pass through unchanged. The table holds accented letters, hence fromUtf8.
    for (const auto& [de, para] : tabela)
        t.replace(QString::fromUtf8(de), QString::fromUtf8(para));
    return t;
}

// Gives the first such element with its own tags, or an empty text when either tag is missing.
// From "<a x="1">b</a>" it returns the whole text, where conteudoDe returns "b".
QString elementoTexto(const QString& texto, const QString& tag)
{
    const qsizetype a = texto.indexOf(QLatin1Char('<') + tag);
    const QString fecha = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype b = a < 0 ? -1 : texto.indexOf(fecha, a);
    return b < 0 ? QString() : texto.mid(a, b + fecha.size() - a);
}

QString conteudoDe(const QString& texto, const QString& tag)
{
    const qsizetype a = texto.indexOf(QLatin1Char('<') + tag);
    const qsizetype ai = a < 0 ? -1 : texto.indexOf(QLatin1Char('>'), a);
    // A failed search hands -1 on to the next step, so the one test at the end covers a missing
    // opening tag, a missing ">" and a missing closing tag.
    const qsizetype b = ai < 0 ? -1 : texto.indexOf(QStringLiteral("</") + tag + QLatin1Char('>'), ai);
    return b < 0 ? QString() : texto.mid(ai + 1, b - ai - 1);
}

} // namespace

// ---- frame

TMDFeWebService::TMDFeWebService(TZUDaMDFe* AOwner) : TDFeWebService(AOwner)
{
    // The element names that wrap the SOAP header and body. The layout is a starting value; a
    // derived Clear that names its own layout replaces it.
    FPHeaderElement = QStringLiteral("mdfeCabecMsg");
    FPBodyElement = QStringLiteral("mdfeDadosMsg");
    FPLayout = TLayOutMDFe::LayMDFeStatusServico;
}

void TMDFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeIdle;
    // The SSL object belongs to the component, so this changes the setting for its other users
    // too. It is skipped when there is no owner.
    if (FPDFeOwner)
        FPDFeOwner->SSL().UseCertificateHTTP = true;
}

void TMDFeWebService::PrepararServico()
{
    TDFeWebService::PrepararServico();
    // The component shows this service's status from here until FinalizarServico sets it back to
    // idle.
    MDFeOwner().SetStatus(FPStatus);
}

void TMDFeWebService::DefinirURL()
{
    // Version and address are emptied first, so nothing from an earlier call remains if the lookup
    // leaves them untouched.
    FPVersaoServico.clear();
    FPURL.clear();
    double versao = 0;
    MDFeOwner().LerServicoDeParams(FPLayout, versao, FPURL);
    FPVersaoServico = FormatarVersao(versao);
}

// The lookup for calls whose state, environment and version come from a document or key instead of
// the configuration. FPLayout must already be the wanted one, because it selects the service.
void TMDFeWebService::Localizar(const QString& uf, TZUDaTipoAmbiente ambiente, TVersaoMDFe versao)
{
    FPVersaoServico.clear();
    FPURL.clear();
    double v = VersaoMDFeToDbl(versao);
    FPDFeOwner->LerServicoDeParams(MDFeOwner().GetNomeModeloDFe(), uf, ambiente, LayOutMDFeToServico(FPLayout), v,
                                   FPURL);
    // The version is formatted after the lookup, so whatever v holds by then is what the requests
    // carry.
    FPVersaoServico = FormatarVersao(v);
}

void TMDFeWebService::FinalizarServico() { MDFeOwner().SetStatus(TStatusZUDaMDFe::stMDFeIdle); }

QString TMDFeWebService::GerarVersaoDadosSoap()
{
    // Loads the version from the parameters when no address lookup has set it, so the header does
    // not go out with an empty version.
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = MDFeOwner().LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
}

void TMDFeWebService::NomearServico(const char* servico, const char* operacao)
{
    // The constructors here pass string literals, which live as long as the program, so the
    // pointers stay good.
    FServicoWsdl = servico;
    FOperacao = operacao;
}

void TMDFeWebService::DefinirServicoEAction()
{
    // A service that was given no name through NomearServico leaves both values to the base class.
    if (!FServicoWsdl)
        return TDFeWebService::DefinirServicoEAction();
    FPServico = ObterNamespaceWsdl() + QString::fromLatin1(FServicoWsdl);
    // For the consultation, the namespace followed by "MDFeConsulta" is the service, and the
    // action adds "/mdfeConsultaMDF" to it.
    FPSoapAction = FPServico + QLatin1Char('/') + QString::fromLatin1(FOperacao);
}

QString TMDFeWebService::ConteudoResposta(const QStringList& nomes, bool decodificar) const
{
    // The names are tried in the order given and the first one with content wins, so a service
    // whose answer element varies can list its variants. The result is empty when none fits.
    for (const QString& nome : nomes) {
        // The element under any prefix, its name compared without regard to case.
        const QRegularExpression abre(QStringLiteral("<((?:[A-Za-z_][\\w.-]*:)?%1)(?=[\\s>])[^>]*>")
                                          .arg(QRegularExpression::escape(nome)),
                                      QRegularExpression::CaseInsensitiveOption);
        // The character after the name must be a space or ">", so a longer name that merely starts
        // with this one does not match.
        const QRegularExpressionMatch m = abre.match(FPRetornoWS);
        if (!m.hasMatch())
            continue;
        // The closing tag is built from the name as captured, prefix included: "<ns2:xResult>" is
        // closed by "</ns2:xResult>".
        const QString fecha = QStringLiteral("</") + m.captured(1) + QLatin1Char('>');
        const qsizetype b = FPRetornoWS.indexOf(fecha, m.capturedEnd(), Qt::CaseInsensitive);
        // An element without a closing tag, such as a self-closed one, counts as absent and the
        // next name is tried.
        if (b < 0)
            continue;
        // Trimming comes first because the test for escaped text looks at the very first
        // characters.
        QString conteudo = FPRetornoWS.mid(m.capturedEnd(), b - m.capturedEnd()).trimmed();
        // Some authorities send the reply escaped as text; real markup is left as it is.
        if (decodificar && conteudo.startsWith(QLatin1String("&lt;")))
            conteudo = desescapar(conteudo);
        if (!conteudo.isEmpty())
            return conteudo;
    }
    return {};
}

// Joins the manifest and its protocol in one mdfeProc text. The text in memory is replaced even
// when the settings keep it from being written to disk.
void TMDFeWebService::GravarMDFeProcessado(TManifesto& manifesto, const QString& xmlProt)
{
    TProcDFe proc(FPVersaoServico, AtributoNamespaceMDFe(), QStringLiteral("mdfeProc"), QStringLiteral("MDFe"));
    // An XML declaration is allowed only at the start of a document, so it has to go before the
    // manifest is nested in mdfeProc.
    proc.XML_DFe = SemDeclaracaoXml(manifesto.XMLOriginal());
    proc.XML_prot = xmlProt;
    manifesto.setXMLOriginal(proc.GerarXML());

    TArquivosConfMDFe& a = ConfMDFe().Arquivos();
    // Nothing is written when saving is off, or when only processed manifests are saved and this
    // one is not processed.
    if (!a.Salvar || (a.SalvarApenasMDFeProcessados && !manifesto.Processado()))
        return;
    QString gravado;
    // A manifest that has a file on disk gets that file overwritten, so the copy there carries the
    // protocol too.
    if (!manifesto.NomeArq.isEmpty() && QFile::exists(manifesto.NomeArq)) {
        FPDFeOwner->Gravar(manifesto.NomeArq, manifesto.XMLOriginal(), {}, true);
        gravado = manifesto.NomeArq;
    }
    // Avoids writing the same file twice. If the file was "/a/x.xml" and the calculated path is
    // the same, one write is enough; if the calculated path is "/b/x.xml", or no file existed,
    // GravarXML writes there as well.
    if (manifesto.CalcularNomeArquivoCompleto() != gravado)
        manifesto.GravarXML();
}

// ---- status

TMDFeStatusServico::TMDFeStatusServico(TZUDaMDFe* AOwner) : TMDFeWebService(AOwner) {
    NomearServico("MDFeStatusServico", "mdfeStatusServicoMDF");
    // A virtual call in a constructor runs this class's own version, so status, layout and
    // suffixes are in place before the first use.
    Clear();
}

void TMDFeStatusServico::Clear()
{
    // The base goes first because it sets the status to idle; the next line would otherwise be
    // undone.
    TMDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeStatusServico;
    FPLayout = TLayOutMDFe::LayMDFeStatusServico;
    FPArqEnv = QStringLiteral("ped-sta");
    FPArqResp = QStringLiteral("sta");
    LimparStatus(FPConfiguracoes);
}

void TMDFeStatusServico::DefinirDadosMsg()
{
    TWebServicesConf& ws = FPConfiguracoes->WebServices();
    TConsStatServ cons(FPVersaoServico, AtributoNamespaceMDFe(), QStringLiteral("MDFe"), false);
    // No document is involved in this call, so environment and state come from the configuration.
    cons.tpAmb = ws.Ambiente;
    cons.cUF = ws.UFCodigo();
    FPDadosMsg = cons.GerarXML();
}

bool TMDFeStatusServico::TratarResposta()
{
    // With false the content is handed on as it came, even if it is escaped text.
    FPRetWS = ConteudoResposta({QStringLiteral("mdfeStatusServicoMDFResult")}, false);
    return LerStatus(FPRetWS, *FPConfiguracoes, FPMsg);
}

QString TMDFeStatusServico::TextoLogRetorno() { return TextoLogStatus(); }

QString TMDFeStatusServico::TextoErroInesperado(const std::exception&) { return TextoErroStatus(); }

// ---- reception

TMDFeRecepcao::TMDFeRecepcao(TZUDaMDFe* AOwner, TManifestos& AManifestos)
    : TMDFeWebService(AOwner), FManifestos(AManifestos)
{
    NomearServico("MDFeRecepcaoSinc", "mdfeRecepcao");
    Clear();
}

// Defined where the reply types are complete, which unique_ptr needs in order to delete them.
TMDFeRecepcao::~TMDFeRecepcao() = default;

void TMDFeRecepcao::Clear()
{
    TMDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeRecepcao;
    FPLayout = TLayOutMDFe::LayMDFeRecepcao;
    FPArqEnv = QStringLiteral("env-lot");
    FPArqResp = QStringLiteral("rec");
    LimparRecepcao(FPConfiguracoes);
    MsgUnZip.clear();
    FRecibo.clear();
    // Clear builds new readers, so a reference taken to an earlier reply's reader does not survive
    // it.
    FRetornoSincrono = std::make_unique<TRetConsSitMDFe>(FPVersaoServico);
    FRetornoLote = std::make_unique<TretEnvDFe>();
}

void TMDFeRecepcao::PrepararServico()
{
    // Reception goes through the synchronous service whatever value the caller put here before.
    Sincrono = true;
    bool ok = false;
    // The first manifest's own version decides which service is looked up; the configured one
    // serves only when the list is empty. DefinirURL reads this value.
    FVersaoDF = FManifestos.Count() == 0 ? ConfMDFe().Geral().VersaoDF
                                         : DblToVersaoMDFe(ok, FManifestos.Items(0).MDFe.infMDFe.versao);
    TMDFeWebService::PrepararServico();
}

void TMDFeRecepcao::DefinirURL()
{
    TWebServicesConf& ws = FPConfiguracoes->WebServices();
    if (FManifestos.Count() > 0) {
        const TMDFe& m = FManifestos.Items(0).MDFe;
        cUF = m.Ide.cUF;
        // The document's environment is signed into it and cannot be changed here, so a mismatch
        // stops the call before an address is looked up.
        if (m.Ide.tpAmb != ws.Ambiente)
            throw EZUDaMDFeException(QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                                                    "(Configuracoes.WebServices.Ambiente)"));
    } else {
        cUF = ws.UFCodigo();
    }
    // Clear set the plain reception layout. This must be replaced before Localizar, which reads
    // FPLayout, or the address of the other service would be looked up.
    FPLayout = TLayOutMDFe::LayMDFeRecepcaoSinc;
    TpAmb = ws.Ambiente;
    Localizar(CodigoUFToSigla(cUF), TpAmb, FVersaoDF);
}

void TMDFeRecepcao::DefinirDadosMsg()
{
    if (FManifestos.Count() > 1) {
        FPDFeOwner->GerarException(
            QStringLiteral("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: ")
            + QString::number(FManifestos.Count()));
        // Keeps the method from building a message should GerarException come back.
        return;
    }
    QString dados;
    // With no manifest dados stays empty, and an empty text is what gets compressed.
    if (FManifestos.Count() == 1) {
        const QString& xml = FManifestos.Items(0).XMLAssinado();
        // Cuts out the text from "<MDFe" to "</MDFe>", leaving behind a declaration or an outer
        // element. The inside is copied character for character, because a change to the signed
        // part would break its signature.
        const qsizetype a = xml.indexOf(QLatin1String("<MDFe"));
        const qsizetype b = a < 0 ? -1 : xml.indexOf(QLatin1String("</MDFe>"), a);
        if (b < 0)
            throw EZUDaMDFeException(QStringLiteral("MDFe não encontrada no XML"));
        // The 5 is the length of "<MDFe", which is put back in front.
        dados = QStringLiteral("<MDFe") + xml.mid(a + 5, b - a - 5) + QStringLiteral("</MDFe>");
    }
    // Keeps the readable text, since FPDadosMsg holds only its gzip form in Base64.
    MsgUnZip = dados;
    FPDadosMsg = QString::fromLatin1(CompactarGzip(dados.toUtf8()).toBase64());
    // The limit of 2048 × 1024 = 2097152 applies to the Base64 text, not to the XML. Base64 turns
    // 3 bytes into 4, so it is reached at 1536 Kbytes of compressed data. A text of exactly the
    // limit passes.
    if (FPDadosMsg.size() > 2097152)
        FPDFeOwner->GerarException(QStringLiteral("Tamanho do XML de Dados superior a 2048 Kbytes. Tamanho atual: ")
                                   + QString::number(FPDadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
    FRecibo.clear();
}

bool TMDFeRecepcao::TratarResposta()
{
    FPRetWS = ConteudoResposta({QStringLiteral("mdfeRecepcaoLoteResult"), QStringLiteral("mdfeRecepcaoResult")}, false);
    QString texto = FPRetWS;
    // The reader used here is the one for consultation replies, so the element is renamed to the
    // name of such a reply, in opening and closing tags alike. FPRetWS keeps the reply as it was
    // received.
    if (texto.contains(QLatin1String("retMDFe"), Qt::CaseInsensitive))
        texto.replace(QLatin1String("retMDFe"), QLatin1String("retConsSitMDFe"), Qt::CaseInsensitive);
    FRetornoSincrono = std::make_unique<TRetConsSitMDFe>(FPVersaoServico);
    TRetConsSitMDFe& r = *FRetornoSincrono;
    r.XmlRetorno = texto;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cUF = r.cUF;
    const TProcDFe& prot = r.protMDFe;
    dhRecbto = prot.dhRecbto;
    // The protocol's status and reason go before those of the surrounding reply, which stand in
    // when the protocol has none. The caller thus sees the reason for the manifest itself.
    cStat = prot.cStat > 0 ? prot.cStat : r.cStat;
    xMotivo = !prot.xMotivo.isEmpty() ? prot.xMotivo : r.xMotivo;
    FPMsg = xMotivo;
    // Both levels must agree: the reply must be 100 and the protocol's status one that counts as
    // processed. On false, the fields above already describe the refusal.
    if (r.cStat != 100 || !TZUDaMDFe::cStatProcessado(prot.cStat))
        return false;

    Protocolo = prot.nProt;
    dhRecbto = prot.dhRecbto;
    TManifesto* m = manifestoDaChave(FManifestos, prot.chDFe);
    // A protocol for a key that is not in the list still counts as success, but no manifest is
    // changed or saved.
    if (!m)
        return true;
    conferirDigest(FPConfiguracoes->Geral().ValidarDigest, prot.digVal, *m);
    TProcDFe& p = m->MDFe.procMDFe;
    p.cStat = prot.cStat;
    p.nProt = prot.nProt;
    p.digVal = prot.digVal;
    p.xMotivo = prot.xMotivo;
    p.chDFe = prot.chDFe;
    p.dhRecbto = prot.dhRecbto;
    // Environment and application version are taken from the surrounding reply; the other fields
    // come from the protocol.
    p.tpAmb = r.tpAmb;
    p.verAplic = r.verAplic;
    // Comes after the copy, because whether the file is saved can depend on Processado.
    GravarMDFeProcessado(*m, r.XMLprotMDFe);
    return true;
}

QString TMDFeRecepcao::TextoLogRetorno()
{
    // One arg call with several texts replaces the markers in a single pass, so a percent sign in
    // the authority's reason is not taken for a marker.
    const TRetConsSitMDFe& r = *FRetornoSincrono;
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\ndhRecbto: %7 \r\nchMDFe: %8 \r\n")
        .arg(r.versao, ambienteCodigo(r.tpAmb), r.verAplic, QString::number(r.cStat), r.xMotivo,
             CodigoUFToSigla(r.cUF), dataHoraTexto(r.protMDFe.dhRecbto), r.chMDFe);
}

QString TMDFeRecepcao::PrefixoArquivo()
{
    QString prefixo;
    // Choosing the prefix also sets the suffix of the reply file, so this call changes the object.
    // The receipt is preferred to the batch number.
    if (!Recibo().isEmpty()) {
        FPArqResp = QStringLiteral("pro-rec");
        prefixo = Recibo();
    } else {
        FPArqResp = QStringLiteral("pro-lot");
        prefixo = Lote();
    }
    // The batch number reaches a file name only as digits.
    return NumeroSeguroParaArquivo(prefixo) ? prefixo : TDFeWebService::PrefixoArquivo();
}

// Assigning a new object puts the members back to their declared defaults, including ones added
// later.
void TMDFeRetRecepcao::Clear() { *this = TMDFeRetRecepcao(); }

// ---- receipt

TMDFeRecibo::TMDFeRecibo(TZUDaMDFe* AOwner) : TMDFeWebService(AOwner) {
    NomearServico("MDFeRetRecepcao", "mdfeRetRecepcao");
    Clear();
}

TMDFeRecibo::~TMDFeRecibo() = default;

void TMDFeRecibo::Clear()
{
    TMDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeRecibo;
    FPLayout = TLayOutMDFe::LayMDFeRetRecepcao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    LimparRecibo(FPConfiguracoes);
    FRetorno = std::make_unique<TRetConsReciDFe>();
    // The reader was just replaced, so its group name has to be set again each time.
    FRetorno->tagGrupoMsg = QStringLiteral("MDFe");
}

void TMDFeRecibo::DefinirDadosMsg()
{
    TConsReciDFe cons(FPVersaoServico, AtributoNamespaceMDFe(), QStringLiteral("MDFe"));
    // The options must be in place before GerarXML, since they govern how the text is generated.
    AplicarOpcoesGerador(cons.Gerador.Opcoes);
    cons.tpAmb = TpAmb;
    cons.nRec = Recibo();
    cons.GerarXML();  // an odd receipt number is the authority's to refuse
    // The text is taken from the generator rather than from the return value of GerarXML.
    FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
}

bool TMDFeRecibo::TratarResposta()
{
    FPRetWS = ConteudoResposta({QStringLiteral("mdfeRetRecepcaoResult")}, true);
    FRetorno->XmlRetorno = FPRetWS;
    FRetorno->LerXml();
    LerRetorno(*FRetorno);
    xMsg = FRetorno->xMsg;
    cMsg = FRetorno->cMsg;
    FPMsg = xMotivo;
    // Only 104 is success. This speaks for the batch; the manifests in the component are not
    // updated by this service.
    return cStat == 104;
}

QString TMDFeRecibo::TextoLogRetorno()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nRecibo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\n")
        .arg(versao, ambienteCodigo(TpAmb), verAplic, Recibo(), QString::number(cStat), xMotivo, CodigoUFToSigla(cUF));
}

// ---- consultation

TMDFeConsulta::TMDFeConsulta(TZUDaMDFe* AOwner, TManifestos& AManifestos)
    : TMDFeWebService(AOwner), FManifestos(AManifestos)
{
    NomearServico("MDFeConsulta", "mdfeConsultaMDF");
    Clear();
}

void TMDFeConsulta::Clear()
{
    TMDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeConsulta;
    FPLayout = TLayOutMDFe::LayMDFeConsulta;
    FPArqEnv = QStringLiteral("ped-sit");
    FPArqResp = QStringLiteral("sit");
    LimparConsulta(FPConfiguracoes);
    RetMDFeDFe.clear();
    // A new protocol object takes the place of the old one, so a reference to the earlier one ends
    // here.
    protMDFe = std::make_unique<TProcDFe>(FPVersaoServico, AtributoNamespaceMDFe(), QStringLiteral("mdfeProc"),
                                          QStringLiteral("MDFe"));
    procEventoMDFe.Clear();
    procInfraSA = {};
}

void TMDFeConsulta::setMDFeChave(const QString& Value)
{
    // The present key is accepted again without validation, and that includes an empty value while
    // no key is set.
    if (Value == FMDFeChave)
        return;
    const QString chave = RemoverPrefixoChaveAcesso(Value);
    // The check comes before the assignment, so a refused key leaves the earlier one in place. The
    // message shows the value as it was given, prefix included.
    if (!ValidarChaveAcesso(chave))
        throw EZUDaMDFeException(QStringLiteral("Chave \"%1\" inválida.").arg(Value));
    FMDFeChave = chave;
}

void TMDFeConsulta::DefinirURL()
{
    // The key begins with the state code: a key starting with "35" gives 35, and the query goes to
    // that state's service rather than to the configured state's.
    cUF = FMDFeChave.left(2).toInt();
    // A loaded manifest decides the environment; the configured one is used when the list is
    // empty.
    TpAmb = FManifestos.Count() > 0 ? FManifestos.Items(0).MDFe.Ide.tpAmb : FPConfiguracoes->WebServices().Ambiente;
    FPLayout = TLayOutMDFe::LayMDFeConsulta;
    Localizar(CodigoUFToSigla(cUF), TpAmb, ConfMDFe().Geral().VersaoDF);
}

void TMDFeConsulta::DefinirDadosMsg()
{
    TConsSitDFe cons(FPVersaoServico, AtributoNamespaceMDFe(), QStringLiteral("MDFe"));
    cons.tpAmb = TpAmb;
    cons.Chave = FMDFeChave;
    FPDadosMsg = cons.GerarXML();
}

QString TMDFeConsulta::MontarUFSoap() { return QStringLiteral("<cUF>") + QString::number(cUF) + QStringLiteral("</cUF>"); }

bool TMDFeConsulta::TratarResposta()
{
    FPRetWS = ConteudoResposta({QStringLiteral("mdfeConsultaMDFResult")}, false);
    TRetConsSitMDFe r(FPVersaoServico);
    r.XmlRetorno = FPRetWS;
    r.LerXml();
    LerConsulta(r);
    FPMsg = XMotivo;
    procInfraSA = r.procInfraSA;
    // The reader is local and ends with this method, so the protocol is copied into the member.
    protMDFe->Assign(r.protMDFe);

    bool cancelado = false;
    bool encerrado = false;
    if (!r.procEventoMDFe.isEmpty()) {
        procEventoMDFe = r.procEventoMDFe;
        // Cancellation and closing take over protocol, date and message from the authorization;
        // other events are passed over. If the manifest was authorized with protocol A and closed
        // with B, Protocolo ends as B. When several such events are present, the last in the list
        // wins.
        for (const TRetEventoMDFe& ev : std::as_const(procEventoMDFe))
            for (const TRetInfEvento& ret : ev.retEvento) {
                if (ret.tpEvento == TZUDaTipoEvento::teCancelamento)
                    cancelado = true;
                else if (ret.tpEvento == TZUDaTipoEvento::teEncerramento)
                    encerrado = true;
                else
                    continue;
                Protocolo = ret.nProt;
                DhRecbto = ret.dhRegEvento;
                FPMsg = ret.xMotivo;
            }
    }
    // The authorization's data is used only when no cancelling or closing event was found and the
    // reply holds a protocol number; otherwise the values read so far stay.
    if (!cancelado && !encerrado && !r.protMDFe.nProt.isEmpty()) {
        Protocolo = r.protMDFe.nProt;
        DhRecbto = r.protMDFe.dhRecbto;
        FPMsg = r.protMDFe.xMotivo;
    }
    const bool resultado = TZUDaMDFe::cStatProcessado(cStat) || TZUDaMDFe::cStatCancelado(cStat) || cStat == 132;
    if (!resultado)
        return false;

    QString eventos;
    // Takes everything from the first event to the end of the reply element, so it may hold
    // several events and whatever follows them. Without the closing tag, the length of -1 takes
    // the rest of the text.
    if (const qsizetype de = FPRetWS.indexOf(QLatin1String("<procEventoMDFe")); de >= 0) {
        const qsizetype ate = FPRetWS.indexOf(QLatin1String("</retConsSitMDFe"), de);
        eventos = FPRetWS.mid(de, ate < 0 ? -1 : ate - de);
    }
    // With manifests loaded, events are saved only by way of the manifest that has the key. With
    // an empty list there is nothing to update, so the events are saved directly.
    if (FManifestos.Count() > 0) {
        if (TManifesto* m = manifestoDaChave(FManifestos, FMDFeChave))
            AtualizarManifesto(*m, r, eventos);
    } else if (ExtrairEventos && ConfMDFe().Arquivos().SalvarEvento && !eventos.isEmpty()) {
        SalvarEventos(eventos);
    }
    return true;
}

void TMDFeConsulta::AtualizarManifesto(TManifesto& m, const TRetConsSitMDFe& r, const QString& eventos)
{
    TConfiguracoesMDFe& c = ConfMDFe();
    // A cancelled manifest, or a reply without a protocol, changes nothing in the manifest but its
    // status code.
    const bool aplicar = !r.XMLprotMDFe.isEmpty() && !TZUDaMDFe::cStatCancelado(r.cStat);
    if (c.Geral().ValidarDigest)
        conferirDigest(true, r.protMDFe.digVal, m);
    m.MDFe.procMDFe.cStat = r.cStat;
    if (!aplicar)
        return;
    TProcDFe& p = m.MDFe.procMDFe;
    p.tpAmb = r.tpAmb;
    p.verAplic = r.verAplic;
    p.chDFe = r.chMDFe;
    p.cStat = r.cStat;
    p.xMotivo = r.xMotivo;
    // These members were settled in TratarResposta, so for a closed manifest they hold the closing
    // event's date and number, not the authorization's.
    p.dhRecbto = DhRecbto;
    p.nProt = Protocolo;
    p.digVal = r.protMDFe.digVal;
    TProcDFe proc(FPVersaoServico, AtributoNamespaceMDFe(), QStringLiteral("mdfeProc"), QStringLiteral("MDFe"));
    proc.XML_DFe = SemDeclaracaoXml(m.XMLOriginal());
    proc.XML_prot = r.XMLprotMDFe;
    // Must come before RetMDFeDFe is built, because that text takes its content from the mdfeProc
    // element stored here.
    m.setXMLOriginal(proc.GerarXML());

    RetMDFeDFe.clear();
    // The combined text exists only when the reply brought events; left empty, it also keeps the
    // file below from being written.
    if (!eventos.isEmpty())
        RetMDFeDFe = QStringLiteral("<MDFeDFe><procMDFe versao=\"") + versao + QStringLiteral("\">")
                     + conteudoDe(m.XMLOriginal(), QStringLiteral("mdfeProc")) + QStringLiteral("</procMDFe>")
                     + QStringLiteral("<procEventoMDFe versao=\"") + versao + QStringLiteral("\">") + eventos
                     + QStringLiteral("</procEventoMDFe></MDFeDFe>");

    TArquivosConfMDFe& a = c.Arquivos();
    if (!a.Salvar || (a.SalvarApenasMDFeProcessados && !m.Processado()))
        return;
    // The folder follows the emission date when configured so, and otherwise the day of the query.
    const QDateTime data = a.EmissaoPathMDFe ? m.MDFe.Ide.dhEmi : QDateTime::currentDateTime();
    QString pasta = a.GetPathMDFe(data, m.MDFe.emit.CNPJCPF, m.MDFe.emit.IE);
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    // The key becomes the file name, so it must have the fixed form as well.
    if (!RetMDFeDFe.isEmpty() && chaveSegura(FMDFeChave))
        FPDFeOwner->Gravar(pasta + FMDFeChave + QStringLiteral("-MDFeDFe.xml"), RetMDFeDFe, {}, true);
    QString gravado;
    if (!m.NomeArq.isEmpty() && QFile::exists(m.NomeArq)) {
        FPDFeOwner->Gravar(m.NomeArq, m.XMLOriginal(), {}, true);
        gravado = m.NomeArq;
    }
    // As in GravarMDFeProcessado, a second write happens only when the calculated path differs
    // from the file just written.
    if (m.CalcularNomeArquivoCompleto() != gravado)
        m.GravarXML();
    // Reached only past the saving test above, so with Salvar off the events of a loaded manifest
    // are not written either.
    if (ExtrairEventos && !eventos.isEmpty())
        SalvarEventos(eventos);
}

void TMDFeConsulta::SalvarEventos(const QString& eventos)
{
    TArquivosConfMDFe& a = ConfMDFe().Arquivos();
    const QString ns = QString::fromLatin1(kNamespaceMDFe);
    QString resto = eventos;
    static const QRegularExpression reId(QStringLiteral("Id=\"ID([^\"]*)\""));
    // The events are taken off the front one at a time. The loop ends at the procInfraSA group or
    // when no event is left; every round removes at least one closing tag, so it cannot run
    // forever.
    while (!resto.isEmpty() && !resto.startsWith(QLatin1String("<procInfraSA"))
           && resto.contains(QLatin1String("<procEventoMDFe"))) {
        const qsizetype de = resto.indexOf(QLatin1String("<procEventoMDFe"));
        const QString fim = QStringLiteral("</procEventoMDFe>");
        const qsizetype ate = resto.indexOf(fim, de);
        // An event that is not closed ends the work; those before it are already saved.
        if (ate < 0)
            break;
        const QString elemento = resto.mid(de, ate + fim.size() - de);
        resto = resto.mid(ate + fim.size()).trimmed();
        // The event was cut out of a larger reply, so its outer tag is written anew with version
        // and namespace. Without that it would lack a namespace that an outer element had
        // declared.
        const QString xml = QStringLiteral("<procEventoMDFe versao=\"") + versao + QStringLiteral("\" xmlns=\"") + ns
                            + QStringLiteral("\">") + conteudoDe(elemento, QStringLiteral("procEventoMDFe"))
                            + QStringLiteral("</procEventoMDFe>");
        // A reply that sends anything else than an event id never names a file.
        const QString id = reId.match(xml).captured(1).left(52);
        // The id was cut to 52 characters, the 6 + 44 + 2 that idEventoSeguro asks for. When the
        // reply has no Id, the captured text is empty and the current time, down to the second,
        // names the file.
        const QString prefixo = idEventoSeguro(id) ? id
                                                   : QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        // The event is read back because its type, its CNPJ or CPF and its date select the folder.
        TRetEventoMDFe leitor;
        leitor.XmlRetorno = xml;
        leitor.LerXml();
        const QString pasta = a.GetPathEvento(leitor.InfEvento.tpEvento, leitor.InfEvento.CNPJCPF, {},
                                              leitor.InfEvento.dhEvento);
        if (a.SalvarEvento)
            FPDFeOwner->Gravar(pasta + QLatin1Char('/') + prefixo + QStringLiteral("-procEventoMDFe.xml"), xml, {}, true);
    }
}

QString TMDFeConsulta::TextoLogRetorno()
{
    // Qt reads up to two digits after the percent sign, so %10 is not %1 followed by a zero. The
    // first arg call fills the nine lowest markers and the second the remaining two.
    return QStringLiteral("Versão Layout: %1 \r\nIdentificador: %2 \r\nAmbiente: %3 \r\nVersão Aplicativo: %4 \r\n"
                          "Status Código: %5 \r\nStatus Descrição: %6 \r\nUF: %7 \r\nChave Acesso: %8 \r\n"
                          "Recebimento: %9 \r\nProtocolo: %10 \r\nDigest Value: %11 \r\n")
        .arg(versao, FMDFeChave, ambienteCodigo(TpAmb), verAplic, QString::number(cStat), XMotivo,
             CodigoUFToSigla(cUF), FMDFeChave, dataHoraTexto(DhRecbto))
        .arg(Protocolo, protMDFe ? protMDFe->digVal : QString());
}

// ---- manifests not closed

TMDFeConsultaMDFeNaoEnc::TMDFeConsultaMDFeNaoEnc(TZUDaMDFe* AOwner) : TMDFeWebService(AOwner) {
    NomearServico("MDFeConsNaoEnc", "mdfeConsNaoEnc");
    Clear();
}

void TMDFeConsultaMDFeNaoEnc::Clear()
{
    TMDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeConsulta;
    FPLayout = TLayOutMDFe::LayMDFeConsNaoEnc;
    FPArqEnv = QStringLiteral("ped-cons");
    FPArqResp = QStringLiteral("cons");
    // The configuration may be absent here, and then environment and state are left alone.
    if (FPConfiguracoes) {
        tpAmb = FPConfiguracoes->WebServices().Ambiente;
        cUF = FPConfiguracoes->WebServices().UFCodigo();
    }
    InfMDFe.Clear();
}

void TMDFeConsultaMDFeNaoEnc::DefinirDadosMsg()
{
    TConsMDFeNaoEnc cons;
    // The request uses the configured environment, not the tpAmb member, which TratarResposta
    // later fills from the reply.
    cons.tpAmb = FPConfiguracoes->WebServices().Ambiente;
    cons.CNPJCPF = CNPJCPF;
    cons.Versao = FPVersaoServico;
    FPDadosMsg = cons.GerarXML();
}

bool TMDFeConsultaMDFeNaoEnc::TratarResposta()
{
    FPRetWS = ConteudoResposta({QStringLiteral("mdfeConsNaoEncResult")}, true);
    TRetConsMDFeNaoEnc r;
    r.XmlRetorno = FPRetWS;
    r.LerXml();
    CopiarAbertura(*this, r);
    FPMsg = xMotivo;
    // Copied before the status is tested, so the list of an earlier query does not outlive a
    // refused one.
    InfMDFe = r.InfMDFe;
    return cStat == 111 || cStat == 112;
}

QString TMDFeConsultaMDFeNaoEnc::TextoLogRetorno()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\nStatus Código: %4 \r\n"
                          "Status Descrição: %5 \r\nUF: %6 \r\n")
        .arg(versao, ambienteCodigo(tpAmb), verAplic, QString::number(cStat), xMotivo, CodigoUFToSigla(cUF));
}

QString TMDFeConsultaMDFeNaoEnc::TextoErroInesperado(const std::exception&)
{
    return QStringLiteral("WebService Consulta MDF-e nao Encerradas:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- distribution

TDistribuicaoDFe::TDistribuicaoDFe(TZUDaMDFe* AOwner) : TMDFeWebService(AOwner) {
    NomearServico("MDFeDistribuicaoDFe", "mdfeDistDFeInteresse");
    Clear();
}

TDistribuicaoDFe::~TDistribuicaoDFe() = default;

void TDistribuicaoDFe::Clear()
{
    TMDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeDistDFeInt;
    FPLayout = TLayOutMDFe::LayMDFeDistDFeInt;
    FPArqEnv = QStringLiteral("con-dist-dfe");
    FPArqResp = QStringLiteral("dist-dfe");
    FRetDistDFeInt = std::make_unique<TRetDistDFeInt>(FPDFeOwner, QStringLiteral("MDFe"));
    ListaArqs.clear();
}

void TDistribuicaoDFe::DefinirDadosMsg()
{
    TDistDFeInt dist(FPVersaoServico, AtributoNamespaceMDFe(), {}, QStringLiteral("consChMDFe"),
                          QStringLiteral("chMDFe"), false);
    dist.tpAmb = FPConfiguracoes->WebServices().Ambiente;
    dist.CNPJCPF = CNPJCPF;
    // The last number, the single number and the key are all handed over, filled or not; no choice
    // among them is made here.
    dist.ultNSU = ultNSU;
    dist.NSU = NSU;
    dist.Chave = chMDFe.trimmed();
    FPDadosMsg = dist.GerarXML();
}

bool TDistribuicaoDFe::TratarResposta()
{
    FPRetWS = ConteudoResposta({QStringLiteral("mdfeDistDFeInteresseResult")}, false);
    TRetDistDFeInt& r = *FRetDistDFeInt;
    r.XmlRetorno = FPRetWS;
    r.LerXml();
    TArquivosConfMDFe& a = ConfMDFe().Arquivos();
    for (TdocZipCollectionItem& d : r.docZip) {
        if (d.XML.isEmpty())
            continue;
        const bool manifesto = d.schema == TSchemaDFe::schprocMDFe;
        const bool evento = d.schema == TSchemaDFe::schprocEventoMDFe;
        // The name comes only from a key or id fit for a file name; other documents get none.
        const QString nome = manifesto || evento ? r.GerarNomeArquivo(d) : QString();
        if (nome.isEmpty()) {
            // Empties the name so that a document that is not to be saved does not point to a
            // file.
            d.NomeArq.clear();
            continue;
        }
        // The names are recorded whether or not the file is written below, so being in this list
        // does not prove that a file exists. NomeArq ends up with the last one.
        ListaArqs << nome;
        NomeArq = nome;
        QDateTime data = QDateTime::currentDateTime();
        // With folders by emission date, the document's own date is preferred, and the event's
        // date stands in when that one is not valid.
        if (a.EmissaoPathMDFe)
            data = d.resDFe.dhEmi.isValid() ? d.resDFe.dhEmi : d.procEvento.dhEvento;
        const QString pasta = manifesto ? a.GetPathDownload(d.resDFe.xNome, d.resDFe.CNPJCPF, d.resDFe.IE, data.date())
                                        : a.GetPathDownloadEvento(d.procEvento.tpEvento, d.resDFe.xNome,
                                                                  d.procEvento.CNPJ, d.resDFe.IE, data.date());
        d.NomeArq = pasta + (pasta.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + nome;
        // Salvar is needed in both cases; an event needs SalvarEvento as well.
        if (a.Salvar && (manifesto || a.SalvarEvento))
            FPDFeOwner->Gravar(d.NomeArq, d.XML, {}, true);
    }
    FPMsg = r.xMotivo;
    return r.cStat == 137 || r.cStat == 138;
}

QString TDistribuicaoDFe::TextoLogRetorno() { return FRetDistDFeInt->TextoLog(); }

QString TDistribuicaoDFe::TextoErroInesperado(const std::exception&)
{
    return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

// ---- events

TMDFeEnvEvento::TMDFeEnvEvento(TZUDaMDFe* AOwner, TEventoMDFe& AEvento) : TMDFeWebService(AOwner), FEvento(AEvento)
{
    NomearServico("MDFeRecepcaoEvento", "mdfeRecepcaoEvento");
    Clear();
}

void TMDFeEnvEvento::Clear()
{
    TMDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeEvento;
    FPLayout = TLayOutMDFe::LayMDFeEvento;
    FPArqEnv = QStringLiteral("ped-eve");
    FPArqResp = QStringLiteral("eve");
    LimparEvento(FPConfiguracoes);
    FCNPJ.clear();
    FEventoRetorno = std::make_unique<TRetEventoMDFe>();
}

void TMDFeEnvEvento::DefinirURL()
{
    // The first event supplies the holder, the environment and the state for the whole call, so an
    // empty list has to stop here.
    if (FEvento.Evento.isEmpty())
        throw EZUDaMDFeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    const TInfEvento& e = FEvento.Evento.first().InfEvento;
    FCNPJ = e.CNPJCPF;
    TpAmb = e.tpAmb;
    FPLayout = TLayOutMDFe::LayMDFeEvento;
    // The event goes to the service of the state in the manifest's key, which need not be the
    // configured state.
    const int uf = RemoverPrefixoChaveAcesso(e.chMDFe).left(2).toInt();
    Localizar(CodigoUFToSigla(uf), TpAmb, ConfMDFe().Geral().VersaoDF);
}

void TMDFeEnvEvento::DefinirDadosMsg()
{
    // The XML is made from a separate batch, so trimming the payments and setting the environment
    // do not alter the caller's events.
    TEventoMDFe lote;
    lote.idLote = idLote;
    TSchemaMDFe esquema = TSchemaMDFe::schErro;
    for (const TInfEventoCollectionItem& origem : std::as_const(FEvento.Evento)) {
        TInfEvento& novo = lote.New().InfEvento;
        const TInfEvento& o = origem.InfEvento;
        // The environment found in DefinirURL is written into each event, so one message cannot
        // mix environments.
        novo.tpAmb = TpAmb;
        novo.CNPJCPF = o.CNPJCPF;
        novo.chMDFe = o.chMDFe;
        novo.dhEvento = o.dhEvento;
        novo.tpEvento = o.tpEvento;
        novo.nSeqEvento = o.nSeqEvento;
        novo.versaoEvento = o.versaoEvento;
        novo.detEvento = o.detEvento;
        // A change of payment carries the first payment only.
        if (o.tpEvento == TZUDaTipoEvento::teAlteracaoPagtoServMDFe && novo.detEvento.infPag.size() > 1)
            novo.detEvento.infPag.resize(1);
        // After the loop this is the schema of the last event. The detail element below is also
        // chosen by the last event, so both belong to the same type.
        esquema = SchemaEventoMDFe(o.tpEvento);
    }
    // Version, generator options and time zone have to be set before GerarXml, which works from
    // them.
    lote.Versao = FPVersaoServico;
    AplicarOpcoesWriter(lote.Opcoes(), lote.TimeZoneConf);
    lote.GerarXml();

    const QString gerado = lote.XmlEnvio;
    const QString fim = QStringLiteral("</eventoMDFe>");
    QString resto = gerado;
    FPDadosMsg.clear();
    // Each event is cut off after its closing tag and signed on its own, the signature covering
    // its infEvento. FPDadosMsg was emptied before, so no message from an earlier call is mixed
    // in.
    while (resto.contains(fim)) {
        const qsizetype p = resto.indexOf(fim) + fim.size();
        AssinarMensagem(resto.left(p), QStringLiteral("eventoMDFe"), QStringLiteral("infEvento"),
                        QStringLiteral("Falha ao assinar o Envio de Evento "));
        resto = resto.mid(p);
    }

    const QString ns = QString::fromLatin1(kNamespaceMDFe);
    QString detalhe;
    const QString grupo = ElementoDetalheEventoMDFe(FEvento.Evento.isEmpty() ? TZUDaTipoEvento::teNaoMapeado
                                                                             : FEvento.Evento.last().InfEvento.tpEvento);
    if (esquema != TSchemaMDFe::schErro && !grupo.isEmpty()) {
        // The detail is checked against a schema of its own, so it is lifted out of detEvento and
        // made into a document with its own declaration and namespace. A type without schema or
        // detail element leaves this text empty.
        const QString det = conteudoDe(FPDadosMsg, QStringLiteral("detEvento"));
        const QString interior = conteudoDe(det, grupo).trimmed();
        detalhe = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + grupo + QStringLiteral(" xmlns=\"") + ns
                  + QStringLiteral("\">") + interior + QStringLiteral("</") + grupo + QLatin1Char('>');
    }
    TDFeSSL& ssl = FPDFeOwner->SSL();
    QString msg;
    const double versao = FPVersaoServico.toDouble();
    // The signed message is validated first, and the detail only if that passes, so msg belongs to
    // the check that failed.
    bool ok = ssl.Validar(FPDadosMsg, MDFeOwner().GerarNomeArqSchema(TLayOutMDFe::LayMDFeEvento, versao), msg);
    if (ok)
        ok = ssl.Validar(detalhe, MDFeOwner().GerarNomeArqSchemaEvento(esquema, versao), msg);
    if (!ok)
        throw EZUDaMDFeException(QStringLiteral("Falha na validação dos dados do Evento: ") + msg);
    // The Ids were made in the separate batch. TratarResposta needs them in the caller's events to
    // name the files, so they are copied back once validation has passed.
    for (int i = 0; i < FEvento.Evento.size() && i < lote.Evento.size(); ++i)
        FEvento.Evento[i].InfEvento.Id = lote.Evento[i].InfEvento.Id;
}

bool TMDFeEnvEvento::TratarResposta()
{
    FEvento.idLote = idLote;
    FPRetWS = ConteudoResposta({QStringLiteral("mdfeRecepcaoEventoResult")}, true);
    TRetEventoMDFe& r = *FEventoRetorno;
    r.XmlRetorno = FPRetWS;
    r.LerXml();
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    TpAmb = r.tpAmb;
    FPMsg = xMotivo;
    // Only 135 and 136 go on. With another status the caller's events keep the return data they
    // had.
    if (cStat != 135 && cStat != 136)
        return false;

    const QString v = MDFeOwner().LerVersaoDeParams(TLayOutMDFe::LayMDFeEvento);
    const QString ns = QString::fromLatin1(kNamespaceMDFe);
    // The stored event must carry the signed content exactly as it was sent, so it is cut out of
    // the message rather than generated again.
    const QString infEnviado = elementoTexto(FPDadosMsg, QStringLiteral("infEvento"));
    // Only the inside is taken, because the Signature tag is written again below with its
    // namespace.
    const QString assinatura = conteudoDe(FPDadosMsg, QStringLiteral("Signature"));
    const QString infRetorno = elementoTexto(FPRetWS, QStringLiteral("infEvento"));
    TArquivosConfMDFe& a = ConfMDFe().Arquivos();
    for (TInfEventoCollectionItem& item : FEvento.Evento) {
        const TInfEvento& e = item.InfEvento;
        const QString chave = RemoverPrefixoChaveAcesso(e.chMDFe);
        const auto ret = std::find_if(r.retEvento.begin(), r.retEvento.end(),
                                      [&chave](const TRetInfEvento& c) { return c.chMDFe == chave; });
        // An event whose key is missing from the reply is left unchanged and does not make the
        // call fail. The keys are compared without a prefix on the event's side.
        if (ret == r.retEvento.end())
            continue;
        TRetInfEvento& dest = item.RetInfEvento;
        CopiarRegistroEvento(dest, *ret);
        // The stored document pairs the event as sent and signed with the authority's answer, all
        // under one version.
        const QString proc = QStringLiteral("<procEventoMDFe versao=\"") + v + QStringLiteral("\" xmlns=\"") + ns
                             + QStringLiteral("\"><eventoMDFe versao=\"") + v + QStringLiteral("\">") + infEnviado
                             + QStringLiteral("<Signature xmlns=\"") + QString::fromLatin1(xmldsig::kNamespace)
                             + QStringLiteral("\">") + assinatura + QStringLiteral("</Signature></eventoMDFe>")
                             + QStringLiteral("<retEventoMDFe versao=\"") + v + QStringLiteral("\">") + infRetorno
                             + QStringLiteral("</retEventoMDFe></procEventoMDFe>");
        const QString id = RemoverPrefixoChaveAcesso(e.Id);
        // The file is written only under an id of the fixed form. Without it the event still gets
        // its XML below, but no file name.
        if (a.SalvarEvento && idEventoSeguro(id)) {
            QString pasta = a.GetPathEvento(FEvento.Evento.first().InfEvento.tpEvento, e.CNPJCPF);
            if (!pasta.endsWith(QLatin1Char('/')))
                pasta += QLatin1Char('/');
            const QString nome = pasta + id + QStringLiteral("-procEventoMDFe.xml");
            FPDFeOwner->Gravar(nome, proc, {}, true);
            ret->NomeArquivo = nome;
            dest.NomeArquivo = nome;
        }
        // The text goes both to the reply's record and to the caller's event, so either one can be
        // read after the call.
        ret->XML = proc;
        dest.XML = proc;
    }
    return true;
}

QString TMDFeEnvEvento::TextoLogRetorno() { return TextoLogEvento(*FEventoRetorno); }

// ---- free-form call

TMDFeEnvioWebService::TMDFeEnvioWebService(TZUDaMDFe* AOwner) : TEnvioLivre(AOwner) { Clear(); }

void TMDFeEnvioWebService::Clear()
{
    TMDFeWebService::Clear();
    FPStatus = TStatusZUDaMDFe::stMDFeIdle;
    FVersao.clear();
}

bool TMDFeEnvioWebService::TratarResposta()
{
    // Here the prefix is part of the name asked for, so the body is found under "soap", in upper
    // or lower case.
    FPRetWS = ConteudoResposta({QStringLiteral("soap:Body")}, false);
    // The content is not judged: even an empty body counts as success, and the caller has to look
    // at the reply.
    return true;
}

// ---- the set

TWebServices::TWebServices(TZUDaMDFe& AOwner)
    : StatusServico(&AOwner), Enviar(&AOwner, AOwner.Manifestos()), Recibo(&AOwner),
      Consulta(&AOwner, AOwner.Manifestos()), EnvEvento(&AOwner, AOwner.EventoMDFe()), ConsMDFeNaoEnc(&AOwner),
      DistribuicaoDFe(&AOwner), EnvioWebService(&AOwner), FZUDaMDFe(AOwner)
{
}

bool TWebServices::Envia(std::int64_t ALote, bool ASincrono) { return Envia(QString::number(ALote), ASincrono); }

bool TWebServices::Envia(const QString& ALote, bool ASincrono)
{
    Enviar.Clear();
    Retorno.Clear();
    // Batch number and mode are set after Clear, so that clearing cannot wipe them.
    Enviar.setLote(ALote);
    Enviar.Sincrono = ASincrono;
    // Used on both outcomes, so Retorno also describes a refused batch. On failure it runs before
    // GerarException, because an exception would skip it.
    const auto copiar = [this] {
        Retorno.TpAmb = Enviar.TpAmb;
        Retorno.verAplic = Enviar.verAplic;
        Retorno.cStat = Enviar.cStat;
        Retorno.xMotivo = Enviar.xMotivo;
        Retorno.cUF = Enviar.cUF;
        Retorno.Msg = Enviar.Msg();
        Retorno.Recibo = Enviar.Recibo();
        Retorno.Protocolo = Enviar.Protocolo;
    };
    if (!Enviar.Executar()) {
        copiar();
        FZUDaMDFe.GerarException(Enviar.Msg());
        return false;
    }
    copiar();
    return true;
}

bool TWebServices::ConsultaMDFeNaoEnc(const QString& ACNPJCPF)
{
    ConsMDFeNaoEnc.CNPJCPF = ACNPJCPF;
    if (!ConsMDFeNaoEnc.Executar()) {
        // The service's message becomes the text of the exception; the false below is for the case
        // where GerarException returns.
        FZUDaMDFe.GerarException(ConsMDFeNaoEnc.Msg());
        return false;
    }
    return true;
}

} // namespace kiv::fiscal::mdfe
