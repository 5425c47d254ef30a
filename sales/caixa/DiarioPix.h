// The journal of PIX charges (table `pix_cobranca`): a charge is written before its code is shown and
// its payment as soon as it is seen, each in its own short statement, so a stop never loses one; the
// recorded sale takes its payments in its own transaction; the next start settles what was left open.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::payments::pix {
class TZUDaPSP;
}

namespace kiv::sales::caixa {

using platform::Decimal;

// What a charge belongs to, as the caller of the PIX window knows it.
struct ContextoPix {
    QString origem;          // "CAIXA" or "PDV"
    QString identificador;   // the sale's name for its charges (identificadorVendaTef)
    int numPedido = 0;       // 0 at the point of sale, where the order exists only once recorded
    int numCaixa = 0;
    int idUsuario = 0;
};

// The states of a journal row.
inline const QString kPixAtiva = QStringLiteral("ATIVA");          // created, not paid
inline const QString kPixPaga = QStringLiteral("PAGA");            // paid, no sale recorded yet
inline const QString kPixVenda = QStringLiteral("VENDA");          // held by a recorded sale
inline const QString kPixCancelada = QStringLiteral("CANCELADA");  // removed at the provider, never paid
inline const QString kPixSemVenda = QStringLiteral("SEM VENDA");   // paid, and no sale holds it

void registraCobrancaPix(platform::db::Connection& conn, const QString& txid, int idPix, const Decimal& valor,
                         const ContextoPix& contexto);
void registraPagamentoPix(platform::db::Connection& conn, const QString& txid, const QString& endToEnd,
                          const Decimal& valorPago);
void registraCancelamentoPix(platform::db::Connection& conn, const QString& txid);
// In the sale's transaction: the payment `endToEnd` is held by the sale row `idCaixa`.
void anexaPagamentoPix(platform::db::Connection& conn, const QString& endToEnd, int idCaixa, int numPedido);

// A charge's outcome at the provider, as the window and the settlement read it.
enum class EstadoCobrancaPix { Erro, Ativa, Paga, Removida };
struct ConsultaPix {
    EstadoCobrancaPix estado = EstadoCobrancaPix::Erro;
    QString endToEnd;
    Decimal valorPago;
    QString erro;   // the provider's reason, in its own words
};
// GET /cob/{txid} on the provider; never raises.
[[nodiscard]] ConsultaPix consultaCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid);
// Removes the charge at the provider (PATCH status REMOVIDA_PELO_USUARIO_RECEBEDOR); false with the
// provider's reason in `erro` when refused.
[[nodiscard]] bool removeCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid, QString& erro);
// The provider's problem record as one line for the operator.
[[nodiscard]] QString problemaPix(payments::pix::TZUDaPSP& psp);

// The start-up settlement of every row left ATIVA or PAGA: an open charge is removed at the provider
// (or its payment taken, when it was paid meanwhile); a payment is held by the sale that recorded it,
// else left SEM VENDA for the operator. `provedor` configures and returns the provider of an account.
struct LiquidacaoPix {
    int canceladas = 0;
    int anexadas = 0;
    QStringList semVenda;   // one line per payment no sale holds, for the operator
    QStringList falhas;     // charges the provider could not be asked about: settled at a later start
};
// Only the operator's own rows: another till's open charge is that till's.
[[nodiscard]] LiquidacaoPix liquidaCobrancasPix(platform::db::Connection& conn, int idUsuario,
                                                const std::function<payments::pix::TZUDaPSP*(int idPix)>& provedor);

// The journal of one register's day, for reconciliation.
struct LinhaDiarioPix {
    QString txid;
    QString hora;
    Decimal valor;
    int numPedido = 0;
    QString situacao;
    QString endToEnd;
    QString conta;
    QString usuario;
};
[[nodiscard]] QList<LinhaDiarioPix> diarioPix(platform::db::Connection& conn, const QDate& data, int numCaixa);

} // namespace kiv::sales::caixa
