/*
 * Keeps each fiscal note as a record plus two XML texts, and moves data between record, texts,
 * files, streams, printer and mail. Loading stores the text and fills the record from it;
 * generating goes the other way and replaces the texts. The signed text is either empty or equal
 * to the current text, and the code that validates or verifies prefers it when present. Signing
 * regenerates the XML from the record, signs those bytes and copies the signature values back into
 * the record, so that a later generation can write them again. The list class creates notes with
 * configured defaults, splits a text holding several documents, and runs the per-note operations
 * over its items.
 */
#include "fiscal/nfe/webservices/TNotasFiscais.h"

#include "fiscal/base/DFeTexto.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/ini/TNFeIniReader.h"
#include "fiscal/nfe/ini/TNFeIniWriter.h"
#include "fiscal/nfe/json/TNFeJSONReader.h"
#include "fiscal/nfe/json/TNFeJSONWriter.h"
#include "fiscal/nfe/regras/TNFeValidarRegras.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"
#include "platform/crypto/XmlSigner.h"
#include "platform/xml/XmlDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

namespace kiv::fiscal::nfe {

namespace {

// A text already declared as UTF-8 comes back unchanged; otherwise any old declaration is dropped
// first, since XML allows one declaration, at the very start.
QString comDeclaracaoUtf8(const QString& texto)
{
    if (DeclaraUtf8(texto))
        return texto;
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + SemDeclaracaoXml(texto);
}

// The same over UTF-8 bytes (the declaration is ASCII, so the bytes are those of the text above).
QByteArray comDeclaracaoUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("<?xml")) {
        const qsizetype fim = bytes.indexOf("?>");
        // The search for the encoding stops at the end of the declaration, so the word "utf-8" in
        // the document's content does not count. Lowercasing lets "UTF-8" and "utf-8" both match.
        if (fim > 0 && bytes.left(fim).toLower().contains("utf-8"))
            return bytes;
        // The declaration alone is replaced: fim + 2 steps over "?>" and the remaining bytes are
        // copied without being converted.
        if (fim >= 0)
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + bytes.mid(fim + 2);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + bytes;
}

// The NFe element of a text (an nfeProc wrapper is dropped); empty when there is none.
QString elementoNFe(const QString& xml)
{
    // The search is case sensitive, so "<nfeProc" is not taken for the start of the note.
    const qsizetype a = xml.indexOf(QLatin1String("<NFe"));
    const qsizetype b = a >= 0 ? xml.indexOf(QLatin1String("</NFe>"), a) : -1;
    if (b < 0)
        return {};
    // The 6 is the length of "</NFe>". For "<NFe>x</NFe>", a is 0 and b is 6, so 12 characters are
    // taken and the closing tag is included.
    QString nfe = xml.mid(a, b + 6 - a);
    // When a wrapper is dropped, a namespace declared on it is lost to the inner element, so it is
    // written on NFe itself. Just the opening tag is examined, because a namespace on a child does
    // not cover its parent. Position 4 is right after "<NFe".
    if (!nfe.left(nfe.indexOf(QLatin1Char('>'))).contains(QLatin1String("xmlns")))
        nfe.insert(4, QStringLiteral(" xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QLatin1Char('"'));
    return nfe;
}

// The NFe element with the empty signature the signer fills in its place, so that the schema judges an unsigned
// text by its content alone.
QString comAssinaturaVazia(const QString& nfe, const QString& id)
{
    QString r = nfe;
    // Inserting before the last closing tag makes the signature the last child of NFe. The caller
    // must pass text that contains "</NFe>", as elementoNFe returns when it finds a note.
    r.insert(r.lastIndexOf(QLatin1String("</NFe>")), MontarElementoAssinatura(id, true, {}, TSSLDgst::dgstSHA1, {}, false));
    return r;
}

} // namespace

// Keeps both texts in step: an unsigned text clears the signed one, so a signature from an earlier
// text cannot stay behind. The record is not touched here; LerXML is the method that also fills
// it.
void NotaFiscal::setXMLOriginal(const QString& Value)
{
    m_xmlOriginal = comDeclaracaoUtf8(Value);
    if (XmlEstaAssinado(m_xmlOriginal))
        m_xmlAssinado = m_xmlOriginal;
    else
        m_xmlAssinado.clear();
}

// Signs on first use, so this getter can load the certificate, change the record, write a file and
// throw. The reference points at the member, whose content changes when the note is generated,
// loaded or signed again.
const QString& NotaFiscal::XMLAssinado()
{
    if (m_xmlAssinado.isEmpty())
        Assinar();
    return m_xmlAssinado;
}

QString NotaFiscal::NumID() const { return RemoverPrefixoChaveAcesso(NFe.infNFe.ID); }

// These three tests read the status code in the record's protocol, so changing the XML texts alone
// does not change their answer.
bool NotaFiscal::Confirmada() const { return TZUDaNFe::CstatConfirmada(NFe.procNFe.cStat); }
bool NotaFiscal::Processada() const { return TZUDaNFe::CstatProcessado(NFe.procNFe.cStat); }
bool NotaFiscal::Cancelada() const { return TZUDaNFe::CstatCancelada(NFe.procNFe.cStat); }

// Common step of GerarXML and Assinar. It returns the bytes without storing them in either text
// member, which is left to the caller, but it does replace Alertas and may change NomeArq. When
// trecho is given and the writer knows the position of infNFe, the span is filled for the signer.
QByteArray NotaFiscal::gerarBytes(bool& assinado, platform::crypto::XmlCanonicalSpan* trecho)
{
    TConfiguracoesNFe& c = m_owner.Configuracoes();
    // Kept for the comparison below, because running the writer can change the ID in the record.
    const QString idAntes = NFe.infNFe.ID;
    TNFeXmlWriter w(NFe);
    AplicarConfiguracaoEscritor(w, c);
    TNFeXmlWriterOptions& o = w.Opcoes();
    o.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
    o.ForcarGerarTagRejeicao938 = c.Geral().ForcarGerarTagRejeicao938;
    o.ForcarGerarTagRejeicao906 = c.Geral().ForcarGerarTagRejeicao906;
    w.GerarXml();
    // The writer knows whether it wrote a signature: the text is not searched for one.
    assinado = w.AssinaturaGerada();
    // A stored file name is built again when the ID changed, so that it follows the new key while
    // staying in the same folder. An empty name stays empty and is worked out when the note is
    // saved.
    if (!NomeArq.isEmpty() && idAntes != NFe.infNFe.ID)
        NomeArq = CalcularNomeArquivoCompleto({}, QFileInfo(NomeArq).path());
    Alertas = w.ListaDeAlertas().join(QStringLiteral("\r\n"));
    QByteArray xml = comDeclaracaoUtf8(w.Xml());
    const TNFeXmlWriter::TrechoCanonico& t = w.InfNFeCanonico();
    if (trecho && t.inicio >= 0) {
        // the declaration goes before the writer's text
        const qsizetype desvio = xml.size() - w.Xml().size();
        *trecho = {t.inicio + desvio, t.fim + desvio, t.fimNFe + desvio, NFe.infNFe.ID.toUtf8(),
                   QByteArray(kNamespaceNFe)};
    }
    return xml;
}

// Rebuilds the text from the record, replacing whatever text was loaded or signed before. The
// signed text is kept in step by what the writer reports: without a signature in the new text it
// is cleared, and XMLAssinado will sign again.
QString NotaFiscal::GerarXML()
{
    bool assinado = false;
    m_xmlOriginal = QString::fromUtf8(gerarBytes(assinado));
    if (assinado)
        m_xmlAssinado = m_xmlOriginal;
    else
        m_xmlAssinado.clear();
    return m_xmlOriginal;
}

// The order matters: certificate check, generation, signing, copying the signature into the
// record, then the QR code and the optional saving. Each step uses what the one before it left in
// the record or the texts.
void NotaFiscal::Assinar()
{
    TDFeSSL& ssl = m_owner.SSL();
    // The certificate must belong to the issuer whatever signs the text, a before-signing handler included.
    ssl.CarregarCertificadoSeNecessario();
    ssl.ValidarCNPJCertificado(NFe.Emit.CNPJCPF);

    // signed from the writer's own bytes: the text is made once, of the signed document
    bool comAssinatura = false;
    platform::crypto::XmlCanonicalSpan trecho;
    const QByteArray xml = gerarBytes(comAssinatura, &trecho);
    try {
        // A begin of zero or more means gerarBytes filled the span, which is then handed to the
        // signer along with the element names; otherwise the signer gets the names alone.
        const QByteArray assinado = trecho.begin >= 0
            ? ssl.AssinarBytes(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"), trecho)
            : ssl.AssinarBytes(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"));
        m_xmlAssinado = comDeclaracaoUtf8(QString::fromUtf8(assinado));
    } catch (...) {
        // as the writer left it, as when the text was made before signing
        m_xmlOriginal = QString::fromUtf8(xml);
        // The record may still hold an earlier signature that the writer wrote out again, so even
        // after a failed signing the text can be a signed one.
        if (comAssinatura)
            m_xmlAssinado = m_xmlOriginal;
        else
            m_xmlAssinado.clear();
        throw;
    }
    m_xmlOriginal = m_xmlAssinado;

    // The four values as the signer wrote them; only a text a before-signing handler gave is read again.
    const TDFeSSL::Assinatura& feita = ssl.UltimaAssinatura();
    // The record must receive these values before any further generation, because the writer takes
    // the signature from the record and not from the signed text.
    if (feita.valida) {
        NFe.signature.URI = feita.URI;
        NFe.signature.DigestValue = feita.DigestValue;
        NFe.signature.SignatureValue = feita.SignatureValue;
        NFe.signature.X509Certificate = feita.X509Certificate;
    } else {
        const platform::xml::XmlDocument doc = platform::xml::XmlDocument::parse(m_xmlAssinado);
        const auto sig = doc.root().childByLocalName(QStringLiteral("Signature"));
        const auto signedInfo = sig.childByLocalName(QStringLiteral("SignedInfo"));
        const auto ref = signedInfo.childByLocalName(QStringLiteral("Reference"));
        // An absent URI attribute becomes an empty string. The text values below are trimmed, as
        // XML may carry line breaks around them.
        NFe.signature.URI = ref.attribute(QStringLiteral("URI")).value_or(QString());
        NFe.signature.DigestValue = ref.childByLocalName(QStringLiteral("DigestValue")).text().trimmed();
        NFe.signature.SignatureValue = sig.childByLocalName(QStringLiteral("SignatureValue")).text().trimmed();
        NFe.signature.X509Certificate = sig.childByLocalName(QStringLiteral("KeyInfo"))
                                            .childByLocalName(QStringLiteral("X509Data"))
                                            .childByLocalName(QStringLiteral("X509Certificate"))
                                            .text()
                                            .trimmed();
    }

    // Model 65, and model 55 printed in the simplified type 2 form, carry a QR code. It is
    // requested after the signature values are in the record. The supplement lies outside infNFe,
    // so adding it does not alter the signed content.
    if (NFe.Ide.modelo == 65 || (NFe.Ide.modelo == 55 && NFe.Ide.tpImp == TZUDaTipoImpressao::tiSimplificadoTipo2)) {
        NFe.infNFeSupl.qrCode = m_owner.GetURLQRCode(NFe);
        // A note of version 3.10 gets the QR code alone, while one of version 4.00 also gets the
        // consultation address.
        if (NFe.infNFe.Versao >= 4)
            NFe.infNFeSupl.urlChave = m_owner.GetURLConsultaNFCe(NFe.Ide.cUF, NFe.Ide.tpAmb, NFe.infNFe.Versao);
        // The writer rewrites the same infNFe and the signature from the record, so the signature holds.
        GerarXML();
    }

    // Saving at this point is for configurations that keep notes before they are processed; with
    // SalvarApenasNFeProcessadas set, nothing is written here. A name already held by the note,
    // such as that of the file it was loaded from, is used again.
    TArquivosConfNFe& a = m_owner.Configuracoes().Arquivos();
    if (a.Salvar && !a.SalvarApenasNFeProcessadas)
        m_owner.Gravar(NomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : NomeArq, m_xmlAssinado);
}

// Returns quietly when the text fits the schema and throws otherwise. It does not regenerate the
// text, so changes made to the record since the last generation are not part of what is checked.
void NotaFiscal::Validar()
{
    const QString xml = m_xmlAssinado.isEmpty() ? m_xmlOriginal : m_xmlAssinado;
    bool ok = false;
    const TpcnVersaoDF versao = DblToVersaoDF(ok, NFe.infNFe.Versao);
    const TpcnModeloDF modelo = NFe.Ide.modelo == 65 ? TpcnModeloDF::moNFCe : TpcnModeloDF::moNFe;
    // The schema file depends on the service layout, which in turn depends on version, model and
    // issuing state.
    const TLayOut layout = TZUDaNFe::EhAutorizacao(versao, modelo, NFe.Ide.cUF) ? TLayOut::LayNfeAutorizacao
                                                                                : TLayOut::LayNfeRecepcao;
    QString nfe = elementoNFe(xml);
    // Lets a note be validated before it is signed: the placeholder goes into this local copy and
    // the stored texts stay as they are.
    if (!nfe.isEmpty() && !XmlEstaAssinado(nfe))
        nfe = comAssinaturaVazia(nfe, NFe.infNFe.ID);
    QString detalhe;
    bool valido = false;
    if (nfe.isEmpty())
        detalhe = QStringLiteral("NFe não encontrada no XML");
    else
        valido = m_owner.SSL().Validar(nfe, m_owner.GerarNomeArqSchema(layout, NFe.infNFe.Versao), detalhe);
    if (valido)
        return;
    // Both messages are stored before throwing, so the caller can read the schema detail in
    // ErroValidacaoCompleto even when the setting keeps it out of the exception. The alerts are
    // those of the last generation.
    ErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(NFe.Ide.nNF)
                    + QStringLiteral("\r\n") + Alertas;
    ErroValidacaoCompleto = ErroValidacao + QStringLiteral("\r\n") + detalhe;
    throw EZUDaNFeException(m_owner.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto
                                                                            : ErroValidacao);
}

// A name containing "/" is taken as a complete path and PathArquivo is ignored. Otherwise name and
// folder are joined: "a.xml" with "/tmp" gives "/tmp/a.xml". An empty name is built from the
// access key, and an empty folder comes from the configuration.
QString NotaFiscal::CalcularNomeArquivoCompleto(QString NomeArquivo, QString PathArquivo)
{
    if (NomeArquivo.isEmpty()) {
        const QString id = NumID();
        if (id.isEmpty())
            throw EZUDaNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        // A key that names a file is held to the key alphabet.
        if (!ChaveSeguraParaArquivo(id))
            throw EZUDaNFeException(QStringLiteral("ID Inválido. Impossível Salvar XML"));
        NomeArquivo = id + QStringLiteral("-nfe.xml");
    }
    const QFileInfo info(NomeArquivo);
    if (NomeArquivo.contains(QLatin1Char('/')))
        return NomeArquivo;
    if (PathArquivo.trimmed().isEmpty()) {
        TArquivosConfNFe& a = m_owner.Configuracoes().Arquivos();
        // The configuration decides whether the folder is chosen by the emission date of the note
        // or by the current date.
        const QDate data = a.EmissaoPathNFe ? NFe.Ide.dEmi.date() : QDate::currentDate();
        PathArquivo = a.GetPathNFe(data, NFe.Emit.CNPJCPF, NFe.Emit.IE, NFe.Ide.modelo);
    }
    PathArquivo = PathArquivo.trimmed();
    if (!PathArquivo.endsWith(QLatin1Char('/')))
        PathArquivo += QLatin1Char('/');
    return PathArquivo + NomeArquivo;
}

bool NotaFiscal::GravarXML(const QString& NomeArquivo, const QString& PathArquivo)
{
    // Generation comes before the name is worked out, because the writer may set the ID from which
    // the name is built. An existing text is saved as it stands.
    if (m_xmlOriginal.isEmpty())
        GerarXML();
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return m_owner.Gravar(NomeArq, m_xmlOriginal);
}

bool NotaFiscal::GravarTXT(const QString& NomeArquivo, const QString& PathArquivo)
{
    NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    const QFileInfo info(NomeArq);
    // Just the last extension is replaced, so "a.b.xml" gives "a.b.txt". NomeArq itself keeps the
    // name worked out above.
    const QString nome = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".txt");
    // Written as text: the document writer would open it with an XML declaration.
    QDir().mkpath(info.path());
    QFile f(nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(GerarTXT().toLatin1());
    return true;
}

// Reports a failure through the return value and ErroValidacao. Standard exceptions from the check
// are caught too and their message becomes the detail, which lets the list version go on to the
// next note.
bool NotaFiscal::VerificarAssinatura()
{
    const QString xml = m_xmlAssinado.isEmpty() ? m_xmlOriginal : m_xmlAssinado;
    const QString nfe = elementoNFe(xml);
    QString detalhe;
    bool ok = false;
    if (nfe.isEmpty()) {
        detalhe = QStringLiteral("NFe não encontrada no XML");
    } else {
        try {
            ok = m_owner.SSL().VerificarAssinatura(nfe, detalhe, QStringLiteral("infNFe"));
        } catch (const std::exception& e) {
            detalhe = QString::fromUtf8(e.what());
        }
    }
    if (!ok)
        ErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ") + QString::number(NFe.Ide.nNF)
                        + QStringLiteral("\r\n") + detalhe;
    return ok;
}

bool NotaFiscal::LerXML(const QString& AXML)
{
    // Must come before the reader, which takes its input from m_xmlOriginal, where the declaration
    // has already been normalised.
    setXMLOriginal(AXML);
    TNFeXmlReader r(&NFe);
    r.Arquivo = m_xmlOriginal;
    r.LerXml();
    return true;
}

// Replaces the content of the device instead of appending to it, and leaves the position after the
// last byte written. A caller that wants to read the data back must rewind, as EnviarEmail does.
bool NotaFiscal::GravarStream(QIODevice& AStream)
{
    if (m_xmlOriginal.isEmpty())
        GerarXML();
    EsvaziarDispositivo(AStream);
    AStream.write(m_xmlOriginal.toUtf8());
    return true;
}

void NotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                             bool EnviaPDF, const QStringList* sCC, const QStringList* Anexos,
                             const QStringList* sReplyTo, bool ManterPDFSalvo, const QStringList* sBCC)
{
    if (!m_owner.MAIL)
        throw EZUDaNFeException(QStringLiteral("Componente ZUDaMail não associado"));
    // Works on a copy, so adding the PDF does not change the caller's list.
    QStringList anexos = Anexos ? *Anexos : QStringList();
    QBuffer xml;
    xml.open(QIODevice::ReadWrite);
    GravarStream(xml);
    xml.seek(0);
    // The destructor removes the temporary PDF when the method ends, also when sending throws. It
    // has to outlive the call that sends the mail, because the attachment is passed as a file
    // name. An empty name means there is nothing to remove.
    struct Apagar {
        QString arquivo;
        ~Apagar()
        {
            if (!arquivo.isEmpty())
                QFile::remove(arquivo);
        }
    } apagar;
    // Without an associated printer the mail goes out with the XML and no PDF, whereas a missing
    // mail component is an error.
    if (EnviaPDF && m_owner.DANFE()) {
        NFeImpressoraDANFe& p = *m_owner.DANFE();
        p.ImprimirDANFEPDF(&NFe);
        const QString pdf = p.ArquivoPDFGerado();
        anexos << pdf;
        if (!ManterPDFSalvo)
            apagar.arquivo = pdf;
    }
    m_owner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + QStringLiteral("-nfe.xml"), sReplyTo,
                        sBCC);
}

// Gives the print methods a reference that is sure to exist, by throwing when no printer is
// associated.
NFeImpressoraDANFe& NotaFiscal::impressora()
{
    if (!m_owner.DANFE())
        throw EZUDaNFeException(QStringLiteral("Componente DA") + m_owner.GetNomeModeloDFe()
                                + QStringLiteral(" não associado."));
    return *m_owner.DANFE();
}

void NotaFiscal::Imprimir() { impressora().ImprimirDANFE(&NFe); }

void NotaFiscal::ImprimirPDF()
{
    NFeImpressoraDANFe& p = impressora();
    int posicao = 0;
    TNotasFiscais& lista = m_owner.NotasFiscais();
    // The note is found by its address, not by its content, so two equal notes are told apart. A
    // note outside the list ends with the position equal to Count().
    while (posicao < lista.Count() && &lista.Items(posicao) != this)
        ++posicao;
    // The two template printers count documents from 1.
    const QString classe = p.ClassName();
    // For the second note of the list posicao is 1, and these two classes receive 2.
    if (classe == u"TZUDaNFeDANFCEFR" || classe == u"TZUDaNFeDANFEFR")
        ++posicao;
    p.SelecionarDocumento(posicao);
    p.ImprimirDANFEPDF(&NFe);
}

bool NotaFiscal::ImprimirPDF(QIODevice& AStream)
{
    // The printer is obtained before the device is emptied, so a missing printer throws while the
    // old content is still there.
    NFeImpressoraDANFe& p = impressora();
    EsvaziarDispositivo(AStream);
    p.ImprimirDANFEPDF(AStream, &NFe);
    return true;
}

bool NotaFiscal::LerArqIni(const QString& AIniString)
{
    TConfiguracoesNFe& c = m_owner.Configuracoes();
    TNFeIniReader r(&NFe);
    // These three settings come from the configuration and must be in place before the text is
    // read.
    r.VersaoDF = c.Geral().VersaoDF();
    r.Ambiente = TipoAmbienteToCodigo(c.WebServices().Ambiente).toInt();
    r.tpEmis = c.Geral().FormaEmissaoCodigo();
    r.LerIni(AIniString);
    // Reading fills the record alone; generating now replaces texts that belonged to its earlier
    // content.
    GerarXML();
    return true;
}

QString NotaFiscal::GerarNFeIni() const { return TNFeIniWriter(&NFe).GravarIni(); }

bool NotaFiscal::LerJSON(const QString& AJSONString)
{
    TNFeJSONReader(&NFe).LerJSON(AJSONString);
    GerarXML();
    return true;
}

QString NotaFiscal::GerarJSON() const
{
    TNFeJSONWriter w(&NFe);
    // The writer holds a pointer into the owner's configuration, which must stay alive until
    // GerarJSON has finished.
    w.TimeZoneConf = &m_owner.Configuracoes().WebServices().TimeZoneConf;
    return w.GerarJSON();
}

// The rules are checked on the record and not on either XML text. The moment passed in is taken in
// the configured time zone. ErroRegrasdeNegocios is replaced on each call, whether the check
// succeeds or not.
bool NotaFiscal::ValidarRegrasdeNegocios()
{
    TConfiguracoesNFe& c = m_owner.Configuracoes();
    TNFeValidarRegras regras(NFe);
    regras.Ambiente = c.WebServices().Ambiente;
    regras.tpEmis = c.Geral().FormaEmissaoCodigo();
    regras.CodigoUF = c.WebServices().UFCodigo();
    const bool ok = regras.Validar(DataHoraNoFusoConfigurado(m_owner));
    ErroRegrasdeNegocios = regras.Erros();
    return ok;
}

// Builds a note that is not yet in the list. The defaults are in place before a reader or the
// caller fills the record.
std::unique_ptr<NotaFiscal> TNotasFiscais::nova()
{
    auto n = std::make_unique<NotaFiscal>(m_owner);
    TConfiguracoesNFe& c = m_owner.Configuracoes();
    TNFe& f = n->NFe;
    f.Ide.tpNF = TTipoNFe::tnSaida;
    f.Ide.indPag = TpcnIndicadorPagamento::ipVista;
    f.Ide.verProc = QStringLiteral("ZUDaNFe");
    f.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    f.Emit.EnderEmit.cPais = 1058;
    f.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    f.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    f.Dest.EnderDest.cPais = 1058;
    // The configured model is turned into the number held by the record: 65 for NFCe and 55 for
    // anything else.
    f.Ide.modelo = c.Geral().ModeloDF() == TpcnModeloDF::moNFCe ? 65 : 55;
    f.infNFe.Versao = VersaoDFToDbl(c.Geral().VersaoDF());
    f.Ide.tpAmb = c.WebServices().Ambiente;
    f.Ide.tpEmis = c.Geral().FormaEmissao;
    if (m_owner.DANFE())
        f.Ide.tpImp = m_owner.DANFE()->TipoDANFE();
    return n;
}

// The list stores pointers to the notes, so the returned reference stays valid when more notes are
// added, for as long as the note remains in the list.
NotaFiscal& TNotasFiscais::Add()
{
    m_itens.push_back(nova());
    return *m_itens.back();
}

bool TNotasFiscais::LoadFromIni(const QString& AIniString)
{
    Add().LerArqIni(AIniString);
    return Count() > 0;
}

bool TNotasFiscais::LoadFromJSON(const QString& AJSONString)
{
    Add().LerJSON(AJSONString);
    return Count() > 0;
}

// Both exports cover the first note of the list, and give an empty string when there is none.
QString TNotasFiscais::GerarIni() const { return m_itens.empty() ? QString() : m_itens.front()->GerarNFeIni(); }
QString TNotasFiscais::GerarJSON() const { return m_itens.empty() ? QString() : m_itens.front()->GerarJSON(); }

NotaFiscal& TNotasFiscais::Insert(int Index)
{
    // An index out of range is moved to the nearest end: with 3 notes, -1 inserts at 0 and 9
    // inserts at 3, after the last.
    const auto pos = m_itens.begin() + std::clamp(Index, 0, Count());
    return **m_itens.insert(pos, nova());
}

void TNotasFiscais::GerarNFe()
{
    for (auto& n : m_itens)
        n->GerarXML();
}

// Goes through the whole list even after a failure, so that Erros gathers the message of each note
// that failed. An empty list is a failure here, unlike in ValidarRegrasdeNegocios.
bool TNotasFiscais::VerificarAssinatura(QString& Erros)
{
    Erros.clear();
    if (m_itens.empty()) {
        Erros = QStringLiteral("Nenhuma ") + ModeloDFToPrefixo(m_owner.Configuracoes().Geral().ModeloDF())
                + QStringLiteral(" carregada");
        return false;
    }
    bool ok = true;
    for (auto& n : m_itens)
        if (!n->VerificarAssinatura()) {
            Erros += n->ErroValidacao + QStringLiteral("\r\n");
            ok = false;
        }
    return ok;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(QString& Erros)
{
    Erros.clear();
    bool ok = true;
    for (auto& n : m_itens)
        if (!n->ValidarRegrasdeNegocios()) {
            ok = false;
            const QString texto = n->ErroRegrasdeNegocios + QStringLiteral("\r\n");
            // Notes often break the same rule with the same text, so a message already present is
            // not repeated. The result is still false for the list.
            if (!Erros.contains(texto))
                Erros += texto;
        }
    return ok;
}

NFeImpressoraDANFe& TNotasFiscais::impressora()
{
    if (!m_owner.DANFE())
        throw EZUDaNFeException(QStringLiteral("Componente DANFE não associado."));
    return *m_owner.DANFE();
}

// The list versions pass null where a single note passes its own record, so no particular note is
// named to the printer.
void TNotasFiscais::Imprimir() { impressora().ImprimirDANFE(nullptr); }
void TNotasFiscais::ImprimirCancelado() { impressora().ImprimirDANFECancelado(nullptr); }
void TNotasFiscais::ImprimirResumido() { impressora().ImprimirDANFEResumido(nullptr); }
void TNotasFiscais::ImprimirPDF() { impressora().ImprimirDANFEPDF(nullptr); }
void TNotasFiscais::ImprimirResumidoPDF() { impressora().ImprimirDANFEResumidoPDF(nullptr); }
void TNotasFiscais::ImprimirPDF(QIODevice& AStream) { impressora().ImprimirDANFEPDF(AStream, nullptr); }
void TNotasFiscais::ImprimirResumidoPDF(QIODevice& AStream) { impressora().ImprimirDANFEResumidoPDF(AStream, nullptr); }

bool TNotasFiscais::LoadFromString(const QString& AXMLString, bool AGerarNFe)
{
    QString texto = AXMLString;
    // The byte order mark goes first, because it would otherwise stand in front of the XML
    // declaration that is removed next.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    texto = SemDeclaracaoXml(texto).trimmed();
    // One pass: each search starts where the last document ended, and a closing tag not found ahead is never
    // looked for again, so a text of many small documents costs its length, not its length squared.
    qsizetype pos = 0;
    qsizetype proximoProc = -2;     // -2: not looked for yet; -1: none ahead
    qsizetype proximoProcNFe = -2;
    const auto adiante = [&](const QString& tag, qsizetype& cache) {
        // Searches again when the remembered position lies behind pos, which also covers the
        // initial -2. A -1 is kept for good, as pos moves forward and a tag absent ahead cannot
        // appear later.
        if (cache != -1 && cache < pos)
            cache = texto.indexOf(tag, pos);
        return cache;
    };
    while (texto.indexOf(QLatin1String("</NFe>"), pos) >= 0) {
        QString fim = QStringLiteral("</nfeProc>");
        QString inicio = QStringLiteral("<nfeProc");
        // A wrapper is preferred over the bare note so that the protocol stays with it. With one
        // nfeProc followed by a bare NFe, the first round takes the whole wrapper; in the second
        // neither wrapper is found ahead, and the NFe tags are used.
        if (adiante(fim, proximoProc) < 0) {
            fim = QStringLiteral("</procNFe>");
            inicio = QStringLiteral("<procNFe");
            if (adiante(fim, proximoProcNFe) < 0) {
                fim = QStringLiteral("</NFe>");
                inicio = QStringLiteral("<NFe");
            }
        }
        const qsizetype a = texto.indexOf(inicio, pos);
        // std::max keeps the search start valid when the opening tag was not found and a is -1. A
        // pair without both ends stops the loop, and the notes already added stay.
        const qsizetype b = texto.indexOf(fim, std::max<qsizetype>(a, pos));
        if (a < 0 || b < 0)
            break;
        const QString doc = texto.mid(a, b + fim.size() - a);
        pos = b + fim.size();
        NotaFiscal& n = Add();
        n.LerXML(doc);
        // With AGerarNFe the text just loaded is replaced by one written from the record.
        if (AGerarNFe)
            n.GerarXML();
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe)
{
    // Rewinds first, so a device that was just written or partly read is loaded from its start.
    // The bytes are taken as UTF-8, whereas LoadFromFile follows the encoding of the file.
    AStream.seek(0);
    return LoadFromString(QString::fromUtf8(AStream.readAll()), AGerarNFe);
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaNFeException(QStringLiteral("Arquivo não encontrado: ") + CaminhoArquivo);
    // Sized before a byte is held, decoded as its mark or declaration says (or refused), never read blind.
    if (f.size() > kTamanhoMaximoXml)
        throw EZUDaNFeException(QStringLiteral("Arquivo XML maior que o tamanho permitido (%1 bytes): \"%2\"")
                                    .arg(kTamanhoMaximoXml)
                                    .arg(CaminhoArquivo));
    const QString texto = DecodificarXml(LerBytesXml(f));
    // Marks where the new notes begin. If the list had 2 and the file brings 3, the items 2 to 4
    // receive the file name and the earlier ones keep theirs.
    const int antes = Count();
    if (!LoadFromString(texto, AGerarNFe))
        return false;
    for (int i = antes; i < Count(); ++i)
        Items(i).NomeArq = CaminhoArquivo;
    return true;
}

bool TNotasFiscais::GravarXML(const QString& APathNomeArquivo)
{
    const QFileInfo info(APathNomeArquivo);
    // With "out/" the name is empty and the folder is "out", so each note is named by its own key
    // inside it. A plain name without "/" leaves the folder empty, to be taken from the
    // configuration.
    const QString nome = APathNomeArquivo.isEmpty() ? QString() : info.fileName();
    const QString pasta = APathNomeArquivo.contains(QLatin1Char('/')) ? info.path() : QString();
    bool ok = true;
    // Stops at the first note that cannot be written; files saved before it remain.
    for (auto& n : m_itens) {
        if (!ok)
            break;
        ok = n->GravarXML(nome, pasta);
    }
    return ok;
}

bool TNotasFiscais::GravarTXT(const QString& APathNomeArquivo)
{
    if (m_itens.empty())
        return false;
    // The first line tells how many notes follow, for example "NOTA FISCAL|2". Blank lines in the
    // text of a note are left out.
    QStringList linhas{QStringLiteral("NOTA FISCAL|") + QString::number(Count())};
    for (const auto& n : m_itens)
        for (const QString& l : n->GerarTXT().split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                linhas << l;
    const QString destino = APathNomeArquivo.isEmpty()
                                ? QDir(m_owner.Configuracoes().Arquivos().PathSalvar()).filePath(QStringLiteral("NFe.TXT"))
                                : APathNomeArquivo;
    QDir().mkpath(QFileInfo(destino).path());
    QFile f(destino);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    return true;
}

void TNotasFiscais::Assinar()
{
    // An exception from one note ends the loop: the notes before it stay signed and those after it
    // are not reached.
    for (auto& n : m_itens)
        n->Assinar();
}

void TNotasFiscais::Validar()
{
    // Stops at the first invalid note, whose exception reaches the caller, so one call reports one
    // note.
    for (auto& n : m_itens)
        n->Validar();
}

} // namespace kiv::fiscal::nfe
