/*
 * Builds and runs the SQL behind the telemarketing work: which clients are due for a call, what
 * they bought and owe, the recording of contacts, client maintenance, rankings and text reports.
 * Screens pass in a connection, a Relogio for the dates and a Visao that says whether one seller's
 * clients or everybody's are meant. Each reader appends conditions to a statement together with
 * their named parameters and gets rows back. Contacts are written to clientes_telemarketing, while
 * the dates the lists filter on sit on clientes, so gravaContato updates both in one transaction.
 * The recusa functions check input beforehand and write nothing.
 */
#include "sales/telemarketing/Agenda.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "registers/clientes/ClientesGravacao.h"
#include "sales/telefone/AtendimentoTele.h"

#include <algorithm>

namespace kiv::sales::telemarketing {

using platform::db::Params;
using platform::db::keyOrNull;

namespace {

// Runs a write statement with the map's entries bound by name, so each key must match a `:name` in
// the text. The result is dropped on purpose: callers here do not look at how many rows were
// touched.
void executa(Connection& c, const QString& sql, const QVariantMap& m)
{
    Params p;
    for (auto i = m.cbegin(); i != m.cend(); ++i)
        p.add(i.key()).setValue(i.value());
    (void)c.execSql(sql, p);
}

// Columns of clientes that go into the agenda unchanged. selectAgenda and colunasAgenda both walk
// this list, which keeps the statement and the published column order in step. Each name is pasted
// after "c.", so an entry that is not a column of clientes breaks every query built on
// selectAgenda.
const QStringList kDemaisColunas {
    QStringLiteral("cep"), QStringLiteral("endereco"), QStringLiteral("numero"), QStringLiteral("complemento"),
    QStringLiteral("bairro"), QStringLiteral("cidade"), QStringLiteral("uf"), QStringLiteral("cpf"),
    QStringLiteral("identidade"), QStringLiteral("emissor"), QStringLiteral("data_emissao"), QStringLiteral("cgc"),
    QStringLiteral("inscricao"), QStringLiteral("telefone1"), QStringLiteral("telefone2"), QStringLiteral("celular"),
    QStringLiteral("data_nascimento"), QStringLiteral("mala_direta"), QStringLiteral("email"),
    QStringLiteral("data_cadastro"), QStringLiteral("observacao"), QStringLiteral("codigo_municipio_ibge"),
    QStringLiteral("optante_simples"), QStringLiteral("representante"), QStringLiteral("tipo_cliente"),
    QStringLiteral("frete"), QStringLiteral("ativo"), QStringLiteral("preco_padrao"), QStringLiteral("cnh"),
    QStringLiteral("dest_desc_nfe"), QStringLiteral("subs_tributario"), QStringLiteral("cod_ant"),
    QStringLiteral("indicador_ie"), QStringLiteral("consumidor_final"), QStringLiteral("insc_municipal"),
    QStringLiteral("data_agendamento"), QStringLiteral("hora_agendamento"), QStringLiteral("mva"),
    QStringLiteral("frete_default"), QStringLiteral("suframa"), QStringLiteral("site"), QStringLiteral("referencia"),
    QStringLiteral("atualizado_site"), QStringLiteral("data_ult_historico"), QStringLiteral("data_ult_pedido")};

// The agenda's statement up to its conditions; `:servidor` is the server date of the computed columns.
QString selectAgenda()
{
    // The plain names carry text for display and the `_1` names carry the stored values:
    // `vendedor` is the seller's name from the join, `vendedor_1` the code held on the client.
    // Code that needs a key must read the `_1` column.
    QString s = QStringLiteral(
        "select c.id_cliente, c.nome, c.fantasia, v.nome::varchar(40) as vendedor, r.razao_social::varchar(40) as razao_social, "
        "sg.descricao as segmento, t.razao_social::varchar(40) as transportadora, c.id_cliente as id_cliente_1, "
        "c.nome as nome_1, c.fantasia as fantasia_1, c.segmento as segmento_1, c.vendedor as vendedor_1, "
        "c.transportadora as transportadora_1");
    for (const QString& col : kDemaisColunas)
        s += QStringLiteral(", c.") + col;
    // The left joins keep clients whose seller, segment or carrier is not set. The lateral
    // subquery picks the newest contact by date, hour and id; its `limit 1` with `on true` gives
    // one row per client, so the agenda never repeats a client because of its history. `dias` and
    // `total` are day counts: with a server date of 10 March and a last contact on 1 March, `dias`
    // is 9, and it stays null without a contact. The text ends in a space because callers append
    // "where" directly.
    s += QStringLiteral(
        ", abs(:servidor - c.data_ult_historico) as dias, abs(:servidor - c.data_ult_pedido) as total, ult.tipo as tp "
        "from clientes c left join vendedores v on v.codigo = c.vendedor "
        "left join representacoes r on r.codigo = c.representante "
        "left join segmercado sg on sg.codigo = c.segmento "
        "left join transportadoras t on t.codigo = c.transportadora "
        "left join lateral (select th.tipo from clientes_telemarketing h left join tipo_historico th on "
        "th.id_tipo_historico = h.id_tipo_historico where h.id_cliente = c.id_cliente "
        "order by h.data desc nulls last, h.hora desc nulls last, h.id_clientes_telemarketing desc limit 1) ult on true ");
    return s;
}

QString dataCurta(const QDate& d)
{
    // An invalid date gives an empty string, as QDate::toString does.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Two clocks are kept apart: `agora` reads the workstation's time, `dataServidor` asks the
// database. Both are evaluated anew at each call. The second lambda holds the connection by
// reference, so the connection must outlive the Relogio.
Relogio Relogio::doSistema(Connection& conn)
{
    return {[] { return QDateTime::currentDateTime(); }, [&conn] { return telefone::dataServidor(conn); }};
}

// Finds the seller linked to a program user. `nome_de_usuario` is compared with the user's id
// written as text, trimmed so that padding does not prevent a match. If several sellers carry the
// same id, the lowest code wins.
VendedorUsuario vendedorDoUsuario(Connection& conn, int idUsuario)
{
    const auto l = consultaLinhas(conn,
                                  QStringLiteral("select codigo, nome from vendedores where trim(nome_de_usuario::text) = :u "
                                                 "order by codigo limit 1"),
                                  {{QStringLiteral("u"), QString::number(idUsuario)}});
    // A user without a seller gets a default-constructed result rather than an error.
    if (l.isEmpty())
        return {};
    return {inteiro(l[0], QStringLiteral("codigo")), texto(l[0], QStringLiteral("nome"))};
}

// The agenda's column names in the order selectAgenda selects them: the fixed ones,
// kDemaisColunas, then the three computed ones. A column added to the statement's fixed part must
// be added here at the same position.
const QStringList& colunasAgenda()
{
    // Built once, on the first call, and then shared; callers receive a reference to the same
    // list.
    static const QStringList c = [] {
        QStringList l {QStringLiteral("id_cliente"),   QStringLiteral("nome"),         QStringLiteral("fantasia"),
                       QStringLiteral("vendedor"),     QStringLiteral("razao_social"), QStringLiteral("segmento"),
                       QStringLiteral("transportadora"), QStringLiteral("id_cliente_1"), QStringLiteral("nome_1"),
                       QStringLiteral("fantasia_1"),   QStringLiteral("segmento_1"),   QStringLiteral("vendedor_1"),
                       QStringLiteral("transportadora_1")};
        l << kDemaisColunas;
        l << QStringLiteral("dias") << QStringLiteral("total") << QStringLiteral("tp");
        return l;
    }();
    return c;
}

// Lists the clients to be called by today. A client without a scheduled date counts as due as
// well, but is sorted after the dated ones.
QList<Linha> agendaDevida(Connection& conn, const Relogio& relogio, const Visao& visao, bool soAtivos)
{
    QString sql = selectAgenda() + QStringLiteral("where (c.data_agendamento <= :hoje or c.data_agendamento is null)");
    // `:hoje` comes from the workstation's clock and decides who is due; `:servidor` comes from
    // the database and feeds only the day counts in selectAgenda.
    QVariantMap p {{QStringLiteral("hoje"), relogio.agora().date()}, {QStringLiteral("servidor"), relogio.dataServidor()}};
    // Without the master view the list is narrowed to the seller's own clients. The parameter is
    // added together with its condition, so the statement and the bound names stay matched.
    if (!visao.master) {
        sql += QStringLiteral(" and c.vendedor = :vendedor");
        p.insert(QStringLiteral("vendedor"), visao.vendedor);
    }
    if (soAtivos)
        sql += QStringLiteral(" and c.ativo = 'SIM'");
    // Oldest appointments come first. Within one date, clients without an hour lead, followed by
    // the latest hour downwards; the id settles ties so that the order is the same on each load.
    sql += QStringLiteral(" order by c.data_agendamento asc nulls last, c.hora_agendamento desc nulls first, c.id_cliente");
    return consultaLinhas(conn, sql, p);
}

// Gives the same columns as agendaDevida for one client, whatever its appointment, active flag or
// seller, so a single row can be reloaded in the agenda's own shape.
QList<Linha> agendaDoCliente(Connection& conn, const Relogio& relogio, int idCliente)
{
    return consultaLinhas(conn, selectAgenda() + QStringLiteral("where c.id_cliente = :id"),
                          {{QStringLiteral("id"), idCliente}, {QStringLiteral("servidor"), relogio.dataServidor()}});
}

// The currency format depends on the client having a credit limit, not on the amount shown: with a
// limit of zero the total appears as a bare number. textoRestante follows the same rule.
QString CreditoAgenda::textoTotal() const
{
    return limite > Decimal(0) ? total().format(u"R$ #,##0.00") : total().format(u"0.00");
}

QString CreditoAgenda::textoRestante() const
{
    return limite > Decimal(0) ? restante().format(u"R$ #,##0.00") : restante().format(u"0.00");
}

// Collects limit, unused credits and open receivables in one round trip. Credits count while
// `data_utilizacao` is null. Receivables count while they are 'NORMAL' and nothing has been paid
// on them, so a title with any non-zero payment leaves the sum entirely. The inner join also
// leaves out titles whose `localizacao` has no match in localizatitulo.
CreditoAgenda creditoCliente(Connection& conn, int idCliente)
{
    const auto l = consultaLinhas(
        conn,
        QStringLiteral("select coalesce((select limite from clientes_valor_credito where id_cliente = :id limit 1), 0) as limite, "
                       "coalesce((select sum(valor) from clientes_credito_compra where id_cliente = :id and "
                       "data_utilizacao is null), 0) as creditos, "
                       "coalesce((select sum(cr.valor) from contas_receber cr join localizatitulo lt on lt.codigo = "
                       "cr.localizacao where cr.id_cliente = :id and cr.status = 'NORMAL' and coalesce(cr.valor_pago, 0) = 0), "
                       "0) as abertos"),
        {{QStringLiteral("id"), idCliente}});
    CreditoAgenda c;
    // The outer select has no from clause, so it yields one row even for an unknown client, and
    // the coalesce calls turn absent values into 0. That is why `l[0]` is read without an
    // emptiness check.
    c.limite = decimal(l[0], QStringLiteral("limite"));
    c.creditos = decimal(l[0], QStringLiteral("creditos"));
    c.abertos = decimal(l[0], QStringLiteral("abertos"));
    return c;
}

// The first figure is handed in, since the caller already holds the agenda's rows; only the second
// is queried. It counts inactive clients too, so it is not comparable with a list restricted to
// active ones. A bare count(*) always returns a row, which makes `l[0]` valid.
QStringList contadores(Connection& conn, int linhasAgenda, const Visao& visao)
{
    const auto l = visao.master
        ? consultaLinhas(conn, QStringLiteral("select count(*) as n from clientes"))
        : consultaLinhas(conn, QStringLiteral("select count(*) as n from clientes where vendedor = :v"),
                         {{QStringLiteral("v"), visao.vendedor}});
    return {QStringLiteral("Clientes de hoje: ") + QString::number(linhasAgenda),
            QStringLiteral("Clientes total: ") + QString::number(inteiro(l[0], QStringLiteral("n")))};
}

// Returns one page of the client's orders, newest first. `desde` is the number of rows to skip: 50
// with `quantos` 50 gives rows 51 to 100. The order number breaks ties between orders of one day;
// without it a row could show up on two pages or on none.
QList<Linha> pedidosDoCliente(Connection& conn, int idCliente, int desde, int quantos)
{
    return consultaLinhas(conn,
                          QStringLiteral("select p.*, v.nome as nome_vendedor, cp.descricao as condicao from pedidos p "
                                         "left join vendedores v on v.codigo = p.codigo_vendedor "
                                         "left join condicaopag cp on cp.codigo = p.codigo_cond_pag "
                                         "where p.codigo_cliente = :id order by p.data_pedido desc nulls last, p.num_pedido desc "
                                         "limit :quantos offset :desde"),
                          {{QStringLiteral("id"), idCliente}, {QStringLiteral("quantos"), quantos}, {QStringLiteral("desde"), desde}});
}

// Product and brand are left joined, so an item whose product or brand is not found still appears,
// with those columns null.
QList<Linha> itensPedidoAgenda(Connection& conn, int numPedido)
{
    return consultaLinhas(conn,
                          QStringLiteral("select pr.codigo_produto, pr.descricao, m.marca, i.quantidade, i.preco, "
                                         "i.preco_original, i.total, i.desconto, pr.peso_liquido from itens_pedido i "
                                         "left join produtos pr on pr.id_produto = i.id_produto "
                                         "left join marca m on m.codigo = i.codigo_marca where i.num_pedido = :n "
                                         "order by i.item_pedido"),
                          {{QStringLiteral("n"), numPedido}});
}

// One row per item, with the order's data repeated on each. Paging therefore counts items, not
// orders, and a page may end in the middle of an order; the sort down to `item_pedido` lets the
// next page continue at the right item.
QList<Linha> itensPedidosDoCliente(Connection& conn, int idCliente, int desde, int quantos)
{
    return consultaLinhas(
        conn,
        QStringLiteral("select v.nome as vendedor, p.num_pedido, p.data_pedido, i.quantidade, pr.codigo_produto, "
                       "pr.descricao, m.marca, i.preco, i.total, p.total_liquido, p.data_entrega, p.tipo_venda, "
                       "cp.descricao as condicao, mp.descricao as modalidade, p.total_bruto, p.desconto_produtos, "
                       "p.perc_desconto, p.desconto, p.valor_frete, p.origem, i.id_produto from itens_pedido i "
                       "join pedidos p on p.num_pedido = i.num_pedido "
                       "left join produtos pr on pr.id_produto = i.id_produto left join marca m on m.codigo = i.codigo_marca "
                       "left join condicaopag cp on cp.codigo = p.codigo_cond_pag "
                       "left join modalidadepag mp on mp.codigo = p.codigo_modalidade "
                       "left join vendedores v on v.codigo = p.codigo_vendedor "
                       "where p.codigo_cliente = :id order by p.data_pedido desc nulls last, p.hora_pedido desc nulls last, "
                       "p.num_pedido desc, i.item_pedido limit :quantos offset :desde"),
        {{QStringLiteral("id"), idCliente}, {QStringLiteral("quantos"), quantos}, {QStringLiteral("desde"), desde}});
}

// Adds up the client's purchases over all orders, whatever their date or situation, and keeps the
// 100 largest quantities. `precot` is quantity times item price, so it does not reflect discounts
// stored in other columns: 2 at 10.00 and 3 at 12.00 give 5 and 56.00. Grouping goes by code,
// description and brand, so products equal in all three are merged.
QList<Linha> maisVendidos(Connection& conn, int idCliente)
{
    return consultaLinhas(conn,
                          QStringLiteral("select pr.codigo_produto, pr.descricao, m.marca, sum(i.quantidade) as quantidade1, "
                                         "sum(i.quantidade * i.preco) as precot from itens_pedido i "
                                         "join pedidos p on p.num_pedido = i.num_pedido "
                                         "left join produtos pr on pr.id_produto = i.id_produto "
                                         "left join marca m on m.codigo = i.codigo_marca where p.codigo_cliente = :id "
                                         "group by pr.descricao, m.marca, pr.codigo_produto "
                                         "order by quantidade1 desc, pr.descricao limit 100"),
                          {{QStringLiteral("id"), idCliente}});
}

// Sorted exactly like the lateral subquery in selectAgenda, so the first row of the first page is
// the contact that supplies the agenda's `tp`. Change the two together.
QList<Linha> historicoCliente(Connection& conn, int idCliente, int desde, int quantos)
{
    return consultaLinhas(conn,
                          QStringLiteral("select h.id_clientes_telemarketing, h.data, h.hora, h.historico, th.tipo, "
                                         "v.nome as vendedor from clientes_telemarketing h "
                                         "left join vendedores v on v.codigo = h.id_vendedor "
                                         "left join tipo_historico th on th.id_tipo_historico = h.id_tipo_historico "
                                         "where h.id_cliente = :id order by h.data desc nulls last, h.hora desc nulls last, "
                                         "h.id_clientes_telemarketing desc limit :quantos offset :desde"),
                          {{QStringLiteral("id"), idCliente}, {QStringLiteral("quantos"), quantos}, {QStringLiteral("desde"), desde}});
}

QList<Linha> contatosCliente(Connection& conn, int idCliente)
{
    return consultaLinhas(conn,
                          QStringLiteral("select nome, cargo, telefone, email, setor from clientes_contatos "
                                         "where id_cliente = :id order by setor, id_clientes_contatos"),
                          {{QStringLiteral("id"), idCliente}});
}

// Applies a click on a column heading. The first click sorts ascending, a second on the same
// column descending, a third ascending again; another column starts over at ascending.
void OrdemTitulo::clica(const QString& c)
{
    if (coluna == c && !descendente) {
        descendente = true;
        return;
    }
    coluna = c;
    descendente = false;
}

// ---- contacts

QList<TipoHistorico> tiposAtivos(Connection& conn)
{
    // Offers the active contact types by name, each with the number of days it proposes until the
    // next call.
    QList<TipoHistorico> out;
    for (const Linha& l : consultaLinhas(conn, QStringLiteral("select id_tipo_historico, tipo, dias_avanco from tipo_historico "
                                                               "where ativo = 'SIM' order by tipo"))) {
        TipoHistorico t {inteiro(l, QStringLiteral("id_tipo_historico")), texto(l, QStringLiteral("tipo")), std::nullopt};
        // Null is tested before the conversion so that a type without an advance stays distinct
        // from one whose advance is 0. propostaAgendamento later treats both as today.
        if (!l.value(QStringLiteral("dias_avanco")).isNull())
            t.diasAvanco = inteiro(l, QStringLiteral("dias_avanco"));
        out << t;
    }
    return out;
}

// Proposes the next call in calendar days, without skipping weekends: on 10 March an advance of 7
// gives 17 March, and no advance gives 10 March itself.
QDate propostaAgendamento(const QDateTime& agora, std::optional<int> diasAvanco)
{
    return agora.date().addDays(diasAvanco.value_or(0));
}

// The proposal before a contact type is chosen, taken from the company's own setting. Without a
// row in empresa it is today.
QDate propostaInicial(Connection& conn, const QDateTime& agora)
{
    const auto l = consultaLinhas(conn, QStringLiteral("select dias_tele_vendas from empresa limit 1"));
    return agora.date().addDays(l.isEmpty() ? 0 : inteiro(l[0], QStringLiteral("dias_tele_vendas")));
}

// Returns the message for the first rule that fails, or nullopt when the contact may be saved.
// Blank text counts as missing. The accepted dates run from today to the same day six months on,
// both included: on 10 March, 10 September passes and 11 September is refused.
std::optional<QString> recusaContato(const NovoContato& c, const QDateTime& agora)
{
    if (c.idTipoHistorico <= 0 || c.historico.trimmed().isEmpty())
        return QStringLiteral("Preencha todos os campos");
    if (c.agendamento > agora.date().addMonths(6))
        return QStringLiteral("Data de agendamento tem que ser inferior a 6 meses");
    // This also catches an invalid date, because QDate orders it before every valid one.
    if (c.agendamento < agora.date())
        return QStringLiteral("Data de agendamento tem que ser maior ou igual que hoje");
    return std::nullopt;
}

// Records a contact and moves the client's appointment. It applies none of recusaContato's rules
// itself, so call that first. All writes share one transaction: an exception before the commit
// leaves the commit undone, so history and client are meant to change together.
void gravaContato(Connection& conn, const NovoContato& c, const QDateTime& agora)
{
    platform::db::Transaction tx(conn);
    // Drops the milliseconds, so 14:05:09.730 is stored as 14:05:09. The value is computed once so
    // that both history rows below carry the same time.
    const QTime hora = agora.time().addMSecs(-agora.time().msec());
    // The text is cut to 250 characters here without notice to the caller.
    executa(conn,
            QStringLiteral("insert into clientes_telemarketing (id_cliente, id_tipo_historico, historico, data, hora, "
                           "id_vendedor) values (:cliente, :tipo, :historico, :data, :hora, :vendedor)"),
            {{QStringLiteral("cliente"), c.idCliente}, {QStringLiteral("tipo"), c.idTipoHistorico},
             {QStringLiteral("historico"), c.historico.left(250)}, {QStringLiteral("data"), agora.date()},
             {QStringLiteral("hora"), hora}, {QStringLiteral("vendedor"), keyOrNull(c.idVendedor)}});
    // The agenda and the lists without recent contact read these dates from clientes, not from the
    // history. If this update were left out, the client would stay due and `dias` would go on
    // counting from the previous contact.
    registers::clientes::alteraCliente(conn, c.idCliente,
                                       {{QStringLiteral("data_agendamento"), c.agendamento},
                                        {QStringLiteral("data_ult_historico"), agora.date()}});
    // An agreed hour adds a second history row describing the appointment. It sets the text column
    // `tipo` and no `id_tipo_historico`, so joins to tipo_historico find no type for it.
    // filtraManutencao's second lateral join skips such rows for that reason.
    if (c.hora) {
        executa(conn,
                QStringLiteral("insert into clientes_telemarketing (id_cliente, historico, tipo, data, hora, id_vendedor) "
                               "values (:cliente, :historico, 'AGENDAMENTO', :data, :hora, :vendedor)"),
                {{QStringLiteral("cliente"), c.idCliente},
                 {QStringLiteral("historico"), QString(QStringLiteral("Agedamento para dia ") + dataCurta(c.agendamento)
                                                           + QStringLiteral(" e hora ") + c.hora->toString(QStringLiteral("hh:mm")))},
                 {QStringLiteral("data"), agora.date()}, {QStringLiteral("hora"), hora},
                 {QStringLiteral("vendedor"), keyOrNull(c.idVendedor)}});
        registers::clientes::alteraCliente(conn, c.idCliente, {{QStringLiteral("hora_agendamento"), *c.hora}});
    }
    tx.commit();
}

// Asks for type and text like recusaContato, but puts no limits on a date, since an edit concerns
// a past contact rather than the next appointment.
std::optional<QString> recusaEdicao(const EdicaoHistorico& e)
{
    if (e.idTipoHistorico <= 0 || e.historico.trimmed().isEmpty())
        return QStringLiteral("Preencha todos os campos");
    return std::nullopt;
}

// Overwrites one history row by its id, with the same 250-character cut as gravaContato. It is a
// single statement and so opens no transaction of its own.
void gravaEdicao(Connection& conn, const EdicaoHistorico& e)
{
    QString sql = QStringLiteral("update clientes_telemarketing set id_cliente = :cliente, id_tipo_historico = :tipo, "
                                 "historico = :historico, data = :data, id_vendedor = :vendedor");
    QVariantMap m {{QStringLiteral("cliente"), e.idCliente}, {QStringLiteral("tipo"), e.idTipoHistorico},
                   {QStringLiteral("historico"), e.historico.left(250)}, {QStringLiteral("data"), e.data},
                   {QStringLiteral("vendedor"), keyOrNull(e.idVendedor)}, {QStringLiteral("id"), e.idClientesTelemarketing}};
    // Without an hour the column is left out of the update, so the stored hour survives instead of
    // being replaced by null.
    if (e.hora) {
        sql += QStringLiteral(", hora = :hora");
        m.insert(QStringLiteral("hora"), *e.hora);
    }
    executa(conn, sql + QStringLiteral(" where id_clientes_telemarketing = :id"), m);
}

// ---- the simple screen

bool semContatoDesde(const Linha& cliente, const QDate& corte)
{
    // True when both the last contact and the last order are absent or earlier than the cutoff.
    // The comparison is strict: with a cutoff of 1 March, a contact on 28 February still counts as
    // no contact, one on 1 March does not. It mirrors the SQL rule in listaClientes; change both
    // together.
    const QDate h = data(cliente, QStringLiteral("data_ult_historico"));
    const QDate p = data(cliente, QStringLiteral("data_ult_pedido"));
    return (!h.isValid() || h < corte) && (!p.isValid() || p < corte);
}

// Lists active clients in one of three ways: unfiltered, one chosen client, or by the filter
// fields. The pieces of `sql` and `p` grow side by side and the sort order is added last, so a new
// condition must go in before the query runs.
ListaSimples listaClientes(Connection& conn, const Relogio& relogio, const Visao& visao, const FiltroSimples& f)
{
    const QDate servidor = relogio.dataServidor();
    // The 30-day cutoff starts from the server's date: on 31 March it is 1 March.
    const QDate corte = servidor.addDays(-30);
    QString sql = selectAgenda() + QStringLiteral("where c.ativo = 'SIM'");
    QVariantMap p {{QStringLiteral("servidor"), servidor}};
    ListaSimples out;
    // Those waiting longest since their last contact come first, while clients with no contact on
    // record go to the end.
    QString ordem = QStringLiteral(" order by c.data_ult_historico asc nulls last, c.nome");
    bool regraEmMemoria = false;
    // Used by the unfiltered list only; the filtered one applies the same rule to the loaded rows
    // through semContatoDesde.
    const QString regra = QStringLiteral(" and (c.data_ult_historico is null or c.data_ult_historico < :corte) and "
                                         "(c.data_ult_pedido is null or c.data_ult_pedido < :corte)");
    if (!f.filtrado) {
        if (!visao.master) {
            sql += QStringLiteral(" and c.vendedor = :vendedor");
            p.insert(QStringLiteral("vendedor"), visao.vendedor);
        }
        if (f.semContato) {
            sql += regra;
            p.insert(QStringLiteral("corte"), corte);
        }
    } else if (f.clientePesquisa) {
        // A chosen client replaces the other filter fields; only the active condition still
        // applies.
        sql += QStringLiteral(" and c.id_cliente = :id");
        p.insert(QStringLiteral("id"), *f.clientePesquisa);
    } else {
        // Adds a "contains" condition, or nothing for blank input. Column and parameter names are
        // literals from the calls below, while the typed value is bound: "Centro" becomes
        // "%Centro%". The comparison is case sensitive.
        const auto contem = [&](const QString& valor, const char* coluna, const char* nome) {
            if (valor.trimmed().isEmpty())
                return;
            sql += QStringLiteral(" and ") + QLatin1String(coluna) + QStringLiteral(" like :") + QLatin1String(nome);
            // The QString wrapper forces a finished string. With Qt's string builder enabled, `+`
            // yields an expression type that QVariant does not accept.
            p.insert(QLatin1String(nome), QString(QLatin1Char('%') + valor.trimmed() + QLatin1Char('%')));
        };
        // Filtering by seller or representative name is reserved for the master view; for others
        // these two fields are ignored.
        if (visao.master) {
            contem(f.vendedorNome, "v.nome", "vnome");
            contem(f.representanteNome, "r.razao_social", "rnome");
        }
        contem(f.cidade, "c.cidade", "cidade");
        contem(f.bairro, "c.bairro", "bairro");
        contem(f.rua, "c.endereco", "rua");
        if (f.segmento > 0) {
            sql += QStringLiteral(" and c.segmento = :segmento");
            p.insert(QStringLiteral("segmento"), f.segmento);
        }
        if (f.tipo > 0) {
            // Compares against the type of the contact with the highest id, not the latest date.
            // If that contact has no type, the comparison is null and the client drops out.
            sql += QStringLiteral(" and (select h.id_tipo_historico from clientes_telemarketing h where h.id_cliente = "
                                  "c.id_cliente order by h.id_clientes_telemarketing desc limit 1) = :tipo");
            p.insert(QStringLiteral("tipo"), f.tipo);
        }
        // A period applies only when both dates are valid, and both end days are included. Any
        // period kind other than the last call is taken as the last order. `periodo` is filled
        // here alone, so otherwise the caption stays empty.
        if (f.tipoData != u"SEM DATA" && f.de.isValid() && f.ate.isValid()) {
            const bool ligacao = f.tipoData == u"ÚLTIMA LIGAÇÃO";
            sql += ligacao ? QStringLiteral(" and c.data_ult_historico between :de and :ate")
                           : QStringLiteral(" and c.data_ult_pedido between :de and :ate");
            p.insert(QStringLiteral("de"), f.de);
            p.insert(QStringLiteral("ate"), f.ate);
            out.periodo = (ligacao ? QStringLiteral("DATA DO ÚLTIMO CONTATO: ") : QStringLiteral("DATA DO ÚLTIMO PEDIDO: "))
                + dataCurta(f.de) + QStringLiteral(" A ") + dataCurta(f.ate);
            // With a period the sort turns round: the most recent contact comes first.
            ordem = QStringLiteral(" order by c.data_ult_historico desc nulls last, c.nome");
        }
        // The rule of no recent contact is combined with the filter fields only when no period was
        // asked for.
        regraEmMemoria = f.tipoData == u"SEM DATA" && f.semContato;
    }
    out.linhas = consultaLinhas(conn, sql + ordem, p);
    // remove_if keeps the remaining rows in their order, so the SQL sort survives the removal.
    if (regraEmMemoria)
        out.linhas.erase(std::remove_if(out.linhas.begin(), out.linhas.end(),
                                        [&](const Linha& l) { return !semContatoDesde(l, corte); }),
                         out.linhas.end());
    return out;
}

// Searches active clients by the start of a value, or anywhere in it when `contido` is set: "ana"
// becomes "ANA%" or "%ANA%". Name and trade name are upper-cased in the query to match; address
// and document numbers are compared as stored. An empty argument leaves only wildcards and so
// lists practically all active clients.
QList<Linha> pesquisaClientes(Connection& conn, const QString& argumento, bool contido)
{
    const QString a = argumento.trimmed().toUpper();
    const QString padrao = (contido ? QStringLiteral("%") : QString()) + a + QStringLiteral("%");
    return consultaLinhas(conn,
                          QStringLiteral("select id_cliente, nome, endereco, cidade, cgc, cpf from clientes where ativo = 'SIM' "
                                         "and (upper(nome) like :p or upper(fantasia) like :p or endereco like :p or "
                                         "cpf like :p or cgc like :p) order by nome"),
                          {{QStringLiteral("p"), padrao}});
}

// ---- maintenance

QList<LinhaManutencao> filtraManutencao(Connection& conn, const FiltroManutencao& f, const QDateTime& agora)
{
    QString sql = QStringLiteral(
        "select c.id_cliente, c.nome, c.endereco, c.cidade, c.uf, c.data_cadastro, c.data_ult_pedido, "
        "v.nome as nome_vendedor, r.razao_social, sg.descricao as ramo, ult.tipo as tp, ult.data as data_contato, "
        "ultt.tipo as tp_com_tipo");
    // The order count runs a subquery for each client, so it is added only on request. The column
    // does not exist otherwise, which is why the reading loop tests the same flag.
    if (f.mostrarPedidos)
        sql += QStringLiteral(", (select count(*) from pedidos p where p.codigo_cliente = c.id_cliente) as qtdv");
    // `ult` is the newest contact of any kind. `ultt` joins tipo_historico without "left", so it
    // is the newest contact that has a type and passes over untyped rows such as the appointment
    // notes from gravaContato. The first supplies `tp` and the contact date, the second the type
    // filter.
    sql += QStringLiteral(
        " from clientes c left join vendedores v on v.codigo = c.vendedor "
        "left join representacoes r on r.codigo = c.representante left join segmercado sg on sg.codigo = c.segmento "
        "left join lateral (select h.data, th.tipo from clientes_telemarketing h left join tipo_historico th on "
        "th.id_tipo_historico = h.id_tipo_historico where h.id_cliente = c.id_cliente "
        "order by h.data desc nulls last, h.hora desc nulls last, h.id_clientes_telemarketing desc limit 1) ult on true "
        "left join lateral (select th.tipo from clientes_telemarketing h join tipo_historico th on "
        "th.id_tipo_historico = h.id_tipo_historico where h.id_cliente = c.id_cliente "
        "order by h.data desc nulls last, h.hora desc nulls last, h.id_clientes_telemarketing desc limit 1) ultt on true "
        "where c.ativo = 'SIM'");
    QVariantMap p;
    // A code of 0 or less means "no choice" and adds no condition.
    const auto igual = [&](int valor, const char* coluna, const char* nome) {
        if (valor <= 0)
            return;
        sql += QStringLiteral(" and ") + QLatin1String(coluna) + QStringLiteral(" = :") + QLatin1String(nome);
        p.insert(QLatin1String(nome), valor);
    };
    igual(f.vendedor, "c.vendedor", "vendedor");
    igual(f.representante, "c.representante", "representante");
    igual(f.segmento, "c.segmento", "segmento");
    const auto contem = [&](const QString& valor, const QString& coluna, const char* nome) {
        if (valor.trimmed().isEmpty())
            return;
        sql += QStringLiteral(" and ") + coluna + QStringLiteral(" like :") + QLatin1String(nome);
        p.insert(QLatin1String(nome), QString(QLatin1Char('%') + valor.trimmed() + QLatin1Char('%')));
    };
    // Only the name ignores case, by upper-casing both sides. The other fields must be typed in
    // the case in which they are stored.
    contem(f.nomeCliente.toUpper(), QStringLiteral("upper(c.nome)"), "nome");
    contem(f.uf, QStringLiteral("c.uf"), "uf");
    contem(f.cidade, QStringLiteral("c.cidade"), "cidade");
    contem(f.bairro, QStringLiteral("c.bairro"), "bairro");
    if (!f.tipo.trimmed().isEmpty()) {
        sql += QStringLiteral(" and ultt.tipo = :tipo");
        p.insert(QStringLiteral("tipo"), f.tipo.trimmed());
    }
    const QDate hoje = agora.date();
    if (f.contato == u"Por data") {
        sql += QStringLiteral(" and ult.data between :di and :df");
        p.insert(QStringLiteral("di"), f.dataInicial);
        p.insert(QStringLiteral("df"), f.dataFinal);
    } else if (f.contato == u"Por dias" && !f.diasDe.trimmed().isEmpty() && !f.diasAte.trimmed().isEmpty()) {
        // Day counts become dates, and subtracting turns the bounds round. On 31 March, 10 to 20
        // days means a contact no later than 21 March and no earlier than 11 March. Clients
        // without any contact drop out, because comparing null does not hold.
        sql += QStringLiteral(" and ult.data <= :ddi and ult.data >= :ddf");
        p.insert(QStringLiteral("ddi"), hoje.addDays(-f.diasDe.trimmed().toInt()));
        p.insert(QStringLiteral("ddf"), hoje.addDays(-f.diasAte.trimmed().toInt()));
    }
    if (!f.diasSemCompra.trimmed().isEmpty()) {
        // Keeps clients whose last order is at least that many days old: 30 on 31 March means 1
        // March or earlier. A client with no order date is not listed, since null fails the
        // comparison.
        sql += QStringLiteral(" and c.data_ult_pedido <= :semcompra");
        p.insert(QStringLiteral("semcompra"), hoje.addDays(-f.diasSemCompra.trimmed().toInt()));
    }
    sql += QStringLiteral(" order by v.nome nulls last, c.nome");
    QList<LinhaManutencao> out;
    for (const Linha& l : consultaLinhas(conn, sql, p)) {
        LinhaManutencao m;
        // Names are cut to the widths used for the list, so they are for display; use `idCliente`
        // to identify a client.
        m.vendedor = texto(l, QStringLiteral("nome_vendedor")).left(20);
        m.cliente = texto(l, QStringLiteral("nome")).left(20);
        m.representante = texto(l, QStringLiteral("razao_social")).left(20);
        m.tp = texto(l, QStringLiteral("tp")).left(20);
        m.dataContato = data(l, QStringLiteral("data_contato"));
        // Without a contact the text stays empty, which keeps "no contact" apart from "0 days". A
        // contact on 1 March seen on 31 March gives "30".
        if (m.dataContato.isValid())
            m.diasSemContato = QString::number(m.dataContato.daysTo(hoje));
        m.dtcad = data(l, QStringLiteral("data_cadastro"));
        if (f.mostrarPedidos)
            m.qtdv = inteiro(l, QStringLiteral("qtdv"));
        m.idCliente = inteiro(l, QStringLiteral("id_cliente"));
        m.rua = texto(l, QStringLiteral("endereco"));
        m.cidade = texto(l, QStringLiteral("cidade"));
        m.estado = texto(l, QStringLiteral("uf"));
        m.dataVenda = data(l, QStringLiteral("data_ult_pedido"));
        // The field keeps its initial value when there is no sale date, so test `dataVenda` before
        // relying on it.
        if (m.dataVenda.isValid())
            m.diasSemVenda = static_cast<int>(m.dataVenda.daysTo(hoje));
        m.ramoAtividade = texto(l, QStringLiteral("ramo")).left(30);
        out << m;
    }
    return out;
}

// Flips the ticks in the caller's list; nothing reaches the database until transfereClientes reads
// them.
void inverteMarcas(QList<LinhaManutencao>& linhas)
{
    for (auto& l : linhas)
        l.ok = !l.ok;
}

// Gives the ticked clients to another seller and returns how many were ticked and processed. One
// transaction spans the loop, so the commit is reached only after the last client went through.
// With nothing ticked it returns 0. The seller's code is used as given.
int transfereClientes(Connection& conn, const QList<LinhaManutencao>& linhas, int vendedor)
{
    platform::db::Transaction tx(conn);
    int n = 0;
    for (const auto& l : linhas) {
        if (!l.ok)
            continue;
        registers::clientes::alteraCliente(conn, l.idCliente, {{QStringLiteral("vendedor"), vendedor}});
        ++n;
    }
    tx.commit();
    return n;
}

// ---- ranking

Ranking rankingPorProduto(Connection& conn, int idProduto, const QDate& de, const QDate& ate, const Visao& visao)
{
    // The latest order with the product, at any date, comes in the same statement.
    QString sql = QStringLiteral(
        "select c.id_cliente, c.nome, s.qtd, ult.num_pedido, ult.data_pedido from "
        "(select p.codigo_cliente, sum(i.quantidade) as qtd from itens_pedido i join pedidos p on p.num_pedido = i.num_pedido "
        "where i.id_produto = :produto and p.data_pedido between :de and :ate group by p.codigo_cliente) s "
        "join clientes c on c.id_cliente = s.codigo_cliente "
        "left join lateral (select p2.num_pedido, p2.data_pedido from pedidos p2 join itens_pedido i2 on i2.num_pedido = "
        "p2.num_pedido where p2.codigo_cliente = c.id_cliente and i2.id_produto = :produto order by p2.num_pedido desc "
        "limit 1) ult on true");
    // `:de` and `:ate` bound the summed quantity, and `:produto` serves both the sum and the
    // latest order. Summing per client inside the subquery, before the lateral join, keeps that
    // join from multiplying quantities.
    QVariantMap p {{QStringLiteral("produto"), idProduto}, {QStringLiteral("de"), de}, {QStringLiteral("ate"), ate}};
    if (!visao.master) {
        // The outer statement has no conditions yet, so this one opens with "where" instead of
        // "and". It filters on the client's seller, not on the seller of the order.
        sql += QStringLiteral(" where c.vendedor = :vendedor");
        p.insert(QStringLiteral("vendedor"), visao.vendedor);
    }
    sql += QStringLiteral(" order by s.qtd desc, c.nome");
    Ranking r;
    for (const Linha& l : consultaLinhas(conn, sql, p)) {
        LinhaRanking x {texto(l, QStringLiteral("nome")).left(100), decimal(l, QStringLiteral("qtd")),
                        data(l, QStringLiteral("data_pedido")), inteiro(l, QStringLiteral("num_pedido")),
                        inteiro(l, QStringLiteral("id_cliente"))};
        // Each quantity is rounded to a whole number before it is added, with halves going to the
        // even neighbour. Rows of 2.5 and 3.5 add 2 and 4, giving 6; two rows of 2.5 give 4. The
        // total can therefore differ from the sum of the quantities shown.
        r.qtdTotal += x.qtd.round(0, platform::RoundingMode::HalfEven);
        r.linhas << x;
    }
    return r;
}

// ---- reports

QList<Linha> ultimasLigacoes(Connection& conn, const FiltroRelatorio& f)
{
    // Contacts typed 'VENDA' are listed with an empty type. "where true" lets each optional
    // condition below start with "and", whichever of them are present.
    QString sql = QStringLiteral(
        "select v.nome as vendedor, h.data, h.hora, case when th.tipo = 'VENDA' then '' else th.tipo end as tipo, "
        "c.nome as cliente from clientes_telemarketing h left join vendedores v on v.codigo = h.id_vendedor "
        "left join clientes c on c.id_cliente = h.id_cliente "
        "left join tipo_historico th on th.id_tipo_historico = h.id_tipo_historico where true");
    QVariantMap p;
    if (f.vendedor > 0) {
        sql += QStringLiteral(" and h.id_vendedor = :vendedor");
        p.insert(QStringLiteral("vendedor"), f.vendedor);
    }
    if (f.cliente > 0) {
        sql += QStringLiteral(" and h.id_cliente = :cliente");
        p.insert(QStringLiteral("cliente"), f.cliente);
    }
    if (f.tipo > 0) {
        sql += QStringLiteral(" and h.id_tipo_historico = :tipo");
        p.insert(QStringLiteral("tipo"), f.tipo);
    }
    // The dates are looked at only when `porData` is set; both end days are included.
    if (f.porData) {
        sql += QStringLiteral(" and h.data between :de and :ate");
        p.insert(QStringLiteral("de"), f.de);
        p.insert(QStringLiteral("ate"), f.ate);
    }
    return consultaLinhas(conn, sql + QStringLiteral(" order by v.nome, h.data, h.hora"), p);
}

QList<VendedorProdutividade> produtividade(Connection& conn, const FiltroRelatorio& f, bool todos)
{
    // These conditions go into the join's "on" clause. Moved to "where", they would remove the
    // sellers without orders that the left join is there to keep.
    QString vendas = QStringLiteral("p.tipo_venda = 'VENDA' and p.situacao = 'ATENDIDO'");
    QString contatos = QStringLiteral("true");
    QVariantMap p;
    if (f.porData) {
        vendas += QStringLiteral(" and p.data_pedido between :de and :ate");
        contatos = QStringLiteral("h.data between :de and :ate");
        p.insert(QStringLiteral("de"), f.de);
        p.insert(QStringLiteral("ate"), f.ate);
    }
    // count(p.num_pedido) ignores the null row a left join produces, so a seller without orders
    // gets 0 orders and, through coalesce, 0 in sales.
    QString sql = QStringLiteral("select v.codigo, v.nome, count(p.num_pedido) as totalpedidos, "
                                 "coalesce(sum(p.total_liquido), 0) as totalvendas from vendedores v ")
        + (todos ? QStringLiteral("left join") : QStringLiteral("join")) + QStringLiteral(" pedidos p on p.codigo_vendedor = v.codigo and ")
        + vendas + QStringLiteral(" where true");
    // A null `ativo` counts as active; only 'NAO' excludes the seller.
    if (!todos)
        sql += QStringLiteral(" and coalesce(v.ativo, '') <> 'NAO'");
    if (f.vendedor > 0) {
        sql += QStringLiteral(" and v.codigo = :vendedor");
        p.insert(QStringLiteral("vendedor"), f.vendedor);
    }
    sql += QStringLiteral(" group by v.codigo, v.nome order by v.nome");
    QList<VendedorProdutividade> out;
    // Maps a seller's code to its position in `out`, so the counts of the second query can be
    // attached without searching. Positions stay right while the list grows, which pointers to its
    // elements might not.
    QHash<int, int> indice;
    for (const Linha& l : consultaLinhas(conn, sql, p)) {
        indice.insert(inteiro(l, QStringLiteral("codigo")), static_cast<int>(out.size()));
        out << VendedorProdutividade {inteiro(l, QStringLiteral("codigo")), texto(l, QStringLiteral("nome")),
                                      inteiro(l, QStringLiteral("totalpedidos")), decimal(l, QStringLiteral("totalvendas")), {}};
    }
    // Every seller's counts in one statement.
    const QString tipo = todos ? QStringLiteral("case when th.tipo = 'VENDA' then '' else coalesce(th.tipo, '') end")
                               : QStringLiteral("th.tipo");
    QString cont = QStringLiteral("select h.id_vendedor, ") + tipo + QStringLiteral(" as tipo, count(*) as n from clientes_telemarketing h "
                                                                                 "left join tipo_historico th on th.id_tipo_historico = h.id_tipo_historico where ")
        + contatos;
    if (!todos)
        cont += QStringLiteral(" and th.tipo is not null and th.tipo <> 'VENDA'");
    // The numbers refer to the selected columns, so the computed type need not be repeated in the
    // grouping.
    cont += QStringLiteral(" group by 1, 2 order by 1, 2");
    for (const Linha& l : consultaLinhas(conn, cont, p)) {
        const auto i = indice.find(inteiro(l, QStringLiteral("id_vendedor")));
        // This query also returns sellers that the first one left out; their counts are dropped
        // here.
        if (i != indice.end())
            out[*i].contagens << qMakePair(texto(l, QStringLiteral("tipo")), inteiro(l, QStringLiteral("n")));
    }
    return out;
}

// Merges contacts and fulfilled sales into one chronological list per seller. Contacts typed
// 'VENDA' get an empty type, so the word marks entries that come from actual orders.
QList<EntradaContato> vendasLigacoes(Connection& conn, const FiltroRelatorio& f)
{
    QList<EntradaContato> e;
    // Shared by both queries, which is why each of them must give vendedores the alias `v`.
    QString cond = QStringLiteral("coalesce(v.ativo, '') <> 'NAO'");
    QVariantMap p;
    if (f.vendedor > 0) {
        cond += QStringLiteral(" and v.codigo = :vendedor");
        p.insert(QStringLiteral("vendedor"), f.vendedor);
    }
    // The period is written twice because each query filters its own date column; both use the
    // same two parameters.
    QString datas, datasPed;
    if (f.porData) {
        datas = QStringLiteral(" and h.data between :de and :ate");
        datasPed = QStringLiteral(" and p.data_pedido between :de and :ate");
        p.insert(QStringLiteral("de"), f.de);
        p.insert(QStringLiteral("ate"), f.ate);
    }
    for (const Linha& r : consultaLinhas(
             conn,
             QStringLiteral("select v.nome as vendedor, c.nome as cliente, case when th.tipo = 'VENDA' then '' else "
                            "coalesce(th.tipo, '') end as tipo, h.data, to_char(h.hora, 'HH24:MI') as hora from vendedores v "
                            "join clientes_telemarketing h on h.id_vendedor = v.codigo left join clientes c on c.id_cliente = "
                            "h.id_cliente left join tipo_historico th on th.id_tipo_historico = h.id_tipo_historico where ")
                 + cond + datas,
             p))
        e << EntradaContato {texto(r, QStringLiteral("vendedor")), texto(r, QStringLiteral("cliente")), texto(r, QStringLiteral("tipo")),
                      data(r, QStringLiteral("data")), texto(r, QStringLiteral("hora"))};
    for (const Linha& r : consultaLinhas(
             conn,
             QStringLiteral("select v.nome as vendedor, c.nome as cliente, p.data_pedido, to_char(p.hora_pedido, 'HH24:MI') as hora "
                            "from vendedores v join pedidos p on p.codigo_vendedor = v.codigo left join clientes c on "
                            "c.id_cliente = p.codigo_cliente where p.tipo_venda = 'VENDA' and p.situacao = 'ATENDIDO' and ")
                 + cond + datasPed,
             p))
        e << EntradaContato {texto(r, QStringLiteral("vendedor")), texto(r, QStringLiteral("cliente")), QStringLiteral("VENDA"),
                      data(r, QStringLiteral("data_pedido")), texto(r, QStringLiteral("hora"))};
    // The hour is text in zero-padded 24-hour form, so comparing it as text is chronological:
    // "09:05" comes before "14:30". Stability keeps contacts ahead of sales at the same seller,
    // date and minute, since contacts were appended first.
    std::stable_sort(e.begin(), e.end(), [](const EntradaContato& a, const EntradaContato& b) {
        return std::tie(a.vendedor, a.data, a.hora) < std::tie(b.vendedor, b.data, b.hora);
    });
    return e;
}

// The period appears only when the filter uses dates. Report 1 changes its wording as well as its
// ending, and any number other than 0 or 1 gets the title of the combined report.
QString tituloRelatorio(int tipoRelatorio, const FiltroRelatorio& f)
{
    const QString periodo = f.de.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ") + f.ate.toString(QStringLiteral("dd/MM/yyyy"));
    switch (tipoRelatorio) {
    case 0:
        return f.porData ? QStringLiteral("RELATÓRIO DE ÚLTIMAS LIGAÇÕES  ") + periodo : QStringLiteral("RELATÓRIO DE ÚLTIMAS LIGAÇÕES");
    case 1:
        return f.porData ? QStringLiteral("RELATÓRIO DE PRODUTIVIDADE TELEVENDAS ") + periodo
                         : QStringLiteral("RELATÓRIO DE PRODUTIVIDADE DO TELEMARKETING");
    default:
        return QStringLiteral("Retatório de Vendas/Ligações ") + (f.porData ? periodo : QString());
    }
}

// Lays the report out as plain lines: title, company, a blank line, then the body for the chosen
// type. Alignment comes from padding with spaces, so it needs a fixed-width font.
QStringList textoRelatorio(Connection& conn, int tipoRelatorio, const FiltroRelatorio& f, const QString& fantasia)
{
    QStringList l {tituloRelatorio(tipoRelatorio, f), QStringLiteral("Empresa: ") + fantasia, QString()};
    const auto linhaContato = [](const QString& v, const QDate& d, const QString& h, const QString& t, const QString& c) -> QString {
        // Each value is cut one character short of its column, which guarantees a gap. The columns
        // take 21, 11, 6 and 21 characters, so the client's name starts after 59. An hour such as
        // "14:05:09" is cut to "14:05".
        return v.left(20).leftJustified(21) + d.toString(QStringLiteral("dd/MM/yyyy")).leftJustified(11) + h.left(5).leftJustified(6)
            + t.left(20).leftJustified(21) + c;
    };
    // Writes one block per seller from produtividade, then the grand totals. `soma` restarts for
    // each seller and feeds `geral`; contacts of 5 and 3 print a seller total of 8 and add 8 to
    // the overall figure.
    const auto blocos = [&](bool todos, const QString& rotuloGeral) {
        int geral = 0;
        Decimal vendas(0);
        for (const auto& v : produtividade(conn, f, todos)) {
            l << v.nome + QStringLiteral("   Qtd de vendas: ") + QString::number(v.totalPedidos) + QStringLiteral("   Total de Vendas:")
                    + v.totalVendas.format(u"R$ #,##0.00");
            int soma = 0;
            for (const auto& c : v.contagens) {
                l << QStringLiteral("   ") + c.first.leftJustified(30) + QString::number(c.second);
                soma += c.second;
            }
            l << QStringLiteral("   Total: ") + QString::number(soma) << QString();
            geral += soma;
            vendas += v.totalVendas;
        }
        l << rotuloGeral + QString::number(geral);
        l << QStringLiteral("TOTAL EM VENDAS GERAL: ") + vendas.format(u"R$ #,##0.00");
    };
    if (tipoRelatorio == 0) {
        // The heading goes through the same function as the rows so that the widths agree. The
        // empty date leaves 11 blanks from position 21, and four of them are replaced by "Data",
        // which keeps the later columns in place.
        l << linhaContato(QStringLiteral("Vendedor"), {}, QStringLiteral("Hora"), QStringLiteral("Tipo"), QStringLiteral("Cliente"))
                 .replace(21, 4, QStringLiteral("Data"));
        for (const Linha& r : ultimasLigacoes(conn, f))
            l << linhaContato(texto(r, QStringLiteral("vendedor")), data(r, QStringLiteral("data")), texto(r, QStringLiteral("hora")),
                              texto(r, QStringLiteral("tipo")), texto(r, QStringLiteral("cliente")));
    } else if (tipoRelatorio == 1) {
        // This report covers sellers with orders only and leaves sale contacts out of the counts;
        // the combined report below passes true and counts everything.
        blocos(false, QStringLiteral("Total Lig. "));
    } else {
        for (const EntradaContato& x : vendasLigacoes(conn, f))
            l << linhaContato(x.vendedor, x.data, x.hora, x.tipo, x.cliente);
        l << QString();
        blocos(true, QStringLiteral("Total Geral de Lig. "));
    }
    return l;
}

// ---- offers

QList<Linha> ofertas(Connection& conn)
{
    // Gives one row per product and brand in stock, since discounts are held per brand in estoque.
    // One discount above zero, retail or wholesale, is enough; a null discount does not qualify by
    // itself.
    return consultaLinhas(conn,
                          QStringLiteral("select p.id_produto, p.codigo_produto, p.descricao, m.marca, e.desconto_atacado, "
                                         "e.desconto_varejo, e.preco_atacado, e.preco_varejo, e.codigo_marca from produtos p "
                                         "join estoque e on e.codigo = p.id_produto join marca m on m.codigo = e.codigo_marca "
                                         "where e.ativo = 'SIM' and (e.desconto_varejo > 0 or e.desconto_atacado > 0) "
                                         "order by p.descricao, m.marca"));
}

// Shows who among a seller's clients bought the product. Grouping includes the order date, so a
// client appears once for each day of purchase, and `contagem` counts item lines rather than
// orders. The condition on `c.vendedor` removes rows without a client, despite the left joins.
QList<Linha> compradores(Connection& conn, int idProduto, int vendedor)
{
    return consultaLinhas(conn,
                          QStringLiteral("select c.nome, count(*) as contagem, p.data_pedido, c.id_cliente from itens_pedido i "
                                         "left join pedidos p on p.num_pedido = i.num_pedido "
                                         "left join clientes c on c.id_cliente = p.codigo_cliente "
                                         "where i.id_produto = :produto and c.vendedor = :vendedor "
                                         "group by c.id_cliente, c.nome, p.data_pedido order by p.data_pedido desc, c.nome"),
                          {{QStringLiteral("produto"), idProduto}, {QStringLiteral("vendedor"), vendedor}});
}

} // namespace kiv::sales::telemarketing
