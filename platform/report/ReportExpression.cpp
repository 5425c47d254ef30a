/*
 * Parses the text of a report expression into a tree, ties its names to data and computes its
 * value. The order is parse(), bind(), evaluate(): parsing leaves names open, binding rewrites
 * those nodes in place with the answers of an ExpressionResolver, and evaluation walks the tree
 * and fetches current values from an ExpressionContext. Calculation runs on Decimal, and an empty
 * QVariant stands for a missing value or a result that cannot be computed. Syntax and binding
 * errors throw ReportError. The value functions at the end hold the conversions that evaluation
 * and the exports share.
 */
#include "platform/report/ReportExpression.h"

#include "platform/decimal/Decimal.h"
#include "platform/report/ReportError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <vector>

namespace kiv::platform::report {

using kiv::platform::Decimal;

// kind decides which of the other members count. name has two uses, identifier or operator, so
// evaluation tells operators apart by comparing strings. The indexes stay -1 until bind() changes
// the kind.
struct ReportExpression::Node {
    enum class Kind { Literal, Name, Field, Variable, System, Unary, Binary, Call, Aggregate };
    Kind kind = Kind::Literal;
    QVariant literal;
    QString alias;   // Name: dataset alias, may be empty
    QString name;    // Name, Call, Aggregate: the identifier; Unary/Binary: the operator
    int index = -1;  // Field: dataset; Variable, Aggregate: id
    int index2 = -1; // Field: field
    SystemValue system = SystemValue::Page;
    AggregateKind aggregate = AggregateKind::Sum;
    QString aggregateBand;
    std::vector<std::shared_ptr<Node>> args;
};

using Node = ReportExpression::Node;
using NodePtr = std::shared_ptr<Node>;

namespace {

// The number behind a value, or nothing if it has none. Booleans count as 1 and 0, and text counts
// when it parses after trimming. Dates, times and byte arrays have no number, so multiplying one
// comes out empty.
std::optional<Decimal> toDecimal(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return Decimal(static_cast<std::int64_t>(v.toLongLong()));
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return Decimal(static_cast<std::int64_t>(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(v.toDouble());
    case QMetaType::Bool:
        return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::QString:
        return Decimal::tryParse(v.toString().trimmed());
    default:
        return std::nullopt;
    }
}

// Goes by type alone: the text "12" is textual even though toDecimal() finds a number in it.
// arithmetic() and compareValues() depend on that difference.
bool isTextual(const QVariant& v)
{
    return v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray;
}

QVariant decimalVariant(const Decimal& d) { return QVariant::fromValue(d); }

// Recursive descent with one method per level of binding strength: or is the loosest, then and,
// not, comparison, + and -, * and / with div and mod, and unary minus. Each method leaves m_pos
// just behind what it consumed, which is where the next one goes on.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    NodePtr parseAll()
    {
        NodePtr n = parseOr();
        skipSpaces();
        // Leftover text means that the grammar stopped early, as with "1 2" or "a < b < c".
        if (m_pos < m_text.size())
            fail(QStringLiteral("símbolo inesperado \"%1\"").arg(m_text.mid(m_pos, 10)));
        return n;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        // m_pos counts from 0, the position in the message from 1.
        throw ReportError(QStringLiteral("Expressão inválida \"%1\" (posição %2): %3")
                              .arg(m_text).arg(m_pos + 1).arg(what));
    }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // Matches a whole word in any case. The character behind it must not continue an identifier,
    // or "order" would be read as "or" and "der". Leading spaces are consumed even when the answer
    // is no.
    bool peekWord(QStringView word)
    {
        skipSpaces();
        const int end = m_pos + static_cast<int>(word.size());
        if (end > m_text.size())
            return false;
        if (QStringView(m_text).mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        return end == m_text.size() || !(m_text.at(end).isLetterOrNumber() || m_text.at(end) == u'_');
    }

    bool acceptWord(QStringView word)
    {
        if (!peekWord(word))
            return false;
        m_pos += static_cast<int>(word.size());
        return true;
    }

    // Does not look at what follows the symbol, so where one symbol begins another the caller has
    // to try the longer one first.
    bool accept(QStringView symbol)
    {
        skipSpaces();
        if (QStringView(m_text).mid(m_pos).startsWith(symbol)) {
            m_pos += static_cast<int>(symbol.size());
            return true;
        }
        return false;
    }

    static NodePtr binary(const QString& op, NodePtr a, NodePtr b)
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Binary;
        n->name = op;
        n->args = {std::move(a), std::move(b)};
        return n;
    }

    NodePtr parseOr()
    {
        NodePtr n = parseAnd();
        // Each turn makes the tree so far the left operand: a or b or c becomes (a or b) or c.
        while (acceptWord(u"or"))
            n = binary(QStringLiteral("or"), n, parseAnd());
        return n;
    }

    NodePtr parseAnd()
    {
        NodePtr n = parseNot();
        while (acceptWord(u"and"))
            n = binary(QStringLiteral("and"), n, parseNot());
        return n;
    }

    NodePtr parseNot()
    {
        if (acceptWord(u"not")) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Unary;
            n->name = QStringLiteral("not");
            // Calls itself, so "not not a" is accepted. Comparison binds tighter, which makes "not
            // a = b" mean not (a = b).
            n->args = {parseNot()};
            return n;
        }
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        NodePtr n = parseAdditive();
        // Longer symbols come first: with "<" ahead of "<=", the text "a <= b" would fail at the
        // "=". The method returns after one comparison, so a second one needs parentheses, as in
        // (a < b) = c.
        for (QStringView op : {u"<>", u"<=", u">=", u"=", u"<", u">"}) {
            if (accept(op))
                return binary(op.toString(), n, parseAdditive());
        }
        return n;
    }

    NodePtr parseAdditive()
    {
        NodePtr n = parseMultiplicative();
        for (;;) {
            // Grouping to the left matters for minus: 10 - 4 - 3 is (10 - 4) - 3 = 3, not 10 - (4
            // - 3) = 9.
            if (accept(u"+"))
                n = binary(QStringLiteral("+"), n, parseMultiplicative());
            else if (accept(u"-"))
                n = binary(QStringLiteral("-"), n, parseMultiplicative());
            else
                return n;
        }
    }

    NodePtr parseMultiplicative()
    {
        NodePtr n = parseUnary();
        for (;;) {
            if (accept(u"*"))
                n = binary(QStringLiteral("*"), n, parseUnary());
            else if (accept(u"/"))
                n = binary(QStringLiteral("/"), n, parseUnary());
            else if (acceptWord(u"div"))
                n = binary(QStringLiteral("div"), n, parseUnary());
            else if (acceptWord(u"mod"))
                n = binary(QStringLiteral("mod"), n, parseUnary());
            else
                return n;
        }
    }

    NodePtr parseUnary()
    {
        if (accept(u"-")) {
            auto n = std::make_shared<Node>();
            n->kind = Node::Kind::Unary;
            n->name = QStringLiteral("-");
            // The operand is another unary, so --a is accepted and -a * b is (-a) * b. There is no
            // unary plus.
            n->args = {parseUnary()};
            return n;
        }
        return parsePrimary();
    }

    QString parseQuotedName()
    {
        // after the opening "
        const int start = m_pos;
        // No escape exists inside a quoted name: it ends at the next quote and so cannot contain
        // one.
        while (m_pos < m_text.size() && m_text.at(m_pos) != u'"')
            ++m_pos;
        if (m_pos >= m_text.size())
            fail(QStringLiteral("aspas sem fim"));
        const QString name = m_text.mid(start, m_pos - start);
        ++m_pos;
        return name;
    }

    QString parseIdentifier()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == u'_'))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    NodePtr parsePrimary()
    {
        skipSpaces();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("fim inesperado"));
        const QChar c = m_text.at(m_pos);
        // A new node is a Literal, so the literal branches below set only its value.
        auto n = std::make_shared<Node>();
        if (c == u'(') {
            ++m_pos;
            // Parentheses restart at the loosest level and leave no node of their own, so (a.b)
            // and a.b give the same tree.
            NodePtr inner = parseOr();
            if (!accept(u")"))
                fail(QStringLiteral("falta \")\""));
            return inner;
        }
        if (c == u'\'') {
            ++m_pos;
            QString s;
            for (;;) {
                if (m_pos >= m_text.size())
                    fail(QStringLiteral("texto sem fim"));
                if (m_text.at(m_pos) == u'\'') {
                    // Two apostrophes in a row stand for one: 'd''agua' gives d'agua. A single one
                    // ends the text.
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == u'\'') {
                        s += u'\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text.at(m_pos++);
            }
            n->literal = s;
            return n;
        }
        if (c.isDigit()) {
            const int start = m_pos;
            // Takes any mix of digits and points and leaves it to tryParse() to refuse a bad one.
            // The decimal separator in an expression is the point, although toText() prints a
            // comma.
            while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
                ++m_pos;
            const auto d = Decimal::tryParse(QStringView(m_text).mid(start, m_pos - start), QLatin1Char('.'));
            if (!d)
                fail(QStringLiteral("número inválido"));
            n->literal = decimalVariant(*d);
            return n;
        }
        if (c == u'"') {
            ++m_pos;
            n->kind = Node::Kind::Name;
            n->name = parseQuotedName();
            return n;
        }
        if (!(c.isLetter() || c == u'_'))
            fail(QStringLiteral("símbolo inesperado \"%1\"").arg(c));
        const QString ident = parseIdentifier();
        // The point has to follow the alias directly, as spaces are not skipped here. The field
        // name behind it may be plain or quoted, as in itens."valor total".
        if (m_pos < m_text.size() && m_text.at(m_pos) == u'.') {
            ++m_pos;
            n->kind = Node::Kind::Name;
            n->alias = ident;
            if (m_pos < m_text.size() && m_text.at(m_pos) == u'"') {
                ++m_pos;
                n->name = parseQuotedName();
            } else {
                n->name = parseIdentifier();
            }
            if (n->name.isEmpty())
                fail(QStringLiteral("falta o nome do campo após \"%1.\"").arg(ident));
            return n;
        }
        // accept() skips spaces, so "SUM (x)" is a call as well.
        if (accept(u"(")) {
            n->kind = Node::Kind::Call;
            // Upper case lets aggregateNamed(), functionNames() and callFunction() compare
            // exactly, so sum(x) and SUM(x) are the same.
            n->name = ident.toUpper();
            // Tried first so that a call without arguments, such as COUNT(), does not run into
            // parseOr(), which demands an operand.
            if (!accept(u")")) {
                do {
                    // a bare band name is allowed as second argument of a total
                    n->args.push_back(parseOr());
                } while (accept(u","));
                if (!accept(u")"))
                    fail(QStringLiteral("falta \")\""));
            }
            return n;
        }
        // Comes after the tests for a point and a parenthesis, so these words are literals only
        // when they stand alone.
        if (ident.compare(u"true", Qt::CaseInsensitive) == 0 || ident.compare(u"false", Qt::CaseInsensitive) == 0) {
            n->literal = ident.compare(u"true", Qt::CaseInsensitive) == 0;
            return n;
        }
        n->kind = Node::Kind::Name;
        n->name = ident;
        return n;
    }

    // A reference, not a copy: the string has to outlive the parser, as the argument of
    // ReportExpression::parse() does.
    const QString& m_text;
    int m_pos = 0;
};

std::optional<SystemValue> systemValueNamed(const QString& name)
{
    static const QList<std::pair<QString, SystemValue>> names = {
        {QStringLiteral("page"), SystemValue::Page},   {QStringLiteral("totalpages"), SystemValue::TotalPages},
        {QStringLiteral("line"), SystemValue::Line},   {QStringLiteral("date"), SystemValue::Date},
        {QStringLiteral("time"), SystemValue::Time},   {QStringLiteral("now"), SystemValue::Now},
    };
    for (const auto& [n, v] : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return std::nullopt;
}

std::optional<AggregateKind> aggregateNamed(const QString& upper)
{
    if (upper == u"SUM") return AggregateKind::Sum;
    if (upper == u"COUNT") return AggregateKind::Count;
    if (upper == u"AVG") return AggregateKind::Avg;
    if (upper == u"MIN") return AggregateKind::Min;
    if (upper == u"MAX") return AggregateKind::Max;
    return std::nullopt;
}

const QStringList& functionNames()
{
    static const QStringList names = {
        QStringLiteral("LENGTH"), QStringLiteral("LEFT"),    QStringLiteral("RIGHT"),
        QStringLiteral("COPY"),   QStringLiteral("TRIM"),    QStringLiteral("UPPER"),
        QStringLiteral("LOWER"),  QStringLiteral("SPACES"),  QStringLiteral("PADLEFT"),
        QStringLiteral("PADRIGHT"), QStringLiteral("STR"),   QStringLiteral("FORMAT"),
        QStringLiteral("IIF"),    QStringLiteral("ROUND"),
    };
    return names;
}

// Turns a Name node into what it refers to, trying in a fixed order. With an alias it can only be
// a field. A bare name is tried as a variable, then as a field of the default dataset, then as a
// system value, so a field called date hides the system date.
void bindNode(const NodePtr& n, ExpressionResolver& resolver, const QString& fullText)
{
    switch (n->kind) {
    case Node::Kind::Literal:
        return;
    case Node::Kind::Name: {
        if (!n->alias.isEmpty()) {
            // The resolver's numbers replace the names, so evaluation no longer searches by name.
            const FieldRef ref = resolver.field(n->alias, n->name);
            n->kind = Node::Kind::Field;
            n->index = ref.dataset;
            n->index2 = ref.field;
            return;
        }
        const int var = resolver.variable(n->name);
        if (var >= 0) {
            n->kind = Node::Kind::Variable;
            n->index = var;
            return;
        }
        if (resolver.hasDefaultField(n->name)) {
            const FieldRef ref = resolver.field(QString(), n->name);
            n->kind = Node::Kind::Field;
            n->index = ref.dataset;
            n->index2 = ref.field;
            return;
        }
        if (const auto sys = systemValueNamed(n->name)) {
            n->kind = Node::Kind::System;
            n->system = *sys;
            return;
        }
        // Let the resolver word the error (it knows the band and dataset).
        (void)resolver.field(QString(), n->name);
        throw ReportError(QStringLiteral("Nome desconhecido \"%1\" em \"%2\"").arg(n->name, fullText));
    }
    case Node::Kind::Call: {
        if (!functionNames().contains(n->name))
            throw ReportError(QStringLiteral("Função desconhecida \"%1\" em \"%2\"").arg(n->name, fullText));
        for (const auto& a : n->args)
            bindNode(a, resolver, fullText);
        return;
    }
    case Node::Kind::Unary:
    case Node::Kind::Binary:
        for (const auto& a : n->args)
            bindNode(a, resolver, fullText);
        return;
    case Node::Kind::Field:
    case Node::Kind::Variable:
    case Node::Kind::System:
    case Node::Kind::Aggregate:
        return;
    }
}

// Negative, zero or positive, like QString::compare(). Numbers are compared when both sides have
// one and at least one is not text: 10 against '9' is greater, while '10' against '9' is less,
// character by character. Two dates or two date-times go by time, and the rest by their printed
// text. A null therefore equals '' but not 0.
int compareValues(const QVariant& a, const QVariant& b)
{
    const auto da = toDecimal(a);
    const auto db = toDecimal(b);
    if (da && db && !(isTextual(a) && isTextual(b))) {
        const auto c = *da <=> *db;
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDate && b.metaType().id() == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return value::toText(a).compare(value::toText(b));
}

// Drops the fraction, so 2.9 gives 2, and a value without a number gives 0. Negative results are
// possible, which is why the text functions clamp them before using them as lengths.
int toInt(const QVariant& v)
{
    const auto d = toDecimal(v);
    return d ? static_cast<int>(d->truncToInt64()) : 0;
}

// Declared ahead because callFunction() and evalNode() call each other.
QVariant evalNode(const Node& n, const ExpressionContext& ctx);

QVariant arithmetic(const QString& op, const QVariant& a, const QVariant& b)
{
    // One textual side is enough to make + join: '2' + 3 gives 23, whereas '2' * 3 is calculated
    // and gives 6. A null side adds nothing to the text.
    if (op == u"+" && (isTextual(a) || isTextual(b)))
        return QString(value::toText(a) + value::toText(b));
    // a null field counts as zero in arithmetic, as in the database's coalesce
    const auto da = (!a.isValid() || a.isNull()) ? std::optional<Decimal>(Decimal(0)) : toDecimal(a);
    const auto db = (!b.isValid() || b.isNull()) ? std::optional<Decimal>(Decimal(0)) : toDecimal(b);
    // Text that is no number, or a date, makes the result empty rather than zero.
    if (!da || !db)
        return {};
    if (op == u"+") return decimalVariant(*da + *db);
    if (op == u"-") return decimalVariant(*da - *db);
    if (op == u"*") return decimalVariant(*da * *db);
    // Stands after +, - and *, for which a zero on the right is valid. A null divisor has become
    // zero above and ends here as well.
    if (db->isZero())
        return {}; // a division by zero prints empty instead of stopping the report
    if (op == u"/") return decimalVariant(*da / *db);
    // Cut toward zero: 7 div 2 is 3 and -7 div 2 is -3.
    if (op == u"div") return decimalVariant(Decimal::divide(*da, *db, 0, kiv::platform::RoundingMode::Truncate));
    if (op == u"mod") {
        // Uses the same truncated quotient as div, so the remainder takes the sign of the left
        // operand: -7 mod 3 has quotient -2 and gives -7 - (-6) = -1.
        const Decimal q = Decimal::divide(*da, *db, 0, kiv::platform::RoundingMode::Truncate);
        return decimalVariant(*da - q * *db);
    }
    return {};
}

// bind() has checked the function's name but not its number of arguments. A missing one counts as
// an empty value, so LEFT('abc') takes 0 characters and gives an empty text.
QVariant callFunction(const Node& n, const ExpressionContext& ctx)
{
    // Evaluates on request, and again for each request, so a branch that uses an argument twice
    // keeps it in a local.
    const auto arg = [&](std::size_t i) { return i < n.args.size() ? evalNode(*n.args[i], ctx) : QVariant(); };
    const auto text = [&](std::size_t i) { return value::toText(arg(i)); };
    const QString& f = n.name;
    // Only the chosen branch is evaluated.
    if (f == u"IIF")
        return value::toBool(arg(0)) ? arg(1) : arg(2);
    if (f == u"LENGTH") return decimalVariant(Decimal(static_cast<std::int64_t>(text(0).size())));
    if (f == u"LEFT") return text(0).left(std::max(0, toInt(arg(1))));
    if (f == u"RIGHT") return text(0).right(std::max(0, toInt(arg(1))));
    // Positions count from 1: COPY('abcdef', 2, 3) skips one character and gives bcd. A start
    // below 1 is taken as 1, and a missing length as 0.
    if (f == u"COPY") return text(0).mid(std::max(0, toInt(arg(1)) - 1), std::max(0, toInt(arg(2))));
    if (f == u"TRIM") return text(0).trimmed();
    if (f == u"UPPER") return text(0).toUpper();
    if (f == u"LOWER") return text(0).toLower();
    if (f == u"SPACES") return QString(std::max(0, toInt(arg(0))), u' ');
    if (f == u"PADLEFT") {
        const QString s = text(0);
        // Pads but does not cut: PADLEFT('7', 3) gives two blanks and the 7, while a text already
        // wider than asked comes back whole.
        return QString(QString(std::max<qsizetype>(0, toInt(arg(1)) - s.size()), u' ') + s);
    }
    if (f == u"PADRIGHT") {
        const QString s = text(0);
        return QString(s + QString(std::max<qsizetype>(0, toInt(arg(1)) - s.size()), u' '));
    }
    if (f == u"STR") return text(0);
    if (f == u"FORMAT") return value::format(arg(0), text(1));
    if (f == u"ROUND") {
        // Without a second argument the number of places is 0. A value that has no number stays
        // empty.
        const auto d = toDecimal(arg(0));
        return d ? decimalVariant(d->round(toInt(arg(1)), kiv::platform::RoundingMode::HalfUp)) : QVariant();
    }
    return {};
}

QVariant evalNode(const Node& n, const ExpressionContext& ctx)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Field:
        // Nothing read from the context is kept in the tree, so one bound expression can be
        // evaluated again for each new row.
        return ctx.fieldValue(n.index, n.index2);
    case Node::Kind::Variable:
        return ctx.variableValue(n.index);
    case Node::Kind::System:
        return ctx.systemValue(n.system);
    case Node::Kind::Aggregate:
        return ctx.aggregateValue(n.index);
    case Node::Kind::Unary: {
        const QVariant v = evalNode(*n.args[0], ctx);
        if (n.name == u"not")
            return !value::toBool(v);
        // Unlike in arithmetic(), a null is not taken as zero here: its negation stays empty.
        const auto d = toDecimal(v);
        return d ? decimalVariant(-*d) : QVariant();
    }
    case Node::Kind::Binary: {
        // Handled ahead of the other operators because the right side must be left alone when the
        // left one decides.
        if (n.name == u"and")
            return value::toBool(evalNode(*n.args[0], ctx)) && value::toBool(evalNode(*n.args[1], ctx));
        if (n.name == u"or")
            return value::toBool(evalNode(*n.args[0], ctx)) || value::toBool(evalNode(*n.args[1], ctx));
        const QVariant a = evalNode(*n.args[0], ctx);
        const QVariant b = evalNode(*n.args[1], ctx);
        if (n.name == u"=") return compareValues(a, b) == 0;
        if (n.name == u"<>") return compareValues(a, b) != 0;
        if (n.name == u"<") return compareValues(a, b) < 0;
        if (n.name == u">") return compareValues(a, b) > 0;
        if (n.name == u"<=") return compareValues(a, b) <= 0;
        if (n.name == u">=") return compareValues(a, b) >= 0;
        return arithmetic(n.name, a, b);
    }
    case Node::Kind::Call:
        return callFunction(n, ctx);
    // A name that bind() has not resolved has no value.
    case Node::Kind::Name:
        return {};
    }
    return {};
}

} // namespace

ReportExpression ReportExpression::parse(const QString& text)
{
    ReportExpression e;
    e.m_text = text;
    // Blank text is a valid expression without a tree: bind() then does nothing and evaluate()
    // gives an empty value.
    if (text.trimmed().isEmpty())
        return e;
    Parser p(text);
    e.m_root = p.parseAll();
    return e;
}

void ReportExpression::bind(ExpressionResolver& resolver)
{
    if (!m_root)
        return;
    // Totals first: their argument is bound by the resolver in the scope of the band it follows.
    std::vector<NodePtr> stack{m_root};
    // The stack hands back the last operand first, so totals reach the resolver from right to
    // left: in SUM(a) - SUM(b), the total of b is asked for first.
    while (!stack.empty()) {
        NodePtr n = stack.back();
        stack.pop_back();
        if (n->kind == Node::Kind::Call) {
            if (const auto kind = aggregateNamed(n->name)) {
                QString band;
                // A bare name in second place is the band, as in SUM(valor, Grupo1). It is taken
                // off before the count below and before it could be looked up as a field.
                // SUM(valor, x.y) keeps two arguments and is refused.
                if (n->args.size() == 2 && n->args[1]->kind == Node::Kind::Name && n->args[1]->alias.isEmpty()) {
                    band = n->args[1]->name;
                    n->args.pop_back();
                }
                // COUNT may go without an argument; the other totals need exactly one.
                const bool ok = *kind == AggregateKind::Count ? n->args.size() <= 1 : n->args.size() == 1;
                if (!ok)
                    throw ReportError(QStringLiteral("Total %1 com argumentos errados em \"%2\"").arg(n->name, m_text));
                // Shares the argument's node and carries the whole text, so errors found while
                // binding it can quote the full expression.
                ReportExpression argument;
                argument.m_text = m_text;
                if (!n->args.empty())
                    argument.m_root = n->args[0];
                // The number returned is what evaluation later passes to aggregateValue().
                n->index = resolver.aggregate(*kind, argument, band);
                n->aggregate = *kind;
                n->aggregateBand = band;
                // With the new kind and no arguments left, a later bind() passes over this node.
                n->kind = Node::Kind::Aggregate;
                n->args.clear();
                continue;
            }
        }
        if (n->kind == Node::Kind::Call || n->kind == Node::Kind::Unary || n->kind == Node::Kind::Binary) {
            // Totals have been dealt with above, so a call that gets here must be one of the plain
            // functions.
            if (n->kind == Node::Kind::Call && !functionNames().contains(n->name))
                throw ReportError(QStringLiteral("Função desconhecida \"%1\" em \"%2\"").arg(n->name, m_text));
            for (const auto& a : n->args)
                stack.push_back(a);
            continue;
        }
        if (n->kind == Node::Kind::Name)
            bindNode(n, resolver, m_text);
    }
}

QVariant ReportExpression::evaluate(const ExpressionContext& context) const
{
    return m_root ? evalNode(*m_root, context) : QVariant();
}

std::optional<FieldRef> ReportExpression::singleField() const
{
    // Has an answer only after bind(), which creates the Field nodes, and only if the whole
    // expression is one field: a.b + 0 gives nothing.
    if (m_root && m_root->kind == Node::Kind::Field)
        return FieldRef{m_root->index, m_root->index2};
    return std::nullopt;
}

namespace value {

// Goes by the stored type, not the content: the text "12" and booleans are not numeric here,
// although toDecimal() gives them a number. The XLSX export relies on this to keep codes held as
// text from turning into numbers.
bool isNumeric(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool toBool(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (isNumeric(v)) {
        const auto d = toDecimal(v);
        return d && !d->isZero();
    }
    // Text is true unless it is empty or one of these words, in any case and with blanks around it
    // ignored: "n" is false, while "S" and "00" are true.
    const QString s = v.toString().trimmed().toUpper();
    return !s.isEmpty() && s != u"0" && s != u"N" && s != u"NAO" && s != u"NÃO" && s != u"FALSE" && s != u"F";
}

// The common text form, used when + joins, when values are compared as text and for data sheets:
// decimal comma, day before month, 24-hour time. Null gives an empty text.
QString toText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (isNumeric(v)) {
        const auto d = toDecimal(v);
        return d ? d->normalized().toString(QLatin1Char(',')) : QString();
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        // NAO is among the words toBool() reads as false, so a boolean keeps its meaning when it
        // passes through text.
        return v.toBool() ? QStringLiteral("SIM") : QStringLiteral("NAO");
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

// The pattern is read according to the value's type: a number pattern for numbers, a Qt date or
// time pattern for dates and times. Booleans and byte arrays ignore it, as does text that is no
// number.
QString format(const QVariant& v, const QString& pattern)
{
    if (pattern.isEmpty() || !v.isValid() || v.isNull())
        return toText(v);
    if (isNumeric(v)) {
        const auto d = toDecimal(v);
        return d ? d->format(pattern) : QString();
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(pattern);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(pattern);
    case QMetaType::QTime:
        return v.toTime().toString(pattern);
    case QMetaType::QString: {
        // numbers kept as text by a dataset still take a number pattern
        if (const auto d = Decimal::tryParse(v.toString().trimmed()))
            return d->format(pattern);
        return v.toString();
    }
    default:
        return toText(v);
    }
}

// Breaks text at blanks into pieces of at most width characters. With width 5, "ab cd efg" gives
// "ab cd" and "efg". Line breaks in the text are kept, and an empty text gives one empty line.
// width has to be at least 1, or the loop that cuts long words would not end.
QStringList wrapText(const QString& text, int width)
{
    QStringList out;
    for (const QString& para : text.split(u'\n')) {
        if (para.size() <= width) {
            out.append(para); // leading blanks of a line that fits are kept
            continue;
        }
        QString line;
        // SkipEmptyParts makes runs of blanks collapse, but only in a line that has to be wrapped.
        for (const QString& word : para.split(u' ', Qt::SkipEmptyParts)) {
            QString w = word;
            // A word longer than a whole line is cut: with width 3, "abcdefgh" gives abc, def and
            // gh. The line begun before it goes out first to keep the order. The last piece, never
            // empty, stays in w and may share its line with the next word.
            while (w.size() > width) {
                if (!line.isEmpty()) {
                    out.append(line);
                    line.clear();
                }
                out.append(w.left(width));
                w = w.mid(width);
            }
            if (line.isEmpty())
                line = w;
            else if (line.size() + 1 + w.size() <= width)
                line += u' ' + w;
            else {
                out.append(line);
                line = w;
            }
        }
        // The last line is still open when the words run out. An overlong paragraph of nothing but
        // blanks also ends here, as one empty line.
        out.append(line);
    }
    return out;
}

} // namespace value

} // namespace kiv::platform::report
