// The FTP client against a real FTP server on 127.0.0.1.
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/FtpClient.h"
#include "platform/testing/FtpTestServer.h"

#include <QTemporaryDir>

#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

using kiv::platform::net::FtpClient;
using kiv::platform::net::FtpError;
using kiv::platform::net::FtpSettings;
using kiv::testing::FtpTestServer;
using kiv::platform::crypto::testing::CertificateProfile;
using kiv::platform::crypto::testing::TestCa;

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
        return FtpSettings {QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password(), passive, 5000, {}};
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
    const QByteArray data("a,b,;\r\n\xe7\xe3o,;\r\n", 17);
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

// A server that offers TLS is verified; with a certificate the client does not trust the login
// is refused, never sent in plain text.
TEST(FtpClientTls, UntrustedServerIsRefused)
{
    QTemporaryDir dir;
    const TestCa ca(QStringLiteral("Kiv FTP CA"));
    const auto issued = ca.issue(CertificateProfile {{{QStringLiteral("CN"), QStringLiteral("127.0.0.1")}},
                                                     {{QStringLiteral("subjectAltName"), QStringLiteral("IP:127.0.0.1")}}});
    const QString pem = dir.filePath(QStringLiteral("server.pem"));
    QFile f(pem);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(issued.certificate.pem() + issued.keyPem());
    f.close();

    FtpTestServer server;
    if (!server.start(pem))
        GTEST_SKIP() << server.why().toStdString();
    FtpSettings s {QStringLiteral("127.0.0.1"), server.port(), server.user(), server.password(), true, 5000, {}};
    FtpClient ftp;
    try {
        ftp.connect(s);
        ADD_FAILURE() << "connected to an untrusted server";
    } catch (const FtpError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("SSL"), Qt::CaseInsensitive)
                    || e.message().contains(QStringLiteral("certificate"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_FALSE(ftp.isConnected());
}

} // namespace
