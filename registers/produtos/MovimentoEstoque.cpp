#include "registers/produtos/MovimentoEstoque.h"

#include "platform/db/Connection.h"

namespace kiv::registers::produtos {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::Repeat;

namespace {

void exigeTransacao(Connection& conn)
{
    if (!conn.inTransaction())
        throw EstoqueError("stock posting needs the caller's open transaction");
}

void decimal(Params& p, const QString& nome, const Decimal& valor) { p.add(nome).setAsDecimal(valor); }

} // namespace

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
    const QString sql = QStringLiteral("with e as (update estoque set") + (m.somenteQuantidade ? quantidade : venda)
        + QStringLiteral(
        " where codigo = :id_produto and codigo_marca = :codigo_marca"
        " returning preco_custo)"
        " insert into estoque_movimentacao (id_usuario, hora, id_produto, qtde, data, tipo_dcto,"
        "  codigo_movimento_estoque, num_documento, preco_custo, desconto, frete, codigo_marca,"
        "  codigo_cliente, preco)"
        " select :id_usuario, localtime(0), :id_produto, :qtde, current_date, :tipo_dcto,"
        "  :codigo_movimento, :num_documento, e.preco_custo, :desconto, :frete, :codigo_marca,"
        "  :codigo_cliente, :preco from e"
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
    const auto acerto = acertoEstoque(anterior, novo);
    if (!acerto)
        return std::nullopt;

    Params p = chave;
    decimal(p, QStringLiteral("novo"), novo);
    conn.execSql(QStringLiteral("update estoque set estoque = :novo, atualizado_site = null"
                                " where codigo = :id_produto and codigo_marca = :codigo_marca"),
                 p);
    Params l = chave;
    l.add(QStringLiteral("id_usuario")).setAsInteger(idUsuario);
    decimal(l, QStringLiteral("qtde"), acerto->qtde);
    l.add(QStringLiteral("codigo_movimento")).setAsString(acerto->codigoMovimento);
    l.add(QStringLiteral("num_documento")).setAsString(agora.toString(QStringLiteral("yyMMddHHmm")));
    decimal(l, QStringLiteral("variacao"), novo - anterior);
    conn.execSql(QStringLiteral("insert into estoque_movimentacao (id_usuario, hora, id_produto, qtde, data,"
                                " tipo_dcto, codigo_movimento_estoque, num_documento, codigo_marca, variacao_estoque)"
                                " values (:id_usuario, localtime(0), :id_produto, :qtde, current_date, 'CI',"
                                " :codigo_movimento, :num_documento, :codigo_marca, :variacao)"),
                 l);
    return acerto;
}

void devolveEstoque(Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde)
{
    conn.execSql(QStringLiteral("update estoque set estoque = coalesce(estoque, 0) + :qtde,"
                                " estoque_oferta = case when estoque_oferta > 0 then estoque_oferta + :qtde"
                                " else estoque_oferta end\n"
                                "where codigo= :produto and codigo_marca= :marca"),
                 {{QStringLiteral("qtde"), QVariant::fromValue(qtde)},
                  {QStringLiteral("produto"), idProduto},
                  {QStringLiteral("marca"), codigoMarca}});
}

void apagaMovimentos(Connection& conn, const QString& tipoDcto, const QString& numDocumento)
{
    conn.execSql(QStringLiteral("delete from estoque_movimentacao where num_documento= :num and tipo_dcto= :tipo"),
                 {{QStringLiteral("num"), numDocumento}, {QStringLiteral("tipo"), tipoDcto}});
}

void somaEstoque(Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde)
{
    conn.execSql(QStringLiteral("update estoque set estoque = coalesce(estoque, 0) + :qtde"
                                " where codigo = :codigo and codigo_marca = :marca"),
                 {{QStringLiteral("codigo"), idProduto}, {QStringLiteral("marca"), codigoMarca},
                  {QStringLiteral("qtde"), QVariant::fromValue(qtde)}});
}

void defineEstoque(Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde)
{
    Params p {{QStringLiteral("p"), idProduto}, {QStringLiteral("m"), codigoMarca}};
    p.add(QStringLiteral("q")).setAsDecimal(qtde);
    conn.execSql(QStringLiteral("update estoque set estoque = :q where codigo = :p and codigo_marca = :m"), p);
}

void insereLancamentoAcerto(Connection& conn, const LancamentoAcerto& l)
{
    Params p;
    p.add(QStringLiteral("produto")).setAsInteger(l.idProduto);
    p.add(QStringLiteral("marca")).setAsInteger(l.codigoMarca);
    p.add(QStringLiteral("codigo")).setAsString(l.codigoMovimento);
    p.add(QStringLiteral("tipo")).setAsString(l.tipoDcto);
    p.add(QStringLiteral("documento")).setAsString(l.numDocumento);
    p.add(QStringLiteral("qtde")).setAsDecimal(l.qtde);
    p.add(QStringLiteral("usuario")).setAsInteger(l.idUsuario);
    conn.execSql(QStringLiteral(
                     "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, tipo_dcto, num_documento,"
                     " data, hora, codigo_movimento_estoque, id_usuario, preco_custo, preco_custo_anterior,"
                     " custo_medio_anterior, preco_varejo_anterior, preco_atacado_anterior, preco_site_anterior,"
                     " markup_varejo_anterior, markup_atacado_anterior)"
                     " select :produto, :marca, :qtde, :tipo, :documento, current_date, localtime(0), :codigo,"
                     " :usuario, e.preco_custo, e.preco_custo, e.custo_medio, e.preco_varejo, e.preco_atacado,"
                     " e.preco_site, e.markup_varejo, e.markup_atacado"
                     " from (select 1) um left join estoque e on e.codigo = :produto and e.codigo_marca = :marca"),
                 p);
}

int insereMovimentoNfEntrada(Connection& conn, const QList<std::pair<QString, QVariant>>& colunas)
{
    QStringList nomes;
    QStringList marcas;
    Params p;
    for (const auto& [coluna, valor] : colunas) {
        nomes << coluna;
        marcas << QStringLiteral(":") + coluna;
        p.add(coluna).setValue(valor);
    }
    const auto r = conn.exec(QStringLiteral("insert into estoque_movimentacao (%1) values (%2) returning id_estoque_movimentacao")
                                 .arg(nomes.join(u", "), marcas.join(u", ")),
                             p, Repeat::Never, QStringLiteral("estoque_movimentacao"));
    const int id = r.text(0, 0).toInt();
    conn.execSql(QStringLiteral("update estoque_movimentacao set hora = localtime(0) where id_estoque_movimentacao = :id"),
                 {{QStringLiteral("id"), id}});
    return id;
}

QList<MovimentoRemovido> apagaMovimentosNfEntrada(Connection& conn, int idNfEntrada)
{
    const auto r = conn.exec(QStringLiteral("delete from estoque_movimentacao where tipo_dcto = 'NF'"
                                            " and id_nf_entrada = :id"
                                            " returning id_produto, codigo_marca, qtde, codigo_movimento_estoque"),
                             {{QStringLiteral("id"), idNfEntrada}}, Repeat::Never, QStringLiteral("nf_entrada"));
    QList<MovimentoRemovido> out;
    for (int i = 0; i < r.rows(); ++i) {
        MovimentoRemovido m;
        m.idProduto = r.text(i, 0).toInt();
        m.codigoMarca = r.text(i, 1).toInt();
        if (!r.isNull(i, 2)) {
            const auto q = Decimal::tryParse(r.text(i, 2));
            m.qtde = q ? *q : Decimal();
        }
        m.codigoMovimento = r.isNull(i, 3) ? QString() : r.text(i, 3);
        out << m;
    }
    return out;
}

void corrigeQuantidadeMovimento(Connection& conn, int idMovimento, const Decimal& qtde)
{
    conn.execSql(QStringLiteral("update estoque_movimentacao set qtde = :q where id_estoque_movimentacao = :id"),
                 {{QStringLiteral("q"), QVariant::fromValue(qtde)}, {QStringLiteral("id"), idMovimento}});
}

void apagaMovimentosPorId(Connection& conn, int primeiro, int segundo)
{
    conn.execSql(QStringLiteral("delete from estoque_movimentacao where id_estoque_movimentacao in (:a, :b)"),
                 {{QStringLiteral("a"), primeiro}, {QStringLiteral("b"), segundo}});
}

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
