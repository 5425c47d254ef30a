/*
 * Turns the two typed boxes of a report filter into a period, or into the message that refuses
 * them.
 */
#include "purchasing/pedidos/PeriodoRelatorio.h"

#include "platform/text/TypedDate.h"

namespace kiv::purchasing::pedidos {

bool dataVazia(const QString& texto)
{
    for (const QChar ch : texto)
        if (ch.isDigit())
            return false;
    return true;
}

std::optional<QString> lePeriodo(const QString& de, const QString& ate, Periodo& p, const QString& campoDe,
                                 const QString& campoAte)
{
    if (dataVazia(de) || dataVazia(ate))
        return QStringLiteral("Preencher os campos com as datas");
    p.de = platform::typedDate(de);
    p.ate = platform::typedDate(ate);
    // The start box is tested first, so when both dates are bad the message names only that one.
    if (!p.de.isValid())
        return platform::notADateText(campoDe, de);
    if (!p.ate.isValid())
        return platform::notADateText(campoAte, ate);
    return std::nullopt;
}

} // namespace kiv::purchasing::pedidos
