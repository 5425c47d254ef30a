/*
 * Changes the quantities of stock rows and writes, removes or amends the ledger rows that record
 * those changes. A posting of several lines gathers them into one Mudanca per stock row, locks the
 * rows in key order, works out the offer stock in memory and then sends the row changes and the
 * ledger rows as one statement; a posting of one line lets the database compute it all.
 * recuperaMovimentos uses the same map and lock to undo a document, while acertaEstoque passes
 * through lancaEstoque, which reads, updates and then inserts. What the functions share is in the
 * database: the row locks last until the caller's transaction ends, and the commit is left to the
 * caller.
 */
#include "registers/produtos/MovimentoEstoque.h"

#include "platform/db/Connection.h"

#include <algorithm>
#include <map>

namespace kiv::registers::produtos {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;

namespace {

// Called first by the routines that lock a row and then act on what they read. Without an open
// transaction the lock would end with its own statement, and another posting could change the row
// between the read and the write.
void exigeTransacao(Connection& conn)
{
    if (!conn.inTransaction())
        throw EstoqueError("stock posting needs the caller's open transaction");
}

void decimal(Params& p, const QString& nome, const Decimal& valor) { p.add(nome).setAsDecimal(valor); }

// The lists a statement unnests, as array literals.
QString lista(const QStringList& elementos) { return u'{' + elementos.join(u',') + u'}'; }

// The element order must be kept: the statements unnest several of these arrays side by side and
// pair them by position.
QString inteiros(const QList<int>& v)
{
    QStringList e;
    for (int i : v)
        e << QString::number(i);
    return lista(e);
}

// A missing value becomes an unquoted NULL, which the server reads as a null element. The number
// must be written with a decimal point, since a comma separates the elements: 1.5 and nothing give
// {1.5,NULL}.
QString decimais(const QList<std::optional<Decimal>>& v)
{
    QStringList e;
    for (const auto& d : v)
        e << (d ? d->toString() : QStringLiteral("NULL"));
    return lista(e);
}

// Each element is quoted, so a comma, a brace or the word NULL inside a text stays text.
// Backslashes are doubled before the quotes are escaped; in the other order the backslash put
// before a quote would itself be doubled and the quote would end the element. The loop variable is
// a copy, so the caller's list is not altered.
QString textos(const QStringList& v)
{
    QStringList e;
    for (QString t : v)
        e << u'"' + t.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\"")) + u'"';
    return lista(e);
}

// t and f are the server's short input forms of a boolean.
QString booleanos(const QList<bool>& v)
{
    QStringList e;
    for (bool b : v)
        e << (b ? QStringLiteral("t") : QStringLiteral("f"));
    return lista(e);
}

// What the lines of one document do to one stock row, taken in turn.
struct Mudanca {
    // Signed, so an exit is subtracted from it: lines of 2 and 3 leave -5, which the update then
    // adds to the row.
    Decimal estoque;                 // added to the quantity on hand
    std::optional<Decimal> oferta;   // the offer stock as the lines leave it; nothing: unchanged
    bool zeraDescontos = false;      // the offer stock ran out on one of the lines
    // Set by a line that also touches the offer stock and the site mark. recuperaMovimentos also
    // reads it to know whether it has already visited the row.
    bool limpaSite = false;
};

// Locks the rows in key order (the map's) and reads each one's offer stock; returns the keys found.
std::map<ChaveEstoque, std::optional<Decimal>> travaLendoOferta(Connection& conn, const QList<ChaveEstoque>& ordenadas)
{
    // The two lists are filled together, so the same position in both belongs to one key.
    QList<int> produtos, marcas;
    for (const auto& [produto, marca] : ordenadas) {
        produtos << produto;
        marcas << marca;
    }
    // The order by makes the server take the locks in key order, whatever order the arrays have.
    // This lock strength is the one an update that leaves the key columns alone takes: it blocks
    // other postings on the row but not foreign key checks against it.
    const auto r = conn.exec(QStringLiteral("select codigo, codigo_marca, estoque_oferta from estoque"
                                            " where (codigo, codigo_marca) in"
                                            " (select * from unnest(cast(:p as int[]), cast(:m as int[])))"
                                            " order by codigo, codigo_marca for no key update"),
                             {{QStringLiteral("p"), inteiros(produtos)}, {QStringLiteral("m"), inteiros(marcas)}},
                             Repeat::Never, QStringLiteral("travaEstoques"));
    // Two cases must stay apart for the callers: a key missing from the map has no stock row,
    // while a key present with nothing has a row whose offer stock is null.
    std::map<ChaveEstoque, std::optional<Decimal>> achadas;
    for (int i = 0; i < r.rows(); ++i)
        achadas[{r.text(i, 0).toInt(), r.text(i, 1).toInt()}] =
            r.isNull(i, 2) ? std::nullopt : std::optional<Decimal>(Decimal::parse(r.text(i, 2), QLatin1Char('.')));
    return achadas;
}

// One change per row, all rows in one statement (already locked, so the order of the update is free): its text
// and parameters, for a statement of its own or the first part of one that writes the ledger rows too.
QString sqlMudancas(const std::map<ChaveEstoque, Mudanca>& mudancas, Params& params)
{
    // Filled in one pass over the map, so position i of the six lists describes the same stock
    // row. Lists of different lengths would not fail: unnest pads the short ones with nulls.
    QList<int> produtos, marcas;
    QList<std::optional<Decimal>> somas, ofertas;
    QList<bool> zeram, limpam;
    for (const auto& [chave, m] : mudancas) {
        produtos << chave.first;
        marcas << chave.second;
        somas << m.estoque;
        ofertas << m.oferta;
        zeram << m.zeraDescontos;
        limpam << m.limpaSite;
    }
    // These parameter names begin with e so that they do not clash with those of the ledger
    // insert, which shares the same Params when both parts go out as one statement.
    params.add(QStringLiteral("ep")).setValue(inteiros(produtos));
    params.add(QStringLiteral("em")).setValue(inteiros(marcas));
    params.add(QStringLiteral("eq")).setValue(decimais(somas));
    params.add(QStringLiteral("eo")).setValue(decimais(ofertas));
    params.add(QStringLiteral("ez")).setValue(booleanos(zeram));
    params.add(QStringLiteral("es")).setValue(booleanos(limpam));
    // The map's unique keys matter here: when an update joins a row to several source rows, only
    // one of them is applied, so two entries for one key would lose a quantity. A null quantity
    // counts as 0, so null with -2 becomes -2. A null v.o keeps the stored offer stock, which also
    // means this statement cannot set that column to null.
    return QStringLiteral("update estoque e set estoque = coalesce(e.estoque, 0) + v.q,"
                          " estoque_oferta = coalesce(v.o, e.estoque_oferta),"
                          " desconto_varejo = case when v.z then 0 else e.desconto_varejo end,"
                          " desconto_atacado = case when v.z then 0 else e.desconto_atacado end,"
                          " atualizado_site = case when v.s then null else e.atualizado_site end"
                          " from unnest(cast(:ep as int[]), cast(:em as int[]), cast(:eq as numeric[]),"
                          "  cast(:eo as numeric[]), cast(:ez as boolean[]), cast(:es as boolean[])) v(p, m, q, o, z, s)"
                          " where e.codigo = v.p and e.codigo_marca = v.m");
}

// Runs the row changes alone, for a caller that has no ledger rows to insert. The rows must
// already be locked, because the offer values are absolute figures computed from an earlier read.
// An empty map gives empty arrays and changes nothing.
void aplicaMudancas(Connection& conn, const std::map<ChaveEstoque, Mudanca>& mudancas)
{
    Params p;
    const QString sql = sqlMudancas(mudancas, p);
    conn.execSql(sql, p);
}

// Never returns, so callers can use the key they looked up without a further check after this
// call.
[[noreturn]] void semLinha(const ChaveEstoque& chave)
{
    throw EstoqueError(QStringLiteral("no stock row for product %1, brand %2")
                           .arg(chave.first)
                           .arg(chave.second)
                           .toStdString());
}

} // namespace

// Takes its own copy of the keys to sort it. The sort has to come before unique, which drops only
// neighbouring duplicates. An empty list sends no query but still needs the open transaction.
void travaEstoques(Connection& conn, QList<ChaveEstoque> chaves)
{
    exigeTransacao(conn);
    std::sort(chaves.begin(), chaves.end());
    chaves.erase(std::unique(chaves.begin(), chaves.end()), chaves.end());
    if (!chaves.isEmpty())
        (void)travaLendoOferta(conn, chaves);
}

// Works in three stages: lock and read, compute in memory, write once. The figures stay valid
// between the read and the write because the locks are held throughout.
QList<int> movimenta_estoque(Connection& conn, const QList<MovimentoEstoque>& linhas)
{
    // One line touches one stock row, so there is no lock order to settle and the single overload
    // does the whole work in one statement. It makes its own transaction check.
    if (linhas.size() == 1)
        return {movimenta_estoque(conn, linhas.first())};
    exigeTransacao(conn);
    if (linhas.isEmpty())
        return {};
    // Indexing creates an empty entry for each distinct key, so several lines on one product and
    // brand share a single change, and walking the map gives the keys sorted.
    std::map<ChaveEstoque, Mudanca> mudancas;
    for (const auto& l : linhas)
        mudancas[{l.idProduto, l.codigoMarca}];
    QList<ChaveEstoque> chaves;
    for (const auto& [chave, m] : mudancas)
        chaves << chave;
    const auto ofertas = travaLendoOferta(conn, chaves);
    // Completes the check of all keys before the first write, so a missing stock row stops the
    // document while nothing has been posted. The offer stock read becomes the starting value for
    // the lines.
    for (auto& [chave, m] : mudancas) {
        const auto achada = ofertas.find(chave);
        if (achada == ofertas.end())
            semLinha(chave);
        m.oferta = achada->second;
    }
    // Each line as the single posting does it, one after the other on the row's values.
    for (const auto& l : linhas) {
        Mudanca& m = mudancas[{l.idProduto, l.codigoMarca}];
        m.estoque -= l.qtde;
        // Such a line moves the quantity alone. Other lines on the same row may still clear the
        // site mark or lower the offer stock.
        if (l.somenteQuantidade)
            continue;
        m.limpaSite = true;
        // Lines are taken in turn because the test depends on what the previous line left. With an
        // offer stock of 3 and lines of 2, 2 and 1, it goes to 1, then to -1, which zeroes the
        // discounts, and the third line leaves it at -1. Summing first would give -2. A null offer
        // stock is skipped.
        if (m.oferta && *m.oferta > Decimal()) {
            *m.oferta -= l.qtde;
            if (!(*m.oferta > Decimal()))
                m.zeraDescontos = true;
        }
    }
    // An offer stock no line touched stays as it is (a null among them).
    for (auto& [chave, m] : mudancas)
        if (m.oferta == ofertas.at(chave))
            m.oferta.reset();

    // One entry per line in the lines' order, not per stock row: two lines on the same product
    // give two ledger rows though the stock row changes once.
    QList<int> produtos, marcas, clientes, usuarios;
    QList<std::optional<Decimal>> qtdes, descontos, fretes, precos;
    QStringList tipos, codigos, numeros;
    for (const auto& l : linhas) {
        produtos << l.idProduto;
        marcas << l.codigoMarca;
        clientes << l.codigoCliente;
        usuarios << l.idUsuario;
        // The ledger keeps the exit's quantity with its own sign, and the insert derives
        // variacao_estoque as its negative: an exit of 5 is stored as qtde 5 and variacao_estoque
        // -5.
        qtdes << l.qtde;
        descontos << l.desconto;
        fretes << l.frete;
        precos << l.preco;
        tipos << l.tipoDcto;
        codigos << l.codigoMovimento;
        numeros << l.numDocumento;
    }
    // The rows' changes and the ledger rows in one statement: the rows are already locked, and the
    // ledger reads of them only the cost, which the changes leave as it is.
    Params p {{QStringLiteral("p"), inteiros(produtos)},
              {QStringLiteral("m"), inteiros(marcas)},
              {QStringLiteral("q"), decimais(qtdes)},
              {QStringLiteral("t"), textos(tipos)},
              {QStringLiteral("c"), textos(codigos)},
              {QStringLiteral("d"), textos(numeros)},
              {QStringLiteral("de"), decimais(descontos)},
              {QStringLiteral("f"), decimais(fretes)},
              {QStringLiteral("cl"), inteiros(clientes)},
              {QStringLiteral("pr"), decimais(precos)},
              {QStringLiteral("u"), inteiros(usuarios)}};
    // Also adds the e parameters to p, so it has to run before the statement is executed.
    const QString muda = sqlMudancas(mudancas, p);
    // The server runs an update in a with clause to its end even though the insert never refers to
    // it. Both parts see the data as it was when the statement began, so the join reads the row
    // from before the update; a column changed by sqlMudancas could not be read here in its new
    // value. The ordinality n carries the line's position into the order by.
    const auto r = conn.exec(
        QStringLiteral("with muda as (") + muda + QStringLiteral(")"
                       " insert into estoque_movimentacao (id_usuario, hora, id_produto, qtde, data, tipo_dcto,"
                       " codigo_movimento_estoque, num_documento, preco_custo, desconto, frete, codigo_marca,"
                       " codigo_cliente, preco, variacao_estoque)"
                       " select l.u, localtime(0), l.p, l.q, current_date, l.t, l.c, l.d, e.preco_custo, l.de, l.f, l.m,"
                       "  l.cl, l.pr, - l.q"
                       " from unnest(cast(:p as int[]), cast(:m as int[]), cast(:q as numeric[]), cast(:t as text[]),"
                       "  cast(:c as text[]), cast(:d as text[]), cast(:de as numeric[]), cast(:f as numeric[]),"
                       "  cast(:cl as int[]), cast(:pr as numeric[]), cast(:u as int[]))"
                       "  with ordinality l(p, m, q, t, c, d, de, f, cl, pr, u, n)"
                       " join estoque e on e.codigo = l.p and e.codigo_marca = l.m"
                       " order by l.n returning id_estoque_movimentacao"),
        p, Repeat::Never, QStringLiteral("movimenta_estoque"));
    // The ids come from the sequence in the rows' order.
    QList<int> ids;
    for (int i = 0; i < r.rows(); ++i)
        ids << r.text(i, 0).toInt();
    // The order in which returning delivers rows is not promised, so the ids are sorted to match
    // the first id to the first line.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The right-hand sides of the update all read the row as it was before, which is why the discount
// cases repeat the subtraction instead of testing the new offer stock. With an offer stock of 3
// and an exit of 5 it becomes -2 and both discounts become 0; with an offer stock of 0 neither it
// nor the discounts change.
int movimenta_estoque(Connection& conn, const MovimentoEstoque& m)
{
    exigeTransacao(conn);
    // One statement: the update takes the row lock and computes on the row's current values, and
    // the ledger row is inserted only when a stock row was there to change.
    static const QString venda = QStringLiteral(
        "  estoque = coalesce(estoque, 0) - :qtde,"
        "  atualizado_site = null,"
        "  estoque_oferta = case when estoque_oferta > 0 then estoque_oferta - :qtde else estoque_oferta end,"
        "  desconto_varejo = case when estoque_oferta > 0 and estoque_oferta - :qtde <= 0 then 0"
        "                    else desconto_varejo end,"
        "  desconto_atacado = case when estoque_oferta > 0 and estoque_oferta - :qtde <= 0 then 0"
        "                     else desconto_atacado end");
    static const QString quantidade = QStringLiteral("  estoque = coalesce(estoque, 0) - :qtde");
    // The insert selects from e, which holds a row only if the update found one. A missing stock
    // row therefore yields no ledger row and no id, and the empty result is what signals the error
    // below. The cost comes from returning, so it belongs to the row just locked.
    const QString sql = QStringLiteral("with e as (update estoque set") + (m.somenteQuantidade ? quantidade : venda)
        + QStringLiteral(
        " where codigo = :id_produto and codigo_marca = :codigo_marca"
        " returning preco_custo)"
        " insert into estoque_movimentacao (id_usuario, hora, id_produto, qtde, data, tipo_dcto,"
        "  codigo_movimento_estoque, num_documento, preco_custo, desconto, frete, codigo_marca,"
        "  codigo_cliente, preco, variacao_estoque)"
        " select :id_usuario, localtime(0), :id_produto, :qtde, current_date, :tipo_dcto,"
        "  :codigo_movimento, :num_documento, e.preco_custo, :desconto, :frete, :codigo_marca,"
        "  :codigo_cliente, :preco, - :qtde from e"
        " returning id_estoque_movimentacao");
    Params p;
    decimal(p, QStringLiteral("qtde"), m.qtde);
    p.add(QStringLiteral("id_produto")).setAsInteger(m.idProduto);
    p.add(QStringLiteral("codigo_marca")).setAsInteger(m.codigoMarca);
    p.add(QStringLiteral("id_usuario")).setAsInteger(m.idUsuario);
    p.add(QStringLiteral("tipo_dcto")).setAsString(m.tipoDcto);
    p.add(QStringLiteral("codigo_movimento")).setAsString(m.codigoMovimento);
    p.add(QStringLiteral("num_documento")).setAsString(m.numDocumento);
    decimal(p, QStringLiteral("desconto"), m.desconto);
    decimal(p, QStringLiteral("frete"), m.frete);
    p.add(QStringLiteral("codigo_cliente")).setAsInteger(m.codigoCliente);
    decimal(p, QStringLiteral("preco"), m.preco);
    const auto r = conn.exec(sql, p, Repeat::Never, QStringLiteral("movimenta_estoque"));
    if (r.rows() == 0)
        throw EstoqueError(QStringLiteral("no stock row for product %1, brand %2")
                               .arg(m.idProduto)
                               .arg(m.codigoMarca)
                               .toStdString());
    return r.text(0, 0).toInt();
}

// Decides under the row lock whether there is anything to correct, then hands the write to
// lancaEstoque. A missing stock row throws; a null stored quantity is read as 0.
std::optional<AcertoEstoque> acertaEstoque(Connection& conn, int idProduto, int codigoMarca,
                                            const Decimal& novo, int idUsuario, const QDateTime& agora)
{
    exigeTransacao(conn);
    Params chave{{QStringLiteral("id_produto"), idProduto}, {QStringLiteral("codigo_marca"), codigoMarca}};
    const auto atual = conn.exec(QStringLiteral("select coalesce(estoque, 0) from estoque"
                                                " where codigo = :id_produto and codigo_marca = :codigo_marca"
                                                " for update"),
                                 chave, Repeat::Never, QStringLiteral("acertaEstoque"));
    if (atual.rows() == 0)
        throw EstoqueError(QStringLiteral("no stock row for product %1, brand %2")
                               .arg(idProduto)
                               .arg(codigoMarca)
                               .toStdString());
    const Decimal anterior = Decimal::parse(atual.text(0, 0), QLatin1Char('.'));
    // An empty result means no correction is due, so the function leaves before writing either the
    // stock row or the ledger.
    const auto acerto = acertoEstoque(anterior, novo);
    if (!acerto)
        return std::nullopt;

    // lancaEstoque reads the quantity again, and finds the same one because this transaction
    // already holds the row. The type is left at the structure's default, and Nenhum keeps prices
    // out of the ledger row.
    LancamentoEstoque l;
    l.idProduto = idProduto;
    l.codigoMarca = codigoMarca;
    l.novo = novo;
    l.limpaSite = true;
    l.codigoMovimento = acerto->codigoMovimento;
    // The number goes down to the minute, so two corrections within the same minute carry the same
    // one; it does not identify a single ledger row.
    l.numDocumento = agora.toString(QStringLiteral("yyMMddHHmm"));
    l.qtde = acerto->qtde;
    l.idUsuario = idUsuario;
    l.precos = LancamentoEstoque::Precos::Nenhum;
    (void)lancaEstoque(conn, l);
    return acerto;
}

// Deletes the ledger rows first and works from what the delete returned, so a second call for the
// same document finds no rows, returns 0 and gives nothing back twice. The stock rows are then
// locked in key order, as for a posting.
int recuperaMovimentos(Connection& conn, const QString& tipoDcto, const QString& numDocumento)
{
    exigeTransacao(conn);
    // Two quantities are returned. Column 2 is the booked quantity, used for the offer stock;
    // column 3 is what to add to the quantity on hand. An exit of 5 has variacao_estoque -5, so
    // column 3 is 5; when that column is null, the booked quantity takes its place.
    const auto r = conn.exec(QStringLiteral("delete from estoque_movimentacao where num_documento = :num and tipo_dcto = :tipo"
                                            " returning id_produto, codigo_marca, coalesce(qtde, 0),"
                                            " coalesce(- variacao_estoque, qtde, 0)"),
                             {{QStringLiteral("num"), numDocumento}, {QStringLiteral("tipo"), tipoDcto}}, Repeat::Never,
                             QStringLiteral("recuperaMovimentos"));
    std::map<ChaveEstoque, Mudanca> mudancas;
    for (int i = 0; i < r.rows(); ++i)
        mudancas[{r.text(i, 0).toInt(), r.text(i, 1).toInt()}];
    if (mudancas.empty())
        return 0;
    QList<ChaveEstoque> chaves;
    for (const auto& [chave, m] : mudancas)
        chaves << chave;
    const auto ofertas = travaLendoOferta(conn, chaves);
    for (int i = 0; i < r.rows(); ++i) {
        const ChaveEstoque chave {r.text(i, 0).toInt(), r.text(i, 1).toInt()};
        const auto achada = ofertas.find(chave);
        if (achada == ofertas.end())
            continue;   // the stock row is gone: nothing to give back to
        // The stored offer stock is loaded on the row's first visit only. Loading it again for a
        // second ledger row of the same key would discard what the first had given back.
        Mudanca& m = mudancas[chave];
        if (!m.limpaSite)
            m.oferta = achada->second;
        m.limpaSite = true;
        m.estoque += Decimal::parse(r.text(i, 3), QLatin1Char('.'));
        // An offer stock of 1 with 2 given back becomes 3, while one at 0 or below stays there.
        // zeraDescontos is never set on this path, so the discounts are left alone.
        if (m.oferta && *m.oferta > Decimal())
            *m.oferta += Decimal::parse(r.text(i, 2), QLatin1Char('.'));
    }
    // An entry still unmarked has no stock row. It is dropped so that the update receives only
    // rows that were found and locked.
    std::erase_if(mudancas, [](const auto& par) { return !par.second.limpaSite; });
    aplicaMudancas(conn, mudancas);
    // Counts the ledger rows removed, including those whose stock row no longer exists, and not
    // the stock rows changed.
    return r.rows();
}

// A relative update, so it needs no earlier read and keeps what other postings have added
// meanwhile. It neither checks for a transaction nor reports a missing stock row: a key without
// one changes nothing.
void somaEstoque(Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde)
{
    conn.execSql(QStringLiteral("update estoque set estoque = coalesce(estoque, 0) + :qtde"
                                " where codigo = :codigo and codigo_marca = :marca"),
                 {{QStringLiteral("codigo"), idProduto}, {QStringLiteral("marca"), codigoMarca},
                  {QStringLiteral("qtde"), QVariant::fromValue(qtde)}});
}

// Reads the quantity under the lock, updates the stock row, then inserts the ledger row from it. A
// ledger row is written even when the quantity does not change, with a variation of 0.
Decimal lancaEstoque(Connection& conn, const LancamentoEstoque& l)
{
    exigeTransacao(conn);
    Params chave{{QStringLiteral("produto"), l.idProduto}, {QStringLiteral("marca"), l.codigoMarca}};
    const auto atual = conn.exec(QStringLiteral("select coalesce(estoque, 0) from estoque"
                                                " where codigo = :produto and codigo_marca = :marca for update"),
                                 chave, Repeat::Never, QStringLiteral("lancaEstoque"));
    if (atual.rows() == 0)
        throw EstoqueError(QStringLiteral("no stock row for product %1, brand %2")
                               .arg(l.idProduto)
                               .arg(l.codigoMarca)
                               .toStdString());
    const Decimal anterior = Decimal::parse(atual.text(0, 0), QLatin1Char('.'));
    // A quantity to set takes precedence, and soma is then ignored. With 10 stored, setting 7
    // gives 7 and a variation of -3; without it, a soma of -3 gives the same result.
    const Decimal depois = l.novo ? *l.novo : anterior + l.soma;
    QStringList sets;
    Params p = chave;
    // Without a quantity to set and with a soma of 0, the column is left out of the update, so a
    // null quantity stays null.
    if (l.novo || !l.soma.isZero()) {
        sets << QStringLiteral("estoque = :novo");
        decimal(p, QStringLiteral("novo"), depois);
    }
    if (l.limpaSite)
        sets << QStringLiteral("atualizado_site = null");
    // With neither a quantity nor the site mark to write there is no update at all; an empty set
    // list would not be valid SQL.
    if (!sets.isEmpty())
        conn.execSql(QStringLiteral("update estoque set ") + sets.join(QStringLiteral(", "))
                         + QStringLiteral(" where codigo = :produto and codigo_marca = :marca"),
                     p);

    // Column names and value expressions are kept in two lists that must grow together, since the
    // insert pairs them by position.
    QStringList colunas{QStringLiteral("id_produto"), QStringLiteral("codigo_marca"), QStringLiteral("qtde"),
                        QStringLiteral("tipo_dcto"), QStringLiteral("num_documento"), QStringLiteral("data"),
                        QStringLiteral("hora"), QStringLiteral("codigo_movimento_estoque"), QStringLiteral("id_usuario"),
                        QStringLiteral("variacao_estoque")};
    QStringList valores{QStringLiteral(":produto"), QStringLiteral(":marca"), QStringLiteral(":qtde"),
                        QStringLiteral(":tipo"), QStringLiteral(":documento"), QStringLiteral("current_date"),
                        QStringLiteral("localtime(0)"), QStringLiteral(":codigo"), QStringLiteral(":usuario"),
                        QStringLiteral(":variacao")};
    if (l.precos != LancamentoEstoque::Precos::Nenhum) {
        colunas << QStringLiteral("preco_custo");
        valores << QStringLiteral("e.preco_custo");
    }
    // Anteriores has also passed the test above, so the row gets preco_custo as well as the seven
    // _anterior columns. The values are read from the stock row when this insert runs, so a caller
    // that changes prices must post first; otherwise the new prices would be recorded as the
    // previous ones.
    if (l.precos == LancamentoEstoque::Precos::Anteriores)
        for (const char* c : {"preco_custo", "custo_medio", "preco_varejo", "preco_atacado", "preco_site",
                              "markup_varejo", "markup_atacado"}) {
            colunas << QString::fromLatin1(c) + QStringLiteral("_anterior");
            valores << QStringLiteral("e.") + QString::fromLatin1(c);
        }
    // Starts again from the key alone, because p may hold the new quantity, which the insert does
    // not name.
    Params lp = chave;
    if (l.desconto) {
        colunas << QStringLiteral("desconto");
        valores << QStringLiteral(":desconto");
        decimal(lp, QStringLiteral("desconto"), *l.desconto);
    }
    lp.add(QStringLiteral("codigo")).setAsString(l.codigoMovimento);
    lp.add(QStringLiteral("tipo")).setAsString(l.tipoDcto);
    lp.add(QStringLiteral("documento")).setAsString(l.numDocumento);
    decimal(lp, QStringLiteral("qtde"), l.qtde);
    lp.add(QStringLiteral("usuario")).setAsInteger(l.idUsuario);
    // Measured from the stored quantity, independently of qtde, which is booked as the caller gave
    // it.
    decimal(lp, QStringLiteral("variacao"), depois - anterior);
    conn.execSql(QStringLiteral("insert into estoque_movimentacao (%1) select %2 from estoque e"
                                " where e.codigo = :produto and e.codigo_marca = :marca")
                     .arg(colunas.join(u", "), valores.join(u", ")),
                 lp);
    return depois - anterior;
}

// Each column name goes into the statement as written and also names its parameter. The list must
// therefore name a column once at most and leave out variacao_estoque, which is supplied here:
// soma, or 0 when the invoice moves no stock.
int insereMovimentoNfEntrada(Connection& conn, const QList<std::pair<QString, QVariant>>& colunas,
                             const std::optional<Decimal>& soma)
{
    exigeTransacao(conn);
    QStringList nomes{QStringLiteral("variacao_estoque")};
    QStringList marcas{QStringLiteral(":variacao_estoque")};
    Params p;
    decimal(p, QStringLiteral("variacao_estoque"), soma.value_or(Decimal()));
    for (const auto& [coluna, valor] : colunas) {
        nomes << coluna;
        marcas << QStringLiteral(":") + coluna;
        p.add(coluna).setValue(valor);
    }
    const auto r = conn.exec(QStringLiteral("insert into estoque_movimentacao (%1) values (%2) returning id_estoque_movimentacao")
                                 .arg(nomes.join(u", "), marcas.join(u", ")),
                             p, Repeat::Never, QStringLiteral("estoque_movimentacao"));
    const int id = r.text(0, 0).toInt();
    // The stock row's key is picked out of the same columns the ledger row was given, so both
    // refer to the same product and brand.
    if (soma) {
        int produto = 0;
        int marca = 0;
        for (const auto& [coluna, valor] : colunas) {
            if (coluna == QLatin1String("id_produto"))
                produto = valor.toInt();
            else if (coluna == QLatin1String("codigo_marca"))
                marca = valor.toInt();
        }
        somaEstoque(conn, produto, marca, *soma);
    }
    // Runs after the insert so that the server's time replaces any hora among the caller's
    // columns.
    conn.execSql(QStringLiteral("update estoque_movimentacao set hora = localtime(0) where id_estoque_movimentacao = :id"),
                 {{QStringLiteral("id"), id}});
    return id;
}

// Leaves the stock rows as they are: the caller gets back what each ledger row had moved and must
// return it to stock itself.
QList<MovimentoRemovido> apagaMovimentosNfEntrada(Connection& conn, int idNfEntrada)
{
    const auto r = conn.exec(QStringLiteral("delete from estoque_movimentacao where tipo_dcto = 'NF'"
                                            " and id_nf_entrada = :id"
                                            " returning id_produto, codigo_marca, qtde, codigo_movimento_estoque, variacao_estoque"),
                             {{QStringLiteral("id"), idNfEntrada}}, Repeat::Never, QStringLiteral("nf_entrada"));
    QList<MovimentoRemovido> out;
    for (int i = 0; i < r.rows(); ++i) {
        MovimentoRemovido m;
        m.idProduto = r.text(i, 0).toInt();
        m.codigoMarca = r.text(i, 1).toInt();
        // A null quantity, or one that cannot be parsed, is reported as 0. For the variation the
        // same cases leave the field empty, so the caller can tell an unrecorded movement from one
        // of 0.
        if (!r.isNull(i, 2)) {
            const auto q = Decimal::tryParse(r.text(i, 2));
            m.qtde = q ? *q : Decimal();
        }
        m.codigoMovimento = r.isNull(i, 3) ? QString() : r.text(i, 3);
        if (!r.isNull(i, 4))
            m.variacao = Decimal::tryParse(r.text(i, 4));
        out << m;
    }
    return out;
}

// Rewrites qtde alone. variacao_estoque keeps what was really moved, and that is what
// recuperaMovimentos prefers when it gives stock back.
void corrigeQuantidadeMovimento(Connection& conn, int idMovimento, const Decimal& qtde)
{
    conn.execSql(QStringLiteral("update estoque_movimentacao set qtde = :q where id_estoque_movimentacao = :id"),
                 {{QStringLiteral("q"), QVariant::fromValue(qtde)}, {QStringLiteral("id"), idMovimento}});
}

// Touches the ledger only; no quantity returns to the stock rows. Passing the same id twice
// removes that one row.
void apagaMovimentosPorId(Connection& conn, int primeiro, int segundo)
{
    conn.execSql(QStringLiteral("delete from estoque_movimentacao where id_estoque_movimentacao in (:a, :b)"),
                 {{QStringLiteral("a"), primeiro}, {QStringLiteral("b"), segundo}});
}

// The lowest id stands for the first row. When nothing matches, min yields null, the comparison is
// true for no row and nothing is marked.
void marcaMovimentoAnalisado(Connection& conn, int idProduto, int codigoMarca, int idFornecedor, const QString& numDocumento)
{
    conn.execSql(QStringLiteral("update estoque_movimentacao set analise = 'SIM' where id_estoque_movimentacao = ("
                                "select min(id_estoque_movimentacao) from estoque_movimentacao where id_produto = :codigo"
                                " and codigo_marca = :marca and codigo_fornecedor = :fornecedor and num_documento = :numero)"),
                 {{QStringLiteral("codigo"), idProduto},
                  {QStringLiteral("marca"), codigoMarca},
                  {QStringLiteral("fornecedor"), idFornecedor},
                  {QStringLiteral("numero"), numDocumento}});
}

} // namespace kiv::registers::produtos
