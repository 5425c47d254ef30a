// What the other areas write of the receivable titles, each in the caller's open transaction: the
// titles of an order and of an invoice (order -> receivables, invoice -> receivables), a cheque's
// data on its title, the titles an order leaves behind. The finance area is the one writer of
// contas_receber; the order counter, the cash desk and the invoice finishing call these.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::finance::receber {

// gera_titulo_receber: a "NORMAL" title of an order, dated with the order's date.
struct TituloPedido {
    QString titulo;
    int idCliente = 0;
    int numPedido = 0;
    QString idOs;            // empty here
    int tipoTitulo = 0;      // 0: none
    int operacaoCobranca = 0;
    int localizacao = 0;
    platform::Decimal valor;
    QDate vencimento;
};
// Returns the new id_contas_receber; throws DbError "Pedido <n> não encontrado" without the order.
int insereTituloPedido(platform::db::Connection& conn, const TituloPedido& t);
// The same for several titles in one statement, in their order; their new ids in that order.
QList<int> insereTitulosPedido(platform::db::Connection& conn, const QList<TituloPedido>& titulos);

// The cheque that pays a title, each part cut to its column.
struct ChequeTitulo {
    QString numero;
    QString banco;
    QString agencia;
    QString conta;
    QString documento;
};
void gravaChequeTitulo(platform::db::Connection& conn, int idContasReceber, const ChequeTitulo& c);

// One instalment of an authorised invoice as a "NORMAL" title issued today, not printed, no boleto yet.
struct TituloNota {
    int idNfSaida = 0;
    QVariant idCliente;
    QVariant tipoTitulo;
    QString titulo;           // "NF-<nnf>-<nnn>"
    QVariant localizacao;
    QVariant operacaoCobranca;
    QVariant vencimento;      // null: none
    QVariant valor;
    QString boletoDcto;       // "<nnf>-<nn>"
};
void insereTituloNota(platform::db::Connection& conn, const TituloNota& t);

// One instalment of an authorised service invoice of a service order: a "NORMAL" title issued today, not
// printed, no boleto yet ("S<nfse>-<nnn>"); each number once per note.
struct TituloOs {
    int idOs = 0;
    QVariant idNfServico;
    QVariant idCliente;
    QVariant tipoTitulo;
    QString titulo;
    QVariant localizacao;
    QVariant operacaoCobranca;
    QDate vencimento;
    platform::Decimal valor;
};
void insereTituloOs(platform::db::Connection& conn, const TituloOs& t);

// An order's title taken over by its invoice: the invoice, the boleto document and, when given, the
// instalment's due date.
void ligaTituloNota(platform::db::Connection& conn, int idContasReceber, int idNfSaida, const QString& boletoDcto,
                    const std::optional<QDate>& vencimento);

// The order's titles (and their groupings) that are not the invoice's.
void apagaTitulosPedidoForaDaNota(platform::db::Connection& conn, int numPedido, int idNfSaida);

// Every title of the order (its recovery).
void apagaTitulosPedido(platform::db::Connection& conn, int numPedido);

// A title's note (up to 250 characters).
void gravaObservacaoTitulo(platform::db::Connection& conn, int idContasReceber, const QString& obs);

// The bank account a title's boleto is issued at.
void defineBancoTitulo(platform::db::Connection& conn, int idContasReceber, int idBanco);

// What the customer owes against his credit limit: his unpaid titles whose type counts toward it
// (`tipostitulo.soma_credito` "SIM"); 0 when none.
[[nodiscard]] platform::Decimal abertoNoLimite(platform::db::Connection& conn, int idCliente);

// Whether the customer holds an unpaid title due more than `tolerancia` days ago and past its location's days of
// grace, on the server's date. A title without a location has no grace: it is overdue all the same.
[[nodiscard]] bool temTituloVencido(platform::db::Connection& conn, int idCliente, int tolerancia);

} // namespace kiv::finance::receber
