// Decimal numbers typed by users or read from files: parsing, formatting and the display patterns.
#include "FuzzTarget.h"

#include "platform/decimal/Decimal.h"

using kiv::platform::Decimal;
using kiv::platform::DecimalError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = kiv::fuzz::bytesOf(data, size);
    // First line: a number; the rest: a display pattern.
    const qsizetype nl = bytes.indexOf('\n');
    const QString text = QString::fromUtf8(nl < 0 ? bytes : bytes.left(nl));
    const QString pattern = nl < 0 ? QStringLiteral("#,##0.00") : QString::fromUtf8(bytes.mid(nl + 1));
    for (const QChar separator : {QChar(), QChar(u','), QChar(u'.')}) {
        const std::optional<Decimal> d = Decimal::tryParse(text, separator);
        if (!d)
            continue;
        // The plain text of a value reads back as the same value.
        const std::optional<Decimal> back = Decimal::tryParse(d->toString(), QLatin1Char('.'));
        if (!back || *back != *d)
            kiv::fuzz::fault("toString does not read back");
        const std::optional<Decimal> viaDb = Decimal::tryFromDatabase(d->toString().toLatin1().constData(),
                                                                      int(d->toString().size()));
        if (!viaDb || *viaDb != *d)
            kiv::fuzz::fault("the database text does not read back");
        try {
            (void)d->format(pattern);
            (void)d->toFixed(2);
        } catch (const DecimalError&) {
        }
    }
    return 0;
}
