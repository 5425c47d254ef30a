/*
 * Turns DDL text into a flat token list in one pass from left to right, with an index and a line
 * counter moving together. Blanks and comments are dropped; anything else must fit one of the
 * branches, which are tried in order, and that order matters. The first error throws, so a caller
 * gets the full list or nothing. The list closes with an End token, even for empty text, so a
 * reader can stop on it instead of checking the length.
 */
#include "platform/schema/DdlTokenizer.h"

#include "platform/schema/SchemaError.h"

namespace kiv::platform::schema {

bool DdlToken::isWord(const char* keyword) const
{
    return kind == Kind::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

namespace {

// ASCII only: an accented letter outside quotes starts no word and ends up refused as an
// unexpected character.
bool isWordStart(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isWordChar(QChar c) { return isWordStart(c) || isDigit(c); }

} // namespace

QList<DdlToken> DdlTokenizer::tokenize(const QString& text, const QString& source)
{
    QList<DdlToken> tokens;
    int line = 1;
    const qsizetype n = text.size();
    qsizetype i = 0;
    auto fail = [&](int atLine, const QString& what) { throw SchemaParseError(source, atLine, what); };

    while (i < n) {
        const QChar c = text.at(i);
        // Tested before isSpace(), which is also true for a newline and would skip it uncounted.
        if (c == u'\n') {
            ++line;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // Must come before the symbol branch, which accepts a single "-". The newline is left for
        // the outer loop to count.
        if (c == u'-' && i + 1 < n && text.at(i + 1) == u'-') {
            while (i < n && text.at(i) != u'\n')
                ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && text.at(i + 1) == u'*') {
            const int start = line;
            i += 2;
            while (i < n && !(text.at(i) == u'*' && i + 1 < n && text.at(i + 1) == u'/')) {
                if (text.at(i) == u'\n')
                    ++line;
                ++i;
            }
            if (i >= n)
                fail(start, QStringLiteral("comment not closed"));
            i += 2;
            continue;
        }
        DdlToken t;
        t.line = line;
        if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(text.at(i)))
                ++i;
            t.kind = DdlToken::Kind::Word;
            t.text = text.mid(start, i - start);
        } else if (isDigit(c)) {
            const qsizetype start = i;
            while (i < n && isDigit(text.at(i)))
                ++i;
            // "12.50" and "12." are each one Number. A leading minus stays a separate Symbol, and
            // ".5" gives a Symbol and a Number.
            if (i < n && text.at(i) == u'.') {
                ++i;
                while (i < n && isDigit(text.at(i)))
                    ++i;
            }
            // Without this, "12abc" would pass as a number followed by a word.
            if (i < n && isWordStart(text.at(i)))
                fail(line, QStringLiteral("malformed number"));
            t.kind = DdlToken::Kind::Number;
            t.text = text.mid(start, i - start);
        } else if (c == u'\'' || c == u'"') {
            // '' inside a string and "" inside a quoted name stand for one quote.
            const QChar quote = c;
            const int start = line;
            ++i;
            QString value;
            for (;;) {
                if (i >= n)
                    fail(start, quote == u'\'' ? QStringLiteral("string not closed")
                                               : QStringLiteral("quoted name not closed"));
                const QChar d = text.at(i);
                if (d == quote) {
                    // For 'a''b' the second quote sees a third right after it, so one quote is
                    // added and both are skipped: the value is a'b.
                    if (i + 1 < n && text.at(i + 1) == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (d == u'\n')
                    ++line;
                value += d;
                ++i;
            }
            t.kind = quote == u'\'' ? DdlToken::Kind::String : DdlToken::Kind::QuotedName;
            t.text = value;
        } else if ((c == u'|' || c == u':') && i + 1 < n && text.at(i + 1) == c) {
            // "||" and "::" of index expressions
            t.kind = DdlToken::Kind::Symbol;
            t.text = text.mid(i, 2);
            i += 2;
        } else if (c == u'(' || c == u')' || c == u',' || c == u';' || c == u'-' || c == u'.' || c == u'='
                   || c == u'<' || c == u'>') {
            t.kind = DdlToken::Kind::Symbol;
            t.text = c;
            ++i;
        } else {
            fail(line, QStringLiteral("unexpected character '%1'").arg(c));
        }
        tokens.append(t);
    }
    DdlToken end;
    end.line = line;
    tokens.append(end);
    return tokens;
}

} // namespace kiv::platform::schema
