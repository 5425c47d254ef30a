// Enveloped signatures of NF-e-like documents, checked by xmlsec1 and by our own verifier.
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/XmlSignatureVerifier.h"
#include "platform/crypto/XmlDsig_p.h"
#include "platform/crypto/XmlSigner.h"
#include "platform/crypto/testing/TestPki.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/c14n.h>
#include <libxml/parser.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <vector>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace
// where QString lives; without it a failed comparison would not print the text in readable form.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kiv::platform::crypto;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TestCa;

namespace {

// The sample has no blanks between elements and carries the cases the checks rely on: letters
// outside ASCII, an escaped ampersand, a CDATA section outside the signed element and the amount
// 10.00 that the tamper test changes.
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
// Must stay equal to the Id attribute inside kNfe, since the tests build the expected Reference
// URI from it.
const QString kId = QStringLiteral("NFe35190611222333000181550010000000011000000010");

// One test authority and one signer certificate for the whole binary. The authority is also
// written to a file because xmlsec1 and TrustStore::fromFile both read it by path, so dir must
// live as long as caPem is used.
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

// Leaves digest and c14n at their defaults, which the tests below expect to be SHA-1 and inclusive
// C14N 1.0.
XmlSignOptions nfeOptions()
{
    XmlSignOptions o;
    o.docElement = QStringLiteral("NFe");
    o.infElement = QStringLiteral("infNFe");
    return o;
}

// docElement stays unset, so the parent of the signed element is compared with a name only in the
// tests that fill it in.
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
    // Without a DTD nothing in the document says that Id is an identifier, so xmlsec1 is told by
    // namespace and element name; otherwise the Reference to the Id could not be resolved. It
    // follows that infNFe has to be in the NF-e namespace.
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
    // The rows vary digest and canonicalisation together and name the signature URI each must
    // produce: SHA-1 uses the original xmldsig namespace, the SHA-2 methods the later xmldsig-more
    // one.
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
        // The second opinion: ok() covers signature and chain, and the fields after it show that
        // the verifier read Id, digest and certificate from the document, not from the options,
        // which name none of them.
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
    // The root must follow the declaration directly, and a check below allows no line break in the
    // whole output, so the base64 of signature and certificate is unwrapped too.
    EXPECT_TRUE(signedXml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns="));
    EXPECT_TRUE(signedXml.contains("<infNFeSupl><qrCode><![CDATA[https://exemplo/qr?p=1]]></qrCode></infNFeSupl>"));
    EXPECT_FALSE(signedXml.contains('\n'));
    // Spells out the exact element order and the lack of blanks up to DigestValue. It starts with
    // the end tag of infNFeSupl, which proves that the signature comes after it and not right
    // after the signed element.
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
    // The digest is computed here from the hand-written canonical text, so it does not depend on
    // the canonicaliser under test. In that text xmlns stands on infNFe, ahead of the attributes,
    // where the input had it on NFe.
    EXPECT_TRUE(signedXml.contains(
        QByteArray("<DigestValue>" + digest(DigestAlgorithm::Sha1, canonicalInfNFe).toBase64() + "</DigestValue>")));
}

TEST(XmlSigner, ResigningReplacesTheSignatureAndTheDeclarationFollowsTheInput)
{
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    const QByteArray twice = signer.sign(signer.sign(kNfe, nfeOptions()), nfeOptions());
    // The trailing space keeps SignatureMethod and SignatureValue out of the count.
    EXPECT_EQ(twice.count("<Signature "), 1);
    EXPECT_TRUE(XmlSignatureVerifier::verify(twice, verifyOptions()).ok());

    // Drops the declaration; the result must then start at NFe, because the signer adds none of
    // its own.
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
        // Puts B where an A stands and A anywhere else, so the character does change and the
        // base64 stays well-formed. The marker must occur in the text, as a miss (-1) would shift
        // the position.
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
    // The first row leaves the signature value intact and breaks only the digest of infNFe, so its
    // message is fixed. The other two damage SignedInfo or the signature value itself, and an
    // empty error means that the wording is not compared.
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
    // The document type declares entity x as the contents of the file above and uses it inside
    // infNFe, so expanding it would put that text into the signed output.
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

// Another part of the program may switch libxml2's process-wide entity substitution and DTD loading
// on; the signer and the verifier refuse a DOCTYPE all the same.
TEST(XmlSigner, DoctypeIsRefusedWhateverTheProcessDefaults)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("segredo.txt"));
    QFile f(secret);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CONTEUDO-SECRETO");
    f.close();
    const QByteArray doctype = "<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file://" + QFile::encodeName(secret) + "\">]>";
    const QByteArray unsignedXml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doctype
        + "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
          "<xNome>&x;</xNome></infNFe></NFe>";
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    // Signed first and given the DOCTYPE afterwards, ahead of NFe. infNFe is untouched, so digest
    // and signature would still hold and the DOCTYPE alone has to cause the refusal.
    QByteArray signedXml = signer.sign(kNfe, nfeOptions());
    signedXml.insert(signedXml.indexOf("<NFe"), doctype);

    // Both settings are global to libxml2, and the first call returns the previous value. They are
    // kept here and put back before the last expectations, so later tests run with the defaults
    // they expect.
    const int substitute = xmlSubstituteEntitiesDefault(1);
    const int loadDtd = xmlLoadExtDtdDefaultValue;
    xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
    try {
        (void)signer.sign(unsignedXml, nfeOptions());
        ADD_FAILURE() << "signed a document with a DOCTYPE";
    } catch (const CryptoError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("DOCTYPE"))) << e.message().toStdString();
    }
    const XmlVerification v = XmlSignatureVerifier::verify(signedXml, verifyOptions());
    xmlSubstituteEntitiesDefault(substitute);
    xmlLoadExtDtdDefaultValue = loadDtd;
    EXPECT_FALSE(v.signatureValid);
    EXPECT_TRUE(v.error.contains(QStringLiteral("DOCTYPE"))) << v.error.toStdString();
}

// Canonical XML has no form for a document declaring a namespace by a relative name: a signature over one could
// never be checked, so none is made. The same name as a value, or absolute names, are signed as ever.
TEST(XmlSigner, ANamespaceWithARelativeNameIsNotSigned)
{
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    const struct {
        const char* caso;
        QByteArray xml;
        bool assina;
    } casos[] = {
        {"default namespace NFe", "<Envio><Sdt xmlns=\"NFe\"><Protocolo>1</Protocolo></Sdt></Envio>", false},
        {"prefixed, inside the referenced element", "<Envio><Inf Id=\"I1\"><p:a xmlns:p='nfse'>1</p:a></Inf></Envio>", false},
        {"the name only as a value", "<Envio><Obs>xmlns=\"NFe\"</Obs><Sdt a='xmlns=\"NFe\"'/></Envio>", true},
        {"an absolute and a URN", "<Envio xmlns=\"http://x.example/n\"><a xmlns:u=\"urn:n\"/></Envio>", true},
    };
    // assina says whether a signature must come out. Getting past sign means it should have been
    // true, and landing in the catch means it should have been false, with a message that contains
    // the word absoluto.
    for (const auto& c : casos) {
        try {
            const QByteArray r = signer.sign(c.xml, {});
            EXPECT_TRUE(c.assina) << c.caso;
            EXPECT_TRUE(r.contains("SignatureValue")) << c.caso;
        } catch (const CryptoError& e) {
            EXPECT_FALSE(c.assina) << c.caso << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("absoluto"))) << c.caso;
        }
    }
}

TEST(XmlSignatureVerifier, ForeignAuthorityIsAValidSignatureThatDoesNotChain)
{
    const TestCa stranger(QStringLiteral("AC ESTRANHA"));
    CertificateProfile profile;
    profile.subject = {{QStringLiteral("CN"), QStringLiteral("IMPOSTOR:11222333000181")}};
    const IssuedCertificate impostor = stranger.issue(profile);
    const QByteArray signedXml = XmlSigner(impostor.certificate, impostor.key).sign(kNfe, nfeOptions());
    // xmlsec1 gives one answer for signature and chain together, so it refuses; our verifier
    // reports the two apart and ok() needs both.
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
    // The declaration is cut off because the signed NFe is placed inside another element, where
    // XML allows none.
    const QByteArray signedNfe = signer.sign(kNfe.mid(kNfe.indexOf("<NFe")), nfeOptions());
    XmlSignOptions protOptions;
    protOptions.docElement = QStringLiteral("protNFe");
    protOptions.infElement = QStringLiteral("infProt");
    const QByteArray prot = signer.sign("<protNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                        "<infProt Id=\"ID135190000000001\"><cStat>100</cStat></infProt></protNFe>",
                                        protOptions);
    // Joining the two signed parts breaks neither digest: nfeProc declares the same default
    // namespace that each part already has, and versao is no xml: attribute, so the inherited
    // context stays the same.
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
    // Two elements now carry the Id that the Reference names, so it no longer points to one
    // element.
    duplicateId.replace("<infNFeSupl>", QByteArray("<infNFeSupl Id=\"" + kId.toUtf8() + "\">"));
    XmlVerifyOptions otherElement = verifyOptions();
    otherElement.infElement = QStringLiteral("infEvento");
    QByteArray forgedFirst = signedXml;
    // The added infNFe comes first and has its own Id. The signed one still matches its digest,
    // but a reader that takes the first infNFe would see 1.00, so the document has to be refused.
    forgedFirst.insert(forgedFirst.indexOf("<infNFe"), "<infNFe Id=\"NFe0\"><total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe>");
    QByteArray wrapped = signedXml;
    // The search text also matches infNFeSupl, but the first hit is the signed element. The
    // wrapper declares no namespace, so the digest still matches; what changes is that infNFe is
    // no longer beside its signature.
    wrapped.insert(wrapped.indexOf("<infNFe"), "<caixa>");
    wrapped.insert(wrapped.indexOf("<infNFeSupl"), "</caixa>");
    XmlVerifyOptions otherParent = verifyOptions();
    otherParent.docElement = QStringLiteral("CTe");
    const Row rows[] = {
        {"two elements with the signed Id", duplicateId, verifyOptions()},
        {"a forged infNFe before the signed one", forgedFirst, verifyOptions()},
        {"the signed infNFe moved into a wrapper", wrapped, verifyOptions()},
        {"the signed pair under another parent than asked", signedXml, otherParent},
        {"signature of another element than asked", signedXml, otherElement},
        {"no signature", kNfe, verifyOptions()},
        {"not XML", "<NFe", verifyOptions()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const XmlVerification v = XmlSignatureVerifier::verify(row.xml, row.options);
        EXPECT_FALSE(v.signatureValid);
        EXPECT_FALSE(v.error.isEmpty());
        // A refused document hands out no content, so a caller that forgets to check
        // signatureValid gets nothing to read.
        EXPECT_TRUE(v.signedElement.isEmpty());
    }
    XmlVerifyOptions asNfe = verifyOptions();
    asNfe.docElement = QStringLiteral("NFe");
    const XmlVerification v = XmlSignatureVerifier::verify(signedXml, asNfe);
    EXPECT_TRUE(v.ok()) << v.error.toStdString();
    // signedElement is the canonical text that was digested, hence the namespace inherited from
    // NFe; infNFeSupl lies outside the signature and is not in it.
    EXPECT_TRUE(v.signedElement.startsWith("<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    EXPECT_TRUE(v.signedElement.contains("<vNF>10.00</vNF>"));
    EXPECT_FALSE(v.signedElement.contains("infNFeSupl"));
}

namespace {

// Documents where a canonicaliser can go wrong; each has infNFe in the NF-e namespace with a vNF to tamper with.
struct C14nFixture {
    const char* name;
    QByteArray xml;
    // Local name of the element that takes the signature; NFe also stands for n:NFe in the
    // prefixed row.
    const char* docElement;
    bool signable;  // xmlsec1 finds infNFe by its Id (in the NF-e namespace)
};

// Every row keeps an Id starting with NFe and an amount written 10.00 right before an end tag; the
// tests below rely on both, the second for tampering whatever the prefix of vNF.
const std::vector<C14nFixture>& c14nFixtures()
{
    // In the escape row, attribute c has a raw tab, LF and CR LF, and each becomes one blank,
    // while the tab given as a reference in b is kept and written as &#x9;. In the attribute-order
    // row the attributes without a namespace come first as A, Id, z, then those with one, sorted
    // by URI and not by prefix, so b:z (urn:a) comes before a:z (urn:b).
    static const std::vector<C14nFixture> rows = {
        {"namespaces declared on ancestors, used and unused",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
         "xmlns:z=\"urn:z\" xmlns:a=\"urn:a\" versao=\"4.00\"><idLote>1</idLote><NFe xmlns:y=\"urn:y\">"
         "<infNFe Id=\"NFe1\" versao=\"4.00\" z:marca=\"1\"><ide><a:cUF>35</a:cUF></ide><y:x/><vNF>10.00</vNF>"
         "</infNFe></NFe></enviNFe>",
         "NFe", true},
        {"attribute values needing escapes",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe2\" "
         "b=\"a&amp;b&lt;c&quot;d&#9;e&#13;f&#10;g&gt;h&amp;#38;\" a='x\"y' c=\"tab\tand\nnewline\r\nhere\">"
         "<vNF>10.00</vNF></infNFe></NFe>",
         "NFe", true},
        {"text with & < > and CR, CDATA",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe3\"><xProd>A &amp; B &lt; C &gt; D&#13;E\r\n"
         "F\rG &amp;amp; H</xProd><q><![CDATA[<x> & ]] > y\r]]></q><vNF>10.00</vNF></infNFe></NFe>",
         "NFe", true},
        {"comments and PIs inside and outside the signed element",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?antes a b?><!-- antes --><NFe "
         "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><!--fora--><?fora x?><infNFe Id=\"NFe4\"><!-- dentro -->"
         "<?dentro dados &amp; mais\r?><?vazio?><a>1<!--x-->2</a><vNF>10.00</vNF></infNFe></NFe><!-- depois -->"
         "<?depois?>",
         "NFe", true},
        {"empty elements",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe5\"><a/><b></b><c x=\"1\" /><d>"
         "</d><vNF>10.00</vNF></infNFe></NFe>",
         "NFe", true},
        {"default namespace undeclared inside",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe6\"><semNs xmlns=\"\"><filho/>"
         "<x:y xmlns:x=\"urn:x\"><neto xmlns=\"\"/></x:y></semNs><volta xmlns=\"http://www.portalfiscal.inf.br/nfe\"/>"
         "<vNF>10.00</vNF></infNFe></NFe>",
         "NFe", true},
        {"xml attributes on ancestors and attribute order",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xml:lang=\"pt-BR\" xml:space=\"preserve\">"
         "<infNFe Id=\"NFe7\" xml:lang=\"en\" b:z=\"1\" a:z=\"2\" z=\"3\" xmlns:a=\"urn:b\" xmlns:b=\"urn:a\" A=\"0\">"
         "<vNF>10.00</vNF></infNFe></NFe>",
         "NFe", true},
        {"redundant and changed redeclarations",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:p=\"urn:p\"><infNFe Id=\"NFe8\" xmlns:p=\"urn:p\">"
         "<p:a xmlns:p=\"urn:p\"><b xmlns=\"http://www.portalfiscal.inf.br/nfe\"/></p:a><p:c xmlns:p=\"urn:outro\">"
         "<p:d/></p:c><vNF>10.00</vNF></infNFe></NFe>",
         "NFe", true},
        {"prefixed NF-e namespace and UTF-8 text",
         "<n:NFe xmlns:n=\"http://www.portalfiscal.inf.br/nfe\"><n:infNFe Id=\"NFe9\"><n:xNome>CAFÉ AÇÚCAR ÑANDU €"
         "</n:xNome><n:vNF>10.00</n:vNF></n:infNFe></n:NFe>",
         "NFe", true},
        {"signed element undeclares the default namespace",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xmlns:k=\"urn:k\"><infNFe xmlns=\"\" Id=\"NFe10\">"
         "<k:a/><vNF>10.00</vNF></infNFe></NFe>",
         "NFe", false},
    };
    return rows;
}

// Searches depth first through n, its following siblings and their descendants, so the result is
// the first match in document order; null when there is none or n is null. Only the local name is
// compared, so n:infNFe is found as infNFe.
xmlNode* firstNamed(xmlNode* n, const char* name)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(name)))
            return n;
        if (xmlNode* found = firstNamed(n->children, name))
            return found;
    }
    return nullptr;
}

int inSubtree(void* top, xmlNode* node, xmlNode* parent)
{
    // libxml2 calls this for each node and writes those that give 1. A namespace node is really an
    // xmlNs without a parent link, so n->parent must not be read on it; the search starts at the
    // parent argument instead, and for attributes likewise.
    xmlNode* n = (node->type == XML_NAMESPACE_DECL || node->type == XML_ATTRIBUTE_NODE) ? parent : node;
    for (; n; n = n->parent)
        if (n == top)
            return 1;
    return 0;
}

// libxml2's own canonicaliser over the same node set, as the reference.
QByteArray libxml2C14n(xmlDoc* doc, xmlNode* top, bool exclusive)
{
    xmlOutputBuffer* out = xmlAllocOutputBuffer(nullptr);
    // With top null the whole document is canonicalised, otherwise the nodes inSubtree lets
    // through. The 0 leaves comments out, and a negative result ends as an empty array, which a
    // comparison with real output exposes.
    const int rc = top ? xmlC14NExecute(doc, inSubtree, top, exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0,
                                        nullptr, 0, out)
                       : xmlC14NDocSaveTo(doc, nullptr, exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0, nullptr,
                                          0, out);
    QByteArray bytes;
    if (rc >= 0)
        bytes = QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                           qsizetype(xmlOutputBufferGetSize(out)));
    xmlOutputBufferClose(out);
    return bytes;
}

// The same document as one the streaming pass hands to the tree (UTF-16 with a byte-order mark).
QByteArray inUtf16(const QByteArray& xml)
{
    // A declaration is changed to match the new encoding, as one still saying UTF-8 would
    // contradict the bytes; without a declaration the mark alone tells the encoding. FF FE means
    // little-endian, so copying QString's units as they lie in memory presumes a little-endian
    // host.
    QString text = QString::fromUtf8(xml);
    text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return out;
}

QByteArray between(const QByteArray& text, const QByteArray& open, const QByteArray& close)
{
    const qsizetype a = text.indexOf(open);
    const qsizetype b = text.indexOf(close, a);
    return a < 0 || b < 0 ? QByteArray() : text.mid(a + open.size(), b - a - open.size());
}

} // namespace

TEST(XmlC14n, OurCanonicalFormsEqualLibxml2s)
{
    for (const C14nFixture& row : c14nFixtures()) {
        for (const bool exclusive : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (exclusive ? ", exclusive" : ", inclusive"));
            detail::XmlDocPtr doc = detail::parseXml(row.xml);
            xmlNode* inf = firstNamed(xmlDocGetRootElement(doc.get()), "infNFe");
            ASSERT_NE(inf, nullptr);
            // Three results are compared: libxml2's as the reference, our tree canonicaliser and
            // the streaming scan, which works on the bytes and does not see doc. The reference
            // must not be empty, or two failures could agree.
            const QByteArray reference = libxml2C14n(doc.get(), inf, exclusive);
            ASSERT_FALSE(reference.isEmpty());
            EXPECT_EQ(detail::canonicalize(doc.get(), inf, nullptr, exclusive).toStdString(), reference.toStdString());
            detail::SigningScan scan;
            ASSERT_TRUE(detail::scanForSigning(row.xml, QString::fromLatin1(row.docElement), QStringLiteral("infNFe"),
                                               QStringLiteral("Id"), exclusive, scan));
            EXPECT_EQ(scan.canonical.toStdString(), reference.toStdString());
            EXPECT_TRUE(scan.id.startsWith("NFe"));

            // The whole document, as signed when the Reference has no Id.
            EXPECT_EQ(detail::canonicalize(doc.get(), reinterpret_cast<xmlNode*>(doc.get()), nullptr, exclusive)
                          .toStdString(),
                      libxml2C14n(doc.get(), nullptr, exclusive).toStdString());
        }
    }
}

TEST(XmlC14n, SignaturesOfTheStreamedAndTheTreePathVerifyAndAgree)
{
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    for (const C14nFixture& row : c14nFixtures()) {
        // xmlsec1 looks up Id only on infNFe in the NF-e namespace, and the row that undeclares it
        // could not be checked there.
        if (!row.signable)
            continue;
        for (const bool exclusive : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (exclusive ? ", exclusive sha256" : ", inclusive sha1"));
            XmlSignOptions o = nfeOptions();
            o.docElement = QString::fromLatin1(row.docElement);
            o.c14n = exclusive ? C14nMode::Exclusive : C14nMode::Inclusive;
            o.digest = exclusive ? DigestAlgorithm::Sha256 : DigestAlgorithm::Sha1;
            const QByteArray streamed = signer.sign(row.xml, o);
            detail::SigningScan scan;
            // Makes sure the UTF-16 copy is really turned down by the streaming pass; otherwise
            // the next signature would come from the same path as the first and the comparison
            // would prove nothing.
            ASSERT_FALSE(detail::scanForSigning(inUtf16(row.xml), o.docElement, QStringLiteral("infNFe"),
                                                QStringLiteral("Id"), exclusive, scan));
            const QByteArray tree = signer.sign(inUtf16(row.xml), o);
            // Same canonical content and SignedInfo: RSA PKCS#1 v1.5 gives the very same value.
            EXPECT_EQ(between(streamed, "<SignatureValue>", "</SignatureValue>"),
                      between(tree, "<SignatureValue>", "</SignatureValue>"));
            // What stands outside the signature is the input, byte for byte.
            const qsizetype s = streamed.indexOf("<Signature ");
            // 12 is the length of the end tag, so left(s) and mid(e) are what surrounds the
            // signature.
            const qsizetype e = streamed.indexOf("</Signature>") + 12;
            EXPECT_EQ(streamed.left(s) + streamed.mid(e), row.xml);
            for (const QByteArray& signedXml : {streamed, tree, signer.sign(streamed, o)}) {
                EXPECT_EQ(signedXml.count("<Signature "), 1);
                QString out;
                EXPECT_TRUE(xmlsecAccepts(signedXml, &out)) << out.toStdString() << signedXml.toStdString();
                const XmlVerification v = XmlSignatureVerifier::verify(signedXml, verifyOptions());
                EXPECT_TRUE(v.ok()) << v.error.toStdString();
                QByteArray tampered = signedXml;
                // Matching up to the start of the end tag changes vNF and n:vNF alike, 10.00 to
                // 10.01.
                tampered.replace("10.00</", "10.01</");
                EXPECT_FALSE(xmlsecAccepts(tampered));
                EXPECT_FALSE(XmlSignatureVerifier::verify(tampered, verifyOptions()).signatureValid);
            }
        }
    }
}

TEST(XmlC14n, DocumentsTheStreamedPassLeavesToTheTreeAreSignedToo)
{
    // The byte C9 is É in ISO-8859-1 and not valid UTF-8 here, so reading it needs a conversion
    // that the streaming pass leaves to the tree.
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                              "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe11\">"
                              "<xNome>CAF\xC9</xNome><vNF>10.00</vNF></infNFe></NFe>";
    // infNFe stands beside NFe here, not inside it, and NFe has no end tag to insert before: it
    // must be opened to take the signature.
    const QByteArray selfClosed = "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe12\">"
                                  "<vNF>10.00</vNF></infNFe><NFe/></enviNFe>";
    const QByteArray noId = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?antes?><NFe "
                            "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\"><vNF>10.00</vNF>"
                            "</infNFe></NFe><?depois x?>";
    struct Row {
        const char* name;
        QByteArray xml;
        const char* docElement;
        bool wholeDocument;
        bool besideTheSignature;  // else our verifier refuses the shape, though the signature holds
    };
    const Row rows[] = {
        {"declared in ISO-8859-1", latin1, "NFe", false, true},
        {"docElement self-closed", selfClosed, "NFe", false, false},
        {"signed element without Id: the whole document", noId, "NFe", true, true},
    };
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        detail::SigningScan scan;
        EXPECT_FALSE(detail::scanForSigning(row.xml, QString::fromLatin1(row.docElement), QStringLiteral("infNFe"),
                                            QStringLiteral("Id"), false, scan));
        XmlSignOptions o = nfeOptions();
        o.docElement = QString::fromLatin1(row.docElement);
        const QByteArray signedXml = signer.sign(row.xml, o);
        EXPECT_EQ(signedXml.contains("<Reference URI=\"\">"), row.wholeDocument);
        QString out;
        EXPECT_TRUE(xmlsecAccepts(signedXml, &out)) << out.toStdString() << signedXml.toStdString();
        XmlVerifyOptions v = verifyOptions();
        if (row.wholeDocument)
            v.infElement.clear();
        // For the self-closed row the signature ends up inside NFe while infNFe is its sibling, so
        // xmlsec1 accepts it and our verifier, which wants the two side by side, does not.
        EXPECT_EQ(XmlSignatureVerifier::verify(signedXml, v).ok(), row.besideTheSignature);
        QByteArray tampered = signedXml;
        tampered.replace("10.00</", "10.01</");
        EXPECT_FALSE(xmlsecAccepts(tampered));
        EXPECT_FALSE(XmlSignatureVerifier::verify(tampered, v).signatureValid);
    }
}

namespace {

// The NF-e and NFC-e documents of the writer's golden files.
std::vector<std::pair<QString, QByteArray>> writerDocuments()
{
    // Sorted by name, so the first document and the random picks by index do not depend on the
    // order the file system lists them in. A file that cannot be opened is left out without an
    // error, which is why the first user asserts a minimum of 10.
    std::vector<std::pair<QString, QByteArray>> docs;
    const QDir dir(QStringLiteral(KIV_NFE_FIXTURE_DIR));
    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            docs.emplace_back(name, f.readAll());
    }
    return docs;
}

// Compares the two scans field by field. Beyond canonical text and Id it covers insertAt, removed
// and the context taken at the parent, so the two passes must agree on more than the digest.
void expectSameScan(const detail::SigningScan& text, const detail::SigningScan& parsed)
{
    EXPECT_EQ(text.canonical.toStdString(), parsed.canonical.toStdString());
    EXPECT_EQ(text.id, parsed.id);
    EXPECT_EQ(text.insertAt, parsed.insertAt);
    EXPECT_EQ(text.removed, parsed.removed);
    EXPECT_EQ(text.namespacesAtParent, parsed.namespacesAtParent);
    EXPECT_EQ(text.xmlAttributesAtParent, parsed.xmlAttributesAtParent);
}

// Put in front of a file's text, which has no declaration of its own. The text pass takes this
// spelling; the same declaration in single quotes is refused in a row further down.
const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// What the NF-e writer hands the signer with its text.
XmlCanonicalSpan writerSpan(const QByteArray& xml)
{
    XmlCanonicalSpan span;
    // begin and end are a half-open range: the blank after infNFe keeps infNFeSupl out, and 9 is
    // the length of the end tag, so end lies just past it.
    span.begin = xml.indexOf("<infNFe ");
    span.end = xml.indexOf("</infNFe>") + 9;
    span.insertAt = xml.lastIndexOf("</NFe>");
    // 5 is the length of the blank, Id, the equals sign and the quote, so id starts at the first
    // character of the value; searching from begin skips attributes of earlier elements.
    const qsizetype id = xml.indexOf(" Id=\"", span.begin) + 5;
    span.id = xml.mid(id, xml.indexOf('"', id) - id);
    span.defaultNamespace = "http://www.portalfiscal.inf.br/nfe";
    return span;
}

} // namespace

TEST(XmlC14n, WritersDocumentsAreSignedFromTheirTextAsTheParsedPathSignsThem)
{
    const auto docs = writerDocuments();
    ASSERT_GE(docs.size(), 10u);
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    for (const auto& [name, file] : docs) {
        // Signed as it is and with a declaration in front, which shifts the offsets while the
        // canonical text stays the same.
        for (const QByteArray& xml : {file, QByteArray(kDeclaration + file)}) {
            for (const bool exclusive : {false, true}) {
                SCOPED_TRACE(name.toStdString() + (xml.startsWith("<?") ? ", declared" : "")
                             + (exclusive ? ", exclusive" : ", inclusive"));
                detail::SigningScan text, parsed;
                // scanCanonicalText takes no mode: what it accepts has the same form in both, so
                // one text result is compared with the inclusive and the exclusive scan.
                ASSERT_TRUE(detail::scanCanonicalText(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"),
                                                      QStringLiteral("Id"), text));
                ASSERT_TRUE(detail::scanForSigning(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"),
                                                   QStringLiteral("Id"), exclusive, parsed));
                expectSameScan(text, parsed);
                detail::XmlDocPtr doc = detail::parseXml(xml);
                xmlNode* inf = firstNamed(xmlDocGetRootElement(doc.get()), "infNFe");
                ASSERT_NE(inf, nullptr);
                EXPECT_EQ(text.canonical.toStdString(), libxml2C14n(doc.get(), inf, exclusive).toStdString());

                XmlSignOptions o = nfeOptions();
                o.c14n = exclusive ? C14nMode::Exclusive : C14nMode::Inclusive;
                o.digest = exclusive ? DigestAlgorithm::Sha256 : DigestAlgorithm::Sha1;
                const QByteArray signedXml = signer.sign(xml, o);
                const QByteArray tree = signer.sign(inUtf16(xml), o);
                EXPECT_EQ(between(signedXml, "<SignatureValue>", "</SignatureValue>"),
                          between(tree, "<SignatureValue>", "</SignatureValue>"));
                const qsizetype s = signedXml.indexOf("<Signature ");
                // The signature begins exactly at the scanned insertAt, and cutting it out again
                // gives back the input.
                EXPECT_EQ(s, text.insertAt);
                EXPECT_EQ(signedXml.left(s) + signedXml.mid(signedXml.indexOf("</Signature>") + 12), xml);
                const XmlVerification v = XmlSignatureVerifier::verify(signedXml, verifyOptions());
                EXPECT_TRUE(v.ok()) << v.error.toStdString();
                EXPECT_EQ(v.signedElement.toStdString(), text.canonical.toStdString());
                QString out;
                EXPECT_TRUE(xmlsecAccepts(signedXml, &out)) << out.toStdString();
                QByteArray tampered = signedXml;
                // Adds a digit whatever the amount is, for example 10.00 becomes 10.001, since the
                // amounts in the files are not fixed here.
                tampered.replace("</vNF>", "1</vNF>");
                EXPECT_FALSE(XmlSignatureVerifier::verify(tampered, verifyOptions()).signatureValid);

                // the writer's road: what it vouches for, taken without reading the text
                XmlSignatureParts partes;
                const XmlCanonicalSpan span = writerSpan(xml);
                // With a span that fits, the output must equal the one made by reading the text,
                // byte for byte; the span may save work but not change the result.
                EXPECT_EQ(signer.sign(xml, o, &partes, &span).toStdString(), signedXml.toStdString());
                EXPECT_EQ(partes.digestValue, between(signedXml, "<DigestValue>", "</DigestValue>"));
            }
        }
    }
}

// A span whose bounds, names, Id or namespace do not match the text is not taken: the text is read as any other
// and signed as it would be without one.
TEST(XmlC14n, ASpanThatDoesNotMatchTheTextIsNotTaken)
{
    const QByteArray xml = kDeclaration + writerDocuments().front().second;
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    const QByteArray semTrecho = signer.sign(xml, nfeOptions());
    const XmlCanonicalSpan certo = writerSpan(xml);
    // Each muda damages one field of a fresh copy of the right span. One byte is enough for begin,
    // end and insertAt, while s.insertAt + 1 and xml.size() try offsets that lie inside another
    // tag or past the last byte, and -5 one before the text.
    const struct {
        const char* caso;
        std::function<void(XmlCanonicalSpan&)> muda;
    } casos[] = {
        {"begin one byte off", [](XmlCanonicalSpan& s) { ++s.begin; }},
        {"end one byte short", [](XmlCanonicalSpan& s) { --s.end; }},
        {"end past NFe's end tag", [&](XmlCanonicalSpan& s) { s.end = s.insertAt + 1; }},
        {"insertAt off", [](XmlCanonicalSpan& s) { --s.insertAt; }},
        {"insertAt past the text", [&](XmlCanonicalSpan& s) { s.insertAt = xml.size(); }},
        {"another Id", [](XmlCanonicalSpan& s) { s.id.chop(1); }},
        {"no Id", [](XmlCanonicalSpan& s) { s.id.clear(); }},
        {"a relative namespace", [](XmlCanonicalSpan& s) { s.defaultNamespace = "nfe"; }},
        {"negative begin", [](XmlCanonicalSpan& s) { s.begin = -5; }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        XmlCanonicalSpan span = certo;
        c.muda(span);
        XmlSignatureParts partes;
        // The refusal shows as output equal to semTrecho and no exception: a bad span costs the
        // short cut and not the signature.
        EXPECT_EQ(signer.sign(xml, nfeOptions(), &partes, &span).toStdString(), semTrecho.toStdString());
    }
}

TEST(XmlC14n, TextThatIsNotInCanonicalFormIsLeftToTheParser)
{
    // head opens NFe and infNFe in canonical form and tail closes them, so a row can put one
    // deviation between the two.
    const QByteArray head = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">";
    const QByteArray tail = "<vNF>10.00</vNF></infNFe></NFe>";
    struct Row {
        const char* name;
        QByteArray xml;
    };
    // Many rows are well-formed and mean the same to a parser, such as single quotes for double
    // ones or &#9; for &#x9;. They are refused because the text would have to be rewritten to be
    // canonical, and this pass takes the bytes as they stand. For the earlier signature, 6 is the
    // length of the NFe end tag, cut off to put the Signature in before it.
    const Row rows[] = {
        {"attributes out of canonical order",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe1\">" + tail},
        {"a repeated attribute", head + "<a x=\"1\" x=\"1\">1</a>" + tail},
        {"an empty-element tag", head + "<a/>" + tail},
        {"a blank before the end of a tag", head + "<a >1</a>" + tail},
        {"a single-quoted value", head + "<a x='1'>1</a>" + tail},
        {"a comment inside", head + "<!--x-->" + tail},
        {"a comment outside", "<!--x-->" + head + tail},
        {"a processing instruction inside", head + "<?x y?>" + tail},
        {"a character reference canonical form does not write", head + "<a>&#38;</a>" + tail},
        {"&apos;", head + "<a>&apos;</a>" + tail},
        {"a raw > in text", head + "<a>1 > 0</a>" + tail},
        {"a raw CR in text", head + "<a>1\r\n2</a>" + tail},
        {"a raw TAB in a value", head + "<a x=\"1\t2\">1</a>" + tail},
        {"a TAB reference in the parser's spelling", head + "<a x=\"1&#9;2\">1</a>" + tail},
        {"a redundant declaration inside", head + "<a xmlns=\"http://www.portalfiscal.inf.br/nfe\">1</a>" + tail},
        {"a declaration on the signed element after an attribute",
         "<NFe><infNFe Id=\"NFe1\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + tail},
        {"a prefixed element", head + "<p:a xmlns:p=\"urn:p\">1</p:a>" + tail},
        {"an xml: attribute on an ancestor",
         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" xml:lang=\"pt\"><infNFe Id=\"NFe1\">" + tail},
        {"CDATA inside the signed element", head + "<a><![CDATA[1]]></a>" + tail},
        {"an earlier signature",
         head + tail.left(tail.size() - 6) + "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"></Signature></NFe>"},
        {"a document type", "<!DOCTYPE NFe>" + head + tail},
        {"another declaration", "<?xml version='1.0' encoding='UTF-8'?>" + head + tail},
        {"a byte-order mark", "\xEF\xBB\xBF" + head + tail},
        {"bytes that are not UTF-8", head + "<a>CAF\xC9</a>" + tail},
        {"an overlong UTF-8 sequence", head + "<a>\xC0\xAF</a>" + tail},
        {"a surrogate in UTF-8", head + "<a>\xED\xA0\x80</a>" + tail},
        {"U+FFFF", head + "<a>\xEF\xBF\xBF</a>" + tail},
        {"a control character", head + "<a>\x01</a>" + tail},
        {"text after the root", head + tail + "x"},
        {"a mismatched end tag", head + "<a>1</b>" + tail},
        {"an unclosed root", head + "<vNF>10.00</vNF></infNFe>"},
        {"a relative namespace name", "<NFe xmlns=\"nfe\"><infNFe Id=\"NFe1\">" + tail},
        {"an empty default namespace", "<NFe xmlns=\"\"><infNFe Id=\"NFe1\">" + tail},
        {"a reference in the Id", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"N&amp;1\">" + tail},
        {"no Id", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\">" + tail},
        {"no element to sign", "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><vNF>10.00</vNF></NFe>"},
    };
    const XmlSigner signer(pki().signer.certificate, pki().signer.key);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        detail::SigningScan text;
        EXPECT_FALSE(detail::scanCanonicalText(row.xml, QStringLiteral("NFe"), QStringLiteral("infNFe"),
                                               QStringLiteral("Id"), text));
        // After a refusal the scan must be as new, with insertAt negative, so leftovers of a
        // partial pass cannot be mistaken for a result.
        EXPECT_TRUE(text.canonical.isEmpty() && text.id.isEmpty() && text.insertAt < 0);
    }
    // The control document itself is taken, so each row above is refused for its one difference.
    detail::SigningScan text;
    // Holds the references in the spelling canonical form uses, and the characters it leaves raw:
    // the apostrophe and > in a value, quotes, tab and line feed in text.
    EXPECT_TRUE(detail::scanCanonicalText(head + "<a x=\"1&amp;&lt;&quot;&#x9;&#xA;&#xD;'>\">1 &amp;&lt;&gt;&#xD; \"'"
                                              "\t\n CAFÉ €</a>" + tail,
                                          QStringLiteral("NFe"), QStringLiteral("infNFe"), QStringLiteral("Id"),
                                          text));
}

// Each byte value in a name, in text and in an attribute value, at every place of a long run: the text pass takes
// it only where canonical form writes it as it stands, and then finds what the parser finds.
TEST(XmlC14n, EveryByteInANameTextOrValueAsCanonicalFormWritesIt)
{
    const QByteArray head = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">";
    const QByteArray tail = "<vNF>10.00</vNF></infNFe></NFe>";
    // True for 20 to 7F hex unless listed in not_, and for the bytes listed in also. The b != 0
    // test is needed because strchr finds the terminating zero of the string and would report byte
    // 0 as listed.
    const auto ascii = [](int b, const char* also, const char* not_) {
        return (b >= 0x20 && b <= 0x7F && !std::strchr(not_, b)) || (b != 0 && std::strchr(also, b));
    };
    for (int b = 0; b < 256; ++b) {
        // The run stands after an n, so digits, hyphen and dot are allowed. A colon is not, as it
        // would make a prefixed name. b < 0x80 comes first to keep isalnum to ASCII whatever the
        // locale.
        const bool nameChar = (b < 0x80 && std::isalnum(b)) || b == '_' || b == '-' || b == '.';
        // canonical text escapes & < > and CR; values & < " TAB LF CR
        const bool textChar = ascii(b, "\t\n", "&<>");
        // An apostrophe and > stand raw in a value, a tab or line feed do not. Bytes from 80 hex
        // up are refused in all three places, since one alone between ASCII letters is not valid
        // UTF-8.
        const bool valueChar = ascii(b, "", "&<\"");
        // at puts 0 to 17 letters before the byte and 20 follow it, so it is tried at 18 offsets
        // of a run of 21 to 38 bytes.
        for (int at = 0; at < 18; ++at) {
            const QByteArray run = QByteArray(at, 'x') + char(b) + QByteArray(20, 'y');
            const QByteArray name = "n" + run;
            const struct {
                const char* kind;
                QByteArray xml;
                bool taken;
            } rows[] = {
                {"name", head + "<" + name + ">1</" + name + ">" + tail, nameChar},
                {"text", head + "<a>" + run + "</a>" + tail, textChar},
                {"value", head + "<a v=\"" + run + "\">1</a>" + tail, valueChar},
            };
            for (const auto& row : rows) {
                SCOPED_TRACE(std::string(row.kind) + ", byte " + std::to_string(b) + " at " + std::to_string(at));
                detail::SigningScan text, parsed;
                // ASSERT stops at the first wrong byte; with 256 bytes, 18 places and 3 kinds
                // there are 13824 documents, and one error could otherwise repeat through many.
                ASSERT_EQ(detail::scanCanonicalText(row.xml, QStringLiteral("NFe"), QStringLiteral("infNFe"),
                                                    QStringLiteral("Id"), text),
                          row.taken);
                if (!row.taken)
                    continue;
                ASSERT_TRUE(detail::scanForSigning(row.xml, QStringLiteral("NFe"), QStringLiteral("infNFe"),
                                                   QStringLiteral("Id"), false, parsed));
                expectSameScan(text, parsed);
            }
        }
    }
}

// Whatever the text pass takes, the parser takes too and finds the same: random changes of a writer's document,
// with markup characters, references and blanks put in, cut out or copied anywhere.
TEST(XmlC14n, TextPassNeverTakesWhatTheParserReadsOtherwise)
{
    const auto docs = writerDocuments();
    ASSERT_FALSE(docs.empty());
    // Includes whole constructs, their halves and a lone C3, the first byte of a two-byte UTF-8
    // character, so some changes keep the text valid and others break it.
    const QByteArray pieces[] = {"<", ">", "&", "\"", "'", "/", " ", "\t", "\r", "\n", "=", "&amp;", "&#xD;",
                                 "&#x9;", "<!--", "-->", "<![CDATA[", "]]>", "xmlns=\"urn:x\"", " a=\"1\"", "</",
                                 "\xC3\xA9", "\xC3", "Id", ":", "<?", "?>", "Signature"};
    // A fixed seed makes a run repeatable: the same binary and files give the same changes.
    quint32 seed = 20;
    const auto next = [&seed](quint32 n) {
        // A linear congruential step; unsigned arithmetic wraps modulo 2^32. The low 8 bits are
        // dropped because they repeat with short periods in such a generator, and the remainder
        // gives 0 to n - 1, so n must not be 0.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int taken = 0;
    for (int i = 0; i < 20000; ++i) {
        QByteArray xml = docs[next(quint32(docs.size()))].second;
        for (int changes = 1 + int(next(2)); changes > 0; --changes) {
            const qsizetype at = next(quint32(xml.size()));
            // Inserts a piece, cuts 1 to 12 bytes (fewer at the end of the text) or copies in 1 to
            // 40 bytes from a random place.
            switch (next(3)) {
            case 0: xml.insert(at, pieces[next(std::size(pieces))]); break;
            case 1: xml.remove(at, 1 + next(12)); break;
            default: xml.insert(at, xml.mid(next(quint32(xml.size())), 1 + next(40))); break;
            }
        }
        const bool exclusive = next(2) == 1;
        detail::SigningScan text, parsed;
        if (!detail::scanCanonicalText(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"), QStringLiteral("Id"),
                                       text))
            continue;
        ++taken;
        SCOPED_TRACE(xml.toStdString());
        ASSERT_TRUE(detail::scanForSigning(xml, QStringLiteral("NFe"), QStringLiteral("infNFe"), QStringLiteral("Id"),
                                           exclusive, parsed));
        expectSameScan(text, parsed);
    }
    EXPECT_GT(taken, 100);  // the changes that keep the text canonical are checked too
}
