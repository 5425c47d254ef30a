// The one object through which a document component reaches its certificate, hashes, XML signing, schema checks
// and HTTPS transport; it owns the three exchangeable back-ends and the send lock.
#pragma once

#include "fiscal/base/DFeEnums.h"
#include "fiscal/base/ssl/TDFeSSLCryptClass.h"
#include "fiscal/base/ssl/TDFeSSLHttpClass.h"
#include "fiscal/base/ssl/TDFeSSLXmlSignClass.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class QIODevice;

namespace kiv::fiscal {

using TDFeSSLAntesDeAssinar = std::function<void(QString& ConteudoXML, const QString& docElement,
                                                 const QString& infElement, const QString& SignatureNode,
                                                 const QString& SelectionNamespaces, const QString& IdSignature)>;

class TDFeSSL;

// One send on a thread of its own. The facade keeps every thread it started and joins it before it goes away.
class TDFeSendThread {
public:
    TDFeSendThread(TDFeSSL* ssl, const TDFeSSLHttpClass* httpClass, const QByteArray& conteudoXML, const QString& url,
                   const QString& soapAction, const QString& mimeType, const QString& authorization = {},
                   bool validateReturnCode = true);
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread&) = delete;
    TDFeSendThread& operator=(const TDFeSendThread&) = delete;

    void Abort();
    [[nodiscard]] bool Done() const;
    [[nodiscard]] QByteArray Response() const;
    [[nodiscard]] QString ExceptMessage() const;
    void Join();

private:
    void Run();

    std::unique_ptr<TDFeSSLHttpClass> m_http;
    std::mutex* m_sendLock;
    QByteArray m_conteudoXML;
    QString m_url, m_soapAction, m_mimeType, m_authorization;
    bool m_validateReturnCode = true;
    mutable std::mutex m_state;
    QByteArray m_response;
    QString m_exceptMessage;
    bool m_httpDone = true;
    bool m_terminated = false;
    std::thread m_thread;
};

class TDFeSSL {
public:
    TDFeSSL();
    virtual ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    void Clear();

    // Library choices: writing one replaces that back-end; a refused choice raises and keeps the old one.
    [[nodiscard]] TSSLCryptLib SSLCryptLib() const { return m_sslCryptLib; }
    void setSSLCryptLib(TSSLCryptLib value);
    [[nodiscard]] TSSLHttpLib SSLHttpLib() const { return m_sslHttpLib; }
    void setSSLHttpLib(TSSLHttpLib value);
    [[nodiscard]] TSSLXmlSignLib SSLXmlSignLib() const { return m_sslXmlSignLib; }
    void setSSLXmlSignLib(TSSLXmlSignLib value);

    // Certificate sources.
    [[nodiscard]] const QString& ArquivoPFX() const { return m_arquivoPFX; }
    void setArquivoPFX(const QString& value);
    [[nodiscard]] const QByteArray& DadosPFX() const { return m_dadosPFX; }
    void setDadosPFX(const QByteArray& value);
    [[nodiscard]] const QString& URLPFX() const { return m_urlPFX; }
    void setURLPFX(const QString& value);
    [[nodiscard]] const QString& NumeroSerie() const { return m_numeroSerie; }
    void setNumeroSerie(const QString& value);
    [[nodiscard]] QByteArray Senha() const;
    void setSenha(const QByteArray& value);

    TSSLType SSLType = TSSLType::LT_TLSv1_2;
    TSSLDgst SSLDgst = TSSLDgst::dgstSHA1;
    TSSLC14NMode SSLC14NMode = TSSLC14NMode::cmC14N_1_0;
    TSSLStoreLocation StoreLocation = TSSLStoreLocation::slCurrentUser;
    QString StoreName = QStringLiteral("My");
    QString ProxyHost, ProxyPort, ProxyUser;
    [[nodiscard]] QByteArray ProxyPass() const;
    void setProxyPass(const QByteArray& value);
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    QString NameSpaceURI;
    bool UseCertificateHTTP = true;
    TDFeSSLAntesDeAssinar AntesDeAssinar;
    // Authorities the servers and the signers' certificates must chain to: a PEM bundle and/or a folder;
    // both empty means the system's bundle. The server certificate is always checked.
    QString ArquivoCA;
    QString PastaCA;

    // Certificate data (loading on demand).
    [[nodiscard]] bool CertificadoLido() const;
    [[nodiscard]] QString CertNumeroSerie();
    [[nodiscard]] QDateTime CertDataVenc();
    [[nodiscard]] QString CertCertificadora();
    [[nodiscard]] QString CertIssuerName();
    [[nodiscard]] QString CertSubjectName();
    [[nodiscard]] QString CertRazaoSocial();
    [[nodiscard]] QString CertCNPJ();
    [[nodiscard]] TSSLTipoCertificado CertTipo();
    [[nodiscard]] TDadosCertificado& DadosCertificado();
    [[nodiscard]] TListaCertificados& ListaCertificados();
    [[nodiscard]] int HTTPResultCode() const;
    [[nodiscard]] int InternalErrorCode() const;
    // How the last Enviar failed (Nenhuma when it did not).
    [[nodiscard]] TFalhaTransporte FalhaTransporte() const { return m_falha; }
    // Before a call that may fail before it sends: what it then reads is its own failure, not an earlier one's.
    void EsquecerFalhaTransporte() { m_falha = TFalhaTransporte::Nenhuma; }
    [[nodiscard]] TDFeSSLCryptClass& SSLCryptClass() { return *m_crypt; }
    [[nodiscard]] TDFeSSLHttpClass& SSLHttpClass() { return *m_http; }
    [[nodiscard]] TDFeSSLXmlSignClass& SSLXmlSignClass() { return *m_sign; }
    // Whether the signer of the last VerificarAssinatura chains to a trusted authority, and why not.
    [[nodiscard]] bool AssinaturaConfiavel() const { return m_assinaturaConfiavel; }
    [[nodiscard]] const QString& MotivoAssinaturaNaoConfiavel() const { return m_motivoNaoConfiavel; }
    void setResultadoCadeia(bool confiavel, const QString& motivo);
    // The element the last VerificarAssinatura found signed, in canonical form (empty when it did not hold):
    // what a caller reads, never the rest of the file it passed.
    [[nodiscard]] const QByteArray& ElementoAssinado() const { return m_elementoAssinado; }
    void setElementoAssinado(const QByteArray& elemento) { m_elementoAssinado = elemento; }

    // The values of the signature the last Assinar made, as the signer wrote them, so a caller keeps them
    // without reading the signed text again; not valid when a before-signing handler gave the text.
    struct Assinatura {
        bool valida = false;
        QString URI, DigestValue, SignatureValue, X509Certificate;
    };
    [[nodiscard]] const Assinatura& UltimaAssinatura() const { return m_ultimaAssinatura; }
    void setUltimaAssinatura(Assinatura a) { m_ultimaAssinatura = std::move(a); }

    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                    const QString& IdSignature = {}, const QString& IdAttr = {},
                    const QString& IdSignatureValue = {});
    // The same for the document's UTF-8 bytes (a writer's own): signed from them, the signed bytes returned, no
    // text made of either (but for a before-signing handler, which is given text).
    QByteArray AssinarBytes(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                            const QString& IdSignature = {}, const QString& IdAttr = {},
                            const QString& IdSignatureValue = {});
    // The writer's bytes with what it vouches for about them (see XmlCanonicalSpan): the signed element is digested
    // from them as they stand; a before-signing handler is given text, as above.
    QByteArray AssinarBytes(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                            const platform::crypto::XmlCanonicalSpan& trecho);
    // `ConteudoXML` signed as it will stand between `abre` and `fecha` (the start tags around it where it is sent,
    // and their end tags): its canonical form there takes the namespaces those declare. Returns the signed text
    // alone, with the declaration it came with.
    QString AssinarNoLugar(const QString& ConteudoXML, const QString& abre, const QString& fecha, const QString& docElement,
                           const QString& infElement, const QString& IdAttr = {}, const QString& IdSignatureValue = {});
    QByteArray Enviar(const QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                      const QString& AMimeType = {}, const QString& AAuthorizationHeader = {},
                      bool AValidateReturnCode = true);
    void HTTPMethod(const QString& AMethod, const QString& AURL);
    QByteArray HTTPGet(const QString& AURL);
    QByteArray HTTPPost(const QByteArray& ADataToSend, const QString& AURL);
    bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    bool VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement = {},
                             const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                             const QString& IdSignature = {}, const QString& IdAttr = {});

    QByteArray CalcHash(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa,
                        bool Assina = false);
    QByteArray CalcHash(const QByteArray& AString, TSSLDgst Digest,
                        TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
    QByteArray CalcHash(const QStringList& AStringList, TSSLDgst Digest,
                        TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
    QByteArray CalcHashArquivo(const QString& NomeArquivo, TSSLDgst Digest,
                               TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
    bool ValidarHash(QIODevice* AStream, TSSLDgst Digest, const QByteArray& Hash, bool Assinado = false);
    bool ValidarHash(const QByteArray& SourceString, TSSLDgst Digest, const QByteArray& Hash, bool Assinado = false);
    bool ValidarHash(const QStringList& AStringList, TSSLDgst Digest, const QByteArray& Hash, bool Assinado = false);
    QByteArray CalcHMAC(const QByteArray& AString, const QByteArray& AKey, TSSLDgst Digest);

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore();
    QString SelecionarCertificado();
    bool CarregarCertificadoPublico(const QString& DadosX509Base64);
    void ValidarCNPJCertificado(const QString& CNPJDocumento);

    // The send lock; held for the whole exchange of Enviar.
    [[nodiscard]] std::mutex& HttpSendCriticalSection() { return m_sendLock; }

    // Scrambling of passwords held in memory (exclusive-or with a repeated key, equal bytes kept).
    [[nodiscard]] static QByteArray StrCrypt(const QByteArray& text, const QByteArray& key);

private:
    void ReaparThreads(bool todas);
    QByteArray assinarBytes(const QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
                            const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                            const QString& IdAttr, const QString& IdSignatureValue,
                            const platform::crypto::XmlCanonicalSpan* trecho = nullptr);

    QString m_urlPFX, m_arquivoPFX, m_numeroSerie;
    QByteArray m_dadosPFX;
    QByteArray m_senha;  // scrambled
    QByteArray m_k;
    QByteArray m_proxyPass;  // scrambled
    QByteArray m_proxyK;
    TSSLCryptLib m_sslCryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib m_sslHttpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib m_sslXmlSignLib = TSSLXmlSignLib::xsNone;
    std::unique_ptr<TDFeSSLCryptClass> m_crypt;
    std::unique_ptr<TDFeSSLHttpClass> m_http;
    std::unique_ptr<TDFeSSLXmlSignClass> m_sign;
    bool m_assinaturaConfiavel = false;
    TFalhaTransporte m_falha = TFalhaTransporte::Nenhuma;
    QString m_motivoNaoConfiavel;
    QByteArray m_elementoAssinado;
    Assinatura m_ultimaAssinatura;
    std::mutex m_sendLock;
    std::list<std::unique_ptr<TDFeSendThread>> m_threads;  // abandoned sends still running
};

} // namespace kiv::fiscal
