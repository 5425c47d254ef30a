// Look-up combos of the report windows: the statement's first column is the key, the second is shown.
#pragma once

#include "platform/db/SqlParams.h"

#include <QString>

class QComboBox;

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::relatorios::ui {

// Fills the combo again, keeping the chosen key when it is still there.
void recarrega(QComboBox* combo, kiv::platform::db::Connection& conn, const QString& sql,
               const kiv::platform::db::Params& params = {});
// The key of the choice; -1 when none.
[[nodiscard]] int chave(const QComboBox* combo);
// The look-ups of the receivables reports: title types, operations, locations, active customers and sellers.
void carregaListas(kiv::platform::db::Connection& conn, QComboBox* tipo, QComboBox* operacao, QComboBox* local,
                   QComboBox* cliente, QComboBox* vendedor);

} // namespace kiv::finance::relatorios::ui
