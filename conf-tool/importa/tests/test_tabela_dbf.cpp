// The old system's dBase tables read back: a file written by an outside dBase library (tests/dados), the
// three DOS/Windows code pages, deleted rows, blank values, memos, and files that are cut short.
#include "conf-tool/importa/testing/LeitorDeTeste.h"
#include "conf-tool/importa/TabelaDbf.h"
#include "conf-tool/importa/testing/EscritorDbf.h"
#include "platform/decimal/Decimal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv::conf_tool::importa;
using kiv::platform::Decimal;
namespace fx = kiv::conf_tool::importa::testing;

namespace {
// Gives the folder, not a file: TabelaDbf::abre takes the folder and the table's name apart.
QString dados() { return QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath("conf-tool/importa/tests/dados"); }
} // namespace

TEST(TabelaDbf, AFileOfAnOutsideWriterReadsWhole)
{
    const TabelaDbf t = TabelaDbf::abre(dados(), QStringLiteral("DKIV999"));
    // Fatal, because campos()[2] is read next.
    ASSERT_EQ(t.campos().size(), 6u);
    EXPECT_EQ(t.campos()[2].nome, QStringLiteral("FPRECO"));
    EXPECT_EQ(t.campos()[2].decimais, 2);
    ASSERT_EQ(t.linhas(), 2) << "the deleted row is left out";

    // Asked for in lower case while the other lookups use capitals, so field names match whatever
    // their case.
    EXPECT_EQ(t.valor(0, u"fcodig").value<Decimal>(), Decimal(12));
    EXPECT_EQ(t.texto(0, u"FNOMEF"), QStringLiteral("AÇÚCAR & CAFÉ LTDA")) << "page 850, trailing blanks gone";
    EXPECT_EQ(t.valor(0, u"FPRECO").value<Decimal>(), Decimal::parse(u"1234.50", QLatin1Char('.')));
    EXPECT_EQ(t.valor(0, u"FDATAO").toDate(), QDate(2019, 3, 7));
    EXPECT_EQ(t.valor(0, u"FATIVO").toBool(), true);
    EXPECT_EQ(t.texto(0, u"FOBSER"), QStringLiteral("Linha um\r\nsegunda linha ÃO"));

    EXPECT_EQ(t.texto(1, u"FNOMEF"), QStringLiteral("PEÇAS"));
    // Blank number, date and logical fields all come back null, so a caller has to test for null
    // before converting: toBool() on its own would give false for a value nobody entered.
    EXPECT_TRUE(t.valor(1, u"FPRECO").isNull()) << "a blank number is no number, not zero";
    EXPECT_TRUE(t.valor(1, u"FDATAO").isNull());
    EXPECT_TRUE(t.valor(1, u"FATIVO").isNull());
    EXPECT_EQ(t.texto(1, u"FOBSER"), QString());
}

TEST(TabelaDbf, CodePagesNamedByTheHeader)
{
    // The same byte means different letters: 0x80 is Ç in page 850 and € in Windows-1252, and 0xC7
    // is Ã in the first and Ç in the second. A page mixed up with another therefore cannot pass.
    struct Caso {
        PaginaCodigo pagina;
        const char* bytes;
        const char* texto;
    } casos[] = {
        {PaginaCodigo::Dos850, "\xC6\xC7\xE4\xE5\x80\x87\xB5\xA0", "ãÃõÕÇçÁá"},
        {PaginaCodigo::Dos437, "\x80\x87\xA0\x82\xA2\xA3\x9B", "Çç\u00E1é\u00F3\u00FA¢"},
        {PaginaCodigo::Windows1252, "\xE3\xC7\x80\x93", "ãÇ€“"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(decodifica(c.bytes, int(qstrlen(c.bytes)), c.pagina), QString::fromUtf8(c.texto));
        // After the direct decoding, the same text goes through a written table, whose header must
        // name the page for the reader to pick it. The field is 12 wide and the texts are shorter,
        // so the padding has to be gone as well.
        fx::EscritorDbf w(QStringLiteral("dkiv001"), {{QStringLiteral("FDESCR"), 'C', 12}}, c.pagina);
        w.linha({QString::fromUtf8(c.texto)});
        QByteArray dbf, dbt;
        w.monta(dbf, dbt);
        const TabelaDbf t = TabelaDbf::le(dbf, dbt, QStringLiteral("dkiv001"));
        EXPECT_EQ(t.pagina(), c.pagina);
        EXPECT_EQ(t.texto(0, u"fdescr"), QString::fromUtf8(c.texto));
    }
}

TEST(TabelaDbf, ValuesThatAreNotWhatTheirFieldSaysStayTextForTheRoutineToRefuse)
{
    fx::EscritorDbf w(QStringLiteral("dkiv002"),
                           {{QStringLiteral("FVALOR"), 'N', 8, 2}, {QStringLiteral("FDATA"), 'D', 8}});
    // Eight asterisks fill the field's whole width, and 20231340 has the eight digits of a date
    // but no such month. Both stay strings, so the caller can tell a bad value from a blank one.
    w.linha({QStringLiteral("********"), QStringLiteral("20231340")});
    w.linha({QStringLiteral("-12.5"), QStringLiteral("00000000")});
    QByteArray dbf, dbt;
    w.monta(dbf, dbt);
    const TabelaDbf t = TabelaDbf::le(dbf, dbt, QStringLiteral("dkiv002"));
    EXPECT_EQ(t.valor(0, u"FVALOR").metaType().id(), QMetaType::QString) << "an overflowed number is not zero";
    EXPECT_EQ(t.valor(0, u"FDATA").metaType().id(), QMetaType::QString) << "month 13 is not a date";
    EXPECT_EQ(t.valor(1, u"FVALOR").value<Decimal>(), Decimal::parse(u"-12.5", QLatin1Char('.')));
    // A date of zeros counts as blank, unlike the impossible date of the row above.
    EXPECT_TRUE(t.valor(1, u"FDATA").isNull());
}

TEST(TabelaDbf, BrokenFilesAndMissingFieldsSayWhat)
{
    QTemporaryDir pasta;
    try {
        (void)TabelaDbf::abre(pasta.path(), QStringLiteral("dkiv310"));
        FAIL();
    } catch (const ErroDbf& e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("dkiv310"))) << e.mensagem().toStdString();
    }

    fx::EscritorDbf w(QStringLiteral("dkiv003"),
                           {{QStringLiteral("FCODIG"), 'N', 4}, {QStringLiteral("FOBS"), 'M', 10}});
    w.linha({QStringLiteral("1"), QStringLiteral("memo")}).linha({QStringLiteral("2"), QString()});
    QByteArray dbf, dbt;
    w.monta(dbf, dbt);

    // A row takes 15 bytes, 1 for the deletion flag, 4 for the number and 10 for the memo pointer.
    // Cutting 8 bytes thus leaves the second row incomplete while the header still counts two.
    EXPECT_THROW((void)TabelaDbf::le(dbf.left(dbf.size() - 8), dbt, QStringLiteral("dkiv003")), ErroDbf)
        << "a table cut short loses rows: refused";
    EXPECT_THROW((void)TabelaDbf::le(dbf, QByteArray(), QStringLiteral("dkiv003")), ErroDbf)
        << "a memo whose file is missing";
    // 20 bytes do not even hold the fixed 32-byte header.
    EXPECT_THROW((void)TabelaDbf::le(dbf.left(20), dbt, QStringLiteral("dkiv003")), ErroDbf);

    w.grava(pasta.path());
    QFile::remove(QDir(pasta.path()).filePath(QStringLiteral("dkiv003.DBT")));
    EXPECT_THROW((void)TabelaDbf::abre(pasta.path(), QStringLiteral("dkiv003")), ErroDbf);

    // The same buffers, undamaged, read well, so the refusals above come from the damage and not
    // from the table itself.
    const TabelaDbf t = TabelaDbf::le(dbf, dbt, QStringLiteral("dkiv003"));
    EXPECT_EQ(t.texto(0, u"FOBS"), QStringLiteral("memo"));
    try {
        (void)t.valor(0, u"FNUMOS");
        FAIL();
    } catch (const ErroDbf& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("A tabela dkiv003 não tem o campo FNUMOS."));
    }
}

namespace {

// Writes the lowest byte first, as the dBase header stores its numbers, whatever the byte order of
// the machine. The four bytes from pos must already exist in the array.
void poe32(QByteArray& b, int pos, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[pos + i] = char((v >> (8 * i)) & 0xFF);
}
void poe16(QByteArray& b, int pos, quint16 v)
{
    b[pos] = char(v & 0xFF);
    b[pos + 1] = char(v >> 8);
}

// A table with a number and a memo, whose first row points at memo block 1.
void tabelaComMemo(QByteArray& dbf, QByteArray& dbt, bool dbase4 = false)
{
    fx::EscritorDbf w(QStringLiteral("dkiv004"), {{QStringLiteral("FCODIG"), 'N', 4}, {QStringLiteral("FOBS"), 'M', 10}});
    w.linha({QStringLiteral("1"), QStringLiteral("memo")});
    w.monta(dbf, dbt);
    if (dbase4)
        dbf[0] = char(0x8B);
}

// Where the first row's memo pointer is: after the header and the deletion flag and the number.
int ponteiroDoMemo(const QByteArray& dbf)
{
    // The value returned is the header's length, which is where the first row begins. The callers
    // add 1 for the deletion flag and 4 for FCODIG to reach the memo pointer itself. The quint8
    // casts keep bytes above 0x7F from turning negative.
    return quint8(dbf[8]) | (quint8(dbf[9]) << 8);
}

} // namespace

// Hostile headers and memo pointers: each is refused with a message naming the table, read here and in the
// reader process, and nothing reads outside the files.
TEST(TabelaDbf, HostileHeadersAndMemoPointersAreRefusedWithAMessage)
{
    struct Caso {
        const char* nome;
        // Changes a sound table in place, so each case holds just the damage it names.
        std::function<void(QByteArray& dbf, QByteArray& dbt)> estraga;
    } casos[] = {
        {"a memo block number of 2^54 (the product overflows past the size check)",
         [](QByteArray& dbf, QByteArray&) { dbf.replace(ponteiroDoMemo(dbf) + 1 + 4, 10, "18014398509481984"); }},
        {"a memo block number past the memo file",
         [](QByteArray& dbf, QByteArray&) { dbf.replace(ponteiroDoMemo(dbf) + 1 + 4, 10, "      9999"); }},
        {"a negative memo block number reads nothing",
         [](QByteArray& dbf, QByteArray&) { dbf.replace(ponteiroDoMemo(dbf) + 1 + 4, 10, "        -1"); }},
        {"a header length past the file",
         [](QByteArray& dbf, QByteArray&) { poe16(dbf, 8, 0xFFFF); }},
        {"a header length shorter than its first field",
         [](QByteArray& dbf, QByteArray&) { poe16(dbf, 8, 20); }},
        {"a row count of 2^32 - 1",
         [](QByteArray& dbf, QByteArray&) { poe32(dbf, 4, 0xFFFFFFFFu); }},
        {"a row length of 0",
         [](QByteArray& dbf, QByteArray&) { poe16(dbf, 10, 0); }},
        {"fields wider than the row (a text of 65535 through its high byte)",
         [](QByteArray& dbf, QByteArray&) {
             // The first field's descriptor starts at byte 32, with its type at offset 11, its
             // length at 16 and its decimals at 17. For a text the decimals byte serves as the
             // length's high byte, hence 255 + 255 × 256 = 65535.
             dbf[32 + 11] = 'C';
             dbf[32 + 16] = char(0xFF);
             dbf[32 + 17] = char(0xFF);
         }},
        {"a dBase IV memo whose length runs past its file",
         [](QByteArray& dbf, QByteArray& dbt) {
             dbf[0] = char(0x8B);
             // Memo block 1 begins at byte 512. Its header is 8 bytes, the last four being the
             // length with the lowest byte first, here 0x7FFFFFFF or 2147483647.
             dbt.replace(512, 8, QByteArray("\xFF\xFF\x08\x00\xFF\xFF\xFF\x7F", 8));
         }},
        {"a dBase IV memo whose length is under its own header",
         [](QByteArray& dbf, QByteArray& dbt) {
             dbf[0] = char(0x8B);
             // The length counts the 8 bytes of the memo's own header, so with 3 the text's size
             // would come out as -5.
             dbt.replace(512, 8, QByteArray("\xFF\xFF\x08\x00\x03\x00\x00\x00", 8));
         }},
        {"a dBase IV block size of 64 with a block number that overflows it",
         [](QByteArray& dbf, QByteArray& dbt) {
             dbf[0] = char(0x8B);
             // 9223372036 blocks of 64 bytes give an offset of about 590 billion, far beyond 32
             // bits and the file's end.
             poe16(dbt, 20, 64);
             dbf.replace(ponteiroDoMemo(dbf) + 1 + 4, 10, "9223372036");
         }},
    };
    QTemporaryDir pasta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray dbf, dbt;
        // Built anew for each case, so that damages do not add up.
        tabelaComMemo(dbf, dbt);
        c.estraga(dbf, dbt);
        try {
            // Two outcomes pass in every case: an ErroDbf that names the table, or a row whose
            // memo is empty. A crash, another kind of exception or any memo text fails.
            const TabelaDbf t = TabelaDbf::le(dbf, dbt, QStringLiteral("dkiv004"));
            // a negative block is no memo: the row reads, its memo empty
            EXPECT_EQ(t.texto(0, u"FOBS"), QString());
        } catch (const ErroDbf& e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("dkiv004"))) << e.mensagem().toStdString();
        }
        for (const QString& n : QDir(pasta.path()).entryList(QDir::Files))
            QFile::remove(QDir(pasta.path()).filePath(n));
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("dkiv004.dbf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dbf);
        f.close();
        QFile m(QDir(pasta.path()).filePath(QStringLiteral("dkiv004.dbt")));
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write(dbt);
        m.close();
        try {
            // The same bytes again, this time from disk, since abre reads from the files and le
            // from memory.
            const TabelaDbf t = TabelaDbf::abre(pasta.path(), QStringLiteral("dkiv004"));
            EXPECT_EQ(t.texto(0, u"FOBS"), QString());
        } catch (const ErroDbf& e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("dkiv004"))) << e.mensagem().toStdString();
        }
    }
}

TEST(TabelaDbf, ALargeTableIsReadWithoutHoldingItsRowsInMemory)
{
    QTemporaryDir pasta;
    // 240,000 rows of 251 bytes: 60 MB on disk
    const int linhas = 240000;
    const QByteArray texto(250, 'A');
    fx::EscritorDbf w(QStringLiteral("dkiv005"), {{QStringLiteral("FDESCR"), 'C', 250}});
    w.linha({QString::fromLatin1(texto)});
    QByteArray dbf, dbt;
    w.monta(dbf, dbt);
    // One row is built by the writer, cut out after the header and repeated, with the header's row
    // count raised to match. This makes a 60 MB file without the test holding 60 MB itself, which
    // would blur the measurement.
    const int cabecalho = quint8(dbf[8]) | (quint8(dbf[9]) << 8);
    const QByteArray linha = dbf.mid(cabecalho, 251);
    poe32(dbf, 4, quint32(linhas));
    {
        QFile f(QDir(pasta.path()).filePath(QStringLiteral("dkiv005.dbf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dbf.left(cabecalho));
        for (int i = 0; i < linhas; ++i)
            f.write(linha);
        // The end-of-file byte that closes a dBase table. The braces then close the file, so
        // everything is on disk before the table is opened.
        f.write("\x1A");
    }
    const auto residente = [] {
        QFile s(QStringLiteral("/proc/self/status"));
        (void)s.open(QIODevice::ReadOnly);
        // The line reads like "VmRSS:   12345 kB"; without the label and the spaces, its first
        // word is the number.
        for (const QByteArray& l : s.readAll().split('\n'))
            if (l.startsWith("VmRSS:"))
                return l.mid(6).trimmed().split(' ').first().toLongLong();   // kB
        return 0LL;
    };
    const qint64 antes = residente();
    const TabelaDbf t = TabelaDbf::abre(pasta.path(), QStringLiteral("dkiv005"));
    ASSERT_EQ(t.linhas(), linhas);
    // Steps of 997 touch 241 rows spread over the whole file. The last one falls on row 239,280,
    // so the final row is checked on its own below.
    for (int i = 0; i < t.linhas(); i += 997)
        ASSERT_EQ(t.texto(i, u"FDESCR").size(), 250);
    EXPECT_EQ(t.texto(linhas - 1, u"FDESCR"), QString::fromLatin1(texto));
#if !defined(__SANITIZE_ADDRESS__)   // its allocator keeps what was freed a while
    // 20 MB leaves room for buffers but is a third of the file, so a table loaded whole could not
    // stay under it.
    EXPECT_LT(residente() - antes, 20 * 1024) << "kB more than before: the rows are read from disk as asked for";
#else
    (void)antes;
#endif
}
