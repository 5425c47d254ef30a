// The user's rights as the windows ask for them: a program code and a column of its `acesso` row.
#pragma once

#include <QString>
#include <functional>

namespace kiv::platform::db {
class Dataset;
}

namespace kiv::shell::ui {

// True when the user holds the right; the column name is case-blind ("ACESSO", "inclui").
using TemPermissao = std::function<bool(const QString& codigo, const QString& coluna)>;

// Reads the logged-in user's rows of `acesso` held in `qryPermissao`: moves it to the row of the
// program code and grants the right when that row's column holds "SIM". No row, a column that
// does not exist or any other value refuses.
[[nodiscard]] bool tem_permissao(platform::db::Dataset& qryPermissao, const QString& codigo, const QString& coluna);

// The same, bound to one dataset, for the windows that take the check as a callback.
[[nodiscard]] TemPermissao permissaoDe(platform::db::Dataset& qryPermissao);

} // namespace kiv::shell::ui
