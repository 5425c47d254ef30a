/*
 * Copies a filtered selection of products, with their stock data, from one database into a
 * branch's database. Control runs in order: selecionaParaFilial reads the rows, listaFiliais gives
 * the branches, conectaFilial opens the branch connection, and transfereParaFilial writes through
 * that open connection. The two column lists are shared by the reading and the writing side, so
 * both handle the same fields. Products and brands are matched in the branch by code or name, and
 * the ids used there are the branch's own.
 */
#include "registers/estoque/PrecoFilial.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;
using kiv::platform::db::Transaction;

namespace {

// These names serve as column names on both sides, as bind names and as map keys, so a new entry
// must exist in both databases. Keep cod_ant and codigo_produto: the transfer reads them back to
// find the product in the branch.
constexpr const char* kColunasProduto[] = {
    "cod_ant", "codigo_grupo1", "codigo_grupo2", "codigo_produto", "descricao", "descricao_reduzida",
    "codigo_original", "unidade_entrada", "multiplo_entrada", "unidade_saida", "tabela_icm", "tabela_sit_tributaria",
    "tabela_red_base_calc", "peso_liquido", "peso_bruto", "aplicacao", "paga_comissao", "gera_nf", "ncm", "largura",
    "altura", "comprimento",
};
// The stock quantity column, estoque, must stay out of this list, because every listed column is
// overwritten in the branch. The entry ativo is also used when a missing brand is created there.
constexpr const char* kColunasEstoque[] = {
    "preco_custo", "atualizadoc", "preco_varejo", "atualizadov", "preco_atacado", "atualizadoa", "custo_medio",
    "codigo_fabrica", "desconto_varejo", "desconto_atacado", "qtde_desconto", "markup_varejo", "markup_atacado",
    "tipo_produto", "site", "origem", "desconto_varejo_max", "desconto_atacado_max", "preco_site", "atualizados",
    "desconto_site", "markup_site", "tributa_ipi", "id_anp", "st_especial", "validade", "ativo",
    "situ_trib_especial", "comprar",
};

// Joins the names with a prefix before each: "p." gives "p.cod_ant, p.codigo_grupo1, ...", ":"
// gives the matching placeholders and "" the bare insert list. One array thus keeps columns and
// values in the same order.
QString lista(const char* const* cols, size_t n, const char* prefixo)
{
    QStringList out;
    for (size_t i = 0; i < n; ++i)
        out << QLatin1String(prefixo) + QLatin1String(cols[i]);
    return out.join(QStringLiteral(", "));
}

// A key missing from the map becomes an invalid QVariant, the counterpart of selecionaParaFilial
// leaving null cells out. An empty text that is present stays an empty text.
QVariant valor(const QHash<QString, QString>& h, const char* coluna)
{
    const auto it = h.constFind(QLatin1String(coluna));
    return it == h.cend() ? QVariant() : QVariant(*it);
}

} // namespace

// Builds the query from the filled filters only; a zero code or an empty text adds no condition. A
// product without a stock row still comes through the left join with an empty estoque map, unless
// the brand or the seven-day filter is on, since a comparison with null drops it.
std::vector<LinhaFilial> selecionaParaFilial(Connection& conn, const FiltroFilial& f)
{
    bool ok = false;
    // Checked before any SQL runs. Blanks around the number are accepted, while an empty text or
    // "abc" is refused.
    const int inicio = f.inicio.trimmed().toInt(&ok);
    if (!ok)
        throw AcaoRecusada(QStringLiteral("'%1' is not a valid integer value").arg(f.inicio).toStdString());
    constexpr size_t np = std::size(kColunasProduto);
    constexpr size_t ne = std::size(kColunasEstoque);
    // Result columns are addressed by position: 0 is the brand name, 1 to 22 the product columns
    // and 23 to 51 the stock columns. A column added in front shifts the offsets 1 and 1 + np used
    // below. The closing "where true" lets each filter start with " and".
    QString sql = QStringLiteral("select rtrim(m.marca), %1, %2 from produtos p left join estoque e on e.codigo = p.id_produto"
                                 " left join nivel_grupo1 g1 on g1.codigo_grupo1 = p.codigo_grupo1"
                                 " left join nivel_grupo2 g2 on g2.codigo_grupo2 = p.codigo_grupo2"
                                 " left join marca m on m.codigo = e.codigo_marca"
                                 " left join unidadeprod u on u.codigo = p.unidade_saida where true")
                      .arg(lista(kColunasProduto, np, "p."), lista(kColunasEstoque, ne, "e."));
    Params p;
    if (f.grupo1 > 0) {
        sql += QStringLiteral(" and p.codigo_grupo1 = :g1");
        p.add(QStringLiteral("g1")).setAsInteger(f.grupo1);
    }
    if (f.grupo2 > 0) {
        sql += QStringLiteral(" and p.codigo_grupo2 = :g2");
        p.add(QStringLiteral("g2")).setAsInteger(f.grupo2);
    }
    if (!f.codigoProduto.isEmpty()) {
        sql += QStringLiteral(" and p.codigo_produto like :codigo");
        p.add(QStringLiteral("codigo")).setAsString(QLatin1Char('%') + f.codigoProduto + QLatin1Char('%'));
    }
    if (!f.descricao.isEmpty()) {
        sql += QStringLiteral(" and p.descricao like :descricao");
        // With inicia set, "PAR" becomes "PAR%" and matches only at the start; otherwise it
        // becomes "%PAR%" and matches anywhere.
        p.add(QStringLiteral("descricao"))
            .setAsString((f.inicia ? QString() : QStringLiteral("%")) + f.descricao + QLatin1Char('%'));
    }
    if (f.marca > 0) {
        sql += QStringLiteral(" and e.codigo_marca = :marca");
        p.add(QStringLiteral("marca")).setAsInteger(f.marca);
    }
    if (f.atualizadosSeteDias)
        sql += QStringLiteral(" and (e.atualizadov > current_date - 7 or e.atualizadoa > current_date - 7)");
    // The offset counts rows in this order and after the filters, so the order must be total for a
    // start position to mean the same row on each run. Position 41 skips 40 rows; 0, 1 and
    // negative positions skip none.
    sql += QStringLiteral(" order by p.id_produto, e.codigo_marca offset :pular");
    p.add(QStringLiteral("pular")).setAsInteger(std::max(0, inicio - 1));

    const auto r = conn.exec(sql, p, Repeat::IfSafe);
    std::vector<LinhaFilial> out;
    for (int i = 0; i < r.rows(); ++i) {
        LinhaFilial l;
        l.marca = textoDe(r, i, 0);
        // Null cells are left out of the maps, which keeps null apart from empty text until valor
        // binds them.
        for (size_t c = 0; c < np; ++c)
            if (!r.isNull(i, static_cast<int>(1 + c)))
                l.produto.insert(QLatin1String(kColunasProduto[c]), r.text(i, static_cast<int>(1 + c)));
        for (size_t c = 0; c < ne; ++c)
            if (!r.isNull(i, static_cast<int>(1 + np + c)))
                l.estoque.insert(QLatin1String(kColunasEstoque[c]), r.text(i, static_cast<int>(1 + np + c)));
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<EmpresaBd> listaFiliais(Connection& conn)
{
    const auto r = conn.exec(QStringLiteral("select id_empresa_bd, filial, ip, porta, banco, usuario, senha"
                                            " from empresa_bd order by id_empresa_bd"),
                             {}, Repeat::IfSafe);
    std::vector<EmpresaBd> out;
    for (int i = 0; i < r.rows(); ++i) {
        EmpresaBd e;
        e.id = r.text(i, 0).toInt();
        e.filial = textoDe(r, i, 1);
        e.ip = textoDe(r, i, 2);
        // A branch row without a port uses 5432, the PostgreSQL default.
        e.porta = r.isNull(i, 3) ? 5432 : r.text(i, 3).toInt();
        e.banco = textoDe(r, i, 4);
        e.usuario = textoDe(r, i, 5);
        e.senha = textoDe(r, i, 6);
        out.push_back(std::move(e));
    }
    return out;
}

void conectaFilial(Connection& filial, const EmpresaBd& bd, const kiv::platform::crypto::SecretProtector& segredos)
{
    // Drops any earlier branch session first, so the settings below belong to a new connection.
    filial.disconnect();
    try {
        filial.setServer(bd.ip);
        filial.setPort(bd.porta);
        filial.setDatabase(bd.banco);
        filial.setUsername(bd.usuario);
        // Opening the password inside the try makes a failure here end in the same refusal as an
        // unreachable server. Both exits then clear it from the connection object.
        filial.setPassword(segredos.unprotect(bd.senha));
        filial.setConnectTimeout(10);
        filial.connect();
    } catch (const std::exception&) {
        filial.setPassword({});
        throw AcaoRecusada(kErroConexaoFilial);
    }
    filial.setPassword({});
}

// Needs `filial` already connected. Each row passes through product, brand and stock row in that
// order, because the stock row is keyed by the ids of the other two. Errors inside a row's
// transaction are recorded in the result instead of being thrown to the caller.
ResultadoFilial transfereParaFilial(Connection& filial, const std::vector<LinhaFilial>& linhas,
                                    const std::function<QString()>& horaAgora, const std::function<void(int)>& progresso)
{
    ResultadoFilial res;
    res.memo << QStringLiteral("Total de produtos: ") + QString::number(linhas.size()) << QString()
             << QStringLiteral("Início: ") + horaAgora();
    for (const auto& l : linhas) {
        // Counts every row, whatever its outcome. Five rows with two new, one updated, one without
        // codes and one failed give total 5, novos 2 and atualizados 1.
        ++res.total;
        ResultadoProdutoFilial rp;
        rp.codigoProduto = l.codigoProduto();
        const QString codAnt = l.produto.value(QStringLiteral("cod_ant"));
        // With neither code there is nothing to match on, so the row keeps its default state
        // Ignorado; progress is still reported.
        if (codAnt.trimmed().isEmpty() && rp.codigoProduto.trimmed().isEmpty()) {
            res.produtos.push_back(rp);
            if (progresso)
                progresso(res.total);
            continue;
        }
        try {
            Transaction tx(filial);
            // A filled cod_ant is the only key tried: if the branch lacks it, the product is
            // inserted even when its codigo_produto exists there. With duplicates the lowest id is
            // taken.
            QVariant idProduto = codAnt.trimmed().isEmpty()
                                     ? filial.selectValue(QStringLiteral("select id_produto from produtos where codigo_produto = :c"
                                                                         " order by id_produto limit 1"),
                                                          {{QStringLiteral("c"), rp.codigoProduto}})
                                     : filial.selectValue(QStringLiteral("select id_produto from produtos where cod_ant = :c"
                                                                         " order by id_produto limit 1"),
                                                          {{QStringLiteral("c"), codAnt}});
            Params pp;
            QStringList sets;
            for (const char* c : kColunasProduto) {
                pp.add(QLatin1String(c)).setValue(valor(l.produto, c));
                sets << QLatin1String(c) + QStringLiteral(" = :") + QLatin1String(c);
            }
            if (idProduto.isValid()) {
                pp.add(QStringLiteral("id")).setValue(idProduto);
                filial.execSql(QStringLiteral("update produtos set ") + sets.join(QStringLiteral(", "))
                                   + QStringLiteral(" where id_produto = :id"),
                               pp);
                rp.situacao = SituacaoFilial::Atualizado;
            } else {
                // Repeat::Never, as running the insert twice could add the product twice. The
                // returned id is the branch's own and keys the stock row below.
                idProduto = filial.exec(QStringLiteral("insert into produtos (%1) values (%2) returning id_produto")
                                            .arg(lista(kColunasProduto, std::size(kColunasProduto), ""),
                                                 lista(kColunasProduto, std::size(kColunasProduto), ":")),
                                        pp, Repeat::Never)
                                .text(0, 0);
                rp.situacao = SituacaoFilial::Novo;
            }
            // Brands are matched by name, because the numeric code may differ between the
            // databases.
            QVariant marca = filial.selectValue(QStringLiteral("select codigo from marca where marca = :m order by codigo limit 1"),
                                                {{QStringLiteral("m"), l.marca}});
            if (!marca.isValid())
                marca = filial.exec(QStringLiteral("insert into marca (marca, ativo) values (:m, :a) returning codigo"),
                                    Params{{QStringLiteral("m"), l.marca}, {QStringLiteral("a"), valor(l.estoque, "ativo")}},
                                    Repeat::Never)
                            .text(0, 0);
            const Params chave{{QStringLiteral("p"), idProduto}, {QStringLiteral("m"), marca}};
            // A missing stock row is created with quantity 0, so the update below serves new and
            // existing rows alike and leaves an existing quantity untouched.
            if (!filial.selectValue(QStringLiteral("select 1 from estoque where codigo = :p and codigo_marca = :m"), chave)
                     .isValid())
                filial.execSql(QStringLiteral("insert into estoque (codigo, codigo_marca, data_cadastro, estoque)"
                                              " values (:p, :m, current_date, 0)"),
                               chave);
            Params pe = chave;
            QStringList setsE;
            for (const char* c : kColunasEstoque) {
                pe.add(QLatin1String(c)).setValue(valor(l.estoque, c));
                setsE << QLatin1String(c) + QStringLiteral(" = :") + QLatin1String(c);
            }
            filial.execSql(QStringLiteral("update estoque set ") + setsE.join(QStringLiteral(", "))
                               + QStringLiteral(" where codigo = :p and codigo_marca = :m"),
                           pe);
            // The counters move only after the commit, so a row that fails at any step is counted
            // in neither of them.
            tx.commit();
            (rp.situacao == SituacaoFilial::Novo ? res.novos : res.atualizados) += 1;
        } catch (const std::exception& e) {
            // Replaces a Novo or Atualizado that may have been set before the failing step.
            rp.situacao = SituacaoFilial::Erro;
            rp.erro = QString::fromUtf8(e.what());
            res.memo << QStringLiteral("Erro: ") + rp.codigoProduto + QLatin1Char(' ') + rp.erro;
        }
        res.produtos.push_back(rp);
        if (progresso)
            progresso(res.total);
    }
    res.memo << QStringLiteral("Finalização: ") + horaAgora() << QString()
             << QStringLiteral("Total: ") + QString::number(res.total)
             << QStringLiteral("Novos: ") + QString::number(res.novos)
             << QStringLiteral("Atualizados: ") + QString::number(res.atualizados);
    return res;
}

} // namespace kiv::registers::estoque
