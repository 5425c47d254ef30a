// The cash desk's rules on an order: calling it up, adding payment lines, the discount and the
// confirmation checks (payment mix, condition, credit limit, overdue titles).
#pragma once

#include "registers/clientes/CreditoCompra.h"
#include "sales/caixa/GravacaoVenda.h"

#include <QString>
#include <functional>

namespace kiv::sales::caixa {

struct PedidoCaixa {
    int numPedido = 0;
    int idCliente = 0;
    QString nomeCliente;
    QString documento;     // CNPJ, or CPF when there is none; eleven leading zeros: empty
    QString situacao;
    QString tipoVenda;
    Decimal totalLiquido;
    int idCondicao = 0;
    int idModalidade = 0;  // the order's, or the company's default for its condition
    int outrosPedidos = 0; // the customer's other attended orders without a cash row (when asked)
    QString versao;        // the order row's version as called up
};

struct ResultadoPesquisa {
    QString erro;
    PedidoCaixa pedido;
};
// pesquisa_pedido: the order may pass the register (open register, situation, no cash row yet).
[[nodiscard]] ResultadoPesquisa pesquisaPedido(Connection& conn, int idUsuario, int numPedido);

// The order taken for this till from its call-up until it is recorded or left: a session lock of the
// connection, so a second till is refused before it takes any payment, and a till that stops lets
// go of it. Calling it up again on the same connection takes it once more (balance with liberaPedido).
inline const QString kPedidoEmOutroCaixa = QStringLiteral("Pedido em uso em outro caixa");
[[nodiscard]] bool reservaPedido(Connection& conn, int numPedido);
void liberaPedido(Connection& conn, int numPedido);

// "Adicionar": a refusal text or empty. `disponivel` is the customer's open credit.
[[nodiscard]] QString confereLinha(Connection& conn, const PedidoCaixa& pedido, int idCondicao, int idModalidade,
                                   const Decimal& valor);

// The customer's open credit.
using registers::clientes::creditoDisponivel;

// A discount typed as a value or as a percentage of the order total; refusal or the value.
// The payment lines against the sale's net total: the change (paid over the total) and what is left to pay, each
// zero at least.
struct SaldoVenda {
    Decimal troco;
    Decimal restante;
};
[[nodiscard]] SaldoVenda saldoVenda(const Decimal& liquido, const Decimal& pago);

// The sale's CPF/CNPJ at the recording: a run of zeros counts as none; a sale whose presence indicator is not 1
// (in person) needs one, of a customer in the register. The document to use, or the refusal.
struct DocumentoVenda {
    QString documento;
    QString erro;
};
[[nodiscard]] DocumentoVenda confereDocumentoVenda(Connection& conn, int indicadorPresenca, const QString& digitado);

struct Desconto {
    QString erro;
    Decimal valor;
};
[[nodiscard]] QString podeDarDesconto(Connection& conn, int numPedido, int linhas, const Decimal& totalPedido);
[[nodiscard]] Desconto calculaDesconto(bool percentual, const Decimal& digitado, const Decimal& totalPedido, const Decimal& valorCaixa);
// The discount window's text read in the shop's format and bounded (0 to 100 %, or 0 to the order's
// total), then computed as calculaDesconto does.
[[nodiscard]] Desconto leDesconto(bool percentual, const QString& texto, const Decimal& totalPedido, const Decimal& valorCaixa);
// The amount of a payment line as typed: read and bounded; the message names "Valor".
[[nodiscard]] Desconto leValorLinha(const QString& texto);

// What "&Confirmar" asks of the operator: the refusal with its title, or a supervisor's release.
struct Conferencia {
    QString titulo = QStringLiteral("Alerta");
    QString erro;
};
// `liberaVencidos` is the supervisor release of "B0100" (master), asked only for overdue titles
// under "COM SENHA"; `atudemcaixa` is the logged-in user's.
[[nodiscard]] Conferencia confereVenda(Connection& conn, const PedidoCaixa& pedido, const VendaCaixa& venda,
                                       const QString& atudemcaixa, const std::function<bool()>& liberaVencidos);

} // namespace kiv::sales::caixa
