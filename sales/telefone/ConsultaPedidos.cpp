/*
 * Builds the SQL behind the order lists and hands it to consultaLinhas(), which runs it and
 * returns the rows as maps. The general and the dispatch search start from one shared text of
 * columns and joins, to which each adds its own conditions; the cash desk's list and the item list
 * are statements of their own. Filter values travel as bound parameters, while column and
 * placeholder names come from literals. No state is kept between calls.
 */
#include "sales/telefone/ConsultaPedidos.h"

#include <stdexcept>

namespace kiv::sales {

namespace {

// The result columns shared by the order and dispatch searches; `caixa` joins the cash row when given.
QString colunas(bool comCaixa)
{
    // An order with several invoice links or sendings comes out of the joins more than once;
    // distinct folds only the rows that are equal in every column, so two note numbers still give
    // two rows. With comCaixa the caller must join caixa as cx, or the statement names an unknown
    // alias. The text ends in a space so that a join or where can follow directly.
    return QStringLiteral("select distinct p.num_pedido, ") + (comCaixa ? QStringLiteral("cx.hora as hora_caixa, cx.data as data_caixa, ") : QString())
        + QStringLiteral(
              "p.data_pedido, p.hora_pedido, c.nome as cliente, v.nome as vendedor, t.razao_social as transportadora, "
              "r.razao_social as representante, p.total_liquido, p.codigo_modalidade, p.codigo_cond_pag, p.tipo_venda, "
              "p.situacao, nf.modelo, ne.nnf, p.valor_frete, m.descricao as modalidade, cp.descricao as condicao, p.origem "
              "from pedidos p "
              "left join clientes c on c.id_cliente = p.codigo_cliente "
              "left join nf_saida_pedidos np on np.num_pedido = p.num_pedido "
              "left join nf_saida nf on nf.id_nf_saida = np.id_nf_saida "
              "left join nf_saida_envios ne on ne.id_nf_saida = nf.id_nf_saida and ne.nnf is not null "
              "left join modalidadepag m on m.codigo = p.codigo_modalidade "
              "left join condicaopag cp on cp.codigo = p.codigo_cond_pag "
              "left join vendedores v on v.codigo = p.codigo_vendedor "
              "left join transportadoras t on t.codigo = p.codigo_transportadora "
              "left join representacoes r on r.codigo = p.codigo_representante ");
}

bool digitos(const QString& s)
{
    // Nine digits at most keep the later toInt() in range: 999999999 fits a 32-bit int, while ten
    // digits could exceed 2147483647.
    if (s.isEmpty() || s.size() > 9)
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

QList<Linha> consultaPedidos(platform::db::Connection& conn, const FiltroConsultaPedidos& f, int limite)
{
    QString sql = colunas(true);
    QVariantMap p;
    // "SIM" uses an inner join, which drops orders without a cash row. The other choices keep them
    // through the left join, and "NAO" then retains just the rows where that join found nothing.
    if (f.passouCaixa == u"SIM")
        sql += QStringLiteral("join caixa cx on cx.num_pedido = p.num_pedido ");
    else
        sql += QStringLiteral("left join caixa cx on cx.num_pedido = p.num_pedido ");
    QStringList onde;
    if (f.passouCaixa == u"NAO")
        onde << QStringLiteral("cx.id_caixa is null");
    // Both branches add a condition, so `onde` is never empty and the "where " put in front of it
    // further down is always followed by something.
    if (f.situacao == u"TODOS" || f.situacao.isEmpty())
        onde << QStringLiteral("p.situacao not in ('EXCLUIDO', 'CANCELADO')");
    else {
        onde << QStringLiteral("p.situacao = :situacao");
        p.insert(QStringLiteral("situacao"), f.situacao);
    }
    // A text that is not one to nine digits adds no condition at all: " 123 " searches order 123,
    // "12a" leaves the number out of the search.
    if (digitos(f.numeroPedido.trimmed())) {
        onde << QStringLiteral("p.num_pedido = :num");
        p.insert(QStringLiteral("num"), f.numeroPedido.trimmed().toInt());
    }
    if (digitos(f.numeroNota.trimmed())) {
        // A condition on a left-joined table also removes the orders that have no row there, so a
        // note number or a model finds invoiced orders only.
        onde << QStringLiteral("ne.nnf = :nnf");
        p.insert(QStringLiteral("nnf"), f.numeroNota.trimmed().toInt());
    }
    // `nome` serves both as the placeholder in the text and as the key in the map, so the two
    // cannot drift apart; it must be unique within the statement. For example vendedor 7 adds
    // "p.codigo_vendedor = :vendedor" and binds 7.
    const auto codigo = [&](int valor, const char* coluna, const char* nome) {
        if (valor <= 0)
            return;
        onde << QLatin1String(coluna) + QStringLiteral(" = :") + QLatin1String(nome);
        p.insert(QLatin1String(nome), valor);
    };
    codigo(f.cliente, "p.codigo_cliente", "cliente");
    codigo(f.vendedor, "p.codigo_vendedor", "vendedor");
    codigo(f.representante, "p.codigo_representante", "representante");
    codigo(f.transportadora, "p.codigo_transportadora", "transportadora");
    codigo(f.modalidade, "p.codigo_modalidade", "modalidade");
    codigo(f.condicao, "p.codigo_cond_pag", "condicao");
    if (f.produto > 0) {
        // A subquery rather than a join, so an order holding the product on several lines does not
        // multiply its rows.
        onde << QStringLiteral("exists (select 1 from itens_pedido ip where ip.num_pedido = p.num_pedido and ip.id_produto = :produto)");
        p.insert(QStringLiteral("produto"), f.produto);
    }
    if (f.filtrarEmissao) {
        // Checked before anything is sent to the database, and only when the period filter is
        // switched on; both ends of the period are included in the search.
        if (!f.de.isValid() || !f.ate.isValid())
            throw std::invalid_argument("'  /  /    ' is not a valid date");
        onde << QStringLiteral("p.data_pedido between :de and :ate");
        p.insert(QStringLiteral("de"), f.de);
        p.insert(QStringLiteral("ate"), f.ate);
    }
    const auto lista = [&](const QString& valor, const char* coluna, const char* nome) {
        if (valor.isEmpty() || valor == u"TODOS")
            return;
        onde << QLatin1String(coluna) + QStringLiteral(" = :") + QLatin1String(nome);
        p.insert(QLatin1String(nome), valor);
    };
    lista(f.tipoPedido, "p.tipo_venda", "tipo");
    lista(f.modelo, "nf.modelo", "modelo");
    lista(f.origem, "p.origem", "origem");
    // Every condition must hold at once. The descending order comes before the limit, so a limit
    // keeps the highest order numbers; it counts result rows, and an order with two notes uses up
    // two of them.
    sql += QStringLiteral("where ") + onde.join(QStringLiteral(" and ")) + QStringLiteral(" order by p.num_pedido desc");
    if (limite > 0)
        sql += QStringLiteral(" limit ") + QString::number(limite);
    return consultaLinhas(conn, sql, p);
}

QList<Linha> consultaExpedicao(platform::db::Connection& conn)
{
    // The cash columns are left out because cx exists only inside the subquery here. "cliente" in
    // the sort is the alias given to the customer's name in the column list.
    return consultaLinhas(conn, colunas(false)
                                    + QStringLiteral("where p.situacao = 'ATENDIDO' and not exists (select 1 from caixa cx "
                                                     "where cx.num_pedido = p.num_pedido) order by cliente, p.num_pedido"));
}

QString tipoVendaDoCaixa(const QString& legenda)
{
    // Only this caption differs from its stored spelling; any other text passes through unchanged
    // and is compared as it stands.
    return legenda == u"INDUSTRIALIZAÇÃO" ? QStringLiteral("INDUSTRIALIZACAO") : legenda;
}

QList<Linha> consultaPedidosCaixa(platform::db::Connection& conn, const QString& legenda)
{
    // A null total fails the "> 0" test as well, so such orders stay out of the list.
    return consultaLinhas(
        conn,
        QStringLiteral("select substr(c.nome, 1, 40) as nome, p.data_pedido, p.num_pedido, p.codigo_cliente, p.total_liquido, "
                       "m.descricao as modalidade, substr(cp.descricao, 1, 30) as condicao from pedidos p "
                       "left join clientes c on c.id_cliente = p.codigo_cliente "
                       "left join modalidadepag m on m.codigo = p.codigo_modalidade "
                       "left join condicaopag cp on cp.codigo = p.codigo_cond_pag "
                       "where not exists (select 1 from caixa cx where cx.num_pedido = p.num_pedido) and p.tipo_venda = :tipo "
                       "and p.situacao not in ('EXCLUIDO', 'CANCELADO') and p.total_liquido > 0 "
                       "order by p.num_pedido desc limit 80"),
        {{QStringLiteral("tipo"), tipoVendaDoCaixa(legenda)}});
}

QString tipoInicialCaixa(const QString& atudemcaixa)
{
    // The comparison is exact apart from surrounding blanks, so "caixa" in small letters gets the
    // sales list.
    return atudemcaixa.trimmed() == u"CAIXA" ? QStringLiteral("ORÇAMENTO") : QStringLiteral("VENDA");
}

QList<Linha> itensDoPedido(platform::db::Connection& conn, int numPedido)
{
    // The left joins keep an item whose product or brand row is missing; its description or brand
    // is then null.
    return consultaLinhas(conn,
                          QStringLiteral("select pr.codigo_produto, substr(pr.descricao, 1, 150) as descricao, "
                                         "substr(m.marca, 1, 40) as marca, i.quantidade, i.preco, i.total from itens_pedido i "
                                         "left join produtos pr on pr.id_produto = i.id_produto "
                                         "left join marca m on m.codigo = i.codigo_marca where i.num_pedido = :n "
                                         "order by i.item_pedido"),
                          {{QStringLiteral("n"), numPedido}});
}

} // namespace kiv::sales
