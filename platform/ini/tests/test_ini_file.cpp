// IniFile over a "conf.ini" with the quirks of real workstation files.
#include "platform/ini/IniFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using kiv::platform::ini_test::bytesOf;
using kiv::platform::ini_test::fixture;
using kiv::platform::ini_test::put;
using kiv::platform::IniError;
using kiv::platform::IniFile;
using kiv::platform::TextEncoding;

// Runs IniFile against a copy of the fixture conf.ini and against small texts, and checks both
// what it reads and the exact bytes it saves. Each ConfIni test gets its own temporary folder and
// copy, so a save never reaches the data in the source tree. Writes stay in memory until save()
// puts them on disk; the tests then compare the file's bytes or open it again with a second
// IniFile. The expected values repeat the fixture's content, so the two must change together.
class ConfIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // file.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("conf.ini"));
        ASSERT_TRUE(QFile::copy(fixture("conf.ini"), path));
        // QFile::copy carries the permissions over too, so a read-only source tree would give a
        // read-only conf.ini; this makes the copy writable whatever the source had.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Removed with all it holds when the test object is destroyed.
    QTemporaryDir dir;
    QString path;
};

TEST_F(ConfIni, ReadsNamesCaseBlindAndBlanksIgnored)
{
    const IniFile ini(path);
    EXPECT_TRUE(ini.existed());
    EXPECT_EQ(ini.encoding(), TextEncoding::Windows1252);
    struct Row {
        const char* section;
        const char* key;
        const char* expected;
    } rows[] = {
        {"GERAL", "ABERTURA_CAIXA ", "Conectado"}, // asked with the trailing blank
        {"geral", "abertura_caixa", "Conectado"},
        {" GERAL ", "VERSAO ", "3.2.1"},           // blanks around the key and the value in the file
        {"BANCO", "SENHA", "segr=edo"},            // the rest of the line after the first "="
        {"GERAL", "CAMINHO_DFE", "C:\\KIV\\Docs\\"},
        {"GERAL", "LOGO", "C:\\Imagens\\Logotipo A\u00e7\u00e3o.png"}, // Windows-1252 text
        {"NFE", "AMBIENTE", "1"},                  // the first of two counts
        {"NFE", "IMPRESSORA", "\"HP LaserJet\""},  // raw: quotes stay
    };
    // The default passed below equals none of the expected values, so a lookup that misses its key
    // cannot pass by chance.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.key);
        EXPECT_EQ(ini.readString(QString::fromUtf8(row.section), QString::fromUtf8(row.key), QStringLiteral("default")),
                  QString::fromUtf8(row.expected));
    }
    // A key present with an empty value is present.
    EXPECT_EQ(ini.readString(u"GERAL", u"LOG", QStringLiteral("NAO")), QString());
    // readString alone cannot tell "LOG=" from a missing key when the default is empty;
    // valueExists can.
    EXPECT_TRUE(ini.valueExists(u"GERAL", u"LOG"));
    // Defaults for what is missing; the second [GERAL] is never looked at.
    EXPECT_EQ(ini.readString(u"GERAL", u"EXTRA", QStringLiteral("x")), "x");
    EXPECT_EQ(ini.readString(u"GERAL", u"CAMINHO_SERVIDOR "), QString());
    EXPECT_EQ(ini.readString(u"PIX", u"AMBIENTE", QStringLiteral("HOMOLOGA\u00c7\u00c3O")), u"HOMOLOGA\u00c7\u00c3O");
    // Asking for a key of [PIX] with a default, as above, does not create the section.
    EXPECT_FALSE(ini.sectionExists(u"PIX"));
    EXPECT_FALSE(ini.valueExists(u"NFE", u"linha sem igual"));
    // Lines before the first section and comments give nothing.
    EXPECT_FALSE(ini.valueExists(u"BANCO", u"; Configura\u00e7\u00e3o da esta\u00e7\u00e3o"));
}

TEST_F(ConfIni, TypedReadersWithDefaults)
{
    const IniFile ini(path);
    EXPECT_EQ(ini.readInteger(u"NFE", u"AMBIENTE", 0), 1);
    // The file has 0x1F, read as hexadecimal: 1 * 16 + 15 = 31.
    EXPECT_EQ(ini.readInteger(u"TEF", u"INICIAL", 0), 31);
    // The file has -$10: "$" also marks hexadecimal and the sign stands before it, so 16 becomes
    // -16.
    EXPECT_EQ(ini.readInteger(u"TEF", u"NEGATIVO", 0), -16);
    EXPECT_EQ(ini.readInteger(u"TEF", u"TEXTO", 7), 7);   // not an integer
    EXPECT_EQ(ini.readInteger(u"GERAL", u"LOG", 7), 7);   // empty
    EXPECT_EQ(ini.readInteger(u"GERAL", u"VERSAO", 7), 7); // "3.2.1"
    EXPECT_EQ(ini.readInteger(u"NFCE", u"PREVIEW", 1), 1); // missing
    EXPECT_FALSE(ini.readBool(u"TEF", u"CONFIRMAR", true));
    EXPECT_TRUE(ini.readBool(u"TEF", u"INICIAL", false));  // any integer other than 0
    EXPECT_TRUE(ini.readBool(u"TEF", u"TEXTO", true));     // no integer: the default
    EXPECT_TRUE(ini.readBool(u"TEF", u"AUSENTE", true));
    // N does not fit in 32 bits and gives the default, not a truncated number; M and L are the
    // largest and smallest values that still fit.
    const IniFile big = IniFile::fromText(u"[A]\nN=99999999999\nM=2147483647\nL=-2147483648\n");
    EXPECT_EQ(big.readInteger(u"A", u"N", 5), 5);
    EXPECT_EQ(big.readInteger(u"A", u"M", 5), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so its negation would
    // not be an int literal.
    EXPECT_EQ(big.readInteger(u"A", u"L", 5), -2147483647 - 1);
}

TEST_F(ConfIni, ListsSectionsAndKeysOnce)
{
    const IniFile ini(path);
    // The two sections [ geral ] and [GERAL] count as one name, listed in the spelling of the
    // first and without its inner blanks.
    EXPECT_EQ(ini.sections(), QStringList({"BANCO", "geral", "NFE", "TEF"}));
    // AMBIENTE and ambiente are one key, and the line without "=" is none.
    EXPECT_EQ(ini.keys(u"nfe"), QStringList({"AMBIENTE", "IMPRESSORA"}));
    const auto values = ini.sectionValues(u"BANCO");
    // Fatal, because the next check indexes the list; the pairs come in file order, so SENHA, the
    // third line of [BANCO], is at 2.
    ASSERT_EQ(values.size(), 4);
    EXPECT_EQ(values[2], qMakePair(QStringLiteral("SENHA"), QStringLiteral("segr=edo")));
    EXPECT_TRUE(ini.keys(u"NADA").isEmpty());
}

// Mixes changed keys, new keys and a new section in one save, then compares the whole file, so
// that a moved comment, a trimmed blank or a touched second [GERAL] would show.
TEST_F(ConfIni, SaveRewritesInPlaceKeepingEveryOtherLine)
{
    IniFile ini(path);
    ini.writeString(u"GERAL", u"ABERTURA_CAIXA", u"Desconectado"); // exists: keeps its place
    // The new line goes after XMLSIGNLIB and before the blank line that parts the sections, not
    // after that blank line.
    ini.writeString(u"GERAL", u"CAMINHO_SERVIDOR", u"\\\\servidor\\kiv"); // new: after the last key of [ geral ]
    ini.writeString(u"NFE", u"IMPRESSORA", u"Impressora Fiscal");
    ini.writeInteger(u"NFE", u"ambiente", 2);                        // the first AMBIENTE, spelling kept
    // An empty value is still a write: it creates both [EMAIL] and the line "SSL_TYPE=".
    ini.writeString(u"EMAIL", u"SSL_TYPE", u"");                       // new section at the end
    ini.writeBool(u"EMAIL", u"AUTENTICACAO", true);
    ini.writeString(u"GERAL", u"LOGO", u"C:\\Log\u00f3tipo \u20ac \u4e2d.png"); // "€" is in the code page, the ideogram not
    EXPECT_TRUE(ini.isModified());
    ini.save();
    EXPECT_FALSE(ini.isModified());

    // In the code page: \xe7 "ç", \xe3 "ã", \xf3 "ó", \xf4 "ô", \x80 "€".
    const QByteArray expected = "; Configura\xe7\xe3o da esta\xe7\xe3o\r\n"
                                "[BANCO]\r\n"
                                "SERVIDOR=127.0.0.1\r\n"
                                "USUARIO=kiv\r\n"
                                "SENHA=segr=edo\r\n"
                                "BANCO=kiv\r\n"
                                "\r\n"
                                "[ geral ]\r\n"
                                "ABERTURA_CAIXA=Desconectado\r\n"
                                "  VERSAO = 3.2.1  \r\n"
                                "CAMINHO_DFE=C:\\KIV\\Docs\\\r\n"
                                "LOGO=C:\\Log\xf3tipo \x80 ?.png\r\n"
                                "LOG=\r\n"
                                "XMLSIGNLIB=xsLibXML2\r\n"
                                "CAMINHO_SERVIDOR=\\\\servidor\\kiv\r\n"
                                "\r\n"
                                "; documentos eletr\xf4nicos\r\n"
                                "[NFE]\r\n"
                                "AMBIENTE=2\r\n"
                                "ambiente=2\r\n"
                                "IMPRESSORA=Impressora Fiscal\r\n"
                                "linha sem igual\r\n"
                                "[TEF]\r\n"
                                "CONFIRMAR=0\r\n"
                                "INICIAL=0x1F\r\n"
                                "NEGATIVO=-$10\r\n"
                                "TEXTO=SIM\r\n"
                                "[GERAL]\r\n"
                                "ABERTURA_CAIXA=Desconectado\r\n"
                                "EXTRA=segunda se\xe7\xe3o\r\n"
                                "[EMAIL]\r\n"
                                "SSL_TYPE=\r\n"
                                "AUTENTICACAO=1\r\n";
    // Compared as bytes, since decoded text would hide a change of encoding.
    EXPECT_EQ(bytesOf(path), expected);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"conf.ini"}); // no temporary left behind

    // A second object reads what is on disk, not what the first still holds: the ideogram is lost
    // for good and comes back as "?".
    const IniFile again(path);
    EXPECT_EQ(again.readString(u"GERAL", u"LOGO"), u"C:\\Log\u00f3tipo \u20ac ?.png");
    // The key is present and empty, so the default "x" is not used.
    EXPECT_EQ(again.readString(u"email", u"SSL_TYPE", QStringLiteral("x")), QString());
}

TEST_F(ConfIni, UntouchedFileSavesByteForByte)
{
    IniFile ini(path);
    // The trailing blank in the name still finds the existing key, so this neither adds a line nor
    // marks the file as modified.
    ini.writeString(u"GERAL", u"ABERTURA_CAIXA ", u"Conectado"); // same value: no change
    EXPECT_FALSE(ini.isModified());
    ini.save();
    EXPECT_EQ(bytesOf(path), bytesOf(fixture("conf.ini")));
}

TEST(IniFile, MissingFileGivesDefaultsAndCanBeCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conf.ini"));
    // A missing file is no error for the constructor; existed() is how a caller learns of it.
    IniFile ini(path);
    EXPECT_FALSE(ini.existed());
    EXPECT_EQ(ini.readString(u"GERAL", u"VERSAO", QStringLiteral("1")), "1");
    EXPECT_TRUE(ini.sections().isEmpty());
    ini.writeString(u"GERAL", u"VERSAO", u"2");
    ini.save();
    // A file made from nothing gets CRLF line breaks and no byte-order mark.
    EXPECT_EQ(bytesOf(path), QByteArray("[GERAL]\r\nVERSAO=2\r\n"));
}

// A lone \xe9 before a line break is not valid UTF-8, so the third row falls back to the code
// page, while \xc3\xa9 in the first is one UTF-8 letter.
TEST(IniFile, KeepsLineBreaksAndEncodingOfTheFile)
{
    struct Row {
        const char* name;
        QByteArray before;
        TextEncoding encoding;
        const char16_t* readBack; // the value of [A] X
        QByteArray after;         // once [A] Y=1 is written
    } rows[] = {
        {"LF and UTF-8 edited by hand", "[A]\nX=Caf\xc3\xa9\n", TextEncoding::Utf8, u"Caf\u00e9",
         "[A]\nX=Caf\xc3\xa9\nY=1\n"},
        {"UTF-8 with a byte-order mark, no final break", "\xEF\xBB\xBF[A]\r\nX=\xc3\xa7", TextEncoding::Utf8WithBom,
         u"\u00e7", "\xEF\xBB\xBF[A]\r\nX=\xc3\xa7\r\nY=1"},
        {"code page with LF", "[A]\nX=Caf\xe9\n", TextEncoding::Windows1252, u"Caf\u00e9", "[A]\nX=Caf\xe9\nY=1\n"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("conf.ini"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // put() truncates what the previous row left and closes the file on return, so IniFile
        // finds all the bytes on disk.
        put(path, row.before);
        IniFile ini(path);
        EXPECT_EQ(ini.encoding(), row.encoding);
        EXPECT_EQ(ini.readString(u"A", u"X"), QString::fromUtf16(row.readBack));
        ini.writeString(u"A", u"Y", u"1");
        ini.save();
        // In the second row a CRLF is added between X and Y, and the file still ends without a
        // break, as it did before.
        EXPECT_EQ(bytesOf(path), row.after);
    }
}

TEST(IniFile, DeletesKeysAndSections)
{
    IniFile ini = IniFile::fromText(u"[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=3\r\n[a]\r\nX=9\r\n");
    EXPECT_TRUE(ini.deleteKey(u"a", u"x"));
    EXPECT_FALSE(ini.valueExists(u"A", u"X"));
    // The second [a] still has an X, but deletion looks only at the first section of that name, so
    // there is nothing left to delete.
    EXPECT_FALSE(ini.deleteKey(u"A", u"X"));
    EXPECT_TRUE(ini.eraseSection(u"B"));
    EXPECT_FALSE(ini.sectionExists(u"B"));
    EXPECT_EQ(ini.toText(), QStringLiteral("[A]\r\nY=2\r\n[a]\r\nX=9\r\n"));
    EXPECT_TRUE(ini.eraseSection(u"A"));
    EXPECT_EQ(ini.readString(u"A", u"X"), "9"); // the next section of that name now counts
}

TEST(IniFile, RefusesWritesThatWouldBreakTheFile)
{
    IniFile ini;
    // Written as it is, this value would end the SENHA line and open a [BANCO] section of its own.
    EXPECT_THROW(ini.writeString(u"GERAL", u"SENHA", u"a\r\n[BANCO]"), IniError);
    EXPECT_THROW(ini.writeString(u"GE]RAL", u"X", u"1"), IniError);
    // The line "A=B=1" would read back as key A with value "B=1", because the first "=" splits it.
    EXPECT_THROW(ini.writeString(u"GERAL", u"A=B", u"1"), IniError);
    // Blanks around names are ignored, which leaves this one empty.
    EXPECT_THROW(ini.writeString(u"GERAL", u" ", u"1"), IniError);
    EXPECT_THROW(ini.save(), IniError); // no file
    // The refused writes left nothing behind, not even an empty [GERAL].
    EXPECT_TRUE(ini.sections().isEmpty());

    // The missing folder goes unnoticed while the object is built and written to; the error comes
    // only from save().
    IniFile elsewhere(QStringLiteral("/nonexistent-folder-kiv/conf.ini"));
    elsewhere.writeString(u"A", u"B", u"C");
    EXPECT_THROW(elsewhere.save(), IniError);
}

} // namespace
