/*
 * Reads CREATE statements from the structure files and fills a SchemaModel with them. parseFolder
 * takes the files in name order, parseFile reads one, and parseText tokenizes it for a Reader,
 * which walks the tokens by recursive descent with m_pos as its single cursor. What lies outside
 * the small grammar ends the reading with a SchemaParseError carrying the source and line. All
 * files go into the same model, so an index or a nextval can only refer to what an earlier
 * statement created. fromFolder validates the model once the last file is in.
 */
#include "platform/schema/DdlParser.h"

#include "platform/schema/DdlTokenizer.h"
#include "platform/schema/SchemaError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kiv::platform::schema {

namespace {

using Kind = DdlToken::Kind;

// The tokens of one text and a cursor over them. The peek method only looks, the accept one moves
// on when it matches, and the expect ones fail when they do not. The cursor is not set back, so a
// Reader serves one run; the model is held by reference and must outlive it.
class Reader {
public:
    Reader(QList<DdlToken> tokens, QString source, SchemaModel& model)
        : m_tokens(std::move(tokens)), m_source(std::move(source)), m_model(model) {}

    // Stray semicolons are skipped here. Each statement takes its own closing ";" or fails, so the
    // loop always moves forward.
    void run()
    {
        while (peek().kind != Kind::End) {
            if (peek().isSymbol(u';')) {
                ++m_pos;
                continue;
            }
            statement();
        }
    }

private:
    // Past the end the last token is given again, so lookahead needs no check. peek(-1) is the
    // token just taken and needs a cursor that has already moved.
    const DdlToken& peek(qsizetype ahead = 0) const
    {
        return m_tokens.at(std::min(m_pos + ahead, m_tokens.size() - 1));
    }
    // Reports the line of `at`, or of the current token without one. Callers pass `at` when the
    // cursor has already gone past the token to blame.
    [[noreturn]] void fail(const QString& what, const DdlToken* at = nullptr) const
    {
        throw SchemaParseError(m_source, (at ? *at : peek()).line, what);
    }
    static QString shown(const DdlToken& t)
    {
        return t.kind == Kind::End ? QStringLiteral("end of file") : QStringLiteral("'%1'").arg(t.text);
    }
    void expectWord(const char* keyword)
    {
        if (!peek().isWord(keyword))
            fail(QStringLiteral("%1 expected, found %2").arg(QString::fromLatin1(keyword).toUpper(), shown(peek())));
        ++m_pos;
    }
    void expectSymbol(QChar c)
    {
        if (!peek().isSymbol(c))
            fail(QStringLiteral("'%1' expected, found %2").arg(c).arg(shown(peek())));
        ++m_pos;
    }
    bool acceptWord(const char* keyword)
    {
        if (!peek().isWord(keyword))
            return false;
        ++m_pos;
        return true;
    }
    SourceRef here() const { return {m_source, peek().line}; }

    // Unquoted names fold to lower case, as the server does; quoted ones keep their case.
    QString name(const char* what)
    {
        const DdlToken& t = peek();
        if (t.kind != Kind::Word && t.kind != Kind::QuotedName)
            fail(QStringLiteral("%1 name expected, found %2").arg(QLatin1String(what), shown(t)));
        // Orders becomes orders, "Orders" in quotes stays as it is. The cursor moves only after
        // the name is accepted, so a refusal is reported at the name's own line.
        const QString n = t.kind == Kind::Word ? t.text.toLower() : t.text;
        if (!SchemaModel::isValidName(n))
            fail(QStringLiteral("%1 name refused: \"%2\"").arg(QLatin1String(what), n));
        ++m_pos;
        return n;
    }
    // At least one name is needed: "()" and a comma before the ")" both fail in name().
    QStringList nameList(const char* what)
    {
        QStringList names;
        expectSymbol(u'(');
        for (;;) {
            names.append(name(what));
            if (peek().isSymbol(u',')) {
                ++m_pos;
                continue;
            }
            expectSymbol(u')');
            return names;
        }
    }
    void endOfStatement()
    {
        if (!peek().isSymbol(u';'))
            fail(QStringLiteral("';' expected, found %1").arg(shown(peek())));
        ++m_pos;
    }

    // The model's errors know no line, so they are thrown again as parse errors at the line of
    // `at`.
    template <typename F>
    void adding(const DdlToken& at, F&& add)
    {
        try {
            add();
        } catch (const SchemaModelError& e) {
            fail(e.message(), &at);
        }
    }

    void statement()
    {
        // A copy of the CREATE token, for errors the model raises when the cursor is already past
        // the ";".
        const DdlToken start = peek();
        expectWord("create");
        if (acceptWord("sequence")) {
            Sequence s;
            s.source = here();
            s.name = name("sequence");
            endOfStatement();
            adding(start, [&] { m_model.addSequence(s); });
        } else if (acceptWord("table")) {
            table(start);
        } else if (peek().isWord("unique") || peek().isWord("index")) {
            // Only looked at in the condition, so that "unique" can still be taken here as a flag
            // before the required "index".
            Index i;
            i.unique = acceptWord("unique");
            expectWord("index");
            i.source = here();
            i.name = name("index");
            expectWord("on");
            i.table = name("table");
            // The table's name token, just taken by name(). The checks after the end of the
            // statement use it to report the right line.
            const DdlToken onTable = peek(-1);
            if (acceptWord("using")) {
                i.method = name("access method");
                if (!Index::isKnownMethod(i.method))
                    fail(QStringLiteral("access method %1 refused").arg(i.method), &peek(-1));
            }
            indexElements(i);
            if (acceptWord("where"))
                i.where = conditions();
            endOfStatement();
            // The table must already be in the model, from this file or one read before it.
            const Table* t = m_model.table(i.table);
            if (!t)
                fail(QStringLiteral("index %1 is on table %2, which is not created before it").arg(i.name, i.table),
                     &onTable);
            // Also covers the columns used inside expressions, which term() adds to i.columns.
            // Those of the WHERE part are kept apart and checked next.
            for (const QString& c : i.columns)
                if (!t->column(c))
                    fail(QStringLiteral("index %1 names unknown column %2.%3").arg(i.name, i.table, c), &onTable);
            for (const IndexCondition& w : i.where)
                if (!t->column(w.column))
                    fail(QStringLiteral("index %1 names unknown column %2.%3").arg(i.name, i.table, w.column), &onTable);
            adding(start, [&] { m_model.addIndex(i); });
        } else if (acceptWord("extension")) {
            // IF NOT EXISTS is accepted but not kept: the model gets the same extension with or
            // without it.
            if (acceptWord("if")) {
                expectWord("not");
                expectWord("exists");
            }
            Extension e;
            e.source = here();
            e.name = name("extension");
            endOfStatement();
            adding(start, [&] { m_model.addExtension(e); });
        } else {
            fail(QStringLiteral("SEQUENCE, TABLE, INDEX or EXTENSION expected after CREATE, found %1").arg(shown(peek())));
        }
    }

    // (element, ...): a column or an expression in parentheses, each with an operator class when one follows.
    // Plain columns only keep the index in its first form.
    void indexElements(Index& i)
    {
        expectSymbol(u'(');
        // Stays true while the list holds bare column names only; an expression, a function call
        // or an operator class clears it.
        bool plain = true;
        for (;;) {
            IndexElement e;
            // These outer parentheses only mark an expression and are not stored, while those met
            // inside term() are.
            if (peek().isSymbol(u'(')) {
                ++m_pos;
                expression(i, e.expression);
                expectSymbol(u')');
                plain = false;
            } else if (peek().kind == Kind::Word && peek(1).isSymbol(u'(')) {
                // a function call stands without the parentheses of an expression
                term(i, e.expression);
                plain = false;
            } else {
                e.column = name("column");
                // i.columns names each column once, in order of first appearance, however many
                // elements use it.
                if (!i.columns.contains(e.column))
                    i.columns.append(e.column);
            }
            // Whatever word follows an element is taken as an operator class, so a sort direction
            // is looked up as one too.
            if (peek().kind == Kind::Word) {
                e.opclass = name("operator class");
                if (!Index::isKnownOpclass(e.opclass))
                    fail(QStringLiteral("operator class %1 refused").arg(e.opclass), &peek(-1));
                plain = false;
            }
            i.elements.append(e);
            if (peek().isSymbol(u',')) {
                ++m_pos;
                continue;
            }
            expectSymbol(u')');
            break;
        }
        // (a, b) without USING leaves only i.columns filled. (lower(a), b), if the function is
        // known, keeps both elements, as does a plain list with an access method.
        if (plain && i.method.isEmpty())
            i.elements.clear();
    }

    // term { || term }, a term being a column, a string, a number, a known function of terms or a term in
    // parentheses, each maybe cast (::text).
    void expression(Index& i, QList<ExpressionPart>& out)
    {
        // Parts are appended flat, in the order written: a || 'x' gives the name a, the word ||
        // and the string x. The parentheses kept as parts are what preserves the grouping.
        term(i, out);
        while (peek().kind == Kind::Symbol && peek().text == QLatin1String("||")) {
            ++m_pos;
            out.append({ExpressionPart::Kind::Word, QStringLiteral("||")});
            term(i, out);
        }
    }

    // Calls expression() for what stands in parentheses and for each argument, which calls back
    // here, so nesting needs no stack of its own.
    void term(Index& i, QList<ExpressionPart>& out)
    {
        const DdlToken& t = peek();
        if (t.kind == Kind::String) {
            out.append({ExpressionPart::Kind::String, t.text});
            ++m_pos;
        } else if (t.kind == Kind::Number) {
            out.append({ExpressionPart::Kind::Number, t.text});
            ++m_pos;
        } else if (t.isSymbol(u'(')) {
            ++m_pos;
            out.append({ExpressionPart::Kind::Word, QStringLiteral("(")});
            expression(i, out);
            expectSymbol(u')');
            out.append({ExpressionPart::Kind::Word, QStringLiteral(")")});
        } else if (t.kind == Kind::Word && peek(1).isSymbol(u'(')) {
            // Only functions the index model knows get through, and the name is stored in lower
            // case whatever its spelling.
            const QString f = t.text.toLower();
            if (!Index::isKnownFunction(f))
                fail(QStringLiteral("function %1 refused in an index").arg(f));
            // Past the name and its "(". At least one argument is then required, since an empty
            // list fails in name() at the ")".
            m_pos += 2;
            out.append({ExpressionPart::Kind::Word, f});
            out.append({ExpressionPart::Kind::Word, QStringLiteral("(")});
            for (;;) {
                expression(i, out);
                if (peek().isSymbol(u',')) {
                    ++m_pos;
                    out.append({ExpressionPart::Kind::Word, QStringLiteral(",")});
                    continue;
                }
                expectSymbol(u')');
                out.append({ExpressionPart::Kind::Word, QStringLiteral(")")});
                break;
            }
        } else {
            const QString c = name("column");
            out.append({ExpressionPart::Kind::Name, c});
            // Recorded for the check against the table in statement(), which does not look into
            // the expression's parts.
            if (!i.columns.contains(c))
                i.columns.append(c);
        }
        // Applies to the whole term just read, a parenthesized group included. One cast is taken;
        // a second "::" is left over and refused by the caller.
        if (peek().kind == Kind::Symbol && peek().text == QLatin1String("::")) {
            ++m_pos;
            const QString type = peek().text.toLower();
            if (peek().kind != Kind::Word || !Index::isKnownCast(type))
                fail(QStringLiteral("cast to %1 refused in an index").arg(shown(peek())));
            ++m_pos;
            out.append({ExpressionPart::Kind::Word, QStringLiteral("::") + type});
        }
    }

    void table(const DdlToken& start)
    {
        Table t;
        t.source = here();
        t.name = name("table");
        // Sequences that serial columns need, held back until the whole statement has been read.
        QList<Sequence> implied;
        expectSymbol(u'(');
        for (;;) {
            // Both words are needed to make it a key, so a column called primary can still be read
            // as a column.
            if (peek().isWord("primary") && peek(1).isWord("key")) {
                const DdlToken at = peek();
                m_pos += 2;
                // column() fills the same t.primaryKey, so a key on a column and one on the table
                // count together. The key may stand before its columns, so its names are not
                // compared with t.columns here.
                if (!t.primaryKey.isEmpty())
                    fail(QStringLiteral("second primary key in table %1").arg(t.name), &at);
                t.primaryKey = nameList("key column");
            } else {
                column(t, implied);
            }
            if (peek().isSymbol(u',')) {
                ++m_pos;
                continue;
            }
            expectSymbol(u')');
            break;
        }
        endOfStatement();
        adding(start, [&] {
            // The sequences go in before the table whose defaults use them. One created by an
            // earlier statement is kept and not added again.
            for (const Sequence& s : implied)
                if (!hasSequence(s.name))
                    m_model.addSequence(s);
            m_model.addTable(t);
        });
    }

    bool hasSequence(const QString& n) const
    {
        for (const Sequence& s : m_model.sequences())
            if (s.name == n)
                return true;
        return false;
    }

    void column(Table& t, QList<Sequence>& implied)
    {
        Column c;
        c.source = here();
        c.name = name("column");
        if (peek().isWord("serial")) {
            // serial: an integer taken from the sequence <table>_<column>_seq, as the server names it.
            ++m_pos;
            // Column id of table orders gets orders_id_seq. The server shortens generated names
            // that are too long; here they are refused, so the model never holds a name the server
            // would change.
            const QString seq = t.name + u'_' + c.name + QStringLiteral("_seq");
            if (!SchemaModel::isValidName(seq))
                fail(QStringLiteral("sequence name too long: %1").arg(seq));
            implied.append(Sequence {seq, c.source});
            c.type = ColumnType::integer();
            c.defaultValue = ColumnDefault::nextval(seq);
            c.notNull = true;
        } else {
            QString error;
            // Kept because parseTokens moves m_pos itself and may leave it inside the type when it
            // fails.
            const DdlToken at = peek();
            auto type = ColumnType::parseTokens(m_tokens, m_pos, &error);
            if (!type)
                fail(error, &at);
            c.type = *type;
        }
        // The attributes come in any order. Of NOT NULL and NULL the last one written counts, also
        // after serial, and a later DEFAULT replaces an earlier one.
        for (;;) {
            if (peek().isWord("not") && peek(1).isWord("null")) {
                m_pos += 2;
                c.notNull = true;
            } else if (acceptWord("null")) {
                c.notNull = false;
            } else if (peek().isWord("primary") && peek(1).isWord("key")) {
                const DdlToken at = peek();
                m_pos += 2;
                if (!t.primaryKey.isEmpty())
                    fail(QStringLiteral("second primary key in table %1").arg(t.name), &at);
                t.primaryKey = QStringList {c.name};
            } else if (acceptWord("default")) {
                c.defaultValue = defaultValue();
            } else {
                // Anything else is left to table(), which wants a comma or ")": a CHECK clause is
                // refused there as "')' expected, found 'check'".
                break;
            }
        }
        t.columns.append(c);
    }

    // A partial index's rows: "column = 'text'", "column <> 'text'", "column is [not] null",
    // joined by AND.
    QList<IndexCondition> conditions()
    {
        QList<IndexCondition> list;
        // Joined by AND only; an OR ends the list and is then refused where the ";" is expected.
        do {
            IndexCondition c;
            c.column = name("column");
            if (acceptWord("is")) {
                c.op = acceptWord("not") ? IndexCondition::Op::IsNotNull : IndexCondition::Op::IsNull;
                expectWord("null");
            } else {
                if (peek().isSymbol(u'=')) {
                    c.op = IndexCondition::Op::Equal;
                    ++m_pos;
                } else if (peek().isSymbol(u'<') && peek(1).isSymbol(u'>')) {
                    // "<>" is matched as two symbols, unlike "||" and "::", which are compared as
                    // one token.
                    c.op = IndexCondition::Op::NotEqual;
                    m_pos += 2;
                } else {
                    fail(QStringLiteral("'=', '<>' or IS expected, found %1").arg(shown(peek())));
                }
                // The value has to be a quoted text: column = 5 is refused, column = '5' is
                // accepted.
                if (peek().kind != Kind::String)
                    fail(QStringLiteral("text in quotes expected, found %1").arg(shown(peek())));
                c.value = peek().text;
                ++m_pos;
            }
            list.append(c);
        } while (acceptWord("and"));
        return list;
    }

    ColumnDefault defaultValue()
    {
        // Copied and taken before its kind is known, so errors about the default itself are
        // reported with &t and not at the cursor.
        const DdlToken t = peek();
        ++m_pos;
        if (t.kind == Kind::String)
            return ColumnDefault::string(t.text);
        if (t.kind == Kind::Number)
            return ColumnDefault::number(t.text);
        // The sign is a token of its own; "- 5" and "-5" are both stored as the number -5.
        if (t.isSymbol(u'-') && peek().kind == Kind::Number) {
            const QString n = peek().text;
            ++m_pos;
            return ColumnDefault::number(u'-' + n);
        }
        if (t.isWord("true") || t.isWord("false"))
            return {ColumnDefault::Kind::Boolean, t.text.toLower()};
        // An explicit NULL gives a default-constructed ColumnDefault, with no kind or text set
        // here.
        if (t.isWord("null"))
            return {};
        if (t.isWord("current_date"))
            return {ColumnDefault::Kind::CurrentDate, {}};
        if (t.isWord("current_time"))
            return {ColumnDefault::Kind::CurrentTime, {}};
        if (t.isWord("current_timestamp"))
            return {ColumnDefault::Kind::CurrentTimestamp, {}};
        if (t.isWord("now")) {
            // now() gets the same kind as current_timestamp, so the two spellings cannot be told
            // apart afterwards.
            expectSymbol(u'(');
            expectSymbol(u')');
            return {ColumnDefault::Kind::CurrentTimestamp, {}};
        }
        if (t.isWord("nextval")) {
            expectSymbol(u'(');
            const DdlToken s = peek();
            if (s.kind != Kind::String)
                fail(QStringLiteral("sequence name in quotes expected, found %1").arg(shown(s)));
            ++m_pos;
            expectSymbol(u')');
            // The quoted text is used as written, without folding to lower case, so it must match
            // the stored name exactly.
            if (!SchemaModel::isValidName(s.text))
                fail(QStringLiteral("sequence name refused: \"%1\"").arg(s.text), &s);
            // Only the model is searched. The sequence of a serial column in the table being read
            // is still in `implied`, so another column of that table cannot name it unless it was
            // created beforehand.
            if (!hasSequence(s.text))
                fail(QStringLiteral("sequence %1 is not created before its use").arg(s.text), &s);
            return ColumnDefault::nextval(s.text);
        }
        fail(QStringLiteral("default %1 is not allowed").arg(shown(t)), &t);
    }

    QList<DdlToken> m_tokens;
    QString m_source;
    SchemaModel& m_model;
    qsizetype m_pos = 0;
};

} // namespace

// Adds to what m_model already holds. Statements are added one by one, so those before an error
// stay in the model when this throws.
void DdlParser::parseText(const QString& text, const QString& source)
{
    Reader(DdlTokenizer::tokenize(text, source), source, m_model).run();
}

void DdlParser::parseFile(const QString& path)
{
    QFile f(path);
    // Errors and source references carry the bare file name, without its folder.
    const QString name = QFileInfo(path).fileName();
    if (!f.open(QIODevice::ReadOnly))
        throw SchemaParseError(name, 0, QStringLiteral("cannot read: %1").arg(f.errorString()));
    parseText(QString::fromUtf8(f.readAll()), name);
}

// The order is that of the names as text, so 10_x.sql is read before 2_x.sql; files that depend on
// others must sort after them. Subfolders are not entered. A folder without .sql files is an
// error, so a wrong path cannot pass for an empty structure.
void DdlParser::parseFolder(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        throw SchemaError(QStringLiteral("structure folder not found: %1").arg(folder));
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        throw SchemaError(QStringLiteral("no .sql files in %1").arg(folder));
    for (const QString& f : files)
        parseFile(dir.filePath(f));
}

// The temporary parser fills the local model by reference. Validation waits for the last file, and
// an exception on the way means no model is returned at all.
SchemaModel DdlParser::fromFolder(const QString& folder)
{
    SchemaModel model;
    DdlParser(model).parseFolder(folder);
    model.validate();
    return model;
}

} // namespace kiv::platform::schema
