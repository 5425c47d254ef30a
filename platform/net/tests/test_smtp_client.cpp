// The SMTP client against a plain SMTP server on 127.0.0.1.
#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kiv::platform::net;
using kiv::platform::net::testing::FakeSmtpServer;

namespace {

SmtpSettings settingsFor(int port)
{
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    s.fromAddress = QStringLiteral("loja@exemplo.com.br");
    s.fromName = QStringLiteral("Loja São João");
    s.timeoutMs = 5000;
    return s;
}

// A port nobody listens on.
int closedPort()
{
    // The zeroed sin_port asks the kernel for a free port at bind. The socket never listens and is
    // closed before returning, so a connection to that port is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // bind leaves addr as it was, with port 0; getsockname fills in the number the kernel chose.
    EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    ::close(fd);
    return ntohs(addr.sin_port);
}

} // namespace

TEST(SmtpClient, SendsEnvelopeHeadersBodyAndAttachment)
{
    FakeSmtpServer server;
    QTemporaryDir dir;
    const QString attachment = dir.filePath(QStringLiteral("nota.xml"));
    QFile f(attachment);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<nfe>1</nfe>");
    // QFile buffers its writes, so the file must be closed before the client reads it from disk by
    // path.
    f.close();

    // No login: a password goes only over TLS, which this plain server does not offer.
    SmtpSettings s = settingsFor(server.port());
    SmtpMessage m;
    m.to = {QStringLiteral("cliente@exemplo.com")};
    m.subject = QStringLiteral("Nota Fiscal Eletrônica");
    m.body = QStringLiteral("<p>Segue a nota</p>");
    m.attachments = {attachment};
    SmtpClient(s).send(m);

    const auto mails = server.mails();
    // ASSERT, not EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(mails.size(), 1);
    const auto& mail = mails.first();
    EXPECT_EQ(mail.mailFrom, "<loja@exemplo.com.br>");
    EXPECT_EQ(mail.rcptTo, QList<QByteArray>{"<cliente@exemplo.com>"});
    EXPECT_TRUE(mail.auth.isEmpty());
    EXPECT_TRUE(mail.data.contains("To: <cliente@exemplo.com>\r\n"));
    // The whole subject must be one encoded word: 23 UTF-8 bytes give 32 base64 characters between
    // the prefix and "?=".
    EXPECT_TRUE(mail.data.contains(QByteArray("Subject: =?UTF-8?B?" + QByteArray("Nota Fiscal Eletrônica").toBase64() + "?=")))
        << mail.data.toStdString();
    // Only the display name is encoded. The address stays readable in angle brackets after it.
    EXPECT_TRUE(mail.data.contains(QByteArray("From: =?UTF-8?B?" + QByteArray("Loja São João").toBase64()
                                              + "?= <loja@exemplo.com.br>")));
    EXPECT_TRUE(mail.data.contains("Content-Type: text/html; charset=utf-8"));
    EXPECT_TRUE(mail.data.contains("<p>Segue a nota</p>"));
    EXPECT_TRUE(mail.data.contains("filename=\"nota.xml\""));
    // 12 bytes become 16 base64 characters without padding, short enough to stay on one line, so a
    // plain search finds them.
    EXPECT_TRUE(mail.data.contains(QByteArray("<nfe>1</nfe>").toBase64()));
}

TEST(SmtpClient, RefusesWhatWouldChangeTheCommands)
{
    FakeSmtpServer server;
    struct Case {
        const char* name;
        QString to;
        QString subject;
    };
    const Case cases[] = {
        {"recipient with a line break", QStringLiteral("a@b.com>\r\nRCPT TO:<x@y.com"), QStringLiteral("x")},
        {"recipient without domain", QStringLiteral("fulano"), QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpMessage m;
        m.to = {c.to};
        m.subject = c.subject;
        EXPECT_THROW(SmtpClient(settingsFor(server.port())).send(m), SmtpError);
    }
    // An exception alone could come after a delivery, so the server must also have recorded no
    // mail.
    EXPECT_TRUE(server.mails().isEmpty());

    // A subject cannot add a header of its own.
    SmtpMessage m;
    m.to = {QStringLiteral("a@b.com")};
    // Unlike the recipient, a subject with a line break is sent, not refused: CR and LF each
    // become a space, which is why two spaces are expected between "Oi" and "Bcc".
    m.subject = QStringLiteral("Oi\r\nBcc: x@y.com");
    SmtpClient(settingsFor(server.port())).send(m);
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_FALSE(server.mails().first().data.contains("\r\nBcc:"));
    EXPECT_TRUE(server.mails().first().data.contains("Subject: Oi  Bcc: x@y.com\r\n"));
}

TEST(SmtpClient, LoginWithoutTlsIsRefusedBeforeTheServerIsReached)
{
    FakeSmtpServer server;
    SmtpSettings s = settingsFor(server.port());
    s.user = QStringLiteral("usuario");
    s.password = QStringLiteral("segredo");
    SmtpMessage m;
    m.to = {QStringLiteral("a@b.com")};
    m.subject = QStringLiteral("x");
    // A try block instead of EXPECT_THROW, because the text of the error is checked too. FAIL
    // leaves the test at once if send returns.
    try {
        SmtpClient(s).send(m);
        FAIL() << "logged in without TLS";
    } catch (const SmtpError& e) {
        // Error messages may be shown or logged, so the password must not appear in them.
        EXPECT_FALSE(e.message().contains(QStringLiteral("segredo")));
    }
    EXPECT_TRUE(server.mails().isEmpty());
    // An empty mail list would not reveal a login that was tried and then dropped, so the commands
    // received are searched too.
    for (const QByteArray& c : server.commands())
        EXPECT_FALSE(c.startsWith("AUTH")) << c.toStdString();
}

TEST(SmtpClient, FailuresCarryTheReason)
{
    SmtpMessage m;
    m.to = {QStringLiteral("a@b.com")};
    m.subject = QStringLiteral("x");
    try {
        SmtpSettings s = settingsFor(closedPort());
        // With more than one attempt allowed, the last failure must still reach the caller as an
        // SmtpError.
        s.attempts = 2;
        SmtpClient(s).send(m);
        FAIL() << "sent to a closed port";
    } catch (const SmtpError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Falha ao enviar o e-mail: "))) << e.what();
        // A refused connection fails in the transport, so the error carries curl's code beside the
        // readable text.
        EXPECT_NE(e.curlCode(), 0);
    }

    // The message that failed above is used again here: the connection now works, and the refused
    // recipient alone must make send throw.
    FakeSmtpServer server;
    server.rejectRecipients(true);
    EXPECT_THROW(SmtpClient(settingsFor(server.port())).send(m), SmtpError);
    EXPECT_TRUE(server.mails().isEmpty());

    m.attachments = {QStringLiteral("/nao/existe.pdf")};
    // Recipients are accepted again, so the missing attachment is the only reason left for the
    // error.
    server.rejectRecipients(false);
    EXPECT_THROW(SmtpClient(settingsFor(server.port())).send(m), SmtpError);
}
