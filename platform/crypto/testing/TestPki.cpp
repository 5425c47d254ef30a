/*
 * Issues throwaway RSA certificates in memory through OpenSSL and packs them as PEM or PKCS#12.
 * TestCa and TlsTestPki fill a profile and hand it to make(), which signs with the issuer's key
 * or, for a root, with the new key itself. The result carries its issuer's certificate as the
 * chain, and pfx() stores that chain in the file. legacyPfx() and runOpenSsl() instead start the
 * openssl command, which must be found on the machine.
 */
#include "TestPki.h"

#include "platform/crypto/CryptoError.h"
#include <openssl/pkcs12.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

namespace kiv::platform::crypto::testing {

namespace {

// Shared by all authorities of the process, so no serial repeats between them within a run: the
// first certificate gets 4096, the next 4097. Being atomic, it also holds when threads issue at
// once.
std::atomic<long> g_serial{0x1000};

void check(bool ok, const char* what)
{
    if (!ok) {
        char buf[256] = {};
        ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
        throw CryptoError(QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromUtf8(buf));
    }
}

// A null issuer makes a self-signed certificate: its own subject becomes the issuer name and its
// own key signs it.
IssuedCertificate make(const CertificateProfile& profile, const IssuedCertificate* issuer)
{
    EVP_PKEY* rawKey = EVP_RSA_gen(unsigned(profile.keyBits));
    check(rawKey != nullptr, "EVP_RSA_gen");
    PrivateKey key(rawKey);

    X509* raw = X509_new();
    check(raw != nullptr, "X509_new");
    // The fields below are set through raw while cert is what gets returned, so both must refer to
    // the same X509 object.
    Certificate cert(raw);
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(raw, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(raw), g_serial++);
    ASN1_TIME_set(X509_getm_notBefore(raw), time_t(profile.notBefore.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(raw), time_t(profile.notAfter.toSecsSinceEpoch()));
    X509_NAME* name = X509_get_subject_name(raw);
    // Location -1 appends and set 0 opens a new name component, so the subject keeps the order of
    // the profile.
    for (const auto& [field, value] : profile.subject)
        check(X509_NAME_add_entry_by_txt(name, field.toLatin1().constData(), MBSTRING_UTF8,
                                         reinterpret_cast<const unsigned char*>(value.toUtf8().constData()), -1, -1, 0)
                  == 1,
              "X509_NAME_add_entry_by_txt");
    // The name is copied here, so a root's subject must be complete before this call.
    X509_set_issuer_name(raw, issuer ? X509_get_subject_name(issuer->certificate.handle()) : name);
    check(X509_set_pubkey(raw, key.handle()) == 1, "X509_set_pubkey");

    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Extension values such as "hash" for subjectKeyIdentifier are computed from the subject
    // certificate given here, which is why the public key is set first.
    X509V3_set_ctx(&ctx, issuer ? issuer->certificate.handle() : raw, raw, nullptr, nullptr, 0);
    for (const auto& [extName, value] : profile.extensions) {
        X509_EXTENSION* ext = X509V3_EXT_conf(nullptr, &ctx, extName.toLatin1().constData(), value.toLatin1().constData());
        check(ext != nullptr, "X509V3_EXT_conf");
        // X509_add_ext stores a copy, so ext is still owned here and has to be freed.
        X509_add_ext(raw, ext, -1);
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers all the fields above. On success the call
    // returns the signature's length, hence the test for more than zero.
    check(X509_sign(raw, issuer ? issuer->key.handle() : key.handle(), EVP_sha256()) > 0, "X509_sign");

    IssuedCertificate out;
    out.certificate = cert;
    out.key = key;
    if (issuer)
        out.chain.append(issuer->certificate);
    return out;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw CryptoError(QStringLiteral("cannot write ") + path);
}

} // namespace

QByteArray runOpenSsl(const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), arguments);
    // Waits up to 60 seconds. A command that could not be started also ends up here, since
    // waitForFinished then returns false.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw CryptoError(QStringLiteral("openssl %1 failed: %2")
                              .arg(arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(p.readAll())));
    return p.readAll();
}

QByteArray IssuedCertificate::keyPem() const
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key.handle(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    // The bytes belong to the BIO, so they are copied before it is freed. The null cipher above
    // leaves the key unencrypted.
    QByteArray out(data, int(len));
    BIO_free(bio);
    return out;
}

QByteArray IssuedCertificate::pfx(const QByteArray& password) const
{
    STACK_OF(X509)* ca = sk_X509_new_null();
    for (const Certificate& c : chain) {
        // sk_X509_pop_free below drops one reference per certificate, so each gets an extra one
        // here; otherwise the chain's own certificates would be released too early.
        X509_up_ref(c.handle());
        sk_X509_push(ca, c.handle());
    }
    PKCS12* p12 = PKCS12_create(password.constData(), nullptr, key.handle(), certificate.handle(), ca, 0, 0, 0, 0, 0);
    sk_X509_pop_free(ca, X509_free);
    check(p12 != nullptr, "PKCS12_create");
    unsigned char* der = nullptr;
    // With der null, the encoder allocates the buffer itself, and it must be returned with
    // OPENSSL_free after copying.
    const int len = i2d_PKCS12(p12, &der);
    PKCS12_free(p12);
    check(len > 0, "i2d_PKCS12");
    QByteArray out(reinterpret_cast<const char*>(der), len);
    OPENSSL_free(der);
    return out;
}

QByteArray IssuedCertificate::legacyPfx(const QByteArray& password) const
{
    // The directory is deleted on return. The file object f is declared later, so it is destroyed,
    // and closed, before that.
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("c.pem")), certificate.pem());
    writeFile(dir.filePath(QStringLiteral("k.pem")), keyPem());
    // Only the certificate and its key are passed, so unlike pfx() the file carries no issuing
    // authority.
    runOpenSsl({QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-legacy"), QStringLiteral("-in"),
                dir.filePath(QStringLiteral("c.pem")), QStringLiteral("-inkey"), dir.filePath(QStringLiteral("k.pem")),
                QStringLiteral("-out"), dir.filePath(QStringLiteral("o.pfx")), QStringLiteral("-passout"),
                QStringLiteral("pass:") + QString::fromUtf8(password)});
    QFile f(dir.filePath(QStringLiteral("o.pfx")));
    if (!f.open(QIODevice::ReadOnly))
        throw CryptoError(QStringLiteral("legacy PFX missing"));
    return f.readAll();
}

TestCa::TestCa(const QString& commonName)
{
    CertificateProfile profile;
    profile.subject = {{QStringLiteral("C"), QStringLiteral("BR")}, {QStringLiteral("O"), QStringLiteral("Kiv Testes")},
                    {QStringLiteral("CN"), commonName}};
    profile.extensions = {{QStringLiteral("basicConstraints"), QStringLiteral("critical,CA:TRUE")},
                       {QStringLiteral("keyUsage"), QStringLiteral("critical,keyCertSign,cRLSign")},
                       {QStringLiteral("subjectKeyIdentifier"), QStringLiteral("hash")}};
    // Outlives the 365 days an issued certificate gets by default, so a check two years ahead
    // meets an expired certificate under a root that is still valid.
    profile.notAfter = QDateTime::currentDateTimeUtc().addYears(5);
    m_issued = make(profile, nullptr);
}

IssuedCertificate TestCa::issue(const CertificateProfile& profile) const { return make(profile, &m_issued); }

void TestCa::writePem(const QString& path) const { writeFile(path, m_issued.certificate.pem()); }

TlsTestPki::TlsTestPki(const QString& caName, const QString& clientName)
    : ca(caName), stranger(QStringLiteral("AC ESTRANHA"))
{
    CertificateProfile s;
    s.subject = {{QStringLiteral("CN"), QStringLiteral("127.0.0.1")}};
    s.extensions = {{QStringLiteral("subjectAltName"), QStringLiteral("IP:127.0.0.1")},
                    {QStringLiteral("extendedKeyUsage"), QStringLiteral("serverAuth")}};
    server = ca.issue(s);
    // The same profile goes to both authorities, so name, address and usage agree and a client can
    // only refuse this server for its issuer.
    foreignServer = stranger.issue(s);
    CertificateProfile c;
    c.subject = {{QStringLiteral("CN"), clientName}};
    c.extensions = {{QStringLiteral("extendedKeyUsage"), QStringLiteral("clientAuth")}};
    client = ca.issue(c);
    // The file lies in the temporary directory of this object and disappears with it, so the
    // object must outlive each use of the path.
    caFile = dir.filePath(QStringLiteral("ca.pem"));
    ca.writePem(caFile);
}

} // namespace kiv::platform::crypto::testing
