/*
 * Turns a raw libpq result into typed columns and cells. resultColumns maps the type code of each
 * column to a FieldType once, and typedCell then takes that ResultColumn with a row and an index
 * and picks the parser by its type. integerCell, decimalCell and dateCell take no column
 * description, so the caller answers for the type. The cell readers test isNull before they touch
 * the text, because libpq hands back an empty string for a null and the two could not be told
 * apart afterwards.
 */
#include "platform/db/ResultRows.h"

#include "platform/db/CellConvert.h"
#include "platform/db/Connection.h"
#include "platform/db/DatasetCell_p.h"
#include "platform/db/DbError.h"

#include <libpq-fe.h>

namespace kiv::platform::db {

QList<ResultColumn> resultColumns(const PgResult& r)
{
    QList<ResultColumn> out;
    out.reserve(r.columns());
    for (int c = 0; c < r.columns(); ++c) {
        ResultColumn col;
        col.name = QString::fromUtf8(PQfname(r.get(), c));
        const unsigned int oid = PQftype(r.get(), c);
        int size = 0;
        int precision = 0;
        // size and precision are here only because typeFromOid fills them; of its answers the type
        // alone is kept.
        detail::typeFromOid(oid, PQfmod(r.get(), c), col.type, size, precision);
        col.fixedWidth = oid == detail::kOidFixedWidth;
        out << col;
    }
    return out;
}

QStringList uniqueNames(const QList<ResultColumn>& columns, Qt::CaseSensitivity cs)
{
    QStringList out;
    for (const ResultColumn& c : columns) {
        QString nome = c.name;
        // Searches the names already put out, so a suffix that is itself taken is passed over: x,
        // x_1, x comes out as x, x_1, x_2.
        for (int n = 1; out.contains(nome, cs); ++n)
            nome = QStringLiteral("%1_%2").arg(c.name).arg(n);
        out << nome;
    }
    return out;
}

bool isNumeric(FieldType type) { return detail::isNumberType(type); }

QVariant typedCell(const PgResult& r, int row, const ResultColumn& column, int index)
{
    if (r.isNull(row, index))
        return {};
    const char* data = PQgetvalue(r.get(), row, index);
    const int length = PQgetlength(r.get(), row, index);
    switch (column.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        qint64 v = 0;
        // Text that does not parse comes back as a string, so a caller cannot count on a number
        // here; integerCell throws instead.
        return detail::parseInt64(data, length, v) ? QVariant(v) : QVariant(QString::fromUtf8(data, length));
    }
    case FieldType::Float:
    case FieldType::Decimal:
        return QVariant::fromValue(Decimal::tryParse(QString::fromUtf8(data, length)).value_or(Decimal()));
    case FieldType::Date:
        return detail::parseIsoDate(data, length);
    case FieldType::Time:
        return detail::parseIsoTime(data, length);
    case FieldType::DateTime:
        return detail::parseIsoTimestamp(data, length);
    case FieldType::Boolean:
        // The server writes a boolean as t or f, so the first character decides.
        return QVariant(length > 0 && data[0] == 't');
    default:
        return QString::fromUtf8(data, length);
    }
}

std::optional<qint64> integerCell(const PgResult& r, int row, int index)
{
    if (r.isNull(row, index))
        return std::nullopt;
    const char* data = PQgetvalue(r.get(), row, index);
    qint64 v = 0;
    // parseDigits gets no length and relies on the zero byte libpq puts after a value; what it
    // refuses gets a second try in parseInt64 before the throw.
    if (!detail::parseDigits(data, v) && !detail::parseInt64(data, PQgetlength(r.get(), row, index), v))
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(QString::fromUtf8(data)));
    return v;
}

std::optional<Decimal> decimalCell(const PgResult& r, int row, int index)
{
    if (r.isNull(row, index))
        return std::nullopt;
    const char* data = PQgetvalue(r.get(), row, index);
    qint64 coeficiente = 0;
    int casas = 0;
    // The short way, with no QString made; text it refuses goes through tryParse below.
    if (detail::parsePlainDecimal(data, coeficiente, casas))
        return Decimal::fromParts(coeficiente, casas);
    return Decimal::tryParse(QString::fromUtf8(data, PQgetlength(r.get(), row, index))).value_or(Decimal());
}

QDate dateCell(const PgResult& r, int row, int index)
{
    if (r.isNull(row, index))
        return {};
    return detail::parseIsoDate(PQgetvalue(r.get(), row, index), PQgetlength(r.get(), row, index));
}

} // namespace kiv::platform::db
