// The dataset machinery on a memory dataset: states, flags, sort, filter, bookmarks, events.
#include "platform/db/DbError.h"
#include "platform/db/MemDataset.h"

#include <gtest/gtest.h>

using namespace kiv::platform::db;
using kiv::platform::Decimal;

namespace {

// codigo, nome, preco, cadastro
struct Row { int codigo; const char* nome; const char* preco; QDate cadastro; };

// Adds the rows through the dataset's own append and post, in list order. With no sort set, that
// order is the one the tests see.
void fill(MemDataset& ds, std::initializer_list<Row> rows)
{
    for (const Row& r : rows) {
        ds.append();
        ds.fieldByName("codigo").setAsInteger(r.codigo);
        // A null pointer skips the assignment, so the field of the new record stays null; this is
        // how BRUNO gets no price.
        if (r.nome)
            ds.fieldByName("nome").setAsString(QString::fromUtf8(r.nome));
        if (r.preco)
            ds.fieldByName("preco").setAsDecimal(Decimal::parse(QString::fromLatin1(r.preco)));
        // Set without a test: an invalid QDate() ends up as null, as the filter case "cadastro =
        // null" shows by finding record 4.
        ds.fieldByName("cadastro").setAsDate(r.cadastro);
        ds.post();
    }
    // Posting leaves the cursor on the last row added; the tests start from the first one instead,
    // CARLOS with codigo 3.
    ds.first();
}

// Four records stored in the order 3, 1, 2, 4. Expected lists of codes follow this order unless a
// sort is set, so a reordered or added row changes results in many tests.
class MemDatasetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ds.addField("codigo", FieldType::Integer);
        // The third argument depends on the type: for a string it is the greatest length, for a
        // decimal the number of places.
        ds.addField("nome", FieldType::String, 40);
        ds.addField("preco", FieldType::Decimal, 2);
        ds.addField("cadastro", FieldType::Date);
        // The fields have to be declared first. The dataset is open after this call, so `fill` can
        // append straight away.
        ds.createDataset();
        // The rows are chosen for their edge cases: an apostrophe and an accent, a lower-case
        // name, a missing price and a missing date. The filter, sort and locate tests lean on each
        // of them.
        fill(ds, {{3, "CARLOS", "10.50", QDate(2024, 1, 5)},
                  {1, "ANA", "7.25", QDate(2023, 12, 31)},
                  {2, "BRUNO D'ÁVILA", nullptr, QDate(2024, 2, 1)},
                  {4, "ana maria", "100", QDate()}});
    }

    // Returns the codes of the visible records in their current order, so one comparison checks
    // both filter and sort. It walks to the end and leaves the cursor there; a test that goes on
    // to edit must move first.
    QList<int> codes()
    {
        QList<int> out;
        ds.first();
        while (!ds.eof()) {
            out << ds.fieldByName("codigo").asInteger();
            ds.next();
        }
        return out;
    }

    MemDataset ds;
};

// The steps run on one dataset and each starts where the last one ended. Stepping onto the first
// or last record does not raise a flag; only `first`, `last` or an attempt to go beyond does.
TEST_F(MemDatasetTest, BeginEndFlagsFollowTheClassicRules)
{
    // `moveBy` returns the distance really covered: from record 4, moveBy(-10) gives -3, stops at
    // 1 and raises bof because it was cut short. Setting recNo to 3 clears both flags.
    struct Step { const char* name; std::function<void(Dataset&)> act; bool bof; bool eof; int recNo; };
    const std::vector<Step> steps = {
        {"first", [](Dataset& d) { d.first(); }, true, false, 1},
        {"prior at first", [](Dataset& d) { d.prior(); }, true, false, 1},
        {"next", [](Dataset& d) { d.next(); }, false, false, 2},
        {"prior back onto first keeps bof off", [](Dataset& d) { d.prior(); }, false, false, 1},
        {"prior once more sets bof", [](Dataset& d) { d.prior(); }, true, false, 1},
        {"last", [](Dataset& d) { d.last(); }, false, true, 4},
        {"next at last", [](Dataset& d) { d.next(); }, false, true, 4},
        {"moveBy -2", [](Dataset& d) { EXPECT_EQ(d.moveBy(-2), -2); }, false, false, 2},
        {"next onto last keeps eof off", [](Dataset& d) { d.next(); d.next(); }, false, false, 4},
        {"next past last sets eof", [](Dataset& d) { d.next(); }, false, true, 4},
        {"moveBy -10 stops at first", [](Dataset& d) { EXPECT_EQ(d.moveBy(-10), -3); }, true, false, 1},
        {"recNo", [](Dataset& d) { d.setRecNo(3); }, false, false, 3},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(ds);
        EXPECT_EQ(ds.bof(), s.bof);
        EXPECT_EQ(ds.eof(), s.eof);
        EXPECT_EQ(ds.recNo(), s.recNo);
    }
}

TEST_F(MemDatasetTest, EmptyDatasetHasBothFlags)
{
    MemDataset e;
    e.addField("x", FieldType::Integer);
    // `open` alone is enough to start an empty memory dataset once its fields are declared.
    e.open();
    EXPECT_TRUE(e.bof());
    EXPECT_TRUE(e.eof());
    EXPECT_EQ(e.recordCount(), 0);
    EXPECT_EQ(e.recNo(), 0);
    // Moving in an empty dataset is no error and leaves both flags up, so a loop on `eof` needs no
    // special case for it.
    e.next();
    e.last();
    EXPECT_TRUE(e.bof() && e.eof());
    // With no current record a field still exists and reads as null.
    EXPECT_TRUE(e.fieldByName("x").isNull());
    // The cancelled insert was the only record, so the dataset must go back to fully empty with
    // both flags on, not keep the flags of the insert.
    e.append();
    e.cancel();
    EXPECT_TRUE(e.isEmpty());
    EXPECT_TRUE(e.bof() && e.eof());
}

// One dataset passes through all the cases in order, so each expected count includes what earlier
// cases added or removed; moving or dropping a case shifts those after it.
TEST_F(MemDatasetTest, StatesAndTransitions)
{
    struct Case { const char* name; std::function<void(Dataset&)> act; DatasetState state; int count; };
    const std::vector<Case> cases = {
        {"edit", [](Dataset& d) { d.edit(); }, DatasetState::Edit, 4},
        {"cancel edit restores", [](Dataset& d) {
             // Edit mode is still on from the case before. Cancel has to bring back the stored
             // value, not merely leave the edit state.
             d.fieldByName("nome").setAsString("X");
             d.cancel();
             EXPECT_EQ(d.fieldByName("nome").asString(), "CARLOS");
         }, DatasetState::Browse, 4},
        {"append shows the new row", [](Dataset& d) { d.append(); EXPECT_EQ(d.recNo(), 5); }, DatasetState::Insert, 5},
        {"cancel insert drops it", [](Dataset& d) { d.cancel(); }, DatasetState::Browse, 4},
        {"insert before current", [](Dataset& d) {
             // Places the cursor on the second record, so `insert` puts the new row at position 2
             // and pushes the old second one to 3. `append` would have put it at 5.
             d.first();
             d.next();
             d.insert();
             EXPECT_EQ(d.recNo(), 2);
             d.fieldByName("codigo").setAsInteger(9);
         }, DatasetState::Insert, 5},
        {"navigation posts a modified record", [](Dataset& d) {
             // The pending insert has a value set, so moving posts it instead of dropping it: the
             // count stays 5 and code 9 is found right after code 3. An edit with no change is
             // cancelled by a move, as the next case shows.
             d.first();
             EXPECT_EQ(d.fieldByName("codigo").asInteger(), 3);
             d.next();
             EXPECT_EQ(d.fieldByName("codigo").asInteger(), 9);
         }, DatasetState::Browse, 5},
        {"edit unchanged then move cancels", [](Dataset& d) { d.edit(); d.next(); }, DatasetState::Browse, 5},
        {"delete while inserting cancels", [](Dataset& d) { d.append(); d.del(); }, DatasetState::Browse, 5},
        {"delete", [](Dataset& d) {
             // Code 9 sits between 3 and 1, so deleting it must leave the cursor on 1. In the case
             // before, `del` on an unposted insert only discarded that insert.
             d.locate("codigo", 9);
             d.del();
             EXPECT_EQ(d.fieldByName("codigo").asInteger(), 1); // the next record becomes current
         }, DatasetState::Browse, 4},
        {"post in browse is refused", [](Dataset& d) {
             // Posting with nothing under edit throws rather than passing quietly, and the state
             // stays Browse.
             try {
                 d.post();
                 ADD_FAILURE() << "no error";
             } catch (const DatasetError& e) {
                 EXPECT_TRUE(e.message().contains("not in edit or insert mode"));
             }
         }, DatasetState::Browse, 4},
        {"setting a field in browse is refused", [](Dataset& d) {
             EXPECT_THROW(d.fieldByName("nome").setAsString("X"), DatasetError);
         }, DatasetState::Browse, 4},
        {"close", [](Dataset& d) { d.close(); }, DatasetState::Inactive, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(ds);
        EXPECT_EQ(ds.state(), c.state);
        EXPECT_EQ(ds.recordCount(), c.count);
    }
}

TEST_F(MemDatasetTest, TypedValuesAndTexts)
{
    ds.locate("codigo", 3);
    EXPECT_EQ(ds.fieldByName("preco").asDecimal(), Decimal::parse(QStringLiteral("10.5")));
    // `asString` writes a decimal comma and drops trailing zeros, while the stored value keeps its
    // two places: 10.50 reads as "10,5" here and as "10.50" through `value()`.
    EXPECT_EQ(ds.fieldByName("preco").asString(), "10,5");
    EXPECT_EQ(ds.fieldByName("preco").value().toString(), "10.50");
    EXPECT_EQ(ds.fieldByName("cadastro").asString(), "05/01/2024");
    EXPECT_EQ(ds.fieldByName("CODIGO").asString(), "3"); // names are case-blind
    // The pattern is written with a point for decimals and a comma for thousands, yet the output
    // follows Portuguese usage. It affects `displayText`, not `asString`.
    ds.fieldByName("preco").setDisplayFormat("#,##0.00");
    EXPECT_EQ(ds.fieldByName("preco").displayText(), "10,50");
    ds.fieldByName("cadastro").setDisplayFormat("dd/mm/yy");
    EXPECT_EQ(ds.fieldByName("cadastro").displayText(), "05/01/24");
    ds.edit();
    // Text is read the Portuguese way: the point groups thousands and the comma starts the
    // decimals, so "1.234,56" is 1234.56.
    ds.fieldByName("preco").setAsString("1.234,56");
    EXPECT_EQ(ds.fieldByName("preco").asDecimal(), Decimal::parse(QStringLiteral("1234.56")));
    ds.fieldByName("cadastro").setText("31/12/2024");
    EXPECT_EQ(ds.fieldByName("cadastro").asDate(), QDate(2024, 12, 31));
    try {
        ds.fieldByName("codigo").setAsString("abc");
        ADD_FAILURE() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_TRUE(e.message().contains("is not a valid")) << e.message().toStdString();
    }
    // The date must exist in the calendar; 31 February is refused rather than rolled into March.
    EXPECT_THROW(ds.fieldByName("cadastro").setAsString("31/02/2024"), ConversionError);
    // An integer field refuses 2.5 instead of rounding or cutting it.
    EXPECT_THROW(ds.fieldByName("codigo").setAsDecimal(Decimal::parse(QStringLiteral("2.5"))), ConversionError);
    EXPECT_EQ(ds.fieldByName("codigo").asInteger(), 3); // refused values leave the old one
    // Text that is too long is treated differently from a bad number: 50 characters are cut to the
    // field's 40 with no error.
    ds.fieldByName("nome").setAsString(QString(50, u'x'));
    EXPECT_EQ(ds.fieldByName("nome").asString().size(), 40);
    ds.cancel();
    // The two lookups differ on an unknown name: `fieldByName` throws, `findField` returns null
    // for callers that can do without the field.
    EXPECT_THROW((void)ds.fieldByName("nao_existe"), DatasetError);
    EXPECT_EQ(ds.findField("nao_existe"), nullptr);
}

TEST_F(MemDatasetTest, LocalSortIsStableAndKeepsTheCurrentRecord)
{
    ds.locate("codigo", 2);
    // Sorting moves records around the cursor, not the cursor to another record: code 2 stays
    // current although its position may change.
    ds.setIndexFieldNames("nome");
    EXPECT_EQ(ds.fieldByName("codigo").asInteger(), 2);
    // collation: "ana maria" next to "ANA", accents and case do not scatter the names
    EXPECT_EQ(codes(), (QList<int>{1, 4, 2, 3}));
    ds.setIndexFieldNames("preco DESC");
    EXPECT_EQ(codes(), (QList<int>{4, 3, 1, 2})); // null last when descending
    // Keys are separated by semicolons and the later ones break ties. Ascending puts null first,
    // so record 4, which has no date, leads; the rest follow as 31/12/2023, 05/01/2024 and
    // 01/02/2024.
    ds.setIndexFieldNames("cadastro;codigo");
    EXPECT_EQ(codes(), (QList<int>{4, 1, 3, 2}));

    MemDataset s;
    s.addField("grupo", FieldType::Integer);
    s.addField("ordem", FieldType::Integer);
    s.open();
    // Twenty rows cycle through groups 0, 1 and 2 while `ordem` rises, so group 0 holds 0, 3, 6
    // and so on up to 18. A stable sort keeps each group rising.
    for (int i = 0; i < 20; ++i) {
        s.append();
        s.fieldByName("grupo").setAsInteger(i % 3);
        s.fieldByName("ordem").setAsInteger(i);
        s.post();
    }
    s.setIndexFieldNames("grupo");
    // -1 matches no real group, so the first row is not compared with anything; the same holds at
    // each change of group.
    int lastGroup = -1, lastOrder = -1;
    for (s.first(); !s.eof(); s.next()) {
        const int g = s.fieldByName("grupo").asInteger();
        const int o = s.fieldByName("ordem").asInteger();
        if (g == lastGroup) {
            EXPECT_GT(o, lastOrder);
        }
        lastGroup = g;
        lastOrder = o;
    }
}

TEST_F(MemDatasetTest, FilterExpressions)
{
    // Expected codes are listed in stored order, hence {3, 2} rather than {2, 3}. A null fails an
    // ordinary comparison, so "preco > 10.25" leaves record 2 out, but "= null" works as "is
    // null", unlike in SQL. In "codigo > 2.5" the fraction is not rounded to 3, which would lose
    // record 3.
    struct Case { const char* name; const char* filter; bool caseInsensitive; QList<int> expected; };
    const std::vector<Case> cases = {
        {"like contains", "nome like '%AN%'", false, {1}},
        {"like case-blind option", "nome like '%AN%'", true, {1, 4}},
        {"like with underscore", "nome like 'AN_'", false, {1}},
        {"doubled quote literal", "nome = 'BRUNO D''ÁVILA'", false, {2}},
        {"quote inside like", "nome like '%D''%'", false, {2}},
        {"numbers", "codigo >= 2 and codigo <> 4", false, {3, 2}},
        {"decimal compare", "preco > 10.25", false, {3, 4}},
        {"integer against a fraction", "codigo > 2.5", false, {3, 4}},
        {"number written as text", "codigo = '1'", false, {1}},
        {"or and parentheses", "(codigo = 1 or codigo = 4) and not (nome = 'ANA')", false, {4}},
        {"is null", "preco is null", false, {2}},
        {"is not null", "cadastro is not null and preco is not null", false, {3, 1}},
        {"equals null", "cadastro = null", false, {4}},
        {"date literal", "cadastro >= '01/01/2024'", false, {3, 2}},
        {"field names case-blind", "CODIGO = 3 OR Nome LIKE 'ana%'", false, {3, 4}},
        {"in list", "codigo in (1, 3)", false, {3, 1}},
        {"not like", "nome not like '%A%'", false, {4}},
        {"bracketed name", "[nome] = 'ANA'", false, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the filter is switched on, so each case runs with its own option and none
        // inherited from the one before.
        ds.setFilterOptions({c.caseInsensitive});
        ds.setFilter(QString::fromUtf8(c.filter));
        ds.setFiltered(true);
        EXPECT_EQ(codes(), c.expected);
        // While a filter is on, `recordCount` counts the visible records, not the stored ones.
        EXPECT_EQ(ds.recordCount(), c.expected.size());
        // Switched off so that the next text is assigned to an inactive filter; replacing the text
        // of an active one applies it at once.
        ds.setFiltered(false);
    }
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(MemDatasetTest, MalformedFilterNamesThePosition)
{
    // `position` counts from 0. In "nome like '%AN" the unclosed quote is at 10; when something is
    // missing, as in "codigo = ", it is the length of the text, 9.
    struct Case { const char* filter; int position; const char* words; };
    const std::vector<Case> cases = {
        {"nome like '%AN", 10, "apóstrofo"},
        {"codigo = ", 9, "esperado"},
        {"(codigo = 1", 11, ")"},
        {"nada = 1", 0, "nada"},
        {"codigo = 1 codigo", 11, "inesperado"},
        {"codigo = 'abc'", 9, "abc"},
        {"codigo = 99999999999999999999999999999", 9, "99999999999999999999999999999"}, // 29 digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        ds.setFilter(QString::fromUtf8(c.filter));
        try {
            // An inactive filter takes the text without complaint; the error appears when it is
            // switched on.
            ds.setFiltered(true);
            ADD_FAILURE() << "no error";
        } catch (const FilterError& e) {
            EXPECT_EQ(e.position(), c.position);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.words))) << e.message().toStdString();
            // The message counts from 1 for the reader, so it shows one more than `position()`.
            EXPECT_TRUE(e.message().contains(QStringLiteral("posição %1").arg(c.position + 1)));
        }
        // A refused filter must leave the dataset as it was, unfiltered and with its four records,
        // not half switched on.
        EXPECT_FALSE(ds.isFiltered());
        EXPECT_EQ(ds.recordCount(), 4);
    }
}

// Nesting deep enough to exhaust the stack is refused like any malformed filter; long chains of
// "and" and "or" are no nesting and still filter.
TEST_F(MemDatasetTest, DeepNestingIsRefusedAndLongChainsFilter)
{
    // Parentheses and repeated "not" are two separate ways to nest, so each has to meet the limit
    // with its own 5000 levels.
    const QString deepCases[] = {QString(5000, u'(') + QStringLiteral("codigo = 1") + QString(5000, u')'),
                                 QStringLiteral("not ").repeated(5000) + QStringLiteral("codigo = 1")};
    for (const QString& deep : deepCases) {
        ds.setFilter(deep);
        EXPECT_THROW(ds.setFiltered(true), FilterError);
        EXPECT_FALSE(ds.isFiltered());
        EXPECT_EQ(ds.recordCount(), 4);
    }
    // The first term removes code 2 and the 20000 links after it accept the rest, so a chain cut
    // short or misread would still have to give 3, 1, 4 to pass.
    QString chain = QStringLiteral("codigo <> 2");
    QString any = QStringLiteral("codigo = 1");
    for (int i = 0; i < 20000; ++i) {
        chain += QStringLiteral(" and codigo > 0");
        any += QStringLiteral(" or codigo = 9");
    }
    ds.setFilter(chain);
    ds.setFiltered(true);
    EXPECT_EQ(codes(), (QList<int>{3, 1, 4}));
    // The filter is on, so the new text takes effect with this call. Code 4 matches only the very
    // last term, which proves the whole chain is evaluated.
    ds.setFilter(any + QStringLiteral(" or codigo = 4"));
    EXPECT_EQ(codes(), (QList<int>{1, 4}));
    ds.setFiltered(false);
}

TEST_F(MemDatasetTest, FilterCallbackAndPostUnderFilter)
{
    // No filter text is set, so the callback alone decides: codes 3 and 1 are odd and stay.
    ds.onFilterRecord = [](Dataset& d, bool& accept) { accept = d.fieldByName("codigo").asInteger() % 2 == 1; };
    ds.setFiltered(true);
    EXPECT_EQ(codes(), (QList<int>{3, 1}));
    // `codes` left the cursor at the end; this returns it to code 3, the record about to be
    // changed.
    ds.first();
    ds.edit();
    ds.fieldByName("codigo").setAsInteger(6); // no longer passes
    // Posting tests the record again. With code 6 it leaves the view at once but stays stored, as
    // the count of 4 shows when the filter goes off.
    ds.post();
    EXPECT_EQ(codes(), (QList<int>{1}));
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);
}

TEST_F(MemDatasetTest, BookmarksSurviveSortAndFilter)
{
    ds.locate("codigo", 2);
    // The bookmark stands for the record, not its position, so neither the sort nor the filter set
    // below makes it point elsewhere.
    const Bookmark bm = ds.bookmark();
    ds.setIndexFieldNames("nome DESC");
    ds.setFilter("codigo > 1");
    ds.setFiltered(true);
    ds.first();
    // An ASSERT, because the checks that follow mean nothing if the cursor did not move. The order
    // is now 3, 2, 4, so bof, raised by `first`, must be cleared.
    ASSERT_TRUE(ds.gotoBookmark(bm));
    EXPECT_EQ(ds.fieldByName("codigo").asInteger(), 2);
    EXPECT_FALSE(ds.bof());
    ds.setFilter("codigo = 1");
    // A hidden record makes its bookmark invalid only while it is hidden: `gotoBookmark` returns
    // false without throwing, and works again once the filter is off.
    EXPECT_FALSE(ds.bookmarkValid(bm));
    EXPECT_FALSE(ds.gotoBookmark(bm));
    ds.setFiltered(false);
    EXPECT_TRUE(ds.gotoBookmark(bm));
}

TEST_F(MemDatasetTest, LocateAndLookup)
{
    // `found` is the expected code, or -1 for no match. With two fields the values come as a list
    // in the same order as the names, and a null value finds the record whose price is null.
    struct Case { const char* name; QString fields; QVariant values; LocateOptions options; int found; };
    const std::vector<Case> cases = {
        {"exact", "nome", "ANA", {}, 1},
        {"exact is case-sensitive", "nome", "Ana", {}, -1},
        {"case-blind", "nome", "Ana Maria", {.caseInsensitive = true}, 4},
        {"partial", "nome", "BRU", {.partialKey = true}, 2},
        {"partial case-blind", "nome", "ana", {.caseInsensitive = true, .partialKey = true}, 1},
        {"two fields", "nome;codigo", QVariantList{"ANA", 1}, {}, 1},
        {"number as text", "codigo", "4", {}, 4},
        {"null value", "preco", QVariant(), {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting on the last record shows that the search covers the whole dataset: "ana" also
        // matches the current record, 4, yet the first match in order, 1, is the one found.
        ds.last();
        const bool ok = ds.locate(c.fields, c.values, c.options);
        EXPECT_EQ(ok, c.found >= 0);
        if (ok) {
            EXPECT_EQ(ds.fieldByName("codigo").asInteger(), c.found);
        } else {
            EXPECT_EQ(ds.recNo(), 4); // a failed locate does not move
        }
    }
    // `lookup` hands back the value of the named field for the match, and a null variant when
    // there is none, so a caller must allow for null.
    EXPECT_EQ(ds.lookup("codigo", 3, "nome").toString(), "CARLOS");
    EXPECT_TRUE(ds.lookup("codigo", 99, "nome").isNull());
}

TEST_F(MemDatasetTest, CalculatedFieldsAreComputedPerRecord)
{
    MemDataset d;
    d.addField("qtd", FieldType::Integer);
    d.addField("unit", FieldType::Decimal, 2);
    d.addCalculatedField("total", FieldType::Decimal, 2);
    int calls = 0;
    // The handler derives the total from the other fields of the record it is called for; it is
    // the one place where a calculated field accepts a value.
    d.onCalcFields = [&](Dataset& x) {
        ++calls;
        x.fieldByName("total").setAsDecimal(x.fieldByName("unit").asDecimal() * x.fieldByName("qtd").asInteger());
    };
    d.open();
    for (auto [q, u] : {std::pair{2, "1.25"}, {3, "0.10"}}) {
        d.append();
        d.fieldByName("qtd").setAsInteger(q);
        d.fieldByName("unit").setAsDecimal(Decimal::parse(QString::fromLatin1(u)));
        d.post();
    }
    d.first();
    EXPECT_EQ(d.fieldByName("total").asDecimal(), Decimal::parse(QStringLiteral("2.50")));
    // The row number counts from 0, so this reads the second record, 3 x 0.10 = 0.30, while the
    // first stays current.
    EXPECT_EQ(d.displayTextAt(1, d.fieldByName("total").index()), "0,3");
    d.edit();
    // The new quantity reaches the total before any post: 4 x 1.25 = 5.
    d.fieldByName("qtd").setAsInteger(4); // recomputed while editing
    EXPECT_EQ(d.fieldByName("total").asDecimal(), Decimal(5));
    EXPECT_THROW(d.fieldByName("total").setAsInteger(1), DatasetError); // not in the calc event
    d.post();
    EXPECT_EQ(d.fieldByName("total").asDecimal(), Decimal(5));
    // A calculated field can be filtered on too: 5 passes and 0.30 does not.
    d.setFilter("total > 1");
    d.setFiltered(true);
    EXPECT_EQ(d.recordCount(), 1);
    // Checks only that the handler ran; how often it is called is left free.
    EXPECT_GT(calls, 0);
}

TEST_F(MemDatasetTest, SetTextHandlerMayRefuseSilently)
{
    Field& cadastro = ds.fieldByName("cadastro");
    QStringList shown;
    // With this handler set, `setText` hands it the text and stores nothing itself, so a return
    // without an assignment keeps the old value.
    cadastro.onSetText = [&](Field& f, const QString& text) {
        if (text == QLatin1String("  /  /    "))
            return; // empty mask: the field keeps its value
        const QDate d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
            shown << QStringLiteral("Data Inválida");
            // Throws Aborted, so the assignment below is not reached with an invalid date. The
            // type is separate from the other errors because the user has already been told.
            abortOperation();
        }
        f.setAsDate(d);
    };
    ds.locate("codigo", 3);
    ds.edit();
    cadastro.setText("  /  /    ");
    EXPECT_EQ(cadastro.asDate(), QDate(2024, 1, 5));
    EXPECT_THROW(cadastro.setText("31/02/2024"), Aborted);
    EXPECT_EQ(shown, QStringList{"Data Inválida"});
    // The refusal ends neither the edit nor the old value, so the user can correct the text and go
    // on, as the next `setText` does with a leap day.
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(cadastro.asDate(), QDate(2024, 1, 5));
    cadastro.setText("29/02/2024");
    EXPECT_EQ(cadastro.asDate(), QDate(2024, 2, 29));

    // The validator already sees the new value through the field; when it throws, the old one is
    // put back, so "CARLOS" is still there afterwards.
    ds.fieldByName("nome").onValidate = [](Field& f) {
        if (f.asString().isEmpty())
            throw DatasetError("nome vazio");
    };
    EXPECT_THROW(ds.fieldByName("nome").setAsString(""), DatasetError);
    EXPECT_EQ(ds.fieldByName("nome").asString(), "CARLOS");
    // `display` is true for `displayText` and false for `text`. The text arrives already filled,
    // so leaving it alone gives the usual result, which keeps the editing text in its real case.
    ds.fieldByName("nome").onGetText = [](const Field& f, QString& text, bool display) {
        if (display)
            text = f.asString().toLower();
    };
    EXPECT_EQ(ds.fieldByName("nome").displayText(), "carlos");
    EXPECT_EQ(ds.fieldByName("nome").text(), "CARLOS");
    ds.post();
}

TEST_F(MemDatasetTest, RequiredFieldAndEventsOrder)
{
    QStringList events;
    auto log = [&](const char* name) { return [&events, name](Dataset&) { events << name; }; };
    ds.onBeforeInsert = log("beforeInsert");
    // By the time this runs the record accepts values, so defaults belong here; they are in place
    // before afterInsert.
    ds.onNewRecord = [&](Dataset& d) { events << "newRecord"; d.fieldByName("nome").setAsString("NOVO"); };
    ds.onAfterInsert = log("afterInsert");
    ds.onBeforePost = log("beforePost");
    ds.onAfterPost = log("afterPost");
    ds.onBeforeCancel = log("beforeCancel");
    ds.onAfterCancel = log("afterCancel");
    ds.fieldByName("codigo").setRequired(true);
    ds.fieldByName("codigo").setDisplayLabel("Código");
    ds.append();
    EXPECT_EQ(ds.fieldByName("nome").asString(), "NOVO");
    // codigo is still null, so the required check refuses the post. It runs after beforePost,
    // which is why that event appears twice in the log and afterPost once.
    try {
        ds.post();
        ADD_FAILURE() << "no error";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.message(), "O campo Código é obrigatório.");
    }
    // The refused record stays in Insert with its values, so filling in the missing field and
    // posting again is enough.
    EXPECT_EQ(ds.state(), DatasetState::Insert);
    ds.fieldByName("codigo").setAsInteger(7);
    ds.post();
    ds.edit();
    ds.cancel();
    EXPECT_EQ(events, (QStringList{"beforeInsert", "newRecord", "afterInsert", "beforePost", "beforePost",
                                   "afterPost", "beforeCancel", "afterCancel"}));
}

// Writes each notification as a short word in one list, so a test can compare both what was told
// and in which order.
class Recorder : public DatasetObserver {
public:
    void dataChanged(Dataset&) override { log << "data"; }
    void scrolled(Dataset&) override { log << "scroll"; }
    // Logs the number of the state, so the expected texts depend on the enum: Browse is 1 and Edit
    // is 2.
    void stateChanged(Dataset& d) override { log << QStringLiteral("state%1").arg(static_cast<int>(d.state())); }
    // The field may be null, in which case the entry is just "field:".
    void recordChanged(Dataset&, Field* f) override { log << "field:" + (f ? f->fieldName() : QString()); }
    void updateRecord(Dataset&) override { log << "update"; }
    void formatChanged(Dataset&, Field* f) override { log << "format:" + f->fieldName(); }
    QStringList log;
};

TEST_F(MemDatasetTest, ObserversAndDisableControls)
{
    Recorder r;
    ds.addObserver(&r);
    ds.next();
    EXPECT_EQ(r.log, QStringList{"scroll"});
    r.log.clear();
    ds.edit();
    ds.fieldByName("nome").setAsString("Z");
    // Posting first asks the observers to hand over what they hold ("update"), before the state
    // returns to Browse and the data is announced; a control with unsaved text relies on that
    // order.
    ds.post();
    EXPECT_EQ(r.log, (QStringList{"state2", "field:nome", "update", "state1", "data"}));
    r.log.clear();
    ds.disableControls();
    int afterScroll = 0;
    ds.onAfterScroll = [&](Dataset&) { ++afterScroll; };
    // `first` and four calls to `next` make five scroll events: the last `next` finds no further
    // record but raises eof and still counts.
    for (ds.first(); !ds.eof(); ds.next()) {
    }
    EXPECT_TRUE(r.log.isEmpty());
    EXPECT_EQ(afterScroll, 5); // events still run with the controls off
    // What was held back is not replayed one by one; the observers get a single full refresh of
    // data, state and position.
    ds.enableControls();
    EXPECT_EQ(r.log, (QStringList{"data", "state1", "scroll"}));
    // The dataset outlives this local observer, so it must be taken off before the test returns.
    ds.removeObserver(&r);
}

// A format is no edit: it reaches the controls as its own event, once per change.
TEST_F(MemDatasetTest, FormatChangesReachTheControlsOnceAndEditNothing)
{
    Recorder r;
    ds.addObserver(&r);
    Field& preco = ds.fieldByName("preco");
    preco.setDisplayFormat("#,##0.00");
    preco.setEditFormat("0.00");
    ds.fieldByName("nome").setEditMask(">LLL;1;_");
    // Each setter tells of its own change even when the field is the same, hence two entries for
    // preco.
    EXPECT_EQ(r.log, (QStringList{"format:preco", "format:preco", "format:nome"}));
    EXPECT_EQ(ds.state(), DatasetState::Browse);
    EXPECT_FALSE(ds.isModified());
    EXPECT_EQ(preco.displayText(), "10,50");

    r.log.clear();
    // The setters compare with the current format first, which spares the controls a needless
    // redraw.
    preco.setDisplayFormat("#,##0.00");
    preco.setEditFormat("0.00");
    ds.fieldByName("nome").setEditMask(">LLL;1;_");
    EXPECT_TRUE(r.log.isEmpty()) << "the same format again tells nobody";

    // While editing the buffer stays as typed and unposted.
    ds.edit();
    preco.setAsString("3,5");
    r.log.clear();
    // The new format is applied to the value under edit, 3.50, without posting it. After the
    // cancel the value goes back to 10.50 but the format stays, since it belongs to the field and
    // not to the record.
    preco.setDisplayFormat("R$ #,##0.00");
    EXPECT_EQ(r.log, QStringList{"format:preco"});
    EXPECT_EQ(ds.state(), DatasetState::Edit);
    EXPECT_EQ(preco.displayText(), "R$ 3,50");
    ds.cancel();
    EXPECT_EQ(preco.displayText(), "R$ 10,50");

    // Controls off: the whole refresh at the end covers it.
    r.log.clear();
    ds.disableControls();
    preco.setDisplayFormat("0.0");
    EXPECT_TRUE(r.log.isEmpty());
    ds.enableControls();
    // No "format:" entry follows, because the refresh makes the controls read the field again
    // anyway.
    EXPECT_EQ(r.log, (QStringList{"data", "state1", "scroll"}));

    // Closed: nothing is shown, nobody is told, and the open shows the format.
    ds.close();
    // Cleared after the close, so whatever closing itself reported is not mistaken for a format
    // event.
    r.log.clear();
    preco.setDisplayFormat("#,##0.000");
    EXPECT_TRUE(r.log.isEmpty());
    ds.open();
    ds.first();
    EXPECT_EQ(preco.displayFormat(), "#,##0.000");
    ds.removeObserver(&r);
}

TEST(MemDatasetLoad, LoadsFromAnotherDataset)
{
    MemDataset src;
    src.addField("id", FieldType::Integer);
    src.addField("texto", FieldType::String, 10);
    src.open();
    for (int i = 1; i <= 3; ++i) {
        src.append();
        src.fieldByName("id").setAsInteger(i);
        src.fieldByName("texto").setAsString(QString::number(i * 11));
        src.post();
    }
    // `loadFrom` takes what the source shows, so with id 2 filtered out the copy receives ids 1
    // and 3.
    src.setFilter("id <> 2");
    src.setFiltered(true);
    MemDataset copy;
    // The fields come along with their sizes, so the copy needs none declared beforehand, and it
    // is open for use afterwards.
    copy.loadFrom(src);
    EXPECT_EQ(copy.recordCount(), 2);
    EXPECT_EQ(copy.fieldByName("texto").size(), 10);
    copy.last();
    EXPECT_EQ(copy.fieldByName("texto").asString(), "33");
    copy.edit();
    copy.fieldByName("texto").setAsString("X");
    copy.post();
    src.last();
    EXPECT_EQ(src.fieldByName("texto").asString(), "33"); // the copy is its own
    // Removes the records but keeps the dataset open, unlike `close`.
    copy.emptyDataset();
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_TRUE(copy.isActive());
}

} // namespace
