// The FTP client against a real FTP server on 127.0.0.1.
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/FtpClient.h"
#include "platform/testing/FtpTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using kiv::platform::net::FtpClient;
using kiv::platform::net::FtpError;
using kiv::platform::net::FtpSettings;
using kiv::testing::FtpTestServer;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::TestCa;
using namespace Qt::StringLiterals;

namespace {

class FtpClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.start())
            GTEST_SKIP() << server.why().toStdString();
    }
    FtpSettings settings(bool passive = true) const
    {
        return FtpSettings {QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password(), passive, 5000, {}, true};
    }
    FtpTestServer server;
};

QByteArray readServerFile(const FtpTestServer& server, const QString& name)
{
    QFile f(server.root() + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST_F(FtpClientTest, UploadsBytesUnchangedInPassiveAndActiveMode)
{
    const QByteArray data("a,b,;\r\n\xe7\xe3o,;\r\n");
    for (const bool passive : {true, false}) {
        SCOPED_TRACE(passive ? "passive" : "active");
        FtpClient ftp;
        ftp.connect(settings(passive));
        EXPECT_TRUE(ftp.isConnected());
        const QString name = passive ? QStringLiteral("p.txt") : QStringLiteral("a.txt");
        ftp.upload(QStringLiteral("/"), name, data);
        EXPECT_EQ(readServerFile(server, name), data);   // binary: line ends and bytes as sent
        EXPECT_TRUE(ftp.list().contains(name));
        ftp.disconnect();
        EXPECT_FALSE(ftp.isConnected());
    }
}

// A listing is read only to its bound: past it the listing is refused, not held.
TEST_F(FtpClientTest, ListingPastItsBoundIsRefused)
{
    for (int i = 0; i < 40; ++i)
        QFile(server.root() + QStringLiteral("/arquivo-%1.txt").arg(i, 3, 10, QLatin1Char('0'))).open(QIODevice::WriteOnly);
    FtpClient ftp;
    FtpSettings s = settings();
    ftp.connect(s);
    EXPECT_EQ(ftp.list().size(), 40);
    s.maxListBytes = 200;
    try {
        ftp.connect(s);
        ADD_FAILURE() << "the whole listing was read";
    } catch (const FtpError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("list: reply larger than 200 bytes"));
    }
}

TEST_F(FtpClientTest, NameCannotLeaveTheFolderOrAddCommands)
{
    FtpClient ftp;
    ftp.connect(settings());
    ftp.upload(QStringLiteral("/"), QStringLiteral("y.txt"), "keep");
    for (const char* name : {"x\r\nDELE y.txt", "../y.txt", "sub/y.txt", ""}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(ftp.upload(QStringLiteral("/"), QString::fromLatin1(name), "1"), FtpError);
    }
    EXPECT_EQ(readServerFile(server, QStringLiteral("y.txt")), "keep");
}

TEST_F(FtpClientTest, ServerWithoutTlsIsRefusedUnlessPlainFtpIsAsked)
{
    FtpSettings s = settings();
    s.plain = false;
    FtpClient ftp;
    EXPECT_THROW(ftp.connect(s), FtpError);
    EXPECT_FALSE(ftp.isConnected());
}

TEST_F(FtpClientTest, RefusedLoginAndUnreachableServerThrow)
{
    FtpSettings bad = settings();
    bad.password = QStringLiteral("errada");
    FtpClient ftp;
    try {
        ftp.connect(bad);
        ADD_FAILURE() << "logged in with a wrong password";
    } catch (const FtpError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(ftp.isConnected());

    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    FtpSettings nobody = settings();
    nobody.port = probe.serverPort();
    probe.close();
    EXPECT_THROW(ftp.connect(nobody), FtpError);
}

// Explicit TLS against a server that requires it on the control and the data connections, with
// a certificate from a throwaway authority.
class FtpClientTls : public ::testing::Test {
protected:
    // One authority and one certificate per host for the whole suite: key generation is the slow part.
    struct Pki {
        QTemporaryDir dir;
        TestCa ca {QStringLiteral("Kiv FTP CA")};
        QString caFile = dir.filePath(QStringLiteral("ca.pem"));
        QHash<QString, QString> pems;
        Pki() { ca.writePem(caFile); }
        QString pemFor(const QString& host)
        {
            QString& path = pems[host];
            if (path.isEmpty()) {
                const QString san = (host.front().isDigit() ? u"IP:"_s : u"DNS:"_s) + host;
                const auto issued = ca.issue(
                    CertificateProfile {{{QStringLiteral("CN"), host}}, {{QStringLiteral("subjectAltName"), san}}});
                path = dir.filePath(host + u".pem");
                QFile f(path);
                const QByteArray pem = issued.certificate.pem() + issued.keyPem();
                if (!f.open(QIODevice::WriteOnly) || f.write(pem) != pem.size())
                    ADD_FAILURE() << "cannot write " << path.toStdString();
            }
            return path;
        }
    };
    static void SetUpTestSuite() { pki = std::make_unique<Pki>(); }
    static void TearDownTestSuite() { pki.reset(); }

    // Starts a server whose certificate the authority made out to `host`.
    static bool startServer(FtpTestServer& server, const QString& host = QStringLiteral("127.0.0.1"))
    {
        return server.start(pki->pemFor(host));
    }
    static FtpSettings settings(const FtpTestServer& server, const QString& caFile)
    {
        return FtpSettings {QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password(), true, 5000, caFile};
    }

    static inline std::unique_ptr<Pki> pki;
    QTemporaryDir dir;
    QString caFile = pki->caFile;
};

// The server refuses PASV and STOR without PROT P, so these transfers went over a protected
// data connection.
TEST_F(FtpClientTls, TrustedServerGetsTheExactBytesAndListsThem)
{
    FtpTestServer server;
    if (!startServer(server))
        GTEST_SKIP() << server.why().toStdString();
    // every byte value, CR and LF alone and paired, and more than one TLS record
    QByteArray data;
    for (int i = 0; i < 70000; ++i)
        data.append(char(i % 256));
    data.append("\r\n\n\r;,");

    FtpClient ftp;
    ftp.connect(settings(server, caFile));
    ASSERT_TRUE(ftp.isConnected());
    ftp.upload(QStringLiteral("/"), QStringLiteral("vendas 1.txt"), data);
    ftp.upload(QStringLiteral("/"), QStringLiteral("vendas 1_2.txt"), "b");
    EXPECT_EQ(readServerFile(server, QStringLiteral("vendas 1.txt")), data);
    EXPECT_EQ(readServerFile(server, QStringLiteral("vendas 1_2.txt")), "b");
    // what a caller needs to pick a free name
    QStringList names = ftp.list();
    names.sort();
    EXPECT_EQ(names, (QStringList {QStringLiteral("vendas 1.txt"), QStringLiteral("vendas 1_2.txt")}));

    // the same client again after a disconnect, from a file
    ftp.disconnect();
    ftp.connect(settings(server, caFile));
    const QString local = dir.filePath(QStringLiteral("local.bin"));
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data.left(1000));
    f.close();
    ftp.uploadFile(QStringLiteral("/"), QStringLiteral("vendas 1.txt"), local);
    EXPECT_EQ(readServerFile(server, QStringLiteral("vendas 1.txt")), data.left(1000));
}

// In active mode libcurl 7.88 starts no TLS on the data connection the server opens, so the
// server waits for a handshake that never comes; the client must give up within its timeout.
// A libcurl that does it right uploads.
TEST_F(FtpClientTls, ActiveModeDoesNotHang)
{
    FtpTestServer server;
    if (!startServer(server))
        GTEST_SKIP() << server.why().toStdString();
    FtpSettings s = settings(server, caFile);
    s.passive = false;
    s.timeoutMs = 1000;
    QElapsedTimer t;
    t.start();
    FtpClient ftp;
    try {
        ftp.connect(s);
        ftp.upload(QStringLiteral("/"), QStringLiteral("a.txt"), "ativo");
        EXPECT_EQ(readServerFile(server, QStringLiteral("a.txt")), "ativo");
    } catch (const FtpError& e) {
        EXPECT_FALSE(ftp.isConnected()) << e.message().toStdString();
    }
    EXPECT_LT(t.elapsed(), 6000);
}

// A server that offers TLS is verified; with a certificate the client does not trust, or one
// made out to another host, the login is refused, never sent in plain text.
TEST_F(FtpClientTls, UntrustedServerIsRefused)
{
    const TestCa other(QStringLiteral("Other CA"));
    const QString otherCa = dir.filePath(QStringLiteral("other.pem"));
    other.writePem(otherCa);
    const struct {
        const char* name;
        QString host;   // the certificate is made out to it
        QString caFile;
    } cases[] = {
        {"system bundle", QStringLiteral("127.0.0.1"), {}},
        {"another authority", QStringLiteral("127.0.0.1"), otherCa},
        {"another host", QStringLiteral("ftp.example.com"), caFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FtpTestServer server;
        if (!startServer(server, c.host))
            GTEST_SKIP() << server.why().toStdString();
        FtpClient ftp;
        try {
            ftp.connect(settings(server, c.caFile));
            ADD_FAILURE() << "connected to an untrusted server";
        } catch (const FtpError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("SSL"), Qt::CaseInsensitive)
                        || e.message().contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
        EXPECT_FALSE(ftp.isConnected());
        EXPECT_TRUE(QDir(server.root()).isEmpty());
    }
}

} // namespace
