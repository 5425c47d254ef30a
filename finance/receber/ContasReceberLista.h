// The receivables list: the statement its filters build, the opening and reset values of the
// filters, and the totals under the list.
#pragma once

#include "platform/db/SqlParams.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::receber {

inline constexpr const char* kProgramaReceber = "F0100";

struct PeriodoFiltro {
    bool ativo = false;
    QDate de;
    QDate ate;
};

struct FiltroContasReceber {
    // Look-up keys; a key filters only when greater than 0.
    int idCliente = -1;
    int tipo = -1;
    int localizacao = -1;
    int operacao = -1;
    QString titulo;        // part of the title number
    QString numeroBanco;   // part of the bank number
    QString boleto;        // empty: any; "VAZIO": no boleto status
    PeriodoFiltro emissao;
    PeriodoFiltro vencimento;
    PeriodoFiltro pagamento;
    PeriodoFiltro liquidacao;
    bool excluidos = false;
    bool naoPagos = true;
    bool semBoleto = false;
    bool diasAtraso = false;
    bool mostraNf = false;
};

// The filters as the window opens: every date box off, the current month for emission, payment and
// settlement, due from 01/01/2001 to two days before `hoje`, only the unpaid titles.
[[nodiscard]] FiltroContasReceber filtroInicial(const QDate& hoje);
// The pop-up entries' reset: as the opening, due from 01/01/2000 and the paid titles too; the boleto
// status, bank number, days late and NF-e boxes keep their values.
void reiniciaFiltro(FiltroContasReceber& f, const QDate& hoje);
// The "Vencidos" shortcut: overdue and unpaid titles, keeping the customer and the boleto filters.
void filtroVencidos(FiltroContasReceber& f, const QDate& hoje);

struct ConsultaSql {
    QString sql;
    platform::db::Params params;
};
// The list statement with every value bound.
[[nodiscard]] ConsultaSql consultaContasReceber(const FiltroContasReceber& f);

// Credit still available to the customer (`idCliente` > 0) or to all customers.
[[nodiscard]] platform::Decimal creditoClientes(platform::db::Connection& conn, int idCliente);

struct LinhaTotal {
    platform::Decimal valor;
    platform::Decimal valorPago;
    QDate vencimento;
};

struct TotaisContasReceber {
    platform::Decimal vencidos;
    platform::Decimal aVencer;
    platform::Decimal creditos;
    [[nodiscard]] platform::Decimal geral() const { return vencidos + aVencer - creditos; }
};

// Only titles with a positive value and nothing paid count: before `hoje` as overdue, else to come.
[[nodiscard]] TotaisContasReceber somaTotais(const QList<LinhaTotal>& linhas, const platform::Decimal& creditos,
                                             const QDate& hoje);
// The row is painted as late: due before `hoje` and nothing paid.
[[nodiscard]] bool emAtraso(const LinhaTotal& linha, const QDate& hoje);
// Totals are shown to a user whose `master` flag is not "NAO", or once a customer is chosen.
[[nodiscard]] bool mostraTotais(const QString& master, int idCliente);

} // namespace kiv::finance::receber
