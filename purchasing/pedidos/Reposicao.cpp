/*
 * Works out what to buy for each product and brand from stock, minimum stock and the movements of
 * a period, and turns the resulting list into a purchase order. The product view and the brand
 * item list differ in their conditions and in two flags, and share one query routine that computes
 * the need and the visibility of each row. The brand view instead sums the need per brand in SQL.
 * The rows then come back from the caller to one of two generators: one returns an unsaved order
 * and stores changed minimum stocks, the other inserts order and lines at once. Both generators
 * look only at visible rows and refuse before touching the database.
 */
#include "purchasing/pedidos/Reposicao.h"

#include "platform/db/Transaction.h"
#include "purchasing/pedidos/Sql_p.h"

namespace kiv::purchasing::pedidos {

using namespace detalhe;

// The codes are later joined with commas into one query parameter. With no box ticked the list is
// empty, so no movement matches and the movement sums come out as 0.
QStringList codigosMovimento(bool venda, bool industrializacao, bool transferencia, bool brinde, bool garantia)
{
    QStringList r;
    if (venda)
        r << QStringLiteral("5102");
    if (industrializacao)
        r << QStringLiteral("5152");
    if (transferencia)
        r << QStringLiteral("5901");
    if (brinde)
        r << QStringLiteral("5910");
    if (garantia)
        r << QStringLiteral("5916");
    return r;
}

std::optional<QString> validaPeriodo(const QDate& de, const QDate& ate)
{
    // Validity comes first, since comparing an invalid date says nothing about the period. Equal
    // dates pass and make a one-day period.
    if (!de.isValid() || !ate.isValid())
        return QStringLiteral("Data inválida");
    if (de > ate)
        return QStringLiteral("Data inicial maior que final");
    return std::nullopt;
}

// The day of `de` is not counted: 1 to 31 January is 30 days and gives 1, 1 to 30 January is 29
// days and gives 0. Callers must therefore test for 0 before dividing.
int mesesMedia(const QDate& de, const QDate& ate)
{
    return static_cast<int>(de.daysTo(ate) / 30);
}

// The test uses the suggested quantity, not `repor`, so a changed order quantity does not affect
// it. Under "ESTOQUE MÍNIMO" a row needs both a suggestion and stock at or below the minimum: with
// a minimum of 5, a stock of 5 shows and a stock of 6 does not. Negative stock counts as zeroed,
// and a text that matches no case shows the row.
bool visivelPor(const QString& mostrar, const ItemReposicao& i, bool listaDaMarca)
{
    if (mostrar == u"COM MOVIMENTAÇÃO")
        return i.sugerida > Decimal();
    if (mostrar == u"ESTOQUE MÍNIMO")
        return i.sugerida > Decimal() && i.estoque <= i.estoque_minimo;
    if (mostrar == u"ESTOQUE ZERADO" && !listaDaMarca)
        return i.estoque <= Decimal();
    return true;
}

namespace {

// The remaining quantity of the open lines of open purchase orders (quotations and deleted or
// received orders do not count), summed.
const QString kEmCompra = QStringLiteral(
    "(select coalesce(sum(i.quantidade - coalesce(i.quantidade_recebida, 0)), 0) from itens_ordem_compra i"
    " join ordem_compra o on o.id_ordem_compra = i.id_ordem_compra"
    " where i.id_produto = %1 and i.codigo_marca = %2 and i.quantidade > coalesce(i.quantidade_recebida, 0)"
    " and o.situacao = 'NAO ATUALIZADA' and coalesce(o.tipo, 'ORDEM COMPRA') = 'ORDEM COMPRA')");

// %1 and %2 take SQL text, either column names inside the list query or parameter names in a query
// for one product. Whoever embeds this must also bind :de, :ate and :codigos. Both end dates are
// included, and string_to_array lets a single parameter carry a varying number of codes.
const QString kMovimento = QStringLiteral(
    "(select coalesce(sum(mv.qtde), 0) from estoque_movimentacao mv where mv.id_produto = %1 and mv.codigo_marca = %2"
    " and mv.data between :de and :ate and mv.codigo_movimento_estoque = any(string_to_array(:codigos, ',')))");

// The quantity aimed at, before stock is considered. With 90 moved over 89 days, "SOMA" gives 90
// and "MÉDIA" gives 90 / 2 = 45; a period under 30 days has 0 months and keeps the plain sum. Any
// other rule text falls back to the minimum stock.
Decimal baseDaRegra(const FiltroReposicao& f, const Decimal& movimento, const Decimal& minimo)
{
    if (f.regra == u"SOMA")
        return movimento;
    if (f.regra == u"MÉDIA") {
        const int meses = mesesMedia(f.de, f.ate);
        return meses != 0 ? movimento / meses : movimento;
    }
    return minimo;
}

} // namespace

// Uses the same SQL fragment as the list's em_compra column, so both follow one definition of what
// is on order. The coalesce in it yields 0 when no open line exists, and the text is parsed with a
// point as decimal separator.
Decimal Reposicao::emCompra(int idProduto, int codigoMarca)
{
    return Decimal::parse(valor(m_c, QStringLiteral("select ") + kEmCompra.arg(QStringLiteral(":p"), QStringLiteral(":m")),
                                parametros({{"p", idProduto}, {"m", codigoMarca}})),
                          QLatin1Char('.'));
}

// Only the dates and the codes of the filter count here; its group, brand and text filters are
// ignored. The sum comes from the same fragment as the list's `movimento` column.
Decimal Reposicao::totalMovimento(int idProduto, int codigoMarca, const FiltroReposicao& f)
{
    return Decimal::parse(valor(m_c, QStringLiteral("select ") + kMovimento.arg(QStringLiteral(":p"), QStringLiteral(":m")),
                                parametros({{"p", idProduto},
                                            {"m", codigoMarca},
                                            {"de", f.de},
                                            {"ate", f.ate},
                                            {"codigos", f.codigos.join(u',')}})),
                          QLatin1Char('.'));
}

// `condicoes` is appended straight after the where clause, so each condition must begin with "
// and", and its parameters must come in `extra` under names other than de, ate and codigos. Rows
// that "Mostrar" hides are still returned, with `visivel` false.
QList<ItemReposicao> Reposicao::seleciona(const FiltroReposicao& f, const QString& condicoes, const platform::db::Params& extra,
                                          bool subtraiEstoque, bool listaDaMarca)
{
    platform::db::Params p = extra;
    p.add(QStringLiteral("de")).setValue(f.de);
    p.add(QStringLiteral("ate")).setValue(f.ate);
    p.add(QStringLiteral("codigos")).setValue(f.codigos.join(u','));
    // The inner join demands a stock record, whose brand makes the row. The left joins keep rows
    // whose brand, last supplier or units are not found.
    const QString sql =
        QStringLiteral("select p.id_produto, e.codigo_marca, p.codigo_produto, p.descricao, m.marca as nome_marca, p.local_estoque,"
                       " e.preco_custo, e.data_ultima_compra, e.qtd_comprada, f.fantasia, e.estoque, e.est_minimo,"
                       " us.abreviatura as un_saida, ue.abreviatura as un_entrada, e.preco_varejo, e.desconto_varejo,"
                       " p.aplicacao, e.markup_varejo, ")
        + kMovimento.arg(QStringLiteral("p.id_produto"), QStringLiteral("e.codigo_marca")) + QStringLiteral(" as movimento, ")
        + kEmCompra.arg(QStringLiteral("p.id_produto"), QStringLiteral("e.codigo_marca"))
        + QStringLiteral(" as em_compra from produtos p join estoque e on e.codigo = p.id_produto"
                         " left join marca m on m.codigo = e.codigo_marca"
                         " left join fornecedores f on f.codigo = e.codigo_fornec_ult_compra"
                         " left join unidadeprod us on us.codigo = p.unidade_saida"
                         " left join unidadeprod ue on ue.codigo = p.unidade_entrada where e.ativo = 'SIM'")
        + condicoes + QStringLiteral(" order by p.codigo_produto, e.codigo_marca");
    QList<ItemReposicao> r;
    for (const Linha& l : linhas(m_c, sql, p)) {
        ItemReposicao i;
        i.em_compra = rowDecimal(l, "em_compra");
        // Without `considerarEmCompra`, a product that already has a quantity on order leaves the
        // list entirely. With it the row stays, and the quantity on order is carried along without
        // reducing `repor`.
        if (!i.em_compra.isZero() && !f.considerarEmCompra)
            continue;
        i.id_produto = rowInt(l, "id_produto");
        i.codigo_marca = rowInt(l, "codigo_marca");
        i.codigo_produto = texto(l, "codigo_produto").trimmed();
        i.descricao = texto(l, "descricao").trimmed();
        i.marca = texto(l, "nome_marca").trimmed();
        i.local = texto(l, "local_estoque").trimmed();
        i.estoque = rowDecimal(l, "estoque");
        // The second copy keeps the value as read, so that preparaOrdem can tell whether the
        // minimum was changed in the meantime.
        i.estoque_minimo = i.estoque_minimo_lido = rowDecimal(l, "est_minimo");
        i.unidade_saida = texto(l, "un_saida").trimmed();
        i.unidade_entrada = texto(l, "un_entrada").trimmed();
        i.qtde = rowDecimal(l, "movimento");
        const Decimal b = baseDaRegra(f, i.qtde, i.estoque_minimo);
        // The minimum rule subtracts the stock in both views, the movement rules only in the brand
        // item list. A minimum of 10 with 4 in stock gives 6, and with 12 in stock gives 0 rather
        // than -2. Under "SOMA" with 30 moved and 4 in stock, the product view gives 30 and the
        // brand list 26.
        if (subtraiEstoque || f.regra == u"EST MÍNIMO")
            i.repor = b - i.estoque > Decimal() ? b - i.estoque : Decimal();
        else
            i.repor = b;
        // Both start equal. The order line later takes `repor` as the quantity and `sugerida` as
        // the suggestion, so a change to the first leaves the second intact.
        i.sugerida = i.repor;
        i.preco_custo = rowDecimal(l, "preco_custo");
        const Decimal varejo = rowDecimal(l, "preco_varejo");
        // The discount is a percentage of the retail price: 200 with a discount of 10 gives 200 -
        // 10 / 100 * 200 = 180.
        i.preco_venda = varejo - rowDecimal(l, "desconto_varejo") / 100 * varejo;
        i.custo_total = i.repor * i.preco_custo;
        i.data_ult_compra = QDate::fromString(texto(l, "data_ultima_compra"), Qt::ISODate);
        i.qtde_ult_compra = rowDecimal(l, "qtd_comprada");
        i.fornecedor_ult_compra = texto(l, "fantasia").trimmed();
        i.markup_varejo = rowDecimal(l, "markup_varejo");
        i.aplicacao = texto(l, "aplicacao");
        // Must follow the assignments of stock, minimum and suggestion, because visivelPor reads
        // them from the item.
        i.visivel = visivelPor(f.mostrar, i, listaDaMarca);
        r << i;
    }
    return r;
}

// Each active filter adds its condition and its parameter together; a zero number or an empty text
// adds neither. The flags passed at the end leave the stock unsubtracted under "MÉDIA" and "SOMA".
QList<ItemReposicao> Reposicao::produtos(const FiltroReposicao& f)
{
    QString c;
    platform::db::Params p;
    if (f.fornecedor > 0) {
        // An exists test rather than a join, so that several supplier records for one product and
        // brand do not repeat the row and its quantities.
        c += QStringLiteral(" and exists (select 1 from fornec_itens_estoque fi where fi.codigo = p.id_produto"
                            " and fi.codigo_marca = e.codigo_marca and fi.codigo_fornecedor = :fornecedor)");
        p.add(QStringLiteral("fornecedor")).setValue(f.fornecedor);
    }
    if (!f.codFornecedor.isEmpty()) {
        c += QStringLiteral(" and p.id_produto in (select fi.codigo from fornec_itens_estoque fi"
                            " where fi.codigo_prod_fornec like '%' || :codfornec || '%')");
        p.add(QStringLiteral("codfornec")).setValue(f.codFornecedor);
    }
    if (f.grupo1 > 0) {
        c += QStringLiteral(" and p.codigo_grupo1 = :g1");
        p.add(QStringLiteral("g1")).setValue(f.grupo1);
    }
    if (f.grupo2 > 0) {
        c += QStringLiteral(" and p.codigo_grupo2 = :g2");
        p.add(QStringLiteral("g2")).setValue(f.grupo2);
    }
    if (f.grupo3 > 0) {
        c += QStringLiteral(" and p.codigo_grupo3 = :g3");
        p.add(QStringLiteral("g3")).setValue(f.grupo3);
    }
    if (f.marca > 0) {
        c += QStringLiteral(" and e.codigo_marca = :marca");
        p.add(QStringLiteral("marca")).setValue(f.marca);
    }
    if (!f.codigo.trimmed().isEmpty()) {
        // The parentheses keep the three alternatives together; without them the "or" would let
        // rows past the other conditions. The one :codigo parameter serves all three columns.
        c += QStringLiteral(" and (p.codigo_produto like '%' || :codigo || '%' or p.codigo_original like '%' || :codigo || '%'"
                            " or e.codigo_fabrica like '%' || :codigo || '%')");
        p.add(QStringLiteral("codigo")).setValue(f.codigo.trimmed());
    }
    int n = 0;
    // Every word must occur in the description, in whatever order. Two words become :pal0 and
    // :pal1, each with its own condition. Only %1 is replaced by arg, since the quoted percent
    // signs have no digit after them.
    for (const QString& palavra : f.descricao.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString nome = QStringLiteral("pal%1").arg(n++);
        c += QStringLiteral(" and p.descricao like '%' || :%1 || '%'").arg(nome);
        p.add(nome).setValue(palavra);
    }
    if (f.comprar == u"SIM" || f.comprar == u"NAO") {
        c += QStringLiteral(" and e.comprar = :comprar");
        p.add(QStringLiteral("comprar")).setValue(f.comprar);
    }
    return seleciona(f, c, p, false, false);
}

// Of the list filters, only the groups and the brand apply here; supplier, codes, description and
// `comprar` are not used. The list's own brand has a separate parameter name because f.marca may
// add a second condition on the same column, and two different brands then give an empty list.
QList<ItemReposicao> Reposicao::itensDaMarca(const FiltroReposicao& f, int codigoMarca)
{
    QString c = QStringLiteral(" and e.codigo_marca = :marcalista");
    platform::db::Params p = parametros({{"marcalista", codigoMarca}});
    if (f.grupo1 > 0) {
        c += QStringLiteral(" and p.codigo_grupo1 = :g1");
        p.add(QStringLiteral("g1")).setValue(f.grupo1);
    }
    if (f.grupo2 > 0) {
        c += QStringLiteral(" and p.codigo_grupo2 = :g2");
        p.add(QStringLiteral("g2")).setValue(f.grupo2);
    }
    if (f.grupo3 > 0) {
        c += QStringLiteral(" and p.codigo_grupo3 = :g3");
        p.add(QStringLiteral("g3")).setValue(f.grupo3);
    }
    if (f.marca > 0) {
        c += QStringLiteral(" and e.codigo_marca = :marca");
        p.add(QStringLiteral("marca")).setValue(f.marca);
    }
    return seleciona(f, c, p, true, true);
}

// Runs one query for the active brands and one more for each of them, so the cost grows with the
// number of brands.
QList<MarcaReposicao> Reposicao::marcas(const FiltroReposicao& f)
{
    QList<MarcaReposicao> r;
    const QString sqlMarcas = f.marca > 0
                                  ? QStringLiteral("select codigo, marca from marca where ativo = 'SIM' and codigo = :m order by marca")
                                  : QStringLiteral("select codigo, marca from marca where ativo = 'SIM' order by marca");
    const int meses = mesesMedia(f.de, f.ate);
    for (const Linha& m : linhas(m_c, sqlMarcas, parametros({{"m", f.marca}}))) {
        const int codigo = rowInt(m, "codigo");
        Linha a;
        // Both queries are aggregates without a group by, so they return exactly one row and
        // first() has something to take. The minimum rule adds up shortages only: a product with
        // minimum 10 and stock 4 beside one with minimum 5 and stock 20 gives 6, because the
        // surplus of the second is filtered out. The other rules value the period's movements at
        // the cost price in the stock record.
        if (f.regra == u"EST MÍNIMO")
            a = linhas(m_c,
                       QStringLiteral("select coalesce(sum(coalesce(est_minimo, 0)) - sum(coalesce(estoque, 0)), 0) as qtde,"
                                      " coalesce(sum((coalesce(est_minimo, 0) - coalesce(estoque, 0)) * coalesce(preco_custo, 0)), 0)"
                                      " as total from estoque where codigo_marca = :m and ativo = 'SIM'"
                                      " and coalesce(est_minimo, 0) >= coalesce(estoque, 0)"),
                       parametros({{"m", codigo}}))
                    .first();
        else
            a = linhas(m_c,
                       QStringLiteral("select coalesce(sum(mv.qtde), 0) as qtde, coalesce(sum(mv.qtde * coalesce(e.preco_custo, 0)), 0)"
                                      " as total from estoque_movimentacao mv join estoque e on e.codigo = mv.id_produto"
                                      " and e.codigo_marca = mv.codigo_marca where e.codigo_marca = :m and e.ativo = 'SIM'"
                                      " and mv.data between :de and :ate"
                                      " and mv.codigo_movimento_estoque = any(string_to_array(:codigos, ','))"),
                       parametros({{"m", codigo}, {"de", f.de}, {"ate", f.ate}, {"codigos", f.codigos.join(u',')}}))
                    .first();
        MarcaReposicao x{codigo, texto(m, "marca").trimmed(), rowDecimal(a, "qtde"), rowDecimal(a, "total")};
        // As in baseDaRegra, a period of 0 months keeps the sum instead of dividing by zero.
        if (f.regra == u"MÉDIA" && meses != 0)
            x.qtde /= meses;
        // Brands whose quantity is zero or negative are left out.
        if (x.qtde > Decimal())
            r << x;
    }
    return r;
}

namespace {

LinhaOrdem linhaDe(const ItemReposicao& i, int ordem)
{
    Q_UNUSED(ordem);
    LinhaOrdem l;
    l.id_produto = i.id_produto;
    l.codigo_marca = i.codigo_marca;
    l.codigo_produto = i.codigo_produto;
    l.descricao = i.descricao;
    l.marca = i.marca;
    // Kept as the order's columns keep them (four places): a monthly average is rarely exact.
    l.quantidade = i.repor.round(4);
    l.quantidade_sugerida = i.sugerida.round(4);
    l.quantidade_recebida = Decimal();
    l.preco = i.preco_custo;
    l.desconto = Decimal();
    // Computed after the rounding, so that the total belongs to the quantity that the line
    // carries.
    l.total = totalLinha(l.preco, l.quantidade, l.desconto);
    return l;
}

// Both generations refuse a list with nothing shown (`semItens`, a plain message) or nothing to buy.
Reposicao::Geracao confereItens(const QList<ItemReposicao>& itens, const QString& semItens)
{
    // Hidden rows count for neither test: a list whose only need lies in a hidden row is refused.
    // An empty message tells the caller to go on.
    Reposicao::Geracao g;
    bool algum = false;
    bool repor = false;
    for (const ItemReposicao& i : itens)
        if (i.visivel) {
            algum = true;
            repor = repor || i.repor > Decimal();
        }
    if (!algum) {
        g.mensagem = semItens;
        g.informacao = true;
    } else if (!repor) {
        g.mensagem = QStringLiteral("Nenhum item para repor");
    }
    return g;
}

} // namespace

// The new order and its lines exist only in the returned value; the writes issued here are the
// minimum stocks. When refused, the result carries the message and no lines.
Reposicao::Geracao Reposicao::preparaOrdem(const QList<ItemReposicao>& itens, int fornecedor)
{
    Geracao g = confereItens(itens, QStringLiteral("Nenhum produto para gerar OC"));
    if (!g.mensagem.isEmpty())
        return g;
    RepositorioOrdens ordens(m_c);
    const QString preferencial = ordens.ordemPreferencial();
    platform::db::Transaction t(m_c);
    g.ordem = ordens.novaOrdem();
    g.ordem.previsao = g.ordem.data;
    g.ordem.id_fornecedor = fornecedor;
    for (const ItemReposicao& i : itens) {
        if (!i.visivel)
            continue;
        // Sits before the quantity test, so a changed minimum is stored even for a visible row
        // with nothing to buy. Changes on hidden rows are not stored.
        if (i.estoque_minimo != i.estoque_minimo_lido)
            m_c.execSql(QStringLiteral("update estoque set est_minimo = :min where codigo = :p and codigo_marca = :m"),
                        parametros({{"min", QVariant::fromValue(i.estoque_minimo)}, {"p", i.id_produto},
                                    {"m", i.codigo_marca}}));
        if (i.repor > Decimal())
            g.linhas << linhaDe(i, g.ordem.id);
    }
    // Lines follow the preferred order, or "INCLUSAO" when none is set. A sorting error also
    // undoes the minimum stocks updated above, so a refused order leaves none of them changed.
    if (const auto erro = ordenaLinhas(g.linhas, preferencial.isEmpty() ? QStringLiteral("INCLUSAO") : preferencial)) {
        t.rollback();
        g.mensagem = *erro;
        g.linhas.clear();
        return g;
    }
    t.commit();
    calculaTotal(g.ordem, g.linhas);
    return g;
}

// Keeps the lines in the order of the list, without the preferred sorting, and does not store
// changed minimum stocks.
Reposicao::Geracao Reposicao::gravaOrdemDaMarca(const QList<ItemReposicao>& itens, int fornecedor)
{
    Geracao g = confereItens(itens, QStringLiteral("O campo Marca não pode ser vazio"));
    if (!g.mensagem.isEmpty())
        return g;
    RepositorioOrdens ordens(m_c);
    g.ordem = ordens.novaOrdem();
    g.ordem.previsao = g.ordem.data;
    g.ordem.id_fornecedor = fornecedor;
    int seq = 0;
    for (const ItemReposicao& i : itens)
        if (i.visivel && i.repor > Decimal()) {
            LinhaOrdem l = linhaDe(i, g.ordem.id);
            // Numbers only the rows that are kept, so the sequence has no gaps: if the first and
            // third rows are bought, they become 1 and 2.
            l.sequencia = ++seq;
            g.linhas << l;
        }
    // Has to run before the insert below, which writes the gross and net totals into the order's
    // row.
    calculaTotal(g.ordem, g.linhas);
    platform::db::Transaction t(m_c);
    // The order row goes in first because the lines refer to its id. The one :data value fills
    // both the order date and the forecast. With this type and situation the order meets the
    // conditions of kEmCompra, so after the commit its lines count as quantity on order in the
    // next list.
    m_c.execSql(QStringLiteral("insert into ordem_compra (id_ordem_compra, id_fornecedor, data, previsao, tipo, situacao, condicao,"
                               " total_bruto, desconto, desconto_produtos, frete, total_liquido, hora, versao) values (:id, :f,"
                               " :data, :data, 'ORDEM COMPRA', 'NAO ATUALIZADA', 'A COMBINAR', :bruto, 0, 0, 0, :liquido,"
                               " localtime(0), 1)"),
                parametros({{"id", g.ordem.id},
                            {"f", keyOrNull(fornecedor)},
                            {"data", g.ordem.data},
                            {"bruto", QVariant::fromValue(g.ordem.total_bruto)},
                            {"liquido", QVariant::fromValue(g.ordem.total_liquido)}}));
    // Each insert returns the generated key, which is kept in the line so that the caller can
    // address the stored row. The suggested quantity can be dereferenced because linhaDe sets it
    // on every line.
    for (LinhaOrdem& l : g.linhas)
        l.idItem = valor(m_c,
                         QStringLiteral("insert into itens_ordem_compra (id_ordem_compra, sequencia, id_produto, codigo_marca,"
                                        " quantidade_sugerida, quantidade, quantidade_recebida, preco, desconto, total) values"
                                        " (:o, :s, :p, :m, :sug, :q, 0, :preco, 0, :total) returning id_itens_ordem_compra"),
                         parametros({{"o", g.ordem.id},
                                     {"s", l.sequencia},
                                     {"p", l.id_produto},
                                     {"m", l.codigo_marca},
                                     {"sug", QVariant::fromValue(*l.quantidade_sugerida)},
                                     {"q", QVariant::fromValue(l.quantidade)},
                                     {"preco", QVariant::fromValue(l.preco)},
                                     {"total", QVariant::fromValue(l.total)}}))
                       .toInt();
    t.commit();
    // Set only after the commit, so that the returned order is marked as stored once it really is;
    // the version equals the one inserted.
    g.ordem.nova = false;
    g.ordem.versao = 1;
    return g;
}

} // namespace kiv::purchasing::pedidos
