/*
 * Keeps named parameters and turns SQL written with :name into the placeholders a driver takes.
 * parseSql copies the statement through and collects the names, Params holds the values under
 * those names, and bindValue renders one Param as text or raw bytes with a PostgreSQL type code.
 * The order of the collected names is the order of the placeholders, so values have to be bound in
 * it. arrayParam builds on bindValue to write a list as one PostgreSQL array literal.
 */
#include "platform/db/SqlParams.h"

#include "platform/db/DbError.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <stdexcept>

namespace kiv::platform::db {

// A null leaves the earlier type hint in place: a parameter set to 5 and then to null is still
// sent with the integer's type code.
void Param::setValue(const QVariant& value)
{
    m_value = value;
    if (value.isValid() && !value.isNull())
        m_typeHint = value.metaType().id();
}

void Param::setAsString(const QString& value) { m_value = value; m_typeHint = QMetaType::QString; }
void Param::setAsInteger(int value) { m_value = value; m_typeHint = QMetaType::Int; }
void Param::setAsInt64(qint64 value) { m_value = value; m_typeHint = QMetaType::LongLong; }
void Param::setAsDecimal(const Decimal& value)
{
    m_value = QVariant::fromValue(value);
    m_typeHint = qMetaTypeId<Decimal>();
}
void Param::setAsFloat(double value) { m_value = value; m_typeHint = QMetaType::Double; }
void Param::setAsBoolean(bool value) { m_value = value; m_typeHint = QMetaType::Bool; }
void Param::setAsDate(const QDate& value)
{
    // An invalid date is stored as null, but the hint below is set all the same, so the null goes
    // out typed as a date.
    m_value = value.isValid() ? QVariant(value) : QVariant();
    m_typeHint = QMetaType::QDate;
}
void Param::setAsDateTime(const QDateTime& value)
{
    m_value = value.isValid() ? QVariant(value) : QVariant();
    m_typeHint = QMetaType::QDateTime;
}
void Param::setAsTime(const QTime& value)
{
    m_value = value.isValid() ? QVariant(value) : QVariant();
    m_typeHint = QMetaType::QTime;
}
void Param::setAsBytes(const QByteArray& value) { m_value = value; m_typeHint = QMetaType::QByteArray; }
// The type hint stays, as with a null in setValue.
void Param::clear() { m_value = QVariant(); }

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values)
{
    // add returns the existing parameter for a name seen before, so of two entries for one name
    // the later value stands.
    for (const auto& [name, value] : values)
        add(name).setValue(value);
}

Param* Params::find(const QString& name)
{
    // Case is ignored, so :Id and :ID are one parameter.
    for (auto& p : m_items)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Param* Params::find(const QString& name) const
{
    return const_cast<Params*>(this)->find(name);
}

Param& Params::byName(const QString& name)
{
    if (Param* p = find(name))
        return *p;
    throw DatasetError(QStringLiteral("Parameter '%1' not found").arg(name));
}

const Param& Params::byName(const QString& name) const
{
    return const_cast<Params*>(this)->byName(name);
}

Param& Params::add(const QString& name)
{
    if (Param* p = find(name))
        return *p;
    m_items.emplace_back(name);
    return m_items.back();
}

void Params::assignValuesFrom(const Params& other)
{
    // Copies the whole Param, so the type hint and the other list's spelling of the name come
    // along. Parameters the other list lacks keep what they had.
    for (auto& p : m_items)
        if (const Param* o = other.find(p.name()))
            p = *o;
}

void Params::setNames(const QStringList& names)
{
    // Built apart so that the old values are still there to copy from. The new list follows the
    // order of names, drops parameters no longer named and holds a repeated name once.
    Params fresh;
    for (const QString& n : names)
        fresh.add(n);
    fresh.assignValuesFrom(*this);
    *this = std::move(fresh);
}

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

// Walks the statement once. Quoted text, comments and dollar-quoted bodies are copied as they
// stand, so a colon inside them never becomes a parameter. Each branch must move i forward, or the
// loop would not end.
ParsedSql parseSql(const QString& sql, SqlDialect dialect)
{
    ParsedSql out;
    QString text;
    text.reserve(sql.size() + 8);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const bool pg = dialect == SqlDialect::PostgreSQL;

    // Starts on the opening quote and leaves i just past the closing one, or at the end of the
    // statement when the quote is never closed.
    auto copyQuoted = [&](QChar quote, bool backslashEscapes) {
        text += sql[i++];
        while (i < n) {
            const QChar c = sql[i];
            text += c;
            ++i;
            // Tested before the closing quote, so that an escaped quote does not end the string.
            if (backslashEscapes && c == u'\\' && i < n) {
                text += sql[i++];
                continue;
            }
            if (c == quote) {
                if (i < n && sql[i] == quote) { // doubled quote stays inside
                    text += sql[i++];
                    continue;
                }
                return;
            }
        }
    };

    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            // PostgreSQL E'..' strings take backslash escapes; MySQL strings always do.
            const bool escapes = !pg || (i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e')
                                         && (i < 2 || !isIdentChar(sql[i - 2])));
            // The E has to stand alone: in date'...' the e before the quote belongs to a longer
            // word, so PostgreSQL takes backslashes there literally.
            copyQuoted(u'\'', escapes);
        } else if (c == u'"') {
            copyQuoted(u'"', !pg);
        } else if (c == u'`' && !pg) {
            copyQuoted(u'`', false);
        } else if ((c == u'-' && i + 1 < n && sql[i + 1] == u'-') || (c == u'#' && !pg)) {
            // Stops before the line break, which the main loop then copies.
            while (i < n && sql[i] != u'\n')
                text += sql[i++];
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int depth = 0;
            while (i < n) {
                if (sql[i] == u'/' && i + 1 < n && sql[i + 1] == u'*') {
                    ++depth;
                    text += sql[i++];
                    text += sql[i++];
                } else if (sql[i] == u'*' && i + 1 < n && sql[i + 1] == u'/') {
                    text += sql[i++];
                    text += sql[i++];
                    if (--depth == 0 || !pg)
                        break;
                } else {
                    text += sql[i++];
                }
            }
        } else if (c == u'$' && pg && (i == 0 || !isIdentChar(sql[i - 1]))) {
            // dollar quoting: $$...$$ or $tag$...$tag$
            qsizetype j = i + 1;
            // A digit stops the scan, so a placeholder such as $1 is not taken for an opening tag
            // and only its dollar sign is copied below.
            while (j < n && isIdentChar(sql[j]) && !sql[j].isDigit())
                ++j;
            if (j < n && sql[j] == u'$') {
                const QString tag = sql.mid(i, j - i + 1);
                // The tag includes both dollar signs. With no closing tag the rest of the
                // statement is copied untouched.
                const qsizetype end = sql.indexOf(tag, j + 1);
                const qsizetype stop = end < 0 ? n : end + tag.size();
                text += sql.mid(i, stop - i);
                i = stop;
            } else {
                text += sql[i++];
            }
        } else if (c == u':') {
            if (i + 1 < n && sql[i + 1] == u':') { // cast
                // Both colons are taken at once; otherwise the second one in x::int would be
                // looked at as the start of a parameter.
                text += QLatin1String("::");
                i += 2;
                // "a:::b" is a cast then a parameter only in odd code; leave it literal
            } else if (i + 1 < n && isIdentStart(sql[i + 1]) && (i == 0 || sql[i - 1] != u':')) {
                // Only a letter or underscore after the colon leads here, so a[1:2] and := stay as
                // written.
                qsizetype j = i + 1;
                while (j < n && isIdentChar(sql[j]))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                // PostgreSQL can use one numbered value several times, while each MySQL question
                // mark takes its own. ":a, :b, :A" becomes "$1, $2, $1" with the names a, b, or
                // "?, ?, ?" with a, b, A.
                if (pg) {
                    qsizetype idx = -1;
                    for (qsizetype k = 0; k < out.names.size(); ++k)
                        if (out.names[k].compare(name, Qt::CaseInsensitive) == 0) {
                            idx = k;
                            break;
                        }
                    if (idx < 0) {
                        out.names.append(name);
                        idx = out.names.size() - 1;
                    }
                    text += u'$' + QString::number(idx + 1);
                } else {
                    out.names.append(name);
                    text += u'?';
                }
                i = j;
            } else {
                text += sql[i++];
            }
        } else {
            text += sql[i++];
        }
    }
    out.text = text.toUtf8();
    return out;
}

BoundValue bindValue(const Param& param)
{
    BoundValue b;
    const QVariant& v = param.value();
    const int hint = param.typeHint();
    auto oidOf = [](int typeId) -> unsigned int {
        switch (typeId) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
            return 23;
        case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long: case QMetaType::ULong:
            return 20;
        case QMetaType::Double: case QMetaType::Float: return 701;
        case QMetaType::Bool: return 16;
        case QMetaType::QDate: return 1082;
        case QMetaType::QTime: return 1083;
        case QMetaType::QDateTime: return 1114;
        case QMetaType::QByteArray: return 17;
        default:
            if (typeId == qMetaTypeId<Decimal>())
                return 1700;
            return 0; // text and unknown: the server infers the type from the context
        }
    };
    // Taken from the hint and set before the null test, so a null still tells the server its type.
    b.pgType = oidOf(hint);
    if (!v.isValid() || v.isNull())
        return b;
    b.isNull = false;
    const int id = v.metaType().id();
    if (id == qMetaTypeId<Decimal>()) {
        b.data = v.value<Decimal>().toString().toLatin1();
    } else {
        switch (id) {
        case QMetaType::Bool: b.data = v.toBool() ? "t" : "f"; break;
        case QMetaType::QDate: b.data = v.toDate().toString(Qt::ISODate).toLatin1(); break;
        case QMetaType::QTime: b.data = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1(); break;
        case QMetaType::QDateTime: {
            // The text carries no time zone, so the moment is first turned into this machine's
            // local time: 12:00 UTC is written as 09:00 where local time is three hours behind.
            const QDateTime dt = v.toDateTime().toLocalTime();
            b.data = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
            break;
        }
        case QMetaType::Double: case QMetaType::Float:
            // Seventeen significant digits are enough for a double to read back as the same value.
            b.data = QByteArray::number(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QByteArray:
            b.data = v.toByteArray();
            // Raw bytes may hold zeros, so the driver has to be told not to read them as text.
            b.binary = true;
            break;
        default:
            b.data = v.toString().toUtf8();
        }
    }
    return b;
}

// Elements are quoted, numbers too, so that a comma, a brace, an empty text or the word NULL
// inside one stays plain text. The values 1, null and a"b give {"1",NULL,"a\"b"}.
QString arrayParam(const QVariantList& values)
{
    QByteArray out = "{";
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        Param p;
        p.setValue(values.at(i));
        const BoundValue b = bindValue(p);
        // A null byte array does not end here, since bindValue sets binary only when there is a
        // value; it is written as NULL.
        if (b.binary)
            throw std::invalid_argument("arrayParam: byte arrays cannot be array elements");
        if (b.isNull) {
            out += "NULL";
            continue;
        }
        out += '"';
        // Going byte by byte cannot split a character: in UTF-8 the bytes of a multibyte character
        // never equal a quote or a backslash.
        for (const char c : b.data) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        out += '"';
    }
    out += '}';
    return QString::fromUtf8(out);
}

} // namespace kiv::platform::db
