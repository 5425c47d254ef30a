// The sales orders a service order links for its parts and its consumables: created, rewritten,
// undone and retired by the sales area, always in the caller's open transaction.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QList>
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

// The order served in service: "ATENDIDO", sold.
void atendePedidoOficina(Connection& conn, int numPedido);

// The order left without lines by its service order: "EXCLUIDO" with its message.
void retiraPedidoOficina(Connection& conn, int numPedido, const QString& mensagem);

// The order of a deleted service order: "EXCLUIDO", `acrescimo` appended to its message.
void excluiPedidoOficina(Connection& conn, int numPedido, const QString& acrescimo);

} // namespace kiv::sales::oficina
