// The certificate list ("certificados.ini") and the store-API list ("api.xml").
#include "platform/ini/ApiListFile.h"
#include "platform/ini/CertificateListFile.h"
#include "platform/ini/DataPacket.h"
#include "platform/ini/LocalTextFile.h"

#include "TestFiles.h"
#include "platform/testing/FileFaults.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kiv::platform::ini_test::bytesOf;
using kiv::platform::ini_test::fixture;
using namespace kiv::platform;

// Checks the certificate and store-API lists, the data packet under the latter, the text encoding,
// file names made from outside text, and files written whole or not at all. The list tests write
// rows, compare the bytes or the packet on disk and read them back. The last tests stop a write on
// its way, by folder rights, a killed process or a full disk, and look at what the folder holds
// afterwards. This fixed day is handed to the date readers as "today", so no result depends on the
// clock.
const QDate kToday(2026, 3, 15);

// The lines of a block are taken by their order, whatever key each one carries; only the text
// after the first "=" counts.
TEST(CertificateList, ReadsBlocksByPosition)
{
    const QList<CertificateEntry> rows = CertificateListFile::read(fixture("certificados.ini"), kToday);
    ASSERT_EQ(rows.size(), 2); // the blank line at the end is no block
    EXPECT_EQ(rows[0].certificado, "4F3A9C01");
    EXPECT_EQ(rows[0].senha, QString());
    EXPECT_EQ(rows[0].nome, "Loja Matriz");
    EXPECT_EQ(rows[0].validade, QDate(2026, 12, 31));
    EXPECT_EQ(rows[1].senha, "segredo=1");                    // after the first "=" only
    EXPECT_EQ(rows[1].nome, u"Filial S\u00e3o Jos\u00e9");     // Windows-1252
    // parseDate gives a null date for such text, and the reader puts the given day in its place.
    EXPECT_EQ(rows[1].validade, kToday);                       // not a date
    EXPECT_EQ(rows[1].caminho, "C:\\Certs\\filial.pfx");       // whatever the key of the line
    EXPECT_EQ(rows[1].url, "https://certs.example/filial");
    // A list that was never saved is an empty list, not an error.
    EXPECT_TRUE(CertificateListFile::read(QStringLiteral("/nonexistent-kiv/certificados.ini"), kToday).isEmpty());
}

TEST(CertificateList, ShortLastBlockAndDates)
{
    // The block stops after two of its six values: the missing texts are empty and the missing
    // date is the given day.
    const auto rows = CertificateListFile::parse(u"[1]\nCERTIFICADO=AB\nSENHA=x", kToday);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].certificado, "AB");
    EXPECT_EQ(rows[0].senha, "x");
    EXPECT_EQ(rows[0].nome, QString());
    EXPECT_EQ(rows[0].validade, kToday);
    EXPECT_TRUE(CertificateListFile::parse(u"", kToday).isEmpty());

    // Day, month, year is the one order accepted, so 2026-12-31 gives a null date, as does 31
    // February. A time after the date is ignored. With today in 2026, the year 30 is read as 2030
    // but 80 as 1980, not 2080.
    struct Row {
        const char* text;
        QDate expected;
    } dates[] = {
        {"31/12/2026", QDate(2026, 12, 31)}, {"1/2/2027", QDate(2027, 2, 1)}, {"05-06-2030", QDate(2030, 6, 5)},
        {"05.06.30", QDate(2030, 6, 5)},     {"05/06/80", QDate(1980, 6, 5)}, {"31/12/2026 00:00:00", QDate(2026, 12, 31)},
        {"31/02/2026", QDate()},             {"2026-12-31", QDate()},         {"", QDate()},
        {"abc", QDate()},
    };
    for (const Row& row : dates) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(CertificateListFile::parseDate(QString::fromLatin1(row.text), kToday), row.expected);
    }
}

TEST(CertificateList, WritesTheWholeFileAndReadsItBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("certificados.ini"));
    const QList<CertificateEntry> rows = {
        {QStringLiteral("4F3A9C01"), QString(), QStringLiteral("Matriz"), QDate(2026, 12, 31), QString(), QString()},
        {QString(), QStringLiteral("p=w"), QStringLiteral("S\u00e3o Jos\u00e9"), QDate(2027, 1, 2),
         QStringLiteral("C:\\c.pfx"), QString()},
    };
    CertificateListFile::write(path, rows);
    // Empty fields keep their line, because the reader goes by position: without "SENHA=" the name
    // would be read as the password.
    EXPECT_EQ(bytesOf(path), QByteArray("[1]\r\nCERTIFICADO=4F3A9C01\r\nSENHA=\r\nNOME=Matriz\r\nVALIDADE=31/12/2026\r\n"
                                        "CAMINHO=\r\nURL=\r\n"
                                        "[2]\r\nCERTIFICADO=\r\nSENHA=p=w\r\nNOME=S\xe3o Jos\xe9\r\nVALIDADE=02/01/2027\r\n"
                                        "CAMINHO=C:\\c.pfx\r\nURL=\r\n"));
    // The first row holds null strings that come back as empty ones; QString compares the two as
    // equal.
    EXPECT_EQ(CertificateListFile::read(path, kToday), rows);

    CertificateListFile::write(path, {});
    EXPECT_EQ(bytesOf(path), QByteArray()); // an empty list writes an empty file

    // A line break inside a value would add a line to the block and shift every field after it, so
    // the write is refused.
    EXPECT_THROW(CertificateListFile::write(path, {{QStringLiteral("A\nB"), {}, {}, kToday, {}, {}}}), IniError);
    EXPECT_THROW(CertificateListFile::write(QStringLiteral("/nonexistent-kiv/certificados.ini"), rows), IniError);
}

// The expected texts hold "&", "<" and ">" as plain characters: the reader has already resolved
// the XML escapes and the accented letters.
TEST(ApiList, ReadsAnOldPacketInTheCodePage)
{
    const QList<ApiAccount> rows = ApiListFile::read(fixture("api.xml"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].id, 0);
    EXPECT_EQ(rows[0].url, "https://loja.example/api/v1");
    EXPECT_EQ(rows[0].token, "tok&en");
    EXPECT_EQ(rows[0].caminho, "C:\\Loja");
    EXPECT_EQ(rows[0].login, u"Jo\u00e3o");
    EXPECT_EQ(rows[0].preco_padrao, "VAREJO");
    EXPECT_EQ(rows[0].ftp_senha, "s<e>nha");
    EXPECT_EQ(rows[0].ftp_caminho, "/imagens");
    EXPECT_EQ(rows[0].atu_produtos, "NAO");
    EXPECT_EQ(rows[1].id, 1);
    EXPECT_EQ(rows[1].login, "outra");
    EXPECT_EQ(rows[1].token, QString()); // null
    EXPECT_TRUE(ApiListFile::read(QStringLiteral("/nonexistent-kiv/api.xml")).isEmpty());
}

// This packet still carries its edits as rows beside the records they change. Reading must give
// the final state: the edit applied, the deleted record dropped, and the order of the others kept.
TEST(ApiList, PendingChangeLogReadsAsTheRecordsAre)
{
    const QList<ApiAccount> rows = ApiListFile::read(fixture("api-changelog.xml"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].url, "https://a.example");
    EXPECT_EQ(rows[1].id, 1);
    EXPECT_EQ(rows[1].url, "https://b.example"); // the change applied
    EXPECT_EQ(rows[1].login, "b");               // what the change left alone
    // The position in the list is not the id: the third row left has id 3.
    EXPECT_EQ(rows[2].id, 3);                    // the deleted record is gone
}

TEST(ApiList, WritesAPacketThatReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("api.xml"));
    ApiAccount a;
    a.id = 0;
    // The quotes and "&" here, and the "<" and ">" of the token, would break the XML attributes if
    // they were written unescaped.
    a.url = QStringLiteral("https://loja.example/?a=1&b=\"2\"");
    a.token = QStringLiteral("t<o>k\u00e9n");
    a.login = QStringLiteral("Jo\u00e3o");
    a.atu_pedidos = QStringLiteral("SIM");
    ApiAccount b;
    b.id = 1;
    b.url = QStringLiteral("https://outra.example");
    ApiListFile::write(path, {a, b});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(ApiListFile::read(path), (QList<ApiAccount>{a, b}));

    // Read as a bare packet, past ApiListFile, to check the field list itself: names, order and
    // widths are part of the format, not only the values.
    const auto packet = DataPacket::readFile(path);
    ASSERT_TRUE(packet.has_value());
    EXPECT_EQ(packet->fields, ApiListFile::fields());
    EXPECT_EQ(packet->fields[2].name, "token");
    EXPECT_EQ(packet->fields[2].width, 250);
    EXPECT_TRUE(bytesOf(path).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"));
    EXPECT_TRUE(bytesOf(path).contains("<FIELD attrname=\"id\" fieldtype=\"i4\"/>"));

    // Writing no rows must also clear the two accounts saved above.
    ApiListFile::write(path, {});
    EXPECT_TRUE(ApiListFile::read(path).isEmpty());
}

TEST(SecretListFiles, AreReadableByTheirOwnerOnly)
{
    QTemporaryDir dir;
    const QFileDevice::Permissions soDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Used as a mask as well: on Unix QFile::permissions also reports what the current user may
    // do, and those extra bits would spoil a comparison with soDono.
    const QFileDevice::Permissions todos = soDono | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    struct Caso {
        const char* nome;
        std::function<void(const QString&)> grava;
    } casos[] = {
        {"certificados.ini", [](const QString& p) { CertificateListFile::write(p, {}); }},
        {"api.xml", [](const QString& p) { ApiListFile::write(p, {}); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString path = dir.filePath(QString::fromLatin1(c.nome));
        c.grava(path);  // new
        EXPECT_EQ(QFile::permissions(path) & todos, soDono);
        // The second write must tighten the mode again, not take over that of the copy it
        // replaces.
        ASSERT_TRUE(QFile::setPermissions(path, todos));  // an older copy readable by all
        c.grava(path);
        EXPECT_EQ(QFile::permissions(path) & todos, soDono);
    }
}

TEST(DataPacketFile, RefusesWhatIsNoPacket)
{
    // From the top: nothing at all, another root element, text that ends inside a tag, a document
    // type with an entity, and a change log with a letter where a number belongs.
    const QByteArray cases[] = {
        "",
        "<html/>",
        "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"a\"",                                   // cut short
        "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY x \"xx\">]><DATAPACKET><ROWDATA/></DATAPACKET>", // DTD
        "<DATAPACKET><METADATA><PARAMS CHANGE_LOG=\"1 a 4\"/></METADATA></DATAPACKET>",
    };
    for (const QByteArray& xml : cases) {
        SCOPED_TRACE(xml.toStdString());
        EXPECT_THROW((void)DataPacket::parse(xml), IniError);
    }
}

// Rows read before a later field list still take that list's width: a change row that follows
// used to write past the end of the record it changes.
TEST(DataPacketFile, FieldListAfterTheFirstRows)
{
    // The first row is read while no field is known, so it has no values. The field "a" comes
    // next, and then a change row that sets it. The earlier record must grow to one value before
    // "x" can be stored, and the change must not count as a second record.
    const QByteArray xml = "<DATAPACKET><ROWDATA><ROW/></ROWDATA><METADATA><FIELDS><FIELD attrname=\"a\"/>"
                           "</FIELDS></METADATA><ROWDATA><ROW RowState=\"8\" a=\"x\"/></ROWDATA></DATAPACKET>";
    const DataPacket packet = DataPacket::parse(xml);
    ASSERT_EQ(packet.rows.size(), 1);
    // Fatal, because text(0, "a") below reads the value this line proves to be there.
    ASSERT_EQ(packet.rows[0].size(), 1);
    EXPECT_EQ(packet.text(0, u"a"), "x");
}

// Widths are the file's: a negative one (as some writers give a memo) comes back as it was, none stays none.
TEST(DataPacketFile, FieldWidthsAreWrittenBackAsRead)
{
    const QByteArray xml = "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                           "<FIELD attrname=\"memo\" fieldtype=\"bin.hex\" WIDTH=\"-1\"/>"
                           "<FIELD attrname=\"nome\" fieldtype=\"string\" WIDTH=\"40\"/>"
                           "<FIELD attrname=\"n\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>";
    // Parsed, written and parsed again, so a width lost in either direction shows up here.
    const DataPacket again = DataPacket::parse(DataPacket::parse(xml).toXml());
    ASSERT_EQ(again.fields.size(), 3);
    EXPECT_EQ(again.fields[0].width, -1);
    EXPECT_EQ(again.fields[1].width, 40);
    // 0 stands for a field without a WIDTH attribute.
    EXPECT_EQ(again.fields[2].width, 0);
    // Looks at the written text itself, since a reader and a writer with matching errors would
    // agree with each other above.
    EXPECT_TRUE(DataPacket::parse(xml).toXml().contains("WIDTH=\"-1\""));
}

TEST(LocalText, CodePageBothWays)
{
    // Starts as another encoding, so the check below proves that the call set it.
    TextEncoding found = TextEncoding::Utf8;
    // In Windows-1252 the byte 0x80 is the euro sign and 0x96 the en dash; in Latin-1 both are
    // control codes.
    EXPECT_EQ(decodeLocalText("Jo\xe3o \x80 \x96", &found), u"Jo\u00e3o \u20ac \u2013");
    EXPECT_EQ(found, TextEncoding::Windows1252);
    EXPECT_EQ(encodeLocalText(u"Jo\u00e3o \u20ac \u2013 \u4e2d"), QByteArray("Jo\xe3o \x80 \x96 ?"));
    EXPECT_EQ(decodeLocalText("plain", &found), "plain");
    // Plain ASCII is the same in both encodings and counts as the code page, so an accent added to
    // such a file later is saved in Windows-1252.
    EXPECT_EQ(found, TextEncoding::Windows1252);
}

} // namespace

namespace {

TEST(SafeFileName, KeepsOnlyLettersDigitsDashAndUnderscore)
{
    // Characters outside the allowed set are dropped, not replaced: "../../../../esc/X" loses its
    // dots and slashes and leaves "escX".
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"12345-nfse_1", u"12345-nfse_1"},
        {u"../../../../esc/X", u"escX"},
        {u"..\\..\\windows\\system32", u"windowssystem32"},
        {u"C:\\temp\\a", u"Ctempa"},
        {u"/etc/passwd", u"etcpasswd"},
        {u"nota.xml.exe", u"notaxmlexe"},
        {u"a b\tc\r\nd", u"abcd"},
        {u"São", u"So"},                       // a letter outside ASCII could be read another way by the file system
        {u"\uFF0E\uFF0E\uFF0Fx", u"x"},          // full-width dots and slash
    };
    for (const auto& c : cases)
        EXPECT_EQ(safeFileName(QString::fromUtf16(c.in)), QString::fromUtf16(c.out)) << QString::fromUtf16(c.in).toStdString();
    // Nothing kept, or too much: a bounded name of its own for each text, never "" (two notes would share "-nfse.xml").
    const QString longo = QString(300, u'7');
    // Holds the names given so far, to prove that no two texts share one.
    QStringList nomes;
    // The first three texts keep nothing. The last two have 300 and 301 digits and agree in the
    // first 300, so cutting them at a length alone would give both the same name.
    for (const QString& t : QStringList {QStringLiteral(".."), QStringLiteral("//"), QString(), longo, QString(longo + u'8')}) {
        const QString n = safeFileName(t);
        EXPECT_FALSE(n.isEmpty());
        EXPECT_LE(n.size(), 100) << n.toStdString();
        EXPECT_EQ(safeFileName(n), n) << "a name it gave is kept as it is";
        EXPECT_FALSE(nomes.contains(n)) << t.toStdString();
        nomes << n;
    }
    // Index 3 is the 300-digit text. Its name keeps 83 of the digits, which leaves at most 17 of
    // the 100 characters to tell it from other long texts.
    EXPECT_TRUE(nomes[3].startsWith(QString(83, u'7'))) << nomes[3].toStdString();
}

// The embedded default's layout: the program's folder belongs to root, the program runs as another account that owns
// its conf.ini there. Saving the settings rewrites that file in place (no temporary file can be made beside it), and
// keeps it readable by its owner only.
TEST(LocalTextFile, AFileTheProgramOwnsIsWrittenInAFolderItCannotWrite)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString conf = pasta.filePath(QStringLiteral("conf.ini"));
    {
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[BD]\r\nSERVIDOR=antes\r\n");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(conf).constData(), 0600), 0);
    // Folder rights do not hold root back, so under root the file is given to another account and
    // the child process becomes that account.
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    if (root)
        ASSERT_EQ(::chown(QFile::encodeName(conf).constData(), kNobody, kNobody), 0);
    // Done once the file exists, because from here on nothing can be created in the folder. The
    // read and search rights for all let the other account reach the file, which a temporary
    // folder does not allow by itself.
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0555), 0);
    // Giving up root cannot be undone, so it happens in a child, and the parent keeps the rights
    // it needs to clean up.
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        // The group goes first: once setuid has given up root, the process may no longer change
        // it.
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(3);
        // The result travels as the exit code: 0 saved, 1 an exception, 3 the account could not be
        // changed. _exit ends the child without running the parent's cleanup, such as removing the
        // temporary folder.
        try {
            writeFileAtomically(conf, QByteArray("[BD]\r\nSERVIDOR=depois\r\n"), FileAccess::OwnerOnly);
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int estado = 0;
    // The next line gives the write right back, so the child must have ended: earlier it could
    // still make a temporary file there. Without that right the folder could not be emptied at the
    // end.
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ::chmod(QFile::encodeName(pasta.path()).constData(), 0700);
    // A child ended by a signal has no exit code to look at.
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "the settings could not be saved";
    QFile f(conf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[BD]\r\nSERVIDOR=depois\r\n"));
    EXPECT_EQ(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// A batch of record files killed on its way (while writing its third file) names none of them: the folder holds
// what it held before, and nothing else; one whose third file cannot be written (its folder missing) writes the
// others and tells that one; one that ends names them all, the file it replaces keeping who may read it.
TEST(RecordFiles, ABatchStoppedOnTheWayNamesNoneOfItsFiles)
{
    // The batch ends normally, is killed while writing, or has a third file that cannot be
    // written.
    enum Fim { Termina, Morto, Falha };
    for (const Fim fim : {Termina, Morto, Falha}) {
        SCOPED_TRACE(int(fim));
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString antigo = pasta.filePath(QStringLiteral("1-rps.xml"));
        {
            QFile f(antigo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("<antes/>");
        }
        // A mode of its own, readable by the group but not by others, to see later whether the
        // replacement keeps it.
        ASSERT_EQ(::chmod(QFile::encodeName(antigo).constData(), 0640), 0);
        // The first file already exists and is replaced, the second is new. The third is the long
        // one, and in the Falha case its folder "nenhuma" does not exist.
        const std::vector<RecordFile> lote = {
            {antigo, QByteArray("<rps n=\"1\"/>")},
            {pasta.filePath(QStringLiteral("2-rps.xml")), QByteArray("<rps n=\"2\"/>")},
            {pasta.filePath(fim == Falha ? QStringLiteral("nenhuma/lote.xml") : QStringLiteral("lote.xml")),
             QByteArray(20000, 'x')},
        };
        switch (fim) {
        case Termina: EXPECT_TRUE(writeRecordFiles(lote).empty()); break;
        // The first two files have 12 bytes each, so only the third, with 20000, goes beyond 4096.
        // By then two files are fully written, yet neither may have its name.
        case Morto:
            EXPECT_TRUE(kiv::platform::testing::killedWhileWriting(4096, [&] { (void)writeRecordFiles(lote); }));
            break;
        case Falha: {
            // No `beforeNaming` is given, so the failure comes back in the list instead of being
            // raised; index 2 is the third file.
            const std::vector<RecordFileFailure> falhas = writeRecordFiles(lote);
            ASSERT_EQ(falhas.size(), 1u);
            EXPECT_EQ(falhas[0].index, 2u);
            EXPECT_FALSE(falhas[0].error.reason().isEmpty());
            break;
        }
        }
        // Hidden entries are listed too, so a temporary file with a leading dot would be seen. The
        // list is sorted by name, which fixes the order expected below.
        const QStringList nomes = QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QFile f(antigo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        if (fim == Falha) {
            EXPECT_EQ(nomes, (QStringList{"1-rps.xml", "2-rps.xml"}));
            EXPECT_EQ(f.readAll(), QByteArray("<rps n=\"1\"/>"));
        } else if (fim == Termina) {
            EXPECT_EQ(nomes, (QStringList{"1-rps.xml", "2-rps.xml", "lote.xml"}));
            EXPECT_EQ(f.readAll(), QByteArray("<rps n=\"1\"/>"));
            QFile l(pasta.filePath(QStringLiteral("lote.xml")));
            ASSERT_TRUE(l.open(QIODevice::ReadOnly));
            EXPECT_EQ(l.readAll(), lote[2].bytes);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(antigo).constData(), &st), 0);
            // The mask drops the file-type bits that st_mode also holds.
            EXPECT_EQ(st.st_mode & 0777, 0640u);
        } else {
            // The old file keeps its content as well as its name, even though its replacement had
            // been written in full.
            EXPECT_EQ(nomes, QStringList{"1-rps.xml"});
            EXPECT_EQ(f.readAll(), QByteArray("<antes/>"));
        }
    }
}

// What `beforeNaming` commits stands for the files: on a full disk it is never run, nothing is named and the error
// is raised, for one file and for a batch.
TEST(RecordFiles, AFileNotOnDiskNeverReachesWhatNamesIt)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString um = pasta.filePath(QStringLiteral("cb010101.rem"));
    // Counts the runs of the step that would commit a transaction in real use.
    int chamadas = 0;
    const auto comita = [&] { ++chamadas; };
    {
        // The shortage lasts as long as this object, so the block's end gives the room back for
        // the last write. In the batch a.xml has only 4 bytes, but the failure of b.xml keeps it
        // from being named too.
        const kiv::platform::testing::FullDisk cheio(500);
        EXPECT_THROW(writeRecordFile(um, QByteArray(4000, '0'), comita), IniError);
        EXPECT_THROW((void)writeRecordFiles({{pasta.filePath(QStringLiteral("a.xml")), QByteArray("<a/>")},
                                             {pasta.filePath(QStringLiteral("b.xml")), QByteArray(4000, 'b')}},
                                            comita),
                     IniError);
    }
    EXPECT_EQ(chamadas, 0);
    // Not even a hidden temporary file is left.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // With room on the disk it is run once and the file named.
    writeRecordFile(um, QByteArray(4000, '0'), comita);
    // Counted over the whole test, so this also shows that the failed attempts added nothing.
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(QFileInfo::exists(um));
}

} // namespace
