/*
 * Inserts, amends and deletes rows of caixa together with their payment rows in caixa_modalidades,
 * on whatever connection the caller passes. No state is kept between calls and no transaction is
 * opened here, so a caller that needs several calls to stand or fall together has to hold one
 * itself. The id returned by lanca is the key that the later calls for the same entry take.
 * Deletions go through the payment rows first, since these are found by way of the entry.
 */
#include "sales/caixa/GravadorCaixa.h"

#include "platform/db/Connection.h"

namespace kiv::sales::caixa {

using finance::liquidacao::LancamentoCaixa;
using finance::liquidacao::PagamentoCaixa;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;

int GravadorCaixa::lanca(Connection& conn, const LancamentoCaixa& l)
{
    // Both are pieces of SQL picked from fixed literals, so the caller's values travel as
    // parameters and not in the text. With dataDoServidor true and horaDoServidor false, the
    // insert gets "current_date, :hora".
    const QString data = l.dataDoServidor ? QStringLiteral("current_date") : QStringLiteral(":data");
    const QString hora = l.horaDoServidor ? QStringLiteral("to_char(localtime, 'HH24:MI:SS')") : QStringLiteral(":hora");
    Params p {{QStringLiteral("tipo"), l.tipoRegistro},
              {QStringLiteral("operacao"), l.operacao},
              {QStringLiteral("num_caixa"), l.numCaixa},
              {QStringLiteral("num_pedido"), l.numPedido},
              {QStringLiteral("id_cliente"), l.idCliente},
              {QStringLiteral("id_contas_receber"), l.idContasReceber},
              {QStringLiteral("hora_abertura"), l.horaAbertura},
              {QStringLiteral("id_usuario"), l.idUsuario},
              {QStringLiteral("total"), l.total},
              {QStringLiteral("total_recebido"), l.totalRecebido},
              {QStringLiteral("troco"), l.troco},
              {QStringLiteral("id_modalidade_troco"), l.idModalidadeTroco},
              {QStringLiteral("obs"), l.obs}};
    // Bound only when its placeholder was chosen above; the two conditions have to stay in step,
    // or the text and the parameters no longer match.
    if (!l.dataDoServidor)
        p.add(QStringLiteral("data")).setValue(l.data);
    if (!l.horaDoServidor)
        p.add(QStringLiteral("hora")).setValue(l.hora);
    QString sql = QStringLiteral("insert into caixa (tipo_registro, operacao, num_caixa, num_pedido, id_cliente,"
                                 " id_contas_receber, data, hora, hora_abertura, id_usuario, total, total_recebido,"
                                 " troco, id_modalidade_troco, obs) values (:tipo, :operacao, :num_caixa,"
                                 " :num_pedido, :id_cliente, :id_contas_receber, ")
        + data + QStringLiteral(", ") + hora
        + QStringLiteral(", :hora_abertura, :id_usuario, :total, :total_recebido, :troco,"
                         " :id_modalidade_troco, :obs) returning id_caixa");
    // With no payments the plain insert runs as it is and the entry has no rows in
    // caixa_modalidades.
    if (!l.pagamentos.isEmpty()) {
        // The entry and its payments in one statement, the payments in their order.
        QVariantList valor, modalidade, prazo, cnpj, bandeira, nsu, autorizacao, comprovante, comprovanteCli;
        // The lists are parallel: index i of each one belongs to payment i. Each pass must append
        // to all of them, because unnest fills a shorter array with nulls at its end and the
        // values after a gap would land on the wrong payment.
        for (const PagamentoCaixa& pg : l.pagamentos) {
            valor << pg.valor;
            modalidade << pg.idModalidade;
            prazo << pg.idPrazo;
            cnpj << pg.tefCnpj;
            bandeira << pg.tefBandeira;
            nsu << pg.tefNsu;
            autorizacao << pg.tefAutorizacao;
            comprovante << pg.tefComprovante;
            comprovanteCli << pg.tefComprovanteCli;
        }
        using platform::db::arrayParam;
        p.add(QStringLiteral("pv")).setValue(arrayParam(valor));
        p.add(QStringLiteral("pm")).setValue(arrayParam(modalidade));
        p.add(QStringLiteral("pp")).setValue(arrayParam(prazo));
        p.add(QStringLiteral("pcnpj")).setValue(arrayParam(cnpj));
        p.add(QStringLiteral("pb")).setValue(arrayParam(bandeira));
        p.add(QStringLiteral("pnsu")).setValue(arrayParam(nsu));
        p.add(QStringLiteral("paut")).setValue(arrayParam(autorizacao));
        p.add(QStringLiteral("pcomp")).setValue(arrayParam(comprovante));
        p.add(QStringLiteral("pcompcli")).setValue(arrayParam(comprovanteCli));
        // The insert becomes the CTE c, whose new id is joined to the rows unnested from the
        // arrays. If c returns 41 and the payments are 30.00 in kind 1 and 20.00 in kind 3, m
        // inserts (41, 30.00, 1) and (41, 20.00, 3). PostgreSQL runs m to its end although the
        // final select reads only c.
        sql = QStringLiteral("with c as (") + sql
            + QStringLiteral("), m as (insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento, id_prazo_pagamento,"
                             "  tef_cnpj, tef_bandeira, tef_nsu, tef_autorizacao, tef_comprovante, tef_comprovante_cli)"
                             "  select c.id_caixa, g.v, g.m, g.p, g.cnpj, g.b, g.nsu, g.aut, g.comp, g.compcli from c,"
                             "  unnest(cast(:pv as numeric[]), cast(:pm as int[]), cast(:pp as int[]), cast(:pcnpj as text[]),"
                             "   cast(:pb as text[]), cast(:pnsu as text[]), cast(:paut as text[]), cast(:pcomp as text[]),"
                             "   cast(:pcompcli as text[])) with ordinality g(v, m, p, cnpj, b, nsu, aut, comp, compcli, n)"
                             "  order by g.n)"
                             " select id_caixa from c");
    }
    // Repeat::Never because a second run of this insert would write a second entry.
    const auto r = conn.exec(sql, p, Repeat::Never);
    // Both forms of the statement give one row with one column, id_caixa.
    return r.text(0, 0).toInt();
}

// Adds one payment to an entry that already exists, filling the same columns as the array insert
// in lanca. The totals and the change in caixa stay as they are, so keeping them in line with the
// payments is up to the caller.
void GravadorCaixa::lancaPagamento(Connection& conn, int idCaixa, const PagamentoCaixa& p)
{
    conn.execSql(QStringLiteral("insert into caixa_modalidades (id_caixa, valor, id_modalidade_pagamento, id_prazo_pagamento,"
                                " tef_cnpj, tef_bandeira, tef_nsu, tef_autorizacao, tef_comprovante, tef_comprovante_cli)"
                                " values (:c, :v, :m, :p, :cnpj, :b, :nsu, :aut, :comp, :compcli)"),
                 {{QStringLiteral("c"), idCaixa},
                  {QStringLiteral("v"), p.valor},
                  {QStringLiteral("m"), p.idModalidade},
                  {QStringLiteral("p"), p.idPrazo},
                  {QStringLiteral("cnpj"), p.tefCnpj},
                  {QStringLiteral("b"), p.tefBandeira},
                  {QStringLiteral("nsu"), p.tefNsu},
                  {QStringLiteral("aut"), p.tefAutorizacao},
                  {QStringLiteral("comp"), p.tefComprovante},
                  {QStringLiteral("compcli"), p.tefComprovanteCli}});
}

// Overwrites both columns at once, so the caller passes the pair even when only one changes. An id
// that matches no row changes nothing and is not reported.
void GravadorCaixa::gravaTroco(Connection& conn, int idCaixa, const QVariant& troco, const QVariant& idModalidadeTroco)
{
    conn.execSql(QStringLiteral("update caixa set troco = :t, id_modalidade_troco = :m where id_caixa = :c"),
                 {{QStringLiteral("t"), troco}, {QStringLiteral("m"), idModalidadeTroco}, {QStringLiteral("c"), idCaixa}});
}

// The closing time is the database server's, to whole seconds, and not the workstation's. The row
// is picked by id alone, so a second call replaces the earlier time.
void GravadorCaixa::fecha(Connection& conn, int idCaixa)
{
    conn.execSql(QStringLiteral("update caixa set hora_fechamento = localtime(0) where id_caixa = :id"),
                 {{QStringLiteral("id"), idCaixa}});
}

// Payments go first, so that none is left pointing at a deleted entry. These are separate
// statements, atomic only inside a transaction of the caller.
void GravadorCaixa::apaga(Connection& conn, int idCaixa)
{
    conn.execSql(QStringLiteral("delete from caixa_modalidades where id_caixa= :c"), {{QStringLiteral("c"), idCaixa}});
    conn.execSql(QStringLiteral("delete from caixa where id_caixa= :c"), {{QStringLiteral("c"), idCaixa}});
}

// Without dia, every entry of the order goes, whatever its day or user. With dia, only those of
// that day made by idUsuario go, and idUsuario counts in this case alone.
void GravadorCaixa::apagaDoPedido(Connection& conn, int numPedido, const std::optional<QDate>& dia, int idUsuario)
{
    QString onde = QStringLiteral("num_pedido = :n");
    Params m {{QStringLiteral("n"), numPedido}};
    // The condition and its parameters grow together, as both deletes below use the same pair.
    if (dia) {
        onde += QStringLiteral(" and data = :dia and id_usuario = :u");
        m.add(QStringLiteral("dia")).setValue(*dia);
        m.add(QStringLiteral("u")).setValue(idUsuario);
    }
    // Has to run before the delete from caixa: the subselect finds the payments through the
    // entries, and would find none once these are gone.
    conn.execSql(QStringLiteral("delete from caixa_modalidades where id_caixa in (select id_caixa from caixa where ") + onde
                     + QStringLiteral(")"),
                 m);
    conn.execSql(QStringLiteral("delete from caixa where ") + onde, m);
}

} // namespace kiv::sales::caixa
