#include "registers/estoque/EstoqueComum.h"

#include "platform/db/Connection.h"

namespace kiv::registers::estoque {

using kiv::platform::db::Connection;
using kiv::platform::db::Params;
using kiv::platform::db::PgResult;

Decimal decimalDe(const PgResult& r, int linha, int coluna)
{
    if (r.isNull(linha, coluna))
        return {};
    const QString t = r.text(linha, coluna);
    return t.isEmpty() ? Decimal() : Decimal::parse(t);
}

QString textoDe(const PgResult& r, int linha, int coluna)
{
    return r.isNull(linha, coluna) ? QString() : r.text(linha, coluna);
}

QString numeroDocumento(const QDateTime& agora)
{
    return agora.toString(QStringLiteral("yyMMddHHmm"));
}

void insereLancamento(Connection& conn, const LancamentoAcerto& l)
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

void gravaLog(Connection& conn, const LinhaLog& log)
{
    Params p;
    p.add(QStringLiteral("usuario")).setAsString(log.usuario);
    p.add(QStringLiteral("tabela")).setAsString(log.tabela);
    p.add(QStringLiteral("descricao")).setAsString(log.descricao.left(250));
    if (log.motivo.isEmpty())
        p.add(QStringLiteral("motivo")).clear();
    else
        p.add(QStringLiteral("motivo")).setAsString(log.motivo);
    conn.execSql(QStringLiteral("insert into logs (data, hora, usuario, tipo, tabela, descricao, motivo)"
                                " values (current_date, localtime(0), :usuario, 'ALERTA', :tabela, :descricao,"
                                " :motivo)"),
                 p);
}

} // namespace kiv::registers::estoque
