// Splits the restricted DDL of the structure files into tokens, keeping line numbers.
#pragma once

#include <QList>
#include <QString>

namespace kiv::platform::schema {

struct DdlToken {
    enum class Kind { Word, QuotedName, String, Number, Symbol, End };
    Kind kind = Kind::End;
    QString text;   // words as written; strings and quoted names without their quotes
    int line = 1;

    // Case-insensitive keyword test; never matches a quoted name.
    [[nodiscard]] bool isWord(const char* keyword) const;
    [[nodiscard]] bool isSymbol(QChar c) const { return kind == Kind::Symbol && text == c; }
};

class DdlTokenizer {
public:
    // Throws SchemaParseError (with `source` and the line) on a character outside the form.
    static QList<DdlToken> tokenize(const QString& text, const QString& source);
};

} // namespace kiv::platform::schema
