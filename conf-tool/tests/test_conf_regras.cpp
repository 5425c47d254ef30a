// The tool's rules that need no database: the text cleaning of the imports, the company's checks on
// leaving a box, and the INI editor's masking of secrets.
#include "conf-tool/ArquivoIni.h"
#include "conf-tool/EmpresaRegras.h"
#include "conf-tool/RotinasConf.h"
#include "platform/crypto/SecretProtector.h"
#include "platform/ini/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::conf_tool;

// Punctuation, brackets, blanks and the other signs tried here are dropped, while letters stay, as
// the last case shows.
TEST(RegrasConf, StripSignsLeavesTheDigitsOfPhonesAndDocuments)
{
    EXPECT_EQ(StripSigns(QStringLiteral("(51) 3333-4444")), QStringLiteral("5133334444"));
    EXPECT_EQ(StripSigns(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    EXPECT_EQ(StripSigns(QStringLiteral("a_b+c<d>e:f;g*h\\i")), QStringLiteral("abcdefghi"));
}

TEST(RegrasConf, CompanyBoxesAreCheckedAsTheyAreLeft)
{
    EXPECT_TRUE(cnpjEmpresaValido(QStringLiteral("00000000000000"))) << "fourteen zeros pass unchecked";
    // The check digits follow from the first twelve. The first weighted sum is 102, remainder 3 by
    // 11, so 11 - 3 = 8; the second is 120, remainder 10, so 1. Ending in 82 therefore fails.
    EXPECT_TRUE(cnpjEmpresaValido(QStringLiteral("11222333000181")));
    EXPECT_FALSE(cnpjEmpresaValido(QStringLiteral("11222333000182")));
    EXPECT_FALSE(cnpjEmpresaValido(QString())) << "an empty CNPJ is invalid";

    // valida is the verdict and guardada the text handed back, which can differ from what was
    // typed.
    struct Caso {
        const char* ie;
        const char* uf;
        bool valida;
        const char* guardada;
    };
    // Fourteen zeros pass even without a state. The exemption typed without its accent comes back
    // with it, and a refused number comes back unchanged, so the typed text is not lost.
    const Caso casos[] = {
        {"00000000000000", "", true, "00000000000000"},
        {"NAO CONTRIBUINTE", "RS", true, "NÃO CONTRIBUINTE"},
        {"NÃO CONTRIBUINTE", "RS", true, "NÃO CONTRIBUINTE"},
        {"ISENTO", "RS", true, "ISENTO"},
        {"123", "RS", false, "123"},
        {"", "RS", false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ie);
        const InscricaoEstadual r = confereInscricaoEstadual(QString::fromUtf8(c.ie), QString::fromLatin1(c.uf));
        EXPECT_EQ(r.valida, c.valida);
        EXPECT_EQ(r.valor, QString::fromUtf8(c.guardada));
    }

    EXPECT_EQ(confereTelefone(QStringLiteral("5133334444"), QStringLiteral("telefone1")), QString());
    // An empty answer means the number is accepted. Ten digits pass, these nine do not, and the
    // message repeats the field name given by the caller.
    EXPECT_EQ(confereTelefone(QStringLiteral("513333444"), QStringLiteral("telefone1")),
              QStringLiteral("Termine de digitar o telefone1"));
    // A phone is optional: a blank box is accepted, unlike a blank CNPJ.
    EXPECT_EQ(confereTelefone(QString(), QStringLiteral("Fax")), QString());

    EXPECT_EQ(nomeRegime(QStringLiteral("1")), QStringLiteral("Simples Nacional"));
    EXPECT_EQ(nomeRegime(QStringLiteral("2")), QStringLiteral("Simples Nacional excesso de Sublime de Receita Bruta"));
    EXPECT_EQ(nomeRegime(QStringLiteral("3")), QStringLiteral("Regime Normal"));
    EXPECT_EQ(nomeRegime(QStringLiteral("4")), QStringLiteral("MEI"));
    // A code outside the known ones gives an empty name.
    EXPECT_EQ(nomeRegime(QStringLiteral("9")), QString());
}

// Works on raw bytes at both ends, because the tests compare line breaks and encoding as well as
// text.
class IniTest : public ::testing::Test {
protected:
    QString grava(const QByteArray& bytes)
    {
        const QString caminho = dir.filePath(QStringLiteral("conf.ini"));
        QFile f(caminho);
        // Opened without the Text flag, so \r\n and single-byte accents reach the disk as given.
        // The file is closed when f goes out of scope, before the caller reads the path.
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return caminho;
    }
    QByteArray le(const QString& caminho)
    {
        QFile f(caminho);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // Must stay declared before segredos, which is built from its path; members are created in
    // order of declaration.
    QTemporaryDir dir;
    kiv::platform::crypto::SecretProtector segredos {dir.path()};
};

TEST_F(IniTest, SecretsAreNeverShownAndAnUnchangedSaveWritesTheSameFile)
{
    const QString senha = segredos.protect(QStringLiteral("banco123"), kiv::platform::crypto::SecretKind::LocalSetting);
    // Mixes what a save could disturb: \r\n breaks, an accented comment, two protected values and
    // a secret key with no value.
    const QByteArray original = "[BANCO]\r\nSERVIDOR=127.0.0.1:5432\r\nSENHA=" + senha.toUtf8()
                                + "\r\n; São Paulo\r\n[NFCE]\r\nCSC=" + segredos.protect(QStringLiteral("ABC"),
                                                                              kiv::platform::crypto::SecretKind::LocalSetting).toUtf8()
                                + "\r\n[EMAIL]\r\nSENHA=\r\n";
    const QString caminho = grava(original);
    const TextoIni lido = leArquivoIni(caminho);
    EXPECT_TRUE(lido.texto.contains(QStringLiteral("SENHA=********")));
    EXPECT_TRUE(lido.texto.contains(QStringLiteral("CSC=********")));
    EXPECT_FALSE(lido.texto.contains(senha)) << "not even the protected form is shown";
    // The editor text uses plain \n although the file has \r\n. Either ending is accepted, with or
    // without a last line break.
    EXPECT_TRUE(lido.texto.contains(QStringLiteral("[EMAIL]\nSENHA=\n")) || lido.texto.endsWith(QStringLiteral("[EMAIL]\nSENHA=")))
        << "an empty one stays empty";
    EXPECT_TRUE(lido.texto.contains(QStringLiteral("; São Paulo")));

    // The masks in the text stand for values that the save must recover through lido. Comparing
    // bytes covers those values together with the breaks and the comment.
    gravaArquivoIni(caminho, lido.texto, lido, segredos);
    EXPECT_EQ(le(caminho), original);
}

TEST_F(IniTest, ASecretTypedOrLeftInClearIsWrittenProtectedAndOthersAsTyped)
{
    // SENHA appears in two sections, so old values have to be matched by section as well as by
    // key.
    const QString caminho = grava("[BANCO]\nSENHA=antiga\n[CENTRAL]\nSENHA=x\n[LOJA]\nTOKEN=abc\nSENHA_API=loja469\n");
    const TextoIni lido = leArquivoIni(caminho);
    EXPECT_FALSE(lido.texto.contains(QStringLiteral("antiga")));
    EXPECT_FALSE(lido.texto.contains(QStringLiteral("abc"))) << "any secret key is masked";
    QString editado = lido.texto;
    // Both passwords show the same mask; including the section header in the search changes
    // CENTRAL's alone and leaves BANCO's masked.
    editado.replace(QStringLiteral("[CENTRAL]\nSENHA=********"), QStringLiteral("[CENTRAL]\nSENHA=nova"));
    gravaArquivoIni(caminho, editado, lido, segredos);

    const kiv::platform::IniFile ini(caminho);
    const QString banco = ini.readString(QStringLiteral("BANCO"), QStringLiteral("SENHA"));
    const QString central = ini.readString(QStringLiteral("CENTRAL"), QStringLiteral("SENHA"));
    EXPECT_TRUE(kiv::platform::crypto::SecretProtector::isProtected(banco)) << banco.toStdString();
    // antiga was in clear on disk and its mask was left untouched, so the save itself must protect
    // the old value.
    EXPECT_EQ(segredos.unprotect(banco), QStringLiteral("antiga"));
    EXPECT_TRUE(kiv::platform::crypto::SecretProtector::isProtected(central));
    EXPECT_EQ(segredos.unprotect(central), QStringLiteral("nova"));
    // the store's access code, which the store push reads back
    const QString loja = ini.readString(QStringLiteral("LOJA"), QStringLiteral("SENHA_API"));
    EXPECT_TRUE(kiv::platform::crypto::SecretProtector::isProtected(loja)) << loja.toStdString();
    EXPECT_EQ(segredos.unprotect(loja), QStringLiteral("loja469"));
    // a key the programs read as written is written as it was
    EXPECT_EQ(ini.readString(QStringLiteral("LOJA"), QStringLiteral("TOKEN")), QStringLiteral("abc"));
    EXPECT_FALSE(le(caminho).contains("\r\n")) << "the file keeps its line breaks";
}

TEST_F(IniTest, TheFileKeepsItsOwnEncoding)
{
    // Windows-1252 "ã" and an accent in a comment
    const QString caminho = grava("[GERAL]\r\nCIDADE=S\xe3o Paulo\r\n");
    // \xe3 followed by o is not valid UTF-8, so the reader has to recognise the single-byte
    // encoding for the ã to appear.
    const TextoIni lido = leArquivoIni(caminho);
    EXPECT_TRUE(lido.texto.contains(QStringLiteral("São Paulo")));
    gravaArquivoIni(caminho, lido.texto, lido, segredos);
    // Saving as UTF-8 would turn the one byte \xe3 into two, so equal bytes show that the encoding
    // found on reading is used again on writing.
    EXPECT_EQ(le(caminho), QByteArray("[GERAL]\r\nCIDADE=S\xe3o Paulo\r\n"));
}
