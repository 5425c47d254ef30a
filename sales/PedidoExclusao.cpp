/*
 * Refuses or carries out two changes to an order: marking it EXCLUIDO, and reopening one that is
 * ATENDIDO. Both look for a reason to refuse first, then put their questions through callbacks,
 * and then lock the order's row with `for update nowait` and look again, since its state may
 * change while a question is open. A refusal is returned as a Recusa and success as an empty
 * Resultado. The deletion runs its own transaction on conn, while the recovery passes its locked
 * check to recupera_pedido as a callback.
 */
#include "sales/PedidoExclusao.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "registers/clientes/ClientesGravacao.h"
#include "shell/Logs.h"
#include "shell/Tdmgeral.h"
#include "sales/RecuperaPedido.h"

namespace kiv::sales {

using platform::db::DbError;
using platform::db::Params;
using platform::db::Repeat;

namespace {

const QString kAlerta = QStringLiteral("Alerta");

bool existe(Connection& c, const QString& sql, int num)
{
    Params p;
    p.add(QStringLiteral("n")).setValue(num);
    return c.exec(sql, p, Repeat::IfSafe).rows() > 0;
}

// A missing row, a null column and a blank text all come back as an empty string, so a caller
// cannot tell them apart. verificaRecuperacao relies on this: an order number without a row is not
// ATENDIDO and is refused.
QString valor(Connection& c, const QString& sql, int num)
{
    Params p;
    p.add(QStringLiteral("n")).setValue(num);
    const auto r = c.exec(sql, p, Repeat::IfSafe);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0).trimmed() : QString();
}

} // namespace

Resultado excluiPedido(Connection& conn, shell::TDMSeparado& separado, int numPedido, const QString& usuario,
                       const PerguntasExclusao& perguntas)
{
    if (existe(conn, QStringLiteral("select 1 from os where num_pedido_pecas = :n or num_pedido_consumo = :n"), numPedido))
        return Recusa {kAlerta, QStringLiteral("Pedido originado pela OS não pode ser excluído aqui"), {}};
    const QString situacao = valor(conn, QStringLiteral("select situacao from pedidos where num_pedido = :n"), numPedido);
    if (situacao == QLatin1String("EXCLUIDO"))
        return Recusa {kAlerta, QStringLiteral("Esse pedido já foi excluído."), {}};
    if (situacao == QLatin1String("ATENDIDO"))
        return Recusa {kAlerta, QStringLiteral("Pedido Atendido não pode ser excluído."), {}};
    if (existe(conn, QStringLiteral("select 1 from nf_saida_pedidos where num_pedido = :n"), numPedido))
        return Recusa {kAlerta, QStringLiteral("Pedido que gerou NF não pode ser excluído."), {}};
    // A callback that was not set counts as a no, so leaving one out blocks the deletion. The
    // empty Recusa carries no text, unlike the refusals above.
    if (!perguntas.podeExcluir || !perguntas.podeExcluir())
        return Recusa {};
    if (!perguntas.confirma || !perguntas.confirma())
        return Recusa {};
    // A row lock lasts only until commit or rollback, so the transaction opens before the locking
    // select and stays open through the reason prompt. No other session can change the order while
    // the user types.
    conn.startTransaction();
    try {
        Params p;
        p.add(QStringLiteral("n")).setValue(numPedido);
        const auto lock = conn.exec(QStringLiteral("select situacao from pedidos where num_pedido = :n for update nowait"),
                                    p, Repeat::Never);
        // Read again under the lock: the order may have been closed meanwhile.
        const QString agora = lock.rows() > 0 ? lock.text(0, 0).trimmed() : QString();
        if (agora == QLatin1String("ATENDIDO") || agora == QLatin1String("EXCLUIDO")) {
            conn.rollback();
            return Recusa {kAlerta, agora == QLatin1String("ATENDIDO") ? QStringLiteral("Pedido Atendido não pode ser excluído.")
                                                                        : QStringLiteral("Esse pedido já foi excluído."),
                           {}};
        }
    } catch (const DbError& e) {
        // After a failed statement PostgreSQL accepts nothing more in the transaction, so the
        // rollback comes before the error is sorted.
        conn.rollback();
        // 55P03 is PostgreSQL's lock_not_available: another session holds the row, and nowait
        // reports it at once instead of waiting. Other errors go up to the caller.
        if (e.sqlState() == QLatin1String("55P03"))
            return Recusa {kAlerta, QStringLiteral("Este pedido não pode ser excluido pois está aberto por outro usuário"), {}};
        throw;
    }
    std::optional<QString> motivo;
    // A blank answer such as three spaces trims to nothing and asks again; a cancelled prompt or
    // an unset callback leaves the loop without a reason.
    do {
        motivo = perguntas.motivo ? perguntas.motivo() : std::nullopt;
    } while (motivo && motivo->trimmed().isEmpty());
    if (!motivo) {
        conn.rollback();
        return Recusa {QString(), QStringLiteral("Operação Cancelada !"), {}};
    }
    try {
        shell::gravaLog(separado, usuario,
                        {QStringLiteral("TELA ATENDIMENTO"),
                         QStringLiteral("PEDIDO ") + QString::number(numPedido) + QStringLiteral(" FOI EXCLUIDO "), QString(),
                         QStringLiteral("ALERTA")});
        Params p;
        p.add(QStringLiteral("n")).setValue(numPedido);
        // The prefix has 18 characters: a stored message of 1990 and a reason of 12 make 2020, and
        // `right` drops the first 20. Without the coalesce a null message would make the whole
        // result null and lose the reason.
        p.add(QStringLiteral("motivo")).setValue(QString(QStringLiteral(" MOTIVO EXCLUSÃO: ") + *motivo));
        // The reason is kept whole at the cost of the message's start when the column is full.
        conn.execSql(QStringLiteral("update pedidos set situacao = 'EXCLUIDO',"
                                    " mensagem = right(coalesce(mensagem, '') || :motivo, 2000) where num_pedido = :n"),
                     p);
        Params c;
        c.add(QStringLiteral("n")).setValue(numPedido);
        // Runs after the update, so this order is already EXCLUIDO and no longer counts in the max
        // below. With no other order left, that max is null.
        const QVariant cliente = conn.selectValue(QStringLiteral("select codigo_cliente from pedidos where num_pedido = :n"), c);
        if (!cliente.isNull())
            registers::clientes::gravaUltimoPedido(
                conn, cliente,
                conn.selectValue(QStringLiteral("select max(data_pedido) from pedidos where codigo_cliente = :c"
                                                " and situacao <> 'EXCLUIDO'"),
                                 Params {{QStringLiteral("c"), cliente}}));
        conn.commit();
    } catch (...) {
        // A failed commit may already have ended the transaction, so the rollback runs only while
        // one is open.
        if (conn.inTransaction())
            conn.rollback();
        throw;
    }
    return std::nullopt;
}

namespace {

// The refusals of a recovery, in their order, on what `conn` sees now.
Resultado verificaRecuperacao(Connection& conn, int numPedido)
{
    if (valor(conn, QStringLiteral("select origem from pedidos where num_pedido = :n"), numPedido) == QLatin1String("OS"))
        return Recusa {kAlerta, QStringLiteral("Pedido originado pela OS não pode ser modificado aqui"), {}};
    if (valor(conn, QStringLiteral("select situacao from pedidos where num_pedido = :n"), numPedido)
        != QLatin1String("ATENDIDO"))
        return Recusa {QString(), QStringLiteral("Somente pedidos atendidos podem ser recuperados"), {}};
    // The returned quantity is rounded to a whole number first: 0.4 gives 0 and does not refuse,
    // 0.6 gives 1 and does.
    if (existe(conn, QStringLiteral("select 1 from itens_pedido where num_pedido = :n"
                                    " and round(coalesce(quantidade_devolvida, 0)) > 0"),
               numPedido))
        return Recusa {kAlerta, QStringLiteral("Pedido com devolução não pode ser recuperado."), {}};
    // A linked invoice alone does not refuse: it needs a sending row whose status is set and is
    // not ERRO.
    if (existe(conn, QStringLiteral("select 1 from nf_saida n join nf_saida_pedidos np on np.id_nf_saida = n.id_nf_saida"
                                    " join nf_saida_envios e on e.id_nf_saida = n.id_nf_saida"
                                    " where np.num_pedido = :n and e.status is not null and e.status <> 'ERRO'"),
               numPedido))
        return Recusa {kAlerta, QStringLiteral("Pedido com NF-e/NFC-e não pode ser recuperado. Faça uma devolução"), {}};
    if (existe(conn, QStringLiteral("select 1 from caixa where num_pedido = :n"), numPedido))
        return Recusa {kAlerta, QStringLiteral("Pedido já lançado no caixa não pode ser recuperado"), {}};
    if (existe(conn, QStringLiteral("select 1 from contas_receber where num_pedido = :n and boleto is not null"
                                    " and trim(boleto) <> '' and boleto <> 'BAIXADO'"),
               numPedido))
        return Recusa {kAlerta, QStringLiteral("Pedido que gerou boleto não pode ser recuperado."), {}};
    if (existe(conn, QStringLiteral("select 1 from contas_receber where num_pedido = :n and valor_pago > 0"), numPedido))
        return Recusa {kAlerta, QStringLiteral("Pedido com contas a receber pago não pode ser recuperado."), {}};
    return std::nullopt;
}

} // namespace

Resultado recuperaPedido(shell::Tdmgeral& dm, shell::TDMSeparado& separado, int numPedido, const QString& usuario,
                         const PerguntasRecuperacao& perguntas)
{
    auto& conn = dm.UniConnection1;
    // This first pass takes no lock; it spares the user both questions when the order would be
    // refused anyway.
    if (auto r = verificaRecuperacao(conn, numPedido))
        return r;
    if (!perguntas.confirma || !perguntas.confirma() || !perguntas.libera || !perguntas.libera())
        return Recusa {};
    // The checks run again under the order's row lock, inside the recovery's own transaction: a cash
    // entry, an invoice or a payment made while the question was open refuses it, and a second
    // workstation cannot recover the same order twice.
    Resultado recusa;
    // Returns true to let the recovery go on; on false the reason is left in the outer recusa. It
    // captures locals by reference, so it may only be called while recuperaPedido is running.
    const auto verificaTravado = [&conn, numPedido, &recusa] {
        try {
            Params p;
            p.add(QStringLiteral("n")).setValue(numPedido);
            (void)conn.exec(QStringLiteral("select num_pedido from pedidos where num_pedido = :n for update nowait"), p,
                            Repeat::Never);
        } catch (const DbError& e) {
            if (e.sqlState() != QLatin1String("55P03"))
                throw;
            recusa = Recusa {kAlerta, QStringLiteral("Este pedido não pode ser editado pois está aberto por outro usuário"), {}};
            return false;
        }
        recusa = verificaRecuperacao(conn, numPedido);
        return !recusa;
    };
    QString erro;
    // A refusal from the locked check wins over the text recupera_pedido reported through erro,
    // which serves the other failures.
    if (!recupera_pedido(dm, separado, numPedido, usuario, [&erro](const QString& m) { erro = m; }, {},
                                verificaTravado))
        return recusa ? recusa : Recusa {kAlerta, erro, {}};
    shell::gravaLog(separado, usuario,
                    {QStringLiteral("PEDIDOS"), QStringLiteral("PEDIDO ") + QString::number(numPedido) + QStringLiteral(" RECUPERADO"),
                     QStringLiteral("RECUPERAÇÃO DE PEDIDO"), QStringLiteral("ALERTA")});
    return std::nullopt;
}

} // namespace kiv::sales
