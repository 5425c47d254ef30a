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
    static const QString sql = QStringLiteral(
        "with e as ("
        " update estoque set"
        "  estoque = coalesce(estoque, 0) - :qtde,"
        "  atualizado_site = null,"
        "  estoque_oferta = case when estoque_oferta > 0 then estoque_oferta - :qtde else estoque_oferta end,"
        "  desconto_varejo = case when estoque_oferta > 0 and estoque_oferta - :qtde <= 0 then 0"
        "                    else desconto_varejo end,"
        "  desconto_atacado = case when estoque_oferta > 0 and estoque_oferta - :qtde <= 0 then 0"
        "                     else desconto_atacado end"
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
    conn.execSql(QStringLiteral("insert into estoque_movimentacao (id_usuario, hora, id_produto, qtde, data,"
                                " tipo_dcto, codigo_movimento_estoque, num_documento, codigo_marca)"
                                " values (:id_usuario, localtime(0), :id_produto, :qtde, current_date, 'CI',"
                                " :codigo_movimento, :num_documento, :codigo_marca)"),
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

} // namespace kiv::registers::produtos
