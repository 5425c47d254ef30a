// Local filter expressions of the screens: descricao like '%X%' and ativo = 'SIM', parsed once, run per row.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

namespace kiv::platform::db {

class Dataset;
class Field;

// Grammar (keywords and field names case-blind):
//   expr    := and ('or' and)*
//   and     := unary ('and' unary)*
//   unary   := 'not' unary | compare
//   compare := operand (('=' | '<>' | '!=' | '<' | '>' | '<=' | '>=' | ['not'] 'like') operand
//              | 'is' ['not'] 'null' | ['not'] 'in' '(' operand (',' operand)* ')')?
//   operand := 'text' ('' inside is a quote) | number | 'null' | 'true' | 'false'
//              | field | [field name] | "field name" | '(' expr ')' | '-' number
// like: '%' any run, '_' one character, anchored at both ends.
class FilterExpression {
public:
    // Throws FilterError naming the position of the fault.
    FilterExpression(const QString& text, const Dataset& dataset, bool caseInsensitive);
    ~FilterExpression();
    FilterExpression(const FilterExpression&) = delete;
    FilterExpression& operator=(const FilterExpression&) = delete;

    // The expression for the record `recordIndex` of the dataset.
    [[nodiscard]] bool evaluate(int recordIndex) const;
    [[nodiscard]] const QString& text() const { return m_text; }

    struct Node;

private:
    QString m_text;
    const Dataset& m_dataset;
    bool m_caseInsensitive;
    std::unique_ptr<Node> m_root;
};

// Pattern match of SQL like ('%', '_'), case-blind when asked.
[[nodiscard]] bool likeMatch(QStringView text, QStringView pattern, bool caseInsensitive);

} // namespace kiv::platform::db
