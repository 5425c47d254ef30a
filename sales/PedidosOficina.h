// The sales orders a service order links for its parts and its consumables: created, rewritten,
// undone and retired by the sales area, always in the caller's open transaction.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::oficina {

using platform::Decimal;
using platform::db::Connection;

// The service order's parties, copied onto its sales order.
struct PartesPedido {
    int codigo_cliente = 0;
    int codigo_vendedor = 0;
    int codigo_cond_pag = 0;
    int codigo_modalidade = 0;
};

struct ItemOficina {
    int item_pedido = 0;
    int id_produto = 0;
    int codigo_marca = 0;
    Decimal quantidade;
    Decimal preco_original;
    Decimal desconto;
    Decimal preco;
    Decimal total;
    Decimal quantidade_devolvida;
};

// A new order "ORÇAMENTO" of origin "OS", "NAO ATENDIDO", dated by the server; its number.
[[nodiscard]] int criaPedidoOficina(Connection& conn, const PartesPedido& partes, int idUsuario);

// The order's lines in line order; without the lines of product `semProduto` when it is above 0.
[[nodiscard]] QList<ItemOficina> itensPedidoOficina(Connection& conn, int numPedido, int semProduto = 0);

[[nodiscard]] bool pedidoExiste(Connection& conn, int numPedido);

// True when the order has passed the cash register.
[[nodiscard]] bool passouPeloCaixa(Connection& conn, int numPedido);

// Undoes what the order posted: its receivables, its stock movements ("PE" of this order's number,
// each quantity put back) and marks it "RECUPERADO".
void desfazPedidoOficina(Connection& conn, int numPedido);

// The order rewritten from the service order: parties, situation, totals (no order discount),
// the server's date, and exactly these lines.
struct RegravacaoOficina {
    PartesPedido partes;
    QString situacao;
    Decimal desconto_produtos;
    Decimal total_bruto;
    Decimal total_liquido;
    QList<ItemOficina> itens;
};
void regravaPedidoOficina(Connection& conn, int numPedido, const RegravacaoOficina& r);

// The instalments of `total` in `parcelas`: two decimals each, the first carrying the remainder.
[[nodiscard]] QList<Decimal> valoresParcelas(const Decimal& total, int parcelas);

// A service order's closing as its parts order sees it.
struct FechamentoPedidoOficina {
    int numPedidoPecas = 0;       // 0: none yet, made here
    int numPedidoConsumo = 0;
    PartesPedido partes;          // the service order's, for a parts order made here
    int idOs = 0;
    QDate data;                   // the closing date typed
    QTime hora;                   // the workstation's time
    int idUsuario = 0;
    int produtoServico = 0;       // the company's service product
    Decimal servicos;             // the services' total, as one item
    int idCondicao = 0;
    int idModalidade = 0;
    int parcelas = 0;             // titles to make (0: none)
    QDate primeiroVencimento;
    int diasDemaisParcelas = 0;
    int tipoTitulo = 0;
};
// The parts order becomes the sale, in the caller's transaction and under the order rows' locks: the
// date, the stock of what was not served yet (the consumables order answers for itself), the
// services as one item (an earlier closing's item takes the new value), "ATENDIDO", the titles. A
// parts order the cash desk has received is refused (shell::GravacaoRecusada, nothing written), as
// every other change of it is. Returns the parts order's number.
[[nodiscard]] int fechaPedidoOficina(Connection& conn, const FechamentoPedidoOficina& f);

// The order served in service: "ATENDIDO", sold.
void atendePedidoOficina(Connection& conn, int numPedido);

// The order left without lines by its service order: "EXCLUIDO" with its message.
void retiraPedidoOficina(Connection& conn, int numPedido, const QString& mensagem);

// The order of a deleted service order: "EXCLUIDO", `acrescimo` appended to its message.
void excluiPedidoOficina(Connection& conn, int numPedido, const QString& acrescimo);

} // namespace kiv::sales::oficina
