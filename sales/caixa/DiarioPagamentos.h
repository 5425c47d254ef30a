// The one journal of the electronic payments (table `diario_pagamentos`): an approved card line and a
// PIX charge (before its code is shown, its payment as soon as it is seen) are each written in their own
// short statement, so a stop never loses one; the recorded sale takes its lines in its own transaction;
// the next start settles what was left open. Every write to the table goes through this file.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::payments::pix {
class TZUDaPSP;
}

namespace kiv::sales::caixa {

using platform::Decimal;

// What a payment belongs to, as the caller of the card charge or the PIX window knows it.
struct ContextoPix {
    QString origem;          // "CAIXA" or "PDV"
    QString identificador;   // the sale's name for its charges (identificadorVendaTef)
    int numPedido = 0;       // 0 at the point of sale, where the order exists only once recorded
    int numCaixa = 0;
    int idUsuario = 0;
};

using ContextoPagamento = ContextoPix;

// The kinds of a journal row.
inline const QString kDiarioPix = QStringLiteral("PIX");
inline const QString kDiarioCartao = QStringLiteral("CARTAO");

// The states of a journal row.
inline const QString kPixAtiva = QStringLiteral("ATIVA");          // PIX created, not paid
inline const QString kPixPaga = QStringLiteral("PAGA");            // paid or card approved, no sale recorded yet
inline const QString kPixVenda = QStringLiteral("VENDA");          // held by a recorded sale
inline const QString kPixCancelada = QStringLiteral("CANCELADA");  // removed at the provider or card undone, never kept
inline const QString kPixSemVenda = QStringLiteral("SEM VENDA");   // paid, and no sale holds it: for the operator

// An approved card line of a sale not saved yet (the TEF client keeps its own stored response too).
struct CartaoAprovado {
    int idModalidade = 0;
    Decimal valor;
    QString nsu, autorizacao, rede;
};
void registraCartaoAprovado(platform::db::Connection& conn, const CartaoAprovado& cartao, const ContextoPagamento& contexto);
// The card line undone at the acquirer before any sale held it.
void registraCartaoDesfeito(platform::db::Connection& conn, const QString& nsu, const QString& rede);

void registraCobrancaPix(platform::db::Connection& conn, const QString& txid, int idPix, const Decimal& valor,
                         const ContextoPix& contexto);
// A PIX amount as the PIX API takes it ("valor.original": more than zero, two places at most, ten integer digits
// at most): the refusal for the user, naming the value as `comoDigitado` shows it, or nothing when it may be sent.
inline const Decimal kMaiorValorPix = Decimal::parse(u"9999999999.99");
[[nodiscard]] QString confereValorPix(const Decimal& valor, const QString& comoDigitado);
// The sale a PIX charge is for (at the cash desk its order, at the point of sale the operator's sale), held by one station's session from "Gerar" until its
// charge ends: a second station neither charges that sale again nor settles a charge the first one is showing or
// still sending. A stop lets go of it with the session.
[[nodiscard]] bool tomaVendaPix(platform::db::Connection& conn, const ContextoPix& venda);
void liberaVendaPix(platform::db::Connection& conn, const ContextoPix& venda);
// The sale's charges the journal holds ATIVA, oldest first: left by an earlier window (a cancel the provider
// did not answer), settled before the sale is charged again.
struct CobrancaAberta {
    QString txid;
    int idPix = 0;
};
[[nodiscard]] QList<CobrancaAberta> cobrancasAbertasDaVenda(platform::db::Connection& conn, const ContextoPix& venda);
// A txid of the program's own (32 letters and digits, as the PIX API's "create with this txid" takes):
// drawn and journaled before the charge is asked for, so a lost answer is settled by asking for it.
[[nodiscard]] QString novoTxidPix();
void registraPagamentoPix(platform::db::Connection& conn, const QString& txid, const QString& endToEnd,
                          const Decimal& valorPago);
void registraCancelamentoPix(platform::db::Connection& conn, const QString& txid);
// A PIX payment the cashier gives up the sale of (it cannot be given back from the cash desk): left
// SEM VENDA for the operator with the reason.
void registraPixSemVenda(platform::db::Connection& conn, const QString& endToEnd, const QString& motivo);
// In the sale's transaction: the payment line with `nsu` (a PIX end-to-end id, or a card NSU of the
// network `rede`) is held by the sale row `idCaixa`.
void anexaPagamento(platform::db::Connection& conn, const QString& nsu, const QString& rede, int idCaixa, int numPedido);

// A charge's outcome at the provider, as the window and the settlement read it.
// Inexistente: the provider holds no charge of that txid (404): the request that was to create it never did.
enum class EstadoCobrancaPix { Erro, Ativa, Paga, Removida, Inexistente };
struct ConsultaPix {
    EstadoCobrancaPix estado = EstadoCobrancaPix::Erro;
    QString endToEnd;
    Decimal valorPago;
    QString erro;   // the provider's reason, in its own words
    QString copiaECola, location;   // of a charge still active, for showing it again
};
// GET /cob/{txid} on the provider; never raises. An answer for another txid is an error, never adopted.
[[nodiscard]] ConsultaPix consultaCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid);

// PUT /cob/{txid} of the charge the caller filled in CobSolicitada, journaled first (unless `jaNoDiario`:
// the row of an earlier try of the same txid stands); an amount confereValorPix refuses is Recusada with nothing
// sent or journaled. Criada: the provider holds it (also when a resend was
// refused as already there and the query found it); Recusada: the provider refused it and holds none (the row
// is CANCELADA); Incerta: no answer, a 5xx or an answer without the charge: the row stays ATIVA and the txid
// is asked about before anything is created again.
enum class DesfechoCriacaoPix { Criada, Recusada, Incerta };
struct CriacaoPix {
    DesfechoCriacaoPix desfecho = DesfechoCriacaoPix::Incerta;
    QString erro;
    QString copiaECola, location;
    ConsultaPix consulta;   // when the outcome came from asking the provider (it may be paid already)
};
[[nodiscard]] CriacaoPix criaCobrancaPix(platform::db::Connection& conn, payments::pix::TZUDaPSP& psp, const QString& txid,
                                         int idPix, const Decimal& valor, const ContextoPix& contexto, bool jaNoDiario);
// Removes the charge at the provider (PATCH status REMOVIDA_PELO_USUARIO_RECEBEDOR); false with the
// provider's reason in `erro` when refused.
[[nodiscard]] bool removeCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid, QString& erro);
// Leaves the charge unpayable: asks for it and removes it when active (a refused removal is asked again: paid
// in between?). Removida, Inexistente, Paga with its payment, or Erro with the provider's reason; never raises.
[[nodiscard]] ConsultaPix encerraCobrancaPix(payments::pix::TZUDaPSP& psp, const QString& txid);
// The provider's problem record as one line for the operator.
[[nodiscard]] QString problemaPix(payments::pix::TZUDaPSP& psp);

// The start-up settlement of every row left ATIVA or PAGA: an open charge is removed at the provider
// (or its payment taken, when it was paid meanwhile); a payment or card line is held by the sale that
// recorded it; a PIX payment no sale holds is left SEM VENDA for the operator; a card line no sale holds
// was undone by the TEF client at its start (CANCELADA), or, when the TEF client still keeps it (its
// undo failed), left SEM VENDA for the operator. `provedor` configures and returns the provider of an
// account; `cartaoNoTef` says whether the started TEF client still keeps a charge (nothing when it is
// not started: the card lines wait for a later start).
struct LiquidacaoPix {
    int canceladas = 0;
    int anexadas = 0;
    QStringList semVenda;   // one line per payment no sale holds, for the operator
    QStringList falhas;     // charges the provider could not be asked about: settled at a later start
};
// Only the operator's own rows: another till's open charge is that till's, and a charge whose sale another
// station holds (tomaVendaPix) is left to it.
[[nodiscard]] LiquidacaoPix liquidaPagamentos(
    platform::db::Connection& conn, int idUsuario, const std::function<payments::pix::TZUDaPSP*(int idPix)>& provedor,
    const std::function<std::optional<bool>(const QString& nsu, const QString& rede)>& cartaoNoTef = {});

// The PIX rows of one register's day, for reconciliation.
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
