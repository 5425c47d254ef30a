// Certificates from PFX files (current and legacy), ICP-Brasil fields, digests, HMAC and RSA signatures.
#include "platform/crypto/Certificate.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Pfx.h"
#include "platform/crypto/TrustStore.h"
#include "platform/crypto/testing/TestPki.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Stands in the global namespace, where QString lives, so that GoogleTest finds it by
// argument-dependent lookup and prints failed comparisons as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kiv::platform::crypto;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TestCa;

namespace {

// Built on first use and kept for the whole run, so the tests share one root key. Its common name
// matters: the authority name test relies on the "RFB v5" ending.
const TestCa& ca()
{
    static const TestCa instance(QStringLiteral("AC KIV TESTE RFB v5"));
    return instance;
}

// An empty altName leaves the extension out altogether, which the holder document test needs for
// its rows without other names.
CertificateProfile companyProfile(const QString& cn, const QString& altName = {})
{
    CertificateProfile profile;
    profile.subject = {{QStringLiteral("C"), QStringLiteral("BR")},
                    {QStringLiteral("O"), QStringLiteral("ICP-Brasil")},
                    {QStringLiteral("OU"), QStringLiteral("Certificado PJ A1")},
                    {QStringLiteral("CN"), cn}};
    if (!altName.isEmpty())
        profile.extensions = {{QStringLiteral("subjectAltName"), altName}};
    return profile;
}

// Shared by most of the tests below, so a change here reaches them all: the names are compared
// literally, the default 2048-bit key fixes the signature length, and the default validity makes
// it valid today. The CNPJ stands both in the subject and in the other name.
const IssuedCertificate& company()
{
    static const IssuedCertificate c = ca().issue(companyProfile(
        QStringLiteral("EMPRESA TESTE LTDA:11222333000181"),
        QStringLiteral("otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181,email:fiscal@empresa.com.br")));
    return c;
}

} // namespace

// Opens the same certificate and key from both kinds of file. The current one is made by the
// library in memory, the legacy one by the openssl command, so this test needs that command to
// support -legacy.
TEST(Pfx, OpensCurrentAndLegacyFilesWithTheirPassword)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        bool legacy;
    };
    const QByteArray password = "s3nh@";
    const Row rows[] = {{"current", company().pfx(password), false},
                        {"legacy RC2-40", company().legacyPfx(password), true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Pfx pfx = Pfx::fromBytes(row.bytes, password);
        EXPECT_EQ(pfx.certificate(), company().certificate);
        // Comparing certificates alone would not show a wrong key, so the key is matched to the
        // certificate and then used to sign.
        EXPECT_TRUE(pfx.privateKey().matches(pfx.certificate()));
        EXPECT_EQ(pfx.usesLegacyAlgorithms(), row.legacy);
        // The key taken from a legacy file must work outside the legacy context too.
        const QByteArray sig = pfx.privateKey().sign(DigestAlgorithm::Sha1, "abc");
        EXPECT_TRUE(pfx.certificate().verify(DigestAlgorithm::Sha1, "abc", sig));
    }
}

// Feeds three bad inputs: a current file and a legacy file, each with the wrong password, and
// bytes that are no PFX at all. Each must raise PfxError with the same opening text; another
// exception type would escape the catch and fail the test.
TEST(Pfx, WrongPasswordAndGarbageAreRefusedWithTheLibraryReason)
{
    const QByteArray good = company().pfx("certa");
    for (const auto& [bytes, password] : {std::pair{good, QByteArray("errada")},
                                          std::pair{company().legacyPfx("certa"), QByteArray("errada")},
                                          std::pair{QByteArray("not a pfx"), QByteArray("certa")}}) {
        try {
            (void)Pfx::fromBytes(bytes, password);
            // Reached only when the file opened without an exception.
            ADD_FAILURE() << "opened";
        } catch (const PfxError& e) {
            // The library's English text stays out of what the user reads; its code stays for support.
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada\r\nDetalhe: ")))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("error:"), Qt::CaseInsensitive)) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("routines"))) << e.message().toStdString();
            // The exact reason and code are pinned only for the current file with the wrong
            // password. The other two inputs are held just to the common opening and to the
            // absence of the library's text.
            if (password == "errada" && bytes == good) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("a senha não confere com o certificado (código 11800071)")))
                    << e.message().toStdString();
            }
        }
    }
}

TEST(Pfx, FromFileReadsTheFileAndNamesAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cert.pfx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(company().pfx("x"));
    // Closing flushes the buffered bytes; without it the read by path below could find an
    // incomplete file.
    f.close();
    EXPECT_EQ(Pfx::fromFile(path, "x").certificate(), company().certificate);
    const QString missing = dir.filePath(QStringLiteral("none.pfx"));
    try {
        (void)Pfx::fromFile(missing, "x");
        ADD_FAILURE();
    } catch (const PfxError& e) {
        // The whole message is compared, path included, so a missing file is told apart from a
        // wrong password.
        EXPECT_EQ(e.message(), QStringLiteral("Arquivo: ") + missing + QStringLiteral(" não encontrado"));
    }
}

// Reads the certificate back from a PFX, so the fields are those that survived encoding and
// decoding. The expected subject follows the order in which companyProfile lists its attributes.
TEST(Certificate, ReadsNamesAuthoritySerialAndValidity)
{
    const Certificate c = Pfx::fromBytes(company().pfx("p"), "p").certificate();
    EXPECT_EQ(c.subjectName(),
              QStringLiteral("C=BR, O=ICP-Brasil, OU=Certificado PJ A1, CN=EMPRESA TESTE LTDA:11222333000181"));
    // The holder name is the common name up to the colon: "EMPRESA TESTE LTDA:11222333000181"
    // gives "EMPRESA TESTE LTDA".
    EXPECT_EQ(c.holderName(), QStringLiteral("EMPRESA TESTE LTDA"));
    EXPECT_EQ(c.commonName(), QStringLiteral("EMPRESA TESTE LTDA:11222333000181"));
    // Issuer "AC KIV TESTE RFB v5": the authority ends before "RFB", trailing blank trimmed.
    EXPECT_EQ(c.authorityName(), QStringLiteral("AC KIV TESTE"));
    EXPECT_EQ(c.issuerName(), QStringLiteral("C=BR, O=Kiv Testes, CN=AC KIV TESTE RFB v5"));
    // Two digits stand for each byte, so the length must be even, and the next check requires
    // upper case.
    EXPECT_EQ(c.serialNumberHex().size() % 2, 0);
    EXPECT_EQ(c.serialNumberHex(), c.serialNumberHex().toUpper());
    // A SHA-1 value has 20 bytes, hence 40 hexadecimal digits.
    EXPECT_EQ(c.thumbprintSha1().size(), 40);
    EXPECT_EQ(Certificate::fromBase64Der(c.derBase64()), c);
    EXPECT_EQ(c.notAfter().timeSpec(), Qt::UTC);
}

// Pins the order in which the sources of the holder's number are tried: first the subject after
// the colon, if its check digits hold, then the CNPJ other name, then the CPF within the person
// data.
TEST(Certificate, HolderDocumentFromSubjectOrIcpBrasilOtherNames)
{
    struct Row {
        const char* name;
        QString cn;
        QString altName;
        QString expected;
    };
    // In the third row the subject ends in 82 where the valid number ends in 81, so the other name
    // decides; it is written as UTF8 there, so both string types must be readable. In the person
    // data, the first eight digits, 01011980, are the birth date and the next eleven, 12345678909,
    // the CPF. The fifth row lists the person data first, so the position in the extension must
    // not decide. Without a source the result is empty, not an error.
    const Row rows[] = {
        {"subject NAME:CNPJ", QStringLiteral("EMPRESA TESTE LTDA:11222333000181"), {}, QStringLiteral("11222333000181")},
        {"subject without colon, CNPJ other name", QStringLiteral("EMPRESA TESTE LTDA"),
         QStringLiteral("otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181"), QStringLiteral("11222333000181")},
        {"subject check digits wrong, CNPJ other name", QStringLiteral("EMPRESA TESTE LTDA:11222333000182"),
         QStringLiteral("otherName:2.16.76.1.3.3;UTF8:11222333000181"), QStringLiteral("11222333000181")},
        {"only person data: CPF after the birth date", QStringLiteral("FULANO DE TAL"),
         QStringLiteral("otherName:2.16.76.1.3.1;OCTETSTRING:010119801234567890900000000000000000000000000000"),
         QStringLiteral("12345678909")},
        {"CNPJ other name wins over person data", QStringLiteral("EMPRESA"),
         QStringLiteral("otherName:2.16.76.1.3.1;OCTETSTRING:0101198012345678909,"
                        "otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181"),
         QStringLiteral("11222333000181")},
        {"nothing", QStringLiteral("EMPRESA"), {}, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CertificateProfile profile = companyProfile(row.cn, row.altName);
        profile.keyBits = 1024;  // only the names matter here
        const IssuedCertificate c = ca().issue(profile);
        EXPECT_EQ(c.certificate.holderDocument(), row.expected);
    }
}

// The certificate was valid from 400 days ago until yesterday. It is therefore expired now but was
// not two days ago, which shows that the instant passed in is used rather than the clock.
TEST(Certificate, ExpiryIsJudgedAgainstTheGivenInstant)
{
    CertificateProfile profile = companyProfile(QStringLiteral("VENCIDA:11222333000181"));
    profile.notBefore = QDateTime::currentDateTimeUtc().addDays(-400);
    profile.notAfter = QDateTime::currentDateTimeUtc().addDays(-1);
    const Certificate expired = ca().issue(profile).certificate;
    EXPECT_TRUE(expired.isExpired());
    EXPECT_FALSE(expired.isValidAt());
    EXPECT_FALSE(expired.isExpired(QDateTime::currentDateTimeUtc().addDays(-2)));
    EXPECT_FALSE(company().certificate.isExpired());
    EXPECT_TRUE(company().certificate.isValidAt());
}

// Checks the published digests of "abc", both from memory and read from a device. The expected
// text is in upper case because formatDigest writes hexadecimal that way.
TEST(Digest, KnownVectorsInEachOutputForm)
{
    struct Row {
        DigestAlgorithm alg;
        const char* hex;
    };
    const Row rows[] = {
        {DigestAlgorithm::Md5, "900150983CD24FB0D6963F7D28E17F72"},
        {DigestAlgorithm::Sha1, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {DigestAlgorithm::Sha256, "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {DigestAlgorithm::Sha512, "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A"
                                  "2192992A274FC1A836BA3C23A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(digestName(row.alg).toStdString());
        const QByteArray raw = digest(row.alg, "abc");
        EXPECT_EQ(formatDigest(raw, DigestOutput::Hex), QByteArray(row.hex));
        // Decoding the Base64 form and comparing it with the raw bytes spares a second table of
        // expected values.
        EXPECT_EQ(QByteArray::fromBase64(formatDigest(raw, DigestOutput::Base64)), raw);
        QBuffer buf;
        buf.setData("abc");
        buf.open(QIODevice::ReadOnly);
        EXPECT_EQ(digest(row.alg, buf), raw);
    }
    // The byte 0x0a must keep its leading zero, giving "0AFF" and not "AFF". In Base64 the 16 bits
    // split into 000010, 101111 and 1111 padded to 111100, which are C, v and 8, followed by one
    // "=".
    EXPECT_EQ(formatDigest(QByteArray("\x0a\xff", 2), DigestOutput::Hex), QByteArray("0AFF"));
    EXPECT_EQ(formatDigest(QByteArray("\x0a\xff", 2), DigestOutput::Base64), QByteArray("Cv8="));
}

// The 131-byte key exceeds the block of SHA-256 (64 bytes) and of SHA-512 (128 bytes), so HMAC
// must hash it first in both cases. The expected values are in lower case because toHex writes
// them so, unlike formatDigest.
TEST(Digest, HmacRfc4231IncludingAKeyLongerThanTheBlock)
{
    const QByteArray longKey(131, '\xaa');
    const QByteArray longMsg = "Test Using Larger Than Block-Size Key - Hash Key First";
    EXPECT_EQ(hmac(DigestAlgorithm::Sha256, "Jefe", "what do ya want for nothing?").toHex(),
              QByteArray("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    EXPECT_EQ(hmac(DigestAlgorithm::Sha512, "Jefe", "what do ya want for nothing?").toHex(),
              QByteArray("164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
                         "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"));
    EXPECT_EQ(hmac(DigestAlgorithm::Sha256, longKey, longMsg).toHex(),
              QByteArray("60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"));
    EXPECT_EQ(hmac(DigestAlgorithm::Sha512, longKey, longMsg).toHex(),
              QByteArray("80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
                         "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"));
}

TEST(Digest, ComparisonIsOfTheWholeValue)
{
    const QByteArray d = digest(DigestAlgorithm::Sha1, "abc");
    EXPECT_TRUE(constantTimeEquals(d, QByteArray(d)));
    // A SHA-1 value has 20 bytes, so this is all but the last one: a matching prefix must not
    // count as equal.
    EXPECT_FALSE(constantTimeEquals(d, d.left(19)));
    // The digest sits whole inside the longer value, which must not count as equal either.
    EXPECT_FALSE(constantTimeEquals("xx" + d + "yy", d));
    QByteArray flipped = d;
    // Changes a single bit of the last byte, so a comparison that stops early would miss it.
    // Writing to the copy leaves d as it was.
    flipped[19] = char(flipped[19] ^ 1);
    EXPECT_FALSE(constantTimeEquals(d, flipped));
}

TEST(Rsa, SignsAndVerifiesWithEachDigest)
{
    const PrivateKey& key = company().key;
    const Certificate& cert = company().certificate;
    for (DigestAlgorithm alg : {DigestAlgorithm::Sha1, DigestAlgorithm::Sha256, DigestAlgorithm::Sha512}) {
        SCOPED_TRACE(digestName(alg).toStdString());
        const QByteArray data = "<SignedInfo>dados</SignedInfo>";
        const QByteArray sig = key.sign(alg, data);
        // An RSA signature is as long as the modulus: 2048 bits make 256 bytes, whichever digest
        // is used.
        EXPECT_EQ(sig.size(), 256);
        EXPECT_TRUE(cert.verify(alg, data, sig));
        // PKCS#1 v1.5 is deterministic: signing the digest gives the same bytes.
        EXPECT_EQ(key.signDigest(alg, digest(alg, data)), sig);
        // One added blank changes the digest, so the old signature must fail; below, one changed
        // bit in the signature itself must fail too.
        EXPECT_FALSE(cert.verify(alg, data + " ", sig));
        QByteArray bad = sig;
        bad[0] = char(bad[0] ^ 0x40);
        EXPECT_FALSE(cert.verify(alg, data, bad));
    }
    // The signature names its digest algorithm inside the padding, so one made with SHA-1 must not
    // pass as SHA-256 over the same data.
    EXPECT_FALSE(cert.verify(DigestAlgorithm::Sha256, "x", key.sign(DigestAlgorithm::Sha1, "x")));
    // Twenty bytes are the length of a SHA-1 value, while SHA-256 needs 32; the mismatch must
    // throw instead of yielding a signature.
    EXPECT_THROW((void)key.signDigest(DigestAlgorithm::Sha256, QByteArray(20, 'a')), CryptoError);
}

// Only the root of ca() goes into the file, so the company's certificate is accepted and the one
// from another authority is not. The last check moves two years ahead: the certificate's 365 days
// are over by then, but the root's five years are not, so the refusal comes from the certificate's
// own expiry.
TEST(TrustStore, TrustsOnlyCertificatesOfItsAuthorities)
{
    QTemporaryDir dir;
    const QString caFile = dir.filePath(QStringLiteral("ca.pem"));
    ca().writePem(caFile);
    const TestCa other(QStringLiteral("AC ESTRANHA"));
    const Certificate foreign = other.issue(companyProfile(QStringLiteral("X:11222333000181"))).certificate;

    const ChainCheck good = TrustStore::fromFile(caFile).verify(company().certificate);
    EXPECT_TRUE(good.trusted) << good.error.toStdString();
    const ChainCheck bad = TrustStore::fromFile(caFile).verify(foreign);
    EXPECT_FALSE(bad.trusted);
    // A refusal has to come with a reason, not just with the flag.
    EXPECT_FALSE(bad.error.isEmpty());
    // A store without authorities must trust nothing, not everything.
    EXPECT_FALSE(TrustStore().verify(company().certificate).trusted);
    // Valid today, not once it has expired.
    EXPECT_FALSE(TrustStore::fromFile(caFile)
                     .verify(company().certificate, {}, QDateTime::currentDateTimeUtc().addYears(2))
                     .trusted);
}
