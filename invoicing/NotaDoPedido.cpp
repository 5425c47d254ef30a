/*
 * Saves the invoice row of an order, links it to the order and gives it item lines. The row goes
 * first because the link and the lines need its id: an id of 0 takes the insert, another id the
 * update. Link and lines are inserted where absent, so saving the same invoice again rewrites its
 * header and leaves existing lines as they are. The statements are one unit only inside the
 * caller's transaction.
 */
#include "invoicing/NotaDoPedido.h"

#include "platform/db/Connection.h"
#include "sales/NotaPedido.h"

namespace kiv::invoicing {

using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;

namespace {

// These overloads turn unset values into SQL nulls: an id of 0, an empty text, an invalid date.
// Without them an unset id would be stored as a reference to row 0.
QVariant nulo(int id) { return id == 0 ? QVariant() : QVariant(id); }
QVariant nulo(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QVariant nulo(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

void gravaLinha(Connection& conn, sales::NotaSaidaPedido& n)
{
    Params p;
    p.add(QStringLiteral("num_pedido")).setValue(n.num_pedido);
    p.add(QStringLiteral("vfrete")).setValue(n.vfrete.toString());
    p.add(QStringLiteral("id_modalidade_pagamento")).setValue(nulo(n.id_modalidade_pagamento));
    p.add(QStringLiteral("id_condicao_pagamento")).setValue(nulo(n.id_condicao_pagamento));
    p.add(QStringLiteral("id_transportadora")).setValue(nulo(n.id_transportadora));
    p.add(QStringLiteral("id_usuario")).setValue(nulo(n.id_usuario));
    p.add(QStringLiteral("demi")).setValue(nulo(n.demi));
    p.add(QStringLiteral("tpnf")).setValue(n.tpnf);
    p.add(QStringLiteral("indpres")).setValue(n.indpres);
    p.add(QStringLiteral("modfrete")).setValue(n.modfrete);
    p.add(QStringLiteral("qvol")).setValue(n.qvol);
    p.add(QStringLiteral("nvol")).setValue(n.nvol);
    p.add(QStringLiteral("esp")).setValue(n.esp);
    p.add(QStringLiteral("marca")).setValue(nulo(n.marca));
    p.add(QStringLiteral("modelo")).setValue(n.modelo);
    p.add(QStringLiteral("tipo_faturamento")).setValue(n.tipo_faturamento);
    p.add(QStringLiteral("finnfe")).setValue(n.finnfe);
    p.add(QStringLiteral("data_duplicata")).setValue(nulo(n.data_duplicata));
    p.add(QStringLiteral("natop")).setValue(n.natop);
    p.add(QStringLiteral("pesob")).setValue(n.pesob.toString());
    p.add(QStringLiteral("pesol")).setValue(n.pesol.toString());
    p.add(QStringLiteral("uf_veiculo")).setValue(nulo(n.uf_veiculo.toUpper()));
    p.add(QStringLiteral("placa")).setValue(nulo(n.placa.toUpper()));
    p.add(QStringLiteral("infcpl")).setValue(nulo(n.infCpl));
    p.add(QStringLiteral("id_mensagem_especial")).setValue(nulo(n.id_mensagem_especial));
    // This list feeds both the insert and the update, and each name doubles as its placeholder, so
    // a column added here needs a parameter of the same name above.
    static const QString colunas = QStringLiteral(
        "num_pedido, vfrete, id_modalidade_pagamento, id_condicao_pagamento, id_transportadora, id_usuario, demi, tpnf,"
        " indpres, modfrete, qvol, nvol, esp, marca, modelo, tipo_faturamento, finnfe, data_duplicata, natop, pesob,"
        " pesol, uf_veiculo, placa, infcpl, id_mensagem_especial");
    QStringList nomes;
    for (const QString& c : colunas.split(QLatin1Char(',')))
        nomes << c.trimmed();
    if (n.id_nf_saida == 0) {
        QStringList valores;
        for (const QString& c : nomes)
            valores << QLatin1Char(':') + c;
        const auto r = conn.exec(QStringLiteral("insert into nf_saida (%1) values (%2) returning id_nf_saida")
                                     .arg(colunas, valores.join(QStringLiteral(", "))),
                                 p, Repeat::Never);
        // The new id goes back through the caller's struct; the next two statements need it, and a
        // later save with it updates this row instead of inserting another.
        n.id_nf_saida = r.text(0, 0).toInt();
        return;
    }
    QStringList sets;
    for (const QString& c : nomes)
        sets << c + QStringLiteral(" = :") + c;
    p.add(QStringLiteral("id")).setValue(n.id_nf_saida);
    conn.execSql(QStringLiteral("update nf_saida set %1 where id_nf_saida = :id").arg(sets.join(QStringLiteral(", "))), p);
}

} // namespace

void gravaNotaDoPedido(Connection& conn, sales::NotaSaidaPedido& nota)
{
    gravaLinha(conn, nota);
    Params l;
    l.add(QStringLiteral("id")).setValue(nota.id_nf_saida);
    l.add(QStringLiteral("n")).setValue(nota.num_pedido);
    conn.execSql(QStringLiteral("insert into nf_saida_pedidos (id_nf_saida, num_pedido) select :id, :n"
                                " where not exists (select 1 from nf_saida_pedidos where id_nf_saida = :id"
                                " and num_pedido = :n)"),
                 l);
    // A line is copied while some of it is left: 5 sold with 2 returned leaves 3 and goes in, 5
    // with 5 leaves 0 and stays out, and nulls count as 0. One line already on the invoice blocks
    // the whole copy. That check sees the table as it was before the statement, so the first line
    // inserted does not stop the others.
    conn.execSql(QStringLiteral("insert into nf_saida_itens (id_nf_saida, id_produto, id_marca)"
                                " select :id, i.id_produto, i.codigo_marca from itens_pedido i where i.num_pedido = :n"
                                " and coalesce(i.quantidade, 0) - coalesce(i.quantidade_devolvida, 0) > 0"
                                " and not exists (select 1 from nf_saida_itens where id_nf_saida = :id)"
                                " order by i.item_pedido"),
                 l);
}

} // namespace kiv::invoicing
