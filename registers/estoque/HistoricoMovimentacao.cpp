/*
 * Rebuilds a product's running balance from its stock movements, starting from the stock it has
 * now. One query brings the movements in the order of their ids; a first pass totals entries and
 * exits, the opening balance follows from those totals, and a second pass adds each row's effect
 * to a running balance. Both passes take the effect from the same function, which is what makes
 * the last row's balance equal the stock passed in.
 */
#include "registers/estoque/HistoricoMovimentacao.h"

#include "platform/db/Connection.h"

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;

bool ehEntrada(const QString& codigoMovimento)
{
    // Four-digit codes compare as text the same as numbers; a short or empty code counts as below.
    return codigoMovimento.trimmed() < QStringLiteral("5000");
}

Decimal efeitoMovimento(const QString& codigoMovimento, const Decimal& qtde, const std::optional<Decimal>& variacao)
{
    // A recorded change wins over the code: -3 stays -3 even under an entry code. Without one, a
    // quantity of 4 gives 4 under "1000" and -4 under "5000".
    if (variacao)
        return *variacao;
    return ehEntrada(codigoMovimento) ? qtde : Decimal() - qtde;
}

HistoricoMovimentacao carregaHistorico(Connection& conn, int idProduto, int codigoMarca, const Decimal& estoqueAtual)
{
    // The seller joins one order only: the order number as text equals the document, for movements
    // that have a customer. The invoice price is read in the same statement.
    const auto r = conn.exec(
        QStringLiteral(
            "select m.data, m.num_documento, m.qtde, m.codigo_movimento_estoque, m.tipo_dcto, m.preco,"
            " m.desconto, m.frete, m.ipi, m.seguro, m.desp_acessorias, m.subst_tributaria,"
            " c.nome, f.razao_social, v.nome, u.nome, t.descricao, m.hora,"
            " (select i.vuncom from nf_entrada_itens i where m.tipo_dcto = 'NF'"
            "    and i.id_nf_entrada::text = trim(m.num_documento) and i.id_produto = m.id_produto"
            "    and i.id_marca = m.codigo_marca order by i.id_nf_entrada_itens limit 1),"
            " m.variacao_estoque"
            " from estoque_movimentacao m"
            " left join clientes c on c.id_cliente = m.codigo_cliente"
            " left join fornecedores f on f.codigo = m.codigo_fornecedor"
            " left join usuarios u on u.idusuario = m.id_usuario"
            " left join pedidos p on m.codigo_cliente is not null and p.num_pedido::text = trim(m.num_documento)"
            " left join vendedores v on v.codigo = p.codigo_vendedor"
            " left join movimentoestoque t on t.codigo = m.codigo_movimento_estoque"
            " where m.id_produto = :produto and m.codigo_marca = :marca"
            " order by m.id_estoque_movimentacao"),
        Params{{QStringLiteral("produto"), idProduto}, {QStringLiteral("marca"), codigoMarca}}, Repeat::IfSafe);

    // What a row changed on hand: a correction says so itself (a cut from a negative quantity
    // is booked as an entry); any other row by its code.
    const auto efeito = [&r](int i) {
        return efeitoMovimento(textoDe(r, i, 3), cellDecimal(r, i, 2),
                               r.isNull(i, 19) ? std::nullopt : std::optional<Decimal>(cellDecimal(r, i, 19)));
    };
    HistoricoMovimentacao h;
    for (int i = 0; i < r.rows(); ++i) {
        const Decimal e = efeito(i);
        // A recorded change picks its side by sign, with 0 counted among the entries. Without one
        // the code picks the side, so a quantity of -2 under an entry code lowers the entries by 2
        // instead of raising the exits.
        if (r.isNull(i, 19) ? ehEntrada(textoDe(r, i, 3)) : !e.isNegative())
            h.entradas += e;
        else
            h.saidas += Decimal() - e;
    }
    h.saldoFinal = estoqueAtual;
    // Undoes the movements: with stock 10, entries 7 and exits 4 the opening balance is 10 - 7 + 4
    // = 7, and the second pass leads from 7 back to 10.
    h.saldoAnterior = estoqueAtual - h.entradas + h.saidas;

    Decimal saldo = h.saldoAnterior;
    for (int i = 0; i < r.rows(); ++i) {
        LinhaHistorico l;
        l.data = QDate::fromString(textoDe(r, i, 0), Qt::ISODate);
        l.documento = textoDe(r, i, 1).left(15);
        l.qtde = cellDecimal(r, i, 2);
        l.codigoMovimento = textoDe(r, i, 3);
        l.saldoAnterior = saldo;
        const Decimal preco = cellDecimal(r, i, 5);
        saldo += efeito(i);
        // Cost or price goes by the code alone, unlike the totals above: a negative change booked
        // under an entry code still shows its price as a cost.
        if (ehEntrada(l.codigoMovimento)) {
            l.custo = preco;
            // Null parts count as 0. Price 100, discount 10, IPI 5 and freight 3 give 98.
            l.custoReal = preco - cellDecimal(r, i, 6) + cellDecimal(r, i, 8) + cellDecimal(r, i, 7)
                          + cellDecimal(r, i, 9) + cellDecimal(r, i, 10) + cellDecimal(r, i, 11);
        } else {
            l.preco = preco;
        }
        // Applies to entries and exits alike. When no invoice item matches, the field stays unset,
        // which keeps "not found" apart from a price of 0.
        if (textoDe(r, i, 4).trimmed() == QLatin1String("NF") && !r.isNull(i, 18))
            l.precoReal = cellDecimal(r, i, 18);
        l.saldoFinal = saldo;
        l.cliente = textoDe(r, i, 12).left(40);
        l.fornecedor = textoDe(r, i, 13).left(40);
        l.vendedor = textoDe(r, i, 14).left(40);
        l.usuario = textoDe(r, i, 15);
        l.cfop = textoDe(r, i, 16).left(30);
        l.hora = QTime::fromString(textoDe(r, i, 17), Qt::ISODate);
        h.linhas.push_back(std::move(l));
    }
    return h;
}

} // namespace kiv::registers::estoque
