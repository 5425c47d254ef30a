// The certificate list and the e-mail settings of the component configuration.
#include "shell/ConfiguraComponentes.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Field.h"
#include "platform/db/MemDataset.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::crypto::SecretProtector;
using kiv::platform::db::FieldType;

namespace {

struct Certificados : ::testing::Test {
    void SetUp() override
    {
        cds.addField(QStringLiteral("certificado"), FieldType::String, 60);
        cds.addField(QStringLiteral("senha"), FieldType::String, 255);
        cds.addField(QStringLiteral("nome"), FieldType::String, 60);
        cds.addField(QStringLiteral("validade"), FieldType::Date);
        cds.addField(QStringLiteral("url"), FieldType::String, 250);
        cds.addField(QStringLiteral("caminho"), FieldType::String, 250);
    }
    void escreve(const QByteArray& texto)
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("certificados.ini")); }
    QTemporaryDir pasta;
    kiv::platform::db::MemDataset cds;
    const QDate hoje {2026, 12, 20};
};

TEST_F(Certificados, TheLastRecordIsAppliedAndTheListIsReloaded)
{
    const SecretProtector protector(pasta.path());
    const QString protegida = protector.protect(QStringLiteral("pfx-2"));
    escreve(QStringLiteral("[1]\r\nCERTIFICADO=AA01\r\nSENHA=plain\r\nNOME=Loja A\r\nVALIDADE=31/12/2027\r\nCAMINHO=\r\n"
                           "URL=\r\n[2]\r\nX=BB02\r\nSENHA=%1\r\nNOME=Loja B\r\nVALIDADE=nao\r\nCAMINHO=c:\\cert.pfx\r\n"
                           "URL=https://a=b\r\n")
                .arg(protegida)
                .toLatin1());
    auto ultimo = carrega_certificados(cds, arquivo(), hoje, protector);
    ASSERT_TRUE(ultimo);
    EXPECT_EQ(ultimo->certificado, QStringLiteral("BB02"));
    EXPECT_EQ(ultimo->senha, QStringLiteral("pfx-2"));
    EXPECT_EQ(ultimo->caminho, QStringLiteral("c:\\cert.pfx"));
    EXPECT_EQ(ultimo->url, QStringLiteral("https://a=b")) << "text after the first \"=\"";
    ASSERT_EQ(cds.recordCount(), 2);
    cds.last();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("senha")).asString(), protegida) << "kept protected in the list";
    EXPECT_EQ(cds.fieldByName(QStringLiteral("validade")).asDate(), hoje) << "unreadable date is today";

    // run again: emptied first, not doubled; without the file the list is empty and nothing is applied
    EXPECT_TRUE(carrega_certificados(cds, arquivo(), hoje, protector));
    EXPECT_EQ(cds.recordCount(), 2);
    QFile::remove(arquivo());
    EXPECT_FALSE(carrega_certificados(cds, arquivo(), hoje, protector));
    EXPECT_EQ(cds.recordCount(), 0);
}

TEST(ConfiguraEmail, ControlsBecomeTheComponentSettings)
{
    QTemporaryDir pasta;
    const SecretProtector protector(pasta.path());
    ValoresEmail v {QStringLiteral("smtp.loja"), QStringLiteral("587"), QStringLiteral("loja"),
                    protector.protect(QStringLiteral("smtp-pw")), QStringLiteral("nf@loja"),
                    QStringLiteral("NAO"), QStringLiteral("SIM"), QStringLiteral("LT_TLSv1_2")};
    ConfiguracaoEmail c = configura_email(v, protector);
    EXPECT_EQ(c.host, QStringLiteral("smtp.loja"));
    EXPECT_EQ(c.porta, 587);
    EXPECT_EQ(c.senha, QStringLiteral("smtp-pw"));
    EXPECT_EQ(c.remetente, QStringLiteral("nf@loja"));
    EXPECT_EQ(c.nomeRemetente, QStringLiteral("nf@loja"));
    EXPECT_FALSE(c.ssl);
    EXPECT_TRUE(c.tls);
    EXPECT_EQ(c.tipoSsl, 5);

    v.cbbSmtpSSL_Type = QStringLiteral("NAO");   // the file's default: no entry
    v.edtSMTPSenha = QStringLiteral("plain");
    v.cbbsmtpSSL = QStringLiteral("SIM");
    c = configura_email(v, protector);
    EXPECT_EQ(c.tipoSsl, -1);
    EXPECT_EQ(c.senha, QStringLiteral("plain"));
    EXPECT_TRUE(c.ssl);
}

TEST(ConfiguraComponentesValores, MarginsAndEnvironments)
{
    EXPECT_EQ(margem_componente(QStringLiteral("7")), 7);
    EXPECT_EQ(margem_componente(QStringLiteral("7,5")), 0);
    EXPECT_EQ(margem_componente(QString()), 0);
    EXPECT_TRUE(ambiente_producao(0));
    EXPECT_FALSE(ambiente_producao(2)) << "Sandbox configures homologation";
}

} // namespace
