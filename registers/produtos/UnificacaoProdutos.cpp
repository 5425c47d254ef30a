/*
 * Merges a duplicate product into a main one by rewriting the references to it and then deleting
 * its product row. unificaProdutos locks both products, makes its checks, and walks the list from
 * referenciasProduto, running one update per entry. Locks, checks, updates and the delete share
 * one transaction, so a failure part way leaves no reference moved. A new table that names
 * products has to be added to the list, or the merge will not move its rows.
 */
#include "registers/produtos/UnificacaoProdutos.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::registers::produtos {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

const QList<ReferenciaProduto>& referenciasProduto()
{
    // The third value marks a column that holds the product code, the fourth a table that may be
    // absent. convert_itens_estoque appears twice because a product can stand on either side of a
    // similar link.
    static const QList<ReferenciaProduto> lista{
        {"convert_itens_estoque", "id_produto"},
        {"produtos_codigo_barras", "id_produto"},
        {"itens_pedido", "id_produto"},
        {"nf_saida_itens", "id_produto"},
        {"itens_garantia", "id_produto"},
        {"itens_ordem_compra", "id_produto"},
        {"estoque_movimentacao", "id_produto"},
        {"nf_entrada_itens", "id_produto"},
        {"itens_pedido_devolucao", "id_produto"},
        {"inventario", "codigo_produto", true},
        // Also named by product, and left pointing at a deleted product if not moved.
        {"convert_itens_estoque", "id_produto_conversao"},
        {"fornec_itens_estoque", "codigo"},
        {"produtos_imagem", "id_produto"},
        {"levantamento_estoque", "id_produto"},
        {"caixa_produtos", "id_produto"},
        {"produto_campo_personalizado", "id_produto"},
        {"veiculos_pecas", "id_produto", false, true},
        {"estoque", "codigo"},
    };
    return lista;
}

ResultadoUnificacao unificaProdutos(Connection& conn, int principal, int duplicado)
{
    if (principal == duplicado)
        throw UnificacaoRecusada("Produtos com marcas iguais não podem se unir");
    Transaction tx(conn);
    // The rows are locked in product number order, whichever is the main one, so two merges of the
    // same pair in opposite directions queue instead of deadlocking.
    const Params ids{{QStringLiteral("principal"), principal}, {QStringLiteral("duplicado"), duplicado}};
    // Both products stay locked until the end, so nothing is added to the duplicate meanwhile.
    const auto produtos = conn.exec(QStringLiteral("select id_produto, codigo_produto from produtos"
                                                   " where id_produto in (:principal, :duplicado)"
                                                   " order by id_produto for update"),
                                    ids, Repeat::Never, QStringLiteral("unificacao"));
    QString codigoPrincipal, codigoDuplicado;
    bool temPrincipal = false, temDuplicado = false;
    for (int i = 0; i < produtos.rows(); ++i) {
        // The two numbers differ, so a row that is not the main product must be the duplicate. A
        // missing product simply yields no row and leaves its flag false.
        if (produtos.text(i, 0).toInt() == principal) {
            temPrincipal = true;
            codigoPrincipal = produtos.text(i, 1);
        } else {
            temDuplicado = true;
            codigoDuplicado = produtos.text(i, 1);
        }
    }
    if (!temPrincipal || !temDuplicado)
        throw UnificacaoRecusada("Escolha um produto principal");
    // Moving the stock rows keeps their brand, so a shared brand would leave the main product with
    // two rows for it.
    const auto iguais = conn.exec(QStringLiteral("select 1 from estoque d join estoque p"
                                                 " on p.codigo = :principal and p.codigo_marca = d.codigo_marca"
                                                 " where d.codigo = :duplicado limit 1"),
                                  ids, Repeat::Never);
    if (iguais.rows() > 0)
        throw UnificacaoRecusada("Produtos com marcas iguais não podem se unir");

    ResultadoUnificacao resultado;
    for (const auto& ref : referenciasProduto()) {
        const QString tabela = QString::fromLatin1(ref.tabela);
        const QString coluna = QString::fromLatin1(ref.coluna);
        // to_regclass gives null for an unknown table instead of an error; a failed update would
        // abort the whole transaction. A skipped table gets no entry in the result.
        if (ref.opcional
            && conn.selectValue(QStringLiteral("select to_regclass(:t)::text"), {{QStringLiteral("t"), tabela}})
                   .isNull())
            continue;
        // Names come from the list above, never from outside; quoted all the same.
        const QString sql = QStringLiteral("update %1 set %2 = :para where %2 = :de")
                                .arg(conn.quoteIdentifier(tabela), conn.quoteIdentifier(coluna));
        Params p;
        if (ref.porCodigo) {
            p.add(QStringLiteral("para")).setAsString(codigoPrincipal);
            p.add(QStringLiteral("de")).setAsString(codigoDuplicado);
        } else {
            p.add(QStringLiteral("para")).setAsInteger(principal);
            p.add(QStringLiteral("de")).setAsInteger(duplicado);
        }
        resultado.movidas.append({tabela, coluna, conn.execSql(sql, p)});
    }
    // Runs last, when the listed references already point to the main product.
    conn.execSql(QStringLiteral("delete from produtos where id_produto = :duplicado"),
                 {{QStringLiteral("duplicado"), duplicado}});
    tx.commit();
    return resultado;
}

} // namespace kiv::registers::produtos
