// A customer's credit position (limit, credits, open and overdue instalments, purchases, lateness)
// and the list of the customer's titles.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales {

using platform::Decimal;

struct ResumoCredito {
    Decimal limite;
    Decimal creditos;
    Decimal vencidas;
    Decimal aVencer;
    Decimal totalReceber;
    Decimal comprasPrazo;
    Decimal comprasVista;
    Decimal totalGeral;
    Decimal limiteDisponivel;
    int totalTitulos = 0;
    int pagosAtraso = 0;
    Decimal mediaAtraso;
};

// The twelve values of the summary, compared with the server's date.
[[nodiscard]] ResumoCredito resumoCredito(platform::db::Connection& conn, int idCliente);

// The checks of a sale on a term condition at both tills: the customer's inactivity (days since his last order
// against `prazo_inatividade`), his limit for `valor` when the condition charges (`cobranca` not "NAO"), and his
// overdue titles under the company's `titulo_barra_venda`. A condition without instalments passes.
struct ConferenciaCredito {
    QString erro;                 // a refusal (title "Erro"); empty: the sale may go on
    bool exigeLiberacao = false;  // overdue titles under "COM SENHA": a supervisor may release ("B0100"/"master")
};
[[nodiscard]] ConferenciaCredito confereCreditoPrazo(platform::db::Connection& conn, int idCliente, int idCondicao,
                                                     const Decimal& valor);

inline const QString kTitulosVencidos = QStringLiteral("Cliente com títulos vencidos, venda não permitida");

// The colour of the customer's credit status (`statuscliente.cor`), empty when none.
[[nodiscard]] QString corStatusCliente(platform::db::Connection& conn, int idCliente);

enum class FiltroTitulos { Todos, Vencidos, Pagos };

struct TituloCliente {
    QDate vencimento;
    Decimal valor;
    QString cliente;
    QString titulo;
    QDate emissao;
    Decimal valorPago;
    Decimal total;
    int dias = 0;
    int diasAtraso = 0;
    QDate pagamento;
    QString obs;
    bool vencido = false;   // drawn in red
};

// The customer's "NORMAL" titles, newest due date first (titles without one before all others).
[[nodiscard]] QList<TituloCliente> titulosCliente(platform::db::Connection& conn, int idCliente, FiltroTitulos filtro);

} // namespace kiv::sales
