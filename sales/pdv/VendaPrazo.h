// The credit rules of a credit sale at the point of sale: the conditions a customer may use and
// the checks before a credit-sale line is added.
#pragma once

#include "platform/decimal/Decimal.h"
#include "sales/CreditoCliente.h"

#include <QList>
#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::pdv {

using platform::Decimal;

// The conditions offered to the customer for an amount to pay: the cash conditions and those of
// the customer's credit record; nothing when the record names none (every active condition).
[[nodiscard]] std::optional<QList<int>> condicoesCliente(platform::db::Connection& conn, int idCliente,
                                                         const Decimal& aPagar);

struct ConferenciaPrazo {
    QString erro;                 // a refusal (title "Erro"); empty: the line may be added
    bool exigeLiberacao = false;  // overdue titles that a supervisor may release ("B0100"/"master")
};

// "Confirma" of the credit-sale window for the customer, the condition and the line's amount.
[[nodiscard]] ConferenciaPrazo confereVendaPrazo(platform::db::Connection& conn, int idCliente, int idCondicao,
                                                 const Decimal& valorLinha);

using sales::kTitulosVencidos;
inline const QString kTitulosVencidosAutorizacao =
    QStringLiteral("Cliente com títulos vencidos, esta venda exige autorização");

} // namespace kiv::sales::pdv
