/*
 * Deletes the products a filter selects, all within one transaction. The selection locks the
 * product rows; then, for each product, the dependent tables are cleared, the affected orders get
 * a note, their lines are deleted and an audit row is written. The product row itself goes only
 * when no stock row remains, so a run limited to one brand can leave it in place. The order of
 * these steps matters, because later ones read what earlier ones left behind.
 */
#include "registers/estoque/ExclusaoProdutos.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

namespace {

struct Limpeza {
    const char* tabela;
    const char* colunaProduto;
    const char* colunaMarca;
};
// The product and brand columns are named differently from table to table, so each entry carries
// both. The names are pasted into the SQL text as they are and must stay constants. `estoque` has
// to be cleared from here, since the later check for remaining stock decides whether the product
// row goes.
constexpr Limpeza kLimpezas[] = {
    {"convert_itens_estoque", "id_produto", "id_marca"},
    {"estoque_movimentacao", "id_produto", "codigo_marca"},
    {"itens_pedido_devolucao", "id_produto", "codigo_marca"},
    {"nf_entrada_itens", "id_produto", "id_marca"},
    {"estoque", "codigo", "codigo_marca"},
    {"fornec_itens_estoque", "codigo", "codigo_marca"},
};

} // namespace

ResultadoExclusao excluiProdutos(Connection& conn, const FiltroExclusao& f, const QString& usuario)
{
    if (f.porGrupo && !f.grupos.algum())
        throw AcaoRecusada("Escolha pelo menos um grupo");
    if (!f.porGrupo && (f.codigoInicial.isEmpty() || f.codigoFinal.isEmpty()))
        throw AcaoRecusada("Digite o código inicial e final");

    QString sql = QStringLiteral("select id_produto, codigo_produto, descricao from produtos where true");
    Params p;
    if (!f.porGrupo) {
        // Codes compare as text, byte by byte, whatever the database's collation.
        sql += QStringLiteral(" and codigo_produto collate \"C\" between :ini and :fim");
        p.add(QStringLiteral("ini")).setAsString(f.codigoInicial);
        p.add(QStringLiteral("fim")).setAsString(f.codigoFinal);
    }
    // Adds a condition and its parameter together, or neither when the code is 0. It runs in
    // code-range mode too, where a chosen group narrows the range. Groups 3, 0 and 7 give
    // "codigo_grupo1 = :g1 and codigo_grupo3 = :g3".
    const auto grupo = [&](int v, const char* nome, const char* col) {
        if (v > 0) {
            sql += QStringLiteral(" and %1 = :%2").arg(QLatin1String(col), QLatin1String(nome));
            p.add(QLatin1String(nome)).setAsInteger(v);
        }
    };
    grupo(f.grupos.grupo1, "g1", "codigo_grupo1");
    grupo(f.grupos.grupo2, "g2", "codigo_grupo2");
    grupo(f.grupos.grupo3, "g3", "codigo_grupo3");
    // The row locks last until the transaction ends, so the select has to run inside it. Locking
    // in id order keeps two simultaneous runs from waiting on each other's products.
    sql += QStringLiteral(" order by id_produto for update");

    Transaction tx(conn);
    const auto produtos = conn.exec(sql, p, Repeat::Never);
    ResultadoExclusao res;
    res.produtosSelecionados = produtos.rows();
    for (int i = 0; i < produtos.rows(); ++i) {
        const int id = produtos.text(i, 0).toInt();
        const QString codigo = textoDe(produtos, i, 1);
        const QString descricao = textoDe(produtos, i, 2);
        Params pm{{QStringLiteral("id"), id}};
        if (f.marca > 0)
            pm.add(QStringLiteral("marca")).setAsInteger(f.marca);
        // Tests the brand exactly as the parameter list above does, so :marca is bound whenever
        // the SQL names it.
        const auto condicao = [&](const char* colProduto, const char* colMarca) {
            QString c = QStringLiteral("%1 = :id").arg(QLatin1String(colProduto));
            if (f.marca > 0)
                c += QStringLiteral(" and %1 = :marca").arg(QLatin1String(colMarca));
            return c;
        };
        for (const auto& l : kLimpezas)
            conn.execSql(QStringLiteral("delete from %1 where %2")
                             .arg(QLatin1String(l.tabela), condicao(l.colunaProduto, l.colunaMarca)),
                         pm);
        // A copy, so that :nota stays out of the other statements. The update must precede the
        // delete of the order lines, because it finds and counts the orders through those lines.
        Params nota = pm;
        nota.add(QStringLiteral("nota")).setAsString(QStringLiteral("\rProduto excluido do sistema: ") + codigo
                                                     + QLatin1Char(' ') + descricao);
        // One note per order line, so an order with two lines of the product gets two.
        conn.execSql(QStringLiteral("update pedidos o set mensagem = coalesce(o.mensagem, '') || repeat(:nota, x.n)"
                                    " from (select num_pedido, count(*)::int as n from itens_pedido where %1"
                                    " group by num_pedido) x where o.num_pedido = x.num_pedido")
                         .arg(condicao("id_produto", "codigo_marca")),
                     nota);
        res.pedidosAnotados += static_cast<int>(conn.execSql(
            QStringLiteral("delete from itens_pedido where %1").arg(condicao("id_produto", "codigo_marca")), pm));
        // With brand 0 the cleaning above removed all of the product's stock rows, so the product
        // goes. With brand 5 and a stock row under brand 8, the product stays and the log says
        // "EXCLUIDO DA MARCA 5".
        const bool restaEstoque = conn.selectValue(QStringLiteral("select 1 from estoque where codigo = :id limit 1"),
                                                   {{QStringLiteral("id"), id}})
                                      .isValid();
        if (!restaEstoque) {
            const Params so{{QStringLiteral("id"), id}};
            conn.execSql(QStringLiteral("delete from produtos_imagem where id_produto = :id"), so);
            conn.execSql(QStringLiteral("delete from comissao_produto where id_produto = :id"), so);
            conn.execSql(QStringLiteral("delete from produtos where id_produto = :id"), so);
            ++res.produtosExcluidos;
        }
        gravaLog(conn, {usuario, QLatin1String(kTabelaLogExclusao),
                        QStringLiteral("PRODUTO ") + codigo + QLatin1Char(' ') + descricao
                            + (restaEstoque ? QStringLiteral(" EXCLUIDO DA MARCA ") + QString::number(f.marca)
                                            : QStringLiteral(" EXCLUIDO DO SISTEMA")),
                        {}});
    }
    tx.commit();
    return res;
}

} // namespace kiv::registers::estoque
