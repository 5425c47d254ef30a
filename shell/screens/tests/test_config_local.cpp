// The local-settings window over a "conf.ini" with the file's quirks: load, change, save, reload.
#include "platform/crypto/SecretProtector.h"
#include "platform/db/MemDataset.h"
#include "platform/ini/ApiListFile.h"
#include "platform/ini/CertificateListFile.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/testing/FakeDialogService.h"
#include "shell/screens/TfrmConfiguracao_Local.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::IniFile;
using kiv::platform::crypto::SecretProtector;
using kiv::platform::db::FieldType;
using kiv::platform::db::MemDataset;
using kiv::platform::ui::DialogButton;
using kiv::platform::ui::testing::FakeDialogService;

namespace {

// Gives each test an empty temporary folder, two in-memory datasets and a dialog service that
// records its calls. The fixture is built anew for every test, so no file, row or dialog passes
// from one to the next.
class ConfigLocalTest : public ::testing::Test {
protected:
    // The fields must be declared before createDataset. A fatal failure here keeps the test body
    // from running.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        cert.addField(QStringLiteral("certificado"), FieldType::String, 60);
        cert.addField(QStringLiteral("senha"), FieldType::String, 255);
        cert.addField(QStringLiteral("nome"), FieldType::String, 60);
        cert.addField(QStringLiteral("validade"), FieldType::Date);
        cert.addField(QStringLiteral("url"), FieldType::String, 250);
        cert.addField(QStringLiteral("caminho"), FieldType::String, 250);
        cert.createDataset();
        api.addField(QStringLiteral("id"), FieldType::Integer);
        for (const char* n : {"url", "token", "caminho", "login", "preco_padrao", "ftp_host", "ftp_usuario", "ftp_senha",
                              "ftp_caminho", "atu_pedidos", "atu_produtos", "atu_clientes"})
            api.addField(QString::fromLatin1(n), FieldType::String, 250);
        api.createDataset();
    }

    // The file is closed when the helper returns, so the text is on disk before a window reads it.
    // A failed assertion leaves only this helper, not the test that called it.
    void escreve(const QString& texto)
    {
        QFile f(dir.filePath(QStringLiteral("conf.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }

    // Windows made in the same test share the folder, the datasets and the dialog service, so a
    // second one can read what the first saved. The services are passed by value: a change to the
    // caller's copy afterwards does not reach a window already made.
    std::unique_ptr<TfrmConfiguracao_Local> janela(ServicosConfiguracaoLocal s = {})
    {
        auto w = std::make_unique<TfrmConfiguracao_Local>(cert, api, dialogs, protector, dir.path(), dir.path(),
                                                          std::move(s));
        // Fixes which templates exist, so "VELHO.fr3" in the round-trip file names one that is not
        // in the list.
        w->setModelosNfse({QStringLiteral("DANFSE.fr3"), QStringLiteral("DANFSE_ABRASF.fr3")});
        return w;
    }

    // The folder must stay declared above the protector, whose initialiser takes its path; members
    // are initialised in the order of declaration.
    QTemporaryDir dir;
    SecretProtector protector{dir.path()};
    FakeDialogService dialogs;
    MemDataset cert;
    MemDataset api;
};

// Loads a file full of oddities, changes four values, saves, and then checks the raw text, the
// parsed values and a second window. Saving must mend the values the window owns and leave the
// rest of the file alone.
TEST_F(ConfigLocalTest, RoundTripKeepsTheFileQuirks)
{
    // This secret is stored protected and the NFSE password plain; both have to appear in clear
    // text in their edits.
    const QString csc = protector.protect(QStringLiteral("CSC-123"), kiv::platform::crypto::SecretKind::LocalSetting);
    // Mixes keys the window edits with ones it must only carry along, such as OUTRA and the BANCO
    // section. It also has blanks around an equals sign, text where a number belongs and a Windows
    // library name.
    escreve(QStringLiteral("[BANCO]\r\nSERVIDOR=db.loja\r\nSENHA=x\r\n"
                           "[GERAL]\r\nABERTURA_CAIXA=Conectado\r\nCAIXA_IMPRIME = nao\r\nVERSAO=2024.1\r\n"
                           "CAMINHO_SERVIDOR=\\\\srv\\kiv\r\nOUTRA=fica\r\nSSLLIB=libWinCrypt\r\n"
                           "[NFE]\r\nAMBIENTE=um\r\n"
                           "[NFCE]\r\nCSC=%1\r\nPREVIEW=0\r\n"
                           "[NFSE]\r\nSENHA=senha-plana\r\nMODELO_IMP=VELHO.fr3\r\nMARGEM_ESQUERDA=7\r\n"
                           "[TEF]\r\nCONFIRMAR=5\r\nTRANSACAO=estornar\r\n")
               .arg(csc));
    auto w = janela();
    w->carrega();

    struct Caso {
        const char* controle;
        const char* esperado;
    };
    const Caso lidos[] = {
        {"cbbAbertura_Caixa", "Conectado"},  // key asked for with a trailing blank
        {"cbbCaixa_Imprime", "NAO"},         // list matched case-blind, entry's own text
        {"edtVersao", "2024.1"},
        {"edtCaminho_Servidor", "\\\\srv\\kiv"},
        {"rgAmbiente_NFE", "1"},             // no integer: the default, homologation, as invoicing reads it
        {"rgNfcePreview", "0"},
        {"edtCSC", "CSC-123"},               // protected form
        {"edtnfseSenha", "senha-plana"},     // plain form
        {"cbbNfse_modelo_imp", ""},          // template no longer there
        {"cbbXmlSignLib", "xsLibXML2"},      // default differs in case from the entry
        {"cbbCryptLib", "cryOpenSSL"},      // the libraries this system has
        {"cbbSSLLib", "libOpenSSL"},         // a Windows library in the file runs on it
        {"cbbSmtpSSL_Type", ""},             // default "NAO" is no entry
        {"cbbBalanca_Porta", ""},
        {"cbbBalanca_Modelo", ""},
        {"chkConfirmarAutomaticamente", "1"}, // any integer but 0
        {"cbbTransacaoPendente", "Estornar"},
        {"edtNfce_Serie", "001"},
        {"cbbPix_Ambiente", "HOMOLOGAÇÃO"},
    };
    // The trace names the control, since a bare comparison would not tell which row failed.
    for (const Caso& c : lidos) {
        SCOPED_TRACE(c.controle);
        EXPECT_EQ(w->texto(QString::fromLatin1(c.controle)), QString::fromUtf8(c.esperado));
    }
    // Looks at every entry on offer, because a correct selection alone would not show that a
    // Windows library can still be picked.
    for (const char* lista : {"cbbSSLLib", "cbbCryptLib", "cbbHttpLib", "cbbXmlSignLib"})
        for (int i = 0; i < w->findChild<QComboBox*>(QString::fromLatin1(lista))->count(); ++i)
            EXPECT_FALSE(w->findChild<QComboBox*>(QString::fromLatin1(lista))->itemText(i).contains(QLatin1String("Win")))
                << lista << " offers a Windows library";
    // Both combos read as empty text, so only the index tells a chosen empty entry (0) from no
    // choice at all (-1).
    EXPECT_EQ(w->indice(QStringLiteral("cbbBalanca_Porta")), 0);      // the empty first entry
    EXPECT_EQ(w->indice(QStringLiteral("cbbBalanca_Modelo")), -1);
    // edits of an older layout: there, but never loaded
    for (const char* nome : {"edtCaminho_Salvar_Nfe", "edtCaminho_Salvar_Nfce", "edtCaminho_Salvar_Nfse",
                             "edtCaminho_Salvar_Mdfe", "edtNfse_Margem_esq", "edtAvanco_Impressora"}) {
        SCOPED_TRACE(nome);
        auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(nome));
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->text().isEmpty());
    }
    EXPECT_TRUE(w->findChild<QLineEdit*>(QStringLiteral("edtCaminho_Salvar_Nfce"))->isReadOnly());
    EXPECT_FALSE(w->findChild<QLineEdit*>(QStringLiteral("edtCaminho_Salvar_Nfse"))->isReadOnly());

    // Two secrets typed by hand, a radio choice and a list value in the wrong case: "toledo" has
    // to be saved with the entry's own spelling, "Toledo".
    w->setTexto(QStringLiteral("edtSMTPSenha"), QStringLiteral("smtp-segredo"));
    w->setTexto(QStringLiteral("edtTef_Empresa"), QStringLiteral("token-parceiro"));
    w->setIndice(QStringLiteral("rgNfcePreview"), 1);
    w->setTexto(QStringLiteral("cbbBalanca_Modelo"), QStringLiteral("toledo"));
    w->btn1Click();
    // No dialog means that the save was not refused.
    EXPECT_TRUE(dialogs.calls().isEmpty());

    const IniFile salvo(dir.filePath(QStringLiteral("conf.ini")));
    const QString texto = salvo.toText();
    // The raw text is checked besides the parsed values, because a reader that trims key names
    // would hide a key written with a trailing blank.
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nABERTURA_CAIXA=Conectado\r\n")));
    // Either spacing around the equals sign will do; what matters is the value in the list's own
    // capitals.
    EXPECT_TRUE(texto.contains(QStringLiteral("\r\nCAIXA_IMPRIME=NAO\r\n")) || texto.contains(QStringLiteral("CAIXA_IMPRIME = NAO")));
    EXPECT_FALSE(texto.contains(QStringLiteral("ABERTURA_CAIXA ")));
    EXPECT_EQ(salvo.readString(u"GERAL", u"VERSAO"), QStringLiteral("2024.1"));
    // One match shows that the key was replaced in place and not written a second time.
    EXPECT_EQ(texto.count(QStringLiteral("\nVERSAO")), 1);
    EXPECT_EQ(salvo.readString(u"BANCO", u"SERVIDOR"), QStringLiteral("db.loja"));
    // Both keys of this section are still there after the save.
    EXPECT_EQ(salvo.keys(u"BANCO").size(), 2);
    EXPECT_EQ(salvo.readString(u"GERAL", u"OUTRA"), QStringLiteral("fica"));
    EXPECT_EQ(salvo.readString(u"GERAL", u"XMLSIGNLIB"), QStringLiteral("xsLibXML2"));
    // Present but empty is not the same as missing: with "x" as the default, a missing key would
    // read as "x" and an empty one as empty.
    EXPECT_TRUE(salvo.valueExists(u"EMAIL", u"SSL_TYPE"));
    EXPECT_EQ(salvo.readString(u"EMAIL", u"SSL_TYPE", QStringLiteral("x")), QString());
    EXPECT_EQ(salvo.readString(u"NFSE", u"MODELO_IMP", QStringLiteral("x")), QString());
    // What was shown is what gets saved: "um" was read as the default and is written as 1, and the
    // 5 in CONFIRMAR comes back as 1.
    EXPECT_EQ(salvo.readString(u"NFE", u"AMBIENTE"), QStringLiteral("1"));
    EXPECT_EQ(salvo.readString(u"NFCE", u"PREVIEW"), QStringLiteral("1"));
    EXPECT_EQ(salvo.readString(u"TEF", u"CONFIRMAR"), QStringLiteral("1"));
    EXPECT_EQ(salvo.readString(u"BALANCA", u"MODELO"), QStringLiteral("Toledo"));
    EXPECT_EQ(salvo.readString(u"BALANCA", u"PORTA", QStringLiteral("x")), QString());
    // Covers the ways a secret gets here: loaded protected, loaded plain and typed in the window.
    // Each must be stored in protected form, without its clear text, and unprotect to the original
    // value.
    for (const auto& [secao, chave, valor] : {std::tuple{u"NFCE", u"CSC", "CSC-123"},
                                              std::tuple{u"NFSE", u"SENHA", "senha-plana"},
                                              std::tuple{u"EMAIL", u"SENHA", "smtp-segredo"},
                                              std::tuple{u"TEF", u"EMPRESA", "token-parceiro"}}) {
        const QString gravado = salvo.readString(secao, chave);
        SCOPED_TRACE(gravado.toStdString());
        EXPECT_TRUE(SecretProtector::isProtected(gravado));
        EXPECT_FALSE(gravado.contains(QString::fromLatin1(valor)));
        EXPECT_EQ(protector.unprotect(gravado), QString::fromLatin1(valor));
    }
    // No certificate and no store account: no list file made (the program's folder may take no new file).
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("certificados.ini"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("api.xml"))));

    // A second window reads the saved file, which shows that the protected and corrected values
    // load again and not only that they were written.
    auto outra = janela();
    outra->carrega();
    EXPECT_EQ(outra->texto(QStringLiteral("edtSMTPSenha")), QStringLiteral("smtp-segredo"));
    EXPECT_EQ(outra->texto(QStringLiteral("edtCSC")), QStringLiteral("CSC-123"));
    EXPECT_EQ(outra->indice(QStringLiteral("rgNfcePreview")), 1);
    EXPECT_EQ(outra->texto(QStringLiteral("cbbBalanca_Modelo")), QStringLiteral("Toledo"));
}

// A folder that does not exist has to stop the save before it takes any effect: one alert, no
// settings file and no call to configure the components.
TEST_F(ConfigLocalTest, MissingDocumentFolderBlocksTheSave)
{
    int configurado = 0;
    ServicosConfiguracaoLocal s;
    s.configura_componentes = [&] { ++configurado; };
    auto w = janela(s);
    w->carrega();
    w->setTexto(QStringLiteral("edtCaminho_Dfe"), dir.filePath(QStringLiteral("nao_existe")));
    w->btn1Click();
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Caminho para salvar a NFe não existe"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("conf.ini"))));
    EXPECT_EQ(configurado, 0);

    // The same window is used again with a folder that exists, so the refusal must not have left
    // it unable to save.
    w->setTexto(QStringLiteral("edtCaminho_Dfe"), dir.path());
    w->btn1Click();
    EXPECT_EQ(configurado, 1);
    EXPECT_EQ(IniFile(dir.filePath(QStringLiteral("conf.ini"))).readString(u"NFE", u"CAMINHO_DFE"), dir.path());
}

// What the configuration found missing for the company's NFC-e is on the "NFCe" tab when the window opens, and
// follows a save that mends it.
TEST_F(ConfigLocalTest, TheNFCeTabTellsTheMissingAddresses)
{
    // Captured by reference in both services, so clearing it while the components are configured
    // changes what the window reads next.
    QString aviso = QStringLiteral("A tabela de serviços não tem o endereço da NFC-e de MG em produção");
    ServicosConfiguracaoLocal s;
    s.aviso_nfce = [&] { return aviso; };
    s.configura_componentes = [&] { aviso.clear(); };
    auto w = janela(s);
    w->FormShow();
    EXPECT_EQ(w->lblAvisoNfce->text(), aviso);
    // The test asks for isHidden, the label's own flag, because isVisible would also depend on its
    // parents being on screen.
    EXPECT_FALSE(w->lblAvisoNfce->isHidden());
    w->setTexto(QStringLiteral("edtCaminho_Dfe"), dir.path());
    // Saving has to configure the components first and read the warning afterwards; in the other
    // order the label would still show the old text.
    w->btn1Click();
    EXPECT_TRUE(w->lblAvisoNfce->isHidden());
}

// The first two cases are refused and the last two add a row. A file needs a password, while a
// certificate chosen by its serial does not.
TEST_F(ConfigLocalTest, AddingCertificates)
{
    auto w = janela();
    struct Caso {
        const char* nome;
        const char* serie;
        const char* caminho;
        const char* senha;
        // Null marks a case that must be accepted without an alert.
        const char* alerta;
    };
    const Caso casos[] = {
        {"serie e caminho", "ABC", "/tmp/c.pfx", "x",
         "Não pode ser selecionado o certificado e ser definido um camimho, escolha apenas uma alternativa"},
        {"caminho sem senha", "", "/tmp/c.pfx", "", "Digite a senha do certificado"},
        {"serie sem senha", "ABC", "", "", nullptr},
        {"arquivo com senha", "", "/tmp/c.pfx", "pfx-senha", nullptr},
    };
    // Rows expected so far: 0 after each of the two refusals, then 1 and 2.
    int linhas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this, an alert from the case before would be counted in this one.
        dialogs.clear();
        w->Edit1->setText(QString::fromLatin1(c.serie));
        w->edtCaminho->setText(QString::fromLatin1(c.caminho));
        w->Edit2->setText(QString::fromLatin1(c.senha));
        w->BitBtn1Click();
        if (c.alerta) {
            ASSERT_EQ(dialogs.calls().size(), 1);
            EXPECT_EQ(dialogs.last().text, QString::fromUtf8(c.alerta));
        } else {
            EXPECT_TRUE(dialogs.calls().isEmpty());
            ++linhas;
            EXPECT_TRUE(w->Edit1->text().isEmpty());
            EXPECT_TRUE(w->Edit2->text().isEmpty());
            // Adding empties the serial and the password but leaves the path in place, which is
            // why each case sets all three edits again.
            EXPECT_EQ(w->edtCaminho->text(), QString::fromLatin1(c.caminho));
        }
        EXPECT_EQ(cert.recordCount(), linhas);
    }
    // The rows were only in the dataset until now; this save writes the list file that is read
    // back next.
    w->btn1Click();
    const auto lidos = kiv::platform::CertificateListFile::read(dir.filePath(QStringLiteral("certificados.ini")),
                                                                QDate::currentDate());
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0].certificado, QStringLiteral("ABC"));
    // The second row is the one with the file, and its password must be protected on disk just
    // like the secrets in conf.ini.
    EXPECT_TRUE(SecretProtector::isProtected(lidos[1].senha));
    EXPECT_EQ(protector.unprotect(lidos[1].senha), QStringLiteral("pfx-senha"));
}

// The id is the number of rows before the insert. Two inserts give 0 and 1, deleting the last
// leaves one row, and the next insert gets 1 again, so the file ends with ids 0 and 1.
TEST_F(ConfigLocalTest, ApiRowsTakeTheRowCountAsIdAndAreSavedProtected)
{
    auto w = janela();
    auto* token = w->findChild<QLineEdit*>(QStringLiteral("edtApi_Token"));
    auto* url = w->findChild<QLineEdit*>(QStringLiteral("edtApi_Url"));
    url->setText(QStringLiteral("https://loja.example/api"));
    token->setText(QStringLiteral("tok-1"));
    w->btn14Click();
    url->setText(QStringLiteral("https://loja2.example/api"));
    w->btn14Click();
    // The token is emptied after an insert, so it does not carry over to the next account.
    EXPECT_TRUE(token->text().isEmpty());
    // The answer must be set before the click, since deleting asks for confirmation.
    dialogs.answer(DialogButton::Ok);
    w->btn15Click();   // deletes the current (last) row
    w->btn14Click();   // gets the row count again: a repeated id
    const auto lidos = kiv::platform::ApiListFile::read(dir.filePath(QStringLiteral("api.xml")));
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0].id, 0);
    EXPECT_EQ(lidos[1].id, 1);
    EXPECT_TRUE(SecretProtector::isProtected(lidos[0].token));
    EXPECT_EQ(protector.unprotect(lidos[0].token), QStringLiteral("tok-1"));
    // The save button is never pressed in this test, so the settings file can only come from the
    // store account buttons.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("conf.ini"))));
}

// A failure in the mail or Sefaz service has to end in an alert with its own text, while one from
// the TEF menu goes on to the caller.
TEST_F(ConfigLocalTest, TestButtonsReportTheirOwnErrors)
{
    ServicosConfiguracaoLocal s;
    QString para;
    s.envia_email = [&](const QString& d, const QString& assunto, const QString&) {
        para = d;
        EXPECT_EQ(assunto, QStringLiteral("teste de sevidor"));
        throw std::runtime_error("sem rota");
    };
    // The expected timeout is checked inside the fake, and the weight comes back as text with a
    // decimal comma that the alert must repeat unchanged.
    s.le_peso = [](int timeout) {
        EXPECT_EQ(timeout, 3000);
        return QStringLiteral("1,250");
    };
    int finalizado = 0;
    // The menu fails while the closing call only counts, to show below that closing happens even
    // after an error.
    s.administrativo_tef = [] { throw std::runtime_error("tef caiu"); };
    s.finaliza_tef = [&] { ++finalizado; };
    auto w = janela(s);
    // With the input cancelled, the message still goes out, to the window's own test address, as
    // the check on the recipient shows.
    dialogs.cancelInput();
    w->btn7Click();
    EXPECT_EQ(para, QString::fromLatin1(TfrmConfiguracao_Local::kEmailTeste));
    EXPECT_EQ(dialogs.last().text, QStringLiteral("runtime_error erro: sem rota"));
    w->btn20Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Peso da balança: 1,250"));
    // "Verificar Sefaz" that cannot ask says why, in an alert of its own.
    s.verifica_sefaz = [] () -> QString { throw std::runtime_error("Nenhum certificado digital configurado"); };
    // A new window is needed because the first one has its own copy of the services, taken before
    // verifica_sefaz was set.
    auto sefaz = janela(s);
    sefaz->btn4Click();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Não foi possível consultar a Sefaz: Nenhum certificado digital configurado"));
    // The handler lets the exception through, yet the TEF session has been closed once by the time
    // it arrives.
    EXPECT_THROW(w->btn13Click(), std::runtime_error);
    EXPECT_EQ(finalizado, 1);
    // No permission service was given, and that counts as a refusal: the button stops at the
    // access message.
    w->btn19Click();
    EXPECT_EQ(dialogs.last().kind, kiv::platform::ui::testing::DialogKind::Message);
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
}

// Buttons whose work belongs to an area not in this version say so, as the menu does, instead of
// doing nothing.
TEST_F(ConfigLocalTest, ButtonsOfLaterAreasSayTheyAreNotAvailable)
{
    ServicosConfiguracaoLocal s;
    // Permission is granted so that a button with an access check gets past it; otherwise it would
    // answer that access is denied. The other services stay empty, which stands for an area that
    // is absent.
    s.tem_permissao = [](const QString&, const QString&) { return true; };
    auto w = janela(s);
    // Handlers are listed as member pointers so that one loop can call them; the names serve only
    // to identify a failure.
    const std::pair<const char*, void (TfrmConfiguracao_Local::*)()> botoes[] = {
        {"Verificar Sefaz", &TfrmConfiguracao_Local::btn4Click},
        {"certificate store", &TfrmConfiguracao_Local::SpeedButton1Click},
        {"scale Testar", &TfrmConfiguracao_Local::btn20Click},
        {"TEF Menu", &TfrmConfiguracao_Local::btn13Click},
        {"PSP chooser", &TfrmConfiguracao_Local::btn19Click},
        {"bank chooser", &TfrmConfiguracao_Local::btn17Click},
    };
    for (const auto& [nome, handler] : botoes) {
        SCOPED_TRACE(nome);
        dialogs.clear();
        ((*w).*handler)();
        // Stops the test here if the handler did nothing, since the next line needs a dialog to
        // look at.
        ASSERT_FALSE(dialogs.calls().isEmpty());
        EXPECT_EQ(dialogs.last().text, QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
    }
}

} // namespace
