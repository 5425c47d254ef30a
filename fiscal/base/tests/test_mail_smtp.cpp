// E-mail of a document component through the program's SMTP client, against a local SMTP server with STARTTLS.
#include "TransporteTestPki.h"
#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/base/TZUDaMailSmtp.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "platform/net/SmtpClient.h"
#include "platform/net/testing/FakeSmtpServer.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::fiscal;
using kiv::fiscal::testing::TransportePki;
using kiv::platform::net::SmtpClient;
using kiv::platform::net::SmtpError;
using kiv::platform::net::SmtpSettings;
using kiv::platform::net::testing::FakeSmtpServer;

namespace {

// One shared set of certificates: the fake server presents `servidor`, and `caFile` holds the
// authority the client checks it against.
const TransportePki& pki() { return TransportePki::instancia(); }

// Kept in one constant because the tests look for this exact text, in the login where it must
// appear and in the error messages where it must not.
constexpr const char* kSenhaSmtp = "senha-do-smtp";

// The settings the program gives its mail component (host, port, login, STARTTLS, sender).
SmtpSettings configuracao(int porta)
{
    // The client has to trust the authority behind the fake server's certificate, hence `caFile`;
    // the first refusal row swaps exactly that field. The port comes from the running server, so
    // each test builds its own settings.
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = porta;
    s.user = QStringLiteral("loja");
    s.password = QString::fromLatin1(kSenhaSmtp);
    s.startTls = true;
    s.caFile = pki().caFile;
    s.fromAddress = QStringLiteral("nfe@loja.com.br");
    s.fromName = QStringLiteral("LOJA TESTE");
    s.timeoutMs = 5000;
    return s;
}

// Turns a failure into its message so that it can be compared. Both the client's and the
// component's exception types are caught, and anything else goes on to the test framework. When
// nothing is thrown the result is "<nada>", which matches no expected message, so a missing
// refusal fails the test.
QString falha(const std::function<void()>& f)
{
    try {
        f();
    } catch (const SmtpError& e) {
        return e.message();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

} // namespace

TEST(TZUDaMailSmtp, DocumentMailGoesOverStartTlsWithEveryPart)
{
    FakeSmtpServer servidor(pki().servidor.certificate, pki().servidor.key);
    // The client, the mail component and the document component are declared in order of use, so
    // each is destroyed before the one it refers to.
    const SmtpClient ZUDaMail1(configuracao(servidor.port()));
    TZUDaMailSmtp mail(ZUDaMail1);
    TZUDaDFe dfe;
    dfe.MAIL = &mail;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("danfe.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 danfe");
    // Closed before sending, so that the bytes are on disk when the attachment is read by its
    // path.
    f.close();
    QByteArray xml = "<nfeProc><NFe>1</NFe></nfeProc>";
    QBuffer stream(&xml);
    stream.open(QIODevice::ReadOnly);
    // Left at its end on purpose: read from here the attachment would be empty, and the base64
    // check further down would fail.
    stream.seek(stream.size());  // the component rewinds it
    // Two lines of HTML. The message must carry them as they are and also as plain text, with the
    // tags gone and the lines joined by CRLF.
    const QStringList mensagem = {QStringLiteral("<p>Segue a <b>NF-e</b> 1.</p>"), QStringLiteral("Obrigado.")};
    const QStringList cc = {QStringLiteral("contador@exemplo.com")};
    const QStringList bcc = {QStringLiteral("arquivo@loja.com.br")};
    const QStringList responder = {QStringLiteral("vendas@loja.com.br")};
    const QStringList anexos = {pdf};

    dfe.EnviarEmail(QStringLiteral("cliente@exemplo.com"), QStringLiteral("NF-e 1"), &mensagem, &cc, &anexos, &stream,
                    QStringLiteral("35190611222333000181550010000000011000000010-nfe.xml"), &responder, &bcc);

    ASSERT_EQ(servidor.mails().size(), 1);
    const auto recebido = servidor.mails().first();
    EXPECT_TRUE(recebido.tls);
    // The PLAIN login is a NUL, the user, a NUL and the password. The length 6 (1 + 4 + 1) must be
    // given, because the literal starts with a NUL and would otherwise be read as empty.
    EXPECT_EQ(recebido.auth, QByteArray("\0loja\0", 6) + kSenhaSmtp);
    // Envelope recipients in the order to, copy, blind copy. The blind copy has to be here to be
    // delivered, although the headers must not name it.
    EXPECT_EQ(recebido.rcptTo, (QList<QByteArray>{"<cliente@exemplo.com>", "<contador@exemplo.com>",
                                                  "<arquivo@loja.com.br>"}));
    const QByteArray& d = recebido.data;
    EXPECT_TRUE(d.contains("\r\nCc: <contador@exemplo.com>\r\n")) << d.toStdString();
    EXPECT_TRUE(d.contains("\r\nReply-To: <vendas@loja.com.br>\r\n"));
    EXPECT_FALSE(d.contains("arquivo@loja.com.br"));  // a blind copy stays out of the message
    EXPECT_TRUE(d.contains("Subject: NF-e 1"));
    EXPECT_TRUE(d.contains("multipart/alternative"));
    EXPECT_TRUE(d.contains("Segue a NF-e 1.\r\nObrigado."));  // the plain body: the same text without tags
    EXPECT_TRUE(d.contains("<b>NF-e</b>"));
    // indexOf gives -1 for a missing name. With the first position at 0 or more and the second
    // greater than the first, both attachments are proven present as well as in order.
    const qsizetype nomeXml = d.indexOf("filename=\"35190611222333000181550010000000011000000010-nfe.xml\"");
    const qsizetype nomePdf = d.indexOf("filename=\"danfe.pdf\"");
    EXPECT_GE(nomeXml, 0);
    EXPECT_GT(nomePdf, nomeXml);  // the document first, then the files
    // The 31 bytes of XML make 44 base64 characters, short enough for one line. A much longer
    // document could be wrapped, and this plain search would then miss it.
    EXPECT_TRUE(d.contains(xml.toBase64()));

    // Nothing but the greeting and the switch went in the clear; the login came after STARTTLS.
    for (const QByteArray& c : servidor.commands()) {
        SCOPED_TRACE(c.toStdString());
        // The fake server marks what arrives inside TLS with this prefix. A login, sender or
        // recipient sent without it fails the check below.
        if (!c.startsWith("[tls] ")) {
            // EHLO is followed by a host name, so only its start is compared; STARTTLS stands
            // alone.
            EXPECT_TRUE(c.startsWith("EHLO") || c == "STARTTLS");
        }
    }

    // A second mail from the same component starts clean.
    dfe.EnviarEmail(QStringLiteral("outro@exemplo.com"), QStringLiteral("NF-e 2"));
    // The server keeps every mail it receives, so the second is at index 1. Recipients or
    // attachments left over from the first would show up in it.
    ASSERT_EQ(servidor.mails().size(), 2);
    EXPECT_EQ(servidor.mails().at(1).rcptTo, QList<QByteArray>{"<outro@exemplo.com>"});
    EXPECT_FALSE(servidor.mails().at(1).data.contains("filename="));
}

TEST(TZUDaMailSmtp, RefusalsNeverSendThePasswordNorShowIt)
{
    FakeSmtpServer comTls(pki().servidor.certificate, pki().servidor.key);
    // Built without certificate and key, so it offers no STARTTLS. The settings still ask for it,
    // and the client has to give up instead of going on in the clear.
    FakeSmtpServer semTls;
    // An authority that did not sign the fake server's certificate. Its file takes the place of
    // the right one in the first row.
    const kiv::platform::crypto::testing::TestCa estranha(QStringLiteral("AC ESTRANHA"));
    QTemporaryDir dir;
    const QString outraAc = dir.filePath(QStringLiteral("outra.pem"));
    estranha.writePem(outraAc);
    struct Row {
        const char* name;
        FakeSmtpServer* servidor;
        std::function<void(SmtpSettings&)> ajuste;
    };
    const Row rows[] = {
        {"server certificate from an authority not trusted", &comTls,
         [&outraAc](SmtpSettings& s) { s.caFile = outraAc; }},
        {"server that does not offer STARTTLS", &semTls, [](SmtpSettings&) {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SmtpSettings s = configuracao(row.servidor->port());
        // Has to come before the client is built, since the client receives the settings at
        // construction.
        row.ajuste(s);
        const SmtpClient ZUDaMail1(s);
        TZUDaMailSmtp mail(ZUDaMail1);
        TZUDaDFe dfe;
        dfe.MAIL = &mail;
        const QString erro =
            falha([&] { dfe.EnviarEmail(QStringLiteral("cliente@exemplo.com"), QStringLiteral("x")); });
        EXPECT_TRUE(erro.startsWith(QStringLiteral("Falha ao enviar o e-mail"))) << erro.toStdString();
        EXPECT_FALSE(erro.contains(QString::fromLatin1(kSenhaSmtp)));
        // Checked on the server's side as well: no mail arrived, and no command contained AUTH, so
        // the refusal came ahead of the login.
        EXPECT_TRUE(row.servidor->mails().isEmpty());
        for (const QByteArray& c : row.servidor->commands())
            EXPECT_FALSE(c.contains("AUTH")) << c.toStdString();
    }
}

TEST(TZUDaMailSmtp, WithoutAMailComponentTheDocumentComponentRefuses)
{
    TZUDaDFe dfe;
    EXPECT_EQ(falha([&] { dfe.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("x")); }),
              QStringLiteral("Componente ZUDaMail não associado"));
    // a mail component destroyed while linked leaves no dangling link behind
    const SmtpClient ZUDaMail1(configuracao(1));
    // Held by a pointer so that it can be destroyed while `dfe` still links to it. Port 1 is never
    // contacted, because the component is gone before anything is sent.
    auto mail = std::make_unique<TZUDaMailSmtp>(ZUDaMail1);
    dfe.MAIL = mail.get();
    mail.reset();
    // MAIL turns null by itself when its target dies, which brings back the same refusal as having
    // no component at all.
    EXPECT_TRUE(dfe.MAIL.isNull());
    EXPECT_EQ(falha([&] { dfe.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("x")); }),
              QStringLiteral("Componente ZUDaMail não associado"));
}

TEST(TZUDaMailSmtp, SettingsComeFromTheEmailSettings)
{
    struct Row {
        const char* name;
        // Filled by position: host, port, user, password, address, then the two security switches
        // as text. SIM in the sixth turns on TLS from the first byte, SIM in the seventh turns on
        // STARTTLS, and an empty value counts as no.
        TZUDaMailConfiguracao email;
        QString host;
        int porta;
        bool implicito;
        bool startTls;
    };
    const Row rows[] = {
        {"STARTTLS on the submission port",
         {QStringLiteral("smtp.loja.com.br"), QStringLiteral("587"), QStringLiteral("loja"), QStringLiteral("x"),
          QStringLiteral("nfe@loja.com.br"), QStringLiteral("NAO"), QStringLiteral("SIM")},
         QStringLiteral("smtp.loja.com.br"), 587, false, true},
        {"TLS from the first byte",
         {QStringLiteral("smtp.loja.com.br"), QStringLiteral("465"), {}, {}, QStringLiteral("nfe@loja.com.br"),
          QStringLiteral("SIM"), QStringLiteral("NAO")},
         QStringLiteral("smtp.loja.com.br"), 465, true, false},
        {"nothing set: the design values", {}, QStringLiteral("127.0.0.1"), 25, false, false},
        {"port that is not a number", {QStringLiteral("h"), QStringLiteral("abc"), {}, {}, {}, {}, {}},
         QStringLiteral("h"), 25, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SmtpSettings s = TZUDaMailSmtp::Configuracao(row.email);
        EXPECT_EQ(s.host, row.host);
        EXPECT_EQ(s.port, row.porta);
        EXPECT_EQ(s.implicitTls, row.implicito);
        EXPECT_EQ(s.startTls, row.startTls);
        EXPECT_EQ(s.user, row.email.Usuario);
        EXPECT_EQ(s.password, row.email.Senha);
        EXPECT_EQ(s.fromAddress, row.email.Email);
        // The sender's display name is the address itself, as the settings have no field for a
        // name.
        EXPECT_EQ(s.fromName, row.email.Email);
        // The same in every row: the number of attempts does not come from the settings.
        EXPECT_EQ(s.attempts, 3);
    }
}
