/*
 * Keeps the orders that belong to a workshop job (origem 'OS'): creates them, reads and rewrites
 * their items, undoes or removes them, and closes them as a sale with stock postings and
 * receivable titles. The functions share no state but the database rows, and situacao steers them:
 * an order starts NAO ATENDIDO, becomes ATENDIDO when sold, RECUPERADO when undone and EXCLUIDO
 * when removed, and the closing reads it to decide whether stock is still to be posted. No
 * function here starts or ends a transaction, so the caller's transaction has to enclose them; the
 * row locks and the multi-step writes depend on it.
 */
#include "sales/PedidosOficina.h"

#include "finance/receber/TitulosReceber.h"
#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "registers/produtos/MovimentoEstoque.h"
#include "shell/Gravacao.h"
#include "shell/Valores.h"

namespace kiv::sales::oficina {

namespace {

using platform::db::TextRow;
using platform::db::rowDecimal;
using platform::db::rowInt;
using platform::db::rowText;

TextRow primeira(Connection& conn, const QString& sql, const platform::db::Params& p)
{
    const auto r = platform::db::textRows(conn, sql, p);
    return r.isEmpty() ? TextRow() : r.first();
}

} // namespace

// Inserts the header alone, as an ORÇAMENTO that is NAO ATENDIDO, and returns the number the
// database gave it. The totals start at 0 rather than null, so later sums have a number to work
// on.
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

// Reads in item order, leaving out one product when asked. An order number of 0 or less means no
// order and gives an empty list without a query.
QList<ItemOficina> itensPedidoOficina(Connection& conn, int numPedido, int semProduto)
{
    QList<ItemOficina> itens;
    if (numPedido <= 0)
        return itens;
    // With :sem at 0 the filter is off and no product is left out; with 7 the rows of product 7
    // are skipped. Items sharing a number are ordered by ctid, the row's physical place, which a
    // rewrite of the rows may change.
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
        i.quantidade = rowDecimal(l, QStringLiteral("quantidade"));
        i.preco_original = rowDecimal(l, QStringLiteral("preco_original"));
        i.desconto = rowDecimal(l, QStringLiteral("desconto"));
        i.preco = rowDecimal(l, QStringLiteral("preco"));
        i.total = rowDecimal(l, QStringLiteral("total"));
        i.quantidade_devolvida = rowDecimal(l, QStringLiteral("quantidade_devolvida"));
        itens << i;
    }
    return itens;
}

// The situacao is not looked at, so an order marked EXCLUIDO still exists here.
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

// Takes back the titles and the stock of a closed order. The postings are found by the pair 'PE'
// and the order number as text, the same pair fechaPedidoOficina writes in tipoDcto and
// numDocumento, so the two must change together.
void desfazPedidoOficina(Connection& conn, int numPedido)
{
    finance::receber::apagaTitulosPedido(conn, numPedido);
    // The stock back and the order's ledger rows removed, by the one stock routine.
    (void)registers::produtos::recuperaMovimentos(conn, QStringLiteral("PE"), QString::number(numPedido));
    // RECUPERADO is not ATENDIDO, so the next closing posts the stock again; that balances only
    // because the stock was given back above. The items stay.
    conn.execSql(QStringLiteral("update pedidos set situacao = 'RECUPERADO' where num_pedido = :pedido"),
                 {{QStringLiteral("pedido"), numPedido}});
}

// Replaces the header fields and the whole item list with what the caller worked out; no total is
// recomputed or compared with the items, and no stock is posted.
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
                  {QStringLiteral("dp"), r.desconto_produtos.toString()},
                  {QStringLiteral("bruto"), r.total_bruto.toString()},
                  {QStringLiteral("liquido"), r.total_liquido.toString()},
                  {QStringLiteral("pedido"), numPedido}});
    // Deleting before inserting drops the items that are gone from r.itens without matching old
    // rows to new ones. Between the two steps the order has no items, so both belong in one
    // transaction.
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
                      {QStringLiteral("qtde"), i.quantidade.toString()},
                      {QStringLiteral("original"), i.preco_original.toString()},
                      {QStringLiteral("desconto"), i.desconto.toString()},
                      {QStringLiteral("preco"), i.preco.toString()},
                      {QStringLiteral("total"), i.total.toString()},
                      {QStringLiteral("devolvida"), i.quantidade_devolvida.toString()}});
}

// Changes the header only. fechaPedidoOficina takes ATENDIDO to mean that the lines are already
// posted and skips them, so posting the stock is up to the caller.
void atendePedidoOficina(Connection& conn, int numPedido)
{
    conn.execSql(QStringLiteral("update pedidos set situacao = 'ATENDIDO', tipo_venda = 'VENDA' where num_pedido = :pedido"),
                 {{QStringLiteral("pedido"), numPedido}});
}

// Empties the order: its items go, its totals become 0 and mensagem is overwritten.
// excluiPedidoOficina instead keeps items and totals and adds to the message.
void retiraPedidoOficina(Connection& conn, int numPedido, const QString& mensagem)
{
    conn.execSql(QStringLiteral("delete from itens_pedido where num_pedido = :pedido"),
                 {{QStringLiteral("pedido"), numPedido}});
    conn.execSql(QStringLiteral("update pedidos set situacao = 'EXCLUIDO', mensagem = :mensagem,"
                                " total_bruto = 0, total_liquido = 0, desconto_produtos = 0 where num_pedido = :pedido"),
                 {{QStringLiteral("mensagem"), mensagem}, {QStringLiteral("pedido"), numPedido}});
}

// `left` keeps the start of the message, the reverse of excluiPedido: 1990 stored characters and
// 30 new ones make 2020, and the last 20 of the new text are cut.
void excluiPedidoOficina(Connection& conn, int numPedido, const QString& acrescimo)
{
    conn.execSql(QStringLiteral("update pedidos set situacao = 'EXCLUIDO',"
                                " mensagem = left(coalesce(mensagem, '') || :acrescimo, 2000) where num_pedido = :pedido"),
                 {{QStringLiteral("acrescimo"), acrescimo}, {QStringLiteral("pedido"), numPedido}});
}

// Splits a total into equal parts of 2 places and puts the rounding rest on the first, so the
// parts add up to the total. For 100.00 in 3, v is 33.33 and resto 0.01, giving 33.34, 33.33 and
// 33.33. A count below 1 gives an empty list and never reaches the division. parcelasPedido is
// declared to put its rest on the second instalment, so the two are not interchangeable.
QList<Decimal> valoresParcelas(const Decimal& total, int parcelas)
{
    QList<Decimal> r;
    if (parcelas < 1)
        return r;
    const Decimal v = Decimal::divide(total, Decimal(parcelas), 2);
    Decimal resto = (total - v * Decimal(parcelas)).round(2);
    for (int i = 0; i < parcelas; ++i) {
        r.append(v + resto);
        resto = Decimal();
    }
    return r;
}

// Closes the job's orders as a sale: finds or creates the parts order, posts the stock, adds the
// services, sets the totals and writes the titles. It returns the parts order's number, which is
// new when f.numPedidoPecas had no row, so the caller needs to keep it. A GravacaoRecusada can
// come after stock and items were written, so the caller has to roll back.
int fechaPedidoOficina(Connection& conn, const FechamentoPedidoOficina& f)
{
    using platform::db::Params;
    const QString kCaixa = QStringLiteral("Pedido vinculado a OS já passou pelo caixa, não pode ser alterado");
    int numPecas = f.numPedidoPecas;
    // Without nowait, a second closing of the same order waits here until the first transaction
    // ends. ped is kept as read: its situacao and total_liquido are used further down, so the lock
    // must last that long.
    auto ped = primeira(conn, QStringLiteral("select * from pedidos where num_pedido = :pedido for update"),
                        {{QStringLiteral("pedido"), numPecas}});
    if (!ped.isEmpty()) {
        // What the cash desk received is the order's already: closing it would bill it again.
        if (passouPeloCaixa(conn, numPecas))
            throw shell::GravacaoRecusada(kCaixa);
        conn.execSql(QStringLiteral("update pedidos set data_pedido = :d, hora_pedido = :h where num_pedido = :p"),
                     {{QStringLiteral("d"), f.data}, {QStringLiteral("h"), f.hora}, {QStringLiteral("p"), numPecas}});
    } else {
        // With no parts order found, an empty one is made to carry the services. Its NAO ATENDIDO
        // and zero totals let the steps below treat it like an order that was already there.
        numPecas = conn.selectValue(
                           QStringLiteral("insert into pedidos (codigo_cliente, codigo_vendedor, codigo_cond_pag, codigo_modalidade,"
                                          " data_pedido, tipo_venda, origem, situacao, desconto_produtos, perc_desconto,"
                                          " obra_encerrada, tipo_entrega, st, ipi, id_usuario, hora_pedido, data_entrega,"
                                          " total_bruto, total_liquido)"
                                          " values (:cliente, :vendedor, :cond, :modal, :data, 'ORÇAMENTO', 'OS', 'NAO ATENDIDO',"
                                          " 0, 0, 'NAO', 'RETIRA', 0, 0, :usuario, localtime, current_date, 0, 0)"
                                          " returning num_pedido"),
                           {{QStringLiteral("cliente"), f.partes.codigo_cliente},
                            {QStringLiteral("vendedor"), f.partes.codigo_vendedor},
                            {QStringLiteral("cond"), f.partes.codigo_cond_pag},
                            {QStringLiteral("modal"), f.partes.codigo_modalidade},
                            {QStringLiteral("data"), f.data},
                            {QStringLiteral("usuario"), f.idUsuario}})
                       .toInt();
        // Read back so that ped is filled on both paths; the stock test and the net total below
        // start from it.
        ped = primeira(conn, QStringLiteral("select * from pedidos where num_pedido = :pedido"),
                       {{QStringLiteral("pedido"), numPecas}});
    }
    const int idCliente = f.partes.codigo_cliente;

    // Stock, once: an order already served has posted its lines. Each linked order answers for itself,
    // so consumables served with the order in service are not posted again when the parts order is
    // only made now.
    const auto itens = [&](int num, bool semServico) {
        // semServico leaves out the service product: its item comes from an earlier closing and is
        // not to be posted as stock.
        return platform::db::textRows(conn, QStringLiteral("select * from itens_pedido where num_pedido = :pedido")
                                                + (semServico ? QStringLiteral(" and id_produto <> :emp") : QString())
                                                + QStringLiteral(" order by item_pedido"),
                                      {{QStringLiteral("pedido"), num}, {QStringLiteral("emp"), f.produtoServico}});
    };
    QList<TextRow> todos;
    if (rowText(ped, "situacao") != QLatin1String("ATENDIDO"))
        todos = itens(numPecas, true);
    if (f.numPedidoConsumo > 0) {
        const auto consumo = primeira(conn, QStringLiteral("select situacao from pedidos where num_pedido = :pedido for update"),
                                      {{QStringLiteral("pedido"), f.numPedidoConsumo}});
        if (!consumo.isEmpty() && rowText(consumo, "situacao") != QLatin1String("ATENDIDO"))
            todos += itens(f.numPedidoConsumo, false);
    }
    QList<registers::produtos::MovimentoEstoque> saidas;
    for (const auto& i : std::as_const(todos)) {
        registers::produtos::MovimentoEstoque m;
        m.idProduto = rowInt(i, "id_produto");
        m.codigoMarca = rowInt(i, "codigo_marca");
        m.codigoMovimento = QStringLiteral("5102");
        m.codigoCliente = idCliente;
        m.preco = rowDecimal(i, "preco");
        m.tipoDcto = QStringLiteral("PE");
        // Each line keeps its own order's number, so parts and consumables are posted as separate
        // documents and desfazPedidoOficina can undo one without the other.
        m.numDocumento = rowText(i, "num_pedido");
        m.qtde = rowDecimal(i, "quantidade");
        m.idUsuario = f.idUsuario;
        saidas << m;
    }
    // The document's lines posted together, their rows locked in one order.
    (void)registers::produtos::movimenta_estoque(conn, saidas);

    // The consumables order takes the closing's date.
    if (f.numPedidoConsumo > 0)
        conn.execSql(QStringLiteral("update pedidos set data_pedido = :d, hora_pedido = :h where num_pedido = :p"),
                     {{QStringLiteral("d"), f.data}, {QStringLiteral("h"), f.hora}, {QStringLiteral("p"), f.numPedidoConsumo}});

    // The services as one item of the service product; an item left by an earlier closing takes the
    // new value, so the order carries the services once.
    const QString marca = conn.selectValue(QStringLiteral("select codigo_marca from estoque where codigo = :emp"
                                                          " order by codigo_marca limit 1"),
                                           {{QStringLiteral("emp"), f.produtoServico}})
                              .toString();
    const auto existente = primeira(conn, QStringLiteral("select total from itens_pedido where num_pedido = :p and id_produto = :emp"),
                                    {{QStringLiteral("p"), numPecas}, {QStringLiteral("emp"), f.produtoServico}});
    // What the order's totals grow by: the full services when their item is new, else only the
    // difference from the item's old total. If the item stood at 200.00 and the services are now
    // 250.00, acrescimo is 50.00; if they are now 180.00 it is -20.00 and the totals go down.
    Decimal acrescimo = f.servicos;
    if (existente.isEmpty()) {
        // The number follows the count of the other items: three parts make the services item 4.
        const int item = conn.selectValue(QStringLiteral("select count(*) from itens_pedido where num_pedido = :p"
                                                         " and id_produto <> :emp"),
                                          {{QStringLiteral("p"), numPecas}, {QStringLiteral("emp"), f.produtoServico}})
                             .toInt()
            + 1;
        // Quantity 1 lets unit price and total be the same value. The brand is bound as null when
        // the lookup above gave none.
        conn.execSql(QStringLiteral("insert into itens_pedido (num_pedido, item_pedido, id_produto, codigo_marca,"
                                    " quantidade_devolvida, quantidade, preco_original, preco, total, desconto)"
                                    " values (:p, :item, :emp, :marca, 0, 1, :v, :v, :v, 0)"),
                     {{QStringLiteral("p"), numPecas}, {QStringLiteral("item"), item},
                      {QStringLiteral("emp"), f.produtoServico},
                      {QStringLiteral("marca"), marca.isEmpty() ? QVariant() : QVariant(marca.toInt())},
                      {QStringLiteral("v"), QVariant::fromValue(f.servicos)}});
    } else {
        acrescimo = f.servicos - rowDecimal(existente, "total");
        conn.execSql(QStringLiteral("update itens_pedido set preco_original = :v, preco = :v, total = :v"
                                    " where num_pedido = :p and id_produto = :emp"),
                     {{QStringLiteral("p"), numPecas}, {QStringLiteral("emp"), f.produtoServico},
                      {QStringLiteral("v"), QVariant::fromValue(f.servicos)}});
    }

    // The parts order becomes the sale.
    const Decimal totalLiquido = rowDecimal(ped, "total_liquido") + acrescimo;
    // checaValor returns a message when it rejects the value. The stock is posted by now, and only
    // the caller's rollback takes it back.
    if (const auto m = shell::checaValor(shell::TipoValor::Valor, QStringLiteral("Total do pedido"), totalLiquido))
        throw shell::GravacaoRecusada(*m);
    // The gross total is raised in SQL while the net is written as computed from ped. The two stay
    // in step because the row was locked, or inserted, earlier in this transaction, so no other
    // session changed it since ped was read.
    conn.execSql(QStringLiteral("update pedidos set situacao = 'ATENDIDO', tipo_venda = 'VENDA',"
                                " total_bruto = coalesce(total_bruto, 0) + :a, total_liquido = :t,"
                                " codigo_cond_pag = :c, codigo_modalidade = :m where num_pedido = :p"),
                 {{QStringLiteral("a"), QVariant::fromValue(acrescimo)},
                  {QStringLiteral("t"), QVariant::fromValue(totalLiquido)},
                  {QStringLiteral("c"), f.idCondicao}, {QStringLiteral("m"), f.idModalidade},
                  {QStringLiteral("p"), numPecas}});

    // The receivable titles, through finance.
    if (f.parcelas > 0) {
        const QList<Decimal> valores = valoresParcelas(totalLiquido, f.parcelas);
        const auto credito = primeira(conn, QStringLiteral("select * from clientes_valor_credito where id_cliente = :cliente"),
                                      {{QStringLiteral("cliente"), idCliente}});
        QDate vencimento = f.primeiroVencimento;
        for (int i = 0; i < valores.size(); ++i) {
            // Checked one by one, so a rejected amount can stop the closing after earlier titles
            // were inserted; the rollback has to cover those too.
            if (const auto m = shell::checaValor(shell::TipoValor::ValorTitulo, QStringLiteral("Valor da parcela"), valores[i]))
                throw shell::GravacaoRecusada(*m);
            finance::receber::TituloPedido t;
            // Order 42, second of three, gives "000000042-002/003", the form described for
            // tituloParcela in sales/PedidoCalculo.h.
            t.titulo = QStringLiteral("%1-%2/%3")
                           .arg(numPecas, 9, 10, QLatin1Char('0'))
                           .arg(i + 1, 3, 10, QLatin1Char('0'))
                           .arg(f.parcelas, 3, 10, QLatin1Char('0'));
            t.idCliente = idCliente;
            t.numPedido = numPecas;
            t.idOs = QString::number(f.idOs);
            t.tipoTitulo = f.tipoTitulo;
            t.operacaoCobranca = rowInt(credito, "id_operacao_cobranca");
            t.localizacao = rowInt(credito, "localizacao");
            t.valor = valores[i];
            t.vencimento = vencimento;
            (void)finance::receber::insereTituloPedido(conn, t);
            // Each due date counts from the one before: with 30 days the third title falls 60 days
            // after the first.
            vencimento = vencimento.addDays(f.diasDemaisParcelas);
        }
    }
    return numPecas;
}

} // namespace kiv::sales::oficina
