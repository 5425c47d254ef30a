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

    LancamentoEstoque l;
    l.idProduto = idProduto;
    l.codigoMarca = codigoMarca;
    l.novo = novo;
    l.limpaSite = true;
    l.codigoMovimento = acerto->codigoMovimento;
    l.numDocumento = agora.toString(QStringLiteral("yyMMddHHmm"));
    l.qtde = acerto->qtde;
    l.idUsuario = idUsuario;
    l.precos = LancamentoEstoque::Precos::Nenhum;
    (void)lancaEstoque(conn, l);
    return acerto;
}

int recuperaMovimentos(Connection& conn, const QString& tipoDcto, const QString& numDocumento)
{
    exigeTransacao(conn);
    const auto r = conn.exec(QStringLiteral("delete from estoque_movimentacao where num_documento = :num and tipo_dcto = :tipo"
                                            " returning id_produto, codigo_marca, coalesce(qtde, 0),"
                                            " coalesce(- variacao_estoque, qtde, 0)"),
                             {{QStringLiteral("num"), numDocumento}, {QStringLiteral("tipo"), tipoDcto}}, Repeat::Never,
                             QStringLiteral("recuperaMovimentos"));
    for (int i = 0; i < r.rows(); ++i) {
        Params p{{QStringLiteral("produto"), r.text(i, 0).toInt()}, {QStringLiteral("marca"), r.text(i, 1).toInt()}};
        decimal(p, QStringLiteral("qtde"), Decimal::parse(r.text(i, 2), QLatin1Char('.')));
        decimal(p, QStringLiteral("volta"), Decimal::parse(r.text(i, 3), QLatin1Char('.')));
        conn.execSql(QStringLiteral("update estoque set estoque = coalesce(estoque, 0) + :volta,"
                                    " estoque_oferta = case when estoque_oferta > 0 then estoque_oferta + :qtde"
                                    " else estoque_oferta end, atualizado_site = null"
                                    " where codigo = :produto and codigo_marca = :marca"),
                     p);
    }
    return r.rows();
}

void somaEstoque(Connection& conn, int idProduto, int codigoMarca, const Decimal& qtde)
{
    conn.execSql(QStringLiteral("update estoque set estoque = coalesce(estoque, 0) + :qtde"
                                " where codigo = :codigo and codigo_marca = :marca"),
                 {{QStringLiteral("codigo"), idProduto}, {QStringLiteral("marca"), codigoMarca},
                  {QStringLiteral("qtde"), QVariant::fromValue(qtde)}});
}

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
    const Decimal depois = l.novo ? *l.novo : anterior + l.soma;
    QStringList sets;
    Params p = chave;
    if (l.novo || !l.soma.isZero()) {
        sets << QStringLiteral("estoque = :novo");
        decimal(p, QStringLiteral("novo"), depois);
    }
    if (l.limpaSite)
        sets << QStringLiteral("atualizado_site = null");
    if (!sets.isEmpty())
        conn.execSql(QStringLiteral("update estoque set ") + sets.join(QStringLiteral(", "))
                         + QStringLiteral(" where codigo = :produto and codigo_marca = :marca"),
                     p);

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
    if (l.precos == LancamentoEstoque::Precos::Anteriores)
        for (const char* c : {"preco_custo", "custo_medio", "preco_varejo", "preco_atacado", "preco_site",
                              "markup_varejo", "markup_atacado"}) {
            colunas << QString::fromLatin1(c) + QStringLiteral("_anterior");
            valores << QStringLiteral("e.") + QString::fromLatin1(c);
        }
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
    decimal(lp, QStringLiteral("variacao"), depois - anterior);
    conn.execSql(QStringLiteral("insert into estoque_movimentacao (%1) select %2 from estoque e"
                                " where e.codigo = :produto and e.codigo_marca = :marca")
                     .arg(colunas.join(u", "), valores.join(u", ")),
                 lp);
    return depois - anterior;
}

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
    conn.execSql(QStringLiteral("update estoque_movimentacao set hora = localtime(0) where id_estoque_movimentacao = :id"),
                 {{QStringLiteral("id"), id}});
    return id;
}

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
