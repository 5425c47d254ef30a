// The central database's settings, its error-log row and the news, on a throwaway MariaDB server.
#include "shell/CentralDb.h"
#include "shell/Noticias.h"
#include "shell/Tdmgeral.h"
#include "shell/tests/OutsideFixture.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/DbError.h"
#include "platform/db/MySqlQuery.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace kiv::shell;
using kiv::platform::crypto::SecretProtector;

namespace {

// Checks the central database's settings, link, error log and news against a real MariaDB server.
// The tests write a conf.ini with conf(), let leConfiguracaoCentral turn it into CentralSettings
// and pass those to conectaCentral, which opens the connection. The log and news tests work on the
// fixture's own connection, central, and then on one that is not connected, where the functions
// must answer with a value instead of throwing. Passwords are tried both protected and plain,
// since a settings file may hold either.
class Central : public kiv::shell::testing::OutsideFixture {
protected:
    // Each call overwrites the same conf.ini. The file is closed first so that its text is on disk
    // when IniFile opens it. The check is an EXPECT because an ASSERT can only be used in a
    // function returning void.
    kiv::platform::IniFile conf(const QString& texto)
    {
        const QString path = pasta.filePath(QStringLiteral("conf.ini"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
        f.close();
        return kiv::platform::IniFile(path);
    }
    QTemporaryDir pasta;
};

TEST_F(Central, SettingsFromConfIniWithProtectedOrPlainPassword)
{
    const SecretProtector protector(pasta.path());
    const QString protegida = protector.protect(QStringLiteral("s3nh@"), kiv::platform::crypto::SecretKind::LocalSetting);
    const auto& maria = kiv::testing::MariaDbTestServer::instance();
    for (const QString& senha : {protegida, QStringLiteral("s3nh@")}) {
        SCOPED_TRACE(senha.toStdString());
        // SERVIDOR holds host and port together and has to come out split. The [BANCO] section has
        // a SERVIDOR of its own, which must not be picked up. The last three values go into one
        // arg call, so a percent sign inside a password is not taken for a placeholder.
        const CentralSettings s = leConfiguracaoCentral(
            conf(QStringLiteral("[BANCO]\r\nSERVIDOR=x\r\n[CENTRAL]\r\nSERVIDOR=127.0.0.1:%1\r\nUSUARIO=kiv\r\n"
                                "SENHA=%2\r\nBANCO=%3\r\nCERTIFICADO_CA=%4\r\n")
                     .arg(maria.port())
                     .arg(senha, centralDb, maria.caFile())),
            protector);
        EXPECT_TRUE(s.configurado());
        EXPECT_EQ(s.servidor, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(s.porta, maria.port());
        EXPECT_EQ(s.senha, QStringLiteral("s3nh@"));
        kiv::platform::db::MySqlConnection c;
        EXPECT_TRUE(conectaCentral(c, s));
        EXPECT_TRUE(c.isConnected());
    }
    // Without a [CENTRAL] section the settings count as not configured, and connecting returns
    // false. It does not throw, as it does for settings that are there but fail.
    const CentralSettings nada = leConfiguracaoCentral(conf(QStringLiteral("[BANCO]\r\nSERVIDOR=x\r\n")), protector);
    EXPECT_FALSE(nada.configurado());
    kiv::platform::db::MySqlConnection c;
    EXPECT_FALSE(conectaCentral(c, nada));
    EXPECT_FALSE(c.isConnected());
}

TEST_F(Central, MainDatabasePasswordIsReadProtectedOrPlain)
{
    const SecretProtector protector(pasta.path());
    const QString protegida = protector.protect(QStringLiteral("s3nh@"), kiv::platform::crypto::SecretKind::LocalSetting);
    // If protecting left the text as it was, both rounds below would test the plain password and
    // prove nothing about the protected one.
    ASSERT_NE(protegida, QStringLiteral("s3nh@"));
    for (const QString& senha : {protegida, QStringLiteral("s3nh@")}) {
        SCOPED_TRACE(senha.toStdString());
        // A relative certificate path is resolved against the folder given last: certs/raiz.pem
        // under /opt/kiv/ becomes /opt/kiv/certs/raiz.pem.
        const BancoSettings b = leConfiguracaoBanco(
            conf(QStringLiteral("[BANCO]\r\nSERVIDOR=10.1.2.3:5433\r\nUSUARIO=kiv\r\nSENHA=%1\r\nBANCO=kiv\r\n"
                                "CERTIFICADO_RAIZ=certs/raiz.pem\r\n")
                     .arg(senha)),
            protector, QStringLiteral("/opt/kiv/"));
        EXPECT_EQ(b.senha, QStringLiteral("s3nh@"));
        EXPECT_EQ(b.usuario, QStringLiteral("kiv"));
        EXPECT_EQ(b.certificadoRaiz, QStringLiteral("/opt/kiv/certs/raiz.pem"));
    }
}

// The same connection object is used for all three attempts, so a refused one must leave it
// disconnected and fit to be opened again.
TEST_F(Central, LinkIsTlsVerifiedAgainstTheNamedAuthorityOnly)
{
    const auto& maria = kiv::testing::MariaDbTestServer::instance();
    CentralSettings s;
    s.servidor = QStringLiteral("127.0.0.1");
    s.porta = maria.port();
    s.usuario = maria.user();
    s.banco = centralDb;
    kiv::platform::db::MySqlConnection c;
    // no authority named: no link at all
    EXPECT_THROW((void)conectaCentral(c, s), kiv::platform::db::ConnectionError);
    EXPECT_FALSE(c.isConnected());

    // an authority that did not issue the server's certificate
    const QString outra = pasta.filePath(QStringLiteral("outra-ca.pem"));
    // Makes a second self-signed authority with the openssl program, which has to be on the path.
    // The file is a valid certificate, so the refusal comes from the wrong issuer and not from an
    // unreadable file.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=Outra CA"), QStringLiteral("-keyout"), pasta.filePath(QStringLiteral("outra.key")),
                   QStringLiteral("-out"), outra});
    // The exit code is checked as well, because waitForFinished tells only that the process ended,
    // not that it made the certificate.
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
    s.certificadoCa = outra;
    EXPECT_THROW((void)conectaCentral(c, s), kiv::platform::db::ConnectionError);
    EXPECT_FALSE(c.isConnected());

    s.certificadoCa = maria.caFile();
    EXPECT_TRUE(conectaCentral(c, s));
    // the session is encrypted
    kiv::platform::db::MySqlQuery q(c, QStringLiteral("show session status like 'Ssl_cipher'"));
    q.open();
    ASSERT_FALSE(q.isEmpty());
    // The value is the last column of the status row, and it is empty when the session is not
    // encrypted.
    EXPECT_FALSE(q.fields().last()->asString().isEmpty());
}

TEST_F(Central, ErrorRowIsWrittenWhenConnectedAndSkippedOtherwise)
{
    CentralLogRow row;
    row.cnpj = QStringLiteral("12345678000199");
    // Ten characters more than are stored: the row must come back with the first 120 and not be
    // refused for its length.
    row.empresa = QString(130, u'E');
    row.data = QDateTime(QDate(2026, 12, 20), QTime(9, 5, 7));
    row.usuario = QStringLiteral("ANA");
    row.janela = QStringLiteral("TfrmCad_Clientes");
    row.controle = QStringLiteral("btnGravar");
    // The quotes would end the string early if the message were pasted into the SQL text.
    row.mensagem = QStringLiteral("it's 'quoted'");
    ASSERT_TRUE(gravaLogKiv(central, row));
    kiv::platform::db::MySqlQuery q(central, QStringLiteral("select * from log_kiv"));
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName(QStringLiteral("cnpj")).asString(), row.cnpj);
    EXPECT_EQ(q.fieldByName(QStringLiteral("empresa")).asString(), QString(120, u'E'));
    EXPECT_EQ(q.fieldByName(QStringLiteral("data")).asDateTime(), row.data);
    // User, window, control and message are joined in this order, with " - " and a line break
    // after each of the first three.
    EXPECT_EQ(q.fieldByName(QStringLiteral("erro")).asString(),
              QStringLiteral("ANA - \r\nTfrmCad_Clientes - \r\nbtnGravar - \r\nit's 'quoted'"));

    // A connection that was never opened gives false and no exception, so logging an error cannot
    // raise another one here.
    kiv::platform::db::MySqlConnection naoConfigurada;
    EXPECT_FALSE(gravaLogKiv(naoConfigurada, row));
}

TEST_F(Central, NewsAreTheTenNewestWhateverTheirState)
{
    // Twelve messages, two more than are shown. Odd days are active and even days are not, so a
    // filter on ativo would change the list.
    for (int dia = 1; dia <= 12; ++dia)
        central.execSql(QStringLiteral("insert into mensagens (data, titulo, mensagem, ativo) values (:d, :t, :m, :a)"),
                        {{QStringLiteral("d"), QDate(2026, 11, dia)},
                         {QStringLiteral("t"), QStringLiteral("Título %1").arg(dia)},
                         {QStringLiteral("m"), QStringLiteral("Texto %1").arg(dia)},
                         {QStringLiteral("a"), dia % 2 ? QStringLiteral("SIM") : QStringLiteral("NAO")}});
    // Each message takes five lines: date, title, text and two blanks. Ten messages make 50.
    const QStringList memo = textoNoticias(central);
    ASSERT_EQ(memo.size(), 50);
    EXPECT_EQ(memo.mid(0, 5), (QStringList {QStringLiteral("12/11/2026"), QStringLiteral("Título 12"),
                                            QStringLiteral("Texto 12"), QString(), QString()}));
    EXPECT_EQ(memo.at(45), QStringLiteral("03/11/2026"));

    // Without a connection the reader gets one line of text in place of the news.
    central.disconnect();
    EXPECT_EQ(textoNoticias(central), QStringList {QStringLiteral("Sem Internet")});
}

} // namespace
