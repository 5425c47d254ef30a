// The postal-code table `cep`, keyed by the masked code "99.999-999": one look-up for every window
// that fills an address from a postal code.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Query;
}

namespace kiv::shell {

// The key of the table for eight digits: "01310100" gives "01.310-100".
[[nodiscard]] QString chaveCep(const QString& digitos);

// Opens `q`, on its own connection, on the row of the postal code `digitos`; empty when the table
// has none.
void abreCep(platform::db::Query& q, const QString& digitos);

} // namespace kiv::shell
