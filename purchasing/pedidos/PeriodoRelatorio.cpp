#include "purchasing/pedidos/PeriodoRelatorio.h"

namespace kiv::purchasing::pedidos {

bool dataVazia(const QString& texto)
{
    for (const QChar ch : texto)
        if (ch.isDigit())
            return false;
    return true;
}

std::optional<QString> lePeriodo(const QString& de, const QString& ate, Periodo& p)
{
    if (dataVazia(de) || dataVazia(ate))
        return QStringLiteral("Preencher os campos com as datas");
    p.de = QDate::fromString(de.trimmed(), QStringLiteral("dd/MM/yyyy"));
    p.ate = QDate::fromString(ate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!p.de.isValid() || !p.ate.isValid())
        return QStringLiteral("Data Inválida");
    return std::nullopt;
}

} // namespace kiv::purchasing::pedidos
