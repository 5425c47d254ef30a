// The closing reports of a register as fixed-width text: the summarised one (50 columns), the
// complete one (78 columns, with the 105-column list of orders that never reached the register)
// and the telephone-sales one (39 columns). In closing mode the header is stamped closed in the
// same transaction that reads the figures, under a lock on the header, so no entry can slip in
// between the stamp and the totals.
#pragma once

#include "platform/decimal/Decimal.h"
#include "sales/caixa/RegistroCaixa.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kiv::sales::caixa {

struct ContextoRelatorio {
    QString usuario;   // the logged-in user's name
    QDate hoje;        // the workstation's date
};

struct RelatorioCaixa {
    QString erro;      // empty when built (and, in closing mode, the register closed)
    QStringList linhas;
};

[[nodiscard]] RelatorioCaixa imprimeFechamentoCaixa(Connection& conn, int idCaixa, bool fechar, const ContextoRelatorio& ctx);
[[nodiscard]] RelatorioCaixa imprimeConsistenciaCaixa(Connection& conn, int idCaixa, bool fechar, const ContextoRelatorio& ctx);
[[nodiscard]] RelatorioCaixa imprimeFechamentoTele(Connection& conn, int idCaixa, bool fechar, const ContextoRelatorio& ctx);

// The closing window's boxes: sum of `total` per kind over the register's rows (0 when none).
[[nodiscard]] QMap<QString, Decimal> totaisPorTipo(Connection& conn, const Caixa& caixa);

// Text helpers of the reports.
namespace texto {
[[nodiscard]] QString L(int n, const QString& x);
[[nodiscard]] QString R(int n, const QString& x);
[[nodiscard]] QString valor(const Decimal& v);     // "#,##0.00"
[[nodiscard]] QString brancos(int n);              // nothing for n <= 0
[[nodiscard]] QString hifens(int n);
[[nodiscard]] QString asteriscos(int n);
} // namespace texto

} // namespace kiv::sales::caixa
