/*
 * Issues, edits, settles, deletes, recovers and searches the vouchers of returned orders, kept as
 * rows of the vale table. Every row read here becomes a Vale through one mapper, and deletion only
 * sets a mark, so a deleted voucher can be brought back. gravaVale is the write path for new,
 * edited and settled vouchers and runs its checks inside its own transaction; the pode...
 * functions judge a Vale already in memory. Functions that return a QString give an empty one for
 * success and the message for the user otherwise. Use is recorded in two columns, the order and
 * the date, and a voucher can carry the date alone.
 */
#include "sales/caixa/Vales.h"

#include "platform/text/TypedDate.h"

#include "finance/liquidacao/ValesFinanceiro.h"

#include "platform/db/Transaction.h"
#include "sales/caixa/BancoCaixa.h"
#include "shell/uPermissoes.h"

namespace kiv::sales::caixa {

using namespace detalhe;

namespace {

// Maps by column name for both leVale and pesquisaVales. The two order totals, the customer and
// the user are computed only by the search's select; leVale selects the table alone. Trimming
// deletado lets recuperaVale compare it exactly with "SIM".
Vale valeDe(const Linha& l)
{
    Vale v;
    v.numVale = rowInt(l, QStringLiteral("num_vale"));
    v.sequencia = rowInt(l, QStringLiteral("sequencia"));
    v.codigoSeguranca = l.value(QStringLiteral("codigo_seguranca")).trimmed();
    v.valor = rowDecimal(l, QStringLiteral("valor"));
    v.data = data(l.value(QStringLiteral("data")));
    v.numPedidoUtilizado = rowInt(l, QStringLiteral("num_pedido_utilizado"));
    v.dataUtilizado = data(l.value(QStringLiteral("data_utilizado")));
    v.obs = l.value(QStringLiteral("obs"));
    v.numPedidoDevolucao = rowInt(l, QStringLiteral("num_pedido_devolucao"));
    v.tipo = l.value(QStringLiteral("tipo")).trimmed();
    v.deletado = l.value(QStringLiteral("deletado")).trimmed();
    v.valorDevolucao = rowDecimal(l, QStringLiteral("valor_devolucao"));
    v.valorUtilizado = rowDecimal(l, QStringLiteral("valor_utilizado"));
    v.cliente = l.value(QStringLiteral("cliente")).trimmed();
    v.usuario = l.value(QStringLiteral("usuario")).trimmed();
    return v;
}

} // namespace

// Deleted and used vouchers are returned too, so callers must look at deletado and the use fields
// themselves. An unknown number gives nullopt.
std::optional<Vale> leVale(Connection& conn, int numVale)
{
    const auto l = linhas(conn, QStringLiteral("select * from vale where num_vale = :n"), {{QStringLiteral("n"), numVale}});
    if (l.isEmpty())
        return std::nullopt;
    return valeDe(l.first());
}

// Nothing is inserted yet: the number is only assigned when gravaVale inserts the row. The date
// comes from the database, so a workstation with a wrong clock does not date the voucher.
Vale novoVale(Connection& conn)
{
    Vale v;
    v.codigoSeguranca = shell::gera_codigo_seguranca();
    v.data = conn.selectValue(QStringLiteral("select current_date")).toDate();
    return v;
}

// A return is identified by order number and sequence together, so two returns of one order can
// each have a voucher. Deleted vouchers do not count, which lets a return be issued again after
// excluiVale. The coalesce is needed because a null deletado compared with 'SIM' would drop the
// row. numValeAtual leaves out the voucher being edited, so it does not clash with itself.
QString confereDevolucao(Connection& conn, int numPedidoDevolucao, int sequencia, int numValeAtual)
{
    const auto outro = conn.selectValue(
        QStringLiteral("select num_vale from vale where num_pedido_devolucao = :p and sequencia = :s"
                       " and coalesce(deletado, '') <> 'SIM' and num_vale <> :atual limit 1"),
        {{QStringLiteral("p"), numPedidoDevolucao}, {QStringLiteral("s"), sequencia}, {QStringLiteral("atual"), numValeAtual}});
    return outro.isNull() ? QString() : QStringLiteral("Já existe um vale criado para essa devolução");
}

QString confereVale(Connection& conn, const Vale& v, ModoVale modo)
{
    // Settlement checks only the use fields and returns before the value rules. Use on the
    // voucher's own date passes; a voucher dated the 10th cannot be used on the 9th.
    if (modo == ModoVale::Liquida) {
        if (!v.dataUtilizado.isValid())
            return QStringLiteral("Campo data utilizado obrigatório.");
        if (v.numPedidoUtilizado <= 0)
            return QStringLiteral("Campo número do pedido utilizado obrigatório.");
        if (v.dataUtilizado < v.data)
            return QStringLiteral("Campo data utilizado deve ser maior ou igual a data do vale.");
        return {};
    }
    if (!v.data.isValid())
        return QStringLiteral("Campo data é obrigatório.");
    const auto total = conn.selectValue(QStringLiteral("select total from pedido_devolucao where num_pedido = :p and sequencia = :s"),
                                        {{QStringLiteral("p"), v.numPedidoDevolucao}, {QStringLiteral("s"), v.sequencia}});
    if (total.isNull())
        return QStringLiteral("Campo número do pedido devolucão não existe.");
    // The return's total is an inclusive ceiling: for a total of 100.00, a voucher of 100.00
    // passes and 100.01 is refused. Zero and negative values are stopped by the next check.
    if (v.valor > decimalOfText(total.toString()))
        return QStringLiteral("Campo valor deve ser menor que o valor total do pedido de devolução");
    if (v.valor <= Decimal())
        return QStringLiteral("Campo valor tem que ser maior que zero");
    return {};
}

// The commit is reached only when the checks pass and the update, if there is one, matched a row.
// v is taken by reference because an insert writes the new number back into it.
QString gravaVale(Connection& conn, Vale& v, ModoVale modo)
{
    try {
        platform::db::Transaction t(conn);
        if (modo != ModoVale::Liquida) {
            // Serialised per return, so two offices cannot both issue the return's voucher.
            (void)conn.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext('vale.devolucao'), :p)"),
                            {{QStringLiteral("p"), v.numPedidoDevolucao}}, platform::db::Repeat::Never);
            // This must run after the lock. Checked before it, two sessions could both find no
            // voucher for the return and both go on to insert one. The lock lasts until the
            // transaction ends, so it also covers the write.
            QString erro = confereDevolucao(conn, v.numPedidoDevolucao, v.sequencia, v.numVale);
            if (erro.isEmpty())
                erro = confereVale(conn, v, modo);
            if (!erro.isEmpty())
                return erro;
        } else {
            const QString erro = confereVale(conn, v, modo);
            if (!erro.isEmpty())
                return erro;
        }
        if (modo == ModoVale::Insere) {
            v.numVale = conn
                            .selectValue(QStringLiteral("insert into vale (codigo_seguranca, valor, data, obs, num_pedido_devolucao,"
                                                        " sequencia) values (:c, :v, :d, :o, :p, :s) returning num_vale"),
                                         {{QStringLiteral("c"), v.codigoSeguranca},
                                          {QStringLiteral("v"), QVariant::fromValue(v.valor)},
                                          {QStringLiteral("d"), v.data},
                                          {QStringLiteral("o"), tv(v.obs)},
                                          {QStringLiteral("p"), v.numPedidoDevolucao},
                                          {QStringLiteral("s"), v.sequencia}})
                            .toInt();
        } else if (modo == ModoVale::Edita) {
            // The condition on num_pedido_utilizado sits in the update itself, so a voucher
            // settled after the window loaded it is not overwritten: no row matches and the
            // message is returned. The security code is not among the updated columns.
            if (executa(conn,
                        QStringLiteral("update vale set valor = :v, data = :d, obs = :o, num_pedido_devolucao = :p, sequencia = :s"
                                       " where num_vale = :n and num_pedido_utilizado is null"),
                        {{QStringLiteral("v"), QVariant::fromValue(v.valor)},
                         {QStringLiteral("d"), v.data},
                         {QStringLiteral("o"), tv(v.obs)},
                         {QStringLiteral("p"), v.numPedidoDevolucao},
                         {QStringLiteral("s"), v.sequencia},
                         {QStringLiteral("n"), v.numVale}})
                == 0)
                return QStringLiteral("Vale já utilizado não pode ser modificado");
        } else {
            // Both use columns must still be null, so a voucher spent with a date but no order
            // cannot be settled again. Of two settlements of the same voucher, the later one
            // matches no row.
            if (executa(conn,
                        QStringLiteral("update vale set num_pedido_utilizado = :p, data_utilizado = :d"
                                       " where num_vale = :n and num_pedido_utilizado is null and data_utilizado is null"),
                        {{QStringLiteral("p"), v.numPedidoUtilizado}, {QStringLiteral("d"), v.dataUtilizado}, {QStringLiteral("n"), v.numVale}})
                == 0)
                return QStringLiteral("Vale já utilizado não pode ser liquidado");
        }
        t.commit();
    } catch (const std::exception& e) {
        // The transaction object is already destroyed when this handler runs, since it lives
        // inside the try block. A failed commit ends up here as well.
        return mensagemDe(e);
    }
    return {};
}

// An early answer from the loaded Vale; the update in gravaVale repeats the test against the
// stored row.
QString podeModificar(const Vale& v)
{
    return v.numPedidoUtilizado > 0 ? QStringLiteral("Vale já utilizado não pode ser modificado") : QString();
}

// Tells two cases apart: with an order number the voucher counts as used, while a date of use
// without an order only means it is no longer open.
QString podeLiquidar(const Vale& v)
{
    if (v.numPedidoUtilizado > 0)
        return QStringLiteral("Vale já utilizado não pode ser liquidado");
    if (v.dataUtilizado.isValid())
        return QStringLiteral("Somente vales abertos podem ser liquidados");
    return {};
}

// A blank reason cancels before the database is touched. The reason is appended to obs, where the
// coalesce keeps a null obs from turning the whole text null. The result is cut at 255 characters
// and existing notes come first: with 250 already there, only 5 characters of the addition remain.
QString excluiVale(Connection& conn, int numVale, const QString& motivo)
{
    if (motivo.trimmed().isEmpty())
        return QStringLiteral("Operação Cancelada !");
    const auto n = executa(conn,
                           QStringLiteral("update vale set deletado = 'SIM',"
                                          " obs = left(coalesce(obs, '') || ' | Motivo Exclusão: ' || :m || ' |', 255)"
                                          " where num_vale = :n and num_pedido_utilizado is null"),
                           {{QStringLiteral("m"), motivo}, {QStringLiteral("n"), numVale}});
    return n == 0 ? QStringLiteral("Vale utilizado não pode ser deletado") : QString();
}

// Undoes one state per call, deletion first. A voucher that is deleted and also has a date of use
// needs two calls: the first clears the mark, the second the use. The reason added to obs stays.
QString recuperaVale(Connection& conn, int numVale)
{
    const auto v = leVale(conn, numVale);
    if (!v)
        return QStringLiteral("Vale não encontrado");
    if (v->deletado == QLatin1String("SIM")) {
        executa(conn, QStringLiteral("update vale set deletado = 'NAO' where num_vale = :n"), {{QStringLiteral("n"), numVale}});
        return {};
    }
    // The date is tested rather than the order, so a voucher spent without an order can be
    // reopened too.
    if (!v->dataUtilizado.isValid())
        return QStringLiteral("Somente vales utilizados podem ser recuperados");
    executa(conn, QStringLiteral("update vale set num_pedido_utilizado = null, data_utilizado = null where num_vale = :n"),
            {{QStringLiteral("n"), numVale}});
    return {};
}

QString podeReimprimir(const Vale& v)
{
    return v.dataUtilizado.isValid() ? QStringLiteral("Vale já utilizado bloqueado reimpressão ") : QString();
}

// Each optional criterion ends in "and", and the deletion criterion always follows, so the where
// clause is complete even with no text typed. A parameter is added only together with its
// placeholder. The user's subselect is limited to one row because an order may have several
// returns, and a scalar subselect must not yield more.
ResultadoPesquisaVale pesquisaVales(Connection& conn, const PesquisaVale& p)
{
    ResultadoPesquisaVale r;
    // The list's extra columns per voucher: the two orders' totals, the return's customer and user.
    QString sql = QStringLiteral(
        "select * from (select v.*,"
        " (select pe.total_liquido from pedidos pe where pe.num_pedido = v.num_pedido_devolucao) as valor_devolucao,"
        " (select pe.total_liquido from pedidos pe where pe.num_pedido = v.num_pedido_utilizado) as valor_utilizado,"
        " (select c.nome from pedidos pe join clientes c on c.id_cliente = pe.codigo_cliente"
        " where pe.num_pedido = v.num_pedido_devolucao) as cliente,"
        " (select u.nome from pedido_devolucao d join usuarios u on u.idusuario = d.usuario"
        " where d.num_pedido = v.num_pedido_devolucao order by d.sequencia limit 1) as usuario"
        " from vale v) as vale where ");
    Params params;
    const QString t = p.texto.trimmed();
    if (!t.isEmpty()) {
        switch (p.campo) {
        case CampoPesquisa::NumPedido:
            sql += QStringLiteral("num_pedido_devolucao = :t and ");
            // Text that is not a number becomes 0 here, so "12a" searches for order 0 instead of
            // raising an error.
            params.add(QStringLiteral("t")).setValue(t.toInt());
            break;
        case CampoPesquisa::NumVale:
            sql += QStringLiteral("num_vale = :t and ");
            params.add(QStringLiteral("t")).setValue(t.toInt());
            break;
        case CampoPesquisa::Valor:
            sql += QStringLiteral("valor = :t and ");
            params.add(QStringLiteral("t")).setValue(QVariant::fromValue(decimalOfText(t)));
            break;
        case CampoPesquisa::CodSeguranca:
            sql += QStringLiteral("codigo_seguranca = :t and ");
            params.add(QStringLiteral("t")).setValue(t);
            break;
        case CampoPesquisa::Data:
            // Text of any other length adds no criterion, so a half-typed date lists the vouchers
            // as if the box were empty. Ten characters that form no date end the search with an
            // error.
            if (t.size() == 10) {
                const QDate d = platform::typedDate(t);
                if (!d.isValid()) {
                    r.erro = platform::notADateText(QStringLiteral("Data"), t);
                    return r;
                }
                sql += QStringLiteral("data = :t and ");
                params.add(QStringLiteral("t")).setValue(d);
            }
            break;
        // The typed text is ignored for this choice; it only switches the deletion criterion
        // below.
        case CampoPesquisa::Excluido:
            break;
        }
    }
    sql += p.campo == CampoPesquisa::Excluido ? QStringLiteral("coalesce(deletado, '') = 'SIM'")
                                              : QStringLiteral("coalesce(deletado, '') <> 'SIM'");
    if (p.idCliente > 0) {
        // The in-subselect keeps one line per voucher even when the order has several returns,
        // where a plain join would repeat it.
        sql += QStringLiteral(" and num_pedido_devolucao in (select d.num_pedido from pedido_devolucao d"
                              " join pedidos pe on pe.num_pedido = d.num_pedido where pe.codigo_cliente = :c)");
        params.add(QStringLiteral("c")).setValue(p.idCliente);
    }
    sql += QStringLiteral(" order by num_vale desc");
    for (const auto& l : linhas(conn, sql, params))
        r.vales.append(valeDe(l));
    return r;
}

// Checks number and code first, then rereads the row by the number the check found, so the caller
// gets the full Vale. The row may be gone by the second read, hence its own error. When erro is
// set, vale keeps its initial values.
ConsultaVale consultaValeResgate(Connection& conn, const QString& numero, const QString& codigo)
{
    ConsultaVale r;
    // The same check as the voucher dialog's, so a voucher spent in a settlement (date of use,
    // no order) is spent here as well.
    const auto c = finance::liquidacao::confereResgate(conn, numero, codigo);
    if (!c.erro.isEmpty()) {
        r.erro = c.erro;
        return r;
    }
    const auto v = leVale(conn, c.vale.numVale);
    if (!v) {
        r.erro = QStringLiteral("Vale não encontrado");
        return r;
    }
    r.vale = *v;
    return r;
}

} // namespace kiv::sales::caixa
