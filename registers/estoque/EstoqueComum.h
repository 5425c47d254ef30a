// What the stock maintenance routines share: reading decimals from results, the ledger row of a
// stock correction and the audit row in `logs`.
#pragma once

#include "registers/produtos/MovimentoEstoque.h"

#include "platform/db/RowValues.h"
#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QString>
#include <stdexcept>

namespace kiv::platform::db {
class Connection;
class PgResult;
}

namespace kiv::registers::estoque {

using kiv::platform::Decimal;

// A bulk action refused before anything was written; the text is the user's message.
class AcaoRecusada : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A cell as a decimal, null or empty as 0.
using kiv::platform::db::cellDecimal;
// A cell as text; null is empty.
[[nodiscard]] QString textoDe(const kiv::platform::db::PgResult& r, int linha, int coluna);

// The workstation's date and time as the ledger's document number: "yymmddhhnn".
[[nodiscard]] QString numeroDocumento(const QDateTime& agora);

// A correction of a stock row and its one ledger row: the products area's stock routine writes both.
using LancamentoAcerto = produtos::LancamentoAcerto;

// An audit row in `logs` with the server's date and time, tipo "ALERTA".
struct LinhaLog {
    QString usuario;
    QString tabela;
    QString descricao;
    QString motivo;
};
void gravaLog(kiv::platform::db::Connection& conn, const LinhaLog& log);

// Which group codes restrict a selection; 0 is "no choice".
struct FiltroGrupos {
    int grupo1 = 0;
    int grupo2 = 0;
    int grupo3 = 0;
    [[nodiscard]] bool algum() const { return grupo1 > 0 || grupo2 > 0 || grupo3 > 0; }
};

} // namespace kiv::registers::estoque
