#include "sales/PedidosOficina.h"

#include "finance/receber/TitulosReceber.h"
#include "platform/db/Connection.h"
#include "registers/produtos/MovimentoEstoque.h"

namespace kiv::sales::oficina {

namespace {

Decimal dec(const QString& t)
{
    return t.isEmpty() ? Decimal() : Decimal::parse(t);
}

QVariant num(const Decimal& d)
{
    return d.toString();
}

} // namespace

int criaPedidoOficina(Connection& conn, const PartesPedido& p, int idUsuario)
{
    return conn
        .selectValue(QStringLiteral(
                         "insert into pedidos (codigo_cliente, codigo_vendedor, codigo_cond_pag, codigo_modalidade,"
                         " data_pedido, tipo_venda, origem, situacao, desconto_produtos, perc_desconto, obra_encerrada,"
                         " tipo_entrega, st, ipi, id_usuario, hora_pedido, data_entrega, total_bruto, total_liquido,"
                         " desconto)"
                         " values (:cliente, :vendedor, :condicao, :modalidade, current_date, :tipo, 'OS',"
                         " 'NAO ATENDIDO', 0, 0, 'NAO', 'RETIRA', 0, 0, :usuario, localtime(0), current_date, 0, 0, 0)"
                         " returning num_pedido"),
                     {{QStringLiteral("cliente"), p.codigo_cliente},
                      {QStringLiteral("vendedor"), p.codigo_vendedor},
                      {QStringLiteral("condicao"), p.codigo_cond_pag},
                      {QStringLiteral("modalidade"), p.codigo_modalidade},
                      {QStringLiteral("tipo"), QStringLiteral("ORÇAMENTO")},
                      {QStringLiteral("usuario"), idUsuario}})
        .toInt();
}

QList<ItemOficina> itensPedidoOficina(Connection& conn, int numPedido, int semProduto)
{
    QList<ItemOficina> itens;
    if (numPedido <= 0)
        return itens;
    const auto linhas = platform::db::textRows(
        conn,
        QStringLiteral("select item_pedido, id_produto, codigo_marca, quantidade, preco_original, desconto, preco,"
                       " total, quantidade_devolvida from itens_pedido"
                       " where num_pedido = :pedido and (:sem <= 0 or id_produto <> :sem)"
                       " order by item_pedido, ctid"),
        {{QStringLiteral("pedido"), numPedido}, {QStringLiteral("sem"), semProduto}});
    for (const auto& l : linhas) {
        ItemOficina i;
        i.item_pedido = l.value(QStringLiteral("item_pedido")).toInt();
        i.id_produto = l.value(QStringLiteral("id_produto")).toInt();
        i.codigo_marca = l.value(QStringLiteral("codigo_marca")).toInt();
        i.quantidade = dec(l.value(QStringLiteral("quantidade")));
        i.preco_original = dec(l.value(QStringLiteral("preco_original")));
        i.desconto = dec(l.value(QStringLiteral("desconto")));
        i.preco = dec(l.value(QStringLiteral("preco")));
        i.total = dec(l.value(QStringLiteral("total")));
        i.quantidade_devolvida = dec(l.value(QStringLiteral("quantidade_devolvida")));
        itens << i;
    }
    return itens;
}

bool pedidoExiste(Connection& conn, int numPedido)
{
    return numPedido > 0
           && !conn.selectValue(QStringLiteral("select 1 from pedidos where num_pedido = :pedido"),
                                {{QStringLiteral("pedido"), numPedido}})
                   .isNull();
}

bool passouPeloCaixa(Connection& conn, int numPedido)
{
    return numPedido > 0
           && !conn.selectValue(QStringLiteral("select 1 from caixa where num_pedido = :pedido limit 1"),
                                {{QStringLiteral("pedido"), numPedido}})
                   .isNull();
}

void desfazPedidoOficina(Connection& conn, int numPedido)
{
    finance::receber::apagaTitulosPedido(conn, numPedido);
    // The stock back and the order's ledger rows removed, by the one stock routine.
    (void)registers::produtos::recuperaMovimentos(conn, QStringLiteral("PE"), QString::number(numPedido));
    conn.execSql(QStringLiteral("update pedidos set situacao = 'RECUPERADO' where num_pedido = :pedido"),
                 {{QStringLiteral("pedido"), numPedido}});
}

void regravaPedidoOficina(Connection& conn, int numPedido, const RegravacaoOficina& r)
{
    conn.execSql(QStringLiteral("update pedidos set codigo_cliente = :cliente, codigo_vendedor = :vendedor,"
                                " codigo_cond_pag = :condicao, codigo_modalidade = :modalidade, situacao = :situacao,"
                                " desconto_produtos = :dp, desconto = 0, total_bruto = :bruto,"
                                " total_liquido = :liquido, data_pedido = current_date where num_pedido = :pedido"),
                 {{QStringLiteral("cliente"), r.partes.codigo_cliente},
                  {QStringLiteral("vendedor"), r.partes.codigo_vendedor},
                  {QStringLiteral("condicao"), r.partes.codigo_cond_pag},
                  {QStringLiteral("modalidade"), r.partes.codigo_modalidade},
                  {QStringLiteral("situacao"), r.situacao},
                  {QStringLiteral("dp"), num(r.desconto_produtos)},
                  {QStringLiteral("bruto"), num(r.total_bruto)},
                  {QStringLiteral("liquido"), num(r.total_liquido)},
                  {QStringLiteral("pedido"), numPedido}});
    conn.execSql(QStringLiteral("delete from itens_pedido where num_pedido = :pedido"),
                 {{QStringLiteral("pedido"), numPedido}});
    for (const ItemOficina& i : r.itens)
        conn.execSql(QStringLiteral("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca,"
                                    " quantidade, preco_original, desconto, preco, total, quantidade_devolvida)"
                                    " values (:pedido, :item, :produto, :marca, :qtde, :original, :desconto, :preco,"
                                    " :total, :devolvida)"),
                     {{QStringLiteral("pedido"), numPedido},
                      {QStringLiteral("item"), i.item_pedido},
                      {QStringLiteral("produto"), i.id_produto},
                      {QStringLiteral("marca"), i.codigo_marca},
                      {QStringLiteral("qtde"), num(i.quantidade)},
                      {QStringLiteral("original"), num(i.preco_original)},
                      {QStringLiteral("desconto"), num(i.desconto)},
                      {QStringLiteral("preco"), num(i.preco)},
                      {QStringLiteral("total"), num(i.total)},
                      {QStringLiteral("devolvida"), num(i.quantidade_devolvida)}});
}

void atendePedidoOficina(Connection& conn, int numPedido)
{
    conn.execSql(QStringLiteral("update pedidos set situacao = 'ATENDIDO', tipo_venda = 'VENDA' where num_pedido = :pedido"),
                 {{QStringLiteral("pedido"), numPedido}});
}

void retiraPedidoOficina(Connection& conn, int numPedido, const QString& mensagem)
{
    conn.execSql(QStringLiteral("delete from itens_pedido where num_pedido = :pedido"),
                 {{QStringLiteral("pedido"), numPedido}});
    conn.execSql(QStringLiteral("update pedidos set situacao = 'EXCLUIDO', mensagem = :mensagem,"
                                " total_bruto = 0, total_liquido = 0, desconto_produtos = 0 where num_pedido = :pedido"),
                 {{QStringLiteral("mensagem"), mensagem}, {QStringLiteral("pedido"), numPedido}});
}

void excluiPedidoOficina(Connection& conn, int numPedido, const QString& acrescimo)
{
    conn.execSql(QStringLiteral("update pedidos set situacao = 'EXCLUIDO',"
                                " mensagem = left(coalesce(mensagem, '') || :acrescimo, 2000) where num_pedido = :pedido"),
                 {{QStringLiteral("acrescimo"), acrescimo}, {QStringLiteral("pedido"), numPedido}});
}

} // namespace kiv::sales::oficina
