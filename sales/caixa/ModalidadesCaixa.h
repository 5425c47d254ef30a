// The small cash choices: the card operator and its instalments, the change of a recorded payment
// row's modality, the cheques of a payment, and what the register recorded for one order.
#pragma once

#include "platform/decimal/Decimal.h"
#include "sales/Recebiveis.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::caixa {

using platform::Decimal;
using platform::db::Connection;

// How the desk takes a modality's line: the cheque typed first, a card through TEF, a PIX charge, a voucher, the
// card operator and instalments asked when the modality controls receivables. All false for no such modality.
struct CobrancaModalidade {
    bool cheque = false;
    bool cartao = false;
    bool pix = false;
    bool vale = false;
    bool controlaRecebiveis = false;
    QString descricao;
};
[[nodiscard]] CobrancaModalidade cobrancaModalidade(Connection& conn, int idModalidade);

struct CartaoOperadora {
    int idCartaoCredito = 0;
    QString cartao;
    int idCliente = 0;     // the customer the operator's receivables are recorded under
};
// The card operators, as the shared list holds them (by name).
[[nodiscard]] QList<CartaoOperadora> cartoesCredito(Connection& conn);

struct OpcaoParcela {
    int parcelas = 0;
    double valor = 0;      // the amount divided by the instalments, not rounded
};
// The instalments the operator accepts for the amount, 1 to 12 in order.
[[nodiscard]] QList<OpcaoParcela> opcoesParcelas(Connection& conn, int idCartaoCredito, double valor);

// Changes the payment row's modality and logs it (old and new description, the row). Refused for a
// modality that makes receivables. Empty when done.
[[nodiscard]] QString alteraModalidade(
    Connection& conn, int idCaixaModalidades, int codigoModalidade,
    const std::function<void(const QString& tabela, const QString& descricao, const QString& motivo)>& gravaLog);

// One cheque of a payment: a "NORMAL" receivable title with the cheque's data, in the caller's
// transaction.
struct Cheque {
    int idCliente = 0;
    int numPedido = 0;
    int localizacao = 0;
    int tipoTitulo = 0;
    int operacaoCobranca = 0;
    QString documento;     // CPF or CNPJ of the issuer
    QString numero;
    QString banco, agencia, conta;
    Decimal valor;
    QDate vencimento;
};
// The refusal of a cheque typed against `restante` (what is still to cover), or empty.
[[nodiscard]] QString confereCheque(const Cheque& cheque, const Decimal& restante);
// The refusal, or empty once written; `restante` is what is still to cover.
[[nodiscard]] QString gravaCheque(Connection& conn, GeradorTitulos& titulos, const Cheque& cheque, const Decimal& restante);

// The defaults the cash desk presets in the cheque window: location "CARTEIRA", title type
// "CHEQUE", collection operation "CARTEIRA" (by description; 0 when absent).
struct PadroesCheque {
    int localizacao = 0;
    int tipoTitulo = 0;
    int operacaoCobranca = 0;
};
[[nodiscard]] PadroesCheque padroesCheque(Connection& conn);

// "Consulta/Pedido": what the register recorded for an order.
struct ConsultaPedidoCaixa {
    QString erro;             // "Número do pedido não encontrado"
    QString cliente, numeroNota, modelo, serie;
    QDate data;
    QString hora;
    Decimal total, troco;
    QList<std::pair<QString, Decimal>> modalidades;
};
[[nodiscard]] ConsultaPedidoCaixa consultaPedidoCaixa(Connection& conn, int numPedido);

} // namespace kiv::sales::caixa
