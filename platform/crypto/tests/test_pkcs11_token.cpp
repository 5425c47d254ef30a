// Signing with a key that lives on a PKCS#11 token (SoftHSM2 in a throwaway folder).
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pkcs11Token.h"
#include "platform/crypto/XmlSignatureVerifier.h"
#include "platform/crypto/XmlSigner.h"
#include "platform/crypto/testing/TestPki.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::platform::crypto;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TestCa;

namespace {

const QString kModule = QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");
const QString kKeyUri = QStringLiteral("pkcs11:token=kiv;object=chave;type=private");
const QString kCertUri = QStringLiteral("pkcs11:token=kiv;object=chave;type=cert");

// Runs a set-up tool and throws with its command line and merged output when it cannot start,
// takes over 60 seconds or exits non-zero, so a failed step stops the set-up instead of showing up
// later as odd signing errors.
void run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw std::runtime_error(QString(program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
                                         + QString::fromLocal8Bit(p.readAll()))
                                     .toStdString());
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// One token for the test binary: initialised, then the key and certificate imported with the PIN "1234".
struct SoftHsm {
    // Declared first, so it is destroyed last: the folder holds the token store, the configuration
    // and the CA file that the rest points to.
    QTemporaryDir dir;
    TestCa ca{QStringLiteral("AC KIV TESTE")};
    IssuedCertificate a3;
    QString caFile;

    // The order matters: the configuration must exist and be named in the environment before the
    // first tool runs, the token must be initialised before anything is imported, and the key and
    // certificate files must be written before their import.
    SoftHsm()
    {
        CertificateProfile profile;
        profile.subject = {{QStringLiteral("CN"), QStringLiteral("EMPRESA A3 LTDA:11222333000181")}};
        a3 = ca.issue(profile);
        caFile = dir.filePath(QStringLiteral("ca.pem"));
        ca.writePem(caFile);
        QDir().mkpath(dir.filePath(QStringLiteral("tokens")));
        const QString conf = dir.filePath(QStringLiteral("softhsm2.conf"));
        write(conf, "directories.tokendir = " + QFile::encodeName(dir.filePath(QStringLiteral("tokens")))
                        + "\nobjectstore.backend = file\nlog.level = ERROR\n");
        // Set in this process, so the child tools inherit it and the module loaded here later
        // finds the same token folder.
        qputenv("SOFTHSM2_CONF", QFile::encodeName(conf));
        write(dir.filePath(QStringLiteral("key.pem")), a3.keyPem());
        write(dir.filePath(QStringLiteral("cert.der")), a3.certificate.der());
        run(QStringLiteral("softhsm2-util"), {QStringLiteral("--init-token"), QStringLiteral("--free"),
                                              QStringLiteral("--label"), QStringLiteral("kiv"), QStringLiteral("--pin"),
                                              QStringLiteral("1234"), QStringLiteral("--so-pin"), QStringLiteral("123456")});
        run(QStringLiteral("softhsm2-util"),
            {QStringLiteral("--import"), dir.filePath(QStringLiteral("key.pem")), QStringLiteral("--token"),
             QStringLiteral("kiv"), QStringLiteral("--label"), QStringLiteral("chave"), QStringLiteral("--id"),
             QStringLiteral("01"), QStringLiteral("--pin"), QStringLiteral("1234")});
        // The certificate goes in through a second tool, logged in with the PIN, under the same id
        // 01 and label as the key, which is how PKCS#11 objects are paired.
        run(QStringLiteral("pkcs11-tool"),
            {QStringLiteral("--module"), kModule, QStringLiteral("--token-label"), QStringLiteral("kiv"),
             QStringLiteral("--login"), QStringLiteral("--pin"), QStringLiteral("1234"), QStringLiteral("--write-object"),
             dir.filePath(QStringLiteral("cert.der")), QStringLiteral("--type"), QStringLiteral("cert"),
             QStringLiteral("--id"), QStringLiteral("01"), QStringLiteral("--label"), QStringLiteral("chave")});
    }
};

const SoftHsm& token()
{
    // Built on the first call and then shared, so the tools run once per process; if the
    // constructor throws, the next call tries again.
    static const SoftHsm instance;
    return instance;
}

} // namespace

class Pkcs11TokenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run, so token() is not reached
        // without the module.
        if (!QFile::exists(kModule))
            GTEST_SKIP() << "SoftHSM2 (softhsm2) is not installed";
        (void)token();  // the token must exist before the module is first loaded
    }
};

TEST_F(Pkcs11TokenTest, KeyOnTheTokenSignsAsTheSameKeyInMemory)
{
    const Pkcs11Token t(kModule, "1234");
    const PrivateKey key = t.privateKey(kKeyUri);
    const QByteArray data = "<SignedInfo>x</SignedInfo>";
    const QByteArray sig = key.sign(DigestAlgorithm::Sha1, data);
    // PKCS#1 v1.5 is deterministic: the token must give the bytes the same key gives in memory.
    EXPECT_EQ(sig, token().a3.key.sign(DigestAlgorithm::Sha1, data));
    // Checks the same bytes with the public key of the issued certificate, so a token holding some
    // other key would fail here too.
    EXPECT_TRUE(token().a3.certificate.verify(DigestAlgorithm::Sha1, data, sig));
    EXPECT_EQ(t.certificate(kCertUri), token().a3.certificate);
}

TEST_F(Pkcs11TokenTest, XmlSignedOnTheTokenVerifies)
{
    const Pkcs11Token t(kModule, "1234");
    const XmlSigner signer(t.certificate(kCertUri), t.privateKey(kKeyUri));
    XmlSignOptions o;
    o.docElement = QStringLiteral("NFe");
    o.infElement = QStringLiteral("infNFe");
    const QByteArray signedXml = signer.sign(
        "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe3519\" versao=\"4.00\"><ide/></infNFe></NFe>", o);
    XmlVerifyOptions v;
    v.infElement = QStringLiteral("infNFe");
    v.trust = TrustStore::fromFile(token().caFile);
    const XmlVerification r = XmlSignatureVerifier::verify(signedXml, v);
    EXPECT_TRUE(r.ok()) << r.error.toStdString() << r.chainError.toStdString();
}

TEST_F(Pkcs11TokenTest, MissingObjectOrModuleIsATokenError)
{
    // Token and PIN are right and only the object label differs, so the lookup is what has to
    // fail.
    EXPECT_THROW((void)Pkcs11Token(kModule, "1234").privateKey(QStringLiteral("pkcs11:token=kiv;object=outra;type=private")),
                 TokenError);
    EXPECT_THROW((void)Pkcs11Token(QStringLiteral("/nao/existe.so"), "1234"), TokenError);
}

// A token stays logged in for the process, so the wrong PIN is tried in a fresh one.
TEST_F(Pkcs11TokenTest, WrongPinIsATokenError)
{
    // The threadsafe style re-runs the test binary for the child, so it starts with no earlier
    // login and builds a token of its own in SetUp.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            try {
                (void)Pkcs11Token(kModule, "9999").privateKey(kKeyUri);
            } catch (const TokenError&) {
                // Exit code 0 means the expected TokenError came, 1 that the wrong PIN was
                // accepted; _Exit ends the child at once without running static destructors.
                std::_Exit(0);
            }
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
}
