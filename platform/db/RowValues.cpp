/*
 * Reads numbers and text out of text rows, result cells and variants. Text meant as a number ends
 * in decimalOfText or intOfText, where blank text gives zero and text that is no number throws
 * ConversionError. The cell readers deal with a null before they ask for the text: the plain ones
 * turn it into zero or an empty string, the OrNull ones keep it as a null QVariant.
 */
#include "platform/db/RowValues.h"

#include "platform/db/CellConvert.h"
#include "platform/db/DbError.h"

#include <climits>

namespace kiv::platform::db {

platform::Decimal decimalOfText(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (const auto v = Decimal::tryParse(t))
        return *v;
    throw ConversionError(QStringLiteral("'%1' is not a valid decimal value").arg(t));
}

int intOfText(QStringView text)
{
    const QStringView t = text.trimmed();
    bool ok = false;
    // toInt leaves 0 when it fails, so blank text returns zero through the same line.
    if (const int v = t.toInt(&ok); ok || t.isEmpty())
        return v;
    // Reached by text such as "12.9", which toInt refuses and which gives 12. The range is
    // compared as Decimal before the cast, so 3000000000 goes on to the throw and does not wrap
    // into another int.
    if (const auto d = Decimal::tryParse(t)) {
        const platform::Decimal whole = d->truncate(0);
        if (whole >= platform::Decimal(INT_MIN) && whole <= platform::Decimal(INT_MAX))
            return static_cast<int>(whole.toInt64());
    }
    throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(t));
}

platform::Decimal decimalOfValue(const QVariant& value)
{
    // Comes before the type tests, so a null string or a null flag also reads as zero.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QString)
        return decimalOfText(value.toString());
    // a flag read as an amount is a wrong column, not 0 or 1
    if (value.metaType().id() == QMetaType::Bool)
        throw ConversionError(QStringLiteral("'%1' is not a number").arg(value.toString()));
    return detail::toDecimal(value);
}

QString rowText(const TextRow& row, const QString& column)
{
    return row.value(column).trimmed();
}

platform::Decimal rowDecimal(const TextRow& row, const QString& column)
{
    return decimalOfText(row.value(column));
}

int rowInt(const TextRow& row, const QString& column)
{
    return intOfText(row.value(column));
}

QString cellText(const PgResult& r, int row, int column)
{
    return r.isNull(row, column) ? QString() : r.text(row, column).trimmed();
}

platform::Decimal cellDecimal(const PgResult& r, int row, int column)
{
    return r.isNull(row, column) ? platform::Decimal() : decimalOfText(r.text(row, column));
}

int cellInt(const PgResult& r, int row, int column)
{
    return r.isNull(row, column) ? 0 : intOfText(r.text(row, column));
}

QVariant cellDecimalOrNull(const PgResult& r, int row, int column)
{
    return r.isNull(row, column) ? QVariant() : QVariant::fromValue(decimalOfText(r.text(row, column)));
}

QVariant cellTextOrNull(const PgResult& r, int row, int column, qsizetype size)
{
    if (r.isNull(row, column))
        return {};
    const QString t = r.text(row, column);
    // A negative size means no cut, while 0 gives an empty text. Blanks are kept, unlike in
    // cellText.
    return size < 0 ? t : t.left(size);
}

} // namespace kiv::platform::db
