// The certificate list, the NF-e configuration and the e-mail settings of the component configuration.
#include "shell/ConfiguraComponentes.h"

#include "devices/TZUDaBAL.h"
#include "devices/testing/TerminalFalso.h"
#include "fiscal/nfe/danfe/TZUDaNFeDANFEFR.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Field.h"
#include "platform/db/MemDataset.h"
#include "fiscal/nfe/TConfiguracoesNFe.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "fiscal/nfe/webservices/TZUDaNFe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::crypto::SecretProtector;
using kiv::platform::db::FieldType;

namespace {

// Checks how stored settings become the state of the program's components: certificate, NF-e,
// DANFE printers, e-mail and scale. This fixture supplies the certificate list, a folder for its
// ini file and a fixed date. The derived Componentes adds the components themselves and roda(),
// which runs configura_componentes over both and gathers the alerts. A typical test takes the
// working set of valores(), changes a field or two, calls roda() and reads the result back from
// the components. The plain tests call the smaller conversions directly.
struct Certificados : ::testing::Test {
    // The fields must exist before the loader fills the list. Their names are the ini keys in
    // lower case, and senha is wide because it holds the protected text, which is longer than the
    // password.
    void SetUp() override
    {
        cds.addField(QStringLiteral("certificado"), FieldType::String, 60);
        cds.addField(QStringLiteral("senha"), FieldType::String, 255);
        cds.addField(QStringLiteral("nome"), FieldType::String, 60);
        cds.addField(QStringLiteral("validade"), FieldType::Date);
        cds.addField(QStringLiteral("url"), FieldType::String, 250);
        cds.addField(QStringLiteral("caminho"), FieldType::String, 250);
    }
    // The file is closed when f goes out of scope, so its content is on disk before the loader
    // reads it.
    void escreve(const QByteArray& texto)
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    QString arquivo() const { return pasta.filePath(QStringLiteral("certificados.ini")); }
    QTemporaryDir pasta;
    kiv::platform::db::MemDataset cds;
    // A fixed date, so that the value given to an unreadable expiry can be compared exactly
    // whatever day the test runs.
    const QDate hoje {2026, 12, 20};
};

TEST_F(Certificados, TheLastRecordIsAppliedAndTheListIsReloaded)
{
    const SecretProtector protector(pasta.path());
    const QString protegida = protector.protect(QStringLiteral("pfx-2"), kiv::platform::crypto::SecretKind::LocalSetting);
    // Section 1 is plain and regular. Section 2 calls its first key X and still has to yield BB02,
    // so that key's name does not matter. It also has a date that cannot be read and an address
    // with a second equals sign.
    escreve(QStringLiteral("[1]\r\nCERTIFICADO=AA01\r\nSENHA=plain\r\nNOME=Loja A\r\nVALIDADE=31/12/2027\r\nCAMINHO=\r\n"
                           "URL=\r\n[2]\r\nX=BB02\r\nSENHA=%1\r\nNOME=Loja B\r\nVALIDADE=nao\r\nCAMINHO=c:\\cert.pfx\r\n"
                           "URL=https://a=b\r\n")
                .arg(protegida)
                .toLatin1());
    // The returned record carries the opened password for the component, while the list keeps the
    // text as it stood in the file.
    auto ultimo = carregaCertificados(cds, arquivo(), hoje, protector);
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
    EXPECT_TRUE(carregaCertificados(cds, arquivo(), hoje, protector));
    EXPECT_EQ(cds.recordCount(), 2);
    QFile::remove(arquivo());
    // The result is empty when there is nothing to apply, and callers have to test it before use.
    EXPECT_FALSE(carregaCertificados(cds, arquivo(), hoje, protector));
    EXPECT_EQ(cds.recordCount(), 0);
}

TEST(ConfiguraEmail, ControlsBecomeTheComponentSettings)
{
    QTemporaryDir pasta;
    const SecretProtector protector(pasta.path());
    // Filled by position: host, port, user, password, sender, SSL, TLS and the TLS type. A field
    // added in the middle would shift the ones after it.
    ValoresEmail v {QStringLiteral("smtp.loja"), QStringLiteral("587"), QStringLiteral("loja"),
                    protector.protect(QStringLiteral("smtp-pw"), kiv::platform::crypto::SecretKind::LocalSetting), QStringLiteral("nf@loja"),
                    QStringLiteral("NAO"), QStringLiteral("SIM"), QStringLiteral("LT_TLSv1_2")};
    ConfiguracaoEmail c = configuraEmail(v, protector);
    EXPECT_EQ(c.host, QStringLiteral("smtp.loja"));
    EXPECT_EQ(c.porta, 587);
    EXPECT_EQ(c.senha, QStringLiteral("smtp-pw"));
    EXPECT_EQ(c.remetente, QStringLiteral("nf@loja"));
    // The settings have no separate sender name, so the address serves for both.
    EXPECT_EQ(c.nomeRemetente, QStringLiteral("nf@loja"));
    EXPECT_FALSE(c.ssl);
    EXPECT_TRUE(c.tls);
    // The type is kept as its place in kTiposSslEmail. LT_TLSv1_2 stands at 5, and a name that is
    // not in the list gives -1.
    EXPECT_EQ(c.tipoSsl, 5);

    v.cbbSmtpSSL_Type = QStringLiteral("NAO");   // the file's default: no entry
    // A password that was not protected passes through unchanged.
    v.edtSMTPSenha = QStringLiteral("plain");
    v.cbbsmtpSSL = QStringLiteral("SIM");
    c = configuraEmail(v, protector);
    EXPECT_EQ(c.tipoSsl, -1);
    EXPECT_EQ(c.senha, QStringLiteral("plain"));
    EXPECT_TRUE(c.ssl);
}

// What the SMTP client gets: the TLS type names only a lowest TLS version; SSL and SSH names leave
// the client's default, which never offers SSLv2 or SSLv3.
TEST(ConfiguraEmail, SettingsReachTheSmtpClient)
{
    ConfiguracaoEmail c;
    // The blanks around the host have to be cut off, or the name would not resolve.
    c.host = QStringLiteral(" smtp.loja ");
    c.porta = 465;
    c.usuario = QStringLiteral("loja");
    c.senha = QStringLiteral("smtp-pw");
    c.remetente = QStringLiteral("nf@loja");
    c.nomeRemetente = QStringLiteral("nf@loja");
    c.ssl = true;
    kiv::platform::net::SmtpSettings s = parametrosSmtp(c);
    EXPECT_EQ(s.host, QStringLiteral("smtp.loja"));
    EXPECT_EQ(s.port, 465);
    EXPECT_EQ(s.user, QStringLiteral("loja"));
    EXPECT_EQ(s.password, QStringLiteral("smtp-pw"));
    EXPECT_EQ(s.fromAddress, QStringLiteral("nf@loja"));
    // The SSL setting means TLS from the first byte, while the TLS setting, left unset here, means
    // starting plain and switching with STARTTLS.
    EXPECT_TRUE(s.implicitTls);
    EXPECT_FALSE(s.startTls);

    // Port 0 stands for no port given and falls back to 25, the standard SMTP port.
    c.porta = 0;
    EXPECT_EQ(parametrosSmtp(c).port, 25);

    using kiv::platform::net::TlsVersion;
    // Runs through the list positions from -1, for no entry, to 7. Only 3 to 6 set a lowest
    // version, for example 5 gives TLS 1.2.
    const std::pair<int, std::optional<TlsVersion>> casos[] = {
        {-1, std::nullopt}, {0, std::nullopt}, {1, std::nullopt}, {2, std::nullopt},
        {3, TlsVersion::Tls1_0}, {4, TlsVersion::Tls1_1}, {5, TlsVersion::Tls1_2}, {6, TlsVersion::Tls1_3},
        {7, std::nullopt}};
    for (const auto& [tipo, versao] : casos) {
        c.tipoSsl = tipo;
        // The list has no entry at -1, so the failure text uses entry 0 for it rather than reading
        // before the array.
        EXPECT_EQ(parametrosSmtp(c).minimumTls, versao) << kTiposSslEmail[std::max(tipo, 0)];
    }
}

TEST(ConfiguraComponentesValores, MarginsAndEnvironments)
{
    // A margin is a whole number or nothing: "7,5" becomes 0 and is not cut to 7.
    EXPECT_EQ(margemComponente(QStringLiteral("7")), 7);
    EXPECT_EQ(margemComponente(QStringLiteral("7,5")), 0);
    EXPECT_EQ(margemComponente(QString()), 0);
    EXPECT_TRUE(ambienteProducao(0));
    EXPECT_FALSE(ambienteProducao(2)) << "Sandbox configures homologation";
}

} // namespace

namespace {

// Builds on the certificate fixture because the full routine reloads that list as well. Unless a
// test calls escreve(), there is no certificate file.
struct Componentes : Certificados {
    // A set the routine accepts as it stands, so a test changes only what it is about. Two
    // margins, "4,5" and "x", are not whole numbers and must come out as 0 without an alert.
    ValoresComponentes valores()
    {
        ValoresComponentes v;
        v.edtCaminho_Dfe = pasta.path() + QStringLiteral("/dfe/");
        v.cbbSSLLib = QStringLiteral("libOpenSSL");
        v.cbbCryptLib = QStringLiteral("cryOpenSSL");
        v.cbbHttpLib = QStringLiteral("httpOpenSSl");   // the settings list's spelling
        v.cbbXmlSignLib = QStringLiteral("xsLibXml2");
        v.cbbSSLType = QStringLiteral("LT_TLSv1_2");
        v.edtID = QStringLiteral("000001");
        v.email.edtSMPTHost = QStringLiteral("smtp.loja");
        v.edtLogo = QStringLiteral("logo.png");
        v.edtNfceImpressora = QStringLiteral("BOBINA");
        v.edtNfe_Margem_sup = QStringLiteral("7");
        v.edtNfe_Margem_inf = QStringLiteral("6");
        v.edtNfe_Margem_esq = QStringLiteral("5");
        v.edtNfe_Margem_dir = QStringLiteral("4,5");
        v.edtnfcemargemsup = QStringLiteral("1");
        v.edtnfcemargeminf = QStringLiteral("2");
        v.edtNfceMargemEsquerda = QStringLiteral("3");
        v.edtNfceMargemDireita = QStringLiteral("x");
        v.cbbBalanca_Baud = QStringLiteral("9600");
        return v;
    }
    // Each run makes a new protector on the same folder, which opens what another protector on
    // that folder protected. Alerts are added as title, bar and text and are not cleared here, so
    // a test with several runs empties the list itself.
    bool roda(const ValoresComponentes& v)
    {
        const SecretProtector protector(pasta.path());
        return configura_componentes(componentes, cds, arquivo(), v, protector, hoje,
                                     [this](const QString& t, const QString& m) { alertas << t + u'|' + m; });
    }
    ComponentesPrograma componentes;
    QStringList alertas;
};

TEST_F(Componentes, CertificateLibrariesValuesAndEmailReachTheComponents)
{
    // The program's NF-e component prints through its DANFE printer, and the printer knows its component.
    EXPECT_EQ(componentes.ZUDaNFe1->DANFE(), componentes.danfe.get());
    EXPECT_EQ(componentes.danfe->ZUDaNFe(), componentes.ZUDaNFe1.get());
    const SecretProtector protector(pasta.path());
    escreve(QStringLiteral("[1]\r\nCERTIFICADO=AA01\r\nSENHA=um\r\nNOME=A\r\nVALIDADE=31/12/2027\r\nCAMINHO=a.pfx\r\nURL=\r\n"
                           "[2]\r\nCERTIFICADO=BB02\r\nSENHA=%1\r\nNOME=B\r\nVALIDADE=31/12/2027\r\nCAMINHO=b.pfx\r\n"
                           "URL=https://certs\r\n")
                .arg(protector.protect(QStringLiteral("dois"), kiv::platform::crypto::SecretKind::LocalSetting))
                .toLatin1());
    // The routine then only has to add temp below dfe/nfe. The matching dfe/nfce is not made, and
    // the run must still succeed without an alert.
    ASSERT_TRUE(QDir().mkpath(pasta.path() + QStringLiteral("/dfe/nfe")));
    ValoresComponentes v = valores();
    v.edtCSC = protector.protect(QStringLiteral("CSC-123"), kiv::platform::crypto::SecretKind::LocalSetting);
    // The type has to be looked up by name: taking its position in the settings list would select
    // a different one in the component.
    v.cbbSSLType = QStringLiteral("LT_SSHv2");   // second in the settings list, last in the component's
    // The program folder as the build lays it out from the sources: its schemas are found, whatever the current folder.
    v.pastaPrograma = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/");
    // On failure the gathered alerts are printed, since the return value alone does not say which
    // setting was refused.
    ASSERT_TRUE(roda(v)) << alertas.join(u'\n').toStdString();
    EXPECT_TRUE(alertas.isEmpty());

    const auto& nfe = *componentes.nfe;
    EXPECT_EQ(nfe.Certificados().NumeroSerie(), QStringLiteral("BB02")) << "the last record";
    EXPECT_EQ(nfe.Certificados().ArquivoPFX(), QStringLiteral("b.pfx"));
    EXPECT_EQ(nfe.Certificados().URLPFX(), QStringLiteral("https://certs"));
    // The component receives the opened password as bytes, although the file held it protected.
    EXPECT_EQ(nfe.Certificados().Senha(), QByteArray("dois"));
    EXPECT_EQ(nfe.Geral().SSLCryptLib(), kiv::fiscal::TSSLCryptLib::cryOpenSSL);
    // The setting is spelled httpOpenSSl with a small final letter and must still find this
    // library.
    EXPECT_EQ(nfe.Geral().SSLHttpLib(), kiv::fiscal::TSSLHttpLib::httpOpenSSL);
    EXPECT_EQ(nfe.Geral().SSLXmlSignLib(), kiv::fiscal::TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(nfe.WebServices().SSLType(), kiv::fiscal::TSSLType::LT_SSHv2);
    EXPECT_EQ(nfe.Geral().CSC(), QStringLiteral("CSC-123"));
    EXPECT_EQ(nfe.Geral().IdCSC(), QStringLiteral("000001"));
    // valores() sets neither a state nor an environment, so RS and production are what a run
    // without them gives.
    EXPECT_EQ(nfe.WebServices().UF(), QStringLiteral("RS"));
    EXPECT_EQ(nfe.WebServices().Ambiente, kiv::fiscal::TZUDaTipoAmbiente::taProducao);
    // The document folder is the configured path with nfe/ appended directly, which is why the
    // setting ends in a slash.
    EXPECT_EQ(nfe.Arquivos().PathNFe, pasta.path() + QStringLiteral("/dfe/nfe/"));
    EXPECT_TRUE(QDir(nfe.Arquivos().PathSchemas()).exists(QStringLiteral("nfe_v4.00.xsd"))) << nfe.Arquivos().PathSchemas().toStdString();
    EXPECT_TRUE(QDir(pasta.path() + QStringLiteral("/dfe/nfe/temp")).exists());
    EXPECT_FALSE(QDir(pasta.path() + QStringLiteral("/dfe/nfce")).exists()) << "only the last level is made";
    EXPECT_EQ(componentes.email.host, QStringLiteral("smtp.loja"));

    auto& danfe = *componentes.danfe;
    EXPECT_EQ(danfe.FastFile(), QStringLiteral("dfe/DANFeRetrato.fr3"));
    EXPECT_EQ(danfe.Logo, QStringLiteral("logo.png"));
    EXPECT_EQ(danfe.Impressora, QStringLiteral("BOBINA")) << "the NFC-e printer";
    // The PDFs go to the same folder as the NF-e files.
    EXPECT_EQ(componentes.danfe->PathPDF(), pasta.path() + QStringLiteral("/dfe/nfe/"));
    EXPECT_EQ(danfe.MargemSuperior, 7);
    EXPECT_EQ(danfe.MargemInferior, 6);
    EXPECT_EQ(danfe.MargemEsquerda, 5);
    EXPECT_EQ(danfe.MargemDireita, 0) << "not a whole number";
    const auto& danfce = *componentes.danfce;
    // The NFC-e printer has margins of its own, different from those above, so a mix-up of the two
    // sets would show.
    EXPECT_EQ(danfce.MargemSuperior, 1);
    EXPECT_EQ(danfce.MargemInferior, 2);
    EXPECT_EQ(danfce.MargemEsquerda, 3);
    EXPECT_EQ(danfce.MargemDireita, 0);
    EXPECT_EQ(cds.recordCount(), 2);
}

// The three positions of the setting lead to two environments: only the first is production, and
// both others must end in homologation.
TEST_F(Componentes, EnvironmentAndMissingCertificateFile)
{
    const struct {
        const char* nome;
        int posicao;
        kiv::fiscal::TZUDaTipoAmbiente ambiente;
    } casos[] = {
        {"Produção", 0, kiv::fiscal::TZUDaTipoAmbiente::taProducao},
        {"Homologação", 1, kiv::fiscal::TZUDaTipoAmbiente::taHomologacao},
        {"Sandbox", 2, kiv::fiscal::TZUDaTipoAmbiente::taHomologacao},
    };
    // A mark set before the runs. No certificate file is written in this test, so the serial
    // number must outlast all three runs.
    componentes.nfe->Certificados().setNumeroSerie(QStringLiteral("ANTES"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ValoresComponentes v = valores();
        v.rgAmbiente_NFE = c.posicao;
        ASSERT_TRUE(roda(v));
        EXPECT_EQ(componentes.nfe->WebServices().Ambiente, c.ambiente);
    }
    EXPECT_EQ(componentes.nfe->Certificados().NumeroSerie(), QStringLiteral("ANTES")) << "no file: kept";
}

TEST_F(Componentes, AnUnknownLibraryOrAnUnreadablePasswordEndsTheRoutineWithAnAlert)
{
    ValoresComponentes v = valores();
    // A name that no library has. The alert must repeat it so that the user can find the setting.
    v.cbbCryptLib = QStringLiteral("cryQualquer");
    EXPECT_FALSE(roda(v));
    ASSERT_EQ(alertas.size(), 1);
    EXPECT_TRUE(alertas.first().startsWith(QStringLiteral("Alerta|"))) << alertas.first().toStdString();
    EXPECT_TRUE(alertas.first().contains(QStringLiteral("cryQualquer")));
    // E-mail is set after the libraries, so an empty host shows that the routine stopped at the
    // failure.
    EXPECT_TRUE(componentes.email.host.isEmpty()) << "the steps after it are not run";

    // A certificate password protected by another installation: alerted, nothing after it runs.
    alertas.clear();
    // A protector on another folder has another key, so the password in the file cannot be opened
    // here. The remaining settings are the accepted ones, which leaves this as the only cause of
    // the alert.
    QTemporaryDir outra;
    escreve(QStringLiteral("[1]\r\nCERTIFICADO=CC03\r\nSENHA=%1\r\nNOME=C\r\nVALIDADE=\r\nCAMINHO=\r\nURL=\r\n")
                .arg(SecretProtector(outra.path()).protect(QStringLiteral("x"), kiv::platform::crypto::SecretKind::LocalSetting))
                .toLatin1());
    EXPECT_FALSE(roda(valores()));
    EXPECT_EQ(alertas.size(), 1);
    EXPECT_TRUE(componentes.email.host.isEmpty());
}

// The company's NFC-e addresses are checked against the table the component reads (the shipped one, or a shop's file
// beside the program): a missing one is told with its state and environment, and kept for the settings window.
TEST_F(Componentes, TheCompanysNFCeAddressesAreToldWhenTheTableLacksThem)
{
    QTemporaryDir programa;
    // A file of this name in the program folder is read in place of the shipped table.
    QFile propria(programa.filePath(QStringLiteral("ZUDaNFeServicos.ini")));
    ASSERT_TRUE(propria.open(QIODevice::WriteOnly));
    // In homologation MG has neither of the two addresses, in production it has only the one for
    // the QR code, and BA has no section. The last three cases follow from these gaps.
    propria.write("[NFCe_MG_H]\nNfeAutorizacao_4.00=https://hnfce.mg\n"
                  "[NFCe_MG_P]\nNfeAutorizacao_4.00=https://nfce.mg\nURL-QRCode_2.00=https://nfce.mg/qr\n");
    propria.close();
    const struct {
        const char* nome;
        bool tabelaPropria;
        const char* uf;
        // 0 is production, while 1 and 2 both sign in homologation, so the sandbox case looks in
        // the homologation section.
        int ambiente;  // rgAmbiente_nfce
        // The whole text expected, or an empty one where nothing may be told. With one address
        // missing the sentence is in the singular, with two in the plural.
        const char* aviso;
    } casos[] = {
        {"shipped table, SP", false, "SP", 1, ""},
        {"shipped table, AC in production", false, "ac", 0, ""},
        {"no company yet", true, "", 1, ""},
        {"own table without either",
         true, "MG", 1,
         "A tabela de serviços não tem os endereços da NFC-e de MG em homologação (\"URL-QRCode\" e "
         "\"URL-ConsultaNFCe\"): sem eles, nenhuma NFC-e de MG pode ser assinada."},
        {"own table with the QR code only, production",
         true, "MG", 0,
         "A tabela de serviços não tem o endereço da NFC-e de MG em produção (\"URL-ConsultaNFCe\"): sem ele, "
         "nenhuma NFC-e de MG pode ser assinada."},
        {"own table without the state, the sandbox signing in homologation", true, "BA", 2,
         "A tabela de serviços não tem os endereços da NFC-e de BA em homologação (\"URL-QRCode\" e "
         "\"URL-ConsultaNFCe\"): sem eles, nenhuma NFC-e de BA pode ser assinada."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ComponentesPrograma proprios;  // the table is read once per component
        ValoresComponentes v = valores();
        v.pastaPrograma = c.tabelaPropria ? programa.path() + u'/' : QString();
        // One case passes "ac" in small letters, which must find the same section as the capitals.
        v.ufEmpresa = QString::fromLatin1(c.uf);
        v.rgAmbiente_nfce = c.ambiente;
        alertas.clear();
        const SecretProtector protector(pasta.path());
        // The run still succeeds when an address is missing: the shop is warned, but its other
        // settings are applied.
        EXPECT_TRUE(configura_componentes(proprios, cds, arquivo(), v, protector, hoje,
                                          [this](const QString& t, const QString& m) { alertas << t + u'|' + m; }));
        const QString aviso = QString::fromUtf8(c.aviso);
        // The same text is kept in the component set and shown once as an alert, and with no gap
        // both stay empty.
        EXPECT_EQ(proprios.avisoNFCe, aviso);
        EXPECT_EQ(alertas, aviso.isEmpty() ? QStringList() : QStringList {QStringLiteral("Alerta|") + aviso});
    }
}

// The scale of the settings: model by its place in the list, port and baud rate, switched on; the
// point of sale's reading goes through it.
TEST_F(Componentes, TheScaleFromTheLocalSettings)
{
    kiv::devices::testing::TerminalFalso balanca;
    ValoresComponentes v = valores();
    // The position in the list selects the model: 1 is Filizola and 2 is Toledo.
    v.cbbBalanca_Modelo = 2;  // "Toledo"
    v.cbbBalanca_Porta = balanca.porta();
    v.cbbBalanca_Baud = QStringLiteral("19200");
    ASSERT_TRUE(roda(v)) << alertas.join(u'\n').toStdString();
    kiv::devices::TZUDaBAL& bal = *componentes.ZUDaBAL1;
    EXPECT_EQ(bal.Modelo(), kiv::devices::TZUDaBALModelo::balToledo);
    EXPECT_EQ(bal.Device().Baud(), 19200) << "written after the model, whose change brings 9600 back";
    EXPECT_TRUE(bal.Ativo());
    // Hands the device's waiting over to the false terminal, so it must be set before the first
    // reading.
    bal.Device().Dorme = balanca.pausa();
    // The reply is framed by STX and ETX, and its six digits count thousandths, so 002500 is 2.5.
    // The literal is split after \x02 because a hex escape takes in all hex digits that follow it.
    balanca.roteiro({{QByteArray("\x02" "002500\x03")}});
    EXPECT_EQ(lePesoBalanca(componentes, 1000), kiv::platform::Decimal::parse(u"2.5"));
    // A reading sends a single ENQ byte to the scale and nothing else.
    EXPECT_EQ(balanca.todoRecebido(), QByteArray("\x05"));
    // Where only a weight will do, a status is a failure with its meaning.
    balanca.roteiro({{QByteArray("\x02" "+III,III\x03")}});
    try {
        (void)pesoDaBalanca(componentes, 1000);
        ADD_FAILURE() << "an unstable weight passed";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Peso instável");
    }

    // Saved again with a port that is not there: the alert, and the scale stays off.
    v.cbbBalanca_Porta = QStringLiteral("/dev/ttyKIV_nao_existe");
    EXPECT_FALSE(roda(v));
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta|Porta /dev/ttyKIV_nao_existe não encontrada")});
    // The scale was on after the first run. A failed change must switch it off, or sales would go
    // on reading through the old port.
    EXPECT_FALSE(bal.Ativo());
    // No scale chosen (the list without selection): reading says so.
    alertas.clear();
    v.cbbBalanca_Modelo = -1;
    v.cbbBalanca_Porta.clear();
    // Having no scale is a valid setting, so the run succeeds without an alert and the message
    // comes only when a weight is asked for.
    EXPECT_TRUE(roda(v));
    try {
        (void)lePesoBalanca(componentes, 300);
        ADD_FAILURE() << "read without a scale";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nenhuma balança configurada");
    }
    // No model is chosen at this point, and the baud rate is still converted, so bad text is
    // reported even without a scale.
    v.cbbBalanca_Baud = QStringLiteral("rapido");
    EXPECT_FALSE(roda(v));
    EXPECT_EQ(alertas, QStringList {QStringLiteral("Alerta|'rapido' não é um valor inteiro válido")});

    // A document setting that fails does not keep the scale from its settings.
    alertas.clear();
    v = valores();
    v.cbbCryptLib = QStringLiteral("cryQualquer");
    v.cbbBalanca_Modelo = 1;
    v.cbbBalanca_Porta = balanca.porta();
    // The run as a whole fails with one alert for the library, yet the scale must end up with its
    // new model and switched on.
    EXPECT_FALSE(roda(v));
    ASSERT_EQ(alertas.size(), 1);
    EXPECT_TRUE(alertas.first().contains(QStringLiteral("cryQualquer")));
    EXPECT_EQ(bal.Modelo(), kiv::devices::TZUDaBALModelo::balFilizola);
    EXPECT_TRUE(bal.Ativo());
}

// "Verificar Sefaz" asks the program's NF-e component, as configured, and shows the reason of the reply.
TEST(VerificaSefaz, TheConfiguredComponentAsksTheStatusService)
{
    // Uses its own set of components and sets them by hand, so the test covers the query alone and
    // not configura_componentes.
    ComponentesPrograma componentes;
    kiv::fiscal::nfe::testing::FakeSefaz sefaz;
    // Directs the component's requests for RS to the false service, so nothing goes out to the
    // real one.
    sefaz.configurar(*componentes.ZUDaNFe1, {QStringLiteral("RS")});
    componentes.nfe->WebServices().setUF(QStringLiteral("RS"));
    componentes.nfe->WebServices().Ambiente = kiv::fiscal::TZUDaTipoAmbiente::taHomologacao;
    // Saving is switched off in both places so that the query leaves no XML files on disk.
    componentes.nfe->Geral().Salvar = false;
    componentes.nfe->WebServices().Salvar = false;
    componentes.nfe->Arquivos().setPathSchemas(qEnvironmentVariable("KIV_SOURCE_DIR")
                                               + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/"));
    // Two replies for the same service, given out in this order. 107 means in operation and 108
    // paused for the moment.
    sefaz.responder(QStringLiteral("NfeStatusServico"),
                    kiv::fiscal::nfe::testing::FakeSefaz::retConsStatServ(107, QStringLiteral("Servico em Operacao")));
    sefaz.responder(QStringLiteral("NfeStatusServico"),
                    kiv::fiscal::nfe::testing::FakeSefaz::retConsStatServ(108, QStringLiteral("Servico Paralisado Momentaneamente")));
    EXPECT_EQ(verificaSefaz(componentes), QStringLiteral("Servico em Operacao"));
    // A paused service is an answer like any other: its reason is returned as text and no
    // exception is thrown.
    EXPECT_EQ(verificaSefaz(componentes), QStringLiteral("Servico Paralisado Momentaneamente"));
    ASSERT_EQ(sefaz.pedidos(QStringLiteral("NfeStatusServico")).size(), 2);
    EXPECT_EQ(sefaz.autorizadores().first(), QStringLiteral("RS"));
    // tpAmb 2 is homologation in the NF-e layout, so the environment set on the component did
    // reach the request.
    EXPECT_EQ(sefaz.pedidos(QStringLiteral("NfeStatusServico")).first().valor(QStringLiteral("tpAmb")), QStringLiteral("2"));
}

} // namespace
