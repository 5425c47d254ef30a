/*
 * Fills the in-memory tables behind the purchase-order reports and checks what was typed in their
 * windows. For products, consultaProdutosPendentes opens the sorted lines and
 * preencheProdutosPendentes copies them, adding subtotals, so the query has to run first. For
 * orders, the confere functions produce the period, and preencheOrdens queries the orders, then
 * the items of each, into two tables linked by `oc`. The tables and queries belong to the caller;
 * the tables are created on first use and emptied on later runs.
 */
#include "purchasing/pedidos/RelatoriosOC.h"

#include <initializer_list>
#include <tuple>

namespace kiv::purchasing::pedidos {

using platform::db::FieldType;

namespace {

// These are compared with `situacao` in the database as exact text, so spelling and missing
// accents matter.
const QString kNaoAtualizada = QStringLiteral("NAO ATUALIZADA");
const QString kAtualizada = QStringLiteral("ATUALIZADA");

// char columns come padded; the report shows the text without the padding
QString semBrancosFinais(const QString& s)
{
    // isSpace also takes off trailing tabs and line breaks, not just the blanks of the padding.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

QString textoDe(const platform::db::Dataset& d, const char* campo)
{
    const auto& f = d.fieldByName(QString::fromLatin1(campo));
    return f.isNull() ? QString() : semBrancosFinais(f.asString());
}

// A null source leaves the target field untouched, so in a freshly appended row it stays empty
// instead of becoming 0 or some date. Call it between append and post.
void copia(platform::db::Dataset& de, const char* origem, platform::db::MemDataset& para, const char* destino)
{
    const auto& f = de.fieldByName(QString::fromLatin1(origem));
    if (!f.isNull())
        para.fieldByName(QString::fromLatin1(destino)).setValue(f.value());
}

// Unlike copia, this writes the target even for a null source, as an empty text. It also turns a
// number into text, as for `id_ordem_compra` into `oc`.
void poeTexto(platform::db::Dataset& de, const char* origem, platform::db::MemDataset& para, const char* destino)
{
    para.fieldByName(QString::fromLatin1(destino)).setAsString(textoDe(de, origem));
}

// Leaves `ds` open and without rows. An open table is only emptied, and one that already has
// fields keeps them, so a change to `campos` has no effect on a table whose fields were defined
// before.
void cria(platform::db::MemDataset& ds, std::initializer_list<std::tuple<const char*, FieldType, int>> campos)
{
    if (ds.isActive()) {
        ds.emptyDataset();
        return;
    }
    if (ds.fieldCount() == 0)
        for (const auto& [nome, tipo, tamanho] : campos)
            ds.addField(QString::fromLatin1(nome), tipo, tamanho);
    ds.createDataset();
}

// Product keys compare by value; two lines without a product belong together.
bool mesmoProduto(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.toLongLong() == b.toLongLong();
}

} // namespace

// The names must match those that preencheProdutosPendentes writes; `oc` is text here, while in
// the order tables it is an integer.
void preparaCds1(platform::db::MemDataset& cds1)
{
    cria(cds1, {{"codigo", FieldType::String, 20},
                {"descricao", FieldType::String, 40},
                {"marca", FieldType::String, 15},
                {"qtde", FieldType::Decimal, 0},
                {"oc", FieldType::String, 20},
                {"fornecedor", FieldType::String, 40},
                {"data", FieldType::Date, 0},
                {"previsao", FieldType::Date, 0}});
}

// Opens the open-order lines sorted for preencheProdutosPendentes, which relies on that order. A
// null filter value means any, and coalesce keeps orders that have no `tipo`.
void consultaProdutosPendentes(platform::db::Query& q, const FiltroProdutosPendentesOC& f)
{
    // Quotations are left out: a quotation kept after its split would count its goods a second time.
    QString sql = QStringLiteral(
        "select i.id_produto, p.codigo_produto, p.descricao, m.marca, i.quantidade, i.id_ordem_compra, fo.fantasia,"
        " o.data, o.previsao from itens_ordem_compra i"
        " left join ordem_compra o on o.id_ordem_compra = i.id_ordem_compra"
        " left join produtos p on p.id_produto = i.id_produto"
        " left join marca m on m.codigo = i.codigo_marca"
        " left join fornecedores fo on fo.codigo = o.id_fornecedor"
        " where o.situacao = :situacao and coalesce(o.tipo, '') <> 'COTAÇÃO'");
    // The values wait here until the text is complete, and are bound after setSql has given the
    // query its placeholders.
    QList<std::pair<QString, QVariant>> valores;
    // Adds text and value together, so the two cannot drift apart: a product filter gives " and
    // p.id_produto = :produto" and a value named "produto".
    const auto condicao = [&](const QVariant& v, const char* coluna, const char* nome) {
        if (v.isNull())
            return;
        sql += QStringLiteral(" and %1 = :%2").arg(QLatin1String(coluna), QLatin1String(nome));
        valores.append({QString::fromLatin1(nome), v});
    };
    condicao(f.grupo1, "p.codigo_grupo1", "grupo1");
    condicao(f.grupo2, "p.codigo_grupo2", "grupo2");
    condicao(f.grupo3, "p.codigo_grupo3", "grupo3");
    condicao(f.produto, "p.id_produto", "produto");
    condicao(f.marca, "m.codigo", "marca");
    condicao(f.fornecedor, "fo.codigo", "fornecedor");
    // the product key after its code keeps a product's lines together when codes repeat or are missing
    sql += QStringLiteral(" order by p.codigo_produto, i.id_produto, i.id_ordem_compra, i.sequencia, i.id_itens_ordem_compra");
    q.close();
    q.setSql(sql);
    q.setParam(QStringLiteral("situacao"), kNaoAtualizada);
    for (const auto& [nome, v] : valores)
        q.setParam(nome, v);
    q.open();
}

// Copies the lines and puts a subtotal after each run of the same product, with code, description
// and brand on the run's first row only. Quantities 2 and 3 of one product and 4 of the next give
// the rows 2, 3, subtotal 5, 4, subtotal 4. Lines not sorted by product would split it into
// several runs.
void preencheProdutosPendentes(platform::db::Dataset& linhas, platform::db::MemDataset& cds1)
{
    preparaCds1(cds1);
    platform::Decimal soma;
    // The optional tells "no line read yet" from "the last line had no product", which is a null
    // value inside it.
    std::optional<QVariant> anterior;
    // Does not clear the sum; the loop does that itself when another product follows.
    const auto subtotal = [&] {
        cds1.append();
        cds1.fieldByName(QStringLiteral("marca")).setAsString(kTotalProdutoPendente);
        cds1.fieldByName(QStringLiteral("qtde")).setAsDecimal(soma);
        cds1.post();
    };
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        const QVariant produto = linhas.fieldByName(QStringLiteral("id_produto")).value();
        const bool outro = !anterior || !mesmoProduto(*anterior, produto);
        // a product whose quantities add up to 0 gets no subtotal of its own
        if (!soma.isZero() && outro) {
            subtotal();
            soma = platform::Decimal();
        }
        cds1.append();
        if (outro) {
            poeTexto(linhas, "codigo_produto", cds1, "codigo");
            poeTexto(linhas, "descricao", cds1, "descricao");
            poeTexto(linhas, "marca", cds1, "marca");
        }
        copia(linhas, "quantidade", cds1, "qtde");
        poeTexto(linhas, "id_ordem_compra", cds1, "oc");
        poeTexto(linhas, "fantasia", cds1, "fornecedor");
        copia(linhas, "data", cds1, "data");
        copia(linhas, "previsao", cds1, "previsao");
        cds1.post();
        // an empty quantity counts as 0
        const auto& qtde = linhas.fieldByName(QStringLiteral("quantidade"));
        if (!qtde.isNull())
            soma += qtde.asDecimal();
        anterior = produto;
    }
    // Runs without a test, unlike the one in the loop: the table ends with a subtotal row even
    // when the sum is 0 or no line was read.
    subtotal();
    cds1.first();
}

// `oc` is in both tables because it is the link from an item to its order.
void preparaTabelasOC(platform::db::MemDataset& cdsOC, platform::db::MemDataset& cdsItens)
{
    cria(cdsOC, {{"oc", FieldType::Integer, 0},
                 {"data", FieldType::Date, 0},
                 {"previsao", FieldType::Date, 0},
                 {"comprador", FieldType::String, 40},
                 {"transportadora", FieldType::String, 40},
                 {"condicao", FieldType::String, 40},
                 {"fornecedor", FieldType::String, 40}});
    // `total` serves the order's footer in both windows: it sums the stored line totals
    cria(cdsItens, {{"oc", FieldType::Integer, 0},
                    {"item", FieldType::Integer, 0},
                    {"codigo", FieldType::String, 20},
                    {"descricao", FieldType::String, 40},
                    {"marca", FieldType::String, 15},
                    {"local", FieldType::String, 20},
                    {"qtde", FieldType::Decimal, 0},
                    {"preco", FieldType::Decimal, 0},
                    {"total", FieldType::Decimal, 0}});
}

// Replaces the contents of both tables with the orders found and their items, running one item
// query per order. Both queries are closed at the end, since the rows then live in the tables.
void preencheOrdens(platform::db::Query& ordens, platform::db::Query& itens, SituacaoOC situacao,
                    const std::optional<Periodo>& periodo, const QVariant& fornecedor, platform::db::MemDataset& cdsOC,
                    platform::db::MemDataset& cdsItens)
{
    QString sql = QStringLiteral(
        "select o.*, t.razao_social, fo.fantasia from ordem_compra o"
        " left join transportadoras t on t.codigo = o.id_transportadora"
        " left join fornecedores fo on fo.codigo = o.id_fornecedor where o.situacao = :situacao");
    // Quotations are left out of the pending list alone; for received orders `tipo` is not looked
    // at.
    if (situacao == SituacaoOC::Pendentes)
        sql += QStringLiteral(" and coalesce(o.tipo, '') <> 'COTAÇÃO'");
    // The period is on the order date for both states, so received orders are also chosen by when
    // they were ordered.
    if (periodo)
        sql += QStringLiteral(" and o.data between :de and :ate");
    if (!fornecedor.isNull())
        sql += QStringLiteral(" and o.id_fornecedor = :fornecedor");
    sql += QStringLiteral(" order by fo.fantasia, o.id_ordem_compra");
    ordens.close();
    ordens.setSql(sql);
    ordens.setParam(QStringLiteral("situacao"), situacao == SituacaoOC::Pendentes ? kNaoAtualizada : kAtualizada);
    // These tests repeat the ones that built the text; a filter added above needs its value set
    // here too.
    if (periodo) {
        ordens.setParam(QStringLiteral("de"), periodo->de);
        ordens.setParam(QStringLiteral("ate"), periodo->ate);
    }
    if (!fornecedor.isNull())
        ordens.setParam(QStringLiteral("fornecedor"), fornecedor);
    ordens.open();

    preparaTabelasOC(cdsOC, cdsItens);
    // The text is set once and serves all the orders; inside the loop only :id changes, with a
    // close and an open around it.
    itens.close();
    // prices and totals are read as exact numbers, the way they were typed
    itens.setSql(QStringLiteral(
        "select i.sequencia, p.codigo_produto, p.descricao, m.marca, p.local_estoque, i.quantidade, i.preco::numeric as preco,"
        " i.total::numeric as total from itens_ordem_compra i"
        " left join estoque e on e.codigo = i.id_produto and e.codigo_marca = i.codigo_marca"
        " left join produtos p on p.id_produto = i.id_produto"
        " left join marca m on m.codigo = i.codigo_marca"
        " where i.id_ordem_compra = :id order by i.sequencia, i.id_itens_ordem_compra"));
    for (ordens.first(); !ordens.eof(); ordens.next()) {
        const QVariant oc = ordens.fieldByName(QStringLiteral("id_ordem_compra")).value();
        cdsOC.append();
        cdsOC.fieldByName(QStringLiteral("oc")).setValue(oc);
        copia(ordens, "data", cdsOC, "data");
        copia(ordens, "previsao", cdsOC, "previsao");
        poeTexto(ordens, "comprador", cdsOC, "comprador");
        poeTexto(ordens, "condicao", cdsOC, "condicao");
        poeTexto(ordens, "razao_social", cdsOC, "transportadora");
        poeTexto(ordens, "fantasia", cdsOC, "fornecedor");
        // Posted before the items are read, so an order without items still has its row.
        cdsOC.post();

        itens.close();
        itens.setParam(QStringLiteral("id"), oc);
        itens.open();
        for (itens.first(); !itens.eof(); itens.next()) {
            cdsItens.append();
            cdsItens.fieldByName(QStringLiteral("oc")).setValue(oc);
            copia(itens, "sequencia", cdsItens, "item");
            poeTexto(itens, "codigo_produto", cdsItens, "codigo");
            poeTexto(itens, "descricao", cdsItens, "descricao");
            poeTexto(itens, "marca", cdsItens, "marca");
            poeTexto(itens, "local_estoque", cdsItens, "local");
            copia(itens, "quantidade", cdsItens, "qtde");
            copia(itens, "preco", cdsItens, "preco");
            copia(itens, "total", cdsItens, "total");
            cdsItens.post();
        }
    }
    itens.close();
    ordens.close();
    // Appending left both tables on their last row; readers start from the first.
    cdsOC.first();
    cdsItens.first();
}

// Asks for at least one filter, then checks the dates if the period is ticked. With no tick, a
// typed date or a chosen supplier is enough to pass, and `periodo` stays empty, so the dates do
// not limit the query. With the tick, blank dates go on to confereOCRecebidas even when a supplier
// is chosen.
std::optional<QString> confereOCPendentes(bool filtrarPorData, const QString& de, const QString& ate,
                                          bool fornecedorEscolhido, std::optional<Periodo>& periodo)
{
    periodo.reset();
    // dates left in the boxes count here even while the boxes are disabled
    if (dataVazia(de) && dataVazia(ate) && !fornecedorEscolhido)
        return QStringLiteral("Preencha um dos campos");
    if (!filtrarPorData)
        return std::nullopt;
    return confereOCRecebidas(de, ate, periodo);
}

// `periodo` is cleared first and set last, so after an error it is empty and does not hold the
// period of an earlier run.
std::optional<QString> confereOCRecebidas(const QString& de, const QString& ate, std::optional<Periodo>& periodo)
{
    periodo.reset();
    Periodo p;
    // an empty box first, then a date that is not one, before the query runs
    if (auto erro = lePeriodo(de, ate, p))
        return erro;
    periodo = p;
    return std::nullopt;
}

// The dates go into the title as typed, without being read again, so they should have passed the
// checks first. Without a period, the pending title says that no date was given, while the
// received title carries no date part.
QString tituloOC(SituacaoOC situacao, bool comPeriodo, const QString& de, const QString& ate)
{
    QString t = situacao == SituacaoOC::Pendentes ? QStringLiteral("RELATÓRIO DE OC PENDENTES PARA ENTREGA")
                                                  : QStringLiteral("RELATÓRIO DE ORDENS DE COMPRAS RECEBIDAS");
    if (comPeriodo)
        return t + QStringLiteral(" - DATA: ") + de + QStringLiteral(" A ") + ate;
    if (situacao == SituacaoOC::Pendentes)
        return t + QStringLiteral(" - DATA: NÃO INFORMADA");
    return t;
}

} // namespace kiv::purchasing::pedidos
