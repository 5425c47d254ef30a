/*
 * Backs the outgoing-invoice screens with free functions that look up an order or warranty, refuse
 * it if it can't be invoiced, link orders to an invoice, create its items and run the checks
 * before sending. State lives in the database tables, and a function that can refuse returns the
 * message for the user, with an empty optional meaning go ahead. The lookups read without locking;
 * ligaPedido and recusaPedidosEmOutraNota repeat the duplicate check under a lock on the order
 * row, so their answer is the one that counts when two users work at once.
 */
#include "invoicing/telas/AcoesNfSaida.h"

#include "invoicing/NumeracaoNf.h"
#include "invoicing/transmissao/RegistroEnvios.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/text/Digits.h"

#include <QDir>

namespace kiv::invoicing::telas {

using platform::db::Params;
using platform::db::Query;

namespace {

// Builds a one-entry parameter map; the name goes without the colon that marks it in the SQL text.
Params p(const char* nome, const QVariant& v) { return Params {{QString::fromLatin1(nome), v}}; }
// Tells a row from no row by whether the first value is null, so the query has to select something
// that can't be null, such as the constant 1.
bool existe(platform::db::Connection& conn, const QString& sql, const Params& params)
{
    return !conn.selectValue(sql, params).isNull();
}
QString ufEmpresa(platform::db::Connection& conn)
{
    return conn.selectValue(QStringLiteral("select coalesce(trim(uf), '') from empresa limit 1")).toString();
}
// Has three outcomes: no value when no model 55 invoice matches, an empty string when the chosen
// invoice was never sent, otherwise the status of its newest transmission. The ligacao text is
// joined into the where clause, so it has to refer to the alias nf and contain :n, the one
// parameter bound here.
std::optional<QString> statusDe(platform::db::Connection& conn, const QString& ligacao, int numero)
{
    // The newest row among every linking invoice; an invoice never sent comes first, as it is being prepared.
    Query q(conn, QStringLiteral("select nf.id_nf_saida, (select ne.status from nf_saida_envios ne where ne.id_nf_saida ="
                                 " nf.id_nf_saida order by ne.id_nf_saida_envio desc limit 1) as status,"
                                 " (select max(ne.id_nf_saida_envio) from nf_saida_envios ne where ne.id_nf_saida ="
                                 " nf.id_nf_saida) as ultimo from nf_saida nf where nf.modelo = '55' and ")
                     + ligacao + QStringLiteral(" order by ultimo desc nulls first"));
    q.setParam(QStringLiteral("n"), numero);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    q.first();
    // With no transmission row, max() gives null, which reads as 0 here. This keeps an invoice
    // still in preparation apart from no invoice at all, which recusaDuplicada treats differently.
    if (q.fieldByName(QStringLiteral("ultimo")).asInteger() == 0)
        return QString();
    return q.fieldByName(QStringLiteral("status")).asString().trimmed();
}

} // namespace

// Positions matter: pesquisaPedido picks entries 0 and 1 by index, so reordering the list would
// change the freight text it proposes. The list is built on the first call and lives until the
// program ends, so the reference stays valid.
const QStringList& textosModFrete()
{
    static const QStringList textos {QStringLiteral("Frete por conta do remetente"),
                                     QStringLiteral("Frete por conta do destinatário"),
                                     QStringLiteral("Frete por conta de terceiros"),
                                     QStringLiteral("Transporte próprio p/conta do Remetente"),
                                     QStringLiteral("Transporte próprio p/conta do Destinatário"),
                                     QStringLiteral("Sem ocorrência de transporte")};
    return textos;
}

// Uses exists instead of a join, so an invoice comes out once however many link rows it has for
// the order.
std::optional<QString> statusNfePedido(platform::db::Connection& conn, int numPedido)
{
    return statusDe(conn,
                    QStringLiteral("exists (select 1 from nf_saida_pedidos np where np.id_nf_saida = nf.id_nf_saida"
                                   " and np.num_pedido = :n)"),
                    numPedido);
}

// A warranty has no link table: its id is stored in the invoice's num_pedido_devolucao, the same
// number criaItensDaNota later matches against id_garantia.
std::optional<QString> statusNfeGarantia(platform::db::Connection& conn, int idGarantia)
{
    return statusDe(conn, QStringLiteral("nf.num_pedido_devolucao = :n"), idGarantia);
}

// Turns a status from statusDe into a refusal. No value passes; AUTORIZADA or CARTA CORREÇÃO means
// already invoiced; empty or ERRO means the invoice can still be sent, so the order is held by
// that preparation. Other statuses, such as DENEGADA, release the order for a new invoice. The
// garantia flag changes the wording only.
std::optional<QString> recusaDuplicada(const std::optional<QString>& status, bool garantia)
{
    if (!status)
        return std::nullopt;
    // The accented status needs QStringLiteral: QLatin1String would read each UTF-8 byte of Ç and
    // Ã as a separate character and the comparison would never match.
    if (*status == QLatin1String("AUTORIZADA") || *status == QStringLiteral("CARTA CORREÇÃO"))
        return garantia ? QStringLiteral("Garantia já está faturada") : QStringLiteral("Pedido já está faturado");
    if (status->isEmpty() || *status == QLatin1String("ERRO"))
        return garantia ? QStringLiteral("Garantia está em outra preparação de nota")
                        : QStringLiteral("Pedido está em outra preparação de nota");
    return std::nullopt;
}

// Runs the refusals from first to last and returns at the first that applies, with the remaining
// fields left at their defaults; callers have to test recusa before using the rest. Nothing is
// written or locked, so the result is a proposal for the form.
PedidoDaNota pesquisaPedido(platform::db::Connection& conn, int numPedido, const QString& finnfe, int numPedidoAtual,
                            const QDateTime& agora)
{
    PedidoDaNota r;
    // The assignment inside the condition stores the refusal and tests it at once. Any model 55
    // invoice linking the order counts here, because no invoice id is passed to exclude one.
    if ((r.recusa = recusaDuplicada(statusNfePedido(conn, numPedido), false)))
        return r;
    // The left join keeps an order whose client row is missing, so an empty result can only mean
    // that the order itself doesn't exist.
    Query ped(conn, QStringLiteral("select p.*, c.nome as cliente, c.uf from pedidos as p left join clientes as c"
                                   " on c.id_cliente = p.codigo_cliente where p.num_pedido = :n"));
    ped.setParam(QStringLiteral("n"), numPedido);
    ped.open();
    if (ped.isEmpty()) {
        r.recusa = QStringLiteral("Pedido não encontrado");
        return r;
    }
    const QString situacao = ped.fieldByName(QStringLiteral("situacao")).asString().trimmed();
    // The total is checked for NORMAL invoices only; with another finnfe an order totalling zero
    // goes through.
    if (situacao == QLatin1String("NAO ATENDIDO"))
        r.recusa = QStringLiteral("Pedido não atendido não pode ser faturado");
    else if (situacao == QLatin1String("EXCLUIDO"))
        r.recusa = QStringLiteral("Pedido excluido não pode ser faturado");
    else if (situacao == QLatin1String("CANCELADO"))
        r.recusa = QStringLiteral("Pedido cancelado não pode ser faturado");
    else if (finnfe == QLatin1String("NORMAL")
             && ped.fieldByName(QStringLiteral("total_liquido")).asDecimal() <= Decimal())
        r.recusa = QStringLiteral("Pedido sem itens");
    if (r.recusa)
        return r;
    Query emp(conn, QStringLiteral("select * from empresa limit 1"));
    emp.open();
    // The cash desk is looked up only when the company setting is NAO; with another value an order
    // can be invoiced without a caixa row.
    if (emp.fieldByName(QStringLiteral("fatura_sem_caixa")).asString().trimmed() == QLatin1String("NAO")
        && !existe(conn, QStringLiteral("select 1 from caixa where num_pedido = :n limit 1"), p("n", numPedido))) {
        r.recusa = QStringLiteral("Pedido não passou no caixa");
        return r;
    }
    // A service order with a null situacao has to block as well. The coalesce in the filter turns
    // null into an empty string, which differs from FECHADA, and the one in the select list keeps
    // the returned value from being null, so a null result means that no open service order uses
    // these parts.
    const QVariant os = conn.selectValue(QStringLiteral("select coalesce(trim(situacao), '') from os where num_pedido_pecas = :n"
                                                        " and coalesce(trim(situacao), '') <> 'FECHADA' order by id_os limit 1"),
                                         p("n", numPedido));
    if (!os.isNull()) {
        r.recusa = QStringLiteral("Pedido vinculado a uma OS não fechada não pode faturar");
        return r;
    }
    // Unlike the parts order above, a consumption order is refused whatever the state of its
    // service order.
    if (existe(conn, QStringLiteral("select 1 from os where num_pedido_consumo = :n limit 1"), p("n", numPedido))) {
        r.recusa = QStringLiteral("Pedido de consumo de uma OS não pode faturar");
        return r;
    }
    r.codigoCliente = ped.fieldByName(QStringLiteral("codigo_cliente")).asInteger();
    r.cliente = ped.fieldByName(QStringLiteral("cliente")).asString().trimmed();
    // Wraps the listing query in a count, so the number shown and the list itself follow the same
    // rule. The order being searched is left out through :n.
    r.outrosEmAberto = conn.selectValue(QStringLiteral("select count(*) from (") + sqlPedidosEmAberto() + QStringLiteral(") x"),
                                        Params {{QStringLiteral("cliente"), r.codigoCliente}, {QStringLiteral("n"), numPedido}})
                           .toInt();
    r.dataDuplicata = agora.date();
    // With PEDIDO as the base, the date comes from numPedidoAtual, not from the order being
    // searched. If that order isn't found, the result is an invalid date, not today's.
    if (emp.fieldByName(QStringLiteral("data_base_duplicata")).asString().trimmed() == QLatin1String("PEDIDO")) {
        const QVariant d = conn.selectValue(QStringLiteral("select data_pedido from pedidos where num_pedido = :n"),
                                            p("n", numPedidoAtual));
        r.dataDuplicata = d.toDate();
    }
    // An order may have several payment rows at the cash desk; the one with the highest id is
    // taken.
    Query cm(conn, QStringLiteral("select cm.id_modalidade_pagamento, cm.id_prazo_pagamento from caixa_modalidades cm"
                                  " join caixa c on c.id_caixa = cm.id_caixa where c.num_pedido = :n"
                                  " order by cm.id_caixa_modalidades desc limit 1"));
    cm.setParam(QStringLiteral("n"), numPedido);
    cm.open();
    const int mod = cm.isEmpty() ? 0 : cm.fieldByName(QStringLiteral("id_modalidade_pagamento")).asInteger();
    const int prazo = cm.isEmpty() ? 0 : cm.fieldByName(QStringLiteral("id_prazo_pagamento")).asInteger();
    // What was paid at the cash desk wins over what the order says, decided separately for each
    // field. With modality 3 and term 0 at the desk, the invoice gets modality 3 and the order's
    // own payment condition.
    r.modalidade = mod >= 1 ? mod : ped.fieldByName(QStringLiteral("codigo_modalidade")).asInteger();
    r.condicao = prazo >= 1 ? prazo : ped.fieldByName(QStringLiteral("codigo_cond_pag")).asInteger();
    // Weighs what the customer kept: with 10 units ordered, 2 returned and 1.5 gross each, the
    // item adds (10 - 2) * 1.5 = 12. A product without a weight, or missing from produtos, adds 0.
    // The sum has no group by, so there is one row even for an order without items.
    Query pesos(conn, QStringLiteral("select coalesce(sum(coalesce(pr.peso_bruto, 0) * (coalesce(i.quantidade, 0)"
                                     " - coalesce(i.quantidade_devolvida, 0))), 0) as pesob,"
                                     " coalesce(sum(coalesce(pr.peso_liquido, 0) * (coalesce(i.quantidade, 0)"
                                     " - coalesce(i.quantidade_devolvida, 0))), 0) as pesol"
                                     " from itens_pedido i left join produtos pr on pr.id_produto = i.id_produto"
                                     " where i.num_pedido = :n"));
    pesos.setParam(QStringLiteral("n"), numPedido);
    pesos.open();
    r.pesob = pesos.fieldByName(QStringLiteral("pesob")).asDecimal();
    r.pesol = pesos.fieldByName(QStringLiteral("pesol")).asDecimal();
    // The carrier is looked at only when the order charges freight; otherwise modfrete, vfrete and
    // transportadora keep their defaults. A carrier on the order moves the text from entry 0 to
    // entry 1.
    if (ped.fieldByName(QStringLiteral("valor_frete")).asDecimal() > Decimal()) {
        r.modfrete = textosModFrete().at(0);
        r.vfrete = ped.fieldByName(QStringLiteral("valor_frete")).asDecimal();
        if (const int t = ped.fieldByName(QStringLiteral("codigo_transportadora")).asInteger(); t > 0) {
            r.modfrete = textosModFrete().at(1);
            r.transportadora = t;
        }
    }
    const QString uf = ped.fieldByName(QStringLiteral("uf")).asString().trimmed();
    // The two UF codes decide the operation: equal ones give 5102, different ones 6102. Both sides
    // are trimmed first, as padding would make equal states look different.
    r.natop = ufEmpresa(conn) != uf ? QStringLiteral("6102") : QStringLiteral("5102");
    return r;
}

// Takes :cliente and :n, which the caller has to bind. An order counts as open when it is ATENDIDO
// and has no link row at all, so one linked to an unsent invoice or to one of another model is
// left out too. The quoted aliases are the result's column names, capitals included.
QString sqlPedidosEmAberto()
{
    return QStringLiteral("select p.num_pedido as \"Pedido\", c.nome as \"Cliente\", p.data_pedido as \"Data\","
                          " p.total_liquido as \"Total\" from pedidos p left join clientes c on c.id_cliente = p.codigo_cliente"
                          " where p.codigo_cliente = :cliente and trim(p.situacao) = 'ATENDIDO' and p.num_pedido <> :n"
                          " and not exists (select 1 from nf_saida_pedidos np where np.num_pedido = p.num_pedido)");
}

namespace {

// The other NF-e invoices linking the order, each with its newest transmission's status and its link.
struct OutraNota {
    QString status;        // empty: never sent
    qint64 ligacao = 0;    // its nf_saida_pedidos row
};
// Grouping by invoice folds repeated links into one entry and keeps the oldest link id, which
// recusaOutras uses as the age of the claim. An invoice never sent comes back with an empty
// status, the form recusaDuplicada expects.
QList<OutraNota> outrasNotas(platform::db::Connection& conn, int numPedido, int idNfSaida)
{
    Query q(conn, QStringLiteral("select coalesce((select trim(ne.status) from nf_saida_envios ne where ne.id_nf_saida ="
                                 " nf.id_nf_saida order by ne.id_nf_saida_envio desc limit 1), '') as status,"
                                 " min(np.id_nf_saida_pedidos) as ligacao from nf_saida_pedidos np join nf_saida nf"
                                 " on nf.id_nf_saida = np.id_nf_saida where np.num_pedido = :n and nf.modelo = '55'"
                                 " and nf.id_nf_saida <> :id group by nf.id_nf_saida"));
    q.setParam(QStringLiteral("n"), numPedido);
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.open();
    QList<OutraNota> r;
    for (q.first(); !q.eof(); q.next())
        r << OutraNota {q.fieldByName(QStringLiteral("status")).asString().trimmed(),
                        q.fieldByName(QStringLiteral("ligacao")).asInt64()};
    return r;
}

// The order's row locked: whoever links or saves it next waits and then sees this link.
void travaPedido(platform::db::Connection& conn, int numPedido)
{
    (void)conn.selectValue(QStringLiteral("select num_pedido from pedidos where num_pedido = :n for update"),
                           p("n", numPedido));
}

// `ligacao` is this invoice's own link (0: not linked yet, so any preparation elsewhere is older).
std::optional<QString> recusaOutras(platform::db::Connection& conn, int numPedido, int idNfSaida, qint64 ligacao)
{
    // Settles which of several invoices may keep the order. An authorised one elsewhere refuses it
    // in any case; one in preparation refuses it only if its link is older. If this invoice has
    // link 40 and another draft 35, this one is refused; if the other has 52, this one passes and
    // the other is refused when its turn comes, so two drafts can't block each other.
    for (const OutraNota& o : outrasNotas(conn, numPedido, idNfSaida)) {
        const auto r = recusaDuplicada(o.status, false);
        if (!r)
            continue;
        const bool autorizada = o.status == QLatin1String("AUTORIZADA") || o.status == QStringLiteral("CARTA CORREÇÃO");
        if (autorizada || ligacao == 0 || o.ligacao < ligacao)
            return r;
    }
    return std::nullopt;
}

} // namespace

// Returns no value both when the link is created and when it was already there, so calling it
// twice adds no second row.
std::optional<QString> ligaPedido(platform::db::Connection& conn, int idNfSaida, int numPedido)
{
    const Params ps {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("n"), numPedido}};
    platform::db::Savepoint unidade(conn);
    // The lock has to come before both checks. Without it, two sessions could each find the order
    // free and each insert a link.
    travaPedido(conn, numPedido);
    if (existe(conn, QStringLiteral("select 1 from nf_saida_pedidos where id_nf_saida = :id and num_pedido = :n"), ps))
        return std::nullopt;
    // Passes 0 as its own link because none exists yet, so a preparation elsewhere is enough to
    // refuse.
    if (auto r = recusaOutras(conn, numPedido, idNfSaida, 0))
        return r;
    conn.execSql(QStringLiteral("insert into nf_saida_pedidos (id_nf_saida, num_pedido) values (:id, :n)"), ps);
    unidade.commit();
    return std::nullopt;
}

// Checks again the orders already linked to the invoice, since an invoice elsewhere may have
// claimed one in the meantime. The row locks last only as long as the surrounding transaction, so
// the caller needs one open through the work that relies on the answer.
std::optional<QString> recusaPedidosEmOutraNota(platform::db::Connection& conn, int idNfSaida)
{
    // Sorting by order number makes sessions lock shared orders in the same sequence; if one took
    // 10 then 20 and another 20 then 10, they could deadlock. The min() gives the age of this
    // invoice's own claim.
    Query q(conn, QStringLiteral("select num_pedido, min(id_nf_saida_pedidos) as ligacao from nf_saida_pedidos"
                                 " where id_nf_saida = :id group by num_pedido order by num_pedido"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        const int n = q.fieldByName(QStringLiteral("num_pedido")).asInteger();
        travaPedido(conn, n);
        if (auto r = recusaOutras(conn, n, idNfSaida, q.fieldByName(QStringLiteral("ligacao")).asInt64()))
            return r;
    }
    return std::nullopt;
}

bool pedidoGerouNfce(platform::db::Connection& conn, int numPedido)
{
    return transmissao::RegistroEnvios(conn).pedidoAutorizado(numPedido, QStringLiteral("65"));
}

// The warranty counterpart of pesquisaPedido. existe becomes true only once the row is found, so
// it stays false after a duplicate refusal, even though the warranty may exist.
GarantiaDaNota pesquisaGarantia(platform::db::Connection& conn, int idGarantia, const QString& finnfe)
{
    GarantiaDaNota r;
    if ((r.recusa = recusaDuplicada(statusNfeGarantia(conn, idGarantia), true)))
        return r;
    Query g(conn, QStringLiteral("select g.*, f.razao_social, f.uf from garantias as g left join fornecedores as f"
                                 " on f.codigo = g.id_fornecedor where g.id_garantia = :id"));
    g.setParam(QStringLiteral("id"), idGarantia);
    g.open();
    if (!g.isEmpty() && g.fieldByName(QStringLiteral("id_transportadora")).asInteger() > 0)
        r.transportadora = g.fieldByName(QStringLiteral("id_transportadora")).asInteger();
    if (g.isEmpty()) {
        r.recusa = QStringLiteral("Pedido não encontrado");
        return r;
    }
    r.existe = true;
    r.frete = g.fieldByName(QStringLiteral("frete")).asString().trimmed();
    r.fornecedor = g.fieldByName(QStringLiteral("razao_social")).asString().trimmed();
    const QString uf = g.fieldByName(QStringLiteral("uf")).asString().trimmed();
    // Same UF comparison as for orders, but against the supplier, and with the codes 6202 and
    // 5202.
    r.natop = ufEmpresa(conn) != uf ? QStringLiteral("6202") : QStringLiteral("5202");
    // The payment method is found by the start of its description, not by a fixed code: DEVOLUCAO
    // looks for SEM PAGAMENTO and GARANTIA for OUTROS. Another finnfe leaves modalidade at its
    // default.
    const QString inicio = finnfe == QLatin1String("DEVOLUCAO") ? QStringLiteral("SEM PAGAMENTO")
                           : finnfe == QLatin1String("GARANTIA") ? QStringLiteral("OUTROS")
                                                                 : QString();
    // Only active methods count, and the first by description wins; if none matches, the null
    // result turns into 0.
    if (!inicio.isEmpty())
        r.modalidade = conn.selectValue(QStringLiteral("select codigo from modalidadepag where ativo = 'SIM' and"
                                                       " upper(descricao) like :d order by descricao limit 1"),
                                        p("d", QString(inicio + QLatin1Char('%'))))
                           .toInt();
    // Picks an active condition without instalments; a null parcelas counts as 0. If there is
    // none, the condition is 0.
    r.condicao = conn.selectValue(QStringLiteral("select codigo from condicaopag where ativo = 'SIM' and coalesce(parcelas, 0) = 0"
                                                 " order by descricao limit 1"))
                     .toInt();
    r.obs = g.fieldByName(QStringLiteral("obs")).asString().trimmed();
    return r;
}

// Adds a further order to an invoice that already has a main one. Besides added and refused there
// is a silent third result, with neither adicionado nor recusa set: the order was already on this
// invoice, or it belongs to a different client than the main order.
Agrupamento agrupaPedido(platform::db::Connection& conn, int idNfSaida, int numPedido, int numPedidoPrincipal)
{
    Agrupamento r;
    const Params ps {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("n"), numPedido}};
    // Has to come before the duplicate check, which doesn't exclude this invoice and would refuse
    // an order for being linked to it.
    if (existe(conn, QStringLiteral("select 1 from nf_saida_pedidos where id_nf_saida = :id and num_pedido = :n"), ps))
        return r;
    // An early answer without a lock. Another session may still link the order before the insert,
    // which is why ligaPedido checks again.
    if ((r.recusa = recusaDuplicada(statusNfePedido(conn, numPedido), false)))
        return r;
    Query ped(conn, QStringLiteral("select * from pedidos where num_pedido = :n"));
    ped.setParam(QStringLiteral("n"), numPedido);
    ped.open();
    if (ped.isEmpty())
        r.recusa = QStringLiteral("Pedido não encontrado");
    else if (ped.fieldByName(QStringLiteral("situacao")).asString().trimmed() == QLatin1String("NAO ATENDIDO"))
        r.recusa = QStringLiteral("Pedido não atendido não pode ser faturado");
    else if (ped.fieldByName(QStringLiteral("total_liquido")).asDecimal() <= Decimal())
        r.recusa = QStringLiteral("Pedido sem itens");
    else if (conn.selectValue(QStringLiteral("select coalesce(trim(fatura_sem_caixa), '') from empresa limit 1")).toString()
                 == QLatin1String("NAO")
             && !existe(conn, QStringLiteral("select 1 from caixa where num_pedido = :n limit 1"), p("n", numPedido)))
        r.recusa = QStringLiteral("Pedido não passou no caixa");
    if (r.recusa)
        return r;
    // A main order that isn't found gives client 0, so an order with a real client won't match it.
    const int clientePrincipal = conn.selectValue(QStringLiteral("select codigo_cliente from pedidos where num_pedido = :n"),
                                                  p("n", numPedidoPrincipal))
                                     .toInt();
    if (ped.fieldByName(QStringLiteral("codigo_cliente")).asInteger() != clientePrincipal)
        return r;
    if ((r.recusa = ligaPedido(conn, idNfSaida, numPedido)))
        return r;
    r.adicionado = true;
    return r;
}

// Once its last link is gone, an ATENDIDO order shows up again in sqlPedidosEmAberto.
void desagrupaPedido(platform::db::Connection& conn, int idNfSaida, int numPedido)
{
    conn.execSql(QStringLiteral("delete from nf_saida_pedidos where id_nf_saida= :id_nf_saida and num_pedido= :num_pedido"),
                 Params {{QStringLiteral("id_nf_saida"), idNfSaida}, {QStringLiteral("num_pedido"), numPedido}});
}

// Adds up the freight of the linked orders; without a group by the sum has one row even for an
// invoice without orders, and the coalesce makes it 0.
Decimal freteDosPedidos(platform::db::Connection& conn, int idNfSaida)
{
    Query q(conn, QStringLiteral("select coalesce(sum(coalesce(p.valor_frete, 0)), 0) as frete from nf_saida_pedidos np"
                                 " join pedidos p on p.num_pedido = np.num_pedido where np.id_nf_saida = :id"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.open();
    return q.fieldByName(QStringLiteral("frete")).asDecimal();
}

// Returns the orders by link id, not by order number.
QList<int> pedidosDaNota(platform::db::Connection& conn, int idNfSaida)
{
    Query q(conn, QStringLiteral("select num_pedido from nf_saida_pedidos where id_nf_saida = :id order by id_nf_saida_pedidos"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.open();
    QList<int> r;
    for (q.first(); !q.eof(); q.next())
        r << q.fieldByName(QStringLiteral("num_pedido")).asInteger();
    return r;
}

// Stops at the first order that fails, so the message describes one order even when several have
// problems. An empty list passes.
std::optional<QString> recusaPedidosEmissao(platform::db::Connection& conn, const QList<int>& pedidos)
{
    for (int n : pedidos) {
        if (existe(conn, QStringLiteral("select 1 from contas_receber where num_pedido= :num_pedido and numero_no_banco <> :num"),
                   Params {{QStringLiteral("num_pedido"), n}, {QStringLiteral("num"), QString()}}))
            return QStringLiteral("Pedido com boleto não pode ser transmitido");
        // An order that doesn't exist yields an empty string here and is refused like one that
        // isn't ATENDIDO.
        if (conn.selectValue(QStringLiteral("select coalesce(trim(situacao), '') from pedidos where num_pedido = :n"), p("n", n))
                .toString()
            != QLatin1String("ATENDIDO"))
            return QStringLiteral("Somente pedidos atendidos podem gerar nota");
    }
    return std::nullopt;
}

// Looks at the whole transmission history, not just the newest row, so an authorised or denied
// transmission still counts after a later one with another status.
bool nfeJaTransmitida(platform::db::Connection& conn, int idNfSaida)
{
    return existe(conn, QStringLiteral("select 1 from nf_saida_envios where id_nf_saida = :id and trim(status) in"
                                       " ('AUTORIZADA', 'DENEGADA') limit 1"),
                  p("id", idNfSaida));
}

// A null condition and a missing order both read as 0, so idCondicao 0 counts as equal to them.
bool condicaoDiferenteDoPedido(platform::db::Connection& conn, int numPedido, int idCondicao)
{
    return conn.selectValue(QStringLiteral("select coalesce(codigo_cond_pag, 0) from pedidos where num_pedido = :n"),
                            p("n", numPedido))
               .toInt()
           != idCondicao;
}

// Returns the number of rows inserted. A 0 means either that the invoice already had items, which
// are left untouched, or that nothing qualified. Only product and brand are copied; quantities and
// prices aren't filled in here.
int criaItensDaNota(platform::db::Connection& conn, int idNfSaida, const QString& tipoFaturamento, int numPedidoDevolucao,
                    const QList<int>& pedidos)
{
    if (existe(conn, QStringLiteral("select 1 from nf_saida_itens where id_nf_saida = :id limit 1"), p("id", idNfSaida)))
        return 0;
    // Opens a transaction only if the caller has none, so the items of several orders are saved
    // together. Inside the caller's transaction nothing is committed here, and the caller decides.
    std::optional<platform::db::Transaction> propria;
    if (!conn.inTransaction())
        propria.emplace(conn);
    qint64 feitos = 0;
    // Any type but CLIENTE takes the items from the warranty numbered numPedidoDevolucao and
    // ignores pedidos.
    if (tipoFaturamento != QLatin1String("CLIENTE")) {
        feitos = conn.execSql(QStringLiteral("insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select :id,"
                                             " id_produto, codigo_marca from itens_garantia where id_garantia = :g"
                                             " order by sequencia"),
                              Params {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("g"), numPedidoDevolucao}});
    } else {
        // Takes the orders in list order and the items in their order within each. An item fully
        // returned, such as 5 ordered and 5 returned, is skipped, and so is one whose product
        // isn't marked gera_nf SIM or no longer exists.
        for (int n : pedidos)
            feitos += conn.execSql(QStringLiteral("insert into nf_saida_itens (id_nf_saida, id_produto, id_marca) select :id,"
                                                  " i.id_produto, i.codigo_marca from itens_pedido as i join produtos as pr"
                                                  " on pr.id_produto = i.id_produto where i.num_pedido = :n and"
                                                  " coalesce(i.quantidade, 0) - coalesce(i.quantidade_devolvida, 0) > 0"
                                                  " and trim(pr.gera_nf) = 'SIM' order by i.item_pedido"),
                                   Params {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("n"), n}});
    }
    if (propria)
        propria->commit();
    return static_cast<int>(feitos);
}

// The comparison is exact, with no tolerance for rounding: an invoice of 100.00 split into three
// instalments of 33.33 sums to 99.99 and is refused until one of them carries the missing cent.
// Missing values count as 0, so an invoice of 0 without instalments passes.
std::optional<QString> recusaFaturas(platform::db::Connection& conn, int idNfSaida)
{
    Query q(conn, QStringLiteral("select coalesce((select vnf from nf_saida where id_nf_saida = :id), 0) as vnf,"
                                 " coalesce((select sum(vdup) from nf_saida_faturas where id_nf_saida = :id), 0) as soma"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.open();
    if (q.fieldByName(QStringLiteral("soma")).asDecimal() != q.fieldByName(QStringLiteral("vnf")).asDecimal())
        return QStringLiteral("Total das faturas diferente do total da NF");
    return std::nullopt;
}

// Adds a slash only if the folder ends in neither kind of separator, so "/dfe" and "/dfe/" both
// lead to "/dfe/nfe/". An empty folder stays empty, which makes the path relative to the working
// directory.
QString arquivoNfe(const QString& caminhoDfe, const QString& chave)
{
    QString pasta = caminhoDfe;
    if (!pasta.isEmpty() && !pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QLatin1Char('\\')))
        pasta += QLatin1Char('/');
    // The key names the file; anything but its digits could lead the path elsewhere.
    QString digitos = platform::digitsOf(chave);
    return pasta + QStringLiteral("nfe/") + digitos + QStringLiteral("-nfe.xml");
}

// Only an authorised model 55 transmission refuses here; a denied one doesn't, unlike in
// nfeJaTransmitida.
std::optional<QString> recusaSegundaVia(platform::db::Connection& conn, int idNfSaida)
{
    if (existe(conn, QStringLiteral("select 1 from nf_saida_envios as e left join nf_saida as n on e.id_nf_saida=n.id_nf_saida"
                                    " where e.id_nf_saida= :id and status= :status and modelo= :modelo"),
               Params {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("status"), QStringLiteral("AUTORIZADA")},
                       {QStringLiteral("modelo"), QStringLiteral("55")}}))
        return QStringLiteral("Nota já foi transmitida, tente reimprimir");
    return std::nullopt;
}

void registraAutorizacao(platform::db::Connection& conn, int idEnvio, int idNfSaida, int nnf, const QString& chave,
                         const QString& xml)
{
    transmissao::RegistroEnvios(conn).registraAutorizacao(idEnvio, idNfSaida, nnf, chave, xml);
}

namespace {
// Opens the query itself, so callers bind their parameters and leave it closed. It reads a single
// row, which their limit 1 or lookup by id provides. The xml is handed over as stored, while the
// other texts are trimmed.
std::optional<Envio> envioDe(Query& q)
{
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Envio {q.fieldByName(QStringLiteral("id_nf_saida_envio")).asInteger(),
                  q.fieldByName(QStringLiteral("nnf")).asInteger(),
                  q.fieldByName(QStringLiteral("chave")).asString().trimmed(),
                  q.fieldByName(QStringLiteral("status")).asString().trimmed(),
                  q.fieldByName(QStringLiteral("xml")).asString()};
}
} // namespace

// When a status occurs more than once for the invoice, the newest transmission wins.
std::optional<Envio> envioDaNota(platform::db::Connection& conn, int idNfSaida, const QString& status)
{
    Query q(conn, QStringLiteral("select * from nf_saida_envios where id_nf_saida = :id and trim(status) = :status"
                                 " order by id_nf_saida_envio desc limit 1"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    q.setParam(QStringLiteral("status"), status);
    return envioDe(q);
}

// Takes the oldest authorised transmission, where envioDaNota takes the newest, and skips rows
// whose key is AJUSTE. Without the coalesce, a null key would make the comparison null and drop
// that row as well.
std::optional<Envio> envioAutorizado(platform::db::Connection& conn, int idNfSaida)
{
    Query q(conn, QStringLiteral("select * from nf_saida_envios where id_nf_saida = :id and trim(status) = 'AUTORIZADA'"
                                 " and coalesce(trim(chave), '') <> 'AJUSTE' order by id_nf_saida_envio limit 1"));
    q.setParam(QStringLiteral("id"), idNfSaida);
    return envioDe(q);
}

std::optional<Envio> envioPorId(platform::db::Connection& conn, int idEnvio)
{
    Query q(conn, QStringLiteral("select * from nf_saida_envios where id_nf_saida_envio = :id"));
    q.setParam(QStringLiteral("id"), idEnvio);
    return envioDe(q);
}

// An order that isn't found gives 0.
int clienteDoPedido(platform::db::Connection& conn, int numPedido)
{
    return conn.selectValue(QStringLiteral("select codigo_cliente, num_pedido from pedidos where num_pedido = :num "),
                            p("num", numPedido))
        .toInt();
}

// Writes to the client's NFE contacts: the first goes to para and the others to the copies, after
// emailCopia if one is given. Without a contact, or with a blank first address, there is no
// recipient and the result is empty, even if emailCopia is filled in.
std::optional<DestinoEmail> destinoEmailNfe(platform::db::Connection& conn, int idCliente, const QString& emailCopia)
{
    Query q(conn, QStringLiteral("select * from clientes_contatos where id_cliente = :id and setor = :servico"));
    q.setParam(QStringLiteral("id"), idCliente);
    q.setParam(QStringLiteral("servico"), QStringLiteral("NFE"));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    DestinoEmail d;
    if (!emailCopia.trimmed().isEmpty())
        d.copias << emailCopia.trimmed();
    for (q.first(); !q.eof(); q.next()) {
        const QString email = q.fieldByName(QStringLiteral("email")).asString().trimmed().toLower();
        if (q.recNo() == 1)
            d.para = email;
        else
            d.copias << email;
    }
    if (d.para.isEmpty())
        return std::nullopt;
    return d;
}

// The invoice's oldest receivable decides; 0 means that there is none or that it has no client.
int clienteDasContasReceber(platform::db::Connection& conn, int idNfSaida)
{
    return conn.selectValue(QStringLiteral("select coalesce(id_cliente, 0) from contas_receber where id_nf_saida = :id"
                                           " order by id_contas_receber limit 1"),
                            p("id", idNfSaida))
        .toInt();
}

// False for a blank status and for ERRO, the two that recusaDuplicada treats as still in
// preparation; true for every other status.
bool envioPedeSenha(const QString& status)
{
    const QString s = status.trimmed();
    return !s.isEmpty() && s != QLatin1String("ERRO");
}

bool envioNuncaApagado(const QString& status)
{
    // The authority's record of an issued document: losing it would also free its number for another invoice.
    return status.trimmed() == QLatin1String("AUTORIZADA");
}

// Uses up an invoice number without a real sale: it creates a stub invoice marked AJUSTE, reserves
// a number for it and records the adjustment. The row comes first because the reservation needs
// its id, and the single transaction keeps a failure halfway from leaving a stub without its
// number or record.
NumeroConsumido consomeNumeroNfe(platform::db::Connection& conn, int idUsuario)
{
    platform::db::Transaction t(conn);
    NumeroConsumido r;
    r.idNfSaida = conn.selectValue(QStringLiteral("insert into nf_saida (id_usuario, demi, modelo, natop) values"
                                                  " (:u, current_date, '55', 'AJUSTE') returning id_nf_saida"),
                                   p("u", idUsuario))
                      .toInt();
    r.nnf = reservaNumeroNf(conn, r.idNfSaida, QStringLiteral("NFE"));
    transmissao::RegistroEnvios(conn).insereAjuste(r.idNfSaida, r.nnf);
    t.commit();
    return r;
}

// Accepts a key only if some transmission in this database carries it, whatever its status or
// invoice. The trimmed form is both looked up and stored, so stray spaces from typing neither
// cause a refusal nor end up in the table.
std::optional<QString> adicionaReferenciada(platform::db::Connection& conn, int idNfSaida, const QString& chave)
{
    const QString c = chave.trimmed();
    if (c.isEmpty()
        || conn.selectValue(QStringLiteral("select 1 from nf_saida_envios where chave= :chave limit 1"),
                            {{QStringLiteral("chave"), c}})
               .isNull())
        return QStringLiteral("Chave não localizada no sistema");
    conn.execSql(QStringLiteral("insert into nf_saida_referenciadas (id_nf_saida, chave) values (:id, :chave)"),
                 {{QStringLiteral("id"), idNfSaida}, {QStringLiteral("chave"), c}});
    return std::nullopt;
}

// Releases all the orders of the invoice at once, where desagrupaPedido releases one.
void desligaPedidos(platform::db::Connection& conn, int idNfSaida)
{
    conn.execSql(QStringLiteral("delete from nf_saida_pedidos where id_nf_saida = :id"), Params {{QStringLiteral("id"), idNfSaida}});
}

// Expects the id of the nf_saida_devolucao row, not of the invoice, and so removes a single entry.
void apagaDevolucao(platform::db::Connection& conn, int idNfSaidaDevolucao)
{
    conn.execSql(QStringLiteral("delete from nf_saida_devolucao where id_nf_saida_devolucao = :id"),
                 Params {{QStringLiteral("id"), idNfSaidaDevolucao}});
}

// Takes the id of the reference row itself, as apagaDevolucao does with its own table; an invoice
// id here would hit an unrelated row.
void apagaReferenciada(platform::db::Connection& conn, int idNfSaidaReferenciada)
{
    conn.execSql(QStringLiteral("delete from nf_saida_referenciadas where id_nf_saida_referenciada = :id"),
                 Params {{QStringLiteral("id"), idNfSaidaReferenciada}});
}

// Emptying the items is also what lets criaItensDaNota fill the invoice again, since it does
// nothing while one is left.
void apagaItensNota(platform::db::Connection& conn, int idNfSaida)
{
    conn.execSql(QStringLiteral("delete from nf_saida_itens where id_nf_saida = :id"), Params {{QStringLiteral("id"), idNfSaida}});
}

// The model 65 counterpart of consomeNumeroNfe, with the same three steps in one transaction. It
// returns the id of the stub invoice, not the number used up. The series has to be in the row
// before the reservation, which is given only the id and the document type.
int consomeNumeroNfce(platform::db::Connection& conn, const QString& serie)
{
    platform::db::Transaction t(conn);
    // In the workstation's series, whose counter the increment moves.
    const int id = conn.selectValue(QStringLiteral("insert into nf_saida (demi, modelo, natop, serie) values (current_date, '65',"
                                                   " 'AJUSTE', :serie) returning id_nf_saida"),
                                    p("serie", serie))
                       .toInt();
    // The number is taken under the numbering lock, so another workstation never gets it.
    const int numero = reservaNumeroNf(conn, id, QStringLiteral("NFCE"));
    transmissao::RegistroEnvios(conn).insereAjuste(id, numero);
    t.commit();
    return id;
}

} // namespace kiv::invoicing::telas
