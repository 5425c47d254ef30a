// Expressions of report templates: field references, variables, formats, arithmetic, totals.
// There is no script: a template read from a file or the database cannot run code.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace kiv::platform::report {

enum class SystemValue { Page, TotalPages, Line, Date, Time, Now };
enum class AggregateKind { Sum, Count, Avg, Min, Max };

struct FieldRef {
    int dataset = -1;
    int field = -1;
};

class ReportExpression;

// Answers the names met while an expression is bound to its report.
class ExpressionResolver {
public:
    virtual ~ExpressionResolver() = default;
    // `alias` empty: the dataset of the band being bound. Throws ReportError when unknown.
    [[nodiscard]] virtual FieldRef field(const QString& alias, const QString& name) = 0;
    [[nodiscard]] virtual bool hasDefaultField(const QString& name) = 0;
    // -1 when no such variable.
    [[nodiscard]] virtual int variable(const QString& name) = 0;
    // Registers a running total and returns its id; `band` empty: the band the total follows.
    [[nodiscard]] virtual int aggregate(AggregateKind kind, const ReportExpression& argument,
                                        const QString& band) = 0;
};

// Values an expression reads while a band is printed.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    [[nodiscard]] virtual QVariant fieldValue(int dataset, int field) const = 0;
    [[nodiscard]] virtual QVariant variableValue(int index) const = 0;
    [[nodiscard]] virtual QVariant systemValue(SystemValue value) const = 0;
    [[nodiscard]] virtual QVariant aggregateValue(int id) const = 0;
};

class ReportExpression {
public:
    struct Node;

    ReportExpression() = default;
    // Throws ReportError naming the position of a syntax error.
    [[nodiscard]] static ReportExpression parse(const QString& text);

    // Replaces names by fields, variables and totals; throws ReportError for unknown names.
    void bind(ExpressionResolver& resolver);
    [[nodiscard]] QVariant evaluate(const ExpressionContext& context) const;

    [[nodiscard]] bool isEmpty() const { return !m_root; }
    [[nodiscard]] const QString& text() const { return m_text; }
    // The only field this expression reads, when it is a bare field reference.
    [[nodiscard]] std::optional<FieldRef> singleField() const;

private:
    std::shared_ptr<Node> m_root;
    QString m_text;
};

// Shared value rules of the report layer.
namespace value {
// Text of a value without a display format: numbers without trailing zeros and with ",",
// dates as dd/MM/yyyy, null as empty.
[[nodiscard]] QString toText(const QVariant& value);
// Display format: a number pattern ("#,##0.00") for numbers, a date pattern ("dd/MM/yyyy") for dates.
[[nodiscard]] QString format(const QVariant& value, const QString& pattern);
[[nodiscard]] bool isNumeric(const QVariant& value);
[[nodiscard]] bool toBool(const QVariant& value);
// Word wrap at `width` characters; a line that fits keeps its leading blanks.
[[nodiscard]] QStringList wrapText(const QString& text, int width);
} // namespace value

} // namespace kiv::platform::report
