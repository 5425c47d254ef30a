/*
 * Adds the cash entry of one order and takes it back again, each in its own transaction around the
 * LancamentosCaixa passed in, with the id from the first being what the second needs.
 */
#include "invoicing/telas/CaixaNfce.h"

#include "finance/liquidacao/LancamentosCaixa.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::invoicing::telas {

int lancaCaixaNfce(platform::db::Connection& conn, finance::liquidacao::LancamentosCaixa& caixa, int numPedido, int idUsuario)
{
    platform::db::Transaction t(conn);
    const auto pedido = conn.exec(QStringLiteral("select num_pedido, codigo_cliente, total_liquido, codigo_modalidade,"
                                                 " codigo_cond_pag from pedidos where num_pedido= :p"),
                                  {{QStringLiteral("p"), numPedido}}, platform::db::Repeat::IfSafe);
    // Without the order row nothing is written, and the 0 tells the caller there is no entry to
    // undo later.
    if (pedido.rows() == 0) {
        t.commit();
        return 0;
    }
    // A database null stays a null QVariant instead of turning into an empty text.
    const auto campo = [&pedido](int c) { return pedido.isNull(0, c) ? QVariant() : QVariant(pedido.text(0, c)); };
    finance::liquidacao::LancamentoCaixa l;
    l.tipoRegistro = QStringLiteral("VENDA");
    l.numCaixa = 1;
    l.numPedido = campo(0);
    l.idCliente = campo(1);
    l.dataDoServidor = true;
    l.idUsuario = idUsuario;
    l.total = campo(2);
    // Received equals total: an order of 150.00 gives total, received and its payment row 150.00
    // each.
    l.totalRecebido = campo(2);
    l.operacao = QStringLiteral("+");
    l.pagamentos.append({campo(3), campo(2), campo(4)});
    const int id = caixa.lanca(conn, l);
    t.commit();
    return id;
}

void desfazCaixaNfce(platform::db::Connection& conn, finance::liquidacao::LancamentosCaixa& caixa, int idCaixa)
{
    platform::db::Transaction t(conn);
    caixa.apaga(conn, idCaixa);
    t.commit();
}

} // namespace kiv::invoicing::telas
