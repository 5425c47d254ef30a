/*
 * Signs, schema-validates and verifies fiscal XML by turning the facade's settings into the option
 * structs of the crypto layer. Text to be signed passes through the byte entry, which loads the
 * certificate, signs and leaves the parts of the signature on the facade. Failures take two
 * routes: signing rethrows crypto errors as the component's exception, while schema validation
 * turns them into a message and false. Verification takes its trust anchors from the facade's CA
 * settings, stores its findings there and then unloads the configured certificate.
 */
#include "fiscal/base/ssl/TDFeSSLXmlSignLibXml2.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/XmlSchemaValidator.h"
#include "platform/crypto/XmlSignatureVerifier.h"
#include "platform/crypto/XmlSigner.h"

namespace kiv::fiscal {

namespace crypto = platform::crypto;

namespace {

// Cuts at the first colon: "nfe:infNFe" gives "infNFe", and a name without a colon is only
// trimmed.
QString semPrefixo(const QString& nome)
{
    const int p = nome.indexOf(QLatin1Char(':'));
    return p < 0 ? nome.trimmed() : nome.mid(p + 1).trimmed();
}

// IdSignature and IdSignatureValue come as attribute text (` Id="x"`) or as the bare value.
QString valorDoAtributo(const QString& texto)
{
    // For ` Id="x"` the quotes are at 4 and 6, so one character from position 5 is taken: "x".
    // With no closing quote the rest of the text is the value, and an empty text stays empty.
    const int a = texto.indexOf(QLatin1Char('"'));
    if (a < 0)
        return texto.trimmed();
    const int b = texto.indexOf(QLatin1Char('"'), a + 1);
    return b < 0 ? texto.mid(a + 1) : texto.mid(a + 1, b - a - 1);
}

crypto::DigestAlgorithm algoritmoXml(TSSLDgst d)
{
    // dgstSHA and dgstSHA1 both mean SHA-1 here. Any digest without a case reaches the throw, so a
    // new enumerator is refused until it is mapped.
    switch (d) {
    case TSSLDgst::dgstSHA:
    case TSSLDgst::dgstSHA1: return crypto::DigestAlgorithm::Sha1;
    case TSSLDgst::dgstSHA256: return crypto::DigestAlgorithm::Sha256;
    case TSSLDgst::dgstSHA512: return crypto::DigestAlgorithm::Sha512;
    default: break;
    }
    throw ZADOdUVuDuriduvor(QStringLiteral("Digest Algorithm não suportado em assinaturas XML"));
}

crypto::TrustStore confianca(const TDFeSSL& ssl)
{
    // The system store is used only when neither a CA file nor a CA folder is set. Setting either
    // one replaces it; the two can be combined with each other.
    if (ssl.ArquivoCA.isEmpty() && ssl.PastaCA.isEmpty())
        return crypto::TrustStore::system();
    crypto::TrustStore t;
    if (!ssl.ArquivoCA.isEmpty())
        t.addFile(ssl.ArquivoCA);
    if (!ssl.PastaCA.isEmpty())
        t.addDirectory(ssl.PastaCA);
    return t;
}

} // namespace

QString TDFeSSLXmlSignLibXml2::Assinar(const QString& ConteudoXML, const QString& docElement,
                                       const QString& infElement, const QString& SignatureNode,
                                       const QString& SelectionNamespaces, const QString& IdSignature,
                                       const QString& IdAttr, const QString& IdSignatureValue)
{
    // The null span says that nobody vouches for these bytes, since they were just encoded from
    // text.
    return QString::fromUtf8(AssinarBytes(ConteudoXML.toUtf8(), docElement, infElement, SignatureNode,
                                          SelectionNamespaces, IdSignature, IdAttr, IdSignatureValue, nullptr));
}

QByteArray TDFeSSLXmlSignLibXml2::AssinarBytes(const QByteArray& ConteudoXML, const QString& docElement,
                                               const QString& infElement, const QString&, const QString&,
                                               const QString& IdSignature, const QString& IdAttr,
                                               const QString& IdSignatureValue,
                                               const crypto::XmlCanonicalSpan* trecho)
{
    // Must come before the key is read: a verification may have unloaded the certificate since the
    // last signing.
    m_ssl.CarregarCertificadoSeNecessario();
    TDFeSSLCryptClass& cryptClass = m_ssl.SSLCryptClass();
    const crypto::PrivateKey key = cryptClass.ChavePrivada();
    // Tested before the options are built, so a certificate without a usable key is reported in
    // these words and not by the signer.
    if (key.isNull())
        throw ZADOdUVuDuriduvor(QStringLiteral("Falha ao obter a Chave Privada do Certificado para Assinatura."));
    crypto::XmlSignOptions o;
    o.docElement = semPrefixo(docElement);
    o.infElement = semPrefixo(infElement);
    // An empty IdAttr leaves the attribute name that XmlSignOptions starts with.
    if (!IdAttr.isEmpty())
        o.idAttribute = IdAttr;
    o.digest = algoritmoXml(m_ssl.SSLDgst);
    // Only cmC14N_EXCLUSIVE selects exclusive canonicalization; every other mode is signed as
    // inclusive.
    o.c14n = m_ssl.SSLC14NMode == TSSLC14NMode::cmC14N_EXCLUSIVE ? crypto::C14nMode::Exclusive
                                                                  : crypto::C14nMode::Inclusive;
    o.signatureId = valorDoAtributo(IdSignature);
    o.signatureValueId = valorDoAtributo(IdSignatureValue);
    try {
        const crypto::XmlSigner signer(cryptClass.Certificado(), key);
        crypto::XmlSignatureParts partes;
        // The span goes along with the very bytes the caller supplied; changing ConteudoXML before
        // this call would break what the writer vouched for.
        QByteArray assinado = signer.sign(ConteudoXML, o, &partes, trecho);
        // Reached only after sign() has returned, so a failed signing does not record its parts on
        // the facade.
        m_ssl.setUltimaAssinatura({true, QString::fromLatin1(partes.uri), QString::fromLatin1(partes.digestValue),
                                   QString::fromLatin1(partes.signatureValue), QString::fromLatin1(partes.certificate)});
        return assinado;
    } catch (const crypto::CryptoError& e) {
        throw ZADOdUVuDuriduvor(e.message());
    }
}

bool TDFeSSLXmlSignLibXml2::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro)
{
    // Emptied first, so a string reused by the caller does not carry an old message beside a true
    // result.
    MsgErro.clear();
    try {
        // Built inside the try, so a schema that cannot be loaded becomes a message and false, not
        // an exception.
        const crypto::XmlSchemaValidator validator(ArqSchema);
        const crypto::SchemaCheck r = validator.validate(ConteudoXML.toUtf8());
        if (r.valid)
            return true;
        // A false result has to come with some text, hence the generic message when the validator
        // gives none.
        MsgErro = r.message.isEmpty() ? QStringLiteral("Erro indefinido, ao validar o Documento com o Schema")
                                      : r.message;
        return false;
    } catch (const crypto::CryptoError& e) {
        MsgErro = QStringLiteral("Erro: Schema inválido --> ") + e.message();
        return false;
    }
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro,
                                                const QString& infElement, const QString&, const QString&,
                                                const QString&, const QString& IdAttr)
{
    MsgErro.clear();
    crypto::XmlVerifyOptions o;
    o.infElement = semPrefixo(infElement);
    // An NF-e is read only as NFe/infNFe signed by NFe/Signature.
    if (o.infElement == QLatin1String("infNFe"))
        o.docElement = QStringLiteral("NFe");
    if (!IdAttr.isEmpty())
        o.idAttribute = IdAttr;
    o.trust = confianca(m_ssl);
    const crypto::XmlVerification r = crypto::XmlSignatureVerifier::verify(ConteudoXML.toUtf8(), o);
    // Recorded whether or not the signature is valid, and apart from the return value: true can be
    // returned while the chain is untrusted.
    m_ssl.setResultadoCadeia(r.chainTrusted, r.chainError);
    m_ssl.setElementoAssinado(r.signedElement);
    // The configured certificate is loaded again by the next signing.
    m_ssl.DescarregarCertificado();
    if (!r.signatureValid) {
        MsgErro = r.error;
        return false;
    }
    return true;
}

} // namespace kiv::fiscal
