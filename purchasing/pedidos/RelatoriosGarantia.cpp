/*
 * Runs the warranty-order queries and turns their results into in-memory tables for the reports.
 * The order, item and summary queries build their filter with condicoesOG and load through tabela,
 * so calls with the same state and filter cover the same orders. The products report has its own
 * conditions: it walks the sorted rows once, groups them by product and brand, adds total rows,
 * and its list is then turned into a table by tabelaRelOG. Two small lookups translate number
 * masks into report formats and those into number patterns.
 */
#include "purchasing/pedidos/RelatoriosGarantia.h"
#include "platform/db/Connection.h"
#include "platform/db/RowValues.h"
#include "platform/report/DadosResultado.h"

#include <QTime>

namespace kiv::purchasing::pedidos {

using platform::report::MemoryDataSource;

namespace {

// Fixed-width text columns come padded with blanks.
QString semBrancosFinais(const QString& t)
{
    // Leading and inner blanks stay: " A B  " becomes " A B", and a text of blanks alone becomes
    // empty.
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == QLatin1Char(' '))
        --n;
    return t.left(n);
}

// The rows of a statement; a column name already taken gets "_1", "_2", ...; fixed-width text comes padded.
std::unique_ptr<MemoryDataSource> tabela(platform::db::Connection& c, const QString& sql, const platform::db::Params& p)
{
    // The selects below take whole tables with `*`, so names do collide: in itensOG the item's
    // `id_produto` comes first and keeps its name, and the product's becomes `id_produto_1`.
    // Reordering the tables in a select would therefore rename columns the reports use.
    return std::make_unique<MemoryDataSource>(platform::report::dadosDoResultado(
        c.exec(sql, p, platform::db::Repeat::IfSafe),
        {.nomes = Qt::CaseInsensitive, .semBrancosFinais = true, .booleanos = true}));
}

// The conditions both order reports share; an order without a state is still an order, only the
// deleted ones are left out.
QString condicoesOG(SituacaoOG s, const FiltroOG& f, platform::db::Params& p)
{
    // Writes the where clause and adds its values to `p` in the same step, so text and `p` must go
    // to the same statement. Received or pending is decided by the receipt date, not by
    // `situacao`.
    const bool recebidas = s == SituacaoOG::Recebidas;
    // Without coalesce a null `situacao` would compare as null, not as true, and the order would
    // drop out of the report.
    QString w = QStringLiteral(" where g.data_recebimento is %1 and coalesce(g.situacao, '') <> 'EXCLUÍDA' and g.tipo = 'GARANTIA'")
                    .arg(recebidas ? QStringLiteral("not null") : QStringLiteral("null"));
    if (f.fornecedor > 0) {
        w += QStringLiteral(" and g.id_fornecedor = :fornecedor");
        p.add(QStringLiteral("fornecedor")).setValue(f.fornecedor);
    }
    if (f.periodo) {
        // The date column changes with the state, but both texts use :de and :ate, so the same two
        // values serve either.
        w += recebidas ? QStringLiteral(" and g.data_recebimento between :de and :ate") : QStringLiteral(" and g.data between :de and :ate");
        p.add(QStringLiteral("de")).setValue(f.periodo->de);
        p.add(QStringLiteral("ate")).setValue(f.periodo->ate);
    }
    return w;
}

// The order key settles the sequence of orders received on the same day. resumoOG appends this
// after its group by, so a column used here must also be grouped there.
QString ordemOG(SituacaoOG s)
{
    return s == SituacaoOG::Recebidas ? QStringLiteral(" order by g.data_recebimento, g.id_garantia") : QStringLiteral(" order by g.id_garantia");
}

} // namespace

// The mask must match to the character. The digit after the point is the number of decimals, and
// padraoDoFormato takes the result further: "###,##0.00" gives "%2.2n", which gives "#,##0.00". A
// new mask needs a line in both functions.
QString formatoRelatorio(const QString& mascara)
{
    if (mascara == QLatin1String("###,##0.000"))
        return QStringLiteral("%2.3n");
    if (mascara == QLatin1String("###,##0.00"))
        return QStringLiteral("%2.2n");
    if (mascara == QLatin1String("###,##0.0"))
        return QStringLiteral("%2.1n");
    if (mascara == QLatin1String("###,##0"))
        return QStringLiteral("%2.0n");
    return {};
}

QString padraoDoFormato(const QString& formato)
{
    if (formato == QLatin1String("%2.3n"))
        return QStringLiteral("#,##0.000");
    if (formato == QLatin1String("%2.2n"))
        return QStringLiteral("#,##0.00");
    if (formato == QLatin1String("%2.1n"))
        return QStringLiteral("#,##0.0");
    if (formato == QLatin1String("%2.0n"))
        return QStringLiteral("#,##0");
    return {};
}

std::unique_ptr<MemoryDataSource> ordensOG(platform::db::Connection& c, SituacaoOG s, const FiltroOG& f)
{
    platform::db::Params p;
    const QString w = condicoesOG(s, f, p);
    return tabela(c,
                  QStringLiteral("select g.*, fo.*, t.* from garantias g left join fornecedores fo on fo.codigo = g.id_fornecedor"
                                 " left join transportadoras t on t.codigo = g.id_transportadora")
                      + w + ordemOG(s),
                  p);
}

// The rows run by order number for both states, while ordensOG lists received orders by receipt
// date, so items have to be matched to their order by `id_garantia`, not by position.
std::unique_ptr<MemoryDataSource> itensOG(platform::db::Connection& c, SituacaoOG s, const FiltroOG& f)
{
    platform::db::Params p;
    const QString w = condicoesOG(s, f, p);
    return tabela(c,
                  QStringLiteral("select i.*, pr.*, m.* from itens_garantia i join garantias g on g.id_garantia = i.id_garantia"
                                 " left join produtos pr on pr.id_produto = i.id_produto left join marca m on m.codigo = i.codigo_marca")
                      + w + QStringLiteral(" order by i.id_garantia, i.sequencia, i.id_itens_garantia"),
                  p);
}

// The left join keeps an order without items, with null sums. An item with 10 sent, 4 received and
// a price of 5.00 adds 20.00 to the value of a received order and 50.00 to that of a pending one;
// the quantity sum counts the 10 sent in both.
std::unique_ptr<MemoryDataSource> resumoOG(platform::db::Connection& c, SituacaoOG s, const FiltroOG& f)
{
    platform::db::Params p;
    const QString w = condicoesOG(s, f, p);
    // the received sums keep the names the database gives them: sum and sum_1
    const QString colunas = s == SituacaoOG::Recebidas
        ? QStringLiteral("select sum(i.qtde_recebida * i.preco), sum(i.quantidade), g.id_garantia, g.tipo, g.data_recebimento,"
                         " g.comprador, fo.fantasia")
        : QStringLiteral("select sum(i.quantidade * i.preco) as preco, sum(i.quantidade) as quantidade, g.id_garantia, g.tipo,"
                         " g.previsao_recebimento, g.comprador, fo.fantasia");
    const QString grupo = s == SituacaoOG::Recebidas
        ? QStringLiteral(" group by g.id_garantia, g.tipo, g.data_recebimento, g.comprador, fo.fantasia")
        : QStringLiteral(" group by g.id_garantia, g.tipo, g.previsao_recebimento, g.comprador, fo.fantasia");
    return tabela(c,
                  colunas
                      + QStringLiteral(" from garantias g left join itens_garantia i on i.id_garantia = g.id_garantia"
                                       " left join fornecedores fo on fo.codigo = g.id_fornecedor")
                      + w + grupo + ordemOG(s),
                  p);
}

QList<LinhaRelOG> produtosPendentesOG(platform::db::Connection& c, const FiltroProdutosOG& f)
{
    // Open is judged here by `situacao`, not by the receipt date as in condicoesOG. The test on
    // g.tipo also drops items whose order is not found, although the join is a left one.
    QString sql = QStringLiteral(
        "select pr.codigo_produto, pr.descricao, m.marca, i.quantidade, g.id_garantia, fo.fantasia, g.data, g.previsao_recebimento"
        " from itens_garantia i left join garantias g on g.id_garantia = i.id_garantia"
        " left join fornecedores fo on fo.codigo = g.id_fornecedor left join produtos pr on pr.id_produto = i.id_produto"
        " left join marca m on m.codigo = i.codigo_marca"
        " where coalesce(g.situacao, '') not in ('ATUALIZADA', 'EXCLUÍDA') and g.tipo = 'GARANTIA'");
    platform::db::Params p;
    if (!f.codigoProduto.isEmpty()) {
        sql += QStringLiteral(" and pr.codigo_produto = :codigo");
        p.add(QStringLiteral("codigo")).setValue(f.codigoProduto);
    }
    if (f.periodo) {
        sql += QStringLiteral(" and g.data between :de and :ate");
        p.add(QStringLiteral("de")).setValue(f.periodo->de);
        p.add(QStringLiteral("ate")).setValue(f.periodo->ate);
    }
    // Adds a condition together with its value, so no placeholder is left unbound; 0 or less means
    // any group.
    const auto grupo = [&](int v, const char* condicao, const char* nome) {
        if (v <= 0)
            return;
        sql += QString::fromLatin1(condicao);
        p.add(QString::fromLatin1(nome)).setValue(v);
    };
    grupo(f.grupo1, " and pr.codigo_grupo1 = :g1", "g1");
    grupo(f.grupo2, " and pr.codigo_grupo2 = :g2", "g2");
    grupo(f.grupo3, " and pr.codigo_grupo3 = :g3", "g3");
    // The loop below compares a row with the one before it only, so this order is what brings a
    // group's rows together.
    sql += QStringLiteral(" order by pr.codigo_produto, m.marca, g.id_garantia");

    const platform::db::PgResult r = c.exec(sql, p, platform::db::Repeat::IfSafe);
    QList<LinhaRelOG> out;
    QString codigoAnterior;
    QString marcaAnterior;
    Decimal soma;
    // Appends the total of the group just ended and clears the sum for the next one.
    const auto total = [&] {
        LinhaRelOG t;
        t.total = true;
        t.marca = QStringLiteral("Total --->");
        t.qtde = soma;
        out << t;
        soma = Decimal();
    };
    const auto txt = [&r](int linha, int coluna) { return semBrancosFinais(r.text(linha, coluna)); };
    for (int i = 0; i < r.rows(); ++i) {
        // a missing code or brand never continues a group; the first row always starts one
        const bool continua = i > 0 && !r.isNull(i, 0) && !r.isNull(i, 2) && txt(i, 0) == codigoAnterior
            && txt(i, 2) == marcaAnterior;
        // A group that adds up to 0 gets no total row, and the sum is then already 0 for the next
        // group.
        if (!continua && !soma.isZero())
            total();
        LinhaRelOG x;
        if (!continua) {
            x.codigo = txt(i, 0).left(20);
            x.descricao = txt(i, 1).left(40);
            x.marca = txt(i, 2).left(20);
        }
        // Each row is rounded before it is added, so the total agrees with the quantities shown:
        // 2.5 and 2.5 appear as 2 and 2 with a total of 4, not 5. A null quantity counts as 0.
        x.qtde = r.isNull(i, 3) ? Decimal() : Decimal::parse(r.text(i, 3), QLatin1Char('.')).round(0, platform::RoundingMode::HalfEven);
        x.og = r.text(i, 4).toInt();
        x.fornecedor = txt(i, 5).left(40);
        // A text that is not an ISO date gives an invalid QDate, which tabelaRelOG turns into an
        // empty value.
        x.data = QDate::fromString(r.text(i, 6), Qt::ISODate);
        x.previsao = QDate::fromString(r.text(i, 7), Qt::ISODate);
        out << x;
        soma += x.qtde;
        codigoAnterior = txt(i, 0);
        marcaAnterior = txt(i, 2);
    }
    // The last group has no following row to close it.
    if (!soma.isZero())
        total();
    return out;
}

// Values go in by position, so both kinds of row must follow the column order given here; a total
// row stops after `qtde`.
std::unique_ptr<MemoryDataSource> tabelaRelOG(const QList<LinhaRelOG>& linhas)
{
    auto t = std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("marca"),
                                                            QStringLiteral("qtde"), QStringLiteral("og"), QStringLiteral("fornecedor"),
                                                            QStringLiteral("data"), QStringLiteral("previsao")});
    t->reserve(static_cast<int>(linhas.size()));
    for (const LinhaRelOG& l : linhas) {
        if (l.total)
            t->addRow({QVariant(), QVariant(), l.marca, QVariant::fromValue(l.qtde)});
        else
            t->addRow({l.codigo, l.descricao, l.marca, QVariant::fromValue(l.qtde), l.og, l.fornecedor,
                       l.data.isValid() ? QVariant(l.data) : QVariant(), l.previsao.isValid() ? QVariant(l.previsao) : QVariant()});
    }
    return t;
}

} // namespace kiv::purchasing::pedidos
