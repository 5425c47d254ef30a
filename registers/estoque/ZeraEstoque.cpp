/*
 * Raises negative stock rows to zero through ledger entries. One select finds and locks the rows,
 * each shortfall goes to produtos::lancaEstoque, and a single commit at the end covers the whole
 * run.
 */
#include "registers/estoque/ZeraEstoque.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

int zeraEstoque(Connection& conn, ModoZeragem modo, const FiltroGrupos& grupos, int idUsuario, const QDateTime& agora)
{
    // Checked before the transaction starts. The Negativo mode may run without a group and then
    // takes the negative rows of the whole stock.
    if (modo == ModoZeragem::Grupo && !grupos.algum())
        throw AcaoRecusada("Escolha pelo menos um grupo");
    QString sql = QStringLiteral("select e.codigo, e.codigo_marca, e.estoque from estoque e"
                                 " left join produtos p on p.id_produto = e.codigo where e.estoque < 0");
    Params p;
    // Adds the condition and its parameter together so the two cannot drift apart: grupo1 = 3
    // gives " and p.codigo_grupo1 = :g1" with g1 = 3, while 0 adds neither.
    const auto grupo = [&](int valor, const char* nome, const char* coluna) {
        if (valor > 0) {
            sql += QStringLiteral(" and %1 = :%2").arg(QLatin1String(coluna), QLatin1String(nome));
            p.add(QLatin1String(nome)).setAsInteger(valor);
        }
    };
    grupo(grupos.grupo1, "g1", "p.codigo_grupo1");
    if (modo == ModoZeragem::Grupo) {
        grupo(grupos.grupo2, "g2", "p.codigo_grupo2");
        grupo(grupos.grupo3, "g3", "p.codigo_grupo3");
    }
    // "of e" is needed because PostgreSQL refuses to lock the nullable side of a left join. The
    // fixed order makes concurrent runs take their locks in the same sequence.
    sql += QStringLiteral(" order by e.codigo, e.codigo_marca for update of e");

    Transaction tx(conn);
    const auto linhas = conn.exec(sql, p, Repeat::Never);
    // Taken once, so the entries of one run share a document number.
    const QString documento = numeroDocumento(agora);
    for (int i = 0; i < linhas.rows(); ++i) {
        LancamentoAcerto l;
        l.idProduto = linhas.text(i, 0).toInt();
        l.codigoMarca = linhas.text(i, 1).toInt();
        l.codigoMovimento = modo == ModoZeragem::Negativo ? QStringLiteral("4880") : QStringLiteral("4890");
        l.numDocumento = documento;
        // Read under the lock: a sale in between is part of what is made up.
        l.qtde = -cellDecimal(linhas, i, 2);
        l.idUsuario = idUsuario;
        l.novo = Decimal();
        (void)produtos::lancaEstoque(conn, l);
    }
    tx.commit();
    return linhas.rows();
}

} // namespace kiv::registers::estoque
