/*
 * Corrects the product register in bulk, mostly with single SQL statements that change many rows
 * at once. The functions share no state but the database, and those that write open their own
 * Transaction, so a throw before the commit leaves nothing changed. The brand functions work on
 * ItemMarca rows such as listaParaMarca returns, and pass them to moveMarca, which walks the table
 * list of referenciasMarca. The NCM, MVA and CEST functions work on classificacao_fiscal, its
 * per-state rows and the tax fields of produtos.
 */
#include "registers/estoque/ManutencaoCadastros.h"

#include "platform/db/Connection.h"
#include "platform/db/MySqlConnection.h"
#include "platform/db/MySqlQuery.h"
#include "platform/db/Transaction.h"
#include "registers/produtos/PesquisaProdutos.h"

#include <QSet>

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::MySqlConnection;
using kiv::platform::db::MySqlQuery;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

// The result adds up two updates, so a product lacking both units counts twice. With 5 products
// missing the entry unit and 3 missing the sale unit, 2 of them the same, it returns 8 for 6
// products.
int ajustaUnidades(Connection& conn, int unidade)
{
    if (unidade <= 0)
        return 0;
    Transaction tx(conn);
    const Params p{{QStringLiteral("u"), unidade}};
    const auto n = conn.execSql(QStringLiteral("update produtos set unidade_entrada = :u where unidade_entrada is null"), p)
                   + conn.execSql(QStringLiteral("update produtos set unidade_saida = :u where unidade_saida is null"), p);
    tx.commit();
    return static_cast<int>(n);
}

// "distinct on" keeps the first row per product in the sort order, which is why the order by has
// to begin with e.codigo. The codigo_barra filter applies before that choice: if brand 3 has none
// and brand 8 has one, the row gets brand 8. A second run adds nothing, as the products now have a
// barcode row.
int ajustaCodigoBarras(Connection& conn)
{
    Transaction tx(conn);
    // The barcode numbering lock of the register, so a barcode typed meanwhile is not doubled.
    const auto n = conn.execSql(QStringLiteral(
        "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras)"
        " select distinct on (e.codigo) e.codigo, e.codigo_marca, 'SEM GTIN' from estoque e"
        " where e.codigo_barra is not null"
        " and not exists (select 1 from produtos_codigo_barras b where b.id_produto = e.codigo)"
        " order by e.codigo, e.codigo_marca"));
    tx.commit();
    return static_cast<int>(n);
}

std::vector<ProdutoSemBarras> produtosSemCodigoBarras(Connection& conn)
{
    const auto r = conn.exec(QStringLiteral("select p.codigo_produto, p.descricao from produtos p"
                                            " left join produtos_codigo_barras b on b.id_produto = p.id_produto"
                                            " where b.codigo_barras is null order by p.codigo_produto, p.id_produto"),
                             {}, Repeat::IfSafe);
    std::vector<ProdutoSemBarras> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({textoDe(r, i, 0), textoDe(r, i, 1)});
    return out;
}

// The place belongs to the product, not to its stock row, so a product stocked under brands 3 and
// 7 changes for both when brand 3 is chosen. The log row is written before the commit, even when
// no product matched.
int alteraLocalEstoqueMarca(Connection& conn, int marca, const QString& local, const QString& usuario)
{
    if (marca <= 0 || local.isEmpty())
        throw AcaoRecusada("Selecione uma marca e um local de estoque.");
    Transaction tx(conn);
    const auto n = conn.execSql(QStringLiteral("update produtos set local_estoque = :l where id_produto in"
                                               " (select codigo from estoque where codigo_marca = :m)"),
                                {{QStringLiteral("l"), local}, {QStringLiteral("m"), marca}});
    const QString nome = conn.selectValue(QStringLiteral("select rtrim(marca) from marca where codigo = :m"),
                                          {{QStringLiteral("m"), marca}})
                             .toString();
    gravaLog(conn, {usuario, QLatin1String(kTabelaLogManutencao),
                    QStringLiteral("LOCAL DE ESTOQUE DOS PRODUTOS DA MARCA ") + nome + QStringLiteral(" FOI ALTERADO PARA ")
                        + local,
                    {}});
    tx.commit();
    return static_cast<int>(n);
}

// Tables differ in their column names: estoque and fornec_itens_estoque hold the product in
// codigo, the others in id_produto. The names are quoted when used, so they have to match the
// database exactly, case included. moveMarca recognises veiculos_pecas by its name, so that entry
// cannot be respelled here alone.
const std::vector<ReferenciaMarca>& referenciasMarca()
{
    static const std::vector<ReferenciaMarca> r = {
        {"veiculos_pecas", "id_marca", "id_produto"},
        {"estoque", "codigo_marca", "codigo"},
        {"itens_ordem_compra", "codigo_marca", "id_produto"},
        {"itens_garantia", "codigo_marca", "id_produto"},
        {"itens_pedido", "codigo_marca", "id_produto"},
        {"itens_pedido_devolucao", "codigo_marca", "id_produto"},
        {"levantamento_estoque", "id_marca", "id_produto"},
        {"estoque_movimentacao", "codigo_marca", "id_produto"},
        {"fornec_itens_estoque", "codigo_marca", "codigo"},
        {"convert_itens_estoque", "id_marca", "id_produto"},
        {"nf_entrada_itens", "id_marca", "id_produto"},
        {"produtos_codigo_barras", "id_marca", "id_produto"},
        {"nf_saida_itens", "id_marca", "id_produto"},
        {"caixa_produtos", "id_marca", "id_produto"},
    };
    return r;
}

namespace {

QString nomeMarca(Connection& conn, int marca)
{
    return conn.selectValue(QStringLiteral("select rtrim(marca) from marca where codigo = :m"), {{QStringLiteral("m"), marca}})
        .toString();
}

// Opens no transaction itself; the caller has to hold one, or a failure midway would leave some
// tables on the old brand and others on the new. Moving product 12 from brand 3 to 7 turns its
// (12, 3) rows into (12, 7) in each table and leaves its (12, 5) rows alone.
void moveMarca(Connection& conn, const ItemMarca& item, int novaMarca, bool comVeiculos)
{
    for (const auto& ref : referenciasMarca()) {
        const QString tabela = QLatin1String(ref.tabela);
        // to_regclass gives null for an unknown table instead of an error. That matters because in
        // PostgreSQL a failed statement aborts the whole transaction, and the brand move with it.
        // Without comVeiculos the lookup is not even made.
        if (tabela == QLatin1String("veiculos_pecas")
            && (!comVeiculos
                || conn.selectValue(QStringLiteral("select to_regclass(:t)::text"), {{QStringLiteral("t"), tabela}})
                       .isNull()))
            continue;
        // Names come from the list above, never from outside.
        conn.execSql(QStringLiteral("update %1 set %2 = :nova where %2 = :atual and %3 = :produto")
                         .arg(conn.quoteIdentifier(tabela), conn.quoteIdentifier(QLatin1String(ref.colunaMarca)),
                              conn.quoteIdentifier(QLatin1String(ref.colunaProduto))),
                     {{QStringLiteral("nova"), novaMarca},
                      {QStringLiteral("atual"), item.codigoMarca},
                      {QStringLiteral("produto"), item.idProduto}});
    }
}

} // namespace

void alteraMarcaProduto(Connection& conn, const ItemMarca& item, int novaMarca, const QString& usuario)
{
    if (item.idProduto <= 0)
        throw AcaoRecusada("Pesquise um produto!");
    Transaction tx(conn);
    moveMarca(conn, item, novaMarca, false);
    // The old brand and the description are logged as the caller passed them in item; the new
    // brand's name is read from the database.
    gravaLog(conn, {usuario, QLatin1String(kTabelaLogManutencao),
                    QStringLiteral("A MARCA ") + item.marca + QStringLiteral(" DO PRODUTO ") + item.descricao
                        + QStringLiteral(" FOI ALTERADO PARA ") + nomeMarca(conn, novaMarca),
                    {}});
    tx.commit();
}

void alteraMarcaLista(Connection& conn, const std::vector<ItemMarca>& itens, int novaMarca, const QString& usuario)
{
    if (itens.empty())
        throw AcaoRecusada("Pesquise um produto!");
    Transaction tx(conn);
    // The new brand is the same for the whole list, so its name is read once, ahead of the loop.
    const QString nova = nomeMarca(conn, novaMarca);
    for (const auto& item : itens) {
        moveMarca(conn, item, novaMarca, true);
        gravaLog(conn, {usuario, QLatin1String(kTabelaLogManutencao),
                        QStringLiteral("A MARCA ") + item.marca + QStringLiteral(" DO PRODUTO ") + item.codigoProduto
                            + QStringLiteral(" FOI ALTERADO PARA ") + nova,
                        {}});
    }
    tx.commit();
}

// The condition on e.ativo removes products without a stock row, despite the left join. A product
// appears once per active stock row, so each line names one (product, brand) pair to move. Empty
// texts and a brand of zero or less add no filter, and both sides of the text comparisons are
// uppercased, so letter case does not matter.
std::vector<ItemMarca> listaParaMarca(Connection& conn, const QString& codigo, const QString& descricao, int marca)
{
    using kiv::registers::produtos::padraoContido;
    QString sql = QStringLiteral("select p.id_produto, e.codigo_marca, p.codigo_produto, p.descricao, rtrim(m.marca)"
                                 " from produtos p left join estoque e on e.codigo = p.id_produto"
                                 " left join marca m on e.codigo_marca = m.codigo where e.ativo = 'SIM'");
    Params p;
    if (!codigo.isEmpty()) {
        sql += QStringLiteral(" and upper(p.codigo_produto) like :codigo");
        p.add(QStringLiteral("codigo")).setAsString(padraoContido(codigo.toUpper()));
    }
    if (!descricao.isEmpty()) {
        sql += QStringLiteral(" and upper(p.descricao) like :descricao");
        p.add(QStringLiteral("descricao")).setAsString(padraoContido(descricao.toUpper()));
    }
    if (marca > 0) {
        sql += QStringLiteral(" and e.codigo_marca = :marca");
        p.add(QStringLiteral("marca")).setAsInteger(marca);
    }
    sql += QStringLiteral(" order by p.descricao, rtrim(m.marca), p.id_produto");
    const auto r = conn.exec(sql, p, Repeat::IfSafe);
    std::vector<ItemMarca> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({r.text(i, 0).toInt(), r.text(i, 1).toInt(), textoDe(r, i, 2), textoDe(r, i, 3), textoDe(r, i, 4)});
    return out;
}

// The text is compared as it stands: "8708.29.99" has 10 characters and fails on length. Eight
// zeros or blanks fail even if the central list holds them. The list search comes last, as it is
// the costly test.
bool ncmValido(const QString& ncm, const QStringList& listaCentral)
{
    return ncm.size() == 8 && ncm != QLatin1String("00000000") && ncm != QString(8, QLatin1Char(' '))
           && listaCentral.contains(ncm);
}

std::vector<ErroNcm> analisaNcm(Connection& conn, MySqlConnection& central)
{
    // With an empty central list every product is reported, since no NCM can then be found in it.
    QStringList lista;
    {
        MySqlQuery q(central, QStringLiteral("select ncm from kiv_classificacao_fiscal"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            lista << q.fieldByName(QStringLiteral("ncm")).asString();
    }
    const auto r = conn.exec(QStringLiteral("select codigo_produto, descricao, ncm from produtos"
                                            " order by codigo_produto, id_produto"),
                             {}, Repeat::IfSafe);
    std::vector<ErroNcm> out;
    for (int i = 0; i < r.rows(); ++i) {
        const QString ncm = textoDe(r, i, 2);
        // The full text is tested and cut only for display, so a 10-character NCM such as
        // "1234567890" is listed as "12345678".
        if (!ncmValido(ncm, lista))
            out.push_back({textoDe(r, i, 0).left(20), textoDe(r, i, 1).left(50), ncm.left(8)});
    }
    return out;
}

// If codes 10, 14 and 20 share a classification, the pairs are (10, 20) and (14, 20). Each
// statement works the pairs out anew from classificacao_fiscal, so the duplicates there have to be
// deleted last. Rows with a null classification never equal one another and are left alone.
int deletaNcmDuplicado(Connection& conn)
{
    Transaction tx(conn);
    // Each duplicate with the row that stays for its NCM.
    const QString pares = QStringLiteral(
        "(select d.codigo as duplicado, (select max(k.codigo) from classificacao_fiscal k"
        "  where k.classificacao = d.classificacao) as fica"
        " from classificacao_fiscal d where exists (select 1 from classificacao_fiscal o"
        "  where o.classificacao = d.classificacao and o.codigo > d.codigo))");
    // Moves a state row only where the kept row lacks that state. If 10 has SP and RJ while 20 has
    // SP, RJ moves to 20 and SP stays on 10.
    conn.execSql(QStringLiteral("update classificacao_fiscal_uf u set classificacao_fiscal = x.fica from %1 x"
                                " where u.classificacao_fiscal = x.duplicado and not exists"
                                " (select 1 from classificacao_fiscal_uf f where f.classificacao_fiscal = x.fica"
                                "  and f.uf = u.uf)")
                     .arg(pares));
    // Removes the state rows left behind, SP of 10 in that example. Run before the update, it
    // would also lose RJ.
    conn.execSql(QStringLiteral("delete from classificacao_fiscal_uf u using %1 x where u.classificacao_fiscal = x.duplicado")
                     .arg(pares));
    // Products have to be repointed before the delete below, or they would keep the code of a row
    // that is gone.
    conn.execSql(QStringLiteral("update produtos p set tabela_clas_fiscal = x.fica from %1 x"
                                " where p.tabela_clas_fiscal = x.duplicado")
                     .arg(pares));
    const auto n = conn.execSql(QStringLiteral("delete from classificacao_fiscal d where exists"
                                               " (select 1 from classificacao_fiscal o"
                                               "  where o.classificacao = d.classificacao and o.codigo > d.codigo)"));
    tx.commit();
    return static_cast<int>(n);
}

int ajustaMva(Connection& conn, const QString& ncm, const QString& mva, const QString& uf, const QString& aliquota)
{
    // A column name cannot be bound as a parameter, so the rate is looked up here and only these
    // fixed names enter the SQL: "12" becomes saida_12, while "18" is refused.
    static const QHash<QString, QString> colunas = {{QStringLiteral("4"), QStringLiteral("saida_4")},
                                                    {QStringLiteral("7"), QStringLiteral("saida_7")},
                                                    {QStringLiteral("12"), QStringLiteral("saida_12")},
                                                    {QStringLiteral("saida_original"), QStringLiteral("saida_original")}};
    const auto coluna = colunas.constFind(aliquota);
    if (coluna == colunas.cend())
        throw AcaoRecusada("Alíquota inválida");
    const auto valor = Decimal::tryParse(mva);
    if (!valor)
        throw AcaoRecusada("MVA inválido");
    Transaction tx(conn);
    Params p{{QStringLiteral("uf"), uf}};
    p.add(QStringLiteral("mva")).setAsDecimal(*valor);
    QString sql = QStringLiteral("update classificacao_fiscal_uf set %1 = :mva where uf = :uf").arg(*coluna);
    // An empty NCM leaves the state as the only condition, so the value goes to every NCM of that
    // state. Rows are only updated: a state without rows returns 0, and criaUfParaNcms is what
    // adds them.
    if (!ncm.isEmpty()) {
        // Among duplicates this picks the row deletaNcmDuplicado would keep: 20 for codes 10 and
        // 20. max() returns a row even without a match, so a missing NCM shows up as null.
        const QVariant codigo = conn.selectValue(QStringLiteral("select max(codigo) from classificacao_fiscal"
                                                                " where classificacao = :n"),
                                                 {{QStringLiteral("n"), ncm}});
        if (codigo.isNull())
            throw AcaoRecusada("NCM não localizado");
        sql += QStringLiteral(" and classificacao_fiscal = :codigo");
        p.add(QStringLiteral("codigo")).setValue(codigo);
    }
    const auto n = conn.execSql(sql, p);
    tx.commit();
    return static_cast<int>(n);
}

// Pairs every classification row with every distinct destination state, then leaves out the pairs
// already present. With 100 rows and 27 states, at most 2700 are added, and a repeated run adds
// none. Rows that share a classification each get their own set.
int criaUfParaNcms(Connection& conn)
{
    Transaction tx(conn);
    const auto n = conn.execSql(QStringLiteral(
        "insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_12, saida_7, saida_4, saida_original,"
        " saida_perc_simples)"
        " select c.codigo, u.uf, 0, 0, 0, 0, 0 from classificacao_fiscal c"
        " cross join (select distinct ufdestino as uf from icmexterno where ufdestino is not null) u"
        " where not exists (select 1 from classificacao_fiscal_uf f where f.classificacao_fiscal = c.codigo"
        "  and f.uf = u.uf) order by c.codigo, u.uf"));
    tx.commit();
    return static_cast<int>(n);
}

// The NCM has to match exactly, and only the ncm field of produtos changes; tabela_clas_fiscal
// keeps its value. Either text being empty returns 0, while one not found in classificacao_fiscal
// throws before the update.
int transfereNcm(Connection& conn, const QString& de, const QString& para)
{
    if (de.isEmpty() || para.isEmpty())
        return 0;
    Transaction tx(conn);
    const auto existe = [&](const QString& n) {
        return conn.selectValue(QStringLiteral("select 1 from classificacao_fiscal where classificacao = :n limit 1"),
                                {{QStringLiteral("n"), n}})
            .isValid();
    };
    if (!existe(de) || !existe(para))
        throw AcaoRecusada("NCM não encontrado");
    const auto n = conn.execSql(QStringLiteral("update produtos set ncm = :para where ncm = :de"),
                                {{QStringLiteral("para"), para}, {QStringLiteral("de"), de}});
    tx.commit();
    return static_cast<int>(n);
}

int alteraCst(Connection& conn, const QString& ncm, const QString& cst)
{
    if (cst.size() < 2 || cst.size() > 3)
        throw AcaoRecusada(kCstTamanhoInvalido);
    // A prefix pattern made from an empty text would match every product that has an NCM, so a
    // blank one is refused. With "8708" the update reaches both "87082999" and "87089990";
    // products with a null NCM are not matched.
    if (ncm.trimmed().isEmpty())
        throw AcaoRecusada("Informe o NCM");
    Transaction tx(conn);
    const auto n = conn.execSql(QStringLiteral("update produtos set tabela_sit_tributaria = :cst where ncm like :ncm"),
                                {{QStringLiteral("cst"), cst},
                                 {QStringLiteral("ncm"), kiv::registers::produtos::padraoInicia(ncm)}});
    tx.commit();
    return static_cast<int>(n);
}

// A product is also listed when its NCM has no classification row at all, since the left join then
// yields a null cest. The list is read before any change, so with ajustar it still shows the old
// "60" or "500". Adjusted products no longer meet the filter and are not found again by a later
// call.
std::vector<ErroCest> analisaCest(Connection& conn, bool ajustar)
{
    Transaction tx(conn);
    const auto r = conn.exec(QStringLiteral("select p.codigo_produto, p.descricao, p.ncm, c.cest, p.tabela_sit_tributaria,"
                                            " p.id_produto from produtos p"
                                            " left join classificacao_fiscal c on c.classificacao = p.ncm"
                                            " where coalesce(c.cest, '') = '' and p.tabela_sit_tributaria in ('60', '500')"
                                            " order by p.codigo_produto, p.id_produto, c.codigo"),
                             {}, Repeat::Never);
    std::vector<ErroCest> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({textoDe(r, i, 0).left(20), textoDe(r, i, 1).left(50), textoDe(r, i, 2).left(10),
                       textoDe(r, i, 3).left(10), textoDe(r, i, 4).left(4), r.text(i, 5).toInt()});
    if (ajustar && !out.empty()) {
        // Any value other than exactly "SIMPLES", a missing one included, leads to "00".
        const bool simples = conn.selectValue(QStringLiteral("select regime_fed from empresa limit 1")).toString()
                             == QLatin1String("SIMPLES");
        // The list can repeat a product, once per classification row of its NCM, so the set limits
        // the update to one per product. Two such rows give two list entries but a single update.
        QSet<int> feitos;
        for (const auto& e : out) {
            if (feitos.contains(e.idProduto))
                continue;
            feitos.insert(e.idProduto);
            conn.execSql(QStringLiteral("update produtos set tabela_sit_tributaria = :cst where id_produto = :id"),
                         {{QStringLiteral("cst"), simples ? QStringLiteral("102") : QStringLiteral("00")},
                          {QStringLiteral("id"), e.idProduto}});
        }
    }
    tx.commit();
    return out;
}

} // namespace kiv::registers::estoque
