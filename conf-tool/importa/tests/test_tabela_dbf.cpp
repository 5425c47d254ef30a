// The old system's dBase tables read back: a file written by an outside dBase library (tests/dados), the
// three DOS/Windows code pages, deleted rows, blank values, memos, and files that are cut short.
#include "conf-tool/importa/TabelaDbf.h"
#include "conf-tool/importa/testing/EscritorDbf.h"
#include "platform/decimal/Decimal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::conf_tool::importa;
using kiv::platform::Decimal;
namespace fx = kiv::conf_tool::importa::testing;

namespace {
QString dados() { return QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath("conf-tool/importa/tests/dados"); }
} // namespace

TEST(TabelaDbf, AFileOfAnOutsideWriterReadsWhole)
{
    const TabelaDbf t = TabelaDbf::abre(dados(), QStringLiteral("DKIV999"));
    ASSERT_EQ(t.campos().size(), 6u);
    EXPECT_EQ(t.campos()[2].nome, QStringLiteral("FPRECO"));
    EXPECT_EQ(t.campos()[2].decimais, 2);
    ASSERT_EQ(t.linhas(), 2) << "the deleted row is left out";

    EXPECT_EQ(t.valor(0, u"fcodig").value<Decimal>(), Decimal(12));
    EXPECT_EQ(t.texto(0, u"FNOMEF"), QStringLiteral("AÇÚCAR & CAFÉ LTDA")) << "page 850, trailing blanks gone";
    EXPECT_EQ(t.valor(0, u"FPRECO").value<Decimal>(), Decimal::parse(u"1234.50", QLatin1Char('.')));
    EXPECT_EQ(t.valor(0, u"FDATAO").toDate(), QDate(2019, 3, 7));
    EXPECT_EQ(t.valor(0, u"FATIVO").toBool(), true);
    EXPECT_EQ(t.texto(0, u"FOBSER"), QStringLiteral("Linha um\r\nsegunda linha ÃO"));

    EXPECT_EQ(t.texto(1, u"FNOMEF"), QStringLiteral("PEÇAS"));
    EXPECT_TRUE(t.valor(1, u"FPRECO").isNull()) << "a blank number is no number, not zero";
    EXPECT_TRUE(t.valor(1, u"FDATAO").isNull());
    EXPECT_TRUE(t.valor(1, u"FATIVO").isNull());
    EXPECT_EQ(t.texto(1, u"FOBSER"), QString());
}

TEST(TabelaDbf, CodePagesNamedByTheHeader)
{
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
    w.linha({QStringLiteral("********"), QStringLiteral("20231340")});
    w.linha({QStringLiteral("-12.5"), QStringLiteral("00000000")});
    QByteArray dbf, dbt;
    w.monta(dbf, dbt);
    const TabelaDbf t = TabelaDbf::le(dbf, dbt, QStringLiteral("dkiv002"));
    EXPECT_EQ(t.valor(0, u"FVALOR").metaType().id(), QMetaType::QString) << "an overflowed number is not zero";
    EXPECT_EQ(t.valor(0, u"FDATA").metaType().id(), QMetaType::QString) << "month 13 is not a date";
    EXPECT_EQ(t.valor(1, u"FVALOR").value<Decimal>(), Decimal::parse(u"-12.5", QLatin1Char('.')));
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

    EXPECT_THROW((void)TabelaDbf::le(dbf.left(dbf.size() - 8), dbt, QStringLiteral("dkiv003")), ErroDbf)
        << "a table cut short loses rows: refused";
    EXPECT_THROW((void)TabelaDbf::le(dbf, QByteArray(), QStringLiteral("dkiv003")), ErroDbf)
        << "a memo whose file is missing";
    EXPECT_THROW((void)TabelaDbf::le(dbf.left(20), dbt, QStringLiteral("dkiv003")), ErroDbf);

    w.grava(pasta.path());
    QFile::remove(QDir(pasta.path()).filePath(QStringLiteral("dkiv003.DBT")));
    EXPECT_THROW((void)TabelaDbf::abre(pasta.path(), QStringLiteral("dkiv003")), ErroDbf);

    const TabelaDbf t = TabelaDbf::le(dbf, dbt, QStringLiteral("dkiv003"));
    EXPECT_EQ(t.texto(0, u"FOBS"), QStringLiteral("memo"));
    try {
        (void)t.valor(0, u"FNUMOS");
        FAIL();
    } catch (const ErroDbf& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("A tabela dkiv003 não tem o campo FNUMOS."));
    }
}
