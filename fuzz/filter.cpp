// Local filter expressions typed by users or held in settings, on a dataset of the usual types.
#include "FuzzTarget.h"

#include "platform/db/DbError.h"
#include "platform/db/FilterExpression.h"
#include "platform/db/MemDataset.h"
#include "platform/decimal/Decimal.h"

#include <QDate>

using namespace kiv::platform::db;
using kiv::platform::Decimal;

namespace {

// Built on the first call and shared by every later input, so the rows must stay untouched and the
// filter of one input is still set when the next arrives.
MemDataset& dataset()
{
    static MemDataset* ds = [] {
        auto* d = new MemDataset;
        d->addField(QStringLiteral("codigo"), FieldType::Integer);
        d->addField(QStringLiteral("nome"), FieldType::String, 40);
        d->addField(QStringLiteral("preco"), FieldType::Decimal, 2);
        d->addField(QStringLiteral("cadastro"), FieldType::Date);
        d->createDataset();
        // The rows differ on purpose: codes out of order, "ANA" beside "ana maria", an apostrophe
        // and an accent, one missing price and one invalid date. The checks below rely on there
        // being four.
        const struct { int codigo; const char* nome; const char* preco; QDate cadastro; } rows[] = {
            {3, "CARLOS", "10.50", QDate(2024, 1, 5)},
            {1, "ANA", "7.25", QDate(2023, 12, 31)},
            {2, "BRUNO D'ÁVILA", nullptr, QDate(2024, 2, 1)},
            {4, "ana maria", "100", QDate()},
        };
        for (const auto& r : rows) {
            d->append();
            d->fieldByName(QStringLiteral("codigo")).setAsInteger(r.codigo);
            d->fieldByName(QStringLiteral("nome")).setAsString(QString::fromUtf8(r.nome));
            // Without a price the field is never set, so BRUNO's row keeps it as append() left it.
            if (r.preco)
                d->fieldByName(QStringLiteral("preco")).setAsDecimal(Decimal::parse(QString::fromLatin1(r.preco)));
            d->fieldByName(QStringLiteral("cadastro")).setAsDate(r.cadastro);
            d->post();
        }
        return d;
    }();
    return *ds;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MemDataset& ds = dataset();
    const QString text = QString::fromUtf8(kiv::fuzz::bytesOf(data, size));
    // Switched off first because the previous input may have left its filter on; the new text then
    // takes effect inside the try.
    ds.setFiltered(false);
    ds.setFilter(text);
    try {
        ds.setFiltered(true);
    } catch (const FilterError&) {
        // A refused expression leaves the dataset unfiltered, every row showing.
        if (ds.isFiltered() || ds.recordCount() != 4)
            kiv::fuzz::fault("a refused filter left the dataset filtered");
        return 0;
    }
    // Fewer rows are fine, none included: a filter may only hide.
    if (ds.recordCount() > 4)
        kiv::fuzz::fault("a filter added rows");
    if (text.trimmed().isEmpty()) // no filter at all
        return 0;
    // Both case modes must accept the text, since case may change what matches but not what
    // parses.
    for (const bool caseInsensitive : {false, true}) {
        try {
            const FilterExpression e(text, ds, caseInsensitive);
            // Results are dropped; only a FilterError matters, and all four indexes are tried
            // however many rows the filter left showing.
            for (int i = 0; i < 4; ++i)
                (void)e.evaluate(i);
        } catch (const FilterError&) {
            kiv::fuzz::fault("an expression the dataset took is refused on its own");
        }
    }
    return 0;
}
