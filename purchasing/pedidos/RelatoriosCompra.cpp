/*
 * Runs the queries behind the purchasing reports and turns their rows into report lists; it only
 * reads the database. Each report starts from a fixed select, adds a condition and a bound
 * parameter for each filter that is set, and walks the rows in the order the query sorted them.
 * The two pending-product reports insert total rows between groups and rely on that order to see
 * where a group ends. The order reports run one further query per order for its lines and add up
 * the totals here. The typed period is checked beforehand by separate functions, and the queries
 * take its dates as given.
 */
#include "purchasing/pedidos/RelatoriosCompra.h"

#include "purchasing/pedidos/Sql_p.h"

namespace kiv::purchasing::pedidos {

using namespace detalhe;

namespace {

// An empty text counts as zero, so the sums below can add the result without testing it. The text
// must use a point as its decimal separator.
Decimal dec(const Linha& l, const char* campo)
{
    const QString t = texto(l, campo);
    return t.isEmpty() ? Decimal() : Decimal::parse(t, QLatin1Char('.'));
}

// Expects ISO text such as 2024-03-15. An empty text gives a null QDate, so a row's date has to be
// tested with isValid() before it is used.
QDate data(const Linha& l, const char* campo) { return QDate::fromString(texto(l, campo), Qt::ISODate); }

} // namespace

// An untouched mask such as "  /  /    " holds no digit and counts as empty. A single digit makes
// the box filled, and it is then judged as a date.
bool dataVazia(const QString& texto)
{
    for (const QChar ch : texto)
        if (ch.isDigit())
            return false;
    return true;
}

// Returns the refusal message, or nothing when the period is good. The dates are written to `p`
// before they are tested, so `p` may be used only when no message comes back. The order of the two
// dates is not compared here, unlike in validaPeriodoCompras.
std::optional<QString> lePeriodo(const QString& de, const QString& ate, Periodo& p)
{
    if (dataVazia(de) || dataVazia(ate))
        return QStringLiteral("Preencher os campos com as datas");
    // The format wants two-digit day and month and a four-digit year: 31/02/2024 is no calendar
    // date, so it parses to an invalid QDate and is refused below.
    p.de = QDate::fromString(de.trimmed(), QStringLiteral("dd/MM/yyyy"));
    p.ate = QDate::fromString(ate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!p.de.isValid() || !p.ate.isValid())
        return QStringLiteral("Data Inválida");
    return std::nullopt;
}

// Lists the open order lines product by product, with a total row after each product. Quantities 5
// and 3 of one product followed by 2 of another come out as 5, 3, total 8, 2, total 2.
QList<LinhaProdutoPendente> produtosPendentes(platform::db::Connection& c, const FiltroProdutosPendentes& f)
{
    QString sql = QStringLiteral(
        "select i.id_produto, p.codigo_produto, p.descricao, m.marca, i.quantidade, o.id_ordem_compra, fo.fantasia, o.data,"
        " o.previsao from itens_ordem_compra i join ordem_compra o on o.id_ordem_compra = i.id_ordem_compra"
        " left join produtos p on p.id_produto = i.id_produto left join marca m on m.codigo = i.codigo_marca"
        " left join fornecedores fo on fo.codigo = o.id_fornecedor where o.situacao = 'NAO ATUALIZADA'"
        " and coalesce(o.tipo, 'ORDEM COMPRA') = 'ORDEM COMPRA'");
    platform::db::Params p;
    // Zero or a negative value means the filter is not set. The column and parameter names are
    // literals from the calls below, while the value itself goes in as a bound parameter.
    const auto condicao = [&](int valor, const char* coluna, const char* nome) {
        if (valor <= 0)
            return;
        sql += QStringLiteral(" and %1 = :%2").arg(QString::fromLatin1(coluna), QString::fromLatin1(nome));
        p.add(QString::fromLatin1(nome)).setValue(valor);
    };
    condicao(f.grupo1, "p.codigo_grupo1", "g1");
    condicao(f.grupo2, "p.codigo_grupo2", "g2");
    condicao(f.grupo3, "p.codigo_grupo3", "g3");
    condicao(f.produto, "i.id_produto", "produto");
    condicao(f.marca, "i.codigo_marca", "marca");
    condicao(f.fornecedor, "o.id_fornecedor", "fornecedor");
    // The loop compares each row only with the one before it, so a product's rows must arrive
    // together. The id in second place keeps apart products that share a code or have none.
    sql += QStringLiteral(" order by p.codigo_produto nulls last, i.id_produto, o.id_ordem_compra");

    QList<LinhaProdutoPendente> r;
    Decimal soma;
    std::optional<int> anterior;
    // Adds the total row and sets the sum back to zero for the next product.
    const auto subtotal = [&] {
        LinhaProdutoPendente t;
        t.total = true;
        t.marca = QStringLiteral("         Total:");
        t.qtde = soma;
        r << t;
        soma = Decimal();
    };
    for (const Linha& l : linhas(c, sql, p)) {
        const int produto = inteiro(l, "id_produto");
        // every product closes with its subtotal, also one whose quantities add up to 0
        if (anterior && *anterior != produto)
            subtotal();
        LinhaProdutoPendente x;
        // Code, description and brand are filled only on a product's first row; later rows leave
        // them blank.
        if (!anterior || *anterior != produto) {
            x.codigo = texto(l, "codigo_produto").trimmed();
            x.descricao = texto(l, "descricao").trimmed().left(40);
            x.marca = texto(l, "marca").trimmed().left(15);
        }
        x.qtde = dec(l, "quantidade");
        x.oc = texto(l, "id_ordem_compra");
        x.fornecedor = texto(l, "fantasia").trimmed().left(40);
        x.data = data(l, "data");
        x.previsao = data(l, "previsao");
        r << x;
        soma += x.qtde;
        anterior = produto;
    }
    // The loop closes a product only when the next one appears, so the last one is closed here.
    // With no rows at all, the list still gets one total row of 0.
    subtotal();
    return r;
}

// Lists either the received or the open orders, each with its lines. Without a period or with a
// supplier of 0 or less, that filter is left out.
QList<OrdemRelatorio> ordensCompra(platform::db::Connection& c, bool recebidas, const std::optional<Periodo>& periodo, int fornecedor)
{
    QString sql = QStringLiteral(
        "select o.*, t.razao_social as nome_transportadora, fo.fantasia from ordem_compra o left join transportadoras t"
        " on t.codigo = o.id_transportadora left join fornecedores fo on fo.codigo = o.id_fornecedor where o.situacao = :situacao");
    platform::db::Params p = parametros({{"situacao", recebidas ? QStringLiteral("ATUALIZADA") : QStringLiteral("NAO ATUALIZADA")}});
    // An open order with no type counts as a purchase order, while open quotations are left out.
    // The received list does not test the type.
    if (!recebidas)
        sql += QStringLiteral(" and coalesce(o.tipo, 'ORDEM COMPRA') = 'ORDEM COMPRA'");
    if (periodo) {
        // The order's own date is tested for both lists, with both end days included.
        sql += QStringLiteral(" and o.data between :de and :ate");
        p.add(QStringLiteral("de")).setValue(periodo->de);
        p.add(QStringLiteral("ate")).setValue(periodo->ate);
    }
    if (fornecedor > 0) {
        sql += QStringLiteral(" and o.id_fornecedor = :f");
        p.add(QStringLiteral("f")).setValue(fornecedor);
    }
    sql += QStringLiteral(" order by fo.fantasia nulls last, o.id_ordem_compra");
    QList<OrdemRelatorio> r;
    for (const Linha& l : linhas(c, sql, p)) {
        OrdemRelatorio o;
        o.oc = inteiro(l, "id_ordem_compra");
        o.data = data(l, "data");
        o.previsao = data(l, "previsao");
        o.comprador = texto(l, "comprador").left(40);
        o.transportadora = texto(l, "nome_transportadora").trimmed().left(40);
        o.condicao = texto(l, "condicao").left(40);
        o.fornecedor = texto(l, "fantasia").trimmed().left(40);
        for (const Linha& i : linhas(c,
                                     QStringLiteral("select i.*, p.codigo_produto, p.descricao, p.local_estoque, m.marca from"
                                                    " itens_ordem_compra i left join estoque e on e.codigo = i.id_produto"
                                                    " and e.codigo_marca = i.codigo_marca left join produtos p on p.id_produto ="
                                                    " i.id_produto left join marca m on m.codigo = i.codigo_marca"
                                                    " where i.id_ordem_compra = :id order by i.sequencia, i.id_itens_ordem_compra"),
                                     parametros({{"id", o.oc}}))) {
            // The values are matched to the members of LinhaOC by position, so this list must
            // follow their declared order. The line total is the stored one, not quantity times
            // price worked out again.
            LinhaOC x{inteiro(i, "sequencia"),
                      texto(i, "codigo_produto").trimmed(),
                      texto(i, "descricao").trimmed().left(40),
                      texto(i, "marca").trimmed().left(15),
                      texto(i, "local_estoque").trimmed(),
                      dec(i, "quantidade"),
                      Decimal::fromDouble(num(i, "preco"), 6),
                      Decimal::fromDouble(num(i, "total"), 6)};
            o.total += x.total;
            o.linhas << x;
        }
        // An order without lines does not appear in the report.
        if (!o.linhas.isEmpty())
            r << o;
    }
    return r;
}

// Lists warranty orders with their lines. Whether an order is received depends on its receipt date
// being filled, not on its state.
QList<OrdemGarantia> ordensGarantia(platform::db::Connection& c, bool recebidas, const std::optional<Periodo>& periodo, int fornecedor)
{
    // an order without a state is still an order: only the deleted ones are left out
    QString sql = QStringLiteral(
        "select g.*, t.razao_social as nome_transportadora, fo.fantasia from garantias g left join transportadoras t"
        " on t.codigo = g.id_transportadora left join fornecedores fo on fo.codigo = g.id_fornecedor"
        " where coalesce(g.situacao, '') <> 'EXCLUÍDA' and g.tipo = 'GARANTIA'");
    sql += recebidas ? QStringLiteral(" and g.data_recebimento is not null") : QStringLiteral(" and g.data_recebimento is null");
    platform::db::Params p;
    if (periodo) {
        // The received list is filtered by the day of receipt and the open list by the order's
        // date, in line with the sort orders below.
        sql += recebidas ? QStringLiteral(" and g.data_recebimento between :de and :ate") : QStringLiteral(" and g.data between :de and :ate");
        p.add(QStringLiteral("de")).setValue(periodo->de);
        p.add(QStringLiteral("ate")).setValue(periodo->ate);
    }
    if (fornecedor > 0) {
        sql += QStringLiteral(" and g.id_fornecedor = :f");
        p.add(QStringLiteral("f")).setValue(fornecedor);
    }
    sql += recebidas ? QStringLiteral(" order by g.data_recebimento, g.id_garantia") : QStringLiteral(" order by g.id_garantia");
    QList<OrdemGarantia> r;
    for (const Linha& l : linhas(c, sql, p)) {
        OrdemGarantia o;
        o.id_garantia = inteiro(l, "id_garantia");
        o.tipo = texto(l, "tipo");
        o.data = data(l, "data");
        o.previsao_recebimento = data(l, "previsao_recebimento");
        o.data_recebimento = data(l, "data_recebimento");
        o.comprador = texto(l, "comprador");
        o.transportadora = texto(l, "nome_transportadora").trimmed();
        o.fornecedor = texto(l, "fantasia").trimmed();
        for (const Linha& i : linhas(c,
                                     QStringLiteral("select i.*, p.codigo_produto, p.descricao, p.local_estoque, m.marca from"
                                                    " itens_garantia i left join produtos p on p.id_produto = i.id_produto"
                                                    " left join marca m on m.codigo = i.codigo_marca where i.id_garantia = :id"
                                                    " order by i.sequencia, i.id_itens_garantia"),
                                     parametros({{"id", o.id_garantia}}))) {
            LinhaOG x;
            x.sequencia = inteiro(i, "sequencia");
            x.codigo_produto = texto(i, "codigo_produto").trimmed();
            x.descricao = texto(i, "descricao").trimmed();
            x.marca = texto(i, "marca").trimmed();
            x.local = texto(i, "local_estoque").trimmed();
            x.quantidade = dec(i, "quantidade");
            x.qtde_recebida = dec(i, "qtde_recebida");
            x.preco = dec(i, "preco");
            // The received report counts what arrived and the open one what was ordered; both the
            // line total and the order's sums use this quantity.
            const Decimal qtd = recebidas ? x.qtde_recebida : x.quantidade;
            // Each line is rounded to the cent before it is added, so the order total equals the
            // sum of the line totals. Ties go to the even cent: 3 × 2.335 = 7.005 gives 7.00.
            x.total = (qtd * x.preco).round(2, platform::RoundingMode::HalfEven);
            o.quantidade += qtd;
            o.total += x.total;
            o.linhas << x;
        }
        // Unlike in ordensCompra, an order without lines stays in the list, with zero totals.
        r << o;
    }
    return r;
}

// Lists the open warranty items with a total row after each pair of product code and brand.
QList<LinhaProdutoGarantia> produtosPendentesGarantia(platform::db::Connection& c, const FiltroProdutosGarantia& f)
{
    QString sql = QStringLiteral(
        "select p.codigo_produto, p.descricao, m.marca, i.quantidade, g.id_garantia, fo.fantasia, g.data, g.previsao_recebimento"
        " from itens_garantia i join garantias g on g.id_garantia = i.id_garantia left join fornecedores fo"
        " on fo.codigo = g.id_fornecedor left join produtos p on p.id_produto = i.id_produto left join marca m"
        " on m.codigo = i.codigo_marca where coalesce(g.situacao, '') not in ('ATUALIZADA', 'EXCLUÍDA') and g.tipo = 'GARANTIA'");
    platform::db::Params p;
    if (!f.codigoProduto.isEmpty()) {
        sql += QStringLiteral(" and p.codigo_produto = :codigo");
        p.add(QStringLiteral("codigo")).setValue(f.codigoProduto);
    }
    if (f.periodo) {
        sql += QStringLiteral(" and g.data between :de and :ate");
        p.add(QStringLiteral("de")).setValue(f.periodo->de);
        p.add(QStringLiteral("ate")).setValue(f.periodo->ate);
    }
    const auto grupo = [&](int v, const char* coluna, const char* nome) {
        if (v <= 0)
            return;
        sql += QStringLiteral(" and %1 = :%2").arg(QString::fromLatin1(coluna), QString::fromLatin1(nome));
        p.add(QString::fromLatin1(nome)).setValue(v);
    };
    grupo(f.grupo1, "p.codigo_grupo1", "g1");
    grupo(f.grupo2, "p.codigo_grupo2", "g2");
    grupo(f.grupo3, "p.codigo_grupo3", "g3");
    // Keeps the rows of one code and brand next to each other, which the grouping below needs
    // because it looks back only one row.
    sql += QStringLiteral(" order by p.codigo_produto, m.marca, g.id_garantia");

    QList<LinhaProdutoGarantia> r;
    Decimal soma;
    std::optional<QString> codigoAnterior;
    QString marcaAnterior;
    bool algum = false;
    const auto total = [&] {
        LinhaProdutoGarantia t;
        t.total = true;
        t.marca = QStringLiteral("Total --->");
        t.qtde = soma;
        r << t;
        soma = Decimal();
    };
    for (const Linha& l : linhas(c, sql, p)) {
        // a missing code or brand groups like an empty text, so such rows still total together
        const QString codigo = texto(l, "codigo_produto").trimmed();
        const QString marca = texto(l, "marca").trimmed();
        // Both code and brand must match the previous row, so the same code under another brand
        // starts a new group with its own total.
        const bool continua = algum && codigoAnterior && *codigoAnterior == codigo && marcaAnterior == marca;
        if (algum && !continua)
            total();
        LinhaProdutoGarantia x;
        if (!continua) {
            // Texts are cut only for the report; the comparison above uses the full code and
            // brand, so two codes that differ after the 20th character stay apart.
            x.codigo = codigo.left(20);
            x.descricao = texto(l, "descricao").trimmed().left(40);
            x.marca = marca.left(15);
        }
        // Rounded to a whole number before it is summed, so the total matches the rows shown: 2.5
        // and 3.5 become 2 and 4, total 6.
        x.qtde = dec(l, "quantidade").round(0, platform::RoundingMode::HalfEven);
        x.og = texto(l, "id_garantia");
        x.fornecedor = texto(l, "fantasia").trimmed().left(40);
        x.data = data(l, "data");
        x.previsao = data(l, "previsao_recebimento");
        r << x;
        soma += x.qtde;
        codigoAnterior = codigo;
        marcaAnterior = marca;
        algum = true;
    }
    // Closes the last group; with no rows the list stays empty.
    if (algum)
        total();
    return r;
}

// Checks the period for the purchases report and also refuses a start after the end. As in
// lePeriodo, `p` may be used only when nothing is returned.
std::optional<QString> validaPeriodoCompras(const QString& de, const QString& ate, Periodo& p)
{
    if (dataVazia(de) || dataVazia(ate))
        return QStringLiteral("Datas não podem ser vazias.");
    p.de = QDate::fromString(de.trimmed(), QStringLiteral("dd/MM/yyyy"));
    p.ate = QDate::fromString(ate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!p.de.isValid() || !p.ate.isValid())
        return QStringLiteral("Data Inválida");
    // Equal dates pass, giving a period of one day.
    if (p.de > p.ate)
        return QStringLiteral("Data inicial não pode ser maior que a data final");
    return std::nullopt;
}

// Gives one row per purchase invoice, newest issue date first, or grouped by supplier name and
// newest first within each. There are no total rows.
QList<Compra> compras(platform::db::Connection& c, const std::optional<Periodo>& periodo, int fornecedor, bool porFornecedor)
{
    // The constant condition lets each filter below be added with "and", whether or not another
    // came before it.
    QString sql = QStringLiteral("select n.*, f.razao_social from nf_entrada n left join fornecedores f on f.codigo = n.id_fornecedor"
                                 " where true");
    platform::db::Params p;
    if (periodo) {
        sql += QStringLiteral(" and n.data_emissao between :de and :ate");
        p.add(QStringLiteral("de")).setValue(periodo->de);
        p.add(QStringLiteral("ate")).setValue(periodo->ate);
    }
    if (fornecedor > 0) {
        // Tests the joined supplier row, so an invoice whose supplier code finds no supplier is
        // left out once this filter is set.
        sql += QStringLiteral(" and f.codigo = :f");
        p.add(QStringLiteral("f")).setValue(fornecedor);
    }
    // The id settles the order of invoices issued on the same day, higher id first.
    sql += porFornecedor ? QStringLiteral(" order by f.razao_social nulls last, n.data_emissao desc, n.id_nf_entrada desc")
                         : QStringLiteral(" order by n.data_emissao desc, n.id_nf_entrada desc");
    QList<Compra> r;
    // The members of Compra are filled by position, so a change to their declared order must be
    // repeated here.
    for (const Linha& l : linhas(c, sql, p))
        r << Compra{inteiro(l, "id_nf_entrada"), texto(l, "numero_nf"), data(l, "data_emissao"), texto(l, "razao_social").trimmed(),
                    texto(l, "status"), inteiro(l, "id_ordem_compra"), dec(l, "vprod"), dec(l, "vipi"), dec(l, "vfrete"), dec(l, "vst"),
                    texto(l, "natop"), dec(l, "vnf")};
    return r;
}

} // namespace kiv::purchasing::pedidos
