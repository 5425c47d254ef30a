/*
 * Keeps the certificate sources, passwords and transport settings of a document component and
 * hands the work to three replaceable back-ends: cryptography, HTTP and XML signing. Clear gives
 * each a base-class object, so the library setters come before real use. The signing entries meet
 * in assinarBytes and the hash entries in the stream overloads. Enviar sends on the caller's
 * thread or on a send thread with its own transport, polled until a deadline; one given up on
 * waits in m_threads to be reaped. Both ways hold the same send lock, so their exchanges run one
 * at a time. A changed source or password unloads the certificate, and Enviar loads it again when
 * needed.
 */
#include "fiscal/base/ssl/TDFeSSL.h"
#include "fiscal/base/ssl/FalhaCertificado.h"

#include "fiscal/base/TZUDaValidador.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeHttpOpenSSL.h"
#include "fiscal/base/ssl/TDFeOpenSSL.h"
#include "fiscal/base/ssl/TDFeSSLXmlSignLibXml2.h"
#include "fiscal/base/ssl/TDFeWinCrypt.h"
#include "platform/crypto/Digest.h"

#include <QBuffer>
#include <QFile>
#include <QTime>
#include <chrono>

namespace kiv::fiscal {

namespace crypto = platform::crypto;

namespace {

// Keeps ASCII letters and digits, in upper case: "12.345.678/0001-95" becomes "12345678000195", 14
// characters. Letters stay, so an alphanumeric CNPJ keeps its length.
QString soLetrasDigitos(const QString& s)
{
    QString out;
    // The limit of 128 drops accented letters and the digits of other scripts, which
    // isLetterOrNumber alone would let through.
    for (QChar c : s)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            out.append(c.toUpper());
    return out;
}

// Nine digits from the clock, to the millisecond: 14:05:09.123 gives "140509123". It is the key
// StrCrypt repeats over a password, so it is stored beside the scrambled text.
QByteArray chaveDoMomento()
{
    return QTime::currentTime().toString(QStringLiteral("hhmmsszzz")).toLatin1();
}

// The declaration at the start of a text ("<?xml ...?>"), empty when there is none.
QByteArray declaracaoXml(const QByteArray& xml)
{
    // The declaration must be the very first thing: a blank or a byte order mark before it gives
    // an empty result.
    if (!xml.startsWith("<?"))
        return {};
    const qsizetype end = xml.indexOf("?>");
    // The 2 takes in the closing mark itself; a declaration that is never closed counts as none.
    return end < 0 ? QByteArray() : xml.left(end + 2);
}

// The same for text, used where the document is still a QString (AssinarNoLugar).
QString declaracaoXml(const QString& xml)
{
    if (!xml.startsWith(QLatin1String("<?")))
        return {};
    const int end = xml.indexOf(QLatin1String("?>"));
    return end < 0 ? QString() : xml.left(end + 2);
}

// Maps the component's digest to the platform's; dgstSHA and dgstSHA1 both mean SHA-1. Digests
// outside the list give nullopt, which the caller turns into its own error.
std::optional<crypto::DigestAlgorithm> algoritmo(TSSLDgst d)
{
    switch (d) {
    case TSSLDgst::dgstMD5: return crypto::DigestAlgorithm::Md5;
    case TSSLDgst::dgstSHA:
    case TSSLDgst::dgstSHA1: return crypto::DigestAlgorithm::Sha1;
    case TSSLDgst::dgstSHA256: return crypto::DigestAlgorithm::Sha256;
    case TSSLDgst::dgstSHA512: return crypto::DigestAlgorithm::Sha512;
    default: return std::nullopt;
    }
}

// Applies to a signature as well as to a digest, since CalcHash passes either one through here.
// Binary output returns the bytes untouched.
QByteArray formatar(const QByteArray& raw, TSSLHashOutput modo)
{
    switch (modo) {
    case TSSLHashOutput::outHexa: return crypto::formatDigest(raw, crypto::DigestOutput::Hex);
    // Trimmed so that no line break at the end of the Base64 text reaches the caller.
    case TSSLHashOutput::outBase64: return crypto::formatDigest(raw, crypto::DigestOutput::Base64).trimmed();
    case TSSLHashOutput::outBinary: break;
    }
    return raw;
}

// Reads a whole stream for the hash methods. A null or empty one raises, so the hash of zero bytes
// cannot be asked for through them.
QByteArray lerStream(QIODevice* stream)
{
    if (!stream)
        throw ZADOdUVuDuriduvor(QStringLiteral("Stream inválido"));
    if (stream->size() == 0)
        throw ZADOdUVuDuriduvor(QStringLiteral("Stream vazio"));
    // Reading starts at the beginning wherever the caller had left the position, and the stream is
    // left at its end.
    stream->seek(0);
    return stream->readAll();
}

} // namespace

// Matches on a fragment of the failure text, so rewording those messages where they are raised
// breaks the match here. An empty result means there is no friendlier text for this failure.
QString TextoFalhaCertificado(const QString& falha)
{
    // The component's own texts name its properties or guess: the shop reads what is wrong and where it is set.
    if (falha.contains(u"NumeroSerie não especificados"))
        return QStringLiteral("Nenhum certificado digital configurado nesta estação: cadastre-o em Extras >"
                              " Configurações Locais, aba \"Certificados\".");
    if (falha.contains(u"Erro ao ler informações do Certificado"))
        return QStringLiteral("O certificado digital não pôde ser aberto: a senha do certificado não confere (ou o"
                              " arquivo está danificado). Confira-os em Extras > Configurações Locais, aba"
                              " \"Certificados\".");
    return {};
}

// ---- send thread -----------------------------------------------------------------------------------------------

TDFeSendThread::TDFeSendThread(TDFeSSL* ssl, const TDFeSSLHttpClass* httpClass, const QByteArray& conteudoXML,
                               const QString& url, const QString& soapAction, const QString& mimeType,
                               const QString& authorization, bool validateReturnCode)
{
    // Checked before the thread starts, so a constructor that raises here leaves nothing running.
    if (!ssl || !httpClass || conteudoXML.isEmpty() || url.isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    // A pointer into the facade, not a copy: the facade must outlive this thread, which is why its
    // destructor aborts and joins the sends it still keeps.
    m_sendLock = &ssl->HttpSendCriticalSection();
    // The class passed in serves as a pattern for a new transport. Abort then breaks off this send
    // alone, and replacing the facade's own transport does not pull it away from a running one.
    m_http = httpClass->NovaInstancia(*ssl);
    m_conteudoXML = conteudoXML;
    m_url = url;
    m_soapAction = soapAction;
    m_mimeType = mimeType;
    m_authorization = authorization;
    m_validateReturnCode = validateReturnCode;
    // Started last, because Run reads the fields set above without a lock.
    m_thread = std::thread([this] { Run(); });
}

// Abort comes first so that Join does not have to sit out a whole exchange. Without the join,
// destroying a std::thread that is still joinable ends the program.
TDFeSendThread::~TDFeSendThread()
{
    Abort();
    Join();
}

// Can be called again after the thread is joined, as happens when ReaparThreads joins it and the
// destructor then does so once more.
void TDFeSendThread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

// The thread's body. Results are written under m_state, which is not held during the exchange, so
// Done and Abort can be called from the other thread meanwhile.
void TDFeSendThread::Run()
{
    {
        std::lock_guard g(m_state);
        m_httpDone = false;
        m_response.clear();
        m_exceptMessage.clear();
    }
    try {
        // Waits here while another send holds the lock. That wait counts against the deadline in
        // Enviar, which starts before this thread does.
        std::lock_guard lock(*m_sendLock);
        QByteArray resp = m_http->Enviar(m_conteudoXML, m_url, m_soapAction, m_mimeType, m_authorization, m_validateReturnCode);
        std::lock_guard g(m_state);
        m_response = resp;
        m_httpDone = true;
    } catch (const EZUDaException& e) {
        std::lock_guard g(m_state);
        // Enviar recognises a failure by a text that is not empty, so an exception without a
        // message gets a question mark.
        m_exceptMessage = e.message().isEmpty() ? QStringLiteral("?") : e.message();
    } catch (const std::exception& e) {
        std::lock_guard g(m_state);
        m_exceptMessage = QString::fromUtf8(e.what());
    }
    std::lock_guard g(m_state);
    // Set on success and failure alike. It is what lets Done become true when the server answered
    // with nothing and there is no error text either.
    m_terminated = true;
}

// Marks the exchange as done under the lock and calls the transport after releasing it, so Run can
// still take m_state to store its outcome. A second call, or one after a successful exchange, does
// nothing.
void TDFeSendThread::Abort()
{
    bool abortar = false;
    {
        std::lock_guard g(m_state);
        if (!m_httpDone) {
            m_httpDone = true;
            abortar = true;
        }
    }
    if (abortar)
        m_http->Abortar();
}

bool TDFeSendThread::Done() const
{
    std::lock_guard g(m_state);
    // May turn true just before Run returns, as soon as a response or an error is stored, so a
    // Join after it has little left to wait for.
    return m_terminated || !m_response.isEmpty() || !m_exceptMessage.isEmpty();
}

QByteArray TDFeSendThread::Response() const
{
    std::lock_guard g(m_state);
    return m_response;
}

QString TDFeSendThread::ExceptMessage() const
{
    std::lock_guard g(m_state);
    return m_exceptMessage;
}

// ---- facade ----------------------------------------------------------------------------------------------------

TDFeSSL::TDFeSSL() { Clear(); }

TDFeSSL::~TDFeSSL()
{
    // Sends given up on still use this facade's lock and settings: break them off and wait for them.
    ReaparThreads(true);
    if (m_crypt)
        m_crypt->DescarregarCertificado();
}

// With todas false, collects the abandoned sends that have ended, without waiting for the others;
// with true, breaks off and waits for each one. Erasing destroys the object, whose own Abort and
// Join then find nothing left to do.
void TDFeSSL::ReaparThreads(bool todas)
{
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if (todas || (*it)->Done()) {
            (*it)->Abort();
            (*it)->Join();
            it = m_threads.erase(it);
        } else {
            ++it;
        }
    }
}

// Back to the defaults, with new base-class back-ends; the constructor relies on it to create
// them. The handler AntesDeAssinar, ArquivoCA, PastaCA and the outcome of the last signature,
// check and send are kept.
void TDFeSSL::Clear()
{
    m_urlPFX.clear();
    m_arquivoPFX.clear();
    m_numeroSerie.clear();
    m_dadosPFX.clear();
    m_senha.clear();
    m_k.clear();
    m_proxyPass.clear();
    m_proxyK.clear();
    ProxyHost.clear();
    ProxyPort.clear();
    ProxyUser.clear();
    NameSpaceURI.clear();
    // Written directly and not through the setters, which return early on an equal value and would
    // leave the back-ends uncreated on the first call.
    m_sslCryptLib = TSSLCryptLib::cryNone;
    m_sslHttpLib = TSSLHttpLib::httpNone;
    m_sslXmlSignLib = TSSLXmlSignLib::xsNone;
    // In milliseconds; Enviar cuts it to whole seconds when it waits on a thread.
    TimeOut = 5000;
    TimeOutPorThread = false;
    SSLType = TSSLType::LT_TLSv1_2;
    SSLDgst = TSSLDgst::dgstSHA1;
    StoreLocation = TSSLStoreLocation::slCurrentUser;
    StoreName = QStringLiteral("My");
    SSLC14NMode = TSSLC14NMode::cmC14N_1_0;
    UseCertificateHTTP = true;
    m_crypt = std::make_unique<TDFeSSLCryptClass>(*this);
    m_http = std::make_unique<TDFeSSLHttpClass>(*this);
    m_sign = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

// The new back-end is built in a local variable first, so a refused choice raises with the old one
// and its enum value still in place. After the swap the old back-end goes, and the certificate it
// held with it, while the sources and the password stay in this object.
void TDFeSSL::setSSLCryptLib(TSSLCryptLib value)
{
    if (value == m_sslCryptLib)
        return;
    std::unique_ptr<TDFeSSLCryptClass> novo;
    switch (value) {
    case TSSLCryptLib::cryNone: novo = std::make_unique<TDFeSSLCryptClass>(*this); break;
    case TSSLCryptLib::cryOpenSSL: novo = std::make_unique<TDFeOpenSSL>(*this); break;
    case TSSLCryptLib::cryCapicom:
        throw ZADOdUVuDuriduvor(
            QStringLiteral("Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
    case TSSLCryptLib::cryWinCrypt: novo = std::make_unique<TDFeWinCrypt>(*this); break;
    case TSSLCryptLib::cryCNGCrypt: novo = std::make_unique<TDFeWinSecCNGCrypt>(*this); break;
    }
    m_crypt = std::move(novo);
    m_sslCryptLib = value;
}

void TDFeSSL::setSSLHttpLib(TSSLHttpLib value)
{
    if (value == m_sslHttpLib)
        return;
    std::unique_ptr<TDFeSSLHttpClass> novo;
    switch (value) {
    case TSSLHttpLib::httpNone: novo = std::make_unique<TDFeSSLHttpClass>(*this); break;
    // Both Windows choices use the same class; changing from one to the other still creates a new
    // object, so HTTPResultCode starts over.
    case TSSLHttpLib::httpWinINet:
    case TSSLHttpLib::httpWinHttp: novo = std::make_unique<TDFeHttpWinHttp>(*this); break;
    case TSSLHttpLib::httpOpenSSL: novo = std::make_unique<TDFeHttpOpenSSL>(*this); break;
    case TSSLHttpLib::httpIndy: novo = std::make_unique<TDFeHttpIndy>(*this); break;
    }
    m_http = std::move(novo);
    m_sslHttpLib = value;
}

// Follows setSSLCryptLib: two of the choices raise before anything is replaced.
void TDFeSSL::setSSLXmlSignLib(TSSLXmlSignLib value)
{
    if (value == m_sslXmlSignLib)
        return;
    std::unique_ptr<TDFeSSLXmlSignClass> novo;
    switch (value) {
    case TSSLXmlSignLib::xsNone: novo = std::make_unique<TDFeSSLXmlSignClass>(*this); break;
    case TSSLXmlSignLib::xsXmlSec:
        throw ZADOdUVuDuriduvor(QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação "
                                               "{$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"));
    case TSSLXmlSignLib::xsMsXml: novo = std::make_unique<TDFeSSLXmlSignMsXml>(*this); break;
    case TSSLXmlSignLib::xsMsXmlCapicom:
        throw ZADOdUVuDuriduvor(QStringLiteral("Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem "
                                               "a diretiva de compilação {$DEFINE DFE_SEM_CAPICOM}"));
    case TSSLXmlSignLib::xsLibXml2: novo = std::make_unique<TDFeSSLXmlSignLibXml2>(*this); break;
    }
    m_sign = std::move(novo);
    m_sslXmlSignLib = value;
}

// Setting the same path again keeps the loaded certificate. A new path unloads it and drops the
// serial number and the PFX bytes; an empty path unloads it but leaves those two alone.
void TDFeSSL::setArquivoPFX(const QString& value)
{
    if (value == m_arquivoPFX)
        return;
    DescarregarCertificado();
    m_arquivoPFX = value;
    if (!value.isEmpty()) {
        m_numeroSerie.clear();
        m_dadosPFX.clear();
    }
}

// Unlike a path or URL, bytes that are not empty clear the other three sources.
void TDFeSSL::setDadosPFX(const QByteArray& value)
{
    if (value == m_dadosPFX)
        return;
    // Loading from a file or URL ends here; the loaded state is the back-end's to manage then.
    if (m_crypt && m_crypt->CertificadoLido())
        m_crypt->DescarregarCertificado();
    m_dadosPFX = value;
    if (!value.isEmpty()) {
        m_arquivoPFX.clear();
        m_urlPFX.clear();
        m_numeroSerie.clear();
    }
}

void TDFeSSL::setURLPFX(const QString& value)
{
    if (value == m_urlPFX)
        return;
    DescarregarCertificado();
    m_urlPFX = value;
    if (!value.isEmpty()) {
        m_numeroSerie.clear();
        m_dadosPFX.clear();
    }
}

void TDFeSSL::setNumeroSerie(const QString& value)
{
    // Normalised before the comparison: "1a 2b 3c" becomes "1A2B3C", so the same number typed with
    // other spacing or case does not unload the certificate.
    QString v = value;
    v.remove(QLatin1Char(' '));
    v = v.toUpper().trimmed();
    if (v == m_numeroSerie)
        return;
    DescarregarCertificado();
    m_numeroSerie = v;
    if (!v.isEmpty()) {
        m_arquivoPFX.clear();
        m_dadosPFX.clear();
        m_urlPFX.clear();
    }
}

// Its own inverse for text without zero bytes, so Senha and setSenha share it. With key "12", "AB"
// becomes "pp" (0x41 with 0x31, 0x42 with 0x32, both 0x70), and a second pass gives "AB" back. A
// byte equal to its key byte is kept, since the exclusive-or would make it zero.
QByteArray TDFeSSL::StrCrypt(const QByteArray& text, const QByteArray& key)
{
    if (text.isEmpty() || key.isEmpty())
        return text;
    QByteArray out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char k = key.at(i % key.size());
        if (out.at(i) != k)
            out[i] = char(out.at(i) ^ k);
    }
    return out;
}

QByteArray TDFeSSL::Senha() const { return StrCrypt(m_senha, m_k); }

void TDFeSSL::setSenha(const QByteArray& value)
{
    // The key changes with each new password, so the value is scrambled with the current key to
    // compare it. The same password again keeps the certificate loaded.
    if (!m_k.isEmpty() && StrCrypt(value, m_k) == m_senha)
        return;
    m_k = chaveDoMomento();
    m_senha = StrCrypt(value, m_k);
    // The loaded certificate was opened with the earlier password, so the next use has to load it
    // with this one.
    DescarregarCertificado();
}

QByteArray TDFeSSL::ProxyPass() const { return StrCrypt(m_proxyPass, m_proxyK); }

void TDFeSSL::setProxyPass(const QByteArray& value)
{
    m_proxyK = chaveDoMomento();
    m_proxyPass = StrCrypt(value, m_proxyK);
}

// Tests the pointer, as CarregarCertificadoSeNecessario asks here before loading. The accessors
// below rely on Clear having created the back-ends.
bool TDFeSSL::CertificadoLido() const { return m_crypt && m_crypt->CertificadoLido(); }
QString TDFeSSL::CertNumeroSerie() { return m_crypt->CertNumeroSerie(); }
QDateTime TDFeSSL::CertDataVenc() { return m_crypt->CertDataVenc(); }
QString TDFeSSL::CertCertificadora() { return m_crypt->CertCertificadora(); }
QString TDFeSSL::CertIssuerName() { return m_crypt->CertIssuerName(); }
QString TDFeSSL::CertSubjectName() { return m_crypt->CertSubjectName(); }
QString TDFeSSL::CertRazaoSocial() { return m_crypt->CertRazaoSocial(); }
QString TDFeSSL::CertCNPJ() { return m_crypt->CertCNPJ(); }
TSSLTipoCertificado TDFeSSL::CertTipo() { return m_crypt->CertTipo(); }
TDadosCertificado& TDFeSSL::DadosCertificado() { return m_crypt->DadosCertificado(); }
TListaCertificados& TDFeSSL::ListaCertificados() { return m_crypt->ListaCertificados(); }
int TDFeSSL::HTTPResultCode() const { return m_http->HTTPResultCode(); }
int TDFeSSL::InternalErrorCode() const { return m_http->InternalErrorCode(); }

void TDFeSSL::setResultadoCadeia(bool confiavel, const QString& motivo)
{
    m_assinaturaConfiavel = confiavel;
    m_motivoNaoConfiavel = motivo;
}

QString TDFeSSL::Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                         const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                         const QString& IdAttr, const QString& IdSignatureValue)
{
    // Cleared before anything can fail, so after an error, or when the handler supplies the text,
    // UltimaAssinatura does not show the values of an earlier document.
    m_ultimaAssinatura = {};
    if (AntesDeAssinar) {
        // The handler works on a copy. If it changes the copy, that text is returned as the result
        // and the signer is not run; if it leaves it alone, signing goes on as usual.
        QString copia = ConteudoXML;
        AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        if (copia != ConteudoXML)
            return copia;
    }
    return QString::fromUtf8(assinarBytes(ConteudoXML.toUtf8(), docElement, infElement, SignatureNode,
                                          SelectionNamespaces, IdSignature, IdAttr, IdSignatureValue));
}

// With a handler set, this goes through Assinar, which continues in the private assinarBytes and
// not here, so the two do not call each other in a loop.
QByteArray TDFeSSL::AssinarBytes(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                                 const QString& SignatureNode, const QString& SelectionNamespaces,
                                 const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue)
{
    // the handler is given text, as through the text entry
    if (AntesDeAssinar)
        return Assinar(QString::fromUtf8(ConteudoXML), docElement, infElement, SignatureNode, SelectionNamespaces,
                       IdSignature, IdAttr, IdSignatureValue)
            .toUtf8();
    m_ultimaAssinatura = {};
    return assinarBytes(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr,
                        IdSignatureValue);
}

QByteArray TDFeSSL::AssinarBytes(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                                 const platform::crypto::XmlCanonicalSpan& trecho)
{
    // The span describes the caller's bytes as they stand. With a handler those bytes pass through
    // text, so the span is dropped and the document is signed as if none had been given.
    if (AntesDeAssinar)
        return AssinarBytes(ConteudoXML, docElement, infElement);
    m_ultimaAssinatura = {};
    return assinarBytes(ConteudoXML, docElement, infElement, {}, {}, {}, {}, {}, &trecho);
}

// Signs through the back-end and then puts the document's own declaration back, whatever the
// signer made of it. Canonical XML leaves the declaration out, so restoring it does not disturb
// the signature.
QByteArray TDFeSSL::assinarBytes(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                                 const QString& SignatureNode, const QString& SelectionNamespaces,
                                 const QString& IdSignature, const QString& IdAttr, const QString& IdSignatureValue,
                                 const platform::crypto::XmlCanonicalSpan* trecho)
{
    QByteArray declaracao = declaracaoXml(ConteudoXML);
    // Only a declaration that names UTF-8 is restored, in either case of letters. With another
    // encoding, or none named, the signer's output stands as it is.
    if (!declaracao.toLower().contains("utf-8"))
        declaracao.clear();
    QByteArray result = m_sign->AssinarBytes(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                             IdSignature, IdAttr, IdSignatureValue, trecho);
    if (!declaracao.isEmpty()) {
        const QByteArray atual = declaracaoXml(result);
        if (atual.isEmpty())
            result.prepend(declaracao);
        else if (atual != declaracao)
            result.replace(0, atual.size(), declaracao);
    }
    return result;
}

// The declaration is taken off first, because XML allows one only at the start of a document and
// here the text goes after abre. It is put back in front of the piece cut out at the end.
QString TDFeSSL::AssinarNoLugar(const QString& ConteudoXML, const QString& abre, const QString& fecha,
                                const QString& docElement, const QString& infElement, const QString& IdAttr,
                                const QString& IdSignatureValue)
{
    const QString assinado = Assinar(abre + SemDeclaracaoXml(ConteudoXML) + fecha, docElement, infElement, {}, {}, {}, IdAttr,
                                     IdSignatureValue);
    // The signer writes the text around the signature as it came.
    if (!assinado.startsWith(abre) || !assinado.endsWith(fecha) || assinado.size() < abre.size() + fecha.size())
        throw ZADOdUVuDuriduvor(QStringLiteral("Erro ao assinar: o documento não ficou no lugar em que vai."));
    // Cuts the wrapper off by length: with abre of 10 characters, fecha of 11 and a signed text of
    // 500, it takes 479 characters from position 10. The size check above keeps this count from
    // going negative when abre and fecha would overlap.
    return declaracaoXml(ConteudoXML) + assinado.mid(abre.size(), assinado.size() - abre.size() - fecha.size());
}

QByteArray TDFeSSL::Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                           const QString& AMimeType, const QString& AAuthorizationHeader, bool AValidateReturnCode)
{
    // A certificate that fails to load is no failure of this send's transport, nor an earlier one's.
    m_falha = TFalhaTransporte::Nenhuma;
    // Loaded on the caller's thread before the lock is taken or a thread is started, so a
    // certificate error reaches the caller as it was raised.
    if (UseCertificateHTTP)
        CarregarCertificadoSeNecessario();
    const QString mime = AMimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : AMimeType;
    ReaparThreads(false);
    // The direct way: the lock is held for the whole exchange, and how it failed is read from the
    // transport before the exception goes on unchanged.
    if (!TimeOutPorThread) {
        std::lock_guard lock(m_sendLock);
        try {
            return m_http->Enviar(ConteudoXML, AURL, ASoapAction, mime, AAuthorizationHeader, AValidateReturnCode);
        } catch (...) {
            m_falha = m_http->Falha();
            throw;
        }
    }

    using clock = std::chrono::steady_clock;
    // Integer division: 5000 gives 5 seconds, 5999 also 5, and anything under 1000 gives none.
    const auto deadline = clock::now() + std::chrono::seconds(TimeOut / 1000);
    auto thread = std::make_unique<TDFeSendThread>(this, m_http.get(), ConteudoXML, AURL, ASoapAction, mime,
                                                   AAuthorizationHeader, AValidateReturnCode);
    while (!thread->Done()) {
        if (clock::now() > deadline)
            break;
        // The thread is polled, so a finished send may be noticed up to about 50 milliseconds
        // late.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const QByteArray result = thread->Response();
    const QString erro = thread->ExceptMessage();
    if (thread->Done()) {
        thread->Join();
    } else {
        // The caller does not wait for a send that ran out of time. The list keeps it alive until
        // a later Enviar finds it done or the destructor breaks it off.
        thread->Abort();
        m_threads.push_back(std::move(thread));
    }
    if (!erro.isEmpty()) {
        m_falha = TFalhaTransporte::Outra;
        throw ZADOdUVuDuriduvor(QStringLiteral("Erro na thread de envio: ") + erro);
    }
    // An empty answer counts as no answer, whether the time ran out or the thread ended with
    // nothing.
    if (result.isEmpty()) {
        m_falha = TFalhaTransporte::SemResposta;
        throw ZADOdUVuDuriduvor(QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    }
    return result;
}

void TDFeSSL::HTTPMethod(const QString& AMethod, const QString& AURL) { m_http->HTTPMethod(AMethod, AURL); }

// HTTPGet, HTTPPost and HTTPMethod go straight to the transport, without the send lock, the
// deadline or the certificate loading of Enviar.
QByteArray TDFeSSL::HTTPGet(const QString& AURL)
{
    m_http->Clear();
    m_http->HTTPMethod(QStringLiteral("GET"), AURL);
    return m_http->DataResp();
}

QByteArray TDFeSSL::HTTPPost(const QByteArray& ADataToSend, const QString& AURL)
{
    m_http->Clear();
    // Set between Clear and the call that sends it; the order of these three lines matters.
    m_http->DataReq() = ADataToSend;
    m_http->HTTPMethod(QStringLiteral("POST"), AURL);
    return m_http->DataResp();
}

// A schema that is not named or not found raises, while the verdict on the document comes back as
// the result of the signing back-end.
bool TDFeSSL::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro)
{
    MsgErro.clear();
    if (ArqSchema.isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("Arquivo de Schema não especificado"));
    if (!QFile::exists(ArqSchema))
        throw ZADOdUVuDuriduvor(QStringLiteral("Arquivo \r\n") + ArqSchema + QStringLiteral("\r\nNão encontrado"));
    return m_sign->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                  const QString& SignatureNode, const QString& SelectionNamespaces,
                                  const QString& IdSignature, const QString& IdAttr)
{
    MsgErro.clear();
    return m_sign->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode, SelectionNamespaces,
                                       IdSignature, IdAttr);
}

// The other overloads end here: the cryptography back-end digests, or signs when Assina is true,
// and formatar then gives the outcome its form.
QByteArray TDFeSSL::CalcHash(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    const QByteArray data = lerStream(AStream);
    return formatar(m_crypt->CalcHash(data, Digest, Assina), ModoSaida);
}

QByteArray TDFeSSL::CalcHash(const QByteArray& AString, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    // Wrapped in a buffer so that strings meet the same checks as streams; an empty string raises
    // too.
    QByteArray copia = AString;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    return CalcHash(&b, Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHash(const QStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    QString texto;
    // Each line gets a CR LF, the last one included: "a" and "b" are hashed as 6 bytes. An empty
    // list raises as an empty stream, but a list with one empty line hashes 2 bytes. ValidarHash
    // joins in the same way, and the two must stay alike or hashes made here stop matching.
    for (const QString& l : AStringList)
        texto += l + QStringLiteral("\r\n");
    return CalcHash(texto.toUtf8(), Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                    bool Assina)
{
    QFile f(NomeArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ZADOdUVuDuriduvor(QStringLiteral("Arquivo: ") + NomeArquivo + QStringLiteral(" não encontrado"));
    return CalcHash(&f, Digest, ModoSaida, Assina);
}

// The hash goes to the back-end as given, with no decoding here, so its form has to be the one the
// back-end compares with.
bool TDFeSSL::ValidarHash(QIODevice* AStream, TSSLDgst Digest, const QByteArray& Hash, bool Assinado)
{
    const QByteArray data = lerStream(AStream);
    if (Hash.isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("Hash vazio"));
    return m_crypt->ValidarHash(data, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QByteArray& SourceString, TSSLDgst Digest, const QByteArray& Hash, bool Assinado)
{
    QByteArray copia = SourceString;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    return ValidarHash(&b, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QStringList& AStringList, TSSLDgst Digest, const QByteArray& Hash, bool Assinado)
{
    QString texto;
    for (const QString& l : AStringList)
        texto += l + QStringLiteral("\r\n");
    return ValidarHash(texto.toUtf8(), Digest, Hash, Assinado);
}

// Computed by the platform's digest code and not by the chosen back-end, so it needs neither a
// cryptography library set nor a certificate. No output mode is applied.
QByteArray TDFeSSL::CalcHMAC(const QByteArray& AString, const QByteArray& AKey, TSSLDgst Digest)
{
    const auto alg = algoritmo(Digest);
    if (!alg)
        throw ZADOdUVuDuriduvor(QStringLiteral("Digest não suportado em CalcHMAC"));
    return crypto::hmac(*alg, AKey, AString);
}

void TDFeSSL::CarregarCertificado() { m_crypt->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario()
{
    if (!CertificadoLido())
        CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado()
{
    if (m_crypt)
        m_crypt->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() { m_crypt->LerCertificadosStore(); }

// An empty serial number means nothing was chosen, and then no load is attempted.
QString TDFeSSL::SelecionarCertificado()
{
    const QString serie = m_crypt->SelecionarCertificado();
    if (!serie.isEmpty())
        CarregarCertificado();
    return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const QString& DadosX509Base64)
{
    // Unloaded before the argument is looked at: an empty text returns false and also leaves no
    // certificate loaded.
    DescarregarCertificado();
    if (DadosX509Base64.isEmpty())
        return false;
    return m_crypt->CarregarCertificadoPublico(DadosX509Base64);
}

// Raises when the document belongs to another company than the certificate, and returns silently
// when it matches or cannot be compared.
void TDFeSSL::ValidarCNPJCertificado(const QString& CNPJDocumento)
{
    const QString doc = soLetrasDigitos(CNPJDocumento);
    const QString cert = soLetrasDigitos(CertCNPJ());
    // Compares only when both sides have the 14 characters of a CNPJ; an 11-digit CPF on either
    // side ends the check without an error.
    if (doc.size() != 14 || cert.size() != 14)
        return;
    const QString erro = ValidarCNPJ(doc);
    if (!erro.isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("Erro CNPJ Documento: ") + erro);
    // The first 8 characters of a CNPJ name the company and the next 4 the establishment. A
    // certificate issued to 12.345.678/0001 therefore serves a document of branch 12.345.678/0002.
    if (doc.left(8) != cert.left(8))
        throw ZADOdUVuDuriduvor(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

} // namespace kiv::fiscal
