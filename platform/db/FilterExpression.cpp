/*
 * Turns a filter text into a tree of nodes once, then runs that tree against one record at a time.
 * The constructor splits the whole text into tokens, and a recursive descent parser builds the
 * tree from them, looking up field names in the dataset and converting literals to suit the field
 * they are compared with. evaluate then walks the tree for a record index, reading field values
 * from the dataset as it goes. The nodes keep plain pointers to fields and the expression keeps a
 * reference to the dataset, so both must outlive it.
 */
#include "platform/db/FilterExpression.h"

#include "platform/db/CellConvert.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"

#include <algorithm>
#include <vector>

namespace kiv::platform::db {

// Matches without recursion by remembering only the last '%' and letting it swallow one more
// character after each mismatch. With "abcbd" against "%bd", the 'b' at index 1 matches, 'c' fails
// against 'd', the '%' grows, and the match completes from index 3.
bool likeMatch(QStringView text, QStringView pattern, bool caseInsensitive)
{
    auto eq = [caseInsensitive](QChar a, QChar b) {
        return caseInsensitive ? a.toCaseFolded() == b.toCaseFolded() : a == b;
    };
    qsizetype t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        // The wildcard is tested before the plain comparison, otherwise a literal '%' in the text
        // would use up the pattern's '%' as an ordinary character.
        if (p < pattern.size() && pattern[p] == u'%') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || eq(pattern[p], text[t]))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            // Retry from just after the last '%', with the text start moved on by one. Earlier '%'
            // signs need no retry, because their shortest match leaves the most text for the rest.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, so what remains of the pattern may only be '%' signs, which match
    // nothing: "ab%" accepts "ab", while "ab_" does not.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

namespace {

// Keywords have no kind of their own; they arrive as Ident and the parser tells them apart by
// their text.
enum class Tok { End, Ident, String, Number, LParen, RParen, Comma, Minus, Op };

struct Token {
    Tok kind = Tok::End;
    QString text;       // identifier / string value / number text / operator
    // Zero-based offset in the filter text, kept so that later errors can point at the token.
    int pos = 0;
};

// The message counts positions from 1 for the reader, while the exception carries the zero-based
// offset.
FilterError error(int pos, const QString& what)
{
    return FilterError(QStringLiteral("Expressão de filtro inválida na posição %1: %2").arg(pos + 1).arg(what), pos);
}

// Runs over the whole text before any parsing, so a malformed token is reported even when a syntax
// error stands earlier. The list ends with an End token, which lets the parser look at the current
// token without a bounds check.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    const int n = static_cast<int>(s.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i;
        if (c == u'\'') {
            QString v;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == u'\'') {
                    // Two apostrophes in a row stand for one inside the text: 'd''agua' yields
                    // d'agua. A single one closes the string.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        v += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                v += s[i++];
            }
            if (!closed)
                throw error(t.pos, QStringLiteral("texto sem o apóstrofo de fechamento"));
            t.kind = Tok::String;
            t.text = v;
        } else if (c == u'[' || c == u'"') {
            // Bracketed or double-quoted names may hold spaces and signs, and have no escape for
            // the closing mark. For [ab] at offset 0 the close is at 3, so mid(1, 2) gives ab and
            // scanning resumes at 4.
            const QChar close = c == u'[' ? u']' : u'"';
            const int end = static_cast<int>(s.indexOf(close, i + 1));
            if (end < 0)
                throw error(t.pos, QStringLiteral("nome de campo sem o fechamento %1").arg(close));
            t.kind = Tok::Ident;
            t.text = s.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            int j = i;
            bool dot = false;
            // Only the first dot belongs to the number. "1.2.3" becomes the numbers 1.2 and .3,
            // and the parser then rejects the second as unexpected.
            while (j < n && (s[j].isDigit() || (s[j] == u'.' && !dot))) {
                dot = dot || s[j] == u'.';
                ++j;
            }
            // Without this check "12abc" would split silently into a number and a name.
            if (j < n && (s[j].isLetter() || s[j] == u'_'))
                throw error(j, QStringLiteral("número mal formado"));
            t.kind = Tok::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_'))
                ++j;
            t.kind = Tok::Ident;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (c == u'(') {
            t.kind = Tok::LParen; ++i;
        } else if (c == u')') {
            t.kind = Tok::RParen; ++i;
        } else if (c == u',') {
            t.kind = Tok::Comma; ++i;
        } else if (c == u'-') {
            // The sign stays a separate token; parseOperand joins it to the number that follows.
            // There is no subtraction.
            t.kind = Tok::Minus; ++i;
        } else if (c == u'=' ) {
            t.kind = Tok::Op; t.text = QStringLiteral("="); ++i;
        } else if (c == u'<' || c == u'>' || c == u'!') {
            t.kind = Tok::Op;
            // Takes the longer operator first, so "<=" is not read as '<' followed by '='. Only
            // '<' may be followed by '>'.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) {
                t.text = s.mid(i, 2);
                i += 2;
            } else if (c == u'!') {
                throw error(i, QStringLiteral("operador '!' desconhecido"));
            } else {
                t.text = QString(c);
                ++i;
            }
            // One spelling for inequality leaves the evaluation a single operator to test.
            if (t.text == u"!=")
                t.text = QStringLiteral("<>");
        } else {
            throw error(i, QStringLiteral("caractere inesperado '%1'").arg(c));
        }
        out.push_back(std::move(t));
    }
    // The closing token sits one past the last character, so errors about a missing part point at
    // the end of the text.
    Token end;
    end.pos = n;
    out.push_back(end);
    return out;
}

// A quoted string such as 'and' has kind String and so is not taken for a keyword.
bool isKeyword(const Token& t, const char* word)
{
    return t.kind == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

} // namespace

// The kind decides how kids is laid out: Compare and Like hold left and right, In holds the tested
// value first and the list after it, Not and IsNull hold one child, and FieldRef and Literal hold
// none.
struct FilterExpression::Node {
    enum Kind { Or, And, Not, Compare, Like, IsNull, In, FieldRef, Literal } kind;
    QString op;                       // compare operator
    bool negate = false;              // not like, is not null, not in
    std::vector<std::unique_ptr<Node>> kids;
    // Set for FieldRef only and owned by the dataset, not by the node.
    const Field* field = nullptr;
    // Stays an invalid QVariant for the keyword null, which the evaluation treats as null.
    QVariant literal;
    int pos = 0;
};

namespace {

using Node = FilterExpression::Node;

// Precedence follows from the call chain: parseOr calls parseAnd, then parseUnary, parseCompare
// and parseOperand, which goes back to parseOr for parentheses. So "a or b and c" groups as "a or
// (b and c)".
class Parser {
public:
    Parser(const QString& text, const Dataset& ds) : m_tokens(tokenize(text)), m_ds(ds) {}

    std::unique_ptr<Node> parse()
    {
        if (peek().kind == Tok::End)
            throw error(peek().pos, QStringLiteral("expressão vazia"));
        auto n = parseOr();
        // A complete expression may be followed by leftovers, as in "a = 1 2" or "a = b = c"; they
        // are refused here instead of being ignored.
        if (peek().kind != Tok::End)
            throw error(peek().pos, QStringLiteral("'%1' inesperado").arg(describe(peek())));
        return n;
    }

private:
    const Token& peek() const { return m_tokens[m_i]; }
    // The returned reference stays valid after the step forward because the token list does not
    // change during parsing. Callers check the kind first, so the End token is not consumed and
    // m_i stays in range.
    const Token& take() { return m_tokens[m_i++]; }

    // Punctuation and End tokens carry no text, so their wording for error messages is supplied
    // here.
    static QString describe(const Token& t)
    {
        switch (t.kind) {
        case Tok::End: return QStringLiteral("fim do texto");
        case Tok::String: return u'\'' + t.text + u'\'';
        case Tok::LParen: return QStringLiteral("(");
        case Tok::RParen: return QStringLiteral(")");
        case Tok::Comma: return QStringLiteral(",");
        case Tok::Minus: return QStringLiteral("-");
        default: return t.text;
        }
    }

    std::unique_ptr<Node> make(Node::Kind k, int pos)
    {
        auto n = std::make_unique<Node>();
        n->kind = k;
        n->pos = pos;
        return n;
    }

    // A chain of "or" (or of "and") is one node with every term as a child, so that neither
    // evaluating nor freeing a long chain recurses once a term.
    std::unique_ptr<Node> parseOr()
    {
        auto left = parseAnd();
        if (!isKeyword(peek(), "or"))
            return left;
        auto n = make(Node::Or, peek().pos);
        n->kids.push_back(std::move(left));
        while (isKeyword(peek(), "or")) {
            take();
            n->kids.push_back(parseAnd());
        }
        return n;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto left = parseUnary();
        if (!isKeyword(peek(), "and"))
            return left;
        auto n = make(Node::And, peek().pos);
        n->kids.push_back(std::move(left));
        while (isKeyword(peek(), "and")) {
            take();
            n->kids.push_back(parseUnary());
        }
        return n;
    }

    std::unique_ptr<Node> parseUnary()
    {
        // Parentheses and "not" nest through here; a typed filter never goes this deep, and
        // deeper would exhaust the stack.
        struct Depth {
            // The counter goes up when depth is initialised and down in the destructor, so it
            // stays right on each return and also when an exception leaves the function.
            int& d;
            ~Depth() { --d; }
        } depth{++m_depth};
        // The outermost term counts as level 1, so 99 nested parentheses or "not" words pass and
        // the hundredth is refused.
        if (m_depth > kMaxDepth)
            throw error(peek().pos, QStringLiteral("parênteses ou 'not' aninhados demais"));
        if (isKeyword(peek(), "not")) {
            auto n = make(Node::Not, take().pos);
            // The operand of "not" is a whole comparison, so "not a = 1" means "not (a = 1)".
            n->kids.push_back(parseUnary());
            return n;
        }
        return parseCompare();
    }

    // Parses one operand and at most one comparison after it. An operand with no comparison is
    // accepted only if it can serve as a condition by itself.
    std::unique_ptr<Node> parseCompare()
    {
        auto left = parseOperand();
        const Token& t = peek();
        if (t.kind == Tok::Op) {
            auto n = make(Node::Compare, t.pos);
            n->op = take().text;
            n->kids.push_back(std::move(left));
            n->kids.push_back(parseOperand());
            typeLiterals(*n);
            return n;
        }
        bool negate = false;
        // After an operand, "not" is taken only when "like" or "in" follows. Looking one token
        // ahead stays in range because the current token is a word, so at least End comes after
        // it.
        if (isKeyword(t, "not") && (isKeyword(m_tokens[m_i + 1], "like") || isKeyword(m_tokens[m_i + 1], "in"))) {
            take();
            negate = true;
        }
        if (isKeyword(peek(), "like")) {
            auto n = make(Node::Like, take().pos);
            n->negate = negate;
            n->kids.push_back(std::move(left));
            // The pattern is not converted to the field's type, so '12%' stays text even against a
            // number field.
            n->kids.push_back(parseOperand());
            return n;
        }
        if (isKeyword(peek(), "in")) {
            auto n = make(Node::In, take().pos);
            n->negate = negate;
            n->kids.push_back(std::move(left));
            if (peek().kind != Tok::LParen)
                throw error(peek().pos, QStringLiteral("esperado '(' depois de in"));
            take();
            for (;;) {
                // The list needs at least one item: for "in ()" parseOperand meets the ')' and
                // throws.
                n->kids.push_back(parseOperand());
                if (peek().kind == Tok::Comma) {
                    take();
                    continue;
                }
                if (peek().kind != Tok::RParen)
                    throw error(peek().pos, QStringLiteral("esperado ')'"));
                take();
                break;
            }
            typeLiterals(*n);
            return n;
        }
        if (isKeyword(peek(), "is")) {
            auto n = make(Node::IsNull, take().pos);
            if (isKeyword(peek(), "not")) {
                take();
                n->negate = true;
            }
            if (!isKeyword(peek(), "null"))
                throw error(peek().pos, QStringLiteral("esperado null depois de is"));
            take();
            n->kids.push_back(std::move(left));
            return n;
        }
        if (left->kind == Node::FieldRef && left->field->dataType() == FieldType::Boolean)
            return left; // a boolean field alone is a condition
        // A lone value is no condition unless it is true or false: "price" or "5" alone is
        // refused. This also runs inside parentheses, so they hold a condition and "(5) = 5" is an
        // error.
        if (left->kind == Node::Literal || left->kind == Node::FieldRef) {
            if (left->kind == Node::Literal && left->literal.metaType().id() == QMetaType::Bool)
                return left;
            throw error(peek().pos, QStringLiteral("esperado um operador de comparação em vez de '%1'")
                                        .arg(describe(peek())));
        }
        return left;
    }

    std::unique_ptr<Node> parseOperand()
    {
        const Token& t = peek();
        switch (t.kind) {
        case Tok::LParen: {
            take();
            // The parentheses may hold a full expression; its truth value can then be compared, as
            // in "(a = 1) = true".
            auto n = parseOr();
            if (peek().kind != Tok::RParen)
                throw error(peek().pos, QStringLiteral("esperado ')' em vez de '%1'").arg(describe(peek())));
            take();
            return n;
        }
        case Tok::String: {
            auto n = make(Node::Literal, t.pos);
            n->literal = take().text;
            return n;
        }
        case Tok::Minus:
        case Tok::Number: {
            const int pos = t.pos;
            QString text;
            // Spaces were dropped by the tokenizer, so "- 5" and "-5" both give the text "-5".
            if (t.kind == Tok::Minus) {
                take();
                if (peek().kind != Tok::Number)
                    throw error(peek().pos, QStringLiteral("esperado um número depois de '-'"));
                text = u'-';
            }
            text += take().text;
            // The decimal separator is a dot whatever the user's locale, since the comma separates
            // list items.
            const auto value = Decimal::tryParse(text, QLatin1Char('.'));
            if (!value) // more digits than a decimal holds
                throw error(pos, QStringLiteral("número '%1' fora do intervalo").arg(text));
            auto n = make(Node::Literal, pos);
            n->literal = QVariant::fromValue(*value);
            return n;
        }
        case Tok::Ident: {
            if (isKeyword(t, "null")) {
                auto n = make(Node::Literal, take().pos);
                return n;
            }
            if (isKeyword(t, "true") || isKeyword(t, "false")) {
                auto n = make(Node::Literal, t.pos);
                n->literal = isKeyword(take(), "true");
                return n;
            }
            // Reserved words are refused with their own message before the field lookup, which
            // would otherwise report a missing field.
            for (const char* kw : {"and", "or", "not", "like", "is", "in"})
                if (isKeyword(t, kw))
                    throw error(t.pos, QStringLiteral("esperado um campo ou valor em vez de '%1'").arg(t.text));
            // Looking the field up here makes an unknown name fail at construction and spares a
            // search by name for each row.
            const Field* f = m_ds.findField(t.text);
            if (!f)
                throw error(t.pos, QStringLiteral("campo '%1' não existe").arg(t.text));
            auto n = make(Node::FieldRef, take().pos);
            n->field = f;
            return n;
        }
        default:
            throw error(t.pos, QStringLiteral("esperado um campo ou valor em vez de '%1'").arg(describe(t)));
        }
    }

    // Literals compared with a field take the field's type once, here ('31/12/2024' against a date).
    void typeLiterals(Node& n)
    {
        const Field* f = nullptr;
        for (auto& k : n.kids)
            if (k->kind == Node::FieldRef)
                f = k->field;
        // text compares as text and numbers compare by value whatever their type
        if (!f || f->dataType() == FieldType::String || f->dataType() == FieldType::Memo)
            return;
        // A text literal against a number field must become a number, because the evaluation
        // compares as text once either side is text: '9' would sort after '10', while 9 is less
        // than 10.
        if (detail::isNumberType(f->dataType())) {
            for (auto& k : n.kids)
                if (k->kind == Node::Literal && k->literal.metaType().id() == QMetaType::QString) {
                    auto d = Decimal::tryParse(k->literal.toString().trimmed(), QLatin1Char('.'));
                    if (!d)
                        throw error(k->pos, QStringLiteral("valor '%1' não serve para o campo %2")
                                                .arg(k->literal.toString(), f->fieldName()));
                    k->literal = QVariant::fromValue(*d);
                }
            return;
        }
        for (auto& k : n.kids) {
            if (k->kind != Node::Literal || k->literal.isNull())
                continue;
            try {
                // If coerce throws, the assignment does not happen, so the message below still
                // shows the literal as it was typed.
                k->literal = detail::coerce(f->dataType(), k->literal);
            } catch (const ConversionError&) {
                throw error(k->pos, QStringLiteral("valor '%1' não serve para o campo %2")
                                        .arg(k->literal.toString(), f->fieldName()));
            }
        }
    }

    static constexpr int kMaxDepth = 100;
    std::vector<Token> m_tokens;
    size_t m_i = 0;
    int m_depth = 0;
    const Dataset& m_ds;
};

} // namespace

FilterExpression::FilterExpression(const QString& text, const Dataset& dataset, bool caseInsensitive)
    : m_text(text), m_dataset(dataset), m_caseInsensitive(caseInsensitive)
{
    // A parse error leaves the constructor by exception, so an existing object has a complete
    // tree.
    m_root = Parser(text, dataset).parse();
}

// Defined here because destroying the unique_ptr needs the full definition of Node, which the
// header only declares.
FilterExpression::~FilterExpression() = default;

namespace {

// Carries what one evaluation needs, so walking the tree changes neither the nodes nor the
// expression.
struct Eval {
    const Dataset& ds;
    int rec;
    bool ci;
    QVariant (*valueOf)(const Dataset&, int, const Field&);

    QVariant operand(const Node& n) const
    {
        if (n.kind == Node::Literal)
            return n.literal;
        if (n.kind == Node::FieldRef)
            return valueOf(ds, rec, *n.field);
        // A nested condition used as an operand yields its truth value as a bool.
        return QVariant(test(n));
    }

    static bool isText(const QVariant& v)
    {
        return v.metaType().id() == QMetaType::QString;
    }

    // Returns a negative number, zero or a positive number for less, equal or greater. If either
    // side is text, the other is turned into text too; otherwise the typed values are compared.
    int compare(const QVariant& a, const QVariant& b) const
    {
        if (isText(a) || isText(b))
            return QString::compare(isText(a) ? a.toString() : detail::variantToString(FieldType::Unknown, a),
                                    isText(b) ? b.toString() : detail::variantToString(FieldType::Unknown, b),
                                    ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return detail::compareValues(a, b, ci);
    }

    // Works with plain true and false, not SQL's third state: a null price makes "price > 5"
    // false, hence "not (price > 5)" true.
    bool test(const Node& n) const
    {
        switch (n.kind) {
        case Node::Or:
            return std::any_of(n.kids.begin(), n.kids.end(), [&](const auto& k) { return test(*k); });
        case Node::And:
            return std::all_of(n.kids.begin(), n.kids.end(), [&](const auto& k) { return test(*k); });
        case Node::Not: return !test(*n.kids[0]);
        case Node::IsNull: {
            const QVariant v = operand(*n.kids[0]);
            // Comparing with negate flips the result for "is not null"; Like below uses the same
            // device.
            return (v.isNull() || !v.isValid()) != n.negate;
        }
        case Node::Like: {
            const QVariant v = operand(*n.kids[0]);
            const QVariant p = operand(*n.kids[1]);
            // A null on either side fails both "like" and "not like".
            if (v.isNull() || p.isNull())
                return false;
            const QString text = isText(v) ? v.toString() : detail::variantToString(FieldType::Unknown, v);
            const QString pattern = isText(p) ? p.toString() : detail::variantToString(FieldType::Unknown, p);
            return likeMatch(text, pattern, ci) != n.negate;
        }
        case Node::In: {
            const QVariant v = operand(*n.kids[0]);
            // A null value is neither in nor outside a list. Null items are skipped below, so 5
            // not in (3, null) is true, where SQL would give unknown.
            if (v.isNull())
                return false;
            for (size_t i = 1; i < n.kids.size(); ++i) {
                const QVariant w = operand(*n.kids[i]);
                if (!w.isNull() && compare(v, w) == 0)
                    return !n.negate;
            }
            return n.negate;
        }
        case Node::Compare: {
            const QVariant a = operand(*n.kids[0]);
            const QVariant b = operand(*n.kids[1]);
            const bool an = a.isNull() || !a.isValid();
            const bool bn = b.isNull() || !b.isValid();
            // With a null involved, '=' holds only if both sides are null and '<>' only if exactly
            // one is. The ordering operators are false.
            if (an || bn) {
                // "campo = null" reads as "campo is null"
                if (n.op == u"=")
                    return an && bn;
                if (n.op == u"<>")
                    return an != bn;
                return false;
            }
            const int c = compare(a, b);
            if (n.op == u"=") return c == 0;
            if (n.op == u"<>") return c != 0;
            if (n.op == u"<") return c < 0;
            if (n.op == u">") return c > 0;
            if (n.op == u"<=") return c <= 0;
            // Only ">=" is left, as the tokenizer produces just six operators.
            return c >= 0;
        }
        case Node::FieldRef: {
            const QVariant v = operand(n);
            // A null boolean field counts as false.
            return !v.isNull() && v.toBool();
        }
        case Node::Literal: return n.literal.toBool();
        }
        return false;
    }
};

} // namespace

bool FilterExpression::evaluate(int recordIndex) const
{
    Eval e{m_dataset, recordIndex, m_caseInsensitive,
           [](const Dataset& d, int r, const Field& f) { return d.variantOf(r, f); }};
    return e.test(*m_root);
}

} // namespace kiv::platform::db
