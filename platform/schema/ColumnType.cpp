/*
 * Turns the words of a column type into a kind with sizes, prints it back as DDL and tells whether
 * a column may be widened. fromText tokenizes a string and hands it to parseTokens, which the
 * parser of the structure files also calls in the middle of a statement. parseTokens matches the
 * name, reads the sizes and ends with check(), whose exception it turns into an error text. Size 0
 * means "no limit" for varchar and numeric, and check(), sql() and canWidenTo() all rely on that.
 */
#include "platform/schema/ColumnType.h"

#include "platform/schema/DdlTokenizer.h"
#include "platform/schema/SchemaError.h"

namespace kiv::platform::schema {

namespace {

constexpr int kMaxLength = 10485760;   // the server's limit for varchar and char
constexpr int kMaxPrecision = 1000;

// Nine digits at most keep toInt from overflowing: 999999999 fits an int, ten digits may not. The
// real limits are left to check().
bool parseSize(const DdlToken& t, int& out)
{
    if (t.kind != DdlToken::Kind::Number || t.text.contains(u'.') || t.text.size() > 9)
        return false;
    out = t.text.toInt();
    return true;
}

} // namespace

ColumnType::ColumnType(Kind kind, int size, int scale) : m_kind(kind), m_size(size), m_scale(scale) {}

// On success `pos` stands on the first token after the type. After a bad size it stays part-way
// through, so a caller that wants to point at the type must keep its first token beforehand.
std::optional<ColumnType> ColumnType::parseTokens(const QList<DdlToken>& tokens, qsizetype& pos, QString* error)
{
    auto setError = [&](const QString& e) {
        if (error)
            *error = e;
        return std::nullopt;
    };
    // Looking past the end gives the last token again, so the lookahead below needs no bounds; the
    // list must hold at least one token.
    auto at = [&](qsizetype k) -> const DdlToken& { return tokens.at(std::min(k, tokens.size() - 1)); };
    const DdlToken& first = at(pos);
    if (first.kind != DdlToken::Kind::Word)
        return setError(QStringLiteral("type expected"));
    const QString word = first.text.toLower();
    ++pos;

    // Optional "(n)" or "(p, s)" after the name.
    QList<int> sizes;
    // No parenthesis is a success that leaves `sizes` empty. With `most` 2, "(10, 2)" gives 10 and
    // 2; with `most` 1 the comma is not taken, the ")" is missing and the size is refused.
    auto readSizes = [&](int most) -> bool {
        if (!at(pos).isSymbol(u'('))
            return true;
        ++pos;
        for (;;) {
            int v = 0;
            if (!parseSize(at(pos), v))
                return false;
            sizes.append(v);
            ++pos;
            if (at(pos).isSymbol(u',') && sizes.size() < most) {
                ++pos;
                continue;
            }
            if (!at(pos).isSymbol(u')'))
                return false;
            ++pos;
            return true;
        }
    };
    // Takes the three words or none. In "time with time zone" the cursor stays at "with", which
    // the caller then refuses.
    auto withoutTimeZone = [&]() {
        if (at(pos).isWord("without") && at(pos + 1).isWord("time") && at(pos + 2).isWord("zone"))
            pos += 3;
    };

    ColumnType t;
    if (word == u"smallint" || word == u"int2") {
        t = ColumnType(Kind::Smallint);
    } else if (word == u"integer" || word == u"int" || word == u"int4") {
        t = ColumnType(Kind::Integer);
    } else if (word == u"bigint" || word == u"int8") {
        t = ColumnType(Kind::Bigint);
    } else if (word == u"varchar" || (word == u"character" && at(pos).isWord("varying"))) {
        // "character varying" has to be tried before plain "character" below, which would take the
        // first word and leave "varying" behind.
        if (word == u"character")
            ++pos;
        if (!readSizes(1))
            return setError(QStringLiteral("bad length of varchar"));
        t = ColumnType(Kind::Varchar, sizes.isEmpty() ? 0 : sizes.at(0));
    } else if (word == u"char" || word == u"character" || word == u"bpchar") {
        if (!readSizes(1))
            return setError(QStringLiteral("bad length of char"));
        // Unlike varchar, a char without a length has one: 1.
        t = ColumnType(Kind::Char, sizes.isEmpty() ? 1 : sizes.at(0));
    } else if (word == u"text") {
        t = ColumnType(Kind::Text);
    } else if (word == u"numeric" || word == u"decimal") {
        if (!readSizes(2))
            return setError(QStringLiteral("bad precision of numeric"));
        // value() gives 0 for what was not written: "numeric" becomes 0, 0 and "numeric(10)"
        // becomes 10, 0.
        t = ColumnType(Kind::Numeric, sizes.value(0), sizes.value(1));
    } else if (word == u"real" || word == u"float4") {
        t = ColumnType(Kind::Real);
    } else if (word == u"float8" || (word == u"double" && at(pos).isWord("precision"))) {
        if (word == u"double")
            ++pos;
        t = ColumnType(Kind::Double);
    } else if (word == u"boolean" || word == u"bool") {
        t = ColumnType(Kind::Boolean);
    } else if (word == u"date") {
        t = ColumnType(Kind::Date);
    } else if (word == u"time") {
        withoutTimeZone();
        t = ColumnType(Kind::Time);
    } else if (word == u"timestamp") {
        withoutTimeZone();
        t = ColumnType(Kind::Timestamp);
    } else if (word == u"bytea") {
        t = ColumnType(Kind::Bytea);
    } else {
        // Back onto the refused name. "double" without "precision" ends here too.
        --pos;
        return setError(QStringLiteral("type '%1' is not allowed").arg(first.text));
    }
    // varchar(20000000) passes parseSize with its eight digits and is refused only here, being
    // above kMaxLength.
    try {
        t.check();
    } catch (const SchemaModelError& e) {
        return setError(e.message());
    }
    return t;
}

std::optional<ColumnType> ColumnType::fromText(const QString& text, QString* error)
{
    QList<DdlToken> tokens;
    try {
        tokens = DdlTokenizer::tokenize(text, QStringLiteral("type"));
    } catch (const SchemaParseError& e) {
        if (error)
            *error = e.reason();
        return std::nullopt;
    }
    qsizetype pos = 0;
    auto t = parseTokens(tokens, pos, error);
    // Only the end may follow: "integer not null" is refused at 'not'.
    if (t && tokens.at(pos).kind != DdlToken::Kind::End) {
        if (error)
            *error = QStringLiteral("unexpected '%1' after the type").arg(tokens.at(pos).text);
        return std::nullopt;
    }
    return t;
}

void ColumnType::check() const
{
    switch (m_kind) {
    case Kind::Varchar:
        if (m_size < 0 || m_size > kMaxLength)
            throw SchemaModelError(QStringLiteral("varchar length %1 out of range").arg(m_size));
        break;
    case Kind::Char:
        if (m_size < 1 || m_size > kMaxLength)
            throw SchemaModelError(QStringLiteral("char length %1 out of range").arg(m_size));
        break;
    case Kind::Numeric:
        // Both at 0 is the unconstrained numeric; a scale without a precision falls through to the
        // refusal.
        if (m_size == 0 && m_scale == 0)
            break;
        if (m_size < 1 || m_size > kMaxPrecision || m_scale < 0 || m_scale > m_size)
            throw SchemaModelError(QStringLiteral("numeric(%1,%2) out of range").arg(m_size).arg(m_scale));
        break;
    default:
        if (m_size != 0 || m_scale != 0)
            throw SchemaModelError(QStringLiteral("a size is given to a type without one"));
    }
}

// Writes one fixed spelling per kind, which parseTokens reads back: int4 comes out as integer,
// numeric(10) as numeric(10,0).
QString ColumnType::sql() const
{
    switch (m_kind) {
    case Kind::Smallint: return QStringLiteral("smallint");
    case Kind::Integer: return QStringLiteral("integer");
    case Kind::Bigint: return QStringLiteral("bigint");
    case Kind::Varchar:
        return m_size == 0 ? QStringLiteral("varchar") : QStringLiteral("varchar(%1)").arg(m_size);
    case Kind::Char: return QStringLiteral("char(%1)").arg(m_size);
    case Kind::Text: return QStringLiteral("text");
    case Kind::Numeric:
        return m_size == 0 ? QStringLiteral("numeric") : QStringLiteral("numeric(%1,%2)").arg(m_size).arg(m_scale);
    case Kind::Real: return QStringLiteral("real");
    case Kind::Double: return QStringLiteral("double precision");
    case Kind::Boolean: return QStringLiteral("boolean");
    case Kind::Date: return QStringLiteral("date");
    case Kind::Time: return QStringLiteral("time");
    case Kind::Timestamp: return QStringLiteral("timestamp");
    case Kind::Bytea: return QStringLiteral("bytea");
    }
    return {};
}

bool ColumnType::canWidenTo(const ColumnType& wanted) const
{
    // An equal type is no widening, and a change of kind never is, not even smallint to integer.
    if (m_kind != wanted.m_kind || *this == wanted)
        return false;
    // varchar(40) may go to varchar(60) or to the unlimited one; the unlimited one has nowhere
    // wider to go.
    if (m_kind == Kind::Varchar)
        return m_size != 0 && (wanted.m_size == 0 || wanted.m_size > m_size);
    if (m_kind == Kind::Numeric) {
        if (m_size == 0)
            return false;   // unconstrained already holds everything
        if (wanted.m_size == 0)
            return true;
        // Neither the digits after the point nor those before it may shrink. numeric(10,2) has 8
        // before it: numeric(12,4) keeps 8 and is accepted, numeric(11,4) leaves 7 and is not.
        return wanted.m_scale >= m_scale && wanted.m_size - wanted.m_scale >= m_size - m_scale;
    }
    return false;
}

} // namespace kiv::platform::schema
