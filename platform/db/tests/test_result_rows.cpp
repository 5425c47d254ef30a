// A raw result read once into typed columns and cells, against a real server.
#include "DbTestSupport.h"

#include "platform/db/DbError.h"
#include "platform/db/RowValues.h"
#include "platform/db/ResultRows.h"

#include <gtest/gtest.h>
#include <optional>

using namespace kiv::platform::db;
using kiv::platform::Decimal;

namespace {

// The database is made on the first call and its name kept for the life of the process; each call
// then opens its own connection to that same database. Tests therefore share it, and can do so
// because their statements only select constants and leave nothing behind.
std::unique_ptr<Connection> conexao()
{
    // Static, so a second test in the same run does not ask the server to create "result_rows"
    // again.
    static const QString db = kiv::testing::PgTestServer::instance().createDatabase(QStringLiteral("result_rows"));
    return testsupport::connectTo(db);
}

} // namespace

TEST(ResultRows, EachTypeReadsAsItsValue)
{
    auto conn = conexao();
    // The values sit outside the next narrower type: 70000 does not fit int2 (up to 32767),
    // 9000000000 does not fit int4 (up to 2147483647), and the numeric has 19 significant digits,
    // more than a double can carry.
    const auto r = conn->exec(QStringLiteral("select 7::int2 as a, 70000::int4 as b, 9000000000::int8 as c,"
                                             " 12345678901234567.89::numeric as d, 0.5::float8 as e,"
                                             " date '2026-02-28' as f, time '13:45:10' as g,"
                                             " timestamp '2026-02-28 13:45:10' as h, true as i, 'AB'::char(4) as j,"
                                             " 'x'::varchar as k, null::int4 as l"),
                              {}, Repeat::IfSafe);
    const QList<ResultColumn> cols = resultColumns(r);
    // The loop below indexes casos by column number, so a different count must stop the test here
    // rather than read past the table.
    ASSERT_EQ(cols.size(), 12);
    struct Caso {
        const char* nome;
        QVariant esperado;
    };
    // Rows follow the order of the select list, as the same index picks the column and the
    // expected value. All three integer widths come back as qlonglong, float8 comes back as a
    // Decimal, char(4) keeps its padding ("AB" plus two spaces), and a null is an invalid QVariant
    // whatever the column's type.
    const Caso casos[] = {
        {"a", QVariant(qlonglong(7))},
        {"b", QVariant(qlonglong(70000))},
        {"c", QVariant(qlonglong(9000000000))},
        {"d", QVariant::fromValue(Decimal::parse(QStringLiteral("12345678901234567.89")))},
        {"e", QVariant::fromValue(Decimal::parse(QStringLiteral("0.5")))},
        {"f", QVariant(QDate(2026, 2, 28))},
        {"g", QVariant(QTime(13, 45, 10))},
        {"h", QVariant(QDateTime(QDate(2026, 2, 28), QTime(13, 45, 10)))},
        {"i", QVariant(true)},
        {"j", QVariant(QStringLiteral("AB  "))},
        {"k", QVariant(QStringLiteral("x"))},
        {"l", QVariant()},
    };
    for (int c = 0; c < cols.size(); ++c) {
        SCOPED_TRACE(casos[c].nome);
        EXPECT_EQ(cols.at(c).name, QString::fromLatin1(casos[c].nome));
        const QVariant v = typedCell(r, 0, cols.at(c), c);
        // Decimals are taken out of the variant and compared as Decimals; the other types compare
        // as whole variants, so their type counts as well as their value.
        if (casos[c].esperado.metaType() == QMetaType::fromType<Decimal>())
            EXPECT_EQ(v.value<Decimal>(), casos[c].esperado.value<Decimal>());
        else
            EXPECT_EQ(v, casos[c].esperado);
    }
    // Column 9 is the char(4) and column 10 the varchar: only the padded type is marked as fixed
    // width.
    EXPECT_TRUE(cols.at(9).fixedWidth);
    EXPECT_FALSE(cols.at(10).fixedWidth);
    EXPECT_TRUE(isNumeric(cols.at(3).type));
    EXPECT_FALSE(isNumeric(cols.at(5).type));
}

TEST(ResultRows, RepeatedNamesOfAJoinAreToldApart)
{
    auto conn = conexao();
    // The server folds the unquoted ID to lower case, so three columns arrive with the same name,
    // id.
    const auto r = conn->exec(QStringLiteral("select 1 as id, 2 as ID, 3 as id, 4 as nome"), {}, Repeat::IfSafe);
    const QList<ResultColumn> cols = resultColumns(r);
    // The first holder of a name keeps it and later ones are numbered from 1 in column order; a
    // name that occurs once is left alone.
    EXPECT_EQ(uniqueNames(cols), (QStringList {QStringLiteral("id"), QStringLiteral("id_1"), QStringLiteral("id_2"),
                                               QStringLiteral("nome")}));
}

// The server's text read as numbers: every routine reading a row by name refuses the same bad text the
// same way, instead of one reading it as zero and another throwing.
TEST(ResultRows, TextOfNumbersReadsOrRefuses)
{
    struct Caso {
        const char* texto;
        const char* decimal;   // nullptr: refused
        // nullopt means intOfText must throw, which is separate from the decimal outcome:
        // 2147483648 is a good Decimal but one above the largest int.
        std::optional<int> inteiro;
    };
    // Blank text counts as zero and outer spaces are ignored, but the rest must be a number as a
    // whole: "12abc" is not read as 12. For an int the fraction is cut towards zero, so -12.75
    // gives -12 and not -13.
    const Caso casos[] = {
        {"", "0", 0},
        {"  ", "0", 0},
        {" 12 ", "12", 12},
        {"-7", "-7", -7},
        {"12.00", "12.00", 12},
        {"12.75", "12.75", 12},
        {"-12.75", "-12.75", -12},
        {"2147483647", "2147483647", 2147483647},
        {"2147483648", "2147483648", std::nullopt},
        {"abc", nullptr, std::nullopt},
        {"12abc", nullptr, std::nullopt},
        {"1.2.3.4", nullptr, std::nullopt},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromLatin1(c.texto);
        SCOPED_TRACE(c.texto);
        if (c.decimal)
            EXPECT_EQ(decimalOfText(t), Decimal::parse(QString::fromLatin1(c.decimal)));
        else
            EXPECT_THROW((void)decimalOfText(t), ConversionError);
        // Tests whether a value is expected, not whether it is nonzero, so the rows expecting 0
        // are still compared.
        if (c.inteiro)
            EXPECT_EQ(intOfText(t), *c.inteiro);
        else
            EXPECT_THROW((void)intOfText(t), ConversionError);
    }
}

// A dataset's or report row's value as a number: a whole-number cell reads as its value (not as 0), a
// text that is no number is refused rather than summed as 0.
TEST(ResultRows, ValuesOfARowReadAsNumbersOrRefuse)
{
    struct Caso {
        const char* nome;
        QVariant valor;
        const char* decimal;   // nullptr: refused
    };
    // Both an invalid variant and a valid but null one read as zero. A bool is refused even though
    // QVariant itself could turn it into 1, and 2.25 is exact in binary, so the double case
    // involves no rounding.
    const Caso casos[] = {
        {"null", QVariant(), "0"},
        {"typed null", QVariant(QMetaType::fromType<Decimal>()), "0"},
        {"decimal", QVariant::fromValue(Decimal::parse(QStringLiteral("12.50"))), "12.50"},
        {"int", QVariant(7), "7"},
        {"negative int", QVariant(-3), "-3"},
        {"bigint", QVariant(qlonglong(5000000000LL)), "5000000000"},
        {"double", QVariant(2.25), "2.25"},
        {"text", QVariant(QStringLiteral(" 3.5 ")), "3.5"},
        {"empty text", QVariant(QString()), "0"},
        {"no number", QVariant(QStringLiteral("abc")), nullptr},
        {"date", QVariant(QDate(2026, 1, 2)), nullptr},
        {"flag", QVariant(true), nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.decimal)
            EXPECT_EQ(decimalOfValue(c.valor), Decimal::parse(QString::fromLatin1(c.decimal)));
        else
            EXPECT_THROW((void)decimalOfValue(c.valor), ConversionError);
    }
}

TEST(ResultRows, TextRowsByNameRepeatedNullAndCase)
{
    auto conn = conexao();
    // In a union the column names come from the first select, so the second row's unnamed values
    // are also found under id, nome, obs and Caixa.
    const QList<TextRow> l = textRows(*conn, QStringLiteral("select 1 as id, 'A' as nome, 2 as id, null::text as obs, 'b' as \"Caixa\""
                                                            " union all select 3, null, 4, 'x', 'c'"));
    ASSERT_EQ(l.size(), 2);
    // A repeated name keeps the last column; a null is an empty text, present; names compare as the server gives them.
    EXPECT_EQ(l.at(0).value(QStringLiteral("id")), QStringLiteral("2"));
    EXPECT_EQ(l.at(1).value(QStringLiteral("id")), QStringLiteral("4"));
    // value() gives an empty string for a missing key too, so only contains() shows that the null
    // column is really in the row.
    EXPECT_TRUE(l.at(0).contains(QStringLiteral("obs")));
    EXPECT_EQ(l.at(0).value(QStringLiteral("obs")), QString());
    EXPECT_EQ(l.at(1).value(QStringLiteral("nome")), QString());
    EXPECT_EQ(l.at(0).value(QStringLiteral("Caixa")), QStringLiteral("b"));
    // The quoted alias keeps its capital on the server, and the lookup is case-sensitive.
    EXPECT_FALSE(l.at(0).contains(QStringLiteral("caixa")));
    // Five columns give four entries, because the two id columns share one key.
    EXPECT_EQ(l.at(0).size(), 4);
}

TEST(ResultRows, RowColumnsByName)
{
    const TextRow l {{QStringLiteral("nome"), QStringLiteral(" ANA  ")}, {QStringLiteral("valor"), QStringLiteral("10.50")},
                     {QStringLiteral("qtd"), QStringLiteral("3")}, {QStringLiteral("obs"), QStringLiteral("x")}};
    EXPECT_EQ(rowText(l, QStringLiteral("nome")), QStringLiteral("ANA"));
    // Decimal equality ignores trailing zeros: 10.50 equals 10.5.
    EXPECT_EQ(rowDecimal(l, QStringLiteral("valor")), Decimal::parse(QStringLiteral("10.5")));
    EXPECT_EQ(rowInt(l, QStringLiteral("qtd")), 3);
    // a column the statement did not bring reads as empty, as a null does
    EXPECT_EQ(rowText(l, QStringLiteral("falta")), QString());
    EXPECT_EQ(rowDecimal(l, QStringLiteral("falta")), Decimal());
    EXPECT_EQ(rowInt(l, QStringLiteral("falta")), 0);
    // Only a value that is present and not a number throws; an absent name gives zero, so a
    // mistyped column name raises no error.
    EXPECT_THROW((void)rowDecimal(l, QStringLiteral("obs")), ConversionError);
    EXPECT_THROW((void)rowInt(l, QStringLiteral("obs")), ConversionError);
}

TEST(ResultRows, CellsOfAResultReadAsNumbers)
{
    auto conn = conexao();
    const auto r = conn->exec(QStringLiteral("select 12.50::numeric as a, null::numeric as b, 7::int4 as c,"
                                             " 3.99::numeric(5,2) as d, 'x'::text as e"),
                              {}, Repeat::IfSafe);
    EXPECT_EQ(cellDecimal(r, 0, 0), Decimal::parse(QStringLiteral("12.5")));
    EXPECT_EQ(cellDecimal(r, 0, 1), Decimal());
    EXPECT_EQ(cellInt(r, 0, 1), 0);
    EXPECT_EQ(cellInt(r, 0, 2), 7);
    // The fraction is dropped, not rounded: 3.99 reads as 3.
    EXPECT_EQ(cellInt(r, 0, 3), 3);
    EXPECT_THROW((void)cellDecimal(r, 0, 4), ConversionError);
    EXPECT_THROW((void)cellInt(r, 0, 4), ConversionError);
}

// A report row keeps a null apart from an empty text or a zero (it prints blank), and a cell that is
// no number is refused rather than shown as 0.
TEST(ResultRows, CellsOfAReportRowKeepTheirNullsAndRefuseWhatIsNoNumber)
{
    auto conn = conexao();
    const auto r = conn->exec(QStringLiteral("select 12.50::numeric, null::numeric, ' 7 '::text, ''::text, 'x'::text,"
                                             " '  Ab cd  '::text, null::text"),
                              {}, Repeat::IfSafe);
    // Compared as text because equality would also accept 12.5; the scale sent by the server has
    // to survive.
    EXPECT_EQ(cellDecimalOrNull(r, 0, 0).value<Decimal>().toString(), QStringLiteral("12.50"));
    EXPECT_FALSE(cellDecimalOrNull(r, 0, 1).isValid());
    EXPECT_EQ(cellDecimalOrNull(r, 0, 2).value<Decimal>(), Decimal(7));
    // Empty text becomes a real zero, unlike the null above, which gives an invalid variant.
    // Validity is asserted first, since an invalid variant could also yield a zero Decimal.
    const QVariant vazio = cellDecimalOrNull(r, 0, 3);
    ASSERT_TRUE(vazio.isValid());
    EXPECT_TRUE(vazio.value<Decimal>().isZero());
    EXPECT_THROW((void)cellDecimalOrNull(r, 0, 4), ConversionError);

    EXPECT_EQ(cellTextOrNull(r, 0, 5).toString(), QStringLiteral("  Ab cd  "));
    // The limit counts characters from the start of the untrimmed text, so the two leading spaces
    // use up half of the 4. A limit longer than the text neither pads nor trims it.
    EXPECT_EQ(cellTextOrNull(r, 0, 5, 4).toString(), QStringLiteral("  Ab"));
    EXPECT_EQ(cellTextOrNull(r, 0, 5, 40).toString(), QStringLiteral("  Ab cd  "));
    EXPECT_FALSE(cellTextOrNull(r, 0, 6).isValid());
    EXPECT_FALSE(cellTextOrNull(r, 0, 6, 4).isValid());
    // cellText, by contrast, trims the ends and turns a null into an empty string; inner spaces
    // stay.
    EXPECT_EQ(cellText(r, 0, 5), QStringLiteral("Ab cd"));
    EXPECT_EQ(cellText(r, 0, 6), QString());
}

TEST(ResultRows, KnownColumnsReadWithoutAVariantAsTypedCellReadsThem)
{
    auto conn = conexao();
    // Each column of a VALUES list takes one common type, so mixing int4 and int8 makes column a
    // int8 throughout. The last row has nulls in a, c and d but NaN in b, so column b has a value
    // in every row.
    const auto r = conn->exec(QStringLiteral("select * from (values"
                                             " (7::int4, 100.00::numeric, date '2025-02-28', '7'::text),"
                                             " (-9000000000::int8, -0.5::numeric(5,2), date '1999-12-31', 'x'::text),"
                                             " (0::int4, 12345678901234567.89::numeric, date '2024-02-29', '12a'::text),"
                                             " (null, 'NaN'::numeric, null, null)) as t(a, b, c, d)"),
                              {}, Repeat::IfSafe);
    const QList<ResultColumn> cols = resultColumns(r);
    for (int linha = 0; linha < r.rows(); ++linha) {
        SCOPED_TRACE(linha);
        const QVariant a = typedCell(r, linha, cols[0], 0), b = typedCell(r, linha, cols[1], 1), c = typedCell(r, linha, cols[2], 2);
        // The null is tested first because toLongLong() would turn it into 0, the same as the real
        // 0 in the third row.
        EXPECT_EQ(integerCell(r, linha, 0), a.isNull() ? std::nullopt : std::optional<qint64>(a.toLongLong()));
        const std::optional<Decimal> d = decimalCell(r, linha, 1);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(*d, b.value<Decimal>());
        // Equality alone would let 100.00 pass as 100, so the digits are compared as well.
        EXPECT_EQ(d->toString(), b.value<Decimal>().toString());
        // For the null date both sides are an invalid QDate.
        EXPECT_EQ(dateCell(r, linha, 2), c.toDate());
    }
    // Column 3 is text, and integerCell still parses it: '7' reads as 7, '12a' throws, and a null
    // is nullopt rather than an error.
    EXPECT_EQ(integerCell(r, 0, 3), 7);
    EXPECT_THROW((void)integerCell(r, 2, 3), ConversionError);
    EXPECT_EQ(integerCell(r, 3, 3), std::nullopt);
    EXPECT_EQ(decimalCell(r, 3, 3), std::nullopt);
    EXPECT_FALSE(dateCell(r, 3, 2).isValid());
}
