/*
 * Gives typed access to one column of the dataset's current record. A Field stores no value of its
 * own: several getters first ask the dataset for the raw server text and parse it directly, and
 * otherwise fall back to a general read through cell(), which yields a variant, a null mark or
 * text with a length. The setters all meet in setValue, which hands the value to the dataset. Text
 * for the screen is built on top of the getters, through an event handler or a format pattern.
 */
#include "platform/db/Field.h"

#include "platform/db/CellConvert.h"
#include "platform/db/DatasetCell_p.h"
#include "platform/db/DbError.h"

#include <algorithm>
#include <cstring>

namespace kiv::platform::db {

using detail::coerce;

namespace {

// Most cells are ASCII, the rest mostly accented Latin letters (two-byte sequences): both are written
// straight into `out` (room for `length` characters) in one pass. False for anything else, which goes to
// the full decoder.
bool decodeCell(const char* data, int length, char16_t* out, int& written)
{
    // Room for `length` characters is enough because no sequence yields more characters than it
    // has bytes.
    char16_t* w = out;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const auto* const end = p + length;
    while (p < end) {
        const unsigned char b = *p;
        // Lead bytes C0 and C1 are refused because they only form overlong sequences, and the test
        // of p + 1 keeps a cut-off last character from reading past the end. "é" is C3 A9: (03 <<
        // 6) | 29 gives E9, its UTF-16 value.
        if (b < 0x80) {
            *w++ = b;
            ++p;
        } else if (b >= 0xC2 && b <= 0xDF && p + 1 < end && (p[1] & 0xC0) == 0x80) {
            *w++ = static_cast<char16_t>(((b & 0x1F) << 6) | (p[1] & 0x3F));
            p += 2;
        } else {
            return false;
        }
    }
    // Set only on success; after a false return the caller must not use it.
    written = static_cast<int>(w - out);
    return true;
}

// `out` made the text of the cell; false (`out` then holds nothing of use) when the full decoder is needed.
bool decodeInto(QString& out, const char* data, int length)
{
    // The byte count is the upper bound for the characters, so the string is sized before its
    // length is known.
    if (out.size() != length)
        out.resize(length);
    int written = 0;
    if (!decodeCell(data, length, reinterpret_cast<char16_t*>(out.data()), written))
        return false;
    // "São" takes 4 bytes but 3 characters, so the string shrinks from 4 to 3.
    if (written != length)
        out.truncate(written);
    return true;
}

QString cellText(const char* data, int length)
{
    QString out(length, Qt::Uninitialized);
    // The full decoder starts again from the first byte; whatever the quick pass had written is
    // dropped.
    if (!decodeInto(out, data, length))
        return QString::fromUtf8(data, length);
    return out;
}

// Texts and whole numbers read as the server wrote them; the other types through their value.
bool readsAsItsText(FieldType type)
{
    // A type added to the enum later lands in the default and is converted through its value until
    // it is listed here.
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return true;
    default:
        return false;
    }
}

// Texts up to this many bytes reuse the field's buffer; longer ones are not kept.
constexpr int kReusedText = 256;

} // namespace

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::SmallInt: return QStringLiteral("SmallInt");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Decimal: return QStringLiteral("Decimal");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return {};
}

// The index stays -1 until Dataset, a friend, sets it; until then, format changes notify nobody.
// The getters use the dataset pointer without testing it, so it must be non-null and still alive
// whenever a value is read.
Field::Field(Dataset* dataset, QString name, FieldType type, int size, FieldKind kind)
    : m_dataset(dataset), m_name(std::move(name)), m_type(type), m_size(size), m_kind(kind)
{
}

bool Field::isNumeric() const { return detail::isNumberType(m_type); }

void Field::setDisplayFormat(const QString& format) { setShownBy(m_displayFormat, format); }
void Field::setEditFormat(const QString& format) { setShownBy(m_editFormat, format); }
void Field::setEditMask(const QString& mask) { setShownBy(m_editMask, mask); }

void Field::setShownBy(QString& property, const QString& value)
{
    // The same value again tells nobody: a control that sets it while drawing would never stop.
    if (property == value)
        return;
    // Stored before the notification, so a control that reads the property back sees the new
    // value, and one that sets the same value again stops at the test above.
    property = value;
    // Closed, the controls show nothing and draw with it on open; a field of an earlier open is shown
    // by none.
    if (m_dataset && m_index >= 0 && m_dataset->isActive())
        m_dataset->notifyFormat(this);
}

bool Field::canModify() const
{
    // m_inCalc lets values be assigned during calculation though the dataset is not being edited.
    // Read-only wins over both states.
    return !m_readOnly && m_dataset && (m_dataset->isEditing() || m_dataset->m_inCalc);
}

QVariant Field::value() const
{
    // A cell comes in one of three forms, tested in this order throughout the class: a variant
    // when `var` is set, then null, then text in `data` and `length`. The null mark counts only
    // when there is no variant.
    const auto c = m_dataset->cell(*this);
    if (c.var)
        return *c.var;
    if (c.null)
        return {};
    return detail::textToVariant(m_type, c.data, c.length);
}

bool Field::isNull() const
{
    const auto c = m_dataset->cell(*this);
    // A variant can be null in two ways, without any type or with a type but no value; both count.
    if (c.var)
        return !c.var->isValid() || c.var->isNull();
    return c.null;
}

QString Field::asString() const
{
    // Empty direct text is left to the general read, which can consult the cell's null mark.
    if (const char* text = m_dataset->directText(*this); text && *text != '\0' && readsAsItsText(m_type))
        return directString(text);
    return stringOfCell();
}

QString Field::directString(const char* text) const
{
    // The buffer of the last text is written again once the caller has let go of it: a screen or a loop
    // reading row after row allocates nothing. A caller that keeps its text keeps it as it was read.
    const int length = static_cast<int>(std::strlen(text));
    // Long texts get a string of their own, so one large memo does not stay in memory with the
    // field.
    if (length > kReusedText)
        return cellText(text, length);
    // The returned string shares this buffer. While a caller still holds it, isDetached() is false
    // and a new buffer is made instead of overwriting the caller's text. The spare room spares
    // later growth: 100 bytes reserve 150, 10 bytes reserve the minimum of 32. Since a const read
    // writes m_text, two threads must not read the same field at once.
    if (!m_text.isDetached() || m_text.capacity() < length) {
        m_text = QString();
        m_text.reserve(std::max(length + length / 2, 32));
    }
    if (!decodeInto(m_text, text, length))
        return QString::fromUtf8(text, length);
    return m_text;
}

QString Field::stringOfCell() const
{
    const auto c = m_dataset->cell(*this);
    if (c.var)
        return detail::variantToString(m_type, *c.var);
    if (c.null)
        return {};
    // Other types go through a variant, so that a decimal or date gets the user's notation and not
    // the server's.
    if (readsAsItsText(m_type))
        return cellText(c.data, c.length);
    return detail::variantToString(m_type, detail::textToVariant(m_type, c.data, c.length));
}

qint64 Field::asInt64() const
{
    if (const char* text = m_dataset->directText(*this)) {
        qint64 v = 0;
        // Text that parseDigits refuses is not an error here; the general read below decides what
        // it means.
        if (detail::parseDigits(text, v))
            return v;
    }
    return int64OfCell();
}

qint64 Field::int64OfCell() const
{
    // numbers with a fraction are truncated, as the classic integer read of a decimal field
    const auto c = m_dataset->cell(*this);
    if (c.var) {
        if (!c.var->isValid() || c.var->isNull())
            return 0;
        // Decimal and double are handled before coerce so that their fraction is cut off towards
        // zero: 3.9 gives 3 and -3.9 gives -3.
        const int id = c.var->metaType().id();
        if (id == qMetaTypeId<Decimal>())
            return c.var->value<Decimal>().truncToInt64();
        if (id == QMetaType::Double)
            return static_cast<qint64>(c.var->toDouble());
        return coerce(FieldType::LargeInt, *c.var).toLongLong();
    }
    if (c.null)
        return 0;
    qint64 v = 0;
    // Tried for every type first; the field type matters only when the text is not a plain whole
    // number.
    if (detail::parseInt64(c.data, c.length, v))
        return v;
    if (m_type == FieldType::Decimal)
        return Decimal::fromDatabase(c.data, c.length).truncToInt64();
    if (m_type == FieldType::Float)
        return static_cast<qint64>(detail::parseDouble(c.data, c.length));
    return coerce(FieldType::LargeInt, detail::textToVariant(m_type, c.data, c.length)).toLongLong();
}

int Field::asInteger() const
{
    const qint64 v = asInt64();
    // A plain cast would wrap 3000000000 to -1294967296 without notice; throwing keeps a wrong
    // number out of the caller's hands.
    if (v < INT_MIN || v > INT_MAX)
        throw ConversionError(QStringLiteral("'%1' is not a valid integer value").arg(v));
    return static_cast<int>(v);
}

platform::Decimal Field::asDecimal() const
{
    if (const char* text = m_dataset->directText(*this); text && *text != '\0'
        && (m_type == FieldType::Decimal || m_type == FieldType::Integer || m_type == FieldType::SmallInt
            || m_type == FieldType::LargeInt)) {
        qint64 coefficient = 0;
        int places = 0;
        // Built from a whole coefficient and a number of places, never through a double, so the
        // digits stay exact. Text this parser refuses goes to fromDatabase.
        if (detail::parsePlainDecimal(text, coefficient, places))
            return Decimal::fromParts(coefficient, places);
        return Decimal::fromDatabase(text, static_cast<int>(std::strlen(text)));
    }
    return decimalOfCell();
}

platform::Decimal Field::decimalOfCell() const
{
    const auto c = m_dataset->cell(*this);
    // Null reads as a default Decimal; a caller that must tell it from a stored value has to ask
    // isNull().
    if (c.var)
        return (!c.var->isValid() || c.var->isNull()) ? Decimal() : detail::toDecimal(*c.var);
    if (c.null)
        return {};
    if (m_type == FieldType::Decimal || m_type == FieldType::Integer || m_type == FieldType::SmallInt
        || m_type == FieldType::LargeInt)
        return Decimal::fromDatabase(c.data, c.length);
    return detail::toDecimal(detail::textToVariant(m_type, c.data, c.length));
}

double Field::asFloat() const
{
    // A double holds about 15 to 17 significant digits, so a long numeric value can be rounded
    // here; asDecimal is the read for amounts.
    if (const char* text = m_dataset->directText(*this); text && *text != '\0')
        return detail::parseDouble(text, static_cast<int>(std::strlen(text)));
    return floatOfCell();
}

double Field::floatOfCell() const
{
    const auto c = m_dataset->cell(*this);
    if (c.var) {
        if (!c.var->isValid() || c.var->isNull())
            return 0;
        return coerce(FieldType::Float, *c.var).toDouble();
    }
    if (c.null)
        return 0;
    return detail::parseDouble(c.data, c.length);
}

bool Field::asBoolean() const
{
    const auto c = m_dataset->cell(*this);
    if (c.var)
        return (!c.var->isValid() || c.var->isNull()) ? false : coerce(FieldType::Boolean, *c.var).toBool();
    if (c.null)
        return false;
    // The server writes booleans as "t" or "f", so the first byte decides. Text of other types is
    // parsed as a boolean, and null reads as false.
    if (m_type == FieldType::Boolean)
        return c.length > 0 && c.data[0] == 't';
    return detail::stringToVariant(FieldType::Boolean, QString::fromUtf8(c.data, c.length)).toBool();
}

QDate Field::asDate() const
{
    // A timestamp's text is also given to the date parser, which avoids building a QDateTime just
    // to drop its time.
    if (const char* text = m_dataset->directText(*this);
        text && *text != '\0' && (m_type == FieldType::Date || m_type == FieldType::DateTime))
        return detail::parseIsoDate(text, static_cast<int>(std::strlen(text)));
    return dateOfCell();
}

QDate Field::dateOfCell() const
{
    const auto c = m_dataset->cell(*this);
    if (!c.var) {
        if (c.null)
            return {};
        if (m_type == FieldType::Date || m_type == FieldType::DateTime)
            return detail::parseIsoDate(c.data, c.length);
    }
    // Reached with a variant of any type, or with non-null text of a type other than date and
    // timestamp; `data` is read only when there is no variant.
    const QVariant v = c.var ? *c.var : detail::textToVariant(m_type, c.data, c.length);
    if (v.isNull())
        return {};
    return coerce(FieldType::Date, v).toDate();
}

QDateTime Field::asDateTime() const
{
    // A Date column is left to the general read, which supplies the missing time.
    if (const char* text = m_dataset->directText(*this); text && *text != '\0' && m_type == FieldType::DateTime)
        return detail::parseIsoTimestamp(text, static_cast<int>(std::strlen(text)));
    return dateTimeOfCell();
}

QDateTime Field::dateTimeOfCell() const
{
    const auto c = m_dataset->cell(*this);
    if (!c.var) {
        if (c.null)
            return {};
        if (m_type == FieldType::DateTime)
            return detail::parseIsoTimestamp(c.data, c.length);
        // A date alone becomes midnight of that day.
        if (m_type == FieldType::Date)
            return QDateTime(detail::parseIsoDate(c.data, c.length), QTime(0, 0));
    }
    const QVariant v = c.var ? *c.var : detail::textToVariant(m_type, c.data, c.length);
    if (v.isNull())
        return {};
    // A time alone is placed on 30/12/1899, day zero of the classic date numbering. This must come
    // before coerce, as the time has no date of its own to convert.
    if (v.metaType().id() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    return coerce(FieldType::DateTime, v).toDateTime();
}

QTime Field::asTime() const
{
    const auto c = m_dataset->cell(*this);
    if (!c.var) {
        if (c.null)
            return {};
        // Only a Time column is parsed directly; a timestamp goes through its variant and is then
        // reduced to its time.
        if (m_type == FieldType::Time)
            return detail::parseIsoTime(c.data, c.length);
    }
    const QVariant v = c.var ? *c.var : detail::textToVariant(m_type, c.data, c.length);
    if (v.isNull())
        return {};
    return coerce(FieldType::Time, v).toTime();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    // This is QVariant's own text, not asString(): a date comes out in ISO form. Null gives an
    // empty array.
    return v.toString().toUtf8();
}

QVariant Field::oldValue() const
{
    return m_dataset->oldValueOf(*this);
}

// Every other setter ends here, so what the dataset does on assignment applies to all of them
// alike.
void Field::setValue(const QVariant& value) { m_dataset->setFieldValue(*this, value); }
void Field::setAsString(const QString& value) { setValue(detail::stringToVariant(m_type, value)); }
void Field::setAsInteger(int value) { setValue(QVariant(value)); }
void Field::setAsInt64(qint64 value) { setValue(QVariant(static_cast<qlonglong>(value))); }
void Field::setAsDecimal(const platform::Decimal& value) { setValue(QVariant::fromValue(value)); }
void Field::setAsFloat(double value) { setValue(QVariant(value)); }
void Field::setAsBoolean(bool value) { setValue(QVariant(value)); }
// An invalid date is stored as null, as are an invalid timestamp and time in the setters below, so
// clearing a date control empties the field.
void Field::setAsDate(const QDate& value) { setValue(value.isValid() ? QVariant(value) : QVariant()); }
void Field::setAsDateTime(const QDateTime& value) { setValue(value.isValid() ? QVariant(value) : QVariant()); }
void Field::setAsTime(const QTime& value) { setValue(value.isValid() ? QVariant(value) : QVariant()); }
void Field::setAsBytes(const QByteArray& value) { setValue(QVariant(value)); }
// A variant without a type is the null that isNull() recognises.
void Field::clear() { setValue(QVariant()); }

QString Field::formatted(const QString& pattern) const
{
    const QVariant v = value();
    // Without this a null number would be formatted as the default Decimal and show as a figure
    // instead of blank.
    if (v.isNull())
        return {};
    switch (m_type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Decimal:
        return asDecimal().format(pattern);
    case FieldType::Float:
        // Goes through Decimal so that floats follow the same number patterns as the exact types.
        return Decimal::fromDouble(asFloat()).format(pattern);
    case FieldType::Date:
        // The pattern must be translated first: in "dd/mm/yyyy" the "mm" is the month, while Qt
        // reads "mm" as minutes.
        return asDate().toString(detail::qtDateFormat(pattern));
    case FieldType::DateTime:
        return asDateTime().toString(detail::qtDateFormat(pattern));
    case FieldType::Time:
        return asTime().toString(detail::qtDateFormat(pattern));
    default:
        // The remaining types ignore the pattern.
        return asString();
    }
}

QString Field::text() const
{
    if (onGetText) {
        // The handler starts from the plain text, so one that changes nothing still shows the
        // value. Changing `t` detaches it from the field's reused buffer.
        QString t = asString();
        onGetText(*this, t, false);
        return t;
    }
    if (!m_editFormat.isEmpty())
        return formatted(m_editFormat);
    return asString();
}

QString Field::displayText() const
{
    // The handler runs for null too, with an empty text, so it can show something in place of a
    // blank.
    if (onGetText) {
        QString t = asString();
        onGetText(*this, t, true);
        return t;
    }
    if (!m_displayFormat.isEmpty())
        return formatted(m_displayFormat);
    return asString();
}

void Field::setText(const QString& text)
{
    // The handler replaces the assignment altogether: what it does not assign is not stored. It
    // must use setValue or one of the setAs methods, since calling setText from inside it would
    // come straight back here.
    if (onSetText)
        onSetText(*this, text);
    else
        setValue(detail::typedToVariant(m_type, text, displayLabel()));
}

} // namespace kiv::platform::db
