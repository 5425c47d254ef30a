// Enveloped signatures of NF-e-like documents, checked by xmlsec1 and by our own verifier.
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/XmlSignatureVerifier.h"
#include "platform/crypto/XmlSigner.h"
#include "platform/crypto/testing/TestPki.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kiv::platform::crypto;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TestCa;

namespace {

const QByteArray kNfe =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
    "<infNFe Id=\"NFe35190611222333000181550010000000011000000010\" versao=\"4.00\">"
    "<ide><cUF>35</cUF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie><nNF>1</nNF></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE LTDA</xNome></emit>"
    "<det nItem=\"1\"><prod><cProd>001</cProd><xProd>CAFÉ &amp; AÇÚCAR</xProd><vProd>10.00</vProd></prod></det>"
    "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>"
    "</infNFe>"
    "<infNFeSupl><qrCode><![CDATA[https://exemplo/qr?p=1]]></qrCode></infNFeSupl>"
    "</NFe>";
const QString kId = QStringLiteral("NFe35190611222333000181550010000000011000000010");

struct Pki {
    QTemporaryDir dir;
    TestCa ca{QStringLiteral("AC KIV TESTE")};
    IssuedCertificate signer;
    QString caPem;

    Pki()
    {
        CertificateProfile profile;
        profile.subject = {{QStringLiteral("C"), QStringLiteral("BR")},
                        {QStringLiteral("CN"), QStringLiteral("EMPRESA TESTE LTDA:11222333000181")}};
        profile.extensions = {{QStringLiteral("keyUsage"), QStringLiteral("critical,digitalSignature,nonRepudiation")}};
        signer = ca.issue(profile);
        caPem = dir.filePath(QStringLiteral("ca.pem"));
        ca.writePem(caPem);
    }
};

const Pki& pki()
{
    static const Pki instance;
    return instance;
}

XmlSignOptions nfeOptions()
{
    XmlSignOptions o;
    o.docElement = QStringLiteral("NFe");
    o.infElement = QStringLiteral("infNFe");
    return o;
}

XmlVerifyOptions verifyOptions()
{
    XmlVerifyOptions o;
    o.infElement = QStringLiteral("infNFe");
    o.trust = TrustStore::fromFile(pki().caPem);
    return o;
}

// xmlsec1 --verify with the Id of infNFe registered and the test authority as the only trusted root.
bool xmlsecAccepts(const QByteArray& signedXml, QString* output = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signed.xml"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(signedXml);
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xmlsec1"),
            {QStringLiteral("--verify"), QStringLiteral("--id-attr:Id"),
             QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"), QStringLiteral("--trusted-pem"), pki().caPem,
             path});
    p.waitForFinished(30000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

TEST(XmlSigner, NfeSignaturePassesXmlsecAndOurVerifierInEveryMode)
{
    struct Row {
        const char* name;
        DigestAlgorithm digest;
        C14nMode c14n;
        const char* signatureMethod;
    };
    const Row rows[] = {
        {"rsa-sha1, C14N 1.0 (NF-e default)", DigestAlgorithm::Sha1, C14nMode::Inclusive,
         "http://www.w3.org/2000/09/xmldsig#rsa-sha1"},
        {"rsa-sha256", DigestAlgorithm::Sha256, C14nMode::Inclusive,
         "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"},
        {"rsa-sha512, exclusive", DigestAlgorithm::Sha512, C14nMode::Exclusive,
         "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512"},
    };
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        XmlSignOptions o = nfeOptions();
        o.digest = row.digest;
        o.c14n = row.c14n;
        const QByteArray signedXml = signer.sign(kNfe, o);
        EXPECT_TRUE(signedXml.contains(QByteArray(QByteArray("<SignatureMethod Algorithm=\"") + row.signatureMethod)));
        QString out;
        EXPECT_TRUE(xmlsecAccepts(signedXml, &out)) << out.toStdString() << signedXml.toStdString();
        const XmlVerification v = XmlSignatureVerifier::verify(signedXml, verifyOptions());
        EXPECT_TRUE(v.ok()) << v.error.toStdString() << v.chainError.toStdString();
        EXPECT_EQ(v.referencedId, kId);
        EXPECT_EQ(v.digest, row.digest);
        EXPECT_EQ(v.signer, pki().signer.certificate);
    }
}

TEST(XmlSigner, SignatureIsTheLastChildOfNFeInTheNfeForm)
{
    const QByteArray signedXml = XmlSigner(pki().signer.certificate, pki().signer.key).sign(kNfe, nfeOptions());
    EXPECT_TRUE(signedXml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns="));
    EXPECT_TRUE(signedXml.contains("<infNFeSupl><qrCode><![CDATA[https://exemplo/qr?p=1]]></qrCode></infNFeSupl>"));
    EXPECT_FALSE(signedXml.contains('\n'));
    const QByteArray expectedStart =
        "</infNFeSupl><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
        "<Reference URI=\"#" + kId.toUtf8() + "\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>";
    EXPECT_TRUE(signedXml.contains(expectedStart)) << signedXml.toStdString();
    EXPECT_TRUE(signedXml.endsWith(QByteArray("<KeyInfo><X509Data><X509Certificate>"
                                              + pki().signer.certificate.derBase64()
                                              + "</X509Certificate></X509Data></KeyInfo></Signature></NFe>")));
    // The digest covers the canonical infNFe: namespace of NFe inherited, entities and CDATA of the sample resolved.
    const QByteArray canonicalInfNFe =
        "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" Id=\"" + kId.toUtf8() + "\" versao=\"4.00\">"
        "<ide><cUF>35</cUF><natOp>VENDA DE MERCADORIA</natOp><mod>55</mod><serie>1</serie><nNF>1</nNF></ide>"
        "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA TESTE LTDA</xNome></emit>"
        "<det nItem=\"1\"><prod><cProd>001</cProd><xProd>CAFÉ &amp; AÇÚCAR</xProd><vProd>10.00</vProd></prod></det>"
        "<total><ICMSTot><vNF>10.00</vNF></ICMSTot></total></infNFe>";
    EXPECT_TRUE(signedXml.contains(
        QByteArray("<DigestValue>" + digest(DigestAlgorithm::Sha1, canonicalInfNFe).toBase64() + "</DigestValue>")));
}

TEST(XmlSigner, ResigningReplacesTheSignatureAndTheDeclarationFollowsTheInput)
{
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    const QByteArray twice = signer.sign(signer.sign(kNfe, nfeOptions()), nfeOptions());
    EXPECT_EQ(twice.count("<Signature "), 1);
    EXPECT_TRUE(XmlSignatureVerifier::verify(twice, verifyOptions()).ok());

    const QByteArray bare = kNfe.mid(kNfe.indexOf("<NFe"));
    const QByteArray signedBare = signer.sign(bare, nfeOptions());
    EXPECT_TRUE(signedBare.startsWith("<NFe xmlns="));
    EXPECT_TRUE(XmlSignatureVerifier::verify(signedBare, verifyOptions()).ok());
}

TEST(XmlSigner, OneByteTamperFailsBothVerifiers)
{
    const QByteArray signedXml = XmlSigner(pki().signer.certificate, pki().signer.key).sign(kNfe, nfeOptions());
    // Flips one character just after `marker`.
    const auto flipAfter = [&](const QByteArray& marker) {
        QByteArray t = signedXml;
        const qsizetype at = t.indexOf(marker) + marker.size();
        t[at] = t[at] == 'A' ? 'B' : 'A';
        return t;
    };
    QByteArray amount = signedXml;
    amount.replace("<vNF>10.00</vNF>", "<vNF>10.01</vNF>");
    struct Row {
        const char* name;
        QByteArray xml;
        QString error;
    };
    const Row rows[] = {
        {"amount inside infNFe", amount, QStringLiteral("DigestValue não confere. Conteúdo de \"infNFe\" foi alterado")},
        {"DigestValue in SignedInfo", flipAfter("<DigestValue>"), {}},
        {"SignatureValue", flipAfter("<SignatureValue>"), {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(xmlsecAccepts(row.xml));
        const XmlVerification v = XmlSignatureVerifier::verify(row.xml, verifyOptions());
        EXPECT_FALSE(v.signatureValid);
        EXPECT_FALSE(v.error.isEmpty());
        if (!row.error.isEmpty()) {
            EXPECT_EQ(v.error, row.error);
        }
    }
}

TEST(XmlSigner, ExternalEntitiesAreNeverRead)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("segredo.txt"));
    QFile f(secret);
    f.open(QIODevice::WriteOnly);
    f.write("CONTEUDO-SECRETO");
    f.close();
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE NFe [<!ENTITY x SYSTEM \"file://"
        + QFile::encodeName(secret) + "\">]><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<infNFe Id=\"NFe1\" versao=\"4.00\"><xNome>&x;</xNome></infNFe></NFe>";
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    try {
        const QByteArray signedXml = signer.sign(xml, nfeOptions());
        EXPECT_FALSE(signedXml.contains("CONTEUDO-SECRETO"));
        EXPECT_FALSE(XmlSignatureVerifier::verify(signedXml, verifyOptions()).error.contains(QStringLiteral("SECRETO")));
    } catch (const CryptoError&) {
        SUCCEED();  // refusing the document is as good
    }
}

TEST(XmlSignatureVerifier, ForeignAuthorityIsAValidSignatureThatDoesNotChain)
{
    const TestCa stranger(QStringLiteral("AC ESTRANHA"));
    CertificateProfile profile;
    profile.subject = {{QStringLiteral("CN"), QStringLiteral("IMPOSTOR:11222333000181")}};
    const IssuedCertificate impostor = stranger.issue(profile);
    const QByteArray signedXml = XmlSigner(impostor.certificate, impostor.key).sign(kNfe, nfeOptions());
    EXPECT_FALSE(xmlsecAccepts(signedXml));
    const XmlVerification v = XmlSignatureVerifier::verify(signedXml, verifyOptions());
    EXPECT_TRUE(v.signatureValid) << v.error.toStdString();
    EXPECT_FALSE(v.chainTrusted);
    EXPECT_FALSE(v.chainError.isEmpty());
    EXPECT_FALSE(v.ok());
}

TEST(XmlSignatureVerifier, ProcessedDocumentWithTwoSignaturesIsCheckedByTheAskedElement)
{
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    const QByteArray signedNfe = signer.sign(kNfe.mid(kNfe.indexOf("<NFe")), nfeOptions());
    XmlSignOptions protOptions;
    protOptions.docElement = QStringLiteral("protNFe");
    protOptions.infElement = QStringLiteral("infProt");
    const QByteArray prot = signer.sign("<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                        "<infProt Id=\"ID135190000000001\"><cStat>100</cStat></infProt></protNFe>",
                                        protOptions);
    const QByteArray proc = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + signedNfe + prot
        + "</nfeProc>";
    EXPECT_TRUE(XmlSignatureVerifier::verify(proc, verifyOptions()).ok());
    XmlVerifyOptions forProt = verifyOptions();
    forProt.infElement = QStringLiteral("infProt");
    const XmlVerification v = XmlSignatureVerifier::verify(proc, forProt);
    EXPECT_TRUE(v.ok()) << v.error.toStdString();
    EXPECT_EQ(v.referencedId, QStringLiteral("ID135190000000001"));
    XmlVerifyOptions any = verifyOptions();
    any.infElement.clear();
    EXPECT_FALSE(XmlSignatureVerifier::verify(proc, any).signatureValid);  // which one is meant is not said
}

TEST(XmlSignatureVerifier, RefusesWhatWouldLetTheSignedContentBeSwapped)
{
    const QByteArray signedXml = XmlSigner(pki().signer.certificate, pki().signer.key).sign(kNfe, nfeOptions());
    struct Row {
        const char* name;
        QByteArray xml;
        XmlVerifyOptions options;
    };
    QByteArray duplicateId = signedXml;
    duplicateId.replace("<infNFeSupl>", QByteArray("<infNFeSupl Id=\"" + kId.toUtf8() + "\">"));
    XmlVerifyOptions otherElement = verifyOptions();
    otherElement.infElement = QStringLiteral("infEvento");
    const Row rows[] = {
        {"two elements with the signed Id", duplicateId, verifyOptions()},
        {"signature of another element than asked", signedXml, otherElement},
        {"no signature", kNfe, verifyOptions()},
        {"not XML", "<NFe", verifyOptions()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const XmlVerification v = XmlSignatureVerifier::verify(row.xml, row.options);
        EXPECT_FALSE(v.signatureValid);
        EXPECT_FALSE(v.error.isEmpty());
    }
}
