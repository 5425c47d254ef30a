/*
 * Reads a customer's credit position from the database and decides whether a sale in instalments
 * may go on. The summary, the title list and the status colour only report, while the credit check
 * returns a refusal text or a request for release and leaves acting on it to the caller. No state
 * is kept between calls: each function works from the connection and the customer's id, and the
 * SQL here measures lateness against the server's current_date. The summary and the list test an
 * open title differently, so their overdue figures need not agree.
 */
#include "sales/CreditoCliente.h"

#include "platform/db/Connection.h"
#include "finance/receber/TitulosReceber.h"
#include "platform/db/RowValues.h"
#include "registers/clientes/CreditoCompra.h"

namespace kiv::sales {

using platform::db::cellDecimal;
using platform::db::Params;
using platform::db::Repeat;

// Gathers nine scalar subselects in one statement, so the figures come from a single row and are
// read below by position. Adding or moving a subselect means renumbering those reads. Totals that
// can be derived are computed here and not in SQL.
ResumoCredito resumoCredito(platform::db::Connection& conn, int idCliente)
{
    Params p;
    p.add(QStringLiteral("c")).setValue(idCliente);
    // A title counts as open or bought on credit only with a location; overdue after the
    // location's days of grace.
    const auto r = conn.exec(
        QStringLiteral(
            "select"
            " (select limite from clientes_valor_credito where id_cliente = :c),"
            " (select sum(valor) from clientes_credito_compra where id_cliente = :c and data_utilizacao is null),"
            " (select sum(r.valor) from contas_receber r join localizatitulo l on l.codigo = r.localizacao"
            "   where r.id_cliente = :c and r.status = 'NORMAL' and coalesce(r.valor_pago, 0) = 0"
            "   and current_date > r.data_vencimento + coalesce(l.dias, 0)),"
            " (select sum(r.valor) from contas_receber r join localizatitulo l on l.codigo = r.localizacao"
            "   where r.id_cliente = :c and r.status = 'NORMAL' and coalesce(r.valor_pago, 0) = 0"
            "   and (r.data_vencimento is null or current_date <= r.data_vencimento + coalesce(l.dias, 0))),"
            " (select sum(r.valor + coalesce(r.despesa_bancaria, 0)) from contas_receber r"
            "   join localizatitulo l on l.codigo = r.localizacao where r.id_cliente = :c and r.status = 'NORMAL'),"
            " (select sum(p.total_liquido - coalesce(p.valor_frete, 0)) from pedidos p"
            "   join condicaopag c on c.codigo = p.codigo_cond_pag"
            "   where p.codigo_cliente = :c and p.situacao = 'ATENDIDO' and c.parcelas <= 0),"
            " (select count(*) from contas_receber where id_cliente = :c),"
            " (select count(*) from contas_receber where id_cliente = :c and data_pagamento > data_vencimento),"
            " (select avg(data_pagamento - data_vencimento) from contas_receber"
            "   where id_cliente = :c and data_pagamento > data_vencimento)"),
        p, Repeat::IfSafe);
    // The grace days split open titles with no overlap: due on the 10th with 5 days, a title is
    // still in aVencer on the 15th and moves to vencidas on the 16th. One without a due date stays
    // in aVencer, and any nonzero valor_pago takes a title out of both.
    ResumoCredito s;
    s.limite = cellDecimal(r, 0, 0);
    s.creditos = cellDecimal(r, 0, 1);
    s.vencidas = cellDecimal(r, 0, 2);
    s.aVencer = cellDecimal(r, 0, 3);
    s.totalReceber = s.vencidas + s.aVencer;
    // Paid titles count here too, with their bank charge, since this measures what was bought and
    // not what is owed.
    s.comprasPrazo = cellDecimal(r, 0, 4);
    // Delivered orders whose condition has no instalments, less freight. A condition with null
    // parcelas fails the `<= 0` test and is left out.
    s.comprasVista = cellDecimal(r, 0, 5);
    s.totalGeral = s.comprasPrazo + s.comprasVista;
    // May go negative: a limit of 1000 with 200 in unused credits and 1500 receivable gives -300.
    s.limiteDisponivel = s.limite + s.creditos - s.totalReceber;
    // These counts and the mean lateness cover all the customer's titles, whatever their status or
    // location, unlike the sums above.
    s.totalTitulos = r.rows() ? r.text(0, 6).toInt() : 0;
    s.pagosAtraso = r.rows() ? r.text(0, 7).toInt() : 0;
    // Averages only the titles paid late, so payments on time do not lower it: 2 and 4 days late
    // plus one on time give 3.
    s.mediaAtraso = cellDecimal(r, 0, 8);
    return s;
}

QList<TituloCliente> titulosCliente(platform::db::Connection& conn, int idCliente, FiltroTitulos filtro)
{
    QString onde;
    // Open here means no payment date, where the summary looks at valor_pago and also requires a
    // location.
    if (filtro == FiltroTitulos::Vencidos)
        onde = QStringLiteral(" and r.data_pagamento is null and r.data_vencimento + coalesce(l.dias, 0) < current_date");
    else if (filtro == FiltroTitulos::Pagos)
        onde = QStringLiteral(" and r.valor_pago > 0");
    Params p;
    p.add(QStringLiteral("c")).setValue(idCliente);
    const auto r = conn.exec(
        QStringLiteral("select r.data_vencimento, r.valor, c.nome, r.titulo, r.data_emissao, r.valor_pago,"
                       " coalesce(r.despesa_bancaria, 0) + r.valor, coalesce(l.dias, 0),"
                       " case when r.data_pagamento is null then current_date - r.data_vencimento"
                       "  when r.data_pagamento > r.data_vencimento then r.data_pagamento - r.data_vencimento else 0 end,"
                       " r.data_pagamento, r.obs,"
                       " r.data_pagamento is null and r.data_vencimento + coalesce(l.dias, 0) < current_date"
                       " from contas_receber r left join clientes c on c.id_cliente = r.id_cliente"
                       " left join tipostitulo t on t.codigo = r.codigo_tipo_titulo"
                       " left join operacaocobranca o on o.codigo = r.operacao_cobranca"
                       " left join localizatitulo l on l.codigo = r.localizacao"
                       " where r.id_cliente = :c and r.status = 'NORMAL'")
            + onde + QStringLiteral(" order by r.data_vencimento desc nulls first"),
        p, Repeat::IfSafe);
    // Column numbers below follow the select list. The two lambdas turn a null date into an
    // invalid QDate, and a null or unreadable number into zero.
    QList<TituloCliente> out;
    auto data = [&r](int i, int c) { return r.isNull(i, c) ? QDate() : QDate::fromString(r.text(i, c), Qt::ISODate); };
    auto num = [&r](int i, int c) {
        return r.isNull(i, c) ? Decimal() : Decimal::tryParse(r.text(i, c)).value_or(Decimal());
    };
    for (int i = 0; i < r.rows(); ++i) {
        TituloCliente t;
        t.vencimento = data(i, 0);
        t.valor = num(i, 1);
        t.cliente = r.isNull(i, 2) ? QString() : r.text(i, 2).trimmed();
        t.titulo = r.isNull(i, 3) ? QString() : r.text(i, 3).trimmed();
        t.emissao = data(i, 4);
        t.valorPago = num(i, 5);
        t.total = num(i, 6);
        t.dias = r.text(i, 7).toInt();
        // Counted from the due date without the grace days, so it can be positive while vencido is
        // false. An unpaid title not yet due gives a negative number: due in 3 days, it is -3.
        // Without a due date it is 0.
        t.diasAtraso = r.isNull(i, 8) ? 0 : r.text(i, 8).toInt();
        t.pagamento = data(i, 9);
        t.obs = r.isNull(i, 10) ? QString() : r.text(i, 10);
        // The server sends a boolean as "t" or "f". The flag does take the grace days into
        // account, by the same expression as the Vencidos filter.
        t.vencido = r.text(i, 11) == QLatin1String("t");
        out.append(t);
    }
    return out;
}

// Runs the checks in a fixed order, inactivity, then limit, then overdue titles, and stops at the
// first refusal, so the user sees one reason at a time. The caller must look at both fields of the
// result, because a sale that needs release comes back with an empty erro.
ConferenciaCredito confereCreditoPrazo(platform::db::Connection& conn, int idCliente, int idCondicao, const Decimal& valor)
{
    ConferenciaCredito c;
    const auto cond = conn.exec(QStringLiteral("select coalesce(parcelas, 0) > 0, trim(cobranca) from condicaopag where codigo = :c"),
                                {{QStringLiteral("c"), idCondicao}}, Repeat::IfSafe);
    // An unknown condition code leaves here too, with nothing refused.
    if (cond.rows() == 0 || cond.text(0, 0) != QLatin1String("t"))
        return c;
    // No credit record counts as a limit of 0 and no tolerance.
    const auto cred = conn.exec(QStringLiteral("select coalesce(limite, 0), coalesce(prazo_inatividade, 0), coalesce(num_max_dias, 0)"
                                               " from clientes_valor_credito where id_cliente = :id"),
                                {{QStringLiteral("id"), idCliente}}, Repeat::IfSafe);
    const Decimal limite = cellDecimal(cred, 0, 0);
    const int inatividade = cred.rows() ? cred.text(0, 1).toInt() : 0;
    const int tolerancia = cred.rows() ? cred.text(0, 2).toInt() : 0;
    // Zero switches the inactivity check off. With 90, a last order 90 days ago passes and one 91
    // days ago is refused; a customer with no dated order yields null and passes.
    if (inatividade != 0) {
        // The newest order by max(): an order without a date is no last purchase.
        const auto dias = conn.selectValue(QStringLiteral("select current_date - max(data_pedido) from pedidos where codigo_cliente = :id"),
                                           {{QStringLiteral("id"), idCliente}});
        if (!dias.isNull() && dias.toInt() > inatividade) {
            c.erro = QStringLiteral("Cliente com cadastro defasado");
            return c;
        }
    }
    // Compares the limit with this sale plus what is open, less the available credits. With limit
    // 1000, 700 open and 100 in credits, a sale of 400 just fits and 400.01 is refused. When
    // cobranca is "NAO" the two lookups are not run.
    if (cond.text(0, 1) != QLatin1String("NAO")
        && limite < valor + finance::receber::abertoNoLimite(conn, idCliente) - registers::clientes::creditoDisponivel(conn, idCliente)) {
        c.erro = QStringLiteral("Valor do pedido ultrapassou limite de crédito");
        return c;
    }
    const QString barra = conn.selectValue(QStringLiteral("select trim(titulo_barra_venda) from empresa limit 1")).toString();
    // Any other setting skips the search for overdue titles. The tolerance passed on is the
    // customer's own num_max_dias.
    if ((barra == QLatin1String("SIM") || barra == QLatin1String("COM SENHA")) && finance::receber::temTituloVencido(conn, idCliente, tolerancia)) {
        if (barra == QLatin1String("SIM"))
            c.erro = kTitulosVencidos;
        else
            c.exigeLiberacao = true;
    }
    return c;
}

// The inner join gives no row when the customer has no credit record or its status matches no
// register entry; both end as an empty text, as does a null colour.
QString corStatusCliente(platform::db::Connection& conn, int idCliente)
{
    Params p;
    p.add(QStringLiteral("c")).setValue(idCliente);
    const auto r = conn.exec(QStringLiteral("select s.cor from clientes_valor_credito v join statuscliente s on s.codigo = v.status"
                                            " where v.id_cliente = :c limit 1"),
                             p, Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

} // namespace kiv::sales
