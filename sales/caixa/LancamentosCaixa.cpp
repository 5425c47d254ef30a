/*
 * Writes the manual entries of an open register, and reopens or deletes registers and entries. The
 * table caixa holds both kinds of row: a register's header has hora_abertura set, an entry has it
 * null, and the two are tied by date and register number. The checks return a refusal text, or an
 * empty one to go ahead, and can be called alone before asking the user. The writing functions run
 * them again inside their own transaction after taking locks, since the answer may have changed in
 * between. They also turn exceptions into texts, which the checks do not.
 */
#include "sales/caixa/LancamentosCaixa.h"

#include "platform/db/Transaction.h"
#include "registers/clientes/CreditoCompra.h"
#include "sales/caixa/BancoCaixa.h"

#include <stdexcept>

namespace kiv::sales::caixa {

using namespace detalhe;

namespace {

// Returns the id of some matching row as text, and an empty string when there is none, because a
// null value converts to one. No order is asked for, so only whether it is empty means anything.
QString temRegistro(Connection& conn, int numPedido, const QString& tipo)
{
    return conn
        .selectValue(QStringLiteral("select id_caixa from caixa where num_pedido = :n and tipo_registro = :t limit 1"),
                     {{QStringLiteral("n"), numPedido}, {QStringLiteral("t"), tipo}})
        .toString();
}

} // namespace

// Built on the first call and kept for the rest of the run, so the reference stays valid. The sale
// kinds kVenda and kTaxa are not in it.
const QStringList& tiposLancamento()
{
    static const QStringList t {kRetirada, kRetorno, kEstorno, kRecebimento, kReforco, kCrCliente};
    return t;
}

// The kind is compared exactly, without trimming. A kind outside tiposLancamento, such as kVenda,
// gets an empty text.
QString historicoPadrao(const QString& tipo)
{
    if (tipo == kRetirada)
        return QStringLiteral("Retirada de caixa");
    if (tipo == kRetorno)
        return QStringLiteral("Retorno ao caixa");
    if (tipo == kEstorno)
        return QStringLiteral("Estorno de caixa");
    if (tipo == kRecebimento)
        return QStringLiteral("Recebimento");
    if (tipo == kReforco)
        return QStringLiteral("Reforço de caixa");
    if (tipo == kCrCliente)
        return QStringLiteral("Crédito de cliente");
    return {};
}

// Looks at the order's rows in all registers and on all days. It takes no lock itself, so its
// answer is only firm where gravaLancamento calls it with the order row held.
QString confereEstorno(Connection& conn, int numPedido)
{
    if (temRegistro(conn, numPedido, kVenda).isEmpty())
        return QStringLiteral("Este pedido não passou no caixa.");
    if (!temRegistro(conn, numPedido, kEstorno).isEmpty())
        return QStringLiteral("Este pedido ja foi extornado anteriormente.");
    return {};
}

PedidoEstorno pedidoDoEstorno(Connection& conn, int numPedido)
{
    PedidoEstorno p;
    // A null here means either that the order does not exist or that it is in another state; both
    // get the same text. The trim lets a padded situacao match.
    if (conn.selectValue(QStringLiteral("select num_pedido from pedidos where num_pedido = :n and trim(situacao) = 'ATENDIDO'"),
                         {{QStringLiteral("n"), numPedido}})
            .isNull()) {
        p.erro = QStringLiteral("Pedido não atendido não pode ser recuperado");
        return p;
    }
    // The lowest id_caixa wins, whatever its kind: with entry 40 of 150.00 and entry 57 of 20.00,
    // the amount is 150.00. A null total leaves valor unset, which is not the same as zero.
    const auto total = conn.selectValue(QStringLiteral("select total from caixa where num_pedido = :n order by id_caixa limit 1"),
                                        {{QStringLiteral("n"), numPedido}});
    if (!total.isNull())
        p.valor = Decimal::parse(total.toString());
    return p;
}

ResultadoLancamento gravaLancamento(Connection& conn, const Caixa& caixa, int idUsuario, const Lancamento& l,
                                    platform::db::SaveMark* marca)
{
    ResultadoLancamento r;
    // Zero and negative amounts stop here, before any transaction is opened. Amounts are stored
    // positive and the direction sits in operacao, so a withdrawal of 50.00 is total 50.00 with
    // "-".
    if (l.valor <= Decimal()) {
        r.erro = QStringLiteral("Valor precisa ser maior que zero");
        return r;
    }
    platform::db::SaveMark propria;
    platform::db::SaveMark& m = marca ? *marca : propria;
    try {
        // The id is taken from what saveOnce returns, as text turned into a number. The lambda
        // sets r.idCaixa too, because the payment rows and the mark need it before the commit.
        r.idCaixa = platform::db::saveOnce(conn, m, [&] {
            platform::db::Transaction t(conn);
            // Comes before any write, so a closed register is refused with nothing to undo. The
            // exception leaves the block ahead of the commit.
            if (!travaCaixaAberto(conn, caixa.idCaixa))
                throw Recusa(QStringLiteral("Caixa não está aberto"));
            const bool estorno = l.tipo == kEstorno;
            // The select is run for its lock and its rows are dropped. A second reversal of the
            // same order waits here until the first one ends, and confereEstorno then finds the
            // row the first one wrote. Checking before the lock would let both pass.
            if (estorno) {
                (void)linhas(conn, QStringLiteral("select num_pedido from pedidos where num_pedido = :n for update"),
                             {{QStringLiteral("n"), l.numPedido}});
                const QString erro = confereEstorno(conn, l.numPedido);
                if (!erro.isEmpty())
                    throw Recusa(erro);
            }
            // Only a withdrawal and a reversal take money out; a return, receipt, reinforcement or
            // customer credit of 20.00 is written with "+".
            QString operacao = QStringLiteral("+");
            if (l.tipo == kRetirada || estorno)
                operacao = QStringLiteral("-");
            // These decide which optional columns are filled. The others are written as null, so a
            // value left in a field of the Lancamento that does not suit its kind is not stored.
            const bool comPlano = l.tipo == kRetirada || l.tipo == kRetorno;
            const bool comCliente = l.tipo == kRecebimento || l.tipo == kCrCliente;
            // Day and number come from the register and not from the clock, because that pair ties
            // the entry to its header: an entry typed after midnight still belongs to the
            // register's day. hora_abertura is not among the columns set, as a value there would
            // make the row a header.
            r.idCaixa = conn
                            .selectValue(QStringLiteral("insert into caixa (num_caixa, data, hora, id_usuario, total, total_recebido,"
                                                        " obs, operacao, tipo_registro, id_fornecedor, id_planocontadespesa,"
                                                        " num_pedido, troco, id_cliente)"
                                                        " values (:num, :data, :hora, :u, :v, :v, :obs, :op, :tipo, :forn, :plano,"
                                                        " :pedido, :troco, :cliente) returning id_caixa"),
                                         {{QStringLiteral("num"), caixa.numCaixa},
                                          {QStringLiteral("data"), caixa.data},
                                          {QStringLiteral("hora"), l.hora},
                                          {QStringLiteral("u"), idUsuario},
                                          {QStringLiteral("v"), QVariant::fromValue(l.valor)},
                                          {QStringLiteral("obs"), tv(l.obs)},
                                          {QStringLiteral("op"), operacao},
                                          {QStringLiteral("tipo"), l.tipo},
                                          {QStringLiteral("forn"), l.tipo == kRetirada ? iv(l.idFornecedor) : QVariant()},
                                          {QStringLiteral("plano"), comPlano ? tv(l.planoConta) : QVariant()},
                                          {QStringLiteral("pedido"), estorno ? iv(l.numPedido) : QVariant()},
                                          {QStringLiteral("troco"), comCliente ? QVariant::fromValue(l.troco) : QVariant()},
                                          {QStringLiteral("cliente"), comCliente ? iv(l.idCliente) : QVariant()}})
                            .toInt();
            // A reversal gives back what the sale took, so l.idModalidade is not used. A sale paid
            // with 100.00 in kind 1 and 50.00 in kind 3 gets the same two rows under the new id,
            // in the same order.
            if (estorno) {
                executa(conn,
                        QStringLiteral("insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor)"
                                       " select :id, cm.id_modalidade_pagamento, cm.valor from caixa c"
                                       " join caixa_modalidades cm on c.id_caixa = cm.id_caixa"
                                       " where c.num_pedido = :n and c.tipo_registro = 'VENDA' order by cm.id_caixa_modalidades"),
                        {{QStringLiteral("id"), r.idCaixa}, {QStringLiteral("n"), l.numPedido}});
            } else {
                executa(conn, QStringLiteral("insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor) values (:id, :m, :v)"),
                        {{QStringLiteral("id"), r.idCaixa}, {QStringLiteral("m"), l.idModalidade}, {QStringLiteral("v"), QVariant::fromValue(l.valor)}});
            }
            // Part of the same transaction, so the entry and the credit stand or fall together.
            // deletaLancamento finds the credit row by this exact description, so the text has to
            // change in both places or in neither.
            if (l.tipo == kCrCliente)
                (void)registers::clientes::credita(conn, l.idCliente, l.valor, QStringLiteral("CRÉDITO GERADO NO CAIXA"));
            // Written before the commit and in the same transaction, so the mark exists exactly
            // when the entry does.
            m.write(conn, QString::number(r.idCaixa));
            t.commit();
        }).toInt();
    } catch (const Recusa& e) {
        // A refusal is an expected outcome and passes its own text on unchanged.
        r = ResultadoLancamento();
        r.erro = e.texto();
    } catch (const platform::db::SaveUnsettledError& e) {
        // Handled apart from other failures because only here may the entry have been written;
        // incerto carries that to the caller.
        r = ResultadoLancamento();
        r.erro = mensagemDe(e);
        r.incerto = true;
    } catch (const std::exception& e) {
        // The result starts afresh because the lambda may already have set idCaixa, and that id
        // would name a row that was never committed.
        r = ResultadoLancamento();
        r.erro = mensagemDe(e);
    }
    return r;
}

// The checks run from the register itself to its user and then to the whole table. An unknown id
// gets the same text as a register that is still open.
QString podeReabrir(Connection& conn, int idCaixa)
{
    const auto c = caixaPorId(conn, idCaixa);
    if (!c || !c->horaFechamento.isValid())
        return QStringLiteral("Somente um caixa fechado pode ser reaberto.");
    if (caixaAberto(conn, c->idUsuario))
        return QStringLiteral("Já existe um caixa aberto para este usuário");
    // Any row dated later blocks the reopening, whichever register or user it belongs to. A
    // register of the 10th can be reopened while the newest row is of the 10th, and no longer once
    // one of the 11th exists.
    if (!conn.selectValue(QStringLiteral("select 1 from caixa where data > :d limit 1"), {{QStringLiteral("d"), c->data}}).isNull())
        return QStringLiteral("Depois que um caixa é aberto, não é possivel reabrir");
    return {};
}

QString reabreCaixa(Connection& conn, int idCaixa)
{
    try {
        platform::db::Transaction t(conn);
        const auto c = caixaPorId(conn, idCaixa);
        // The lock is on the user and not on a row, because the rule to protect is that no other
        // open register exists, and an absent row cannot be locked. It is held until the
        // transaction ends. Two reopenings for one user thus run one after the other, and the
        // second sees the first.
        if (c)
            (void)conn.exec(QStringLiteral("select pg_advisory_xact_lock(hashtext('caixa.usuario'), :id)"),
                            {{QStringLiteral("id"), c->idUsuario}}, platform::db::Repeat::Never);
        // Reads the register again, now under the lock; the copy read above served only to learn
        // its user.
        const QString erro = podeReabrir(conn, idCaixa);
        if (!erro.isEmpty())
            return erro;
        // A null closing time is what makes a register count as open.
        executa(conn, QStringLiteral("update caixa set hora_fechamento = null where id_caixa = :id"), {{QStringLiteral("id"), idCaixa}});
        t.commit();
    } catch (const std::exception& e) {
        return mensagemDe(e);
    }
    return {};
}

QString podeDeletarCaixa(Connection& conn, int idCaixa)
{
    const auto c = caixaPorId(conn, idCaixa);
    if (!c)
        return QStringLiteral("Caixa não encontrado");
    if (c->horaFechamento.isValid())
        return QStringLiteral("Caixa fechado não pode ser deletado");
    // Entries carry no id of their header, so movement is looked for by day and number. One entry
    // of register 2 on the same day is enough to refuse register 2, while entries of register 3 do
    // not count.
    if (!conn.selectValue(QStringLiteral("select 1 from caixa where data = :d and num_caixa = :n and hora_abertura is null limit 1"),
                          {{QStringLiteral("d"), c->data}, {QStringLiteral("n"), c->numCaixa}})
             .isNull())
        return QStringLiteral("Caixa com movimento não pode ser deletado");
    return {};
}

QString deletaCaixa(Connection& conn, int idCaixa)
{
    try {
        platform::db::Transaction t(conn);
        // The same call guards gravaLancamento, so an entry cannot slip in between the check below
        // and the deletes. It has to stay ahead of the check.
        if (!travaCaixaAberto(conn, idCaixa))
            return QStringLiteral("Caixa fechado não pode ser deletado");
        const QString erro = podeDeletarCaixa(conn, idCaixa);
        if (!erro.isEmpty())
            return erro;
        const Params p {{QStringLiteral("id"), idCaixa}};
        executa(conn, QStringLiteral("delete from caixa_modalidades where id_caixa = :id"), p);
        executa(conn, QStringLiteral("delete from caixa where id_caixa = :id"), p);
        t.commit();
    } catch (const std::exception& e) {
        return mensagemDe(e);
    }
    return {};
}

// Takes the id of an entry; the id of a register's header is answered as not found because of the
// hora_abertura condition. It only reads, and deletaLancamento calls it again once its locks are
// taken.
QString podeDeletarLancamento(Connection& conn, int idCaixa)
{
    const auto e = umaLinha(conn, QStringLiteral("select * from caixa where id_caixa = :id and hora_abertura is null"),
                            {{QStringLiteral("id"), idCaixa}});
    if (e.isEmpty())
        return QStringLiteral("Lançamento não encontrado");
    const int pedido = rowInt(e, QStringLiteral("num_pedido"));
    if (pedido > 0) {
        // Only the latest sending of each invoice counts, by the highest id_nf_saida_envio. One
        // whose last status is AUTORIZADA blocks the deletion, whatever came before; an earlier
        // AUTORIZADA followed by another status does not.
        const auto autorizada = conn.selectValue(
            QStringLiteral("select 1 from nf_saida_pedidos p where p.num_pedido = :n and"
                           " (select s.status from nf_saida_envios s where s.id_nf_saida = p.id_nf_saida"
                           "  order by s.id_nf_saida_envio desc limit 1) = 'AUTORIZADA' limit 1"),
            {{QStringLiteral("n"), pedido}});
        if (!autorizada.isNull())
            return QStringLiteral("Lançamento que gerou nota não pode ser deletado");
    }
    // The header is found by the entry's day and number, and blocks when its closing time is set.
    // Once closed, a register's entries stay as they were.
    const auto fechado = conn.selectValue(
        QStringLiteral("select 1 from caixa where data = :d and num_caixa = :n and hora_abertura is not null"
                       " and hora_fechamento is not null limit 1"),
        {{QStringLiteral("d"), e.value(QStringLiteral("data"))}, {QStringLiteral("n"), rowInt(e, QStringLiteral("num_caixa"))}});
    if (!fechado.isNull())
        return QStringLiteral("Depois que o caixa foi fechado não pode ser deletado movimento de caixa anterior");
    const QString tipo = e.value(QStringLiteral("tipo_registro")).trimmed();
    if (tipo == kVenda || tipo == kTaxa)
        return QStringLiteral("Lançamento de venda não pode ser deletado: faça o estorno do pedido");
    // The titles it settled would stay paid with no money in the register.
    if (tipo == QLatin1String("RECEBIMENTO"))
        return QStringLiteral("Lançamento de recebimento de títulos não pode ser deletado: os títulos liquidados por ele continuariam pagos");
    return {};
}

QString deletaLancamento(Connection& conn, int idCaixa)
{
    try {
        platform::db::Transaction t(conn);
        // Locked before the checks, so that two deletions of one entry go one after the other and
        // the second no longer finds it. The row also supplies the day, number, customer and total
        // used further down.
        const auto e = umaLinha(conn, QStringLiteral("select * from caixa where id_caixa = :id and hora_abertura is null for update"),
                                {{QStringLiteral("id"), idCaixa}});
        // The header too, so a closing waits for the deletion or the deletion sees the closing.
        if (!e.isEmpty())
            (void)linhas(conn,
                         QStringLiteral("select id_caixa from caixa where data = :d and num_caixa = :n and hora_abertura is not null for update"),
                         {{QStringLiteral("d"), e.value(QStringLiteral("data"))},
                          {QStringLiteral("n"), rowInt(e, QStringLiteral("num_caixa"))}});
        // Runs after both locks, so what it finds about the entry and its register still holds at
        // the commit.
        const QString erro = podeDeletarLancamento(conn, idCaixa);
        if (!erro.isEmpty())
            return erro;
        const Params p {{QStringLiteral("id"), idCaixa}};
        if (e.value(QStringLiteral("tipo_registro")).trimmed() == kCrCliente) {
            // The credit row it wrote: same customer, value and register day, still unspent.
            const int idCredito = conn.selectValue(QStringLiteral("select id_cliente_credito_compra from clientes_credito_compra"
                                                                  " where id_cliente = :c and valor = :v and data_utilizacao is null"
                                                                  " and descricao = 'CRÉDITO GERADO NO CAIXA'"
                                                                  " order by id_cliente_credito_compra desc limit 1"),
                                                   {{QStringLiteral("c"), rowInt(e, QStringLiteral("id_cliente"))},
                                                    {QStringLiteral("v"), QVariant::fromValue(rowDecimal(e, QStringLiteral("total")))}})
                                      .toInt();
            // Zero stands for no matching row. Either way the return leaves before the commit, so
            // the entry stays when its credit cannot be taken back.
            if (idCredito == 0 || !registers::clientes::estorna(conn, idCredito))
                return QStringLiteral("O crédito deste lançamento já foi utilizado, ele não pode ser deletado");
        }
        // Must come before the deletes, as the subselect reads the entry and its payments.
        // Vouchers are matched by order number, and only if a payment of this entry is of type
        // VALE; an entry without an order number releases none.
        executa(conn,
                QStringLiteral("update vale set num_pedido_utilizado = null, data_utilizado = null where num_pedido_utilizado in ("
                               " select c.num_pedido from caixa c join caixa_modalidades cm on cm.id_caixa = c.id_caixa"
                               " join modalidadepag m on m.codigo = cm.id_modalidade_pagamento"
                               " where c.id_caixa = :id and m.tipo_modalidade = 'VALE')"),
                p);
        executa(conn, QStringLiteral("delete from caixa_modalidades where id_caixa = :id"), p);
        executa(conn, QStringLiteral("delete from caixa where id_caixa = :id"), p);
        t.commit();
    } catch (const std::exception& ex) {
        return mensagemDe(ex);
    }
    return {};
}

// Builds a withdrawal and leaves the writing to gravaLancamento, including the check under lock
// that the register is open. No mark is passed, so each call counts as a new entry.
ResultadoLancamento gravaCancelamentoTef(Connection& conn, int idCaixaRegistro, int idUsuario, int idModalidade,
                                         const Decimal& valor, const QString& hora)
{
    ResultadoLancamento r;
    const auto c = caixaPorId(conn, idCaixaRegistro);
    if (!c) {
        r.erro = QStringLiteral("Caixa não encontrado");
        return r;
    }
    Lancamento l;
    l.tipo = kRetirada;
    l.valor = valor;
    l.idModalidade = idModalidade;
    l.obs = QStringLiteral("TEF cancelado");
    l.hora = hora;
    r = gravaLancamento(conn, *c, idUsuario, l);
    // Compares with the exact text thrown in gravaLancamento to give a clearer message for this
    // case. If that text changes, this one has to follow, or the general message comes through.
    if (r.erro == QStringLiteral("Caixa não está aberto"))
        r.erro = QStringLiteral("O caixa do pagamento está fechado: o cancelamento TEF só é lançado em um caixa aberto");
    return r;
}

} // namespace kiv::sales::caixa
