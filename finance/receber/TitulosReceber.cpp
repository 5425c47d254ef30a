/*
 * Writes contas_receber for orders, sales invoices and service orders, and answers two credit
 * questions about a customer. Order titles are inserted from the pedidos row, which supplies the
 * issue date and proves that the order exists; invoice and service titles take the server's
 * current date. Later calls work on the row by its id or by its order number. Nothing here opens
 * or commits a transaction, so a thrown error leaves the rollback to the caller.
 */
#include "finance/receber/TitulosReceber.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/RowValues.h"
#include "platform/db/SqlParams.h"

#include <algorithm>

namespace kiv::finance::receber {

using platform::db::Connection;
using platform::db::Params;
using platform::db::Repeat;

namespace {

// Zero means no code, so the column gets null instead of a code 0 that no look-up row need have.
// Other values, negative ones included, pass unchanged.
QVariant iv(int v) { return v ? QVariant(v) : QVariant(); }
// Tests isNull and not isEmpty: a string that is empty but not null is stored as an empty text.
QVariant tv(const QString& s) { return s.isNull() ? QVariant() : QVariant(s); }

Params parametros(const QList<std::pair<QString, QVariant>>& lista)
{
    Params p;
    for (const auto& [nome, valor] : lista)
        p.add(nome).setValue(valor);
    return p;
}

} // namespace

int insereTituloPedido(Connection& conn, const TituloPedido& t)
{
    // Selecting from pedidos instead of using a values list makes a missing order insert nothing,
    // which the row count below detects. The :pedido parameter serves both the column and the
    // filter.
    const auto r = conn.exec(
        QStringLiteral("insert into contas_receber (titulo, id_cliente, num_pedido, id_os, codigo_tipo_titulo,"
                       " operacao_cobranca, localizacao, valor, data_vencimento, data_emissao, status)"
                       " select :titulo, :cliente, :pedido, :os, :tipo, :operacao, :local, :valor, :vencimento,"
                       " p.data_pedido, 'NORMAL' from pedidos p where p.num_pedido = :pedido"
                       " returning id_contas_receber"),
        parametros({{QStringLiteral("titulo"), t.titulo}, {QStringLiteral("cliente"), t.idCliente},
                    {QStringLiteral("pedido"), t.numPedido}, {QStringLiteral("os"), tv(t.idOs)},
                    {QStringLiteral("tipo"), iv(t.tipoTitulo)}, {QStringLiteral("operacao"), iv(t.operacaoCobranca)},
                    {QStringLiteral("local"), iv(t.localizacao)}, {QStringLiteral("valor"), QVariant::fromValue(t.valor)},
                    {QStringLiteral("vencimento"), t.vencimento}}),
        Repeat::Never, QStringLiteral("gera_titulo_receber"));
    if (r.rows() == 0)
        throw platform::db::DbError(QStringLiteral("Pedido %1 não encontrado").arg(t.numPedido));
    return r.text(0, 0).toInt();
}

// Writes all titles with one statement by passing each column as an array. A single title takes
// the simpler insert, and an empty list returns before any SQL runs.
QList<int> insereTitulosPedido(Connection& conn, const QList<TituloPedido>& titulos)
{
    if (titulos.size() == 1)
        return {insereTituloPedido(conn, titulos.first())};
    QList<int> ids;
    if (titulos.isEmpty())
        return ids;
    // One list per column, matched by position: element i of each list belongs to title i. A new
    // column must be appended in every pass of the loop, nulls included, or unnest would pair
    // values of different titles.
    QVariantList titulo, cliente, pedido, os, tipo, operacao, local, valor, vencimento;
    for (const TituloPedido& t : titulos) {
        titulo << t.titulo;
        cliente << t.idCliente;
        pedido << t.numPedido;
        os << tv(t.idOs);
        tipo << iv(t.tipoTitulo);
        operacao << iv(t.operacaoCobranca);
        local << iv(t.localizacao);
        valor << QVariant::fromValue(t.valor);
        vencimento << t.vencimento;
    }
    using platform::db::arrayParam;
    // The ordinality n numbers the titles as they stand in the list, and ordering by it hands out
    // ids in that order. The join to pedidos is an inner one, so a title whose order does not
    // exist drops out without an SQL error.
    const auto r = conn.exec(
        QStringLiteral("insert into contas_receber (titulo, id_cliente, num_pedido, id_os, codigo_tipo_titulo,"
                       " operacao_cobranca, localizacao, valor, data_vencimento, data_emissao, status)"
                       " select l.t, l.c, l.p, l.o, l.ti, l.op, l.lo, l.v, l.ve, p.data_pedido, 'NORMAL'"
                       " from unnest(cast(:t as text[]), cast(:c as int[]), cast(:p as int[]), cast(:o as text[]),"
                       "  cast(:ti as int[]), cast(:op as int[]), cast(:lo as int[]), cast(:v as numeric[]), cast(:ve as date[]))"
                       "  with ordinality l(t, c, p, o, ti, op, lo, v, ve, n)"
                       " join pedidos p on p.num_pedido = l.p"
                       " order by l.n returning id_contas_receber"),
        {{QStringLiteral("t"), arrayParam(titulo)}, {QStringLiteral("c"), arrayParam(cliente)},
         {QStringLiteral("p"), arrayParam(pedido)}, {QStringLiteral("o"), arrayParam(os)},
         {QStringLiteral("ti"), arrayParam(tipo)}, {QStringLiteral("op"), arrayParam(operacao)},
         {QStringLiteral("lo"), arrayParam(local)}, {QStringLiteral("v"), arrayParam(valor)},
         {QStringLiteral("ve"), arrayParam(vencimento)}},
        Repeat::Never, QStringLiteral("gera_titulo_receber"));
    // Fewer rows than titles means that the join dropped some. The loop looks up each order only
    // to name the first missing one in the message; the titles already inserted remain until the
    // caller rolls back.
    if (r.rows() < titulos.size()) {
        for (const TituloPedido& t : titulos)
            if (!conn.selectValue(QStringLiteral("select 1 from pedidos where num_pedido = :n"), {{QStringLiteral("n"), t.numPedido}})
                     .isValid())
                throw platform::db::DbError(QStringLiteral("Pedido %1 não encontrado").arg(t.numPedido));
    }
    // The ids come from the sequence in the titles' order.
    for (int i = 0; i < r.rows(); ++i)
        ids << r.text(i, 0).toInt();
    // SQL does not promise the order of returned rows. Ids returned as 12, 10, 11 become 10, 11,
    // 12, so the first belongs to the first title again.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Trimming comes before cutting, so blanks do not use up the column's width: a bank of "  341 " is
// stored as "341", whereas cutting to 3 first would leave only "3". An id that matches no row
// changes nothing and raises no error here.
void gravaChequeTitulo(Connection& conn, int idContasReceber, const ChequeTitulo& c)
{
    (void)conn.exec(QStringLiteral("update contas_receber set chq_numero = :n, chq_banco = :b, chq_agencia = :a, chq_conta = :c,"
                                   " chq_cpfcnpj = :d where id_contas_receber = :id"),
                    {{QStringLiteral("n"), c.numero.trimmed().left(10)},
                     {QStringLiteral("b"), tv(c.banco.trimmed().left(3))},
                     {QStringLiteral("a"), tv(c.agencia.trimmed().left(5))},
                     {QStringLiteral("c"), tv(c.conta.trimmed().left(17))},
                     {QStringLiteral("d"), tv(c.documento.trimmed().left(17))},
                     {QStringLiteral("id"), idContasReceber}},
                    Repeat::Never);
}

void insereTituloNota(Connection& conn, const TituloNota& t)
{
    // The variant fields are bound as the caller filled them, so a null due date is stored as
    // null. Unlike the order insert, no id is returned and no existence check is made here.
    conn.execSql(QStringLiteral("insert into contas_receber (id_nf_saida, id_cliente, codigo_tipo_titulo, titulo, localizacao,"
                                " operacao_cobranca, data_emissao, data_vencimento, valor, status, impresso, boleto, boleto_dcto)"
                                " values (:id_nf_saida, :id_cliente, :tipo, :titulo, :localizacao, :operacao, current_date,"
                                " :vencimento, :valor, 'NORMAL', 'NAO', '', :dcto)"),
                 {{QStringLiteral("id_nf_saida"), t.idNfSaida},
                  {QStringLiteral("id_cliente"), t.idCliente},
                  {QStringLiteral("tipo"), t.tipoTitulo},
                  {QStringLiteral("titulo"), t.titulo},
                  {QStringLiteral("localizacao"), t.localizacao},
                  {QStringLiteral("operacao"), t.operacaoCobranca},
                  {QStringLiteral("vencimento"), t.vencimento},
                  {QStringLiteral("valor"), t.valor},
                  {QStringLiteral("dcto"), t.boletoDcto}});
}

void insereTituloOs(Connection& conn, const TituloOs& t)
{
    // The order's id is a number in the struct but is bound as text, as the batch insert above
    // also treats id_os as text.
    conn.execSql(QStringLiteral("insert into contas_receber (id_os, id_nf_servico, id_cliente, codigo_tipo_titulo, titulo,"
                                " localizacao, operacao_cobranca, data_emissao, data_vencimento, valor, status, impresso, boleto)"
                                " values (:id_os, :id_nf_servico, :id_cliente, :tipo, :titulo, :localizacao, :operacao,"
                                " current_date, :vencimento, :valor, 'NORMAL', 'NAO', '')"),
                 {{QStringLiteral("id_os"), QString::number(t.idOs)},
                  {QStringLiteral("id_nf_servico"), t.idNfServico},
                  {QStringLiteral("id_cliente"), t.idCliente},
                  {QStringLiteral("tipo"), t.tipoTitulo},
                  {QStringLiteral("titulo"), t.titulo},
                  {QStringLiteral("localizacao"), t.localizacao},
                  {QStringLiteral("operacao"), t.operacaoCobranca},
                  {QStringLiteral("vencimento"), t.vencimento},
                  {QStringLiteral("valor"), t.valor.toString()}});
}

void ligaTituloNota(Connection& conn, int idContasReceber, int idNfSaida, const QString& boletoDcto,
                    const std::optional<QDate>& vencimento)
{
    // Two statements are used so that an absent date leaves data_vencimento as it was; binding a
    // null in a single statement would erase it.
    if (vencimento) {
        conn.execSql(QStringLiteral("update contas_receber set id_nf_saida= :nf, boleto_dcto= :dcto,"
                                    " data_vencimento= :venc where id_contas_receber= :id"),
                     {{QStringLiteral("nf"), idNfSaida}, {QStringLiteral("dcto"), boletoDcto},
                      {QStringLiteral("venc"), *vencimento}, {QStringLiteral("id"), idContasReceber}});
        return;
    }
    conn.execSql(QStringLiteral("update contas_receber set id_nf_saida= :nf, boleto_dcto= :dcto"
                                " where id_contas_receber= :id"),
                 {{QStringLiteral("nf"), idNfSaida}, {QStringLiteral("dcto"), boletoDcto},
                  {QStringLiteral("id"), idContasReceber}});
}

// Suppose an order has titles with invoice 40, invoice 41 and no invoice: called with 40, this
// keeps only the first. "is distinct from" matters here, because with a plain "<>" the title with
// a null invoice would compare as unknown and survive.
void apagaTitulosPedidoForaDaNota(Connection& conn, int numPedido, int idNfSaida)
{
    const Params p {{QStringLiteral("num_pedido"), numPedido}, {QStringLiteral("nf"), idNfSaida}};
    // The groupings go first because they are found through the titles; once those are deleted the
    // subselect would return nothing.
    conn.execSql(QStringLiteral("DELETE FROM contas_receber_agrupador WHERE id_contas_receber_agrupador IN"
                                " (SELECT id_contas_receber_agrupador FROM contas_receber where"
                                " num_pedido= :num_pedido and id_nf_saida is distinct from :nf)"),
                 p);
    conn.execSql(QStringLiteral("delete from contas_receber where num_pedido= :num_pedido"
                                " and id_nf_saida is distinct from :nf"),
                 p);
}

void apagaTitulosPedido(Connection& conn, int numPedido)
{
    // There is no invoice condition here, so titles already linked to one are deleted too.
    conn.execSql(QStringLiteral("delete from contas_receber where num_pedido= :num"), {{QStringLiteral("num"), numPedido}});
}

void gravaObservacaoTitulo(Connection& conn, int idContasReceber, const QString& obs)
{
    // Longer notes are cut silently at 250 characters.
    conn.execSql(QStringLiteral("update contas_receber set obs= :obs where id_contas_receber= :id"),
                 {{QStringLiteral("obs"), obs.left(250)}, {QStringLiteral("id"), idContasReceber}});
}

void defineBancoTitulo(Connection& conn, int idContasReceber, int idBanco)
{
    conn.execSql(QStringLiteral("update contas_receber set id_banco= :banco where id_contas_receber= :id"),
                 {{QStringLiteral("banco"), idBanco}, {QStringLiteral("id"), idContasReceber}});
}

platform::Decimal abertoNoLimite(Connection& conn, int idCliente)
{
    // The inner join leaves out titles without a type, and insereTituloPedido stores type 0 as
    // null, so such titles do not count. With no matching title sum returns null, which reaches
    // decimalOfText as an empty text.
    return platform::db::decimalOfText(
        conn.selectValue(QStringLiteral("select sum(r.valor) from contas_receber r join tipostitulo t on t.codigo = r.codigo_tipo_titulo"
                                        " where r.id_cliente = :id and r.data_pagamento is null and t.soma_credito = 'SIM'"),
                         {{QStringLiteral("id"), idCliente}})
            .toString());
}

bool temTituloVencido(Connection& conn, int idCliente, int tolerancia)
{
    // Both date conditions must hold, so the longer of the two delays decides. For a title due on
    // the 10th with a tolerance of 3 and 5 days of grace, the first holds from the 14th and the
    // second from the 15th, so it is overdue from the 15th. With no row the value is null and the
    // answer is false.
    return !conn.selectValue(QStringLiteral("select 1 from contas_receber r left join localizatitulo l on l.codigo = r.localizacao"
                                            " where r.id_cliente = :id and r.data_pagamento is null"
                                            " and r.data_vencimento < current_date - :tol"
                                            " and current_date >= r.data_vencimento + coalesce(l.dias, 0) limit 1"),
                             {{QStringLiteral("id"), idCliente}, {QStringLiteral("tol"), tolerancia}})
                .isNull();
}

} // namespace kiv::finance::receber
