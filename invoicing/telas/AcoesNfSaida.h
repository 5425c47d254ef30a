// What the outgoing-invoice screen decides about the orders and warranties it invoices, the NF-e it issues and
// the transmissions it acts on. No widgets: the screen asks, shows and moves its lists.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::telas {

using platform::Decimal;

// The freight texts kept in `modfrete`, in the combo's order.
[[nodiscard]] const QStringList& textosModFrete();
inline constexpr const char* kSemTransporte = "Sem ocorrência de transporte";

// The status of the newest transmission among the NF-e invoices that link the order (or, for a warranty, carry it
// as their return); empty when such an invoice has no row; none when no invoice links it.
[[nodiscard]] std::optional<QString> statusNfePedido(platform::db::Connection& conn, int numPedido);
[[nodiscard]] std::optional<QString> statusNfeGarantia(platform::db::Connection& conn, int idGarantia);
// The duplicate test: invoiced already, or in another invoice being prepared.
[[nodiscard]] std::optional<QString> recusaDuplicada(const std::optional<QString>& status, bool garantia);

// What the order field's look-up fills in, or why it refuses.
struct PedidoDaNota {
    std::optional<QString> recusa;
    int codigoCliente = 0;
    QString cliente;
    int outrosEmAberto = 0;        // the customer's other attended orders on no invoice
    QDate dataDuplicata;
    int modalidade = 0;
    int condicao = 0;
    Decimal pesob;
    Decimal pesol;
    std::optional<QString> modfrete;
    std::optional<Decimal> vfrete;
    std::optional<int> transportadora;
    QString natop;
};
// `numPedidoAtual` is the order the invoice holds before this one (the base of the due dates); `agora` the
// workstation's clock.
[[nodiscard]] PedidoDaNota pesquisaPedido(platform::db::Connection& conn, int numPedido, const QString& finnfe,
                                          int numPedidoAtual, const QDateTime& agora);
// The customer's other open orders, for the list the user may look at.
[[nodiscard]] QString sqlPedidosEmAberto();
// Links the order to the invoice unless it is linked, under the order row's lock and after the
// duplicate test again, so two windows that looked the order up at once never both link it: the
// refusal of the later one, nothing linked.
[[nodiscard]] std::optional<QString> ligaPedido(platform::db::Connection& conn, int idNfSaida, int numPedido);
// The save's test of the invoice's orders, inside its transaction: each order's row locked, an order
// another NF-e holds authorised, or is preparing since before this invoice linked it, is refused.
[[nodiscard]] std::optional<QString> recusaPedidosEmOutraNota(platform::db::Connection& conn, int idNfSaida);
// The order has an authorised NFC-e (the alert after the look-up), whichever of its rows holds it.
[[nodiscard]] bool pedidoGerouNfce(platform::db::Connection& conn, int numPedido);

struct GarantiaDaNota {
    std::optional<QString> recusa;
    bool existe = false;
    std::optional<int> transportadora;  // set before the warranty is known to exist
    QString frete;
    QString fornecedor;
    QString natop;
    int modalidade = 0;
    int condicao = 0;
    QString obs;
};
[[nodiscard]] GarantiaDaNota pesquisaGarantia(platform::db::Connection& conn, int idGarantia, const QString& finnfe);

// "Agrupar pedidos": the refusal, or whether the link was added (an order of another customer is ignored).
struct Agrupamento {
    std::optional<QString> recusa;
    bool adicionado = false;
};
[[nodiscard]] Agrupamento agrupaPedido(platform::db::Connection& conn, int idNfSaida, int numPedido, int numPedidoPrincipal);
void desagrupaPedido(platform::db::Connection& conn, int idNfSaida, int numPedido);
[[nodiscard]] Decimal freteDosPedidos(platform::db::Connection& conn, int idNfSaida);
[[nodiscard]] QList<int> pedidosDaNota(platform::db::Connection& conn, int idNfSaida);

// "NF-e", the checks on the linked orders (boleto, not attended) in list order.
[[nodiscard]] std::optional<QString> recusaPedidosEmissao(platform::db::Connection& conn, const QList<int>& pedidos);
[[nodiscard]] bool nfeJaTransmitida(platform::db::Connection& conn, int idNfSaida);
[[nodiscard]] bool condicaoDiferenteDoPedido(platform::db::Connection& conn, int numPedido, int idCondicao);
// The item rows made for an invoice that has none: from the warranty's items, or from the order lines still to
// deliver whose product makes invoices. Returns how many were made.
int criaItensDaNota(platform::db::Connection& conn, int idNfSaida, const QString& tipoFaturamento, int numPedidoDevolucao,
                    const QList<int>& pedidos);
// "Confirmar" of the instalments: their sum against the invoice total, in decimals.
[[nodiscard]] std::optional<QString> recusaFaturas(platform::db::Connection& conn, int idNfSaida);

// The kept NF-e file of a transmission.
[[nodiscard]] QString arquivoNfe(const QString& caminhoDfe, const QString& chave);
[[nodiscard]] std::optional<QString> recusaSegundaVia(platform::db::Connection& conn, int idNfSaida);
// The recovered authorisation on the selected row.
void registraAutorizacao(platform::db::Connection& conn, int idEnvio, int idNfSaida, int nnf, const QString& chave,
                         const QString& xml);
struct Envio {
    int id = 0;
    int nnf = 0;
    QString chave;
    QString status;
    QString xml;
};
// The invoice's newest row of the status.
[[nodiscard]] std::optional<Envio> envioDaNota(platform::db::Connection& conn, int idNfSaida, const QString& status);
[[nodiscard]] std::optional<Envio> envioPorId(platform::db::Connection& conn, int idEnvio);
// The note's authorisation: its first "AUTORIZADA" row (a number's adjustment is none). What is printed and
// sent is read from it, never from a row written after it.
[[nodiscard]] std::optional<Envio> envioAutorizado(platform::db::Connection& conn, int idNfSaida);
// The e-mail of an invoice: recipient and copies from the customer's "NFE" contacts; none without one.
struct DestinoEmail {
    QString para;
    QStringList copias;
};
[[nodiscard]] int clienteDoPedido(platform::db::Connection& conn, int numPedido);
[[nodiscard]] std::optional<DestinoEmail> destinoEmailNfe(platform::db::Connection& conn, int idCliente,
                                                          const QString& emailCopia);
// The first receivable's customer, 0 when the invoice has none.
[[nodiscard]] int clienteDasContasReceber(platform::db::Connection& conn, int idNfSaida);
// "Deletar": whether the special password is asked, and whether the row may go at all.
[[nodiscard]] bool envioPedeSenha(const QString& status);
[[nodiscard]] bool envioNuncaApagado(const QString& status);
// "Inc. Num.": an invoice that only holds the next NF-e number, reserved so no other workstation takes it.
struct NumeroConsumido {
    int idNfSaida = 0;
    int nnf = 0;
};
[[nodiscard]] NumeroConsumido consomeNumeroNfe(platform::db::Connection& conn, int idUsuario);

// Adds a referenced key to the invoice: refused with "Chave não localizada no sistema" when no transmission row
// holds it.
[[nodiscard]] std::optional<QString> adicionaReferenciada(platform::db::Connection& conn, int idNfSaida,
                                                          const QString& chave);
// The invoice's link rows to its orders dropped (the order chosen again).
void desligaPedidos(platform::db::Connection& conn, int idNfSaida);
// One referenced return of the invoice, or one referenced key, deleted.
void apagaDevolucao(platform::db::Connection& conn, int idNfSaidaDevolucao);
void apagaReferenciada(platform::db::Connection& conn, int idNfSaidaReferenciada);
// The invoice's items dropped before it is built again.
void apagaItensNota(platform::db::Connection& conn, int idNfSaida);
// "Incrementar numeração" of the NFC-e screen: a number of the series spent on an adjustment invoice, in its own
// transaction.
int consomeNumeroNfce(platform::db::Connection& conn, const QString& serie);

} // namespace kiv::invoicing::telas
