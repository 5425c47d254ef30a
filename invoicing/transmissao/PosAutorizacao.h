// The work after an NF-e's authorisation (titles, boletos, e-mail) is marked pending in the authorisation's own
// transaction and unmarked only once it has run, so a failure or a stop in between leaves it to run again: at
// start-up and by "2° Via". Running it again never doubles the titles (the step keeps an invoice's titles).
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao {

// The step itself: FinalizaNFe over the windows, with the collection kind of the invoice's payment condition.
using PassoPosAutorizacao = std::function<void(int idNfSaida, const QString& cobranca)>;

// In the caller's transaction, with the authorisation.
void marcaPosAutorizacao(platform::db::Connection& conn, int idNfSaida);
[[nodiscard]] bool posAutorizacaoPendente(platform::db::Connection& conn, int idNfSaida);
// The authorised invoices whose step is still pending, oldest first.
[[nodiscard]] QList<int> posAutorizacaoPendentes(platform::db::Connection& conn);
// Runs a pending step (a condition with collection "NAO" has none) and unmarks it; a throw leaves it pending.
// Without `cobranca`, the invoice's own condition's. Returns whether it ran.
bool executaPosAutorizacao(platform::db::Connection& conn, int idNfSaida, const PassoPosAutorizacao& passo,
                           const std::optional<QString>& cobranca = std::nullopt);
// Every pending step, each on its own; a failing one stays pending and the next runs. Returns the failures' texts.
QStringList retomaPosAutorizacao(platform::db::Connection& conn, const PassoPosAutorizacao& passo);

} // namespace kiv::invoicing::transmissao
