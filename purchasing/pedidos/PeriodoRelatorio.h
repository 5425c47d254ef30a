// The period typed in the purchasing reports' filters.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kiv::purchasing::pedidos {

// A period typed as day/month/year: an empty box is "  /  /    " or blank. Refuses a partly typed
// or impossible date before any query runs, naming its box by `campoDe` or `campoAte`.
struct Periodo {
    QDate de;
    QDate ate;
};
[[nodiscard]] std::optional<QString> lePeriodo(const QString& de, const QString& ate, Periodo& periodo,
                                               const QString& campoDe = QStringLiteral("Data Inicial"),
                                               const QString& campoAte = QStringLiteral("Data Final"));
[[nodiscard]] bool dataVazia(const QString& texto);

} // namespace kiv::purchasing::pedidos
